// Add Frame (Object menu) and the attachment commands (Structure menu) chosen through the
// program's frame: brackets and rectangles around the selection with their margin, the frame
// selected alone, and multi-centre and variable-attachment nodes with their alerts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

// The define stands before the fixture header, so wherever the analysis name is used, here or in
// that header, it expands to the editing shots' place.
#define SKELVANE_ANALYSIS_SHOTS SKELVANE_EDITING_SHOTS
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "analysis/tests/window/RedrawCheck.h"
#include "document/ObjectServices.h"
#include "drawing/portable/ViewMath.h"
#include "editing/commands/FrameBrackets.h"
#include "editing/commands/LabelCommands.h"
#include "editing/commands/MultiCentre.h"
#include "clipboard/CopyPaste.h"
#include "document/SVSettings.h"

#include <windows.h>

namespace {

using analysiswin::Pump;

// Each test draws carbon-like rings as plain atoms and bonds, selects through Select, sends a menu
// command through Command and then reads the drawing, the alerts or the window's pixels. DrawRing
// and Command both commit the pending undo, so a ring and the command that follows it are separate
// steps and one Undo takes back just the command.
class FrameAndAttachmentWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    void SetUp() override {
        AnalysisWindowTest::SetUp();
        LabelCommands_Install();
        Clipboard_InstallCommands(); // Clear (the Delete key)
    }
    // DPoint takes y first. With cx 3000, ring[0] lies at x 3420, y 3000, and ring[1] at x 3210, y
    // about 3363.7. The radius equals the side of a hexagon, so neighbours are 420 units apart.
    std::vector<SVAtom*> DrawRing(double cx) {
        SVDrawing* drawing = document->CurrentDrawing();
        std::vector<SVAtom*> ring;
        for (int i = 0; i < 6; ++i)
            ring.push_back(drawing->CreateAtom(
                DPoint{3000 + 420 * std::sin(i * std::numbers::pi / 3), cx + 420 * std::cos(i * std::numbers::pi / 3)}, nullptr, -1));
        // The modulo closes the ring: the last bond runs from ring[5] to ring[0], so every atom
        // ends with two bonds.
        for (int i = 0; i < 6; ++i) drawing->CreateBond(ring[size_t(i)], ring[size_t((i + 1) % 6)], 1, 1, -1, -1, -1);
        document->CommitPendingUndo();
        return ring;
    }
    // Replaces the whole selection. With bonds true, every bond of a listed atom is selected too,
    // even if its other end is not listed; a bond between two listed atoms is set twice, which
    // changes nothing.
    void Select(const std::vector<SVAtom*>& atoms, bool bonds) {
        document->UnselectAllQuietly();
        for (SVAtom* a : atoms) {
            a->SetSelected(true);
            if (bonds)
                for (SVBond* b : a->bonds) b->SetSelected(true);
        }
    }
    // SendMessage returns after the frame has handled the command, and Pump then deals with what
    // was posted meanwhile. The commit closes the undo step, so callers can check the undo depth
    // and code at once.
    void Command(uint16_t id) {
        SendMessageA(App_FramePort()->window, WM_COMMAND, id, 0);
        Pump();
        document->CommitPendingUndo();
    }
    // The margin is one and a half pick tolerances, in whole pixels before scaling: a tolerance of
    // 5 gives 5 + 2 = 7, not 7.5. It uses the screen scale and not the drawing's own, so the
    // expected value stays the same when a test magnifies the drawing.
    double Margin() const {
        const int t = SVObject::PickTolerance();
        return (t + t / 2) * Drawing_ScreenScale();
    }
};

