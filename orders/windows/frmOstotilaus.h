// The purchase-order window: shopping lists, requests for quotation, purchase orders and
// arrived orders are entered here, beside the product and supplier windows. This file
// holds the window's controls and menus, its load, resize and keyboard command and the
// menu commands that open the stage, company, window, help and settings functions.
#pragma once
#include "orders/windows/Tilaussyotto.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menu.h"
#include "platform/forms/UnboundGrid.h"
#include "orders/windows/TilausikkunaYhteiset.h"
#include "registers/Tilausikkunat.h"

#include <functional>

// The window passes itself as the template argument, so the shared base can work with the concrete
// class. The controls are public because modules such as Tallennus and Asiakirjalajit receive the
// window by reference and reach for them directly. Members are constructed in the order they are
// declared, and each menu or control takes the address of its container, so a container must be
// declared before what it holds.
class frmOstotilaus : public Tilausikkunayhteiset::Tilausikkunapohja<frmOstotilaus> {
  public:
    frmOstotilaus();
    // While the destructor's body runs, the members are all still alive, so the registration of
    // liitos is withdrawn before any control it points to disappears.
    ~frmOstotilaus() override;

    // ---- Menus ---------------------------------------------------------------------
    forms::Menu mnuTiedosto{this, "mnuTiedosto", "&Tiedosto"};
    // This and the four opening items that follow receive the window's save routine along with the
    // window, as cmdAvaa does. A new opening item should be wired the same way in kytkeValikot.
    forms::Menu mnuTiedostoAvaaOstotilaus{&mnuTiedosto, "mnuTiedostoAvaaOstotilaus", "Avaa ostopuolen tapa&htuma..."};
    forms::Menu mnuAvaaTarjouspyynto{&mnuTiedosto, "mnuAvaaTarjouspyynto", "Avaa ta&rjouspyyntö..."};
    forms::Menu mnuAvaaOstoslista{&mnuTiedosto, "mnuAvaaOstoslista", "A&vaa ostoslista..."};
    forms::Menu mnuAvaaOstotilaus{&mnuTiedosto, "mnuAvaaOstotilaus", "&Avaa ostotilaus..."};
    forms::Menu mnuAvaaSaapunutOstotilaus{&mnuTiedosto, "mnuAvaaSaapunutOstotilaus", "Avaa &saapunut ostotilaus..."};
    forms::Menu mnuPohjaksiMyTiRivit{&mnuTiedosto, "mnuPohjaksiMyTiRivit", "Pohjaksi myyntitilauksen rivit..."};
    // A caption of a single hyphen draws a separator line, so such an item needs no handler.
    forms::Menu mnuTiedostoSeparator4{&mnuTiedosto, "mnuTiedostoSeparator4", "-"};
    forms::Menu mnuTiedostoPoista{&mnuTiedosto, "mnuTiedostoPoista", "&Poista ostopuolen tapahtuma..."};
    forms::Menu mnuTiedostoSeparator2{&mnuTiedosto, "mnuTiedostoSeparator2", "-"};
    // Printing is reachable from this item, from mnuTulostaOstotilaus and from cmdTulosta. The
    // three are handed together to liitaTulostuskomennot, so printing is not wired one by one in
    // kytkeValikot.
    forms::Menu mnuTiedostoTulostaLasku{&mnuTiedosto, "mnuTiedostoTulostaLasku", "Tul&osta"};
    forms::Menu mnuTulostaEraAjona{&mnuTiedosto, "mnuTulostaEraAjona", "Tulosta &eräajona..."};
    forms::Menu mnuTiedostoMuistioon{&mnuTiedosto, "mnuTiedostoMuistioon", "Ostotilaukset &Muistioon..."};
    // Saving from the menu and from cmdTallenna go through two separate handlers in Tallennus.
    // Something that must happen on both paths belongs in the routine for saving itself, not in
    // one of the handlers.
    forms::Menu mnuTiedostoTallennaOstotilaus{&mnuTiedosto, "mnuTiedostoTallennaOstotilaus", "&Tallenna ostotilaus"};
    forms::Menu mnuTiedostoTyhjennaLasku{&mnuTiedosto, "mnuTiedostoTyhjennaLasku", "T&yhjennä syöttöikkuna"};
    forms::Menu mnuTiedostoSeparator3{&mnuTiedosto, "mnuTiedostoSeparator3", "-"};
    forms::Menu mnuTiedostoLopeta{&mnuTiedosto, "mnuTiedostoLopeta", "&Lopeta"};

