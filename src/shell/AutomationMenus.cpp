// The program's menus as automation objects: the menu bar, its menus and their items. Clients
// read them, add menus and items of their own (an added item carries the client's object, whose
// "Execute" runs when the item is chosen and whose "Update" runs before its menu is shown),
// change what they added and remove it again. Each object remembers the menu (and item) it
// shows and finds it again in the program's menu list at every call, so a menu or item that has
// gone is never reached.
#include "shell/AutomationSupport.h"

#include <algorithm>
#include <map>

#include "app/CommandRegistry.h"
#include "framework/portable/Status.h"
#include "ole/AutomationData.h"
#include "ole/Menu.h"
#include "shell/Menus.h"
#include "shell/Variant.h"

namespace {

// Error number raised when a client tries to change or remove a built-in menu or item, or to add
// to a menu that takes no additions. It lets the client tell such a refusal from a bad index or a
// lack of memory.
constexpr int16_t kNotSupported = 1005;
// Each value marks one place where a Win32 menu call can fail. It is passed to OSErr_FromLastError
// straight after that failure, before another call can overwrite the thread's last error, so the
// values must stay distinct.
enum : int16_t {
    kSiteClientCheck = 1284,
    kSiteClientEnable = 1317,
    kSiteClientDelete = 1456,
    kSiteClientMenuEnable = 2387,
};

// Which menu holds the client item of each command id.
std::map<uint16_t, Menu*>& CommandMap() {
    // Built on first use, so it does not depend on the order in which static objects are
    // constructed. MenuItemsObject::Add enters an id and FreeCommand erases it. The menu pointers
    // are not owned and can outlive their menu, which is why RunClientCommand tests them with
    // MenuExists first.
    static std::map<uint16_t, Menu*> map;
    return map;
}

// Compares addresses and never reads through the argument, so a pointer to a menu already
// destroyed can be passed. Null gives false.
bool MenuExists(const Menu* menu) {
    for (const Menu* m = Menu_ListHead(); m; m = m->next)
        if (m == menu) return true;
    return false;
}

// The 1-based position of the item in its menu; 0 when either has gone.
int32_t PositionOf(const Menu* menu, const MenuItem* item) {
    // This test must come first, because the loop reads the menu's items. The item itself is
    // compared by address and not read, so a pointer to a removed item simply gives 0.
    if (!MenuExists(menu)) return 0;
    for (size_t i = 0; i < menu->items.size(); ++i)
        if (menu->items[i].get() == item) return static_cast<int32_t>(i + 1);
    return 0;
}

// The item's text before its shortcut, with its "&".
std::string TextBeforeShortcut(const Menu* menu, int32_t position) {
    std::string text = menu->ItemText(position);
    // Either a tab or a backspace starts the shortcut part of a Win32 menu text. "&Save\tCtrl+S"
    // is cut at the tab to "&Save", and "&Open \tF3" first becomes "&Open " and then loses its
    // trailing space.
    const size_t cut = text.find_first_of("\b\t");
    if (cut != std::string::npos) text.erase(cut);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Works on its own copy and removes one "&" at most: "&Tools" gives "Tools", "A&&B" gives "A&B",
// and a text without one comes back unchanged.
std::string WithoutFirstAmpersand(std::string text) {
    const size_t amp = text.find('&');
    if (amp != std::string::npos) text.erase(amp, 1);
    return text;
}

// Positions here count from 1 and Win32 counts from 0, so position 3 asks for entry 2. For an
// entry that does not exist the result is -1 as a UINT, with every bit set, so a reader of single
// flags has to rule that value out.
UINT StateAt(const Menu* menu, int32_t position) {
    return GetMenuState(menu->handle, static_cast<UINT>(position - 1), MF_BYPOSITION);
}

// An index argument read as text or number: the 1-based position found, 0 for the number 0, or
// the failure (DISP_E_BADINDEX for none, DISP_E_TYPEMISMATCH for another kind of value).
template <class Match>
HRESULT ResolveIndex(const VARIANT* index, int32_t count, Match&& matches, int32_t& position,
                     bool zeroAllowed) {
    // Set before the first return, so the caller finds 0 after a failure as well as after an
    // accepted number 0.
    position = 0;
    // An omitted index fails even where zero is allowed. A client that wants no particular place
    // has to pass the number 0.
    if (Automation_Missing(index)) return DISP_E_TYPEMISMATCH;
    std::string text;
    int32_t number = 0;
    const VariantResult kind = Variant_GetStringOrLong(*index, text, number);
    if (kind == VT_BSTR) {
        // The first match wins, so among entries with the same caption the one nearest the top is
        // found.
        for (int32_t i = 1; i <= count; ++i)
            if (matches(i, text)) {
                position = i;
                return S_OK;
            }
        return DISP_E_BADINDEX;
    }
    if (kind != VT_I4) return DISP_E_TYPEMISMATCH;
    // With five entries, 1 to 5 are returned as they are and 6 or -1 gives DISP_E_BADINDEX. 0
    // succeeds with position 0 if the caller allows it, and otherwise fails the range test below.
    if (number == 0 && zeroAllowed) return S_OK;
    if (number < 1 || number > count) return DISP_E_BADINDEX;
    position = number;
    return S_OK;
}

// Calls the client late bound, by member name. A client without that member is passed over, and an
// error from Invoke is dropped, so a failing client does not stop the command or the menu that
// called it.
void CallClient(IDispatch* client, const wchar_t* member, IDispatch* argument) {
    if (!client) return;
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(member);
    if (FAILED(client->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, &id))) return;
    VARIANT arg;
    VariantInit(&arg);
    V_VT(&arg) = VT_DISPATCH;
    V_DISPATCH(&arg) = argument;
    // VariantClear at the end releases what the variant holds. This reference balances that, so
    // the caller's own reference is still there for it to release.
    if (argument) argument->AddRef();
    DISPPARAMS params{&arg, nullptr, 1, 0};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO exception{};
    client->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &params, &result, &exception,
                   nullptr);
    // Invoke can fill these strings when the client raises an exception, and freeing them is then
    // the caller's task. The structure starts zeroed, and SysFreeString accepts null, so this also
    // holds when nothing was raised.
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    VariantClear(&result);
    VariantClear(&arg);
}

