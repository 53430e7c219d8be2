// Names picked in a file dialog: a link there, or on the way there, leads on only when the user
// or the system made it, wherever it stands (in a sticky folder that everyone may write, the
// system's only when the system owns the folder, as the kernel has it). Another account's link,
// that of the folder's owner too, is refused, naming it, before anything is read or written;
// and the file picked is then reached under the same rule, so that nothing on the way can be
// swapped for another account's link after the pick.
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "tests/platform/runtime/RuntimeTestApu.h"
#include "tests/support/Lapsiprosessi.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Vaihtaja.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rt;
namespace err = korvio::err;

namespace chosenlinks {

constexpr uid_t kToinen = 65534;   // another account
constexpr uid_t kOmistaja = 65533; // an account that owns a folder in the case

using runtimetesti::linkki;
using runtimetesti::tallenna;
using runtimetesti::tavut;

void kansio(const QString& polku, uid_t omistaja, mode_t tila) {
    ASSERT_TRUE(QDir().mkpath(polku)) << polku.toStdString();
    ASSERT_EQ(::chown(QFile::encodeName(polku).constData(), omistaja, omistaja), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(polku).constData(), tila), 0);
}

class ChosenLinks : public ::testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "another account's link is made by the superuser";
        // The refusal names the link as reached, by real folders.
        const QString pohja = QFileInfo(scratch.path()).canonicalFilePath();
        juuri = pohja + "/data";
        oma = pohja + "/oma";
        jaettu = pohja + "/jaettu";
        QDir().mkpath(juuri + "/Yritys");
        kansio(oma, ::geteuid(), 0700);
        kansio(jaettu, 0, 01777); // as /tmp
        tallenna(oma + "/salainen.txt", "SALAINEN\r\n");
        setSharedRoot(juuri);
    }
    void TearDown() override { setSharedRoot(QString()); }

    testsupport::ScratchDir scratch;
    QString juuri;  // the data root
    QString oma;    // the user's private folder
    QString jaettu; // a sticky folder that everyone may write
};

