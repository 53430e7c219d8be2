// The problem window and the error-log viewer played by a user on the headless backend,
// with the support links and the timing trace.
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/frmPulma.h"
#include "tests/foundation/FoundationFixture.h"

#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "platform/os/FakeOs.h"
#include "platform/os/TempFolder.h"
#include "platform/print/Printer.h"
#include "platform/print/RecordingBackend.h"
#include "platform/runtime/CodePages.h"
#include "platform/runtime/Dates.h"

namespace {

// The fixture runs the problem window without a screen. A test registers an onModal handler that
// plays the user while the window is up, lets failIn raise and report an error, and then checks
// the log, the shown boxes and the effects that the fake operating system recorded. Clock, version
// and support address are set to fixed values because they turn up in the expected texts.
class PulmaIkkuna : public FoundationTest {
  protected:
    void SetUp() override {
        FoundationTest::SetUp();
        forms::resetAll();
        h = &forms::installHeadless();
        // A failure the backend itself notices becomes a failure of the running test instead of
        // passing unseen.
        h->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        EuroBasYht2::se_AsennaPulmaIkkuna();
        // The hook stands in for ending the program, so a test can count the requests. It holds
        // this fixture's pointer, which is why each SetUp must install it anew.
        EuroBasYht2::pulmaHooks().lopetaOhjelma = [this] { ++ended; };
        // The one-digit day, month and hour are useful here: the expected texts are "5.3.2026" and
        // "9:07:03", with no leading zero on any of the three.
        rt::setClockForTests(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)));
        Globaalit::gVersioPvm = "14.12.2026";
        Globaalit::gTukisivusto = "https://tuki.example.fi/";
    }
    void TearDown() override {
        // The handlers capture locals of the test body by reference, and those are already gone
        // when TearDown runs.
        h->clearModalHandlers();
        // An expected message box that never came up would otherwise go unnoticed, so leftovers
        // fail the test and are listed by name.
        EXPECT_TRUE(h->pendingExpectations().isEmpty()) << h->pendingExpectations().join("; ").toStdString();
        forms::resetAll();
        rt::setClockForTests(QDateTime());
        FoundationTest::TearDown();
    }
    // The error number and text travel only in the exception, so se_Pulma has to be called inside
    // the catch block, while that exception is still the current one. The other three values are
    // passed directly: code 2008, module "euro" and routine "fe_LueIni" come out on the lines
    // Kutsurivi, Moduulista and Rutiinista.
    static void failIn(int number, const QString& text, int code, const QString& module,
                       const QString& routine) {
        try {
            korvio::raise(number, text);
        } catch (...) {
            EuroBasYht2::se_Pulma(code, module, routine);
        }
    }
    forms::HeadlessBackend* h = nullptr;
    os::FakeOs fake;
    int ended = 0;
};

TEST_F(PulmaIkkuna, ReportIsShownAndLoggedWhenTheUserPressesOK) {
    QString seen, caption, appPath;
    bool urlHidden = false;
    int shows = 0;
    h->onModal<frmPulma>([&](frmPulma& f) {
        seen = f.lblPulma.Caption();
        caption = f.Caption();
        appPath = f.lblAppPath.Caption();
        urlHidden = !f.lblUrl.Visible();
        // The counter holds the number of earlier windows: the first pass compares 0 with 0, the
        // second 1 with 1, because the first report was logged once its window was closed.
        EXPECT_EQ(loggedReports(), shows++); // nothing is logged while the window is up
        h->click(f.cmdLeikepoydalle);
        h->click(f.cmdOK);
    });
    failIn(53, "File not found", 2008, "euro", "fe_LueIni");
    EXPECT_EQ(seen, "File not found\r\n(virhe 53)\r\n\r\nKutsurivi      2008\r\nModuulista   "
                    "euro\r\nRutiinista     fe_LueIni");
    EXPECT_EQ(caption, "Pulma - 14.12.2026");
    EXPECT_EQ(appPath, dataRoot);
    EXPECT_TRUE(urlHidden);
    EXPECT_EQ(loggedReports(), 1);
    ASSERT_EQ(fake.effects(os::EffectKind::ClipboardSet).size(), 1);
    // The copy is checked before the second failure, whose handler run copies again and overwrites
    // seen.
    const QString clip = fake.effects(os::EffectKind::ClipboardSet)[0].target;
    EXPECT_TRUE(clip.startsWith("KORVIO TILAUSTENKÄSITTELY - virheraportti\r\n"));
    EXPECT_TRUE(clip.endsWith("Kello: 9:07:03\r\n\r\n\r\n" + seen));

    // The window is only hidden between reports; its caption is not extended again.
    failIn(13, "Type mismatch", 1, "m", "r");
    EXPECT_EQ(caption, "Pulma - 14.12.2026");
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(loggedReports(), 2);
}

