// Indicator tags of atoms, bonds and brackets without a window: the texts each kind shows, the
// undo of tags made or removed after a step was committed, and where the tags are placed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "document/ObjectServices.h"
#include "document/SVSettings.h"
#include "document/Undo.h"
#include "document/tests/StructureStandIns.h"
#include "framework/AppFrame.h"
#include "graphics/ArrowFactory.h"
#include "graphics/Indicators.h"
#include "graphics/SVArrow.h"
#include "graphics/SVObjectTag.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class IndicatorTagTest : public standin::StructureTest {
protected:
    // The updater and the services are reached through references to state shared beyond this
    // fixture, so both are saved before anything is overwritten. The replacement text functions
    // answer for code 2 and return an empty string for other codes, which keeps the expected texts
    // independent of the real stereo naming.
    void SetUp() override {
        savedUpdater_ = Objects_IndicatorUpdater();
        savedServices_ = Indicators_Services();
        Objects_IndicatorUpdater() = Object_UpdateIndicators;
        Indicators_Services().atomStereoText = [](int32_t code) { return code == 2 ? std::string("(R)") : std::string(); };
        Indicators_Services().bondStereoText = [](int32_t code) { return code == 2 ? std::string("(E)") : std::string(); };
    }
    // Puts both shared hooks back, otherwise later tests in the same process would run with this
    // fixture's updater and lambdas.
    void TearDown() override {
        Objects_IndicatorUpdater() = savedUpdater_;
        Indicators_Services() = savedServices_;
    }
    static SVObjectTag* Tag(const SVObject* owner, const char* kind) { return SVObjectTag::Of(owner->FindTag(kind)); }
    // Returns "-" for a missing tag, so a failed comparison tells an absent tag from one whose
    // text is empty.
    static std::string Text(const SVObject* owner, const char* kind) {
        const SVObjectTag* tag = Tag(owner, kind);
        return tag ? tag->Characters() : "-";
    }
    // Goes through SetSetting, so the change is recorded for undo like a user's. Tests that want
    // no record wrap the call in an SVUndoSuspender.
    static void Show(SVObject* owner, int32_t id, bool on) { owner->SetSetting(id, SVSettingValue::FromInt(on ? 1 : 0)); }
    // A stereocentre showing its descriptor, the step that made it committed.
    SVAtom* ShownStereocentre() {
        // Descriptor 2 makes the fixture's service answer "(R)". The commit at the end leaves no
        // pending step, so whatever a test does next starts from a clean boundary between steps.
        SVAtom* atom = Atom(1000, 1000);
        atom->SetStereoDescriptor(2);
        Show(atom, SVSettingId::ShowAtomStereo, true);
        atom->Update();
        doc.CommitPendingUndo();
        return atom;
    }
    // The vertical mean comes first because DPoint is y, x.
    static DPoint Centre(const DRect& r) { return DPoint{(r.top + r.bottom) / 2, (r.left + r.right) / 2}; }
    // Builds a vertical edge at x = 2000 from y = 1000 down to y = 1900, 900 long. The placement
    // tests derive their expected positions from these numbers. It is left invalidated and without
    // an Update, so a caller can still attach tags or set fields before the first recompute.
    SVArrow* Bracket(int32_t usage, int32_t code = 74) {
        SVArrow* bracket = Drawing_CreateGraphic(page(), code);
        bracket->SetPoints(DPoint{1000, 2000}, DPoint{1900, 2000});
        bracket->SetBracketUsage(usage);
        bracket->Invalidate();
        return bracket;
    }

    IndicatorUpdater savedUpdater_ = nullptr;
    IndicatorServices savedServices_;
};

