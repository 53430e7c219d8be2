#include "platform/print/PreviewWindow.h"

#include "platform/print/Painter.h"
#include "platform/print/PdfBackend.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"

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

bool PreviewWindow::saveAsPdf(const QString& path) {
    try {
        PdfBackend pdf(path, m_job.setup.dpiX);
        replay(m_job, pdf);
        return true;
    } catch (const korvio::RuntimeError&) {
        return false;
    }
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
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Tallenna PDF-tiedostona"),
                                                      QString(), QStringLiteral("PDF-tiedostot (*.pdf)"));
    if (path.isEmpty()) return;
    // The backend refuses a protected file (a company's database); the user is told why.
    if (const QString refusal = rt::protectedFileRefusal(path); !refusal.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), refusal);
        return;
    }
    if (!saveAsPdf(path))
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Tiedostoa %1 ei voi kirjoittaa. Tarkista, että kansioon on "
                                            "kirjoitusoikeus ja levyllä on tilaa, tai valitse toinen kansio.")
                                 .arg(path));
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
