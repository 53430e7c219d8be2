// Sales orders from a text file of one value per line: the reader (code pages, line ends,
// both row forms, "*" and the file's end), the customer-register rule of the party blocks,
// and an import picked from the sales window's File menu into the real company file.
#include "orders/windows/Tekstituonti.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/windows/Optiodialogit.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/CodePages.h"
#include "shell/Kaynnistys.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

#include <QFile>

using namespace Globaalit;
using namespace Tekstituonti;

namespace {

// A party block: name, number, address and place, the rest empty but Y-tunnus.
QStringList lohko(const QString& nimi, const QString& numero, const QString& osoite = "",
                  const QString& paikka = "", const QString& ytunnus = "") {
    QStringList l(14);
    l[0] = nimi;
    l[2] = osoite;
    l[3] = paikka;
    l[5] = numero;
    l[13] = ytunnus;
    return l;
}
QStringList lyhytRivi(const QString& tuote, const QString& maara) {
    QStringList l(28);
    l[0] = tuote;
    l[3] = maara;
    l[5] = "0";
    return l;
}
QStringList taysiRivi(const QString& tuote, const QString& nimike, const QString& maara, const QString& hinta,
                      const QString& alv) {
    QStringList l(28);
    l[0] = tuote;
    l[2] = nimike;
    l[3] = maara;
    l[4] = "kpl";
    l[5] = hinta;
    l[6] = "999"; // a stale total: computed again
    l[10] = alv;
    return l;
}
QStringList tilaus(const QString& numero, const QString& paiva, const QStringList& lasku,
                   const QStringList& toimitus, const QStringList& tilaaja, const QString& viitteenne,
                   const QList<QStringList>& rivit, bool tahti = true) {
    QStringList l{numero, paiva};
    l << lasku << toimitus << tilaaja;
    QStringList otsikot(13);
    otsikot[3] = viitteenne;
    l << otsikot;
    for (const QStringList& r : rivit)
        l << r;
    if (tahti) l << "*";
    return l;
}

class TekstituontiTest : public tilausikkunatesti::Yritys {
  protected:
    void SetUp() override {
        Yritys::SetUp();
        lisaa("Tuotteet", {{"Tuotenumero", "A1"},
                           {"Nimike", "Ruuvi"},
                           {"Yksikkö", "kpl"},
                           {"Myyntihinta", 10.0},
                           {"ALVkoodi", 24.0}});
    }
    void TearDown() override {
        LsGlobaalit::gMuutoksiaTallentamatta = false;
        Yritys::TearDown();
    }
    // The lines as an import file in Windows-1252 with CR LF line ends; its path.
    QString tuontitiedosto(const QString& nimi, const QStringList& rivit) {
        const QString polku = scratch.path() + "/" + nimi;
        QFile f(polku);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rt::encode(rivit.join("\r\n") + "\r\n", rt::CodePage::Windows1252));
        return polku;
    }
    static QStringList kortit() {
        QStringList l;
        db::Database db = db::OpenDatabase(gdbkvx);
        db::Recordset rs =
            db.OpenRecordset("SELECT Numero, Nimi, Osoite, [Y-tunnus] FROM Asiakkaat", db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            l << rs["Numero"].text() + "|" + rs["Nimi"].text() + "|" + rs["Osoite"].text() + "|" +
                     rs["Y-tunnus"].text();
        return l;
    }
};

TEST_F(TekstituontiTest, ReaderSplitsOrdersAndRowsWhateverTheLineEndsAndCodePage) {
    const QStringList ekaRivit =
        tilaus("500", "1.2.2026", lohko("Äijälä", "."), lohko(".", "."), lohko("", ""), "viite",
               {lyhytRivi("A1", "2"), taysiRivi("X9", "Oma työ", "1,5", "20", "24")});
    // The second order has no closing "*"; its last row is one line only and is dropped.
    const QStringList tokaRivit =
        tilaus(".", "", lohko("Beta", "25"), lohko("", ""), lohko("", ""), "", {lyhytRivi("A1", "1")}, false);
    const QString teksti = (ekaRivit + tokaRivit + QStringList{"A1"}).join("\r\n") + "\r\n";

    struct Tapaus {
        const char* nimi;
        QByteArray tavut;
    } const tapaukset[] = {
        {"Windows-1252, CR LF", rt::encode(teksti, rt::CodePage::Windows1252)},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + teksti.toUtf8()},
        {"LF alone", rt::encode(QString(teksti).replace("\r\n", "\n"), rt::CodePage::Windows1252)},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        const Tiedosto f = jasenna(pura(t.tavut));
        EXPECT_FALSE(f.katkennut);
        ASSERT_EQ(f.tilaukset.size(), 2);
        const Tilaus& a = f.tilaukset[0];
        EXPECT_EQ(a.numero, "500");
        EXPECT_EQ(a.osapuolet[0].nimi(), "Äijälä");
        EXPECT_EQ(a.otsikot[3], "viite");
        ASSERT_EQ(a.rivit.size(), 2);
        EXPECT_TRUE(a.rivit[0].lyhyt());
        EXPECT_FALSE(a.rivit[1].lyhyt());
        EXPECT_EQ(a.rivit[1].rivit[2], "Oma työ");
        EXPECT_EQ(f.tilaukset[1].osapuolet[0].numero(), "25");
        EXPECT_EQ(f.tilaukset[1].rivit.size(), 1);
    }
    // The UTF-8 bytes of "ä" without the mark are read as Windows-1252, as the file says.
    EXPECT_EQ(pura("\xC3\xA4"), QString::fromUtf8("Ã¤"));

