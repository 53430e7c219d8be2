#include "platform/db/OpenRefusals.h"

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

} // namespace

void refuseUnopenable(const QString& path) {
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        // A file behind a folder this account may not pass is there all the same: that is a
        // question of rights, not of a missing file.
        if (errno == EACCES)
            korvio::raise(korvio::err::CouldNotOpenFile,
                          rt::noAccessMessage(shown, QDir::toNativeSeparators(blockingFolder(path))));
        korvio::raise(korvio::err::CannotOpenDatabaseFile,
                      QStringLiteral("Tietokantaa %1 ei löydy.").arg(shown));
    }
    if (S_ISDIR(st.st_mode))
        korvio::raise(korvio::err::PathFileAccessError, rt::folderAtFileNameMessage(shown));
    if (mayNot(path, R_OK)) korvio::raise(korvio::err::CouldNotOpenFile, rt::noAccessMessage(shown));
}

} // namespace db
