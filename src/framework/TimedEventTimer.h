// The program's timed events: one global list driven by a 100 ms thread timer.
#pragma once

#include "framework/portable/TimedEvent.h"

// A new event of kind 0 (one-shot), 1 (regular) or 2 (spaced) in the global list, which the
// first call creates with its timer; none for another kind, during a tick (from a callback) or
// when memory is short. The list owns the event.
TimedEvent* TimedEvent_Create(int32_t kind, uint32_t period, TimedEventProc callback);
// Removes and deletes the event, then compacts the list; nothing without a list.
void TimedEvent_Remove(TimedEvent* event);
// The global list, or none before the first TimedEvent_Create (and after the exit procedures).
TimedEventList* TimedEvent_GlobalList();
