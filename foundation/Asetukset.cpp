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

// A settings file as bytes: the UTF-8 mark (if any), each line with its own line end (CR LF,
// LF or CR; none on a last line without one), and a final Ctrl+Z (if any).
struct SettingsLine {
    QByteArray bytes;
    QByteArray end;
};
struct SettingsFile {
    QByteArray head;
    QList<SettingsLine> lines;
    QByteArray tail;
    bool utf8 = false;
};

SettingsFile splitSettingsFile(QByteArray bytes)
{
    SettingsFile file;
    file.utf8 = rt::readsAsUtf8(bytes);
    if (bytes.endsWith('\x1A')) {
        file.tail = "\x1A";
        bytes.chop(1);
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        file.head = bytes.left(3);
        bytes.remove(0, 3);
    }
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        const qsizetype endSize = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
        file.lines.append({bytes.mid(start, i - start), bytes.mid(i, endSize)});
        i += endSize - 1;
        start = i + 1;
    }
    if (start < bytes.size()) file.lines.append({bytes.mid(start), QByteArray()});
    return file;
}

bool fitsWindows1252(const QString& text)
{
    for (QChar c : text)
        if (rt::windows1252Byte(c) < 0) return false;
    return true;
}

QByteArray encodeSettingLine(const QString& line, bool utf8)
{
    return utf8 ? line.toUtf8() : rt::encode(line, rt::CodePage::Windows1252);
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
        // A missing file is the usual case for many settings: no failure is raised for it.
        QStringList lines;
        if (!rt::tryReadLines(path, lines)) return {};
        return findTrimmedValue(lines, trimBlanks(key) + QStringLiteral(" = "));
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
        const QString resolved = rt::findPath(path);
        // The file is edited as bytes: every line but the one replaced goes back as it came,
        // in the encoding and with the line end it had.
        SettingsFile file;
        if (QFileInfo::exists(resolved)) file = splitSettingsFile(rt::readFileBytes(path));
        const auto toUtf8 = [&file] {
            for (SettingsLine& line : file.lines)
                line.bytes = rt::decode(line.bytes, rt::CodePage::Windows1252).toUtf8();
            file.utf8 = true;
        };
        // A value Windows-1252 cannot hold turns the file into UTF-8, every line's text
        // kept; writing it as "?" would lose it.
        if (!file.utf8 && !fitsWindows1252(newLine)) toUtf8();
        bool replaced = false;
        for (SettingsLine& line : file.lines) {
            const QString text =
                file.utf8 ? QString::fromUtf8(line.bytes) : rt::decode(line.bytes, rt::CodePage::Windows1252);
            if (text.startsWith(prefix, Qt::CaseSensitive)) {
                line.bytes = encodeSettingLine(newLine, file.utf8);
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            // An added line ends as the file's first line does (CR LF in a new file).
            const QByteArray end =
                !file.lines.isEmpty() && !file.lines.first().end.isEmpty() ? file.lines.first().end : "\r\n";
            if (!file.lines.isEmpty() && file.lines.last().end.isEmpty()) file.lines.last().end = end;
            file.lines.append({encodeSettingLine(newLine, file.utf8), end});
        }
        const auto joined = [&file] {
            QByteArray out = file.head;
            for (const SettingsLine& line : file.lines)
                out += line.bytes + line.end;
            return out + file.tail;
        };
        QByteArray out = joined();
        // Windows-1252 bytes that happen to be valid UTF-8 ("Ã¤") would read back as other
        // letters: such a file is written in UTF-8.
        if (!file.utf8 && rt::readsAsUtf8(out)) {
            toUtf8();
            out = joined();
        }
        rt::writeBytes(path, out);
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
    // The data root is shared: below it no link of another account is followed.
    rt::setSharedRoot(g_apppath);
    return g_apppath;
}

void resetCaches()
{
    g_apppath.clear();
    rt::setSharedRoot(QString());
}

} // namespace EuroBasYht2
