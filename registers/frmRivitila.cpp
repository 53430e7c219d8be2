/*
 * Shows the open register as one editable grid and connects its menus to the register commands.
 * Form_Load binds datKortisto to the shared KoGlobaalit::gKortistoRs; after that the grid's events
 * do the work, with a cell checked before it is stored and the auxiliary windows synchronised
 * after a cell change or a move to another row. Range selection is spread over three events that
 * share m_ankkuri and two global flags: the selection change keeps the anchor, the mouse press
 * notes Shift and the row change fills the range. KoGlobaalit::gKortistoTyyppi steers the width
 * file, the search hint and some menus, so it must be set before the form loads.
 */
#include "registers/frmRivitila.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "output/RsLeikepoyta.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "registers/EuroBasYhteinenCsv.h"
#include "registers/KoAstuoteNumerot.h"
#include "registers/KoAstuoteVarasto.h"
#include "registers/KoGlobaalit.h"
#include "registers/KoHaku.h"
#include "registers/KoMuokkaa.h"
#include "registers/KoRsTulosta.h"
#include "registers/KoSiirto.h"
#include "registers/KoTiedosto.h"
#include "registers/Kortistoikkuna.h"
#include "registers/PiilotetutKomennot.h"
#include "registers/Poiminta.h"
#include "registers/Tilikysymys.h"
#include "registers/frmHaku.h"
#include "registers/frmRajaus.h"
#include "shell/Kaynnistys.h"
#include "shell/Roolit.h"

namespace KoGlobaalit {
bool gVaihtoPohjassa = false;
bool gAluevalintaKaynnissa = false;
namespace {
// The comma expression registers the reset during static initialisation, and the constant itself
// only gives that call a place to run. addSharedStateReset must therefore work before other files'
// static objects are sure to be ready.
const bool g_reset = (Globaalit::addSharedStateReset([] {
                          gVaihtoPohjassa = false;
                          gAluevalintaKaynnissa = false;
                      }),
                      true);
}
} // namespace KoGlobaalit

namespace {
const QString kModuuli = QStringLiteral("frmRivitila");

// Runs a step of the load; a missing field, column or menu item (3265, 9) only skips it.
template <typename F> void ohitettava(F&& askel) {
    try {
        askel();
    } catch (const korvio::RuntimeError& e) {
        // A skipped error abandons the step from the failing point on, while what it had already
        // done stays. Any other error is rethrown to the caller.
        if (e.number != korvio::err::ItemNotInCollection && e.number != korvio::err::SubscriptOutOfRange) throw;
    }
}
} // namespace

