// The real program on a full disk, as the user meets it: HOME, the data root and the temporary
// folder on one small disk of their own, filled to the last byte. The program is started there,
// a company is picked from the list with Enter, and the company is left by Tiedosto | Lopeta;
// every box and every problem window is counted.
#include "tests/app/Tyopoyta.h"

#include "app/Sovellus.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "registers/Tilausikkunat.h"
#include "shell/Kaynnistys.h"
#include "shell/frmYritykset.h"
#include "tests/support/TestSupport.h"

#include <QDirIterator>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <sys/stat.h>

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
    // Text typed where the focus is, a character at a time.
    static void kirjoita(const char* teksti) {
        for (const char* c = teksti; *c; ++c) {
            QTest::keyClick(QApplication::focusWidget(), *c);
            settle();
        }
    }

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



// Four workstations open one company at once on a nearly full shared disk, each with its home and
// temporary folder on that disk too, as each program of its own: each either opens the company or
// tells the full disk once in a box, never in a problem window; none leaves an empty error log in
// the data root or a work file in its temporary folder but the order window's own working rows.
TEST_F(TaysiLevyTest, FourWorkstationsOpeningOneCompanyAtOnceEachOpenOrTellTheDiskOnce) {
    teeYritys("kaupp", "Kauppa Oy");
    const QString kaikki = levyKansio + "/asemat";
    int avattiin = 0, kerrottiin = 0;
    for (const qint64 vapaa : {0, 32, 64, 80, 88, 96, 104, 112, 120, 128, 160}) {
        SCOPED_TRACE(QString("%1 KiB free").arg(vapaa).toStdString());
        levy->unfill();
        QDir(kaikki).removeRecursively();
        QFile::remove(juuri + "/virhelog.txt");
        const QString lahto = kaikki + "/lahto";
        std::vector<std::unique_ptr<QProcess>> asemat;
        for (int n = 0; n < 4; ++n) {
            const QString asema = kaikki + QString("/%1").arg(n);
            QDir().mkpath(asema + "/koti/korvioxh");
            QDir().mkpath(asema + "/tmp");
            QFile nimi(asema + "/koti/korvioxh/ttnimi.oma");
            ASSERT_TRUE(nimi.open(QIODevice::WriteOnly));
            nimi.write("TT\r\n");
            nimi.close();
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("HOME", asema + "/koti");
            env.insert("TMPDIR", asema + "/tmp");
            env.insert("XDG_DATA_HOME", levyKansio + "/koti/.local/share");
            env.insert("KORVIO_TESTI_LAHTO", lahto);
            p->setProcessEnvironment(env);
            // A folder of its own to work in: an earlier test of this process may have removed
            // the one the test was started in.
            p->setWorkingDirectory(asema);
            p->setProcessChannelMode(QProcess::SeparateChannels);
            asemat.push_back(std::move(p));
        }
        levy->fill(vapaa * 1024);
        for (auto& p : asemat)
            p->start(QCoreApplication::applicationFilePath(), {"--ohjelma", "--tapa=avaa"});
        // Each shows the company list; then all open at once.
        QByteArray tuloste[4];
        QElapsedTimer aika;
        aika.start();
        auto lue = [&] {
            for (int n = 0; n < 4; ++n) {
                asemat[n]->waitForReadyRead(10);
                tuloste[n] += asemat[n]->readAllStandardOutput();
            }
        };
        for (bool kaikillaLista = false; !kaikillaLista && aika.elapsed() < 60000;) {
            lue();
            kaikillaLista = true;
            for (const QByteArray& t : tuloste)
                kaikillaLista = kaikillaLista && t.contains("LISTA");
        }
        // The start signal is a name only: it needs no room.
        ASSERT_EQ(::mkdir(QFile::encodeName(lahto).constData(), 0700), 0);
        for (int n = 0; n < 4; ++n) {
            SCOPED_TRACE(n);
            const bool paattyi = asemat[n]->waitForFinished(60000);
            tuloste[n] += asemat[n]->readAllStandardOutput();
            if (!paattyi) asemat[n]->kill();
            ASSERT_TRUE(paattyi) << tuloste[n].toStdString() << asemat[n]->readAllStandardError().toStdString();
            const QStringList rivit = QString::fromUtf8(tuloste[n]).split('\n', Qt::SkipEmptyParts);
            const QStringList laatikot = rivit.filter(QRegularExpression("^LAATIKKO "));
            EXPECT_EQ(rivit.filter(QRegularExpression("^PULMA ")).join("\n").toStdString(), "");
            if (rivit.contains("AVATTU 1")) {
                ++avattiin;
                EXPECT_EQ(laatikot, QStringList{});
            } else {
                ++kerrottiin;
                ASSERT_EQ(laatikot.size(), 1) << rivit.join("\n").toStdString();
                EXPECT_TRUE(laatikot[0].startsWith("LAATIKKO Yritystä Kauppa Oy ei avattu.")) << laatikot[0].toStdString();
                EXPECT_TRUE(laatikot[0].contains(taynna())) << laatikot[0].toStdString();
                EXPECT_FALSE(laatikot[0].contains(".uusi")) << laatikot[0].toStdString();
            }
            // The temporary folder holds the order window's working rows or nothing.
            QDirIterator it(kaikki + QString("/%1/tmp").arg(n), QDir::Files | QDir::Hidden | QDir::System,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo fi(it.next());
                EXPECT_TRUE(rivit.contains("AVATTU 1") &&
                            (fi.fileName() == "myrividb.tmp" || fi.fileName() == "myrivi2.tmp") && fi.size() > 0)
                    << fi.filePath().toStdString();
            }
        }
        const QFileInfo loki(juuri + "/virhelog.txt");
        EXPECT_FALSE(loki.exists() && loki.size() == 0) << "an empty error log in the data root";
        if (HasFailure()) break;
    }
    EXPECT_GT(kerrottiin, 0);
    EXPECT_GT(avattiin, 0);
}

