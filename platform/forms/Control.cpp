/*
 * Implements what the kinds of control have in common: registration with the form, geometry,
 * visibility, focus, fonts and data binding. Setters store the new value before they call notify,
 * so whoever is told reads the current state; Move, setVisible and setEnabled call baseChanged
 * after that. Whether a control can take the focus is not stored but worked out on demand by
 * walking up its containers to the form.
 */
#include "platform/forms/Control.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormsInternal.h"
#include "platform/runtime/RuntimeError.h"

namespace forms {

namespace {

// The single-field font setters change one field of a copy and hand the whole font to setFont,
// which notifies the view only when something really changed.
template <class T> forms::Font withFontField(forms::Font font, T forms::Font::*field, const T& value) {
    font.*field = value;
    return font;
}

} // namespace

// The name can differ from the enumerator: Panel3D gives "SSPanel", TabControl "SSTab" and
// DataControl "Data".
QString kindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::Label:
        return QStringLiteral("Label");
    case ControlKind::TextBox:
        return QStringLiteral("TextBox");
    case ControlKind::CheckBox:
        return QStringLiteral("CheckBox");
    case ControlKind::OptionButton:
        return QStringLiteral("OptionButton");
    case ControlKind::ComboBox:
        return QStringLiteral("ComboBox");
    case ControlKind::ListBox:
        return QStringLiteral("ListBox");
    case ControlKind::CommandButton:
        return QStringLiteral("CommandButton");
    case ControlKind::Frame:
        return QStringLiteral("Frame");
    case ControlKind::Panel3D:
        return QStringLiteral("SSPanel");
    case ControlKind::PictureBox:
        return QStringLiteral("PictureBox");
    case ControlKind::Image:
        return QStringLiteral("Image");
    case ControlKind::Timer:
        return QStringLiteral("Timer");
    case ControlKind::Menu:
        return QStringLiteral("Menu");
    case ControlKind::TabControl:
        return QStringLiteral("SSTab");
    case ControlKind::CommonDialog:
        return QStringLiteral("CommonDialog");
    case ControlKind::FolderChooser:
        return QStringLiteral("FolderChooser");
    case ControlKind::DataControl:
        return QStringLiteral("Data");
    case ControlKind::DBGrid:
        return QStringLiteral("DBGrid");
    case ControlKind::TDBGrid:
        return QStringLiteral("TDBGrid");
    case ControlKind::Other:
        break;
    }
    return QStringLiteral("Control");
}

// The form comes from the container, which is dereferenced and so must not be null; Control::place
// tests for that first.
Place::Place(Control* c, int t) : form(&c->parentForm()), container(c), tab(t) {}

Control::Control(ControlKind kind, Place where, const QString& name, const Geometry& geo)
    : m_kind(kind), m_name(name), m_form(where.form), m_container(where.container), m_tab(where.tab),
      m_geo(geo) {
    // The derived constructor has not run yet, so a virtual call made from addControl would reach
    // Control's own version.
    m_form->addControl(this);
}

Control::~Control() {
    if (m_view) {
        View* v = m_view;
        // Cleared before detached() runs, so nothing done in that call can reach the view through
        // this control again.
        m_view = nullptr;
        v->detached();
    }
    if (m_dataSource) m_dataSource->unbindControl(*this);
    FocusOps::forget(*this);
    DragOps::forget(*this);
    // The form must outlive the control, since m_form is used here without a check.
    m_form->removeControl(this);
}

// A negative index means no array member; index 0 already gives "name(0)".
QString Control::indexedName() const {
    return m_index >= 0 ? m_name + '(' + QString::number(m_index) + ')' : m_name;
}

Place Control::place() const {
    if (m_container) return Place(m_container, m_tab);
    return Place(m_form);
}

// m_form stays as it was, so this moves a control only within its own form.
void Control::setContainer(Control* container, int tab) {
    m_container = container;
    m_tab = tab;
    notify(Prop::Geometry);
}

void Control::setLeft(int v) {
    Move(v, m_geo.Top);
}

void Control::setTop(int v) {
    Move(m_geo.Left, v);
}

void Control::setWidth(int v) {
    Move(m_geo.Left, m_geo.Top, v);
}

void Control::setHeight(int v) {
    Move(m_geo.Left, m_geo.Top, -1, v);
}

void Control::Move(int left, int top, int width, int height) {
    // A negative width or height keeps the present one: Move(0, 0, -1, 500) on a 1200 by 300
    // control gives 1200 by 500.
    Geometry g{left, top, width < 0 ? m_geo.Width : width, height < 0 ? m_geo.Height : height};
    // Stopping on an unchanged geometry also ends the recursion if a reaction to the move sets the
    // same place again.
    if (g == m_geo) return;
    m_geo = g;
    notify(Prop::Geometry);
    baseChanged(Prop::Geometry);
}

void Control::setVisible(bool v) {
    if (v == m_visible) return;
    m_visible = v;
    // m_visible is already false here, so isFocusable refuses this control if the focus code asks.
    if (!v) FocusOps::forget(*this);
    notify(Prop::Visible);
    baseChanged(Prop::Visible);
}

