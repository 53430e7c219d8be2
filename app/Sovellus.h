// The desktop program's run from start to end: the Qt windows, the shell's start-up, the
// event loop and an orderly teardown, in that order.
#pragma once
#include <functional>

namespace Sovellus {

// Installs the Qt windows and every subsystem's hooks into the shell; needs the application
// object. aja() calls it; tests that drive the real windows in-process call it too.
void valmistele();

// Runs the program with its command line and returns its exit status. alussa, when given,
// is called once the application object and the window runtime stand, before the start-up
// shows its first window.
int aja(int argc, char** argv, const std::function<void()>& alussa = {});

} // namespace Sovellus
