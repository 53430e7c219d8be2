// File and folder routines of the family's shared modules: file and folder copies, a kept
// folder listing, the open and folder dialogs, line counts, appending a line, the read-only
// state, and the system's, the product family's and a company's folders. A drive letter
// stands for a folder here (EuroBasYht2::fe_LevyasemanKansio); the data root's drive is drive c.
#pragma once
#include <QString>

#include <functional>

namespace forms {
class CommonDialog;
class TextBox;
} // namespace forms

namespace EuroBasYht2 {

// Copies the file, replacing a target that exists. Failures: (2003, "euro:se_KopioiTiedosto",
// source + "->" + target).
void se_KopioiTiedosto(const QString& lahde, const QString& kohde);
// Copies every plain file of the source folder (no subfolders, no hidden files) into the
// target folder, each through se_KopioiTiedosto, so a file that fails is reported and the
// next one is tried. A listing failure: (2004, "euro:se_KopioiHakemisto", source "->" target).
void se_KopioiHakemisto(const QString& lahdekansio, const QString& kohdekansio);
// The same for a caller that tells a full disk itself: a full disk stops the copy at once and is
// raised (61, not reported), and the report of any other file that fails names its target as
// `naytettava` gives it (the folder a copy becomes, say, rather than a hidden work folder).
void kopioiHakemistoTaysiLevyNostaen(const QString& lahdekansio, const QString& kohdekansio,
                                     const std::function<QString(const QString&)>& naytettava);
// se_KopioiHakemisto leaving out the files whose names end in "qfx", "qf_", "ldb" or "qbx" (any case).
void se_KopioiHakemistoQfx(const QString& lahdekansio, const QString& kohdekansio);

// A listing that other listings may run between: a pattern gives the first matching file
// or folder name (directories included) and keeps the rest except "." and "..", unless the
// first was "." or ".."; an empty pattern gives the next kept name, "" when none is left.
// Failures: (2026, "euro:fe_dirKaikkiAttribuutit", "peite:" + pattern), result "".
QString fe_dirKaikkiAttribuutit(const QString& peite);

// The folder chosen in the desktop's folder dialog, with a trailing "/", into the text box;
// cancelling leaves the box as it is. The description and extension are set to
// "Kaikki tiedostot" and "*". Failures: (9569, "EuroBasYht2", "se_ValitseHakemisto").
void se_ValitseHakemisto(forms::CommonDialog& dialogi, forms::TextBox& laatikko, const QString& alkukansio,
                         const QString& otsikko, QString& kuvaus, QString& tarkenne);

// Lines of the file holding the text (case counts); a missing file fails to the caller.
int fe_TekstiEsiintyyTiedostossaKertaa(const QString& teksti, const QString& polku);
// Lines of the file; a missing file fails to the caller.
int fe_RivejaTiedostossa(const QString& polku);
// Appends the text as one line (the file is made when missing); a failure is silent.
void se_LisaaRiviTiedostoon(const QString& polku, const QString& teksti);
// True when the file can be opened for reading.
bool fe_VoikoTiedostonAvata(const QString& polku);

// The company folder when it holds "lomalk08.oma", else the data root, with a trailing "/".
// Failures: (9053, "EuroBasYht2", "lomalk08polku"), result "".
QString lomalk08polku();
// A file name without a folder gets the company folder in front; the argument is changed to
// the result too. Failures: (9307, "EuroBasYht2", "fe_Verkkolomakesovitus"), result "".
QString fe_Verkkolomakesovitus(QString& tiedosto);
// The product family's folder "korvio" on drive c, made when missing and luo is not 0; ""
// when it is missing and not made. A failure shows "Virhe:" with its number and text.
QString fe_Korviohakemisto(int luo);
// The company's common folder: "korvioyh/" on drive c and the digits of the business ID
// (XB: "txtTieto(3)" of perus.oma; XD: "LY-TUNNUS" of pmaksaja.oma), made when missing,
// with a trailing "/". Other product codes keep no business ID and have no such folder: "".
QString fe_YrityksenYhteishakemisto();
// True, after a message, when the data root is a network path ("//" or "\\" at its start),
// which the program cannot start from. Failures: (3661, "EuroBasYht2",
// "OnkoVirheitaKaynnistyksessa"), result false.
bool OnkoVirheitaKaynnistyksessa();

} // namespace EuroBasYht2

namespace EuroBasYhteinen {

// The open dialog: a default path beginning "*" proposes its folder part as the file name,
// any other is the starting folder; an extension holding "|" is a whole filter (its first
// pair chosen), else the filter is description + " (*." + extension + ")|*." + extension +
// "||". The chosen path, "" when cancelled. Failures: (9099, "EuroBasYhteinen",
// "fe_AvaaTiedosto"), result "".
QString fe_AvaaTiedosto(forms::CommonDialog& dialogi, const QString& oletuspolku, const QString& otsikko,
                        const QString& kuvaus, const QString& tarkenne);
// Gives the owner write permission back to every plain file of the data root and of its
// direct subfolders. Failures: (7229, "EuroBasYhteinen", "se_PoistaKirjoitussuojaus").
void se_PoistaKirjoitussuojaus();
// The system folder with a trailing "/": "windir", else "winbootdir" when set, else drive c.
QString fe_WindowsHakemisto();

} // namespace EuroBasYhteinen
