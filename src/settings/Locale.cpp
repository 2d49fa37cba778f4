/*
 * Reads the user's separators and measuring system from Windows and compares texts without regard
 * to case; both queries prefer the cached locale when one is set.
 */
#include "settings/Locale.h"

#include <windows.h>

#include <cstring>

namespace {

struct SeparatorRow {
    LCTYPE item;
    const char* profileKey;
    const char* fallback;
};
// The kind is the index here, so the rows stay in the order decimal, thousands, list.
constexpr SeparatorRow kSeparators[] = {
    {LOCALE_SDECIMAL, "sDecimal", "."},
    {LOCALE_STHOUSAND, "sThousand", ","},
    {LOCALE_SLIST, "sList", ","},
};

// 0 stands for not fetched yet.
LCID& CachedLocale() {
    static LCID locale = 0;
    return locale;
}

} // namespace

void Locale_SetUserLocaleForTesting(unsigned long locale) {
    CachedLocale() = static_cast<LCID>(locale);
}

char Locale_GetSeparatorChar(int kind) {
    if (kind < 0 || kind > 2) return ' ';
    const SeparatorRow& row = kSeparators[kind];
    LCID& locale = CachedLocale();
    if (locale == 0) locale = GetUserDefaultLCID();
    char text[16] = {};
    if (IsValidLocale(locale, LCID_INSTALLED) && GetLocaleInfoA(locale, row.item, text, sizeof text) > 0)
        return text[0];
    // The locale could not be asked: the user's profile keeps the same values.
    GetProfileStringA("intl", row.profileKey, row.fallback, text, sizeof text);
    return text[0];
}

bool Locale_IsMetric() {
    char text[4] = {};
    const LCID locale = CachedLocale() ? CachedLocale() : GetUserDefaultLCID();
    // Windows answers 0 for metric and 1 for U.S. units; a failed query counts as not metric.
    return GetLocaleInfoA(locale, LOCALE_IMEASURE, text, sizeof text) > 0 && text[0] == '0';
}

int Str_EqualNoCase(const char* a, const char* b) {
    return _stricmp(a ? a : "", b ? b : "");
}
