// Spectrum objects and assignments without a window: assignment texts and the peaks they touch,
// the command's choice between making and clearing, its undo records, the menu text, the frame
// that lays the display out again, and deletion with undo.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/tests/StructureStandIns.h"
#include "drawing/portable/PostScriptSink.h"
#include "graphics/SVObjectTag.h"
#include "graphics/spectra/SpectrumMS.h"
#include "graphics/spectra/win/SVSpectrum.h"
#include "graphics/spectra/win/SpectrumAssignment.h"
#include "editing/undo/UndoReplay.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/SelectionServices.h"
#include "document/selection/SelectionKinds.h"

namespace {

// A mass spectrum with sticks at 10, 20 and 30: one range of width 1.5 below each.
std::unique_ptr<Spectrum> Sticks() {
    std::vector<double> points(41, 0.0);
    points[10] = 50, points[20] = 100, points[30] = 70;
    auto s = std::make_unique<SpectrumMS>();
    // Low 0 and spacing 1 make a point's index its x value, so the ranges the tests expect can be
    // read off the indexes above: the stick at index 20 gives the range 18.5 to 20.
    s->SetXLow(0);
    s->SetXSpacing(1);
    s->SetPoints(std::move(points));
    return s;
}

// The texts come in the order of Attached(). Comparing the result with a vector of one element
// therefore also shows that no second assignment tag was attached.
std::vector<std::string> Values(const SVObject* object) {
    std::vector<std::string> values;
    for (SVObject* tag : object->Attached())
        if (tag->AsTag() && tag->AsTag()->TagKind() == kAssignmentTagKind) values.push_back(SVObjectTag::ValueText(tag));
    return values;
}

class SpectrumObjectTest : public standin::StructureTest {
protected:
    // The commit at the end closes whatever the set-up left pending, so that the first command a
    // test runs gets an undo record of its own.
    SpectrumObjectTest() {
        Selections_Install();
        Editing_InstallUndo();
        page()->View()->scale = 15;
        spectrum = Document_InsertSpectrum(&doc, Sticks(), 0);
        spectrum->Unselect();
        a = Atom(0, 6000);
        b = Atom(600, 6000);
        other = Atom(1200, 6000);
        doc.CommitPendingUndo();
    }
    // Clears the whole page first, the spectrum's peaks included, and then selects whole objects.
    // Peaks must be chosen with SelectPart after this call, or they are lost again.
    void Select(std::vector<SVObject*> objects) {
        for (SVObject* o : page()->Objects()) o->Unselect();
        for (SVObject* o : objects) o->SetSelected(true);
    }
    // Without the commit the command's changes would still be pending when the tests read
    // UndoCode() or call Undo().
    void Run() {
        Cmd_SpectrumStructureAssignment(Document_Selection(&doc));
        doc.CommitPendingUndo();
    }
    // Peaks 0 and 2 of the spectrum selected, with the atoms a and b; then the command.
    std::string MakeTwoPeakAssignment() {
        Select({a, b});
        spectrum->SelectPart(0);
        spectrum->SelectPart(2);
        Run();
        // Read after the command, so this relies on the command leaving the peaks selected.
        return spectrum->SelectedRangesText();
    }

