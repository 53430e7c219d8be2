// Joins document printing to the windows below it at start-up.
#pragma once

namespace Tulostus {

// The company list's "Tulostimen kysyminen..." opens the printer question.
void asenna();

// What the order windows' Määritä menu items open: "&Fontit...", "&Logo..." and
// "Vasen marginaali tilauslomakkeeseen...".
void avaaFontit();
void avaaLogot();
void kysyVasenMarginaali();

} // namespace Tulostus
