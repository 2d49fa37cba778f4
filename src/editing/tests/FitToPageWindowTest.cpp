// Fitting the objects to the page in a document window: objects just past the page's edge are
// left alone, objects off the top or left are moved back only when the user agrees, objects
// beyond the pages are offered a document of as many pages as they need, objects off the side of
// a page that would fit it turned are offered the other orientation, and nothing is asked while
// an automation call runs. Undo and Redo give back the page each change replaced.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "analysis/tests/window/RedrawCheck.h"
#include "document/Document.h"
#include "document/Undo.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "editing/commands/FitToPage.h"
#include "graphics/TransformSelection.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/AppFrame.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "drawing/DocumentPrinting.h"
#include "drawing/PrintRecord.h"
#include "drawing/WindowFields.h"
#include "drawing/tests/StandInPrinter.h"

namespace fittest {

class FitToPageWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override { docwin::StartDrawingTest(recorder); }
    void TearDown() override {
        App_SetAutomationDepthQuery(nullptr);
        docwin::CloseDocuments();
        Ui_SetRecorder(nullptr);
        docwin::Pump();
    }
    // A new window with two bonds drawn by the bond tool.
    Document* Drawn() {
        Document* document = docwin::NewWindow();
        if (!document) return nullptr;
        const Rect page = Document_DrawingAreaRect(*document);
        const Point origin = Port_GetOrigin(document->Port());
        POINT p{page.left - origin.h + 80, page.top - origin.v + 100};
        for (POINT step : {POINT{60, 40}, POINT{70, 0}}) {
            const POINT q{p.x + step.x, p.y + step.y};
            docwin::Drag(document->Port()->window, p, q);
            docwin::Pump();
            document->CommitPendingUndo();
            p = q;
        }
        return document;
    }
    static DRect Bounds(Document* document) {
        SvAllObjects* all = Document_AllObjects(document);
        all->ForgetCaches();
        return all->Bounds();
    }
    // Moves every object so that the bounds' top-left corner lands on the point.
    static void MoveTo(Document* document, double left, double top) {
        const DRect b = Bounds(document);
        VwTransform shift;
        Transform_SetIdentity(shift);
        Transform_Translate(shift, left - b.left, top - b.top);
        Objects_TransformSet(shift, SVObjectSet(Document_AllObjects(document)->AllMembers()));
        document->CommitPendingUndo();
    }
    // Edit > Undo or Redo chosen in the frame, then the window brought up to date.
    static void Choose(WPARAM command) {
        SendMessageA(App_FramePort()->window, WM_COMMAND, command, 0);
        docwin::Pump();
    }
    // The window's pixels against a fresh redraw of the same document, saved as a screenshot.
    static void CheckWindowMatchesRedraw(Document* document, const std::string& shot) {
        document->UnselectAllQuietly();
        HWND window = document->Port()->window;
        EXPECT_EQ(analysiswin::UnlikeRedraw(document, window).pixels, 0u) << shot << ": the window matches a fresh redraw";
        EXPECT_TRUE(Window_SavePng(Window_CapturePixels(window), SKELVANE_EDITING_SHOTS, shot));
    }
    std::vector<std::string> Alerts() const {
        std::vector<std::string> texts;
        for (const UiEvent& event : recorder.events)
            if (event.kind == UiEvent::kAlert) texts.push_back(event.text);
        return texts;
    }

    UiRecorder recorder;
};

TEST_F(FitToPageWindowTest, ObjectsOffTheTopOrLeftMoveBackOnlyWhenTheUserAgrees) {
    Document* document = Drawn();
    ASSERT_NE(document, nullptr);
    const DRect p = document->DrawingArea();

    MoveTo(document, p.left - 2.0, p.top + 100.0);
    Document_FitObjectsToPage(document);
    EXPECT_TRUE(Alerts().empty()) << "2 units beyond the left edge lie within the margin";

    MoveTo(document, p.left - 300.0, p.top - 200.0);
    const DRect off = Bounds(document);
    const size_t depth = document->UndoDepth();
    recorder.answers.push_back(2);
    Document_FitObjectsToPage(document);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].rfind("Some objects extend off the top or left sides of the page.", 0), 0u) << Alerts()[0];
    EXPECT_EQ(Bounds(document).left, off.left) << "declining moves nothing";
    EXPECT_EQ(document->UndoDepth(), depth);

    App_SetAutomationDepthQuery([] { return int32_t{1}; });
    Document_FitObjectsToPage(document);
    EXPECT_EQ(Alerts().size(), 1u) << "nothing is asked while an automation call runs";
    App_SetAutomationDepthQuery(nullptr);
    Doc_BeginOperation();
    Document_FitObjectsToPage(document);
    EXPECT_EQ(Alerts().size(), 1u) << "nor while a command of another program runs";
    Doc_EndOperation();

    recorder.answers.push_back(1);
    Document_FitObjectsToPage(document);
    document->CommitPendingUndo();
    const DRect moved = Bounds(document);
    EXPECT_NEAR(moved.left, 0.0, 1e-6);
    EXPECT_NEAR(moved.top, 0.0, 1e-6);
    EXPECT_NEAR(moved.right - moved.left, off.right - off.left, 1e-6) << "the objects move as one";
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "the move is one undo step";
}

