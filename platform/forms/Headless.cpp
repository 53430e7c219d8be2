/*
 * Stands in for the screen and the user: boxes and dialogs are answered from a queue filled
 * beforehand, modal windows are run by registered handlers, and user actions are checked and then
 * handed to the input functions. Expectations must be queued before the code that opens the window
 * runs, and they are used strictly in order, whatever kind of window comes. What gets opened is
 * logged in m_shown. A window nobody expected, or an action the user could not perform, ends in
 * fail(), which records the text and throws. Posted work and timers stand still until flush() or
 * advance() is called.
 */
#include "platform/forms/Headless.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/FormsInternal.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Menu.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace forms {

// Keeps the text as a QString too, so a handler need not convert what() back.
UnexpectedWindow::UnexpectedWindow(const QString& t) : std::runtime_error(t.toStdString()), text(t) {}

HeadlessBackend::HeadlessBackend() = default;
HeadlessBackend::~HeadlessBackend() = default;

// The reference is taken before the move because setBackend receives the ownership and leaves the
// local pointer empty. It is good only while this backend stays installed.
HeadlessBackend& installHeadless() {
    auto made = std::make_unique<HeadlessBackend>();
    HeadlessBackend& ref = *made;
    setBackend(std::move(made));
    return ref;
}

// When another kind of backend is in place it is replaced by a new headless one, which starts with
// no expectations or handlers.
HeadlessBackend& headless() {
    if (auto* h = dynamic_cast<HeadlessBackend*>(&backend())) return *h;
    return installHeadless();
}

// The wording serves both failure messages and pendingExpectations(). The meaning of text depends
// on the kind: for Msg and Input it is the part to look for, for File and Folder it is the chosen
// path, where empty means cancel.
QString HeadlessBackend::Answer::describe() const {
    switch (kind) {
    case Msg:
        return QStringLiteral("message box containing \"%1\" (answer %2)").arg(text).arg(number);
    case Input:
        return QStringLiteral("input box containing \"%1\"").arg(text);
    case File:
        return QStringLiteral("file dialog (%1)").arg(text.isEmpty() ? QStringLiteral("cancel") : text);
    case Font:
        return QStringLiteral("font dialog");
    case Color:
        return QStringLiteral("colour dialog");
    case Printer:
        return QStringLiteral("printer dialog");
    case Folder:
        return QStringLiteral("folder dialog (%1)").arg(text.isEmpty() ? QStringLiteral("cancel") : text);
    case Cancel:
        return QStringLiteral("cancelled dialog");
    }
    return {};
}

// Does not return. The callers rely on that: take(), for one, reads the front of the queue right
// after failing on an empty one. The text is stored and reported before the throw, so the failure
// stays on record even when code in between catches the exception.
void HeadlessBackend::fail(const QString& text) {
    m_failures << text;
    if (m_reporter) m_reporter(text);
    throw UnexpectedWindow(text);
}

void HeadlessBackend::expectMsgBox(const QString& textContains, int answer) {
    Answer a{Answer::Msg, textContains, answer};
    m_answers.push_back(a);
}

// As above, with work to run while the box counts as open, after its text and answer were checked
// and before the answer goes back to the caller.
void HeadlessBackend::expectMsgBox(const QString& textContains, int answer,
                                   std::function<void()> whileShown) {
    Answer a{Answer::Msg, textContains, answer};
    a.whileShown = std::move(whileShown);
    m_answers.push_back(a);
}

void HeadlessBackend::expectInputBox(const QString& promptContains, const QString& answer) {
    Answer a{Answer::Input, promptContains};
    a.font.Name = answer; // the typed answer rides in the spare text field
    // The flag tells an answer from a cancel, so an empty answer still comes back as an empty
    // string and not as no value.
    a.flag = true;
    m_answers.push_back(a);
}

void HeadlessBackend::expectInputBoxCancel(const QString& promptContains) {
    Answer a{Answer::Input, promptContains};
    a.flag = false;
    m_answers.push_back(a);
}

