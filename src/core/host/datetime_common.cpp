/*
 * Chooses the date locale that callers see and holds the English table that both platform sides
 * fall back on. A pinned locale wins over the cached platform one, and clearing the pin brings the
 * cached one back.
 */
#include "core/host/datetime.h"

#include <memory>

namespace host {

namespace {

// Null while nothing is pinned. As a function-local static it is built at first use, whatever the
// order of static initialisation.
std::unique_ptr<DateLocale>& Pinned()
{
    static std::unique_ptr<DateLocale> pinned;
    return pinned;
}

}  // namespace

DateLocale UserDateLocale()
{
    if (Pinned())
        return *Pinned();
    // Reached only without a pin, so a run pinned from the start never queries the platform. Later
    // changes to the system's locale are not picked up.
    static const DateLocale user = PlatformDateLocale();
    return user;
}

DateLocale EnglishDateLocale()
{
    static const char* const days[7] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    static const char* const months[12] = {"January", "February", "March",     "April",
                                           "May",     "June",     "July",      "August",
                                           "September", "October", "November", "December"};
    DateLocale english;
    english.shortDate = "M/d/yyyy";
    english.longDate = "dddd, MMMM d, yyyy";
    english.time = "h:mm:ss tt";
    for (int i = 0; i < 7; ++i) {
        english.dayNames[i] = days[i];
        // The first three letters: "Wednesday" gives "Wed".
        english.abbrevDayNames[i] = std::string(days[i], 3);
    }
    for (int i = 0; i < 12; ++i) {
        english.monthNames[i] = months[i];
        english.abbrevMonthNames[i] = std::string(months[i], 3);
    }
    english.am = "AM";
    english.pm = "PM";
    return english;
}

void PinDateLocale(const DateLocale& locale)
{
    Pinned() = std::make_unique<DateLocale>(locale);
}

void ClearPinnedDateLocale()
{
    Pinned().reset();
}

}  // namespace host
