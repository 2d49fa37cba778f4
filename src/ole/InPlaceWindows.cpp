/*
 * Hosts a document window inside a container's site window and lends the container a set of menus.
 * Create nests the document window in the inner frame and that in the hatched frame, SetRects
 * positions all three through Place, and Restore takes the document window out again before the
 * frames are destroyed. Mouse messages run from HatchedProc to Track, which hit-tests, draws the
 * outline and hands the final rectangle to the owner. For the menus, BuildSharedMenu needs `frame`
 * set beforehand, InstallMenu follows it, and RemoveSharedMenu must run while `frame` is still
 * held. The popups belong to the object menu throughout and are only attached to the shared menu.
 */
#include "ole/InPlaceWindows.h"

#include <algorithm>
#include <map>

#include "ole/Menu.h"

namespace {

constexpr const char* kHatchedClass = "ResizeWndClass";
constexpr const char* kInnerClass = "GenericWndClass";

// Null until Create has stored the pointer, so messages sent while the window is being created
// arrive without an object and HatchedProc has to check for that.
InPlaceWindows* WindowsOf(HWND window) {
    return reinterpret_cast<InPlaceWindows*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void RegisterClasses(WNDPROC hatchedProc) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA hatched{};
    hatched.style = CS_HREDRAW | CS_VREDRAW;
    hatched.lpfnWndProc = hatchedProc;
    hatched.cbWndExtra = 4;
    hatched.hInstance = instance;
    hatched.hCursor = LoadCursorA(instance, "HelpCursor");
    if (!hatched.hCursor) hatched.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    hatched.lpszClassName = kHatchedClass;
    RegisterClassA(&hatched); // a class that exists already stays as it is
    WNDCLASSA inner{};
    inner.style = CS_HREDRAW | CS_VREDRAW;
    inner.lpfnWndProc = DefWindowProcA;
    inner.cbWndExtra = 4;
    inner.hInstance = instance;
    inner.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A class background given as a system colour is the colour index plus one, which keeps index
    // 0 (COLOR_SCROLLBAR) apart from a null brush.
    inner.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_SCROLLBAR + 1));
    inner.lpszClassName = kInnerClass;
    RegisterClassA(&inner);
}

// The handle points of a client rectangle inset by half the border, in the order of the handles.
void HandlePoints(const RECT& client, int32_t border, POINT (&points)[8]) {
    // The inset puts each point at the centre of its painted square: a client of 100 by 100 with
    // border 4 gives (2, 2), (2, 50), (2, 98) and so on, while PaintHatched fills squares 4 wide
    // from 0, 48 and 96.
    RECT r = client;
    InflateRect(&r, -(border / 2), -(border / 2));
    const LONG midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    points[0] = {r.left, r.top};
    points[1] = {r.left, midY};
    points[2] = {r.left, r.bottom};
    points[3] = {r.right, r.top};
    points[4] = {r.right, midY};
    points[5] = {r.right, r.bottom};
    points[6] = {midX, r.top};
    points[7] = {midX, r.bottom};
}

LPCSTR CursorOfHandle(int32_t handle) {
    switch (handle) {
    case 0:
    case 5:
        return IDC_SIZENWSE;
    case 1:
    case 4:
        return IDC_SIZEWE;
    case 2:
    case 3:
        return IDC_SIZENESW;
    case 6:
    case 7:
        return IDC_SIZENS;
    default:
        return IDC_ARROW;
    }
}

