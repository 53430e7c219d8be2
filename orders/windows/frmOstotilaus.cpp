/*
 * Builds the purchase-order window, joins its controls to the order modules and forwards its
 * commands to them. The constructor sets the captions, fills liitos with control addresses and
 * wires the menus and buttons. Form_Load then registers liitos and prepares the grids and the two
 * saving data controls. Documents, saving and reorder proposals are handled by free functions that
 * take the window by reference, while the header grids read shared blocks such as gTavToim and
 * gRahti that lie outside the window. The registration lasts until Form_Unload or the destructor
 * withdraws it, so other code must not keep the pointer beyond that.
 */
#include "orders/windows/frmOstotilaus.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "orders/calc/Numerointi.h"
#include "orders/calc/SyottoGridit.h"
#include "orders/windows/Rivityokalut.h"
#include "orders/windows/Myyntitilaus.h"
#include "orders/windows/Asiakirjalajit.h"
#include "orders/windows/Asiakirjalistat.h"
#include "orders/windows/Optiodialogit.h"
#include "orders/windows/Tallennus.h"
#include "orders/windows/Toimitus.h"
#include "orders/windows/Tilausehdotukset.h"
#include "orders/windows/TilausikkunaYhteiset.h"
#include "orders/windows/frmMaaritaOtsikkokentat.h"
#include "platform/forms/Forms.h"
#include "shell/Kaynnistys.h"
#include "shell/Roolit.h"

using namespace Globaalit;
using namespace Tilausikkunat;
namespace yht = Tilausikkunayhteiset;

namespace {
// Used as the window name in the base constructor, in the shared menu wiring and in the error
// place of the set-up routines, so those uses cannot drift apart.
const QString kOstoIkkuna = QStringLiteral("frmOstotilaus");
}

