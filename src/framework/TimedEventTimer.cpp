// The global timed-event list and its Win32 thread timer.
#include "framework/TimedEventTimer.h"

#include "framework/portable/ExitProcs.h"

#include <windows.h>

#include <new>

namespace {

constexpr UINT kTimedEventInterval = 100; // milliseconds

TimedEventList* gGlobalList = nullptr;

void CALLBACK TimedEvent_TimerProc(HWND, UINT, UINT_PTR timerId, DWORD time) {
    // A thread timer has no window to carry a pointer, so the list is looked up by timer id; a
    // tick that finds no list is ignored.
    if (TimedEventList* list = TimedEventList::FindByTimer(timerId)) list->Tick(time);
}

void TimedEvent_DeleteGlobalList() {
    if (!gGlobalList) return;
    // The timer is stopped before the list goes, so that no later tick works on a deleted list. Id
    // 0 means that SetTimer failed.
    if (gGlobalList->TimerId() != 0) KillTimer(nullptr, gGlobalList->TimerId());
    delete gGlobalList;
    gGlobalList = nullptr;
}

TimedEventList* TimedEvent_MakeGlobalList() {
    if (gGlobalList) return gGlobalList;
    gGlobalList = new (std::nothrow) TimedEventList();
    if (!gGlobalList) return nullptr;
    // Without a window SetTimer ignores the id passed in and returns a new one, which must be kept
    // for KillTimer and for the lookup in the timer procedure.
    gGlobalList->SetTimerId(SetTimer(nullptr, 0, kTimedEventInterval, TimedEvent_TimerProc));
    App_AddExitProc(TimedEvent_DeleteGlobalList);
    return gGlobalList;
}

} // namespace

TimedEvent* TimedEvent_Create(int32_t kind, uint32_t period, TimedEventProc callback) {
    try {
        // Made before the list, so that a refused kind does not start the timer.
        std::unique_ptr<TimedEvent> event = TimedEvent_New(kind, period, callback);
        if (!event) return nullptr;
        TimedEventList* list = TimedEvent_MakeGlobalList();
        if (!list) return nullptr;
        // The plain pointer is taken first because Add may empty the unique_ptr.
        TimedEvent* created = event.get();
        return list->Add(event) ? created : nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void TimedEvent_Remove(TimedEvent* event) {
    if (!gGlobalList) return;
    gGlobalList->Remove(event);
    gGlobalList->Compact();
}

TimedEventList* TimedEvent_GlobalList() {
    return gGlobalList;
}
