/*
 * Builds the user's date locale from the C library's langinfo tables. Names are copied as they
 * are, while the date and time formats arrive in strftime notation and are translated piece by
 * piece into date pictures. An entry the locale leaves empty falls back to a default, so each
 * field ends up with some text.
 */
#include "core/host/datetime.h"

#include <langinfo.h>
#include <locale.h>

namespace host {

namespace {

// Picture letters that must be quoted when they stand for themselves.
bool IsPictureLetter(char c)
{
    return c == 'd' || c == 'M' || c == 'y' || c == 'h' || c == 'H' || c == 'm' || c == 's' ||
           c == 't' || c == 'g';
}

// Adds one character that must show as itself. A picture letter is quoted, so "%Hh%M" becomes
// "HH'h'mm". A quote becomes four: the outer two delimit the literal and the doubled inner pair
// stands for one quote.
void AppendLiteral(std::string& picture, char c)
{
    if (c == '\'')
        picture += "''''";
    else if (IsPictureLetter(c))
        picture += std::string("'") + c + "'";
    else
        picture += c;
}

// The picture for one strftime conversion; empty for those without one.
const char* PictureOf(char conversion)
{
    switch (conversion) {
    case 'a': return "ddd";
    case 'A': return "dddd";
    case 'b': case 'h': return "MMM";
    case 'B': return "MMMM";
    case 'd': return "dd";
    case 'e': return "d";
    case 'm': return "MM";
    case 'y': return "yy";
    case 'Y': return "yyyy";
    case 'H': return "HH";
    case 'k': return "H";
    case 'I': return "hh";
    case 'l': return "h";
    case 'M': return "mm";
    case 'S': return "ss";
    case 'p': return "tt";
    // Composite conversions are written out as the fields they stand for.
    case 'D': return "MM/dd/yy";
    case 'F': return "yyyy-MM-dd";
    case 'T': return "HH:mm:ss";
    case 'R': return "HH:mm";
    case 'r': return "hh:mm:ss tt";
    case 'n': return "\n";
    case 't': return "\t";
    case '%': return "%";
    // An unlisted conversion adds nothing to the picture, but the literal text around it stays.
    default: return "";
    }
}

// Turns a strftime format into a date picture.
std::string PictureFromStrftime(const char* format)
{
    // Example: "%d.%m.%Y" becomes "dd.MM.yyyy".
    std::string picture;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            AppendLiteral(picture, *p);
            continue;
        }
        ++p;
        // Steps over flags and the E and O modifiers, which have no picture equivalent: "%Ey" is
        // handled as "%y".
        while (*p == 'E' || *p == 'O' || *p == '-' || *p == '_' || *p == '0' || *p == '^' || *p == '#')
            ++p;
        // The format ended inside a conversion. Without this break the loop's own ++p would step
        // past the terminator.
        if (!*p)
            break;
        picture += PictureOf(*p);
    }
    return picture;
}

// Returns a copy, because the C library owns the text and may reuse it or release it with the
// locale. Empty text counts as absent; locales with a 24-hour clock often have no AM and PM
// strings.
std::string Info(nl_item item, locale_t locale, const std::string& fallback)
{
    const char* text = nl_langinfo_l(item, locale);
    return text && *text ? std::string(text) : fallback;
}

}  // namespace

DateLocale PlatformDateLocale()
{
    // Starting from English gives the loops below their fallbacks: each name passes its present
    // value to Info.
    DateLocale locale = EnglishDateLocale();
    locale_t user = newlocale(LC_ALL_MASK, "", locale_t(0));
    // newlocale gives a null handle when the requested locale is not available. The C locale is
    // tried next, and if that fails too the English values are returned unchanged.
    if (user == locale_t(0))
        user = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (user == locale_t(0))
        return locale;
    static const nl_item days[7] = {DAY_1, DAY_2, DAY_3, DAY_4, DAY_5, DAY_6, DAY_7};
    static const nl_item abdays[7] = {ABDAY_1, ABDAY_2, ABDAY_3, ABDAY_4, ABDAY_5, ABDAY_6, ABDAY_7};
    static const nl_item months[12] = {MON_1, MON_2, MON_3, MON_4,  MON_5,  MON_6,
                                       MON_7, MON_8, MON_9, MON_10, MON_11, MON_12};
    static const nl_item abmonths[12] = {ABMON_1, ABMON_2, ABMON_3, ABMON_4,  ABMON_5,  ABMON_6,
                                         ABMON_7, ABMON_8, ABMON_9, ABMON_10, ABMON_11, ABMON_12};
    for (int i = 0; i < 7; ++i) {
        locale.dayNames[i] = Info(days[i], user, locale.dayNames[i]);
        locale.abbrevDayNames[i] = Info(abdays[i], user, locale.abbrevDayNames[i]);
    }
    for (int i = 0; i < 12; ++i) {
        locale.monthNames[i] = Info(months[i], user, locale.monthNames[i]);
        locale.abbrevMonthNames[i] = Info(abmonths[i], user, locale.abbrevMonthNames[i]);
    }
    locale.am = Info(AM_STR, user, locale.am);
    locale.pm = Info(PM_STR, user, locale.pm);
    // The fallback is in strftime notation as well, since it passes through the same translation:
    // "%m/%d/%y" gives "MM/dd/yy".
    locale.shortDate = PictureFromStrftime(Info(D_FMT, user, "%m/%d/%y").c_str());
    locale.time = PictureFromStrftime(Info(T_FMT, user, "%H:%M:%S").c_str());
    // POSIX locales have no long date format: the English order with the
    // locale's names.
    locale.longDate = "dddd, MMMM d, yyyy";
    // Must follow the last Info call, which reads from this handle.
    freelocale(user);
    return locale;
}

}  // namespace host
