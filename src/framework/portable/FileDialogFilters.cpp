#include "framework/portable/FileDialogFilters.h"

#include <algorithm>
#include <cctype>

#include "framework/portable/FormatTable.h"

namespace {

using Listed = FilterListing;
using Selected = FilterSelection;

// The rows of the format table that have a dialog filter, in list order.
const std::vector<const FormatRow*>& FilterRows() {
    static const auto rows = [] {
        std::vector<const FormatRow*> list;
        for (const FormatRow& row : Format_Rows())
            if (row.filter) list.push_back(&row);
        std::stable_sort(list.begin(), list.end(), [](const FormatRow* a, const FormatRow* b) {
            return a->filterPosition < b->filterPosition;
        });
        return list;
    }();
    return rows;
}

// The pattern of a filter text: what its last parentheses hold, ";" between the patterns
// ("Jcamp spectra (*.jdx, *.dx)" gives "*.jdx;*.dx").
std::string PatternOf(const std::string& text) {
    const size_t open = text.rfind('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return "*.*";
    std::string pattern;
    for (char c : text.substr(open + 1, close - open - 1)) {
        if (c == ' ') continue;
        pattern += c == ',' ? ';' : c;
    }
    return pattern;
}

bool IsTemplateType(TypeCode type) {
    return type == TypeCode_Make("SKLT") || type == TypeCode_Make("sKLT");
}

bool IsListed(const FormatRow& row, bool save, bool templates, TypeCode type) {
    const bool templateSave = save && IsTemplateType(type);
    if (templateSave) return row.saveListing == Listed::ForTemplates || row.code == 0;
    switch (save ? row.saveListing : row.openListing) {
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
    return Format_WriterOf(code) == FormatWriter::PostScript;
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

FileFilterList FileDialog_BuildFilter(bool save, bool templates, TypeCode type, int32_t format) {
    FileFilterList list;
    for (const FormatRow* row : FilterRows()) {
        if (!IsListed(*row, save, templates, type)) continue;
        FileFilterEntry entry;
        entry.name = !save && row->openFilter ? row->openFilter : row->filter;
        entry.pattern = PatternOf(entry.name);
        entry.type = row->code;
        entry.format = row->filterFormat ? row->filterFormat : row->formatNumber;
        entry.index = static_cast<int32_t>(list.entries.size()) + 1;
        const Listed listing = save ? row->saveListing : row->openListing;
        entry.options = row->Has(kFormatFilterOptions) && listing == Listed::Always;
        list.text += entry.name;
        list.text += '\0';
        list.text += entry.pattern;
        list.text += '\0';
        if ((row->selected == Selected::ByFormat && format == entry.format) ||
            (row->selected == Selected::ByType && type == entry.type))
            list.initial = entry.index;
        if (row->code == TypeCode_Make("GIFf")) list.gif = entry.index;
        if (row->code == TypeCode_Make("TIFF")) list.tiff = entry.index;
        if (row->code == TypeCode_Make("EPST")) list.postScript = entry.index;
        if (row->code == TypeCode_Make("EPSP")) list.postScriptPreview = entry.index;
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
