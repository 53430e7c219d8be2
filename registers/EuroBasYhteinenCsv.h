// The register row view's CSV import: the merge dialog frmYhdistaCSV laid out for the
// register's fields and the file appended through the CSV engine of the data outputs.
#pragma once
#include "output/RsCsv.h"

namespace EuroBasYhteinen {

// Lays out the merge dialog for rs's fields, shows it modally and, when it returns with the
// Tag "aja" and its file exists, imports the file into rs in one transaction; a failing
// line imports nothing and the message names it. Then unloads the dialog.
void se_RsYhdistaCsv(db::Recordset& rs);

} // namespace EuroBasYhteinen