TEST_F(FrameAndAttachmentWindowTest, FramesSitTheirMarginOutsideTheSelection) {
    struct Case {
        uint16_t command;
        size_t graphics;
        int32_t type;
        // Extra distance on each side, as a fraction of the frame's height, margins included.
        double widening;
    };
    // 0.13397 equals 1 - sqrt(3)/2, the bulge of a 60 degree arc per unit of its chord. 0.0625 is
    // a sixteenth: a frame 1600 units high stands 100 units further out on each side. The single
    // rectangle has no widening.
    const Case cases[] = {{897, 2, 125, 0.1339745962155614}, {896, 2, 74, 0.0625}, {898, 2, 61, 0.0625}, {899, 1, 42, 0.0}};
    std::vector<SVAtom*> ring = DrawRing(3000);
    for (const Case& c : cases) {
        Select(ring, true);
        // Bounds and undo depth must be read before the command, because afterwards the frame is
        // the selection.
        const DRect box = Document_Selection(document)->Bounds();
        const size_t steps = document->UndoDepth();
        Command(c.command);
        std::vector<SVArrow*> frame = Graphics();
        // The ring is made of atoms and bonds, so Graphics() holds nothing but the frame. The
        // assertion also guards frame[0] below.
        ASSERT_EQ(frame.size(), c.graphics) << c.command;
        const double m = Margin(), height = box.bottom - box.top + 2 * m;
        // Start values beyond any coordinate here, so the first point replaces all four. Both
        // points of every graphic count, as their order within a graphic is not assumed.
        double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
        for (SVArrow* g : frame) {
            EXPECT_EQ(g->code, c.type) << c.command;
            EXPECT_FALSE(g->SelectedParts().IsEmpty()) << "the frame is selected";
            for (const DPoint& p : {g->first, g->second}) {
                left = std::min(left, p.x), right = std::max(right, p.x);
                top = std::min(top, p.y), bottom = std::max(bottom, p.y);
            }
        }
        // Half the line width is added to the sides alone; top and bottom are expected at the bare
        // margin.
        const double side = m + c.widening * height + frame[0]->GetLineWidth() / 2;
        EXPECT_NEAR(top, box.top - m, 1e-6) << c.command;
        EXPECT_NEAR(bottom, box.bottom + m, 1e-6) << c.command;
        // For a parenthesis the widening cancels out: its end points lie at box.left - m - half a
        // line width, while the curve reaches further out by the bulge.
        if (c.type == 125) {
            // A parenthesis stands inside the pair's box by its bulge.
            EXPECT_NEAR(left, box.left - side + c.widening * height, 1e-6);
        } else {
            EXPECT_NEAR(left, box.left - side, 1e-6) << c.command;
            EXPECT_NEAR(right, box.right + side, 1e-6) << c.command;
        }
        for (SVAtom* a : ring) EXPECT_TRUE(a->SelectedParts().IsEmpty()) << "only the frame is selected";
        if (c.command == 897) {
            EXPECT_TRUE(Window_SaveShot(window, SKELVANE_ANALYSIS_SHOTS, "frame-parentheses"));
        }
        // A pair of brackets is one undo step, not one for each bracket.
        EXPECT_EQ(document->UndoDepth(), steps + 1);
        // Clears the drawing for the next case, which expects to find its own graphics and no
        // others.
        document->Undo();
        EXPECT_TRUE(Graphics().empty()) << "undo takes the frame away";
    }

    // At twice the magnification a rectangle keeps the same margin in document units.
    document->CurrentDrawing()->SetScale(Drawing_ScreenScale() / 2);
    Select(ring, true);
    // The box is measured again under the new scale. Halving the scale halves the document units
    // per pixel, which doubles the magnification.
    const DRect box = Document_Selection(document)->Bounds();
    Command(899);
    std::vector<SVArrow*> frame = Graphics();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_NEAR(std::min(frame[0]->first.y, frame[0]->second.y), box.top - Margin(), 1e-6);
    EXPECT_NEAR(std::max(frame[0]->first.x, frame[0]->second.x), box.right + Margin() + frame[0]->GetLineWidth() / 2, 1e-6);
    document->Undo();
    // Puts the drawing back to the screen scale.
    document->CurrentDrawing()->SetScale(Drawing_ScreenScale());
}

