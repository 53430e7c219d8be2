/*
 * Works out lock key states from the brightness files of the keyboard lights, or from the active
 * FakeOs. lockState() picks the source and isLockOn() narrows its three answers to two. Setting
 * has an effect only on a fake.
 */
#include "platform/os/Keyboard.h"

#include "platform/os/FakeOs.h"

#include <QDir>
#include <QFile>

namespace os {
namespace {

QString ledSuffix(LockKey key)
{
    switch (key) {
    case LockKey::CapsLock: return QStringLiteral("::capslock");
    case LockKey::NumLock: return QStringLiteral("::numlock");
    case LockKey::ScrollLock: return QStringLiteral("::scrolllock");
    // The empty suffix makes lockStateFromLeds() answer Unknown before it looks at the folder.
    case LockKey::Insert: return {};
    }
    return {};
}

QString keyName(LockKey key)
{
    switch (key) {
    case LockKey::CapsLock: return QStringLiteral("CapsLock");
    case LockKey::NumLock: return QStringLiteral("NumLock");
    case LockKey::ScrollLock: return QStringLiteral("ScrollLock");
    case LockKey::Insert: return QStringLiteral("Insert");
    }
    return {};
}

} // namespace

namespace detail {
LockState lockStateFromLeds(const QString& ledsFolder, LockKey key)
{
    const QString suffix = ledSuffix(key);
    if (suffix.isEmpty())
        return LockState::Unknown;
    // Every keyboard has its own light; the lock is on when any of them is lit, as
    // the desktop keeps the lights of all keyboards in step.
    const QDir dir(ledsFolder);
    // For CapsLock the pattern is "*::capslock", which matches a folder such as
    // "input3::capslock".
    const QStringList leds = dir.entryList({QLatin1Char('*') + suffix}, QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // Tells lights that were read and are dark (Off) from no readable light at all (Unknown).
    bool anyRead = false;
    for (const QString& led : leds) {
        QFile f(dir.filePath(led) + QStringLiteral("/brightness"));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        bool ok = false;
        const int brightness = f.readAll().trimmed().toInt(&ok);
        // An empty or non-numeric file does not count as read.
        if (!ok)
            continue;
        anyRead = true;
        // Values 0 and 1 give On; 0 and an unreadable file give Off.
        if (brightness > 0)
            return LockState::On;
    }
    return anyRead ? LockState::Off : LockState::Unknown;
}
} // namespace detail

LockState lockState(LockKey key)
{
    if (FakeOs* fake = FakeOs::active())
        return fake->lockStates.value(key, LockState::Unknown);
    return detail::lockStateFromLeds(QStringLiteral("/sys/class/leds"), key);
}

bool isLockOn(LockKey key)
{
    return lockState(key) == LockState::On;
}

void setLockState(LockKey key, bool on)
{
    FakeOs* fake = FakeOs::active();
    if (!fake)
        return;  // a program cannot switch the lock keys here
    // Recorded even when lockKeysFollowSet is false; then only the stored state stays as it was.
    fake->record({EffectKind::LockStateSet, keyName(key), {on ? QStringLiteral("on") : QStringLiteral("off")}, {}});
    if (fake->lockKeysFollowSet)
        fake->lockStates[key] = on ? LockState::On : LockState::Off;
}

} // namespace os
