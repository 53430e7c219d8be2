// EuroBasYht2 and EuroBasYhteinen: helpers on databases and recordsets: table lookup,
// a recordset copied into a new table, a table rewritten in order, the typed replacements,
// an empty record inserted and a damaged database rebuilt.
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/Helpers.h"

#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A table or field name put between brackets; a name that would end the brackets early
// is refused, so a name can never change what a statement does.
QString br(const QString& name) {
    // Raising here keeps the name out of the SQL text. Table and field names given by callers
    // should pass through this function in new statements too.
    if (name.contains(QLatin1Char(']')) || name.contains(QLatin1Char('[')))
        korvio::raise(korvio::err::TypeMismatch, QStringLiteral("Kelvoton nimi: ") + name);
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// The column type of the copy: every classic type keeps its own, so that the copy a
// permanent sort refills its table from holds every column as it was.
QString typeClause(const db::Field& f) {
    // A field that reports no size gets 255; the size is used by the text and binary types only.
    const int size = f.Size() > 0 ? f.Size() : 255;
    switch (f.Type()) {
    case db::dbBoolean:
        return QStringLiteral("] BIT,");
    case db::dbByte:
        return QStringLiteral("] BYTE,");
    case db::dbInteger:
        return QStringLiteral("] SHORT,");
    case db::dbLong:
        return QStringLiteral("] LONG,");
    case db::dbCurrency:
        return QStringLiteral("] CURRENCY,");
    case db::dbSingle:
        return QStringLiteral("] SINGLE,");
    case db::dbDouble:
        return QStringLiteral("] DOUBLE,");
    case db::dbDate:
        return QStringLiteral("] DATETIME,");
    case db::dbBinary:
        return QStringLiteral("] BINARY (") + QString::number(size) + QStringLiteral("),");
    case db::dbText:
        return QStringLiteral("] TEXT (") + QString::number(size) + QStringLiteral("),");
    case db::dbLongBinary:
        return QStringLiteral("] LONGBINARY,");
    case db::dbMemo:
        return QStringLiteral("] MEMO,");
    }
    // A type not listed above is stored as memo.
    return QStringLiteral("] MEMO,");
}

// Drops any table of the target name, creates it from the recordset's fields and fills it, by one
// statement where possible and otherwise row by row. Errors are thrown on to the two public
// wrappers.
void kopioiRsTauluksi(db::Recordset& rs, const QString& dbPath, const QString& table) {
    db::Database d = db::OpenDatabase(dbPath);
    // The drop and the creation run before either transaction starts, so a rollback below undoes
    // the copied rows but does not bring the earlier table back.
    if (d.tableName(table) == table) d.Execute(QStringLiteral("DROP TABLE ") + br(table));
    QString sql = QStringLiteral("CREATE TABLE ") + br(table) + QStringLiteral(" (");
    QStringList names;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const db::Field f = rs.Fields(i);
        // The closing bracket is cut off because typeClause supplies it: "[Nimi" and "] TEXT
        // (40)," join into "[Nimi] TEXT (40),".
        sql += br(f.Name()).chopped(1) + typeClause(f);
        names << f.Name();
    }
    // Takes away the comma after the last column, so the recordset must have at least one field.
    sql.chop(1);
    sql += QLatin1Char(')');
    d.Execute(sql);
    // A recordset over one whole table of this same file is copied by one statement; the
    // row-by-row walk stays for everything else, and for a table whose rows no longer match
    // what the recordset holds (rows added or deleted since it opened).
    const QString source = rs.Name();
    // The single statement reads the stored table, so the recordset has to come from this same
    // file and its name has to be a table there. The target itself cannot be the source, as it has
    // just been created empty.
    if (rs.databasePath() == d.path() && !source.isEmpty() && d.tableName(source) == source &&
        source != table) {
        QStringList columns;
        for (const QString& n : names)
            columns << br(n);
        const QString list = columns.join(QLatin1Char(','));
        const int count = rs.RecordCount();
        d.BeginTrans();
        try {
            d.Execute(QStringLiteral("INSERT INTO ") + br(table) + QStringLiteral(" (") + list +
                      QStringLiteral(") SELECT ") + list + QStringLiteral(" FROM ") + br(source));
            // A differing count shows that the table no longer matches the recordset. The insert
            // is then undone and the walk below copies what the recordset holds.
            if (d.RecordsAffected() == count) {
                d.CommitTrans();
                // The walk leaves the recordset past its last record.
                if (count > 0) {
                    // Moving past the last record gives callers the same end position whichever
                    // way the rows were copied.
                    rs.MoveLast();
                    rs.MoveNext();
                }
                return;
            }
            d.Rollback();
        } catch (...) {
            d.Rollback();
            throw;
        }
    }
    db::Recordset target = d.OpenRecordset(table, db::dbOpenDynaset);
    d.BeginTrans();
    try {
        // MoveFirst fails on an empty recordset, so an empty source just leaves an empty table.
        if (rs.RecordCount() > 0) {
            rs.MoveFirst();
            while (!rs.Eof()) {
                target.AddNew();
                // Values are matched by field name, and one transaction covers all rows, so a
                // failure midway leaves no partial copy.
                for (const QString& n : names)
                    target[n] = rs[n].Value();
                target.Update();
                rs.MoveNext();
            }
        }
        d.CommitTrans();
    } catch (...) {
        d.Rollback();
        throw;
    }
    target.Close();
}

