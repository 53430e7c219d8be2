// Printing a document in the other currency (markkas for a company keeping euros, euros for
// one keeping markkas): the working rows backed up and converted, the print run, and
// everything put back on every way out.
#pragma once
#include "printing/Tulostusajo.h"

#include <functional>

namespace db {
class Database;
}

namespace Module2 {
// The statement that converts every value of a money column by the markka factor: divided
// (marks to euros) or multiplied, unrounded or rounded to cents with a half cent going up
// (Jet's Int rounds down). A name holding a bracket is refused (error 13).
QString fe_MuunnosSql(const QString& taulu, const QString& sarake, bool euroiksi, bool pyorista);
// Divide / multiply every value of the column by the markka factor 5.94573, unrounded, or
// with pyorista rounded to cents, a half cent going up (Null stays Null); the statement's
// text is returned. The statement runs on the database given.
QString fe_MarkatEuroiksiSql(db::Database& kanta, const QString& taulu, const QString& sarake,
                             bool pyorista = false);
QString fe_EurotMarkoiksiSql(db::Database& kanta, const QString& taulu, const QString& sarake,
                             bool pyorista = false);
// The rounded forms, as the conversion of a data folder names them.
QString fe_MarkatEuroiksiSqlPyorista(db::Database& kanta, const QString& taulu, const QString& sarake);
QString fe_EurotMarkoiksiSqlPyorista(db::Database& kanta, const QString& taulu, const QString& sarake);
} // namespace Module2

namespace Valuuttatulostus {

// The print run of the side prints in the other currency now.
bool vastarahassa(bool osto);
// Rows, currency word and cent rounding back as they were before the other-currency print;
// once per such print (the run calls it before its save question, the print itself on
// every way out), nothing otherwise.
void palauta(bool osto);

Tulostusajo::Tulos TulostaLaskuVastarahassa(frmMyyntitilaus& w, bool silmukassa = false);
Tulostusajo::Tulos TulostaLaskuVastarahassa(frmOstotilaus& w, bool silmukassa = false);

// Called with the step number 1 .. 5 as each step of the other-currency print starts; a
// test makes a step fail by throwing from it.
std::function<void(int vaihe)>& vaiheenTarkistus();

} // namespace Valuuttatulostus
