/*
 * Keeps a most-recent-first list of files and mirrors it into numbered File menu items and into
 * stored preferences. One shared state holds the file specs and, in parallel, the command ids of
 * the menu items. Adding, forgetting or loading changes the specs first, then relabels the
 * existing items in place, so an item's id belongs to its position and not to a file. Choosing an
 * item maps its id back to that position and opens the file found there. Loading at start-up
 * replays the stored files through the ordinary add path with saving suspended.
 */
#include "shell/RecentFiles.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "document/Document.h"
#include "framework/FileSpec.h"
#include "framework/Registry.h"
#include "framework/portable/ExitProcs.h"
#include "app/CommandRegistry.h"
#include "shell/DocWindow.h"
#include "app/DocumentBinding.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"
#include "app/Messages.h"
#include "settings/Preferences.h"
#include "framework/CommandIds.h"

namespace {

constexpr int16_t kStrOpened = 532;
constexpr const char* kPlaceholder = "\x01X";

// Item k shows entry k. Reordering the entries leaves itemIds alone and needs only a relabelling
// by RecentFiles_UpdateMenu.
struct RecentState {
    std::vector<std::unique_ptr<VwFileSpec>> entries; // most recent first
    std::vector<uint16_t> itemIds;                    // in menu order
    bool separator = false;
    bool loading = false;
    bool recording = true;
    bool exitProcRegistered = false;
};

// The command of one item. It runs with or without a front document: the items stand enabled
// with no window open, where a document command would refuse.
class RecentItemHandler : public CommandHandler {
public:
    explicit RecentItemHandler(CommandId id) : CommandHandler(id) {}
    OSErr ExecuteForDocument(Document* document) override {
        NoteLastCommand();
        return RecentFiles_OpenItem(document, Id());
    }
    OSErr Execute() override { return ExecuteForDocument(nullptr); }
};

RecentState& RecentFileState() {
    static RecentState state;
    return state;
}

Menu* FileMenu() {
    return Menus_Get(kMenuFile);
}

// Either value, present and non-zero, is enough. The registry is read on every call, so a changed
// policy counts from the next add, update or save.
bool PolicySet() {
    const CRegistry registry(HKEY_CURRENT_USER);
    for (const char* name : {"NoRecentDocsHistory", "NoRecentDocsMenu"}) {
        uint32_t value = 0;
        if (registry.QueryDword(RecentFiles_PolicyKey().c_str(), name, value) && value != 0) return true;
    }
    return false;
}

std::string ValueName(size_t index) {
    return "File" + std::to_string(index + 1);
}

// Position of the separator above Exit (1-based), where the list's items and separator go.
int32_t InsertPosition(Menu* file) {
    const int32_t exit = Menu_FindItemByCommand(file, kCmdExit);
    return exit > 1 ? exit - 1 : 0;
}

void FreeList() {
    RecentFileState().entries.clear();
}

// Needs at least one item id. The id is released last, after the menu item and the handler using
// it are gone, so it cannot be handed out again while still in use.
void DropLastItem(Menu* file) {
    RecentState& s = RecentFileState();
    const uint16_t id = s.itemIds.back();
    s.itemIds.pop_back();
    Menu_DeleteItem(file, id);
    CommandHandler_Unregister(id);
    Menu_FreeCommandId(id);
}

void DropSeparator(Menu* file) {
    // With the items gone, the list's own separator stands directly above the one over Exit. If
    // Exit is at 12, InsertPosition gives 11 and this looks at 10. Without a usable Exit position
    // the result is -1 and nothing is deleted.
    const int32_t at = InsertPosition(file) - 1;
    if (at >= 1 && Menu_IsSeparator(file, at)) Menu_DeleteItemAt(file, at);
    RecentFileState().separator = false;
}

// Removes the entry and, while the menu holds more items than entries, its last items.
void Forget(size_t index) {
    RecentState& s = RecentFileState();
    s.entries.erase(s.entries.begin() + static_cast<std::ptrdiff_t>(index));
    Menu* file = FileMenu();
    while (s.itemIds.size() > s.entries.size()) DropLastItem(file);
    if (s.entries.empty() && s.separator) DropSeparator(file);
    RecentFiles_UpdateMenu();
    RecentFiles_Save();
}

} // namespace

std::string& RecentFiles_PolicyKey() {
    static std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
    return key;
}

void RecentFiles_Load() {
    RecentState& s = RecentFileState();
    if (!s.exitProcRegistered) {
        App_AddExitProc(FreeList);
        s.exitProcRegistered = true;
    }
    // Each add would otherwise save: after the first file, File2 to File6 would be overwritten
    // before they were read.
    s.loading = true;
    for (size_t i = 0;; ++i) {
        const VwFileSpec spec = Prefs_GetFileSpec(ValueName(i).c_str(), kRecentFilesSection);
        // The first slot without a file name ends the list; later slots are not looked at.
        if (spec.GetFileName().empty()) break;
        RecentFiles_Add(spec);
    }
    // Adding puts each file at the head, so stored A, B, C arrives as C, B, A and has to be turned
    // round. The labels set during the adds follow the wrong order until the update below.
    std::reverse(s.entries.begin(), s.entries.end());
    s.loading = false;
    RecentFiles_UpdateMenu();
}

