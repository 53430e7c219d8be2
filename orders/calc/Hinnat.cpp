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
    return QString::number(arvo, 'g', 15);
}

double luku(const db::Recordset& rs, const char* kentta) {
    return EuroBasYhteinen::fe_yleisvalNull(rs[kentta].Value());
}

QString teksti(const db::Recordset& rs, const char* kentta) {
    return rs[kentta].text();
}

// The first row of the snapshot that meets the criterion (stored order), or nothing.
bool loyda(db::Recordset& rs, const QString& ehto) {
    if (rs.Bof() && rs.Eof()) return false;
    rs.FindFirst(ehto);
    return !rs.NoMatch();
}

double kaistanHinta(db::Database& kanta, const QString& tuotenumero, double maara, bool& loytyi) {
    db::Recordset kaistat =
        kanta.OpenRecordset(QStringLiteral("Tuotteiden kappalehinnasto"), db::dbOpenSnapshot);
    loytyi = loyda(kaistat, QStringLiteral("Tuotenumero = ") + q(tuotenumero) +
                                QStringLiteral(" AND [Pienin kpl] <= ") + numero(maara) +
                                QStringLiteral(" AND [Suurin kpl] >= ") + numero(maara));
    return loytyi ? luku(kaistat, "A-hinta") : 0;
}

double kappalehinta(db::Database& kanta, const QString& tuotenumero, double maara) {
    bool loytyi = false;
    const double hinta = kaistanHinta(kanta, tuotenumero, maara, loytyi);
    if (loytyi) return hinta;
    db::Recordset tuotteet = kanta.OpenRecordset(QStringLiteral("Tuotteet"), db::dbOpenSnapshot);
    return loyda(tuotteet, QStringLiteral("Tuotenumero = ") + q(tuotenumero)) ? luku(tuotteet, "Myyntihinta")
                                                                              : 0;
}

// The walk of the cascade over the five tables, each a snapshot in its stored order.
class Porrastus {
  public:
    Porrastus(db::Database& kanta, const QString& tuote, const QString& asiakas, double maara)
        : m_kanta(kanta), m_tuote(tuote), m_asiakas(asiakas), m_maara(maara) {
        m_asiakkaat = avaa("Asiakkaat");
        m_tuotteet = avaa("Tuotteet");
        m_ryhmat = avaa("Alennusryhmät");
        m_tuoteryhmaAlet = avaa("Tuoteryhmäkohtaiset alennukset");
        m_hinnasto = avaa("Asiakaskohtainen hinnasto");
        m_tuoteLoytyi = loyda(m_tuotteet, QStringLiteral("Tuotenumero = ") + q(m_tuote));
        if (m_tuoteLoytyi) m_tuoteryhma = teksti(m_tuotteet, "Tuoteryhmä");
        if (loyda(m_asiakkaat, QStringLiteral("Numero = ") + q(m_asiakas)))
            m_asiakkaanRyhma = teksti(m_asiakkaat, "Alennusryhmä");
    }

    HintaJaAlennus laske() {
        // 1-2: the customer's own price row for the product, else its discount group's.
        bool rivi = loyda(m_hinnasto, QStringLiteral("Asiakasnumero = ") + q(m_asiakas) +
                                          QStringLiteral(" AND Tuotenumero = ") + q(m_tuote));
        if (!rivi && !m_asiakkaanRyhma.isEmpty())
            rivi = loyda(m_hinnasto, QStringLiteral("[Asiakkaan alennusryhmä] = ") + q(m_asiakkaanRyhma) +
                                         QStringLiteral(" AND Tuotenumero = ") + q(m_tuote));
        if (rivi) {
            const double hinta = luku(m_hinnasto, "Hinta");
            if (hinta != 0) return {hinta, 0};
            if (auto t = prosenttiTaiRyhma(m_hinnasto)) return *t;
        }
        // 3: discounts on the product's group.
        if (m_tuoteLoytyi) {
            if (loyda(m_tuoteryhmaAlet, QStringLiteral("Asiakasnumero = ") + q(m_asiakas) +
                                            QStringLiteral(" AND Tuoteryhmä = ") + q(m_tuoteryhma))) {
                if (auto t = prosenttiTaiRyhma(m_tuoteryhmaAlet)) return *t;
            }
            if (!m_asiakkaanRyhma.isEmpty() &&
                loyda(m_tuoteryhmaAlet, QStringLiteral("[Asiakkaan alennusryhmä] = ") + q(m_asiakkaanRyhma) +
                                            QStringLiteral(" AND Tuoteryhmä = ") + q(m_tuoteryhma))) {
                if (auto t = prosenttiTaiRyhma(m_tuoteryhmaAlet)) return *t;
            }
        }
        // 4: the customer's first price row, whatever its product.
        if (loyda(m_hinnasto, QStringLiteral("Asiakasnumero = ") + q(m_asiakas)) &&
            luku(m_hinnasto, "Hinta") == 0) {
            const double pros = luku(m_hinnasto, "Alennusprosentti");
            const QString tuote = teksti(m_hinnasto, "Tuotenumero");
            if (pros != 0 && (tuote.trimmed().isEmpty() || tuote == m_tuote)) return {perushinta(), pros};
            if (auto t = ryhmasta(teksti(m_hinnasto, "Alennusryhmä"))) return *t;
        }
        // 5: the product's own price.
        return {kappalehinta(m_kanta, m_tuote, m_maara), 0};
    }

  private:
    db::Recordset avaa(const char* taulu) {
        return m_kanta.OpenRecordset(QString::fromUtf8(taulu), db::dbOpenSnapshot);
    }

    double perushinta() {
        if (!m_perushinta) m_perushinta = m_tuoteLoytyi ? kappalehinta(m_kanta, m_tuote, m_maara) : 0.0;
        return *m_perushinta;
    }

    // A group code yields the group's percent when the group exists with a percent.
    std::optional<HintaJaAlennus> ryhmasta(const QString& ryhma) {
        if (ryhma.isEmpty()) return std::nullopt;
        if (!loyda(m_ryhmat, QStringLiteral("Alennusryhmä = ") + q(ryhma))) return std::nullopt;
        const double pros = luku(m_ryhmat, "Alennusprosentti");
        if (pros == 0) return std::nullopt;
        return HintaJaAlennus{perushinta(), pros};
    }

    // A row yields its own percent, else its discount group.
    std::optional<HintaJaAlennus> prosenttiTaiRyhma(const db::Recordset& rs) {
        const double pros = luku(rs, "Alennusprosentti");
        if (pros != 0) return HintaJaAlennus{perushinta(), pros};
        return ryhmasta(teksti(rs, "Alennusryhmä"));
    }

    db::Database& m_kanta;
    QString m_tuote;
    QString m_asiakas;
    double m_maara;
    db::Recordset m_asiakkaat, m_tuotteet, m_ryhmat, m_tuoteryhmaAlet, m_hinnasto;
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
            bool loytyi = false;
            return kaistanHinta(kanta, tuotenumero, maara, loytyi);
        },
        0.0);
}

} // namespace Syotto
