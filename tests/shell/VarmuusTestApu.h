// Helpers of the backup and transfer tests: a company database with orders, the sqlite3
// command-line dump of a file, and a second process that keeps a company open through
// the database layer.
#pragma once
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "shell/KoAstuote.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/Lapsiprosessi.h"

#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace varmuustest {

using testsupport::ilmanYlikayttajanOikeuksia;
using testsupport::lapsessa;
using testsupport::rajatullaMuistilla;

// `sqlite3 FILE .dump` (or another command) as text.
inline QString sqlite(const QString& file, const QString& command = QStringLiteral(".dump"))
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), file, command});
    if (!p.waitForFinished(60000))
        return QStringLiteral("sqlite3 did not finish");
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

// The transfer import's copy of the file it imports, in the temporary folder it uses.
inline QString siirronKopio()
{
    QString temp = Globaalit::gTempKansio.isEmpty() ? EuroBasYhteinen::fe_TempHakemisto() : Globaalit::gTempKansio;
    if (!temp.endsWith(QLatin1Char('/')))
        temp += QLatin1Char('/');
    return temp + QStringLiteral("~siirtuo.tmp");
}

// A random text that does not compress much.
inline QString noise(int length)
{
    QString s;
    for (int i = 0; i < length; ++i)
        s += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return s;
}

// Adds a sales header and `rows` rows under the identifier `id`.
inline void lisaaTilaus(db::Database& kanta, int id, const QString& numero, int rows, int noiseLength = 0)
{
    kanta.Execute(QStringLiteral("INSERT INTO Myyntitilausotsikot (Tunniste, Tila, Tilausnumero, [Tilaajan nimi], Loppusumma) "
                                 "VALUES ('%1', 'myyntitilaus', '%2', 'Asiakas %2', %3)")
                      .arg(id)
                      .arg(numero)
                      .arg(id * 10.5));
    for (int r = 0; r < rows; ++r) {
        kanta.Execute(QStringLiteral("INSERT INTO Myyntitilausrivit (Tunniste, Tilausnumero, Tuotenumero, Nimike, [Määrä]) "
                                     "VALUES ('%1', '%2', 'T%3', '%4', %3)")
                          .arg(id)
                          .arg(numero)
                          .arg(r + 1)
                          .arg(noiseLength > 0 ? noise(noiseLength) : QStringLiteral("Rivi ") + numero));
    }
}

inline int luku(db::Database& kanta, const QString& sql)
{
    db::Recordset rs = kanta.OpenRecordset(sql, db::dbOpenSnapshot);
    const int n = rs.Eof() ? 0 : rs[0].Value().toInt();
    rs.Close();
    return n;
}

// A second process (this test program running the helper case below) that opens the
// file through the database layer and keeps it open until stop().
class ToinenProsessi {
  public:
    explicit ToinenProsessi(const QString& file)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KORVIO_PIDA_AUKI"), file);
        m_p.setProcessEnvironment(env);
        m_p.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=VarmuusApu.PidaTiedostoAuki")});
        QByteArray out;
        while (!out.contains("AUKI") && m_p.waitForReadyRead(30000))
            out += m_p.readAllStandardOutput();
        m_open = out.contains("AUKI");
    }
    ~ToinenProsessi() { stop(); }
    bool isOpen() const { return m_open; }
    void stop()
    {
        if (m_p.state() == QProcess::NotRunning)
            return;
        m_p.closeWriteChannel();
        if (!m_p.waitForFinished(30000))
            m_p.kill();
        m_p.waitForFinished(5000);
    }

  private:
    QProcess m_p;
    bool m_open = false;
};

// Backup tests on the headless window backend: every box must have been expected.
class VarmuusTest : public ShellTest {
  protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ui = &forms::installHeadless();
        gdbkvx = kanta();
    }
    void TearDown() override
    {
        EXPECT_TRUE(ui->failures().isEmpty()) << ui->failures().join('\n').toStdString();
        EXPECT_TRUE(ui->pendingExpectations().isEmpty()) << ui->pendingExpectations().join('\n').toStdString();
        forms::resetAll();
        ShellTest::TearDown();
    }
    QString kanta() const { return company + QStringLiteral("Yritys.kvx"); }
    // A company database with its tables and the given orders (id, number, rows).
    void luoYritys(const QString& polku, const QVector<std::tuple<int, QString, int>>& tilaukset, int noiseLength = 0)
    {
        KoAstuote::LuoUusiTietokanta(polku);
        db::Database k = db::OpenDatabase(polku);
        k.BeginTrans();
        for (const auto& [id, numero, rows] : tilaukset)
            lisaaTilaus(k, id, numero, rows, noiseLength);
        k.CommitTrans();
        k.Close();
    }

    forms::HeadlessBackend* ui = nullptr;
};

} // namespace varmuustest
