// VwToolBar: a dialog shown as a tool palette, a modeless dialog that floats in a small frame
// window of its own with a small caption (or, for a palette that opens from an item of another
// one, a drag strip). It keeps its placement in the preferences, and every live palette is in
// one process-wide registry. Its items are bitmap buttons (ToolBarItems.h) and an item may carry
// a sub-palette that pops out beside it while the button is held.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Dialog.h"
#include "framework/ToolBarItems.h"

// Where a palette is and how it shows; also the records of the palette collections.
struct PalettePlacement {
    uint8_t visible = 0;
    uint8_t floating = 1;
    int16_t rolledUp = 0;
    int16_t v = -100; // frame top, screen
    int16_t h = -100; // frame left, screen
    int32_t dockedV = -100;
    int32_t dockedH = -100;
    int32_t subpaletteItem = -1;
};

// Optional docking host of a palette collection.
class VwDockSite {
public:
    virtual ~VwDockSite() = default;
    virtual HWND Window() = 0;
    virtual RECT DockRect() = 0;
    virtual void SetContentOffsets(int32_t left, int32_t top, int32_t, int32_t) = 0;
};

// What the palettes need of the preferences; empty entries read the default and write nothing.
struct ToolBarHost {
    int32_t (*readInt)(const char* name, int32_t defaultValue, const char* section) = nullptr;
    bool (*readBool)(const char* name, bool defaultValue, const char* section) = nullptr;
    bool (*writeInt)(const char* name, int32_t value, const char* section) = nullptr;
    bool (*writeBool)(const char* name, bool value, const char* section) = nullptr;
};
void ToolBar_SetHost(const ToolBarHost& host);

// Draws the picture of an item into a device context over the rectangle (0, 0, width, height).
using ItemPicturePainter = void (*)(int32_t item, HDC dc, const RECT& rect);

class VwToolBar : public VwDialog {
public:
    struct SubPaletteEntry {
        VwToolBar* palette;
        int32_t chosen;
        uint8_t owned;
    };

    explicit VwToolBar(int32_t templateId);
    ~VwToolBar() override;

    // --- Overridden slots of the dialog -------------------------------------------------------
    void Show(bool show) override;                                                   // 3
    bool IsActive() override;                                                        // 4 (is shown)
    void MoveTo(int16_t v, int16_t h) override;                                      // 5
    void Idle(const ShortPoint& screenPoint) override;                               // 14
    bool IsPalette() override { return true; }                                       // 16
    void ItemHit(int32_t item) override;                                             // 19
    void AfterRedrawItems() override;                                                // 20 (drag strip)
    void MouseDown(const Point& local) override;                                     // 28
    void MouseMove(const Point& local) override;                                     // 29
    void MouseUp(const Point& local) override;                                       // 30
    void DoubleClick(const Point& local) override;                                   // 31
    bool TryClose(int32_t) override { return true; }                                 // 33
    void SetHoverItem(int32_t item) override;                                        // 37
    void SetPressedItem(int32_t item) override;                                      // 38
    void CloseWindow() override;                                                     // 39
    void AfterInit() override;                                                       // 41 (fit in frame)
    void SetItemDown(int32_t item, bool down) override;                              // 42
    void SetItemOn(int32_t item, bool on) override;                                  // 43
    void SetItemHover(int32_t item, bool hover) override;                            // 44
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;         // 45
    LRESULT ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                        ControlHook* hook) override;                                 // 46
    void MouseRelease() override;                                                    // 48
    void DrawContents() override;                                                    // 49 (frames)
    HWND GetParentWindow(int32_t mode) override;                                     // 50 (frame window)
    void ApplyTitle(int32_t mode) override;                                          // 51 (layout in frame)

    // --- Operations of its own ----------------------------------------------------------------
    virtual bool CanDock();                                                          // 54
    virtual void RestorePlacement(const char* name, const PalettePlacement& record); // 55
    virtual bool IsSubpalette();                                                     // 56
    virtual void ShowTornOffCopy();                                                  // 57
    virtual void SetCurrentItem(int32_t item, bool notify);                          // 58
    virtual int32_t GetCurrentItem();                                                // 59
    virtual bool CanStartDragAt(const Point& local);                                 // 60
    virtual LRESULT FrameWindowProc(UINT message, WPARAM wParam, LPARAM lParam);     // 61

    void SetCollectionContext(VwDockSite* site, HWND dockParent, HWND mainArea, HWND bottomLimit);
    // Creates the windows with a small caption (mode 1) or a drag strip (mode 2), hidden.
    bool CreateWithCaption() { return CreateInFrame(1); }
    bool CreateWithDragStrip() { return CreateInFrame(2); }
    void EnsureInitialized();
    void SetPicturePainter(ItemPicturePainter painter) { painter_ = painter; }

    void SavePlacement(const char* name, bool visible, bool floating);
    void ReadPlacement(const char* name, PalettePlacement& record);
    bool IsFloating() const { return floating_ != 0; }
    void SetSize(int32_t width, int32_t height);
    void ToggleRollUp(bool repaint);
    // Docks at a stored position (kind 0, dock parent's client coordinates), at a drop point
    // (kind 1, screen) or at the default spot (kind 2); false when the palette cannot dock.
    bool Dock(int32_t kind, int32_t x, int32_t y);
    bool Float(bool showFrame);
    void DockAtDefault();
    bool IsDockingAvailable();
    bool IsInDockZone(POINT screen);
    // Right and bottom edges (plus 1) of the docked palettes' bands of the dock parent.
    POINT GetDockedExtent();

    HWND FrameWindow() const { return frame_; }
    HWND MainAreaWindow() const { return mainArea_; }
    VwToolBar* Owner() const { return static_cast<VwToolBar*>(owner_); }
    const std::string& Title() const { return title_; }
    int32_t TemplateId() const { return templateId_; }
    int32_t ToggleCommand() const { return toggleCommand_; }
    void SetToggleCommand(int32_t command) { toggleCommand_ = command; }
    PalettePlacement& DefaultPlacement() { return defaultPlacement_; }
    VwToolBar* TornOffCopy() const { return tornOffCopy_; }
    VwToolBar* TornOffSource() const { return tornOffSource_; }
    void SetTornOffCopy(VwToolBar* copy);
    bool HasRollUpButton();

    // --- Bitmap items ---------------------------------------------------------------------------
    BitmapItem* FindBitmapItem(int32_t item);
    const ItemImage* ItemImageOf(int32_t item);
    void StoreItemImage(int32_t item);
    void RedrawItem(int32_t item);
    void DrawItemFrame(int32_t item);
    // Latches one item of a group of bitmap items and releases the others (-1 releases all).
    void ShowChosenItem(int32_t first, int32_t last, int32_t item);

    // --- Sub-palettes ---------------------------------------------------------------------------
    void AttachSubDialog(int32_t item, VwToolBar* palette, bool owned);
    VwToolBar* GetSubDialog(int32_t item);
    int32_t GetSubPaletteValue(const VwToolBar* palette);
    void SetSubPaletteValue(const VwToolBar* palette, int32_t value);
    const std::map<int32_t, SubPaletteEntry>& SubPalettes() const { return subPalettes_; }
    void ShowSubPalette(int32_t item);
    int32_t OpenSubPaletteItem() const { return openSubPaletteItem_; }
    VwToolBar* FindSubPaletteAt(const Point& local);
    void NotifyOwnerOfChoice(int32_t item);
    void ShowChoiceImage(int32_t ownerItem, VwToolBar* palette, int32_t value);
    void RefreshOwnerImages();
    void ResetTracking();
    bool PointInDragStrip(const Point& local) const;
    void SetStripHilite(bool on);

