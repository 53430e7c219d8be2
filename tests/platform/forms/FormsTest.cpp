// The window model on the headless backend: controls in creation order, life cycle,
// modal windows, unexpected boxes, instances, the main window and its child windows.
#include "tests/platform/forms/HeadlessFixture.h"
#include "tests/platform/forms/TestWindows.h"

#include "platform/runtime/RuntimeError.h"

#include <gmock/gmock.h>

using namespace forms;
using formstest::frmKaikki;
using formstest::frmKysymys;
using testing::ElementsAre;

namespace {

class FormsTest : public formstest::HeadlessTest {};

QStringList walk(const Form& f) {
    QStringList out;
    for (Control* c : f.Controls())
        out << QString("%1|%2|%3").arg(c->Name()).arg(c->Index()).arg(c->TypeName());
    return out;
}

TEST_F(FormsTest, ControlsWalkInCreationOrderWithNameIndexAndKind) {
    frmKaikki f;
    f.Load();
    f.mnuViimeiset.Load(1); // a member added at run time comes last
    QStringList expected = {
        "mnuTiedosto|-1|Menu",
        "mnuTallenna|-1|Menu",
        "mnuViimeiset|0|Menu",
        "mnuViiva|-1|Menu",
        "mnuLopeta|-1|Menu",
        "mnuOhje|-1|Menu",
        "mnuTietoja|-1|Menu",
        "lblNimi|-1|Label",
        "txtNimi|-1|TextBox",
        "lblMaara|-1|Label",
        "txtMaara|-1|TextBox",
        "chkAktiivinen|-1|CheckBox",
        "lblMaksuehto|-1|Label",
        "cboMaksuehto|-1|ComboBox",
        "fraLaji|-1|Frame",
        "optLaji|0|OptionButton",
        "optLaji|1|OptionButton",
        "optLaji|2|OptionButton",
        "lstRyhmat|-1|ListBox",
        "tabOhje|-1|SSTab",
        "txtHuom|-1|TextBox",
        "lblLisa|-1|Label",
        "pnlTila|-1|SSPanel",
        "picLogo|-1|PictureBox",
        "imgMerkki|-1|Image",
        "tmrKello|-1|Timer",
        "dlgTiedosto|-1|CommonDialog",
        "cmdOK|-1|CommandButton",
        "cmdPeruuta|-1|CommandButton",
        "mnuViimeiset|1|Menu",
    };
    EXPECT_EQ(walk(f), expected);
    EXPECT_EQ(f.findControl("OPTLAJI", 2), &f.optLaji[2]);
    EXPECT_EQ(f.findControl("optLaji"), nullptr);
    EXPECT_EQ(f.optLaji[1].indexedName(), "optLaji(1)");
    // In the menu the new member sits beside its array, not at the end.
    QStringList menu;
    for (Menu* m : f.mnuTiedosto.items())
        menu << m->indexedName();
    EXPECT_THAT(menu,
                ElementsAre("mnuTallenna", "mnuViimeiset(0)", "mnuViimeiset(1)", "mnuViiva", "mnuLopeta"));
    EXPECT_EQ(f.mnuViimeiset[1].Caption(), "&1 viimeisin"); // copied from the first member
    f.mnuViimeiset.Unload(1);
    EXPECT_EQ(f.Controls().size(), expected.size() - 1);
}

TEST_F(FormsTest, ControlArraysLoadCopiesHiddenAndRefuseBadIndexes) {
    frmKaikki f;
    f.Load();
    f.optLaji[2].setValue(true);
    OptionButton& o = f.optLaji.Load(5);
    EXPECT_FALSE(o.Visible());
    EXPECT_FALSE(o.Value()); // the group's selection stays where it was
    EXPECT_TRUE(f.optLaji[2].Value());
    EXPECT_EQ(o.Container(), &f.fraLaji);
    EXPECT_EQ(o.Width(), f.optLaji[0].Width());
    EXPECT_EQ(f.optLaji.UBound(), 5);
    EXPECT_EQ(f.optLaji.Count(), 4);
    // The handler set with each() reaches members loaded later.
    o.setVisible(true);
    f.log.clear();
    o.setValue(true);
    EXPECT_THAT(f.log, ElementsAre("optLaji.Click 5"));
    EXPECT_FALSE(f.optLaji[2].Value());

    auto number = [](auto&& fn) {
        try {
            fn();
        } catch (const korvio::RuntimeError& e) {
            return e.number;
        }
        return 0;
    };
    EXPECT_EQ(number([&] { f.optLaji[4]; }), 340);
    EXPECT_EQ(number([&] { f.optLaji.Load(5); }), 360);
    EXPECT_EQ(number([&] { f.optLaji.Unload(0); }), 362);
    f.optLaji.Unload(5);
    EXPECT_FALSE(f.optLaji.exists(5));
}

TEST_F(FormsTest, LoadedHiddenWindowKeepsControlsReadableAndShowRunsEventsInOrder) {
    frmKaikki f;
    f.Load();
    EXPECT_TRUE(f.isLoaded());
    EXPECT_FALSE(f.Visible());
    f.txtNimi.setText("Oy Testi Ab");
    EXPECT_EQ(f.txtNimi.Text(), "Oy Testi Ab");
    EXPECT_EQ(ActiveForm(), nullptr);
    f.log.clear();
    f.Show();
    // Resize and Activate, then the first control of the tab order gets the focus.
    EXPECT_THAT(f.log, ElementsAre("Form_Resize", "Form_Activate", "txtNimi.GotFocus"));
    EXPECT_EQ(ActiveForm(), &f);
    EXPECT_EQ(f.ActiveControl(), &f.txtNimi);
    EXPECT_THAT(Forms(), ElementsAre(&f));
}

TEST_F(FormsTest, ModalShowReturnsWhenTheWindowHides) {
    frmKaikki main;
    main.Show();
    frmKysymys q;
    bool handled = false;
    h->onModal<frmKysymys>([&](frmKysymys& w) {
        EXPECT_TRUE(w.Visible());
        EXPECT_EQ(ActiveForm(), &w);
        h->type(w.txtVastaus, "ABC-1");
        h->press(vbKeyReturn); // Enter presses the default button, which hides the window
        handled = true;
    });
    main.log.clear();
    q.Show(vbModal);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(q.accepted);
    EXPECT_TRUE(q.isLoaded()); // hidden, not unloaded: its controls can still be read
    EXPECT_FALSE(q.Visible());
    EXPECT_EQ(q.txtVastaus.Text(), "ABC-1");
    EXPECT_EQ(ActiveForm(), &main); // the focus goes back to the window below
    EXPECT_THAT(main.log, ElementsAre("Form_Deactivate", "Form_Activate"));
}

TEST_F(FormsTest, ModalWindowUnloadedByCancelAlsoReturns) {
    auto& q = createInstance<frmKysymys>();
    h->onModal<frmKysymys>([&](frmKysymys&) { h->press(vbKeyEscape); });
    q.Show(vbModal);
    EXPECT_FALSE(q.isLoaded());
    EXPECT_FALSE(q.accepted);
}

TEST_F(FormsTest, UnexpectedMessageBoxFailsNamingItsText) {
    QStringList reported;
    h->setFailureReporter([&](const QString& t) { reported << t; });
    try {
        MsgBox("Tallennetaanko muutokset?", vbYesNo + vbQuestion, "Tilaus");
        ADD_FAILURE() << "the box returned without an answer";
    } catch (const UnexpectedWindow& e) {
        EXPECT_TRUE(e.text.contains("Tallennetaanko muutokset?"));
    }
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains("Tallennetaanko muutokset?")) << reported[0].toStdString();
    // It is not a runtime error, so the system's error handlers do not swallow it.
    try {
        MsgBox("Toinen");
    } catch (const korvio::RuntimeError&) {
        ADD_FAILURE() << "thrown as a runtime error";
    } catch (const UnexpectedWindow&) {
    }
}

