// The whole program in a process of its own: started, used and quit as a user does, it
// ends with status 0.
#include "tests/app/Kayttaja.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

TEST(Ohjelma, TiedostoLopetaPaattaaOhjelmanTilaan0) {
    QProcess ohjelma;
    ohjelma.setProcessChannelMode(QProcess::ForwardedChannels);
    ohjelma.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--ohjelma")});
    ASSERT_TRUE(ohjelma.waitForStarted());
    ASSERT_TRUE(ohjelma.waitForFinished(120000));
    EXPECT_EQ(ohjelma.exitStatus(), QProcess::NormalExit) << "the program crashed";
    EXPECT_EQ(ohjelma.exitCode(), 0);
}
