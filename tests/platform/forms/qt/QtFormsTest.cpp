// The Qt backend draws the same test window: typing, clicking, keys through the model's
// dispatcher, modal windows and message boxes with Finnish buttons.
#include "tests/platform/forms/TestWindows.h"

#include "platform/forms/Forms.h"
#include "platform/forms/qt/QtBackend.h"
#include "platform/forms/qt/QtInternal.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace forms;
using formstest::frmKaikki;
using formstest::frmKysymys;

namespace {

// The model and its backend are shared by the whole process, so this fixture clears them on both
// sides of a test. The key helpers act as the user's hands: they deliver events to a widget
// directly, whatever window is active.
class QtFormsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetAll();
        qt::install();
    }
    // The order matters: the forms go first, then the events this leaves behind run while the Qt
    // backend is still installed, and only then is the backend taken away.
    void TearDown() override {
        resetAll();
        QApplication::processEvents();
        installHeadlessForOthers();
    }
    static void installHeadlessForOthers() { setBackend(nullptr); }

    // sendEvent delivers at once and does not take ownership, so the events can live on the stack
    // and the model has reacted by the time this returns. Press and release both go out, as from a
    // real key.
    static void key(QWidget* w, int qtKey, const QString& text = {},
                    Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, qtKey, mods, text);
        QApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, qtKey, mods, text);
        QApplication::sendEvent(w, &up);
    }
    static void typeText(QWidget* w, const QString& text) {
        for (QChar c : text) {
            // Qt numbers its letter keys by the upper-case character: "y" gives Key_A + (89 - 65),
            // which is Key_Y. Other characters, such as digits, use their own code. The text sent
            // along keeps the case that was typed.
            const int k = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
            key(w, k, QString(c), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
        }
    }
    // Presses a button of the next modal message box once it is up.
    static void answerNextBox(QMessageBox::StandardButton which, QString* seenText = nullptr,
                              QString* seenButton = nullptr) {
        // Call this before the code that opens the box, because that call blocks in its own event
        // loop and the zero timer fires inside it. The lambda copies the pointers, so the strings
        // they point to must live until then. The button asked for must be one the box has.
        QTimer::singleShot(0, [=] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves only this lambda, not the test. The box would then stay
            // unanswered.
            ASSERT_NE(box, nullptr);
            if (seenText) *seenText = box->text();
            if (seenButton) *seenButton = box->button(which)->text();
            box->button(which)->click();
        });
    }
};

