// The company database (<folder>.kvx): its layout of 20 tables, creating a new one and
// bringing an older one up to date field by field when a company is opened.
#pragma once
#include "platform/db/Database.h"
#include "platform/db/FieldTypes.h"

#include <QString>
#include <QVector>

#include <functional>

namespace KoAstuote {

// ---- Layout ---------------------------------------------------------------------------
struct Kentta {
    QString nimi;
    db::FieldType tyyppi = db::dbText; // dbText (size 255), dbDouble, dbDate or dbMemo
};

struct Taulu {
    QString nimi;
    QVector<Kentta> kentat; // in the order of the table's columns
};

// The 20 tables in creation order with their fields; the supplier register is named by
// Aloitus::gToimittajaTaulu at the time of the call.
QVector<Taulu> yritystietokannanTaulut();
// One table of that layout by name (compared without regard to case); an empty Taulu
// when the layout has no such table.
Taulu yritystietokannanTaulu(const QString& nimi);
// The CREATE TABLE statement of a table in the classic dialect.
QString luontilause(const Taulu& taulu);

// ---- Creation and upgrade ---------------------------------------------------------------
// Creates the company database at the path with all its tables and the indexes of its
// key fields in one transaction, then lets the registers
// open their recordset on it (see kortistonAvaus). Failures go to the error logger
// (24, "KoAstuote", "LuoUusiTietokanta"); an existing file is never overwritten.
void LuoUusiTietokanta(const QString& polku);
// The same database, closed once made, with nothing opened on it; a failure raises (and the
// file may then hold part of the tables).
void LuoTietokanta(const QString& polku);

// Brings the database at gdbkvx up to date by appending the fields that older layouts
// lack and the key indexes it does not have yet. Each step either appends all its fields or none; a failure goes to the error
// logger (7701, "KoAsTuote", "LisaaKentatTietokantaan") and skips the remaining steps,
// and the next opening tries again.
void LisaaKentatTietokantaan();

// Set by the registers at start-up: opens the register recordset on the table of the
// current register kind in a newly created company database. Empty until then, and the
// creation then only creates the tables.
std::function<void(db::Database& kanta)>& kortistonAvaus();

} // namespace KoAstuote
