/*
 * Measures time against limits, either in ticks (mode 0) or on the processor clock, and triggers
 * work at intervals. kvTimer counts from its start; kvCallbackTimer adds a second pair of readings
 * that counts from the last firing. Both share a cached clock reading, renewed when the tick
 * changes. kvPacer works on ticks alone, sleeping between steps until its budget is spent.
 */
#include "core/kvTimer.h"

#include "core/host/host.h"
#include "core/kvErr.h"

uint32_t kvTickNow()
{
    return host::TickCount();
}

uint32_t kvClockNow()
{
    return host::ProcessorClock();
}

kvTimer::kvTimer(int limit, int mode)
{
    Restart(limit, mode);
}

void kvTimer::Restart(int limit, int mode)
{
    if (mode != -1)
        m_mode = mode;
    if (limit != 0)
        m_limit = uint32_t(limit);
    m_startTick = kvTickNow();
    m_startClock = kvClockNow();
    m_clockReadTick = m_startTick;
    m_clockRead = m_startClock;
}

uint32_t kvTimer::ElapsedSinceStart(int mode) const
{
    if (mode == -1)
        mode = m_mode;
    const uint32_t tick = kvTickNow();
    // Unsigned subtraction survives a counter wrap: from 0xFFFFFFF0 to 0x10 is 32.
    return mode == 0 ? tick - m_startTick : ProcessorNow(tick) - m_startClock;
}

uint32_t kvTimer::ProcessorNow(uint32_t tick) const
{
    if (tick != m_clockReadTick) {
        m_clockReadTick = tick;
        m_clockRead = kvClockNow();
    }
    return m_clockRead;
}

int kvTimer::Remaining() const
{
    return int32_t(m_limit - ElapsedSinceStart(-1));
}

bool kvTimer::IsExpired() const
{
    // A limit of 0 means no limit, so it must be tested before Remaining, which would be zero or
    // negative.
    return m_limit != 0 && Remaining() <= 0;
}

double kvTimer::FractionUsed() const
{
    return m_limit == 0 ? 0.0 : double(ElapsedSinceStart(-1)) / double(m_limit);
}

kvCallbackTimer::kvCallbackTimer(int interval, kvTimerCallback callback, int userValue, int mode)
    : kvTimer(interval, mode)
{
    m_lastTick = m_startTick;
    m_lastClock = m_startClock;
    m_interval = uint32_t(interval);
    m_callback = callback;
    m_userValue = userValue;
    m_firings = 0;
    m_active = interval != 0 || callback != nullptr;
    m_mode = mode;
}

void kvCallbackTimer::Restart()
{
    kvTimer::Restart(0, -1);
    m_lastTick = m_startTick;
    m_lastClock = m_startClock;
    m_firings = 0;
}

uint32_t kvCallbackTimer::Elapsed(int mode) const
{
    if (mode == -1)
        mode = m_mode;
    const uint32_t tick = kvTickNow();
    return mode == 0 ? tick - m_lastTick : ProcessorNow(tick) - m_lastClock;
}

bool kvCallbackTimer::IsDue() const
{
    if (!m_active)
        return false;
    // The interval must be exceeded: with 50, an elapsed 50 is not yet due.
    return m_interval == 0 || Elapsed(-1) > m_interval;
}

void kvCallbackTimer::MarkFired()
{
    m_lastTick = kvTickNow();
    m_lastClock = kvClockNow();
    // Without refreshing the cache, ProcessorNow could return a reading older than m_lastClock,
    // and the unsigned difference would become huge.
    m_clockReadTick = m_lastTick;
    m_clockRead = m_lastClock;
}

bool kvCallbackTimer::Check(bool force)
{
    if (!force && !IsDue())
        return true;
    ++m_firings;
    bool result = !m_active;
    if (m_callback) {
        try {
            result = m_callback(this);
        } catch (...) {
            MarkFired();
            throw;
        }
    }
    // Marked after the callback, so its running time does not count towards the next interval.
    MarkFired();
    return result;
}

bool kvTimer_ThrowTimeout(kvCallbackTimer*)
{
    throw kvTimer::Timeout();
}

kvPacer::kvPacer(int interval, int budget)
    : m_startTick(kvTickNow()), m_interval(interval), m_budget(budget), m_referenceTick(m_startTick)
{
}

bool kvPacer::Tick()
{
    if (++m_ticks == 1)
        return true;
    const uint32_t now = kvTickNow();
    if (int32_t(now - m_startTick) > m_budget)
        return false;
    const int32_t sinceStart = int32_t(now - m_referenceTick);
    if (sinceStart < m_interval && kvHost_Sleep)
        kvHost_Sleep(m_interval - sinceStart);
    return true;
}
