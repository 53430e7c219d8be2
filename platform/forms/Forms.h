// Application-level window services: the loaded forms, default instances, the main
// window and the active window, SendKeys, MsgBox/InputBox, DoEvents and the mouse pointer.
#pragma once
#include "platform/forms/Backend.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Form.h"

#include <QString>
#include <memory>
#include <typeindex>
#include <vector>

namespace forms {

// The loaded forms in load order (the classic Forms collection).
std::vector<Form*> Forms();
// The window that has the focus: the active child window when the main window is active.
Form* ActiveForm();
// The control that has the focus in the active window (Screen.ActiveControl).
Control* ActiveControl();
// The loaded main window, or nullptr.
MDIForm* MainWindow();

// Default instances: one object per window class, created on first use and loaded by
// instance(); after an unload, the next instance() builds a fresh window, so its controls
// start from their design values as the classic default instance did.
//   forms::instance<frmHaku>().txtHaku.setText("abc");
template <class T> T& instance();
// The default instance when it is loaded, else nullptr; never loads it.
template <class T> T* loadedInstance();
// A further instance of a window class, owned by the runtime (classic "New frmX"); it
// stays until resetAll().
template <class T> T& createInstance();

// Unloads every loaded form (QueryUnload/Unload with vbFormCode, cancels ignored) and drops
// the default and runtime-owned instances. Tests call it between cases.
void resetAll();
// The program's end: unloads every form as resetAll() does and drops the backend with the
// views it drew, so that nothing of the window runtime is left for static destruction.
void shutdown();

// Message box with the classic answer codes (vbOK .. vbNo).
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = {});
// Input box; Cancel gives "".
QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});
// A folder chosen by the user; "" when cancelled. A folder reached through another account's
// link is refused as a file dialog refuses it (the user is told, naming the link): "".
QString BrowseForFolder(const QString& title, const QString& startDir = {});
// The title message boxes get when none is given.
void setApplicationTitle(const QString& title);
QString applicationTitle();

// Sends keys in the classic syntax to the focused control of the active window, through the
// same dispatcher as the keyboard. With wait the keys are processed before the call returns;
// without, after the current event (at the next DoEvents in tests).
void SendKeys(const QString& keys, bool wait = false);

// Screen.Width and Screen.Height in twips (the desktop's work area) and Screen.TwipsPerPixelX/Y.
int ScreenWidth();
int ScreenHeight();
int TwipsPerPixel();

// Lets pending window work run; returns the number of loaded forms, as classic did.
int DoEvents();
// Screen.MousePointer (vbHourglass while working).
int MousePointer();
void setMousePointer(int pointer);
void Beep();

// --- implementation of the templates ---
namespace detail {
using FormFactory = std::unique_ptr<Form> (*)();
// The default instance of a class, made (or made afresh after an unload) by the factory.
Form* defaultInstance(std::type_index type, FormFactory make);
Form* findDefault(std::type_index type);
void keepInstance(std::unique_ptr<Form> form);
template <class T> std::unique_ptr<Form> make() {
    return std::make_unique<T>();
}
} // namespace detail

template <class T> T& instance() {
    Form* f = detail::defaultInstance(typeid(T), &detail::make<T>);
    if (!f->isLoaded()) f->Load();
    return static_cast<T&>(*f);
}

template <class T> T* loadedInstance() {
    Form* f = detail::findDefault(typeid(T));
    return f && f->isLoaded() ? static_cast<T*>(f) : nullptr;
}

template <class T> T& createInstance() {
    auto made = std::make_unique<T>();
    T& ref = *made;
    detail::keepInstance(std::move(made));
    return ref;
}

} // namespace forms
