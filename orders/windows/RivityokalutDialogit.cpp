// The row tools' dialogs: the sort of the sales window's rows and the sales-order picker of
// the purchase window.
#include "orders/windows/Rivityokalut.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Rivitietokannat.h"
#include "orders/calc/SyottoGridit.h"
#include "orders/calc/Tallennusapu.h"
#include "orders/windows/Asiakirjalistat.h"
#include "orders/windows/TilaussyottoSisainen.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "shell/Aloitus.h"
#include "shell/Roolit.h"

using Globaalit::gdbkvx;
using Globaalit::gFirmanPolku;

namespace Rivityokalut {

// Reads the rows through a snapshot and lets a database error pass to the caller. An order without
// rows gives an empty vector.
QVector<Tilausikkunat::Tulorivi> myyntitilauksenRivit(const QString& tunniste) {
    QVector<Tilausikkunat::Tulorivi> rivit;
    db::Database kanta = db::OpenDatabase(gdbkvx);
    db::Recordset rs =
        kanta.OpenRecordset(QStringLiteral("SELECT * FROM Myyntitilausrivit WHERE Tunniste = ") +
                                Tallennusapu::sqlTeksti(tunniste),
                            db::dbOpenSnapshot);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString tuote = rs["Tuotenumero"].text().trimmed();
        if (!tuote.isEmpty()) {
            const QVariant maara = rs["Määrä"].Value();
            // A Null quantity becomes nullopt, and the hand-over in lisaaRivit then leaves the
            // quantity cell alone. A stored 0 is a value of its own and is typed into the cell as
            // "0".
            rivit.append(
                {tuote, maara.isNull() ? std::nullopt : std::optional<double>(maara.toDouble()), QString()});
        } else {
            // The empty product number is what tells lisaaRivit to fill the name column only, so a
            // quantity stored on such a row is not carried over.
            rivit.append({QString(), std::nullopt, rs["Nimike"].text()});
        }
    }
    return rivit;
}

} // namespace Rivityokalut

// ---- Sort dialog ----------------------------------------------------------------------------------

namespace {
const QString kJarj = QStringLiteral("frmJarjMyTiRivi");
const QString kTaulu = QStringLiteral("Myyntitilausrivit");
// Scratch table of the sort, created and dropped again within the one transaction of cmdOK_Click.
const QString kApu = QStringLiteral("zzMyyntitilausrivit");

// A warehouse worker sorts by no column that speaks of prices or sums.
bool hintasarake(const QString& nimi) {
    // Each part is looked for anywhere in the name, and case counts: "a-hinta" is caught by
    // "hinta". The leading space in " e" limits it to an e that follows a space, so "Nimike" stays
    // in the list.
    for (const char* osa : {" e", " %", "hinta", "summa", "Pros", "Val", "Eur"})
        if (nimi.contains(QString::fromUtf8(osa))) return true;
    return false;
}
} // namespace

frmJarjMyTiRivi::frmJarjMyTiRivi() : Form(QStringLiteral("frmJarjMyTiRivi")) {
    setCaption(QStringLiteral("Järjestä myyntitilausrivit"));
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    setStartUpPosition(1);
    Move(0, 0, 4260, 2880);
    Label1.setCaption(QStringLiteral("Kenttä, jonka mukaan järjestän"));
    lstKentat.setStyle(forms::vbComboDropdownList);
    fraSuunta.setCaption(QStringLiteral("Järjestys"));
    optNouseva.setCaption(QStringLiteral("&Nouseva (0..9, A..Ö)"));
    optLaskeva.setCaption(QStringLiteral("&Laskeva (9..0, Ö..A)"));
    // Ascending is preselected because cmdOK_Click looks at this button alone and takes whatever
    // is not ascending as descending.
    optNouseva.setValue(true);
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdPeruuta.Click = [this] {
        EuroBasYht2::suojattu(45, kJarj, QStringLiteral("cmdPeruuta_Click"), [this] { Unload(); });
    };
}

// Fills the list from the field definitions of the working table, not from the grid's captions, so
// that each entry is a real column name which cmdOK_Click can find again in the same table.
void frmJarjMyTiRivi::Form_Load() {
    EuroBasYht2::suojattu(46, kJarj, QStringLiteral("Form_Load"), [this] {
        forms::setMousePointer(forms::vbHourglass);
        const bool varasto = Aloitus::nykyinenRooli() == Aloitus::Rooli::Varastotyontekija;
        db::Database kanta = db::OpenDatabase(Syotto::tyorivitietokanta(false), false, true);
        const db::FieldDefs kentat = kanta.getTableDefs()[kTaulu].Fields();
        lstKentat.Clear();
        for (int i = 0; i < kentat.Count(); ++i) {
            const QString nimi = kentat[i].Name();
            if (!(varasto && hintasarake(nimi))) lstKentat.AddItem(nimi);
        }
        // With an empty list there is no index 0 to select.
        if (lstKentat.ListCount() > 0) lstKentat.setListIndex(0);
    });
    forms::setMousePointer(forms::vbDefault);
}

