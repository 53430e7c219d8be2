// Delivery notes handed to the invoicing program: the range dialog and the single-note
// button copy the company's notes into a transfer database of their own layout and mark
// every note copied, over a fresh company in the window runtime.
#include "orders/windows/LaheteSiirto.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Tilauslaskenta.h"
#include "orders/windows/Myyntitilaus.h"
#include "orders/windows/frmLahetteidenSiirto.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Forms.h"
#include "registers/Tilausikkunat.h"
#include "shell/Aloitus.h"
#include "shell/KoAstuote.h"
#include "shell/Tietokantasuoja.h"
#include "tests/orders/windows/TilausikkunaFixture.h"
#include "tests/platform/forms/HeadlessFixture.h"
#include "tests/support/Lapsiprosessi.h"
#include "tests/support/OmaLevy.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>

using namespace Globaalit;

namespace {

class LaheteSiirtoTest : public tilausikkunatesti::Yritys {
  protected:
    // A delivery-note header; `rivit` rows numbered 1..rivit, row j priced j.
    void lahete(const QString& numero, const QString& tilaus, const QString& merkki, int rivit = 1,
                const QString& pvm = "1.3.2026", double summa = 100, double ale = 0) {
        db::Database k = db::OpenDatabase(gdbkvx);
        k.Execute(QStringLiteral(
                      "INSERT INTO [Läheteotsikot] ([Istunto], [Laskuntunniste], [Vaihe], [Laskunnumero], "
                      "[Päivämäärä], [Asiakasnumero], [Laskutusnimi], [Ale %], [Ale e], [Loppusumma], "
                      "[Ei laskuteta]) VALUES ('1.3.2026 10:00', %1, 'lähete', %2, %3, '7', 'Asiakas Oy', "
                      "5, %4, %5, %6)")
                      .arg(db::sql::quote(numero), db::sql::quote(tilaus), db::sql::quote(pvm),
                           QString::number(ale), QString::number(summa),
                           merkki.isNull() ? QStringLiteral("Null") : db::sql::quote(merkki)));
        // Rows go in backwards so their order comes from Järjestys, not from the table.
        for (int j = rivit; j >= 1; --j) {
            k.Execute(QStringLiteral(
                          "INSERT INTO [Läheterivit] ([Laskuntunniste], [Laskunnumero], [Tuotenumero], "
                          "[Määrä], [Tilattu kpl], [Toimitettu kpl], [Toimittamatta kpl], [a-hinta], "
                          "[yhteensä e], [ale e], [netto e], [alv e], [brutto e], [Järjestys], "
                          "[Tila]) VALUES (%1, %2, 'T%3', 2, 3, 2, 1, %3, %3.5, 0.25, 4, 1, 5, '%3', 'x')")
                          .arg(db::sql::quote(numero), db::sql::quote(tilaus), QString::number(j)));
        }
        k.Close();
    }

    QStringList kysy(const QString& polku, const QString& sql) {
        db::Database k = db::OpenDatabase(polku, false, true);
        db::Recordset rs = k.OpenRecordset(sql, db::dbOpenSnapshot);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList r;
            for (int i = 0; i < rs.getFields().Count(); ++i)
                r << (rs[i].Value().isValid() ? rs[i].Value().toString() : QStringLiteral("NULL"));
            out << r.join('|');
        }
        rs.Close();
        k.Close();
        return out;
    }
    QStringList merkit() {
        return kysy(
            gdbkvx,
            "SELECT [Laskuntunniste], [Ei laskuteta] FROM [Läheteotsikot] ORDER BY Val([Laskuntunniste])");
    }
    QStringList siirretyt(const QString& polku) {
        return kysy(polku, "SELECT [Laskuntunniste] FROM [Laheteotsikot]");
    }

    // Plays the dialog: field, bounds, check box and file name typed, OK pressed.
    void dialogi(const QString& kentta, const QString& ala, const QString& yla, bool myos,
                 const QString& nimi) {
        h->onModal<frmLahetteidenSiirto>([=, this](frmLahetteidenSiirto& d) {
            h->choose(d.lstKentta, kentta);
            d.txtAlaraja.setText(ala);
            d.txtYlaraja.setText(yla);
            d.chkVieMyosLaskutetut.setValue(myos ? 1 : 0);
            d.txtTstoNimi.setText(nimi);
            h->click(d.cmdOK);
            if (d.Visible()) d.Unload();
        });
        LaheteSiirto::mnuSiirtotiedosto_Click();
        h->clearModalHandlers();
    }
};

