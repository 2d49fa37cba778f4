// Owner-drawn menu items: colour swatches, icons and the bitmaps of mark characters.
#include "shell/OwnerDrawnMenus.h"

#include "framework/AppFrame.h"
#include "framework/ColorTable.h"
#include "framework/FontManager.h"
#include "framework/Port.h"
#include "framework/portable/Status.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"

#include <cstdio>
#include <set>
#include <vector>

namespace {

// Stores an item's colour or icon in its MenuItemRecord and shows it in one of two ways. In an
// ordinary menu the setters make the item owner-drawn with the record as item data, choose the
// menu's drawRoutine and ownerDrawKind (1 for icons, 2 for colours) and store one size for the
// whole menu. Menus_OnMeasureItem later answers with that size and Menus_OnDrawItem calls the
// routine. In a menu marked through Menu_SetDrawnBySystem the same setters give the item plain
// text and a cached bitmap instead. Records are looked up by menu id and command id, so menus with
// the same id share them.
enum : int16_t {
    kSiteDeleteMark = 437,
    kSiteMarkDc = 2896,
    kSiteCheckDc = 2907,
    kSiteCheckBitmap = 2916,
    kSiteDeleteCheck = 2920,
    kSiteOwnerDraw = 2983,
    kSiteOwnerDrawData = 2987,
    kSiteColorText = 3167,
    kSitePictureText = 3209,
    kSitePictureRecord = 3240,
    kSitePictureDraw = 3244,
    kSiteMeasureDc = 3253,
    kSiteMeasureFont = 3257,
    kSiteMeasure = 3270,
    kSiteCount = 3383,
    kSiteItemText = 3402,
    kSiteIconText = 3428,
    kSiteItemBitmap = 3431,
};

// Serves as the first colour item's label and also as the ruler for the menu's width and for where
// the swatches begin.
constexpr const char* kForeground = " Foreground";

struct MarkBitmap {
    uint8_t mark;
    HBITMAP bitmap;
};
std::vector<MarkBitmap>& MarkCache() {
    static std::vector<MarkBitmap> cache;
    return cache;
}

// The menus whose items the system draws, and the bitmaps their pictures and swatches became
// (made once for each picture and colour, kept until the program ends).
std::set<HMENU>& SystemDrawn() {
    static std::set<HMENU> menus;
    return menus;
}
// A null menu, or one without a handle, counts as not drawn by the system.
bool DrawnBySystem(const Menu* menu) {
    return menu && menu->handle && SystemDrawn().count(menu->handle) != 0;
}
// One entry of the cache that pictures and swatches share. A nonzero iconId is the whole key of a
// picture, whose colour stays 0; with iconId 0 the colour is the key.
struct ItemBitmap {
    int16_t iconId; // 0 for a swatch
    COLORREF color;
    HBITMAP bitmap;
};
std::vector<ItemBitmap>& ItemBitmaps() {
    static std::vector<ItemBitmap> bitmaps;
    return bitmaps;
}

// A bitmap of the size on the menu's background, drawn by the routine; none when it cannot be made.
template <class Draw> HBITMAP MenuBitmap(int width, int height, Draw draw) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made compatible with the screen, not with dc: a new memory context holds a
    // monochrome bitmap, so one made from it would lose the colours.
    HBITMAP bitmap = dc ? CreateCompatibleBitmap(screen, width, height) : nullptr;
    ReleaseDC(nullptr, screen);
    if (bitmap) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
        draw(dc);
        // The bitmap has to leave the context before it is handed out, because a bitmap can be
        // selected into only one context at a time.
        SelectObject(dc, old);
    }
    if (dc) DeleteDC(dc);
    return bitmap;
}

// The icon is needed only while the bitmap is drawn, so the caller may destroy it afterwards. The
// cache keeps the bitmap, and callers must not delete it.
HBITMAP PictureBitmap(int16_t iconId, HICON icon) {
    for (const ItemBitmap& entry : ItemBitmaps())
        if (entry.iconId == iconId) return entry.bitmap;
    HBITMAP bitmap = MenuBitmap(32, 32, [&](HDC dc) {
        if (icon) DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
    });
    if (bitmap) ItemBitmaps().push_back(ItemBitmap{iconId, 0, bitmap});
    return bitmap;
}

