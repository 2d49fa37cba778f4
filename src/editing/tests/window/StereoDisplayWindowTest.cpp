// Show Stereochemistry (Object menu) through the program's frame: with nothing selected it
// toggles the document's settings; with a selection it assigns the descriptors of the selected
// atoms and bonds and switches their display; the descriptor texts.
#include <gtest/gtest.h>

#include "drawing/HitTesting.h"

#include <vector>

// Defined ahead of the fixture header, so that a use of the analysis folder's name in that header
// expands to the editing suite's folder, the one the tests below pass when they save their own
// pictures.
#define SKELVANE_ANALYSIS_SHOTS SKELVANE_EDITING_SHOTS
#include "analysis/tests/window/AnalysisWindowFixture.h"
#include "document/AtomGeometry.h"
#include "document/ObjectServices.h"
#include "document/SVSettings.h"
#include "editing/commands/IndicatorDisplay.h"
#include "editing/commands/LabelCommands.h"
#include "editing/commands/StereoDisplay.h"
#include "text/TextEditing.h"
#include "text/tests/portable/LabelTestSource.h"
#include "graphics/SVObjectTag.h"
#include "palettes/hotkeys/HotKeys.h"
#include "app/ToolState.h"
#include "shell/SelectionMover.h"
#include "settings/Preferences.h"

#include "clipboard/CopyPaste.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include <windows.h>

namespace {

using analysiswin::Pump;

// The codes are shared numbers with separate tables: 2 reads "(R)" on an atom and "(E)" on a bond,
// 3 reads "(S)" and "(Z)". The codes without a descriptor, 0 and 1 among them, give an empty text,
// and so does an atom code below the table such as -1.
TEST(StereoDescriptorText, TablesOfTheCodes) {
    const char* atoms[] = {"", "", "(R)", "(S)", "(r)", "(s)", "", ""};
    for (int code = 0; code < 8; ++code) EXPECT_EQ(Stereo_AtomDescriptorText(code), atoms[code]) << code;
    EXPECT_EQ(Stereo_AtomDescriptorText(-1), "");
    const char* bonds[] = {"", "", "(E)", "(Z)", ""};
    for (int code = 0; code < 5; ++code) EXPECT_EQ(Stereo_BondDescriptorText(code), bonds[code]) << code;
}

// Tests draw or paste a structure, send the command and then read the codes, settings, tags and
// pixels. The atoms vector collects what DrawButene creates, four per call in drawing order, so
// after two calls atoms[0] to atoms[3] are the first butene and atoms[4] to atoms[7] the second.
// It holds plain pointers and deletes nothing; googletest builds a new fixture for each test, so
// it starts empty.
class StereoDisplayWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    // The base fixture is set up first; then come the handlers behind the menu command, the labels
    // and the clipboard shortcuts that the tests use.
    void SetUp() override {
        AnalysisWindowTest::SetUp();
        LabelCommands_Install();
        IndicatorDisplay_Install();
        Clipboard_InstallCommands();
    }
    // 2-butene drawn as a zigzag (trans) or with both methyls on one side (cis).
    SVBond* DrawButene(double x, bool trans) {
        SVDrawing* drawing = document->CurrentDrawing();
        std::vector<SVAtom*> a;
        // DPoint takes y first, then x. With x = 2000 and trans, the atoms lie at x 2000, 2360,
        // 2720, 3080 and at y 3000, 2760, 3000, 2760, which puts the outer atoms on opposite sides
        // of the middle bond.
        const DPoint points[] = {{3000, x}, {2760, x + 360}, {3000, x + 720}, trans ? DPoint{2760, x + 1080} : DPoint{3360, x + 900}};
        for (const DPoint& p : points) a.push_back(drawing->CreateAtom(p, nullptr, -1));
        // For cis the first atom moves down to y 3240 and the last already lies at y 3360, both
        // below the line through the double bond. This happens before the bonds are made.
        if (!trans) a[0]->position = DPoint{3240, x + 0};
        drawing->CreateBond(a[0], a[1], 1, 1, -1, -1, -1);
        // The pair 2, 2 makes the double bond, where 1, 1 makes the plain single ones. This middle
        // bond is the one that can be E or Z, so it is what the caller gets back.
        SVBond* middle = drawing->CreateBond(a[1], a[2], 2, 2, -1, -1, -1);
        drawing->CreateBond(a[2], a[3], 1, 1, -1, -1, -1);
        // Closes the drawing as an undo step of its own, so that a later Undo of the command does
        // not take the butene away as well.
        document->CommitPendingUndo();
        for (SVAtom* atom : a) atoms.push_back(atom);
        return middle;
    }
    // Marks atoms and bonds directly, without the Select All command. The selection is cleared
    // first, so that nothing but atoms and bonds, a tag for instance, stays selected from earlier.
    void SelectAllObjects() {
        document->UnselectAllQuietly();
        for (SVAtom* a : Atoms()) a->SetSelected(true);
        for (SVBond* b : Bonds()) b->SetSelected(true);
    }
    // SendMessage returns after the frame has handled the command, Pump() then lets queued
    // messages run, and the commit closes the undo step. One call therefore matches one Undo,
    // which the tests that step back count on.
    void Command() {
        SendMessageA(App_FramePort()->window, WM_COMMAND, kCmdShowStereochemistry, 0);
        Pump();
        document->CommitPendingUndo();
    }
    // Reads the atom setting alone; the first test below checks that the bond setting moves
    // together with it.
    int32_t DocumentShows() const { return document->Setting(SVSettingId::ShowAtomStereo).intValue; }
    std::vector<SVAtom*> atoms;
};

TEST_F(StereoDisplayWindowTest, NothingSelectedTogglesTheDocumentsSettings) {
    DrawButene(2000, true);
    document->UnselectAllQuietly();
    // The starting value is recorded, not assumed, so the test holds whichever way the document's
    // default stands: one command must leave that value and a second must return to it.
    const int32_t before = DocumentShows();
    Command();
    EXPECT_NE(DocumentShows(), before);
    EXPECT_EQ(document->Setting(SVSettingId::ShowBondStereo).intValue, DocumentShows());
    Command();
    EXPECT_EQ(DocumentShows(), before);
}

