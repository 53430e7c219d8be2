#include "platform/os/Desktop.h"

#include "platform/os/Clipboard.h"
#include "platform/os/Environment.h"
#include "platform/os/FakeOs.h"
#include "platform/os/Process.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace os {
namespace {

// Asks the desktop to open a URL: through Qt's desktop services when a real window
// system runs, else (and when that fails) through xdg-open, always with an argument
// list so the target never passes through a shell.
bool openWithDesktop(const QUrl& url)
{
    if (!url.isValid())
        return false;
    if (!isHeadless() && QDesktopServices::openUrl(url))
        return true;
    const QString xdgOpen = findProgram(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty())
        return false;
    const QString arg = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    return QProcess::startDetached(xdgOpen, {arg});
}

// False when the desktop's own database says that no program opens files of the type;
// true when it names one, and when there is no way to ask (xdg-mime missing or failing).
bool desktopNamesProgramFor(const QString& mimeType)
{
    const QString xdgMime = findProgram(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;
    RunOptions options;
    options.timeoutMs = 5000;
    const RunResult r = runProgram(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType}, options);
    if (!r.succeeded())
        return true;
    return !r.standardOutput.trimmed().isEmpty();
}

bool recordOpen(EffectKind kind, const QString& target)
{
    FakeOs* fake = FakeOs::active();
    fake->record({kind, target, {}, {}});
    return fake->openSucceeds;
}

} // namespace

bool isWebAddress(const QString& target)
{
    static const QRegularExpression scheme(QStringLiteral("^(https?|ftp|mailto|tel|callto):"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString t = target.trimmed();
    return scheme.match(t).hasMatch() || t.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
}

QString normalizedWebAddress(const QString& target)
{
    const QString t = target.trimmed();
    if (t.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QStringLiteral("http://") + t;
    return t;
}

bool openDocument(const QString& path)
{
    if (FakeOs::active())
        return recordOpen(EffectKind::DocumentOpened, path);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    return openWithDesktop(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool openFolder(const QString& path)
{
    if (FakeOs::active())
        return recordOpen(EffectKind::FolderOpened, path);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    return openWithDesktop(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool openAddress(const QString& address)
{
    const QString normalized = normalizedWebAddress(address);
    if (FakeOs::active())
        return recordOpen(EffectKind::AddressOpened, normalized);
    if (!isWebAddress(normalized))
        return false;
    return openWithDesktop(QUrl(normalized, QUrl::TolerantMode));
}

bool openFileOrAddress(const QString& target)
{
    if (isWebAddress(target))
        return openAddress(target);
    if (QFileInfo(target).isDir())
        return openFolder(target);
    return openDocument(target);
}

bool isGraphicalEditor(const QString& program)
{
    static const QStringList known = {
        QStringLiteral("gedit"),       QStringLiteral("gnome-text-editor"), QStringLiteral("kate"),
        QStringLiteral("kwrite"),      QStringLiteral("mousepad"),          QStringLiteral("pluma"),
        QStringLiteral("xed"),         QStringLiteral("leafpad"),           QStringLiteral("l3afpad"),
        QStringLiteral("featherpad"),  QStringLiteral("geany"),             QStringLiteral("gvim"),
        QStringLiteral("code"),        QStringLiteral("codium"),            QStringLiteral("subl"),
        QStringLiteral("sublime_text"), QStringLiteral("xedit"),            QStringLiteral("notepadqq"),
        QStringLiteral("textadept"),   QStringLiteral("scite"),             QStringLiteral("lite-xl"),
    };
    return known.contains(QFileInfo(program).fileName());
}

QStringList textEditorCommand()
{
    for (const char* var : {"VISUAL", "EDITOR"}) {
        const QString value = Environ(QString::fromLatin1(var)).trimmed();
        if (value.isEmpty())
            continue;
        // The variable may carry the editor's own options ("code --wait"); it is split
        // as a command line but never run by a shell.
        const QStringList parts = QProcess::splitCommand(value);
        if (!parts.isEmpty() && isGraphicalEditor(parts.first()))
            return parts;
    }
    return {};
}

bool openInTextEditor(const QString& path)
{
    if (FakeOs::active())
        return recordOpen(EffectKind::EditorOpened, path);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QStringList command = textEditorCommand();
    if (!command.isEmpty()) {
        const QString program = command.takeFirst();
        if (startProgram(program, command + QStringList{QFileInfo(path).absoluteFilePath()}))
            return true;
    }
    // xdg-open on a desktop that names no program for text files opens nothing (or runs a
    // terminal program without a terminal) and still seems to succeed: ask first.
    if (!desktopNamesProgramFor(QStringLiteral("text/plain")))
        return false;
    return openWithDesktop(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

} // namespace os
