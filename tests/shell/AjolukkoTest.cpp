// Single-instance guard: a second copy of the program for the same data root is refused while the
// first runs, whatever the second's session or another account does meanwhile, and a first copy
// that dies (even by SIGKILL) leaves no stuck lock. Each copy is a process of its own that starts
// the program as the user does.
#include "shell/Ajolukko.h"
#include "tests/shell/OhjelmaFixture.h"

#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "platform/os/Environment.h"
#include "shell/Aloitus.h"
#include "tests/support/Lapsiprosessi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Aloitus;

namespace {

const QString kVainKerran = QStringLiteral("Korvio Windows Tilaustenkäsittely voi olla avoimena vain kerran !");

// A copy of the program started as the user starts it (Aloitus::Main) in a child process, its
// session's environment set first by `istunto`. It tells how its start went: "käynnistyi" or
// "lopetti", the text of each box it showed after ": " (a box is answered with OK, as the user
// does), and each problem window's report after " / pulma: ". Then it runs on, holding what it
// holds, until it is killed.
class Kopio {
  public:
    explicit Kopio(forms::HeadlessBackend& h, const std::function<void()>& istunto = {}) {
        int putki[2];
        if (::pipe2(putki, O_CLOEXEC) != 0) return;
        std::fflush(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(putki[0]);
            QString tulos;
            try {
                // A program of its own: the lock this test process holds is not the child's (the
                // descriptor it inherited shares the lock, and closing it here keeps the parent's).
                Aloitus::se_VapautaAjolukko();
                if (istunto) istunto();
                h.setFailureReporter({});
                h.expectMsgBox(QString());
                QStringList pulmat;
                EuroBasYht2::pulmaHooks().naytaPulma = [&pulmat](const QString& raportti, const QString&) {
                    pulmat << raportti;
                    return true;
                };
                tulos = Aloitus::Main() ? "käynnistyi" : "lopetti";
                QStringList tekstit;
                for (const QString& laatikko : h.shownBoxes()) tekstit << laatikko.section(" | ", 1);
                if (!tekstit.isEmpty()) tulos += ": " + tekstit.join(" / ");
                for (const QString& pulma : pulmat) tulos += " / pulma: " + pulma;
            } catch (...) {
                tulos = "poikkeus";
            }
            const QByteArray b = tulos.toUtf8();
            (void)!::write(putki[1], b.constData(), size_t(b.size()));
            ::close(putki[1]);
            for (;;) ::pause();
        }
        ::close(putki[1]);
        QByteArray luettu;
        char puskuri[1024];
        for (ssize_t n; (n = ::read(putki[0], puskuri, sizeof puskuri)) > 0;) luettu.append(puskuri, n);
        ::close(putki[0]);
        tulos = QString::fromUtf8(luettu);
    }
    Kopio(const Kopio&) = delete;
    Kopio& operator=(const Kopio&) = delete;
    // Dies the hard way, as a crash would.
    void tapa() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }
    ~Kopio() { tapa(); }

    QString tulos;

  private:
    pid_t m_pid = -1;
};

// What the account `uid` does, in a child of the test that has become that account: 0 when done.
int tililla(uid_t uid, const std::function<bool()>& teko) {
    return testsupport::lapsessa(
        [uid] {
            const gid_t ryhmat[] = {gid_t(uid)};
            if (::setgroups(1, ryhmat) != 0 || ::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0)
                ::_exit(121);
        },
        [&teko] { return teko() ? 0 : 1; });
}

constexpr uid_t kToinenTili = 65534;

class Ajolukko : public OhjelmaTest {
  protected:
    void SetUp() override {
        OhjelmaTest::SetUp();
        se_VapautaAjolukko();
    }
    QString koti() const { return QFile::decodeName(qgetenv("HOME")); }
};

