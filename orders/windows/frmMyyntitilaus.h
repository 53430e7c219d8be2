// The sales-order window: quotes, sales orders, dispatched orders, delivery notes and cash
// receipts are entered here, beside the product and customer windows. This file holds the
// window's controls and menus, its load, resize and keyboard command and the menu
// commands that open the stage, company, window, help and settings functions.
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

// Builds the window as a fixed tree of members: menus and controls are handed a parent and their
// own name as they are constructed. C++ constructs members in declaration order, so a parent has
// to stand above its children. Control then enters through the Form_ overrides and through menu
// and button commands, which work on the one document held in the grids, text boxes and option
// buttons. The class passes itself to its base template, so the base can reach members of this
// class without virtual functions. liitos and rivitila carry the state that outlasts a single
// command.
class frmMyyntitilaus : public Tilausikkunayhteiset::Tilausikkunapohja<frmMyyntitilaus> {
  public:
    // The member initialisers below have built the menus and controls before the constructor body
    // runs, so the body may already use them. An entry for one of them in the constructor's
    // initialiser list would replace the parent, name and rectangle given here.
    frmMyyntitilaus();
    // Overrides a virtual destructor, so a window deleted through a base pointer still runs this
    // one. After its body the members go in reverse order of declaration: rivitila and liitos
    // first, then the controls, and the menus last, children before their parents.
    ~frmMyyntitilaus() override;

    // ---- Menus ---------------------------------------------------------------------
    forms::Menu mnuTiedosto{this, "mnuTiedosto", "&Tiedosto"};
    // The caption covers a sales event of any kind, while the four entries after it each name one
    // kind. Those four kinds are the same as the option buttons of Frame1, so a change to the set
    // of document kinds touches both places. The ampersand marks the letter that picks the entry
    // from the keyboard, here m.
    forms::Menu mnuTiedostoAvaaMyyntipuolenTapahtuma{&mnuTiedosto, "mnuTiedostoAvaaMyyntipuolenTapahtuma",
                                                     "Avaa &myyntipuolen tapahtuma..."};
    forms::Menu mnuTiedostoAvaaTarjous{&mnuTiedosto, "mnuTiedostoAvaaTarjous", "Avaa ta&rjous..."};
    forms::Menu mnuTiedostoAvaaMyyntitilaus{&mnuTiedosto, "mnuTiedostoAvaaMyyntitilaus", "Avaa m&yyntitilaus..."};
    forms::Menu mnuTiedostoAvaaLahetettyMyyntitilaus{&mnuTiedosto, "mnuTiedostoAvaaLahetettyMyyntitilaus",
                                                     "Avaa lä&hetetty myyntitilaus..."};
    forms::Menu mnuTiedostoAvaaLahete{&mnuTiedosto, "mnuTiedostoAvaaLahete", "Avaa l&ähete..."};
    // A caption of a single hyphen makes a dividing line instead of a command. The numbers in the
    // separator names do not follow their places: 4 comes first in this menu, then 2, then 3.
    forms::Menu mnuTiedostoSeparator4{&mnuTiedosto, "mnuTiedostoSeparator4", "-"};
    forms::Menu mnuTiedostoPoista{&mnuTiedosto, "mnuTiedostoPoista", "&Poista myyntipuolen tapahtuma..."};
    forms::Menu mnuTiedostoPoistaLahete{&mnuTiedosto, "mnuTiedostoPoistaLahete", "P&oista lähete..."};
    forms::Menu mnuTiedostoSeparator2{&mnuTiedosto, "mnuTiedostoSeparator2", "-"};
    forms::Menu mnuTiedostoTulostaLasku{&mnuTiedosto, "mnuTiedostoTulostaLasku", "Tul&osta"};
    forms::Menu mnuTulostaEraajona{&mnuTiedosto, "mnuTulostaEraajona", "Tulosta &eräajona..."};
    forms::Menu mnuTiedostoTallennaMyyntitilaus{&mnuTiedosto, "mnuTiedostoTallennaMyyntitilaus",
                                                "&Tallenna myyntitilaus"};
    forms::Menu mnuTiedostoTyhjennaLasku{&mnuTiedosto, "mnuTiedostoTyhjennaLasku", "T&yhjennä syöttöikkuna"};
    forms::Menu mnuTuoMyyntitilauksetTekstitiedostosta{&mnuTiedosto, "mnuTuoMyyntitilauksetTekstitiedostosta",
                                                       "Tuo myyntitilaukset tekstitiedostosta..."};
    forms::Menu mnuSiirtotiedosto{&mnuTiedosto, "mnuSiirtotiedosto", "L&ähetteet Korvio Lähetelaskutukseen..."};
    // Opens a submenu instead of running a command. Its two entries name it as their parent; given
    // mnuTiedosto instead, they would land directly in the file menu with nothing but "Vie..." and
    // "Tuo..." to tell what they transfer.
    forms::Menu mnuMyTiSiirtotiedosto{&mnuTiedosto, "mnuMyTiSiirtotiedosto", "&Myyntitilausten siirtotiedosto"};
    forms::Menu mnuMyTiSiirtotiedostoVie{&mnuMyTiSiirtotiedosto, "mnuMyTiSiirtotiedostoVie", "&Vie..."};
    forms::Menu mnuMyTiSiirtotiedostoTuo{&mnuMyTiSiirtotiedosto, "mnuMyTiSiirtotiedostoTuo", "&Tuo..."};
    forms::Menu mnuTiedostoSeparator3{&mnuTiedosto, "mnuTiedostoSeparator3", "-"};
    forms::Menu mnuTiedostoLopeta{&mnuTiedosto, "mnuTiedostoLopeta", "&Lopeta"};

