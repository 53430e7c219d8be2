// The invoice database of the family's invoicing program (files *.qcx): the four tables
// Laskuotsikot, Tuoterivit, ALV-erittely and Reskontra, whose column order is part of the
// format, and the two small row databases with the invoice-row layout. Every invoice
// database is an SQLite file that opens in any SQLite tool.
#pragma once
#include <QString>
#include <QVector>

namespace Syotto {

// One column of an invoice table: its name as stored and whether it holds a double
// (otherwise text of 255 characters).
struct Laskusarake {
    QString nimi;
    bool luku = false;
};
struct Laskutaulu {
    QString nimi;
    QVector<Laskusarake> sarakkeet;
};

// The four tables in their creation order, with their columns in stored order.
const QVector<Laskutaulu>& laskutietokannanTaulut();
// The 14 row columns (Tuotenumero to kp-tili) of the two row databases.
const Laskutaulu& tuoteriviapuTaulu();
// CREATE TABLE [name] (...) of a table, in the classic dialect.
QString luontilause(const Laskutaulu& taulu);

// Creates a new invoice database at the path with the four tables, no index and no rows.
// A file already at the path is left untouched and the failure reported (5020, "syotto",
// "LuoSaveTietokanta").
void LuoSaveTietokanta(const QString& polku);
// Makes sure that lasklisa.tmp exists in the company folder; an existing file is kept as
// it is. Failures: (5021, "syotto", "LuoLaskutuslisaApuTietokanta").
void LuoLaskutuslisaApuTietokanta();
// Makes sure that an empty trividb.tmp exists in the temporary folder: an existing one is
// emptied. Failures: (5021, "syotto", "LuoTuoteriviApuTietokanta").
void LuoTuoteriviApuTietokanta();

} // namespace Syotto
