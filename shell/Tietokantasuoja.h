// The companies' databases are never written over by an output of the program: an export, a
// CSV or text file, a PDF or a backup copy named after a company database of the data root (or
// of the open company), or after its journal, is refused with a Finnish message that names the
// file. The runtime asks this module through its protected-file test, installed at start-up.
#pragma once
#include <QString>

namespace Aloitus {

// The refusal of writing the file `polku` (its folders' links resolved): "" unless it is the
// database of a company folder directly under the data root (the folder's name and ".kvx",
// without regard to case), the open company's database, or the "-journal", "-wal" or "-shm"
// file of one.
QString fe_TietokannanKirjoituskielto(const QString& polku);
// Makes fe_TietokannanKirjoituskielto the runtime's protected-file test (start-up does it).
void asennaTietokantasuoja();

} // namespace Aloitus
