// Print preview: a window that shows the rendered pages of a recorded job, with page
// navigation and zoom, and that can print the pages or save them as a PDF file.
// Also the preview backend, which opens such a window when a job ends.
#pragma once
#include "platform/print/RecordingBackend.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPrinter;
class QScrollArea;

namespace print {

class PreviewWindow : public QWidget {
    Q_OBJECT
  public:
    explicit PreviewWindow(Recording job, QWidget* parent = nullptr);

    int pageCount() const { return m_job.pageCount(); }
    int currentPage() const { return m_page; } // 0-based
    double zoom() const { return m_zoom; }     // 1.0 = the paper's true size on screen
    const Recording& job() const { return m_job; }
    // The image shown now.
    QImage shownImage() const { return m_image; }

  public slots:
    void showPage(int index);
    void nextPage();
    void previousPage();
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    void fitWidth();
    // Prints every page on the printer (its resolution may differ from the job's).
    void printTo(QPrinter& printer);
    // Writes the job as a PDF file under the name the user gave, as every file of a name the
    // user picked is written (rt::chosenPath, rt::NamedBy::User). A file that cannot be written,
    // another account's link on the way included, raises with the runtime's Finnish reason
    // naming it; nothing is written then, and an earlier file stays as it was.
    void saveAsPdf(const QString& path);

  private slots:
    void onPrint();
    void onSave();

  private:
    void render();

    Recording m_job;
    int m_page = 0;
    double m_zoom = 1.0;
    QImage m_image;
    QLabel* m_pageLabel = nullptr;
    QLabel* m_view = nullptr;
    QScrollArea* m_scroll = nullptr;
};

// A recording backend that shows each finished job in a preview window.
class PreviewBackend : public RecordingBackend {
  public:
    explicit PreviewBackend(int dpi = 300, QString deviceName = QStringLiteral("Esikatselu"));
    void endJob() override;
    // The window of the last finished job (null once the user closed it).
    PreviewWindow* lastWindow() const { return m_window; }

  private:
    QPointer<PreviewWindow> m_window;
};

} // namespace print
