// What the window shows is what the document holds: edits made through the document window's
// procedure, the program's shortcuts and its menu commands, each followed by the main loop's
// idle step and the paints it asks for, and then the window's pixels compared with a fresh
// redraw of the same document. Also where the second line of a ring's double bonds lies.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "docio/ReactionMap.h"
#include "analysis/ReactionMapping.h"
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "drawing/BondGeometry.h"
#include "clipboard/CopyPaste.h"
#include "palettes/hotkeys/HotKeys.h"
#include "settings/Preferences.h"
#include "shell/AppMain.h"
#include "shell/SelectionMover.h"

#include <windows.h>

namespace {

using analysiswin::Pump;

// A folder with the program's hot-key file, as the items folder of the preferences.
std::string ItemsWithHotKeys() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "skelvane-repaint-test\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    std::ifstream in(SKELVANE_HOTKEYS_FILE, std::ios::binary);
    std::ofstream out(folder + "VH Skelvane HotKeys.txt", std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    return folder;
}

class RepaintWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    // As the program starts: a key over an atom labels it, a press on the selection drags it,
    // Ctrl+V pastes.
    void SetUp() override {
        AnalysisWindowTest::SetUp();
        savedItems = Prefs_App().itemsPath;
        Prefs_App().itemsPath = ItemsWithHotKeys();
        HotKeys_Table() = HotKeyTable{};
        HotKeys_Install();
        SelectionMover_Install();
        Clipboard_InstallCommands();
    }
    void TearDown() override {
        Prefs_App().itemsPath = savedItems;
        AnalysisWindowTest::TearDown();
    }
    // The main loop with nothing left to do: the messages, the idle step, the paints it asks for.
    void Settle() {
        for (int pass = 0; pass < 10; ++pass) {
            Pump();
            document->CommitPendingUndo();
            const bool more = App_IdleStep();
            Pump();
            if (!more && !GetUpdateRect(window, nullptr, FALSE)) return;
        }
        ADD_FAILURE() << "the idle work does not come to an end";
    }
    // The pointer over a point of the window far from everything drawn, so that no hover
    // highlight stands in the way of the comparison.
    void PointerAway() {
        SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(At(590, 490).x, At(590, 490).y));
        Pump();
    }
    static int Differing(const WindowPixels& a, const WindowPixels& b) {
        if (a.width != b.width || a.height != b.height) return -1;
        int n = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i) n += (a.pixels[i] & 0xFFFFFF) != (b.pixels[i] & 0xFFFFFF);
        return n;
    }
    // The window as the edit left it against the window drawn afresh from the document; the
    // number of pixels that differ (both pictures saved under the step's name when any do).
    int ShownAgainstFresh(const std::string& step) {
        Settle();
        PointerAway();
        Settle();
        const WindowPixels shown = Window_CapturePixels(window);
        Repaint();
        const WindowPixels fresh = Window_CapturePixels(window);
        const int differing = Differing(shown, fresh);
        const std::string name = "repaint-" + step;
        if (differing != 0) {
            Window_SavePng(shown, SKELVANE_ANALYSIS_SHOTS, (name + "-shown").c_str());
            Window_SavePng(fresh, SKELVANE_ANALYSIS_SHOTS, (name + "-fresh").c_str());
        }
        return differing;
    }
    void Command(uint16_t id) {
        SendMessageA(App_FramePort()->window, WM_COMMAND, id, 0);
        Pump();
        document->CommitPendingUndo();
    }
    POINT Middle(const SVBond* bond) const {
        return ClientOf(DPoint{(bond->atom1->position.y + bond->atom2->position.y) / 2,
                               (bond->atom1->position.x + bond->atom2->position.x) / 2});
    }
    SVBond* TopBond() const {
        SVBond* top = nullptr;
        for (SVBond* bond : Bonds())
            if (!top || bond->atom1->position.y + bond->atom2->position.y < top->atom1->position.y + top->atom2->position.y)
                top = bond;
        return top;
    }
    SVAtom* LowestAtom() const {
        SVAtom* low = nullptr;
        for (SVAtom* atom : Atoms())
            if (!low || atom->position.y > low->position.y) low = atom;
        return low;
    }
    // The pointer over the atom and a key typed there, as a user labels an atom.
    void TypeOver(SVAtom* atom, char key) {
        const POINT at = ClientOf(atom->position);
        POINT screen = at;
        ClientToScreen(window, &screen);
        SetCursorPos(screen.x, screen.y);
        ScriptedEventSource pointer;
        pointer.SetCursorPos(screen);
        {
            ScopedEventSource scope(pointer);
            SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
            SendMessageA(window, WM_CHAR, WPARAM(key), 1);
        }
        document->CommitPendingUndo();
    }

    std::string savedItems;
};