TEST_F(IndicatorTagTest, ANewStereoTagIsItalicAndKeepsRunsItAlreadyHad) {
    SVAtom* atom = ShownStereocentre();
    SVObjectTag* tag = Tag(atom, "stereo");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->Characters(), "(R)");
    ASSERT_EQ(tag->StyleRuns().size(), 1u);
    EXPECT_TRUE(tag->StyleRuns().front().face & 2) << "italic";
    EXPECT_EQ(tag->TagOwner(), atom);

    // A tag that had runs of its own keeps them when its text is made again.
    std::vector<TextStyleRun> runs = tag->StyleRuns();
    // Face 1 lacks the italic bit checked above, so a recompute that applied the default style
    // again would be caught.
    runs.front().face = 1;
    tag->SetStyleRuns(runs);
    // Emptying the text gives the recompute something to restore. The same tag object must be
    // refilled, which the pointer comparison below checks, since a replacement would lose the
    // runs.
    tag->SetText("");
    atom->Invalidate();
    atom->Update();
    ASSERT_EQ(Tag(atom, "stereo"), tag);
    EXPECT_EQ(tag->Characters(), "(R)");
    EXPECT_EQ(tag->StyleRuns().front().face, 1);
}

TEST_F(IndicatorTagTest, ATagRemovedAfterAStepJoinsThatStepAndWithNoHistoryNothingIsRecorded) {
    SVAtom* atom = ShownStereocentre();
    atom->MoveTo(DPoint{1000, 1200});
    doc.CommitPendingUndo();

    // Off (a settings step of its own): the hidden tag goes on the next recompute, and the step
    // just committed takes the removal.
    Show(atom, SVSettingId::ShowAtomStereo, false);
    // Committing before the Update matters: the removal must happen with no step pending, which is
    // the case where it is added to the last committed step.
    doc.CommitPendingUndo();
    // Depth and code are read after the commit, so finding them unchanged after Update shows the
    // removal neither opened a step nor changed the identity of the top one.
    const size_t depth = doc.UndoDepth();
    const int32_t code = doc.UndoCode();
    atom->Update();
    EXPECT_EQ(Tag(atom, "stereo"), nullptr);
    EXPECT_EQ(doc.PendingUndo(), nullptr) << "no step of its own";
    EXPECT_EQ(doc.UndoDepth(), depth);
    EXPECT_EQ(doc.UndoCode(), code);

    // Undoing the setting brings the tag back with it; redoing takes both away again.
    doc.Undo();
    EXPECT_EQ(atom->GetSetting(SVSettingId::ShowAtomStereo).intValue, 1);
    ASSERT_NE(Tag(atom, "stereo"), nullptr);
    EXPECT_EQ(Tag(atom, "stereo")->Characters(), "(R)");
    EXPECT_TRUE(Tag(atom, "stereo")->IsVisible());
    EXPECT_EQ(doc.UndoDepth(), depth - 1);
    doc.Redo();
    // Committing here closes anything the redo left pending, so the following Update again runs
    // between steps and the depth can be compared with the earlier value.
    doc.CommitPendingUndo();
    atom->Update();
    EXPECT_EQ(Tag(atom, "stereo"), nullptr);
    EXPECT_EQ(doc.UndoDepth(), depth);

    // With both stacks empty neither a new tag nor a removal is recorded.
    doc.ClearUndo();
    // On comes first because the second pass needs the tag made by the first in order to test a
    // removal.
    for (bool on : {true, false}) {
        {
            // The suspender covers just the setting change and ends before Update. The missing
            // records are therefore due to the empty stacks and not to recording being switched
            // off.
            SVUndoSuspender quiet(&doc);
            Show(atom, SVSettingId::ShowAtomStereo, on);
            atom->Invalidate();
        }
        atom->Update();
        EXPECT_EQ(Tag(atom, "stereo") != nullptr, on);
        EXPECT_EQ(doc.UndoDepth(), 0u);
        EXPECT_EQ(doc.RedoDepth(), 0u);
        EXPECT_EQ(doc.PendingUndo(), nullptr);
    }
}

