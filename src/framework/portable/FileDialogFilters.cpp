#include "framework/portable/FileDialogFilters.h"

#include <algorithm>
#include <cctype>

namespace {

// When an entry is listed, in which mode, and when it starts selected.
enum class Listed { Never, Always, UnlessTemplates, ForTemplates };
enum class Selected { Never, ByFormat, ByType };

struct FilterRow {
    const char* name;
    const char* extensions;
    const char* type;
    int32_t format;
    Listed open, save;
    Selected selected;
    bool options;
};

constexpr FilterRow kRows[] = {
    {"Skelvane (*.svx,*.skm,*.svxml)", "svx;*.skm;*.svxml", "SKLS", 1, Listed::Always, Listed::Never, Selected::Never, false},
    {"Skelvane (*.svx)", "svx", "SKLS", 1, Listed::Never, Listed::Always, Selected::Never, false},
    {"Skelvane XML (*.svxml)", "svxml", "SvxM", 2, Listed::Never, Listed::Always, Selected::Never, true},
    {"Skelvane 3.x (*.skm)", "skm", "SK35", 3, Listed::Never, Listed::Always, Selected::Never, false},
    {"SV Style Sheet (*.svs)", "svs", "sKLS", 1, Listed::UnlessTemplates, Listed::UnlessTemplates, Selected::ByType, false},
    {"Connection Table (*.ct)", "ct", "SvCt", 9, Listed::Always, Listed::Always, Selected::ByFormat, true},
    {"DARC-F1 (*.f1d)", "f1d", "SKF1", 17, Listed::Always, Listed::Always, Selected::ByFormat, false},
    {"DARC-F1 Query (*.f1q)", "f1q", "SKFQ", 18, Listed::Always, Listed::Always, Selected::ByFormat, false},
    {"GIF Image (*.gif)", "gif", "GIFf", 21, Listed::Never, Listed::Always, Selected::ByFormat, false},
    {"BMP Image (*.bmp)", "bmp", "BMP ", 22, Listed::Never, Listed::Always, Selected::ByFormat, false},
    {"ISIS Reaction (*.rxn)", "rxn", "mRXN", 23, Listed::Always, Listed::Always, Selected::ByFormat, true},
    {"ISIS Sketch (*.skc)", "skc", "mSKC", 16, Listed::Always, Listed::Always, Selected::ByFormat, false},
    {"ISIS Transp Graph (*.tgf)", "tgf", "mTGF", 15, Listed::Always, Listed::Always, Selected::ByFormat, true},
    {"Galactic spectra (*.spc)", "spc", "SPC ", 26, Listed::Always, Listed::Never, Selected::Never, false},
    {"Jcamp spectra (*.jdx, *.dx)", "jdx;*.dx", "JDX ", 27, Listed::Always, Listed::Never, Selected::Never, true},
    {"MDL Molfile (*.mol)", "mol", "mMOL", 10, Listed::Always, Listed::Always, Selected::ByFormat, true},
    {"MSI ChemNote (*.msm)", "msm", "msiM", 11, Listed::Always, Listed::Always, Selected::ByFormat, true},
    {"PNG Image (*.png)", "png", "PNGf", 24, Listed::Never, Listed::Always, Selected::ByFormat, false},
    {"PostScript (*.eps)", "eps", "EPST", 7, Listed::Never, Listed::Always, Selected::ByFormat, false},
    {"PostScript with preview (*.eps)", "eps", "EPSP", 14, Listed::Never, Listed::Always, Selected::ByFormat, false},
    {"SMD 4.2 (*.smd)", "smd", "cSmd", 12, Listed::Always, Listed::Always, Selected::ByFormat, true},
    {"TIFF Image (*.tif)", "tif", "TIFF", 25, Listed::Never, Listed::Always, Selected::ByFormat, false},
    {"Windows Metafile (*.wmf)", "wmf", "WMFL", 4, Listed::Always, Listed::Always, Selected::ByFormat, false},
    {"SV Template (*.skp)", "skp", "SKLT", 1, Listed::UnlessTemplates, Listed::ForTemplates, Selected::ByType, false},
    {"Template Style Sheet (*.sks)", "sks", "sKLT", 1, Listed::UnlessTemplates, Listed::ForTemplates, Selected::ByType, false},
    {"All Files (*.*)", "*", nullptr, 0, Listed::Always, Listed::Always, Selected::Never, false},
};

bool IsTemplateType(TypeCode type) {
    return type == TypeCode_Make("SKLT") || type == TypeCode_Make("sKLT");
}

bool IsListed(const FilterRow& row, bool save, bool templates, TypeCode type) {
    const bool templateSave = save && IsTemplateType(type);
    if (templateSave) return row.save == Listed::ForTemplates || row.type == nullptr;
    switch (save ? row.save : row.open) {
    case Listed::Always:
        return true;
    case Listed::UnlessTemplates:
        return !templates;
    case Listed::ForTemplates:
    case Listed::Never:
        break;
    }
    return false;
}

bool IsPostScript(TypeCode code) {
    for (const char* text : {"EPSF", "EPSI", "EPSP", "EPST"})
        if (code == TypeCode_FromText(text)) return true;
    return false;
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

FileFilterList FileDialog_BuildFilter(bool save, bool templates, TypeCode type, int32_t format) {
    FileFilterList list;
    for (const FilterRow& row : kRows) {
        if (!IsListed(row, save, templates, type)) continue;
        FileFilterEntry entry;
        entry.name = row.name;
        entry.pattern = std::string("*.") + row.extensions;
        entry.type = row.type ? TypeCode_FromText(row.type) : 0;
        entry.format = row.format;
        entry.index = static_cast<int32_t>(list.entries.size()) + 1;
        entry.options = row.options && (save ? row.save : row.open) == Listed::Always;
        list.text += row.name;
        list.text += '\0';
        list.text += entry.pattern;
        list.text += '\0';
        if ((row.selected == Selected::ByFormat && format == row.format) ||
            (row.selected == Selected::ByType && type == entry.type))
            list.initial = entry.index;
        const std::string code = row.type ? row.type : "";
        if (code == "GIFf") list.gif = entry.index;
        if (code == "TIFF") list.tiff = entry.index;
        if (code == "EPST") list.postScript = entry.index;
        if (code == "EPSP") list.postScriptPreview = entry.index;
        list.entries.push_back(entry);
    }
    list.text += '\0';
    return list;
}

std::string FileDialog_BuildTypedFilter(const std::vector<TypeCode>& types) {
    std::string patterns;
    for (TypeCode type : types) {
        const std::string extension = FileType_FromTypeCode(type).extension;
        if (extension.empty() || extension.size() > 4) continue;
        const std::string pattern = "*." + extension;
        if ((";" + patterns + ";").find(";" + pattern + ";") != std::string::npos) continue; // listed once
        if (!patterns.empty()) patterns += ';';
        patterns += pattern;
    }
    if (patterns.empty()) patterns = "*.*";
    std::string text = "Skelvane Files";
    text += '\0';
    text += patterns;
    text += '\0';
    text += "All Files";
    text += '\0';
    text += "*.*";
    text += '\0';
    text += '\0';
    return text;
}

std::vector<std::string> FileDialog_FilterNames(bool save) {
    std::vector<std::string> names;
    for (const FileFilterEntry& entry : FileDialog_BuildFilter(save, false, 0, 0).entries)
        names.push_back(entry.name);
    return names;
}

int32_t FileDialog_InitialSaveFilter(const FileFilterList& list, TypeCode type) {
    if (type == 0) return 1;
    for (const FileFilterEntry& entry : list.entries)
        if (entry.type == type) return entry.index;
    return list.initial > 0 ? list.initial : 1;
}

void FileDialog_ApplyChoice(const FileFilterList& list, bool save, int32_t filterIndex, const std::string& fileName,
                            TypeCode& type, int32_t& format) {
    const FileTypeInfo byName = FileType_FromFileName(fileName);
    type = byName.typeCode;
    format = byName.formatNumber;
    const auto chosen = std::find_if(list.entries.begin(), list.entries.end(),
                                     [&](const FileFilterEntry& e) { return e.index == filterIndex; });
    if (save) {
        if (format == 0) format = 1;
        if (type == 0 || type == TypeCode_Make("TEXT")) {
            const FileTypeInfo canonical = FileType_FromFormatNumber(format);
            if (canonical.canonicalCode != 0) type = canonical.canonicalCode;
        } else if (chosen != list.entries.end() && IsPostScript(chosen->type) && IsPostScript(type)) {
            type = chosen->type;
            format = chosen->format;
        }
        return;
    }
    if (chosen == list.entries.end() || chosen->type == 0) return;
    const FileTypeInfo entryType = FileType_FromTypeCode(chosen->type), fileType = FileType_FromTypeCode(type);
    if (format == 0 || format == chosen->format ||
        (!entryType.extension.empty() && Lower(entryType.extension) == Lower(fileType.extension))) {
        type = chosen->type;
        format = chosen->format;
    }
}