TEST_F(PulmaIkkuna, LopetaLogsTheReportBeforeEndingAndOnlyOnce) {
    h->onModal<frmPulma>([&](frmPulma& f) {
        // The first click is answered No at the first question, which must leave the program
        // running. The second click needs Yes twice, and only then may the counter reach 1.
        h->expectMsgBox("Tämä valinta lopettaa ohjelman ajon", forms::vbNo);
        h->click(f.cmdLopeta);
        EXPECT_EQ(ended, 0);
        h->expectMsgBox("Lopetatko ohjelman", forms::vbYes);
        h->expectMsgBox("Vahvista vielä lopetus", forms::vbYes);
        h->click(f.cmdLopeta);
    });
    failIn(6, "Overflow", 5, "frmX", "cmdLaske_Click A & B");
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(loggedReports(), 1);
    // An ampersand marks an access key in a label caption, so this routine name shows that the log
    // gets the text with its "&" single and in place.
    EXPECT_TRUE(logBytes().contains("Rutiinista     cmdLaske_Click A & B\r\n"));
    // The window itself, then the three questions.
    ASSERT_EQ(h->shownBoxes().size(), 4);
    EXPECT_TRUE(h->shownBoxes()[3].startsWith("Ohjelman lopettaminen | Vahvista"));
}

TEST_F(PulmaIkkuna, TheReportLabelGrowsWithALongReport) {
    int shortHeight = 0;
    h->onModal<frmPulma>([&](frmPulma& f) {
        const int bottom = f.lblPulma.Top() + f.lblPulma.Height();
        EXPECT_GT(f.cmdOK.Top(), bottom);
        EXPECT_LE(f.cmdOK.Top() + f.cmdOK.Height(), f.ScaleHeight());
        // Zero means that no report has been measured yet: the first, short report stores its
        // height, and the second must exceed it. The button checks above run for both, so the OK
        // button has to move down with the label and still fit inside the window.
        if (!shortHeight)
            shortHeight = f.lblPulma.Height();
        else
            EXPECT_GT(f.lblPulma.Height(), shortHeight);
        h->click(f.cmdOK);
    });
    failIn(5, "Lyhyt", 1, "m", "r");
    // The text grows in both ways a label can: 60 repeats of 11 characters make one line of 660
    // that has to wrap, and ten short lines follow with their own line breaks.
    failIn(5, QString("Pitkä rivi ").repeated(60) + "\r\n" + QString("rivi\r\n").repeated(10), 1, "m", "r");
}

TEST_F(PulmaIkkuna, PrintingSendsTheHeaderAndTheReportToThePrinter) {
    auto devices = std::make_shared<print::RecordingDevices>();
    auto laser = devices->add("Laser", 600, true);
    print::setDeviceProvider(devices);
    h->onModal<frmPulma>([&](frmPulma& f) {
        h->click(f.cmdTulosta);
        h->click(f.cmdOK);
    });
    failIn(7, "Out of memory", 3, "m", "r");
    h->clearModalHandlers();
    // The device provider is global, so it is put back before the first ASSERT, which would leave
    // the test at once on failure.
    print::setDeviceProvider(nullptr);
    ASSERT_EQ(laser->jobs().size(), 1u);
    QStringList printed;
    for (const print::Item* t : laser->lastJob().texts())
        printed << t->text;
    // QStringList::contains compares whole strings, so each of these lines must have been printed
    // as a text item of its own.
    EXPECT_TRUE(printed.contains("KORVIO TILAUSTENKÄSITTELY - virheraportti"));
    EXPECT_TRUE(printed.contains("(virhe 7)"));
    EXPECT_TRUE(printed.contains("Rutiinista     r"));
}

