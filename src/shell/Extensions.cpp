// Loading, classifying and binding the extension libraries, their menus and their calls.
#include "shell/Extensions.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "framework/portable/ExitProcs.h"
#include "app/BusyCursor.h"
#include "app/CommandRegistry.h"
#include "shell/MenuSet.h"
#include "shell/MenuState.h"
#include "shell/Menus.h"
#include "shell/portable/ExtensionCall.h"
#include "shell/portable/ExtensionImage.h"

namespace {

// The menu-extension interface: exports called with the callee popping its arguments.
using GetTopLevelMenuNameFn = int32_t(WINAPI*)(char* buffer, int32_t size);
using GetSubmenuItemCountFn = int32_t(WINAPI*)();
using GetSubmenuItemNameFn = int32_t(WINAPI*)(int32_t index, void* document, char* buffer, int32_t size);
using GetSubmenuItemStateFn = int32_t(WINAPI*)(int32_t index, void* document, int32_t* state);
using DoSubmenuChoiceFn = int32_t(WINAPI*)(int32_t index, void* document);
using CallByNameFn = void(WINAPI*)(char* argument);

constexpr const char* kMenuExports[] = {"GetTopLevelMenuName", "GetSubmenuItemCount", "GetSubmenuItemName",
                                        "GetSubmenuItemState", "DoSubmenuChoice",     "GetErrorString"};
enum { kEntryTitle, kEntryCount, kEntryName, kEntryState, kEntryChoice, kEntryError, kEntryTotal };
constexpr const char* kVersionExport = "SkelvaneExtension_GetVersion";
constexpr int16_t kExtensionsMenuId = 300;
constexpr int32_t kMaxMenuExtensions = 49;
constexpr int32_t kNameBuffer = 256;

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

struct ExtensionState {
    std::map<std::string, std::unique_ptr<ExtensionLibrary>> table; // by lower-case file name
    std::vector<ExtensionLibrary*> ordered;
    std::vector<ExtensionLibrary*> bound; // menu extensions in binding order
    Menu* top = nullptr;
    Menu* extensionsMenu = nullptr;
    // The extension item of each command id: its menu and the library that made it.
    struct Item {
        Menu* menu;
        ExtensionLibrary* library;
    };
    std::map<uint16_t, Item> items;
    bool exitProc = false;
};
ExtensionState& ExtensionMenuState() {
    static ExtensionState state;
    return state;
}

void Reorder() {
    ExtensionState& s = ExtensionMenuState();
    s.ordered.clear();
    for (auto& [key, record] : s.table)
        s.ordered.push_back(record.get());
}

template <typename Fn> Fn Entry(const ExtensionLibrary& library, int index) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(library.entries[static_cast<size_t>(index)]));
}

void* ExtensionFrontDocument() {
    return Menus_FrontDocument();
}

OSErr HandleChoice(Document* document, CommandId id);

// Takes the menu's items out of the registry and the id pool, and the menu itself.
void DropMenu(Menu* menu) {
    ExtensionState& s = ExtensionMenuState();
    for (int32_t position = Menu_CountItems(menu); position >= 1; --position) {
        const uint16_t id = Menu_GetItemCommand(menu, position);
        if (!id) continue;
        CommandHandler_Unregister(id);
        Menu_FreeCommandId(id);
        s.items.erase(id);
    }
    Menu_Destroy(menu);
}

// The library's menu with one item per name it gives, its id 300 + the number bound.
Menu* BuildLibraryMenu(ExtensionLibrary& library, int16_t menuId) {
    ExtensionState& s = ExtensionMenuState();
    const int32_t count = Entry<GetSubmenuItemCountFn>(library, kEntryCount)();
    char buffer[kNameBuffer] = {};
    int32_t status = Entry<GetTopLevelMenuNameFn>(library, kEntryTitle)(buffer, kNameBuffer);
    buffer[kNameBuffer - 1] = '\0';
    Menu* menu = Menu_Create(menuId, buffer);
    if (!menu) return nullptr;
    for (int32_t i = 0; i < count && status == 0; ++i) {
        buffer[0] = '\0';
        status = Entry<GetSubmenuItemNameFn>(library, kEntryName)(i, ExtensionFrontDocument(), buffer,
                                                                  kNameBuffer);
        buffer[kNameBuffer - 1] = '\0';
        if (status != 0) break;
        const uint16_t id = Menu_AllocCommandId();
        if (id == 0) break; // the pool is used up: the remaining items are left out
        Menu_InsertItem(menu, buffer, id, 0);
        (new OSErrCommandHandlerDocCmd(id, HandleChoice))->SetOwned(true);
        s.items[id] = ExtensionState::Item{menu, &library};
    }
    library.menu = menu;
    return menu;
}

