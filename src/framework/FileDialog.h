// The system's Explorer-style open and save dialogs over the program's format lists, the plain
// open dialog over a list of file types, and the folder chooser. The save dialog carries the
// program's own child template: an Options... button for the formats that have export options
// and a button that goes to the items folder. Every dialog writes the chosen file, its type code
// and its format number into a VwFileSpec.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/portable/FileDialogNames.h"
#include "framework/portable/FileType.h"
#include "framework/portable/Status.h"

class VwFileSpec;

constexpr int32_t kFileDialogTemplate = 257;
constexpr int32_t kFileDialogOptionsButton = 1005;
constexpr int32_t kFileDialogItemsButton = 1006;
// Controls of the system's dialog.
constexpr int32_t kFileDialogTypeList = 1136;
constexpr int32_t kFileDialogFolderList = 1137;
constexpr int32_t kFileDialogNameCombo = 1148; // the name field of the newer dialogs
constexpr int32_t kFileDialogNameEdit = 1152;  // the name field of the older ones

// What the dialogs take from the layers above the framework: the preferences that choose the
// first filter and folder, the items folder, the export options dialogs and the error alert.
struct FileDialogSetup {
    // "Use Open Format"/"Use Save Format" with "Open Format"/"Save Format" (0-based filter).
    bool useFormat = false;
    int32_t format = 0;
    // The folder of "Documents Directory" when "Use Documents Directory" is on, else empty.
    std::string documentsFolder;
    // The items folder the save dialog's second button goes to; empty when there is none.
    std::string itemsFolder;
    // Runs a format's options dialog (the save dialog's Options... button).
    int16_t (*runOptions)(FileOptionsKind kind) = nullptr;
    // Shows the alert of a status (the refusal of a read-only file).
    void (*reportStatus)(OSErr status) = nullptr;
    // The dialog has a Help button (its topic is the dialog help number of the caller).
    bool showHelp = false;
};

// The open (import) dialog over every readable format: 0 with the specification set from the
// chosen file and filter, -128 when cancelled. templates leaves the style sheet and template
// entries out. readOnly may be none (the read-only box is then hidden).
OSErr FileDialog_Open(const std::string& title, bool templates, bool* readOnly, VwFileSpec& spec,
                      const FileDialogSetup& setup);

// The save dialog over every writable format, proposing the name in the specification's folder
// (its type code and format choose the first filter): 0 with the specification set, -128 when
// cancelled. A read-only target is refused with the alert of -54 and the dialog stays.
OSErr FileDialog_SaveAs(const std::string& title, const std::string& proposedName, VwFileSpec& spec,
                        bool* readOnly, const FileDialogSetup& setup);

// A plain open dialog over the given file types ("Skelvane Files" and "All Files"), with an
// optional caption for its OK button: 0, -128 when cancelled, -1 on a dialog error.
OSErr FileDialog_OpenTyped(const std::vector<TypeCode>& types, VwFileSpec& spec, bool* readOnly,
                           const std::string& title, const std::string& okCaption);

// The system's folder chooser, preselecting the initial folder: 0 with the chosen folder (ending
// in a backslash) in the out folder; -128 when cancelled, the out folder then holding the initial
// folder. An empty title gives "Select a Directory".
OSErr Folder_Browse(const std::string& title, const std::string& initialFolder, std::string& folder);
