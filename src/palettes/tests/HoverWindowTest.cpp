// The hover in a document window of the program's frame, driven by pointer moves sent to the
// window procedure: a bond drawn with the mouse, the pointer over one of its atoms or over the
// bond highlights that object (the window's pixels change there) and makes it the hovered object;
// moving off takes the highlight away and gives back the very same pixels. With the selection
// tool the pointer shows what a press would do (open hand over the selection, the resize arrow on
// its handle, lasso or marquee elsewhere), and a key typed over a hovered atom labels it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/ChemicalAnalysis.h"
#include "core/host/host.h"
#include "core/kvCore.h"
#include "core/kvIsotopes.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/AppFrame.h"
#include "framework/Cursor.h"
#include "framework/Dialog.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"
#include "framework/ToolBar.h"
#include "framework/tests/WindowShot.h"
#include "graphics/SVTable.h"
#include "graphics/TableTool.h"
#include "graphics/spectra/SpectrumMS.h"
#include "graphics/spectra/SpectrumView.h"
#include "graphics/spectra/win/SVSpectrum.h"
#include "palettes/hotkeys/HotKeys.h"
#include "palettes/selection/ToolCursors.h"
#include "palettes/toolbars/InfoToolBar.h"
#include "palettes/toolbars/PaletteCommands.h"
#include "palettes/toolbars/ToolBarCollection.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "shell/DocWindow.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"
#include "shell/SelectionMover.h"
#include "text/SVText.h"
#include "text/TextEditing.h"
#include "text/portable/NumberText.h"

