// The family's file and folder routines: copies, the kept listing, the dialogs, line
// counts, the read-only state, and the folders found for the system, the product family,
// the company and the start-up check.
#include "family/reports/helpers/Kansiot.h"

#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/runtime/TextFile.h"
#include "tests/support/YritysFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class Ikkuna : public forms::Form {
  public:
    Ikkuna() : Form(QStringLiteral("frmKokeilu")) {}
    forms::TextBox txtKansio{this, "txtKansio", {0, 0, 3000, 300}};
    forms::CommonDialog CommonDialog1{this, "CommonDialog1"};
};

class Kansiot : public testsupport::YritysTesti {
  protected:
    void kirjoita(const QString& polku, const QByteArray& sisalto) {
        QFile f(polku);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sisalto);
    }
    QString lue(const QString& polku) {
        QFile f(polku);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<puuttuu>");
    }
    QStringList kansionTiedostot(const QString& kansio) {
        QStringList l = QDir(kansio).entryList(QDir::Files | QDir::Hidden);
        l.sort();
        return l;
    }
};

TEST_F(Kansiot, FolderCopiesTakePlainFilesAndLeaveDatabasesOfSiblingsOut) {
    const QString lahde = scratch.path() + "/lahde";
    QDir().mkpath(lahde + "/alikansio");
    for (const char* nimi : {"a.oma", "Kirja.QFX", "b.qf_", "lukko.ldb", "c.qbx", "d.kvt"})
        kirjoita(lahde + "/" + nimi, nimi);
    kirjoita(lahde + "/.piilo", "piilo");
    kirjoita(lahde + "/alikansio/e.oma", "e");

    const QString kaikki = scratch.path() + "/kaikki";
    QDir().mkpath(kaikki);
    kirjoita(kaikki + "/a.oma", "vanha");
    EuroBasYht2::se_KopioiHakemisto(lahde, kaikki + "/");
    EXPECT_EQ(kansionTiedostot(kaikki),
              (QStringList{"Kirja.QFX", "a.oma", "b.qf_", "c.qbx", "d.kvt", "lukko.ldb"}));
    EXPECT_EQ(lue(kaikki + "/a.oma"), "a.oma"); // replaced

    const QString ilman = scratch.path() + "/ilman";
    QDir().mkpath(ilman);
    EuroBasYht2::se_KopioiHakemistoQfx(lahde + "/", ilman);
    EXPECT_EQ(kansionTiedostot(ilman), (QStringList{"a.oma", "d.kvt"}));
    EXPECT_TRUE(reports.isEmpty()) << raportit();

    // Into a folder that is not there: every file fails on its own, nothing is made.
    EuroBasYht2::se_KopioiHakemistoQfx(lahde, scratch.path() + "/puuttuu");
    ASSERT_EQ(reports.size(), 2);
    for (const auto& r : reports) {
        EXPECT_EQ(r.koodi, 2003);
        EXPECT_EQ(r.moduuli, "euro:se_KopioiTiedosto");
        EXPECT_TRUE(r.rutiini.contains("->" + scratch.path() + "/puuttuu/")) << r.rutiini.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(scratch.path() + "/puuttuu"));

    // One file, replacing the target.
    EuroBasYht2::se_KopioiTiedosto(lahde + "/d.kvt", ilman + "/a.oma");
    EXPECT_EQ(lue(ilman + "/a.oma"), "d.kvt");
}

TEST_F(Kansiot, KeptListingSurvivesOtherListings) {
    const QString k = scratch.path() + "/listattava";
    QDir().mkpath(k + "/Alakansio");
    for (const char* nimi : {"a.txt", "b.txt"})
        kirjoita(k + "/" + nimi, "x");

    // "*" matches "." first: it is the answer and nothing is kept.
    EXPECT_EQ(EuroBasYht2::fe_dirKaikkiAttribuutit(k + "/*"), ".");
    EXPECT_EQ(EuroBasYht2::fe_dirKaikkiAttribuutit(""), "");

    QStringList nimet{EuroBasYht2::fe_dirKaikkiAttribuutit(k + "/?*.txt")};
    // The foundation's own listing runs in between.
    EXPECT_FALSE(EuroBasYht2::fe_dir(k + "/*.txt").isEmpty());
    for (QString n = EuroBasYht2::fe_dirKaikkiAttribuutit(""); !n.isEmpty(); n = EuroBasYht2::fe_dirKaikkiAttribuutit(""))
        nimet << n;
    nimet.sort();
    EXPECT_EQ(nimet, (QStringList{"a.txt", "b.txt"}));
    const QString kansio = EuroBasYht2::fe_dirKaikkiAttribuutit(k + "/Ala*");
    EXPECT_EQ(kansio, "Alakansio"); // folders are listed too
    EXPECT_EQ(EuroBasYht2::fe_dirKaikkiAttribuutit(scratch.path() + "/eiole/*"), "");
}