TEST_F(IndicatorTagTest, ATagMadeWhileAStepIsPendingIsNotRecorded) {
    SVAtom* atom = Atom(1000, 1000);
    atom->MoveTo(DPoint{1000, 1100}); // the step in progress
    atom->SetStereoDescriptor(2);
    Show(atom, SVSettingId::ShowAtomStereo, true);
    // Counted after the move, the descriptor and the setting have added their own records, so any
    // difference after Update could come from the tag alone.
    const size_t records = PendingRecords();
    atom->Update();
    EXPECT_NE(Tag(atom, "stereo"), nullptr);
    EXPECT_EQ(PendingRecords(), records);
}

TEST_F(IndicatorTagTest, TheTagBeingEditedIsNeverRewritten) {
    SVAtom* atom = ShownStereocentre();
    SVObjectTag* tag = Tag(atom, "stereo");
    tag->SetText("typed");
    doc.SetActiveText(tag);
    // Both calls would otherwise change the tag: "(S)" would replace the typed text and an empty
    // text would take the tag away. While it is the active text, each call hands back the same tag
    // untouched.
    EXPECT_EQ(Object_CreateOrUpdateTag(*atom, tag, "stereo", "(S)"), tag);
    EXPECT_EQ(Object_CreateOrUpdateTag(*atom, tag, "stereo", ""), tag);
    EXPECT_EQ(tag->Characters(), "typed");
    // Ends the edit, so the document does not still refer to the tag as its active text when the
    // test finishes.
    doc.SetActiveText(nullptr);
}

// The text is built from topology, then query order, then reaction participation, with no
// separators. Topology 3 with participation 1 gives "R/C" + "Rxn" = "R/CRxn". With the setting
// off, the topology and participation parts drop out and the order part stays, so display 17 with
// topology 3 gives just "S/A".
TEST_F(IndicatorTagTest, BondQueryTextsFollowTheDisplayAndTheSetting) {
    struct Case {
        int8_t order, display, topology, rxn;
        bool show;
        const char* text;
    } cases[] = {
        {1, 15, 0, 0, false, "S/D"},   // the query order shows without the setting
        {1, 15, 1, 0, true, "RngS/D"}, // the topology first, directly followed by it
        {1, 14, 0, 0, false, "Any"},
        {1, 16, 2, 0, true, "ChnD/A"},
        {1, 17, 3, 0, false, "S/A"},   // the topology only with the setting
        {2, 15, 0, 0, false, ""},      // a query display stands for an order only on a single bond
        {1, 1, 3, 1, true, "R/CRxn"},
        {1, 1, 0, 5, true, ""},        // 5 and 7 are no participation
        {1, 1, 0, 7, true, ""},
        {1, 1, 1, 2, false, ""},
    };
    SVAtom* a = Atom(1000, 1000);
    SVAtom* b = Atom(1400, 1000);
    SVBond* bond = Bond(a, b);
    // One bond serves all cases, so each pass writes all four fields and the setting; a field left
    // out would carry over from the case before.
    for (const Case& c : cases) {
        bond->order = c.order;
        bond->displayType = c.display;
        bond->topology = c.topology;
        bond->reactionParticipation = c.rxn;
        Show(bond, SVSettingId::ShowBondQuery, c.show);
        EXPECT_EQ(Bond_QueryText(*bond), c.text) << c.text;
    }
    // The bond's recompute shows it as its "query" tag, beside the bond and clear of its line.
    bond->order = 1;
    bond->displayType = 15;
    bond->topology = 1;
    bond->reactionParticipation = 0;
    Show(bond, SVSettingId::ShowBondQuery, true);
    // The fields were assigned directly, so the bond is invalidated by hand to make Update compute
    // its tags again.
    bond->Invalidate();
    bond->Update();
    ASSERT_EQ(Text(bond, "query"), "RngS/D");
    DRect box;
    Tag(bond, "query")->GetBounds(box);
    // Both atoms lie at y = 1000, so a box ending at or above that line, or starting at or below
    // it, does not cross the bond. The side is left open, while the centre must fall between the
    // two atoms at x = 1000 and x = 1400.
    EXPECT_TRUE(box.bottom <= 1000 || box.top >= 1000) << "above or below the horizontal bond";
    EXPECT_GT(Centre(box).x, 1000);
    EXPECT_LT(Centre(box).x, 1400);
}

