// Text routines of the shell: double-byte characters of the multi-byte code page and the
// replacement of number punctuation by the user's locale separators.
#pragma once

#include <cstdint>

// True when the character that starts at text is a two-byte character of the ANSI code page.
bool Text_IsDoubleByteChar(const char* text);

// Replaces "," by the thousands separator, "." by the decimal separator and ";" by the list
// separator (only when it differs from the thousands separator), as the flags ask; answers the
// list separator.
char Text_LocalizeNumberPunctuation(char* bytes, int32_t length, bool replaceDecimal, bool replaceThousands,
                                    bool replaceList);
// The same with given separators (decimal, thousands, list).
char Text_LocalizeNumberPunctuationWith(char* bytes, int32_t length, bool replaceDecimal,
                                        bool replaceThousands, bool replaceList, char decimal, char thousands,
                                        char list);