TEST_F(QtFormsTest, ShowTypeAndClickReachTheModel) {
    // One form carries this test from first showing to unloading, so later steps build on the
    // focus, text and selections left by earlier ones.
    frmKaikki f;
    f.Show();
    QApplication::processEvents();
    QWidget* window = qt::widgetOf(f);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Asiakkaan tiedot");

    // Every control kind with a drawing got its widget, placed by twips (15 a pixel at 96 dpi).
    auto* name = qobject_cast<QLineEdit*>(qt::widgetOf(f.txtNimi));
    ASSERT_NE(name, nullptr);
    // At 96 dpi this is x 104, y 8, 320 wide and 21 high (1560 / 15 = 104). Going through toPixels
    // keeps the numbers out of the test.
    EXPECT_EQ(name->geometry(),
              QRect(qt::toPixels(1560), qt::toPixels(120), qt::toPixels(4800), qt::toPixels(315)));
    EXPECT_NE(qobject_cast<QCheckBox*>(qt::widgetOf(f.chkAktiivinen)), nullptr);
    EXPECT_NE(qobject_cast<QComboBox*>(qt::widgetOf(f.cboMaksuehto)), nullptr);
    EXPECT_NE(qobject_cast<QListWidget*>(qt::widgetOf(f.lstRyhmat)), nullptr);
    EXPECT_NE(qobject_cast<QTabWidget*>(qt::widgetOf(f.tabOhje)), nullptr);
    auto* opt = qobject_cast<QRadioButton*>(qt::widgetOf(f.optLaji[1]));
    ASSERT_NE(opt, nullptr);
    // A control inside a frame must have the frame's widget as its parent, since its position is
    // counted from the frame and not from the window.
    EXPECT_EQ(opt->parentWidget(), qt::widgetOf(f.fraLaji));
    // The text was chosen by the form itself, so this shows that a selection made without the
    // widget's help is drawn as well.
    EXPECT_EQ(qobject_cast<QComboBox*>(qt::widgetOf(f.cboMaksuehto))->currentText(), "14 pv netto");

    // Typing into the native box raises the model's key events and Change.
    f.log.clear();
    // Two letters must give exactly two Change events. A widget that echoed the model's own update
    // back as a new edit would raise the count. KeyPress carries the character code, and 79 is a
    // capital "O".
    typeText(name, "Oy");
    EXPECT_EQ(name->text(), "Oy");
    EXPECT_EQ(f.txtNimi.Text(), "Oy");
    EXPECT_EQ(f.log.count("txtNimi.Change"), 2);
    EXPECT_TRUE(f.log.contains("txtNimi.KeyPress 79"));

    // KeyPreview: the form changes the typed character before the box gets it.
    f.setKeyPreview(true);
    // The focus is set through the model and not on the widget, because the Tab step below starts
    // from the control the model holds as active.
    f.txtMaara.SetFocus();
    auto* maara = qobject_cast<QLineEdit*>(qt::widgetOf(f.txtMaara));
    typeText(maara, "ab");
    EXPECT_EQ(maara->text(), "AB");
    EXPECT_EQ(f.txtMaara.Text(), "AB");

    // F1 runs the menu shortcut through the model; Tab moves the model's focus.
    f.log.clear();
    key(maara, Qt::Key_F1);
    EXPECT_TRUE(f.log.contains("mnuTietoja.Click"));
    // The key is sent to the widget, yet the next control is checked in the model: the model's tab
    // order decides, not Qt's own focus chain.
    key(maara, Qt::Key_Tab);
    EXPECT_EQ(f.ActiveControl(), &f.chkAktiivinen);

    // Clicks: check box, option button, button; Enter presses the default button.
    qobject_cast<QCheckBox*>(qt::widgetOf(f.chkAktiivinen))->click();
    EXPECT_EQ(f.chkAktiivinen.Value(), vbChecked);
    opt->click();
    EXPECT_TRUE(f.optLaji[1].Value());
    // Choosing the second option must also clear the first one's widget, so the group's single
    // choice is checked on the Qt side too.
    EXPECT_FALSE(qobject_cast<QRadioButton*>(qt::widgetOf(f.optLaji[0]))->isChecked());
    f.log.clear();
    qobject_cast<QPushButton*>(qt::widgetOf(f.cmdPeruuta))->click();
    // Return goes to a text box, not to a button. The click on cmdOK in the log therefore comes
    // from the default button rule.
    key(name, Qt::Key_Return, "\r");
    EXPECT_TRUE(f.log.contains("cmdPeruuta.Click"));
    EXPECT_TRUE(f.log.contains("cmdOK.Click"));

    // The model's changes reach the widgets.
    f.txtNimi.setText("Uusi");
    EXPECT_EQ(name->text(), "Uusi");
    // List indexes count from zero, so 2 is the third entry.
    f.cboMaksuehto.setListIndex(2);
    EXPECT_EQ(qobject_cast<QComboBox*>(qt::widgetOf(f.cboMaksuehto))->currentText(), "Käteinen");
    f.txtNimi.setVisible(false);
    EXPECT_FALSE(name->isVisible());

    // The close button asks QueryUnload; cancel keeps the window.
    f.cancelQueryUnload = 1;
    window->close();
    QApplication::processEvents();
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(f.lastUnloadMode, vbFormControlMenu);
    f.cancelQueryUnload = 0;
    // With the flag cleared the unload goes through and the form no longer has a widget. The
    // widget pointers fetched earlier in the test must not be used after this.
    f.Unload();
    QApplication::processEvents();
    EXPECT_EQ(qt::widgetOf(f), nullptr);
}

