/*
 * Answers yes/no, text and enum questions about order-window options, keeping no state of its own.
 * One group of functions reads a key from a file under gFirmanPolku on each call and compares the
 * text with one fixed word. The other group asks forms::instance for a dialog and reads its
 * control, so it answers with whatever that control holds at the moment. The comparison chosen
 * decides how an unexpected value counts, so changing == to != or back also changes the option's
 * default.
 */
#include "orders/windows/Tilausoptiot.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "orders/windows/Optiodialogit.h"
#include "orders/windows/frmMaaritaOtsikkokentat.h"
#include "platform/forms/Forms.h"

namespace Tilausoptiot {
namespace {

// The path is joined without adding a separator, so gFirmanPolku has to end with one already.
QString avain(const char* tiedosto, const char* nimi) {
    return EuroBasYht2::fe_IniLue(Globaalit::gFirmanPolku + QString::fromUtf8(tiedosto), QString(),
                                  QString::fromUtf8(nimi));
}

// For options that are on unless switched off: "1", an empty text or any other text gives true,
// and exactly "0" gives false.
bool eiNolla(const char* tiedosto, const char* nimi) {
    return avain(tiedosto, nimi) != QLatin1String("0");
}

// Both dialogs are used through their common type OtsikkokenttaDialogi, so the three header-row
// readers below need no branch of their own for sales and purchase.
OtsikkokenttaDialogi& otsikkokentat(bool osto) {
    if (osto) return forms::instance<frmMaaritaOsOts>();
    return forms::instance<frmMaaritaMyOts>();
}

} // namespace

bool tekstiriviNollaksi() {
    // The row arithmetic reads it with the reporting reader: a file that exists but cannot
    // be read is worth a report there.
    return EuroBasYht2::fe_LueIni(Globaalit::gFirmanPolku + QStringLiteral("alvkaytt.oma"), QString(),
                                  QStringLiteral("optTekstirivi")) != QLatin1String("False");
}

bool tallennaUudetTuotteet() {
    return eiNolla("talltuot.oma", "chkTallenna");
}

// Opposite default to eiNolla: an empty or unexpected text leaves the third factor out.
bool kolmenKertolasku() {
    return avain("kolmkert.oma", "chkKolmenKertolasku") == QLatin1String("1");
}

bool haeToimOs() {
    return eiNolla("toimos.oma", "chkHaeToimOs");
}

bool haeLaskOs() {
    return eiNolla("toimos.oma", "chkHaeLaskOs");
}

bool haeNouto() {
    return eiNolla("noutopis.oma", "chkHaeNouto");
}

bool haeTavToim() {
    return eiNolla("noutopis.oma", "chkHaeTavToim");
}

bool kursoriNimeen(bool osto) {
    // File and key both depend on osto and must be switched together, since the two files use
    // different key names.
    const QString tiedosto =
        Globaalit::gFirmanPolku + (osto ? QStringLiteral("kursoros.oma") : QStringLiteral("kursormy.oma"));
    return EuroBasYht2::fe_LueIni(tiedosto, QString(),
                                  osto ? QStringLiteral("optTavToim") : QStringLiteral("optLaskOs")) ==
           QLatin1String("True");
}

bool etsiVapaaMyyntitilausnumero() {
    return forms::instance<frmMaaritaNumerointiVerkkokaytossa>().chkEtsiMyyntitilausnumero.Value() == 1;
}

bool etsiVapaaOstotilausnumero() {
    return forms::instance<frmMaaritaNumerointiVerkkokaytossa>().chkEtsiOstotilausnumero.Value() == 1;
}

bool alaEtsiAsiakaskohtaistaTuotekortistoa() {
    return forms::instance<frmMaaritaAsiakaskohtainenTuotekortisto>()
               .chkAlaEtsiAsiakaskohtaistaTuotekortistoa.Value() == 1;
}

bool naytaVarastotilanne() {
    return forms::instance<frmMaaritaVarastotilanteenNaytto>().chkNayta.Value() == 1;
}

// The option button's Value is itself the answer, whereas the check boxes are compared with 1.
bool korjaaLahetettaKorjattaessa() {
    return forms::instance<frmMaaritaVarastonKorjaaminen>().optLahetettaKorjattaessa.Value();
}

bool korjaaLahetettyaMyyntitilaustaKorjattaessa() {
    return forms::instance<frmMaaritaVarastonKorjaaminen>().optLahetettyaMyyntitilaustaKorjattaessa.Value();
}

bool lahetteenNollarivitMukaan() {
    return forms::instance<frmMaaritaLahetteenNollarivit>().chkNollatMukaan.Value() == 1;
}

bool lahetteeseenTilausnumero() {
    return forms::instance<frmLahetteeseenTilausnumero>().chkLahetteeseenTilausnumero.Value() == 1;
}

bool viitteemmeKenttaanMyyjamme() {
    return forms::instance<frmViitteemmeKenttaanMyyjamme>().chkViitteemmeKenttaanMyyjamme.Value() == 1;
}

// arvo is written only when the result is true; on false the caller's text stays as it was. The
// text is passed on as typed, with no numeric check here.
bool ostonVakioAlv(QString& arvo) {
    frmOstonALVpros& d = forms::instance<frmOstonALVpros>();
    if (!d.optVakioarvoa.Value()) return false;
    arvo = d.txtVakioarvo.Text();
    return true;
}

// Laskutusosoite is the fallback when neither button tested is set.
Myyjamme myyjammeLahde() {
    frmMaaritaMyyjamme& d = forms::instance<frmMaaritaMyyjamme>();
    if (d.optToimOs.Value()) return Myyjamme::Toimitusosoite;
    if (d.optTilOs.Value()) return Myyjamme::Tilaaja;
    return Myyjamme::Laskutusosoite;
}

bool pidaToimitusosoitteena() {
    return forms::instance<frmToimitusosoite>().chkPidaToimitusosoitteena.Value() == 1;
}

// rivi indexes the dialog's control array directly, with no range check here, so the caller must
// pass an existing row.
QString otsikkorivinOtsikko(bool osto, int rivi) {
    return otsikkokentat(osto).txtOtsikko[rivi].Text();
}

QString otsikkorivinKortinKentta(bool osto, int rivi) {
    return otsikkokentat(osto).cboAkKentta[rivi].Text();
}

bool otsikkoriviPakollinen(bool osto, int rivi) {
    return otsikkokentat(osto).chkPakollinen[rivi].Value() == 1;
}

} // namespace Tilausoptiot
