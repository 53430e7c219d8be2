// The real program on a full disk, as the user meets it: HOME, the data root and the temporary
// folder on one small disk of their own, filled to the last byte. The program is started there,
// a company is picked from the list with Enter, and the company is left by Tiedosto | Lopeta;
// every box and every problem window is counted.
#include "tests/app/Tyopoyta.h"

#include "app/Sovellus.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "shell/Kaynnistys.h"
#include "shell/frmYritykset.h"
#include "tests/support/TestSupport.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

class TaysiLevyTest : public tyopoyta::Tyopoyta {
  protected:
    void SetUp() override {
        levyKansio = m_valiaikainen.path() + "/levy";
        levy = std::make_unique<testsupport::OwnFileSystem>(levyKansio, 8 << 20);
        if (!levy->ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
        for (const char* nimi : {"HOME", "XDG_DATA_HOME", "TMPDIR"})
            m_ymparisto.append({nimi, qgetenv(nimi)});
        qputenv("HOME", QFile::encodeName(levyKansio + "/koti"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(levyKansio + "/koti/.local/share"));
        qputenv("TMPDIR", QFile::encodeName(levyKansio + "/tmp"));
        QDir().mkpath(levyKansio + "/tmp");
        // This workstation's worker is known, as after any first start.
        QDir().mkpath(levyKansio + "/koti/korvioxh");
        QFile nimi(levyKansio + "/koti/korvioxh/ttnimi.oma");
        ASSERT_TRUE(nimi.open(QIODevice::WriteOnly));
        nimi.write("TT\r\n");
        nimi.close();
        Tyopoyta::SetUp();
        kuuntele();
    }
    void TearDown() override {
        if (!levy || !levy->ok()) return;
        Tyopoyta::TearDown();
        for (const auto& [nimi, arvo] : m_ymparisto)
            qputenv(nimi, arvo);
        levy.reset();
    }

    // The problem windows are counted (and not shown); the end of the program is counted.
    void kuuntele() {
        EuroBasYht2::pulmaHooks().naytaPulma = [this](const QString& raportti, const QString&) {
            pulmat << raportti;
            return true;
        };
        Aloitus::liitokset().lopetaOhjelma = [this] { ++lopetukset; };
    }
    // The program started again, as the user starts it after the last one ended.
    void kaynnistaUudelleen() {
        forms::resetAll();
        QApplication::processEvents();
        Globaalit::resetSharedState();
        Sovellus::valmistele();
        kuuntele();
        laatikot.clear();
        pulmat.clear();
    }
    // Enter on the company list's highlighted company (the first, Kauppa Oy).
    void avaaListasta() {
        frmYritykset* lista = forms::loadedInstance<frmYritykset>();
        ASSERT_NE(lista, nullptr);
        QWidget* taulukko = forms::qt::widgetOf(lista->grdYritykset);
        taulukko->setFocus(Qt::MouseFocusReason);
        settle();
        QTest::keyClick(taulukko, Qt::Key_Return);
        settle();
    }
    bool listaNakyy() {
        frmYritykset* lista = forms::loadedInstance<frmYritykset>();
        return lista && lista->Visible();
    }
    // What no run may leave in the data root: an empty file, or a work folder of its own. The
    // trace of the opening (siiryrit.txt) holds what could be written of it, on a full disk nothing.
    QStringList tyhjatJaTyot() {
        QStringList l;
        QDirIterator it(juuri, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo fi(it.next());
            if ((fi.isFile() && fi.size() == 0 && fi.fileName() != "siiryrit.txt") || fi.fileName().startsWith(".~"))
                l << QDir(juuri).relativeFilePath(fi.filePath());
        }
        return l;
    }
    bool onTaulu(const QString& tiedosto, const QString& taulu) {
        if (QFileInfo(tiedosto).size() == 0) return false;
        db::Database d = db::OpenDatabase(tiedosto);
        const bool on = d.hasTable(taulu);
        d.Close();
        return on;
    }
    QString taynna() const { return "koska sen levy (" + levyKansio + ") on täynnä."; }

    std::unique_ptr<testsupport::OwnFileSystem> levy;
    QString levyKansio;
    QStringList pulmat;
    int lopetukset = 0;

  private:
    QTemporaryDir m_valiaikainen;
    QList<std::pair<const char*, QByteArray>> m_ymparisto;
};

// Started on a full disk, the list shows the companies. Picking one tells the full disk once, in
// a box that names the file and its disk, opens nothing and leaves no empty file; the list is
// there to delete a company. A later start on the same disk shows the list with nothing to tell,
// and once there is room the same company opens as ever, with its files made whole.
TEST_F(TaysiLevyTest, OpeningACompanyOnAFullDiskIsToldOnceAndOpensOnceThereIsRoom) {
    teeYritys("kaupp", "Kauppa Oy");
    teeYritys("pajao", "Paja Oy");
    levy->fill();
    ASSERT_TRUE(Aloitus::Main(QString()));
    settle();
    ASSERT_TRUE(listaNakyy());
    avaaListasta();
    ASSERT_EQ(laatikot.size(), 1) << laatikot.join("\n").toStdString();
    EXPECT_TRUE(laatikot[0].startsWith("Yritystä Kauppa Oy ei avattu. Tiedostoa " + juuri + "/kaupp/"))
        << laatikot[0].toStdString();
    EXPECT_TRUE(laatikot[0].contains(taynna())) << laatikot[0].toStdString();
    EXPECT_EQ(pulmat, QStringList{});
    EXPECT_TRUE(listaNakyy());
    EXPECT_FALSE(Aloitus::gYritysAvattu);
    EXPECT_EQ(forms::loadedInstance<frmMyyntitilaus>(), nullptr);
    EXPECT_EQ(tyhjatJaTyot(), QStringList{});

    kaynnistaUudelleen();
    ASSERT_TRUE(Aloitus::Main(QString()));
    settle();
    EXPECT_TRUE(listaNakyy());
    EXPECT_EQ(laatikot, QStringList{});
    EXPECT_EQ(pulmat, QStringList{});

    levy->unfill();
    avaaListasta();
    EXPECT_NE(forms::loadedInstance<frmMyyntitilaus>(), nullptr);
    EXPECT_TRUE(Aloitus::gYritysAvattu);
    EXPECT_EQ(laatikot, QStringList{});
    EXPECT_EQ(pulmat, QStringList{});
    const QString kansio = juuri + "/kaupp/";
    EXPECT_TRUE(onTaulu(kansio + "aikleima.oma", "Aikaleima"));
    EXPECT_TRUE(onTaulu(kansio + "vamuutos.log", "Varastonmuutokset"));
    EXPECT_TRUE(onTaulu(kansio + "perusalv.oma", "AlvTilit"));
}

// The first start on a workstation whose home is on the full disk: the worker's name, typed at
// the question, cannot be saved. That is told once, in a box naming the file and its disk, and
// the start goes on to the company list, where a company can be deleted to make room.
TEST_F(TaysiLevyTest, AWorkerNameThatCannotBeSavedIsToldInABoxAndTheListFollows) {
    teeYritys("kaupp", "Kauppa Oy");
    QDir(levyKansio + "/koti/korvioxh").removeRecursively();
    levy->fill();
    ASSERT_TRUE(Aloitus::Main(QString()));
    settle();
    ASSERT_EQ(laatikot.size(), 1) << laatikot.join("\n").toStdString();
    EXPECT_EQ(laatikot[0], "Tiedostoa " + levyKansio + "/koti/korvioxh/ttnimi.oma ei voitu tallentaa, " + taynna() +
                               " Nimi kysytään uudelleen seuraavalla käynnistyskerralla.");
    EXPECT_EQ(pulmat, QStringList{});
    EXPECT_TRUE(listaNakyy());
}

// At every amount of room, from none to enough, a company either opens whole or the full disk
// is told once and nothing is opened; no problem window, no empty file, at any amount.
TEST_F(TaysiLevyTest, AtEveryFreeAmountTheCompanyOpensWholeOrTheFullDiskIsToldOnce) {
    bool kerrottiin = false, avattiin = false;
    for (const qint64 vapaa : {0, 4, 8, 12, 16, 20, 24, 28, 32, 40, 48, 64, 96, 128}) {
        SCOPED_TRACE(QString("%1 KiB free").arg(vapaa).toStdString());
        kaynnistaUudelleen();
        levy->unfill();
        QDir(juuri).removeRecursively();
        teeYritys("kaupp", "Kauppa Oy");
        levy->fill(vapaa * 1024);
        ASSERT_TRUE(Aloitus::Main(QString()));
        settle();
        avaaListasta();
        if (forms::loadedInstance<frmMyyntitilaus>()) {
            avattiin = true;
            EXPECT_TRUE(Aloitus::gYritysAvattu);
            EXPECT_EQ(laatikot, QStringList{});
        } else {
            kerrottiin = true;
            EXPECT_FALSE(Aloitus::gYritysAvattu);
            EXPECT_TRUE(listaNakyy());
            ASSERT_EQ(laatikot.size(), 1) << laatikot.join("\n").toStdString();
            EXPECT_TRUE(laatikot[0].startsWith("Yritystä Kauppa Oy ei avattu. Tiedostoa ")) << laatikot[0].toStdString();
            EXPECT_TRUE(laatikot[0].contains("on täynnä.")) << laatikot[0].toStdString();
        }
        EXPECT_EQ(pulmat, QStringList{});
        EXPECT_EQ(tyhjatJaTyot(), QStringList{});
        if (HasFailure()) break;
    }
    // The amounts cross the line between the two.
    EXPECT_TRUE(kerrottiin);
    EXPECT_TRUE(avattiin);
}

// What an earlier failure or a killed program left empty (the work-time stamps, the stock-change
// log, the VAT accounts) is read as missing and made anew: the company opens with no word.
TEST_F(TaysiLevyTest, FilesThatAFailureLeftEmptyAreMadeAnewWhenTheCompanyOpens) {
    teeYritys("kaupp", "Kauppa Oy");
    const QString kansio = juuri + "/kaupp/";
    for (const char* nimi : {"aikleima.oma", "vamuutos.log", "perusalv.oma"}) {
        QFile f(kansio + nimi);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(Aloitus::Main(QString()));
    settle();
    avaaListasta();
    EXPECT_NE(forms::loadedInstance<frmMyyntitilaus>(), nullptr);
    EXPECT_EQ(laatikot, QStringList{});
    EXPECT_EQ(pulmat, QStringList{});
    EXPECT_TRUE(onTaulu(kansio + "aikleima.oma", "Aikaleima"));
    EXPECT_TRUE(onTaulu(kansio + "vamuutos.log", "Varastonmuutokset"));
    EXPECT_TRUE(onTaulu(kansio + "perusalv.oma", "AlvTilit"));
}

// Leaving a company on a full disk (Tiedosto | Lopeta, Kyllä): what could not be saved is told
// once, in one box naming the files; the automatic backup that could not be made is told once,
// as a full disk; no second backup is offered after it; no problem window; the program ends.
TEST_F(TaysiLevyTest, LeavingOnAFullDiskTellsTheSettingsOnceAndTheBackupOnceAndEnds) {
    teeYritys("kaupp", "Kauppa Oy");
    ASSERT_TRUE(Aloitus::Main(QString()));
    settle();
    avaaListasta();
    ASSERT_NE(forms::loadedInstance<frmMyyntitilaus>(), nullptr);
    levy->fill();
    // The keys come from the event loop, as the user's do: the windows that leaving unloads go
    // when the loop is back, not inside the boxes shown on the way.
    QTimer::singleShot(0, [] {
        paina(Qt::Key_T, Qt::AltModifier);
        paina(Qt::Key_L);
    });
    QElapsedTimer aika;
    aika.start();
    while (lopetukset == 0 && aika.elapsed() < 20000)
        settle();
    EXPECT_EQ(lopetukset, 1);
    ASSERT_EQ(laatikot.size(), 3) << laatikot.join("\n----\n").toStdString();
    EXPECT_EQ(laatikot[0], "Lopetetaanko Korvio Tilaustenkäsittely?");
    EXPECT_TRUE(laatikot[1].startsWith("Näitä tiedostoja ei voitu tallentaa, koska niiden levy (" + levyKansio +
                                       ") on täynnä:"))
        << laatikot[1].toStdString();
    EXPECT_TRUE(laatikot[1].contains(juuri + "/kaupp/mymdikk.oma")) << laatikot[1].toStdString();
    EXPECT_EQ(laatikot[1].count("mymdikk.oma"), 1);
    EXPECT_TRUE(laatikot[2].startsWith("Varmuuskopiota ei voitu tehdä kansioon " + levyKansio + "/korviovarmuus/"))
        << laatikot[2].toStdString();
    EXPECT_TRUE(laatikot[2].contains("levy on täynnä")) << laatikot[2].toStdString();
    EXPECT_EQ(pulmat, QStringList{});
    EXPECT_TRUE(forms::Forms().empty());
}

} // namespace