TEST_F(QtFormsTest, ModalWindowAndMessageBoxRunTheirOwnLoops) {
    frmKysymys q;
    // The timer has to be queued before Show, which does not return until the dialog is done. The
    // lambda looks the widgets up when it runs, inside the dialog's loop. Capturing by reference
    // works because the form outlives that loop.
    QTimer::singleShot(0, [&] {
        auto* edit = qobject_cast<QLineEdit*>(qt::widgetOf(q.txtVastaus));
        ASSERT_NE(edit, nullptr);
        typeText(edit, "x");
        qobject_cast<QPushButton*>(qt::widgetOf(q.cmdOK))->click();
    });
    q.Show(vbModal);
    // The form object outlives its window: after the modal loop ends the answer and the typed text
    // can still be read, though the form is no longer visible.
    EXPECT_TRUE(q.accepted);
    EXPECT_EQ(q.txtVastaus.Text(), "x");
    EXPECT_FALSE(q.Visible());

    QString text, yes;
    // The helper stores the caption of the button it presses. That is No here, so the string named
    // "yes" ends up holding the Finnish word for no.
    answerNextBox(QMessageBox::No, &text, &yes);
    EXPECT_EQ(MsgBox("Tallennetaanko muutokset?", vbYesNo + vbQuestion, "Tilaus"), vbNo);
    EXPECT_EQ(text, "Tallennetaanko muutokset?");
    EXPECT_EQ(yes, "&Ei"); // Qt's Finnish translation is in use
}

TEST_F(QtFormsTest, AMessageBoxIsWideEnoughForItsWholeTitle) {
    // The message is the same short text for both titles, so the box can only get its extra width
    // from the long title. The trace names the title that failed.
    for (const QString& title :
         {QStringLiteral("EI POISTETTU"),
          QStringLiteral("KORVIO TILAUSTENKÄSITTELY - Tuotekortisto - Mäkisen Puutarha Oy")}) {
        SCOPED_TRACE(title.toStdString());
        int width = 0;
        // The width has to be read while the box is up. MsgBox returns only after the click, and
        // by then the box has been closed.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            width = box->width();
            box->button(QMessageBox::Ok)->click();
        });
        EXPECT_EQ(MsgBox("Ei poistettu", vbOKOnly, title), vbOK);
        // The title is measured in bold, which normally runs wider than the plain font, so the
        // check also covers a window manager that draws titles that way. The 4 * 24 adds 96
        // pixels.
        QFont bold = QApplication::font();
        bold.setBold(true);
        // The title, and the frame's icon and three buttons beside it.
        EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + 4 * 24);
    }
}

TEST_F(QtFormsTest, AnInputBoxIsWideEnoughForItsWholeTitle) {
    const QString title = QStringLiteral("Varastotilanne ruudulle");
    int width = 0;
    // The same approach as for the message box, but here the dialog is accepted without typing, so
    // InputBox must hand back the default text it was given.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        width = box->width();
        box->accept();
    });
    EXPECT_EQ(InputBox("Tuotenumero", title, "TK1"), "TK1");
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + 4 * 24);
}

// A file or folder dialog is as wide as its whole title (the window manager would cut it in the
// middle), and its type column names a folder in Finnish, which Qt's own catalogue does not.
TEST_F(QtFormsTest, AFileDialogShowsItsWholeTitleAndCallsAFolderKansio) {
    // The folder must exist on disk, because the icon provider looks at the file information to
    // tell a folder from a file.
    QTemporaryDir kansio;
    ASSERT_TRUE(QDir(kansio.path()).mkdir("Alikansio"));
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(kansio.path() + "/Alikansio")), "Kansio");
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QString title =
        QStringLiteral("Tallennetaan csv siirtotiedostoksi - Mäkisen Puutarha ja Kauppa Oy");
    // Both dialogs get the same title and the same start folder, so one width rule is checked on
    // two separate backend calls.
    for (bool kansioKysely : {false, true}) {
        SCOPED_TRACE(kansioKysely ? "folder dialog" : "file dialog");
        int width = 0;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            width = dlg->width();
            // Rejecting the dialog ends its loop, and the backend call must then give a result
            // that counts as false: nothing was chosen.
            dlg->reject();
        });
        if (kansioKysely) {
            EXPECT_FALSE(backend().folderDialog(title, kansio.path()));
        } else {
            FileDialogRequest r;
            r.save = true;
            r.title = title;
            r.initDir = kansio.path();
            EXPECT_FALSE(backend().fileDialog(r));
        }
        EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + 4 * 24);
    }
}

