/*
 * Fills the date locale from the Windows locale tables, one query per field, with the English
 * value standing in for a query that fails or yields no text. The pictures need no translation, as
 * they already use the platform's syntax.
 */
#include "core/host/datetime.h"

#include <windows.h>

namespace host {

namespace {

// GetLocaleInfoA counts the terminating null in its result: "AM" gives 3, of which 2 characters
// are copied. 0 means failure and 1 an empty text, so both take the fallback.
std::string LocaleText(LCTYPE type, const char* fallback)
{
    char buffer[256];
    const int n = GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, int(sizeof buffer));
    return n > 1 ? std::string(buffer, size_t(n - 1)) : std::string(fallback);
}

}  // namespace

DateLocale PlatformDateLocale()
{
    const DateLocale english = EnglishDateLocale();
    DateLocale locale;
    locale.shortDate = LocaleText(LOCALE_SSHORTDATE, english.shortDate.c_str());
    locale.longDate = LocaleText(LOCALE_SLONGDATE, english.longDate.c_str());
    locale.time = LocaleText(LOCALE_STIMEFORMAT, english.time.c_str());
    // The locale tables count days from Monday; ours from Sunday.
    for (int i = 0; i < 7; ++i) {
        // Sunday, i = 0, maps to 6, the seventh name; Monday, i = 1, maps to 0.
        const int monFirst = (i + 6) % 7;
        locale.dayNames[i] = LocaleText(LCTYPE(LOCALE_SDAYNAME1 + monFirst), english.dayNames[i].c_str());
        locale.abbrevDayNames[i] =
            LocaleText(LCTYPE(LOCALE_SABBREVDAYNAME1 + monFirst), english.abbrevDayNames[i].c_str());
    }
    for (int i = 0; i < 12; ++i) {
        // The month constants are consecutive, so adding i reaches each in turn.
        locale.monthNames[i] = LocaleText(LCTYPE(LOCALE_SMONTHNAME1 + i), english.monthNames[i].c_str());
        locale.abbrevMonthNames[i] =
            LocaleText(LCTYPE(LOCALE_SABBREVMONTHNAME1 + i), english.abbrevMonthNames[i].c_str());
    }
    locale.am = LocaleText(LOCALE_S1159, english.am.c_str());
    locale.pm = LocaleText(LOCALE_S2359, english.pm.c_str());
    return locale;
}

}  // namespace host
