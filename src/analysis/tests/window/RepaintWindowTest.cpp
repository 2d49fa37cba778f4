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
#include "editing/commands/Magnification.h"
#include "palettes/hotkeys/HotKeys.h"
#include "settings/Preferences.h"
#include "palettes/selection/FrontDocumentIdle.h"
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

// Reduce (F8) and Actual Size (F5) as the user presses them: after each step the window, its
// scroll bars and the page's frame and shadow are as a fresh redraw of the whole window, its
// children and its frame shows them; minimised and restored, the window shows the same again.
TEST_F(RepaintWindowTest, EveryMagnificationStepShowsTheBarsAndThePageAsAFreshRedraw) {
    Magnification_Install();
    Document_SetTool(document, TypeToolRing, 6);
    Mouse(At(200, 200), At(200, 200));
    ASSERT_EQ(Bonds().size(), 6u);
    const double actual = document->CurrentDrawing()->View()->scale;
    const struct {
        const char* name;
        WORD key;
        double percent;
    } steps[] = {{"reduced", VK_F8, 75},
                 {"actual-size", VK_F5, 100},
                 {"reduced-twice-1", VK_F8, 75},
                 {"reduced-twice-2", VK_F8, 50},
                 {"actual-size-again", VK_F5, 100}};
    for (const auto& step : steps) {
        ASSERT_TRUE(Shortcut(step.key, {})) << step.name;
        Settle();
        ASSERT_NEAR(actual * 100 / document->CurrentDrawing()->View()->scale, step.percent, 0.5) << step.name;
        PointerAway();
        Settle();
        const WindowPixels shown = Window_CapturePixels(window);
        document->DropOffscreenPort();
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump();
        const WindowPixels fresh = Window_CapturePixels(window);
        const int differing = Differing(shown, fresh);
        EXPECT_EQ(differing, 0) << step.name;
        if (differing != 0) {
            Window_SavePng(shown, SKELVANE_ANALYSIS_SHOTS, std::string("zoom-") + step.name + "-shown");
            Window_SavePng(fresh, SKELVANE_ANALYSIS_SHOTS, std::string("zoom-") + step.name + "-fresh");
        }
    }
    EXPECT_EQ(document->CurrentDrawing()->View()->scale, actual);
    auto bars = [&] {
        std::string out;
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_ALL;
            if (!GetScrollInfo(child, SB_CTL, &info)) continue;
            out += std::to_string(info.nMin) + ".." + std::to_string(info.nMax) + " page " + std::to_string(info.nPage) +
                   " at " + std::to_string(info.nPos) + (IsWindowVisible(child) ? " shown; " : " hidden; ");
        }
        return out;
    };
    const std::string before = bars();
    const WindowPixels shown = Window_CapturePixels(window);
    ShowWindow(window, SW_MINIMIZE);
    Settle();
    ShowWindow(window, SW_RESTORE);
    Settle();
    PointerAway();
    Settle();
    const WindowPixels restored = Window_CapturePixels(window);
    EXPECT_EQ(bars(), before) << "a minimised and restored window lays its bars out as the zoom did";
    const int differing = Differing(shown, restored);
    EXPECT_EQ(differing, 0);
    if (differing != 0) {
        Window_SavePng(shown, SKELVANE_ANALYSIS_SHOTS, "zoom-before-minimize");
        Window_SavePng(restored, SKELVANE_ANALYSIS_SHOTS, "zoom-restored");
    }
}

