#include "framework/portable/FileDialogNames.h"

#include <algorithm>
#include <cctype>

namespace {

const FileFilterEntry* EntryOf(const FileFilterList& list, int32_t filterIndex) {
    for (const FileFilterEntry& entry : list.entries)
        if (entry.index == filterIndex) return &entry;
    return nullptr;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Where the name after the folder part starts.
size_t NameStart(const std::string& text) {
    const size_t slash = text.find_last_of("\\/");
    return slash == std::string::npos ? 0 : slash + 1;
}

// "\\server" or "\\server\": a network path that names no share.
bool IsBareServer(const std::string& text) {
    if (text.size() < 2 || text[0] != '\\' || text[1] != '\\') return false;
    const size_t slash = text.find('\\', 2);
    return slash == std::string::npos || slash + 1 == text.size();
}

} // namespace

FileOptionsKind FileDialog_OptionsOf(const FileFilterList& list, int32_t filterIndex) {
    if (filterIndex <= 0) return FileOptionsKind::None;
    if (filterIndex == list.tiff) return FileOptionsKind::Tiff;
    if (filterIndex == list.postScript || filterIndex == list.postScriptPreview) return FileOptionsKind::PostScript;
    if (filterIndex == list.gif) return FileOptionsKind::Gif;
    const FileFilterEntry* entry = EntryOf(list, filterIndex);
    if (entry && (entry->type == TypeCode_Make("PNGf") || entry->type == TypeCode_Make("BMP ")))
        return FileOptionsKind::Bitmap;
    return entry && entry->options ? FileOptionsKind::Text : FileOptionsKind::None;
}

std::string FileDialog_FilterExtension(const FileFilterList& list, int32_t filterIndex) {
    const FileFilterEntry* entry = EntryOf(list, filterIndex);
    if (!entry) return {};
    std::string extension = entry->pattern;
    const size_t star = extension.find('*');
    if (star != std::string::npos) extension.erase(star, 1);
    extension = extension.substr(0, extension.find(';'));
    // "All Files" gives no extension: ".*" would make a name no file can have.
    if (extension.size() < 2 || extension.find_first_of("*?") != std::string::npos) return {};
    return extension;
}

bool FileDialog_IsPattern(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}

int32_t FileDialog_FilterForPattern(const FileFilterList& list, const std::string& text) {
    for (const FileFilterEntry& entry : list.entries)
        if (SameIgnoringCase(entry.pattern, text)) return entry.index;
    return 0;
}

std::optional<std::string> FileDialog_CompletedName(const std::string& typed, const std::string& extension,
                                                    bool namesFolder) {
    if (typed.empty() || extension.empty() || namesFolder || FileDialog_IsPattern(typed)) return std::nullopt;
    // A quoted name is taken exactly as typed.
    if (typed.front() == '"') return std::nullopt;
    const size_t start = NameStart(typed);
    if (start == typed.size() || typed.back() == ':' || IsBareServer(typed)) return std::nullopt;
    if (typed.find('.', start) != std::string::npos) return std::nullopt;
    return typed + extension;
}

std::optional<RenamedForFilter> FileDialog_RenamedForFilter(const std::string& typed, const std::string& extension) {
    if (typed.empty() || extension.empty() || typed.back() == ':' || IsBareServer(typed)) return std::nullopt;
    const size_t dot = typed.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    if (typed.find_first_of("\\/*?", dot) != std::string::npos) return std::nullopt;
    RenamedForFilter renamed;
    renamed.name = typed.substr(0, dot) + extension;
    renamed.baseStart = NameStart(typed);
    renamed.baseEnd = dot;
    return renamed;
}

std::string FileDialog_WithExtension(const std::string& name, const std::string& extension) {
    if (extension.empty()) return name;
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot < NameStart(name)) return name + extension;
    return name.substr(0, dot) + extension;
}

bool FileName_IsDeviceName(const std::string& path) {
    std::string base = path.substr(NameStart(path));
    base = base.substr(0, base.find('.'));
    // The system drops trailing spaces (and a colon: "nul:") before it looks at the name.
    while (!base.empty() && (base.back() == ' ' || base.back() == ':')) base.pop_back();
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (SameIgnoringCase(base, device)) return true;
    if (base.size() != 4 || base[3] < '1' || base[3] > '9') return false;
    const std::string stem = base.substr(0, 3);
    return SameIgnoringCase(stem, "COM") || SameIgnoringCase(stem, "LPT");
}
