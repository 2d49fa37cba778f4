// The format lists of the open and save dialogs: the filter text the system's dialogs take (pairs
// of a display text and a pattern, each ended by a zero byte, the list by another), the type code
// and format number of every filter, the filter that starts selected, and how the chosen file
// and filter make the type of the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/portable/FileType.h"

struct FileFilterEntry {
    std::string name;    // display text
    std::string pattern; // "*.mol", "*.svx;*.skm;*.svxml", "*.*"
    TypeCode type = 0;   // 0 for "All Files"
    int32_t format = 0;  // format number
    int32_t index = 0;   // 1-based filter index
    bool options = false; // the format has export or import options
};

struct FileFilterList {
    std::string text;                    // the system's filter text
    std::vector<FileFilterEntry> entries; // in list order
    int32_t initial = 0;                 // the filter chosen by the file's format, 0 none
    // The indexes of the GIF, TIFF and both PostScript entries (0 when not listed).
    int32_t gif = 0, tiff = 0, postScript = 0, postScriptPreview = 0;
};

// The list for the open (save false) or save dialog. templates leaves the style sheet and template
// entries out of an open list; a save list for a template or template style sheet (type "SKLT"
// or "sKLT") holds only the two template entries and "All Files (*.*)". The entry whose
// selection rule matches the type and format becomes the initial filter.
FileFilterList FileDialog_BuildFilter(bool save, bool templates, TypeCode type, int32_t format);

// The filter text of the plain open dialog over a list of types: "Skelvane Files" with one
// pattern of the extensions (of at most four characters) the types have, joined by ";" ("*.*"
// when none has one), then "All Files" and "*.*".
std::string FileDialog_BuildTypedFilter(const std::vector<TypeCode>& types);

// The display texts of a mode's filters (for the preferences).
std::vector<std::string> FileDialog_FilterNames(bool save);

// The filter the save dialog starts with: the first entry with the file's type code (a
// code of 0 the first filter), else the one chosen while the list was built, else the first.
int32_t FileDialog_InitialSaveFilter(const FileFilterList& list, TypeCode type);

// The file's type after the dialog: the type and format from the chosen name's extension, then,
// saving, a format of 0 made 1, an unknown extension's "TEXT" made the format's canonical code, and
// a PostScript filter's code and format taken over a PostScript extension; opening, the chosen
// filter's code and format taken when they fit the file.
void FileDialog_ApplyChoice(const FileFilterList& list, bool save, int32_t filterIndex, const std::string& fileName,
                            TypeCode& type, int32_t& format);