namespace {

using docwin::Pump;

// The items folder of the hot-key tests (the program reads the file's path once), holding the
// shipped hot-key file.
std::string ItemsWithHotKeys() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "skelvane-hotkeys-test\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    std::ifstream in(SKELVANE_HOTKEYS_FILE, std::ios::binary);
    std::ofstream out(folder + "VH Skelvane HotKeys.txt", std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    return folder;
}

// Pixels of the shot that differ from the other's within the box of radius r around (x, y).
int Differing(const WindowPixels& a, const WindowPixels& b, POINT at, int r) {
    int count = 0;
    for (int y = at.y - r; y <= at.y + r; ++y)
        for (int x = at.x - r; x <= at.x + r; ++x) {
            if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
            const size_t i = static_cast<size_t>(y) * a.width + x;
            if (a.pixels[i] != b.pixels[i]) ++count;
        }
    return count;
}

class HoverWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Vornhalt\\Skelvane");
        docwin::EnsureFrame();
        kvCore_Init();
        ASSERT_EQ(docwin::LoadElementTable(), 0);
        Analysis_Install();
        Text_InstallServices();
        Ui_SetRecorder(&recorder);
        Prefs_App().checkStructure = 0;
        Prefs_App().fixedLengths = 0;
        Prefs_App().fixedAngles = 0;
        Prefs_App().itemsPath = ItemsWithHotKeys();
        HotKeys_Table() = HotKeyTable{};
        HotKeys_Install();
        SelectionMover_Install();
        ToolState_Reset();
        Tools_ChooseFromPalette(TypeToolBond, 1);
        document = docwin::NewWindow();
        ASSERT_NE(document, nullptr);
        window = document->Port()->window;
        drawing = document->CurrentDrawing();
        // A bond dragged with the solid bond tool from the page's (80, 80) to (200, 140).
        const Rect page = Document_DrawingAreaRect(*document);
        const Point origin = Port_GetOrigin(document->Port());
        from = POINT{page.left - origin.h + 80, page.top - origin.v + 80};
        to = POINT{from.x + 120, from.y + 60};
        docwin::Drag(window, from, to);
        Pump();
        document->CommitPendingUndo();
        ASSERT_EQ(drawing->KindList(SVObjectKind::Bond).size(), 1u);
        bond = static_cast<SVBond*>(drawing->KindList(SVObjectKind::Bond)[0]);
        const bool rightToLeft = bond->atom2->position.x < bond->atom1->position.x;
        start = rightToLeft ? bond->atom2 : bond->atom1;
        end = rightToLeft ? bond->atom1 : bond->atom2;
        empty = POINT{from.x + 60, from.y + 150};
        docwin::Show(document);
        Move(empty);
    }
    void TearDown() override {
        docwin::CloseDocuments();
        Ui_SetRecorder(nullptr);
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
        ToolState_Reset();
        Pump();
    }
    // Client pixels of a document point.
    POINT Client(const DPoint& p) const {
        const SVViewTransform& view = *drawing->View();
        const Point origin = Port_GetOrigin(document->Port());
        return POINT{View_DocToPixelX(view, p.x) - origin.h, View_DocToPixelY(view, p.y) - origin.v};
    }
    POINT Middle() const {
        return Client(DPoint{(bond->atom1->position.y + bond->atom2->position.y) / 2,
                             (bond->atom1->position.x + bond->atom2->position.x) / 2});
    }
    // The pointer moved to a client point of the window with the keys held (virtual keys).
    void Move(POINT at, std::initializer_list<int> held = {}) {
        ScriptedEventSource keys;
        for (int key : held) keys.SetKeyDown(key, true);
        POINT screen = at;
        ClientToScreen(window, &screen);
        keys.SetCursorPos(screen);
        SetCursorPos(screen.x, screen.y); // moves the system makes up later agree
        ScopedEventSource scope(keys);
        SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    }
    // The keys held and the pointer at a client point while a message is sent to the window.
    LRESULT SendWithPointerAt(POINT at, std::initializer_list<int> held, UINT message, WPARAM wParam, LPARAM lParam) {
        ScriptedEventSource keys;
        for (int key : held) keys.SetKeyDown(key, true);
        POINT screen = at;
        ClientToScreen(window, &screen);
        keys.SetCursorPos(screen);
        ScopedEventSource scope(keys);
        return SendMessageA(window, message, wParam, lParam);
    }
    // Selects the whole bond with the marquee.
    void SelectTheBond() {
        Tools_ChooseFromPalette(TypeToolLasso, 1);
        docwin::Drag(window, POINT{from.x - 30, from.y - 30}, POINT{to.x + 30, to.y + 30});
        Pump();
        docwin::Show(document);
    }
    WindowPixels Shot() const { return Window_CapturePixels(window); }
    static std::string LabelOf(const SVAtom* atom) { return SVAtom::HasLabelText(atom) ? atom->Label()->Text() : ""; }

    UiRecorder recorder;
    Document* document = nullptr;
    HWND window = nullptr;
    SVDrawing* drawing = nullptr;
    SVBond* bond = nullptr;
    SVAtom* start = nullptr; // the bond's left end
    SVAtom* end = nullptr;   // its right end, at the bottom right of the selection frame
    POINT from{}, to{}, empty{};
};

TEST_F(HoverWindowTest, OverAnAtomItIsHighlightedAndMovingOffGivesThePixelsBack) {
    ASSERT_EQ(document->HoverObject(), nullptr);
    const WindowPixels before = Shot();
    const POINT atom = Client(end->position);
    Move(atom);
    EXPECT_EQ(document->HoverObject(), end);
    EXPECT_EQ(document->LastHoverObject(), end);
    EXPECT_EQ(Cursor_LastId(), 2) << "the solid bond tool's cross";
    const WindowPixels over = Shot();
    const int t = SVObject::PickTolerance();
    EXPECT_EQ(Differing(before, over, atom, t), (2 * t + 1) * (2 * t + 1)) << "the box of the tolerance changes";
    EXPECT_EQ(Differing(before, over, atom, 3 * t), Differing(before, over, atom, t)) << "and nothing around it";
    EXPECT_TRUE(Window_SavePng(over, SKELVANE_PALETTES_SHOTS, "hover-over-atom"));

    Move(POINT{atom.x + 1, atom.y});
    EXPECT_EQ(document->HoverObject(), end) << "a move within the atom keeps its highlight";
    EXPECT_EQ(Differing(over, Shot(), atom, 3 * t), 0);

    Move(empty);
    EXPECT_EQ(document->HoverObject(), nullptr);
    EXPECT_EQ(document->LastHoverObject(), nullptr) << "off every object the last hovered one is forgotten: a key "
                                                       "typed there changes no atom";
    const WindowPixels after = Shot();
    EXPECT_EQ(Differing(before, after, POINT{after.width / 2, after.height / 2}, after.width), 0)
        << "the whole window is as it was";
}

