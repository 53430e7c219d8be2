// The layout-file print engine of the order windows: one print state per run, the side
// descriptor through which the sales and purchase windows take part, the line lexer, the
// page count and row slots, the line interpreter of the own-layout print and the document
// print, and the variable printer's general vocabulary.
#pragma once
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tulostus {

struct Tulostustila;

// What a print run needs of its order window. The order windows fill the hooks in;
// a hook left empty contributes nothing (an empty value, no row text).
struct TulostusPuoli {
    bool myynti = true;
    QString ikkuna;         // "frmMyyntitilaus" / "frmOstotilaus": error reports
    QString rivitietokanta; // working rows in the temporary folder
    QString rivitaulu;
    QString kopiomaaraAvain; // basic setting of the copy count

    // The snapshot of the working rows; by default the table of the side's working row
    // database in the temporary folder.
    std::function<db::Recordset(Tulostustila&)> avaaRivit;
    // Commits the window's grids; fetches the VAT breakdown.
    std::function<void()> varmistaGriditiedot;
    std::function<void()> laskeAlvErittely;
    // Text of the totals block row (2 discount, 4 rounding) and the header's pallet count.
    std::function<QString(int rivi)> summa;
    std::function<QString()> lavamaara;
    // The window holds a delivery note (the document print blanks row blocks then).
    std::function<bool()> lahete;

    // Vocabulary of the window: the value of a name, or nothing when the name is not known.
    std::function<std::optional<QVariant>(Tulostustila&, const QString& nimi)> sanasto;
    // Row printers: print the current row of gTulostusrivit at CurrentY (the engine moves on).
    std::function<void(Tulostustila&)> tulostaTuoterivi;
    std::function<void(Tulostustila&)> tulostaLaheterivi;
    // Carried sums, the sum line and the totals block; headings of the row columns.
    std::function<void(Tulostustila&)> tulostaSiirtosummat;
    std::function<void(Tulostustila&)> tulostaSummarivi;
    std::function<void(Tulostustila&)> tulostaLoppusummat;
    std::function<void(Tulostustila&)> tulostaRiviotsikot;
    std::function<void(Tulostustila&)> tulostaLaheteotsikot;
    // A frame of kind "1" .. "4" drawn on the current page.
    std::function<void(Tulostustila&, const QString& tapa)> piirraKehys;
};

TulostusPuoli& myyntipuoli();
TulostusPuoli& ostopuoli();

// Own layout (the user's file, names it in messages) or the document print of a kind.
enum class Tulostustapa { Omalomake, Asiakirja };

// The state of one print run. Prints never overlap, so the one running is reachable
// through nykyinenTulostus() by the routines it calls.
struct Tulostustila {
    const TulostusPuoli* puoli = nullptr;
    Tulostustapa tapa = Tulostustapa::Omalomake;
    QString sovitus; // layout file path

    // Page count and row slots.
    int Sivumaara = 0;
    int RivipaikatViimeinen = 0;
    int RivipaikatMuut = 0;
    int LoppusummaRivit = 0;
    int RivipaikkaSivulla = 0;
    int SivunRivipaikat = 0;
    int NieltavatRivit = 0;
    bool RivitLoppu = false;
    bool RivipaikkaTyhja = false;
    bool LoppusummatTulostettu = false;
    bool SiirtosummaOdottaa = false;
    bool SivuTaynna = false;

    // Interpreter flags.
    bool Rivitila = false;
    bool Ohitustila = false;
    bool TyhjennaLohko = false;
    bool EiRivinsiirtoa = false;

    // Copy, columns, currency.
    QString KopioTeksti;
    std::array<double, 13> SarakeLeveydet{};
    std::array<QString, 13> SarakeOtsikot{};
    std::array<int, 14> SarakeJarjestys{}; // 1..13
    // The delivery-note columns 0..6 (saratla2.oma), kept apart from the product columns.
    std::array<double, 7> LaheteLeveydet{};
    std::array<QString, 7> LaheteOtsikot{};
    std::array<int, 8> LaheteJarjestys{}; // 1..7
    double RiviSarakevali = 0.25;
    double BruttoOikeaReuna = 0;
    bool TulostetaanVastarahassa = false;

    // What the classic program kept in globals.
    int gSivunumero = 0;
    db::Database rivikanta;
    db::Database rekisterikanta; // the company database, opened by the first register word
    std::map<QString, db::Recordset> rekisteririvit; // register records read, by table and key
    db::Recordset gTulostusrivit;
    std::array<double, 6> gSiirtosummat{};
    std::array<double, 8> gValisummat{};
    bool gPakkauslista = false;

    // Expansions of the line loop.
    int rivinumero = 0; // running row number of "(*)"
    QString muistettuRivi;
    bool dynriviPysaytetty = false;
    // A "@DYNRIVI" layout measured against the paper (AlustaTulostusLuvut): its slot counts
    // are the rows that fit, and the height the lines after it take on a page before the last.
    bool dynriviMitattu = false;
    double dynriviAlaosa = 0, dynriviRivi = 0, dynriviTeksti = 0;
    QStringList toistolohko;
    int toistokohta = -1; // index of the block line last given; -1: no repetition
    int rivilaskuri = 0;  // lines processed on this page

    // Row settings of the company folder, read at the run's first row.
    bool riviasetuksetLuettu = false;
    QString nettohintaKentta;    // ntoahin.oma: the column holding the net unit price
    bool vapaaReuna = false;     // vapaa.oma: name-only rows start at the margin
    bool eiSiirtosummia = false; // siirsumm.oma: no carried-sums line

    QString alkutulostin;  // the printer the run started on
    QString sivunTulostin; // the printer the previous layout page started on
    int riveja = 0;        // records of gTulostusrivit in this copy
};

Tulostustila* nykyinenTulostus();

// ---- Layout lines ----------------------------------------------------------------------

struct Sana {
    QString teksti;
    int sarake = 1; // grid column of its first character, 1-based
};
// Splits a layout line into words: blanks separate, "<...>" adds its characters blanks
// included (a literal without ">" runs to the end of the line), a TAB is a blank.
std::vector<Sana> pilkoSanoiksi(const QString& rivi);
// x in cm of grid column c on a page of printable width leveys.
double sarakkeenX(int sarake, double marginaali, double leveys);

// ---- Page count ----------------------------------------------------------------------

// Row slots of the last page and of other pages as the layout lines give them.
struct Rivipaikat {
    int viimeinen = 0;
    int muut = 0;
};
Rivipaikat laskeRivipaikat(const QStringList& rivit, bool myynti);
// Pages for n rows: 0 when no count of pages can hold them (the layout gives too few slots).
int sivumaara(int viimeinen, int muut, int rivit, int loppusummarivit);

// Counts slots and pages of the layout for the run's rows (the classic AlustaTulostusLuvut).
// A "@DYNRIVI" layout repeats its row line as far as the paper goes: its slots per page
// are the row lines that fit between where that line begins and what the layout prints
// after it, so that a long order runs over as many pages as it needs, the page count
// planning them, instead of past the foot of the paper.
void AlustaTulostusLuvut(Tulostustila& t);

// The heights a "@DYNRIVI" layout's lines take on a page, in the printer's current units,
// measured with the base font of the rows: where the row line begins, what the lines after
// it take on the last page and on the pages before it, and one row line's advance and text
// height. `loyty` is false for a layout without the line.
struct DynrivinMitat {
    bool loyty = false;
    double alku = 0, alaosaViimeinen = 0, alaosaMuut = 0, rivi = 0, teksti = 0;
};
DynrivinMitat mittaaDynrivi(const QStringList& rivit);
// Copies of the sales own-layout print: one per pallet when the layout prints "@LAVA".
int TulostusLavamaara(Tulostustila& t, int kopiot);

// ---- Runs ---------------------------------------------------------------------------------

// The own-layout print of a window through the layout file the user picked.
void TulostaLomake(const TulostusPuoli& puoli, const QString& sovitus);
// The copies of a document print through its layout (the caller has chosen the layout and
// asked nothing yet); each copy is a print job of its own. vastarahassa: the rows are in
// the other currency (the column titles name it). False when a failure ended the print
// (it has been reported).
bool TulostaAsiakirja(const TulostusPuoli& puoli, const QString& sovitus, int kopiot,
                      bool pakkauslista = false, bool vastarahassa = false);

// One request of a row slot (product rows, or delivery-note rows that keep the same room
// but print no sums).
void Rivipaikka(Tulostustila& t, bool laheterivi);

// The variable printer: a "@" or "#" word of a layout; the layout path names the file in
// the unknown-code message (empty in the document print).
void TulostaMuuttuja(Tulostustila& t, const QString& sana, const QString& sovitus);

// The frame request channel (kind "1" .. "4").
extern QString gRaamiTapa;
extern int gRaamiLaskuri;
void Kehyspyynto(Tulostustila& t, const QString& tapa);

} // namespace tulostus