TEST_F(FrameAndAttachmentWindowTest, AttachmentNodesStandAtTheCentroidOfOneMoleculesAtoms) {
    std::vector<SVAtom*> ring = DrawRing(3000);
    // A second molecule with no bond to the first, needed for the refusal across molecules below.
    std::vector<SVAtom*> other = DrawRing(6000);
    for (uint16_t command : {kCmdMultiCentreAttachment, kCmdVariableAttachment}) {
        Select({ring[0], ring[1]}, false);
        const size_t atoms = Atoms().size();
        Command(command);
        ASSERT_EQ(Atoms().size(), atoms + 1) << command;
        // A new atom is appended to the list, so the node is the last one.
        SVAtom* node = Atoms().back();
        EXPECT_EQ(node->nodeType, NodeType::AttachmentPoint);
        ASSERT_TRUE(node->attachment);
        EXPECT_EQ(node->attachment->atoms.size(), 2u);
        // The two commands make the same kind of node and differ in this flag.
        EXPECT_EQ(node->attachment->variable, command == kCmdVariableAttachment ? 1 : 0);
        // For ring[0] and ring[1] the node belongs at x (3420 + 3210) / 2 = 3315 and y about
        // 3181.9.
        EXPECT_NEAR(node->position.x, (ring[0]->position.x + ring[1]->position.x) / 2, 1e-9);
        EXPECT_NEAR(node->position.y, (ring[0]->position.y + ring[1]->position.y) / 2, 1e-9);
        EXPECT_EQ(document->UndoCode(), 202);
        document->Undo();
        EXPECT_EQ(Atoms().size(), atoms) << "undo removes the node";
        // Attachment is kept in the node's own list and not as a bond, so the ring atoms still
        // have their two ring bonds.
        EXPECT_EQ(ring[0]->bonds.size(), 2u) << "the attached atoms stay in their molecule";
    }
    struct Refusal {
        std::vector<SVAtom*> atoms;
        const char* alert;
    };
    const char* const molecule = "Selection must be in the same molecule and include more than one atom.";
    // One atom alone, then two atoms of different molecules: both break the same rule and give the
    // same text.
    const Refusal refusals[] = {{{ring[0]}, molecule}, {{ring[0], other[0]}, molecule}};
    for (const Refusal& r : refusals) {
        Select(r.atoms, false);
        const size_t atoms = Atoms().size();
        // Since both refusals expect the same text, the count is what shows that the second one
        // raised an alert of its own.
        const size_t alerts = recorder.Count(UiEvent::kAlert);
        Command(kCmdMultiCentreAttachment);
        EXPECT_EQ(recorder.Count(UiEvent::kAlert), alerts + 1);
        EXPECT_EQ(LastAlertText(), r.alert);
        EXPECT_EQ(Atoms().size(), atoms) << "nothing made";
    }
    Select({ring[0], ring[1]}, false);
    Command(kCmdMultiCentreAttachment);
    SVAtom* node = Atoms().back();
    // Atoms 2 and 3 would make a valid selection by themselves, so the refusal comes from the
    // existing node among them.
    Select({ring[2], ring[3], node}, false);
    Command(kCmdVariableAttachment);
    EXPECT_EQ(LastAlertText(), "Selection must not contain another multi-center or variable-attachment node.");
}

// Dark pixels of the shot inside the client rectangle.
int InkIn(const WindowPixels& shot, int left, int top, int right, int bottom) {
    // The rectangle is half open and is clipped to the shot, so a place partly outside the window
    // counts just the pixels that exist.
    int ink = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, shot.height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, shot.width); ++x) {
            const uint32_t p = shot.pixels[static_cast<size_t>(y) * shot.width + x];
            // Dark means a channel sum below 384, an average under 128: grey 127 counts (381),
            // grey 128 does not (384).
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 384) ++ink;
        }
    return ink;
}

