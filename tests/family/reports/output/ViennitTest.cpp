// The exports that write a whole file, each run as the user runs it (the file named in its
// dialog), on a disk that refuses it midway and in a program killed at any moment: the DOS
// customer cards, the report to a text file, the newspaper address file, matrix labels to a
// file and the transfer database of sales orders. An export that cannot finish leaves the
// earlier file byte for byte and tells once, in Finnish, which file was not saved, that the
// earlier one is as it was, and why; one that finishes leaves the new file whole.
#include "tests/family/reports/printing/PerhetulosteFixture.h"

#include "family/reports/output/Matriisitarrat.h"
#include "family/reports/output/RsLevylle.h"
#include "registers/KoSiirto.h"
#include "shell/frmMDI.h"
#include "shell/frmSiirtoVie.h"
#include "tests/support/Lapsiprosessi.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <csignal>

using namespace perhetuloste;

namespace {

// Runs `tehtava` in a forked child of the test program and ends the child with SIGKILL once
// `mikrosekuntia` have passed; true when the kill ended it (false when it had ended before).
bool tapetaanKesken(const std::function<void()>& tehtava, qint64 mikrosekuntia) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            tehtava();
        } catch (...) {
        }
        ::_exit(0);
    }
    if (pid < 0) return false;
    ::usleep(useconds_t(mikrosekuntia));
    ::kill(pid, SIGKILL);
    int tila = 0;
    ::waitpid(pid, &tila, 0);
    return WIFSIGNALED(tila) && WTERMSIG(tila) == SIGKILL;
}

// One export as the user starts it: the file chosen, the questions on the way answered.
// `onnistuu`: the run is meant to go through (its closing box is expected). The text of an
// error that reaches the caller (the matrix labels report to theirs) comes back.
struct Vienti {
    QString nimi;
    QString tiedosto; // the name the user gives the file
    int koodi;        // the location code of its report; 0 when the error reaches the caller
    std::function<QString(const QString& polku, bool onnistuu)> aja;
};

class Viennit : public PerhetulosteTest {
  protected:
    void SetUp() override {
        PerhetulosteTest::SetUp();
        // The whole text of every report, its first line being what the user reads.
        EuroBasYht2::pulmaHooks().naytaPulma = [this](const QString& raportti, const QString&) {
            reports.append(testsupport::jasennaRaportti(raportti));
            viestit.append(raportti.section("\r\n", 0, 0));
            return true;
        };
        forms::instance<frmMDI>().Show();
    }
    void TearDown() override {
        osoitteet = db::Recordset();
        h->clearModalHandlers();
        PerhetulosteTest::TearDown();
    }

    // n customers, n addresses (the report, the newspaper list and the labels read them) and
    // n sales orders of two rows.
    void aineisto(int n) {
        kanta.Execute("CREATE TABLE Osoitteet (nimi TEXT(40), lisanimi TEXT(40), osoite TEXT(40), paikka TEXT(40), "
                      "summa DOUBLE)");
        kanta.BeginTrans();
        for (int i = 1; i <= n; ++i) {
            const QString s = QString::number(i);
            kanta.Execute("INSERT INTO Asiakkaat (Nimi, Numero, Osoite, Paikka) VALUES ('Äijälä " + s + "', '" + s +
                          "', 'Katu " + s + "', '00100 Helsinki')");
            kanta.Execute("INSERT INTO Osoitteet VALUES ('Äijälä " + s + "', 'c/o Öberg', 'Katu " + s +
                          "', '" + QString::number(10000 + i % 900) + " Kylä', " + s + ".25)");
            kanta.Execute("INSERT INTO Myyntitilausotsikot (Tunniste, Tila, Tilausnumero, [Tilaajan nimi]) VALUES ('" +
                          s + "', 'myyntitilaus', '" + s + "', 'Asiakas " + s + "')");
            for (int r = 1; r <= 2; ++r)
                kanta.Execute("INSERT INTO Myyntitilausrivit (Tunniste, Tilausnumero, Tuotenumero, [Määrä]) VALUES ('" +
                              s + "', '" + s + "', 'T" + QString::number(r) + "', " + QString::number(r) + ")");
        }
        kanta.CommitTrans();
        avaa("Asiakkaat", "ak");
        osoitteet = kanta.OpenRecordset("Osoitteet", db::dbOpenDynaset);
        m_riveja = n;
    }

