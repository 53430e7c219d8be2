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
// Divide / multiply every value of the column by the markka factor 5.94573, unrounded;
// the statement's text is returned.
QString fe_MarkatEuroiksiSql(db::Database& kanta, const QString& taulu, const QString& sarake);
QString fe_EurotMarkoiksiSql(db::Database& kanta, const QString& taulu, const QString& sarake);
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
