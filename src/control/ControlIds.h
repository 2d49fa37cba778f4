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

// Shared with the program's automation.
constexpr GUID IID_ISkelvaneObjects = controlids::Make(0x144755A3, 0x7D9C, 0x4FD0, 0xB1F6F6F5C0530915ull);
constexpr GUID IID_ISkelvaneObject = controlids::Make(0x6902616E, 0x080E, 0x4188, 0x9D1A2EC348810FBEull);
constexpr GUID IID_ISkelvaneSelection = controlids::Make(0xDBC27EB7, 0x95A8, 0x401A, 0x820FE19D57CDF80Eull);
constexpr GUID IID_IOrvintalMenuBars = controlids::Make(0x5000535A, 0x6C96, 0x4B1B, 0x9F43E73F28484851ull);
constexpr GUID IID_IOrvintalMenuBar = controlids::Make(0xE49EF8B0, 0xA58D, 0x49F3, 0x845ED9F833EAC78Cull);
constexpr GUID IID_IOrvintalMenus = controlids::Make(0xD9E87F3B, 0xF93D, 0x43E6, 0xB5E6F00E71905CF7ull);
constexpr GUID IID_IOrvintalMenu = controlids::Make(0x172BBFD1, 0x4ACE, 0x4938, 0x9CB649129C90FE34ull);
constexpr GUID IID_IOrvintalMenuItems = controlids::Make(0xC30FAB75, 0xC74A, 0x456C, 0x810D51BE7D668090ull);
constexpr GUID IID_IOrvintalMenuItem = controlids::Make(0x7E1A3898, 0x9F8B, 0x4F16, 0x9EB5EC6C69FD7AEAull);
constexpr GUID IID_DataObject = controlids::Make(0x2334D2B1, 0x713E, 0x11CF, 0x8AE500AA00C00905ull);
constexpr GUID IID_DataObjectFiles = controlids::Make(0x2334D2B2, 0x713E, 0x11CF, 0x8AE500AA00C00905ull);

constexpr const char* kControlProgId = "SkelvaneControl7.SkelvaneCtl";
constexpr const char* kControlProgIdVersion = "SkelvaneControl7.SkelvaneCtl.7.0";
