// A backend for one of the system's printers (CUPS through QPrinter).
#pragma once
#include "platform/print/Backend.h"
#include "platform/print/Painter.h"

#include <QPrinterInfo>
#include <memory>
#include <optional>

class QPainter;
class QPrinter;

namespace print {

class SystemPrinterBackend : public Backend {
  public:
    explicit SystemPrinterBackend(const QPrinterInfo& info);
    ~SystemPrinterBackend() override;

    // Sends the jobs to a PDF file instead of the printer (used to try the path
    // without a printer attached).
    void setOutputFile(const QString& path);

    QString deviceName() const override;
    QString driverName() const override { return QStringLiteral("CUPS"); }
    QString port() const override;
    int dpiX() const override;
    int dpiY() const override;
    QMarginsF margins(const PageSetup& setup) const override;

    void beginJob(const PageSetup& setup, const QString& docName) override;
    void beginPage(const PageSetup& setup) override;
    void draw(const Item& item) override;
    void endJob() override;
    void abortJob() override;

  private:
    void applySetup(const PageSetup& setup) const;
    void startPage(const PageSetup& setup);

    QPrinterInfo m_info;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    std::optional<PagePainter> m_page; // draws the open page's items
    PageSetup m_setup;
    mutable QSizeF m_marginsFor; // paper the cached margins belong to
    mutable QMarginsF m_margins;
};

} // namespace print
