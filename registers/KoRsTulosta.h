// Register printouts: the ten own column printouts per company (defined in frmOmatuloste),
// label sheets from the row view and the subset window, and the search result's list,
// side-by-side and card printouts.
#pragma once
#include "platform/db/Recordset.h"

#include <QString>
#include <array>
#include <functional>

namespace forms {
class Menu;
}

namespace KoRsTulosta {

// Own printout n (0..9) of the row view ("frmRivitila") or the subset window ("frmRajattu"):
// the definition dialog, saving the definition to "aktulos<n>.oma" ("pktulos<n>.oma" in
// the quick register) and printing. Failures: (4046, "KoRsTulosta", "OmatulosteAk").
void OmatulosteAk(const QString& lahde, int n);

// The definition dialog's loop over one definition file: read it, show the dialog over the
// fields of the shared register recordset, write it back, and print the rows `lahde` gives
// (a test print shows the dialog again; the save-only choice prints nothing). `nimea`
// gets the printout's menu name. Failures reach the caller.
void OmatulosteDialogilla(const QString& tiedosto, const std::function<db::Recordset()>& lahde,
                          const std::function<void(const QString&)>& nimea);

// The definition file of own printout n for the open register kind.
QString fe_OmatulosteTiedosto(int n);

// The row segments handed to the printout engine, rows 0..9 each ended by ";".
struct OmatulosteListat {
    QString kentat, otsikot, leveydet, muodot;
};

// ---- Label sheets ---------------------------------------------------------------------------

// "tarrat &arkille" of the row view ("frmRivitila") or the subset window ("frmRajattu"):
// hands a copy of the window's rows (the row view's copy on its current row) to the label
// dialog with the stage code as its settings key, and restores the printer's font after
// it. Failures: (5463, window name, "mnuTarratArkille_Click").
void TarratArkille(const QString& lahde);

// One text line of a label: a field of the record (kentta >= 0) or a typed text, its format
// (0 left, 1 right within the print width, 2 money, 3 money and the currency word, 4 money
// and " euroa", 5 money and " €") and font. An empty source prints nothing.
struct TarraRivi {
    int kentta = -1;
    QString teksti;
    // The line is the sheet's barcode (TarraArkki::viivakoodi, drawn at the line's place; it
    // leaves the print position where the next line starts) instead of a text.
    bool viivakoodi = false;
    int muoto = 0;
    double koko = 10;
    QString fontti = QStringLiteral("Arial");
    bool lihava = false;
    bool kursiivi = false;
};

// A sheet in millimetres and what goes on it.
struct TarraArkki {
    int rinnan = 3;
    int alekkain = 6;
    double korkeus = 42.3;
    double leveys = 70;
    double alueenLeveys = 70;
    double ylaReuna = 0;
    double vasenReunus = 0;
    std::array<TarraRivi, 5> rivit;
    // true: the current record on every label for `arkkia` full sheets; false: every record
    // from the first, each on `tarraa` consecutive labels.
    bool samaa = true;
    int arkkia = 1;
    int tarraa = 1;
    // Set by label windows that need more than the record's own fields: the text of a line,
    // the labels of the current record in the "each" mode (instead of tarraa), and what is
    // drawn below the lines at the label's left edge x (a barcode), or on the line marked
    // as the barcode line.
    std::function<QString(db::Recordset&, const TarraRivi&)> arvo;
    std::function<int(db::Recordset&)> tarroja;
    std::function<void(db::Recordset&, double x)> viivakoodi;
};

// Prints label sheets of rs on the current printer (a test stops at the end of the first
// sheet). "Ei tulostettavaa." when rs has no records. Failures: (281, "KoRsTulosta",
// "TarratPaperille").
void TarratPaperille(db::Recordset& rs, const TarraArkki& arkki, bool testi = false);

// ---- Search-result printouts ----------------------------------------------------------------

// "&Paperille (listamuodossa)": every field of every row as a column list, font size 8.
void HakutulosListana(db::Recordset& rs, const QString& otsikko);
// "Rivit &vierekkäin, Kentät allekkain (N)": asks N, then landscape pages of field names and
// N rows side by side.
void RivitVierekkain(db::Recordset& rs);
// The same with N given; nothing for N below 1.
void se_RivitVierekkain(db::Recordset& rs, int n);
// One row as a card of its own sheet: the caption in bold, then each field name padded with
// dots to the longest name, a blank and the value.
void KorttiPaperille(db::Recordset& rs, const QString& otsikko);
// "&Kaikki rivit paperille (A4 per rivi)": asks, then every row of a copy as a card.
void KaikkiKortteina(db::Recordset& rs, const QString& otsikko);

// The register window whose records the address labels print ("frmRajattu" or
// "frmRivitila"), set by the label menus.
extern QString gTarraIkkuna;

// ---- What the windows above the register core install ------------------------------------
struct TulostusHooks {
    // Shows the label dialog modally with the rows, its settings key and a caption (empty:
    // its own caption).
    std::function<void(db::Recordset& rivit, const QString& avain, const QString& otsikko)> hintalaput;
    // Renames own-printout item n of the row view.
    std::function<void(int n, const QString& teksti)> nimeaOmatuloste;
    // The product family's routines behind the register windows' hidden menus: the address
    // label dialog (labels across and down, for the window in gTarraIkkuna), matrix-printer
    // address labels and the address list of a window, and the product register's own
    // printout n of a window.
    std::function<void()> osoitetarrat;
    std::function<void(const QString& ikkuna)> matriisitarrat;
    std::function<void(const QString& ikkuna)> osoitteisto;
    std::function<void(const QString& ikkuna, int n)> omatulosteTk;
};
// Runs a hidden menu's family routine; one that is not installed raises (3251) into the
// menu handler's report.
void ajaPiilotettu(const std::function<void()>& rutiini);
void ajaPiilotettu(const std::function<void(const QString&)>& rutiini, const QString& ikkuna);
void ajaPiilotettu(const std::function<void(const QString&, int)>& rutiini, const QString& ikkuna, int n);
TulostusHooks& tulostusHooks();
// "Tarrat arkille" of the row view and the subset window: greyed, with the reason in its
// tooltip, while no label routine is installed; otherwise left as the role made it.
void HarmaaTarratIlmanTulostusta(forms::Menu& valikko);

} // namespace KoRsTulosta
