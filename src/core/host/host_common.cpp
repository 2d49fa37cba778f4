// The platform-independent half of the host layer: the test seams, the
// caches, and fixed-offset time zones.
#include <cerrno>
#include <cstring>
#include <utility>

#include "core/host/host.h"
#include "core/host/host_platform.h"

namespace host {
namespace {

// State of two independent overrides: active makes TickCount, ProcessorClock and FileTimeNow
// answer from the fields below, while fakeSleep stops Sleep from waiting. slept adds up the
// milliseconds asked for under fakeSleep, whether or not active is set.
struct FakeClock {
    bool active = false;
    bool fakeSleep = false;
    uint32_t ticks = 0;
    uint32_t processorClock = 0;
    uint64_t fileTime = 0;
    uint64_t slept = 0;
};

// The platform's values and the pinned ones are held side by side, so ClearPinnedPunctuation goes
// back to the platform's values without reading them again.
struct Punctuation {
    bool read = false;
    bool pinned = false;
    char decimalPoint = '.';
    char thousandsSeparator = ',';
    int groupingSize = 3;
    char pinnedDecimal = '.';
    char pinnedThousands = ',';
    int pinnedGrouping = 3;
};

struct FixedZone {
    bool active = false;
    int offsetMinutes = 0;
};

FakeClock& Clock() {
    static FakeClock clock;
    return clock;
}

// Reads the platform's punctuation on the first call and keeps it for the rest of the process, so
// a later change of locale goes unnoticed. A value ReadPunctuation leaves unwritten keeps its
// default from the struct.
Punctuation& Punct() {
    static Punctuation punct;
    if (!punct.read) {
        platform::ReadPunctuation(&punct.decimalPoint, &punct.thousandsSeparator, &punct.groupingSize);
        punct.read = true;
    }
    return punct;
}

FixedZone& Zone() {
    static FixedZone zone;
    return zone;
}

std::function<void(const std::string&)>& Sink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

constexpr uint64_t kUnitsPerMs = 10000;
constexpr uint64_t kUnitsPerSecond = 10000000;
// File times at or above 2^63 are refused, as the platform refuses them.
constexpr uint64_t kMaxFileTime = 0x7FFFFFFFFFFFFFFFULL;

// Days since 1970-01-01 to a civil date (proleptic Gregorian calendar).
void CivilFromDays(int64_t days, int* year, int* month, int* day) {
    // Counts from 0000-03-01 instead, 719468 days earlier, so that the leap day falls at the end
    // of a year and month lengths follow one formula. Day 0 becomes 719468: era 4, doe 135080, yoe
    // 369, doy 306, mp 10, which gives d 1, m 1 and the year 369 + 1600 + 1 = 1970.
    days += 719468;
    // Division truncates toward zero, so negative days are lowered first to round down: -1 gives
    // (-1 - 146096) / 146097 = -1, and doe stays within 0 to 146096.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    *year = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    *month = static_cast<int>(m);
    *day = static_cast<int>(d);
}

// Splits a file time that is already local into calendar fields.
void SplitFileTime(uint64_t localFileTime, LocalTime* out) {
    const uint64_t totalMs = localFileTime / kUnitsPerMs;
    const uint64_t totalSeconds = totalMs / 1000;
    const int64_t sinceUnix =
        static_cast<int64_t>(totalSeconds) - static_cast<int64_t>(kUnixEpochAsFileTime / kUnitsPerSecond);
    int64_t days = sinceUnix / 86400;
    int64_t secondOfDay = sinceUnix % 86400;
    // Before 1970 the remainder can be negative. One second before the epoch gives day 0 and
    // second -1, which becomes day -1 and second 86399, or 23:59:59.
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        days -= 1;
    }
    CivilFromDays(days, &out->year, &out->month, &out->day);
    out->hour = static_cast<int>(secondOfDay / 3600);
    out->minute = static_cast<int>(secondOfDay / 60 % 60);
    out->second = static_cast<int>(secondOfDay % 60);
    out->milliseconds = static_cast<int>(totalMs % 1000);
    // 1970-01-01 was a Thursday.
    out->dayOfWeek = static_cast<int>(((days % 7) + 7 + 4) % 7);
}

bool FixedZoneLocalTime(uint64_t fileTime, int offsetMinutes, LocalTime* out) {
    const int64_t shift = static_cast<int64_t>(offsetMinutes) * 60 * static_cast<int64_t>(kUnitsPerSecond);
    // Checked before the addition, because a local time below zero would wrap round to a huge
    // unsigned value.
    if (shift < 0 && fileTime < static_cast<uint64_t>(-shift)) return false;
    // A negative shift converts to its value modulo 2^64, so the unsigned addition then subtracts:
    // with offset -60 the sum is fileTime - 36000000000.
    const uint64_t local = fileTime + static_cast<uint64_t>(shift);
    if (local > kMaxFileTime) return false;
    LocalTime result;
    SplitFileTime(local, &result);
    result.utcOffsetMinutes = offsetMinutes;
    *out = result;
    return true;
}

} // namespace

uint32_t TickCount() {
    return Clock().active ? Clock().ticks : platform::TickCount();
}

uint32_t ProcessorClock() {
    return Clock().active ? Clock().processorClock : platform::ProcessorClock();
}

uint64_t FileTimeNow() {
    return Clock().active ? Clock().fileTime : platform::FileTimeNow();
}

