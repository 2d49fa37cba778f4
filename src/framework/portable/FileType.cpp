// The file-type table and its lookups.
#include "framework/portable/FileType.h"

#include <algorithm>
#include <cstddef>
#include <map>

namespace {

struct FileTypeEntry {
    const char* extension;
    TypeCode typeCode;
    int32_t formatNumber;
    TypeCode canonicalCode;
};

constexpr TypeCode kNone = 0;

// In this order: where an extension repeats, the lookup by extension answers with the
// last entry; where a code or format number repeats, the other lookups answer with the first.
constexpr FileTypeEntry kFileTypes[] = {
    {"svx", TypeCode_Make("SKLS"), 1, TypeCode_Make("SKLS")},
    {"svxml", TypeCode_Make("SvxM"), 2, TypeCode_Make("SvxM")},
    {"skm", TypeCode_Make("SK35"), 3, TypeCode_Make("SK35")},
    {"svs", TypeCode_Make("sKLS"), 1, TypeCode_Make("sKLS")},
    {"pct", TypeCode_Make("PICT"), 5, TypeCode_Make("PICT")},
    {"pct", TypeCode_Make("PIC4"), 6, TypeCode_Make("PIC4")},
    {"eps", TypeCode_Make("EPSF"), 7, TypeCode_Make("EPSF")},
    {"eps", TypeCode_Make("EPST"), 7, TypeCode_Make("EPSF")},
    {"eps", TypeCode_Make("EPSP"), 13, TypeCode_Make("EPSP")},
    {"epi", TypeCode_Make("EPSI"), 8, TypeCode_Make("EPSI")},
    {"epsf", TypeCode_Make("EPSF"), 7, TypeCode_Make("EPSF")},
    {"epsi", TypeCode_Make("EPSI"), 8, TypeCode_Make("EPSI")},
    {"skp", TypeCode_Make("SKLT"), 1, TypeCode_Make("SKLT")},
    {"skr", TypeCode_Make("SKLR"), 0, TypeCode_Make("SKLR")},
    {"sks", TypeCode_Make("sKLT"), 1, TypeCode_Make("sKLT")},
    {"mol", TypeCode_Make("TEXT"), 10, TypeCode_Make("mMOL")},
    {"mdl", TypeCode_Make("TEXT"), 10, TypeCode_Make("mMOL")},
    {"mol", TypeCode_Make("MDL~"), 10, TypeCode_Make("mMOL")},
    {"mol", TypeCode_Make("mMOL"), 10, TypeCode_Make("mMOL")},
    {"smd", TypeCode_Make("TEXT"), 12, TypeCode_Make("cSmd")},
    {"msm", TypeCode_Make("TEXT"), 11, TypeCode_Make("msiM")},
    {"ct", TypeCode_Make("TEXT"), 9, TypeCode_Make("SvCt")},
    {"wmf", TypeCode_Make("WMFL"), 4, TypeCode_Make("WMFL")},
    {"emf", TypeCode_Make("EMFL"), 28, TypeCode_Make("EMFL")},
    {"gif", TypeCode_Make("GIFf"), 21, TypeCode_Make("GIFf")},
    {"bmp", TypeCode_Make("BMP "), 22, TypeCode_Make("BMP ")},
    {"png", TypeCode_Make("PNGf"), 24, TypeCode_Make("PNGf")},
    {"tif", TypeCode_Make("TIFF"), 25, TypeCode_Make("TIFF")},
    {"tiff", TypeCode_Make("TIFF"), 25, TypeCode_Make("TIFF")},
    {"t3d", TypeCode_Make("ST3D"), 0, TypeCode_Make("ST3D")},
    {"tgf", TypeCode_Make("mTGF"), 15, TypeCode_Make("mTGF")},
    {"skc", TypeCode_Make("mSKC"), 16, TypeCode_Make("mSKC")},
    {"rxn", TypeCode_Make("mRXN"), 23, TypeCode_Make("mRXN")},
    {"f1d", TypeCode_Make("SKF1"), 17, TypeCode_Make("SKF1")},
    {"f1q", TypeCode_Make("SKFQ"), 18, TypeCode_Make("SKFQ")},
    {"spc", TypeCode_Make("SPC "), 26, TypeCode_Make("SPC ")},
    {"jdx", TypeCode_Make("JDX "), 27, TypeCode_Make("JDX ")},
    {"dx", TypeCode_Make("DX  "), 27, TypeCode_Make("DX  ")},
    {"hlp", TypeCode_Make("SKLH"), 0, TypeCode_Make("SKLH")},
    {"*", kNone, 0, kNone},
    {"dll", TypeCode_Make("WDLL"), 0, TypeCode_Make("WDLL")},
};

struct MimeEntry {
    const char* mimeType;
    TypeCode typeCode;
};

// First match decides.
constexpr MimeEntry kMimeTypes[] = {
    {"chemical/x-svx", TypeCode_Make("SKLS")},
    {"chemical/svx", TypeCode_Make("SKLS")},
    {"chemical/x-skelvane", TypeCode_Make("SKLS")},
    {"text/xml", TypeCode_Make("SvxM")},
    {"chemical/x-mdl-molfile", TypeCode_Make("mMOL")},
    {"chemical/mdl-molfile", TypeCode_Make("mMOL")},
    {"chemical/x-mdl-tgf", TypeCode_Make("mTGF")},
    {"chemical/mdl-tgf", TypeCode_Make("mTGF")},
    {"chemical/x-mdl-rxn", TypeCode_Make("mRXN")},
    {"chemical/mdl-rxn", TypeCode_Make("mRXN")},
    {"chemical/x-daylight-smiles", TypeCode_Make("SMI~")},
    {"chemical/daylight-smiles", TypeCode_Make("SMI~")},
    {"chemical/x-smiles", TypeCode_Make("SMI~")},
    {"chemical/smiles", TypeCode_Make("SMI~")},
    {"chemical/x-mdl-isis", TypeCode_Make("mSKC")},
    {"chemical/mdl-isis", TypeCode_Make("mSKC")},
    {"chemical/x-jcamp-dx", TypeCode_Make("JDX ")},
    {"chemical/jcamp-dx", TypeCode_Make("JDX ")},
    {"chemical/x-questel-f1", TypeCode_Make("SKF1")},
    {"chemical/x-questel-f1-query", TypeCode_Make("SKFQ")},
    {"chemical/x-spectra", TypeCode_Make("SPC ")},
    {"chemical/x-msi-molfile", TypeCode_Make("msiM")},
    {"chemical/msi-molfile", TypeCode_Make("msiM")},
    {"chemical/x-smd", TypeCode_Make("cSmd")},
    {"chemical/smd", TypeCode_Make("cSmd")},
    {"chemical/x-ct", TypeCode_Make("SvCt")},
    {"chemical/ct", TypeCode_Make("SvCt")},
    {"image/x-wmf", TypeCode_Make("WMFL")},
    {"image/wmf", TypeCode_Make("WMFL")},
    {"image/x-wmfs", TypeCode_Make("WMFL")},
    {"image/x-emf", TypeCode_Make("EMFL")},
    {"image/emf", TypeCode_Make("EMFL")},
    {"image/gif", TypeCode_Make("GIFf")},
    {"image/bmp", TypeCode_Make("BMP ")},
    {"image/tiff", TypeCode_Make("TIFF")},
    {"image/x-png", TypeCode_Make("PNGf")},
    {"image/png", TypeCode_Make("PNGf")},
    {"application/postscript", TypeCode_Make("EPST")},
    {"chemical/x-name", TypeCode_Make("nAme")},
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

// Each index is built on first use and lives until exit.
const std::map<std::string, const FileTypeEntry*>& IndexByExtension() {
    static const auto index = [] {
        std::map<std::string, const FileTypeEntry*> map;
        for (const FileTypeEntry& entry : kFileTypes)
            map[entry.extension] = &entry;
        return map;
    }();
    return index;
}

const std::map<TypeCode, const FileTypeEntry*>& IndexByTypeCode() {
    static const auto index = [] {
        std::map<TypeCode, const FileTypeEntry*> map;
        for (const FileTypeEntry& entry : kFileTypes) {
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
        for (const FileTypeEntry& entry : kFileTypes)
            map.emplace(entry.formatNumber, &entry);
        return map;
    }();
    return index;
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
        const bool allowed = std::any_of(std::begin(kMimeTypes), std::end(kMimeTypes),
                                         [code](const MimeEntry& entry) { return entry.typeCode == code; });
        return allowed ? code : kNone;
    }
    for (const MimeEntry& entry : kMimeTypes)
        if (mimeType == entry.mimeType) return entry.typeCode;
    return kNone;
}

bool FileType_IsText(TypeCode code) {
    for (const char* text : {"mMOL", "mRXN", "SMI~", "SvxM", "nAme", "cSmd", "mTGF", "msiM", "SvCt", "TEXT", "EPST"})
        if (code == TypeCode_FromText(text)) return true;
    return false;
}