    // Ends inside a row, and inside the header: the whole orders before it are kept.
    const QStringList rivit = ekaRivit + tokaRivit.mid(0, 57) + lyhytRivi("A1", "1").mid(0, 10);
    Tiedosto kesken = jasenna(rivit.join("\r\n"));
    EXPECT_TRUE(kesken.katkennut);
    EXPECT_EQ(kesken.tilaukset.size(), 1);
    kesken = jasenna((ekaRivit + tokaRivit.mid(0, 30)).join("\n"));
    EXPECT_TRUE(kesken.katkennut);
    EXPECT_EQ(kesken.tilaukset.size(), 1);
    // An empty file and an order whose first row line is "*".
    EXPECT_TRUE(jasenna("").tilaukset.isEmpty());
    EXPECT_FALSE(jasenna("").katkennut);
    const Tiedosto tyhja =
        jasenna(tilaus("", "", lohko("N", ""), lohko("", ""), lohko("", ""), "", {}).join("\n"));
    ASSERT_EQ(tyhja.tilaukset.size(), 1);
    EXPECT_TRUE(tyhja.tilaukset[0].rivit.isEmpty());

    for (const char* s : {"", "."})
        EXPECT_TRUE(eiArvoa(s)) << s;
    for (const char* s : {" ", ". ", "0", ".."})
        EXPECT_FALSE(eiArvoa(s)) << s;
}

TEST_F(TekstituontiTest, PartyBlocksFindUpdateOrAddCustomerCardsAndNeverReuseANumber) {
    lisaa("Asiakkaat", {{"Numero", "1000"},
                        {"Nimi", "O'Brien Ltd"},
                        {"Osoite", "Katu 1"},
                        {"Paikka", "Turku"},
                        {"Puhelin", "02 123"},
                        {"Y-tunnus", "111-1"}});
    db::Database kanta = db::OpenDatabase(gdbkvx);
    Asiakasrekisteri r(kanta);
    // Name, address and place equal (the name up to its apostrophe): the card is found, its
    // non-blank lines replace its values and a blank Y-tunnus empties it.
    Osapuoli loytyy{lohko("O'Connor", ".", "Katu 1", "Turku")};
    loytyy.rivit[1] = "Lisänimi";
    EXPECT_EQ(r.kasittele(loytyy, true), "1000");
    EXPECT_EQ(kortit(), QStringList({"1000|O'Connor|Katu 1|"}));
    EXPECT_TRUE(r.viimeisinUusi().isEmpty());

    struct Tapaus {
        QStringList lohko;
        bool ensimmainen;
        const char* numero;
    } const tapaukset[] = {
        {lohko("Uusi Yksi", "", "Tie 2", "Oulu", "222-2"), true, "1001"}, // the register's next free
        {lohko("Uusi Kaksi", ""), false, "1002"},                         // last new + 1
        {lohko("Tuotu", "1003"), false, "1003"},                          // brought number: a new card
        {lohko("Uusi Kolme", ""), false, "1004"},                         // 1003 is taken: skipped
        {lohko(".", "."), false, "."},                                    // nothing given: no card
        {lohko("", ""), false, ""},
        {lohko("Tuotu", "1003", "Uusi katu"), false, "1003"}, // brought number found: updated
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.lohko[0].toStdString());
        EXPECT_EQ(r.kasittele(Osapuoli{t.lohko}, t.ensimmainen), t.numero);
    }
    EXPECT_EQ(kortit(), QStringList({"1000|O'Connor|Katu 1|", "1001|Uusi Yksi|Tie 2|222-2",
                                     "1002|Uusi Kaksi||", "1003|Tuotu|Uusi katu|", "1004|Uusi Kolme||"}));
}

