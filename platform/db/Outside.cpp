// Databases from outside the company: the settings that keep what a file's schema carries from
// running, the refusal of a file that cannot be read without it, and the plain copy of tables
// that the program's own connections may attach.
#include "platform/db/DbInternal.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/SqlDialect.h"
#include "platform/runtime/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace db {

namespace {

[[noreturn]] void refuse(const QString& path, const QString& why) {
    throw OutsideDatabaseRefused(korvio::err::DatabaseNotRecognized,
                                 QStringLiteral("Tietokantaa %1 ei luettu: %2")
                                     .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), why));
}

void setOption(sqlite3* h, int option, int value) {
    int inForce = -1;
    // A setting that does not take would leave the file's schema free to run: no file then.
    if (sqlite3_db_config(h, option, value, &inForce) != SQLITE_OK || inForce != value)
        korvio::raise(
            korvio::err::ReservedError,
            QStringLiteral("SQLiten asetusta %1 ei voitu asettaa muualta tulleen tietokannan lukemiseksi.")
                .arg(option));
}

thread_local std::optional<QString> t_computedColumnRefusal;

// Refuses a statement's reading of a computed column of an outside file (below).
int refuseComputedColumns(void* arg, int action, const char* table, const char* column, const char* schema,
                          const char*) {
    if (action != SQLITE_READ || !table || !column || !schema) return SQLITE_OK;
    const Connection& c = *static_cast<const Connection*>(arg);
    if (c.computedColumns.isEmpty()) return SQLITE_OK;
    const QString taulu = QString::fromUtf8(table);
    const QString sarake = QString::fromUtf8(column);
    if (!c.computedColumns.contains(QString::fromUtf8(schema) + QChar(0x1f) + taulu + QChar(0x1f) + sarake))
        return SQLITE_OK;
    const char* file = sqlite3_db_filename(c.h, schema);
    t_computedColumnRefusal =
        QStringLiteral("Tietokantaa %1 ei luettu: sen taulun \"%2\" sarake \"%3\" on laskettu sarake. Muualta "
                       "tulleesta tietokannasta ohjelma lukee vain tallennettuja arvoja, sillä lasketun sarakkeen "
                       "arvon laskee lauseke, jonka tiedoston tekijä on kirjoittanut.")
            .arg(QDir::toNativeSeparators(file && *file ? QString::fromUtf8(file) : c.path), taulu, sarake);
    return SQLITE_DENY;
}

// True when the database file's header asks for WAL (its read or write version is 2).
bool walInHeader(const QByteArray& native) {
    // Without waiting: the file layer refuses anything but a plain file anyway.
    const int fd = openByName(native.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0);
    if (fd < 0) return false;
    unsigned char header[20];
    struct stat st {};
    const bool wal = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                     ::pread(fd, header, sizeof header, 0) == ssize_t(sizeof header) &&
                     (header[18] == 2 || header[19] == 2);
    ::close(fd);
    return wal;
}

} // namespace

void applyOutsideSettings(sqlite3* h) {
    setOption(h, SQLITE_DBCONFIG_DEFENSIVE, 1);
    setOption(h, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0);
    setOption(h, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0);
    setOption(h, SQLITE_DBCONFIG_ENABLE_VIEW, 0);
    // What the file's schema may still compute (a default, a check, a stored computed column
    // as a row is written) makes no value longer than this, nor does anything the program
    // reads: no file of the program holds one, and so a file cannot fill the memory or the
    // disk through one.
    sqlite3_limit(h, SQLITE_LIMIT_LENGTH, kOutsideValueLimit);
}

QByteArray outsideReadingName(const QByteArray& native, const QString& path) {
    struct stat st {};
    const QByteArray wal = native + "-wal";
    const bool walBeside = statByName(wal.constData(), &st, true) == 0;
    if (walBeside && S_ISREG(st.st_mode) && st.st_size > 0)
        refuse(path, QStringLiteral("osa sen tiedoista on vielä sen vieressä olevassa tiedostossa %1 (WAL), ja sen "
                                    "lukeminen kirjoittaisi tiedostoja tietokannan viereen. Avaa tietokanta "
                                    "ohjelmassa, jolla se on tehty, ja sulje ohjelma, jolloin tiedot siirtyvät "
                                    "tietokantaan; yritä sitten uudelleen. Tietokanta on ennallaan.")
                         .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath() + QStringLiteral("-wal"))));
    if (!walBeside && !walInHeader(native)) return native;
    return fileUri(native, "immutable=1");
}