// An empty path stands for cancel. A filterIndex of 0 or less leaves the index the request came
// with.
void HeadlessBackend::expectFileDialog(const QString& path, int filterIndex) {
    m_answers.push_back(Answer{Answer::File, path, filterIndex});
}

void HeadlessBackend::expectFontDialog(const Font& font, int color) {
    // The number field carries the colour here, as it carries the copies for a printer dialog.
    Answer a{Answer::Font, {}, color};
    a.font = font;
    m_answers.push_back(a);
}

void HeadlessBackend::expectColorDialog(int color) {
    m_answers.push_back(Answer{Answer::Color, {}, color});
}

void HeadlessBackend::expectPrinterDialog(int copies, bool accept) {
    Answer a{Answer::Printer, {}, copies};
    a.flag = accept;
    m_answers.push_back(a);
}

void HeadlessBackend::expectFolderDialog(const QString& path) {
    m_answers.push_back(Answer{Answer::Folder, path});
}

// Fits only font, colour and printer dialogs, see take(). File and folder dialogs are cancelled by
// an empty path, input boxes by expectInputBoxCancel().
void HeadlessBackend::expectDialogCancel() {
    m_answers.push_back(Answer{Answer::Cancel});
}

// Unlike the queued answers, a handler is not used up: it serves each showing of that form until
// it is replaced by a second call with the same name or cleared.
void HeadlessBackend::onModal(const QString& formName, std::function<void(Form&)> handler) {
    m_modalByName[formName] = std::move(handler);
}

void HeadlessBackend::clearModalHandlers() {
    m_modalHandlers.clear();
    m_modalByName.clear();
}

// Lists what is still queued, next one first. An empty list means that each expected box or dialog
// was taken.
QStringList HeadlessBackend::pendingExpectations() const {
    QStringList out;
    for (const Answer& a : m_answers)
        out << a.describe();
    return out;
}

// Gives out the next expectation if it suits the window being opened. On a wrong kind it fails
// before the pop, so the expectation stays queued and still shows in pendingExpectations(). A text
// that does not match is found later by the caller, when the expectation is already gone.
HeadlessBackend::Answer HeadlessBackend::take(Answer::Kind kind, const QString& what) {
    if (m_answers.empty()) fail(QStringLiteral("Unexpected %1").arg(what));
    Answer a = m_answers.front();
    const bool cancelFits = a.kind == Answer::Cancel &&
                            (kind == Answer::Font || kind == Answer::Color || kind == Answer::Printer);
    if (a.kind != kind && !cancelFits)
        fail(QStringLiteral("Unexpected %1; the test expected a %2").arg(what, a.describe()));
    m_answers.pop_front();
    return a;
}

// --- Boxes and dialogs ---

namespace {

// Guards against a test giving an answer the real box has no button for, such as vbCancel to a
// vbYesNo box. An unknown button set offers nothing, so msgBox() fails for it.
bool answerOffered(int buttonSet, int answer) {
    switch (buttonSet) {
    case vbOKOnly:
        return answer == vbOK;
    case vbOKCancel:
        return answer == vbOK || answer == vbCancel;
    case vbAbortRetryIgnore:
        return answer == vbAbort || answer == vbRetry || answer == vbIgnore;
    case vbYesNoCancel:
        return answer == vbYes || answer == vbNo || answer == vbCancel;
    case vbYesNo:
        return answer == vbYes || answer == vbNo;
    case vbRetryCancel:
        return answer == vbRetry || answer == vbCancel;
    default:
        return false;
    }
}

} // namespace