// The node is drawn at its place: a six-armed star (ink along its arms, none between them), and
// for a variable attachment the star stands on a filled disc. A wide line (3 points, 4 pixels
// at this scale) makes the arms 16 pixels long and the disc 8 pixels round.
TEST_F(FrameAndAttachmentWindowTest, NodesAreDrawnAsAStarAndAVariableOneOverADisc) {
    std::vector<SVAtom*> ring = DrawRing(3000);
    const POINT middle = ClientOf(DPoint{(ring[0]->position.y + ring[1]->position.y) / 2,
                                         (ring[0]->position.x + ring[1]->position.x) / 2});
    // A square of 41 pixels from -22 to +18, centred 2 pixels up and left of the middle, where the
    // star's centre falls. Arms of 16 pixels fit inside it.
    const auto around = [&](const WindowPixels& shot) {
        return InkIn(shot, middle.x - 22, middle.y - 22, middle.x + 19, middle.y + 19);
    };
    Repaint();
    const int bond = around(Window_CapturePixels(window)); // the ring bond through the middle
    // Indexed by whether the command is the variable one: 0 for the star alone, 1 for the star
    // over its disc.
    int inks[2] = {};
    for (uint16_t command : {kCmdMultiCentreAttachment, kCmdVariableAttachment}) {
        SCOPED_TRACE(command);
        Select({ring[0], ring[1]}, false);
        Command(command);
        SVAtom* node = Atoms().back();
        ASSERT_EQ(node->nodeType, NodeType::AttachmentPoint);
        node->SetSetting(SVSettingId::LineWidth, SVSettingValue::FromDouble(60));
        // Makes the line width a step of its own, which is why two undos follow below.
        document->CommitPendingUndo();
        Repaint();
        const WindowPixels shot = Window_CapturePixels(window);
        Window_SavePng(shot, SKELVANE_EDITING_SHOTS,
                       command == kCmdVariableAttachment ? "attachment-variable" : "attachment-multi-centre");
        // The star's centre lies half a line width up and left of the node.
        const POINT at = ClientOf(node->position);
        const int cx = at.x - 2, cy = at.y - 2;
        // Ink in a 3 by 3 pixel box around an offset from the star's centre, which allows for a
        // pixel of rounding.
        const auto box = [&](int dx, int dy) { return InkIn(shot, cx + dx - 1, cy + dy - 1, cx + dx + 2, cy + dy + 2); };
        EXPECT_GT(box(0, -13), 0) << "the upright arm";
        EXPECT_GT(box(0, 13), 0);
        // Offset (11, -6) is about 12.5 pixels out at nearly 29 degrees, within the arm's length.
        EXPECT_GT(box(11, -6), 0) << "an arm at 30 degrees";
        EXPECT_GT(box(-11, 6), 0);
        // The arms stand 60 degrees apart with one upright, so none is horizontal; 14 pixels out
        // is also beyond the disc.
        EXPECT_EQ(box(14, 0), 0) << "no ink between two arms";
        EXPECT_EQ(box(-14, 0), 0);
        inks[command == kCmdVariableAttachment] = around(shot);
        ASSERT_TRUE(Shortcut('Z', {VK_CONTROL})); // the line width
        ASSERT_TRUE(Shortcut('Z', {VK_CONTROL})); // the node
        Document_SetTool(document, TypeToolLasso, 1);
        // The outline must go before the comparison, or its pixels would count as ink beside the
        // bare bond.
        Mouse(At(560, 440), At(560, 440)); // empty paper: the selection's outline goes
        EXPECT_EQ(analysiswin::UnlikeRedraw(document, window).pixels, 0u) << "the window shows the undo";
        EXPECT_EQ(around(Window_CapturePixels(window)), bond) << "undo takes the node off the screen";
    }
    // Both counts include the ring bond, so the star is measured against the bond and the disc
    // against the star.
    EXPECT_GT(inks[0], bond + 100) << "the star";
    EXPECT_GT(inks[1], inks[0] + 30) << "the disc under the variable attachment's star";
}