frmRivitila::frmRivitila() : Form(QStringLiteral("frmRivitila")) {
    setMDIChild(true);
    setCaption(QStringLiteral("Rivitila"));
    Move(0, 0, 9000, 6000);
    // The data control only links the recordset to the grid, so the user never sees it. The
    // recordset itself arrives in Form_Load.
    datKortisto.setVisible(false);
    SSPanel1.setBevelOuter(0);
    grdRivitila.setDataSource(&datKortisto);
    grdRivitila.setAllowAddNew(true);
    grdRivitila.setAllowDelete(true);
    // Tab walks the cells of a row and on to the next row, as typing a register row wants.
    grdRivitila.setTabAction(forms::dbgGridNavigation);
    // Items 0 to 8 get the access keys 1 to 9, and item 9 becomes "Tuloste 10" with 0 as its key.
    // These captions remain wherever Form_Load finds no name of the user's own.
    for (int i = 0; i < 10; ++i)
        mnuOmatulosteTuloste[i].setCaption(i < 9 ? QStringLiteral("Tuloste &%1").arg(i + 1)
                                                 : QStringLiteral("Tuloste 1&0"));
    mnuTulostaVarastotilanne.setShortcut(QStringLiteral("{F2}"));
    mnuOsoitteisto.setVisible(false);
    mnuOsoitteisto.Click = [] {
        EuroBasYht2::suojattu(60, kModuuli, QStringLiteral("mnuOsoitteisto_Click"), [] {
            KoRsTulosta::ajaPiilotettu(KoRsTulosta::tulostusHooks().osoitteisto, QStringLiteral("frmRivitila"));
        });
    };
    mnuOmatulosteTk1.each([](forms::Menu& m) {
        const int n = m.Index();
        m.setCaption(n < 9 ? QStringLiteral("Tuloste &%1").arg(n + 1) : QStringLiteral("Tuloste 1&0"));
        m.setVisible(false);
        m.Click = [n] {
            EuroBasYht2::suojattu(4046, QStringLiteral("KoRsTulosta"), QStringLiteral("OmatulosteTk"), [n] {
                KoRsTulosta::ajaPiilotettu(KoRsTulosta::tulostusHooks().omatulosteTk, QStringLiteral("frmRivitila"), n);
            });
        };
    });
    mnuIkkunaLista();

    mnuTiedostoAvaa.Click = [] {
        EuroBasYht2::suojattu(64, kModuuli, QStringLiteral("mnuTiedostoAvaa_Click"),
                              [] { KoTiedosto::TiedostoAvaa(); });
    };
    mnuTiedostoLopeta.Click = [] {
        EuroBasYht2::suojattu(65, kModuuli, QStringLiteral("mnuTiedostoLopeta_Click"),
                              [] { KoTiedosto::TiedostoLopeta(); });
    };
    mnuMuokkaaEtsi.Click = [this] { mnuMuokkaaEtsi_Click(); };
    mnuMuokkaaNaytaSarat.Click = [this] { EuroBasYht2::se_AvaaGridSarat(*this); };
    // The method picked from the popup menu goes into the current cell. Edit mode is switched on
    // first so that the text counts as typing; the cell is left in edit mode and nothing is stored
    // here, unlike in kirjoitaSoluun.
    valikot.taydennysmenetelmaValittu = [this](const QString& menetelma) {
        grdRivitila.setEditActive(true);
        grdRivitila.setText(menetelma);
    };
    kytkeMuidenValikot();

    // peru is passed on by reference: when the handler sets it to 1, the grid drops its own update
    // of the cell.
    grdRivitila.BeforeColUpdate = [this](int sarake, const QVariant&, int& peru) {
        grdRivitila_BeforeColUpdate(sarake, peru);
    };
    grdRivitila.AfterColUpdate = [this](int sarake) {
        EuroBasYht2::suojattu(4087, kModuuli, QStringLiteral("grdRivitila_AfterColUpdate"), [&] {
            KoTiedosto::SynkronoiApukortistot();
            // A product's VAT rate typed outside the company's VAT table is named; it stays.
            if (KoGlobaalit::gKortistoTyyppi == QLatin1String("tuote") && sarake >= 0 &&
                sarake < grdRivitila.ColumnCount() &&
                grdRivitila.Columns(sarake).DataField() == QLatin1String("ALVkoodi"))
                Poiminta::se_VaroitaAlvKannanPuuttuessa(grdRivitila.Columns(sarake).Text());
        });
    };
    grdRivitila.AfterInsert = [this] { grdRivitila_AfterInsert(); };
    grdRivitila.SelChange = [this](int&) { grdRivitila_SelChange(); };
    grdRivitila.RowColChange = [this](const QVariant&, int) { grdRivitila_RowColChange(); };
    grdRivitila.MouseDown = [this](int painike, int vaihto, double, double) {
        grdRivitila_MouseDown(painike, vaihto);
    };
    datKortisto.Reposition = [this] { datKortisto_Reposition(); };
}

void frmRivitila::mnuTarrat_Click() {
    EuroBasYht2::suojattu(63, kModuuli, QStringLiteral("mnuTarrat_Click"), [] {
        // The label command is run without arguments, so the window it is started from is recorded
        // in the global first.
        KoRsTulosta::gTarraIkkuna = QStringLiteral("frmRivitila");
        KoRsTulosta::ajaPiilotettu(KoRsTulosta::tulostusHooks().osoitetarrat);
    });
}

void frmRivitila::mnuIkkunaLista() {
    valikot.mnuIkkuna.setWindowList(true);
}

