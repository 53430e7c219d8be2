// Saving the print preview as a PDF file, played as the user: "Tallenna PDF..." clicked, the
// name put into the save dialog's name box and Enter pressed, a question of replacing a file
// answered Yes. The name is written as every name the user picks: another account's link at it or on
// the way is refused naming it, with nothing written through it; the user's own link leads to
// the file it points to; a failure is told in the runtime's Finnish words, naming the file.
#include "platform/print/PreviewWindow.h"
#include "platform/runtime/TextFile.h"
#include "tests/platform/print/PrintTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace print;
using printtest::PrinterTest;
using printtest::runTool;

namespace {

constexpr uid_t kToinen = 65534; // another account

QByteArray lue(const QString& polku) {
    QFile f(polku);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<puuttuu>");
}

void kirjoita(const QString& polku, const QByteArray& tavut) {
    QFile f(polku);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << polku.toStdString();
    f.write(tavut);
}

void linkki(const QString& kohde, const QString& nimi, uid_t omistaja) {
    ASSERT_EQ(::symlink(QFile::encodeName(kohde).constData(), QFile::encodeName(nimi).constData()), 0);
    ASSERT_EQ(::lchown(QFile::encodeName(nimi).constData(), omistaja, omistaja), 0);
}

// Clicks "Tallenna PDF..." of the window and plays the dialogs that open: the name put into the
// save dialog's name box and Enter, Yes to replacing a file. Gives the texts of the other boxes shown
// (each closed with OK).
QStringList tallennaPdf(PreviewWindow& w, const QString& nimi) {
    QStringList nahdyt;
    bool kirjoitettu = false;
    QTimer pelaaja;
    pelaaja.setInterval(20);
    // Each step is done after the timer's turn: a step may open a box of its own, whose event
    // loop must get the timer again.
    QObject::connect(&pelaaja, &QTimer::timeout, [&] {
        QWidget* modaali = QApplication::activeModalWidget();
        if (auto* kysymys = qobject_cast<QMessageBox*>(modaali)) {
            if (QAbstractButton* kylla = kysymys->button(QMessageBox::Yes)) {
                QMetaObject::invokeMethod(kylla, &QAbstractButton::click, Qt::QueuedConnection);
            } else if (QAbstractButton* ok = kysymys->button(QMessageBox::Ok); ok && !nahdyt.contains(kysymys->text())) {
                nahdyt << kysymys->text();
                QMetaObject::invokeMethod(ok, &QAbstractButton::click, Qt::QueuedConnection);
            }
        } else if (auto* dialogi = qobject_cast<QFileDialog*>(modaali); dialogi && !kirjoitettu) {
            auto* rivi = dialogi->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!rivi) return;
            kirjoitettu = true;
            QMetaObject::invokeMethod(
                rivi,
                [rivi, nimi] {
                    rivi->setText(nimi);
                    QTest::keyClick(rivi, Qt::Key_Return);
                },
                Qt::QueuedConnection);
        }
    });
    pelaaja.start();
    QPushButton* tallenna = nullptr;
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Tallenna P&DF...")) tallenna = b;
    if (!tallenna) return {"no save button"};
    tallenna->click();
    pelaaja.stop();
    if (!kirjoitettu) nahdyt << "no save dialog";
    return nahdyt;
}

} // namespace

TEST_F(PrinterTest, APdfSavedFromThePreviewFollowsTheLinkRuleOfAPickedName) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account's link is made by the superuser";
    // The links are named as reached, by real folders.
    const QString pohja = QFileInfo(dir.path()).canonicalFilePath();
    const QString oma = pohja + "/oma";       // the user's private folder
    const QString jaettu = pohja + "/jaettu"; // a folder everyone may write, as /tmp
    const QString levy = pohja + "/levy";     // a small disk of its own
    auto preview = std::make_shared<PreviewBackend>(200);
    {
        Redirect r(preview);
        P().Print(QStringLiteral("Myyntiraportti"));
        P().EndDoc();
    }
    ASSERT_NE(preview->lastWindow(), nullptr);
    PreviewWindow& w = *preview->lastWindow();

    struct Tapaus {
        const char* nimi;
        std::function<void()> istuta;
        QString valittu;
        QString kerrottu;   // the message shown, "" for none
        QString kirjoitettu; // the file the PDF must be in, "" for none
    } const tapaukset[] = {
        {"another account's link at the name", [&] { linkki(oma + "/salainen.txt", jaettu + "/raportti.pdf", kToinen); },
         jaettu + "/raportti.pdf", rt::chosenLinkMessage(jaettu + "/raportti.pdf"), ""},
        {"another account's folder link on the way", [&] { linkki(oma, jaettu + "/kansio", kToinen); },
         jaettu + "/kansio/uusi.pdf", rt::chosenLinkMessage(jaettu + "/kansio"), ""},
        {"the user's own link at the name",
         [&] {
             kirjoita(oma + "/raportti.pdf", "vanha");
             linkki(oma + "/raportti.pdf", jaettu + "/oma.pdf", ::geteuid());
         },
         jaettu + "/oma.pdf", "", oma + "/raportti.pdf"},
        {"a full disk", [] {}, levy + "/raportti.pdf",
         "Tiedostoa " + levy + "/raportti.pdf ei tallennettu, ja aiempi tiedosto on ennallaan. Levy on täynnä", ""},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        QDir(oma).removeRecursively();
        QDir(jaettu).removeRecursively();
        QDir().mkpath(oma);
        QDir().mkpath(jaettu);
        ASSERT_EQ(::chmod(QFile::encodeName(oma).constData(), 0700), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(jaettu).constData(), 01777), 0);
        kirjoita(oma + "/salainen.txt", "SALAINEN");
        std::unique_ptr<testsupport::OwnFileSystem> pieni;
        if (t.valittu.startsWith(levy)) {
            pieni = std::make_unique<testsupport::OwnFileSystem>(levy, 256 * 1024);
            if (!pieni->ok()) GTEST_SKIP() << "a file system of its own cannot be mounted here";
            kirjoita(levy + "/raportti.pdf", "vanha");
            pieni->fill();
        }
        t.istuta();
        const QStringList nahdyt = tallennaPdf(w, t.valittu);
        if (t.kerrottu.isEmpty()) {
            EXPECT_TRUE(nahdyt.isEmpty()) << nahdyt.join("\n").toStdString();
        } else {
            EXPECT_EQ(nahdyt.size(), 1) << nahdyt.join("\n").toStdString();
            EXPECT_TRUE(nahdyt.value(0).startsWith(t.kerrottu)) << nahdyt.value(0).toStdString();
        }
        EXPECT_EQ(lue(oma + "/salainen.txt"), "SALAINEN");
        if (!t.kirjoitettu.isEmpty()) {
            EXPECT_TRUE(runTool("pdftotext", {t.kirjoitettu, "-"}).contains("Myyntiraportti"));
            EXPECT_TRUE(QFileInfo(t.valittu).isSymLink());
        } else {
            // Nothing through the link: the private folder holds what it held.
            EXPECT_EQ(QDir(oma).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{"salainen.txt"});
        }
        if (pieni) {
            EXPECT_EQ(lue(levy + "/raportti.pdf"), "vanha");
            EXPECT_EQ(QDir(levy).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      (QStringList{".fill", "raportti.pdf"}));
        }
    }
    w.close();
}