    // The five items lead to five calculation methods through four member functions, because the
    // two forecast items share TilaaEnnuste and differ in its text argument.
    forms::Menu mnuTilaa{this, "mnuTilaa", "Til&aa"};
    forms::Menu mnuTilaaTilauspiste{&mnuTilaa, "mnuTilaaTilauspiste", "Tilaus&pistemenetelmällä..."};
    forms::Menu mnuTilaaTilausvali{&mnuTilaa, "mnuTilaaTilausvali", "Tilaus&välin menetelmällä..."};
    forms::Menu mnuTilaaEnnuste{&mnuTilaa, "mnuTilaaEnnuste", "Ennuste alle kiinteän rajan..."};
    forms::Menu mnuTilaaEnnusteTilauspiste{&mnuTilaa, "mnuTilaaEnnusteTilauspiste", "Ennuste alle tilauspisteen..."};
    forms::Menu mnuTilaaYhdeltaToimittajalta{&mnuTilaa, "mnuTilaaYhdeltaToimittajalta", "&Yhdeltä toimittajalta..."};

    forms::Menu mnuMuokkaa{this, "mnuMuokkaa", "Muo&kkaa"};
    forms::Menu mnuMuokkaaLisaaEteenTuoterivi{&mnuMuokkaa, "mnuMuokkaaLisaaEteenTuoterivi", "&Lisää eteen tuoterivi"};
    forms::Menu mnuMuokkaaPoistaTuoterivi{&mnuMuokkaa, "mnuMuokkaaPoistaTuoterivi", "&Poista tuoterivi"};
    // The constructor hides this item, so it takes up no room in the menu although the member
    // exists.
    forms::Menu mnuJarjestaTuoterivit{&mnuMuokkaa, "mnuJarjestaTuoterivit", "&Järjestä tuoterivit..."};
    forms::Menu mnuTuoterivitLeikepoydalle{&mnuMuokkaa, "mnuTuoterivitLeikepoydalle",
                                           "&Kopioi tuoterivit leikepöydälle"};
    forms::Menu mnuMuokkaaLiita{&mnuMuokkaa, "mnuMuokkaaLiita", "Liitä tuoterivit leikepöydältä..."};
    forms::Menu mnuMuokkaaLiitaNimikkeeseen{&mnuMuokkaa, "mnuMuokkaaLiitaNimikkeeseen",
                                            "Liitä tekstiä leikepöydältä Nimike-saraan..."};

    forms::Menu mnuMaarita{this, "mnuMaarita", "&Määritä"};
    forms::Menu mnuMaaritaPerustiedot{&mnuMaarita, "mnuMaaritaPerustiedot", "&Perustiedot..."};
    forms::Menu mnuMaaritaOstorivitPaperille{&mnuMaarita, "mnuMaaritaOstorivitPaperille", "&Ostotilausrivit paperille..."};
    // Greyed in kytkeValikot together with mnuMaaritaALVvapaa and mnuMaaritaKolmenKertolasku, each
    // with a tooltip giving the reason. They are kept out of the general greying list because no
    // module is meant to enable them here.
    forms::Menu mnuMaaritaKaikkiSaratNakyy{&mnuMaarita, "mnuMaaritaKaikkiSaratNakyy", "&Kaikki sarakkeet näkyviin"};
    forms::Menu mnuLogo{&mnuMaarita, "mnuLogo", "&Logo..."};
    // Fonts, logo and left margin go to liitaTulostusasetukset in that order, which differs from
    // their order in the menu. All three have the same type, so the compiler would not notice a
    // swap.
    forms::Menu mnuFontit{&mnuMaarita, "mnuFontit", "&Fontit..."};
    forms::Menu mnuMaaritaTilastointitapa{&mnuMaarita, "mnuMaaritaTilastointitapa", "T&ilastointitapa..."};
    forms::Menu mnuMaaritaALVvapaa{&mnuMaarita, "mnuMaaritaALVvapaa", "&ALV-koodi, yksikkö ja vapaa teksti..."};
    // Opens a dialog through a static function, as do the items for pickup point, saving of new
    // products, header fields, delivery weekday, number search and default VAT. The dialogs get no
    // reference to this window, so a chosen setting does not reach it through the call.
    forms::Menu mnuMaaritaAloituskohta{&mnuMaarita, "mnuMaaritaAloituskohta", "Kur&sorin aloituskohta..."};
    forms::Menu mnuMaaritaVapTxtAlku{&mnuMaarita, "mnuMaaritaVapTxtAlku", "Vapaan t&ekstin aloituskohta..."};
    forms::Menu mnuMaaritaNoutopiste{&mnuMaarita, "mnuMaaritaNoutopiste", "N&outopiste..."};
    forms::Menu mnuMaaritaTallTuot{&mnuMaarita, "mnuMaaritaTallTuot", "&Uusien tuotteiden tallentuminen..."};
    forms::Menu mnuMaaritaNumeroidenTarkistus{&mnuMaarita, "mnuMaaritaNumeroidenTarkistus",
                                              "Numeroi&den tarkistus..."};
    forms::Menu mnuMaaritaKolmenKertolasku{&mnuMaarita, "mnuMaaritaKolmenKertolasku", "Kolmen tekijän kertolasku..."};
    forms::Menu mnuVasenMarginaali{&mnuMaarita, "mnuVasenMarginaali", "Vasen marginaali tilauslomakkeeseen..."};
    forms::Menu mnuMaaritaOtsikkotietojenKentat{&mnuMaarita, "mnuMaaritaOtsikkotietojenKentat",
                                                "Otsikkotietojen kentät..."};
    forms::Menu mnuMaaritaToimitusviikonpaiva{&mnuMaarita, "mnuMaaritaToimitusviikonpaiva", "Toimitusviikonpäivä..."};
    forms::Menu mnuNumeroidenEtsiminen{&mnuMaarita, "mnuNumeroidenEtsiminen",
                                       "Numeroiden etsiminen verkkokäytössäkin..."};
    // Sits in the settings menu but is wired with the printing commands, in liitaTulostuskomennot.
    forms::Menu mnuMaaritaSiirtosummat{&mnuMaarita, "mnuMaaritaSiirtosummat", "Siirtosummat..."};
    forms::Menu mnuMaaritaOstonALVpros{&mnuMaarita, "mnuMaaritaOstonALVpros", "Oston oletus-alv-prosentti..."};

