// Add Frame (Object menu) and the attachment commands (Structure menu) chosen through the
// program's frame: brackets and rectangles around the selection with their margin, the frame
// selected alone, and multi-centre and variable-attachment nodes with their alerts.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#define SKELVANE_ANALYSIS_SHOTS SKELVANE_EDITING_SHOTS
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "document/ObjectServices.h"
#include "drawing/portable/ViewMath.h"
#include "editing/commands/FrameBrackets.h"
#include "editing/commands/LabelCommands.h"
#include "editing/commands/MultiCentre.h"

#include <windows.h>

namespace {

using analysiswin::Pump;

constexpr double kPi = 3.14159265358979323846;

class FrameAndAttachmentWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    void SetUp() override {
        AnalysisWindowTest::SetUp();
        LabelCommands_Install();
    }
    std::vector<SVAtom*> DrawRing(double cx) {
        SVDrawing* drawing = document->CurrentDrawing();
        std::vector<SVAtom*> ring;
        for (int i = 0; i < 6; ++i)
            ring.push_back(drawing->CreateAtom(
                DPoint{3000 + 420 * std::sin(i * kPi / 3), cx + 420 * std::cos(i * kPi / 3)}, nullptr, -1));
        for (int i = 0; i < 6; ++i) drawing->CreateBond(ring[size_t(i)], ring[size_t((i + 1) % 6)], 1, 1, -1, -1, -1);
        document->CommitPendingUndo();
        return ring;
    }
    void Select(const std::vector<SVAtom*>& atoms, bool bonds) {
        document->UnselectAllQuietly();
        for (SVAtom* a : atoms) {
            a->SetSelected(true);
            if (bonds)
                for (SVBond* b : a->bonds) b->SetSelected(true);
        }
    }
    void Command(uint16_t id) {
        SendMessageA(App_FramePort()->window, WM_COMMAND, id, 0);
        Pump();
        document->CommitPendingUndo();
    }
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
        double widening;
    };
    const Case cases[] = {{897, 2, 125, 0.1339745962155614}, {896, 2, 74, 0.0625}, {898, 2, 61, 0.0625}, {899, 1, 42, 0.0}};
    std::vector<SVAtom*> ring = DrawRing(3000);
    for (const Case& c : cases) {
        Select(ring, true);
        const DRect box = Document_Selection(document)->Bounds();
        const size_t steps = document->UndoDepth();
        Command(c.command);
        std::vector<SVArrow*> frame = Graphics();
        ASSERT_EQ(frame.size(), c.graphics) << c.command;
        const double m = Margin(), height = box.bottom - box.top + 2 * m;
        double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
        for (SVArrow* g : frame) {
            EXPECT_EQ(g->code, c.type) << c.command;
            EXPECT_FALSE(g->SelectedParts().IsEmpty()) << "the frame is selected";
            for (const DPoint& p : {g->first, g->second}) {
                left = std::min(left, p.x), right = std::max(right, p.x);
                top = std::min(top, p.y), bottom = std::max(bottom, p.y);
            }
        }
        const double side = m + c.widening * height + frame[0]->GetLineWidth() / 2;
        EXPECT_NEAR(top, box.top - m, 1e-6) << c.command;
        EXPECT_NEAR(bottom, box.bottom + m, 1e-6) << c.command;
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
        EXPECT_EQ(document->UndoDepth(), steps + 1);
        document->Undo();
        EXPECT_TRUE(Graphics().empty()) << "undo takes the frame away";
    }

    // At twice the magnification a rectangle keeps the same margin in document units.
    document->CurrentDrawing()->SetScale(Drawing_ScreenScale() / 2);
    Select(ring, true);
    const DRect box = Document_Selection(document)->Bounds();
    Command(899);
    std::vector<SVArrow*> frame = Graphics();
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_NEAR(std::min(frame[0]->first.y, frame[0]->second.y), box.top - Margin(), 1e-6);
    EXPECT_NEAR(std::max(frame[0]->first.x, frame[0]->second.x), box.right + Margin() + frame[0]->GetLineWidth() / 2, 1e-6);
    document->Undo();
    document->CurrentDrawing()->SetScale(Drawing_ScreenScale());
}

TEST_F(FrameAndAttachmentWindowTest, AttachmentNodesStandAtTheCentroidOfOneMoleculesAtoms) {
    std::vector<SVAtom*> ring = DrawRing(3000);
    std::vector<SVAtom*> other = DrawRing(6000);
    for (uint16_t command : {kCmdMultiCentreAttachment, kCmdVariableAttachment}) {
        Select({ring[0], ring[1]}, false);
        const size_t atoms = Atoms().size();
        Command(command);
        ASSERT_EQ(Atoms().size(), atoms + 1) << command;
        SVAtom* node = Atoms().back();
        EXPECT_EQ(node->nodeType, NodeType::AttachmentPoint);
        ASSERT_TRUE(node->attachment);
        EXPECT_EQ(node->attachment->atoms.size(), 2u);
        EXPECT_EQ(node->attachment->variable, command == kCmdVariableAttachment ? 1 : 0);
        EXPECT_NEAR(node->position.x, (ring[0]->position.x + ring[1]->position.x) / 2, 1e-9);
        EXPECT_NEAR(node->position.y, (ring[0]->position.y + ring[1]->position.y) / 2, 1e-9);
        EXPECT_EQ(document->UndoCode(), 202);
        document->Undo();
        EXPECT_EQ(Atoms().size(), atoms) << "undo removes the node";
        EXPECT_EQ(ring[0]->bonds.size(), 2u) << "the attached atoms stay in their molecule";
    }
    struct Refusal {
        std::vector<SVAtom*> atoms;
        const char* alert;
    };
    const char* const molecule = "Selection must be in the same molecule and include more than one atom.";
    const Refusal refusals[] = {{{ring[0]}, molecule}, {{ring[0], other[0]}, molecule}};
    for (const Refusal& r : refusals) {
        Select(r.atoms, false);
        const size_t atoms = Atoms().size();
        const size_t alerts = recorder.Count(UiEvent::kAlert);
        Command(kCmdMultiCentreAttachment);
        EXPECT_EQ(recorder.Count(UiEvent::kAlert), alerts + 1);
        EXPECT_EQ(LastAlertText(), r.alert);
        EXPECT_EQ(Atoms().size(), atoms) << "nothing made";
    }
    Select({ring[0], ring[1]}, false);
    Command(kCmdMultiCentreAttachment);
    SVAtom* node = Atoms().back();
    Select({ring[2], ring[3], node}, false);
    Command(kCmdVariableAttachment);
    EXPECT_EQ(LastAlertText(), "Selection must not contain another multi-center or variable-attachment node.");
}

} // namespace
