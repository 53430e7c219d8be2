/*
 * Edits a company's basic settings in a tabbed modal dialog: Form_Load fills the controls through
 * LsPerustiedot and cmdOK_Click writes them to perus.oma as key lines. The Perusasetukset helpers
 * convert between stored values and what the controls show, and one table of keys drives both the
 * loading and the saving of text boxes. VAT rates take another route, through a grid bound to the
 * AlvTilit table. Both OK and Peruuta refuse to close while a rate stands there twice. Domestic
 * account numbers, IBANs and BICs fill each other in through SEPA.
 */
#include "shell/frmPerustiedot.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/TextFile.h"
#include "shell/SEPA.h"

#include <utility>
#include <vector>

namespace Perusasetukset {

// Raised by cmdPeruuta_Click once the cancel has passed the duplicate rate check, so a refused
// cancel leaves it as it was.
bool gPeruttu = false;

namespace {
// The initialiser is run for its side effect: it registers the function that puts gPeruttu back to
// false. The bool is there because a bare call may not stand at namespace scope.
const bool kReset = [] {
    Globaalit::addSharedStateReset([] { gPeruttu = false; });
    return true;
}();
} // namespace

// The number before the dash is what gets stored, not the place in the list: the default tray is 7
// but stands at index 4. Keep a different leading number on each entry, since fe_LokeronIndeksi
// finds an entry by its prefix and fe_LokeronArvo reads the number back.
QStringList fe_Lokerot() {
    return {QStringLiteral("1 - ylä"), QStringLiteral("2 - ala"), QStringLiteral("3 - keski"),
            QStringLiteral("4 - käsin"), QStringLiteral("7 - oletus")};
}

// Turns a stored tray number into a list index: "3" is the prefix of "3 - keski" and gives 2. An
// empty value gives the default tray, while one that matches no entry gives 0, the first tray. The
// loop does not stop at a match, so the last one would win.
int fe_LokeronIndeksi(const QStringList& lokerot, const QString& arvo) {
    if (arvo.isEmpty()) return lokerot.indexOf(QStringLiteral("7 - oletus"));
    int valittu = 0;
    for (int i = 0; i < lokerot.size(); ++i)
        if (lokerot[i].startsWith(arvo)) valittu = i;
    return valittu;
}

// Val stops at the first character that cannot belong to the number, so "2 - ala" gives 2 and is
// stored as "2"; fe_LokeronIndeksi turns that back into index 1.
QString fe_LokeronArvo(const QString& kohta) {
    return QString::number(static_cast<qint64>(rt::Val(kohta)));
}

// Keeps the user's own text when its value is not zero and otherwise gives "e", which stands for
// no rounding: "10" stays "10", while "0" becomes "e".
QString fe_PenninpyoristysArvo(const QString& teksti) {
    return EuroBasYht2::fe_yleisval(teksti) != 0.0 ? teksti : QStringLiteral("e");
}

// Finds a VAT rate that stands on more than one row of AlvTilit. Rows 24, 24 and 10 give 24; if
// several rates repeat, only the first one returned is named. An empty result means that no
// duplicate was found, which also covers a missing file or table, so a company without VAT data
// can still close the dialog.
QString fe_KahdestiEsiintyvaVerokanta(const QString& perusalvPolku) {
    if (!EuroBasYht2::fe_OnkoTiedosto(perusalvPolku)) return {};
    db::Database alv = db::OpenDatabase(perusalvPolku);
    if (!alv.hasTable(QStringLiteral("AlvTilit"))) {
        alv.Close();
        return {};
    }
    // The rows are counted in an inner query so that the outer WHERE can test the count by its
    // name Lkm.
    db::Recordset rs = alv.OpenRecordset(
        QStringLiteral("SELECT * FROM (") +
            QStringLiteral("SELECT Prosentti, Count(*) AS Lkm FROM AlvTilit GROUP BY Prosentti") +
            QStringLiteral(") WHERE Lkm > 1"),
        db::dbOpenSnapshot);
    QString kanta;
    if (!rs.Eof()) kanta = rt::CStr(rs[QStringLiteral("Prosentti")].Value());
    rs.Close();
    alv.Close();
    return kanta;
}

QString fe_ViitekaavanVinkki() {
    return QStringLiteral("A - Lsno      ") + QStringLiteral("B - Asno     ") +
           QStringLiteral("C - VV       ") + QStringLiteral("D - KK       ") +
           QStringLiteral("E - PP       ") + QStringLiteral("F - ToimAsn  ") + QStringLiteral("G - Vnne   ") +
           QStringLiteral("H - Vmme   ") + QStringLiteral("I - Toimitus ") + QStringLiteral("0..9 vakiot");
}

} // namespace Perusasetukset

