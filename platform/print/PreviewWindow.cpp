#include "platform/print/PreviewWindow.h"

#include "platform/print/Painter.h"
#include "platform/print/PdfBackend.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace print {

namespace {
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 4.0;
constexpr double kZoomStep = 1.25;

double screenDpi() {
    if (const QScreen* s = QGuiApplication::primaryScreen()) return s->logicalDotsPerInch();
    return 96.0;
}
} // namespace

PreviewWindow::PreviewWindow(Recording job, QWidget* parent) : QWidget(parent), m_job(std::move(job)) {
    setWindowTitle(QStringLiteral("Esikatselu"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* bar = new QHBoxLayout;
    auto button = [&](const QString& text, auto slot) {
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    button(QStringLiteral("< &Edellinen"), &PreviewWindow::previousPage);
    m_pageLabel = new QLabel(this);
    bar->addWidget(m_pageLabel);
    button(QStringLiteral("&Seuraava >"), &PreviewWindow::nextPage);
    bar->addSpacing(16);
    button(QStringLiteral("&Pienennä"), &PreviewWindow::zoomOut);
    button(QStringLiteral("S&uurenna"), &PreviewWindow::zoomIn);
    button(QStringLiteral("Sivun &levyinen"), &PreviewWindow::fitWidth);
    bar->addStretch();
    button(QStringLiteral("&Tulosta..."), &PreviewWindow::onPrint);
    button(QStringLiteral("Tallenna P&DF..."), &PreviewWindow::onSave);
    button(QStringLiteral("S&ulje"), &QWidget::close);

    m_view = new QLabel(this);
    m_view->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);
    resize(900, 1000);
    render();
}

void PreviewWindow::render() {
    if (m_job.pages.empty()) {
        m_image = QImage();
        m_view->clear();
        m_pageLabel->setText(QStringLiteral("Ei sivuja"));
        return;
    }
    const RecordedPage& page = m_job.pages[size_t(m_page)];
    // Zoom 1 shows the paper at its true size on this screen.
    const double scale = m_zoom * screenDpi() / page.setup.dpiX;
    m_image = renderPage(page, scale);
    m_view->setPixmap(QPixmap::fromImage(m_image));
    m_pageLabel->setText(QStringLiteral("Sivu %1 / %2").arg(m_page + 1).arg(pageCount()));
}

void PreviewWindow::showPage(int index) {
    if (pageCount() == 0) return;
    m_page = std::clamp(index, 0, pageCount() - 1);
    render();
}

void PreviewWindow::nextPage() {
    showPage(m_page + 1);
}
void PreviewWindow::previousPage() {
    showPage(m_page - 1);
}

void PreviewWindow::setZoom(double zoom) {
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    render();
}

void PreviewWindow::zoomIn() {
    setZoom(m_zoom * kZoomStep);
}
void PreviewWindow::zoomOut() {
    setZoom(m_zoom / kZoomStep);
}

void PreviewWindow::fitWidth() {
    if (m_job.pages.empty()) return;
    const PageSetup& s = m_job.pages[size_t(m_page)].setup;
    const double paperInches = s.paperTwips.width() / 1440.0;
    const int avail = m_scroll->viewport()->width() - 8;
    setZoom(avail / (paperInches * screenDpi()));
}

void PreviewWindow::printTo(QPrinter& printer) {
    if (m_job.pages.empty()) return;
    printer.setFullPage(true);
    printer.setDocName(m_job.docName);
    QPainter painter;
    for (size_t i = 0; i < m_job.pages.size(); ++i) {
        const RecordedPage& page = m_job.pages[i];
        const QSizeF t = page.setup.paperTwips;
        const bool landscape = t.width() > t.height();
        printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        if (i == 0) {
            if (!painter.begin(&printer)) korvio::raise(korvio::err::PrinterError);
        } else if (!printer.newPage()) {
            korvio::raise(korvio::err::PrinterError);
        }
        painter.save();
        painter.scale(double(printer.resolution()) / page.setup.dpiX,
                      double(printer.resolution()) / page.setup.dpiY);
        paintPage(painter, page);
        painter.restore();
    }
    painter.end();
}

void PreviewWindow::saveAsPdf(const QString& path) {
    // A name the user picked: it leads on only through the user's own links or the system's,
    // and the write holds that rule to the end; another account's link is refused, naming it,
    // before anything is written. The user's own link at the name leads to the file it points to.
    // A protected file (a company's database) is refused by the backend, naming it.
    const QString target = rt::chosenPath(path);
    PdfBackend pdf(target, m_job.setup.dpiX, QStringLiteral("PDF"),
                   QMarginsF(kDefaultMarginTwips, kDefaultMarginTwips, kDefaultMarginTwips, kDefaultMarginTwips),
                   rt::NamedBy::User);
    replay(m_job, pdf);
}

void PreviewWindow::onPrint() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    try {
        printTo(printer);
    } catch (const korvio::RuntimeError& e) {
        QMessageBox::warning(this, windowTitle(), e.description);
    }
}

void PreviewWindow::onSave() {
    QFileDialog dialog(this, QStringLiteral("Tallenna PDF-tiedostona"), QString(),
                       QStringLiteral("PDF-tiedostot (*.pdf)"));
    // The name as picked, a link at it or on the way unresolved: the program judges whose it is.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontResolveSymlinks);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().first();
    if (path.isEmpty()) return;
    // What the runtime found (another account's link, a full disk, a folder that cannot be
    // written) is told as it tells it, in Finnish, naming the file.
    try {
        saveAsPdf(path);
    } catch (const korvio::RuntimeError& e) {
        QMessageBox::warning(this, windowTitle(), e.description);
    }
}

PreviewBackend::PreviewBackend(int dpi, QString deviceName) : RecordingBackend(dpi, std::move(deviceName)) {}

void PreviewBackend::endJob() {
    const bool had = jobOpen();
    RecordingBackend::endJob();
    if (!had) return;
    m_window = new PreviewWindow(lastJob());
    m_window->show();
}

} // namespace print
