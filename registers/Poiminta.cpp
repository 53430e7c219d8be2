/*
 * Copies the current row of a register window into the open order window: a customer into the
 * sales order, a supplier into the purchase order, a product into a new order row of either. The
 * two party routines fill the number box and a global address array that a grid shows, and may
 * then fetch a second party by typing its number into another box, with a global flag raised
 * meanwhile. The product routine chooses the window by gTyovaihe and derives the price, VAT rate
 * and account. Prices, discounts and row sums come from hooks in liitokset(), and an unset hook is
 * skipped.
 */
#include "registers/Poiminta.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"
#include "registers/Tilausikkunat.h"
#include "shell/Aloitus.h"

#include <QFileInfo>

namespace Poiminta {

// True only while a second party is being fetched through the order window's number box. The party
// routines test these flags, so a call that arrives during such a fetch does not start another
// one.
bool gHaetaanToimOs = false;
bool gHaetaanNouto = false;

namespace {

// The comma expression registers the reset while the program's static objects are set up; the
// constant itself carries no information. Without the reset, a flag could carry over from one use
// of the shared state to the next.
const bool g_reset = (Globaalit::addSharedStateReset([] {
                          gHaetaanToimOs = false;
                          gHaetaanNouto = false;
                      }),
                      true);

// The text of a field with trailing blanks removed; Null reads as "".
QString kentta(db::Recordset& rs, const char* nimi) {
    return rt::RTrim(rs[nimi].text());
}

// Sets a guard flag for the length of a chain and clears it even when the chain fails.
struct Vahti {
    explicit Vahti(bool& lippu) : m_lippu(lippu) { m_lippu = true; }
    // Clears the flag rather than restoring its earlier value, so two guards on the same flag must
    // not be nested. The callers keep to this by testing that the flag is false first.
    ~Vahti() { m_lippu = false; }
    bool& m_lippu;
};

// The order window's number box gets the number and Enter, as if the user typed it: the
// window's own handler of that box looks the party up and fills its block.
void enterNumeroruutuun(forms::Form* ikkuna, forms::TextBox* ruutu, const QString& numero) {
    // The key press goes to whatever has the focus, so the window is brought forward first and the
    // box after it. The last argument makes the call wait until the key has been handled;
    // otherwise the caller's guard flag would be cleared before the box's handler had run.
    ruutu->setText(numero);
    if (ikkuna) ikkuna->SetFocus();
    ruutu->SetFocus();
    forms::SendKeys(QStringLiteral("{ENTER}"), true);
}

// Turns a null window or control into a runtime error that the surrounding handler can report,
// instead of a crash at the first use.
void vaadi(const void* osoitin) {
    if (!osoitin) korvio::raise(korvio::err::ObjectVariableNotSet);
}

// The position in this list is the row in the address array, so "Paikka" at index 3 lands in row
// 3. Both party routines loop over exactly six names; a change in the length must be made in their
// loops too.
const char* const kOsoiteKentat[] = {"Nimi", "Lisänimi", "Osoite", "Paikka", "Puhelin", "Y-tunnus"};

} // namespace

Liitokset& liitokset() {
    static Liitokset l;
    return l;
}

// Only the exact text "0" switches an option off; "00" or "no" leaves it on.
bool fe_OptioPaalla(const QString& tiedosto, const QString& avain) {
    return EuroBasYht2::fe_IniLue(gFirmanPolku + tiedosto, QString(), avain) != QLatin1String("0");
}

QString fe_OletusAlvKoodi() {
    return EuroBasYht2::fe_IlmanProsenttimerkkia(
        LsPerustiedot::Perustieto_ex(QStringLiteral("OLETUSALVKOODI")));
}

// Finds the default account of a VAT rate, from the main window's VAT data control if it has a
// database, otherwise from the company's own file. The result is empty when the file is missing,
// the table has no rows or no rate matches.
QString fe_KpTiliAlvKoodilla(const QString& alvKoodi) {
    db::Recordset alv;
    // Declared at function level so that the database stays open while the rows are read below.
    db::Database oma;
    forms::DataControl* datALV = nullptr;
    if (forms::MDIForm* mdi = forms::MainWindow())
        datALV = dynamic_cast<forms::DataControl*>(mdi->findControl(QStringLiteral("datALV")));
    if (datALV && !datALV->DatabaseName().isEmpty()) {
        datALV->Refresh();
        // A clone has its own position, so the search does not move the row the data control
        // stands on.
        alv = datALV->Recordset().Clone();
    } else {
        const QString polku = gFirmanPolku + QStringLiteral("perusalv.oma");
        if (!QFileInfo::exists(polku)) return QString();
        oma = db::OpenDatabase(polku, false, true);
        alv = oma.OpenRecordset(QStringLiteral("AlvTilit"), db::dbOpenSnapshot);
    }
    QString tili;
    if (alv.Bof() && alv.Eof()) return tili;
    alv.MoveFirst();
    // The code "0" takes the first row with a zero rate, while the loop below runs to the end and
    // lets the last match win: if two rows hold 24 with accounts 3000 and 3010, the result is
    // 3010.
    if (alvKoodi == QLatin1String("0")) {
        alv.FindFirst(QStringLiteral("Prosentti = 0"));
        if (!alv.NoMatch()) tili = alv["Oletustili"].text();
        return tili;
    }
    const double kanta = EuroBasYht2::fe_yleisval(alvKoodi);
    for (; !alv.Eof(); alv.MoveNext()) {
        if (!alv["Prosentti"].isNull() && alv["Prosentti"].asDouble() == kanta)
            tili = alv["Oletustili"].text();
    }
    return tili;
}

// Warns only when the company has at least one rate and none equals the given one. Empty text, a
// missing file or table, and a table without any rate pass silently. For example, "24 %" is
// reduced to "24" and compared as the number 24.
void se_VaroitaAlvKannanPuuttuessa(const QString& teksti) {
    const QString t = EuroBasYht2::fe_IlmanProsenttimerkkia(teksti.trimmed()).trimmed();
    if (t.isEmpty()) return;
    const QString polku = gFirmanPolku + QStringLiteral("perusalv.oma");
    if (!QFileInfo::exists(polku)) return;
    const double kanta = EuroBasYht2::fe_yleisval(t);
    bool kantoja = false;
    {
        // The inner block closes the database before the message box opens, so the file is not
        // held while the user reads the warning.
        db::Database alv = db::OpenDatabase(polku, false, true);
        if (!alv.hasTable(QStringLiteral("AlvTilit"))) return;
        db::Recordset rs = alv.OpenRecordset(QStringLiteral("AlvTilit"), db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            if (rs["Prosentti"].isNull()) continue;
            kantoja = true;
            if (rs["Prosentti"].asDouble() == kanta) return;
        }
    }
    if (!kantoja) return;
    forms::MsgBox(QStringLiteral("ALV-kantaa ") + t +
                      QStringLiteral(" % ei ole yrityksen ALV-kantojen taulukossa (Perustiedot). Prosentti "
                                     "jää voimaan, mutta kannalla ei ole kirjanpitotiliä."),
                  forms::vbExclamation, QStringLiteral("Tuntematon ALV-kanta"));
}

// Tells whether the product window reads another database than gdbkvx, which decides how the sales
// price is found. An unset name counts as the same database.
bool fe_OmaTuotekortisto(const forms::DataControl& datTuote) {
    const QString nimi = datTuote.DatabaseName();
    if (nimi.isEmpty() || nimi == gdbkvx) return false;
    const QFileInfo a(nimi), b(gdbkvx);
    // Canonical paths let two spellings of one file compare as equal. They are empty for a missing
    // file, so they are used only when both files exist; otherwise differing names are enough to
    // count as different.
    if (a.exists() && b.exists()) return a.canonicalFilePath() != b.canonicalFilePath();
    return true;
}

void AsiakasTilaukseen(forms::DataControl& datAsiakas) {
    EuroBasYht2::suojattu(5003, QStringLiteral("frmAsiakas"), QStringLiteral("grdAsiakas_DblClick"), [&] {
        Myyntitilausikkuna* w = Tilausikkunat::myyntitilaus();
        vaadi(w);
        db::Recordset rs = datAsiakas.Recordset();
        w->txtAsno->setText(kentta(rs, "Numero"));
        for (int i = 0; i < 6; ++i)
            gLaskOs(i, 1) = kentta(rs, kOsoiteKentat[i]);
        w->grdLaskOs->Refresh();

        // The delivery chain moves the customer window to the delivery customer; the
        // billing customer's terms below must come from the billing card, so the window
        // is put back on it afterwards.
        const db::Bookmark laskutettava = rs.getBookmark();
        const QString toimitusosoite = rs["Toimitusosoite"].text();
        // The delivery customer is fetched only if no such fetch is running, the option is on, the
        // card names one and the box is still blank, so a number already entered on the order is
        // kept.
        if (!gHaetaanToimOs && fe_OptioPaalla(QStringLiteral("toimos.oma"), QStringLiteral("chkHaeToimOs")) &&
            !rt::Trim(toimitusosoite).isEmpty() && rt::Trim(w->txtToimAsno->Text()).isEmpty()) {
            {
                Vahti vahti(gHaetaanToimOs);
                enterNumeroruutuun(w->ikkuna, w->txtToimAsno, toimitusosoite);
            }
            forms::DataRecordset takaisin = datAsiakas.Recordset();
            if (takaisin.getBookmark() != laskutettava) takaisin.setBookmark(laskutettava);
        }
        if (liitokset().asiakkaanAlennusLaskulle) liitokset().asiakkaanAlennusLaskulle();
        // The fetch above may have left the focus in the delivery number box, so it is returned to
        // the billing address last.
        w->grdLaskOs->SetFocus();
    });
}

void ToimittajaTilaukseen(forms::DataControl& datToimittaja) {
    try {
        Ostotilausikkuna* w = Tilausikkunat::ostotilaus();
        vaadi(w);
        // A viewer's window has its controls disabled, so setting the focus fails with
        // an invalid call; the viewer may still take the supplier, so that step is passed.
        auto askel = [](const std::function<void()>& toiminto) {
            // Each step is guarded separately, so a refused focus ends only its own step and the
            // later ones still run. Any other error, or the same error for someone who is not a
            // viewer, goes on to the outer handler.
            try {
                toiminto();
            } catch (const korvio::RuntimeError& e) {
                if (e.number != korvio::err::InvalidProcedureCall || !Aloitus::gKatsoja) throw;
            }
        };
        db::Recordset rs = datToimittaja.Recordset();
        askel([&] {
            w->txtTavToimNo->setText(rs["Numero"].text());
            for (int i = 0; i < 6; ++i)
                gTavToim(i, 1) = kentta(rs, kOsoiteKentat[i]);
            w->grdTavToim->Refresh();
        });
        askel([&] {
            if (liitokset().asiakkaanAlennusLaskulle) liitokset().asiakkaanAlennusLaskulle();
        });
        askel([&] {
            const QString maksuehto = rs["Vapaa1"].text();
            // A blank field on the supplier card leaves the value already on the order untouched.
            if (!rt::Trim(maksuehto).isEmpty()) {
                gOsOts1(2, 1) = rt::RTrim(maksuehto);
                if (w->grdOsOts1) w->grdOsOts1->Refresh();
            }
        });
        // Follows the same conditions as the delivery customer's fetch. The supplier row is not
        // restored afterwards, because the only step left sets the focus and reads nothing from
        // the row.
        askel([&] {
            const QString nouto = rs["Noutopisteosoite"].text();
            if (!gHaetaanNouto &&
                fe_OptioPaalla(QStringLiteral("noutopis.oma"), QStringLiteral("chkHaeNouto")) &&
                !rt::Trim(nouto).isEmpty() && rt::Trim(w->txtNoutoNo->Text()).isEmpty()) {
                Vahti vahti(gHaetaanNouto);
                enterNumeroruutuun(w->ikkuna, w->txtNoutoNo, nouto);
            }
        });
        askel([&] { w->grdTavToim->SetFocus(); });
    } catch (...) {
        EuroBasYht2::se_Pulma(5003, QStringLiteral("frmToimittaja"),
                              QStringLiteral("grdToimittaja_DblClick"));
    }
}

void TuoteTilaukseen(forms::DataControl& datTuote) {
    EuroBasYht2::suojattu(5003, QStringLiteral("frmTuote"), QStringLiteral("grdTuote_DblClick"), [&] {
        // Pending events are handled first, so the stage and the product row are read after any
        // change those events make.
        forms::DoEvents();
        const bool osto = gTyovaihe == QLatin1String("os");
        Tilausikkuna* w = nullptr;
        if (gTyovaihe == QLatin1String("my"))
            w = Tilausikkunat::myyntitilaus();
        else if (osto)
            w = Tilausikkunat::ostotilaus();
        // In a stage other than "my" or "os" no window has been chosen, and the routine ends here
        // with an error before any row is added.
        vaadi(w);
        vaadi(w->datTuoterivit);

        db::Recordset tuote = datTuote.Recordset();
        forms::DataRecordset rivit = w->datTuoterivit->Recordset();
        rivit.AddNew();
        // A failure while the new row is filled cancels it, so that no half-filled row
        // waits in the row grid to be stored by the next move.
        try {
            rivit["Tuotenumero"] = tuote["Tuotenumero"].Value();
            rivit["Tuoteryhmä"] = tuote["Tuoteryhmä"].Value();
            if (!osto)
                rivit["Nimike"] = tuote["Nimike"].Value();
            else if (liitokset().ostonimike)
                rivit["Nimike"] = liitokset().ostonimike(tuote);
            else
                rivit["Nimike"] = tuote["Nimike"].Value();

            QString yksikko = rt::Trim(tuote["Yksikkö"].text());
            if (yksikko.isEmpty())
                yksikko = LsPerustiedot::Perustieto_ex(QStringLiteral("OLETUSYKSIKKÖKOODI"));
            rivit["Yksikkö"] = yksikko;

            if (!osto) {
                // A product from a separate database takes its price straight from its own card.
                // Otherwise the hook gives price and discount for this product, the customer on
                // the order and a quantity of 1; without the hook both fields are left unset.
                if (fe_OmaTuotekortisto(datTuote)) {
                    rivit["a-hinta"] = tuote["Myyntihinta"].Value();
                } else if (liitokset().hintaJaAle) {
                    auto* myynti = Tilausikkunat::myyntitilaus();
                    const QString asiakas = myynti && myynti->txtAsno ? myynti->txtAsno->Text() : QString();
                    const auto [hinta, ale] =
                        liitokset().hintaJaAle(tuote["Tuotenumero"].text(), asiakas, 1.0);
                    rivit["a-hinta"] = hinta;
                    rivit["ale %"] = ale;
                }
            } else {
                rivit["a-hinta valuutassa"] = tuote["Ostohinta"].Value();
                rivit["Tuotenumeronne"] = tuote["Tilausnumero"].Value();
            }

            const QString alvKoodi =
                tuote["ALVkoodi"].isNull() ? fe_OletusAlvKoodi() : tuote["ALVkoodi"].text();
            rivit[osto ? "alv % valuutassa" : "alv %"] = EuroBasYht2::fe_yleisval(alvKoodi);

            const QString tiliointikoodi = tuote["Tiliöintikoodi"].text();
            // The product's own posting code takes precedence. Only a blank one leads to the
            // account of the VAT code, or of the default VAT code if the product has none.
            if (!rt::Trim(tiliointikoodi).isEmpty()) {
                rivit["kp-tili"] = tiliointikoodi;
            } else {
                QString koodi = tuote["ALVkoodi"].text();
                if (koodi.isEmpty()) koodi = fe_OletusAlvKoodi();
                rivit["kp-tili"] = fe_KpTiliAlvKoodilla(koodi);
            }
            rivit.Update();
        } catch (...) {
            if (rivit.getEditMode() != db::dbEditNone) rivit.CancelUpdate();
            throw;
        }
        // In DAO, storing an added row does not make it the current one, so the recordset is moved
        // to the end before the sums are calculated and the grid is redrawn.
        rivit.MoveLast();

        if (osto) {
            if (liitokset().laskeTuoterivinLuvutOsTi) liitokset().laskeTuoterivinLuvutOsTi(0);
        } else if (liitokset().laskeTuoterivinLuvut) {
            liitokset().laskeTuoterivinLuvut(0);
        }
        if (w->grdTuoterivit) w->grdTuoterivit->Refresh();
    });
}

} // namespace Poiminta
