// Basic settings of the company (perus.oma) and the paper column files of printed order
// rows, read by key with the default files written when missing.
#pragma once
#include <QString>
#include <QStringList>

namespace LsPerustiedot {

QString Perustieto_ex(const QString& key);
// A value that Perustieto_ex gives for the key in this program only, until it is taken
// away; perus.oma itself is not touched, so other workstations keep reading the company's
// own value (a print in the other currency switches the cent rounding this way).
void asetaOhitus(const QString& key, const QString& value);
void poistaOhitus(const QString& key);
void LuoOletusPerustiedot();
// The lines of the default perus.oma of the company `nimi` whose folder is `kansio` (its
// layout templates named in that folder).
QStringList oletusPerustiedot(const QString& nimi, const QString& kansio);

// The delivery-note flag of the classic calls: only whether it is given matters.
QString Saratieto(const QString& key, bool lahete = false);
// The column whose print position is the given one; -1 when no column has it.
int SaraJarjestyksessa(int position, bool lahete = false);
void LuoOletusSaratiedot(bool lahete = false);
// The lines a new paper column file gets ("OTSIKKO0 = numero", "LEVEYS0 = 1,1", ...).
QStringList oletusSaratiedot(bool lahete = false);

// Writes the default screen-column file "saratruu.oma" of the company folder: 14 columns,
// each shown at the width 645.1654. Failures: (5002, "LsPerustiedot",
// "LuoOletusRuutuSaratiedot").
void LuoOletusRuutuSaratiedot();

// The file that Saratieto reads: "saratla2.oma" for delivery notes, "saratos.oma" in
// the purchase stage, else "sarat.oma" (company folder).
QString saratiedosto(bool lahete);

} // namespace LsPerustiedot