    forms::Menu mnuTulosta{this, "mnuTulosta", "T&ulosta"};
    forms::Menu mnuTulostaOstotilaus{&mnuTulosta, "mnuTulostaOstotilaus", "Osto&tilaus"};
    forms::Menu mnuTulostaMuistioon{&mnuTulosta, "mnuTulostaMuistioon", "Ostotilaukset &Muistioon..."};
    forms::Menu mnuTulostaOmalomake{&mnuTulosta, "mnuTulostaOmalomake", "&Omalomake..."};
    forms::Menu mnuTuotteenVarastotilanne{&mnuTulosta, "mnuTuotteenVarastotilanne", "&Tuotteen varastotilanne..."};
    forms::Menu mnuVarastotilanneIlmanOstohintoja{&mnuTulosta, "mnuVarastotilanneIlmanOstohintoja",
                                                  "Tuotteen varastotilanne &ilman ostohintoja..."};
    forms::Menu mnuVarastotilanneluettelo{&mnuTulosta, "mnuVarastotilanneluettelo", "&Varastotilanneluettelo"};
    // The three targets of the stock list are greyed one by one while their parent stays open, so
    // the submenu can be unfolded even when its items are not in use.
    forms::Menu mnuVarastotilanneluetteloPaperille{&mnuVarastotilanneluettelo, "mnuVarastotilanneluetteloPaperille",
                                                   "&Paperille"};
    forms::Menu mnuVarastotilanneluetteloRuudulle{&mnuVarastotilanneluettelo, "mnuVarastotilanneluetteloRuudulle",
                                                  "&Ruudulle"};
    forms::Menu mnuVarastotilanneluetteloleikepoydalle{&mnuVarastotilanneluettelo,
                                                       "mnuVarastotilanneluetteloleikepoydalle", "&Leikepöydälle"};
    // Here the parent itself is greyed, which makes the three items under it unreachable. Code
    // that joins commands to those items must enable this parent too, or the user cannot get to
    // them.
    forms::Menu mnuVarastonArvo{&mnuTulosta, "mnuVarastonArvo", "Varaston &arvo"};
    forms::Menu mnuVarastonArvoPaperille{&mnuVarastonArvo, "mnuVarastonArvoPaperille", "&Paperille"};
    forms::Menu mnuVarastonArvoRuudulle{&mnuVarastonArvo, "mnuVarastonArvoRuudulle", "&Ruudulle"};
    forms::Menu mnuVarastonArvoLeikepoydalle{&mnuVarastonArvo, "mnuVarastonArvoLeikepoydalle", "&Leikepöydälle"};