namespace {

const QString kPerustiedotModuuli = QStringLiteral("frmPerustiedot");

// No separator is added, so gFirmanPolku must already end with one. The path is built at the call
// and so follows the company that is open then.
QString perusOma() {
    return gFirmanPolku + QStringLiteral("perus.oma");
}

QString perusAlv() {
    return gFirmanPolku + QStringLiteral("perusalv.oma");
}

// A box holding only spaces counts as empty, so stray blanks do not keep the account fields from
// being filled in.
bool tyhja(const forms::TextBox& box) {
    return box.Text().trimmed().isEmpty();
}

} // namespace

// Sets only texts, starting choices and handlers. The company's own values come in Form_Load,
// which may replace the choices made here.
frmPerustiedot::frmPerustiedot() : Form(QStringLiteral("frmPerustiedot")) {
    setCaption(QStringLiteral("Perustavat määritykset"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 9840, 7860);

    SSTab1.setTabCaption(0, QStringLiteral("Yrityksen tiedot"));
    SSTab1.setTabCaption(1, QStringLiteral("Tiedostot ja tulostus"));
    SSTab1.setTabCaption(2, QStringLiteral("Syöttötoiminnot"));
    SSTab1.setTabCaption(3, QStringLiteral("ALV"));
    // The pages are changed with Ctrl+Tab and Ctrl+PgDn: the tab strip is no stop of its own,
    // so the dialog opens with the focus in the company's name and Tab walks the fields.
    SSTab1.setTabStop(false);

    const std::vector<std::pair<forms::Label*, const char*>> otsikot = {
        {&lblNimi, "Nimi"},
        {&lblOsoite, "Osoite"},
        {&lblPaikka, "Paikka"},
        {&lblPuh1, "Puh1"},
        {&lblPuh2, "Puh2"},
        {&lblSuomalainen, "suomalainen muoto"},
        {&lblIBAN, "IBAN"},
        {&lblBIC, "BIC"},
        {&lblPankki1, "Pankkitilinumero 1"},
        {&lblPankki2, "Pankkitilinumero 2"},
        {&lblPankki3, "Pankkitilinumero 3"},
        {&lblPankki4, "Pankkitilinumero 4"},
        {&lblALVrek, "ALV REK."},
        {&lblLYtunnus, "Y-tunnus"},
        {&lblMyyntitilaussovitus, "Myyntitilauksen lomakesovitus"},
        {&lblOstotilaussovitus, "Ostotilauksen lomakesovitus"},
        {&lblLahetesovitus, "Lähetteen lomakesovitus"},
        {&lblKateiskuittisovitus, "Käteiskuitin lomakesovitus"},
        {&lblOsoitekorttisovitus, "Osoitekorttien lomakesovitus"},
        {&lblMyyntitilausKpl, "Myyntitil. kpl"},
        {&lblOstotilausKpl, "Ostotil. kpl"},
        {&lblLaheteKpl, "Lähetteitä kpl"},
        {&lblYlaosanTeksti1, "Yläosan teksti 1"},
        {&lblYlaosanTeksti2, "Yläosan teksti 2"},
        {&lblLaskuLokerosta, "Tilaus lokerosta"},
        {&lblKopiotLokerosta, "Kopiot lokerosta"},
        {&lblMyyntitilausteksti, "Myyntitilaus-teksti"},
        {&lblOstotilausteksti, "Ostotilaus-teksti"},
        {&lblTarjousteksti, "Tarjous-teksti"},
        {&lblOstoslistateksti, "Ostoslista-teksti"},
        {&lblTarjouspyyntoteksti, "Tarjouspyyntö-teksti"},
        {&lblLaheteteksti, "Lähete-teksti"},
        {&lblALVteksti, "ALV-teksti"},
        {&lblValisummaTeksti, "Välisumma-teksti"},
        {&lblAlennusTeksti, "Alennus-teksti"},
        {&lblAlennettuTeksti, "Alennettu-teksti"},
        {&lblPyoristysTeksti, "Pyöristys-teksti"},
        {&lblLoppusummaTeksti, "Loppusumma-teksti"},
        {&lblHuomautusaika, "Huomautusaika"},
        {&lblViivekorko, "Viivekorko"},
        {&lblPenninpyoristys, "Pyöristys"},
        {&lblPyoristysVinkki, "e = ei, 5 = viiteen senttiin, 10 = kymmeneen penniin"},
        {&lblOletusALVkoodi, "ALV-koodin oletusarvo"},
        {&lblOletusyksikkokoodi, "Yksikkökoodin oletus"},
        {&lblViitenumeronMuodostus, "Viitenumeron muodostus"},
    };
    // The captions hold Finnish letters as UTF-8, so they must go through fromUtf8; read as
    // Latin-1, each ä would turn into two wrong characters.
    for (const auto& [label, teksti] : otsikot)
        label->setCaption(QString::fromUtf8(teksti));

    fraHinnoittelutapa.setCaption(QStringLiteral("Hinnoittelutapa"));
    optNetto.setCaption(QStringLiteral("netto"));
    optBrutto.setCaption(QStringLiteral("brutto"));
    optNetto.setValue(true);
    fraViitteemmeJaa.setCaption(QStringLiteral("Viitteemme säilyy seuraavaan tilaukseen"));
    optViitteemmeJaaEi.setCaption(QStringLiteral("ei"));
    optViitteemmeJaaKylla.setCaption(QStringLiteral("kyllä"));
    optViitteemmeJaaKylla.setValue(true);
    fraToimitusJaa.setCaption(QStringLiteral("Toimitus säilyy seuraavaan tilaukseen"));
    optToimitusJaaEi.setCaption(QStringLiteral("ei"));
    optToimitusJaaKylla.setCaption(QStringLiteral("kyllä"));
    optToimitusJaaKylla.setValue(true);

    lblVinkki.setWordWrap(true);
    lblVinkki.setVisible(false);
    txtViitenumeronMuodostus.GotFocus = [this] { txtViitenumeronMuodostus_GotFocus(); };
    txtViitenumeronMuodostus.LostFocus = [this] { txtViitenumeronMuodostus_LostFocus(); };

    // A pure drop-down list lets the user pick an entry but not type one, so the text given to
    // fe_LokeronArvo begins with a tray number.
    lstLaskuLokerosta.setStyle(forms::vbComboDropdownList);
    lstKopiotLokerosta.setStyle(forms::vbComboDropdownList);

    grdAlvTilit.setCaption(QStringLiteral("Arvonlisäverokannat ja niiden kirjanpitotilit"));
    lblAlvTilit.setCaption(grdAlvTilit.Caption());
    grdAlvTilit.setAllowAddNew(true);
    grdAlvTilit.setAllowDelete(true);
    grdAlvTilit.setAllowUpdate(true);
    datAlvTilit.setVisible(false);
    lblAlvVinkki.setWordWrap(true);
    lblAlvVinkki.setCaption(QStringLiteral(
        "Vinkki: Jos haluat poistaa turhia rivejä: napsauta rivin verokantasolua pari kertaa, "
        "napsauta sitten rivin vasemmassa reunassa olevaa rivinvalitsinta niin, että koko rivi "
        "muuttuu siniseksi, ja paina Delete-näppäintä.\n\n"
        "Jos tyhjensit solun vahingossa, täytä se ensin (verokannaksi esimerkiksi 99), vaihda riviä "
        "ja aloita alusta."));

    // The click handler outlives this lambda, so it may hold only what lasts as long as the form:
    // box must be a member, and otsikko a string literal, since just its pointer is copied.
    // gFirmanPolku is read at the click.
    const auto valitse = [this](forms::CommandButton& button, forms::TextBox& box, const char* otsikko) {
        button.setCaption(QStringLiteral("Valitse..."));
        button.Click = [this, &box, otsikko] {
            EuroBasYht2::se_ValitseSovitus(CommonDialog1, box, gFirmanPolku, QString::fromUtf8(otsikko));
        };
    };
    // The box is read when the button is clicked, so a name just picked or typed is the one handed
    // on.
    const auto muokkaa = [](forms::CommandButton& button, forms::TextBox& box) {
        button.setCaption(QStringLiteral("Muokkaa..."));
        button.Click = [&box] { EuroBasYht2::se_MuokkaaSovitus(box.Text()); };
    };
    valitse(cmdValitseMyTiLomSov, txtMyyntitilaussovitus, "Valitse myyntitilauksen lomakesovitus");
    valitse(cmdValitseOsTiLomSov, txtOstotilaussovitus, "Valitse ostotilauksen lomakesovitus");
    valitse(cmdValitseLahSov, txtLahetesovitus, "Valitse lähetteen lomakesovitus");
    valitse(cmdValitseKuiSov, txtKateiskuittisovitus, "Valitse käteiskuitin lomakesovitus");
    valitse(cmdValitseOsoiteSov, txtOsoitekorttisovitus, "Valitse osoitekorttien lomakesovitus");
    muokkaa(cmdMuokkaaMyTiLomSov, txtMyyntitilaussovitus);
    muokkaa(cmdMuokkaaOsTiLomSov, txtOstotilaussovitus);
    muokkaa(cmdMuokkaaLahSov, txtLahetesovitus);
    muokkaa(cmdMuokkaaKuiSov, txtKateiskuittisovitus);
    muokkaa(cmdMuokkaaOsoiteSov, txtOsoitekorttisovitus);

    // The handlers copy n and fetch the boxes again through tilit(), so this local array need not
    // outlive the constructor. Accounts are numbered from 1 and the array from 0, hence n - 1.
    const auto t = tilit();
    for (int n = 1; n <= 4; ++n) {
        t[n - 1].pankki->LostFocus = [this, n] { pankkiPoistui(n); };
        // The fourth IBAN follows every keystroke, the others the leaving of the box.
        if (n == 4)
            t[n - 1].iban->Change = [this, n] { ibanMuuttui(n); };
        else
            t[n - 1].iban->LostFocus = [this, n] { ibanMuuttui(n); };
    }
    forms::CommandButton* muunnot[] = {&cmdTilimuunto1, &cmdTilimuunto2, &cmdTilimuunto3, &cmdTilimuunto4};
    for (int n = 1; n <= 4; ++n) {
        muunnot[n - 1]->setCaption(QStringLiteral("< >"));
        muunnot[n - 1]->Click = [this, n] { tilimuunto(n); };
    }

    cmdOK.setCaption(QStringLiteral("&OK"));
    // The default button answers Enter and the cancel button below answers Esc, so both keys go
    // through the same duplicate rate check as a click.
    cmdOK.setDefault(true);
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdPeruuta.Click = [this] { cmdPeruuta_Click(); };
}

void frmPerustiedot::avaa() {
    forms::instance<frmPerustiedot>().Show(forms::vbModal);
}

// Gathers the three boxes of each account so that the handlers can work by number. The const_cast
// lets a const method hand out pointers that can be written through; they point at members and
// hold only while the form exists.
std::array<frmPerustiedot::Tili, 4> frmPerustiedot::tilit() const {
    auto* self = const_cast<frmPerustiedot*>(this);
    return {Tili{&self->txtPankki1, &self->txtIBAN1, &self->txtBIC1},
            Tili{&self->txtPankki2, &self->txtIBAN2, &self->txtBIC2},
            Tili{&self->txtPankki3, &self->txtIBAN3, &self->txtBIC3},
            Tili{&self->txtPankki4, &self->txtIBAN4, &self->txtBIC4}};
}

// Derives IBAN and BIC from the domestic number, but only when both are blank, so a typed or saved
// value in either one stays. If setting the fourth IBAN raises its Change handler, that one stops
// at once when the domestic number is there.
void frmPerustiedot::pankkiPoistui(int n) {
    const Tili t = tilit()[n - 1];
    if (tyhja(*t.iban) && tyhja(*t.bic)) {
        t.iban->setText(SEPA::fe_IBAN(t.pankki->Text(), 1));
        t.bic->setText(SEPA::fe_BIC(t.pankki->Text(), 0));
    }
}

// Works the other way, from the IBAN to the domestic number, and only while the domestic box is
// blank, so a number already there is not overwritten. The BIC is then derived from the number
// just found and replaces what stood in its box.
void frmPerustiedot::ibanMuuttui(int n) {
    const Tili t = tilit()[n - 1];
    if (!tyhja(*t.pankki)) return;
    // An IBAN still being typed gives no domestic number; a BIC typed earlier then stays.
    const QString kotimainen = SEPA::fe_suomitili(t.iban->Text());
    if (kotimainen.isEmpty()) return;
    t.pankki->setText(kotimainen);
    t.bic->setText(SEPA::fe_BIC(kotimainen, 0));
}

// Picks the direction from what is missing. With IBAN and BIC both blank it fills them from the
// domestic number; otherwise, with the domestic box blank, it fills that from the IBAN and leaves
// the BIC alone. When both sides hold something, nothing changes.
void frmPerustiedot::tilimuunto(int n) {
    const Tili t = tilit()[n - 1];
    if (tyhja(*t.iban) && tyhja(*t.bic))
        pankkiPoistui(n);
    else if (tyhja(*t.pankki))
        t.pankki->setText(SEPA::fe_suomitili(t.iban->Text()));
}

namespace {

// The text-box keys of perus.oma in the order the file is written and read.
struct Avain {
    // UTF-8 text that must be read with fromUtf8, since keys such as "LÄHETESOVITUS" have letters
    // outside ASCII.
    const char* avain;
    // A pointer to a member and not to a box, so the one shared table works with whichever form
    // object applies it.
    forms::TextBox frmPerustiedot::*kentta;
};
// Form_Load and cmdOK_Click both walk this list, so a box added here is loaded and saved alike.
// The order matters in loading: PANKKI4 comes before IBAN4 and BIC4 after it. If setting the IBAN
// raises Change, ibanMuuttui thus sees the saved domestic number, and the saved BIC is set last.
const std::vector<Avain>& tekstiavaimet() {
    using F = frmPerustiedot;
    static const std::vector<Avain> avaimet = {
        {"NIMI", &F::txtNimi},
        {"OSOITE", &F::txtOsoite},
        {"PAIKKA", &F::txtPaikka},
        {"PUH1", &F::txtPuh1},
        {"PUH2", &F::txtPuh2},
        {"PANKKI1", &F::txtPankki1},
        {"PANKKI2", &F::txtPankki2},
        {"PANKKI3", &F::txtPankki3},
        {"PANKKI4", &F::txtPankki4},
        {"IBAN1", &F::txtIBAN1},
        {"IBAN2", &F::txtIBAN2},
        {"IBAN3", &F::txtIBAN3},
        {"IBAN4", &F::txtIBAN4},
        {"BIC1", &F::txtBIC1},
        {"BIC2", &F::txtBIC2},
        {"BIC3", &F::txtBIC3},
        {"BIC4", &F::txtBIC4},
        {"ALVREK", &F::txtALVrek},
        {"LY-TUNNUS", &F::txtLYtunnus},
        {"MYYNTITILAUSSOVITUS", &F::txtMyyntitilaussovitus},
        {"OSTOTILAUSSOVITUS", &F::txtOstotilaussovitus},
        {"LÄHETESOVITUS", &F::txtLahetesovitus},
        {"KUITTISOVITUS", &F::txtKateiskuittisovitus},
        {"OSOKORTTISOVITUS", &F::txtOsoitekorttisovitus},
        {"MYYNTITILAUKSIAKPL", &F::txtMyyntitilausKpl},
        {"OSTOTILAUKSIAKPL", &F::txtOstotilausKpl},
        {"LÄHETTEITÄKPL", &F::txtLaheteKpl},
        {"YLÄOSANTEKSTI1", &F::txtYlaosanTeksti1},
        {"YLÄOSANTEKSTI2", &F::txtYlaosanTeksti2},
        {"MYYNTITILAUSTEKSTI", &F::txtMyyntitilausteksti},
        {"OSTOTILAUSTEKSTI", &F::txtOstotilausteksti},
        {"TARJOUSTEKSTI", &F::txtTarjousteksti},
        {"OSTOSLISTATEKSTI", &F::txtOstoslistateksti},
        {"TARJOUSPYYNTÖTEKSTI", &F::txtTarjouspyyntoteksti},
        {"LÄHETETEKSTI", &F::txtLaheteteksti},
        {"ALVTEKSTI", &F::txtALVteksti},
        {"VÄLISUMMATEKSTI", &F::txtValisummaTeksti},
        {"ALENNUSTEKSTI", &F::txtAlennusTeksti},
        {"ALENNETTUTEKSTI", &F::txtAlennettuTeksti},
        {"PYÖRISTYSTEKSTI", &F::txtPyoristysTeksti},
        {"LOPPUSUMMATEKSTI", &F::txtLoppusummaTeksti},
        {"HUOMAUTUSAIKA", &F::txtHuomautusaika},
        {"VIIVEKORKO", &F::txtViivekorko},
    };
    return avaimet;
}

} // namespace

// An exception ends the loading where it stood: the pointer is restored, se_Pulma reports it, and
// the controls not yet reached keep what they had.
void frmPerustiedot::Form_Load() {
    forms::setMousePointer(forms::vbHourglass);
    try {
        const QStringList lokerot = Perusasetukset::fe_Lokerot();
        for (forms::ComboBox* lista : {&lstLaskuLokerosta, &lstKopiotLokerosta})
            for (const QString& kohta : lokerot)
                lista->AddItem(kohta);
        // The entries must be in the list before an index is set, since the index points at one of
        // them.
        lstLaskuLokerosta.setListIndex(Perusasetukset::fe_LokeronIndeksi(
            lokerot, LsPerustiedot::Perustieto_ex(QStringLiteral("LASKULOKEROSTA"))));
        lstKopiotLokerosta.setListIndex(Perusasetukset::fe_LokeronIndeksi(
            lokerot, LsPerustiedot::Perustieto_ex(QStringLiteral("KOPIOTLOKEROSTA"))));

        for (const Avain& a : tekstiavaimet())
            (this->*a.kentta).setText(LsPerustiedot::Perustieto_ex(QString::fromUtf8(a.avain)));
        // Only the exact word "brutto" selects gross pricing; anything else falls back to netto.
        if (LsPerustiedot::Perustieto_ex(QStringLiteral("HINNOITTELUTAPA")) == QLatin1String("brutto"))
            optBrutto.setValue(true);
        else
            optNetto.setValue(true);
        // This key and the three after it are not in tekstiavaimet, so they must be kept in step
        // by hand with the rivi calls of cmdOK_Click.
        txtOletusyksikkokoodi.setText(LsPerustiedot::Perustieto_ex(QStringLiteral("OLETUSYKSIKKÖKOODI")));
        txtOletusALVkoodi.setText(LsPerustiedot::Perustieto_ex(QStringLiteral("OLETUSALVKOODI")));
        txtPenninpyoristys.setText(LsPerustiedot::Perustieto_ex(QStringLiteral("PENNINPYÖRISTYS")));
        txtViitenumeronMuodostus.setText(
            LsPerustiedot::Perustieto_ex(QStringLiteral("VIITENUMERONMUODOSTUS")));

        AlustaAlvKannat();

        // Only "ei" selects no. Any other value, an empty one included, lets the reference carry
        // over to the next order; the delivery choice below works the same way.
        if (LsPerustiedot::Perustieto_ex(QStringLiteral("VIITTEEMMEJÄÄ")) == QLatin1String("ei"))
            optViitteemmeJaaEi.setValue(true);
        else
            optViitteemmeJaaKylla.setValue(true);
        if (LsPerustiedot::Perustieto_ex(QStringLiteral("TOIMITUSJÄÄ")) == QLatin1String("ei"))
            optToimitusJaaEi.setValue(true);
        else
            optToimitusJaaKylla.setValue(true);
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5004, kPerustiedotModuuli, QStringLiteral("Form_Load"));
    }
}

