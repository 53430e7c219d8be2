// Printing a document in the other currency (markkas for a company keeping euros, euros for
// one keeping markkas): the working rows backed up and converted, the print run, and
// everything put back on every way out.
#pragma once
#include "printing/Tulostusajo.h"

#include <QStringList>

#include <functional>

namespace db {
class Database;
}

namespace Module2 {
// The statement that converts every value of a money column by the markka factor, unrounded:
// divided (marks to euros) or multiplied. A name holding a bracket is refused (error 13).
QString fe_MuunnosSql(const QString& taulu, const QString& sarake, bool euroiksi);
// Divide / multiply every value of the column by the markka factor 5.94573, unrounded (Null
// stays Null); the statement's text is returned. The statement runs on the database given.
QString fe_MarkatEuroiksiSql(db::Database& kanta, const QString& taulu, const QString& sarake);
QString fe_EurotMarkoiksiSql(db::Database& kanta, const QString& taulu, const QString& sarake);

// An amount converted by the markka factor and rounded to cents: the amount taken as the
// decimal it reads as (15 significant digits), divided (marks to euros) or multiplied
// exactly on those digits, and a half cent going away from zero.
double fe_MuunnettuSenteiksi(double maara, bool euroiksi);
// Every listed money column of the table converted as fe_MuunnettuSenteiksi converts one
// amount (Null stays Null), in one UPDATE statement over the table. Nothing changes when the table is missing (3078), a listed column is (3265), a
// name holds a bracket or a value is no number (13). Returns fe_PyoristavaMuunnos's text.
QString fe_MuunnaPyoristaen(db::Database& kanta, const QString& taulu, const QStringList& sarakkeet,
                            bool euroiksi);
// What fe_MuunnaPyoristaen does, for a report: "[table]: [column], ... / 5.94573, sentteihin
// pyöristäen" (" * 5.94573" for marks).
QString fe_PyoristavaMuunnos(const QString& taulu, const QStringList& sarakkeet, bool euroiksi);
// The rounded conversion of one column, as the conversion of a data folder names it.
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
