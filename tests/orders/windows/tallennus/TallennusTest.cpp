// Saving from the real order windows: a new document lands in the company tables with its
// identifier and the number file, a second save replaces it in place, the number-in-use
// question, the purchase twin, and a failing writer leaving the stored copy untouched.
#include "orders/windows/Tallennus.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Tilauslaskenta.h"
#include "orders/windows/Asiakirjalistat.h"
#include "orders/windows/Myyntitilaus.h"
#include "orders/windows/Optiodialogit.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TextFile.h"
#include "registers/Tilausikkunat.h"
#include "registers/Varastonmuutosloki.h"
#include "shell/Aloitus.h"
#include "shell/KoAstuote.h"
#include "tests/orders/windows/TilausikkunaFixture.h"
#include "tests/platform/forms/HeadlessFixture.h"
#include "tests/support/TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <functional>

using namespace Globaalit;
using namespace LsGlobaalit;

namespace {

struct Rivi {
    QString tuote;
    double maara;
    double netto;
    QString viikko; // Toimitusviikko of the row, "" for none
    double toimitettu = 0;
    double ahinta = 0;
};

class TallennusTest : public tilausikkunatesti::Yritys {
  protected:
    static QString tanaan() { return rt::Format(QDate::currentDate(), QStringLiteral("Short Date")); }

    // A sales document typed into the window: header, known customer, totals and rows.
    void taytaMyynti(frmMyyntitilaus& w, const QString& numero, const QList<Rivi>& rivit) {
        Tilausikkunat::gAsetetaanMyyntitilaus = true; // chosen by code, as the program does
        w.optMyyntitilaus.setValue(true);
        Tilausikkunat::gAsetetaanMyyntitilaus = false;
        gMyOts1(0, 1) = numero;
        gMyOts1(1, 1) = tanaan();
        gMyOts1(2, 1) = "14 pv netto  ";
        gMyOts1(10, 1) = "23";
        gMyOts1(11, 1) = "Maija";
        w.txtAsno.setText("");
        gLaskOs(0, 1) = "Oy Asiakas Ab  ";
        gLaskOs(3, 1) = "Turku";
        gMySummat(2, 1) = "1,50";
        gMySummat(5, 1) = "1 234,50";
        lisaaRivit(w.datTuoterivit, rivit);
    }

    static void lisaaRivit(forms::DataControl& dat, const QList<Rivi>& rivit) {
        db::Recordset rs = dat.Recordset();
        for (const Rivi& r : rivit) {
            rs.AddNew();
            rs["Tuotenumero"] = r.tuote;
            rs["Nimike"] = "Tuote " + r.tuote;
            rs["Määrä"] = r.maara;
            rs["netto e"] = r.netto;
            rs["Toimitettu kpl"] = r.toimitettu;
            if (r.ahinta != 0) rs["a-hinta"] = r.ahinta;
            rs["Tila"] = "vanha";
            if (!r.viikko.isEmpty()) rs["Toimitusviikko"] = r.viikko;
            rs.Update();
        }
    }

    // Rows of a query as "col1|col2|..." texts.
    static QStringList haku(const QString& sql) {
        db::Database kanta = db::OpenDatabase(gdbkvx);
        db::Recordset rs = kanta.OpenRecordset(sql);
        QStringList tulos;
        while (!rs.Eof()) {
            QStringList arvot;
            for (int i = 0; i < rs.FieldCount(); ++i)
                arvot << rs[i].text();
            tulos << arvot.join('|');
            rs.MoveNext();
        }
        return tulos;
    }

    QStringList lukot() const {
        return QDir(gFirmanPolku).entryList({"kesken_*.tmp"}, QDir::Files, QDir::Name);
    }

