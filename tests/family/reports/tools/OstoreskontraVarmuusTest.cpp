// The purchase ledger's backup of a company folder, played through its target dialog, and
// restored through the company list's own restore.
#include "family/reports/tools/AloitusOstoreskontra.h"

#include "platform/db/Database.h"
#include "shell/Levykevarmuus.h"
#include "tests/support/YritysFixture.h"

#include <QDir>
#include <QFile>

namespace {

// Builds a company folder of databases, settings files and one unrelated text file, then backs it
// up through the scripted target dialog. The helpers write and read plain files and one-table
// databases, so a restored folder can be compared with its source. Dialog and message answers are
// queued first, and TeeVarmuuskopio then consumes them. The tests cover a full round trip, a
// cancelled dialog and a file that cannot be copied.
class OstoreskontraVarmuusTest : public testsupport::YritysTesti {
  protected:
    void SetUp() override {
        YritysTesti::SetUp();
        // Blanks and shell characters in the folder's name must change nothing.
        kansio = dataRoot + "/Osto & co >x";
        QDir().mkpath(kansio);
        // The main database carries the folder's own name, so the special characters reach a file
        // name as well as a path.
        luoKanta(kansio + "/Osto & co >x.qex", "Ostolaskut", 3);
        luoKanta(kansio + "/myyja.kvm", "Myyjät", 2);
        kirjoita(kansio + "/perus.oma", "NIMI = Osto & co\r\n");
        // The upper-case extension checks that .OMA is picked up just as .oma is.
        kirjoita(kansio + "/VALIT.OMA", "a = 1\r\n");
        kirjoita(kansio + "/lasku.lom", QByteArray(5000, 'L'));
        kirjoita(kansio + "/muistio.txt", "ei mukaan\r\n");
        // Only the path is set and the folder is not created. The cancel test relies on this when
        // it checks that the target is still absent.
        kohde = scratch.path() + "/usb";
    }
    static void luoKanta(const QString& polku, const QString& taulu, int riveja) {
        db::Database d = db::CreateDatabase(polku);
        // A table name cannot be bound as a parameter, so it is pasted in between brackets; the
        // row values are bound.
        d.Execute("CREATE TABLE [" + taulu + "] (Numero LONG, Nimi TEXT(50))");
        for (int i = 1; i <= riveja; ++i)
            d.executeWith("INSERT INTO [" + taulu + "] VALUES (?, ?)", {i, "rivi " + QString::number(i)});
        d.Close();
    }
    static void kirjoita(const QString& polku, const QByteArray& sisalto) {
        QFile f(polku);
        // ASSERT leaves this helper only, and it needs a void return type. The file is flushed and
        // closed when f goes out of scope.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sisalto);
    }
    // A file that cannot be opened reads as empty, so two missing files would compare equal. The
    // round-trip test therefore checks the list of file names before it compares contents.
    static QByteArray lue(const QString& polku) {
        QFile f(polku);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Each row becomes "Numero|Nimi", for example "1|rivi 1". Sorting by Numero keeps the result
    // independent of the order in which the rows are stored.
    static QStringList rivit(const QString& polku, const QString& taulu) {
        QStringList r;
        db::Database d = db::OpenDatabase(polku);
        db::Recordset rs =
            d.OpenRecordset("SELECT * FROM [" + taulu + "] ORDER BY Numero", db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            r << rs[0].text() + "|" + rs[1].text();
        return r;
    }
    // The dialog as the user plays it: the folder picked, then OK.
    void valitseKohde(const QString& kansio) {
        // The parameter hides the member of the same name: here kansio is the backup target, not
        // the company folder. The folder answer is queued now and used when cmdValitse is clicked.
        h->expectFolderDialog(kansio);
        h->onModal<frmVarmuuskopioKohde>([this](frmVarmuuskopioKohde& d) {
            // The caption is copied while the dialog is still there, so the test can check it
            // after the backup has returned.
            ohje = d.lblOhje.Caption();
            h->click(d.cmdValitse);
            h->click(d.cmdOK);
        });
    }
    QString kansio, kohde, ohje;
};

TEST_F(OstoreskontraVarmuusTest, TheLedgerIsBackedUpReadBackAndRestoresWhole) {
    QDir().mkpath(kohde);
    valitseKohde(kohde);
    h->expectMsgBox("Varmuuskopiointi suoritettu.\nKirjoita levykkeen päälle päivämäärä ja järjestysnumero");
    Aloitus::TeeVarmuuskopio(kansio); // given without a trailing "/"
    EXPECT_EQ(ohje, "Varmuuskopioidaan yrityksen Testi Oy Ostoreskontra-aineisto ");
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_TRUE(QFile::exists(kohde + "/tietoja.txt"));
    // The copy keeps the full original name and gets .001 after it.
    EXPECT_TRUE(QFile::exists(kohde + "/Osto & co >x.qex.001"));
    EXPECT_FALSE(QFile::exists(kohde + "/muistio.txt.001"));
    // Nothing was run through a shell: no batch file, no marker beside the ledger.
    EXPECT_FALSE(QFile::exists(kansio + "/~varmtmp.bat"));
    EXPECT_FALSE(QFile::exists(kansio + "/~compval.tmp"));

    const QString palautettu = dataRoot + "/Palautettu & >";
    QDir().mkpath(palautettu);
    // Stops the test on a failed restore, so the comparisons below do not run on a half-filled
    // folder.
    ASSERT_EQ(Aloitus::fe_PalautaKansiosta(kohde, palautettu), "");
    // The .001 endings are gone and neither tietoja.txt nor muistio.txt appears. The name sort is
    // case-sensitive, which puts VALIT.OMA before lasku.lom.
    EXPECT_EQ(QDir(palautettu).entryList(QDir::Files, QDir::Name),
              QStringList({"Osto & co >x.qex", "VALIT.OMA", "lasku.lom", "myyja.kvm", "perus.oma"}));
    for (const char* nimi : {"perus.oma", "VALIT.OMA", "lasku.lom"})
        EXPECT_EQ(lue(palautettu + "/" + nimi), lue(kansio + "/" + nimi)) << nimi;
    // The databases are compared by their rows, whereas the plain files above are compared byte by
    // byte.
    EXPECT_EQ(rivit(palautettu + "/Osto & co >x.qex", "Ostolaskut"),
              rivit(kansio + "/Osto & co >x.qex", "Ostolaskut"));
    EXPECT_EQ(rivit(palautettu + "/myyja.kvm", "Myyjät"), QStringList({"1|rivi 1", "2|rivi 2"}));
}

TEST_F(OstoreskontraVarmuusTest, ACancelledDialogTouchesNothing) {
    h->onModal<frmVarmuuskopioKohde>([this](frmVarmuuskopioKohde& d) { h->click(d.cmdPeruuta); });
    // The trailing "/" is given here and left out in the other tests, so both forms of the folder
    // are used.
    Aloitus::TeeVarmuuskopio(kansio + "/");
    EXPECT_FALSE(QDir(kohde).exists());
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(OstoreskontraVarmuusTest, AFileLeftOutIsNamedAndNoDoneMessageFollows) {
    // The messages below name myyja.kvm although it is no longer in the folder, so the backup
    // expects this file by name and does not merely copy what it finds.
    QFile::remove(kansio + "/myyja.kvm");
    valitseKohde(kohde);
    // Answering No gives up on this file. It is then named once on its own and once more in the
    // closing list, and the message of a completed backup is not queued.
    h->expectMsgBox("Tiedoston kopiointi ei onnistu.", forms::vbNo);
    h->expectMsgBox("Tiedostoa myyja.kvm ei varmuuskopioitu.");
    h->expectMsgBox("näitä tiedostoja ei varmuuskopioitu: myyja.kvm");
    Aloitus::TeeVarmuuskopio(kansio);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

} // namespace
