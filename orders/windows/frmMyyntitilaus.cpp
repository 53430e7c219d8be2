/*
 * Runs the sales order window mostly as a switchboard: it prepares the controls and hands most
 * commands to the modules that do the work. The constructor binds the header grids to shared
 * blocks, collects control pointers in liitos and joins the menu handlers. Form_Load publishes
 * liitos through Tilausikkunat, which is how other code finds the window, and sets up the grids,
 * the data controls and the order number. Closing first asks Asiakirjalajit whether it may go on,
 * and both unloading and destruction withdraw the link, so that no pointer to a closed window
 * stays published.
 */
#include "orders/windows/frmMyyntitilaus.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "platform/runtime/RuntimeError.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Numerointi.h"
#include "orders/calc/SyottoGridit.h"
#include "orders/windows/Rivityokalut.h"
#include "orders/windows/Myyntitilaus.h"
#include "orders/windows/Asiakirjalajit.h"
#include "orders/windows/Asiakirjalistat.h"
#include "orders/windows/LaheteSiirto.h"
#include "orders/windows/Optiodialogit.h"
#include "orders/windows/Tallennus.h"
#include "orders/windows/Toimitus.h"
#include "orders/windows/Tekstituonti.h"
#include "orders/windows/TilausikkunaYhteiset.h"
#include "orders/windows/frmMaaritaOtsikkokentat.h"
#include "platform/forms/Forms.h"
#include "registers/frmVarastotilanneluettelonAsetukset.h"
#include "shell/Kaynnistys.h"
#include "shell/Roolit.h"
#include "shell/Tyovaihe.h"
#include "shell/frmMDI.h"
#include "shell/frmSiirtoTuo.h"
#include "shell/frmSiirtoVie.h"

using namespace Globaalit;
using namespace Tilausikkunat;
namespace yht = Tilausikkunayhteiset;

namespace {
const QString kIkkuna = QStringLiteral("frmMyyntitilaus");
}

