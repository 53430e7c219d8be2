// Label sheets of register records: every record one label of a sheet of equal labels, four
// lines each (in the product register a line may be a Code 39 barcode), the address labels
// of the register windows, and the routines the windows' hidden menus reach.
#pragma once
#include <QString>
#include <array>

namespace db {
class Recordset;
}

namespace KoRsTulosta {

// Prints every record as a label of an A4 sheet of `sarakkeita` x `riveja` labels (21 /
// columns by 29.7 / rows cm from the offsets 1 and 0.3 cm, text 1.8 cm narrower than the
// label, Times New Roman 10) and ends the job. kentat[1] to kentat[4] are the fields of the
// four lines; in the product stage ("tk") a negative one makes its line the Code 39 barcode
// of field kentat[0]. Runs on the same loop as the label windows' sheets. "Ei
// tulostettavaa." for no records. Failures end the job: (281, "KoRsTulosta",
// "TarratPaperille").
void TarratPaperille(db::Recordset& rs, int sarakkeita, int riveja, const std::array<int, 5>& kentat);

// Address labels (fields 0 to 3) of the window in gTarraIkkuna ("frmRajattu" the subset,
// "frmRivitila" the whole register) after the print start. Failures: (279, "KoRsTulosta",
// "AkTarrat").
void AkTarrat(int sarakkeita, int riveja);

} // namespace KoRsTulosta

namespace KoTulosta {
// The same on the printer as it is set, without a print start. Failures: (279, "KoTulosta",
// "AkTarrat").
void AkTarrat(int sarakkeita, int riveja);
} // namespace KoTulosta

namespace Rekisterilistat {
// Installs the product family's routines behind the register windows' hidden label,
// address and own-printout menus (KoRsTulosta::tulostusHooks()).
void asenna();
} // namespace Rekisterilistat
