// The option dialogs of the order windows: captions, design values (the defaults of the
// options when no file exists) and the menu commands that show them.
#include "orders/windows/Optiodialogit.h"

#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"

namespace {

// Works on the form's shared instance, the same one that option readers ask for its controls. Both
// buttons of the frame unload the dialog, which ends the modal display.
template <class T> void naytaModaalisena() {
    forms::instance<T>().Show(forms::vbModal);
}

} // namespace

// The three codes are for loading, OK and cancel, in that order. All are non-zero, so every step
// of this dialog runs under its own trap.
frmALVkayttaytyminen::frmALVkayttaytyminen()
    : OptioDialogi(QStringLiteral("frmALVkayttaytyminen"),
                   QStringLiteral("Vapaan tekstin ALV-koodin ja yksikön käyttäytyminen"),
                   QStringLiteral("alvkaytt.oma"), {8308, 8306, 8307}) {
    Move(0, 0, 7800, 2235);
    fraKayttaytyminen.setCaption(QStringLiteral("Vapaan tekstin yhteydessä ALV-koodiksi ja yksiköksi"));
    optTekstirivi.setCaption(
        QStringLiteral("&nolla ja tyhjä (teksti tulkitaan vapaaksi selittäväksi tekstiksi)"));
    optUusiTuote.setCaption(
        QStringLiteral("&oletus-ALV-koodi ja oletusyksikkö (teksti tulkitaan uudeksi tuotteeksi)"));
    // Chosen in the constructor, before Form_Load reads the file, so a stored choice replaces it.
    // Setting it after loading would overwrite what the user saved.
    optTekstirivi.setValue(true);
    asetaPainikkeet(cmdOK, cmdPeruuta);
}

// Static, so a menu command needs no dialog object of its own.
void frmALVkayttaytyminen::avaa() {
    naytaModaalisena<frmALVkayttaytyminen>();
}

// No codes are passed here, so all three stay 0 and the load, OK and cancel steps run without a
// trap of the dialog's own. The other dialogs built without a code list behave the same way.
frmTallTuot::frmTallTuot()
    : OptioDialogi(QStringLiteral("frmTallTuot"), QStringLiteral("Uusien tuotteiden tallentuminen"),
                   QStringLiteral("talltuot.oma")) {
    // The size has to follow the button positions in the header: the buttons end at 720 + 375 =
    // 1095, which leaves 540 of the 1635 for the rest of the window. A control added to the dialog
    // means moving the buttons and raising this height together.
    Move(0, 0, 6600, 1635);
    chkTallenna.setCaption(QStringLiteral("Tallenna uudet tuoteet automaattisesti tuotekortistoon"));
    // 1 is checked and 0 is unchecked; a check box takes a number here, while option buttons take
    // true.
    chkTallenna.setValue(1);
    asetaPainikkeet(cmdOK, cmdPeruuta);
}

void frmTallTuot::avaa() {
    naytaModaalisena<frmTallTuot>();
}

frmKolmenKertolasku::frmKolmenKertolasku()
    : OptioDialogi(QStringLiteral("frmKolmenKertolasku"), QStringLiteral("Kolmen tekijän kertolasku"),
                   QStringLiteral("kolmkert.oma")) {
    Move(0, 0, 7200, 1635);
    chkKolmenKertolasku.setCaption(
        QStringLiteral("Käytä yksikkö-sarakkeeseen syötettyä lukua yhtenä kertolaskun tekijänä"));
    // Off by default, unlike most check boxes in these dialogs: a number in the unit column
    // becomes a factor only after the user has asked for it.
    chkKolmenKertolasku.setValue(0);
    asetaPainikkeet(cmdOK, cmdPeruuta);
}

void frmKolmenKertolasku::avaa() {
    naytaModaalisena<frmKolmenKertolasku>();
}