// Each case plants links, then picks a name. Refused: chosenPath raises 75 with the message
// naming the link, and the file behind it stays as it was; followed: the name leads to the
// file its links point to.
TEST_F(ChosenLinks, ALinkLeadsOnOnlyWhereTheUserOrTheSystemMadeIt) {
    const QString salainen = oma + "/salainen.txt";
    struct Tapaus {
        const char* nimi;
        std::function<void()> istuta;
        QString valittu;
        QString kielletty; // the link named in the refusal; "" when the name leads on
    } const tapaukset[] = {
        {"another account's link in the company folder",
         [&] { linkki(salainen, juuri + "/Yritys/asiakkaat.txt", kToinen); }, juuri + "/Yritys/asiakkaat.txt",
         juuri + "/Yritys/asiakkaat.txt"},
        {"the user's own link in the company folder",
         [&] { linkki(salainen, juuri + "/Yritys/asiakkaat.txt", ::geteuid()); },
         juuri + "/Yritys/asiakkaat.txt", ""},
        // Below the data root its rule holds: a folder owner's link there is another account's.
        {"the company folder owner's link",
         [&] {
             kansio(juuri, kOmistaja, 02770);
             kansio(juuri + "/Yritys", kOmistaja, 02770);
             linkki(salainen, juuri + "/Yritys/asiakkaat.txt", kOmistaja);
         },
         juuri + "/Yritys/asiakkaat.txt", juuri + "/Yritys/asiakkaat.txt"},
        {"another account's link in a sticky shared folder",
         [&] { linkki(salainen, jaettu + "/asiakkaat.txt", kToinen); }, jaettu + "/asiakkaat.txt",
         jaettu + "/asiakkaat.txt"},
        {"the sticky folder owner's link",
         [&] {
             kansio(jaettu, kOmistaja, 01777);
             linkki(salainen, jaettu + "/asiakkaat.txt", kOmistaja);
         },
         jaettu + "/asiakkaat.txt", jaettu + "/asiakkaat.txt"},
        {"another account's link in a folder the group may write",
         [&] {
             kansio(jaettu, kOmistaja, 02775);
             linkki(salainen, jaettu + "/asiakkaat.txt", kToinen);
         },
         jaettu + "/asiakkaat.txt", jaettu + "/asiakkaat.txt"},
        // A transfer folder another account made for the group: its owner chose where the link
        // leads, the user's private file included.
        {"the link of the owner of a group's transfer folder",
         [&] {
             kansio(jaettu, kOmistaja, 02770);
             linkki(salainen, jaettu + "/asiakkaat.txt", kOmistaja);
         },
         jaettu + "/asiakkaat.txt", jaettu + "/asiakkaat.txt"},
        {"the folder owner's link in its own folder",
         [&] {
             kansio(jaettu, kOmistaja, 0755);
             linkki(salainen, jaettu + "/asiakkaat.txt", kOmistaja);
         },
         jaettu + "/asiakkaat.txt", jaettu + "/asiakkaat.txt"},
        {"another account's link as a folder on the way", [&] { linkki(oma, jaettu + "/siirrot", kToinen); },
         jaettu + "/siirrot/salainen.txt", jaettu + "/siirrot"},
        {"the user's own link leading to another account's",
         [&] {
             linkki(salainen, jaettu + "/toisen.txt", kToinen);
             linkki(jaettu + "/toisen.txt", oma + "/viimeisin.txt", ::geteuid());
         },
         oma + "/viimeisin.txt", jaettu + "/toisen.txt"},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        QDir(juuri).removeRecursively();
        QDir(jaettu).removeRecursively();
        QFile::remove(oma + "/viimeisin.txt");
        QDir().mkpath(juuri + "/Yritys");
        kansio(jaettu, 0, 01777);
        t.istuta();
        if (t.kielletty.isEmpty()) {
            EXPECT_EQ(chosenPath(t.valittu), QFileInfo(salainen).canonicalFilePath());
        } else {
            try {
                chosenPath(t.valittu);
                ADD_FAILURE() << "no refusal";
            } catch (const ForeignLink& e) {
                EXPECT_EQ(e.number, err::PathFileAccessError);
                EXPECT_EQ(e.link, t.kielletty);
                EXPECT_EQ(e.description.toStdString(), chosenLinkMessage(t.kielletty).toStdString());
            }
        }
        EXPECT_EQ(tavut(salainen), "SALAINEN\r\n");
    }
}

// As an account without the superuser's rights, where the system's link differs from the
// user's own: the system's link leads on wherever it stands except in a sticky folder that
// everyone may write and another account owns, where the kernel would not follow it either;
// there the user's own link still leads on.
TEST_F(ChosenLinks, TheSystemsLinkLeadsOnAsTheKernelFollowsIt) {
    constexpr uid_t kKayttaja = 65532;
    const QString pohja = QFileInfo(scratch.path()).canonicalFilePath();
    ASSERT_EQ(::chmod(QFile::encodeName(pohja).constData(), 0711), 0);
    const QString koti = pohja + "/koti";
    kansio(koti, kKayttaja, 0700);
    const QString kohde = koti + "/oma.txt";
    tallenna(kohde, "OMA\r\n");
    ASSERT_EQ(::chown(QFile::encodeName(kohde).constData(), kKayttaja, kKayttaja), 0);
    const struct {
        const char* nimi;
        uid_t kansionOmistaja;
        mode_t tila;
        uid_t linkinOmistaja;
        bool seuraa;
    } tapaukset[] = {
        {"the system's link in a folder of the system", 0, 0755, 0, true},
        {"the system's link in a sticky folder of the system", 0, 01777, 0, true},
        {"the system's link in a sticky folder of another account", kOmistaja, 01777, 0, false},
        {"the user's own link in a sticky folder of another account", kOmistaja, 01777, kKayttaja, true},
        {"the link of the owner of a group's transfer folder", kOmistaja, 02770, kOmistaja, false},
    };
    const QString kansioPolku = pohja + "/siirrot";
    const QString nimi = kansioPolku + "/asiakkaat.txt";
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        QDir(kansioPolku).removeRecursively();
        kansio(kansioPolku, t.kansionOmistaja, t.tila);
        linkki(kohde, nimi, t.linkinOmistaja);
        // The user is a member of the folder owner's group, so a group's folder can be entered.
        const QString tulos = testsupport::tililla(kKayttaja, t.kansionOmistaja, koti, [&] {
            try {
                return chosenPath(nimi);
            } catch (const ForeignLink& e) {
                return e.description;
            }
        });
        EXPECT_EQ(tulos.toStdString(), (t.seuraa ? kohde : chosenLinkMessage(nimi)).toStdString());
    }
}

