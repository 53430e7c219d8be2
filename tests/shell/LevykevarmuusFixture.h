// The fixture of the tests of the backup in pieces and its restore: a company with orders,
// settings and a template, the backup made to a medium folder, the restore as the user picks
// it from the company list, and helpers that read, fill and put back a folder.
#pragma once
#include "shell/Levykevarmuus.h"
#include "tests/shell/VarmuusTestApu.h"

#include "platform/db/Recordset.h"
#include "platform/runtime/TextFile.h"
#include "shell/Kaynnistys.h"
#include "shell/Salasanat.h"
#include "shell/Varmuuskopio.h"
#include "shell/frmYritykset.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QtEndian>

namespace varmuustest {

// Every entry of a folder (hidden ones and those in subfolders included) with its bytes; a
// folder as "<dir>".
inline QMap<QString, QByteArray> kansionSisalto(const QString& kansio, const QStringList& ohita = {".fill"}) {
    QMap<QString, QByteArray> t;
    QDirIterator it(kansio, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QString nimi = p.mid(kansio.size() + 1);
        if (ohita.contains(nimi)) continue;
        QFile f(p);
        t[nimi] = it.fileInfo().isDir() ? QByteArray("<dir>")
                                        : (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return t;
}

// Fills the small file system on `kansio` so that only `vapaa` bytes (whole pages) are left.
inline void jataVapaaksi(testsupport::OwnFileSystem& levy, const QString& kansio, qint64 vapaa) {
    levy.fill();
    QFile f(kansio + "/.fill");
    f.resize(std::max<qint64>(0, f.size() - vapaa));
}

// Puts a folder back as `sisalto` gave it: every entry else removed, every file rewritten.
inline void palautaKansio(const QString& kansio, const QMap<QString, QByteArray>& sisalto) {
    for (const QString& nimi :
         QDir(kansio).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (nimi == ".fill") continue;
        const QString p = kansio + "/" + nimi;
        if (QFileInfo(p).isDir() && !QFileInfo(p).isSymLink())
            QDir(p).removeRecursively();
        else
            QFile::remove(p);
    }
    for (auto it = sisalto.begin(); it != sisalto.end(); ++it) {
        if (it.value() == "<dir>") {
            QDir().mkpath(kansio + "/" + it.key());
            continue;
        }
        QFile f(kansio + "/" + it.key());
        if (f.open(QIODevice::WriteOnly)) f.write(it.value());
    }
}

class Levykevarmuus : public VarmuusTest {
  protected:
    void SetUp() override {
        VarmuusTest::SetUp();
        media = scratch.path() + QStringLiteral("/tikku");
        // Rows of random text, so the compressed database still needs several pieces.
        luoYritys(kanta(), {{1, "10", 40}, {2, "11", 40}}, 200);
        rt::writeLines(company + "perus.oma", {"NIMI = Yritys Oy", "HINNOITTELUTAPA = netto"});
        rt::writeLines(company + "lasku.lom", {"@otsikko Lasku"});
        rt::writeLines(company + "~kesken.tmp", {"työtiedosto"});
        QDir(company).mkpath("ali");
    }

    void TearDown() override {
        Aloitus::yritysluettelonIkkunat() = {};
        Aloitus::salasanaKysely() = {};
        Aloitus::varmuusIkkunat() = {};
        VarmuusTest::TearDown();
    }

    // The backup with pieces of 4 KiB (or the given size), replacing any old one.
    void teeVarmuus(qint64 palakoko = 4096) {
        ui->expectMsgBox("Alikansioita ei varmuuskopioitu: ali");
        ASSERT_TRUE(Aloitus::fe_TeeLevykevarmuus(media, palakoko, "ainapäälle"));
    }

    // The restore as the user reaches it: the company list, its only company selected,
    // Tiedosto | "Palauta varmuuskopio USB-muistista tai kansiosta (vanhentunut tapa)...",
    // Yes to the question and the medium folder picked. `viesti`: what the closing box
    // must say ("" when the restore should go through without one).
    void palautaValikosta(const QString& viesti = {}) {
        Aloitus::asennaYritysluettelonIkkunat();
        auto& lista = forms::instance<frmYritykset>();
        lista.Show();
        ASSERT_EQ(lista.yritykset().size(), 1);
        ASSERT_TRUE(lista.mnuTiedostoPalauta.Visible());
        ui->expectMsgBox("Aloitetaanko varmuuskopion palauttaminen?", forms::vbYes);
        ui->expectFolderDialog(media);
        if (!viesti.isEmpty()) ui->expectMsgBox(viesti);
        ui->pick(lista.mnuTiedostoPalauta);
        lista.Unload();
    }

    // The user opens the company of the list ("Siirry yritykseen"). The work-time stamp it
    // starts is closed again, so that the company folder can be put back for the next case.
    void avaaYritysValikosta() {
        Aloitus::asennaYritysluettelonIkkunat();
        auto& lista = forms::instance<frmYritykset>();
        lista.Show();
        ASSERT_EQ(lista.yritykset().size(), 1);
        ui->click(lista.cmdSiirryYritykseen);
        EXPECT_TRUE(Aloitus::gYritysAvattu);
        if (frmYritykset* auki = forms::loadedInstance<frmYritykset>()) auki->Unload();
        if (EuroBasYht2::gAikaleimaRs && EuroBasYht2::gAikaleimaRs.isOpen())
            EuroBasYht2::gAikaleimaRs.Close();
        if (EuroBasYht2::gAikaleimaDb && EuroBasYht2::gAikaleimaDb.isOpen())
            EuroBasYht2::gAikaleimaDb.Close();
        EuroBasYht2::gAikaleimaRs = {};
        EuroBasYht2::gAikaleimaDb = {};
        Aloitus::gYritysAvattu = false;
    }

    // The files a restore puts in place, each as the user would see it: the database as
    // sqlite3 dumps it, the others as their bytes.
    QMap<QString, QString> varmuuskopioidut() const {
        QMap<QString, QString> t;
        for (const QString& nimi : {QString("Yritys.kvx"), QString("lasku.lom"), QString("perus.oma")})
            t[nimi] = nimi.endsWith(".kvx") ? sqlite(company + nimi)
                                            : QString::fromLatin1(lue(company + nimi).toHex());
        return t;
    }

    // The bytes a restore of the backup in `media` puts in place: the sizes its contents list
    // recorded.
    qint64 palautettavienKoko() const {
        qint64 koko = 0;
        for (const QString& rivi : rt::readLines(media + "/sisalto.txt", rt::CodePage::Utf8))
            if (rivi.startsWith("KOKO = ")) koko += rivi.mid(7).toLongLong();
        return koko;
    }

    // Every entry below the company folder, each as "name: SHA-1 of its bytes" ("name: <dir>"
    // for a folder), sorted.
    QStringList yrityksenTiedostot() const {
        QStringList t;
        QDirIterator it(company, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            const QString tila =
                it.fileInfo().isDir()
                    ? QStringLiteral("<dir>")
                    : QString::fromLatin1(QCryptographicHash::hash(lue(p), QCryptographicHash::Sha1).toHex());
            t << p.mid(company.size()) + QStringLiteral(": ") + tila;
        }
        t.sort();
        return t;
    }

    // The pieces of a file of the backup, in order, and the stream they hold together.
    QStringList palat(const QString& nimi) const {
        return QDir(media).entryList({nimi + ".*"}, QDir::Files, QDir::Name);
    }
    QByteArray virta(const QString& nimi) const {
        QByteArray v;
        for (const QString& p : palat(nimi))
            v += lue(media + "/" + p);
        return v;
    }
    // Writes a stream back into the file's pieces: each keeps its size, the last takes the rest.
    void korvaaVirta(const QString& nimi, const QByteArray& uusi) const {
        const QStringList p = palat(nimi);
        qsizetype kohta = 0;
        for (int i = 0; i < p.size(); ++i) {
            const QString polku = media + "/" + p[i];
            const qsizetype n = i + 1 == p.size() ? uusi.size() : QFileInfo(polku).size();
            kirjoita(polku, uusi.mid(kohta, n));
            kohta = std::min(kohta + n, uusi.size());
        }
    }

    // sisalto.txt as an older program wrote it: without the run's identifier and the
    // checksums, and (ilmanKokoa) without the sizes too.
    void vanhaksi(bool ilmanKokoa = false) const {
        QStringList rivit = rt::readLines(media + "/sisalto.txt", rt::CodePage::Utf8);
        rivit.removeIf([&](const QString& r) {
            return r.startsWith("TUNNISTE = ") || r.startsWith("TARKISTE = ") ||
                   r.startsWith("PALATARKISTE = ") || (ilmanKokoa && r.startsWith("KOKO = "));
        });
        rt::writeLines(media + "/sisalto.txt", rivit, rt::CodePage::Utf8);
    }

    // The restore of the menu (palautaValikosta) in a child of the test whose address space may
    // grow by `muisti` bytes at most and in which no file may grow past `tiedosto` bytes: 0 when
    // it went as expected (the boxes as expected, no report), else 1 and what failed is printed.
    int palautaValikostaRajoin(const QString& viesti, qint64 muisti, qint64 tiedosto) {
        return rajatullaMuistilla(muisti, [&] {
            const testsupport::FileSizeLimit raja(tiedosto);
            palautaValikosta(viesti);
            const QStringList viat = ui->failures() + ui->pendingExpectations() + reportTexts;
            std::fprintf(stderr, "%s\n", qPrintable(viat.join('\n')));
            return viat.isEmpty() && !::testing::Test::HasFailure() ? 0 : 1;
        });
    }

    // The lines of sisalto.txt for one file: this program's, with the run's identifier, the
    // file's size and checksum and each piece's checksum (`palat` is each named piece's bytes);
    // or with `vanha` an older program's, with only the names.
    static QStringList luettelonRivit(const QString& nimi, const QByteArray& tiedosto,
                                      const QList<std::pair<QString, QByteArray>>& palat, bool vanha) {
        QStringList rivit;
        if (!vanha) rivit << "TUNNISTE = 1.2.2027 9:00:00";
        rivit << "TIEDOSTO = " + nimi;
        if (!vanha) rivit << "KOKO = " + QString::number(tiedosto.size()) << "TARKISTE = " + b2(tiedosto);
        for (const auto& [pala, tavut] : palat) {
            rivit << "PALA = " + pala;
            if (!vanha) rivit << "PALATARKISTE = " + b2(tavut);
        }
        return rivit;
    }

    static QString b2(const QByteArray& tavut) {
        return QString::fromLatin1(QCryptographicHash::hash(tavut, QCryptographicHash::Blake2b_256).toHex());
    }

    static QByteArray pituus(quint32 n) {
        QByteArray b(4, '\0');
        qToBigEndian<quint32>(n, b.data());
        return b;
    }

    static QByteArray lue(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void kirjoita(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    static QString sisalto(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<puuttuu>");
    }

    QString media;
};

} // namespace varmuustest