TEST_F(FormsTest, MessageAndInputBoxesAnsweredInOrderWithTheirTextChecked) {
    setApplicationTitle("Korvio");
    h->expectMsgBox("Tallennetaanko", vbNo);
    h->expectInputBox("viite", "A-17");
    h->expectInputBoxCancel("määrä");
    EXPECT_EQ(MsgBox("Tallennetaanko muutokset?", vbYesNoCancel + vbQuestion + vbDefaultButton2), vbNo);
    EXPECT_EQ(InputBox("Anna viite", "Haku", "x"), "A-17");
    EXPECT_EQ(InputBox("Anna määrä"), ""); // Cancel gives an empty text
    EXPECT_THAT(h->shownBoxes(), ElementsAre("Korvio | Tallennetaanko muutokset?", "Haku | Anna viite",
                                             "Korvio | Anna määrä"));

    QStringList reported;
    h->setFailureReporter([&](const QString& t) { reported << t; });
    h->expectMsgBox("Poistetaanko", vbYes);
    EXPECT_THROW(MsgBox("Tallennetaanko?", vbYesNo), UnexpectedWindow);
    h->expectMsgBox("Valmis", vbYes); // Yes is not offered by an OK box
    EXPECT_THROW(MsgBox("Valmis"), UnexpectedWindow);
    EXPECT_EQ(reported.size(), 2);
}