    // Holds two sales statistics directly, whereas mnuTilasto further down has the same caption
    // and groups its statistics in submenus. Tell the two apart by member name, not by the text on
    // screen.
    forms::Menu mnu2tilasto{this, "mnu2tilasto", "Ti&lasto"};
    forms::Menu mnu2tilastoMyyntiAsiakkaittain{&mnu2tilasto, "mnu2tilastoMyyntiAsiakkaittain",
                                               "Myynti &asiakkaittain..."};
    forms::Menu mnu2tilastoMyyntiTuotteittain{&mnu2tilasto, "mnu2tilastoMyyntiTuotteittain",
                                              "Myynti &tuotteittain..."};

    forms::Menu mnuTilasto{this, "mnuTilasto", "Ti&lasto"};
    forms::Menu mnuTilastoMyynti{&mnuTilasto, "mnuTilastoMyynti", "&Myynti"};
    // The array's items hang under mnuTilastoMyynti. kytkeValikot greys that parent and not the
    // array, so enabling the parent is what opens the items. The other statistics arrays in this
    // menu are built the same way.
    forms::ControlArray<forms::Menu> mnuMyyntitilasto{&mnuTilastoMyynti, "mnuMyyntitilasto", {0}};
    forms::Menu mnuTilastoMyyntiToimOs{&mnuTilasto, "mnuTilastoMyyntiToimOs", "Myynti (&toim.os.)"};
    forms::ControlArray<forms::Menu> mnuToimOsTilasto{&mnuTilastoMyyntiToimOs, "mnuToimOsTilasto", {0}};
    forms::Menu mnuTilastoMyyntiTilaaja{&mnuTilasto, "mnuTilastoMyyntiTilaaja", "Myynti (t&ilaaja)"};
    forms::ControlArray<forms::Menu> mnuTilaajaTilasto{&mnuTilastoMyyntiTilaaja, "mnuTilaajaTilasto", {0}};
    forms::Menu mnuTilastoKate{&mnuTilasto, "mnuTilastoKate", "&Katelaskelmat"};
    forms::ControlArray<forms::Menu> mnuKatetilasto{&mnuTilastoKate, "mnuKatetilasto", {0}};
    forms::Menu mnuTilastoKateToimOs{&mnuTilasto, "mnuTilastoKateToimOs", "K&ate (toim.os.)"};
    forms::ControlArray<forms::Menu> mnuToimOsKatetilasto{&mnuTilastoKateToimOs, "mnuToimOsKatetilasto", {0}};
    forms::Menu mnuTilastoKateTilaaja{&mnuTilasto, "mnuTilastoKateTilaaja", "Kat&e (tilaaja)"};
    forms::ControlArray<forms::Menu> mnuTilaajaKatetilasto{&mnuTilastoKateTilaaja, "mnuTilaajaKatetilasto", {0}};
    forms::Menu mnuTilastoLahetys{&mnuTilasto, "mnuTilastoLahetys", "&Lähetys"};
    forms::ControlArray<forms::Menu> mnuLahetystilasto{&mnuTilastoLahetys, "mnuLahetystilasto", {0}};
    forms::Menu mnuTilastoOstot{&mnuTilasto, "mnuTilastoOstot", "&Ostot"};
    forms::ControlArray<forms::Menu> mnuOstotilasto{&mnuTilastoOstot, "mnuOstotilasto", {0}};
    forms::Menu mnuTilastoVastaanotto{&mnuTilasto, "mnuTilastoVastaanotto", "&Vastaanotto"};
    forms::ControlArray<forms::Menu> mnuVastaanottotilasto{&mnuTilastoVastaanotto, "mnuVastaanottotilasto", {0}};
    // Greying this entry closes the whole branch below it, both the query editor item and the
    // submenu of ready-made queries.
    forms::Menu mnuSQLtilastotmain{&mnuTilasto, "mnuSQLtilastotmain", "Kyselytilastot (S&QL)"};
    forms::Menu mnuSQLkyselytilasto{&mnuSQLtilastotmain, "mnuSQLkyselytilasto", "&Luo kyselyitä..."};
    forms::Menu mnuSQLValmiitmain{&mnuSQLtilastotmain, "mnuSQLValmiitmain", "&Valmiit kyselyt"};
    forms::ControlArray<forms::Menu> mnuSQLKysely{&mnuSQLValmiitmain, "mnuSQLKysely", {1}};