    std::vector<Vienti> viennit() {
        return {
            {"DOS customer cards", "asiakkaat.kto", 16,
             [this](const QString& polku, bool) {
                 h->expectFileDialog(polku);
                 KoTiedosto::TallennaDOSkortistoksi("rivitila");
                 return QString();
             }},
            {"report to a text file", "tilasto.txt", 2037,
             [this](const QString& polku, bool) {
                 h->expectFileDialog(polku);
                 QString leveydet = "4;3;3;3;2;", muodot;
                 EuroBasYhteinen::se_RsLevylleTxt(osoitteet, "Osoitteet", "Kaikki", "", "", leveydet, muodot);
                 return QString();
             }},
            {"newspaper address file", "lehti.001", 12036,
             [this](const QString& polku, bool onnistuu) {
                 h->expectFileDialog(polku);
                 if (onnistuu) h->expectMsgBox("Tallennettu " + QString::number(m_riveja) + " kpl");
                 EuroBasYhteinen::se_rsTallennaLakana(osoitteet);
                 return QString();
             }},
            {"matrix labels to a file", "tarrat.prn", 0,
             [this](const QString& polku, bool) {
                 if (m_riveja > 12) h->expectMsgBox("Tulostetaanko kohdistus/otsikkotarra", forms::vbNo);
                 try {
                     EuroBasYhteinen::se_rsTarratMatriisille(osoitteet, polku, 6, {0, 0, 1, 2, 3});
                 } catch (const korvio::RuntimeError& e) {
                     return QString::number(e.number) + " " + e.description;
                 }
                 return QString();
             }},
            {"transfer export", "siirto.qcx", 9109,
             [this](const QString& polku, bool) {
                 h->onModal<frmSiirtoVie>([&](frmSiirtoVie& f) {
                     f.txtNumerosta.setText("");
                     h->type(f.txtNumerosta, "1");
                     f.txtNumeroon.setText("");
                     h->type(f.txtNumeroon, "999999");
                     f.txtSiirtoTiedosto.setText("");
                     h->type(f.txtSiirtoTiedosto, polku);
                     h->expectMsgBox("Haluatko varmasti viedä sen tilalle?", forms::vbYes);
                     h->click(f.cmdVie);
                     if (f.isLoaded()) h->click(f.cmdPeruuta);
                 });
                 frmSiirtoVie::avaa();
                 return QString();
             }},
        };
    }

    // The file a whole run of the export makes, written into a folder of its own.
    QByteArray uusi(const Vienti& v) {
        const QString kansio = scratch.path() + "/viite";
        QDir().mkpath(kansio);
        const QString polku = kansio + "/" + v.tiedosto;
        kirjoita(polku, "edellinen");
        reports.clear();
        EXPECT_EQ(v.aja(polku, true), "");
        EXPECT_TRUE(reports.isEmpty()) << raportit();
        return tavut(polku);
    }

