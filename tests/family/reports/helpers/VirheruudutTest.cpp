// The family's error boxes, the error-log summary of the viewer, support links, dialling,
// debug messages and the trace file, the row-delete questions and the message window.
#include "family/reports/helpers/Virheruudut.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/frmPulma.h"
#include "platform/os/FakeOs.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "tests/support/YritysFixture.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Exercises the helpers that speak to the user or the desktop: problem boxes, the log viewer,
// links and dialling, delete questions, the message window and debug tracing. Expected boxes are
// queued on h before the call that shows them, with the answer to give where it matters. Opened
// addresses and editors are read back as effects of the fake operating system. The viewer's input
// is a log file built from raportti, and the trace file is read back from the same data root.
class VirheruudutTest : public testsupport::YritysTesti {
  protected:
    // A member, so every test starts with an empty list of effects and with opening set to
    // succeed.
    os::FakeOs fake;
    QString loki() const { return dataRoot + "/virhelog.txt"; }
    // One report as the logger writes it; without a print time when tulostettu is empty.
    static QStringList raportti(const QString& tulostettu, const QString& virhe, int numero, int koodi) {
        // The line of dashes closes a report, so several lists can be joined into one log. The
        // heading and the clock time do not appear in the viewer's rows.
        QStringList r{"KORVIO - virheraportti", ""};
        if (!tulostettu.isEmpty()) r << "Tulostettu: " + tulostettu;
        r << "Kello: 10:00:00"
          << "" << virhe << "(virhe " + QString::number(numero) + ")"
          << ""
          << "Kutsurivi      " + QString::number(koodi) << "Moduulista   Lasku"
          << "Rutiinista     Tallenna" << QString(70, '-');
        return r;
    }
};

