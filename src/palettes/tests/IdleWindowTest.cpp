// The idle work of the message loop in a document window of the program's frame: out-of-date
// objects are brought up to date a slice at a time, the loop asks for no more work without a
// document, the reduced-magnification alert comes once a run, and a held mouse button stops the
// moving outline of the selection.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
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

} // namespace
