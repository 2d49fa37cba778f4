// GUIDs as texts: the keys of sequences and cross-references are new GUIDs written as 36
// lower-case hexadecimal characters in five groups joined by "-", without braces.
#pragma once

#include <windows.h>

#include <string>

// The GUID as 8-4-4-4-12 lower-case hexadecimal digits with leading zeros.
std::string Guid_FormatText(const GUID& guid);
// The braced upper-case form the system writes (StringFromGUID2), narrowed to ANSI: the form of
// class and library identifiers in the registry.
std::string Guid_BracedText(const GUID& guid);
// A new GUID (CoCreateGuid) as text.
std::string Guid_NewText();
