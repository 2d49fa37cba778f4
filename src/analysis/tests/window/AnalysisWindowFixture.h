// The document window fixture of the analysis commands' window tests: a document of the
// program's frame, mouse presses and drags through the window's procedure, shortcuts through the
// program's accelerator table, and the drawing's atoms and bonds. Not part of the program.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/AnalysisCommands.h"
#include "analysis/ChemicalAnalysis.h"
#include "clipboard/ExportByType.h"
#include "clipboard/portable/ScrapData.h"
#include "core/kvCore.h"
#include "core/kvIsotopes.h"
#include "document/Document.h"
#include "document/ObjectServices.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "editing/commands/IndicatorDisplay.h"
#include "drawing/WindowFields.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/AppFrame.h"
#include "framework/Event.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "graphics/Indicators.h"
#include "graphics/SVArrow.h"
#include "app/HotKeyServices.h"
#include "layout/SDG_Run.h"
#include "app/ToolState.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"
#include "shell/MenuState.h"
#include "shell/TextStyleMenus.h"
#include "text/SVText.h"
#include "editing/commands/LabelCommands.h"
#include "settings/Nicknames.h"
#include "settings/Preferences.h"
#include "text/portable/NicknameGroups.h"

#include <fstream>
#include <sstream>

#include <windows.h>

namespace analysiswin {

using docwin::Pump;

// The program's start-up services the commands need: the core, the analysis, the label layer,
// the exports and the element table read from the project's isotope table.
using docwin::ReadIsotopeTable;

// Dark pixels inside an item's window in a shot of the palette window that holds it.
inline int InkInItem(const WindowPixels& shot, HWND item, HWND palette) {
    RECT r;
    GetWindowRect(item, &r);
    MapWindowPoints(nullptr, palette, reinterpret_cast<POINT*>(&r), 2);
    int dark = 0;
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, shot.height); ++y)
        for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, shot.width); ++x)
            dark += (shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)] & 0xFF) < 0x60;
    return dark;
}
// Puts the molfile text (CR LF line ends) on the system clipboard as the program's
// connection-table format, as another program's copy would.
inline void PutMolfileOnClipboard(const std::string& molfile) {
    const std::string layout = Molfile_ToClipboardLayout(molfile, "\r\n");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, layout.size() + 1);
    std::memcpy(GlobalLock(block), layout.data(), layout.size());
    GlobalUnlock(block);
    SetClipboardData(RegisterClipboardFormatA("MDLCT"), block);
    CloseClipboard();
}
#ifdef SKELVANE_TAVLEX_STAGE
// The program's nicknames (Me, Et, Ph, OMe) read from the shipped items folder, for a fixture's
// SetUp; the answer is the items path to give back to ForgetShippedNicknames in its TearDown.
// (For the programs that know where the staged program is.)
inline std::string LoadShippedNicknames() {
    std::string saved = Prefs_App().itemsPath;
    Prefs_App().itemsPath = std::string(SKELVANE_TAVLEX_STAGE) + "\\Skelvane Items\\";
    Nicknames_ResetForTest();
    Nicknames_Install();
    return saved;
}
inline void ForgetShippedNicknames(const std::string& savedItemsPath) {
    Labels_NicknameTable() = nullptr;
    Nicknames_Table().Clear();
    Nicknames_ResetForTest();
    Prefs_App().itemsPath = savedItemsPath;
}
#endif

inline void InstallStartupServices() {
    kvCore_Init();
    Analysis_Install();
    LabelCommands_Install(); // Expand Label restores contracted labels through the editing layer
    Text_InstallServices();
    Export_InstallServices();
    AnalysisCommands_Register();
    SDG_InstallForStructRecords();
    static bool elements = false;
    if (elements) return;
    elements = true;
    kvIsotopeTableHost host;
    host.readIfNewer = ReadIsotopeTable;
    Elements_SetHost(host);
    Elements_Clear();
    EXPECT_EQ(Elements_Load(), 0);
}

class AnalysisWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        docwin::EnsureFrame();
        InstallStartupServices();
        // As the program starts: recomputed atoms and bonds bring their indicator tags up to date.
        savedUpdater_ = Objects_IndicatorUpdater();
        savedIndicators_ = Indicators_Services();
        savedHotKeys_ = HotKeys_Services();
        IndicatorDisplay_Install();
        Menu_ResetIdPools();
        ASSERT_TRUE(Menus_Install());
        Ui_SetRecorder(&recorder);
        ToolState_Reset();
        ASSERT_EQ(DocWindow_NewDocument(document, nullptr, kWindowDocument, 0), noErr);
        DocWindow_Select(document->Port());
        document->CurrentDrawing()->SetScale(15.0);
        DocWindow_PageChanged(document);
        DocWindow_LayoutScrollBars(document, 600, 500);
        window = document->Port()->window;
        page = Document_DrawingAreaRect(*document);
        origin = Port_GetOrigin(document->Port());
        Repaint();
    }
    void TearDown() override {
        Event_SetSource(nullptr);
        SDG_InstallForStructRecords();
        docwin::CloseDocuments();
        Menus_Uninstall();
        TextStyleMenus_Reset();
        Ui_SetRecorder(nullptr);
        Pump();
        Objects_IndicatorUpdater() = savedUpdater_;
        Indicators_Services() = savedIndicators_;
        HotKeys_Services() = savedHotKeys_;
    }
    void Repaint() {
        document->DropOffscreenPort();
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        Pump();
    }
    POINT At(int x, int y) const { return POINT{page.left - origin.h + x, page.top - origin.v + y}; }
    POINT ClientOf(const DPoint& p) const {
        const SVViewTransform& view = *document->CurrentDrawing()->View();
        return POINT{View_DocToPixelX(view, p.x) - origin.h, View_DocToPixelY(view, p.y) - origin.v};
    }
    // A press at from that moves in steps to to, or a click when they are the same point.
    void Mouse(POINT from, POINT to) {
        std::vector<POINT> path;
        const int steps = from.x == to.x && from.y == to.y ? 0 : 12;
        for (int i = 0; i <= steps; ++i) {
            POINT p{from.x + (to.x - from.x) * i / (steps ? steps : 1), from.y + (to.y - from.y) * i / (steps ? steps : 1)};
            ClientToScreen(window, &p);
            path.push_back(p);
        }
        if (steps) path.insert(path.begin() + 1, path.back()); // far enough at once that the press is a drag
        ScriptedEventSource script(5000, 10);
        Event_SetSource(&script);
        script.ScriptDrag(path, window);
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        Event_SetSource(nullptr);
        document->CommitPendingUndo(); // as the main loop does after every message
    }
    // A key with the modifiers held (VK_CONTROL, VK_SHIFT, VK_MENU), through the program's
    // accelerator table to the frame, after the menus were brought up to date as the main loop
    // does before it waits. False when the table has no command for it.
    bool Shortcut(WORD key, std::initializer_list<int> modifiers) {
        Menus_Update(document);
        BYTE state[256] = {};
        GetKeyboardState(state);
        BYTE changed[256];
        std::copy(std::begin(state), std::end(state), std::begin(changed));
        bool alt = false;
        for (int m : modifiers) {
            changed[m] |= 0x80;
            alt = alt || m == VK_MENU;
        }
        if (alt) changed[VK_LMENU] |= 0x80;
        SetKeyboardState(changed);
        HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
        MSG msg{window, UINT(alt ? WM_SYSKEYDOWN : WM_KEYDOWN), key, alt ? LPARAM(1 | (1 << 29)) : LPARAM(1), 0, {}};
        const bool translated = table && TranslateAcceleratorA(App_FramePort()->window, table, &msg);
        SetKeyboardState(state);
        Pump();
        document->CommitPendingUndo();
        return translated;
    }
    // The text of the last alert shown; empty when none was.
    std::string LastAlertText() const {
        for (auto e = recorder.events.rbegin(); e != recorder.events.rend(); ++e)
            if (e->kind == UiEvent::kAlert) return e->text;
        return std::string();
    }
    std::vector<SVAtom*> Atoms() const {
        std::vector<SVAtom*> atoms;
        for (SVObject* o : document->CurrentDrawing()->KindList(SVObjectKind::Atom))
            atoms.push_back(static_cast<SVAtom*>(o));
        return atoms;
    }
    std::vector<SVBond*> Bonds() const {
        std::vector<SVBond*> bonds;
        for (SVObject* o : document->CurrentDrawing()->KindList(SVObjectKind::Bond))
            bonds.push_back(static_cast<SVBond*>(o));
        return bonds;
    }
    std::vector<SVArrow*> Graphics() const {
        std::vector<SVArrow*> out;
        for (SVObject* o : document->CurrentDrawing()->KindList(SVObjectKind::Graphic))
            out.push_back(static_cast<SVArrow*>(o));
        return out;
    }
    // Everything on the page, with the marquee.
    void SelectAll() {
        Document_SetTool(document, TypeToolLasso, 1);
        Mouse(At(20, 20), At(560, 460));
    }
    void Shot(const char* name) {
        Repaint();
        WindowPixels shot = Window_CapturePixels(window);
        ASSERT_TRUE(Window_SavePng(shot, SKELVANE_ANALYSIS_SHOTS, name));
    }
    // Atoms at the points in a chain of single bonds, the last one labelled with the text.
    std::vector<SVAtom*> DrawLabelledChain(const std::vector<DPoint>& points, const char* label) {
        SVDrawing* drawing = document->CurrentDrawing();
        std::vector<SVAtom*> atoms;
        for (const DPoint& p : points) atoms.push_back(drawing->CreateAtom(p, nullptr, -1));
        for (size_t i = 1; i < atoms.size(); ++i) drawing->CreateBond(atoms[i - 1], atoms[i], 1, 1, -1, -1, -1);
        if (atoms.back()->CreateLabel(nullptr)) atoms.back()->Label()->SetText(label);
        atoms.back()->MarkChanged();
        document->CommitPendingUndo();
        Repaint();
        return atoms;
    }
    // Dark pixels of the shot within two pixels of the bond's midpoint: the bond is drawn there.
    int InkAtMiddle(const WindowPixels& shot, const SVBond* b) const {
        const POINT p = ClientOf(DPoint{(b->atom1->position.y + b->atom2->position.y) / 2,
                                        (b->atom1->position.x + b->atom2->position.x) / 2});
        int dark = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int x = p.x + dx, y = p.y + dy;
                if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
                // A smooth line a pixel wide lays at least half its ink on one pixel of each column.
                dark += (shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)] & 0xFF) < 0x90;
            }
        return dark;
    }
    std::vector<DPoint> Positions() const {
        std::vector<DPoint> out;
        for (SVAtom* atom : Atoms()) out.push_back(atom->position);
        return out;
    }
    static double Length(const SVBond* b) {
        return std::hypot(b->atom1->position.x - b->atom2->position.x, b->atom1->position.y - b->atom2->position.y);
    }
    // A benzene ring clicked onto the page, one atom dragged 25 pixels out of place, and the
    // whole ring selected with the marquee.
    SVAtom* DrawBentRingAndSelectIt() {
        Document_SetTool(document, TypeToolRing, 12);
        Mouse(At(200, 200), At(200, 200));
        EXPECT_EQ(Atoms().size(), 6u);
        SVAtom* bent = Atoms()[0];
        for (SVAtom* atom : Atoms())
            if (atom->position.y < bent->position.y) bent = atom;
        Document_SetTool(document, TypeToolLasso, 1);
        const POINT at = ClientOf(bent->position);
        Mouse(at, POINT{at.x + 25, at.y - 15});
        Mouse(At(60, 60), At(340, 340));
        return bent;
    }
    // The Undo item of the Edit menu as the user reads it: without its mnemonic and shortcut.
    std::string UndoItemText() {
        Menus_Update(document);
        char text[128] = {};
        GetMenuStringA(GetMenu(App_FramePort()->window), 48, text, sizeof text, MF_BYCOMMAND);
        std::string shown;
        for (const char* c = text; *c && *c != '\t' && *c != '\b'; ++c)
            if (*c != '&') shown += *c;
        return shown;
    }

    IndicatorUpdater savedUpdater_ = nullptr;
    IndicatorServices savedIndicators_;
    HotKeyServices savedHotKeys_;
    UiRecorder recorder;
    Document* document = nullptr;
    HWND window = nullptr;
    Rect page{};
    Point origin{};
};

} // namespace analysiswin
