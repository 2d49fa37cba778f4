// Saving a document under a name the user picks: the proposed name, folder and type, the Save
// dialog, the refusals (template mismatches, another open document's file), the data-loss
// warning, the write, the read-only attribute and the last used stationery.
#pragma once

#include <cstdint>
#include <string>

#include "framework/portable/FileType.h"
#include "framework/portable/FormatTable.h"
#include "framework/portable/Status.h"

class Document;
class SvSelection;
class VwFileSpec;
struct FileDialogSetup;

constexpr int16_t kMsgSaveOverOpenDocument = 558;
constexpr int16_t kMsgNotATemplatesDocument = 662;
constexpr int16_t kMsgTemplatesDocument = 663;
constexpr int16_t kHelpSaveDialog = 12306;

// 0 saved; -128 cancelled or the document closed meanwhile; 558, 662, 663 refusals; any
// status of the writer.
OSErr Doc_Save(Document* document, bool asStyleSheet, bool checkStructure, int32_t unused);

// Writes the whole document to the file through the document writer.
OSErr SaveAs_WriteToFile(Document* document, TypeCode type, VwFileSpec& spec, bool checkStructure);

// The proposal of a Save As: file name, folder and type code.
struct SaveProposal {
    std::string name;
    std::string folder; // ends with "\"
    TypeCode type = 0;
};
SaveProposal SaveAs_Proposal(Document* document, bool asStyleSheet);
// Whether a type keeps the whole drawing and whether the program can open it again:
// FileType_IsLossless and FileType_IsReadable of the format table.

// What the program's open and save dialogs take from the preferences ("Use Save/Open Format",
// "Use Documents Directory", the items folder) and the export options dialogs they open.
FileDialogSetup Shell_FileDialogSetup(bool save);

// What Save As uses of layers not built into it; an entry left empty takes the default named.
struct SaveAsServices {
    // The comment dialog (default: the document comment dialog).
    OSErr (*askComment)(Document* document) = nullptr;
    // The Save file dialog: fills the chosen file (with its type code) and the read-only choice;
    // 0, or -128 when cancelled (default: the system's Save dialog).
    OSErr (*saveDialog)(const std::string& prompt, const std::string& proposedName, VwFileSpec& spec,
                        bool& readOnly) = nullptr;
    // The document writer (default: Doc_WriteFile with no picture size).
    OSErr (*writeFile)(Document* document, SvSelection* selection, TypeCode type, VwFileSpec& spec,
                       bool checkStructure) = nullptr;
    // The user's documents folder, empty while the shell cannot name it (default: the shell's
    // personal folder).
    std::string (*documentsFolder)() = nullptr;
};
SaveAsServices& SaveAs_Services();
// Forgets the default folder of untitled documents (tests).
void SaveAs_ResetDefaultFolder();