// The sort rewrites the table itself: the rows are copied to the scratch table, deleted, and
// inserted back in the chosen order. The sales window is then made to read them again.
void frmJarjMyTiRivi::cmdOK_Click() {
    EuroBasYht2::suojattu(44, kJarj, QStringLiteral("cmdOK_Click"), [this] {
        forms::setMousePointer(forms::vbHourglass);
        const QString kentta = lstKentat.Text();
        const QString suunta = optNouseva.Value() ? QStringLiteral("ASC") : QStringLiteral("DESC");
        db::Database kanta = db::OpenDatabase(Syotto::tyorivitietokanta(false));
        // Only a column of the table is sorted by: the name is never taken as SQL of its own.
        if (!kanta.getTableDefs()[kTaulu].Fields().contains(kentta))
            korvio::raise(korvio::err::ItemNotInCollection);
        // After the DELETE the scratch table holds the only copy of the rows. The steps must
        // therefore succeed or be undone together, or a failure halfway would leave the order
        // without its rows.
        kanta.BeginTrans();
        try {
            // SELECT INTO creates its target and fails if the table exists, so a leftover scratch
            // table has to go first.
            if (kanta.hasTable(kApu)) kanta.Execute(QStringLiteral("DROP TABLE ") + kApu);
            kanta.Execute(QStringLiteral("SELECT * INTO ") + kApu + QStringLiteral(" FROM ") + kTaulu);
            kanta.Execute(QStringLiteral("DELETE * FROM ") + kTaulu);
            // The brackets keep a name with a space or hyphen as one identifier. For the field
            // a-hinta in descending order the statement ends in ORDER BY [a-hinta] DESC.
            kanta.Execute(QStringLiteral("INSERT INTO ") + kTaulu + QStringLiteral(" SELECT * FROM ") + kApu +
                          QStringLiteral(" ORDER BY [") + kentta + QStringLiteral("] ") + suunta);
            kanta.Execute(QStringLiteral("DROP TABLE ") + kApu);
            kanta.CommitTrans();
        } catch (...) {
            // The error is passed on after the rollback, which also skips the refresh and the
            // Unload below, so the dialog stays open.
            kanta.Rollback();
            throw;
        }
        // The refresh has to follow the commit for the window to get the sorted rows, and the grid
        // is set up again on top of them. If the sales window is not loaded, only the table
        // changes.
        if (frmMyyntitilaus* w = forms::loadedInstance<frmMyyntitilaus>()) {
            w->datTuoterivit.Refresh();
            Syotto::AlustaTuoteriviGridiMyTi();
            Tilaussyotto::sisainen::merkitseMuutos();
        }
        forms::setMousePointer(forms::vbDefault);
        Unload();
    });
    // An exception in the body skips the reset inside it, so the pointer is set once more out
    // here.
    forms::setMousePointer(forms::vbDefault);
}

// ---- Sales-order picker of the purchase window ------------------------------------------------

namespace {
const QString kPohjaksi = QStringLiteral("frmPohjaksiMyTiRivit");
}

frmPohjaksiMyTiRivit::frmPohjaksiMyTiRivit() : Form(QStringLiteral("frmPohjaksiMyTiRivit")) {
    Asiakirjalistat::listaIkkunaksi(*this, datMyyntitilaukset, grdMyyntitilaukset,
                                    {{"Tila", nullptr},
                                     {"Tilausnumero", nullptr},
                                     {"Tilauspäivä", nullptr},
                                     {"Vahv.toim.pvm", "Vahvistettu toimituspäiväarvio"},
                                     {"Asiakasnumero", nullptr},
                                     {"Asiakas", "Laskutusnimi"},
                                     {"Lisänimi", "Laskutuslisänimi"},
                                     {"Toimitusasiakas", "Toimitusnimi"},
                                     {"Toimituspaikkakunta", "Toimituspaikka"},
                                     {"Viitteenne", nullptr},
                                     {"Loppusumma", nullptr}});
    setCaption(QStringLiteral("Ostotilauksen pohjaksi myyntitilauksen rivit"));
    setControlBox(false);
    fraJarjestys.setCaption(QStringLiteral("Minkä mukaan järjestetään?"));
    optTilausnumeron.setCaption(QStringLiteral("Tilausnumeron"));
    optToimituspaivan.setCaption(QStringLiteral("Toimituspäivän"));
    // Set before the Click handlers are attached below, so this preselection cannot start a query
    // through lue.
    optToimituspaivan.setValue(true);
    cmdEtsi.setCaption(QStringLiteral("&Etsi..."));
    cmdAvaaMyyntitilaus.setCaption(QStringLiteral("&Tuo tuoteriveksi"));
    cmdAvaaMyyntitilaus.setDefault(true);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    optTilausnumeron.Click = [this] { lue(true); };
    optToimituspaivan.Click = [this] { lue(false); };
    cmdEtsi.Click = [this] { Asiakirjalistat::etsiListasta(datMyyntitilaukset, QStringLiteral("mytiavaa")); };
    cmdAvaaMyyntitilaus.Click = [this] { cmdAvaaMyyntitilaus_Click(); };
    cmdPeruuta.Click = [this] {
        EuroBasYht2::suojattu(5003, kPohjaksi, QStringLiteral("cmdPeruuta_Click"), [this] { Unload(); });
    };
}

