// The option dialogs of the order windows' Määritä menus. Each keeps its controls in a
// form-state file of its own in the company folder (see OptioDialogi); readers either ask
// the dialog's controls (forms::instance<frmX>() loads it unseen from its file) or read the
// file by key: orders/windows/Tilausoptiot.h has a reader for every option.
//
//   frmTallTuot::avaa();                                   // the menu command
//   forms::instance<frmMaaritaVarastotilanteenNaytto>().chkNayta.Value() == 1
#pragma once
#include "orders/windows/OptioDialogi.h"
#include "platform/forms/ControlArray.h"

// What a free-text row (no product number, no VAT percent) gets: VAT 0 and no unit, or the
// default VAT code and unit. File "alvkaytt.oma".
class frmALVkayttaytyminen : public OptioDialogi {
  public:
    frmALVkayttaytyminen();
    static void avaa();
    forms::Frame fraKayttaytyminen{this, "fraKayttaytyminen", {120, 120, 7440, 1035}};
    forms::OptionButton optTekstirivi{&fraKayttaytyminen, "optTekstirivi", {240, 300, 7080, 255}};
    forms::OptionButton optUusiTuote{&fraKayttaytyminen, "optUusiTuote", {240, 630, 7080, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {5040, 1320, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {6360, 1320, 1200, 375}};
};

// New products typed on rows are stored in the product register on save. "talltuot.oma".
class frmTallTuot : public OptioDialogi {
  public:
    frmTallTuot();
    static void avaa();
    forms::CheckBox chkTallenna{this, "chkTallenna", {240, 240, 6000, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {3720, 720, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {5040, 720, 1200, 375}};
};

// A number typed in the unit column is a third factor of the row total. "kolmkert.oma".
class frmKolmenKertolasku : public OptioDialogi {
  public:
    frmKolmenKertolasku();
    static void avaa();
    forms::CheckBox chkKolmenKertolasku{this, "chkKolmenKertolasku", {240, 240, 6600, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {4320, 720, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {5640, 720, 1200, 375}};
};

// The network-safe search of a free number when a new document is saved. "vapaanum.oma".
class frmMaaritaNumerointiVerkkokaytossa : public OptioDialogi {
  public:
    frmMaaritaNumerointiVerkkokaytossa();
    static void avaa();
    forms::Label Label1{this, "Label1", {240, 240, 6600, 495}};
    forms::CheckBox chkEtsiMyyntitilausnumero{this, "chkEtsiMyyntitilausnumero", {240, 840, 6600, 255}};
    forms::CheckBox chkEtsiOstotilausnumero{this, "chkEtsiOstotilausnumero", {240, 1170, 6600, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {4320, 1620, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {5640, 1620, 1200, 375}};
};

// No search for a customer's own product register file. "astuote.oma".
class frmMaaritaAsiakaskohtainenTuotekortisto : public OptioDialogi {
  public:
    frmMaaritaAsiakaskohtainenTuotekortisto();
    static void avaa();
    forms::CheckBox chkAlaEtsiAsiakaskohtaistaTuotekortistoa{
        this, "chkAlaEtsiAsiakaskohtaistaTuotekortistoa", {240, 240, 7800, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {5520, 720, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {6840, 720, 1200, 375}};
};

// The stock panels of the sales window follow the current row. "maarvana.oma".
class frmMaaritaVarastotilanteenNaytto : public OptioDialogi {
  public:
    frmMaaritaVarastotilanteenNaytto();
    static void avaa();
    forms::CheckBox chkNayta{this, "chkNayta", {240, 240, 5400, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {3120, 720, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {4440, 720, 1200, 375}};
};

// Which edited or deleted documents correct the stock. "maarvkor.oma".
class frmMaaritaVarastonKorjaaminen : public OptioDialogi {
  public:
    frmMaaritaVarastonKorjaaminen();
    static void avaa();
    forms::Frame fraKorjaa{this, "fraKorjaa", {120, 120, 5400, 1035}};
    forms::OptionButton optLahetettaKorjattaessa{
        &fraKorjaa, "optLahetettaKorjattaessa", {240, 300, 5040, 255}};
    forms::OptionButton optLahetettyaMyyntitilaustaKorjattaessa{
        &fraKorjaa, "optLahetettyaMyyntitilaustaKorjattaessa", {240, 630, 5040, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {3000, 1320, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {4320, 1320, 1200, 375}};
};

// The weekday assumed for a delivery week. "vkonpva.oma".
class frmToimitusViikonpaiva : public OptioDialogi {
  public:
    frmToimitusViikonpaiva();
    static void avaa();
    forms::Label Label1{this, "Label1", {240, 120, 6240, 735}};
    forms::Frame fraViikonpaiva{this, "fraViikonpaiva", {240, 960, 3000, 2655}};
    forms::ControlArray<forms::OptionButton> optViikonpaiva{&fraViikonpaiva, "optViikonpaiva", 7};
    forms::CommandButton cmdOK{this, "cmdOK", {5280, 2760, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {5280, 3240, 1200, 375}};
};

// Rows ordered but not delivered stay on the delivery note. "lahnolla.oma".
class frmMaaritaLahetteenNollarivit : public OptioDialogi {
  public:
    frmMaaritaLahetteenNollarivit();
    static void avaa();
    forms::CheckBox chkNollatMukaan{this, "chkNollatMukaan", {240, 240, 6840, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {4560, 720, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {5880, 720, 1200, 375}};
};

// The delivery note's first row names the order it comes from. "lahtilno.oma".
class frmLahetteeseenTilausnumero : public OptioDialogi {
  public:
    frmLahetteeseenTilausnumero();
    static void avaa();
    forms::CheckBox chkLahetteeseenTilausnumero{this, "chkLahetteeseenTilausnumero", {240, 240, 6840, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {4560, 720, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {5880, 720, 1200, 375}};
};

// The delivery note's Viitteemme takes the Myyjämme value. "vmmemmme.oma".
class frmViitteemmeKenttaanMyyjamme : public OptioDialogi {
  public:
    frmViitteemmeKenttaanMyyjamme();
    static void avaa();
    forms::CheckBox chkViitteemmeKenttaanMyyjamme{
        this, "chkViitteemmeKenttaanMyyjamme", {240, 240, 6240, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {3960, 720, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {5280, 720, 1200, 375}};
};

// The VAT percent proposed for a purchase row: the product's own or a fixed value.
// "ostonalv.oma".
class frmOstonALVpros : public OptioDialogi {
  public:
    frmOstonALVpros();
    static void avaa();
    forms::Frame fraEhdotus{this, "fraEhdotus", {120, 120, 4800, 1035}};
    forms::OptionButton optTuotteenALVkoodia{&fraEhdotus, "optTuotteenALVkoodia", {240, 300, 3600, 255}};
    forms::OptionButton optVakioarvoa{&fraEhdotus, "optVakioarvoa", {240, 630, 1800, 255}};
    forms::TextBox txtVakioarvo{&fraEhdotus, "txtVakioarvo", {2160, 600, 1000, 315}};
    forms::CommandButton cmdOK{this, "cmdOK", {2400, 1320, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {3720, 1320, 1200, 375}};
};

// Whose customer card gives the header row Myyjämme. "maamymme.oma".
class frmMaaritaMyyjamme : public OptioDialogi {
  public:
    frmMaaritaMyyjamme();
    static void avaa();
    forms::Frame fraMyyjamme{this, "fraMyyjamme", {120, 120, 4200, 1365}};
    forms::OptionButton optLaskOs{&fraMyyjamme, "optLaskOs", {240, 300, 3720, 255}};
    forms::OptionButton optToimOs{&fraMyyjamme, "optToimOs", {240, 630, 3720, 255}};
    forms::OptionButton optTilOs{&fraMyyjamme, "optTilOs", {240, 960, 3720, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {1800, 1620, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {3120, 1620, 1200, 375}};
};

// The automatic fill of the delivery address from the billing customer and back.
// "toimos.oma".
class frmToimitusosoite : public OptioDialogi {
  public:
    frmToimitusosoite();
    static void avaa();
    forms::Frame fraHae{this, "fraHae", {120, 120, 6600, 1035}};
    forms::CheckBox chkHaeToimOs{&fraHae, "chkHaeToimOs", {240, 300, 6240, 255}};
    forms::CheckBox chkHaeLaskOs{&fraHae, "chkHaeLaskOs", {240, 630, 6240, 255}};
    forms::CheckBox chkPidaToimitusosoitteena{this, "chkPidaToimitusosoitteena", {240, 1320, 13080, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {10800, 1800, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {12120, 1800, 1200, 375}};
};

// The automatic fill of the pick-up point from the supplier and back. "noutopis.oma".
class frmNoutopiste : public OptioDialogi {
  public:
    frmNoutopiste();
    static void avaa();
    forms::Frame fraHae{this, "fraHae", {120, 120, 4800, 1035}};
    forms::CheckBox chkHaeNouto{&fraHae, "chkHaeNouto", {240, 300, 4440, 255}};
    forms::CheckBox chkHaeTavToim{&fraHae, "chkHaeTavToim", {240, 630, 4440, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {2400, 1320, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {3720, 1320, 1200, 375}};
};

// Where the cursor goes in a new sales document. "kursormy.oma".
class frmKursoriMyynti : public OptioDialogi {
  public:
    frmKursoriMyynti();
    static void avaa();
    forms::Frame fraKursori{this, "fraKursori", {120, 120, 4800, 1035}};
    forms::OptionButton optLaskOsNo{&fraKursori, "optLaskOsNo", {240, 300, 4440, 255}};
    forms::OptionButton optLaskOs{&fraKursori, "optLaskOs", {240, 630, 4440, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {2400, 1320, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {3720, 1320, 1200, 375}};
};

// Where the cursor goes in a new purchase document. "kursoros.oma".
class frmKursoriOsto : public OptioDialogi {
  public:
    frmKursoriOsto();
    static void avaa();
    forms::Frame fraKursori{this, "fraKursori", {120, 120, 4800, 1035}};
    forms::OptionButton optTavToimNo{&fraKursori, "optTavToimNo", {240, 300, 4440, 255}};
    forms::OptionButton optTavToim{&fraKursori, "optTavToim", {240, 630, 4440, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {2400, 1320, 1200, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {3720, 1320, 1200, 375}};
};
