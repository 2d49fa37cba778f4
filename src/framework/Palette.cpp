#include "framework/ColorTable.h"

#include "framework/AppFrame.h"
#include "framework/DialogHelp.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"

#include <commdlg.h>

#include <memory>
#include <vector>

namespace {

PALETTEENTRY EntryOf(const RGBColor& c) {
    return PALETTEENTRY{static_cast<BYTE>(c.red >> 8), static_cast<BYTE>(c.green >> 8),
                        static_cast<BYTE>(c.blue >> 8), 0};
}

HPALETTE MakeWindowsPalette(int32_t count, VwColorTable table) {
    std::vector<uint8_t> storage(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<size_t>(count));
    auto* log = reinterpret_cast<LOGPALETTE*>(storage.data());
    log->palVersion = 0x300;
    log->palNumEntries = static_cast<WORD>(count);
    for (int32_t i = 0; i < count; ++i) {
        RGBColor c;
        if (table) ColorTable_GetEntry(table, i, c);
        log->palPalEntry[i] = EntryOf(c);
    }
    HPALETTE palette = CreatePalette(log);
    if (!palette) OSErr_NoteFailedCall(101);
    return palette;
}

VwColorTable CopyOfTable(VwColorTable source) {
    VwColorTable copy = ColorTable_New(ColorTable_GetCount(source));
    if (copy) ColorTable_Copy(source, copy);
    return copy;
}

} // namespace

VwPalette* Palette_New(int32_t count, VwColorTable table) {
    if (count < 0 || count > 0xFFFF) return nullptr;
    auto palette = std::make_unique<VwPalette>();
    palette->palette = MakeWindowsPalette(count, table);
    palette->count = static_cast<uint16_t>(count);
    palette->table = table ? CopyOfTable(table) : ColorTable_New(count);
    return palette.release();
}

void Palette_Dispose(VwPalette* palette) {
    if (!palette) return;
    if (palette->palette && !DeleteObject(palette->palette)) OSErr_NoteFailedCall(120);
    ColorTable_Dispose(palette->table);
    delete palette;
}

int32_t Palette_GetCount(const VwPalette* palette) {
    return palette ? palette->count : 0;
}

void Palette_Resize(VwPalette* palette, int32_t count) {
    if (!palette || count < 0 || count > 0xFFFF) return;
    if (palette->palette && !ResizePalette(palette->palette, static_cast<UINT>(count)))
        OSErr_NoteFailedCall(130);
    ColorTable_SetCount(palette->table, count);
    palette->count = static_cast<uint16_t>(count);
}

RGBColor& Palette_GetEntry(const VwPalette* palette, int32_t index, RGBColor& out) {
    out = RGBColor{};
    if (!palette) return out;
    if (index < 0 || index >= palette->count) index = 0;
    return ColorTable_GetEntry(palette->table, index, out);
}

void Palette_SetEntry(VwPalette* palette, int32_t index, const RGBColor& color) {
    if (!palette || index < 0 || index >= palette->count) return;
    const PALETTEENTRY entry = EntryOf(color);
    if (palette->palette && !SetPaletteEntries(palette->palette, static_cast<UINT>(index), 1, &entry))
        OSErr_NoteFailedCall(140);
    ColorTable_SetEntry(palette->table, index, color);
}

void Palette_SetColorTable(VwColorTable table, VwPalette* palette) {
    if (!palette || !table) return;
    const int32_t c = ColorTable_GetCount(table);
    if (palette->count != c && palette->palette && !ResizePalette(palette->palette, static_cast<UINT>(c)))
        OSErr_NoteFailedCall(150);
    std::vector<PALETTEENTRY> entries(static_cast<size_t>(c));
    for (int32_t i = 0; i < c; ++i) {
        RGBColor color;
        entries[static_cast<size_t>(i)] = EntryOf(ColorTable_GetEntry(table, i, color));
    }
    if (c > 0 && palette->palette &&
        !SetPaletteEntries(palette->palette, 0, static_cast<UINT>(c), entries.data()))
        OSErr_NoteFailedCall(151);
    palette->count = static_cast<uint16_t>(c);
    ColorTable_Dispose(palette->table);
    palette->table = CopyOfTable(table);
}

void Palette_GetColorTable(const VwPalette* palette, VwColorTable out) {
    if (palette) ColorTable_Copy(palette->table, out);
}

// --- The colour chooser ----------------------------------------------------------------------------

namespace {

COLORREF* CustomColors() {
    static COLORREF colors[16] = {};
    return colors;
}

HHOOK& PickerHook() {
    static HHOOK hook = nullptr;
    return hook;
}

constexpr WPARAM kHelpButtonCommand = 1038;
// The help topic of the colour chooser.
constexpr int16_t kColorChooserHelp = 12309;

// The chooser's own messages, before the system's handling: its Help button and F1 (the help
// request that would otherwise go up to the frame as a request for the contents) ask the frame
// for the chooser's topic, as the frame shows the topic of every system dialog, whichever window
// the chooser was opened on.
UINT_PTR CALLBACK ChooserHook(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if ((message == WM_COMMAND && LOWORD(wParam) == kHelpButtonCommand) || message == WM_HELP) {
        VwPort* frame = App_FramePort();
        if (frame && frame->window)
            SendMessageA(frame->window, RegisterWindowMessageA(HELPMSGSTRINGA), reinterpret_cast<WPARAM>(dialog), 0);
        return TRUE;
    }
    return FALSE;
}

} // namespace

LRESULT CALLBACK Color_PickerKeyHook(int code, WPARAM wParam, LPARAM lParam) {
    return Dialog_HelpKeyHook(code, wParam, lParam);
}

bool Color_Pick(VwPort* port, const RGBColor& in, RGBColor& out) {
    if (!port) return false;
    bool chosen = false;
    RGBColor recorded;
    if (Ui_RecordColorPick(in, chosen, recorded)) {
        if (chosen) out = recorded;
        return chosen;
    }
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = port->window;
    cc.rgbResult = Color_ToColorRef(in);
    cc.lpCustColors = CustomColors();
    cc.Flags = CC_RGBINIT | CC_SHOWHELP | CC_ENABLEHOOK;
    cc.lpfnHook = ChooserHook;
    const int16_t savedHelp = Dialog_HelpNumber();
    Dialog_HelpNumber() = kColorChooserHelp;
    PickerHook() = SetWindowsHookExA(WH_KEYBOARD, Color_PickerKeyHook, nullptr, GetCurrentThreadId());
    const BOOL ok = ChooseColorA(&cc);
    if (PickerHook()) UnhookWindowsHookEx(PickerHook());
    PickerHook() = nullptr;
    Dialog_HelpNumber() = savedHelp;
    if (!ok) return false;
    Color_FromColorRef(out, cc.rgbResult);
    return true;
}
