// The register kind words: what the register stage code means for captions, file
// dialogs, the expected table and the kind code that the register routines test.
#pragma once

namespace KoAstuote {

// Sets KoGlobaalit::gKortistoSana, gKortistoLajinTaulu and gKortistoTarkenne from
// gTyovaihe, and for "tk", "ak" and "mk" also gKortistoTyyppi ("tuote", "asiakas",
// "toimittaja"); any other code gets the quick register's words and keeps the kind
// code. Failures go to the error logger (23, "KoAstuote", "AsetaSanat").
void AsetaSanat();

// The file-name pattern of the quick register's file dialogs: the database files of every
// program of the product family.
const char* const kPikakortistonTarkenne = "kv?";

} // namespace KoAstuote
