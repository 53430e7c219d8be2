// The frame of the customer, product and supplier windows: loading, menus and grid rules.
#include "registers/Kortistoikkuna.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "foundation/frmPulma.h"
#include "platform/db/FieldTypes.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Format.h"
#include "registers/KoAstuoteNumerot.h"
#include "registers/KoGlobaalit.h"
#include "registers/KoMuokkaa.h"
#include "registers/Tilausikkunat.h"
#include "shell/Aloitus.h"
#include "shell/Kaynnistys.h"
#include "shell/Roolit.h"
#include "shell/Tyovaihe.h"
#include "shell/frmMDI.h"
#include "shell/frmTietoja.h"
#include "shell/frmYritykset.h"

#include <algorithm>

namespace Kortistoikkunat {

// Runs the shared behaviour of the customer, product and supplier windows, with m_laji choosing
// the table, the settings files and the texts. The constructor wires the menus; kytke must then
// hand over the data control and the grid before Form_Load binds the table, restores the column
// widths and fills the field list. From there on, grid, search and menu events work on the
// recordset of m_dat, with many of the handlers wrapped in suojaa so that a failure is reported
// under the window's name. The callbacks held in liitokset() are one set shared by all the windows
// and may be unset, so test each before calling it.
Liitokset& liitokset() {
    static Liitokset l;
    return l;
}

// The value "0" alone turns the check off; anything else, an empty value included, leaves it on.
bool numerotarkistusPaalla(const QString& valinta) {
    const QString arvo =
        EuroBasYht2::fe_IniLue(gFirmanPolku + QStringLiteral("numtark.oma"), QString(), valinta);
    return arvo != QLatin1String("0");
}

// Works on the field name without regard to case: "Keskihinta varastossa", "Myyty mk" and "OVH"
// count as money, "Myyty kpl" does not. A match gives the column two decimals in sidoTietokantaan.
bool onRahakentta(const QString& kentta) {
    const QString k = kentta.toLower();
    return k.contains(QLatin1String("hinta")) || k.endsWith(QLatin1String("mk")) ||
           k.endsWith(QLatin1String("euro")) || k == QLatin1String("ovh");
}

// Cuts the two letters and keeps the space before them, so "Myyty mk" with the unit EUR reads
// "Myyty EUR". The result is for display; the field itself keeps its name.
QString sarakkeenOtsikko(const QString& kentta, const QString& rahayksikko) {
    if (kentta.toLower().endsWith(QLatin1String("mk"))) return kentta.chopped(2) + rahayksikko;
    return kentta;
}

// Joining '' to the field turns Null and numbers into text, so LIKE can be used on every field.
// Nimi and Numero with the text 5 give '' & [Nimi] LIKE '*5*' OR '' & [Numero] LIKE '*5*'.
// Apostrophes are doubled so that they don't end the literal, and an empty field list gives an
// empty condition.
QString etsintaehto(const QStringList& kentat, const QString& teksti) {
    QString haettava = teksti;
    haettava.replace(QLatin1Char('\''), QStringLiteral("''"));
    QStringList osat;
    for (const QString& k : kentat)
        osat << QStringLiteral("'' & [") + k + QStringLiteral("] LIKE '*") + haettava + QStringLiteral("*'");
    return osat.join(QStringLiteral(" OR "));
}

// Keeps the order of the fields and drops those listed for the role. Names are compared exactly,
// case included, so a new price field has to be added here under its stored name to be left out.
// This governs the field list; the grid's columns are handled by PiilotaHintatiedotTuoteikkunasta.
QStringList tuotekentatRoolille(const QStringList& kentat) {
    QStringList pois;
    switch (Aloitus::nykyinenRooli()) {
    case Aloitus::Rooli::Paakayttaja:
    case Aloitus::Rooli::Katsoja:
        return kentat;
    case Aloitus::Rooli::Myyja:
        pois = {QStringLiteral("Ostohinta"),
                QStringLiteral("Ostettu kpl"),
                QStringLiteral("Ostettu euro"),
                QStringLiteral("Viimeisin ostohinta"),
                QStringLiteral("Keskihinta varastossa"),
                QStringLiteral("Arveltu tuleva ostohinta"),
                QStringLiteral("Ostettu mk")};
        break;
    case Aloitus::Rooli::Varastotyontekija:
        pois = {QStringLiteral("Ostohinta"),
                QStringLiteral("Myyntihinta"),
                QStringLiteral("Myyntihinta2"),
                QStringLiteral("Myyntihinta3"),
                QStringLiteral("Myyty kpl"),
                QStringLiteral("Myyty euro"),
                QStringLiteral("Ostettu kpl"),
                QStringLiteral("Ostettu euro"),
                QStringLiteral("Viimeisin ostohinta"),
                QStringLiteral("Keskihinta varastossa"),
                QStringLiteral("OVH"),
                QStringLiteral("Arveltu tuleva ostohinta"),
                QStringLiteral("Myyty mk"),
                QStringLiteral("Ostettu mk")};
        break;
    }
    QStringList jaljella;
    for (const QString& k : kentat)
        if (!pois.contains(k)) jaljella << k;
    return jaljella;
}

// A blank setting gives an invalid QVariant instead of a number, so a caller can tell "no default"
// from a code of 0.
QVariant oletusAlvKoodi() {
    const QString koodi =
        EuroBasYht2::fe_IlmanProsenttimerkkia(LsPerustiedot::Perustieto_ex(QStringLiteral("OLETUSALVKOODI")));
    if (koodi.trimmed().isEmpty()) return {};
    return EuroBasYht2::fe_yleisval(koodi);
}

QString oletusYksikko() {
    return LsPerustiedot::Perustieto_ex(QStringLiteral("OLETUSYKSIKKÖKOODI"));
}

} // namespace Kortistoikkunat

