// Puts the start-up back as a fresh program has it: no windows, the run lock released and
// every hook a test installed for the start-up, the work phases and the backup removed.
#pragma once
#include "platform/forms/Forms.h"
#include "shell/Ajolukko.h"
#include "shell/Kaynnistys.h"
#include "shell/Salasanat.h"
#include "shell/Tyovaihe.h"
#include "shell/Varmuuskopio.h"
#include "shell/frmYritykset.h"

namespace shelltest {

inline void nollaaAloitus()
{
    forms::resetAll();
    Aloitus::se_VapautaAjolukko();
    Aloitus::liitokset() = {};
    Tyovaihe::kaynnistimet() = {};
    Aloitus::yritysluettelonIkkunat() = {};
    Aloitus::salasanaKysely() = {};
    Aloitus::varmuusIkkunat() = {};
}

} // namespace shelltest
