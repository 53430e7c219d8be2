// Invoices of a text file entered into the real purchase window in batch mode: the reader
// (both file forms, "*" and the file's end), the supplier register rule of the party blocks
// and whole imports saved as purchase documents, also one that fails part-way.
#include "family/reports/invoicing/Laskutuonti.h"

#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/windows/Optiodialogit.h"
#include "orders/windows/TmvGlobaalit.h"
#include "platform/runtime/TextFile.h"
#include "platform/runtime/CodePages.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

#include <QFile>

using Laskutuonti::jasenna;

namespace {

QStringList lohko(const QString& nimi, const QString& numero, const QString& osoite = "", const QString& paikka = "",
                  const QString& puhelin = "") {
    QStringList l(13);
    l[0] = nimi;
    l[2] = osoite;
    l[3] = paikka;
    l[4] = puhelin;
    l[5] = numero;
    l[7] = "5"; // a discount of the card: read, not stored
    return l;
}
QStringList lyhyt(const QString& tuote, const QString& maara) {
    QStringList l(14);
    l[0] = tuote;
    l[3] = maara;
    return l;
}
QStringList taysi(const QString& tuote, const QString& nimike, const QString& maara, const QString& hinta,
                  const QString& alv) {
    QStringList l(14);
    l[0] = tuote;
    l[2] = nimike;
    l[3] = maara;
    l[4] = "h";
    l[5] = hinta;
    l[6] = "999"; // a stale total: computed again
    l[10] = alv;
    l[13] = "4000";
    return l;
}
QStringList lasku(const QStringList& otsikot, const QStringList& toimittaja, const QStringList& nouto,
                  const QList<QStringList>& rivit, bool tahti = true) {
    QStringList l = otsikot;
    l << toimittaja << nouto << QStringList{"x", "y", "z"};
    for (const QStringList& r : rivit)
        l << r;
    if (tahti) l << "*";
    return l;
}

class Laskutuonti : public tilausikkunatesti::Yritys {
  protected:
    void SetUp() override {
        Yritys::SetUp();
        ::Laskutuonti::asenna();
        TmvGlobaalit::tuontikohdat() = {[this] { tapahtumat << "alkaa"; }, [this] { tapahtumat << "päättyy"; }};
        lisaa("Tuotteet", {{"Tuotenumero", "A1"}, {"Nimike", "Ruuvi"}, {"Yksikkö", "kpl"}, {"Ostohinta", 4.0},
                           {"ALVkoodi", 24.0}});
        lisaa("Myyjät", {{"Numero", "500"}, {"Nimi", "O'Brien Oy"}, {"Osoite", "Katu 1"}, {"Paikka", "00100 Helsinki"}});
    }
    void TearDown() override {
        LsGlobaalit::gMuutoksiaTallentamatta = false;
        TmvGlobaalit::tuontikohdat() = {};
        frmOstotilaus::laskutusrutiinit() = {};
        Yritys::TearDown();
    }
    QString tiedosto(const QStringList& rivit) {
        const QString polku = scratch.path() + "/laskut.txt";
        QFile f(polku);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rt::encode(rivit.join("\r\n") + "\r\n", rt::CodePage::Windows1252));
        return polku;
    }
    QStringList tapahtumat;
};