// A day's acts on a disk filled to the last byte (home, data root and temporary folder on it), as
// the user plays them: a row typed, the order saved, the stage changed, the window closed, the
// program quit. Each is told at most once, in a box that names the file as the user knows it (a
// work file as the temporary folder) and its disk, never in a problem window; none leaves a file
// in the temporary folder; and the order the user typed stays in its window through all of them,
// to be saved once there is room.
TEST_F(TaysiLevyTest, EveryActOnAFullDiskIsToldOnceAndKeepsTheTypedOrder) {
    teeYritys("kaupp", "Kauppa Oy");
    ASSERT_TRUE(Aloitus::Main(QString()));
    settle();
    avaaListasta();
    frmMyyntitilaus* tilaus = forms::loadedInstance<frmMyyntitilaus>();
    ASSERT_NE(tilaus, nullptr);
    sql("INSERT INTO Tuotteet (Tuotenumero, Nimike, Myyntihinta) VALUES ('TK1', 'Vasara', 10)");
    const QString temp = levyKansio + "/tmp";
    // What the temporary folder holds besides the order window's own working rows.
    auto tempissa = [&] {
        QStringList l;
        QDirIterator it(temp, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo fi(it.next());
            if (fi.fileName() != "myrividb.tmp" && fi.fileName() != "myrivi2.tmp") l << fi.filePath();
        }
        return l;
    };
    // The product numbers on the window's rows: what the user typed.
    auto rivit = [&] {
        db::Recordset rs = tilaus->liitos.datTuoterivit->Recordset().Clone();
        QStringList l;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            l << rs.Fields(QStringLiteral("Tuotenumero")).text();
        return l;
    };
    auto tallennettuja = [&] {
        db::Database d = db::OpenDatabase(Globaalit::gdbkvx);
        db::Recordset rs = d.OpenRecordset("SELECT Count(*) FROM Myyntitilausotsikot", db::dbOpenSnapshot);
        const int n = rs.Fields(0).Value().toInt();
        rs.Close();
        d.Close();
        return n;
    };
    auto sulje = [&] {
        QWidget* w = forms::qt::widgetOf(*tilaus);
        while (w && !qobject_cast<QMdiSubWindow*>(w)) w = w->parentWidget();
        ASSERT_NE(w, nullptr);
        w->close();
    };
    const QString kysymys = "Myyntitilausta ei ole tallennettu viimeisimpien muutosten jälkeen. Tallennetaanko "
                            "ennen poistumista?";
    const QString vapauta = " on täynnä. Vapauta levyltä tilaa ja yritä sitten uudelleen.";
    const QString levylla = "levy (" + levyKansio + ")";
    const struct {
        const char* teko;
        std::function<void()> pelaa;
        QStringList kysymykset;  // the questions asked on the way, each answered with Enter (Kyllä)
        QStringList laatikossa;  // what the one box of the full disk says
    } teot[] = {
        {"a row typed (F7, the number, Enter)",
         [] {
             paina(Qt::Key_F7);
             kirjoita("TK1");
             paina(Qt::Key_Return);
         },
         {},
         {"Ohjelman väliaikaiskansioon " + temp + "/korvio-root ei mahtunut työtiedostoa, koska sen " + levylla + vapauta}},
        {"the order saved (Alt+N)", [] { paina(Qt::Key_N, Qt::AltModifier); }, {},
         {"Myyntitilausta ei tallennettu. Tiedostoa " + juuri + "/kaupp/mytino.oma ei voitu tallentaa, koska sen " +
          levylla + vapauta}},
        {"the stage changed (Työvaihe, Tuotekortisto)",
         [] {
             paina(Qt::Key_V, Qt::AltModifier);
             paina(Qt::Key_T);
         },
         {kysymys},
         {"Myyntitilausta ei tallennettu. Tallentamaton myyntitilaus on yhä ikkunassa. Työvaihetta ei vaihdettu.",
          "mymdikk.oma", "mytino.oma", levylla}},
        {"the window closed", [&] { sulje(); }, {kysymys},
         {"Myyntitilausta ei tallennettu. Tallentamaton myyntitilaus on yhä ikkunassa.", "mytino.oma", levylla}},
        {"the program quit (Tiedosto, Lopeta)",
         [] {
             paina(Qt::Key_T, Qt::AltModifier);
             paina(Qt::Key_L);
         },
         {"Lopetetaanko Korvio Tilaustenkäsittely?", kysymys},
         {"Myyntitilausta ei tallennettu. Tallentamaton myyntitilaus on yhä ikkunassa. Ohjelmaa ei lopetettu.",
          "mytino.oma", levylla}},
    };
    for (const auto& t : teot) {
        SCOPED_TRACE(t.teko);
        levy->fill();
        laatikot.clear();
        // The keys come from the event loop, as the user's do.
        QTimer::singleShot(0, t.pelaa);
        for (int i = 0; i < 20; ++i)
            settle();
        ASSERT_EQ(laatikot.size(), t.kysymykset.size() + 1) << laatikot.join("\n----\n").toStdString();
        EXPECT_EQ(laatikot.mid(0, t.kysymykset.size()), t.kysymykset);
        for (const QString& osa : t.laatikossa)
            EXPECT_TRUE(laatikot.last().contains(osa)) << laatikot.last().toStdString() << "\n lacks " << osa.toStdString();
        EXPECT_EQ(pulmat, QStringList{});
        EXPECT_EQ(tempissa(), QStringList{});
        // The order is where the user left it.
        ASSERT_EQ(forms::loadedInstance<frmMyyntitilaus>(), tilaus);
        EXPECT_EQ(rivit(), QStringList{"TK1"});
        EXPECT_EQ(Globaalit::gTyovaihe, "my");
        EXPECT_EQ(lopetukset, 0);
        EXPECT_EQ(tallennettuja(), 0);
        levy->unfill();
    }
    // Once there is room, the order kept is saved and the window closes with nothing to ask.
    laatikot.clear();
    QTimer::singleShot(0, [] { paina(Qt::Key_N, Qt::AltModifier); });
    for (int i = 0; i < 20; ++i)
        settle();
    EXPECT_EQ(tallennettuja(), 1);
    EXPECT_EQ(pulmat, QStringList{});
    EXPECT_FALSE(LsGlobaalit::gMuutoksiaTallentamatta);
}

