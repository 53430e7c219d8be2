// A company folder built aside in the data root: it is built in a marked private work folder and
// takes its name in one step or not at all.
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
    testsupport::ScratchDir scratch;
    QString juuri;
};

// The company is built inside a private work folder of the data root that carries this run's
// mark and lock; another run leaves it alone however old it is, and the company that takes its
// name carries no mark.
TEST_F(RakennuskansioTest, TheCompanyIsBuiltInAMarkedPrivateFolderAndLeavesItUnmarked) {
    Rakennuskansio elava(juuri, "elava", EuroBasYhteinen::kEurokopioTyo);
    const QString elavanTyo = QFileInfo(elava.polku()).path();
    vanhenna(elavanTyo);

    Rakennuskansio uusi(juuri, "uusi", EuroBasYhteinen::kUusiYritysTyo);
    EXPECT_EQ(QFileInfo(uusi.polku()).fileName(), "uusi");
    const QString uudenTyo = QFileInfo(uusi.polku()).path();
    const QString tyonNimi = QFileInfo(uudenTyo).fileName();
    EXPECT_TRUE(tyonNimi.startsWith(".~uusi.") && tyonNimi.endsWith(".uusi")) << tyonNimi.toStdString();
    EXPECT_TRUE(QFileInfo(elavanTyo).isDir());
    EXPECT_EQ(kaikki(uudenTyo), (QStringList{rt::workMarkName, "uusi"}));
    // Nobody else may put anything in the work while it is built.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(uudenTyo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);

    kirjoita(uusi.polku() + "/perus.oma", "NIMI = Uusi\r\n");
    ASSERT_TRUE(uusi.paikalleen());
    EXPECT_FALSE(QFileInfo::exists(uudenTyo));
    EXPECT_EQ(kaikki(juuri + "/uusi"), QStringList{"perus.oma"});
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