    static void sql(const QString& lause) {
        db::Database kanta = db::OpenDatabase(gdbkvx);
        kanta.Execute(lause);
        kanta.Close();
    }
    static double varastossa(const QString& tuote) {
        const QStringList v =
            haku("SELECT [Varastossa kpl] FROM Tuotteet WHERE Tuotenumero = '" + tuote + "'");
        return v.isEmpty() ? -1 : v[0].toDouble();
    }
    // The stock-change log as "product change" texts.
    QStringList loki() const {
        if (!QFile::exists(gFirmanPolku + "vamuutos.log")) return {};
        db::Database kanta = db::OpenDatabase(gFirmanPolku + "vamuutos.log");
        db::Recordset rs =
            kanta.OpenRecordset("SELECT * FROM Varastonmuutokset ORDER BY ID", db::dbOpenSnapshot);
        QStringList rivit;
        for (; !rs.Eof(); rs.MoveNext())
            rivit << rs["Tuotenumero"].text() + " " + rs["Muutos"].text();
        kanta.Close();
        return rivit;
    }
    // A stored sent order 9 (number 900) with rows "product|delivered" and the stock
    // correction chosen for sent orders, opened into the sales window for editing.
    frmMyyntitilaus& avaaLahetetty(const QStringList& rivit) {
        rt::writeText(gFirmanPolku + "maarvkor.oma",
                      QStringLiteral("optLahetettaKorjattaessa = False\r\n"
                                     "optLahetettyaMyyntitilaustaKorjattaessa = True\r\n"));
        sql("INSERT INTO Myyntitilausotsikot (Tunniste, Tilausnumero, Tila, Tilauspäivä, Laskutusnimi) "
            "VALUES ('9', '900', 'lähetetty myyntitilaus', '" +
            tanaan() + "', 'Asiakas Oy')");
        int jarjestys = 0;
        for (const QString& r : rivit) {
            const QStringList osat = r.split('|');
            sql("INSERT INTO Myyntitilausrivit (Tunniste, Tuotenumero, Määrä, [Toimitettu kpl], Tila, "
                "Järjestys) "
                "VALUES ('9', '" +
                osat[0] + "', " + osat[1] + ", " + osat[1] + ", 'lähetetty myyntitilaus', '" +
                QString::number(++jarjestys) + "')");
        }
        frmMyyntitilaus& w = myynti();
        forms::instance<frmMaaritaVarastonKorjaaminen>().optLahetettyaMyyntitilaustaKorjattaessa.setValue(
            true);
        forms::headless().onModal<frmVanhatMyyntitilaukset>(
            [&](frmVanhatMyyntitilaukset& v) { forms::headless().click(v.cmdAvaaMyyntitilaus); });
        forms::headless().expectMsgBox("Palautetaanko vanha päivämäärä?", forms::vbYes);
        Asiakirjalistat::mnuTiedostoAvaaLahetettyMyyntitilaus_Click(w, {});
        EXPECT_TRUE(gTallennettuAuki);
        EXPECT_EQ(gAvattuTunniste, "9");
        return w;
    }
    // The window's row of a product, edited by `muuta`, or deleted when `muuta` is empty.
    static void muutaRivia(frmMyyntitilaus& w, const QString& tuote,
                           const std::function<void(db::Recordset&)>& muuta) {
        db::Recordset rs = w.datTuoterivit.Recordset();
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            if (rs["Tuotenumero"].text() != tuote) continue;
            if (!muuta) {
                rs.Delete();
                return;
            }
            rs.Edit();
            muuta(rs);
            rs.Update();
            return;
        }
        ADD_FAILURE() << "no row " << tuote.toStdString();
    }
};

TEST_F(TallennusTest, NewSalesOrderIsStoredAndSavingAgainReplacesItInPlace) {
    frmMyyntitilaus& w = myynti();
    taytaMyynti(w, "1001", {{"A1", 2, 20, ""}, {"B2", 1, 5, "30"}});
    const QString istunto = Myyntitilaus::gIstunto;
    ASSERT_FALSE(istunto.isEmpty());

    h->expectMsgBox("Tallennanko asiakkaan kortistoon?", forms::vbNo);
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbNo);
    Tallennus::mnuTiedostoTallennaMyyntitilaus_Click(w);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();

    EXPECT_TRUE(gTallennettuAuki);
    const QString tunniste = gAvattuTunniste;
    EXPECT_FALSE(tunniste.isEmpty());
    EXPECT_FALSE(gMuutoksiaTallentamatta);
    EXPECT_EQ(haku("SELECT Tunniste, Istunto, Tila, Tilausnumero, Tilauspäivä, Laskutusnimi, Laskutuspaikka, "
                   "Maksuehto, Toimitusviikko, Myyjämme, [Ale e], Loppusumma FROM Myyntitilausotsikot"),
              QStringList{tunniste + "|" + istunto + "|myyntitilaus|1001|" + tanaan() +
                          "|Oy Asiakas Ab|Turku|14 pv netto|23|Maija|1,5|1234,5"});
    // Rows: state of the kind, order of the window, the header's week only where the row had none.
    EXPECT_EQ(haku("SELECT Tunniste, Istunto, Tilausnumero, Tuotenumero, Tila, Toimitusviikko, Järjestys "
                   "FROM Myyntitilausrivit ORDER BY Järjestys"),
              (QStringList{tunniste + "|" + istunto + "|1001|A1|myyntitilaus|23|1",
                           tunniste + "|" + istunto + "|1001|B2|myyntitilaus|30|2"}));
    EXPECT_EQ(rt::readLines(gFirmanPolku + "mytino.oma").value(0), "1001");
    EXPECT_TRUE(lukot().isEmpty());

    // Saved again after a change: same identifier, the rows replaced, no date question.
    gMyOts1(1, 1) = "1.1.2020";
    db::Recordset rs = w.datTuoterivit.Recordset();
    rs.MoveFirst();
    rs.Edit();
    rs["Määrä"] = 7.0;
    rs.Update();
    lisaaRivit(w.datTuoterivit, {{"C3", 1, 1, ""}});
    rt::writeText(gFirmanPolku + "mytino.oma", QStringLiteral("5000\r\n"));
    h->expectMsgBox("Tallennanko asiakkaan kortistoon?", forms::vbNo);
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbNo);
    Tallennus::mnuTiedostoTallennaMyyntitilaus_Click(w);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(gAvattuTunniste, tunniste);
    EXPECT_EQ(haku("SELECT Tunniste, Tilauspäivä FROM Myyntitilausotsikot"),
              QStringList{tunniste + "|1.1.2020"});
    EXPECT_EQ(
        haku("SELECT Tunniste, Tuotenumero, Määrä, Järjestys FROM Myyntitilausrivit ORDER BY Järjestys"),
        (QStringList{tunniste + "|A1|7|1", tunniste + "|B2|1|2", tunniste + "|C3|1|3"}));
    // A stored document does not touch the number file.
    EXPECT_EQ(rt::readLines(gFirmanPolku + "mytino.oma").value(0), "5000");
}