// The file name literal is passed here and again to kytkeYhteisetValikot in kytkeValikot; change
// the two together. The body works in a fixed order: appearance first, then row providers and
// liitos, then the handlers, which rely on what was set before them.
frmOstotilaus::frmOstotilaus() : Tilausikkunapohja(kOstoIkkuna, QStringLiteral("osmdikk.oma")) {
    setMDIChild(true);
    setCaption(QStringLiteral("Ostotilauksen syöttö"));
    Move(0, 0, 15000, 8000);

    Label1.setCaption(QStringLiteral("Toimittaja"));
    Label2.setCaption(QStringLiteral("Noutopiste"));
    cmdVieTavToim.setCaption(QStringLiteral("vie kortistoon"));
    cmdTyhjennaTavToim.setCaption(QStringLiteral("Tyhj."));
    cmdTyhjennaNouto.setCaption(QStringLiteral("Tyhjennä"));
    lblValuutta1.setCaption(QStringLiteral("1 valuutta  ="));
    lblValuutta2.setCaption(QStringLiteral("euroa"));
    lblValuutta3.setCaption(QStringLiteral("1 euro = "));
    lblValuutta4.setCaption(QStringLiteral("valuuttaa"));
    cmdHinnoitaRiveittain.setCaption(QStringLiteral("Hinnoita riveittäin"));
    Frame1.setCaption(QStringLiteral("Tämä on"));
    optOstoslista.setCaption(QStringLiteral("Ostoslista"));
    optTarjouspyynto.setCaption(QStringLiteral("Tarjouspyyntö"));
    optOstotilaus.setCaption(QStringLiteral("Ostotilaus"));
    optSaapunutOstotilaus.setCaption(QStringLiteral("Saapunut ostotilaus"));
    // Purchase order is the starting kind, and pnlVaihe below gets the matching text. The value is
    // set before kytkeValikot attaches the Click handlers, so picking the default does not run
    // optOstotilaus_Click on a half-built window.
    optOstotilaus.setValue(true);
    pnlVaihe.setCaption(QStringLiteral("Ostotilaus"));
    cmdKirjaaSaapuneeksi.setCaption(QStringLiteral("Kirjaa saa&puneeksi varastoon"));
    cmdKirjaaSaapuneeksi.setVisible(false);
    cmdAvaa.setCaption(QStringLiteral("&Avaa..."));
    cmdTallenna.setCaption(QStringLiteral("Talle&nna"));
    cmdTulosta.setCaption(QStringLiteral("Tulo&sta"));
    cmdOmalomake.setCaption(QStringLiteral("&Omalomake"));
    cmdTallennaMuistio1.setCaption(QStringLiteral("Tallenna muistioon"));
    lblAsiakkaanMuistio1.setCaption(QStringLiteral("Asiakkaan muistio:"));
    txtAsiakkaanMuistio1.setMultiLine(true);
    Label4.setCaption(QStringLiteral("F7 = Siirry uuden tuoterivin alkuun"));
    Label3.setCaption(QStringLiteral("F8 = Haku tuotenumeron alun tai tuoteryhmän tai nimikkeen osan perusteella"));
    lblRivi.setCaption(QString());
    lblTuoteNoJaNimike.setCaption(QString());
    mnuJarjestaTuoterivit.setVisible(false);
    // The six totals panels start with an empty caption, so they show no figure until some code
    // writes one.
    for (forms::Panel3D* p : {&pnlMaaraYht, &pnlYhtMkYht, &pnlAleMkYht, &pnlNtoMkYht, &pnlAlvMkYht, &pnlLoppusumma}) {
        p->setCaption(QString());
        p->setBevelOuter(1);
        p->setAlignment(4);
    }
    for (forms::Panel3D* p : {&pnlTavToim, &pnlNouto, &pnlOsOts1, &pnlSummat, &pnlRahti})
        p->setBevelOuter(1);
    // The party memo of the purchase window is hidden at design and no code shows it.
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &cmdTallennaMuistio1, &lblAsiakkaanMuistio1, &txtAsiakkaanMuistio1, &cmdTagiTuoteriviksi,
             &cmdTagiTuoteriviksiResepti, &pictTuotekuva, &datTuoterivit, &datLaskenta, &datApuRivit, &datSaveOts,
             &datSaveRivit})
        c->setVisible(false);

    // The grids are given the addresses of blocks declared outside this class, and the Alusta
    // routines called from Form_Load fill those same blocks. The blocks must therefore outlive the
    // window, and a grid must stay paired with the block its Alusta routine uses.
    grdTavToim.setRowProvider(&gTavToim);
    grdNouto.setRowProvider(&gNouto);
    grdOsOts1.setRowProvider(&gOsOts1);
    grdSummat.setRowProvider(&gOsSummat);
    grdRahti.setRowProvider(&gRahti);

    // The shared helper receives these six addresses by position. The first two are grids of the
    // same type, so swapping supplier and pickup point would still compile. The assignments that
    // follow add the controls that belong to the purchase side, such as the exchange rates and the
    // four document kinds.
    taytaYhteiset(liitos, {&grdTavToim, &grdNouto, &grdSummat, &txtTavToimNo, &txtNoutoNo, &txtAsiakkaanMuistio1});
    liitos.txtTavToimNo = &txtTavToimNo;
    liitos.txtNoutoNo = &txtNoutoNo;
    liitos.grdTavToim = &grdTavToim;
    liitos.grdNouto = &grdNouto;
    liitos.grdOsOts1 = &grdOsOts1;
    liitos.grdRahti = &grdRahti;
    liitos.txtValuuttakurssi = &txtValuuttakurssi;
    liitos.txtEurokurssi = &txtEurokurssi;
    liitos.cmdHinnoitaRiveittain = &cmdHinnoitaRiveittain;
    liitos.optOstoslista = &optOstoslista;
    liitos.optTarjouspyynto = &optTarjouspyynto;
    liitos.optOstotilaus = &optOstotilaus;
    liitos.optSaapunutOstotilaus = &optSaapunutOstotilaus;
    liitos.cmdKirjaaSaapuneeksi = &cmdKirjaaSaapuneeksi;

    kytkeRivialueenJakaja({{&cmdTulosta, 5063},
                           {&cmdTyhjennaTavToim, 5065},
                           {&cmdTyhjennaNouto, 5067},
                           {&txtTavToimNo, 5159},
                           {&txtNoutoNo, 5161},
                           {&Label1, 5111},
                           {&Label2, 5112},
                           {&Label3, 5113},
                           {&pnlTavToim, 5152},
                           {&pnlNouto, 5156},
                           {&pnlSummat, 5155},
                           {&grdTavToim, 5071},
                           {&grdNouto, 5096},
                           {&grdSummat, 5091},
                           {&grdTuoterivit, 5106}});

    yht::kehys(grdTavToim, pnlTavToim);
    yht::kehys(grdNouto, pnlNouto);

    yht::otsikkogridinUlkoasu(grdTavToim);
    yht::otsikkogridinUlkoasu(grdNouto);
    yht::otsikkogridinUlkoasu(grdOsOts1);
    yht::otsikkogridinUlkoasu(grdSummat);
    yht::otsikkogridinUlkoasu(grdRahti);
    // The window's own wiring goes first because it greys a list of commands at its end. The three
    // kytke calls come after it, so an item that one of them enables stays enabled; in the reverse
    // order the greying would undo their work.
    kytkeValikot();
    Tilaussyotto::kytke(*this);
    Rivityokalut::kytke(*this);
    Toimitus::kytke(*this);
}

