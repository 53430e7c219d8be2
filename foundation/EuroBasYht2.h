// The shared library module EuroBasYht2: settings files, the tolerant number parser and
// money texts, text helpers, the week number and clock texts, the error logger and the
// data root. Split by topic over several .cpp files.
#pragma once
#include "platform/runtime/RuntimeError.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>

namespace forms {
class Form;
class Control;
class Grid;
class DataControl;
} // namespace forms
namespace db {
class Database;
class Recordset;
} // namespace db

namespace EuroBasYht2 {

// ---- Numbers and money ------------------------------------------------------------------
double fe_yleisval(const QString& text);
double fe_yleisvalEiRaha(const QString& text);
double fe_KaksDes(double value);
int fe_LongArvo(const QVariant& value);

double fe_Muuntokerroin();
QString fe_RahamaaraTapa(const QString& text, int mode);
QString fe_rahamaara(const QString& text);
QString fe_RahamaaraLuvusta(double value);
QString fe_VastaRahamaara(const QString& text);
QString fe_VastaRahamaaraVar(const QVariant& value);
QString fe_Rahayksikko();
QString fe_VastaRahayksikko();
QString fe_ValiRahayksikko();
QString fe_Markka();
QString fe_Euro();
QString fe_RahayksikkoNimeen(const QString& caption);
QString fe_SarakeRahayksikolla(const QString& caption);
QString fe_PyoristaSaannolla(const QVariant& value, const QString& rule, const QVariant& ignored = {});

// ---- Texts ------------------------------------------------------------------------------
QString fe_KorvaaKaikki(const QString& text, const QString& search, const QString& replacement);
QString fe_Kentta(const QString& text, int n, const QString& separator);
QString va(const QString& text, int length);
QString oi(const QString& text, int length);
QString no(const QString& text, int length);
QString fe_IlmanValilyonteja(const QString& text);
QString fe_PoistaMerkki(const QString& text, const QString& character);
int fe_MontakoKertaa(const QString& text, const QString& search);
QString fe_IlmanProsenttimerkkia(const QString& text);

// ---- Dates and time ---------------------------------------------------------------------
int fe_Viikkonumero();
int viikkonumero(const QDate& day);  // the same rule for any day
void se_Odota(double seconds);
QString fe_KelloTunnisteeksi();

// ---- Settings files ---------------------------------------------------------------------
// The section argument of the classic calls is accepted and ignored.
QString fe_LueIni(const QString& path, const QString& section, const QString& key);
QString fe_IniLue(const QString& path, const QString& section, const QString& key);
void se_IniKirjoita(const QString& path, const QString& section, const QString& key, const QString& value);

// ---- Folders and small files --------------------------------------------------------------
// The data root, without a trailing "/"; computed once (see resetCaches()).
QString fe_apppath();
bool fe_OnkoTiedosto(const QString& path);
bool fe_OnkoHakemisto(const QString& path);
QString fe_LueEnsimmainenRivi(const QString& path);

// ---- Files, paths, the workstation drive and file dialogs ---------------------------------
// Paths use "/"; the path helpers take "\\" as a separator too, for paths kept in old files.
// Replaces the file whole by text + CR LF; a failure is silent and leaves the old content
// (a setting that is simply not kept).
void se_KirjoitaTiedosto(const QString& path, const QString& text);
// The same for a number file whose number is handed out only once it is stored (the next
// receipt number): a failure raises, told as rt::notSavedError tells it (the file named, the
// old number kept, why), so that the caller gives no number that the next one would give again.
void se_KirjoitaNumerotiedosto(const QString& path, const QString& text);
bool fe_LuoHakemisto(const QString& path);
void se_LuoKokoPolku(const QString& path);
bool fe_VoikoHakemistoonSiirtya(const QString& path);
bool fe_PoistaTiedosto(const QString& path, int quiet = 0);
double fe_TiedostonKoko(const QString& path);
void se_KopioiTiedosto2(const QString& source, const QString& target, bool overwrite);
// Listing cursor: a mask lists every match at once and gives the first; "" the next.
QString fe_dir(const QString& mask);
QString fe_PaljasTiedosto(const QString& path);
QString fe_PolkuIlmanTiedostoa(const QString& path);
QString fe_TiedostoIlmanPolkua(const QString& path);
QString fe_eiext(const QString& name);
int fe_cposr(const QString& text, const QString& search);
// The workstation drive letter ("c" by default); the mode shows the default folder.
QString fe_LokaaliLevyasema();
QString fe_LokaaliLevyasema(const QString& mode);
void se_LokaaliLevyasemaValikosta();
// The folder that stands for a workstation drive here: the home folder for the default
// drive, /mnt/<letter> for a chosen letter when it is mounted there (else the home folder).
QString fe_LevyasemanKansio(const QString& letter);
// The worker folder "<drive folder>/korvioxh/", created when missing; "" on failure.
QString fe_AikaleimaTyontekijakansio();
} // namespace EuroBasYht2
namespace forms {
class CommonDialog;
class TextBox;
} // namespace forms
namespace EuroBasYht2 {
void se_ValitseTiedosto(forms::CommonDialog& dialog, forms::TextBox& box, const QString& startFolder,
                        const QString& title, const QString& description, const QString& extension);
void se_SyotaTiedosto(forms::CommonDialog& dialog, forms::TextBox& box, const QString& startFolder,
                      const QString& title, const QString& description, const QString& extension);
void se_ValitseSovitus(forms::CommonDialog& dialog, forms::TextBox& box, const QString& startFolder,
                       const QString& title);
// Opens a print-layout file in the text editor, offering to create a missing one.
void se_MuokkaaSovitus(const QString& path);

// ---- Work-time stamps and worker name -------------------------------------------------------
// Mode "alkoi" starts a stay in aikleima.oma of the folder, any other mode ends it. An end that a
// full disk kept from being written is written at the next start of a stay, with the moment the
// stay ended, or by se_AikaleimaOdottavaLoppu.
void se_Aikaleima(const QString& companyName, const QString& folder, const QString& mode);
// Writes such an end now, when there is one (the program ends); quietly, as every stamp.
void se_AikaleimaOdottavaLoppu();
void se_AikaleimaTauko();
void se_AikaleimaKysyTyontekijamaaritys();
QString fe_AikaleimaTyontekijanNimitiedosto();
QString fe_AikaleimaTyontekijanKysymistiedosto();
} // namespace EuroBasYht2
namespace db {
class Database;
class Recordset;
} // namespace db
namespace EuroBasYht2 {
// The open stamp of the running stay (include platform/db/Database.h to use them).
extern db::Database gAikaleimaDb;
extern db::Recordset gAikaleimaRs;

// ---- Error logger -----------------------------------------------------------------------
// Reports the error being handled (call it inside a catch block; outside one the report
// carries error 0) with the location code, module text and routine text of the caller.
void se_Pulma(int code, const QString& module, const QString& routine, const QVariant& ignored = {});
// Reports the given error.
void se_Pulma(const korvio::RuntimeError& error, int code, const QString& module, const QString& routine);

// The number and text of the error being handled (call it inside a catch block; outside
// one: 0 and "").
std::pair<int, QString> fe_NykyinenVirhe();

QString fe_VirheraportinOtsikko();
// The six report lines (no line break after the last).
QString fe_Virheraportti(int number, const QString& message, int code, const QString& module, const QString& routine);
// The support-query text of the problem window's hidden label.
QString fe_TukikyselyTeksti(int number, const QString& message, int code, const QString& module, const QString& routine);
// Appends one record (header, empty line, report, 70 dashes) to virhelog.txt in the data
// root in one write. The problem window's "Lopeta" calls it before ending the program.
void se_LisaaVirhelokiin(const QString& report);
// The line that follows a report in virhelog.txt with what the database engine or a library
// said in its own words: "Lisätieto: " and the words on one line; "" when they said nothing.
QString fe_LisatietoRivi(const QString& detail);
// Those words of the report the problem window is showing ("" when none, or no report is up):
// the window's copy and print carry them below the report, as the log does.
QString fe_NaytettavanLisatieto();

// What the logger needs of the window runtime, installed by it at start-up. Without
// them the report is still logged.
struct PulmaHooks {
    // Shows frmPulma modally with the report and the support-query text. Returns false
    // only when the window has logged the report itself ("Lopeta"); a report whose window
    // could not be shown is logged by the logger.
    std::function<bool(const QString& report, const QString& supportQuery)> naytaPulma;
    // A plain message box.
    std::function<void(const QString& text)> viesti;
    // The mouse pointer back to the default.
    std::function<void()> oletusosoitin;
    // Ends the program at once ("Lopeta" of the problem window); unset: std::exit(0).
    std::function<void()> lopetaOhjelma;
};
PulmaHooks& pulmaHooks();
// Ends the program the orderly way (the hook, which takes the path of File|Quit after its
// question; without one the event loop is ended), never by exit(): windows and databases
// must close before static destruction.
void se_LopetaOhjelma();

// How many failures have been reported in this run: a routine that must know whether the
// routines it called failed (they report and carry on) compares the count before and after.
int fe_PulmiaRaportoitu();

// Runs body; a failure in it is reported with the triple and the fallback is returned,
// the classic "On Error GoTo" tail of a routine in one line.
template <typename F, typename R = std::invoke_result_t<F>>
R suojattu(int code, const QString& module, const QString& routine, F&& body, R fallback = R{})
{
    try {
        return std::forward<F>(body)();
    } catch (...) {
        se_Pulma(code, module, routine);
        return fallback;
    }
}
template <typename F>
    requires std::is_void_v<std::invoke_result_t<F>>
void suojattu(int code, const QString& module, const QString& routine, F&& body)
{
    try {
        std::forward<F>(body)();
    } catch (...) {
        se_Pulma(code, module, routine);
    }
}

// ---- Form-state and grid-width files (windows) ------------------------------------------
// The values of a window's text boxes, check boxes, combo boxes, list boxes and option
// buttons, in creation order; a failure shows its message box.
void se_TallennaFormi(const QString& path, forms::Form& form);
// The same for a window that tells a full disk in its own words: a full disk raises (61), any
// other failure shows se_TallennaFormi's box.
void tallennaFormiTaysiLevyNostaen(const QString& path, forms::Form& form);
void se_LueFormi(const QString& path, forms::Form& form);
// The same with every line passed through the password scrambler (salausHook()).
void se_TallennaFormiSalattuna(const QString& path, forms::Form& form);
void se_LueFormiSalattuna(const QString& path, forms::Form& form);
// The scrambler of the start-up module, installed by it (it lives above the foundation);
// scrambling one line and unscrambling it are the same call, and a scrambled line must
// hold no CR or LF (escape them, as the password options file does). Unset: the scrambled
// files cannot be written or read (error 5).
std::function<QString(const QString& line)>& salausHook();
void se_TallennaGridLeveydet(forms::Form& form, const QString& path);
void se_LueGridLeveydet(forms::Form& form, const QString& path);

// ---- Error messages, support links, timing trace ----------------------------------------
// Message box of the error being handled: "Virhe:" + number, a line feed and its text.
void se_NaytaVirhe(const QString& title);
// Time text of the tick count; mode 3 empties the trace, 1 appends, 2 writes it to
// "~debug.tmp" in the private temporary folder and opens it in the text editor, 4
// writes it to "~debug.tmp" in the company folder. 0: no mode given.
QString fe_DebugAjastin(int mode, const QString& paikka);
// Makes se_Pulma show frmPulma and the logger's messages go through the window runtime.
void se_AsennaPulmaIkkuna();

// ---- Database, grid and window helpers ---------------------------------------------------
bool fe_OnkoTaulu(const QString& dbPath, const QString& table);
// A small database that the company keeps beside its order database (the stock-change log, the
// work-time stamps, the VAT accounts), opened with its table `taulu`, which `luo` makes. A
// missing file is made whole aside, in the work folder this run holds (wherever another account
// renames it), and put at its name in one step, never over a file that another workstation put
// there meanwhile (that one is opened); a file found empty (what a failure or a kill left) gets
// the table in one immediate transaction that looks for it first. Any other file found there is
// opened as it is, its schema unread. A failure leaves no file that was not there and names
// `polku`, never the work folder: a full disk raises 61 naming it.
db::Database fe_AvaaTaiLuoKokonaisena(const QString& polku, const QString& taulu,
                                      const std::function<void(db::Database&)>& luo);
bool fe_RsOnkoTietueita(db::Recordset& rs);
void se_KopioiRsTauluksi(db::Recordset& rs, const QString& dbPath, const QString& table);
bool fe_OnnistuikoKopioiRsTauluksi(db::Recordset& rs, const QString& dbPath, const QString& table);
void se_PalautaTauluAakkostettuna(const QString& dbPath, const QString& table, const QString& copyTable,
                                  const QString& field, const QString& secondField, const QString& orderWord);
// How a caller's variant of the sorted rewrite differs: the second field's direction, the
// report's module text, and whether the invoicing program's row order ("Järjestys" of
// "Tuoterivit" under XC) is read as a number.
struct Aakkostustapa {
    QString toinenSuunta = QStringLiteral("ASC");
    QString moduuli = QStringLiteral("euro:se_PalautaTauluAakkostettuna");
    bool laskurivienJarjestys = true;
};
void se_PalautaTauluAakkostettuna(const QString& dbPath, const QString& table, const QString& copyTable,
                                  const QString& field, const QString& secondField, const QString& orderWord,
                                  const Aakkostustapa& tapa);
void se_RsMuutaInteger(const QString& dbPath, const QString& table, const QString& field, const QString& oldValue,
                       const QString& newValue);
void se_RsMuutaDouble(const QString& dbPath, const QString& table, const QString& field, const QString& oldValue,
                      const QString& newValue);
// The dot copy: "." or "," typed first into a cell takes the text of the same column in
// the row above (the record before, on a bound grid). A failure is logged with 8961,
// "EuroBasYht2" and the routine's name, given by the entry point that was called.
void se_TrueGridPisteellaKopiointi2(forms::Grid& grid,
                                    const QString& rutiini = QStringLiteral("se_TrueGridPisteellaKopiointi2"));
void se_TrueGridPisteellaKopiointi(forms::Grid& grid, forms::DataControl& data,
                                   const QString& rutiini = QStringLiteral("se_TrueGridPisteellaKopiointi"));
void se_AvaaGridSarat(forms::Form& form);
void se_KelaaKentta(forms::Grid& grid, int column);
// The card view's text boxes Text1(i), one per field of rs.
void se_SelaustilaLuvuiksi(db::Recordset& rs, forms::Form& cardView);
void se_KeskitaLomake(forms::Form& form);
int fe_NaytotKpl();
int se_LaskeNaytot();

// Forgets what is computed once (the data root); resetSharedState() calls it.
void resetCaches();

} // namespace EuroBasYht2
