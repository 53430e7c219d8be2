// Internal shared state and helpers of the window runtime; not for use outside it.
#pragma once
#include "platform/forms/Backend.h"
#include "platform/forms/Form.h"

#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace forms {

struct FormsState {
    std::vector<Form*> constructed; // every live Form object
    std::vector<Form*> loaded;      // load order
    std::vector<Form*> activation;  // most recently activated last
    std::vector<Form*> modal;       // open modal windows, innermost last
    Form* active = nullptr;         // the form with the focus (a child window, not its main window)
    std::map<std::type_index, std::unique_ptr<Form>> defaults;
    std::vector<std::unique_ptr<Form>> kept;
    std::unique_ptr<Backend> backend;
    QString appTitle;
    int mousePointer = 0;
    // The drag under way: the dragged control, and the control (or window area, control
    // null) the pointer was last over, with the point there.
    struct Drag {
        Control* source = nullptr;
        Control* overControl = nullptr;
        Form* overForm = nullptr;
        double x = 0;
        double y = 0;
    } drag;

    // A process that ends without shutting the runtime down (a start that failed, an early
    // return from main) still has windows here: they go before the backend whose views
    // they hold, not after it.
    ~FormsState() {
        defaults.clear();
        kept.clear();
        backend.reset();
    }

    static FormsState& get();
    static bool alive(const Form* f);
};

// Focus and activation routines shared by the model's files.
class FocusOps {
  public:
    // Moves the focus within its form with Validate/LostFocus/GotFocus. Returns false when
    // Validate cancelled or the control refused to let the focus go.
    static bool moveFocus(Control& to);
    // The same for a move the keys make (Tab, an access key, a page of a tab control, the
    // first control of a window that opens): a one-line text box gets its text selected.
    static bool moveFocusFromKeys(Control& to);
    // The first focusable control in tab order, or nullptr.
    static Control* firstFocusable(const Form& f);
    // The next (or previous) focusable control with TabStop after `from`, wrapping.
    static Control* nextInTabOrder(const Form& f, Control* from, bool backwards);
    // Tab stops at the control: it has TabStop, can take the focus now and is not an
    // unselected option button of a group with a selected one.
    static bool isTabStop(const Control* c);
    // Makes the form the active one (Deactivate/Activate) and gives focus to its first
    // control when it has none.
    static void activate(Form& f);
    // The form was hidden or unloaded: activate the one before it.
    static void activateNextAfter(Form& gone);
    // The control is going away or hidden: the form forgets it as the focused control.
    static void forget(Control& c);
};

// The drag of Control::Drag: the pointer's way while a control is dragged.
class DragOps {
  public:
    // The pointer moved (what 2) or its button was let go (what 1) over a control, or over
    // the window's own area when control is null, at x, y of that control or area.
    static void pointer(Form& form, Control* control, int what, double x, double y);
    // Ends the drag; with drop, raises DragDrop where the pointer last was.
    static void end(bool drop);
    // A control being destroyed, or a window being unloaded, leaves the drag.
    static void forget(Control& control);
    static void formGone(Form& form);
};

} // namespace forms
