/*
 * Routes each clipboard call to one of three stores, tried in the same order: the active FakeOs, a
 * string in memory when there is no display, then Qt's clipboard.
 */
#include "platform/os/Clipboard.h"

#include "platform/os/FakeOs.h"

#include <QClipboard>
#include <QGuiApplication>

namespace os {
namespace {
QString g_memoryClipboard;  // the clipboard when there is no real display
}

bool isHeadless()
{
    // The cast gives null both without an application object and with a plain QCoreApplication;
    // Qt's clipboard needs a QGuiApplication.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

QString clipboardText()
{
    if (FakeOs* fake = FakeOs::active())
        return fake->clipboard;
    if (isHeadless())
        return g_memoryClipboard;
    return QGuiApplication::clipboard()->text();
}

bool setClipboardText(const QString& text)
{
    if (FakeOs* fake = FakeOs::active()) {
        // A limit of 5 takes 5 UTF-16 units and refuses 6; a refusal is not recorded.
        if (fake->clipboardLimit && text.size() > *fake->clipboardLimit)
            return false;
        fake->clipboard = text;
        fake->record({EffectKind::ClipboardSet, text, {}, {}});
        return true;
    }
    if (isHeadless()) {
        g_memoryClipboard = text;
        return true;
    }
    QGuiApplication::clipboard()->setText(text);
    return true;
}

void clearClipboard()
{
    if (FakeOs::active()) {
        // Going through the setter records the clearing as a ClipboardSet with an empty target.
        setClipboardText(QString());
        return;
    }
    if (isHeadless()) {
        g_memoryClipboard.clear();
        return;
    }
    QGuiApplication::clipboard()->clear();
}

} // namespace os