frmOstotilaus::~frmOstotilaus() {
    // Withdraws the registration if this window still holds it, so nobody is left with a pointer
    // into a destroyed object. The comparison leaves another window's registration alone, and
    // after a normal Form_Unload the test fails and nothing happens.
    if (Tilausikkunat::ostotilaus() == &liitos) Tilausikkunat::asetaOstotilaus(nullptr);
}

void frmOstotilaus::kytkeValikot() {
    yht::kytkeYhteisetValikot(*this, kOstoIkkuna, QStringLiteral("osmdikk.oma"), mnuIkkunaTuotteenValokuva);

    // Documents: kinds, clearing, saving, opening, deleting.
    auto tallenna = [this] { return Tallennus::TallennaOstotilaus(*this); };
    // The handlers capture the window's address. They are stored in controls that are members of
    // the same window, so they are destroyed together with it.
    optOstoslista.Click = [this] { Asiakirjalajit::optOstoslista_Click(*this); };
    optTarjouspyynto.Click = [this] { Asiakirjalajit::optTarjouspyynto_Click(*this); };
    optOstotilaus.Click = [this] { Asiakirjalajit::optOstotilaus_Click(*this); };
    optSaapunutOstotilaus.Click = [this] { Asiakirjalajit::optSaapunutOstotilaus_Click(*this); };
    mnuTiedostoTyhjennaLasku.Click = [this] { Asiakirjalajit::mnuTiedostoTyhjennaLasku_Click(*this); };
    mnuTiedostoTallennaOstotilaus.Click = [this] { Tallennus::mnuTiedostoTallennaOstotilaus_Click(*this); };
    cmdTallenna.Click = [this] { Tallennus::cmdTallenna_Click(*this); };
    // The opening commands also receive the save routine, so the list code can store the current
    // document without knowing this class. The lambda is captured by value because the local
    // variable tallenna is gone once kytkeValikot returns.
    mnuTiedostoAvaaOstotilaus.Click = [this, tallenna] { Asiakirjalistat::mnuTiedostoAvaaOstotilaus_Click(*this, tallenna); };
    mnuAvaaTarjouspyynto.Click = [this, tallenna] { Asiakirjalistat::mnuAvaaTarjouspyynto_Click(*this, tallenna); };
    mnuAvaaOstoslista.Click = [this, tallenna] { Asiakirjalistat::mnuAvaaOstoslista_Click(*this, tallenna); };
    mnuAvaaOstotilaus.Click = [this, tallenna] { Asiakirjalistat::mnuAvaaOstotilaus_Click(*this, tallenna); };
    mnuAvaaSaapunutOstotilaus.Click = [this, tallenna] {
        Asiakirjalistat::mnuAvaaSaapunutOstotilaus_Click(*this, tallenna);
    };
    cmdAvaa.Click = [this, tallenna] { Asiakirjalistat::cmdAvaa_Click(*this, tallenna); };
    mnuTiedostoPoista.Click = [this] { Asiakirjalistat::mnuTiedostoPoista_Click(*this); };

    // Option dialogs of the order windows.
    mnuMaaritaAloituskohta.Click = [] { frmKursoriOsto::avaa(); };
    // These dialogs are opened through static functions and receive nothing from this window,
    // hence the empty capture lists.
    mnuMaaritaNoutopiste.Click = [] { frmNoutopiste::avaa(); };
    mnuMaaritaTallTuot.Click = [] { frmTallTuot::avaa(); };
    mnuMaaritaOtsikkotietojenKentat.Click = [] { frmMaaritaOsOts::avaa(); };
    mnuMaaritaToimitusviikonpaiva.Click = [] { frmToimitusViikonpaiva::avaa(); };
    mnuNumeroidenEtsiminen.Click = [] { frmMaaritaNumerointiVerkkokaytossa::avaa(); };
    mnuMaaritaOstonALVpros.Click = [] { frmOstonALVpros::avaa(); };
    // Three items of the Määritä menu that the purchase window shares with the sales window
    // act on the sales document only: here they are shown greyed, with the reason.
    for (forms::Menu* m : {&mnuMaaritaKaikkiSaratNakyy, &mnuMaaritaALVvapaa, &mnuMaaritaKolmenKertolasku}) {
        m->setEnabled(false);
        m->setToolTipText(QStringLiteral("Käytettävissä vain myyntitilauksen syötössä."));
    }

    // Reorder proposals.
    mnuTilaaTilauspiste.Click = [this] { TilaaTilauspistemenetelmalla(); };
    mnuTilaaTilausvali.Click = [this] { TilaaTilausvalinMenetelmalla(); };
    // Both forecast items share TilaaEnnuste and differ in this text alone. It must match the
    // literal compared there letter for letter, including the ä.
    mnuTilaaEnnuste.Click = [this] { TilaaEnnuste(QStringLiteral("kiinteä raja")); };
    mnuTilaaEnnusteTilauspiste.Click = [this] { TilaaEnnuste(QStringLiteral("rajana tilauspiste")); };
    mnuTilaaYhdeltaToimittajalta.Click = [this] { TilaaYhdeltaToimittajalta(); };

    Tilausikkunayhteiset::liitaTulostusasetukset(mnuFontit, mnuLogo, mnuVasenMarginaali);
    // The eight printing commands are passed by position, six menu items followed by the two
    // buttons. Keep that order when the list is changed.
    Tilausikkunayhteiset::liitaTulostuskomennot(
        *this, {&mnuTiedostoTulostaLasku, &mnuTulostaEraAjona, &mnuMaaritaOstorivitPaperille, &mnuMaaritaSiirtosummat,
                &mnuTulostaOstotilaus, &mnuTulostaOmalomake, &cmdTulosta, &cmdOmalomake});

    // Commands that other parts of the program join to the window (stock lists, statistics,
    // the memo lists, the row pricing, the party's register button) start greyed; each part
    // enables its items as it joins them, so an item none joined cannot be started. The
    // purchase items "Kaikki sarakkeet näkyviin", "ALV-koodi, yksikkö ja vapaa teksti"
    // and "Kolmen tekijän kertolasku" have no command in this window.
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             
             &mnuTiedostoMuistioon, &mnuTulostaMuistioon,
             &mnuTuotteenVarastotilanne, &mnuVarastotilanneIlmanOstohintoja, &mnuVarastotilanneluetteloPaperille,
             &mnuVarastotilanneluetteloRuudulle, &mnuVarastotilanneluetteloleikepoydalle, &mnuVarastonArvo,
             &mnu2tilastoMyyntiAsiakkaittain, &mnu2tilastoMyyntiTuotteittain, &mnuTilastoMyynti,
             &mnuTilastoMyyntiToimOs, &mnuTilastoMyyntiTilaaja, &mnuTilastoKate, &mnuTilastoKateToimOs,
             &mnuTilastoKateTilaaja, &mnuTilastoLahetys, &mnuTilastoOstot, &mnuTilastoVastaanotto,
             &mnuSQLtilastotmain,
             &cmdHinnoitaRiveittain, &cmdVieTavToim})
        c->setEnabled(false);
}