// One document edited step after step the way a user does it; after every step the window
// shows exactly what a fresh redraw of the document shows.
TEST_F(RepaintWindowTest, EveryEditIsShownAtOnce) {
    const uint8_t savedDisplay = Prefs_App().displayReactionMapping;
    Prefs_App().displayReactionMapping = 1;
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    std::vector<DPoint> beforeMove;
    const std::vector<Step> steps = {
        {"ring", [&] {
             Document_SetTool(document, TypeToolRing, 6);
             Mouse(At(200, 200), At(200, 200));
             ASSERT_EQ(Bonds().size(), 6u);
         }},
        {"bond-to-double", [&] {
             Document_SetTool(document, TypeToolBond, 1);
             SVBond* top = TopBond();
             Mouse(Middle(top), Middle(top));
             EXPECT_EQ(top->order, 2);
         }},
        {"erase-bond", [&] {
             Document_SetTool(document, TypeToolDelete, 1);
             SVBond* bond = Bonds().front()->order == 1 ? Bonds().front() : Bonds().back();
             Mouse(Middle(bond), Middle(bond));
             EXPECT_EQ(Bonds().size(), 5u);
             EXPECT_EQ(UndoItemText(), "Undo Delete");
         }},
        {"erase-atom", [&] {
             Document_SetTool(document, TypeToolDelete, 1);
             const size_t atoms = Atoms().size();
             SVAtom* low = LowestAtom();
             Mouse(ClientOf(low->position), ClientOf(low->position));
             EXPECT_LT(Atoms().size(), atoms);
         }},
        {"label", [&] {
             Document_SetTool(document, TypeToolBond, 1);
             TypeOver(LowestAtom(), 'o');
             EXPECT_TRUE(SVAtom::HasLabelText(LowestAtom()));
         }},
        {"move", [&] {
             SelectAll();
             beforeMove = Positions();
             const POINT at = ClientOf(Atoms().front()->position);
             Mouse(at, POINT{at.x + 60, at.y + 40});
             EXPECT_NE(Positions().front().x, beforeMove.front().x);
         }},
        {"undo-move", [&] {
             ASSERT_TRUE(Shortcut('Z', {VK_CONTROL}));
             EXPECT_EQ(Positions().front().x, beforeMove.front().x) << "the atoms back in place";
         }},
        {"redo-move", [&] {
             ASSERT_TRUE(Shortcut('Z', {VK_CONTROL, VK_SHIFT}));
             EXPECT_NE(Positions().front().x, beforeMove.front().x);
         }},
        {"map-reaction", [&] {
             // A second structure to the right of the first: a reactant and a product.
             Document_SetTool(document, TypeToolRing, 6);
             Mouse(At(450, 200), At(450, 200));
             SelectAll();
             Command(kCmdMapReactionAtoms);
             ASSERT_NE(SVReactionMap::Of(document->CurrentDrawing()), nullptr);
             EXPECT_GT(SVReactionMap::Of(document->CurrentDrawing())->pairs.Count(), 0u);
         }},
    };
    for (const Step& step : steps) {
        step.run();
        EXPECT_EQ(ShownAgainstFresh(step.name), 0) << step.name << ": pixels that differ from a fresh redraw";
    }
    Shot("repaint-after-every-step");
    Prefs_App().displayReactionMapping = savedDisplay;
}