TEST_F(Ajolukko, SecondCopyRefusedUntilTheFirstDies) {
    Kopio ensimmainen(*h);
    ASSERT_EQ(ensimmainen.tulos, "käynnistyi");

    EXPECT_FALSE(fe_VaraaAjolukko(EuroBasYht2::fe_apppath()));
    h->expectMsgBox(kVainKerran);
    EXPECT_TRUE(fe_ToinenKopioKaynnissa());

    // Another data root is another program.
    QDir(scratch.path()).mkpath("toinen");
    EXPECT_TRUE(fe_VaraaAjolukko(scratch.file("toinen")));

    ensimmainen.tapa();
    EXPECT_FALSE(fe_ToinenKopioKaynnissa());
    // The lock lies in the account's private folder in its home, never in the temporary folder.
    const QString kansio = koti() + "/.local/state/korvio";
    EXPECT_EQ(QFileInfo(ajolukonPolku()).absolutePath(), kansio);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(kansio).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

TEST_F(Ajolukko, RunningCopyKeepsOthersOut) {
    ASSERT_FALSE(fe_ToinenKopioKaynnissa());
    EXPECT_TRUE(fe_VaraaAjolukko(EuroBasYht2::fe_apppath()));  // asking again in the same run is fine
    // The same folder written another way is the same data root.
    const QString nimi = ajolukonNimi(EuroBasYht2::fe_apppath());
    EXPECT_EQ(ajolukonNimi(EuroBasYht2::fe_apppath() + "/"), nimi);
    EXPECT_EQ(ajolukonNimi(dataRoot + "/Yritys/.."), nimi);
    {
        Kopio toinen(*h);
        EXPECT_EQ(toinen.tulos, "lopetti: " + kVainKerran);
    }
    se_VapautaAjolukko();
    Kopio kolmas(*h);
    EXPECT_EQ(kolmas.tulos, "käynnistyi");
}

// Whatever the second copy's session is, and whatever another account makes or removes in the
// temporary folder that everyone shares, before the first copy starts or after, the second copy
// of the account never gets past the start while the first runs.
TEST_F(Ajolukko, NoSessionAndNothingAnotherAccountDoesLetsASecondCopyStart) {
    const bool paakayttaja = ::geteuid() == 0;
    // The temporary folder that every account shares, as /tmp.
    ASSERT_EQ(::chmod(QFile::encodeName(scratch.path()).constData(), 0755), 0);
    const QString jaettu = scratch.path() + "/jaettu";
    ASSERT_TRUE(QDir().mkdir(jaettu));
    ASSERT_EQ(::chmod(QFile::encodeName(jaettu).constData(), 01777), 0);
    const QString toinenTemp = scratch.path() + "/toinen-temp";
    ASSERT_TRUE(QDir().mkdir(toinenTemp));
    // The account's runtime folder, its alone.
    const QString ajo = scratch.path() + "/ajo";
    ASSERT_TRUE(QDir().mkdir(ajo));
    ASSERT_EQ(::chmod(QFile::encodeName(ajo).constData(), 0700), 0);
    const QByteArray nimi = QFile::encodeName(jaettu + "/korvio-" + os::userName());

    const auto istunto = [](const QString& temp, const QString& ajokansio) {
        return [temp, ajokansio] {
            qputenv("TMPDIR", QFile::encodeName(temp));
            if (ajokansio.isEmpty())
                qunsetenv("XDG_RUNTIME_DIR");
            else
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(ajokansio));
        };
    };
    const auto teeKansio = [&] { return ::mkdir(nimi.constData(), 0700) == 0; };
    const auto teeLinkki = [&] { return ::symlink("/", nimi.constData()) == 0; };
    const auto poista = [&] { return ::rmdir(nimi.constData()) == 0; };
    const struct {
        const char* mita;
        std::function<bool()> toinenTiliEnnen;  // what the other account does before the first start
        std::function<void()> ensimmainen;
        std::function<bool()> toinenTiliValissa;  // and after it
        std::function<void()> toinen;
    } tapaukset[] = {
        {"another account holds the temporary folder's name, no runtime folder", teeKansio, istunto(jaettu, {}),
         {}, istunto(jaettu, {})},
        {"another account's link at the name, no runtime folder", teeLinkki, istunto(jaettu, {}), {},
         istunto(jaettu, {})},
        {"a second login with another temporary folder and no runtime folder", {}, istunto(jaettu, ajo), {},
         istunto(toinenTemp, {})},
        {"another account removes its folder at the name after the first start", teeKansio, istunto(jaettu, ajo),
         poista, istunto(jaettu, ajo)},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.mita);
        if ((t.toinenTiliEnnen || t.toinenTiliValissa) && !paakayttaja) continue;  // needs another account
        if (t.toinenTiliEnnen) ASSERT_EQ(tililla(kToinenTili, t.toinenTiliEnnen), 0);
        {
            Kopio ensimmainen(*h, t.ensimmainen);
            ASSERT_EQ(ensimmainen.tulos, "käynnistyi");
            if (t.toinenTiliValissa) ASSERT_EQ(tililla(kToinenTili, t.toinenTiliValissa), 0);
            Kopio toinen(*h, t.toinen);
            EXPECT_EQ(toinen.tulos, "lopetti: " + kVainKerran);
        }
        for (const QString& temp : {jaettu, toinenTemp}) {
            QDir d(temp);
            for (const QString& n : d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
                if (QFileInfo(d.filePath(n)).isSymLink() || !QFileInfo(d.filePath(n)).isDir())
                    QFile::remove(d.filePath(n));
                else
                    QDir(d.filePath(n)).removeRecursively();
            }
        }
    }
}