    // Shown or hidden in Form_Load by whether a company is open, just like mnuYritys. The test is
    // made at load, so opening a company later does not by itself change this window's menu bar.
    forms::Menu mnuTyovaihe{this, "mnuTyovaihe", "Työ&vaihe"};
    forms::Menu mnuTyovaiheAsiakaskortisto{&mnuTyovaihe, "mnuTyovaiheAsiakaskortisto", "&Asiakaskortisto"};
    forms::Menu mnuTyovaiheTuotekortisto{&mnuTyovaihe, "mnuTyovaiheTuotekortisto", "&Tuotekortisto"};
    forms::Menu mnuTyovaiheToimittajakortisto{&mnuTyovaihe, "mnuTyovaiheToimittajakortisto", "T&oimittajakortisto"};
    forms::Menu mnuTyovaiheMyynti{&mnuTyovaihe, "mnuTyovaiheMyynti", "&Myynti"};
    forms::Menu mnuTyovaiheOsto{&mnuTyovaihe, "mnuTyovaiheOsto", "&Osto"};
    forms::Menu mnuTyovaihePikakortisto{&mnuTyovaihe, "mnuTyovaihePikakortisto", "&Pikakortisto"};
    forms::Menu mnuPikakortistoTasta{&mnuTyovaihePikakortisto, "mnuPikakortistoTasta", "&Tästä tietokannasta..."};
    forms::Menu mnuPikakortistoValitusta{&mnuTyovaihePikakortisto, "mnuPikakortistoValitusta",
                                         "&Valitusta tietokannasta..."};

    forms::Menu mnuYritys{this, "mnuYritys", "&Yritys"};
    forms::Menu mnuYritysVaihdaYritys{&mnuYritys, "mnuYritysVaihdaYritys", "Vaihda &yritys"};

    forms::Menu mnuIkkuna{this, "mnuIkkuna", "&Ikkuna"};
    forms::Menu mnuIkkunaSyotto{&mnuIkkuna, "mnuIkkunaSyotto", "Vain &ostotilaus"};
    forms::Menu mnuIkkunaSuositus{&mnuIkkuna, "mnuIkkunaSuositus", "Syöttö ja &kortistot"};
    // The one item of this menu that is passed by name to kytkeYhteisetValikot; the others are
    // reached there through the window reference.
    forms::Menu mnuIkkunaTuotteenValokuva{&mnuIkkuna, "mnuIkkunaTuotteenValokuva", "Tuotteen valokuva"};
    forms::Menu mnuIkkunaSeparator{&mnuIkkuna, "mnuIkkunaSeparator", "-"};
    forms::Menu mnuIkkunaLimittain{&mnuIkkuna, "mnuIkkunaLimittain", "&Limittäin"};
    forms::Menu mnuIkkunaVierekkain{&mnuIkkuna, "mnuIkkunaVierekkain", "&Vierekkäin"};
    forms::Menu mnuIkkunaJarjesta{&mnuIkkuna, "mnuIkkunaJarjesta", "&Järjestä kuvakkeet"};
    forms::Menu mnuIkkunaSep2{&mnuIkkuna, "mnuIkkunaSep2", "-"};
    forms::Menu mnuIkkunatTallenna{&mnuIkkuna, "mnuIkkunatTallenna", "&Tallenna ikkunoiden paikat"};
    forms::Menu mnuLueIkkunoidenPaikat{&mnuIkkuna, "mnuLueIkkunoidenPaikat", "L&ue ikkunoiden paikat"};

    forms::Menu mnuOhje{this, "mnuOhje", "&Ohje"};
    forms::Menu mnuOhjeEtatuki{&mnuOhje, "mnuOhjeEtatuki", "&Etätuki"};
    forms::Menu mnuAvaaOhjekirja{&mnuOhje, "mnuAvaaOhjekirja", "Avaa &ohjekirja"};
    forms::Menu mnuTukisivut{&mnuOhje, "mnuTukisivut", "Tukisivut &netissä"};
    forms::Menu mnuPaivitaOhjelmaNetista{&mnuOhje, "mnuPaivitaOhjelmaNetista", "&Päivitä ohjelma netistä"};
    forms::Menu mnuOhjeSeparator1{&mnuOhje, "mnuOhjeSeparator1", "-"};
    forms::Menu mnuOhjeTietoja{&mnuOhje, "mnuOhjeTietoja", "&Tietoja Korvio Tilaustenkäsittelystä..."};

