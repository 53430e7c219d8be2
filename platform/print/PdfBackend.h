// A backend that writes the job to a PDF file with true, embedded vector text. The
// file appears only when the job ends; a killed job leaves no file behind.
#pragma once
#include "platform/print/Backend.h"

#include <memory>

class QPainter;
class QPdfWriter;
class QSaveFile;

namespace print {

class PdfBackend : public Backend {
  public:
    explicit PdfBackend(QString path, int dpi = 600, QString deviceName = QStringLiteral("PDF"),
                        QMarginsF marginsTwips = QMarginsF(kDefaultMarginTwips, kDefaultMarginTwips,
                                                           kDefaultMarginTwips, kDefaultMarginTwips));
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
    void close();

    QString m_path;
    int m_dpi;
    QString m_name;
    QMarginsF m_margins;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    PageSetup m_setup;
    int m_pages = 0;
};

} // namespace print
