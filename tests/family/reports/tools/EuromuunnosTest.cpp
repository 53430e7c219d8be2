// The euro copy of a company folder: the proposed folder name, the rounded conversion
// statements, the copy with its money columns and settings converted, the log, and a run
// that fails part-way leaving nothing half done.
#include "family/reports/tools/Euromuunnos.h"

#include "family/reports/invoicing/Laskutietokanta.h"
#include "family/reports/tools/frmEuroHakemisto.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "platform/db/Database.h"
#include "platform/runtime/TextFile.h"
#include "printing/Valuuttatulostus.h"
#include "shell/KoAstuote.h"
#include "shell/UusiYritys.h"
#include "shell/Varmuuskopio.h"
#include "shell/frmYritykset.h"
#include "tests/support/Lapsiprosessi.h"
#include "tests/support/OmaLevy.h"
#include "tests/support/YritysFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Euromuunnos : public testsupport::YritysTesti {
  protected:
    void SetUp() override {
        YritysTesti::SetUp();
        // The company of these tests lives in the folder "Asiakas".
        QDir().mkpath(dataRoot + "/Asiakas");
        company = dataRoot + "/Asiakas/";
        Globaalit::gFirmanPolku = company;
        Globaalit::gdbkvx = company + "Asiakas.kvx";
        QDir::setCurrent(company);
    }
    void kirjoita(const QString& nimi, const QStringList& rivit) { rt::writeLines(company + nimi, rivit); }
    // Every file of the company folder with its content's hash.
    QMap<QString, QByteArray> sormenjalki(const QString& kansio) {
        QMap<QString, QByteArray> m;
        for (const QString& n : QDir(kansio).entryList(QDir::Files)) {
            QFile f(kansio + n);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            m[n] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
        }
        return m;
    }
    QStringList arvot(const QString& kanta, const QString& sql) {
        QStringList l;
        db::Database d = db::OpenDatabase(kanta);
        db::Recordset rs = d.OpenRecordset(sql, db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList r;
            for (int i = 0; i < rs.FieldCount(); ++i)
                r << (rs.Fields(i).isNull() ? QStringLiteral("Null") : rs.Fields(i).text());
            l << r.join('|');
        }
        d.Close();
        return l;
    }
    // A company folder in marks: an invoice database with the delivery-note tables, product
    // and customer register files, text settings files and a settings database.
    void markkayritys(bool ilmanYlikorkoa = false) {
        const QString qcx = company + "laskut.qcx";
        Syotto::LuoSaveTietokanta(qcx);
        db::Database q = db::OpenDatabase(qcx);
        if (ilmanYlikorkoa) {
            q.Execute("DROP TABLE Reskontra");
            q.Execute("CREATE TABLE Reskontra (Laskuntunniste TEXT(255), [Kassa-mk] DOUBLE, [Laskutettu mk] DOUBLE, "
                      "[Avoinna mk] DOUBLE, [Viimeisin suoritus mk] DOUBLE, [Suoritusta mk] DOUBLE, "
                      "[Kassa-alea mk] DOUBLE)");
        }
        q.Execute("INSERT INTO Reskontra ([Laskuntunniste], [Laskutettu mk], [Avoinna mk]) VALUES ('1', 100, 0.03)");
        q.Execute("INSERT INTO Laskuotsikot ([Laskuntunniste], [Ale mk], Loppusumma) VALUES ('1', NULL, -1.235)");
        q.Execute("INSERT INTO Tuoterivit ([Laskuntunniste], [a-hinta], [brutto mk], [Määrä]) VALUES ('1', 59.4573, 100, 3)");
        q.Execute("INSERT INTO [ALV-erittely] ([Laskuntunniste], [Kanta 1: brutto], [Yhteensä: brutto]) "
                  "VALUES ('1', 100, 100)");
        q.Execute("CREATE TABLE Laheteotsikot (Laskuntunniste TEXT(255), [Ale mk] DOUBLE, Loppusumma DOUBLE)");
        q.Execute("CREATE TABLE Laheterivit (Laskuntunniste TEXT(255), [a-hinta] DOUBLE, [yhteensä mk] DOUBLE, "
                  "[ale mk] DOUBLE, [netto mk] DOUBLE, [alv mk] DOUBLE, [brutto mk] DOUBLE)");
        q.Execute("INSERT INTO Laheteotsikot VALUES ('1', 0, 594.573)");
        q.Close();
        for (const auto& [tiedosto, taulu] : {std::pair{"tuotteet.kvt", "Tuotteet"}, {"asiakkaat.kvq", "Asiakkaat"}}) {
            db::Database d = db::CreateDatabase(company + tiedosto);
            d.Execute(KoAstuote::luontilause(KoAstuote::yritystietokannanTaulu(taulu)));
            d.Close();
        }
        db::Database t = db::OpenDatabase(company + "tuotteet.kvt");
        t.Execute("INSERT INTO Tuotteet (Tuotenumero, Ostohinta, Myyntihinta, [Myyty kpl]) VALUES ('A', 100, 200, 7)");
        t.Close();
        db::Database a = db::OpenDatabase(company + "asiakkaat.kvq");
        a.Execute("INSERT INTO Asiakkaat (Numero, [Ostanut mk], [Ostanut kpl]) VALUES ('1', 1000, 4)");
        a.Close();
        db::Database alv = db::CreateDatabase(company + "perusalv.oma");
        alv.Execute("CREATE TABLE AlvTilit (Prosentti DOUBLE, Oletustili TEXT(10))");
        alv.Close();
        kirjoita("perus.oma", {"NIMI = Markka Oy", "PENNINPYÖRISTYS = 5", "RAHAYKSIKKÖ = mk",
                               "LOGO = " + company.toUpper() + "kuvat/logo.bmp", "RAJA = 500mk"});
        kirjoita("sivut.oma", {"SIVU = 1"});
    }
    static void ok(forms::HeadlessBackend* h) {
        h->onModal<frmEuroHakemisto>([h](frmEuroHakemisto& d) { h->click(d.cmdOK); });
    }
    // The hidden work folders in the data root.
    QStringList tyot() {
        return QDir(dataRoot).entryList({".~*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // What is missing from a euro copy of markkayritys(): "" when it is whole, every file of
    // the source there and its money and currency converted.
    QString puute(const QString& kohde) {
        QStringList lahteen = QDir(company).entryList(QDir::Files);
        lahteen.removeAll("muunnett.oma");
        if (QDir(kohde).entryList(QDir::Files) != lahteen) return "tiedostot";
        if (arvot(kohde + "/laskut.qcx", "SELECT [Laskutettu mk] FROM Reskontra") != QStringList{"16,82"})
            return "laskut.qcx";
        if (arvot(kohde + "/tuotteet.kvt", "SELECT Ostohinta FROM Tuotteet") != QStringList{"16,82"})
            return "tuotteet.kvt";
        if (arvot(kohde + "/asiakkaat.kvq", "SELECT [Ostanut mk] FROM Asiakkaat") != QStringList{"168,19"})
            return "asiakkaat.kvq";
        for (const QString& n : QDir(kohde).entryList({"*.oma"}, QDir::Files))
            if (!EuroBasYht2::fe_OnkoSQLiteTiedosto(kohde + "/" + n) &&
                !rt::readLines(kohde + "/" + n).contains("RAHAYKSIKKÖ = EURO"))
                return n;
        return {};
    }
    // One run as the user answers it through.
    void aja() {
        h->expectMsgBox("Kopioidaanko", forms::vbYes);
        ok(h);
        h->expectMsgBox("Muunnetaan euroiksi", forms::vbYes);
        h->expectMsgBox("Muunnettu!");
        Module2::KopioiEuroiksi();
    }
};

TEST_F(Euromuunnos, RoundedAndUnroundedConversions) {
    db::Database d = db::CreateDatabase(company + "m.kvx");
    d.Execute("CREATE TABLE T (Id LONG, Mk DOUBLE)");
    const double arvot[] = {100, 0.03, -1.235, 16.82, 13.94273685};
    for (int i = 0; i < 5; ++i)
        d.Execute(QString("INSERT INTO T VALUES (%1, %2)").arg(i).arg(arvot[i], 0, 'g', 17));
    d.Execute("INSERT INTO T VALUES (9, NULL)");
    const auto arvot_ = [](db::Database& k) {
        QStringList l;
        db::Recordset rs = k.OpenRecordset("SELECT Mk FROM T ORDER BY Id", db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            l << (rs.Fields(0).isNull() ? QStringLiteral("Null") : rs.Fields(0).text());
        return l;
    };
    EXPECT_EQ(Module2::fe_MarkatEuroiksiSqlPyorista(d, "T", "Mk"), "[T]: [Mk] / 5.94573, sentteihin pyöristäen");
    EXPECT_EQ(arvot_(d), (QStringList{"16,82", "0,01", "-0,21", "2,83", "2,35", "Null"}));
    d.Execute("UPDATE T SET Mk = 16.82 WHERE Id = 0");
    EXPECT_EQ(Module2::fe_EurotMarkoiksiSqlPyorista(d, "T", "Mk"), "[T]: [Mk] * 5.94573, sentteihin pyöristäen");
    EXPECT_EQ(arvot_(d).first(), "100,01");
    // The unrounded statement of the other-currency print.
    EXPECT_EQ(Module2::fe_MarkatEuroiksiSql(d, "T", "Mk"), "UPDATE [T] SET [Mk] = [Mk] / 5.94573");
    // A name with a bracket, a missing column and a value that is no number change nothing.
    d.Execute("INSERT INTO T VALUES (10, 'kymmenen')");
    const QStringList ennen = arvot_(d);
    for (const auto& [taulu, sarake, virhe] : {std::tuple{"T] SET x = 1; --", "Mk", korvio::err::TypeMismatch},
                                               {"T", "Puuttuu", korvio::err::ItemNotInCollection},
                                               {"Puuttuu", "Mk", korvio::err::TableNotFound},
                                               {"T", "Mk", korvio::err::TypeMismatch}}) {
        try {
            Module2::fe_MarkatEuroiksiSqlPyorista(d, taulu, sarake);
            ADD_FAILURE() << taulu << "." << sarake;
        } catch (const korvio::RuntimeError& e) {
            EXPECT_EQ(e.number, virhe) << taulu << "." << sarake;
        }
    }
    EXPECT_EQ(arvot_(d), ennen);
    d.Close();
}

TEST_F(Euromuunnos, FolderNameProposal) {
    EXPECT_EQ(Module2::fe_EuroKansionNimi(), "Asiaeuro");
    QDir().mkpath(dataRoot + "/Asiaeuro");
    EXPECT_EQ(Module2::fe_EuroKansionNimi(), "Asiaeur1");
    for (int i = 1; i <= 8; ++i)
        QDir().mkpath(dataRoot + QString("/Asiaeur%1").arg(i));
    QFile f(dataRoot + "/Asiaeur9"); // a file takes the name too
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(Module2::fe_EuroKansionNimi(), "");
}

// The name proposed for a company whose folder holds other characters than a-z, A-Z and 0-9
// (a folder made by hand, or one restored from elsewhere) is one the dialog takes: only those
// characters of the folder's name go into it.
TEST_F(Euromuunnos, TheProposedFolderNameIsOneTheDialogTakes) {
    const std::pair<QString, QString> tapaukset[] = {
        {"Oy-Ab Kauppa", "OyAbeuro"},
        {QString::fromUtf8("Äijä ja Pojat"), "ijjaeuro"},
        {QString::fromUtf8("ÄÖ-"), "euro"},
    };
    for (const auto& [kansio, ehdotus] : tapaukset) {
        SCOPED_TRACE(kansio.toStdString());
        Globaalit::gFirmanPolku = dataRoot + "/" + kansio + "/";
        EXPECT_EQ(Module2::fe_EuroKansionNimi(), ehdotus);
        EXPECT_EQ(Aloitus::fe_YrityskansionKielto(ehdotus, dataRoot + "/"), "");
    }
}

// A settings file an editor saved in UTF-8 keeps every character in the copy, also one that
// Windows-1252 lacks; a classic file stays in Windows-1252.
TEST_F(Euromuunnos, SettingsLinesKeepTheirCharacters) {
    const QString kohde = dataRoot + "/Asiaeuro";
    QDir().mkpath(kohde);
    const struct {
        const char* nimi;
        QByteArray sisalto;
        QStringList odotettu;
        bool utf8;
    } tapaukset[] = {
        {"liira.oma", "NIMI = Liira \xe2\x82\xba Oy\r\n", {"NIMI = Liira ₺ Oy", "RAHAYKSIKKÖ = EURO"}, true},
        {"vanha.oma", "NIMI = \xc4\xf6ljy\r\n", {"NIMI = Äöljy", "RAHAYKSIKKÖ = EURO"}, false},
    };
    for (const auto& t : tapaukset)
        for (const QString& kansio : {company, kohde + "/"}) {
            QFile f(kansio + t.nimi);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(t.sisalto);
        }
    ASSERT_TRUE(Module2::VaihdaPerustietojenHakemistopolku(company, kohde));
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        EXPECT_EQ(rt::readLines(kohde + "/" + t.nimi), t.odotettu);
        QFile f(kohde + "/" + t.nimi);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(rt::readsAsUtf8(f.readAll()), t.utf8);
    }
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Euromuunnos, CopyConvertsEveryMoneyColumnAndLeavesTheSourceAlone) {
    markkayritys();
    const auto ennen = sormenjalki(company);
    h->expectMsgBox("Kopioidaanko laskutusaineisto nyt euroiksi?", forms::vbYes);
    ok(h);
    h->expectMsgBox("Muunnetaan euroiksi yrityksen \nMarkka Oy laskutusaineisto.", forms::vbYes);
    h->expectMsgBox("Muunnettu!");
    Module2::KopioiEuroiksi();
    EXPECT_TRUE(reports.isEmpty()) << raportit();

    const QString kohde = dataRoot + "/Asiaeuro/";
    auto jalkeen = sormenjalki(company);
    EXPECT_TRUE(jalkeen.contains("muunnett.oma"));
    jalkeen.remove("muunnett.oma");
    EXPECT_EQ(jalkeen, ennen);
    QStringList lahteen = QDir(company).entryList(QDir::Files);
    lahteen.removeAll("muunnett.oma");
    EXPECT_EQ(QDir(kohde).entryList(QDir::Files), lahteen);

    const QString qcx = kohde + "laskut.qcx";
    EXPECT_EQ(arvot(qcx, "SELECT [Laskutettu mk], [Avoinna mk] FROM Reskontra"), QStringList{"16,82|0,01"});
    EXPECT_EQ(arvot(qcx, "SELECT [Ale mk], Loppusumma FROM Laskuotsikot"), QStringList{"Null|-0,21"});
    EXPECT_EQ(arvot(qcx, "SELECT [a-hinta], [brutto mk], [Määrä] FROM Tuoterivit"), QStringList{"10|16,82|3"});
    EXPECT_EQ(arvot(qcx, "SELECT [Kanta 1: brutto], [Yhteensä: brutto] FROM [ALV-erittely]"), QStringList{"16,82|16,82"});
    EXPECT_EQ(arvot(qcx, "SELECT [Ale mk], Loppusumma FROM Laheteotsikot"), QStringList{"0|100"});
    EXPECT_EQ(arvot(kohde + "tuotteet.kvt", "SELECT Ostohinta, Myyntihinta, [Myyty kpl] FROM Tuotteet"),
              QStringList{"16,82|33,64|7"});
    EXPECT_EQ(arvot(kohde + "asiakkaat.kvq", "SELECT [Ostanut mk], [Ostanut kpl] FROM Asiakkaat"),
              QStringList{"168,19|4"});
    EXPECT_EQ(arvot(company + "laskut.qcx", "SELECT [Laskutettu mk] FROM Reskontra"), QStringList{"100"});

    // Settings: the company path found whatever its case and replaced by the copy's as it is
    // written, cent rounding and currency to euros, "mk" at an end to "euro"; the settings
    // database is left as copied.
    EXPECT_EQ(rt::readLines(kohde + "perus.oma"),
              (QStringList{"NIMI = Markka Oy", "PENNINPYÖRISTYS = e", "RAHAYKSIKKÖ = EURO",
                           "LOGO = " + dataRoot + "/Asiaeuro/kuvat/logo.bmp", "RAJA = 500euro"}));
    EXPECT_EQ(rt::readLines(kohde + "sivut.oma"), (QStringList{"SIVU = 1", "RAHAYKSIKKÖ = EURO"}));
    EXPECT_TRUE(EuroBasYht2::fe_OnkoSQLiteTiedosto(kohde + "perusalv.oma"));

    const QString loki = company + "muunnett.oma";
    EXPECT_EQ(EuroBasYht2::fe_IniLue(loki, "", "TÄMÄON"), "EUROMUUNNOSLOKI");
    EXPECT_EQ(EuroBasYht2::fe_IniLue(loki, "", "LÄHDEHAKEMISTO"), company);
    EXPECT_EQ(EuroBasYht2::fe_IniLue(loki, "", "KOHDEHAKEMISTO"), dataRoot + "/Asiaeuro");
    EXPECT_EQ(EuroBasYht2::fe_IniLue(loki, "", "TILA"), "valmis");
    EXPECT_FALSE(EuroBasYht2::fe_IniLue(loki, "", "PÄIVÄMÄÄRÄ").isEmpty());
}

TEST_F(Euromuunnos, EveryMoneyColumnOfATableConvertedTogether) {
    // Rows whose every money column holds another case: a whole euro, a half cent a hair
    // below the half in binary (goes up), a negative amount, Null, 0 and a
    // large amount; the quantity and the texts stay as they are.
    const QString qcx = company + "laskut.qcx";
    Syotto::LuoSaveTietokanta(qcx);
    db::Database q = db::OpenDatabase(qcx);
    q.Execute("INSERT INTO Tuoterivit (Laskuntunniste, Nimike, [Määrä], [a-hinta], [yhteensä mk], [ale mk], "
              "[netto mk], [alv mk], [brutto mk]) VALUES ('1', 'Ruuvi', 3, 59.4573, 13.94273685, -1.235, NULL, 0, "
              "1000000)");
    q.Execute("INSERT INTO Tuoterivit (Laskuntunniste, Nimike, [Määrä], [a-hinta], [yhteensä mk], [ale mk], "
              "[netto mk], [alv mk], [brutto mk]) VALUES ('2', 'Mutteri', 1.5, 1000000, 59.4573, 13.94273685, "
              "-1.235, NULL, 0)");
    q.Execute("INSERT INTO [ALV-erittely] (Laskuntunniste, [Kanta 1: brutto], [Yhteensä: brutto]) "
              "VALUES ('1', 13.94273685, NULL)");
    q.Close();
    ASSERT_TRUE(Module2::MuunnaLaskutustietokannat(company));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(arvot(qcx, "SELECT Laskuntunniste, Nimike, [Määrä], [a-hinta], [yhteensä mk], [ale mk], [netto mk], "
                         "[alv mk], [brutto mk] FROM Tuoterivit ORDER BY Laskuntunniste"),
              (QStringList{"1|Ruuvi|3|10|2,35|-0,21|Null|0|168187,93", "2|Mutteri|1,5|168187,93|10|2,35|-0,21|Null|0"}));
    EXPECT_EQ(arvot(qcx, "SELECT Laskuntunniste, [Kanta 1: brutto], [Yhteensä: brutto] FROM [ALV-erittely]"),
              QStringList{"1|2,35|Null"});
}

// Whole-penny and half-cent amounts of a company's rows converted to euros: the exact
// quotient of the amount as typed, rounded to cents with a half cent going away from zero,
// whether the binary quotient lands a hair below or above the half.
TEST_F(Euromuunnos, EachAmountGetsTheCentOfItsExactQuotient) {
    struct Tapaus {
        const char* markat;
        const char* eurot;
    };
    const Tapaus tapaukset[] = {
        {"13.94273685", "2,35"},            // exactly 2,345: a hair below the half in binary
        {"-13.94273685", "-2,35"},          // the half away from zero below zero too
        {"3259.36", "548,18"},              // 548,18499999…: stays down
        {"-2686.37", "-451,82"},            // -451,81500000…: goes down
        {"5000022.37195335", "840943,4"},   // exactly 840 943,395 with fifteen digits
        {"5000022.37195334", "840943,39"},  // a hundred-millionth of a mark below that half
        {"-5000022.37195335", "-840943,4"}, //
        {"0.02972865", "0,01"},             // exactly half a cent
        {"0.01", "0"},
        {"0", "0"},
    };
    const QString qcx = company + "laskut.qcx";
    Syotto::LuoSaveTietokanta(qcx);
    db::Database q = db::OpenDatabase(qcx);
    int n = 0;
    for (const Tapaus& t : tapaukset)
        q.Execute(QString("INSERT INTO Tuoterivit (Laskuntunniste, [brutto mk], [netto mk]) VALUES ('%1', %2, %2)")
                      .arg(++n, 2, 10, QChar('0'))
                      .arg(t.markat));
    q.Close();
    ASSERT_TRUE(Module2::MuunnaLaskutustietokannat(company));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    const QStringList tulos =
        arvot(qcx, "SELECT [brutto mk], [netto mk] FROM Tuoterivit ORDER BY Laskuntunniste");
    ASSERT_EQ(tulos.size(), n);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(tulos[i], QString(tapaukset[i].eurot) + "|" + tapaukset[i].eurot) << tapaukset[i].markat;

    // The twin that turns euros into marks rounds the same way: 500 € is exactly 2 972,865 mk.
    db::Database d = db::CreateDatabase(company + "e.kvx");
    d.Execute("CREATE TABLE T (Id LONG, E DOUBLE)");
    d.Execute("INSERT INTO T VALUES (1, 500), (2, -500), (3, 548.18), (4, NULL)");
    Module2::fe_EurotMarkoiksiSqlPyorista(d, "T", "E");
    d.Close();
    EXPECT_EQ(arvot(company + "e.kvx", "SELECT E FROM T ORDER BY Id"),
              (QStringList{"2972,87", "-2972,87", "3259,33", "Null"}));
}

TEST_F(Euromuunnos, AFailingStatementStopsTheRunAndTakesTheCopyAway) {
    markkayritys(true);
    const auto ennen = sormenjalki(company);
    h->expectMsgBox("Kopioidaanko", forms::vbYes);
    ok(h);
    h->expectMsgBox("Muunnetaan euroiksi", forms::vbYes);
    h->expectMsgBox("Muuntaminen euroiksi keskeytyi:\n" + dataRoot + "/Asiaeuro/laskut.qcx: [Reskontra]: "
                    "[Ylikorkoa mk] / 5.94573");
    Module2::KopioiEuroiksi();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 4002);
    EXPECT_EQ(reports[0].moduuli, "Module2:MuunnaLaskutustietokannat");
    EXPECT_FALSE(QFileInfo::exists(dataRoot + "/Asiaeuro"));
    EXPECT_EQ(tyot(), QStringList{});
    EXPECT_EQ(sormenjalki(company), ennen); // no log: the run did not complete
}

TEST_F(Euromuunnos, EveryQuestionCanStopTheRun) {
    markkayritys();
    h->expectMsgBox("Kopioidaanko", forms::vbNo);
    Module2::KopioiEuroiksi();
    h->onModal<frmEuroHakemisto>([this](frmEuroHakemisto& d) { h->click(d.cmdPeruuta); });
    h->expectMsgBox("Kopioidaanko", forms::vbYes);
    Module2::KopioiEuroiksi();
    // Declining the last question takes the folder the dialog made away again.
    h->expectMsgBox("Kopioidaanko", forms::vbYes);
    h->onModal<frmEuroHakemisto>([this](frmEuroHakemisto& d) {
        d.txtEuroHakemisto.setText("Omanimi");
        h->click(d.cmdOK);
    });
    h->expectMsgBox("hakemistoon\n" + dataRoot + "/Omanimi\n", forms::vbNo);
    Module2::KopioiEuroiksi();
    EXPECT_FALSE(QFileInfo::exists(dataRoot + "/Omanimi"));
    EXPECT_FALSE(QFileInfo::exists(dataRoot + "/Asiaeuro"));
    EXPECT_EQ(tyot(), QStringList{});
    // A name already taken is refused in the dialog.
    QDir().mkpath(dataRoot + "/Varattu");
    h->expectMsgBox("Kopioidaanko", forms::vbYes);
    h->onModal<frmEuroHakemisto>([this](frmEuroHakemisto& d) {
        d.txtEuroHakemisto.setText("Varattu");
        h->expectMsgBox("on jo olemassa");
        h->click(d.cmdOK);
        h->click(d.cmdPeruuta);
    });
    Module2::KopioiEuroiksi();
    EXPECT_FALSE(QFileInfo::exists(company + "muunnett.oma"));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// The copy's folder is a company of the data root, named as a new company is: "~", a path, a
// hidden name that begins with a dot or a name with other letters than a-z, A-Z, 0-9 (a company
// the list would not show, or one made elsewhere) is refused in the new company's words, with the
// dialog open and nothing made; a name the list shows is taken.
TEST_F(Euromuunnos, AFolderNameTheCompanyListWouldNotShowIsRefused) {
    markkayritys();
    const QString polku = QString::fromUtf8("Anna hakemistolle pelkkä nimi ilman polkua (a-z, A-Z, 0-9). Yrityksen "
                                            "hakemisto tehdään aina tietokansioon ") +
                          dataRoot + "/";
    const QString merkit = "Anna hakemistonnimi sallituin merkein (a-z, A-Z, 0-9)";
    const std::pair<QString, QString> kiellot[] = {
        {"~", polku},       {"~/euro", polku}, {"/tmp/euro", polku}, {"a/b", polku},
        {"..", polku},      {".euro", merkit}, {"Oma nimi", merkit}, {QString::fromUtf8("Äeuro"), merkit},
        {"~root", polku},
    };
    const QStringList juuriEnnen = QDir(dataRoot).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    h->expectMsgBox("Kopioidaanko", forms::vbYes);
    h->onModal<frmEuroHakemisto>([&](frmEuroHakemisto& d) {
        for (const auto& [nimi, viesti] : kiellot) {
            SCOPED_TRACE(nimi.toStdString());
            d.txtEuroHakemisto.setText("");
            h->type(d.txtEuroHakemisto, nimi);
            h->expectMsgBox(viesti);
            h->click(d.cmdOK);
            EXPECT_TRUE(d.Visible());
            EXPECT_EQ(QDir(dataRoot).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), juuriEnnen);
        }
        d.txtEuroHakemisto.setText("");
        h->type(d.txtEuroHakemisto, " Euro2 ");
        h->expectMsgBox("Muunnetaan euroiksi", forms::vbYes);
        h->expectMsgBox("Muunnettu!");
        h->click(d.cmdOK);
    });
    Module2::KopioiEuroiksi();
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(puute(dataRoot + "/Euro2"), "");
    EXPECT_FALSE(QFileInfo::exists(qEnvironmentVariable("HOME") + "/euro"));
    bool listalla = false;
    for (const Aloitus::Yritysrivi& r : Aloitus::fe_Yritykset(dataRoot))
        listalla = listalla || r.kansio == dataRoot + "/Euro2";
    EXPECT_TRUE(listalla);
}

// The run killed at any moment, over and over: the company list shows the copy whole or not
// at all, the source stays as it was, and the log never names a copy that is not there. What a
// killed run left is hidden from the list, and the next run removes it at once; the user's own
// hidden folder named like that work, idle for an hour, stays.
TEST_F(Euromuunnos, AKilledRunLeavesNoHalfCopyInTheCompanyList) {
    markkayritys();
    QStringList rivit;
    for (int i = 0; i < 40; ++i)
        rivit << QString("RIVI%1 = %1mk").arg(i);
    for (int i = 0; i < 30; ++i)
        kirjoita(QString("lisa%1.oma").arg(i), rivit);
    const auto ennen = sormenjalki(company);
    const QString kohde = dataRoot + "/Asiaeuro";
    const QString loki = company + "muunnett.oma";
    const auto alusta = [&] {
        QDir(kohde).removeRecursively();
        QFile::remove(loki);
    };
    QElapsedTimer kello;
    kello.start();
    aja();
    const qint64 kesto = kello.nsecsElapsed() / 1000;
    ASSERT_EQ(puute(kohde), QString());
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    alusta();
    const QString oma = dataRoot + "/.~arkisto.euro";
    QDir().mkpath(oma);
    rt::writeLines(oma + "/perus.oma", {"NIMI = Arkisto"});
    const timeval tunti[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(oma).constData(), tunti), 0);

    int kesken = 0;
    bool jaiViimeksi = false;
    // Twenty rounds, and more until the last one leaves the work of a killed run.
    for (int kierros = 0; kierros < 20 || (!jaiViimeksi && kierros < 100); ++kierros) {
        SCOPED_TRACE(kierros);
        const QStringList jaanteet = tyot();
        std::fflush(nullptr);
        const pid_t lapsi = ::fork();
        if (lapsi == 0) {
            aja();
            ::_exit(0);
        }
        ::usleep(useconds_t(QRandomGenerator::global()->bounded(int(kesto * 12 / 10) + 1)));
        ::kill(lapsi, SIGKILL);
        ::waitpid(lapsi, nullptr, 0);
        for (const Aloitus::Yritysrivi& r : Aloitus::fe_Yritykset(dataRoot)) {
            const QString nimi = QFileInfo(r.kansio).fileName();
            EXPECT_TRUE(nimi == "Asiakas" || nimi == "Yritys" || nimi == "Asiaeuro") << nimi.toStdString();
            if (nimi == "Asiaeuro") EXPECT_EQ(puute(kohde), QString());
        }
        if (EuroBasYht2::fe_IniLue(loki, "", "TILA") == "valmis") EXPECT_TRUE(QFileInfo(kohde).isDir());
        auto nyt = sormenjalki(company);
        nyt.remove("muunnett.oma");
        EXPECT_EQ(nyt, ennen);
        QStringList uudet = tyot();
        for (const QString& n : jaanteet)
            uudet.removeAll(n);
        jaiViimeksi = !uudet.isEmpty();
        kesken += jaiViimeksi;
        alusta();
    }
    EXPECT_GT(kesken, 0) << "no run was killed while it made its copy";
    // The next run removes what the killed run left at once; its own copy is whole.
    ASSERT_TRUE(jaiViimeksi);
    aja();
    EXPECT_EQ(tyot(), QStringList{".~arkisto.euro"});
    EXPECT_EQ(rt::readLines(oma + "/perus.oma"), QStringList{"NIMI = Arkisto"});
    EXPECT_EQ(puute(kohde), QString());
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// The user's own private folders, with files and idle for an hour, named like the work of a new
// company, a euro copy or a company deletion: by the user, or renamed so by another account of
// the group that shares the data root (2770, no sticky bit). A new company (the company list's
// routine), a euro copy and a company deletion each leave every one of them as it was.
TEST_F(Euromuunnos, FoldersThatOnlyLookLikeWorkStayThroughEveryRunThatClearsWork) {
    constexpr uid_t kToinen = 61011;
    constexpr gid_t kRyhma = 61010;
    const bool toisetTilit = ::geteuid() == 0;
    if (toisetTilit) {
        ASSERT_EQ(::chmod(QFile::encodeName(scratch.path()).constData(), 0711), 0);
        ASSERT_EQ(::chown(QFile::encodeName(dataRoot).constData(), 0, kRyhma), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(dataRoot).constData(), 02770), 0);
    }
    const struct {
        const char* nimi;
        bool toinenNimesi; // another account of the group gave it the name
    } omat[] = {
        {".~oma.k3j2.uusi", false},   {".~oma.k3j2.euro", false},  {".~oma.k3j2.poisto", false},
        {".~vanhat.uusi", false},     {".~arkisto.euro", false},   {".~2019.kopio.euro", false},
        {".~oma.a1b2.uusi", true},    {".~oma.a1b2.euro", true},   {".~oma.a1b2.poisto", true},
    };
    const QString toisenKoti = scratch.path() + "/toisen-koti";
    QDir().mkpath(toisenKoti);
    ASSERT_EQ(::chown(QFile::encodeName(toisenKoti).constData(), kToinen, kToinen), 0);
    QStringList odotetut;
    for (const auto& o : omat) {
        if (o.toinenNimesi && !toisetTilit) continue;
        const QString alku = dataRoot + "/" + (o.toinenNimesi ? QString("oma%1").arg(odotetut.size()) : o.nimi);
        QDir().mkpath(alku + "/2019");
        rt::writeLines(alku + "/perus.oma", {"NIMI = Oma"});
        rt::writeLines(alku + "/2019/tilaukset.txt", {QString("Oma ") + o.nimi});
        ASSERT_EQ(::chmod(QFile::encodeName(alku).constData(), 0700), 0);
        if (o.toinenNimesi) {
            const QString tulos = testsupport::tililla(kToinen, kRyhma, toisenKoti, [&] {
                return ::rename(QFile::encodeName(alku).constData(),
                                QFile::encodeName(dataRoot + "/" + o.nimi).constData()) == 0
                           ? QString("ok")
                           : QString::fromLocal8Bit(std::strerror(errno));
            });
            ASSERT_EQ(tulos, "ok") << o.nimi;
        }
        const QString polku = dataRoot + "/" + o.nimi;
        const timeval tunti[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        for (const QString& p : {polku + "/2019/tilaukset.txt", polku + "/2019", polku + "/perus.oma", polku})
            ASSERT_EQ(::utimes(QFile::encodeName(p).constData(), tunti), 0);
        odotetut << o.nimi;
    }
    odotetut.sort();
    const auto tarkista = [&](const char* jalkeen) {
        SCOPED_TRACE(jalkeen);
        EXPECT_EQ(tyot(), odotetut);
        for (const auto& o : omat) {
            if (o.toinenNimesi && !toisetTilit) continue;
            EXPECT_EQ(rt::readLines(dataRoot + "/" + o.nimi + "/2019/tilaukset.txt"),
                      QStringList{QString("Oma ") + o.nimi});
        }
    };

    ASSERT_TRUE(Aloitus::LuoYrityksenKansio("Uusi Oy", dataRoot + "/uusi"));
    tarkista("a new company");

    markkayritys();
    aja();
    ASSERT_EQ(puute(dataRoot + "/Asiaeuro"), QString());
    tarkista("a euro copy");

    h->expectMsgBox("Poistetaan yrityksen \nUusi Oy", forms::vbYes);
    h->expectMsgBox("VAROITUS:", forms::vbYes);
    h->expectMsgBox("poistettu !");
    EuroBasYhteinen::se_PoistaYritys("Uusi Oy", dataRoot + "/uusi/");
    EXPECT_FALSE(QFileInfo::exists(dataRoot + "/uusi"));
    tarkista("a company deletion");
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// The euro copy onto a data root with little room, from none a page at a time until the copy
// goes through, as the user answers it through: each run either makes the copy whole
// ("Muunnettu!", its log written), or tells once that the disk is full, that the copy was not
// made and that the original is as it was; no problem window, no text that names the hidden
// work folder, and nothing of the run left.
using EuromuunnosLevylla = testsupport::OmallaLevylla<Euromuunnos, 1 << 20>;

TEST_F(EuromuunnosLevylla, ACopyOntoAFullDiskIsWholeOrToldOnce) {
    markkayritys();
    const auto ennen = sormenjalki(company);
    const QString kohde = dataRoot + "/Asiaeuro";
    int kokonaisia = 0; // whole copies in a row; three end the walk
    for (qint64 vapaa = 0; kokonaisia < 3 && vapaa <= 512 * 1024; vapaa += 4096) {
        SCOPED_TRACE(QString("%1 bytes free").arg(vapaa).toStdString());
        levy->fill(vapaa);
        const qsizetype alku = h->shownBoxes().size();
        h->expectMsgBox("Kopioidaanko", forms::vbYes);
        h->onModal<frmEuroHakemisto>([this](frmEuroHakemisto& d) {
            // Next comes the dialog's refusal when it cannot make the copy's work folder, or the
            // question that names the copy's folder: both name the folder, and Enter answers
            // either (OK, or Yes to go on).
            h->expectMsgBox("/Asiaeuro", forms::HeadlessBackend::pressEnter);
            h->click(d.cmdOK);
            if (d.Visible())
                h->click(d.cmdPeruuta);
            else
                h->expectMsgBox("Laskutusaineiston muuntaminen euroiksi"); // the closing box
        });
        Module2::KopioiEuroiksi();
        levy->unfill();

        QStringList viestit; // what the user was told, the questions and the dialog left out
        for (const QString& laatikko : h->shownBoxes().mid(alku)) {
            EXPECT_FALSE(laatikko.contains("/.~")) << laatikko.toStdString();
            if (!laatikko.contains("Kopioidaanko laskutusaineisto") &&
                !laatikko.contains("Muunnetaan euroiksi yrityksen") && !laatikko.endsWith("| frmEuroHakemisto"))
                viestit << laatikko;
        }
        ASSERT_EQ(viestit.size(), 1) << viestit.join("\n").toStdString();
        if (viestit[0].endsWith("Muunnettu!")) {
            ++kokonaisia;
            EXPECT_EQ(puute(kohde), QString());
            EXPECT_EQ(EuroBasYht2::fe_IniLue(company + "muunnett.oma", "", "TILA"), "valmis");
            QDir(kohde).removeRecursively();
            QFile::remove(company + "muunnett.oma");
        } else {
            kokonaisia = 0;
            EXPECT_TRUE(viestit[0].contains("täynnä")) << viestit[0].toStdString();
            // The closing box says the copy was not made and the original is kept; the
            // dialog's refusal comes before anything was made or touched.
            if (!viestit[0].contains("Hakemistoa " + kohde + " ei voi luoda."))
                EXPECT_TRUE(
                    viestit[0].contains("Muuntaminen euroiksi keskeytyi: levy on täynnä.\n\nHakemistoa " +
                                        kohde + " ei luotu. Alkuperäinen aineisto on ennallaan."))
                    << viestit[0].toStdString();
            EXPECT_FALSE(QFileInfo::exists(kohde));
        }
        EXPECT_EQ(tyot(), QStringList{});
        EXPECT_EQ(sormenjalki(company), ennen);
        EXPECT_TRUE(reports.isEmpty()) << raportit();
        reports.clear();
    }
    EXPECT_EQ(kokonaisia, 3) << "the copy never went through";
}

// Another workstation makes a new company under the copy's name while the copy is being made:
// that company stays as it was made, the copy goes nowhere, the log is not written, and the
// user is told.
TEST_F(Euromuunnos, ACompanyMadeMeanwhileUnderTheCopysNameKeepsIt) {
    markkayritys();
    const auto ennen = sormenjalki(company);
    const QString kohde = dataRoot + "/Asiaeuro";
    h->expectMsgBox("Kopioidaanko", forms::vbYes);
    h->onModal<frmEuroHakemisto>([this, kohde](frmEuroHakemisto& d) {
        h->click(d.cmdOK);
        const int rc = testsupport::lapsessa(
            [] {}, [kohde] { return Aloitus::LuoYrityksenKansio("Toinen Oy", kohde) ? 0 : 1; });
        EXPECT_EQ(rc, 0);
    });
    h->expectMsgBox("Muunnetaan euroiksi", forms::vbYes);
    h->expectMsgBox("Muuntaminen euroiksi keskeytyi: hakemisto " + kohde + " tehtiin toisaalla");
    Module2::KopioiEuroiksi();
    EXPECT_EQ(EuroBasYht2::fe_IniLue(kohde + "/perus.oma", "", "NIMI"), "Toinen Oy");
    EXPECT_EQ(QDir(kohde).entryList(QDir::Files), (QStringList{"Asiaeuro.kvx", "perus.oma"}));
    EXPECT_EQ(tyot(), QStringList{});
    EXPECT_EQ(sormenjalki(company), ennen); // no log
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

} // namespace