// The way to the lock changes after the first copy has taken it: a folder on the way is opened to
// others, or given to another account, and that account then moves the lock folder (or the folder
// holding it) away, putting its own in its place or nothing. The second copy never starts beside the
// first: it is refused with a box that names the folder the user can mend, and how, or that names
// the folder that is not the user's and whom to ask.
TEST_F(Ajolukko, AWayToTheLockThatOthersMayChangeRefusesTheSecondCopy) {
    if (::geteuid() != 0) GTEST_SKIP() << "two accounts are needed";
    const QString local = koti() + "/.local";
    const QString state = local + "/state";
    const QString korvio = state + "/korvio";
    struct stat kotiEnnen {};
    ASSERT_EQ(::stat(QFile::encodeName(koti()).constData(), &kotiEnnen), 0);
    // The other account reaches into the home (as a home open to reading lets it).
    ASSERT_EQ(::chmod(QFile::encodeName(scratch.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(koti()).constData(), 0755), 0);
    const auto siirra = [](const QString& mista, const QString& mihin, bool omaTilalle) {
        return [=] {
            if (::rename(QFile::encodeName(mista).constData(), QFile::encodeName(mihin).constData()) != 0) return false;
            return !omaTilalle || ::mkdir(QFile::encodeName(mista).constData(), 0700) == 0;
        };
    };
    const QString muille = "Ohjelma ei käytä kansiota %1, koska muutkin käyttäjät voivat kirjoittaa siihen "
                           "(oikeudet %2). Tee siitä vain sinun kirjoitettavasi komennolla chmod go-w %1, ja yritä "
                           "sitten uudelleen.";
    const QString toisen = "Ohjelma ei käytä kansiota %1, koska se on toisen käyttäjän (%2) eikä sinun. Et voi itse "
                           "muuttaa sitä: pyydä ylläpitäjää poistamaan se tai antamaan se sinulle, ja yritä sitten "
                           "uudelleen.";
    const QString toinenNimi = QString::fromLocal8Bit(::getpwuid(kToinenTili)->pw_name);
    const struct {
        const char* mita;
        std::function<void()> avaa;  // what happens to the way after the first start
        std::function<bool()> toinenTili;
        QString viesti;
    } tapaukset[] = {
        {"~/.local/state opened to all, the lock folder moved away",
         [&] {
             ASSERT_EQ(::chmod(QFile::encodeName(local).constData(), 0755), 0);
             ASSERT_EQ(::chmod(QFile::encodeName(state).constData(), 0777), 0);
         },
         siirra(korvio, korvio + ".vanha", false), muille.arg(state, "777")},
        {"~/.local opened to all, ~/.local/state moved away and another put there",
         [&] { ASSERT_EQ(::chmod(QFile::encodeName(local).constData(), 0777), 0); },
         siirra(state, local + "/state.vanha", true), muille.arg(local, "777")},
        {"~/.local/state given to another account, which moves the lock folder and makes its own",
         [&] {
             ASSERT_EQ(::chmod(QFile::encodeName(local).constData(), 0755), 0);
             ASSERT_EQ(::chown(QFile::encodeName(state).constData(), kToinenTili, kToinenTili), 0);
         },
         siirra(korvio, korvio + ".vanha", true), toisen.arg(state, toinenNimi)},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.mita);
        {
            Kopio ensimmainen(*h);
            ASSERT_EQ(ensimmainen.tulos, "käynnistyi");
            t.avaa();
            ASSERT_EQ(tililla(kToinenTili, t.toinenTili), 0);
            Kopio toinen(*h);
            EXPECT_EQ(toinen.tulos.toStdString(), ("lopetti: " + t.viesti).toStdString());
        }
        // The way as it was.
        QDir(local).removeRecursively();
    }
    ASSERT_EQ(::chmod(QFile::encodeName(koti()).constData(), kotiEnnen.st_mode & 07777), 0);
}

