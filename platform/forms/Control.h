// Base of every control of a window: identity (name, index, kind), place in its form
// and container, twips geometry, common properties and events, and the hooks through
// which a backend draws the control and a data control binds it.
#pragma once
#include "platform/forms/Constants.h"
#include "platform/forms/Event.h"

#include <QString>
#include <QVariant>

namespace forms {

class Form;
class Control;

// What a control is; walks of a window's controls ("TypeOf ctl Is TextBox") test this.
enum class ControlKind {
    Label,
    TextBox,
    CheckBox,
    OptionButton,
    ComboBox,
    ListBox,
    CommandButton,
    Frame,
    Panel3D,
    PictureBox,
    Image,
    Timer,
    Menu,
    TabControl,
    CommonDialog,
    FolderChooser,
    DataControl, // data control over a recordset
    DBGrid,      // bound grid of the DBGrid kind
    TDBGrid,     // grid of the TrueDBGrid kind (bound or unbound)
    Other,
};

// The classic type name of a kind: "TextBox", "SSPanel", "DBGrid", "TDBGrid", "Data", ...
QString kindName(ControlKind kind);

// What changed, told to a control's or form's view so it can redraw that part.
enum class Prop {
    Geometry,
    Visible,
    Enabled,
    Caption, // caption of a form, label, button, frame, panel, menu
    Text,    // text of a text box or combo box
    Value,   // check box / option button / button value, scroll positions
    Font,
    Colors,
    List,      // items of a list or combo box added, removed or cleared
    ListIndex, // current item or selected items
    Selection, // SelStart/SelLength of a text
    Locked,
    Style, // any appearance setting: alignment, bevels, borders, multi-line, password char
    Picture,
    Focus, // the control got the focus from the model
    TabOrder,
    Checked,  // menu check mark
    Shortcut, // menu shortcut
    Menus,    // a menu item was added or removed under this menu (or the form's menu tree)
    Tabs,     // tab captions or the current tab of a tab control
    Timer,    // interval or enabled of a timer
    WindowState,
    MousePointer,
    ZOrder,
    ToolTip,
    Data,          // grid contents, data control state
    Custom = 1000, // kinds defined elsewhere number their own changes from here
};

// Font as the classic controls keep it.
struct Font {
    QString Name = QStringLiteral("MS Sans Serif");
    double Size = 8.25;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    bool operator==(const Font&) const = default;
};

// Place and size in twips, relative to the container.
struct Geometry {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const Geometry&) const = default;
};

// A backend's drawing of a form or control. The model tells it what changed; the view
// reads the new state from the model. The backend owns the view and detaches it
// (setView(nullptr)) before destroying it.
class View {
  public:
    virtual ~View() = default;
    virtual void changed(Prop what) = 0;
    // The control or form is being destroyed: the view must not touch it any more.
    virtual void detached() {}
};

// Something controls bind to by DataSource/DataField (the data control). It fills bound
// controls with setBoundValue() and reads changed ones with boundValue().
class DataSource {
  public:
    virtual ~DataSource() = default;
    virtual void bindControl(Control& control) = 0;
    virtual void unbindControl(Control& control) = 0;
};

// Where a control is created: directly on a form, inside a container control (frame,
// panel, picture box, or a parent menu for a menu item), or on one tab of a tab control.
//   forms::TextBox txtNimi{this, "txtNimi"};           // on the form
//   forms::OptionButton optA{&fraValinta, "optA"};     // inside a frame
//   forms::Label lblX{tabOhje.page(1), "lblX"};        // on the second tab
struct Place {
    Form* form = nullptr;
    Control* container = nullptr;
    int tab = -1;
    Place(Form* f) : form(f) {}
    Place(Control* c, int t = -1);
};

class Control {
  public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Identity.
    ControlKind kind() const { return m_kind; }
    QString TypeName() const { return kindName(m_kind); }
    const QString& Name() const { return m_name; }
    int Index() const { return m_index; } // -1 when not a member of a control array
    bool isArrayMember() const { return m_index >= 0; }
    QString indexedName() const; // "txtA" or "txtA(3)"
    Form& parentForm() const { return *m_form; }
    Control* Container() const { return m_container; } // nullptr: the form itself
    int containerTab() const { return m_tab; }         // tab of a tab-control container, else -1
    Place place() const;                               // where the control sits (form, container and tab)
    void setContainer(Control* container, int tab = -1);

    // Geometry in twips.
    int Left() const { return m_geo.Left; }
    int Top() const { return m_geo.Top; }
    int Width() const { return m_geo.Width; }
    int Height() const { return m_geo.Height; }
    const Geometry& geometry() const { return m_geo; }
    void setLeft(int v);
    void setTop(int v);
    void setWidth(int v);
    void setHeight(int v);
    // Negative width or height keeps the current one.
    void Move(int left, int top, int width = -1, int height = -1);