// An empty result means that this register type keeps no column widths, and the callers then
// neither read nor save them. Form_Load and Form_Unload each ask anew, so the type must not change
// in between, or the widths would go to the other register's file.
QString frmRivitila::leveystiedosto() const {
    if (KoGlobaalit::gKortistoTyyppi == QLatin1String("tuote")) return gFirmanPolku + QStringLiteral("levtkkor.oma");
    if (KoGlobaalit::gKortistoTyyppi == QLatin1String("asiakas"))
        return gFirmanPolku + QStringLiteral("levakkor.oma");
    return {};
}

void frmRivitila::Eurolaskin() {
    KoTiedosto::aja(KoTiedosto::piilotetutKomennot().eurolaskin);
}

void frmRivitila::Form_Load() {
    EuroBasYht2::suojattu(47, kModuuli, QStringLiteral("Form_Load"), [this] {
        Aloitus::AsetaConnect(*this);
        for (int n = 0; n <= 9; ++n) {
            // Menu item n takes its name from file n: aktulos3.oma renames the item with index 3,
            // which would otherwise read "Tuloste 4". An empty name leaves the constructor's
            // caption.
            const QString nimi = EuroBasYht2::fe_LueIni(
                gFirmanPolku + QStringLiteral("aktulos%1.oma").arg(n), {}, QStringLiteral("txtMenuNimi"));
            if (!nimi.isEmpty()) mnuOmatulosteTuloste[n].setCaption(nimi);
        }
        valikot.mnuTyovaihe.setVisible(Aloitus::gYritysAvattu);
        valikot.mnuYritys.setVisible(Aloitus::gYritysAvattu);
        valikot.piilotaPuuttuvatTyovaiheet();
        KoRsTulosta::HarmaaTarratIlmanTulostusta(mnuTarratArkille);
        // The order matters: the recordset gives the grid its fields, ReBind builds the columns
        // from them, and only then can captions, formats and widths be set on those columns.
        datKortisto.setRecordset(KoGlobaalit::gKortistoRs);
        grdRivitila.ReBind();
        ohitettava([this] { asetaOtsikot(); });
        mnuTulostaVarastotilanne.setVisible(false);
        const QString leveydet = leveystiedosto();
        if (KoGlobaalit::gKortistoTyyppi == QLatin1String("tuote"))
            mnuTulostaVarastotilanne.setVisible(true);
        if (!leveydet.isEmpty()) ohitettava([&] { EuroBasYht2::se_LueGridLeveydet(*this, leveydet); });
        // Called directly so that the panel and the grid fill the window from the start instead of
        // keeping their design sizes.
        Form_Resize();
    });
}

void frmRivitila::asetaOtsikot() {
    const QString raha = EuroBasYht2::fe_Rahayksikko();
    for (int i = 0; i < grdRivitila.ColumnCount(); ++i) {
        forms::GridColumn& c = grdRivitila.Columns(i);
        const QString kentta = c.DataField();
        // Only the caption changes; the column stays bound to the same field. With EUR as the
        // currency unit, a field named Hintamk would be headed HintaEUR. The test ignores case, so
        // an ending MK is replaced too.
        if (kentta.endsWith(QLatin1String("mk"), Qt::CaseInsensitive))
            c.setCaption(kentta.left(kentta.size() - 2) + raha);
        if (Kortistoikkunat::onRahakentta(kentta)) c.setNumberFormat(QStringLiteral("0.00"));
    }
    // The count is tested first because index 17 exists only with at least 18 columns. The field
    // name is tested as well, so that a table with another layout keeps its own caption there.
    if (grdRivitila.ColumnCount() > 17 && grdRivitila.Columns(17).DataField() == QLatin1String("Vapaa1"))
        grdRivitila.Columns(17).setCaption(QStringLiteral("Maksuehto"));
}

