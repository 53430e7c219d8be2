// When a file statement, a reader or a writer of the runtime fails on a file or folder, the user
// reads which one, why and what to do, in Finnish; the classic number stays what the routines
// test for.
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "tests/platform/runtime/RuntimeTestApu.h"
#include "tests/support/Lapsiprosessi.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace rt;
namespace err = korvio::err;
using runtimetesti::raisedBy;
using runtimetesti::u8;

namespace nimitesti {

struct Tapaus {
    const char* name;
    int number;
    QString named;  // the file or folder the text names
    QString reason; // why, in the words the user reads
    std::function<void()> act;
};

// The number is the classic one, and the text names the file or folder, says why and what to do.
void expectTold(const Tapaus& c) {
    SCOPED_TRACE(c.name);
    const korvio::RuntimeError e = raisedBy(c.act);
    const QString text = korvio::userMessage(e.number, e.description);
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(e.number, c.number);
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(c.named)));
    EXPECT_TRUE(text.contains(c.reason));
    EXPECT_TRUE(text.contains(u8("uudelleen"))); // every piece of advice ends in "... yritä uudelleen"
}

class FileErrorNamesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tallenna(path("a.txt"), "rivi\r\n");
        tallenna(path("b.txt"), "toinen\r\n");
        ASSERT_TRUE(QDir(dir.path()).mkpath(u8("kansio/sisällä")));
    }
    void TearDown() override {
        Close();
        QDir::setCurrent(m_cwd);
    }
    static void tallenna(const QString& p, const QByteArray& b) { runtimetesti::tallenna(p, b); }
    QString path(const char* name) const { return dir.file(u8(name)); }

    testsupport::ScratchDir dir;

  private:
    QString m_cwd = QDir::currentPath();
};

TEST_F(FileErrorNamesTest, FileStatementsAndReadersNameWhatFailed) {
    const QString puuttuu = path("puuttuu.txt");
    const QString eiKansiota = path("eiole");
    const QString kansio = path("kansio");
    const QString a = path("a.txt");
    const Tapaus cases[] = {
        {"Open for Input of a missing file", err::FileNotFound, puuttuu, u8("ei löydy"),
         [&] { Open(puuttuu, OpenMode::Input, 1); }},
        {"Open for Input in a missing folder", err::PathNotFound, eiKansiota, u8("ei löydy"),
         [&] { Open(eiKansiota + "/x.lom", OpenMode::Input, 1); }},
        {"a folder read as a file", err::PathFileAccessError, kansio, u8("nimellä on kansio"),
         [&] { readLines(kansio); }},
        {"Line Input past the end", err::InputPastEndOfFile, a, u8("loppui kesken"),
         [&] {
             Open(a, OpenMode::Input, 2);
             LineInput(2);
             LineInput(2);
         }},
        {"Open for Output of a file open for Append", err::FileAlreadyOpen, a, u8("käytössä"),
         [&] {
             Open(a, OpenMode::Append, 3);
             Open(a, OpenMode::Output, 4);
         }},
        {"Kill when nothing matches", err::FileNotFound, path("*.tmp"), u8("ei löydy"),
         [&] { Kill(path("*.tmp")); }},
        {"Kill in a missing folder", err::PathNotFound, eiKansiota, u8("ei löydy"),
         [&] { Kill(eiKansiota + "/*.*"); }},
        {"Kill of an open file", err::FileAlreadyOpen, a, u8("käytössä"),
         [&] {
             Open(a, OpenMode::Append, 5);
             Kill(a);
         }},
        {"FileCopy of a missing file", err::FileNotFound, puuttuu, u8("ei löydy"),
         [&] { FileCopy(puuttuu, path("kopio.txt")); }},
        {"FileCopy of a folder", err::PathFileAccessError, kansio, u8("nimellä on kansio"),
         [&] { FileCopy(kansio, path("kopio.txt")); }},
        {"FileCopy into a missing folder", err::PathNotFound, eiKansiota, u8("ei löydy"),
         [&] { FileCopy(a, eiKansiota + "/kopio.txt"); }},
        {"Name onto a name in use", err::FileAlreadyExists, path("b.txt"), u8("nimellä on jo"),
         [&] { Name(a, path("b.txt")); }},
        {"Name of a missing file", err::FileNotFound, puuttuu, u8("ei löydy"),
         [&] { Name(puuttuu, path("c.txt")); }},
        {"MkDir of an existing folder", err::PathFileAccessError, kansio, u8("nimellä on jo"),
         [&] { MkDir(kansio); }},
        {"MkDir in a missing folder", err::PathNotFound, eiKansiota, u8("ei löydy"),
         [&] { MkDir(eiKansiota + "/uusi"); }},
        {"RmDir of a folder that is not empty", err::PathFileAccessError, kansio, u8("kansio ei ole tyhjä"),
         [&] { RmDir(kansio); }},
        {"RmDir of a missing folder", err::PathNotFound, eiKansiota, u8("ei löydy"),
         [&] { RmDir(eiKansiota); }},
        {"ChDir to a missing folder", err::PathNotFound, eiKansiota, u8("ei löydy"),
         [&] { ChDir(eiKansiota); }},
        {"FileLen of a missing file", err::FileNotFound, puuttuu, u8("ei löydy"), [&] { FileLen(puuttuu); }},
    };
    for (const Tapaus& c : cases) {
        expectTold(c);
        Close();
    }
    // Nothing was changed on the way.
    EXPECT_TRUE(QFileInfo(kansio + u8("/sisällä")).isDir());
    EXPECT_EQ(runtimetesti::tavut(a), QByteArray("rivi\r\n"));
}

