// The program for the folder-backup tests: a data root of one company "Yritys", left through
// Tiedosto | Lopeta (the automatic backup at quit) or backed up through the company list's
// Tiedosto | Varmuuskopioi yritys..., played as the user on the headless backend; and small
// helpers that read what a backup left.
#pragma once
#include "tests/shell/AloitusNollaus.h"
#include "tests/shell/VarmuusTestApu.h"
#include "tests/support/Lapsiprosessi.h"

#include "foundation/EuroBasYht2.h"
#include "platform/os/FakeOs.h"
#include "platform/runtime/CodePages.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "shell/Ajolukko.h"
#include "shell/Aloitus.h"
#include "shell/Kaynnistys.h"
#include "shell/Salasanat.h"
#include "shell/Tyovaihe.h"
#include "shell/Varmuuskopio.h"
#include "shell/frmMDI.h"
#include "shell/frmVarmuusYhteinen.h"
#include "shell/frmYritykset.h"

#include <QDate>
#include <QDirIterator>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// A named namespace: the unity build puts these tests beside others with helpers of the
// same names.
namespace varmuusohjelma {

using namespace varmuustest;

inline QByteArray tavut(const QString& polku) {
    QFile f(polku);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<puuttuu>");
}

inline void kirjoita(const QString& polku, const QByteArray& sisalto, int tila = 0) {
    QFile f(polku);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << polku.toStdString();
    f.write(sisalto);
    f.close();
    if (tila) ASSERT_EQ(::chmod(QFile::encodeName(polku).constData(), mode_t(tila)), 0);
}

// The mode bits of a file or folder, -1 when there is none.
inline int tila(const QString& polku) {
    struct stat st {};
    if (::lstat(QFile::encodeName(polku).constData(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
}

inline void linkki(const QString& kohde, const QString& nimi, uid_t omistaja = ::geteuid()) {
    ASSERT_EQ(::symlink(QFile::encodeName(kohde).constData(), QFile::encodeName(nimi).constData()), 0)
        << nimi.toStdString();
    ASSERT_EQ(::lchown(QFile::encodeName(nimi).constData(), omistaja, omistaja), 0) << nimi.toStdString();
}

inline void kovaLinkki(const QString& kohde, const QString& nimi) {
    ASSERT_EQ(::link(QFile::encodeName(kohde).constData(), QFile::encodeName(nimi).constData()), 0)
        << nimi.toStdString();
}

// Every entry below a folder (links not followed) with its size or link text and mode.
inline QStringList sisalto(const QString& kansio) {
    QStringList l;
    QDirIterator it(kansio, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        l << QDir(kansio).relativeFilePath(fi.filePath()) + " " +
                 (fi.isSymLink() ? "-> " + fi.symLinkTarget() : QString::number(fi.isDir() ? 0 : fi.size())) +
                 " " + QString::number(tila(fi.filePath()), 8);
    }
    l.sort();
    return l;
}

// The bytes of every plain file below a folder, by its path there.
inline QMap<QString, QByteArray> tiedostot(const QString& kansio) {
    QMap<QString, QByteArray> m;
    QDirIterator it(kansio, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        m.insert(QDir(kansio).relativeFilePath(p), tavut(p));
    }
    return m;
}

constexpr uid_t kToinenTili = 65534;

// What a backup that could not finish says when there was no earlier backup in its folder:
// nothing of earlier backups, there may be none.
inline const QString eiTehty = "Varmuuskopiota ei tehty.";

// A box the user is to see (its text or a part of it) and the answer the user gives.
struct Laatikko {
    Laatikko(const QString& t, int v = forms::vbOK) : teksti(t), vastaus(v) {}
    Laatikko(const char* t, int v = forms::vbOK) : teksti(QString::fromUtf8(t)), vastaus(v) {}
    QString teksti;
    int vastaus;
};
using Laatikot = QList<Laatikko>;

// The program started in a data root of one company "Yritys" (no password, the worker
// known), with the backup settings of the test; nothing is asked at exit but what the
// test expects.
class VarmuusOhjelma : public VarmuusTest {
  protected:
    void SetUp() override {
        VarmuusTest::SetUp();
        m_umask = ::umask(022);
        ::umask(m_umask);
        m_oldHome = qgetenv("HOME");
        koti = scratch.path() + "/koti";
        QDir().mkpath(koti);
        qputenv("HOME", QFile::encodeName(koti));
        ui->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        fakeOs = std::make_unique<os::FakeOs>();
        EuroBasYht2::pulmaHooks().naytaPulma = [this](const QString& report, const QString&) {
            raportit << report;
            reports.append(parse(report));
            return true;
        };
        Aloitus::liitokset().lopetaOhjelma = [] {};
        const QString nimitiedosto = EuroBasYht2::fe_AikaleimaTyontekijanNimitiedosto();
        QDir().mkpath(QFileInfo(nimitiedosto).absolutePath());
        kirjoita(nimitiedosto, "TT\r\n");
        kirjoita(dataRoot + "/varmuus.oma", "ei\r\n");
        Aloitus::se_KirjoitaSalasana(dataRoot + "/konavok.oma", {});
        luoYritys(kanta(), {{1, "10", 2}, {2, "11", 1}});
        kirjoita(company + "perus.oma", "NIMI = Yritys Oy\r\n");
        QDir().mkpath(company + "lomakkeet");
        kirjoita(company + "lomakkeet/lasku.lom", "@otsikko\r\n");
        ulkona = scratch.path() + "/ulkona";
        QDir().mkpath(ulkona);
        asetaAutomaattinen(koti + "/korviovarmuus");
    }
    void TearDown() override {
        shelltest::nollaaAloitus();
        fakeOs.reset();
        qputenv("HOME", m_oldHome);
        ::umask(m_umask);
        VarmuusTest::TearDown();
    }

    void asetaAutomaattinen(const QString& kansio) {
        automaattinen = kansio;
        rt::writeLines(dataRoot + "/varmauto.oma",
                       {"chkTeeAutomaattinenVarmuuskopio = 1", "txtHakemistoon = " + kansio});
    }
    // Where the automatic backup of today goes: the month folder, or the day folder once
    // the month has its backup.
    QString kuukausi() const { return automaattinen + "/" + QDate::currentDate().toString("yyyyMM"); }
    QString paiva() const { return automaattinen + "/" + QDate::currentDate().toString("dd"); }

    // The company opened from the command line, then Tiedosto | Lopeta, Yes; `viestit`: the
    // boxes the backup at quit must show. `avattu` runs while the company is open.
    void avaaJaLopeta(const Laatikot& viestit = {}, const std::function<void()>& avattu = {}) {
        ASSERT_TRUE(Aloitus::Main("Yritys/Yritys.kvx"));
        frmMDI* mdi = forms::loadedInstance<frmMDI>();
        ASSERT_NE(mdi, nullptr);
        if (avattu) avattu();
        ui->expectMsgBox("Lopetetaanko Korvio Tilaustenkäsittely?", forms::vbYes);
        for (const Laatikko& v : viestit)
            ui->expectMsgBox(v.teksti, v.vastaus);
        ui->pick(mdi->mnuTiedostoLopeta);
        EXPECT_TRUE(forms::Forms().empty());
        forms::resetAll();
        Aloitus::se_VapautaAjolukko();
    }
    // The company list's Tiedosto | Varmuuskopioi yritys... into the dated folder under
    // `polku`, made with "Tee varmuuskopio" (or "Testaa varmuuskopiointi"); `viestit`: the
    // boxes the backup must show.
    void varmuuskopioiIkkunasta(const QString& polku, bool testaa = false, const Laatikot& viestit = {}) {
        Aloitus::asennaYritysluettelonIkkunat();
        ASSERT_TRUE(Aloitus::Main());
        // A folder that is not there is made when the user says so.
        if (!QFileInfo(polku).isDir())
            ui->expectMsgBox("Tehdäänkö kansio nyt ja varmuuskopio sinne?", forms::vbYes);
        for (const Laatikko& v : viestit)
            ui->expectMsgBox(v.teksti, v.vastaus);
        frmYritykset* lista = forms::loadedInstance<frmYritykset>();
        ASSERT_NE(lista, nullptr);
        bool nahty = false;
        ui->onModal<frmVarmuusYhteinen>([&](frmVarmuusYhteinen& f) {
            nahty = true;
            f.txtVarmuuspuunPolku.setText("");
            ui->type(f.txtVarmuuspuunPolku, polku);
            ui->click(f.optHakeVVVVKKPP);
            ui->click(testaa ? f.cmdTestaa : f.cmdTeeVarmuuskopio);
            if (f.isLoaded()) ui->click(f.cmdPoistu);
        });
        ui->pick(lista->mnuTiedostoVarmuuskopioi);
        EXPECT_TRUE(nahty);
        ui->clearModalHandlers();
        forms::resetAll();
        Aloitus::se_VapautaAjolukko();
    }
    static QString ikkunanKohde(const QString& polku) {
        return polku + "/" + QDate::currentDate().toString("yyyyMMdd") + "/data/Yritys";
    }

    QString koti;
    QString ulkona;
    QString automaattinen;
    QStringList raportit;
    std::unique_ptr<os::FakeOs> fakeOs;

  private:
    mode_t m_umask = 022;
    QByteArray m_oldHome;
};

} // namespace varmuusohjelma
