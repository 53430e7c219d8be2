// The euro copy of a company's invoicing data kept in Finnish marks: the company folder
// copied into a new folder under the data root and, in the copy only, every money column of
// the invoice databases and register files and the currency marks of the settings files
// converted at 5.94573 marks per euro; a log of the run in the source folder.
#pragma once
#include <QString>

namespace Module2 {

// The whole run with its three questions. The copy is made and converted in a hidden work
// folder of the data root and takes its name only when whole, so the company list never shows
// it half made, not even when the run is killed. A failure stops it: the work is taken away,
// the user is told which file and statement failed, and the log gets no "TILA"; so does a
// folder of the copy's name that another workstation made meanwhile. A full disk is told once,
// as such, whichever step met it, and never reported. Failures of its own steps: (4006,
// "Module2", "KopioiEuroiksi").
void KopioiEuroiksi();
// The proposed folder name: the first four letters of the company folder and "euro", its
// last letter replaced by 1 .. 9 while the name is taken; "" when all are.
QString fe_EuroKansionNimi();

// Each converts the files of its kind in the target folder, every file in one transaction;
// the first failure is reported (code, "Module2:" + routine, the file and the statement),
// leaves that file as it was and ends the routine. True when every file was converted.
bool MuunnaLaskutustietokannat(const QString& kohde);  // *.qcx, 4002
bool MuunnaTuotekortistot(const QString& kohde);       // *.kvt, 4003
bool MuunnaAsiakaskortistot(const QString& kohde);     // *.kvq, 4004
// The text settings files (*.oma that are no databases) of the target written anew from the
// source's: the source folder's path replaced by the target's, the cent rounding to "e", the
// currency word to "EURO" (the line added when missing), a trailing "mk" to "euro".
// Failures: (4005, "Module2:VaihdaPerustietojenHakemistopolku", source "->" target ":" line).
bool VaihdaPerustietojenHakemistopolku(const QString& lahde, const QString& kohde);

} // namespace Module2
