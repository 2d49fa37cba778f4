// The idle work of the message loop in a document window of the program's frame: out-of-date
// objects are brought up to date a slice at a time, the loop asks for no more work without a
// document, the reduced-magnification alert comes once a run, and a held mouse button stops the
// moving outline of the selection. The crossing grid of bonds drawn with the mouse is brought up
// to date by the idle step's duties, five bonds a pass, and not in a template document.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/TestSeams.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/FrontDocumentIdle.h"
#include "document/selection/SvSelection.h"
#include "shell/AppMain.h"
#include "shell/DocWindow.h"
#include "text/SVText.h"

namespace {

class IdleWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        docwin::EnsureFrame();
        Text_InstallServices();
        Ui_SetRecorder(&recorder);
        document = docwin::NewWindow();
        ASSERT_NE(document, nullptr);
    }
    void TearDown() override {
        Event_SetSource(nullptr);
        docwin::CloseDocuments();
        Ui_SetRecorder(nullptr);
        docwin::Pump();
    }
    std::vector<SVAtom*> LoneAtoms(int n) {
        std::vector<SVAtom*> atoms;
        for (int i = 0; i < n; ++i)
            atoms.push_back(document->CurrentDrawing()->CreateAtom(DPoint{1500.0 + 300 * i, 1500.0}, nullptr, -1));
        document->CommitPendingUndo();
        return atoms;
    }
    static int OutOfDate(const std::vector<SVAtom*>& atoms) {
        int n = 0;
        for (SVAtom* atom : atoms) n += atom->IsValid() ? 0 : 1;
        return n;
    }

    UiRecorder recorder;
    Document* document = nullptr;
};

TEST_F(IdleWindowTest, WithNoTimeLeftEachPassBringsOneObjectUpToDate) {
    const std::vector<SVAtom*> atoms = LoneAtoms(3);
    SvAllObjects* all = Document_AllObjects(document);
    ASSERT_NE(all, nullptr);
    for (SVObject* object : all->GetMemberSet()) object->Invalidate();
    const auto stale = [&] {
        int n = 0;
        for (SVObject* object : all->GetMemberSet()) n += object->IsValid() ? 0 : 1;
        return n;
    };
    ASSERT_GE(stale(), 3);
    for (int left = stale() - 1; left >= 0; --left) {
        EXPECT_EQ(all->RecomputeInArea(0, true), 1) << "stopped early with " << left << " left";
        EXPECT_EQ(stale(), left) << "one object a pass";
    }
    EXPECT_EQ(OutOfDate(atoms), 0);
    EXPECT_EQ(all->RecomputeInArea(0, true), 0) << "nothing was left to bring up to date";
}

TEST_F(IdleWindowTest, WithoutADocumentTheLoopWantsNoMoreIdleWork) {
    LoneAtoms(1)[0]->Invalidate();
    docwin::CloseDocuments();
    document = nullptr;
    EXPECT_FALSE(App_IdleStep());
}

TEST_F(IdleWindowTest, TheReducedMagnificationAlertComesOnceARun) {
    App_MagnificationAlertShown() = false;
    App_MagnificationAlertPending() = true;
    App_IdleStep();
    App_IdleStep();
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_EQ(recorder.events.back().text.rfind("Due to system limitations, the magnification must be reduced", 0), 0u)
        << recorder.events.back().text;
    App_MagnificationAlertPending() = true; // reduced again later
    App_IdleStep();
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 1u) << "shown at most once a run";
    App_MagnificationAlertPending() = false;
}

TEST_F(IdleWindowTest, AHeldMouseButtonStopsTheSelectionOutline) {
    SVAtom* atom = LoneAtoms(1)[0];
    atom->SetSelected(true);
    ASSERT_FALSE(Document_Selection(document)->Members().empty());
    ScriptedEventSource script(5000, 10);
    Event_SetSource(&script);
    script.SetKeyDown(VK_LBUTTON, true);
    App_LastOutlineTick() = 0;
    App_AnimateSelectionOutline();
    EXPECT_EQ(App_LastOutlineTick(), 0u) << "no step while the button is down";
    script.SetKeyDown(VK_LBUTTON, false);
    App_AnimateSelectionOutline();
    EXPECT_NE(App_LastOutlineTick(), 0u) << "the outline moves on once it is up";
    Event_SetSource(nullptr);
}