void RecentFiles_Add(const VwFileSpec& spec) {
    RecentState& s = RecentFileState();
    Menu* file = FileMenu();
    // While a policy switches recent documents off, the menu gets no items and nothing is kept.
    if (!s.recording || !file || PolicySet()) return;
    const auto listed = std::find_if(s.entries.begin(), s.entries.end(),
                                     [&](const std::unique_ptr<VwFileSpec>& e) { return e->Equals(spec); });
    if (listed != s.entries.end()) {
        if (listed == s.entries.begin()) return;
        // Moves the listed entry to the head and keeps the order of the rest: A, B, C with C
        // chosen becomes C, A, B. The number of items is unchanged.
        std::rotate(s.entries.begin(), listed, listed + 1);
        RecentFiles_UpdateMenu();
        RecentFiles_Save();
        return;
    }
    if (s.entries.empty() && !s.separator) {
        Menu_InsertItem(file, "-", 0, InsertPosition(file));
        s.separator = true;
    }
    // A full list gets no new item: the seventh file pushes out the last entry below, and the six
    // existing items are relabelled.
    if (s.entries.size() < kRecentFilesMax) {
        const uint16_t id = Menu_AllocCommandId();
        if (id == 0) return;
        auto* handler = new RecentItemHandler(id); // registered, and freed by the registry
        handler->SetOwned(true);
        // The new item goes in at the bottom of the list, and its text stands only until
        // RecentFiles_UpdateMenu writes the real label.
        Menu_InsertItem(file, kPlaceholder, id, InsertPosition(file));
        s.itemIds.push_back(id);
    }
    s.entries.insert(s.entries.begin(), std::make_unique<VwFileSpec>(spec));
    if (s.entries.size() > kRecentFilesMax) s.entries.pop_back();
    RecentFiles_UpdateMenu();
    RecentFiles_Save();
}

void RecentFiles_UpdateMenu() {
    Menu* file = FileMenu();
    if (!file || PolicySet()) return;
    const RecentState& s = RecentFileState();
    // Enabled too: the menu-state pass disables every File item before it refreshes these.
    for (size_t k = 0; k < s.entries.size() && k < s.itemIds.size(); ++k) {
        Menu_SetItemText(file, s.itemIds[k], "&" + std::to_string(k + 1) + " " + RecentFiles_MenuText(*s.entries[k]));
        Menu_EnableItem(file, s.itemIds[k]);
    }
}

std::string RecentFiles_MenuText(const VwFileSpec& spec) {
    return spec.GetFileName();
}

void RecentFiles_Save() {
    const RecentState& s = RecentFileState();
    if (s.loading || PolicySet()) return;
    // All six slots are written, so those past the end of a shortened list are blanked instead of
    // keeping old paths.
    for (size_t i = 0; i < kRecentFilesMax; ++i) {
        const std::string path = i < s.entries.size() ? s.entries[i]->GetFullPath() : std::string();
        Prefs_SetString(ValueName(i).c_str(), path.c_str(), kRecentFilesSection);
    }
}

void RecentFiles_RemoveMenuItems() {
    Menu* file = FileMenu();
    for (uint16_t id : RecentFileState().itemIds)
        Menu_DeleteItem(file, id);
}

OSErr RecentFiles_OpenItem(Document*, uint16_t commandId) {
    RecentState& s = RecentFileState();
    const auto at = std::find(s.itemIds.begin(), s.itemIds.end(), commandId);
    if (at == s.itemIds.end()) return noErr;
    const size_t index = static_cast<size_t>(at - s.itemIds.begin());
    if (index >= s.entries.size()) return noErr;
    // A copy, so that setting the type below leaves the listed entry as it was.
    VwFileSpec spec = *s.entries[index];
    if (Document* open = Document_FindByFileSpec(spec)) {
        DocWindow_Select(open->Port());
        RecentFiles_Add(spec);
        return noErr;
    }
    spec.SetTypeFromExtension();
    Document* opened = nullptr;
    OSErr status = DocWindow_OpenFile(opened, spec, 0, 0);
    if (status == noErr) return noErr;
    // A file that is gone is named in the message, with the verb and the reason.
    if (status == -1 || status == fnfErr) status = Err_FileOperationFailed(spec, kStrOpened, fnfErr);
    Forget(index);
    return status;
}

// Saving the former value lets scopes nest: an inner scope ending inside one that switched
// recording off leaves it off.
ScopedGlobalFlag::ScopedGlobalFlag(bool recording) : saved_(RecentFileState().recording) {
    RecentFileState().recording = recording;
}

ScopedGlobalFlag::~ScopedGlobalFlag() {
    RecentFileState().recording = saved_;
}

size_t RecentFiles_Count() {
    return RecentFileState().entries.size();
}

std::string RecentFiles_PathAt(size_t index) {
    return index < RecentFileState().entries.size() ? RecentFileState().entries[index]->GetFullPath()
                                                    : std::string();
}

uint16_t RecentFiles_ItemId(size_t index) {
    return index < RecentFileState().itemIds.size() ? RecentFileState().itemIds[index] : 0;
}

// The exit procedure's registration flag is kept, so a later load does not register it twice.
void RecentFiles_ResetForTests() {
    RecentState& s = RecentFileState();
    Menu* file = FileMenu();
    while (!s.itemIds.empty()) DropLastItem(file);
    if (s.separator && file) DropSeparator(file);
    s.separator = false;
    s.entries.clear();
    s.recording = true;
}
