// Syotto: the price and discount cascade of a sales row and the quantity-band prices.
#include "orders/calc/Hinnat.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Forms.h"

#include <optional>

namespace Syotto {
namespace {

QString q(const QString& teksti) {
    return db::sql::quote(teksti);
}

// Quantities go into criteria as plain numbers with "." as the decimal point.
QString numero(double arvo) {
    // Fifteen significant digits drop the noise of binary arithmetic: 0.1 + 0.2 is written as 0.3
    // and still meets a band limit of 0.3. QString::number ignores the user's locale, which keeps
    // a decimal comma out of the SQL.
    return QString::number(arvo, 'g', 15);
}

// The rows of one table looked up by criterion: the first matching row in the table's
// stored order. Each lookup is a query of its own, so a large register is not read whole.
class Haku {
  public:
    Haku(db::Database& kanta, const char* taulu) : m_kanta(kanta), m_taulu(QString::fromUtf8(taulu)) {}

    // Every call replaces the recordset, so values of an earlier row must be read before the next
    // search on the same object. luku and teksti read the row found here and belong after a true
    // result.
    bool loyda(const QString& ehto) {
        m_rs = m_kanta.OpenRecordset(QStringLiteral("SELECT * FROM [") + m_taulu +
                                         QStringLiteral("] WHERE ") + ehto,
                                     db::dbOpenSnapshot);
        return !(m_rs.Bof() && m_rs.Eof());
    }
    double luku(const char* kentta) const { return EuroBasYhteinen::fe_yleisvalNull(m_rs[kentta].Value()); }
    QString teksti(const char* kentta) const { return m_rs[kentta].text(); }

  private:
    db::Database& m_kanta;
    QString m_taulu;
    db::Recordset m_rs;
};

double kaistanHinta(db::Database& kanta, const QString& tuotenumero, double maara, bool& loytyi) {
    Haku kaistat(kanta, "Tuotteiden kappalehinnasto");
    loytyi = kaistat.loyda(QStringLiteral("Tuotenumero = ") + q(tuotenumero) +
                           QStringLiteral(" AND [Pienin kpl] <= ") + numero(maara) +
                           QStringLiteral(" AND [Suurin kpl] >= ") + numero(maara));
    return loytyi ? kaistat.luku("A-hinta") : 0;
}

double kappalehinta(db::Database& kanta, const QString& tuotenumero, double maara) {
    bool loytyi = false;
    const double hinta = kaistanHinta(kanta, tuotenumero, maara, loytyi);
    // A band that holds the quantity wins even at price 0; Myyntihinta is read only when there is
    // no band.
    if (loytyi) return hinta;
    Haku tuotteet(kanta, "Tuotteet");
    return tuotteet.loyda(QStringLiteral("Tuotenumero = ") + q(tuotenumero)) ? tuotteet.luku("Myyntihinta")
                                                                             : 0;
}

// The walk of the cascade over the price tables.
class Porrastus {
  public:
    Porrastus(db::Database& kanta, const QString& tuote, const QString& asiakas, double maara)
        : m_kanta(kanta), m_ryhmat(kanta, "Alennusryhmät"),
          m_tuoteryhmaAlet(kanta, "Tuoteryhmäkohtaiset alennukset"),
          m_hinnasto(kanta, "Asiakaskohtainen hinnasto"), m_tuote(tuote), m_asiakas(asiakas), m_maara(maara) {
        // The product's and the customer's groups are read once here, since several steps use
        // them. An unknown product or customer leaves its group empty, and the steps that need it
        // are passed over.
        Haku tuotteet(kanta, "Tuotteet");
        m_tuoteLoytyi = tuotteet.loyda(QStringLiteral("Tuotenumero = ") + q(m_tuote));
        if (m_tuoteLoytyi) m_tuoteryhma = tuotteet.teksti("Tuoteryhmä");
        Haku asiakkaat(kanta, "Asiakkaat");
        if (asiakkaat.loyda(QStringLiteral("Numero = ") + q(m_asiakas)))
            m_asiakkaanRyhma = asiakkaat.teksti("Alennusryhmä");
    }

