// Barcodes drawn on the printer: Code 128 set C (and the Finnish bank barcode built on it),
// Code 39 and EAN-13. Bars are filled rectangles whose edges fall on whole device pixels,
// so a scanner reads them from paper and from a rendered page alike.
#pragma once
#include <QString>

#include <utility>
#include <vector>

namespace EuroBasYhteinen {

// ---- Code 128 set C --------------------------------------------------------------------
// Value strings hold one character per symbol character, its code the value + 32: start C
// is the character 137, stop 138.

// The digits with their 7-3-1 check digit appended (non-digits count 0).
QString fe_LisaaTarkiste731(const QString& numerot);
// (105 + the sum of each two-digit pair's value times its position from 1) mod 103.
int fe_Code128Tarkiste(const QString& numerot);
// The value string of an even number of digits: start C, the pairs, the check, stop. The
// empty text for an odd count or a non-digit.
QString fe_Code128C(const QString& numerot);
// The module string ("1" dark, "0" light) of a value string: 11 modules a character, 13
// for the stop. An unknown character gives the empty text.
QString fe_Code128Bitit(const QString& merkit);
// The runs of dark modules of a module string, each as its first module and the module
// after its last (counted from 0), left to right: one filled box each when drawn.
std::vector<std::pair<int, int>> tummatJaksot(const QString& bitit);

// ---- The bank barcode (domestic account, version 1 markka / 2 euro) ----------------------
// A reference is usable when it is empty or 4 to 20 digits whose last one is its 7-3-1
// check digit; blanks between groups are allowed and dropped.
bool fe_ViiteKelpaa(const QString& viite);
// The 54 digits of the symbol: version, account machine form, amount in cents, reference,
// due date (a Finnish date text; anything else gives 000000), "0000" and the 7-3-1 check.
// The empty text for an account that fails the check or a reference that is not usable.
QString fe_PankkiviivakoodinNumerot(const QString& tili, const QString& viite, double summa,
                                    const QString& erapaiva);
// The same as a Code 128 value string (start, 27 pairs, check, stop: 332 modules).
QString fe_Pankkiviivakoodi(const QString& tili, const QString& viite, double summa, const QString& erapaiva);
// Draws a module string as the bank barcode at (x, y) of the current scale (0 gives 5 and
// 25): 10.5 cm wide in whole-pixel modules, 1.1 cm high. Gives back the bar height in
// device pixels (0 for an empty string). The print job stays open and the printer's
// scale, pen and fill are as they were.
int se_PiirraViivakoodi(const QString& bitit, double x, double y);
// Draws a module string in centimetres: from (x, y), leveys wide and korkeus high, each run
// of dark modules one filled box on the module edges x + i * leveys / modules. A zero
// argument gets its default (5, 25, 1.1, 10), written back to the caller. The printer is
// left in centimetre scale with an opaque font background and a line width of 1; an empty
// module string draws and changes nothing.
void piirraModuulitCm(const QString& bitit, double& x, double& y, double& korkeus, double& leveys);

// ---- Code 39 -----------------------------------------------------------------------------
// The modules of "*" + text + "*": 14 a character (narrow 1, wide 2, a 2-module gap); a
// character outside the 44 of Code 39 (lower case among them) gives 14 light modules.
QString fe_Code39Bitit(const QString& teksti);
// The symbol 0.4 inch high at the current position, 0.0092 inch a module, with its
// characters in Arial 7 under it. Bold, italic and underline are left off.
void se_TulostaCode39(const QString& teksti);

} // namespace EuroBasYhteinen

namespace EuroBasTuko {

// Empty when the code is 13 digits whose last one is the check digit; else a reason.
QString fe_TarkistaEan13(const QString& koodi);
// The check digit of the first 12 digits of a 12- or 13-digit text; empty otherwise.
QString fe_Ean13Tarkiste(const QString& numerot);
// Parity of the left half for the first digit ("AAAAAA" for 0 ... "ABBABA" for 9).
QString fe_Ean13Pariteetti(int ensimmainen);
QString fe_Ean13KoodiA(int numero);
QString fe_Ean13KoodiB(int numero);
QString fe_Ean13KoodiC(int numero);
// The 95 modules of a valid 13-digit code; empty for an invalid one.
QString fe_Ean13Bitit(const QString& koodi);
// The symbol with its digits at the current position. A 12-digit code gets a leading 0;
// an invalid code prints nothing. leveys in cm (0: nominal); korkeus in cm as text (empty
// or 0: nominal, "1/2": low). The printer's settings are put back.
void se_TulostaEan13(const QString& koodi, double leveys = 0, const QString& korkeus = QString());

} // namespace EuroBasTuko

namespace tulostus {

// The bank barcode of the document in the sales window at txtViivakoodiX, txtViivakoodiY
// (cm) of viivakdi.oma: with tila above 0 always (the layout words pass 1), otherwise only
// when its chkViivakoodi is "1". Account PANKKI1; reference header row 4; amount the final
// total and due date header row 3, unless header row 7 holds a delivery method (then 0 and
// none). An invalid account prints nothing; an unusable reference prints nothing and says
// why. The print job stays open.
void ViivakoodiLaskuun(int tila = 0);
// The same barcode on a sheet that holds three documents one above the other: paikka (1 to
// 3, from the top) is the document's place on the sheet. The symbol, 10 cm wide and 1.1 cm
// high, stands at txtViivakoodiX (cm) and 15 mm above the foot of that third of the page.
// Afterwards the printer is in millimetres with its line width as it was; the job stays open.
void ViivakoodiLaskuun3ps(int tila = 0, int paikka = 1);

} // namespace tulostus
