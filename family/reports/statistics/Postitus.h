// The mailing-list tables of the housing-company program (product code XF): shareholders,
// current residents, and both, one row per letter with two names on a row when two parties
// share an address. The SQL report window builds them when it loads under XF.
#pragma once
#include <QString>

namespace Postitus {

// Each empties its table in the database (creating it when missing), fills it from the
// housing-company tables and the company's settings, removes the later copies of equal rows
// and pairs two parties of one address into one row, in one transaction. Failures reach the
// caller (the report window's load).
void OsakkaatPostitukseen(const QString& kanta);
void AsukkaatPostitukseen(const QString& kanta);
void OsakkaatJaAsukkaatPostitukseen(const QString& kanta);

// Puts the three into the SQL report window; the program calls it once at start-up.
void asenna();

} // namespace Postitus