// The second lines of a ring's double bonds lie inside the ring, whichever way the ring came
// into the drawing: nearer the centre of the ring's atoms than the bond's own line.
class RingDoubleBondTest : public RepaintWindowTest {
protected:
    // The double bonds whose second line lies inside, and the number of double bonds.
    std::pair<int, int> InsideOfAll() const {
        DPoint centre;
        const std::vector<SVAtom*> atoms = Atoms();
        for (SVAtom* atom : atoms) centre = DPoint{centre.y + atom->position.y / atoms.size(), centre.x + atom->position.x / atoms.size()};
        int inside = 0, doubles = 0;
        for (SVBond* bond : Bonds()) {
            if (bond->order != 2) continue;
            ++doubles;
            bond->Update();
            const std::vector<BondPiece> pieces = Bond_Pieces(*bond);
            if (pieces.size() != 2 || Bond_DrawnPlacement(*bond) == 2) continue;
            const auto distance = [&](const BondPiece& piece) {
                return std::hypot((piece.start.x + piece.end.x) / 2 - centre.x, (piece.start.y + piece.end.y) / 2 - centre.y);
            };
            inside += distance(pieces[1]) < distance(pieces[0]);
        }
        return {inside, doubles};
    }
    static std::string Molfile(const char* key) {
        std::ifstream in(std::string(SKELVANE_NAMING_NAMES) + "/" + key + ".mol", std::ios::binary);
        std::string text, line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            text += line + "\r\n";
        }
        return text;
    }
};

TEST_F(RingDoubleBondTest, TheSecondLinesLieInsideTheRing) {
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"ring tool", [&] {
             Document_SetTool(document, TypeToolRing, 12);
             Mouse(At(200, 200), At(200, 200));
         }},
        {"ring tool, then Clean Up", [&] {
             Document_SetTool(document, TypeToolRing, 12);
             Mouse(At(200, 200), At(200, 200));
             SelectAll();
             ASSERT_TRUE(Shortcut('K', {VK_CONTROL, VK_SHIFT}));
         }},
        {"double bonds clicked into a ring", [&] {
             Document_SetTool(document, TypeToolRing, 6);
             Mouse(At(200, 200), At(200, 200));
             Document_SetTool(document, TypeToolBond, 1);
             SVBond* top = TopBond();
             Mouse(Middle(top), Middle(top));
         }},
        {"molfile pasted", [&] {
             analysiswin::PutMolfileOnClipboard(Molfile("benzene"));
             ASSERT_TRUE(Shortcut('V', {VK_CONTROL}));
         }},
        {"molfile pasted, then Clean Up", [&] {
             analysiswin::PutMolfileOnClipboard(Molfile("benzene"));
             ASSERT_TRUE(Shortcut('V', {VK_CONTROL}));
             SelectAll();
             ASSERT_TRUE(Shortcut('K', {VK_CONTROL, VK_SHIFT}));
         }},
    };
    for (const Case& c : cases) {
        document->CurrentDrawing()->DeleteAllObjects();
        document->CommitPendingUndo();
        c.make();
        Settle();
        const auto [inside, doubles] = InsideOfAll();
        EXPECT_GT(doubles, 0) << c.name;
        EXPECT_EQ(inside, doubles) << c.name << ": double bonds drawn inside the ring";
        if (c.name == cases[0].name) Shot("ring-double-bonds-inside");
    }
}

} // namespace

