// The Open Special submenu, built from the items folder.
#include "shell/FolderMenus.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <vector>

#include "document/Document.h"
#include "framework/FileSpec.h"
#include "framework/Port.h"
#include "framework/portable/ExitProcs.h"
#include "framework/portable/FileType.h"
#include "settings/Preferences.h"
#include "app/CommandRegistry.h"
#include "shell/DocWindow.h"
#include "app/DocumentBinding.h"
#include "shell/FileCommands.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"

namespace {

constexpr uint16_t kCmdOpenSpecialEmpty = 160;

// One entry of the listed folder: a file, or none for a separator between two kinds.
struct FolderEntry {
    std::unique_ptr<VwFileSpec> file;
    int kind = 0;
};

struct FolderState {
    uint64_t folderTime = 0;
    std::map<uint16_t, std::unique_ptr<VwFileSpec>> items; // command id -> the item's file
    bool exitProcRegistered = false;
};
FolderState& State() {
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

// The listed files of the kinds the menu shows, in menu order with separators between kinds.
std::vector<FolderEntry> ListFolder(const std::string& folder) {
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAA found{};
    HANDLE search = folder.empty() ? INVALID_HANDLE_VALUE : FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN)) continue;
        auto spec = std::make_unique<VwFileSpec>();
        spec->SetPath(folder + found.cFileName);
        if (spec->SetTypeFromExtension() != noErr) continue;
        const TypeCode type = spec->GetTypeCode();
        const bool styleSheet = Is(type, "sKLS") || Is(type, "sKLT");
        const bool listed = Is(type, "SKLS") || Is(type, "sKLS") || Is(type, "STRU");
        if (!listed && !Is(type, "SKLT") && !Is(type, "sKLT")) continue;
        const bool open = Document_FindByFileSpec(*spec) != nullptr;
        // An open document, style sheet or structure file is reached through its window instead.
        if (listed && open) continue;
        entries.push_back(FolderEntry{std::move(spec), open ? 1 : styleSheet ? 2 : 3});
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        return FolderItem_LessByName(a.file->GetFileName(), b.file->GetFileName());
    });
    for (size_t i = entries.size(); i > 1; --i)
        if (entries[i - 1].kind != entries[i - 2].kind) entries.insert(entries.begin() + static_cast<ptrdiff_t>(i - 1), FolderEntry{});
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

void FillItem(Menu* menu, UINT position, uint16_t id, const FolderEntry& entry) {
    if (!entry.file) {
        ModifyMenuA(menu->handle, position, MF_BYPOSITION | MF_SEPARATOR | MF_GRAYED, id, nullptr);
        return;
    }
    const std::string title = FileName_StripKnownExtension(entry.file->GetFileName());
    ModifyMenuA(menu->handle, position, MF_BYPOSITION | MF_STRING, id, title.c_str());
    State().items[id] = std::make_unique<VwFileSpec>(*entry.file);
}

} // namespace

bool FolderItem_LessByName(const std::string& a, const std::string& b) {
    if (a.empty() != b.empty()) return a.empty();
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

void Menus_ClearFolderItems() {
    State().items.clear();
}

const VwFileSpec* FolderItem_File(uint16_t commandId) {
    auto found = State().items.find(commandId);
    return found == State().items.end() ? nullptr : found->second.get();
}

void Menus_UpdateFolderMenus(Document*) {
    Menu* menu = Menus_Get(kMenuOpenSpecial);
    if (!menu || !menu->handle) return;
    FolderState& state = State();
    const std::string folder = Prefs_ItemsFolder();
    const bool built = !state.items.empty() || GetMenuItemID(menu->handle, 0) != kCmdOpenSpecialEmpty;
    if (built) {
        const uint64_t time = FolderTime(folder);
        if (time != 0 && time == state.folderTime) return;
        state.folderTime = time;
    } else {
        state.folderTime = 0;
    }
    std::vector<FolderEntry> entries = ListFolder(folder);
    if (!state.exitProcRegistered) {
        App_AddExitProc(Menus_ClearFolderItems);
        state.exitProcRegistered = true;
    }
    Menus_ClearFolderItems();
    MatchItemCount(menu, entries.size());
    const std::vector<uint16_t> ids = ItemIds(menu);
    for (size_t j = 0; j < ids.size() && j < entries.size(); ++j)
        FillItem(menu, static_cast<UINT>(j), ids[j], entries[j]);
    for (size_t j = 0; j < ids.size() && j < entries.size(); ++j)
        if (entries[j].file) Menu_EnableItem(menu, ids[j]);
}