// Shows the recordset already waiting in gAvattavatMyTi; pohjaksiMyyntitilauksenRivit fills it
// before it opens this window.
void frmPohjaksiMyTiRivit::Form_Load() {
    EuroBasYht2::suojattu(5004, kPohjaksi, QStringLiteral("Form_Load"), [this] {
        Asiakirjalistat::sidoListaan(*this, datMyyntitilaukset, Asiakirjalistat::gAvattavatMyTi);
        // The constructor chose delivery date, so the option needs changing only when the list is
        // ordered by number.
        if (Asiakirjalistat::listaNumeronMukaan()) optTilausnumeron.setValue(true);
    });
    forms::setMousePointer(forms::vbDefault);
}

// Runs the list query again for the same gAvattavaTila in the other order, replaces the shared
// gAvattavatMyTi with the result and binds it to the list.
void frmPohjaksiMyTiRivit::lue(bool tilausnumeronMukaan) {
    // An option changed before the window is loaded runs no query; Form_Load binds the first list.
    if (!isLoaded()) return;
    Asiakirjalistat::gAvattavatMyTi = Asiakirjalistat::listanKysely(
        Asiakirjalistat::myyntilistanKysely(Asiakirjalistat::gAvattavaTila, tilausnumeronMukaan));
    datMyyntitilaukset.setRecordset(Asiakirjalistat::gAvattavatMyTi);
    db::Recordset rs = datMyyntitilaukset.Recordset();
    // Bof and Eof are both true only for an empty recordset, where MoveFirst would fail for want
    // of a row.
    if (!(rs.Bof() && rs.Eof())) datMyyntitilaukset.Recordset().MoveFirst();
}

// Takes the order under the cursor, reads its product rows and hands them to the purchase window
// through its lisaaTuoterivit hook, then closes the picker.
void frmPohjaksiMyTiRivit::cmdAvaaMyyntitilaus_Click() {
    EuroBasYht2::suojattu(5001, kPohjaksi, QStringLiteral("cmdAvaaMyyntitilaus_Click"), [this] {
        db::Recordset rs = datMyyntitilaukset.Recordset();
        // Without a current row, whether the list is empty or the cursor stands before the first
        // or after the last row, there is no Tunniste to read and the picker stays open.
        if ((rs.Bof() && rs.Eof()) || rs.Eof() || rs.Bof()) return;
        const QString tunniste = rs["Tunniste"].text();
        EuroBasYht2::se_TallennaFormi(gFirmanPolku + QStringLiteral("myavjarj.oma"), *this);
        // Read before Hide, so that a database error leaves the picker visible with its list.
        const QVector<Tilausikkunat::Tulorivi> rivit = Rivityokalut::myyntitilauksenRivit(tunniste);
        Hide();
        if (Tilausikkunat::Ostotilausikkuna* w = Tilausikkunat::ostotilaus()) {
            w->ikkuna->SetFocus();
            // The hook is installed by Rivityokalut::kytke and is tested first because it may
            // still be unset.
            if (w->lisaaTuoterivit) w->lisaaTuoterivit(rivit);
        }
        LsGlobaalit::gMuutoksiaTallentamatta = true;
        Unload();
    });
    forms::setMousePointer(forms::vbDefault);
}

void frmPohjaksiMyTiRivit::cmdAvaaMyyntitilausPohjaksi_Click() {
    Asiakirjalistat::avaaMyyntitilausListasta(*this, datMyyntitilaukset, false,
                                              QStringLiteral("cmdAvaaMyyntitilausPohjaksi_Click"));
}