// A click with the bond tool on the end atom (it grows a bond there), the pointer left resting by
// the press: within 5 pixels of it in both directions the pointer is the arrow, nothing is
// highlighted and the window is the same as a fresh redraw, though the atom and the new bond lie
// under it. Once the pointer has been further away, the press point hovers as any other place.
TEST_F(HoverWindowTest, ByThePressPointThePointerIsTheArrowUntilItHasMovedAway) {
    const POINT press = Client(end->position);
    Move(press);
    ASSERT_EQ(document->HoverObject(), end);
    {
        ScriptedEventSource script(5000, 10);
        POINT screen = press;
        ClientToScreen(window, &screen);
        Event_SetSource(&script);
        script.ScriptDrag({screen}, window);
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
        Event_SetSource(nullptr);
    }
    document->CommitPendingUndo();
    Pump();
    ASSERT_EQ(drawing->KindList(SVObjectKind::Bond).size(), 2u) << "the click grew a bond from the atom";
    ASSERT_TRUE(document->HasDragOrigin());
    for (const POINT offset : {POINT{0, 0}, POINT{4, 4}, POINT{-4, 3}, POINT{2, -4}}) {
        Move(POINT{press.x + offset.x, press.y + offset.y});
        EXPECT_EQ(Cursor_LastId(), kCursorArrow) << offset.x << "," << offset.y;
        EXPECT_EQ(document->HoverObject(), nullptr) << offset.x << "," << offset.y;
    }
    EXPECT_EQ(document->LastHoverObject(), end) << "a key typed now still acts on the atom under the pointer";
    const WindowPixels resting = Shot();
    docwin::Show(document);
    const WindowPixels fresh = Shot();
    EXPECT_EQ(Differing(resting, fresh, press, 40), 0) << "no highlight left on the screen";
    EXPECT_TRUE(Window_SavePng(resting, SKELVANE_PALETTES_SHOTS, "hover-by-the-press"));

    Move(POINT{press.x + 5, press.y});
    EXPECT_FALSE(document->HasDragOrigin()) << "5 pixels off in one direction leaves the press behind";
    Move(press);
    EXPECT_NE(document->HoverObject(), nullptr) << "back at the press point an object is hovered again";
    EXPECT_EQ(Cursor_LastId(), 2) << "the solid bond tool's cross";
}

TEST_F(HoverWindowTest, TheHighlightMovesFromTheAtomToTheBondAndSurvivesARepaint) {
    const WindowPixels before = Shot();
    Move(Client(end->position));
    Move(Middle());
    EXPECT_EQ(document->HoverObject(), bond);
    EXPECT_EQ(Cursor_LastId(), 200) << "over a bond the bond tool shows its target cursor";
    const WindowPixels over = Shot();
    EXPECT_GT(Differing(before, over, Middle(), 4), 20) << "the middle of the bond is highlighted";
    EXPECT_EQ(Differing(before, over, Client(end->position), SVObject::PickTolerance()), 0)
        << "the atom's highlight went with the move";
    EXPECT_TRUE(Window_SavePng(over, SKELVANE_PALETTES_SHOTS, "hover-over-bond"));

    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    Pump();
    EXPECT_EQ(document->HoverObject(), bond);
    EXPECT_EQ(Differing(over, Shot(), Middle(), 200), 0) << "a repaint draws the highlight again";

    Move(empty);
    EXPECT_EQ(Differing(before, Shot(), Middle(), 200), 0);
}