TEST_F(TallennusTest, EmptyOrderIsRefusedAndAnOldDateIsAsked) {
    frmMyyntitilaus& w = myynti();
    gLaskOs(0, 1) = QVariant();
    h->expectMsgBox("Ei tallennettavaa");
    Tallennus::mnuTiedostoTallennaMyyntitilaus_Click(w);
    EXPECT_TRUE(haku("SELECT Tunniste FROM Myyntitilausotsikot").isEmpty());

    // Only a billing name is enough; a date other than today is asked, No saves nothing.
    gLaskOs(0, 1) = "Nimi Oy";
    gMyOts1(1, 1) = "1.1.2020";
    h->expectMsgBox("HUOM! Tilauspäivä on eri kuin kuluva päivä.", forms::vbNo);
    Tallennus::mnuTiedostoTallennaMyyntitilaus_Click(w);
    EXPECT_TRUE(haku("SELECT Tunniste FROM Myyntitilausotsikot").isEmpty());
    EXPECT_FALSE(gTallennettuAuki);

    h->expectMsgBox("HUOM! Tilauspäivä on eri kuin kuluva päivä.", forms::vbYes);
    h->expectMsgBox("Tallennanko asiakkaan kortistoon?", forms::vbNo);
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbNo);
    Tallennus::mnuTiedostoTallennaMyyntitilaus_Click(w);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(haku("SELECT Laskutusnimi, Tilauspäivä FROM Myyntitilausotsikot"),
              QStringList{"Nimi Oy|1.1.2020"});
}

TEST_F(TallennusTest, NumberInUseQuestionNoCancelsAndRemovesTheLockYesSavesATwin) {
    frmMyyntitilaus& w = myynti();
    forms::instance<frmMaaritaNumerointiVerkkokaytossa>().chkEtsiMyyntitilausnumero.setValue(0);
    taytaMyynti(w, "77", {{"A1", 1, 10, ""}});
    Tallennus::TallennaMyyntitilaus(w);
    ASSERT_TRUE(gTallennettuAuki);
    const QString ensimmainen = gAvattuTunniste;
    // Another workstation's lock stays whatever happens.
    rt::writeText(gFirmanPolku + "kesken_mytitallennus_1.tmp", QStringLiteral("900\r\n"));

    // The same number again as a new document.
    gTallennettuAuki = false;
    h->expectMsgBox("Tämännumeroinen myyntitilaus on jo olemassa. Talletetaanko silti?", forms::vbNo);
    Tallennus::TallennaMyyntitilaus(w);
    EXPECT_TRUE(gTallennusPeruttu);
    EXPECT_FALSE(gTallennettuAuki);
    EXPECT_EQ(haku("SELECT Tunniste FROM Myyntitilausotsikot"), QStringList{ensimmainen});
    EXPECT_EQ(haku("SELECT Count(*) FROM Myyntitilausrivit"), QStringList{"1"});
    EXPECT_EQ(lukot(), QStringList{"kesken_mytitallennus_1.tmp"});

    gTallennusPeruttu = false;
    h->expectMsgBox("Tämännumeroinen myyntitilaus on jo olemassa. Talletetaanko silti?", forms::vbYes);
    Tallennus::TallennaMyyntitilaus(w);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_FALSE(gTallennusPeruttu);
    EXPECT_NE(gAvattuTunniste, ensimmainen);
    EXPECT_EQ(haku("SELECT Tilausnumero FROM Myyntitilausotsikot ORDER BY Tunniste"),
              (QStringList{"77", "77"}));
    EXPECT_EQ(lukot(), QStringList{"kesken_mytitallennus_1.tmp"});
}