TEST_F(IndicatorTagTest, AtomQueryTagShowsThePropertiesWithTheStarSetLarger) {
    SVAtom* atom = Atom(1000, 1000);
    atom->substituentMode = 1; // free sites
    atom->substituentCount = 2;
    std::string expected;
    // The expected text comes from the atom itself, so the test fixes how the tag shows the text
    // and not its exact wording. The leading star is checked because the run layout below depends
    // on it.
    ASSERT_TRUE(atom->BuildPropertyText(&expected));
    ASSERT_EQ(expected.front(), '*');
    atom->Update();
    EXPECT_EQ(Tag(atom, "query"), nullptr) << "ShowAtomQuery is off";
    Show(atom, SVSettingId::ShowAtomQuery, true);
    atom->Invalidate();
    atom->Update();
    SVObjectTag* tag = Tag(atom, "query");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->Characters(), expected);
    // The star has a run of its own covering character 0, and the run starting at 1 returns to the
    // label font. Merging the two would enlarge the whole text.
    ASSERT_GE(tag->StyleRuns().size(), 2u);
    const TextStyleRun& star = tag->StyleRuns()[0];
    const TextStyleRun& rest = tag->StyleRuns()[1];
    EXPECT_EQ(star.start, 0);
    EXPECT_EQ(star.font, 7);
    EXPECT_EQ(star.size, rest.size + 6 * App_TwipsPerPixel()) << "six points larger";
    EXPECT_EQ(rest.start, 1);
    EXPECT_EQ(rest.font, atom->GetSetting(SVSettingId::LabelFont).intValue);
}

TEST_F(IndicatorTagTest, DeletingAnAtomQueryTagClearsTheQueryButKeepsAbnormalValenceAndUndoes) {
    SVAtom* atom = Atom(1000, 1000);
    // Each value differs from what deletion leaves behind, so a property that was not reset would
    // show up. The cleared state is not all zeros: ringBondCount goes to -1 and implicitHydrogens
    // to 1.
    atom->substituentMode = 1;
    atom->substituentCount = 2;
    atom->ringBondCount = 3;
    atom->implicitHydrogens = 0;
    atom->reactionChange = 1;
    atom->abnormalValence = 1;
    Show(atom, SVSettingId::ShowAtomQuery, true);
    atom->Invalidate();
    atom->Update();
    doc.CommitPendingUndo();
    SVObjectTag* tag = Tag(atom, "query");
    ASSERT_NE(tag, nullptr);

    // Deleting the tag also resets the query properties on its owner, within the same step, which
    // is why one Undo below brings back the tag and the properties together.
    tag->DeleteWithUndo();
    doc.CommitPendingUndo();
    EXPECT_EQ(Tag(atom, "query"), nullptr);
    EXPECT_EQ(atom->substituentMode, 0);
    EXPECT_EQ(atom->substituentCount, 0);
    EXPECT_EQ(atom->ringBondCount, -1);
    EXPECT_EQ(atom->implicitHydrogens, 1);
    EXPECT_EQ(atom->reactionChange, 0);
    EXPECT_EQ(atom->abnormalValence, 1) << "not a query property the tag shows";

    doc.Undo();
    EXPECT_EQ(atom->substituentMode, 1);
    EXPECT_EQ(atom->substituentCount, 2);
    EXPECT_EQ(atom->ringBondCount, 3);
    EXPECT_EQ(atom->implicitHydrogens, 0);
    EXPECT_EQ(atom->reactionChange, 1);
    EXPECT_EQ(atom->abnormalValence, 1);
    // The comparison is by pointer: undo must reattach the very object that was removed, not build
    // a new tag with the same text.
    EXPECT_EQ(Tag(atom, "query"), tag) << "the tag comes back";
}