// Binds the grid by one of two routes: the main window's recordset if that is open, otherwise the
// company's own file. With neither, the grid stays unbound and the dialog still opens.
void frmPerustiedot::AlustaAlvKannat() {
    // The order stages keep AlvTilit open in the main window's datALV: share that very
    // recordset, so the VAT routines see an edit at once.
    if (forms::MDIForm* paa = forms::MainWindow()) {
        // The control is found by name, so its kind is tested before the static_cast, which checks
        // nothing itself.
        forms::Control* c = paa->findControl(QStringLiteral("datALV"));
        if (c && c->kind() == forms::ControlKind::DataControl) {
            const db::Recordset rs = static_cast<forms::DataControl*>(c)->Recordset();
            if (rs && rs.isOpen()) {
                datAlvTilit.setRecordset(rs);
                grdAlvTilit.setDataSource(&datAlvTilit);
                leveydet();
                return;
            }
        }
    }
    // No stage open (or its VAT file not bound yet): the company's file itself.
    if (!EuroBasYht2::fe_OnkoTiedosto(perusAlv())) return;
    // The database and the table must be named before Refresh opens them, and the grid is bound
    // once there is a recordset to show.
    datAlvTilit.setDatabaseName(perusAlv());
    datAlvTilit.setRecordSource(QStringLiteral("AlvTilit"));
    datAlvTilit.Refresh();
    grdAlvTilit.setDataSource(&datAlvTilit);
    leveydet();
}