    // With the window itself as parent the menu becomes a heading on the menu bar. The headings
    // already use the letters t, k, m, u, l, v, y, i and o, so a new heading needs some other
    // letter to be reached unambiguously from the keyboard.
    forms::Menu mnuMuokkaa{this, "mnuMuokkaa", "Muo&kkaa"};
    forms::Menu mnuMuokkaaLisaaEteenTuoterivi{&mnuMuokkaa, "mnuMuokkaaLisaaEteenTuoterivi", "&Lisää eteen tuoterivi"};
    forms::Menu mnuMuokkaaPoistaTuoterivi{&mnuMuokkaa, "mnuMuokkaaPoistaTuoterivi", "&Poista tuoterivi"};
    forms::Menu mnuPoistaNollahintaisetRivit{&mnuMuokkaa, "mnuPoistaNollahintaisetRivit",
                                             "Poista &nollahintaiset rivit..."};
    forms::Menu mnuJarjestaTuoterivit{&mnuMuokkaa, "mnuJarjestaTuoterivit", "&Järjestä tuoterivit..."};
    forms::Menu mnuTuoterivitLeikepoydalle{&mnuMuokkaa, "mnuTuoterivitLeikepoydalle",
                                           "&Kopioi tuoterivit leikepöydälle"};
    forms::Menu mnuMuokkaaLiita{&mnuMuokkaa, "mnuMuokkaaLiita", "Liitä tuoterivit leikepöydältä..."};
    // Differs from mnuMuokkaaLiita in its target: that one pastes product rows, this one pastes
    // texts into the single column Nimike. Both take their input from the clipboard, whose content
    // may come from another program and need not have the shape of a row.
    forms::Menu mnuMuokkaaLiitaNimikkeeseen{&mnuMuokkaa, "mnuMuokkaaLiitaNimikkeeseen",
                                            "Liitä tekstit leikepöydältä Nimike-saraan..."};

