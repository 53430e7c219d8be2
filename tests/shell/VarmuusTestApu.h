// Helpers of the backup and transfer tests: a company database with orders, the sqlite3
// command-line dump of a file, and a second process that keeps a company open through
// the database layer.
#pragma once
#include "shell/KoAstuote.h"
#include "tests/shell/ShellFixture.h"

#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>

#include <cstdio>
#include <functional>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace varmuustest {

// `sqlite3 FILE .dump` (or another command) as text.
inline QString sqlite(const QString& file, const QString& command = QStringLiteral(".dump"))
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), file, command});
    if (!p.waitForFinished(60000))
        return QStringLiteral("sqlite3 did not finish");
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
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

// Runs `tehtava` in a forked child of this test program and returns its result (0..119);
// -1 when the child did not end normally. `valmistele` runs first in the child; an
// exception of the task gives 122.
inline int lapsessa(const std::function<void()>& valmistele, const std::function<int()>& tehtava)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        int rc = 122;
        try {
            valmistele();
            rc = tehtava();
        } catch (...) {
        }
        ::_exit(rc);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The same in a child that the file modes bind as they bind any user: when the tests run as
// the superuser (as CI does), the child drops every capability, those that pass over file
// modes included, and cannot take them back.
inline int ilmanYlikayttajanOikeuksia(const std::function<int()>& tehtava)
{
    return lapsessa(
        [] {
            if (::geteuid() != 0)
                return;
            __user_cap_header_struct otsake{_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct tiedot[2]{};
            if (::syscall(SYS_capset, &otsake, tiedot) != 0)
                ::_exit(120);
        },
        tehtava);
}

// The same in a child whose address space allows only `lisaa` bytes more than it uses now
// (under AddressSanitizer, whose shadow memory needs no limit, the task runs unlimited).
inline int rajatullaMuistilla(qint64 lisaa, const std::function<int()>& tehtava)
{
    return lapsessa(
        [lisaa] {
#if !defined(__SANITIZE_ADDRESS__)
            FILE* f = std::fopen("/proc/self/statm", "r");
            unsigned long sivut = 0;
            if (!f || std::fscanf(f, "%lu", &sivut) != 1)
                ::_exit(121);
            std::fclose(f);
            const rlim_t raja = rlim_t(sivut) * rlim_t(::sysconf(_SC_PAGESIZE)) + rlim_t(lisaa);
            const rlimit r{raja, raja};
            if (::setrlimit(RLIMIT_AS, &r) != 0)
                ::_exit(121);
#else
            (void)lisaa;
#endif
        },
        tehtava);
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
