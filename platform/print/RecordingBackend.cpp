/*
 * Keeps print jobs in memory as pages of items, so that they can be inspected or played on to
 * another backend. A job grows in m_current from beginJob through beginPage and draw; endJob moves
 * it to the finished jobs, while abortJob drops it and only counts it. replay drives a target
 * backend through the same order of calls. RecordingDevices offers such backends as installed
 * printers.
 */
#include "platform/print/RecordingBackend.h"

#include "platform/runtime/RuntimeError.h"

namespace print {

Backend::~Backend() = default;
DeviceProvider::~DeviceProvider() = default;

// The pointers lead into this recording, in page and drawing order, and hold only while its pages
// and items stay unchanged.
std::vector<const Item*> Recording::texts() const {
    std::vector<const Item*> out;
    for (const RecordedPage& p : pages)
        for (const Item& it : p.items)
            if (it.kind == ItemKind::Text) out.push_back(&it);
    return out;
}

void replay(const Recording& job, Backend& target) {
    if (job.pages.empty()) return;
    target.beginJob(job.pages.front().setup, job.docName);
    for (size_t i = 0; i < job.pages.size(); ++i) {
        // beginJob has already opened the first page; a job of three pages makes one beginJob and
        // two beginPage calls.
        if (i > 0) target.beginPage(job.pages[i].setup);
        for (const Item& it : job.pages[i].items)
            target.draw(it);
    }
    target.endJob();
}

RecordingBackend::RecordingBackend(int dpi, QString deviceName, QMarginsF marginsTwips)
    : m_name(std::move(deviceName)), m_dpi(dpi), m_margins(marginsTwips) {}

void RecordingBackend::beginJob(const PageSetup& setup, const QString& docName) {
    m_current = Recording{};
    m_current.deviceName = m_name;
    m_current.docName = docName;
    m_current.setup = setup;
    // The job starts with its first page open, so items can be drawn without a beginPage.
    m_current.pages.push_back(RecordedPage{setup, {}});
    m_open = true;
}

void RecordingBackend::beginPage(const PageSetup& setup) {
    m_current.pages.push_back(RecordedPage{setup, {}});
}

void RecordingBackend::draw(const Item& item) {
    if (!m_open || m_current.pages.empty()) korvio::raise(korvio::err::PrinterError);
    // The item goes to the page opened last, whatever its own page number says.
    m_current.pages.back().items.push_back(item);
}

// Only jobs ended here reach m_jobs; a second call finds no open job and does nothing.
void RecordingBackend::endJob() {
    if (!m_open) return;
    m_current.ended = true;
    m_jobs.push_back(std::move(m_current));
    m_current = Recording{};
    m_open = false;
}

void RecordingBackend::abortJob() {
    if (!m_open) return;
    m_current = Recording{};
    m_open = false;
    ++m_killed;
}

// The reference leads into m_jobs, so it must not be used after clear().
const Recording& RecordingBackend::lastJob() const {
    if (m_jobs.empty())
        korvio::raise(korvio::err::PrinterError,
                      QStringLiteral("Tulostimella %1 ei ole päättynyttä tulostustyötä").arg(m_name));
    return m_jobs.back();
}

// Forgets finished jobs and the count of killed ones; a job still open goes on.
void RecordingBackend::clear() {
    m_jobs.clear();
    m_killed = 0;
}

std::shared_ptr<RecordingBackend> RecordingDevices::add(const QString& deviceName, int dpi, bool isDefault) {
    auto dev = std::make_shared<RecordingBackend>(dpi, deviceName);
    m_devices.push_back(dev);
    // The first device added becomes the default unasked, until a later one is added with
    // isDefault.
    if (isDefault || m_default.isEmpty()) m_default = deviceName;
    return dev;
}

// The name must match exactly, letter case included; an unknown name gives null.
std::shared_ptr<RecordingBackend> RecordingDevices::device(const QString& deviceName) const {
    for (const auto& d : m_devices)
        if (d->deviceName() == deviceName) return d;
    return nullptr;
}

QList<PrinterInfo> RecordingDevices::printers() const {
    QList<PrinterInfo> list;
    for (const auto& d : m_devices)
        list.append(PrinterInfo{d->deviceName(), QStringLiteral("recording"), QString(),
                                d->deviceName() == m_default});
    return list;
}

QString RecordingDevices::defaultPrinter() const {
    return m_default;
}

// Hands out the same object each time, so the jobs of every opening collect in one place.
std::shared_ptr<Backend> RecordingDevices::open(const QString& deviceName) {
    return device(deviceName);
}

} // namespace print
