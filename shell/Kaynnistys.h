// Start-up and exit of the program: the entry point (company list or a quick start from
// the command line), the ways out, the opening of a company, and the hooks through which
// later subsystems join the opening of a company.
#pragma once
#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Recordset;
}

namespace Aloitus {

// Shared state of the run.
extern bool gYritysAvattu;         // a company has been opened in this run
extern bool gLopetetaan;           // between a quit or change-of-company request and the main window's Unload
extern bool gSilmukassa;           // a long loop of an order window is running
extern QString gUudenTilauksenPvm; // date of a new order ("d.M.yyyy"), reset by the main window's Load

constexpr const char* kOhjelmanOtsikko = "KORVIO TILAUSTENKÄSITTELY";
constexpr const char* kLopetusKysymys = "Lopetetaanko Korvio Tilaustenkäsittely?";

// What later subsystems add to the opening of a company; an unset hook is skipped.
struct Liitokset {
    // Opens the stock-change log of gFirmanPolku.
    std::function<void()> alustaVarastonmuutosloki;
    // Writes the company's VAT accounts file ("perusalv.oma") when missing; the main
    // window's datALV is bound to it afterwards.
    std::function<void()> alustaPerusAlv;
    // Ends the program once every window is unloaded (the desktop quits its event loop).
    std::function<void()> lopetaOhjelma;
};
Liitokset& liitokset();

// The file-creation mask of the process: whatever the program creates (the data root,
// company folders, databases, settings, the error log, backups) gets no rights for other
// users; the group gets read and write unless the user's own mask withholds more than the
// group's write right. Folders are then made 0770 and files 0660 under the usual mask 022.
void se_AsetaLuontioikeudet();
// The entry point. komentorivi is the whole argument text: "<database path under the data
// root>*<mode>" opens that company at once. Returns false when the program must end at
// once (a second copy, a refused password, a failure before any window was shown).
bool Main(const QString& komentorivi = {});
// Opens the company owning the database straight into the sales stage, or the purchase
// stage when the mode is exactly "ostotilaus".
void Pikakaynnistys(const QString& tietokanta, const QString& tila);
// Tiedosto|Lopeta once a company is open: asks, stamps the end of work, unloads every
// window and ends the program.
void Lopeta();
// Tiedosto|Lopeta of the company list: asks and ends the program; no work-time stamp.
void LopetaYrLuett();
// Opens the company of a folder of the company list (folder path without a trailing "/"):
// sets the company variables, upgrades the database, and opens the sales stage, leaving
// the trace file "siiryrit.txt" in the data root. The company list must already be gone.
void AvaaYritys(const QString& kansio, const QString& nimi);
// Deletes the working row databases of the temporary folder that exist; each name that
// existed is true in the answer (myrividb, myrividb2, osrividb, osrividb2).
QList<bool> PoistaTyotiedostot();
// The program's temporary folder in gTempKansio, made now when start-up found no room for it
// (the company list needs none): true when it is there. On a disk still without room the user
// is told, naming the folder it was to be made in, and false is the answer; the work that
// needs the folder (opening or creating a company) then stops.
bool TempKansioValmis();
// Unloads every loaded window, the last loaded first.
void PuraIkkunat();
// Unloads every loaded window, the last loaded first, and ends the program.
void LopetaOhjelma();

// The name of field n (0-based) of a recordset.
QString KentanNimi(db::Recordset& rs, int n);

} // namespace Aloitus

namespace EuroBasYht2 {
// The warning text of a data-root path holding characters that upset the database engine
// or batch files ("" when the path is fine).
QString fe_AsennuspolunVaroitus(const QString& polku);
// Shows that warning for fe_apppath(); start-up goes on.
void se_TarkistaAsennuspolku();
} // namespace EuroBasYht2

namespace basVersio {
// gVersioPvm := the version date of the program.
void se_AsetaVersio();
} // namespace basVersio