TEST_F(LaheteSiirtoTest, TransferFileHasTheInvoicingProgramsTablesAndColumns) {
    const QString polku = gFirmanPolku + "t.qcx";
    LaheteSiirto::LuoSiirtotiedosto(polku);
    db::Database k = db::OpenDatabase(polku, false, true);
    EXPECT_EQ(k.getTableDefs().names(), QStringList({"Laheteotsikot", "Laheterivit"}));
    auto sarakkeet = [&](const QString& taulu) {
        QStringList out;
        const db::FieldDefs f = k.getTableDefs()[taulu].Fields();
        for (int i = 0; i < f.Count(); ++i)
            out << f[i].Name() + (f[i].Type() == db::dbDouble ? ":D" : "");
        return out;
    };
    const QStringList ots = sarakkeet("Laheteotsikot");
    ASSERT_EQ(ots.size(), 34);
    EXPECT_EQ(ots.mid(24, 10),
              QStringList({"Toimitus", "Ale %:D", "Ale mk:D", "Loppusumma:D", "Lisätieto1", "Lisätieto2",
                           "Lisätieto3", "Lisätieto4", "Lisätieto5", "Lisätieto6"}));
    EXPECT_EQ(sarakkeet("Laheterivit"),
              QStringList({"Istunto",      "Laskuntunniste",  "Laskunnumero", "Päivämäärä", "Asiakasnumero",
                           "Tuotenumero",  "Tuoteryhmä",      "Nimike",       "Määrä:D",    "Tilattu:D",
                           "Toimitettu:D", "Jälkitoimitus:D", "Yksikkö",      "a-hinta:D",  "yhteensä mk:D",
                           "ale %:D",      "ale mk:D",        "netto mk:D",   "alv %:D",    "alv mk:D",
                           "brutto mk:D",  "kp-tili",         "Järjestys"}));
    k.Close();
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(LaheteSiirtoTest, RangeTransferCopiesUnmarkedNotesWithRowsAndMarksThem) {
    lahete("5", "3", QString(), 10, "1.3.2026", 250.75, 12.5);
    lahete("6", "6", "   ");
    lahete("7", "6/2", "viety laskutukseen");
    lahete("8", "6/3", "ei laskuteta");
    lahete("50", "9", QString());
    const QString polku = gFirmanPolku + "siirto.qcx";

    h->expectMsgBox("Kopioitu 2 lähetettä tiedostoon " + polku);
    dialogi("Lähetenro", "5", "8", false, "siirto.qcx");
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(siirretyt(polku), QStringList({"5", "6"}));
    EXPECT_EQ(merkit(), QStringList({"5|viety laskutukseen", "6|viety laskutukseen", "7|viety laskutukseen",
                                     "8|ei laskuteta", "50|NULL"}));

    // Header columns by position (Ale e into Ale mk), Lisätieto1..5 empty, the origin in 6.
    EXPECT_EQ(kysy(polku,
                   "SELECT [Laskunnumero], [Päivämäärä], [Asiakasnumero], [Laskutusnimi], [Ale %], [Ale mk], "
                   "[Loppusumma], [Lisätieto1], [Lisätieto5], [Lisätieto6] FROM [Laheteotsikot] "
                   "WHERE [Laskuntunniste] = '5'"),
              QStringList({"3|1.3.2026|7|Asiakas Oy|5|12.5|250.75|NULL|NULL|Korvio Tilaustenkäsittelystä"}));
    // Rows by name, euro amounts in the "mk" columns, in Järjestys order 1..10.
    const QStringList rivit = kysy(polku, "SELECT [Järjestys], [Tilattu], [Toimitettu], [Jälkitoimitus], "
                                          "[yhteensä mk], [ale mk], [brutto mk] FROM [Laheterivit] "
                                          "WHERE [Laskuntunniste] = '5'");
    ASSERT_EQ(rivit.size(), 10);
    for (int j = 0; j < 10; ++j)
        EXPECT_EQ(rivit[j], QString("%1|3|2|1|%1.5|0.25|5").arg(j + 1));

    // A second run of the same range finds nothing new; the file is made anyway, empty.
    h->expectMsgBox("Tiedosto " + polku + " on jo levyllä", forms::vbYes);
    h->expectMsgBox("Ei lähetteitä ko. rajoitusehdoilla");
    dialogi("Lähetenro", "5", "8", false, "siirto.qcx");
    EXPECT_TRUE(QFile::exists(polku));
    EXPECT_TRUE(siirretyt(polku).isEmpty());
    EXPECT_TRUE(kysy(polku, "SELECT * FROM [Laheterivit]").isEmpty());

    // With the check box the marked ones go again; other text stays out.
    h->expectMsgBox("on jo levyllä", forms::vbYes);
    h->expectMsgBox("Kopioitu 3 lähetettä");
    dialogi("Lähetenro", "5", "8", true, "siirto.qcx");
    EXPECT_EQ(siirretyt(polku), QStringList({"5", "6", "7"}));
}

TEST_F(LaheteSiirtoTest, ANoteWithoutANumberIsNeitherCountedNorCopied) {
    lahete("5", "3", QString(), 2, "1.3.2026", 50);
    {
        // A header whose number is empty: no copy or mark can name it.
        db::Database k = db::OpenDatabase(gdbkvx);
        k.Execute("INSERT INTO [Läheteotsikot] ([Laskuntunniste], [Loppusumma]) VALUES (Null, 40)");
        k.Close();
    }
    const QString polku = gFirmanPolku + "siirto.qcx";
    h->expectMsgBox("Kopioitu 1 lähetettä tiedostoon " + polku);
    dialogi("Loppusumma", "0", "100", false, "siirto.qcx");
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(siirretyt(polku), QStringList({"5"}));
    EXPECT_EQ(kysy(gdbkvx, "SELECT [Laskuntunniste], [Ei laskuteta] FROM [Läheteotsikot] ORDER BY [Loppusumma]"),
              QStringList({"NULL|NULL", "5|viety laskutukseen"}));
}

TEST_F(LaheteSiirtoTest, RangeFieldsSelectByValue) {
    lahete("5", "6", QString(), 1, "28.2.2026", 10);
    lahete("6", "6/2", QString(), 1, "1.3.2026", 99.5);
    lahete("7", "6/3", QString(), 1, "15.3.2026", 100);
    lahete("50", "60", QString(), 1, "2.3.2026", 1000);
    struct Tapaus {
        const char* kentta;
        const char* ala;
        const char* yla;
        QStringList odotettu;
    } tapaukset[] = {
        {"Lähetenro", "5", "7", {"5", "6", "7"}},
        {"Tilausnro", "6", "6", {"5", "6", "7"}},
        {"Päivämäärä", "1.3.2026", "2.3.2026", {"6", "50"}},
        {"Loppusumma", "", "99,5", {"5", "6"}},
        {"Loppusumma", "1 000", "2000", {"50"}},
    };
    for (const Tapaus& t : tapaukset) {
        LaheteSiirto::Rajaus r{t.kentta, t.ala, t.yla, true};
        EXPECT_EQ(LaheteSiirto::valitseLahetteet(r), t.odotettu) << t.kentta << " " << t.ala;
    }
    // Bounds that read as no value fail instead of selecting something.
    for (auto [kentta, ala] :
         {std::pair{"Lähetenro", ""}, {"Päivämäärä", "5"}, {"Tilausnro", "x"}, {"", "1"}}) {
        LaheteSiirto::Rajaus r{kentta, ala, "9", false};
        EXPECT_THROW(LaheteSiirto::valitseLahetteet(r), korvio::RuntimeError) << kentta << " " << ala;
    }
    // Quotes in a bound change nothing in the statement: they just are no number.
    LaheteSiirto::Rajaus r{"Lähetenro", "1' OR '1'='1", "9", false};
    EXPECT_THROW(LaheteSiirto::valitseLahetteet(r), korvio::RuntimeError);
}

// Notes of one numeric value (a note and its back orders, 8/2 stored before 8) go in the order
// they were stored, with their headers and rows, whichever field the range goes by.
TEST_F(LaheteSiirtoTest, NotesOfOneValueGoInTheOrderTheyWereStored) {
    lahete("8/2", "80", QString(), 2);
    lahete("9", "90", QString(), 1);
    lahete("8", "80", QString(), 3);
    lahete("8/3", "80", QString(), 1);
    const QString polku = gFirmanPolku + "siirto.qcx";
    const struct {
        const char* kentta;
        const char* ala;
        const char* yla;
        QStringList lahetteet;
    } tapaukset[] = {
        {"Lähetenro", "8", "8", {"8/2", "8", "8/3"}},
        {"Tilausnro", "80", "90", {"8/2", "8", "8/3", "9"}},
        {"Päivämäärä", "1.3.2026", "1.3.2026", {"8/2", "8", "8/3", "9"}},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kentta);
        QFile::remove(polku);
        h->expectMsgBox(QString("Kopioitu %1 lähetettä tiedostoon ").arg(t.lahetteet.size()) + polku);
        dialogi(t.kentta, t.ala, t.yla, true, "siirto.qcx");
        EXPECT_EQ(siirretyt(polku), t.lahetteet);
        QStringList rivit;
        for (const QString& n : t.lahetteet)
            for (int j = 1; j <= (n == "8" ? 3 : n == "8/2" ? 2 : 1); ++j)
                rivit << n + "|" + QString::number(j);
        EXPECT_EQ(kysy(polku, "SELECT [Laskuntunniste], [Järjestys] FROM [Laheterivit]"), rivit);
    }
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(LaheteSiirtoTest, DialogRefusesSlashAndReportsBadBoundsKeepingTheOldFile) {
    lahete("5", "5", QString());
    const QString polku = gFirmanPolku + "vanha.qcx";
    LaheteSiirto::LuoSiirtotiedosto(polku);
    h->onModal<frmLahetteidenSiirto>([&](frmLahetteidenSiirto& d) {
        EXPECT_EQ(d.lstKentta.ListCount(), 5);
        h->choose(d.lstKentta, "Lähetenro");
        d.txtTstoNimi.setText("uusi.qcx");
        d.txtAlaraja.setText("100/2");
        d.txtYlaraja.setText("200");
        h->expectMsgBox("Älä käytä ala- tai ylärajassa /-merkkiä.");
        h->click(d.cmdOK);
        EXPECT_TRUE(d.Visible());
        EXPECT_FALSE(QFile::exists(gFirmanPolku + "uusi.qcx"));

        d.txtTstoNimi.setText("vanha.qcx");
        d.txtAlaraja.setText("");
        h->expectMsgBox("on jo levyllä", forms::vbYes);
        h->click(d.cmdOK);
        EXPECT_TRUE(d.Visible());
        ASSERT_EQ(raportit.size(), 1);
        EXPECT_TRUE(raportit[0].contains("5427")) << raportit[0].toStdString();
        EXPECT_TRUE(raportit[0].contains("cmdOK_Click"));
        h->click(d.cmdPeruuta);
    });
    LaheteSiirto::mnuSiirtotiedosto_Click();
    EXPECT_TRUE(QFile::exists(polku));
    EXPECT_EQ(merkit(), QStringList({"5|NULL"}));

    // The choices typed are read back next time, the name as typed.
    h->onModal<frmLahetteidenSiirto>([&](frmLahetteidenSiirto& d) {
        EXPECT_EQ(d.txtTstoNimi.Text(), "vanha.qcx");
        EXPECT_EQ(d.lstKentta.Text(), "Lähetenro");
        EXPECT_EQ(d.txtYlaraja.Text(), "200");
        d.Unload();
    });
    LaheteSiirto::mnuSiirtotiedosto_Click();
}

// The company's database named as the transfer file (by its name alone, which the dialog takes
// into the company folder, or as its journal): the user is told in Finnish which file it is,
// the dialog stays, and the company stays byte for byte with its notes unmarked. The transfer
// routine below the dialog refuses it as well.
TEST_F(LaheteSiirtoTest, TheTransferNeverReplacesTheCompanyDatabase) {
    // As start-up has it.
    gDataKansio = scratch.path() + "/data/";
    Aloitus::asennaTietokantasuoja();
    lahete("5", "5", QString());
    const QString kanta = QFileInfo(gdbkvx).canonicalFilePath();
    const auto tavut = [] {
        QFile f(gdbkvx);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray ennen = tavut();
    const struct {
        const char* kirjoitettu;
        QString viesti;
    } tapaukset[] = {
        {"firma.kvx", "Tiedosto " + kanta + " on yrityksen tietokanta"},
        {"firma.kvx-journal", "Tiedosto " + kanta + "-journal kuuluu yrityksen tietokantaan"},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kirjoitettu);
        h->onModal<frmLahetteidenSiirto>([&](frmLahetteidenSiirto& d) {
            h->choose(d.lstKentta, "Lähetenro");
            d.txtAlaraja.setText("");
            h->type(d.txtAlaraja, "1");
            d.txtYlaraja.setText("");
            h->type(d.txtYlaraja, "9");
            d.txtTstoNimi.setText("");
            h->type(d.txtTstoNimi, t.kirjoitettu);
            h->expectMsgBox(t.viesti);
            h->click(d.cmdOK);
            EXPECT_TRUE(d.Visible());
            h->click(d.cmdPeruuta);
        });
        LaheteSiirto::mnuSiirtotiedosto_Click();
        h->clearModalHandlers();
        EXPECT_TRUE(tavut() == ennen);
        EXPECT_FALSE(QFileInfo::exists(gdbkvx + "-journal"));
        EXPECT_EQ(merkit(), QStringList({"5|NULL"}));
    }
    try {
        LaheteSiirto::LuoSiirtotiedosto(gdbkvx);
        ADD_FAILURE() << "the company database was replaced";
    } catch (const korvio::RuntimeError& e) {
        EXPECT_TRUE(e.description.startsWith("Tiedosto " + kanta + " on yrityksen tietokanta"));
    }
    EXPECT_TRUE(tavut() == ennen);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(LaheteSiirtoTest, SingleNoteGoesToTheFixedFileAndAsksTheSecondTime) {
    frmMyyntitilaus& w = []() -> frmMyyntitilaus& {
        Myyntitilaus::KaynnistaMyyntitilaus(gdbkvx);
        return *forms::loadedInstance<frmMyyntitilaus>();
    }();
    lahete("12", "4", QString(), 2);
    lahete("13", "4/2", QString());
    LsGlobaalit::gAvattuTunniste = "12";
    int tallennettu = 0;
    auto tallenna = [&](frmMyyntitilaus&) {
        ++tallennettu;
        return true;
    };
    const QString polku = gFirmanPolku + "~xa2xc.tmp";

    w.cmdLaskutukseen.setVisible(true);
    h->expectMsgBox(
        "Siirry Korvio Lähetelaskutuksen laskunsyöttötilaan ja paina Tilaustenkäsittelystä-painiketta");
    LaheteSiirto::cmdLaskutukseen_Click(w, tallenna);
    EXPECT_EQ(tallennettu, 1);
    EXPECT_FALSE(w.cmdLaskutukseen.Visible());
    EXPECT_EQ(siirretyt(polku), QStringList({"12"}));
    EXPECT_EQ(kysy(polku, "SELECT [Järjestys] FROM [Laheterivit]"), QStringList({"1", "2"}));
    EXPECT_EQ(merkit(), QStringList({"12|viety laskutukseen", "13|NULL"}));

    // Again: the question; No leaves the fresh file empty.
    h->expectMsgBox("Tämä lähete on jo aiemmin viety", forms::vbNo);
    LaheteSiirto::cmdLaskutukseen_Click(w, tallenna);
    EXPECT_TRUE(siirretyt(polku).isEmpty());
    h->expectMsgBox("Tämä lähete on jo aiemmin viety", forms::vbYes);
    h->expectMsgBox("Siirry Korvio");
    LaheteSiirto::cmdLaskutukseen_Click(w, tallenna);
    EXPECT_EQ(siirretyt(polku), QStringList({"12"}));

    // A note whose mark holds other text goes without a question and is then marked.
    lahete("14", "5", "ei laskuteta");
    LsGlobaalit::gAvattuTunniste = "14";
    h->expectMsgBox("Siirry Korvio");
    LaheteSiirto::cmdLaskutukseen_Click(w, tallenna);
    EXPECT_EQ(siirretyt(polku), QStringList({"14"}));
    EXPECT_EQ(merkit().last(), "14|viety laskutukseen");

    // Nothing happens while a dispatch from stock is running.
    Tilausikkunat::gKirjataanLahetetyksi = true;
    const int ennen = tallennettu;
    LaheteSiirto::cmdLaskutukseen_Click(w, tallenna);
    Tilausikkunat::gKirjataanLahetetyksi = false;
    EXPECT_EQ(tallennettu, ennen);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// Several notes as a company holds them after months of use: rows stored out of their Järjestys
// order (10 after 9, two rows of one Järjestys, one without), two headers of one number, a header
// without a number, a number with a letter outside ASCII, texts with quotes, marks of every kind.
// The range transfer (picked from the sales window's File menu, the check box ticked) and the
// single-note transfer, of a note numbered in ASCII and of one that is not, each write exactly
// this file, header by header and row by row, and mark exactly these notes.
TEST_F(LaheteSiirtoTest, TransferFileHoldsThePickedNotesInTheirOrder) {
    frmMyyntitilaus& w = myynti();
    {
        db::Database k = db::OpenDatabase(gdbkvx);
        k.BeginTrans();
        const auto otsikko = [&](const QVariant& numero, const QString& nimi, const QVariant& merkki, double ale) {
            k.executeWith("INSERT INTO [Läheteotsikot] ([Istunto], [Laskuntunniste], [Vaihe], [Laskunnumero], "
                          "[Päivämäärä], [Asiakasnumero], [Laskutusnimi], [Toimitusosoite], [Viitteenne], [Ale %], "
                          "[Ale e], [Loppusumma], [Ei laskuteta]) VALUES ('1.3.2026 10:00', ?, 'lähete', ?, "
                          "'2.3.2026', '7', ?, 'Kuja 1 \"B\"', 'Pekan ''tilaus''', 5, ?, 99.5, ?)",
                          {numero, numero.isNull() ? QVariant() : QVariant(numero.toString() + "00"), nimi, ale,
                           merkki});
        };
        const auto rivi = [&](const QVariant& numero, const QVariant& jarjestys, const QString& nimike) {
            k.executeWith("INSERT INTO [Läheterivit] ([Laskuntunniste], [Laskunnumero], [Tuotenumero], [Nimike], "
                          "[Määrä], [Tilattu kpl], [Toimitettu kpl], [Toimittamatta kpl], [a-hinta], [yhteensä e], "
                          "[ale e], [brutto e], [Järjestys], [Tila]) VALUES (?, '1', 'T', ?, 2, 3, 2, 1, 1.25, 2.5, "
                          "0.1, 3.1, ?, 'lähete')",
                          {numero, nimike, jarjestys});
        };
        otsikko("10", "Kymppi Oy", QVariant(), 1);
        for (const char* j : {"3", "1", "10", "2", "9"})
            rivi("10", j, QString("rivi %1").arg(j));
        otsikko("2", "O'Brien \"Oy\"", "", 2);
        rivi("2", "2", "toinen");
        rivi("2", "1", "eka 'a'");
        rivi("2", QVariant(), "ilman järjestystä");
        rivi("2", "1", "eka \"b\"");
        otsikko("5", "Viisi A", "  ", 3);
        rivi("5", "2", "viiden toinen");
        otsikko(QVariant(), "Numeroton", QVariant(), 4);
        rivi(QVariant(), "1", "numeroton rivi");
        otsikko("5", "Viisi B", QVariant(), 5);
        rivi("5", "1", "viiden eka");
        otsikko("7", "Seiska", "viety laskutukseen", 6);
        rivi("7", "1", "seiskan rivi");
        otsikko("8", "Kasi", "ei laskuteta", 7);
        rivi("8", "1", "kasin rivi");
        otsikko("3", "Kolmonen ilman rivejä", QVariant(), 8);
        otsikko("Ä12", "Äätsi", QVariant(), 9);
        rivi("Ä12", "1", "ä-rivi");
        rivi("99", "1", "rivi ilman otsikkoa");
        k.CommitTrans();
        k.Close();
    }
    const auto tiedosto = [&](const QString& polku) {
        return kysy(polku, "SELECT * FROM [Laheteotsikot]") + QStringList{"--"} +
               kysy(polku, "SELECT * FROM [Laheterivit]");
    };
    const auto merkit = [&] {
        return kysy(gdbkvx, "SELECT [Laskuntunniste], [Laskutusnimi], [Ei laskuteta] FROM [Läheteotsikot]");
    };
    const QString polku = gFirmanPolku + "siirto.qcx";
    h->onModal<frmLahetteidenSiirto>([&](frmLahetteidenSiirto& d) {
        h->choose(d.lstKentta, "Lähetenro");
        h->type(d.txtAlaraja, "1");
        h->type(d.txtYlaraja, "100");
        h->click(d.chkVieMyosLaskutetut);
        h->type(d.txtTstoNimi, "siirto.qcx");
        h->expectMsgBox("Kopioitu 5 lähetettä tiedostoon " + polku);
        h->click(d.cmdOK);
    });
    h->pick(w.mnuSiirtotiedosto);
    h->clearModalHandlers();
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    const QStringList valilta = {
        R"(1.3.2026 10:00|2|lähete|200|2.3.2026|7|O'Brien "Oy"|NULL|NULL|NULL|NULL|NULL|NULL|NULL|Kuja 1 "B"|NULL|NULL|NULL|NULL|NULL|NULL|NULL|Pekan 'tilaus'|NULL|NULL|5|2|99.5|NULL|NULL|NULL|NULL|NULL|Korvio Tilaustenkäsittelystä)",
        R"(1.3.2026 10:00|3|lähete|300|2.3.2026|7|Kolmonen ilman rivejä|NULL|NULL|NULL|NULL|NULL|NULL|NULL|Kuja 1 "B"|NULL|NULL|NULL|NULL|NULL|NULL|NULL|Pekan 'tilaus'|NULL|NULL|5|8|99.5|NULL|NULL|NULL|NULL|NULL|Korvio Tilaustenkäsittelystä)",
        R"(1.3.2026 10:00|5|lähete|500|2.3.2026|7|Viisi A|NULL|NULL|NULL|NULL|NULL|NULL|NULL|Kuja 1 "B"|NULL|NULL|NULL|NULL|NULL|NULL|NULL|Pekan 'tilaus'|NULL|NULL|5|3|99.5|NULL|NULL|NULL|NULL|NULL|Korvio Tilaustenkäsittelystä)",
        R"(1.3.2026 10:00|5|lähete|500|2.3.2026|7|Viisi B|NULL|NULL|NULL|NULL|NULL|NULL|NULL|Kuja 1 "B"|NULL|NULL|NULL|NULL|NULL|NULL|NULL|Pekan 'tilaus'|NULL|NULL|5|5|99.5|NULL|NULL|NULL|NULL|NULL|Korvio Tilaustenkäsittelystä)",
        R"(1.3.2026 10:00|7|lähete|700|2.3.2026|7|Seiska|NULL|NULL|NULL|NULL|NULL|NULL|NULL|Kuja 1 "B"|NULL|NULL|NULL|NULL|NULL|NULL|NULL|Pekan 'tilaus'|NULL|NULL|5|6|99.5|NULL|NULL|NULL|NULL|NULL|Korvio Tilaustenkäsittelystä)",
        R"(1.3.2026 10:00|10|lähete|1000|2.3.2026|7|Kymppi Oy|NULL|NULL|NULL|NULL|NULL|NULL|NULL|Kuja 1 "B"|NULL|NULL|NULL|NULL|NULL|NULL|NULL|Pekan 'tilaus'|NULL|NULL|5|1|99.5|NULL|NULL|NULL|NULL|NULL|Korvio Tilaustenkäsittelystä)",
        R"(--)",
        R"(NULL|2|1|NULL|NULL|T|NULL|ilman järjestystä|2|3|2|1|NULL|1.25|2.5|NULL|0.1|NULL|NULL|NULL|3.1|NULL|NULL)",
        R"(NULL|2|1|NULL|NULL|T|NULL|eka 'a'|2|3|2|1|NULL|1.25|2.5|NULL|0.1|NULL|NULL|NULL|3.1|NULL|1)",
        R"(NULL|2|1|NULL|NULL|T|NULL|eka "b"|2|3|2|1|NULL|1.25|2.5|NULL|0.1|NULL|NULL|NULL|3.1|NULL|1)",
        R"(NULL|2|1|NULL|NULL|T|NULL|toinen|2|3|2|1|NULL|1.25|2.5|NULL|0.1|NULL|NULL|NULL|3.1|NULL|2)",
        R"(NULL|5|1|NULL|NULL|T|NULL|viiden eka|2|3|2|1|NULL|1.25|2.5|NULL|0.1|NULL|NULL|NULL|3.1|NULL|1)",
        R"(NULL|5|1|NULL|NULL|T|NULL|viiden toinen|2|3|2|1|NULL|1.25|2.5|NULL|0.1|NULL|NULL|NULL|3.1|NULL|2)",
        R"(NULL|7|1|NULL|NULL|T|NULL|seiskan rivi|2|3|2|1|NULL|1.25|2.5|NULL|0.1|NULL|NULL|NULL|3.1|NULL|1)",
        R"(NULL|10|1|NULL|NULL|T|NULL|rivi 1|2|3|2|1|NULL|1.25|2.5|NULL|0.1|NULL|NULL|NULL|3.1|NULL|1)",
        R"(NULL|10|1|NULL|NULL|T|NULL|rivi 2|2|3|2|1|NULL|1.25|2.5|NULL|0.1|NULL|NULL|NULL|3.1|NULL|2)",
        R"(NULL|10|1|NULL|NULL|T|NULL|rivi 3|2|3|2|1|NULL|1.25|2.5|NULL|0.1|NULL|NULL|NULL|3.1|NULL|3)",
        R"(NULL|10|1|NULL|NULL|T|NULL|rivi 9|2|3|2|1|NULL|1.25|2.5|NULL|0.1|NULL|NULL|NULL|3.1|NULL|9)",
        R"(NULL|10|1|NULL|NULL|T|NULL|rivi 10|2|3|2|1|NULL|1.25|2.5|NULL|0.1|NULL|NULL|NULL|3.1|NULL|10)",
    };
    EXPECT_EQ(tiedosto(polku), valilta) << tiedosto(polku).join("\n").toStdString();
    const QStringList merkitty = {
        R"(10|Kymppi Oy|viety laskutukseen)",
        R"(2|O'Brien "Oy"|viety laskutukseen)",
        R"(5|Viisi A|viety laskutukseen)",
        R"(NULL|Numeroton|NULL)",
        R"(5|Viisi B|viety laskutukseen)",
        R"(7|Seiska|viety laskutukseen)",
        R"(8|Kasi|ei laskuteta)",
        R"(3|Kolmonen ilman rivejä|viety laskutukseen)",
        R"(Ä12|Äätsi|NULL)",
    };
    EXPECT_EQ(merkit(), merkitty) << merkit().join("\n").toStdString();

    // The note of two headers alone, from the button of the window it is open in.
    LsGlobaalit::gAvattuTunniste = "5";
    w.cmdLaskutukseen.setVisible(true);
    h->expectMsgBox("Tämä lähete on jo aiemmin viety", forms::vbYes);
    h->expectMsgBox("Siirry Korvio Lähetelaskutuksen laskunsyöttötilaan");
    LaheteSiirto::cmdLaskutukseen_Click(w, [](frmMyyntitilaus&) { return true; });
    const QStringList yksi = {
        R"(1.3.2026 10:00|5|lähete|500|2.3.2026|7|Viisi A|NULL|NULL|NULL|NULL|NULL|NULL|NULL|Kuja 1 "B"|NULL|NULL|NULL|NULL|NULL|NULL|NULL|Pekan 'tilaus'|NULL|NULL|5|3|99.5|NULL|NULL|NULL|NULL|NULL|Korvio Tilaustenkäsittelystä)",
        R"(1.3.2026 10:00|5|lähete|500|2.3.2026|7|Viisi B|NULL|NULL|NULL|NULL|NULL|NULL|NULL|Kuja 1 "B"|NULL|NULL|NULL|NULL|NULL|NULL|NULL|Pekan 'tilaus'|NULL|NULL|5|5|99.5|NULL|NULL|NULL|NULL|NULL|Korvio Tilaustenkäsittelystä)",
        R"(--)",
        R"(NULL|5|1|NULL|NULL|T|NULL|viiden eka|2|3|2|1|NULL|1.25|2.5|NULL|0.1|NULL|NULL|NULL|3.1|NULL|1)",
        R"(NULL|5|1|NULL|NULL|T|NULL|viiden toinen|2|3|2|1|NULL|1.25|2.5|NULL|0.1|NULL|NULL|NULL|3.1|NULL|2)",
    };
    EXPECT_EQ(tiedosto(gFirmanPolku + "~xa2xc.tmp"), yksi)
        << tiedosto(gFirmanPolku + "~xa2xc.tmp").join("\n").toStdString();
    EXPECT_EQ(merkit(), merkitty);

    // A note whose number has a letter outside ASCII, never transferred: no question.
    LsGlobaalit::gAvattuTunniste = "Ä12";
    h->expectMsgBox("Siirry Korvio Lähetelaskutuksen laskunsyöttötilaan");
    LaheteSiirto::cmdLaskutukseen_Click(w, [](frmMyyntitilaus&) { return true; });
    const QStringList aakkonen = {
        R"(1.3.2026 10:00|Ä12|lähete|Ä1200|2.3.2026|7|Äätsi|NULL|NULL|NULL|NULL|NULL|NULL|NULL|Kuja 1 "B"|NULL|NULL|NULL|NULL|NULL|NULL|NULL|Pekan 'tilaus'|NULL|NULL|5|9|99.5|NULL|NULL|NULL|NULL|NULL|Korvio Tilaustenkäsittelystä)",
        R"(--)",
        R"(NULL|Ä12|1|NULL|NULL|T|NULL|ä-rivi|2|3|2|1|NULL|1.25|2.5|NULL|0.1|NULL|NULL|NULL|3.1|NULL|1)",
    };
    EXPECT_EQ(tiedosto(gFirmanPolku + "~xa2xc.tmp"), aakkonen)
        << tiedosto(gFirmanPolku + "~xa2xc.tmp").join("\n").toStdString();
    EXPECT_EQ(merkit().last(), "Ä12|Äätsi|viety laskutukseen");
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// The transfer moves only what is stored: after a failed save, or when no stored note has
// the window's identifier, nothing is transferred, the user is told so and the button
// stays for another try.
TEST_F(LaheteSiirtoTest, SingleNoteTransferStopsWhenNothingCanBeTransferred) {
    frmMyyntitilaus& w = []() -> frmMyyntitilaus& {
        Myyntitilaus::KaynnistaMyyntitilaus(gdbkvx);
        return *forms::loadedInstance<frmMyyntitilaus>();
    }();
    lahete("12", "4", QString(), 2);
    const QString polku = gFirmanPolku + "~xa2xc.tmp";
    struct Tapaus {
        const char* nimi;
        bool tallentuu;
        QString tunniste;
        QString viesti;
    } const tapaukset[] = {
        {"save failed", false, "12",
         "Lähetettä ei siirretty laskutukseen, koska sen tallennus ei onnistunut."},
        {"no stored note", true, "99", "Lähetettä ei löytynyt tallennettuna"},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        LsGlobaalit::gAvattuTunniste = t.tunniste;
        w.cmdLaskutukseen.setVisible(true);
        h->expectMsgBox(t.viesti);
        LaheteSiirto::cmdLaskutukseen_Click(w, [&](frmMyyntitilaus&) { return t.tallentuu; });
        EXPECT_TRUE(h->pendingExpectations().isEmpty()) << h->pendingExpectations().join("; ").toStdString();
        EXPECT_TRUE(!QFile::exists(polku) || siirretyt(polku).isEmpty());
        EXPECT_EQ(merkit(), QStringList({"12|NULL"}));
        EXPECT_TRUE(w.cmdLaskutukseen.Visible());
    }
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

} // namespace

// The transfer file's name typed as a user types it: "~" is the home folder, a bare name lies
// in the company folder (without its blanks), a relative name with folders and a folder that
// is not there are refused in Finnish and nothing is made; the user's own link leads to the
// file it points to, which is replaced, and stays a link.
TEST_F(LaheteSiirtoTest, TypedNamesOfTheTransferFile) {
    const QString koti = scratch.path() + "/koti"; // the fixture's home folder
    lahete("5", "5", QString());
    const QString vanha = scratch.path() + "/usb/vanha.qcx";
    QDir().mkpath(scratch.path() + "/usb");
    {
        QFile f(vanha);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("vanha");
    }
    const QString oma = scratch.path() + "/oma.qcx";
    ASSERT_TRUE(QFile::link(vanha, oma));
    const auto u8 = [](const char* s) { return QString::fromUtf8(s); };
    const struct {
        QString kirjoitettu;
        QStringList laatikot; // the boxes, in order; each answered Yes or OK
        QString tiedosto;     // the transfer file, "" when none is made
    } tapaukset[] = {
        {"~/x.qcx", {u8("Kopioitu 1 lähetettä tiedostoon ") + koti + "/x.qcx"}, koti + "/x.qcx"},
        {"~", {"Kansio " + koti + " ei kelpaa siirtotiedoston nimeksi."}, {}},
        {"x/y.qcx", {u8("Nimeä x/y.qcx ei voi käyttää: se ei ole koko polku")}, {}},
        {u8("Ä.qcx"),
         {u8("Kopioitu 1 lähetettä tiedostoon ") + gFirmanPolku + u8("Ä.qcx")},
         gFirmanPolku + u8("Ä.qcx")},
        {"siirto.qcx ",
         {u8("Kopioitu 1 lähetettä tiedostoon ") + gFirmanPolku + "siirto.qcx"},
         gFirmanPolku + "siirto.qcx"},
        {oma,
         {"Tiedosto " + vanha + u8(" on jo levyllä."), u8("Kopioitu 1 lähetettä tiedostoon ") + vanha},
         vanha},
        {scratch.path() + "/puuttuu/s.qcx",
         {"Siirtotiedostoa " + scratch.path() + "/puuttuu/s.qcx ei tallennettu, koska kansiota " +
          scratch.path() + "/puuttuu ei ole."},
         {}},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kirjoitettu.toStdString());
        h->onModal<frmLahetteidenSiirto>([&](frmLahetteidenSiirto& d) {
            h->choose(d.lstKentta, "Lähetenro");
            for (forms::TextBox* b : {&d.txtAlaraja, &d.txtYlaraja, &d.txtTstoNimi})
                b->setText("");
            h->type(d.txtAlaraja, "1");
            h->type(d.txtYlaraja, "9");
            // Notes transferred before go again.
            if (d.chkVieMyosLaskutetut.Value() != 1) h->click(d.chkVieMyosLaskutetut);
            h->type(d.txtTstoNimi, t.kirjoitettu);
            for (const QString& l : t.laatikot)
                h->expectMsgBox(l, l.contains(u8("on jo levyllä")) ? forms::vbYes : forms::vbOK);
            h->click(d.cmdOK);
            if (d.Visible()) h->click(d.cmdPeruuta);
        });
        LaheteSiirto::mnuSiirtotiedosto_Click();
        h->clearModalHandlers();
        if (!t.tiedosto.isEmpty()) EXPECT_EQ(siirretyt(t.tiedosto), QStringList{"5"});
    }
    EXPECT_TRUE(QFileInfo(oma).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(gFirmanPolku + "~"));
    EXPECT_FALSE(QFileInfo::exists(gFirmanPolku + "siirto.qcx "));
    EXPECT_FALSE(QFileInfo::exists(scratch.path() + "/puuttuu"));
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

namespace {

// The company's notes 1..10, sixty rows each with a long name, so that their transfer file is
// some hundred kilobytes; notes 1..3 went earlier into siirto.qcx on an exFAT stick, as a
// desktop mounts one, and are marked.
class LaheteSiirtoTikulleTest : public LaheteSiirtoTest {
  protected:
    void SetUp() override {
        LaheteSiirtoTest::SetUp();
        kansio = scratch.path() + "/tikku";
        tikku = std::make_unique<testsupport::UsbStick>(kansio, testsupport::UsbStick::Format::Exfat, 16 << 20,
                                                       022, ::geteuid());
        if (!tikku->ok()) GTEST_SKIP() << tikku->why().toStdString();
        polku = kansio + "/siirto.qcx";
        for (int n = 1; n <= 10; ++n)
            lahete(QString::number(n), QString::number(100 + n), QString(), 60);
        db::Database k = db::OpenDatabase(gdbkvx);
        k.Execute("UPDATE [Läheterivit] SET [Nimike] = " + db::sql::quote(QString("Pitkä nimike ").repeated(12)));
        k.Close();
        h->expectMsgBox("Kopioitu 3 lähetettä tiedostoon " + polku);
        siirra("1", "3");
        vanha = tavut();
        ASSERT_FALSE(vanha.isEmpty());
        ASSERT_EQ(merkityt(), QStringList({"1", "2", "3"}));
    }
    void TearDown() override {
        LaheteSiirtoTest::TearDown();
        tikku.reset();
    }

    // Plays the range dialog as the user does: the field picked, the bounds and the file's
    // name typed, "siirrä myös ne lähetteet, jotka on jo aiemmin siirretty" ticked when asked,
    // OK pressed; the dialog closed when it stays open.
    void siirra(const QString& ala, const QString& yla, bool myos = false) {
        h->onModal<frmLahetteidenSiirto>([=, this](frmLahetteidenSiirto& d) {
            h->choose(d.lstKentta, "Lähetenro");
            for (forms::TextBox* b : {&d.txtAlaraja, &d.txtYlaraja, &d.txtTstoNimi})
                b->setText("");
            h->type(d.txtAlaraja, ala);
            h->type(d.txtYlaraja, yla);
            if ((d.chkVieMyosLaskutetut.Value() == 1) != myos) h->click(d.chkVieMyosLaskutetut);
            h->type(d.txtTstoNimi, polku);
            h->click(d.cmdOK);
            if (d.Visible()) h->click(d.cmdPeruuta);
        });
        LaheteSiirto::mnuSiirtotiedosto_Click();
        h->clearModalHandlers();
    }
    // Notes 1..10 again over the earlier file, Yes to replacing it; `sitten`, when given, is
    // the box expected after.
    void kaikkiUudelleen(const QString& sitten = {}) {
        h->expectMsgBox("Tiedosto " + polku + " on jo levyllä. Tallennetaanko sen päälle?", forms::vbYes);
        if (!sitten.isEmpty()) h->expectMsgBox(sitten);
        siirra("1", "10", true);
    }

    QByteArray tavut() const {
        QFile f(polku);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList merkityt() {
        return kysy(gdbkvx, "SELECT [Laskuntunniste] FROM [Läheteotsikot] WHERE [Ei laskuteta] = "
                            "'viety laskutukseen' ORDER BY Val([Laskuntunniste])");
    }
    // What the stick holds at the file's name: "vanha" for the earlier file byte for byte, "uusi"
    // for the new one whole (notes 1..10, every row of each), else what was found.
    QString tikulla(QStringList& lahetteet) {
        const QByteArray b = tavut();
        if (b == vanha) {
            lahetteet = QStringList({"1", "2", "3"});
            return "vanha";
        }
        if (!QFileInfo::exists(polku)) return "no file";
        try {
            lahetteet = kysy(polku, "SELECT [Laskuntunniste] FROM [Laheteotsikot] ORDER BY Val([Laskuntunniste])");
            const QStringList rivit = kysy(polku, "SELECT Count(*) FROM [Laheterivit]");
            QStringList kaikki;
            for (int n = 1; n <= 10; ++n)
                kaikki << QString::number(n);
            if (lahetteet == kaikki && rivit == QStringList{"600"}) return "uusi";
            return QString("notes %1, rows %2").arg(lahetteet.join(','), rivit.join(','));
        } catch (const korvio::RuntimeError& e) {
            return QString("%1 bytes that do not read: %2").arg(b.size()).arg(e.description);
        }
    }
    // The names on the stick that a user sees.
    QStringList nakyvat() const { return QDir(kansio).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
    // Fills the stick so that `tavua` bytes are left.
    void jata(qint64 tavua) {
        const QString varaus = kansio + "/.varaus";
        {
            QFile f(varaus);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(QByteArray(tavua, 'v')), tavua);
        }
        tikku->fill();
        QFile::remove(varaus);
    }

    QString kansio, polku;
    QByteArray vanha;
    std::unique_ptr<testsupport::UsbStick> tikku;
};

// The transfer over an earlier file on a stick with 0, 8 and 64 KB left, answered Yes to
// replacing it: the earlier file stays byte for byte with nothing beside it, the notes keep
// their marks, and one Finnish box (no problem window: a full disk is no fault of the program)
// names the file and its disk and says that the earlier one is as it was. With room again the
// same transfer puts the new file whole and marks every note.
TEST_F(LaheteSiirtoTikulleTest, AFullStickKeepsTheEarlierFileAndTellsItOnce) {
    for (const int kt : {0, 8, 64}) {
        SCOPED_TRACE(std::to_string(kt) + " KB left");
        jata(qint64(kt) << 10);
        raportit.clear();
        const qsizetype laatikoita = h->shownBoxes().size();
        kaikkiUudelleen("Tiedostoa " + polku + " ei tallennettu, ja aiempi tiedosto on ennallaan. Sen levy (" +
                        kansio + ") on täynnä. Vapauta levyltä tilaa ja yritä sitten uudelleen.");
        tikku->unfill();
        EXPECT_EQ(h->shownBoxes().size(), laatikoita + 3) // the window, the question and the full disk
            << h->shownBoxes().mid(laatikoita).join("\n").toStdString();
        EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
        EXPECT_TRUE(tavut() == vanha);
        EXPECT_EQ(nakyvat(), QStringList{"siirto.qcx"});
        EXPECT_EQ(merkityt(), QStringList({"1", "2", "3"}));
    }
    raportit.clear();
    kaikkiUudelleen("Kopioitu 10 lähetettä tiedostoon " + polku);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    QStringList lahetteet;
    EXPECT_EQ(tikulla(lahetteet), "uusi");
    EXPECT_EQ(merkityt(), lahetteet);
    EXPECT_EQ(nakyvat(), QStringList{"siirto.qcx"});
}

// The same transfer run in a child of the test and killed at a random moment of it, twenty
// times: the stick then holds the earlier file byte for byte or the new one whole, and every
// note marked as transferred is in the file on the stick.
TEST_F(LaheteSiirtoTikulleTest, ATransferKilledAtAnyMomentLeavesAFileThatHoldsEveryMarkedNote) {
    const auto alkuun = [&] {
        if (tavut() != vanha) {
            QFile::remove(polku);
            QFile f(polku);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(vanha);
        }
        db::Database k = db::OpenDatabase(gdbkvx);
        k.Execute("UPDATE [Läheteotsikot] SET [Ei laskuteta] = IIf(Val([Laskuntunniste]) <= 3, "
                  "'viety laskutukseen', Null)");
        k.Close();
    };
    const auto aja = [&] {
        kaikkiUudelleen("Kopioitu 10 lähetettä tiedostoon " + polku);
        return raportit.isEmpty() ? 0 : 1;
    };
    QElapsedTimer kello;
    kello.start();
    ASSERT_EQ(testsupport::lapsessa([] {}, aja), 0);
    const qint64 kesto = kello.nsecsElapsed() / 1000;
    QStringList lahetteet;
    ASSERT_EQ(tikulla(lahetteet), "uusi");

    const quint32 siemen = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(siemen));
    QRandomGenerator arpa(siemen);
    int vanhoja = 0, uusia = 0;
    for (int kerta = 0; kerta < 20; ++kerta) {
        alkuun();
        const qint64 viive = qint64(arpa.bounded(double(kesto) * 1.1));
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            try {
                aja();
            } catch (...) {
            }
            ::_exit(0);
        }
        ASSERT_GT(pid, 0);
        ::usleep(useconds_t(viive));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);

        const QString tila = tikulla(lahetteet);
        if (tila == "vanha")
            ++vanhoja;
        else if (tila == "uusi")
            ++uusia;
        else
            ADD_FAILURE() << "killed after " << viive << " µs of " << kesto << ": " << tila.toStdString();
        for (const QString& n : merkityt())
            EXPECT_TRUE(lahetteet.contains(n)) << "note " << n.toStdString() << " is marked but not in the file ("
                                               << tila.toStdString() << "), killed after " << viive << " µs";
    }
    std::printf("%d kills left the earlier file, %d the new one (a whole run %lld µs)\n", vanhoja, uusia,
                static_cast<long long>(kesto));
}

// The transfers need room on the transfer file's disk only. With the temporary folder on a disk
// of its own that is full, or has a little room left, and the company folder's disk with room,
// the range transfer and the single-note transfer each make their file whole, mark their notes
// and say so, at every free amount, with no problem window.
TEST_F(LaheteSiirtoTest, ATransferNeedsRoomOnlyOnTheDiskOfItsFile) {
    testsupport::TempOmallaLevylla temp(scratch.path() + "/temp-levy", 2 << 20);
    if (!temp.levy.ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
    gTempKansio = temp.tyokansio + "/";
    frmMyyntitilaus& w = myynti();
    lahete("5", "5", QString(), 10);
    lahete("6", "6", QString(), 3);
    const QString polku = gFirmanPolku + "siirto.qcx";
    const QString yksi = gFirmanPolku + "~xa2xc.tmp";
    const auto tallenna = [](frmMyyntitilaus&) { return true; };
    for (qint64 vapaa = 0; vapaa <= 64 * 1024; vapaa += 8192) {
        SCOPED_TRACE(QString("%1 bytes free in the temporary folder").arg(vapaa).toStdString());
        QFile::remove(polku);
        temp.levy.fill(vapaa);
        h->expectMsgBox("Kopioitu 2 lähetettä tiedostoon " + polku);
        dialogi("Lähetenro", "1", "9", true, "siirto.qcx");
        LsGlobaalit::gAvattuTunniste = "6";
        h->expectMsgBox("Tämä lähete on jo aiemmin viety", forms::vbYes);
        h->expectMsgBox("Siirry Korvio Lähetelaskutuksen laskunsyöttötilaan");
        LaheteSiirto::cmdLaskutukseen_Click(w, tallenna);
        temp.levy.unfill();
        EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
        raportit.clear();
        EXPECT_EQ(siirretyt(polku), QStringList({"5", "6"}));
        EXPECT_EQ(kysy(polku, "SELECT Count(*) FROM [Laheterivit]"), QStringList{"13"});
        EXPECT_EQ(siirretyt(yksi), QStringList{"6"});
        EXPECT_EQ(merkit(), QStringList({"5|viety laskutukseen", "6|viety laskutukseen"}));
        if (HasFailure()) break;
    }
}

// A folder shared by a group (2770) holds two private folders of the user's: "siirrot", where the
// transfer file is to go, and "oma", with a file of the same name that the user keeps. After the
// transfer has looked at its name and built the file, and before it writes it, another account
// of the group swaps the two folders' names (it may rename entries of the shared folder, whoever
// owns them). The file goes into the folder that was looked at, now called "oma"; the user's own
// file, now at the typed name, stays byte for byte, and nothing else is made or left in either.
TEST_F(LaheteSiirtoTest, TheFileGoesIntoTheFolderLookedAtWhenAnotherAccountSwapsItsName) {
    if (::geteuid() != 0) GTEST_SKIP() << "the other account is played by the superuser";
    constexpr uid_t kToinen = 61002;
    constexpr gid_t kRyhma = 61000;
    // The other account passes through the test's folder to the shared one and its home.
    ASSERT_EQ(::chmod(QFile::encodeName(scratch.path()).constData(), 0711), 0);
    const QString koti = scratch.path() + "/koti-toinen";
    const QString jaettu = scratch.path() + "/jaettu";
    QDir().mkpath(koti);
    ASSERT_EQ(::chown(QFile::encodeName(koti).constData(), kToinen, kToinen), 0);
    QDir().mkpath(jaettu);
    ASSERT_EQ(::chown(QFile::encodeName(jaettu).constData(), 0, kRyhma), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(jaettu).constData(), 02770), 0);
    for (const char* kansio : {"siirrot", "oma"}) {
        QDir().mkpath(jaettu + "/" + kansio);
        ASSERT_EQ(::chmod(QFile::encodeName(jaettu + "/" + kansio).constData(), 0700), 0);
    }
    const QByteArray oma = "OMA TIEDOSTO, EI SIIRTO";
    {
        QFile f(jaettu + "/oma/siirto.qcx");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(oma);
    }
    lahete("5", "5", QString());
    QString vaihto;
    LaheteSiirto::siirtoHooks().ennenLukitusta = [&] {
        vaihto = testsupport::tililla(kToinen, kRyhma, koti, [&] {
            const QByteArray a = QFile::encodeName(jaettu + "/siirrot"), b = QFile::encodeName(jaettu + "/oma");
            return ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0
                       ? QString("vaihdettu")
                       : QString::fromLocal8Bit(std::strerror(errno));
        });
    };
    h->expectMsgBox("Kopioitu 1 lähetettä tiedostoon " + jaettu + "/siirrot/siirto.qcx");
    dialogi("Lähetenro", "1", "9", false, jaettu + "/siirrot/siirto.qcx");
    LaheteSiirto::siirtoHooks().ennenLukitusta = nullptr;
    ASSERT_EQ(vaihto, "vaihdettu");

    QFile omaNyt(jaettu + "/siirrot/siirto.qcx");
    ASSERT_TRUE(omaNyt.open(QIODevice::ReadOnly));
    EXPECT_EQ(omaNyt.readAll(), oma);
    ASSERT_TRUE(QFileInfo::exists(jaettu + "/oma/siirto.qcx"));
    EXPECT_EQ(siirretyt(jaettu + "/oma/siirto.qcx"), QStringList{"5"});
    for (const char* kansio : {"siirrot", "oma"})
        EXPECT_EQ(QDir(jaettu + "/" + kansio).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"siirto.qcx"})
            << kansio;
    EXPECT_EQ(merkit(), QStringList{"5|viety laskutukseen"});
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// The company folder on a small disk of its own, filled to the last byte when a test says so.
using LaheteSiirtoTaysiLevyTest = testsupport::OmallaLevylla<LaheteSiirtoTest, 16 << 20>;

// The single-note transfer on a full company disk: the earlier "~xa2xc.tmp" stays byte for
// byte, the note stays unmarked and one Finnish message names the file; with room again the
// same click transfers and marks it.
TEST_F(LaheteSiirtoTaysiLevyTest, TheSingleNoteFileIsReplacedOnlyWhole) {
    frmMyyntitilaus& w = myynti();
    lahete("12", "4", QString(), 2);
    lahete("13", "5", QString(), 40);
    const QString polku = gFirmanPolku + "~xa2xc.tmp";
    const auto tallenna = [](frmMyyntitilaus&) { return true; };
    const auto tavut = [&] {
        QFile f(polku);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    LsGlobaalit::gAvattuTunniste = "12";
    h->expectMsgBox("Siirry Korvio Lähetelaskutuksen laskunsyöttötilaan");
    LaheteSiirto::cmdLaskutukseen_Click(w, tallenna);
    const QByteArray vanha = tavut();
    ASSERT_EQ(siirretyt(polku), QStringList{"12"});

    LsGlobaalit::gAvattuTunniste = "13";
    w.cmdLaskutukseen.setVisible(true);
    levy->fill();
    LaheteSiirto::cmdLaskutukseen_Click(w, tallenna);
    levy->unfill();
    ASSERT_EQ(raportit.size(), 1) << raportit.join("\n").toStdString();
    EXPECT_EQ(raportit[0].section("\r\n", 0, 1), "Tiedostoa " + polku +
                                                     " ei tallennettu, ja aiempi tiedosto on ennallaan. " +
                                                     korvio::diskFullMessage() + "\r\n(virhe 61)");
    EXPECT_TRUE(tavut() == vanha);
    EXPECT_EQ(merkit(), QStringList({"12|viety laskutukseen", "13|NULL"}));
    EXPECT_TRUE(w.cmdLaskutukseen.Visible());

    raportit.clear();
    h->expectMsgBox("Siirry Korvio Lähetelaskutuksen laskunsyöttötilaan");
    LaheteSiirto::cmdLaskutukseen_Click(w, tallenna);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(siirretyt(polku), QStringList{"13"});
    EXPECT_EQ(merkit(), QStringList({"12|viety laskutukseen", "13|viety laskutukseen"}));
}

} // namespace
