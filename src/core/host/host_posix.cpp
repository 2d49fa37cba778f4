// The POSIX side of the host layer.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <locale.h>

#include "core/host/host_platform.h"

namespace host::platform {
namespace {

constexpr uint64_t kUnitsPerSecond = 10000000;

uint64_t MillisecondsOf(clockid_t id) {
    timespec ts{};
    if (clock_gettime(id, &ts) != 0) return 0;
    return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

} // namespace

// Keeps the low 32 bits, so the count starts again from 0 after about 49.7 days; unsigned
// subtraction of two readings still gives the right result for a shorter interval across that
// point.
uint32_t TickCount() {
    return static_cast<uint32_t>(MillisecondsOf(CLOCK_MONOTONIC));
}

uint32_t ProcessorClock() {
    return static_cast<uint32_t>(MillisecondsOf(CLOCK_PROCESS_CPUTIME_ID));
}

uint64_t FileTimeNow() {
    timespec ts{};
    if (clock_gettime(CLOCK_REALTIME, &ts) != 0 || ts.tv_sec < 0) return 0;
    // Millisecond precision, as the system clock of the other side gives it.
    const uint64_t ms = static_cast<uint64_t>(ts.tv_nsec) / 1000000;
    return kUnixEpochAsFileTime + static_cast<uint64_t>(ts.tv_sec) * kUnitsPerSecond + ms * 10000;
}

void Sleep(int milliseconds) {
    timespec ts{};
    ts.tv_sec = milliseconds / 1000;
    ts.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    // nanosleep writes the time still left back into ts, so after a signal the loop sleeps the
    // remainder and not the whole time again.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

int LastSystemError() {
    return errno;
}

std::string SystemErrorText(int code) {
    char buffer[256] = {};
    // The GNU strerror_r may return a static text instead of filling buffer.
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
    const char* text = strerror_r(code, buffer, sizeof buffer);
    return text ? text : "";
#else
    // This variant reports failure by a non-zero result; the empty text makes
    // host::SystemErrorText put in its numbered message.
    if (strerror_r(code, buffer, sizeof buffer) != 0) return "";
    return buffer;
#endif
}

void ReadPunctuation(char* decimalPoint, char* thousandsSeparator, int* groupingSize) {
    // Builds a separate locale object from the user's environment, so the program's global locale
    // stays as it is. If neither this nor "C" can be made, the outputs are left unwritten.
    locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0)) user = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0)) return;
    // Switches the calling thread only. The strings from localeconv belong to this locale, so they
    // are read before the old one is restored, and freeing waits until the locale is out of use.
    const locale_t previous = uselocale(user);
    const lconv* conv = localeconv();
    if (conv) {
        *decimalPoint = conv->decimal_point && conv->decimal_point[0] ? conv->decimal_point[0] : '.';
        *thousandsSeparator = conv->thousands_sep ? conv->thousands_sep[0] : '\0';
        *groupingSize = conv->grouping && conv->grouping[0] ? static_cast<signed char>(conv->grouping[0]) : 0;
    }
    uselocale(previous);
    freelocale(user);
}

void DebugOutput(const char* text) {
    std::fputs(text, stderr);
}

void ShowMessageBox(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
}

bool LocalTimeFromFileTime(uint64_t fileTime, LocalTime* out) {
    const int64_t units = static_cast<int64_t>(fileTime) - static_cast<int64_t>(kUnixEpochAsFileTime);
    int64_t seconds = units / static_cast<int64_t>(kUnitsPerSecond);
    int64_t rest = units % static_cast<int64_t>(kUnitsPerSecond);
    // Before 1970 the remainder can be negative: -1 unit gives seconds 0 and rest -1, turned into
    // seconds -1 and rest 9999999, which is 999 ms.
    if (rest < 0) {
        rest += static_cast<int64_t>(kUnitsPerSecond);
        seconds -= 1;
    }
    const time_t t = static_cast<time_t>(seconds);
    // localtime_r, unlike localtime, need not read the TZ setting itself.
    tzset();
    tm fields{};
    if (!localtime_r(&t, &fields)) return false;
    out->year = fields.tm_year + 1900;
    out->month = fields.tm_mon + 1;
    out->day = fields.tm_mday;
    out->hour = fields.tm_hour;
    out->minute = fields.tm_min;
    // A leap second can arrive as 60 and is held at 59.
    out->second = fields.tm_sec > 59 ? 59 : fields.tm_sec;
    out->milliseconds = static_cast<int>(rest / 10000);
    out->dayOfWeek = fields.tm_wday;
    out->utcOffsetMinutes = static_cast<int>(fields.tm_gmtoff / 60);
    return true;
}

} // namespace host::platform