TEST_F(FitToPageWindowTest, ObjectsBeyondTheSeparatePagesAreOfferedAsManyPagesAsTheyNeed) {
    Document* document = Drawn();
    ASSERT_NE(document, nullptr);
    Document::PageLayout& page = document->Page();
    page.separatePages = 1;
    page.widthPages = page.heightPages = 1;
    docwin::Show(document);
    const DRect p = document->DrawingArea();
    const double width = p.right - p.left, pageWidth = page.pageWidth, pageHeight = page.pageHeight;
    const DRect b = Bounds(document);
    MoveTo(document, 2.5 * width - (b.right - b.left), p.top + 100.0);

    recorder.answers.push_back(2);
    Document_FitObjectsToPage(document);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_NE(Alerts()[0].find("expand the document to be 3 pages wide and 1 page tall?"), std::string::npos) << Alerts()[0];
    EXPECT_EQ(page.widthPages, 1) << "declining keeps the page layout";

    recorder.answers.push_back(1);
    Document_FitObjectsToPage(document);
    EXPECT_EQ(page.widthPages, 3);
    EXPECT_EQ(page.heightPages, 1);
    EXPECT_DOUBLE_EQ(page.pageWidth, pageWidth * 3);
    EXPECT_DOUBLE_EQ(page.pageHeight, pageHeight);
    docwin::Show(document, 45.0);
    const WindowPixels shot = Window_CapturePixels(document->Port()->window);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_EDITING_SHOTS, "fit-to-page-three-pages"));
    EXPECT_LE(Bounds(document).right, document->DrawingArea().right) << "the pages now hold the objects";
}