// A new party's number is the largest number + 1 written as a plain whole number, as long as
// numbers still count by ones; past that the import stops at the order that needs one, names
// its line, and stores nothing of it.
TEST_F(TekstituontiTest, ANewPartyNumberPastWhatNumbersCountStopsTheImportAtThatOrder) {
    lisaa("Asiakkaat", {{"Numero", "9007199254740991"}, {"Nimi", "Suuri Oy"}});
    {
        db::Database kanta = db::OpenDatabase(gdbkvx);
        Asiakasrekisteri r(kanta);
        EXPECT_EQ(r.kasittele(Osapuoli{lohko("Viimeinen Oy", "")}, true), "9007199254740992");
        EXPECT_THROW(r.kasittele(Osapuoli{lohko("Yksi liikaa Oy", "")}, true), korvio::RuntimeError);
    }
    frmMyyntitilaus& w = myynti();
    // The first order (lines 1 to 86) brings a customer numbered 1e38; the second needs a new one.
    const QStringList eka = tilaus("", "3.2.2026", lohko("Iso Oy", "1e38"), lohko("", ""), lohko("", ""), "",
                                   {lyhytRivi("A1", "1")});
    const QStringList toka =
        tilaus("", "4.2.2026", lohko("Uusi Oy", ""), lohko("", ""), lohko("", ""), "", {lyhytRivi("A1", "2")});
    const QStringList kolmas =
        tilaus("", "5.2.2026", lohko("Iso Oy", "1e38"), lohko("", ""), lohko("", ""), "", {lyhytRivi("A1", "3")});
    const QString polku = tuontitiedosto("tilaukset.txt", eka + toka + kolmas);

    h->expectFileDialog(polku);
    h->expectMsgBox("riviltä 87 alkavaa tilausta ei tuotu");
    h->pick(w.mnuTuoMyyntitilauksetTekstitiedostosta);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_FALSE(Aloitus::gSilmukassa);
    EXPECT_EQ(kyselynRivit("SELECT Tilauspäivä, Asiakasnumero FROM Myyntitilausotsikot"),
              QStringList({"3.2.2026|1e38"}));
    EXPECT_EQ(kyselynRivit("SELECT Määrä FROM Myyntitilausrivit"), QStringList({"1"}));
    EXPECT_EQ(kyselynRivit("SELECT Numero FROM Asiakkaat ORDER BY Nimi"),
              QStringList({"1e38", "9007199254740991", "9007199254740992"}));
}

