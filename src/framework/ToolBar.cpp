// The tool palette: construction and the registry of live palettes, creation in a frame window,
// showing, moving and sizing, the placement kept in the preferences and the torn-off copies.
#include "framework/ToolBar.h"

#include <algorithm>
#include <set>

#include "framework/AppFrame.h"
#include "framework/Port.h"

namespace {

// Holds every VwToolBar from constructor to destructor without owning it. The set is ordered by
// address, so loops over it do not follow the order of creation.
std::set<VwToolBar*>& Registry() {
    static std::set<VwToolBar*> live;
    return live;
}

ToolBarHost& ToolBarHostOf() {
    static ToolBarHost host;
    return host;
}

constexpr DWORD kFrameStyle = WS_POPUP | WS_DLGFRAME;
constexpr DWORD kFrameExStyle = WS_EX_PALETTEWINDOW;

// Title "Tools" and name "Main" give ToolBars\Tools\Main. The title is part of the key, so a
// palette with a changed title reads and writes another section.
std::string PlacementSection(const std::string& title, const char* name) {
    return "ToolBars\\" + title + "\\" + name;
}

int32_t ReadInt(const std::string& section, const char* value, int32_t fallback) {
    // The host's functions take the value name first and the section last, the reverse of these
    // helpers. Without a reader the fallback is the answer; without a writer nothing is stored.
    return ToolBarHostOf().readInt ? ToolBarHostOf().readInt(value, fallback, section.c_str()) : fallback;
}
bool ReadBool(const std::string& section, const char* value, bool fallback) {
    return ToolBarHostOf().readBool ? ToolBarHostOf().readBool(value, fallback, section.c_str()) : fallback;
}
void WriteInt(const std::string& section, const char* value, int32_t v) {
    if (ToolBarHostOf().writeInt) ToolBarHostOf().writeInt(value, v, section.c_str());
}
void WriteBool(const std::string& section, const char* value, bool v) {
    if (ToolBarHostOf().writeBool) ToolBarHostOf().writeBool(value, v, section.c_str());
}

// The value names of a placement.
constexpr const char* kHorizontal = "Palette Horizontal Pos";
constexpr const char* kVertical = "Palette Vertical Pos";
constexpr const char* kDocked = "Palette Docked";
constexpr const char* kVisible = "Palette Visible";
constexpr const char* kDockedHorizontal = "Palette Docked Horizontal Pos";
constexpr const char* kDockedVertical = "Palette Docked Vertical Pos";
constexpr const char* kMinimized = "Palette Minimized";
constexpr const char* kSubpaletteItem = "Subpalette Item";

} // namespace

void ToolBar_SetHost(const ToolBarHost& host) {
    ToolBarHostOf() = host;
}

int32_t Palette_GetCaptionHeight() {
    // At least 10 pixels: a system small caption of 20 gives 19, one of 8 gives 10.
    return std::max(10, GetSystemMetrics(SM_CYSMCAPTION) - 1);
}

int32_t& Dialog_PoppedItem() {
    static int32_t popped = kNoItem;
    return popped;
}

// --- Registry ---------------------------------------------------------------------------------------

VwToolBar* Palette_IsRegistered(const VwToolBar* palette) {
    // The pointer is compared but not dereferenced, so a caller may ask about a palette that has
    // been deleted meanwhile.
    auto found = Registry().find(const_cast<VwToolBar*>(palette));
    return found == Registry().end() ? nullptr : *found;
}

VwToolBar* Palette_FindByCommand(HWND mainArea, int32_t command) {
    for (VwToolBar* palette : Registry())
        if (palette->MainAreaWindow() == mainArea && palette->ToggleCommand() == command) return palette;
    return nullptr;
}

VwToolBar* Palette_FromWindow(HWND window) {
    // A palette whose window does not exist yet holds null and would otherwise match a null
    // argument.
    if (!window) return nullptr;
    for (VwToolBar* palette : Registry())
        if (palette->Window() == window) return palette;
    return nullptr;
}

VwToolBar* Palette_FromFrame(HWND window) {
    if (!window) return nullptr;
    for (VwToolBar* palette : Registry())
        if (palette->FrameWindow() == window) return palette;
    return nullptr;
}

void Palette_NotifyDocumentChanged(void* document) {
    // Works on a copy, because a palette's reaction may create or delete palettes and so change
    // the registry. The check before each call skips those deleted on the way; those created
    // meanwhile are not told.
    const std::vector<VwToolBar*> palettes = Palette_All();
    for (VwToolBar* palette : palettes)
        if (Palette_IsRegistered(palette)) palette->DocumentChanged(document);
}

