// Focus, activation and the key dispatcher: the one path that keyboard, sent keys and
// the headless user all take, so the classic event order holds everywhere.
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
        Control* c = order[i];
        if (c->TabStop() && c->isFocusable()) {
            // Within a group of option buttons only the selected one is a tab stop.
            if (c->kind() == ControlKind::OptionButton && !static_cast<OptionButton*>(c)->Value()) {
                bool groupHasValue = false;
                for (OptionButton* o : static_cast<OptionButton*>(c)->group())
                    if (o->Value() && o->isFocusable()) groupHasValue = true;
                if (groupHasValue) continue;
            }
            return c;
        }
    }
    return nullptr;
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
        if (Control* c = firstFocusable(*target)) moveFocus(*c);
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
    return !a.isNull() && a.toUpper() == b.toUpper();
}

// The control of the form whose caption has the access key, as an index into its tab order.
int mnemonicControl(Form& form, QChar letter) {
    const auto& order = form.tabOrder();
    for (size_t i = 0; i < order.size(); ++i) {
        Control* c = order[i];
        if (sameLetter(mnemonicOf(c->mnemonicCaption()), letter) && c->isShownInForm() &&
            c->isEnabledInForm())
            return static_cast<int>(i);
    }
    return -1;
}

Menu* mnemonicMenu(Form& form, QChar letter) {
    for (Menu* m : menuOwner(form)->menus())
        if (m->Visible() && m->Enabled() && sameLetter(mnemonicOf(m->Caption()), letter)) return m;
    return nullptr;
}

// Alt+letter: a control of the form whose caption has that mnemonic, else a menu of the
// menu bar, else for a child window a button of the main window.
bool handleMnemonic(Form& form, QChar letter) {
    if (Menu* m = accessKeyMenu(form, letter)) {
        m->userClick();
        return true;
    }
    const auto& order = form.tabOrder();
    if (int i = mnemonicControl(form, letter); i >= 0) {
        Control* c = order[static_cast<size_t>(i)];
        if (c->kind() == ControlKind::Label || c->kind() == ControlKind::Frame) {
            // A label's access key moves to the next control that can take the focus.
            for (size_t j = static_cast<size_t>(i) + 1; j < order.size(); ++j)
                if (order[j]->isFocusable()) {
                    FocusOps::moveFocus(*order[j]);
                    return true;
                }
            return true;
        }
        input::click(*c);
        return true;
    }
    // A letter the child window does not use presses the main window's own button with it,
    // such as one on a bar above the child windows, which Tab never reaches.
    if (form.MDIChild())
        if (MDIForm* main = MainWindow(); main && main != &form && main->Enabled())
            if (int i = mnemonicControl(*main, letter); i >= 0) {
                Control* c = main->tabOrder()[static_cast<size_t>(i)];
                if (c->kind() == ControlKind::CommandButton) {
                    input::click(*c);
                    return true;
                }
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

} // namespace

Menu* accessKeyMenu(Form& form, QChar letter) {
    Menu* m = mnemonicMenu(form, letter);
    if (m && mnemonicControl(form, letter) >= 0) return nullptr;
    return m;
}

namespace input {

KeyDownResult dispatchKeyDown(Form& form, int keyCode, int shift, bool modelEdits) {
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
    // Ctrl+F6 goes on to the next child window of the main window and Ctrl+Shift+F6 back, as
    // on the classic MDI desktop; Ctrl+Tab too, where the focused control has no use for it.
    if (form.MDIChild() && (shift & ~vbShiftMask) == vbCtrlMask &&
        (keyCode == vbKeyF6 || (keyCode == vbKeyTab && !wants))) {
        if (Form* next = nextChildWindow(form, shift & vbShiftMask)) FocusOps::activate(*next);
        return KeyDownResult::Used;
    }
    if (!wants) {
        if (keyCode == vbKeyTab && (shift & (vbCtrlMask | vbAltMask)) == 0) {
            if (Control* next = FocusOps::nextInTabOrder(form, ctl, shift & vbShiftMask)) {
                // A text box reached by Tab has its text selected, as on the classic desktop,
                // so that typing replaces a proposed value; its GotFocus may choose otherwise.
                if (next->kind() == ControlKind::TextBox && !static_cast<TextBox*>(next)->MultiLine()) {
                    auto* t = static_cast<TextBox*>(next);
                    t->setSelStart(0);
                    t->setSelLength(static_cast<int>(t->Text().size()));
                }
                FocusOps::moveFocus(*next);
            }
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
    if ((shift & vbAltMask) && !(shift & vbCtrlMask) && keyCode >= vbKey0 && keyCode <= vbKeyZ) {
        if (handleMnemonic(form, QChar(keyCode))) return KeyDownResult::Used;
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

bool keyDown(Form& form, int keyCode, int shift, bool modelEdits) {
    return dispatchKeyDown(form, keyCode, shift, modelEdits) != KeyDownResult::Pass;
}

int keyPress(Form& form, int keyAscii, bool modelEdits) {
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
    click(control);
    if (control.parentForm().isLoaded()) control.DblClick();
}

void focus(Control& control) {
    Form& f = control.parentForm();
    if (!control.isFocusable()) return;
    if (FormsState::get().active != &f && f.Visible()) FocusOps::activate(f);
    FocusOps::moveFocus(control);
}

void textEdited(Control& control, const QString& text) {
    if (control.kind() == ControlKind::TextBox) {
        auto& t = static_cast<TextBox&>(control);
        t.userEdited(text, static_cast<int>(text.size()));
    } else if (control.kind() == ControlKind::ComboBox) {
        static_cast<ComboBox&>(control).userEdited(text);
    }
}

void listChosen(Control& control, int index) {
    if (control.kind() == ControlKind::ComboBox || control.kind() == ControlKind::ListBox) {
        auto& l = static_cast<ListControl&>(control);
        if (index != l.ListIndex())
            l.setListIndex(index);
        else if (control.kind() == ControlKind::ListBox)
            l.Click();
    }
}

void listSelected(ListBox& list, int index, bool selected) {
    list.setSelected(index, selected);
}

void tabChosen(Control& tabControl, int tab) {
    if (tabControl.kind() == ControlKind::TabControl) static_cast<TabControl&>(tabControl).setTab(tab);
}

void menuPicked(Menu& menu) {
    if (menu.isAvailable()) menu.userClick();
}

bool closeRequested(Form& form) {
    return form.unloadWithMode(vbFormControlMenu);
}

void activated(Form& form) {
    FocusOps::activate(form);
}

void timerElapsed(Timer& timer) {
    if (timer.isRunning()) timer.Tick();
}

void mouse(Control& control, int what, int button, int shift, double x, double y) {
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

} // namespace input

} // namespace forms
