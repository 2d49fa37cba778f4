// Selections: membership of every kind, the list of drawings, cached subsets and values, the
// drops that the document model's events cause and their forwarding between drawings.
#include <gtest/gtest.h>

#include <cmath>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/tests/DocumentFixture.h"
#include "document/tests/ObjectStandIns.h"
#include "framework/TestSeams.h"
#include "framework/TextPrompt.h"
#include "framework/portable/Status.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/SelectionServices.h"
#include "app/CommandRegistry.h"
#include "text/SVText.h"

using standin::Box;
using standin::Make;
using standin::Table;

namespace {

// Runs the selection classes against a fresh Document per test, whose first drawing is filled by
// hand with boxes, atoms, bonds and tables. Some tests build short-lived selections on the stack;
// others ask for the long-lived ones that belong to the document and its drawings. Both kinds
// cache their members and derived values, so the order of creating objects, querying and
// forgetting caches is part of what each test checks. Values that come from elsewhere, such as
// colours, analysis and exported text, are supplied by replacing hooks in Selection_Services, and
// the fixture empties that table after each test.
class SelectionTest : public ::testing::Test {
protected:
    // The constructor body runs after the members are built, so the factory settings and the
    // document already exist when the services are installed.
    SelectionTest() { Selections_Install(); }
    // Assigning a default table drops every hook a test has put in, so none leaks into the next
    // test. This body runs before the members are destroyed, so the document is torn down with the
    // hooks already gone.
    ~SelectionTest() override { Selection_Services() = SelectionServices{}; }

    SVDrawing* Page() { return doc.Drawings()[0].get(); }
    // Points are given as y, x. Each call creates two atoms of its own along with the bond, so
    // bonds from separate calls share no atom and every call adds more than one object to the
    // page.
    SVBond* Bond(DPoint a, DPoint b) {
        SVAtom* first = Page()->CreateAtom(a, nullptr, -1);
        SVAtom* second = Page()->CreateAtom(b, nullptr, -1);
        return Page()->CreateBond(first, second, 1, 1, -1, -1, -1);
    }

