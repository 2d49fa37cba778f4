// The structure-to-name library tavlex.dll: found once, loaded once by its full path, and asked
// for the names of molfile texts. The search and the loading remember their status for the rest
// of the program's run.
#pragma once

#include <cstdint>
#include <string>

#include "analysis/portable/StructureToNameText.h"
#include "framework/portable/Status.h"

class VwFileSpec;

// Finds tavlex.dll (program folder, items folder, the folder holding the items folder, then the
// registered "App Paths\Yvtm.exe" location): 0 or -43; copies the location when found.
OSErr StructureToName_LocateLibrary(VwFileSpec* location);

// Loads and binds the library: 0, -43, or on the first failed load 741 with message 531
// ("The following file could not be opened because …").
OSErr StructureToName_LoadLibrary();

// The engine version as shown ("2.1" until a library with a version export is loaded).
std::string StructureToName_VersionText();

// Names one molfile text: 0 with the reply, 741 with a message when the naming entry is missing,
// or the load status.
OSErr StructureToName_Call(const std::string& molfile, bool drawingHasDelocalisedMarkers, NamingReply& reply,
                           std::string& atomNumbers);

// Tests: the folders searched instead of the program's and the preferences' ones, and the
// registered folder (none: the value cannot be read). Forgets the remembered search and load.
struct NamingSearchFolders {
    std::string programFolder;
    std::string itemsFolder;
    bool hasRegisteredFolder = false;
    std::string registeredFolder;
};
void StructureToName_SetSearchFoldersForTests(const NamingSearchFolders* folders);
// Tests: the first-use notice counts as not shown in this run yet; what the last notice showed.
void StructureToName_ForgetNoticeForTests();
struct NamingNoticeSeen {
    bool shown = false;
    int count = 0;              // notices shown in this run
    std::string text;           // the window's text as it was read back
    int width = 0, height = 0;  // the window's outer size
    bool windowLeftOpen = true; // the window still existed after it was closed
};
NamingNoticeSeen StructureToName_LastNoticeForTests();