TEST_F(IndicatorTagTest, AMovedAngleTagKeepsItsOffsetThroughARotationAndScalesWithItsTarget) {
    SVAtom* atom = ShownStereocentre();
    SVObjectTag* tag = Tag(atom, "stereo");
    ASSERT_NE(tag, nullptr);
    // Committed as a step of its own, so undoing the later move lands on this angle and not on the
    // automatic placement.
    tag->SetPositioning(SVObjectTag::kPlaceAngle, kPi / 4, DPoint{});
    doc.CommitPendingUndo();

    // Moved away by the user: it keeps its new place relative to the atom.
    tag->MoveTo(DPoint{700, 1300});
    // NoteMoved turns the explicit placement from an angle into an offset. Without that switch the
    // tag would still be described by its old angle.
    tag->NoteMoved();
    doc.CommitPendingUndo();
    ASSERT_EQ(tag->PositioningType(), SVObjectTag::kPlaceOffset);
    DPoint at, target;
    tag->GetPosition(at);
    atom->GetPosition(target);
    // The offset is tag position minus atom position in y, x order, worked out from the positions
    // read back.
    const DPoint offset{at.y - target.y, at.x - target.x};
    EXPECT_EQ(tag->PositioningOffset(), offset);

    VwTransform turn;
    Transform_SetIdentity(turn);
    Transform_Rotate(turn, kPi / 2);
    // Taken just before the rotation, because a transform that leaves the offset alone must not
    // add an undo record either.
    const size_t before = PendingRecords();
    tag->TransformPositioning(turn);
    EXPECT_EQ(tag->PositioningType(), SVObjectTag::kPlaceOffset);
    EXPECT_EQ(tag->PositioningOffset(), offset) << "a rotation keeps the offset";
    EXPECT_EQ(PendingRecords(), before) << "and records nothing";

    VwTransform twice;
    Transform_SetIdentity(twice);
    Transform_Scale(twice, 2);
    tag->TransformPositioning(twice);
    EXPECT_NEAR(tag->PositioningOffset().x, 2 * offset.x, 1e-9) << "a uniform x2 doubles it";
    EXPECT_NEAR(tag->PositioningOffset().y, 2 * offset.y, 1e-9);
    // The scaling becomes its own step. The first Undo then restores the offset as it was before
    // doubling, and the second takes back the move, returning both the positioning type and the
    // angle.
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(tag->PositioningOffset(), offset);
    doc.Undo();
    EXPECT_EQ(tag->PositioningType(), SVObjectTag::kPlaceAngle) << "undoing the move";
    EXPECT_DOUBLE_EQ(tag->PositioningAngle(), kPi / 4);
}

