// VwControl: a scroll-bar control that is a port of its own and reports scroll actions as Mac
// part codes to an action callback; and the small helper that fits a combo box's drop-down.
#pragma once

#include "framework/Port.h"
#include "framework/portable/InputCodes.h"

constexpr int32_t kControlScrollBarKind = 16;
enum ControlType : int32_t { kControlNone = -1, kControlHScrollBar = 33, kControlVScrollBar = 34 };

class VwControl;
using ControlAction = void (*)(VwControl* control, int16_t part);

class VwControl : public VwPort {
public:
    // Kind 16 makes a scroll bar: vertical when variant is 34, or -1 with bounds taller than wide.
    VwControl(VwPort* owner, const Rect& bounds, bool visible, int32_t kind, ControlAction action,
              int32_t variant);
    ~VwControl() override;

    void SetRange(int32_t min, int32_t max);
    void GetRange(int32_t& min, int32_t& max);
    void SetMin(int32_t min);
    void SetMax(int32_t max);
    int32_t GetValue();
    void SetValue(int32_t value);
    void SetPageSize(int32_t page);
    void Show();
    void Hide();
    void Hilite(int32_t state);
    int32_t GetHilite();
    bool IsVisible();
    void SetSize(int32_t width, int32_t height);
    void MoveTo(int32_t x, int32_t y, bool show);
    Rect GetClientBounds();
    Rect GetBounds();
    int16_t TestControl(Point where);
    // WM_HSCROLL / WM_VSCROLL of a scroll-bar child, passed on by the document window procedure.
    static void HandleScroll(HWND window, int32_t scrollCode, int32_t position);

    int32_t controlType = kControlNone;
    ControlAction action = nullptr;

private:
    bool IsScrollBar() const {
        return controlType == kControlHScrollBar || controlType == kControlVScrollBar;
    }
};

// Makes a combo box taller by its items plus one, keeping width and position.
void Combo_FitDropDown(HWND combo);
