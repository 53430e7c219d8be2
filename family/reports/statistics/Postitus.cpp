/*
 * Builds mailing tables by filling them with SQL and then tidying the rows in memory. The three
 * public routines differ only in table name and two flags and all go through one builder. It reads
 * the company's settings, refills the table, copies its rows into a vector where duplicates and
 * pairs are marked, and writes the marks back through the same recordset. That last step relies on
 * vector and recordset running in the same order. One transaction covers it all, from emptying the
 * table to the last write.
 */
#include "family/reports/statistics/Postitus.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/runtime/Strings.h"
#include "reports/frmSQLtilasto.h"

#include <QVector>

namespace Postitus {
namespace {

// The company's settings that the rows take, from perus.oma of the company folder.
struct Yhtio {
    QString nimi, tunnus, osoite, postinumero, toimipaikka;
};

Yhtio yhtio() {
    const QString perus = Globaalit::gFirmanPolku + QStringLiteral("perus.oma");
    const auto lue = [&](const char* avain) {
        return EuroBasYht2::fe_IniLue(perus, QString(), QString::fromUtf8(avain));
    };
    Yhtio y;
    y.nimi = lue("txtYhtionNimi");
    y.tunnus = lue("txtViitenumeronAlku");
    y.osoite = lue("txtYhtionOsoite");
    const QString paikka = lue("txtYhtionPaikka");
    // The place is cut at a fixed position: "00100 Helsinki" gives "00100" and, from the sixth
    // character on, "Helsinki" once trimmed.
    y.postinumero = rt::Trim((paikka + QStringLiteral("       ")).left(5));
    y.toimipaikka = rt::Trim(paikka.mid(5));
    return y;
}

// Both INSERTs match their SELECT to this list by position, so a changed order here must be
// followed in both.
const QString kSarakkeet = QStringLiteral(
    "(osapuolen_nimi, toisen_osapuolen_nimi, postiosoite, postinumero, postitoimipaikka, maa, "
    "[taloyhtiön_nimi], tunnus)");

// The inner join leaves out an owner without a payer row. A payer of two apartments comes out
// twice, and the copy goes later in karsiJaYhdista.
QString osakkaat(const QString& taulu, const Yhtio& y) {
    return QStringLiteral("INSERT INTO [") + taulu + QStringLiteral("] ") + kSarakkeet +
           QStringLiteral(" SELECT Maksajat.Nimi, '', Maksajat.Osoite, Left(Maksajat.Paikka, 5), "
                          "Trim(Mid(Maksajat.Paikka, 6)), '', ") +
           db::sql::quote(y.nimi) + QStringLiteral(", ") + db::sql::quote(y.tunnus) +
           QStringLiteral(" FROM Omistajat INNER JOIN Maksajat ON Omistajat.Maksaja = Maksajat.ID"
                          " ORDER BY Omistajat.Huoneisto");
}

// The address is the company's street, a space and the apartment. Joining '' to UlosPvm turns Null
// into empty text, so Null and blank both count as still resident.
QString asukkaat(const QString& taulu, const Yhtio& y) {
    return QStringLiteral("INSERT INTO [") + taulu + QStringLiteral("] ") + kSarakkeet +
           QStringLiteral(" SELECT Asukkaat.Nimi, '', ") + db::sql::quote(y.osoite + QLatin1Char(' ')) +
           QStringLiteral(" & Huoneistot.[Porras ja huoneisto], ") + db::sql::quote(y.postinumero) +
           QStringLiteral(", ") + db::sql::quote(y.toimipaikka) + QStringLiteral(", '', ") +
           db::sql::quote(y.nimi) + QStringLiteral(", ") + db::sql::quote(y.tunnus) +
           QStringLiteral(" FROM Asukkaat INNER JOIN Huoneistot ON Asukkaat.Huoneisto = Huoneistot.ID"
                          " WHERE Trim('' & Asukkaat.UlosPvm) = '' ORDER BY Asukkaat.Huoneisto");
}

// One row of the table as the two passes read it.
struct Rivi {
    // Kept as QVariant so that Null stays distinct from empty text, which samaOsoite needs.
    QVariant nimi, toinen, osoite, numero, paikka;
    bool poistettu = false;
    bool muutettu = false;
};

QString trimmattu(const QVariant& v) {
    return rt::Trim(v.isValid() ? v.toString() : QString());
}

// Unlike samaOsoite, this trims and takes Null as empty, so Null and blank are equal here.
bool samat(const QVariant& a, const QVariant& b) {
    return rt::equalsText(trimmattu(a), trimmattu(b));
}

// The stored values compared as they stand; a Null finds no partner.
bool samaOsoite(const Rivi& a, const Rivi& b) {
    for (auto [x, y] : {std::pair{&a.osoite, &b.osoite}, {&a.numero, &b.numero}, {&a.paikka, &b.paikka}})
        if (!x->isValid() || !y->isValid() || !rt::equalsText(x->toString(), y->toString())) return false;
    return true;
}

// Removes every later copy of a row and puts two parties of one address on one row.
void karsiJaYhdista(QVector<Rivi>& rivit) {
    for (int i = 0; i < rivit.size(); ++i) {
        if (rivit[i].poistettu) continue;
        for (int j = i + 1; j < rivit.size(); ++j) {
            Rivi& b = rivit[j];
            const Rivi& a = rivit[i];
            if (!b.poistettu && samat(a.nimi, b.nimi) && samat(a.toinen, b.toinen) && samat(a.osoite, b.osoite) &&
                samat(a.numero, b.numero) && samat(a.paikka, b.paikka))
                b.poistettu = true;
        }
    }
    // Runs after the copies are marked, or one party listed twice would be paired with itself.
    // Parties A, B and C at one address give the row A with B, and C keeps its own.
    for (int i = 0; i < rivit.size(); ++i) {
        Rivi& a = rivit[i];
        if (a.poistettu || !trimmattu(a.toinen).isEmpty()) continue;
        for (int j = i + 1; j < rivit.size(); ++j) {
            Rivi& b = rivit[j];
            if (b.poistettu || !samaOsoite(a, b) || trimmattu(b.nimi).isEmpty() || !trimmattu(b.toinen).isEmpty())
                continue;
            a.toinen = b.nimi;
            a.muutettu = true;
            b.poistettu = true;
            break;
        }
    }
}

void rakenna(const QString& kanta, const QString& taulu, bool osakkaita, bool asukkaita) {
    const Yhtio y = yhtio();
    db::Database d = db::OpenDatabase(kanta);
    d.BeginTrans();
    try {
        if (d.hasTable(taulu))
            d.Execute(QStringLiteral("DELETE * FROM [") + taulu + QStringLiteral("]"));
        else
            d.Execute(QStringLiteral("CREATE TABLE [") + taulu +
                      QStringLiteral("] (osapuolen_nimi TEXT(255), toisen_osapuolen_nimi TEXT(255), "
                                     "postiosoite TEXT(255), postinumero TEXT(255), postitoimipaikka "
                                     "TEXT(255), maa TEXT(255), [taloyhtiön_nimi] Text(255), tunnus TEXT(255))"));
        if (osakkaita) d.Execute(osakkaat(taulu, y));
        if (asukkaita) d.Execute(asukkaat(taulu, y));

        // The table is read whole before anything is changed, as a row's fate depends on later
        // rows.
        db::Recordset rs = d.OpenRecordset(taulu, db::dbOpenDynaset);
        QVector<Rivi> rivit;
        for (; !rs.Eof(); rs.MoveNext())
            rivit.append({rs["osapuolen_nimi"].Value(), rs["toisen_osapuolen_nimi"].Value(), rs["postiosoite"].Value(),
                          rs["postinumero"].Value(), rs["postitoimipaikka"].Value()});
        karsiJaYhdista(rivit);
        // An empty recordset has no first record to move to.
        if (!rivit.isEmpty()) rs.MoveFirst();
        for (const Rivi& r : std::as_const(rivit)) {
            if (r.poistettu) {
                rs.Delete();
            } else if (r.muutettu) {
                rs.Edit();
                rs["toisen_osapuolen_nimi"] = r.toinen;
                rs.Update();
            }
            // One step for each vector element, also after a deletion, keeps the recordset on the
            // row that r describes.
            rs.MoveNext();
        }
        rs.Close();
        d.CommitTrans();
    } catch (...) {
        // Undoes the emptying too, so the earlier list survives a failed build.
        d.Rollback();
        d.Close();
        throw;
    }
    d.Close();
}

} // namespace

void OsakkaatPostitukseen(const QString& kanta) {
    rakenna(kanta, QStringLiteral("xxOsakkaatPostitukseen"), true, false);
}

void AsukkaatPostitukseen(const QString& kanta) {
    rakenna(kanta, QStringLiteral("xxAsukkaatPostitukseen"), false, true);
}

// A shareholder living in the apartment comes from both queries and stays once, provided the
// address texts agree.
void OsakkaatJaAsukkaatPostitukseen(const QString& kanta) {
    rakenna(kanta, QStringLiteral("xxOsakkaatJaAsukkaatPostitukseen"), true, true);
}

// The reference matters: the pointers must land in the window's own table, not in a copy.
void asenna() {
    frmSQLtilasto::Postitustaulut& t = frmSQLtilasto::postitustaulut();
    t.osakkaat = &OsakkaatPostitukseen;
    t.asukkaat = &AsukkaatPostitukseen;
    t.osakkaatJaAsukkaat = &OsakkaatJaAsukkaatPostitukseen;
}

} // namespace Postitus
