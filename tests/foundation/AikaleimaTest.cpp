// Work-time stamps in aikleima.oma, the work break and the worker-name question and
// dialogs, played on the headless backend.
#include "foundation/EuroBasYht2.h"
#include "foundation/frmTyontekijanNimi.h"
#include "tests/foundation/TyoasemaFixture.h"

#include "platform/db/Database.h"
#include "platform/runtime/Dates.h"

#include <QFileInfo>

using namespace EuroBasYht2;

namespace {

// Each test pins the clock to a time on 5 March 2026, calls the stamp routines or opens a dialog,
// then reads the result back from disk. Answers to message boxes, input boxes and modal windows
// are queued on `h`, so they must be set up before the call that raises them. Stamp rows live in
// aikleima.oma in the company folder, while the worker's name (ttnimi.oma) and the ask flag
// (ttkysymi.oma) live in the worker folder.
const QString kPrompt = "Mitä käytetään tämän koneen työntekijän nimenä aikaleimassa";

class Aikaleima : public TyoasemaTest {
  protected:
    void SetUp() override {
        TyoasemaTest::SetUp();
        clock(9, 0);
    }
    void TearDown() override {
        // The null time clears the pinned clock before the base teardown, so that 5 March 2026
        // does not stay in force for later tests in the same process.
        rt::setClockForTests(QDateTime());
        TyoasemaTest::TearDown();
    }
    static void clock(int h, int m) { rt::setClockForTests(QDateTime(QDate(2026, 3, 5), QTime(h, m))); }

    // The two times stay as variants because a stay that has not ended has no end time, and
    // converting it here would hide the difference.
    struct Row {
        QString ohjelma, yritys, hakemisto, tekija;
        QVariant alkoi, paattyi;
    };
    // Opens its own connection on each call and closes it again, so it sees what the routines left
    // in the file. The query has no ORDER BY: tests that index the result count on the table
    // giving rows in the order they were added. The database must already exist.
    QList<Row> rows() const {
        QList<Row> out;
        db::Database d = db::OpenDatabase(company + "aikleima.oma");
        db::Recordset rs = d.OpenRecordset("SELECT * FROM Aikaleima", db::dbOpenSnapshot);
        while (!rs.Eof()) {
            out.append({rs["Ohjelma"].Value().toString(), rs["Yritys"].Value().toString(),
                        rs["Hakemisto"].Value().toString(), rs["Tekijä"].Value().toString(),
                        rs["Alkoi"].Value(), rs["Päättyi"].Value()});
            rs.MoveNext();
        }
        d.Close();
        return out;
    }
    // Builds the same date as clock(), with zero seconds, so a stamp made under clock(9, 0) equals
    // at(9, 0) exactly.
    static QDateTime at(int h, int m) { return QDateTime(QDate(2026, 3, 5), QTime(h, m)); }
    // Makes the worker folder first, since a fresh fixture may not have it. The bytes go in as
    // given, so the caller supplies the line end too.
    void writeName(const QByteArray& bytes) {
        QDir().mkpath(workerFolder());
        writeBytes(workerFolder() + "/ttnimi.oma", bytes);
    }
};

TEST_F(Aikaleima, FirstStartCreatesTheDatabaseAndAStayEndsWithItsRow) {
    writeName("MK\r\n");
    se_Aikaleima("Firma Oy", company, "alkoi");
    ASSERT_TRUE(QFileInfo::exists(company + "aikleima.oma"));
    clock(11, 30);
    // The end stamp must fill in the open row rather than add one: the size check below expects a
    // single row running from 9:00 to 11:30.
    se_Aikaleima("Firma Oy", company, "päättyi");

    const auto r = rows();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].ohjelma, "XA");
    EXPECT_EQ(r[0].yritys, "Firma Oy");
    EXPECT_EQ(r[0].hakemisto, company);
    EXPECT_EQ(r[0].tekija, "MK");
    EXPECT_EQ(r[0].alkoi.toDateTime(), at(9, 0));
    EXPECT_EQ(r[0].paattyi.toDateTime(), at(11, 30));

    db::Database d = db::OpenDatabase(company + "aikleima.oma");
    const auto fields = d.getTableDefs()["Aikaleima"].Fields();
    // Field positions count from 0, so the six columns are 0 to 5, with the worker's name at 3 and
    // the end time last.
    ASSERT_EQ(fields.Count(), 6);
    EXPECT_EQ(fields[3].Name(), "Tekijä");
    EXPECT_EQ(fields[5].Type(), db::dbDate);
    d.Close();
}

