// Database files from outside the company for the harnesses of their readers.
#include "tests/fuzz/FuzzUlkokanta.h"

#include "platform/print/Printer.h"
#include "platform/print/RecordingBackend.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <memory>

namespace fuzz {

namespace {

// Runs the sqlite3 tool; its standard output, or nothing when it did not end in time.
QByteArray sqlite3(const QStringList& argumentit, const QByteArray& syote = {}) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), argumentit);
    if (!p.waitForStarted(10000)) rikki(__FILE__, __LINE__, QStringLiteral("the sqlite3 tool did not start"));
    p.write(syote);
    p.closeWriteChannel();
    // A statement that never ends (a recursive query without an end) is cut short.
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(5000);
        return {};
    }
    return p.readAllStandardOutput();
}

class Laitteet : public print::DeviceProvider {
  public:
    std::shared_ptr<print::RecordingBackend> laite =
        std::make_shared<print::RecordingBackend>(600, QStringLiteral("Laser"));
    QList<print::PrinterInfo> printers() const override {
        return {print::PrinterInfo{laite->deviceName(), QStringLiteral("recording"), QString(), true}};
    }
    QString defaultPrinter() const override { return laite->deviceName(); }
    std::shared_ptr<print::Backend> open(const QString& nimi) override {
        return nimi == laite->deviceName() ? laite : nullptr;
    }
};

} // namespace

void teeTietokanta(const QString& polku, const QByteArray& syote) {
    QDir().mkpath(QFileInfo(polku).absolutePath());
    QFile::remove(polku);
    if (syote.startsWith(QByteArray("SQLite format 3\0", 16))) {
        kirjoita(polku, syote);
        return;
    }
    sqlite3({QStringLiteral("-safe"), QStringLiteral("-batch"), polku}, syote);
    QFile::remove(polku + QStringLiteral("-journal"));
}

QStringList sqliteRivit(const QString& polku, const QString& kysely) {
    if (!QFileInfo::exists(polku)) return {};
    // Each value as the hexadecimal digits of the text the tool would print for it, so that a
    // value holding a line feed stays one row. (The name of the query is one no file's table
    // would have.)
    const QString heksana = QStringLiteral("WITH \"kv~rivit\"(arvo) AS (") + kysely +
                            QStringLiteral(") SELECT hex(CAST(arvo AS BLOB)) FROM \"kv~rivit\"");
    QList<QByteArray> tuloste =
        sqlite3({QStringLiteral("-readonly"), QStringLiteral("-batch"), polku, heksana}).split('\n');
    if (!tuloste.isEmpty() && tuloste.last().isEmpty()) tuloste.removeLast();
    QStringList rivit;
    for (const QByteArray& r : std::as_const(tuloste))
        rivit << QString::fromUtf8(QByteArray::fromHex(r));
    return rivit;
}

int merkkeja(const QString& polku) {
    const QStringList rivit = sqliteRivit(polku, QStringLiteral("SELECT count(*) FROM merkki"));
    return rivit.isEmpty() ? 0 : rivit.first().toInt();
}

void tallentavaTulostin() {
    print::setDeviceProvider(std::make_shared<Laitteet>());
}

} // namespace fuzz
