// A backend that keeps every item drawn, page by page, at a resolution the test
// chooses: what layout tests assert on. Also a set of named recording printers that
// can stand in for the installed printers.
#pragma once
#include "platform/print/Backend.h"

#include <map>

namespace print {

class RecordingBackend : public Backend {
  public:
    explicit RecordingBackend(int dpi = 600, QString deviceName = QStringLiteral("Recording"),
                              QMarginsF marginsTwips = QMarginsF(kDefaultMarginTwips, kDefaultMarginTwips,
                                                                 kDefaultMarginTwips, kDefaultMarginTwips));

    QString deviceName() const override { return m_name; }
    int dpiX() const override { return m_dpi; }
    int dpiY() const override { return m_dpi; }
    QMarginsF margins(const PageSetup&) const override { return m_margins; }

    void beginJob(const PageSetup& setup, const QString& docName) override;
    void beginPage(const PageSetup& setup) override;
    void draw(const Item& item) override;
    void endJob() override;
    void abortJob() override;

    // Finished jobs, oldest first; the job in progress is not among them.
    const std::vector<Recording>& jobs() const { return m_jobs; }
    const Recording& lastJob() const;
    bool jobOpen() const { return m_open; }
    const Recording& openJob() const { return m_current; }
    int killedJobs() const { return m_killed; }
    void clear();

  private:
    QString m_name;
    int m_dpi;
    QMarginsF m_margins;
    bool m_open = false;
    Recording m_current;
    std::vector<Recording> m_jobs;
    int m_killed = 0;
};

// Named recording printers standing in for the installed ones.
class RecordingDevices : public DeviceProvider {
  public:
    // Adds a printer; the first one added is the default unless another is marked.
    std::shared_ptr<RecordingBackend> add(const QString& deviceName, int dpi = 600, bool isDefault = false);
    std::shared_ptr<RecordingBackend> device(const QString& deviceName) const;

    QList<PrinterInfo> printers() const override;
    QString defaultPrinter() const override;
    std::shared_ptr<Backend> open(const QString& deviceName) override;

  private:
    std::vector<std::shared_ptr<RecordingBackend>> m_devices;
    QString m_default;
};

} // namespace print