    forms::Menu mnuMaarita{this, "mnuMaarita", "&Määritä"};
    forms::Menu mnuMaaritaPerustiedot{&mnuMaarita, "mnuMaaritaPerustiedot", "&Perustiedot..."};
    forms::Menu mnuMaaritaTuoterivit{&mnuMaarita, "mnuMaaritaTuoterivit", "Myynti&tilausrivit paperille..."};
    forms::Menu mnuMaaritaLaheterivitPaperille{&mnuMaarita, "mnuMaaritaLaheterivitPaperille",
                                               "Läheterivit paperille..."};
    // The caption has no trailing dots, unlike the delivery-note entry after it. By the usual menu
    // convention the user therefore expects this command to act at once, without a further
    // question.
    forms::Menu mnuMaaritaKaikkiSaratNakyy{&mnuMaarita, "mnuMaaritaKaikkiSaratNakyy", "&Kaikki sarakkeet näkyviin"};
    forms::Menu mnuMaaritaLaheteSaratNakyy{&mnuMaarita, "mnuMaaritaLaheteSaratNakyy",
                                           "Sarakkeet näkyviin (lähete)..."};
    forms::Menu mnuLogo{&mnuMaarita, "mnuLogo", "&Logo..."};
    forms::Menu mnuFontit{&mnuMaarita, "mnuFontit", "&Fontit..."};
    forms::Menu mnuMaaritaTilastointitapa{&mnuMaarita, "mnuMaaritaTilastointitapa", "T&ilastointitapa..."};
    forms::Menu mnuMaaritaALVvapaa{&mnuMaarita, "mnuMaaritaALVvapaa", "&ALV-koodi, yksikkö ja vapaa teksti..."};
    forms::Menu mnuMaaritaAloituskohta{&mnuMaarita, "mnuMaaritaAloituskohta", "Kur&sorin aloituskohta..."};
    forms::Menu mnuMaaritaVapTxtAlku{&mnuMaarita, "mnuMaaritaVapTxtAlku", "Vapaan t&ekstin aloituskohta..."};
    forms::Menu mnuMaaritaToimitusosoite{&mnuMaarita, "mnuMaaritaToimitusosoite", "T&oimitusosoite..."};
    forms::Menu mnuMaaritaTallTuot{&mnuMaarita, "mnuMaaritaTallTuot", "&Uusien tuotteiden tallentuminen..."};
    forms::Menu mnuMaaritaNumeroidenTarkistus{&mnuMaarita, "mnuMaaritaNumeroidenTarkistus",
                                              "Numeroi&den tarkistus..."};
    forms::Menu mnuMaaritaKolmenKertolasku{&mnuMaarita, "mnuMaaritaKolmenKertolasku", "Kolmen tekijän kertolasku..."};
    forms::Menu mnuVasenMarginaali{&mnuMaarita, "mnuVasenMarginaali", "Vasen marginaali tilauslomakkeeseen..."};
    forms::Menu mnuMaaritaMyOts{&mnuMaarita, "mnuMaaritaMyOts", "Otsikkotietojen kentät..."};
    forms::Menu mnuMaaritaToimitusviikonpaiva{&mnuMaarita, "mnuMaaritaToimitusviikonpaiva", "Toimitusviikonpäivä..."};
    forms::Menu mnuMaaritaMyyjamme{&mnuMaarita, "mnuMaaritaMyyjamme", "Myyjämme..."};
    forms::Menu mnuMaaritaVarastonKorjaaminen{&mnuMaarita, "mnuMaaritaVarastonKorjaaminen",
                                              "Varastomäärän korjaaminen..."};
    forms::Menu mnuMaaritaLahetteenNollarivit{&mnuMaarita, "mnuMaaritaLahetteenNollarivit", "Lähetteen nollarivit..."};
    forms::Menu mnuLahetteeseenTilausnumero{&mnuMaarita, "mnuLahetteeseenTilausnumero",
                                            "Lähetteeseen tilausnumero..."};
    forms::Menu mnuMaaritaViitteemmeKentttaanMyyjamme{&mnuMaarita, "mnuMaaritaViitteemmeKentttaanMyyjamme",
                                                      "Lähetteiden Viitteemme-kenttä..."};
    forms::Menu mnuMaaritaNumeroidenEtsinta{&mnuMaarita, "mnuMaaritaNumeroidenEtsinta",
                                            "Numeroiden etsiminen verkkokäytössäkin..."};
    forms::Menu mnuMaaritaVarastotilanteenNaytto{&mnuMaarita, "mnuMaaritaVarastotilanteenNaytto",
                                                 "Varastotilanteen näyttö..."};
    forms::Menu mnuMaaritaSiirtosummat{&mnuMaarita, "mnuMaaritaSiirtosummat", "Siirtosummat..."};
    forms::Menu mnuMaaritaAsiakaskohtainenTuotekortisto{&mnuMaarita, "mnuMaaritaAsiakaskohtainenTuotekortisto",
                                                        "Asiakaskohtainen tuotekortisto..."};

    forms::Menu mnuTulosta{this, "mnuTulosta", "T&ulosta"};
    forms::Menu mnuTulostaMyyntitilaus{&mnuTulosta, "mnuTulostaMyyntitilaus", "&Myyntitilaus"};
    forms::Menu mnuTulostaOmalomake{&mnuTulosta, "mnuTulostaOmalomake", "&Omalomake..."};
    forms::Menu mnuTuotteenVarastotilanne{&mnuTulosta, "mnuTuotteenVarastotilanne", "&Tuotteen varastotilanne..."};
    forms::Menu mnuVarastotilanneIlmanOstohintoja{&mnuTulosta, "mnuVarastotilanneIlmanOstohintoja",
                                                  "Tuotteen varastotilanne &ilman ostohintoja..."};
    // The parent of a stock list offered for three targets, paper, screen and clipboard, plus a
    // settings entry. The settings sit beside the targets and not under one of them, so they
    // belong to the list as a whole.
    forms::Menu mnuVarastotilanneluettelo{&mnuTulosta, "mnuVarastotilanneluettelo", "&Varastotilanneluettelo"};
    forms::Menu mnuVarastotilanneluetteloPaperille{&mnuVarastotilanneluettelo, "mnuVarastotilanneluetteloPaperille",
                                                   "&Paperille"};
    forms::Menu mnuVarastotilanneluetteloRuudulle{&mnuVarastotilanneluettelo, "mnuVarastotilanneluetteloRuudulle",
                                                  "&Ruudulle"};
    forms::Menu mnuVarastotilanneluetteloLeikepoydalle{&mnuVarastotilanneluettelo,
                                                       "mnuVarastotilanneluetteloLeikepoydalle", "&Leikepöydälle"};
    forms::Menu mnuVarastotilanneluettelonAsetukset{&mnuVarastotilanneluettelo, "mnuVarastotilanneluettelonAsetukset",
                                                    "&Asetukset..."};
    // Offers the same three targets as the stock list above but has no settings entry of its own.
    forms::Menu mnuVarastonArvo{&mnuTulosta, "mnuVarastonArvo", "Varaston &arvo"};
    forms::Menu mnuVarastonArvoPaperille{&mnuVarastonArvo, "mnuVarastonArvoPaperille", "&Paperille"};
    forms::Menu mnuVarastonArvoRuudulle{&mnuVarastonArvo, "mnuVarastonArvoRuudulle", "&Ruudulle"};
    forms::Menu mnuVarastonArvoLeikepoydalle{&mnuVarastonArvo, "mnuVarastonArvoLeikepoydalle", "&Leikepöydälle"};
    forms::Menu mnuTulostaTarrat{&mnuTulosta, "mnuTulostaTarrat", "Ta&rrat..."};