namespace {

// Choosing a tool unselects everything: with nothing selected the window is left as it is and
// the document stays unchanged; with a selection the outline goes and the window shows that.
TEST_F(RepaintWindowTest, ChoosingAToolWithNothingSelectedLeavesTheWindowAlone) {
    Document_SetTool(document, TypeToolRing, 6);
    Mouse(At(200, 200), At(200, 200));
    ASSERT_EQ(Bonds().size(), 6u);
    document->UnselectAllQuietly();
    Settle();
    ASSERT_TRUE(document->SelectedObjects().empty());
    document->ClearModified();
    ASSERT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    Document_SetTool(document, TypeToolBond, 1);
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE)) << "nothing to unselect, nothing to draw";
    EXPECT_FALSE(document->IsModified());

    SelectAll();
    ASSERT_FALSE(document->SelectedObjects().empty());
    Settle();
    Document_SetTool(document, TypeToolRing, 6);
    EXPECT_TRUE(document->SelectedObjects().empty());
    EXPECT_EQ(ShownAgainstFresh("tool-unselects"), 0);
}

// Atoms without a label whose node kind draws a mark (an H-dot, an H-dash, an external
// connection point) are drawn whole, and a drag or Clear takes the whole mark away from where
// it was, not only the pixel at the atom's position.
TEST_F(RepaintWindowTest, MarkedAtomsAreDrawnWholeAndADragOrClearTakesTheirMarksAway) {
    SVDrawing* drawing = document->CurrentDrawing();
    std::vector<SVAtom*> marked;
    const int32_t kinds[] = {10, 11, 16};
    for (size_t i = 0; i < std::size(kinds); ++i) {
        SVAtom* atom = drawing->CreateAtom(DPoint{2500, 1500 + 1500 * double(i)}, nullptr, -1);
        atom->nodeType = kinds[i];
        atom->MarkChanged();
        marked.push_back(atom);
    }
    document->CommitPendingUndo();
    ASSERT_EQ(ShownAgainstFresh("marked-atoms"), 0);
    Shot("marked-atoms");
    // The user drags two of them with the selection tool, then selects the first and clears it.
    Document_SetTool(document, TypeToolLasso, 1);
    for (size_t i = 1; i < marked.size(); ++i) {
        const POINT at = ClientOf(marked[i]->position);
        const DPoint before = marked[i]->position;
        Mouse(at, POINT{at.x + 30, at.y + 40});
        EXPECT_GT(marked[i]->position.x, before.x) << "the drag moved atom kind " << kinds[i];
        Mouse(At(590, 490), At(590, 490)); // a click on empty paper: nothing selected
        EXPECT_EQ(ShownAgainstFresh("marked-atom-moved-" + std::to_string(kinds[i])), 0) << kinds[i];
    }
    const POINT first = ClientOf(marked[0]->position);
    Mouse(POINT{first.x - 15, first.y - 15}, POINT{first.x + 15, first.y + 15});
    ASSERT_EQ(document->SelectedObjects().count(marked[0]), 1u);
    Command(53);
    EXPECT_EQ(Atoms().size(), 2u);
    EXPECT_EQ(ShownAgainstFresh("marked-atom-cleared"), 0);
    Shot("marked-atoms-after");
}

// A user resizing the document window, smaller and then larger than it was, sees the document
// drawn again to the window's new size.
TEST_F(RepaintWindowTest, AResizedWindowShowsTheDocument) {
    Document_SetTool(document, TypeToolRing, 6);
    Mouse(At(200, 200), At(200, 200));
    ASSERT_EQ(Bonds().size(), 6u);
    ASSERT_EQ(ShownAgainstFresh("before-resize"), 0);
    RECT r;
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    const int width = r.right - r.left, height = r.bottom - r.top;
    const struct {
        const char* name;
        int width, height;
    } sizes[] = {{"resized-smaller", width - 150, height - 120}, {"resized-larger", width + 60, height + 40}};
    for (const auto& size : sizes) {
        MoveWindow(window, r.left, r.top, size.width, size.height, TRUE);
        RECT now;
        GetWindowRect(window, &now);
        ASSERT_EQ(now.right - now.left, size.width) << size.name;
        ASSERT_EQ(now.bottom - now.top, size.height) << size.name;
        EXPECT_EQ(ShownAgainstFresh(size.name), 0) << size.name;
        Shot(size.name);
    }
    MoveWindow(window, r.left, r.top, width, height, TRUE);
}

} // namespace
