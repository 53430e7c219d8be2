// The exports that write a whole file, each run as the user runs it (the file named in its
// dialog), on a disk that refuses it midway and in a program killed at any moment: the DOS
// customer cards, the report to a text file, the newspaper address file, matrix labels to a
// file and the transfer database of sales orders. An export that cannot finish leaves the
// earlier file byte for byte and tells once, in Finnish, which file was not saved, that the
// earlier one is as it was, and why; one that finishes leaves the new file whole. The text
// exports also go where the user names a pipe, a printer port or a file in a drop folder.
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
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>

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

// A process of its own that reads the pipe `putki` as a print spooler does, from before any
// writer comes until the writer closes it, and keeps what came in `tiedosto`. It waits for a
// writer at most `odotus` milliseconds.
class PutkenLukija {
  public:
    PutkenLukija(const QString& putki, const QString& tiedosto, int odotus = 30000) {
        int valmis[2];
        if (::pipe(valmis) != 0) return;
        std::fflush(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(valmis[0]);
            const int fd = ::open(QFile::encodeName(putki).constData(), O_RDONLY | O_NONBLOCK);
            const int ulos = ::open(QFile::encodeName(tiedosto).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            (void)!::write(valmis[1], "x", 1);
            if (fd < 0 || ulos < 0) ::_exit(3);
            for (;;) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, odotus) <= 0) ::_exit(2); // no writer came
                char puskuri[4096];
                const ssize_t n = ::read(fd, puskuri, sizeof puskuri);
                if (n == 0) ::_exit(0); // the writer closed it
                if (n > 0 && ::write(ulos, puskuri, size_t(n)) != n) ::_exit(4);
                if (n < 0 && errno != EAGAIN && errno != EINTR) ::_exit(5);
            }
        }
        ::close(valmis[1]);
        char c;
        (void)!::read(valmis[0], &c, 1);
        ::close(valmis[0]);
    }
    ~PutkenLukija() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    PutkenLukija(const PutkenLukija&) = delete;
    PutkenLukija& operator=(const PutkenLukija&) = delete;

    // 0 once the writer has closed the pipe, 2 when no writer came.
    int odota() {
        int tila = 0;
        if (m_pid <= 0 || ::waitpid(m_pid, &tila, 0) != m_pid) return -1;
        m_pid = -1;
        return WIFEXITED(tila) ? WEXITSTATUS(tila) : -1;
    }

  private:
    pid_t m_pid = -1;
};

