// The invoice statistics from what the user gives them: the texts typed into the question
// window (the period, the due-date reference, the customer range, the page or customer cut
// and the party filter), the options clicked there, and the company folder's settings files
// that they read (the counting mode "tilatapa.oma" and the pricing method "hinnoittelu.oma").
// Input: two bytes choosing the statistic, the options and whether one receivable's due date
// is no date, then lines: start, end, due-date
// reference, range from, range to, cut count, filter; then the counting-mode file, a line
// "----", and the pricing file.
// Promises checked: a statistic never changes the company database (its invoice and
// register rows stay as they were and no scratch table lands in it); a failure reaches the
// error logger under the statistics' module; subtracting an invoice from its customer takes
// off exactly its quantity and either its final total or its net share, as the counting
// mode read from the file says.
#include "tests/fuzz/FuzzRekisteri.h"
#include "tests/fuzz/FuzzYritys.h"

#include "family/reports/invoicing/Laskutietokanta.h"
#include "family/reports/statistics/Myyntilaskurit.h"
#include "family/reports/statistics/Tilastokehys.h"
#include "family/reports/statistics/Tilastot.h"
#include "family/reports/statistics/frmTilastokysely.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "orders/calc/Myyntilaskurit.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"

#include <cmath>

namespace {

const char* const kTaulut[] = {"Laskuotsikot", "Tuoterivit", "Reskontra", "Asiakkaat", "Tuotteet"};

// eraPaivaton: one receivable has a due date that is no date.
void tilastoAineisto(db::Database& k, bool eraPaivaton) {
    for (const Syotto::Laskutaulu& t : Syotto::laskutietokannanTaulut())
        if (!k.hasTable(t.nimi)) k.Execute(Syotto::luontilause(t));
    k.Execute(QStringLiteral("INSERT INTO Tuotteet (Tuotenumero, Nimike, Tuoteryhmä, Ostohinta, ALVkoodi) "
                             "VALUES ('A1', 'Kynä', '10A', 10, 25), ('B2', 'Vihko', '20', NULL, 24)"));
    k.Execute(QStringLiteral("INSERT INTO Asiakkaat (Numero, Nimi, [Ostanut kpl], [Ostanut mk]) "
                             "VALUES ('100', 'Aalto', 4, 149.1), ('150ab', 'Berg', 0, 0)"));
    k.Execute(QStringLiteral("INSERT INTO Laskuotsikot (Laskuntunniste, Laskunnumero, Päivämäärä, Asiakasnumero, "
                             "Viitteemme, [Ale mk], Loppusumma) VALUES "
                             "('L1', '1', '5.1.2024', '100', 'Matti', 0, 149.1), "
                             "('L2', '123K', '10.1.2024', '150ab', 'O''Brien', 15, 135), "
                             "('L3', '3', '15.1.2024', '150ab', NULL, 0, 0)"));
    k.Execute(QStringLiteral("INSERT INTO Tuoterivit (Laskuntunniste, Laskunnumero, Päivämäärä, Asiakasnumero, "
                             "Tuotenumero, Tuoteryhmä, Määrä, [a-hinta], [netto mk], [alv %], [brutto mk]) VALUES "
                             "('L1', '1', '5.1.2024', '100', 'A1', '10A', 3, 10, 30, 25, 37.5), "
                             "('L1', '1', '5.1.2024', '100', 'B2', '20', 1, 90, 90, 24, 111.6), "
                             "('L2', '123K', '10.1.2024', '150ab', 'A1', '10A', 5, 16, 80, 25, 100), "
                             "('L2', '123K', '10.1.2024', '150ab', 'D4', NULL, 2, 20, 40, 25, 50), "
                             "('L3', '3', '15.1.2024', '150ab', NULL, NULL, 1, 4, 4, 25, 5)"));
    k.executeWith(QStringLiteral("INSERT INTO Reskontra (Laskuntunniste, Tila, Asiakasnumero, Laskunnumero, Eräpäivä, "
                                 "[Avoinna mk]) VALUES ('L1', '1', '100', '1', '14.1.2024', 100), "
                                 "('L2', '7', '150ab', '123K', '', 135), ('L3', '2', '150ab', '3', ?, 5)"),
                  {eraPaivaton ? QStringLiteral("x") : QStringLiteral("20.1.2024")});
}

QStringList kaikkiRivit(db::Database& k) {
    QStringList out;
    for (const char* t : kTaulut)
        out << fuzz::taulunRivit(k, QString::fromUtf8(t));
    return out;
}

void (*const kTilastot[])() = {
    Tilasto::MyyntiTuotteittain,        Tilasto::MyyntiTuotteittainKortilliset, Tilasto::MyyntiTuotteittainSuoraan,
    Tilasto::MyyjanMyyntiTuotteittain,  Tilasto::KatelaskelmaTuotteittain,      Tilasto::KatelaskelmaMyyjittain,
    Tilasto::MyyjanMyyntiLaskuittain,   Tilasto::SuorituksetMyyjittain,         Tilasto::Asiakasyhteenveto,
    Tilasto::AsiakkaanOstotTuotteittain, Tilasto::AsiakkaanKateTuotteittain,    Tilasto::TuotteenMyyntiAsiakkaittain,
    Tilasto::AsiakkaanViimeaikaisetOstot,
};
constexpr int kTilastoja = int(sizeof(kTilastot) / sizeof(kTilastot[0]));

double laskuriArvo(db::Database& k, const QString& sql) {
    db::Recordset rs = k.OpenRecordset(sql, db::dbOpenSnapshot);
    return rs.Eof() ? 0.0 : EuroBasYhteinen::fe_yleisvalNull(rs.Fields(0).Value());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 8192) return 0;
    fuzz::uusiYritys();
    const fuzz::Siivous siivous;
    struct Kiinni {
        ~Kiinni() { Tilasto::se_SuljeTilastokanta(); }
    } kiinni;
    const uint8_t valinta = data[0];
    const uint8_t asetukset = data[1];
    // A box's text has no line break and no tab (a tab would move the focus).
    QStringList rivit = fuzz::teksti(data + 2, size - 2).split(QLatin1Char('\n'));
    for (QString& r : rivit) r.remove(QLatin1Char('\r'));
    while (rivit.size() < 7) rivit << QString();
    QStringList tiedostot = rivit.mid(7);
    const qsizetype raja = tiedostot.indexOf(QStringLiteral("----"));
    const QString tilatapa = tiedostot.mid(0, raja < 0 ? tiedostot.size() : raja).join(QStringLiteral("\r\n"));
    const QString hinnoittelu = raja < 0 ? QString() : tiedostot.mid(raja + 1).join(QStringLiteral("\r\n"));
    fuzz::kirjoita(Globaalit::gFirmanPolku + QStringLiteral("tilatapa.oma"), tilatapa.toUtf8());
    fuzz::kirjoita(Globaalit::gFirmanPolku + QStringLiteral("hinnoittelu.oma"), hinnoittelu.toUtf8());

    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
    tilastoAineisto(kanta, asetukset & 128);
    const QStringList ennen = kaikkiRivit(kanta);

