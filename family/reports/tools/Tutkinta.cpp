/*
 * Holds two developer checks that run on databases named in asennus.oma. The stock check reads
 * opening stock, arrivals, dispatches and present stock into maps keyed by product number, then
 * walks the product table once and writes a row per product to a new result database, which it
 * prints. The repair counts posting rows per invoice and corrects the amount where there is
 * exactly one. Both write their rows in a single transaction, and asennaKehitystyokalut connects
 * them to the company list's commands.
 */
#include "family/reports/tools/Tutkinta.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Helpers.h"
#include "output/RsPaperille.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "shell/frmYritykset.h"

#include <QFile>
#include <QHash>

namespace Tutkinta {

const char* const kKorjattavaOstoreskontra = "TILIOINTIKORJAUS_TIETOKANTA";
const char* const kAlkuvarasto = "VARASTOTARKISTUS_ALKUVARASTO";
const char* const kTarkistettavaYritys = "VARASTOTARKISTUS_TIETOKANTA";
const char* const kTarkistuksenTulos = "VARASTOTARKISTUS_TULOS";

namespace {

// The parameter tuoteavain is a settings key here, unlike the function of that name below, which
// builds a product key. A missing or empty setting raises an error, so no caller goes on with an
// empty path.
QString tutkinnanAsetus(const char* tuoteavain) {
    const QString arvo =
        EuroBasYht2::fe_IniLue(foundation::joinPath(EuroBasYht2::fe_apppath(), QStringLiteral("asennus.oma")),
                               QString(), QLatin1String(tuoteavain));
    if (arvo.isEmpty())
        korvio::raise(korvio::err::FileNotFound,
                      QStringLiteral("Tiedostossa asennus.oma ei ole asetusta ") + QLatin1String(tuoteavain));
    return arvo;
}

// A product number as the classic find compared it: without regard to letter case.
QString tuoteavain(const QVariant& tuotenumero) {
    // Each map is filled and searched through this function. "ab1" and "AB1" both become "AB1"; a
    // lookup that skipped it would miss products written in small letters.
    return tuotenumero.toString().toUpper();
}

// One pass over a query: the first quantity of each product number.
QHash<QString, QVariant> tuotteidenMaarat(db::Database& kanta, const QString& kysely, const QString& kentta) {
    // Reads the whole query into memory so that each product can later be looked up without a new
    // query. The query must return the field Tuotenumero as well as the one named in kentta.
    QHash<QString, QVariant> tulos;
    db::Recordset rs = kanta.OpenRecordset(kysely, db::dbOpenSnapshot);
    while (!rs.Eof()) {
        const QString k = tuoteavain(rs[QStringLiteral("Tuotenumero")].Value());
        // A later row with the same key is ignored, so the order of the query decides which
        // quantity stands. Null quantities are stored too, which keeps a product with no value
        // apart from a product that is absent.
        if (!tulos.contains(k)) tulos.insert(k, rs[kentta].Value());
        rs.MoveNext();
    }
    rs.Close();
    return tulos;
}

} // namespace

void se_Varastotarkistus() {
    EuroBasYht2::suojattu(8973, QStringLiteral("Tutkinta"), QStringLiteral("se_Varastotarkistus"), [] {
        forms::setMousePointer(forms::vbHourglass);
        const QString tuotteetJarjestyksessa = QStringLiteral("SELECT * FROM Tuotteet ORDER BY Tuotenumero");
        QHash<QString, QVariant> alku;
        // Both files are named in the installation's settings and may come from anywhere: they
        // are only read, as files from outside, so nothing their schemas carry runs.
        {
            // The inner block ends this database's lifetime before the company database is opened;
            // only the map is carried on.
            db::Database alkuKanta = db::openOutsideDatabase(tutkinnanAsetus(kAlkuvarasto));
            alku = tuotteidenMaarat(alkuKanta, tuotteetJarjestyksessa, QStringLiteral("Varastossa kpl"));
        }
        db::Database yritys = db::openOutsideDatabase(tutkinnanAsetus(kTarkistettavaYritys));
        // Only order rows in the arrived state count, added up per product, so deliveries of 4 and
        // 6 pieces give 10. The alias in the query must match the field name passed after it.
        const QHash<QString, QVariant> saapuneet = tuotteidenMaarat(
            yritys,
            QStringLiteral(
                "SELECT Tuotenumero, Sum([Toimitettu kpl]) AS [Saapunut kpl] FROM Ostotilausrivit WHERE "
                "Tila = 'saapunut ostotilaus' GROUP BY Tuotenumero ORDER BY Tuotenumero"),
            QStringLiteral("Saapunut kpl"));
        // The same sum for sales order rows already dispatched, which are subtracted later.
        const QHash<QString, QVariant> lahetetyt = tuotteidenMaarat(
            yritys,
            QStringLiteral(
                "SELECT Tuotenumero, Sum([Toimitettu kpl]) AS [Lähetetty kpl] FROM Myyntitilausrivit WHERE "
                "Tila = 'lähetetty myyntitilaus' GROUP BY Tuotenumero ORDER BY Tuotenumero"),
            QStringLiteral("Lähetetty kpl"));
        const QHash<QString, QVariant> loput =
            tuotteidenMaarat(yritys, tuotteetJarjestyksessa, QStringLiteral("Varastossa kpl"));

        const QString tulosPolku = tutkinnanAsetus(kTarkistuksenTulos);
        // An old result is removed first so that the new database starts empty. This comes after
        // the four quantity maps have been read, so a failure in reading them leaves the earlier
        // result on disk.
        if (QFile::exists(tulosPolku) && !QFile::remove(tulosPolku))
            korvio::raise(korvio::err::PathFileAccessError, tulosPolku);
        db::Database tulos =
            db::CreateDatabase(tulosPolku, QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0"));
        // The table is created before the transaction starts, so a rollback takes away the rows
        // but not the table.
        tulos.Execute(
            QStringLiteral("CREATE TABLE Varastotarkistus (Tuotenumero TEXT(255), Nimike TEXT(255), Alku "
                           "DOUBLE, [Lisäys] DOUBLE, "
                           "[Vähennys] DOUBLE, [PitäisiOlla] DOUBLE, Loppu DOUBLE, Heitto DOUBLE)"));
        db::Recordset rivit = tulos.OpenRecordset(QStringLiteral("Varastotarkistus"), db::dbOpenDynaset);
        db::Recordset tuotteet = yritys.OpenRecordset(tuotteetJarjestyksessa, db::dbOpenSnapshot);
        // A source without the product leaves its column empty and counts as 0. A quantity is
        // read as every register's quantity is: a text in the Finnish form ("3,5") is its
        // number, and one that is no number stops the check (13) rather than count as 0.
        const auto maara = [](const QHash<QString, QVariant>& lahde, const QString& k, db::Field kentta) {
            // Returning before setValue is what leaves the column empty. A product that is present
            // with a null quantity goes on and has 0 written instead, so the report shows the two
            // cases differently.
            if (!lahde.contains(k)) return 0.0;
            const QVariant v = lahde.value(k);
            const double d = rt::IsNull(v) ? 0.0 : rt::CDbl(v);
            kentta.setValue(d);
            return d;
        };
        // All rows are written in one transaction: a quantity that cannot be read halfway through
        // leaves the table without rows rather than with part of the products.
        tulos.BeginTrans();
        try {
            while (!tuotteet.Eof()) {
                const QVariant numero = tuotteet[QStringLiteral("Tuotenumero")].Value();
                const QString k = tuoteavain(numero);
                rivit.AddNew();
                rivit[QStringLiteral("Tuotenumero")] = numero;
                rivit[QStringLiteral("Nimike")] = tuotteet[QStringLiteral("Nimike")].Value();
                const double a = maara(alku, k, rivit[QStringLiteral("Alku")]);
                const double lisays = maara(saapuneet, k, rivit[QStringLiteral("Lisäys")]);
                const double vahennys = maara(lahetetyt, k, rivit[QStringLiteral("Vähennys")]);
                const double loppu = maara(loput, k, rivit[QStringLiteral("Loppu")]);
                // With opening stock 10, arrivals 5 and dispatches 3 the stock should be 12. If 11
                // are held, Heitto is 11 - 12 = -1: a negative difference means pieces are
                // missing, a positive one that there are too many.
                const double pitaisi = a + lisays - vahennys;
                rivit[QStringLiteral("PitäisiOlla")].setValue(pitaisi);
                rivit[QStringLiteral("Heitto")].setValue(loppu - pitaisi);
                rivit.Update();
                tuotteet.MoveNext();
            }
            tulos.CommitTrans();
        } catch (...) {
            tulos.Rollback();
            // Thrown on so that the surrounding guard gets the error and the report below is not
            // printed.
            throw;
        }
        tuotteet.Close();
        forms::setMousePointer(forms::vbDefault);
        // The report reads the committed table through a recordset of its own, so what is printed
        // is what was stored.
        db::Recordset raportti = tulos.OpenRecordset(QStringLiteral("Varastotarkistus"), db::dbOpenSnapshot);
        QString otsikot, leveydet, muodot;
        EuroBasYht2::se_RsPaperilleLyhyt(raportti, QString(), QString(), QString(), otsikot, leveydet, muodot,
                                         QString(), 0, QString());
    });
    forms::setMousePointer(forms::vbDefault);
}

QStringList fe_KorjaaTiliointirivienSummat(const QString& tietokanta) {
    db::Database kanta = db::OpenDatabase(tietokanta);
    // Posting rows per invoice, keyed by the identifier as text. The lookup further down also uses
    // text, and the two forms must agree or an invoice would seem to have no rows.
    QHash<QString, int> riveja;
    {
        db::Recordset rs = kanta.OpenRecordset(
            QStringLiteral(
                "SELECT Laskuntunniste, Count(*) AS Riveja FROM Tiliöintirivit GROUP BY Laskuntunniste"),
            db::dbOpenSnapshot);
        while (!rs.Eof()) {
            riveja.insert(rs[QStringLiteral("Laskuntunniste")].text(),
                          rs[QStringLiteral("Riveja")].Value().toInt());
            rs.MoveNext();
        }
    }
    QStringList koskemattomat;
    db::Recordset laskut = kanta.OpenRecordset(QStringLiteral("SELECT Laskuntunniste, Summa FROM Ostolaskut"),
                                               db::dbOpenSnapshot);
    // One failed update undoes those made before it, so the ledger is never left partly corrected.
    kanta.BeginTrans();
    try {
        while (!laskut.Eof()) {
            const QVariant tunniste = laskut[QStringLiteral("Laskuntunniste")].Value();
            // An invoice missing from the map gets 0 and is neither updated nor reported. A count
            // of 1 leads to the update, and a count of 3 puts the identifier on the returned list.
            const int n = riveja.value(tunniste.toString(), 0);
            // Only a single posting row is the invoice's whole amount; rows that split it
            // are left as they are.
            if (n == 1)
                kanta.executeWith(
                    QStringLiteral("UPDATE Tiliöintirivit SET Summa = ? WHERE Laskuntunniste = ?"),
                    {laskut[QStringLiteral("Summa")].Value(), tunniste});
            else if (n > 1)
                koskemattomat << tunniste.toString();
            laskut.MoveNext();
        }
        kanta.CommitTrans();
    } catch (...) {
        kanta.Rollback();
        throw;
    }
    // Reached only after the commit; on failure the caller gets the exception and no list.
    return koskemattomat;
}

// There is no suojattu here, unlike in the stock check: the pointer is restored and the error goes
// on to the caller, who must handle it. A missing setting takes the same way, as it is read inside
// the try block.
void se_KorjaaTiliointirivienSummat() {
    forms::setMousePointer(forms::vbHourglass);
    QStringList koskemattomat;
    try {
        koskemattomat = fe_KorjaaTiliointirivienSummat(tutkinnanAsetus(kKorjattavaOstoreskontra));
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        throw;
    }
    forms::setMousePointer(forms::vbDefault);
    // An empty list means that no invoice was passed over for having several rows, and the routine
    // then ends without a message.
    if (!koskemattomat.isEmpty())
        forms::MsgBox(QStringLiteral("Näiden laskujen tiliöintirivejä ei muutettu, koska laskulla on useampi "
                                     "tiliöintirivi:\n") +
                          koskemattomat.join(QStringLiteral(", ")),
                      forms::vbInformation, QStringLiteral("Tiliöintirivien summat"));
}

// Must run before the company list's commands are used. Running it again only replaces the two
// functions with the same ones.
void asennaKehitystyokalut() {
    Aloitus::Kehitystyokalut& k = Aloitus::kehitystyokalut();
    k.korjaaTiliointirivienSummat = [] { se_KorjaaTiliointirivienSummat(); };
    k.varastotarkistus = [] { se_Varastotarkistus(); };
}

} // namespace Tutkinta
