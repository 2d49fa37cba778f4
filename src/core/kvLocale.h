// Locale guards (kvPushLocale, kvPushNumericLocale) for code that writes or
// reads numbers in core text files, and the user's number punctuation.
#pragma once

#include <clocale>
#include <cstdint>
#include <string>

// Sets a C locale category for the length of a scope and restores it after.
class kvPushLocale {
public:
    kvPushLocale(int category, const char* locale);
    virtual ~kvPushLocale();
    kvPushLocale(const kvPushLocale&) = delete;
    kvPushLocale& operator=(const kvPushLocale&) = delete;

private:
    std::string m_saved;
    int32_t m_category;
};

// The numeric category set to "C".
class kvPushNumericLocale : public kvPushLocale {
public:
    kvPushNumericLocale() : kvPushLocale(LC_NUMERIC, "C") {}
};

// Punctuation of the user's default locale, read once.
char kvDecimalPoint();
char kvThousandsSeparator();
// The first group size, or 0 when the locale's is empty, negative or above 10.
int kvGroupingSize();
