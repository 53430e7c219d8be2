// Work stages of the main window: the register-stage launchers, the start-up guide of a
// new company, and the switch from one stage to another. The stages' own windows are
// built by other modules, which install their launchers here; a stage without a launcher
// is not offered anywhere.
#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace db {
class Database;
}

namespace Tyovaihe {

// Register variables set before the register core takes over.
extern QString gdbKortisto;     // database of the register
extern QString gKortistoTaulu;  // table of the register
extern QString gRaporttiKansio; // folder of report files
extern QString gKortistoTyyppi; // "pika" for the quick register

struct Kaynnistimet {
    // The sales and purchase stages (database path); they set gTyovaihe and show the
    // main window with their child windows.
    std::function<void(const QString& tietokanta)> myynti;
    std::function<void(const QString& tietokanta)> osto;
    // The register core: opens gKortistoTaulu of gdbKortisto in the row and card views
    // (guide flag), and sets the register words for gTyovaihe.
    std::function<void(bool velho)> otaKortistoKayttoon;
    std::function<void()> asetaSanat;
    // Next step of the start-up guide ("Jatka perustamista!").
    std::function<void()> jatkaPerustamista;
    // The quick register over a table of the company database / of a chosen database.
    std::function<void()> pikakortistoTasta;
    std::function<void()> pikakortistoValitusta;
    // The purchase-ledger sibling's stages: the purchase-invoice stage "ol", and its
    // seller register (database path, continue-button flag).
    std::function<void()> ostolaskutila;
    std::function<void(const QString& tietokanta, bool jatka)> myyjakortisto;
};
Kaynnistimet& kaynnistimet();

// Whether the stage ("my", "os", "ak", "tk", "mk", "pk", the purchase ledger's "ol") has
// its windows in this program.
bool onkoKaynnistin(const QString& koodi);

// Register-stage launchers (database path, guide flag).
void KaynnistaAsiakaskortisto(const QString& tietokanta, bool velho);
void KaynnistaTuotekortisto(const QString& tietokanta, bool velho);
void KaynnistaToimittajakortisto(const QString& tietokanta, bool velho);
// The first step of a new company's start-up guide: creates the database at gdbkvx when
// missing and opens the product register with the guide's bar. Without the registers the
// guide ends at once and the company opens as from the list.
void KaynnistaTuotekortistoVelhosta();
// The guide's next steps over gdbkvx, called by the register core's "Jatka perustamista!":
// the customer register, then the supplier register. The last step's "Jatka" ends the
// guide with VelhoValmis().
void KaynnistaAsiakaskortistoVelhosta();
void KaynnistaToimittajakortistoVelhosta();
// The guide is over: the company counts as opened and the sales stage opens.
void VelhoValmis();
// Opens the sales stage of gdbkvx; without the sales windows the main window is shown with
// the company's caption.
void KaynnistaMyyntivaihe();
void KaynnistaOstovaihe();

// ---- Quick register ------------------------------------------------------------------
// The tables the quick register offers from a database, in their stored order: tables
// beginning with "MSys" or "zz" are left out, and a subset table "zzRajattu" left over
// from a subset search is deleted on the way. valittu is the index of kortistolajinTaulu
// in the list (0 when it is not there; -1 for an empty list).
struct PikakortistonTaulut {
    QStringList taulut;
    int valittu = -1;
};
PikakortistonTaulut fe_PikakortistonTaulut(db::Database& kanta, const QString& kortistolajinTaulu);

// An auxiliary register opened beside a quick register: its caption, table, the row-view
// column it fills and the field of its own table copied there, and its place as fractions
// of the main window's inner area.
struct Apukortisto {
    QString otsikko;
    QString taulu;
    QString sarake;
    QString kentta;
    double vasen, yla, leveys, korkeus;
};
QVector<Apukortisto> fe_Apukortistot(const QString& taulu);

// The quick register from a Työvaihe menu: of a table of the company database (the main
// window is unloaded first) or of a database the user chooses. Nothing happens when the
// role may not open it or the registers are not in the program.
void PikakortistoTasta();
void PikakortistoValitusta();

// Unloads the main window with its child windows. False when a window kept itself (an order
// whose save did not go through keeps its rows on screen): the caller stops where it stands.
bool PuraPaaikkuna();

// Yritys|Vaihda yritys of any window: stamps the end of work in the company, unloads the
// main window and every form still loaded (last first) and shows the company list.
// Failures are reported with the calling window's own code under its name.
void VaihdaYritys(const QString& ikkuna, int koodi = 77);

// A stage switch from a Työvaihe menu: checks the role, unloads the main window and calls
// the stage's launcher with gdbkvx. False (nothing changed) when refused.
bool VaihdaTyovaihe(const QString& koodi);

} // namespace Tyovaihe
