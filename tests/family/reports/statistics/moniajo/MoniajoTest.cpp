// Two workstations, played by real programs (the workstation program beside this test), run
// the customer summary on one company at the same moment, round after round, while a third
// (this test) keeps writing to the company database. Each must get its own, correct figures
// every round: the scratch tables are each program's own, and the company file is only read.
#include "tests/family/reports/statistics/TilastoFixture.h"

#include <QElapsedTimer>
#include <QProcess>

#include <memory>

using namespace tilastotesti;

namespace {

class TilastoMoniajo : public TilastoTest {
  protected:
    std::unique_ptr<QProcess> kaynnista(int asema, int kierroksia, const QStringList& vali = {}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // One user on one machine: both programs share the user's temporary folder.
        env.insert("TMPDIR", scratch.path() + "/temp");
        env.insert("HOME", scratch.path() + QStringLiteral("/asema%1").arg(asema));
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(KORVIO_TILASTOASEMA),
                 QStringList{Globaalit::gFirmanPolku, Globaalit::gdbkvx, QString::number(kierroksia)} + vali);
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }
    static void odotaRivia(QProcess& p, const QByteArray& alku) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000) {
            if (p.canReadLine()) {
                const QByteArray r = p.readLine();
                if (r.startsWith(alku)) return;
                ADD_FAILURE() << "unexpected line: " << r.toStdString();
            }
            p.waitForReadyRead(100);
        }
        ADD_FAILURE() << "no line " << alku.toStdString();
    }
};

QString yhdista(const QList<QStringList>& l) {
    QStringList out;
    for (const QStringList& r : l) out << r.join('|');
    return out.join(';');
}

TEST_F(TilastoMoniajo, TwoWorkstationsEachGetTheirOwnSummaryWhileAThirdWrites) {
    // asiakasnumero, nimi, veroton, verollinen, kate, avoinna, erääntynyt
    const QStringList aalto = {"100", "Aalto", "90", "111,6", "-10", "125", "105"};
    const QStringList berg = {"150ab", "Berg", "120", "150", "40", "135", "0"};
    const QStringList cedergren = {"199", "Cedergren", "12", "15", "-", "30", "0"};
    const QStringList dahl = {"99", "Dahl", "10", "12,5", "2", "0", "0"};
    const QStringList eka = {"1000", "Eka", "20", "25", "4", "0", "0"};
    const QString kaikki = yhdista({aalto, berg, cedergren, dahl, eka});
    const QString vali = yhdista({aalto, berg, cedergren});
    kanta.Execute("CREATE TABLE Muistio (n INTEGER)");

    constexpr int kKierroksia = 20;
    auto a = kaynnista(1, kKierroksia);
    auto b = kaynnista(2, kKierroksia, {"100", "199"});
    odotaRivia(*a, "VALMIS");
    odotaRivia(*b, "VALMIS");
    a->write("\n");
    b->write("\n");
    // The third workstation writes to the company while the summaries are made.
    int kirjoituksia = 0;
    QElapsedTimer t;
    t.start();
    while ((a->state() != QProcess::NotRunning || b->state() != QProcess::NotRunning) && t.elapsed() < 120000) {
        kanta.executeWith("INSERT INTO Muistio (n) VALUES (?)", {++kirjoituksia});
        a->waitForFinished(5);
        b->waitForFinished(5);
    }
    ASSERT_EQ(a->state(), QProcess::NotRunning);
    ASSERT_EQ(b->state(), QProcess::NotRunning);
    EXPECT_EQ(a->exitCode(), 0) << a->readAllStandardError().toStdString();
    EXPECT_EQ(b->exitCode(), 0) << b->readAllStandardError().toStdString();
    // How many writes fit in depends on the machine's load; at least one went in while the
    // workstations ran.
    EXPECT_GT(kirjoituksia, 0);
    // Every write of the third workstation went in.
    EXPECT_EQ(kanta.OpenRecordset("SELECT Count(*) FROM Muistio", db::dbOpenSnapshot).Fields(0).Value().toInt(),
              kirjoituksia);

    for (auto [p, odotettu] : {std::pair{a.get(), kaikki}, {b.get(), vali}}) {
        const QStringList ulos = QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(ulos.size(), kKierroksia) << ulos.join('\n').toStdString();
        for (int n = 0; n < kKierroksia; ++n)
            EXPECT_EQ(ulos[n], QStringLiteral("TULOS %1 ").arg(n + 1) + odotettu) << "round " << n + 1;
    }
    // Nothing of theirs is left in the company.
    for (const char* taulu : {"zzTilasto", "zzTilasto2", "zzTilasto3"}) EXPECT_FALSE(kanta.hasTable(taulu)) << taulu;
}

} // namespace