// A Space typed over the order number of an opened document, committed or still in the
// cell's editor: the save says the number is missing and stores nothing; the stored document
// keeps its number.
TEST_F(TallennusTest, ADocumentIsNeverSavedWithABlankNumber) {
    tuote("A", 10, 5, 10, 6);
    for (const bool osto : {false, true})
        for (const bool auki : {false, true}) {
            SCOPED_TRACE(std::string(osto ? "purchase" : "sales") + (auki ? ", open editor" : ", committed"));
            forms::resetAll();
            forms::Form* w = osto ? static_cast<forms::Form*>(&this->osto()) : &myynti();
            QString numero;
            if (osto) {
                numero = kirjoitaJaTallenna(static_cast<frmOstotilaus&>(*w), {{"A", "2"}});
                avaa(static_cast<frmOstotilaus&>(*w), numero);
            } else {
                numero = kirjoitaJaTallenna(static_cast<frmMyyntitilaus&>(*w), {{"A", "2"}});
                avaa(static_cast<frmMyyntitilaus&>(*w), numero);
            }
            forms::UnboundGrid& otsikko = osto ? static_cast<frmOstotilaus*>(w)->grdOsOts1
                                               : static_cast<frmMyyntitilaus*>(w)->grdMyOts1;
            otsikko.SetFocus();
            otsikko.setRow(0);
            otsikko.setCol(1);
            h->type(otsikko, " ");
            if (!auki) h->press(forms::vbKeyReturn);
            h->expectMsgBox("Tilausnumero puuttuu. Asiakirjaa ei tallennettu.");
            h->pick(osto ? static_cast<frmOstotilaus*>(w)->mnuTiedostoTallennaOstotilaus
                         : static_cast<frmMyyntitilaus*>(w)->mnuTiedostoTallennaMyyntitilaus);
            EXPECT_TRUE(h->pendingExpectations().isEmpty())
                << h->pendingExpectations().join("\n").toStdString();
            const QString taulu = osto ? "Ostotilausotsikot" : "Myyntitilausotsikot";
            EXPECT_EQ(haku("SELECT Tilausnumero FROM " + taulu + " WHERE Tilausnumero = '" + numero + "'"),
                      QStringList{numero});
            EXPECT_EQ(haku("SELECT Count(*) FROM " + taulu + " WHERE Trim(Nz(Tilausnumero, '')) = ''"),
                      QStringList{"0"});
            EXPECT_TRUE(otsikko.hasFocus());
            EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
            gTallennusPeruttu = false;
            gMuutoksiaTallentamatta = false;
        }
}

TEST_F(TallennusTest, PurchaseOrderIsStoredWithItsNumberFileAndRateOne) {
    Myyntitilaus::KaynnistaOstotilaus(gdbkvx);
    frmOstotilaus* w = forms::loadedInstance<frmOstotilaus>();
    ASSERT_NE(w, nullptr);
    Tilausikkunat::gAsetetaanOstotilaus = true; // chosen by code, as the program does
    w->optOstotilaus.setValue(true);
    Tilausikkunat::gAsetetaanOstotilaus = false;
    gOsOts1(0, 1) = "300";
    gOsOts1(1, 1) = tanaan();
    gOsOts1(8, 1) = "1.2.2030";
    gOsOts1(13, 1) = "2 lavaa";
    w->txtTavToimNo.setText("12");
    gTavToim(0, 1) = "Toimittaja Oy";
    gTavToim(5, 1) = "1234567-8";
    gOsSummat(5, 1) = "99,90";
    gRahti(0, 3) = "5,00";
    w->txtValuuttakurssi.setText("");
    lisaaRivit(w->datTuoterivit, {{"X1", 3, 30, ""}, {"X2", 1, 10, ""}});

    h->expectMsgBox("Tallennanko toimittajan kortistoon?", forms::vbNo);
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbNo);
    Tallennus::mnuTiedostoTallennaOstotilaus_Click(*w);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    const QString tunniste = gAvattuTunniste;
    EXPECT_EQ(haku("SELECT Tunniste, Tila, Tilausnumero, Toimittajanumero, [Toimittajan nimi], "
                   "[Toimittajan Y-tunnus], Lavamäärä, Loppusumma, [Rahti e], Valuuttakurssi FROM "
                   "Ostotilausotsikot"),
              QStringList{tunniste + "|ostotilaus|300|12|Toimittaja Oy|1234567-8|2 lavaa|99,9|5|1"});
    EXPECT_EQ(haku("SELECT Toimittajanumero, Tuotenumero, Tila, [Toivottu toimituspäivä], Järjestys "
                   "FROM Ostotilausrivit ORDER BY Järjestys"),
              (QStringList{"12|X1|ostotilaus|1.2.2030|1", "12|X2|ostotilaus|1.2.2030|2"}));
    EXPECT_EQ(rt::readLines(gFirmanPolku + "ostino.oma").value(0), "300");
    EXPECT_TRUE(lukot().isEmpty());
}

