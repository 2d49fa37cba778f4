// The identifiers of the control's COM types, the same as in its type library
// (typelib/SkelvaneControl.idl). The ones marked shared must equal those of the program's own
// automation type library, so that scripts treat the control's objects and the program's alike.
#pragma once

#include <windows.h>

#include <guiddef.h>

namespace controlids {

constexpr GUID Make(unsigned long a, unsigned short b, unsigned short c, unsigned long long d) {
    return GUID{a, b, c,
                {static_cast<unsigned char>(d >> 56), static_cast<unsigned char>(d >> 48),
                 static_cast<unsigned char>(d >> 40), static_cast<unsigned char>(d >> 32),
                 static_cast<unsigned char>(d >> 24), static_cast<unsigned char>(d >> 16),
                 static_cast<unsigned char>(d >> 8), static_cast<unsigned char>(d)}};
}

} // namespace controlids

// The control's own types.
constexpr GUID LIBID_SkelvaneControl7 = controlids::Make(0x29915B31, 0x5269, 0x47F1, 0xB99BEE4E48A3DED4ull);
constexpr GUID CLSID_SkelvaneCtl = controlids::Make(0xA37B407C, 0x9B26, 0x4D8B, 0xA2BE9F2F46E65D93ull);
constexpr GUID IID_ISkelvaneCtl = controlids::Make(0x9A7B35CC, 0x7CDC, 0x4467, 0x83EEA7F9A82D6B04ull);
constexpr GUID DIID_ISkelvaneEvents = controlids::Make(0x8C993C86, 0xF000, 0x43DE, 0xA0ACBBE367C3A9B6ull);
constexpr GUID IID_ISkelvaneCtlApplication = controlids::Make(0xF67ECB4A, 0x286F, 0x4311, 0xB42BB55959BE7486ull);
constexpr GUID IID_ISkelvaneCtlPreferences = controlids::Make(0xFDC10E91, 0x0356, 0x4266, 0x9B83734137443E8Eull);
constexpr GUID IID_ISkelvaneCtlSettings = controlids::Make(0xDB577A9C, 0x06F9, 0x4D15, 0xB5A694440814DB31ull);
constexpr GUID IID_ISkelvaneDataType = controlids::Make(0xA57C9E57, 0x5D7B, 0x42B7, 0x8D4A131E42111703ull);
constexpr GUID IID_ISkelvaneDataTypes = controlids::Make(0x8D1E9651, 0xEFB9, 0x437A, 0x821D0BF869E70FC6ull);

// Shared with the program's automation: the program's type library declares them (written by
// widl from its IDL) and the program's OLE library defines them.
#include "Skelvane_h.h"

constexpr const char* kControlProgId = "SkelvaneControl7.SkelvaneCtl";
constexpr const char* kControlProgIdVersion = "SkelvaneControl7.SkelvaneCtl.7.0";
