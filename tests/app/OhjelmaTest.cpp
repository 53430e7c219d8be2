// The whole program in a process of its own: started, used and quit as a user does, it
// ends with status 0.
#include "tests/app/Kayttaja.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

// Every way out of the program takes the orderly path: Tiedosto|Lopeta, Lopeta in the
// problem window of a failed routine, and the update from the Ohje menu.
TEST(Ohjelma, JokainenLopetustapaPaattaaOhjelmanTilaan0) {
    for (const char* tapa : {"valikko", "pulma", "paivitys"}) {
        SCOPED_TRACE(tapa);
        QProcess ohjelma;
        ohjelma.setProcessChannelMode(QProcess::ForwardedChannels);
        ohjelma.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--ohjelma"), QStringLiteral("--tapa=") + QString::fromLatin1(tapa)});
        ASSERT_TRUE(ohjelma.waitForStarted());
        ASSERT_TRUE(ohjelma.waitForFinished(120000));
        EXPECT_EQ(ohjelma.exitStatus(), QProcess::NormalExit) << "the program crashed";
        EXPECT_EQ(ohjelma.exitCode(), 0);
    }
}