TEST_F(HoverWindowTest, OutsideTheDrawingAreaTheHoverEndsAndThePointerIsTheArrow) {
    Move(Client(end->position));
    ASSERT_EQ(document->HoverObject(), end);
    const Rect area = Document_DrawingAreaRect(*document);
    const Point origin = Port_GetOrigin(document->Port());
    Move(POINT{area.left - origin.h - 3, area.top - origin.v + 40});
    EXPECT_EQ(document->HoverObject(), nullptr);
    EXPECT_EQ(Cursor_LastId(), kCursorArrow);
}

TEST_F(HoverWindowTest, ThePointerShowsTheCurrentToolAndWhatTheObjectUnderItAsksFor) {
    struct Case {
        const char* name;
        int32_t type;
        int16_t subtype;
        bool overAtom;
        std::initializer_list<int> keys;
        int16_t cursor;
    } const cases[] = {
        {"solid bond", TypeToolBond, 1, false, {}, 2},
        {"cyclohexane", TypeToolRing, 6, false, {}, 262},
        {"cyclohexane, Control", TypeToolRing, 6, false, {VK_CONTROL}, 276},
        {"chair cyclohexane, Control", TypeToolRing, 9, false, {VK_CONTROL}, 265},
        {"eraser", TypeToolDelete, 0, false, {}, 301},
        {"text over an atom", TypeToolText, 0, true, {}, 307},
        {"chain over an atom", TypeToolChain, 0, true, {}, 302},
    };
    for (const Case& c : cases) {
        Tools_ChooseFromPalette(c.type, c.subtype);
        Move(c.overAtom ? Client(end->position) : empty, c.keys);
        EXPECT_EQ(Cursor_LastId(), c.cursor) << c.name;
        EXPECT_EQ(document->HoverObject(), c.overAtom ? end : nullptr) << c.name;
        Move(empty);
    }
}

TEST_F(HoverWindowTest, TheSelectionToolShowsWhatAPressWouldDo) {
    SelectTheBond();
    ASSERT_FALSE(end->SelectedParts().IsEmpty());
    const Rect frame = drawing->SelectionFrame();
    const Point origin = Port_GetOrigin(document->Port());
    const POINT handle{frame.right - origin.h - 2, frame.bottom - origin.v - 2};
    const POINT insideFrame{(frame.left + frame.right) / 2 - origin.h, frame.top - origin.v + 3};
    const POINT outside{empty.x, empty.y};
    struct Case {
        const char* name;
        POINT at;
        std::initializer_list<int> keys;
        int16_t cursor;
        SVObject* hovered;
    } const cases[] = {
        {"selected atom", Client(start->position), {}, 128, nullptr},
        {"selected atom, Control", Client(start->position), {VK_CONTROL}, 129, nullptr},
        {"selected atom, Shift", Client(start->position), {VK_SHIFT}, 0, start},
        {"resize handle", handle, {}, 135, nullptr},
        {"resize handle, Shift", handle, {VK_SHIFT}, 136, nullptr},
        {"inside the frame", insideFrame, {}, 128, nullptr},
        {"outside, marquee", outside, {}, 132, nullptr},
        {"outside, marquee, Alt", outside, {VK_MENU}, 300, nullptr},
        {"outside, marquee, Shift", outside, {VK_SHIFT}, 133, nullptr},
    };
    for (const Case& c : cases) {
        Move(c.at, c.keys);
        EXPECT_EQ(Cursor_LastId(), c.cursor) << c.name;
        EXPECT_EQ(document->HoverObject(), c.hovered) << c.name;
    }
    Tools_ChooseFromPalette(TypeToolLasso, 0);
    document->UnselectAllQuietly();
    Move(outside);
    EXPECT_EQ(Cursor_LastId(), 300) << "the lasso over empty space";
    Move(Client(end->position));
    EXPECT_EQ(Cursor_LastId(), 0) << "an unselected atom: the arrow";
    EXPECT_EQ(document->HoverObject(), end);
}

