#include "platform/print/PdfBackend.h"

#include "platform/print/PageSizes.h"
#include "platform/print/Painter.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>

namespace print {

namespace {

// Paths that a background job will write: taken, though no file is there yet.
std::mutex g_pathsMutex;
QSet<QString> g_pendingPaths;

void reservePath(const QString& path) {
    std::lock_guard lock(g_pathsMutex);
    g_pendingPaths.insert(path);
}

void releasePath(const QString& path) {
    std::lock_guard lock(g_pathsMutex);
    g_pendingPaths.remove(path);
}

// The innermost background scope of the printing thread.
thread_local PdfInBackground* t_background = nullptr;

} // namespace

bool pdfPathTaken(const QString& path) {
    {
        std::lock_guard lock(g_pathsMutex);
        if (g_pendingPaths.contains(path)) return true;
    }
    return QFileInfo::exists(path);
}

PdfBackend::PdfBackend(QString path, int dpi, QString deviceName, QMarginsF marginsTwips, rt::NamedBy namedBy)
    : m_path(std::move(path)), m_dpi(dpi), m_name(std::move(deviceName)), m_margins(marginsTwips),
      m_namedBy(namedBy) {}

PdfBackend::~PdfBackend() {
    // A job still open when the backend goes away did not end: nothing is kept.
    if (m_painter || m_deferred || m_failure) abortJob();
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
    if (m_painter || m_deferred || m_failure) abortJob();
    if (PdfInBackground::active()) {
        // Kept as recorded; a worker draws it when the job ends.
        reservePath(m_path);
        m_deferred.emplace();
        m_deferred->deviceName = m_name;
        m_deferred->docName = docName;
        m_deferred->setup = setup;
        m_deferred->pages.push_back(RecordedPage{setup, {}});
        m_setup = setup;
        m_pages = 1;
        return;
    }
    // A protected file (a company's database) is never replaced by a printout: the job draws
    // nothing and its end tells why.
    if (const QString refusal = rt::protectedFileRefusal(m_path); !refusal.isEmpty()) {
        m_failure = korvio::RuntimeError(korvio::err::PathFileAccessError, refusal);
        m_setup = setup;
        m_pages = 1;
        return;
    }
    // Drawn in memory: the file is written whole when the job ends, or not at all.
    m_pdf = std::make_unique<QBuffer>();
    m_pdf->open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(m_pdf.get());
    // The painter works in a whole part of the job's own pixels, whatever resolution this
    // backend reports: in the fonts' pixels where they divide evenly, so that a page's texts
    // and lines share one transform.
    m_unitsPerPixel = PagePainter::pdfUnitsPerPixel(setup.dpiX, setup.dpiY);
    m_writer->setResolution(setup.dpiY * m_unitsPerPixel);
    m_writer->setTitle(docName);
    m_writer->setCreator(QStringLiteral("Korvio Tilaustenkäsittely"));
    m_writer->setPageLayout(layoutFor(setup));
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_writer.get())) {
        close();
        korvio::raise(korvio::err::PrinterError);
    }
    m_page.emplace(*m_painter, setup, QTransform(), m_unitsPerPixel);
    m_setup = setup;
    m_pages = 1;
}

void PdfBackend::beginPage(const PageSetup& setup) {
    if (m_deferred || m_failure) {
        if (m_deferred) m_deferred->pages.push_back(RecordedPage{setup, {}});
        m_setup = setup;
        ++m_pages;
        return;
    }
    if (!m_painter) korvio::raise(korvio::err::PrinterError);
    m_writer->setPageLayout(layoutFor(setup));
    m_writer->newPage();
    m_page.emplace(*m_painter, setup, QTransform(), m_unitsPerPixel);
    m_setup = setup;
    ++m_pages;
}

void PdfBackend::draw(const Item& item) {
    if (m_failure) return;
    if (m_deferred) {
        m_deferred->pages.back().items.push_back(item);
        return;
    }
    if (!m_painter) korvio::raise(korvio::err::PrinterError);
    m_page->draw(item);
}

void PdfBackend::endJob() {
    if (m_deferred) {
        Recording job = std::move(*m_deferred);
        m_deferred.reset();
        job.ended = true;
        if (!PdfInBackground::active()) {
            // The background scope ended while this job was open: it is drawn here.
            releasePath(m_path);
            PdfBackend direct(m_path, m_dpi, m_name, m_margins, m_namedBy);
            replay(job, direct);
            return;
        }
        // The path stays reserved until the worker has put the file there.
        PdfInBackground::submit(std::move(job), m_path, m_dpi, m_name, m_margins, m_namedBy);
        return;
    }
    if (!m_painter && !m_failure) return;
    endPainting();
    commitFile();
}

void PdfBackend::endPainting() {
    if (!m_painter) return;
    m_page.reset();
    m_painter->end();
    m_painter.reset();
    m_writer.reset();
}