    // ---- Parties ---------------------------------------------------------------------
    forms::Label Label1{this, "Label1", {60, 480, 930, 255}};
    forms::TextBox txtTavToimNo{this, "txtTavToimNo", {1020, 450, 840, 300}};
    // Starts greyed and is enabled by the part that joins the supplier register to the window, so
    // it cannot be pressed before it has a command.
    forms::CommandButton cmdVieTavToim{this, "cmdVieTavToim", {60, 840, 1200, 330}};
    forms::CommandButton cmdTyhjennaTavToim{this, "cmdTyhjennaTavToim", {1275, 840, 585, 330}};
    forms::Panel3D pnlTavToim{this, "pnlTavToim", {1980, 60, 3555, 1485}};
    // Positions are left, top, width and height, counted from the container. The grid lies 30
    // units inside its panel on every side: 3555 - 2 * 30 = 3495 wide and 1485 - 2 * 30 = 1425
    // high. The other framed grids keep the same margin, so resizing a panel means resizing its
    // grid too.
    forms::UnboundGrid grdTavToim{&pnlTavToim, "grdTavToim", {30, 30, 3495, 1425}};
    forms::Label Label2{this, "Label2", {60, 2145, 930, 255}};
    forms::TextBox txtNoutoNo{this, "txtNoutoNo", {1005, 2115, 855, 300}};
    forms::CommandButton cmdTyhjennaNouto{this, "cmdTyhjennaNouto", {960, 2535, 900, 330}};
    forms::Panel3D pnlNouto{this, "pnlNouto", {1965, 1710, 3555, 1245}};
    forms::UnboundGrid grdNouto{&pnlNouto, "grdNouto", {30, 30, 3495, 1185}};

    // ---- Header, totals, costs and document kind -----------------------------------------
    forms::Panel3D pnlOsOts1{this, "pnlOsOts1", {5580, 60, 3000, 3420}};
    forms::UnboundGrid grdOsOts1{&pnlOsOts1, "grdOsOts1", {30, 30, 2940, 3360}};
    forms::Panel3D pnlSummat{this, "pnlSummat", {8685, 60, 2550, 1485}};
    forms::UnboundGrid grdSummat{&pnlSummat, "grdSummat", {30, 30, 2490, 1425}};
    forms::Panel3D pnlRahti{this, "pnlRahti", {8685, 1620, 4575, 1245}};
    // The width of 4515 is tied to the column widths set in AlustaRahtiGridiOsTi, which add up to
    // 4500. A wider column there needs a wider grid and panel here.
    forms::UnboundGrid grdRahti{&pnlRahti, "grdRahti", {30, 30, 4515, 1185}};
    forms::Label lblValuutta1{this, "lblValuutta1", {11340, 150, 1000, 255}};
    // Euros for one unit of the foreign currency, as the captions around it say. With 0.80 here,
    // the matching figure in txtEurokurssi is 1 / 0.80 = 1.25.
    forms::TextBox txtValuuttakurssi{this, "txtValuuttakurssi", {12360, 120, 1000, 300}};
    forms::Label lblValuutta2{this, "lblValuutta2", {13400, 150, 700, 255}};
    forms::Label lblValuutta3{this, "lblValuutta3", {11340, 570, 1000, 255}};
    // Units of the foreign currency for one euro, the inverse of txtValuuttakurssi. Both fields
    // are reached by the order calculation through liitos, so keep the directions straight when
    // reading either of them.
    forms::TextBox txtEurokurssi{this, "txtEurokurssi", {12360, 540, 1000, 300}};
    forms::Label lblValuutta4{this, "lblValuutta4", {13400, 570, 900, 255}};
    // Available both as a member and through liitos. It starts greyed until row pricing is joined
    // to the window.
    forms::CommandButton cmdHinnoitaRiveittain{this, "cmdHinnoitaRiveittain", {9720, 2925, 1800, 330}};
    forms::Frame Frame1{this, "Frame1", {8685, 3300, 3855, 855}};
    // The four kinds share Frame1 as their container, which makes them one group: choosing one
    // clears the others. A button placed outside the frame would not take part in that exclusion.
    forms::OptionButton optOstoslista{&Frame1, "optOstoslista", {120, 240, 1700, 255}};
    forms::OptionButton optTarjouspyynto{&Frame1, "optTarjouspyynto", {1950, 240, 1800, 255}};
    forms::OptionButton optOstotilaus{&Frame1, "optOstotilaus", {120, 540, 1700, 255}};
    forms::OptionButton optSaapunutOstotilaus{&Frame1, "optSaapunutOstotilaus", {1950, 540, 1850, 255}};
    // Shows the document's kind as text. The constructor gives it the same wording as the option
    // chosen at the start, so the two agree before anything is clicked.
    forms::Panel3D pnlVaihe{this, "pnlVaihe", {2475, 3075, 3015, 390}};

    // ---- Commands ------------------------------------------------------------------------
    forms::CommandButton cmdKirjaaSaapuneeksi{this, "cmdKirjaaSaapuneeksi", {1350, 3540, 2340, 390}};
    // The command buttons stand in one row with gaps of 20 units: this one ends at 3780 + 900 =
    // 4680 and cmdTallenna begins at 4700. Widening a button means moving those to its right.
    forms::CommandButton cmdAvaa{this, "cmdAvaa", {3780, 3540, 900, 390}};
    forms::CommandButton cmdTallenna{this, "cmdTallenna", {4700, 3540, 900, 390}};
    forms::CommandButton cmdTulosta{this, "cmdTulosta", {5620, 3540, 900, 390}};
    forms::CommandButton cmdOmalomake{this, "cmdOmalomake", {6540, 3540, 1100, 390}};