// Builds the ORDER BY part from a sort word. The second field is both read and written: the two
// PAIKKA words fill in "Nimi" when the caller gave none.
QString orderClause(const QString& field, const QString& word, QString& second) {
    const QString f = br(field);
    if (word == QLatin1String("PAIKKANOUSEVA") || word == QLatin1String("PAIKKALASKEVA")) {
        if (second.isEmpty()) second = QStringLiteral("Nimi");
        // These words sort by the Paikka column whatever field was given, from its sixth character
        // on: "12345 Turku" sorts as "Turku".
        return QStringLiteral("ORDER BY Trim(Mid([Paikka],6)) ") +
               (word == QLatin1String("PAIKKANOUSEVA") ? QStringLiteral("ASC") : QStringLiteral("DESC"));
    }
    // Joining with an empty text turns Null into text that VAL accepts. Sorting by value puts 9
    // before 10, where a text sort would put "10" first.
    if (word == QLatin1String("NUMEERINEN"))
        return QStringLiteral("ORDER BY VAL('' & ") + f + QStringLiteral(") ASC");
    if (word == QLatin1String("NUMEERINENLASKEVA"))
        return QStringLiteral("ORDER BY VAL('' & ") + f + QStringLiteral(") DESC");
    // Values that are no dates sort as 1.1.100, so they come first in rising order and last in
    // falling order, and CDATE is not given a text it cannot convert.
    if (word == QStringLiteral("PÄIVÄMÄÄRÄ") || word == QStringLiteral("PÄIVÄMÄÄRÄLASKEVA"))
        return QStringLiteral("ORDER BY IIF(ISDATE('' & ") + f + QStringLiteral("), CDATE('' & ") + f +
               QStringLiteral("), CDATE('1.1.100')) ") +
               (word == QStringLiteral("PÄIVÄMÄÄRÄ") ? QStringLiteral("ASC") : QStringLiteral("DESC"));
    // Only the two directions can follow a field name.
    const QString dir =
        word.trimmed().toUpper() == QLatin1String("DESC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    return QStringLiteral("ORDER BY ") + f + QLatin1Char(' ') + dir;
}

// Chooses how a value is written as a literal and how an empty old value is matched in muuta.
enum class Laji { Teksti, Kokonaisluku, Liukuluku, Paivamaara };

// One UPDATE of the field from the old value to the new one. Values become literals of
// the field's type through the one quoting helper; a text that is no number or date
// raises error 13 before anything runs.
void muuta(const QString& dbPath, const QString& table, const QString& field, const QString& oldValue,
           const QString& newValue, Laji laji) {
    // The forNew flag matters for floating-point fields only: an empty new value becomes Null,
    // while an empty old value is still made a number to compare with, and the condition adds the
    // Null rows.
    const auto literal = [&](const QString& v, bool forNew) -> QString {
        switch (laji) {
        case Laji::Teksti:
            return db::sql::quote(v);
        case Laji::Kokonaisluku:
            return v.isEmpty() ? QStringLiteral("Null") : QString::number(rt::CLng(v));
        case Laji::Liukuluku:
            if (forNew && v.isEmpty()) return QStringLiteral("Null");
            // Seventeen significant digits carry a double through text unchanged, and
            // QString::number writes a decimal point whatever the locale, as SQL needs.
            return QString::number(rt::Val(EuroBasYhteinen::fe_yleisValString(v)), 'g', 17);
        case Laji::Paivamaara:
            // The year-first form leaves no doubt about the order of day and month: 5 March 2024
            // becomes #2024-03-05#.
            return v.isEmpty() ? QStringLiteral("Null")
                               : QLatin1Char('#') + rt::DateValue(v).toString(QStringLiteral("yyyy-MM-dd")) +
                                     QLatin1Char('#');
        }
        return {};
    };
    const QString f = br(field);
    QString where;
    // In SQL nothing equals Null, so an empty old value needs IS NULL. For text it matches both
    // the empty string and Null; for whole numbers and dates it matches Null alone.
    if (laji == Laji::Teksti)
        where = f + QStringLiteral(" = ") + literal(oldValue, false) +
                (oldValue.isEmpty() ? QStringLiteral(" OR ") + f + QStringLiteral(" IS NULL") : QString());
    else if (laji == Laji::Liukuluku)
        where = f + QStringLiteral(" = ") + literal(oldValue, false) +
                (oldValue.trimmed().isEmpty() ? QStringLiteral(" OR ") + f + QStringLiteral(" IS NULL")
                                              : QString());
    else if (oldValue.isEmpty())
        where = f + QStringLiteral(" IS NULL");
    else
        where = f + QStringLiteral(" = ") + literal(oldValue, false);
    db::Database d = db::OpenDatabase(dbPath);
    // All rows that hold the old value are changed, not just one.
    d.Execute(QStringLiteral("UPDATE ") + br(table) + QStringLiteral(" SET ") + f + QStringLiteral(" = ") +
              literal(newValue, true) + QStringLiteral(" WHERE ") + where);
}

// Rebuilds source into newPath; true when it completed.
bool pelasta(const QString& sourcePath, const QString& newPath, const EuroBasYhteinen::Pelastustapa& tapa) {
    // The pointer is set back after the guarded call, which counts on suojattu returning the
    // fallback false on an error instead of throwing.
    forms::setMousePointer(forms::vbHourglass);
    bool ok = EuroBasYht2::suojattu(
        tapa.koodi, tapa.moduuli, tapa.rutiini,
        [&] {
            // Whatever stands at newPath is deleted before the source is even opened, so the two
            // paths must never be the same file.
            if (QFileInfo::exists(rt::findPath(newPath))) rt::Kill(newPath);
            db::Database src = db::OpenDatabase(sourcePath);
            db::Database dst =
                db::CreateDatabase(newPath, QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0"));
            QStringList tables;
            // The engine's own MSys tables are left out, since the new file gets its own; tables
            // starting with zz come along only when tapa asks for them.
            for (const QString& t : src.getTableDefs().names())
                if (!t.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive) &&
                    (tapa.zzTaulut || !t.startsWith(QLatin1String("zz"), Qt::CaseInsensitive)))
                    tables << t;
            // All tables are created before any rows are copied. Only the tables and their fields
            // are carried over here; indexes, relations and queries are not.
            for (const QString& t : tables) {
                const db::TableDef from = src.getTableDefs()[t];
                db::TableDef to = dst.CreateTableDef(t);
                const db::FieldDefs fields = from.Fields();
                for (int i = 0; i < fields.Count(); ++i) {
                    const db::FieldDef f = fields[i];
                    db::FieldDef nf = to.CreateField(f.Name(), f.Type(), f.Size());
                    // The attributes travel with the field, so that a counter field stays one;
                    // fe_OnkoLaskuri recognises counters by this value.
                    nf.setAttributes(f.Attributes());
                    // Empty strings are allowed whatever the source field said, so that a stored
                    // one cannot stop the copying.
                    if (f.Type() == db::dbText || f.Type() == db::dbMemo) nf.setAllowZeroLength(true);
                    to.Fields().Append(nf);
                }
                dst.getTableDefs().Append(to);
            }
            for (const QString& t : tables) {
                db::Recordset in = src.OpenRecordset(t, db::dbOpenSnapshot);
                db::Recordset out = dst.OpenRecordset(t, db::dbOpenTable);
                const int n = in.FieldCount();
                // Each table has its own transaction. A failure empties the table being copied and
                // ends the rebuild with false, but the tables finished before it remain in the new
                // file.
                dst.BeginTrans();
                try {
                    while (!in.Eof()) {
                        try {
                            out.AddNew();
                            for (int i = 0; i < n; ++i)
                                out[in.Fields(i).Name()] = in.Fields(i).Value();
                            out.Update();
                        } catch (const korvio::RuntimeError& e) {
                            // Only the error for a deleted record is tolerated; any other ends the
                            // rebuild. CancelUpdate drops the half-filled row so that the next
                            // AddNew starts afresh.
                            if (e.number != korvio::err::RecordDeleted) throw;
                            out.CancelUpdate();
                            // Either the damaged record is passed over, or the table's
                            // copy ends with the records before it.
                            if (tapa.poistettuLopettaaTaulun) break;
                        }
                        in.MoveNext();
                    }
                    dst.CommitTrans();
                } catch (...) {
                    dst.Rollback();
                    throw;
                }
            }
            // Both files are closed before success is returned, since the caller may go on to copy
            // one over the other.
            dst.Close();
            src.Close();
            return true;
        },
        false);
    forms::setMousePointer(forms::vbDefault);
    return ok;
}

} // namespace

