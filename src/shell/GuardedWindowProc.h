// The body of the program's window procedures and of the message loop's own work: no failure
// crosses a window procedure or ends the loop. A failure that carries a status is reported with
// it, any other as an unexpected error, and the message answers 0.
#pragma once

#include <windows.h>

#include "framework/portable/Status.h"
#include "app/Messages.h"

// While the alert of one failure is up, the failures of the messages its own loop handles (a
// paint that fails again) are not shown: one alert, not one inside the other without end.
inline bool& Window_ReportingFailure() {
    static bool reporting = false;
    return reporting;
}

inline void Window_ReportFailure(OSErr status) {
    if (Window_ReportingFailure()) return;
    Window_ReportingFailure() = true;
    Err_ReportIfError(kAlertStop, status);
    Window_ReportingFailure() = false;
}

// Runs the body of a message; after a failure, first the given step that puts things right (it
// may fail too), then the report.
template <typename Handler, typename Recover> LRESULT Window_RunGuarded(Handler handle, Recover recover) {
    OSErr status = noErr;
    try {
        return handle();
    } catch (...) {
        status = Status_OfCaughtException();
    }
    try {
        recover();
    } catch (...) {
    }
    Window_ReportFailure(status);
    return 0;
}

template <typename Handler> LRESULT Window_RunGuarded(Handler handle) {
    return Window_RunGuarded(handle, [] {});
}