TEST_F(StereoDisplayWindowTest, SelectedDoubleBondsGetTheirDescriptorsAndShowThem) {
    SVBond* trans = DrawButene(2000, true);
    SVBond* cis = DrawButene(4000, false);
    SelectAllObjects();
    Command();
    // Bond codes: 2 is E and 3 is Z. The two butenes differ in geometry alone, so different codes
    // show that the positions of the outer atoms are taken into account.
    EXPECT_EQ(trans->stereoDescriptor, 2) << "E";
    EXPECT_EQ(cis->stereoDescriptor, 3) << "Z";
    EXPECT_EQ(Stereo_BondDescriptorText(trans->stereoDescriptor), "(E)");
    EXPECT_EQ(trans->GetSetting(SVSettingId::ShowBondStereo).intValue, 1);
    // Display and descriptor are separate: the end carbon has its display switched on although its
    // code is 1, worked out as no stereocentre, and so has nothing to show.
    EXPECT_EQ(atoms[0]->GetSetting(SVSettingId::ShowAtomStereo).intValue, 1);
    EXPECT_EQ(atoms[0]->stereoDescriptor, 1) << "no stereocentre";
    EXPECT_EQ(DocumentShows(), 1) << "the whole drawing was selected";
    // The selection still stands and its descriptors are shown, so the same command now goes the
    // other way and hides them.
    Command();
    EXPECT_EQ(trans->GetSetting(SVSettingId::ShowBondStereo).intValue, 0) << "shown: the command hides";
}

TEST_F(StereoDisplayWindowTest, APartialSelectionLeavesTheDocumentsSettings) {
    SVBond* trans = DrawButene(2000, true);
    DrawButene(4000, false);
    document->UnselectAllQuietly();
    // Selects one double bond and its two atoms out of eight atoms and six bonds. The command must
    // then write to these objects and leave the document's own setting alone.
    trans->SetSelected(true);
    for (SVAtom* a : {trans->atom1, trans->atom2}) a->SetSelected(true);
    const int32_t before = DocumentShows();
    Command();
    EXPECT_EQ(DocumentShows(), before);
    EXPECT_EQ(trans->GetSetting(SVSettingId::ShowBondStereo).intValue, 1);
    // A single Undo is enough, because DrawButene() and Command() each closed their own step.
    document->Undo();
    EXPECT_EQ(trans->GetSetting(SVSettingId::ShowBondStereo).intValue, before) << "undo takes the display back";
}

// The tag of the kind on the owner, when it shows a text.
SVObjectTag* ShownTag(const SVObject* owner, const char* kind) {
    // Null stands for three cases alike: no tag of that kind, a hidden tag, or a tag without text.
    // A test that expects null therefore accepts a tag that still exists but is not seen.
    SVObjectTag* tag = SVObjectTag::Of(owner->FindTag(kind));
    return tag && tag->IsVisible() && tag->ShowsText() ? tag : nullptr;
}

// Dark pixels of the window inside the rectangle.
int InkIn(const WindowPixels& shot, const Rect& r) {
    int ink = 0;
    // The rectangle is clamped to the picture and its right and bottom edges are left out, so a
    // box partly outside the window is counted where it overlaps, and one wholly outside gives 0.
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, shot.height); ++y)
        for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, shot.width); ++x) {
            const uint32_t p = shot.pixels[static_cast<size_t>(y) * shot.width + x];
            // Adds the three colour bytes and calls the pixel dark below 384, an average under
            // 128. White sums to 765 and does not count, grey 127 sums to 381 and does, grey 128
            // sums to exactly 384 and does not.
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 384) ++ink;
        }
    return ink;
}

TEST_F(StereoDisplayWindowTest, ShownDescriptorsAreDrawnAsItalicTagsBesideTheirBonds) {
    SVBond* trans = DrawButene(2000, true);
    SVBond* cis = DrawButene(4000, false);
    SelectAllObjects();
    Command();
    // With nothing selected when the picture is taken, the dark pixels counted below cannot come
    // from selection marks.
    document->UnselectAllQuietly();
    Repaint();
    SVObjectTag* e = ShownTag(trans, "stereo");
    SVObjectTag* z = ShownTag(cis, "stereo");
    ASSERT_NE(e, nullptr) << "the shown descriptor is a tag of the bond";
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(e->Characters(), "(E)");
    EXPECT_EQ(z->Characters(), "(Z)");
    ASSERT_FALSE(e->StyleRuns().empty());
    // Tests the italic bit alone, so other style bits in the face do not matter.
    EXPECT_TRUE(e->StyleRuns().front().face & 0x02) << "descriptors are set in italics";
    EXPECT_EQ(e->TagOwner(), trans);
    EXPECT_EQ(ShownTag(atoms[0], "stereo"), nullptr) << "no stereocentre, no tag";

    // Beside the bond, clear of its line: the box holds neither end nor the midpoint.
    DRect box;
    // The box is in document coordinates, the same as the atom positions, so the three points can
    // be compared with it directly. For this bond they are x 2360, y 2760, then x 2720, y 3000,
    // and the midpoint x 2540, y 2880.
    e->GetBounds(box);
    for (const DPoint& p : {trans->atom1->position, trans->atom2->position,
                            DPoint{(trans->atom1->position.y + trans->atom2->position.y) / 2,
                                   (trans->atom1->position.x + trans->atom2->position.x) / 2}})
        EXPECT_FALSE(p.y >= box.top && p.y <= box.bottom && p.x >= box.left && p.x <= box.right);
    // Measures from the middle of the box to the middle of the bond. The limit of 600 is 40 pixels
    // at the 15 units a pixel that the drag test further down works with; the bond itself is about
    // 433 long.
    const double dx = (box.left + box.right) / 2 - (trans->atom1->position.x + trans->atom2->position.x) / 2;
    const double dy = (box.top + box.bottom) / 2 - (trans->atom1->position.y + trans->atom2->position.y) / 2;
    EXPECT_LT(std::hypot(dx, dy), 600.0) << "next to the bond, not far from it";

    const WindowPixels shot = Window_CapturePixels(window);
    EXPECT_TRUE(Window_SavePng(shot, SKELVANE_EDITING_SHOTS, "stereo-tags-e-z"));
    const Rect pixels = e->GetPixelBounds();
    // Subtracting the fixture's origin turns the tag's pixel bounds into positions in the captured
    // window. The rectangle is kept, because once the tag is gone the same area is counted again.
    const Rect client{pixels.top - origin.v, pixels.left - origin.h, pixels.bottom - origin.v, pixels.right - origin.h};
    EXPECT_GT(InkIn(shot, client), 10) << "the descriptor is drawn";

    SelectAllObjects();
    Command();
    document->UnselectAllQuietly();
    Repaint();
    EXPECT_EQ(ShownTag(trans, "stereo"), nullptr) << "hidden again: the tag goes";
    // Zero dark pixels says two things: the text is no longer painted, and the area held no part
    // of the bond lines, so the count above came from the descriptor.
    EXPECT_EQ(InkIn(Window_CapturePixels(window), client), 0);
}