frmMaaritaNumerointiVerkkokaytossa::frmMaaritaNumerointiVerkkokaytossa()
    : OptioDialogi(QStringLiteral("frmMaaritaNumerointiVerkkokaytossa"),
                   QStringLiteral("Määritä vapaan numeron haku tallennettaessa (esim. verkkokäytössä)"),
                   QStringLiteral("vapaanum.oma")) {
    Move(0, 0, 7200, 2535);
    // The question is longer than one line of the label, whose height of 495 leaves room for a
    // second line.
    Label1.setWordWrap(true);
    Label1.setCaption(
        QStringLiteral("Etsitäänkö tallennuksen yhteydessä automaattisesti vapaa numero, joka ei ole "
                       "käytössä edes muilla samanaikaisilla verkkokäyttäjillä?"));
    chkEtsiMyyntitilausnumero.setCaption(QStringLiteral("Etsi vapaa myyntitilausnumero"));
    chkEtsiOstotilausnumero.setCaption(QStringLiteral("Etsi vapaa ostotilausnumero"));
    // The sales and purchase searches are separate check boxes in one file, so either can be
    // switched off alone. Both start switched on.
    chkEtsiMyyntitilausnumero.setValue(1);
    chkEtsiOstotilausnumero.setValue(1);
    asetaPainikkeet(cmdOK, cmdPeruuta);
}

void frmMaaritaNumerointiVerkkokaytossa::avaa() {
    naytaModaalisena<frmMaaritaNumerointiVerkkokaytossa>();
}

frmMaaritaAsiakaskohtainenTuotekortisto::frmMaaritaAsiakaskohtainenTuotekortisto()
    : OptioDialogi(QStringLiteral("frmMaaritaAsiakaskohtainenTuotekortisto"),
                   QStringLiteral("Määritä asiakaskohtainen tuotekortisto"), QStringLiteral("astuote.oma")) {
    Move(0, 0, 8400, 1635);
    chkAlaEtsiAsiakaskohtaistaTuotekortistoa.setCaption(QStringLiteral(
        "Älä etsi asiakaskohtaista tuotekortistoa eri kvt-tietokannoista (nopeuttaa verkkokäyttöä)"));
    // The option is worded as a negative: 1 means that the customer's own product register is not
    // searched for. Code that reads it must treat 0 as the permission to search.
    chkAlaEtsiAsiakaskohtaistaTuotekortistoa.setValue(1);
    asetaPainikkeet(cmdOK, cmdPeruuta);
}

void frmMaaritaAsiakaskohtainenTuotekortisto::avaa() {
    naytaModaalisena<frmMaaritaAsiakaskohtainenTuotekortisto>();
}

frmMaaritaVarastotilanteenNaytto::frmMaaritaVarastotilanteenNaytto()
    : OptioDialogi(QStringLiteral("frmMaaritaVarastotilanteenNaytto"),
                   QStringLiteral("Määritä varastotilanteen näyttäminen"), QStringLiteral("maarvana.oma")) {
    Move(0, 0, 6000, 1635);
    chkNayta.setCaption(QStringLiteral("Näytä varastotilanne heti myyntitilausikkunassa"));
    // Without a stored choice the stock situation is shown at once in the sales window.
    chkNayta.setValue(1);
    asetaPainikkeet(cmdOK, cmdPeruuta);
}

void frmMaaritaVarastotilanteenNaytto::avaa() {
    naytaModaalisena<frmMaaritaVarastotilanteenNaytto>();
}

frmMaaritaVarastonKorjaaminen::frmMaaritaVarastonKorjaaminen()
    : OptioDialogi(QStringLiteral("frmMaaritaVarastonKorjaaminen"),
                   QStringLiteral("Määritä varastomäärän korjaaminen"), QStringLiteral("maarvkor.oma")) {
    Move(0, 0, 5760, 2235);
    fraKorjaa.setCaption(QStringLiteral("Korjaa varastomäärä"));
    optLahetettaKorjattaessa.setCaption(QStringLiteral("lähetettä korjattaessa / poistettaessa"));
    optLahetettyaMyyntitilaustaKorjattaessa.setCaption(
        QStringLiteral("lähetettyä myyntitilausta korjattaessa / poistettaessa"));
    // The two choices share a frame and exclude each other, so stock correction is tied either to
    // delivery notes or to delivered sales orders. Delivery notes are the starting choice.
    optLahetettaKorjattaessa.setValue(true);
    asetaPainikkeet(cmdOK, cmdPeruuta);
}

