// korvio-tilaus: the desktop program.
#include "app/Sovellus.h"

int main(int argc, char** argv) {
    return Sovellus::aja(argc, argv);
}
