// Shared main() of every test executable: a QApplication on the offscreen platform, so that
// tests of fonts, printing and windows need no display, in a private home of its own.
#include "tests/support/TestSupport.h"

int main(int argc, char** argv) {
    return testsupport::runTests(argc, argv);
}
