// The host layer: the few platform services that portable code needs (clocks,
// sleep, system error texts, locale punctuation, debug output, local time),
// with a Win32 and a POSIX side, plus seams that let tests fake the clock,
// sleep, punctuation and time zone. Nothing else in a portable folder touches
// the platform directly.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace host {

// --- Clocks -------------------------------------------------------------

// Wall-clock milliseconds since an arbitrary start (the system tick count);
// 32-bit, wrapping after about 49.7 days.
uint32_t TickCount();

// Processor time used by the process, in milliseconds (1000 per second).
uint32_t ProcessorClock();

// The current time in UTC as a file time: 100-ns units since 1601-01-01.
uint64_t FileTimeNow();

// Pauses the calling thread.
void Sleep(int milliseconds);

// --- System errors ------------------------------------------------------

// The calling thread's last system error (GetLastError on Windows, errno on
// POSIX) and the C runtime's current errno.
int LastSystemError();
int LastErrno();

// The system's message for a system error code (trailing line breaks
// removed); never empty.
std::string SystemErrorText(int code);

// The C runtime's message for an errno value; never empty.
std::string ErrnoText(int err);

// --- Locale punctuation -------------------------------------------------

// Number punctuation of the user's default locale, read once and cached.
// GroupingSize is the first group size as the locale gives it (may be 0 or
// out of range; callers decide what to make of it).
char DecimalPoint();
char ThousandsSeparator();
int GroupingSize();

// --- Debug output and the message box -----------------------------------

// Writes text to the debugger (OutputDebugString on Windows, stderr on
// POSIX), or to the sink installed by SetDebugSink.
void DebugOutput(const char* text);

// A modal box with an OK button and no owner window (stderr on POSIX).
void ShowMessageBox(const char* text, const char* caption);

// --- Local time ---------------------------------------------------------

// Broken-down local time; utcOffsetMinutes is local minus UTC at that very
// date, so daylight saving applies per date, not as it is today.
struct LocalTime {
    int year = 0;   // four digits
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0; // 0..59
    int second = 0; // 0..59
    int milliseconds = 0;
    int dayOfWeek = 0; // 0 Sunday .. 6 Saturday
    int utcOffsetMinutes = 0;
};

// Converts seconds since 1970-01-01 UTC to local time. False when the value
// cannot be converted (the result is then untouched).
bool LocalTimeFromUnix(int64_t utcSeconds, LocalTime* out);

// Converts a file time (100-ns units since 1601 UTC) to local time. False for
// values the platform cannot convert (2^63 and above among them).
bool LocalTimeFromFileTime(uint64_t fileTime, LocalTime* out);

// Offset between the file-time and Unix epochs, in 100-ns units.
constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;

// --- Random seed --------------------------------------------------------

// The seed of pseudo-random sequences: the one fixed by SetRandomSeed, else
// one drawn from the clocks at the first call and kept for the process.
uint32_t RandomSeed();

// --- Test seams ---------------------------------------------------------
// Tests call these to make the clocks, sleep, punctuation and time zone
// deterministic. The program never calls them.

// From now on TickCount and ProcessorClock return fake values, starting at
// the given ones; FileTimeNow returns the fake file time.
void SetFakeClock(uint32_t ticks, uint32_t processorClock, uint64_t fileTime = kUnixEpochAsFileTime);

// Advances the fake clocks (ticks, processor clock and file time) by ms.
void AdvanceFakeClock(uint32_t milliseconds);

// Back to the real clocks (also ends fake sleep).
void UseRealClock();

bool IsClockFake();

// While fake, Sleep does not pause: it advances the fake clock by the time
// asked for and adds it to the total that FakeSleptMilliseconds reports.
void SetFakeSleep(bool fake);
uint64_t FakeSleptMilliseconds();

// Pins the locale punctuation; ClearPinnedPunctuation returns to the user's
// locale.
void PinPunctuation(char decimalPoint, char thousandsSeparator, int groupingSize);
void ClearPinnedPunctuation();

// Replaces the platform's time zone with a fixed offset (no daylight saving)
// for local-time conversions; ClearFixedTimeZone returns to the platform's.
void SetFixedTimeZone(int utcOffsetMinutes);
void ClearFixedTimeZone();

// Fixes the value RandomSeed returns, so that a pseudo-random run repeats.
void SetRandomSeed(uint32_t seed);

// Sends DebugOutput and ShowMessageBox text to a sink instead of the platform
// (an empty function restores the platform). The message box sink receives
// "caption: text".
void SetDebugSink(std::function<void(const std::string&)> sink);

} // namespace host