void frmRivitila::Form_Resize() {
    EuroBasYht2::suojattu(48, kModuuli, QStringLiteral("Form_Resize"), [this] {
        // A minimised or zero-sized window is left alone, so the controls keep their last usable
        // size. The grid lies inside the panel, which is why both are placed at 0, 0.
        if (WindowState() == forms::vbMinimized) return;
        if (ScaleWidth() <= 0 || ScaleHeight() <= 0) return;
        SSPanel1.Move(0, 0, ScaleWidth(), ScaleHeight());
        grdRivitila.Move(0, 0, ScaleWidth(), ScaleHeight());
    });
}

// Cancel is touched only for the close box; an unload started from code goes through.
void frmRivitila::Form_QueryUnload(int& Cancel, int UnloadMode) {
    // The register's windows go together, when the register, the stage or the company
    // changes; the close box alone would leave half a register on screen.
    if (UnloadMode == forms::vbFormControlMenu) Cancel = 1;
}

void frmRivitila::Form_Unload(int&) {
    EuroBasYht2::suojattu(49, kModuuli, QStringLiteral("Form_Unload"), [this] {
        const QString leveydet = leveystiedosto();
        if (!leveydet.isEmpty()) EuroBasYht2::se_TallennaGridLeveydet(*this, leveydet);
    });
}

void frmRivitila::grdRivitila_BeforeColUpdate(int sarake, int& peru) {
    // The error is caught here because it must do more than be reported: the catch also sets peru,
    // so a value whose checks failed midway is not stored.
    try {
        forms::DataRecordset rs = datKortisto.Recordset();
        const QString kentta = grdRivitila.Columns(sarake).DataField();
        // 1. An emptied number is stored as Null; the text "" would not convert.
        if (grdRivitila.Text().isEmpty() && !rs.isNothing() && !kentta.isEmpty()) {
            // Only these four number types are turned into Null. An emptied field of any other
            // type goes on to the steps below.
            const db::FieldType tyyppi = rs.Fields(kentta).Type();
            if (tyyppi == db::dbInteger || tyyppi == db::dbLong || tyyppi == db::dbSingle ||
                tyyppi == db::dbDouble) {
                // With no edit open on the row, the Null needs its own Edit and Update and is
                // stored at once.
                if (rs.getEditMode() == db::dbEditNone) {
                    rs.Edit();
                    rs.Fields(kentta).setValue(QVariant());
                    rs.Update();
                } else {
                    // The row is being edited or added: the Null goes with the row.
                    rs.Fields(kentta).setValue(QVariant());
                }
                // The update is cancelled although the Null was accepted; otherwise the grid would
                // go on to write its empty text over it.
                peru = 1;
                return;
            }
        }
        // 2. "." or "," copies the cell above.
        EuroBasYht2::se_TrueGridPisteellaKopiointi2(grdRivitila);
        // 3. An account number that fails the check is accepted only when the user says so.
        if (grdRivitila.Columns(sarake).Caption() == QLatin1String("Tili") &&
            !Tilikysymys::hyvaksytaanko(grdRivitila.Text()))
            peru = 1;
    } catch (const korvio::RuntimeError&) {
        EuroBasYht2::se_Pulma(4088, kModuuli, QStringLiteral("grdRivitila_BeforeColUpdate"));
        peru = 1;
    }
}

void frmRivitila::grdRivitila_AfterInsert() {
    try {
        forms::DataRecordset rs = datKortisto.Recordset();
        if (rs.isNothing()) return;
        // The new row is looked for at the end of the recordset, so the numbering relies on an
        // added row being placed last.
        rs.MoveLast();
        // Only a blank number is filled in; one the user typed is kept. The free number is sought
        // in the table gKortistoTaulu of gdbKortisto, not among the rows of the recordset, which
        // may be just a subset.
        if (rs.Fields(QStringLiteral("numero")).text().trimmed().isEmpty()) {
            const QString numero = KoAstuote::VapaaMyyjanumero(KoGlobaalit::gdbKortisto, KoGlobaalit::gKortistoTaulu,
                                                               QStringLiteral("Numero"));
            rs.Edit();
            rs.Fields(QStringLiteral("numero")).setValue(numero);
            rs.Update();
        }
    } catch (const korvio::RuntimeError& e) {
        if (e.number == korvio::err::ItemNotInCollection) return; // no "Numero" field: nothing to number
        EuroBasYht2::se_Pulma(e, 4085, kModuuli, QStringLiteral("grdRivitila_AfterInsert"));
    }
}

