// Focus, activation and the key dispatcher: the one path that keyboard, sent keys and
// the headless user all take, so the classic event order holds everywhere.
#include "platform/forms/Act.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/FormsInternal.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Menu.h"

#include <algorithm>

namespace forms {

// --- Focus and activation ---

bool FocusOps::moveFocus(Control& to) {
    Form& f = to.parentForm();
    Control* from = f.m_activeControl;
    if (from == &to) return true;
    if (from) {
        if (to.CausesValidation()) {
            bool cancel = false;
            from->Validate(cancel);
            if (cancel) return false;
        }
        if (!from->allowFocusLeave()) return false;
    }
    f.m_activeControl = &to;
    if (from) {
        from->focusChanged(false);
        from->LostFocus();
    }
    // A LostFocus handler may have moved the focus elsewhere already.
    if (f.m_activeControl != &to) return true;
    to.focusChanged(true);
    to.notify(Prop::Focus);
    to.GotFocus();
    return true;
}

bool FocusOps::moveFocusFromKeys(Control& to) {
    // A one-line box that the keys enter has its whole text selected, as on the desktop, so
    // that typing replaces a proposed or remembered value; its GotFocus may choose otherwise.
    // A multi-line box keeps its caret, and a click (moveFocus alone) keeps the caret where
    // it was put.
    auto* box = to.kind() == ControlKind::TextBox && !static_cast<TextBox&>(to).MultiLine()
                    ? static_cast<TextBox*>(&to)
                    : nullptr;
    if (!box) return moveFocus(to);
    const int start = box->SelStart();
    const int length = box->SelLength();
    box->setSelStart(0);
    box->setSelLength(static_cast<int>(box->Text().size()));
    if (moveFocus(to)) return true;
    // Validate kept the focus where it was: the box keeps its own selection.
    box->setSelStart(start);
    box->setSelLength(length);
    return false;
}

Control* FocusOps::firstFocusable(const Form& f) {
    for (Control* c : f.tabOrder())
        if (c->TabStop() && c->isFocusable()) return c;
    for (Control* c : f.tabOrder())
        if (c->isFocusable()) return c;
    return nullptr;
}

Control* FocusOps::nextInTabOrder(const Form& f, Control* from, bool backwards) {
    const auto& order = f.tabOrder();
    const int n = static_cast<int>(order.size());
    if (n == 0) return nullptr;
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (order[i] == from) start = i;
    if (start < 0) start = backwards ? 0 : n - 1;
    for (int step = 1; step <= n; ++step) {
        int i = ((start + (backwards ? -step : step)) % n + n) % n;
        if (isTabStop(order[i])) return order[i];
    }
    return nullptr;
}

bool FocusOps::isTabStop(const Control* c) {
    if (!c->TabStop() || !c->isFocusable()) return false;
    // Within a group of option buttons only the selected one is a tab stop; in a group with
    // none selected, its first one in tab order. So Tab enters a group and the next Tab
    // leaves it; the arrows choose within it.
    if (c->kind() == ControlKind::OptionButton && !static_cast<const OptionButton*>(c)->Value()) {
        const auto* option = static_cast<const OptionButton*>(c);
        const std::vector<OptionButton*> others = option->group();
        for (OptionButton* o : others)
            if (o->Value() && o->isFocusable()) return false;
        for (Control* t : c->parentForm().tabOrder()) {
            if (t == c) break;
            if (std::find(others.begin(), others.end(), t) != others.end() && t->TabStop() &&
                t->isFocusable())
                return false;
        }
    }
    return true;
}

void FocusOps::activate(Form& f) {
    auto& s = FormsState::get();
    if (!f.isLoaded()) return;
    // Activating the main window that shows child windows activates its active child.
    Form* target = &f;
    if (f.isMDIForm()) {
        if (Form* child = static_cast<MDIForm&>(f).ActiveForm()) target = child;
    }
    if (s.active != target) {
        Form* old = FormsState::alive(s.active) && s.active->isLoaded() ? s.active : nullptr;
        s.active = target;
        auto& act = s.activation;
        act.erase(std::remove(act.begin(), act.end(), target), act.end());
        act.push_back(target);
        if (old) old->Form_Deactivate();
        if (s.active != target) return;
        target->Form_Activate();
        if (s.active != target || !target->isLoaded()) return;
        backend().formActivated(*target);
    }
    if (!target->ActiveControl() || !target->ActiveControl()->isFocusable()) {
        target->m_activeControl = nullptr;
        // The window's first control takes the focus as Tab would give it.
        if (Control* c = firstFocusable(*target)) moveFocusFromKeys(*c);
    }
}

void FocusOps::activateNextAfter(Form& gone) {
    auto& s = FormsState::get();
    if (s.active != &gone && !(gone.isMDIForm() && s.active && s.active->MDIChild())) return;
    s.active = nullptr;
    const auto& act = s.activation;
    for (auto it = act.rbegin(); it != act.rend(); ++it) {
        Form* f = *it;
        if (f != &gone && FormsState::alive(f) && f->isLoaded() && f->Visible()) {
            activate(*f);
            return;
        }
    }
    if (MDIForm* main = MainWindow(); main && main != &gone && main->Visible()) activate(*main);
}

void FocusOps::forget(Control& c) {
    Form& f = c.parentForm();
    if (f.m_activeControl != &c) return;
    // The focus moves on to the next control as classic did when the focused control was
    // hidden or disabled; no Validate, as the user did not move it.
    f.m_activeControl = nullptr;
    c.focusChanged(false);
}

// --- Keys ---

namespace {

// The form whose menus serve this form's keys: a child window without a menu of its own
// uses the main window's menu bar, as classic MDI did.
Form* menuOwner(Form& form) {
    if (form.MDIChild() && !form.hasVisibleMenu())
        if (MDIForm* main = MainWindow()) return main;
    return &form;
}

Menu* findShortcut(const std::vector<Menu*>& menus, int keyCode, int shift) {
    for (Menu* m : menus) {
        if (!m->Visible() || !m->Enabled()) continue;
        if (m->shortcutKey() == keyCode && m->shortcutShift() == shift) return m;
        if (Menu* hit = findShortcut(m->items(), keyCode, shift)) return hit;
    }
    return nullptr;
}

bool sameLetter(QChar a, QChar b) {
    return !a.isNull() && !b.isNull() && a.toUpper() == b.toUpper();
}

// One thing of a window that an access key reaches: a control of the window, or a menu of
// the menu bar that serves the window.
struct KeyHolder {
    Control* control = nullptr;
    Menu* menu = nullptr;
};

// Everything in the form that answers Alt+letter: its shown and enabled controls in tab
// order, then the visible and enabled menus of its menu bar. Hidden or disabled ones never
// take an access key.
std::vector<KeyHolder> keyHolders(Form& form, QChar letter) {
    std::vector<KeyHolder> out;
    for (Control* c : form.tabOrder())
        if (sameLetter(mnemonicOf(c->mnemonicCaption()), letter) && c->isShownInForm() && c->isEnabledInForm())
            out.push_back({c, nullptr});
    for (Menu* m : menuOwner(form)->menus())
        if (m->Visible() && m->Enabled() && sameLetter(mnemonicOf(m->Caption()), letter)) out.push_back({nullptr, m});
    return out;
}

// The control that a label's or frame's access key moves to: the next one in tab order that
// can take the focus.
Control* focusTarget(Form& form, Control* c) {
    if (c->kind() != ControlKind::Label && c->kind() != ControlKind::Frame) return c;
    const auto& order = form.tabOrder();
    auto it = std::find(order.begin(), order.end(), c);
    for (; it != order.end(); ++it)
        if ((*it)->isFocusable()) return *it;
    return nullptr;
}

// The last access key that several holders share, so that the next press of it goes on to
// the next holder even when the one reached was a menu (which leaves the focus where it was).
struct SharedKeyTurn {
    const Form* form = nullptr;
    QChar letter;
    size_t index = 0;
    const Control* focused = nullptr; // the form's focused control right after that turn
};
SharedKeyTurn s_sharedKeyTurn;

// Alt+letter. A letter held by one thing acts on it: a button is pressed, a check box or
// option button chosen, a label sends the focus on, a menu opens. A letter that several
// share only moves among them, one press at a time and round again, as Qt and the classic
// desktop do: a control gets the focus, a menu opens. A letter the child window does not
// use presses the main window's own button with it, such as one on a bar above the child
// windows, which Tab never reaches.
bool handleMnemonic(Form& form, QChar letter) {
    const std::vector<KeyHolder> holders = keyHolders(form, letter);
    if (holders.size() == 1) {
        s_sharedKeyTurn = {};
        if (Menu* m = holders[0].menu) {
            backend().openMenu(*menuOwner(form), *m);
            return true;
        }
        Control* c = holders[0].control;
        if (c->kind() == ControlKind::Label || c->kind() == ControlKind::Frame) {
            if (Control* next = focusTarget(form, c)) FocusOps::moveFocusFromKeys(*next);
            return true;
        }
        input::click(*c);
        return true;
    }
    if (holders.size() > 1) {
        // The turn goes on from the last press of the letter while the focus has stayed where
        // that press left it (a menu opened and closed leaves it so), else from the holder
        // that has the focus, else from the start.
        const size_t n = holders.size();
        Control* focused = form.ActiveControl();
        size_t next = 0;
        const SharedKeyTurn& last = s_sharedKeyTurn;
        if (last.form == &form && sameLetter(last.letter, letter) && last.focused == focused) {
            next = (last.index + 1) % n;
        } else if (focused) {
            for (size_t i = 0; i < n; ++i)
                if (holders[i].control && focusTarget(form, holders[i].control) == focused) {
                    next = (i + 1) % n;
                    break;
                }
        }
        s_sharedKeyTurn = {&form, letter, next, focused};
        if (Menu* m = holders[next].menu) {
            backend().openMenu(*menuOwner(form), *m);
        } else if (Control* target = focusTarget(form, holders[next].control)) {
            if (FormsState::get().active != &form && form.Visible()) FocusOps::activate(form);
            FocusOps::moveFocusFromKeys(*target);
            s_sharedKeyTurn.focused = form.ActiveControl();
        }
        return true;
    }
    if (form.MDIChild())
        if (MDIForm* main = MainWindow(); main && main != &form && main->Enabled())
            for (const KeyHolder& h : keyHolders(*main, letter))
                if (h.control && h.control->kind() == ControlKind::CommandButton) {
                    input::click(*h.control);
                    return true;
                }
    return false;
}

bool clickable(CommandButton* b) {
    return b && b->isShownInForm() && b->isEnabledInForm();
}

// Copy, cut, paste and undo are a text box's own keys, whatever menu item shares them.
bool editingKey(const Control* ctl, int keyCode, int shift) {
    if (!ctl || shift != vbCtrlMask) return false;
    if (ctl->kind() != ControlKind::TextBox && ctl->kind() != ControlKind::ComboBox) return false;
    return keyCode == vbKeyC || keyCode == vbKeyX || keyCode == vbKeyV || keyCode == vbKeyZ;
}

// The child window after (before) `from` among the main window's shown child windows, in
// load order and wrapping; nullptr when there is no other.
Form* nextChildWindow(Form& from, bool backwards) {
    std::vector<Form*> children;
    for (Form* f : FormsState::get().loaded)
        if (f->MDIChild() && f->isLoaded() && f->Visible() && f->Enabled()) children.push_back(f);
    const auto it = std::find(children.begin(), children.end(), &from);
    if (children.size() < 2 || it == children.end()) return nullptr;
    const auto n = static_cast<std::ptrdiff_t>(children.size());
    const auto i = (it - children.begin() + (backwards ? n - 1 : 1)) % n;
    return children[static_cast<size_t>(i)];
}

Control* keyTarget(Form& form) {
    Control* c = form.ActiveControl();
    return c && c->isFocusable() ? c : nullptr;
}

// The tab control whose pages the keys page through: the one holding the focused control
// (or focused itself), else the window's first shown one.
TabControl* pagedTabControl(Form& form, Control* ctl) {
    for (Control* c = ctl; c; c = c->Container())
        if (c->kind() == ControlKind::TabControl) return static_cast<TabControl*>(c);
    // In a child window Ctrl+Tab otherwise goes on to the next child window.
    if (form.MDIChild()) return nullptr;
    for (Control* c : form.Controls())
        if (c->kind() == ControlKind::TabControl && c->isShownInForm() && c->isEnabledInForm())
            return static_cast<TabControl*>(c);
    return nullptr;
}

bool onPage(const Control* c, const TabControl& tabs) {
    for (; c; c = c->Container())
        if (c->Container() == &tabs) return c->containerTab() == tabs.Tab();
    return false;
}

// The first focusable control of the tab control's shown page, in tab order; the tab
// control itself when the page has none.
void focusPage(Form& form, TabControl& tabs) {
    if (!form.isLoaded()) return;
    for (Control* c : form.tabOrder())
        if (FocusOps::isTabStop(c) && onPage(c, tabs)) {
            FocusOps::moveFocusFromKeys(*c);
            return;
        }
    if (tabs.isFocusable()) FocusOps::moveFocus(tabs);
}

// Ctrl+Tab / Ctrl+PgDn and Ctrl+Shift+Tab / Ctrl+PgUp: the next (previous) enabled page of
// the tab control, with the focus on the first field of that page, so a keyboard user can
// reach every page and type at once.
bool pageThroughTabs(Form& form, Control* ctl, int keyCode, int shift) {
    const bool tab = keyCode == vbKeyTab && (shift == vbCtrlMask || shift == (vbCtrlMask | vbShiftMask));
    const bool page = (keyCode == vbKeyPageDown || keyCode == vbKeyPageUp) && shift == vbCtrlMask;
    if (!tab && !page) return false;
    TabControl* tabs = pagedTabControl(form, ctl);
    if (!tabs || tabs->Tabs() < 2 || !tabs->isEnabledInForm()) return false;
    const bool back = tab ? (shift & vbShiftMask) != 0 : keyCode == vbKeyPageUp;
    const int n = tabs->Tabs();
    for (int step = 1; step < n; ++step) {
        const int t = ((tabs->Tab() + (back ? -step : step)) % n + n) % n;
        if (!tabs->TabEnabled(t)) continue;
        tabs->setTab(t);
        break;
    }
    focusPage(form, *tabs);
    return true;
}

} // namespace

int Backend::textWidth(const Font& font, const QString& text) const {
    const double size = font.Size > 0 ? font.Size : 8.25;
    return static_cast<int>(text.size() * 90 * size / 8.25 + 0.5);
}

void Backend::openMenu(Form& form, Menu& menu) {
    (void)form;
    menu.userClick();
}

namespace input {

KeyDownResult dispatchKeyDown(Form& form, int keyCode, int shift, bool modelEdits) {
    const UserAct act;
    if (!form.isLoaded() || !form.Enabled()) return KeyDownResult::Used;
    Control* ctl = keyTarget(form);
    // Menu shortcuts come before the windows' own key events.
    if (keyCode != 0 && !editingKey(ctl, keyCode, shift)) {
        if (Menu* m = findShortcut(menuOwner(form)->menus(), keyCode, shift)) {
            if (m->isAvailable()) m->userClick();
            return KeyDownResult::Used;
        }
    }
    const bool wants = ctl && ctl->wantsKey(keyCode, shift);
    // Ctrl+PgDn and Ctrl+PgUp page a tab control even from a grid; Ctrl+Tab where the
    // focused control has no use for it.
    if ((!wants || keyCode != vbKeyTab) && pageThroughTabs(form, ctl, keyCode, shift)) return KeyDownResult::Used;
    // Ctrl+F6 goes on to the next child window of the main window and Ctrl+Shift+F6 back, as
    // on the classic MDI desktop; Ctrl+Tab too, where the focused control has no use for it.
    if (form.MDIChild() && (shift & ~vbShiftMask) == vbCtrlMask &&
        (keyCode == vbKeyF6 || (keyCode == vbKeyTab && !wants))) {
        if (Form* next = nextChildWindow(form, shift & vbShiftMask)) FocusOps::activate(*next);
        return KeyDownResult::Used;
    }
    if (!wants) {
        if (keyCode == vbKeyTab && (shift & (vbCtrlMask | vbAltMask)) == 0) {
            if (Control* next = FocusOps::nextInTabOrder(form, ctl, shift & vbShiftMask))
                FocusOps::moveFocusFromKeys(*next);
            return KeyDownResult::Used;
        }
        if (keyCode == vbKeyReturn && (shift & (vbAltMask | vbCtrlMask)) == 0) {
            if (ctl && ctl->kind() == ControlKind::CommandButton) {
                ctl->userClick();
                return KeyDownResult::Used;
            }
            if (CommandButton* b = form.defaultButton(); clickable(b)) {
                b->userClick();
                return KeyDownResult::Used;
            }
        }
        if (keyCode == vbKeyEscape && shift == 0) {
            if (CommandButton* b = form.cancelButton(); clickable(b)) {
                b->userClick();
                return KeyDownResult::Used;
            }
        }
    }
    if ((shift & vbAltMask) && !(shift & vbCtrlMask)) {
        if (const QChar letter = accessKeyLetter(keyCode); !letter.isNull() && handleMnemonic(form, letter))
            return KeyDownResult::Used;
    }
    int kc = keyCode;
    if (form.KeyPreview()) {
        form.Form_KeyDown(kc, shift);
        if (kc == 0 && keyCode != 0) return KeyDownResult::Swallowed;
    }
    if (ctl) {
        if (ctl->isEnabledInForm()) {
            ctl->KeyDown(kc, shift);
            if (kc == 0 && keyCode != 0) return KeyDownResult::Swallowed;
        }
    } else if (!form.KeyPreview()) {
        form.Form_KeyDown(kc, shift);
        if (kc == 0 && keyCode != 0) return KeyDownResult::Swallowed;
    }
    // The control's own action leaves KeyPress to follow, as the key's character still comes.
    if (modelEdits && ctl && ctl == keyTarget(form) && ctl->defaultKeyDown(kc, shift))
        return KeyDownResult::Swallowed;
    return KeyDownResult::Pass;
}

bool accessKey(Form& form, QChar letter) {
    const UserAct act;
    if (!form.isLoaded() || !form.Enabled() || !letter.isLetterOrNumber()) return false;
    return handleMnemonic(form, letter);
}

bool keyDown(Form& form, int keyCode, int shift, bool modelEdits) {
    return dispatchKeyDown(form, keyCode, shift, modelEdits) != KeyDownResult::Pass;
}

int keyPress(Form& form, int keyAscii, bool modelEdits) {
    const UserAct act;
    if (!form.isLoaded() || !form.Enabled()) return 0;
    Control* ctl = keyTarget(form);
    int a = keyAscii;
    if (form.KeyPreview()) {
        form.Form_KeyPress(a);
        if (a == 0) return 0;
    }
    if (ctl) {
        ctl->KeyPress(a);
        if (a == 0) return 0;
    } else if (!form.KeyPreview()) {
        form.Form_KeyPress(a);
        if (a == 0) return 0;
    }
    if (modelEdits && ctl && ctl == keyTarget(form)) ctl->defaultKeyPress(a);
    return a;
}

void keyUp(Form& form, int keyCode, int shift) {
    const UserAct act;
    if (!form.isLoaded()) return;
    Control* ctl = keyTarget(form);
    int kc = keyCode;
    if (form.KeyPreview()) {
        form.Form_KeyUp(kc, shift);
        if (kc == 0) return;
    }
    if (ctl)
        ctl->KeyUp(kc, shift);
    else if (!form.KeyPreview())
        form.Form_KeyUp(kc, shift);
}

void stroke(Form& form, int keyCode, int shift, int keyAscii) {
    const UserAct act;
    const KeyDownResult r = dispatchKeyDown(form, keyCode, shift, true);
    // Keys the window used for itself (Tab, Enter on the default button, Esc on the cancel
    // button, shortcuts, access keys) raise no KeyPress and no KeyUp, as classic.
    if (r == KeyDownResult::Used) return;
    // The key may have closed the window or moved the focus to another one.
    Form* now = ActiveForm();
    if (keyAscii != 0 && now) keyPress(*now, keyAscii, true);
    now = ActiveForm();
    if (now) keyUp(*now, keyCode, shift);
}

void click(Control& control) {
    const UserAct act;
    Form& f = control.parentForm();
    if (!f.isLoaded() || !control.isShownInForm() || !control.isEnabledInForm()) return;
    if (control.canFocus()) {
        if (FormsState::get().active != &f && f.Visible()) FocusOps::activate(f);
        if (!FocusOps::moveFocus(control))
            return; // Validate kept the focus where it was: the click does not happen
    }
    control.userClick();
}

void dblClick(Control& control) {
    const UserAct act;
    click(control);
    if (control.parentForm().isLoaded()) control.DblClick();
}

void focus(Control& control) {
    const UserAct act;
    Form& f = control.parentForm();
    if (!control.isFocusable()) return;
    if (FormsState::get().active != &f && f.Visible()) FocusOps::activate(f);
    FocusOps::moveFocus(control);
}

void textEdited(Control& control, const QString& text) {
    const UserAct act;
    if (control.kind() == ControlKind::TextBox) {
        auto& t = static_cast<TextBox&>(control);
        t.userEdited(text, static_cast<int>(text.size()));
    } else if (control.kind() == ControlKind::ComboBox) {
        static_cast<ComboBox&>(control).userEdited(text);
    }
}

void listChosen(Control& control, int index) {
    const UserAct act;
    if (control.kind() == ControlKind::ComboBox || control.kind() == ControlKind::ListBox) {
        auto& l = static_cast<ListControl&>(control);
        if (index != l.ListIndex())
            l.setListIndex(index);
        else if (control.kind() == ControlKind::ListBox)
            l.Click();
    }
}

void listSelected(ListBox& list, int index, bool selected) {
    const UserAct act;
    list.setSelected(index, selected);
}

void tabChosen(Control& tabControl, int tab) {
    const UserAct act;
    if (tabControl.kind() != ControlKind::TabControl) return;
    auto& tabs = static_cast<TabControl&>(tabControl);
    Form& f = tabs.parentForm();
    const bool hadFocus = f.ActiveControl() != nullptr;
    tabs.setTab(tab);
    // The focused field went with the page that was left: the focus goes to the new page.
    if (hadFocus && f.isLoaded() && !f.ActiveControl()) focusPage(f, tabs);
}

void menuPicked(Menu& menu) {
    const UserAct act;
    if (menu.isAvailable()) menu.userClick();
}

bool closeRequested(Form& form) {
    const UserAct act;
    return form.unloadWithMode(vbFormControlMenu);
}

void activated(Form& form) {
    const UserAct act;
    FocusOps::activate(form);
}

void timerElapsed(Timer& timer) {
    const UserAct act;
    if (timer.isRunning()) timer.Tick();
}

void mouse(Control& control, int what, int button, int shift, double x, double y) {
    const UserAct act;
    if (what != 0 && dragSource()) {
        DragOps::pointer(control.parentForm(), &control, what, x, y);
        return;
    }
    switch (what) {
    case 0:
        control.MouseDown(button, shift, x, y);
        break;
    case 1:
        control.MouseUp(button, shift, x, y);
        break;
    default:
        control.MouseMove(button, shift, x, y);
        break;
    }
}

void formMouse(Form& form, int what, int button, int shift, double x, double y) {
    const UserAct act;
    if (what != 0 && dragSource()) {
        DragOps::pointer(form, nullptr, what, x, y);
        return;
    }
    switch (what) {
    case 0:
        form.Form_MouseDown(button, shift, x, y);
        break;
    case 1:
        form.Form_MouseUp(button, shift, x, y);
        break;
    default:
        form.Form_MouseMove(button, shift, x, y);
        break;
    }
}

Control* dragSource() {
    return FormsState::get().drag.source;
}

} // namespace input

} // namespace forms