// Most usages have a fixed text that ignores what was there, so 6 with "x" still gives "co", and
// 17 gives nothing even over "x". Usages 3, 13 and 16 reuse the existing text when it fits and
// fall back otherwise: for 13, "3" becomes "c3", "c2" is kept, and "x" or an empty text becomes
// "c1". Usage 0 returns the existing text unchanged.
TEST_F(IndicatorTagTest, BracketUsageTextsByCode) {
    struct Case {
        int32_t usage;
        const char* existing;
        const char* text;
    } cases[] = {
        {4, "", "mon"}, {5, "", "mer"},  {6, "x", "co"},  {7, "", "alt"},  {8, "", "ran"},  {9, "", "blk"},
        {10, "", "xl"}, {11, "", "grf"}, {12, "", "mod"}, {14, "", "mix"}, {15, "", "f"},   {17, "x", ""},
        {18, "", "anyp"},
        {3, "", "n"},   {3, "m", "m"},                       // SRU: its label, else "n"
        {13, "3", "c3"}, {13, "x", "c1"}, {13, "", "c1"}, {13, "c2", "c2"}, // component: "c" and its order
        {16, "", "2"},  {16, "x", "2"},  {16, "5", "5"},     // multiple group: its count, else 2
        {0, "", ""},    {0, "kept", "kept"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bracket_UsageText(c.usage, c.existing), c.text) << c.usage << ' ' << c.existing;
}

TEST_F(IndicatorTagTest, BracketTagsStandOutsideItsEdgeAtTheEndsAndOtherTagsSpreadAlongIt) {
    // A component whose usage tag reads "3" is shown as "c3".
    SVArrow* bracket = Bracket(13);
    bracket->AttachTag("bracketusage", SVObjectTag::MakeStringTag(page(), "bracketusage", "3"), false);
    Tag(bracket, "bracketusage")->SetVisible(true);
    bracket->repeatPattern = 1;
    bracket->flipType = 2;
    bracket->Invalidate();
    bracket->Update();
    ASSERT_EQ(Text(bracket, "bracketusage"), "c3");
    EXPECT_EQ(Tag(bracket, "bracketusage")->StringValue(), "c3") << "the order is the value files read";
    EXPECT_EQ(Text(bracket, "polymerrepeat"), "hh");
    EXPECT_EQ(Text(bracket, "polymerflip"), "flip");

    // The edge runs down x = 2000; the tags keep to one side of it, the usage at the lower end,
    // the repeat pattern at the upper end with the flip type after it.
    DRect usage, repeat, flip;
    Tag(bracket, "bracketusage")->GetBounds(usage);
    Tag(bracket, "polymerrepeat")->GetBounds(repeat);
    Tag(bracket, "polymerflip")->GetBounds(flip);
    // The side is taken from where the usage tag landed, and the repeat tag must then be on the
    // same one, so the test does not prescribe left or right for this bracket code.
    const bool right = usage.left >= 2000;
    EXPECT_TRUE(right ? repeat.left >= 2000 : repeat.right <= 2000);
    EXPECT_NEAR(Centre(usage).y, 1900, 1.0);
    EXPECT_NEAR(Centre(repeat).y, 1000, 1.0);
    // The gap scales with the tag's own text size, so it is computed from the first style run
    // instead of being written as a constant.
    const double half = Tag(bracket, "bracketusage")->StyleRuns().front().size / 2;
    EXPECT_NEAR(right ? usage.left : usage.right, right ? 2000 + half : 2000 - half, 2.0) << "half a run's size off";
    // The flip tag follows to the right of the repeat tag whichever side of the edge they are on.
    // One unit of overlap is tolerated, and their centres need only roughly line up vertically.
    EXPECT_GE(flip.left, repeat.right - 1) << "beside the repeat pattern";
    EXPECT_NEAR(Centre(flip).y, Centre(repeat).y, 160);

    // Three tags of other kinds placed automatically sit at one third, two thirds and the end,
    // placed with the bracket's own tags when one of those is made again.
    bracket = Bracket(4);
    // Attached out of alphabetical order on purpose: the expected places below go by kind name,
    // not by order of attachment.
    for (const char* kind : {"gamma", "alpha", "beta"}) {
        auto* tag = new SVObjectTag(page(), kind);
        tag->SetText(kind);
        bracket->AttachTag(kind, tag, false);
    }
    bracket->Update();
    EXPECT_EQ(Text(bracket, "bracketusage"), "mon");
    // The edge starts at 1000 and is 900 long, so a third is 1000 + 300 = 1300, two thirds is 1600
    // and the end is 1900, for alpha, beta and gamma in turn.
    const double expected[] = {1300, 1600, 1900};
    int i = 0;
    for (const char* kind : {"alpha", "beta", "gamma"}) {
        DRect b;
        Tag(bracket, kind)->GetBounds(b);
        EXPECT_NEAR(Centre(b).y, expected[i++], 1.0) << kind << ' ' << b.top << ' ' << b.left << ' ' << b.bottom;
    }
}

// Placement must give the same result when repeated. If it started from the tags' current boxes
// instead of the bracket's edge, each recompute would push them a little further out.
TEST_F(IndicatorTagTest, PlacingTheTagsAgainLeavesThemWhereTheyAre) {
    SVArrow* bracket = Bracket(3);
    bracket->repeatPattern = 2;
    bracket->flipType = 2;
    bracket->Invalidate();
    bracket->Update();
    std::vector<DPoint> before;
    for (const char* kind : {"bracketusage", "polymerrepeat", "polymerflip"}) {
        ASSERT_NE(Tag(bracket, kind), nullptr) << kind;
        DPoint p;
        // GetPosition fills p and also returns the point, which lets the result be stored
        // directly.
        before.push_back(Tag(bracket, kind)->GetPosition(p));
    }
    bracket->Invalidate();
    bracket->Update();
    int i = 0;
    for (const char* kind : {"bracketusage", "polymerrepeat", "polymerflip"}) {
        DPoint p;
        Tag(bracket, kind)->GetPosition(p);
        EXPECT_NEAR(p.x, before[i].x, 1e-6) << kind;
        // The index advances in the last check of the pass, so x and y are compared with the same
        // stored point.
        EXPECT_NEAR(p.y, before[i++].y, 1e-6) << kind;
    }
}

TEST_F(IndicatorTagTest, PairBracketTagsGoOnItsRightEdgeAndGenericUsageShowsNone) {
    SVArrow* pair = Drawing_CreateGraphic(page(), 39);
    // The two points are opposite corners, so the right-hand edge is x = 2000 and its lower end y
    // = 1900, the place where a usage tag belongs.
    pair->SetPoints(DPoint{1000, 1000}, DPoint{1900, 2000});
    pair->SetBracketUsage(3);
    pair->Invalidate();
    pair->Update();
    ASSERT_EQ(Text(pair, "bracketusage"), "n") << "an SRU without a label is n";
    DRect b;
    Tag(pair, "bracketusage")->GetBounds(b);
    EXPECT_GE(b.left, 2000) << "outside the right-hand edge";
    EXPECT_NEAR(Centre(b).y, 1900, 1.0);

    // Usage 17 has an empty text, and for an empty text no tag is made at all, so the lookup gives
    // null and not a blank tag.
    SVArrow* generic = Bracket(17);
    generic->Update();
    EXPECT_EQ(Tag(generic, "bracketusage"), nullptr);
}

TEST_F(IndicatorTagTest, AutomaticTagsTakeTheWidestGapAndAnAngleOfMinusHalfPiIsAbove) {
    // Bonds at 0 and 120 degrees: the widest gap is around 240 degrees, up and to the left.
    SVAtom* centre = Atom(2000, 2000);
    SVAtom* east = Atom(2400, 2000);
    // With y growing downwards, 120 degrees points down and to the left, at about (1800, 2346).
    // The free arc runs from 120 to 360 degrees, and its middle is 240.
    SVAtom* southWest = Atom(2000 + 400 * std::cos(2 * kPi / 3), 2000 + 400 * std::sin(2 * kPi / 3));
    Bond(centre, east);
    Bond(centre, southWest);
    centre->SetStereoDescriptor(2);
    Show(centre, SVSettingId::ShowAtomStereo, true);
    centre->Update();
    SVObjectTag* tag = Tag(centre, "stereo");
    ASSERT_NE(tag, nullptr);
    DRect b;
    tag->GetBounds(b);
    const DPoint c = Centre(b);
    // atan2 gives a negative angle for a point above the atom, about -120 degrees here; adding a
    // full turn makes it comparable with 240. The tolerance of 0.35 radians is about 20 degrees,
    // since the box centre need not lie exactly on the ray.
    const double angle = std::atan2(c.y - 2000, c.x - 2000) + 2 * kPi;
    EXPECT_NEAR(angle, 4 * kPi / 3, 0.35) << "about 240 degrees";

    // A tag placed at the angle -pi/2 sits above its atom, centred on it.
    tag->SetPositioning(SVObjectTag::kPlaceAngle, -kPi / 2, DPoint{});
    centre->Invalidate();
    centre->Update();
    tag->GetBounds(b);
    EXPECT_LE(b.bottom, 2000);
    EXPECT_NEAR(Centre(b).x, 2000, 1.0);
}

// Angles run clockwise on screen: 0 is right, pi/2 below, pi left and 3pi/2 above. The requested
// width of 300 is larger than the 200-wide box, so the centring checks below and above the atom
// also cover a tag that sticks out on both sides.
TEST_F(IndicatorTagTest, TagBoxAtAngleSectors) {
    SVAtom* atom = Atom(2000, 2000);
    const DRect box{1900, 1900, 2100, 2100};
    const double w = 300;
    const DRect right = Tag_BoxAtAngle(*atom, w, box, 0);
    const DRect below = Tag_BoxAtAngle(*atom, w, box, kPi / 2);
    const DRect left = Tag_BoxAtAngle(*atom, w, box, kPi);
    const DRect above = Tag_BoxAtAngle(*atom, w, box, 3 * kPi / 2);
    EXPECT_GT(right.left, box.right);
    EXPECT_GE(below.top, box.bottom);
    EXPECT_LT(left.right, box.left);
    // The upper box may reach up to one unit into the atom's box, whereas the left and right ones
    // must stand clear of it.
    EXPECT_LT(above.bottom, box.top + 1);
    for (const DRect& r : {right, below, left, above}) EXPECT_DOUBLE_EQ(r.right - r.left, w);
    EXPECT_NEAR(Centre(below).x, 2000, 1e-9);
    EXPECT_NEAR(Centre(above).x, 2000, 1e-9);
}

} // namespace