// Only the controls and their connections are prepared here. The contents of the header blocks and
// the binding of the save data controls wait for Form_Load, since the latter need the database
// path in gdbkvx.
frmMyyntitilaus::frmMyyntitilaus() : Tilausikkunapohja(kIkkuna, QStringLiteral("mymdikk.oma")) {
    setMDIChild(true);
    setCaption(QStringLiteral("Myyntitilauksen syöttö"));
    Move(0, 0, 15000, 8400);
    setKeyPreview(false);

    Label1.setCaption(QStringLiteral("Asiakas"));
    Label2.setCaption(QStringLiteral("Toim.as."));
    lblTilAsno.setCaption(QStringLiteral("Tilaaja"));
    cmdVieAs.setCaption(QStringLiteral("vie kortistoon"));
    cmdTyhjennaLaskOs.setCaption(QStringLiteral("Tyhj."));
    cmdTyhjennaToimOs.setCaption(QStringLiteral("Tyhjennä"));
    cmdTyhjennaTilOs.setCaption(QStringLiteral("Tyhjennä"));
    Frame1.setCaption(QStringLiteral("Tämä on"));
    optTarjous.setCaption(QStringLiteral("Tarjous"));
    optMyyntitilaus.setCaption(QStringLiteral("Myyntitilaus"));
    optLahetettyMyyntitilaus.setCaption(QStringLiteral("Lähetetty myyntitilaus"));
    optLahete.setCaption(QStringLiteral("Lähete"));
    // The default kind is chosen before kytkeValikot joins the Click handlers, so this setting
    // does not run optMyyntitilaus_Click on a half-built window.
    optMyyntitilaus.setValue(true);
    pnlVaihe.setCaption(QStringLiteral("Myyntitilaus"));
    cmdAvaa.setCaption(QStringLiteral("&Avaa..."));
    cmdTallenna.setCaption(QStringLiteral("Talle&nna"));
    cmdTulosta.setCaption(QStringLiteral("Tulo&sta"));
    cmdPakkauslista.setCaption(QStringLiteral("&Pakkauslista"));
    cmdOmalomake.setCaption(QStringLiteral("&Omalomake"));
    cmdOsoitekortit.setCaption(QStringLiteral("Osoitekortit"));
    cmdKirjaaLahetetyksi.setCaption(QStringLiteral("&Kirjaa lähetetyksi varastosta"));
    cmdKateiskuitti.setCaption(QStringLiteral("K&äteiskuitti"));
    cmdLaskutukseen.setCaption(QStringLiteral("Laskutukseen"));
    cmdLaskutukseen.setVisible(false);
    cmdTallennaMuistio1.setCaption(QStringLiteral("Tallenna muistioon"));
    lblAsiakkaanMuistio1.setCaption(QStringLiteral("Asiakkaan muistio:"));
    txtAsiakkaanMuistio1.setMultiLine(true);
    pnlLoppuuKesken.setCaption(QStringLiteral("Tuote tulee loppumaan kesken. Siitä on tehtävä ostotilaus."));
    pnlLoppuuKesken.setVisible(false);
    pnlMyytavissa.setCaption(QString());
    Label4.setCaption(QStringLiteral("F7 = Siirry uuden tuoterivin alkuun"));
    Label3.setCaption(QStringLiteral("F8 = Haku tuotenumeron alun tai tuoteryhmän tai nimikkeen osan perusteella"));
    lblRivi.setCaption(QString());
    for (forms::Panel3D* p : {&pnlMaaraYht, &pnlYhtMkYht, &pnlAleMkYht, &pnlNtoMkYht, &pnlAlvMkYht, &pnlLoppusumma}) {
        p->setCaption(QString());
        p->setBevelOuter(1);
        p->setAlignment(4);
    }
    for (forms::Panel3D* p : {&pnlLaskOs, &pnlToimOs, &pnlTilOs, &pnlMyOts1, &pnlSummat})
        p->setBevelOuter(1);
    // Hidden controls still do their work: four of these data controls are bound to the order and
    // delivery note tables in AlustaSaveDatatMyTi.
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &cmdTagiTuoteriviksi, &cmdTagiTuoteriviksiResepti, &pictTuotekuva, &txtToimMuistio1, &pnlOts3, &pnlOts4, &datTuoterivit,
             &datLaskenta, &datApuRivit, &datSaveOts, &datSaveRivit, &datSaveLaheteOts, &datSaveLaheterivit})
        c->setVisible(false);

    // The grids show the shared blocks and hold no values of their own. Code that changes a block,
    // such as the header-field dialog with gMyOts1, must therefore refresh the grid to make the
    // change visible.
    grdTilOs.setRowProvider(&gTilOs);
    grdLaskOs.setRowProvider(&gLaskOs);
    grdToimOs.setRowProvider(&gToimOs);
    grdMyOts1.setRowProvider(&gMyOts1);
    grdSummat.setRowProvider(&gMySummat);

    // The link lets code outside the window reach its controls without knowing the form class. Its
    // pointers lead to members of this window, so they are valid only as long as the window lives;
    // that is why the link is withdrawn on unload and in the destructor.
    taytaYhteiset(liitos, {&grdLaskOs, &grdToimOs, &grdTilOs, &grdMyOts1, &grdSummat, &txtAsno, &txtToimAsno, &txtAsiakkaanMuistio1});
    liitos.txtAsno = &txtAsno;
    liitos.txtToimAsno = &txtToimAsno;
    liitos.txtTilAsno = &txtTilAsno;
    liitos.grdTilOs = &grdTilOs;
    liitos.grdLaskOs = &grdLaskOs;
    liitos.grdToimOs = &grdToimOs;
    liitos.grdMyOts1 = &grdMyOts1;
    liitos.pnlMyytavissa = &pnlMyytavissa;
    liitos.pnlLoppuuKesken = &pnlLoppuuKesken;
    liitos.optTarjous = &optTarjous;
    liitos.optMyyntitilaus = &optMyyntitilaus;
    liitos.optLahetettyMyyntitilaus = &optLahetettyMyyntitilaus;
    liitos.optLahete = &optLahete;
    liitos.cmdKirjaaLahetetyksi = &cmdKirjaaLahetetyksi;
    // Worked out at each call, so the answer follows the document now open. An empty text means
    // that no stored order is open: a new document has gTallennettuAuki false, and an opened
    // delivery note has gAvattuLahete true.
    liitos.tallennettuTunniste = [this] {
        // A stored delivery note is no stored order, whatever kind the window shows now.
        return LsGlobaalit::gTallennettuAuki && !LsGlobaalit::gAvattuLahete ? LsGlobaalit::gAvattuTunniste
                                                                              : QString();
    };

    kytkeRivialueenJakaja({{&cmdTulosta, 5063},
                           {&cmdTyhjennaLaskOs, 5065},
                           {&cmdTyhjennaToimOs, 5067},
                           {&txtAsno, 5159},
                           {&txtTilAsno, 5161},
                           {&txtToimAsno, 5161},
                           {&Label1, 5111},
                           {&Label2, 5112},
                           {&Label3, 5113},
                           {&pnlLaskOs, 5152},
                           {&pnlToimOs, 5156},
                           {&pnlSummat, 5155},
                           {&pnlOts3, 9639},
                           {&pnlOts4, 9640},
                           {&grdLaskOs, 5071},
                           {&grdToimOs, 5096},
                           {&grdTilOs, 5096},
                           {&grdSummat, 5091},
                           {&grdTuoterivit, 5106},
                           {&grdOts3, 9627},
                           {&grdOts4, 9628}});

    yht::kehys(grdLaskOs, pnlLaskOs);
    yht::kehys(grdToimOs, pnlToimOs);
    yht::kehys(grdTilOs, pnlTilOs);
    yht::kehys(grdMyOts1, pnlMyOts1);

    yht::otsikkogridinUlkoasu(grdLaskOs);
    yht::otsikkogridinUlkoasu(grdToimOs);
    yht::otsikkogridinUlkoasu(grdTilOs);
    yht::otsikkogridinUlkoasu(grdMyOts1);
    yht::otsikkogridinUlkoasu(grdSummat);
    kytkeValikot();
    Tilaussyotto::kytke(*this);
    Rivityokalut::kytke(*this);
    Toimitus::kytke(*this);
}

