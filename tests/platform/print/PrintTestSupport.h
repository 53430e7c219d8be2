// Shared helpers of the printer tests: a fixture with recording printers installed,
// running poppler's tools, and the sample order page drawn by several tests.
#pragma once
#include "platform/print/Printer.h"
#include "platform/print/RecordingBackend.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace printtest {

class PrinterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        devices = std::make_shared<print::RecordingDevices>();
        laser = devices->add(QStringLiteral("HP LaserJet 4050"), 600, true);
        labels = devices->add(QStringLiteral("Zebra Tarrat"), 300);
        print::setDeviceProvider(devices);
    }
    void TearDown() override { print::setDeviceProvider(nullptr); }

    print::Printer& P() { return print::printer(); }

    std::shared_ptr<print::RecordingDevices> devices;
    std::shared_ptr<print::RecordingBackend> laser;
    std::shared_ptr<print::RecordingBackend> labels;
    testsupport::ScratchDir dir;
};

// Runs a poppler tool and gives its standard output; fails the test on error.
inline QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A small order-like page: heading, a table of rows with right-aligned amounts,
// a box, Finnish letters and the euro sign. Returns the x (cm) where amounts end.
inline double drawSamplePage(print::Printer& p) {
    p.setScaleMode(print::vbCentimeters);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(16);
    p.setFontBold(true);
    p.setCurrentX(1.5);
    p.setCurrentY(1.0);
    p.Print(QStringLiteral("Tilausvahvistus"));
    p.setFontBold(false);
    p.setFontSize(10);
    p.setCurrentX(1.5);
    p.Print(QStringLiteral("Asiakas: Äänekosken Öljy ja Sähkö Oy"));
    p.setCurrentX(1.5);
    p.Print(QStringLiteral("Toimitusosoite: Pääskytie 5, 44100 Äänekoski"));

    const double amountsEnd = 18.0;
    p.setCurrentY(4.0);
    p.setFontBold(true);
    p.setCurrentX(1.5);
    p.Print(QStringLiteral("Tuote"), print::End::Continue);
    p.setCurrentX(amountsEnd - p.TextWidth(QStringLiteral("Summa €")));
    p.Print(QStringLiteral("Summa €"));
    p.setFontBold(false);
    p.Line({1.5, p.CurrentY()}, {amountsEnd, p.CurrentY()});
    p.setCurrentY(p.CurrentY() + 0.1);
    const struct {
        const char* name;
        const char* amount;
    } rows[] = {
        {"Kahvinkeitin Mokkamaster", "89,90"},
        {"Suodatinpussi 1x4 (100 kpl)", "2,45"},
        {"Pöytäliina, pellavaa", "1 234,50"},
        {"Häämekko XL", "12,00"},
    };
    for (const auto& r : rows) {
        const double y = p.CurrentY();
        p.setCurrentX(1.5);
        p.Print(QString::fromUtf8(r.name), print::End::Continue);
        const QString amount = QString::fromUtf8(r.amount) + QStringLiteral(" €");
        p.setCurrentX(amountsEnd - p.TextWidth(amount));
        p.setCurrentY(y);
        p.Print(amount);
    }
    const double boxTop = p.CurrentY() + 0.3;
    p.Line({11.0, boxTop}, {amountsEnd, boxTop + 1.2}, print::B);
    p.setCurrentY(boxTop + 0.3);
    p.setCurrentX(11.3);
    p.setFontBold(true);
    p.Print(QStringLiteral("Yhteensä"), print::End::Continue);
    const QString total = QStringLiteral("1 338,85 €");
    p.setCurrentX(amountsEnd - 0.3 - p.TextWidth(total));
    p.Print(total);
    p.setFontBold(false);
    return amountsEnd;
}

} // namespace printtest