TEST_F(FormsTest, UnexpectedModalWindowFailsNamingIt) {
    QStringList reported;
    h->setFailureReporter([&](const QString& t) { reported << t; });
    frmKysymys q;
    EXPECT_THROW(q.Show(vbModal), UnexpectedWindow);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains("frmKysymys")) << reported[0].toStdString();
    EXPECT_TRUE(reported[0].contains("Kysymys"));
    EXPECT_FALSE(q.Visible());
    // A handler that leaves the window open fails as well.
    h->onModal<frmKysymys>([](frmKysymys&) {});
    EXPECT_THROW(q.Show(vbModal), UnexpectedWindow);
    EXPECT_EQ(reported.size(), 2);
}

TEST_F(FormsTest, QueryUnloadCanCancelAndTellsTheUnloadMode) {
    frmKaikki f;
    f.Show();
    f.cancelQueryUnload = 1;
    EXPECT_FALSE(h->close(f));
    EXPECT_EQ(f.lastUnloadMode, vbFormControlMenu);
    EXPECT_TRUE(f.isLoaded());
    f.cancelQueryUnload = 0;
    f.log.clear();
    EXPECT_TRUE(f.Unload());
    EXPECT_THAT(f.log, ElementsAre("Form_QueryUnload 1", "Form_Unload"));
    EXPECT_FALSE(f.isLoaded());
    EXPECT_TRUE(Forms().empty());
    EXPECT_EQ(ActiveForm(), nullptr);
}

class frmPaa : public MDIForm {
  public:
    frmPaa() : MDIForm("frmPaa") { Move(0, 0, 12000, 9000); }
    Menu mnuTiedosto{this, "mnuTiedosto", "&Tiedosto"};
    Menu mnuUusi{&mnuTiedosto, "mnuUusi", "&Uusi"};
    QStringList log;
    void Form_QueryUnload(int&, int mode) override { log << "frmPaa.QueryUnload " + QString::number(mode); }
    void Form_Unload(int&) override { log << "frmPaa.Unload"; }
};

class frmLapsi : public Form {
  public:
    frmLapsi() : Form("frmLapsi") { setMDIChild(true); }
    TextBox txtA{this, "txtA", {120, 120, 1200, 315}};
    QStringList* log = nullptr;
    void Form_QueryUnload(int&, int mode) override {
        *log << Caption() + ".QueryUnload " + QString::number(mode);
    }
    void Form_Unload(int&) override { *log << Caption() + ".Unload"; }
};

TEST_F(FormsTest, MainWindowWithChildWindowsStatesArrangeAndUnload) {
    frmPaa& main = instance<frmPaa>();
    main.Show();
    EXPECT_EQ(MainWindow(), &main);
    auto& a = createInstance<frmLapsi>();
    auto& b = createInstance<frmLapsi>();
    a.setCaption("A");
    b.setCaption("B");
    a.log = b.log = &main.log;
    a.Load(); // a child window shows when it loads
    b.Load();
    EXPECT_TRUE(a.Visible());
    EXPECT_EQ(main.ActiveForm(), &b);
    EXPECT_EQ(ActiveForm(), &b);
    EXPECT_THAT(Forms(), ElementsAre(&main, &a, &b));

    // A child without a menu uses the main window's menu, shortcuts included.
    int clicks = 0;
    main.mnuUusi.setShortcut("^N");
    main.mnuUusi.Click = [&] { ++clicks; };
    h->press(vbKeyN, vbCtrlMask);
    EXPECT_EQ(clicks, 1);

    main.Arrange(vbTileVertical);
    EXPECT_EQ(a.Left(), 0);
    EXPECT_EQ(a.Width() + b.Width(), main.ScaleWidth());
    EXPECT_EQ(b.Left(), a.Width());
    EXPECT_EQ(a.Height(), main.ScaleHeight());
    main.Arrange(vbTileHorizontal);
    EXPECT_EQ(b.Top(), a.Height());
    main.Arrange(vbCascade);
    EXPECT_LT(a.Left(), b.Left()); // the active one comes last, on top

    b.setWindowState(vbMaximized);
    EXPECT_EQ(b.Width(), main.ScaleWidth());
    try {
        b.Move(10, 10);
        ADD_FAILURE() << "a maximized window moved";
    } catch (const korvio::RuntimeError& e) {
        EXPECT_EQ(e.number, 384);
    }
    b.setWindowState(vbNormal);
    b.Move(300, 300, 4000, 3000);
    EXPECT_EQ(b.Left(), 300);

    // Unloading the main window asks every window first, then unloads the children.
    main.log.clear();
    EXPECT_TRUE(main.Unload());
    EXPECT_THAT(main.log, ElementsAre("frmPaa.QueryUnload 1", "A.QueryUnload 4", "B.QueryUnload 4",
                                      "A.Unload", "B.Unload", "frmPaa.Unload"));
    EXPECT_TRUE(Forms().empty());
    EXPECT_EQ(MainWindow(), nullptr);
}