frmMyyntitilaus::~frmMyyntitilaus() {
    // Covers a window destroyed without having been unloaded. The comparison keeps the link of
    // another sales window in place if that one has been published since.
    if (Tilausikkunat::myyntitilaus() == &liitos) Tilausikkunat::asetaMyyntitilaus(nullptr);
}

// Joins each menu item and button to its command. The handlers capture this and are stored in the
// window's own controls, so they do not outlive the window they point to. Those that only open a
// dialog capture nothing.
void frmMyyntitilaus::kytkeValikot() {
    yht::kytkeYhteisetValikot(*this, kIkkuna, QStringLiteral("mymdikk.oma"), mnuNaytaTuotteenValokuva);
    mnuMyTiSiirtotiedostoVie.Click = [] { frmSiirtoVie::avaa(); };
    mnuMyTiSiirtotiedostoTuo.Click = [] { frmSiirtoTuo::avaa(); };
    mnuVarastotilanneluettelonAsetukset.Click = [] {
        forms::instance<frmVarastotilanneluettelonAsetukset>().Show(forms::vbModal);
    };

    // Row-grid columns.
    mnuMaaritaKaikkiSaratNakyy.Click = [this] {
        yht::komento(5119, kIkkuna, QStringLiteral("mnuMaaritaKaikkiSaratNakyy_Click"), [this] {
            // The normal column layout is applied first, and the loop then makes the columns
            // visible on top of it; the other way round the layout could hide them again.
            Syotto::AsetaSaratMyTiTuoterivit();
            forms::setMousePointer(forms::vbHourglass);
            for (int i = 0; i < grdTuoterivit.ColumnCount(); ++i)
                grdTuoterivit.Columns(i).setVisible(true);
            Syotto::TallennaSaraleveydetMyTi();
            // The layout is the company's; the role's price hiding stays on this screen.
            Aloitus::PiilotaHintatiedotGridista(*this);
        });
    };
    mnuMaaritaLaheteSaratNakyy.Click = [this] {
        yht::komento(5249, kIkkuna, QStringLiteral("mnuMaaritaLaheteSaratNakyy_Click"), [this] {
            Syotto::AsetaSaratMyTiTuoterivit();
            forms::setMousePointer(forms::vbHourglass);
            // Only these three columns are turned on, and the rest stay as the layout left them.
            // The check against the column count covers a grid with fewer columns: with 18
            // columns, index 17 is shown and 18 and 19 are passed over.
            for (int i : {17, 18, 19})
                if (i < grdTuoterivit.ColumnCount()) grdTuoterivit.Columns(i).setVisible(true);
            // Stored before the price columns are hidden on the next line, so that one role's
            // restrictions do not end up in the layout the whole company uses.
            Syotto::TallennaSaraleveydetMyTi();
            Aloitus::PiilotaHintatiedotGridista(*this);
        });
    };

    // Documents: kinds, clearing, saving, opening, deleting, the transfer to invoicing.
    auto tallenna = [this] { return Tallennus::TallennaMyyntitilaus(*this); };
    optTarjous.Click = [this] { Asiakirjalajit::optTarjous_Click(*this); };
    optMyyntitilaus.Click = [this] { Asiakirjalajit::optMyyntitilaus_Click(*this); };
    optLahetettyMyyntitilaus.Click = [this] { Asiakirjalajit::optLahetettyMyyntitilaus_Click(*this); };
    optLahete.Click = [this] { Asiakirjalajit::optLahete_Click(*this); };
    mnuTiedostoTyhjennaLasku.Click = [this] { Asiakirjalajit::mnuTiedostoTyhjennaLasku_Click(*this); };
    mnuTuoMyyntitilauksetTekstitiedostosta.Click = [this] {
        Tekstituonti::mnuTuoMyyntitilauksetTekstitiedostosta_Click(*this);
    };
    mnuTiedostoTallennaMyyntitilaus.Click = [this] { Tallennus::mnuTiedostoTallennaMyyntitilaus_Click(*this); };
    cmdTallenna.Click = [this] { Tallennus::cmdTallenna_Click(*this); };
    // The open commands are given the save routine as a callback, so they can store the document
    // in the window themselves when they need to.
    mnuTiedostoAvaaMyyntipuolenTapahtuma.Click = [this, tallenna] {
        Asiakirjalistat::mnuTiedostoAvaaMyyntipuolenTapahtuma_Click(*this, tallenna);
    };
    mnuTiedostoAvaaTarjous.Click = [this, tallenna] { Asiakirjalistat::mnuTiedostoAvaaTarjous_Click(*this, tallenna); };
    mnuTiedostoAvaaMyyntitilaus.Click = [this, tallenna] {
        Asiakirjalistat::mnuTiedostoAvaaMyyntitilaus_Click(*this, tallenna);
    };
    mnuTiedostoAvaaLahetettyMyyntitilaus.Click = [this, tallenna] {
        Asiakirjalistat::mnuTiedostoAvaaLahetettyMyyntitilaus_Click(*this, tallenna);
    };
    mnuTiedostoAvaaLahete.Click = [this, tallenna] { Asiakirjalistat::mnuTiedostoAvaaLahete_Click(*this, tallenna); };
    cmdAvaa.Click = [this, tallenna] { Asiakirjalistat::cmdAvaa_Click(*this, tallenna); };
    mnuTiedostoPoista.Click = [this] { Asiakirjalistat::mnuTiedostoPoista_Click(*this); };
    mnuTiedostoPoistaLahete.Click = [this] { Asiakirjalistat::mnuTiedostoPoistaLahete_Click(*this); };
    // Unlike tallenna, this saver takes the window as an argument and sets the last flag,
    // laskutukseensiirto, which marks the save as part of the transfer to invoicing.
    // TamaLaheteLaskutukseen uses the same flags, and the two should stay alike.
    auto tallentaja = [](frmMyyntitilaus& w) { return Tallennus::TallennaMyyntitilaus(w, false, false, true); };
    cmdLaskutukseen.Click = [this, tallentaja] { LaheteSiirto::cmdLaskutukseen_Click(*this, tallentaja); };
    mnuSiirtotiedosto.Click = [] { LaheteSiirto::mnuSiirtotiedosto_Click(); };

    // Option dialogs of the order windows.
    mnuMaaritaALVvapaa.Click = [] { frmALVkayttaytyminen::avaa(); };
    mnuMaaritaAloituskohta.Click = [] { frmKursoriMyynti::avaa(); };
    mnuMaaritaToimitusosoite.Click = [] { frmToimitusosoite::avaa(); };
    mnuMaaritaTallTuot.Click = [] { frmTallTuot::avaa(); };
    mnuMaaritaKolmenKertolasku.Click = [] { frmKolmenKertolasku::avaa(); };
    // This dialog acts on the window behind it: its OK sets up gMyOts1 again and refreshes
    // grdMyOts1 through the published link.
    mnuMaaritaMyOts.Click = [] { frmMaaritaMyOts::avaa(); };
    // The day chosen here is read by Toimitusviikko::kvx_Toimitusviikonpaiva each time a typed
    // delivery week is turned into a date, so a change affects later conversions and not dates
    // already written.
    mnuMaaritaToimitusviikonpaiva.Click = [] { frmToimitusViikonpaiva::avaa(); };
    mnuMaaritaMyyjamme.Click = [] { frmMaaritaMyyjamme::avaa(); };
    mnuMaaritaVarastonKorjaaminen.Click = [] { frmMaaritaVarastonKorjaaminen::avaa(); };
    mnuMaaritaLahetteenNollarivit.Click = [] { frmMaaritaLahetteenNollarivit::avaa(); };
    mnuLahetteeseenTilausnumero.Click = [] { frmLahetteeseenTilausnumero::avaa(); };
    mnuMaaritaViitteemmeKentttaanMyyjamme.Click = [] { frmViitteemmeKenttaanMyyjamme::avaa(); };
    mnuMaaritaNumeroidenEtsinta.Click = [] { frmMaaritaNumerointiVerkkokaytossa::avaa(); };
    mnuMaaritaVarastotilanteenNaytto.Click = [] { frmMaaritaVarastotilanteenNaytto::avaa(); };
    mnuMaaritaAsiakaskohtainenTuotekortisto.Click = [] { frmMaaritaAsiakaskohtainenTuotekortisto::avaa(); };

    Tilausikkunayhteiset::liitaTulostusasetukset(mnuFontit, mnuLogo, mnuVasenMarginaali);
    // The label printing function is looked up at the click, not when the window is built, and an
    // empty one makes the click do nothing.
    mnuTulostaTarrat.Click = [] {
        if (const auto& f = Tilausikkunayhteiset::tulostusasetukset().tarrat) f();
    };
    // Decided once, while the window is being built: if no label printing has been joined by then,
    // the item is greyed and its tooltip says why.
    if (!Tilausikkunayhteiset::tulostusasetukset().tarrat) {
        mnuTulostaTarrat.setEnabled(false);
        mnuTulostaTarrat.setToolTipText(QStringLiteral("Tarrojen tulostus ei ole käytettävissä."));
    }
    Tilausikkunayhteiset::liitaTulostuskomennot(
        *this, {&mnuTiedostoTulostaLasku, &mnuTulostaEraajona, &mnuMaaritaTuoterivit, &mnuMaaritaLaheterivitPaperille,
                &mnuMaaritaSiirtosummat, &mnuTulostaMyyntitilaus, &mnuTulostaOmalomake, &cmdTulosta,
                &cmdPakkauslista, &cmdOmalomake, &cmdOsoitekortit});

    // Commands that other parts of the program join to the window (stock lists, statistics,
    // the party's register buttons) start greyed; each part enables its items as it joins
    // them, so an item none joined cannot be started.
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &mnuTuotteenVarastotilanne, &mnuVarastotilanneIlmanOstohintoja, &mnuVarastotilanneluetteloPaperille,
             &mnuVarastotilanneluetteloRuudulle, &mnuVarastotilanneluetteloLeikepoydalle, &mnuVarastonArvo,
             &mnu2tilastoMyyntiAsiakkaittain, &mnu2tilastoMyyntiTuotteittain, &mnuTilastoMyynti,
             &mnuTilastoMyyntiToimOs, &mnuTilastoMyyntiTilaaja, &mnuTilastoKate, &mnuTilastoKateToimOs,
             &mnuTilastoKateTilaaja, &mnuTilastoLahetys, &mnuTilastoOstot, &mnuTilastoVastaanotto,
             &mnuSQLtilastotmain, &cmdVieAs,
             &cmdTallennaMuistio1})
        c->setEnabled(false);
}