// A table drawn with the table tool, its second row selected by a press beside it: with the
// selection tool the pointer over a selected cell shows the open hand and hovers nothing, Shift
// or not, since a press there moves the table; over a cell not selected Shift shows the arrow.
TEST_F(HoverWindowTest, OverATablesSelectedCellsThePointerShowsTheOpenHand) {
    TableTool_Install();
    Tools_ChooseFromPalette(TypeToolTable, 0);
    const Rect page = Document_DrawingAreaRect(*document);
    const Point origin = Port_GetOrigin(document->Port());
    const POINT corner{page.left - origin.h + 300, page.top - origin.v + 220};
    docwin::Drag(window, corner, POINT{corner.x + 160, corner.y + 120});
    Pump();
    document->CommitPendingUndo();
    const auto& tables = drawing->KindList(SVObjectKind::Table);
    ASSERT_EQ(tables.size(), 1u);
    auto* table = static_cast<SVTable*>(tables[0]);
    ASSERT_EQ(table->CellCount(), 4);
    const DPoint secondRow{table->CornerPoint(1, 0).y + 200, table->Origin().x - 5 * Table_PixelUnit()};
    docwin::Drag(window, Client(secondRow), Client(secondRow));
    Pump();
    ASSERT_EQ(table->SelectedParts().parts, (std::set<int32_t>{2, 3}));
    Tools_ChooseFromPalette(TypeToolLasso, 1);
    const auto cellMiddle = [&](int row, int column) {
        return Client(
            DPoint{(table->CornerPoint(row, column).y + table->CornerPoint(row + 1, column).y) / 2,
                   (table->CornerPoint(row, column).x + table->CornerPoint(row, column + 1).x) / 2});
    };
    struct Case {
        const char* name;
        POINT at;
        std::initializer_list<int> keys;
        int16_t cursor;
        bool hovered;
    } const cases[] = {
        {"selected cell", cellMiddle(1, 0), {}, kCursorOpenHand, false},
        {"selected cell, Shift", cellMiddle(1, 1), {VK_SHIFT}, kCursorOpenHand, false},
        {"cell not selected, Shift", cellMiddle(0, 0), {VK_SHIFT}, kCursorArrow, true},
    };
    for (const Case& c : cases) {
        Move(empty);
        Move(c.at, c.keys);
        EXPECT_EQ(Cursor_LastId(), c.cursor) << c.name;
        EXPECT_EQ(document->HoverObject() == table, c.hovered) << c.name;
    }
    Move(empty);
    docwin::Show(document);
}

TEST_F(HoverWindowTest, KeysAndTheSystemsCursorRequestAskWhereThePointerIsNow) {
    SelectTheBond();
    const POINT atom = Client(start->position);
    Move(atom);
    ASSERT_EQ(Cursor_LastId(), kCursorOpenHand);
    SendWithPointerAt(atom, {VK_CONTROL}, WM_KEYDOWN, VK_CONTROL, 1);
    EXPECT_EQ(Cursor_LastId(), kCursorOpenHandPlus) << "Control pressed over the selection adds to it";
    SendWithPointerAt(atom, {}, WM_KEYUP, VK_CONTROL, 0xC0000001);
    EXPECT_EQ(Cursor_LastId(), kCursorOpenHand);
    SendWithPointerAt(atom, {VK_SHIFT}, WM_KEYDOWN, VK_SHIFT, 1);
    EXPECT_EQ(Cursor_LastId(), kCursorArrow) << "Shift over a selected atom";
    EXPECT_EQ(document->HoverObject(), start);

    const LPARAM request = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    EXPECT_EQ(SendWithPointerAt(empty, {}, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), request), 1);
    EXPECT_EQ(Cursor_LastId(), kCursorMarquee);
    EXPECT_EQ(document->HoverObject(), nullptr);
    document->UnselectAllQuietly();
    Tools_ChooseFromPalette(TypeToolBond, 1);
    SendWithPointerAt(Middle(), {}, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), request);
    EXPECT_EQ(Cursor_LastId(), 200) << "the bond tool's target over the bond";
    EXPECT_EQ(document->HoverObject(), bond);
}

