// The Open Special submenu of the File menu: the documents, style sheets, templates and structure
// files of the items folder, one item each with a run-time command id, grouped by kind with
// separators between the groups. The menu update lists the folder again when its last-write time
// changed; choosing an item opens its file (or brings its open window to the front).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Document;
class VwFileSpec;

// One listed thing of the items folder or one open document: a file (owned), a document (not
// owned), or neither for a separator between two kinds.
struct FolderMenuItem {
    std::unique_ptr<VwFileSpec> file;
    Document* document = nullptr;
};

// Step 5 of the menu update: brings Open Special up to date with the items folder.
void Menus_UpdateFolderMenus(Document* document);
// Frees the items' files and empties the item map (also at exit).
void Menus_ClearFolderItems();
// The file of an Open Special item, none when the id is not one.
const VwFileSpec* FolderItem_File(uint16_t commandId);
// The order of the items: by kind (separators; shown documents and open files; style sheets;
// the rest), then by name without regard to case, an empty name first.
bool FolderItem_Less(const FolderMenuItem& a, const FolderMenuItem& b);
bool FolderItem_LessByName(const std::string& a, const std::string& b);

// The template list: the template files of the items folder and the open template documents,
// sorted, which the template palettes show. Refreshed by the folder step (forced, as the folder's
// templates changed) and when documents open, close or come to the front; the palettes are
// rebuilt when forced or when the set of open template documents changed.
void Menus_RefreshTemplateList(Document* document, bool force);
const std::vector<FolderMenuItem>& Menus_TemplateList();
// What rebuilds the template palettes from the list; none while the palettes are not there.
using TemplatePalettesRebuild = void (*)(const std::vector<FolderMenuItem>& list, Document* document);
TemplatePalettesRebuild& Menus_TemplatePalettes();
// The rebuild of the hosting frame's palette collection, listed in Other ToolBars.
void Menus_RebuildTemplatePalettes(const std::vector<FolderMenuItem>& list, Document* document);