    // Carries the same caption and access key as mnuTilasto below, so the two look alike on the
    // menu bar and code must tell them apart by member. This one holds two direct commands; the
    // other holds the whole tree of statistics submenus.
    forms::Menu mnu2tilasto{this, "mnu2tilasto", "Ti&lasto"};
    forms::Menu mnu2tilastoMyyntiAsiakkaittain{&mnu2tilasto, "mnu2tilastoMyyntiAsiakkaittain",
                                               "Myynti &asiakkaittain..."};
    forms::Menu mnu2tilastoMyyntiTuotteittain{&mnu2tilasto, "mnu2tilastoMyyntiTuotteittain",
                                              "Myynti &tuotteittain..."};

    forms::Menu mnuTilasto{this, "mnuTilasto", "Ti&lasto"};
    forms::Menu mnuTilastoMyynti{&mnuTilasto, "mnuTilastoMyynti", "&Myynti"};
    // A control array keeps several menu entries under one name and tells them apart by index. The
    // declaration gives a parent, a name and the list {0} but no caption, so the entry texts are
    // not to be found here.
    forms::ControlArray<forms::Menu> mnuMyyntitilasto{&mnuTilastoMyynti, "mnuMyyntitilasto", {0}};
    forms::Menu mnuTilastoMyyntiToimOs{&mnuTilasto, "mnuTilastoMyyntiToimOs", "Myynti (&toim.os.)"};
    forms::ControlArray<forms::Menu> mnuToimOsTilasto{&mnuTilastoMyyntiToimOs, "mnuToimOsTilasto", {0}};
    forms::Menu mnuTilastoMyyntiTilaaja{&mnuTilasto, "mnuTilastoMyyntiTilaaja", "Myynti (t&ilaaja)"};
    forms::ControlArray<forms::Menu> mnuTilaajaTilasto{&mnuTilastoMyyntiTilaaja, "mnuTilaajaTilasto", {0}};
    forms::Menu mnuTilastoKate{&mnuTilasto, "mnuTilastoKate", "&Katelaskelmat"};
    forms::ControlArray<forms::Menu> mnuKatetilasto{&mnuTilastoKate, "mnuKatetilasto", {0}};
    // Sales and margin statistics each come in three forms: plain, by "toim.os." and by "tilaaja".
    // Dispatches, purchases and receipts have one form each. A change to one sales form therefore
    // usually has two siblings to compare with, and a margin form likewise.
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
    forms::Menu mnuSQLtilastotmain{&mnuTilasto, "mnuSQLtilastotmain", "Kyselytilastot (S&QL)"};
    forms::Menu mnuSQLkyselytilasto{&mnuSQLtilastotmain, "mnuSQLkyselytilasto", "&Luo kyselyitä..."};
    forms::Menu mnuSQLValmiitmain{&mnuSQLtilastotmain, "mnuSQLValmiitmain", "&Valmiit kyselyt"};
    // Passes the list {1} where the other menu arrays pass {0}. Code that walks this array must
    // not borrow a start index of 0 from the statistics arrays. It is also the deepest entry here:
    // mnuTilasto, mnuSQLtilastotmain and mnuSQLValmiitmain lie above it.
    forms::ControlArray<forms::Menu> mnuSQLKysely{&mnuSQLValmiitmain, "mnuSQLKysely", {1}};