void frmOstotilaus::Form_Load() {
    lataaRoolinMukaan(
        [this] {
            // Registered in the first step, before the grids are set up. Syotto::AlustaOsOts1Gridi
            // and Syotto::AlustaTuoteriviGridiOsTi in the next step take no window argument, so
            // they depend on shared state and not on a reference passed to them.
            Tilausikkunat::asetaOstotilaus(&liitos);
            Aloitus::AsetaConnect(*this);
            // The stage and company menus are shown when a company is open and hidden otherwise.
            // The flag is read after AsetaConnect has run.
            mnuTyovaihe.setVisible(Aloitus::gYritysAvattu);
            mnuYritys.setVisible(Aloitus::gYritysAvattu);
        },
        [this] {
            // The order of this step matters near its end: SijoitaSummaluukutOsTi places the
            // totals panels by the row grid, so it has to follow AlustaTuoteriviGridiOsTi.
            AlustaSummaGridiOsTi();
            AlustaRahtiGridiOsTi();
            Syotto::AlustaOsOts1Gridi();
            AlustaTavToimGridiOsTi();
            AlustaNoutoGridiOsTi();
            Syotto::AlustaTuoteriviGridiOsTi();
            AlustaSaveDatatOsTi();
            SijoitaSummaluukutOsTi();
            LsTiedosto::AsetaOstotilausnumero();
            alustaKyselytJaMuistio();
        },
        [this] { ostoikkunanRoolisaannot(); });
}

