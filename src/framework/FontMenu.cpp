// The Font menu: the face names of every family, sorted, above the items after its separator.
#include "framework/FontManager.h"

#include <set>

namespace {

// Command ids the framework hands out until the shell installs its pool.
constexpr uint16_t kFirstFallbackId = 0x7000;
constexpr uint16_t kLastFallbackId = 0x7FFF;

std::set<uint16_t>& FallbackIdsInUse() {
    static std::set<uint16_t> ids;
    return ids;
}

uint16_t FallbackAlloc() {
    for (uint16_t id = kFirstFallbackId; id <= kLastFallbackId; ++id)
        if (FallbackIdsInUse().insert(id).second) return id;
    return 0;
}

void FallbackFree(uint16_t id) {
    FallbackIdsInUse().erase(id);
}

FontMenuHost& FontMenuHostOf() {
    static FontMenuHost host{FallbackAlloc, FallbackFree, nullptr, nullptr};
    return host;
}

bool IsSeparator(HMENU menu, int position) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_SUBMENU;
    return GetMenuItemInfoA(menu, position, TRUE, &info) && (info.fType & MFT_SEPARATOR) && !info.hSubMenu;
}

// Index of the first item that goes: the one after the first separator before the last item,
// or 0 when there is none.
int FirstRemovedItem(HMENU menu, int count) {
    for (int i = 0; i + 1 < count; ++i)
        if (IsSeparator(menu, i)) return i + 1;
    return 0;
}

void RemoveItem(HMENU menu, int position) {
    const UINT id = GetMenuItemID(menu, position);
    if (id != static_cast<UINT>(-1) && id != 0) {
        if (FontMenuHostOf().unbindCommand) FontMenuHostOf().unbindCommand(static_cast<uint16_t>(id));
        if (FontMenuHostOf().freeCommandId) FontMenuHostOf().freeCommandId(static_cast<uint16_t>(id));
    }
    if (!DeleteMenu(menu, position, MF_BYPOSITION)) OSErr_FromFailedCall(1456);
}

std::set<std::string> FaceNames() {
    std::set<std::string> names;
    std::string name;
    for (int16_t number : Font_FamilyNumbers())
        names.insert(Font_GetFontName(name, number));
    return names;
}

} // namespace

void Font_SetMenuHost(const FontMenuHost& host) {
    FontMenuHostOf() = host;
}

void Font_BuildMenu(HMENU menu) {
    if (!menu) return;
    const int count = GetMenuItemCount(menu);
    const int first = FirstRemovedItem(menu, count);
    for (int position = count - 1; position >= first; --position)
        RemoveItem(menu, position);
    const std::set<std::string> names = FaceNames();
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        const uint16_t id = FontMenuHostOf().allocCommandId ? FontMenuHostOf().allocCommandId() : 0;
        if (id == 0) break;
        if (FontMenuHostOf().bindCommand) FontMenuHostOf().bindCommand(id);
        if (!InsertMenuA(menu, 0, MF_BYPOSITION | MF_STRING, id, name->c_str())) OSErr_FromFailedCall(1433);
    }
}
