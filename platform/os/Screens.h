// The monitors of the desktop.
#pragma once
#include <QRect>
#include <QSize>

namespace os {

// The number of monitors; 1 when there is no GUI application to ask.
int monitorCount();

// Size of the primary monitor in device-independent pixels (800 x 600 when there is
// no GUI application to ask).
QSize screenSize();

// The part of the primary monitor that windows may use (without panels and docks).
QRect availableScreenArea();

} // namespace os
