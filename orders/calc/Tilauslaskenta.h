// Puts the order calculation into the program: installs its routines into the hooks that
// the registers and the shell declare. Called once at start-up by the program.
#pragma once

namespace Tilauslaskenta {
void asenna();
}