// The eraser on a shown descriptor takes that tag away, and Undo brings it back; the bond it
// describes stays.
TEST_F(StereoDisplayWindowTest, TheEraserTakesAShownDescriptorAway) {
    SVBond* trans = DrawButene(2000, true);
    SelectAllObjects();
    Command();
    document->UnselectAllQuietly();
    Repaint();
    SVObjectTag* e = ShownTag(trans, "stereo");
    ASSERT_NE(e, nullptr);
    DRect box;
    e->GetBounds(box);
    // The middle of the tag's box, turned from document into client coordinates, is where the
    // eraser will click.
    const POINT on = ClientOf(DPoint{(box.top + box.bottom) / 2, (box.left + box.right) / 2});
    // A precondition: were an atom or bond found at this point, the click could erase that
    // instead, and the test would no longer be about the tag.
    ASSERT_EQ(Drawing_FindNextObjectAt(*document->CurrentDrawing(), DPoint{(box.top + box.bottom) / 2, (box.left + box.right) / 2}, nullptr),
              nullptr)
        << "no object of the drawing itself under the tag's middle";
    const Rect pixels = e->GetPixelBounds();
    const Rect client{pixels.top - origin.v, pixels.left - origin.h, pixels.bottom - origin.v, pixels.right - origin.h};
    ASSERT_GT(InkIn(Window_CapturePixels(window), client), 10) << "the descriptor is drawn";
    Document_SetTool(document, TypeToolDelete, 0);
    // Press and release at the same point, which makes a click and not an erasing stroke.
    Mouse(on, on);
    EXPECT_EQ(ShownTag(trans, "stereo"), nullptr) << "the eraser took the descriptor away";
    // UpdateWindow paints only what has already been marked invalid. The erasing itself must have
    // invalidated the tag's area, or the old text would still be in the picture; a forced repaint
    // would hide that.
    UpdateWindow(window);
    Pump();
    EXPECT_EQ(InkIn(Window_CapturePixels(window), client), 0) << "and the window shows it gone";
    EXPECT_EQ(Bonds().size(), 3u) << "the bonds stay";
    // The erasing must not be folded into the step that switched the display on, or Ctrl+Z would
    // take back the whole command.
    EXPECT_NE(UndoItemText(), "Undo Settings Change") << "the erasing is an undo step of its own: " << UndoItemText();
    ASSERT_TRUE(Shortcut('Z', {VK_CONTROL}));
    // The tag is looked up anew after the undo; the pointer e is not used again once the eraser
    // has run.
    ASSERT_NE(ShownTag(trans, "stereo"), nullptr) << "undo brings it back";
    EXPECT_EQ(ShownTag(trans, "stereo")->Characters(), "(E)");
}

// One drawing of the stored RDKit answers: its molfile and the labels RDKit gives it.
struct ReferenceDrawing {
    std::string molfile;
    // A record that was not found keeps the count 0 and an empty molfile, which is how callers
    // recognise it. The label maps hold just the labelled indices, counted from 0, so a missing
    // index means that no descriptor is expected there.
    size_t atoms = 0;
    std::map<size_t, std::string> atomLabels; // atom index -> "R", "S", "r", "s"
    std::map<size_t, std::string> bondLabels; // bond index -> "E", "Z"
};

// Empty parts between separators are kept, but a separator at the end adds none: "a;;b" gives
// three parts, "a;b;" gives two, and an empty text gives none.
std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, at)) parts.push_back(part);
    return parts;
}

// Turns "1:R,3:S" into 1 -> R and 3 -> S. An item without a colon is skipped, a repeated index
// keeps its last label, and an index that is not a number makes stoul throw.
std::map<size_t, std::string> Labels(const std::string& list) {
    std::map<size_t, std::string> labels;
    for (const std::string& item : Split(list, ','))
        if (const size_t colon = item.find(':'); colon != std::string::npos)
            labels[std::stoul(item.substr(0, colon))] = item.substr(colon + 1);
    return labels;
}

// The molfile of a reference line "name atoms=e:x:y:mass:charge;... bonds=a:b:order:wedge;..."
// (wedge 1 wedge, 2 hash, 3 either, narrow end at the first atom).
ReferenceDrawing ReadReference(const std::string& name) {
    std::ifstream in(SKELVANE_CIP_REFERENCE);
    std::string line;
    // The tab belongs to the comparison, so a name that merely begins another name does not match
    // it. When no line matches, the last failed read leaves the line empty, and the check on the
    // fields below returns the empty record.
    while (std::getline(in, line))
        if (line.rfind(name + "\t", 0) == 0) break;
    ReferenceDrawing out;
    const std::vector<std::string> fields = Split(line, '\t');
    if (fields.size() < 5 || fields[0] != name) return out;
    // Both prefixes, "atoms=" and "bonds=", are six characters long and are cut off before the
    // lists are split at the semicolons.
    const std::vector<std::string> atoms = Split(fields[1].substr(6), ';'), bonds = Split(fields[2].substr(6), ';');
    char text[128];
    std::string molfile = name + "\r\n  reference\r\n\r\n";
    // The counts line of a V2000 molfile has fixed columns of three characters: five atoms and
    // four bonds begin it with "  5  4". The three header lines before it must be there even
    // though the third is blank, because readers find the counts by line position.
    std::snprintf(text, sizeof text, "%3zu%3zu  0  0  0  0  0  0  0  0999 V2000\r\n", atoms.size(), bonds.size());
    molfile += text;
    for (const std::string& atom : atoms) {
        const std::vector<std::string> v = Split(atom, ':');
        // The reference gives the atomic number and the molfile wants the symbol, so 6 becomes C
        // and 8 becomes O. The symbol is padded to three characters to keep the columns after it
        // in place.
        const std::string symbol = Elements_GetByNumber(std::stoi(v[0])).Symbol();
        std::snprintf(text, sizeof text, "%10.4f%10.4f%10.4f %-3s 0  0  0  0  0  0  0  0  0  0  0  0\r\n",
                      std::stod(v[1]), std::stod(v[2]), 0.0, symbol.c_str());
        molfile += text;
    }
    for (const std::string& bond : bonds) {
        const std::vector<std::string> v = Split(bond, ':');
        // Translates the reference's wedge numbers into the molfile's bond stereo values: 1 stays
        // 1, 2 (hash) becomes 6 and 3 (either) becomes 4. The mask keeps the index within the four
        // entries.
        const int wedge[] = {0, 1, 6, 4};
        // Atoms count from 0 in the reference and from 1 in the molfile. The bond "1:0:1:1" is
        // written as "  2  1  1  1": a single bond wedged from the second atom, where its narrow
        // end lies, to the first.
        std::snprintf(text, sizeof text, "%3d%3d%3d%3d\r\n", std::stoi(v[0]) + 1, std::stoi(v[1]) + 1,
                      std::stoi(v[2]), wedge[std::stoi(v[3]) & 3]);
        molfile += text;
    }
    out.molfile = molfile + "M  END\r\n";
    out.atoms = atoms.size();
    // The label fields carry shorter prefixes, four characters for the atoms and three for the
    // bonds. A field that ends after its prefix gives an empty map.
    out.atomLabels = Labels(fields[3].substr(4));
    out.bondLabels = Labels(fields[4].substr(3));
    return out;
}