void frmMyyntitilaus::Form_Load() {
    // The load is handed over in three parts: publishing the link and setting the menus, filling
    // the window, and applying the role's rules. A new set-up step belongs in the second part,
    // beside the grids it depends on.
    lataaRoolinMukaan(
        [this] {
            // From here on Tilausikkunat::myyntitilaus() returns this window's link, so the link
            // has to be complete already; the constructor has seen to that.
            Tilausikkunat::asetaMyyntitilaus(&liitos);
            Aloitus::AsetaConnect(*this);
            // The work phase and company menus are shown only when a company is open.
            mnuTyovaihe.setVisible(Aloitus::gYritysAvattu);
            mnuYritys.setVisible(Aloitus::gYritysAvattu);
            cmdKirjaaLahetetyksi.setVisible(false);
        },
        [this] {
            AlustaSummaGridiMyTi();
            Syotto::AlustaMyOts1Gridi();
            AlustaTilOsGridiMyTi();
            AlustaLaskOsGridiMyTi();
            AlustaToimOsGridiMyTi();
            Syotto::AlustaTuoteriviGridiMyTi();
            AlustaSaveDatatMyTi();
            // Must follow the set-up of the product row grid, because the total panels are placed
            // by that grid's position and columns.
            SijoitaSummaluukutMyTi();
            LsTiedosto::AsetaMyyntitilausnumero();
            alustaKyselytJaMuistio();
        },
        [this] { myyntiikkunanRoolisaannot(); });
}