std::vector<VwToolBar*> Palette_All() {
    return {Registry().begin(), Registry().end()};
}

PaletteFrameDisabler::PaletteFrameDisabler() {
    for (VwToolBar* palette : Registry()) {
        HWND frame = palette->FrameWindow();
        // Takes just the frames that are enabled now. A nested disabler therefore finds them
        // disabled, remembers none of them and leaves the enabling to the outer one.
        if (palette->Window() && GetParent(palette->Window()) && frame && IsWindowEnabled(frame)) {
            EnableWindow(frame, FALSE);
            disabled_.push_back(frame);
        }
    }
}

PaletteFrameDisabler::~PaletteFrameDisabler() {
    // A frame can have been destroyed while the box was up.
    for (HWND frame : disabled_)
        if (IsWindow(frame)) EnableWindow(frame, TRUE);
}

int Palette_MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    // Lives until MessageBoxA has returned, so the frames stay disabled for as long as the box is
    // open.
    PaletteFrameDisabler disabler;
    return MessageBoxA(owner, text, caption, type);
}

// --- Life ---------------------------------------------------------------------------------------------

VwToolBar::VwToolBar(int32_t templateId) : VwDialog(templateId) {
    Registry().insert(this);
}

VwToolBar::~VwToolBar() {
    // Leaves the registry first, so that nothing called during the teardown can find this palette
    // by window or command.
    Registry().erase(this);
    // The other side's link is cleared just when it still points here, since SetTornOffCopy may
    // have joined it to another palette meanwhile.
    if (tornOffCopy_ && tornOffCopy_->tornOffSource_ == this) tornOffCopy_->tornOffSource_ = nullptr;
    if (tornOffSource_ && tornOffSource_->tornOffCopy_ == this) tornOffSource_->tornOffCopy_ = nullptr;
    for (auto& [item, entry] : subPalettes_)
        if (entry.owned) delete entry.palette;
    subPalettes_.clear();
    Float(false); // a docked palette's windows go with its frame
    CloseWindow();
}

void VwToolBar::SetCollectionContext(VwDockSite* site, HWND dockParent, HWND mainArea, HWND bottomLimit) {
    dockSite_ = site;
    dockParent_ = dockParent;
    mainArea_ = mainArea;
    bottomLimit_ = bottomLimit;
}

void VwToolBar::SetTornOffCopy(VwToolBar* copy) {
    tornOffCopy_ = copy;
    // The copy needs the way back: SingleRadioGroupValue and RestorePlacement read its chosen item
    // through its source's owner.
    if (copy) copy->tornOffSource_ = this;
}

bool VwToolBar::CreateInFrame(int32_t mode) {
    mode_ = mode;
    return Create(mode, 0) != nullptr;
}

void VwToolBar::EnsureInitialized() {
    if (initialised_ || !window_) return;
    // Set before the message goes out, so that a handler which comes back here does not send it
    // again. SendMessageA returns after the handling, so the items can be used straight
    // afterwards.
    initialised_ = 1;
    SendMessageA(window_, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(this));
}

void VwToolBar::CloseWindow() {
    // A floating palette tears down its port, window and frame itself and nulls the pointers, so
    // the base class's CloseWindow below finds no window or port left. A docked one goes directly
    // to the base class.
    if (floating_) {
        if (port_) {
            port_->DetachWindow();
            delete port_;
            port_ = nullptr;
        }
        if (window_) {
            Show(false);
            KillTimer(window_, kDialogIdleTimer);
            // DestroyWindow still sends messages to the window procedures, so the stored pointers
            // are cleared from both windows before either is destroyed.
            SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        }
        if (frame_) SetWindowLongPtrA(frame_, GWLP_USERDATA, 0);
        if (window_) DestroyWindow(window_);
        window_ = nullptr;
        if (frame_) DestroyWindow(frame_);
        frame_ = nullptr;
    }
    VwDialog::CloseWindow();
}

// --- Creation in the frame ------------------------------------------------------------------------------