// Side by side, a window whose boxes reach further than half the main window gets the width
// they need and the other window the rest, never less than half its share.
TEST_F(FormsTest, TilingGivesAWindowTheSizeItsControlsNeed) {
    frmPaa& main = instance<frmPaa>();
    main.Show();
    auto& a = createInstance<frmLapsi>();
    auto& b = createInstance<frmLapsi>();
    a.log = b.log = &main.log;
    a.txtA.setWidth(7000);
    a.Load();
    b.Load();
    main.Arrange(vbTileVertical);
    EXPECT_GE(a.ScaleWidth(), a.txtA.Left() + a.txtA.Width());
    EXPECT_EQ(a.Width() + b.Width(), main.ScaleWidth());
    EXPECT_EQ(b.Left(), a.Width());
    EXPECT_GT(b.Width(), 2000);
    main.Arrange(vbTileHorizontal);
    EXPECT_EQ(a.Height() + b.Height(), main.ScaleHeight());
    // A need beyond the area leaves the other window half its even share.
    a.txtA.setWidth(11000);
    main.Arrange(vbTileVertical);
    EXPECT_EQ(b.Width(), main.ScaleWidth() / 2 / 2);
    EXPECT_EQ(a.Width() + b.Width(), main.ScaleWidth());
    // When both need more than their shares, the shares stay even.
    b.txtA.setWidth(9000);
    main.Arrange(vbTileVertical);
    EXPECT_LE(std::abs(a.Width() - b.Width()), 1);
}
TEST_F(FormsTest, DefaultInstanceStartsAfreshAfterUnloadAndInstancesAreSeparate) {
    frmKysymys& q = instance<frmKysymys>();
    EXPECT_TRUE(q.isLoaded());
    EXPECT_FALSE(q.Visible());
    q.txtVastaus.setText("vanha");
    EXPECT_EQ(&instance<frmKysymys>(), &q);
    EXPECT_EQ(loadedInstance<frmKysymys>(), &q);
    q.Unload();
    EXPECT_EQ(loadedInstance<frmKysymys>(), nullptr);
    frmKysymys& again = instance<frmKysymys>();
    EXPECT_EQ(again.txtVastaus.Text(), "");

    auto& x = createInstance<frmKysymys>();
    auto& y = createInstance<frmKysymys>();
    x.setTag("1");
    y.setTag("2");
    x.Load();
    y.Load();
    EXPECT_THAT(Forms(), ElementsAre(&again, &x, &y));
    EXPECT_EQ(x.Tag(), "1");
}

TEST_F(FormsTest, ModelessShowDuringModalRaises401) {
    frmKysymys q;
    frmKaikki other;
    int number = 0;
    h->onModal<frmKysymys>([&](frmKysymys& w) {
        try {
            other.Show();
        } catch (const korvio::RuntimeError& e) {
            number = e.number;
        }
        w.Hide();
    });
    q.Show(vbModal);
    EXPECT_EQ(number, 401);
}

TEST_F(FormsTest, TimerTicksWhenHeadlessTimeAdvances) {
    frmKaikki f;
    f.Show();
    h->advance(5000);
    EXPECT_FALSE(f.log.contains("tmrKello.Tick")); // disabled
    f.tmrKello.setEnabled(true);
    f.log.clear();
    h->advance(2500);
    EXPECT_EQ(f.log.count("tmrKello.Tick"), 2);
    h->advance(500); // the 500 ms left over make the third
    EXPECT_EQ(f.log.count("tmrKello.Tick"), 3);
    f.Unload();
    h->advance(5000);
    EXPECT_EQ(f.log.count("tmrKello.Tick"), 3);
}

TEST_F(FormsTest, MousePointerAndDoEventsRunPostedKeys) {
    setMousePointer(vbHourglass);
    EXPECT_EQ(h->mousePointer(), vbHourglass);
    EXPECT_EQ(MousePointer(), vbHourglass);
    frmKaikki f;
    f.Show();
    SendKeys("ab"); // without wait: typed when the program yields
    EXPECT_EQ(f.txtNimi.Text(), "");
    EXPECT_EQ(DoEvents(), 1);
    EXPECT_EQ(f.txtNimi.Text(), "ab");
}

// A program that ends with its windows still loaded, never shutting the window runtime
// down (a start that failed and returned from main), ends cleanly: the windows go before
// the backend that shows them.
TEST_F(FormsTest, AProgramEndingWithWindowsStillLoadedEndsCleanly) {
    EXPECT_EXIT(
        {
            frmPaa& main = instance<frmPaa>();
            main.Show();
            instance<frmKysymys>().Show();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
