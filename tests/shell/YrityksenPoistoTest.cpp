// Deleting a company from the company list (Tiedosto | Poista yritys, both warnings answered
// Yes), played as the user on the headless backend: on a full disk (a small tmpfs at every free
// amount from none up, an ext4 disk full to its last block), killed at points midway, while
// another workstation opens the company, while another account swaps something in at the
// company's name or renames the deletion's work, and on a company of another account whose
// database the user may not write.
#include "tests/shell/OhjelmaFixture.h"
#include "tests/support/Lapsiprosessi.h"
#include "tests/support/OmaLevy.h"
#include "tests/support/Vaihtaja.h"

#include "foundation/EuroBasYhteinen.h"
#include "foundation/Rakennuskansio.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "platform/os/FakeOs.h"
#include "platform/runtime/WorkFolder.h"
#include "shell/Kaynnistys.h"
#include "shell/KoAstuote.h"
#include "shell/Salasanat.h"
#include "shell/frmYritykset.h"

#include <QDirIterator>
#include <QMap>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <memory>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// A named namespace: the unity build puts these tests beside others with helpers of the same
// names.
namespace yrityksenpoisto {

void kirjoita(const QString& polku, const QByteArray& sisalto) {
    QFile f(polku);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << polku.toStdString();
    ASSERT_EQ(f.write(sisalto), sisalto.size());
}

// The plain files below a folder with their bytes, by their paths there.
QMap<QString, QByteArray> tiedostot(const QString& kansio) {
    QMap<QString, QByteArray> m;
    QDirIterator it(kansio, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        m.insert(QDir(kansio).relativeFilePath(p),
                 f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?"));
    }
    return m;
}

// The program in a data root of two companies, "Firma" (Firma Oy, to be deleted) and "Toinen"
// (Toinen Oy), no password, the worker known; nothing is asked at exit.
class YrityksenPoisto : public OhjelmaTest {
  protected:
    void SetUp() override {
        OhjelmaTest::SetUp();
        Aloitus::se_KirjoitaSalasana(dataRoot + "/konavok.oma", {});
        // One company database, copied into each company made.
        mallikanta = scratch.path() + "/malli.kvx";
        KoAstuote::LuoUusiTietokanta(mallikanta);
        teeYritys("Toinen", "Toinen Oy");
    }

    // A company folder with its perus.oma and database, and `kansioita` sub-folders of
    // `tiedostoja` files of 8 KiB each.
    void teeYritys(const QString& kansio, const QString& nimi, int kansioita = 0, int tiedostoja = 0) {
        const QString polku = dataRoot + "/" + kansio;
        ASSERT_TRUE(QDir().mkpath(polku));
        kirjoita(polku + "/perus.oma", "NIMI = " + nimi.toUtf8() + "\r\n");
        ASSERT_TRUE(QFile::copy(mallikanta, polku + "/" + kansio + ".kvx"));
        for (int i = 0; i < kansioita; ++i) {
            const QString alla = polku + QString("/arkisto%1").arg(i);
            QDir().mkpath(alla);
            for (int j = 0; j < tiedostoja; ++j)
                kirjoita(alla + QString("/%1.txt").arg(j), QByteArray(8192, char('a' + j % 26)));
        }
    }
    void teeFirma(int kansioita = 2, int tiedostoja = 4) {
        teeYritys("Firma", "Firma Oy", kansioita, tiedostoja);
    }

    // The program started: the company list is shown.
    void avaaLista() {
        Aloitus::liitokset().lopetaOhjelma = [] {};
        ASSERT_TRUE(Aloitus::Main());
        ASSERT_NE(forms::loadedInstance<frmYritykset>(), nullptr);
    }
    frmYritykset& lista() { return *forms::loadedInstance<frmYritykset>(); }
    // The folders of the companies the list shows.
    QStringList listatut() {
        QStringList l;
        if (forms::loadedInstance<frmYritykset>())
            for (const auto& r : lista().yritykset())
                l << QFileInfo(r.kansio).fileName();
        return l;
    }
    // The company "Firma" picked in the list.
    void valitseFirma() {
        forms::DataRecordset rs = lista().dataNaytaYritykset.Recordset();
        rs.MoveFirst();
        while (!rs.Eof() && rs.Fields("Hakemisto").Value().toString() != dataRoot + "/Firma")
            rs.MoveNext();
        ASSERT_FALSE(rs.Eof());
        forms::DataControl::recordsetMoved(rs);
    }
    // Tiedosto | Poista yritys on the company "Firma": both warnings answered Yes (`kysyttaessa`
    // runs while the second is up), then the box that ends it, which contains `lopuksi`.
    void poista(const QString& lopuksi, const std::function<void()>& kysyttaessa = {}) {
        valitseFirma();
        if (HasFatalFailure()) return;
        h->expectMsgBox("Poistetaan yrityksen \nFirma Oy\naineisto hakemistosta " + dataRoot + "/Firma",
                        forms::vbYes);
        if (kysyttaessa)
            h->expectMsgBox("VAROITUS:\nPOISTAMINEN ON LOPULLINEN", forms::vbYes, kysyttaessa);
        else
            h->expectMsgBox("VAROITUS:\nPOISTAMINEN ON LOPULLINEN", forms::vbYes);
        h->expectMsgBox(lopuksi, forms::HeadlessBackend::pressEnter);
        h->pick(lista().mnuTiedostoPoistaYritys);
    }
    QString poistettu() const { return "Yrityksen Firma Oy hakemisto " + dataRoot + "/Firma poistettu !"; }
    // The refusal of a deletion while another program has the company open.
    QString kaytossaViesti() const {
        return "Yrityksen Firma Oy hakemistoa " + dataRoot +
               "/Firma ei poistettu: yrityksen tietokanta on käytössä toisessa ohjelmassa. Sulje yritys toisella "
               "työasemalla ja yritä sitten uudelleen.";
    }
    // Every entry of the data root, hidden ones too, whose name holds "Firma".
    QStringList firmasta() const {
        return QDir(dataRoot)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            .filter("Firma");
    }

    QString mallikanta;
};

// ---- A full disk ----------------------------------------------------------------------------

using PoistoTaydellaLevylla = testsupport::OmallaLevylla<YrityksenPoisto, qint64(8) << 20>;

// Deleting a company is how the user makes room: it goes whole at every free amount, none
// included, with nothing of it left and no problem window.
TEST_F(PoistoTaydellaLevylla, TheCompanyGoesWholeAtEveryFreeAmountFromNone) {
    for (qint64 vapaa = 0; vapaa <= 256 * 1024; vapaa += 4096) {
        SCOPED_TRACE("free " + std::to_string(vapaa));
        teeFirma();
        avaaLista();
        levy->fill(vapaa);
        poista(poistettu());
        EXPECT_FALSE(listatut().contains("Firma"));
        EXPECT_TRUE(listatut().contains("Toinen"));
        EXPECT_EQ(firmasta(), QStringList{});
        EXPECT_EQ(reportTexts, QStringList{});
        levy->unfill();
        shelltest::nollaaAloitus();
        if (HasFailure()) break;
    }
}

using PoistoTaydellaExt4Levylla = testsupport::OmallaExt4Levylla<YrityksenPoisto, qint64(32) << 20>;

TEST_F(PoistoTaydellaExt4Levylla, TheCompanyGoesFromADiskFullToItsLastBlock) {
    teeFirma();
    avaaLista();
    levy->fill();
    // Full indeed, for the superuser too: not even a folder can be made.
    ASSERT_NE(::mkdir(QFile::encodeName(dataRoot + "/koe").constData(), 0755), 0);
    ASSERT_EQ(errno, ENOSPC);
    poista(poistettu());
    EXPECT_FALSE(listatut().contains("Firma"));
    EXPECT_TRUE(listatut().contains("Toinen"));
    EXPECT_EQ(firmasta(), QStringList{});
    EXPECT_EQ(reportTexts, QStringList{});
}

// ---- Killed midway ----------------------------------------------------------------------------

// A system-call stop of a traced child: the how-manyth it is, whether on the way in (before the
// call acts) or out, and, on the way in, the call and its arguments.
struct Pysahdys {
    pid_t lapsi = -1;
    int jarjestys = 0;
    bool sisaan = false;
    quint64 kutsu = 0;
    quint64 argumentit[6] = {};
};

// Runs `tyo` in a forked child traced by this process; `pysahtyy` sees each of its system-call
// stops and kills the child there by answering true. Gives the number of stops the child made
// and, run to its end, its exit code in `loppu`; -1 where this process may not trace its child.
int jaljitettyna(const std::function<int()>& tyo, const std::function<bool(const Pysahdys&)>& pysahtyy,
                 int* loppu = nullptr) {
    std::fflush(nullptr);
    const pid_t lapsi = ::fork();
    if (lapsi == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(99);
        ::raise(SIGSTOP);
        // Never back into the test: an unexpected box throws.
        int rc = 97;
        try {
            rc = tyo();
        } catch (...) {
        }
        ::_exit(rc);
    }
    int tila = 0;
    if (::waitpid(lapsi, &tila, 0) != lapsi || !WIFSTOPPED(tila) ||
        ::ptrace(PTRACE_SETOPTIONS, lapsi, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) {
        ::kill(lapsi, SIGKILL);
        ::waitpid(lapsi, nullptr, 0);
        return -1;
    }
    int pysahdyksia = 0;
    int signaali = 0;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, lapsi, nullptr, signaali) != 0 || ::waitpid(lapsi, &tila, 0) != lapsi)
            return -1;
        if (WIFEXITED(tila) || WIFSIGNALED(tila)) {
            if (loppu) *loppu = WIFEXITED(tila) ? WEXITSTATUS(tila) : -1;
            return pysahdyksia;
        }
        signaali = 0;
        if (WSTOPSIG(tila) != (SIGTRAP | 0x80)) {
            signaali = WSTOPSIG(tila); // the child's own signal, passed on
            continue;
        }
        Pysahdys p;
        p.lapsi = lapsi;
        p.jarjestys = pysahdyksia++;
        __ptrace_syscall_info tieto {};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, lapsi, sizeof tieto, &tieto) > 0 &&
            tieto.op == PTRACE_SYSCALL_INFO_ENTRY) {
            p.sisaan = true;
            p.kutsu = tieto.entry.nr;
            for (int i = 0; i < 6; ++i)
                p.argumentit[i] = tieto.entry.args[i];
        }
        if (pysahtyy(p)) {
            ::kill(lapsi, SIGKILL);
            ::waitpid(lapsi, nullptr, 0);
            return pysahdyksia;
        }
    }
}

