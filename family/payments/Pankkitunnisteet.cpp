/*
 * Checks and converts the identifiers of a payment: accounts, IBANs and references in domestic and
 * RF form. The RF functions share rfTarkisteet, which computes the check digits both for building
 * a reference and for testing one, and the "RF" prefix decides which way a reference is converted.
 * The three fillers hand taytaTyhjat a small writer that sets fields of the current record, while
 * taytaTyhjat owns the loop, the transaction and the error handling. Several reference functions
 * strip blanks in the caller's own text; their const overloads work on a copy.
 */
#include "family/payments/Pankkitunnisteet.h"

#include "family/reports/tools/Rahayksikot.h"
#include "foundation/EuroBasYht2.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Strings.h"
#include "shell/EuroBasYhteinenTilit.h"
#include "shell/SEPA.h"

#include <QStringList>

#include <algorithm>
#include <functional>

namespace {

const QString kSepa = QStringLiteral("SEPA");
const QString kSepaBas = QStringLiteral("SEPA.bas");

// Accepts ASCII digits only; QChar::isDigit would also let through the digits of other scripts.
bool onTunnusnumero(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString ilmanValilyonteja(const QString& t) {
    return EuroBasYht2::fe_IlmanValilyonteja(t);
}

bool alkaaRF(const QString& t) {
    return t.startsWith(QLatin1String("RF"));
}

// The two check digits of an RF reference for its reference part: 98 minus the remainder
// of the part followed by "RF00", letters counted as 10..35. Empty when the part holds
// anything but digits and upper-case letters, which no RF reference can hold.
QString rfTarkisteet(const QString& osa) {
    const int r = SEPA::jakojaannos97(SEPA::kirjaimetNumeroiksi(osa + QStringLiteral("RF00")));
    if (r < 0) return {};
    // Padded to two places, since the remainder may reach 96 and leave 2, written "02". For
    // 1234561 the number 1234561271500 leaves 64, so the check digits are 34.
    return QStringLiteral("%1").arg(98 - r, 2, 10, QLatin1Char('0'));
}

// The split of a machine-form account into its short form: six digits, "-", the rest
// without leading zeros; banks 4 and 5 keep their 7th digit directly behind the dash.
QString lyhytMuoto(const QString& kone, const std::function<QString(const QString&)>& ilmanNollia) {
    // 42345670000085 becomes 423456-785: the 7 stays behind the dash and only 0000085 loses its
    // zeros. The 7th digit is kept even when it is 0, which the other branch would strip.
    if (kone.startsWith(QLatin1Char('4')) || kone.startsWith(QLatin1Char('5')))
        return rt::Left(kone, 6) + QLatin1Char('-') + rt::Mid(kone, 7, 1) + ilmanNollia(rt::Mid(kone, 8));
    return rt::Left(kone, 6) + QLatin1Char('-') + ilmanNollia(rt::Mid(kone, 7));
}

// Writes `kirjoita` into every record of rs whose field `kohde` is blank, in one
// transaction on the recordset's file. A failure keeps what was saved before it.
void taytaTyhjat(db::Recordset& rs, const QString& kohde, int koodi, const QString& rutiini,
                 const std::function<void()>& kirjoita) {
    // Declared outside the try so that the handler can still finish the transaction.
    db::Database kanta;
    try {
        // An empty recordset ends here, before the pointer changes or a transaction starts, and
        // MoveFirst is not tried on it.
        if (rs.Bof() && rs.Eof()) return;
        forms::setMousePointer(forms::vbHourglass);
        kanta = db::OpenDatabase(rs.databasePath());
        kanta.BeginTrans();
        rs.MoveFirst();
        while (!rs.Eof()) {
            if (rt::Trim(rs[kohde].text()).isEmpty()) {
                rs.Edit();
                // The writer runs between Edit and Update, so it may only set fields; moving the
                // recordset or saving is left to this loop.
                kirjoita();
                rs.Update();
            }
            rs.MoveNext();
        }
        kanta.CommitTrans();
        forms::setMousePointer(forms::vbDefault);
    } catch (...) {
        try {
            // The half-made edit is dropped first, then the commit keeps the records already
            // updated. The depth test covers a failure that came before BeginTrans.
            if (rs.getEditMode() != db::dbEditNone) rs.CancelUpdate();
            if (!kanta.isNothing() && kanta.transactionDepth() > 0) kanta.CommitTrans();
        } catch (...) {
        }
        // Reached even when the clean-up above throws, because the inner handler swallows that;
        // the pointer is restored and the first failure still gets logged.
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(koodi, kSepa, rutiini);
    }
}

} // namespace

namespace SEPA {

bool fe_TarkistaIBAN(const QString& iban) {
    // fe_IBAN answers with an empty text for an IBAN that fails, so validity is read from whether
    // anything came back.
    return EuroBasYht2::suojattu(
        6017, kSepa, QStringLiteral("fe_TarkistaIBAN"),
        [&] { return !fe_IBAN(ilmanValilyonteja(iban), 2).isEmpty(); }, false);
}

bool fe_onkoIBANFI(const QString& iban) {
    return EuroBasYht2::suojattu(
        6019, kSepa, QStringLiteral("fe_onkoIBANFI"),
        [&] {
            // The domestic account starts at position 5, behind the country code and the two check
            // digits. The IBAN test runs last, and only when the prefix and the account have
            // passed.
            const QString t = rt::UCase(ilmanValilyonteja(rt::Trim(iban)));
            return rt::Left(t, 2) == QLatin1String("FI") && EuroBasYhteinen::fe_TarkistaTili(rt::Mid(t, 5)) &&
                   !fe_IBAN(iban, 2).isEmpty();
        },
        false);
}

QString fe_selvatili(const QString& tili) {
    return EuroBasYht2::suojattu(6020, kSepa, QStringLiteral("fe_selvatili"), [&]() -> QString {
        const QString t = rt::Trim(tili);
        // Only the length picks this branch; the characters are not tested for being digits.
        if (t.length() == 14) return lyhytMuoto(t, [](const QString& s) { return fe_etunollatpois(s); });
        return t.contains(QLatin1Char('-')) ? t : QString();
    });
}

QString sepa_IlmanValiviivaa(const QString& teksti) {
    return EuroBasYht2::suojattu(9533, kSepaBas, QStringLiteral("sepa_IlmanValiviivaa"), [&] {
        // Whatever is not a digit goes, not just the dash: 123456-785 gives 123456785, and letters
        // and blanks vanish too.
        QString tulos;
        for (QChar c : teksti)
            if (onTunnusnumero(c)) tulos += c;
        return tulos;
    });
}

bool rf_SisaltaaKirjaimia(const QString& teksti) {
    // An empty text gives false, as there is no character to object to.
    return EuroBasYht2::suojattu(
        9539, kSepaBas, QStringLiteral("rf_SisaltaaKirjaimia"),
        [&] { return std::any_of(teksti.begin(), teksti.end(), [](QChar c) { return !onTunnusnumero(c); }); },
        false);
}

QString ViitteenTarkiste(const QString& perusosa) {
    return EuroBasYhteinen::fe_ViitteenTarkiste(perusosa);
}

QString rf_RFviiteFIviitteesta(QString& viite) {
    return EuroBasYht2::suojattu(9535, kSepaBas, QStringLiteral("rf_RFviiteFIviitteesta"), [&]() -> QString {
        // The blanks must go before the check digits are computed. The caller's text is changed
        // even when the result turns out empty.
        viite = ilmanValilyonteja(viite);
        const QString tarkisteet = rfTarkisteet(viite);
        if (tarkisteet.isEmpty()) return {};
        return fe_ryhmittele(QStringLiteral("RF") + tarkisteet + viite, 4);
    });
}

// Chosen for const texts and temporaries; the copy takes the change that the other overload makes
// to its argument.
QString rf_RFviiteFIviitteesta(const QString& viite) {
    QString kopio = viite;
    return rf_RFviiteFIviitteesta(kopio);
}

bool rf_OnkoRFviiteOK(QString& viite) {
    return EuroBasYht2::suojattu(
        9535, kSepaBas, QStringLiteral("rf_OnkoRFviiteOK"),
        [&] {
            viite = ilmanValilyonteja(viite);
            // "RF", two check digits and at least one character of reference make five.
            if (viite.length() < 5) return false;
            const QString osa = rt::Mid(viite, 5);
            const QString tarkisteet = rfTarkisteet(osa);
            // Rebuilding the whole text tests the prefix too, and it is stricter than a remainder
            // test: 99 is refused where 02 is right, although both leave the same remainder modulo
            // 97.
            return !tarkisteet.isEmpty() && viite == QStringLiteral("RF") + tarkisteet + osa;
        },
        false);
}

bool rf_OnkoRFviiteOK(const QString& viite) {
    QString kopio = viite;
    return rf_OnkoRFviiteOK(kopio);
}

QString rf_FIviiteRFviitteesta(const QString& viite) {
    return EuroBasYht2::suojattu(9536, kSepaBas, QStringLiteral("rf_FIviiteRFviitteesta"), [&]() -> QString {
        const QString t = ilmanValilyonteja(viite);
        if (t.length() <= 4) return QStringLiteral("x");
        const QString osa = rt::Mid(t, 5);
        // For RF341234561 the inner reference is 1234561; its base 123456 has the check digit 1,
        // equal to the last digit, so 1234561 is returned.
        const QString perus = rt::Left(osa, osa.length() - 1);
        return ViitteenTarkiste(perus) == rt::Right(osa, 1) ? osa : QStringLiteral("x");
    });
}

QString rf_RFviitteena(const QString& viite) {
    return EuroBasYht2::suojattu(9537, kSepaBas, QStringLiteral("rf_RFviitteena"), [&]() -> QString {
        // A converted reference comes back with blanks between its groups, while an RF one keeps
        // the form it came in. Callers that need bare characters must strip the blanks afterwards.
        return alkaaRF(viite) ? viite : rf_RFviiteFIviitteesta(viite);
    });
}

QString rf_FIviitteena(const QString& viite) {
    return EuroBasYht2::suojattu(9538, kSepaBas, QStringLiteral("rf_FIviitteena"), [&]() -> QString {
        // A domestic reference passes through without a test of its check digit.
        return alkaaRF(viite) ? rf_FIviiteRFviitteesta(viite) : viite;
    });
}

QString rf_ViiteRyhmina(QString& viite) {
    return EuroBasYht2::suojattu(9546, kSepaBas, QStringLiteral("rf_ViiteRyhmina"), [&]() -> QString {
        viite = ilmanValilyonteja(viite);
        if (alkaaRF(viite)) return fe_ryhmittele(viite, 4);
        // Four groups of five filled from the right; empty leading groups leave no blanks,
        // and a text longer than twenty keeps its extra characters in the first group.
        QStringList ryhmat;
        QString loput = viite;
        // The test is for more than five, so a length of 5 or 10 leaves a full first group and not
        // an empty one. 1234561 gives "12 34561".
        for (int i = 0; i < 3 && loput.length() > 5; ++i) {
            ryhmat.prepend(loput.right(5));
            loput.chop(5);
        }
        if (!loput.isEmpty()) ryhmat.prepend(loput);
        return ryhmat.join(QLatin1Char(' '));
    });
}

QString rf_ViiteRyhmina(const QString& viite) {
    QString kopio = viite;
    return rf_ViiteRyhmina(kopio);
}

QString fe_rv() {
    return QStringLiteral("\r\n");
}

void SEPA_IBANista_Tilikenttaan(db::Recordset& rs, const QString& ibanKentta, const QString& tiliKentta) {
    // Position 5 skips the country code and check digits, which a blank after the first group of
    // four does not shift. The remaining blanks go before fe_selvatili, which decides by length.
    taytaTyhjat(rs, tiliKentta, 6026, QStringLiteral("SEPA_IBANista_Tilikenttaan"),
                [&] { rs[tiliKentta] = fe_selvatili(ilmanValilyonteja(rt::Mid(rs[ibanKentta].text(), 5))); });
}

void SEPA_IBANista_BICkenttaan(db::Recordset& rs, const QString& ibanKentta, const QString& bicKentta) {
    taytaTyhjat(rs, bicKentta, 6627, QStringLiteral("SEPA_IBANista_BICkenttaan"),
                [&] { rs[bicKentta] = fe_BIC(ilmanValilyonteja(rt::Mid(rs[ibanKentta].text(), 5)), 0); });
}

void SEPA_Tilikentasta_IBAN_ja_BIC_kenttiin(db::Recordset& rs, const QString& tiliKentta,
                                            const QString& ibanKentta, const QString& bicKentta) {
    // Only the IBAN field decides whether a record is filled: its BIC is then overwritten, and a
    // blank BIC beside a filled IBAN stays blank.
    taytaTyhjat(rs, ibanKentta, 6026, QStringLiteral("SEPA_Tilikentasta_IBAN_ja_BIC_kenttiin"), [&] {
        const QString tili = rs[tiliKentta].text();
        rs[ibanKentta] = fe_IBAN(tili, 1);
        rs[bicKentta] = fe_BIC(tili, 0);
    });
}

} // namespace SEPA

namespace EuroBasYhteinen {

bool fe_OnkoViiteOK(const QString& viite) {
    return EuroBasYht2::suojattu(
        8130, QStringLiteral("euro.bas"), QStringLiteral("fe_OnkoViiteOK"),
        [&] {
            if (viite.isEmpty()) return true;
            const QString perus = rt::Left(viite, viite.length() - 1);
            // Comparing the rebuilt text works for any length: 123456 plus its check digit 1 gives
            // back 1234561.
            return viite == perus + fe_ViitteenTarkiste(perus);
        },
        false);
}

QString NormTili(const QString& tili) {
    return EuroBasYht2::suojattu(2043, QStringLiteral("RsKTL"), QStringLiteral("NormTili"), [&] {
        return lyhytMuoto(tili, [](const QString& s) { return EuroBasYht2::fe_IlmanEtunollia(s); });
    });
}

} // namespace EuroBasYhteinen