TEST_F(Kansiot, OpenAndFolderDialogs) {
    Ikkuna& w = forms::instance<Ikkuna>();
    // A plain extension makes the filter; a default path starting with "*" proposes its folder.
    h->expectFileDialog(company + "tuotteet.kvt");
    EXPECT_EQ(EuroBasYhteinen::fe_AvaaTiedosto(w.CommonDialog1, "*" + company + "vanha.kvt", "Avaa",
                                               "Korvio tuotekortisto", "kvt"),
              company + "tuotteet.kvt");
    EXPECT_EQ(w.CommonDialog1.Filter, "Korvio tuotekortisto (*.kvt)|*.kvt||");
    EXPECT_EQ(w.CommonDialog1.InitDir, "");
    EXPECT_EQ(w.CommonDialog1.Flags, 4100);

    // A ready filter is shown as it is with its first pair chosen; Cancel gives "".
    w.CommonDialog1.FilterIndex = 2;
    h->expectFileDialog("");
    EXPECT_EQ(EuroBasYhteinen::fe_AvaaTiedosto(w.CommonDialog1, company, "Avaa", "", "Teksti (*.txt)|*.txt|Kaikki|*.*"),
              "");
    EXPECT_EQ(w.CommonDialog1.Filter, "Teksti (*.txt)|*.txt|Kaikki|*.*");
    EXPECT_EQ(w.CommonDialog1.FilterIndex, 1);
    EXPECT_EQ(w.CommonDialog1.InitDir, company);
    EXPECT_TRUE(h->shownBoxes().contains("Avaa | open dialog"));

    // The folder dialog writes the chosen folder with its "/" as chosen, case and all.
    QString kuvaus = "x", tarkenne = "y";
    h->expectFolderDialog(scratch.path() + "/Isot Kirjaimet");
    EuroBasYht2::se_ValitseHakemisto(w.CommonDialog1, w.txtKansio, company, "Valitse kansio", kuvaus, tarkenne);
    EXPECT_EQ(w.txtKansio.Text(), scratch.path() + "/Isot Kirjaimet/");
    EXPECT_EQ(kuvaus, "Kaikki tiedostot");
    EXPECT_EQ(tarkenne, "*");
    h->expectFolderDialog("");
    EuroBasYht2::se_ValitseHakemisto(w.CommonDialog1, w.txtKansio, company, "Valitse kansio", kuvaus, tarkenne);
    EXPECT_EQ(w.txtKansio.Text(), scratch.path() + "/Isot Kirjaimet/");
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Kansiot, LinesOfAFile) {
    const QString polku = company + "rivit.txt";
    kirjoita(polku, "Alku\r\nalku ja loppu\r\nAlkuAlku\r\nviimeinen ilman loppua");
    EXPECT_EQ(EuroBasYht2::fe_RivejaTiedostossa(polku), 4);
    EXPECT_EQ(EuroBasYht2::fe_TekstiEsiintyyTiedostossaKertaa("Alku", polku), 2);
    EuroBasYht2::se_LisaaRiviTiedostoon(polku, "Alku vielä");
    EXPECT_EQ(EuroBasYht2::fe_RivejaTiedostossa(polku), 5);
    EXPECT_EQ(rt::readLines(polku).last(), "Alku vielä");
    EuroBasYht2::se_LisaaRiviTiedostoon(company + "uusi.txt", "eka");
    EXPECT_EQ(rt::readLines(company + "uusi.txt"), QStringList{"eka"});
    // A file that is not there fails to the caller; appending into a missing folder is silent.
    EXPECT_THROW(EuroBasYht2::fe_RivejaTiedostossa(company + "eiole.txt"), korvio::RuntimeError);
    EuroBasYht2::se_LisaaRiviTiedostoon(company + "eiole/x.txt", "eka");

    EXPECT_TRUE(EuroBasYht2::fe_VoikoTiedostonAvata(polku));
    EXPECT_FALSE(EuroBasYht2::fe_VoikoTiedostonAvata(company + "eiole.txt"));
    EXPECT_FALSE(EuroBasYht2::fe_VoikoTiedostonAvata(company));
    EXPECT_FALSE(EuroBasYht2::fe_VoikoTiedostonAvata(""));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Kansiot, ReadOnlyFilesGetTheirWritePermissionBackOneLevelDown) {
    QDir().mkpath(dataRoot + "/Toinen/syvempi");
    const QStringList polut = {dataRoot + "/juuri.oma", company + "a.oma", dataRoot + "/Toinen/b.oma",
                               dataRoot + "/Toinen/syvempi/c.oma"};
    for (const QString& p : polut) {
        kirjoita(p, "x");
        QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    }
    EuroBasYhteinen::se_PoistaKirjoitussuojaus();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(QFile(polut[i]).permissions() & QFileDevice::WriteOwner) << polut[i].toStdString();
    EXPECT_FALSE(QFile(polut[3]).permissions() & QFileDevice::WriteOwner);
    EXPECT_TRUE(QFile(polut[0]).permissions() & QFileDevice::ReadGroup); // the rest stays
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Kansiot, FoldersOfTheSystemTheFamilyAndTheCompany) {
    // Company folder in front of a bare name, and back into the argument.
    QString nimi = "lasku.lom";
    EXPECT_EQ(EuroBasYht2::fe_Verkkolomakesovitus(nimi), company + "lasku.lom");
    EXPECT_EQ(nimi, company + "lasku.lom");
    QString polulla = "/muualla/lasku.lom";
    EXPECT_EQ(EuroBasYht2::fe_Verkkolomakesovitus(polulla), "/muualla/lasku.lom");

    EXPECT_EQ(EuroBasYht2::lomalk08polku(), dataRoot + "/");
    kirjoita(company + "lomalk08.oma", "x");
    EXPECT_EQ(EuroBasYht2::lomalk08polku(), company);

    // Drive c is the home folder: the family folder is made only when asked.
    const QString koti = scratch.path() + "/koti";
    EXPECT_EQ(EuroBasYht2::fe_Korviohakemisto(0), "");
    EXPECT_FALSE(QFileInfo::exists(koti + "/korvio"));
    EXPECT_EQ(EuroBasYht2::fe_Korviohakemisto(1), koti + "/korvio");
    EXPECT_TRUE(QFileInfo(koti + "/korvio").isDir());
    EXPECT_EQ(EuroBasYht2::fe_Korviohakemisto(0), koti + "/korvio");

    // The company's common folder by its business ID: under XB and XD only, made when missing.
    rt::writeLines(company + "perus.oma", {"txtTieto(3) = 1234567-8"});
    rt::writeLines(company + "pmaksaja.oma", {"LY-TUNNUS = FI 2345678-9"});
    struct {
        const char* koodi;
        QString kansio;
    } const yhteiset[] = {{"XB", koti + "/korvioyh/12345678/"}, {"XD", koti + "/korvioyh/23456789/"}, {"XA", ""}};
    for (const auto& y : yhteiset) {
        Globaalit::gTuotekoodi = y.koodi;
        EXPECT_EQ(EuroBasYht2::fe_YrityksenYhteishakemisto(), y.kansio) << y.koodi;
        if (!y.kansio.isEmpty()) EXPECT_TRUE(QFileInfo(y.kansio).isDir());
    }

    const QByteArray windir = qgetenv("windir"), winboot = qgetenv("winbootdir");
    qunsetenv("windir");
    qunsetenv("winbootdir");
    EXPECT_EQ(EuroBasYhteinen::fe_WindowsHakemisto(), koti + "/");
    qputenv("winbootdir", "/boot/win");
    EXPECT_EQ(EuroBasYhteinen::fe_WindowsHakemisto(), "/boot/win/");
    qputenv("windir", "/Windows/");
    EXPECT_EQ(EuroBasYhteinen::fe_WindowsHakemisto(), "/Windows/");
    qputenv("windir", windir);
    qputenv("winbootdir", winboot);
    if (windir.isNull()) qunsetenv("windir");
    if (winboot.isNull()) qunsetenv("winbootdir");

    // A data root on a network path stops the start-up with a message; a local one does not.
    EXPECT_FALSE(EuroBasYht2::OnkoVirheitaKaynnistyksessa());
    kirjoita(scratch.path() + "/prog/ainehake.oma", "//palvelin/korvio\r\n");
    EuroBasYht2::resetCaches();
    h->expectMsgBox("En voi käynnistää ohjelmaa, koska sen polku alkaa merkillä / tai \\.");
    EXPECT_TRUE(EuroBasYht2::OnkoVirheitaKaynnistyksessa());
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

} // namespace
