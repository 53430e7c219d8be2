// The current printer object, the installed printers and redirection.
#include "platform/print/Printer.h"

namespace print {

namespace {

struct Registry {
    std::shared_ptr<DeviceProvider> provider;
    bool providerChosen = false;
};

// Created on first use, so it is ready whatever the order in which other static objects are set
// up.
Registry& registry() {
    static Registry r;
    return r;
}

// Falls back to the system's printers when none have been set, and keeps that provider for later
// calls.
std::shared_ptr<DeviceProvider> currentProvider() {
    Registry& r = registry();
    if (!r.provider) r.provider = systemPrinters();
    return r.provider;
}

} // namespace

// The first call creates the object and opens the default printer, or the first one listed when
// there is no default. With no printers at all it is left without a device.
Printer& printer() {
    static Printer* p = [] {
        auto* pr = new Printer; // lives for the whole program, like the classic object
        auto prov = currentProvider();
        const QString def = prov->defaultPrinter();
        if (!def.isEmpty())
            pr->setDevice(prov->open(def));
        else if (const auto list = prov->printers(); !list.isEmpty())
            pr->setDevice(prov->open(list.first().DeviceName));
        return pr;
    }();
    return *p;
}

QList<PrinterInfo> Printers() {
    return currentProvider()->printers();
}

QString DefaultPrinterName() {
    auto prov = currentProvider();
    const QString def = prov->defaultPrinter();
    if (!def.isEmpty()) return def;
    const auto list = prov->printers();
    return list.isEmpty() ? QString() : list.first().DeviceName;
}

// The PDF file printer also answers to its former name.
bool namesPrinter(const QString& listed, const QString& asked) {
    if (listed.compare(asked, Qt::CaseInsensitive) == 0) return true;
    return listed == kPdfFilePrinter && asked.compare(kPdfFilePrinterFormerName, Qt::CaseInsensitive) == 0;
}

bool SetPrinter(const QString& deviceName) {
    auto prov = currentProvider();
    for (const PrinterInfo& info : prov->printers()) {
        if (!namesPrinter(info.DeviceName, deviceName)) continue;
        // Opened by the listed name, since the asked one may differ in case or be the former name.
        // A failed open returns before the current printer is touched.
        auto backend = prov->open(info.DeviceName);
        if (!backend) return false;
        printer().setDevice(std::move(backend));
        printer().setTrackDefault(false);
        return true;
    }
    return false;
}

void UseDefaultPrinter() {
    const QString def = DefaultPrinterName();
    Printer& p = printer();
    if (def.isEmpty()) {
        p.setDevice(nullptr);
        return;
    }
    // Already on the default printer, so the device is not opened and set again.
    if (p.device() && p.device()->deviceName() == def) return;
    p.setDevice(currentProvider()->open(def));
}

void setDeviceProvider(std::shared_ptr<DeviceProvider> provider) {
    // The provider must be in place before printer() is called, because a first call opens a
    // device from it. A null provider means the system's printers.
    registry().provider = provider ? std::move(provider) : systemPrinters();
    Printer& p = printer();
    p.reset();
    // Clearing the device keeps UseDefaultPrinter from stopping early at an old device that has
    // the same name as the new default.
    p.setDevice(nullptr);
    UseDefaultPrinter();
}

std::shared_ptr<DeviceProvider> deviceProvider() {
    return currentProvider();
}

// Redirections form a stack and popRedirect does not say which one it removes, so Redirect objects
// must end in the reverse order of their creation.
Redirect::Redirect(std::shared_ptr<Backend> target) : m_target(std::move(target)) {
    printer().pushRedirect(m_target);
}

Redirect::~Redirect() {
    try {
        printer().popRedirect();
    } catch (...) {
        // A job that cannot be finished while unwinding is dropped; the routine that
        // printed it has already failed.
    }
}

} // namespace print
