// The runtime's refusals of writes: a protected file (the shell protects the companies'
// databases) is never written over by any writer of the runtime, however its name is spelt,
// and a folder standing at a file's name is told in Finnish, naming the file.
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "tests/platform/runtime/RuntimeTestApu.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <gtest/gtest.h>

using namespace rt;
namespace err = korvio::err;

namespace kieltotesti {

QByteArray sisalto(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<puuttuu>");
}

class FileRefusalsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_oldCwd = QDir::currentPath();
        QDir(dir.path()).mkpath("firma");
        kansio = QFileInfo(dir.file("firma")).canonicalFilePath();
        kanta = kansio + "/firma.kvx";
        QFile f(kanta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("SQLite format 3\0yrityksen tiedot", 32));
        f.close();
        // The test of this fixture: the database and its journal, by their real paths.
        setProtectedFileTest([this](const QString& polku) {
            return polku == kanta || polku == kanta + "-journal" ? "SUOJATTU " + polku : QString();
        });
    }
    void TearDown() override {
        setProtectedFileTest({});
        QDir::setCurrent(m_oldCwd);
    }

    testsupport::ScratchDir dir;
    QString kansio;
    QString kanta;

  private:
    QString m_oldCwd;
};

// Every writer of the runtime, and every spelling of the name that reaches the file, is refused
// with the test's text; the file stays byte for byte and no journal appears beside it.
TEST_F(FileRefusalsTest, NoWriterOfTheRuntimeWritesOverAProtectedFile) {
    ASSERT_TRUE(QFile::link(kansio, dir.file("viite")));
    ASSERT_TRUE(QFile::link(kanta, dir.file("oma.kvx")));
    QDir::setCurrent(kansio);
    const QByteArray ennen = sisalto(kanta);
    const struct {
        const char* nimi;
        QString polku;
        QString kielletty; // the real path the refusal names
    } nimet[] = {
        {"as it is", kanta, kanta},
        {"in other letter case", kansio + "/FIRMA.KVX", kanta},
        {"relative to the working folder", "firma.kvx", kanta},
        {"through a link to its folder", dir.file("viite") + "/firma.kvx", kanta},
        {"through a link at another name", dir.file("oma.kvx"), kanta},
        {"its journal, not there yet", kanta + "-journal", kanta + "-journal"},
    };
    const struct {
        const char* nimi;
        std::function<void(const QString&)> kirjoita;
    } kirjoittajat[] = {
        {"writeBytes", [](const QString& p) { writeBytes(p, "x"); }},
        {"writeLines", [](const QString& p) { writeLines(p, {"a;b"}); }},
        {"appendLines", [](const QString& p) { appendLines(p, {"lisäys"}); }},
        {"Open for Output",
         [](const QString& p) {
             Open(p, OpenMode::Output, 1);
             Print(1, "x");
             Close(1);
         }},
        {"Open for Append", [](const QString& p) { Open(p, OpenMode::Append, 1); }},
        {"Open for Binary", [](const QString& p) { Open(p, OpenMode::Binary, 1); }},
    };
    for (const auto& n : nimet) {
        for (const auto& k : kirjoittajat) {
            SCOPED_TRACE(std::string(k.nimi) + ", " + n.nimi);
            try {
                k.kirjoita(n.polku);
                ADD_FAILURE() << "written";
            } catch (const korvio::RuntimeError& e) {
                EXPECT_EQ(e.number, err::PathFileAccessError);
                EXPECT_EQ(e.description, "SUOJATTU " + n.kielletty);
            }
            Close();
            EXPECT_EQ(sisalto(kanta), ennen);
            EXPECT_FALSE(QFileInfo::exists(kanta + "-journal"));
        }
    }
    EXPECT_EQ(protectedFileRefusal("firma.kvx"), "SUOJATTU " + kanta);
    // Another name in the same folder is written as ever.
    writeLines(kansio + "/vienti.csv", {"a;b"});
    EXPECT_EQ(sisalto(kansio + "/vienti.csv"), "a;b\r\n");
    // Without a test nothing is protected.
    setProtectedFileTest({});
    EXPECT_EQ(protectedFileRefusal(kanta), QString());
}

// A folder at the name of a file to write is told as what it is, naming the file.
TEST_F(FileRefusalsTest, AFolderAtTheNameOfAFileToWriteIsToldInFinnish) {
    const QString nimi = kansio + "/vienti.csv";
    ASSERT_TRUE(QDir().mkdir(nimi));
    for (const auto& kirjoita : std::initializer_list<std::function<void()>>{
             [&] { writeLines(nimi, {"x"}); }, [&] { appendLines(nimi, {"x"}); },
             [&] { Open(nimi, OpenMode::Output, 1); }, [&] { FileCopy(kanta, nimi); }}) {
        try {
            kirjoita();
            ADD_FAILURE() << "written";
        } catch (const korvio::RuntimeError& e) {
            EXPECT_EQ(e.number, err::PathFileAccessError);
            EXPECT_EQ(e.description, folderAtFileNameMessage(nimi));
            EXPECT_TRUE(e.description.startsWith("Tiedoston " + nimi + " paikalla on kansio"));
        }
        Close();
    }
    EXPECT_TRUE(QFileInfo(nimi).isDir());
}

} // namespace kieltotesti