    SVSpectrum* spectrum = nullptr;
    SVAtom* a = nullptr;
    SVAtom* b = nullptr;
    SVAtom* other = nullptr;
};

TEST(SpectrumAssignmentText, RangesAreReadUpToTheLastComma) {
    using Ranges = std::vector<std::pair<double, double>>;
    // A comma closes each range, the last one too. The texts made from selected peaks end in a
    // comma for that reason.
    EXPECT_EQ(Spectrum_ParseRanges("12.5-13.0,40-45,"), (Ranges{{12.5, 13.0}, {40, 45}}));
    EXPECT_EQ(Spectrum_ParseRanges("12.5-13.0"), Ranges{}) << "no comma, no range";
    EXPECT_EQ(Spectrum_ParseRanges("1.5:2,7-8"), (Ranges{{1.5, 2}})) << "any one separator; the tail is ignored";
    EXPECT_EQ(Spectrum_ParseRanges("x-y,"), (Ranges{{0, 0}})) << "what cannot be read stays 0";
}

TEST_F(SpectrumObjectTest, PeaksArePartsAndAssignmentsOfTheMarkedPeakOverlapIt) {
    ASSERT_EQ(spectrum->GetSpectrum()->PeakRanges().size(), 3u);
    EXPECT_TRUE(spectrum->HasParts());
    // The stick at 20 has the range 18.5 to 20. The first text touches it at 20, the second spans
    // 19.4 to 21 although its high end comes first, and of the third only 19-20.1 meets it.
    for (const char* value : {"20-21,", "21-19.4,", "5-6,19-20.1,"}) {
        spectrum->AttachTag(kAssignmentTagKind, SVObjectTag::MakeStringTag(page(), kAssignmentTagKind, value), true);
    }
    // 29 to 31 lies wholly above 20, so this tag must be missing from the result.
    spectrum->AttachTag(kAssignmentTagKind, SVObjectTag::MakeStringTag(page(), kAssignmentTagKind, "29-31,"), true);
    spectrum->HotParts() = SVPartSet{{1}, 0}; // the stick at 20
    std::vector<std::string> found;
    for (SVObject* tag : spectrum->AssignmentsOfMarkedPart()) found.push_back(SVObjectTag::ValueText(tag));
    // Sorted so that the check does not depend on the order in which the tags are found.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"20-21,", "21-19.4,", "5-6,19-20.1,"})) << "high first overlaps too";
    // With no part marked the answer is empty, though four assignment tags are still attached.
    spectrum->HotParts() = SVPartSet{};
    EXPECT_TRUE(spectrum->AssignmentsOfMarkedPart().empty());
}

TEST_F(SpectrumObjectTest, MakeTagsAtomsAndSpectrumAndUndoRedoAreExact) {
    const std::string value = MakeTwoPeakAssignment();
    // Each selected stick gives its own range, from 1.5 below it up to the stick: 10 gives 8.5-10
    // and 30 gives 28.5-30. The unselected stick at 20 adds nothing.
    EXPECT_EQ(value, "8.5-10,28.5-30,");
    for (const SVObject* o : std::vector<const SVObject*>{a, b, spectrum}) EXPECT_EQ(Values(o), std::vector<std::string>{value});
    EXPECT_TRUE(Values(other).empty());
    EXPECT_EQ(doc.UndoCode(), kUndoMakeAssignment);
    doc.Undo();
    // A single Undo empties all three objects, so the command is one step however many tags it
    // attaches.
    for (const SVObject* o : std::vector<const SVObject*>{a, b, spectrum}) EXPECT_TRUE(Values(o).empty());
    EXPECT_EQ(doc.RedoCode(), kUndoMakeAssignment);
    doc.Redo();
    for (const SVObject* o : std::vector<const SVObject*>{a, b, spectrum}) EXPECT_EQ(Values(o), std::vector<std::string>{value});
    EXPECT_EQ(doc.UndoCode(), kUndoMakeAssignment);
}

TEST_F(SpectrumObjectTest, ClearFromOneAtomRemovesTheValueEverywhereAndUndoRestoresEachTag) {
    const std::string value = MakeTwoPeakAssignment();
    // A second assignment of another value on the spectrum and the third atom stays.
    Select({other});
    spectrum->Unselect();
    // Peak 1 gives the text "18.5-20,", which differs from the first value. The spectrum now
    // carries two assignments, and the clearing below has to tell them apart.
    spectrum->SelectPart(1);
    Run();
    ASSERT_EQ(Values(spectrum).size(), 2u);
    // No peak and no second atom is selected here. The value on this atom's tag is what leads the
    // command to the same value on b and on the spectrum.
    Select({a});
    Run();
    EXPECT_EQ(doc.UndoCode(), kUndoClearAssignment);
    EXPECT_TRUE(Values(a).empty());
    EXPECT_TRUE(Values(b).empty());
    EXPECT_EQ(Values(spectrum), std::vector<std::string>{"18.5-20,"});
    EXPECT_EQ(Values(other), std::vector<std::string>{"18.5-20,"});
    doc.Undo();
    for (const SVObject* o : std::vector<const SVObject*>{a, b}) EXPECT_EQ(Values(o), std::vector<std::string>{value});
    // The count alone is checked, which leaves open the order in which the restored tags stand.
    EXPECT_EQ(Values(spectrum).size(), 2u);
    doc.Redo();
    EXPECT_TRUE(Values(a).empty());
}

TEST_F(SpectrumObjectTest, DecisionAndMenuTextFollowTheSelection) {
    SvLassoedOnly* selection = Document_Selection(&doc);
    Select({a});
    EXPECT_EQ(SpectrumAssignment_MenuText(selection), 0) << "atoms without peaks";
    // The depth is compared, not just the code on top, because an empty record added by the
    // command would otherwise go unnoticed.
    const size_t depth = doc.UndoDepth();
    Run();
    EXPECT_EQ(doc.UndoDepth(), depth) << "nothing happens";
    spectrum->SelectPart(0);
    EXPECT_EQ(SpectrumAssignment_MenuText(selection), kStrMakeAssignment);
    Run();
    // The selection is the same as before the command. The text changes because the selected
    // objects now carry an assignment.
    EXPECT_EQ(SpectrumAssignment_MenuText(selection), kStrClearAssignment);
    // Everything selected with an assignment present: the command clears, though a spectrum with
    // selected peaks is among the targets.
    for (SVObject* o : page()->Objects()) o->SetSelected(true);
    spectrum->Unselect();
    // Peak 1 (18.5 to 20) is not the assigned peak 0 (8.5 to 10), and still the command clears
    // instead of making a second assignment.
    spectrum->SelectPart(1);
    Run();
    EXPECT_EQ(doc.UndoCode(), kUndoClearAssignment);
    EXPECT_TRUE(Values(a).empty());
    EXPECT_TRUE(Values(spectrum).empty());
}

TEST_F(SpectrumObjectTest, FrameLaysTheDisplayOutAndDeletionUndoes) {
    const double plotWidth = spectrum->Display()->Plot().right - spectrum->Display()->Plot().left;
    // The rectangle is given as top, left, bottom, right: 3000 high and 9000 wide.
    spectrum->SetFrame(DRect{100, 200, 3100, 9200});
    EXPECT_GT(spectrum->Display()->Plot().right - spectrum->Display()->Plot().left, plotWidth + 4000);
    DRect bounds;
    EXPECT_EQ(spectrum->GetBounds(bounds), (DRect{100, 200, 3100, 9200}));
    spectrum->MoveTo(DPoint{500, 600});
    // The move keeps the size: 500 + 3000 gives the bottom 3500, and 600 + 9000 gives the right
    // side 9600.
    EXPECT_EQ(spectrum->Frame(), (DRect{500, 600, 3500, 9600}));
    doc.CommitPendingUndo();
    doc.Undo();
    // The Undo goes back to the frame set above, not to the one from the insertion.
    EXPECT_EQ(spectrum->Frame(), (DRect{100, 200, 3100, 9200}));
    // Part 0 is the first peak, so a point above and left of the frame must not answer 0.
    EXPECT_NE(spectrum->PartAt(DPoint{0, 0}), 0);
    spectrum->Delete();
    doc.CommitPendingUndo();
    EXPECT_TRUE(page()->KindList(SVObjectKind::PictureLike).empty());
    doc.Undo();
    ASSERT_EQ(page()->KindList(SVObjectKind::PictureLike).size(), 1u);
    // Undo brings back the same object, not a copy, so pointers to it still hold afterwards.
    EXPECT_EQ(page()->KindList(SVObjectKind::PictureLike)[0], spectrum);
    EXPECT_FALSE(spectrum->IsDeleted());
    doc.Redo();
    EXPECT_TRUE(page()->KindList(SVObjectKind::PictureLike).empty()) << "redo deletes it again";
}

// Records what the spectrum writes and the fonts its texts are set in.
class RecordingSink : public PostScriptSink {
public:
    void WriteText(const std::string& text) override { out += text; }
    // Left empty so that out holds nothing but what the spectrum itself writes.
    void WriteProlog() override {}
    void SelectFont(const PostScriptRun& run) override { runs.push_back(run); }
    bool DrawsAttachedObjects() const override { return true; }
    std::string out;
    std::vector<PostScriptRun> runs;
};

TEST_F(SpectrumObjectTest, PostScriptSetsTheLabelsInTheLabelFont) {
    RecordingSink sink;
    spectrum->DrawToPostScript(&sink);
    // PostScript puts strings in parentheses, so this finds a whole label and not the digits 20
    // inside a longer number.
    EXPECT_NE(sink.out.find("(20)"), std::string::npos) << "a tick label of the bottom axis";
    ASSERT_FALSE(sink.runs.empty());
    for (const PostScriptRun& run : sink.runs) {
        EXPECT_EQ(run.font, page()->Setting(SVSettingId::LabelFont).intValue);
        // Bits 0x20 and 0x40 of the setting are taken out before the comparison: a setting of 0x61
        // would expect the face 0x01.
        EXPECT_EQ(run.face, page()->Setting(SVSettingId::LabelFace).intValue & ~0x60);
        EXPECT_GT(run.size, 0.0);
    }
}

} // namespace