// Undoes what was set up for a command id; 0 stands for an entry without a command and is ignored.
// The number goes back last, so that once it can be given out again no old handler or map entry is
// left under it.
void FreeCommand(uint16_t id) {
    if (id == 0) return;
    CommandHandler_Unregister(id);
    CommandMap().erase(id);
    Menu_FreeCommandId(id);
}

// Declared ahead because the classes hand out one another: an item gives its collection, a
// collection its menu, a menu its collection again. Each pointer returned carries one reference
// that belongs to the caller.
IDispatch* MakeMenuObject(Menu* menu);
IDispatch* MakeMenuItemObject(Menu* menu, MenuItem* item);
IDispatch* MakeMenuItemsObject(Menu* menu);
IDispatch* TheMenus();
IDispatch* TheMenuBar();

OSErr RunClientCommand(CommandId id);

// The handler of a client item: it runs with or without a front document.
class ClientItemHandler final : public CommandHandler {
public:
    explicit ClientItemHandler(CommandId id) : CommandHandler(id) {}
    // The document is ignored, so both ways of running the command reach the client through the
    // same path.
    OSErr ExecuteForDocument(Document*) override { return Execute(); }
    OSErr Execute() override {
        NoteLastCommand();
        // The id is all that is passed on. Menu and item are looked up when the command runs, so
        // the handler holds no pointer that could go stale.
        return RunClientCommand(Id());
    }
};

// --- MenuItem -------------------------------------------------------------------------------------

class MenuItemObject final : public LiveObject<IOrvintalMenuItem> {
public:
    // Both pointers are borrowed, so a client may hold this object longer than the item exists.
    // Every member that touches them first finds the position again and answers
    // kAutomationDisconnected when the item has gone.
    MenuItemObject(Menu* menu, MenuItem* item) : menu_(menu), item_(item) {}
    const IID& GetInterfaceId() const override { return IID_IOrvintalMenuItem; }

// Declares the 1-based position for the rest of the method and leaves the method when the item has
// gone. It therefore has to stand at the top level of the body, ahead of any use of menu_ or
// item_.
#define SV_LIVE_ITEM()                                                                                       \
    const int32_t position = PositionOf(menu_, item_);                                                       \
    if (position == 0) return kAutomationDisconnected

