// The pickers of the search-result window: a chosen hit into a party block of the order
// window (with the linked party from the card) or into the current product row.
#include "orders/calc/Hakutulos.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "orders/calc/Hinnat.h"
#include "orders/calc/RekisteriinTallennus.h"
#include "orders/calc/SyottoRivilaskenta.h"
#include "orders/calc/frmLsHakutulos.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"
#include "registers/Poiminta.h"
#include "registers/Tilausikkunat.h"
#include "registers/frmAsiakas.h"
#include "registers/frmToimittaja.h"
#include "registers/frmTuote.h"

namespace {

// The index is the block row and the text is the column name, the same in the search result and on
// the register card. Callers pass 5 or 6 rows; 5 leaves out Y-tunnus, and more than 6 would read
// past the end.
const char* const kPoiminnanOsoiteKentat[] = {"Nimi", "Lisänimi", "Osoite", "Paikka", "Puhelin", "Y-tunnus"};

// Turns a missing window or control into a runtime error, which the code that runs the picker
// logs, instead of a null access further on.
void vaadiPoimintaan(const void* osoitin) {
    if (!osoitin) korvio::raise(korvio::err::ObjectVariableNotSet);
}

// A column of the hit with trailing blanks removed; a column the search did not store
// (the delivery search has no Y-tunnus) reads as "".
QString osumasta(db::Recordset& osuma, const char* kentta) {
    const QString nimi = QString::fromUtf8(kentta);
    if (osuma.getFields().indexOf(nimi) < 0) return QString();
    return rt::RTrim(osuma[nimi].text());
}

// The number is compared as text, so it is quoted.
QString numeroehto(const QString& numero) {
    return QStringLiteral("Numero = ") + db::sql::quote(numero);
}

// Moves the register window to the card of the hit: by its number, or, for a card stored
// without one (the supplier register gives a new card none), by the values the search
// copied from it, so that what is read from the card next is that card's own.
void kortilleOsumasta(forms::DataRecordset rs, db::Recordset& osuma) {
    // The recordset comes by value, yet callers test NoMatch on their own copy afterwards: the
    // copies have to share one position.
    const QString n = osumasta(osuma, "Numero");
    if (!n.isEmpty()) {
        rs.FindFirst(numeroehto(n));
        return;
    }
    QStringList ehdot;
    for (int i = 0; i < osuma.FieldCount(); ++i) {
        const QString nimi = osuma.Fields(i).Name();
        if (nimi == QLatin1String("Pikavalinta")) continue;
        const QString kentta = QLatin1Char('[') + nimi + QLatin1Char(']');
        const QString arvo = osuma.Fields(i).text();
        // The search leaves a null column null and its text reads as "", so an empty value must
        // match both null and ''. A hit with no number and the name Virta gives (IsNull([Numero])
        // OR [Numero] = '') AND [Nimi] = 'Virta', and so on for the other columns. Cards alike in
        // all these columns cannot be told apart; the first one is taken.
        ehdot << (arvo.isEmpty() ? QStringLiteral("(IsNull(") + kentta + QStringLiteral(") OR ") + kentta +
                                       QStringLiteral(" = '')")
                                 : kentta + QStringLiteral(" = ") + db::sql::quote(arvo));
    }
    rs.FindFirst(ehdot.join(QStringLiteral(" AND ")));
}

// This is the recordset of the register window itself, so a FindFirst on it changes the card that
// window stands on.
forms::DataRecordset asiakkaat() {
    return forms::instance<frmAsiakas>().datAsiakas.Recordset();
}

forms::DataRecordset toimittajat() {
    return forms::instance<frmToimittaja>().datToimittaja.Recordset();
}

// Block rows 0..n-1 from the card the recordset stands on, or emptied when it found none.
void lohkoKortista(Tilausikkunat::Otsikkotaulu& lohko, int n, db::Recordset& kortti, bool loytyi) {
    // Without a card the rows get empty strings, so the previous party's address does not remain
    // beside the new number.
    for (int i = 0; i < n; ++i)
        lohko(i, 1) = loytyi ? kortti[kPoiminnanOsoiteKentat[i]].Value() : QVariant(QString());
}

// Each of the n rows is written, with "" for a column the search did not store, so nothing of the
// earlier party is left in them.
void lohkoOsumasta(Tilausikkunat::Otsikkotaulu& lohko, int n, db::Recordset& osuma) {
    for (int i = 0; i < n; ++i)
        lohko(i, 1) = osumasta(osuma, kPoiminnanOsoiteKentat[i]);
}

// A window may lack the grid; the header array has then been changed all the same.
void paivita(forms::Grid* grid) {
    if (grid) grid->Refresh();
}

// A missing or disabled control is passed over and the focus stays where it was.
void kohdistus(forms::Control* c) {
    if (c && c->isEnabledInForm()) c->SetFocus();
}

// The header rows of the first sales block that a customer card fills (rows 2 to 7 and
// 11 to 14, when the header-field settings name a card column for them).
void tyhjennaKortinRivit(Myyntitilausikkuna& w) {
    // A row whose setting names no card column keeps its value, because it did not come from a
    // card. The loop ends at the array's last row: with 7 rows, i = 2 to 6 are looked at, 7 ends
    // it.
    const QString asetukset = gFirmanPolku + QStringLiteral("myots.oma");
    for (int i = 2; i <= 14; ++i) {
        if (i >= 8 && i <= 10) continue;
        if (i >= gMyOts1.riveja()) break;
        const QString kentta =
            EuroBasYht2::fe_IniLue(asetukset, QString(), QStringLiteral("cboAkKentta(%1)").arg(i));
        if (!kentta.isEmpty()) gMyOts1(i, 1) = QString();
    }
    paivita(w.grdMyOts1);
}

// Fills the billing party from the hit and, when the option is on, the delivery party its card
// names. The linked party is handled first and the picked one last, so the register and the focus
// end on the picked customer.
void laskOs(db::Recordset& osuma) {
    Myyntitilausikkuna* w = Tilausikkunat::myyntitilaus();
    vaadiPoimintaan(w);
    const QString n = osumasta(osuma, "Numero");
    w->txtAsno->setText(n);
    if (Poiminta::fe_OptioPaalla(QStringLiteral("toimos.oma"), QStringLiteral("chkHaeToimOs"))) {
        forms::DataRecordset rs = asiakkaat();
        kortilleOsumasta(rs, osuma);
        if (rs.NoMatch()) {
            // No card: the memo box and the card-filled header rows are of the last customer.
            if (w->txtAsiakkaanMuistio1) w->txtAsiakkaanMuistio1->setText(QString());
            tyhjennaKortinRivit(*w);
        } else {
            const QString toimitus = rs["Toimitusosoite"].text();
            // A delivery number already in the box wins over the one on the card, so a delivery
            // party chosen earlier is not overwritten.
            if (!rt::Trim(toimitus).isEmpty() && rt::Trim(w->txtToimAsno->Text()).isEmpty()) {
                w->txtToimAsno->setText(toimitus);
                kohdistus(w->txtToimAsno);
                // Moves the same register recordset on to the linked card. If customer 100 names
                // 200 as its delivery address, the register stands on 200 from here, and the
                // delivery block is filled from that card, or emptied when 200 does not exist.
                rs.FindFirst(numeroehto(toimitus));
                lohkoKortista(gToimOs, 5, rs, !rs.NoMatch());
                paivita(w->grdToimOs);
            }
        }
    }
    lohkoOsumasta(gLaskOs, 6, osuma);
    paivita(w->grdLaskOs);
    // Brings the register back from the linked delivery card to the picked customer before the
    // discount step runs.
    kortilleOsumasta(asiakkaat(), osuma);
    Syotto::AsiakkaanAlennusLaskulle();
    kohdistus(w->grdLaskOs);
}

// The mirror of laskOs: the hit fills the delivery block, and its card may name the billing party,
// which takes six rows instead of five. The billing block is touched only when the card is found,
// names a billing address and the billing number box is blank.
void toimOs(db::Recordset& osuma) {
    Myyntitilausikkuna* w = Tilausikkunat::myyntitilaus();
    vaadiPoimintaan(w);
    const QString n = osumasta(osuma, "Numero");
    if (Poiminta::fe_OptioPaalla(QStringLiteral("toimos.oma"), QStringLiteral("chkHaeLaskOs"))) {
        forms::DataRecordset rs = asiakkaat();
        kortilleOsumasta(rs, osuma);
        if (!rs.NoMatch()) {
            const QString laskutus = rs["Laskutusosoite"].text();
            if (!rt::Trim(laskutus).isEmpty() && rt::Trim(w->txtAsno->Text()).isEmpty()) {
                w->txtAsno->setText(laskutus);
                kohdistus(w->txtAsno);
                rs.FindFirst(numeroehto(laskutus));
                lohkoKortista(gLaskOs, 6, rs, !rs.NoMatch());
                paivita(w->grdLaskOs);
            }
        }
    }
    w->txtToimAsno->setText(n);
    lohkoOsumasta(gToimOs, 5, osuma);
    paivita(w->grdToimOs);
    // The search for the billing party may have moved the register, so it is set back to the
    // picked customer before the seller is chosen.
    kortilleOsumasta(asiakkaat(), osuma);
    Syotto::AsetaMyyjammeToimitusosoitteenMukaan();
    kohdistus(w->grdToimOs);
}

// This block has no linked party to fetch. The register is still moved to the hit's card before
// the seller is set.
void tilOs(db::Recordset& osuma) {
    Myyntitilausikkuna* w = Tilausikkunat::myyntitilaus();
    vaadiPoimintaan(w);
    const QString n = osumasta(osuma, "Numero");
    w->txtTilAsno->setText(n);
    lohkoOsumasta(gTilOs, 6, osuma);
    paivita(w->grdTilOs);
    kortilleOsumasta(asiakkaat(), osuma);
    Syotto::AsetaMyyjammeTilaajanMukaan();
    kohdistus(w->grdTilOs);
}

// A blank Vapaa1 leaves row 2 of the first purchase header block as it is, so a card without the
// text does not wipe out what is there.
void maksuehtoKortista(Ostotilausikkuna& w, const QString& vapaa1) {
    if (rt::Trim(vapaa1).isEmpty()) return;
    gOsOts1(2, 1) = rt::RTrim(vapaa1);
    paivita(w.grdOsOts1);
}

// Fills the supplier block from the hit and, with the option on, the pickup block from the address
// its card names, unless a pickup number is already given. Vapaa1 comes from the hit itself, since
// only this kind of search stores that column.
void tavToim(db::Recordset& osuma) {
    Ostotilausikkuna* w = Tilausikkunat::ostotilaus();
    vaadiPoimintaan(w);
    const QString n = osumasta(osuma, "Numero");
    w->txtTavToimNo->setText(n);
    if (Poiminta::fe_OptioPaalla(QStringLiteral("noutopis.oma"), QStringLiteral("chkHaeNouto"))) {
        forms::DataRecordset rs = toimittajat();
        kortilleOsumasta(rs, osuma);
        if (!rs.NoMatch()) {
            const QString nouto = rs["Noutopisteosoite"].text();
            if (!rt::Trim(nouto).isEmpty() && rt::Trim(w->txtNoutoNo->Text()).isEmpty()) {
                w->txtNoutoNo->setText(nouto);
                kohdistus(w->txtNoutoNo);
                rs.FindFirst(numeroehto(nouto));
                lohkoKortista(gNouto, 5, rs, !rs.NoMatch());
            }
            paivita(w->grdNouto);
        } else if (w->txtAsiakkaanMuistio1) {
            // No card: the memo box is of the last supplier.
            w->txtAsiakkaanMuistio1->setText(QString());
        }
    }
    lohkoOsumasta(gTavToim, 6, osuma);
    paivita(w->grdTavToim);
    maksuehtoKortista(*w, osumasta(osuma, "Vapaa1"));
    // The pickup search may have left the supplier register on another card; it returns to the
    // picked supplier before the discount step.
    kortilleOsumasta(toimittajat(), osuma);
    Syotto::AsiakkaanAlennusLaskulle();
    kohdistus(w->grdTavToim);
}

// The mirror of tavToim: the hit fills the pickup block, and its card may name the supplier,
// fetched only while the supplier number box is blank.
void nouto(db::Recordset& osuma) {
    Ostotilausikkuna* w = Tilausikkunat::ostotilaus();
    vaadiPoimintaan(w);
    const QString n = osumasta(osuma, "Numero");
    if (Poiminta::fe_OptioPaalla(QStringLiteral("noutopis.oma"), QStringLiteral("chkHaeTavToim"))) {
        forms::DataRecordset rs = toimittajat();
        kortilleOsumasta(rs, osuma);
        if (!rs.NoMatch()) {
            const QString toimittaja = rs["Toimittajaosoite"].text();
            if (!rt::Trim(toimittaja).isEmpty() && rt::Trim(w->txtTavToimNo->Text()).isEmpty()) {
                w->txtTavToimNo->setText(toimittaja);
                kohdistus(w->txtTavToimNo);
                rs.FindFirst(numeroehto(toimittaja));
                const bool loytyi = !rs.NoMatch();
                lohkoKortista(gTavToim, 6, rs, loytyi);
                // Vapaa1 is read only when the linked supplier was found, as there is otherwise no
                // card to read it from. A supplier fetched this way thus sets the same header row
                // as one picked directly.
                if (loytyi) maksuehtoKortista(*w, rs["Vapaa1"].text());
            }
            paivita(w->grdTavToim);
        }
    }
    w->txtNoutoNo->setText(n);
    lohkoOsumasta(gNouto, 5, osuma);
    paivita(w->grdNouto);
    kortilleOsumasta(toimittajat(), osuma);
    kohdistus(w->grdNouto);
}

// The constant purchase VAT of the dialog "Määritä oston oletus-alv-prosentti", when it is
// loaded and its option "vakioarvoa" is chosen.
bool vakioOstoAlv(QString& arvo) {
    // Once a hook is installed its answer is final: when it returns false the card's VAT is used
    // and the dialog is not looked for.
    if (Hakutulos::ostonVakioAlv()) return Hakutulos::ostonVakioAlv()(arvo);
    for (forms::Form* f : forms::Forms()) {
        if (f->Name() != QLatin1String("frmOstonALVpros")) continue;
        // The controls are found by name, so the dialog's class is not needed here. The cast gives
        // null for a control that is absent or of another type, and the form is then passed over.
        auto* opt = dynamic_cast<forms::OptionButton*>(f->findControl(QStringLiteral("optVakioarvoa")));
        auto* txt = dynamic_cast<forms::TextBox*>(f->findControl(QStringLiteral("txtVakioarvo")));
        if (opt && txt && opt->Value()) {
            arvo = txt->Text();
            return true;
        }
    }
    return false;
}

// Puts the picked product into the current row, or into a new one. The steps are: find the card,
// choose the row, copy product, price, VAT and account, save, then recalculate. Prices and VAT go
// to different columns in a purchase ("a-hinta valuutassa", "alv % valuutassa") and in a sale
// ("a-hinta", "alv %").
void tuoterivi(db::Recordset& osuma) {
    forms::DoEvents();
    // Only "os" means the purchase window; any other value is handled as a sale.
    const bool osto = gTyovaihe == QLatin1String("os");
    Tilausikkuna* w = osto ? static_cast<Tilausikkuna*>(Tilausikkunat::ostotilaus())
                           : static_cast<Tilausikkuna*>(Tilausikkunat::myyntitilaus());
    vaadiPoimintaan(w);
    vaadiPoimintaan(w->datTuoterivit);

    // The card first: a hit whose card is gone must not fill the row from another card.
    const QVariant numero = osuma["Tuotenumero"].Value();
    Syotto::AsiakaskohtainenTuotekortistoKayttoon(numero.toString());
    forms::DataControl* datTuote = &forms::instance<frmTuote>().datTuote;
    forms::DataRecordset kortti = datTuote->Recordset();
    const QString nimike = db::sql::quote(osuma["Nimike"].text());
    // A card without a number is looked up by its name. Null and '' need separate criteria,
    // because in SQL a comparison with '' does not match null.
    if (!numero.isValid() || numero.isNull())
        kortti.FindFirst(QStringLiteral("ISNULL([Tuotenumero]) AND [Nimike] = ") + nimike);
    else if (numero.toString().isEmpty())
        kortti.FindFirst(QStringLiteral("[Tuotenumero] = '' AND [Nimike] = ") + nimike);
    else
        kortti.FindFirst(QStringLiteral("[Tuotenumero] = ") + db::sql::quote(numero.toString()));
    if (kortti.NoMatch()) korvio::raise(korvio::err::NoCurrentRecord);

    forms::TDBGrid* grid = w->grdTuoterivit;
    forms::DataRecordset rivit = w->datTuoterivit->Recordset();
    // A new row is added when the document has no rows, when the first three grid columns of the
    // current row are blank, or when the grid stands on its add-new row. Otherwise the current row
    // is overwritten. Without a grid, existing rows always mean overwriting.
    bool uusi = false;
    if (rivit.Bof() && rivit.Eof()) {
        uusi = true;
    } else if (grid) {
        bool tyhja = true;
        for (int c = 0; c < 3 && c < grid->ColumnCount(); ++c)
            if (!grid->Columns(c).Text().isEmpty()) tyhja = false;
        uusi = tyhja || grid->isOnAddNewRow();
    }
    if (uusi) {
        // Drops the unsaved typing, which is usually the search text itself, so the grid does not
        // try to save it beside the row added here.
        if (grid && grid->DataChanged()) grid->setDataChanged(false);
        rivit.AddNew();
    } else {
        // Worked out before the grid saves, while its row number still holds: with 5 rows, row 4
        // is the last. Pending edits are saved first so the row is not open for editing twice, and
        // for the last row the recordset is placed on it again.
        const bool viimeinen = grid && grid->currentRow() == grid->ApproxCount() - 1;
        if (grid && grid->DataChanged()) grid->Update();
        if (viimeinen) rivit.MoveLast();
        rivit.Edit();
    }

    rivit["Tuotenumero"] = kortti["Tuotenumero"].Value();
    rivit["Tuoteryhmä"] = kortti["Tuoteryhmä"].Value();
    rivit["Nimike"] = osto ? QVariant(LsTiedosto::fkvx_Ostonimike(kortti)) : kortti["Nimike"].Value();
    if (osto) rivit["Tuotenumeronne"] = kortti["Tilausnumero"].Value();
    // The quantity is reset to 1 even on an overwritten row, which agrees with the 1.0 given to
    // the price lookup below.
    rivit["Määrä"] = 1.0;
    // A card with a blank unit gets the default unit from the basic settings.
    QString yksikko = rt::Trim(kortti["Yksikkö"].text());
    if (yksikko.isEmpty()) yksikko = LsPerustiedot::Perustieto_ex(QStringLiteral("OLETUSYKSIKKÖKOODI"));
    rivit["Yksikkö"] = yksikko;

    if (!osto) {
        // For fe_OmaTuotekortisto the card's own price is used as it stands and "ale %" is not
        // written. Otherwise price and discount come together from HintaJaAle, for the customer in
        // the billing number box and a quantity of 1.
        if (Poiminta::fe_OmaTuotekortisto(*datTuote)) {
            rivit["a-hinta"] = kortti["Myyntihinta"].Value();
        } else {
            auto* myynti = Tilausikkunat::myyntitilaus();
            const auto hinta = Syotto::HintaJaAle(kortti["Tuotenumero"].text(), myynti->txtAsno->Text(), 1.0);
            rivit["a-hinta"] = hinta.hinta;
            rivit["ale %"] = hinta.alennusprosentti;
        }
    } else {
        rivit["a-hinta valuutassa"] = kortti["Ostohinta"].Value();
    }

    // A null VAT code on the card is replaced by the default code.
    const QString alvKortilta =
        kortti["ALVkoodi"].isNull() ? Poiminta::fe_OletusAlvKoodi() : kortti["ALVkoodi"].text();
    QString vakio;
    // osto is tested first, so a sale never asks for the purchase constant.
    if (osto && vakioOstoAlv(vakio))
        rivit["alv % valuutassa"] = EuroBasYht2::fe_yleisval(vakio);
    else
        rivit[osto ? "alv % valuutassa" : "alv %"] = EuroBasYht2::fe_yleisval(alvKortilta);

    const QString tiliointikoodi = kortti["Tiliöintikoodi"].text();
    if (!rt::Trim(tiliointikoodi).isEmpty()) {
        rivit["kp-tili"] = tiliointikoodi;
    } else {
        // With no account code on the card the account follows from its VAT code, or from the
        // default VAT code when that is empty. The constant purchase VAT has no part in this
        // choice.
        QString koodi = kortti["ALVkoodi"].text();
        if (koodi.isEmpty()) koodi = Poiminta::fe_OletusAlvKoodi();
        rivit["kp-tili"] = Poiminta::fe_KpTiliAlvKoodilla(koodi);
    }
    rivit.Update();
    // After AddNew and Update a recordset, as in DAO, is back on the record it had before. The new
    // row is last, so moving there makes it current for the calculation that follows.
    if (uusi) rivit.MoveLast();

    if (osto)
        Syotto::LaskeTuoterivinLuvutOsTi(0);
    else
        Syotto::LaskeTuoterivinLuvut(0);

    if (grid) {
        // The place is remembered across Refresh, which may move the grid, and put back only if
        // there was one.
        const QVariant paikka = grid->Bookmark();
        grid->Refresh();
        if (paikka.isValid()) grid->setBookmark(paikka);
        kohdistus(grid);
    }
}

// Runs a picker on the current hit of the search-result window, reporting its failure.
void poimiIkkunasta(int koodi, const char* rutiini, void (*poimija)(db::Recordset&)) {
    // Entry for picks made in the result window, using the hit it stands on. Every failure is
    // logged with the given code and routine name and goes no further; a window that is not loaded
    // counts as one.
    try {
        frmLsHakutulos* f = forms::loadedInstance<frmLsHakutulos>();
        vaadiPoimintaan(f);
        db::Recordset osuma = f->datHakutulos.Recordset();
        poimija(osuma);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(koodi, QStringLiteral("syotto"), QString::fromUtf8(rutiini));
    }
}

// Ties a search kind to its picker and to the code and routine name its failure is logged with.
struct Poimija {
    const char* kohde;
    int koodi;
    const char* rutiini;
    void (*poimi)(db::Recordset&);
};

// The kinds must be spelled as in kHakukohteet, or poimi does not find them. Codes 5018 and 5019
// each serve two pickers, so the routine name tells them apart in the log. The codes and names are
// repeated in the Syotto functions below; change both together.
const Poimija kPoimijat[] = {
    {"lask.os.", 5019, "HakutulosLaskOsGridiin", laskOs},
    {"toim.os.", 5018, "HakutulosToimOsGridiin", toimOs},
    {"til.os.", 9008, "HakutulosTilOsGridiin", tilOs},
    {"tav.toim.", 5019, "HakutulosTavToimGridiin", tavToim},
    {"nouto", 5018, "HakutulosNoutoGridiin", nouto},
    {"tuoterivi", 5017, "HakutulosTuoteriviGridiin", tuoterivi},
};

} // namespace