TEST_F(TallennusTest, FailingRowWriterLeavesTheStoredDocumentAsItWas) {
    frmMyyntitilaus& w = myynti();
    // Stock is corrected for sent orders only, so the note's save posts no stock.
    forms::instance<frmMaaritaVarastonKorjaaminen>().optLahetettyaMyyntitilaustaKorjattaessa.setValue(true);
    taytaMyynti(w, "40", {{"A1", 2, 20, "", 2}, {"B2", 1, 5, "", 1}});
    Tilausikkunat::gAsetetaanLahete = true; // chosen by code, as the program does
    w.optLahete.setValue(true);
    Tilausikkunat::gAsetetaanLahete = false;
    Tallennus::TallennaMyyntitilaus(w);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    const QString tunniste = gAvattuTunniste;
    EXPECT_EQ(haku("SELECT Laskuntunniste, Laskunnumero FROM Läheteotsikot"), QStringList{tunniste + "|40"});
    EXPECT_EQ(haku("SELECT Count(*) FROM Läheterivit"), QStringList{"2"});

    // The note's date is no date: its rows cannot be written. The stored note stays whole,
    // no half-written copy replaces it, and the failure is reported.
    gMyOts1(0, 1) = "41";
    gMyOts1(1, 1) = "ei päivä";
    gMuutoksiaTallentamatta = true;
    Tallennus::TallennaMyyntitilaus(w);
    ASSERT_EQ(raportit.size(), 1);
    EXPECT_TRUE(raportit[0].contains("TallennaLaheterivit")) << raportit[0].toStdString();
    EXPECT_EQ(haku("SELECT Laskuntunniste, Laskunnumero FROM Läheteotsikot"), QStringList{tunniste + "|40"});
    EXPECT_EQ(haku("SELECT Count(*) FROM Läheterivit"), QStringList{"2"});
    EXPECT_TRUE(gMuutoksiaTallentamatta);
    EXPECT_TRUE(lukot().isEmpty());

    // A new note that fails the same way leaves nothing behind and stays unsaved.
    gTallennettuAuki = false;
    gMyOts1(0, 1) = "42";
    raportit.clear();
    Tallennus::TallennaMyyntitilaus(w);
    ASSERT_EQ(raportit.size(), 1);
    EXPECT_FALSE(gTallennettuAuki);
    EXPECT_EQ(haku("SELECT Laskunnumero FROM Läheteotsikot"), QStringList{"40"});
    EXPECT_TRUE(lukot().isEmpty());
    // The window closes with the changes still unsaved: the user declines to save them.
    forms::headless().expectMsgBox("Myyntitilausta ei ole tallennettu", forms::vbNo);
    w.Unload();
}

