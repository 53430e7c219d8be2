// The register state that every register window and routine reads (the kind words, the
// register's database and table, and the one register recordset the views share), and
// the key-sending wrapper that keeps the keyboard lock states.
#pragma once
#include "platform/db/Recordset.h"
#include "shell/Tyovaihe.h"

#include <QString>

namespace KoGlobaalit {

// Kind words set by KoAstuote::AsetaSanat from gTyovaihe.
extern QString gKortistoSana;       // "tuote", "asiakas", "tavarantoimittaja", "" (captions, filters)
extern QString gKortistoLajinTaulu; // the table a database of this kind should hold
extern QString gKortistoTarkenne;   // extension offered by the register's file dialogs (no dot)

// The register recordset: a dynaset over gKortistoTaulu of gdbKortisto that the row view,
// the card view and the subset view all bind to. Nothing while no register is open.
extern db::Recordset gKortistoRs;

// The register's database path ("" when no register is open), its table and the kind
// code ("tuote", "asiakas", "toimittaja", "pika") live in the shell's stage module.
using Tyovaihe::gdbKortisto;
using Tyovaihe::gKortistoTaulu;
using Tyovaihe::gKortistoTyyppi;

// Sends keys in the classic syntax ("{TAB}", "+{TAB}", "{UP}{DOWN}") to the focused
// control of the active window, waiting for them to be handled when wait is true, and
// puts Caps Lock, Num Lock, Insert and Scroll Lock back as they were before. Failures go
// to the error logger (4086, "KoGlobaalit", "LahetaNappaimia").
void LahetaNappaimia(const QString& nappaimet, bool odota);

} // namespace KoGlobaalit
