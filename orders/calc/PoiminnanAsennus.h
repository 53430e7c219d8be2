// Puts the search-result picking and the register updates of the order calculation into
// the hooks that the registers declare: the double-clicked register rows into the open
// order, and the customer window's refresh before its find. Called once at start-up.
#pragma once

namespace Poiminta {
void asenna();
}
