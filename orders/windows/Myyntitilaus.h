// The sales and purchase work stages: their launchers, the company paths they fix, the
// recommended arrangement of the order window beside its register windows, and the state
// of the session that the order windows share.
#pragma once
#include <QString>

namespace Myyntitilaus {

// The session id of this stage: today's date, a blank and the time; every header and row
// saved in one session carries the same text.
extern QString gIstunto;
// The window holds a document loaded from another database (reset by every launcher).
extern bool gAvattuKannasta;

// Opens the sales / purchase stage of the open company over the given company database:
// the main window with the order window, the product window and the customer / supplier
// window. The caller has unloaded the main window first.
void KaynnistaMyyntitilaus(const QString& tietokanta);
void KaynnistaOstotilaus(const QString& tietokanta);
// The data root and the company folder in lower case with a trailing separator.
void AlustaPolut();
// The order window at the top, the product window and the party window side by side below.
void IkkunatSuositusasetelmaan();

// The last stored order number of a side: the first line of the number file, else the
// largest stored number.
QString viimeisinNumero(bool osto);

// Installs the two launchers into the shell's work-stage hooks, and the order windows'
// services into the hooks of the registers and the order calculation.
void asenna();

} // namespace Myyntitilaus
