// The SQL translator as a user reaches it: a query of the SQL report tool (the user's own
// SQL, run read-only), a search criterion (FindFirst over a register), a register filter
// and a sort, all on a company database holding a few cards. Promises checked: the user's
// own SQL never changes the company file; a filter gives no more rows than the register
// has; a sort gives the same rows in another order; a find either finds a card or says
// NoMatch.
#include "tests/fuzz/FuzzYritys.h"

#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/runtime/RuntimeError.h"

namespace {

db::Database* kanta = nullptr;
int asiakkaita = 0;

int rivit(db::Recordset& rs) {
    int n = 0;
    for (; !rs.Eof() && n < 100000; rs.MoveNext())
        ++n;
    return n;
}

QString sisalto() {
    db::Recordset rs = kanta->OpenRecordset(QStringLiteral("SELECT * FROM Asiakkaat ORDER BY Numero"), db::dbOpenSnapshot);
    QString s;
    for (; !rs.Eof(); rs.MoveNext())
        for (int i = 0; i < rs.FieldCount(); ++i)
            s += rs.Fields(i).text() + '|';
    return s;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    fuzz::uusiYritys();
    kanta = new db::Database(db::OpenDatabase(Globaalit::gdbkvx));
    const char* asiakkaat[][4] = {
        {"1000", "Äijälä Oy", "Turku", "12,5"},
        {"1001", "O'Brien Ltd", "Helsinki", "0"},
        {"1002", "Öljy \"Ab\"", "", "7"},
        {"", "", "Åbo", "-1"},
    };
    db::Recordset rs = kanta->OpenRecordset(QStringLiteral("Asiakkaat"), db::dbOpenDynaset);
    for (const auto& a : asiakkaat) {
        rs.AddNew();
        rs[QStringLiteral("Numero")] = QString::fromUtf8(a[0]);
        rs[QStringLiteral("Nimi")] = QString::fromUtf8(a[1]);
        rs[QStringLiteral("Paikka")] = QString::fromUtf8(a[2]);
        rs[QStringLiteral("Alennus")] = QString::fromUtf8(a[3]).replace(',', '.').toDouble();
        rs.Update();
        ++asiakkaita;
    }
    rs.Close();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192) return 0;
    const QString sql = fuzz::teksti(data, size);
    const QString ennen = sisalto();
    const qint64 commitit = db::commitCount(Globaalit::gdbkvx);

    // The SQL report tool: the user's own statement, read-only.
    try {
        db::Recordset rs = kanta->openUserQuery(sql);
        rivit(rs);
        rs.Close();
    } catch (const korvio::RuntimeError&) {
    }
    VAATII(db::commitCount(Globaalit::gdbkvx) == commitit && sisalto() == ennen,
           "the user's own SQL changed the company file: " + sql);
    VAATII(kanta->transactionDepth() == 0, "a transaction was left open");

    // The register's search, filter and sort with the text as the user's criterion.
    db::Recordset rekisteri = kanta->OpenRecordset(QStringLiteral("Asiakkaat"), db::dbOpenDynaset);
    try {
        rekisteri.FindFirst(sql);
        if (!rekisteri.NoMatch()) VAATII(!rekisteri.Eof() && !rekisteri.Bof(), "found, yet off the rows");
    } catch (const korvio::RuntimeError&) {
    }
    try {
        rekisteri.setFilter(sql);
        db::Recordset suodatettu = rekisteri.OpenRecordset(db::dbOpenDynaset);
        const int n = rivit(suodatettu);
        VAATII(n <= asiakkaita, QStringLiteral("a filter gave %1 rows of %2").arg(n).arg(asiakkaita));
    } catch (const korvio::RuntimeError&) {
    }
    try {
        rekisteri.setFilter(QString());
        rekisteri.setSort(sql);
        db::Recordset jarjestetty = rekisteri.OpenRecordset(db::dbOpenDynaset);
        const int n = rivit(jarjestetty);
        VAATII(n == asiakkaita, QStringLiteral("a sort gave %1 rows of %2").arg(n).arg(asiakkaita));
    } catch (const korvio::RuntimeError&) {
    }
    rekisteri.Close();
    // The translator alone, without a connection, as code that builds SQL meets it.
    try {
        (void)db::sql::translate(nullptr, sql);
    } catch (const korvio::RuntimeError&) {
    }
    VAATII(db::commitCount(Globaalit::gdbkvx) == commitit && sisalto() == ennen, "the company file changed: " + sql);
    return 0;
}