// A copy of the menu and its submenus as plain items: texts and commands, no check marks or grey
// states. The copies of submenus are kept in the list (nested ones first), and every copy under
// the menu it copies.
HMENU CopyMenuTree(HMENU menu, std::vector<HMENU>& copies, std::map<HMENU, HMENU>& copyOf) {
    // Recursive: a submenu is copied whole before it is attached, and a submenu whose copy fails
    // is left out. Once attached with MF_POPUP, a copy is destroyed along with its parent menu.
    HMENU copy = CreatePopupMenu();
    if (!copy) return nullptr;
    copyOf[menu] = copy;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        if (HMENU sub = GetSubMenu(menu, i)) {
            HMENU subCopy = CopyMenuTree(sub, copies, copyOf);
            if (!subCopy) continue;
            AppendMenuA(copy, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(subCopy), text);
            copies.push_back(subCopy);
            continue;
        }
        // GetMenuItemID gives the command id, which is 0 for a plain separator, and -1 when there
        // is no command; both become a separator in the copy, so positions still match the source.
        const UINT command = GetMenuItemID(menu, i);
        if (command == 0 || command == static_cast<UINT>(-1))
            AppendMenuA(copy, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuA(copy, MF_STRING, command, text);
    }
    return copy;
}

} // namespace

InPlaceWindows::InPlaceWindows(InPlaceWindowsOwner* owner) : owner_(owner) {}

// The order matters: RemoveSharedMenu calls the container's frame and detaches the popups, so it
// comes before the frame is released and before the object menu destroys those popups.
InPlaceWindows::~InPlaceWindows() {
    RemoveSharedMenu();
    ReleaseFrame();
    DestroyFrames();
    if (objectMenu_) DestroyMenu(objectMenu_); // with the popups in it
    for (auto it = inPlaceMenus_.rbegin(); it != inPlaceMenus_.rend(); ++it) delete it->menu;
}

