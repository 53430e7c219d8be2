// Joins the recordset outputs, which the registers call from below, to the print services
// above them. The program calls asenna() once at start-up.
#pragma once

namespace Raportit {

// The paper reports start their jobs through the print start of the print services (the
// printer question and the page set-up); the order windows' statistics and query menus
// get their runs.
void asenna();

} // namespace Raportit
