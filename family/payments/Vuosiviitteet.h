// The reference numbers with which a company pays its VAT and its employer payments, one
// per year, kept in a small reference database and asked of the user when a year has none;
// and the hint for the letters of a reference-number pattern.
#pragma once
#include <QString>

namespace EuroBasYht2 {

// Creates the reference database with its empty table Viitteet (Vuosi, Viitenumero).
void se_LuoViitetietokanta(const QString& polku);

// The reference number stored for the year. A year without one is asked of the user
// (employer payments when the path contains "viiteta", VAT otherwise) and the answer
// stored; a cancelled or empty answer stores nothing and gives "". The database is created
// when the file is missing.
QString fe_ViitenumeroVuodelle(short vuosi, const QString& polku);

// The hint shown beside a reference-number pattern field while it has the focus.
QString fe_ViitekaavanVinkki();

} // namespace EuroBasYht2
