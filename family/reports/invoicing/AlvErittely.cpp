/*
 * Builds a VAT breakdown per document and rate in a scratch database and returns a recordset open
 * on it. The current stage picks a set of table and column names, one INSERT ... SELECT pulls the
 * grouped sums from the company database, and a second pass walks the result document by document,
 * handing each to suhteutaAsiakirja with its final sum and factor. The scratch database is held in
 * a file-wide variable, so the next call closes the one behind the recordset returned earlier; a
 * caller must be done with that recordset first.
 */
#include "family/reports/invoicing/AlvErittely.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "orders/calc/ALV.h"
#include "platform/db/Database.h"
#include "platform/db/SqlDialect.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"

#include <QFile>

namespace ALV {
namespace {

// The scratch database stays open while the caller reads its recordset.
db::Database g_monenErittelyDb;
// The constant exists for its initialiser, which registers a reset while the program starts, so
// that the held database is dropped together with the other shared state.
const bool g_monenErittelyNollaus = [] {
    Globaalit::addSharedStateReset([] { g_monenErittelyDb = {}; });
    return true;
}();

struct Puoli {
    QString rivit, otsikot, kanta, osapuoli, netto, vero, brutto;
};

// The braces fill Puoli by position, so the texts must keep the order of its members. Another
// stage than "my" or "os" raises here, before a database is opened or a scratch file touched.
Puoli puoli(const QString& vaihe) {
    if (vaihe == QLatin1String("my"))
        return {QStringLiteral("Myyntitilausrivit"), QStringLiteral("Myyntitilausotsikot"), QStringLiteral("alv %"),
                QStringLiteral("Asiakasnumero"),     QStringLiteral("netto e"),             QStringLiteral("alv e"),
                QStringLiteral("brutto e")};
    if (vaihe == QLatin1String("os"))
        return {QStringLiteral("Ostotilausrivit"),   QStringLiteral("Ostotilausotsikot"),
                QStringLiteral("alv % valuutassa"),  QStringLiteral("Toimittajanumero"),
                QStringLiteral("netto valuutassa"),  QStringLiteral("alv valuutassa"),
                QStringLiteral("brutto valuutassa")};
    korvio::raise(korvio::err::InvalidProcedureCall, QStringLiteral("Työvaihe ") + vaihe);
}

// Brackets let names with spaces or a percent sign, such as [alv %], stand in the SQL.
QString b(const QString& nimi) {
    return QLatin1Char('[') + nimi + QLatin1Char(']');
}

double arvoNull(const db::Field& f) {
    return EuroBasYhteinen::fe_yleisvalNull(f.Value());
}

} // namespace

db::Recordset alv_RsSuhteutettuna(const QDate& alku, const QDate& loppu, const QVariant& /*kolmas*/,
                                  const std::optional<Ehto>& ehto, bool kaikki) {
    try {
        const Puoli p = puoli(Globaalit::gTyovaihe);
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);

        const QString kansio = EuroBasYht2::fe_AikaleimaTyontekijakansio();
        if (kansio.isEmpty()) korvio::raise(korvio::err::PathNotFound);
        const QString polku = kansio + (kaikki ? QStringLiteral("~alvluo9.tmp") : QStringLiteral("~alvrs9.tmp"));
        // The earlier breakdown is let go before its file is replaced.
        if (g_monenErittelyDb && g_monenErittelyDb.isOpen()) g_monenErittelyDb.Close();
        g_monenErittelyDb = {};
        if (QFile::exists(polku) && !QFile::remove(polku))
            rt::raiseFileError(korvio::err::PermissionDenied, polku, errno);
        db::Database tila = db::CreateDatabase(polku, QStringLiteral(";LANGID=0x041D;CP=1252;COUNTRY=0"));
        tila.Execute(QStringLiteral("CREATE TABLE [ALVerittely] (Laskuntunniste TEXT(255), Lsno TEXT(255), "
                                    "LsPvm TEXT(255), Asno TEXT(255), alvPros DOUBLE, Peruste DOUBLE, "
                                    "Vero DOUBLE, Verollinen DOUBLE)"));

        QString suodatin;
        QVariantList arvot;
        // kaikki wins over a given condition and leaves both the filter and the value list empty.
        // The period applies when neither is given.
        if (kaikki) {
        } else if (ehto) {
            suodatin = QStringLiteral(" WHERE ") + ehto->sql;
            arvot = ehto->arvot;
        } else {
            suodatin = QStringLiteral(" WHERE CDate([Tilauspäivä]) BETWEEN DateValue(?) AND DateValue(?)");
            // The dates are bound as text, which DateValue in the filter turns back into dates;
            // the list must hold one value for each question mark.
            arvot = {rt::CStr(alku), rt::CStr(loppu)};
        }
        // Ordered by the identifier after the number, so that a back order, which has its
        // order's number and date, never interleaves with it.
        const QString taytto =
            QStringLiteral("INSERT INTO ALVerittely (Laskuntunniste, Lsno, LsPvm, Asno, alvPros, Peruste, Vero, "
                           "Verollinen) SELECT Tunniste, Max(Tilausnumero), Max([Tilauspäivä]), Max(") +
            b(p.osapuoli) + QStringLiteral("), ") + b(p.kanta) + QStringLiteral(", Sum(") + b(p.netto) +
            QStringLiteral("), Sum(") + b(p.vero) + QStringLiteral("), Sum(") + b(p.brutto) +
            QStringLiteral(") FROM ") + b(p.rivit) + QStringLiteral(" IN ") + db::sql::quote(Globaalit::gdbkvx) +
            suodatin + QStringLiteral(" GROUP BY Tunniste, ") + b(p.kanta) +
            QStringLiteral(" ORDER BY CDate(Max([Tilauspäivä])), Val(Max(Tilausnumero)), Tunniste, ") +
            b(p.kanta) + QStringLiteral(" DESC");

        // Filling and scaling share one transaction, so a failure midway leaves no half-scaled
        // table behind.
        tila.BeginTrans();
        try {
            tila.executeWith(taytto, arvot);
            kanta.ensureKeyIndex(p.otsikot, QStringLiteral("Tunniste"));
            kanta.ensureKeyIndex(p.rivit, QStringLiteral("Tunniste"));
            // The table is opened without an ordering of its own: the walk relies on the ORDER BY
            // of the insert to keep the rows of a document next to each other.
            db::Recordset rs = tila.OpenRecordset(QStringLiteral("ALVerittely"), db::dbOpenDynaset);
            while (!rs.Eof()) {
                const QString tunniste = rs[QStringLiteral("Laskuntunniste")].text();
                const db::Bookmark alkurivi = rs.getBookmark();
                // Reads the current row, so the end of the recordset must be ruled out before it
                // is called.
                const auto kuuluu = [&rs, &tunniste] { return rs[QStringLiteral("Laskuntunniste")].text() == tunniste; };

                db::Recordset otsikko = kanta.openByKey(p.otsikot, QStringLiteral("Tunniste"), tunniste);
                double loppusumma = 0;
                double kerroin = 1;
                if (!otsikko.Eof()) {
                    loppusumma = arvoNull(otsikko[QStringLiteral("Loppusumma")]);
                    db::Recordset rivit = kanta.openByKey(p.rivit, QStringLiteral("Tunniste"), tunniste);
                    double summa = 0;
                    for (; !rivit.Eof(); rivit.MoveNext())
                        summa += arvoNull(rivit[p.brutto]);
                    rivit.Close();
                    // With a final sum of 200 and rows adding up to 250 the factor is 0.8. Rows
                    // that add up to zero leave it at 1, which avoids a division by zero.
                    if (summa != 0) kerroin = loppusumma / summa;
                } else {
                    // No header, no final sum: the document keeps its amounts as they add up.
                    for (rs.setBookmark(alkurivi); !rs.Eof() && kuuluu(); rs.MoveNext())
                        loppusumma = EuroBasYht2::fe_KaksDes(loppusumma + arvoNull(rs[QStringLiteral("Verollinen")]));
                }
                otsikko.Close();
                // This loop has no MoveNext of its own: suhteutaAsiakirja has to leave rs past the
                // document's last row, or the same document would come round again.
                suhteutaAsiakirja(rs, alkurivi, kuuluu, loppusumma, kerroin);
            }
            rs.Close();
            tila.CommitTrans();
        } catch (...) {
            tila.Rollback();
            throw;
        }
        kanta.Close();
        db::Recordset tulos = tila.OpenRecordset(QStringLiteral("ALVerittely"), db::dbOpenDynaset);
        // Stored last, when nothing can fail any more, so the variable never holds a database
        // whose breakdown was not finished.
        g_monenErittelyDb = tila;
        return tulos;
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(6602, QStringLiteral("alv"), QStringLiteral("alv_RsSuhteutettuna"));
        return {};
    }
}

} // namespace ALV
