// A window of the system: forms::Form is the base class of every frmXxx window, with its
// controls in creation order, the load/show/hide/unload life cycle and its events.
#pragma once
#include "platform/forms/Control.h"

#include <QString>
#include <vector>

namespace forms {

class Menu;
class CommandButton;
class MDIForm;

// A window class derives from Form, declares its controls as members and overrides the
// Form_ event procedures it needs:
//
//   class frmHaku : public forms::Form {
//   public:
//       frmHaku();
//       forms::TextBox txtHaku{this, "txtHaku", {120, 120, 3000, 315}};
//       forms::CommandButton cmdOK{this, "cmdOK", {3240, 120, 1200, 375}};
//   protected:
//       void Form_Load() override;
//   };
//   frmHaku::frmHaku() : Form("frmHaku")
//   {
//       setCaption("Haku");
//       Move(0, 0, 4800, 1200);
//       cmdOK.setCaption("OK");
//       cmdOK.setDefault(true);
//       cmdOK.Click = [this] { Hide(); };
//   }
//
// Constructing a window does not load it: Load(), Show() or forms::instance<T>() do.
class Form {
  public:
    explicit Form(const QString& name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const QString& Name() const { return m_name; }
    virtual bool isMDIForm() const { return false; }
    // A child window of the main window (set in the constructor of the window class).
    bool MDIChild() const { return m_mdiChild; }
    void setMDIChild(bool v) { m_mdiChild = v; }

    // --- Properties ---
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& v);
    const QString& Tag() const { return m_tag; }
    void setTag(const QString& v) { m_tag = v; }
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool v);
    bool Visible() const { return m_visible; }
    void setVisible(bool v); // true shows modeless, false hides
    const forms::Font& Font() const { return m_font; }
    void setFont(const forms::Font& f);
    int ForeColor() const { return m_foreColor; }
    void setForeColor(int v);
    int BackColor() const { return m_backColor; }
    void setBackColor(int v);
    bool KeyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool v) { m_keyPreview = v; }
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int v);
    bool ControlBox() const { return m_controlBox; }
    void setControlBox(bool v);
    bool MinButton() const { return m_minButton; }
    void setMinButton(bool v);
    bool MaxButton() const { return m_maxButton; }
    void setMaxButton(bool v);
    // 0 manual, 1 centre on owner, 2 centre on screen, 3 desktop default.
    int StartUpPosition() const { return m_startUpPosition; }
    void setStartUpPosition(int v) { m_startUpPosition = v; }
    // True when the window's code has put it in a place of its own since it began to load
    // (a stored place read back, say); a window without one opens where StartUpPosition says.
    bool hasPlaceOfItsOwn() const { return m_placeOfItsOwn; }
    // The window that opened this one (the active window when it was shown, or the owner
    // given to Show), or nullptr.
    Form* opener() const;
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int v);

    // Place and size of the whole window in twips; for a child window relative to the main
    // window's inner area. Changing them while minimized or maximized raises error 384.
    int Left() const { return m_geo.Left; }
    int Top() const { return m_geo.Top; }
    int Width() const { return m_geo.Width; }
    int Height() const { return m_geo.Height; }
    const Geometry& geometry() const { return m_geo; }
    void setLeft(int v);
    void setTop(int v);
    void setWidth(int v);
    void setHeight(int v);
    static constexpr int Keep = -2147483647 - 1;
    void Move(int left, int top = Keep, int width = Keep, int height = Keep);
    // Inner (client) area in twips, below the title bar and menu bar.
    int ScaleWidth() const;
    int ScaleHeight() const;
    int WindowState() const { return m_windowState; }
    void setWindowState(int v);

    // --- Life cycle ---
    bool isLoaded() const { return m_loaded; }
    // Loaded once and unloaded since (a default instance is then rebuilt on next use).
    bool wasUnloaded() const { return m_wasUnloaded; }
    // Loads the window hidden: Form_Load runs once per load.
    void Load();
    // Shows the window (loading it first). Modal returns when the window is hidden or
    // unloaded. A modeless show while a modal window is open raises error 401.
    void Show(int modal = vbModeless, Form* owner = nullptr);
    void Hide();
    // Unloads from code: QueryUnload(Cancel, vbFormCode), then Unload(Cancel); a main
    // window unloads its child windows first. Returns false when a handler cancelled.
    bool Unload();
    // The same with another unload mode (the user closed the window: vbFormControlMenu).
    bool unloadWithMode(int unloadMode);
    bool isModal() const { return m_modal; }
    void SetFocus();
    void Refresh();
    void ZOrder(int position = 0);
    void PopupMenu(Menu& menu);
    // How wide the text is in twips in the window's font, as it is drawn.
    int TextWidth(const QString& text) const;
    // The size the window needs for its shown controls (Width and Height, frame included).
    Geometry controlsExtent() const;
    // The least size (Width and Height, frame included) at which the window still shows
    // what its work needs, such as an order window its first rows and total boxes; 0 where
    // the window states none. Places stored on a larger screen give way to it when they are
    // fitted into a smaller main window, where the room allows.
    virtual Geometry leastWorkingSize() const { return {}; }

    // --- Controls ---
    // Every control in creation order; members added at run time come last.
    const std::vector<Control*>& Controls() const { return m_controls; }
    // The control of that name (and index for an array member), or nullptr.
    Control* findControl(const QString& name, int index = -1) const;
    Control* ActiveControl() const { return m_activeControl; }
    // Controls that take part in Tab and Shift+Tab, in TabIndex order.
    const std::vector<Control*>& tabOrder() const { return m_tabOrder; }
    // The top-level menus in creation order.
    std::vector<Menu*> menus() const;
    bool hasVisibleMenu() const;
    CommandButton* defaultButton() const;
    CommandButton* cancelButton() const;

    // --- For backends ---
    View* view() const { return m_view; }
    void setView(View* v) { m_view = v; }
    void notify(Prop what) const {
        if (m_view) m_view->changed(what);
    }
    // The backend reports the window's real place or size after the user moved or resized
    // it, or after the window system placed it; Resize runs when the size changed.
    void windowPlaced(const Geometry& geo);
    void windowStateChanged(int state);
    // The model's focus moved to this control without events (the backend mirrors focus
    // changes it made itself); use Control::SetFocus for the user's focus changes.
    void setActiveControlQuietly(Control* c) { m_activeControl = c; }
    // Size of the window frame around the inner area, in twips; backends that know the real
    // frame set it so ScaleWidth/ScaleHeight match what is drawn.
    void setFrameSize(int horizontal, int vertical);

    // --- Event procedures: a window class overrides the ones it handles ---
    virtual void Form_Initialize() {}
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Resize() {}
    virtual void Form_Paint() {}
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode) {
        (void)Cancel;
        (void)UnloadMode;
    }
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }
    virtual void Form_KeyDown(int& KeyCode, int Shift) {
        (void)KeyCode;
        (void)Shift;
    }
    virtual void Form_KeyPress(int& KeyAscii) { (void)KeyAscii; }
    virtual void Form_KeyUp(int& KeyCode, int Shift) {
        (void)KeyCode;
        (void)Shift;
    }
    virtual void Form_Click() {}
    virtual void Form_DblClick() {}
    virtual void Form_MouseDown(int Button, int Shift, double X, double Y) {
        (void)Button, (void)Shift, (void)X, (void)Y;
    }
    virtual void Form_MouseUp(int Button, int Shift, double X, double Y) {
        (void)Button, (void)Shift, (void)X, (void)Y;
    }
    virtual void Form_MouseMove(int Button, int Shift, double X, double Y) {
        (void)Button, (void)Shift, (void)X, (void)Y;
    }
    // A dragged control let go over the window's own area (X, Y from its inner top left).
    virtual void Form_DragDrop(Control& Source, double X, double Y) { (void)Source, (void)X, (void)Y; }
    virtual void Form_DragOver(Control& Source, double X, double Y, int State) {
        (void)Source, (void)X, (void)Y, (void)State;
    }

  private:
    friend class Control;
    friend class MDIForm;
    friend struct FormsState;
    friend class FocusOps;

    void addControl(Control* c);
    void removeControl(Control* c);
    void renumberTabOrder();
    void checkMovable() const;
    void setGeometryInternal(const Geometry& g, bool fromUser);
    bool queryUnload(int mode);
    void finishUnload();
    void notifyUnloading();
    void becomeVisible(bool modal, Form* owner);

    QString m_name;
    QString m_caption;
    QString m_tag;
    bool m_mdiChild = false;
    bool m_enabled = true;
    bool m_visible = false;
    bool m_loaded = false;
    bool m_wasUnloaded = false;
    bool m_loading = false;
    bool m_unloading = false;
    bool m_modal = false;
    bool m_keyPreview = false;
    bool m_controlBox = true;
    bool m_minButton = true;
    bool m_maxButton = true;
    int m_borderStyle = vbSizable;
    int m_startUpPosition = 3;
    bool m_placeOfItsOwn = false;
    int m_mousePointer = vbDefault;
    int m_windowState = vbNormal;
    int m_frameW = 120;
    int m_frameH = 405;
    forms::Font m_font;
    int m_foreColor = vbWindowText;
    int m_backColor = vbButtonFace;
    Geometry m_geo{0, 0, 4800, 3600};
    Geometry m_restoreGeo{0, 0, 4800, 3600};
    std::vector<Control*> m_controls;
    std::vector<Control*> m_tabOrder;
    Control* m_activeControl = nullptr;
    Form* m_owner = nullptr;
    View* m_view = nullptr;
};

// The main window: holds the child windows (MDIChild forms) in its inner area.
class MDIForm : public Form {
  public:
    explicit MDIForm(const QString& name);
    ~MDIForm() override;
    bool isMDIForm() const override { return true; }
    // The active child window, or nullptr.
    Form* ActiveForm() const;
    // Cascade or tile the child windows that are shown and not minimized. Tiles are even,
    // except that a window gets at least the size its controls need where the area allows.
    void Arrange(int arrangement);
    // The tiles' sizes along `total` for windows needing `minimum` each.
    static std::vector<int> tileShares(int total, const std::vector<int>& minimum);
    // The loaded child windows in load order.
    std::vector<Form*> children() const;
};

} // namespace forms