    // ---- Party memo (hidden in this window) ------------------------------------------------
    forms::CommandButton cmdTallennaMuistio1{this, "cmdTallennaMuistio1", {14715, 375, 2250, 330}};
    forms::Label lblAsiakkaanMuistio1{this, "lblAsiakkaanMuistio1", {14160, 120, 2655, 255}};
    // Hidden, yet still needed: its address is given to taytaYhteiset, so the code shared by the
    // order windows finds a memo field here as well. Removing the control would break that call.
    forms::TextBox txtAsiakkaanMuistio1{this, "txtAsiakkaanMuistio1", {14160, 750, 2655, 2445}};

    // ---- Rows --------------------------------------------------------------------------------
    forms::Label Label4{this, "Label4", {60, 4080, 3600, 255}};
    forms::Label Label3{this, "Label3", {3720, 4080, 7400, 255}};
    // Emptied in the constructor together with lblTuoteNoJaNimike, so neither shows a design-time
    // text before a row is current.
    forms::Label lblRivi{this, "lblRivi", {11235, 4080, 1500, 255}};
    forms::Label lblTuoteNoJaNimike{this, "lblTuoteNoJaNimike", {12800, 4080, 4000, 255}};
    forms::Panel3D pnlTuoterivit{this, "pnlTuoterivit", {720, 4575, 6585, 2595}};
    // The product rows use a different grid class from the header grids and get no row provider in
    // the constructor; Syotto::AlustaTuoteriviGridiOsTi prepares them during load. This grid is
    // also the reference by which the totals panels are placed.
    forms::TDBGrid grdTuoterivit{&pnlTuoterivit, "grdTuoterivit", {30, 30, 6525, 2535}};
    // The six totals panels are declared side by side, each 1000 wide, at lefts 0 to 5000. These
    // are starting positions, since SijoitaSummaluukutOsTi places the panels by the row grid when
    // the window loads.
    forms::Panel3D pnlMaaraYht{this, "pnlMaaraYht", {0, 7290, 1000, 275}};
    forms::Panel3D pnlYhtMkYht{this, "pnlYhtMkYht", {1000, 7290, 1000, 275}};
    forms::Panel3D pnlAleMkYht{this, "pnlAleMkYht", {2000, 7290, 1000, 275}};
    forms::Panel3D pnlNtoMkYht{this, "pnlNtoMkYht", {3000, 7290, 1000, 275}};
    forms::Panel3D pnlAlvMkYht{this, "pnlAlvMkYht", {4000, 7290, 1000, 275}};
    forms::Panel3D pnlLoppusumma{this, "pnlLoppusumma", {5000, 7290, 1000, 275}};

    // ---- Hidden helpers ------------------------------------------------------------------------
    forms::CommandButton cmdTagiTuoteriviksi{this, "cmdTagiTuoteriviksi", {0, 0, 100, 100}};
    // The controls of this group are hidden in the constructor, so their size and position here
    // have no effect on what the user sees.
    forms::CommandButton cmdTagiTuoteriviksiResepti{this, "cmdTagiTuoteriviksiResepti", {0, 0, 100, 100}};
    forms::PictureBox pictTuotekuva{this, "pictTuotekuva", {0, 0, 100, 100}};
    forms::CommonDialog CommonDialog1{this, "CommonDialog1"};
    forms::DataControl datTuoterivit{this, "datTuoterivit", {0, 0, 1200, 300}};
    forms::DataControl datLaskenta{this, "datLaskenta", {0, 0, 1200, 300}};
    forms::DataControl datApuRivit{this, "datApuRivit", {0, 0, 1200, 300}};
    // Bound to the purchase order headers at load, with datSaveRivit bound to the rows. Both take
    // the database from gdbkvx at that moment, so a later change of that variable needs a new call
    // to AlustaSaveDatatOsTi.
    forms::DataControl datSaveOts{this, "datSaveOts", {0, 0, 1200, 300}};
    forms::DataControl datSaveRivit{this, "datSaveRivit", {0, 0, 1200, 300}};

    // The controls as the registers and the order calculation see them.
    Tilausikkunat::Ostotilausikkuna liitos;
    // State of the row grid's entry.
    Tilaussyotto::Rivitila rivitila;

