// A backend that writes the job to a PDF file with true, embedded vector text. The
// file appears only when the job ends, written as every file the program writes whole
// (rt::writeBytes): the whole file or nothing, and whatever stood under the name (a link
// included) replaced, not written through; a name the user gave (rt::NamedBy::User) as such a
// name is written. A killed job leaves no file behind. A file that cannot be written fails the
// job's end, once, with the runtime's Finnish reason naming the file (rt::notSavedError).
#pragma once
#include "platform/print/Backend.h"
#include "platform/print/Painter.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"

#include <memory>
#include <optional>

class QBuffer;
class QPainter;
class QPdfWriter;

namespace print {

class PdfBackend : public Backend {
  public:
    explicit PdfBackend(QString path, int dpi = 600, QString deviceName = QStringLiteral("PDF"),
                        QMarginsF marginsTwips = QMarginsF(kDefaultMarginTwips, kDefaultMarginTwips,
                                                           kDefaultMarginTwips, kDefaultMarginTwips),
                        rt::NamedBy namedBy = rt::NamedBy::Program);
    ~PdfBackend() override;

    QString path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }

    QString deviceName() const override { return m_name; }
    QString port() const override { return m_path; }
    int dpiX() const override { return m_dpi; }
    int dpiY() const override { return m_dpi; }
    QMarginsF margins(const PageSetup&) const override { return m_margins; }

    void beginJob(const PageSetup& setup, const QString& docName) override;
    void beginPage(const PageSetup& setup) override;
    void draw(const Item& item) override;
    void endJob() override;
    void abortJob() override;

    int pagesWritten() const { return m_pages; }

  private:
    friend class PdfInBackground;
    void close();
    // endJob in two steps: the drawing ended, then the file put in place.
    void endPainting();
    void commitFile();

    // Set while the job is kept for a background writer instead of drawn here.
    std::optional<Recording> m_deferred;
    // Set while a job whose file could not be opened runs on to its end, drawing nothing.
    std::optional<korvio::RuntimeError> m_failure;

    QString m_path;
    int m_dpi;
    QString m_name;
    QMarginsF m_margins;
    rt::NamedBy m_namedBy;
    std::unique_ptr<QBuffer> m_pdf; // the PDF as it is drawn, written out when the job ends
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    std::optional<PagePainter> m_page; // draws the open page's items
    int m_unitsPerPixel = 1;           // painter units per job pixel
    PageSetup m_setup;
    int m_pages = 0;
};

// While one lives on the thread that prints, each PDF job that ends is drawn into its file
// by a worker thread, so that the next document can be laid out meanwhile (a batch of
// independent documents). The files are the same, and they are put in place in the order
// their jobs ended: when a run stops, the files before that point are there, as with
// printing one by one. A job's write failure comes out of finish(), which waits for every
// job; the destructor waits too but keeps quiet (the run has already failed).
class PdfInBackground {
  public:
    // threads: the writers; 0 is one less than the machine's cores, at least one.
    explicit PdfInBackground(int threads = 0);
    ~PdfInBackground();
    PdfInBackground(const PdfInBackground&) = delete;
    PdfInBackground& operator=(const PdfInBackground&) = delete;

    // Waits for every job handed over; throws the first write failure.
    void finish();

    // Whether a PDF job ending now on this thread goes to a background writer.
    static bool active();
    // Hands a recorded job over; blocks while too many are waiting to be written.
    static void submit(Recording job, const QString& path, int dpi, const QString& deviceName,
                       const QMarginsF& margins, rt::NamedBy namedBy);

    struct State;

  private:
    std::unique_ptr<State> m_state;
    PdfInBackground* m_outer = nullptr;
};

// Whether a file of that path exists or a background job is about to write one there: the
// PDF file printer picks its file names with this.
bool pdfPathTaken(const QString& path);

} // namespace print
