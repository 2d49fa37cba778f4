// Four-character type codes and the file-type lookups over the format table (FormatTable.h):
// by file-name extension, type code, format number and MIME type.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A four-character type code held in 32 bits whose bytes in memory spell the code.
using TypeCode = uint32_t;

// The code spelled by four characters ("TEXT", "BMP ", ...).
constexpr TypeCode TypeCode_Make(const char (&text)[5]) {
    return static_cast<TypeCode>(static_cast<uint8_t>(text[0])) |
           static_cast<TypeCode>(static_cast<uint8_t>(text[1])) << 8 |
           static_cast<TypeCode>(static_cast<uint8_t>(text[2])) << 16 |
           static_cast<TypeCode>(static_cast<uint8_t>(text[3])) << 24;
}

// The code spelled by the first four characters of a text of at least four characters.
TypeCode TypeCode_FromText(std::string_view text);

// The four characters of a code (empty for 0), for messages and tests.
std::string TypeCode_ToText(TypeCode code);

// One extension of the format table, and the answer of every lookup.
struct FileTypeInfo {
    std::string extension;  // lower case, without the dot
    TypeCode typeCode;      // the code a file of that extension is given when read
    int32_t formatNumber;   // the reader or writer to use; 0 for none
    TypeCode canonicalCode; // the code under which the format is handled
};

// Looks up the text after the last "." (the whole text without a dot), ignoring case.
// Unknown extensions give {lower-case extension, 0, 0, 0}.
FileTypeInfo FileType_FromFileName(std::string_view fileName);

// The first entry with that type or canonical code, or {"", code, 0, 0}.
FileTypeInfo FileType_FromTypeCode(TypeCode code);

// The first entry with that format number, or {"", 0, number, 0}.
FileTypeInfo FileType_FromFormatNumber(int32_t formatNumber);

// The type code of a MIME type text (case counts), 0 when not known. A four-character
// text is taken as a type code only when it is one of the codes MIME types map to.
TypeCode FileType_FromMimeType(std::string_view mimeType);
// Whether a type code names a text format (molfiles, reaction files, SMILES, SVXML, names and
// the other structure texts, plain text, PostScript text).
bool FileType_IsText(TypeCode code);