    // The names a user sees in a folder (the hidden work folder of a write that was killed is
    // cleared by a later write there).
    static QStringList nakyvat(const QString& kansio) {
        return QDir(kansio).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }
    static QStringList kaikki(const QString& kansio) {
        return QDir(kansio).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    db::Recordset osoitteet;
    QStringList viestit;

  private:
    int m_riveja = 0;
};

// A full disk and a read-only folder under each export, over an earlier file of 4,626 bytes:
// the earlier file stays byte for byte with nothing beside it, one Finnish message names the
// file, says that it was not saved and that the earlier one is as it was, and why (61 for the
// full disk, 70 for the folder), and nothing says "Tallennettu". With room again the same
// export writes the new file whole.
TEST_F(Viennit, AnExportThatCannotBeWrittenLeavesTheEarlierFileAndTellsWhyOnce) {
    aineisto(40);
    const QByteArray vanha = QByteArray("EDELLINEN VIENTI\r\n").repeated(257);
    ASSERT_EQ(vanha.size(), 4626);
    for (const Vienti& v : viennit()) {
        const QByteArray odotettu = uusi(v);
        ASSERT_FALSE(odotettu.isEmpty()) << v.nimi.toStdString();
        for (const bool vainLuku : {false, true}) {
            SCOPED_TRACE(v.nimi.toStdString() + (vainLuku ? ", read-only folder" : ", full disk"));
            testsupport::ScratchDir oma;
            const QString kansio = oma.file("levy");
            testsupport::OwnFileSystem levy(kansio, 2 << 20);
            if (!levy.ok()) GTEST_SKIP() << "no rights to mount a file system of its own here";
            const QString polku = kansio + "/" + v.tiedosto;
            kirjoita(polku, vanha);
            if (vainLuku)
                ASSERT_TRUE(levy.makeReadOnly());
            else
                levy.fill();
            const QStringList ennen = kaikki(kansio);
            reports.clear();
            viestit.clear();
            const qsizetype laatikot = h->shownBoxes().size();

            const QString virhe = v.aja(polku, false);

            const int numero = vainLuku ? korvio::err::PermissionDenied : korvio::err::DiskFull;
            const QString syy = vainLuku ? korvio::noWriteAccessMessage(kansio) : korvio::diskFullMessage();
            const QString viesti = "Tiedostoa " + polku + " ei tallennettu, ja aiempi tiedosto on ennallaan. " + syy;
            if (v.koodi) {
                EXPECT_EQ(virhe, "");
                EXPECT_EQ(viestit, QStringList{viesti});
                ASSERT_EQ(reports.size(), 1);
                EXPECT_EQ(reports[0].koodi, v.koodi);
                EXPECT_EQ(reports[0].virhe, numero);
            } else {
                EXPECT_EQ(viestit, QStringList{});
                EXPECT_EQ(virhe, QString::number(numero) + " " + viesti);
            }
            EXPECT_FALSE(h->shownBoxes().mid(laatikot).join('\n').contains("Tallennettu"));
            EXPECT_EQ(tavut(polku), vanha);
            EXPECT_EQ(kaikki(kansio), ennen);

            if (!vainLuku) {
                levy.unfill();
                reports.clear();
                EXPECT_EQ(v.aja(polku, true), "");
                EXPECT_TRUE(reports.isEmpty()) << raportit();
                EXPECT_EQ(tavut(polku), odotettu);
            }
        }
    }
}

// Each export of a few megabytes, run in a child of the test that is killed at a random moment
// of it, twenty times: after every kill the file holds either the earlier export byte for
// byte or the new one whole, never part of one, and no half-made file lies beside it.
TEST_F(Viennit, AnExportKilledAtAnyMomentLeavesTheEarlierFileOrTheNewOneWhole) {
    aineisto(3000);
    const QByteArray vanha = QByteArray("EDELLINEN VIENTI\r\n").repeated(1000);
    const quint32 siemen = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(siemen));
    QRandomGenerator arpa(siemen);
    for (const Vienti& v : viennit()) {
        SCOPED_TRACE(v.nimi.toStdString());
        const QByteArray odotettu = uusi(v);
        const QString kansio = scratch.path() + "/usb";
        QDir(kansio).removeRecursively();
        QDir().mkpath(kansio);
        const QString polku = kansio + "/" + v.tiedosto;

        // How long a whole run takes in a child.
        kirjoita(polku, vanha);
        QElapsedTimer kello;
        kello.start();
        ASSERT_EQ(testsupport::lapsessa([] {}, [&] { return v.aja(polku, true).isEmpty() ? 0 : 1; }), 0);
        const qint64 kesto = kello.nsecsElapsed() / 1000;
        ASSERT_EQ(tavut(polku), odotettu);

        int vanhoja = 0, uusia = 0;
        for (int kerta = 0; kerta < 20; ++kerta) {
            kirjoita(polku, vanha);
            const qint64 viive = qint64(arpa.bounded(double(kesto) * 1.1));
            tapetaanKesken([&] { v.aja(polku, true); }, viive);
            const QByteArray jai = tavut(polku);
            if (jai == vanha)
                ++vanhoja;
            else if (jai == odotettu)
                ++uusia;
            else
                ADD_FAILURE() << "killed after " << viive << " µs of " << kesto << ": " << jai.size() << " bytes, neither file";
            EXPECT_EQ(nakyvat(kansio), QStringList{v.tiedosto}) << "killed after " << viive << " µs";
        }
        std::printf("%s: %d kills left the earlier file, %d the new one (a whole run %lld µs)\n",
                    qPrintable(v.nimi), vanhoja, uusia, static_cast<long long>(kesto));
    }
}

} // namespace
