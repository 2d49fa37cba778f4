// The Open Special submenu, built from the items folder.
#include "shell/FolderMenus.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "document/Document.h"
#include "framework/FileSpec.h"
#include "framework/Port.h"
#include "framework/portable/ExitProcs.h"
#include "framework/AppFrame.h"
#include "framework/portable/FileType.h"
#include "core/host/host.h"
#include "palettes/templates/TemplateCache.h"
#include "palettes/toolbars/ToolBarCollection.h"
#include "settings/Preferences.h"
#include "shell/ApplySettingsCommands.h"
#include "app/CommandRegistry.h"
#include "shell/DocWindow.h"
#include "app/DocumentBinding.h"
#include "shell/FileCommands.h"
#include "shell/MenuSet.h"
#include "shell/SaveAs.h"
#include "shell/Menus.h"
#include "framework/CommandIds.h"

namespace {


struct FolderState {
    uint64_t folderTime = 0;
    std::map<uint16_t, std::unique_ptr<VwFileSpec>> items; // command id -> the item's file
    std::vector<FolderMenuItem> templates;                 // the template list
    bool exitProcRegistered = false;
};
FolderState& FolderMenuState() {
    static FolderState state;
    return state;
}

// The items run with or without a front document: they only open files.
class FolderItemHandler : public CommandHandler {
public:
    explicit FolderItemHandler(CommandId id) : CommandHandler(id) {}
    OSErr ExecuteForDocument(Document* document) override {
        NoteLastCommand();
        return OpenSpecial_Handle(document, Id());
    }
    OSErr Execute() override { return ExecuteForDocument(nullptr); }
};

// The items of the two Apply menus apply the settings of their style sheet.
class ApplyItemHandler : public CommandHandler {
public:
    using Apply = OSErr (*)(Document*, uint16_t);
    ApplyItemHandler(CommandId id, Apply apply) : CommandHandler(id), apply_(apply) {}
    OSErr ExecuteForDocument(Document* document) override {
        NoteLastCommand();
        return document ? apply_(document, Id()) : paramErr;
    }
    OSErr Execute() override { return paramErr; }

private:
    Apply apply_;
};

// An Apply menu: its fixed items (Other..., Current Document, a separator), then one item per
// style sheet of the folder.
struct ApplyMenu {
    int16_t menuId;
    int32_t fixedItems;
    uint16_t otherId;
    ApplyItemHandler::Apply apply;
};
const ApplyMenu kApplyMenus[] = {
    {kMenuApplyObjectSettings, 3, kCmdApplyObjectSettingsOther, ApplyObjectSettings_Handle},
    {kMenuApplyDocumentSettings, 2, kCmdApplyDocumentSettingsOther, ApplyDocumentSettings_Handle},
};

uint64_t FolderTime(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 3 && path.back() == '\\') path.pop_back();
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() || !GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

bool Is(TypeCode code, const char* text) {
    return code == TypeCode_FromText(text);
}

bool WindowShown(const Document* document) {
    const VwPort* port = const_cast<Document*>(document)->Port();
    return port && port->window && IsWindowVisible(port->window);
}

int Kind(const FolderMenuItem& item) {
    if (!item.file && !item.document) return 0;
    if (item.document) return WindowShown(item.document) ? 1 : 3;
    if (Document_FindByFileSpec(*item.file)) return 1;
    const TypeCode type = item.file->GetTypeCode();
    return Is(type, "sKLS") || Is(type, "sKLT") ? 2 : 3;
}

std::string NameOf(const FolderMenuItem& item) {
    return item.file ? item.file->GetFileName() : std::string();
}

uint64_t FileTimeValue(const FILETIME& time) {
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// A template's picture cache older than the template (one saved or installed since the cache was
// drawn) is deleted, so that its palette draws the cells again from the template; a template
// dated in the future leaves its cache alone.
void DropOutdatedTemplateCache(const VwFileSpec& templateFile, const FILETIME& templateTime) {
    VwFileSpec cache;
    TemplateCache_Spec(templateFile, cache);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(cache.GetFullPath().c_str(), GetFileExInfoStandard, &data)) return;
    const uint64_t made = FileTimeValue(templateTime);
    if (made > FileTimeValue(data.ftLastWriteTime) && made < host::FileTimeNow()) cache.Delete();
}

// The listed files of the kinds the menu shows, in menu order with separators between kinds; the
// template files also go into the template list.
std::vector<FolderMenuItem> ListFolder(const std::string& folder) {
    std::vector<FolderMenuItem> entries;
    WIN32_FIND_DATAA found{};
    HANDLE search = folder.empty() ? INVALID_HANDLE_VALUE : FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN)) continue;
        auto spec = std::make_unique<VwFileSpec>();
        spec->SetPath(folder + found.cFileName);
        if (spec->SetTypeFromExtension() != noErr) continue;
        const TypeCode type = spec->GetTypeCode();
        const bool listed = Is(type, "SKLS") || Is(type, "sKLS") || Is(type, "STRU");
        if (!listed && !Is(type, "SKLT") && !Is(type, "sKLT")) continue;
        // An open document, style sheet or structure file is reached through its window instead.
        if (listed && Document_FindByFileSpec(*spec)) continue;
        if (Is(type, "SKLT")) DropOutdatedTemplateCache(*spec, found.ftLastWriteTime);
        if (Is(type, "SKLT"))
            FolderMenuState().templates.push_back(
                FolderMenuItem{std::make_unique<VwFileSpec>(*spec), nullptr});
        entries.push_back(FolderMenuItem{std::move(spec), nullptr});
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(entries.begin(), entries.end(), FolderItem_Less);
    for (size_t i = entries.size(); i > 1; --i)
        if (Kind(entries[i - 1]) != Kind(entries[i - 2]))
            entries.insert(entries.begin() + static_cast<ptrdiff_t>(i - 1), FolderMenuItem{});
    return entries;
}

