// Puts the card registers into the program: installs the register core, its views and the
// register windows into the shell's hooks. Called once at start-up by the program.
#pragma once

namespace Kortistot {
void asenna();
}
