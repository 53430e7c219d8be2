// Dragging a control: Control::Drag starts and ends it, and the pointer's moves and its
// release, reported by the backend over whatever lies under the pointer, become the classic
// DragOver and DragDrop events of the control or window there.
#include "platform/forms/Backend.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormsInternal.h"
#include "platform/runtime/RuntimeError.h"

namespace forms {

namespace {

FormsState::Drag& state() {
    return FormsState::get().drag;
}

// A disabled control (or one in a disabled container) takes no pointer: what holds it does,
// with the point moved into the holder's own coordinates (the window's inner area in the end).
void passDisabled(Control*& control, double& x, double& y) {
    while (control && !control->isEnabledInForm()) {
        x += control->Left();
        y += control->Top();
        control = control->Container();
    }
}

void raiseOver(Form* form, Control* control, Control& source, double x, double y, int st) {
    if (control)
        control->DragOver(source, x, y, st);
    else if (form && form->isLoaded())
        form->Form_DragOver(source, x, y, st);
}

} // namespace

void Control::Drag(int action) {
    auto& d = state();
    switch (action) {
    case vbBeginDrag:
        if (d.source == this) return;
        if (d.source) DragOps::end(false);
        d = {};
        d.source = this;
        backend().dragChanged(this);
        return;
    case vbEndDrag:
        if (d.source == this) DragOps::end(true);
        return;
    case vbCancelDrag:
        if (d.source == this) DragOps::end(false);
        return;
    default:
        korvio::raise(korvio::err::InvalidProcedureCall);
    }
}

void DragOps::pointer(Form& form, Control* control, int what, double x, double y) {
    auto& d = state();
    if (!d.source) return;
    passDisabled(control, x, y);
    if (what == 1) {
        d.overForm = &form;
        d.overControl = control;
        d.x = x;
        d.y = y;
        end(true);
        return;
    }
    Control& source = *d.source;
    if (d.overForm != &form || d.overControl != control) {
        // Leaving the last target: its own point is the last one seen on it.
        if (d.overForm) raiseOver(d.overForm, d.overControl, source, d.x, d.y, vbLeave);
        if (state().source != &source) return; // a handler ended the drag
        d.overForm = &form;
        d.overControl = control;
        d.x = x;
        d.y = y;
        raiseOver(&form, control, source, x, y, vbEnter);
        return;
    }
    d.x = x;
    d.y = y;
    raiseOver(&form, control, source, x, y, vbOver);
}

void DragOps::end(bool drop) {
    const FormsState::Drag d = state();
    if (!d.source) return;
    // The drag is over before the drop handler runs, as in the classic runtime: a handler
    // that ends it again (Source.Drag vbEndDrag) finds nothing to end.
    state() = {};
    if (auto& b = FormsState::get().backend) b->dragChanged(nullptr);
    if (!drop || !d.overForm) return;
    if (d.overControl)
        d.overControl->DragDrop(*d.source, d.x, d.y);
    else if (d.overForm->isLoaded())
        d.overForm->Form_DragDrop(*d.source, d.x, d.y);
}

void DragOps::forget(Control& control) {
    auto& d = state();
    if (d.source == &control) {
        end(false);
    } else if (d.overControl == &control) {
        d.overControl = nullptr;
        d.overForm = nullptr;
    }
}

void DragOps::formGone(Form& form) {
    auto& d = state();
    if (d.source && &d.source->parentForm() == &form) {
        end(false);
    } else if (d.overForm == &form) {
        d.overControl = nullptr;
        d.overForm = nullptr;
    }
}

} // namespace forms
