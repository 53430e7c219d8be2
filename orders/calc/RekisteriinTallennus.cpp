#include "orders/calc/RekisteriinTallennus.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Grid.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"
#include "registers/KoAstuoteNumerot.h"
#include "registers/Tilausikkunat.h"
#include "registers/frmAsiakas.h"
#include "registers/frmToimittaja.h"
#include "registers/frmTuote.h"
#include "shell/Aloitus.h"
#include "shell/Kaynnistys.h"

#include <QDir>
#include <QFile>

namespace {

const char* const kOsoiteKentat[] = {"Nimi", "Lisänimi", "Osoite", "Paikka", "Puhelin", "Y-tunnus"};

void vaadi(const void* osoitin) {
    if (!osoitin) korvio::raise(korvio::err::ObjectVariableNotSet);
}

QString ehtoNumero(const QString& kentta, const QString& arvo) {
    return kentta + QStringLiteral(" = ") + db::sql::quote(arvo);
}

// A header value as stored in a register field: trimmed, blank as Null.
QVariant tyhjaNulliksi(const QVariant& arvo) {
    const QString t = rt::Trim(arvo.toString());
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// The product number and grid column that the product window showed before the last save
// of new products, so that the refreshed window comes back to them.
QVariant g_muistettuTuotenumero;
int g_muistettuSarake = 0;

void uudistaTuoteikkuna(bool osto) {
    frmTuote& ikkuna = forms::instance<frmTuote>();
    forms::DataControl* dat = &ikkuna.datTuote;
    forms::Grid* grd = &ikkuna.grdTuote;
    db::Recordset rs = dat->Recordset();
    if (!rs.isNothing() && !rs.Bof() && !rs.Eof()) g_muistettuTuotenumero = rs["Tuotenumero"].Value();
    if (grd) g_muistettuSarake = grd->Col();
    dat->Refresh();
    forms::DataRecordset uusi = dat->Recordset();
    if (!(uusi.Bof() && uusi.Eof())) {
        if (g_muistettuTuotenumero.isNull() || !g_muistettuTuotenumero.isValid())
            uusi.FindFirst(QStringLiteral("ISNULL([Tuotenumero])"));
        else
            uusi.FindFirst(ehtoNumero(QStringLiteral("Tuotenumero"), g_muistettuTuotenumero.toString()));
    }
    if (grd && g_muistettuSarake < grd->ColumnCount()) grd->setCol(g_muistettuSarake);
    EuroBasYht2::se_LueGridLeveydet(
        ikkuna, gFirmanPolku + (osto ? QStringLiteral("levtkos.oma") : QStringLiteral("levtkmy.oma")));
}

// The new products of the rows. ikkunanRiveista: the sales window's own rows and the
// product window's recordset (a save inside a batch); otherwise the working row database
// and the company database's Tuotteet. Each row's number is looked up through the
// product number's index, the new cards are written in one transaction, and the product
// window is refreshed once at the end, only when a card was added.
void tallennaUudetTuotteet(bool osto, bool ikkunanRiveista) {
    try {
        if (EuroBasYht2::fe_IniLue(gFirmanPolku + QStringLiteral("talltuot.oma"), QString(),
                                   QStringLiteral("chkTallenna")) == QLatin1String("0"))
            return;
        db::Database rividb, kvx;
        db::Recordset rivit, tuotteet, haku;
        if (ikkunanRiveista) {
            Myyntitilausikkuna* w = Tilausikkunat::myyntitilaus();
            vaadi(w);
            vaadi(w->datTuoterivit);
            rivit = w->datTuoterivit->Recordset().Clone();
            forms::DataControl& dat = forms::instance<frmTuote>().datTuote;
            tuotteet = dat.Recordset();
            haku = tuotteet;
            kvx = dat.Database();
        } else {
            rividb = db::OpenDatabase(
                gTempKansio + (osto ? QStringLiteral("osrividb.tmp") : QStringLiteral("myrividb.tmp")), false,
                true);
            // Only the fields a new card takes, not every column of the rows.
            rivit = rividb.OpenRecordset(
                osto
                    ? QStringLiteral("SELECT Tuotenumero, Tuoteryhmä, Nimike, Yksikkö, [a-hinta valuutassa], "
                                     "[alv % valuutassa] FROM Ostotilausrivit")
                    : QStringLiteral("SELECT Tuotenumero, Tuoteryhmä, Nimike, Yksikkö, [a-hinta], [alv %] "
                                     "FROM Myyntitilausrivit"),
                db::dbOpenSnapshot);
            kvx = db::OpenDatabase(gdbkvx);
        }
        if (rivit.Bof() && rivit.Eof()) return;
        QStringList lisatyt; // numbers added by this save, which `haku` may not see
        auto lisattiin = [&](const QString& numero) {
            for (const QString& l : lisatyt)
                if (rt::compareText(l, numero) == 0) return true;
            return false;
        };
        // The lookups and the new cards in one transaction: the file is locked and its
        // pages checked once, not at every lookup.
        bool aloitettu = false;
        if (!kvx.isNothing()) {
            kvx.BeginTrans();
            aloitettu = true;
        }
        try {
            // The product register's numbers are looked up through one prepared lookup.
            db::KeyLookup tuotenumerot;
            if (!ikkunanRiveista)
                tuotenumerot = kvx.keyLookup(QStringLiteral("Tuotteet"), QStringLiteral("Tuotenumero"));
            for (rivit.MoveFirst(); !rivit.Eof(); rivit.MoveNext()) {
                // A free-text row has no product number: Null, or an empty text where the
                // grid stored one (the classic row tables could not hold an empty text).
                const QString numero = rivit["Tuotenumero"].text();
                if (numero.isEmpty()) continue;
                if (lisattiin(numero)) continue;
                if (ikkunanRiveista) {
                    haku.FindFirst(ehtoNumero(QStringLiteral("Tuotenumero"), numero));
                    if (!haku.NoMatch()) continue;
                } else if (tuotenumerot.contains(numero)) {
                    continue;
                }
                // Each number is looked up by itself through the key index; new cards go
                // through a recordset that reads no rows at all, opened at the first one.
                if (tuotteet.isNothing())
                    tuotteet =
                        kvx.OpenRecordset(QStringLiteral("Tuotteet"), db::dbOpenDynaset, db::dbAppendOnly);
                tuotteet.AddNew();
                tuotteet["Tuotenumero"] = numero;
                tuotteet["Tuoteryhmä"] = rivit["Tuoteryhmä"].Value();
                tuotteet["Nimike"] = rivit["Nimike"].Value();
                tuotteet["Yksikkö"] = rivit["Yksikkö"].Value();
                if (osto)
                    tuotteet["Ostohinta"] = rivit["a-hinta valuutassa"].Value();
                else
                    tuotteet["Myyntihinta"] = rivit["a-hinta"].Value();
                // Purchase rows keep the VAT percentage in the currency field.
                tuotteet["ALVkoodi"] = rivit[osto ? "alv % valuutassa" : "alv %"].Value();
                tuotteet.Update();
                lisatyt << numero;
            }
            if (aloitettu) kvx.CommitTrans();
        } catch (...) {
            if (aloitettu) kvx.Rollback();
            throw;
        }
        if (lisatyt.isEmpty()) return;
        if (ikkunanRiveista) forms::DataControl::recordsetChanged(tuotteet);
        if (Aloitus::gSilmukassa) return;
        uudistaTuoteikkuna(osto);
    } catch (...) {
        EuroBasYht2::se_Pulma(4022, QStringLiteral("LsTiedosto"), QStringLiteral("TallennaUudetTuotteet"));
    }
}

struct Osapuoli {
    bool osto;
    QString taulu;
    forms::Form* ikkuna;
    forms::DataControl* data;
    QString leveydet;
    forms::TextBox* numero;
    Tilausikkunat::Otsikkotaulu* lohko;
};

Osapuoli osapuoli(bool osto) {
    if (osto) {
        Ostotilausikkuna* w = Tilausikkunat::ostotilaus();
        vaadi(w);
        frmToimittaja& r = forms::instance<frmToimittaja>();
        return {true,
                Aloitus::gToimittajaTaulu,
                &r,
                &r.datToimittaja,
                QStringLiteral("levtoios.oma"),
                w->txtTavToimNo,
                &gTavToim};
    }
    Myyntitilausikkuna* w = Tilausikkunat::myyntitilaus();
    vaadi(w);
    frmAsiakas& r = forms::instance<frmAsiakas>();
    return {false,         QStringLiteral("Asiakkaat"),    &r,
            &r.datAsiakas, QStringLiteral("levaklas.oma"), w->txtAsno,
            &gLaskOs};
}

// The first card named `nimi` that has no number (the supplier register gives a new card
// none), or an empty text when the register holds no such card.
QString numerotonKortti(const Osapuoli& p, const QString& nimi) {
    if (nimi.isEmpty()) return {};
    const QString sql = QStringLiteral("SELECT Nimi FROM [") + p.taulu +
                        QStringLiteral("] WHERE (IsNull(Numero) OR Trim(Numero) = '') AND Trim(Nimi) = ") +
                        db::sql::quote(nimi);
    db::Database kanta = db::OpenDatabase(gdbkvx);
    db::Recordset rs = kanta.OpenRecordset(sql, db::dbOpenSnapshot);
    return rs.Eof() ? QString() : nimi;
}

// That card takes the register's next free number, drawn and written under one write lock;
// the number box shows it and the register window stands on the card. False when the card
// has been numbered or removed meanwhile (by another workstation).
bool numeroiNumeroton(const Osapuoli& p, const QString& nimi) {
    if (nimi.isEmpty()) return false;
    QString numero;
    db::Database kanta = db::OpenDatabase(gdbkvx);
    kanta.immediateTransaction([&] {
        db::Recordset rs = kanta.OpenRecordset(
            QStringLiteral("SELECT * FROM [") + p.taulu +
                QStringLiteral("] WHERE (IsNull(Numero) OR Trim(Numero) = '') AND Trim(Nimi) = ") +
                db::sql::quote(nimi),
            db::dbOpenDynaset);
        if (rs.Eof()) return;
        numero = KoAstuote::VapaaNumero(gdbkvx, p.taulu, QStringLiteral("Numero"));
        rs.Edit();
        rs["Numero"] = numero;
        rs.Update();
        rs.Close();
    });
    if (numero.isEmpty()) return false;
    p.numero->setText(numero);
    p.data->Refresh();
    forms::DataRecordset rs = p.data->Recordset();
    if (!(rs.Bof() && rs.Eof())) rs.FindFirst(ehtoNumero(QStringLiteral("Numero"), numero));
    return true;
}

void tallennaKortistoon(bool osto) {
    if (!osto) Syotto::UudistaAsiakkaatIkkuna();
    const Osapuoli p = osapuoli(osto);
    vaadi(p.numero);
    forms::DataControl* dat = p.data;
    auto solu = [&](int i) { return (*p.lohko)(i, 1).toString(); };

    const QString numero = rt::Trim(p.numero->Text());
    bool lohkoTyhja = true;
    for (int i = 0; i < 6; ++i)
        if (!solu(i).isEmpty()) lohkoTyhja = false;
    if (numero.isEmpty() && lohkoTyhja) return;

    const QString kysymys = osto ? QStringLiteral("Tallennanko toimittajan kortistoon?")
                                 : QStringLiteral("Tallennanko asiakkaan kortistoon?");
    forms::DataRecordset rs = dat->Recordset();
    QString tallennettava = numero;
    if (numero.isEmpty()) {
        // A card of the same name stored without a number is that party: it takes the
        // number instead of the party being stored a second time, and the question says so.
        const QString numeroton = numerotonKortti(p, rt::Trim(solu(0)));
        const QString otsikko =
            osto ? QStringLiteral("Toimittajanumeroa ei ole") : QStringLiteral("Asiakasnumeroa ei ole");
        if (!numeroton.isEmpty()) {
            if (forms::MsgBox(
                    (osto ? QStringLiteral("Toimittaja ") : QStringLiteral("Asiakas ")) + numeroton +
                        QStringLiteral(" on kortistossa ilman numeroa. Annetaanko kortille numero?"),
                    forms::vbYesNo + forms::vbQuestion, otsikko) != forms::vbYes)
                return;
            // Numbered meanwhile elsewhere: not stored a second time either.
            numeroiNumeroton(p, numeroton);
            return;
        }
        if (forms::MsgBox(kysymys, forms::vbYesNo + forms::vbQuestion, otsikko) != forms::vbYes) return;
        tallennettava = KoAstuote::VapaaNumero(gdbkvx, p.taulu, QStringLiteral("Numero"));
        p.numero->setText(tallennettava);
        rs.AddNew();
    } else {
        rs.FindFirst(ehtoNumero(QStringLiteral("Numero"), numero));
        if (rs.NoMatch()) {
            if (forms::MsgBox(kysymys, forms::vbYesNo + forms::vbQuestion,
                              osto ? QStringLiteral("Toimittajaa ei ole kortistossa")
                                   : QStringLiteral("Asiakasta ei ole kortistossa")) != forms::vbYes)
                return;
            rs.AddNew();
        } else {
            bool muuttunut = false;
            for (int i = 0; i < 6; ++i)
                if (solu(i) != rs[kOsoiteKentat[i]].text()) muuttunut = true;
            if (!muuttunut) return;
            if (forms::MsgBox(osto ? QStringLiteral("Tallennanko toimittajan muuttuneet tiedot kortistoon?")
                                   : QStringLiteral("Tallennanko asiakkaan muuttuneet tiedot kortistoon?"),
                              forms::vbYesNo + forms::vbQuestion,
                              osto ? QStringLiteral("Toimittajan tiedot muuttuneet")
                                   : QStringLiteral("Asiakkaan tiedot muuttuneet")) != forms::vbYes)
                return;
            rs.Edit();
        }
    }
    for (int i = 0; i < 6; ++i)
        rs[kOsoiteKentat[i]] = tyhjaNulliksi((*p.lohko)(i, 1));
    rs["Numero"] = tallennettava;
    rs.Update();
    // The customer window stands on the card just saved.
    rs.setBookmark(rs.LastModified());
}

// The delivery block of the sales window, the invoice window's delivery party as this
// program has it: five rows (no Y-tunnus) going to a new customer card.
Osapuoli toimitusosapuoli() {
    Myyntitilausikkuna* w = Tilausikkunat::myyntitilaus();
    vaadi(w);
    frmAsiakas& r = forms::instance<frmAsiakas>();
    return {false,         QStringLiteral("Asiakkaat"),    &r,
            &r.datAsiakas, QStringLiteral("levaklas.oma"), w->txtToimAsno,
            &gToimOs};
}

// "Vie kortistoon": the block's party as a new card under the register's next free number,
// drawn and written under one write lock so that two workstations never give one number
// twice. The delivery party (toimitus) has five rows and says why a typed number is refused.
void tallennaUusi(const Osapuoli& p, bool toimitus) {
    vaadi(p.numero);
    const int riveja = toimitus ? 5 : 6;
    const QString nimi = rt::Trim((*p.lohko)(0, 1).toString());
    if (!rt::Trim(p.numero->Text()).isEmpty()) {
        if (toimitus) forms::MsgBox(QStringLiteral("Jätä asiakasnumero tyhjäksi: ohjelma muodostaa sen."));
        return;
    }
    if (nimi.isEmpty()) {
        forms::MsgBox(p.osto ? QStringLiteral("Syötä ainakin toimittajan nimi.")
                             : QStringLiteral("Syötä ainakin asiakkaan nimi."));
        return;
    }
    const QString kysymys =
        (p.osto ? QStringLiteral("Lisätäänkö toimittaja ") : QStringLiteral("Lisätäänkö asiakas ")) + nimi +
        QStringLiteral(" kortistoon?");
    if (forms::MsgBox(kysymys, forms::vbYesNo + (toimitus ? forms::vbQuestion : forms::vbInformation),
                      p.osto ? QStringLiteral("Uusi toimittaja") : QStringLiteral("Uusi asiakas")) != forms::vbYes)
        return;
    db::Database kanta = db::OpenDatabase(gdbkvx);
    kanta.immediateTransaction([&] {
        p.numero->setText(p.osto ? KoAstuote::VapaaMyyjanumero(gdbkvx, p.taulu, QStringLiteral("Numero"))
                                 : KoAstuote::VapaaNumero(gdbkvx, p.taulu, QStringLiteral("Numero")));
        db::Recordset rs = kanta.OpenRecordset(p.taulu, db::dbOpenDynaset);
        rs.AddNew();
        for (int i = 0; i < riveja; ++i) {
            const QString arvo = (*p.lohko)(i, 1).toString();
            if (!rt::Trim(arvo).isEmpty()) rs[kOsoiteKentat[i]] = arvo;
        }
        rs["Numero"] = p.numero->Text();
        rs.Update();
        rs.Close();
    });

    p.data->Refresh();
    EuroBasYht2::se_LueGridLeveydet(*p.ikkuna, gFirmanPolku + p.leveydet);
}

} // namespace

namespace LsTiedosto {

void TallennaUudetTuotteet(const std::optional<QString>& tila) {
    if (gTyovaihe == QLatin1String("os")) {
        TallennaUudetTuotteetOsTi();
        return;
    }
    tallennaUudetTuotteet(false, tila.has_value());
}

void TallennaUudetTuotteetOsTi() {
    tallennaUudetTuotteet(true, false);
}

void TallennaUusiAsiakas() {
    EuroBasYht2::suojattu(4012, QStringLiteral("LsTiedosto"), QStringLiteral("TallennaUusiAsiakas"),
                          [] { tallennaUusi(osapuoli(false), false); });
}

void TallennaUusiToimittaja() {
    EuroBasYht2::suojattu(4512, QStringLiteral("LsTiedosto"), QStringLiteral("TallennaUusiToimittaja"),
                          [] { tallennaUusi(osapuoli(true), false); });
}

void TallennaUusiToimAsiakas() {
    EuroBasYht2::suojattu(4912, QStringLiteral("LsTiedosto"), QStringLiteral("TallennaUusiToimAsiakas"),
                          [] { tallennaUusi(toimitusosapuoli(), true); });
}

QString fkvx_Ostonimike(db::Recordset& tuote) {
    return EuroBasYht2::suojattu(
        8372, QStringLiteral("LsTiedosto"), QStringLiteral("fkvx_Ostonimike"),
        [&] {
            for (const char* kentta : {"Ostonimike", "Nimike2"}) {
                const QString nimi = rt::Trim(tuote[kentta].text());
                if (!nimi.isEmpty()) return nimi;
            }
            return rt::Trim(tuote["Nimike"].text());
        },
        QString());
}

void KopioiLomakesovituksetYrityksenKansioon(const QString& lahde, const QString& kohde) {
    EuroBasYht2::suojattu(
        8358, QStringLiteral("LsTiedosto"), QStringLiteral("KopioiLomakesovituksetYrityksenKansioon"), [&] {
            QDir lahdeKansio(lahde);
            const QStringList tiedostot =
                lahdeKansio.entryList({QStringLiteral("*.lom")}, QDir::Files, QDir::Unsorted);
            QString kohdeKansio = kohde;
            if (!kohdeKansio.endsWith(QLatin1Char('/'))) kohdeKansio += QLatin1Char('/');
            for (const QString& nimi : tiedostot) {
                const QString kohdePolku = kohdeKansio + nimi;
                if (QFile::exists(kohdePolku) && !QFile::remove(kohdePolku))
                    rt::raiseFileError(korvio::err::PathFileAccessError, kohdePolku, errno);
                errno = 0; // a copy refused by Qt itself sets none
                if (!QFile::copy(lahdeKansio.filePath(nimi), kohdePolku))
                    rt::raiseFileError(korvio::err::PathFileAccessError, kohdePolku, errno);
            }
        });
}

} // namespace LsTiedosto

namespace Syotto {

void TallennaAsiakasKortistoon() {
    tallennaKortistoon(false);
}

void TallennaToimittajaKortistoon() {
    tallennaKortistoon(true);
}

void UudistaAsiakkaatIkkuna() {
    try {
        forms::Form* aktiivinen = forms::ActiveForm();
        forms::Control* aktiivinenKontrolli = aktiivinen ? aktiivinen->ActiveControl() : nullptr;
        frmAsiakas& ikkuna = forms::instance<frmAsiakas>();
        forms::DataControl* dat = &ikkuna.datAsiakas;
        QString numero;
        try {
            db::Recordset rs = dat->Recordset();
            if (!rs.isNothing() && !rs.Bof() && !rs.Eof()) numero = rs["Numero"].text();
        } catch (const korvio::RuntimeError&) {
            // No current customer: the window comes back on its first row.
        }
        // Rebinding, the row count and the currency captions as the window's own loading.
        ikkuna.sidoTietokantaan();
        ikkuna.datMaksuehto.setDatabaseName(gdbkvx);
        ikkuna.datMaksuehto.setRecordSource(QStringLiteral("Maksuehdot"));
        ikkuna.datMaksuehto.Refresh();
        forms::DataRecordset rs = dat->Recordset();
        if (!(rs.Bof() && rs.Eof())) rs.FindFirst(ehtoNumero(QStringLiteral("Numero"), numero));
        EuroBasYht2::se_LueGridLeveydet(ikkuna, gFirmanPolku + QStringLiteral("levaklas.oma"));
        if (aktiivinen && aktiivinen->isLoaded()) {
            aktiivinen->SetFocus();
            if (aktiivinenKontrolli && aktiivinenKontrolli->canFocus()) aktiivinenKontrolli->SetFocus();
        }
    } catch (...) {
        EuroBasYht2::se_Pulma(7310, QStringLiteral("Syotto"), QStringLiteral("UudistaAsiakkaatIkkuna"));
    }
}

} // namespace Syotto