// Bonds drawn with the bond tool by mouse drags: three across and three down, each down bond
// crossing every across bond.
class IdleCrossingGridWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        docwin::StartDrawingTest(recorder);
        document = docwin::NewWindow();
        ASSERT_NE(document, nullptr);
        drawing = document->CurrentDrawing();
        const Rect page = Document_DrawingAreaRect(*document);
        const Point origin = Port_GetOrigin(document->Port());
        const auto at = [&](int x, int y) {
            return POINT{page.left - origin.h + x, page.top - origin.v + y};
        };
        HWND window = document->Port()->window;
        for (int i = 0; i < 3; ++i) {
            docwin::Drag(window, at(60, 100 + 60 * i), at(300, 100 + 60 * i));
            docwin::Pump();
        }
        for (int i = 0; i < 3; ++i) {
            docwin::Drag(window, at(100 + 70 * i, 60), at(100 + 70 * i, 260));
            docwin::Pump();
        }
        document->CommitPendingUndo();
        for (SVObject* object : drawing->KindList(SVObjectKind::Bond))
            bonds.push_back(static_cast<SVBond*>(object));
    }
    void TearDown() override { docwin::EndDrawingTest(); }

    int InGrid() const {
        int n = 0;
        for (SVBond* bond : bonds)
            n += drawing->GridHolds(bond) ? 1 : 0;
        return n;
    }

    UiRecorder recorder;
    Document* document = nullptr;
    SVDrawing* drawing = nullptr;
    std::vector<SVBond*> bonds;
};

TEST_F(IdleCrossingGridWindowTest, BondsDrawnWithTheMouseAreRenewedInTheGridAtIdle) {
    ASSERT_EQ(bonds.size(), 6u);
    for (SVBond* bond : bonds) {
        const bool across = bond->atom1->position.y == bond->atom2->position.y;
        EXPECT_EQ(bond->crossings.size(), 3u) << (across ? "across" : "down") << " bond " << bond->ID();
    }
    // Each crossing sent its partners back to the queue of the grid.
    ASSERT_EQ(drawing->PendingBonds().size(), 6u);
    App_IdleStep();
    EXPECT_EQ(drawing->PendingBonds().size(), 1u) << "five a pass";
    App_IdleStep();
    EXPECT_TRUE(drawing->PendingBonds().empty());
    EXPECT_EQ(InGrid(), 6);
    // The grid finds every crossing of each bond.
    for (SVBond* bond : bonds) {
        const auto found = drawing->FindBondCrossings(bond);
        ASSERT_NE(found, nullptr);
        for (SVBond* other : bond->crossings)
            EXPECT_EQ(found->count(other), 1u) << bond->ID() << " x " << other->ID();
    }
}

TEST_F(IdleCrossingGridWindowTest, WaitingBondsGoIntoTheGridFiveAPass) {
    App_IdleStep();
    // A larger page cuts the grid anew: every bond waits for it again.
    DRect extent = drawing->Extent();
    extent.right += 1440.0;
    extent.bottom += 1440.0;
    drawing->SetExtent(extent);
    ASSERT_EQ(drawing->PendingBonds().size(), 6u);
    ASSERT_EQ(InGrid(), 0);
    App_IdleStep();
    EXPECT_EQ(drawing->PendingBonds().size(), 1u);
    EXPECT_EQ(InGrid(), 5);
    App_IdleStep();
    EXPECT_TRUE(drawing->PendingBonds().empty());
    EXPECT_EQ(InGrid(), 6);
}

TEST_F(IdleCrossingGridWindowTest, ATemplateDocumentKeepsItsWaitingBonds) {
    document->Template().paneHeight = 40;
    const size_t waiting = drawing->PendingBonds().size();
    App_IdleStep();
    EXPECT_EQ(drawing->PendingBonds().size(), waiting);
    document->Template().paneHeight = 0;
}

} // namespace