    // Declared before the document so that the factory settings are in force while it is
    // constructed and are released only after it is destroyed.
    docfix::FactorySettingsScope factory;
    Document doc;
};

// Contains(nullptr) is true for the all-objects kind and false for the six other kinds, so a true
// answer from an all-objects selection does not show that the caller holds a real object.
TEST_F(SelectionTest, NullIsAMemberOnlyOfTheAllObjectsKind) {
    Box* box = Make<Box>(Page(), -1);
    const DRect rect{-100, -100, 100, 100};
    SvAllObjects all(Page(), false);
    SvLassoedOnly user(Page(), false);
    SvDraggedLasso dragged(Page(), Point{});
    SvObjectsWithinRect within(Page(), rect, false);
    SvObjectsIntersectingRect crossing(Page(), rect, false);
    SvSetSelection set(Page(), false, SVObjectSet{box});
    SvSpecificObject specific(box);
    EXPECT_TRUE(all.Contains(nullptr));
    const std::pair<const char*, SvSelection*> others[] = {
        {"lassoed", &user}, {"dragged", &dragged}, {"within", &within},
        {"intersecting", &crossing}, {"set", &set}, {"specific", &specific}};
    for (const auto& [name, selection] : others) EXPECT_FALSE(selection->Contains(nullptr)) << name;
}

TEST_F(SelectionTest, RectangleMembershipAtTheEdges) {
    struct Case {
        const char* what;
        DPoint at;
        // Distance from the centre to each side: the bounds run from at - half to at + half, and
        // 0.0 gives bounds without any area.
        double half;
        bool within;
        bool intersects;
    } cases[] = {
        {"zero-size object inside", {10, 20}, 0.0, true, true},
        {"zero-size object on the edge", {0, 50}, 0.0, true, true},
        {"zero-size object outside, level with the rectangle", {0, 80}, 0.0, false, false},
        {"zero-size object outside, beside the rectangle", {80, 0}, 0.0, false, false},
        {"inside", {20, 20}, 5.0, true, true},
        {"bounds only touch the edge", {0, 60}, 10.0, false, false},
        {"overlaps the edge", {0, 55}, 10.0, false, true},
        {"far away", {500, 500}, 10.0, false, false},
    };
    // The edges treat objects with and without area differently. A box at y 60 with half 10 covers
    // 50 to 70, only touches the bottom edge at 50 and is in neither selection; at y 55 it covers
    // 45 to 65, so it intersects but is not within. A zero-size object exactly on the edge belongs
    // to both.
    const DRect rect{-50, -50, 50, 50};
    for (const Case& c : cases) {
        // The boxes of earlier cases stay on the page. That does no harm, since each check asks
        // only about the box just made.
        Box* box = Make<Box>(Page(), -1, c.at, c.half);
        EXPECT_EQ(SvObjectsWithinRect(Page(), rect, false).Contains(box), c.within) << c.what;
        EXPECT_EQ(SvObjectsIntersectingRect(Page(), rect, false).Contains(box), c.intersects) << c.what;
    }
}

// A horizontal or vertical bond has bounds without height or width: it meets a rectangle it lies
// on, as a slanted one does (the export of a picture takes the objects meeting its bounds).
TEST_F(SelectionTest, StraightBondsMeetTheRectangleTheyLieOn) {
    struct Case {
        const char* what;
        DPoint a, b; // y, x
        bool intersects;
    } cases[] = {
        {"horizontal, inside", {0, -20}, {0, 20}, true},
        {"vertical, inside", {-20, 0}, {20, 0}, true},
        {"horizontal, along the top edge", {-50, -20}, {-50, 20}, true},
        {"vertical, reaching in from outside", {30, 10}, {90, 10}, true},
        {"slanted, inside", {-20, -20}, {20, 20}, true},
        {"horizontal, above the rectangle", {-60, -20}, {-60, 20}, false},
        {"vertical, beside the rectangle", {-20, 70}, {20, 70}, false},
    };
    // A bond with flat bounds that runs along the edge at y -50 counts as meeting the rectangle,
    // unlike a box with area that merely touches it. The vertical bond from y 30 to 90 has no
    // width, yet it shares 30 to 50 with the rectangle and is taken; the one at y -60 lies wholly
    // above the top and is not.
    const DRect rect{-50, -50, 50, 50};
    for (const Case& c : cases)
        EXPECT_EQ(SvObjectsIntersectingRect(Page(), rect, false).Contains(Bond(c.a, c.b)), c.intersects) << c.what;
}

TEST_F(SelectionTest, ShallowIntersectingRectTakesOwnDrawingOnly) {
    Table* table = Make<Table>(Page(), -1, 1);
    Box* inCell = Make<Box>(table->Cell(0), -1, DPoint{0, 0}, 10.0);
    const DRect rect{-50, -50, 50, 50};
    // Rectangle and box are the same in both checks, so the last argument alone decides: false
    // keeps to the page's own objects, true also reaches into the table's cells.
    EXPECT_FALSE(SvObjectsIntersectingRect(Page(), rect, false).Contains(inCell));
    EXPECT_TRUE(SvObjectsIntersectingRect(Page(), rect, true).Contains(inCell));
}

TEST_F(SelectionTest, SetSelectionByDrawingOrderPositions) {
    Box* first = Make<Box>(Page(), -1);
    Box* second = Make<Box>(Page(), -1);
    Box* third = Make<Box>(Page(), -1);
    EXPECT_TRUE(SvSetSelection(Page(), 5, 9).GetMemberSet().empty()) << "first beyond the count";
    // Positions count from 0 and a range that runs past the last object is cut short: with three
    // objects, 1 and 9 give the second and third, while 0 and 1 give just the first.
    EXPECT_EQ(SvSetSelection(Page(), 1, 9).GetMemberSet(), (SVObjectSet{second, third}));
    EXPECT_EQ(SvSetSelection(Page(), 0, 1).GetMemberSet(), (SVObjectSet{first}));
    // This constructor takes no deep flag; a selection made from positions is deep.
    EXPECT_TRUE(SvSetSelection(Page(), 0, 1).IsDeep());
}

TEST_F(SelectionTest, SetSelectionMemberSetIsUnfilteredButSubsetsKeepToItsDrawings) {
    Table* table = Make<Table>(Page(), -1, 1);
    Box* inCell = Make<Box>(table->Cell(0), -1);
    Box* own = Make<Box>(Page(), -1);
    // The selection is shallow, yet an explicit set is kept as given, including the box in the
    // cell. The filter by drawing comes in only when a subset is derived, which is why
    // SelectedArrows returns one box and not two. A Box made without a kind counts as an arrow.
    SvSetSelection set(Page(), false, SVObjectSet{inCell, own});
    EXPECT_EQ(set.GetMemberSet().size(), 2u);
    EXPECT_EQ(set.SelectedArrows(), (SVObjectSet{own}));
}

TEST_F(SelectionTest, BoundsSkipEmptyRectangles) {
    SvAllObjects empty(Page(), false);
    const DRect none = empty.Bounds();
    EXPECT_TRUE(none.top == 0 && none.left == 0 && none.bottom == 0 && none.right == 0);
    Make<Box>(Page(), -1, DPoint{0, 0}, 0.0); // all-zero bounds: no widening
    Make<Box>(Page(), -1, DPoint{100, 200}, 10.0);
    Make<Box>(Page(), -1, DPoint{150, 150}, 10.0);
    SvAllObjects all(Page(), false);
    const DRect r = all.Bounds();
    // The top comes from 100 - 10, the left from 150 - 10, the bottom from 150 + 10 and the right
    // from 200 + 10. Had the empty box at the origin been joined in, top and left would both be 0.
    EXPECT_EQ(r.top, 90);
    EXPECT_EQ(r.left, 140);
    EXPECT_EQ(r.bottom, 160);
    EXPECT_EQ(r.right, 210);
}

TEST_F(SelectionTest, SpecificObjectCountsOneWithoutLooking) {
    Box* box = Make<Box>(Page(), -1);
    // Once removed, the box is no longer freed with the page, so the test deletes it itself. The
    // selection still counts one, because it never checks that its object is in a drawing, and
    // counting fills no cache.
    Page()->RemoveObject(box);
    SvSpecificObject one(box);
    EXPECT_EQ(one.CountMembers(), 1);
    EXPECT_TRUE(one.IsClean());
    delete box;
}

TEST_F(SelectionTest, MedianBondLength) {
    {
        SvAllObjects all(Page(), false);
        EXPECT_EQ(all.MedianBondLength(), 0.0) << "no bonds";
        Bond({0, 0}, {0, 10});
        EXPECT_EQ(all.MedianBondLength(), 0.0) << "0.0 is cached: the new bond is not seen";
        // A selection on the stack is not told about the new bond, so the cached 0.0 stays until
        // the caches are dropped by hand. The document's own selections behave differently, as
        // EmbeddedSelectionsFollowTheDocumentModel shows.
        all.ForgetCaches();
        EXPECT_DOUBLE_EQ(all.MedianBondLength(), 10.0) << "one bond: its length";
    }
    Bond({100, 0}, {100, 20});
    SvAllObjects two(Page(), false);
    // The two middle values are not averaged: lengths 10 and 20 give 20, not 15.
    EXPECT_DOUBLE_EQ(two.MedianBondLength(), 20.0) << "two bonds: the longer";
}

TEST_F(SelectionTest, FrameHandles) {
    SVBond* bond = Bond({0, 0}, {0, 10});
    bond->SetSelected(true);
    EXPECT_FALSE(SvSpecificObject(bond).CanResize()) << "a single bond";
    bond->SetSelected(false);
    Box* caption = Make<Box>(Page(), -1, DPoint{}, 10.0, SVObjectKind::Text);
    EXPECT_TRUE(SvSpecificObject(caption).CanResize()) << "a single caption";
    SVAtom* variable = Page()->CreateAtom(DPoint{50, 50}, nullptr, -1);
    variable->nodeType = 11;
    EXPECT_FALSE(SvSpecificObject(variable).CanResize()) << "a variable attachment";
    // The bond was unselected above and nothing else on the page was selected, so the user
    // selection has no members here.
    SvLassoedOnly nothing(Page(), false);
    EXPECT_FALSE(nothing.CanRotate()) << "an empty selection";
}

TEST_F(SelectionTest, UsesColorLooksAtRunsAfterTheFirst) {
    // Static, so that the hook can read it without a capture; each assignment below changes what
    // the next query sees.
    static std::vector<int16_t> runs;
    Selection_Services().runColors = [](SVObject*, std::vector<int16_t>& colors) { colors = runs; };
    Box* caption = Make<Box>(Page(), -1, DPoint{}, 10.0, SVObjectKind::Text);
    runs = {5};
    EXPECT_FALSE(SvSpecificObject(caption).UsesColor()) << "one run of colour 5";
    runs = {3, 5};
    // The first run is left out of the decision. Colour 5 therefore does not count when it stands
    // alone in first place, but does when it follows colour 3.
    EXPECT_TRUE(SvSpecificObject(caption).UsesColor()) << "a second run of colour 5";
}

TEST_F(SelectionTest, SingleTarget) {
    SVAtom* a = Page()->CreateAtom(DPoint{0, 0}, nullptr, -1);
    SVAtom* b = Page()->CreateAtom(DPoint{0, 90}, nullptr, -1);
    a->SetSelected(true);
    EXPECT_EQ(SvLassoedOnly(Page(), false).SingleTarget(), a) << "one unlabelled atom";
    b->SetSelected(true);
    // A new selection is built for each check, so the second one reads the page again instead of
    // repeating a cached answer.
    EXPECT_EQ(SvLassoedOnly(Page(), false).SingleTarget(), nullptr) << "two atoms";
}

TEST_F(SelectionTest, EmbeddedSelectionsFollowTheDocumentModel) {
    // These two live as long as the document and are borrowed, not owned, by the caller. The
    // document's selection is the very same object as the deep user selection of its first
    // drawing.
    SvLassoedOnly* user = Document_Selection(&doc);
    SvAllObjects* all = Document_AllObjects(&doc);
    ASSERT_TRUE(user && all);
    EXPECT_EQ(user, Drawing_UserSelection(Page(), true));
    Box* box = Make<Box>(Page(), -1);
    // This query fills the cache on purpose. Without it, the check after the second box would pass
    // even if adding an object dropped nothing.
    EXPECT_EQ(all->Members().size(), 1u);
    Box* other = Make<Box>(Page(), -1);
    EXPECT_EQ(all->Members(), (SVObjectSet{box, other})) << "registration dropped the cache";
    // Caches an empty member set, so that selecting the box has something to invalidate.
    EXPECT_TRUE(user->Members().empty());
    box->SetSelected(true);
    EXPECT_EQ(user->Members(), (SVObjectSet{box})) << "selection dropped the cache";
    EXPECT_EQ(user->Count(), 1);
    Page()->RemoveObject(box);
    EXPECT_TRUE(user->Members().empty()) << "removal unselects";
    EXPECT_EQ(all->Members(), (SVObjectSet{other}));
    delete box;
}

TEST_F(SelectionTest, CommandsWorkOnTheDocumentSelection) {
    EXPECT_EQ(CommandHandler_TargetSelection(&doc), Document_Selection(&doc));
    Table* table = Make<Table>(Page(), -1, 1);
    EXPECT_EQ(CommandHandler_TargetSelectionForDrawing(table->Cell(0)), Drawing_UserSelection(table->Cell(0), true));
    // Without a document the caller still gets a usable selection with no members, so the result
    // needs no null check, but its GetDrawing is null and must be tested before use.
    SvSelection* empty = CommandHandler_TargetSelection(nullptr);
    ASSERT_NE(empty, nullptr) << "no front document: the empty fallback";
    EXPECT_EQ(empty->CountMembers(), 0);
    EXPECT_EQ(empty->GetDrawing(), nullptr);
}

TEST_F(SelectionTest, ForgetCachesOfACellReachesTheDocumentAndTheHoldingDrawing) {
    Table* table = Make<Table>(Page(), -1, 1);
    SVDrawing* cell = table->Cell(0);
    Make<Box>(cell, -1)->SetSelected(true);
    SvLassoedOnly* cellShallow = Drawing_UserSelection(cell, false);
    SvSelection* warmed[] = {Drawing_UserSelection(cell, true), Drawing_UserSelection(Page(), false),
                             Drawing_UserSelection(Page(), true)};
    cellShallow->Members();
    for (SvSelection* s : warmed) s->Members();
    // Guards the checks below: a selection that had cached nothing would be clean anyway, and the
    // test would then prove nothing about ForgetCaches.
    for (SvSelection* s : warmed) ASSERT_FALSE(s->IsClean());
    // One call on the cell's shallow selection must clear four: itself, the cell's deep one and
    // both user selections of the page that holds the table. If one kept its members, it would go
    // on answering from before the change.
    cellShallow->ForgetCaches();
    EXPECT_TRUE(cellShallow->IsClean());
    EXPECT_TRUE(warmed[0]->IsClean()) << "the cell's deep user selection";
    EXPECT_TRUE(warmed[1]->IsClean()) << "the current drawing's shallow user selection";
    EXPECT_TRUE(warmed[2]->IsClean()) << "the current drawing's deep user selection";
}

TEST_F(SelectionTest, ForgetDerivedRightAfterConstructionDoesNothing) {
    static int analyses;
    // The static keeps its value when the test is repeated in one process, so it starts again from
    // zero here.
    analyses = 0;
    Selection_Services().analysis = [](SvSelection&, int32_t) {
        ++analyses;
        return std::make_unique<SelectionRecord>();
    };
    SvObjectsWithinRect fresh(Page(), DRect{0, 0, 10, 10}, false);
    fresh.ForgetDerived();
    EXPECT_TRUE(fresh.IsClean());
    SvAllObjects* document = Document_AllObjects(&doc);
    document->Analysis();
    SvAllObjects shallow(Page(), false);
    shallow.ForgetDerived(); // forwards to the document's all-objects set only
    document->Analysis();
    // The first Analysis runs the hook once and caches its record. The forwarded drop discards
    // that record, so the second Analysis runs the hook again; had the drop not arrived, the count
    // would have stayed at 1.
    EXPECT_EQ(analyses, 2) << "the document's analysis was dropped by the forwarding";
    EXPECT_TRUE(shallow.IsClean());
}

TEST_F(SelectionTest, FailedExportKeepsNoPartialText) {
    static int16_t status;
    // The hook ignores the requested type and writes text even when it reports failure, so one
    // hook serves both the molfile and the SMILES query.
    Selection_Services().exportByType = [](SvSelection&, uint32_t, std::string& out) {
        out = "partial molfile";
        return status;
    };
    status = -36;
    SvAllObjects failing(Page(), false);
    EXPECT_TRUE(failing.MolfileText().empty());
    EXPECT_EQ(failing.MolfileStatus(), -36);
    status = 0;
    // A second selection, so that the result of the failed export is not reused.
    SvAllObjects working(Page(), false);
    std::string whole = "partial molfile";
    // The expected text is 16 characters long: 15 from the hook and the zero appended on success.
    // A caller that uses the length must allow for that last character.
    whole.push_back('\0'); // the terminating zero byte marks a whole text
    EXPECT_EQ(working.SmilesText(), whole);
    EXPECT_EQ(working.SmilesStatus(), 0);
}

TEST_F(SelectionTest, NearestFragmentIsAQueryThatMovesNothing) {
    static SVAtom* nearAtom;
    static int searches;
    searches = 0;
    SVAtom* atom = Page()->CreateAtom(DPoint{0, 0}, nullptr, -1);
    nearAtom = atom;
    // Returns the same atom whatever the position, and counts the calls to show when the cached
    // answer is used.
    Selection_Services().findByPosition = [](SVDrawing&, const DPoint&, SVObject*, int32_t) -> SVObject* {
        ++searches;
        return nearAtom;
    };
    Box* symbol = Make<Box>(Page(), -1, DPoint{0, 20});
    ASSERT_NE(atom->Parent(), nullptr) << "the atom has its fragment";
    // Taken after the objects are made, so that a later difference could come only from the
    // queries.
    const size_t undoDepth = doc.UndoDepth();
    SvAllObjects all(Page(), false);
    // Despite its name, the call only answers which atom is nearest; it sets no parent and records
    // no undo step.
    EXPECT_EQ(all.AttachToNearestFragment(symbol), atom);
    EXPECT_EQ(all.AttachToNearestFragment(symbol), atom);
    EXPECT_EQ(searches, 1) << "cached per object";
    EXPECT_EQ(symbol->Parent(), nullptr) << "the symbol stays where it was";
    EXPECT_EQ(doc.UndoDepth(), undoDepth);
}

} // namespace