// The columns come from the bound recordset, so this is called after setDataSource. The test keeps
// Columns(1) in range when there are fewer than two.
void frmPerustiedot::leveydet() {
    if (grdAlvTilit.ColumnCount() >= 2) {
        grdAlvTilit.Columns(0).setWidth(1200);
        grdAlvTilit.Columns(1).setWidth(2700);
    }
}

// True means that the dialog must stay open. The check queries perusalv.oma itself and not the
// rows shown in the grid.
bool frmPerustiedot::verokantaKahdesti() {
    const QString kanta = Perusasetukset::fe_KahdestiEsiintyvaVerokanta(perusAlv());
    if (kanta.isEmpty()) return false;
    // cmdOK_Click has set the hourglass and returns straight after a true result, so the pointer
    // has to be restored here.
    forms::setMousePointer(forms::vbDefault);
    forms::MsgBox(QStringLiteral("Ainakin verokanta ") + kanta + QStringLiteral(" esiintyy kahdesti.") +
                      QLatin1Char('\n') + QStringLiteral("Korjaa alv-tili-tiedot."),
                  forms::vbOKOnly);
    return true;
}

// Unload comes after the writing, so if a step throws, the dialog stays open with the user's
// entries still in it.
void frmPerustiedot::cmdOK_Click() {
    forms::setMousePointer(forms::vbHourglass);
    try {
        // Trimming the boxes themselves, before anything is read from them, gives the window title
        // and the lines written below the same text without outer spaces.
        for (forms::Control* c : Controls())
            if (c->kind() == forms::ControlKind::TextBox) {
                auto* box = static_cast<forms::TextBox*>(c);
                box->setText(box->Text().trimmed());
            }

        gYrityksenNimi = txtNimi.Text();
        if (forms::MDIForm* paa = forms::MainWindow())
            paa->setCaption(QStringLiteral("KORVIO TILAUSTENKÄSITTELY - ") + gYrityksenNimi);

        if (verokantaKahdesti()) return;

        QStringList rivit;
        // Makes one line of the file, so a phone box holding 123 becomes "PUH1 = 123".
        const auto rivi = [&rivit](const char* avain, const QString& arvo) {
            rivit << QString::fromUtf8(avain) + QStringLiteral(" = ") + arvo;
        };
        for (const Avain& a : tekstiavaimet())
            rivi(a.avain, (this->*a.kentta).Text());
        rivi("HINNOITTELUTAPA", optBrutto.Value() ? QStringLiteral("brutto") : QStringLiteral("netto"));
        rivi("OLETUSYKSIKKÖKOODI", txtOletusyksikkokoodi.Text());
        rivi("OLETUSALVKOODI", txtOletusALVkoodi.Text());
        rivi("PENNINPYÖRISTYS", Perusasetukset::fe_PenninpyoristysArvo(txtPenninpyoristys.Text()));
        rivi("VIITTEEMMEJÄÄ", optViitteemmeJaaEi.Value() ? QStringLiteral("ei") : QStringLiteral("kyllä"));
        rivi("TOIMITUSJÄÄ", optToimitusJaaEi.Value() ? QStringLiteral("ei") : QStringLiteral("kyllä"));
        // Only the number is stored: "7 - oletus" is written as "LASKULOKEROSTA = 7", which
        // fe_LokeronIndeksi turns back into index 4 at the next opening.
        rivi("LASKULOKEROSTA", Perusasetukset::fe_LokeronArvo(lstLaskuLokerosta.Text()));
        rivi("KOPIOTLOKEROSTA", Perusasetukset::fe_LokeronArvo(lstKopiotLokerosta.Text()));
        rivi("VIITENUMERONMUODOSTUS", txtViitenumeronMuodostus.Text());
        gRahayksikko = QStringLiteral("EURO");
        // Written whole into a side file and renamed over the old one, so a failure
        // leaves the earlier settings as they were.
        rt::writeLines(perusOma(), rivit);

        forms::setMousePointer(forms::vbDefault);
        Unload();
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5002, kPerustiedotModuuli, QStringLiteral("cmdOK_Click"));
    }
}

