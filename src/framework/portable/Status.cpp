// Status conversion table, the last-error record, MacError and the trace sinks.
#include "framework/portable/Status.h"

#include <new>

#include "core/host/host.h"

#include <cerrno>

namespace {

struct Win32StatusEntry {
    int16_t systemError;
    OSErr status;
};

// Windows error numbers with a status of their own; every other number gives -1.
constexpr Win32StatusEntry kWin32Statuses[] = {
    {0, noErr},            // success
    {2, fnfErr},           // file not found
    {3, fnfErr},           // path not found
    {4, tmfoErr},          // too many open files
    {5, permErr},          // access denied
    {33, permErr},         // lock violation
    {8, memFullErr},       // not enough memory
    {13, kInvalidDataErr}, // invalid data
    {15, bdNamErr},        // invalid drive
    {123, bdNamErr},       // invalid name
    {19, wPrErr},          // write protect
    {29, fLckdErr},        // write fault
    {32, opWrErr},         // sharing violation
    {80, opWrErr},         // file exists
    {38, eofErr},          // handle end of file
    {39, dirFulErr},       // handle disk full
    {63, userCanceledErr}, // print cancelled
    {112, dskFulErr},      // disk full
    {1117, ioErr},         // input/output device error
};

OSErrRecord gLastError;

} // namespace

OSErr OSErr_FromWin32(uint32_t systemError) {
    const auto low = static_cast<int16_t>(systemError & 0xFFFFu);
    for (const Win32StatusEntry& entry : kWin32Statuses)
        if (entry.systemError == low) return entry.status;
    return kStatusSystemFailure;
}

OSErr OSErr_RecordSystemError(uint32_t systemError, int16_t siteCode) {
    if (systemError == 0) return noErr;
    gLastError.count = static_cast<int16_t>(gLastError.count + 1);
    gLastError.systemError = systemError;
    gLastError.siteCode = siteCode;
    return OSErr_FromWin32(systemError);
}

const OSErrRecord& OSErr_LastErrorRecord() {
    return gLastError;
}

OSErr OSErr_FromLastError(int16_t siteCode) {
    return OSErr_RecordSystemError(static_cast<uint32_t>(host::LastSystemError()), siteCode);
}

OSErr OSErr_FromFailedCall(int16_t siteCode) {
    const auto systemError = static_cast<uint32_t>(host::LastSystemError());
    if (systemError != 0) return OSErr_RecordSystemError(systemError, siteCode);
    gLastError.count = static_cast<int16_t>(gLastError.count + 1);
    gLastError.systemError = 0;
    gLastError.siteCode = siteCode;
    return kStatusSystemFailure;
}

void OSErr_NoteFailedCall(int16_t siteCode) {
    OSErr_FromFailedCall(siteCode);
}

void OSErr_ResetLastErrorRecord() {
    gLastError = OSErrRecord{};
}

#ifndef _WIN32
// The Win32 layer defines this with SetLastError (OSErrWin32.cpp).
OSErr OSErr_ClearLastError() {
    OSErr_ResetLastErrorRecord();
    errno = 0;
    return noErr;
}
#endif

int32_t OSErr_Check(int32_t status) {
    const auto low = static_cast<OSErr>(static_cast<uint32_t>(status) & 0xFFFFu);
    if (low != 0) throw low;
    return status;
}

namespace {
std::string MacErrorMessage(OSErr status) {
    return "Mac OS error " + std::to_string(status);
}
} // namespace

MacError::MacError(OSErr status) : std::runtime_error(MacErrorMessage(status)), status_(status) {}

MacError::~MacError() = default;

void MacError_ThrowIfError(int32_t status) {
    const auto low = static_cast<OSErr>(static_cast<uint32_t>(status) & 0xFFFFu);
    if (low != 0) throw MacError(low);
}

void Trace_Text(const char*) {}

void Trace_Log(char, const std::string&) {}

OSErr Status_OfCaughtException() {
    try {
        throw;
    } catch (const MacError& error) {
        return error.Status();
    } catch (const std::bad_alloc&) {
        return memFullErr;
    } catch (...) {
        return kStatusSystemFailure;
    }
}