class frmKapea : public Form {
  public:
    // 2400 by 1500 twips is 160 by 100 pixels at 96 dpi, much narrower than the titles the tests
    // give it. The text box ends at 120 + 2000 = 2120 twips and so fits inside; only the title can
    // force the window wider.
    frmKapea() : Form("frmKapea") {
        setBorderStyle(vbFixedDialog);
        Move(0, 0, 2400, 1500);
        setCaption("Salasana");
    }
    TextBox txtSalasana{this, "txtSalasana", {120, 120, 2000, 315}};
};

TEST_F(QtFormsTest, AProgramsOwnDialogIsWideEnoughForItsWholeTitle) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The same measure as in the box tests: the bold title plus 96 pixels for what stands beside
    // it on the title bar.
    const auto needed = [&](const QString& t) { return QFontMetrics(bold).horizontalAdvance(t) + 4 * 24; };
    frmKapea f;
    const QString title = QStringLiteral("Anna salasana - KORVIO TILAUSTENKÄSITTELY");
    f.setCaption(title);
    f.Show();
    QApplication::processEvents();
    QWidget* window = qt::widgetOf(f);
    ASSERT_NE(window, nullptr);
    EXPECT_GE(window->width(), needed(title));
    // A longer title set while the dialog is up widens it too; the box stays where it was put.
    const QString longer = title + QStringLiteral(" - Mäkisen Puutarha Oy");
    // The caption changes on a window that is already up, so the width must be worked out again on
    // a caption change and not just when the window is first shown.
    f.setCaption(longer);
    QApplication::processEvents();
    EXPECT_GE(window->width(), needed(longer));
    // Widening must add room only at the side. If the contents were centred or stretched instead,
    // the box would leave its place of 8, 8 pixels (at 96 dpi).
    EXPECT_EQ(qt::widgetOf(f.txtSalasana)->geometry().topLeft(),
              QPoint(qt::toPixels(120), qt::toPixels(120)));
}

class frmPaa : public MDIForm {
  public:
    frmPaa() : MDIForm("frmPaa") { setCaption("Korvio"); }
    Menu mnuTiedosto{this, "mnuTiedosto", "&Tiedosto"};
    // The submenu takes the address of mnuTiedosto, so it is declared after it: members are built
    // in the order of declaration.
    Menu mnuLopeta{&mnuTiedosto, "mnuLopeta", "&Lopeta"};
};

class frmLapsi : public Form {
  public:
    // Hiding the top menu gives a child that counts as having no menu of its own, though the menu
    // objects still exist. Both kinds of child come from this one class.
    explicit frmLapsi(bool withMenu) : Form("frmLapsi") {
        setMDIChild(true);
        mnuRivit.setVisible(withMenu);
    }
    Menu mnuRivit{this, "mnuRivit", "&Rivit"};
    Menu mnuLisaa{&mnuRivit, "mnuLisaa", "&Lisää rivi"};
    TextBox txtA{this, "txtA", {120, 120, 2400, 315}};
};

// Reads the actions on the bar without asking whether they are visible, so a hidden menu left on
// the bar would show in the list and fail the comparison.
QStringList barTitles(QMenuBar* bar) {
    QStringList out;
    for (QAction* a : bar->actions())
        out << a->text();
    return out;
}

