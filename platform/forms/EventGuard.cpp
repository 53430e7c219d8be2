/*
 * Turns an exception that escaped an event handler into a report: the installed reporter gets it
 * first, and stderr takes over when there is none or it throws.
 */
#include "platform/forms/EventGuard.h"

#include "platform/runtime/RuntimeError.h"

#include <cstdio>
#include <exception>

namespace forms {

namespace {

std::function<void(const QString&)>& reporter() {
    static std::function<void(const QString&)> r;
    return r;
}

// Rethrows the exception being handled to sort it by type, so it works only while a catch block is
// active.
QString describeCurrent() {
    try {
        throw;
    } catch (const korvio::RuntimeError& e) {
        return QString::number(e.number) + QLatin1Char(' ') + e.description;
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

} // namespace

void setEventErrorReporter(std::function<void(const QString& event)> r) {
    reporter() = std::move(r);
}

void reportEventError(const QString& event) noexcept {
    try {
        if (reporter()) {
            reporter()(event);
            return;
        }
    } catch (...) {
        // A reporter that fails itself: what it could not report still goes out below.
    }
    // Building the text can throw too, and this function is noexcept.
    try {
        std::fprintf(stderr, "%s: %s\n", qPrintable(event), qPrintable(describeCurrent()));
    } catch (...) {
    }
}

} // namespace forms