    forms::Menu mnuTyovaihe{this, "mnuTyovaihe", "Työ&vaihe"};
    forms::Menu mnuTyovaiheAsiakaskortisto{&mnuTyovaihe, "mnuTyovaiheAsiakaskortisto", "&Asiakaskortisto"};
    forms::Menu mnuTyovaiheTuotekortisto{&mnuTyovaihe, "mnuTyovaiheTuotekortisto", "&Tuotekortisto"};
    forms::Menu mnuTyovaiheToimittajakortisto{&mnuTyovaihe, "mnuTyovaiheToimittajakortisto", "To&imittajakortisto"};
    forms::Menu mnuTyovaiheMyynti{&mnuTyovaihe, "mnuTyovaiheMyynti", "&Myynti"};
    forms::Menu mnuTyovaiheOsto{&mnuTyovaihe, "mnuTyovaiheOsto", "&Osto"};
    // A submenu, unlike the other stage entries: the user first chooses between this database and
    // another one, and only the two child entries stand for commands.
    forms::Menu mnuTyovaihePikakortisto{&mnuTyovaihe, "mnuTyovaihePikakortisto", "&Pikakortisto"};
    forms::Menu mnuPikakortistoTasta{&mnuTyovaihePikakortisto, "mnuPikakortistoTasta", "&Tästä tietokannasta..."};
    forms::Menu mnuPikakortistoValitusta{&mnuTyovaihePikakortisto, "mnuPikakortistoValitusta",
                                         "&Valitusta tietokannasta..."};

    forms::Menu mnuYritys{this, "mnuYritys", "&Yritys"};
    forms::Menu mnuYritysVaihdaYritys{&mnuYritys, "mnuYritysVaihdaYritys", "Vaihda &yritys"};

    forms::Menu mnuIkkuna{this, "mnuIkkuna", "&Ikkuna"};
    forms::Menu mnuIkkunaSyotto{&mnuIkkuna, "mnuIkkunaSyotto", "Vain &myyntitilaus"};
    forms::Menu mnuIkkunaSuositus{&mnuIkkuna, "mnuIkkunaSuositus", "Syöttö ja &kortistot"};
    forms::Menu mnuNaytaTuotteenValokuva{&mnuIkkuna, "mnuNaytaTuotteenValokuva", "Tuotteen &valokuva"};
    forms::Menu mnuIkkunaSeparator{&mnuIkkuna, "mnuIkkunaSeparator", "-"};
    forms::Menu mnuIkkunaLimittain{&mnuIkkuna, "mnuIkkunaLimittain", "&Limittäin"};
    forms::Menu mnuIkkunaVierekkain{&mnuIkkuna, "mnuIkkunaVierekkain", "&Vierekkäin"};
    forms::Menu mnuIkkunaJarjesta{&mnuIkkuna, "mnuIkkunaJarjesta", "&Järjestä kuvakkeet"};
    forms::Menu mnuIkkunaSep2{&mnuIkkuna, "mnuIkkunaSep2", "-"};
    forms::Menu mnuIkkunatTallenna{&mnuIkkuna, "mnuIkkunatTallenna", "&Tallenna ikkunoiden paikat"};
    // Reads back the window places that mnuIkkunatTallenna saves, so the two commands have to
    // agree on what is stored and under which names.
    forms::Menu mnuLueIkkunoidenPaikat{&mnuIkkuna, "mnuLueIkkunoidenPaikat", "L&ue ikkunoiden paikat"};

    forms::Menu mnuOhje{this, "mnuOhje", "&Ohje"};
    forms::Menu mnuOhjeEtatuki{&mnuOhje, "mnuOhjeEtatuki", "&Etätuki"};
    forms::Menu mnuAvaaOhjekirja{&mnuOhje, "mnuAvaaOhjekirja", "Avaa &ohjekirja"};
    forms::Menu mnuTukisivut{&mnuOhje, "mnuTukisivut", "Tukisivut &netissä"};
    forms::Menu mnuPaivitaOhjelmaNetista{&mnuOhje, "mnuPaivitaOhjelmaNetista", "&Päivitä ohjelma netistä"};
    forms::Menu mnuOhjeSeparator1{&mnuOhje, "mnuOhjeSeparator1", "-"};
    forms::Menu mnuOhjeTietoja{&mnuOhje, "mnuOhjeTietoja", "&Tietoja Korvio Tilaustenkäsittelystä..."};

