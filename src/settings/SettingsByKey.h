// A few document settings and application preferences addressed by key text ("Vornhalt:…"), in
// the two forms outside callers use: four-byte value data for the exported functions and
// VARIANTs for the automation members.
#pragma once

#include <windows.h>

#include <oaidl.h>

#include <cstdint>
#include <string>

#include "framework/portable/Status.h"

class Document;

// A 32-bit little-endian integer as four bytes, and back (empty or short data reads as 0).
std::string Bytes_FromInt32(int32_t value);
int32_t Bytes_ToInt32(const std::string& data);

OSErr DocSetting_SetByKey(Document* document, const char* key, const std::string& value);
HRESULT DocSetting_PutVariant(Document* document, const char* key, const VARIANT& value);
std::string DocSetting_GetByKey(Document* document, const char* key);
HRESULT DocSetting_GetVariant(Document* document, const char* key, VARIANT* out);

OSErr AppPref_SetByKey(const char* key, const std::string& value);
// 1 when the preference changed (and was written), 0 when it had that value, else the error.
HRESULT AppPref_PutVariant(const char* key, const VARIANT& value);
std::string AppPref_GetByKey(const char* key);
HRESULT AppPref_GetVariant(const char* key, VARIANT* out);
// True when the tolerance changed; the selections' pick rectangles and the objects' cached
// geometry follow it.
bool AppPref_SetTolerance(int16_t tolerance);

// How a magnification change reaches the view: the drawing's view scale changes about a fixed
// point with its undo record. Until the document window's magnify command is installed, the
// scale is set directly.
using MagnifyHook = void (*)(Document& document, double newScale);
MagnifyHook& SettingsByKey_Magnify();