TEST_F(TekstituontiTest, ImportFromTheFileMenuSavesEachWholeOrderAndTellsOfATruncatedEnd) {
    frmMyyntitilaus& w = myynti();
    const QStringList eka = tilaus("", "3.2.2026", lohko("Asiakas Oy", "", "Tie 1", "Espoo"),
                                   lohko("Toimitus Oy", "", "Satama", "Kotka"), lohko(".", "."), "Pekka",
                                   {lyhytRivi("A1", "3"), taysiRivi("", "Asennus", "2", "50", "24")});
    const QStringList toka = tilaus("", "ei päivä", lohko("Asiakas Oy", "", "Tie 1", "Espoo"), lohko("", ""),
                                    lohko("", ""), "", {lyhytRivi("A1", "1"), lyhytRivi("ZZ9", "5")});
    const QStringList kesken =
        tilaus("", "", lohko("Kesken", ""), lohko("", ""), lohko("", ""), "", {}).mid(0, 40);
    const QString polku = tuontitiedosto("tilaukset.txt", eka + toka + kesken);

    // A row typed in the window: asked about before the import clears it.
    w.grdTuoterivit.SetFocus();
    h->press(forms::vbKeyF7);
    h->type(w.grdTuoterivit, "A1");
    h->press(forms::vbKeyReturn);
    h->expectFileDialog(polku);
    h->expectMsgBox("ei ole tallennettu", forms::vbNo);
    h->expectMsgBox("loppui kesken tilauksen");
    h->pick(w.mnuTuoMyyntitilauksetTekstitiedostosta);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_FALSE(Aloitus::gSilmukassa);

    // Two orders, both for the billing customer found again by name in the second one.
    EXPECT_EQ(
        kyselynRivit("SELECT Tila, Asiakasnumero, Laskutusnimi, Toimitusasno, Toimitusnimi, Viitteenne, "
                     "Loppusumma FROM Myyntitilausotsikot ORDER BY Val(Tunniste)"),
        QStringList({"myyntitilaus|1001|Asiakas Oy|1002|Toimitus Oy|Pekka|161,2",
                     "myyntitilaus|1001|Asiakas Oy||||12,4"}));
    // An unknown product keeps its number and quantity.
    EXPECT_EQ(kyselynRivit("SELECT Tuotenumero, Nimike, Määrä, [yhteensä e] FROM Myyntitilausrivit "
                           "ORDER BY Val(Tunniste), Val(Järjestys)"),
              QStringList({"A1|Ruuvi|3|30", "|Asennus|2|100", "A1|Ruuvi|1|10", "ZZ9||5|0"}));
    EXPECT_EQ(kortit().size(), 2); // the unfinished order added no card
    // The second order's date line was no date: the window's date stayed.
    EXPECT_EQ(kyselynRivit("SELECT Tilauspäivä FROM Myyntitilausotsikot ORDER BY Val(Tunniste)").first(),
              "3.2.2026");
    EXPECT_EQ(w.txtAsno.Text(), "");

    // Cancelling the file dialog does nothing.
    h->expectFileDialog("");
    h->pick(w.mnuTuoMyyntitilauksetTekstitiedostosta);
    EXPECT_EQ(kyselynRivit("SELECT Tunniste FROM Myyntitilausotsikot").size(), 2);
}

// The file picked was moved away (by another workstation) before it was read: the problem
// window names it and says what to do, and nothing is imported.
TEST_F(TekstituontiTest, AnImportFileThatVanishedAfterThePickIsNamedInTheProblemWindow) {
    frmMyyntitilaus& w = myynti();
    const QString polku =
        tuontitiedosto("tilaukset.txt", tilaus("", "3.2.2026", lohko("Asiakas Oy", ""), lohko("", ""),
                                               lohko("", ""), "", {lyhytRivi("A1", "1")}));
    ASSERT_TRUE(QFile::remove(polku));
    h->expectFileDialog(polku);
    h->pick(w.mnuTuoMyyntitilauksetTekstitiedostosta);
    ASSERT_EQ(raportit.size(), 1);
    EXPECT_TRUE(raportit[0].contains(QStringLiteral("Tiedostoa %1 ei löydy.").arg(polku)))
        << raportit[0].toStdString();
    EXPECT_TRUE(raportit[0].contains(QStringLiteral("Tarkista nimi"))) << raportit[0].toStdString();
    EXPECT_FALSE(Aloitus::gSilmukassa);
    EXPECT_TRUE(kyselynRivit("SELECT Tunniste FROM Myyntitilausotsikot").isEmpty());
}