// Deleting an attached atom takes it out of its node; a node left with one atom goes with it.
// Undo gives the atom back at the end of the node's list, and redo takes it out again.
TEST_F(FrameAndAttachmentWindowTest, DeletingAttachedAtomsShrinksOrDeletesTheNode) {
    std::vector<SVAtom*> ring = DrawRing(3000);
    // Deletes as a user does, with a lasso click on the atom and then the Delete key, and commits
    // so that the deletion is a single undo step.
    const auto deleteByMouse = [&](SVAtom* atom) {
        Document_SetTool(document, TypeToolLasso, 1);
        const POINT at = ClientOf(atom->position);
        Mouse(at, at);
        ASSERT_FALSE(atom->SelectedParts().IsEmpty()) << "the click picks the atom";
        Menus_Update(document);
        SendMessageA(window, WM_KEYDOWN, VK_DELETE, 1);
        Pump();
        document->CommitPendingUndo();
        ASSERT_TRUE(atom->IsDeleted());
    };
    // Three attached atoms: one goes, the node keeps two.
    Select({ring[0], ring[1], ring[2]}, false);
    Command(kCmdMultiCentreAttachment);
    SVAtom* node = Atoms().back();
    ASSERT_TRUE(node->attachment);
    // A copy, so that it keeps the old order while the node's own list changes.
    std::vector<SVAtom*> kept = node->attachment->atoms; // in the order the selection gave them
    kept.erase(std::find(kept.begin(), kept.end(), ring[1]));
    deleteByMouse(ring[1]);
    EXPECT_FALSE(node->IsDeleted());
    EXPECT_EQ(node->attachment->atoms, kept);
    document->Undo();
    // With the order 0, 1, 2 the list becomes 0, 2 after the deletion and 0, 2, 1 after the undo:
    // the atom does not return to its old place.
    kept.push_back(ring[1]);
    EXPECT_EQ(node->attachment->atoms, kept) << "back at the end";
    document->Undo(); // the node
    // Undone objects are marked as deleted but can still be read through their pointers, here and
    // below.
    ASSERT_TRUE(node->IsDeleted());

    // Two attached atoms: deleting one deletes the node.
    Select({ring[3], ring[4]}, false);
    Command(kCmdVariableAttachment);
    node = Atoms().back();
    ASSERT_EQ(node->nodeType, NodeType::AttachmentPoint);
    const size_t atoms = Atoms().size();
    deleteByMouse(ring[3]);
    EXPECT_TRUE(node->IsDeleted()) << "one attached atom is no attachment";
    // Six ring atoms and the node make 7; the atom and its node go together, which leaves 5. One
    // undo brings both back.
    EXPECT_EQ(Atoms().size(), atoms - 2);
    document->Undo();
    ASSERT_FALSE(node->IsDeleted());
    EXPECT_EQ(node->attachment->atoms.back(), ring[3]) << "back at the end";
    EXPECT_EQ(node->attachment->atoms.size(), 2u);
    EXPECT_EQ(Atoms().size(), atoms);
    document->Redo();
    document->CommitPendingUndo();
    EXPECT_TRUE(node->IsDeleted());
    EXPECT_TRUE(ring[3]->IsDeleted());
    document->Undo();
    ASSERT_FALSE(node->IsDeleted());
    // A list that took the atom back twice over the undo, redo and undo would hold three entries.
    EXPECT_EQ(node->attachment->atoms.size(), 2u) << "each undo gives the atom back once";
    document->UnselectAllQuietly();
    Repaint();
    EXPECT_TRUE(Window_SaveShot(window, SKELVANE_EDITING_SHOTS, "attachment-after-undo"));
}

// Pixels that differ between two shots within the radius of a client point.
int Differing(const WindowPixels& a, const WindowPixels& b, POINT at, int radius) {
    // The area is a square of side 2 * radius + 1, clipped to the shot. Both shots must have the
    // same size, as one index built from the first one's width serves both.
    int n = 0;
    for (int y = std::max(0, int(at.y) - radius); y <= std::min(a.height - 1, int(at.y) + radius); ++y)
        for (int x = std::max(0, int(at.x) - radius); x <= std::min(a.width - 1, int(at.x) + radius); ++x) {
            const size_t i = size_t(y) * size_t(a.width) + size_t(x);
            // The mask leaves out the top byte, so only colour differences count.
            n += (a.pixels[i] & 0xFFFFFF) != (b.pixels[i] & 0xFFFFFF);
        }
    return n;
}