// After the pick, another account swaps a folder on the way (here, one that it may write) for
// its link to the user's private folder. The export written and the file read by the name
// picked go nowhere through that link: the work stops naming it, and the private folder stays
// as it was.
TEST_F(ChosenLinks, NothingOnTheWayCanBeSwappedForAnotherAccountsLinkAfterThePick) {
    const struct {
        const char* nimi;
        std::function<void(const QString&)> tee;
    } toimet[] = {
        {"writeLines", [](const QString& p) { writeLines(p, {"VIENTI"}); }},
        {"Open Output",
         [](const QString& p) {
             Open(p, OpenMode::Output, 1);
             Print(1, "VIENTI");
             Close(1);
         }},
        {"readLines", [](const QString& p) { readLines(p); }},
        {"FileCopy", [&](const QString& p) { FileCopy(p, scratch.path() + "/kopio.txt"); }},
    };
    const QString siirrot = jaettu + "/siirrot";
    for (const auto& t : toimet) {
        SCOPED_TRACE(t.nimi);
        QFile::remove(siirrot);
        QDir(siirrot).removeRecursively();
        QDir(siirrot + ".vanha").removeRecursively();
        kansio(siirrot, kToinen, 0777);
        tallenna(siirrot + "/salainen.txt", "JAETTU\r\n");
        const QString valittu = chosenPath(siirrot + "/salainen.txt");
        ASSERT_EQ(valittu, siirrot + "/salainen.txt");
        ASSERT_TRUE(QDir().rename(siirrot, siirrot + ".vanha"));
        linkki(oma, siirrot, kToinen);
        QString virhe;
        try {
            t.tee(valittu);
        } catch (const korvio::RuntimeError& e) {
            virhe = e.description;
        }
        Close();
        EXPECT_EQ(virhe.toStdString(), chosenLinkMessage(siirrot).toStdString());
        EXPECT_EQ(tavut(oma + "/salainen.txt"), "SALAINEN\r\n");
        EXPECT_EQ(QDir(oma).entryList(QDir::Files), QStringList{"salainen.txt"});
        EXPECT_FALSE(QFileInfo::exists(scratch.path() + "/kopio.txt"));
    }
}