namespace {

constexpr int kNimenLeveys = 3000; // twips: a name column of a register list

bool tyhja(const QVariant& v) {
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// Doubles apostrophes for use inside a quoted search literal: A'1 becomes A''1.
QString lainausmerkit(const QString& s) {
    QString t = s;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return t;
}

} // namespace

// The data control and the grid are not known yet, so nothing here may use them. The menu handlers
// wired at the end reach them when clicked, by which time kytke must have run.
Kortistoikkuna::Kortistoikkuna(const QString& nimi, Laji laji) : Form(nimi), m_laji(laji) {
    setMDIChild(true);
    Move(0, 0, 9200, 5400);
    lblKelaaKentta.setCaption(laji == Laji::Tuote ? QStringLiteral("Siirry kenttään")
                                                  : QStringLiteral("Siirry kenttään:"));
    lstKelaaKentta.setStyle(2); // drop-down list
    cmdEtsi.setCaption(QStringLiteral("&Etsi..."));
    mnuNayta.setVisible(laji == Laji::Tuote);
    mnuIkkuna.setWindowList(laji != Laji::Tuote);
    mnuTuotteenVarastotilanne.setShortcut(QStringLiteral("{F2}"));
    mnuVarastotilanneIlmanOstohintoja.setShortcut(QStringLiteral("{F3}"));
    mnuTuotteenValokuva.setShortcut(QStringLiteral("{F4}"));
    sidoValikot();
}

QString Kortistoikkuna::taulu() const {
    switch (m_laji) {
    case Laji::Asiakas:
        return QStringLiteral("Asiakkaat");
    case Laji::Tuote:
        return QStringLiteral("Tuotteet");
    case Laji::Toimittaja:
        return Aloitus::gToimittajaTaulu;
    }
    return {};
}

// For products the file follows the work stage at the moment of the call, so sales and purchasing
// keep separate widths. In any other stage the name is empty, which callers take as neither
// reading nor storing widths.
QString Kortistoikkuna::leveystiedosto() const {
    switch (m_laji) {
    case Laji::Asiakas:
        return QStringLiteral("levaklas.oma");
    case Laji::Toimittaja:
        return QStringLiteral("levtoios.oma");
    case Laji::Tuote:
        if (gTyovaihe == QLatin1String("my")) return QStringLiteral("levtkmy.oma");
        if (gTyovaihe == QLatin1String("os")) return QStringLiteral("levtkos.oma");
        return {};
    }
    return {};
}

// The product window shares its file with the customer window in stage "my" and with the supplier
// window in stage "os". An empty name again means that no positions are read or stored.
QString Kortistoikkuna::paikkatiedosto() const {
    switch (m_laji) {
    case Laji::Asiakas:
        return QStringLiteral("mymdikk.oma");
    case Laji::Toimittaja:
        return QStringLiteral("osmdikk.oma");
    case Laji::Tuote:
        if (gTyovaihe == QLatin1String("my")) return QStringLiteral("mymdikk.oma");
        if (gTyovaihe == QLatin1String("os")) return QStringLiteral("osmdikk.oma");
        return {};
    }
    return {};
}

// Stores bare pointers, so both controls must live as long as the window uses them. Call it before
// Form_Load, which follows the pointers without a test. The grid starts out editable, and
// Form_Load may take that away. The handlers are wired last because they are set through both
// pointers.
void Kortistoikkuna::kytke(forms::DataControl& dat, forms::TDBGrid& grd) {
    m_dat = &dat;
    m_grd = &grd;
    dat.setVisible(false);
    dat.setConnect(QStringLiteral("Access 2000;"));
    grd.setAllowAddNew(true);
    grd.setAllowDelete(true);
    sidoRuudukko();
}

// Gives the names in recordset order, or an empty list while no recordset is open.
QStringList Kortistoikkuna::kentat() const {
    QStringList nimet;
    db::Recordset rs = m_dat->Recordset();
    if (rs.isNothing()) return nimet;
    for (int i = 0; i < rs.FieldCount(); ++i)
        nimet << rs.Fields(i).Name();
    return nimet;
}

// Passes the window's own Name() along, so a handler shared by the three kinds is reported under
// the window it ran in.
void Kortistoikkuna::suojaa(int koodi, const QString& rutiini, const std::function<void()>& toiminto) {
    EuroBasYht2::suojattu(koodi, Name(), rutiini, [&] { toiminto(); });
}

// ---- Loading --------------------------------------------------------------------------

void Kortistoikkuna::Form_Load() {
    suojaa(5001, QStringLiteral("Form_Load"), [this] {
        Aloitus::AsetaConnect(*this);
        mnuTyovaihe.setVisible(Aloitus::gYritysAvattu);
        mnuYritys.setVisible(Aloitus::gYritysAvattu);
        // Binding comes first, because the width, field list and price column steps below need the
        // grid's columns and the open recordset.
        sidoTietokantaan();
        lataaOmat();
        lueSaraleveydet();
        taytaKelaaKentta();
        // The lock comes last, so it overrides the editing rights given in kytke. It takes both
        // the seller role and the option.
        if (Aloitus::gMyyja && Aloitus::fe_Optio(QStringLiteral("chkMyyjaLukitseKvqKvt"))) {
            m_grd->setAllowAddNew(false);
            m_grd->setAllowUpdate(false);
            m_grd->setAllowDelete(false);
        }
    });
}

void Kortistoikkuna::sidoTietokantaan() {
    m_dat->setDatabaseName(gdbkvx);
    m_dat->setRecordSource(taulu());
    m_dat->Refresh();
    forms::DataRecordset rs = m_dat->Recordset();
    // A dynaset's count is exact once its last row has been visited, so the whole set is walked
    // and then rewound. An empty set is skipped, since there is no row to move to.
    if (rs.RecordCount() > 0) {
        rs.MoveLast();
        rs.MoveFirst();
    }
    // The grid is bound after Refresh has opened the recordset, and rebound so that the loop below
    // meets the columns of this table.
    m_grd->setDataSource(m_dat);
    m_grd->ReBind();
    const QString raha = EuroBasYht2::fe_Rahayksikko();
    for (int i = 0; i < m_grd->ColumnCount(); ++i) {
        forms::GridColumn& c = m_grd->Columns(i);
        // Captions may change freely, because the tests below and the key handler go by DataField.
        c.setCaption(Kortistoikkunat::sarakkeenOtsikko(c.DataField(), raha));
        if (Kortistoikkunat::onRahakentta(c.DataField())) c.setNumberFormat(QStringLiteral("0.00"));
        // A row is read by its name: wide enough for a usual name of about 30 characters
        // (the widths the user has stored are read afterwards and stand).
        if (c.DataField().compare(QLatin1String("Nimike"), Qt::CaseInsensitive) == 0 ||
            c.DataField().compare(QLatin1String("Nimi"), Qt::CaseInsensitive) == 0)
            c.setWidth(std::max(c.Width(), kNimenLeveys));
        // Must follow the general caption above, which would otherwise overwrite it.
        // taytaKelaaKentta makes the same replacement in the field list, so change the two
        // together.
        if (m_laji == Laji::Toimittaja &&
            c.DataField().compare(QLatin1String("Vapaa1"), Qt::CaseInsensitive) == 0)
            c.setCaption(QStringLiteral("Maksuehto"));
    }
}

void Kortistoikkuna::lueSaraleveydet() {
    const QString tiedosto = leveystiedosto();
    if (!tiedosto.isEmpty()) EuroBasYht2::se_LueGridLeveydet(*this, gFirmanPolku + tiedosto);
    // Runs after the stored widths are read, so the price columns are dealt with whatever the file
    // contained, and also when the stage has no width file.
    if (m_laji == Laji::Tuote) Aloitus::PiilotaHintatiedotTuoteikkunasta(*m_grd, kentat());
}

void Kortistoikkuna::taytaKelaaKentta() {
    lstKelaaKentta.Clear();
    const QStringList nimet = kentat();
    if (m_laji == Laji::Tuote) {
        // The helper list gets every field while the visible one gets the role's share, so their
        // indexes differ. With Tuotenumero, Ostohinta and Nimike, a seller sees Nimike at index 1,
        // but in the helper list it is at 2, its place in the recordset. The control is looked up
        // by name and may be absent; the cast relies on a control of that name being a ComboBox.
        auto* apu = static_cast<forms::ComboBox*>(findControl(QStringLiteral("lstKelaaKenttaApu")));
        if (apu) {
            apu->Clear();
            for (const QString& k : nimet)
                apu->AddItem(k);
        }
        for (const QString& k : Kortistoikkunat::tuotekentatRoolille(nimet))
            lstKelaaKentta.AddItem(k);
    } else {
        for (const QString& k : nimet) {
            const bool maksuehto =
                m_laji == Laji::Toimittaja && k.compare(QLatin1String("Vapaa1"), Qt::CaseInsensitive) == 0;
            lstKelaaKentta.AddItem(maksuehto ? QStringLiteral("Maksuehto") : k);
        }
    }
    // An empty list has no index 0 to select.
    if (lstKelaaKentta.ListCount() > 0) lstKelaaKentta.setListIndex(0);
}

void Kortistoikkuna::Form_Resize() {
    suojaa(5002, QStringLiteral("Form_Resize"), [this] {
        // The top 450 twips stay free above the panel. A lower window would give the panel a zero
        // or negative height, so the layout is then left alone; a height of 5000 gives a panel of
        // 4550. The grid is tested because a resize can come before kytke.
        if (ScaleHeight() > 450) {
            SSPanel1.Move(0, 450, ScaleWidth(), ScaleHeight() - 450);
            if (m_grd) m_grd->Move(0, 0, SSPanel1.Width(), SSPanel1.Height());
        }
    });
}

// Comes before Form_Unload, while the window is still in place to have its position stored. Cancel
// is left untouched, so this step does not stop the closing.
void Kortistoikkuna::Form_QueryUnload(int& Cancel, int UnloadMode) {
    (void)Cancel;
    (void)UnloadMode;
    const QString tiedosto = paikkatiedosto();
    if (!tiedosto.isEmpty()) EuroBasYhteinen::se_TallennaIkkunoidenPaikat(tiedosto);
}

void Kortistoikkuna::Form_Unload(int& Cancel) {
    (void)Cancel;
    const QString tiedosto = leveystiedosto();
    if (!tiedosto.isEmpty()) EuroBasYht2::se_TallennaGridLeveydet(*this, gFirmanPolku + tiedosto);
}

// ---- Grid rules -------------------------------------------------------------------------

void Kortistoikkuna::sidoRuudukko() {
    forms::TDBGrid& g = *m_grd;
    g.DblClick = [this] { kaksoisnapsautus(); };
    g.AfterInsert = [this] {
        // A failure here must not leave the grid half-way through its commit; it is
        // reported like the window's other handlers.
        suojaa(5001, QStringLiteral("AfterInsert"), [this] { uusiRivi(); });
    };
    g.BeforeColUpdate = [this](int sarake, const QVariant&, int& cancel) { sarakePaivittyy(sarake, cancel); };
    // Any answer other than Yes sets cancel, which keeps the row.
    g.BeforeDelete = [](int& cancel) {
        if (forms::MsgBox(QStringLiteral("Poistetaanko rivi?"), forms::vbYesNo) != forms::vbYes) cancel = 1;
    };
    g.KeyDown = [this](int& keyCode, int shift) { nappainAlas(keyCode, shift); };
    // Widths are stored at each resize as well as in Form_Unload. The file name is worked out anew
    // each time, so product widths go to the file of the stage in force at that moment.
    g.ColResize = [this](int, int&) {
        const QString tiedosto = leveystiedosto();
        if (!tiedosto.isEmpty()) EuroBasYht2::se_TallennaGridLeveydet(*this, gFirmanPolku + tiedosto);
    };
    // Only korvio::RuntimeError is swallowed here; another type of exception passes on to the
    // caller.
    m_dat->Reposition = [this] {
        try {
            riviVaihtui();
        } catch (const korvio::RuntimeError&) {
            // No current row (an empty register, the new-row line): the caption stays.
        }
    };
    lstKelaaKentta.Click = [this] { kelaaKenttaan(); };
    cmdEtsi.Click = [this] { etsi(); };
}

void Kortistoikkuna::kelaaKenttaan() {
    const int sarake = kelattavaSarake();
    // The chosen field may have no column in the grid, so an index outside 0 to ColumnCount() - 1
    // is ignored.
    if (sarake >= 0 && sarake < m_grd->ColumnCount()) EuroBasYht2::se_KelaaKentta(*m_grd, sarake);
}

// Leaves cancel as it is, so the edit is not refused here.
void Kortistoikkuna::sarakePaivittyy(int sarake, int& cancel) {
    (void)cancel;
    EuroBasYht2::se_TrueGridPisteellaKopiointi2(*m_grd);
    // An emptied cell of a number field becomes Null (never 0); the grid's own write
    // stores an empty text of a number field as Null, so nothing more is needed here
    // than letting it through without a type error.
    (void)sarake;
}

void Kortistoikkuna::nappainAlas(int& keyCode, int shift) {
    (void)shift;
    suojaa(5004, m_grd->Name() + QStringLiteral("_KeyDown"), [&] {
        // Stored before the key is examined, so m_nykyinenSarake follows the cursor on any key,
        // not just on the separators.
        m_nykyinenSarake = m_grd->Col();
        // These are the key codes of the numeric pad's decimal key, the comma and the full stop.
        // Below, only columns of type dbDouble go on, so text columns take these characters as
        // typed.
        if (keyCode != 110 && keyCode != 188 && keyCode != 190) return;
        db::Recordset rs = m_dat->Recordset();
        const QString kentta = m_grd->Columns(m_nykyinenSarake).DataField();
        if (rs.isNothing() || kentta.isEmpty() || rs.Fields(kentta).Type() != db::dbDouble) return;
        // A typed comma finds the flag down, so the replacement is sent and the flag raised; the
        // sent separator then finds it up, lowers it and passes through. Without the flag, each
        // sent separator would send another.
        if (m_erotinLahetetty) {
            m_erotinLahetetty = false;
            return;
        }
        // The typed key is replaced by the decimal separator of the number format; the
        // flag swallows the key event of the separator sent here.
        const QString erotin = rt::Format(0.0, QStringLiteral("###.###"));
        // Formatting zero with optional digits leaves just the separator. The backspace removes
        // the typed character, as keyCode itself is not changed. The flag is raised after the
        // send, so this relies on the sent keys arriving once the handler has returned.
        KoGlobaalit::LahetaNappaimia(QStringLiteral("{BS}") + erotin, false);
        m_erotinLahetetty = true;
    });
}

// Called after a row has been inserted in the grid; here it does nothing.
void Kortistoikkuna::uusiRivi() {}

// Called by lisaaEteen with the recordset back at the place of the insertion; here it fills in
// nothing.
void Kortistoikkuna::tyhjanRivinOletukset(db::Recordset& rs) {
    (void)rs;
}

// Gives the new row a number or checks the one typed, taking the last row of the recordset as the
// new one. A blank number is filled in whatever the setting named by valinta says; that setting
// only governs the check for duplicates.
void Kortistoikkuna::numeroUudelleRiville(const QString& valinta, const QString& kysymysAlku) {
    forms::DataRecordset rs = m_dat->Recordset();
    rs.MoveLast();
    const QString tietokanta = m_dat->DatabaseName();
    QString numero = rs.Fields(QStringLiteral("Numero")).text().trimmed();
    if (numero.isEmpty()) {
        rs.Edit();
        rs.Fields(QStringLiteral("Numero")) =
            KoAstuote::VapaaNumero(tietokanta, taulu(), QStringLiteral("Numero"));
        rs.Update();
        return;
    }
    if (!Kortistoikkunat::numerotarkistusPaalla(valinta)) return;
    // Read again without trimming, because the search has to match the number as it is stored.
    numero = rs.Fields(QStringLiteral("Numero")).text();
    const db::Bookmark tama = rs.getBookmark();
    // The search runs in a clone so that rs stays on the new row, ready for Edit. Bookmarks are
    // shared between a recordset and its clone, which lets the loop recognise and skip the new row
    // itself.
    db::Recordset kopio = rs.Clone();
    kopio.FindFirst(QStringLiteral("Numero = '") + lainausmerkit(numero) + QStringLiteral("'"));
    while (!kopio.NoMatch()) {
        if (kopio.getBookmark() != tama) {
            const QString vapaa = KoAstuote::VapaaNumero(tietokanta, taulu(), QStringLiteral("Numero"));
            const QString kysymys = kysymysAlku + numero +
                                    QStringLiteral(" on jo käytössä. Seuraava vapaa numero olisi ") + vapaa +
                                    QStringLiteral(". Käytänkö sitä?");
            // With rows 10, 11 and a new 10, the first row matches and the question is asked. Yes
            // stores a free number, say 12, and the search goes on for 12; No keeps the duplicate,
            // and a further row with the same number asks again.
            if (forms::MsgBox(kysymys, forms::vbYesNo) == forms::vbYes) {
                rs.Edit();
                // The free number is fetched anew after the answer, so the one stored can differ
                // from the one shown if numbers were taken while the question was open.
                rs.Fields(QStringLiteral("Numero")) =
                    KoAstuote::VapaaNumero(tietokanta, taulu(), QStringLiteral("Numero"));
                rs.Update();
                numero = rs.Fields(QStringLiteral("Numero")).text();
            }
        }
        kopio.FindNext(QStringLiteral("Numero = '") + lainausmerkit(numero) + QStringLiteral("'"));
    }
}

// ---- Find and insert ----------------------------------------------------------------------

void Kortistoikkuna::etsi() {
    const int koodi = m_laji == Laji::Asiakas ? 9137 : m_laji == Laji::Tuote ? 9136 : 9135;
    suojaa(koodi, QStringLiteral("cmdEtsi_Click"), [this] {
        // Runs before the recordset is fetched below, so the search uses whatever recordset the
        // callback leaves in place.
        if (m_laji == Laji::Asiakas && Kortistoikkunat::liitokset().uudistaAsiakkaatIkkuna)
            Kortistoikkunat::liitokset().uudistaAsiakkaatIkkuna();
        const QString ehto = Kortistoikkunat::etsintaehto(kentat(), txtEtsi.Text());
        forms::DataRecordset rs = m_dat->Recordset();
        if (rs.RecordCount() == 0) return;
        // Searches on from the current row and wraps to the first match, so repeated clicks step
        // through the matches in a circle. An empty search text gives LIKE '**', which fits every
        // row, and each click then moves one row on.
        rs.FindNext(ehto);
        if (rs.NoMatch()) rs.FindFirst(ehto);
    });
}

void Kortistoikkuna::lisaaEteen() {
    const int koodi = m_laji == Laji::Tuote ? 4093 : 4092;
    suojaa(koodi, QStringLiteral("mnuMuokkaaLisaaEteen_Click"), [this] {
        forms::DataRecordset rs = m_dat->Recordset();
        // The insertion needs a current row to stand before, so an empty register or a position
        // outside the rows ends it quietly.
        if (rs.RecordCount() < 1 || rs.Eof() || rs.Bof()) return;
        const db::Bookmark kohta = rs.getBookmark();
        db::Recordset kopio = rs;
        EuroBasYhteinen::se_RsLisaaEteen(kopio);
        // Visiting the last row brings the count up to date after the insertion; the bookmark then
        // undoes the move, and tyhjanRivinOletukset gets the right row.
        rs.MoveLast();
        rs.MoveFirst();
        rs.setBookmark(kohta);
        db::Recordset tyhjaRivi = rs;
        tyhjanRivinOletukset(tyhjaRivi);
        // The rows were changed through the recordset and not through the grid, so the data
        // control is told of it before the grid is redrawn.
        forms::DataControl::recordsetChanged(rs);
        m_grd->Refresh();
    });
}

// ---- Menus ------------------------------------------------------------------------------

void Kortistoikkuna::vaihdaTyovaihe(const QString& koodi, int koodiNumero, const QString& rutiini) {
    // suojaa returns after a failure too, so the mouse pointer below goes back to normal whether
    // or not the stage changed.
    suojaa(koodiNumero, rutiini, [&] { Tyovaihe::VaihdaTyovaihe(koodi); });
    forms::setMousePointer(forms::vbDefault);
}

void Kortistoikkuna::vaihdaYritys() { Tyovaihe::VaihdaYritys(Name(), 5018); }

// Sets the click handlers, which read m_laji and the stage when clicked, not now. The numbers
// passed to suojaa identify the menu item in error reports.
void Kortistoikkuna::sidoValikot() {
    mnuTiedostoLopeta.Click = [this] {
        suojaa(5012, QStringLiteral("mnuTiedostoLopeta_Click"), [] { Aloitus::Lopeta(); });
    };
    mnuMuokkaaLisaaEteen.Click = [this] { lisaaEteen(); };
    mnuMuokkaaJarjesta.Click = [this] { KoMuokkaa::AakkostaPysyvasti(*this); };
    mnuMuokkaaNaytaKaikkiSarat.Click = [this] { EuroBasYht2::se_AvaaGridSarat(*this); };

    mnuTyovaiheAsiakaskortisto.Click = [this] {
        vaihdaTyovaihe(QStringLiteral("ak"), 5014, QStringLiteral("mnuTyovaiheAsiakaskortisto_Click"));
    };
    mnuTyovaiheTuotekortisto.Click = [this] {
        vaihdaTyovaihe(QStringLiteral("tk"), m_laji == Laji::Tuote ? 5145 : 5016,
                       QStringLiteral("mnuTyovaiheTuotekortisto_Click"));
    };
    mnuTyovaiheToimittajakortisto.Click = [this] {
        vaihdaTyovaihe(QStringLiteral("mk"), 5145, QStringLiteral("mnuTyovaiheToimittajakortisto_Click"));
    };
    mnuTyovaiheMyynti.Click = [this] {
        vaihdaTyovaihe(QStringLiteral("my"), 5145, QStringLiteral("mnuTyovaiheMyynti_Click"));
    };
    mnuTyovaiheOsto.Click = [this] {
        vaihdaTyovaihe(QStringLiteral("os"), 5145, QStringLiteral("mnuTyovaiheOsto_Click"));
    };
    mnuPikakortistoTasta.Click = [] { Tyovaihe::PikakortistoTasta(); };
    mnuPikakortistoValitusta.Click = [] { Tyovaihe::PikakortistoValitusta(); };
    mnuYritysVaihdaYritys.Click = [this] { vaihdaYritys(); };

    mnuIkkunaVainLaskunSyotto.Click = [this] {
        suojaa(5008, QStringLiteral("mnuIkkunaVainLaskunSyotto_Click"), [this] {
            // Picks the order window that belongs with the register: sales for customers,
            // purchases for suppliers, and that of the current stage for products. If there is
            // none, or it holds no form, nothing happens.
            Tilausikkunat::Tilausikkuna* ikkuna = nullptr;
            if (m_laji == Laji::Asiakas)
                ikkuna = Tilausikkunat::myyntitilaus();
            else if (m_laji == Laji::Toimittaja)
                ikkuna = Tilausikkunat::ostotilaus();
            else
                ikkuna = Tilausikkunat::vaiheenIkkuna();
            if (ikkuna && ikkuna->ikkuna) ikkuna->ikkuna->setWindowState(forms::vbMaximized);
        });
    };
    mnuIkkunaSyottoJaKortistot.Click = [this] {
        suojaa(5007, QStringLiteral("mnuIkkunaSyottoJaKortistot_Click"), [this] {
            // A maximized child covers the others in the main window, so it is restored before the
            // callback lays the windows out.
            setWindowState(forms::vbNormal);
            if (Kortistoikkunat::liitokset().ikkunatSuositusasetelmaan)
                Kortistoikkunat::liitokset().ikkunatSuositusasetelmaan();
        });
    };
    // Shared by the three items below, which copy it into their handlers because this local is
    // gone when they are clicked. Without a main window nothing is arranged.
    auto jarjesta = [this](int koodi, const QString& rutiini, int tapa) {
        suojaa(koodi, rutiini, [tapa] {
            if (forms::MDIForm* mdi = forms::MainWindow()) mdi->Arrange(tapa);
        });
    };
    mnuIkkunaLimittain.Click = [jarjesta] {
        jarjesta(5006, QStringLiteral("mnuIkkunaLimittain_Click"), forms::vbCascade);
    };
    mnuIkkunaVierekkain.Click = [jarjesta] {
        jarjesta(5009, QStringLiteral("mnuIkkunaVierekkain_Click"), forms::vbTileHorizontal);
    };
    mnuIkkunaJarjesta.Click = [jarjesta] {
        jarjesta(5005, QStringLiteral("mnuIkkunaJarjesta_Click"), forms::vbArrangeIcons);
    };
    // Unlike the automatic storing at closing, this happens on request; in a product window
    // outside the stages "my" and "os" both this item and the next do nothing.
    mnuIkkunaTallennaPaikat.Click = [this] {
        if (!paikkatiedosto().isEmpty()) EuroBasYhteinen::se_TallennaIkkunoidenPaikat(paikkatiedosto());
    };
    mnuIkkunaLuePaikat.Click = [this] {
        if (!paikkatiedosto().isEmpty()) EuroBasYhteinen::se_LueIkkunoidenPaikat(paikkatiedosto());
    };
    mnuOhjeEtatuki.Click = [] { kaukotuki::skauko_KaynnistaAsenna(); };
    mnuOhjeOhjekirja.Click = [] { EuroBasYhteinen::se_AvaaNettisivu(3); };
    mnuTukisivut.Click = [] { EuroBasYhteinen::se_AvaaNettisivu(0); };
    mnuOhjePaivita.Click = [] { EuroBasYhteinen::se_AvaaNettisivu(1); };
    mnuOhjeTietoja.Click = [this] {
        // The dialog is modal, so Show returns when it is closed and failures during its use still
        // fall under suojaa.
        suojaa(5010, QStringLiteral("mnuOhjeTietoja_Click"),
               [] { forms::instance<frmTietoja>().Show(forms::vbModal); });
    };
}