// The pointer over a node highlights the node and the atoms it is attached to, and nothing else
// of the molecule; moving away gives the pixels back.
TEST_F(FrameAndAttachmentWindowTest, HoveringANodeHighlightsItsAttachedAtoms) {
    std::vector<SVAtom*> ring = DrawRing(3000);
    Select({ring[0], ring[1], ring[2]}, false);
    Command(kCmdMultiCentreAttachment);
    SVAtom* node = Atoms().back();
    ASSERT_EQ(node->nodeType, NodeType::AttachmentPoint);
    Document_SetTool(document, TypeToolLasso, 1);
    // A selection outline around the same atoms would hide the change that hovering makes.
    Mouse(At(560, 440), At(560, 440)); // empty paper: nothing selected
    Repaint();
    const auto move = [&](POINT at) {
        SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        Pump();
    };
    // The pointer is parked on empty paper first, so the reference shot has no highlight in it.
    move(At(560, 440));
    const WindowPixels before = Window_CapturePixels(window);
    move(ClientOf(node->position));
    ASSERT_EQ(document->HoverObject(), node);
    const WindowPixels over = Window_CapturePixels(window);
    EXPECT_TRUE(Window_SavePng(over, SKELVANE_EDITING_SHOTS, "attachment-hover"));
    const int t = SVObject::PickTolerance();
    for (int i : {0, 1, 2}) EXPECT_GT(Differing(before, over, ClientOf(ring[size_t(i)]->position), t), 0) << i;
    // Atoms 3 to 5 belong to the same ring but not to the node, so their surroundings must match
    // the reference exactly.
    for (int i : {3, 4, 5}) EXPECT_EQ(Differing(before, over, ClientOf(ring[size_t(i)]->position), t), 0) << i;
    move(At(560, 440));
    EXPECT_EQ(document->HoverObject(), nullptr);
    const WindowPixels after = Window_CapturePixels(window);
    for (SVAtom* atom : ring) EXPECT_EQ(Differing(before, after, ClientOf(atom->position), t), 0);
}

// A ring with its node copied and pasted comes as a new ring with a new node attached to its
// atoms; undoing the paste takes them all away and redo brings the node back with both atoms.
TEST_F(FrameAndAttachmentWindowTest, APastedNodeKeepsItsAtomsThroughUndoAndRedo) {
    std::vector<SVAtom*> ring = DrawRing(3000);
    Select({ring[0], ring[1]}, false);
    Command(kCmdVariableAttachment);
    SVAtom* original = Atoms().back();
    ASSERT_EQ(original->nodeType, NodeType::AttachmentPoint);
    // Selects the ring together with its node, 7 atoms in all, so the paste brings the count to
    // 14.
    ASSERT_TRUE(Shortcut('A', {VK_CONTROL}));
    ASSERT_TRUE(Shortcut('C', {VK_CONTROL}));
    const size_t atoms = Atoms().size();
    ASSERT_TRUE(Shortcut('V', {VK_CONTROL}));
    ASSERT_EQ(Atoms().size(), 2 * atoms);
    SVAtom* pasted = nullptr;
    // Pasted atoms follow the old ones in the list, so the search starts at the old count and
    // cannot find the original node.
    for (size_t i = atoms; i < Atoms().size(); ++i)
        if (Atoms()[i]->nodeType == NodeType::AttachmentPoint) pasted = Atoms()[i];
    ASSERT_NE(pasted, nullptr);
    ASSERT_TRUE(pasted->attachment);
    ASSERT_EQ(pasted->attachment->atoms.size(), 2u);
    EXPECT_EQ(pasted->attachment->variable, 1);
    for (SVAtom* atom : pasted->attachment->atoms)
        EXPECT_EQ(std::find(ring.begin(), ring.end(), atom), ring.end()) << "attached to the pasted ring";
    // The whole paste, atoms and node, is one undo step.
    ASSERT_TRUE(Shortcut('Z', {VK_CONTROL}));
    EXPECT_EQ(Atoms().size(), atoms);
    ASSERT_TRUE(Shortcut('Z', {VK_CONTROL, VK_SHIFT}));
    ASSERT_EQ(Atoms().size(), 2 * atoms);
    // The node is searched for afresh after the redo, without relying on the earlier pointer or on
    // its place in the list.
    SVAtom* back = nullptr;
    for (SVAtom* atom : Atoms())
        if (atom->nodeType == NodeType::AttachmentPoint && atom != original && atom->attachment) back = atom;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->attachment->atoms.size(), 2u) << "each atom once";
    for (SVAtom* atom : back->attachment->atoms) EXPECT_FALSE(atom->IsDeleted());
}

} // namespace