// The answer of the box's default button, as Enter gives it (a default past the set's last
// button is its last, as the Qt backend takes it).
static int defaultAnswer(const MsgBoxRequest& r) {
    static const std::map<int, std::vector<int>> sets = {
        {vbOKOnly, {vbOK}},
        {vbOKCancel, {vbOK, vbCancel}},
        {vbAbortRetryIgnore, {vbAbort, vbRetry, vbIgnore}},
        {vbYesNoCancel, {vbYes, vbNo, vbCancel}},
        {vbYesNo, {vbYes, vbNo}},
        {vbRetryCancel, {vbRetry, vbCancel}},
    };
    const auto it = sets.find(r.buttonSet());
    if (it == sets.end()) return vbOK;
    // The default button counts from 0. For vbYesNo with default 2, min(2, 1) picks index 1, which
    // is vbNo.
    return it->second[std::min<size_t>(size_t(r.defaultButton()), it->second.size() - 1)];
}

int HeadlessBackend::msgBox(const MsgBoxRequest& r) {
    // Logged before take(), so that a box that fails the test is in the list as well.
    m_shown << r.title + QStringLiteral(" | ") + r.prompt;
    const QString what = QStringLiteral("message box \"%1\" (title \"%2\")").arg(r.prompt, r.title);
    Answer a = take(Answer::Msg, what);
    // The expected text may be in the prompt or the title, and case matters. An empty text matches
    // any box.
    if (!r.prompt.contains(a.text) && !r.title.contains(a.text))
        fail(QStringLiteral("Message box \"%1\" (title \"%2\") does not contain the expected \"%3\"")
                 .arg(r.prompt, r.title, a.text));
    // Must come before the check below, since pressEnter is a marker to be turned into a real
    // button answer first.
    if (a.number == pressEnter) a.number = defaultAnswer(r);
    if (!answerOffered(r.buttonSet(), a.number))
        fail(QStringLiteral("Message box \"%1\" does not offer the answer %2").arg(r.prompt).arg(a.number));
    // This box's expectation has already left the queue, so a box opened from here takes the next
    // one.
    if (a.whileShown) a.whileShown();
    return a.number;
}

std::optional<QString> HeadlessBackend::inputBox(const InputBoxRequest& r) {
    m_shown << r.title + QStringLiteral(" | ") + r.prompt;
    Answer a = take(Answer::Input, QStringLiteral("input box \"%1\" (title \"%2\")").arg(r.prompt, r.title));
    if (!r.prompt.contains(a.text) && !r.title.contains(a.text))
        fail(QStringLiteral("Input box \"%1\" does not contain the expected \"%2\"").arg(r.prompt, a.text));
    if (!a.flag) return std::nullopt;
    return a.font.Name;
}

std::optional<FileDialogResult> HeadlessBackend::fileDialog(const FileDialogRequest& r) {
    const QString kind = r.save ? QStringLiteral("save dialog") : QStringLiteral("open dialog");
    m_shown << r.title + QStringLiteral(" | ") + kind;
    Answer a = take(Answer::File, kind + QStringLiteral(" \"") + r.title + '"');
    if (a.text.isEmpty()) return std::nullopt;
    return FileDialogResult{a.text, a.number > 0 ? a.number : r.filterIndex};
}

bool HeadlessBackend::fontDialog(FontDialogRequest& r) {
    m_shown << QStringLiteral("font dialog");
    Answer a = take(Answer::Font, QStringLiteral("font dialog"));
    // On cancel the request is left untouched, so the caller keeps its former font and colour.
    if (a.kind == Answer::Cancel) return false;
    r.font = a.font;
    r.color = a.number;
    return true;
}

bool HeadlessBackend::colorDialog(int& color, int flags) {
    (void)flags;
    m_shown << QStringLiteral("colour dialog");
    Answer a = take(Answer::Color, QStringLiteral("colour dialog"));
    if (a.kind == Answer::Cancel) return false;
    color = a.number;
    return true;
}

bool HeadlessBackend::printerDialog(PrinterDialogRequest& r) {
    m_shown << QStringLiteral("printer dialog");
    Answer a = take(Answer::Printer, QStringLiteral("printer dialog"));
    // Two ways to cancel: a general expectDialogCancel(), or expectPrinterDialog() with accept
    // false.
    if (a.kind == Answer::Cancel || !a.flag) return false;
    r.copies = a.number;
    return true;
}

