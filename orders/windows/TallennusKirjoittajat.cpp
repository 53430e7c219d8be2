// The record writers: one header record from the header blocks, the party number boxes and
// the totals, and one row record per working row.
#include "orders/windows/Tallennus.h"
#include "orders/windows/TallennusSisainen.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/Pyoristys.h"
#include "orders/calc/SyottoSummat.h"
#include "orders/calc/Tallennusapu.h"
#include "orders/windows/Muutosvahti.h"
#include "orders/windows/Myyntitilaus.h"
#include "orders/windows/Tilausoptiot.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Strings.h"

#include <cmath>

using Globaalit::gdbkvx;

namespace Tallennus {
namespace {

const QString kKirjoittajaMyIkkuna = QStringLiteral("frmMyyntitilaus");
const QString kKirjoittajaOsIkkuna = QStringLiteral("frmOstotilaus");

// A header cell's text without trailing blanks.
QString solu(const Otsikkotaulu& taulu, int rivi, int sarake = 1) {
    return rt::RTrim(Tallennusapu::teksti(taulu(rivi, sarake)));
}
QString laatikko(const forms::TextBox& t) {
    return rt::RTrim(t.Text());
}
double raha(const Otsikkotaulu& taulu, int rivi, int sarake = 1) {
    return LsGlobaalit::yleisVal(Tallennusapu::teksti(taulu(rivi, sarake)));
}
double luku(const QString& teksti) {
    const QString t = teksti.trimmed();
    return t.isEmpty() ? 0.0 : LsGlobaalit::yleisVal(t);
}
double luku(const db::Field& f) {
    return luku(f.text());
}
bool tyhja(const db::Field& f) {
    return f.text().trimmed().isEmpty();
}

// How the discount and the costs were given, into the header being written where it has
// the column (a file that could not be brought up to date has not).
void syottotapa(db::Recordset& rs, bool osto) {
    const QString sarake = Syotto::syottotapaSarake();
    if (rs.getFields().indexOf(sarake) >= 0) rs[sarake] = Syotto::syottotapa(osto);
}

// Runs a writer as one unit on the company connection, which the writers' recordsets
// share: a failure takes back what the writer appended and is reported.
template <class F> void yksikkona(int koodi, const QString& ikkuna, const QString& rutiini, F&& teko) {
    try {
        db::Database kanta = db::OpenDatabase(gdbkvx);
        kanta.BeginTrans();
        try {
            teko();
        } catch (...) {
            kanta.Rollback();
            throw;
        }
        kanta.CommitTrans();
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(koodi, ikkuna, rutiini);
    }
}

// Copies the working row into the row record by position from column 5 on.
void kopioiRivi(db::Recordset& kohde, db::Recordset& rivi) {
    const int n = kohde.FieldCount();
    const int lahde = rivi.FieldCount();
    for (int i = 5; i < n && i - 5 < lahde; ++i)
        kohde[i] = rivi[i - 5].Value();
}

// The answer of the quantity question for one row (asked before the write, see
// maaravastaukset) applied to its record and to the working row: vbYes takes Toimitettu kpl
// as Määrä, vbNo Määrä as Toimitettu kpl, anything else leaves both.
void maaranMuutos(db::Recordset& kohde, db::Recordset& rivi, int muistettu) {
    const double maara = luku(rivi[QStringLiteral("Määrä")]);
    const double toimitettu = luku(rivi[QStringLiteral("Toimitettu kpl")]);
    if (maara == toimitettu) return;
    if (muistettu == forms::vbYes) {
        kohde[QStringLiteral("Määrä")] = toimitettu;
        rivi.Edit();
        rivi[QStringLiteral("Määrä")] = toimitettu;
        rivi.Update();
    } else if (muistettu == forms::vbNo) {
        kohde[QStringLiteral("Toimitettu kpl")] = maara;
        rivi.Edit();
        rivi[QStringLiteral("Toimitettu kpl")] = maara;
        rivi.Update();
    }
}

// The order and purchase row writer, by side.
struct Rivitiedot {
    QString puolueSarake;  // "Asiakasnumero" / "Toimittajanumero"
    QString puolue;        // party number box
    QString tila;          // the kind's state
    QString kysyttavaTila; // the state that asks the quantity question
    QString otsikko;       // its title
    const Otsikkotaulu* ots;
};

void tilausrivit(db::Recordset kohde, db::Recordset rivit, const QString& tunniste, const Rivitiedot& t,
                 const QVector<int>& vastaukset) {
    const QString numero = solu(*t.ots, 0);
    const QString pvm = solu(*t.ots, 1);
    int jarjestys = 0;
    // The window's own cursor may still stand before rows just added: a fresh cursor
    // tells whether there are any.
    {
        db::Recordset tarkistus = rivit.Clone();
        if (tarkistus.Bof() && tarkistus.Eof()) return;
    }
    rivit.MoveFirst();
    while (!rivit.Eof()) {
        kohde.AddNew();
        kohde[0] = Myyntitilaus::gIstunto;
        kohde[1] = tunniste;
        kohde[2] = numero;
        kohde[3] = pvm;
        kohde[4] = t.puolue;
        kopioiRivi(kohde, rivit);
        kohde[QStringLiteral("Tila")] = t.tila;
        const char* paivat[] = {"Toivottu toimituspäivä", "Vahvistettu toimituspäiväarvio", "Toimitusviikko"};
        for (int i = 0; i < 3; ++i) {
            const QString nimi = QString::fromUtf8(paivat[i]);
            if (tyhja(rivit[nimi])) kohde[nimi] = (*t.ots)(8 + i, 1);
        }
        ++jarjestys;
        kohde[QStringLiteral("Järjestys")] = QString::number(jarjestys);
        if (t.tila == t.kysyttavaTila) maaranMuutos(kohde, rivit, vastaukset.value(jarjestys - 1));
        kohde.Update();
        rivit.MoveNext();
    }
}

// The writers append through a recordset of their own on the company database, opened
// inside the save's transaction and holding no key list: nothing another workstation
// stored or deleted since the window opened can touch it.
db::Recordset tallennusjoukko(const QString& taulu) {
    db::Database kanta = db::OpenDatabase(gdbkvx);
    return kanta.OpenRecordset(taulu, db::dbOpenDynaset, db::dbAppendOnly);
}

// The quantity question over the working rows in their order, as the row writer meets
// them: asked at the first row whose Määrä and Toimitettu kpl differ; Yes or No holds for
// every later row, Cancel asks again at the next differing row. One answer per row.
QVector<int> maaravastaukset(db::Recordset tyorivit, const QString& otsikko) {
    QVector<int> vastaukset;
    db::Recordset rivit = tyorivit.Clone();
    if (rivit.Bof() && rivit.Eof()) return vastaukset;
    int muistettu = 0;
    for (rivit.MoveFirst(); !rivit.Eof(); rivit.MoveNext()) {
        const double maara = luku(rivit[QStringLiteral("Määrä")]);
        const double toimitettu = luku(rivit[QStringLiteral("Toimitettu kpl")]);
        if (maara != toimitettu && muistettu == 0) {
            const int vastaus = forms::MsgBox(
                QStringLiteral(
                    "Määrä ja Toimitettu kpl ovat erilaiset. Muutanko Määrät samaksi kuin Toimitettu kpl?\n"
                    "Kyllä = Muutetaan Määräksi sama kuin Toimitettu kpl\n"
                    "Ei = Muutetaan Toimitettu kpl:ksi sama kuin Määrä\n"
                    "Peruuta = Tallennetaan sellaisenaan\n\n"
                    "HUOM! Käy tarvittaessa erikseen muuttamassa mahdollisen jälkitilauksen määrät."),
                forms::vbYesNoCancel, otsikko);
            if (vastaus == forms::vbYes || vastaus == forms::vbNo) muistettu = vastaus;
        }
        vastaukset << (maara != toimitettu ? muistettu : 0);
    }
    return vastaukset;
}

} // namespace

namespace sisainen {

QVector<int> kysyMyyntirivienMaarat(frmMyyntitilaus& w) {
    if (w.optLahete.Value())
        return maaravastaukset(w.datTuoterivit.Recordset(), QStringLiteral("Lähetteen tallentaminen"));
    if (myyntitila(w) == QStringLiteral("lähetetty myyntitilaus"))
        return maaravastaukset(w.datTuoterivit.Recordset(),
                               QStringLiteral("Lähetetyn myyntitilauksen tallentaminen"));
    return {};
}

QVector<int> kysyOstorivienMaarat(frmOstotilaus& w) {
    if (ostotila(w) == QStringLiteral("saapunut ostotilaus"))
        return maaravastaukset(w.datTuoterivit.Recordset(),
                               QStringLiteral("Saapuneen ostotilauksen tallentaminen"));
    return {};
}

QString myyntitila(frmMyyntitilaus& w) {
    if (w.optTarjous.Value()) return QStringLiteral("tarjous");
    if (w.optMyyntitilaus.Value()) return QStringLiteral("myyntitilaus");
    if (w.optLahetettyMyyntitilaus.Value()) return QStringLiteral("lähetetty myyntitilaus");
    return {};
}

QString ostotila(frmOstotilaus& w) {
    if (w.optOstoslista.Value()) return QStringLiteral("ostoslista");
    if (w.optTarjouspyynto.Value()) return QStringLiteral("tarjouspyyntö");
    if (w.optOstotilaus.Value()) return QStringLiteral("ostotilaus");
    if (w.optSaapunutOstotilaus.Value()) return QStringLiteral("saapunut ostotilaus");
    return {};
}

QString myyntiotsikko(frmMyyntitilaus& w, const QString& tunniste, const std::optional<QString>& tila,
                      bool kateismyynti, bool laskutukseen) {
    if (w.optLahete.Value()) return laheteotsikko(w, tunniste, laskutukseen);
    db::Recordset rs = tallennusjoukko(QStringLiteral("Myyntitilausotsikot"));
    rs.AddNew();
    rs["Istunto"] = Myyntitilaus::gIstunto;
    rs["Tunniste"] = tunniste;
    rs["Tila"] = tila ? *tila : myyntitila(w);
    rs["Tilausnumero"] = solu(gMyOts1, 0);
    rs["Tilauspäivä"] = solu(gMyOts1, 1);
    rs["Tilaajan asno"] = laatikko(w.txtTilAsno);
    const char* tilaaja[] = {"Tilaajan nimi", "Tilaajan lisänimi", "Tilaajan osoite",
                             "Tilaajan paikka", "Tilaajan puhelin", "Tilaajan Y-tunnus"};
    for (int i = 0; i < 6; ++i) rs[tilaaja[i]] = solu(gTilOs, i);
    rs["Asiakasnumero"] = laatikko(w.txtAsno);
    const char* lasku[] = {"Laskutusnimi", "Laskutuslisänimi", "Laskutusosoite",
                           "Laskutuspaikka", "Laskutuspuhelin", "Laskutus Y-tunnus"};
    for (int i = 0; i < 6; ++i) rs[lasku[i]] = solu(gLaskOs, i);
    rs["Toimitusasno"] = laatikko(w.txtToimAsno);
    const char* toim[] = {"Toimitusnimi", "Toimituslisänimi", "Toimitusosoite", "Toimituspaikka",
                          "Toimituspuhelin"};
    for (int i = 0; i < 5; ++i) rs[toim[i]] = solu(gToimOs, i);
    const std::pair<const char*, int> rivit[] = {
        {"Maksuehto", 2}, {"Huomautusaika", 3}, {"Viivekorko", 4}, {"Viitteenne", 5}, {"Viitteemme", 6},
        {"Toimitustapa", 7}, {"Toivottu toimituspäivä", 8}, {"Vahvistettu toimituspäiväarvio", 9},
        {"Toimitusviikko", 10}, {"Myyjämme", 11}, {"Alennusperusteet", 12}, {"Erikoisehdot", 13},
        {"Lavamäärä", 14}};
    for (const auto& [sarake, rivi] : rivit) rs[sarake] = solu(gMyOts1, rivi);
    rs["Ale %"] = gAlennusPros;
    rs["Ale e"] = raha(gMySummat, 2);
    rs["Loppusumma"] = raha(gMySummat, 5);
    if (kateismyynti) rs["Käteismyynti"] = QStringLiteral("käteismyynti");
    syottotapa(rs, false);
    const QString merkki = Muutosvahti::merkitse(rs);
    rs.Update();
    return merkki;
}

void myyntirivit(frmMyyntitilaus& w, const QString& tunniste, const QVector<int>& vastaukset) {
    if (w.optLahete.Value()) {
        laheterivit(w, tunniste, vastaukset);
        return;
    }
    tilausrivit(tallennusjoukko(QStringLiteral("Myyntitilausrivit")), w.datTuoterivit.Recordset(), tunniste,
                {QStringLiteral("Asiakasnumero"), laatikko(w.txtAsno), myyntitila(w),
                 QStringLiteral("lähetetty myyntitilaus"),
                 QStringLiteral("Lähetetyn myyntitilauksen tallentaminen"), &gMyOts1},
                vastaukset);
}

QString laheteotsikko(frmMyyntitilaus& w, const QString& tunniste, bool laskutukseen) {
    // Myyjämme goes into the note's Viitteemme when the option says so, and the window
    // shows what the note holds.
    if (Tilausoptiot::viitteemmeKenttaanMyyjamme()) {
        gMyOts1(6, 1) = gMyOts1(11, 1);
        w.grdMyOts1.Refresh();
    }
    const bool laskutettava = !solu(gLaskOs, 0).trimmed().isEmpty();
    const Otsikkotaulu& osapuoli = laskutettava ? gLaskOs : gTilOs;
    db::Recordset rs = tallennusjoukko(QStringLiteral("Läheteotsikot"));
    rs.AddNew();
    rs["Istunto"] = Myyntitilaus::gIstunto;
    rs["Laskuntunniste"] = tunniste;
    rs["Laskunnumero"] = solu(gMyOts1, 0);
    rs["Päivämäärä"] = solu(gMyOts1, 1);
    rs["Asiakasnumero"] = laskutettava ? laatikko(w.txtAsno) : laatikko(w.txtTilAsno);
    const char* lasku[] = {"Laskutusnimi", "Laskutuslisänimi", "Laskutusosoite", "Laskutuspaikka",
                           "Laskutuspuhelin"};
    for (int i = 0; i < 5; ++i) rs[lasku[i]] = solu(osapuoli, i);
    rs["Toimitusasno"] = laatikko(w.txtToimAsno);
    const char* toim[] = {"Toimitusnimi", "Toimituslisänimi", "Toimitusosoite", "Toimituspaikka",
                          "Toimituspuhelin"};
    for (int i = 0; i < 5; ++i) rs[toim[i]] = solu(gToimOs, i);
    const std::pair<const char*, int> rivit[] = {{"Maksuehto", 2}, {"Huomautusaika", 3}, {"Viivekorko", 4},
                                                 {"Viitteenne", 5}, {"Viitteemme", 6}, {"Toimitus", 7}};
    for (const auto& [sarake, rivi] : rivit) rs[sarake] = solu(gMyOts1, rivi);
    rs["Ale %"] = gAlennusPros;
    rs["Ale e"] = raha(gMySummat, 2);
    rs["Loppusumma"] = raha(gMySummat, 5);
    if (laskutukseen) rs["Ei laskuteta"] = QStringLiteral("viety laskutukseen");
    syottotapa(rs, false);
    const QString merkki = Muutosvahti::merkitse(rs);
    rs.Update();
    return merkki;
}

void laheterivit(frmMyyntitilaus& w, const QString& tunniste, const QVector<int>& vastaukset) {
    const QString numero = solu(gMyOts1, 0);
    const QString pvm = solu(gMyOts1, 1);
    const QString asno = laatikko(w.txtAsno);
    db::Recordset rivit = w.datTuoterivit.Recordset();
    // The discount and rounding reach each row's real net unit price by its share; a
    // discount that counts as an amount goes by the rows' size where they mix signs or
    // sum to 0, which one walk of the rows tells.
    double koko = 0, summa = 0;
    bool myyty = false, palautettu = false;
    {
        db::Recordset tarkistus = rivit.Clone();
        if (tarkistus.Bof() && tarkistus.Eof()) return;
        if (Syotto::alennusSummana(false))
            for (tarkistus.MoveFirst(); !tarkistus.Eof(); tarkistus.MoveNext()) {
                const double b = luku(tarkistus[QStringLiteral("brutto e")]);
                myyty = myyty || b > 0;
                palautettu = palautettu || b < 0;
                koko += std::abs(b);
                summa += b;
            }
    }
    const Syotto::Rivijako jako =
        Syotto::rivijako(false, 1, koko, (myyty && palautettu) || Syotto::KaksDes(summa) == 0);
    db::Recordset kohde = tallennusjoukko(QStringLiteral("Läheterivit"));
    db::Database kanta = db::OpenDatabase(gdbkvx);
    // Each row's product found by its number through the key index, one prepared statement
    // for every row.
    db::KeyedFields tuote = kanta.keyedFields(QStringLiteral("Tuotteet"), QStringLiteral("Tuotenumero"),
                                              {QStringLiteral("Keskihinta varastossa")});
    int jarjestys = 0;
    rivit.MoveFirst();
    while (!rivit.Eof()) {
        // A product missing from the register has no average price of its own: 0, never
        // the price of an earlier row.
        double keskihinta = 0;
        if (tuote.find(rivit[QStringLiteral("Tuotenumero")].text())) keskihinta = luku(tuote.text(0));
        const double maara = luku(rivit[QStringLiteral("Määrä")]);
        const double aHinta = maara != 0
                                  ? Syotto::NeljaDes(jako.riville(luku(rivit[QStringLiteral("brutto e")])) *
                                                     luku(rivit[QStringLiteral("netto e")]) / maara)
                                  : luku(rivit[QStringLiteral("a-hinta")]);
        kohde.AddNew();
        kohde[0] = Myyntitilaus::gIstunto;
        kohde[1] = tunniste;
        kohde[2] = numero;
        kohde[3] = pvm;
        kohde[4] = asno;
        kopioiRivi(kohde, rivit);
        kohde[QStringLiteral("Keskihinta varastosta otettaessa")] = keskihinta;
        kohde[QStringLiteral("Toimitettu pvm")] = rt::CDate(pvm);
        kohde[QStringLiteral("todellinen netto-a-hinta")] = aHinta;
        ++jarjestys;
        kohde[QStringLiteral("Järjestys")] = QString::number(jarjestys);
        maaranMuutos(kohde, rivit, vastaukset.value(jarjestys - 1));
        kohde.Update();
        rivit.MoveNext();
    }
}

QString ostootsikko(frmOstotilaus& w, const QString& tunniste, const std::optional<QString>& tila) {
    db::Recordset rs = tallennusjoukko(QStringLiteral("Ostotilausotsikot"));
    rs.AddNew();
    rs["Istunto"] = Myyntitilaus::gIstunto;
    rs["Tunniste"] = tunniste;
    rs["Tila"] = tila ? *tila : ostotila(w);
    rs["Tilausnumero"] = solu(gOsOts1, 0);
    rs["Tilauspäivä"] = solu(gOsOts1, 1);
    rs["Toimittajanumero"] = laatikko(w.txtTavToimNo);
    const char* toim[] = {"Toimittajan nimi", "Toimittajan lisänimi", "Toimittajan osoite",
                          "Toimittajan paikka", "Toimittajan puhelin"};
    for (int i = 0; i < 5; ++i) rs[toim[i]] = solu(gTavToim, i);
    rs["Toimittajan Y-tunnus"] = solu(gTavToim, 5);
    rs["Noutopisteen numero"] = laatikko(w.txtNoutoNo);
    const char* nouto[] = {"Noutopisteen nimi", "Noutopisteen lisänimi", "Noutopisteen osoite",
                           "Noutopisteen paikka", "Noutopisteen puhelin"};
    for (int i = 0; i < 5; ++i) rs[nouto[i]] = solu(gNouto, i);
    const std::pair<const char*, int> rivit[] = {
        {"Maksuehto", 2}, {"Huomautusaika", 3}, {"Viivekorko", 4}, {"Viitteenne", 5}, {"Viitteemme", 6},
        {"Toimitustapa", 7}, {"Toivottu toimituspäivä", 8}, {"Vahvistettu toimituspäiväarvio", 9},
        {"Toimitusviikko", 10}, {"Alennusperusteet", 11}, {"Erikoisehdot", 12}, {"Lavamäärä", 13}};
    for (const auto& [sarake, rivi] : rivit) rs[sarake] = solu(gOsOts1, rivi);
    rs["Ale %"] = gAlennusPros;
    rs["Ale"] = raha(gOsSummat, 2);
    rs["Loppusumma"] = raha(gOsSummat, 5);
    // Cost block: rows Rahti, Tulli, Muut kustannukset, Yhteensä; columns percent,
    // currency, euros.
    const char* kulut[] = {"Rahti", "Tulli", "Muut kustannukset"};
    for (int i = 0; i < 3; ++i) {
        const QString nimi = QString::fromUtf8(kulut[i]);
        rs[nimi + QStringLiteral(" pros")] = Syotto::kuluProsentti(gRahti, i);
        rs[nimi + QStringLiteral(" valuutassa")] = raha(gRahti, i, 2);
        rs[nimi + QStringLiteral(" e")] = raha(gRahti, i, 3);
    }
    const double kurssi = EuroBasYht2::fe_yleisval(w.txtValuuttakurssi.Text());
    rs["Valuuttakurssi"] = kurssi == 0 ? 1.0 : kurssi;
    rs["Lopullinen kokonaishinta valuutassa"] = raha(gRahti, 3, 2);
    rs["Lopullinen kokonaishinta e"] = raha(gRahti, 3, 3);
    syottotapa(rs, true);
    const QString merkki = Muutosvahti::merkitse(rs);
    rs.Update();
    return merkki;
}

void ostorivit(frmOstotilaus& w, const QString& tunniste, const QVector<int>& vastaukset) {
    tilausrivit(tallennusjoukko(QStringLiteral("Ostotilausrivit")), w.datTuoterivit.Recordset(), tunniste,
                {QStringLiteral("Toimittajanumero"), laatikko(w.txtTavToimNo), ostotila(w),
                 QStringLiteral("saapunut ostotilaus"),
                 QStringLiteral("Saapuneen ostotilauksen tallentaminen"), &gOsOts1},
                vastaukset);
}

} // namespace sisainen

void TallennaMyyntitilausotsikot(frmMyyntitilaus& w, const QString& tunniste, const std::optional<QString>& tila,
                                 bool kateismyynti, bool laskutukseen) {
    const bool lahete = w.optLahete.Value();
    yksikkona(5022, kKirjoittajaMyIkkuna,
              lahete ? QStringLiteral("TallennaLaheteotsikot") : QStringLiteral("TallennaMyyntitilausotsikot"),
              [&] { sisainen::myyntiotsikko(w, tunniste, tila, kateismyynti, laskutukseen); });
}

void TallennaMyyntitilausrivit(frmMyyntitilaus& w, const QString& tunniste) {
    const bool lahete = w.optLahete.Value();
    // Asked before the write begins: nobody else waits on the box.
    const QVector<int> vastaukset = sisainen::kysyMyyntirivienMaarat(w);
    yksikkona(5024, kKirjoittajaMyIkkuna,
              lahete ? QStringLiteral("TallennaLaheterivit") : QStringLiteral("TallennaMyyntitilausrivit"),
              [&] { sisainen::myyntirivit(w, tunniste, vastaukset); });
}

void TallennaLaheteotsikot(frmMyyntitilaus& w, const QString& tunniste, bool laskutukseen) {
    yksikkona(5022, kKirjoittajaMyIkkuna, QStringLiteral("TallennaLaheteotsikot"),
              [&] { sisainen::laheteotsikko(w, tunniste, laskutukseen); });
}

void TallennaLaheterivit(frmMyyntitilaus& w, const QString& tunniste) {
    const QVector<int> vastaukset =
        maaravastaukset(w.datTuoterivit.Recordset(), QStringLiteral("Lähetteen tallentaminen"));
    yksikkona(5024, kKirjoittajaMyIkkuna, QStringLiteral("TallennaLaheterivit"),
              [&] { sisainen::laheterivit(w, tunniste, vastaukset); });
}

void TallennaOstotilausotsikot(frmOstotilaus& w, const QString& tunniste, const std::optional<QString>& tila) {
    yksikkona(5022, kKirjoittajaOsIkkuna, QStringLiteral("TallennaOstotilausotsikot"),
              [&] { sisainen::ostootsikko(w, tunniste, tila); });
}

void TallennaOstotilausrivit(frmOstotilaus& w, const QString& tunniste) {
    const QVector<int> vastaukset = sisainen::kysyOstorivienMaarat(w);
    yksikkona(5024, kKirjoittajaOsIkkuna, QStringLiteral("TallennaOstotilausrivit"),
              [&] { sisainen::ostorivit(w, tunniste, vastaukset); });
}

} // namespace Tallennus
