// What the save and open dialogs do with the name in their name field: which filter a typed
// pattern selects, the extension a bare name gets from the selected filter, the name that follows
// a change of filter, and which options dialog a filter's Options button runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "framework/portable/FileDialogFilters.h"

// The options dialog behind a filter; None leaves the Options button disabled.
enum class FileOptionsKind { None, Tiff, PostScript, Gif, Text, Bitmap }; // Bitmap: PNG and BMP
FileOptionsKind FileDialog_OptionsOf(const FileFilterList& list, int32_t filterIndex);

// The extension a filter gives a name: its pattern without the "*", cut at the first ";"
// (".mol", ".svx" of "*.svx;*.skm;*.svxml"); empty for "All Files (*.*)" and for no filter.
std::string FileDialog_FilterExtension(const FileFilterList& list, int32_t filterIndex);

// True when the text holds "*" or "?": a pattern rather than a file name.
bool FileDialog_IsPattern(const std::string& text);
// The filter whose pattern is the text, ignoring case; 0 when none is.
int32_t FileDialog_FilterForPattern(const FileFilterList& list, const std::string& text);

// The typed name with the extension appended, or none when it stays as typed: empty, a pattern,
// an existing folder (namesFolder), a name with an extension (a "." after the last backslash), a
// quoted name, a network server without a share ("\\server"), or no extension to give.
std::optional<std::string> FileDialog_CompletedName(const std::string& typed, const std::string& extension,
                                                    bool namesFolder);

// The typed name after the filter changed: its extension (from its last ".") replaced by the
// filter's, with the base name's range [baseStart, baseEnd) for the field to select. None when
// the name has no extension, the extension holds a backslash, "*" or "?", the name ends in ":"
// or a backslash, is a bare network server, or there is no extension to give.
struct RenamedForFilter {
    std::string name;
    size_t baseStart = 0, baseEnd = 0;
};
std::optional<RenamedForFilter> FileDialog_RenamedForFilter(const std::string& typed, const std::string& extension);

// The proposed name with the filter's extension in place of its own (appended when it has none);
// unchanged when there is no extension to give.
std::string FileDialog_WithExtension(const std::string& name, const std::string& extension);

// The longest full path of a file the system takes (its path limit less the closing zero).
constexpr size_t kLongestFilePath = 259;

// True when the last part of the path is a name Windows keeps for a device (CON, PRN, AUX, NUL,
// COM1 to COM9, LPT1 to LPT9, CONIN$, CONOUT$), in any case and with any extension: such a
// "file" is the device, and nothing written to it is kept.
bool FileName_IsDeviceName(const std::string& path);