std::optional<QString> HeadlessBackend::folderDialog(const QString& title, const QString& startDir) {
    (void)startDir;
    m_shown << title + QStringLiteral(" | folder dialog");
    Answer a = take(Answer::Folder, QStringLiteral("folder dialog \"%1\"").arg(title));
    if (a.text.isEmpty()) return std::nullopt;
    return a.text;
}

// Only remembers the menu and returns at once, with no item picked. The pointer is not owned;
// controlRemoved() clears it when the menu goes away.
void HeadlessBackend::popupMenu(Form& form, Menu& menu) {
    (void)form;
    m_popup = &menu;
}

// --- Windows ---

void HeadlessBackend::formLoaded(Form&) {}
void HeadlessBackend::formShown(Form&) {}
void HeadlessBackend::formHidden(Form&) {}
void HeadlessBackend::formUnloaded(Form&) {}
void HeadlessBackend::controlAdded(Control&) {}

void HeadlessBackend::controlRemoved(Control& control) {
    if (m_popup == &control) m_popup = nullptr;
}

// A handler registered for the form's type wins over one for its name. It is copied into a local,
// so it may clear or replace the registrations while it runs.
void HeadlessBackend::runModal(Form& form) {
    std::function<void(Form&)> handler;
    if (auto it = m_modalHandlers.find(std::type_index(typeid(form))); it != m_modalHandlers.end())
        handler = it->second;
    else if (auto it2 = m_modalByName.find(form.Name()); it2 != m_modalByName.end())
        handler = it2->second;
    const QString what = QStringLiteral("modal window %1 \"%2\"").arg(form.Name(), form.Caption());
    m_shown << form.Caption() + QStringLiteral(" | ") + form.Name();
    if (!handler) {
        // The form is hidden first because fail() throws and would otherwise leave it showing.
        form.Hide();
        fail(QStringLiteral("Unexpected ") + what);
    }
    handler(form);
    // The handler may have unloaded or destroyed the form, so alive() has to be asked before the
    // form itself is touched. A form still visible here would have kept a real modal call waiting,
    // hence the failure.
    if (FormsState::alive(&form) && form.isLoaded() && form.Visible()) {
        form.Hide();
        fail(what + QStringLiteral(" was left open by its test handler"));
    }
}

void HeadlessBackend::doEvents() {
    flush();
}

// Work is only queued here, even when nothing else is waiting; it runs at the next flush() or
// doEvents().
void HeadlessBackend::post(std::function<void()> work) {
    m_posted.push_back(std::move(work));
}

void HeadlessBackend::flush() {
    // Work may post more work; run until quiet.
    for (int guard = 0; !m_posted.empty() && guard < 10000; ++guard) {
        // Taken off the queue before it runs, so work that calls doEvents() does not start itself
        // again.
        auto w = std::move(m_posted.front());
        m_posted.pop_front();
        w();
    }
}

// --- Playing the user ---

namespace {

QString describe(const Control& c) {
    return c.parentForm().Name() + '.' + c.indexedName();
}

// The character code that goes with a key, 0 when it has none. With vbKeyA as 65, plain A gives
// 97, Shift+A gives 65 and Ctrl+A gives 1. Alt is tested first, so any key with Alt gives 0.
int asciiFor(int keyCode, int shift) {
    if (shift & vbAltMask) return 0;
    if (keyCode >= vbKeyA && keyCode <= vbKeyZ) {
        if (shift & vbCtrlMask) return keyCode - vbKeyA + 1;
        return (shift & vbShiftMask) ? keyCode : keyCode + 32;
    }
    if (shift & vbCtrlMask) return 0;
    if (keyCode >= vbKey0 && keyCode <= vbKey9) return keyCode;
    switch (keyCode) {
    case vbKeyReturn:
    case vbKeyEscape:
    case vbKeyBack:
    case vbKeyTab:
    case vbKeySpace:
        return keyCode;
    default:
        return 0;
    }
}

} // namespace