// Every writer of a name the user gave keeps the rule of a picked name itself: the user's own
// link at the name leads to its file, which gets the new content while the link stays; another
// account's link is refused, naming it, and its file stays as it was. A name the program gave is
// replaced as it stands.
TEST_F(ChosenLinks, EveryWriterOfAUsersNameWritesThroughTheUsersOwnLinkOnly) {
    const struct {
        const char* nimi;
        std::function<void(const QString&, NamedBy)> kirjoita;
    } kirjoittajat[] = {
        {"writeLines", [](const QString& p, NamedBy n) { writeLines(p, {"UUSI"}, CodePage::Windows1252, n); }},
        {"writeText", [](const QString& p, NamedBy n) { writeText(p, "UUSI\r\n", CodePage::Windows1252, n); }},
        {"writeBytes", [](const QString& p, NamedBy n) { writeBytes(p, "UUSI\r\n", n); }},
        {"Open Output",
         [](const QString& p, NamedBy n) {
             Open(p, OpenMode::Output, 1, CodePage::Windows1252, n);
             Print(1, "UUSI");
             Close(1);
         }},
    };
    const QString kohde = oma + "/tarrat.txt";
    const QString nimi = jaettu + "/tarrat.txt";
    for (const auto& k : kirjoittajat) {
        SCOPED_TRACE(k.nimi);
        // The user's own link, from a folder everyone may write to the user's private file.
        tallenna(kohde, "VANHA\r\n");
        QFile::remove(nimi);
        linkki(kohde, nimi, ::geteuid());
        k.kirjoita(nimi, NamedBy::User);
        EXPECT_TRUE(QFileInfo(nimi).isSymLink());
        EXPECT_EQ(tavut(kohde), "UUSI\r\n");
        EXPECT_EQ(QDir(jaettu).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"tarrat.txt"});

        // Another account's link at the same name.
        tallenna(kohde, "VANHA\r\n");
        QFile::remove(nimi);
        linkki(kohde, nimi, kToinen);
        const korvio::RuntimeError e = runtimetesti::raisedBy([&] { k.kirjoita(nimi, NamedBy::User); });
        Close();
        EXPECT_EQ(e.number, err::PathFileAccessError);
        EXPECT_EQ(e.description.toStdString(), chosenLinkMessage(nimi).toStdString());
        EXPECT_TRUE(QFileInfo(nimi).isSymLink());
        EXPECT_EQ(tavut(kohde), "VANHA\r\n");

        // A name the program gave: whatever stands there is replaced, never written through.
        k.kirjoita(nimi, NamedBy::Program);
        EXPECT_FALSE(QFileInfo(nimi).isSymLink());
        EXPECT_EQ(tavut(nimi), "UUSI\r\n");
        EXPECT_EQ(tavut(kohde), "VANHA\r\n");
    }
}

// The same swap made again and again, as fast as the other account can, while the user exports
// to the picked name over and over: each export is written into the folder picked, or refused
// naming the link; a swap that comes between two looks at the same name is told as the link it
// was, never as a part of the path that is no folder.
TEST_F(ChosenLinks, AFolderSwappedAgainAndAgainIsToldAsTheLinkItIs) {
    const QString siirrot = jaettu + "/siirrot";
    kansio(siirrot, kToinen, 0777);
    const QString valittu = chosenPath(siirrot + "/vienti.txt");
    int kirjoitettu = 0;
    int kielletty = 0;
    QStringList muut;
    long vaihdot = 0;
    {
        testsupport::Vaihtaja toinen(kToinen, kToinen, jaettu, "siirrot", ".siirrot", oma);
        for (int kierros = 0; kierros < 400; ++kierros) {
            try {
                writeLines(valittu, {QStringLiteral("VIENTI %1").arg(kierros)});
                ++kirjoitettu;
            } catch (const korvio::RuntimeError& e) {
                if (e.description == chosenLinkMessage(siirrot))
                    ++kielletty;
                else
                    muut << e.description;
            }
        }
        vaihdot = toinen.stop();
    }
    EXPECT_GT(vaihdot, 0) << "the other account swapped nothing";
    EXPECT_GT(kirjoitettu, 0);
    EXPECT_TRUE(muut.isEmpty()) << muut.size() << " other failures, the first: " << muut.value(0).toStdString()
                                << " (" << kielletty << " refused)";
    EXPECT_EQ(QDir(oma).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"salainen.txt"});
    EXPECT_EQ(tavut(oma + "/salainen.txt"), "SALAINEN\r\n");
}

} // namespace chosenlinks