void VwToolBar::ApplyTitle(int32_t mode) {
    // Sizes the frame around the window's client area. With a client height of 60 and a caption of
    // 19, mode 1 puts the window at y 19 and makes the frame 79 high plus borders. Mode 2 makes
    // the window itself taller by the strip and leaves it at y 0.
    if (!window_ || !frame_) return;
    RECT c{};
    GetClientRect(window_, &c);
    RECT a = c;
    AdjustWindowRectEx(&a, kFrameStyle, FALSE, kFrameExStyle);
    const int32_t y = mode == 1 ? Palette_GetCaptionHeight() : 0;
    const int32_t strip = mode == 2 ? kPaletteStripHeight : 0;
    MoveWindow(frame_, 50, 50, a.right - a.left, a.bottom - a.top + strip + y, FALSE);
    MoveWindow(window_, 0, y, c.right, c.bottom + strip, FALSE);
    POINT cursor{};
    // The cursor position is read before the window is shown and set again afterwards, so that
    // showing it leaves the pointer in place.
    GetCursorPos(&cursor);
    ShowWindow(window_, SW_SHOWNA);
    SetCursorPos(cursor.x, cursor.y);
    if (mode == 2)
        for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT r{};
            GetWindowRect(child, &r);
            // MoveWindow takes a child's place in its parent's client coordinates, while
            // GetWindowRect answers in screen coordinates. The shift then clears the strip at the
            // top of the window.
            MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
            MoveWindow(child, r.left, r.top + kPaletteStripHeight, r.right - r.left, r.bottom - r.top, FALSE);
        }
    InvalidateRect(window_, nullptr, TRUE);
}

void VwToolBar::AfterInit() {
    BuildItemImages();
    // Sub-palettes keep their layout. For others the window fills the frame below the caption: a
    // client area of 120 x 200 with a caption of 19 gives a window of 120 x 181 at y 19.
    if (owner_ || !frame_ || !window_) return;
    RECT client{};
    GetClientRect(frame_, &client);
    const int32_t caption = Palette_GetCaptionHeight();
    MoveWindow(window_, 0, caption, client.right, client.bottom - caption, TRUE);
}

void VwToolBar::SetSize(int32_t width, int32_t height) {
    if (!window_) return;
    RECT r{};
    GetWindowRect(window_, &r);
    HWND parent = GetParent(window_);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    MoveWindow(window_, r.left, r.top, width, height, TRUE);
    if (!floating_ || !frame_) return;
    // Starting at 0 makes the frame include the space before the window, such as the caption: a
    // window at (0, 19) sized 100 x 60 needs 100 x 79 inside the borders.
    RECT outer{0, 0, r.left + width, r.top + height};
    AdjustWindowRectEx(&outer, kFrameStyle, FALSE, kFrameExStyle);
    RECT frame{};
    GetWindowRect(frame_, &frame);
    MoveWindow(frame_, frame.left, frame.top, outer.right - outer.left, outer.bottom - outer.top - 4, TRUE);
}

// --- Showing and moving ----------------------------------------------------------------------------------

bool VwToolBar::IsActive() {
    if (!window_ || !GetParent(window_)) return false;
    // A floating palette is shown and hidden through its frame, a docked one through its own
    // window, so visibility is asked of the same window that Show changes.
    return IsWindowVisible(floating_ ? frame_ : window_) != 0;
}

