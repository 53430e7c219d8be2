// Every test process runs in a temporary home of its own, and a write under the data root
// that was in force before is caught and named.
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

TEST(Testiymparisto, EveryTestHasItsOwnHomeAndWritesUnderTheOuterDataRootAreCaught) {
    const QString koti = QFile::decodeName(qgetenv("HOME"));
    EXPECT_TRUE(koti.startsWith(QDir::tempPath() + "/korvio-home-")) << koti.toStdString();
    EXPECT_EQ(QFile::decodeName(qgetenv("XDG_DATA_HOME")), koti + "/.local/share");

    // Seen from a nested private home, the test's own home is the "real" one.
    QStringList kirjoitetut;
    {
        testsupport::PrivateHome sisempi;
        EXPECT_NE(sisempi.home(), koti);
        EXPECT_EQ(QFile::decodeName(qgetenv("HOME")), sisempi.home());
        EXPECT_EQ(sisempi.watchedRoot(), koti + "/.local/share/korvio");
        EXPECT_TRUE(sisempi.untouchedReport().isEmpty());

        ASSERT_TRUE(QDir().mkpath(sisempi.watchedRoot()));
        QFile loki(sisempi.watchedRoot() + "/virhelog.txt");
        ASSERT_TRUE(loki.open(QIODevice::WriteOnly));
        loki.write("pulma\r\n");
        loki.close();
        EXPECT_THAT(sisempi.untouchedReport().toStdString(), ::testing::HasSubstr("virhelog.txt"));
    }
    // The outer home is back in force when the nested one ends.
    EXPECT_EQ(QFile::decodeName(qgetenv("HOME")), koti);
}
