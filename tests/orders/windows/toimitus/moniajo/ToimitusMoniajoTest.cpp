// Two workstations, real separate programs, dispatching different orders of one company
// at the same moment: every order becomes one delivery note, and no two notes share a
// number.
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "registers/Varastonmuutosloki.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

#include <QDir>
#include <QProcess>
#include <QSet>

#include <memory>

using Globaalit::gdbkvx;
using Globaalit::gFirmanPolku;

namespace {

// Seeds one company database with orders and stock, lets two child processes dispatch the orders
// in parallel, and then judges the outcome from their output lines and from the stored tables.
// SetUp writes the data and closes its connection, kaynnista launches a workstation, and haku
// reads tables back once both have ended. Odd orders go to one process and even orders to the
// other, so no order is contested; what they share is the company folder with its numbering, stock
// and log. The expected figures follow from kTilauksia and the two seeded rows of each order.
class ToimitusMoniajoTest : public tilausikkunatesti::Yritys {
  protected:
    void SetUp() override {
        Yritys::SetUp();
        db::Database kanta = db::OpenDatabase(gdbkvx);
        kanta.Execute(
            "INSERT INTO Tuotteet (Tuotenumero, Nimike, [Varastossa kpl]) VALUES ('T1', 'Tuote 1', 1000)");
        kanta.Execute(
            "INSERT INTO Tuotteet (Tuotenumero, Nimike, [Varastossa kpl]) VALUES ('T2', 'Tuote 2', 1000)");
        // Stored orders 1..kTilauksia, each of two rows with nothing marked delivered yet.
        for (int t = 1; t <= kTilauksia; ++t) {
            kanta.Execute(
                QStringLiteral("INSERT INTO Myyntitilausotsikot (Tunniste, Tilausnumero, Tila, Tilauspäivä) "
                               "VALUES ('%1', '%1', 'myyntitilaus', '1.12.2026')")
                    .arg(t));
            // The row index r doubles as product, quantity and position: order 7 gets one T1 and
            // two T2. All 24 orders therefore take 24 of T1 and 48 of T2, leaving 976 and 952 of
            // the seeded 1000. A stock update lost between the processes would leave a higher
            // figure.
            for (int r = 1; r <= 2; ++r)
                kanta.Execute(
                    QStringLiteral("INSERT INTO Myyntitilausrivit (Tunniste, Tilausnumero, Tuotenumero, "
                                   "Määrä, [a-hinta], Tila, Järjestys) VALUES ('%1', '%1', 'T%2', %2, 10, "
                                   "'myyntitilaus', '%2')")
                        .arg(t)
                        .arg(r));
        }
        kanta.Close();
        // Runs before either child process exists, and is closed again so that this process does
        // not keep the log open while they work.
        Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
        Varastonmuutosloki::vml_Sulje();
    }

    // Both workstations get the same program and company folders, but a TMPDIR and HOME of their
    // own, so temporary files and user settings cannot mix as they might between two programs on
    // one machine. The caller must keep the returned pointer until the process has ended, because
    // destroying a running QProcess kills it.
    std::unique_ptr<QProcess> kaynnista(int tyoasema, const QStringList& tilaukset) {
        const QString oma = scratch.path() + QStringLiteral("/tyoasema%1").arg(tyoasema);
        QDir().mkpath(oma + "/koti");
        QDir().mkpath(oma + "/tmp");
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", oma + "/tmp");
        env.insert("HOME", oma + "/koti");
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(KORVIO_LAHETTAJA),
                 QStringList{scratch.path() + "/prog", gFirmanPolku} + tilaukset);
        // Waits for the launch alone, not for the work, so the second workstation can start while
        // the first is still dispatching.
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }

    // Each call opens its own connection and returns one string per row with the fields joined by
    // '|', so note 3 of order 7 reads "3|7".
    static QStringList haku(const QString& sql, const QString& tiedosto = gdbkvx) {
        db::Database kanta = db::OpenDatabase(tiedosto);
        db::Recordset rs = kanta.OpenRecordset(sql, db::dbOpenSnapshot);
        QStringList t;
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList arvot;
            for (int i = 0; i < rs.FieldCount(); ++i)
                arvot << rs[i].text();
            t << arvot.join('|');
        }
        kanta.Close();
        return t;
    }

    static constexpr int kTilauksia = 24;
};

TEST_F(ToimitusMoniajoTest, TwoWorkstationsDispatchingAtOnceGetDistinctNoteNumbers) {
    QStringList parilliset, parittomat;
    for (int t = 1; t <= kTilauksia; ++t)
        (t % 2 ? parittomat : parilliset) << QString::number(t);
    // Both must be started before the first wait below; waiting in between would run them one
    // after the other.
    auto a = kaynnista(1, parittomat);
    auto b = kaynnista(2, parilliset);
    QStringList ok;
    for (QProcess* p : {a.get(), b.get()}) {
        ASSERT_TRUE(p->waitForFinished(240000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QString& r :
             QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
            // A PULMA or LAATIKKO line fails here with its text, yet is still counted in ok.
            EXPECT_TRUE(r.startsWith("OK ")) << r.toStdString();
            ok << r;
        }
    }
    EXPECT_EQ(ok.size(), kTilauksia);

    // One note per order, numbered 1..n without a gap or a repeat, and each with its rows.
    const QStringList notes = haku("SELECT Laskuntunniste, Laskunnumero FROM Läheteotsikot");
    ASSERT_EQ(notes.size(), kTilauksia);
    QSet<int> numerot;
    QSet<QString> tilaukset;
    for (const QString& n : notes) {
        // A number that is not numeric becomes 0, which the check for 1..n then exposes.
        numerot << n.section('|', 0, 0).toInt();
        tilaukset << n.section('|', 1, 1);
    }
    EXPECT_EQ(numerot.size(), kTilauksia);
    EXPECT_EQ(tilaukset.size(), kTilauksia);
    for (int i = 1; i <= kTilauksia; ++i)
        EXPECT_TRUE(numerot.contains(i)) << i;
    // Every note reported by a workstation is the one stored for its order.
    for (const QString& r : ok)
        EXPECT_TRUE(notes.contains(r.section(' ', 2, 2) + "|" + r.section(' ', 1, 1))) << r.toStdString();
    EXPECT_EQ(haku("SELECT count(*) FROM Läheterivit WHERE Tuotenumero <> ''"),
              QStringList{QString::number(2 * kTilauksia)});
    EXPECT_EQ(haku("SELECT count(*) FROM Myyntitilausotsikot WHERE Tila = 'lähetetty myyntitilaus'"),
              QStringList{QString::number(kTilauksia)});
    // Stock: T1 lowered by 1 and T2 by 2 for every order.
    EXPECT_EQ(haku("SELECT [Varastossa kpl] FROM Tuotteet ORDER BY Tuotenumero"),
              (QStringList{QString::number(1000 - kTilauksia), QString::number(1000 - 2 * kTilauksia)}));
    // The log is a database file of its own in the company folder and must hold one change per
    // order row, 48 in all.
    EXPECT_EQ(haku("SELECT count(*) FROM Varastonmuutokset", gFirmanPolku + "vamuutos.log"),
              QStringList{QString::number(2 * kTilauksia)});
}

} // namespace
