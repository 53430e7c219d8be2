// A folder picked for a backup in pieces, or for its restore, through a link in a folder that
// the group shares, played as two real accounts: the user (Anna) and another account of the
// group (Bertta) who has left a link there leading to Anna's private folder. Another account's
// link is refused, naming it, and nothing behind it is written or read; Anna's own link leads on.
#include "family/reports/tools/AloitusOstoreskontra.h"

#include "foundation/Globaalit.h"
#include "platform/runtime/TextFile.h"
#include "shell/Kaynnistys.h"
#include "shell/Levykevarmuus.h"
#include "tests/support/Lapsiprosessi.h"
#include "tests/support/YritysFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kAnna = 61031;   // the user
constexpr uid_t kBertta = 61032; // another account of the group
constexpr gid_t kRyhma = 61030;  // the group that shares the folder

class VarmuuskansionLinkit : public testsupport::YritysTesti {
  protected:
    void SetUp() override {
        YritysTesti::SetUp();
        if (::geteuid() != 0) GTEST_SKIP() << "two accounts are needed";
        // The links are named as reached, by real folders.
        pohja = QFileInfo(scratch.path()).canonicalFilePath();
        ASSERT_EQ(::chmod(QFile::encodeName(pohja).constData(), 0711), 0);
        koti = pohja + "/anna";
        yritys = koti + "/Yritys";
        osto = koti + "/Osto";
        salainen = koti + "/salainen";
        jaettu = pohja + "/jaettu";
        QDir().mkpath(jaettu);
        ASSERT_EQ(::chown(QFile::encodeName(jaettu).constData(), 0, kRyhma), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(jaettu).constData(), 02770), 0);
    }

    // Anna's home as it was: her company, her purchase ledger and her private folder, the last
    // holding an older backup in pieces of her company (made from "Vanha Oy"); the company now
    // says "Uusi Oy".
    void kotiAlusta() {
        QDir(koti).removeRecursively();
        for (const QString& k : {yritys, osto, salainen, koti + "/tmp"}) QDir().mkpath(k);
        kirjoita(osto + "/Osto.qex", "ostoreskontra");
        kirjoita(osto + "/myyja.kvm", "myyjät");
        kirjoita(osto + "/perus.oma", "NIMI = Osto\r\n");
        omista(koti);
        ASSERT_EQ(::chmod(QFile::encodeName(koti).constData(), 0700), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(salainen).constData(), 0700), 0);
        ASSERT_EQ(tilina([&] {
                      kirjoita(yritys + "/perus.oma", "NIMI = Vanha Oy\r\n");
                      QString kohde = salainen;
                      const auto tulos = Aloitus::fe_VarmuuskopioiTiedostot(kohde, yritys, {"perus.oma"}, 4096,
                                                                             "ainapäälle", false);
                      kirjoita(yritys + "/perus.oma", "NIMI = Uusi Oy\r\n");
                      return tulos.tila == Aloitus::Varmuuskopiointi::Valmis ? QString("ok") : QString("no backup");
                  }),
                  "ok");
    }

    // The link `nimi` to `kohde`, made by `omistaja`.
    static void linkki(const QString& kohde, const QString& nimi, uid_t omistaja) {
        QFile::remove(nimi);
        ASSERT_EQ(::symlink(QFile::encodeName(kohde).constData(), QFile::encodeName(nimi).constData()), 0);
        ASSERT_EQ(::lchown(QFile::encodeName(nimi).constData(), omistaja, omistaja), 0);
    }

    static void kirjoita(const QString& polku, const QByteArray& tavut) {
        QFile f(polku);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << polku.toStdString();
        f.write(tavut);
    }

    static void omista(const QString& kansio) {
        ASSERT_EQ(::chown(QFile::encodeName(kansio).constData(), kAnna, kAnna), 0);
        for (QDirIterator it(kansio, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), kAnna, kAnna), 0);
    }

    // Every entry below `kansio` with its bytes ("<dir>" for a folder).
    static QMap<QString, QByteArray> sisalto(const QString& kansio) {
        QMap<QString, QByteArray> t;
        for (QDirIterator it(kansio, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString p = it.next();
            QFile f(p);
            t[p.mid(kansio.size())] =
                it.fileInfo().isDir() ? QByteArray("<dir>") : (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
        return t;
    }

    // Runs `tyo` as Anna, a member of the group, with her company open; gives "ok" when every
    // box came as expected and nothing was reported, else what went wrong.
    QString tilina(const std::function<QString()>& tyo) {
        return testsupport::tililla(kAnna, kRyhma, koti, [&] {
            Aloitus::se_AsetaLuontioikeudet();
            Globaalit::gFirmanPolku = yritys + "/";
            Globaalit::gTempKansio = koti + "/tmp/";
            const QString tulos = tyo();
            QStringList viat = h->failures() + h->pendingExpectations();
            for (const auto& r : reports)
                viat << QString("report %1 %2 %3").arg(r.koodi).arg(r.moduuli, r.rutiini);
            return viat.isEmpty() ? tulos : viat.join('\n');
        });
    }

    QString pohja, koti, yritys, osto, salainen, jaettu;
};

// The backup in pieces, the purchase ledger's backup and the restore, each given the folder
// `jaettu/varmuus` in the folder dialog: a link there to Anna's private folder. Bertta's link is
// refused with the message naming it and the pick counts as cancelled: her private folder and her
// company stay as they were. Anna's own link leads on: the backup lands in her private folder, and
// the restore takes the older backup there.
TEST_F(VarmuuskansionLinkit, AFolderPickedThroughAnotherAccountsLinkIsRefusedAndTheUsersOwnLeadsOn) {
    const QString valittu = jaettu + "/varmuus";
    const QString kielto = rt::chosenLinkMessage(valittu);
    struct Reitti {
        const char* nimi;
        std::function<QString(bool)> aja; // plays the user; the argument: the link is refused
        // What Anna's own link leads to: the private folder as it was before, and as it is now.
        std::function<void(const QMap<QString, QByteArray>&, const QMap<QString, QByteArray>&)> omaLinkki;
    } const reitit[] = {
        {"the backup in pieces (Tiedosto | Varmuuskopioi, levykkeelle)",
         [&](bool kielletty) {
             h->expectFolderDialog(valittu);
             if (kielletty) {
                 h->expectMsgBox(kielto);
             } else {
                 h->expectInputBox("Palan enimmäiskoko", "1,44");
                 h->expectMsgBox("Varmuuskopiointi suoritettu.");
             }
             return Aloitus::TeeVarmuuskopioUusi("ainapäälle") != kielletty ? QString("ok") : QString("wrong result");
         },
         [&](const QMap<QString, QByteArray>& ennen, const QMap<QString, QByteArray>& nyt) {
             EXPECT_NE(nyt.value("/sisalto.txt"), ennen.value("/sisalto.txt"));
             EXPECT_TRUE(nyt.contains("/perus.oma.002"));
         }},
        {"the purchase ledger's backup",
         [&](bool kielletty) {
             h->onModal<frmVarmuuskopioKohde>([this](frmVarmuuskopioKohde& d) {
                 h->click(d.cmdValitse);
                 h->click(d.cmdOK);
             });
             h->expectFolderDialog(valittu);
             if (kielletty) {
                 h->expectMsgBox(kielto);
             } else {
                 // The folder holds Anna's older backup.
                 h->expectMsgBox("Korvataanko vanha varmuuskopio?", forms::vbYes);
                 h->expectMsgBox("Varmuuskopiointi suoritettu.");
             }
             Aloitus::TeeVarmuuskopio(osto);
             return QString("ok");
         },
         [&](const QMap<QString, QByteArray>&, const QMap<QString, QByteArray>& nyt) {
             EXPECT_TRUE(nyt.contains("/Osto.qex.001"));
         }},
        {"the restore (Tiedosto | Palauta varmuuskopio)",
         [&](bool kielletty) {
             h->expectMsgBox("Aloitetaanko varmuuskopion palauttaminen?", forms::vbYes);
             h->expectFolderDialog(valittu);
             if (kielletty) h->expectMsgBox(kielto);
             Aloitus::PalautaVarmuuskopio(yritys);
             return QString("ok");
         },
         [&](const QMap<QString, QByteArray>& ennen, const QMap<QString, QByteArray>& nyt) {
             EXPECT_TRUE(nyt == ennen);
             EXPECT_EQ(sisalto(yritys).value("/perus.oma"), "NIMI = Vanha Oy\r\n");
         }},
    };
    const struct {
        const char* nimi;
        uid_t omistaja;
    } linkit[] = {{"Bertta's link", kBertta}, {"Anna's own link", kAnna}};
    for (const auto& r : reitit) {
        for (const auto& l : linkit) {
            SCOPED_TRACE(std::string(r.nimi) + ", " + l.nimi);
            kotiAlusta();
            linkki(salainen, valittu, l.omistaja);
            const bool kielletty = l.omistaja != kAnna;
            const QMap<QString, QByteArray> salainenEnnen = sisalto(salainen);
            const QMap<QString, QByteArray> yritysEnnen = sisalto(yritys);
            EXPECT_EQ(tilina([&] { return r.aja(kielletty); }).toStdString(), "ok");
            if (kielletty) {
                EXPECT_TRUE(sisalto(salainen) == salainenEnnen) << sisalto(salainen).keys().join(", ").toStdString();
                EXPECT_TRUE(sisalto(yritys) == yritysEnnen);
            } else {
                r.omaLinkki(salainenEnnen, sisalto(salainen));
            }
            EXPECT_TRUE(QFileInfo(valittu).isSymLink());
        }
    }
}

// The routines themselves hold the rule, whoever calls them with a folder: given a folder
// reached through Bertta's link (the link at the folder, or a folder link on the way, as after
// a pick that another account changed), the backup in pieces stops with the message naming the
// link and the restore refuses with it; nothing of Anna's private folder or company changes.
TEST_F(VarmuuskansionLinkit, TheBackupAndTheRestoreRefuseAnotherAccountsLinkWhoeverCallsThem) {
    const struct {
        const char* nimi;
        QString linkki;  // Bertta's link
        QString minne;   // where it leads
        QString kansio;  // the folder given to the routines
    } tapaukset[] = {
        {"the link at the folder", jaettu + "/varmuus", salainen, jaettu + "/varmuus"},
        {"a folder link on the way", jaettu + "/tikku", koti, jaettu + "/tikku/salainen"},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        kotiAlusta();
        QFile::remove(jaettu + "/varmuus");
        QFile::remove(jaettu + "/tikku");
        linkki(t.minne, t.linkki, kBertta);
        const QString kielto = rt::chosenLinkMessage(t.linkki);
        const QMap<QString, QByteArray> salainenEnnen = sisalto(salainen);
        const QMap<QString, QByteArray> yritysEnnen = sisalto(yritys);
        EXPECT_EQ(tilina([&] {
                      h->expectMsgBox(kielto);
                      QString kohde = t.kansio;
                      const auto tulos =
                          Aloitus::fe_VarmuuskopioiTiedostot(kohde, yritys, {"perus.oma"}, 4096, "ainapäälle", false);
                      if (tulos.tila != Aloitus::Varmuuskopiointi::Keskeytetty) return QString("the backup went on");
                      const QString syy = Aloitus::fe_PalautaKansiosta(t.kansio, yritys);
                      return syy == kielto ? QString("ok") : "the restore said: " + syy;
                  }).toStdString(),
                  "ok");
        EXPECT_TRUE(sisalto(salainen) == salainenEnnen) << sisalto(salainen).keys().join(", ").toStdString();
        EXPECT_TRUE(sisalto(yritys) == yritysEnnen);
    }
}

} // namespace