    // ---- Set-up routines of the window's load --------------------------------------------------
    void AlustaSummaGridiOsTi();
    // Sets up the cost grid with its headings, widths and locks, then puts the cursor in the first
    // cell that accepts input. The grid refusing the cursor position is not treated as a failure.
    void AlustaRahtiGridiOsTi();
    // Twin of AlustaNoutoGridiOsTi: the same layout call with another block, grid and set of
    // headings. A change in one usually belongs in the other.
    void AlustaTavToimGridiOsTi();
    void AlustaNoutoGridiOsTi();
    // Must run when gdbkvx already holds the open database, which is why it belongs to the load
    // and not to the constructor.
    void AlustaSaveDatatOsTi();
    // Needs the finished row grid, so call it after the grid has been set up. It hands the six
    // panels over in a fixed order.
    void SijoitaSummaluukutOsTi();

    // ---- Documents ------------------------------------------------------------------------
    // Saves the document in the window (batch mark).
    void TallennaOstotilaus(bool silmukassa = false);
    // Clears the window for a new purchase order.
    void UusiOstotilaus();

    // ---- Members the invoicing program of the product family uses ---------------------------
    // "Tuo laskut tekstitiedostosta": invoices of a text file entered as purchase documents in
    // batch mode. No menu of this program shows it.
    void mnuTuoLaskutTekstitiedostosta();
    // Writes the totals block of the document into the open text file.
    void TulostaLoppusummatTxt(int tiedosto);
    // Prints "Sivu " + page + "(" + pages + ")" ending 2 units short of the printer's right
    // edge, on the current line. Failures end the job: (5029, "frmOstotilaus",
    // "TulostaSivunumero").
    void TulostaSivunumero(short sivuja);
    // The two routines of the family's invoicing module, installed by it at start-up. A
    // member whose routine is not installed reports error 91 to the error logger.
    struct Laskutusrutiinit {
        // Empty until installed, and an empty routine is tested for before each call. The routine
        // gets the window itself, so it can use the public controls and methods.
        std::function<void(frmOstotilaus&)> tuoLaskut;
        std::function<void(frmOstotilaus&, int tiedosto)> loppusummatTxt;
    };
    // Returns a writable reference to one set common to all windows of this class. Installing a
    // routine therefore takes effect at once in windows that are already open, and assigning an
    // empty function removes it.
    static Laskutusrutiinit& laskutusrutiinit();

    // ---- Receivables-ledger members of the product family ---------------------------------
    // No menu of this program shows them; the ledger program calls them.
    // The invoices of a chosen period on screen. Failures: (4047, "frmOstotilaus",
    // "mnuValitultaJaksoltaRuudulle_Click").
    void mnuValitultaJaksoltaRuudulle_Click();
    // Mailing labels of ledger items: modes 1 and 2 of a chosen period, any other of the work
    // session. Failures: (0, "frmOstotilaus", "mnPostitustarrat2").
    void mnPostitustarrat2(int tila);
    // The free ledger identifier: always the empty text; reads no database.
    QString VapaaReskontratunniste() const { return QString(); }

    // ---- Reorder proposals ----------------------------------------------------------------
    void TilaaTilauspistemenetelmalla();
    // Like the other proposal methods, this picks a value of Menetelma and passes the window to
    // Tilausehdotukset::Tilaa. A new method of calculation needs a new value there, a member here
    // and a menu item.
    void TilaaTilausvalinMenetelmalla();
    // "kiinteä raja" or "rajana tilauspiste".
    void TilaaEnnuste(const QString& raja);
    // Takes no supplier as an argument; the choice of supplier is left to Tilausehdotukset.
    void TilaaYhdeltaToimittajalta();
    // One purchase order per supplier from the open proposals.
    void LuoOstotilaukset();

    // The purchase window's twins of the counter members. A purchase document belongs to a
    // goods supplier, whose register keeps no sales counters: adding changes nothing.
    // Subtracting a stored invoice is the sales window's routine.
    void KasvataAsiakastilastoa();
    void KasvataAsiakastilastoa(const QVariant& kortistosta);
    void PienennaAsiakastilastoa();

  protected:
    void Form_Load() override;
    // The one place where closing can be refused, by setting Cancel to 1. It passes the save
    // routine along, so the document can be stored before the window goes away.
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Paint() override;
    // Ends the registration made in Form_Load and ignores Cancel, so it cannot keep the window
    // open.
    void Form_Unload(int& Cancel) override;

  private:
    // Called once, from the constructor, after the appearance and liitos are ready and before the
    // other modules attach themselves. Calling it again later would grey commands that those
    // modules have already enabled.
    void kytkeValikot();
};