// The product register on a full disk: a new row typed and left with Down is told once, in a box
// that names the company database and its disk; the row stays in the grid as typed, and once there
// is room the same key stores it.
TEST_F(TaysiLevyTest, ARegisterRowThatCannotBeStoredIsToldOnceAndKeptAsTyped) {
    teeYritys("kaupp", "Kauppa Oy");
    ASSERT_TRUE(Aloitus::Main(QString()));
    settle();
    avaaListasta();
    ASSERT_NE(forms::loadedInstance<frmMyyntitilaus>(), nullptr);
    QTimer::singleShot(0, [] {
        paina(Qt::Key_V, Qt::AltModifier);
        paina(Qt::Key_T);
    });
    for (int i = 0; i < 20; ++i)
        settle();
    ASSERT_EQ(Globaalit::gTyovaihe, "tk");
    ASSERT_EQ(nimi(QApplication::focusWidget()), "grdRivitila");
    levy->fill();
    laatikot.clear();
    kirjoita("XYZ");
    paina(Qt::Key_Down);
    ASSERT_EQ(laatikot.size(), 1) << laatikot.join("\n----\n").toStdString();
    EXPECT_EQ(laatikot[0], "Tiedostoa " + Globaalit::gdbkvx + " ei voitu tallentaa, koska sen levy (" + levyKansio +
                               ") on täynnä. Vapauta levyltä tilaa ja yritä sitten uudelleen.");
    EXPECT_EQ(pulmat, QStringList{});
    levy->unfill();
    laatikot.clear();
    paina(Qt::Key_Down);
    EXPECT_EQ(laatikot, QStringList{});
    db::Database d = db::OpenDatabase(Globaalit::gdbkvx);
    db::Recordset rs = d.OpenRecordset("SELECT Tuotenumero FROM Tuotteet", db::dbOpenSnapshot);
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Fields(0).text(), "XYZ");
    rs.Close();
    d.Close();
}