void frmMyyntitilaus::Form_QueryUnload(int& Cancel, int UnloadMode) {
    (void)UnloadMode;
    // A false answer stops the closing, and the window stays open with its document. The callback
    // lets the check save the document first. UnloadMode is ignored, so the same check applies
    // however the window is being closed.
    if (!Asiakirjalajit::Form_QueryUnload(*this, [this] { return Tallennus::TallennaMyyntitilaus(*this); })) Cancel = 1;
}

void frmMyyntitilaus::Form_Paint() { Asiakirjalajit::Form_Paint(*this); }

void frmMyyntitilaus::Form_Unload(int& Cancel) {
    (void)Cancel;
    // Once unloaded, the window must not be found by code that would read or refresh its controls.
    // The comparison leaves the link alone if it belongs to another window.
    if (Tilausikkunat::myyntitilaus() == &liitos) Tilausikkunat::asetaMyyntitilaus(nullptr);
}

// Passes the three flags on in the same order. They are plain booleans, so swapping two of them
// would compile without complaint and save in the wrong mode.
void frmMyyntitilaus::TallennaMyyntitilaus(bool silmukassa, bool kateiskuitti, bool laskutukseensiirto) {
    Tallennus::TallennaMyyntitilaus(*this, silmukassa, kateiskuitti, laskutukseensiirto);
}

