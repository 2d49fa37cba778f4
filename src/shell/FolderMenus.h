// The Open Special submenu of the File menu: the documents, style sheets, templates and structure
// files of the items folder, one item each with a run-time command id, grouped by kind with
// separators between the groups. The menu update lists the folder again when its last-write time
// changed; choosing an item opens its file (or brings its open window to the front).
#pragma once

#include <cstdint>
#include <string>

class Document;
class VwFileSpec;

// Step 5 of the menu update: brings Open Special up to date with the items folder.
void Menus_UpdateFolderMenus(Document* document);
// Frees the items' files and empties the item map (also at exit).
void Menus_ClearFolderItems();
// The file of an Open Special item, none when the id is not one.
const VwFileSpec* FolderItem_File(uint16_t commandId);
// The order of the items: by kind (style sheets, then documents, templates and structure files),
// then by name without regard to case, an empty name first.
bool FolderItem_LessByName(const std::string& a, const std::string& b);
