// The body of the program's window procedures: no failure crosses a window procedure. A failure
// that carries a status is reported with it, and the message answers 0.
#pragma once

#include <windows.h>

#include <new>

#include "framework/portable/Status.h"
#include "shell/Messages.h"

template <typename Handler> LRESULT Window_RunGuarded(Handler handle) {
    try {
        return handle();
    } catch (const MacError& error) {
        Err_ReportIfError(kAlertStop, error.Status());
        return 0;
    } catch (const std::bad_alloc&) {
        Err_ReportIfError(kAlertStop, memFullErr);
        return 0;
    } catch (...) {
        return 0;
    }
}