// The descriptor of a code without its parentheses.
std::string Bare(const std::string& text) { return text.size() == 3 ? text.substr(1, 1) : text; }

TEST_F(StereoDisplayWindowTest, PastedStructuresGetTheLabelsRDKitGivesThem) {
    // Stereocentres that carry a hydrogen (the alcohols, the amino acids, the sugar), centres
    // without one, and double bonds.
    const char* names[] = {"butan2ol_R", "butan2ol_S", "alanine_L",   "lactic_acid", "threonine",
                           "glucose_open", "ephedrine", "bromochlorofluoromethane", "tartaric_meso",
                           "butene_E", "crotonic_acid", "phenyl_tbutyl"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const ReferenceDrawing reference = ReadReference(name);
        ASSERT_FALSE(reference.molfile.empty());
        analysiswin::PutMolfileOnClipboard(reference.molfile);
        // The counts before the paste turn into offsets: the pasted atoms and bonds are taken to
        // follow the existing ones in molfile order, so all[atomsBefore + n] is compared with
        // label n of the reference.
        const size_t atomsBefore = Atoms().size(), bondsBefore = Bonds().size();
        ASSERT_TRUE(Shortcut('V', {VK_CONTROL}));
        const std::vector<SVAtom*> all = Atoms();
        const std::vector<SVBond*> allBonds = Bonds();
        ASSERT_EQ(all.size() - atomsBefore, reference.atoms) << "every atom of the molfile is pasted";
        Command(); // the pasted structure is the selection
        for (size_t i = atomsBefore; i < all.size(); ++i) {
            // Atoms without a reference label are checked too, against an empty text, so a
            // descriptor on an atom that RDKit leaves unlabelled also fails.
            const auto expected = reference.atomLabels.find(i - atomsBefore);
            EXPECT_EQ(Bare(Stereo_AtomDescriptorText(all[i]->stereoDescriptor)),
                      expected == reference.atomLabels.end() ? "" : expected->second)
                << "atom " << i - atomsBefore;
            EXPECT_EQ(all[i]->GetSetting(SVSettingId::ShowAtomStereo).intValue, 1);
        }
        for (size_t i = bondsBefore; i < allBonds.size(); ++i) {
            const auto expected = reference.bondLabels.find(i - bondsBefore);
            EXPECT_EQ(Bare(Stereo_BondDescriptorText(allBonds[i]->stereoDescriptor)),
                      expected == reference.bondLabels.end() ? "" : expected->second)
                << "bond " << i - bondsBefore;
        }
        // The next structure starts on an empty page that shows no descriptors.
        for (int step = 0; step < 4 && !Atoms().empty(); ++step) document->Undo();
        // The loop above undoes at most four steps and stops as soon as no atom is left. If atoms
        // remain after that, the test ends here, since the next name would be compared in a
        // drawing that is not empty.
        ASSERT_TRUE(Atoms().empty());
        // Both settings go back to off, because the command reverses what is shown and the next
        // structure must start from the same state as the first.
        for (const auto id : {SVSettingId::ShowAtomStereo, SVSettingId::ShowBondStereo})
            document->SetSetting(id, SVSettingValue::FromBool(false));
    }
}

TEST_F(StereoDisplayWindowTest, TheStereocentreOfPastedButan2olIsLabelledR) {
    analysiswin::PutMolfileOnClipboard(ReadReference("butan2ol_R").molfile);
    ASSERT_TRUE(Shortcut('V', {VK_CONTROL}));
    ASSERT_EQ(Atoms().size(), 5u);
    // The second atom of the molfile is the stereocentre. Its hydrogen is not drawn, so three
    // bonds are counted instead of four.
    SVAtom* centre = Atoms()[1];
    ASSERT_EQ(centre->bonds.size(), 3u) << "the carbon with the OH, the wedge and one hydrogen";
    Command();
    document->UnselectAllQuietly();
    Repaint();
    EXPECT_EQ(centre->stereoDescriptor, 2);
    SVObjectTag* tag = ShownTag(centre, "stereo");
    ASSERT_NE(tag, nullptr) << "the descriptor is shown as a tag of the atom";
    EXPECT_EQ(tag->Characters(), "(R)");
    for (SVAtom* atom : Atoms()) {
        if (atom == centre) continue;
        EXPECT_EQ(ShownTag(atom, "stereo"), nullptr) << "only the stereocentre is labelled";
    }
    // The tag keeps clear of the centre's bonds: its box stays three pixels from each bond line
    // (it sat against the C-O bond, its parenthesis a pixel from the line).
    DRect box;
    tag->GetBounds(box);
    for (SVBond* bond : centre->bonds) {
        const SVAtom* other = bond->atom1 == centre ? bond->atom2 : bond->atom1;
        // Walks along the bond in 201 points and keeps the smallest distance to the tag's box. The
        // distance between points is a 200th of the bond, so the result can exceed the true one by
        // no more than half of that.
        double nearest = 1e9;
        for (int i = 0; i <= 200; ++i) {
            const DPoint q{centre->position.y + (other->position.y - centre->position.y) * i / 200,
                           centre->position.x + (other->position.x - centre->position.x) * i / 200};
            nearest = std::min(nearest, std::sqrt(Geom_PointRectDistanceSquared(q, box)));
        }
        // Three pixels are converted to document units before the comparison; at 15 units a pixel
        // that is 45.
        EXPECT_GE(nearest, 3 * App_TwipsPerPixel()) << "the tag against the bond to the atom at x " << other->position.x;
    }
    const WindowPixels shot = Window_CapturePixels(window);
    EXPECT_TRUE(Window_SavePng(shot, SKELVANE_EDITING_SHOTS, "stereo-tag-butan2ol-r"));
    const Rect pixels = tag->GetPixelBounds();
    EXPECT_GT(InkIn(shot, Rect{pixels.top - origin.v, pixels.left - origin.h, pixels.bottom - origin.v,
                               pixels.right - origin.h}),
              10)
        << "the R is drawn";
}

