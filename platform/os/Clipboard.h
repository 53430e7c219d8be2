// Clipboard text: the desktop's clipboard under a real window system, an in-memory
// one under the offscreen and minimal platforms and without a GUI application.
#pragma once
#include <QString>

namespace os {

QString clipboardText();
// False when the clipboard did not take the text (it then holds what it held before).
bool setClipboardText(const QString& text);
void clearClipboard();

// True when the program runs without a real display (offscreen or minimal platform,
// or no GUI application at all).
bool isHeadless();

} // namespace os