namespace {

TEST_F(IndicatorTagTest, ObjectsWithTagCompareKindAndTextOrValue) {
    SVAtom* r1 = Atom(1000, 1000);
    SVAtom* r2 = Atom(2000, 1000);
    SVAtom* s = Atom(3000, 1000);
    SVAtom* assigned = Atom(4000, 1000);
    SVAtom* other = Atom(5000, 1000);
    auto text = [&](SVAtom* atom, const char* kind, const char* shown) {
        auto* tag = new SVObjectTag(page(), kind);
        tag->SetText(shown);
        atom->AttachTag(kind, tag, false);
    };
    {
        // Attaching happens with undo suspended, as this test is about searching and needs no
        // history.
        SVUndoSuspender quiet(&doc);
        text(r1, "stereo", "(R)");
        text(r2, "stereo", "(R)");
        text(s, "stereo", "(S)");
        // Has the matching text under a different kind, so a search that compared text alone would
        // wrongly return this atom.
        text(other, "number", "(R)");
        assigned->AttachTag("/VH/SV/assign", SVObjectTag::MakeStringTag(page(), "/VH/SV/assign", "12.5"), false);
        other->AttachTag("/VH/SV/assign", SVObjectTag::MakeStringTag(page(), "/VH/SV/assign", "40"), false);
    }
    // The probe is never attached to an object; its kind and content alone describe what to look
    // for.
    SVObjectTag probe(page(), "stereo");
    probe.SetText("(R)");
    EXPECT_EQ(page()->ObjectsWithTag(probe), (SVObjectSet{r1, r2})) << "same kind, same text; not the number tag";
    // MakeStringTag returns a raw pointer. The tags above are handed to AttachTag, but this one
    // stays unattached, so the test has to own it and delete it.
    std::unique_ptr<SVObjectTag> value(SVObjectTag::MakeStringTag(page(), "/VH/SV/assign", "12.5"));
    EXPECT_EQ(page()->ObjectsWithTag(*value), (SVObjectSet{assigned})) << "value tags compare their values";
    // With a value that neither assigned tag holds ("12.5" and "40"), the search must return an
    // empty set, although both still match by kind.
    value->SetString("13");
    EXPECT_TRUE(page()->ObjectsWithTag(*value).empty());
}

} // namespace