TEST_F(HoverWindowTest, TheInfoPaletteShowsThePointerAndTheSelectionWhileOverTheDrawing) {
    SelectTheBond();
    struct Palettes {
        int32_t units = NumberText_Environment().units;
        ~Palettes() {
            host::UseRealClock();
            Palettes_ShutDown();
            Menus_Uninstall();
            NumberText_Environment().units = units;
        }
    } const palettes;
    NumberText_Environment().units = LengthUnit::Points;
    Menu_ResetIdPools();
    ASSERT_TRUE(Menus_Install());
    Palettes_StartUp();
    SendMessageA(App_FramePort()->window, WM_COMMAND, kInfoToolBarCommand, 0);
    Pump();
    auto* palette = dynamic_cast<InfoToolBar*>(Palette_FindByCommand(App_MdiClient(), kInfoToolBarCommand));
    ASSERT_TRUE(palette && palette->IsActive());
    const auto text = [palette](int32_t item) { return Window_GetText(GetDlgItem(palette->Window(), item)); };

    // Long after any drag's numbers, the pointer 60 pixels right of and 90 below the start atom.
    host::SetFakeClock(1000, 0, host::kUnixEpochAsFileTime);
    InfoBar_ShowGeometry(DPoint{}, DPoint{});
    host::AdvanceFakeClock(2100);
    const POINT at{Client(start->position).x + 60, Client(start->position).y + 90};
    Move(at);
    EXPECT_EQ(text(1), NumberText_Format(start->position.x + 900.0)) << "15 document units a pixel";
    EXPECT_EQ(text(2), NumberText_Format(start->position.y + 1350.0));
    const double left = std::min(start->position.x, end->position.x);
    const double top = std::min(start->position.y, end->position.y);
    EXPECT_EQ(text(5), NumberText_Format(left)) << "the selection's left edge";
    EXPECT_EQ(text(6), NumberText_Format(top)) << "and its top";
    EXPECT_EQ(text(3), "") << "no movement while hovering";

    const Rect area = Document_DrawingAreaRect(*document);
    const Point origin = Port_GetOrigin(document->Port());
    Move(POINT{area.left - origin.h - 3, area.top - origin.v + 40});
    EXPECT_EQ(text(1), "") << "off the drawing area";
    EXPECT_EQ(text(5), "");
}

// A mass spectrum with sticks at 10, 20 and 30, one peak range below each.
std::unique_ptr<Spectrum> ThreeSticks() {
    std::vector<double> points(41, 0.0);
    points[10] = 50, points[20] = 100, points[30] = 70;
    auto spectrum = std::make_unique<SpectrumMS>();
    spectrum->SetXLow(0);
    spectrum->SetXSpacing(1);
    spectrum->SetPoints(std::move(points));
    return spectrum;
}