    // The first step that yields a price or a percent ends the walk. A row with neither, and
    // without a usable group, lets it go on.
    HintaJaAlennus laske() {
        // 1-2: the customer's own price row for the product, else its discount group's.
        bool rivi = m_hinnasto.loyda(QStringLiteral("Asiakasnumero = ") + q(m_asiakas) +
                                     QStringLiteral(" AND Tuotenumero = ") + q(m_tuote));
        // The group's row is searched only when the customer has no row for the product. A
        // customer row that yields nothing therefore leads to step 3, not to the group's row.
        if (!rivi && !m_asiakkaanRyhma.isEmpty())
            rivi = m_hinnasto.loyda(QStringLiteral("[Asiakkaan alennusryhmä] = ") + q(m_asiakkaanRyhma) +
                                    QStringLiteral(" AND Tuotenumero = ") + q(m_tuote));
        if (rivi) {
            const double hinta = m_hinnasto.luku("Hinta");
            // A fixed price is final and its row's percent is ignored: Hinta 12.50 with 10 percent
            // gives {12.50, 0}.
            if (hinta != 0) return {hinta, 0};
            if (auto t = prosenttiTaiRyhma(m_hinnasto)) return *t;
        }
        // 3: discounts on the product's group.
        if (m_tuoteLoytyi) {
            if (m_tuoteryhmaAlet.loyda(QStringLiteral("Asiakasnumero = ") + q(m_asiakas) +
                                       QStringLiteral(" AND Tuoteryhmä = ") + q(m_tuoteryhma))) {
                if (auto t = prosenttiTaiRyhma(m_tuoteryhmaAlet)) return *t;
            }
            // Unlike in step 2, the group's row gets its turn also after a customer row that
            // yielded nothing. The search reuses m_tuoteryhmaAlet, so the customer's row is gone
            // from here on.
            if (!m_asiakkaanRyhma.isEmpty() &&
                m_tuoteryhmaAlet.loyda(QStringLiteral("[Asiakkaan alennusryhmä] = ") + q(m_asiakkaanRyhma) +
                                       QStringLiteral(" AND Tuoteryhmä = ") + q(m_tuoteryhma))) {
                if (auto t = prosenttiTaiRyhma(m_tuoteryhmaAlet)) return *t;
            }
        }
        // 4: the customer's first price row, whatever its product.
        if (m_hinnasto.loyda(QStringLiteral("Asiakasnumero = ") + q(m_asiakas)) &&
            m_hinnasto.luku("Hinta") == 0) {
            const double pros = m_hinnasto.luku("Alennusprosentti");
            const QString tuote = m_hinnasto.teksti("Tuotenumero");
            // The percent counts only if the row names no product or this one; the row's group
            // code is tried without that condition.
            if (pros != 0 && (tuote.trimmed().isEmpty() || tuote == m_tuote)) return {perushinta(), pros};
            if (auto t = ryhmasta(m_hinnasto.teksti("Alennusryhmä"))) return *t;
        }
        // 5: the product's own price.
        return {kappalehinta(m_kanta, m_tuote, m_maara), 0};
    }

  private:
    // Looked up only once a step has found a percent. The optional marks whether the price is
    // known, so a price of 0 is kept like any other.
    double perushinta() {
        if (!m_perushinta) m_perushinta = m_tuoteLoytyi ? kappalehinta(m_kanta, m_tuote, m_maara) : 0.0;
        return *m_perushinta;
    }

    // A group code yields the group's percent when the group exists with a percent.
    std::optional<HintaJaAlennus> ryhmasta(const QString& ryhma) {
        if (ryhma.isEmpty()) return std::nullopt;
        if (!m_ryhmat.loyda(QStringLiteral("Alennusryhmä = ") + q(ryhma))) return std::nullopt;
        const double pros = m_ryhmat.luku("Alennusprosentti");
        if (pros == 0) return std::nullopt;
        // The percent is handed back, not taken off the price: base price 20 with a group percent
        // of 15 gives {20, 15}.
        return HintaJaAlennus{perushinta(), pros};
    }

    // A row yields its own percent, else its discount group.
    std::optional<HintaJaAlennus> prosenttiTaiRyhma(const Haku& rivi) {
        const double pros = rivi.luku("Alennusprosentti");
        if (pros != 0) return HintaJaAlennus{perushinta(), pros};
        return ryhmasta(rivi.teksti("Alennusryhmä"));
    }

    db::Database& m_kanta;
    // These are separate lookups because ryhmasta searches m_ryhmat while the row being judged
    // still sits in one of the other two.
    Haku m_ryhmat, m_tuoteryhmaAlet, m_hinnasto;
    QString m_tuote;
    QString m_asiakas;
    double m_maara;
    bool m_tuoteLoytyi = false;
    QString m_tuoteryhma;
    QString m_asiakkaanRyhma;
    std::optional<double> m_perushinta;
};

} // namespace

HintaJaAlennus HintaJaAle(const QString& tuotenumero, const QString& asiakasnumero, double maara) {
    try {
        db::Database kanta = db::OpenDatabase(gdbkvx);
        return Porrastus(kanta, tuotenumero, asiakasnumero, maara).laske();
    } catch (...) {
        // A failure anywhere in the cascade ends here with {0, 0}, the same figures as for a
        // product without a price, so the result alone does not show it.
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(8354, QStringLiteral("Syotto"), QStringLiteral("HintaJaAle"));
        return {};
    }
}

double KappalehintaTuotteelle(const QString& tuotenumero, double maara) {
    return EuroBasYht2::suojattu(
        8355, QStringLiteral("Syotto"), QStringLiteral("KappalehintaTuotteelle"),
        [&] {
            db::Database kanta = db::OpenDatabase(gdbkvx);
            return kappalehinta(kanta, tuotenumero, maara);
        },
        0.0);
}

double KappalehintaTuotteelle2(const QString& tuotenumero, double maara) {
    return EuroBasYht2::suojattu(
        7355, QStringLiteral("Syotto"), QStringLiteral("KappalehintaTuotteelle2"),
        [&] {
            db::Database kanta = db::OpenDatabase(gdbkvx);
            // The flag is dropped here, so a band priced 0 and a missing band give the same 0.
            bool loytyi = false;
            return kaistanHinta(kanta, tuotenumero, maara, loytyi);
        },
        0.0);
}

} // namespace Syotto