void frmOstotilaus::Form_QueryUnload(int& Cancel, int UnloadMode) {
    (void)UnloadMode;
    // The helper gets the save routine as a callback and answers whether closing may go on. A
    // false answer sets Cancel to 1 and keeps the window open; on true, Cancel is left as the
    // caller passed it. The reason for closing, UnloadMode, plays no part.
    if (!Asiakirjalajit::Form_QueryUnload(*this, [this] { return Tallennus::TallennaOstotilaus(*this); })) Cancel = 1;
}

void frmOstotilaus::Form_Paint() { Asiakirjalajit::Form_Paint(*this); }

// Passes the batch mark on. The menu and closing callbacks call the Tallennus routine directly
// without it, so they use that routine's default.
void frmOstotilaus::TallennaOstotilaus(bool silmukassa) { Tallennus::TallennaOstotilaus(*this, silmukassa); }

void frmOstotilaus::UusiOstotilaus() { Asiakirjalajit::UusiOstotilaus(*this); }

frmOstotilaus::Laskutusrutiinit& frmOstotilaus::laskutusrutiinit() {
    // A function-local static is created at the first call, so a module can install its routines
    // before any window exists and regardless of the initialization order between source files.
    // The one set is shared by every window of this class, and the reference returned is writable.
    static Laskutusrutiinit rutiinit;
    return rutiinit;
}

void frmOstotilaus::mnuTuoLaskutTekstitiedostosta() {
    // An empty std::function throws std::bad_function_call when called, so it is tested first. The
    // early return keeps the error report below for the case where no routine is installed.
    if (laskutusrutiinit().tuoLaskut) {
        laskutusrutiinit().tuoLaskut(*this);
        return;
    }
    // The error object is built and handed to se_Pulma as an argument, not thrown from here. The
    // number 147 and the two names tell which routine reported it.
    EuroBasYht2::se_Pulma(korvio::RuntimeError{korvio::err::ObjectVariableNotSet, korvio::errorText(korvio::err::ObjectVariableNotSet)},
                          147, QStringLiteral("frmOstotilaus"), QStringLiteral("mnuTuoLaskutTekstitiedostosta"));
}