    bool Visible() const { return m_visible; }
    void setVisible(bool v);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool v);
    // Visible/enabled together with every container (and the container's current tab).
    bool isShownInForm() const;
    bool isEnabledInForm() const;

    const QString& Tag() const { return m_tag; }
    void setTag(const QString& v) { m_tag = v; }
    QString ToolTipText() const { return m_toolTip; }
    void setToolTipText(const QString& v);

    // Tab order. Setting TabIndex moves the control to that place and renumbers the
    // others, as the classic runtime did.
    int TabIndex() const;
    void setTabIndex(int v);
    bool TabStop() const { return m_tabStop; }
    void setTabStop(bool v) { m_tabStop = v; }
    bool CausesValidation() const { return m_causesValidation; }
    void setCausesValidation(bool v) { m_causesValidation = v; }

    const forms::Font& Font() const { return m_font; }
    void setFont(const forms::Font& f);
    void setFontName(const QString& v);
    void setFontSize(double v);
    void setFontBold(bool v);
    void setFontItalic(bool v);
    void setFontUnderline(bool v);
    int ForeColor() const { return m_foreColor; }
    void setForeColor(int v);
    int BackColor() const { return m_backColor; }
    void setBackColor(int v);
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int v);

    // Moves the focus here: Validate on the control that has it (when this one causes
    // validation), then LostFocus there and GotFocus here. A control that cannot take the
    // focus (hidden, disabled, of a kind without focus) raises error 5.
    void SetFocus();
    bool hasFocus() const;
    void ZOrder(int position = 0);
    void Refresh() { notify(Prop::Data); }
    // Drags the control (vbBeginDrag), usually from its MouseDown: until the button is let
    // go, the pointer raises DragOver on what it passes and the release raises DragDrop on
    // the control or window under it, the dragged control as Source. vbEndDrag drops it
    // where the pointer last was; vbCancelDrag ends the drag without a drop.
    void Drag(int action = vbBeginDrag);

    // Data binding (the data control fills and reads bound controls).
    const QString& DataField() const { return m_dataField; }
    void setDataField(const QString& v) { m_dataField = v; }
    DataSource* dataSource() const { return m_dataSource; }
    void setDataSource(DataSource* source);
    bool DataChanged() const { return m_dataChanged; }
    void setDataChanged(bool v) { m_dataChanged = v; }
    // The bound value; setBoundValue leaves DataChanged false.
    virtual QVariant boundValue() const { return defaultValue(); }
    virtual void setBoundValue(const QVariant& v);

    // The default property (Text of a text box, Caption of a label, Value of a check box):
    // what `ctl = x` meant in the classic language.
    virtual QVariant defaultValue() const { return {}; }
    virtual void setDefaultValue(const QVariant&) {}
    // The caption with "&" mnemonic, for Alt+letter; empty for kinds without one.
    virtual QString mnemonicCaption() const { return {}; }

    // Events shared by the kinds that have them.
    Event<> Click;
    Event<> DblClick;
    Event<> GotFocus;
    Event<> LostFocus;
    Event<bool&> Validate;                     // Cancel
    Event<int&, int> KeyDown;                  // KeyCode, Shift
    Event<int&> KeyPress;                      // KeyAscii
    Event<int&, int> KeyUp;                    // KeyCode, Shift
    Event<int, int, double, double> MouseDown; // Button, Shift, X, Y (twips)
    Event<int, int, double, double> MouseUp;
    Event<int, int, double, double> MouseMove;
    // A dragged control let go over this one: Source, X, Y (twips from the control's top left).
    Event<Control&, double, double> DragDrop;
    // A dragged control over this one: Source, X, Y, State (vbEnter, vbLeave, vbOver).
    Event<Control&, double, double, int> DragOver;

    // --- For backends and for control kinds built on this base ---

    View* view() const { return m_view; }
    void setView(View* v) { m_view = v; }
    void notify(Prop what) const {
        if (m_view) m_view->changed(what);
    }

    // Whether the kind can hold the focus at all (labels, frames, timers, menus cannot).
    virtual bool canFocus() const { return false; }
    // canFocus() and shown and enabled, in a loaded form.
    bool isFocusable() const;
    virtual bool isContainer() const { return false; }
    // Keys the form would otherwise use for itself (Tab, Enter, Esc, arrows between option
    // buttons) that this control wants as ordinary keys, e.g. a grid moving between cells.
    virtual bool wantsKey(int keyCode, int shift) const;
    // The control's own action for a key after the key events let it through. Returns true
    // when the key was used. Only called when the model does the editing (headless
    // backend, sent keys); a native widget edits by itself.
    virtual bool defaultKeyDown(int keyCode, int shift);
    virtual void defaultKeyPress(int keyAscii);
    // Told before and after the focus moves; a control may refuse to let it go.
    virtual bool allowFocusLeave() { return true; }
    virtual void focusChanged(bool gained) { (void)gained; }
    // Told when its window is about to unload (after QueryUnload, before Form_Unload), so
    // that a control holding an unfinished edit can finish it first.
    virtual void formUnloading() {}
    // A user's click (mouse or access key) as the kind handles it: a check box toggles, an
    // option button selects, a button clicks. Default: raise Click.
    virtual void userClick();
    // Loading a new member of a control array copies the design properties of the first.
    virtual void copyFrom(const Control& other);

  protected:
    // Told when a base property changed (the kind reacts, e.g. a timer restarts).
    virtual void baseChanged(Prop what) { (void)what; }
    Control(ControlKind kind, Place where, const QString& name, const Geometry& geo = {});
    void setArrayIndex(int index) { m_index = index; }

  private:
    friend class Form;
    template <class T> friend class ControlArray;

    ControlKind m_kind;
    QString m_name;
    int m_index = -1;
    Form* m_form = nullptr;
    Control* m_container = nullptr;
    int m_tab = -1;
    Geometry m_geo;
    bool m_visible = true;
    bool m_enabled = true;
    QString m_tag;
    QString m_toolTip;
    bool m_tabStop = true;
    bool m_causesValidation = true;
    forms::Font m_font;
    int m_foreColor = vbWindowText;
    int m_backColor = vbWindowBackground;
    int m_mousePointer = vbDefault;
    QString m_dataField;
    DataSource* m_dataSource = nullptr;
    bool m_dataChanged = false;
    View* m_view = nullptr;
};

} // namespace forms
