// The file-type lookups over the extensions of the format table.
#include "framework/portable/FileType.h"

#include <cstddef>
#include <map>
#include <vector>

#include "framework/portable/FormatTable.h"

namespace {

constexpr TypeCode kNone = 0;

// One extension of a row of the format table, with the code its files are given.
struct FileTypeEntry {
    std::string extension;
    TypeCode typeCode;
    int32_t formatNumber;
    TypeCode canonicalCode;
};

FileTypeInfo ToInfo(const FileTypeEntry& entry) {
    return {entry.extension, entry.typeCode, entry.formatNumber, entry.canonicalCode};
}

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The parts of a ";"-separated list.
std::vector<std::string_view> Split(std::string_view list) {
    std::vector<std::string_view> parts;
    while (!list.empty()) {
        const size_t end = list.find(';');
        parts.push_back(list.substr(0, end));
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return parts;
}

// Every extension of the format table in row order: "mol=TEXT" gives files of that extension
// the code TEXT.
const std::vector<FileTypeEntry>& Entries() {
    static const auto entries = [] {
        std::vector<FileTypeEntry> list;
        for (const FormatRow& row : Format_Rows())
            for (std::string_view part : Split(row.extensions)) {
                const size_t equals = part.find('=');
                const TypeCode code =
                    equals == std::string_view::npos ? row.code : TypeCode_FromText(part.substr(equals + 1));
                list.push_back({std::string(part.substr(0, equals)), code, row.formatNumber,
                                row.handledAs ? row.handledAs : row.code});
            }
        return list;
    }();
    return entries;
}

// Each index is built on first use and lives until exit.
const std::map<std::string, const FileTypeEntry*>& IndexByExtension() {
    static const auto index = [] {
        std::map<std::string, const FileTypeEntry*> map;
        for (const FileTypeEntry& entry : Entries())
            map[entry.extension] = &entry;
        return map;
    }();
    return index;
}

const std::map<TypeCode, const FileTypeEntry*>& IndexByTypeCode() {
    static const auto index = [] {
        std::map<TypeCode, const FileTypeEntry*> map;
        for (const FileTypeEntry& entry : Entries()) {
            map.emplace(entry.typeCode, &entry);
            map.emplace(entry.canonicalCode, &entry);
        }
        return map;
    }();
    return index;
}

const std::map<int32_t, const FileTypeEntry*>& IndexByFormatNumber() {
    static const auto index = [] {
        std::map<int32_t, const FileTypeEntry*> map;
        for (const FileTypeEntry& entry : Entries())
            map.emplace(entry.formatNumber, &entry);
        return map;
    }();
    return index;
}

bool HasMimeType(const FormatRow& row, std::string_view mimeType) {
    for (std::string_view one : Split(row.mimeTypes))
        if (one == mimeType) return true;
    return false;
}

} // namespace

TypeCode TypeCode_FromText(std::string_view text) {
    if (text.size() < 4) return kNone;
    TypeCode code = 0;
    for (size_t i = 0; i < 4; ++i)
        code |= static_cast<TypeCode>(static_cast<uint8_t>(text[i])) << (8 * i);
    return code;
}

std::string TypeCode_ToText(TypeCode code) {
    if (code == kNone) return {};
    std::string text(4, ' ');
    for (size_t i = 0; i < 4; ++i)
        text[i] = static_cast<char>((code >> (8 * i)) & 0xFF);
    return text;
}

FileTypeInfo FileType_FromFileName(std::string_view fileName) {
    const size_t dot = fileName.rfind('.');
    const std::string extension =
        LowerAscii(dot == std::string_view::npos ? fileName : fileName.substr(dot + 1));
    const auto& index = IndexByExtension();
    const auto found = index.find(extension);
    if (found == index.end()) return {extension, kNone, 0, kNone};
    return ToInfo(*found->second);
}

FileTypeInfo FileType_FromTypeCode(TypeCode code) {
    const auto& index = IndexByTypeCode();
    const auto found = index.find(code);
    if (found == index.end()) return {"", code, 0, kNone};
    return ToInfo(*found->second);
}

FileTypeInfo FileType_FromFormatNumber(int32_t formatNumber) {
    const auto& index = IndexByFormatNumber();
    const auto found = index.find(formatNumber);
    if (found == index.end()) return {"", kNone, formatNumber, kNone};
    return ToInfo(*found->second);
}

TypeCode FileType_FromMimeType(std::string_view mimeType) {
    // A four-character text names a type code directly, but only one that a MIME type
    // could also give: texts from web pages and automation clients must not reach
    // internal codes such as libraries, help files or the older native documents.
    if (mimeType.size() == 4) {
        const TypeCode code = TypeCode_FromText(mimeType);
        const FormatRow* row = Format_Find(code);
        return row && *row->mimeTypes ? code : kNone;
    }
    for (const FormatRow& row : Format_Rows())
        if (!mimeType.empty() && HasMimeType(row, mimeType)) return row.code;
    return kNone;
}

bool FileType_IsText(TypeCode code) {
    return Format_Has(code, kFormatText);
}
