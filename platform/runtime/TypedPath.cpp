#include "platform/runtime/TypedPath.h"

#include "platform/runtime/TextFile.h"

#include <QStringList>
#include <QUrl>

#include <pwd.h>
#include <unistd.h>

namespace rt {

namespace {

// A typed name as read: its kind, the name without its wrapping, and for a home name the home
// folder and the part below it.
struct Reading {
    TypedName kind = TypedName::Empty;
    QString text;
    QString home;
    QString rest;
};

bool isSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

QString typedHome() {
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty()) return home;
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir)
        return QString::fromLocal8Bit(pw->pw_dir);
    return QStringLiteral("/");
}

// The home folder of the account named, "" when there is no such account. Only a name that an
// account can have is looked up: anything else is a file name that begins with "~".
QString accountHome(const QString& name) {
    if (name.isEmpty() || name.size() > 32 || name.front() == QLatin1Char('-')) return {};
    for (const QChar c : name) {
        const bool allowed = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                             (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                             (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') ||
                             c == QLatin1Char('-') || c == QLatin1Char('.');
        if (!allowed) return {};
    }
    const passwd* pw = ::getpwnam(name.toLatin1().constData());
    if (!pw || !pw->pw_dir || !*pw->pw_dir) return {};
    return QString::fromLocal8Bit(pw->pw_dir);
}

QString withoutLeadingSlashes(QString s) {
    while (s.startsWith(QLatin1Char('/')))
        s.remove(0, 1);
    return s;
}

Reading readTyped(const QString& typed) {
    Reading r;
    QString t = typed.trimmed();
    // A path copied from a file manager or a shell comes in quotes: they are no part of it.
    if (t.size() >= 2 && (t.front() == QLatin1Char('"') || t.front() == QLatin1Char('\'')) && t.back() == t.front())
        t = t.mid(1, t.size() - 2).trimmed();
    if (t.isEmpty()) return r;

    // A file dropped on the box gives its address: the path it names, %-escapes decoded. One on
    // another machine is a network share's.
    if (t.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        QString path = t.mid(5);
        QString host;
        if (path.startsWith(QLatin1String("//"))) {
            const qsizetype slash = path.indexOf(QLatin1Char('/'), 2);
            host = path.mid(2, slash < 0 ? -1 : slash - 2);
            path = slash < 0 ? QString() : path.mid(slash);
        }
        if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0) {
            r.kind = TypedName::Network;
            r.text = t;
            return r;
        }
        if (path.startsWith(QLatin1Char('/'))) {
            // A NUL would end the name on its way to the system and name another file.
            const QString decoded = QUrl::fromPercentEncoding(path.toUtf8());
            r.text = decoded.contains(QChar(0)) ? path : decoded;
            // "file:////palvelin/jako" is a network share's too.
            r.kind = r.text.size() > 2 && r.text.at(1) == QLatin1Char('/') && r.text.at(2) != QLatin1Char('/')
                         ? TypedName::Network
                         : TypedName::Whole;
            if (r.kind == TypedName::Network) r.text = t;
            return r;
        }
    }
    if (t.startsWith(QLatin1String("smb://"), Qt::CaseInsensitive)) {
        r.kind = TypedName::Network;
        r.text = t;
        return r;
    }
    // The home folder as a shell names it.
    for (const QLatin1String home : {QLatin1String("${HOME}"), QLatin1String("$HOME")}) {
        if (t.startsWith(home) && (t.size() == home.size() || isSeparator(t.at(home.size())))) {
            t = QLatin1Char('~') + t.mid(home.size());
            break;
        }
    }
    // Two separators and a name: a Windows network name ("\\palvelin\jako"), seen before the
    // backslashes turn into "/" and make it a folder at the top of the disk.
    if (t.size() > 2 && isSeparator(t.at(0)) && isSeparator(t.at(1)) && !isSeparator(t.at(2))) {
        r.kind = TypedName::Network;
        r.text = t;
        return r;
    }
    // A name typed the classic way, with backslashes, reads as a stored path does.
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    r.text = t;
    if (t.startsWith(QLatin1Char('/'))) {
        r.kind = TypedName::Whole;
        return r;
    }
    if (t.startsWith(QLatin1Char('~'))) {
        const qsizetype slash = t.indexOf(QLatin1Char('/'));
        const QString account = t.mid(1, slash < 0 ? -1 : slash - 1);
        const QString below = slash < 0 ? QString() : withoutLeadingSlashes(t.mid(slash));
        if (account.isEmpty()) {
            r.kind = TypedName::Home;
            r.home = typedHome();
            r.rest = below;
            return r;
        }
        // "~anna" is anna's home folder, as in a shell; with no such account it is a file name
        // that begins with "~" (a classic work file's name) or, with folders, a relative name.
        if (const QString home = accountHome(account); !home.isEmpty()) {
            r.kind = TypedName::OtherHome;
            r.home = home;
            r.rest = below;
            return r;
        }
    }
    // "." and ".." name folders, and only relative to wherever the program stands.
    if (t.contains(QLatin1Char('/')) || t == QLatin1String(".") || t == QLatin1String(".."))
        r.kind = TypedName::Relative;
    else
        r.kind = TypedName::Bare;
    return r;
}

QString typedJoin(const QString& folder, const QString& name) {
    if (name.isEmpty()) return folder;
    if (folder.endsWith(QLatin1Char('/'))) return folder + name;
    return folder + QLatin1Char('/') + name;
}

// The parts of a name, split at either separator, empty ones left out.
QStringList nameParts(const QString& name) {
    QStringList parts;
    for (const QString& p : QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parts << p;
    return parts;
}

} // namespace

TypedName typedNameKind(const QString& typed) {
    return readTyped(typed).kind;
}

QString typedName(const QString& typed) {
    return readTyped(typed).text;
}

QString expandTypedPath(const QString& typed, const QString& bareFolder) {
    const Reading r = readTyped(typed);
    switch (r.kind) {
    case TypedName::Empty:
    case TypedName::Relative:
    case TypedName::Network:
        return {};
    case TypedName::Whole:
        return r.text;
    case TypedName::Home:
    case TypedName::OtherHome:
        return typedJoin(r.home, r.rest);
    case TypedName::Bare:
        return typedJoin(bareFolder, r.text);
    }
    return {};
}

QString typedPathMessage(const QString& typed) {
    const Reading r = readTyped(typed);
    if (r.kind == TypedName::Network) {
        // The example keeps the share and the folders below it, under a folder where shares are
        // commonly mounted.
        QString name = r.text;
        for (const QLatin1String scheme : {QLatin1String("smb:"), QLatin1String("file:")})
            if (name.startsWith(scheme, Qt::CaseInsensitive))
                name = QUrl::fromPercentEncoding(name.mid(scheme.size()).toUtf8());
        QStringList parts = nameParts(name);
        if (!parts.isEmpty()) parts.removeFirst(); // the machine
        const QString example =
            QStringLiteral("/mnt/") + (parts.isEmpty() ? QStringLiteral("jako") : parts.join(QLatin1Char('/')));
        return QStringLiteral("Nimeä %1 ei voi käyttää: se on verkkojaon nimi, eikä ohjelma avaa verkkojakoa "
                              "itse. Verkkojakoon päästään kansiosta, johon se on liitetty tähän koneeseen: "
                              "kirjoita koko polku sen kautta (esim. %2). Jos jakoa ei ole liitetty, pyydä "
                              "ylläpitäjää liittämään se.")
            .arg(typed.trimmed(), example);
    }
    // The example keeps the folders of the name as read, without what cannot start a whole
    // path: "." and "..", a classic drive letter, another user's "~name", a shell's "$NAME";
    // and without a quote left over from a paste.
    QStringList parts;
    for (QString part : nameParts(r.text)) {
        while (part.startsWith(QLatin1Char('"')) || part.startsWith(QLatin1Char('\'')))
            part.remove(0, 1);
        while (part.endsWith(QLatin1Char('"')) || part.endsWith(QLatin1Char('\'')))
            part.chop(1);
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) continue;
        if (parts.isEmpty() && (part.endsWith(QLatin1Char(':')) || part.startsWith(QLatin1Char('~')) ||
                                part.startsWith(QLatin1Char('$'))))
            continue;
        parts << part;
    }
    const QString example = parts.isEmpty() ? QStringLiteral("varmuus") : parts.join(QLatin1Char('/'));
    return QStringLiteral("Nimeä %1 ei voi käyttää: se ei ole koko polku, eikä ohjelma arvaa, mistä "
                          "kansiosta se alkaa. Kirjoita koko polku kauttaviivasta alkaen (esim. "
                          "/media/usb/%2) tai kotikansiosta alkaen (esim. ~/%2).")
        .arg(typed.trimmed(), example);
}

QString wholeTypedPath(const QString& typed, const QString& bareFolder) {
    if (const TypedName kind = typedNameKind(typed); kind == TypedName::Relative || kind == TypedName::Network)
        throw TypedPathRefused(typedPathMessage(typed));
    return expandTypedPath(typed, bareFolder);
}

QString typedPath(const QString& typed, const QString& bareFolder) {
    const QString whole = wholeTypedPath(typed, bareFolder);
    return whole.isEmpty() ? whole : chosenPath(whole);
}

} // namespace rt
