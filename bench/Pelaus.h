// What the window benchmarks share in playing a user on the headless window backend: the
// backend, the first failure of the play, a user action whose exception is that failure,
// and the check that ends a case on one.
#pragma once
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <exception>

namespace bench {

inline forms::HeadlessBackend* h = nullptr;
inline QString g_failure; // the first box or window the play did not expect

// A user action; whatever it throws is a failure of the play.
template <class F> void play(F&& action) {
    try {
        action();
    } catch (const std::exception& e) {
        if (g_failure.isEmpty()) g_failure = QString::fromUtf8(e.what());
    } catch (...) {
        if (g_failure.isEmpty()) g_failure = QStringLiteral("an exception");
    }
}

// The headless backend that the play goes through, its first failure kept in g_failure.
inline void asennaPelaaja() {
    forms::resetAll();
    h = &forms::installHeadless();
    h->setFailureReporter([](const QString& text) {
        if (g_failure.isEmpty()) g_failure = text;
    });
}

// Ends the case with the play's failure, when there is one.
inline bool failed(benchmark::State& state) {
    if (g_failure.isEmpty() && h->failures().isEmpty()) return false;
    const QString why = !g_failure.isEmpty() ? g_failure : h->failures().join(QStringLiteral("; "));
    state.SkipWithError(why.toStdString().c_str());
    return true;
}

} // namespace bench