// A label selected alone has a frame whose outline crosses its bond. Dragging the label, and
// taking it away with the Delete key, leave the window as a fresh redraw shows it, also while
// the outline moves step after step as the program's timer moves it; and the outline's gaps
// show the drawing under them: the bond it crosses stays whole between the dashes.
class LabelFrameTest : public RepaintWindowTest {
protected:
    // A benzene ring with a hydroxyl typed over the end of a bond drawn from its left atom, the
    // label on the left and its bond rising to the upper right; the answer is the oxygen.
    SVAtom* DrawPhenol() {
        Document_SetTool(document, TypeToolRing, 6);
        Mouse(At(200, 200), At(200, 200));
        EXPECT_EQ(Bonds().size(), 6u);
        SVAtom* left = Atoms().front();
        for (SVAtom* atom : Atoms())
            if (atom->position.x < left->position.x) left = atom;
        Document_SetTool(document, TypeToolBond, 1);
        const POINT from = ClientOf(left->position);
        Mouse(from, POINT{from.x - 45, from.y + 27});
        EXPECT_EQ(Bonds().size(), 7u);
        SVAtom* end = Atoms().front();
        for (SVAtom* atom : Atoms())
            if (atom->position.x < end->position.x) end = atom;
        TypeOver(end, 'o');
        EXPECT_TRUE(SVAtom::HasLabelText(end));
        return end;
    }
    // A marquee round the label alone, from the corner away from the bond.
    void SelectAlone(SVAtom* atom) {
        Document_SetTool(document, TypeToolLasso, 1);
        DRect box{};
        atom->GetBounds(box);
        const POINT a = ClientOf(DPoint{box.top, box.left}), b = ClientOf(DPoint{box.bottom, box.right});
        Mouse(POINT{a.x - 4, b.y + 4}, POINT{b.x + 4, a.y - 4});
        EXPECT_EQ(document->SelectedObjects().count(atom), 1u);
        EXPECT_EQ(document->SelectedObjects().size(), 1u) << "the label alone is selected";
    }
    // Eight steps of the moving outline as the program's timer runs them (a whole turn of its
    // pattern); after each the window against a fresh redraw. The answer is the window after
    // each step.
    std::vector<WindowPixels> AnimatedAgainstFresh(const std::string& step) {
        std::vector<WindowPixels> shots;
        for (int turn = 0; turn < 8; ++turn) {
            App_LastOutlineTick() = 0;
            App_SelectionAnimationTick();
            shots.push_back(Window_CapturePixels(window));
            Repaint();
            const WindowPixels fresh = Window_CapturePixels(window);
            const int differing = Differing(shots.back(), fresh);
            EXPECT_EQ(differing, 0) << step << ", outline step " << turn << ": pixels that differ from a fresh redraw";
            if (differing != 0) {
                Window_SavePng(shots.back(), SKELVANE_ANALYSIS_SHOTS, ("label-frame-" + step + "-shown").c_str());
                Window_SavePng(fresh, SKELVANE_ANALYSIS_SHOTS, ("label-frame-" + step + "-fresh").c_str());
            }
        }
        return shots;
    }
    // The pixels of the outline's sides (frame in window pixels) that the outline leaves in its
    // gaps (all but its black dashes and handles) and that differ from the drawing without it.
    int GapsUnlikeTheDrawing(const std::vector<WindowPixels>& shots, const Rect& frame, const WindowPixels& bare) {
        int unlike = 0;
        const auto at = [&](const WindowPixels& shot, int h, int v) {
            const int x = h - origin.h, y = v - origin.v;
            return shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)] & 0xFFFFFF;
        };
        for (const WindowPixels& shot : shots)
            for (int v = frame.top; v < frame.bottom; ++v)
                for (int h = frame.left; h < frame.right; ++h) {
                    const bool side = v == frame.top || v == frame.bottom - 1 || h == frame.left || h == frame.right - 1;
                    if (side && at(shot, h, v) != 0 && at(shot, h, v) != at(bare, h, v)) ++unlike;
                }
        return unlike;
    }
    // The ink of the drawing under the outline's sides: the bond crosses it there.
    int InkUnderTheOutline(const Rect& frame, const WindowPixels& bare) {
        int ink = 0;
        for (int v = frame.top; v < frame.bottom; ++v)
            for (int h = frame.left; h < frame.right; ++h) {
                const bool side = v == frame.top || v == frame.bottom - 1 || h == frame.left || h == frame.right - 1;
                const int x = h - origin.h, y = v - origin.v;
                ink += side && (bare.pixels[size_t(y) * size_t(bare.width) + size_t(x)] & 0xFF) < 0xC0;
            }
        return ink;
    }
};

TEST_F(LabelFrameTest, ABondUnderTheFrameOfAMovedOrDeletedLabelIsWhole) {
    SVAtom* oxygen = DrawPhenol();
    ASSERT_TRUE(SVAtom::HasLabelText(oxygen));
    ASSERT_EQ(ShownAgainstFresh("label-drawn"), 0);
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"moved", [&] {
             const DPoint before = oxygen->position;
             const POINT at = ClientOf(oxygen->position);
             Mouse(at, POINT{at.x + 17, at.y + 23});
             EXPECT_GT(oxygen->position.x, before.x) << "the drag moved the label";
         }},
        {"deleted", [&] {
             Menus_Update(document);
             SendMessageA(window, WM_KEYDOWN, VK_DELETE, 1);
             document->CommitPendingUndo();
             ASSERT_EQ(Atoms().size(), 7u) << "the atom stays";
             EXPECT_FALSE(SVAtom::HasLabelText(oxygen)) << "Delete took the label away";
         }},
    };
    for (const Step& step : steps) {
        SelectAlone(oxygen);
        EXPECT_EQ(ShownAgainstFresh(std::string("label-selected-") + step.name), 0) << step.name;
        step.run();
        EXPECT_EQ(ShownAgainstFresh(std::string("label-") + step.name), 0) << step.name << ": pixels that differ from a fresh redraw";
        ASSERT_EQ(document->SelectedObjects().count(oxygen), 1u) << step.name << ": the atom stays selected";
        const std::vector<WindowPixels> shots = AnimatedAgainstFresh(step.name);
        const Rect frame = document->CurrentDrawing()->SelectionFrame();
        ASSERT_FALSE(Rect_IsEmpty(frame));
        if (step.name == steps[0].name) {
            ASSERT_TRUE(Window_SavePng(shots.front(), SKELVANE_ANALYSIS_SHOTS, "label-frame-moved"));
        }
        // The drawing without the frame: a click on empty paper unselects.
        Mouse(At(590, 490), At(590, 490));
        ASSERT_TRUE(document->SelectedObjects().empty());
        Settle();
        Repaint();
        const WindowPixels bare = Window_CapturePixels(window);
        EXPECT_GT(InkUnderTheOutline(frame, bare), 0) << step.name << ": the bond crosses the outline";
        EXPECT_EQ(GapsUnlikeTheDrawing(shots, frame, bare), 0)
            << step.name << ": pixels in the outline's gaps that do not show the drawing under them";
    }
}

} // namespace
