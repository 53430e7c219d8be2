// The points at which a text import of the order windows starts and ends. A sibling program
// that keeps state of its own around an import installs its work here; unset, they do nothing.
#pragma once
#include <functional>

namespace TmvGlobaalit {

void TuontiAlkaa();
void TuontiPaattyy();

struct Tuontikohdat {
    std::function<void()> alkaa;
    std::function<void()> paattyy;
};
Tuontikohdat& tuontikohdat();

} // namespace TmvGlobaalit
