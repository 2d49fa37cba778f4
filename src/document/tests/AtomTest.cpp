// Atoms: creation into fragments, hit testing, tool acceptance, moving with the label, settings
// passed to the label, number text and stereo descriptor, and the walks over connected atoms.
#include <gtest/gtest.h>

#include <cmath>

#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVGroup.h"
#include "document/SVSettings.h"
#include "document/Undo.h"
#include "document/tests/ObjectStandIns.h"
#include "document/tests/StructureStandIns.h"

using standin::GiveLabel;
using standin::Label;
using standin::StructureTest;

namespace {

// Checks atoms on a test page through their public fields and methods, first their life in a
// drawing and then their query attributes and attachment numbers. Tests commit the pending undo
// records after the setup where they count records or undo a step, so that only the change under
// test is measured. Hooks such as DashReach and the deletion record are shared by the whole
// program, and the tests that assign those two put them back at the end. DPoint takes the vertical
// value first, while the Atom helper takes x before y.
class AtomTest : public StructureTest {};

TEST_F(AtomTest, NewAtomHasTheStartValuesAndAFragment) {
    SVAtom* atom = Atom(10, 20);
    EXPECT_EQ(atom->nodeType, 1);
    EXPECT_EQ(atom->colorIndex, 3);
    EXPECT_EQ(atom->ringBondCount, -1);
    EXPECT_EQ(atom->connectionNumber, -1);
    EXPECT_EQ(atom->implicitHydrogens, 1);
    ASSERT_NE(atom->Parent(), nullptr);
    EXPECT_TRUE(atom->Parent()->IsFragment());

    // A plain group is not a fragment, so the atom may not join it directly; the third atom passes
    // a real fragment and joins that one without a new one being made.
    SVGroup* group = page()->CreateGroup(-1);
    SVAtom* other = Atom(0, 0, group);
    EXPECT_NE(other->Parent(), group) << "a group given as fragment gets a new fragment";
    EXPECT_TRUE(other->Parent()->IsFragment());
    SVAtom* third = Atom(0, 0, atom->Parent());
    EXPECT_EQ(third->Parent(), atom->Parent());
}

// At scale 1 the tolerance is 3, so the square runs from 97 to 103 both ways with its edges
// included. The corner lies about 4.24 from the centre and still hits, which a circular test would
// refuse.
TEST_F(AtomTest, BareVertexIsASquareOfTwiceTheTolerance) {
    page()->View()->scale = 1.0;
    SVAtom* atom = Atom(100, 100);
    struct Case {
        const char* name;
        DPoint at;
        bool hit;
    } cases[] = {
        {"corner (103, 97)", DPoint{97, 103}, true},
        {"just outside (103.5, 100)", DPoint{100, 103.5}, false},
        {"centre", DPoint{100, 100}, true},
        {"edge (97, 103)", DPoint{103, 97}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(atom->HitTest(c.at), c.hit) << c.name;
}

TEST_F(AtomTest, DrawnBoundsAreTheMarkerBoxWithItsLineAndTheVisibleTags) {
    SVAtom* atom = Atom(100, 200); // x, y
    const double w = atom->GetSetting(SVSettingId::LineWidth).doubleValue;
    ASSERT_GT(w, 0);
    // The expected boxes are built from the line width w. With w = 1, dotR is 2.5, dashE is 4.5
    // and dashF is 1 + 9 + 2 = 12, so node type 11 covers 200 to 212 downward, or 188 to 200 when
    // the reach is negative, and 97.75 to 103.25 across.
    const double dotR = 2.5 * w, dashE = 2.5 * w + 2, dashF = w + 2 * dashE + 2;
    const double pointC = 2 * w + atom->GetSetting(SVSettingId::LabelSize).doubleValue;
    const double starV = (0.5 + 2 * std::sqrt(3.0)) * w;
    struct Case {
        int32_t nodeType;
        double upward; // the dash reach the drawing layer answers (0: no rule installed)
        DRect box;
    } cases[] = {
        {1, 0, DRect{200, 100, 201, 101}}, // a plain atom: 1 x 1 at its position
        {10, 0, DRect{200 - dotR, 100 - dotR, 201 + dotR, 101 + dotR}},
        {11, 0, DRect{200, 100 - dashE / 2, 200 + dashF, 100 + dashE / 2 + 1}}, // no rule: down
        {11, -2.5 * w, DRect{200 - dashF, 100 - dashE / 2, (200 - dashF) + dashF, 100 + dashE / 2 + 1}}, // dash up
        {16, 0, DRect{200 - pointC / 2, 100 - pointC / 2, 201 + pointC / 2, 101 + pointC / 2}},
        {17, 0, DRect{200 - starV, 100 - 4.5 * w, 200 + starV, 100 + 4.5 * w}},
    };
    // Static so that the lambda below can read it without a capture; the hook then answers with
    // the value of the case being run.
    static double reach = 0;
    for (const Case& c : cases) {
        atom->nodeType = c.nodeType;
        reach = c.upward;
        // Cleared for each case first, so that a case with reach 0 runs with no rule installed,
        // even after one that set it.
        SVAtom::DashReach() = nullptr;
        if (c.upward != 0) SVAtom::DashReach() = [](const SVAtom&) { return reach; };
        EXPECT_EQ(atom->MarkerBounds(), c.box) << "node type " << c.nodeType << ", reach " << c.upward;
        // Marks are drawn with lines, in whole pixels.
        const double m = c.nodeType == 1 ? 0 : atom->GetLineWidth() + 1 + 2 * page()->View()->scale;
        // The margin m is added on all four sides of the marker box; it is 0 for the plain atom,
        // which draws no mark.
        DRect got;
        atom->GetDrawnBounds(got);
        EXPECT_EQ(got, (DRect{c.box.top - m, c.box.left - m, c.box.bottom + m, c.box.right + m})) << c.nodeType;
        atom->GetBounds(got);
        EXPECT_EQ(got, (DRect{200, 100, 200, 100})) << "the stored extent stays the position";
    }
    // The hook outlives this test, and a rule left in it would change the marker boxes of later
    // ones.
    SVAtom::DashReach() = nullptr;

    atom->nodeType = 1;
    auto* tag = new standin::Tag(page(), "number", nullptr); // a box of 10 around (0, 0)
    {
        // Attaching inside this block leaves no undo record; recording resumes when the block
        // ends, before the bounds are read.
        SVUndoSuspender quiet(&doc);
        atom->AttachTag("number", tag, false);
    }
    DRect got;
    // The tag covers -10 to 10 both ways and the atom 200 to 201 by 100 to 101, so their union
    // starts at the tag's top left and ends at the atom's bottom right.
    EXPECT_EQ(atom->GetDrawnBounds(got), (DRect{-10, -10, 201, 101})) << "a visible tag is redrawn with its atom";
    tag->SetVisible(false);
    EXPECT_EQ(atom->GetDrawnBounds(got), (DRect{200, 100, 201, 101})) << "a hidden one is not";
}

TEST_F(AtomTest, ToolAcceptance) {
    SVAtom* atom = Atom(0, 0);
    SVAtom* point = Atom(100, 0);
    // The point gets its bond before it changes type, and the assertion below confirms that
    // SetNodeType kept the type; otherwise the tool loop would be testing an ordinary atom.
    Bond(point, Atom(200, 0));
    point->SetNodeType(NodeType::ConnectionPoint);
    ASSERT_EQ(point->nodeType, NodeType::ConnectionPoint);
    for (int32_t tool = 0; tool <= 14; ++tool)
        EXPECT_EQ(point->AcceptsTool(tool), tool == 5 || tool == 6) << "connection point, tool " << tool;
    struct Case {
        int32_t tool;
        int32_t variant;
        bool accepted;
    } cases[] = {{3, 0, true}, {4, 0, true},   {8, 0, false}, {11, 0, false}, {12, 0, true},
                 {2, 0, true}, {2, 16, false}, {1, 62, true}, {1, 70, false}};
    for (const Case& c : cases) {
        // For tools 1 and 2 the answer also depends on the variant in the shared tool state, so it
        // is set before each question: tool 2 is taken with variant 0 and refused with 16.
        Objects_ToolState().variant = c.variant;
        EXPECT_EQ(atom->AcceptsTool(c.tool), c.accepted) << "tool " << c.tool << " variant " << c.variant;
    }
    // Variant 70 was refused in the table above; with this hook reporting flag 0x800 for it, the
    // same atom accepts it.
    Objects_GraphicTypeFlags() = [](int32_t type) -> uint32_t { return type == 70 ? 0x800 : 0; };
    Objects_ToolState().variant = 70;
    EXPECT_TRUE(atom->AcceptsTool(1)) << "graphic type with flag 0x800";
}

TEST_F(AtomTest, MovingMovesTheLabelExceptDuringReplay) {
    SVAtom* atom = Atom(100, 100);
    Label* label = GiveLabel(atom, "OH", NodeType::LabelAuto);
    ASSERT_NE(label, nullptr);
    label->MoveTo(DPoint{100, 100});
    // Closes the step that holds the creation and the label's placement, so the Undo below takes
    // back the atom's move alone.
    doc.CommitPendingUndo();
    // The move is 50 down and 30 to the right, and the label follows by the same amount, from
    // (100, 100) to x 130, y 150.
    atom->MoveTo(DPoint{150, 130});
    DPoint at;
    EXPECT_EQ(label->GetPosition(at).x, 130.0);
    EXPECT_EQ(label->GetPosition(at).y, 150.0);
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(atom->position.x, 100.0) << "undo moves the atom back";
    // If replay moved the label along with the atom, x would be back at 100 here. A label with its
    // own undo record would then be moved twice.
    EXPECT_EQ(label->GetPosition(at).x, 130.0) << "the label's own record restores it, not the atom";
}

TEST_F(AtomTest, LabelSettingsStayWithTheLabel) {
    SVAtom* atom = Atom(0, 0);
    Label* label = GiveLabel(atom, "N", NodeType::LabelAuto);
    // A label style set on an atom is handed to its label and not stored with the atom; the chain
    // angle below is no label style and stays in the atom's own settings.
    atom->SetSetting(SVSettingId::LabelSize, SVSettingValue::FromDouble(240));
    EXPECT_EQ(atom->OwnSettings().count(SVSettingId::LabelSize), 0u);
    EXPECT_EQ(label->OwnSettings().count(SVSettingId::LabelSize), 0u)
        << "the stand-in label keeps no label styles of its own";
    atom->SetSetting(SVSettingId::ChainAngle, SVSettingValue::FromInt(90));
    EXPECT_EQ(atom->OwnSettings().count(SVSettingId::ChainAngle), 1u);
}

TEST_F(AtomTest, NumberTextPostsOnlyOnChange) {
    SVAtom* atom = Atom(0, 0);
    auto* tag = new standin::Tag(page(), "number", nullptr);
    atom->AttachTag("number", tag, true);
    doc.CommitPendingUndo();
    // The number text is still empty here, so setting it empty is no change and must not add an
    // undo record.
    atom->SetNumberText("");
    EXPECT_EQ(PendingRecords(), 0u) << "the present text posts nothing";
    atom->SetNumberText("12");
    EXPECT_EQ(PendingRecords(), 1u);
    atom->SetSetting(SVSettingId::ShowAtomNumber, SVSettingValue::FromInt(1));
    EXPECT_TRUE(tag->IsVisible());
    doc.CommitPendingUndo();
    // Clearing the text also turns ShowAtomNumber off. The commit before it makes this a step of
    // its own, so one Undo brings back the text "12" and the visible tag together.
    atom->SetNumberText("");
    EXPECT_FALSE(tag->IsVisible()) << "an empty text hides the number tag";
    EXPECT_EQ(atom->GetSetting(SVSettingId::ShowAtomNumber).intValue, 0);
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_EQ(atom->numberText, "12");
    EXPECT_TRUE(tag->IsVisible()) << "undo shows the tag again";
}

TEST_F(AtomTest, StereoDescriptorClearsCheckEntries) {
    SVAtom* atom = Atom(0, 0);
    page()->SetCheckList({SVCheckEntry{atom, 1, "x"}});
    // Descriptor 0 leaves the atom's check entry in place, while the change to 2 below removes it
    // from the page's list.
    atom->SetStereoDescriptor(0);
    EXPECT_EQ(page()->CheckList().size(), 1u);
    atom->SetStereoDescriptor(2);
    EXPECT_EQ(atom->stereoDescriptor, 2);
    EXPECT_TRUE(page()->CheckList().empty());
}

TEST_F(AtomTest, CollectConnectedWalksARingOnceAndStopsAtExcluded) {
    SVAtom* ring[5];
    for (int i = 0; i < 5; ++i)
        ring[i] = Atom(i * 100.0, (i % 2) * 50.0);
    // The modulo closes the ring with a bond from the last atom to the first, so the walk meets
    // atoms it has already collected and has to stop there.
    for (int i = 0; i < 5; ++i)
        Bond(ring[i], ring[(i + 1) % 5]);
    SVAtom* lone = Atom(900, 900);
    SVAtomSet set;
    ring[0]->CollectConnected(set, nullptr);
    EXPECT_EQ(set.size(), 5u);
    EXPECT_EQ(set.count(lone), 0u);

    // With the bond between 2 and 3 gone the ring is the chain 2-1-0-4-3. Excluding atom 1 then
    // also cuts off atom 2, which could otherwise still be reached the long way round through 3.
    SVBond* cut = ring[2]->FindBondTo(ring[3], -1, -1);
    cut->Delete();
    SVAtomSet excluded{ring[1]};
    SVAtomSet walk;
    ring[0]->CollectConnected(walk, &excluded);
    EXPECT_EQ(walk, (SVAtomSet{ring[0], ring[4], ring[3]})) << "not through the excluded neighbour";
}

TEST_F(AtomTest, DeletingAnAtomDeletesItsBondsWithUndo) {
    SVAtom* a = Atom(0, 0);
    SVAtom* b = Atom(100, 0);
    SVBond* bond = Bond(a, b);
    // Separates the creation from the deletion, so that one Undo restores the atom and its bond
    // without removing them again.
    doc.CommitPendingUndo();
    a->Delete();
    EXPECT_TRUE(a->IsDeleted());
    EXPECT_TRUE(bond->IsDeleted());
    EXPECT_TRUE(b->bonds.empty());
    EXPECT_FALSE(page()->Contains(a));
    doc.CommitPendingUndo();
    doc.Undo();
    EXPECT_TRUE(page()->Contains(a));
    EXPECT_TRUE(page()->Contains(bond));
    EXPECT_EQ(b->bonds, std::vector<SVBond*>{bond});
}

// Deleted while recording is suspended (bulk work), an atom and its bond have no record to own
// them: they stay alive for whoever still holds them and go with their drawing, leaving nothing.
TEST_F(AtomTest, AtomsAndBondsDeletedWithoutRecordingGoWithTheirDrawing) {
    // The editing layer's records: none while recording is suspended.
    const auto standIn = Objects_DeletionRecord();
    Objects_DeletionRecord() = [](SVObject* object) -> std::unique_ptr<UndoCommand> {
        if (object->IsUndoSuspended()) return nullptr;
        return std::unique_ptr<UndoCommand>(new standin::UndoDelete(object));
    };
    const int64_t before = SVObject::LiveCount();
    {
        // A document of its own inside the block, so that it is destroyed with its drawing before
        // the live objects are counted again.
        Document other;
        SVDrawing* drawing = other.Drawings()[0].get();
        SVAtom* a = drawing->CreateAtom(DPoint{0, 0}, nullptr, -1);
        SVAtom* b = drawing->CreateAtom(DPoint{0, 100}, a->Parent(), -1);
        SVBond* bond = drawing->CreateBond(a, b, 1, 1, -1, -1, -1);
        // Commits the creation records before recording is suspended, so the deletions below are
        // the only part done without records.
        other.CommitPendingUndo();
        other.SuspendUndo();
        a->Delete();
        // Reads the bond after its atom was deleted, which is valid only because deleted objects
        // stay alive until their drawing goes.
        EXPECT_TRUE(bond->IsDeleted()) << "still there to be asked";
        EXPECT_FALSE(drawing->Contains(a));
        b->Delete();
        other.ResumeUndo();
    }
    // The deleted atoms and bond must be destroyed exactly once: a higher count means one was left
    // behind.
    EXPECT_EQ(SVObject::LiveCount(), before);
    Objects_DeletionRecord() = standIn;
}

} // namespace

namespace {

// The query attribute and attachment number tests share the setup of StructureTest but report as a
// suite of their own.
class AtomQueryTest : public StructureTest {};

// A substituent count of 1 is left out after the star, so mode 1 gives "*" and count 2 gives "*2",
// while mode 3 writes its count even at 0. The last case sets seven attributes and fixes the order
// of their characters.
TEST_F(AtomQueryTest, PropertyTextNamesTheSetAttributes) {
    const struct {
        const char* text;
        void (*set)(SVAtom&);
    } cases[] = {
        {"", [](SVAtom&) {}},
        {"*", [](SVAtom& a) { a.substituentMode = 1, a.substituentCount = 1; }},
        {"*2", [](SVAtom& a) { a.substituentMode = 1, a.substituentCount = 2; }},
        {"U3", [](SVAtom& a) { a.substituentMode = 2, a.substituentCount = 3; }},
        {"X0", [](SVAtom& a) { a.substituentMode = 3; }},
        {"H", [](SVAtom& a) { a.implicitHydrogens = 0; }},
        {"R", [](SVAtom& a) { a.ringBondCount = 0; }},
        {"*HSRCTL",
         [](SVAtom& a) {
             a.substituentMode = 1, a.substituentCount = 1, a.implicitHydrogens = 0, a.unsaturation = 1;
             a.ringBondCount = 2, a.reactionChange = 1, a.reactionStereo = 2, a.translation = 3;
         }},
    };
    for (const auto& c : cases) {
        SVAtom* atom = Atom(0, 0);
        c.set(*atom);
        // Starts with old content to show that the text is replaced, also when the atom has
        // nothing to report.
        std::string text = "left over";
        EXPECT_EQ(atom->BuildPropertyText(&text), *c.text != 0) << c.text;
        EXPECT_EQ(text, c.text);
        // With a null pointer the method only answers whether there would be a text.
        EXPECT_EQ(atom->BuildPropertyText(nullptr), *c.text != 0) << c.text;
    }
}

TEST_F(AtomQueryTest, CountsRiseToNineAndFallToNoKind) {
    SVAtom* atom = Atom(0, 0);
    // Twelve steps on one kind stop at 9. A decrement counts only when its kind matches the
    // current one, so the call with kind 2 changes nothing.
    for (int i = 0; i < 12; ++i) atom->IncrementCount(1);
    EXPECT_EQ(atom->substituentMode, 1);
    EXPECT_EQ(atom->substituentCount, 9) << "incrementing past 9 stays at 9";
    atom->DecrementCount(2);
    EXPECT_EQ(atom->substituentCount, 9) << "another kind's decrement leaves it";
    atom->IncrementCount(3);
    EXPECT_EQ(atom->substituentMode, 3);
    EXPECT_EQ(atom->substituentCount, 1) << "another kind starts from 0";
    atom->DecrementCount(3);
    EXPECT_EQ(atom->substituentCount, 0);
    // The count is already 0 with kind 3 still set, so this further step down clears the kind
    // instead of going negative.
    atom->DecrementCount(3);
    EXPECT_EQ(atom->substituentMode, 0) << "below 0 clears the kind";
    EXPECT_EQ(atom->substituentCount, 0);

    SVAtom* point = Atom(100, 0);
    point->nodeType = NodeType::ConnectionPoint;
    point->IncrementCount(1);
    EXPECT_EQ(point->substituentMode, 0) << "attachment points take no count";
}

TEST_F(AtomQueryTest, OutOfRangeAttributesGoBackToTheirResetValues) {
    SVAtom* atom = Atom(0, 0);
    atom->substituentMode = 7;
    atom->implicitHydrogens = 3;
    atom->ringBondCount = 5;
    atom->unsaturation = 3;
    atom->reactionChange = 2;
    atom->reactionStereo = -1;
    atom->translation = 4;
    atom->abnormalValence = 2;
    atom->NormalizeQueryAttributes();
    // A false answer covers several attributes at once: had one kept a value that prints, the
    // property text would not be empty.
    EXPECT_FALSE(atom->BuildPropertyText(nullptr));
    EXPECT_EQ(atom->ringBondCount, -1);
    EXPECT_EQ(atom->abnormalValence, 0);
    // The upper limits themselves are valid: 4 stays for the ring bonds where 5 was reset, and 3
    // for the translation where 4 was.
    atom->ringBondCount = 4;
    atom->translation = 3;
    atom->NormalizeQueryAttributes();
    EXPECT_EQ(atom->ringBondCount, 4) << "in range stays";
    EXPECT_EQ(atom->translation, 3);
}

// Mode 1 returns the second argument. Mode 2 returns the second less the third but not below 0, so
// 5 and 3 give 2, and 3 and 5 give 0. Mode 0 gives 0.
TEST_F(AtomQueryTest, HydrogenValueByMode) {
    EXPECT_EQ(Atom_HydrogenValue(1, 3, 5), 3);
    EXPECT_EQ(Atom_HydrogenValue(2, 5, 3), 2);
    EXPECT_EQ(Atom_HydrogenValue(2, 3, 5), 0);
    EXPECT_EQ(Atom_HydrogenValue(0, 3, 1), 0);
}

// Attachment points are numbered 1, 2, ... in drawing order within each fragment, and lose their
// numbers when one of their fragment's changes.
TEST_F(AtomQueryTest, AttachmentPointsAreNumberedWithinTheirFragment) {
    // Builds an attachment point in the fragment of the given atom. It writes nodeType directly,
    // so it has to mark the point unnumbered itself, which raises the page's renumbering flag.
    const auto point = [this](SVAtom* to, double x) {
        SVAtom* p = Atom(x, 100, to->Parent());
        Bond(to, p);
        p->nodeType = NodeType::ConnectionPoint;
        AttachmentNumbering::MarkUnnumbered(p);
        return p;
    };
    SVAtom* a = Atom(0, 0);
    SVAtom* b = Atom(100, 0, a->Parent());
    Bond(a, b);
    SVAtom* first = point(a, 0);
    SVAtom* second = point(b, 100);
    SVAtom* other = Atom(500, 0);
    SVAtom* alone = point(other, 500);
    EXPECT_TRUE(page()->renumberAttachmentPoints);
    AttachmentNumbering numbering(page());
    // Asking for one number assigns those of the whole page and clears the flag, so the checks
    // below can read the fields of the other points directly.
    EXPECT_EQ(numbering.NumberOf(second), 2);
    EXPECT_EQ(first->connectionNumber, 1);
    EXPECT_EQ(alone->connectionNumber, 1) << "another fragment counts on its own";
    EXPECT_FALSE(page()->renumberAttachmentPoints);

    // A second bond to the first point makes it an ordinary atom; the rest are renumbered.
    Bond(first, Atom(0, 200, a->Parent()));
    // The first point now has two bonds and turns into a vertex. That resets its fragment's
    // numbers to -1, and the next request counts again, so second moves from 2 to 1.
    first->AttachmentPointChanged();
    EXPECT_EQ(first->nodeType, NodeType::Vertex);
    EXPECT_EQ(second->connectionNumber, -1);
    EXPECT_EQ(alone->connectionNumber, 1) << "other fragments keep theirs";
    EXPECT_EQ(numbering.NumberOf(second), 1);

    // A point that stops being one leaves no gap in its fragment's numbers.
    SVAtom* third = point(a, 300);
    EXPECT_EQ(numbering.NumberOf(third), 2);
    // SetNodeType is enough to start the renumbering; no call to AttachmentPointChanged is needed.
    // With second gone, third moves up from 2 to 1.
    second->SetNodeType(NodeType::Vertex);
    EXPECT_EQ(numbering.NumberOf(third), 1);
}

} // namespace