TEST_F(TallennusTest, SentOrderQuantityQuestionAnswerHoldsAndCancelAsksAgain) {
    struct Tapaus {
        QList<int> vastaukset;
        QStringList rivit; // Määrä|Toimitettu kpl of the stored rows
    };
    const QString kysymys = "Määrä ja Toimitettu kpl ovat erilaiset.";
    const Tapaus tapaukset[] = {
        {{forms::vbYes}, {"5|5", "3|3", "2|2", "3|3"}},
        {{forms::vbNo}, {"5|5", "5|5", "2|2", "5|5"}},
        {{forms::vbCancel, forms::vbCancel}, {"5|5", "5|3", "2|2", "5|3"}},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.vastaukset.size() == 1 ? t.vastaukset[0] : 0);
        frmMyyntitilaus& w = myynti();
        forms::instance<frmMaaritaNumerointiVerkkokaytossa>().chkEtsiMyyntitilausnumero.setValue(0);
        gTallennettuAuki = false;
        taytaMyynti(w, "10",
                    {{"A", 5, 1, "", 5}, {"B", 5, 1, "", 3}, {"C", 2, 1, "", 2}, {"D", 5, 1, "", 3}});
        Tilausikkunat::gAsetetaanLahetetty = true; // chosen by code, as the program does
        w.optLahetettyMyyntitilaus.setValue(true);
        Tilausikkunat::gAsetetaanLahetetty = false;
        for (int vastaus : t.vastaukset)
            h->expectMsgBox(kysymys, vastaus);
        Tallennus::TallennaMyyntitilaus(w);
        EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
        EXPECT_EQ(haku("SELECT Määrä, [Toimitettu kpl] FROM Myyntitilausrivit WHERE Tunniste = '" +
                       gAvattuTunniste + "' ORDER BY Järjestys"),
                  t.rivit);
        EXPECT_EQ(haku("SELECT DISTINCT Tila FROM Myyntitilausrivit"), QStringList{"lähetetty myyntitilaus"});
        // The window's rows were changed the same way.
        db::Recordset rs = w.datTuoterivit.Recordset().Clone();
        QStringList ikkunassa;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            ikkunassa << rs["Määrä"].text() + "|" + rs["Toimitettu kpl"].text();
        EXPECT_EQ(ikkunassa, t.rivit);
        // Every queued answer was asked for: Cancel brings the question back.
        EXPECT_TRUE(h->pendingExpectations().isEmpty()) << h->pendingExpectations().join("; ").toStdString();
        forms::resetAll();
        h = &forms::installHeadless();
        h->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        db::Database kanta = db::OpenDatabase(gdbkvx);
        kanta.Execute("DELETE * FROM Myyntitilausotsikot");
        kanta.Execute("DELETE * FROM Myyntitilausrivit");
    }
}

TEST_F(TallennusTest, DeliveryNoteScalesNetPricesAndFallsBackToTheOrderer) {
    frmMyyntitilaus& w = myynti();
    forms::instance<frmMaaritaVarastonKorjaaminen>().optLahetettyaMyyntitilaustaKorjattaessa.setValue(true);
    taytaMyynti(w, "60", {{"A1", 4, 40, "", 4}, {"B2", 0, 0, "", 0, 7}});
    Tilausikkunat::gAsetetaanLahete = true; // chosen by code, as the program does
    w.optLahete.setValue(true);
    Tilausikkunat::gAsetetaanLahete = false;
    gLaskOs(0, 1) = QVariant();
    gLaskOs(3, 1) = QVariant();
    w.txtTilAsno.setText("55");
    gTilOs(0, 1) = "Tilaaja Oy";
    gMySummat(0, 1) = "80";
    gMySummat(5, 1) = "100";
    Tallennus::TallennaMyyntitilaus(w);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(haku("SELECT Laskunnumero, Asiakasnumero, Laskutusnimi, Loppusumma FROM Läheteotsikot"),
              QStringList{"60|55|Tilaaja Oy|100"});
    EXPECT_EQ(
        haku("SELECT Tuotenumero, [todellinen netto-a-hinta], [Keskihinta varastosta otettaessa], Järjestys "
             "FROM Läheterivit ORDER BY Järjestys"),
        (QStringList{"A1|12,5|0|1", "B2|7|0|2"}));
    EXPECT_TRUE(haku("SELECT Tunniste FROM Myyntitilausotsikot").isEmpty());
}

TEST_F(TallennusTest, FreeNumberSearchSkipsStoredNumbers) {
    db::Database kanta = db::OpenDatabase(gdbkvx);
    for (const char* n : {"1001", "1002", "1003"})
        kanta.Execute(
            QString("INSERT INTO Myyntitilausotsikot (Tunniste, Tilausnumero) VALUES ('%1', '%1')").arg(n));
    frmMyyntitilaus& w = myynti();
    forms::instance<frmMaaritaNumerointiVerkkokaytossa>().chkEtsiMyyntitilausnumero.setValue(1);
    taytaMyynti(w, "1002", {{"A1", 1, 1, ""}});
    Tallennus::TallennaMyyntitilaus(w);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(gMyOts1(0, 1).toString(), "1004");
    EXPECT_EQ(rt::readLines(gFirmanPolku + "mytino.oma").value(0), "1004");
    EXPECT_EQ(haku("SELECT Tilausnumero FROM Myyntitilausotsikot WHERE Tunniste = '" + gAvattuTunniste + "'"),
              QStringList{"1004"});
    EXPECT_EQ(gAvattuTunniste, "1004");
}

