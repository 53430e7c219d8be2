// Milliseconds of a monotonic clock, in the role of the classic tick count.
#pragma once
#include <QtGlobal>

namespace os {

// Milliseconds since the system started, from a clock that never goes backwards
// (wall-clock changes do not move it).
qint64 tickCount();

} // namespace os
