// The Win32 side of the last-error record: clearing the system's own last error.
#include "framework/portable/Status.h"

#include <windows.h>

OSErr OSErr_ClearLastError() {
    OSErr_ResetLastErrorRecord();
    SetLastError(0);
    return noErr;
}
