// The body of the program's window procedures and of the message loop's own work: no failure
// crosses a window procedure or ends the loop. A failure that carries a status is reported with
// it, any other as an unexpected error, and the message answers 0.
#pragma once

#include <windows.h>

#include <new>

#include "framework/portable/Status.h"
#include "shell/Messages.h"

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

template <typename Handler> LRESULT Window_RunGuarded(Handler handle) {
    try {
        return handle();
    } catch (const MacError& error) {
        Window_ReportFailure(error.Status());
    } catch (const std::bad_alloc&) {
        Window_ReportFailure(memFullErr);
    } catch (...) {
        Window_ReportFailure(kStatusSystemFailure);
    }
    return 0;
}