namespace {

// The one-line text prompt answers with the text of a selection's only text object and asks only
// when there is none.
TEST_F(SelectionTest, TheTextPromptAnswersASoleSelectedTextWithoutItsDialog) {
    auto* text = new SVText(Page());
    Page()->AddObject(text);
    text->SetText("2-methylpropan-1-ol");
    // Serves twice below: as the second object beside the text, and through its first atom as a
    // lone object that is not text.
    SVBond* bond = Bond(DPoint{0, 0}, DPoint{0, 450});
    UiRecorder recorder;
    ScopedUiRecorder scope(recorder);
    int shown = 0;
    const auto cancelNextDialog = [&] {
        // Each script answers one modal dialog. The cancel is posted, not sent, so the script
        // returns before the dialog handles it.
        recorder.modalScripts.push_back([&shown](HWND dialog) {
            ++shown;
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        });
    };
    // True only if the prompt ended in a MacError carrying userCanceledErr; a returned text or
    // another status gives false.
    const auto cancelled = [&](const SVObjectSet& members) {
        cancelNextDialog();
        SvSetSelection selection(Page(), false, members);
        try {
            Dialog_AskText(&selection, "benzene", "Insert Structure", "Insert Structure whose name is:");
        } catch (const MacError& error) {
            return error.Status() == userCanceledErr;
        }
        return false;
    };
    SvSetSelection onlyText(Page(), false, SVObjectSet{text});
    cancelNextDialog(); // in case it shows
    EXPECT_EQ(Dialog_AskText(&onlyText, "benzene", "Insert Structure", "Insert Structure whose name is:"),
              "2-methylpropan-1-ol");
    EXPECT_EQ(shown, 0) << "no dialog";
    // The script queued for the first prompt was never used, since no dialog opened. It is removed
    // because each call of cancelled queues its own.
    recorder.modalScripts.clear();
    EXPECT_TRUE(cancelled(SVObjectSet{text, bond})) << "two objects: the dialog asks";
    EXPECT_TRUE(cancelled(SVObjectSet{bond->atom1})) << "an atom without a label is no text";
    // One dialog for each of the two cancelled prompts, which shows that the cancellations came
    // from real dialogs.
    EXPECT_EQ(shown, 2);
}

} // namespace