void frmMaaritaVarastonKorjaaminen::avaa() {
    naytaModaalisena<frmMaaritaVarastonKorjaaminen>();
}

frmToimitusViikonpaiva::frmToimitusViikonpaiva()
    : OptioDialogi(QStringLiteral("frmToimitusViikonpaiva"), QStringLiteral("Toimitusviikonpäivä"),
                   QStringLiteral("vkonpva.oma")) {
    Move(0, 0, 6720, 4155);
    Label1.setWordWrap(true);
    Label1.setCaption(
        QStringLiteral("Kun syötät toimitusviikko-kenttään tietoa, mille viikonpäivälle oletetaan "
                       "toimitus tulevaksi (Vahvistettu toimituspäivä -kenttään?)"));
    fraViikonpaiva.setCaption(QStringLiteral("Toimitusviikonpäivä"));
    // The position in this list is the button's index, from 0 for Monday to 6 for Sunday.
    // Reordering the names would give an existing index another weekday.
    static const char* const paivat[] = {"maanantai", "tiistai",  "keskiviikko", "torstai",
                                         "perjantai", "lauantai", "sunnuntai"};
    // The count must match both the name list and the size of the control array in the header.
    // Rows are 320 apart: Monday's button is at 300 and Sunday's at 300 + 6 * 320 = 2220, ending
    // at 2475 inside the frame's height of 2655. An eighth button would not fit without a taller
    // frame.
    for (int i = 0; i < 7; ++i) {
        optViikonpaiva[i].Move(240, 300 + i * 320, 2520, 255);
        optViikonpaiva[i].setCaption(QString::fromUtf8(paivat[i]));
    }
    // Index 4 is Friday, four days after the Monday of the delivery week.
    optViikonpaiva[4].setValue(true);
    asetaPainikkeet(cmdOK, cmdPeruuta);
}

void frmToimitusViikonpaiva::avaa() {
    naytaModaalisena<frmToimitusViikonpaiva>();
}

frmMaaritaLahetteenNollarivit::frmMaaritaLahetteenNollarivit()
    : OptioDialogi(QStringLiteral("frmMaaritaLahetteenNollarivit"),
                   QStringLiteral("Määritä lähetteen nollarivit"), QStringLiteral("lahnolla.oma")) {
    Move(0, 0, 7440, 1635);
    chkNollatMukaan.setCaption(
        QStringLiteral("jätä lähetteeseen myös ne tuoterivit, joita on tilattu, muttei toimitettu"));
    // Checked means that rows with nothing delivered are kept; clearing the box is what leaves
    // them out of the delivery note.
    chkNollatMukaan.setValue(1);
    asetaPainikkeet(cmdOK, cmdPeruuta);
}

void frmMaaritaLahetteenNollarivit::avaa() {
    naytaModaalisena<frmMaaritaLahetteenNollarivit>();
}

frmLahetteeseenTilausnumero::frmLahetteeseenTilausnumero()
    : OptioDialogi(QStringLiteral("frmLahetteeseenTilausnumero"), QStringLiteral("Lähetteeseen tilausnumero"),
                   QStringLiteral("lahtilno.oma")) {
    Move(0, 0, 7440, 1635);
    chkLahetteeseenTilausnumero.setCaption(
        QStringLiteral("Tallenna lähetteen ensimmäiseksi riviksi alkuperäinen tilausnumero"));
    // On by default, so delivery notes start with a row for the original order number unless the
    // user clears the box.
    chkLahetteeseenTilausnumero.setValue(1);
    asetaPainikkeet(cmdOK, cmdPeruuta);
}

void frmLahetteeseenTilausnumero::avaa() {
    naytaModaalisena<frmLahetteeseenTilausnumero>();
}