TEST_F(TekstituontiTest, AnOrderWhoseFiguresCannotBeComputedIsNotSavedAndTheLineIsNamed) {
    frmMyyntitilaus& w = myynti();
    // The first order's second row (lines 86 to 113) holds absurd figures; the second order is fine.
    const QStringList eka = tilaus("", "3.2.2026", lohko("Asiakas Oy", ""), lohko("", ""), lohko("", ""), "",
                                   {lyhytRivi("A1", "1"), taysiRivi("", "Liikaa", "1e308", "-1e308", "24")});
    const QStringList toka =
        tilaus("", "4.2.2026", lohko("Asiakas Oy", ""), lohko("", ""), lohko("", ""), "", {lyhytRivi("A1", "2")});
    const QString polku = tuontitiedosto("tilaukset.txt", eka + toka);

    h->expectFileDialog(polku);
    h->expectMsgBox("rivillä 86");
    h->pick(w.mnuTuoMyyntitilauksetTekstitiedostosta);
    EXPECT_FALSE(raportit.isEmpty()); // the computation's own failure was reported
    EXPECT_FALSE(Aloitus::gSilmukassa);
    // Only the second order was saved, with its own total.
    EXPECT_EQ(kyselynRivit("SELECT Tilauspäivä, Loppusumma FROM Myyntitilausotsikot"),
              QStringList({"4.2.2026|24,8"}));
    EXPECT_EQ(kyselynRivit("SELECT Tuotenumero, Määrä FROM Myyntitilausrivit"), QStringList({"A1|2"}));
}

// An order whose save does not go through (here: its number is taken, the free-number
// search is off and the user answers No to saving under it) is not dropped unsaid: the end
// of the import names the line it starts on, and the other orders are stored.
TEST_F(TekstituontiTest, AnOrderWhoseSaveDoesNotGoThroughIsNamedAtTheEnd) {
    lisaa("Myyntitilausotsikot", {{"Tunniste", "1"}, {"Tilausnumero", "7"}, {"Laskutusnimi", "Vanha"}});
    forms::instance<frmMaaritaNumerointiVerkkokaytossa>().chkEtsiMyyntitilausnumero.setValue(0);
    frmMyyntitilaus& w = myynti();
    const QStringList eka =
        tilaus("7", "", lohko("Asiakas Oy", ""), lohko("", ""), lohko("", ""), "", {lyhytRivi("A1", "1")});
    const QStringList toka =
        tilaus("8", "", lohko("Asiakas Oy", ""), lohko("", ""), lohko("", ""), "", {lyhytRivi("A1", "2")});
    const QString polku = tuontitiedosto("tilaukset.txt", eka + toka);

    h->expectFileDialog(polku);
    h->expectMsgBox("Tämännumeroinen myyntitilaus on jo olemassa", forms::vbNo);
    h->expectMsgBox("Tallentamatta jäivät tilaukset, jotka alkavat riveiltä 1. Tallennettuja tilauksia on 1 kpl.");
    h->pick(w.mnuTuoMyyntitilauksetTekstitiedostosta);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(kyselynRivit("SELECT Tilausnumero, Laskutusnimi FROM Myyntitilausotsikot ORDER BY Val(Tunniste)"),
              QStringList({"7|Vanha", "8|Asiakas Oy"}));
    EXPECT_EQ(kyselynRivit("SELECT Tilausnumero, Määrä FROM Myyntitilausrivit"), QStringList({"8|2"}));
}

// A short row may name its product by barcode: the row gets the product's own number and
// keeps the file's quantity (3 x 10,00 and 3 x 20,00 at 24 % make 111,60).
TEST_F(TekstituontiTest, ShortRowGivenByBarcodeKeepsItsQuantity) {
    lisaa("Tuotteet", {{"Tuotenumero", "B1"},
                       {"Viivakoodi", "6400099"},
                       {"Nimike", "Mutteri"},
                       {"Yksikkö", "kpl"},
                       {"Myyntihinta", 20.0},
                       {"ALVkoodi", 24.0}});
    frmMyyntitilaus& w = myynti();
    const QStringList t = tilaus("", "", lohko("Asiakas Oy", ""), lohko("", ""), lohko("", ""), "",
                                 {lyhytRivi("A1", "3"), lyhytRivi("6400099", "3")});
    const QString polku = tuontitiedosto("viivakoodit.txt", t);
    h->expectFileDialog(polku);
    h->pick(w.mnuTuoMyyntitilauksetTekstitiedostosta);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(kyselynRivit("SELECT Tuotenumero, Nimike, Määrä, [yhteensä e] FROM Myyntitilausrivit "
                           "ORDER BY Val(Järjestys)"),
              QStringList({"A1|Ruuvi|3|30", "B1|Mutteri|3|60"}));
    EXPECT_EQ(kyselynRivit("SELECT Loppusumma FROM Myyntitilausotsikot"), QStringList{"111,6"});
}

} // namespace