void VwToolBar::Show(bool show) {
    if (show) {
        EnsureInitialized();
        RECT bounds{};
        if (frame_ && GetWindowRect(frame_, &bounds)) {
            ShortRect area;
            Screen_GetPaletteArea(area, true);
            // The caption strip alone decides. With a caption of 19, a frame at top -30 has its
            // strip from -30 to -11, which misses a screen area starting at 0, so the palette is
            // moved although its body may be visible. One shared pixel is enough to leave it where
            // it is.
            const RECT strip{bounds.left, bounds.top, bounds.right, bounds.top + Palette_GetCaptionHeight()};
            const RECT screen{area.left, area.top, area.right, area.bottom};
            RECT common{};
            if (!IntersectRect(&common, &strip, &screen)) {
                RECT main{};
                // The new place is 50 pixels inside the in-place frame or else the MDI client;
                // with neither, the rectangle stays zero and the palette goes to (50, 50).
                HWND area = App_InPlaceFrameWindow() ? App_InPlaceFrameWindow() : App_MdiClient();
                if (area) GetWindowRect(area, &main);
                MoveTo(static_cast<int16_t>(main.top + 50), static_cast<int16_t>(main.left + 50));
            }
        }
    }
    if (window_ && GetParent(window_)) ShowWindow(floating_ ? frame_ : window_, show ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (show && window_ && GetParent(window_)) {
        // A palette whose owner is not itself a palette goes above all ordinary windows; others
        // just come to the top. Neither case activates the window, so the keyboard focus stays
        // where it was.
        const bool topmost = owner_ && !owner_->IsPalette();
        SetWindowPos(GetParent(window_), topmost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void VwToolBar::MoveTo(int16_t v, int16_t h) {
    // The vertical value comes first here, as in ShortPoint, but MoveWindow wants the horizontal
    // one first. The size is kept.
    if (!frame_) return;
    RECT r{};
    GetWindowRect(frame_, &r);
    MoveWindow(frame_, h, v, r.right - r.left, r.bottom - r.top, TRUE);
}

ShortPoint VwToolBar::GetPosition() {
    RECT r{};
    if (!frame_ || !GetWindowRect(frame_, &r)) return ShortPoint{0, 0};
    return ShortPoint{static_cast<int16_t>(r.top), static_cast<int16_t>(r.left)};
}

void VwToolBar::Idle(const ShortPoint& screenPoint) {
    if (IsActive()) {
        ClampRangedItems();
        Point local;
        if (port_) Port_GlobalToLocal(port_, local, screenPoint);
        // Clears the highlight once the pointer has left the highlighted item; a new item is not
        // highlighted here.
        if (FindItem(local, true) != hoverItem_) SetHoverItem(kNoItem);
        OnIdle();
    }
    // Runs for hidden palettes too, outside the test above.
    WriteChangedBoundItems();
}

void VwToolBar::DoubleClick(const Point& local) {
    // Items keep their own double clicks; just the empty area switches between docked and
    // floating.
    if (FindItem(local, true) != kNoItem) return;
    if (floating_)
        DockAtDefault();
    else
        Float(true);
}

bool VwToolBar::CanDock() {
    return true;
}
bool VwToolBar::IsSubpalette() {
    return owner_ != nullptr;
}
void VwToolBar::SetCurrentItem(int32_t, bool) {}
int32_t VwToolBar::GetCurrentItem() {
    return kNoItem;
}
bool VwToolBar::CanStartDragAt(const Point&) {
    return true;
}

void VwToolBar::ShowTornOffCopy() {
    VwToolBar* copy = tornOffCopy_;
    if (!copy) return;
    // A copy that is already visible keeps the place it has. A hidden one is put 10 pixels above
    // its sub-palette's origin, so an origin at v 200 gives 190.
    if (!copy->IsActive() && copy->Window() && owner_) {
        for (auto& [item, entry] : Owner()->subPalettes_) {
            // Compared by template id, because the copy is a different object from the palette in
            // the owner's entry.
            if (entry.palette->TemplateId() != copy->TemplateId()) continue;
            const ShortPoint at = Owner()->GetSubPaletteOrigin(item, copy);
            copy->MoveTo(static_cast<int16_t>(at.v - (owner_ ? 10 : 0)), at.h);
            break;
        }
        copy->AfterInit(); // fits the palette into its frame again
    }
    copy->Show(true);
}

// --- Placement ----------------------------------------------------------------------------------------------

int32_t VwToolBar::SingleRadioGroupValue() {
    // An item can be stored for one radio group; with none or several the answer is kNoItem. A
    // torn-off copy answers with the choice kept in its source's entry at the owner, not with its
    // own bound value.
    if (boundRadios_.size() != 1) return kNoItem;
    if (tornOffSource_ && tornOffSource_->Owner()) {
        auto& entries = tornOffSource_->Owner()->subPalettes_;
        for (auto& [item, entry] : entries)
            if (entry.palette == tornOffSource_) return entry.chosen;
        return kNoItem;
    }
    return *boundRadios_.front().value;
}

void VwToolBar::SavePlacement(const char* name, bool visible, bool floating) {
    if (owner_ || !port_) return;
    const std::string section = PlacementSection(title_, name);
    const ShortPoint at = GetPosition();
    WriteInt(section, kHorizontal, at.h);
    WriteInt(section, kVertical, at.v);
    // Stored as docked, the opposite of the floating flag; ReadPlacement and RestorePlacement turn
    // it round again.
    WriteBool(section, kDocked, !floating);
    WriteBool(section, kVisible, visible);
    POINT docked{0, 0};
    // The docked place is kept in the parent's client coordinates, so it stays valid when the main
    // window moves. A floating palette stores (0, 0).
    if (!floating_ && window_) {
        RECT r{};
        GetWindowRect(window_, &r);
        docked = {r.left, r.top};
        ScreenToClient(GetParent(window_), &docked);
    }
    WriteInt(section, kDockedHorizontal, docked.x);
    WriteInt(section, kDockedVertical, docked.y);
    WriteBool(section, kMinimized, rolledUpHeight_ != 0);
    WriteInt(section, kSubpaletteItem, SingleRadioGroupValue());
}

void VwToolBar::ReadPlacement(const char* name, PalettePlacement& record) {
    // The defaults go in first and then serve as fallbacks for missing values. The docked place is
    // the exception: -1 marks it as not stored.
    record = defaultPlacement_;
    record.dockedH = record.dockedV = -1;
    const std::string section = PlacementSection(title_, name);
    record.h = static_cast<int16_t>(ReadInt(section, kHorizontal, record.h));
    record.v = static_cast<int16_t>(ReadInt(section, kVertical, record.v));
    record.visible = ReadBool(section, kVisible, record.visible != 0) ? 1 : 0;
    record.floating = ReadBool(section, kDocked, record.floating == 0) ? 0 : 1;
    record.rolledUp = ReadBool(section, kMinimized, record.rolledUp != 0) ? 1 : 0;
    record.dockedH = ReadInt(section, kDockedHorizontal, record.dockedH);
    record.dockedV = ReadInt(section, kDockedVertical, record.dockedV);
    record.subpaletteItem = ReadInt(section, kSubpaletteItem, record.subpaletteItem);
}

int32_t VwToolBar::DefaultSubpaletteItem() {
    // The palette's own default wins over its first bitmap item; with neither there is no choice.
    if (defaultPlacement_.subpaletteItem != kNoItem) return defaultPlacement_.subpaletteItem;
    if (!bitmapItems_.empty()) return bitmapItems_.begin()->first;
    return kNoItem;
}

void VwToolBar::RestorePlacement(const char* name, const PalettePlacement& record) {
    const std::string section = PlacementSection(title_, name);
    // Stored values win and the record fills the gaps: a stored horizontal position of 40 beats
    // 100 in the record.
    const int32_t h = ReadInt(section, kHorizontal, record.h), v = ReadInt(section, kVertical, record.v);
    MoveTo(static_cast<int16_t>(v), static_cast<int16_t>(h));
    const bool visible = ReadBool(section, kVisible, record.visible != 0);
    const bool docked = ReadBool(section, kDocked, record.floating == 0);
    // Done for hidden palettes too, and before docking and before the choice below, which both
    // work on initialised items.
    EnsureInitialized();
    if (visible) {
        // When Dock refuses, the palette takes the floating branch. The rolled-up state is
        // restored in that branch alone.
        if (docked && Dock(0, ReadInt(section, kDockedHorizontal, -1), ReadInt(section, kDockedVertical, -1))) {
            Show(true);
        } else {
            // A palette that cannot dock where it was docked floats at the docking area's corner.
            RECT area{};
            if (docked && mainArea_ && GetWindowRect(mainArea_, &area))
                MoveTo(static_cast<int16_t>(area.top), static_cast<int16_t>(area.left));
            Show(true);
            Float(true);
            if (ReadBool(section, kMinimized, false)) ToggleRollUp(true);
        }
    }
    const int32_t item = ReadInt(section, kSubpaletteItem, DefaultSubpaletteItem());
    // A torn-off copy takes its choice from its source's owner and writes it straight to the bound
    // value; another palette goes through ItemChanged, as if the item had been chosen there.
    if (boundRadios_.size() == 1) {
        if (tornOffSource_ && tornOffSource_->Owner()) {
            const int32_t chosen = tornOffSource_->Owner()->GetSubPaletteValue(tornOffSource_);
            *boundRadios_.front().value = chosen;
        } else if (item != kNoItem) {
            ItemChanged(item);
        }
    }
    // A sub-palette's choice is read from the section of its own title, since SavePlacement does
    // not write for palettes that have an owner.
    for (auto& [owner, entry] : subPalettes_) {
        const std::string subSection = PlacementSection(entry.palette->Title(), name);
        // Its buttons exist only once it is initialised; before that a palette without a
        // default item of its own (Symbols) would fall back to no choice instead of its first.
        entry.palette->EnsureInitialized();
        entry.chosen = ReadInt(subSection, kSubpaletteItem, entry.palette->DefaultSubpaletteItem());
    }
    // Comes last, so that the images are refreshed with the choices just read.
    RefreshOwnerImages();
}
