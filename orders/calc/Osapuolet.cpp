// Syotto: what a chosen customer or supplier brings into the order header, the booking
// account of a row and the per-customer product register.
#include "orders/calc/Hinnat.h"

#include "orders/calc/ALV.h"
#include "orders/calc/SyottoSummat.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "registers/Tilausikkunat.h"
#include "registers/frmAsiakas.h"
#include "registers/frmToimittaja.h"
#include "registers/frmTuote.h"
#include "shell/Kaynnistys.h"
#include "shell/Roolit.h"
#include "shell/frmMDI.h"

namespace Syotto {
namespace {

// The option dialogs of the order windows keep their choices in form-state files of the
// company folder; a missing file or key is the dialog's default.
QString valinta(const char* tiedosto, const QString& avain) {
    // The empty second argument names no section; the key alone picks the value. Callers compare
    // the text that comes back, so a missing choice shows up as an empty text and not as an error.
    return EuroBasYht2::fe_IniLue(gFirmanPolku + QString::fromUtf8(tiedosto), {}, avain);
}

enum class Myyjamme { Laskutus, Toimitus, Tilaaja };

// frmMaaritaMyyjamme (maamymme.oma): which customer card supplies the seller row.
Myyjamme myyjammeValinta() {
    // The delivery option is tested first, so it wins if both keys hold "True". With neither set,
    // or with no file at all, the seller comes from the invoicing customer.
    if (valinta("maamymme.oma", QStringLiteral("optToimOs")) == QLatin1String("True"))
        return Myyjamme::Toimitus;
    if (valinta("maamymme.oma", QStringLiteral("optTilOs")) == QLatin1String("True"))
        return Myyjamme::Tilaaja;
    return Myyjamme::Laskutus;
}

// frmMaaritaAsiakaskohtainenTuotekortisto (astuote.oma): ticked, the default, keeps the
// per-customer product registers out of use.
bool asiakaskohtainenPois() {
    // An empty answer counts as ticked, so a company folder without astuote.oma works with the
    // common register. A stored value other than "1", for instance "0", brings the per-customer
    // registers into use.
    const QString arvo = valinta("astuote.oma", QStringLiteral("chkAlaEtsiAsiakaskohtaistaTuotekortistoa"));
    return arvo.isEmpty() || arvo == QLatin1String("1");
}

// Turns a null window or control pointer into the runtime error for an unset object, so a closed
// order window ends the operation there instead of being dereferenced.
template <typename T> T& vaadiOsapuoli(T* p) {
    if (!p) korvio::raise(korvio::err::ObjectVariableNotSet);
    return *p;
}

QString kortinTeksti(const db::Recordset& rs, const QString& kentta) {
    return rs[kentta].text();
}

double kortinLuku(const db::Recordset& rs, const QString& kentta) {
    return EuroBasYhteinen::fe_yleisvalNull(rs[kentta].Value());
}

// The card is whatever row the customer window stands on at this moment. Callers rely on that
// window having been moved to the right party first.
db::Recordset nykyinenAsiakas() {
    return forms::instance<frmAsiakas>().datAsiakas.Recordset();
}

db::Recordset nykyinenToimittaja() {
    return forms::instance<frmToimittaja>().datToimittaja.Recordset();
}

void paivita(forms::UnboundGrid* grid) {
    if (grid) grid->Refresh();
}

// Header rows from the card by the header-field settings ("myots.oma" / "osots.oma"):
// the number, date and delivery-date rows are the document's own, never the card's.
void taytaKortista(Tilausikkunat::Otsikkotaulu& taulu, int riveja, const char* asetukset,
                   const db::Recordset& kortti, bool ohitaMyyjamme) {
    for (int i = 0; i < riveja; ++i) {
        // With 15 rows this leaves 2-7 and 11-14 to be filled from the card; the 14 purchase rows
        // leave 2-7 and 11-13.
        if (i == 0 || i == 1 || i == 8 || i == 9 || i == 10) continue;
        // Row 11 is the seller row. When the delivery customer supplies it, the invoicing card
        // must not overwrite what AsetaMyyjammeToimitusosoitteenMukaan put there.
        if (i == 11 && ohitaMyyjamme) continue;
        const QString kentta =
            valinta(asetukset, QStringLiteral("cboAkKentta(") + QString::number(i) + QLatin1Char(')'));
        // A row with no field chosen keeps its present text. A chosen field that is empty on the
        // card does overwrite the row, with an empty text.
        if (kentta.isEmpty()) continue;
        taulu(i, 1) = kortinTeksti(kortti, kentta);
    }
}

bool onOstovaiheOsapuolet() {
    return gTyovaihe == QLatin1String("os");
}

// The row account: edit the current row of the window's working rows.
void asetaKpTili(Tilausikkunat::Tilausikkuna& w, const QString& tili) {
    forms::DataRecordset rivit = vaadiOsapuoli(w.datTuoterivit).Recordset();
    // An edit already open on the row is continued, and the Update below then stores its pending
    // fields together with the account.
    if (rivit.getEditMode() == db::dbEditNone) rivit.Edit();
    rivit[QStringLiteral("kp-tili")] = tili;
    rivit.Update();
    forms::DataControl::recordsetChanged(rivit);
}

// Takes the VAT rate of the current row, finds the account set for that rate and writes it to the
// row. With rates 0 -> 3000, 24 -> 3010 and 24 -> 3020, a row at 24 gets 3020, while a row at 0
// stops at the first match and gets 3000.
void kannanOletustili(bool osto) {
    Tilausikkunat::Tilausikkuna& w =
        osto ? static_cast<Tilausikkunat::Tilausikkuna&>(vaadiOsapuoli(Tilausikkunat::ostotilaus()))
             : static_cast<Tilausikkunat::Tilausikkuna&>(vaadiOsapuoli(Tilausikkunat::myyntitilaus()));
    frmMDI& paa = vaadiOsapuoli(forms::loadedInstance<frmMDI>());
    // A main window loaded again by a stage change has lost its binding: bind it anew.
    if (paa.datALV.DatabaseName().isEmpty()) ALV::sidoPaaikkunanAlv();
    paa.datALV.Refresh();
    // A purchase row keeps its VAT rate in the currency column.
    const QVariant kanta = vaadiOsapuoli(w.datTuoterivit)
                               .Recordset()[osto ? QStringLiteral("alv % valuutassa") : QStringLiteral("alv %")]
                               .Value();
    // A row without a rate keeps its account; it is not treated as a zero-rate row.
    if (!kanta.isValid() || kanta.isNull()) return;
    const double v = EuroBasYhteinen::fe_yleisvalNull(kanta);
    // Walked on a clone, so the basic-settings dialog sharing the recordset keeps its row.
    db::Recordset tilit = paa.datALV.Recordset().Clone();
    QString tili;
    // Bof and Eof together mean an empty recordset, on which MoveFirst would raise an error.
    if (!(tilit.Bof() && tilit.Eof())) {
        tilit.MoveFirst();
        while (!tilit.Eof()) {
            // Both sides have gone through the same number conversion, so an exact comparison of
            // the two doubles is enough for equal rates to match.
            if (kortinLuku(tilit, QStringLiteral("Prosentti")) == v) {
                tili = kortinTeksti(tilit, QStringLiteral("Oletustili"));
                if (v == 0) break; // of the zero rate the first row counts, of others the last
            }
            tilit.MoveNext();
        }
    }
    // The account stays as it was when no rate matches, and also when the row that counts has no
    // default account.
    if (!tili.isEmpty()) asetaKpTili(w, tili);
}

// A customer number names a file of the company folder only as a plain name.
bool kelpaaTiedostonimeksi(const QString& numero) {
    // The number is typed text that gets joined to the company folder's path, so a separator as in
    // "12/3" would point into another folder. ValittuTuotekortisto answers such a number with the
    // common register.
    return !numero.isEmpty() && !numero.contains(QLatin1Char('/')) && !numero.contains(QLatin1Char('\\')) &&
           numero != QLatin1String(".") && numero != QLatin1String("..");
}

} // namespace

// Brings the current customer's terms into the open sales order. The header-field settings are
// applied last, so a field chosen there for row 2 or 11 replaces the payment term or seller set
// earlier here.
void AsiakkaanAlennusLaskulle() {
    if (onOstovaiheOsapuolet()) {
        ToimittajakohtainenAlennusOstotilaukselle();
        return;
    }
    EuroBasYht2::suojattu(5001, QStringLiteral("syotto"), QStringLiteral("AsiakkaanAlennusLaskulle"), [] {
        Tilausikkunat::Myyntitilausikkuna& w = vaadiOsapuoli(Tilausikkunat::myyntitilaus());
        frmAsiakas& asiakkaat = forms::instance<frmAsiakas>();
        const db::Recordset kortti = asiakkaat.datAsiakas.Recordset();
        // The search runs on a clone, so the payment-term list of the customer window keeps its
        // current row.
        db::Recordset ehdot = asiakkaat.datMaksuehto.Recordset().Clone();
        if (!(ehdot.Bof() && ehdot.Eof())) {
            // The card holds the term's code but the header shows its text. An unknown code leaves
            // row 2 untouched.
            ehdot.FindFirst(QStringLiteral("Koodi = ") +
                            db::sql::quote(kortinTeksti(kortti, QStringLiteral("Maksuehto"))));
            if (!ehdot.NoMatch()) gMyOts1(2, 1) = kortinTeksti(ehdot, QStringLiteral("Teksti"));
        }
        if (myyjammeValinta() == Myyjamme::Laskutus)
            gMyOts1(11, 1) = kortinTeksti(kortti, QStringLiteral("Myyjämme"));
        paivita(w.grdMyOts1);
        // The discount is put in place before the totals are recalculated, so that the calculation
        // can take it into account.
        gMySummat(1, 1) = kortinLuku(kortti, QStringLiteral("Alennus"));
        LaskeLoppusummat(true);
        if (w.txtAsiakkaanMuistio1)
            w.txtAsiakkaanMuistio1->setText(kortinTeksti(kortti, QStringLiteral("Muistio1")));
        TaytaMyOts1Kortista();
    });
}

// The purchase counterpart works from the supplier card, whose discount field has another name. It
// looks up no payment term and sets no seller row directly.
void ToimittajakohtainenAlennusOstotilaukselle() {
    EuroBasYht2::suojattu(
        5001, QStringLiteral("syotto"), QStringLiteral("ToimittajakohtainenAlennusOstotilaukselle"), [] {
            Tilausikkunat::Ostotilausikkuna& w = vaadiOsapuoli(Tilausikkunat::ostotilaus());
            const db::Recordset kortti = nykyinenToimittaja();
            gOsSummat(1, 1) = kortinLuku(kortti, QStringLiteral("Alennusprosentti"));
            LaskeLoppusummat(true);
            if (w.txtAsiakkaanMuistio1)
                w.txtAsiakkaanMuistio1->setText(kortinTeksti(kortti, QStringLiteral("Muistio1")));
            TaytaOsOts1Kortista();
        });
}

void TaytaMyOts1Kortista() {
    Tilausikkunat::Myyntitilausikkuna& w = vaadiOsapuoli(Tilausikkunat::myyntitilaus());
    taytaKortista(gMyOts1, 15, "myots.oma", nykyinenAsiakas(), myyjammeValinta() == Myyjamme::Toimitus);
    paivita(w.grdMyOts1);
}

void TaytaOsOts1Kortista() {
    Tilausikkunat::Ostotilausikkuna& w = vaadiOsapuoli(Tilausikkunat::ostotilaus());
    taytaKortista(gOsOts1, 14, "osots.oma", nykyinenToimittaja(), false);
    paivita(w.grdOsOts1);
}

void AsetaMyyjammeTilaajanMukaan() {
    // Does nothing unless the ordering customer is the chosen source, so callers need not check
    // the setting. The header value is set even when no sales window is open; the window matters
    // just for the refresh.
    if (myyjammeValinta() != Myyjamme::Tilaaja) return;
    gMyOts1(11, 1) = kortinTeksti(nykyinenAsiakas(), QStringLiteral("Myyjämme"));
    if (auto* w = Tilausikkunat::myyntitilaus()) paivita(w->grdMyOts1);
}

void AsetaMyyjammeToimitusosoitteenMukaan() {
    if (myyjammeValinta() != Myyjamme::Toimitus) return;
    gMyOts1(11, 1) = kortinTeksti(nykyinenAsiakas(), QStringLiteral("Myyjämme"));
    if (auto* w = Tilausikkunat::myyntitilaus()) paivita(w->grdMyOts1);
}

// The product's own account code comes first. A product that is not found and one with an empty
// code are treated alike: both fall back to the default account of the row's VAT rate.
void KpTiliksiTuotteenTiliointikoodi(const QString& tuotenumero) {
    EuroBasYht2::suojattu(
        5003, QStringLiteral("syotto"), QStringLiteral("KpTiliksiTuotteenTiliointikoodi"), [&] {
            Tilausikkunat::Tilausikkuna& w = vaadiOsapuoli(Tilausikkunat::vaiheenIkkuna());
            db::Database kanta = db::OpenDatabase(ValittuTuotekortisto(tuotenumero));
            db::Recordset tuotteet = kanta.OpenRecordset(
                QStringLiteral("SELECT Tiliöintikoodi FROM Tuotteet WHERE Tuotenumero = ") +
                    db::sql::quote(tuotenumero),
                db::dbOpenSnapshot);
            const QString koodi = tuotteet.Bof() && tuotteet.Eof()
                                      ? QString()
                                      : kortinTeksti(tuotteet, QStringLiteral("Tiliöintikoodi"));
            tuotteet.Close();
            if (!koodi.isEmpty())
                asetaKpTili(w, koodi);
            else
                KpTiliksiKannanOletustili();
        });
}

void KpTiliksiKannanOletustili() {
    if (onOstovaiheOsapuolet()) {
        KpTiliksiKannanOletustiliOsTi();
        return;
    }
    EuroBasYht2::suojattu(5002, QStringLiteral("syotto"), QStringLiteral("KpTiliksiKannanOletustili"),
                          [] { kannanOletustili(false); });
}

void KpTiliksiKannanOletustiliOsTi() {
    EuroBasYht2::suojattu(5002, QStringLiteral("syotto"), QStringLiteral("KpTiliksiKannanOletustiliOsTi"),
                          [] { kannanOletustili(true); });
}

// Customer 1050 with a file 1050.kvt in the company folder gets that file, provided it holds the
// product. In the purchase stage, without a sales window or when a check fails, the answer is the
// common register gdbkvx.
QString ValittuTuotekortisto(const QString& tuotenumero) {
    return EuroBasYht2::suojattu(
        8102, QStringLiteral("syotto"), QStringLiteral("ValittuTuotekortisto"),
        [&] {
            if (onOstovaiheOsapuolet()) return gdbkvx;
            Tilausikkunat::Myyntitilausikkuna* w = Tilausikkunat::myyntitilaus();
            if (!w || !w->txtAsno) return gdbkvx;
            const QString numero = w->txtAsno->Text().trimmed();
            if (!kelpaaTiedostonimeksi(numero)) return gdbkvx;
            const QString polku = gFirmanPolku + numero + QStringLiteral(".kvt");
            if (!EuroBasYht2::fe_OnkoTiedosto(polku)) return gdbkvx;
            // Opened read-only, as the file is merely asked whether it holds the product.
            db::Database oma = db::OpenDatabase(polku, false, true);
            db::Recordset rs =
                oma.OpenRecordset(QStringLiteral("SELECT Tuotenumero FROM Tuotteet WHERE Tuotenumero = ") +
                                      db::sql::quote(tuotenumero),
                                  db::dbOpenSnapshot);
            const bool loytyi = !(rs.Bof() && rs.Eof());
            rs.Close();
            oma.Close();
            return loytyi ? polku : gdbkvx;
        },
        QString());
}

void AsiakaskohtainenTuotekortistoKayttoon(const QString& tuotenumero) {
    // During a batch the product window is left alone, as it is when the per-customer registers
    // are out of use.
    if (asiakaskohtainenPois() || Aloitus::gSilmukassa) return;
    EuroBasYht2::suojattu(
        8101, QStringLiteral("syotto"), QStringLiteral("AsiakaskohtainenTuotekortistoKayttoon"), [&] {
            frmTuote& tuote = forms::instance<frmTuote>();
            // Database and table are both set before Refresh, which is what loads the window from
            // the newly chosen register.
            tuote.datTuote.setDatabaseName(ValittuTuotekortisto(tuotenumero));
            tuote.datTuote.setRecordSource(QStringLiteral("Tuotteet"));
            tuote.datTuote.Refresh();
            forms::DoEvents();
            EuroBasYht2::se_LueGridLeveydet(
                tuote,
                gFirmanPolku + (onOstovaiheOsapuolet() ? QStringLiteral("levtkos.oma") : QStringLiteral("levtkmy.oma")));
            QStringList kentat;
            // The field names are read after the rebinding, so the hiding of price columns works
            // from the register now shown.
            const db::Recordset rs = tuote.datTuote.Recordset();
            for (int i = 0; i < rs.FieldCount(); ++i)
                kentat << rs.Fields(i).Name();
            Aloitus::PiilotaHintatiedotTuoteikkunasta(tuote.grdTuote, kentat);
        });
}

} // namespace Syotto
