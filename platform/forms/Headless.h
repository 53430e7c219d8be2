// The headless backend: windows without a display, for tests. The test plays the user:
// it types, clicks, presses keys and picks menu items, and answers message boxes, input
// boxes, dialogs and modal windows in advance. A box or modal window that no test expected
// fails the test with its text.
#pragma once
#include "platform/forms/Backend.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <typeindex>

namespace forms {

class Form;
class ComboBox;
class ListControl;

// Thrown by the headless backend when the code under test opens a box or modal window
// that the test did not expect (or one whose text did not match). It is not a
// korvio::RuntimeError, so the system's own error handlers let it through to the test.
struct UnexpectedWindow : std::runtime_error {
    explicit UnexpectedWindow(const QString& text);
    QString text;
};

class HeadlessBackend : public Backend {
  public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    // --- Answers, used in the order they were queued ---
    // The next message box must contain `textContains` in its prompt (or title) and is
    // answered with `answer` (vbOK .. vbNo), or with the box's default button (pressEnter).
    static constexpr int pressEnter = 0;
    void expectMsgBox(const QString& textContains, int answer = vbOK);
    // The same, and `whileShown` runs while the box is up, before it is answered: what happens
    // elsewhere (another program, another account) while the user reads the box.
    void expectMsgBox(const QString& textContains, int answer, std::function<void()> whileShown);
    // The next input box must contain `promptContains`; it gets `answer` typed and OK.
    void expectInputBox(const QString& promptContains, const QString& answer);
    void expectInputBoxCancel(const QString& promptContains);
    // The next open or save dialog gets this path; an empty path cancels.
    void expectFileDialog(const QString& path, int filterIndex = -1);
    void expectFontDialog(const Font& font, int color = vbBlack);
    void expectColorDialog(int color);
    void expectPrinterDialog(int copies, bool accept = true);
    void expectFolderDialog(const QString& path); // "" cancels
    void expectDialogCancel();                    // the next font/colour/printer dialog is cancelled
    // Modal windows of a class are handled by this function while shown; it must hide or
    // unload the window (e.g. by clicking its OK button). A handler stays until removed.
    template <class F> void onModal(std::function<void(F&)> handler) {
        m_modalHandlers[std::type_index(typeid(F))] = [handler](Form& f) { handler(static_cast<F&>(f)); };
    }
    void onModal(const QString& formName, std::function<void(Form&)> handler);
    void clearModalHandlers();

    // What the user saw: every box as "title | prompt", in order.
    const QStringList& shownBoxes() const { return m_shown; }
    // Answers that were queued but never asked for, described.
    QStringList pendingExpectations() const;
    // Failures recorded (unexpected boxes and windows), also after they were thrown.
    const QStringList& failures() const { return m_failures; }
    // Called with each failure's text before it is thrown (tests report it to GoogleTest).
    void setFailureReporter(std::function<void(const QString&)> reporter) {
        m_reporter = std::move(reporter);
    }

    // --- Playing the user ---
    // Focuses the control (by click) and types the text key by key through the dispatcher.
    void type(Control& control, const QString& text);
    // Keys in the classic syntax to the active window, processed at once.
    void keys(const QString& sendKeysText);
    void press(int keyCode, int shift = 0);
    void click(Control& control);
    void dblClick(Control& control);
    void pick(Menu& menu);
    // Chooses an item of a combo or list box by its text (must exist) or index.
    void choose(ListControl& list, const QString& item);
    void choose(ListControl& list, int index);
    void chooseTab(Control& tabControl, int tab);
    // The mouse: a button pressed over a control, the pointer moved to a control or to the
    // window's own area, the button let go there. x and y are twips from the top left of the
    // control (of the window's inner area). A control dragged from its MouseDown goes where
    // the button is let go.
    void mouseDown(Control& control, double x, double y, int button = vbLeftButton, int shift = 0);
    void mouseMove(Control& control, double x, double y);
    void mouseMove(Form& form, double x, double y);
    void mouseUp(Control& control, double x, double y);
    void mouseUp(Form& form, double x, double y);
    // The user's close button on the window.
    bool close(Form& form);
    // Runs the work posted (sent keys without wait).
    void flush();
    // Advances time for the timers of loaded windows: each fires once per interval passed.
    void advance(int milliseconds);
    int mousePointer() const { return m_pointer; }
    // The menu last asked to pop up, or nullptr.
    Menu* lastPopupMenu() const { return m_popup; }

    // --- Backend ---
    void formLoaded(Form& form) override;
    void formShown(Form& form) override;
    void formHidden(Form& form) override;
    void formUnloaded(Form& form) override;
    void controlAdded(Control& control) override;
    void controlRemoved(Control& control) override;
    void runModal(Form& form) override;
    int msgBox(const MsgBoxRequest& request) override;
    std::optional<QString> inputBox(const InputBoxRequest& request) override;
    std::optional<FileDialogResult> fileDialog(const FileDialogRequest& request) override;
    bool fontDialog(FontDialogRequest& request) override;
    bool colorDialog(int& color, int flags) override;
    bool printerDialog(PrinterDialogRequest& request) override;
    std::optional<QString> folderDialog(const QString& title, const QString& startDir) override;
    void popupMenu(Form& form, Menu& menu) override;
    void doEvents() override;
    void post(std::function<void()> work) override;
    void setMousePointer(int pointer) override { m_pointer = pointer; }
    void beep() override { ++m_beeps; }
    int beeps() const { return m_beeps; }

  private:
    struct Answer {
        enum Kind { Msg, Input, File, Font, Color, Printer, Folder, Cancel } kind;
        QString text;
        int number = 0;
        bool flag = true;
        forms::Font font;
        std::function<void()> whileShown; // of a message box
        QString describe() const;
    };
    Answer take(Answer::Kind kind, const QString& what);
    [[noreturn]] void fail(const QString& text);

    std::deque<Answer> m_answers;
    std::map<std::type_index, std::function<void(Form&)>> m_modalHandlers;
    std::map<QString, std::function<void(Form&)>> m_modalByName;
    QStringList m_shown;
    QStringList m_failures;
    std::function<void(const QString&)> m_reporter;
    std::deque<std::function<void()>> m_posted;
    void checkUnderPointer(Control& control, const char* what);
    void checkUnderPointer(Form& form, const char* what);
    int m_pointer = vbDefault;
    int m_buttons = 0; // mouse buttons held down
    int m_shift = 0;
    int m_beeps = 0;
    Menu* m_popup = nullptr;
};

// Installs a fresh headless backend (dropping any earlier one) and returns it.
HeadlessBackend& installHeadless();
// The installed headless backend; installs one when none or another kind is installed.
HeadlessBackend& headless();

} // namespace forms