// The same, killing the child at its `kohta`-th system-call stop; -1 lets it run to its end.
int katkaistuna(const std::function<int()>& tyo, int kohta, int* loppu = nullptr) {
    return jaljitettyna(tyo, [kohta](const Pysahdys& p) { return p.jarjestys == kohta; }, loppu);
}

// A text that a traced child has at `osoite` (a name it passes to a system call).
QByteArray lapsenTeksti(pid_t lapsi, quint64 osoite) {
    const int fd = ::open(QByteArray("/proc/" + QByteArray::number(lapsi) + "/mem").constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char puskuri[256] = {};
    const ssize_t n = ::pread(fd, puskuri, sizeof puskuri - 1, off_t(osoite));
    ::close(fd);
    return n > 0 ? QByteArray(puskuri) : QByteArray();
}

// True at the stop on the way into the move that takes the company's folder "Firma" off the list:
// a rename of "Firma" to the same name in another folder.
bool siirtoAlkaa(const Pysahdys& p) {
    if (!p.sisaan) return false;
    int mista = 1, minne = 3;
    if (p.kutsu == SYS_rename) {
        mista = 0;
        minne = 1;
    } else if (p.kutsu != SYS_renameat && p.kutsu != SYS_renameat2) {
        return false;
    }
    return lapsenTeksti(p.lapsi, p.argumentit[mista]) == "Firma" &&
           lapsenTeksti(p.lapsi, p.argumentit[minne]) == "Firma";
}

// A deletion killed at every step from its start to its end (before and after each system call
// it makes), on a disk with room and on a full one: the company is afterwards listed whole, or
// not listed at all. The next start removes all that the deletion left, but for what a deletion
// killed on a full disk before it had freed any room may leave: the company's folder set aside
// under a hidden name, without the program's mark, which the user removes by hand.
TEST_F(PoistoTaydellaLevylla, ADeletionKilledAtAnyStepIsFinishedOrNeverListedHalf) {
    const auto poistaLapsessa = [this] {
        h->expectMsgBox("Poistetaan yrityksen", forms::vbYes);
        h->expectMsgBox("VAROITUS:", forms::vbYes);
        h->expectMsgBox(poistettu());
        EuroBasYhteinen::se_PoistaYritys("Firma Oy", dataRoot + "/Firma");
        return h->failures().isEmpty() && h->pendingExpectations().isEmpty() ? 0 : 1;
    };
    for (const bool taynna : {false, true}) {
        // How the kills fell: the company still listed, gone, or gone but for its folder aside.
        int listattuja = 0, poissa = 0, syrjassa = 0;
        int pysahdyksia = 0; // of an uncut deletion, which runs first
        for (int kohta = -1; kohta < pysahdyksia; ++kohta) {
            SCOPED_TRACE(std::string(taynna ? "full" : "room") + ", stop " + std::to_string(kohta));
            teeFirma(2, 3);
            const QMap<QString, QByteArray> ennen = tiedostot(dataRoot + "/Firma");
            avaaLista();
            if (taynna) levy->fill();
            int loppu = -1;
            const int pysahtyi = katkaistuna(poistaLapsessa, kohta, &loppu);
            if (pysahtyi < 0) GTEST_SKIP() << "this process may not trace its child";
            if (kohta < 0) {
                pysahdyksia = pysahtyi;
                ASSERT_EQ(loppu, 0);
            }
            levy->unfill();
            const bool listattu = QFileInfo::exists(dataRoot + "/Firma");
            if (listattu) EXPECT_EQ(tiedostot(dataRoot + "/Firma"), ennen);
            if (kohta < 0) EXPECT_FALSE(listattu);

            // The next start.
            shelltest::nollaaAloitus();
            avaaLista();
            EXPECT_EQ(listatut().contains("Firma"), listattu);
            EXPECT_TRUE(listatut().contains("Toinen"));
            EXPECT_EQ(reportTexts, QStringList{});
            QStringList jaljella = firmasta();
            if (listattu) jaljella.removeOne("Firma");
            if (!jaljella.isEmpty() && taynna) {
                // The folder set aside: hidden, unmarked, holding nothing but what the company held.
                ASSERT_EQ(jaljella.size(), 1) << jaljella.join(" ").toStdString();
                const QString aside = dataRoot + "/" + jaljella.first();
                EXPECT_TRUE(jaljella.first().startsWith(".~Firma.") && jaljella.first().endsWith(".poisto"));
                EXPECT_FALSE(QFileInfo::exists(aside + "/" + rt::workMarkName));
                const QMap<QString, QByteArray> osa = tiedostot(aside);
                for (auto it = osa.begin(); it != osa.end(); ++it)
                    EXPECT_EQ(ennen.value(it.key()), it.value()) << it.key().toStdString();
                QDir(aside).removeRecursively();
                ++syrjassa;
            } else {
                EXPECT_EQ(jaljella, QStringList{});
                ++(listattu ? listattuja : poissa);
            }
            QDir(dataRoot + "/Firma").removeRecursively();
            shelltest::nollaaAloitus();
            if (HasFailure()) return;
        }
        std::printf("%s: %d stops; killed there, the company was left listed %d times, gone %d, aside %d\n",
                    taynna ? "full" : "room", pysahdyksia, listattuja, poissa - 1, syrjassa);
    }
}

// ---- Two workstations ------------------------------------------------------------------------

// Two workstations delete the same company at once: while this program's last warning is up,
// another program (a process of its own) deletes the company whole. This one then says that
// another program took the folder away and removes nothing; nothing of the company is left,
// the other company stays, and nobody sees a problem window.
TEST_F(YrityksenPoisto, TwoWorkstationsDeletingOneCompanyRemoveItOnce) {
    teeFirma();
    avaaLista();
    int toisenLoppu = -1;
    poista("Yrityksen Firma Oy hakemistoa " + dataRoot +
               "/Firma ei poistettu: toinen ohjelma on sillä välin poistanut kansion",
           [&] {
               std::fflush(nullptr);
               const pid_t toinen = ::fork();
               if (toinen == 0) {
                   forms::HeadlessBackend& t = forms::installHeadless();
                   t.expectMsgBox("Poistetaan yrityksen", forms::vbYes);
                   t.expectMsgBox("VAROITUS:", forms::vbYes);
                   t.expectMsgBox(poistettu());
                   EuroBasYhteinen::se_PoistaYritys("Firma Oy", dataRoot + "/Firma");
                   ::_exit(t.failures().isEmpty() && t.pendingExpectations().isEmpty() ? 0 : 1);
               }
               int tila = 0;
               ::waitpid(toinen, &tila, 0);
               toisenLoppu = WIFEXITED(tila) ? WEXITSTATUS(tila) : -1;
           });
    EXPECT_EQ(toisenLoppu, 0);
    EXPECT_FALSE(listatut().contains("Firma"));
    EXPECT_TRUE(listatut().contains("Toinen"));
    EXPECT_EQ(firmasta(), QStringList{});
    EXPECT_EQ(reportTexts, QStringList{});
}

// ---- Another account swaps a folder in ----------------------------------------------------

// While the last warning is up, another account of the data root's group starts swapping a folder
// of the user's ("Oma") with the company's folder, over and over. Whatever the deletion then
// meets, it removes only the company folder it checked: the user's folder is never removed,
// and never left where a sweep would take it.
TEST_F(YrityksenPoisto, AFolderSwappedInAtTheCompanysNameIsNeverRemoved) {
    if (::geteuid() != 0) GTEST_SKIP() << "the other account is played by the superuser";
    constexpr uid_t kToinen = 65534;
    constexpr gid_t kRyhma = 4242;
    const QByteArray juuri = QFile::encodeName(dataRoot);
    ASSERT_EQ(::chown(juuri.constData(), 0, kRyhma), 0);
    ASSERT_EQ(::chmod(juuri.constData(), 02775), 0);
    QDir().mkpath(dataRoot + "/Oma/2019");
    kirjoita(dataRoot + "/Oma/2019/tilaukset.txt", "OMA");
    // The folder of the data root that holds the user's files, by its name there.
    const auto omanPaikka = [&] {
        QStringList l;
        for (const QString& n : QDir(dataRoot).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
            if (QFileInfo::exists(dataRoot + "/" + n + "/2019/tilaukset.txt")) l << n;
        return l;
    };
    int poistettuja = 0;
    int palautettuja = 0;
    for (int kerta = 0; kerta < 30; ++kerta) {
        SCOPED_TRACE("round " + std::to_string(kerta));
        if (!QFileInfo::exists(dataRoot + "/Firma")) teeFirma(1, 2);
        avaaLista();
        std::unique_ptr<testsupport::Vaihtaja> toinen;
        poista("", [&] {
            struct stat alussa {};
            ::stat(QFile::encodeName(dataRoot + "/Firma").constData(), &alussa);
            toinen = std::make_unique<testsupport::Vaihtaja>(kToinen, kRyhma, dataRoot, "Firma", "Oma");
            // Under way: the name has held the other folder.
            for (int odotus = 0; odotus < 100000; ++odotus) {
                struct stat nyt {};
                if (::stat(QFile::encodeName(dataRoot + "/Firma").constData(), &nyt) == 0 &&
                    nyt.st_ino != alussa.st_ino)
                    break;
                ::usleep(10);
            }
        });
        ASSERT_NE(toinen, nullptr);
        EXPECT_GT(toinen->stop(), 0);
        const QString loppu = h->shownBoxes().last();
        if (loppu.contains("poistettu !"))
            ++poistettuja;
        else if (loppu.contains("sen tilalle oli vaihdettu toinen kansio kesken poiston"))
            ++palautettuja;
        EuroBasYhteinen::poistaJaanteet(dataRoot);

        // The user's folder is whole under a name the list shows, whatever that is now.
        const QStringList oma = omanPaikka();
        ASSERT_EQ(oma.size(), 1) << h->shownBoxes().last().toStdString();
        EXPECT_FALSE(oma.first().startsWith("."));
        EXPECT_EQ(tiedostot(dataRoot + "/" + oma.first()),
                  (QMap<QString, QByteArray>{{"2019/tilaukset.txt", "OMA"}}));
        EXPECT_EQ(reportTexts, QStringList{});
        // The names as they were, for the next round.
        if (oma.first() != "Oma") {
            ASSERT_TRUE(QFileInfo::exists(dataRoot + "/Firma/Firma.kvx") ||
                        !QFileInfo::exists(dataRoot + "/Oma"));
            if (QFileInfo::exists(dataRoot + "/Oma"))
                ASSERT_EQ(::renameat2(AT_FDCWD, QFile::encodeName(dataRoot + "/Oma").constData(), AT_FDCWD,
                                      QFile::encodeName(dataRoot + "/" + oma.first()).constData(),
                                      RENAME_EXCHANGE),
                          0);
            else
                ASSERT_TRUE(QDir(dataRoot).rename(oma.first(), "Oma"));
        }
        shelltest::nollaaAloitus();
    }
    // How the rounds went (the swaps fall where they fall): deleted, a swapped-in folder taken
    // by the move and put back, or refused before the move.
    std::printf("deleted %d, put back %d, refused before the move %d of 30\n", poistettuja, palautettuja,
                30 - poistettuja - palautettuja);
}

// ---- Accounts of the data root's group ---------------------------------------------------------

// The user of these tests: an account of the data root's group, not the superuser, which plays
// the other account and traces the user's program.
constexpr uid_t kKayttaja = 65533;
constexpr uid_t kToinenTili = 65534;
constexpr gid_t kYhteinenRyhma = 4242;

// In a child of the test: becomes the user, one of the data root's group.
bool kayttajaksi() {
    const gid_t ryhmat[] = {kYhteinenRyhma};
    return ::setgroups(1, ryhmat) == 0 && ::setresgid(kYhteinenRyhma, kYhteinenRyhma, kYhteinenRyhma) == 0 &&
           ::setresuid(kKayttaja, kKayttaja, kKayttaja) == 0;
}

// The owner of what is at `polku` (not followed), and of all it holds, becomes `uid`.
void omistajaksi(const QString& polku, uid_t uid, gid_t gid) {
    ::lchown(QFile::encodeName(polku).constData(), uid, gid);
    QDirIterator it(polku, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ::lchown(QFile::encodeName(it.next()).constData(), uid, gid);
}

// ---- Another workstation opens the company --------------------------------------------------

// What another workstation did: the error its opening of the company met (0: it opened it), the
// rows it saved, and the error a save met (0: none did).
struct ToisenTyo {
    int avausvirhe = -1;
    int riveja = 0;
    int tallennusvirhe = 0;
};

// How another workstation works: as which account of the data root's group (0: as this test),
// what it does first in its process, before it waits, and whether it saves until it is told to
// stop (lopuksi) instead of for half a second.
struct Tyotapa {
    uid_t tili = 0;
    std::function<void()> ensin;
    bool kunnesLopetetaan = false;
};

// Another workstation, a process of its own: `viive` ms from now it opens the company database
// `kanta` as the program opens it, and saves a customer every 5 ms, worked as `tapa` says.
class ToinenTyoasema {
  public:
    ToinenTyoasema(const QString& kanta, int viive, const Tyotapa& tapa = {}) : m_kunnesLopetetaan(tapa.kunnesLopetetaan) {
        int putki[2];
        int lopeta[2];
        if (::pipe2(putki, O_CLOEXEC) != 0) return;
        if (::pipe2(lopeta, O_CLOEXEC) != 0) {
            ::close(putki[0]);
            ::close(putki[1]);
            return;
        }
        std::fflush(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(putki[0]);
            ::close(lopeta[1]);
            ToisenTyo t;
            const gid_t ryhmat[] = {kYhteinenRyhma};
            if (tapa.tili != 0 && (::setgroups(1, ryhmat) != 0 || ::setresgid(tapa.tili, tapa.tili, tapa.tili) != 0 ||
                                   ::setresuid(tapa.tili, tapa.tili, tapa.tili) != 0))
                ::_exit(1);
            if (tapa.ensin) tapa.ensin();
            ::usleep(useconds_t(viive) * 1000);
            const auto jatkuu = [&](int i) {
                if (!tapa.kunnesLopetetaan) return i < 100;
                pollfd p{lopeta[0], POLLIN, 0};
                return ::poll(&p, 1, 0) == 0;
            };
            try {
                db::Database d = db::OpenDatabase(kanta);
                t.avausvirhe = 0;
                for (int i = 0; jatkuu(i); ++i) {
                    try {
                        d.Execute(QString("INSERT INTO Asiakkaat (Numero) VALUES ('T%1')").arg(i));
                        ++t.riveja;
                    } catch (const korvio::RuntimeError& e) {
                        t.tallennusvirhe = e.number;
                        break;
                    }
                    ::usleep(5000);
                }
            } catch (const korvio::RuntimeError& e) {
                if (t.avausvirhe != 0) t.avausvirhe = e.number;
            }
            (void)!::write(putki[1], &t, sizeof t);
            ::_exit(0);
        }
        ::close(putki[1]);
        ::close(lopeta[0]);
        m_tulos = putki[0];
        m_lopeta = lopeta[1];
    }
    ~ToinenTyoasema() { lopuksi(); }
    // What it did, once it is done (told to stop first, when it saves until then).
    ToisenTyo lopuksi() {
        if (m_pid > 0) {
            if (m_kunnesLopetetaan) (void)!::write(m_lopeta, "x", 1);
            if (::read(m_tulos, &m_tyo, sizeof m_tyo) != ssize_t(sizeof m_tyo)) m_tyo = {};
            ::waitpid(m_pid, nullptr, 0);
            ::close(m_tulos);
            ::close(m_lopeta);
            m_pid = -1;
        }
        return m_tyo;
    }

  private:
    bool m_kunnesLopetetaan = false;
    pid_t m_pid = -1;
    int m_tulos = -1;
    int m_lopeta = -1;
    ToisenTyo m_tyo;
};

// Another workstation opens the company 0-5 ms after the user's last answer, while the deletion
// looks through a company of 200 or 2,000 folders, and saves a customer every 5 ms. Whatever
// the timing, the company is never removed while that program has it open: either the deletion
// is refused as the company being in use, and the company stays with every row saved, or the
// other program cannot open it, and saves nothing into a removed file.
TEST_F(YrityksenPoisto, ACompanyOpenedElsewhereJustAfterTheLastAnswerIsNeverDeletedUnderIt) {
    int poistettuja = 0, kaytossa = 0;
    for (const int kansioita : {200, 2000}) {
        for (int viive = 0; viive <= 5; ++viive) {
            SCOPED_TRACE(std::to_string(kansioita) + " folders, opened after " + std::to_string(viive) + " ms");
            teeFirma(kansioita, 0);
            avaaLista();
            const QString kanta = dataRoot + "/Firma/Firma.kvx";
            std::unique_ptr<ToinenTyoasema> toinen;
            poista("", [&] { toinen = std::make_unique<ToinenTyoasema>(kanta, viive); });
            ASSERT_NE(toinen, nullptr);
            const ToisenTyo tyo = toinen->lopuksi();
            const QString loppu = h->shownBoxes().last();
            if (loppu.contains(poistettu())) {
                ++poistettuja;
                EXPECT_NE(tyo.avausvirhe, 0) << "the other program opened a company being deleted";
                EXPECT_EQ(tyo.riveja, 0);
                EXPECT_FALSE(listatut().contains("Firma"));
                EXPECT_EQ(firmasta(), QStringList{});
            } else {
                ++kaytossa;
                EXPECT_EQ(loppu.section(" | ", 1), kaytossaViesti());
                EXPECT_EQ(tyo.avausvirhe, 0);
                EXPECT_EQ(tyo.tallennusvirhe, 0);
                db::Database d = db::OpenDatabase(kanta);
                db::Recordset rs = d.OpenRecordset("SELECT Count(*) FROM Asiakkaat");
                EXPECT_EQ(rs.Fields(0).Value().toInt(), tyo.riveja);
                rs.Close();
                d.Close();
                EXPECT_TRUE(listatut().contains("Firma"));
                QDir(dataRoot + "/Firma").removeRecursively();
            }
            EXPECT_EQ(reportTexts, QStringList{});
            shelltest::nollaaAloitus();
            if (HasFailure()) return;
        }
    }
    std::printf("deleted %d times, refused as in use %d times\n", poistettuja, kaytossa);
}

// Another workstation's opening has reached the company's database, but not yet taken its own
// lock on it, when the user deletes the company (traced, it is held on its way into that lock
// until the deletion is done). It then tells that the database is gone and saves nothing, instead
// of writing rows into a removed file.
TEST_F(YrityksenPoisto, AnOpeningThatReachedTheCompanyBeforeItWentSavesNothingIntoIt) {
    teeFirma();
    avaaLista();
    const QString kanta = dataRoot + "/Firma/Firma.kvx";
    bool poistettiin = false;
    int loppu = -1;
    const int pysahdyksia = jaljitettyna(
        [&] {
            try {
                db::Database d = db::OpenDatabase(kanta);
                d.Execute("INSERT INTO Asiakkaat (Numero) VALUES ('T1')");
                return 1; // saved
            } catch (const korvio::RuntimeError& e) {
                return e.number == korvio::err::CannotOpenDatabaseFile ? 0 : 2;
            }
        },
        [&](const Pysahdys& p) {
            if (!poistettiin && p.sisaan && p.kutsu == SYS_fcntl && p.argumentit[1] == F_OFD_SETLK) {
                poistettiin = true;
                poista(poistettu());
            }
            return false;
        },
        &loppu);
    if (pysahdyksia < 0) GTEST_SKIP() << "this process may not trace its child";
    EXPECT_TRUE(poistettiin);
    EXPECT_EQ(loppu, 0) << "1: it saved a row into the removed company, 2: another error";
    EXPECT_FALSE(listatut().contains("Firma"));
    EXPECT_EQ(firmasta(), QStringList{});
}

// ---- A company of another account ---------------------------------------------------------------

// Another account of the data root's group made the company: its folders are the group's to
// write (2770), so the user may take the folder off the list and empty it, but its database may
// be the owner's alone to write, and then the user's deletion cannot take the database's in-use
// lock and so cannot keep the owner's program out of the company while it goes. Picked from the
// list, it then deletes nothing, whether the owner has the company open or opens it right after
// the user's last answer, and what the owner saves is in the company. A database that the group
// may write is refused only as in use, by a text that names the folder and says what to do.
TEST_F(YrityksenPoisto, WithoutTheDatabasesLockNothingIsDeleted) {
    if (::geteuid() != 0) GTEST_SKIP() << "the two accounts are played by the superuser";
    const QString R = dataRoot;
    ASSERT_EQ(::chmod(QFile::encodeName(scratch.path()).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(R).constData(), 0, kYhteinenRyhma), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(R).constData(), 02770), 0);
    const QString koti = scratch.path() + "/kayttajan-koti";
    ASSERT_TRUE(QDir().mkpath(koti));
    omistajaksi(koti, kKayttaja, kKayttaja);
    const QString kanta = R + "/Firma/Firma.kvx";
    const QByteArray kantaNimi = QFile::encodeName(kanta);
    const QString eiOikeutta =
        "Yrityksen Firma Oy hakemistoa " + R +
        "/Firma ei poistettu: käyttäjätunnuksellasi ei ole oikeutta kirjoittaa yrityksen tietokantaan " + kanta +
        ", joten poisto ei voisi estää muita ohjelmia avaamasta yritystä poiston aikana. Mitään ei poistettu; "
        "yritys on ennallaan. Pyydä tietokannan omistajaa tai ylläpitäjää antamaan tiedostolle yhteisen ryhmän "
        "kirjoitusoikeus ja yritä sitten uudelleen.";
    const struct {
        const char* nimi;
        mode_t tila;        // the database's mode when the user picks the deletion
        bool auki;          // the owner has the company open then, and saves until the user is done
        mode_t kysyttaessa; // the owner gives the database this mode while the last warning is up,
                            // then opens the company (0: the owner does neither)
        QString lopuksi;    // the only box that the deletion shows but for the warnings
    } tapaukset[] = {
        {"the owner's to write, open", 0640, true, 0, eiOikeutta},
        {"the owner's alone, not even readable to the user, open", 0600, true, 0, eiOikeutta},
        {"made the owner's to write during the questions, opened after the last answer", 0660, false, 0640,
         eiOikeutta},
        {"the group's to write, open", 0660, true, 0, kaytossaViesti()},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        teeFirma(2, 2);
        omistajaksi(R + "/Firma", kToinenTili, kYhteinenRyhma);
        QDirIterator kansiot(R + "/Firma", QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (kansiot.hasNext()) ::chmod(QFile::encodeName(kansiot.next()).constData(), 02770);
        ::chmod(QFile::encodeName(R + "/Firma").constData(), 02770);
        ASSERT_EQ(::chmod(kantaNimi.constData(), t.tila), 0);
        const auto muutKuinKanta = [&] {
            QMap<QString, QByteArray> m = tiedostot(R + "/Firma");
            m.remove("Firma.kvx");
            return m;
        };
        const QMap<QString, QByteArray> ennen = muutKuinKanta();
        avaaLista();

        // The owner's workstation; when it acts during the questions, the user's last warning
        // waits until the database's mode is changed.
        int pyynto[2], kuittaus[2];
        ASSERT_EQ(::pipe2(pyynto, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(kuittaus, O_CLOEXEC), 0);
        Tyotapa tapa{kToinenTili, {}, t.auki};
        if (t.kysyttaessa)
            tapa.ensin = [&] {
                ::close(pyynto[1]);
                char c;
                if (::read(pyynto[0], &c, 1) == 1) ::chmod(kantaNimi.constData(), t.kysyttaessa);
                (void)!::write(kuittaus[1], "x", 1);
            };
        ToinenTyoasema omistaja(kanta, 0, tapa);
        for (int odotus = 0; t.auki && odotus < 2000 && !db::isInUse(kanta); ++odotus)
            ::usleep(10000);
        ASSERT_EQ(db::isInUse(kanta), t.auki);

        // The user, another process of the group, picks the deletion from the list.
        const QString nahty = testsupport::tililla(kKayttaja, kYhteinenRyhma, koti, [&] {
            valitseFirma();
            if (t.kysyttaessa) {
                h->expectMsgBox("Poistetaan yrityksen", forms::vbYes);
                h->expectMsgBox("VAROITUS:", forms::vbYes, [&] {
                    char c;
                    (void)!::write(pyynto[1], "x", 1);
                    (void)!::read(kuittaus[0], &c, 1);
                });
            }
            h->expectMsgBox(t.lopuksi, forms::HeadlessBackend::pressEnter);
            h->pick(lista().mnuTiedostoPoistaYritys);
            const QStringList viat = h->failures() + h->pendingExpectations() + reportTexts;
            return viat.isEmpty() ? h->shownBoxes().last().section(" | ", 1) : viat.join("\n");
        });
        ::close(pyynto[0]);
        ::close(pyynto[1]);
        ::close(kuittaus[0]);
        ::close(kuittaus[1]);
        const ToisenTyo tyo = omistaja.lopuksi();
        EXPECT_EQ(nahty, t.lopuksi);

        // Nothing was removed, and every row the owner saved is in the company.
        EXPECT_EQ(firmasta(), QStringList{"Firma"});
        EXPECT_EQ(muutKuinKanta(), ennen);
        EXPECT_EQ(tyo.avausvirhe, 0);
        EXPECT_EQ(tyo.tallennusvirhe, 0);
        EXPECT_GT(tyo.riveja, 0);
        if (QFileInfo::exists(kanta)) {
            db::Database d = db::OpenDatabase(kanta);
            db::Recordset rs = d.OpenRecordset("SELECT Count(*) FROM Asiakkaat");
            EXPECT_EQ(rs.Fields(0).Value().toInt(), tyo.riveja);
            rs.Close();
            d.Close();
        }
        QDir(R + "/Firma").removeRecursively();
        shelltest::nollaaAloitus();
        if (HasFailure()) return;
    }
}

// ---- Another account swaps something in at the moment of the move ---------------------------

// At the very moment the user's deletion moves the company's folder off the list (traced, on its
// way into that rename), another account swaps something in at the company's name. Whatever it
// is, the deletion removes nothing of it and says what it met: a folder the user may not move is
// told as the swap it is (not as a missing right), a file or a link by what it is, each with where
// the company is now. And when the program is killed right after the move took the user's own
// folder in place of the company, the next start's sweep leaves that folder be.
TEST_F(YrityksenPoisto, WhatIsSwappedInAtTheMoveIsToldAsWhatItIsAndNeverRemoved) {
    if (::geteuid() != 0) GTEST_SKIP() << "the user and the other account are played by the superuser";
    const QByteArray juuri = QFile::encodeName(dataRoot);
    ASSERT_EQ(::chmod(QFile::encodeName(scratch.path()).constData(), 0755), 0);
    ASSERT_EQ(::chown(juuri.constData(), 0, kYhteinenRyhma), 0);
    ASSERT_EQ(::chmod(juuri.constData(), 02775), 0);
    const QString R = dataRoot;
    const struct {
        const char* nimi;
        std::function<void()> tee; // makes "Vieras" in the data root
        bool katkaise;             // the program is killed right after the move
        QString lopuksi;           // the box that ends the deletion
    } tapaukset[] = {
        {"another account's folder that the user may not move",
         [&] {
             QDir().mkpath(R + "/Vieras");
             kirjoita(R + "/Vieras/oma.txt", "VIERAS");
             omistajaksi(R + "/Vieras", kToinenTili, kToinenTili);
             ::chmod(QFile::encodeName(R + "/Vieras").constData(), 0750);
         },
         false,
         "Yrityksen Firma Oy hakemistoa " + R + "/Firma ei poistettu: kansion " + R +
             "/Firma tilalle vaihtui toinen kansio sen tarkistamisen jälkeen. Yrityksen kansio on nyt nimellä " + R +
             "/Vieras. Mitään ei poistettu."},
        {"another account's file",
         [&] {
             kirjoita(R + "/Vieras", "VIERAS");
             omistajaksi(R + "/Vieras", kToinenTili, kToinenTili);
         },
         false,
         "Yrityksen Firma Oy hakemistoa " + R + "/Firma ei poistettu: sen tilalle oli vaihdettu tiedosto kesken "
             "poiston. Se jätettiin ennalleen nimelle " + R + "/Firma. Yrityksen kansio on nyt nimellä " + R +
             "/Vieras. Mitään ei poistettu"},
        {"another account's link",
         [&] {
             ASSERT_EQ(::symlink("/etc", QFile::encodeName(R + "/Vieras").constData()), 0);
             omistajaksi(R + "/Vieras", kToinenTili, kToinenTili);
         },
         false,
         "Yrityksen Firma Oy hakemistoa " + R + "/Firma ei poistettu: sen tilalle oli vaihdettu linkki kesken "
             "poiston. Se jätettiin ennalleen nimelle " + R + "/Firma. Yrityksen kansio on nyt nimellä " + R +
             "/Vieras. Mitään ei poistettu"},
        {"the user's own folder, the program killed right after the move",
         [&] {
             QDir().mkpath(R + "/Vieras");
             kirjoita(R + "/Vieras/oma.txt", "VIERAS");
             omistajaksi(R + "/Vieras", kKayttaja, kYhteinenRyhma);
         },
         true,
         ""},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        teeFirma(2, 2);
        omistajaksi(R + "/Firma", kKayttaja, kYhteinenRyhma);
        t.tee();
        const QMap<QString, QByteArray> firma = tiedostot(R + "/Firma");
        avaaLista();
        bool vaihdettu = false;
        int loppu = -1;
        const int pysahdyksia = jaljitettyna(
            [&] {
                if (!kayttajaksi()) return 98;
                h->expectMsgBox("Poistetaan yrityksen", forms::vbYes);
                h->expectMsgBox("VAROITUS:", forms::vbYes);
                if (!t.katkaise) h->expectMsgBox(t.lopuksi);
                EuroBasYhteinen::se_PoistaYritys("Firma Oy", R + "/Firma");
                return h->failures().isEmpty() && h->pendingExpectations().isEmpty() ? 0 : 1;
            },
            [&](const Pysahdys& p) {
                if (vaihdettu) return t.katkaise; // the move is done: killed on its way out
                if (!siirtoAlkaa(p)) return false;
                vaihdettu = ::renameat2(AT_FDCWD, QFile::encodeName(R + "/Firma").constData(), AT_FDCWD,
                                        QFile::encodeName(R + "/Vieras").constData(), RENAME_EXCHANGE) == 0;
                return false;
            },
            &loppu);
        if (pysahdyksia < 0) GTEST_SKIP() << "this process may not trace its child";
        ASSERT_TRUE(vaihdettu);
        if (!t.katkaise) EXPECT_EQ(loppu, 0) << "the deletion's boxes were not as expected";
        if (t.katkaise) {
            // The next start of the user's program sweeps the data root.
            EXPECT_EQ(testsupport::lapsessa([] {}, [&] {
                          if (!kayttajaksi()) return 98;
                          EuroBasYhteinen::poistaJaanteet(R);
                          return 0;
                      }),
                      0);
        }
        // The company is whole, now at the name "Vieras".
        EXPECT_EQ(tiedostot(R + "/Vieras"), firma);
        // What was swapped in is there, not removed: at the company's name again, or, the program
        // killed, in the deletion's work folder.
        QString vieras = R + "/Firma";
        if (t.katkaise) {
            const QStringList tyo = QDir(R).entryList({".~Firma.*"}, QDir::Dirs | QDir::Hidden);
            ASSERT_EQ(tyo.size(), 1);
            vieras = R + "/" + tyo.first() + "/Firma";
        }
        if (QFileInfo(vieras).isSymLink())
            EXPECT_EQ(QFileInfo(vieras).symLinkTarget(), "/etc");
        else if (QFileInfo(vieras).isDir())
            EXPECT_EQ(tiedostot(vieras), (QMap<QString, QByteArray>{{"oma.txt", "VIERAS"}}));
        else
            EXPECT_EQ(tiedostot(R).value(QFileInfo(vieras).fileName()), "VIERAS");
        // For the next case.
        for (const QString& n : QDir(R).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (n == "Toinen" || !(n.startsWith("Vieras") || n.startsWith("Firma") || n.startsWith(".~Firma"))) continue;
            const QString polku = R + "/" + n;
            if (QFileInfo(polku).isDir() && !QFileInfo(polku).isSymLink())
                QDir(polku).removeRecursively();
            else
                QFile::remove(polku);
        }
        shelltest::nollaaAloitus();
        if (HasFailure()) return;
    }
}

// ---- Another account renames the deletion's work ------------------------------------------------

// While the company is being emptied, another account of the data root's group renames the
// deletion's hidden work folder. Every file goes all the same, and the box says just that: the
// files were removed, and the emptied folder is left, by its new name.
TEST_F(YrityksenPoisto, AnEmptiedFolderLeftBehindIsToldAsSuch) {
    if (::geteuid() != 0) GTEST_SKIP() << "the other account is played by the superuser";
    const QByteArray juuri = QFile::encodeName(dataRoot);
    ASSERT_EQ(::chown(juuri.constData(), 0, kYhteinenRyhma), 0);
    ASSERT_EQ(::chmod(juuri.constData(), 02775), 0);
    bool siirretty = false;
    for (int kerta = 0; kerta < 10 && !siirretty; ++kerta) {
        SCOPED_TRACE("round " + std::to_string(kerta));
        teeFirma(40, 25);
        avaaLista();
        // The other account renames the work folder as soon as it sees it.
        int pysayta[2];
        ASSERT_EQ(::pipe2(pysayta, O_CLOEXEC), 0);
        pid_t toinen = -1;
        poista("", [&] {
            std::fflush(nullptr);
            toinen = ::fork();
            if (toinen == 0) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                const int fd = ::open(juuri.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                const gid_t ryhmat[] = {kYhteinenRyhma};
                if (fd < 0 || ::setgroups(1, ryhmat) != 0 || ::setresgid(kToinenTili, kToinenTili, kToinenTili) != 0 ||
                    ::setresuid(kToinenTili, kToinenTili, kToinenTili) != 0)
                    ::_exit(1);
                pollfd p{pysayta[0], POLLIN, 0};
                while (::poll(&p, 1, 0) == 0) {
                    for (const QByteArray& n : rt::folderEntries(fd))
                        if (n.startsWith(".~Firma.") && n.endsWith(".poisto"))
                            ::renameat(fd, n.constData(), fd, "siirretty");
                }
                ::_exit(0);
            }
        });
        (void)!::write(pysayta[1], "x", 1);
        ::waitpid(toinen, nullptr, 0);
        ::close(pysayta[0]);
        ::close(pysayta[1]);
        const QString loppu = h->shownBoxes().last();
        EXPECT_FALSE(listatut().contains("Firma"));
        if (!loppu.contains(poistettu())) {
            siirretty = true;
            EXPECT_EQ(loppu, "Poista hakemisto Resurssienhallinnalla | Yritys Firma Oy poistettiin yritysluettelosta ja "
                             "sen kaikki tiedostot poistettiin, mutta tyhjäksi jäänyt kansio jäi jäljelle: kansio " +
                                 dataRoot + "/siirretty. Poista kansio resurssienhallinnalla.");
            // Nothing of the company's is in it.
            EXPECT_EQ(tiedostot(dataRoot + "/siirretty").keys(), QStringList{rt::workMarkName});
        }
        EXPECT_EQ(reportTexts, QStringList{});
        QDir(dataRoot + "/siirretty").removeRecursively();
        shelltest::nollaaAloitus();
        if (HasFailure()) return;
    }
    EXPECT_TRUE(siirretty) << "the other account never caught the work folder";
}

} // namespace yrityksenpoisto
