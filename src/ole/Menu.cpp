// The menu model: the list of menus, loading from resources, inserting items, joining the bar.
#include "ole/Menu.h"

#include "framework/AppFrame.h"
#include "framework/portable/Status.h"

#include <algorithm>

namespace {

enum : int16_t {
    kSiteInsert = 1433,
    kSiteLoad = 1511,
    kSiteTitle = 1518,
    kSiteSubmenu = 1525,
    kSiteEmpty = 1540,
};

Menu* g_head = nullptr;

} // namespace

MenuItem::MenuItem(bool builtIn, IDispatch* owner) : builtIn_(builtIn ? 1 : 0), owner_(owner) {
    if (owner_) owner_->AddRef();
}

MenuItem::~MenuItem() {
    if (owner_) owner_->Release();
}

Menu::Menu() : next(g_head) {
    g_head = this;
}

Menu::~Menu() {
    // Walks the links rather than the menus, so that unlinking the head rewrites g_head by the
    // same assignment that serves a menu further down.
    for (Menu** link = &g_head; *link; link = &(*link)->next) {
        if (*link == this) {
            *link = next;
            break;
        }
    }
    // The bar's collection holds plain pointers; one left behind would dangle once this menu is
    // gone.
    auto& bar = Menus_Current();
    bar.erase(std::remove(bar.begin(), bar.end(), this), bar.end());
}

Menu* Menu_ListHead() {
    return g_head;
}

std::vector<Menu*>& Menus_Current() {
    static std::vector<Menu*> menus;
    return menus;
}

bool Menu::LoadFromResource(int16_t number) {
    HMENU bar = LoadMenuA(App_Instance(), MAKEINTRESOURCEA(number));
    if (!bar) {
        OSErr_FromLastError(kSiteLoad);
        return false;
    }
    char text[40] = {};
    // A title that cannot be read is reported but does not stop the load.
    if (GetMenuStringA(bar, 0, text, sizeof text, MF_BYPOSITION) <= 0) OSErr_FromFailedCall(kSiteTitle);
    title.assign(text, std::min(strlen(text), kMaxTitle));
    HMENU sub = GetSubMenu(bar, 0);
    // Failure here leaves handle, menuId and items as they were; only the title has changed by
    // now.
    if (!sub) {
        OSErr_FromFailedCall(kSiteSubmenu);
        DestroyMenu(bar);
        return false;
    }
    RemoveMenu(bar, 0, MF_BYPOSITION); // detach the submenu before the bar goes
    DestroyMenu(bar);
    handle = sub;
    menuId = number;
    items.clear();
    const int count = GetMenuItemCount(sub);
    for (int i = 0; i < count; ++i)
        items.push_back(std::make_unique<MenuItem>(true, nullptr));
    // ItemText reads through handle, which is why handle is set above. The placeholder leaves both
    // lists together; if Win32 refuses, its MenuItem stays too, so positions keep matching.
    if (count > 0 && ItemText(1) == "Empty") {
        if (DeleteMenu(sub, 0, MF_BYPOSITION))
            items.erase(items.begin());
        else
            OSErr_FromLastError(kSiteEmpty);
    }
    return true;
}

void Menu::InsertItem(const std::string& text, uint16_t commandId, int32_t position, bool addedByClient,
                      IDispatch* owner) {
    // Win32 positions count from 0: position 3 becomes index 2, while 0 or less becomes -1, which
    // InsertMenuA takes as the end.
    const UINT at = position <= 0 ? static_cast<UINT>(-1) : static_cast<UINT>(position - 1);
    BOOL ok;
    if (text == "-")
        ok = InsertMenuA(handle, at, MF_BYPOSITION | MF_SEPARATOR | MF_GRAYED, 0, nullptr);
    else
        ok = InsertMenuA(handle, at, MF_BYPOSITION | MF_STRING, commandId, text.c_str());
    if (!ok) OSErr_FromLastError(kSiteInsert);
    auto item = std::make_unique<MenuItem>(!addedByClient, owner);
    // With 4 items, position 5 gives index 4, which is not below the size, so the item is
    // appended; position 4 goes in before the last one.
    if (position <= 0 || static_cast<size_t>(position - 1) >= items.size())
        items.push_back(std::move(item));
    else
        items.insert(items.begin() + (position - 1), std::move(item));
}

void Menu::EraseItem(int32_t position) {
    if (position >= 1 && static_cast<size_t>(position) <= items.size()) items.erase(items.begin() + (position - 1));
}

MenuItem* Menu::ItemAt(int32_t position) const {
    if (position < 1 || static_cast<size_t>(position) > items.size()) return nullptr;
    return items[static_cast<size_t>(position - 1)].get();
}

void Menu::AttachToBar(HMENU parentHandle) {
    parent = parentHandle;
    auto& bar = Menus_Current();
    if (!parentHandle) {
        bar.erase(std::remove(bar.begin(), bar.end(), this), bar.end());
        return;
    }
    // A menu already in the collection keeps its place, even when it is attached to another
    // parent.
    if (std::find(bar.begin(), bar.end(), this) != bar.end()) return;
    const int count = GetMenuItemCount(parentHandle);
    // The end is the default, also when the Win32 bar does not hold this menu or GetMenuItemCount
    // answers -1. Otherwise the Win32 index decides, held to the collection's size: index 4 with
    // only 2 menus collected gives place 2.
    size_t at = bar.size();
    for (int i = 0; i < count; ++i) {
        if (GetSubMenu(parentHandle, i) == handle) {
            at = std::min(bar.size(), static_cast<size_t>(i));
            break;
        }
    }
    bar.insert(bar.begin() + static_cast<std::ptrdiff_t>(at), this);
}

std::string Menu::ItemText(int32_t position) const {
    char text[256] = {};
    if (!handle || position < 1) return {};
    const int n = GetMenuStringA(handle, static_cast<UINT>(position - 1), text, sizeof text, MF_BYPOSITION);
    return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
}

// The text "&Save as \tF12" first loses the "&", then everything from the tab on, then the blank
// before it, which leaves "Save as". Without a backspace or tab, trailing blanks stay.
std::string Menu::ItemLabel(int32_t position) const {
    std::string text = ItemText(position);
    const size_t amp = text.find('&');
    if (amp != std::string::npos) text.erase(amp, 1);
    const size_t cut = text.find_first_of("\b\t");
    if (cut != std::string::npos) {
        text.erase(cut);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
    }
    return text;
}
