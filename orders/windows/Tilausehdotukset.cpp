/*
 * Builds purchase order proposals by one of five replenishment methods and turns the ones the user
 * accepts into stored purchase orders. Tilaa asks for what the method needs, has luo fill the
 * table Tilataan in a temporary database, and shows that table in a modal grid for editing.
 * LuoOstotilaukset then reads the edited table back, groups the rows by supplier and drives the
 * purchase order window once per supplier, gathering a text summary as it goes. The temporary
 * database is the only link between the two halves, so the order is luo, editing,
 * LuoOstotilaukset. The loop also works through shared globals that hold its flag and its two open
 * recordsets.
 */
#include "orders/windows/Tilausehdotukset.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Numerointi.h"
#include "orders/calc/RekisteriinTallennus.h"
#include "orders/calc/SyottoSummat.h"
#include "orders/calc/Tallennusapu.h"
#include "orders/windows/Asiakirjalajit.h"
#include "orders/windows/Tallennus.h"
#include "orders/windows/frmOstotilaus.h"
#include "orders/windows/frmTilataan.h"
#include "platform/db/Database.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "platform/os/Desktop.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/TextFile.h"
#include "registers/KoAstuoteVarasto.h"
#include "shell/Aloitus.h"
#include "shell/Kaynnistys.h"
#include "shell/frmPerustiedot.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QVector>

using Globaalit::gdbkvx;
using Tallennusapu::sqlTeksti;

namespace Tilausehdotukset {

namespace {

// The window name given with each error report in this namespace, also for failures met while
// frmTilataan is open.
const QString kIkkuna = QStringLiteral("frmOstotilaus");
// luo creates and fills the table by this name, but the queries in Tilaa and LuoOstotilaukset
// spell it out in their SQL text, so a new name must be changed there too.
const QString kTaulu = QStringLiteral("Tilataan");

// Columns held as numbers; the rest are texts.
bool luku(const QString& sarake) {
    // luo makes a column DOUBLE only when it is listed here, so a new numeric column of sarakkeet
    // must be added or it is stored as text. Tilausväli is not in the list and is copied as text.
    static const QStringList luvut = {"Varastossa kpl", "Tilauspiste kpl",       "Tilataan kpl",
                                      "Maksimivarasto", "Pienin varastoennuste", "Tilauseräkoko"};
    return luvut.contains(sarake);
}

// A null quantity counts as 0, so a product with a maximum stock of 50 and no stock figure is
// proposed with 50 - 0 = 50.
double arvo(const QVariant& v) {
    return rt::IsNull(v) ? 0.0 : rt::CDbl(v);
}

// Supplier number -> name, in one pass over the register (the first card of a number). A
// card without a number names no product's supplier: a product whose supplier is empty
// keeps an empty name.
QHash<QString, QString> toimittajienNimet(db::Database& kanta) {
    QHash<QString, QString> nimet;
    db::Recordset rs = kanta.OpenRecordset(QStringLiteral("SELECT Numero, Nimi FROM [") +
                                               Aloitus::gToimittajaTaulu + QStringLiteral("]"),
                                           db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString n = rs["Numero"].text();
        if (rt::Trim(n).isEmpty()) continue;
        if (!nimet.contains(n)) nimet.insert(n, rs["Nimi"].text());
    }
    rs.Close();
    return nimet;
}

// Product number -> the latest order date of its stored purchase rows (any state), in one
// pass; a date text that is not a date does not count.
QHash<QString, QDate> viimeisetTilaukset(db::Database& kanta) {
    QHash<QString, QDate> paivat;
    db::Recordset rs = kanta.OpenRecordset(
        QStringLiteral("SELECT Tuotenumero, [Tilauspäivä] FROM Ostotilausrivit"), db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant p = rs["Tilauspäivä"].Value();
        if (!rt::IsDate(p)) continue;
        const QDate d = rt::DateValue(p);
        // The index operator adds an invalid date for a product met for the first time, and the
        // reference lets the next line replace it in place. Rows dated 3.2., 1.5. and 10.4. leave
        // 1.5.
        QDate& vanha = paivat[rs["Tuotenumero"].text()];
        if (!vanha.isValid() || d > vanha) vanha = d;
    }
    rs.Close();
    return paivat;
}

// An invalid date, meaning no dated purchase row was found, becomes an empty text. Day and month
// have no leading zeros: 5 March 2024 gives "5.3.2024".
QString paivaTekstina(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("d.M.yyyy")) : QString();
}

// The first, coarse choice of products. For the reorder point method the query decides alone; the
// order interval and forecast methods drop more products in luo, because the last order date and
// the forecast are not columns this query can compare. In SQL a null on either side of "<" leaves
// the product out.
QString valinta(Menetelma m, const Toimittaja& toimittaja) {
    switch (m) {
    case Menetelma::Tilauspiste:
        return QStringLiteral("SELECT * FROM Tuotteet WHERE [Täydennysmenetelmä] = 'tilauspiste' AND "
                              "[Varastossa kpl] < [Tilauspiste kpl]");
    case Menetelma::Tilausvali:
        return QStringLiteral("SELECT * FROM Tuotteet WHERE [Täydennysmenetelmä] = 'tilausväli' AND "
                              "[Varastossa kpl] < Maksimivarasto");
    case Menetelma::EnnusteKiintea:
    case Menetelma::EnnusteTilauspiste:
        return QStringLiteral("SELECT * FROM Tuotteet WHERE [Täydennysmenetelmä] = 'ennuste'");
    // The product's own replenishment method is not looked at here: whatever the supplier sells is
    // listed, and the user picks by typing quantities.
    case Menetelma::YhdeltaToimittajalta:
        return QStringLiteral("SELECT * FROM Tuotteet WHERE Toimittaja = ") + sqlTeksti(toimittaja.numero);
    }
    return {};
}

} // namespace

