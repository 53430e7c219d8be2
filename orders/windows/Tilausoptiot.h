// Readers of the order windows' options, each the way its users take it: by key from the
// dialog's form-state file (a missing file or key gives the default) or through the
// dialog's controls (the dialog loads unseen from its file and keeps answering with those
// values until it is shown and closed with OK or Peruuta).
#pragma once
#include <QString>

namespace Tilausoptiot {

// ---- By key -----------------------------------------------------------------------------
// alvkaytt.oma "optTekstirivi": a free-text row gets VAT 0 and no unit (anything but
// "False"), otherwise the default VAT code and unit.
bool tekstiriviNollaksi();
// talltuot.oma "chkTallenna": new row products are stored on save ("0" only turns it off).
bool tallennaUudetTuotteet();
// kolmkert.oma "chkKolmenKertolasku": the unit column is a third factor (only "1").
bool kolmenKertolasku();
// toimos.oma "chkHaeToimOs" / "chkHaeLaskOs", noutopis.oma "chkHaeNouto" / "chkHaeTavToim":
// the automatic party fills ("0" only turns one off).
bool haeToimOs();
bool haeLaskOs();
bool haeNouto();
bool haeTavToim();
// kursormy.oma "optLaskOs" / kursoros.oma "optTavToim": a new document starts in the party
// name grid ("True") instead of the party number box.
bool kursoriNimeen(bool osto);

// ---- Through the dialog -------------------------------------------------------------------
// frmMaaritaNumerointiVerkkokaytossa: the free-number search of a new document on save.
bool etsiVapaaMyyntitilausnumero();
bool etsiVapaaOstotilausnumero();
// frmMaaritaAsiakaskohtainenTuotekortisto: no search for a customer's own product register.
bool alaEtsiAsiakaskohtaistaTuotekortistoa();
// frmMaaritaVarastotilanteenNaytto: the sales window's stock panels follow the row.
bool naytaVarastotilanne();
// frmMaaritaVarastonKorjaaminen: which documents correct stock when edited or deleted.
bool korjaaLahetettaKorjattaessa();
bool korjaaLahetettyaMyyntitilaustaKorjattaessa();
// frmMaaritaLahetteenNollarivit: ordered but undelivered rows stay on the delivery note.
bool lahetteenNollarivitMukaan();
// frmLahetteeseenTilausnumero: the delivery note's first row names the order.
bool lahetteeseenTilausnumero();
// frmViitteemmeKenttaanMyyjamme: the delivery note's Viitteemme takes Myyjämme.
bool viitteemmeKenttaanMyyjamme();
// frmOstonALVpros: true and the fixed value when the purchase rows take a fixed VAT
// percent, false when they take the product's own.
bool ostonVakioAlv(QString& arvo);
// frmMaaritaMyyjamme: whose customer card gives the header row Myyjämme.
enum class Myyjamme { Laskutusosoite, Toimitusosoite, Tilaaja };
Myyjamme myyjammeLahde();
// frmToimitusosoite chkPidaToimitusosoitteena: a delivery-address customer typed as the
// billing number moves to the delivery block and its billing customer is looked up.
bool pidaToimitusosoitteena();

// ---- Header-field settings (frmMaaritaMyOts / frmMaaritaOsOts, through the dialog) -------
// The current title of a header row, the register field that fills it ("" for none) and
// whether it is mandatory.
QString otsikkorivinOtsikko(bool osto, int rivi);
QString otsikkorivinKortinKentta(bool osto, int rivi);
bool otsikkoriviPakollinen(bool osto, int rivi);

} // namespace Tilausoptiot