protected:
    bool CreateInFrame(int32_t mode);
    void BuildItemImages();
    void PaintBitmapItem(HWND window, int32_t item);
    ShortPoint GetSubPaletteOrigin(int32_t item, VwToolBar* palette);
    void PlaceBesideItem(int32_t item, ShortRect& rect);
    void BringToFront();
    ShortPoint GetPosition();
    int32_t DefaultSubpaletteItem();
    int32_t SingleRadioGroupValue();

    // Frame and dragging (ToolBarFrame.cpp).
    void PaintFrameCaption();
    void DrawCaptionButton(HDC dc, int32_t button, bool pressed);
    RECT CaptionButtonRect(int32_t button);
    int32_t CaptionButtonAt(POINT p);
    void BeginDrag();
    void TrackDrag();
    void EndDrag();
    void DrawDragOutline(POINT screen);

    // Docking (ToolBarDock.cpp).
    void MoveMainArea(POINT before, POINT after);
    void RepaintDockArea();
    void FitDockedHeight();
    void DrawDockedFrame(HDC dc);
    POINT anchorOffset_{}; // press point less the client's top-left, for a drop

    HWND frame_ = nullptr;
    VwDockSite* dockSite_ = nullptr;
    HWND dockParent_ = nullptr;
    HWND mainArea_ = nullptr;
    HWND bottomLimit_ = nullptr;
    uint8_t initialised_ = 0;
    uint8_t floating_ = 1;
    int32_t rolledUpHeight_ = 0;
    int32_t toggleCommand_ = 0;
    uint8_t stripHilite_ = 0;
    int32_t mode_ = 1;
    VwToolBar* tornOffCopy_ = nullptr;
    VwToolBar* tornOffSource_ = nullptr;
    PalettePlacement defaultPlacement_;
    ItemPicturePainter painter_ = nullptr;
    std::map<int32_t, std::unique_ptr<BitmapItem>> bitmapItems_;
    std::map<int32_t, SubPaletteEntry> subPalettes_;
    int32_t pressedButton_ = -1;
};

constexpr int32_t kPaletteStripHeight = 10;
// The system small-caption height less 1, at least 10 pixels.
int32_t Palette_GetCaptionHeight();

// The background window of a docking area lives while the area has docked palettes.
void Dock_UpdateBackground(HWND window);
// WM_NCPAINT and an erasing invalidation for a window and all its descendants.
void Window_RepaintTree(HWND window);

// True from the press that starts a palette drag to its release (one drag at a time).
bool Palette_DragInProgress();

// The registry of live palettes.
VwToolBar* Palette_IsRegistered(const VwToolBar* palette);
VwToolBar* Palette_FindByCommand(HWND mainArea, int32_t command);
VwToolBar* Palette_FromWindow(HWND window);
VwToolBar* Palette_FromFrame(HWND window);
void Palette_NotifyDocumentChanged(void* document);
std::vector<VwToolBar*> Palette_All();

// The item of the outermost dialog whose sub-palette a press that is still tracked opened.
int32_t& Dialog_PoppedItem();

// Disables the frame of every shown palette for its life and enables them again at its end.
class PaletteFrameDisabler {
public:
    PaletteFrameDisabler();
    ~PaletteFrameDisabler();
    PaletteFrameDisabler(const PaletteFrameDisabler&) = delete;
    PaletteFrameDisabler& operator=(const PaletteFrameDisabler&) = delete;

private:
    std::vector<HWND> disabled_;
};
int Palette_MessageBox(HWND owner, const char* text, const char* caption, UINT type);