void AddLibraryMenu(ExtensionLibrary& library) {
    ExtensionState& s = ExtensionMenuState();
    if (s.bound.empty()) {
        Menu* menu = BuildLibraryMenu(library, kExtensionsMenuId);
        if (!menu) return;
        Menu_AttachSubmenu(menu, kMenuWindow, 0);
        s.top = menu;
        s.bound.push_back(&library);
        return;
    }
    if (s.bound.size() == 1) {
        // A second menu extension: both go under "Extensions", the first with its items anew.
        ExtensionLibrary& first = *s.bound.front();
        Menu* extensions = Menu_Create(kExtensionsMenuId, "Extensions");
        if (!extensions) return;
        Menu* old = first.menu;
        Menu_AttachSubmenu(extensions, kExtensionsMenuId, 0); // in front of the first's menu
        if (const int32_t position = Menu_GetTitlePosition(old)) MenuBar_RemoveMenu(position);
        DropMenu(old);
        first.menu = nullptr;
        s.extensionsMenu = s.top = extensions;
        if (Menu* again = BuildLibraryMenu(first, kExtensionsMenuId + 1)) Menu_AppendSubmenu(extensions, again, 0);
    }
    s.bound.push_back(&library);
    if (Menu* menu = BuildLibraryMenu(library, static_cast<int16_t>(kExtensionsMenuId + s.bound.size())))
        Menu_AppendSubmenu(s.extensionsMenu, menu, 0);
    MenuBar_Draw();
}

// A choice of an extension item: the library that made the item runs it with the item's index.
OSErr HandleChoice(Document* document, CommandId id) {
    ExtensionState& s = ExtensionMenuState();
    const auto found = s.items.find(id);
    if (found == s.items.end()) return noErr;
    const ExtensionState::Item item = found->second;
    const int32_t position = Menu_FindItemByCommand(item.menu, id);
    if (position == 0 || item.library->entries.size() != kEntryTotal) return noErr;
    BusyCursor busy(1.0);
    Entry<DoSubmenuChoiceFn>(*item.library, kEntryChoice)(position - 1, document);
    return noErr;
}

// The names the library file exports, read from the file without loading it: false when the
// file cannot be read or is no library.
bool ReadExportNames(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    bool read = false;
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0) {
        if (HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr)) {
            if (const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0)) {
                read = ExtensionImage_ExportNames(static_cast<const uint8_t*>(view),
                                                  static_cast<size_t>(size.QuadPart), names);
                UnmapViewOfFile(view);
            }
            CloseHandle(mapping);
        }
    }
    CloseHandle(file);
    return read;
}

