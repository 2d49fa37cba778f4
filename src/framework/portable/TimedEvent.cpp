// Timed events and the list that drives them.
#include "framework/portable/TimedEvent.h"

#include "core/host/host.h"

#include <new>

TimedEvent::TimedEvent(uint32_t period, TimedEventProc callback)
    : due_(host::TickCount() + period), period_(period), callback_(callback) {}

TimedEvent::~TimedEvent() {
    due_ = 0;
    period_ = 0;
    callback_ = nullptr;
}

void TimedEvent::SetFinished(bool finished) {
    finished_ = finished;
}

void TimedEvent::Fire(uint32_t) {
    if (callback_) callback_(*this);
}

void TimedEvent::Check(uint32_t now) {
    if (finished_) return;
    // Signed difference, so that the 32-bit wrap of the tick count neither fires early nor stalls.
    if (static_cast<int32_t>(now - due_) > 0) Fire(now);
}

bool TimedEvent::IsFinished() const {
    return finished_;
}

OneShotEvent::OneShotEvent(uint32_t period, TimedEventProc callback) : TimedEvent(period, callback) {}

void OneShotEvent::Fire(uint32_t now) {
    TimedEvent::Fire(now);
    SetFinished(true);
}

RegularEvent::RegularEvent(uint32_t period, TimedEventProc callback) : TimedEvent(period, callback) {
    finished_ = period == 0;
}

void RegularEvent::Fire(uint32_t now) {
    TimedEvent::Fire(now);
    due_ += period_;
}

SpacedEvent::SpacedEvent(uint32_t period, TimedEventProc callback) : TimedEvent(period, callback) {
    finished_ = period == 0;
}

void SpacedEvent::Fire(uint32_t now) {
    TimedEvent::Fire(now);
    due_ = host::TickCount() + period_;
}

std::unique_ptr<TimedEvent> TimedEvent_New(int32_t kind, uint32_t period, TimedEventProc callback) {
    switch (kind) {
    case kOneShotEvent:
        return std::make_unique<OneShotEvent>(period, callback);
    case kRegularEvent:
        return std::make_unique<RegularEvent>(period, callback);
    case kSpacedEvent:
        return std::make_unique<SpacedEvent>(period, callback);
    default:
        return nullptr;
    }
}

namespace {

TimedEventList* gLists = nullptr; // chain of every list, newest first

// Holds the list busy for the life of the scope.
class BusyScope {
public:
    explicit BusyScope(int32_t& busy) : busy_(busy) { ++busy_; }
    ~BusyScope() { --busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int32_t& busy_;
};

} // namespace

TimedEventList::TimedEventList(uintptr_t timerId) : timerId_(timerId), next_(gLists) {
    gLists = this;
}

TimedEventList::~TimedEventList() {
    BusyScope busy(busy_);
    events_.clear();
    for (TimedEventList** link = &gLists; *link; link = &(*link)->next_) {
        if (*link == this) {
            *link = next_;
            break;
        }
    }
}

void TimedEventList::Tick(uint32_t now) {
    if (IsBusy()) return;
    BusyScope busy(busy_);
    for (std::unique_ptr<TimedEvent>& slot : events_) {
        if (!slot) continue;
        slot->Check(now);
        if (slot->IsFinished()) slot.reset();
    }
}

bool TimedEventList::Add(std::unique_ptr<TimedEvent>& event) {
    if (!event || IsBusy()) return false;
    for (std::unique_ptr<TimedEvent>& slot : events_) {
        if (!slot) {
            slot = std::move(event);
            return true;
        }
    }
    try {
        events_.push_back(std::move(event));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void TimedEventList::Remove(TimedEvent* event) {
    if (!event || IsBusy()) return;
    for (std::unique_ptr<TimedEvent>& slot : events_)
        if (slot.get() == event) slot.reset();
}

void TimedEventList::Compact() {
    if (IsBusy()) return;
    bool anyEmpty = false;
    for (std::unique_ptr<TimedEvent>& slot : events_) {
        if (slot && slot->IsFinished()) slot.reset();
        anyEmpty = anyEmpty || !slot;
    }
    if (!anyEmpty) return;
    std::vector<std::unique_ptr<TimedEvent>> remaining;
    for (std::unique_ptr<TimedEvent>& slot : events_)
        if (slot) remaining.push_back(std::move(slot));
    events_ = std::move(remaining);
}

TimedEventList* TimedEventList::FindByTimer(uintptr_t timerId) {
    for (TimedEventList* list = gLists; list; list = list->next_)
        if (list->timerId_ == timerId) return list;
    return nullptr;
}