TEST_F(HoverWindowTest, MovingFromPeakToPeakOfASpectrumFramesOnlyThePeakUnderThePointer) {
    SVSpectrum* spectrum = Document_InsertSpectrum(document, ThreeSticks(), 0);
    ASSERT_NE(spectrum, nullptr);
    ASSERT_EQ(spectrum->GetSpectrum()->PeakRanges().size(), 3u);
    document->CommitPendingUndo();
    spectrum->Unselect();
    // 200 by 150 pixels to the right of the bond, clear of it and of the empty point.
    const double top = start->position.y - 600, left = start->position.x + 2100;
    spectrum->SetFrame(DRect{top, left, top + 2250, left + 3000});
    Tools_ChooseFromPalette(TypeToolLasso, 0);
    docwin::Show(document);
    Move(empty);
    const WindowPixels before = Shot();
    // A peak's range in client pixels: its middle, and the half size of the square around it.
    const Point origin = Port_GetOrigin(document->Port());
    const auto rangeOf = [&](int32_t index) {
        return View_DocRectToPixels(*drawing->View(), spectrum->Display()->PeakRangeRect(index));
    };
    const auto peak = [&](int32_t index) {
        const Rect r = rangeOf(index);
        return POINT{(r.left + r.right) / 2 - origin.h, (r.top + r.bottom) / 2 - origin.v};
    };
    const auto around = [&](int32_t index) {
        const Rect r = rangeOf(index);
        return std::max(r.right - r.left, r.bottom - r.top) / 2 + 3;
    };

    Move(peak(0));
    ASSERT_EQ(document->HoverObject(), spectrum);
    EXPECT_EQ(spectrum->CurrentPeak(), 0);
    Pump();
    const WindowPixels first = Shot();
    EXPECT_GT(Differing(before, first, peak(0), around(0)), 0) << "the first peak is framed";
    Move(peak(2));
    Pump();
    EXPECT_EQ(spectrum->CurrentPeak(), 2);
    const WindowPixels third = Shot();
    EXPECT_EQ(Differing(before, third, peak(0), around(0)), 0) << "the first peak's frame went with the move";
    EXPECT_GT(Differing(before, third, peak(2), around(2)), 0) << "the third peak is framed";
    Move(empty);
    EXPECT_EQ(document->HoverObject(), nullptr);
    EXPECT_EQ(spectrum->CurrentPeak(), 2) << "the last peak stays the spectrum's current one";
}

TEST_F(HoverWindowTest, AKeyTypedWithThePointerOverAnAtomLabelsIt) {
    Move(Client(end->position));
    ASSERT_EQ(document->HoverObject(), end);
    SendMessageA(window, WM_CHAR, 'o', 1);
    document->CommitPendingUndo();
    Pump();
    EXPECT_EQ(LabelOf(end), "OH");
    EXPECT_EQ(document->HoverObject(), end) << "the new label is highlighted";
    EXPECT_EQ(recorder.Count(UiEvent::kBeep), 0u);
    docwin::Show(document);
    Move(Client(end->position));
    EXPECT_EQ(document->HoverObject(), end) << "the labelled atom is hovered through its label";
    EXPECT_TRUE(Window_SavePng(Shot(), SKELVANE_PALETTES_SHOTS, "hover-over-label"));
}

} // namespace

namespace {

// The bottom right corner of a window that is not maximized shows the system's sizing arrow
// (the tool's pointer is not set there); with maximized windows the corner is like any other
// place outside the drawing area and shows the arrow.
TEST_F(HoverWindowTest, TheSizingCornerShowsTheSizingArrowUnlessWindowsAreMaximized) {
    Tools_ChooseFromPalette(TypeToolBond, 1);
    RECT client{};
    GetClientRect(window, &client);
    const POINT corner{client.right - 3, client.bottom - 3};
    HCURSOR sizing = LoadCursorA(nullptr, IDC_SIZENWSE);
    Move(Client(end->position));
    const int16_t toolCursor = Cursor_LastId();
    ASSERT_NE(toolCursor, kCursorArrow);
    Move(corner);
    EXPECT_EQ(GetCursor(), sizing);
    EXPECT_EQ(Cursor_LastId(), toolCursor) << "no pointer of the program's own at the corner";
    const bool kept = DocWindows_Maximized;
    DocWindows_Maximized = true;
    Move(Client(end->position));
    ASSERT_EQ(Cursor_LastId(), toolCursor);
    Move(corner);
    EXPECT_EQ(Cursor_LastId(), kCursorArrow) << "maximized windows have no sizing corner";
    DocWindows_Maximized = kept;
}

} // namespace