// What the database engine said in its own words is not shown in the window, but its copy to
// the clipboard and its print carry it below the report, on the line "Lisätieto: " that
// virhelog.txt has too.
TEST_F(PulmaIkkuna, CopyAndPrintCarryTheEnginesOwnWordsBelowTheReport) {
    auto devices = std::make_shared<print::RecordingDevices>();
    auto laser = devices->add("Laser", 600, true);
    print::setDeviceProvider(devices);
    QString seen;
    h->onModal<frmPulma>([&](frmPulma& f) {
        seen = f.lblPulma.Caption();
        h->click(f.cmdLeikepoydalle);
        h->click(f.cmdTulosta);
        h->click(f.cmdOK);
    });
    try {
        // The third argument carries the engine's words, which failIn has no parameter for. The
        // line feed in it must become a blank, so that the addition stays on one line in the copy,
        // the print and the log.
        korvio::raise(3075, "Syntaksivirhe kyselylausekkeessa.",
                      "near \"FROM\": syntax error\nSELECT * FROM FROM Asiakkaat");
    } catch (...) {
        EuroBasYht2::se_Pulma(5427, "frmX", "cmdOK_Click");
    }
    h->clearModalHandlers();
    print::setDeviceProvider(nullptr);
    const QString lisatieto = "Lisätieto: near \"FROM\": syntax error SELECT * FROM FROM Asiakkaat";
    EXPECT_FALSE(seen.contains("syntax error"));
    ASSERT_EQ(fake.effects(os::EffectKind::ClipboardSet).size(), 1);
    EXPECT_TRUE(fake.effects(os::EffectKind::ClipboardSet)[0].target.endsWith(seen + "\r\n" + lisatieto));
    ASSERT_EQ(laser->jobs().size(), 1u);
    QStringList printed;
    for (const print::Item* t : laser->lastJob().texts())
        printed << t->text;
    ASSERT_GE(printed.size(), 2);
    // Comparing the last two items fixes the order as well: the engine's words come directly after
    // the last line of the report, with nothing printed behind them.
    EXPECT_EQ(printed.mid(printed.size() - 2), QStringList({"Rutiinista     cmdOK_Click", lisatieto}));
    // The log is compared as raw bytes, so the expected text with its "ä" has to be put into the
    // log's encoding first.
    EXPECT_TRUE(logBytes().contains("Rutiinista     cmdOK_Click\r\n" + rt::encode(lisatieto) + "\r\n"));
}

// The handler itself raises an error each time it runs. If that error opened the window again, the
// handler would be entered without end; shown staying at 1 proves that it is only logged.
TEST_F(PulmaIkkuna, ASecondErrorWhileTheWindowIsUpIsLoggedToo) {
    int shown = 0;
    h->onModal<frmPulma>([&](frmPulma& f) {
        ++shown;
        // Printing fails: the failure is reported, cannot take the window and is logged.
        failIn(482, "Printer error", 77, "frmPulma", "cmdTulosta_Click");
        h->click(f.cmdOK);
    });
    failIn(11, "Division by zero", 1, "m", "r");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(loggedReports(), 2);
}

TEST_F(PulmaIkkuna, SupportSearchOpensTheAddressBuiltFromTheReport) {
    h->onModal<frmPulma>([&](frmPulma& f) {
        h->click(f.cmdNettiNeuvot);
        h->click(f.cmdOK);
    });
    failIn(13, "Tyyppi ei täsmää", 12, "euro", "fe_X");
    const auto opened = fake.effects(os::EffectKind::AddressOpened);
    ASSERT_EQ(opened.size(), 1);
    // Blanks within a part become ";" and the parts are joined with "+": the message, "virhe;13",
    // the code 12, the module and the routine. Letters are escaped as single Windows-1252 bytes,
    // so "ä" is %E4 and not the two bytes of UTF-8, and "_" becomes %5F.
    EXPECT_TRUE(opened[0].target.startsWith(
        "https://tuki.example.fi/cgi-bin/"
        "search.pl?terms=Tyyppi;ei;t%E4sm%E4%E4+virhe;13+12+euro+fe%5FX&kutsuja="));
    EXPECT_TRUE(opened[0].target.endsWith("&versio=14.12.2026"));
}

