#include "platform/print/SystemPrinterBackend.h"

#include "platform/print/PageSizes.h"
#include "platform/print/Painter.h"
#include "platform/print/PdfBackend.h"
#include "platform/print/RecordingBackend.h"
#include "platform/runtime/RuntimeError.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cmath>

namespace print {

SystemPrinterBackend::SystemPrinterBackend(const QPrinterInfo& info)
    : m_info(info), m_printer(std::make_unique<QPrinter>(info, QPrinter::HighResolution)) {}

SystemPrinterBackend::~SystemPrinterBackend() {
    if (m_painter) abortJob();
}

void SystemPrinterBackend::setOutputFile(const QString& path) {
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(path);
}

QString SystemPrinterBackend::deviceName() const {
    return m_info.isNull() ? m_printer->printerName() : m_info.printerName();
}

QString SystemPrinterBackend::port() const {
    return m_info.location();
}
int SystemPrinterBackend::dpiX() const {
    return m_printer->resolution();
}
int SystemPrinterBackend::dpiY() const {
    return m_printer->resolution();
}

void SystemPrinterBackend::applySetup(const PageSetup& s) const {
    const QSizeF t = s.paperTwips;
    const bool landscape = t.width() > t.height();
    m_printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    m_printer->setPageSize(pageSizeOf(landscape ? t.transposed() : t));
}

QMarginsF SystemPrinterBackend::margins(const PageSetup& setup) const {
    // The driver's unprintable edges for this paper, as the printer reports them.
    if (m_marginsFor == setup.paperTwips) return m_margins;
    if (m_painter) // a job is printing: its page set-up must not move under it
        return m_setup.marginsTwips;
    applySetup(setup);
    m_printer->setFullPage(false);
    const QPageLayout layout = m_printer->pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Point);
    const QRectF paint = layout.paintRect(QPageLayout::Point);
    m_margins = QMarginsF((paint.left() - full.left()) * 20, (paint.top() - full.top()) * 20,
                          (full.right() - paint.right()) * 20, (full.bottom() - paint.bottom()) * 20);
    m_marginsFor = setup.paperTwips;
    return m_margins;
}

void SystemPrinterBackend::beginJob(const PageSetup& setup, const QString& docName) {
    if (m_painter) abortJob();
    applySetup(setup);
    m_printer->setCopyCount(setup.copies);
    m_printer->setDocName(docName);
    // The painter draws on the whole paper; the items are offset by the margins.
    m_printer->setFullPage(true);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_printer.get())) {
        m_painter.reset();
        korvio::raise(korvio::err::PrinterError);
    }
    startPage(setup);
}

void SystemPrinterBackend::beginPage(const PageSetup& setup) {
    if (!m_painter) korvio::raise(korvio::err::PrinterError);
    applySetup(setup);
    if (!m_printer->newPage()) korvio::raise(korvio::err::PrinterError);
    startPage(setup);
}

void SystemPrinterBackend::startPage(const PageSetup& setup) {
    m_setup = setup;
    // Jobs replayed from a recording may come at another resolution than the
    // printer's: the painter scales job pixels to printer pixels.
    const double sx = double(m_printer->resolution()) / setup.dpiX;
    const double sy = double(m_printer->resolution()) / setup.dpiY;
    m_page.emplace(*m_painter, setup, QTransform::fromScale(sx, sy));
}

void SystemPrinterBackend::draw(const Item& item) {
    if (!m_painter) korvio::raise(korvio::err::PrinterError);
    m_page->draw(item);
}

void SystemPrinterBackend::endJob() {
    if (!m_painter) return;
    m_page.reset();
    const bool ok = m_painter->end();
    m_painter.reset();
    if (!ok) korvio::raise(korvio::err::PrinterError);
}

void SystemPrinterBackend::abortJob() {
    if (!m_painter) return;
    m_page.reset();
    m_printer->abort();
    if (m_painter->isActive()) m_painter->end();
    m_painter.reset();
}

namespace {

QString& pdfFolderSetting() {
    static QString folder;
    return folder;
}

// "PDF-tiedosto": each job becomes a file of its own in the PDF folder, named after the
// document and the time it was printed.
class PdfFilePrinter : public PdfBackend {
  public:
    PdfFilePrinter() : PdfBackend(QString(), 600, kPdfFilePrinter) {}
    void beginJob(const PageSetup& setup, const QString& docName) override {
        QString name = docName.isEmpty() ? QStringLiteral("tuloste") : docName;
        name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
        const QDir dir(pdfFolder());
        dir.mkpath(QStringLiteral("."));
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString path = dir.filePath(name + QLatin1Char('_') + stamp + QStringLiteral(".pdf"));
        for (int n = 2; pdfPathTaken(path); ++n)
            path = dir.filePath(name + QLatin1Char('_') + stamp + QLatin1Char('_') + QString::number(n) +
                                QStringLiteral(".pdf"));
        setPath(path);
        PdfBackend::beginJob(setup, docName);
    }
};

class SystemProvider : public DeviceProvider {
  public:
    QList<PrinterInfo> printers() const override {
        QList<PrinterInfo> list;
        const QString def = defaultPrinter();
        for (const QPrinterInfo& p : QPrinterInfo::availablePrinters())
            list.append(
                PrinterInfo{p.printerName(), QStringLiteral("CUPS"), p.location(), p.printerName() == def});
        list.append(PrinterInfo{kPdfFilePrinter, QStringLiteral("PDF"), pdfFolder(), def == kPdfFilePrinter});
        return list;
    }
    // Without a system printer the PDF file printer is the default, so printing works.
    QString defaultPrinter() const override {
        const QString def = QPrinterInfo::defaultPrinterName();
        return def.isEmpty() ? kPdfFilePrinter : def;
    }
    std::shared_ptr<Backend> open(const QString& deviceName) override {
        if (deviceName == kPdfFilePrinter) return std::make_shared<PdfFilePrinter>();
        const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
        if (info.isNull()) return nullptr;
        return std::make_shared<SystemPrinterBackend>(info);
    }
};

} // namespace

QString pdfFolder() {
    if (!pdfFolderSetting().isEmpty()) return pdfFolderSetting();
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty()) docs = QDir::homePath();
    return QDir(docs).filePath(QStringLiteral("Korvio-PDF"));
}

void setPdfFolder(const QString& folder) {
    pdfFolderSetting() = folder;
}

std::shared_ptr<DeviceProvider> systemPrinters() {
    return std::make_shared<SystemProvider>();
}

} // namespace print
