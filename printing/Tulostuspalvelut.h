// The small printer services every paper printout leans on: the print start, the printer
// switch of layout files, the left margin and its menu, page orientation, the column
// primitives, the font elements of fontit.oma and a printer-state guard.
#pragma once
#include "platform/print/Printer.h"

#include <QString>
#include <QVariant>

namespace EuroBasYht2 {
// Set by the batch print once the printer of the batch is chosen: the print start then
// neither asks nor touches the printer.
extern bool gTulostinValittu;
// Asks for the printer (unless kysytulo.oma says not to) and sets the page up: centimetres,
// solid lines, transparent text. False when the dialog was cancelled or no printer answers.
bool fe_AloitaTulostus();
// The older print start of the family: the default printer, the desktop's printer dialog
// (copies only) of the active window's common dialog (else the main window's) when the
// key chkKysyTulostin of kysytulo.oma is "1", centimetres and the font kept. Draw style and
// text transparency stay as they were. False when no printer answers or the dialog was
// cancelled. Failures: (7277, "EuroBasYht2", "ex_fe_AloitaTulostus").
bool ex_fe_AloitaTulostus();
// The print starts' two shared steps: the default printer made current, and the printer in
// centimetres. Each gives false, after the message "Pulma: Tulostinta ei löydy. ..." and the
// pointer back, when no printer answers.
bool fe_OletustulostinKayttoon();
bool fe_TulostinSenttimetreiksi();
// That message and the pointer back; false.
bool fe_EiTulostinta();
// The printer's font name, size and bold kept over a new page (with its page hook) in
// centimetres; with a mode ("aloitus") only the font is set again. Failures reach the caller.
void se_UusiSivuFonttiSailyttaen();
void se_UusiSivuFonttiSailyttaen(const QString& tila);
// Centimetres, with the font kept.
void se_AsetaSenttimetrit();
} // namespace EuroBasYht2

namespace EuroBasYhteinen {
// The device the first named switch left; an empty name returns to it.
extern QString MuistettuTulostin;
// Makes the installed printer of that name (letter case ignored) current and restores the
// base settings: Times New Roman 10, centimetres, opaque text.
void se_ValitseTulostin(const QString& laitenimi);
} // namespace EuroBasYhteinen

namespace LsTulosta {
// The left print margin in cm from vasmarg.oma of the company folder; 1 when it is missing.
double VasenMarginaali();
// "Vasen marginaali tilauslomakkeeseen...": asks the margin and stores it.
void se_KysyVasenMarginaali();
void AsetaTulostusVaakasuuntaan();
void AsetaTulostusPystysuuntaan();
} // namespace LsTulosta

namespace KoTulosta {
// Prints the value at the current position, cut from its end until it fits the width; the
// caller's value holds the cut text. Nothing for a width of 0 or less or a Null value.
void TulostaSaraanMahtuen(QVariant& arvo, double leveys);
// The same, its failure raised to the caller: for a printer that ends its job once and
// reports once.
void TulostaSaraan(QVariant& arvo, double leveys);
// The same, ending at the right edge of a column of that width starting at CurrentX.
void TulostaOikeaanReunaan(QVariant& arvo, double leveys);
} // namespace KoTulosta

namespace TmvGlobaalit {
// The base font of every print: font element 1 of fontit.oma, else Times New Roman 10.
void AsetaPerusfontti();
// "otsikko", "normaali", a layout mark number n (element n + 1) or "" (the base font).
void AsetaFontti(const QString& elementti);
// Constant text of a layout, in bold; text[n] prints in font element n.
void TulostaVakioteksti(const QString& teksti);
} // namespace TmvGlobaalit

namespace tulostus {

// Puts the printer's scale, font and pen back as they were unless dismissed: a routine
// that fails halfway leaves the printer as it found it.
class TulostintilanVartija {
  public:
    TulostintilanVartija();
    ~TulostintilanVartija();
    TulostintilanVartija(const TulostintilanVartija&) = delete;
    TulostintilanVartija& operator=(const TulostintilanVartija&) = delete;
    void valmis() { m_valmis = true; }

  private:
    print::PrinterState m_tila;
    bool m_valmis = false;
};

// The settings files of printing.
QString kysytuloTiedosto(); // data root
QString fontitTiedosto();   // company folder
QString logotTiedosto();    // company folder
QString vasmargTiedosto();  // company folder

} // namespace tulostus
