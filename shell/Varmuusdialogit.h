// Puts the backup's windows into the hooks of the backup routines: the waiting window of
// the automatic backup and the backup window of the exit offer.
#pragma once

namespace Aloitus {

// Called once at start-up, after the window backend is installed.
void asennaVarmuusdialogit();

} // namespace Aloitus