bool onPutki(const QString& p) {
    struct stat st {};
    return ::lstat(QFile::encodeName(p).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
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

    // The name picked in the export's save dialog; a file already there is replaced once the
    // user says Yes to the question (a pipe or a port is written into and asks nothing).
    void valitse(const QString& polku) {
        h->expectFileDialog(polku);
        if (QFileInfo(polku).isFile()) h->expectMsgBox("Tiedosto " + polku + " on jo olemassa.", forms::vbYes);
    }

    std::vector<Vienti> viennit() {
        return {
            {"DOS customer cards", "asiakkaat.kto", 16,
             [this](const QString& polku, bool) {
                 valitse(polku);
                 KoTiedosto::TallennaDOSkortistoksi("rivitila");
                 return QString();
             }},
            {"report to a text file", "tilasto.txt", 2037,
             [this](const QString& polku, bool) {
                 valitse(polku);
                 QString leveydet = "4;3;3;3;2;", muodot;
                 EuroBasYhteinen::se_RsLevylleTxt(osoitteet, "Osoitteet", "Kaikki", "", "", leveydet, muodot);
                 return QString();
             }},
            {"newspaper address file", "lehti.001", 12036,
             [this](const QString& polku, bool onnistuu) {
                 valitse(polku);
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
                     // The button is an act of the user: a full disk is told once as it ends, in a
                     // box that names the file and its disk, never in a problem window.
                     if (taysiLevy)
                         h->expectMsgBox(polku + " ei tallennettu, ja aiempi tiedosto on ennallaan. Sen levy (" +
                                         QFileInfo(polku).path() + ") on täynnä.");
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

    // The exports of text, which the user may send to a pipe, a port or a drop folder.
    std::vector<Vienti> tekstiviennit() {
        std::vector<Vienti> v = viennit();
        std::erase_if(v, [](const Vienti& e) { return e.tiedosto.endsWith(".qcx"); });
        return v;
    }
    // What the user was told of a failure: the report's first line, or the error that reached
    // the caller (number and text).
    QString kerrottu(const Vienti& v, const QString& virhe) const {
        return v.koodi ? viestit.join("\n") : virhe;
    }
    static QString virheena(const Vienti& v, int numero, const QString& teksti) {
        return v.koodi ? teksti : QString::number(numero) + " " + teksti;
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
    bool taysiLevy = false; // the export's disk is full (set by the test)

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

            taysiLevy = !vainLuku;
            const QString virhe = v.aja(polku, false);
            taysiLevy = false;

            const int numero = vainLuku ? korvio::err::PermissionDenied : korvio::err::DiskFull;
            const QString syy = vainLuku ? korvio::noWriteAccessMessage(kansio) : korvio::diskFullMessage();
            const QString viesti = "Tiedostoa " + polku + " ei tallennettu, ja aiempi tiedosto on ennallaan. " + syy;
            if (v.tiedosto.endsWith(".qcx") && !vainLuku) {
                // Told in the box above.
                EXPECT_EQ(virhe, "");
                EXPECT_EQ(viestit, QStringList{});
            } else if (v.koodi) {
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

// Each text export to a pipe the user names, as a print spooler keeps one: read by another
// process, the pipe gets every byte of the export and stays a pipe; one that nobody reads is
// told at once, in Finnish; another account's pipe is never opened, however it is read. Nothing
// is left beside it.
TEST_F(Viennit, AnExportToAPipeTheUserNamedGoesThroughItOrIsToldAtOnce) {
    aineisto(40);
    const QString saatu = scratch.path() + "/saatu";
    for (const Vienti& v : tekstiviennit()) {
        SCOPED_TRACE(v.nimi.toStdString());
        const QByteArray odotettu = uusi(v);
        const QString kansio = scratch.path() + "/putket";
        QDir(kansio).removeRecursively();
        QDir().mkpath(kansio);
        const QString putki = kansio + "/" + v.tiedosto;
        ASSERT_EQ(::mkfifo(QFile::encodeName(putki).constData(), 0600), 0);
        {
            PutkenLukija lukija(putki, saatu);
            reports.clear();
            EXPECT_EQ(v.aja(putki, true), "");
            EXPECT_TRUE(reports.isEmpty()) << raportit();
            EXPECT_EQ(lukija.odota(), 0);
            EXPECT_EQ(tavut(saatu), odotettu);
        }

        reports.clear();
        viestit.clear();
        QElapsedTimer kello;
        kello.start();
        const QString virhe = v.aja(putki, false);
        EXPECT_LT(kello.elapsed(), 5000);
        EXPECT_EQ(kerrottu(v, virhe), virheena(v, 75, rt::pipeNobodyReadsMessage(putki)));

        ASSERT_EQ(::lchown(QFile::encodeName(putki).constData(), 65534, 65534), 0);
        {
            PutkenLukija lukija(putki, saatu, 300);
            reports.clear();
            viestit.clear();
            const QString virhe = v.aja(putki, false);
            EXPECT_EQ(kerrottu(v, virhe), virheena(v, 75, rt::othersPipeOrDeviceMessage(putki)));
            EXPECT_EQ(lukija.odota(), 2);
            EXPECT_EQ(tavut(saatu), "");
        }
        EXPECT_TRUE(onPutki(putki));
        EXPECT_EQ(kaikki(kansio), QStringList{v.tiedosto});
    }
}

// The labels to a printer port the user names: a character device in a folder the user may not
// write. A terminal stands in for the port, so that every byte is read at its other end; a node
// of the null device in another account's folder stays the device it is, neither replaced (as
// the superuser) nor refused (as a user without the superuser's rights).
TEST_F(Viennit, TheLabelsGoToAPrinterPortWhereItStands) {
    aineisto(5);
    const std::vector<Vienti> kaikkiViennit = viennit();
    const Vienti& tarrat = *std::find_if(kaikkiViennit.begin(), kaikkiViennit.end(),
                                         [](const Vienti& v) { return v.tiedosto == "tarrat.prn"; });
    const QByteArray odotettu = uusi(tarrat);

    const int paa = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (paa < 0 || ::grantpt(paa) != 0 || ::unlockpt(paa) != 0) GTEST_SKIP() << "no terminals here";
    const QString portti = QString::fromLocal8Bit(::ptsname(paa));
    const int toinenPaa = ::open(QFile::encodeName(portti).constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(toinenPaa, 0);
    termios tila {};
    ASSERT_EQ(::tcgetattr(toinenPaa, &tila), 0);
    ::cfmakeraw(&tila); // the bytes as they are, as a printer port takes them
    ASSERT_EQ(::tcsetattr(toinenPaa, TCSANOW, &tila), 0);
    EXPECT_EQ(tarrat.aja(portti, true), "");
    QByteArray saatu;
    for (pollfd p{paa, POLLIN, 0}; saatu.size() < odotettu.size() && ::poll(&p, 1, 2000) > 0;) {
        char puskuri[4096];
        const ssize_t n = ::read(paa, puskuri, sizeof puskuri);
        if (n <= 0) break;
        saatu.append(puskuri, n);
    }
    EXPECT_EQ(saatu, odotettu);
    ::close(toinenPaa);
    ::close(paa);

    const QString kansio = scratch.path() + "/laitteet";
    QDir().mkpath(kansio);
    ASSERT_EQ(::chown(QFile::encodeName(kansio).constData(), 4242, 4242), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(kansio).constData(), 0755), 0);
    const QString laite = kansio + "/lp0";
    if (::mknod(QFile::encodeName(laite).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no rights to make a device node here";
    const auto onLaite = [&] {
        struct stat st {};
        return ::lstat(QFile::encodeName(laite).constData(), &st) == 0 && S_ISCHR(st.st_mode);
    };
    EXPECT_EQ(tarrat.aja(laite, true), "");
    EXPECT_TRUE(onLaite());
    EXPECT_EQ(testsupport::ilmanYlikayttajanOikeuksia([&] { return tarrat.aja(laite, true).isEmpty() ? 0 : 1; }), 0);
    EXPECT_TRUE(onLaite());
    EXPECT_EQ(kaikki(kansio), QStringList{"lp0"});
}

// A file the user may write in a folder the user may not write (a drop folder that another
// account keeps): each text export writes it where it stands, as the previous release did. One
// that the disk stops midway says that the file may be partly written.
TEST_F(Viennit, AnExportToAFileInADropFolderIsWrittenWhereItStands) {
    aineisto(40);
    const QByteArray vanha = QByteArray("EDELLINEN VIENTI\r\n").repeated(257);
    const QString tulos = scratch.path() + "/tulos.txt";
    for (const Vienti& v : tekstiviennit()) {
        const QByteArray odotettu = uusi(v);
        ASSERT_GT(odotettu.size(), 1000) << v.nimi.toStdString();
        const QString kansio = scratch.path() + "/pudotus";
        QDir(kansio).removeRecursively();
        QDir().mkpath(kansio);
        const QString polku = kansio + "/" + v.tiedosto;
        for (const bool taysi : {false, true}) {
            SCOPED_TRACE(v.nimi.toStdString() + (taysi ? ", stopped by the disk" : ""));
            kirjoita(polku, vanha);
            for (const QString& p : {kansio, polku})
                ASSERT_EQ(::chown(QFile::encodeName(p).constData(), 4242, 4242), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(kansio).constData(), 0755), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(polku).constData(), 0666), 0);
            const int rc = testsupport::ilmanYlikayttajanOikeuksia([&] {
                if (::access(QFile::encodeName(kansio).constData(), W_OK) == 0) return 100;
                reports.clear();
                viestit.clear();
                QString virhe;
                {
                    std::optional<testsupport::FileSizeLimit> raja;
                    if (taysi) raja.emplace(1000);
                    virhe = v.aja(polku, !taysi);
                }
                QFile f(tulos);
                if (!f.open(QIODevice::WriteOnly)) return 101;
                f.write(kerrottu(v, virhe).toUtf8());
                return 0;
            });
            ASSERT_EQ(rc, 0);
            const QString kerrottuLapselle = QString::fromUtf8(tavut(tulos));
            if (taysi) {
                EXPECT_EQ(kerrottuLapselle,
                          virheena(v, korvio::err::DiskFull,
                                   rt::partlyWrittenMessage(polku, korvio::diskFullMessage(), true)));
                EXPECT_NE(tavut(polku), vanha);
            } else {
                EXPECT_EQ(kerrottuLapselle, "");
                EXPECT_EQ(tavut(polku), odotettu);
            }
            EXPECT_EQ(kaikki(kansio), QStringList{v.tiedosto});
        }
    }
}

// Each export onto a USB stick formatted exFAT or FAT and mounted as a desktop mounts one (its
// folders 0755, or 0777 with no mask), where modes cannot be set: a new file, and one over an
// earlier file, is written whole with nothing left beside it; on a full stick the earlier file
// stays as it was, told once, and nothing of the failed run is left behind.
TEST_F(Viennit, AnExportOntoAFatOrExfatStickWorksAsOnAnyFolder) {
    aineisto(40);
    const QByteArray vanha = QByteArray("EDELLINEN VIENTI\r\n").repeated(257);
    const std::vector<Vienti> kaikkiViennit = viennit();
    std::vector<QByteArray> odotetut;
    for (const Vienti& v : kaikkiViennit)
        odotetut.push_back(uusi(v));
    const struct {
        const char* nimi;
        testsupport::UsbStick::Format muoto;
        unsigned maski;
    } tikut[] = {
        {"exFAT 0755", testsupport::UsbStick::Format::Exfat, 022},
        {"exFAT 0777", testsupport::UsbStick::Format::Exfat, 0},
        {"FAT 0755", testsupport::UsbStick::Format::Fat, 022},
        {"FAT 0777", testsupport::UsbStick::Format::Fat, 0},
    };
    for (const auto& t : tikut) {
        const QString kansio = scratch.path() + "/tikku";
        testsupport::UsbStick tikku(kansio, t.muoto, 16 << 20, t.maski, ::geteuid());
        if (!tikku.ok()) GTEST_SKIP() << tikku.why().toStdString();
        for (size_t i = 0; i < kaikkiViennit.size(); ++i) {
            const Vienti& v = kaikkiViennit[i];
            SCOPED_TRACE(std::string(t.nimi) + ", " + v.nimi.toStdString());
            const QString polku = kansio + "/" + v.tiedosto;
            for (const bool aiempi : {false, true}) {
                // The transfer export's window asks before it replaces a file; its run answers.
                if (!aiempi && v.tiedosto.endsWith(".qcx")) continue;
                QFile::remove(polku);
                if (aiempi) kirjoita(polku, vanha);
                reports.clear();
                viestit.clear();
                EXPECT_EQ(v.aja(polku, true), "");
                EXPECT_EQ(viestit, QStringList{});
                EXPECT_EQ(tavut(polku), odotetut[i]);
                EXPECT_EQ(kaikki(kansio), QStringList{v.tiedosto});
            }
            // fusefat, the FAT of these tests, cannot write a file over again: the earlier file is
            // made anew.
            QFile::remove(polku);
            kirjoita(polku, vanha);
            tikku.fill();
            reports.clear();
            viestit.clear();
            taysiLevy = true;
            const QString virhe = v.aja(polku, false);
            taysiLevy = false;
            tikku.unfill();
            const QString viesti = "Tiedostoa " + polku + " ei tallennettu, ja aiempi tiedosto on ennallaan. " +
                                   korvio::diskFullMessage();
            if (v.tiedosto.endsWith(".qcx"))
                EXPECT_EQ(kerrottu(v, virhe), ""); // told in the box of the act
            else
                EXPECT_EQ(kerrottu(v, virhe), virheena(v, korvio::err::DiskFull, viesti));
            EXPECT_EQ(tavut(polku), vanha);
            EXPECT_EQ(kaikki(kansio), QStringList{v.tiedosto});
            QFile::remove(polku);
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