// With fakeSleep set this returns at once and only records the time, moving the fake clock on as
// well when it is active. A fake clock without fakeSleep stands still while the platform really
// sleeps.
void Sleep(int milliseconds) {
    if (milliseconds <= 0) return;
    FakeClock& clock = Clock();
    if (clock.fakeSleep) {
        clock.slept += static_cast<uint64_t>(milliseconds);
        if (clock.active) AdvanceFakeClock(static_cast<uint32_t>(milliseconds));
        return;
    }
    platform::Sleep(milliseconds);
}

int LastSystemError() {
    return platform::LastSystemError();
}

int LastErrno() {
    return errno;
}

std::string SystemErrorText(int code) {
    std::string text = platform::SystemErrorText(code);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    if (text.empty()) text = "Unknown system error " + std::to_string(code);
    return text;
}

std::string ErrnoText(int err) {
    const char* text = std::strerror(err);
    std::string result = text ? text : "";
    if (result.empty()) result = "Unknown error " + std::to_string(err);
    return result;
}

char DecimalPoint() {
    const Punctuation& p = Punct();
    return p.pinned ? p.pinnedDecimal : p.decimalPoint;
}

char ThousandsSeparator() {
    const Punctuation& p = Punct();
    return p.pinned ? p.pinnedThousands : p.thousandsSeparator;
}

int GroupingSize() {
    const Punctuation& p = Punct();
    return p.pinned ? p.pinnedGrouping : p.groupingSize;
}

void DebugOutput(const char* text) {
    if (!text) return;
    if (Sink())
        Sink()(text);
    else
        platform::DebugOutput(text);
}

void ShowMessageBox(const char* text, const char* caption) {
    if (Sink()) {
        Sink()(std::string(caption ? caption : "") + ": " + (text ? text : ""));
        return;
    }
    platform::ShowMessageBox(text ? text : "", caption ? caption : "");
}

bool LocalTimeFromFileTime(uint64_t fileTime, LocalTime* out) {
    if (!out || fileTime > kMaxFileTime) return false;
    if (Zone().active) return FixedZoneLocalTime(fileTime, Zone().offsetMinutes, out);
    LocalTime result;
    if (!platform::LocalTimeFromFileTime(fileTime, &result)) return false;
    *out = result;
    return true;
}

bool LocalTimeFromUnix(int64_t utcSeconds, LocalTime* out) {
    const int64_t minSeconds = -static_cast<int64_t>(kUnixEpochAsFileTime / kUnitsPerSecond);
    const int64_t maxSeconds = static_cast<int64_t>((kMaxFileTime - kUnixEpochAsFileTime) / kUnitsPerSecond);
    // The range check comes first because it keeps the product below within 64 bits and at or
    // below kMaxFileTime; utcSeconds - minSeconds is then never negative.
    if (utcSeconds < minSeconds || utcSeconds > maxSeconds) return false;
    const uint64_t fileTime = static_cast<uint64_t>(utcSeconds - minSeconds) * kUnitsPerSecond;
    return LocalTimeFromFileTime(fileTime, out);
}

void SetFakeClock(uint32_t ticks, uint32_t processorClock, uint64_t fileTime) {
    FakeClock& clock = Clock();
    clock.active = true;
    clock.ticks = ticks;
    clock.processorClock = processorClock;
    clock.fileTime = fileTime;
}

// One millisecond is 10000 file-time units. The 32-bit counters wrap round past 2^32 - 1, while
// the file time moves on.
void AdvanceFakeClock(uint32_t milliseconds) {
    FakeClock& clock = Clock();
    clock.ticks += milliseconds;
    clock.processorClock += milliseconds;
    clock.fileTime += static_cast<uint64_t>(milliseconds) * kUnitsPerMs;
}

// Turns fakeSleep off too, but leaves the total in slept until the next SetFakeSleep.
void UseRealClock() {
    FakeClock& clock = Clock();
    clock.active = false;
    clock.fakeSleep = false;
}

bool IsClockFake() {
    return Clock().active;
}

// Each call restarts the total, also one that passes false, so read FakeSleptMilliseconds before
// turning the fake sleep off.
void SetFakeSleep(bool fake) {
    Clock().fakeSleep = fake;
    Clock().slept = 0;
}

uint64_t FakeSleptMilliseconds() {
    return Clock().slept;
}

void PinPunctuation(char decimalPoint, char thousandsSeparator, int groupingSize) {
    Punctuation& p = Punct();
    p.pinned = true;
    p.pinnedDecimal = decimalPoint;
    p.pinnedThousands = thousandsSeparator;
    p.pinnedGrouping = groupingSize;
}

void ClearPinnedPunctuation() {
    Punct().pinned = false;
}

void SetFixedTimeZone(int utcOffsetMinutes) {
    Zone().active = true;
    Zone().offsetMinutes = utcOffsetMinutes;
}

void ClearFixedTimeZone() {
    Zone().active = false;
}

namespace {
struct Seed {
    bool set = false;
    uint32_t value = 0;
};

Seed& TheSeed() {
    static Seed seed;
    return seed;
}
} // namespace

uint32_t RandomSeed() {
    Seed& seed = TheSeed();
    if (!seed.set) {
        // Asks the platform directly, so a fake clock does not fix the seed; SetRandomSeed does.
        // The first value is kept for later calls, and the set flag is separate because 0 is a
        // valid seed.
        seed.value = platform::TickCount() * 2654435761u ^ static_cast<uint32_t>(platform::FileTimeNow());
        seed.set = true;
    }
    return seed.value;
}

void SetRandomSeed(uint32_t seed) {
    TheSeed() = Seed{true, seed};
}

void SetDebugSink(std::function<void(const std::string&)> sink) {
    Sink() = std::move(sink);
}

} // namespace host