// Leaves perus.oma unwritten but still checks the rates, because the grid edits AlvTilit through
// its own recordset and cancelling does not take those edits back.
void frmPerustiedot::cmdPeruuta_Click() {
    try {
        if (verokantaKahdesti()) return;
        // Set before Unload, so it is already true while the form closes.
        Perusasetukset::gPeruttu = true;
        Unload();
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5003, kPerustiedotModuuli, QStringLiteral("cmdPeruuta_Click"));
    }
}

// The letters of the reference number formula need this key to be understood, so it is shown while
// the box has the focus; the LostFocus handler hides it again.
void frmPerustiedot::NaytaVinkki() {
    EuroBasYht2::suojattu(5001, kPerustiedotModuuli, QStringLiteral("NaytaVinkki"), [&] {
        m_vinkki = Perusasetukset::fe_ViitekaavanVinkki();
        lblVinkki.setCaption(m_vinkki);
        lblVinkki.setVisible(true);
    });
}

void frmPerustiedot::txtViitenumeronMuodostus_GotFocus() {
    EuroBasYht2::suojattu(5005, kPerustiedotModuuli, QStringLiteral("txtViitenumeronMuodostus_GotFocus"),
                          [&] { NaytaVinkki(); });
}

void frmPerustiedot::txtViitenumeronMuodostus_LostFocus() {
    EuroBasYht2::suojattu(5006, kPerustiedotModuuli, QStringLiteral("txtViitenumeronMuodostus_LostFocus"),
                          [&] { lblVinkki.setVisible(false); });
}