TEST_F(Laskutuonti, ReaderTellsTheFileFormAndSplitsInvoices) {
    const QStringList eka = lasku({"1", "2.3.2026", ""}, lohko("A", ""), lohko("", ""), {lyhyt("A1", "2")});
    const QStringList toka = lasku({"", "", ""}, lohko("B", "7"), lohko("", ""), {}, false);
    struct {
        const char* nimi;
        QStringList rivit;
        bool versio12;
        int laskuja;
    } const tapaukset[] = {
        {"version 1.2 in capitals", QStringList{"VERSIO 1.2", "*"} + eka + toka, true, 2},
        // The first line is no header when the second is not "*": it is the supplier's name.
        {"plain form", QStringList{"versio 1.2"} + lohko("", "").mid(1) + lohko("", "") +
                           QStringList{"x", "y", "z", "*"},
         false, 1},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        const ::Laskutuonti::Laskutiedosto f = jasenna(t.rivit.join("\r\n"));
        EXPECT_EQ(f.versio12, t.versio12);
        EXPECT_FALSE(f.katkennut);
        ASSERT_EQ(f.laskut.size(), t.laskuja);
    }
    const ::Laskutuonti::Laskutiedosto v = jasenna((QStringList{"VERSIO 1.2", "*"} + eka + toka).join("\n"));
    EXPECT_EQ(v.laskut[0].otsikot, (QStringList{"1", "2.3.2026", ""}));
    EXPECT_EQ(v.laskut[0].toimittaja.nimi(), "A");
    EXPECT_EQ(v.laskut[0].rivit.size(), 1);
    EXPECT_EQ(v.laskut[1].toimittaja.numero(), "7");
    EXPECT_TRUE(v.laskut[1].rivit.isEmpty());
    EXPECT_EQ(jasenna("versio 1.2\nx").laskut.size(), 0);
    EXPECT_TRUE(jasenna("versio 1.2\nx").katkennut);

    // A row whose first line is the file's last is dropped; a row cut short ends the file.
    const QStringList ilmanTahtea = lasku({}, lohko("A", ""), lohko("", ""), {lyhyt("A1", "2")}, false);
    EXPECT_EQ(jasenna((ilmanTahtea + QStringList{"A1"}).join("\n")).laskut[0].rivit.size(), 1);
    const ::Laskutuonti::Laskutiedosto kesken = jasenna((eka.mid(3) + ilmanTahtea.mid(0, 35)).join("\n"));
    EXPECT_TRUE(kesken.katkennut);
    EXPECT_EQ(kesken.laskut.size(), 1);
}

TEST_F(Laskutuonti, InvoicesBecomePurchaseDocumentsWithTheirSuppliers) {
    frmOstotilaus& w = osto();
    const QString polku = tiedosto(
        QStringList{"versio 1.2", "*"} +
        lasku({"L-1", "3.2.2026", "ei päivä"}, lohko("Uusi Toimittaja Oy", "", "Tie 1", "Espoo", "09 1"),
              lohko("", "."), {lyhyt("A1", "3"), taysi("X9", "Asennus", "2", "50", "24")}) +
        lasku({"L-2", "", ""}, lohko("Toinen Oy", ""), lohko("", "500"), {taysi("RAHTI", "Rahti", "1", "12,5", "0")}) +
        // An apostrophe in a name matches that whole name only.
        lasku({"L-3", "", ""}, lohko("O'Connor Oy", "", "Katu 1", "00100 Helsinki"),
              lohko("O'Brien Oy", "", "Katu 1", "00100 Helsinki"), {}));
    h->expectFileDialog(polku);
    w.mnuTuoLaskutTekstitiedostosta();
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(tapahtumat, (QStringList{"alkaa", "päättyy"}));
    EXPECT_FALSE(Aloitus::gSilmukassa);
    EXPECT_TRUE(LsGlobaalit::gSilmukkaOtsikot.isNothing());

    // Two new suppliers, each with a free number of its own; the pick-up block without a
    // name or number added nothing.
    EXPECT_EQ(kyselynRivit("SELECT Numero, Nimi, Osoite, Paikka, Puhelin FROM Myyjät ORDER BY Val(Numero)"),
              (QStringList{"500|O'Brien Oy|Katu 1|00100 Helsinki|", "501|Uusi Toimittaja Oy|Tie 1|Espoo|09 1",
                           "502|Toinen Oy|||", "503|O'Connor Oy|Katu 1|00100 Helsinki|"}));
    EXPECT_EQ(kyselynRivit("SELECT Toimittajanumero, [Toimittajan nimi], [Noutopisteen numero], "
                           "[Noutopisteen nimi], Loppusumma FROM Ostotilausotsikot ORDER BY Val(Tunniste)"),
              (QStringList{"501|Uusi Toimittaja Oy|||138,88", "502|Toinen Oy|500|O'Brien Oy|12,5",
                           "503|O'Connor Oy|500|O'Brien Oy|0"}));
    EXPECT_EQ(kyselynRivit("SELECT Tilauspäivä FROM Ostotilausotsikot ORDER BY Val(Tunniste)").first(), "3.2.2026");
    // The product-only row was filled from the register; the others keep the file's values.
    EXPECT_EQ(kyselynRivit("SELECT Tuotenumero, Nimike, Määrä, [a-hinta valuutassa], [yhteensä valuutassa], "
                           "[alv % valuutassa], [kp-tili] FROM Ostotilausrivit ORDER BY Val(Tunniste), Val(Järjestys)"),
              (QStringList{"A1|Ruuvi|3|4|12|24|", "X9|Asennus|2|50|100|24|4000", "RAHTI|Rahti|1|12,5|12,5|0|4000"}));
    // The window holds a new document.
    EXPECT_EQ(w.txtTavToimNo.Text(), "");
}

