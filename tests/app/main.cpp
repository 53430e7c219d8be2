// GoogleTest, or (with --ohjelma as the first argument) the program itself with a scripted
// user, so that a test can run the whole program in a process of its own and read its exit
// status.
#include "tests/app/Kayttaja.h"
#include "platform/forms/qt/Application.h"
#include "tests/support/TestSupport.h"

#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--ohjelma") == 0) return kayttaja::ajaOhjelma(argc, argv);
    // The program's own application object, as the program runs: every event it hands in is an
    // act of the user.
    testsupport::setApplicationFactory([](int& c, char** v) {
        return std::unique_ptr<QApplication>(new forms::qt::Application(c, v));
    });
    return testsupport::runTests(argc, argv);
}
