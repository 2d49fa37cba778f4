// The warnings walk in its real dialog: three over-bonded carbons walked with Ignore, Ignore All
// and Stop (the dialog's buttons pressed by a script, its pixels saved), the object a label
// problem is shown on, and the view rule of the display area.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/ChemicalAnalysis.h"
#include "analysis/WarningsWalk.h"
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "palettes/selection/DrawingSelections.h"
#include "palettes/selection/SelectionKinds.h"

#include <windows.h>

namespace {

using analysiswin::Pump;

class WarningsWalkWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    // A carbon with five bonds to five carbons around it: one "too many bonds" problem.
    SVAtom* OverBondedCarbon(double x, double y) {
        SVDrawing* drawing = document->CurrentDrawing();
        SVAtom* centre = drawing->CreateAtom(DPoint{y, x}, nullptr, -1);
        for (int i = 0; i < 5; ++i) {
            const double a = i * 6.2831853 / 5;
            SVAtom* end = drawing->CreateAtom(DPoint{y + 420 * std::sin(a), x + 420 * std::cos(a)}, nullptr, -1);
            drawing->CreateBond(centre, end, 1, 1, -1, -1, -1);
        }
        return centre;
    }
    std::unique_ptr<ChemicalAnalysis> Analyse() {
        SVObjectSet all;
        for (SVObject* o : document->CurrentDrawing()->Objects())
            all.insert(o);
        selection = std::make_unique<SvSetSelection>(document->CurrentDrawing(), true, all);
        return std::make_unique<ChemicalAnalysis>(*selection, false);
    }
    // Answers the walk's dialogs in turn with the given items, noting each message.
    void Answer(std::vector<int> items) {
        for (int item : items)
            recorder.modalScripts.push_back([this, item](HWND dialog) {
                char text[256] = {};
                GetDlgItemTextA(dialog, 4, text, sizeof text);
                messages.push_back(text);
                if (messages.size() == 1) {
                    UpdateWindow(dialog);
                    Pump();
                    shotSaved = Window_SaveShot(dialog, SKELVANE_ANALYSIS_SHOTS, "warnings-dialog");
                }
                PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(item), 0);
            });
    }

    std::unique_ptr<SvSetSelection> selection;
    std::vector<std::string> messages;
    bool shotSaved = false;
};

TEST_F(WarningsWalkWindowTest, IgnoreIgnoreAllAndStop) {
    OverBondedCarbon(2000, 2000);
    SVAtom* second = OverBondedCarbon(5000, 2000);
    OverBondedCarbon(8000, 2000);
    std::unique_ptr<ChemicalAnalysis> analysis = Analyse();
    ASSERT_EQ(analysis->ProblemCount(), 3u);

    Answer({kProblemIgnore, kProblemIgnore, kProblemIgnore});
    EXPECT_FALSE(analysis->ShowWarnings(kProblemDialog));
    EXPECT_EQ(messages.size(), 3u) << "three dialogs";
    EXPECT_EQ(messages[0], analysis->ProblemAt(0).text);
    EXPECT_FALSE(analysis->ignoreAll);
    EXPECT_TRUE(shotSaved);

    messages.clear();
    Answer({kProblemIgnoreAll});
    EXPECT_FALSE(analysis->ShowWarnings(kProblemDialog));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(analysis->ignoreAll);

    for (SVObject* o : document->CurrentDrawing()->Objects())
        o->SetSelected(true);
    messages.clear();
    Answer({kProblemIgnore, kProblemStop});
    EXPECT_TRUE(analysis->ShowWarnings(kProblemDialog));
    EXPECT_EQ(messages.size(), 2u);
    const std::set<SVObject*> selected = document->SelectedObjects();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(*selected.begin(), analysis->ProblemAt(1).object);
    EXPECT_EQ(analysis->ProblemAt(1).object, second);
}

TEST_F(WarningsWalkWindowTest, WithoutProblemsNothingIsShown) {
    document->CurrentDrawing()->CreateAtom(DPoint{1000, 1000}, nullptr, -1);
    std::unique_ptr<ChemicalAnalysis> analysis = Analyse();
    ASSERT_EQ(analysis->ProblemCount(), 0u);
    EXPECT_FALSE(analysis->ShowWarnings(kProblemDialog));
    EXPECT_TRUE(messages.empty());
}

TEST_F(WarningsWalkWindowTest, ALabelProblemIsShownOnItsAtom) {
    SVAtom* atom = document->CurrentDrawing()->CreateAtom(DPoint{1000, 1000}, nullptr, -1);
    SVAtomLabel* label = atom->CreateLabel(nullptr);
    ASSERT_NE(label, nullptr);
    label->SetText("Xq");
    EXPECT_EQ(Problem_ShownObject(label->Object()), atom);
    EXPECT_EQ(Problem_ShownObject(atom), atom);
    EXPECT_EQ(Problem_ShownObject(nullptr), nullptr);
}

TEST(DisplayAreaView, KeepsTheObjectInViewAndStaysNearTheUnion) {
    const Rect area{0, 0, 200, 300};
    struct Case {
        const char* name;
        Rect object, all, view;
    } cases[] = {
        // A small union: centred on the union.
        {"small union", {90, 140, 110, 160}, {50, 100, 150, 200}, {0, 0, 200, 300}},
        // A large union: centred on the object, but no more than 5 pixels beyond the union.
        {"object at the union's left edge", {500, 0, 520, 20}, {0, 0, 1000, 2000}, {410, -5, 610, 295}},
        {"object in the middle", {500, 1000, 520, 1020}, {0, 0, 1000, 2000}, {410, 860, 610, 1160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect v = DisplayArea_View(area, c.object, c.all);
        EXPECT_EQ(v.top, c.view.top);
        EXPECT_EQ(v.left, c.view.left);
        EXPECT_EQ(v.bottom, c.view.bottom);
        EXPECT_EQ(v.right, c.view.right);
        EXPECT_LE(v.left, c.object.left - 5);
        EXPECT_GE(v.right, c.object.right + 5);
    }
}

} // namespace