frmViitteemmeKenttaanMyyjamme::frmViitteemmeKenttaanMyyjamme()
    : OptioDialogi(QStringLiteral("frmViitteemmeKenttaanMyyjamme"),
                   QStringLiteral("Määritä lähetteiden Viitteemme-kenttä"), QStringLiteral("vmmemmme.oma")) {
    Move(0, 0, 6840, 1635);
    chkViitteemmeKenttaanMyyjamme.setCaption(
        QStringLiteral("Vie lähetteisiin Viitteemme-kenttään Myyjämme-kentän tieto"));
    // Off by default, so the Myyjämme value goes into the Viitteemme field only when the user has
    // turned this on.
    chkViitteemmeKenttaanMyyjamme.setValue(0);
    asetaPainikkeet(cmdOK, cmdPeruuta);
}

void frmViitteemmeKenttaanMyyjamme::avaa() {
    naytaModaalisena<frmViitteemmeKenttaanMyyjamme>();
}

frmOstonALVpros::frmOstonALVpros()
    : OptioDialogi(QStringLiteral("frmOstonALVpros"), QStringLiteral("Määritä oston oletus-alv-prosentti"),
                   QStringLiteral("ostonalv.oma")) {
    Move(0, 0, 5160, 2235);
    fraEhdotus.setCaption(QStringLiteral("Oston tuoterivin alv-prosentiksi ehdotetaan"));
    optTuotteenALVkoodia.setCaption(QStringLiteral("tuotekortiston alv-prosenttia"));
    optVakioarvoa.setCaption(QStringLiteral("vakioarvoa"));
    // No percent is suggested for the fixed value; the user types it after choosing that
    // alternative.
    txtVakioarvo.setText(QString());
    // The fixed value is typed only while it is the chosen proposal; the box keeps its
    // text either way, so switching back and forth loses nothing.
    optTuotteenALVkoodia.Click = [this] { txtVakioarvo.setEnabled(false); };
    optVakioarvoa.Click = [this] { txtVakioarvo.setEnabled(true); };
    // Set after both Click handlers are in place. If setValue raises Click, as it does in Visual
    // Basic, the handler already disables the text box to match the choice; with the order
    // reversed that first Click would be lost.
    optTuotteenALVkoodia.setValue(true);
    asetaPainikkeet(cmdOK, cmdPeruuta);
}

void frmOstonALVpros::avaa() {
    naytaModaalisena<frmOstonALVpros>();
}

frmMaaritaMyyjamme::frmMaaritaMyyjamme()
    : OptioDialogi(QStringLiteral("frmMaaritaMyyjamme"), QStringLiteral("Myyjämme tietojen määritys"),
                   QStringLiteral("maamymme.oma")) {
    Move(0, 0, 4560, 2535);
    fraMyyjamme.setCaption(QStringLiteral("Tuo Myyjämme-tieto Asiakaskortistosta"));
    optLaskOs.setCaption(QStringLiteral("laskutusosoitteen mukaan"));
    optToimOs.setCaption(QStringLiteral("toimitusosoitteen mukaan"));
    optTilOs.setCaption(QStringLiteral("tilaajan mukaan"));
    // The three sources exclude each other, and the billing address is used until the user picks
    // the delivery address or the orderer.
    optLaskOs.setValue(true);
    asetaPainikkeet(cmdOK, cmdPeruuta);
}

void frmMaaritaMyyjamme::avaa() {
    naytaModaalisena<frmMaaritaMyyjamme>();
}