    // Does not touch the item, so it still answers after the item has gone.
    HRESULT STDMETHODCALLTYPE get_Application(IDispatch** value) override {
        return Automation_Hand(static_cast<IDispatch*>(Automation_Application()), value);
    }
    HRESULT STDMETHODCALLTYPE put_caption(BSTR value) override {
        SV_LIVE_ITEM();
        if (item_->IsBuiltIn())
            return RaiseError(kNotSupported, "Setting Caption not supported for built-in menu items");
        return Automation_Guard([&]() -> HRESULT {
            const std::string text = Bstr_ToString(value);
            // ModifyMenuA replaces the entry's flags along with its text. Without these bits, a
            // checked and grayed item would come back unchecked and enabled after a new caption.
            const UINT state = StateAt(menu_, position) & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
            // The id is read and passed in again because the call replaces it too, and the id is
            // what ties the entry to its handler.
            const UINT id = GetMenuItemID(menu_->handle, position - 1);
            ModifyMenuA(menu_->handle, static_cast<UINT>(position - 1), MF_BYPOSITION | MF_STRING | state, id,
                        text.c_str());
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_caption(BSTR* value) override {
        SV_LIVE_ITEM();
        return Automation_Guard([&] { return Automation_PutText(value, menu_->ItemLabel(position)); });
    }
    HRESULT STDMETHODCALLTYPE put_Checked(VARIANT_BOOL value) override {
        SV_LIVE_ITEM();
        if (item_->IsBuiltIn())
            return RaiseError(kNotSupported, "Setting Checked not supported for built-in menu items");
        return Automation_Guard([&]() -> HRESULT {
            const UINT id = GetMenuItemID(menu_->handle, position - 1);
            Menu_SetItemMark(menu_, static_cast<uint16_t>(id), value != VARIANT_FALSE ? 18 : 0);
            // With both bitmaps null, Windows draws its standard check mark for a checked item and
            // nothing for an unchecked one, in place of any bitmap the entry had before.
            SetMenuItemBitmaps(menu_->handle, static_cast<UINT>(position - 1), MF_BYPOSITION, nullptr,
                               nullptr);
            // The call returns the previous check state, so 0 is an ordinary result and -1 alone
            // means that the entry was not found.
            if (CheckMenuItem(menu_->handle, static_cast<UINT>(position - 1),
                              MF_BYPOSITION | (value != VARIANT_FALSE ? MF_CHECKED : MF_UNCHECKED)) ==
                static_cast<DWORD>(-1))
                OSErr_FromLastError(kSiteClientCheck);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_Checked(VARIANT_BOOL* value) override {
        SV_LIVE_ITEM();
        if (!value) return E_POINTER;
        // A failed lookup has every bit set and would read as checked, so -1 is ruled out before
        // the flag is tested.
        const UINT state = StateAt(menu_, position);
        *value = Automation_Bool(state != static_cast<UINT>(-1) && (state & MF_CHECKED));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Enabled(VARIANT_BOOL value) override {
        SV_LIVE_ITEM();
        if (item_->IsBuiltIn())
            return RaiseError(kNotSupported, "Setting Enabled not supported for built-in menu items");
        // The result is the previous state, in which 0 means enabled. The comparison is therefore
        // with -1, not with zero.
        if (EnableMenuItem(menu_->handle, static_cast<UINT>(position - 1),
                           MF_BYPOSITION | (value != VARIANT_FALSE ? MF_ENABLED : MF_GRAYED)) == -1)
            OSErr_FromLastError(kSiteClientEnable);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Enabled(VARIANT_BOOL* value) override {
        SV_LIVE_ITEM();
        if (!value) return E_POINTER;
        // Graying alone decides: an entry with MF_DISABLED but not MF_GRAYED is still reported as
        // enabled.
        const UINT state = StateAt(menu_, position);
        *value = Automation_Bool(state != static_cast<UINT>(-1) && !(state & MF_GRAYED));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_index(short* value) override {
        SV_LIVE_ITEM();
        if (!value) return E_POINTER;
        *value = static_cast<short>(position);
        return S_OK;
    }
    // A new collection object is made on each call, so two reads give different pointers for the
    // same menu and a client cannot compare them for identity.
    HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** value) override {
        SV_LIVE_ITEM();
        if (!value) return E_POINTER;
        *value = MakeMenuItemsObject(menu_);
        return *value ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_CommandID(short* value) override {
        SV_LIVE_ITEM();
        if (!value) return E_POINTER;
        // An entry that opens a submenu gives -1 and is reported as 0, like an entry without an
        // id. The result is a signed short, so an id of 40000 reaches the client as -25536.
        const UINT id = GetMenuItemID(menu_->handle, position - 1);
        *value = static_cast<short>(id == static_cast<UINT>(-1) ? 0 : id);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Execute() override {
        SV_LIVE_ITEM();
        const UINT id = GetMenuItemID(menu_->handle, position - 1);
        // Separators and entries that open a submenu have no command to run. S_FALSE is a success
        // code, so a client has to look at the value itself to learn that nothing ran.
        if (id == 0 || id == static_cast<UINT>(-1)) return S_FALSE;
        return Automation_Guard([&]() -> HRESULT {
            return CommandHandler_Dispatch(static_cast<CommandId>(id), nullptr) == noErr ? S_OK : S_FALSE;
        });
    }
#undef SV_LIVE_ITEM

private:
    Menu* menu_;
    MenuItem* item_;
};

// --- MenuItems --------------------------------------------------------------------------------------

class MenuItemsObject final : public LiveObject<IOrvintalMenuItems> {
public:
    // A live view of one menu, holding no list of its own. Positions are worked out on each call,
    // so a number a client remembers can mean another item after an Add or Remove.
    explicit MenuItemsObject(Menu* menu) : menu_(menu) {}
    const IID& GetInterfaceId() const override { return IID_IOrvintalMenuItems; }

#define SV_LIVE_MENU()                                                                                       \
    if (!MenuExists(menu_)) return kAutomationDisconnected

    HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** value) override {
        SV_LIVE_MENU();
        return Automation_Guard([&]() -> HRESULT {
            // The enumeration is a snapshot: items added later do not appear in it, and an element
            // whose item is removed answers as disconnected. Each object carries a reference,
            // which Enumerate takes over.
            std::vector<IDispatch*> items;
            for (auto& item : menu_->items)
                items.push_back(MakeMenuItemObject(menu_, item.get()));
            return Enumerate(items, value);
        });
    }
    HRESULT STDMETHODCALLTYPE get_Application(IDispatch** value) override {
        return Automation_Hand(static_cast<IDispatch*>(Automation_Application()), value);
    }
    HRESULT STDMETHODCALLTYPE get_Count(short* value) override {
        SV_LIVE_MENU();
        if (!value) return E_POINTER;
        *value = static_cast<short>(menu_->items.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** value) override {
        SV_LIVE_MENU();
        if (!value) return E_POINTER;
        *value = MakeMenuObject(menu_);
        return *value ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE Item(VARIANT* index, IDispatch** value) override {
        SV_LIVE_MENU();
        if (!value) return E_POINTER;
        *value = nullptr;
        return Automation_Guard([&]() -> HRESULT {
            int32_t position = 0;
            const HRESULT found = Resolve(index, position, false);
            if (FAILED(found)) return found;
            *value = MakeMenuItemObject(menu_, menu_->ItemAt(position));
            return *value ? S_OK : E_OUTOFMEMORY;
        });
    }
    HRESULT STDMETHODCALLTYPE Add(BSTR caption, VARIANT* beforeIndex, VARIANT* objectName, VARIANT* itemType,
                                  IDispatch** value) override;
    HRESULT STDMETHODCALLTYPE Remove(VARIANT* index) override {
        SV_LIVE_MENU();
        return Automation_Guard([&]() -> HRESULT {
            int32_t position = 0;
            const HRESULT found = Resolve(index, position, false);
            if (FAILED(found)) return found;
            MenuItem* item = menu_->ItemAt(position);
            if (!item) return DISP_E_BADINDEX;
            if (item->IsBuiltIn())
                return RaiseError(kNotSupported, "Remove not supported for built-in menu items");
            // Read before the deletion, because afterwards this position belongs to the next item.
            // An entry that opens a submenu gives -1, which becomes 0 and makes FreeCommand do
            // nothing.
            const UINT raw = GetMenuItemID(menu_->handle, position - 1);
            const uint16_t id = raw == static_cast<UINT>(-1) ? 0 : static_cast<uint16_t>(raw);
            // The program's list is shortened after Windows has dropped the entry. The two lists
            // must keep the same order and length, because a position in one is used directly as a
            // position in the other.
            if (DeleteMenu(menu_->handle, static_cast<UINT>(position - 1), MF_BYPOSITION))
                menu_->EraseItem(position);
            else
                OSErr_FromLastError(kSiteClientDelete);
            FreeCommand(id);
            return S_OK;
        });
    }
#undef SV_LIVE_MENU

    // Takes over one reference for each object in the list. It is static and public because the
    // menus and menu bars collections build their enumerators with it too.
    static HRESULT Enumerate(std::vector<IDispatch*>& objects, IUnknown** value) {
        if (!value) return E_POINTER;
        *value = nullptr;
        SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(objects.size()));
        HRESULT result = array ? S_OK : E_OUTOFMEMORY;
        for (LONG i = 0; i < static_cast<LONG>(objects.size()); ++i) {
            VARIANT element;
            VariantInit(&element);
            V_VT(&element) = VT_DISPATCH;
            V_DISPATCH(&element) = objects[static_cast<size_t>(i)];
            // After a failure the loop still runs to its end, storing nothing more, so that
            // VariantClear releases the remaining objects. The array holds its own reference to
            // each element it accepted.
            if (SUCCEEDED(result)) result = SafeArrayPutElement(array, &i, &element);
            VariantClear(&element);
        }
        CEnumVariantSAFEARRAY* enumerator = nullptr;
        if (SUCCEEDED(result))
            result = CEnumVariantSAFEARRAY::Create(array, static_cast<int32_t>(objects.size()), &enumerator);
        if (array) SafeArrayDestroy(array);
        if (FAILED(result)) return result;
        return enumerator->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(value));
    }

private:
    // A text can name an item in three ways: its whole text, the label that clients read as its
    // caption, or the part before the shortcut. "&Save\tCtrl+S" is thus also found as "&Save".
    // Case matters.
    HRESULT Resolve(const VARIANT* index, int32_t& position, bool zeroAllowed) const {
        const Menu* menu = menu_;
        return ResolveIndex(
            index, static_cast<int32_t>(menu->items.size()),
            [menu](int32_t i, const std::string& text) {
                return menu->ItemText(i) == text || menu->ItemLabel(i) == text ||
                       TextBeforeShortcut(menu, i) == text;
            },
            position, zeroAllowed);
    }

    Menu* menu_;
};

// Makes a command item or separator for type 0, which is also the default, and a submenu for type
// 1. For a submenu the object returned is the new menu, not the item that opens it.
HRESULT MenuItemsObject::Add(BSTR captionText, VARIANT* beforeIndex, VARIANT* objectName, VARIANT* itemType,
                             IDispatch** value) {
    if (!MenuExists(menu_)) return kAutomationDisconnected;
    if (!value) return E_POINTER;
    *value = nullptr;
    if (!Menu_AcceptsAddedItems(menu_))
        return RaiseError(kNotSupported, "Adding items to this menu not supported");
    return Automation_Guard([&]() -> HRESULT {
        const std::string caption = Bstr_ToString(captionText);
        int32_t position = 0;
        // Every index failure becomes DISP_E_BADINDEX here, including an omitted index, which
        // ResolveIndex reports as a type mismatch. Passing 0 adds at the end.
        if (FAILED(Resolve(beforeIndex, position, true))) return DISP_E_BADINDEX;
        int32_t type = 0;
        if (!Automation_Missing(itemType) &&
            (Variant_GetLong(*itemType, type) != VT_I4 || (type != 0 && type != 1)))
            return DISP_E_TYPEMISMATCH;
        if (type == 1) {
            // A submenu needs a menu number, a menu and a command id, taken in that order. When a
            // later step fails, what was taken before goes back in reverse, the menu ahead of its
            // number.
            const int16_t number = Menu_AllocMenuId();
            if (number == 0) return DISP_E_OVERFLOW;
            Menu* popup = Menu_Create(number, caption);
            if (!popup) {
                Menu_FreeMenuId(number);
                return E_OUTOFMEMORY;
            }
            const uint16_t id = Menu_AllocCommandId();
            if (id == 0) {
                Menu_Destroy(popup);
                Menu_FreeMenuId(number);
                return S_FALSE;
            }
            // The entry goes in first, because the submenu is then attached to it by its id. The
            // id gets no handler and no CommandMap entry: choosing such an entry opens the submenu
            // and runs nothing.
            menu_->InsertItem(popup->title, id, position, false, nullptr);
            Menu_AttachSubmenu(popup, -1, id);
            *value = MakeMenuObject(popup);
            return *value ? S_OK : E_OUTOFMEMORY;
        }
        std::string name;
        if (!Automation_Missing(objectName) && Variant_GetString(*objectName, name) != VT_BSTR)
            return DISP_E_TYPEMISMATCH;
        // Only a separator may leave out the object name. "-" without a name goes on with id 0 and
        // no handler, while "Run" without one ends here.
        if (Automation_Missing(objectName) && caption != "-") return DISP_E_PARAMNOTOPTIONAL;
        uint16_t id = 0;
        if (caption != "-") {
            id = Menu_AllocCommandId();
            if (id == 0) return DISP_E_OVERFLOW;
            // The map entry and the handler exist before the item does. If the client object
            // cannot be made, FreeCommand takes both back by the id, so the handler's pointer need
            // not be kept.
            CommandMap()[id] = menu_;
            auto* handler = new ClientItemHandler(id);
            handler->SetOwned(true);
        }
        // The client's class is made in whatever context it is registered for: an in-process
        // class runs inside the program, with the program's rights.
        IDispatch* client = nullptr;
        if (!name.empty()) {
            CLSID classId{};
            IUnknown* made = nullptr;
            HRESULT result = CLSIDFromProgID(Automation_ToWide(name.c_str()).c_str(), &classId);
            if (SUCCEEDED(result))
                result = CoCreateInstance(classId, nullptr,
                                          CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                                          IID_IUnknown, reinterpret_cast<void**>(&made));
            // An object that supports IRunnableObject is put into its running state before it is
            // asked for IDispatch.
            if (SUCCEEDED(result)) result = OleRun(made);
            if (SUCCEEDED(result))
                result = made->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&client));
            // Released on success and failure alike. From here on the client object is held
            // through the separate IDispatch reference.
            if (made) made->Release();
            if (FAILED(result)) {
                // Nothing of the failed item stays behind: its id and handler go back.
                if (client) client->Release();
                FreeCommand(id);
                return result;
            }
        }
        menu_->InsertItem(caption, id, position, true, client);
        // Gives up this method's own reference. The item has to hold one itself, since its Owner()
        // is called later, when the command runs or the menu is about to open.
        if (client) client->Release();
        // Position 0 appended the item, so it is now the last: in a menu that has grown to six
        // items it is item 6. With position 3 the new item is item 3 and the former third has
        // moved to 4.
        const int32_t at = position == 0 ? static_cast<int32_t>(menu_->items.size()) : position;
        *value = MakeMenuItemObject(menu_, menu_->ItemAt(at));
        return *value ? S_OK : E_OUTOFMEMORY;
    });
}

// --- Menu -----------------------------------------------------------------------------------------

class MenuObject final : public LiveObject<IOrvintalMenu> {
public:
    // Borrows the menu in the same way as the items do, and checks that it is still listed before
    // each use. It serves menus on the bar and submenus alike.
    explicit MenuObject(Menu* menu) : menu_(menu) {}
    const IID& GetInterfaceId() const override { return IID_IOrvintalMenu; }

#define SV_LIVE_MENU()                                                                                       \
    if (!MenuExists(menu_)) return kAutomationDisconnected

    HRESULT STDMETHODCALLTYPE get_Application(IDispatch** value) override {
        return Automation_Hand(static_cast<IDispatch*>(Automation_Application()), value);
    }
    HRESULT STDMETHODCALLTYPE put_caption(BSTR value) override {
        SV_LIVE_MENU();
        if (menu_->IsBuiltIn())
            return RaiseError(kNotSupported, "Setting Caption not supported for built-in menus");
        return Automation_Guard([&]() -> HRESULT {
            const std::string text = Bstr_ToString(value);
            // The caption lives in two places: the entry in the parent, which the user sees, and
            // the title, which get_caption and lookups by text read. A menu without a parent has
            // just the title to change.
            const int at = EntryInParent();
            if (at >= 0) {
                // For an entry that opens a submenu, GetMenuState also packs the submenu's item
                // count into the high byte. The mask drops that count and keeps the two state
                // flags that the new text must not reset.
                const UINT state = GetMenuState(menu_->parent, static_cast<UINT>(at), MF_BYPOSITION) &
                                   (MF_GRAYED | MF_DISABLED);
                // With MF_POPUP the id argument carries a menu handle. The menu's own handle is
                // passed again so that the entry goes on opening this menu.
                ModifyMenuA(menu_->parent, static_cast<UINT>(at),
                            MF_BYPOSITION | MF_POPUP | MF_STRING | state,
                            reinterpret_cast<UINT_PTR>(menu_->handle), text.c_str());
                MenuBar_Draw();
            }
            // The stored title is cut to Menu::kMaxTitle bytes, so after a longer text a client
            // reads back the shortened one.
            menu_->title = text.substr(0, Menu::kMaxTitle);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_caption(BSTR* value) override {
        SV_LIVE_MENU();
        return Automation_Guard([&] { return Automation_PutText(value, menu_->title); });
    }
    HRESULT STDMETHODCALLTYPE put_Enabled(VARIANT_BOOL value) override {
        SV_LIVE_MENU();
        if (menu_->IsBuiltIn())
            return RaiseError(kNotSupported, "Setting Enabled not supported for built-in menus");
        const int at = EntryInParent();
        // A menu without an entry in a parent has nothing to gray, and the call still succeeds.
        if (at >= 0 &&
            EnableMenuItem(menu_->parent, static_cast<UINT>(at),
                           MF_BYPOSITION | (value != VARIANT_FALSE ? MF_ENABLED : MF_GRAYED)) == -1)
            OSErr_FromLastError(kSiteClientMenuEnable);
        MenuBar_Draw();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Enabled(VARIANT_BOOL* value) override {
        SV_LIVE_MENU();
        if (!value) return E_POINTER;
        // A menu outside any parent has no entry that could be grayed, so it counts as enabled. If
        // it has a parent but its entry is not found there, it counts as not enabled.
        if (!menu_->parent) {
            *value = VARIANT_TRUE;
            return S_OK;
        }
        const int at = EntryInParent();
        const UINT state = at >= 0 ? GetMenuState(menu_->parent, static_cast<UINT>(at), MF_BYPOSITION)
                                   : static_cast<UINT>(-1);
        *value = Automation_Bool(state != static_cast<UINT>(-1) && !(state & MF_GRAYED));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_index(short* value) override {
        SV_LIVE_MENU();
        if (!value) return E_POINTER;
        // The index counts menus on the bar from 1. A submenu, or a menu that is not on the bar,
        // gives 0.
        const auto& bar = Menus_Current();
        const auto found = std::find(bar.begin(), bar.end(), menu_);
        *value = found == bar.end() ? 0 : static_cast<short>(found - bar.begin() + 1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_MenuItems(IDispatch** value) override {
        SV_LIVE_MENU();
        if (!value) return E_POINTER;
        *value = MakeMenuItemsObject(menu_);
        return *value ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** value) override {
        SV_LIVE_MENU();
        if (!value) return E_POINTER;
        *value = nullptr;
        // There are three outcomes: a menu on the bar gives the menus collection, a submenu gives
        // the item collection of the menu that holds it, and a menu with neither gives null
        // together with S_OK.
        const auto& bar = Menus_Current();
        if (std::find(bar.begin(), bar.end(), menu_) != bar.end()) {
            *value = TheMenus();
        } else if (menu_->parent) {
            if (Menu* holder = Menu_FindByHandle(menu_->parent)) *value = MakeMenuItemsObject(holder);
        }
        return S_OK;
    }
#undef SV_LIVE_MENU

private:
    // Finds the entry by the submenu's handle, since positions shift as entries come and go.
    // Without a parent, or if no entry matches, the result is -1.
    int EntryInParent() const {
        if (!menu_->parent) return -1;
        const int count = GetMenuItemCount(menu_->parent);
        for (int i = 0; i < count; ++i)
            if (GetSubMenu(menu_->parent, i) == menu_->handle) return i;
        return -1;
    }

    Menu* menu_;
};

// --- Menus, MenuBar, MenuBars ---------------------------------------------------------------------

class MenusObject final : public LiveObject<IOrvintalMenus> {
public:
    // Holds no state: each call reads the program's current list of bar menus, so one shared
    // object can serve all clients.
    const IID& GetInterfaceId() const override { return IID_IOrvintalMenus; }

    HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** value) override {
        return Automation_Guard([&]() -> HRESULT {
            std::vector<IDispatch*> menus;
            for (Menu* menu : Menus_Current())
                menus.push_back(MakeMenuObject(menu));
            return MenuItemsObject::Enumerate(menus, value);
        });
    }
    HRESULT STDMETHODCALLTYPE get_Application(IDispatch** value) override {
        return Automation_Hand(static_cast<IDispatch*>(Automation_Application()), value);
    }
    HRESULT STDMETHODCALLTYPE get_Count(short* value) override {
        if (!value) return E_POINTER;
        *value = static_cast<short>(Menus_Current().size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** value) override {
        if (!value) return E_POINTER;
        *value = TheMenuBar();
        return *value ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE Item(VARIANT* index, IDispatch** value) override {
        if (!value) return E_POINTER;
        *value = nullptr;
        return Automation_Guard([&]() -> HRESULT {
            Menu* menu = nullptr;
            const HRESULT found = Resolve(index, menu, false);
            if (FAILED(found)) return found;
            *value = MakeMenuObject(menu);
            return *value ? S_OK : E_OUTOFMEMORY;
        });
    }
    HRESULT STDMETHODCALLTYPE Add(BSTR captionText, VARIANT* beforeIndex, IDispatch** value) override {
        if (!value) return E_POINTER;
        *value = nullptr;
        return Automation_Guard([&]() -> HRESULT {
            Menu* before = nullptr;
            // Unlike the Add for items, this passes the lookup's own failure on, so an omitted
            // index gives DISP_E_TYPEMISMATCH. The number 0 succeeds and leaves the menu null.
            const HRESULT found = Resolve(beforeIndex, before, true);
            if (FAILED(found)) return found;
            const int16_t number = Menu_AllocMenuId();
            if (number == 0) return DISP_E_OVERFLOW;
            Menu* menu = Menu_Create(number, Bstr_ToString(captionText));
            if (!menu) {
                Menu_FreeMenuId(number);
                return E_OUTOFMEMORY;
            }
            // The place is given by the number of the menu found, or 0 when the client named none.
            // The last argument is 0 because no item opens a menu on the bar, in contrast to a
            // submenu.
            Menu_AttachSubmenu(menu, before ? before->menuId : 0, 0);
            *value = MakeMenuObject(menu);
            return *value ? S_OK : E_OUTOFMEMORY;
        });
    }
    HRESULT STDMETHODCALLTYPE Remove(VARIANT* index) override {
        return Automation_Guard([&]() -> HRESULT {
            Menu* menu = nullptr;
            HRESULT found = Resolve(index, menu, false);
            if (SUCCEEDED(found) && !menu) found = DISP_E_BADINDEX;
            if (FAILED(found)) return found;
            if (menu->IsBuiltIn())
                return RaiseError(kNotSupported, "Remove not supported for built-in menus");
            HMENU bar = MenuBar_Handle();
            int32_t position = 0;
            // The position is looked up in the Win32 bar by handle, not taken from the index in
            // the program's list. If the bar does not show the menu, it stays 0 and nothing is
            // removed there.
            const int count = bar ? GetMenuItemCount(bar) : 0;
            for (int i = 0; i < count; ++i)
                if (GetSubMenu(bar, i) == menu->handle) position = i + 1;
            if (position > 0) MenuBar_RemoveMenu(position);
            menu->AttachToBar(nullptr);
            // The commands must be freed while the menu exists, because their ids are read from
            // its handle. Entries with id 0 or -1, such as separators and submenu openers, have no
            // command to free.
            for (int32_t i = static_cast<int32_t>(menu->items.size()); i >= 1; --i) {
                const UINT id = GetMenuItemID(menu->handle, i - 1);
                if (id != 0 && id != static_cast<UINT>(-1)) FreeCommand(static_cast<uint16_t>(id));
            }
            // Copied first, because the menu cannot be read once it is destroyed. The number goes
            // back after that, so no new menu can share it with this one.
            const int16_t number = menu->menuId;
            Menu_Destroy(menu);
            Menu_FreeMenuId(number);
            MenuBar_Draw();
            return S_OK;
        });
    }

private:
    static HRESULT Resolve(const VARIANT* index, Menu*& menu, bool zeroAllowed) {
        menu = nullptr;
        const auto& bar = Menus_Current();
        int32_t position = 0;
        const HRESULT found = ResolveIndex(
            index, static_cast<int32_t>(bar.size()),
            [&bar](int32_t i, const std::string& text) {
                const std::string& title = bar[static_cast<size_t>(i - 1)]->title;
                // A title matches with or without its first "&": "&Tools" is found as "&Tools" or
                // as "Tools", but not as "tools".
                return title == text || WithoutFirstAmpersand(title) == text;
            },
            position, zeroAllowed);
        if (SUCCEEDED(found) && position > 0) menu = bar[static_cast<size_t>(position - 1)];
        return found;
    }
};

// The program shows one menu bar, so this object has a fixed index of 1 and serves as a step
// between the menu bars collection and the menus.
class MenuBarObject final : public LiveObject<IOrvintalMenuBar> {
public:
    const IID& GetInterfaceId() const override { return IID_IOrvintalMenuBar; }
    HRESULT STDMETHODCALLTYPE get_Application(IDispatch** value) override {
        return Automation_Hand(static_cast<IDispatch*>(Automation_Application()), value);
    }
    HRESULT STDMETHODCALLTYPE get_index(short* value) override {
        if (!value) return E_POINTER;
        *value = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Menus(IDispatch** value) override {
        if (!value) return E_POINTER;
        *value = TheMenus();
        return *value ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** value) override {
        if (!value) return E_POINTER;
        *value = MenuAutomation_MenuBars();
        return *value ? S_OK : E_OUTOFMEMORY;
    }
};

// A collection of exactly one bar. It gives clients the usual count, index and enumeration, with
// answers that do not change.
class MenuBarsObject final : public LiveObject<IOrvintalMenuBars> {
public:
    const IID& GetInterfaceId() const override { return IID_IOrvintalMenuBars; }
    HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** value) override {
        return Automation_Guard([&]() -> HRESULT {
            // TheMenuBar adds a reference for its caller, and Enumerate uses it up.
            std::vector<IDispatch*> bars{TheMenuBar()};
            return MenuItemsObject::Enumerate(bars, value);
        });
    }
    HRESULT STDMETHODCALLTYPE get_Application(IDispatch** value) override {
        return Automation_Hand(static_cast<IDispatch*>(Automation_Application()), value);
    }
    HRESULT STDMETHODCALLTYPE get_Count(short* value) override {
        if (!value) return E_POINTER;
        *value = 1;
        return S_OK;
    }
    // The top of the parent chain: an item leads to its collection, then to the menu, the menus,
    // the bar, the bars and from here to the application.
    HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** value) override {
        return Automation_Hand(static_cast<IDispatch*>(Automation_Application()), value);
    }
    HRESULT STDMETHODCALLTYPE Item(short index, IDispatch** value) override {
        if (!value) return E_POINTER;
        *value = nullptr;
        if (index != 1) return DISP_E_BADINDEX;
        *value = TheMenuBar();
        return *value ? S_OK : E_OUTOFMEMORY;
    }
};

// The singletons, each holding the application's reference until shutdown.
MenuBarsObject* g_bars = nullptr;
MenuBarObject* g_bar = nullptr;
MenusObject* g_menus = nullptr;

// Makes the object on the first request and keeps one reference in the slot, so it survives when
// the last client lets go. The pointer returned carries no reference for the caller, who adds one
// before handing it out.
template <class T> T* Singleton(T*& slot) {
    if (!slot) {
        slot = new T;
        slot->AddRef();
    }
    return slot;
}

IDispatch* TheMenus() {
    IDispatch* menus = Singleton(g_menus);
    // This reference is the client's. Without it, the client's Release would use up the one that
    // the slot relies on.
    menus->AddRef();
    return menus;
}

IDispatch* TheMenuBar() {
    IDispatch* bar = Singleton(g_bar);
    bar->AddRef();
    return bar;
}

// A failed allocation gives null instead of an exception, which the callers turn into
// E_OUTOFMEMORY. The AddRef is the single reference the caller receives.
template <class T, class... Arguments> IDispatch* Made(Arguments... arguments) {
    auto* object = new (std::nothrow) T(arguments...);
    if (object) object->AddRef();
    return object;
}

IDispatch* MakeMenuObject(Menu* menu) {
    return menu ? Made<MenuObject>(menu) : nullptr;
}
IDispatch* MakeMenuItemObject(Menu* menu, MenuItem* item) {
    return item ? Made<MenuItemObject>(menu, item) : nullptr;
}
IDispatch* MakeMenuItemsObject(Menu* menu) {
    return menu ? Made<MenuItemsObject>(menu) : nullptr;
}

// The handler of client items: the client's "Execute" with the item.
OSErr RunClientCommand(CommandId id) {
    const auto held = CommandMap().find(id);
    // An id that is no longer mapped, or whose menu has gone, counts as handled: there is nothing
    // left to call and nothing to report.
    if (held == CommandMap().end() || !MenuExists(held->second)) return noErr;
    Menu* menu = held->second;
    const int count = GetMenuItemCount(menu->handle);
    for (int i = 0; i < count; ++i) {
        // The item is found by its id on each run, because other additions may have moved it. A
        // match at Win32 index 2 is item 3 in the program's list.
        if (GetMenuItemID(menu->handle, i) != id) continue;
        MenuItem* item = menu->ItemAt(i + 1);
        if (!item || !item->Owner()) return noErr;
        IDispatch* owner = item->Owner();
        owner->AddRef(); // the client may remove its own item from Execute
        IDispatch* object = MakeMenuItemObject(menu, item);
        CallClient(owner, L"Execute", object);
        if (object) object->Release();
        owner->Release();
        // The search must end here: the client may have changed or removed the menu during its
        // call, so the count and the pointers above can no longer be relied on.
        return noErr;
    }
    return noErr;
}

template <class T> void Let(T*& slot) {
    if (!slot) return;
    T* held = slot;
    // The slot is emptied before the release, so code that runs during the release finds no
    // pointer to an object on its way out.
    slot = nullptr;
    held->Release();
}

} // namespace

IOrvintalMenuBars* MenuAutomation_MenuBars() {
    MenuBarsObject* bars = Singleton(g_bars);
    bars->AddRef();
    return bars;
}

// Gives up the program's own references. An object that a client still holds lives on until the
// client releases it.
void MenuAutomation_Shutdown() {
    Let(g_bars);
    Let(g_bar);
    Let(g_menus);
}

void MenuAutomation_UpdateClientItems(HMENU popup) {
    Menu* menu = Menu_FindByHandle(popup);
    // A popup that is not in the program's menu list has no client items, so there is nothing to
    // update.
    if (!menu) return;
    // Each pair holds a reference to the client and one to the item object made for it, both
    // released after the call. A client whose item is removed by an earlier Update is still
    // called, and its item object then answers as disconnected.
    std::vector<std::pair<IDispatch*, IDispatch*>> calls;
    for (size_t i = 0; i < menu->items.size(); ++i) {
        MenuItem* item = menu->items[i].get();
        // Built-in items and items without a client object have no Update to run.
        if (item->IsBuiltIn() || !item->Owner()) continue;
        const UINT id = GetMenuItemID(menu->handle, static_cast<int>(i));
        if (id == 0 || id == static_cast<UINT>(-1)) continue;
        item->Owner()->AddRef();
        calls.emplace_back(item->Owner(), MakeMenuItemObject(menu, item));
    }
    // The clients may change the menu from their Update: the calls run on a list of their own.
    for (auto& [owner, object] : calls) {
        CallClient(owner, L"Update", object);
        if (object) object->Release();
        owner->Release();
    }
}