// An opening that a full disk stops after the stay has begun ends that stay: its end is written
// as soon as there is room, at the next opening, so that the work-time stamps hold no begun stay
// without its end, whatever the room was when the opening stopped.
TEST_F(TaysiLevyTest, AStayBegunByAnOpeningThatStoppedGetsItsEnd) {
    teeYritys("kaupp", "Kauppa Oy");
    ASSERT_TRUE(Aloitus::Main(QString()));
    settle();
    // Yritys | Vaihda yritys from the order window: back to the list.
    auto vaihdaYritys = [&] {
        QTimer::singleShot(0, [] {
            paina(Qt::Key_Y, Qt::AltModifier);
            paina(Qt::Key_Y);
        });
        for (int i = 0; i < 10; ++i)
            settle();
        ASSERT_TRUE(listaNakyy());
    };
    int pysahtyi = 0;
    for (const qint64 vapaa : {0, 4, 8, 12, 16, 20, 24, 28, 32}) {
        SCOPED_TRACE(QString("%1 KiB free").arg(vapaa).toStdString());
        // The files an opening makes after the stamp are to be made again, so that the disk
        // may fill up after the stay has begun.
        for (const char* tiedosto : {"vamuutos.log", "perusalv.oma", "saramyti.oma"})
            QFile::remove(juuri + "/kaupp/" + tiedosto);
        levy->fill(vapaa * 1024);
        laatikot.clear();
        avaaListasta();
        if (forms::loadedInstance<frmMyyntitilaus>()) {
            levy->unfill();
            vaihdaYritys();
            continue;
        }
        ++pysahtyi;
        levy->unfill();
        avaaListasta();
        ASSERT_NE(forms::loadedInstance<frmMyyntitilaus>(), nullptr);
        vaihdaYritys();
    }
    EXPECT_GT(pysahtyi, 0);
    db::Database d = db::OpenDatabase(juuri + "/kaupp/aikleima.oma");
    db::Recordset rs = d.OpenRecordset("SELECT Alkoi, [Päättyi] FROM Aikaleima", db::dbOpenSnapshot);
    int rivit = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++rivit;
        EXPECT_FALSE(rs.Fields(1).isNull()) << "a stay begun at " << rs.Fields(0).text().toStdString() << " has no end";
    }
    rs.Close();
    d.Close();
    EXPECT_GT(rivit, 9);
}

} // namespace
