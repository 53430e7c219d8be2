#include "platform/db/OpenRefusals.h"

#include "platform/db/DbInternal.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

bool mayNot(const QString& path, int what) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), what, AT_EACCESS) != 0 &&
           errno == EACCES;
}

// The first folder on the way to the file, from the top, that this account may not pass
// through; "" when every one may be passed.
QString blockingFolder(const QString& path) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString folder;
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        folder += QLatin1Char('/') + parts.at(i);
        if (mayNot(folder, X_OK)) return folder;
    }
    return {};
}

// The names beside a database that SQLite opens with it.
constexpr const char* kBeside[] = {"-journal", "-wal", "-shm"};

// True when something other than a plain file (a link counting as what it leads to) stands
// at the name (a held name reached through its folder, DbInternal.h); false for a plain file,
// for nothing and for a link to nothing (a link is the link rule's, Database.h).
bool holdsNoPlainFile(const QByteArray& native) {
    struct stat st {};
    return statByName(native.constData(), &st, true) == 0 && !S_ISREG(st.st_mode);
}

} // namespace

QString notPlainFileAt(const QString& databasePath, const QByteArray& native) {
    if (databasePath.isEmpty()) return {};
    if (holdsNoPlainFile(native)) return databasePath;
    for (const char* beside : kBeside) {
        if (holdsNoPlainFile(native + beside)) return databasePath + QLatin1String(beside);
    }
    return {};
}

QString notPlainFileAt(const QString& databasePath) {
    return notPlainFileAt(databasePath, QFile::encodeName(databasePath));
}

void raiseNotPlainFile(const QString& databasePath, const QString& file) {
    const QString database = QDir::toNativeSeparators(QFileInfo(databasePath).absoluteFilePath());
    const QString shown = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    if (shown == database)
        korvio::raise(korvio::err::PathFileAccessError,
                      QStringLiteral("Tietokantaa %1 ei avattu: sen nimellä on putki, laite tai muu, joka ei ole "
                                     "tavallinen tiedosto. Poista se tai siirrä sen paikalle oikea tietokanta ja "
                                     "yritä sitten uudelleen.")
                          .arg(database));
    korvio::raise(korvio::err::PathFileAccessError,
                  QStringLiteral("Tietokantaa %1 ei avattu: sen muutoslokin nimellä %2 on putki, laite tai muu, "
                                 "joka ei ole tavallinen tiedosto. Tietokanta on ennallaan. Poista %2 (tai pyydä "
                                 "ylläpitäjää poistamaan se) ja yritä sitten uudelleen.")
                      .arg(database, shown));
}

void refuseUnopenable(const QString& path) {
    refuseUnopenable(path, QFile::encodeName(path));
}

void refuseUnopenable(const QString& path, const QByteArray& native) {
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    struct stat st {};
    if (statByName(native.constData(), &st, true) != 0) {
        // A file behind a folder this account may not pass is there all the same: that is a
        // question of rights, not of a missing file.
        if (errno == EACCES)
            korvio::raise(korvio::err::CouldNotOpenFile,
                          rt::noAccessMessage(shown, QDir::toNativeSeparators(blockingFolder(path))));
        // A name that leads through a file: that file is told as standing where a folder is.
        if (errno == ENOTDIR)
            korvio::raise(korvio::err::CannotOpenDatabaseFile,
                          QStringLiteral("Tietokantaa %1 ei löydy. ").arg(shown) +
                              rt::missingFolderMessage(QFileInfo(path).absolutePath()));
        korvio::raise(korvio::err::CannotOpenDatabaseFile, missingDatabaseMessage(path));
    }
    if (S_ISDIR(st.st_mode))
        korvio::raise(korvio::err::PathFileAccessError, rt::folderAtFileNameMessage(shown));
    // Told at once: opening a pipe would wait for a writer that never comes, and a device
    // would never end. (The file layer refuses the same when it opens each file, WorkFiles.cpp.)
    if (const QString file = notPlainFileAt(path, native); !file.isEmpty()) raiseNotPlainFile(path, file);
    if (accessByName(native.constData(), R_OK) != 0 && errno == EACCES)
        korvio::raise(korvio::err::CouldNotOpenFile, rt::noAccessMessage(shown));
}

} // namespace db