    // ---- Parties ---------------------------------------------------------------------
    forms::Label Label1{this, "Label1", {60, 480, 870, 255}};
    // The four numbers are left, top, width and height. The field ends at 960 + 840 = 1800, and so
    // do the number fields and clear buttons of the two blocks below, for example 870 + 930 for
    // cmdTyhjennaToimOs. Keep the sum when changing a left edge or a width, or the column loses
    // its straight right side.
    forms::TextBox txtAsno{this, "txtAsno", {960, 450, 840, 300}};
    forms::CommandButton cmdVieAs{this, "cmdVieAs", {60, 840, 1200, 330}};
    forms::CommandButton cmdTyhjennaLaskOs{this, "cmdTyhjennaLaskOs", {1290, 840, 510, 330}};
    forms::Panel3D pnlLaskOs{this, "pnlLaskOs", {1920, 60, 3555, 1485}};
    // Coordinates count from the panel, not from the window. The grid starts at 30, 30 and is 60
    // smaller than its panel both ways, 3555 - 60 = 3495 and 1485 - 60 = 1425, which leaves a
    // border of 30 on each side. The other grids in panels follow the same rule, so resize a panel
    // and its grid together.
    forms::UnboundGrid grdLaskOs{&pnlLaskOs, "grdLaskOs", {30, 30, 3495, 1425}};
    forms::Label Label2{this, "Label2", {60, 2145, 870, 255}};
    forms::TextBox txtToimAsno{this, "txtToimAsno", {945, 2115, 855, 300}};
    forms::CommandButton cmdTyhjennaToimOs{this, "cmdTyhjennaToimOs", {870, 2535, 930, 330}};
    // The three party panels are stacked: the one above ends at 60 + 1485 = 1545, this one runs
    // from 1710 to 2955 and the next starts at 3090. Making this panel taller by more than 135
    // would run it into pnlTilOs.
    forms::Panel3D pnlToimOs{this, "pnlToimOs", {1905, 1710, 3555, 1245}};
    forms::UnboundGrid grdToimOs{&pnlToimOs, "grdToimOs", {30, 30, 3495, 1185}};
    forms::Label lblTilAsno{this, "lblTilAsno", {60, 3525, 870, 255}};
    forms::TextBox txtTilAsno{this, "txtTilAsno", {945, 3495, 855, 300}};
    forms::CommandButton cmdTyhjennaTilOs{this, "cmdTyhjennaTilOs", {855, 3915, 945, 330}};
    forms::Panel3D pnlTilOs{this, "pnlTilOs", {1905, 3090, 3555, 1500}};
    forms::UnboundGrid grdTilOs{&pnlTilOs, "grdTilOs", {30, 30, 3495, 1440}};

    // ---- Header, totals and document kind ----------------------------------------------
    forms::Panel3D pnlMyOts1{this, "pnlMyOts1", {5580, 60, 3000, 3660}};
    forms::UnboundGrid grdMyOts1{&pnlMyOts1, "grdMyOts1", {30, 30, 2940, 3600}};
    forms::Panel3D pnlSummat{this, "pnlSummat", {8685, 60, 2550, 1485}};
    forms::UnboundGrid grdSummat{&pnlSummat, "grdSummat", {30, 30, 2490, 1425}};
    // The common parent of the four option buttons, which makes them one group with a single
    // choice. A button placed directly on the window would fall outside that group and could be on
    // together with one of these.
    forms::Frame Frame1{this, "Frame1", {8715, 1695, 2490, 1650}};
    forms::OptionButton optTarjous{&Frame1, "optTarjous", {120, 270, 2250, 255}};
    // The buttons follow each other at steps of 330: 270, 600, 930 and 1260. The last ends at 1260
    // + 255 = 1515 inside a frame 1650 high, so a fifth at the same step would need a taller
    // frame.
    forms::OptionButton optMyyntitilaus{&Frame1, "optMyyntitilaus", {120, 600, 2250, 255}};
    forms::OptionButton optLahetettyMyyntitilaus{&Frame1, "optLahetettyMyyntitilaus", {120, 930, 2250, 255}};
    forms::OptionButton optLahete{&Frame1, "optLahete", {120, 1260, 2250, 255}};
    // Fills the gap between the header panel, which ends at 60 + 3660 = 3720, and the command row
    // at 4245: it runs from 3810 to 4200.
    forms::Panel3D pnlVaihe{this, "pnlVaihe", {5580, 3810, 3015, 390}};

    // ---- Commands ------------------------------------------------------------------------
    forms::CommandButton cmdAvaa{this, "cmdAvaa", {60, 4245, 900, 390}};
    // The command row is laid out by hand, each left edge being the previous button's end plus a
    // small gap: 60 + 900 = 960, so this one starts at 980. Widening a button means moving those
    // to its right, up to cmdLaskutukseen, which ends at 11180.
    forms::CommandButton cmdTallenna{this, "cmdTallenna", {980, 4245, 900, 390}};
    forms::CommandButton cmdTulosta{this, "cmdTulosta", {1900, 4245, 900, 390}};
    forms::CommandButton cmdPakkauslista{this, "cmdPakkauslista", {2820, 4245, 1100, 390}};
    forms::CommandButton cmdOmalomake{this, "cmdOmalomake", {3940, 4245, 1100, 390}};
    forms::CommandButton cmdOsoitekortit{this, "cmdOsoitekortit", {5060, 4245, 1150, 390}};
    forms::CommandButton cmdKirjaaLahetetyksi{this, "cmdKirjaaLahetetyksi", {6255, 4245, 2340, 390}};
    forms::CommandButton cmdKateiskuitti{this, "cmdKateiskuitti", {8640, 4245, 1200, 390}};
    forms::CommandButton cmdLaskutukseen{this, "cmdLaskutukseen", {9880, 4245, 1300, 390}};