// The lock folder in the home that is not the account's private folder (opened to others by hand):
// the program does not start unguarded, and a box, not a problem window, says what to mend.
TEST_F(Ajolukko, ALockFolderOpenToOthersIsToldAndTheProgramEnds) {
    const QString kansio = koti() + "/.local/state/korvio";
    ASSERT_TRUE(QDir().mkpath(kansio));
    ASSERT_EQ(::chmod(QFile::encodeName(kansio).constData(), 0755), 0);
    Kopio kopio(*h);
    EXPECT_EQ(kopio.tulos, "lopetti: Ohjelma ei käytä kansiota " + kansio +
                               ", koska sen oikeudet ovat 755: sen pitää olla vain sinun tavallinen kansiosi "
                               "(oikeudet 700). Anna sille nämä oikeudet komennolla chmod 700 " + kansio +
                               " tai poista se, ja yritä sitten uudelleen.");
}

// The home on a disk with no room left: a copy whose lock file cannot be made starts without it
// (no copy can hold a lock that is not there); a lock file made while there was room needs none,
// so a second copy is refused while the first runs, even from another session, and once the
// first has ended a copy starts on the full disk.
TEST_F(Ajolukko, AFullHomeStartsWithoutALockThatIsNotThereAndKeepsOneThatIs) {
    const QString kotilevy = scratch.path() + "/kotilevy";
    testsupport::Ext4Disk levy(kotilevy, qint64(16) << 20);
    if (!levy.ok()) GTEST_SKIP() << "no ext4 disk of its own here: " << levy.why().toStdString();
    qputenv("HOME", QFile::encodeName(kotilevy));
    const QString nimitiedosto = EuroBasYht2::fe_AikaleimaTyontekijanNimitiedosto();
    QDir().mkpath(QFileInfo(nimitiedosto).absolutePath());
    kirjoitaTiedosto(nimitiedosto, "TT\r\n");
    const QString toinenTemp = scratch.path() + "/toinen-temp";
    ASSERT_TRUE(QDir().mkdir(toinenTemp));

    // Full to the last block a folder could take: on a busy machine ext4 may still give one back
    // after the fill, which a folder of its own then takes.
    int koe = 0;
    const auto taytaLevy = [&] {
        levy.fill();
        while (koe < 64 && ::mkdir(QFile::encodeName(kotilevy + "/.koe" + QString::number(koe)).constData(), 0700) == 0)
            ++koe;
    };
    taytaLevy();
    {
        Kopio ilmanLukkoa(*h);
        EXPECT_EQ(ilmanLukkoa.tulos, "käynnistyi");
        EXPECT_FALSE(QFileInfo::exists(kotilevy + "/.local"));
    }
    levy.unfill();
    Kopio ensimmainen(*h);
    ASSERT_EQ(ensimmainen.tulos, "käynnistyi");
    taytaLevy();
    {
        Kopio toinen(*h, [&] {
            qputenv("TMPDIR", QFile::encodeName(toinenTemp));
            qunsetenv("XDG_RUNTIME_DIR");
        });
        EXPECT_EQ(toinen.tulos, "lopetti: " + kVainKerran);
    }
    ensimmainen.tapa();
    Kopio kolmas(*h);
    EXPECT_EQ(kolmas.tulos, "käynnistyi");
    levy.unfill();
}

} // namespace
