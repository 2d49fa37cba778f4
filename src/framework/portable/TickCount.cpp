// Sixtieth-of-a-second ticks since the program start.
#include "framework/portable/TickCount.h"

#include "core/host/host.h"

namespace {
uint32_t gStartTick = 0;
}

void Time_SetStartTick(uint32_t milliseconds) {
    gStartTick = milliseconds;
}

uint32_t Time_GetStartTick() {
    return gStartTick;
}

uint32_t Time_TicksBetween(uint32_t startMilliseconds, uint32_t nowMilliseconds) {
    const uint64_t elapsed = static_cast<uint32_t>(nowMilliseconds - startMilliseconds);
    return static_cast<uint32_t>(elapsed * 60u / 1000u);
}

uint32_t Time_TickCount() {
    return Time_TicksBetween(gStartTick, host::TickCount());
}