void HeadlessBackend::type(Control& control, const QString& text) {
    if (!control.hasFocus()) {
        if (!control.isFocusable() || !control.parentForm().Visible())
            fail(QStringLiteral("Cannot type into %1: it cannot take the focus").arg(describe(control)));
        input::click(control);
        if (!control.hasFocus()) return; // Validate of the control that had the focus kept it there
    }
    for (QChar c : text) {
        // Looked up for each character because a stroke may close the window or open another,
        // which then gets the rest. With no window left the remaining text is dropped without a
        // failure.
        Form* f = ActiveForm();
        if (!f) return;
        const KeyStroke k = strokeForChar(c);
        input::stroke(*f, k.keyCode, k.shift, k.keyAscii);
    }
}

void HeadlessBackend::keys(const QString& sendKeysText) {
    SendKeys(sendKeysText, true);
}

void HeadlessBackend::press(int keyCode, int shift) {
    Form* f = ActiveForm();
    if (!f) fail(QStringLiteral("A key was pressed with no active window"));
    input::stroke(*f, keyCode, shift, asciiFor(keyCode, shift));
}

void HeadlessBackend::click(Control& control) {
    if (!control.parentForm().isLoaded() || !control.isShownInForm() || !control.isEnabledInForm())
        fail(QStringLiteral("Cannot click %1: it is not shown and enabled").arg(describe(control)));
    input::click(control);
}

// Tests only that the control is shown. Being disabled is no failure for the mouse, the callers
// just pass nothing on.
void HeadlessBackend::checkUnderPointer(Control& control, const char* what) {
    if (!control.parentForm().isLoaded() || !control.parentForm().Visible() || !control.isShownInForm())
        fail(QStringLiteral("Cannot %1 %2: it is not shown")
                 .arg(QString::fromLatin1(what), describe(control)));
}

void HeadlessBackend::checkUnderPointer(Form& form, const char* what) {
    if (!form.isLoaded() || !form.Visible())
        fail(QStringLiteral("Cannot %1 the window %2: it is not shown")
                 .arg(QString::fromLatin1(what), form.Name()));
}

void HeadlessBackend::mouseDown(Control& control, double x, double y, int button, int shift) {
    checkUnderPointer(control, "press the mouse on");
    // Button and shift are kept for the moves and the release that follow, which do not name them.
    // Pressing button 1 and then 2 makes m_buttons 3. They are noted even over a disabled control.
    m_buttons |= button;
    m_shift = shift;
    // A disabled control takes no mouse (the drag passes it to its holder the same way).
    if (control.isEnabledInForm()) input::mouse(control, 0, button, shift, x, y);
}

void HeadlessBackend::mouseMove(Control& control, double x, double y) {
    checkUnderPointer(control, "move the mouse over");
    // While something is dragged, a disabled control must get the move too, or the drag would lose
    // track of the pointer over it.
    if (control.isEnabledInForm() || input::dragSource()) input::mouse(control, 2, m_buttons, m_shift, x, y);
}

void HeadlessBackend::mouseMove(Form& form, double x, double y) {
    checkUnderPointer(form, "move the mouse over");
    input::formMouse(form, 2, m_buttons, m_shift, x, y);
}

void HeadlessBackend::mouseUp(Control& control, double x, double y) {
    checkUnderPointer(control, "let the mouse button go over");
    // One release lets go of all the held buttons and passes their sum on, so 1 and 2 held
    // together arrive as 3. The check above comes first: if it fails, the buttons still count as
    // held.
    const int buttons = std::exchange(m_buttons, 0);
    if (control.isEnabledInForm() || input::dragSource()) input::mouse(control, 1, buttons, m_shift, x, y);
}

void HeadlessBackend::mouseUp(Form& form, double x, double y) {
    checkUnderPointer(form, "let the mouse button go over");
    input::formMouse(form, 1, std::exchange(m_buttons, 0), m_shift, x, y);
}

