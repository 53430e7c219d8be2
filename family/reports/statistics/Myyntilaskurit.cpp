/*
 * Recalculates the sold quantity and amount of the products from the invoice rows, lists the
 * products whose counters differ, and can write the recalculated figures into the register. The
 * two checks share the file tiltark.tmp in the company folder: a check creates it anew,
 * laskuriVertaa fills it, laskuriTulosta prints it and laskuriKorjaa copies it into the products.
 * KorjaaTuotekortisto starts from the file an earlier check left behind. Apart from these, one
 * routine takes an invoice off its customer's counters, and two small ones give the document type
 * that reduces stock and a first number.
 */
#include "family/reports/statistics/Myyntilaskurit.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/Pyoristys.h"
#include "orders/calc/Myyntilaskurit.h"
#include "output/RsPaperille.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Form.h"
#include "platform/runtime/RuntimeError.h"
#include "registers/KoGlobaalit.h"
#include "registers/frmAsiakas.h"

#include <QFile>
#include <QHash>
#include <QVector>

namespace Tilasto {

namespace {

// An empty field counts as 0. This also covers the SQL sums, because Sum gives Null when all the
// values it adds are Null.
double laskuriArvo(const db::Field& f) {
    return f.isNull() ? 0.0 : EuroBasYhteinen::fe_yleisvalNull(f.Value());
}

// The checks and KorjaaTuotekortisto must agree on this path, since the file is the only thing
// that carries the list from one to the other.
QString tarkistuskanta() {
    return Globaalit::gFirmanPolku + QStringLiteral("tiltark.tmp");
}

// The progress counter in the main window's caption.
void laskuriNayta(int tehty, int kaikki) {
    if (forms::MDIForm* m = forms::MainWindow())
        m->setCaption(QString::number(tehty) + QStringLiteral(" / ") + QString::number(kaikki));
    // Lets the new caption be painted during the long loop. Other waiting events are handled here
    // too, so code of other windows may run in the middle of a check.
    forms::DoEvents();
}

// A new check database with its empty table.
db::Database laskuriTarkistuskanta() {
    const QString polku = tarkistuskanta();
    if (QFile::exists(polku)) QFile::remove(polku);
    db::Database k = db::CreateDatabase(polku, QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0"));
    k.Execute(QStringLiteral("CREATE TABLE [Tilastontarkistus] (") + QStringLiteral("Numero TEXT(255),") +
              QStringLiteral("[vanha kpl] DOUBLE,") + QStringLiteral("[tark kpl] DOUBLE,") +
              QStringLiteral("[vanha summa] DOUBLE,") + QStringLiteral("[tark summa] DOUBLE)"));
    return k;
}

// The zero defaults matter: QHash::value() returns such an object for a product without invoice
// rows, so its counters are compared with 0 and 0.
struct LaskuriSumma {
    double kpl = 0;
    double summa = 0;
};

// One check row for every product whose non-empty counter differs from the figures.
void laskuriVertaa(db::Database& rekisteri, db::Database& tarkistus, const QHash<QString, LaskuriSumma>& luvut,
                   int& laskuri, int kaikki) {
    db::Recordset t = rekisteri.OpenRecordset(
        QStringLiteral("SELECT Tuotenumero, [Myyty kpl], [Myyty mk] FROM Tuotteet"), db::dbOpenSnapshot);
    db::Recordset rivit = tarkistus.OpenRecordset(QStringLiteral("Tilastontarkistus"), db::dbOpenDynaset);
    // One transaction for the whole list: if reading or writing fails, the table stays empty
    // instead of holding part of the products.
    tarkistus.BeginTrans();
    try {
        while (!t.Eof()) {
            // The counter comes in by reference and goes on from the caller's value: after 200
            // invoices, the first of 50 products shows 201 / 250.
            laskuriNayta(++laskuri, kaikki);
            // The keys of luvut are case folded when it is filled, so the lookup must fold as
            // well; otherwise "ab1" in the register would miss the rows of "AB1" and get zeros.
            const LaskuriSumma s = luvut.value(t.Fields(0).text().toCaseFolded());
            const db::Field kpl = t.Fields(1);
            const db::Field mk = t.Fields(2);
            // The comparison has no tolerance: a stored 100.00 against a calculated 99.99 lists
            // the product. An empty counter is not compared, but if the other one differs, the row
            // carries both calculated figures.
            if ((!kpl.isNull() && laskuriArvo(kpl) != s.kpl) || (!mk.isNull() && laskuriArvo(mk) != s.summa)) {
                rivit.AddNew();
                rivit.Fields(QStringLiteral("Numero")) = t.Fields(0).Value();
                rivit.Fields(QStringLiteral("vanha kpl")) = kpl.Value();
                rivit.Fields(QStringLiteral("tark kpl")) = s.kpl;
                rivit.Fields(QStringLiteral("vanha summa")) = mk.Value();
                rivit.Fields(QStringLiteral("tark summa")) = s.summa;
                rivit.Update();
            }
            t.MoveNext();
        }
        tarkistus.CommitTrans();
    } catch (...) {
        tarkistus.Rollback();
        throw;
    }
}

void laskuriTulosta(db::Database& tarkistus) {
    // Opened after laskuriVertaa has committed, so the snapshot holds the finished list.
    db::Recordset rs = tarkistus.OpenRecordset(QStringLiteral("Tilastontarkistus"), db::dbOpenSnapshot);
    QString otsikot, leveydet, muodot;
    EuroBasYht2::se_RsPaperilleLyhyt(rs, QString(), QString(), QString(), otsikot, leveydet, muodot, QString(), 0,
                                     QString());
}

// The check list into the product counters, all products or none.
void laskuriKorjaa(db::Database& tarkistus) {
    db::Recordset rivit = tarkistus.OpenRecordset(QStringLiteral("Tilastontarkistus"), db::dbOpenSnapshot);
    // With nothing listed the product register is not even opened.
    if (rivit.Eof()) return;
    db::Database rekisteri = db::OpenDatabase(KoGlobaalit::gdbKortisto);
    // The index is made sure of before the transaction starts, and serves the search by product
    // number that is made for each listed row.
    rekisteri.ensureKeyIndex(QStringLiteral("Tuotteet"), QStringLiteral("Tuotenumero"));
    rekisteri.BeginTrans();
    try {
        while (!rivit.Eof()) {
            db::Recordset t = rekisteri.openByKey(QStringLiteral("Tuotteet"), QStringLiteral("Tuotenumero"),
                                                  rivit.Fields(QStringLiteral("Numero")).text());
            // A product deleted since the check is passed over. For the others both counters are
            // replaced, not adjusted, so a counter that was empty also gets its calculated figure.
            if (!t.Eof()) {
                t.Edit();
                t.Fields(QStringLiteral("Myyty kpl")) = rivit.Fields(QStringLiteral("tark kpl")).Value();
                t.Fields(QStringLiteral("Myyty mk")) = rivit.Fields(QStringLiteral("tark summa")).Value();
                t.Update();
            }
            rivit.MoveNext();
        }
        rekisteri.CommitTrans();
    } catch (...) {
        rekisteri.Rollback();
        throw;
    }
}

// A table name cannot be given to SQL as a parameter, so it is joined into the text; the brackets
// let it contain special characters.
int laskuriMaara(db::Database& k, const QString& taulu) {
    db::Recordset r = k.OpenRecordset(QStringLiteral("SELECT Count(*) FROM [") + taulu + QStringLiteral("]"),
                                      db::dbOpenSnapshot);
    return int(laskuriArvo(r.Fields(0)));
}

} // namespace

// Reads the invoice's customer, quantity and amount from the database named in laskut, then adds
// them with the sign turned to the customer in gdbkvx: 3 pieces and 150.00 go in as -3 and
// -150.00. If the figures are not obtained, the customer is left untouched.
void PienennaAsiakastilastoa2(const QString& laskut, const QString& tunniste) {
    try {
        Laskuriluvut luvut;
        {
            db::Database kanta = db::OpenDatabase(laskut);
            if (!fe_LaskunLaskuriluvut(kanta, tunniste, luvut)) return;
        }
        db::Database asiakkaat = db::OpenDatabase(Globaalit::gdbkvx);
        db::Recordset rs = asiakkaat.openByKey(QStringLiteral("Asiakkaat"), QStringLiteral("Numero"), luvut.asiakas);
        se_LisaaAsiakkaanLaskureihin(rs, luvut.asiakas, -luvut.kpl, -luvut.summa);
        // An open customer window would go on showing the old counters, so its data is fetched
        // again and the saved column widths are read back into the grid.
        if (Globaalit::gTyovaihe == QLatin1String("ls")) {
            if (frmAsiakas* a = forms::loadedInstance<frmAsiakas>()) {
                a->datAsiakas.Refresh();
                EuroBasYht2::se_LueGridLeveydet(*a, Globaalit::gFirmanPolku + QStringLiteral("levaklas.oma"));
            }
        }
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(7168, QStringLiteral("Tilasto"), QStringLiteral("PienennaAsiakastilastoa2"));
    }
}

// The order setting is asked first, so it wins if both are "True". Any other text, or a missing
// setting, counts as not chosen, and the invoice is the answer when neither is chosen.
QString VarastoaVahentavaAsiakirja() {
    const QString tiedosto = Globaalit::gFirmanPolku + QStringLiteral("varavahe.oma");
    if (EuroBasYht2::fe_IniLue(tiedosto, QString(), QStringLiteral("optTilauksesta")) == QLatin1String("True"))
        return QStringLiteral("tilaus");
    if (EuroBasYht2::fe_IniLue(tiedosto, QString(), QStringLiteral("optLahetteesta")) == QLatin1String("True"))
        return QStringLiteral("lähete");
    return QStringLiteral("lasku");
}

QString EnsimmainenNumero() {
    return QStringLiteral("1001");
}

// Scales the rows of a copy so that they follow each invoice's final total, sums them by product,
// and compares the sums with the register. The user then decides separately on printing and on
// correcting.
void PaivitaMyyntitilastoTuote() {
    try {
        if (forms::MsgBox(QStringLiteral("Tämän toiminnon suorittaminen saattaa kestää useita minuutteja. "
                                         "Etenemistä voit seurata otsikkopalkkiin ilmestyvästä laskurista. "
                                         "Jatketaanko?"),
                          forms::vbYesNo, QStringLiteral("Myyntitilaston tarkistus")) != forms::vbYes)
            return;
        forms::setMousePointer(forms::vbHourglass);
        const bool netto = fe_LaskuritVerottomina();
        db::Database rekisteri = db::OpenDatabase(KoGlobaalit::gdbKortisto);
        // A consistent copy of the invoice database even while it is being written.
        const QString kopio = Globaalit::gFirmanPolku + QStringLiteral("tiltark2.tmp");
        // The scaling below overwrites row amounts, which is why it works on a copy and not on the
        // invoices themselves. The copy stays on disk after the run and is removed here at the
        // next one.
        if (QFile::exists(kopio)) QFile::remove(kopio);
        db::backupDatabase(Globaalit::gdbkvx, kopio);
        db::Database laskut = db::OpenDatabase(Globaalit::gdbkvx, false, true);
        db::Database k = db::OpenDatabase(kopio);
        // The update below runs once per invoice; without this index each run would have to search
        // through all the rows.
        k.ensureKeyIndex(QStringLiteral("Tuoterivit"), QStringLiteral("Laskuntunniste"));
        db::Database tarkistus = laskuriTarkistuskanta();

        const int laskuja = laskuriMaara(laskut, QStringLiteral("Laskuotsikot"));
        const int kaikki = laskuja + laskuriMaara(rekisteri, QStringLiteral("Tuotteet"));
        int laskuri = 0;
        laskuriNayta(laskuri, kaikki);
        // The gross sums must be collected before the scaling: when the counters include tax, the
        // update changes the very column that is summed here.
        QHash<QString, double> brutot;
        {
            db::Recordset s = k.OpenRecordset(
                QStringLiteral("SELECT Laskuntunniste, Sum([brutto mk]) FROM Tuoterivit GROUP BY Laskuntunniste"),
                db::dbOpenSnapshot);
            for (; !s.Eof(); s.MoveNext()) brutot.insert(s.Fields(0).text(), laskuriArvo(s.Fields(1)));
        }
        // The factor is the final total divided by the gross sum, for net amounts too. With a
        // gross sum of 100 and a final total of 90 it is 0.9, and a row of 12.34 becomes Int(0.5 +
        // 1110.6) / 100 = 11.11.
        const QString sarake = netto ? QStringLiteral("[netto mk]") : QStringLiteral("[brutto mk]");
        const QString paivitys = QStringLiteral("UPDATE Tuoterivit SET ") + sarake + QStringLiteral(" = Int(0.5 + 100 * ") +
                                 sarake + QStringLiteral(" * ?) / 100 WHERE Laskuntunniste = ?");
        db::Recordset otsikot =
            laskut.OpenRecordset(QStringLiteral("SELECT Laskuntunniste, Loppusumma FROM Laskuotsikot"), db::dbOpenSnapshot);
        k.BeginTrans();
        try {
            for (; !otsikot.Eof(); otsikot.MoveNext()) {
                laskuriNayta(++laskuri, kaikki);
                const QString tunniste = otsikot.Fields(0).text();
                const double brutto = brutot.value(tunniste, 0.0);
                // One empty final total stops the whole check: the scaling is rolled back and the
                // error is reported before anything is listed or corrected.
                if (otsikot.Fields(1).isNull()) korvio::raise(korvio::err::InvalidUseOfNull);
                // Guards the division. An invoice without rows, or whose rows cancel out to 0, is
                // not scaled, and any rows it has go into the sums with their stored amounts.
                if (brutto != 0) k.executeWith(paivitys, {laskuriArvo(otsikot.Fields(1)) / brutto, tunniste});
            }
            k.CommitTrans();
        } catch (...) {
            k.Rollback();
            throw;
        }
        QHash<QString, LaskuriSumma> luvut;
        {
            db::Recordset s = k.OpenRecordset(QStringLiteral("SELECT Tuotenumero, Sum(") + sarake +
                                                  QStringLiteral("), Sum([Määrä]) FROM Tuoterivit GROUP BY Tuotenumero"),
                                              db::dbOpenSnapshot);
            for (; !s.Eof(); s.MoveNext())
                if (!s.Fields(0).isNull())
                    luvut.insert(s.Fields(0).text().toCaseFolded(),
                                 LaskuriSumma{laskuriArvo(s.Fields(2)), laskuriArvo(s.Fields(1))});
        }
        laskuriVertaa(rekisteri, tarkistus, luvut, laskuri, kaikki);
        k.Close();
        forms::setMousePointer(forms::vbDefault);
        if (forms::MsgBox(QStringLiteral("Tulostetaanko paperille?"), forms::vbYesNo) == forms::vbYes)
            laskuriTulosta(tarkistus);
        // Answering no leaves the list on disk, where KorjaaTuotekortisto can still use it.
        if (forms::MsgBox(QStringLiteral("Korjataanko tuotekortisto automaattisesti?"), forms::vbYesNo) != forms::vbYes)
            return;
        forms::setMousePointer(forms::vbHourglass);
        laskuriKorjaa(tarkistus);
        forms::setMousePointer(forms::vbDefault);
        // Open register windows are refreshed to show the corrected counters. The kind is tested
        // before the cast because findControl goes by name alone.
        for (forms::Form* f : forms::Forms()) {
            if (f->Name() != QLatin1String("frmRivitila")) continue;
            forms::Control* c = f->findControl(QStringLiteral("datKortisto"));
            if (c && c->kind() == forms::ControlKind::DataControl) static_cast<forms::DataControl*>(c)->Refresh();
        }
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(8359, QStringLiteral("Tilasto"), QStringLiteral("PaivitaMyyntitilastoTuote"));
    }
}

// Does the check without questions: it scales in memory straight from the invoice database, prints
// the list and changes no product. Correcting is left to KorjaaTuotekortisto.
void PaivitaMyyntitilastoTuote2() {
    try {
        forms::setMousePointer(forms::vbHourglass);
        db::Database laskut = db::OpenDatabase(Globaalit::gdbkvx, false, true);
        db::Database rekisteri = db::OpenDatabase(KoGlobaalit::gdbKortisto);
        db::Database tarkistus = laskuriTarkistuskanta();
        const bool netto = fe_LaskuritVerottomina();
        QHash<QString, double> brutot;
        {
            db::Recordset s = laskut.OpenRecordset(
                QStringLiteral("SELECT Laskuntunniste, Sum([brutto mk]) FROM Tuoterivit GROUP BY Laskuntunniste"),
                db::dbOpenSnapshot);
            for (; !s.Eof(); s.MoveNext()) brutot.insert(s.Fields(0).text(), laskuriArvo(s.Fields(1)));
        }
        QHash<QString, double> loppusummat;
        {
            db::Recordset s = laskut.OpenRecordset(QStringLiteral("SELECT Laskuntunniste, Loppusumma FROM Laskuotsikot"),
                                                   db::dbOpenSnapshot);
            // If an identifier occurs on several headers, the first one read gives the total; a
            // plain insert would let the last one replace it.
            for (; !s.Eof(); s.MoveNext())
                if (!loppusummat.contains(s.Fields(0).text()))
                    loppusummat.insert(s.Fields(0).text(), laskuriArvo(s.Fields(1)));
        }
        // Every product's rows in their stored order, each scaled to its invoice's final
        // total, the running sums rounded to cents after every row.
        QHash<QString, LaskuriSumma> luvut;
        db::Recordset rivit = laskut.OpenRecordset(
            QStringLiteral("SELECT Tuotenumero, Laskuntunniste, [Määrä], [netto mk], [brutto mk] FROM Tuoterivit"),
            db::dbOpenSnapshot);
        for (; !rivit.Eof(); rivit.MoveNext()) {
            if (rivit.Fields(0).isNull()) continue;
            const QString lasku = rivit.Fields(1).text();
            const double brutto = brutot.value(lasku, 0.0);
            // The order of the tests matters: a row without a product number is skipped before its
            // quantity is looked at, but an empty quantity stops the check even on an invoice
            // whose gross sum is 0.
            if (rivit.Fields(2).isNull()) korvio::raise(korvio::err::InvalidUseOfNull);
            if (brutto == 0) continue;
            // Creates a zero entry at the product's first counted row. The reference holds only
            // until the next insertion into luvut, so nothing may be added to it before the two
            // sums are stored.
            LaskuriSumma& s = luvut[rivit.Fields(0).text().toCaseFolded()];
            const double arvo = laskuriArvo(rivit.Fields(netto ? 3 : 4));
            // A row of 60 on an invoice with gross 100 and final total 90 adds 54. Rounding at
            // every row affects the result: 10 plus twice 33.333 goes 43.33, 76.66, whereas
            // rounding once at the end would give 76.67.
            s.summa = Syotto::KaksDes(s.summa + arvo * loppusummat.value(lasku, 0.0) / brutto);
            s.kpl = Syotto::KaksDes(s.kpl + laskuriArvo(rivit.Fields(2)));
        }
        int laskuri = 0;
        laskuriVertaa(rekisteri, tarkistus, luvut, laskuri, laskuriMaara(rekisteri, QStringLiteral("Tuotteet")));
        forms::setMousePointer(forms::vbDefault);
        laskuriTulosta(tarkistus);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(8360, QStringLiteral("Tilasto"), QStringLiteral("PaivitaMyyntitilastoTuote2"));
    }
}

// Writes the figures of the latest check as they stand and calculates nothing anew, so a check
// should be run just before. Errors are not caught here but reach the caller.
void KorjaaTuotekortisto() {
    // A missing check database or table is what a consistent register leaves behind when
    // nothing was listed: there is nothing to repair then.
    if (!QFile::exists(tarkistuskanta())) return;
    forms::setMousePointer(forms::vbHourglass);
    db::Database tarkistus = db::OpenDatabase(tarkistuskanta(), false, true);
    if (tarkistus.hasTable(QStringLiteral("Tilastontarkistus"))) laskuriKorjaa(tarkistus);
    forms::setMousePointer(forms::vbDefault);
}

} // namespace Tilasto
