// A fresh company of a purchase-ledger program (product code XE, business id 1234567-8) at
// a fixed moment of Finnish winter time, and the checks of written payment files: their
// bytes against a stored file and their well-formedness by xmllint.
#pragma once
#include "family/payments/SepaTilisiirto.h"
#include "platform/runtime/Dates.h"
#include "tests/support/YritysFixture.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <ctime>
#include <functional>

class SepaTesti : public testsupport::YritysTesti {
  protected:
    void SetUp() override {
        YritysTesti::SetUp();
        m_oldTz = qgetenv("TZ");
        m_hadTz = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Helsinki");
        tzset();
        rt::setClockForTests(QDateTime(QDate(2011, 3, 15), QTime(10, 20, 30)));
        Globaalit::gTuotekoodi = QStringLiteral("XE");
        kirjoitaTeksti(company + "perus.oma", "NIMI = Testi Oy\r\ntxtLYtunnus = 1234567-8\r\n");
    }
    void TearDown() override {
        rt::setClockForTests(QDateTime());
        if (m_hadTz)
            qputenv("TZ", m_oldTz);
        else
            qunsetenv("TZ");
        tzset();
        YritysTesti::TearDown();
    }

    static void kirjoitaTeksti(const QString& polku, const QByteArray& sisalto) {
        QFile f(polku);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << polku.toStdString();
        f.write(sisalto);
    }
    static QByteArray lue(const QString& polku) {
        QFile f(polku);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Writes a payment file through the writer's routines and gives its path.
    QString kirjoita(const QString& nimi, const std::function<void(rt::FileNum)>& runko) {
        const QString polku = scratch.file(nimi);
        SEPA::SepaTiedosto t(polku);
        runko(t.numero());
        t.valmis();
        return polku;
    }

    static QString kultainen(const QString& nimi) {
        return QStringLiteral(KORVIO_TEST_DATA "/family/payments/") + nimi;
    }

    // The file's bytes must equal the stored file's. KORVIO_PAIVITA_KULTAISET=1 rewrites
    // the stored file instead (then read the change before committing it).
    static void vertaaKultaiseen(const QString& polku, const QString& nimi) {
        const QByteArray tulos = lue(polku);
        if (qEnvironmentVariableIsSet("KORVIO_PAIVITA_KULTAISET")) {
            kirjoitaTeksti(kultainen(nimi), tulos);
            return;
        }
        const QByteArray odotettu = lue(kultainen(nimi));
        ASSERT_FALSE(odotettu.isEmpty()) << "stored file missing: " << nimi.toStdString();
        EXPECT_EQ(tulos.toStdString(), odotettu.toStdString()) << nimi.toStdString();
    }

    // xmllint's complaints about the file; empty when it is well-formed.
    static QString xmllint(const QString& polku) {
        const QString ohjelma = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        if (ohjelma.isEmpty())
            return QStringLiteral("xmllint puuttuu (Debianin libxml2-utils, tools/setup.sh)");
        QProcess p;
        p.start(ohjelma, {QStringLiteral("--noout"), polku});
        if (!p.waitForFinished(30000)) return QStringLiteral("xmllint ei päättynyt");
        const QString virheet = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode() == 0 && virheet.isEmpty()
                   ? QString()
                   : virheet + QStringLiteral(" (exit %1)").arg(p.exitCode());
    }

  private:
    QByteArray m_oldTz;
    bool m_hadTz = false;
};