TEST_F(Aikaleima, EndWithoutStartChangesNothingAndFailuresAreSilent) {
    // An end stamp with no database yet must not create one; only a start stamp does that.
    se_Aikaleima("Firma Oy", company, "päättyi");
    EXPECT_FALSE(QFileInfo::exists(company + "aikleima.oma"));
    // A company folder that cannot be written: nothing shown, nothing logged.
    se_Aikaleima("Firma Oy", dataRoot + "/ei-ole/", "alkoi");
    se_Aikaleima("Firma Oy", dataRoot + "/ei-ole/", "päättyi");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(h->shownBoxes().isEmpty());
    // Without ttnimi.oma the worker is empty.
    se_Aikaleima("Firma Oy", company, "alkoi");
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0].tekija, "");
    // An open end may come back as an invalid variant or as a null one, and both pass. Only a real
    // value in the end column fails.
    EXPECT_FALSE(rows()[0].paattyi.isValid() && !rows()[0].paattyi.isNull());
}

// A break closes the open row when it starts and opens a new one when it ends: 9:00 to 10:00, then
// 10:15 to 12:00, with the quarter of an hour in neither row.
TEST_F(Aikaleima, ABreakSplitsTheStayIntoTwoRows) {
    gYrityksenNimi = "Firma Oy";
    gFirmanPolku = company;
    se_Aikaleima(gYrityksenNimi, gFirmanPolku, "alkoi");
    clock(10, 0);
    h->expectMsgBox("Leimaanko tauon alkaneeksi?", forms::vbYes);
    // The handler runs while se_AikaleimaTauko is still inside the modal window, so moving the
    // clock here sets the time at which the break ends.
    h->onModal<frmTauko>([this](frmTauko& f) {
        EXPECT_EQ(f.Caption(), "KORVIO TILAUSTENKÄSITTELY - Firma Oy - Tauko");
        EXPECT_EQ(f.lblTauko.Caption(), "Olet kirjautunut tauolle.");
        // First No keeps the break running, then Yes ends it.
        h->expectMsgBox("Leimaanko tauon päättyneeksi?", forms::vbNo);
        h->click(f.cmdLopetaTauko);
        EXPECT_TRUE(f.isLoaded());
        // The clock moves only after the No, so a second row starting at 10:15 shows that the
        // refused attempt at 10:00 stamped nothing.
        clock(10, 15);
        h->expectMsgBox("Leimaanko tauon päättyneeksi?", forms::vbYes);
        h->click(f.cmdLopetaTauko);
    });
    se_AikaleimaTauko();
    clock(12, 0);
    se_Aikaleima(gYrityksenNimi, gFirmanPolku, "päättyi");

    const auto r = rows();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].alkoi.toDateTime(), at(9, 0));
    EXPECT_EQ(r[0].paattyi.toDateTime(), at(10, 0));
    EXPECT_EQ(r[1].alkoi.toDateTime(), at(10, 15));
    EXPECT_EQ(r[1].paattyi.toDateTime(), at(12, 0));
    EXPECT_EQ(h->shownBoxes()[0], "Aikaleima tauolle | Leimaanko tauon alkaneeksi?");

    // No at the first question: no break, no new row.
    h->expectMsgBox("Leimaanko tauon alkaneeksi?", forms::vbNo);
    se_AikaleimaTauko();
    EXPECT_EQ(rows().size(), 2);
}

