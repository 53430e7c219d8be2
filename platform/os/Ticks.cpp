/*
 * Reads milliseconds from the monotonic clock unless an active fake supplies ticks.
 */
#include "platform/os/Ticks.h"

#include "platform/os/FakeOs.h"

#include <time.h>

namespace os {

qint64 tickCount()
{
    if (FakeOs* fake = FakeOs::active(); fake && fake->ticks)
        return *fake->ticks;
    timespec ts {};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    // Part milliseconds are dropped: 2 s and 5999999 ns give 2005.
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

} // namespace os
