// Date and time formats of a locale for the host layer: the names and the
// date and time pictures of the user's default locale, or of a locale that
// tests pin. Pictures use the platform's date picture syntax: d dd ddd dddd,
// M MM MMM MMMM, y yy yyyy, h hh H HH, m mm, s ss, t tt, 'quoted text'.
#pragma once

#include <string>

namespace host {

struct DateLocale {
    std::string shortDate;         // e.g. "M/d/yyyy"
    std::string longDate;          // e.g. "dddd, MMMM d, yyyy"
    std::string time;              // e.g. "h:mm:ss tt"
    std::string dayNames[7];       // Sunday first
    std::string abbrevDayNames[7];
    std::string monthNames[12];    // January first
    std::string abbrevMonthNames[12];
    std::string am, pm;
};

// The pinned locale when one is pinned, else the user's default locale (read
// once and cached).
DateLocale UserDateLocale();

// English (United States) names and pictures, the same on every platform.
DateLocale EnglishDateLocale();

// Test seam: UserDateLocale answers this locale until ClearPinnedDateLocale.
void PinDateLocale(const DateLocale& locale);
void ClearPinnedDateLocale();

// The platform's own side of UserDateLocale (one per platform file).
DateLocale PlatformDateLocale();

}  // namespace host
