// FileTime: a point in time as 100-nanosecond units since 1601-01-01 00:00:00
// UTC, with the current time, adding seconds, local date and time fields and
// texts in the user's formats. Also the text of a MacError status code.
#pragma once

#include <cstdint>
#include <string>

// Local calendar fields of a point in time.
struct LocalTimeFields {
    uint16_t year = 0;       // four digits
    uint16_t month = 0;      // 1..12
    uint16_t day = 0;        // 1..31
    uint16_t hour = 0;       // 0..23
    uint16_t minute = 0;     // 0..59
    uint16_t second = 0;     // 0..59
    uint16_t dayOfWeek = 0;  // 0 Sunday .. 6 Saturday
};

class FileTime {
public:
    FileTime() = default;
    explicit FileTime(uint64_t value) : m_low(uint32_t(value)), m_high(uint32_t(value >> 32)) {}
    FileTime(uint32_t low, uint32_t high) : m_low(low), m_high(high) {}

    uint32_t Low() const { return m_low; }
    uint32_t High() const { return m_high; }
    // The value as one unsigned 64-bit number, the form callers compare.
    uint64_t Value() const { return uint64_t(m_high) << 32 | m_low; }

    // This time plus seconds (wrapping modulo 2^64); this value is unchanged.
    FileTime AddSeconds(uint32_t seconds) const;

    // Fills the local date and time of this value, each date with the
    // time-zone offset in force on that date. False, with fields untouched,
    // when the value cannot be converted.
    bool ToLocalFields(LocalTimeFields& fields) const;

    // The local date in the user's locale: kind 0 the short date format, 1
    // the long one, 2 the picture "ddd',' MMM dd yy" (any other kind: the
    // short format). At most 254 characters; empty when the value cannot be
    // converted. Returns text.
    std::string& DateText(std::string& text, int32_t kind) const;

    // The local time in the user's time format, with seconds unless
    // withSeconds is 0. At most 255 characters; empty when the value cannot
    // be converted. Returns text.
    std::string& TimeText(std::string& text, uint8_t withSeconds) const;

private:
    uint32_t m_low = 0;
    uint32_t m_high = 0;
};

// The current time in UTC; 0 when the system time cannot be converted.
FileTime FileTime_Now();

// "Mac OS error " followed by the code in decimal. Returns text.
std::string& MacError_StatusText(std::string& text, int16_t code);