bool InPlaceWindows::Create(HWND documentWindow, HWND siteWindow) {
    border_ = static_cast<int32_t>(GetProfileIntA("windows", "OleInPlaceBorderWidth", 4));
    RegisterClasses(HatchedProc);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    documentWindow_ = documentWindow;
    siteWindow_ = siteWindow;
    hatched_ = CreateWindowExA(0, kHatchedClass, "", WS_CHILD, 0, 0, 100, 100, siteWindow,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kChildId)), instance, nullptr);
    if (!hatched_) return false;
    // The inner frame leaves the border free on each side of the 100 by 100 hatched frame: with
    // border 4 it is 92 by 92 at (4, 4).
    inner_ = CreateWindowExA(0, kInnerClass, "babi", WS_CHILD, border_, border_, 2 * (50 - border_),
                             2 * (50 - border_), hatched_, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kChildId)),
                             instance, nullptr);
    if (!inner_) {
        DestroyWindow(hatched_);
        hatched_ = nullptr;
        return false;
    }
    // Set only after both windows exist, so a failed Create leaves no window pointing to this
    // object.
    SetWindowLongPtrA(hatched_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(inner_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    MoveWindow(documentWindow, -50, -10, 200, 200, FALSE);
    // The old parent is remembered for Restore. The hatched frame was created without WS_VISIBLE,
    // so nothing inside it appears until ShowFrame shows it.
    oldParent_ = SetParent(documentWindow, inner_);
    ShowWindow(inner_, SW_SHOW);
    ShowWindow(documentWindow, SW_SHOW);
    containerFrame = nullptr;
    uiActive = false;
    shared_ = nullptr;
    return true;
}

// The document window must leave the inner frame before DestroyFrames, because destroying a window
// destroys its children too. It is hidden first so that it does not show up in the old parent, and
// skipped if it no longer exists.
void InPlaceWindows::Restore() {
    if (documentWindow_ && IsWindow(documentWindow_)) {
        ShowWindow(documentWindow_, SW_HIDE);
        SetParent(documentWindow_, oldParent_);
    }
    DestroyFrames();
}

// The frames go without a last resize: their tracking ends first.
void InPlaceWindows::DestroyFrames() {
    // The members are cleared before DestroyWindow because the destruction can send
    // WM_CAPTURECHANGED; Track then finds no hatched_ and returns without calling the owner.
    HWND hatched = hatched_;
    hatched_ = inner_ = nullptr;
    dragging_ = false;
    if (hatched && IsWindow(hatched)) DestroyWindow(hatched);
}

void InPlaceWindows::SetRects(const RECT& position, const RECT& clip) {
    position_ = position;
    clip_ = (clip.left == 0 && clip.top == 0 && clip.right == 0 && clip.bottom == 0) ? position : clip;
    Place();
}

void InPlaceWindows::Place() {
    if (!hatched_) return;
    const int w = position_.right - position_.left, h = position_.bottom - position_.top;
    MoveWindow(hatched_, position_.left, position_.top, w, h, TRUE);
    MoveWindow(inner_, border_, border_, w - 2 * border_, h - 2 * border_, TRUE);
    // AdjustWindowRect tells how far caption and borders reach outside a client area. Shifting by
    // that, and by the border, puts them outside the inner frame, which clips them, and brings the
    // client origin to the hatched frame's corner. With r.left -8 and border 4 the window starts
    // at -12 in the inner frame, which itself starts at 4, so the client begins at 0. The extra
    // 100 keeps the right and bottom edges out of sight.
    RECT r{0, 0, 100, 100};
    AdjustWindowRect(&r, static_cast<DWORD>(GetWindowLongA(documentWindow_, GWL_STYLE)), FALSE);
    MoveWindow(documentWindow_, r.left - border_, r.top - border_, w + 100, h + 100, TRUE);
}

void InPlaceWindows::ShowFrame(int command) {
    if (hatched_) ShowWindow(hatched_, command);
}

HMENU InPlaceWindows::BuildObjectMenu(const InPlaceMenuPlan& plan) {
    // The first plan decides: later calls return the same menu, whatever plan they pass.
    if (objectMenu_) return objectMenu_;
    objectMenu_ = CreateMenu();
    if (!objectMenu_) return nullptr;
    std::map<HMENU, HMENU> copyOf;
    for (const InPlaceMenuSource& source : plan.popups) {
        if (!source.menu) continue;
        std::vector<HMENU> nested;
        HMENU copy = CopyMenuTree(source.menu, nested, copyOf);
        if (!copy) continue;
        AppendMenuA(objectMenu_, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(copy), source.title.c_str());
        objectPopups_.push_back(copy);
    }
    for (const auto& [menuId, original] : plan.tracked) {
        // Looked up by the original handle, so nested submenus are found as well as top popups. A
        // menu that was not copied gets no entry.
        const auto found = copyOf.find(original);
        if (found == copyOf.end()) continue;
        // The copy is reached through this list only: with no parent it is not one of the bar's
        // menus that a lookup by menu id finds.
        Menu* menu = new Menu;
        menu->handle = found->second;
        menu->menuId = menuId;
        // One entry for each menu position, so that index and position agree.
        for (int i = GetMenuItemCount(found->second); i > 0; --i)
            menu->items.push_back(std::make_unique<MenuItem>(true, nullptr));
        inPlaceMenus_.push_back(InPlaceMenu{menuId, menu});
    }
    if (plan.wordProcessorItems && !objectPopups_.empty()) {
        // The first popup copied is taken as the Edit menu, so the plan has to list Edit first.
        HMENU edit = objectPopups_.front();
        UINT before = 58; // Get 3D Model, else Insert Graphic
        if (GetMenuState(edit, before, MF_BYCOMMAND) == static_cast<UINT>(-1)) before = 63;
        static const struct {
            UINT command;
            const char* text;
        } kItems[] = {{0, nullptr},
                      {59, "Insert Sequence Number"},
                      {60, "Insert Cross Reference"},
                      {61, "Go Back"},
                      {62, "Go Forward"}};
        // Every item goes in before the same anchor command, so they end up in table order:
        // separator, 59, 60, 61, 62, then the anchor.
        for (const auto& item : kItems) {
            if (item.command == 0)
                InsertMenuA(edit, before, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr);
            else
                InsertMenuA(edit, before, MF_BYCOMMAND | MF_STRING, item.command, item.text);
        }
        // The tracked copy of the Edit menu must grow with it. The entries are all constructed
        // alike, so adding them at the end is enough to match the new count.
        for (InPlaceMenu& copy : inPlaceMenus_)
            if (copy.menu->handle == edit)
                while (static_cast<int>(copy.menu->items.size()) < GetMenuItemCount(edit))
                    copy.menu->items.push_back(std::make_unique<MenuItem>(true, nullptr));
    }
    return objectMenu_;
}

bool InPlaceWindows::BuildSharedMenu(const InPlaceMenuPlan& plan) {
    HMENU object = BuildObjectMenu(plan);
    if (!object || !frame) return false;
    shared_ = CreateMenu();
    if (!shared_) return false;
    // The widths start at zero; the container fills in its own groups (0, 2 and 4) during
    // InsertMenus, and Merge relies on them to find its positions.
    widths_ = OLEMENUGROUPWIDTHS{};
    if (frame->InsertMenus(shared_, &widths_) != S_OK) {
        DestroyMenu(shared_);
        shared_ = nullptr;
        return false;
    }
    // The object menu has no separators: its popups form the Edit group after the File group.
    Merge(shared_, object, widths_, 1);
    // Made after Merge because it needs the widths of both sides. If it fails, shared_ stays set
    // and RemoveSharedMenu does the cleanup.
    descriptor_ = OleCreateMenuDescriptor(shared_, &widths_);
    return descriptor_ != nullptr;
}

void InPlaceWindows::Merge(HMENU shared, HMENU source, OLEMENUGROUPWIDTHS& widths, int group) {
    int position = 0;
    // Example: container widths {1, 0, 2, 0, 1, 0}, group 1, source A, B, separator, C. A and B go
    // to positions 1 and 2 and width[1] becomes 2; the separator skips the two Container items, so
    // C goes to position 5 and width[3] becomes 1.
    for (int g = 0; g < group; ++g) position += static_cast<int>(widths.width[g]);
    LONG count = 0;
    const int items = GetMenuItemCount(source);
    for (int i = 0; i < items; ++i) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_ID;
        if (!GetMenuItemInfoA(source, static_cast<UINT>(i), TRUE, &info)) continue;
        char text[256] = {};
        GetMenuStringA(source, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        if (info.fType & MFT_SEPARATOR) {
            // A separator ends the group; the position skips the other side's next group.
            widths.width[group] = count;
            count = 0;
            if (group < 5) position += static_cast<int>(widths.width[group + 1]);
            group += 2;
            // Past the Help group there is nowhere to merge, so the rest of the source is dropped.
            if (group > 5) return;
            continue;
        }
        // The low byte holds the grey, check and highlight bits, whose values InsertMenuA also
        // takes as MF_ flags; higher bits such as the default-item state are cut off.
        const UINT state = info.fState & 0xFF;
        if (info.hSubMenu) {
            // Skipped entries advance neither position nor count, so the widths cover only what
            // was really inserted.
            if (GetMenuItemCount(info.hSubMenu) <= 0) continue;
            InsertMenuA(shared, static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP | state,
                        reinterpret_cast<UINT_PTR>(info.hSubMenu), text);
        } else if (text[0]) {
            InsertMenuA(shared, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING | state, info.wID, text);
        } else {
            continue;
        }
        ++position;
        ++count;
    }
    if (group <= 5) widths.width[group] = count;
}

void InPlaceWindows::RemoveSharedMenu() {
    if (!shared_) return;
    // Runs backwards because each removal shifts the later positions. RemoveMenu only detaches a
    // popup, whereas DestroyMenu below destroys whatever is still attached; without this loop the
    // object menu would lose its popups.
    for (int i = GetMenuItemCount(shared_) - 1; i >= 0; --i) {
        HMENU sub = GetSubMenu(shared_, i);
        if (sub && std::find(objectPopups_.begin(), objectPopups_.end(), sub) != objectPopups_.end())
            RemoveMenu(shared_, static_cast<UINT>(i), MF_BYPOSITION);
    }
    if (frame) frame->RemoveMenus(shared_);
    DestroyMenu(shared_);
    shared_ = nullptr;
    if (descriptor_) OleDestroyMenuDescriptor(descriptor_);
    descriptor_ = nullptr;
}

HRESULT InPlaceWindows::InstallMenu() {
    return frame ? frame->SetMenu(shared_, descriptor_, documentWindow_) : E_UNEXPECTED;
}

void InPlaceWindows::ReleaseFrame() {
    if (frame) frame->Release();
    if (uiWindow) uiWindow->Release();
    frame = nullptr;
    uiWindow = nullptr;
}

int32_t InPlaceWindows::HitTest(const RECT& client, int32_t border, POINT point) {
    POINT points[8];
    HandlePoints(client, border, points);
    // A hit is less than 5 pixels from the handle point, whatever the border: with handle 5 at
    // (98, 98), (95, 95) hits (9 + 9 = 18) and (94, 95) does not (16 + 9 = 25). On a frame so
    // small that handles overlap, the first in this order wins.
    for (int32_t handle : {0, 1, 2, 6, 7, 3, 4, 5}) {
        const LONG dx = points[handle].x - point.x, dy = points[handle].y - point.y;
        if (dx * dx + dy * dy < 25) return handle;
    }
    return kNoHandle;
}

// Only the edges belonging to the handle move: handle 2 dragged by (-5, 20) turns (10, 10, 110,
// 110) into (5, 10, 110, 130). kNoHandle shifts the whole rectangle and keeps its size.
RECT InPlaceWindows::Dragged(RECT r, int32_t handle, int32_t dx, int32_t dy) {
    switch (handle) {
    case 0:
        r.left += dx;
        r.top += dy;
        break;
    case 1:
        r.left += dx;
        break;
    case 2:
        r.left += dx;
        r.bottom += dy;
        break;
    case 3:
        r.right += dx;
        r.top += dy;
        break;
    case 4:
        r.right += dx;
        break;
    case 5:
        r.right += dx;
        r.bottom += dy;
        break;
    case 6:
        r.top += dy;
        break;
    case 7:
        r.bottom += dy;
        break;
    default:
        OffsetRect(&r, dx, dy);
        break;
    }
    return r;
}

void InPlaceWindows::PaintHatched(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    // The low bytes EE, DD, BB and 77 each have two zero bits that move one place per row, which
    // draws diagonal lines; the pattern repeats after four rows.
    static const WORD kRows[8] = {0xFFEE, 0xFFDD, 0xFFBB, 0xFF77, 0xFFEE, 0xFFDD, 0xFFBB, 0xFF77};
    // Each row is one byte of pattern padded with 0xFF to 16 bits, low byte first in memory.
    BYTE bits[16];
    for (int i = 0; i < 8; ++i) {
        bits[2 * i] = static_cast<BYTE>(kRows[i] & 0xFF);
        bits[2 * i + 1] = 0xFF;
    }
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, bits);
    HBRUSH hatch = pattern ? CreatePatternBrush(pattern) : nullptr;
    if (hatch) FillRect(dc, &client, hatch);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const LONG b = border_;
    const LONG midX = (client.left + client.right - b) / 2, midY = (client.top + client.bottom - b) / 2;
    const POINT corners[8] = {{client.left, client.top},        {client.right - b, client.top},
                              {client.left, client.bottom - b}, {client.right - b, client.bottom - b},
                              {midX, client.top},               {midX, client.bottom - b},
                              {client.left, midY},              {client.right - b, midY}};
    for (const POINT& at : corners) {
        RECT square{at.x, at.y, at.x + b, at.y + b};
        FillRect(dc, &square, black);
    }
    RECT frameRect = client;
    // Puts the one-pixel line on the innermost pixel of the border: with border 4 it lies at 3,
    // right beside the inner frame that starts at 4.
    InflateRect(&frameRect, -(b - 1), -(b - 1));
    FrameRect(dc, &frameRect, black);
    if (hatch) DeleteObject(hatch);
    if (pattern) DeleteObject(pattern);
    EndPaint(window, &paint);
}

