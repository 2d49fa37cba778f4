// Locale guards and the user's number punctuation (through the host layer).
#include "core/kvLocale.h"

#include "core/host/host.h"

// Saves a C locale category by name, sets another and puts the saved one back on destruction, and
// passes on the host's number punctuation, where a group size outside 0 to 10 becomes 0.
kvPushLocale::kvPushLocale(int category, const char* locale) : m_category(category) {
    const char* current = std::setlocale(category, nullptr);
    m_saved = current ? current : "C";
    std::setlocale(category, locale);
}

kvPushLocale::~kvPushLocale() {
    std::setlocale(m_category, m_saved.c_str());
}

char kvDecimalPoint() {
    return host::DecimalPoint();
}

char kvThousandsSeparator() {
    return host::ThousandsSeparator();
}

int kvGroupingSize() {
    const int size = host::GroupingSize();
    return size < 0 || size > 10 ? 0 : size;
}
