/*
 * Builds one settings dialog in two variants and applies its choices to the shared first header
 * block of the order windows. The flag given to the base constructor picks the side, and with it
 * the row count, state file, register table and target block. Loading lists the register's field
 * names first and then reads the saved choices back over the defaults. OK saves the choices, sets
 * the block up anew and then either puts the old values back or fills rows from the party's card,
 * so its steps depend on their order.
 */
#include "orders/windows/frmMaaritaOtsikkokentat.h"

#include "foundation/Dialogit.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/SyottoGridit.h"
#include "orders/windows/Tilausoptiot.h"
#include "platform/db/Database.h"
#include "platform/forms/Constants.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Strings.h"
#include "registers/Tilausikkunat.h"
#include "registers/frmAsiakas.h"
#include "registers/frmToimittaja.h"
#include "shell/Aloitus.h"

namespace {

// Row i of the controls starts at 480 + i * 360: row 0 at 480, the last sales row (14) at 5520.
constexpr int kRivinKorkeus = 360;
constexpr int kEnsimmainenRivi = 480;

} // namespace

// The position in the list is the row number that kiinteaRivi and taytaKortista test, so a name
// cannot be moved or inserted without changing them too. The sales side has one extra row at index
// 11; on the purchase side index 11 is already "Alennusperusteet" and the rows after it sit one
// lower.
QStringList OtsikkokenttaDialogi::rivinimet(bool osto) {
    QStringList nimet{QStringLiteral("Tilausnumero"),     QStringLiteral("Päivämäärä"),
                      QStringLiteral("Maksuehto"),        QStringLiteral("Huomautusaika"),
                      QStringLiteral("Viivekorko"),       QStringLiteral("Viitteenne"),
                      QStringLiteral("Viitteemme"),       QStringLiteral("Toimitustapa"),
                      QStringLiteral("Toivottu toim.pv"), QStringLiteral("Vahvistettu toim.pv"),
                      QStringLiteral("Toim.viikko")};
    if (!osto) nimet << QStringLiteral("Myyjämme");
    nimet << QStringLiteral("Alennusperusteet") << QStringLiteral("Erikoisehdot")
          << QStringLiteral("Lavamäärä");
    return nimet;
}

// One test serves both sides because the extra sales row comes after row 10.
bool OtsikkokenttaDialogi::kiinteaRivi(int rivi) {
    return rivi == 0 || rivi == 1 || (rivi >= 8 && rivi <= 10);
}