TEST_F(VirheruudutTest, ThePlainProblemBoxShowsTheReportAndLogsNothing) {
    h->expectMsgBox("Pulma");
    try {
        korvio::raise(13, "Type mismatch");
    } catch (...) {
        // Must be called inside the handler: the message and number 13 are not passed in but come
        // from the error being handled. The arguments give only the row, module and routine.
        EuroBasYht2::se_NaytaPulma(12, "Lasku", "Tallenna");
    }
    ASSERT_EQ(h->shownBoxes().size(), 1);
    EXPECT_EQ(h->shownBoxes()[0], "Pulma | Type mismatch\r\n(virhe 13)\r\n\r\nKutsurivi      12\r\n"
                                  "Moduulista   Lasku\r\nRutiinista     Tallenna");
    // Neither the log file nor the report hook is touched, unlike a reported problem.
    EXPECT_FALSE(QFile::exists(loki()));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(VirheruudutTest, TheViewerListsTheReportsItCountedNewestFirst) {
    rt::writeLines(loki(), raportti("1.2.2024", "Eka virhe", 13, 12) + raportti("", "Toka virhe", 94, -3) +
                               raportti("3.2.2024", "Kolmas virhe", 3021, 7));
    // Registered before Show, because the modal call does not return until the form is closed. The
    // handler runs while the form is open.
    h->onModal<frmVirheLokinTarkastelu>([&](frmVirheLokinTarkastelu& f) {
        // A report written after the viewer opened is not listed.
        rt::appendLines(loki(), raportti("4.2.2024", "Myöhempi", 5, 1));
        f.se_ListaaKaikki();
        // Four reports are in the file by now, but the count was taken at opening, so the list
        // stops at three.
        ASSERT_EQ(f.lst.ListCount(), 3);
        EXPECT_EQ(f.lst.List(0), "3.2.2024 Kolmas virhe (virhe 3021) Kutsurivi      7 Moduulista   Lasku "
                                 "Rutiinista     Tallenna");
        // The report without a print time keeps its place and starts with a blank, since the empty
        // date is still joined to the rest.
        EXPECT_EQ(f.lst.List(1),
                  " Toka virhe (virhe 94) Kutsurivi      -3 Moduulista   Lasku Rutiinista     Tallenna");
        EXPECT_TRUE(f.lst.List(2).startsWith("1.2.2024 Eka virhe (virhe 13)"));
        // Listing must put the normal pointer back when it is done.
        EXPECT_EQ(h->mousePointer(), forms::vbDefault);
        // Closing the form is what lets the modal Show below return.
        h->click(f.cmdSulje);
    });
    forms::instance<frmVirheLokinTarkastelu>().Show(forms::vbModal);
}

TEST_F(VirheruudutTest, SupportPagesWebPagesAndDialling) {
    Globaalit::gTukisivusto = "https://tuki.example.fi/";
    // Arguments 0 and 1 lead to the same customer page.
    EuroBasYht2::se_AvaaTukisivu(0);
    EuroBasYht2::se_AvaaTukisivu(1);
    // The result follows the Windows shell convention: above 32 means opened, 32 or below means
    // failure.
    EXPECT_GT(EuroBasYhteinen::fe_AvaaVerkkosivu("https://www.example.org/sivu"), 32);
    EuroBasYht2::se_AvaaOsoite("https://www.example.org/toinen");
    const auto osoitteet = fake.effects(os::EffectKind::AddressOpened);
    ASSERT_EQ(osoitteet.size(), 4);
    EXPECT_EQ(osoitteet[0].target, "https://tuki.example.fi/asiakas.htm");
    EXPECT_EQ(osoitteet[1].target, "https://tuki.example.fi/asiakas.htm");
    EXPECT_EQ(osoitteet[2].target, "https://www.example.org/sivu");

    // A number of blanks dials nothing; a number is handed to the desktop as "tel:".
    h->expectMsgBox("Sorry, no phone number defined");
    EXPECT_EQ(EuroBasYhteinen::fe_Soita("   ", "Matti"), 0);
    // Blanks are removed both around and inside the number before "tel:" is put in front.
    EXPECT_GT(EuroBasYhteinen::fe_Soita(" 040 123 4567 ", "Matti"), 32);
    EXPECT_EQ(fake.effects(os::EffectKind::AddressOpened).last().target, "tel:0401234567");

    // When the browser cannot be asked, the address is shown.
    fake.openSucceeds = false;
    h->expectMsgBox("Avaa selainohjelmaasi sivu \nhttps://tuki.example.fi/asiakas.htm");
    EuroBasYht2::se_AvaaTukisivu(0);
    // Here the failure is told only by the return value and no box is queued, while the support
    // page call above shows the address itself.
    EXPECT_LE(EuroBasYhteinen::fe_AvaaVerkkosivu("https://www.example.org"), 32);

    EuroBasYht2::se_AvaaMuistiossa(company + "lista.txt");
    EXPECT_EQ(fake.effects(os::EffectKind::EditorOpened).size(), 1);
    // The version is digits with an optional part after a decimal comma, so it cannot be read as a
    // number with a point.
    EXPECT_TRUE(QRegularExpression("^\\d+(,\\d+)?$").match(EuroBasYhteinen::fe_WindowsVersio()).hasMatch());
}

TEST_F(VirheruudutTest, DeleteQuestionsAndTheMessageWindow) {
    using namespace EuroBasYht2;
    EXPECT_EQ(fe_PoistonaappainTarkistettuna(13), 13); // no question
    h->expectMsgBox("Poistetaanko rivi?", forms::vbYes);
    // The returned key decides what happens next: Yes passes Delete on, and No turns it into 0,
    // which cancels the key press. Other keys pass without a question.
    EXPECT_EQ(fe_PoistonaappainTarkistettuna(forms::vbKeyDelete), forms::vbKeyDelete);
    h->expectMsgBox("Poistetaanko rivi?", forms::vbNo);
    EXPECT_EQ(fe_PoistonaappainTarkistettuna(forms::vbKeyDelete), 0);
    h->expectMsgBox("Poistetaanko rivi?", forms::vbYes);
    // The result means "cancel", not "delete": Yes gives false and No gives true.
    EXPECT_FALSE(fe_KysyRivinPoisto());
    h->expectMsgBox("Poistetaanko rivi?", forms::vbNo);
    EXPECT_TRUE(fe_KysyRivinPoisto());

    // A title alone is enough to open the window, with an empty text. Later calls update the same
    // instance, and only both arguments empty hide it.
    se_NaytaViestiIkkuna("", "Lasketaan");
    frmViesti& w = forms::instance<frmViesti>();
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.Caption(), "Lasketaan");
    EXPECT_EQ(w.lblTeksti.Caption(), "");
    se_NaytaViestiIkkuna("Rivi 3 / 10", "Lasketaan");
    EXPECT_EQ(w.lblTeksti.Caption(), "Rivi 3 / 10");
    se_NaytaViestiIkkuna("", "");
    EXPECT_FALSE(w.Visible());
}

TEST_F(VirheruudutTest, DebugMessagesAndTheTraceFileFollowTheSwitch) {
    using namespace EuroBasYht2;
    const QString jalki = dataRoot + "/~debug.tmp";
    se_DebugViesti("ei näy");
    // With the switch off, opening, writing and closing are all harmless to call and leave no
    // file, so callers need not test the switch themselves.
    se_AvaaDebugTiedosto();
    se_KirjoitaDebugRivi("ei kirjoiteta");
    se_SuljeDebugTiedosto();
    EXPECT_FALSE(QFile::exists(jalki));
    h->expectMsgBox("aina");
    // This variant shows its box even though the switch is still off.
    se_DebugViestiAina("aina");
    EXPECT_TRUE(h->shownBoxes().last().startsWith("Debug-viesti | "));

    // The switch is a text, and "-1" turns debugging on.
    gVianetsinta = "-1";
    h->expectMsgBox("näkyy");
    se_DebugViesti("näkyy");
    se_AvaaDebugTiedosto();
    se_KirjoitaDebugRivi("alku");
    se_KirjoitaDebugRivi("loppu");
    se_SuljeDebugTiedosto();
    const QStringList rivit = rt::readLines(jalki);
    ASSERT_EQ(rivit.size(), 2);
    // The time differs from run to run, so only its form is matched: hours, minutes, seconds and
    // three more digits, then the message.
    EXPECT_TRUE(QRegularExpression("^\\d+:\\d\\d:\\d\\d:\\d\\d\\d / alku$").match(rivit[0]).hasMatch())
        << rivit[0].toStdString();
    EXPECT_TRUE(rivit[1].endsWith(" / loppu"));
}

} // namespace