frmToimitusosoite::frmToimitusosoite()
    : OptioDialogi(QStringLiteral("frmToimitusosoite"), QStringLiteral("Toimitusosoitteen haun määritys"),
                   QStringLiteral("toimos.oma")) {
    // Wide enough for the long caption of the last check box on one line.
    Move(0, 0, 13560, 2775);
    fraHae.setCaption(QStringLiteral("Hae automaattisesti"));
    chkHaeToimOs.setCaption(QStringLiteral("toimitusosoite laskutusosoitteen perusteella"));
    chkHaeLaskOs.setCaption(QStringLiteral("laskutusosoite toimitusosoitteen perusteella"));
    chkPidaToimitusosoitteena.setCaption(QStringLiteral(
        "Jos toimitusosoite on sama kuin asiakasnumero, ja jos syötetään tämä laskutusosoite-kenttään, "
        "vie tämä toimitusosoitteeksi ja etsi vastaava laskutusosoite."));
    // The first two boxes work in opposite directions and can both be on, so either address can
    // bring in the other. The third stands outside the frame and covers the special case spelled
    // out in its caption. All three start checked.
    chkHaeToimOs.setValue(1);
    chkHaeLaskOs.setValue(1);
    chkPidaToimitusosoitteena.setValue(1);
    asetaPainikkeet(cmdOK, cmdPeruuta);
}

void frmToimitusosoite::avaa() {
    naytaModaalisena<frmToimitusosoite>();
}

frmNoutopiste::frmNoutopiste()
    : OptioDialogi(QStringLiteral("frmNoutopiste"), QStringLiteral("Noutopisteen haun määritys"),
                   QStringLiteral("noutopis.oma")) {
    Move(0, 0, 5160, 2235);
    fraHae.setCaption(QStringLiteral("Hae automaattisesti"));
    chkHaeNouto.setCaption(QStringLiteral("noutopiste toimittajan perusteella"));
    chkHaeTavToim.setCaption(QStringLiteral("toimittaja noutopisteen perusteella"));
    // As with the delivery address, the two directions are independent: the supplier can bring in
    // the pick-up point, the pick-up point the supplier, or both.
    chkHaeNouto.setValue(1);
    chkHaeTavToim.setValue(1);
    asetaPainikkeet(cmdOK, cmdPeruuta);
}

void frmNoutopiste::avaa() {
    naytaModaalisena<frmNoutopiste>();
}

// The purchase cursor dialog uses the same three codes, and the OK code also serves the VAT
// behaviour dialog. Traps with equal codes are told apart by the form name that the base class
// passes along with them.
frmKursoriMyynti::frmKursoriMyynti()
    : OptioDialogi(QStringLiteral("frmKursoriMyynti"), QStringLiteral("Kursorin asetukset"),
                   QStringLiteral("kursormy.oma"), {4094, 8306, 4095}) {
    Move(0, 0, 5160, 2235);
    fraKursori.setCaption(QStringLiteral("Uudessa myyntitilauksessa kursori palaa"));
    optLaskOsNo.setCaption(QStringLiteral("laskutusosoitteen numero -kenttään"));
    optLaskOs.setCaption(QStringLiteral("laskutusosoitteen nimi -taulukkoon"));
    // The cursor returns to the number field by default; the other choice sends it to the name
    // grid of the same billing address.
    optLaskOsNo.setValue(true);
    asetaPainikkeet(cmdOK, cmdPeruuta);
}

void frmKursoriMyynti::avaa() {
    naytaModaalisena<frmKursoriMyynti>();
}

// The purchase twin has a file of its own, so the cursor choice for sales and the one for
// purchases do not affect each other.
frmKursoriOsto::frmKursoriOsto()
    : OptioDialogi(QStringLiteral("frmKursoriOsto"), QStringLiteral("Kursorin asetukset"),
                   QStringLiteral("kursoros.oma"), {4094, 8306, 4095}) {
    Move(0, 0, 5160, 2235);
    fraKursori.setCaption(QStringLiteral("Uudessa ostotilauksessa kursori palaa"));
    optTavToimNo.setCaption(QStringLiteral("toimittajannumero-kenttään"));
    optTavToim.setCaption(QStringLiteral("toimittajan nimi -taulukkoon"));
    // Matches the sales default: the cursor starts in the number field, here the supplier's,
    // rather than in the name grid.
    optTavToimNo.setValue(true);
    asetaPainikkeet(cmdOK, cmdPeruuta);
}

void frmKursoriOsto::avaa() {
    naytaModaalisena<frmKursoriOsto>();
}
