/*
 * Presents the application's menus to automation clients as a tree: bars, the one bar, its menus,
 * their items, and submenus as further item collections. Every step down or up makes a new object
 * that holds at most a menu pointer and a position, so captions, counts and states are read from
 * the live menus at each call. Item members resolve their index through FindPosition, and
 * GiveObject passes the new object's reference to the client. Execute on an item leaves the tree
 * and runs the item's command on the front document.
 */
#include "control/MenuObjects.h"

#include <functional>

#include "app/CommandRegistry.h"
#include "app/DocumentBinding.h"
#include "app/FrontWindow.h"
#include "control/ControlIds.h"
#include "control/ControlLock.h"
#include "control/DispatchBase.h"
#include "control/PluginView.h"
#include "control/ScriptingObjects.h"
#include "document/Document.h"
#include "ole/Menu.h"
#include "shell/MenuState.h"
#include "shell/Menus.h"

namespace {

// Null means that the object could not be made. Without a result variant, Result_Dispatch releases
// the object and the call still succeeds; the pointer is then only compared with null, not used.
HRESULT GiveObject(VARIANT* result, IDispatch* object) {
    Result_Dispatch(result, object);
    return object ? S_OK : E_OUTOFMEMORY;
}

// Gives the caption as a script sees it: "&Copy\tCtrl+C" becomes "Copy". Every ampersand is
// dropped, doubled ones included.
std::string Label(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\t' || c == '\b') break;
        if (c != '&') out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The 1-based position an index VARIANT names among count entries: 2- and 4-byte integers (a
// 4-byte one cut to 16 bits) directly, a string by the caption of an entry.
HRESULT FindPosition(const VARIANT* index, int32_t count, const std::function<std::string(int32_t)>& captionAt,
                     int32_t& position) {
    // 0 marks "not found yet" for the caption loop and fails the range check at the end. After a
    // failure position may still hold the rejected number, so callers test the status first.
    position = 0;
    if (!index) return DISP_E_TYPEMISMATCH;
    // Script engines pass a variable as a reference to a variant. One level is unwrapped; a direct
    // reference to an integer or a string ends as a type mismatch.
    const VARIANT* v = V_VT(index) == (VT_VARIANT | VT_BYREF) ? V_VARIANTREF(index) : index;
    switch (V_VT(v)) {
    case VT_I2: position = V_I2(v); break;
    // The cut is signed: 65537 becomes 1 and names the first entry, while 65535 becomes -1 and is
    // refused as a bad index.
    case VT_I4: position = static_cast<int16_t>(V_I4(v) & 0xFFFF); break;
    case VT_BSTR: {
        // Both sides go through Label, so "File" and "&File" name the same entry. Case matters,
        // and of equal captions the first wins because the loop stops once position is set.
        const std::string caption =
            Label(V_BSTR(v) ? Ansi(V_BSTR(v), static_cast<int>(SysStringLen(V_BSTR(v)))) : std::string());
        for (int32_t i = 1; i <= count && !position; ++i)
            if (Label(captionAt(i)) == caption) position = i;
        break;
    }
    default: return DISP_E_TYPEMISMATCH;
    }
    return position >= 1 && position <= count ? S_OK : DISP_E_BADINDEX;
}

// Parents make children and children make parents, so the makers are declared ahead of the classes
// that use them.
IDispatch* MakeMenus();
IDispatch* MakeMenu(Menu* menu);
IDispatch* MakeItems(Menu* menu);
IDispatch* MakeItem(Menu* menu, int32_t position);

// Whether the bar's entry of a menu is enabled.
bool BarEntryEnabled(const Menu* menu) {
    // The entry is recognised by its submenu handle, so the answer does not depend on a stored
    // position. A menu that is not on the bar counts as disabled.
    HMENU bar = MenuBar_Handle();
    if (!bar || !menu) return false;
    const int count = GetMenuItemCount(bar);
    for (int i = 0; i < count; ++i)
        if (GetSubMenu(bar, i) == menu->handle) {
            const UINT state = GetMenuState(bar, static_cast<UINT>(i), MF_BYPOSITION);
            return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
        }
    return false;
}

// Remembers a place, not an item: if the menu's contents change, the same object speaks for
// whatever then stands at that position. The menu pointer is borrowed and is not released here.
class COrvintalMenuItem : public DispatchObject {
public:
    COrvintalMenuItem(Menu* menu, int32_t position)
        : DispatchObject(IID_IOrvintalMenuItem, {{L"Application", 1}, {L"caption", 2}, {L"Checked", 3},
                                                 {L"Enabled", 4}, {L"index", 5}, {L"Parent", 6}, {L"CommandID", 7},
                                                 {L"Execute", 8}, {L"MenuItems", 9}}),
          menu_(menu), position_(position) {}

protected:
    HRESULT Call(DISPID id, WORD flags, const DispArgs&, VARIANT* result) override {
        if (IsPut(flags)) return E_NOTIMPL;
        // Positions are 1-based in these objects and 0-based in Win32. The flags are read as they
        // stand; only Execute brings the menus up to date first, so Enabled can differ from what
        // Execute then finds.
        const UINT state = GetMenuState(menu_->handle, static_cast<UINT>(position_ - 1), MF_BYPOSITION);
        switch (id) {
        // This and the object members come before the test for a result variant, because a client
        // may call Execute without wanting a value.
        case 8: return Execute();
        case 1: return GiveObject(result, Make_Application());
        case 6: return GiveObject(result, MakeItems(menu_));
        case 9: {
            HMENU sub = GetSubMenu(menu_->handle, position_ - 1);
            Menu* submenu = sub ? Menu_FindByHandle(sub) : nullptr;
            // An item without a submenu is no error: S_FALSE is a success code, and the result
            // stays empty.
            if (!submenu) return S_FALSE;
            return GiveObject(result, MakeItems(submenu));
        }
        default: break;
        }
        if (!result) return E_POINTER;
        switch (id) {
        case 2: return Result_String(result, Label(menu_->ItemText(position_)));
        // A missing item gives -1, which has every bit set; without the first test it would read
        // as checked.
        case 3: Result_Bool(result, state != static_cast<UINT>(-1) && (state & MF_CHECKED)); return S_OK;
        case 4:
            Result_Bool(result, state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED)));
            return S_OK;
        case 5: Result_Short(result, static_cast<short>(position_)); return S_OK;
        case 7: Result_Short(result, static_cast<short>(Menu_GetItemCommand(menu_, position_))); return S_OK;
        default: return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    // Runs the item's command for the front document when the menu state, brought up to date,
    // leaves the item enabled: a greyed item runs nothing.
    HRESULT Execute() {
        const uint16_t command = Menu_GetItemCommand(menu_, position_);
        // Command 0 means there is nothing to run, so the item is left alone before the lock is
        // taken.
        if (!command) return S_FALSE;
        Document* front = Document_FindByWindow(Doc_GetFrontWindow());
        CSVSync sync;
        // Has to precede the state query, which would otherwise judge the item by flags from an
        // earlier update. The lock stays held through the command and the repaint.
        Menus_Update(front);
        const UINT state = GetMenuState(menu_->handle, static_cast<UINT>(position_ - 1), MF_BYPOSITION);
        if (state == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED))) return S_FALSE;
        const OSErr result = CommandHandler_Dispatch(command, front);
        // What the command changed shows in the host, which paints the document.
        Plugin_RepaintView(front);
        // A failed command, a greyed item and an item without a command all give S_FALSE, so a
        // script sees no COM error in any of these cases.
        return result == noErr ? S_OK : S_FALSE;
    }
    Menu* menu_;
    int32_t position_;
};

class COrvintalMenuItems : public DispatchObject {
public:
    explicit COrvintalMenuItems(Menu* menu)
        : DispatchObject(IID_IOrvintalMenuItems, {{L"Item", 0}, {L"Application", 1}, {L"Count", 2}, {L"Parent", 3},
                                                  {L"Add", 4}, {L"Remove", 5}}),
          menu_(menu) {}

protected:
    // Invoke admits only ids from the table, so what falls through to the code after the switch is
    // id 0, Item. Id 0 is COM's default member, which lets a script write items(3) for
    // items.Item(3). Add and Remove can be looked up by name but are refused.
    HRESULT Call(DISPID id, WORD, const DispArgs& args, VARIANT* result) override {
        switch (id) {
        case 4: case 5: return E_NOTIMPL;
        case 1: return GiveObject(result, Make_Application());
        case 3: return GiveObject(result, MakeMenu(menu_));
        case 2:
            if (!result) return E_POINTER;
            Result_Short(result, static_cast<short>(Menu_CountItems(menu_)));
            return S_OK;
        default: break;
        }
        int32_t position = 0;
        // The count is taken at the time of the call, and the position that comes back lies within
        // 1 to that count.
        const HRESULT hr = FindPosition(args.At(0), Menu_CountItems(menu_),
                                        [this](int32_t i) { return menu_->ItemText(i); }, position);
        if (FAILED(hr)) return hr;
        return GiveObject(result, MakeItem(menu_, position));
    }

private:
    Menu* menu_;
};

class COrvintalMenu : public DispatchObject {
public:
    explicit COrvintalMenu(Menu* menu)
        : DispatchObject(IID_IOrvintalMenu, {{L"Application", 1}, {L"caption", 2}, {L"Enabled", 3}, {L"index", 4},
                                             {L"MenuItems", 5}, {L"Parent", 6}}),
          menu_(menu) {}

protected:
    HRESULT Call(DISPID id, WORD flags, const DispArgs&, VARIANT* result) override {
        if (IsPut(flags)) return E_NOTIMPL;
        switch (id) {
        case 1: return GiveObject(result, Make_Application());
        case 5: return GiveObject(result, MakeItems(menu_));
        case 6: return GiveObject(result, MakeMenus());
        default: break;
        }
        // From here on each member answers with a plain value, so a result variant is required.
        if (!result) return E_POINTER;
        switch (id) {
        case 2: return Result_String(result, Label(Menu_GetTitle(menu_)));
        case 3: Result_Bool(result, BarEntryEnabled(menu_)); return S_OK;
        case 4: Result_Short(result, static_cast<short>(Menu_GetTitlePosition(menu_))); return S_OK;
        default: return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    Menu* menu_;
};

// Holds no state: the list of menus is fetched again at every call, so Count and Item follow the
// bar as it is at that moment.
class COrvintalMenus : public DispatchObject {
public:
    COrvintalMenus()
        : DispatchObject(IID_IOrvintalMenus, {{L"Item", 0}, {L"Application", 1}, {L"Count", 2}, {L"Parent", 3},
                                              {L"Add", 4}, {L"Remove", 5}}) {}

protected:
    HRESULT Call(DISPID id, WORD, const DispArgs& args, VARIANT* result) override {
        const std::vector<Menu*>& bar = Menus_Current();
        switch (id) {
        case 4: case 5: return E_NOTIMPL;
        case 1: case 3: return GiveObject(result, Make_Application());
        case 2:
            if (!result) return E_POINTER;
            Result_Short(result, static_cast<short>(bar.size()));
            return S_OK;
        default: break;
        }
        int32_t position = 0;
        // The position counts from 1 and the vector from 0, so position 1 is bar[0]. The range
        // check inside FindPosition keeps both subtractions within the vector.
        const HRESULT hr = FindPosition(args.At(0), static_cast<int32_t>(bar.size()),
                                        [&bar](int32_t i) { return Menu_GetTitle(bar[static_cast<size_t>(i - 1)]); },
                                        position);
        if (FAILED(hr)) return hr;
        return GiveObject(result, MakeMenu(bar[static_cast<size_t>(position - 1)]));
    }
};

IDispatch* MakeBars();

class COrvintalMenuBar : public DispatchObject {
public:
    COrvintalMenuBar()
        : DispatchObject(IID_IOrvintalMenuBar, {{L"Application", 1}, {L"index", 2}, {L"Menus", 3}, {L"Parent", 4}}) {}

protected:
    HRESULT Call(DISPID id, WORD, const DispArgs&, VARIANT* result) override {
        switch (id) {
        case 1: return GiveObject(result, Make_Application());
        case 3: return GiveObject(result, MakeMenus());
        case 4: return GiveObject(result, MakeBars());
        // Only index remains here, as the table has no other id. It is 1, the one index
        // COrvintalMenuBars accepts.
        default:
            if (!result) return E_POINTER;
            Result_Short(result, 1);
            return S_OK;
        }
    }
};

class COrvintalMenuBars : public DispatchObject {
public:
    COrvintalMenuBars()
        : DispatchObject(IID_IOrvintalMenuBars, {{L"Item", 0}, {L"Application", 1}, {L"Count", 2}, {L"Parent", 3}}) {}

protected:
    HRESULT Call(DISPID id, WORD, const DispArgs& args, VARIANT* result) override {
        switch (id) {
        case 1: case 3: return GiveObject(result, Make_Application());
        case 2:
            if (!result) return E_POINTER;
            // The collection holds one bar at most, and none while no menu bar exists.
            Result_Short(result, MenuBar_Handle() ? 1 : 0);
            return S_OK;
        default: {
            long index = 0;
            // The index goes through COM conversion, so the string "1" is accepted as a number,
            // whereas FindPosition would take a string as a caption. A missing index, any other
            // number and an absent bar all give E_INVALIDARG.
            if (FAILED(Variant_Long(args.At(0), index)) || index != 1 || !MenuBar_Handle()) return E_INVALIDARG;
            return GiveObject(result, Dispatch_Make<COrvintalMenuBar>());
        }
        }
    }
};

// The makers stand after the classes because Dispatch_Make needs the complete types. They return
// null when construction throws, which GiveObject reports as E_OUTOFMEMORY.
IDispatch* MakeBars() { return Dispatch_Make<COrvintalMenuBars>(); }
IDispatch* MakeMenus() { return Dispatch_Make<COrvintalMenus>(); }
IDispatch* MakeMenu(Menu* menu) { return Dispatch_Make<COrvintalMenu>(menu); }
IDispatch* MakeItems(Menu* menu) { return Dispatch_Make<COrvintalMenuItems>(menu); }
IDispatch* MakeItem(Menu* menu, int32_t position) { return Dispatch_Make<COrvintalMenuItem>(menu, position); }

} // namespace

// The way into the tree from outside this namespace. The caller receives the object's first
// reference and must release it; null means it could not be made.
IDispatch* Make_MenuBars() { return Dispatch_Make<COrvintalMenuBars>(); }
