/*
 * Answers questions about the monitors from the active FakeOs, else from Qt, else with fixed
 * defaults.
 */
#include "platform/os/Screens.h"

#include "platform/os/FakeOs.h"

#include <QGuiApplication>
#include <QScreen>

namespace os {
namespace {
// May be null even with a GUI application, when no screen is connected, so callers test the
// result.
QScreen* primary()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::primaryScreen();
}
} // namespace

int monitorCount()
{
    // A fake that sets no monitors falls through to the real count.
    if (FakeOs* fake = FakeOs::active(); fake && fake->monitors)
        return *fake->monitors;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 1;
    // An empty screen list still counts as 1.
    return qMax(1, int(QGuiApplication::screens().size()));
}

QSize screenSize()
{
    if (FakeOs* fake = FakeOs::active(); fake && fake->screen)
        return fake->screen->size();
    if (QScreen* s = primary())
        return s->geometry().size();
    return {800, 600};
}

QRect availableScreenArea()
{
    // The fake's one rectangle serves as both the full and the available area.
    if (FakeOs* fake = FakeOs::active(); fake && fake->screen)
        return *fake->screen;
    if (QScreen* s = primary())
        return s->availableGeometry();
    return {0, 0, 800, 600};
}

} // namespace os
