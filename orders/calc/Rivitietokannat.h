// The working row databases of the open sales and purchase document (the rows being
// entered live in a small database of their own in the temporary folder, beside an
// auxiliary copy of the same layout), and the small helper that stores empty texts as Null.
#pragma once
#include "platform/db/FieldTypes.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace Syotto {

// File names in the temporary folder and the table of each side.
inline constexpr const char* kMyRiviDb = "myrividb.tmp";
inline constexpr const char* kMyRivi2 = "myrivi2.tmp";
inline constexpr const char* kOsRiviDb = "osrividb.tmp";
inline constexpr const char* kOsRivi2 = "osrivi2.tmp";
inline constexpr const char* kMyRiviTaulu = "Myyntitilausrivit";
inline constexpr const char* kOsRiviTaulu = "Ostotilausrivit";
// Columns of the company's row table that the working table leaves out (Istunto,
// Tunniste, Tilausnumero, Tilauspäivä, party number): working column i is company column
// i + kOhitetutSarakkeet.
inline constexpr int kOhitetutSarakkeet = 5;

struct Rivisarake {
    QString nimi;
    db::FieldType tyyppi = db::dbText; // dbText (TEXT(255)), dbDouble or dbDate
};

// The working table's columns of a side in column order: 29 for sales, 55 for purchase.
QVector<Rivisarake> tyoriviSarakkeet(bool osto);
QStringList tyoriviSarakenimet(bool osto);
// The CREATE TABLE statement of the working table of a side.
QString tyorivitaulunLuontilause(bool osto);
// Paths of the working database and its auxiliary copy (gTempKansio + name).
QString tyorivitietokanta(bool osto);
QString apurivitietokanta(bool osto);

// Creates or empties the working row database of the side and its auxiliary copy. An
// existing database is emptied and kept with its own layout; a missing one is created.
// The copy is emptied in place, or replaced by a copy of the (emptied or new) database.
// Failures go to the error logger (5021, "syotto").
void LuoMyyntitilausriviApuTietokanta();
void LuoOstotilausriviApuTietokanta();
// The shared body of the two, by side.
void luoTyorivitietokanta(bool osto);

// Null when the text (Null read as empty) is empty after trimming, else the trimmed text.
QVariant TyhjaNulliksi(const QVariant& teksti);

} // namespace Syotto