// The arrays are sized from the parameter, not from m_riveja, because m_riveja is declared after
// them and is still unset while they are built. The counts must equal the length of
// rivinimet(osto), which Form_Load indexes with the same row numbers.
OtsikkokenttaDialogi::OtsikkokenttaDialogi(const QString& nimi, bool osto)
    : Form(nimi), Label2(this, QStringLiteral("Label2"), osto ? 14 : 15),
      txtOtsikko(this, QStringLiteral("txtOtsikko"), osto ? 14 : 15),
      cboAkKentta(this, QStringLiteral("cboAkKentta"), osto ? 14 : 15),
      chkPakollinen(this, QStringLiteral("chkPakollinen"), osto ? 14 : 15), m_osto(osto),
      m_riveja(osto ? 14 : 15) {
    setCaption(osto ? QStringLiteral("Määritä ostotilauksen otsikkokentät")
                    : QStringLiteral("Määritä myyntitilauksen otsikkokentät"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(1);
    Label1.setCaption(QStringLiteral("Kentän otsikko"));
    Label3.setCaption(osto ? QStringLiteral("Otetaan kenttään tieto toimittjakortiston kentästä:")
                           : QStringLiteral("Otetaan kenttään tieto asiakaskortiston kentästä:"));
    Label4.setCaption(QStringLiteral("Pakollinen"));
    // One line of controls per header row; Tab walks a row from its title to its flag.
    int tab = 0;
    for (int i = 0; i < m_riveja; ++i) {
        const int y = kEnsimmainenRivi + i * kRivinKorkeus;
        Label2[i].Move(120, y + 30, 1800, 255);
        Label2[i].setAlignment(forms::vbRightJustify);
        txtOtsikko[i].Move(2040, y, 2400, 315);
        cboAkKentta[i].Move(4560, y, 3600, 315);
        cboAkKentta[i].setStyle(forms::vbComboDropdownList);
        chkPakollinen[i].Move(8520, y + 30, 300, 255);
        txtOtsikko[i].setTabIndex(tab++);
        cboAkKentta[i].setTabIndex(tab++);
        chkPakollinen[i].setTabIndex(tab++);
    }
    // The buttons follow the last row: 480 + 15 * 360 + 120 = 6000 for sales and 5640 for
    // purchase. The form's height is counted from the same value.
    const int painikkeet = kEnsimmainenRivi + m_riveja * kRivinKorkeus + 120;
    cmdOK.Move(6840, painikkeet);
    cmdPeruuta.Move(8160, painikkeet);
    Move(0, 0, 9600, painikkeet + 375 + 600);
    Dialogit::asetaOkJaPeruuta(*this, cmdOK, cmdPeruuta, [this] { cmdOK_Click(); });
}

QString OtsikkokenttaDialogi::tiedosto() const {
    return Globaalit::gFirmanPolku + (m_osto ? QStringLiteral("osots.oma") : QStringLiteral("myots.oma"));
}

void OtsikkokenttaDialogi::Form_Load() {
    try {
        // Read-only: the dialog only lists the register's field names.
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx, false, true);
        const QString taulu = m_osto ? Aloitus::gToimittajaTaulu : QStringLiteral("Asiakkaat");
        const db::FieldDefs kentat = kanta.getTableDefs()[taulu].Fields();
        QStringList nimet;
        // The names are copied out so that the database need not stay open while the lists are
        // filled.
        for (int k = 0; k < kentat.Count(); ++k)
            nimet << kentat[k].Name();
        kanta.Close();

        const QStringList rivit = rivinimet(m_osto);
        for (int i = 0; i < m_riveja; ++i)
            Label2[i].setCaption(rivit[i]);
        for (int i = 0; i < m_riveja; ++i) {
            forms::ComboBox& cbo = cboAkKentta[i];
            cbo.Clear();
            // The empty first item lets a row have no source field; taytaKortista skips such a
            // row.
            cbo.AddItem(QString());
            for (const QString& nimi : nimet)
                cbo.AddItem(nimi);
            txtOtsikko[i].setText(rivit[i]);
            const bool kiintea = kiinteaRivi(i);
            txtOtsikko[i].setVisible(!kiintea);
            cbo.setVisible(!kiintea);
            if (kiintea) cbo.setListIndex(0);
        }
        // Read last, so that saved titles replace the default ones and a saved field name is
        // already among the list's items.
        EuroBasYht2::se_LueFormi(tiedosto(), *this);
    } catch (const korvio::RuntimeError& e) {
        // Without the company database there is nothing to list: the dialog stays as
        // far as it got, without a report.
        if (e.number == korvio::err::CannotOpenDatabaseFile) return;
        EuroBasYht2::se_Pulma(6330, Name(), QStringLiteral("Form_Load"));
    } catch (...) {
        EuroBasYht2::se_Pulma(6330, Name(), QStringLiteral("Form_Load"));
    }
}

void OtsikkokenttaDialogi::cmdOK_Click() {
    try {
        // Saved before the block is set up, since that set-up takes the titles from the saved
        // settings.
        EuroBasYht2::se_TallennaFormi(tiedosto(), *this);
        // The block takes the new titles as captions. A new, untouched document starts
        // over with a new document's values; a stored or edited one keeps its own, which
        // the next save would otherwise write over the stored document.
        Tilausikkunat::Otsikkotaulu& taulu = m_osto ? Tilausikkunat::gOsOts1 : Tilausikkunat::gMyOts1;
        const bool sailyta = LsGlobaalit::gTallennettuAuki || LsGlobaalit::gMuutoksiaTallentamatta;
        QVector<QVariant> arvot;
        // The values must be copied out before the set-up replaces them. A block without a second
        // column has no values yet, so the list stays empty and nothing is put back.
        if (sailyta)
            for (int i = 0; i < taulu.riveja() && taulu.sarakkeita() > 1; ++i)
                arvot.append(taulu(i, 1));
        m_osto ? Syotto::AlustaOsOts1Gridi() : Syotto::AlustaMyOts1Gridi();
        if (sailyta) {
            for (int i = 0; i < arvot.size() && i < taulu.riveja(); ++i)
                taulu(i, 1) = arvot[i];
        } else {
            taytaKortista();
        }
        // With no order window of this side open the pointer stays null, and only the block itself
        // has changed.
        forms::UnboundGrid* grid = nullptr;
        if (m_osto) {
            if (auto* w = Tilausikkunat::ostotilaus()) grid = w->grdOsOts1;
        } else if (auto* w = Tilausikkunat::myyntitilaus()) {
            grid = w->grdMyOts1;
        }
        if (grid) grid->Refresh();
        Unload();
    } catch (...) {
        // The file is written already; the dialog stays open so the user can correct it.
        EuroBasYht2::se_Pulma(6331, Name(), QStringLiteral("cmdOK_Click"));
    }
}

// The rows that name a register field take it from the party's current card, as they
// would when the party is chosen.
void OtsikkokenttaDialogi::taytaKortista() {
    forms::TextBox* numero = nullptr;
    if (m_osto) {
        if (auto* w = Tilausikkunat::ostotilaus()) numero = w->txtTavToimNo;
    } else if (auto* w = Tilausikkunat::myyntitilaus()) {
        numero = w->txtAsno;
    }
    if (!numero || rt::Trim(numero->Text()).isEmpty()) return;

    // The number box only showed that a party has been given; the values come from the record on
    // which the register window stands.
    db::Recordset kortti = m_osto ? db::Recordset(forms::instance<frmToimittaja>().datToimittaja.Recordset())
                                  : db::Recordset(forms::instance<frmAsiakas>().datAsiakas.Recordset());
    // A register window standing on no card has nothing to give.
    if (kortti.isNothing() || kortti.Eof() || kortti.Bof()) return;

    Tilausikkunat::Otsikkotaulu& taulu = m_osto ? Tilausikkunat::gOsOts1 : Tilausikkunat::gMyOts1;
    // When the seller is set to come from the delivery address, the customer card must not write
    // over row 11. The flag stays false on the purchase side, where row 11 is another field.
    const bool ohitaMyyjamme =
        !m_osto && Tilausoptiot::myyjammeLahde() == Tilausoptiot::Myyjamme::Toimitusosoite;
    for (int i = 0; i < m_riveja; ++i) {
        if (kiinteaRivi(i)) continue;
        if (i == 11 && ohitaMyyjamme) continue;
        const QString kentta = cboAkKentta[i].Text();
        if (kentta.isEmpty()) continue;
        taulu(i, 1) = kortti[kentta].text();
    }
}

frmMaaritaMyOts::frmMaaritaMyOts() : OtsikkokenttaDialogi(QStringLiteral("frmMaaritaMyOts"), false) {}

void frmMaaritaMyOts::avaa() {
    forms::instance<frmMaaritaMyOts>().Show(forms::vbModal);
}

frmMaaritaOsOts::frmMaaritaOsOts() : OtsikkokenttaDialogi(QStringLiteral("frmMaaritaOsOts"), true) {}

void frmMaaritaOsOts::avaa() {
    forms::instance<frmMaaritaOsOts>().Show(forms::vbModal);
}