// The command id of every item of the menu, in order.
std::vector<uint16_t> ItemIds(Menu* menu) {
    std::vector<uint16_t> ids;
    const int count = GetMenuItemCount(menu->handle);
    for (int i = 0; i < count; ++i) ids.push_back(static_cast<uint16_t>(GetMenuItemID(menu->handle, i)));
    return ids;
}

// Gives the menu exactly count items: new ones at the end with run-time ids and their handlers,
// surplus ones taken from the end with their handlers and ids.
void MatchItemCount(Menu* menu, size_t count) {
    std::vector<uint16_t> ids = ItemIds(menu);
    while (ids.size() > count) {
        const uint16_t id = ids.back();
        ids.pop_back();
        Menu_DeleteItemAt(menu, static_cast<int32_t>(ids.size() + 1));
        CommandHandler_Unregister(id);
        Menu_FreeCommandId(id);
    }
    while (ids.size() < count) {
        const uint16_t id = Menu_AllocCommandId();
        if (id == 0) break;
        (new FolderItemHandler(id))->SetOwned(true);
        Menu_InsertItem(menu, "\x01X", id, static_cast<int32_t>(ids.size() + 1));
        ids.push_back(id);
    }
}

void FillItem(Menu* menu, UINT position, uint16_t id, const FolderMenuItem& entry) {
    if (!entry.file) {
        ModifyMenuA(menu->handle, position, MF_BYPOSITION | MF_SEPARATOR | MF_GRAYED, id, nullptr);
        return;
    }
    const std::string title = FileName_StripKnownExtension(entry.file->GetFileName());
    ModifyMenuA(menu->handle, position, MF_BYPOSITION | MF_STRING, id, title.c_str());
    FolderMenuState().items[id] = std::make_unique<VwFileSpec>(*entry.file);
}

// Lists the style sheets after the fixed items of an Apply menu: items added as needed, surplus ones
// taken away with their handlers and ids; each item's file goes into the item map.
void FillApplyMenu(const ApplyMenu& apply, const std::vector<const VwFileSpec*>& styleSheets) {
    Menu* menu = Menus_Get(apply.menuId);
    if (!menu || !menu->handle) return;
    const bool otherEnabled = Menu_IsItemEnabled(menu, apply.otherId);
    size_t filled = 0;
    for (const VwFileSpec* sheet : styleSheets) {
        const int32_t position = apply.fixedItems + static_cast<int32_t>(filled) + 1;
        uint16_t id = position <= Menu_CountItems(menu) ? Menu_GetItemCommand(menu, position) : 0;
        if (id == 0) {
            id = Menu_AllocCommandId();
            if (id == 0) break;
            (new ApplyItemHandler(id, apply.apply))->SetOwned(true);
            Menu_InsertItem(menu, "\x01X", id, position);
            Menu_SetItemEnabled(menu, id, otherEnabled);
        }
        const std::string title = FileName_StripKnownExtension(sheet->GetFileName());
        ModifyMenuA(menu->handle, static_cast<UINT>(position - 1), MF_BYPOSITION | MF_STRING, id, title.c_str());
        FolderMenuState().items[id] = std::make_unique<VwFileSpec>(*sheet);
        ++filled;
    }
    const int32_t keep = apply.fixedItems + static_cast<int32_t>(filled);
    while (Menu_CountItems(menu) > keep) {
        const int32_t last = Menu_CountItems(menu);
        const uint16_t id = Menu_GetItemCommand(menu, last);
        Menu_DeleteItemAt(menu, last);
        if (id != 0) {
            CommandHandler_Unregister(id);
            Menu_FreeCommandId(id);
        }
    }
}

} // namespace

bool FolderItem_Less(const FolderMenuItem& a, const FolderMenuItem& b) {
    const int ka = Kind(a), kb = Kind(b);
    if (ka != kb) return ka < kb;
    return FolderItem_LessByName(NameOf(a), NameOf(b));
}