void frmMyyntitilaus::UusiMyyntitilaus() { Asiakirjalajit::UusiMyyntitilaus(*this); }

void frmMyyntitilaus::TamaLaheteLaskutukseen() {
    LaheteSiirto::TamaLaheteLaskutukseen(
        *this, [](frmMyyntitilaus& w) { return Tallennus::TallennaMyyntitilaus(w, false, false, true); });
}

void frmMyyntitilaus::TulostaSivunumero(short sivuja) { yht::tulostaSivunumero(sivuja, kIkkuna); }

void frmMyyntitilaus::mnPostitustarrat2(int tila) {
    // The mailing label function is joined from elsewhere and may be empty. When it is present it
    // gets this window's name and the state, and nothing more is done here.
    if (Tilausikkunayhteiset::reskontrajasenet().postitustarrat) {
        Tilausikkunayhteiset::reskontrajasenet().postitustarrat(QStringLiteral("frmMyyntitilaus"), tila);
        return;
    }
    // Without the function the call is reported as an unset object variable. The error is built
    // and passed straight to the report instead of being thrown, so the caller carries on
    // normally.
    EuroBasYht2::se_Pulma(korvio::RuntimeError{korvio::err::ObjectVariableNotSet, korvio::errorText(korvio::err::ObjectVariableNotSet)},
                          0, QStringLiteral("frmMyyntitilaus"), QStringLiteral("mnPostitustarrat2"));
}