// Expects a plain RGB value, without the PALETTERGB flag byte, since the whole value is compared
// as the key. The box from 1,1 to 27,13 leaves a one-pixel margin of menu background around a 26
// by 12 swatch.
HBITMAP SwatchBitmap(COLORREF color) {
    for (const ItemBitmap& entry : ItemBitmaps())
        if (entry.iconId == 0 && entry.color == color) return entry.bitmap;
    HBITMAP bitmap = MenuBitmap(28, 14, [&](HDC dc) {
        RECT box{1, 1, 27, 13};
        HBRUSH swatch = CreateSolidBrush(color);
        FillRect(dc, &box, swatch);
        FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        DeleteObject(swatch);
    });
    if (bitmap) ItemBitmaps().push_back(ItemBitmap{0, color, bitmap});
    return bitmap;
}

// The item as a plain text item with the bitmap beside its text (none: the text alone).
void ShowWithBitmap(Menu* menu, uint16_t commandId, const std::string& text, HBITMAP bitmap) {
    const int32_t position = Menu_FindItemByCommand(menu, commandId);
    // Positions count from 1 and 0 means the command is not in the menu. Win32 counts from 0,
    // hence the position - 1 in the calls by position throughout.
    if (position == 0) return;
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_BITMAP | MIIM_DATA;
    info.fType = MFT_STRING;
    info.dwTypeData = const_cast<char*>(text.c_str());
    // The menu keeps the handle and not a copy of the bitmap, so the bitmap must outlive the item;
    // the caches see to that. A null handle takes an earlier bitmap away.
    info.hbmpItem = bitmap;
    // The item data is cleared so that a system-drawn item carries no pointer to a record.
    info.dwItemData = 0;
    if (!SetMenuItemInfoA(menu->handle, static_cast<UINT>(position - 1), TRUE, &info))
        OSErr_FromLastError(kSiteItemBitmap);
}

// The text a colour item shows: the first is the foreground, the others are numbered.
std::string ColorItemLabel(const Menu* menu, uint16_t commandId) {
    const int32_t position = Menu_FindItemByCommand(menu, commandId);
    // Position 1 gives the foreground label, as does 0 for a command that is not found. Position 3
    // gives " Other # 2".
    if (position <= 1) return " Foreground";
    char text[32];
    std::snprintf(text, sizeof text, " Other # %d", static_cast<int>(position - 1));
    return text;
}