void frmRivitila::grdRivitila_SelChange() {
    try {
        // Filling a range changes the selection itself. Without this exit those changes would move
        // the anchor while RowColChange is still working from it.
        if (KoGlobaalit::gAluevalintaKaynnissa) return;
        db::Recordset rs = datKortisto.Recordset();
        if (rs.isNothing()) return;
        // A position before the first or after the last row has no bookmark to keep. The error
        // raised here is caught below and ends the method quietly, leaving the previous anchor in
        // force.
        if (rs.Eof() || rs.Bof()) korvio::raise(korvio::err::NoCurrentRecord);
        m_ankkuri = forms::toVariant(rs.getBookmark());
    } catch (const korvio::RuntimeError& e) {
        if (e.number == korvio::err::NoCurrentRecord) return;
        EuroBasYht2::se_Pulma(e, 3998, kModuuli, QStringLiteral("grdRivitila_SelChange"));
    }
}

void frmRivitila::grdRivitila_MouseDown(int painike, int vaihto) {
    // The flag is only set here; RowColChange clears it. The mask test also accepts Shift held
    // together with other keys.
    if (vaihto & forms::vbShiftMask) KoGlobaalit::gVaihtoPohjassa = true;
    // The column count is tested before the current column is read, as a grid without columns has
    // none. The choice made in the menu comes back through taydennysmenetelmaValittu.
    if (painike == forms::vbRightButton && gTyovaihe == QLatin1String("tk") && grdRivitila.ColumnCount() > 0 &&
        grdRivitila.Columns(grdRivitila.Col()).DataField() == QStringLiteral("Täydennysmenetelmä"))
        PopupMenu(valikot.mnuTaydennysmenetelma);
}

void frmRivitila::grdRivitila_RowColChange() {
    using namespace KoGlobaalit;
    // Ordinary moves end here; only a row change after a press with Shift goes on.
    if (!gVaihtoPohjassa) return;
    try {
        db::Recordset rs = datKortisto.Recordset();
        // The clone walks the rows on its own position, so the grid's current row stays where the
        // user clicked.
        db::Recordset klooni = rs.Clone();
        gAluevalintaKaynnissa = true;
        const db::Bookmark kohde = rs.getBookmark();
        const int kohdePaikka = rs.AbsolutePosition();
        const bool ankkuriOn = m_ankkuri.isValid();
        if (ankkuriOn) klooni.setBookmark(forms::toBookmark(m_ankkuri));
        else klooni.setBookmark(kohde);
        const int ankkuriPaikka = klooni.AbsolutePosition();
        forms::GridSelBookmarks& valitut = grdRivitila.SelBookmarks();
        // The positions decide the direction. From anchor 2 to target 5 the loop adds 2, 3 and 4
        // going forward; from anchor 5 to target 2 it adds 5, 4 and 3 going back. Rows already
        // selected are not added twice.
        const bool eteen = ankkuriPaikka < kohdePaikka;
        while (!klooni.Eof() && !klooni.Bof() && klooni.getBookmark() != kohde) {
            const QVariant kirjanmerkki = forms::toVariant(klooni.getBookmark());
            if (!valitut.contains(kirjanmerkki)) valitut.Add(kirjanmerkki);
            if (eteen) klooni.MoveNext();
            else klooni.MovePrevious();
        }
        // The loop stops on reaching the target without adding it, so the target is added here.
        if (!valitut.contains(forms::toVariant(kohde))) valitut.Add(forms::toVariant(kohde));
    } catch (const korvio::RuntimeError& e) {
        // A row deleted meanwhile simply ends the fill.
        if (e.number != korvio::err::RecordDeleted) EuroBasYht2::se_Pulma(e, 9900, kModuuli, QStringLiteral("grdRivitila_RowColChange"));
    }
    // Cleared after the catch so that a caught error resets them too. A flag left on would stop
    // SelChange from keeping the anchor, or make the next plain row change fill a range.
    gAluevalintaKaynnissa = false;
    gVaihtoPohjassa = false;
}

