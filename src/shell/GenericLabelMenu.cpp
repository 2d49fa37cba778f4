// The generic-label menu: the lines of a text file as items, "-" a separator, "-Title" a submenu
// for the lines below it, "#" a comment; a part after a tab only describes the label.
#include "shell/GenericLabelMenu.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "document/SVAtom.h"
#include "document/SVAtomLabel.h"
#include "framework/ResourceStrings.h"
#include "document/selection/SvSelection.h"
#include "settings/Preferences.h"
#include "shell/AppMain.h"
#include "app/CommandRegistry.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"

namespace {

constexpr int16_t kStrFileName = 71; // "Generic Nicknames.txt"
constexpr uint16_t kAtomProperties = 352;
constexpr uint8_t kStyleToggled = 0x20, kStyleSet = 0x40;

std::map<uint16_t, Menu*>& Items() {
    static std::map<uint16_t, Menu*> items;
    return items;
}

// Turning carriage returns into line feeds and adding a last one lets a single getline loop read
// files with either line ending. A CR LF pair then yields an extra empty line, which AddLine
// skips. A file that cannot be opened gives an empty string, so the menu ends up with its
// placeholder item.
std::string ReadFile() {
    std::string path = GenericLabelMenu_Path();
    if (path.empty()) {
        std::string name;
        path = Prefs_ItemsFolder() + Rsrc_GetString(name, kStrFileName);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream out;
    out << in.rdbuf();
    std::string text = out.str() + "\n";
    for (char& c : text)
        if (c == '\r') c = '\n';
    return text;
}

// From the ";" on, the label takes its first run's style with bit 0x20 inverted and 0x40 set.
void StyleFrom(SVAtomLabel& label, int32_t start) {
    std::vector<SVLabelRun> runs = label.Runs();
    const uint8_t face = runs.empty() ? 0 : runs.front().face;
    runs.erase(std::remove_if(runs.begin(), runs.end(), [start](const SVLabelRun& r) { return r.start >= start; }),
               runs.end());
    // When no earlier run is left, the text before the mark needs a run of its own to keep its
    // face. "H;2O" arrives as "H2O" with start 1: a label without runs gets {0, 0x00} and {1,
    // 0x60}. With start 0 the whole text takes the changed style.
    if (runs.empty() && start > 0) runs.push_back(SVLabelRun{0, face});
    runs.push_back(SVLabelRun{start, static_cast<uint8_t>((face ^ kStyleToggled) | kStyleSet)});
    label.SetRuns(runs);
}

// The label text of an item: its title without the ";" that marks where the style changes.
void AtomCmd_GenericLabel(SvSelection* selection, CommandId id) {
    const auto found = Items().find(id);
    if (!selection || found == Items().end()) return;
    // The text is read back from the menu when the command runs; the map holds only which menu an
    // id is in.
    std::string text = Menu_GetItemText(found->second, id);
    if (text.empty()) return;
    const size_t semicolon = text.find(';');
    if (semicolon != std::string::npos) text.erase(semicolon, 1);
    for (SVObject* object : selection->SelectedAtoms()) {
        auto* atom = dynamic_cast<SVAtom*>(object);
        if (!atom) continue;
        if (SVObject* old = atom->LabelObject()) old->Delete();
        if (SVAtomLabel* label = atom->CreateLabel(nullptr)) {
            label->SetText(text);
            if (semicolon != std::string::npos) StyleFrom(*label, static_cast<int32_t>(semicolon));
        }
        atom->RefreshLabel();
    }
}

// Returns false only when Menu_AllocCommandId gives 0, which ends the reading; skipped lines
// return true. Label lines go to current, which moves to each new submenu and not back, while
// separators and submenus go into generic itself.
bool AddLine(Menu* generic, Menu*& current, const std::string& line) {
    if (line.empty() || line[0] == '#') return true;
    if (line == "-") {
        Menu_InsertItem(generic, "-", Menu_AllocCommandId(), 0);
        return true;
    }
    if (line[0] == '-') {
        Menu* sub = Menu_Create(Menu_AllocMenuId(), line.substr(1));
        if (!sub) return true;
        Menu_AppendSubmenu(generic, sub, 0);
        current = sub;
        return true;
    }
    const uint16_t id = Menu_AllocCommandId();
    if (id == 0) return false;
    (new VoidCommandHandlerWhichobjCmd(id, AtomCmd_GenericLabel))->SetOwned(true);
    Items()[id] = current;
    Menu_InsertItem(current, line, id, 0);
    Menu_EnableItem(current, id);
    return true;
}

} // namespace

std::string& GenericLabelMenu_Path() {
    static std::string path;
    return path;
}

void GenericLabelMenu_Build() {
    Menu* generic = Menus_Get(kMenuGenericLabel);
    if (!generic) return;
    if (Menu_CountItems(generic) == 0) {
        std::istringstream lines(ReadFile());
        Menu* current = generic;
        for (std::string line; std::getline(lines, line);)
            if (!AddLine(generic, current, line)) break;
        // The placeholder makes the item count nonzero, so an empty or missing file is not read
        // again on the next call. Its id stays out of Items, so the enabling loop below leaves it
        // disabled.
        if (Menu_CountItems(generic) == 0) {
            const uint16_t id = Menu_AllocCommandId();
            Menu_InsertItem(generic, "No Generic Nicknames Found", id, 0);
            Menu_DisableItem(generic, id);
        }
    }
    if (App_HelpMode) return;
    const bool enabled = Menu_IsItemEnabled(Menus_Get(kMenuStructure), kAtomProperties);
    for (const auto& [id, menu] : Items())
        Menu_SetItemEnabled(menu, id, enabled);
}

void GenericLabelMenu_Reset() {
    // Each handler is unregistered before its id is freed, since a freed id may be handed out
    // again. The map is cleared after the loop, which still walks it.
    for (const auto& [id, menu] : Items()) {
        CommandHandler_Unregister(id);
        Menu_FreeCommandId(id);
    }
    Items().clear();
    if (Menu* generic = Menus_Get(kMenuGenericLabel))
        while (Menu_CountItems(generic) > 0)
            Menu_DeleteItemAt(generic, 1);
}
