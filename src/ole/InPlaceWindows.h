// The windows and menus of one in-place activation of a served drawing: the hatched frame with
// its eight resize handles in the container's site window, the inner frame that the document
// window is re-parented into, the object menu copied from the program's menus and its merge into
// the container's shared menu by the OLE menu-merging protocol.
#pragma once

#include <ole2.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Menu;

// What the hatched frame tells the drawing it holds.
class InPlaceWindowsOwner {
public:
    virtual ~InPlaceWindowsOwner() = default;
    // The user dragged the hatched frame (or one of its handles) to the rectangle, in the site
    // window's client coordinates.
    virtual void ResizeFromBorder(const RECT& rectangle) = 0;
};

// One popup of the program's menus that the object menu copies, under its title.
struct InPlaceMenuSource {
    std::string title;
    HMENU menu = nullptr;
};

// What the object menu is built from: the popups it copies, the program menus (by menu id and
// handle, nested ones among them) whose copies get a `Menu` of their own so that the menu update
// can act on them, and the items the copies get besides.
struct InPlaceMenuPlan {
    std::vector<InPlaceMenuSource> popups;
    std::vector<std::pair<int16_t, HMENU>> tracked;
    // The word-processor items (Insert Sequence Number, Insert Cross Reference, Go Back, Go
    // Forward) in the Edit copy.
    bool wordProcessorItems = false;
};

// The in-place copy of one program menu, which stands in for the program's menu of that id
// while the menu state is brought up to date.
struct InPlaceMenu {
    int16_t menuId = 0;
    Menu* menu = nullptr; // owned
};

class InPlaceWindows {
public:
    // Handles: 0 left top, 1 left middle, 2 left bottom, 3 right top, 4 right middle, 5 right
    // bottom, 6 top middle, 7 bottom middle; 8 none (the whole frame moves).
    static constexpr int32_t kNoHandle = 8;
    static constexpr UINT kChildId = 0x89;

    explicit InPlaceWindows(InPlaceWindowsOwner* owner);
    ~InPlaceWindows();
    InPlaceWindows(const InPlaceWindows&) = delete;
    InPlaceWindows& operator=(const InPlaceWindows&) = delete;

    // Makes the hatched and inner frames in the site window and lifts the document window into
    // the inner frame.
    bool Create(HWND documentWindow, HWND siteWindow);
    // The document window hidden and given back to its old parent; the frames destroyed.
    void Restore();
    // Keeps the position and clip (a clip of four zeros means the position) and places the windows.
    void SetRects(const RECT& position, const RECT& clip);
    void Place();
    void ShowFrame(int command);

    // The object menu (made once) merged into a new shared menu through the frame's InsertMenus,
    // with its menu descriptor; false when the shared menu or the frame's part cannot be had.
    bool BuildSharedMenu(const InPlaceMenuPlan& plan);
    // The object menu's popups taken out of the shared menu (not destroyed), the frame's
    // RemoveMenus, the shared menu and the descriptor destroyed.
    void RemoveSharedMenu();
    // The shared menu installed in the container's frame for the document window.
    HRESULT InstallMenu();
    // The frame and UI window interfaces given back.
    void ReleaseFrame();

    // Merges the source menu's items into the shared menu from the group on (0 File, 1 Edit, 2
    // Container, 3 Object, 4 Window, 5 Help), after the groups before it: a separator ends a group
    // and skips the other side's next one; the widths of the groups merged are set. The shared
    // menu holds the source's popups themselves.
    static void Merge(HMENU shared, HMENU source, OLEMENUGROUPWIDTHS& widths, int group);

    // The handle at a client point of a hatched frame of that client rectangle and border width.
    static int32_t HitTest(const RECT& client, int32_t border, POINT point);
    // The rectangle changed by a drag of (dx, dy) on the handle.
    static RECT Dragged(RECT rectangle, int32_t handle, int32_t dx, int32_t dy);

    HWND DocumentWindow() const { return documentWindow_; }
    HWND SiteWindow() const { return siteWindow_; }
    HWND HatchedFrame() const { return hatched_; }
    HWND InnerFrame() const { return inner_; }
    int32_t BorderWidth() const { return border_; }
    const RECT& Position() const { return position_; }
    const RECT& Clip() const { return clip_; }
    HMENU SharedMenu() const { return shared_; }
    HMENU ObjectMenu() const { return objectMenu_; }
    // The in-place copies of the tracked program menus, in the plan's order (copies that could
    // not be made are left out).
    const std::vector<InPlaceMenu>& InPlaceMenus() const { return inPlaceMenus_; }
    const OLEMENUGROUPWIDTHS& GroupWidths() const { return widths_; }

    // Kept by the activation: the container's interfaces (one reference each), its frame window
    // and frame information, and whether the activation has its user interface.
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* uiWindow = nullptr;
    HWND containerFrame = nullptr;
    OLEINPLACEFRAMEINFO frameInfo{};
    bool uiActive = false;

    // The hatched frame's mouse tracking (the window procedure hands it the messages).
    void Track(UINT message, LPARAM lParam);

private:
    static LRESULT CALLBACK HatchedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void PaintHatched(HWND window);
    void DrawOutline(POINT at);
    void DestroyFrames();
    HMENU BuildObjectMenu(const InPlaceMenuPlan& plan);

    InPlaceWindowsOwner* owner_;
    HWND documentWindow_ = nullptr;
    HWND siteWindow_ = nullptr;
    HWND oldParent_ = nullptr;
    HWND inner_ = nullptr;
    HWND hatched_ = nullptr;
    int32_t border_ = 4;
    RECT position_{};
    RECT clip_{};
    HMENU objectMenu_ = nullptr;
    std::vector<HMENU> objectPopups_;
    std::vector<InPlaceMenu> inPlaceMenus_;
    HMENU shared_ = nullptr;
    OLEMENUGROUPWIDTHS widths_{};
    HOLEMENU descriptor_ = nullptr;
    POINT down_{}, previous_{}, current_{};
    bool dragging_ = false;
    int32_t handle_ = kNoHandle;
};
