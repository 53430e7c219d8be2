// The devices the printer object draws on: one interface for the recording, PDF,
// system-printer and preview backends, and the list of installed printers.
#pragma once
#include "platform/print/Item.h"

#include <QList>
#include <QString>
#include <memory>

namespace print {

// Unprintable edges of a typical laser printer (1/6 inch), used by the recording and
// PDF backends so that their pages match what a printer would give.
constexpr double kDefaultMarginTwips = 240.0;

class Backend {
  public:
    virtual ~Backend();

    virtual QString deviceName() const = 0;
    virtual QString driverName() const { return {}; }
    virtual QString port() const { return {}; }
    virtual int dpiX() const = 0;
    virtual int dpiY() const = 0;
    // Unprintable edges, in twips, for the given paper and orientation.
    virtual QMarginsF margins(const PageSetup& setup) const = 0;

    // A job: beginJob opens page 1; beginPage each further page (its set-up may differ
    // in orientation and paper); draw adds to the open page; endJob hands the job
    // over (a file is written, the printer gets it); abortJob throws it away.
    virtual void beginJob(const PageSetup& setup, const QString& docName) = 0;
    virtual void beginPage(const PageSetup& setup) = 0;
    virtual void draw(const Item& item) = 0;
    virtual void endJob() = 0;
    virtual void abortJob() = 0;
};

// Replays a recorded job onto a backend (the preview's print and save use this).
void replay(const Recording& job, Backend& target);

// An installed printer as the printers list shows it.
struct PrinterInfo {
    QString DeviceName;
    QString DriverName;
    QString Port;
    bool isDefault = false;
};

// Where the printers list comes from: the system (CUPS) by default, or a set of
// recording devices that tests install.
class DeviceProvider {
  public:
    virtual ~DeviceProvider();
    virtual QList<PrinterInfo> printers() const = 0;
    // Device name of the default printer; empty when there is none.
    virtual QString defaultPrinter() const = 0;
    // A backend for an installed printer, or null when the name is not installed.
    virtual std::shared_ptr<Backend> open(const QString& deviceName) = 0;
};

// The system's printers through Qt's print support (CUPS), and after them "PDF-tiedosto",
// which writes each job into a new file of the PDF folder.
std::shared_ptr<DeviceProvider> systemPrinters();
inline const QString kPdfFilePrinter = QStringLiteral("PDF-tiedosto");
// The name it had before: settings and layout files that name it so still reach it.
inline const QString kPdfFilePrinterFormerName = QStringLiteral("PDF file");
// True when `asked` names the listed printer: the same name without regard to case, or the
// PDF printer by its former name.
bool namesPrinter(const QString& listed, const QString& asked);
// Where "PDF-tiedosto" writes: set by the program, else Korvio-PDF in the documents folder.
QString pdfFolder();
void setPdfFolder(const QString& folder);

} // namespace print