namespace Hakutulos {

// The function-local static is built on the first call, so the hook can be installed at any point,
// even during start-up. Until then it is empty and tests false. The reference lets the caller
// assign it.
std::function<bool(QString& vakioarvo)>& ostonVakioAlv() {
    static std::function<bool(QString&)> hook;
    return hook;
}

// True means that the kind has a picker, not that the pick succeeded: a failure is logged here and
// still gives true. The hit must be the current record of the recordset handed in.
bool poimi(const QString& kohde, db::Recordset& osuma) {
    for (const Poimija& p : kPoimijat) {
        if (kohde != QLatin1String(p.kohde)) continue;
        try {
            p.poimi(osuma);
        } catch (...) {
            forms::setMousePointer(forms::vbDefault);
            EuroBasYht2::se_Pulma(p.koodi, QStringLiteral("syotto"), QString::fromUtf8(p.rutiini));
        }
        return true;
    }
    return false;
}

} // namespace Hakutulos

namespace Syotto {

// This and the functions below run the same pickers as poimi, but take the hit from the result
// window instead of from a caller's recordset.
void HakutulosLaskOsGridiin() {
    poimiIkkunasta(5019, "HakutulosLaskOsGridiin", laskOs);
}
void HakutulosToimOsGridiin() {
    poimiIkkunasta(5018, "HakutulosToimOsGridiin", toimOs);
}
void HakutulosTilOsGridiin() {
    poimiIkkunasta(9008, "HakutulosTilOsGridiin", tilOs);
}
void HakutulosTavToimGridiin() {
    poimiIkkunasta(5019, "HakutulosTavToimGridiin", tavToim);
}
void HakutulosNoutoGridiin() {
    poimiIkkunasta(5018, "HakutulosNoutoGridiin", nouto);
}
void HakutulosTuoteriviGridiin() {
    poimiIkkunasta(5017, "HakutulosTuoteriviGridiin", tuoterivi);
}

} // namespace Syotto