void frmMyyntitilaus::AlustaSummaGridiMyTi() {
    EuroBasYht2::suojattu(5018, kIkkuna, QStringLiteral("AlustaSummaGridiMyTi"), [this] {
        // The sums and the orderer's address pass a null pointer where the blocks for the customer
        // and the delivery address pass LaskMR and ToimMR.
        yht::alustaLohkoGridiin(gMySummat, summaOtsikotMyTi(), grdSummat, nullptr, 1200, 1300, true);
    });
}

void frmMyyntitilaus::AlustaTilOsGridiMyTi() {
    EuroBasYht2::suojattu(5045, kIkkuna, QStringLiteral("AlustaTilOsGridiMyTi"), [this] {
        yht::alustaLohkoGridiin(gTilOs, osoiteOtsikot(true), grdTilOs, nullptr, 800, 2700, false);
    });
}

void frmMyyntitilaus::AlustaLaskOsGridiMyTi() {
    EuroBasYht2::suojattu(5045, kIkkuna, QStringLiteral("AlustaLaskOsGridiMyTi"), [this] {
        // LaskMR is passed by address, so the set-up can write to the shared variable. The
        // delivery address block does the same with ToimMR, and mixing the two up would leave each
        // block with the other's value.
        yht::alustaLohkoGridiin(gLaskOs, osoiteOtsikot(true), grdLaskOs, &LaskMR, 800, 2700, false);
    });
}

void frmMyyntitilaus::AlustaToimOsGridiMyTi() {
    EuroBasYht2::suojattu(5044, kIkkuna, QStringLiteral("AlustaToimOsGridiMyTi"), [this] {
        // The delivery address is the one address block whose titles are asked for with false; the
        // orderer and the customer use true.
        yht::alustaLohkoGridiin(gToimOs, osoiteOtsikot(false), grdToimOs, &ToimMR, 800, 2700, false);
    });
}

void frmMyyntitilaus::AlustaSaveDatatMyTi() {
    EuroBasYht2::suojattu(5017, kIkkuna, QStringLiteral("AlustaSaveDatatMyTi"), [this] {
        const std::pair<forms::DataControl*, const char*> sidokset[] = {
            {&datSaveOts, "Myyntitilausotsikot"},
            {&datSaveRivit, "Myyntitilausrivit"},
            {&datSaveLaheteOts, "Läheteotsikot"},
            {&datSaveLaheterivit, "Läheterivit"}};
        // The database and the table must both be set before Refresh, which opens the records with
        // the settings then in force.
        for (const auto& [dat, taulu] : sidokset) {
            dat->setDatabaseName(gdbkvx);
            // The table names are plain char texts and two of them contain "ä", so they are read
            // as UTF-8; read as Latin-1, "Läheterivit" would become a name that matches no table.
            dat->setRecordSource(QString::fromUtf8(taulu));
            dat->Refresh();
        }
    });
}

void frmMyyntitilaus::SijoitaSummaluukutMyTi() {
    EuroBasYht2::suojattu(5020, kIkkuna, QStringLiteral("SijoitaSummaluukutMyTi"), [this] {
        // The helper receives bare pointers and can tell the panels apart only by their position,
        // so the order of the array has to be kept. It is the same order in which the constructor
        // prepares them.
        forms::Panel3D* paneelit[6] = {&pnlMaaraYht, &pnlYhtMkYht, &pnlAleMkYht,
                                       &pnlNtoMkYht, &pnlAlvMkYht, &pnlLoppusumma};
        yht::sijoitaSummaluukut(grdTuoterivit, grdTuoterivit.Left(), paneelit);
    });
}
