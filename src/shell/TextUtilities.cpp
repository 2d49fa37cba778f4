// Double-byte characters and locale number punctuation.
#include "shell/TextUtilities.h"

#include <windows.h>

namespace {

// The user's separator of a locale field (decimal, thousands or list).
char LocaleSeparator(LCTYPE field, char fallback) {
    char buffer[8] = {};
    // The returned count includes the ending zero, so 1 means an empty separator and 0 a failure;
    // both give the fallback.
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, field, buffer, sizeof(buffer)) <= 1) return fallback;
    return buffer[0];
}

} // namespace

bool Text_IsDoubleByteChar(const char* text) {
    // A lead byte directly before the ending zero has no second byte and does not count as a pair.
    return text && *text && IsDBCSLeadByte(static_cast<BYTE>(*text)) && text[1] != '\0';
}

char Text_LocalizeNumberPunctuationWith(char* bytes, int32_t length, bool replaceDecimal,
                                        bool replaceThousands, bool replaceList, char decimal, char thousands,
                                        char list) {
    const bool listDiffers = list != thousands;
    // A single pass keeps replaced bytes from being replaced again: with "," as decimal and "." as
    // thousands separator, "1,234.5" becomes "1.234,5". A semicolon stays if list and thousands
    // separators are equal.
    for (int32_t i = 0; bytes && i < length; ++i) {
        char& c = bytes[i];
        if (c == ',' && replaceThousands) {
            c = thousands;
        } else if (c == '.' && replaceDecimal) {
            c = decimal;
        } else if (c == ';' && replaceList && listDiffers) {
            c = list;
        }
    }
    return list;
}

char Text_LocalizeNumberPunctuation(char* bytes, int32_t length, bool replaceDecimal, bool replaceThousands,
                                    bool replaceList) {
    return Text_LocalizeNumberPunctuationWith(
        bytes, length, replaceDecimal, replaceThousands, replaceList, LocaleSeparator(LOCALE_SDECIMAL, '.'),
        LocaleSeparator(LOCALE_STHOUSAND, ','), LocaleSeparator(LOCALE_SLIST, ';'));
}