// luo deletes and recreates this file on each run, Tilaa binds the grid to it and LuoOstotilaukset
// reads it, so the three must get the same path.
QString tietokanta() {
    return EuroBasYhteinen::fe_TempHakemisto() + QStringLiteral("tilataan.tmp");
}

// LuoOstotilaukset overwrites this summary on each run and then opens it in the text editor.
QString yhteenveto() {
    return Globaalit::gFirmanPolku + QStringLiteral("~ostot.txt");
}

// The columns of the table and of the grid, in display order. A name that luo does not compute
// itself is read from Tuotteet under the same name, so a new column must either exist there or be
// set in luo.
QStringList sarakkeet(Menetelma m) {
    const QStringList alku = {"Tuotenumero", "Nimike", "Tilauskoodi", "Toimittajanumero", "Toimittajannimi"};
    switch (m) {
    case Menetelma::Tilauspiste:
        return alku + QStringList{"Varastossa kpl", "Tilauspiste kpl", "Tilataan kpl"};
    case Menetelma::Tilausvali:
        return alku + QStringList{"Tilattu viimeksi", "Tilausväli", "Varastossa kpl", "Maksimivarasto",
                                  "Tilataan kpl"};
    case Menetelma::EnnusteKiintea:
        return alku + QStringList{"Varastossa kpl", "Pienin varastoennuste", "Tilataan kpl"};
    case Menetelma::EnnusteTilauspiste:
        return alku +
               QStringList{"Varastossa kpl", "Pienin varastoennuste", "Tilauspiste kpl", "Tilataan kpl"};
    case Menetelma::YhdeltaToimittajalta:
        return alku + QStringList{"Varastossa kpl", "Pienin varastoennuste", "Tilauspiste kpl",
                                  "Tilauseräkoko",  "Maksimivarasto",        "Tilattu viimeksi",
                                  "Tilausväli",     "Täydennysmenetelmä",    "Tilataan kpl"};
    }
    return {};
}