TEST_F(Aikaleima, TheBreakWindowsCloseBoxEndsTheBreakWithoutAQuestion) {
    gFirmanPolku = company;
    se_Aikaleima("", company, "alkoi");
    h->expectMsgBox("Leimaanko tauon alkaneeksi?", forms::vbYes);
    // No end question is queued here, unlike in the button test. The clock never moves from 9:00,
    // so the second row, not its times, is the proof that closing the window ended the break.
    h->onModal<frmTauko>([this](frmTauko& f) { h->close(f); });
    se_AikaleimaTauko();
    EXPECT_EQ(rows().size(), 2);
}

TEST_F(Aikaleima, FirstStartOnAWorkstationAsksOnceAndStoresEvenAnEmptyName) {
    h->expectInputBox(kPrompt, "");
    se_AikaleimaKysyTyontekijamaaritys();
    // An empty answer is stored as a bare line end. The file then exists, and without the ask flag
    // that is enough to keep the next start from asking.
    EXPECT_EQ(readBytes(workerFolder() + "/ttnimi.oma"), QByteArray("\r\n"));
    // The next start asks nothing: the ask flag is not set.
    se_AikaleimaKysyTyontekijamaaritys();
    EXPECT_EQ(h->shownBoxes().size(), 1);
}

TEST_F(Aikaleima, WithTheAskFlagAnEmptiedNameIsConfirmed) {
    writeName("Matti\r\n");
    writeBytes(workerFolder() + "/ttkysymi.oma", "chkKysyAinaUudelleen = 1\r\n");
    h->expectInputBox(kPrompt, "");
    // No to the empty name leads back to the input box, which is why a second input answer is
    // queued after it. Yes, in the second half, accepts the empty name.
    h->expectMsgBox("Haluatko työntekijän nimen tyhjäksi?", forms::vbNo);
    h->expectInputBox(kPrompt, "Maija");
    se_AikaleimaKysyTyontekijamaaritys();
    EXPECT_EQ(readBytes(workerFolder() + "/ttnimi.oma"), QByteArray("Maija\r\n"));
    EXPECT_TRUE(h->shownBoxes()[0].startsWith("Aikaleiman työntekijä | "));

    h->expectInputBox(kPrompt, "");
    h->expectMsgBox("Haluatko työntekijän nimen tyhjäksi?", forms::vbYes);
    se_AikaleimaKysyTyontekijamaaritys();
    EXPECT_EQ(readBytes(workerFolder() + "/ttnimi.oma"), QByteArray("\r\n"));
}

TEST_F(Aikaleima, AFolderThatCannotBeMadeIsReportedWithThePath) {
    // A file stands where the worker folder should be made.
    writeBytes(workerFolder(), "x");
    h->expectInputBox(kPrompt, "MK");
    se_AikaleimaKysyTyontekijamaaritys();
    ASSERT_EQ(loggedReports(), 1);
    EXPECT_TRUE(logBytes().contains("Kutsurivi      8105"));
    // The log is compared as raw bytes, so the expected path has to be encoded the way file names
    // are on this platform.
    EXPECT_TRUE(logBytes().contains(QFile::encodeName("tsto=" + workerFolder() + "/ttnimi.oma")));
}