// An invoice whose save does not go through (its number is taken, the free-number search is
// off and the user answers No to saving under it) is named at the end; the others are stored.
TEST_F(Laskutuonti, AnInvoiceWhoseSaveDoesNotGoThroughIsNamedAtTheEnd) {
    lisaa("Ostotilausotsikot", {{"Tunniste", "1"}, {"Tilausnumero", "5"}, {"Toimittajan nimi", "Vanha"}});
    rt::writeText(gFirmanPolku + "ostino.oma", QStringLiteral("4\r\n"));
    forms::instance<frmMaaritaNumerointiVerkkokaytossa>().chkEtsiOstotilausnumero.setValue(0);
    frmOstotilaus& w = osto();
    const QString polku = tiedosto(lasku({}, lohko("Eka Oy", ""), lohko("", ""), {lyhyt("A1", "1")}) +
                                   lasku({}, lohko("Toka Oy", ""), lohko("", ""), {lyhyt("A1", "2")}));
    h->expectFileDialog(polku);
    h->expectMsgBox("Tämännumeroinen ostotilaus on jo olemassa", forms::vbNo);
    h->expectMsgBox("Tallentamatta jäivät laskut, jotka alkavat riveiltä 1. Tallennettuja laskuja on 1 kpl.");
    w.mnuTuoLaskutTekstitiedostosta();
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(kyselynRivit("SELECT Tilausnumero, [Toimittajan nimi] FROM Ostotilausotsikot ORDER BY Val(Tunniste)"),
              (QStringList{"5|Vanha", "6|Toka Oy"}));
}

// A supplier numbered 1e38 leaves no number that counts by ones for a new one: the import stops
// at the invoice that needs one (lines 45 on), names its line and stores nothing of it.
TEST_F(Laskutuonti, ANewSupplierNumberPastWhatNumbersCountStopsTheImport) {
    frmOstotilaus& w = osto();
    const QString polku = tiedosto(lasku({}, lohko("Iso Oy", "1e38"), lohko("", ""), {lyhyt("A1", "1")}) +
                                   lasku({}, lohko("Uusi Oy", ""), lohko("", ""), {lyhyt("A1", "2")}) +
                                   lasku({}, lohko("Iso Oy", "1e38"), lohko("", ""), {lyhyt("A1", "3")}));
    h->expectFileDialog(polku);
    h->expectMsgBox("riviltä 45 alkavaa laskua ei tuotu");
    w.mnuTuoLaskutTekstitiedostosta();
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_FALSE(Aloitus::gSilmukassa);
    EXPECT_EQ(kyselynRivit("SELECT Toimittajanumero FROM Ostotilausotsikot"), QStringList{"1e38"});
    EXPECT_EQ(kyselynRivit("SELECT Numero FROM Myyjät ORDER BY Nimi"), (QStringList{"1e38", "500"}));
}

TEST_F(Laskutuonti, AFailingInvoiceLeavesTheWindowOutOfBatchMode) {
    frmOstotilaus& w = osto();
    const QString polku = tiedosto(lasku({}, lohko("Eka Oy", ""), lohko("", ""), {taysi("", "Työ", "1", "10", "24")}) +
                                   lasku({}, lohko("Toka Oy", ""), lohko("", ""),
                                         {taysi("", QString(300, QLatin1Char('x')), "1", "10", "24")}));
    h->expectFileDialog(polku);
    w.mnuTuoLaskutTekstitiedostosta();
    ASSERT_EQ(raportit.size(), 1);
    EXPECT_TRUE(raportit[0].contains("147"));
    EXPECT_TRUE(raportit[0].contains("mnuTuoLaskutTekstitiedostosta"));
    EXPECT_EQ(kyselynRivit("SELECT [Toimittajan nimi] FROM Ostotilausotsikot"), QStringList{"Eka Oy"});
    EXPECT_FALSE(Aloitus::gSilmukassa);
    EXPECT_TRUE(LsGlobaalit::gSilmukkaOtsikot.isNothing());
    EXPECT_TRUE(LsGlobaalit::gSilmukkaRivit.isNothing());
    EXPECT_EQ(tapahtumat, (QStringList{"alkaa", "päättyy"}));
    EXPECT_EQ(w.txtTavToimNo.Text(), "");

    // The window saves as asked again: no batch number is used up by it.
    raportit.clear();
    h->expectFileDialog("");
    w.mnuTuoLaskutTekstitiedostosta();
    EXPECT_TRUE(raportit.isEmpty());
}

} // namespace