// The page each accepted question changed comes back with Edit > Undo, in one step, and goes
// again with Redo: the size and count of the pages, or the orientation of the print record, and
// with them the drawing area the window shows.
TEST_F(FitToPageWindowTest, UndoAndRedoGiveBackTheEnlargedOrTurnedPage) {
    constexpr WPARAM kCmdUndo = 48, kCmdRedo = 49;
    printtest::StandInPrinter printer;
    Document* document = Drawn();
    ASSERT_NE(document, nullptr);
    Document_MakePrintRecord(*document);
    docwin::Show(document, 45.0); // the whole page in view
    const std::shared_ptr<PrintRecord> record = Document_GetPrintRecord(*document);
    ASSERT_TRUE(record);
    ASSERT_FALSE(record->IsLandscape());
    const Document::PageLayout portrait = document->Page();
    const DRect p = document->DrawingArea();
    ASSERT_GT(p.bottom - p.top, p.right - p.left) << "a portrait page";

    // Off the right side by less than the page is tall: the page turns, and comes back.
    const DRect b = Bounds(document);
    MoveTo(document, p.right + 200.0 - (b.right - b.left), p.top + 100.0);
    const size_t depth = document->UndoDepth();
    recorder.answers = {2, 2};
    Document_FitObjectsToPage(document);
    document->CommitPendingUndo();
    ASSERT_EQ(Alerts().size(), 2u) << "declined, the page is offered to grow";
    EXPECT_EQ(Alerts()[0].rfind("Some objects extend off the right or bottom sides of the page.  Do you want to "
                                "change the page orientation?", 0), 0u) << Alerts()[0];
    EXPECT_EQ(Alerts()[1].rfind("The objects will not fit in the document.", 0), 0u) << Alerts()[1];
    EXPECT_FALSE(record->IsLandscape()) << "declined: the page stays upright";
    EXPECT_TRUE(document->Page() == portrait);
    EXPECT_EQ(document->DrawingArea(), p);
    EXPECT_EQ(document->UndoDepth(), depth) << "and no step is left";
    recorder.events.clear();
    recorder.answers.push_back(1);
    Document_FitObjectsToPage(document);
    document->CommitPendingUndo();
    ASSERT_EQ(Alerts().size(), 1u) << "only the orientation is asked: the turned page holds the objects";
    EXPECT_TRUE(record->IsLandscape());
    const DRect turned = document->DrawingArea();
    EXPECT_GT(turned.right - turned.left, turned.bottom - turned.top) << "the page is turned";
    EXPECT_LE(Bounds(document).right, turned.right) << "the turned page holds the objects";
    EXPECT_EQ(document->UndoDepth(), depth + 1);
    CheckWindowMatchesRedraw(document, "fit-to-page-turned");

    Choose(kCmdUndo);
    EXPECT_FALSE(record->IsLandscape()) << "Undo turns the page back";
    EXPECT_EQ(document->DrawingArea(), p);
    EXPECT_TRUE(document->Page() == portrait);
    EXPECT_EQ(document->UndoDepth(), depth);
    EXPECT_EQ(document->RedoDepth(), 1u);
    CheckWindowMatchesRedraw(document, "fit-to-page-turn-undone");

    Choose(kCmdRedo);
    EXPECT_TRUE(record->IsLandscape()) << "Redo turns it again";
    EXPECT_EQ(document->DrawingArea(), turned);
    EXPECT_EQ(document->RedoDepth(), 0u);
    document->CommitPendingUndo(); // the step redone stays open until the next change
    EXPECT_EQ(document->UndoDepth(), depth + 1);
    CheckWindowMatchesRedraw(document, "fit-to-page-turn-redone");

    // A landscape page with the objects off its bottom is offered the upright page.
    recorder.events.clear();
    MoveTo(document, turned.left + 100.0, turned.bottom + 200.0 - (b.bottom - b.top));
    recorder.answers.push_back(1);
    Document_FitObjectsToPage(document);
    document->CommitPendingUndo();
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].rfind("Some objects extend off the right or bottom sides of the page.", 0), 0u);
    EXPECT_FALSE(record->IsLandscape());
    EXPECT_EQ(document->DrawingArea(), p);
    Choose(kCmdUndo);
    EXPECT_TRUE(record->IsLandscape()) << "Undo turns it back to landscape";
    Choose(kCmdRedo);
    document->CommitPendingUndo();
    ASSERT_FALSE(record->IsLandscape());
    ASSERT_EQ(document->DrawingArea(), p);

    // Far beyond the page: the document grows to three pages across, and shrinks back.
    recorder.events.clear();
    MoveTo(document, 2.5 * (p.right - p.left) - (b.right - b.left), p.top + 100.0);
    const size_t before = document->UndoDepth();
    recorder.answers.push_back(1);
    Document_FitObjectsToPage(document);
    document->CommitPendingUndo();
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_NE(Alerts()[0].find("3 pages wide and 1 page tall?"), std::string::npos) << Alerts()[0];
    EXPECT_EQ(document->Page().widthPages, 3);
    const Document::PageLayout enlarged = document->Page();
    const DRect wide = document->DrawingArea();
    EXPECT_GT(wide.right, p.right * 2);
    EXPECT_EQ(document->UndoDepth(), before + 1);
    CheckWindowMatchesRedraw(document, "fit-to-page-enlarged");

    Choose(kCmdUndo);
    EXPECT_TRUE(document->Page() == portrait) << "Undo gives back the page size and count";
    EXPECT_EQ(document->DrawingArea(), p);
    EXPECT_FALSE(record->IsLandscape());
    EXPECT_EQ(document->UndoDepth(), before);
    CheckWindowMatchesRedraw(document, "fit-to-page-enlarge-undone");

    Choose(kCmdRedo);
    EXPECT_TRUE(document->Page() == enlarged);
    EXPECT_EQ(document->DrawingArea(), wide);
    document->CommitPendingUndo();
    EXPECT_EQ(document->UndoDepth(), before + 1);
    CheckWindowMatchesRedraw(document, "fit-to-page-enlarge-redone");
}

} // namespace fittest