void HeadlessBackend::dblClick(Control& control) {
    if (!control.parentForm().isLoaded() || !control.isShownInForm() || !control.isEnabledInForm())
        fail(QStringLiteral("Cannot double-click %1: it is not shown and enabled").arg(describe(control)));
    input::dblClick(control);
}

void HeadlessBackend::pick(Menu& menu) {
    if (!menu.parentForm().isLoaded() || !menu.isAvailable() || menu.isSeparator())
        fail(QStringLiteral("Cannot pick the menu item %1 \"%2\": it is not shown and enabled")
                 .arg(describe(menu), menu.Caption()));
    // Opening the menus above it raises their Click first, as the user's clicks did.
    std::vector<Menu*> chain;
    // Walks from the item up but inserts at the front, so the outermost menu is clicked first: for
    // File, Recent, item the order is File, then Recent.
    for (Menu* m = menu.parentMenu(); m; m = m->parentMenu())
        chain.insert(chain.begin(), m);
    for (Menu* m : chain)
        m->Click();
    input::menuPicked(menu);
}

void HeadlessBackend::choose(ListControl& list, const QString& item) {
    const int i = list.findItem(item, true);
    if (i < 0) fail(QStringLiteral("%1 has no item \"%2\"").arg(describe(list), item));
    choose(list, i);
}

void HeadlessBackend::choose(ListControl& list, int index) {
    if (!list.isFocusable())
        fail(QStringLiteral("Cannot choose in %1: it is not shown and enabled").arg(describe(list)));
    // An index of -1 is let through and means no item. With 3 items the accepted range is -1 to 2.
    if (index < -1 || index >= list.ListCount())
        fail(QStringLiteral("%1 has no item %2").arg(describe(list)).arg(index));
    input::focus(list);
    // The control that had the focus may refuse to give it up; then nothing is chosen and no
    // failure is raised.
    if (list.hasFocus()) input::listChosen(list, index);
}

void HeadlessBackend::chooseTab(Control& tabControl, int tab) {
    if (!tabControl.isShownInForm() || !tabControl.isEnabledInForm())
        fail(QStringLiteral("Cannot choose a tab of %1").arg(describe(tabControl)));
    input::tabChosen(tabControl, tab);
}

bool HeadlessBackend::close(Form& form) {
    return input::closeRequested(form);
}

// Moves the timers' clock on by hand. Each form's timers are handled in turn, so one timer plays
// all its due ticks before the next one gets its time.
void HeadlessBackend::advance(int milliseconds) {
    for (Form* f : Forms()) {
        // Collected beforehand, since a Tick may add or remove controls and so upset a walk over
        // the form's own list.
        std::vector<Timer*> timers;
        for (Control* c : f->Controls())
            if (c->kind() == ControlKind::Timer) timers.push_back(static_cast<Timer*>(c));
        for (Timer* t : timers) {
            // A Tick may unload the window or drop the timer: check it is still there.
            auto stillThere = [&] {
                if (!FormsState::alive(f) || !f->isLoaded()) return false;
                const auto& cs = f->Controls();
                // Only compares pointers, so it works even when the timer has been deleted.
                return std::find(cs.begin(), cs.end(), t) != cs.end();
            };
            if (!stillThere() || !t->isRunning()) continue;
            t->elapsed() += milliseconds;
            // Ticks once for each full interval and keeps the remainder. With Interval 100, 30
            // already elapsed and advance(250), 280 gives two ticks and leaves 80. All conditions
            // are tested again after each Tick, which may stop the timer, change its Interval or
            // remove it.
            while (stillThere() && t->isRunning() && t->elapsed() >= t->Interval()) {
                // Taken off before the Tick, so the handler already sees the time left over.
                t->elapsed() -= t->Interval();
                input::timerElapsed(*t);
            }
        }
    }
}

} // namespace forms
