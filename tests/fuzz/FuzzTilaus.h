// The state of the order-window harnesses: a fresh company, the stock-change log closed
// before it, nothing left unsaved, and the order arithmetic and sales routines installed as
// start-up installs them. One lives for one input; its windows are closed at its end.
#pragma once
#include "tests/fuzz/FuzzYritys.h"

#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Tilauslaskenta.h"
#include "orders/windows/Myyntitilaus.h"
#include "registers/Varastonmuutosloki.h"

namespace fuzz {

class Tilausyritys {
  public:
    Tilausyritys() : m_yritys(), m_siivous() {
        LsGlobaalit::gMuutoksiaTallentamatta = false;
        Tilauslaskenta::asenna();
        Myyntitilaus::asenna();
    }

  private:
    // Made before the windows' cleanup, so it is undone after it.
    struct Uusi {
        Uusi() {
            Varastonmuutosloki::vml_Sulje();
            uusiYritys();
        }
    };
    Uusi m_yritys;
    Siivous m_siivous;
};

} // namespace fuzz