// A file or folder this account may not read, the way any user meets it (the superuser's
// rights dropped): the text names it and tells to check the rights.
TEST_F(FileErrorNamesTest, NoRightToReadNamesTheFileOrFolder) {
    const QString suljettu = path("suljettu");
    const QString salainen = path("salainen.lom");
    ASSERT_TRUE(QDir().mkpath(suljettu));
    tallenna(suljettu + "/tiedosto.lom", "x\r\n");
    tallenna(salainen, "x\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(suljettu).constData(), 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(salainen).constData(), 0), 0);
    const QString tulos = path("tulos.txt");
    const int rc = testsupport::ilmanYlikayttajanOikeuksia([&] {
        QStringList rivit;
        for (const QString& p : {suljettu + "/tiedosto.lom", salainen}) {
            const korvio::RuntimeError e = raisedBy([&] { Open(p, OpenMode::Input, 1); });
            rivit << QString::number(e.number) + u'|' + e.description;
        }
        QFile f(tulos);
        if (!f.open(QIODevice::WriteOnly)) return 101;
        f.write(rivit.join(u'\n').toUtf8());
        return 0;
    });
    ::chmod(QFile::encodeName(suljettu).constData(), 0755);
    ASSERT_EQ(rc, 0);
    const QStringList rivit = QString::fromUtf8(runtimetesti::tavut(tulos)).split(u'\n');
    ASSERT_EQ(rivit.size(), 2);
    for (const QString& r : rivit) {
        SCOPED_TRACE(r.toStdString());
        EXPECT_EQ(r.section(u'|', 0, 0), QString::number(err::PermissionDenied));
        EXPECT_TRUE(r.contains(u8("sinulla ei ole siihen oikeutta")));
        EXPECT_TRUE(r.contains(u8("Tarkista tiedoston ja sen kansion oikeudet")));
    }
    EXPECT_TRUE(rivit[0].contains(suljettu + "/tiedosto.lom"));
    EXPECT_TRUE(rivit[1].contains(salainen));
}

// A full disk and a read-only one: an addition, a copy and the file statements that change a
// folder name the file or folder; the read-only disk keeps what it held.
TEST_F(FileErrorNamesTest, AReadOnlyOrFullDiskIsToldByName) {
    const QString levy = path("levy");
    testsupport::OwnFileSystem disk(levy, 1 << 20);
    if (!disk.ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
    const QString loki = levy + "/virhelog.txt";
    const QString kansio = levy + "/kansio";
    tallenna(loki, "vanha\r\n");
    ASSERT_TRUE(QDir().mkpath(kansio));
    const QString a = path("a.txt");
    const QByteArray iso(4096, 'x');
    tallenna(path("iso.txt"), iso);
    disk.fill();
    const Tapaus full[] = {
        {"appendLines on a full disk", err::DiskFull, loki, korvio::diskFullMessage(),
         [&] { appendLines(loki, {QString(4096, u'y')}); }},
        {"Print and Close on a full disk", err::DiskFull, loki, korvio::diskFullMessage(),
         [&] {
             Open(loki, OpenMode::Append, 1);
             Print(1, QString(4096, u'y'));
             Close(1);
         }},
        {"FileCopy onto a full disk", err::DiskFull, levy + "/kopio.txt", korvio::diskFullMessage(),
         [&] {
             try {
                 FileCopy(path("iso.txt"), levy + "/kopio.txt");
             } catch (...) {
                 raiseNotSaved(levy + "/kopio.txt", false);
             }
         }},
    };
    for (const Tapaus& c : full) {
        expectTold(c);
        Close();
    }
    disk.unfill();
    const QByteArray ennen = runtimetesti::tavut(loki);
    ASSERT_TRUE(disk.makeReadOnly());
    const Tapaus readOnly[] = {
        {"Kill on a read-only disk", err::PermissionDenied, loki, u8("levy on kirjoitussuojattu"),
         [&] { Kill(loki); }},
        {"MkDir on a read-only disk", err::PathFileAccessError, levy + "/uusi",
         u8("levy on kirjoitussuojattu"), [&] { MkDir(levy + "/uusi"); }},
        {"RmDir on a read-only disk", err::PathFileAccessError, kansio, u8("levy on kirjoitussuojattu"),
         [&] { RmDir(kansio); }},
        {"Name on a read-only disk", err::PathFileAccessError, loki, u8("levy on kirjoitussuojattu"),
         [&] { Name(loki, levy + "/uusi.txt"); }},
        {"FileCopy onto a read-only disk", err::PermissionDenied, levy, u8("kirjoitussuojattu"),
         [&] { FileCopy(a, levy + "/kopio.txt"); }},
    };
    for (const Tapaus& c : readOnly)
        expectTold(c);
    EXPECT_EQ(runtimetesti::tavut(loki), ennen);
    EXPECT_TRUE(QFileInfo(kansio).isDir());
}

// A whole-file save that fails tells the file once, that it was not saved and, when there was
// one, that the earlier file is as it was; then why, naming the folder when the folder is what
// failed.
TEST_F(FileErrorNamesTest, AFailedSaveNamesTheFileOnceAndWhatFailed) {
    const QString eiKansiota = path("eiole");
    const QString uusi = eiKansiota + "/vienti.csv";
    const korvio::RuntimeError e = raisedBy([&] {
        try {
            writeLines(uusi, {u8("rivi")}, CodePage::Windows1252, NamedBy::User);
        } catch (...) {
            raiseNotSaved(uusi, false);
        }
    });
    EXPECT_EQ(e.number, err::PathNotFound);
    EXPECT_TRUE(e.description.startsWith(u8("Tiedostoa ") + uusi + u8(" ei tallennettu. Kansiota ") +
                                         eiKansiota + u8(" ei löydy.")))
        << e.description.toStdString();
    EXPECT_TRUE(e.description.contains(u8("Tarkista nimi"))) << e.description.toStdString();

    // A name through a file (teksti.txt/vienti.csv): no folder is missing, the file stands where
    // a folder is needed, and it is named.
    const QString teksti = path("teksti.txt");
    runtimetesti::tallenna(teksti, "x\r\n");
    for (const QString& lapi : {teksti + "/vienti.csv", teksti + "/alakansio/vienti.csv"}) {
        SCOPED_TRACE(lapi.toStdString());
        const korvio::RuntimeError l = raisedBy([&] {
            try {
                writeLines(lapi, {u8("rivi")}, CodePage::Windows1252, NamedBy::User);
            } catch (...) {
                raiseNotSaved(lapi, false);
            }
        });
        EXPECT_EQ(l.number, err::PathNotFound);
        EXPECT_EQ(l.description.toStdString(),
                  (u8("Tiedostoa ") + lapi + u8(" ei tallennettu. Tiedosto ") + teksti +
                   u8(" on polulla kansion paikalla, eikä sen sisään voi tehdä tiedostoja. "
                      "Tarkista nimi ja yritä uudelleen."))
                      .toStdString());
    }
    EXPECT_EQ(runtimetesti::tavut(teksti), "x\r\n");
}

} // namespace nimitesti
