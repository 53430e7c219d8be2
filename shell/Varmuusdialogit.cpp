/*
 * Installs the waiting window as a lambda hook and has frmVarmuusYhteinen install its own backup
 * window.
 */
#include "shell/Varmuusdialogit.h"

#include "shell/Varmuuskopio.h"
#include "shell/frmVarmuusAutoOdota.h"
#include "shell/frmVarmuusYhteinen.h"

namespace Aloitus {

void asennaVarmuusdialogit() {
    varmuusIkkunat().odotus = [](bool show) { frmVarmuusAutoOdota::nayta(show); };
    frmVarmuusYhteinen::asennaVarmuusikkuna();
}

} // namespace Aloitus
