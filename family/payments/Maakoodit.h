// Country codes of payment files and supplier cards: the built-in table of countries with
// their Finnish names, the name of a code, the chooser and the codes written into files.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

namespace SEPA {

// The country table in code order: the two-letter code, one blank and the Finnish name.
// Greece is "EL" and the United Kingdom "UK" here, as the tax administration names them.
const QStringList& fe_Maataulukko();

// No mode: the Finnish name of the code's first two characters (trimmed, upper-cased), or
// those characters and " (tunnistamaton)". Mode "3": the code picked in frmMaakoodi, ""
// when cancelled. Any other mode: "".
QString fe_ISOMaa(const QString& koodi, const QVariant& tapa = {});

// The ISO 3166-1 alpha-2 code to write into a payment file for a code of the table: the
// first two characters trimmed and upper-cased, with EL written GR and UK written GB. The
// table keeps its own codes for display.
QString fe_MaakoodiTiedostoon(const QString& koodi);

// Opens the standards body's country-code list in the web browser.
void se_AvaaMaakoodiluettelo();

} // namespace SEPA