// L-alanine as RDKit writes it (a hashed wedge from the centre to the methyl), pasted, then a
// click on empty paper and Show Stereochemistry with nothing selected: the document's setting
// goes on and the centre shows "(S)". It showed nothing (the codes of the unselected atoms were
// never worked out), and Select All with the command then hid everything, the setting being on.
TEST_F(StereoDisplayWindowTest, WithNothingSelectedTheStructuresShowTheirDescriptors) {
    // In the bond block "  2  1  1  6" is the hash: it runs from atom 2, the centre with the
    // narrow end, to atom 1, the methyl. The line "  2  3  1  0" joins the same centre to the
    // nitrogen.
    const std::string alanine =
        "\r\n     RDKit          2D\r\n\r\n"
        "  6  5  0  0  0  0  0  0  0  0999 V2000\r\n"
        "    1.5000    1.2990    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
        "    0.7500    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
        "    1.5000   -1.2990    0.0000 N   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
        "   -0.7500   -0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
        "   -1.5000    1.2990    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
        "   -1.5000   -1.2990    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
        "  2  1  1  6\r\n  2  3  1  0\r\n  2  4  1  0\r\n  4  5  2  0\r\n  4  6  1  0\r\nM  END\r\n";
    analysiswin::PutMolfileOnClipboard(alanine);
    ASSERT_TRUE(Shortcut('V', {VK_CONTROL}));
    ASSERT_EQ(Atoms().size(), 6u);
    SVAtom* centre = nullptr; // the carbon that carries the nitrogen
    // Finds the centre by its neighbour and not by its index. Atoms without label text are passed
    // over before Label() is read, and since the molecule has one nitrogen with one bond, a single
    // atom can match.
    for (SVAtom* atom : Atoms())
        for (SVBond* bond : atom->bonds)
            if (SVAtom::HasLabelText(bond->OtherAtom(atom)) && bond->OtherAtom(atom)->Label()->Text()[0] == 'N')
                centre = atom;
    ASSERT_NE(centre, nullptr);
    // The lasso replaces whatever tool was active, so the click near the window's corner, away
    // from the structure, clears the selection that the paste left. Without this the command would
    // act on the pasted atoms and not on the document.
    Document_SetTool(document, TypeToolLasso, 1);
    Mouse(At(8, 8), At(8, 8));
    ASSERT_TRUE(document->SelectedObjects().empty()) << "the click on empty paper deselects";
    Command();
    EXPECT_EQ(DocumentShows(), 1);
    Repaint();
    EXPECT_EQ(Stereo_AtomDescriptorText(centre->stereoDescriptor), "(S)");
    SVObjectTag* tag = ShownTag(centre, "stereo");
    ASSERT_NE(tag, nullptr) << "the descriptor is shown beside the centre";
    EXPECT_EQ(tag->Characters(), "(S)");
    const Rect pixels = tag->GetPixelBounds();
    const WindowPixels shot = Window_CapturePixels(window);
    EXPECT_TRUE(Window_SavePng(shot, SKELVANE_EDITING_SHOTS, "stereo-l-alanine-nothing-selected"));
    EXPECT_GT(InkIn(shot, Rect{pixels.top - origin.v, pixels.left - origin.h, pixels.bottom - origin.v,
                               pixels.right - origin.h}),
              10)
        << "the S is drawn";
    for (SVAtom* atom : Atoms())
        if (atom != centre) EXPECT_EQ(ShownTag(atom, "stereo"), nullptr) << "only the stereocentre is labelled";

    // Again with nothing selected, so it is the document's setting that goes back to 0, and the
    // tag must disappear with it.
    Command(); // and off again
    Repaint();
    EXPECT_EQ(DocumentShows(), 0);
    EXPECT_EQ(ShownTag(centre, "stereo"), nullptr);
}

// The wedge of butan-2-ol drawn the other way round: its wide end at the stereocentre, its
// narrow end at the methyl. With "Suppress Wide-End-Only Stereo" on, the centre, marked only by
// wide ends, gets no descriptor and shows no tag; with it off the wedge still counts.
TEST_F(StereoDisplayWindowTest, AnAtomWithOnlyWideWedgeEndsShowsNothingWhenSuppressed) {
    ReferenceDrawing reference = ReadReference("butan2ol_R");
    // A wedge has its narrow end at the first atom named, so exchanging 2 and 1 turns it round
    // without moving an atom. Both texts have the same length and the molfile's columns stay as
    // they were.
    const std::string narrowAtCentre = "  2  1  1  1", narrowAtMethyl = "  1  2  1  1";
    const size_t at = reference.molfile.find(narrowAtCentre);
    ASSERT_NE(at, std::string::npos) << reference.molfile;
    reference.molfile.replace(at, narrowAtCentre.size(), narrowAtMethyl);
    // The switch is a program-wide value. A destructor resets it, because a failing ASSERT returns
    // from the test at once and would skip a plain statement at the end, leaving the switch on for
    // later tests.
    struct Restore {
        ~Restore() { Objects_SuppressWideEndOnlyStereo() = false; }
    } restore;
    // The run with the switch off comes first and serves as the comparison: the same drawing does
    // get a descriptor, so the empty result of the second run is due to the switch.
    for (const bool suppress : {false, true}) {
        SCOPED_TRACE(suppress);
        Objects_SuppressWideEndOnlyStereo() = suppress;
        analysiswin::PutMolfileOnClipboard(reference.molfile);
        ASSERT_TRUE(Shortcut('V', {VK_CONTROL}));
        ASSERT_EQ(Atoms().size(), 5u);
        SVAtom* centre = Atoms()[1];
        ASSERT_EQ(centre->bonds.size(), 3u);
        Command();
        document->UnselectAllQuietly();
        Repaint();
        if (suppress) {
            EXPECT_EQ(Stereo_AtomDescriptorText(centre->stereoDescriptor), "");
            EXPECT_EQ(ShownTag(centre, "stereo"), nullptr) << "no tag at the centre";
            EXPECT_TRUE(Window_SaveShot(window, SKELVANE_EDITING_SHOTS, "stereo-wide-end-suppressed"));
        } else {
            // Asks just for some descriptor; which letter the reversed wedge gives is not part of
            // this test.
            EXPECT_NE(Stereo_AtomDescriptorText(centre->stereoDescriptor), "") << "the wedge counts";
            EXPECT_NE(ShownTag(centre, "stereo"), nullptr);
        }
        for (int step = 0; step < 4 && !Atoms().empty(); ++step) document->Undo();
        ASSERT_TRUE(Atoms().empty());
        for (const auto id : {SVSettingId::ShowAtomStereo, SVSettingId::ShowBondStereo})
            document->SetSetting(id, SVSettingValue::FromBool(false));
    }
}