// Re-saving a sent order: the stored rows' stock is given back and the edited rows taken
// out, all in the save's transaction. A give-back that fails part-way (a product whose
// stock is no number) fails the whole save: nothing is taken out twice.
TEST_F(TallennusTest, ResaveOfASentOrderIsAllOrNothingWithItsStockAndLog) {
    sql("INSERT INTO Tuotteet (Tuotenumero, Nimike, [Varastossa kpl]) VALUES ('A', 'Aa', 10)");
    sql("INSERT INTO Tuotteet (Tuotenumero, Nimike, [Varastossa kpl]) VALUES ('X', 'Xx', 'paljon')");
    frmMyyntitilaus& w = avaaLahetetty({"A|2", "X|1"});
    // The user takes X off the order and saves: X's old rows still go back first.
    muutaRivia(w, "X", {});
    EXPECT_FALSE(Tallennus::TallennaMyyntitilaus(w));
    ASSERT_EQ(raportit.size(), 1);
    EXPECT_TRUE(raportit[0].contains("KasvataVarastomaaraa")) << raportit[0].toStdString();
    EXPECT_DOUBLE_EQ(varastossa("A"), 10);
    EXPECT_EQ(haku("SELECT Tuotenumero FROM Myyntitilausrivit ORDER BY Järjestys"), (QStringList{"A", "X"}));
    EXPECT_TRUE(loki().isEmpty());

    // With X's stock mended the same save goes through: A back 2 and out 3.
    sql("UPDATE Tuotteet SET [Varastossa kpl] = 5 WHERE Tuotenumero = 'X'");
    raportit.clear();
    muutaRivia(w, "A", [](db::Recordset& r) {
        r["Määrä"] = 3.0;
        r["Toimitettu kpl"] = 3.0;
    });
    EXPECT_TRUE(Tallennus::TallennaMyyntitilaus(w));
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_DOUBLE_EQ(varastossa("A"), 9);
    EXPECT_DOUBLE_EQ(varastossa("X"), 6);
    EXPECT_EQ(loki(), (QStringList{"A 2", "X 1", "A -3"}));
}

// Another workstation reading the stock-change log keeps the save from committing: the
// save fails after its stock step, and stock, log, rows and header stay exactly as they
// were. Once the reader is gone the same save is stored once.
TEST_F(TallennusTest, ASaveThatCannotCommitLeavesStockLogAndDocumentAsTheyWere) {
    sql("INSERT INTO Tuotteet (Tuotenumero, Nimike, [Varastossa kpl]) VALUES ('A', 'Aa', 10)");
    frmMyyntitilaus& w = avaaLahetetty({"A|2"});
    muutaRivia(w, "A", [](db::Recordset& r) {
        r["Määrä"] = 3.0;
        r["Toimitettu kpl"] = 3.0;
    });
    Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
    Varastonmuutosloki::vml_Sulje();
    const int odotus = db::busyTimeout();
    db::setBusyTimeout(200);
    {
        db::Database lukija = db::OpenDatabase(gFirmanPolku + "vamuutos.log");
        lukija.BeginTrans();
        EXPECT_EQ(lukija.OpenRecordset("SELECT Count(*) FROM Varastonmuutokset", db::dbOpenSnapshot)[0]
                      .nz(0)
                      .toInt(),
                  0);
        EXPECT_FALSE(Tallennus::TallennaMyyntitilaus(w));
        lukija.Rollback();
        lukija.Close();
    }
    db::setBusyTimeout(odotus);
    EXPECT_EQ(raportit.size(), 1) << raportit.join("\n").toStdString();
    EXPECT_DOUBLE_EQ(varastossa("A"), 10);
    EXPECT_TRUE(loki().isEmpty());
    EXPECT_EQ(haku("SELECT Tunniste, Tila FROM Myyntitilausotsikot"),
              QStringList{"9|lähetetty myyntitilaus"});
    EXPECT_EQ(haku("SELECT Tuotenumero, [Toimitettu kpl] FROM Myyntitilausrivit"), QStringList{"A|2"});
    EXPECT_TRUE(lukot().isEmpty());

    raportit.clear();
    EXPECT_TRUE(Tallennus::TallennaMyyntitilaus(w));
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_DOUBLE_EQ(varastossa("A"), 9);
    EXPECT_EQ(loki(), (QStringList{"A 2", "A -3"}));
    EXPECT_EQ(haku("SELECT Tuotenumero, [Toimitettu kpl] FROM Myyntitilausrivit"), QStringList{"A|3"});
}

