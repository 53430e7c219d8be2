// The shared library module EuroBasYhteinen: number helpers kin to EuroBasYht2's, the
// currency switch, capitalisation, web-address encoding and the temporary folder.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

namespace forms {
class Control;
class Form;
} // namespace forms
namespace db {
class Recordset;
} // namespace db

namespace EuroBasYhteinen {

double fe_yleisvalNull(const QVariant& value);
QString fe_yleisValString(const QString& text);
double fe_LiukulukuYhteenlasku(double a, double b);
int fe_Desimaaleja(double value);
void se_VaihdaRahayksikko();
QString fe_IsotAlkukirjaimet(const QString& text);

QString fe_UrlKoodaus(const QVariant& value);
QString fe_TavuHeksana(int byte);

// This program's own temporary folder inside the user's private one, ending in "/".
QString fe_TempHakemisto();

// ---- Folders, openers, file dialog, company deletion, text printout -------------------------
QString fe_PaljasHakemisto(const QString& path);
bool fe_PoistaHakemisto(const QString& folder);
// Opens a file with its handler or a web address in the browser; above 32 on success.
int fe_AvaaTiedostoTaiOsoite(const QString& target);
// Starts a program with its arguments (no shell); "NOTEPAD" is the text editor. Above 32
// on success.
int fe_KaynnistaOhjelma(const QString& program, const QStringList& arguments = {});
// Opens the folder in the desktop's file manager; when nothing opens it, a message names the
// folder so that the user can open it another way.
void se_AvaaResurssienhallinta(const QString& folder);
bool fe_VanhaWindows();
// Deletes a company's folder after two warnings: only a direct subfolder of the data
// root that holds the company's own database, and never while another process uses it.
// The folder goes whole, sub-folders included, or nothing of it does: it is checked to be
// one this account can empty, then leaves the list in one step (renamed to a hidden name in
// the data root) before what it holds is removed. It is held open from its check, and only
// that very folder is moved and removed; a full disk does not stop it.
void se_PoistaYritys(const QString& name, const QString& folder);
// Prints the text word-wrapped on the current printer as one job.
void se_TulostaTeksti(const QString& text);
} // namespace EuroBasYhteinen
namespace forms {
class CommonDialog;
} // namespace forms
namespace EuroBasYhteinen {
QString fe_TallennaNimella(forms::CommonDialog& dialog, const QString& startFolder, const QString& title,
                           const QString& description, const QString& extension);

// ---- Window places, control index, support links -----------------------------------------
void se_TallennaIkkunoidenPaikat(const QString& fileName);
void se_LueIkkunoidenPaikat(const QString& fileName);
// Index in its control array as text; "" outside an array.
QString fe_KontrollinIndeksi(const forms::Control& control);
// 1 program update page, 2 support search of the problem window, 3 the manual, other:
// the support pages. Addresses come from the maker's site setting gTukisivusto.
void se_AvaaNettisivu(int mode);

// ---- Database, grid and window helpers ---------------------------------------------------
void se_JarjestaTaulu(const QString& dbPath, const QString& table, const QString& copyTable, const QString& field,
                      const QString& orderWord);
bool fe_OnkoLaskuri(int attributes);
void se_RsMuutaString(const QString& dbPath, const QString& table, const QString& field, const QString& oldValue,
                      const QString& newValue);
void se_RsMuutaDate(const QString& dbPath, const QString& table, const QString& field, const QString& oldValue,
                    const QString& newValue);
void se_RsLisaaEteen(db::Recordset& rs);
void se_PelastaTietokanta(const QString& sourcePath, const QString& newPath);
// What a caller's variant of the rescue does otherwise: copies the scratch tables ("zz")
// too, ends a table's copy at a deleted record instead of passing over it, and reports
// its failure under its own triple.
struct Pelastustapa {
    bool zzTaulut = false;
    bool poistettuLopettaaTaulun = false;
    int koodi = 2049;
    QString moduuli = QStringLiteral("euro");
    QString rutiini = QStringLiteral("se_PelastaTietokanta");
};
void se_PelastaTietokanta(const QString& sourcePath, const QString& newPath, const Pelastustapa& tapa);
void se_PelastaTietokantaPaikallaan(const QString& dbPath);
void se_F2MuokkaaSolua(int keyCode, int shift);
void se_SovitaKontrolliMarginaalilla(forms::Control& control, forms::Form& form);
void se_SovitaKontrolli(forms::Control& control, forms::Form& form);
// Unloads the main window and its child windows; false when one kept itself (an order whose save
// did not go through), where the walk stops and the rest stay.
bool se_UnloadMDIchildren();

} // namespace EuroBasYhteinen
