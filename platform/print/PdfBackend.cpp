#include "platform/print/PdfBackend.h"

#include "platform/print/PageSizes.h"
#include "platform/print/Painter.h"
#include "platform/runtime/RuntimeError.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <cmath>

namespace print {

PdfBackend::PdfBackend(QString path, int dpi, QString deviceName, QMarginsF marginsTwips)
    : m_path(std::move(path)), m_dpi(dpi), m_name(std::move(deviceName)), m_margins(marginsTwips) {}

PdfBackend::~PdfBackend() {
    // A job still open when the backend goes away did not end: nothing is kept.
    if (m_painter) abortJob();
}

static QPageLayout layoutFor(const PageSetup& s) {
    // The paper is given as it lies; Qt wants the upright size and an orientation.
    const QSizeF t = s.paperTwips;
    if (t.width() > t.height())
        return QPageLayout(pageSizeOf(t.transposed()), QPageLayout::Landscape, QMarginsF(),
                           QPageLayout::Point);
    return QPageLayout(pageSizeOf(t), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
}

void PdfBackend::beginJob(const PageSetup& setup, const QString& docName) {
    if (m_painter) abortJob();
    m_file = std::make_unique<QSaveFile>(m_path);
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_file.reset();
        korvio::raise(korvio::err::PathFileAccessError, QStringLiteral("Cannot write %1").arg(m_path));
    }
    m_writer = std::make_unique<QPdfWriter>(m_file.get());
    // The painter works in the job's own pixels, whatever resolution this backend reports.
    m_writer->setResolution(setup.dpiY);
    m_writer->setTitle(docName);
    m_writer->setCreator(QStringLiteral("Korvio Tilaustenkäsittely"));
    m_writer->setPageLayout(layoutFor(setup));
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_writer.get())) {
        close();
        korvio::raise(korvio::err::PrinterError);
    }
    m_setup = setup;
    m_pages = 1;
}

void PdfBackend::beginPage(const PageSetup& setup) {
    if (!m_painter) korvio::raise(korvio::err::PrinterError);
    m_writer->setPageLayout(layoutFor(setup));
    m_writer->newPage();
    m_setup = setup;
    ++m_pages;
}

void PdfBackend::draw(const Item& item) {
    if (!m_painter) korvio::raise(korvio::err::PrinterError);
    m_painter->save();
    m_painter->translate(std::round(m_setup.marginsTwips.left() / m_setup.twipsPerPixelX()),
                         std::round(m_setup.marginsTwips.top() / m_setup.twipsPerPixelY()));
    paintItem(*m_painter, item, m_setup.dpiX, m_setup.dpiY);
    m_painter->restore();
}

void PdfBackend::endJob() {
    if (!m_painter) return;
    m_painter->end();
    m_painter.reset();
    m_writer.reset();
    const bool ok = m_file->commit();
    m_file.reset();
    if (!ok) korvio::raise(korvio::err::PathFileAccessError, QStringLiteral("Cannot write %1").arg(m_path));
}

void PdfBackend::abortJob() {
    close();
}

void PdfBackend::close() {
    if (m_painter && m_painter->isActive()) m_painter->end();
    m_painter.reset();
    m_writer.reset();
    if (m_file) m_file->cancelWriting();
    m_file.reset();
    m_pages = 0;
}

} // namespace print
