// A settings file of the data root that is no plain file: a pipe, or a link to a device, left
// at its name. The window that reads it tells the user at once which file it cannot read and
// opens all the same; its OK then writes a plain file over the name.
#include "tests/shell/VarmuusTestApu.h"

#include "foundation/frmKayttajakohtainenLevyasema.h"
#include "platform/runtime/TextFile.h"
#include "shell/Varmuuskopio.h"
#include "shell/frmYritykset.h"

#include <QElapsedTimer>
#include <sys/stat.h>
#include <unistd.h>

namespace asetusputki {

using namespace varmuustest;

class Asetusputki : public VarmuusTest {
  protected:
    void TearDown() override {
        Aloitus::yritysluettelonIkkunat() = {};
        VarmuusTest::TearDown();
    }
};

// The company list's Määritä | "Käyttäjäkohtainen levyasema..." reads korvioxh.oma of the data
// root as the dialog opens. With a pipe or a link to /dev/zero there, the user sees within a
// second the message that names the file, the dialog opens, and OK saves the choice as a plain
// file. The play runs in a child of the test with a limit on its time and memory, so that a
// read that waits or fills the memory fails the test instead of stopping it; what it saw comes
// back in a file.
TEST_F(Asetusputki, APipeOrADeviceAtASettingsNameIsToldAtOnceAndTheWindowGoesOn) {
    luoYritys(kanta(), {});
    const QString nimi = dataRoot + "/korvioxh.oma";
    const QString tulos = scratch.path() + "/tulos.txt";
    const struct {
        const char* nimi;
        std::function<bool()> istuta;
    } tapaukset[] = {
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(nimi).constData(), 0666) == 0; }},
        {"a link to /dev/zero", [&] { return QFile::link("/dev/zero", nimi); }},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        QFile::remove(nimi);
        QFile::remove(tulos);
        ASSERT_TRUE(t.istuta());
        const int rc = rajatullaMuistilla(qint64(512) << 20, [&] {
            ::alarm(10);
            Aloitus::asennaYritysluettelonIkkunat();
            auto& lista = forms::instance<frmYritykset>();
            lista.Show();
            qint64 kesti = -1;
            QElapsedTimer kello;
            ui->onModal<frmKayttajakohtainenLevyasema>([&](frmKayttajakohtainenLevyasema& f) {
                kesti = kello.elapsed();
                ui->click(f.optMuu);
                ui->choose(f.lstLevyasema, "D");
                ui->click(f.cmdOK);
            });
            ui->expectMsgBox(rt::notAFileMessage(nimi));
            kello.start();
            ui->pick(lista.mnuMaaritaLevyasema);
            lista.Unload();
            QFile f(tulos);
            if (!f.open(QIODevice::WriteOnly)) return 101;
            f.write(QStringList{QString::number(kesti), ui->shownBoxes().join("\n--\n"),
                                ui->failures().join("\n--\n"), ui->pendingExpectations().join("\n--\n")}
                        .join("\n==\n")
                        .toUtf8());
            return 0;
        });
        ASSERT_EQ(rc, 0);
        QFile f(tulos);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList osat = QString::fromUtf8(f.readAll()).split("\n==\n");
        ASSERT_EQ(osat.size(), 4);
        EXPECT_GE(osat[0].toInt(), 0);
        EXPECT_LT(osat[0].toInt(), 1000);
        EXPECT_TRUE(osat[1].contains(rt::notAFileMessage(nimi))) << osat[1].toStdString();
        EXPECT_EQ(osat[2], "");
        EXPECT_EQ(osat[3], "");
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(nimi).constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_TRUE(rt::readLines(nimi).contains("optMuu = True"))
            << rt::readLines(nimi).join("|").toStdString();
    }
}

} // namespace asetusputki