namespace EuroBasYht2 {

// False also covers a database that could not be opened, so it does not prove that the table is
// missing.
bool fe_OnkoTaulu(const QString& dbPath, const QString& table) {
    return suojattu(
        2024, QStringLiteral("euro:fe_OnkoTaulu"), dbPath + QLatin1Char(':') + table,
        [&] { return db::OpenDatabase(dbPath).hasTable(table); }, false);
}

// Besides answering, this makes sure of a current record: when there is none it moves to the
// first. A recordset that already stands on a record is not moved, and other errors count as
// having no records.
bool fe_RsOnkoTietueita(db::Recordset& rs) {
    try {
        if (rs.RecordCount() < 1) return false;
        try {
            (void)rs.getBookmark();
        } catch (const korvio::RuntimeError& e) {
            if (e.number != korvio::err::NoCurrentRecord) return false;
            rs.MoveFirst();
        }
        return true;
    } catch (...) {
        return false;
    }
}

// Does the same work as fe_OnnistuikoKopioiRsTauluksi but gives the caller no sign of failure; use
// that one when a later step depends on the copy.
void se_KopioiRsTauluksi(db::Recordset& rs, const QString& dbPath, const QString& table) {
    suojattu(2006, QStringLiteral("euro"), QStringLiteral("se_KopioiRsTauluksi"),
             [&] { kopioiRsTauluksi(rs, dbPath, table); });
}

// Ask this before se_PalautaTauluAakkostettuna, which empties the table and relies on the copy to
// fill it again.
bool fe_OnnistuikoKopioiRsTauluksi(db::Recordset& rs, const QString& dbPath, const QString& table) {
    return suojattu(
        2006, QStringLiteral("euro"), QStringLiteral("fe_OnnistuikoKopioiRsTauluksi"),
        [&] {
            kopioiRsTauluksi(rs, dbPath, table);
            return true;
        },
        false);
}

void se_PalautaTauluAakkostettuna(const QString& dbPath, const QString& table, const QString& copyTable,
                                  const QString& field, const QString& secondField,
                                  const QString& orderWord) {
    se_PalautaTauluAakkostettuna(dbPath, table, copyTable, field, secondField, orderWord, Aakkostustapa{});
}

// Empties the table and refills it from copyTable in the wanted order. The copy must already hold
// all the rows, and it is dropped once the refill succeeds.
void se_PalautaTauluAakkostettuna(const QString& dbPath, const QString& table, const QString& copyTable,
                                  const QString& field, const QString& secondField, const QString& orderWord,
                                  const Aakkostustapa& tapa) {
    QString word = orderWord;
    // For this product code the order column of this table is sorted by value instead of as text.
    // ASC becomes the rising numeric word, and anything else the falling one.
    if (tapa.laskurivienJarjestys && gTuotekoodi == QLatin1String("XC") && table == QLatin1String("Tuoterivit") &&
        field == QStringLiteral("Järjestys"))
        word =
            word == QLatin1String("ASC") ? QStringLiteral("NUMEERINEN") : QStringLiteral("NUMEERINENLASKEVA");
    // Holds the statement being run and lives outside the try, so that the report at the end can
    // show which one failed. It stays empty if the failure came earlier.
    QString statement;
    try {
        db::Database d = db::OpenDatabase(dbPath);
        // A copy is needed because orderClause may fill it in, so it must run before the tail is
        // built.
        QString second = secondField;
        const QString order = orderClause(field, word, second);
        const QString secondDir = tapa.toinenSuunta.trimmed().toUpper() == QLatin1String("DESC")
                                      ? QStringLiteral(" DESC")
                                      : QStringLiteral(" ASC");
        const QString tail = second.isEmpty() ? QString() : QStringLiteral(", ") + br(second) + secondDir;
        // SELECT * needs a copy with the same columns as the table, which is how kopioiRsTauluksi
        // creates it.
        const QString insert = QStringLiteral("INSERT INTO ") + br(table) +
                               QStringLiteral(" SELECT * FROM ") + br(copyTable) + QLatin1Char(' ');
        const auto refill = [&](const QString& sql) {
            // Emptying and refilling are one transaction: a refill that fails leaves the
            // table with its rows and the copy where it was.
            d.BeginTrans();
            try {
                if (d.tableName(table) == table) {
                    statement = QStringLiteral("DELETE * FROM ") + br(table);
                    d.Execute(statement);
                }
                statement = sql;
                d.Execute(statement);
                statement = QStringLiteral("DROP TABLE ") + br(copyTable);
                d.Execute(statement);
                d.CommitTrans();
            } catch (...) {
                d.Rollback();
                throw;
            }
        };
        const bool numeric =
            word == QLatin1String("NUMEERINEN") || word == QLatin1String("NUMEERINENLASKEVA");
        try {
            refill(insert + order + tail);
        } catch (const korvio::RuntimeError&) {
            // A failed numeric sort gets a second try. The rollback has already put back both the
            // table and its copy, so the refill can start again, now by the plain field, ascending
            // whatever direction was asked and without the second field.
            if (!numeric) throw;
            forms::MsgBox(QStringLiteral("kentässä ") + field +
                              QStringLiteral(" muitakin kuin numeerisia arvoja"),
                          forms::vbOKOnly, QStringLiteral("NUMEERINEN AAKKOSTUS EI ONNISTU !"));
            refill(insert + QStringLiteral("ORDER BY ") + br(field) + QStringLiteral(" ASC"));
        }
    } catch (...) {
        se_Pulma(2012, tapa.moduuli, statement);
    }
}

void se_RsMuutaInteger(const QString& dbPath, const QString& table, const QString& field,
                       const QString& oldValue, const QString& newValue) {
    suojattu(8285, QStringLiteral("euro"), QStringLiteral("se_RsMuutaInteger"),
             [&] { muuta(dbPath, table, field, oldValue, newValue, Laji::Kokonaisluku); });
}

// The match is an exact equality, so the old value has to give the stored number in full, not a
// rounded form of it.
void se_RsMuutaDouble(const QString& dbPath, const QString& table, const QString& field,
                      const QString& oldValue, const QString& newValue) {
    suojattu(9285, QStringLiteral("euro"), QStringLiteral("se_RsMuutaDouble"),
             [&] { muuta(dbPath, table, field, oldValue, newValue, Laji::Liukuluku); });
}

} // namespace EuroBasYht2

