// What stands between the window model and a screen: the Backend interface that the
// model calls (windows shown and hidden, modal loops, message and input boxes, common
// dialogs, DoEvents, mouse pointer), and forms::input, through which a backend hands the
// user's actions back to the model as the classic events.
#pragma once
#include "platform/forms/Control.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace forms {

class Form;
class MDIForm;
class Menu;
class TextBox;
class ComboBox;
class ListBox;
class Timer;

// A message box as MsgBox asked for it.
struct MsgBoxRequest {
    QString prompt;
    int buttons = vbOKOnly; // buttons + icon + default button
    QString title;
    int buttonSet() const { return buttons & 7; }
    int icon() const { return buttons & 0x70; }
    int defaultButton() const { return (buttons & 0x300) >> 8; } // 0 = first
};

struct InputBoxRequest {
    QString prompt;
    QString title;
    QString defaultText;
};

// Open and save dialogs: the classic filter "Teksti (*.txt)|*.txt|Kaikki (*.*)|*.*".
struct FileDialogRequest {
    bool save = false;
    QString title;
    QString filter;
    int filterIndex = 1; // 1-based as classic
    QString initDir;
    QString fileName; // proposed name
    QString defaultExt;
    int flags = 0;
};
struct FileDialogResult {
    QString fileName; // full path
    int filterIndex = 1;
};

struct FontDialogRequest {
    Font font;
    int color = vbBlack;
    int flags = 0;
};

struct PrinterDialogRequest {
    int copies = 1;
    int fromPage = 0;
    int toPage = 0;
    int minPage = 0;
    int maxPage = 0;
    int flags = 0;
    bool landscape = false;
    QString printerName;
};

// The interface the model calls. One backend is installed at a time (forms::setBackend);
// tests use the headless one, the program the Qt one.
class Backend {
  public:
    virtual ~Backend() = default;

    // Windows. formLoaded comes after Form_Load has run, formUnloaded after Form_Unload;
    // controlAdded/controlRemoved for control-array members loaded at run time.
    virtual void formLoaded(Form& form) = 0;
    virtual void formShown(Form& form) = 0;
    virtual void formHidden(Form& form) = 0;
    virtual void formUnloaded(Form& form) = 0;
    virtual void controlAdded(Control& control) = 0;
    virtual void controlRemoved(Control& control) = 0;
    // The model activated the window (shown, SetFocus, another window closed).
    virtual void formActivated(Form& form) { (void)form; }
    // Runs until the form is hidden or unloaded (the modal loop).
    virtual void runModal(Form& form) = 0;

    // Boxes and dialogs. Cancel of an input box gives nullopt, of a dialog false/nullopt.
    virtual int msgBox(const MsgBoxRequest& request) = 0;
    virtual std::optional<QString> inputBox(const InputBoxRequest& request) = 0;
    virtual std::optional<FileDialogResult> fileDialog(const FileDialogRequest& request) = 0;
    virtual bool fontDialog(FontDialogRequest& request) = 0;
    virtual bool colorDialog(int& color, int flags) = 0;
    virtual bool printerDialog(PrinterDialogRequest& request) = 0;
    virtual std::optional<QString> folderDialog(const QString& title, const QString& startDir) = 0;
    virtual void popupMenu(Form& form, Menu& menu) = 0;
    // Opens a menu of the form's menu bar, as its access key does. The menu's Click runs as
    // the menu opens (the Qt backend opens the bar's menu; a backend without a display only
    // raises the Click).
    virtual void openMenu(Form& form, Menu& menu);