TEST_F(QtFormsTest, ChildWindowsLiveInTheMainWindowAndTheirMenuReplacesTheMainMenu) {
    frmPaa main;
    // The main window is shown first, since the children are placed inside its area. They are only
    // loaded, not shown, and loading alone must give them a sub-window.
    main.Show();
    frmLapsi plain(false), withMenu(true);
    plain.setCaption("Tavallinen");
    withMenu.setCaption("Valikollinen");
    plain.Load();
    withMenu.Load();
    // Handling one event can post another, so a single pass may stop before the sub-windows have
    // settled.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    auto* mw = qobject_cast<QMainWindow*>(qt::widgetOf(main));
    ASSERT_NE(mw, nullptr);
    auto* area = qobject_cast<QMdiArea*>(mw->centralWidget());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->subWindowList().size(), 2);

    // Finds the frame Qt put around a form by comparing the widget inside it. The result is null
    // if the form has no sub-window in the area.
    auto subOf = [&](Form& f) {
        for (QMdiSubWindow* s : area->subWindowList())
            if (s->widget() == qt::widgetOf(f)) return s;
        return static_cast<QMdiSubWindow*>(nullptr);
    };
    // The activation comes from the Qt side, as when the user clicks a child. The model's
    // ActiveForm must follow, and the menu bar with it: the child's menu alone, or the main menu
    // when the child shows none.
    area->setActiveSubWindow(subOf(withMenu));
    QApplication::processEvents();
    EXPECT_EQ(ActiveForm(), &withMenu);
    EXPECT_EQ(barTitles(mw->menuBar()), QStringList({"&Rivit"}));
    area->setActiveSubWindow(subOf(plain));
    QApplication::processEvents();
    EXPECT_EQ(ActiveForm(), &plain);
    EXPECT_EQ(barTitles(mw->menuBar()), QStringList({"&Tiedosto"}));

    // Tiling from the model moves the sub-windows side by side.
    main.Arrange(vbTileVertical);
    QApplication::processEvents();
    // Side by side means a different x and the same y. Stacked or cascaded windows would fail one
    // of the two checks.
    EXPECT_NE(subOf(plain)->x(), subOf(withMenu)->x());
    EXPECT_EQ(subOf(plain)->y(), subOf(withMenu)->y());
    const QByteArray dir = qgetenv("KORVIO_SCREENSHOT_DIR");
    if (!dir.isEmpty()) mw->grab().save(QString::fromLocal8Bit(dir) + "/forms-main-window.png");
    // Unloading the main window takes its children along, so a child that was not unloaded by name
    // must be gone too.
    EXPECT_TRUE(main.Unload());
    QApplication::processEvents();
    EXPECT_FALSE(plain.isLoaded());
}

// The window that opens a dialog, somewhere away from the screen's middle.
class frmAvaaja : public Form {
  public:
    frmAvaaja() : Form("frmAvaaja") {
        setCaption("Avaaja");
        // At 96 dpi this is a window of 480 by 360 pixels at 160, 120. A dialog that landed at the
        // screen's corner would miss its centre by far.
        Move(2400, 1800, 7200, 5400);
        setStartUpPosition(0);
    }
    TextBox txtA{this, "txtA", {120, 120, 2400, 315}};
};

// A dialog that puts itself where it was last, as a window does that keeps its place.
class frmOmallaPaikalla : public Form {
  public:
    frmOmallaPaikalla() : Form("frmOmallaPaikalla") { Move(0, 0, 3000, 2000); }
    // Runs while the form loads, after the constructor's Move. The backend must notice this later
    // move and not centre the window over it; at 96 dpi the place is 30, 40.
    void Form_Load() override { Move(450, 600); }
    TextBox txtA{this, "txtA", {120, 120, 2400, 315}};
};

TEST_F(QtFormsTest, ADialogWithoutAPlaceOfItsOwnOpensCentredOverItsOpener) {
    frmAvaaja avaaja;
    avaaja.Show();
    QApplication::processEvents();
    QWidget* a = qt::widgetOf(avaaja);
    ASSERT_NE(a, nullptr);
    // Taken once, before any dialog opens. The opener does not move during the test, so both
    // rounds compare with the same point.
    const QPoint keski = a->geometry().center();
    for (const int alku : {1, 3}) {
        SCOPED_TRACE(alku);
        frmKapea f;
        f.setStartUpPosition(alku);
        f.Show();
        QApplication::processEvents();
        QWidget* w = qt::widgetOf(f);
        ASSERT_NE(w, nullptr);
        // The distance is the sum of the sideways and vertical differences. A miss of 3 and 1
        // pixels passes and one of 3 and 2 does not, which leaves room for rounding.
        EXPECT_LE((w->geometry().center() - keski).manhattanLength(), 4)
            << w->geometry().center().x() << "," << w->geometry().center().y() << " / " << keski.x() << ","
            << keski.y();
        f.Unload();
        QApplication::processEvents();
        // The opener gets the focus back, so that the next round's dialog again has it as the
        // window to centre over.
        avaaja.SetFocus();
    }
    // A window that placed itself keeps that place.
    frmOmallaPaikalla oma;
    oma.Show();
    QApplication::processEvents();
    ASSERT_NE(qt::widgetOf(oma), nullptr);
    EXPECT_EQ(qt::widgetOf(oma)->pos(), QPoint(qt::toPixels(450), qt::toPixels(600)));
}

