// Time budgets of long searches: kvTimer measures wall-clock or processor
// milliseconds against an optional limit; kvCallbackTimer adds a check
// interval and a callback (the standard one throws kvTimer::Timeout);
// kvPacer spreads the steps of a loop within a total budget.
#pragma once

#include <cstdint>
#include <stdexcept>

// The two clocks: wall-clock milliseconds (wrapping 32-bit tick count) and
// processor milliseconds of the process.
uint32_t kvTickNow();
uint32_t kvClockNow();

class kvTimer {
public:
    // Thrown by the standard callback when a budget runs out.
    class Timeout : public std::runtime_error {
    public:
        Timeout() : std::runtime_error("timeout") {}
    };

    // Starts now. Mode 0 measures wall-clock time, any other processor time;
    // a mode of -1 keeps 0 and a limit of 0 means no limit.
    explicit kvTimer(int limit = 0, int mode = 0);
    virtual ~kvTimer() = default;

    // Starts again now; the mode changes unless it is -1, the limit unless 0.
    void Restart(int limit = 0, int mode = -1);

    // Milliseconds since the start by the given clock (-1: the timer's own).
    uint32_t ElapsedSinceStart(int mode = -1) const;
    // Limit minus elapsed time.
    int Remaining() const;
    // False without a limit; otherwise true once Remaining is 0 or less.
    bool IsExpired() const;
    // Elapsed time as a fraction of the limit; 0 without a limit.
    double FractionUsed() const;

    int Mode() const { return m_mode; }
    uint32_t Limit() const { return m_limit; }

protected:
    // The processor clock, read again only when the wall clock has moved on a millisecond.
    uint32_t ProcessorNow(uint32_t tick) const;

    int32_t m_mode = 0;
    uint32_t m_startTick = 0;
    uint32_t m_startClock = 0;
    uint32_t m_limit = 0;
    // The processor clock is read at most once a wall-clock millisecond: the read is a system
    // call, and a layout asks after its budget hundreds of times a millisecond.
    mutable uint32_t m_clockReadTick = 0;
    mutable uint32_t m_clockRead = 0;
};

class kvCallbackTimer;

// A check callback: true to go on, false to stop.
using kvTimerCallback = bool (*)(kvCallbackTimer* timer);

class kvCallbackTimer : public kvTimer {
public:
    // Fires at most once per interval (0: at every check). Active when an
    // interval or a callback is given; the user value is the callback's.
    explicit kvCallbackTimer(int interval, kvTimerCallback callback = nullptr, int userValue = 0,
                             int mode = 0);

    // Starts again now, keeping limit and mode; firings back to 0.
    void Restart();

    // Milliseconds since the last firing (or the start).
    uint32_t Elapsed(int mode = -1) const;
    // True when a check now would fire.
    bool IsDue() const;
    // The search loop's poll: fires when due (or forced) and answers whether
    // the search may go on.
    bool Check(bool force = false);

    bool IsActive() const { return m_active; }
    uint32_t Interval() const { return m_interval; }
    int Firings() const { return m_firings; }
    int UserValue() const { return m_userValue; }

private:
    void MarkFired();

    bool m_active = false;
    uint32_t m_interval = 0;
    uint32_t m_lastTick = 0;
    uint32_t m_lastClock = 0;
    kvTimerCallback m_callback = nullptr;
    int32_t m_firings = 0;
    int32_t m_userValue = 0;
};

// The standard callback: throws kvTimer::Timeout.
bool kvTimer_ThrowTimeout(kvCallbackTimer* timer);

// Limits a loop to a budget and keeps its early steps at least one interval
// after the start, sleeping through the core's sleep callback.
class kvPacer {
public:
    kvPacer(int interval, int budget);

    // True while the budget lasts (the first tick always).
    bool Tick();

private:
    uint32_t m_startTick;
    int32_t m_interval;
    int32_t m_budget;
    int32_t m_ticks = 0;
    uint32_t m_referenceTick;
};