void frmRivitila::datKortisto_Reposition() {
    try {
        if (gTyovaihe == QLatin1String("tk")) {
            db::Recordset rs = datKortisto.Recordset();
            if (!rs.isNothing() && !rs.Eof() && !rs.Bof())
                mnuTulostaVarastotilanne.setCaption(QStringLiteral("&Tuotteen ") +
                                                    rs.Fields(QStringLiteral("Tuotenumero")).text() +
                                                    QStringLiteral(" varastotilanne ruudulla..."));
        }
        // This shares the try block with the caption, so an error in reading the product number
        // also skips the synchronising for this move.
        KoTiedosto::SynkronoiApukortistot();
    } catch (const korvio::RuntimeError&) {
        // A move that leaves the caption or an auxiliary window behind is no reason to stop
        // the user; the next move tries again.
    }
}

void frmRivitila::kirjoitaSoluun(int sarake, const QString& arvo) {
    // The column is chosen first because edit mode and text apply to the current cell. Leaving
    // edit mode passes the text through the cell checks, and Update then stores the row.
    grdRivitila.setCol(sarake);
    grdRivitila.setEditActive(true);
    grdRivitila.setText(arvo);
    if (grdRivitila.EditActive()) grdRivitila.setEditActive(false);
    grdRivitila.Update();
}

void frmRivitila::mnuMuokkaaEtsi_Click() {
    EuroBasYht2::suojattu(52, kModuuli, QStringLiteral("mnuMuokkaaEtsi_Click"), [] {
        KoGlobaalit::gHakuKohde = QStringLiteral("myyjäkortisto");
        frmHaku& haku = forms::instance<frmHaku>();
        // The hint shows field names that fit the register: Tuotenumero and Nimike for products,
        // Numero and Nimi for customers and suppliers. Other types keep the dialog's own text. It
        // is set before Show, because a modal Show returns only once the dialog is gone.
        if (KoGlobaalit::gKortistoTyyppi == QLatin1String("tuote"))
            haku.Label4.setCaption(
                QStringLiteral("SQL-ehto esim. [Tuotenumero] BETWEEN '1001' AND '1099' ORDER BY Nimike"));
        else if (KoGlobaalit::gKortistoTyyppi == QLatin1String("asiakas") ||
                 KoGlobaalit::gKortistoTyyppi == QLatin1String("toimittaja"))
            haku.Label4.setCaption(QStringLiteral("SQL-ehto esim. [Numero] BETWEEN '1001' AND '1099' ORDER BY Nimi"));
        haku.Show(forms::vbModal);
    });
}