bool Exports(const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string ExtensionProgramFolder() {
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    std::string folder(path, n);
    const size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

} // namespace

OSErr Extensions_LoadAll() {
    const std::string folder = ExtensionProgramFolder();
    return folder.empty() ? noErr : Extensions_LoadAllFrom(folder);
}

OSErr Extensions_LoadAllFrom(const std::string& folderIn) {
    std::string folder = folderIn;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA((folder + "*.dll").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return noErr;
    std::vector<std::string> names;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::string name = found.cFileName;
        const size_t dot = name.find_last_of('.');
        if (dot == std::string::npos || Lower(name.substr(dot)) != ".dll") continue; // not a Windows library
        if (Extensions_IsScannedName(name)) names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    // Binding order follows the file names, as the table's order does.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    for (const std::string& name : names)
        Extensions_Load(folder, name);
    return noErr;
}

void Extensions_Load(const std::string& folder, const std::string& fileName) {
    ExtensionState& s = ExtensionMenuState();
    const std::string key = Lower(fileName);
    if (s.table.count(key)) return;
    auto record = std::make_unique<ExtensionLibrary>();
    record->fileName = fileName;
    record->folder = folder;
    // A library's own code runs as soon as it is loaded, so it is classified by the names it
    // exports first, and only a menu extension, whose menu the program calls, is loaded here.
    std::vector<std::string> exports;
    if (!ReadExportNames(record->FullPath(), exports)) return;
    const bool menu = std::all_of(std::begin(kMenuExports), std::end(kMenuExports),
                                  [&](const char* name) { return Exports(exports, name); });
    record->kind = Exports(exports, kVersionExport) ? kExtensionExport : kExtensionOther;
    if (menu) {
        record->module = LoadLibraryA(record->FullPath().c_str());
        if (!record->module) return;
    }
    ExtensionLibrary& library = *record;
    s.table[key] = std::move(record);
    Reorder();
    if (!s.exitProc) {
        App_AddExitProc(Extensions_UnloadAll);
        s.exitProc = true;
    }
    if (library.module && Extensions_BindMenuEntryPoints(library) == noErr) {
        library.kind = kExtensionMenu;
        return;
    }
    // Export extensions are loaded again for each call; no other library stays loaded.
    if (library.module) {
        FreeLibrary(library.module);
        library.module = nullptr;
    }
}

OSErr Extensions_BindMenuEntryPoints(ExtensionLibrary& library) {
    if (static_cast<int32_t>(ExtensionMenuState().bound.size()) >= kMaxMenuExtensions) return tmfoErr;
    std::vector<FARPROC> entries;
    for (const char* name : kMenuExports) {
        FARPROC proc = library.module ? GetProcAddress(library.module, name) : nullptr;
        if (!proc) return -1;
        entries.push_back(proc);
    }
    library.entries = std::move(entries);
    AddLibraryMenu(library);
    return noErr;
}

void Extensions_UpdateMenus() {
    ExtensionState& s = ExtensionMenuState();
    if (!s.top) return;
    for (ExtensionLibrary* library : s.bound) {
        if (!library->menu || library->entries.size() != kEntryTotal) continue;
        const int32_t count = Entry<GetSubmenuItemCountFn>(*library, kEntryCount)();
        int32_t status = 0;
        for (int32_t i = 0; i < count && status == 0; ++i) {
            const uint16_t id = Menu_GetItemCommand(library->menu, i + 1);
            char buffer[kNameBuffer] = {};
            status = Entry<GetSubmenuItemNameFn>(*library, kEntryName)(i, ExtensionFrontDocument(), buffer,
                                                                       kNameBuffer);
            buffer[kNameBuffer - 1] = '\0';
            if (!id) continue;
            Menu_SetItemText(library->menu, id, buffer);
            int32_t state = 0;
            status = Entry<GetSubmenuItemStateFn>(*library, kEntryState)(i, ExtensionFrontDocument(), &state);
            Menu_SetItemEnabled(library->menu, id, (state & 1) != 0);
            Menu_CheckItem(library->menu, id, (state & 2) != 0);
        }
    }
}

// Only a library of the table is called, by its file name alone: a request that names a folder,
// or a library the program did not load itself, calls nothing.
bool Extensions_CallByName(std::string_view request) {
    ExtensionCallRequest parsed;
    if (!ExtensionCall_Parse(request, parsed)) return false;
    const size_t dot = parsed.library.find_last_of('.');
    if (dot == std::string::npos || Lower(parsed.library.substr(dot)) != ".dll") return true;
    if (!ExtensionCall_IsPlainFileName(parsed.library)) return true;
    const ExtensionLibrary* library = ExtensionTable_Find(parsed.library);
    if (!library) return true;
    HMODULE module = LoadLibraryA(library->FullPath().c_str());
    if (!module) return true;
    if (FARPROC proc = GetProcAddress(module, parsed.function.c_str())) {
        char buffer[kExtensionCallBuffer];
        ExtensionCall_FillBuffer(parsed.argument, buffer, sizeof buffer);
        reinterpret_cast<CallByNameFn>(reinterpret_cast<void*>(proc))(buffer);
    }
    FreeLibrary(module);
    return true;
}

const std::vector<ExtensionLibrary*>& ExtensionTable_Records() {
    return ExtensionMenuState().ordered;
}

const ExtensionLibrary* ExtensionTable_Find(std::string_view fileName) {
    const auto found = ExtensionMenuState().table.find(Lower(fileName));
    return found == ExtensionMenuState().table.end() ? nullptr : found->second.get();
}

Menu* Extensions_TopMenu() {
    return ExtensionMenuState().top;
}

void Extensions_UnloadAll() {
    ExtensionState& s = ExtensionMenuState();
    // The menus are touched only while the menu layer still holds them.
    bool live = false;
    for (Menu* m = Menu_ListHead(); m && s.top; m = m->next)
        live = live || m == s.top;
    if (live) {
        if (const int32_t position = Menu_GetTitlePosition(s.top)) MenuBar_RemoveMenu(position);
        for (ExtensionLibrary* library : s.bound)
            if (library->menu) {
                if (s.extensionsMenu) Menu_RemoveSubmenu(s.extensionsMenu, library->menu);
                DropMenu(library->menu);
                library->menu = nullptr;
            }
        if (s.extensionsMenu) Menu_Destroy(s.extensionsMenu);
        MenuBar_Draw();
    }
    for (auto& [key, record] : s.table)
        if (record->module) FreeLibrary(record->module);
    const bool exitProc = s.exitProc;
    s = ExtensionState{};
    s.exitProc = exitProc;
}
