#include "platform/runtime/TypedPath.h"

#include "platform/runtime/TextFile.h"

#include <pwd.h>
#include <unistd.h>

namespace rt {

namespace {

QString typedText(const QString& typed) {
    QString t = typed.trimmed();
    // A name typed the classic way, with backslashes, reads as a stored path does.
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return t;
}

QString typedHome() {
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty()) return home;
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir)
        return QString::fromLocal8Bit(pw->pw_dir);
    return QStringLiteral("/");
}

QString typedJoin(const QString& folder, const QString& name) {
    if (name.isEmpty()) return folder;
    if (folder.endsWith(QLatin1Char('/'))) return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace

TypedName typedNameKind(const QString& typed) {
    const QString t = typedText(typed);
    if (t.isEmpty()) return TypedName::Empty;
    if (t.startsWith(QLatin1Char('/'))) return TypedName::Whole;
    if (t == QLatin1String("~") || t.startsWith(QLatin1String("~/"))) return TypedName::Home;
    // "." and ".." name folders, and only relative to wherever the program stands.
    if (t.contains(QLatin1Char('/')) || t == QLatin1String(".") || t == QLatin1String(".."))
        return TypedName::Relative;
    return TypedName::Bare;
}

QString expandTypedPath(const QString& typed, const QString& bareFolder) {
    const QString t = typedText(typed);
    switch (typedNameKind(t)) {
    case TypedName::Empty:
    case TypedName::Relative:
        return {};
    case TypedName::Whole:
        return t;
    case TypedName::Home: {
        QString rest = t.mid(1);
        while (rest.startsWith(QLatin1Char('/')))
            rest.remove(0, 1);
        return typedJoin(typedHome(), rest);
    }
    case TypedName::Bare:
        return typedJoin(bareFolder, t);
    }
    return {};
}

QString typedPathMessage(const QString& typed) {
    // The example keeps the folders typed, without what cannot start a whole path: "." and
    // "..", a classic drive letter, another user's "~name".
    QStringList parts;
    for (const QString& part : typedText(typed).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".") || part == QLatin1String("..")) continue;
        if (parts.isEmpty() && (part.endsWith(QLatin1Char(':')) || part.startsWith(QLatin1Char('~')))) continue;
        parts << part;
    }
    const QString example = parts.isEmpty() ? QStringLiteral("varmuus") : parts.join(QLatin1Char('/'));
    return QStringLiteral("Nimeä %1 ei voi käyttää: se ei ole koko polku, eikä ohjelma arvaa, mistä "
                          "kansiosta se alkaa. Kirjoita koko polku kauttaviivasta alkaen (esim. "
                          "/media/usb/%2) tai kotikansiosta alkaen (esim. ~/%2).")
        .arg(typed.trimmed(), example);
}

QString typedPath(const QString& typed, const QString& bareFolder) {
    if (typedNameKind(typed) == TypedName::Relative) throw TypedPathRefused(typedPathMessage(typed));
    const QString whole = expandTypedPath(typed, bareFolder);
    return whole.isEmpty() ? whole : chosenPath(whole);
}

} // namespace rt