// A label stands as the group it abbreviates when the centre's neighbours are ranked: the
// phenyl of 1-phenylethanol drawn as "Ph" (not the phosphorus its first letter names) gives the
// centre the descriptor of the phenyl drawn as a ring, and "OMe" in place of the OH the same.
// A phenyl nickname as the settings layer's table gives it: a Kekulé ring bonded at its first atom.
NicknameDefinition Phenyl() {
    NicknameDefinition d;
    d.name = "Ph";
    for (int i = 0; i < 6; ++i) {
        NicknameItem item;
        item.element = 6;
        // Corners of a hexagon of radius 10 at steps of 60 degrees: the first lies at (10, 0), the
        // second at (5, 8.66).
        item.x = 10.0 * std::cos(i * 3.14159265358979 / 3);
        item.y = 10.0 * std::sin(i * 3.14159265358979 / 3);
        // The first carbon has no hydrogen because its remaining bond goes to the atom the label
        // is attached to; the other five carry one each.
        item.fragment.atoms.resize(i == 0 ? 0 : 1); // its hydrogens
        d.items.push_back(item);
        // Joins each corner to the next, with the last one closing back to the first. Odd corners
        // start a double bond, so 1-2, 3-4 and 5-0 are double and each carbon has exactly one.
        d.links.push_back(NicknameLink{1, int16_t(i), int16_t((i + 1) % 6), uint8_t(i % 2 ? 2 : 1)});
    }
    d.attachmentCount = 1;
    return d;
}

TEST_F(StereoDisplayWindowTest, ALabelRanksAsTheGroupItStandsFor) {
    labeltest::Nicknames names; // stands in for the settings layer's table
    names.entries = {Phenyl(), labeltest::Chain("Me", 1)};
    // The program-wide pointer refers to a local table, so it must be cleared before that table
    // goes. Being declared after names, this object is destroyed before it, also when an ASSERT
    // leaves the test early.
    struct Installed {
        explicit Installed(const NicknameTable* t) { Labels_NicknameTable() = t; }
        ~Installed() { Labels_NicknameTable() = nullptr; }
    } installed(&names);
    SVDrawing* drawing = document->CurrentDrawing();
    const auto label = [](SVAtom* atom, const char* text) {
        if (SVAtomLabel* made = atom->CreateLabel(nullptr)) made->SetText(text);
    };
    struct Drawn {
        SVAtom* centre;
        SVAtom* oxygen;
    };
    // The centre with the oxygen up, a wedged methyl down left and the aryl down right.
    const auto draw = [&](double x, bool ring, const char* oxygen) {
        // The oxygen stands 360 above the centre, and the methyl and the aryl 180 below it and 312
        // to either side, so all three bonds are about 360 long. The hydrogen is left undrawn.
        SVAtom* centre = drawing->CreateAtom(DPoint{3000, x}, nullptr, -1);
        SVAtom* o = drawing->CreateAtom(DPoint{2640, x}, nullptr, -1);
        label(o, oxygen);
        SVAtom* methyl = drawing->CreateAtom(DPoint{3180, x - 312}, nullptr, -1);
        SVAtom* aryl = drawing->CreateAtom(DPoint{3180, x + 312}, nullptr, -1);
        drawing->CreateBond(centre, o, 1, 1, -1, -1, -1);
        // The fourth argument 2 makes the wedge. The centre is passed first, as the atom that
        // holds the narrow end.
        drawing->CreateBond(centre, methyl, 1, 2, -1, -1, -1);
        drawing->CreateBond(centre, aryl, 1, 1, -1, -1, -1);
        if (!ring) {
            label(aryl, "Ph");
        } else {
            // A hexagon of side 360 that goes on from the aryl atom away from the centre.
            const double dy = 180.0 / 360.0, dx = 312.0 / 360.0;
            // The unit vector (dx, dy) points from the centre to the aryl atom. Going on by 360
            // gives the ring's middle, x + 624 and y 3360, and since a hexagon's side equals its
            // radius, the aryl atom is itself one corner.
            const DPoint middle{3180 + dy * 360, x + 312 + dx * 360};
            std::vector<SVAtom*> members{aryl};
            // The angle from the ring's middle back to the aryl atom. Corner 0 is that existing
            // atom, so the loop creates just the other five, at 60 degree steps from it.
            const double start = std::atan2(-dy, -dx);
            for (int k = 1; k < 6; ++k) {
                const double angle = start + k * 3.14159265358979 / 3;
                members.push_back(
                    drawing->CreateAtom(DPoint{middle.y + 360 * std::sin(angle), middle.x + 360 * std::cos(angle)}, nullptr, -1));
            }
            // Alternates single and double bonds in the same way as Phenyl(), so the drawn ring
            // and the nickname describe the same group.
            for (int k = 0; k < 6; ++k)
                drawing->CreateBond(members[size_t(k)], members[size_t((k + 1) % 6)], k % 2 ? 2 : 1, k % 2 ? 2 : 1, -1,
                                    -1, -1);
        }
        return Drawn{centre, o};
    };
    // The same placing of the neighbours three times, 3000 apart so that the ring, which reaches
    // 984 to the right of its centre, stays clear of the next structure.
    const Drawn drawnRing = draw(2000, true, "OH");
    const Drawn labelled = draw(5000, false, "OH");
    const Drawn methoxy = draw(8000, false, "OMe");
    document->CommitPendingUndo();
    SelectAllObjects();
    Command();
    const int32_t expected = drawnRing.centre->stereoDescriptor;
    // Without this check three centres that all came out as 1 would agree with each other and
    // pass. Read as phosphorus (15), "Ph" would rank above oxygen (8) and turn the letter round;
    // as a phenyl carbon it ranks below the oxygen and above the methyl.
    ASSERT_TRUE(expected == 2 || expected == 3) << "the drawn ring gives the centre an R or S";
    EXPECT_EQ(labelled.centre->stereoDescriptor, expected) << "Ph ranks as phenyl";
    EXPECT_EQ(methoxy.centre->stereoDescriptor, expected) << "OMe ranks as its oxygen";
    EXPECT_EQ(labelled.oxygen->stereoDescriptor, 1) << "the labelled atoms are no stereocentres";
    document->UnselectAllQuietly();
    Repaint();
    EXPECT_TRUE(Window_SavePng(Window_CapturePixels(window), SKELVANE_EDITING_SHOTS, "stereo-labels-ph-ome"));
}

