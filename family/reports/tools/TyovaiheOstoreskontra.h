// The purchase-ledger sibling's work stages: the purchase-invoice stage "ol" and its seller
// register "mk" on the ledger's own seller file. They join the stage launchers of the main
// window (Tyovaihe::kaynnistimet()) when installed.
#pragma once
#include "platform/forms/Form.h"

#include <QString>

namespace Tyovaihe {

// Stage "ol": the currency word from perus.oma, the caption "KORVIO OSTORESKONTRA - " and
// the company name, the main window and the purchase-invoice window. Failures: logged
// (1005, "Työvaihe").
void KaynnistaOstolaskutila();
// Stage "mk" over the seller-register database: the register words, table "Myyjät", the
// caption, the continue panel shown by the flag, the main window maximised and the register
// opened. Failures: logged (7, "Työvaihe").
void KaynnistaMyyjakortisto(const QString& tietokanta, bool jatka);

// Puts the two launchers into Tyovaihe::kaynnistimet().
void asennaOstoreskontra();

} // namespace Tyovaihe

// The purchase-invoice window of stage "ol": the sibling's own window, of which this program
// has only the frame the stage shows.
class frmOstolaskut : public forms::Form {
  public:
    frmOstolaskut();
};