bool FolderItem_LessByName(const std::string& a, const std::string& b) {
    if (a.empty() != b.empty()) return a.empty();
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

void Menus_ClearFolderItems() {
    FolderMenuState().items.clear();
    FolderMenuState().templates.clear();
}

const std::vector<FolderMenuItem>& Menus_TemplateList() {
    return FolderMenuState().templates;
}

void Menus_RebuildTemplatePalettes(const std::vector<FolderMenuItem>& list, Document*) {
    VwPort* frame = App_FramePort();
    ToolBarCollection* collection = Palettes_ForWindow(App_InPlaceFrameWindow() ? App_InPlaceFrameWindow()
                                                                               : frame ? frame->window : nullptr);
    if (!collection) return;
    // A template file that is open in a window has one palette, the document's.
    const auto open = [&list](const VwFileSpec& file) {
        return std::any_of(list.begin(), list.end(), [&file](const FolderMenuItem& item) {
            return item.document && item.file && Document_HasFileSpec(item.document) && item.file->Equals(file);
        });
    };
    std::vector<TemplateSource> sources;
    for (const FolderMenuItem& item : list)
        if (item.document || !item.file || !open(*item.file))
            sources.push_back(TemplateSource{item.file.get(), item.document});
    collection->RebuildTemplatePalettes(Menus_Get(kMenuOtherToolBars), sources);
}

TemplatePalettesRebuild& Menus_TemplatePalettes() {
    static TemplatePalettesRebuild rebuild = nullptr;
    return rebuild;
}

void Menus_RefreshTemplateList(Document* document, bool force) {
    std::vector<FolderMenuItem>& list = FolderMenuState().templates;
    // The open documents' entries are replaced; the folder's template files stay.
    std::set<Document*> previous, current;
    for (const FolderMenuItem& item : list)
        if (item.document) previous.insert(item.document);
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const FolderMenuItem& item) { return item.document != nullptr; }),
               list.end());
    for (Document* open = Document_First(); open; open = open->Next()) {
        if (!WindowShown(open) || !Document_IsTemplate(open)) continue;
        auto spec = std::make_unique<VwFileSpec>();
        if (Document_HasFileSpec(open)) {
            *spec = *open->FileSpec();
        } else {
            spec->SetPath(open->GetTitle());
            spec->SetTypeCode(TypeCode_FromText("SKLT"));
        }
        current.insert(open);
        list.push_back(FolderMenuItem{std::move(spec), open});
    }
    std::sort(list.begin(), list.end(), FolderItem_Less);
    // A document active in place inside a container shows the container's palettes: another such
    // document than the last one needs them rebuilt.
    static Document* previousInPlace = nullptr;
    if (document && document->IsInPlaceActive() && document != previousInPlace) {
        force = true;
        previousInPlace = document;
    }
    if (Menus_TemplatePalettes() && (force || current != previous)) Menus_TemplatePalettes()(list, document);
}

const VwFileSpec* FolderItem_File(uint16_t commandId) {
    auto found = FolderMenuState().items.find(commandId);
    return found == FolderMenuState().items.end() ? nullptr : found->second.get();
}

void Menus_UpdateFolderMenus(Document* document) {
    Menu* menu = Menus_Get(kMenuOpenSpecial);
    if (!menu || !menu->handle) return;
    FolderState& state = FolderMenuState();
    const std::string folder = Prefs_ItemsFolder();
    const bool built = !state.items.empty() || GetMenuItemID(menu->handle, 0) != kCmdOpenSpecialEmpty;
    if (built) {
        const uint64_t time = FolderTime(folder);
        if (time != 0 && time == state.folderTime) return;
        state.folderTime = time;
    } else {
        state.folderTime = 0;
    }
    if (!state.exitProcRegistered) {
        App_AddExitProc(Menus_ClearFolderItems);
        state.exitProcRegistered = true;
    }
    Menus_ClearFolderItems();
    std::vector<FolderMenuItem> entries = ListFolder(folder);
    MatchItemCount(menu, entries.size());
    const std::vector<uint16_t> ids = ItemIds(menu);
    for (size_t j = 0; j < ids.size() && j < entries.size(); ++j)
        FillItem(menu, static_cast<UINT>(j), ids[j], entries[j]);
    for (size_t j = 0; j < ids.size() && j < entries.size(); ++j)
        if (entries[j].file) Menu_EnableItem(menu, ids[j]);
    // The style sheets are offered by the Apply menus too, in the same order.
    std::vector<const VwFileSpec*> styleSheets;
    for (const FolderMenuItem& entry : entries)
        if (entry.file && Is(entry.file->GetTypeCode(), "sKLS")) styleSheets.push_back(entry.file.get());
    for (const ApplyMenu& apply : kApplyMenus) {
        FillApplyMenu(apply, styleSheets);
        if (Menu* applyMenu = Menus_Get(apply.menuId)) document ? Menu_EnableAll(applyMenu) : Menu_DisableAll(applyMenu);
    }
    Menus_RefreshTemplateList(document, true);
}