// Page 3 is the manual, asked for twice: the web copy is opened while the data root has none, and
// the local file once it exists. Page 1 is the update, which asks first; No changes nothing, while
// Yes opens the address and ends the program.
TEST_F(PulmaIkkuna, SupportPagesManualAndUpdate) {
    EuroBasYhteinen::se_AvaaNettisivu(0);
    EuroBasYhteinen::se_AvaaNettisivu(3);
    writeBytes(dataRoot + "/manuxa.pdf", "%PDF");
    EuroBasYhteinen::se_AvaaNettisivu(3);
    h->expectMsgBox("Jatketaanko?", forms::vbNo);
    EuroBasYhteinen::se_AvaaNettisivu(1);
    EXPECT_EQ(ended, 0);
    h->expectMsgBox("Jatketaanko?", forms::vbYes);
    EuroBasYhteinen::se_AvaaNettisivu(1);
    EXPECT_EQ(ended, 1);

    QStringList opened;
    // All effects are walked in the order they happened, since asking for one kind at a time would
    // lose the order between web addresses and local documents.
    for (const auto& e : fake.effects())
        if (e.kind == os::EffectKind::AddressOpened || e.kind == os::EffectKind::DocumentOpened)
            opened << e.target;
    EXPECT_EQ(opened,
              QStringList({"https://tuki.example.fi/tukixa.html", "https://tuki.example.fi/pdf/manuxa.pdf",
                           dataRoot + "/manuxa.pdf", "https://tuki.example.fi/xa/v6/xapaiv.exe"}));
    EXPECT_TRUE(fake.effects(os::EffectKind::ProgramStarted).isEmpty());
}

TEST_F(PulmaIkkuna, AnAddressThatCannotBeOpenedIsOfferedOnTheClipboard) {
    fake.openSucceeds = false;
    h->expectMsgBox("Kopioidaanko linkki leikepöydälle?", forms::vbYes);
    EuroBasYhteinen::se_AvaaNettisivu(0);
    ASSERT_EQ(fake.effects(os::EffectKind::ClipboardSet).size(), 1);
    EXPECT_EQ(fake.effects(os::EffectKind::ClipboardSet)[0].target, "https://tuki.example.fi/tukixa.html");
}

TEST_F(PulmaIkkuna, RemoteSupportOpensItsConfiguredPageOrReportsTheMissingSetting) {
    // The first call has no address configured and so brings up the problem window, which needs
    // someone to press OK. The second call must open the page without adding another report.
    h->onModal<frmPulma>([&](frmPulma& f) { h->click(f.cmdOK); });
    kaukotuki::skauko_KaynnistaAsenna();
    EXPECT_EQ(loggedReports(), 1);
    EXPECT_TRUE(logBytes().contains("Kutsurivi      9201\r\nModuulista   kaukotuki\r\n"));
    Globaalit::gEtatukiOsoite = "https://tuki.example.fi/etatuki";
    kaukotuki::skauko_KaynnistaAsenna();
    ASSERT_EQ(fake.effects(os::EffectKind::AddressOpened).size(), 1);
    EXPECT_EQ(fake.effects(os::EffectKind::AddressOpened)[0].target, "https://tuki.example.fi/etatuki");
    EXPECT_TRUE(fake.effects(os::EffectKind::ProgramStarted).isEmpty());
    EXPECT_TRUE(fake.effects(os::EffectKind::ProgramRun).isEmpty());
}