void frmRivitila::kytkeMuidenValikot() {
    mnuTiedostoYhdista.Click = [] {
        EuroBasYht2::suojattu(68, kModuuli, QStringLiteral("mnuTiedostoYhdista_Click"),
                              [] { KoTiedosto::YhdistaKortisto(); });
    };
    mnuTiedostoYhdistaDOS.Click = [] {
        EuroBasYht2::suojattu(69, kModuuli, QStringLiteral("mnuTiedostoYhdistaDOS_Click"),
                              [] { KoTiedosto::YhdistaDOSkortisto(); });
    };
    mnuTiedostoYhdistaCsv.Click = [] { EuroBasYhteinen::se_RsYhdistaCsv(KoGlobaalit::gKortistoRs); };
    mnuTiedostoTallennaCsv.Click = [this] {
        db::Recordset rs = datKortisto.Recordset();
        if (rs.isNothing()) return;
        // Rows are read through a clone, so writing them out does not move the grid's current row.
        // Copying to the clipboard does the same.
        db::Recordset klooni = rs.Clone();
        EuroBasYhteinen::se_RsLevylleCsv(klooni);
    };
    mnuMuokkaaKopioi.Click = [] {
        db::Recordset klooni = KoGlobaalit::gKortistoRs.Clone();
        EuroBasYht2::se_RsLeikepoydalle(klooni);
    };
    mnuMuokkaaLiita.Click = [] {
        // Pasting works on the shared recordset itself, not on a clone, and the views are
        // refreshed afterwards.
        EuroBasYht2::se_RsLeikepoydalta(KoGlobaalit::gKortistoRs);
        KoTiedosto::se_PaivitaNakymat();
    };
    mnuMuokkaaKorvaa.Click = [] { KoMuokkaa::NaytaKorvaa(); };
    mnuMuokkaaKorvaaEnter.Click = [this] { KoMuokkaa::KorvaaEnterJaSarkain(datKortisto); };
    mnuMuokkaaMuutaTietoa.Click = [this] {
        db::Recordset rs = datKortisto.Recordset();
        if (rs.isNothing()) return;
        KoMuokkaa::NaytaMuutaTietoa(rs.Clone());
    };
    mnuMuokkaaLisaaEteen.Click = [this] { KoMuokkaa::LisaaEteen(datKortisto); };
    mnuMuokkaaPoista.Click = [this] { KoMuokkaa::PoistaValitutRivit(grdRivitila, datKortisto); };
    mnuMuokkaaJarjestaPysyvasti.Click = [this] { KoMuokkaa::AakkostaPysyvasti(*this); };
    // The hidden register commands.
    for (forms::Menu* m : {&mnuTiedostoUusi, &mnuTiedostoTallennaDOS, &mnuMuokkaaJarjesta})
        m->setVisible(false);
    mnuTiedostoUusi.Click = [] {
        EuroBasYht2::suojattu(67, kModuuli, QStringLiteral("mnuTiedostoUusi_Click"),
                              [] { KoTiedosto::aja(KoTiedosto::piilotetutKomennot().tiedostoUusi); });
    };
    mnuTiedostoTallennaDOS.Click = [] {
        EuroBasYht2::suojattu(66, kModuuli, QStringLiteral("mnuTiedostoTallennaDOS_Click"),
                              [] { KoTiedosto::TallennaDOSkortistoksi(QStringLiteral("rivitila")); });
    };
    mnuMuokkaaJarjesta.Click = [] {
        EuroBasYht2::suojattu(56, kModuuli, QStringLiteral("mnuMuokkaaJarjesta_Click"), [] {
            const auto& jarjesta = KoTiedosto::piilotetutKomennot().jarjestaValiaikaisesti;
            // The temporary sort takes an argument, so it is wrapped in a call without one. If no
            // command has been set, an empty function is passed instead. The explicit
            // std::function is needed because a lambda and nullptr have no common type.
            KoTiedosto::aja(jarjesta ? std::function<void()>([&] { jarjesta(false); }) : nullptr);
        });
    };
    mnuTarratArkille.Click = [] { KoRsTulosta::TarratArkille(QStringLiteral("frmRivitila")); };
    mnuTulostaVarastotilanne.Click = [this] {
        db::Recordset rs = datKortisto.Recordset();
        // The product number can be read only from a current row, so an empty register or a
        // position outside the rows ends the command.
        if (rs.isNothing() || rs.Eof() || rs.Bof()) return;
        KoAstuote::VarastotilanneTuotteelle(rs.Fields(QStringLiteral("Tuotenumero")).text());
    };
    mnuOmatulosteTuloste.each([](forms::Menu& m) {
        m.Click = [i = m.Index()] { KoRsTulosta::OmatulosteAk(QStringLiteral("frmRivitila"), i); };
    });
    // Both subset dialogs are modal and start the restriction themselves, so no result is fetched
    // here after Show.
    mnuOsakortistoValitse.Click = [] {
        EuroBasYht2::suojattu(61, kModuuli, QStringLiteral("mnuOsakortistoValitse_Click"),
                              [] { forms::instance<frmRajaus>().Show(forms::vbModal); });
    };
    mnuOsakortistoValitseSQL.Click = [] {
        EuroBasYht2::suojattu(62, kModuuli, QStringLiteral("mnuOsakortistoValitseSQL_Click"),
                              [] { forms::instance<frmRajausSQL>().Show(forms::vbModal); });
    };
}
