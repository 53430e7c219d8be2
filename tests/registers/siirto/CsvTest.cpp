// CSV transfer files: the column reader, the export and the import through the merge
// dialog.
#include "SiirtoFixture.h"

#include "registers/EuroBasYhteinenCsv.h"
#include "registers/frmYhdistaCSV.h"

#include <memory>

using namespace siirtotesti;

namespace {

TEST(CsvKentta, ColumnsOfOneLine) {
    const struct {
        const char* rivi;
        int n;
        const char* erotin;
        const char* odotettu;
    } tapaukset[] = {
        {"\"a\";\"b;c\";\"d\";", 2, "", "b;c"},
        {"\"Firma \"\"A\"\" Oy\";\"x\";", 1, "", "Firma \"A\" Oy"},
        {"\"\"\"Lainaus alussa\";", 1, "", "\"Lainaus alussa"},
        {"\"\";\"toinen\";", 1, "", ""},
        {"\"\";\"toinen\";", 2, "", "toinen"},
        {"yksi;kaksi", 2, "", "kaksi"}, // the last column needs no closing ";"
        {"yksi;kaksi;", 3, "", ""},     // past the last column
        {"yksi;kaksi", 7, "", ""},
        {"yksi;kaksi", 0, "", ""},
        {"yksi;kaksi", -1, "", ""},
        {"\"puoli \"auki\";x", 1, "", "puoli \"auki"}, // an unpaired quote inside is text
        {"\"ei loppua", 1, "", "ei loppua"},           // never closed: the rest of the line
        {"\"viimeinen\"", 1, "", "viimeinen"},
        {"a;b,c", 1, ",", "a;b"}, // another separator: ";" is text
        {"a\tb\tc", 3, "\t", "c"},
    };
    for (const auto& t : tapaukset) {
        EXPECT_EQ(EuroBasYhteinen::fe_CsvKentta(QString::fromUtf8(t.rivi), t.n, QString::fromUtf8(t.erotin)),
                  QString::fromUtf8(t.odotettu))
            << t.rivi << " #" << t.n;
    }
}

class Csv : public SiirtoTest {};

TEST_F(Csv, ExportWritesQuotedItemsWithSemicolonsInWindows1252) {
    avaa("Asiakkaat", "ak");
    lisaaAsiakas("Firma \"A\" Oy", "1001", "00100 Hämeenlinna", 12.5);
    lisaaAsiakas("Öljy;Ab", "1002");
    db::Recordset kopio = KoGlobaalit::gKortistoRs.Clone();
    const QString polku = company + "vienti.csv";
    h->expectFileDialog(polku);
    EuroBasYhteinen::se_RsLevylleCsv(kopio);

    const QByteArray sisalto = tavut(polku);
    const QList<QByteArray> rivit = sisalto.split('\n');
    ASSERT_GE(rivit.size(), 4);
    EXPECT_TRUE(rivit[0].startsWith("\"Nimi\";\"Lis\xe4nimi\";\"Osoite\";\"Paikka\";"))
        << rivit[0].constData();
    EXPECT_TRUE(rivit[0].endsWith(";\r"));
    EXPECT_TRUE(rivit[1].startsWith(
        "\"Firma \"\"A\"\" Oy\";\"\";\"\";\"00100 H\xe4meenlinna\";\"\";\"1001\";\"\";\"12,5\";"))
        << rivit[1].constData();
    EXPECT_TRUE(rivit[2].startsWith("\"\xd6ljy;Ab\";")) << rivit[2].constData();
    EXPECT_TRUE(rivit[3].isEmpty());
    EXPECT_TRUE(reports.isEmpty());
}

// The user saves the export on a link of their own, picked in the save dialog: the file the
// link points to gets the export, and the link stays.
TEST_F(Csv, ExportSavedOnALinkTheUserPickedWritesTheFileItPointsTo) {
    avaa("Asiakkaat", "ak");
    lisaaAsiakas("Alfa Oy", "1001");
    const QString kansio = scratch.path() + "/koti/viennit";
    QDir().mkpath(kansio);
    const QString linkki = kansio + "/viimeisin.csv";
    ASSERT_TRUE(QFile::link("maaliskuu.csv", linkki));
    db::Recordset kopio = KoGlobaalit::gKortistoRs.Clone();
    h->expectFileDialog(linkki);
    EuroBasYhteinen::se_RsLevylleCsv(kopio);

    EXPECT_TRUE(QFileInfo(linkki).isSymLink());
    EXPECT_TRUE(tavut(kansio + "/maaliskuu.csv").startsWith("\"Nimi\";")) << tavut(kansio + "/maaliskuu.csv").constData();
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Csv, EmptyRecordsetIsNotSaved) {
    avaa("Asiakkaat", "ak");
    h->expectMsgBox("Ei tallennettavia rivejä.");
    EuroBasYhteinen::se_RsLevylleCsv(KoGlobaalit::gKortistoRs);
    EXPECT_TRUE(QDir(company).entryList({"*.csv"}).isEmpty());
}

TEST_F(Csv, ExportedFileReadsBackWithoutItsHeadingLine) {
    avaa("Asiakkaat", "ak");
    lisaaAsiakas("\"Alku\" ja; loppu", "1001", "Jyväskylä", 7.25);
    const QString polku = company + "siirto.csv";
    EuroBasYhteinen::se_KirjoitaCsv(KoGlobaalit::gKortistoRs, polku);

    QVector<EuroBasYhteinen::CsvSarakkeet> kartta;
    for (int i = 1; i <= KoGlobaalit::gKortistoRs.FieldCount(); ++i)
        kartta << EuroBasYhteinen::CsvSarakkeet{i, 0};
    EXPECT_EQ(EuroBasYhteinen::fe_TuoCsv(KoGlobaalit::gKortistoRs, polku, kartta), 1);

    EXPECT_EQ(sarake("Asiakkaat", "Nimi"), (QStringList{"\"Alku\" ja; loppu", "\"Alku\" ja; loppu"}));
    EXPECT_EQ(sarake("Asiakkaat", "Paikka"), (QStringList{"Jyväskylä", "Jyväskylä"}));
    EXPECT_EQ(sarake("Asiakkaat", "Alennus"), (QStringList{"7,25", "7,25"}));
}

TEST_F(Csv, ImportJoinsTwoColumnsCutsToSizeAndSkipsCounters) {
    kanta.Execute(
        "CREATE TABLE Osoitteet (Id COUNTER, Lyhyt TEXT(5), Paikka TEXT(50), Muistio MEMO, Luku DOUBLE)");
    avaa("Osoitteet", "pk");
    const QString polku = company + "tuonti.csv";
    kirjoita(polku, "abcd;xyz;00100;HELSINKI;\"pitk\xe4 \"\"muistio\"\"\";5,5\r\n"
                    "\r\n"
                    "a;;33100;;m;\r\n");
    // Field 1 is the counter; Lyhyt takes 1+2, Paikka 3+4, Muistio 5+1, Luku 6 (+2 unused).
    const QVector<EuroBasYhteinen::CsvSarakkeet> kartta{{9, 0}, {1, 2}, {3, 4}, {5, 1}, {6, 2}};
    EXPECT_EQ(EuroBasYhteinen::fe_TuoCsv(KoGlobaalit::gKortistoRs, polku, kartta), 3);

    EXPECT_EQ(sarake("Osoitteet", "Id"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(sarake("Osoitteet", "Lyhyt"), (QStringList{"abcd", "", "a"}));
    EXPECT_EQ(sarake("Osoitteet", "Paikka"), (QStringList{"00100 HELSINKI", "", "33100"}));
    EXPECT_EQ(sarake("Osoitteet", "Muistio"), (QStringList{"pitkä \"muistio\" abcd", "", "m a"}));
    EXPECT_EQ(sarake("Osoitteet", "Luku"), (QStringList{"5,5", "0", "0"}));
}

TEST_F(Csv, ImportGivesEveryLineTheSameValuesInFieldsWithoutAColumn) {
    kanta.Execute("CREATE TABLE Kortit (Nimi TEXT(20), Huom MEMO, Hinta DOUBLE, Pvm DATETIME, Lippu BIT, "
                  "Tyhja DATETIME, Ei BIT)");
    avaa("Kortit", "pk");
    const QString polku = company + "tuonti.csv";
    kirjoita(polku, "Eka;1.2.2024;Tosi\r\n"
                    "Toka;ei p\xe4iv\xe4;ehk\xe4\r\n"
                    "Kolmas;2024-03-05;0\r\n");
    const QVector<EuroBasYhteinen::CsvSarakkeet> kartta{{1, 0}, {0, 0}, {0, 0}, {2, 0},
                                                        {3, 0}, {0, 0}, {0, 0}};
    EXPECT_EQ(EuroBasYhteinen::fe_TuoCsv(KoGlobaalit::gKortistoRs, polku, kartta), 3);

    EXPECT_EQ(sarake("Kortit", "Nimi"), (QStringList{"Eka", "Toka", "Kolmas"}));
    EXPECT_EQ(sarake("Kortit", "Huom"), (QStringList{"", "", ""}));
    EXPECT_EQ(sarake("Kortit", "Hinta"), (QStringList{"0", "0", "0"}));
    // A date or yes/no field without a column keeps a new card's value, as one whose
    // column gives no date or yes/no does.
    const QStringList pvm = sarake("Kortit", "Pvm");
    const QStringList lippu = sarake("Kortit", "Lippu");
    ASSERT_EQ(pvm.size(), 3);
    ASSERT_EQ(lippu.size(), 3);
    EXPECT_FALSE(pvm[0].isEmpty());
    EXPECT_FALSE(pvm[2].isEmpty());
    EXPECT_NE(lippu[0], lippu[2]);
    EXPECT_EQ(sarake("Kortit", "Tyhja"), (QStringList{pvm[1], pvm[1], pvm[1]}));
    EXPECT_EQ(sarake("Kortit", "Ei"), (QStringList{lippu[1], lippu[1], lippu[1]}));
}

TEST_F(Csv, ImportOfManyLinesIsOneCommit) {
    kanta.Execute("CREATE TABLE Tuonti (Numero TEXT(20), Nimi TEXT(50))");
    avaa("Tuonti", "pk");
    const QString polku = company + "tuonti.csv";
    QByteArray rivit;
    for (int i = 1; i <= 200; ++i)
        rivit += QStringLiteral("N%1;Nimi %1\r\n").arg(i).toLatin1();
    kirjoita(polku, rivit);
    const qint64 ennen = db::commitCount(Globaalit::gdbkvx);
    EXPECT_EQ(EuroBasYhteinen::fe_TuoCsv(KoGlobaalit::gKortistoRs, polku, {{1, 0}, {2, 0}}), 200);
    EXPECT_EQ(db::commitCount(Globaalit::gdbkvx) - ennen, 1);
    const QStringList numerot = sarake("Tuonti", "Numero");
    ASSERT_EQ(numerot.size(), 200);
    EXPECT_EQ(numerot.front(), "N1");
    EXPECT_EQ(numerot.back(), "N200");
}

TEST_F(Csv, MergeDialogMapsColumnsTestsAndSavesTheMap) {
    avaa("Asiakkaat", "ak");
    const QString polku = company + "osoitteet.csv";
    kirjoita(polku, "Kauppa Oy;00100;HELSINKI;12\r\nPaja Ky;33100;TAMPERE;5\r\n");
    h->onModal<frmYhdistaCSV>([&](frmYhdistaCSV& d) {
        EXPECT_EQ(d.lblFields.Caption(), QString::number(KoGlobaalit::gKortistoRs.FieldCount()));
        EXPECT_EQ(d.lblKentta[4].Caption(), "Paikka");
        EXPECT_EQ(d.txtLiita[4].Text(), "4");
        EXPECT_FALSE(d.txtLiita[0].Visible());
        EXPECT_EQ(d.cboErotin.Text(), ";");
        // Nimi from column 1, Paikka = postal code + town, Alennus from column 4, no other.
        for (int i = 1; i <= KoGlobaalit::gKortistoRs.FieldCount(); ++i)
            d.txtLiita[i].setText("0");
        d.txtLiita[1].setText("1");
        d.txtLiita[4].setText("2");
        d.txtLiita2[4].setText("3");
        d.txtLiita[8].setText("4");
        d.txtTiedosto.setText(polku);
        h->click(d.cmdTestaa);
        EXPECT_TRUE(d.txtSisalto.Text().startsWith("Kauppa Oy;00100;HELSINKI;12\r\nPaja Ky;"));
        EXPECT_TRUE(d.lblEsim.Caption().startsWith("1:Kauppa Oy\r\n2:00100\r\n3:HELSINKI\r\n4:12\r\n5:\r\n"));
        EXPECT_EQ(d.lblMalli[4].Caption(), "00100 HELSINKI");
        EXPECT_EQ(d.lblMalli2[4].Caption(), "33100 TAMPERE");
        h->click(d.cmdAloita);
    });
    EuroBasYhteinen::se_RsYhdistaCsv(KoGlobaalit::gKortistoRs);

    EXPECT_EQ(sarake("Asiakkaat", "Nimi"), (QStringList{"Kauppa Oy", "Paja Ky"}));
    EXPECT_EQ(sarake("Asiakkaat", "Paikka"), (QStringList{"00100 HELSINKI", "33100 TAMPERE"}));
    EXPECT_EQ(sarake("Asiakkaat", "Alennus"), (QStringList{"12", "5"}));
    EXPECT_EQ(sarake("Asiakkaat", "Numero"), (QStringList{"", ""}));
    EXPECT_FALSE(forms::loadedInstance<frmYhdistaCSV>());
    EXPECT_EQ(EuroBasYht2::fe_LueIni(company + "csvasiak.oma", {}, "txtLiita2(4)"), "3");

    // "Viimekertaiset numerot" brings that map back into a new dialog.
    h->onModal<frmYhdistaCSV>([&](frmYhdistaCSV& d) {
        EXPECT_EQ(d.txtLiita2[4].Text(), "");
        h->click(d.Command1);
        EXPECT_EQ(d.txtLiita[4].Text(), "2");
        EXPECT_EQ(d.txtLiita2[4].Text(), "3");
        h->click(d.cmdPeruuta);
    });
    EuroBasYhteinen::se_RsYhdistaCsv(KoGlobaalit::gKortistoRs);
    EXPECT_EQ(sarake("Asiakkaat", "Nimi").size(), 2);
}

TEST_F(Csv, StartWithoutAFileAsksForOneAndTheHintToggles) {
    avaa("Tuotteet", "tk");
    h->onModal<frmYhdistaCSV>([&](frmYhdistaCSV& d) {
        h->click(d.cmdNaytaVinkki);
        EXPECT_TRUE(d.SSPanel1.Visible());
        EXPECT_EQ(d.cmdNaytaVinkki.Caption(), "Piilota &vinkki");
        EXPECT_TRUE(d.lblVinkki.Caption().startsWith("TIETOJEN SIIRTÄMINEN MUISTA OHJELMISTA:"));
        h->click(d.cmdNaytaVinkki);
        EXPECT_FALSE(d.SSPanel1.Visible());
        EXPECT_EQ(d.cmdNaytaVinkki.Caption(), "Näytä &vinkki");
        d.txtTiedosto.setText(company + "puuttuu.csv");
        h->expectMsgBox("Valitse ensin tiedosto");
        h->click(d.cmdAloita);
        EXPECT_TRUE(d.Visible());
        h->click(d.cmdPeruuta);
        EXPECT_EQ(d.Tag(), "exit");
    });
    EuroBasYhteinen::se_RsYhdistaCsv(KoGlobaalit::gKortistoRs);
    EXPECT_TRUE(QFile::exists(company + "csvtuote.oma"));
    EXPECT_TRUE(sarake("Tuotteet", "Tuotenumero").isEmpty());
}

// The file to merge typed as a user types it: "~" is the home folder, a bare name lies in the
// company folder (without the blanks round it), the user's own link leads to its file; a
// relative name with folders is refused in Finnish and the dialog stays.
TEST_F(Csv, TypedNamesOfTheFileToMerge) {
    avaa("Asiakkaat", "ak");
    const QString koti = scratch.path() + "/koti";
    kirjoita(koti + "/a.csv", "Koti Oy\r\n");
    kirjoita(company + "b.csv", "Yritys Oy\r\n");
    kirjoita(scratch.path() + "/c.csv", "Linkki Oy\r\n");
    ASSERT_TRUE(QFile::link(scratch.path() + "/c.csv", scratch.path() + "/oma.csv"));
    const struct {
        QString kirjoitettu;
        QString laatikko;  // "" when the file is merged
        QStringList nimet; // the register's names after it
    } tapaukset[] = {
        {"~/a.csv", {}, {"Koti Oy"}},
        {" b.csv ", {}, {"Koti Oy", "Yritys Oy"}},
        {scratch.path() + "/oma.csv", {}, {"Koti Oy", "Yritys Oy", "Linkki Oy"}},
        {"x/a.csv",
         QString::fromUtf8("Nimeä x/a.csv ei voi käyttää: se ei ole koko polku"),
         {"Koti Oy", "Yritys Oy", "Linkki Oy"}},
        {QString::fromUtf8("Ä.csv"), "Valitse ensin tiedosto", {"Koti Oy", "Yritys Oy", "Linkki Oy"}},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kirjoitettu.toStdString());
        h->onModal<frmYhdistaCSV>([&](frmYhdistaCSV& d) {
            for (int i = 2; i <= KoGlobaalit::gKortistoRs.FieldCount(); ++i)
                d.txtLiita[i].setText("0");
            d.txtTiedosto.setText("");
            h->type(d.txtTiedosto, t.kirjoitettu);
            if (!t.laatikko.isEmpty()) h->expectMsgBox(t.laatikko);
            h->click(d.cmdAloita);
            if (d.Visible()) h->click(d.cmdPeruuta);
        });
        EuroBasYhteinen::se_RsYhdistaCsv(KoGlobaalit::gKortistoRs);
        EXPECT_EQ(sarake("Asiakkaat", "Nimi"), t.nimet);
    }
    EXPECT_TRUE(QFileInfo(scratch.path() + "/oma.csv").isSymLink());
    EXPECT_TRUE(reports.isEmpty());
}

// The export onto a full disk is told naming the file, in Finnish, and that the earlier file
// is as it was; nothing says the data root's disk is full.
TEST_F(Csv, ExportOntoAFullDiskNamesTheFile) {
    const QString tikku = scratch.path() + "/tikku";
    testsupport::OwnFileSystem levy(tikku, 1 << 20);
    if (!levy.ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
    avaa("Asiakkaat", "ak");
    for (int i = 0; i < 200; ++i)
        lisaaAsiakas(QStringLiteral("Asiakas %1 Oy").arg(i), QString::number(1000 + i));
    const QString polku = tikku + "/asiakkaat.csv";
    kirjoita(polku, "vanha\r\n");
    QStringList reportTexts;
    EuroBasYht2::pulmaHooks().naytaPulma = [&](const QString& teksti, const QString&) {
        reportTexts << teksti;
        return true;
    };
    levy.fill();
    db::Recordset kopio = KoGlobaalit::gKortistoRs.Clone();
    h->expectFileDialog(polku);
    h->expectMsgBox("on jo olemassa", forms::vbYes);
    EuroBasYhteinen::se_RsLevylleCsv(kopio);
    levy.unfill();
    ASSERT_EQ(reportTexts.size(), 1);
    EXPECT_TRUE(reportTexts[0].startsWith(
        QString::fromUtf8("Tiedostoa ") + polku +
        QString::fromUtf8(" ei tallennettu, ja aiempi tiedosto on ennallaan. Levy on "
                          "täynnä")))
        << reportTexts[0].toStdString();
    EXPECT_EQ(tavut(polku), "vanha\r\n");
}

// The company on a small disk of its own, which a test can fill.
class CsvTaysiLevy : public Csv {
  protected:
    // The merge window's choices for a file of name, street and post office: its columns 1, 2
    // and 3 into the register's fields 1, 3 and 4, the file's name typed.
    void valitseNimiJaOsoite(frmYhdistaCSV& d, const QString& polku) {
        for (int i = 1; i <= KoGlobaalit::gKortistoRs.FieldCount(); ++i)
            d.txtLiita[i].setText("0");
        d.txtLiita[1].setText("1");
        d.txtLiita[3].setText("2");
        d.txtLiita[4].setText("3");
        d.txtTiedosto.setText("");
        h->type(d.txtTiedosto, polku);
    }
    void SetUp() override {
        levy = std::make_unique<testsupport::OwnFileSystem>(scratch.path() + "/data", 4 << 20);
        if (!levy->ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
        Csv::SetUp();
    }
    void TearDown() override {
        if (levy->ok()) Csv::TearDown();
        levy.reset();
    }
    std::unique_ptr<testsupport::OwnFileSystem> levy;
};

// The merge of a CSV file into the register on a company disk with little room left, as the
// user starts it from the merge window: nothing of the file is merged, the register keeps its
// rows, and the user is told that the disk is full (the commit's own reason, not the rollback's
// after it). Once there is room, the same merge takes every line.
TEST_F(CsvTaysiLevy, AMergeOntoAFullDiskIsAllOrNothingAndToldAsAFullDisk) {
    avaa("Asiakkaat", "ak");
    lisaaAsiakas("Vanha Oy", "1001");
    lisaaAsiakas("Toinen Oy", "1002");
    const QStringList ennen = sarake("Asiakkaat", "Nimi");
    const QString polku = scratch.path() + "/koti/asiakkaat.csv";
    QByteArray rivit;
    for (int i = 1; i <= 10000; ++i)
        rivit += QStringLiteral("Asiakas %1 Oy;Pitkä katuosoite %1 B 12;00100 HELSINKI\r\n").arg(i).toLatin1();
    kirjoita(polku, rivit);
    const auto yhdista = [&](const QString& ilmoitus) {
        h->onModal<frmYhdistaCSV>([&](frmYhdistaCSV& d) {
            valitseNimiJaOsoite(d, polku);
            if (!ilmoitus.isEmpty()) h->expectMsgBox(ilmoitus);
            h->click(d.cmdAloita);
        });
        EuroBasYhteinen::se_RsYhdistaCsv(KoGlobaalit::gKortistoRs);
    };
    for (const qint64 vapaa : {qint64(64) << 10, qint64(256) << 10}) {
        SCOPED_TRACE(vapaa);
        levy->fill(vapaa);
        yhdista(QString::fromUtf8("Tiedoston tuonti keskeytyi (") + korvio::diskFullMessage() +
                QString::fromUtf8("). Yhtään riviä ei tuotu."));
        levy->unfill();
        EXPECT_EQ(sarake("Asiakkaat", "Nimi"), ennen);
        EXPECT_EQ(KoGlobaalit::gKortistoRs.RecordCount(), 2);
    }
    EXPECT_TRUE(reports.isEmpty()) << raportit();

    yhdista({});
    const QStringList nimet = sarake("Asiakkaat", "Nimi");
    ASSERT_EQ(nimet.size(), 10002);
    EXPECT_EQ(nimet.mid(0, 2), ennen);
    EXPECT_EQ(nimet.back(), "Asiakas 10000 Oy");
    EXPECT_EQ(sarake("Asiakkaat", "Paikka").back(), "00100 HELSINKI");
}

// The merge started on a company disk too full for the window's column choices: one message
// that names their file, says the choices stored earlier are kept and nothing was merged; no
// problem box, the window stays open with what the user chose, and the file and the register
// are as they were. With room again, the same choices are stored and the file merged.
TEST_F(CsvTaysiLevy, AMergeStartedOnAFullDiskIsToldOnceNamingTheChoicesFile) {
    avaa("Asiakkaat", "ak");
    lisaaAsiakas("Vanha Oy", "1001");
    const QStringList ennen = sarake("Asiakkaat", "Nimi");
    const QString polku = scratch.path() + "/koti/asiakkaat.csv";
    kirjoita(polku, "Uusi Oy;Katu 1;00100 HELSINKI\r\n");
    const QString asetukset = company + "csvasiak.oma";
    // The choices of an earlier merge, stored while there was room.
    h->onModal<frmYhdistaCSV>([&](frmYhdistaCSV& d) {
        d.txtTiedosto.setText("");
        h->type(d.txtTiedosto, company + "ei-ole.csv");
        h->expectMsgBox("Valitse ensin tiedosto");
        h->click(d.cmdAloita);
        h->click(d.cmdPeruuta);
    });
    EuroBasYhteinen::se_RsYhdistaCsv(KoGlobaalit::gKortistoRs);
    const QByteArray aiemmat = tavut(asetukset);
    ASSERT_FALSE(aiemmat.isEmpty());

    const auto yhdista = [&](const QString& ilmoitus, bool& auki) {
        h->onModal<frmYhdistaCSV>([&](frmYhdistaCSV& d) {
            valitseNimiJaOsoite(d, polku);
            if (!ilmoitus.isEmpty()) h->expectMsgBox(ilmoitus);
            h->click(d.cmdAloita);
            auki = d.Visible() && d.txtTiedosto.Text() == polku && d.txtLiita[3].Text() == "2";
            if (auki) h->click(d.cmdPeruuta);
        });
        EuroBasYhteinen::se_RsYhdistaCsv(KoGlobaalit::gKortistoRs);
    };
    for (const qint64 vapaa : {qint64(0), qint64(4096)}) {
        SCOPED_TRACE(vapaa);
        levy->fill(vapaa);
        const qsizetype alku = h->shownBoxes().size();
        bool auki = false;
        yhdista("Sarakkeiden valintoja ei voitu tallentaa tiedostoon " + asetukset +
                    ", koska levy on täynnä. Aiemmin tallennetut valinnat ovat ennallaan, eikä tuontia "
                    "aloitettu: "
                    "yhtään riviä ei tuotu.",
                auki);
        levy->unfill();
        EXPECT_TRUE(auki);
        // The window, and the one message.
        EXPECT_EQ(h->shownBoxes().size() - alku, 2) << h->shownBoxes().join("\n").toStdString();
        EXPECT_EQ(tavut(asetukset), aiemmat);
        EXPECT_EQ(sarake("Asiakkaat", "Nimi"), ennen);
        EXPECT_TRUE(reports.isEmpty()) << raportit();
    }
    // With room, the same choices are stored and the file merged.
    bool auki = true;
    yhdista({}, auki);
    EXPECT_FALSE(auki);
    EXPECT_NE(tavut(asetukset), aiemmat);
    EXPECT_EQ(sarake("Asiakkaat", "Nimi"), ennen + QStringList{"Uusi Oy"});
}

} // namespace