void InPlaceWindows::DrawOutline(POINT at) {
    HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    if (!dc) return;
    // Drawing the same line twice in this mode restores the screen, so each outline has to be
    // erased by a second call with the same point, while handle_ and down_ are unchanged.
    SetROP2(dc, R2_NOTXORPEN);
    RECT site;
    GetWindowRect(siteWindow_, &site);
    IntersectClipRect(dc, site.left, site.top, site.right, site.bottom);
    RECT r;
    GetClientRect(hatched_, &r);
    InflateRect(&r, -border_, -border_);
    r = Dragged(r, handle_, at.x - down_.x, at.y - down_.y);
    // The first corner is repeated because Polyline does not close the figure.
    POINT corners[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
    MapWindowPoints(hatched_, nullptr, corners, 5);
    Polyline(dc, corners, 5);
    DeleteDC(dc);
}

void InPlaceWindows::Track(UINT message, LPARAM lParam) {
    if (!hatched_) return;
    // The words are read as signed because captured mouse positions can lie left of or above the
    // frame: 0xFFFB means -5.
    const POINT mouse{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    switch (message) {
    case WM_MOUSEMOVE:
        if (dragging_) {
            previous_ = current_;
            current_ = mouse;
            // The first call erases the outline drawn last, the second draws the new one.
            DrawOutline(previous_);
            DrawOutline(current_);
        } else {
            RECT client;
            GetClientRect(hatched_, &client);
            handle_ = HitTest(client, border_, mouse);
            SetCursor(LoadCursorA(nullptr, CursorOfHandle(handle_)));
        }
        break;
    case WM_LBUTTONDOWN: {
        down_ = previous_ = current_ = mouse;
        dragging_ = true;
        RECT client;
        GetClientRect(hatched_, &client);
        // The handle must be known before the first outline is drawn, and it stays fixed for the
        // whole drag. The capture keeps the moves coming when the mouse leaves the frame.
        handle_ = HitTest(client, border_, mouse);
        SetCapture(hatched_);
        DrawOutline(current_);
        break;
    }
    case WM_LBUTTONUP:
        dragging_ = false;
        // ReleaseCapture sends WM_CAPTURECHANGED, and that case does the resize; a drag that ends
        // because another window takes the capture goes the same way.
        ReleaseCapture();
        break;
    case WM_CAPTURECHANGED: {
        dragging_ = false;
        // Erases the last outline before the frame is moved.
        DrawOutline(current_);
        RECT r;
        GetClientRect(hatched_, &r);
        MapWindowPoints(hatched_, siteWindow_, reinterpret_cast<POINT*>(&r), 2);
        // The outer frame is changed here, in site coordinates: a frame at (10, 20, 310, 220) with
        // handle 5 dragged by (20, 10) is reported as (10, 20, 330, 230).
        r = Dragged(r, handle_, current_.x - down_.x, current_.y - down_.y);
        if (owner_) owner_->ResizeFromBorder(r);
        break;
    }
    default:
        break;
    }
}

LRESULT CALLBACK InPlaceWindows::HatchedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    InPlaceWindows* windows = WindowsOf(window);
    switch (message) {
    case WM_PAINT:
        if (!windows) break;
        windows->PaintHatched(window);
        return 0;
    case WM_NCHITTEST:
        // The whole window counts as client area, so the mouse arrives as the client messages that
        // Track handles.
        return HTCLIENT;
    case WM_SETCURSOR:
        // Not passed to DefWindowProcA, which would put the class cursor back over the one Track
        // has set for the handle.
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (windows) windows->Track(message, lParam);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