TEST_F(PulmaIkkuna, TimingTrace) {
    // The ticks are milliseconds: 3600000 + 120000 + 3000 + 45 is 1 h 2 min 3 s 45 ms, written
    // "1:02:03:045" with the last part padded to three digits.
    fake.ticks = 3600000 + 2 * 60000 + 3000 + 45;
    EXPECT_EQ(EuroBasYht2::fe_DebugAjastin(0, "ei jälkeä"), "1:02:03:045");
    EuroBasYht2::fe_DebugAjastin(3, "alku");
    fake.ticks = *fake.ticks + 1000;
    EuroBasYht2::fe_DebugAjastin(1, "välissä");
    EuroBasYht2::fe_DebugAjastin(4, "loppu");
    // The trace begins with "alku": the earlier call with mode 0 returned the time but wrote no
    // line. The added 1000 ticks show as one second between the first two lines.
    EXPECT_EQ(readBytes(company + "~debug.tmp"),
              QByteArray("1:02:03:045 : paikka = alku\r\n1:02:04:045 : paikka = v\xE4liss\xE4\r\n"
                         "1:02:04:045 : paikka = loppu\r\n"));
    // Mode 2 adds its own line last, and the trace is then opened in the editor from a private
    // temporary file, not from the company folder.
    EuroBasYht2::fe_DebugAjastin(2, "näytä");
    const QString tmp = os::privateTempFile("~debug.tmp");
    EXPECT_TRUE(readBytes(tmp).endsWith("paikka = n\xE4yt\xE4\r\n"));
    ASSERT_EQ(fake.effects(os::EffectKind::EditorOpened).size(), 1);
    EXPECT_EQ(fake.effects(os::EffectKind::EditorOpened)[0].target, tmp);
    // Mode 2 emptied the trace: a call without a mode adds nothing now.
    EuroBasYht2::fe_DebugAjastin(0, "x");
    EuroBasYht2::fe_DebugAjastin(4, "y");
    EXPECT_EQ(readBytes(company + "~debug.tmp"), QByteArray("1:02:04:045 : paikka = y\r\n"));
}

class VirheLoki : public PulmaIkkuna {
  protected:
    // Appends n records as the logger writes them.
    void logRecords(int n, int from = 1) {
        // The same number serves as error number, message and code, so a row such as "Viesti 300
        // (virhe 300)" tells which record it came from.
        for (int i = from; i < from + n; ++i)
            EuroBasYht2::se_LisaaVirhelokiin(
                EuroBasYht2::fe_Virheraportti(i, "Viesti " + QString::number(i), i, "moduuli", "rutiini"));
    }
};

TEST_F(VirheLoki, MissingLogSaysSo) {
    // The expectation must be in place before Show, which opens the viewer. With the file missing,
    // the viewer still stays open, with the notice in its text box, until it is closed.
    h->expectMsgBox("Ei virhelokia ");
    h->onModal<frmVirheLokinTarkastelu>([&](frmVirheLokinTarkastelu& f) {
        EXPECT_EQ(f.Text1.Text(), "Virheloki " + dataRoot + "/virhelog.txt on tyhjä");
        h->click(f.cmdSulje);
    });
    forms::instance<frmVirheLokinTarkastelu>().Show(forms::vbModal);
}

TEST_F(VirheLoki, TheReportOfTheProblemWindowIsSplitBack) {
    h->onModal<frmPulma>([&](frmPulma& f) { h->click(f.cmdOK); });
    failIn(13, "Type mismatch", 2008, "euro", "fe_LueIni");
    failIn(3021, "No current record", -4, "frmAsiakas", "cmdPoista_Click");
    h->onModal<frmVirheLokinTarkastelu>([&](frmVirheLokinTarkastelu& f) {
        EXPECT_EQ(f.virheita(), 2);
        EXPECT_EQ(f.lbl.Caption(), "Virhe 2 / 2");
        EXPECT_TRUE(f.Text1.Text().startsWith("\r\nKORVIO TILAUSTENKÄSITTELY - virheraportti\r\n"));
        EXPECT_TRUE(f.Text1.Text().endsWith("Rutiinista     cmdPoista_Click\r\n" + QString(70, '-')));
        ASSERT_EQ(f.lst.ListCount(), 2);
        // The list runs from newest to oldest, so row 0 is record 2 of 2 and row 1 is record 1. A
        // row is the date and the report drawn onto one line without its heading. The minus of -4
        // takes the place of the blank that stands before 2008, so one blank fewer is seen.
        EXPECT_EQ(f.lst.List(0),
                  "5.3.2026 No current record (virhe 3021) Kutsurivi     -4 Moduulista   frmAsiakas "
                  "Rutiinista     cmdPoista_Click");
        h->click(f.lst);
        h->choose(f.lst, 1);
        EXPECT_EQ(f.lbl.Caption(), "Virhe 1 / 2");
        EXPECT_TRUE(f.Text1.Text().contains("(virhe 13)\r\n\r\nKutsurivi      2008\r\n"));
        EXPECT_FALSE(f.Text1.Text().contains("3021"));
        h->click(f.Command1);
        h->click(f.cmdSulje);
    });
    forms::instance<frmVirheLokinTarkastelu>().Show(forms::vbModal);
    ASSERT_EQ(fake.effects(os::EffectKind::ClipboardSet).size(), 1);
    EXPECT_TRUE(fake.effects(os::EffectKind::ClipboardSet)[0].target.contains("(virhe 13)"));
}

