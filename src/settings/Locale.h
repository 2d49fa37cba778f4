// The user's separator characters, whether the user's locale measures in metric units, and a
// comparison of two texts without regard to case.
#pragma once

// Kinds of separator: 0 decimal, 1 thousands, 2 list.
constexpr int kDecimalSeparator = 0;
constexpr int kThousandsSeparator = 1;
constexpr int kListSeparator = 2;

// The first character of the user's separator of the kind; a space for any other kind.
char Locale_GetSeparatorChar(int kind);
// Replaces the cached user locale (0: fetch it again on the next call); for tests of other locales.
void Locale_SetUserLocaleForTesting(unsigned long locale);
// True when the user's locale measures in metric units.
bool Locale_IsMetric();
// 0 when the texts are equal regardless of case, negative when a sorts first, else positive;
// no text counts as the empty text.
int Str_EqualNoCase(const char* a, const char* b);