    // Lets pending window-system work and posted work run.
    virtual void doEvents() = 0;
    // Runs work after the current event has finished (sent keys without waiting).
    virtual void post(std::function<void()> work) = 0;
    virtual void setMousePointer(int pointer) = 0;
    // A drag began (the dragged control) or ended (nullptr): the pointer shows it, and the
    // pointer's moves and release go to the model's drag wherever they happen.
    virtual void dragChanged(Control* source) { (void)source; }
    virtual void beep() {}
    // The inner area of the screen in twips (for centring and maximizing).
    virtual Geometry screenArea() const { return {0, 0, 1920 * 15, 1040 * 15}; }
    // Twips in one screen pixel (15 at 96 dpi).
    virtual int twipsPerPixel() const { return 15; }
    // How wide the text is in the font, in twips. Without a display an even estimate: a
    // character of an 8-point font 90 twips (6 pixels), in proportion to the size.
    virtual int textWidth(const Font& font, const QString& text) const;
};

// The backend in use. Without one set, the headless backend is installed on first use.
Backend& backend();
void setBackend(std::unique_ptr<Backend> backend);

// How a backend hands the user's actions to the model. Every function raises the same
// events, in the same order, as the classic runtime did for that action.
namespace input {

// What the model did with a key that went down.
enum class KeyDownResult {
    Pass,      // not used: the backend's widget may act on it; KeyPress follows
    Swallowed, // a KeyDown handler set KeyCode = 0: no action on the key, KeyPress still follows
    Used,      // the model acted (Tab, Default/Cancel button, shortcut, mnemonic): nothing follows
};

// A key went down in the active window. Runs menu shortcuts, KeyPreview (Form_KeyDown),
// the focused control's KeyDown and then the model's own action for the key (Tab order,
// Default and Cancel buttons, Alt+mnemonics; with modelEdits also the control's own
// editing). Returns true when the key was used, so the backend must not act on it too.
KeyDownResult dispatchKeyDown(Form& form, int keyCode, int shift, bool modelEdits);
// Alt with a letter that has no key code of its own (the backend's key names the letter):
// the same access-key handling as Alt+letter in dispatchKeyDown. True when it was used.
bool accessKey(Form& form, QChar letter);
// The same, true unless the result is Pass.
bool keyDown(Form& form, int keyCode, int shift, bool modelEdits);
// A character typed. Runs Form_KeyPress (KeyPreview) and the control's KeyPress; returns
// the character the control should receive (0 when a handler swallowed it). With
// modelEdits the model also applies it to the control (text box, combo box).
int keyPress(Form& form, int keyAscii, bool modelEdits);
void keyUp(Form& form, int keyCode, int shift);
// Down, press and up of one key as the model edits it (SendKeys and the headless user).
void stroke(Form& form, int keyCode, int shift, int keyAscii);

// The user clicked a control: the focus moves there first (when it can take it), then the
// kind's click happens (button Click, check box toggle, option button select).
void click(Control& control);
void dblClick(Control& control);
// The user moved the focus to a control by mouse.
void focus(Control& control);
// A native text widget changed its text by the user's editing.
void textEdited(Control& control, const QString& text);
// A native list chose an item (combo box or list box); -1 clears.
void listChosen(Control& control, int index);
// A list box item's selected state was changed by the user (multi-select).
void listSelected(ListBox& list, int index, bool selected);
// The user chose a tab.
void tabChosen(Control& tabControl, int tab);
// The user picked a menu item (Click of an enabled, visible item).
void menuPicked(Menu& menu);
// The user closed the window with its close button: QueryUnload with vbFormControlMenu.
// Returns true when it unloaded.
bool closeRequested(Form& form);
// The user activated a window (clicked it, switched child windows).
void activated(Form& form);
// The timer's interval has passed.
void timerElapsed(Timer& timer);
// A mouse button went down (what 0) or up (1), or the pointer moved (2), over the control at
// x, y twips from its top left. While a control is dragged, a move or release is the drag's:
// DragOver and DragDrop on the control under the pointer instead of its mouse events.
void mouse(Control& control, int what, int button, int shift, double x, double y);
// The same over the window's own inner area, outside its controls.
void formMouse(Form& form, int what, int button, int shift, double x, double y);
// The control being dragged, or nullptr.
Control* dragSource();

} // namespace input

} // namespace forms
