/*
 * Lists stored sales orders, purchase orders and delivery notes in modal choosers, from which the
 * user opens a document for correction, uses one as the base of another, or deletes one. A menu
 * handler runs its query, keeps the result in a shared recordset and shows the form, whose
 * Form_Load binds that recordset to the grid, so the query must come before the form. Opening
 * first settles the order window's unsaved changes, then unloads the chooser before the loader
 * runs. Deleting compares the stored document with the listed one and removes stock effect, rows
 * and header in a single transaction.
 */
#include "orders/windows/Asiakirjalistat.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "orders/calc/Avaaminen.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Numerointi.h"
#include "orders/calc/Varastokirjaus.h"
#include "orders/windows/Muutosvahti.h"
#include "orders/windows/Myyntitilaus.h"
#include "orders/windows/Otsikkokentat.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Format.h"
#include "registers/KoGlobaalit.h"
#include "registers/KoHaku.h"
#include "registers/Tilausikkunat.h"
#include "registers/Varastonmuutosloki.h"
#include "registers/frmHaku.h"
#include "shell/Roolit.h"

#include <QDate>

#include <algorithm>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

using Globaalit::gdbkvx;
using Globaalit::gFirmanPolku;

namespace Asiakirjalistat {

// These recordsets hand the list over from the menu handler that fills them to the Form_Load that
// binds them. The sales-side one carries order headers or delivery-note headers, depending on
// which menu was used last, so a form must be shown right after its own query.
db::Recordset gAvattavatMyTi;
db::Recordset gAvattavatOsTi;
// The state filter behind the sales list now open, empty for all states.
// frmVanhatMyyntitilaukset::lue needs it to build the same list again when the user changes the
// sort order.
QString gAvattavaTila;
// The delete dialogs have recordsets of their own, so a delete list does not replace the list of
// an open chooser. The sales-side one serves both orders and delivery notes.
db::Recordset gPoistettavatMyTi;
db::Recordset gPoistettavatOsTi;

namespace {

// The lists stay open in the shared state, so their database stays open with them.
db::Database g_listojenKanta;

// The constant exists only so that its initializer runs at program start and registers the reset.
// The lambda drops the recordsets first and the database last, because the lists are read through
// that database.
const bool rekisteroity = [] {
    Globaalit::addSharedStateReset([] {
        gAvattavatMyTi = {};
        gAvattavatOsTi = {};
        gAvattavaTila.clear();
        gPoistettavatMyTi = {};
        gPoistettavatOsTi = {};
        g_listojenKanta = {};
    });
    return true;
}();

// A text value as an SQL literal: quotes doubled, so a stored identifier cannot change the
// statement it is put into.
QString literaali(const QString& arvo) {
    // Works on a copy, since replace changes the string in place. The value O'Brien comes out as
    // 'O''Brien', outer quotes included, so callers must not add quotes themselves.
    QString s = arvo;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// Opens the company database anew for each list and keeps the handle in g_listojenKanta, replacing
// the previous one. The snapshot is a fixed picture of the moment of the query: changes made later
// on another workstation do not show in it, which is why a delete compares versions first.
db::Recordset kysy(const QString& sql) {
    g_listojenKanta = db::OpenDatabase(gdbkvx);
    return g_listojenKanta.OpenRecordset(sql, db::dbOpenSnapshot);
}

// A recordset that was never opened counts as empty too. Bof and Eof are both true only when there
// are no records at all; either one alone just means that the cursor stands past one end.
bool tyhja(const db::Recordset& rs) { return !rs || (rs.Bof() && rs.Eof()); }

// Tunniste is sorted through Val because as text "9" would come after "10" and so lead a
// descending list; as numbers 10 stands above 9 and the highest identifier is on top. The table
// name goes in as it is, so pass only fixed names; the state is quoted by literaali.
QString tilanMukaan(const QString& taulu, const QString& tila) {
    return QStringLiteral("SELECT * FROM ") + taulu + QStringLiteral(" WHERE Tila = ") + literaali(tila) +
           QStringLiteral(" ORDER BY Val([Tunniste]) DESC");
}

// The states a list of stored documents shows in its Tila column.
QStringList asiakirjojenTilat() {
    return {QStringLiteral("tarjous"),       QStringLiteral("myyntitilaus"), QStringLiteral("lähetetty myyntitilaus"),
            QStringLiteral("tarjouspyyntö"), QStringLiteral("ostoslista"),   QStringLiteral("ostotilaus"),
            QStringLiteral("saapunut ostotilaus")};
}

// Each pair is a caption and a field name; a null field means that the caption is also the field
// name. For example {"Asiakas", "Laskutusnimi"} shows Laskutusnimi under the heading Asiakas,
// while {"Tila", nullptr} uses Tila for both. A wrong caption in a null pair therefore breaks the
// binding and not just the heading.
void sarakkeet(forms::Grid& grid, const std::vector<std::pair<const char*, const char*>>& lista) {
    // Columns left from an earlier setup are removed first, so the grid holds exactly the listed
    // ones in the listed order.
    grid.setColumnCount(0);
    for (const auto& [otsikko, kentta] : lista) {
        forms::GridColumn& c = grid.addColumn();
        c.setCaption(QString::fromUtf8(otsikko));
        c.setDataField(QString::fromUtf8(kentta ? kentta : otsikko));
        // The state column holds its longest state whole ("lähetetty myyntitilaus").
        if (c.DataField() == QLatin1String("Tila"))
            c.setWidth(std::max(c.Width(), forms::textColumnWidth(grid, asiakirjojenTilat())));
    }
}

// Shared by the Form_Load handlers. The cursor is put on the first record so that the default
// button has a current row to act on; an empty list is left alone, as it has no record to move to.
// Price hiding comes last, when the grid already has its columns and data.
void sidoLista(forms::Form& f, forms::DataControl& data, const db::Recordset& rs) {
    Aloitus::AsetaConnect(f);
    data.setRecordset(rs);
    if (!tyhja(rs)) data.Recordset().MoveFirst();
    Aloitus::PiilotaHintatiedotGridista(f);
}

// The search dialog over the list; the grid follows the row it finds.
void etsi(forms::DataControl& data, const QString& kohde) {
    // The dialog gets its recordset and search target through the shared state, so both are set
    // before the instance is taken. Show is modal, so sync runs only after the dialog has closed
    // and the cursor stands where the search left it.
    KoGlobaalit::gKortistoRs = data.Recordset();
    KoGlobaalit::gHakuKohde = kohde;
    frmHaku& haku = forms::instance<frmHaku>();
    haku.cmdOK.setVisible(false);
    haku.Show(forms::vbModal);
    data.sync();
}

// Text of one field on the current row, or an empty string when there is no list, no record, or
// the cursor is past either end. The open and delete commands take an empty identifier to mean
// that nothing is chosen and do nothing.
QString nykyinen(forms::DataControl& data, const QString& kentta) {
    db::Recordset rs = data.Recordset();
    if (tyhja(rs) || rs.Eof() || rs.Bof()) return {};
    return rs[kentta].text();
}

// The chooser is taken (and so loaded) only after its list is in the shared state.
template <typename F>
void naytaLista(const QString& sql, db::Recordset& kohde, const QString& tyhjaViesti, const QString& otsikko) {
    // Runs the query, then either tells that there is nothing to show or opens the chooser F
    // modally. The shared recordset is replaced even when the result is empty. The pointer goes
    // back to normal before the message or the form appears, so the user does not answer under an
    // hourglass.
    forms::setMousePointer(forms::vbHourglass);
    kohde = kysy(sql);
    forms::setMousePointer(forms::vbDefault);
    if (tyhja(kohde)) {
        forms::MsgBox(tyhjaViesti, forms::vbExclamation);
        return;
    }
    F& valitsin = forms::instance<F>();
    // An empty title keeps the caption set in the form's constructor; the delivery-note list and
    // the delete dialogs rely on this. A given title is set on the instance before Show, because
    // one form serves several menus.
    if (!otsikko.isEmpty()) valitsin.setCaption(otsikko);
    valitsin.Show(forms::vbModal);
}

// Only the exact text True in the ini file selects order-number sorting. Any other value gives
// false and with it sorting by delivery date.
bool numeronMukaan() {
    return EuroBasYht2::fe_IniLue(gFirmanPolku + QStringLiteral("myavjarj.oma"), QString(),
                                  QStringLiteral("optTilausnumeron")) == QLatin1String("True");
}

// Common body of the sales open menus. The SQL arrives ready made, and `tila` must name the same
// state the SQL filters by, since the chooser builds later queries from it.
void myyntivalikko(frmMyyntitilaus& w, const Asiakirjalajit::Tallentaja& t, const QString& rutiini,
                   const QString& tila, const QString& sql, const QString& otsikko, const QString& viesti) {
    EuroBasYht2::suojattu(5124, QStringLiteral("frmMyyntitilaus"), rutiini, [&] {
        // A save that failed ends the command here, before the state filter or the shared list is
        // touched, so the document stays in the window and nothing has changed.
        if (!Asiakirjalajit::TarkistaTallennus(w, t)) return;
        gAvattavaTila = tila;
        naytaLista<frmVanhatMyyntitilaukset>(sql, gAvattavatMyTi, viesti, otsikko);
    });
    // Stands outside the guarded body so that the pointer is normal again also when the body
    // stopped halfway, for example in the query that runs under the hourglass.
    forms::setMousePointer(forms::vbDefault);
}

// Purchase counterpart of myyntivalikko. It takes no state, because the purchase chooser has no
// sort options and does not run its query again.
void ostovalikko(frmOstotilaus& w, const Asiakirjalajit::Tallentaja& t, const QString& rutiini, const QString& sql,
                 const QString& otsikko, const QString& viesti) {
    EuroBasYht2::suojattu(5124, QStringLiteral("frmOstotilaus"), rutiini, [&] {
        if (!Asiakirjalajit::TarkistaTallennus(w, t)) return;
        naytaLista<frmVanhatOstotilaukset>(sql, gAvattavatOsTi, viesti, otsikko);
    });
    forms::setMousePointer(forms::vbDefault);
}

} // namespace

// Builds the sales-order list, with an empty state meaning all states. For "tarjous" and true the
// result is SELECT * FROM Myyntitilausotsikot WHERE Tila = 'tarjous' ORDER BY Val([Tunniste])
// DESC; with false the order is by confirmed delivery date, earliest first.
QString myyntilistanKysely(const QString& tila, bool tilausnumeronMukaan) {
    QString sql = QStringLiteral("SELECT * FROM Myyntitilausotsikot");
    if (!tila.isEmpty()) sql += QStringLiteral(" WHERE Tila = ") + literaali(tila);
    if (tilausnumeronMukaan) return sql + QStringLiteral(" ORDER BY Val([Tunniste]) DESC");
    // The far-off date stands in for a confirmed delivery date that is missing or is not a date,
    // so such orders sort to the end of the ascending list and CDate is not asked to convert them.
    // It is written in the Short Date form because DateValue reads it back from text.
    const QString loppu = rt::Format(QDate(9999, 12, 31), QStringLiteral("Short Date"));
    return sql + QStringLiteral(" ORDER BY IIF(ISDATE([Vahvistettu toimituspäiväarvio]), CDate([Vahvistettu "
                                "toimituspäiväarvio]), DateValue('") +
           loppu + QStringLiteral("')) ASC");
}

// The empty state matches the unfiltered query, so changing the sort order in the chooser still
// shows documents of all states.
void mnuTiedostoAvaaMyyntipuolenTapahtuma_Click(frmMyyntitilaus& w, const Asiakirjalajit::Tallentaja& t) {
    myyntivalikko(w, t, QStringLiteral("mnuTiedostoAvaaMyyntipuolenTapahtuma_Click"), QString(),
                  QStringLiteral("SELECT * FROM Myyntitilausotsikot ORDER BY Val([Tunniste]) DESC"),
                  QStringLiteral("Avaa myyntipuolen tapahtuma"), QStringLiteral("Ei myyntipuolen tapahtumia"));
}

void mnuTiedostoAvaaTarjous_Click(frmMyyntitilaus& w, const Asiakirjalajit::Tallentaja& t) {
    myyntivalikko(w, t, QStringLiteral("mnuTiedostoAvaaTarjous_Click"), QStringLiteral("tarjous"),
                  tilanMukaan(QStringLiteral("Myyntitilausotsikot"), QStringLiteral("tarjous")),
                  QStringLiteral("Avaa tarjous"), QStringLiteral("Ei tarjouksia"));
}

// Of the sales menus only this one starts in the order the user last chose, read through
// numeronMukaan; the others start with the highest identifier first.
void mnuTiedostoAvaaMyyntitilaus_Click(frmMyyntitilaus& w, const Asiakirjalajit::Tallentaja& t) {
    myyntivalikko(w, t, QStringLiteral("mnuTiedostoAvaaMyyntitilaus_Click"), QStringLiteral("myyntitilaus"),
                  myyntilistanKysely(QStringLiteral("myyntitilaus"), numeronMukaan()),
                  QStringLiteral("Avaa myyntitilaus"), QStringLiteral("Ei myyntitilauksia"));
}

void mnuTiedostoAvaaLahetettyMyyntitilaus_Click(frmMyyntitilaus& w, const Asiakirjalajit::Tallentaja& t) {
    myyntivalikko(w, t, QStringLiteral("mnuTiedostoAvaaLahetettyMyyntitilaus_Click"),
                  QStringLiteral("lähetetty myyntitilaus"),
                  tilanMukaan(QStringLiteral("Myyntitilausotsikot"), QStringLiteral("lähetetty myyntitilaus")),
                  QStringLiteral("Avaa lähetetty myyntitilaus"), QStringLiteral("Ei lähetettyjä myyntitilauksia"));
}

// Delivery notes have their own tables and chooser, so this does not go through myyntivalikko. The
// key here is Laskuntunniste, not Tunniste, and gAvattavaTila is left as it was because
// frmVanhatLahetteet does not read it.
void mnuTiedostoAvaaLahete_Click(frmMyyntitilaus& w, const Asiakirjalajit::Tallentaja& t) {
    EuroBasYht2::suojattu(5124, QStringLiteral("frmMyyntitilaus"), QStringLiteral("mnuTiedostoLahete_Click"), [&] {
        if (!Asiakirjalajit::TarkistaTallennus(w, t)) return;
        naytaLista<frmVanhatLahetteet>(QStringLiteral("SELECT * FROM Läheteotsikot ORDER BY Val([Laskuntunniste]) DESC"),
                                       gAvattavatMyTi, QStringLiteral("Ei lähetteitä"), QString());
    });
    forms::setMousePointer(forms::vbDefault);
}

// Lists purchase documents of all states, unlike the menus below, which filter by one state each.
void mnuTiedostoAvaaOstotilaus_Click(frmOstotilaus& w, const Asiakirjalajit::Tallentaja& t) {
    ostovalikko(w, t, QStringLiteral("mnuTiedostoAvaaOstotilaus_Click"),
                QStringLiteral("SELECT * FROM Ostotilausotsikot ORDER BY Val([Tunniste]) DESC"),
                QStringLiteral("Avaa vanha ostotilaus"), QStringLiteral("Ei vanhoja ostopuolen tapahtumia"));
}

void mnuAvaaTarjouspyynto_Click(frmOstotilaus& w, const Asiakirjalajit::Tallentaja& t) {
    ostovalikko(w, t, QStringLiteral("mnuAvaaTarjouspyynto_Click"),
                tilanMukaan(QStringLiteral("Ostotilausotsikot"), QStringLiteral("tarjouspyyntö")),
                QStringLiteral("Avaa tarjouspyyntö"), QStringLiteral("Ei tarjouspyyntöjä"));
}

void mnuAvaaOstoslista_Click(frmOstotilaus& w, const Asiakirjalajit::Tallentaja& t) {
    ostovalikko(w, t, QStringLiteral("mnuAvaaOstoslista_Click"),
                tilanMukaan(QStringLiteral("Ostotilausotsikot"), QStringLiteral("ostoslista")),
                QStringLiteral("Avaa ostoslista"), QStringLiteral("Ei ostoslistoja"));
}

void mnuAvaaOstotilaus_Click(frmOstotilaus& w, const Asiakirjalajit::Tallentaja& t) {
    ostovalikko(w, t, QStringLiteral("mnuAvaaOstotilaus_Click"),
                tilanMukaan(QStringLiteral("Ostotilausotsikot"), QStringLiteral("ostotilaus")),
                QStringLiteral("Avaa ostotilaus"), QStringLiteral("Ei ostotilauksia"));
}

void mnuAvaaSaapunutOstotilaus_Click(frmOstotilaus& w, const Asiakirjalajit::Tallentaja& t) {
    ostovalikko(w, t, QStringLiteral("mnuAvaaSaapunutOstotilaus_Click"),
                tilanMukaan(QStringLiteral("Ostotilausotsikot"), QStringLiteral("saapunut ostotilaus")),
                QStringLiteral("Avaa saapunut ostotilaus"), QStringLiteral("Ei saapuneita ostotilauksia"));
}

// Opens the list that matches the document kind chosen in the window, with sales orders as the
// fallback. The button does nothing while gKirjataanLahetetyksi is set, so the document in the
// window is not replaced during that work.
void cmdAvaa_Click(frmMyyntitilaus& w, const Asiakirjalajit::Tallentaja& t) {
    if (Tilausikkunat::gKirjataanLahetetyksi) return;
    if (w.optTarjous.Value())
        mnuTiedostoAvaaTarjous_Click(w, t);
    else if (w.optLahetettyMyyntitilaus.Value())
        mnuTiedostoAvaaLahetettyMyyntitilaus_Click(w, t);
    else if (w.optLahete.Value())
        mnuTiedostoAvaaLahete_Click(w, t);
    else
        mnuTiedostoAvaaMyyntitilaus_Click(w, t);
}

// Same choice for the purchase window. When none of the three tested kinds is selected, the
// unfiltered purchase list is opened, so documents of the other kinds can be found in it as well.
void cmdAvaa_Click(frmOstotilaus& w, const Asiakirjalajit::Tallentaja& t) {
    if (w.optOstoslista.Value())
        mnuAvaaOstoslista_Click(w, t);
    else if (w.optTarjouspyynto.Value())
        mnuAvaaTarjouspyynto_Click(w, t);
    else if (w.optSaapunutOstotilaus.Value())
        mnuAvaaSaapunutOstotilaus_Click(w, t);
    else
        mnuTiedostoAvaaOstotilaus_Click(w, t);
}

// ---- Delete menus ------------------------------------------------------------------------------

namespace {
// Common body of the delete menus, where F is the dialog to show. Unlike the open menus it does
// not ask about unsaved changes, because deleting from the list does not load another document
// into the order window.
template <typename F>
void poistovalikko(const QString& ikkuna, const QString& rutiini, const QString& sql, db::Recordset& kohde,
                   const QString& viesti) {
    EuroBasYht2::suojattu(5128, ikkuna, rutiini, [&] { naytaLista<F>(sql, kohde, viesti, QString()); });
    forms::setMousePointer(forms::vbDefault);
}
} // namespace

void mnuTiedostoPoista_Click(frmMyyntitilaus& w) {
    (void)w;
    poistovalikko<frmPoistaMyyntitilaus>(QStringLiteral("frmMyyntitilaus"), QStringLiteral("mnuTiedostoPoista_Click"),
                  QStringLiteral("SELECT * FROM Myyntitilausotsikot ORDER BY Val([Tunniste]) DESC"), gPoistettavatMyTi,
                  QStringLiteral("Ei vanhoja myyntipuolen tapahtumia"));
}

void mnuTiedostoPoistaLahete_Click(frmMyyntitilaus& w) {
    (void)w;
    poistovalikko<frmPoistaLahete>(QStringLiteral("frmMyyntitilaus"), QStringLiteral("mnuTiedostoPoistaLahete_Click"),
                  QStringLiteral("SELECT * FROM Läheteotsikot ORDER BY Val([Laskuntunniste]) DESC"), gPoistettavatMyTi,
                  QStringLiteral("Ei vanhoja lähetteitä"));
}

void mnuTiedostoPoista_Click(frmOstotilaus& w) {
    (void)w;
    poistovalikko<frmPoistaOstotilaus>(QStringLiteral("frmOstotilaus"), QStringLiteral("mnuTiedostoPoista_Click"),
                  QStringLiteral("SELECT * FROM Ostotilausotsikot ORDER BY Val([Tunniste]) DESC"), gPoistettavatOsTi,
                  QStringLiteral("Ei vanhoja ostopuolen tapahtumia"));
}

} // namespace Asiakirjalistat

using namespace Asiakirjalistat;

namespace {

// Common frame of the choosers and delete dialogs. The data control is hidden, read-only and a
// snapshot, and the grid takes no new rows: the list is for choosing only, and deletes go to the
// database through poistaAsiakirja, not through the grid.
void perusasetukset(forms::Form& f, forms::DataControl& data, forms::TDBGrid& grid) {
    f.Move(0, 0, 11800, 5400);
    f.setBorderStyle(3);
    f.setStartUpPosition(2);
    data.setVisible(false);
    data.setReadOnly(true);
    data.setRecordsetType(forms::vbRSTypeSnapShot);
    grid.setDataSource(&data);
    grid.setAllowAddNew(false);
}

void painike(forms::CommandButton& b, const char* teksti) { b.setCaption(QString::fromUtf8(teksti)); }

// Opening runs after the chooser is gone, so the loader's questions sit over the order window.
// After a document is opened the user goes on with its rows: the focus stands on the row
// grid's product-number column (an opened document without rows starts where a new one does), so Tab,
// F7 and typing act at once whichever way the document was opened.
void kohdistaAvattuun(bool osto) {
    Tilausikkuna* w = osto ? static_cast<Tilausikkuna*>(Tilausikkunat::ostotilaus())
                           : static_cast<Tilausikkuna*>(Tilausikkunat::myyntitilaus());
    // The loader may have left no order window, or one that is not shown; then there is nothing to
    // focus and the call ends quietly. The recordset and the grid are tested separately below,
    // since the window holds them by pointer.
    if (!w || !w->ikkuna || !w->ikkuna->isLoaded() || !w->ikkuna->Visible()) return;
    try {
        db::Recordset rs = w->datTuoterivit ? w->datTuoterivit->Recordset() : db::Recordset();
        const bool onRiveja = rs && !(rs.Bof() && rs.Eof());
        // Without rows, or when the grid cannot take the focus, the cursor goes to the starting
        // place of a new document instead.
        if (onRiveja && w->grdTuoterivit && w->grdTuoterivit->isFocusable()) {
            w->grdTuoterivit->SetFocus();
            w->grdTuoterivit->setCol(0);
        } else {
            Otsikkokentat::kursorinAloituskohta(osto);
        }
    } catch (const korvio::RuntimeError&) {
        // A window that cannot take the focus now keeps it where it is.
    }
}

// A document opened for correction (`taulu` given) is remembered as it was stored just before
// the load, for the check of its later save, dispatch or arrival: a change made elsewhere
// while it loads then counts as a change.
template <typename F>
void avaaJalkeen(forms::Form& f, bool osto, F&& lataa, const QString& taulu = {}, const QString& tunniste = {}) {
    // Closes the chooser, loads the document through `lataa` and moves the focus to it. Whatever
    // the caller needs from the list must be read before this call, because the chooser is
    // unloaded first; DoEvents then lets it vanish from the screen before the loading begins.
    forms::setMousePointer(forms::vbHourglass);
    f.Unload();
    forms::DoEvents();
    std::optional<Muutosvahti::Versio> ennen;
    // An empty table name means the document only serves as a base for a new one. The stored
    // original is then not going to be overwritten, so no version of it is read.
    if (!taulu.isEmpty()) {
        db::Database kanta = db::OpenDatabase(gdbkvx);
        ennen = Muutosvahti::lue(kanta, taulu, tunniste);
    }
    lataa();
    // The version is remembered only when the load really ended with this document open. If the
    // loader stopped, or something else is open, remembering it would tie the later check to the
    // wrong document.
    if (ennen && LsGlobaalit::gTallennettuAuki && LsGlobaalit::gAvattuTunniste == tunniste)
        Muutosvahti::muista(*ennen);
    kohdistaAvattuun(osto);
    forms::setMousePointer(forms::vbDefault);
}

// The header of the list's current row as the list read it: what the delete expects to find.
// A file whose headers have no change mark yet lists them without one: they compare by state.
Muutosvahti::Versio listanVersio(forms::DataControl& dat, const QString& otsikot, const QString& tunniste) {
    // Delivery-note headers are compared without a state: Tila is read only for the other header
    // tables, and an empty string stands in its place here. The change-mark column is likewise
    // looked up by name first and read only when the list has it.
    const bool lahete = otsikot == QStringLiteral("Läheteotsikot");
    const db::Recordset rs = dat.Recordset();
    const bool merkitty = rs && rs.getFields().indexOf(Muutosvahti::sarake()) >= 0;
    return {gdbkvx,
            otsikot,
            tunniste,
            true,
            lahete ? QString() : nykyinen(dat, QStringLiteral("Tila")),
            merkitty ? nykyinen(dat, Muutosvahti::sarake()) : QString()};
}

// Deletes one document as one transaction: the stock posting first when there is one (its
// log rows written through the same transaction), then rows and header by key, the key
// bound as a literal. A failure anywhere leaves stock, log, rows and header as they were,
// so the delete can simply be tried again. Nothing is deleted when the stored document is
// no longer the one the list showed (`odotettu`: changed, dispatched or deleted on another
// workstation since): the user is told so and false returned.
bool poistaAsiakirja(const Muutosvahti::Versio& odotettu, const QString& rivit, const QString& avain,
                     const std::function<void()>& varastoon = {}) {
    const QString& otsikot = odotettu.taulu;
    const QString& arvo = odotettu.tunniste;
    // Messages from stock postings are held back until the outcome is known. Leftovers of an
    // earlier posting are dropped here, those of this one are dropped on failure, and they are
    // shown only after the transaction has gone through, so the user is not told of a stock change
    // that was rolled back.
    Varastokirjaus::unohdaOdottavatViestit();
    try {
        // Created only when there is stock to post, and before the database is opened. As a local
        // of the outer try block it lives through the whole transaction and is released on success
        // and on failure alike.
        std::optional<Varastonmuutosloki::Liitos> loki;
        if (varastoon) loki.emplace();
        db::Database kanta = db::OpenDatabase(gdbkvx);
        // Rows and header share the key column, so one condition serves both deletes: for key
        // Tunniste and value 123 it reads WHERE Tunniste = '123'. The value is always compared as
        // text.
        const QString ehto = QStringLiteral(" WHERE ") + avain + QStringLiteral(" = ") + literaali(arvo);
        try {
            kanta.immediateTransaction([&] {
                // The check comes first inside the transaction: when the document has changed it
                // throws Muuttunut, and neither the stock posting nor the deletes are reached. The
                // posting in turn must precede the deletes, because it works from the document's
                // identifier and needs its rows still in place.
                Muutosvahti::tarkista(kanta, odotettu);
                if (varastoon) varastoon();
                kanta.Execute(QStringLiteral("DELETE * FROM ") + rivit + ehto);
                kanta.Execute(QStringLiteral("DELETE * FROM ") + otsikot + ehto);
            });
        } catch (...) {
            // The database is closed here on failure and the exception passed on, so that the
            // handlers below tell a changed document from other errors.
            kanta.Close();
            throw;
        }
        kanta.Close();
    } catch (const Muutosvahti::Muuttunut& m) {
        Varastokirjaus::unohdaOdottavatViestit();
        Muutosvahti::kerro(
            m, QStringLiteral("Mitään ei poistettu eikä varastoa muutettu. Avaa luettelo uudelleen "
                              "ja valitse poistettava asiakirja siitä."));
        // A changed document is an expected outcome and is reported by the return value after the
        // user has been told. Other errors are thrown on to the guarded Click handler, so a caller
        // must be ready for both.
        return false;
    } catch (...) {
        Varastokirjaus::unohdaOdottavatViestit();
        throw;
    }
    // The window that still shows the document may write it again.
    Muutosvahti::poistettuTaalla(otsikot, arvo);
    Varastokirjaus::naytaOdottavatViestit();
    return true;
}

} // namespace

// The list helpers for the other sales-order lists of the windows.
namespace Asiakirjalistat {
// The functions from here to listaNumeronMukaan give other windows the same list behaviour by
// passing the call on to the file's internal helpers. A list opened through this one takes over
// the kept database handle just as the menus' own lists do.
db::Recordset listanKysely(const QString& sql) { return kysy(sql); }
// Call this from the form's constructor, before sidoListaan: the grid needs its data source and
// columns when the records arrive.
void listaIkkunaksi(forms::Form& f, forms::DataControl& data, forms::TDBGrid& grid,
                    const std::vector<std::pair<const char*, const char*>>& lista) {
    perusasetukset(f, data, grid);
    sarakkeet(grid, lista);
}
void sidoListaan(forms::Form& f, forms::DataControl& data, const db::Recordset& rs) { sidoLista(f, data, rs); }
void etsiListasta(forms::DataControl& data, const QString& kohde) { etsi(data, kohde); }
bool listaNumeronMukaan() { return numeronMukaan(); }

// `sailyta` true opens the stored document itself for correction, false uses it as the base of a
// new one. The flag also chooses the error number and decides whether the stored version is
// remembered. With no current row the chooser stays open and nothing happens.
void avaaMyyntitilausListasta(forms::Form& lista, forms::DataControl& data, bool sailyta, const QString& rutiini) {
    EuroBasYht2::suojattu(sailyta ? 5001 : 5002, lista.Name(), rutiini, [&] {
        const QString tunniste = nykyinen(data, QStringLiteral("Tunniste"));
        if (tunniste.isEmpty()) return;
        // Must run before avaaJalkeen unloads the form. It writes to the same file from which
        // numeronMukaan reads the sort choice. Cancelling does not come this way, so a sort order
        // only tried out is not stored.
        EuroBasYht2::se_TallennaFormi(gFirmanPolku + QStringLiteral("myavjarj.oma"), lista);
        Myyntitilaus::gAvattuKannasta = sailyta;
        avaaJalkeen(
            lista, false, [&] { LsTiedosto::PohjaksiVanhaMyyntitilaus(tunniste, sailyta); },
            sailyta ? QStringLiteral("Myyntitilausotsikot") : QString(), tunniste);
    });
    forms::setMousePointer(forms::vbDefault);
}
} // namespace Asiakirjalistat

// ---- Sales chooser -----------------------------------------------------------------------------

frmVanhatMyyntitilaukset::frmVanhatMyyntitilaukset() : Form(QStringLiteral("frmVanhatMyyntitilaukset")) {
    perusasetukset(*this, datMyyntitilaukset, grdMyyntitilaukset);
    setCaption(QStringLiteral("Avaa vanha myyntitilaus"));
    sarakkeet(grdMyyntitilaukset, {{"Tila", nullptr},
                                   {"Tilausnumero", nullptr},
                                   {"Tilauspäivä", nullptr},
                                   {"Toiv. toim. pv", "Toivottu toimituspäivä"},
                                   {"Vahv.toim.pvm", "Vahvistettu toimituspäiväarvio"},
                                   {"Asiakasnumero", nullptr},
                                   {"Asiakas", "Laskutusnimi"},
                                   {"Lisänimi", "Laskutuslisänimi"},
                                   {"Toimitusasiakas", "Toimitusnimi"},
                                   {"Toimituspaikkakunta", "Toimituspaikka"},
                                   {"Viitteenne", nullptr},
                                   {"Loppusumma", nullptr}});
    fraJarjestys.setCaption(QStringLiteral("Minkä mukaan järjestetään?"));
    optTilausnumeron.setCaption(QStringLiteral("Tilausnumeron"));
    optToimituspaivan.setCaption(QStringLiteral("Toimituspäivän"));
    // Delivery date is the starting choice. It is set before the Click handlers are attached
    // below, so building the form does not start a query.
    optToimituspaivan.setValue(true);
    painike(cmdEtsi, "&Etsi...");
    painike(cmdAvaaMyyntitilaus, "&Avaa korjattavaksi");
    painike(cmdAvaaMyyntitilausPohjaksi, "A&vaa pohjaksi");
    painike(cmdPeruuta, "&Peruuta");
    // Enter opens for correction and Esc cancels; using the document as a base needs its own
    // button.
    cmdAvaaMyyntitilaus.setDefault(true);
    cmdPeruuta.setCancel(true);
    optTilausnumeron.Click = [this] { lue(true); };
    optToimituspaivan.Click = [this] { lue(false); };
    cmdEtsi.Click = [this] { etsi(datMyyntitilaukset, QStringLiteral("mytiavaa")); };
    cmdAvaaMyyntitilaus.Click = [this] { avaa(true); };
    cmdAvaaMyyntitilausPohjaksi.Click = [this] { avaa(false); };
    cmdPeruuta.Click = [this] {
        EuroBasYht2::suojattu(5003, Name(), QStringLiteral("cmdPeruuta_Click"), [this] { Unload(); });
    };
}

void frmVanhatMyyntitilaukset::Form_Load() {
    EuroBasYht2::suojattu(5004, Name(), QStringLiteral("Form_Load"), [this] {
        // Binds the list the menu handler has already read. The sort option is then set from the
        // stored choice, the same one that mnuTiedostoAvaaMyyntitilaus_Click used for the order of
        // its query.
        sidoLista(*this, datMyyntitilaukset, gAvattavatMyTi);
        if (numeronMukaan()) optTilausnumeron.setValue(true);
    });
    forms::setMousePointer(forms::vbDefault);
}

// Reads the list again in the other order, keeping the state filter of the menu that opened the
// chooser. A call before the form is loaded is ignored, because the first list comes from the menu
// handler. After the change the first row is current, whatever row was chosen before.
void frmVanhatMyyntitilaukset::lue(bool tilausnumeronMukaan) {
    if (!isLoaded()) return;
    gAvattavatMyTi = kysy(myyntilistanKysely(gAvattavaTila, tilausnumeronMukaan));
    datMyyntitilaukset.setRecordset(gAvattavatMyTi);
    if (!tyhja(gAvattavatMyTi)) datMyyntitilaukset.Recordset().MoveFirst();
}

void frmVanhatMyyntitilaukset::avaa(bool sailyta) {
    Asiakirjalistat::avaaMyyntitilausListasta(*this, datMyyntitilaukset, sailyta,
                                              sailyta ? QStringLiteral("cmdAvaaMyyntitilaus_Click")
                                                      : QStringLiteral("cmdAvaaMyyntitilausPohjaksi_Click"));
}

// ---- Purchase chooser --------------------------------------------------------------------------

frmVanhatOstotilaukset::frmVanhatOstotilaukset() : Form(QStringLiteral("frmVanhatOstotilaukset")) {
    // The columns come from the purchase headers, with supplier fields in place of customer
    // fields. There are no sort options, so the list keeps the order given by the menu's query.
    perusasetukset(*this, datOstotilaukset, grdOstotilaukset);
    setCaption(QStringLiteral("Avaa vanha ostotilaus"));
    sarakkeet(grdOstotilaukset, {{"Tila", nullptr},
                                 {"Tilausnumero", nullptr},
                                 {"Tilauspäivä", nullptr},
                                 {"Toimittajanumero", nullptr},
                                 {"Toimittaja", "Toimittajan nimi"},
                                 {"Lisänimi", "Toimittajan lisänimi"},
                                 {"Loppusumma", nullptr}});
    painike(cmdEtsi, "&Etsi...");
    painike(cmdAvaaOstotilaus, "&Avaa korjattavaksi");
    painike(cmdAvaaOstotilausPohjaksi, "A&vaa pohjaksi");
    painike(cmdPeruuta, "&Peruuta");
    cmdAvaaOstotilaus.setDefault(true);
    cmdPeruuta.setCancel(true);
    cmdEtsi.Click = [this] { etsi(datOstotilaukset, QStringLiteral("ostiavaa")); };
    cmdAvaaOstotilaus.Click = [this] { avaa(true); };
    cmdAvaaOstotilausPohjaksi.Click = [this] { avaa(false); };
    cmdPeruuta.Click = [this] {
        EuroBasYht2::suojattu(5003, Name(), QStringLiteral("cmdPeruuta_Click"), [this] { Unload(); });
    };
}

void frmVanhatOstotilaukset::Form_Load() {
    EuroBasYht2::suojattu(5004, Name(), QStringLiteral("Form_Load"),
                          [this] { sidoLista(*this, datOstotilaukset, gAvattavatOsTi); });
}

// Follows avaaMyyntitilausListasta with the purchase loader and table, and does not write the
// form's settings, as there is no sort choice to keep. The identifier is copied out before
// avaaJalkeen closes the list.
void frmVanhatOstotilaukset::avaa(bool sailyta) {
    const QString rutiini =
        sailyta ? QStringLiteral("cmdAvaaOstotilaus_Click") : QStringLiteral("cmdAvaaOstotilausPohjaksi_Click");
    EuroBasYht2::suojattu(sailyta ? 5001 : 5002, Name(), rutiini, [&] {
        const QString tunniste = nykyinen(datOstotilaukset, QStringLiteral("Tunniste"));
        if (tunniste.isEmpty()) return;
        Myyntitilaus::gAvattuKannasta = sailyta;
        avaaJalkeen(
            *this, true, [&] { LsTiedosto::PohjaksiVanhaOstotilaus(tunniste, sailyta); },
            sailyta ? QStringLiteral("Ostotilausotsikot") : QString(), tunniste);
    });
    forms::setMousePointer(forms::vbDefault);
}

// ---- Delivery-note chooser ---------------------------------------------------------------------

frmVanhatLahetteet::frmVanhatLahetteet() : Form(QStringLiteral("frmVanhatLahetteet")) {
    // Lists delivery-note headers, whose field names differ from the order headers: the note
    // number shown is Laskuntunniste and the order number is Laskunnumero.
    perusasetukset(*this, datLahetteet, grdLahetteet);
    setCaption(QStringLiteral("Avaa lähete"));
    sarakkeet(grdLahetteet, {{"Lähetenro", "Laskuntunniste"},
                             {"Tilausnro", "Laskunnumero"},
                             {"Päivämäärä", nullptr},
                             {"Asiakasnumero", nullptr},
                             {"Asiakas", "Laskutusnimi"},
                             {"Lisänimi", "Laskutuslisänimi"},
                             {"Loppusumma", nullptr}});
    painike(cmdEtsi, "&Etsi...");
    painike(cmdAvaaLahete, "&Avaa korjattavaksi");
    painike(cmdAvaaLahetePohjaksi, "A&vaa pohjaksi");
    painike(cmdPeruuta, "&Peruuta");
    cmdAvaaLahete.setDefault(true);
    cmdPeruuta.setCancel(true);
    cmdEtsi.Click = [this] {
        etsi(datLahetteet, QStringLiteral("navok-lähete"));
        // etsi returns only when the search dialog has closed, so the target can be cleared
        // without disturbing the search.
        KoGlobaalit::gHakuKohde.clear();
    };
    cmdAvaaLahete.Click = [this] { avaa(true); };
    cmdAvaaLahetePohjaksi.Click = [this] { avaa(false); };
    cmdPeruuta.Click = [this] {
        EuroBasYht2::suojattu(5003, Name(), QStringLiteral("cmdPeruuta_Click"), [this] { Unload(); });
    };
}

void frmVanhatLahetteet::Form_Load() {
    EuroBasYht2::suojattu(5004, Name(), QStringLiteral("Form_Load"),
                          [this] { sidoLista(*this, datLahetteet, gAvattavatMyTi); });
}

void frmVanhatLahetteet::avaa(bool sailyta) {
    const QString rutiini = sailyta ? QStringLiteral("cmdAvaaLahete_Click") : QStringLiteral("cmdAvaaLahetePohjaksi_Click");
    EuroBasYht2::suojattu(sailyta ? 5001 : 5002, Name(), rutiini, [&] {
        const QString tunniste = nykyinen(datLahetteet, QStringLiteral("Laskuntunniste"));
        if (tunniste.isEmpty()) return;
        Myyntitilaus::gAvattuKannasta = sailyta;
        avaaJalkeen(
            *this, false, [&] { LsTiedosto::PohjaksiVanhaLahete(tunniste, sailyta); },
            sailyta ? QStringLiteral("Läheteotsikot") : QString(), tunniste);
        // Done after the load, for both ways of opening, since the loader decides what the window
        // shows. The window is taken only if it is loaded, so this does not create one.
        if (auto* w = forms::loadedInstance<frmMyyntitilaus>()) w->cmdLaskutukseen.setVisible(true);
    });
    forms::setMousePointer(forms::vbDefault);
}

// ---- Delete dialogs ----------------------------------------------------------------------------

namespace {

// The delete command of the sales and purchase delete dialogs: the stock question asked,
// then in one transaction the current document's stock effect handed back and its rows and
// header deleted; the side's number file rolled back when it was the newest number (the
// order window then renumbers itself), and the dialog closed.
void poistaTilaus(forms::Form& dialogi, forms::DataControl& dat, Tilausnumerot::Puoli puoli) {
    // The side decides the tables, the stock routines and the window to be marked. The hourglass
    // set next is not undone on the early returns, so callers reset the pointer after this
    // function, as both Click handlers do.
    const bool osto = puoli == Tilausnumerot::Puoli::Osto;
    forms::setMousePointer(forms::vbHourglass);
    const QString tunniste = nykyinen(dat, QStringLiteral("Tunniste"));
    if (tunniste.isEmpty()) return;
    const QString otsikot = osto ? QStringLiteral("Ostotilausotsikot") : QStringLiteral("Myyntitilausotsikot");
    // The user's answer is asked before the transaction begins, so the database is not held while
    // a question waits on the screen.
    const bool varastoon = osto ? Ostotilaus::KeskihinnastaPoistetaankoPoistettavat(tunniste)
                                : Myyntitilaus::VarastomaaraanLisataankoPoistettavat(tunniste, otsikot);
    // The order number is read now because the list may no longer be usable once the document is
    // deleted. The posting functions below capture local variables by reference, which holds
    // because poistaAsiakirja runs them before it returns.
    const QString numero = nykyinen(dat, QStringLiteral("Tilausnumero"));
    std::function<void()> kirjaus;
    if (varastoon && osto) kirjaus = [&] { Ostotilaus::PoistaPoistettavatKeskihinnasta(tunniste); };
    if (varastoon && !osto) kirjaus = [&] { Myyntitilaus::LisaaPoistettavatVarastoon(tunniste, otsikot); };
    if (!poistaAsiakirja(listanVersio(dat, otsikot, tunniste),
                         osto ? QStringLiteral("Ostotilausrivit") : QStringLiteral("Myyntitilausrivit"),
                         QStringLiteral("Tunniste"), kirjaus)) {
        // The list has proved out of date, so the dialog is closed and the user must open it
        // again. The number file and the window's Tag are left alone, as nothing was deleted.
        dialogi.Unload();
        return;
    }
    const QString tiedosto = Tilausnumerot::numerotiedosto(puoli);
    // The first line of the number file holds the newest number given out. If it reads 1005,
    // deleting order 1005 rolls the file back, while deleting 1004 leaves it alone, since reusing
    // a number in the middle would make the next one collide with 1005. An empty order number is
    // never treated as the newest.
    if (!numero.isEmpty() && EuroBasYht2::fe_LueEnsimmainenRivi(tiedosto) == numero) {
        forms::DoEvents();
        Tilausnumerot::numeroPoistettu(puoli, QString::number(qint64(Tilausnumerot::numeroarvo(numero))));
        forms::Form* ikkuna = osto ? static_cast<forms::Form*>(forms::loadedInstance<frmOstotilaus>())
                                   : static_cast<forms::Form*>(forms::loadedInstance<frmMyyntitilaus>());
        // Only a window that is already loaded is marked; its Paint handler acts on the Tag later.
        // The deletion itself does not touch the fields of the window.
        if (ikkuna) ikkuna->setTag(osto ? Asiakirjalajit::kPoistettuOsto : Asiakirjalajit::kPoistettuMyynti);
    }
    dialogi.Unload();
    forms::setMousePointer(forms::vbDefault);
}

} // namespace

frmPoistaMyyntitilaus::frmPoistaMyyntitilaus() : Form(QStringLiteral("frmPoistaMyyntitilaus")) {
    perusasetukset(*this, datMyyntitilaukset, grdMyyntitilaukset);
    setCaption(QStringLiteral("Poista vanha myyntitilaus"));
    sarakkeet(grdMyyntitilaukset, {{"Tila", nullptr},
                                   {"Tilausnumero", nullptr},
                                   {"Tilauspäivä", nullptr},
                                   {"Asiakasnumero", nullptr},
                                   {"Asiakas", "Laskutusnimi"},
                                   {"Lisänimi", "Laskutuslisänimi"},
                                   {"Loppusumma", nullptr}});
    painike(cmdEtsi, "&Etsi...");
    painike(cmdPoistaMyyntitilaus, "Poista &myyntipuolen tapahtuma");
    painike(cmdPeruuta, "&Peruuta");
    cmdPoistaMyyntitilaus.setDefault(true);
    cmdPeruuta.setCancel(true);
    cmdEtsi.Click = [this] { etsi(datMyyntitilaukset, QStringLiteral("mytipois")); };
    cmdPeruuta.Click = [this] {
        EuroBasYht2::suojattu(5001, Name(), QStringLiteral("cmdPeruuta_Click"), [this] { Unload(); });
    };
    // The pointer is reset inside the guarded body and again after it. The second reset covers a
    // body that ended in an error.
    cmdPoistaMyyntitilaus.Click = [this] {
        EuroBasYht2::suojattu(5002, Name(), QStringLiteral("cmdPoistaMyyntitilaus_Click"), [this] {
            poistaTilaus(*this, datMyyntitilaukset, Tilausnumerot::Puoli::Myynti);
            forms::setMousePointer(forms::vbDefault);
        });
        forms::setMousePointer(forms::vbDefault);
    };
}

// Takes the list read by the delete menu; the dialog does not query the database for it.
void frmPoistaMyyntitilaus::Form_Load() {
    EuroBasYht2::suojattu(5003, Name(), QStringLiteral("Form_Load"),
                          [this] { sidoLista(*this, datMyyntitilaukset, gPoistettavatMyTi); });
}

frmPoistaOstotilaus::frmPoistaOstotilaus() : Form(QStringLiteral("frmPoistaOstotilaus")) {
    perusasetukset(*this, datOstotilaukset, grdOstotilaukset);
    setCaption(QStringLiteral("Poista ostopuolen tapahtuma"));
    sarakkeet(grdOstotilaukset, {{"Tila", nullptr},
                                 {"Tilausnumero", nullptr},
                                 {"Tilauspäivä", nullptr},
                                 {"Toimittajanumero", nullptr},
                                 {"Toimittaja", "Toimittajan nimi"},
                                 {"Lisänimi", "Toimittajan lisänimi"},
                                 {"Loppusumma", nullptr}});
    painike(cmdEtsi, "&Etsi...");
    painike(cmdPoistaOstotilaus, "Poista &ostopuolen tapahtuma");
    painike(cmdPeruuta, "&Peruuta");
    cmdPoistaOstotilaus.setDefault(true);
    cmdPeruuta.setCancel(true);
    cmdEtsi.Click = [this] { etsi(datOstotilaukset, QStringLiteral("ostipois")); };
    cmdPeruuta.Click = [this] {
        EuroBasYht2::suojattu(5001, Name(), QStringLiteral("cmdPeruuta_Click"), [this] { Unload(); });
    };
    // Same flow as the sales dialog, with the purchase side selecting the purchase tables, the
    // average-price posting and the purchase number file.
    cmdPoistaOstotilaus.Click = [this] {
        EuroBasYht2::suojattu(5002, Name(), QStringLiteral("cmdPoistaOstotilaus_Click"), [this] {
            poistaTilaus(*this, datOstotilaukset, Tilausnumerot::Puoli::Osto);
            forms::setMousePointer(forms::vbDefault);
        });
        forms::setMousePointer(forms::vbDefault);
    };
}

void frmPoistaOstotilaus::Form_Load() {
    EuroBasYht2::suojattu(5003, Name(), QStringLiteral("Form_Load"),
                          [this] { sidoLista(*this, datOstotilaukset, gPoistettavatOsTi); });
}

// Built like the other delete dialogs but without a search button, and with Laskuntunniste as the
// document's key.
frmPoistaLahete::frmPoistaLahete() : Form(QStringLiteral("frmPoistaLahete")) {
    perusasetukset(*this, datLahetteet, grdLahetteet);
    setCaption(QStringLiteral("Poista lähete"));
    sarakkeet(grdLahetteet, {{"Numero", "Laskuntunniste"},
                             {"Päivämäärä", nullptr},
                             {"Asiakasnumero", nullptr},
                             {"Asiakas", "Laskutusnimi"},
                             {"Lisänimi", "Laskutuslisänimi"},
                             {"Loppusumma", nullptr}});
    painike(cmdPoistaLahete, "Poista &lähete");
    painike(cmdPeruuta, "&Peruuta");
    cmdPoistaLahete.setDefault(true);
    cmdPeruuta.setCancel(true);
    cmdPeruuta.Click = [this] {
        EuroBasYht2::suojattu(5001, Name(), QStringLiteral("cmdPeruuta_Click"), [this] { Unload(); });
    };
    // Deletes a delivery note without poistaTilaus, because no number file is rolled back and no
    // window is marked. With no current row the body returns under the hourglass, and the reset
    // after the guarded call restores the pointer.
    cmdPoistaLahete.Click = [this] {
        EuroBasYht2::suojattu(5002, Name(), QStringLiteral("cmdPoistaMyyntitilaus_Click"), [this] {
            forms::setMousePointer(forms::vbHourglass);
            const QString tunniste = nykyinen(datLahetteet, QStringLiteral("Laskuntunniste"));
            if (tunniste.isEmpty()) return;
            const QString otsikot = QStringLiteral("Läheteotsikot");
            std::function<void()> kirjaus;
            // The posting function stays empty when stock is not to be changed; poistaAsiakirja
            // then skips both the posting and the stock log and deletes only rows and header.
            if (Myyntitilaus::VarastomaaraanLisataankoPoistettavat(tunniste, otsikot))
                kirjaus = [&] { Myyntitilaus::LisaaPoistettavatVarastoon(tunniste, otsikot); };
            poistaAsiakirja(listanVersio(datLahetteet, otsikot, tunniste), QStringLiteral("Läheterivit"),
                            QStringLiteral("Laskuntunniste"), kirjaus);
            // The dialog closes whether the note was deleted or found changed, since in both cases
            // the list no longer matches the database. An exception skips this line and leaves the
            // dialog open for another try.
            Unload();
            forms::setMousePointer(forms::vbDefault);
        });
        forms::setMousePointer(forms::vbDefault);
    };
}

void frmPoistaLahete::Form_Load() {
    EuroBasYht2::suojattu(5003, Name(), QStringLiteral("Form_Load"),
                          [this] { sidoLista(*this, datLahetteet, gPoistettavatMyTi); });
}