TEST_F(VirheLoki, LongLogListsTheNewest251AndTwentyNewestSummaries) {
    logRecords(300);
    h->onModal<frmVirheLokinTarkastelu>([&](frmVirheLokinTarkastelu& f) {
        EXPECT_EQ(f.lst.ListCount(), 251);
        EXPECT_TRUE(f.lst.List(0).contains("Viesti 300 (virhe 300)"));
        // Row 250 is record 300 - 250 = 50, so the 49 oldest records are left out of the list.
        EXPECT_TRUE(f.lst.List(250).contains("Viesti 50 (virhe 50)"));
        h->click(f.Command2);
        const QStringList lines = f.Text1.Text().split("\r\n");
        // One heading line and 20 summaries make 21, running from record 300 down to 281. The
        // count is asserted first because the checks below index up to 20.
        ASSERT_EQ(lines.size(), 21);
        EXPECT_TRUE(lines[0].startsWith("KORVIO TILAUSTENKÄSITTELY, versio: 14.12.2026 (" + dataRoot + "/"));
        EXPECT_TRUE(lines[0].endsWith(")  Tulostettu: 5.3.2026, kello: 9:07:03"));
        EXPECT_TRUE(lines[1].contains("(virhe 300)"));
        EXPECT_TRUE(lines[20].contains("(virhe 281)"));
        h->click(f.cmdSulje);
    });
    forms::instance<frmVirheLokinTarkastelu>().Show(forms::vbModal);
}

TEST_F(VirheLoki, TwentyNewestOfAShortLogAndEmptying) {
    logRecords(5);
    h->onModal<frmVirheLokinTarkastelu>([&](frmVirheLokinTarkastelu& f) {
        h->click(f.Command2);
        // With only 5 records the summary is the heading and 5 lines, with no empty rows filling
        // it up to twenty.
        EXPECT_EQ(f.Text1.Text().split("\r\n").size(), 6);
        h->expectMsgBox("Poistetaanko virheloki", forms::vbNo);
        h->click(f.Command4);
        EXPECT_TRUE(f.isLoaded());
        h->expectMsgBox("Poistetaanko virheloki", forms::vbYes);
        h->expectMsgBox("Virheloki " + dataRoot + "/virhelog.txt poistettu");
        h->click(f.Command4);
    });
    forms::instance<frmVirheLokinTarkastelu>().Show(forms::vbModal);
    EXPECT_FALSE(QFile::exists(dataRoot + "/virhelog.txt"));
}

TEST_F(VirheLoki, ALogWithoutRecordsClosesTheViewer) {
    // The file exists but holds no record, which is a different case from a missing log: the
    // viewer gives its message and unloads itself, so no handler is registered to close it.
    writeBytes(dataRoot + "/virhelog.txt", "roskaa\r\n");
    h->expectMsgBox("Ei virheitä virhelogissa !");
    forms::instance<frmVirheLokinTarkastelu>().Show(forms::vbModal);
    EXPECT_EQ(forms::loadedInstance<frmVirheLokinTarkastelu>(), nullptr);
}

} // namespace