    // ---- Party memo and stock panels --------------------------------------------------------
    forms::CommandButton cmdTallennaMuistio1{this, "cmdTallennaMuistio1", {11430, 450, 2250, 330}};
    forms::Label lblAsiakkaanMuistio1{this, "lblAsiakkaanMuistio1", {11385, 120, 3075, 255}};
    // Stands below its heading and save button, which end at 375 and 780. The memo has its own
    // button, so saving it is a separate command from saving the document.
    forms::TextBox txtAsiakkaanMuistio1{this, "txtAsiakkaanMuistio1", {11385, 900, 3075, 2340}};
    forms::Panel3D pnlMyytavissa{this, "pnlMyytavissa", {11235, 4275, 9645, 285}};
    // Sits directly under pnlMyytavissa, which ends at 4275 + 285 = 4560, and ends itself at 4890,
    // just above lblRivi at 4935. Neither panel has room to grow in height without moving its
    // neighbours.
    forms::Panel3D pnlLoppuuKesken{this, "pnlLoppuuKesken", {11220, 4620, 9645, 270}};

    // ---- Rows --------------------------------------------------------------------------------
    forms::Label Label4{this, "Label4", {60, 4680, 3600, 255}};
    forms::Label Label3{this, "Label3", {3720, 4680, 7400, 255}};
    forms::Label lblRivi{this, "lblRivi", {11235, 4935, 3000, 255}};
    forms::Panel3D pnlTuoterivit{this, "pnlTuoterivit", {960, 4965, 6585, 2595}};
    // The only TDBGrid of the window; the others are UnboundGrid, which get their cells from code
    // and not from a data source. Code written for the header or party grids therefore cannot be
    // carried over to the rows unchanged.
    forms::TDBGrid grdTuoterivit{&pnlTuoterivit, "grdTuoterivit", {30, 30, 6525, 2535}};
    // First of six total boxes of equal width, side by side from 0 to 6000 at top 7680. As
    // declared they do not line up with the row panel, which spans 960 to 7545; it ends at 4965 +
    // 2595 = 7560, so the boxes lie 120 below it.
    forms::Panel3D pnlMaaraYht{this, "pnlMaaraYht", {0, 7680, 1000, 275}};
    forms::Panel3D pnlYhtMkYht{this, "pnlYhtMkYht", {1000, 7680, 1000, 275}};
    forms::Panel3D pnlAleMkYht{this, "pnlAleMkYht", {2000, 7680, 1000, 275}};
    forms::Panel3D pnlNtoMkYht{this, "pnlNtoMkYht", {3000, 7680, 1000, 275}};
    forms::Panel3D pnlAlvMkYht{this, "pnlAlvMkYht", {4000, 7680, 1000, 275}};
    forms::Panel3D pnlLoppusumma{this, "pnlLoppusumma", {5000, 7680, 1000, 275}};

    // ---- Hidden helpers ------------------------------------------------------------------------
    forms::CommandButton cmdTagiTuoteriviksi{this, "cmdTagiTuoteriviksi", {0, 0, 100, 100}};
    // The helpers share one small rectangle in the window's corner, so it says nothing about where
    // they belong. Made visible, they would lie on top of each other.
    forms::CommandButton cmdTagiTuoteriviksiResepti{this, "cmdTagiTuoteriviksiResepti", {0, 0, 100, 100}};
    forms::PictureBox pictTuotekuva{this, "pictTuotekuva", {0, 0, 100, 100}};
    forms::TextBox txtToimMuistio1{this, "txtToimMuistio1", {0, 0, 100, 100}};
    // Spare header grids 3 and 4 of the invoicing program's header blocks, hidden here.
    forms::Panel3D pnlOts3{this, "pnlOts3", {5580, 4350, 3000, 1000}};
    // As declared, its panel covers 4350 to 5350 from the top and so reaches over the command row,
    // the labels and the product rows. It has to stay hidden for those to be usable.
    forms::UnboundGrid grdOts3{&pnlOts3, "grdOts3", {30, 30, 2940, 940}};
    forms::Panel3D pnlOts4{this, "pnlOts4", {8685, 4350, 3000, 1000}};
    forms::UnboundGrid grdOts4{&pnlOts4, "grdOts4", {30, 30, 2940, 940}};
    // Takes no rectangle, since a common dialog has no surface of its own in the window and
    // appears only when opened.
    forms::CommonDialog CommonDialog1{this, "CommonDialog1"};
    // Seven data controls share this rectangle because their place does not matter while hidden.
    // They are separate objects, so moving the current record in one does not by itself move it in
    // another.
    forms::DataControl datTuoterivit{this, "datTuoterivit", {0, 0, 1200, 300}};
    forms::DataControl datLaskenta{this, "datLaskenta", {0, 0, 1200, 300}};
    forms::DataControl datApuRivit{this, "datApuRivit", {0, 0, 1200, 300}};
    forms::DataControl datSaveOts{this, "datSaveOts", {0, 0, 1200, 300}};
    forms::DataControl datSaveRivit{this, "datSaveRivit", {0, 0, 1200, 300}};
    forms::DataControl datSaveLaheteOts{this, "datSaveLaheteOts", {0, 0, 1200, 300}};
    forms::DataControl datSaveLaheterivit{this, "datSaveLaheterivit", {0, 0, 1200, 300}};