void frmOstotilaus::TulostaLoppusummatTxt(int tiedosto) {
    // Works like the import above. The file number is passed through unchanged, and without an
    // installed routine this method writes nothing to the file.
    if (laskutusrutiinit().loppusummatTxt) {
        laskutusrutiinit().loppusummatTxt(*this, tiedosto);
        return;
    }
    EuroBasYht2::se_Pulma(korvio::RuntimeError{korvio::err::ObjectVariableNotSet, korvio::errorText(korvio::err::ObjectVariableNotSet)},
                          5026, QStringLiteral("frmOstotilaus"), QStringLiteral("TulostaLoppusummatTxt"));
}

void frmOstotilaus::mnPostitustarrat2(int tila) {
    // This routine comes from the set shared by the order windows, not from laskutusrutiinit, so
    // it is given the window's name to know who is asking.
    if (Tilausikkunayhteiset::reskontrajasenet().postitustarrat) {
        Tilausikkunayhteiset::reskontrajasenet().postitustarrat(QStringLiteral("frmOstotilaus"), tila);
        return;
    }
    EuroBasYht2::se_Pulma(korvio::RuntimeError{korvio::err::ObjectVariableNotSet, korvio::errorText(korvio::err::ObjectVariableNotSet)},
                          0, QStringLiteral("frmOstotilaus"), QStringLiteral("mnPostitustarrat2"));
}

void frmOstotilaus::mnuValitultaJaksoltaRuudulle_Click() {
    if (Tilausikkunayhteiset::reskontrajasenet().valitultaJaksoltaRuudulle) {
        Tilausikkunayhteiset::reskontrajasenet().valitultaJaksoltaRuudulle();
        return;
    }
    EuroBasYht2::se_Pulma(korvio::RuntimeError{korvio::err::ObjectVariableNotSet, korvio::errorText(korvio::err::ObjectVariableNotSet)},
                          4047, QStringLiteral("frmOstotilaus"), QStringLiteral("mnuValitultaJaksoltaRuudulle_Click"));
}

void frmOstotilaus::TulostaSivunumero(short sivuja) { yht::tulostaSivunumero(sivuja, QStringLiteral("frmOstotilaus")); }

void frmOstotilaus::TilaaTilauspistemenetelmalla() {
    Tilausehdotukset::Tilaa(*this, Tilausehdotukset::Menetelma::Tilauspiste);
}

void frmOstotilaus::TilaaTilausvalinMenetelmalla() {
    Tilausehdotukset::Tilaa(*this, Tilausehdotukset::Menetelma::Tilausvali);
}

void frmOstotilaus::TilaaEnnuste(const QString& raja) {
    // One exact text selects the fixed limit. "kiinteä raja" gives EnnusteKiintea, while "rajana
    // tilauspiste" and any other text, an empty one included, give EnnusteTilauspiste.
    Tilausehdotukset::Tilaa(*this, raja == QStringLiteral("kiinteä raja")
                                       ? Tilausehdotukset::Menetelma::EnnusteKiintea
                                       : Tilausehdotukset::Menetelma::EnnusteTilauspiste);
}

void frmOstotilaus::TilaaYhdeltaToimittajalta() {
    Tilausehdotukset::Tilaa(*this, Tilausehdotukset::Menetelma::YhdeltaToimittajalta);
}

void frmOstotilaus::LuoOstotilaukset() { Tilausehdotukset::LuoOstotilaukset(*this); }

void frmOstotilaus::Form_Unload(int& Cancel) {
    (void)Cancel;
    // Same test as in the destructor. Form_QueryUnload has already had its chance to stop the
    // closing, so Cancel is left untouched here.
    if (Tilausikkunat::ostotilaus() == &liitos) Tilausikkunat::asetaOstotilaus(nullptr);
}

void frmOstotilaus::AlustaSummaGridiOsTi() {
    // suojattu receives the routine's number and names along with the body as a lambda, so a
    // failure can be traced to its place. The other set-up routines follow the same pattern.
    EuroBasYht2::suojattu(5018, kOstoIkkuna, QStringLiteral("AlustaSummaGridiOsTi"), [this] {
        yht::alustaLohkoGridiin(gOsSummat, summaOtsikotOsTi(), grdSummat, nullptr, 1200, 1300, true);
    });
}

