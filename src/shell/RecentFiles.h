// The recent-files list of the File menu: the documents opened or saved last, most recent
// first, at most six, between a separator of their own and the separator above Exit. The list
// is kept in the preferences and obeys the two Explorer policies that switch recent documents off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/portable/Status.h"

class Document;
class VwFileSpec;

constexpr size_t kRecentFilesMax = 6;
constexpr const char* kRecentFilesSection = "Recent File List";

// Reads the stored list (start-up work) and puts it into the File menu.
void RecentFiles_Load();
// Puts the file at the head of the list (moved there when listed already); nothing while
// recording is off, while a policy switches recent documents off, or without a File menu.
void RecentFiles_Add(const VwFileSpec& spec);
// Numbers, names and enables the items ("&1 name.svx"); nothing while a policy is set.
void RecentFiles_UpdateMenu();
void RecentFiles_Save();
// Deletes the list's items from the File menu (the list and its ids stay).
void RecentFiles_RemoveMenuItems();
// The command of every item: brings the file's window to the front or opens the file; a file
// that cannot be opened is its status and leaves the list and the menu.
OSErr RecentFiles_OpenItem(Document* document, uint16_t commandId);
// The text of an item: the file's name without its folder.
std::string RecentFiles_MenuText(const VwFileSpec& spec);

// Switches recording on or off for a scope (automation, extension loading and the template
// palettes open files for themselves); the former value comes back at its end.
class ScopedGlobalFlag {
public:
    explicit ScopedGlobalFlag(bool recording);
    ~ScopedGlobalFlag();
    ScopedGlobalFlag(const ScopedGlobalFlag&) = delete;
    ScopedGlobalFlag& operator=(const ScopedGlobalFlag&) = delete;

private:
    bool saved_;
};

// Tests: the entries, the item ids, the policy key (below HKEY_CURRENT_USER), and a fresh list
// without menu items.
size_t RecentFiles_Count();
std::string RecentFiles_PathAt(size_t index);
uint16_t RecentFiles_ItemId(size_t index);
std::string& RecentFiles_PolicyKey();
void RecentFiles_ResetForTests();