TEST_F(Aikaleima, WorkerNameDialogMakesTheMissingFolderOrSaysWhyNot) {
    h->onModal<frmTyontekijanNimi>([this](frmTyontekijanNimi& f) {
        EXPECT_EQ(f.Caption(), "Aikaleiman työntekijännimen syöttäminen");
        EXPECT_EQ(f.txtTyontekijanNimi.Text(), "");
        h->type(f.txtTyontekijanNimi, "Liisa");
        h->click(f.cmdOK);
    });
    forms::instance<frmTyontekijanNimi>().Show(forms::vbModal);
    EXPECT_EQ(readBytes(workerFolder() + "/ttnimi.oma"), QByteArray("Liisa\r\n"));

    // Cancel stores nothing; the text box shows the stored name.
    h->onModal<frmTyontekijanNimi>([this](frmTyontekijanNimi& f) {
        EXPECT_EQ(f.txtTyontekijanNimi.Text(), "Liisa");
        h->type(f.txtTyontekijanNimi, "X");
        h->click(f.cmdPeruuta);
    });
    forms::instance<frmTyontekijanNimi>().Show(forms::vbModal);
    EXPECT_EQ(readBytes(workerFolder() + "/ttnimi.oma"), QByteArray("Liisa\r\n"));

    // The folder cannot be made: the failure is shown and the dialog stays open.
    QDir(workerFolder()).removeRecursively();
    // A plain file takes the folder's name, so the dialog cannot make the folder and saving has to
    // fail.
    writeBytes(workerFolder(), "x");
    bool stayedOpen = false;
    h->onModal<frmTyontekijanNimi>([&](frmTyontekijanNimi& f) {
        h->type(f.txtTyontekijanNimi, "Pekka");
        h->expectMsgBox("Työntekijän nimeä ei voitu tallentaa tiedostoon " + workerFolder() + "/ttnimi.oma");
        h->click(f.cmdOK);
        // Read before Cancel is clicked, because Cancel closes the dialog and the state would be
        // lost once Show returns.
        stayedOpen = f.isLoaded();
        h->click(f.cmdPeruuta);
    });
    forms::instance<frmTyontekijanNimi>().Show(forms::vbModal);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(QFileInfo(workerFolder()).isFile());
}

TEST_F(Aikaleima, AskFlagDialogKeepsItsStateInTheWorkerFolder) {
    QDir().mkpath(workerFolder());
    h->onModal<frmTyontekijanNimenKysyminen>([this](frmTyontekijanNimenKysyminen& f) {
        EXPECT_EQ(f.chkKysyAinaUudelleen.Value(), 0);
        EXPECT_EQ(f.chkKysyAinaUudelleen.Caption(),
                  "Kysy aikaleiman työntekijän nimi uudelleen jokaisella käynnistyskerralla");
        h->click(f.chkKysyAinaUudelleen);
        h->click(f.cmdOK);
    });
    forms::instance<frmTyontekijanNimenKysyminen>().Show(forms::vbModal);
    EXPECT_EQ(fe_IniLue(workerFolder() + "/ttkysymi.oma", "", "chkKysyAinaUudelleen"), "1");

    // Without the worker folder the writer's failure is shown; nothing is stored.
    QDir(workerFolder()).removeRecursively();
    h->onModal<frmTyontekijanNimenKysyminen>([this](frmTyontekijanNimenKysyminen& f) {
        // With the folder gone the stored flag is gone too, so the box starts unticked again
        // although 1 was saved before.
        EXPECT_EQ(f.chkKysyAinaUudelleen.Value(), 0);
        h->click(f.chkKysyAinaUudelleen);
        h->expectMsgBox("Virhe:");
        h->click(f.cmdOK);
    });
    forms::instance<frmTyontekijanNimenKysyminen>().Show(forms::vbModal);
    ASSERT_FALSE(h->shownBoxes().isEmpty());
    EXPECT_TRUE(
        h->shownBoxes().last().startsWith("Pulma lomakkeen oletustekstien tallennuksessa\nTiedostonimi = '" +
                                          workerFolder() + "/ttkysymi.oma'"));
    // Unlike the name dialog, this one does not make the missing worker folder when it saves.
    EXPECT_FALSE(QFileInfo::exists(workerFolder()));

    // With a name stored, the next start asks it.
    QDir().mkpath(workerFolder());
    writeBytes(workerFolder() + "/ttkysymi.oma", "chkKysyAinaUudelleen = 1\r\n");
    writeName("Liisa\r\n");
    h->expectInputBox(kPrompt, "Liisa");
    se_AikaleimaKysyTyontekijamaaritys();
    EXPECT_FALSE(forms::loadedInstance<frmTyontekijanNimenKysyminen>());
}

} // namespace