    // The controls as the registers and the order calculation see them.
    Tilausikkunat::Myyntitilausikkuna liitos;
    // State of the row grid's entry.
    Tilaussyotto::Rivitila rivitila;

    // ---- Set-up routines of the window's load --------------------------------------------------
    void AlustaSummaGridiMyTi();
    // The set-up routines take no arguments and return nothing; they work straight on the window's
    // own members. They can therefore run only for a constructed window, and a caller gets no
    // result to check.
    void AlustaTilOsGridiMyTi();
    void AlustaLaskOsGridiMyTi();
    void AlustaToimOsGridiMyTi();
    void AlustaSaveDatatMyTi();
    // The total boxes are children of the window and not of the row panel, so they do not follow
    // when that panel is moved or resized; their places have to be set separately.
    void SijoitaSummaluukutMyTi();

    // ---- Documents ------------------------------------------------------------------------
    // Saves the document in the window (batch, cash receipt and transfer-to-invoicing marks).
    void TallennaMyyntitilaus(bool silmukassa = false, bool kateiskuitti = false, bool laskutukseensiirto = false);
    // Clears the window for a new sales order.
    void UusiMyyntitilaus();
    // Sends the open delivery note alone to the invoicing program.
    void TamaLaheteLaskutukseen();
    // Prints "Sivu " + page + "(" + pages + ")" ending 2 units short of the printer's right
    // edge, on the current line. Failures end the job: (5029, "frmMyyntitilaus",
    // "TulostaSivunumero").
    void TulostaSivunumero(short sivuja);

    // ---- Receivables-ledger members of the product family ---------------------------------
    // No menu of this program shows them; the ledger program calls them.
    // Mailing labels of ledger items: modes 1 and 2 of a chosen period, any other of the work
    // session. Failures: (0, "frmMyyntitilaus", "mnPostitustarrat2").
    void mnPostitustarrat2(int tila);
    // The free ledger identifier: always the empty text; reads no database.
    QString VapaaReskontratunniste() const { return QString(); }
    // The customer's kept sales counters: this document's totals added to the customer of
    // txtAsno (with an argument, of any value, through the customer window's data control),
    // and the stored invoice gAvattuTunniste subtracted again.
    void KasvataAsiakastilastoa();
    // A separate overload and not a default argument, because the mere presence of an argument
    // decides. KasvataAsiakastilastoa(false) still compiles to this version, since a bool converts
    // to QVariant, and so goes through the customer window. To avoid that route, call the version
    // without arguments.
    void KasvataAsiakastilastoa(const QVariant& kortistosta);
    // Subtracts what is stored, while KasvataAsiakastilastoa adds what the window shows, so order
    // matters when a stored invoice is changed. With 100 stored and 120 in the window, subtracting
    // before the save gives -100 + 120 = +20. After the save 120 would be subtracted and the
    // counter would not move. gAvattuTunniste must still name the old invoice at that moment.
    void PienennaAsiakastilastoa();

  protected:
    // The place for set-up that needs the complete window: by then the constructor has finished
    // and every control exists.
    void Form_Load() override;
    // Asked before the window closes, ahead of Form_Unload. Cancel is passed by reference so that
    // the handler can answer: a non-zero value keeps the window open. UnloadMode tells what
    // started the closing.
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    // May run many times during the window's life, whenever it needs redrawing, so work placed
    // here must bear repetition.
    void Form_Paint() override;
    // Comes after Form_QueryUnload has let the closing go on. It has a Cancel of its own, so
    // anything released here before setting it would be missing from a window that stays open.
    void Form_Unload(int& Cancel) override;

  private:
    // The menu declarations give a parent, a name and a caption but no action, so a new menu
    // member does nothing merely by being declared. Being private, this can be called only from
    // within the class or its friends.
    void kytkeValikot();
};
