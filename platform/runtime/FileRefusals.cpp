#include "platform/runtime/FileRefusals.h"

#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "platform/runtime/TextFileShared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <memory>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>

namespace rt {

namespace {

// Installed once at start-up, read by whichever thread writes (PDF files are drawn by
// workers): each reader takes its own reference.
std::mutex g_testMutex;
std::shared_ptr<const ProtectedFileTest> g_test;

std::shared_ptr<const ProtectedFileTest> currentTest() {
    std::lock_guard lock(g_testMutex);
    return g_test;
}

// The path with its folder's links resolved (the folder as the file system holds it), the
// file's own name kept; relative paths are taken from the working folder.
QString inRealFolder(const QString& path) {
    const QFileInfo fi(path);
    const QString folder = fi.absolutePath();
    const QString real = QFileInfo(folder).canonicalFilePath();
    return (real.isEmpty() ? QDir::cleanPath(folder) : real) + QLatin1Char('/') + fi.fileName();
}

} // namespace

void setProtectedFileTest(ProtectedFileTest test) {
    std::lock_guard lock(g_testMutex);
    g_test = test ? std::make_shared<const ProtectedFileTest>(std::move(test)) : nullptr;
}

namespace {

// The refusal for any of the paths, each also through a link at its own name (a name chosen in
// a dialog may be a link that leads to the file to write).
QString refusalOf(const QStringList& paths) {
    const std::shared_ptr<const ProtectedFileTest> test = currentTest();
    if (!test) return {};
    QStringList candidates;
    for (const QString& p : paths) {
        if (p.isEmpty() || QFileInfo(p).fileName().isEmpty()) continue;
        for (const QString& q : {p, detail::linkChainEnd(p)}) {
            const QString real = inRealFolder(q);
            if (!candidates.contains(real)) candidates << real;
        }
    }
    for (const QString& c : std::as_const(candidates)) {
        const QString refusal = (*test)(c);
        if (!refusal.isEmpty()) return refusal;
    }
    return {};
}

} // namespace

QString protectedFileRefusal(const QString& path) {
    // The writers look a missing name up without regard to case: that form is asked too.
    if (path.isEmpty() || !currentTest()) return {};
    return refusalOf({path, findPath(path)});
}

void refuseProtectedFile(const QString& path) {
    const QString refusal = protectedFileRefusal(path);
    if (!refusal.isEmpty()) korvio::raise(korvio::err::PathFileAccessError, refusal);
}

void checkWriteTarget(const QString& path) {
    // The writers pass the name already looked up (findPath).
    if (const QString refusal = refusalOf({path}); !refusal.isEmpty())
        korvio::raise(korvio::err::PathFileAccessError, refusal);
    if (QFileInfo(path).isDir())
        korvio::raise(korvio::err::PathFileAccessError,
                      folderAtFileNameMessage(QDir::toNativeSeparators(path)));
}

void checkWriteTarget(int folderFd, const QByteArray& name, const QString& path) {
    const QString folder = detail::realPathOf(folderFd);
    if (!folder.isEmpty()) {
        const QString there = folder + QLatin1Char('/') + QFile::decodeName(name);
        if (const QString refusal = refusalOf({there}); !refusal.isEmpty())
            korvio::raise(korvio::err::PathFileAccessError, refusal);
    }
    struct stat st {};
    if (::fstatat(folderFd, name.constData(), &st, 0) == 0 && S_ISDIR(st.st_mode))
        korvio::raise(korvio::err::PathFileAccessError,
                      folderAtFileNameMessage(QDir::toNativeSeparators(path)));
}

namespace {

QString asSentence(const QString& text) {
    return text.isEmpty() ? text : text.front().toUpper() + text.mid(1) + QLatin1Char('.');
}

} // namespace

FileError fileError(int number, const QString& path, int errnoValue) {
    // A library call that failed without saying why leaves no errno: told as a failure of the disk.
    if (errnoValue == 0) errnoValue = EIO;
    const QString shown = QDir::toNativeSeparators(path);
    const QString advice = korvio::fileErrorAdvice(errnoValue);
    const QString why = asSentence(korvio::systemErrorText(errnoValue)) + QLatin1Char(' ') + advice;
    if (path.isEmpty()) {
        const QString text =
            QStringLiteral("Tiedoston tai kansion nimi puuttuu. Anna nimi ja yritä uudelleen.");
        return FileError(number, path, text, text);
    }
    switch (number) {
    case korvio::err::FileNotFound:
        return FileError(number, path, QStringLiteral("Tiedostoa %1 ei löydy. ").arg(shown) + advice, why);
    case korvio::err::PathNotFound:
        return FileError(number, path, missingFolderMessage(path), why);
    case korvio::err::DiskFull:
        // userMessage keeps a text that tells the full disk in these very words.
        return FileError(number, path,
                         QStringLiteral("Tiedostoon %1 ei voitu kirjoittaa. ").arg(shown) +
                             korvio::diskFullMessage(),
                         korvio::diskFullMessage());
    case korvio::err::InputPastEndOfFile: {
        const QString rest =
            QStringLiteral("Siitä puuttuu tietoja, jotka ohjelma odotti löytävänsä. Tarkista, "
                           "että tiedosto on kokonainen ja oikeaa muotoa, ja yritä uudelleen.");
        return FileError(number, path, QStringLiteral("Tiedosto %1 loppui kesken. ").arg(shown) + rest,
                         QStringLiteral("Tiedosto loppui kesken. ") + rest);
    }
    default:
        return FileError(number, path, korvio::fileErrorMessage(shown, errnoValue), why);
    }
}

void raiseFileError(int number, const QString& path, int errnoValue) {
    throw fileError(number, path, errnoValue);
}

QString missingFolderMessage(const QString& folder) {
    // The folder itself, or one above it, may be a file: then no folder is missing, the name
    // leads through a file, and that file is what the user has to look at.
    for (QString p = QDir::cleanPath(folder);;) {
        const QFileInfo fi(p);
        if (fi.exists() && !fi.isDir())
            return QStringLiteral("Tiedosto %1 on polulla kansion paikalla, eikä sen sisään voi tehdä "
                                  "tiedostoja. Tarkista nimi ja yritä uudelleen.")
                .arg(QDir::toNativeSeparators(p));
        const QString above = fi.path();
        if (above == p || above == QLatin1String(".") || fi.exists()) break;
        p = above;
    }
    return QStringLiteral("Kansiota %1 ei löydy. ").arg(QDir::toNativeSeparators(folder)) +
           korvio::fileErrorAdvice(ENOENT);
}

QString folderAtFileNameMessage(const QString& path) {
    return QStringLiteral("Tiedoston %1 paikalla on kansio, eikä ohjelma voi käyttää sitä tiedostona. Siirrä "
                          "kansio pois tai nimeä se toisin ja yritä sitten uudelleen.")
        .arg(path);
}

QString noAccessMessage(const QString& path, const QString& folder) {
    if (folder.isEmpty())
        return QStringLiteral(
                   "Tiedostoa %1 ei voitu avata: tiedosto on olemassa, mutta sinulla ei ole oikeutta "
                   "siihen. Pyydä tiedoston omistajaa tai ylläpitäjää antamaan tiedostolle yhteisen "
                   "ryhmän luku- ja kirjoitusoikeus ja yritä sitten uudelleen.")
            .arg(path);
    return QStringLiteral(
               "Tiedostoa %1 ei voitu avata: sinulla ei ole oikeutta kansioon %2. Pyydä kansion "
               "omistajaa tai ylläpitäjää antamaan kansiolle yhteisen ryhmän oikeudet ja yritä sitten "
               "uudelleen.")
        .arg(path, folder);
}

QString diskOf(const QString& path) {
    QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    struct stat st {};
    // The nearest part of the path that is there: a file not made yet lies on its folder's disk.
    while (::stat(QFile::encodeName(folder).constData(), &st) != 0) {
        const QString up = QFileInfo(folder).path();
        if (up == folder) return folder;
        folder = up;
    }
    // Up the folders for as long as they lie on the same disk.
    for (;;) {
        const QString up = QFileInfo(folder).path();
        struct stat above {};
        if (up == folder || ::stat(QFile::encodeName(up).constData(), &above) != 0 || above.st_dev != st.st_dev)
            return QDir::toNativeSeparators(folder);
        folder = up;
    }
}

QString fullDiskOfFileMessage(const QString& path) {
    return QStringLiteral("Tiedostoa %1 ei voitu tallentaa, koska sen levy (%2) on täynnä.")
        .arg(QDir::toNativeSeparators(path), diskOf(path));
}

} // namespace rt
