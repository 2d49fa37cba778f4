// Extension libraries: Windows libraries in the program's folder that add a menu of their own
// (menu extensions, six exports) or that a DDE client calls by name (export extensions, marked by
// "SkelvaneExtension_GetVersion"). Each library is loaded once and classified at start-up; a
// menu extension's items run through the command registry back into the library.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/portable/Status.h"

class Document;
class Menu;

enum ExtensionKind : int32_t { kExtensionExport = 0, kExtensionMenu = 1, kExtensionOther = 2 };

// One known library. Menu extensions stay loaded until exit; an export extension is loaded again
// for each call, and any other library is recorded without being loaded.
struct ExtensionLibrary {
    std::string fileName;
    std::string folder; // ends with a backslash
    HMODULE module = nullptr;
    std::vector<FARPROC> entries; // the six menu-extension exports, in interface order
    int32_t kind = kExtensionOther;
    Menu* menu = nullptr;
    std::string FullPath() const { return folder + fileName; }
};

// Scans the program's folder (tests name another) and loads every library the scan takes.
OSErr Extensions_LoadAll();
OSErr Extensions_LoadAllFrom(const std::string& folder);
// Classifies one library by folder and file name from the names its file exports, once per file
// name (without regard to case), and loads it only when it is a menu extension; a file that is no
// library, or a menu extension that cannot be loaded, is left out.
void Extensions_Load(const std::string& folder, const std::string& fileName);
// Binds the six exports of a menu extension and puts its menu into the menu bar: 0, -1 when an
// export is missing, -42 when 49 menu extensions are bound already.
OSErr Extensions_BindMenuEntryPoints(ExtensionLibrary& library);
// Item texts, enabling and check marks from the libraries (the menu update's step).
void Extensions_UpdateMenus();
// A DDE client's call of a function of a known library by name: false for a malformed request.
bool Extensions_CallByName(std::string_view request);

// The known libraries in file-name order, and the menu at the top of the extension menus (none,
// the only extension's menu or "Extensions").
const std::vector<ExtensionLibrary*>& ExtensionTable_Records();
const ExtensionLibrary* ExtensionTable_Find(std::string_view fileName);
Menu* Extensions_TopMenu();
// Unbinds every extension: menus out of the bar, handlers and ids back, libraries freed (at exit).
void Extensions_UnloadAll();
