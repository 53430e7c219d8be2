/*
 * Keeps the state of a window and drives its life cycle, while the backend and the attached view
 * do the drawing. Setters store a value and then notify the view; geometry changes from code and
 * from the user meet in setGeometryInternal, which decides who is told. Load, Show, Hide and
 * unloadWithMode move the window through the shared FormsState lists (constructed, loaded,
 * activation, modal). Event procedures run in the middle of these steps and may hide or unload the
 * window, so the flags are tested again after them. MDIForm adds the lookup and tiling of child
 * windows.
 */
#include "platform/forms/Form.h"

#include "platform/forms/Controls.h"
#include "platform/forms/FormsInternal.h"
#include "platform/forms/Menu.h"
#include "platform/runtime/RuntimeError.h"

#include <algorithm>
#include <climits>

namespace forms {

namespace {

// Decides who joins the tab order, and also which controls controlsExtent measures.
bool takesTabIndex(ControlKind k) {
    switch (k) {
    case ControlKind::Menu:
    case ControlKind::Timer:
    case ControlKind::CommonDialog:
    case ControlKind::FolderChooser:
    case ControlKind::Image:
        return false;
    default:
        return true;
    }
}

// Removes every occurrence and does nothing when the value is absent, so callers need not check
// first.
template <class V, class T> void eraseValue(V& v, T x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

} // namespace

Form::Form(const QString& name) : m_name(name), m_caption(name) {
    FormsState::get().constructed.push_back(this);
}

// Runs no unload events. The view pointer is cleared before detached(), so a notify during that
// call finds no view. Leaving the shared lists keeps them free of dangling pointers.
Form::~Form() {
    auto& s = FormsState::get();
    if (m_view) {
        View* v = m_view;
        m_view = nullptr;
        v->detached();
    }
    if (m_loaded) {
        // Gone without an unload (a test's window on the stack): drop it quietly.
        m_loaded = false;
        eraseValue(s.loaded, this);
        if (s.backend) s.backend->formUnloaded(*this);
    }
    eraseValue(s.constructed, this);
    eraseValue(s.activation, this);
    eraseValue(s.modal, this);
    if (s.active == this) s.active = nullptr;
}

void Form::addControl(Control* c) {
    m_controls.push_back(c);
    if (takesTabIndex(c->kind())) m_tabOrder.push_back(c);
}

void Form::removeControl(Control* c) {
    eraseValue(m_controls, c);
    eraseValue(m_tabOrder, c);
    if (m_activeControl == c) m_activeControl = nullptr;
}

// The name is compared without regard to case, but the index must match exactly, so a member of a
// control array is not found with the default index of -1.
Control* Form::findControl(const QString& name, int index) const {
    for (Control* c : m_controls)
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0 && c->Index() == index) return c;
    return nullptr;
}

std::vector<Menu*> Form::menus() const {
    return menuOrder(m_controls, nullptr);
}

bool Form::hasVisibleMenu() const {
    for (Menu* m : menus())
        if (m->Visible()) return true;
    return false;
}

// If several buttons are marked as default, the one created first wins.
CommandButton* Form::defaultButton() const {
    for (Control* c : m_controls)
        if (c->kind() == ControlKind::CommandButton && static_cast<CommandButton*>(c)->Default())
            return static_cast<CommandButton*>(c);
    return nullptr;
}

CommandButton* Form::cancelButton() const {
    for (Control* c : m_controls)
        if (c->kind() == ControlKind::CommandButton && static_cast<CommandButton*>(c)->Cancel())
            return static_cast<CommandButton*>(c);
    return nullptr;
}

// --- Properties ---

void Form::setCaption(const QString& v) {
    m_caption = v;
    notify(Prop::Caption);
}

void Form::setEnabled(bool v) {
    m_enabled = v;
    notify(Prop::Enabled);
}

// Goes through Show and Hide, so either value loads a window that is not loaded yet.
void Form::setVisible(bool v) {
    if (v)
        Show();
    else
        Hide();
}

void Form::setFont(const forms::Font& f) {
    m_font = f;
    notify(Prop::Font);
}

void Form::setForeColor(int v) {
    m_foreColor = v;
    notify(Prop::Colors);
}

void Form::setBackColor(int v) {
    m_backColor = v;
    notify(Prop::Colors);
}

void Form::setBorderStyle(int v) {
    m_borderStyle = v;
    notify(Prop::Style);
}

void Form::setControlBox(bool v) {
    m_controlBox = v;
    notify(Prop::Style);
}

void Form::setMinButton(bool v) {
    m_minButton = v;
    notify(Prop::Style);
}

void Form::setMaxButton(bool v) {
    m_maxButton = v;
    notify(Prop::Style);
}

void Form::setMousePointer(int v) {
    m_mousePointer = v;
    notify(Prop::MousePointer);
}

// --- Geometry ---

void Form::checkMovable() const {
    // Before loading, a window may be moved in any state, so a constructor can set both state and
    // place.
    if (m_loaded && m_windowState != vbNormal) korvio::raise(korvio::err::WindowCannotBeMoved);
}

void Form::setLeft(int v) {
    Move(v, m_geo.Top);
}

void Form::setTop(int v) {
    Move(m_geo.Left, v);
}

void Form::setWidth(int v) {
    Move(m_geo.Left, m_geo.Top, v);
}

void Form::setHeight(int v) {
    Move(m_geo.Left, m_geo.Top, -1, v);
}

void Form::Move(int left, int top, int width, int height) {
    checkMovable();
    // Keep and any negative size mean unchanged: setHeight(1200) on a 4800 by 3600 window passes
    // -1 as the width and gives 4800 by 1200. Negative left and top values are real positions.
    Geometry g{left, top == Keep ? m_geo.Top : top, width == Keep || width < 0 ? m_geo.Width : width,
               height == Keep || height < 0 ? m_geo.Height : height};
    setGeometryInternal(g, false);
}

void Form::setGeometryInternal(const Geometry& g, bool fromUser) {
    // An unchanged geometry ends here, with neither a notify nor a Resize event.
    if (g == m_geo) return;
    const bool resized = g.Width != m_geo.Width || g.Height != m_geo.Height;
    // Only a change of position made by code counts, and only once loading has begun: a Move in
    // the constructor leaves the flag unset, one in Form_Load sets it.
    if (!fromUser && (m_loading || m_loaded) && (g.Left != m_geo.Left || g.Top != m_geo.Top))
        m_placeOfItsOwn = true;
    m_geo = g;
    if (m_windowState == vbNormal) m_restoreGeo = g;
    // A change that came from the window system is not sent back to the view.
    if (!fromUser) notify(Prop::Geometry);
    // A hidden window gets no Resize here; becomeVisible raises one when it is shown.
    if (resized && m_loaded && m_visible) Form_Resize();
}

void Form::windowPlaced(const Geometry& geo) {
    setGeometryInternal(geo, true);
}

void Form::setFrameSize(int horizontal, int vertical) {
    m_frameW = horizontal;
    m_frameH = vertical;
}

int Form::ScaleWidth() const {
    return std::max(0, m_geo.Width - m_frameW);
}

int Form::ScaleHeight() const {
    // A visible menu bar takes 300 twips, except in a child window. With the default height of
    // 3600 and frame of 405, the inner height is 3195 without a menu and 2895 with one.
    int menu = hasVisibleMenu() && !m_mdiChild ? 300 : 0;
    return std::max(0, m_geo.Height - m_frameH - menu);
}

void Form::setWindowState(int v) {
    if (v < vbNormal || v > vbMaximized) korvio::raise(korvio::err::InvalidPropertyValue);
    if (v == m_windowState) return;
    const int old = m_windowState;
    m_windowState = v;
    Geometry g = m_restoreGeo;
    if (v == vbMaximized) {
        MDIForm* main = nullptr;
        for (Form* f : FormsState::get().loaded)
            if (f->isMDIForm()) main = static_cast<MDIForm*>(f);
        // A maximized child fills the main window's inner area; other windows, or a child with no
        // main window loaded, take the backend's screen area.
        if (m_mdiChild && main)
            g = Geometry{0, 0, main->ScaleWidth(), main->ScaleHeight()};
        else
            g = backend().screenArea();
    } else if (v == vbMinimized) {
        g = Geometry{m_restoreGeo.Left, m_restoreGeo.Top, 2400, 405};
    }
    // Saved only when leaving the normal state, so going from minimized straight to maximized
    // still restores the last normal place.
    if (old == vbNormal) m_restoreGeo = m_geo;
    m_geo = g;
    if (v == vbNormal) m_geo = m_restoreGeo;
    notify(Prop::WindowState);
    if (m_loaded && m_visible) Form_Resize();
}

// The backend's report of a state it has already applied, so the view is not notified. The normal
// geometry is saved first for a later restore.
void Form::windowStateChanged(int state) {
    if (state == m_windowState) return;
    if (m_windowState == vbNormal) m_restoreGeo = m_geo;
    m_windowState = state;
    if (m_loaded && m_visible) Form_Resize();
}

// --- Life cycle ---

void Form::Load() {
    // Covers a Load or Show called from inside Form_Load too, so the load events do not start a
    // second time.
    if (m_loaded || m_loading) return;
    auto& s = FormsState::get();
    m_loading = true;
    // Set before the events run, so handlers see the window as loaded and can unload it again.
    m_loaded = true;
    s.loaded.push_back(this);
    try {
        Form_Initialize();
        Form_Load();
    } catch (...) {
        m_loading = false;
        throw;
    }
    m_loading = false;
    if (!m_loaded) return; // unloaded inside its own Load
    backend().formLoaded(*this);
    // Child windows of a main window show as soon as they load, as classic MDI did.
    if (m_mdiChild && !m_visible) becomeVisible(false, nullptr);
}

void Form::becomeVisible(bool modal, Form* owner) {
    m_visible = true;
    m_modal = modal;
    // Without an owner given, the window that was active when this one was shown opened it.
    if (!owner && FormsState::alive(FormsState::get().active) && FormsState::get().active != this)
        owner = FormsState::get().active;
    // Stays a plain pointer that may outlive its window; opener() checks it before use.
    m_owner = owner;
    Form_Resize();
    // The Resize handler may have hidden or unloaded the window, which must then not reach the
    // backend as shown.
    if (!m_loaded || !m_visible) return;
    backend().formShown(*this);
    FocusOps::activate(*this);
}

void Form::Show(int modal, Form* owner) {
    auto& s = FormsState::get();
    const bool isModal = modal != vbModeless;
    if (!isModal && !s.modal.empty() && !m_visible &&
        std::find(s.modal.begin(), s.modal.end(), this) == s.modal.end()) {
        // A window whose owner chain reaches the innermost modal window may open.
        korvio::raise(korvio::err::CannotShowNonModalWhenModal);
    }
    if (isModal && m_visible)
        korvio::raise(400, QStringLiteral("Ikkuna on jo näkyvissä, eikä sitä voi näyttää modaalisena"));
    if (!m_loaded) Load();
    if (!m_loaded) return;
    if (!m_visible)
        becomeVisible(isModal, owner);
    else if (s.active != this)
        FocusOps::activate(*this);
    // The window may have been hidden or unloaded while it was being shown; entering the modal
    // loop would then wait for a window that is no longer there to close.
    if (!isModal || !m_loaded || !m_visible) return;
    s.modal.push_back(this);
    try {
        backend().runModal(*this);
    } catch (...) {
        eraseValue(s.modal, this);
        m_modal = false;
        throw;
    }
    // Removed by value rather than popped, so the right entry goes whatever its position in the
    // list.
    eraseValue(s.modal, this);
    m_modal = false;
}

void Form::Hide() {
    // Hiding a window that is not loaded loads it, so its load events run even though it stays
    // hidden.
    if (!m_loaded) Load();
    if (!m_visible) return;
    m_visible = false;
    backend().formHidden(*this);
    FocusOps::activateNextAfter(*this);
}

bool Form::Unload() {
    return unloadWithMode(vbFormCode);
}

bool Form::queryUnload(int mode) {
    int cancel = 0;
    Form_QueryUnload(cancel, mode);
    return cancel == 0;
}

bool Form::unloadWithMode(int mode) {
    // An unloaded window counts as success; a nested call during an unload returns false and
    // leaves the work to the outer call.
    if (!m_loaded || m_unloading) return !m_loaded;
    m_unloading = true;
    // Clears the flag on every way out, including a cancel or an exception from a handler;
    // otherwise later unloads would be refused.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_unloading};

    if (isMDIForm()) {
        // children() returns a copy, so finishUnload can take windows out of the loaded list
        // during these loops.
        auto kids = static_cast<MDIForm*>(this)->children();
        if (!queryUnload(mode)) return false;
        // The main window and then its children are all asked before the first child is unloaded,
        // so a refusal at this stage leaves every window as it was.
        for (Form* k : kids)
            if (k->m_loaded && !k->queryUnload(vbFormMDIForm)) return false;
        for (Form* k : kids) {
            // An earlier handler may already have unloaded this child.
            if (!k->m_loaded) continue;
            k->notifyUnloading();
            int cancel = 0;
            k->Form_Unload(cancel);
            if (cancel) return false;
            k->finishUnload();
        }
    } else if (!queryUnload(mode)) {
        return false;
    }
    notifyUnloading();
    int cancel = 0;
    Form_Unload(cancel);
    if (cancel) return false;
    finishUnload();
    return true;
}

void Form::notifyUnloading() {
    // A copy: a control's handler may load or unload control-array members.
    const std::vector<Control*> controls = m_controls;
    for (Control* c : controls)
        c->formUnloading();
}

void Form::finishUnload() {
    auto& s = FormsState::get();
    // Remembered before the flags are cleared, since it decides below whether another window must
    // be activated.
    const bool wasVisible = m_visible;
    m_loaded = false;
    m_visible = false;
    m_wasUnloaded = true;
    m_placeOfItsOwn = false;
    m_activeControl = nullptr;
    m_owner = nullptr;
    DragOps::formGone(*this);
    eraseValue(s.loaded, this);
    backend().formUnloaded(*this);
    if (wasVisible || s.active == this) FocusOps::activateNextAfter(*this);
    // The window keeps its place in the activation list until the next window has been chosen.
    eraseValue(s.activation, this);
}

Form* Form::opener() const {
    // alive() comes first because the opener may have been destroyed since, and its members must
    // not be read then.
    return FormsState::alive(m_owner) && m_owner->isLoaded() && m_owner != this ? m_owner : nullptr;
}

void Form::SetFocus() {
    if (!m_loaded || !m_visible || !m_enabled) korvio::raise(korvio::err::InvalidProcedureCall);
    FocusOps::activate(*this);
}

void Form::Refresh() {
    notify(Prop::Data);
}

void Form::ZOrder(int position) {
    (void)position;
    notify(Prop::ZOrder);
}

int Form::TextWidth(const QString& text) const {
    return backend().textWidth(m_font, text);
}

void Form::PopupMenu(Menu& menu) {
    backend().popupMenu(*this, menu);
}

// --- MDIForm ---

MDIForm::MDIForm(const QString& name) : Form(name) {
    m_backColor = vbApplicationWorkspace;
    m_geo = Geometry{0, 0, 12000, 9000};
    // Kept equal to the geometry, as setGeometryInternal does for a window in the normal state.
    m_restoreGeo = m_geo;
}

MDIForm::~MDIForm() = default;

std::vector<Form*> MDIForm::children() const {
    std::vector<Form*> out;
    for (Form* f : FormsState::get().loaded)
        if (f->MDIChild()) out.push_back(f);
    return out;
}

// Searches from the most recently activated window backwards, skipping those that are not loaded,
// visible children.
Form* MDIForm::ActiveForm() const {
    const auto& act = FormsState::get().activation;
    for (auto it = act.rbegin(); it != act.rend(); ++it)
        if ((*it)->MDIChild() && (*it)->isLoaded() && (*it)->Visible()) return *it;
    return nullptr;
}

void MDIForm::Arrange(int arrangement) {
    std::vector<Form*> kids;
    for (Form* f : children())
        if (f->Visible() && f->WindowState() != vbMinimized) kids.push_back(f);
    if (arrangement == vbArrangeIcons || kids.empty()) return;
    // The active child comes first in a cascade's back-to-front order: put it last (on top).
    if (Form* a = ActiveForm()) {
        auto it = std::find(kids.begin(), kids.end(), a);
        if (it != kids.end()) {
            kids.erase(it);
            kids.push_back(a);
        }
    }
    const int w = ScaleWidth();
    const int h = ScaleHeight();
    const int n = static_cast<int>(kids.size());
    // A window may lay its controls out by its size (a card view puts its boxes in as many
    // columns as its height needs): the side that every tile shares is set first, so that
    // what the controls then need along the other side is known.
    for (Form* f : kids) {
        // Move raises an error on a loaded window that is maximized, so it is restored first;
        // minimized ones were left out above.
        if (f->WindowState() == vbMaximized) f->setWindowState(vbNormal);
        if (arrangement == vbTileVertical)
            f->Move(f->Left(), 0, f->Width(), h);
        else if (arrangement == vbTileHorizontal)
            f->Move(0, f->Top(), w, f->Height());
    }
    // Measured only after the first pass, because its Resize handlers may have rearranged the
    // controls. Both lists run parallel to kids.
    std::vector<int> minW, minH;
    for (Form* f : kids) {
        const Geometry need = f->controlsExtent();
        minW.push_back(need.Width);
        minH.push_back(need.Height);
    }
    const std::vector<int> widths = tileShares(w, minW);
    const std::vector<int> heights = tileShares(h, minH);
    int x = 0, y = 0;
    for (int i = 0; i < n; ++i) {
        Form* f = kids[i];
        if (f->WindowState() == vbMaximized) f->setWindowState(vbNormal);
        Geometry g;
        if (arrangement == vbCascade) {
            const int step = 375;
            // Each window sits 375 further right and down than the one before, so the third starts
            // at 750, 750. An inner width of 11880 gives windows 8910 wide, unless the controls
            // need more.
            g = Geometry{i * step, i * step, std::max({1500, w * 3 / 4, minW[i]}), std::max({1000, h * 3 / 4, minH[i]})};
        } else if (arrangement == vbTileHorizontal) {
            g = Geometry{0, y, w, heights[i]};
            y += heights[i];
        } else {
            g = Geometry{x, 0, widths[i], h};
            x += widths[i];
        }
        f->Move(g.Left, g.Top, g.Width, g.Height);
    }
}

Geometry Form::controlsExtent() const {
    // The window's own shown controls, as far right and down as they reach, with the room
    // its leftmost and topmost ones keep from the edges, and the window's frame.
    int right = 0, bottom = 0, left = INT_MAX, top = INT_MAX;
    for (const Control* c : m_controls) {
        // Controls inside a container are skipped because their positions are relative to it, and
        // the container itself is measured.
        if (c->Container() || !c->Visible() || !takesTabIndex(c->kind())) continue;
        const Geometry& g = c->geometry();
        if (g.Width <= 0 || g.Height <= 0) continue;
        right = std::max(right, g.Left + g.Width);
        bottom = std::max(bottom, g.Top + g.Height);
        left = std::min(left, g.Left);
        top = std::min(top, g.Top);
    }
    // With nothing to measure the result is an empty geometry, and left and top still hold
    // INT_MAX.
    if (right <= 0 || bottom <= 0) return {};
    const int menu = hasVisibleMenu() && !m_mdiChild ? 300 : 0;
    // The margin repeats the smallest left or top gap, held between 30 and 180. A single control
    // at left 600 and 3000 wide, with a frame of 120, needs 3600 + 180 + 120 = 3900.
    return Geometry{0, 0, right + std::clamp(left, 30, 180) + m_frameW,
                    bottom + std::clamp(top, 30, 180) + m_frameH + menu};
}

std::vector<int> MDIForm::tileShares(int total, const std::vector<int>& minimum) {
    // Even shares of the inner area, except that a window whose controls need more than its
    // share gets what they need, as far as the others keep at least half a share each; they
    // share the rest evenly. When every window needs more, the shares stay even.
    const int n = static_cast<int>(minimum.size());
    std::vector<int> out(static_cast<size_t>(n), 0);
    // Avoids dividing by zero below.
    if (n == 0) return out;
    const int share = total / n;
    long long needed = 0;
    int others = 0;
    for (int m : minimum) {
        if (m > share)
            needed += m;
        else
            ++others;
    }
    const bool even = needed == 0 || others == 0;
    // For a total of 12000 and needs of 9000, 6000 and 1000, the even share is 4000. The first two
    // need 15000, but the third keeps 2000, so they get 10000 between them.
    const long long forNeeding = even ? 0 : std::min<long long>(needed, total - others * (share / 2));
    int used = 0;
    for (int i = 0; i < n; ++i)
        if (!even && minimum[i] > share) {
            // Split in proportion to need, here 6000 and 4000. The product is computed in long
            // long, and what rounding down loses goes to the rest.
            out[i] = static_cast<int>(forNeeding * minimum[i] / needed);
            used += out[i];
        }
    const int rest = total - used;
    const int count = even ? n : others;
    int k = 0;
    for (int i = 0; i < n; ++i) {
        if (!even && minimum[i] > share) continue;
        // Taking differences of running totals makes the parts add up to rest exactly: 100 over
        // three windows gives 33, 33 and 34.
        out[i] = (k + 1) * rest / count - k * rest / count;
        ++k;
    }
    return out;
}

} // namespace forms