namespace {

// True when the outside file at `path` reads whole as it stands now, on a connection of its
// own with the outside settings (nothing written beside it): SQLite's integrity check finds no
// fault. A file that another program holds for writing right now counts as whole: it is being
// written. Anything else (a fault found, the file gone, no database) is no whole file.
bool readsWholeNow(const QString& path) {
    QByteArray name;
    HeldName held;
    try {
        // As the file is opened for reading: through its folder held open, nothing beside it.
        held = holdDatabaseFolderOrRefuse(path);
        name = outsideReadingName(held.name(), path);
    } catch (const OutsideDatabaseRefused&) {
        return true; // a WAL beside it now holds changes: someone is writing it
    } catch (const korvio::RuntimeError&) {
        return false; // another account's link on the way now: nothing is read through it
    }
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(
        name.constData(), &h,
        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
    bool whole = false;
    if (rc == SQLITE_OK) {
        applyOutsideSettings(h);
        sql::registerFunctions(h);
        sqlite3_busy_timeout(h, 2000);
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(h, "PRAGMA integrity_check(1)", -1, &st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        whole = (rc == SQLITE_ROW &&
                 qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0) ||
                (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(h);
    return whole;
}

} // namespace

void refuseIfChangedWhileRead(sqlite3* h, const QString& path) {
    // Only a file read alone is judged: with another file attached, which one failed is not known.
    for (int i = 0; const char* schema = sqlite3_db_name(h, i); ++i) {
        const char* file = sqlite3_db_filename(h, schema);
        if (file && *file && qstrcmp(schema, "main") != 0) return;
    }
    // SQLite finds a file malformed when its pages change under a reading: what was read before
    // and what is read after no longer fit together. If the file now reads whole, that is what
    // happened; a file that is malformed in itself keeps SQLite's finding.
    if (!readsWholeNow(path)) return;
    refuse(path,
           QStringLiteral("se muuttui kesken lukemisen, kun sitä kirjoitettiin tai sen päälle kopioitiin "
                          "toista tiedostoa. Yritä uudelleen, kun tiedosto on valmis."));
}

void watchComputedColumns(Connection& c, const QString& schema) {
    const QByteArray name = schema.toUtf8();
    auto run = [&](const QByteArray& sql, const QByteArray* table, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(c.h, sql.constData(), int(sql.size()), &st, nullptr);
        if (rc == SQLITE_OK) {
            if (table) {
                sqlite3_bind_text(st, 1, table->constData(), int(table->size()), SQLITE_STATIC);
                sqlite3_bind_text(st, 2, name.constData(), int(name.size()), SQLITE_STATIC);
            }
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                row(st);
        }
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    };
    auto text = [](sqlite3_stmt* st, int i) {
        return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    };
    QList<QByteArray> tables;
    if (!run((QStringLiteral("SELECT name FROM ") + quoteIdentifier(schema) +
              QStringLiteral(".sqlite_master WHERE type = 'table'"))
                 .toUtf8(),
             nullptr, [&](sqlite3_stmt* st) { tables << text(st, 0); }))
        raiseSqlite(c.h, sqlite3_errcode(c.h), c.path);
    // Hidden 2: a column computed at each reading (VIRTUAL). A stored one (3) is read from
    // the file as it stands, and so is left to be read. A table whose columns cannot be told
    // (a virtual table of a module this program lacks) cannot be read by any statement either.
    for (const QByteArray& table : std::as_const(tables))
        run("SELECT name FROM pragma_table_xinfo(?1, ?2) WHERE hidden = 2", &table, [&](sqlite3_stmt* st) {
            c.computedColumns.insert(schema + QChar(0x1f) + QString::fromUtf8(table) + QChar(0x1f) +
                                     QString::fromUtf8(text(st, 0)));
        });
    sqlite3_set_authorizer(c.h, refuseComputedColumns, &c);
}

std::optional<QString> takeComputedColumnRefusal() {
    return std::exchange(t_computedColumnRefusal, std::nullopt);
}

void checkOutsideSchema(sqlite3* h, int rc, const QString& path) {
    if (rc != SQLITE_ROW) {
        // Without trust SQLite refuses the whole schema when any part of it calls a function
        // that may not run from a schema; any other failure is told as for every file.
        const QString msg = QString::fromUtf8(sqlite3_errmsg(h));
        const QLatin1String unsafe("unsafe use of ");
        const qsizetype at = msg.indexOf(unsafe);
        if (at >= 0)
            refuse(path,
                   QStringLiteral("sen rakenne kutsuu funktiota %1, eikä ohjelma suorita muualta tulleen "
                                  "tietokannan rakenteeseen kirjoitettuja funktioita.")
                       .arg(msg.mid(at + unsafe.size()).trimmed()));
        return;
    }
    // A view's rows are computed by a query the file's maker wrote, and could differ from one
    // reading to the next: only tables are read from outside.
    sqlite3_stmt* st = nullptr;
    QString view;
    if (sqlite3_prepare_v2(h, "SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY rowid LIMIT 1", -1,
                           &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        view = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (!view.isNull())
        refuse(path,
               QStringLiteral("siinä on näkymä (view) \"%1\". Muualta tulleesta tietokannasta ohjelma lukee "
                              "vain tauluja, sillä näkymän rivit laskee kysely, jonka tiedoston tekijä on "
                              "kirjoittanut.")
                   .arg(view));
}

Database openOutsideDatabase(const QString& path, bool readOnly) {
    auto d = std::make_shared<DatabaseImpl>();
    d->conn = Connection::acquire(path, false, false, readOnly ? Origin::OutsideReadOnly : Origin::Outside);
    d->name = path;
    d->readOnly = readOnly || d->conn->readOnlyFile;
    return Database(d);
}

void copyOutsideTables(const QString& source, const QString& target, const QStringList& tables) {
    Database lahde = openOutsideDatabase(source, true);
    Connection& l = *lahde.impl()->conn;
    struct Taulu {
        QString nimi;          // as the source spells it
        QStringList sarakkeet; // quoted
        QStringList maaritykset;
    };
    QVector<Taulu> taulut;
    try {
        for (const QString& t : tables) {
            Taulu taulu{lahde.tableName(t), {}, {}};
            if (taulu.nimi.isEmpty())
                korvio::raise(korvio::err::TableNotFound, QStringLiteral("Tietokannassa %1 ei ole taulua %2.")
                                                              .arg(QDir::toNativeSeparators(source), t));
            Stmt sarakkeet(l, QStringLiteral("SELECT name, type, hidden FROM pragma_table_xinfo(?)"), false);
            sarakkeet.bindText(1, taulu.nimi);
            while (sarakkeet.step()) {
                // A virtual table's hidden column, and a column computed at each reading by
                // an expression of the file's maker (VIRTUAL), are no data of the file. A
                // stored computed column's value is, and is read as it stands in the file.
                if (sarakkeet.int64(2) == 1 || sarakkeet.int64(2) == 2) continue;
                const QString nimi = sarakkeet.text(0);
                const QString tyyppi = sarakkeet.text(1).trimmed();
                taulu.sarakkeet << quoteIdentifier(nimi);
                // The layer's own declaration of the type: nothing of the source's text but the
                // column's name reaches the copy's schema. A column without a type keeps none,
                // so its values keep their kinds.
                taulu.maaritykset << (tyyppi.isEmpty()
                                          ? quoteIdentifier(nimi)
                                          : columnDefinition(nimi, columnTypeFromDeclared(tyyppi)));
            }
            taulut << taulu;
        }
    } catch (...) {
        lahde.Close();
        throw;
    }

    Database kohde;
    try {
        kohde = CreateDatabase(target);
    } catch (...) {
        lahde.Close();
        throw;
    }
    Connection& k = *kohde.impl()->conn;
    try {
        k.beginTrans(true);
        k.ensureBegun();
        // The tables as they stand at one moment, though another workstation writes to them.
        lahde.readTransaction([&] {
            for (const Taulu& t : std::as_const(taulut)) {
                k.exec(QStringLiteral("CREATE TABLE ") + quoteIdentifier(t.nimi) + QStringLiteral(" (") +
                       t.maaritykset.join(QStringLiteral(", ")) + QLatin1Char(')'));
                const QString lista = t.sarakkeet.join(QStringLiteral(", "));
                Stmt lue(l,
                         inStoredOrder(l.h, QStringLiteral("SELECT ") + lista + QStringLiteral(" FROM ") +
                                                quoteIdentifier(t.nimi)),
                         false);
                QStringList paikat;
                for (int i = 0; i < t.sarakkeet.size(); ++i)
                    paikat << QStringLiteral("?");
                Stmt kirjoita(k,
                              QStringLiteral("INSERT INTO ") + quoteIdentifier(t.nimi) +
                                  QStringLiteral(" (") + lista + QStringLiteral(") VALUES (") +
                                  paikat.join(QStringLiteral(", ")) + QLatin1Char(')'),
                              false);
                while (lue.step()) {
                    for (int i = 0; i < t.sarakkeet.size(); ++i)
                        sqlite3_bind_value(kirjoita.st, i + 1, sqlite3_column_value(lue.st, i));
                    kirjoita.step();
                    sqlite3_reset(kirjoita.st);
                }
            }
        });
        k.commitTrans();
    } catch (...) {
        if (k.depth > 0) k.rollbackTrans();
        kohde.Close();
        lahde.Close();
        // Made by this call in the caller's own folder: no copy is left half made.
        removeNewDatabase(target);
        throw;
    }
    k.schemaChanged();
    kohde.Close();
    lahde.Close();
}

} // namespace db