// The stock given back on re-save follows what the stored copy was, not the kind the
// window shows now: a sent order turned into a quote gives its delivered rows back.
TEST_F(TallennusTest, StockGivenBackOnResaveFollowsTheStoredState) {
    sql("INSERT INTO Tuotteet (Tuotenumero, Nimike, [Varastossa kpl]) VALUES ('A', 'Aa', 10)");
    frmMyyntitilaus& w = avaaLahetetty({"A|2"});
    forms::headless().expectMsgBox("on jo lähetetty", forms::vbYes);
    forms::headless().click(w.optTarjous);
    ASSERT_TRUE(w.optTarjous.Value());
    EXPECT_TRUE(Tallennus::TallennaMyyntitilaus(w));
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(haku("SELECT Tila FROM Myyntitilausotsikot"), QStringList{"tarjous"});
    EXPECT_DOUBLE_EQ(varastossa("A"), 12);
    EXPECT_EQ(loki(), QStringList{"A 2"});
}

// A save that fails is reported once; the save command then asks nothing and the window
// keeps the user's edit as it stands.
TEST_F(TallennusTest, FailedSaveAsksNothingMoreAndKeepsTheWindow) {
    frmMyyntitilaus& w = myynti();
    forms::instance<frmMaaritaVarastonKorjaaminen>().optLahetettyaMyyntitilaustaKorjattaessa.setValue(true);
    taytaMyynti(w, "50", {{"A1", 2, 20, "", 2}});
    Tilausikkunat::gAsetetaanLahete = true; // chosen by code, as the program does
    w.optLahete.setValue(true);
    Tilausikkunat::gAsetetaanLahete = false;
    h->expectMsgBox("Tallennanko asiakkaan kortistoon?", forms::vbNo);
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbNo);
    Tallennus::mnuTiedostoTallennaMyyntitilaus_Click(w);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();

    // The note's date is no date: its rows cannot be written.
    gMyOts1(1, 1) = "ei päivä";
    lisaaRivit(w.datTuoterivit, {{"B2", 1, 5, "", 1}});
    h->expectMsgBox("Tallennanko asiakkaan kortistoon?", forms::vbNo);
    Tallennus::mnuTiedostoTallennaMyyntitilaus_Click(w);
    EXPECT_EQ(raportit.size(), 1) << raportit.join("\n").toStdString();
    EXPECT_TRUE(h->pendingExpectations().isEmpty()) << h->pendingExpectations().join("; ").toStdString();
    EXPECT_EQ(gMyOts1(1, 1).toString(), "ei päivä");
    EXPECT_EQ(gMyOts1(0, 1).toString(), "50");
    EXPECT_EQ(w.datTuoterivit.Recordset().RecordCount(), 2);
    EXPECT_EQ(haku("SELECT Count(*) FROM Läheterivit"), QStringList{"1"});
}

// A new delivery note draws its identifier among the stored notes: it never takes a stored
// note's Laskuntunniste, so saving it again cannot delete the other note.
TEST_F(TallennusTest, NewDeliveryNoteNeverTakesAStoredNotesIdentifier) {
    // Orders end at Tunniste 4, notes at Laskuntunniste 5 (header) and 7 (a row).
    sql("INSERT INTO Myyntitilausotsikot (Tunniste, Tilausnumero) VALUES ('4', '4')");
    sql("INSERT INTO Läheteotsikot (Laskuntunniste, Laskunnumero) VALUES ('5', '100')");
    sql("INSERT INTO Läheterivit (Laskuntunniste, Tuotenumero) VALUES ('7', 'Z')");
    frmMyyntitilaus& w = myynti();
    forms::instance<frmMaaritaVarastonKorjaaminen>().optLahetettyaMyyntitilaustaKorjattaessa.setValue(true);
    taytaMyynti(w, "60", {{"A1", 1, 10, "", 1}});
    Tilausikkunat::gAsetetaanLahete = true; // chosen by code, as the program does
    w.optLahete.setValue(true);
    Tilausikkunat::gAsetetaanLahete = false;
    EXPECT_TRUE(Tallennus::TallennaMyyntitilaus(w));
    EXPECT_EQ(gAvattuTunniste, "8");
    EXPECT_TRUE(Tallennus::TallennaMyyntitilaus(w));
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(haku("SELECT Laskuntunniste, Laskunnumero FROM Läheteotsikot ORDER BY Laskuntunniste"),
              (QStringList{"5|100", "8|60"}));
    EXPECT_EQ(haku("SELECT Laskuntunniste, Tuotenumero FROM Läheterivit ORDER BY Laskuntunniste"),
              (QStringList{"7|Z", "8|A1"}));
}

} // namespace
