#include "ole/GuidText.h"

#include <objbase.h>

#include <cstdio>

std::string Guid_FormatText(const GUID& guid) {
    char text[37] = {};
    std::snprintf(text, sizeof text, "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  static_cast<unsigned long>(guid.Data1), static_cast<unsigned>(guid.Data2),
                  static_cast<unsigned>(guid.Data3), guid.Data4[0], guid.Data4[1], guid.Data4[2],
                  guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

std::string Guid_NewText() {
    GUID guid{};
    CoCreateGuid(&guid); // a failure leaves the zero GUID, which is still a well-formed key
    return Guid_FormatText(guid);
}

std::string Guid_BracedText(const GUID& guid) {
    wchar_t wide[40] = {};
    const int n = StringFromGUID2(guid, wide, 40);
    std::string text;
    for (int i = 0; i + 1 < n; ++i)
        text += static_cast<char>(wide[i]); // hexadecimal digits, braces and dashes only
    return text;
}
