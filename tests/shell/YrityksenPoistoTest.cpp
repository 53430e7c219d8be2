// Deleting a company from the company list (Tiedosto | Poista yritys, both warnings answered
// Yes), played as the user on the headless backend: on a full disk (a small tmpfs at every free
// amount from none up, an ext4 disk full to its last block), killed at points midway, and while
// another account swaps a folder of the user's in at the company's name.
#include "tests/shell/OhjelmaFixture.h"
#include "tests/support/OmaLevy.h"
#include "tests/support/Vaihtaja.h"

#include "foundation/EuroBasYhteinen.h"
#include "foundation/Rakennuskansio.h"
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
#include <memory>
#include <sys/ptrace.h>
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
    // Tiedosto | Poista yritys on the company "Firma": both warnings answered Yes (`kysyttaessa`
    // runs while the second is up), then the box that ends it, which contains `lopuksi`.
    void poista(const QString& lopuksi, const std::function<void()>& kysyttaessa = {}) {
        forms::DataRecordset rs = lista().dataNaytaYritykset.Recordset();
        rs.MoveFirst();
        while (!rs.Eof() && rs.Fields("Hakemisto").Value().toString() != dataRoot + "/Firma")
            rs.MoveNext();
        ASSERT_FALSE(rs.Eof());
        forms::DataControl::recordsetMoved(rs);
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

class PoistoTaydellaExt4Levylla : public YrityksenPoisto {
  protected:
    void SetUp() override {
        levy = std::make_unique<testsupport::Ext4Disk>(scratch.path() + "/data", qint64(32) << 20);
        if (!levy->ok()) GTEST_SKIP() << "no ext4 disk of its own here: " << levy->why().toStdString();
        // The disk's own folder is no company.
        QDir(scratch.path() + "/data/lost+found").removeRecursively();
        YrityksenPoisto::SetUp();
    }
    void TearDown() override {
        if (levy->ok()) YrityksenPoisto::TearDown();
        levy.reset();
    }
    std::unique_ptr<testsupport::Ext4Disk> levy;
};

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

// Runs `tyo` in a forked child traced by this process and kills the child at its `kohta`-th
// system-call stop (each call stops on its way in, before it acts, and on its way out); -1 lets
// it run to its end. Gives the number of stops the child made and, run to its end, its exit
// code in `loppu`; -1 where this process may not trace its child.
int katkaistuna(const std::function<int()>& tyo, int kohta, int* loppu = nullptr) {
    std::fflush(nullptr);
    const pid_t lapsi = ::fork();
    if (lapsi == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(99);
        ::raise(SIGSTOP);
        ::_exit(tyo());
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
        } else if (pysahdyksia++ == kohta) {
            ::kill(lapsi, SIGKILL);
            ::waitpid(lapsi, nullptr, 0);
            return pysahdyksia;
        }
    }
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

} // namespace yrityksenpoisto