// The font belongs to the font manager or is a stock object, so callers select it and never delete
// it.
HFONT InterfaceFont() {
    if (VwFontRecord* record = Font_GetSystemFont())
        if (HFONT font = Font_HandleOf(record)) return font;
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// A device context of the frame window (or the screen) with the interface font selected.
class MeasureDC {
public:
    MeasureDC() {
        VwPort* frame = App_FramePort();
        // The window is remembered because ReleaseDC needs the same one that GetDC was given; null
        // stands for the screen in both.
        window_ = frame ? frame->window : nullptr;
        dc_ = GetDC(window_);
        if (!dc_) OSErr_FromLastError(kSiteMeasureDc);
        if (dc_) old_ = SelectObject(dc_, InterfaceFont());
    }
    ~MeasureDC() {
        if (!dc_) return;
        SelectObject(dc_, old_);
        ReleaseDC(window_, dc_);
    }
    // A copy would release the same device context twice.
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;
    HDC Get() const { return dc_; }
    // Gives 0 by 0 without a device context; a failed measurement is reported.
    SIZE Extent(const std::string& text) const {
        SIZE size{0, 0};
        if (dc_ && !GetTextExtentPoint32A(dc_, text.c_str(), static_cast<int>(text.size()), &size))
            OSErr_FromFailedCall(kSiteMeasure);
        return size;
    }

private:
    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

std::string TitleOf(const std::string& text) {
    return Menu_TitleOfText(text);
}

// The item holds a bare pointer to the record, which the measuring and drawing messages read back.
// The record must therefore stay at its address for as long as the item carries it.
void MakeOwnerDrawn(Menu* menu, uint16_t commandId, MenuItemRecord* record, int16_t failSite) {
    const int32_t position = Menu_FindItemByCommand(menu, commandId);
    if (position == 0) return;
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    if (!GetMenuItemInfoA(menu->handle, static_cast<UINT>(position - 1), TRUE, &info)) OSErr_FromLastError(failSite);
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    // The other type bits are kept, but the separator bit has to go, or the item would still be
    // treated as a separator.
    info.fType = (info.fType & ~static_cast<UINT>(MFT_SEPARATOR)) | MFT_OWNERDRAW;
    info.dwItemData = reinterpret_cast<ULONG_PTR>(record);
    if (!SetMenuItemInfoA(menu->handle, static_cast<UINT>(position - 1), TRUE, &info))
        OSErr_FromLastError(failSite);
}

struct ItemColors {
    COLORREF background;
    COLORREF text;
};

// Greyed wins over selected for the text only: an item that is both shows grey text on the
// highlight background.
ItemColors ColorsFor(const DRAWITEMSTRUCT& item) {
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool greyed = (item.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    ItemColors c;
    c.background = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    c.text = greyed ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    return c;
}

// Draws at the top left of the rectangle in the system's check-mark size. A given mark stays the
// caller's; with none, a temporary bitmap is made and deleted here. The mark is monochrome, so its
// colours are the text and background colours that dc has at the time of the call.
void DrawCheck(HDC dc, const RECT& rect, HBITMAP mark) {
    const int w = GetSystemMetrics(SM_CXMENUCHECK), h = GetSystemMetrics(SM_CYMENUCHECK);
    HDC source = CreateCompatibleDC(dc);
    if (!source) {
        OSErr_FromLastError(kSiteCheckDc);
        return;
    }
    HBITMAP bitmap = mark;
    bool own = false;
    if (!bitmap) {
        // The system check mark, drawn into a bitmap of the check-mark size.
        bitmap = CreateBitmap(w, h, 1, 1, nullptr);
        own = true;
        if (!bitmap) {
            OSErr_FromLastError(kSiteCheckBitmap);
            DeleteDC(source);
            return;
        }
        HGDIOBJ old = SelectObject(source, bitmap);
        RECT box{0, 0, w, h};
        DrawFrameControl(source, &box, DFC_MENU, DFCS_MENUCHECK);
        SelectObject(source, old);
    }
    HGDIOBJ old = SelectObject(source, bitmap);
    // Black bits of the monochrome mark take the text colour, white ones the background.
    BitBlt(dc, rect.left, rect.top, w, h, source, 0, 0, SRCCOPY);
    // The bitmap must be out of the context before it can be deleted, or used in another context
    // when it came from the cache.
    SelectObject(source, old);
    DeleteDC(source);
    if (own && !DeleteObject(bitmap)) OSErr_FromLastError(kSiteDeleteCheck);
}

} // namespace

void Menu_SetItemColor(Menu* menu, uint16_t commandId, const RGBColor& color) {
    if (!menu || Menu_FindItemByCommand(menu, commandId) == 0) return;
    MenuItemRecord* record = MenuRecord_FindOrMake(menu, commandId);
    if (record->text.empty()) OSErr_RecordSystemError(ERROR_INVALID_DATA, kSiteColorText);
    // Only the high byte of each 16-bit component is kept: 0x8000 becomes 128. PALETTERGB adds a
    // flag byte that asks for the nearest entry of the logical palette.
    record->color = PALETTERGB(color.red >> 8, color.green >> 8, color.blue >> 8);
    if (DrawnBySystem(menu)) {
        // The mask strips the palette flag, as the bitmap's context has no palette of the
        // program's selected. Pure red goes from 0x020000FF to 0x000000FF.
        ShowWithBitmap(menu, commandId, ColorItemLabel(menu, commandId), SwatchBitmap(record->color & 0xFFFFFF));
        return;
    }
    menu->drawRoutine = Menu_DrawColorItem;
    menu->ownerDrawKind = 2;
    MakeOwnerDrawn(menu, commandId, record, kSiteOwnerDraw);
    // Comes after ownerDrawKind is set, because the kind decides how the size is worked out.
    Menu_CalcItemSize(menu);
}

// Multiplying by 257 spreads a byte over 16 bits, so 255 gives 65535. The low byte given to
// Menu_SetItemColor is not recovered: 0x8000 comes back as 128 * 257 = 32896, or 0x8080. Without a
// record the answer is black.
RGBColor Menu_GetItemColor(const Menu* menu, uint16_t commandId) {
    const MenuItemRecord* record = menu ? MenuRecord_Find(menu->menuId, commandId) : nullptr;
    if (!record) return RGBColor{0, 0, 0};
    return RGBColor{static_cast<uint16_t>(GetRValue(record->color) * 257),
                    static_cast<uint16_t>(GetGValue(record->color) * 257),
                    static_cast<uint16_t>(GetBValue(record->color) * 257)};
}

// An iconId of 0 takes the picture away and makes the item plain text again. A system-drawn menu
// goes its own way first and leaves the record, the routine and the stored size untouched.
void Menu_SetItemPicture(Menu* menu, uint16_t commandId, int16_t iconId) {
    if (!menu || Menu_FindItemByCommand(menu, commandId) == 0) return;
    MenuItemRecord* record = MenuRecord_Find(menu->menuId, commandId);
    if (DrawnBySystem(menu)) {
        // The record is the program's own menu's: this menu changes only its item.
        std::string text = menu->ItemText(Menu_FindItemByCommand(menu, commandId));
        // An item without text of its own, as an owner-drawn one may be, takes the text kept in
        // the record.
        if (text.empty() && record) text = record->text;
        HBITMAP bitmap = nullptr;
        if (iconId != 0) {
            // The record's icon is borrowed when it is the one asked for; otherwise the icon is
            // loaded just for this call. Only the loaded one is destroyed below, since the
            // borrowed one is still used for drawing.
            HICON icon = record && record->iconId == iconId ? record->icon : nullptr;
            HICON loaded = icon ? nullptr
                                : static_cast<HICON>(LoadImageA(App_Instance(), MAKEINTRESOURCEA(iconId), IMAGE_ICON,
                                                                32, 32, LR_DEFAULTCOLOR));
            bitmap = PictureBitmap(iconId, icon ? icon : loaded);
            if (loaded) DestroyIcon(loaded);
        }
        ShowWithBitmap(menu, commandId, text, bitmap);
        return;
    }
    if (iconId != 0) {
        // The same picture again changes nothing, which also avoids loading the icon a second
        // time.
        if (record && record->iconId == iconId) return;
        menu->drawRoutine = Menu_DrawPictureItem;
        if (!record) record = MenuRecord_FindOrMake(menu, commandId);
        record->iconId = iconId;
        record->icon = static_cast<HICON>(
            LoadImageA(App_Instance(), MAKEINTRESOURCEA(iconId), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
        // The text is copied before the item becomes owner-drawn, because measuring and drawing
        // read it from the record from then on. An item without text keeps what the record already
        // holds.
        const std::string text = menu->ItemText(Menu_FindItemByCommand(menu, commandId));
        if (!text.empty())
            record->text = text;
        else if (record->text.empty())
            OSErr_RecordSystemError(ERROR_INVALID_DATA, kSitePictureRecord);
        MakeOwnerDrawn(menu, commandId, record, kSitePictureDraw);
        menu->ownerDrawKind = 1;
        MeasureDC dc;
        if (!dc.Get()) return;
        const SIZE size = dc.Extent(TitleOf(record->text));
        // The stored width serves every item of the menu, so it only grows here. A title 90 wide
        // needs 122 with its icon: a menu at 100 widens to 122, one at 130 stays.
        if (menu->ownerDrawWidth < size.cx + 32) {
            menu->ownerDrawWidth = static_cast<int16_t>(size.cx + 32);
            menu->ownerDrawHeight = 32;
        }
        return;
    }
    // With no record there is no picture to remove.
    if (!record) return;
    const int32_t position = Menu_FindItemByCommand(menu, commandId);
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_DATA;
    info.fType = MFT_STRING;
    info.dwTypeData = const_cast<char*>(record->text.c_str());
    // Clears the record pointer along with the owner-drawn type, so the item is plain text once
    // more.
    info.dwItemData = 0;
    if (!SetMenuItemInfoA(menu->handle, static_cast<UINT>(position - 1), TRUE, &info))
        OSErr_FromLastError(kSitePictureText);
    // The id is zeroed before the menu is asked for remaining icons, so this item no longer
    // counts. The drawing routine goes only with the last icon.
    record->iconId = 0;
    if (!MenuRecord_AnyIcon(menu->menuId)) menu->drawRoutine = nullptr;
}

// Works out the one size that all owner-drawn items of the menu are measured with. It must run
// again when texts change, because Menus_OnMeasureItem only reads the stored values.
void Menu_CalcItemSize(Menu* menu) {
    if (!menu) return;
    int count = GetMenuItemCount(menu->handle);
    if (count < 0) {
        OSErr_FromLastError(kSiteCount);
        count = 0;
    }
    MeasureDC dc;
    if (!dc.Get()) return;
    // Colour items need no walk through the menu: twice the width of the foreground label leaves
    // room for label and swatch. A label of 70 by 16 gives an item of 140 by 18.
    if (menu->ownerDrawKind == 2) {
        const SIZE size = dc.Extent(kForeground);
        menu->ownerDrawHeight = static_cast<int16_t>(size.cy + 2);
        menu->ownerDrawWidth = static_cast<int16_t>(2 * size.cx);
        return;
    }
    int32_t widest = 0;
    bool anySubmenu = false;
    for (int i = 0; i < count; ++i) {
        if (Menu_IsSeparator(menu, i + 1)) continue;
        if (GetSubMenu(menu->handle, i)) anySubmenu = true;
        std::string text;
        const MenuItemRecord* record = nullptr;
        // Icon items have their text in the record, which is found by command id; an item without
        // a record falls back on its menu text.
        if (menu->ownerDrawKind == 1) {
            MENUITEMINFOA info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_ID;
            if (GetMenuItemInfoA(menu->handle, static_cast<UINT>(i), TRUE, &info))
                record = MenuRecord_Find(menu->menuId, static_cast<uint16_t>(info.wID));
        }
        if (record)
            text = record->text;
        else
            text = menu->ItemText(i + 1);
        if (text.empty()) OSErr_RecordSystemError(ERROR_INVALID_DATA, menu->ownerDrawKind == 1 ? kSiteIconText : kSiteItemText);
        widest = std::max<int32_t>(widest, dc.Extent(TitleOf(text)).cx);
    }
    if (menu->ownerDrawKind == 1) {
        menu->ownerDrawHeight = 32;
        menu->ownerDrawWidth = static_cast<int16_t>(32 + widest);
    } else {
        // Half a check mark's width is added when an item opens a submenu: 120 with a 15-pixel
        // mark becomes 127.
        if (anySubmenu) widest += GetSystemMetrics(SM_CXMENUCHECK) / 2;
        menu->ownerDrawWidth = static_cast<int16_t>(widest);
    }
}

// Makes the mark's character black on white in a one-bit bitmap, the form DrawCheck turns into
// text and background colours. The cache owns the result, so callers must not delete it.
HBITMAP Menu_MarkBitmap(uint8_t mark) {
    auto& cache = MarkCache();
    for (const MarkBitmap& entry : cache)
        if (entry.mark == mark) return entry.bitmap;
    const int w = GetSystemMetrics(SM_CXMENUCHECK), h = GetSystemMetrics(SM_CYMENUCHECK);
    HBITMAP bitmap = CreateBitmap(w, h, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) OSErr_FromLastError(kSiteMarkDc);
    if (bitmap && dc) {
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        HGDIOBJ oldFont = SelectObject(dc, InterfaceFont());
        RECT box{0, 0, w, h};
        FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        const char text[2] = {static_cast<char>(mark), 0};
        SIZE size{};
        GetTextExtentPoint32A(dc, text, 1, &size);
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc, &metrics);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        SetTextAlign(dc, TA_BASELINE | TA_LEFT);
        // The text is centred across and its baseline placed so that descenders just fit. In a 15
        // by 15 box, a character 7 wide in a font with a descent of 3 starts at x 4 with its
        // baseline at y 12.
        TextOutA(dc, (w - size.cx) / 2, h - metrics.tmDescent, text, 1);
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
    }
    if (dc) DeleteDC(dc);
    cache.push_back({mark, bitmap});
    return bitmap;
}

// Empties both caches, swatches and pictures included. Menu items hold only the handles, so no
// menu that shows these bitmaps may be displayed afterwards. A later request would make new ones.
void OwnerDrawn_DisposeMarkBitmaps() {
    for (const MarkBitmap& entry : MarkCache())
        if (entry.bitmap && !DeleteObject(entry.bitmap)) OSErr_FromLastError(kSiteDeleteMark);
    MarkCache().clear();
    for (const ItemBitmap& entry : ItemBitmaps())
        if (entry.bitmap && !DeleteObject(entry.bitmap)) OSErr_FromLastError(kSiteDeleteMark);
    ItemBitmaps().clear();
}

void Menu_SetDrawnBySystem(Menu* menu, bool bySystem) {
    if (!menu || !menu->handle) return;
    // Unmarking only forgets the handle; the items keep their bitmap form. It matters before the
    // menu is destroyed, since Windows may give the same handle value to another menu.
    if (!bySystem) {
        SystemDrawn().erase(menu->handle);
        return;
    }
    // The mark must be set before the loop, because Menu_SetItemPicture checks it to choose the
    // bitmap form.
    SystemDrawn().insert(menu->handle);
    // The colour kind is read from the program's own menu of this id, as the marked menu may be a
    // different one whose kind was never set.
    const Menu* own = Menus_Get(menu->menuId);
    for (int i = 0; i < GetMenuItemCount(menu->handle); ++i) {
        const UINT command = GetMenuItemID(menu->handle, i);
        // GetMenuItemID gives 0 for a separator and -1 for an item that opens a submenu; neither
        // has a record to show.
        if (command == 0 || command == static_cast<UINT>(-1)) continue;
        const MenuItemRecord* record = MenuRecord_Find(menu->menuId, static_cast<uint16_t>(command));
        if (!record) continue;
        // The icon is tested first. A record without one is not necessarily a colour item, so the
        // menu's kind has to confirm it.
        if (record->iconId != 0)
            Menu_SetItemPicture(menu, static_cast<uint16_t>(command), record->iconId);
        else if (own && own->ownerDrawKind == 2)
            ShowWithBitmap(menu, static_cast<uint16_t>(command), ColorItemLabel(menu, static_cast<uint16_t>(command)),
                           SwatchBitmap(record->color & 0xFFFFFF));
    }
}

void Menu_DrawColorItem(const DRAWITEMSTRUCT& item) {
    const auto* record = reinterpret_cast<const MenuItemRecord*>(item.itemData);
    if (!record) return;
    HDC dc = item.hDC;
    const ItemColors colors = ColorsFor(item);
    HPALETTE oldPalette = nullptr;
    // The swatch colour is a PALETTERGB value, matched against the palette selected in the
    // context, so the frame's palette goes in before the swatch is painted.
    if (VwPort* frame = App_FramePort())
        if (frame->palette && frame->palette->palette) oldPalette = SelectPalette(dc, frame->palette->palette, TRUE);
    HBRUSH swatch = CreateSolidBrush(record->color);
    HBRUSH background = CreateSolidBrush(colors.background);
    HBRUSH textBrush = CreateSolidBrush(colors.text);
    HPEN pen = CreatePen(PS_SOLID, 1, colors.text);
    HGDIOBJ oldBrush = SelectObject(dc, background);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldFont = SelectObject(dc, InterfaceFont());

    const RECT& r = item.rcItem;
    FillRect(dc, &r, background);
    const int textLeft = r.left + GetSystemMetrics(SM_CXMENUCHECK);

    std::string label = kForeground;
    // For menu items hwndItem holds the menu handle. If the menu or the command is not found, the
    // foreground label stays.
    if (const Menu* menu = Menu_FindByHandle(reinterpret_cast<HMENU>(item.hwndItem))) {
        const int32_t position = Menu_FindItemByCommand(menu, static_cast<uint16_t>(item.itemID));
        if (position > 1) {
            char text[32];
            std::snprintf(text, sizeof text, " Other # %d", static_cast<int>(position - 1));
            label = text;
        }
    }
    SetBkMode(dc, OPAQUE);
    // DrawCheck relies on this background colour and the text colour below, so both are set before
    // the mark is drawn.
    SetBkColor(dc, colors.background);
    SetTextColor(dc, colors.text);
    TextOutA(dc, textLeft, r.top, label.c_str(), static_cast<int>(label.size()));

    if (item.itemState & ODS_CHECKED)
        DrawCheck(dc, r, (record->mark != kMarkNone && record->mark != kMarkCheck) ? Menu_MarkBitmap(record->mark) : nullptr);

    SIZE foreground{};
    // Measures the fixed label and not this item's own, so the swatches of all items line up. With
    // the row starting at 0, a 15-pixel check mark and a label 70 wide, each swatch begins at 93.
    GetTextExtentPoint32A(dc, kForeground, static_cast<int>(strlen(kForeground)), &foreground);
    // A selected item's swatch is one pixel smaller at top and bottom, 14 instead of 16 in an
    // 18-pixel row, and gets a frame in the text colour.
    const int inset = (item.itemState & ODS_SELECTED) ? 2 : 1;
    RECT box{textLeft + foreground.cx + 8, r.top + inset, r.right - 2, r.bottom - inset};
    FillRect(dc, &box, swatch);
    if (item.itemState & ODS_SELECTED) FrameRect(dc, &box, textBrush);

    // The earlier objects go back first, because GDI objects must not be deleted while they are
    // selected.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    if (oldPalette) SelectPalette(dc, oldPalette, TRUE);
    DeleteObject(swatch);
    DeleteObject(background);
    DeleteObject(textBrush);
    DeleteObject(pen);
}

// The background is filled before the record is checked, so an item without one is still painted
// over. Text starts after the check-mark column and the icon takes the last 32 pixels on the
// right.
void Menu_DrawPictureItem(const DRAWITEMSTRUCT& item) {
    const auto* record = reinterpret_cast<const MenuItemRecord*>(item.itemData);
    HDC dc = item.hDC;
    const ItemColors colors = ColorsFor(item);
    HBRUSH background = CreateSolidBrush(colors.background);
    const RECT& r = item.rcItem;
    FillRect(dc, &r, background);
    if (!record) {
        // No record: the item shows as an empty line of its menu.
        OutputDebugStringA("No AUX data to draw menu item\n");
        DeleteObject(background);
        return;
    }
    HGDIOBJ oldFont = SelectObject(dc, InterfaceFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colors.text);
    const std::string text = Menu_TitleOfText(record->text);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // Eight pixels off top and bottom leave a strip 16 high in a 32-pixel row, roughly level with
    // the middle of the icon.
    RECT textBox{r.left + GetSystemMetrics(SM_CXMENUCHECK), r.top + 8, 0, r.bottom - 8};
    textBox.right = textBox.left + size.cx;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textBox, DT_LEFT | DT_SINGLELINE);
    if (record->icon) DrawIconEx(dc, r.right - 32, r.top, record->icon, 32, 32, 0, nullptr, DI_NORMAL);
    if (item.itemState & ODS_CHECKED) DrawCheck(dc, r, nullptr);
    SelectObject(dc, oldFont);
    DeleteObject(background);
}

// The message carries no menu handle, so the menu is found through the ids in the record. If
// several listed menus have the same id and command, the last in the list gives the size.
bool Menus_OnMeasureItem(MEASUREITEMSTRUCT& measure) {
    if (measure.CtlType != ODT_MENU) return false;
    const auto* record = reinterpret_cast<const MenuItemRecord*>(measure.itemData);
    if (!record) return false;
    const Menu* menu = nullptr;
    for (Menu* m = Menu_ListHead(); m; m = m->next)
        if (m->menuId == record->menuId && Menu_FindItemByCommand(m, record->commandId)) menu = m;
    if (!menu) return false;
    measure.itemWidth = static_cast<UINT>(menu->ownerDrawWidth);
    measure.itemHeight = static_cast<UINT>(menu->ownerDrawHeight);
    return true;
}

// A menu without a drawing routine is refused, leaving the message to the caller.
bool Menus_OnDrawItem(const DRAWITEMSTRUCT& draw) {
    if (draw.CtlType != ODT_MENU) return false;
    const Menu* menu = Menu_FindByHandle(reinterpret_cast<HMENU>(draw.hwndItem));
    if (!menu || !menu->drawRoutine) return false;
    menu->drawRoutine(draw);
    return true;
}
