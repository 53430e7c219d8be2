// EuroBasYht2: the settings-file readers and writer, small file tests and the data root.
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/Helpers.h"
#include "platform/runtime/TextFile.h"

#include "platform/os/Environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace EuroBasYht2 {
namespace {

using foundation::trimBlanks;

QString g_apppath;  // computed once

// The value of the first line that begins with prefix (compared without regard to case).
QString findTrimmedValue(const QStringList& lines, const QString& prefix)
{
    for (const QString& line : lines) {
        if (line.size() >= prefix.size()
            && QStringView(line).left(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0)
            return trimBlanks(line.mid(prefix.size()));
    }
    return {};
}

QString defaultDataRoot()
{
    QString base = os::Environ(QStringLiteral("XDG_DATA_HOME"));
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = os::homeFolder() + QStringLiteral("/.local/share");
    const QString root = base + QStringLiteral("/korvio");
    QDir().mkpath(root);
    return QDir::cleanPath(root);
}

} // namespace

// ---- Settings files ------------------------------------------------------------------------

QString fe_LueIni(const QString& path, const QString&, const QString& key)
{
    const QString prefix = trimBlanks(key) + QStringLiteral(" = ");
    if (!fe_OnkoTiedosto(path))
        return {};
    return suojattu(2008, QStringLiteral("euro"), QStringLiteral("fe_LueIni"),
                    [&] { return findTrimmedValue(rt::readLines(path), prefix); }, QString());
}

QString fe_IniLue(const QString& path, const QString&, const QString& key)
{
    try {
        return findTrimmedValue(rt::readLines(path), trimBlanks(key) + QStringLiteral(" = "));
    } catch (...) {
        return {};
    }
}

void se_IniKirjoita(const QString& path, const QString&, const QString& key, const QString& value)
{
    suojattu(2001, QStringLiteral("euro"), QStringLiteral("se_IniKirjoita"), [&] {
        // The writer neither trims the key nor ignores case: a line is replaced only
        // when it begins with exactly key + " = ".
        const QString prefix = key + QStringLiteral(" = ");
        const QString newLine = prefix + value;
        QStringList lines;
        if (QFileInfo::exists(rt::findPath(path))) {
            lines = rt::readLines(path);
            bool replaced = false;
            for (QString& line : lines) {
                if (line.startsWith(prefix, Qt::CaseSensitive)) {
                    line = newLine;
                    replaced = true;
                    break;
                }
            }
            if (!replaced)
                lines.append(newLine);
        } else {
            lines.append(newLine);
        }
        rt::writeLines(path, lines);
    });
}

// ---- Small file tests -------------------------------------------------------------------------

bool fe_OnkoTiedosto(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
        const QDir dir = fi.dir();
        return !dir.entryList({name}, QDir::Files | QDir::NoDotAndDotDot).isEmpty();
    }
    // A hidden file is one whose name begins with a dot.
    return rt::isRegularFile(path) && !QFileInfo(rt::findPath(path)).fileName().startsWith(QLatin1Char('.'));
}

bool fe_OnkoHakemisto(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString fe_LueEnsimmainenRivi(const QString& path)
{
    try {
        const QStringList lines = rt::readLines(path);
        return lines.isEmpty() ? QString() : lines.first();
    } catch (...) {
        return {};
    }
}

// ---- The data root -----------------------------------------------------------------------------

QString fe_apppath()
{
    if (!g_apppath.isEmpty())
        return g_apppath;
    QString programFolder = gOhjelmanKansio;
    if (programFolder.isEmpty())
        programFolder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();

    // The first line of ainehake.oma beside the program redirects the data root.
    QString line = fe_LueEnsimmainenRivi(foundation::joinPath(programFolder, QStringLiteral("ainehake.oma")));
    QString candidate;
    const QString home = os::homeFolder();
    if (trimBlanks(line) == QLatin1String("*")) {
        candidate = home;
        for (const char* sub : {"Omat tiedostot", "My documents", "Mina dokument"}) {
            const QString folder = home + QLatin1Char('/') + QString::fromUtf8(sub);
            if (fe_OnkoHakemisto(folder)) {
                candidate = folder;
                break;
            }
        }
    } else if (line.startsWith(QLatin1Char('*'))) {
        QString rest = trimBlanks(line.mid(1)).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!rest.startsWith(QLatin1Char('/')))
            rest.prepend(QLatin1Char('/'));
        candidate = home + rest;
    } else if (!line.isEmpty()) {
        candidate = line.replace(QLatin1Char('\\'), QLatin1Char('/'));
    }

    if (!candidate.isEmpty() && fe_OnkoHakemisto(candidate)) {
        QDir::setCurrent(candidate);
        g_apppath = QDir::cleanPath(QDir::current().absolutePath());
    } else {
        // Without a redirect the data lives in the user's data folder: the program's own
        // folder is not writable on a Linux system.
        g_apppath = defaultDataRoot();
    }
    return g_apppath;
}

void resetCaches()
{
    g_apppath.clear();
}

} // namespace EuroBasYht2