void frmOstotilaus::AlustaRahtiGridiOsTi() {
    EuroBasYht2::suojattu(5018, kOstoIkkuna, QStringLiteral("AlustaSummaGridiOsTi"), [this] {
        alustaLohko(gRahti, rahtiOtsikot(), 4, &grdRahti);
        // The block beneath addresses columns 0 to 3, so it runs when the grid really has four of
        // them; otherwise the grid keeps its default look.
        if (grdRahti.ColumnCount() >= 4) {
            grdRahti.Columns(0).setWidth(1500);
            grdRahti.Columns(0).setAlignment(0);
            grdRahti.Columns(0).setLocked(true);
            // Headings say what each figure is: percent, the supplier's currency, euros.
            grdRahti.setColumnHeaders(true);
            const char* const otsikot[] = {"", "%", "valuutassa", "euroina"};
            for (int c = 0; c <= 3; ++c)
                grdRahti.Columns(c).setCaption(QString::fromUtf8(otsikot[c]));
            // Column 0 holds the row titles and is locked, while 1 to 3 take input. The widths add
            // up to 1500 + 3 * 1000 = 4500, which just fits the grid's 4515.
            for (int c = 1; c <= 3; ++c) {
                grdRahti.Columns(c).setWidth(1000);
                grdRahti.Columns(c).setAlignment(1);
                grdRahti.Columns(c).setLocked(false);
            }
        }
        try {
            // Puts the cursor on the first row in column 1, the first column that accepts typing.
            // If setRow throws, setCol is skipped as well.
            grdRahti.setRow(0);
            grdRahti.setCol(1);
        } catch (const korvio::RuntimeError&) {
            // A grid that refuses the row number is set up all the same.
        }
    });
}

void frmOstotilaus::AlustaTavToimGridiOsTi() {
    EuroBasYht2::suojattu(5045, kOstoIkkuna, QStringLiteral("AlustaTavToimGridiOsTi"), [this] {
        // The flag given to osoiteOtsikot is what separates the supplier's headings from those of
        // the pickup point, which passes false. The other layout arguments are the same in both
        // routines.
        yht::alustaLohkoGridiin(gTavToim, osoiteOtsikot(true), grdTavToim, nullptr, 800, 2700, false);
    });
}

void frmOstotilaus::AlustaNoutoGridiOsTi() {
    EuroBasYht2::suojattu(5044, kOstoIkkuna, QStringLiteral("AlustaNoutoGridiOsTi"), [this] {
        yht::alustaLohkoGridiin(gNouto, osoiteOtsikot(false), grdNouto, nullptr, 800, 2700, false);
    });
}

void frmOstotilaus::AlustaSaveDatatOsTi() {
    EuroBasYht2::suojattu(5017, kOstoIkkuna, QStringLiteral("AlustaSaveDatatOsTi"), [this] {
        // Database and table are set before Refresh, which opens the data with the settings in
        // force at that moment. Headers come first and rows second, in one guarded body, so an
        // exception from the first control also leaves the second one unprepared.
        datSaveOts.setDatabaseName(gdbkvx);
        datSaveOts.setRecordSource(QStringLiteral("Ostotilausotsikot"));
        datSaveOts.Refresh();
        datSaveRivit.setDatabaseName(gdbkvx);
        datSaveRivit.setRecordSource(QStringLiteral("Ostotilausrivit"));
        datSaveRivit.Refresh();
    });
}

void frmOstotilaus::SijoitaSummaluukutOsTi() {
    EuroBasYht2::suojattu(5020, kOstoIkkuna, QStringLiteral("SijoitaSummaluukutOsTi"), [this] {
        // The panels are listed in the left-to-right order of their design positions, from
        // quantity to grand total. The helper gets them as a bare array and goes by position, so a
        // new panel needs a change there too.
        forms::Panel3D* paneelit[6] = {&pnlMaaraYht, &pnlYhtMkYht, &pnlAleMkYht,
                                       &pnlNtoMkYht, &pnlAlvMkYht, &pnlLoppusumma};
        yht::sijoitaSummaluukut(grdTuoterivit, grdTuoterivit.Left(), paneelit);
    });
}
