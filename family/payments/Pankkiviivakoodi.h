// EuroBasYhteinen, the IBAN-based bank barcodes: version 4 (domestic reference) and
// version 5 (RF creditor reference) as Code 128 C value strings, their drawing on the
// printer in centimetres, and one record of a bank's reference-payment file as a
// readable line. Failures go to the caller.
#pragma once
#include <QString>

namespace EuroBasYhteinen {

// The 54 digits of a version 4 and a version 5 barcode: version, the IBAN's check digits
// and account (16), the amount in cents (8; zeros unless 0 < amount < 1 000 000), the
// reference part, the due date yymmdd (zeros for an empty or unreadable date). Blanks in
// the reference (groups of five or four) do not count. The empty text when the IBAN is
// not valid, the reference does not give digits only, or the check digits of an RF
// reference (version 5) are wrong.
QString fe_Pankkiviivakoodi4Numerot(const QString& iban, const QString& viite, double summa,
                                    const QString& erapaiva);
QString fe_Pankkiviivakoodi5Numerot(const QString& iban, const QString& viite, double summa,
                                    const QString& erapaiva);
// The same as Code 128 C value strings (start, 27 pairs, check, stop); empty as above.
QString fe_Pankkiviivakoodi4(const QString& iban, const QString& viite, double summa,
                             const QString& erapaiva);
QString fe_Pankkiviivakoodi5(const QString& iban, const QString& viite, double summa,
                             const QString& erapaiva);

// Draw a module string ("1" dark, "0" light) at x, y (cm), height and width in cm; a
// zero argument gets its default (5, 25, 1.1, 10), written back to the caller. An empty
// string draws nothing and changes nothing. Centimetre scale, opaque font background and
// a line width of 1 are set for the drawing.
// Ends the print job afterwards; the settings stay as drawn.
void se_TulostaViivakoodiSivu(const QString& bitit, double& x, double& y, double& korkeus, double& leveys);
// Puts the line width, scale mode and font background back afterwards; the job stays open.
void se_PiirraViivakoodiCm(const QString& bitit, double& x, double& y, double& korkeus, double& leveys);

// One record of a reference-payment file as text: a batch header "0", a payment "3" or
// correction "5" (61 characters), batch totals "9" (after writing 80 dashes to the file
// open as number 2); any other record comes back as it is.
QString fe_ViitesiirtoRiviTekstiksi(const QString& rivi);

} // namespace EuroBasYhteinen

namespace raamit {

// The frame printer's variant: only the line width is put back afterwards.
void se_PiirraViivakoodiCm(const QString& bitit, double& x, double& y, double& korkeus, double& leveys);

} // namespace raamit