namespace EuroBasYhteinen {

void se_JarjestaTaulu(const QString& dbPath, const QString& table, const QString& copyTable,
                      const QString& field, const QString& orderWord) {
    // No second field is passed, yet the two PAIKKA words still add Nimi as one inside
    // orderClause.
    EuroBasYht2::se_PalautaTauluAakkostettuna(dbPath, table, copyTable, field, QString(), orderWord);
}

// The whole value is compared, not single bits: 49 is a counter, but 51 is not.
bool fe_OnkoLaskuri(int attributes) {
    return attributes == 49;
}

// An empty new value is written as an empty string, not as Null, unlike in the number and date
// variants.
void se_RsMuutaString(const QString& dbPath, const QString& table, const QString& field,
                      const QString& oldValue, const QString& newValue) {
    EuroBasYht2::suojattu(8283, QStringLiteral("euro"), QStringLiteral("se_RsMuutaString"),
                          [&] { muuta(dbPath, table, field, oldValue, newValue, Laji::Teksti); });
}

// An empty new date clears the field to Null.
void se_RsMuutaDate(const QString& dbPath, const QString& table, const QString& field,
                    const QString& oldValue, const QString& newValue) {
    EuroBasYht2::suojattu(8284, QStringLiteral("euro"), QStringLiteral("se_RsMuutaDate"),
                          [&] { muuta(dbPath, table, field, oldValue, newValue, Laji::Paivamaara); });
}

// Makes room before the current record by adding one at the end and shifting the contents down.
// With A B C D and B current, the rows pass through A B C D D, A B C C D and A B B C D to A _ B C
// D.
void se_RsLisaaEteen(db::Recordset& rs) {
    EuroBasYht2::suojattu(7231, QStringLiteral("EuroBasYhteinen"), QStringLiteral("se_RsLisaaEteen"), [&] {
        if (rs.RecordCount() < 1) return;
        // The position is noted before AddNew, as it marks both where the shifting stops and which
        // record is emptied.
        const db::Bookmark target = rs.getBookmark();
        const int n = rs.FieldCount();
        // Counter fields are not written, so their numbers stay in place while the other contents
        // move down one record.
        std::vector<bool> counter(n);
        for (int i = 0; i < n; ++i)
            counter[i] = fe_OnkoLaskuri(rs.Fields(i).Attributes());
        rs.AddNew();
        rs.Update();
        db::Recordset clone = rs.Clone();
        // The shifting counts on the added record being the last one; the clone then keeps one
        // record ahead of rs towards the start.
        rs.MoveLast();
        clone.MoveLast();
        // Working from the end upwards copies each record before it is overwritten; the other
        // direction would repeat the first one all the way down.
        while (rs.getBookmark() != target) {
            clone.MovePrevious();
            rs.Edit();
            for (int i = 0; i < n; ++i)
                if (!counter[i]) rs.Fields(i) = clone.Fields(i).Value();
            rs.Update();
            rs.MovePrevious();
        }
        // The loop ends on the target, whose contents are now also in the next record, so its
        // fields can be cleared to Null.
        rs.Edit();
        for (int i = 0; i < n; ++i)
            if (!counter[i]) rs.Fields(i) = QVariant();
        rs.Update();
    });
}

// Runs with the default settings, and the outcome is not returned to the caller.
void se_PelastaTietokanta(const QString& sourcePath, const QString& newPath) {
    pelasta(sourcePath, newPath, Pelastustapa{});
}

void se_PelastaTietokanta(const QString& sourcePath, const QString& newPath, const Pelastustapa& tapa) {
    pelasta(sourcePath, newPath, tapa);
}

void se_PelastaTietokantaPaikallaan(const QString& dbPath) {
    // The rebuilt file is made beside the database, and the original is replaced only after the
    // rebuild has completed; a failed one leaves it as it was.
    const QString temp = foundation::joinPath(QFileInfo(dbPath).path(), QStringLiteral("~pelapu.tmp"));
    if (pelasta(dbPath, temp, Pelastustapa{})) {
        EuroBasYht2::suojattu(2049, QStringLiteral("euro"), QStringLiteral("se_PelastaTietokanta"), [&] {
            // Another workstation working in the database would lose its work.
            if (db::isInUse(dbPath)) korvio::raise(3045);
            rt::FileCopy(temp, dbPath);
        });
    }
    // The work file is removed whether or not the rebuild and the copy succeeded.
    QFile::remove(rt::findPath(temp));
}

} // namespace EuroBasYhteinen