// A user draws a carbon with four different neighbours and no wedge or hash, three bonds on the
// arms of a cross and the fourth askew, and runs Clean Structure: the layout would stand it
// upright as a cross, which reads as a Fischer projection with R or S; the centre stays open,
// and Undo gives the drawing back.
TEST_F(StereoDisplayWindowTest, CleanStructureLeavesAnOpenCentreWithoutADescriptor) {
    Document_SetTool(document, TypeToolBond, 1);
    const POINT centreAt = At(260, 220);
    // Up, right and down by 60 pixels, then 52 left and 30 up, which is again about 60 long but 30
    // degrees off the horizontal. The four drags share their starting point, so they make one
    // centre and five atoms in all.
    const POINT ends[] = {{centreAt.x, centreAt.y - 60}, {centreAt.x + 60, centreAt.y},
                          {centreAt.x, centreAt.y + 60}, {centreAt.x - 52, centreAt.y - 30}};
    for (const POINT& end : ends) Mouse(centreAt, end);
    ASSERT_EQ(Atoms().size(), 5u);
    ASSERT_EQ(Bonds().size(), 4u);
    SVAtom* centre = nullptr;
    for (SVAtom* atom : Atoms())
        if (atom->bonds.size() == 4) centre = atom;
    ASSERT_NE(centre, nullptr);
    const char* labels[] = {"O", "F", "Cl", "Br"};
    for (size_t i = 0; i < 4; ++i) {
        // The labels follow the order of the centre's bond list. A bond may hold the centre at
        // either end, so the outer atom is picked by comparison.
        SVAtom* end = centre->bonds[i]->atom1 == centre ? centre->bonds[i]->atom2 : centre->bonds[i]->atom1;
        Document_SetTool(document, TypeToolText, 0);
        const POINT at = ClientOf(end->position);
        Mouse(at, at);
        // Confirms that the click opened a text to type into, since the characters sent next would
        // otherwise go elsewhere.
        ASSERT_NE(document->ActiveText(), nullptr) << labels[i];
        for (const char* c = labels[i]; *c; ++c) SendMessageA(window, WM_CHAR, static_cast<WPARAM>(*c), 1);
        Document_EndTextEditing(document);
        // Ends each label as its own undo step, so that nothing is pending when the depth is
        // recorded below.
        document->CommitPendingUndo();
    }
    // Taken after the labels and before the clean-up: these are the positions and the depth that
    // the two undos at the end must bring back.
    const std::vector<DPoint> drawn = Positions();
    const size_t steps = document->UndoDepth();
    SelectAll();

    ASSERT_TRUE(Shortcut('K', {VK_CONTROL, VK_SHIFT}));
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    EXPECT_EQ(document->UndoDepth(), steps + 1) << "one undo step";
    EXPECT_NE(Positions()[0].x, drawn[0].x) << "the structure was laid out";
    // Not an upright cross: some neighbour lies off both axes through the centre.
    bool offAxes = false;
    for (SVBond* bond : centre->bonds) {
        const SVAtom* end = bond->atom1 == centre ? bond->atom2 : bond->atom1;
        const double dx = std::fabs(end->position.x - centre->position.x);
        const double dy = std::fabs(end->position.y - centre->position.y);
        // A neighbour counts as off the axes when its smaller distance is at least 5 percent of
        // both together. An offset of (52, 30) passes with 30 against 4.1, (60, 3) fails with 3
        // against 3.15, and one straight along an axis fails with 0.
        offAxes = offAxes || std::min(dx, dy) >= 0.05 * (dx + dy);
    }
    EXPECT_TRUE(offAxes);

    SelectAllObjects();
    Command();
    // Code 1 and not 0 is expected: the command has looked at the atom and found no stereocentre,
    // although it has four different neighbours.
    EXPECT_EQ(centre->stereoDescriptor, 1) << "no stereocentre";
    EXPECT_EQ(ShownTag(centre, "stereo"), nullptr) << "no descriptor shown";
    document->UnselectAllQuietly();
    Repaint();
    EXPECT_TRUE(Window_SavePng(Window_CapturePixels(window), SKELVANE_EDITING_SHOTS, "cleanup-open-centre"));

    document->Undo(); // the display
    document->Undo(); // the clean-up
    EXPECT_EQ(document->UndoDepth(), steps);
    const std::vector<DPoint> back = Positions();
    ASSERT_EQ(back.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        // Compared exactly, without a tolerance: undo has to restore the former positions
        // themselves, not values close to them.
        EXPECT_EQ(back[i].x, drawn[i].x) << i;
        EXPECT_EQ(back[i].y, drawn[i].y) << i;
    }
}

// Adds the hot keys to the setup above, so that a character typed over an atom acts on it. The
// tests reuse DrawButene() and the tag helpers.
class AtomNumberWindowTest : public StereoDisplayWindowTest {
protected:
    void SetUp() override {
        StereoDisplayWindowTest::SetUp();
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        const std::string folder = std::string(temp) + "skelvane-atom-numbers-test\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        // An empty file in a folder of the test's own, so that no custom hot keys are found there.
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the path is set and the hot keys are installed.
        std::ofstream(folder + "VH Skelvane HotKeys.txt", std::ios::binary | std::ios::trunc) << "";
        Prefs_App().itemsPath = folder;
        HotKeys_Install();
    }
    // Sets the hovered object directly in place of a mouse move, then sends the character. The
    // commit makes each key press an undo step, which the depth checks rely on.
    void Type(SVObject* over, char key) {
        document->SetHoverObject(over);
        SendMessageA(window, WM_CHAR, static_cast<WPARAM>(key), 1);
        document->CommitPendingUndo();
        Pump();
    }
};

