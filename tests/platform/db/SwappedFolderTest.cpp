// A database in a folder that another account may write (a picked file in a shared folder, a
// company below the shared data root), opened and changed again and again while that account
// swaps the database's folder for its own link to the user's private folder and back, as fast
// as it can. Every change goes into the database picked, or is refused naming the link; none
// is made read-only instead, and nothing in the private folder is opened, made, written or
// removed: no journal, no file.
#include "platform/db/Database.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "tests/platform/db/DbTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Vaihtaja.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vaihdettukansio {

constexpr uid_t kToinenTili = 65534;
constexpr gid_t kRyhma = 65533;

void kansioRyhmalle(const QString& polku, mode_t tila) {
    ASSERT_TRUE(QDir().mkpath(polku)) << polku.toStdString();
    ASSERT_EQ(::chown(QFile::encodeName(polku).constData(), 0, kRyhma), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(polku).constData(), tila), 0);
}

void kanta(const QString& polku, int arvo) {
    db::Database d = db::CreateDatabase(polku);
    d.Execute("CREATE TABLE T (N LONG)");
    d.Execute(QStringLiteral("INSERT INTO T VALUES (%1)").arg(arvo));
    d.Close();
}

QByteArray tavut(const QString& polku) {
    QFile f(polku);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ei tiedostoa)");
}

// Events of the kernel on what is in the folder, read without waiting.
int tapahtumia(int inotifyFd) {
    int maara = 0;
    alignas(inotify_event) char puskuri[8192];
    for (ssize_t n; (n = ::read(inotifyFd, puskuri, sizeof puskuri)) > 0;)
        for (char* p = puskuri; p < puskuri + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
            ++maara;
    return maara;
}

// The value the database holds.
int arvo(const QString& polku) {
    db::Database d = db::OpenDatabase(polku);
    return d.OpenRecordset("SELECT N FROM T").Fields(0).asInt();
}

TEST(DbSwappedFolder, AChangeGoesIntoThePickedDatabaseOrIsRefusedNamingTheLink) {
    if (::geteuid() != 0) GTEST_SKIP() << "the other account is played by the superuser";
    const struct {
        const char* nimi;
        bool dataJuuressa; // a company below the data root; else a file picked in a shared folder
    } tapaukset[] = {
        {"a database picked in a shared folder", false},
        {"a company below the shared data root", true},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        testsupport::ScratchDir scratch;
        const QString pohja = QFileInfo(scratch.path()).canonicalFilePath();
        ASSERT_EQ(::chmod(QFile::encodeName(pohja).constData(), 0711), 0);
        const QString jaettu = pohja + "/jaettu";
        const QString kansio = jaettu + "/kansio";
        const QString oma = pohja + "/oma";
        kansioRyhmalle(jaettu, 02770);
        kansioRyhmalle(kansio, 02770);
        ASSERT_TRUE(QDir().mkpath(oma));
        ASSERT_EQ(::chmod(QFile::encodeName(oma).constData(), 0700), 0);
        kanta(kansio + "/k.kvx", 0);
        kanta(oma + "/k.kvx", 1000);
        const QByteArray omaEnnen = tavut(oma + "/k.kvx");

        QString valittu = kansio + "/k.kvx";
        if (t.dataJuuressa)
            rt::setSharedRoot(jaettu);
        else
            valittu = rt::chosenPath(valittu);
        const QString linkki = QDir::toNativeSeparators(kansio);
        const QString kielto = t.dataJuuressa ? rt::foreignLinkMessage(linkki) : rt::chosenLinkMessage(linkki);

        const int ilmoitukset = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(ilmoitukset, 0);
        ASSERT_GE(::inotify_add_watch(ilmoitukset, QFile::encodeName(oma).constData(), IN_ALL_EVENTS), 0);

        int muutettu = 0;
        int kielletty = 0;
        int vainLuku = 0;
        QStringList muut;
        long vaihdot = 0;
        {
            testsupport::Vaihtaja toinen(kToinenTili, kRyhma, jaettu, "kansio", ".kansio", oma);
            for (int kierros = 0; kierros < 300; ++kierros) {
                try {
                    db::Database d = db::OpenDatabase(valittu);
                    if (!d.Updatable()) ++vainLuku;
                    d.BeginTrans();
                    d.Execute("UPDATE T SET N = N + 1");
                    d.CommitTrans();
                    d.Close();
                    ++muutettu;
                } catch (const korvio::RuntimeError& e) {
                    if (e.number == korvio::err::CouldNotOpenFile && e.description == kielto)
                        ++kielletty;
                    else
                        muut << QStringLiteral("%1: %2").arg(e.number).arg(e.description);
                }
            }
            vaihdot = toinen.stop();
        }
        rt::setSharedRoot(QString());
        ASSERT_FALSE(QFileInfo(kansio).isSymLink());
        const int omanTapahtumat = tapahtumia(ilmoitukset);
        ::close(ilmoitukset);

        EXPECT_GT(vaihdot, 0) << "the other account swapped nothing";
        EXPECT_GT(muutettu, 0);
        EXPECT_EQ(vainLuku, 0) << "opened read-only";
        EXPECT_TRUE(muut.isEmpty()) << muut.size() << " other failures, the first: " << muut.value(0).toStdString();
        EXPECT_EQ(omanTapahtumat, 0) << "the private folder was touched";
        EXPECT_EQ(QDir(oma).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"k.kvx"});
        EXPECT_TRUE(tavut(oma + "/k.kvx") == omaEnnen);
        // Every change that went through is in the database picked, once.
        EXPECT_EQ(arvo(kansio + "/k.kvx"), muutettu)
            << muutettu << " changed, " << kielletty << " refused";
        EXPECT_FALSE(QFileInfo::exists(kansio + "/k.kvx-journal"));
    }
}

} // namespace vaihdettukansio