// The grid columns the user may not edit. For the first four methods the supplier number, supplier
// name and order code stay open along with the quantity, so a product can be moved to another
// supplier before the orders are made. With one supplier only the quantity is open.
QStringList lukitut(Menetelma m) {
    switch (m) {
    case Menetelma::Tilauspiste:
        return {"Tuotenumero", "Nimike", "Varastossa kpl", "Tilauspiste kpl"};
    case Menetelma::Tilausvali:
        return {"Tuotenumero", "Nimike",         "Tilattu viimeksi",
                "Tilausväli",  "Varastossa kpl", "Maksimivarasto"};
    case Menetelma::EnnusteKiintea:
        return {"Tuotenumero", "Nimike", "Varastossa kpl", "Pienin varastoennuste"};
    case Menetelma::EnnusteTilauspiste:
        return {"Tuotenumero", "Nimike", "Varastossa kpl", "Pienin varastoennuste", "Tilauspiste kpl"};
    case Menetelma::YhdeltaToimittajalta: {
        QStringList l = sarakkeet(m);
        l.removeAll(QStringLiteral("Tilataan kpl"));
        return l;
    }
    }
    return {};
}

// Creates the proposal database and returns the number of rows written. `raja` matters only for
// the fixed limit forecast and `toimittaja` only for the one supplier method; the others ignore
// them.
int luo(Menetelma m, double raja, const Toimittaja& toimittaja) {
    const QString polku = tietokanta();
    // The table's columns depend on the method, so an earlier file cannot be reused. A file that
    // cannot be removed raises an error here, before anything is read.
    if (QFile::exists(polku) && !QFile::remove(polku))
        rt::raiseFileError(korvio::err::PathFileAccessError, polku, errno);
    db::Database ehdotukset = db::CreateDatabase(polku, QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0"));
    const QStringList kentat = sarakkeet(m);
    QStringList maaritteet;
    // The brackets are needed because many of the column names contain spaces.
    for (const QString& k : kentat)
        maaritteet << QLatin1Char('[') + k +
                          (luku(k) ? QStringLiteral("] DOUBLE") : QStringLiteral("] TEXT(255)"));
    ehdotukset.Execute(QStringLiteral("CREATE TABLE ") + kTaulu + QStringLiteral(" (") +
                       maaritteet.join(", ") + QStringLiteral(")"));

    db::Database kanta = db::OpenDatabase(gdbkvx);
    const QHash<QString, QString> nimet = toimittajienNimet(kanta);
    // Reading the dates means a pass over the stored purchase rows, so it is done only for the two
    // methods that show them. For the others the hash is empty and `viimeisin` below is an invalid
    // date.
    const bool paivat = m == Menetelma::Tilausvali || m == Menetelma::YhdeltaToimittajalta;
    const QHash<QString, QDate> viimeksi = paivat ? viimeisetTilaukset(kanta) : QHash<QString, QDate>{};
    const QDate tanaan = QDate::currentDate();

    int n = 0;
    db::Recordset tuote = kanta.OpenRecordset(valinta(m, toimittaja), db::dbOpenSnapshot);
    db::Recordset rs = ehdotukset.OpenRecordset(kTaulu, db::dbOpenDynaset);
    // The rows go in as one transaction: an error in the middle rolls them back and is passed on
    // to the caller, so a half-filled table is never offered to the user.
    ehdotukset.BeginTrans();
    try {
        for (; !tuote.Eof(); tuote.MoveNext()) {
            const QString tuotenumero = tuote["Tuotenumero"].text();
            // Values that are computed or come from a differently named product column. They take
            // precedence over the product's own field when the row is written.
            QHash<QString, QVariant> erikoiset;
            const QDate viimeisin = viimeksi.value(tuotenumero);
            if (m == Menetelma::Tilausvali) {
                // A product ordered too recently is skipped. With an interval of 14 days, one last
                // ordered 10 days ago is left out and one ordered 14 days ago is proposed. A
                // product with no dated order is proposed at once.
                if (viimeisin.isValid() &&
                    viimeisin.daysTo(tanaan) < EuroBasYht2::fe_LongArvo(tuote["Tilausväli"].Value()))
                    continue;
                // Fills the stock up to its maximum: a maximum of 100 with 30 in stock proposes
                // 70.
                erikoiset["Tilataan kpl"] =
                    arvo(tuote["Maksimivarasto"].Value()) - arvo(tuote["Varastossa kpl"].Value());
            } else if (m == Menetelma::Tilauspiste) {
                // The reorder methods propose one lot as stored on the product, however far the
                // stock is below the point.
                erikoiset["Tilataan kpl"] = tuote["Tilauseräkoko"].Value();
            } else {
                const double alin =
                    KoAstuote::VarastotilanneTuotteelle(tuotenumero, QStringLiteral("ei formia"));
                erikoiset["Pienin varastoennuste"] = alin;
                if (m == Menetelma::EnnusteKiintea) {
                    // With a limit of 10, a lowest forecast of 4 proposes 6 and a forecast of -3
                    // proposes 13. A forecast of exactly 10 is not below the limit and is skipped.
                    if (!(alin < raja)) continue;
                    erikoiset["Tilataan kpl"] = raja - alin;
                } else if (m == Menetelma::EnnusteTilauspiste) {
                    const QVariant piste = tuote["Tilauspiste kpl"].Value();
                    // A product without a reorder point has nothing to compare the forecast with
                    // and is skipped; treating the null as 0 would propose it whenever the
                    // forecast went negative.
                    if (rt::IsNull(piste) || !(alin < rt::CDbl(piste))) continue;
                    erikoiset["Tilataan kpl"] = tuote["Tilauseräkoko"].Value();
                } else {
                    // Rows start at zero, and LuoOstotilaukset drops zero rows, so only products
                    // the user gives a quantity are ordered.
                    erikoiset["Tilataan kpl"] = 0.0;
                }
            }
            if (paivat) erikoiset["Tilattu viimeksi"] = paivaTekstina(viimeisin);
            erikoiset["Nimike"] = LsTiedosto::fkvx_Ostonimike(tuote);
            erikoiset["Tilauskoodi"] = tuote["Tilausnumero"].Value();
            if (m == Menetelma::YhdeltaToimittajalta) {
                erikoiset["Toimittajanumero"] = toimittaja.numero;
                erikoiset["Toimittajannimi"] = toimittaja.nimi;
            } else {
                // The name is looked up by the number exactly as stored on the product. A number
                // missing from the register gives an empty name, but the row is still proposed.
                const QString nro = tuote["Toimittaja"].text();
                erikoiset["Toimittajanumero"] = tuote["Toimittaja"].Value();
                erikoiset["Toimittajannimi"] = nimet.value(nro);
            }
            rs.AddNew();
            // Goes by the method's own column list, so a value set above for a column this method
            // does not have is simply left unused.
            for (const QString& k : kentat)
                rs[k] = erikoiset.contains(k) ? erikoiset.value(k) : tuote[k].Value();
            rs.Update();
            ++n;
        }
        ehdotukset.CommitTrans();
    } catch (...) {
        ehdotukset.Rollback();
        throw;
    }
    rs.Close();
    tuote.Close();
    return n;
}

// Looks for an exact number, and gives no value when the register has no such card.
std::optional<Toimittaja> toimittajaNumerolla(const QString& numero) {
    db::Database kanta = db::OpenDatabase(gdbkvx);
    db::Recordset rs =
        kanta.OpenRecordset(QStringLiteral("SELECT Numero, Nimi FROM [") + Aloitus::gToimittajaTaulu +
                                QStringLiteral("] WHERE Numero = ") + sqlTeksti(numero),
                            db::dbOpenSnapshot);
    if (rs.Eof()) return std::nullopt;
    return Toimittaja{rs["Numero"].text(), rs["Nimi"].text()};
}

std::optional<Toimittaja> toimittajaNimenOsalla(const QString& osa) {
    // Every text contains the empty text, so without this check the first supplier of the register
    // would be returned.
    if (osa.isEmpty()) return std::nullopt;
    db::Database kanta = db::OpenDatabase(gdbkvx);
    db::Recordset rs = kanta.OpenRecordset(QStringLiteral("SELECT Numero, Nimi FROM [") +
                                               Aloitus::gToimittajaTaulu + QStringLiteral("]"),
                                           db::dbOpenSnapshot);
    // The typed text is compared as it stands: "*" or "?" in it are no wildcards.
    for (; !rs.Eof(); rs.MoveNext())
        if (rs["Nimi"].text().contains(osa, Qt::CaseInsensitive))
            return Toimittaja{rs["Numero"].text(), rs["Nimi"].text()};
    return std::nullopt;
}

// Runs one method from question to stored orders. An empty answer, an unknown supplier, no
// proposals or a cancelled grid ends it without making orders.
void Tilaa(frmOstotilaus& w, Menetelma m) {
    // Indexed by the numeric value of Menetelma, so the entries must stay in the order of the
    // enum. The two forecast methods share one code and routine name.
    static const struct {
        int koodi;
        const char* rutiini;
    } virheet[] = {{8304, "TilaaTilauspistemenetelmalla"},
                   {8305, "TilaaTilausvalinMenetelmalla"},
                   {8306, "TilaaEnnuste"},
                   {8306, "TilaaEnnuste"},
                   {8307, "TilaaYhdeltaToimittajalta"}};
    const auto& virhe = virheet[static_cast<int>(m)];
    try {
        double raja = 0;
        Toimittaja toimittaja;
        if (m == Menetelma::EnnusteKiintea) {
            const QString vastaus = forms::InputBox(
                QStringLiteral("Anna raja, jonka alle menevä varastoennuste johtaa tuotteen tilaamiseen"),
                QStringLiteral("Tilaaminen ennusteen perusteella - kiinteä raja"));
            if (vastaus.isEmpty()) return;
            raja = EuroBasYht2::fe_yleisval(vastaus);
        } else if (m == Menetelma::YhdeltaToimittajalta) {
            const QString vastaus =
                forms::InputBox(QStringLiteral("Anna toimittajan numero tai osa toimittajan nimestä"),
                                QStringLiteral("Tilaaminen yhdeltä toimittajalta"));
            if (vastaus.isEmpty()) return;
            // The number is tried first, so an answer that is both one supplier's number and part
            // of another's name picks the supplier with that number.
            std::optional<Toimittaja> t = toimittajaNumerolla(vastaus);
            if (!t) t = toimittajaNimenOsalla(vastaus);
            if (!t) {
                forms::MsgBox(QStringLiteral("Ei löydy toimittajaa"));
                return;
            }
            toimittaja = *t;
        }
        forms::setMousePointer(forms::vbHourglass);
        const int n = luo(m, raja, toimittaja);
        forms::setMousePointer(forms::vbDefault);
        if (n == 0) return;

        frmTilataan& f = forms::instance<frmTilataan>();
        f.Load();
        f.dat.setDatabaseName(tietokanta());
        f.dat.setRecordSource(
            m == Menetelma::YhdeltaToimittajalta
                ? QStringLiteral("SELECT * FROM Tilataan ORDER BY Tilauskoodi")
                : QStringLiteral("SELECT * FROM Tilataan ORDER BY Toimittajanumero, Tilauskoodi"));
        f.dat.Refresh();
        f.grd.setDataSource(&f.dat);
        f.grd.ReBind();
        const QStringList kentat = sarakkeet(m);
        const QStringList lukittu = lukitut(m);
        // Shares the width evenly, keeping 400 aside, but never goes under 300. A grid 9000 wide
        // with 8 columns gives 8600 / 8 = 1075; one 4000 wide with 14 columns would give 257 and
        // gets 300.
        const int leveys = std::max(300, (f.grd.Width() - 400) / static_cast<int>(kentat.size()));
        for (int c = 0; c < f.grd.ColumnCount(); ++c) {
            forms::GridColumn& sarake = f.grd.Columns(c);
            sarake.setWidth(leveys);
            sarake.setLocked(lukittu.contains(sarake.DataField()));
        }
        f.setCaption(QStringLiteral("Tilattavat tuotteet"));
        // The supplier is the same on each row, so its two columns are hidden and it is named in
        // the caption instead.
        if (m == Menetelma::YhdeltaToimittajalta) {
            f.grd.Columns(QStringLiteral("Toimittajanumero")).setVisible(false);
            f.grd.Columns(QStringLiteral("Toimittajannimi")).setVisible(false);
            f.setCaption(
                QStringLiteral("Syötä 'Tilataan kpl'-kenttään, mitä tuotteita tilataan toimittajalta ") +
                toimittaja.numero + QStringLiteral("  ") + toimittaja.nimi);
        }
        // Cancelled is the starting assumption and must be set before the modal window opens:
        // orders are made only if the flag has been turned off by the time Show returns.
        Perusasetukset::gPeruttu = true;
        f.Show(forms::vbModal);
        if (Perusasetukset::gPeruttu) {
            // The window may already have been unloaded when Show returns, so it is unloaded only
            // if an instance is still there.
            if (forms::loadedInstance<frmTilataan>()) f.Unload();
            return;
        }
        LuoOstotilaukset(w);
        if (forms::loadedInstance<frmTilataan>()) f.Unload();
    } catch (...) {
        // luo may have failed while the hourglass was showing, so the pointer is restored before
        // the error is reported.
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(virhe.koodi, kIkkuna, QString::fromUtf8(virhe.rutiini));
    }
}

namespace {

struct Ehdotus {
    QString tuotenumero;
    QString nimike;
    QString tilauskoodi;
    QString toimittaja;
    double maara = 0;
};

// Up to 15 significant digits with a decimal comma and no trailing zeros: 2.5 gives "2,5" and 12
// gives "12".
QString maaraTekstina(double maara) {
    return QString::number(maara, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The heading line and the product lines both go through here, so they share the same column
// widths.
QString rivi(const QString& koodi, const QString& nimike, const QString& maara) {
    return EuroBasYht2::va(koodi, 15) + QStringLiteral("  ") + EuroBasYht2::va(nimike, 30) +
           QStringLiteral("  ") + EuroBasYht2::va(maara, 20);
}

// The address is read from the register by number, as a proposal row does not carry it. It is
// empty when no card has the number.
QString sahkoposti(const QString& numero) {
    db::Database kanta = db::OpenDatabase(gdbkvx);
    db::Recordset rs =
        kanta.OpenRecordset(QStringLiteral("SELECT [Sähköposti] FROM [") + Aloitus::gToimittajaTaulu +
                                QStringLiteral("] WHERE Numero = ") + sqlTeksti(numero),
                            db::dbOpenSnapshot);
    return rs.Eof() ? QString() : rs["Sähköposti"].text();
}

} // namespace

// Makes one purchase order per supplier from the edited proposals, using the window `w` as a user
// would, and then writes the summary. Orders saved before a failure are not undone here.
void LuoOstotilaukset(frmOstotilaus& w) {
    QStringList teksti;
    // Becomes true when the order loop is about to start. From then on the closing block runs even
    // after an error, and the summary holds the lines gathered so far; leaving earlier writes no
    // summary.
    bool kirjoitetaan = false;
    try {
        // The window's own document is not thrown away unasked.
        if (!Asiakirjalajit::TarkistaTallennus(w, [&w] { return Tallennus::TallennaOstotilaus(w); })) return;

        QVector<Ehdotus> ehdotukset;
        {
            // The proposals are copied to memory in a scope of their own, so this connection to
            // the temporary database ends before the order database is opened.
            db::Database kanta = db::OpenDatabase(tietokanta());
            db::Recordset rs = kanta.OpenRecordset(
                QStringLiteral("SELECT * FROM Tilataan ORDER BY Toimittajanumero, Tilauskoodi"),
                db::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext())
                ehdotukset.append({rs["Tuotenumero"].text(), rs["Nimike"].text(), rs["Tilauskoodi"].text(),
                                   rs["Toimittajanumero"].text().trimmed(),
                                   arvo(rs["Tilataan kpl"].Value())});
            rs.Close();
        }
        if (ehdotukset.isEmpty()) return;

        db::Database kanta = db::OpenDatabase(gdbkvx);
        Aloitus::gSilmukassa = true;
        // Both recordsets are opened once for the whole loop and kept in globals; the closing
        // block empties them again.
        LsGlobaalit::gSilmukkaOtsikot =
            kanta.OpenRecordset(QStringLiteral("Ostotilausotsikot"), db::dbOpenDynaset);
        LsGlobaalit::gSilmukkaRivit =
            kanta.OpenRecordset(QStringLiteral("Ostotilausrivit"), db::dbOpenDynaset);
        kirjoitetaan = true;
        Asiakirjalajit::UusiOstotilaus(w);

        // Suppliers in sort order. The proposals without a supplier number make one order of
        // their own, without a supplier, for the user to complete.
        QStringList toimittajat;
        // Keeps the first occurrence, and so the order of the query. The numbers were trimmed when
        // read, so "12" and " 12" become one order even if the sort put them apart.
        for (const Ehdotus& e : ehdotukset)
            if (!toimittajat.contains(e.toimittaja)) toimittajat << e.toimittaja;
        for (const QString& toimittaja : toimittajat) {
            QVector<Ehdotus> rivit;
            // Zero quantities are left out. Quantities 5, 0 and 2 give an order of two rows, and a
            // supplier with nothing but zeros gets no order and no place in the summary.
            for (const Ehdotus& e : ehdotukset)
                if (e.toimittaja == toimittaja && e.maara != 0) rivit.append(e);
            if (rivit.isEmpty()) continue;

            forms::DoEvents();
            if (toimittaja.isEmpty()) {
                // No number to look up: the supplier block is cleared as its clear button
                // does (Enter on an empty number could meet a card stored without one).
                w.cmdTyhjennaTavToim.setValue(true);
                teksti << QStringLiteral("Ilman toimittajaa") << QString();
            } else {
                w.txtTavToimNo.setText(toimittaja);
                // SendKeys types into the control that has the focus, so the number box must have
                // it before Enter is sent.
                w.txtTavToimNo.SetFocus();
                forms::DoEvents();
                // Enter makes the window fetch the supplier's card. The second argument waits
                // until the key has been handled; without it the supplier block could be read
                // below before it is filled.
                forms::SendKeys(QStringLiteral("{ENTER}"), true);
                for (int i = 0; i <= 5; ++i)
                    teksti << Tallennusapu::teksti(gTavToim(i, 1));
                teksti << sahkoposti(toimittaja) << QString();
            }
            teksti << rivi(QStringLiteral("Tilauskoodi"), QStringLiteral("Nimike"), QStringLiteral("Määrä"))
                   << QString();
            QVector<Tilausikkunat::Tulorivi> tulorivit;
            for (const Ehdotus& e : rivit) {
                tulorivit.append({e.tuotenumero, e.maara, QString()});
                teksti << rivi(e.tilauskoodi, e.nimike, maaraTekstina(e.maara));
            }
            // The order of these steps matters: the rows must be in the window before the totals
            // are counted, the totals before the order is saved, and the save before the window is
            // emptied for the next supplier.
            w.liitos.lisaaTuoterivit(tulorivit);
            Syotto::LaskeSummatOsTi();
            w.TallennaOstotilaus(true);
            Asiakirjalajit::UusiOstotilausSilmukassa(w);
            teksti << QString() << QString(80, QLatin1Char('-')) << QString();
        }
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(8308, kIkkuna, QStringLiteral("LuoOstotilaukset"));
    }
    if (kirjoitetaan) {
        // Writing and opening the summary has its own error guard, under the same code and routine
        // name as the loop, apart from the clean-up that follows.
        EuroBasYht2::suojattu(8308, kIkkuna, QStringLiteral("LuoOstotilaukset"), [&] {
            rt::writeLines(yhteenveto(), teksti, rt::CodePage::Utf8);
            // A desktop without a program for text files opens nothing: the user is told
            // where the summary is instead.
            if (!os::openInTextEditor(yhteenveto()))
                forms::MsgBox(QStringLiteral("Tilausehdotusten yhteenvetoa ei voitu avata. Se on tiedostossa\n") +
                                  QDir::toNativeSeparators(yhteenveto()),
                              forms::vbInformation);
        });
        // The flag is cleared before the last UusiOstotilaus, which therefore runs outside loop
        // mode, unlike the one that started the loop. The window is left with a new, empty order.
        Aloitus::gSilmukassa = false;
        LsGlobaalit::gSilmukkaOtsikot = {};
        LsGlobaalit::gSilmukkaRivit = {};
        Asiakirjalajit::UusiOstotilaus(w);
    }
}

} // namespace Tilausehdotukset