TEST_F(AtomNumberWindowTest, TheApostropheNumbersTheHoveredAtomOrTheSelectedAtoms) {
    DrawButene(2000, true);
    document->UnselectAllQuietly();
    const size_t depth = document->UndoDepth();
    Type(atoms[1], '\'');
    EXPECT_EQ(atoms[1]->numberText, "1");
    SVObjectTag* one = ShownTag(atoms[1], "number");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->Characters(), "1");
    EXPECT_EQ(ShownTag(atoms[0], "number"), nullptr) << "only the atom under the pointer";
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "one step to undo";

    // The next atom continues from the number given last.
    Type(atoms[2], '\'');
    EXPECT_EQ(atoms[2]->numberText, "2");
    Repaint();
    const WindowPixels shot = Window_CapturePixels(window);
    EXPECT_TRUE(Window_SavePng(shot, SKELVANE_EDITING_SHOTS, "atom-numbers"));
    DRect a, b;
    ShownTag(atoms[1], "number")->GetBounds(a);
    ShownTag(atoms[2], "number")->GetBounds(b);
    // Two boxes do not overlap if they are apart on at least one axis, so any one of the four
    // comparisons is enough.
    EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top) << "tags apart";
    for (const SVAtom* atom : {atoms[1], atoms[2]}) {
        DRect box;
        ShownTag(atom, "number")->GetBounds(box);
        EXPECT_FALSE(atom->position.y >= box.top && atom->position.y <= box.bottom && atom->position.x >= box.left &&
                     atom->position.x <= box.right)
            << "beside its atom, not over it";
    }

    document->Undo();
    Repaint();
    EXPECT_EQ(atoms[2]->numberText, "");
    EXPECT_EQ(ShownTag(atoms[2], "number"), nullptr) << "undo takes the number away";
    EXPECT_NE(ShownTag(atoms[1], "number"), nullptr);

    // With a selection the selected atoms are numbered, whatever the pointer is over.
    document->Undo();
    Repaint();
    // Both numbers have been undone by now, so counting starts at 1 again. Although the pointer is
    // over atoms[0], all four atoms must be numbered.
    for (SVAtom* atom : Atoms()) atom->SetSelected(true);
    Type(atoms[0], '\'');
    std::vector<std::string> numbers;
    for (SVAtom* atom : atoms) numbers.push_back(atom->numberText);
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3", "4"})) << "counted in drawing order";
    for (SVAtom* atom : atoms) EXPECT_NE(ShownTag(atom, "number"), nullptr);
}

TEST_F(AtomNumberWindowTest, ADraggedNumberKeepsItsPlaceBesideItsMovingAtom) {
    DrawButene(2000, true);
    document->UnselectAllQuietly();
    Type(atoms[1], '\'');
    Repaint();
    SVObjectTag* tag = ShownTag(atoms[1], "number");
    ASSERT_NE(tag, nullptr);
    // The starting state that the test depends on: the tag is still placed by the program, so the
    // change to an offset after the drag is the drag's doing.
    ASSERT_EQ(tag->PositioningType(), SVObjectTag::kPlaceAutomatic);
    DRect before;
    tag->GetBounds(before);
    const POINT grip = ClientOf(DPoint{(before.top + before.bottom) / 2, (before.left + before.right) / 2});

    // The selection tool drags the tag up and to the right of where it was placed.
    SelectionMover_Install();
    Document_SetTool(document, TypeToolLasso, 1);
    const size_t depth = document->UndoDepth();
    Mouse(grip, POINT{grip.x + 30, grip.y - 25});
    Repaint();
    ASSERT_EQ(ShownTag(atoms[1], "number"), tag);
    EXPECT_EQ(tag->PositioningType(), SVObjectTag::kPlaceOffset) << "the drag pinned the tag";
    DPoint at;
    tag->GetPosition(at);
    // The offset is taken from the atom to the tag's position. It is kept as the reference for the
    // second half, where the atom moves and this difference must not change.
    const DPoint offset{at.y - atoms[1]->position.y, at.x - atoms[1]->position.x};
    EXPECT_NEAR(tag->PositioningOffset().y, offset.y, 0.5);
    EXPECT_NEAR(tag->PositioningOffset().x, offset.x, 0.5);
    DRect dragged;
    tag->GetBounds(dragged);
    // Thirty pixels at 15 units each are 450 to the right, and 25 pixels are 375 upwards, negative
    // because y grows downwards. The tolerance of 20 is a little over one pixel.
    EXPECT_NEAR(dragged.left - before.left, 30 * 15.0, 20.0) << "the tag stayed where it was dropped";
    EXPECT_NEAR(dragged.top - before.top, -25 * 15.0, 20.0);
    EXPECT_EQ(document->UndoDepth(), depth + 1);

    // Moving the atom carries the tag with it at the same offset.
    document->UnselectAllQuietly();
    const POINT atom = ClientOf(atoms[1]->position);
    // A click selects the atom before the drag. The two checks that follow make sure that the atom
    // is selected and the tag is not, so the tag can move only by following its atom.
    Mouse(atom, atom);
    ASSERT_FALSE(atoms[1]->SelectedParts().IsEmpty());
    ASSERT_TRUE(tag->SelectedParts().IsEmpty());
    const DPoint was = atoms[1]->position;
    Mouse(atom, POINT{atom.x - 20, atom.y + 40});
    Repaint();
    ASSERT_NE(atoms[1]->position.x, was.x) << "the atom moved";
    ASSERT_EQ(ShownTag(atoms[1], "number"), tag);
    tag->GetPosition(at);
    // The atom was dragged 20 pixels left and 40 down, but relative to it the tag must stand where
    // the first drag left it.
    EXPECT_NEAR(at.y - atoms[1]->position.y, offset.y, 0.5);
    EXPECT_NEAR(at.x - atoms[1]->position.x, offset.x, 0.5);
    const WindowPixels shot = Window_CapturePixels(window);
    EXPECT_TRUE(Window_SavePng(shot, SKELVANE_EDITING_SHOTS, "dragged-atom-number"));
    const Rect pixels = tag->GetPixelBounds();
    EXPECT_GT(InkIn(shot, Rect{pixels.top - origin.v, pixels.left - origin.h, pixels.bottom - origin.v,
                               pixels.right - origin.h}),
              5)
        << "the number is drawn at its new place";

    // Undoing the atom's move and then the drag places the tag automatically again.
    document->Undo();
    document->Undo();
    Repaint();
    ASSERT_EQ(ShownTag(atoms[1], "number"), tag);
    EXPECT_EQ(tag->PositioningType(), SVObjectTag::kPlaceAutomatic);
    DRect again;
    tag->GetBounds(again);
    EXPECT_NEAR(again.left, before.left, 1.0);
    EXPECT_NEAR(again.top, before.top, 1.0);
}

} // namespace
