// Keyboard lock states. A program cannot switch them here: setting is a no-op, and
// reading works only where the keyboard's indicator lights can be read.
#pragma once
#include <QString>

namespace os {

enum class LockKey { CapsLock, NumLock, ScrollLock, Insert };
enum class LockState { Unknown, Off, On };

// The state of a lock key, read from the indicator lights of the keyboard
// (/sys/class/leds/*::capslock and so on); Unknown when it cannot be read. Insert has
// no light and is always Unknown.
LockState lockState(LockKey key);

// lockState() == On; an unknown state counts as off.
bool isLockOn(LockKey key);

// Does nothing on this platform (the recording fake notes the call).
void setLockState(LockKey key, bool on);

namespace detail {
// lockState() over an indicator-light folder of the sysfs layout, for tests.
LockState lockStateFromLeds(const QString& ledsFolder, LockKey key);
}

} // namespace os
