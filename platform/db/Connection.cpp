// The shared per-file SQLite connection: opening with the in-use lock, the busy timeout
// and the rollback journal; the statement cache; transactions; attached files; cached
// table definitions; and the mapping of SQLite failures to classic error numbers.
//
// The in-use lock is an open-file-description lock (F_OFD_SETLK) on one byte of the
// database file at 1 GiB + 1 KiB. SQLite's own locks live at 1 GiB .. 1 GiB + 511, so the
// two never meet, and no side file is needed. An OFD lock belongs to our own descriptor,
// not to the process, so SQLite closing its descriptors never drops it, and another
// process sees it with F_OFD_GETLK. A shared open takes a read lock, an exclusive open a
// write lock; a refused lock is error 3045.
#include "platform/db/DbInternal.h"
#include "platform/db/OpenRefusals.h"
#include "platform/db/SqlDialect.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <optional>
// The pre-update hook sees every changed row, those of DELETE without WHERE and of
// REPLACE included (the plain update hook misses both).
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {
int g_busyTimeout = 10000;

QHash<QString, qint64>& commitCounts()
{
    static QHash<QString, qint64> counts;
    return counts;
}

int onCommit(void* arg)
{
    ++commitCounts()[static_cast<Connection*>(arg)->path];
    return 0;
}

void onRollback(void* arg)
{
    static_cast<Connection*>(arg)->noteAllChanged();
}

void onPreUpdate(void* arg, sqlite3*, int, const char*, const char* table, sqlite3_int64 oldRowid, sqlite3_int64 newRowid)
{
    static_cast<Connection*>(arg)->noteWrite(table, oldRowid, newRowid);
}

// Never destroyed: a database object that outlives main() (a shared variable of a module)
// still closes its connection through it during static destruction.
QHash<QString, std::weak_ptr<Connection>>& registry()
{
    static auto* r = new QHash<QString, std::weak_ptr<Connection>>;
    return *r;
}

// Waits for another workstation's lock in short, slightly random steps. SQLite's own
// timeout handler backs off to 100 ms sleeps, which lets a busy writer win again and again
// while the other one sleeps; short steps keep turns fair between workstations.
int busyHandler(void* arg, int count)
{
    auto* c = static_cast<Connection*>(arg);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (count == 0)
        c->busySince = now;
    if (now - c->busySince >= g_busyTimeout)
        return 0;
    static thread_local quint32 seed = quint32(::getpid()) * 2654435761u;
    seed = seed * 1103515245u + 12345u;
    ::usleep(useconds_t(500 + (seed >> 16) % 2500));
    return 1;
}

// True when the file's header asks for WAL (its read and write versions are 2), or when
// the header cannot be read: then the journal mode is set rather than assumed.
bool walHeader(int fd)
{
    unsigned char header[20];
    if (fd < 0 || ::pread(fd, header, sizeof header, 0) != ssize_t(sizeof header))
        return true;
    return header[18] == 2 || header[19] == 2;
}

// The folder of a file of the connection (the main one, then each attached one, whose
// journals are made beside them) that this process may not write to; empty when every one
// can be written.
QString unwritableFolder(sqlite3* h)
{
    for (int i = 0;; ++i) {
        const char* name = sqlite3_db_name(h, i);
        if (!name)
            return {};
        const char* file = databaseFileName(h, name);
        if (!file || !*file)
            continue; // temporary or in memory
        const QString folder = QFileInfo(QString::fromUtf8(file)).absolutePath();
        if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
            return folder;
    }
}

bool setLock(int fd, short type, bool wait = false)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kInUseByte;
    fl.l_len = 1;
    fl.l_pid = 0;
    return ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0;
}
} // namespace

void setBusyTimeout(int milliseconds)
{
    g_busyTimeout = milliseconds;
    Q_UNUSED(milliseconds); // the busy handler reads it at every wait
}

int busyTimeout()
{
    return g_busyTimeout;
}

// ---- links at a database's name ----

LinkAtName linkAtName(const QByteArray& nativePath)
{
    struct stat st {};
    if (statByName(nativePath.constData(), &st, false) != 0)
        return LinkAtName::None;
    if (S_ISLNK(st.st_mode))
        return LinkAtName::Symbolic;
    return S_ISREG(st.st_mode) && st.st_nlink > 1 ? LinkAtName::Hard : LinkAtName::None;
}

void raiseLinkRefused(const QString& path, LinkAtName link)
{
    const QString file = QDir::toNativeSeparators(path);
    if (link == LinkAtName::Foreign)
        throw LinkRefused(korvio::err::CouldNotOpenFile, rt::foreignLinkMessage(file));
    if (link == LinkAtName::Hard)
        throw LinkRefused(korvio::err::CouldNotOpenFile,
                          QStringLiteral("Tiedostoa %1 ei avattu: samalla tiedostolla on toinenkin nimi (kova linkki), "
                                         "eikä ohjelma kirjoita tietokantaan, jolla on useampi nimi. Tee tiedostosta "
                                         "oma kopio, jolla on vain tämä nimi: sulje ohjelma kaikissa "
                                         "työasemissa ja anna komennot cp -p \"%1\" \"%1.uusi\" ja "
                                         "mv \"%1.uusi\" \"%1\" (tai pyydä ylläpitäjää tekemään se). Yritä "
                                         "sitten uudelleen.")
                              .arg(file));
    throw LinkRefused(korvio::err::CouldNotOpenFile,
                      QStringLiteral("Tiedostoa %1 ei avattu: sen nimellä on linkki toiseen tiedostoon, eikä ohjelma "
                                     "kirjoita tietokantaan linkin kautta. Poista linkki tai siirrä sen paikalle oikea "
                                     "tiedosto ja yritä sitten uudelleen.")
                          .arg(file));
}

void refuseLinkAt(const QString& path)
{
    refuseLinkAt(path, QFile::encodeName(path));
}

void refuseLinkAt(const QString& path, const QByteArray& native)
{
    if (const LinkAtName link = linkAtName(native); link != LinkAtName::None)
        raiseLinkRefused(QFileInfo(path).absoluteFilePath(), link);
}

namespace {
thread_local std::optional<std::pair<QString, LinkAtName>> t_linkRefused;
} // namespace

void noteLinkRefused(const QString& path, LinkAtName link)
{
    if (link == LinkAtName::None)
        t_linkRefused.reset();
    else
        t_linkRefused = std::pair{path, link};
}

std::optional<std::pair<QString, LinkAtName>> takeLinkRefused()
{
    return std::exchange(t_linkRefused, std::nullopt);
}

