// Timed callbacks of the user-interface thread: once after a delay, regularly (period counted
// from the previous due time) or spaced (period counted from the end of the previous firing),
// kept in a list that one 100 ms timer drives. Times are host::TickCount milliseconds.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TimedEvent;
using TimedEventProc = void (*)(TimedEvent& event);

enum TimedEventKind : int32_t { kOneShotEvent = 0, kRegularEvent = 1, kSpacedEvent = 2 };

class TimedEvent {
public:
    // Due one period from now.
    TimedEvent(uint32_t period, TimedEventProc callback);
    virtual ~TimedEvent();
    TimedEvent(const TimedEvent&) = delete;
    TimedEvent& operator=(const TimedEvent&) = delete;

    virtual void SetFinished(bool finished);
    // Calls the callback (when set).
    virtual void Fire(uint32_t now);
    // Fires when not finished and now is past the due time (compared across the 32-bit wrap).
    virtual void Check(uint32_t now);
    virtual bool IsFinished() const;
    virtual TimedEventKind Kind() const = 0;

    uint32_t Due() const { return due_; }
    uint32_t Period() const { return period_; }

protected:
    uint32_t due_;
    uint32_t period_;
    TimedEventProc callback_;
    bool finished_ = false;
};

// Fires once, then is finished.
class OneShotEvent : public TimedEvent {
public:
    OneShotEvent(uint32_t period, TimedEventProc callback);
    void Fire(uint32_t now) override;
    TimedEventKind Kind() const override { return kOneShotEvent; }
};

// Fires every period counted from the previous due time; a period of 0 starts finished.
class RegularEvent : public TimedEvent {
public:
    RegularEvent(uint32_t period, TimedEventProc callback);
    void Fire(uint32_t now) override;
    TimedEventKind Kind() const override { return kRegularEvent; }
};

// Fires every period counted from the end of the previous firing; a period of 0 starts finished.
class SpacedEvent : public TimedEvent {
public:
    SpacedEvent(uint32_t period, TimedEventProc callback);
    void Fire(uint32_t now) override;
    TimedEventKind Kind() const override { return kSpacedEvent; }
};

// A new event of kind 0 (one-shot), 1 (regular) or 2 (spaced); none for any other kind.
std::unique_ptr<TimedEvent> TimedEvent_New(int32_t kind, uint32_t period, TimedEventProc callback);

// The events driven by one timer. While a tick runs the list is busy: ticks, additions, removals
// and compaction are then refused, so a callback can neither create nor remove events.
class TimedEventList {
public:
    explicit TimedEventList(uintptr_t timerId = 0);
    virtual ~TimedEventList();
    TimedEventList(const TimedEventList&) = delete;
    TimedEventList& operator=(const TimedEventList&) = delete;

    // Checks every event in slot order and deletes those that are finished.
    virtual void Tick(uint32_t now);
    // Takes the event into the first empty slot, else a new one; false (the event is not taken)
    // for none, while busy or when memory is short.
    virtual bool Add(std::unique_ptr<TimedEvent>& event);
    // Empties every slot holding the event and deletes it.
    virtual void Remove(TimedEvent* event);
    // Deletes finished events and closes up empty slots.
    virtual void Compact();
    virtual bool IsBusy() const { return busy_ > 0; }

    int32_t Count() const { return static_cast<int32_t>(events_.size()); }
    TimedEvent* At(int32_t slot) const { return events_[static_cast<size_t>(slot)].get(); }
    uintptr_t TimerId() const { return timerId_; }
    void SetTimerId(uintptr_t timerId) { timerId_ = timerId; }

    // The list driven by the timer of that id, searched along the chain of all lists.
    static TimedEventList* FindByTimer(uintptr_t timerId);

private:
    std::vector<std::unique_ptr<TimedEvent>> events_;
    uintptr_t timerId_;
    int32_t busy_ = 0;
    TimedEventList* next_ = nullptr;
};
