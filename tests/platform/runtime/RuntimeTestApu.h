// Small helpers the runtime's tests share: UTF-8 literals as texts, and the number of the
// runtime error a call raises.
#pragma once

#include "platform/runtime/RuntimeError.h"

#include <QString>

#include <functional>

namespace runtimetesti {

inline QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// The number of the runtime error that f raises, or 0 when it raises none.
inline int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const korvio::RuntimeError& e) {
        return e.number;
    }
    return 0;
}

}  // namespace runtimetesti