void PdfBackend::commitFile() {
    if (m_failure) {
        const korvio::RuntimeError e = *m_failure;
        m_failure.reset();
        m_pages = 0;
        throw e;
    }
    if (!m_pdf) return;
    const QByteArray pdf = m_pdf->data();
    m_pdf.reset();
    // Written as every other file the program writes whole, by the runtime: under the link rule
    // of the name (a name the user picked leads on only through the user's own links or the
    // system's), whole or not at all, and a failure told in Finnish naming the file.
    struct stat st {};
    const bool existed = ::lstat(QFile::encodeName(m_path).constData(), &st) == 0;
    try {
        rt::writeBytes(m_path, pdf, m_namedBy);
    } catch (const korvio::RuntimeError&) {
        rt::raiseNotSaved(m_path, existed);
    }
}

void PdfBackend::abortJob() {
    close();
}

void PdfBackend::close() {
    m_failure.reset();
    if (m_deferred) {
        m_deferred.reset();
        releasePath(m_path);
    }
    m_page.reset();
    if (m_painter && m_painter->isActive()) m_painter->end();
    m_painter.reset();
    m_writer.reset();
    m_pdf.reset();
    m_pages = 0;
}

struct PdfInBackground::State {
    QThreadPool pool;
    std::mutex mutex;
    std::condition_variable changed;
    quint64 handedOver = 0; // tickets given, one per job
    quint64 finished = 0;   // jobs done (file in place or failed), in ticket order
    quint64 limit = 1;      // jobs recorded but not yet written, at most
    std::optional<korvio::RuntimeError> failure;

    void write(const Recording& job, const QString& path, int dpi, const QString& deviceName,
               const QMarginsF& margins, rt::NamedBy namedBy, quint64 ticket);
};

void PdfInBackground::State::write(const Recording& job, const QString& path, int dpi,
                                   const QString& deviceName, const QMarginsF& margins, rt::NamedBy namedBy,
                                   quint64 ticket) {
    std::optional<korvio::RuntimeError> error;
    // Drawn here, on the worker: no background scope lives on this thread.
    PdfBackend pdf(path, dpi, deviceName, margins, namedBy);
    try {
        pdf.beginJob(job.pages.front().setup, job.docName);
        for (size_t i = 0; i < job.pages.size(); ++i) {
            if (i > 0) pdf.beginPage(job.pages[i].setup);
            for (const Item& it : job.pages[i].items)
                pdf.draw(it);
        }
        pdf.endPainting();
    } catch (const korvio::RuntimeError& e) {
        error = e;
    } catch (...) {
        error = korvio::RuntimeError(korvio::err::PrinterError, korvio::errorText(korvio::err::PrinterError));
    }
    std::unique_lock lock(mutex);
    // The file is put in place only after those of the jobs that ended before it.
    changed.wait(lock, [&] { return finished == ticket; });
    // It is this job's turn until it counts itself finished: the file is synced and moved
    // without the lock, so that the printing thread handing over its next job does not
    // wait for the disk.
    lock.unlock();
    if (!error) {
        try {
            pdf.commitFile();
        } catch (const korvio::RuntimeError& e) {
            error = e;
        } catch (...) {
            error = korvio::RuntimeError(korvio::err::PrinterError, korvio::errorText(korvio::err::PrinterError));
        }
    } else {
        pdf.abortJob();
    }
    releasePath(path);
    lock.lock();
    if (error && !failure) failure = error;
    ++finished;
    changed.notify_all();
}

PdfInBackground::PdfInBackground(int threads) : m_state(std::make_unique<State>()), m_outer(t_background) {
    if (threads <= 0) threads = std::max(1, QThread::idealThreadCount() - 1);
    m_state->pool.setMaxThreadCount(threads);
    // A few jobs waiting per writer keep them busy without holding a whole batch in memory.
    m_state->limit = quint64(threads) * 4;
    t_background = this;
}

PdfInBackground::~PdfInBackground() {
    if (t_background == this) t_background = m_outer;
    m_state->pool.waitForDone();
}

void PdfInBackground::finish() {
    if (t_background == this) t_background = m_outer;
    m_state->pool.waitForDone();
    std::lock_guard lock(m_state->mutex);
    if (m_state->failure) {
        const korvio::RuntimeError e = *m_state->failure;
        m_state->failure.reset();
        throw e;
    }
}

bool PdfInBackground::active() {
    return t_background != nullptr;
}

void PdfInBackground::submit(Recording job, const QString& path, int dpi, const QString& deviceName,
                             const QMarginsF& margins, rt::NamedBy namedBy) {
    State& st = *t_background->m_state;
    quint64 ticket = 0;
    {
        std::unique_lock lock(st.mutex);
        st.changed.wait(lock, [&] { return st.handedOver - st.finished < st.limit; });
        ticket = st.handedOver++;
    }
    auto shared = std::make_shared<Recording>(std::move(job));
    st.pool.start([&st, shared, path, dpi, deviceName, margins, namedBy, ticket] {
        st.write(*shared, path, dpi, deviceName, margins, namedBy, ticket);
    });
}

} // namespace print
