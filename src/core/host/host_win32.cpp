// The Win32 side of the host layer. The only portable source that includes
// <windows.h>.
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "core/host/host_platform.h"

namespace host::platform {
namespace {

uint64_t ToUint64(const FILETIME& ft) {
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

FILETIME ToFileTime(uint64_t value) {
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(value & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(value >> 32);
    return ft;
}

// The fallback stands in only when the query fails, which includes a text too long for the buffer;
// an empty setting succeeds and returns '\0'.
char FirstChar(LCTYPE type, char fallback) {
    char buffer[16] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, sizeof buffer) <= 0) return fallback;
    return buffer[0];
}

} // namespace

uint32_t TickCount() {
    return GetTickCount();
}

uint32_t ProcessorClock() {
    // The process's user and kernel time (the C runtime's clock() counts wall-clock time here).
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    const auto hundredNs = [](const FILETIME& t) {
        return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    // Both times count in units of 100 ns, 10000 to the millisecond. The cast keeps the low 32
    // bits, so the count wraps after about 49.7 days of processor time.
    return static_cast<uint32_t>((hundredNs(kernel) + hundredNs(user)) / 10000);
}

uint64_t FileTimeNow() {
    SYSTEMTIME st;
    GetSystemTime(&st);
    FILETIME ft;
    if (!SystemTimeToFileTime(&st, &ft)) return 0;
    return ToUint64(ft);
}

// The leading :: in the call picks the Win32 function; without it this one would call itself.
void Sleep(int milliseconds) {
    ::Sleep(static_cast<DWORD>(milliseconds));
}

int LastSystemError() {
    return static_cast<int>(GetLastError());
}

std::string SystemErrorText(int code) {
    char buffer[512] = {};
    // Inserts such as %1 stay in the text, as there are no arguments to fill them. On failure the
    // length is 0 and the text empty, which host::SystemErrorText replaces.
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                        buffer, sizeof buffer, nullptr);
    return std::string(buffer, length);
}

void ReadPunctuation(char* decimalPoint, char* thousandsSeparator, int* groupingSize) {
    *decimalPoint = FirstChar(LOCALE_SDECIMAL, '.');
    *thousandsSeparator = FirstChar(LOCALE_STHOUSAND, ',');
    // If the query fails, *groupingSize keeps the caller's value, which is 3 when Punct makes the
    // call.
    char grouping[16] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SGROUPING, grouping, sizeof grouping) > 0)
        *groupingSize = std::atoi(grouping); // "3;0": the first group size
}

void DebugOutput(const char* text) {
    OutputDebugStringA(text);
}

void ShowMessageBox(const char* text, const char* caption) {
    MessageBoxA(nullptr, text, caption, MB_OK);
}

bool LocalTimeFromFileTime(uint64_t fileTime, LocalTime* out) {
    const FILETIME utcFile = ToFileTime(fileTime);
    SYSTEMTIME utc;
    if (!FileTimeToSystemTime(&utcFile, &utc)) return false;
    // The zone's rules for that date, not the offset in force today.
    SYSTEMTIME local;
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) return false;
    FILETIME localFile;
    if (!SystemTimeToFileTime(&local, &localFile)) return false;
    // SYSTEMTIME holds whole milliseconds, so the part of fileTime below one is lost and diff can
    // fall short. At UTC+1 a loss of 5000 units gives 35999995000; with half a minute added the
    // division gives 60, where plain truncation would give 59.
    const int64_t diff = static_cast<int64_t>(ToUint64(localFile)) - static_cast<int64_t>(fileTime);
    out->year = local.wYear;
    out->month = local.wMonth;
    out->day = local.wDay;
    out->hour = local.wHour;
    out->minute = local.wMinute;
    out->second = local.wSecond;
    out->milliseconds = local.wMilliseconds;
    out->dayOfWeek = local.wDayOfWeek;
    // Rounded to whole minutes (the milliseconds cancel out).
    out->utcOffsetMinutes = static_cast<int>((diff + (diff >= 0 ? 300000000 : -300000000)) / 600000000);
    return true;
}

} // namespace host::platform
