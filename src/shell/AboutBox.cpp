/*
 * Runs a modal dialog whose text is painted by the program into one owner-drawn item. AfterInit
 * enlarges the window when its client area is too short for the text, using the same body font
 * that the painting uses. DrawItem prepares an offscreen surface and DrawFace writes the lines
 * from top to bottom, passing a running y from one to the next. The wording comes from one string
 * list by index, except the version text, which is a constant here.
 */
#include "shell/AboutBox.h"

#include "framework/Dialog.h"
#include "framework/FontManager.h"
#include "framework/ResourceStrings.h"
#include "shell/AppMain.h"

#include <windows.h>

#include <string>

namespace {

constexpr int16_t kAboutStrings = 6;
constexpr int32_t kFaceItem = 4;
constexpr const char* kVersionText = "7.0 November 27, 2001";
constexpr COLORREF kProductColor = RGB(0, 0x99, 0x66);
constexpr COLORREF kTextColor = RGB(0, 0, 0x99);
constexpr int32_t kMargin = 12;

std::string Entry(int16_t index) {
    std::string text;
    Rsrc_GetIndString(text, kAboutStrings, index);
    return text;
}

// The face font: the system font's family at a size in screen pixels (the sizes of the face are
// those of a 72-dot screen), for the screen's scale.
HFONT FaceFont(double size, bool bold) {
    // A scale of 15 gives factor 1, so size 15 becomes height -15; a scale of 12 gives 1.25, and
    // 18.75 rounds to -19. The negative sign asks GDI for character height without internal
    // leading. A scale of zero or less falls back to factor 1 instead of being divided by.
    const double factor = App_ScreenScale() > 0 ? 15.0 / App_ScreenScale() : 1.0;
    const int height = -static_cast<int>(size * factor + 0.5);
    return CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
}

// Measures whichever font is selected in the DC, so the result changes with each SelectObject.
int32_t LineHeightOf(HDC dc) {
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    return metrics.tmAscent + metrics.tmDescent + metrics.tmExternalLeading;
}

class AboutBoxDialog : public VwDialog {
public:
    AboutBoxDialog() : VwDialog(kAboutTemplate) {}

    // The face needs 28 lines; a shorter dialog grows and its buttons move down.
    void AfterInit() override {
        HWND window = Window();
        RECT client{};
        GetClientRect(window, &client);
        // With 16-pixel lines, 28 lines need 448; a client height of 400 then grows by 48.
        const int32_t needed = kAboutFaceLines * AboutBox_LineHeight();
        const int32_t grow = needed - (client.bottom - client.top);
        if (grow <= 0) return;
        RECT outer{};
        GetWindowRect(window, &outer);
        MoveWindow(window, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top + grow, TRUE);
        for (int32_t item : {kItemOK, kItemCancel}) {
            HWND button = ItemWindow(item);
            RECT r{};
            GetWindowRect(button, &r);
            // GetWindowRect answers in screen coordinates, but MoveWindow places a child in its
            // parent's client coordinates.
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
            MoveWindow(button, r.left, r.top + grow, r.right - r.left, r.bottom - r.top, TRUE);
        }
        // The earlier client rectangle predates the resize, so it is read again before the face is
        // stretched over the whole area.
        GetClientRect(window, &client);
        MoveWindow(ItemWindow(kFaceItem), 0, 0, client.right, client.bottom, TRUE);
    }

    void DrawItem(int32_t item, const DRAWITEMSTRUCT* draw) override {
        if (item != kFaceItem || !draw) return VwDialog::DrawItem(item, draw);
        const RECT r = draw->rcItem;
        const int w = r.right - r.left, h = r.bottom - r.top;
        // Drawn in an offscreen bitmap, then copied to the window at once.
        HDC mem = CreateCompatibleDC(draw->hDC);
        // Made from the target DC, because a new memory DC holds a monochrome bitmap and would
        // lose the colours.
        HBITMAP bitmap = CreateCompatibleBitmap(draw->hDC, w, h);
        HGDIOBJ oldBitmap = SelectObject(mem, bitmap);
        FillRect(mem, &r, GetSysColorBrush(COLOR_BTNFACE));
        SetBkMode(mem, TRANSPARENT);
        DrawFace(mem, w);
        BitBlt(draw->hDC, r.left, r.top, w, h, mem, 0, 0, SRCCOPY);
        // GDI cannot delete a bitmap that is still selected, so the old one goes back first.
        SelectObject(mem, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(mem);
    }

private:
    // Moves y down by one line of the current font, even when the text is empty.
    static void Line(HDC dc, int32_t x, int32_t& y, const std::string& text, COLORREF color) {
        SetTextColor(dc, color);
        TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
        y += LineHeightOf(dc);
    }

    static void DrawFace(HDC dc, int32_t width) {
        int32_t y = kMargin * 2;
        HFONT name = FaceFont(15 * 1.6, true), base = FaceFont(15, false), small = FaceFont(12, false);
        HGDIOBJ old = SelectObject(dc, name);
        Line(dc, kMargin, y, Entry(1), kProductColor);
        SelectObject(dc, small);
        Line(dc, kMargin, y, Entry(2), kTextColor);
        y += LineHeightOf(dc);
        SelectObject(dc, base);
        for (int16_t i = 3; i <= 6; ++i)
            Line(dc, kMargin, y, Entry(i), kTextColor);
        y += LineHeightOf(dc);
        const int32_t column = width / 3;
        const struct {
            int16_t heading;
            int16_t values[4];
        } blocks[] = {{11, {12, 13, 14, 15}}, {16, {17, 18, 19, 20}}};
        for (const auto& block : blocks) {
            Line(dc, kMargin, y, Entry(block.heading), kTextColor);
            for (int16_t k = 0; k < 4; ++k) {
                // The label advances only this copy, so its value lands on the same line; the
                // value's call then moves y on.
                int32_t labelY = y;
                // Both blocks share labels 7 to 10; only the heading and values differ.
                Line(dc, kMargin * 2, labelY, Entry(static_cast<int16_t>(7 + k)), kTextColor);
                Line(dc, column, y, Entry(block.values[k]), kTextColor);
            }
            y += LineHeightOf(dc) / 2;
        }
        y += LineHeightOf(dc);
        Line(dc, kMargin, y, Entry(23) + " " + kVersionText, kTextColor);
        // Deselects the last font before all three are deleted.
        SelectObject(dc, old);
        DeleteObject(name);
        DeleteObject(base);
        DeleteObject(small);
    }
};

} // namespace

int32_t AboutBox_LineHeight() {
    HDC screen = GetDC(nullptr);
    // Must stay the size of DrawFace's base font, or the height reserved no longer matches the
    // body lines.
    HFONT font = FaceFont(15, false);
    HGDIOBJ old = SelectObject(screen, font);
    const int32_t height = LineHeightOf(screen);
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return height;
}

void AboutBox_Show() {
    auto* dialog = new AboutBoxDialog;
    dialog->RunModal(true, 0);
}
