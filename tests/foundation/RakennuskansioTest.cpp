// A company folder built aside in the data root: it takes its name in one step or not at all,
// and a later run removes only the work that nobody holds and that has been left alone long.
#include "foundation/Rakennuskansio.h"

#include "platform/runtime/TextFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

namespace {

using EuroBasYhteinen::Rakennuskansio;

void kirjoita(const QString& polku, const QByteArray& sisalto) {
    QFile f(polku);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(sisalto);
}

void vanhenna(const QString& polku) {
    const timeval vanha[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(polku).constData(), vanha), 0) << polku.toStdString();
}

QStringList kaikki(const QString& kansio) {
    return QDir(kansio).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class RakennuskansioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        juuri = scratch.path() + "/data";
        ASSERT_TRUE(QDir().mkpath(juuri));
    }
    // A work folder as a killed run leaves it: a file and a sub-folder with a file in it.
    QString jaanne(const QString& nimi, bool vanha) {
        const QString polku = juuri + "/" + nimi;
        EXPECT_TRUE(QDir().mkpath(polku + "/alla"));
        kirjoita(polku + "/perus.oma", "NIMI = Kesken\r\n");
        kirjoita(polku + "/alla/lomake.lom", "x");
        if (vanha) vanhenna(polku);
        return polku;
    }
    testsupport::ScratchDir scratch;
    QString juuri;
};

TEST_F(RakennuskansioTest, ALaterRunRemovesOnlyWorkThatNobodyHoldsAndIsOld) {
    jaanne(".~vanha.k3j2.uusi", true);
    jaanne(".~eurot.9zz1.euro", true);
    jaanne(".~tuore.a1b2.uusi", false);
    jaanne(".~Yritys.c3d4.varmuus", true); // a backup's work is the backup's to judge
    jaanne("yritys", true);                // a company
    // A run still building, on this workstation or another, holds its work however old it is.
    Rakennuskansio elava(juuri, "elava", EuroBasYhteinen::kEurokopioTyo);
    vanhenna(elava.polku());
    const QString elavanNimi = QFileInfo(elava.polku()).fileName();

    Rakennuskansio uusi(juuri, "uusi", EuroBasYhteinen::kUusiYritysTyo);
    const QString uudenNimi = QFileInfo(uusi.polku()).fileName();
    EXPECT_TRUE(uudenNimi.startsWith(".~uusi.") && uudenNimi.endsWith(".uusi")) << uudenNimi.toStdString();
    QStringList odotetut{".~Yritys.c3d4.varmuus", ".~tuore.a1b2.uusi", elavanNimi, uudenNimi, "yritys"};
    odotetut.sort();
    EXPECT_EQ(kaikki(juuri), odotetut);
    // Nobody else may put anything in the work while it is built.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(uusi.polku()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
}

// The work takes its name in one step, with a company folder's rights; when another run got the
// name first nothing of this one is placed, and given-up work goes whole.
TEST_F(RakennuskansioTest, TheWorkTakesItsNameOnlyWhenTheNameIsFree) {
    const mode_t maski = ::umask(007);
    {
        Rakennuskansio ensin(juuri, "kaupp", EuroBasYhteinen::kUusiYritysTyo);
        Rakennuskansio toinen(juuri, "kaupp", EuroBasYhteinen::kEurokopioTyo);
        Rakennuskansio luovuttu(juuri, "muu", EuroBasYhteinen::kUusiYritysTyo);
        kirjoita(ensin.polku() + "/perus.oma", "NIMI = Ensin\r\n");
        kirjoita(toinen.polku() + "/perus.oma", "NIMI = Toinen\r\n");
        kirjoita(luovuttu.polku() + "/perus.oma", "NIMI = Muu\r\n");
        EXPECT_EQ(ensin.kohde(), juuri + "/kaupp");
        ASSERT_TRUE(ensin.paikalleen());
        EXPECT_FALSE(toinen.paikalleen());
    }
    ::umask(maski);
    EXPECT_EQ(kaikki(juuri), QStringList{"kaupp"});
    EXPECT_EQ(kaikki(juuri + "/kaupp"), QStringList{"perus.oma"});
    QFile f(juuri + "/kaupp/perus.oma");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "NIMI = Ensin\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(juuri + "/kaupp").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0770u);
}

} // namespace