// Controls that reach beyond the size the window was given, as a longer text at today's font
// or a second column of boxes does.
class frmAhdas : public Form {
  public:
    explicit frmAhdas(bool lapsi) : Form("frmAhdas") {
        setMDIChild(lapsi);
        // At 96 dpi this is 200 by 100 pixels. The wide box reaches 120 + 5000 = 5120 twips, about
        // 341 pixels, and the button ends at 2400 + 375 = 2775 twips, or 185 pixels, so the given
        // size is too small both ways.
        Move(0, 0, 3000, 1500);
    }
    TextBox txtLevea{this, "txtLevea", {120, 120, 5000, 315}};
    CommandButton cmdAlhaalla{this, "cmdAlhaalla", {120, 2400, 1200, 375}};
};

TEST_F(QtFormsTest, AWindowIsAtLeastAsLargeAsItsControlsNeed) {
    frmPaa main;
    // The main window is made large enough for the child to grow inside it. In a small one the
    // limit on a child's size would get in the way.
    main.Move(0, 0, 15000, 11000);
    main.Show();
    for (const bool lapsi : {false, true}) {
        SCOPED_TRACE(lapsi ? "child window" : "dialog");
        frmAhdas f(lapsi);
        f.Show();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        QWidget* levea = qt::widgetOf(f.txtLevea);
        QWidget* alhaalla = qt::widgetOf(f.cmdAlhaalla);
        ASSERT_NE(levea, nullptr);
        ASSERT_NE(alhaalla, nullptr);
        // The size is checked on the widget that holds the controls, not on the window, whose size
        // may include parts the controls cannot use.
        QWidget* sisus = levea->parentWidget();
        // A QRect's right and bottom name the last pixel inside it, hence the + 1. A button at y
        // 160 and 25 high has bottom 184 and needs a height of 185.
        EXPECT_GE(sisus->width(), levea->geometry().right() + 1);
        EXPECT_GE(sisus->height(), alhaalla->geometry().bottom() + 1);
        f.Unload();
        QApplication::processEvents();
    }
}

// A window given a place and size beyond the screen (or the main window), with controls
// reaching further still, as a stored place from a larger screen or a wide card gives.
class frmSuuri : public Form {
  public:
    explicit frmSuuri(bool lapsi) : Form("frmSuuri") {
        setMDIChild(lapsi);
        // At 96 dpi this is about 2666 by 2000 pixels at 600, 400. The controls reach 36000 + 1200
        // = 37200 twips to the right (2480 pixels) and 27000 + 375 = 27375 down (1825 pixels), so
        // neither can be seen without scrolling in a small window.
        Move(9000, 6000, 40000, 30000);
    }
    TextBox txtVasen{this, "txtVasen", {120, 120, 2400, 315}};
    CommandButton cmdOikealla{this, "cmdOikealla", {36000, 120, 1200, 375}};
    CommandButton cmdAlhaalla{this, "cmdAlhaalla", {120, 27000, 1200, 375}};
};

