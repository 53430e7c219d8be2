/*
 * Starts the work stages of an open company and switches between them. The stage windows are
 * reached through the hooks in kaynnistimet(), so a stage exists here only once its hook has been
 * filled. The three registers share one routine: it sets the register globals first and then calls
 * the register core, which works from them. A switch checks hook and role, unloads the main window
 * and only then starts the next stage, so a refusal leaves the old one standing. The guide of a
 * new company uses the same register routine with velho true and ends in the sales stage.
 */
#include "shell/Tyovaihe.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/Kirjoitusketju.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "shell/Aloitus.h"
#include "shell/Kaynnistys.h"
#include "shell/KoAstuote.h"
#include "shell/Roolit.h"
#include "shell/frmMDI.h"
#include "shell/frmYritykset.h"
#include "foundation/EuroBasYht2.h"

#include <QDir>
#include <QFileInfo>

namespace Tyovaihe {

QString gdbKortisto;
QString gKortistoTaulu;
QString gRaporttiKansio;
QString gKortistoTyyppi;

namespace {
// The comma expression runs the registration while the program's statics are initialised and then
// yields true. The constant exists only for that side effect; without it the four globals would
// keep their values over a shared-state reset.
const bool g_reset = (Globaalit::addSharedStateReset([] {
                          gdbKortisto.clear();
                          gKortistoTaulu.clear();
                          gRaporttiKansio.clear();
                          gKortistoTyyppi.clear();
                      }),
                      true);

QString otsikko() {
    return QString::fromUtf8(Aloitus::kOhjelmanOtsikko);
}

// The window caption, the application title and gSovelluksenOtsikko are set together so that they
// agree. VaihdaYritys later resets the last two by hand, because the main window is gone by then.
void asetaOtsikko(frmMDI& mdi, const QString& teksti) {
    mdi.setCaption(teksti);
    forms::setApplicationTitle(teksti);
    gSovelluksenOtsikko = teksti;
}

struct Kortisto {
    const char* koodi;
    int virhekoodi;
    const char* rutiini;
    // Read as UTF-8, while koodi and rutiini are read as Latin-1, so letters such as ä may stand
    // only in this field.
    const char* nimi; // in the caption
};

// One routine for the three registers, apart from code, table and caption.
void kaynnistaKortisto(const Kortisto& k, const QString& taulu, const QString& tietokanta, bool velho) {
    // The whole start runs inside suojattu, which gets the register's own error code and routine
    // name to report a failure under.
    EuroBasYht2::suojattu(k.virhekoodi, QStringLiteral("Työvaihe"), QString::fromLatin1(k.rutiini), [&] {
        const QString koodi = QString::fromLatin1(k.koodi);
        // The role is checked before anything is touched, so a refusal leaves the pointer, the
        // globals and the window as they were.
        if (!Aloitus::VarmistaTyovaihe(koodi)) return;
        forms::setMousePointer(forms::vbHourglass);
        // The stage code and the register globals must be in place before the hooks below run:
        // asetaSanat picks its words by gTyovaihe, and the core opens gKortistoTaulu of
        // gdbKortisto.
        gTyovaihe = koodi;
        gdbKortisto = tietokanta;
        gRaporttiKansio = gDataKansio;
        // With no company folder set, the working directory stays where it is.
        if (!gFirmanPolku.isEmpty()) QDir::setCurrent(gFirmanPolku);
        if (kaynnistimet().asetaSanat) kaynnistimet().asetaSanat();
        gKortistoTaulu = taulu;
        frmMDI& mdi = forms::instance<frmMDI>();
        asetaOtsikko(mdi, otsikko() + QStringLiteral(" - ") + QString::fromUtf8(k.nimi) +
                              QStringLiteral(" - ") + gYrityksenNimi);
        mdi.pnlJatka.setVisible(velho);
        mdi.setWindowState(forms::vbMaximized);
        mdi.Show();
        // Called last, when the main window is already visible and maximised, since the core opens
        // its views in it. When the hook is empty the window simply stays without a register.
        if (kaynnistimet().otaKortistoKayttoon) kaynnistimet().otaKortistoKayttoon(velho);
        forms::setMousePointer(forms::vbDefault);
    });
    // Repeated outside the guarded block: a failure between the hourglass and the end of the block
    // skips the reset inside it.
    forms::setMousePointer(forms::vbDefault);
}

// The main window of an opened company without a stage of its own.
void naytaPaaikkuna() {
    frmMDI& mdi = forms::instance<frmMDI>();
    asetaOtsikko(mdi, otsikko() + QStringLiteral(" - ") + gYrityksenNimi);
    mdi.setWindowState(forms::vbMaximized);
    mdi.Show();
}
} // namespace

Kaynnistimet& kaynnistimet() {
    // A local static is built on the first call, so a module may install its hooks at any point of
    // start-up. Callers get a reference to the one shared object, and a hook installed later is
    // seen everywhere.
    static Kaynnistimet k;
    return k;
}

// An empty std::function converts to false, which is how a stage that was never installed shows.
// The three registers share one hook and so exist together, "pk" needs just one of its two, and an
// unknown code gives false.
bool onkoKaynnistin(const QString& koodi) {
    const Kaynnistimet& k = kaynnistimet();
    if (koodi == QLatin1String("my")) return bool(k.myynti);
    if (koodi == QLatin1String("os")) return bool(k.osto);
    if (koodi == QLatin1String("ak") || koodi == QLatin1String("tk") || koodi == QLatin1String("mk"))
        return bool(k.otaKortistoKayttoon);
    if (koodi == QLatin1String("pk")) return k.pikakortistoTasta || k.pikakortistoValitusta;
    if (koodi == QLatin1String("ol")) return bool(k.ostolaskutila);
    return false;
}

void KaynnistaAsiakaskortisto(const QString& tietokanta, bool velho) {
    kaynnistaKortisto({"ak", 9427, "KaynnistaAsiakaskortisto", "Asiakaskortisto"},
                      QStringLiteral("Asiakkaat"), tietokanta, velho);
}

void KaynnistaTuotekortisto(const QString& tietokanta, bool velho) {
    kaynnistaKortisto({"tk", 7, "KaynnistaTuotekortisto", "Tuotekortisto"}, QStringLiteral("Tuotteet"),
                      tietokanta, velho);
}

void KaynnistaToimittajakortisto(const QString& tietokanta, bool velho) {
    // The supplier table's name is read from a variable at each call, unlike the fixed names of
    // the other two registers.
    kaynnistaKortisto({"mk", 9424, "KaynnistaToimittajakortisto", "Toimittajakortisto"},
                      Aloitus::gToimittajaTaulu, tietokanta, velho);
}

void KaynnistaTuotekortistoVelhosta() {
    EuroBasYht2::suojattu(6, QStringLiteral("Työvaihe"), QStringLiteral("KaynnistaTuotekortistoVelhosta"),
                          [&] {
                              if (kaynnistimet().asetaSanat) kaynnistimet().asetaSanat();
                              gKortistoTaulu = QStringLiteral("Tuotteet");
                              // A missing database is created. An existing one is opened and
                              // passed to the kortistonAvaus hook, and if that hook is empty
                              // nothing is done at this point.
                              if (!QFileInfo::exists(gdbkvx)) {
                                  KoAstuote::LuoUusiTietokanta(gdbkvx);
                              } else if (KoAstuote::kortistonAvaus()) {
                                  // The company comes with its database: the guide hands its
                                  // register over, never one left open from another company.
                                  db::Database kanta = db::OpenDatabase(gdbkvx);
                                  KoAstuote::kortistonAvaus()(kanta);
                              }
                              if (onkoKaynnistin(QStringLiteral("tk"))) {
                                  KaynnistaTuotekortisto(gdbkvx, true);
                                  return;
                              }
                              // Without the register windows there is nothing to fill in: the guide is over
                              // and the new company opens as one opened from the list.
                              Aloitus::gYritysAvattu = true;
                              // The fields are added before the sales stage opens, so its windows
                              // meet the completed tables.
                              KoAstuote::LisaaKentatTietokantaan();
                              KaynnistaMyyntivaihe();
                          });
}

void KaynnistaAsiakaskortistoVelhosta() {
    EuroBasYht2::suojattu(9426, QStringLiteral("Työvaihe"),
                          QStringLiteral("KaynnistaAsiakaskortistoVelhosta"), [] {
                              // Set here already, ahead of the shared routine, because the
                              // asetaSanat call on the next line chooses its words by the stage
                              // code.
                              gTyovaihe = QStringLiteral("ak");
                              if (kaynnistimet().asetaSanat) kaynnistimet().asetaSanat();
                              gKortistoTaulu = QStringLiteral("Asiakkaat");
                              KaynnistaAsiakaskortisto(gdbkvx, true);
                          });
}

void KaynnistaToimittajakortistoVelhosta() {
    EuroBasYht2::suojattu(9425, QStringLiteral("Työvaihe"),
                          QStringLiteral("KaynnistaToimittajakortistoVelhosta"), [] {
                              gTyovaihe = QStringLiteral("mk");
                              if (kaynnistimet().asetaSanat) kaynnistimet().asetaSanat();
                              gKortistoTaulu = Aloitus::gToimittajaTaulu;
                              KaynnistaToimittajakortisto(gdbkvx, true);
                          });
}

void VelhoValmis() {
    Aloitus::gYritysAvattu = true;
    // loadedInstance gives null when no main window is loaded, so none is created just to be
    // unloaded. The register window of the guide has to go before the sales stage builds its own.
    if (frmMDI* mdi = forms::loadedInstance<frmMDI>()) mdi->Unload();
    KaynnistaMyyntivaihe();
}

// Does not ask about the role itself. The hook sets gTyovaihe on its own, so the code is set here
// only on the way to the bare main window.
void KaynnistaMyyntivaihe() {
    if (kaynnistimet().myynti) {
        kaynnistimet().myynti(gdbkvx);
        return;
    }
    gTyovaihe = QStringLiteral("my");
    naytaPaaikkuna();
}

void KaynnistaOstovaihe() {
    // The hook is tested first, so the role is not asked about a stage that is not installed.
    if (kaynnistimet().osto && Aloitus::VarmistaTyovaihe(QStringLiteral("os"))) {
        kaynnistimet().osto(gdbkvx);
        return;
    }
    // Refused or not built: the sales stage (or the bare main window) opens instead, so
    // the user is never left without a window.
    KaynnistaMyyntivaihe();
}

PikakortistonTaulut fe_PikakortistonTaulut(db::Database& kanta, const QString& kortistolajinTaulu) {
    PikakortistonTaulut tulos;
    bool rajattu = false;
    for (const QString& nimi : kanta.getTableDefs().names()) {
        if (nimi == QLatin1String("zzRajattu")) {
            rajattu = true;
            continue;
        }
        if (nimi.startsWith(QLatin1String("MSys")) || nimi.startsWith(QLatin1String("zz"))) continue;
        // The index is taken before the name is appended, so it equals the name's place in the
        // list. With MSysObjects, Asiakkaat and Tuotteet, and Tuotteet wanted, the first is
        // skipped, the list holds one name when Tuotteet is met, and valittu becomes 1.
        if (nimi == kortistolajinTaulu) tulos.valittu = int(tulos.taulut.size());
        tulos.taulut << nimi;
    }
    // Deleted after the loop, so the table collection is not changed while its names are being
    // walked.
    if (rajattu) kanta.getTableDefs().Delete(QStringLiteral("zzRajattu"));
    if (tulos.valittu < 0 && !tulos.taulut.isEmpty()) tulos.valittu = 0;
    return tulos;
}

// Each entry ends in left, top, width and height as fractions. For the price list the three
// windows stack in the right half: in an area of 1200 by 900 they start at x 600 and y 0, 300 and
// 600, each 600 wide and 300 high. Write thirds as 1.0 / 3, since 1 / 3 is integer division and
// gives 0. A table not named here gets an empty list.
QVector<Apukortisto> fe_Apukortistot(const QString& taulu) {
    const Apukortisto asiakkaat{QStringLiteral("Apukortisto - Asiakkaat"),
                                QStringLiteral("Asiakkaat"),
                                QStringLiteral("Asiakasnumero"),
                                QStringLiteral("Numero"),
                                0.5,
                                0,
                                0.5,
                                1.0 / 3};
    const Apukortisto alennusryhmat{QStringLiteral("Apukortisto - Alennusryhmät"),
                                    QStringLiteral("Alennusryhmät"),
                                    QStringLiteral("Alennusryhmä"),
                                    QStringLiteral("Alennusryhmä"),
                                    0.5,
                                    2.0 / 3,
                                    0.5,
                                    1.0 / 3};
    if (taulu == QLatin1String("Asiakaskohtainen hinnasto"))
        return {asiakkaat,
                {QStringLiteral("Apukortisto - Tuotteet"), QStringLiteral("Tuotteet"),
                 QStringLiteral("Tuotenumero"), QStringLiteral("Tuotenumero"), 0.5, 1.0 / 3, 0.5, 1.0 / 3},
                alennusryhmat};
    // Compared through QStringLiteral because the name has an ä: QLatin1String would take its
    // UTF-8 bytes as two separate characters and never match.
    if (taulu == QStringLiteral("Tuoteryhmäkohtaiset alennukset"))
        return {asiakkaat,
                {QStringLiteral("Apukortisto - Tuotteet (tuoteryhmän etsimiseksi)"),
                 QStringLiteral("Tuotteet"), QStringLiteral("Tuoteryhmä"), QStringLiteral("Tuoteryhmä"), 0.5,
                 1.0 / 3, 0.5, 1.0 / 3},
                alennusryhmat};
    if (taulu == QLatin1String("Rinnakkaistuotteet") ||
        taulu == QLatin1String("Tuotteiden kappalehinnasto") ||
        taulu == QLatin1String("Tuotteiden toimittajat"))
        return {{QStringLiteral("Apukortisto - Tuotteet"), QStringLiteral("Tuotteet"),
                 QStringLiteral("Tuotenumero"), QStringLiteral("Tuotenumero"), 0.5, 0, 1, 1}};
    // Both windows copy Tuotenumero from the same table, but into different columns: the upper one
    // fills Tuotenumero and the lower one Osa.
    if (taulu == QLatin1String("Reseptituotteet"))
        return {{QStringLiteral("Apukortisto - Tuotteet (tuotenumeron etsimiseksi)"),
                 QStringLiteral("Tuotteet"), QStringLiteral("Tuotenumero"), QStringLiteral("Tuotenumero"),
                 0.5, 0, 0.5, 0.5},
                {QStringLiteral("Apukortisto - Tuotteet (osan etsimiseksi)"), QStringLiteral("Tuotteet"),
                 QStringLiteral("Osa"), QStringLiteral("Tuotenumero"), 0.5, 0.5, 0.5, 0.5}};
    return {};
}

bool PuraPaaikkuna() {
    frmMDI* mdi = forms::loadedInstance<frmMDI>();
    // Having no main window counts as success; otherwise the answer is that of Unload, false when
    // a window refused to close.
    return !mdi || mdi->Unload();
}

bool VaihdaTyovaihe(const QString& koodi) {
    // Both checks come before the unload, so a refused switch costs the user no open window. The
    // first also ensures that the myynti and osto hooks called below are not empty.
    if (!onkoKaynnistin(koodi) || !Aloitus::VarmistaTyovaihe(koodi)) return false;
    forms::setMousePointer(forms::vbHourglass);
    if (!PuraPaaikkuna()) {
        // The old stage stays on screen, so the pointer is restored before the user is told that
        // nothing was switched.
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::Kirjoitusketju::eiTehty(QStringLiteral("Työvaihetta ei vaihdettu."));
        return false;
    }
    if (koodi == QLatin1String("ak"))
        KaynnistaAsiakaskortisto(gdbkvx, false);
    else if (koodi == QLatin1String("tk"))
        KaynnistaTuotekortisto(gdbkvx, false);
    else if (koodi == QLatin1String("mk"))
        KaynnistaToimittajakortisto(gdbkvx, false);
    else if (koodi == QLatin1String("my"))
        kaynnistimet().myynti(gdbkvx);
    else if (koodi == QLatin1String("os"))
        kaynnistimet().osto(gdbkvx);
    forms::setMousePointer(forms::vbDefault);
    return true;
}

void PikakortistoTasta() {
    if (!Aloitus::VarmistaTyovaihe(QStringLiteral("pk")) || !kaynnistimet().pikakortistoTasta) return;
    if (!PuraPaaikkuna()) {
        EuroBasYht2::Kirjoitusketju::eiTehty(QStringLiteral("Työvaihetta ei vaihdettu."));
        return;
    }
    kaynnistimet().pikakortistoTasta();
}

void PikakortistoValitusta() {
    // Unlike PikakortistoTasta, this leaves the main window loaded when it calls the hook.
    if (!Aloitus::VarmistaTyovaihe(QStringLiteral("pk")) || !kaynnistimet().pikakortistoValitusta) return;
    kaynnistimet().pikakortistoValitusta();
}

void VaihdaYritys(const QString& ikkuna, int koodi) {
    EuroBasYht2::suojattu(koodi, ikkuna, QStringLiteral("mnuYritysVaihdaYritys_Click"), [] {
        // Leaving the company goes to its end on a full disk too: what could not be saved is
        // told once, in one box, before the backup.
        EuroBasYht2::Kirjoitusketju ketju(EuroBasYht2::Kirjoitusketju::Tapa::Keraa);
        EuroBasYht2::se_Aikaleima(gYrityksenNimi, gFirmanPolku, QStringLiteral("päättyi"));
        // Raised before the unload so that it is already set while the windows close. It must be
        // lowered again if one of them stays, or the company would go on in a leaving state.
        Aloitus::gLopetetaan = true;
        // An order that could not be saved keeps its window, and the company stays open: the
        // user frees room and saves, or leaves again and answers No.
        if (!PuraPaaikkuna()) {
            Aloitus::gLopetetaan = false;
            EuroBasYht2::Kirjoitusketju::eiTehty(QStringLiteral("Yritystä ei vaihdettu."));
            return;
        }
        Aloitus::PuraIkkunat();
        // Tells what the collecting ketju gathered. It comes after the last windows are unloaded,
        // so their failures are included, and before the titles lose the company's name.
        EuroBasYht2::Kirjoitusketju::kerroTallentamattomat();
        // The company is closed: boxes no longer carry its name.
        forms::setApplicationTitle(otsikko());
        gSovelluksenOtsikko = otsikko();
        forms::instance<frmYritykset>().Show();
    });
}

} // namespace Tyovaihe