void Control::setEnabled(bool v) {
    if (v == m_enabled) return;
    m_enabled = v;
    if (!v) FocusOps::forget(*this);
    notify(Prop::Enabled);
    baseChanged(Prop::Enabled);
}

bool Control::isShownInForm() const {
    if (!m_visible) return false;
    if (!m_container) return true;
    // A control on tab 1 is hidden while Tab() is 0, even though its own m_visible stays true. A
    // negative m_tab skips this test.
    if (m_tab >= 0 && m_container->kind() == ControlKind::TabControl &&
        static_cast<const TabControl*>(m_container)->Tab() != m_tab)
        return false;
    return m_container->isShownInForm();
}

bool Control::isEnabledInForm() const {
    if (!m_enabled) return false;
    return m_container ? m_container->isEnabledInForm() : m_form->Enabled();
}

// The form's own Visible is not part of this answer, so SetFocus tests it separately.
bool Control::isFocusable() const {
    return canFocus() && m_form->isLoaded() && isShownInForm() && isEnabledInForm();
}

void Control::setToolTipText(const QString& v) {
    m_toolTip = v;
    notify(Prop::ToolTip);
}

// The index is the position in the form's tab order, not a stored number. A control missing from
// the list also gives 0.
int Control::TabIndex() const {
    const auto& order = m_form->tabOrder();
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == this) return static_cast<int>(i);
    return 0;
}

void Control::setTabIndex(int v) {
    auto& order = m_form->m_tabOrder;
    auto it = std::find(order.begin(), order.end(), this);
    if (it == order.end()) return;
    order.erase(it);
    // The control has been taken out already, so v counts among the others: with four controls
    // three remain, and 9 becomes 3, the end.
    v = std::clamp(v, 0, static_cast<int>(order.size()));
    order.insert(order.begin() + v, this);
    notify(Prop::TabOrder);
}

void Control::setFont(const forms::Font& f) {
    if (f == m_font) return;
    m_font = f;
    notify(Prop::Font);
}

void Control::setFontName(const QString& v) {
    setFont(withFontField(m_font, &forms::Font::Name, v));
}

void Control::setFontSize(double v) {
    setFont(withFontField(m_font, &forms::Font::Size, v));
}

void Control::setFontBold(bool v) {
    setFont(withFontField(m_font, &forms::Font::Bold, v));
}

void Control::setFontItalic(bool v) {
    setFont(withFontField(m_font, &forms::Font::Italic, v));
}

void Control::setFontUnderline(bool v) {
    setFont(withFontField(m_font, &forms::Font::Underline, v));
}

void Control::setForeColor(int v) {
    m_foreColor = v;
    notify(Prop::Colors);
}

void Control::setBackColor(int v) {
    m_backColor = v;
    notify(Prop::Colors);
}

void Control::setMousePointer(int v) {
    m_mousePointer = v;
    notify(Prop::MousePointer);
}

void Control::SetFocus() {
    if (!isFocusable() || !m_form->Visible() || !m_form->Enabled())
        korvio::raise(korvio::err::InvalidProcedureCall);
    // The form is activated before the focus moves, because hasFocus holds only in the active
    // form.
    if (FormsState::get().active != m_form) FocusOps::activate(*m_form);
    FocusOps::moveFocus(*this);
}

bool Control::hasFocus() const {
    return m_form->ActiveControl() == this && FormsState::get().active == m_form;
}

void Control::ZOrder(int position) {
    (void)position;
    notify(Prop::ZOrder);
}

// Null just unbinds. The old source is told while m_dataSource still points to it, the new one
// after the pointer has changed.
void Control::setDataSource(DataSource* source) {
    if (source == m_dataSource) return;
    if (m_dataSource) m_dataSource->unbindControl(*this);
    m_dataSource = source;
    if (m_dataSource) m_dataSource->bindControl(*this);
}

void Control::setBoundValue(const QVariant& v) {
    setDefaultValue(v.isValid() ? v : QVariant(QString()));
    // Cleared last, so a value loaded here does not count as an edit even if setDefaultValue set
    // the flag.
    m_dataChanged = false;
}

bool Control::wantsKey(int keyCode, int shift) const {
    (void)keyCode;
    (void)shift;
    return false;
}

bool Control::defaultKeyDown(int keyCode, int shift) {
    (void)keyCode;
    (void)shift;
    return false;
}

void Control::defaultKeyPress(int keyAscii) {
    (void)keyAscii;
}

void Control::userClick() {
    Click();
}

// Fields are assigned directly, without notify. Visibility, name, index and container are not
// copied, so the target keeps its own.
void Control::copyFrom(const Control& o) {
    m_geo = o.m_geo;
    m_enabled = o.m_enabled;
    m_tag = o.m_tag;
    m_toolTip = o.m_toolTip;
    m_tabStop = o.m_tabStop;
    m_causesValidation = o.m_causesValidation;
    m_font = o.m_font;
    m_foreColor = o.m_foreColor;
    m_backColor = o.m_backColor;
    m_mousePointer = o.m_mousePointer;
    m_dataField = o.m_dataField;
    // Goes through the setter so that the source learns of this control, and comes after
    // m_dataField so that bindControl finds the field name in place. An original without a source
    // leaves the target's binding alone.
    if (o.m_dataSource) setDataSource(o.m_dataSource);
}

} // namespace forms