TEST_F(QtFormsTest, NoWindowOpensLargerThanItsRoomOrPastItsEdgeAndWhatItHoldsIsScrolledTo) {
    frmPaa main;
    // 600 by 500 pixels at 96 dpi: the child's stored x of 600 alone would put it past the right
    // edge, so it must be moved as well as shrunk.
    main.Move(0, 0, 9000, 7500);
    main.Show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    auto* mw = qobject_cast<QMainWindow*>(qt::widgetOf(main));
    ASSERT_NE(mw, nullptr);
    auto* area = qobject_cast<QMdiArea*>(mw->centralWidget());
    ASSERT_NE(area, nullptr);
    for (const bool lapsi : {false, true}) {
        SCOPED_TRACE(lapsi ? "child window" : "window");
        frmSuuri f(lapsi);
        f.Show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        QWidget* ikkuna = qt::widgetOf(f);
        ASSERT_NE(ikkuna, nullptr);
        if (lapsi) {
            // The form's widget may sit some levels below its sub-window, so the parents are
            // climbed until the frame is found. The frame's geometry counts from the area's
            // viewport, which is why it is compared with a rectangle starting at 0, 0.
            QWidget* kehys = ikkuna->parentWidget();
            while (kehys && !qobject_cast<QMdiSubWindow*>(kehys))
                kehys = kehys->parentWidget();
            ASSERT_NE(kehys, nullptr);
            EXPECT_TRUE(QRect(QPoint(0, 0), area->viewport()->size()).contains(kehys->geometry()))
                << kehys->geometry().x() << "," << kehys->geometry().y() << " " << kehys->width() << "x"
                << kehys->height();
        } else {
            const QRect vapaa = ikkuna->screen()->availableGeometry();
            // pos() includes the window's frame but size() does not. The added 120 and 405 twips,
            // 8 and 27 pixels at 96 dpi, stand for the borders and the title bar.
            const QRect kehys(ikkuna->pos(), ikkuna->size() + QSize(qt::toPixels(120), qt::toPixels(405)));
            EXPECT_TRUE(vapaa.contains(kehys)) << kehys.x() << "," << kehys.y() << " " << kehys.width() << "x"
                                               << kehys.height() << " in " << vapaa.width() << "x"
                                               << vapaa.height();
        }
        // The controls beyond the window's edges are scrolled to, not lost.
        QWidget* oikealla = qt::widgetOf(f.cmdOikealla);
        QWidget* alhaalla = qt::widgetOf(f.cmdAlhaalla);
        ASSERT_NE(oikealla, nullptr);
        ASSERT_NE(alhaalla, nullptr);
        QScrollArea* vieritys = nullptr;
        // Stops at the nearest scroll area above the control. Having found none means the far
        // controls cannot be reached, and the test ends there.
        for (QWidget* w = oikealla->parentWidget(); w && !vieritys; w = w->parentWidget())
            vieritys = qobject_cast<QScrollArea*>(w);
        ASSERT_NE(vieritys, nullptr);
        for (QWidget* kohde : {oikealla, alhaalla}) {
            vieritys->ensureWidgetVisible(kohde);
            QApplication::processEvents();
            // The control's place is taken relative to the viewport after scrolling. It must lie
            // wholly inside, so a control showing just one corner would fail.
            const QRect naky(kohde->mapTo(vieritys->viewport(), QPoint(0, 0)), kohde->size());
            EXPECT_TRUE(vieritys->viewport()->rect().contains(naky)) << kohde->objectName().toStdString();
        }
        f.Unload();
        QApplication::processEvents();
    }
}

TEST(QtFilters, ClassicFiltersBecomeQtNameFilters) {
    // A description that already shows its pattern is left as it is. One without gets it added in
    // brackets, with the semicolons turned into the spaces Qt expects: "Taulukot" becomes
    // "Taulukot (*.csv *.xls)".
    EXPECT_EQ(qt::toQtFilters("Teksti (*.txt)|*.txt|Taulukot|*.csv;*.xls|Kaikki (*.*)|*.*"),
              QStringList({"Teksti (*.txt)", "Taulukot (*.csv *.xls)", "Kaikki (*.*)"}));
}

