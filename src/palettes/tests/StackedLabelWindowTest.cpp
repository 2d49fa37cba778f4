// A two-letter label between two bonds, typed as a chemist types it: "n" with the pointer over
// the middle atom of a bent chain. The label NH is set above the atom when the chain's free side
// is up (H over N) and below it when the free side is down (N over H), so that both bonds meet the
// atom's own letter and none the H. The window equals a fresh redraw.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "analysis/ChemicalAnalysis.h"
#include "analysis/tests/window/RedrawCheck.h"
#include "core/kvCore.h"
#include "core/kvIsotopes.h"
#include "document/AtomGeometry.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "palettes/hotkeys/HotKeys.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "shell/DocWindow.h"
#include "text/SVText.h"
#include "text/TextEditing.h"

namespace {

// The items folder of this test, with the shipped hot-key file copied in.
std::string StackedLabelItemsFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "skelvane-stacked-label-test\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    std::ifstream in(SKELVANE_HOTKEYS_FILE, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::ofstream(folder + "VH Skelvane HotKeys.txt", std::ios::binary | std::ios::trunc) << text.str();
    return folder;
}

class StackedLabelWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        docwin::EnsureFrame();
        kvCore_Init();
        ASSERT_EQ(docwin::LoadElementTable(), 0);
        Analysis_Install();
        Text_InstallServices();
        Ui_SetRecorder(&recorder);
        ToolState_Reset();
        Document_SetTool(nullptr, TypeToolBond, 1);
        Prefs_App().checkStructure = 0;
        savedAutomatic = Prefs_App().automaticAtomLabels;
        Prefs_App().automaticAtomLabels = 1; // as the program starts: labels placed by their bonds
        Prefs_App().itemsPath = StackedLabelItemsFolder();
        HotKeys_Table() = HotKeyTable{};
        HotKeys_Install();
        document = docwin::NewWindow();
        ASSERT_NE(document, nullptr);
        window = document->Port()->window;
    }
    void TearDown() override {
        docwin::CloseDocuments();
        Prefs_App().automaticAtomLabels = savedAutomatic;
        Ui_SetRecorder(nullptr);
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
        docwin::Pump();
    }
    // A document point of a client point measured from the page's top left corner.
    DPoint DocAt(int x, int y) const {
        const Rect page = Document_DrawingAreaRect(*document);
        const SVViewTransform& view = *document->CurrentDrawing()->View();
        return DPoint{View_PixelToDocY(view, page.top + y), View_PixelToDocX(view, page.left + x)};
    }
    // Three atoms bent at the middle one, whose free side is up (dy < 0) or down; the middle atom.
    SVAtom* BentChain(int x, int y, int dy) {
        SVDrawing* drawing = document->CurrentDrawing();
        SVAtom* a = drawing->CreateAtom(DocAt(x, y), nullptr, -1);
        SVAtom* middle = drawing->CreateAtom(DocAt(x + 26, y + dy), nullptr, -1);
        SVAtom* b = drawing->CreateAtom(DocAt(x + 52, y), nullptr, -1);
        drawing->CreateBond(a, middle, 1, 1, -1, -1, -1);
        drawing->CreateBond(middle, b, 1, 1, -1, -1, -1);
        document->CommitPendingUndo();
        return middle;
    }
    // "n" typed with the pointer resting over the atom; committed as the main loop commits it.
    void TypeNOver(SVAtom* atom) {
        POINT p = docwin::ClientPoint(document, atom->position);
        ClientToScreen(window, &p);
        SetCursorPos(p.x, p.y);
        document->SetHoverObject(atom);
        SendMessageA(window, WM_CHAR, 'n', 1);
        document->CommitPendingUndo();
        docwin::Pump();
        document->SetHoverObject(nullptr);
    }
    // Whether the line from the neighbour to the atom enters the box.
    static bool Crosses(const SVAtom* atom, const SVAtom* neighbour, const DRect& box) {
        for (int i = 0; i <= 100; ++i) {
            const DPoint q{neighbour->position.y + (atom->position.y - neighbour->position.y) * i / 100,
                           neighbour->position.x + (atom->position.x - neighbour->position.x) * i / 100};
            if (Geom_PointRectDistanceSquared(q, box) == 0) return true;
        }
        return false;
    }

    UiRecorder recorder;
    Document* document = nullptr;
    HWND window = nullptr;
    uint8_t savedAutomatic = 0;
};

TEST_F(StackedLabelWindowTest, AnNHBetweenTwoBondsStandsAboveOrBelowItsNitrogen) {
    const struct {
        const char* name;
        int dy;
        bool above;
    } cases[] = {{"free side up", -15, true}, {"free side down", 15, false}};
    int y = 100;
    for (const auto& c : cases) {
        SVAtom* atom = BentChain(150, y, c.dy);
        y += 150;
        TypeNOver(atom);
        ASSERT_TRUE(SVAtom::HasLabelText(atom)) << c.name;
        auto* label = dynamic_cast<SVText*>(atom->Label());
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->Text(), "NH") << c.name;
        label->Update();
        const DRect n = label->CharBox(0), h = label->CharBox(1);
        EXPECT_NEAR((n.left + n.right) / 2, atom->position.x, 2 * App_TwipsPerPixel()) << c.name << ": N over the atom";
        EXPECT_TRUE(n.top <= atom->position.y && atom->position.y <= n.bottom) << c.name << ": N over the atom";
        if (c.above)
            EXPECT_LE(h.bottom, n.top + App_TwipsPerPixel()) << c.name << ": H above the N";
        else
            EXPECT_GE(h.top, n.bottom - App_TwipsPerPixel()) << c.name << ": H below the N";
        for (const SVBond* bond : atom->bonds)
            EXPECT_FALSE(Crosses(atom, bond->OtherAtom(atom), h)) << c.name << ": a bond runs into the H";
        EXPECT_EQ(analysiswin::UnlikeRedraw(document, window).pixels, 0u) << c.name;
    }
    const WindowPixels shot = Window_CapturePixels(window);
    EXPECT_TRUE(Window_SavePng(shot, SKELVANE_PALETTES_SHOTS, "stacked-nh-labels"));
}

} // namespace