    auto kirjoitaLaatikkoon = [](forms::TextBox& laatikko, QString teksti) {
        teksti.remove(QLatin1Char('\t'));
        laatikko.setText(QString());
        if (!teksti.isEmpty()) fuzz::taustaosa().type(laatikko, teksti);
    };
    fuzz::taustaosa().onModal<frmTilastokysely>([&](frmTilastokysely& w) {
        kirjoitaLaatikkoon(w.txtAlkaen, rivit[0]);
        kirjoitaLaatikkoon(w.txtPaattyen, rivit[1]);
        kirjoitaLaatikkoon(w.txtEraantynytPvm, rivit[2]);
        kirjoitaLaatikkoon(w.txtAsnoAla, rivit[3]);
        kirjoitaLaatikkoon(w.txtAsnoYla, rivit[4]);
        kirjoitaLaatikkoon(w.txtSivua, rivit[5]);
        kirjoitaLaatikkoon(w.txtAsiakasta, rivit[5]);
        for (forms::TextBox* t : {&w.txtMyyja, &w.txtTuoteryhma, &w.txtTuotenumero, &w.txtAsno})
            kirjoitaLaatikkoon(*t, rivit[6]);
        fuzz::taustaosa().click(asetukset & 1 ? w.optYksiMyyja : w.optKaikkiMyyjat);
        fuzz::taustaosa().click(asetukset & 4 ? w.optTuote : (asetukset & 2 ? w.optTuoteryhma : w.optKaikki));
        fuzz::taustaosa().click(asetukset & 8 ? w.optAsnoVali : w.optAsnoKaikki);
        forms::OptionButton* rajaus[] = {&w.optKaikkiAsiakkaat, &w.optSivua, &w.optAsiakasta, &w.optSivua};
        fuzz::taustaosa().click(*rajaus[(asetukset >> 4) & 3]);
        forms::OptionButton* jarjestys[] = {&w.optAakkos, &w.optOstos, &w.optKate, &w.optAvoinna, &w.optEraantynyt};
        fuzz::taustaosa().click(*jarjestys[(valinta / kTilastoja) % 5]);
        fuzz::taustaosa().click(asetukset & 64 ? w.optLeikepoydalle : w.optRuudulle);
        fuzz::taustaosa().click(w.cmdOK);
    });
    kTilastot[valinta % kTilastoja]();
    for (const QString& r : fuzz::raportit())
        VAATII(r.contains(QStringLiteral("Tilasto")), "a failure outside the statistics' logger: " + r);
    Tilasto::se_SuljeTilastokanta();
    VAATII(kaikkiRivit(kanta) == ennen, "the statistic changed the company's rows");
    for (const char* t : {"zzTilasto", "zzTilasto2", "zzTilasto3", "zzTilasto4", "zzKateMyyjittain", "zzLaskuotsikot",
                          "zzTuoterivit"})
        VAATII(!kanta.hasTable(QString::fromUtf8(t)), QStringLiteral("a scratch table in the company: ") + t);

    // The counters of L1's customer set to the invoice's own figures: subtracting it leaves
    // no quantity and, in net mode, the VAT share of its total (149.10 - 120.00).
    fuzz::raportit().clear();
    const bool netto = Tilasto::fe_LaskuritVerottomina();
    Tilasto::PienennaAsiakastilastoa2(Globaalit::gdbkvx, QStringLiteral("L1"));
    VAATII(fuzz::raportit().isEmpty(), "subtracting an invoice failed: " + fuzz::raportit().join(QLatin1Char('\n')));
    const double kpl = laskuriArvo(kanta, QStringLiteral("SELECT [Ostanut kpl] FROM Asiakkaat WHERE Numero = '100'"));
    const double mk = laskuriArvo(kanta, QStringLiteral("SELECT [Ostanut mk] FROM Asiakkaat WHERE Numero = '100'"));
    VAATII(kpl == 0, QStringLiteral("quantity left %1").arg(kpl));
    VAATII(std::abs(mk - (netto ? 29.1 : 0.0)) < 0.005,
           QStringLiteral("amount left %1 in %2 mode").arg(mk).arg(netto ? "net" : "gross"));
    return 0;
}