// Draws the test dialog and keeps a picture of it. Under Xvfb set KORVIO_SCREENSHOT_DIR
// to keep the PNG; here it checks that the dialog drew something beyond a blank face.
TEST_F(QtFormsTest, DialogDrawsAsATidyPicture) {
    frmKaikki f;
    f.setStartUpPosition(0);
    f.Show();
    f.chkAktiivinen.setValue(vbChecked);
    f.txtNimi.setText("Oy Esimerkki Ab");
    f.txtMaara.setText("12,5");
    f.txtHuom.setText("Toimitukset aina maanantaisin.\r\nLaskulle viite 1234.");
    f.lstRyhmat.setListIndex(1);
    // A picture from a file, stretched into the image inside the picture box.
    QImage mark(32, 32, QImage::Format_ARGB32);
    mark.fill(QColor(0x1f, 0x5f, 0xa8));
    // Draws a white outline one pixel wide from 8 to 23 on the blue square, so that wrong
    // stretching or cropping can be seen in the kept picture.
    for (int i = 8; i < 24; ++i)
        for (int j = 8; j < 24; ++j)
            if (i == 8 || j == 8 || i == 23 || j == 23) mark.setPixelColor(i, j, Qt::white);
    // LoadPicture takes a path, so the picture has to go through a real file.
    const QString path = QDir::temp().filePath("korvio-forms-mark.png");
    ASSERT_TRUE(mark.save(path));
    f.imgMerkki.setPicture(LoadPicture(path));
    f.picLogo.setBackColor(vbWhite);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    QWidget* w = qt::widgetOf(f);
    ASSERT_NE(w, nullptr);
    // grab() draws the window into a picture itself and needs nothing visible on a screen. The
    // width comparison holds at a device pixel ratio of 1.
    const QImage img = w->grab().toImage();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.width(), w->width());
    // More than one colour means the controls were drawn.
    QSet<QRgb> colours;
    // Looking at one pixel in three each way is enough to count colours and reads about a ninth of
    // the picture.
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3)
            colours.insert(img.pixel(x, y));
    EXPECT_GT(colours.size(), 10);
    const QByteArray dir = qgetenv("KORVIO_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        img.save(QString::fromLocal8Bit(dir) + "/forms-test-dialog.png");
        // Window 0 means the whole screen, so this second picture also shows what surrounds the
        // dialog, such as its frame. It is taken only when a folder was asked for.
        if (QScreen* s = w->screen())
            s->grabWindow(0).save(QString::fromLocal8Bit(dir) + "/forms-test-dialog-screen.png");
    }
}

} // namespace

namespace {

TEST_F(QtFormsTest, DoubleClickOnAListEntryChoosesItAndRaisesDblClick) {
    frmKaikki f;
    f.Show();
    QApplication::processEvents();
    auto* list = qobject_cast<QListWidget*>(qt::widgetOf(f.lstRyhmat));
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->count(), 2);
    int kerrat = 0;
    int valittu = -1;
    // The handler reads ListIndex while the event runs. The new choice must therefore reach the
    // model before DblClick is raised, not afterwards.
    f.lstRyhmat.DblClick = [&] {
        ++kerrat;
        valittu = f.lstRyhmat.ListIndex();
    };
    QListWidgetItem* toinen = list->item(1);
    // A real double click first makes the entry current and then reports the double click. The
    // signal is sent by hand here, so both steps are done in that order.
    list->setCurrentItem(toinen);
    emit list->itemDoubleClicked(toinen);
    QApplication::processEvents();
    EXPECT_EQ(kerrat, 1);
    EXPECT_EQ(valittu, 1);
}

TEST_F(QtFormsTest, AMultiLineBoxKeepsCaretAndSelectionInStepWithTheModel) {
    frmKaikki f;
    f.Show();
    QApplication::processEvents();
    auto* edit = qobject_cast<QPlainTextEdit*>(qt::widgetOf(f.txtHuom));
    ASSERT_NE(edit, nullptr);
    f.txtHuom.setText("ab\r\ncd\r\nef");
    QApplication::processEvents();
    EXPECT_EQ(edit->toPlainText(), "ab\ncd\nef");
    // The user's caret after "d" is after "ab", CR LF, "cd" in the model.
    QTextCursor c = edit->textCursor();
    // The widget counts a line break as one character and the model as two. Position 5 in "ab",
    // LF, "cd" is therefore 6 in the model, and the difference grows by one for every line break
    // before the caret.
    c.setPosition(5);
    edit->setTextCursor(c);
    EXPECT_EQ(f.txtHuom.SelStart(), 6);
    EXPECT_EQ(f.txtHuom.SelLength(), 0);
    // Typing there reports the caret in the model's terms too.
    edit->insertPlainText("X");
    EXPECT_EQ(f.txtHuom.Text(), "ab\r\ncdX\r\nef");
    EXPECT_EQ(f.txtHuom.SelStart(), 7);
    // A selection the program makes shows in the widget: "ef" of the last line.
    f.txtHuom.setSelStart(9);
    f.txtHuom.setSelLength(2);
    EXPECT_EQ(edit->textCursor().selectedText(), "ef");
    c = edit->textCursor();
    // The first call drops the old selection and sets the anchor, the second moves only the caret.
    // textCursor() gives a copy, so nothing happens in the widget until it is set back.
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
    EXPECT_EQ(f.txtHuom.SelText(), "ab\r\ncd");
}

} // namespace