QString missingDatabaseMessage(const QString& path) {
    return QStringLiteral(
               "Tietokantaa %1 ei löydy. Tarkista nimi (onko muistitikku tai verkkolevy kiinni?) ja "
               "yritä uudelleen.")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

QString couldNotOpenMessage(const QString& path, int osError) {
    const QString file = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (osError != 0) return korvio::fileErrorMessage(file, osError);
    return QStringLiteral("Tietokantaa %1 ei voitu avata: se ei ole ohjelman tuntema tietokanta, tai se on "
                          "vioittunut. Yritä uudelleen; jos virhe toistuu, palauta se varmuuskopiosta.")
        .arg(file);
}

QString withName(const QString& text, const QString& name)
{
    return name.isEmpty() ? text : text + QStringLiteral(" (") + name + QLatin1Char(')');
}

[[noreturn]] void raiseSqlite(sqlite3* h, int rc, const QString& context)
{
    const QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString::fromUtf8(sqlite3_errstr(rc));
    const int ext = h ? sqlite3_extended_errcode(h) : rc;
    const int prim = ext & 0xff;
    // A caller's function that ended the statement: its own error, as it raised it.
    if (std::optional<korvio::RuntimeError> own = std::exchange(pendingFunctionError(), std::nullopt);
        own && prim == SQLITE_ERROR && msg == own->description)
        throw *own;
    // A file the file layer refused for a link at its name (the journal of a change).
    if (auto refused = takeLinkRefused(); refused && prim == SQLITE_CANTOPEN)
        raiseLinkRefused(refused->first, refused->second);
    // A computed column of an outside file that the statement would have read.
    if (auto refusal = takeComputedColumnRefusal(); refusal && prim == SQLITE_AUTH)
        throw OutsideDatabaseRefused(korvio::err::DatabaseNotRecognized, *refusal);
    // An outside file found malformed: perhaps another program changed it under the reading.
    if (h && (prim == SQLITE_CORRUPT || prim == SQLITE_NOTADB)) {
        for (const std::shared_ptr<Connection>& c : Connection::openConnections())
            if (c->h == h) {
                if (c->origin != Origin::Own) refuseIfChangedWhileRead(h, c->path);
                break;
            }
    }
    // A file of a database that the file layer refused as no plain file (a pipe at the name
    // of its journal): SQLite tells only that it could not open or read something.
    if (h && (prim == SQLITE_CANTOPEN || prim == SQLITE_IOERR || prim == SQLITE_READONLY)) {
        for (int i = 0; const char* name = sqlite3_db_name(h, i); ++i) {
            const char* file = databaseFileName(h, name);
            if (!file || !*file)
                continue;
            const QString database = QString::fromUtf8(file);
            if (const QString refused = notPlainFileAt(database); !refused.isEmpty())
                raiseNotPlainFile(database, refused);
        }
    }
    // A value longer than an outside file may give (applyOutsideSettings).
    if (h && prim == SQLITE_TOOBIG && sqlite3_limit(h, SQLITE_LIMIT_LENGTH, -1) == kOutsideValueLimit) {
        const char* file = databaseFileName(h, "main");
        throw OutsideDatabaseRefused(
            korvio::err::DatabaseNotRecognized,
            QStringLiteral("Tietokannan %1 käsittely keskeytyi: arvo olisi pitempi kuin %2 Mt, eikä ohjelma "
                           "käsittele niin pitkiä arvoja muualta tulleessa tietokannassa. Tietokanta on ennallaan.")
                .arg(QDir::toNativeSeparators(file && *file ? QString::fromUtf8(file) : context))
                .arg(kOutsideValueLimit / (1024 * 1024)));
    }
    // The file is no longer at its name since it was opened: its folder may have been swapped
    // for another account's link, which is then named.
    if (ext == SQLITE_READONLY_DBMOVED) {
        if (const char* file = databaseFileName(h, "main"); file && *file) {
            try {
                rt::realFolderPath(QFileInfo(QString::fromUtf8(file)).absolutePath());
            } catch (const rt::ForeignLink& e) {
                raiseLinkRefused(e.link, LinkAtName::Foreign);
            }
        }
    }
    // The user reads what happened in Finnish; what the engine said, and the statement it ran,
    // go with the error as its detail (the error log keeps it, the SQL report shows it).
    QString detail = msg;
    if (!context.isEmpty()) detail += QLatin1String(" [") + context + QLatin1Char(']');
    // The file the message names: the connection's own, or the one a backup was writing.
    const QString file = [&] {
        const char* f = h ? databaseFileName(h, "main") : nullptr;
        return QDir::toNativeSeparators(f && *f ? QString::fromUtf8(f) : h ? QString() : context);
    }();
    // A disk that is full or refuses writes is told as such, in the user's language; what
    // the engine said of it means nothing to the user.
    const bool writeRefused = prim == SQLITE_IOERR || prim == SQLITE_READONLY || prim == SQLITE_CANTOPEN;
    const int osError = h && (prim == SQLITE_FULL || writeRefused) ? sqlite3_system_errno(h) : 0;
    // A database in memory that cannot grow has no disk to blame: memory ran out.
    if (prim == SQLITE_NOMEM || (prim == SQLITE_FULL && atMemoryLimit(h)))
        throw korvio::RuntimeError(korvio::err::OutOfMemory, korvio::errorText(korvio::err::OutOfMemory), detail);
    if (prim == SQLITE_FULL || (prim == SQLITE_IOERR && (osError == ENOSPC || osError == EDQUOT || osError == EFBIG))) {
        // The file goes with the error, so that a message can name it and its disk.
        rt::FileError full(korvio::err::DiskFull, file, korvio::diskFullMessage(), korvio::diskFullMessage());
        full.detail = detail;
        throw full;
    }
    // A folder that cannot be written (read-only, or not this user's to write) refuses the
    // journal of a change, or a file to be created, in one of several ways: the engine says
    // "readonly database", "unable to open database file" or an I/O error, and does not
    // always keep the system's reason. The folder itself tells.
    QString folder = h && writeRefused ? unwritableFolder(h) : QString();
    const bool refusedBySystem =
        prim != SQLITE_CANTOPEN && (osError == EROFS || osError == EACCES || osError == EPERM);
    if (folder.isEmpty() && refusedBySystem) {
        const char* main = databaseFileName(h, "main");
        folder = main && *main ? QFileInfo(QString::fromUtf8(main)).absolutePath() : QString();
    }
    if (!folder.isEmpty() || refusedBySystem) {
        const int n = prim == SQLITE_READONLY  ? korvio::err::ReadOnlyDatabase
                      : prim == SQLITE_CANTOPEN ? korvio::err::CouldNotOpenFile
                                                : korvio::err::ReservedError;
        throw korvio::RuntimeError(n, korvio::noWriteAccessMessage(QDir::toNativeSeparators(folder)), detail);
    }
    if (prim == SQLITE_BUSY || prim == SQLITE_LOCKED) {
        // Another workstation held the file longer than the wait: told as such, naming it.
        throw korvio::RuntimeError(korvio::err::LockedByAnotherUser, korvio::fileInUseMessage(file), detail);
    }
    // What the engine named (a table, a field, a function), after the words that introduce it.
    const auto named = [&](QLatin1String words) {
        const qsizetype at = msg.indexOf(words);
        return at < 0 ? QString() : msg.mid(at + words.size()).trimmed();
    };
    int number = korvio::err::ReservedError;
    QString text;
    if (prim == SQLITE_CONSTRAINT) {
        if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
            number = korvio::err::DuplicateKey;
        else if (ext == SQLITE_CONSTRAINT_NOTNULL)
            number = korvio::err::FieldRequired;
        else if (ext == SQLITE_CONSTRAINT_CHECK)
            number = korvio::err::FieldCannotBeZeroLength;
        else
            number = korvio::err::DuplicateKey;
        const QString field = named(QLatin1String("failed:"));
        text =
            withName(korvio::errorText(number), field.isEmpty() ? field : QStringLiteral("kenttä ") + field);
    } else if (prim == SQLITE_READONLY) {
        number = korvio::err::ReadOnlyDatabase;
        text =
            QStringLiteral("Tietokantaan %1 ei voitu kirjoittaa: se on avattu vain luettavaksi.").arg(file);
    } else if (prim == SQLITE_NOTADB || prim == SQLITE_CORRUPT) {
        number = korvio::err::DatabaseNotRecognized;
        text =
            QStringLiteral("Tiedosto %1 ei ole ohjelman tuntema tietokanta, tai se on vioittunut. Jos se on "
                           "yrityksen tietokanta, korjaa se (yritysluettelon Tiedosto | Korjaa ja tiivistä "
                           "tietokanta...) tai palauta se varmuuskopiosta.")
                .arg(file);
    } else if (prim == SQLITE_CANTOPEN) {
        number = korvio::err::CouldNotOpenFile;
        text = osError != 0
                   ? korvio::fileErrorMessage(file, osError)
                   : QStringLiteral("Tietokantaa %1 tai sen apu- tai väliaikaistiedostoa ei voitu avata. "
                                    "Tarkista, että levy on kiinni ja tilaa on, ja yritä uudelleen.")
                         .arg(file);
    } else if (prim == SQLITE_IOERR) {
        text = korvio::fileErrorMessage(file, osError != 0 ? osError : EIO);
    } else if (msg.startsWith(QLatin1String("no such table"))) {
        number = korvio::err::TableNotFound;
        text = withName(korvio::errorText(number), named(QLatin1String("no such table:")));
    } else if (msg.startsWith(QLatin1String("no such column"))) {
        // The classic engine took an unknown name for a parameter it had no value for.
        number = korvio::err::TooFewParameters;
        const QString name = named(QLatin1String("no such column:"));
        text = name.isEmpty() ? korvio::errorText(number) : sql::unknownNameMessage(name);
    } else if (const QString taken = alreadyExistsText(msg, h); !taken.isEmpty()) {
        number = korvio::err::TableAlreadyExists;
        text = taken;
    } else if (msg.startsWith(QLatin1String("duplicate column name"))) {
        number = korvio::err::FieldAlreadyExists;
        text = withName(korvio::errorText(number), named(QLatin1String("duplicate column name:")));
    } else if (msg.contains(QLatin1String("syntax error")) ||
               msg.startsWith(QLatin1String("incomplete input")) ||
               msg.startsWith(QLatin1String("unrecognized token"))) {
        number = korvio::err::SyntaxErrorInQuery;
    } else if (msg.startsWith(QLatin1String("no such function"))) {
        number = korvio::err::SyntaxErrorInQuery;
        text = withName(korvio::errorText(korvio::err::UndefinedFunction),
                        named(QLatin1String("no such function:")));
    } else if (msg.startsWith(QLatin1String("wrong number of arguments"))) {
        number = korvio::err::SyntaxErrorInQuery;
        text = withName(QStringLiteral("Funktiolle on annettu väärä määrä argumentteja kyselylausekkeessa."),
                        named(QLatin1String("function")).section(QLatin1Char('('), 0, 0));
    } else if (msg.contains(QLatin1String("ambiguous column"))) {
        number = korvio::err::AmbiguousField;
        text = withName(korvio::errorText(number), named(QLatin1String("ambiguous column name:")));
    } else if (msg.contains(QLatin1String("datatype mismatch"))) {
        number = korvio::err::DataTypeMismatchInCriteria;
    }
    if (text.isEmpty() && number != korvio::err::ReservedError)
        text = korvio::errorText(number);
    else if (text.isEmpty() && prim == SQLITE_ERROR)
        // A statement the engine would not run: the detail says why.
        text = QStringLiteral("Tietokanta %1 ei voinut suorittaa kyselyä.").arg(file);
    else if (text.isEmpty())
        text =
            QStringLiteral("Tietokannan %1 käsittely ei onnistunut. Yritä uudelleen; jos virhe toistuu, ota "
                           "yhteys ylläpitäjään.")
                .arg(file);
    throw korvio::RuntimeError(number, text, detail);
}

QString Connection::canonical(const QString& path)
{
    QFileInfo fi(path);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}

std::shared_ptr<Connection> Connection::find(const QString& path)
{
    auto c = registry().value(canonical(path)).lock();
    return c && c->ownerPid == long(::getpid()) ? c : nullptr;
}

namespace {
// The registry's key of a connection: an outside connection is kept apart from the program's
// own openings of the same file, so that neither ever gets the other's settings. (A canonical
// path begins with "/", so no key of one kind is a key of another.)
QString registryKey(const QString& canonicalPath, Origin origin) {
    switch (origin) {
    case Origin::Own:
        break;
    case Origin::Outside:
        return QStringLiteral("ulkoa:") + canonicalPath;
    case Origin::OutsideReadOnly:
        return QStringLiteral("ulkoa-luku:") + canonicalPath;
    }
    return canonicalPath;
}
} // namespace

std::vector<std::shared_ptr<Connection>> Connection::openConnections()
{
    std::vector<std::shared_ptr<Connection>> out;
    for (const auto& weak : std::as_const(registry()))
        if (auto c = weak.lock(); c && c->ownerPid == long(::getpid()))
            out.push_back(std::move(c));
    return out;
}

std::shared_ptr<Connection> Connection::acquire(const QString& path, bool exclusive, bool create,
                                                Origin origin) {
    installCountingFileLayer();
    QFileInfo fi(path);
    // The file's folder, reached part by part under the link rule (another account's link on
    // the way is refused here, naming it) and held open: the file, its journals and their
    // removal are all reached through it from now on (HeldFolders.cpp).
    HeldName held = holdDatabaseFolder(path);
    if (!held.isHeld()) {
        const int e = errno;
        if (create && !fi.absoluteDir().exists())
            korvio::raise(korvio::err::PathNotFound,
                          QStringLiteral("Tietokantaa %1 ei voitu luoda. ")
                                  .arg(QDir::toNativeSeparators(fi.absoluteFilePath())) +
                              rt::missingFolderMessage(fi.absolutePath()));
        // The usual refusals name what is missing or closed on the way.
        if (!create)
            refuseUnopenable(path);
        korvio::raise(korvio::err::CouldNotOpenFile, couldNotOpenMessage(fi.absoluteFilePath(), e));
    }
    // The name SQLite is given. A link at the file's own name is never followed (below), and
    // the file layer refuses a second name (WorkFiles.cpp); files attached to the connection
    // and the target of VACUUM INTO are reached the same way.
    const QByteArray& native = held.name();
    refuseLinkAt(path, native);
    QString canon; // of a file that exists, found once
    // A new file is made here, exclusively: of two programs making one name at the same moment,
    // only one makes it and the other is told that it exists. It is removed again if SQLite
    // cannot open it (that very file, by its identity).
    std::optional<std::pair<dev_t, ino_t>> made;
    if (create) {
        if (struct stat st {}; statByName(native.constData(), &st, true) == 0)
            korvio::raise(korvio::err::DatabaseAlreadyExists, korvio::errorText(korvio::err::DatabaseAlreadyExists) + QLatin1Char(' ') + path);
        const int fd = openByName(native.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno == EEXIST)
            korvio::raise(korvio::err::DatabaseAlreadyExists, korvio::errorText(korvio::err::DatabaseAlreadyExists) + QLatin1Char(' ') + path);
        if (fd >= 0) {
            if (struct stat st {}; ::fstat(fd, &st) == 0) made.emplace(st.st_dev, st.st_ino);
            ::close(fd);
        }
    } else {
        refuseUnopenable(path, native);
        canon = held.path();
        if (auto existing = registry().value(registryKey(canon, origin)).lock();
            existing && existing->ownerPid == long(::getpid())) {
            if (exclusive)
                existing->addExclusive();
            return existing;
        }
    }

    auto c = std::make_shared<Connection>();
    // An outside file opened for reading is opened read-only, so that not even a journal left
    // beside it is rolled into it.
    const bool onlyRead = origin == Origin::OutsideReadOnly;
    int flags = (onlyRead ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI |
                SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    c->readOnlyFile = onlyRead;
    // Nor is anything written beside it, as a file in WAL mode would have.
    const QByteArray opened = onlyRead ? outsideReadingName(native, path) : native;
    (void)takeLinkRefused(); // what an earlier opening noted is no concern of this one
    int rc = sqlite3_open_v2(opened.constData(), &c->h, flags, nullptr);
    // A file or a disk that this account may only read opens read-only: SQLite's file layer
    // tries a file again read-only by itself when it cannot open it for writing (any failure
    // but EISDIR), so the opening above fails only where reading fails too.
    // A link or a second name that the file layer refused while SQLite opened the file: SQLite
    // may have opened such a file read-only by that retry, and the program never does. The file
    // is refused, naming the link.
    const std::optional<std::pair<QString, LinkAtName>> refused = takeLinkRefused();
    if (rc == SQLITE_OK && refused) {
        sqlite3_close_v2(c->h);
        c->h = nullptr;
        raiseLinkRefused(refused->first, refused->second);
    }
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(c->h));
        const int ext = sqlite3_extended_errcode(c->h);
        const int osError = sqlite3_system_errno(c->h);
        sqlite3_close_v2(c->h);
        c->h = nullptr;
        if (made)
            if (struct stat st {}; statByName(native.constData(), &st, false) == 0 && st.st_dev == made->first &&
                                   st.st_ino == made->second)
                unlinkByName(native.constData());
        if (refused)
            raiseLinkRefused(refused->first, refused->second);
        if (ext == SQLITE_CANTOPEN_SYMLINK)
            raiseLinkRefused(fi.absoluteFilePath(), LinkAtName::Symbolic);
        // No plain file at its name any more, since the look above.
        if (const QString other = notPlainFileAt(fi.absoluteFilePath(), native); !other.isEmpty())
            raiseNotPlainFile(fi.absoluteFilePath(), other);
        // A new file needs a folder that can be written; the user is told which one to check.
        const QString folder = fi.absolutePath();
        if (create && accessByName(held.folderName().constData(), W_OK) != 0)
            korvio::raise(korvio::err::CouldNotOpenFile, korvio::noWriteAccessMessage(QDir::toNativeSeparators(folder)));
        korvio::raise(korvio::err::CouldNotOpenFile, couldNotOpenMessage(fi.absoluteFilePath(), osError),
                      msg);
    }
    c->origin = origin;
    if (origin != Origin::Own) {
        applyOutsideSettings(c->h);
        // The program's functions are there before the schema is read, so that a schema that
        // calls one of them is refused at once, not by the first statement that meets the call.
        sql::registerFunctions(c->h);
    }
    if (create)
        giveCreatedFileMode(native);
    sqlite3_extended_result_codes(c->h, 1);
    sqlite3_busy_handler(c->h, busyHandler, c.get());
    c->path = create ? held.path() : canon;
    c->ownerPid = long(::getpid());
    sqlite3_commit_hook(c->h, onCommit, c.get());
    c->watchChanges();

    // The in-use lock, taken before the file is read so that an exclusive holder elsewhere
    // is honoured.
    // Without waiting, and only a plain file: what stands at the name may have changed since
    // SQLite opened it.
    c->lockFd = openByName(native.constData(), (c->readOnlyFile ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0);
    if (c->lockFd < 0)
        c->lockFd = openByName(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0);
    if (struct stat st {}; c->lockFd >= 0 && (::fstat(c->lockFd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(c->lockFd);
        c->lockFd = -1;
        sqlite3_close_v2(c->h);
        c->h = nullptr;
        raiseNotPlainFile(fi.absoluteFilePath(), fi.absoluteFilePath());
    }
    if (c->lockFd >= 0) {
        const bool writable = (::fcntl(c->lockFd, F_GETFL) & O_ACCMODE) == O_RDWR;
        const short want = (exclusive && writable) ? F_WRLCK : F_RDLCK;
        if (!setLock(c->lockFd, want)) {
            ::close(c->lockFd);
            c->lockFd = -1;
            sqlite3_close_v2(c->h);
            c->h = nullptr;
            korvio::raise(korvio::err::FileInUse, korvio::errorText(korvio::err::FileInUse) + QLatin1Char(' ') + path);
        }
        if (want == F_WRLCK)
            c->exclusiveHolders = 1;
        // The file must still be where it was reached: a routine that had it to itself
        // (holdExclusively: deleting its company) may have removed it, or moved its folder out
        // of the way, between this opening's look and its lock. Written then, it would take rows
        // into a file that nobody reads again. The way is walked again under the same rule.
        bool paikallaan = false;
        try {
            struct stat lukittu {};
            paikallaan = ::fstat(c->lockFd, &lukittu) == 0 && lukittu.st_nlink > 0 && reachesFile(path, lukittu);
        } catch (...) {
            ::close(c->lockFd);
            c->lockFd = -1;
            sqlite3_close_v2(c->h);
            c->h = nullptr;
            throw;
        }
        if (!paikallaan) {
            ::close(c->lockFd);
            c->lockFd = -1;
            sqlite3_close_v2(c->h);
            c->h = nullptr;
            korvio::raise(korvio::err::CannotOpenDatabaseFile,
                          QStringLiteral("Tietokantaa %1 ei löydy: toinen ohjelma poisti sen tai siirsi sen muualle "
                                         "juuri, kun se avattiin tässä.")
                              .arg(QDir::toNativeSeparators(fi.absoluteFilePath())));
        }
    }

    // Is it a database at all? Reading the schema fails with SQLITE_NOTADB if not. The same
    // read tells whether an earlier version stored the Finnish collation in the schema
    // (most files never had it), so opening takes the file's read lock once.
    sqlite3_stmt* st = nullptr;
    bool storedCollation = false;
    rc = sqlite3_prepare_v2(c->h, "SELECT count(*) FROM sqlite_master WHERE instr(upper(sql), 'NORDIC') > 0", -1, &st, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        storedCollation = sqlite3_column_int64(st, 0) > 0;
    sqlite3_finalize(st);
    if (origin != Origin::Own) checkOutsideSchema(c->h, rc, path);
    if (rc != SQLITE_ROW) {
        const int ext = sqlite3_extended_errcode(c->h);
        if (((ext & 0xff) == SQLITE_NOTADB || (ext & 0xff) == SQLITE_CORRUPT) && origin != Origin::Own)
            refuseIfChangedWhileRead(c->h, path);
        if ((ext & 0xff) == SQLITE_NOTADB || (ext & 0xff) == SQLITE_CORRUPT)
            korvio::raise(korvio::err::DatabaseNotRecognized, korvio::errorText(korvio::err::DatabaseNotRecognized) + QLatin1Char(' ') + path);
        raiseSqlite(c->h, rc, path);
    }
    if (origin != Origin::Own) watchComputedColumns(*c, QStringLiteral("main"));
    // A larger page cache than SQLite's 2 MB default keeps a register of 100,000 products
    // (some 15 MB with its indexes) in memory between the finds and walks of the windows:
    // a view in another order than the stored one reads its rows by row id, all over the
    // file. The cache grows only as pages are read. (The schema is read by now, so this
    // reads nothing of the file.)
    sqlite3_exec(c->h, kPageCacheSql, nullptr, nullptr, nullptr);
    if (!c->readOnlyFile && (create || walHeader(c->lockFd))) {
        // Company folders are shared over the network: never WAL.
        sqlite3_exec(c->h, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    }
    if (!c->readOnlyFile && origin == Origin::Own && isWorkFile(fi.absoluteFilePath())) {
        applyWorkFileSettings(c->h);
        c->workFile = true;
    }
    if (origin == Origin::Own) sql::registerFunctions(c->h);
    // An outside file's schema is never rewritten; the collation is there on every connection.
    if (storedCollation && !create && !c->readOnlyFile && origin == Origin::Own) c->dropStoredCollation();
    registry().insert(registryKey(c->path, origin), c);
    return c;
}

void Connection::watchChanges()
{
    sqlite3_rollback_hook(h, onRollback, this);
    sqlite3_preupdate_hook(h, onPreUpdate, this);
}

Connection::~Connection()
{
    sqlite3_finalize(m_schemaStmt);
    for (sqlite3_stmt* st : std::as_const(m_cache))
        sqlite3_finalize(st);
    m_cache.clear();
    m_inUse.clear();
    m_lastCached = nullptr;
    if (h) {
        if (!sqlite3_get_autocommit(h)) {
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
            headerRolledBack();
        }
        // A new file that nothing was written to is still left a valid database.
        if (headerPending)
            sqlite3_exec(h, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
        sqlite3_close_v2(h);
    }
    // The lock descriptor closes after SQLite is done with the file.
    if (lockFd >= 0)
        ::close(lockFd);
    auto it = registry().find(registryKey(path, origin));
    if (it != registry().end() && it.value().expired())
        registry().erase(it);
}

void Connection::addExclusive()
{
    if (exclusiveHolders == 0 && lockFd >= 0) {
        if (!setLock(lockFd, F_WRLCK))
            korvio::raise(korvio::err::FileInUse, korvio::errorText(korvio::err::FileInUse) + QLatin1Char(' ') + path);
    }
    ++exclusiveHolders;
}

void Connection::releaseExclusive()
{
    if (exclusiveHolders > 0 && --exclusiveHolders == 0 && lockFd >= 0)
        setLock(lockFd, F_RDLCK);
}

sqlite3_stmt* Connection::prepare(const QString& sql, bool cached, QString* tail)
{
    if (insideWatch)
        refuseWhileWatched();
    if (cached) {
        sqlite3_stmt* known = nullptr;
        // The same shared text as the last lookup is the same statement: the text cannot
        // change while this copy of it holds the data.
        if (m_lastCached && sql.constData() == m_lastCachedSql.constData() && sql.size() == m_lastCachedSql.size()) {
            known = m_lastCached;
        } else if (auto it = m_cache.constFind(sql); it != m_cache.constEnd()) {
            known = it.value();
            m_lastCachedSql = sql;
            m_lastCached = known;
        }
        if (known) {
            bool& busy = m_inUse[known];
            if (!busy) {
                busy = true;
                return known;
            }
        }
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* rest = nullptr;
    const int rc = sqlite3_prepare_v3(h, utf8.constData(), int(utf8.size()), cached ? SQLITE_PREPARE_PERSISTENT : 0, &st, &rest);
    if (rc != SQLITE_OK)
        raiseSqlite(h, rc, sql);
    if (tail)
        *tail = rest ? QString::fromUtf8(rest) : QString();
    if (!st) // only blanks or comments
        korvio::raise(korvio::err::InvalidSqlStatement, korvio::errorText(korvio::err::InvalidSqlStatement) + QLatin1String(" [") + sql + QLatin1Char(']'));
    if (cached) {
        if (m_cache.size() >= 128) {
            for (auto it = m_cache.begin(); it != m_cache.end();) {
                if (!m_inUse.value(it.value())) {
                    if (it.value() == m_lastCached)
                        m_lastCached = nullptr;
                    m_inUse.remove(it.value());
                    sqlite3_finalize(it.value());
                    it = m_cache.erase(it);
                } else {
                    ++it;
                }
            }
        }
        if (!m_cache.contains(sql)) {
            m_cache.insert(sql, st);
            m_inUse.insert(st, true);
            return st;
        }
        // The cached one is busy (a nested use): this one is private.
    }
    return st;
}

void Connection::release(sqlite3_stmt* st, bool cached)
{
    if (!st)
        return;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (cached) {
        auto k = m_inUse.find(st);
        if (k != m_inUse.end()) {
            k.value() = false;
            return;
        }
    }
    sqlite3_finalize(st);
}

void Connection::refuseWhileWatched()
{
    korvio::raise(korvio::err::CouldNotLock,
                  QStringLiteral("Tietokanta on varattu: sen kysely on vielä kesken. Odota, että kysely "
                                 "päättyy, ja yritä sitten uudelleen."));
}

void Connection::exec(const QString& sql)
{
    if (insideWatch)
        refuseWhileWatched();
    char* err = nullptr;
    const int rc = sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        raiseSqlite(h, rc, sql);
}

bool Connection::inSqliteTransaction() const
{
    return !sqlite3_get_autocommit(h);
}

void Connection::ensureBegun()
{
    if (beginPending) {
        exec(immediateBegin && !readOnlyFile ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        // Only once it has begun: a BEGIN that timed out is tried again by the next statement.
        beginPending = false;
    }
    if (headerPending)
        writeHeader();
}

void Connection::writeHeader()
{
    // Writing the schema cookie makes a new file a real database: the sqlite3 tool, the
    // backup's check of the file and other workstations see a valid (empty) database. It
    // goes with the first transaction on the file, so creating a database and its tables
    // is one commit; a transaction rolled back takes it along and it is written again.
    exec(QStringLiteral("PRAGMA user_version = 1"));
    headerPending = false;
    headerInTransaction = inSqliteTransaction();
}

void Connection::headerRolledBack()
{
    if (headerInTransaction) {
        headerInTransaction = false;
        headerPending = true;
    }
}

void Connection::writePendingHeader()
{
    if (headerPending && !inSqliteTransaction())
        writeHeader();
}

void Connection::beginTrans(bool immediate)
{
    rolledBackByCommit = false;
    if (depth == 0) {
        beginPending = true;
        immediateBegin = immediate;
    } else {
        ensureBegun();
        exec(QStringLiteral("SAVEPOINT korvio_%1").arg(depth));
    }
    ++depth;
}

void Connection::commitTrans()
{
    if (depth == 0)
        korvio::raise(korvio::err::InvalidOperation,
                      QStringLiteral("CommitTrans ilman BeginTrans-toimintoa."));
    --depth;
    if (depth == 0) {
        const bool pending = beginPending;
        beginPending = false;
        if (!pending && inSqliteTransaction()) {
            try {
                exec(QStringLiteral("COMMIT"));
            } catch (...) {
                // A commit that cannot finish (a reader elsewhere, a full disk) is rolled
                // back, so nothing is left half done and the connection stays usable. The
                // caller's own rollback after it then finds the work already undone.
                sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
                headerRolledBack();
                detachTransient();
                schemaChanged(); // as after any rollback: a table made in it is gone
                rolledBackByCommit = true;
                throw;
            }
        }
        headerInTransaction = false;
        detachTransient();
    } else {
        exec(QStringLiteral("RELEASE korvio_%1").arg(depth));
    }
}

void Connection::rollbackTrans()
{
    if (depth == 0) {
        // The rollback that follows a failed commit: the commit has rolled the work back
        // already, and the caller reports the commit's own failure, not this one.
        if (std::exchange(rolledBackByCommit, false))
            return;
        korvio::raise(korvio::err::InvalidOperation, QStringLiteral("Rollback ilman BeginTrans-toimintoa."));
    }
    --depth;
    if (depth == 0) {
        const bool pending = beginPending;
        beginPending = false;
        if (!pending && inSqliteTransaction())
            sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        headerRolledBack();
        detachTransient();
        schemaChanged();
    } else {
        // After a full disk or a failed write SQLite rolls back the whole transaction by
        // itself, its savepoints with it: then there is nothing to roll back to here, and
        // the outer levels end as they would after a rollback.
        if (inSqliteTransaction()) {
            exec(QStringLiteral("ROLLBACK TO korvio_%1").arg(depth));
            exec(QStringLiteral("RELEASE korvio_%1").arg(depth));
        }
        schemaChanged(); // rows rolled back to the savepoint change with no hook
    }
}

QString Connection::attachFile(const QString& path, const QString& wantedAlias, bool readOnly)
{
    // No trigger fires on an outside connection, so a file written through one would miss
    // its own triggers (the counters of the program's files): it only reads what it attaches.
    if (origin != Origin::Own) readOnly = true;
    // A file that statement after statement names stays attached: known by the path as
    // given, without asking the file system for its canonical form again.
    if (auto known = attachedPaths.constFind(path); known != attachedPaths.constEnd()) {
        if (auto it = attached.constFind(known.value()); it != attached.constEnd())
            return it.value();
    }
    // Reached as every database is, through its folder held open from a walk under the link
    // rule (a link of another account on the way is refused, naming it). A file attached for
    // writing is never reached through a link at its name; one attached read-only is read
    // where a link at its name leads when the rule lets the link lead on (the user's own or the
    // system's below the data root), as nothing is written to it.
    HeldName held = holdDatabaseFolderOrRefuse(path, readOnly);
    if (!readOnly)
        refuseLinkAt(path, held.name());
    const QString key = held.path();
    auto it = attached.find(key);
    if (it != attached.end()) {
        attachedPaths.insert(path, key);
        return it.value();
    }
    if (struct stat st {}; statByName(held.name().constData(), &st, true) != 0)
        korvio::raise(korvio::err::CannotOpenDatabaseFile, missingDatabaseMessage(path));
    if (key == this->path)
        return QStringLiteral("main");
    const QString alias = wantedAlias.isEmpty() ? QStringLiteral("korvio_att%1").arg(++m_aliasCounter) : wantedAlias;
    Stmt st(*this, QStringLiteral("ATTACH DATABASE ? AS ") + quoteIdentifier(alias), false);
    if (readOnly) {
        // A URI opens the file read-only, so a user's query cannot change it either.
        st.bindText(1, QString::fromLatin1(fileUri(held.name(), "mode=ro")));
    } else {
        st.bindText(1, QFile::decodeName(held.name()));
    }
    (void)takeLinkRefused();
    st.step();
    attached.insert(key, alias);
    attachedPaths.insert(path, key);
    ++attachEpoch;
    // An outside connection reads the attached file as it reads its own.
    if (origin != Origin::Own) watchComputedColumns(*this, alias);
    return alias;
}

void Connection::detachTransient()
{
    if (!inSqliteTransaction())
        detachGoneKeyLists();
    if (depth > 0 || inSqliteTransaction())
        return;
    for (auto it = attached.begin(); it != attached.end();) {
        if (persistentAttachments.contains(it.key())) {
            ++it;
            continue;
        }
        sqlite3_exec(h, QStringLiteral("DETACH DATABASE %1").arg(quoteIdentifier(it.value())).toUtf8().constData(), nullptr, nullptr, nullptr);
        attachedPaths.removeIf([&](const auto& p) { return p.value() == it.key(); });
        it = attached.erase(it);
        ++attachEpoch;
    }
}

void Connection::indexChanged()
{
    if (m_schemaVersion >= 0 && inSqliteTransaction())
        m_schemaVersion = readSchemaVersion();
}

int Connection::readSchemaVersion()
{
    // Asked before every lookup of a table: its own statement, kept prepared.
    if (!m_schemaStmt) {
        if (const int rc = sqlite3_prepare_v3(h, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT, &m_schemaStmt, nullptr); rc != SQLITE_OK)
            raiseSqlite(h, rc, QStringLiteral("PRAGMA schema_version"));
    }
    const int rc = sqlite3_step(m_schemaStmt);
    const int v = sqlite3_column_int(m_schemaStmt, 0);
    sqlite3_reset(m_schemaStmt);
    if (rc != SQLITE_ROW)
        raiseSqlite(h, rc, QStringLiteral("PRAGMA schema_version"));
    return v;
}

void Connection::checkSchema()
{
    const int v = readSchemaVersion();
    if (v != m_schemaVersion) {
        m_tables.clear();
        m_tablesAsNamed.clear();
        m_tableNames.clear();
        m_translations.clear();
        if (m_schemaVersion >= 0)
            noteAllChanged();
        m_schemaVersion = v;
    }
}

std::shared_ptr<const sql::Translation> Connection::translate(const QString& classicSql, bool* repeated)
{
    // The schema as it is now: a change by another workstation drops the translations.
    checkSchema();
    auto it = m_translations.constFind(classicSql);
    if (it != m_translations.constEnd() && (it->t->attachments.isEmpty() || it->attachEpoch == attachEpoch)) {
        if (repeated)
            *repeated = true;
        return it->t;
    }
    if (repeated)
        *repeated = it != m_translations.constEnd();
    auto t = std::make_shared<const sql::Translation>(sql::translate(h, classicSql));
    // A crosstab without its headings listed reads them from the data.
    if (sqltext::hasWord(classicSql, {QStringLiteral("TRANSFORM")}))
        return t;
    if (m_translations.size() >= 256)
        m_translations.clear();
    m_translations.insert(classicSql, CachedTranslation{t, attachEpoch});
    return t;
}

qint64 commitCount(const QString& path)
{
    return commitCounts().value(Connection::canonical(path));
}

void Connection::noteWrite(const char* name, qint64 oldRowid, qint64 newRowid)
{
    // Loops write one table row after row: the last table is remembered with its name, so
    // most rows cost a string compare instead of a hash lookup.
    if (!lastWrittenStamp || name != lastWrittenName || qstrcmp(name, lastWrittenRaw.constData()) != 0) {
        lastWrittenRaw = QByteArray(name);
        lastWrittenKey = lastWrittenRaw.toLower();
        lastWrittenStamp = &tableWrites[lastWrittenKey];
        lastWrittenName = name;
    }
    *lastWrittenStamp = ++writeSerial;
    noteRow(oldRowid);
    if (newRowid != oldRowid)
        noteRow(newRowid);
}

void Connection::noteRow(qint64 rowid)
{
    if (recentRows.size() < kRecentRows) {
        recentRows.push_back(RowWrite{writeSerial, rowid, lastWrittenKey});
    } else {
        recentRows[size_t(recentNext)] = RowWrite{writeSerial, rowid, lastWrittenKey};
        recentNext = (recentNext + 1) % kRecentRows;
        recentFrom = recentRows[size_t(recentNext)].serial;
    }
}

bool Connection::rowsWrittenSince(const QByteArray& key, qint64 serial, std::vector<qint64>* rowids, size_t most) const
{
    // Known only while the writes since then are all still kept, and none changed every
    // table (a rollback, a schema change).
    if (allTablesSerial > serial || recentFrom > serial)
        return false;
    for (const RowWrite& w : recentRows) {
        if (w.serial <= serial || w.table != key)
            continue;
        if (rowids->size() >= most)
            return false;
        rowids->push_back(w.rowid);
    }
    return true;
}

void Connection::noteAllChanged()
{
    allTablesSerial = ++writeSerial;
}

void Connection::schemaChanged()
{
    noteAllChanged();
    // A dropped table's name may be reused by another: look names up again.
    lastWrittenName = nullptr;
    lastWrittenStamp = nullptr;
    lastWrittenKey.clear();
    m_tables.clear();
    m_tablesAsNamed.clear();
    m_tableNames.clear();
    m_translations.clear();
    m_schemaVersion = -1;
}

QStringList Connection::tableNames()
{
    checkSchema();
    if (m_tableNames.isEmpty()) {
        // Kept only whole: a list cut short by memory that ran out would leave tables unknown.
        QStringList names;
        Stmt st(*this, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
        while (st.step())
            names << st.text(0);
        m_tableNames = std::move(names);
    }
    return m_tableNames;
}

namespace {

// A table's name as a statement may write it: blanks and brackets taken off.
QString bareTableName(const QString& name)
{
    QString n = name.trimmed();
    if (n.size() >= 2 && n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
        n = n.mid(1, n.size() - 2);
    return n;
}

} // namespace

QString Connection::storedTableName(const QString& bareName)
{
    for (const QString& t : tableNames())
        if (t.compare(bareName, Qt::CaseInsensitive) == 0)
            return t;
    return {};
}

const TableInfo* Connection::table(const QString& name)
{
    checkSchema();
    // Routines name a table the same way call after call.
    if (auto named = m_tablesAsNamed.constFind(name); named != m_tablesAsNamed.constEnd())
        return named->get();
    const QString n = bareTableName(name);
    const QString key = n.toLower();
    auto it = m_tables.find(key);
    if (it == m_tables.end()) {
        const QString stored = storedTableName(n);
        if (!stored.isEmpty())
            it = m_tables.insert(key, loadTable(stored));
    }
    if (it == m_tables.end())
        return nullptr;
    m_tablesAsNamed.insert(name, it.value());
    return it->get();
}

bool Connection::columnName(const QString& tableName, const QString& column, QString* actualTable, QString* actualColumn)
{
    checkSchema();
    const QString n = bareTableName(tableName);
    const TableInfo* known = nullptr;
    if (auto named = m_tablesAsNamed.constFind(tableName); named != m_tablesAsNamed.constEnd())
        known = named->get();
    else if (auto it = m_tables.constFind(n.toLower()); it != m_tables.constEnd())
        known = it->get();
    if (known) {
        const int ci = known->indexOf(column);
        if (ci < 0)
            return false;
        *actualTable = known->name;
        *actualColumn = known->columns[size_t(ci)].name;
        return true;
    }
    const QString stored = storedTableName(n);
    if (stored.isEmpty())
        return false;
    Stmt st(*this, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    st.bindText(1, stored);
    while (st.step()) {
        const QString c = st.text(0);
        if (c.compare(column, Qt::CaseInsensitive) == 0) {
            *actualTable = stored;
            *actualColumn = c;
            return true;
        }
    }
    return false;
}

int TableInfo::indexOf(const QString& column) const
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

std::shared_ptr<TableInfo> Connection::loadTable(const QString& actualName)
{
    auto info = std::make_shared<TableInfo>();
    info->name = actualName;
    QString createSql;
    {
        Stmt st(*this, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"));
        st.bindText(1, actualName);
        if (st.step())
            createSql = st.text(0);
    }
    // Most tables have no field that refuses an empty text.
    const bool hasChecks = createSql.contains(QLatin1String("CHECK ("));
    Stmt st(*this, QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?)"));
    st.bindText(1, actualName);
    // A table declares a handful of types over its many columns: each is read once.
    QHash<QString, ColumnType> types;
    while (st.step()) {
        ColumnInfo c;
        c.name = st.text(0);
        c.declared = st.text(1);
        auto known = types.constFind(c.declared);
        if (known == types.constEnd())
            known = types.insert(c.declared, columnTypeFromDeclared(c.declared));
        c.type = *known;
        c.required = st.int64(2) != 0;
        const QVariant dflt = st.value(3);
        if (dflt.isValid()) {
            QString d = dflt.toString();
            while (d.startsWith(QLatin1Char('(')) && d.endsWith(QLatin1Char(')')))
                d = d.mid(1, d.size() - 2);
            if (d.startsWith(QLatin1Char('\'')) && d.endsWith(QLatin1Char('\'')) && d.size() >= 2)
                c.defaultValue = d.mid(1, d.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
            else
                c.defaultValue = d;
        }
        c.allowZeroLength = !hasChecks || !createSql.contains(QLatin1String("CHECK (") + quoteIdentifier(c.name) + QLatin1String(" <> '')"));
        info->columns.push_back(c);
    }
    return info;
}

namespace {

// " COLLATE NORDIC" as earlier versions wrote it into column and index definitions.
const QRegularExpression& storedNordic()
{
    static const QRegularExpression re(QStringLiteral("\\s+COLLATE\\s+\"?NORDIC\"?"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

void Connection::dropStoredCollation()
{
    // The Finnish order is applied by the statements the layer runs; a collation stored in
    // the schema would keep the file from opening in any tool without it. Called when the
    // schema's text names NORDIC somewhere (acquire asks SQLite); the text is checked here.
    auto objects = [this] {
        QVector<std::array<QString, 4>> out; // type, name, table, sql
        Stmt st(*this, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid"), false);
        while (st.step())
            out.push_back({st.text(0), st.text(1), st.text(2), st.text(3)});
        return out;
    };
    auto needed = [](const QVector<std::array<QString, 4>>& all) {
        for (const auto& o : all)
            if (o[3].contains(storedNordic()))
                return true;
        return false;
    };
    if (!needed(objects()))
        return;
    // The file as it was stays beside it; a second workstation converting at the same
    // moment keeps the first one's copy.
    const QString copy = path + QStringLiteral(".ennen-muunnosta");
    if (!QFileInfo::exists(copy))
        backupConnection(h, copy);
    exec(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        // Asked again under the write lock: another workstation may have done it meanwhile.
        const auto all = objects();
        if (needed(all)) {
            auto clean = [](QString sql) { return sql.remove(storedNordic()); };
            // Tables are built anew under their own names with their row ids, so the stored
            // order stays; their indexes and triggers go with them and are made again.
            QSet<QString> rebuilt;
            for (const auto& o : all) {
                if (o[0] != QLatin1String("table") || !o[3].contains(storedNordic()))
                    continue;
                const QString& t = o[1];
                const QString tmp = QStringLiteral("korvio_muunnos_") + t;
                QString create = clean(o[3]);
                // CREATE TABLE "name" ( ... : only the name before the column list changes.
                const int paren = create.indexOf(QLatin1Char('('));
                create = QStringLiteral("CREATE TABLE ") + quoteIdentifier(tmp) + QLatin1Char(' ') + create.mid(paren);
                exec(create);
                QStringList cols;
                {
                    Stmt ci(*this, QStringLiteral("SELECT name FROM pragma_table_info(?)"), false);
                    ci.bindText(1, t);
                    while (ci.step())
                        cols << quoteIdentifier(ci.text(0));
                }
                const QString list = cols.join(QStringLiteral(", "));
                exec(QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT rowid, %2 FROM %3").arg(quoteIdentifier(tmp), list, quoteIdentifier(t)));
                exec(QStringLiteral("DROP TABLE ") + quoteIdentifier(t));
                exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdentifier(tmp), quoteIdentifier(t)));
                rebuilt.insert(t);
            }
            for (const auto& o : all) {
                if (o[0] == QLatin1String("table"))
                    continue;
                if (rebuilt.contains(o[2])) {
                    exec(clean(o[3])); // dropped with its table
                } else if (o[3].contains(storedNordic())) {
                    exec(QStringLiteral("DROP %1 %2").arg(o[0].toUpper(), quoteIdentifier(o[1])));
                    exec(clean(o[3]));
                }
            }
        }
        exec(QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_exec(h, "PRAGMA legacy_alter_table = OFF", nullptr, nullptr, nullptr);
        throw;
    }
    exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    schemaChanged();
}

void Connection::ensureCounterTriggers()
{
    // A COUNTER column draws its value when a row is stored without one. The index keeps
    // drawing the next value cheap on large tables.
    //
    // The declared types of every table's columns in one statement: this runs after each
    // table a routine creates, so it must not read the tables one by one.
    struct Counter {
        QString table, column;
    };
    QVector<Counter> counters;
    {
        Stmt all(*this, QStringLiteral("SELECT m.name, p.name, p.type FROM sqlite_master AS m JOIN pragma_table_info(m.name) AS p "
                                       "WHERE m.type = 'table' AND substr(m.name, 1, 7) <> 'sqlite_' ORDER BY m.rowid, p.cid"),
                 false);
        while (all.step())
            if (columnTypeFromDeclared(all.text(2)).autoIncrement)
                counters.push_back({all.text(0), all.text(1)});
    }
    QStringList wanted;
    for (const auto& [t, column] : std::as_const(counters)) {
        const QString trig = QStringLiteral("korvio_counter_") + t + QLatin1Char('_') + column;
        const QString idx = QStringLiteral("korvio_counter_idx_") + t + QLatin1Char('_') + column;
        Stmt chk(*this, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ? AND sql LIKE ?"));
        chk.bindText(1, t);
        chk.bindText(2, QStringLiteral("%SET ") + quoteIdentifier(column) + QStringLiteral(" = (SELECT%"));
        chk.step();
        if (chk.int64(0) > 0)
            continue;
        wanted << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)").arg(quoteIdentifier(idx), quoteIdentifier(t), quoteIdentifier(column));
        wanted << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 FOR EACH ROW WHEN NEW.%3 IS NULL BEGIN "
                                 "UPDATE %2 SET %3 = (SELECT IFNULL(MAX(%3), 0) + 1 FROM %2) WHERE rowid = NEW.rowid; END")
                      .arg(quoteIdentifier(trig), quoteIdentifier(t), quoteIdentifier(column));
    }
    for (const QString& s : wanted)
        exec(s);
    if (!wanted.isEmpty())
        schemaChanged();
}

// ---- Stmt ----

Stmt::Stmt(Connection& c, const QString& sql, bool cached) : conn(c), m_cached(cached)
{
    st = c.prepare(sql, cached);
}

Stmt::~Stmt()
{
    conn.release(st, m_cached);
}

void bindText(sqlite3_stmt* st, int index, const QString& text)
{
    if (text.isEmpty()) {
        sqlite3_bind_text(st, index, "", 0, SQLITE_STATIC);
        return;
    }
    // Texts are stored without NUL characters, however they arrive. A text without
    // surrogate pairs (nearly all) is encoded here into UTF-8, the database's own form, in a
    // buffer kept for the next one; SQLite copies it once.
    thread_local std::string utf8;
    utf8.resize(size_t(text.size()) * 3);
    char* out = utf8.data();
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x80) {
            if (c != 0)
                *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c < 0xE000) {
            out = nullptr;
            break;
        } else {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    if (out) {
        sqlite3_bind_text(st, index, utf8.data(), int(out - utf8.data()), SQLITE_TRANSIENT);
        return;
    }
    if (text.contains(QChar(0))) {
        const QByteArray u = QString(text).remove(QChar(0)).toUtf8();
        sqlite3_bind_text(st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        return;
    }
    // With surrogates, as UTF-16: SQLite converts it as it always has.
    sqlite3_bind_text16(st, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

void bindValue(sqlite3_stmt* st, int index, const QVariant& v)
{
    // Texts and numbers, most of what is bound, straight from the variant without a copy.
    switch (v.typeId()) {
    case QMetaType::QString:
        bindText(st, index, *static_cast<const QString*>(v.constData()));
        return;
    case QMetaType::Double:
        sqlite3_bind_double(st, index, *static_cast<const double*>(v.constData()));
        return;
    default:
        break;
    }
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, index, v.toBool() ? -1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        sqlite3_bind_int64(st, index, v.toLongLong());
        break;
    case QMetaType::Float:
        sqlite3_bind_double(st, index, v.toDouble());
        break;
    case QMetaType::QDate:
        bindText(st, index, storedDateText(v.toDate()));
        break;
    case QMetaType::QDateTime:
        bindText(st, index, storedDateText(v.toDateTime()));
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        bindText(st, index, v.toString());
        break;
    }
}

void Stmt::bindText(int index, const QString& text)
{
    db::bindText(st, index, text);
}

void Stmt::bindInt64(int index, qint64 v)
{
    sqlite3_bind_int64(st, index, v);
}

void Stmt::bind(int index, const QVariant& v)
{
    bindValue(st, index, v);
}

bool Stmt::step()
{
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    raiseSqlite(conn.h, rc, QString::fromUtf8(sqlite3_sql(st)));
}

int Stmt::columnCount() const
{
    return sqlite3_column_count(st);
}

qint64 Stmt::int64(int col) const
{
    return sqlite3_column_int64(st, col);
}

QString Stmt::text(int col) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, col)) : QString();
}

QVariant Stmt::value(int col) const
{
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(st, col);
        if (v >= INT_MIN && v <= INT_MAX)
            return int(v);
        return v;
    }
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, col);
    case SQLITE_TEXT:
        return text(col);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, col)), sqlite3_column_bytes(st, col));
    default:
        return {};
    }
}

} // namespace db
