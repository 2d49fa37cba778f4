// Documents of the older formats read into drawings: streams of the older native format placed
// where they were stored or on the paste point, every kind of object they hold, their older label
// forms, and the version-coded documents this program writes read back; damaged data makes
// nothing and says why.
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "analysis/ChemicalAnalysis.h"
#include "docio/AtomQueryCodes.h"
#include "clipboard/OldFormatWriter.h"
#include "clipboard/ScrapFormats.h"
#include "core/kvIsotopes.h"
#include "core/kvPeriodicTable.h"
#include "docio/DocumentReading.h"
#include "docio/DocumentWriting.h"
#include "docio/ImportByType.h"
#include "docio/OlderFormatReading.h"
#include "docio/OlderFormatWriting.h"
#include "framework/ColorTable.h"
#include "framework/Port.h"
#include "docio/PastePlacement.h"
#include "framework/portable/OlderFormatStream.h"
#include "docio/portable/VersionCodedStream.h"
#include "docio/tests/portable/OlderBytes.h"
#include "document/Document.h"
#include "document/ObjectServices.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"
#include "drawing/BondGeometry.h"
#include "framework/AppFrame.h"
#include "framework/FileSpec.h"
#include "framework/FontManager.h"
#include "framework/Picture.h"
#include "framework/TestSeams.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "graphics/SVPictDesc.h"
#include "graphics/SVSpline.h"
#include "framework/portable/PictForm.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/SelectionServices.h"
#include "app/Messages.h"
#include "text/SVText.h"
#include "text/SVTextLayout.h"
#include "text/tests/portable/LabelTestSource.h"

using namespace older_test;

namespace {

// Gives null for a null atom, for an atom without a label and for a label whose object is not an
// SVText, so callers can test the result alone.
SVText* TextOf(const SVAtom* atom) {
    return atom && atom->Label() ? dynamic_cast<SVText*>(atom->Label()->Object()) : nullptr;
}

// The cast is unchecked, so the caller has to name the class that belongs to the kind. The order
// of the kind list is kept, and the tests rely on it when they compare atoms or bonds by index.
template <typename Object> std::vector<Object*> ListOf(SVDrawing& drawing, SVObjectKind kind) {
    std::vector<Object*> out;
    for (SVObject* object : drawing.KindList(kind)) out.push_back(static_cast<Object*>(object));
    return out;
}

// Labels of atoms do not appear here; they are reached through TextOf. Objects of the text kind
// that are not an SVText are passed over.
std::vector<SVText*> Captions(SVDrawing& drawing) {
    std::vector<SVText*> out;
    for (SVObject* object : drawing.KindList(SVObjectKind::Text))
        if (auto* text = dynamic_cast<SVText*>(object)) out.push_back(text);
    return out;
}

// What a user sees of a drawing, one line for each object of the kind lists: positions to a
// twentieth of a twip, bond kinds, labels and captions with their runs, graphics and curves.
std::string Describe(SVDrawing& drawing) {
    std::ostringstream out;
    // A position of 100 prints as 2000. Rounding keeps tiny differences of floating point
    // arithmetic from making two equal drawings look different.
    const auto at = [](double v) { return std::llround(v * 20); };
    for (SVAtom* a : ListOf<SVAtom>(drawing, SVObjectKind::Atom)) {
        out << "atom " << at(a->position.y) << ',' << at(a->position.x) << " n" << a->nodeType;
        if (SVText* label = TextOf(a)) {
            out << " \"" << label->Characters() << '"';
            for (const TextStyleRun& run : label->StyleRuns())
                out << " [" << run.start << ' ' << run.font << ' ' << int(run.face) << ' ' << run.size << ']';
        }
        out << '\n';
    }
    // A bond is told by the horizontal positions of its two atoms. The two lowest bits of the
    // display type are masked out and take no part in a comparison: display 7 prints as d4 and
    // display 1 as d0.
    for (SVBond* b : ListOf<SVBond>(drawing, SVObjectKind::Bond))
        out << "bond " << at(b->atom1->position.x) << '-' << at(b->atom2->position.x) << " o" << int(b->order) << " d"
            << int(b->displayType & ~0x03) << '\n';
    for (SVText* t : Captions(drawing)) {
        out << "text \"" << t->Characters() << "\" " << at(t->Position().y) << ',' << at(t->Position().x) << " j"
            << t->JustificationSetting();
        for (const TextStyleRun& run : t->StyleRuns())
            out << " [" << run.start << ' ' << run.font << ' ' << int(run.face) << ' ' << run.size << ']';
        out << '\n';
    }
    for (SVArrow* g : ListOf<SVArrow>(drawing, SVObjectKind::Graphic))
        out << "graphic " << g->code << ' ' << at(g->first.y) << ',' << at(g->first.x) << ' ' << at(g->second.y) << ','
            << at(g->second.x) << '\n';
    for (SVSpline* c : ListOf<SVSpline>(drawing, SVObjectKind::Curve)) {
        out << "curve " << c->style;
        for (const DPoint& p : c->UsedPoints()) out << ' ' << at(p.y) << ',' << at(p.x);
        out << '\n';
    }
    return out.str();
}

// Installs the services that the readers, the writers and the text layout call, then gives each
// test a fresh document and records user interface events in ui_. Tests feed bytes in through
// ReadBlock for the older native stream or Open for the version-coded document, and compare
// drawings as text through Describe.
class OlderFormatRead : public ::testing::Test {
protected:
    void SetUp() override {
        // These three tables are global and the installs below may change them, so copies are
        // taken first and put back in TearDown.
        savedWriter_ = Docio_WriterHost();
        savedLabels_ = Objects_LabelServices();
        savedHost_ = Docio_ReaderHost();
        Selections_Install();
        Analysis_Install();
        BondGeometry_Install();
        Text_InstallServices();
        Text_LayoutPass() = Text_GeometryPass;
        Graphics_RegisterTypes();
        Font_Init();
        kvIsotopeTableHost host;
        host.readIfNewer = labeltest::ReadShippedTable;
        // The host has to be in place before Elements_Load, which reads through it. The clear in
        // between drops a table that was loaded earlier.
        Elements_SetHost(host);
        Elements_Clear();
        Elements_Load();
        document_ = NewDocument();
        recorder_ = std::make_unique<ScopedUiRecorder>(ui_);
    }
    void TearDown() override {
        // The recorder refers to ui_ and ends first. The document goes next, while the element
        // table and the services it was made with are still installed.
        recorder_.reset();
        document_.reset();
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
        Docio_WriterHost() = savedWriter_;
        Objects_LabelServices() = savedLabels_;
        Docio_ReaderHost() = savedHost_;
    }

    // A document with the drawing settings of the program's defaults that the reads scale by.
    static std::unique_ptr<Document> NewDocument() {
        auto document = std::make_unique<Document>();
        // Pasted streams are scaled by this length divided by their own: a stream with 720 is read
        // at 360 / 720, half its size.
        document->SetSetting(SVSettingId::BondLength, SVSettingValue::FromDouble(360));
        document->SetSetting(SVSettingId::LabelFont, SVSettingValue::FromInt(3));
        document->SetSetting(SVSettingId::LabelSize, SVSettingValue::FromDouble(200));
        document->SetSetting(SVSettingId::LabelFace, SVSettingValue::FromInt(0));
        document->SetSetting(SVSettingId::CaptionFont, SVSettingValue::FromInt(3));
        document->SetSetting(SVSettingId::CaptionSize, SVSettingValue::FromDouble(240));
        document->SetSetting(SVSettingId::CaptionFace, SVSettingValue::FromInt(0));
        return document;
    }

    SVDrawing& Drawing() { return *document_->CurrentDrawing(); }

    // Placement 0 puts the objects on the paste point. The kOlderPlaceAsStored values keep the
    // stored place, the plain one still moving a frame that leaves the drawing area.
    OSErr ReadBlock(const std::string& bytes, int placement) {
        return OlderFormat_ReadBlock(document_.get(), bytes.data(), static_cast<uint32_t>(bytes.size()), placement,
                                     "test", kReconcileNone);
    }

    // The check is an EXPECT because an ASSERT cannot stand in a function that returns a value;
    // after a failure the bytes written so far are returned. The version in the result may be the
    // plain one when the drawing has no query values.
    static std::string WriteOlder(SVDrawing& drawing) {
        std::string bytes;
        VwOutStreamString stream(bytes);
        EXPECT_EQ(OldFormat_WriteDocument(&drawing, &stream, kOldFormatVersion), noErr);
        return bytes;
    }
    static OSErr Open(Document& document, const std::string& bytes) {
        VwInStreamPtr in(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return ReadDocumentFromStream(document.CurrentDrawing(), &in, 0);
    }

    std::unique_ptr<Document> document_;
    UiRecorder ui_;

private:
    std::unique_ptr<ScopedUiRecorder> recorder_;
    SVXWriterHost savedWriter_;
    SVLabelServices savedLabels_;
    SVXReaderHost savedHost_;
};

// The sizes are those of the document made by NewDocument, 200 for labels and 240 for captions, so
// a change of size in a result comes from the read.
Stream Labelled(char version) {
    Stream s = SmallStream(version);
    s.labelSize = 200;
    s.texts[0].runs[0].size = 200;
    s.texts[1].runs[0].size = 240;
    return s;
}

// Nothing is moved or scaled with this placement. The first atom, stored at 100, 100, prints as
// 2000,2000 through the factor 20 in Describe, and the second, 360 further right, as 9200.
TEST_F(OlderFormatRead, StoredPlacementKeepsWhereTheObjectsWere) {
    ASSERT_EQ(ReadBlock(Labelled('I').Build(), kOlderPlaceAsStoredWhole), noErr);
    EXPECT_EQ(Describe(Drawing()),
              "atom 2000,2000 n7 \"OH\" [0 3 0 200]\n"
              "atom 2000,9200 n1\n"
              "bond 2000-9200 o1 d0\n"
              "text \"Ethanol\" 3600,3000 j0 [0 3 1 240]\n"
              "graphic 1 600,1000 600,8000\n");
    // A sound stream is read without any message to the user.
    EXPECT_TRUE(ui_.events.empty());
}

TEST_F(OlderFormatRead, PastedStreamTakesTheDocumentsBondLengthAboutThePastePoint) {
    Stream s = Labelled('I');
    // The stored distance of 360 between the atoms then stands for half a bond, and the whole
    // drawing is halved about the centre of its frame.
    s.bondLength = 720; // twice the document's
    const double twips = App_TwipsPerPixel();
    // Frames are stored in pixels while object positions are in twips, hence the factor.
    const DPoint centre{100 * twips, 150 * twips}; // of the frame 0, 0, 200, 300
    const DPoint target = Document_GetPasteCenter(*document_);
    ASSERT_EQ(ReadBlock(s.Build(), 0), noErr);
    const auto atoms = ListOf<SVAtom>(Drawing(), SVObjectKind::Atom);
    ASSERT_EQ(atoms.size(), 2u);
    // 360 stored, times 360 / 720, is 180.
    EXPECT_NEAR(atoms[1]->position.x - atoms[0]->position.x, 180.0, 1e-9);
    // Each coordinate is measured from the frame's centre, halved and added to the paste centre,
    // so the centre of the frame lands on the paste point.
    EXPECT_NEAR(atoms[0]->position.x, (100 - centre.x) / 2 + target.x, 1e-9);
    EXPECT_NEAR(atoms[0]->position.y, (100 - centre.y) / 2 + target.y, 1e-9);
    // The label keeps the document's label size; the caption is halved with the drawing.
    EXPECT_DOUBLE_EQ(TextOf(atoms[0])->StyleRuns()[0].size, 200);
    EXPECT_DOUBLE_EQ(Captions(Drawing())[0]->StyleRuns()[0].size, 120);
}

TEST_F(OlderFormatRead, FrameBeyondTheDrawingAreaIsMovedBackInside) {
    // The rectangle runs top, left, bottom, right: the area is 3000 wide and much higher, so the
    // frames below leave it sideways.
    document_->SetDrawingArea(DRect{0, 0, 20000, 3000});
    const double twips = App_TwipsPerPixel();
    Stream s = Labelled('I');
    // Entries 1 and 3 of the frame are its left and right edges in pixels.
    s.frame[1] = 100, s.frame[3] = 400; // reaches past the right edge
    ASSERT_EQ(ReadBlock(s.Build(), kOlderPlaceAsStored), noErr);
    const auto atoms = ListOf<SVAtom>(Drawing(), SVObjectKind::Atom);
    ASSERT_EQ(atoms.size(), 2u);
    // The right edge is brought back to 3000 and the atoms move with it. At 15 twips to a pixel
    // the edge lies at 6000, the shift is 3000, and the atom stored at 100 comes to -2900.
    EXPECT_DOUBLE_EQ(atoms[0]->position.x, 100 - (400 * twips - 3000));

    // Empties the drawing, so that index 0 below is an atom of the second read.
    Drawing_RemoveObjectsSince(Drawing(), 0);
    s.frame[1] = -50, s.frame[3] = 100; // starts left of the area
    ASSERT_EQ(ReadBlock(s.Build(), kOlderPlaceAsStored), noErr);
    // Here the left edge is brought from -50 pixels to 0, which moves the objects right by 50
    // pixels.
    EXPECT_DOUBLE_EQ(ListOf<SVAtom>(Drawing(), SVObjectKind::Atom)[0]->position.x, 100 + 50 * twips);
}

// One stream fills the lists for pictures, graphics, curves, atoms, bonds, their query values,
// fonts and colours. The checks then go through what each list became and how the objects are
// nested and stacked.
TEST_F(OlderFormatRead, EveryListBecomesObjects) {
    Stream s = Labelled('I');
    s.pictures = {{2, "not a metafile"}};
    // The last two numbers of the first graphic are its group, 2, and its place in the drawing
    // order, 5. The second graphic leaves both at their defaults.
    s.graphics = {{61, 10, 20, 30, 40, 2, 5}, {2, 0, 0, 0, 50}};
    s.curves = {{{{0, 0}, {100, 100}, {200, 0}}, 0, 0, 3}};
    // This third atom, index 2, goes into group 2 as well and has place 7 in the drawing order.
    s.atoms.push_back({400, 460, 2, 7});
    // Atom 2 a radical (code 3 = radical 2) that allows no hydrogens.
    s.atomQueries = {{2, {0, 0x0003, 0x0200, 0x0000, 0x0000, 0x0000}}};
    // A double bond between atoms 1 and 2 with place 4 in the drawing order. It is bond 1, which
    // the query entry in the next line refers to.
    s.bonds.push_back({1, 2, 2, 0, 4});
    // One word carries two values: 0x0102 comes out as topology 1 and reactionParticipation 2.
    s.bondQueries = {{1, 0x0102}};
    s.fonts = {{3, "Arial"}};
    s.colors = {{0, 0, 0}, {65535, 0, 0}};
    s.atomColors = {{4, -1}};
    ASSERT_EQ(ReadBlock(s.Build(), kOlderPlaceAsStoredWhole), noErr);

    EXPECT_EQ(Drawing().KindList(SVObjectKind::PictureLike).size(), 1u);
    const auto graphics = ListOf<SVArrow>(Drawing(), SVObjectKind::Graphic);
    ASSERT_EQ(graphics.size(), 2u);
    EXPECT_EQ(graphics[0]->code, 61);
    const auto curves = ListOf<SVSpline>(Drawing(), SVObjectKind::Curve);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0]->UsedPoints().size(), 3u);
    EXPECT_EQ(curves[0]->style, 3);
    const auto atoms = ListOf<SVAtom>(Drawing(), SVObjectKind::Atom);
    ASSERT_EQ(atoms.size(), 3u);
    EXPECT_EQ(atoms[2]->radical, 2);
    EXPECT_EQ(atoms[2]->implicitHydrogens, 0);
    const auto bonds = ListOf<SVBond>(Drawing(), SVObjectKind::Bond);
    ASSERT_EQ(bonds.size(), 2u);
    EXPECT_EQ(bonds[1]->order, 2);
    EXPECT_EQ(bonds[1]->topology, 1);
    EXPECT_EQ(bonds[1]->reactionParticipation, 2);
    // Group 2 holds the picture, the first graphic and the structure of the third atom.
    SVObject* group = graphics[0]->Parent();
    ASSERT_TRUE(group && group->IsGroup());
    // The atom's direct parent is its structure, and the group comes one level above that. The
    // graphic and the picture lie in the group directly.
    EXPECT_EQ(atoms[2]->Parent()->Parent(), group);
    EXPECT_EQ(Drawing().KindList(SVObjectKind::PictureLike)[0]->Parent(), group);
    // The stored drawing order puts the atom (7) over the bond (4) over the graphic (5 is
    // after 4): everything stored with 0 lies below.
    EXPECT_LT(bonds[1]->DrawOrder(), graphics[0]->DrawOrder());
    EXPECT_LT(graphics[0]->DrawOrder(), atoms[2]->DrawOrder());
    EXPECT_LT(atoms[0]->DrawOrder(), bonds[1]->DrawOrder());
    // Fonts by their names; without a palette every colour is the default one.
    EXPECT_EQ(Captions(Drawing())[0]->StyleRuns()[0].font, Font_GetFontNumber("Arial", 3));
    for (SVAtom* atom : atoms) EXPECT_EQ(atom->GetColor(), 3);
}

TEST_F(OlderFormatRead, LabelsOfTheOlderVersionsAreConverted) {
    Stream s = SmallStream('C');
    // Atoms 0 and 1 are 360 apart and bonded. Atom 2 stands far from them without a bond, which
    // makes its label a detached one.
    s.atoms = {{1000, 1000}, {1000, 1360}, {3000, 3000}};
    s.bonds = {{0, 1}};
    // Each entry has the atom, a label code and the text. The first two differ in the code, 13 and
    // 14, but not in the text, so the two results show how differently the same characters are
    // laid out.
    s.labels = {{0, 13, "OCH3"}, {1, 14, "OCH3"}, {2, 12, "Br"}};
    // With no texts stored, the one caption found at the end can only come from the label of atom
    // 2.
    s.texts = {};
    s.graphics = {};
    ASSERT_EQ(ReadBlock(s.Build(), kOlderPlaceAsStoredWhole), noErr);
    const auto atoms = ListOf<SVAtom>(Drawing(), SVObjectKind::Atom);
    ASSERT_EQ(atoms.size(), 3u);
    ASSERT_TRUE(TextOf(atoms[0]));
    // The carriage returns separate lines. Code 13 puts CH3 above the O and ends with an empty
    // line, while code 14 below puts O first and CH3 under it.
    EXPECT_EQ(TextOf(atoms[0])->Characters(), "CH3\rO\r");
    ASSERT_TRUE(TextOf(atoms[1]));
    EXPECT_EQ(TextOf(atoms[1])->Characters(), "O\rCH3");
    EXPECT_EQ(atoms[1]->nodeType, NodeType::LabelLeft);
    // The detached label of a lone atom is a caption centred above it.
    EXPECT_FALSE(atoms[2]->Label());
    EXPECT_EQ(atoms[2]->nodeType, NodeType::Vertex);
    const auto captions = Captions(Drawing());
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0]->Characters(), "Br");
    EXPECT_EQ(captions[0]->JustificationSetting(), 1);
    EXPECT_LT(captions[0]->Position().y, 3000);
    // Justification 1 centres the text on its position, so the caption has the same horizontal
    // position as the atom, 3000.
    EXPECT_EQ(captions[0]->Position().x, 3000);
}

TEST_F(OlderFormatRead, DamagedStreamsInsertNothing) {
    Drawing().CreateAtom(DPoint{5, 5}, nullptr, -1); // what the drawing had stays
    Stream badAtom = Labelled('I');
    // The stream has two atoms, so 7 refers to none.
    badAtom.bonds = {{0, 7}};
    const std::string whole = Labelled('I').Build();
    struct Case {
        const char* what;
        std::string bytes;
        OSErr status;
        // An unknown version returns its status without a message, while damage in a stream of a
        // known version shows one alert.
        size_t alerts;
    };
    const Case cases[] = {
        {"unknown version", "SKLV\0\0STR1" + whole.substr(10), kOlderFormatUnknownVersion, 0},
        {"bond to an atom beyond the list", badAtom.Build(), kOlderFormatBadAtomNumber, 1},
        {"cut in the texts", whole.substr(0, whole.size() - 12), eofErr, 1},
        {"cut in the header", whole.substr(0, 20), eofErr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one drawing, so objects left behind by a failed read would also upset
        // the counts of the cases after it. Just the events are cleared between them.
        ui_.events.clear();
        EXPECT_EQ(ReadBlock(c.bytes, 0), c.status);
        EXPECT_EQ(Drawing().CountObjects(), 2); // the atom and its structure
        EXPECT_EQ(ui_.Count(UiEvent::kAlert), c.alerts);
    }
}

// The same bytes go in by three ways: as an import with a type code, as structure data pasted from
// a scrap, and as a file that is opened.
TEST_F(OlderFormatRead, ImportPasteAndOpenReachTheReader) {
    const std::string bytes = Labelled('I').Build();
    EXPECT_EQ(Document_ImportStream(&Drawing(), bytes, "import", TypeCode_Make("SK35"), false, 0), noErr);
    EXPECT_EQ(Drawing().KindList(SVObjectKind::Atom).size(), 2u);

    SvStructureScrapData scrap;
    scrap.SetData(bytes);
    EXPECT_TRUE(scrap.Insert(&Drawing(), 0));
    // Two atoms from the import and two from the paste.
    EXPECT_EQ(Drawing().KindList(SVObjectKind::Atom).size(), 4u);
    // Both reads made the same objects, so half of the drawing is what the paste added, and the
    // new selection should hold that many.
    EXPECT_EQ(document_->NewSelection().size(), static_cast<size_t>(Drawing().CountObjects() / 2));

    // Data of the older format inside a file of no known content opens as the file's drawing.
    const std::string path = "older-format-open.skm";
    // The forty leading bytes keep the older data from standing at the start of the file, so
    // opening has to find it further in. The stream is a temporary and closes at the end of this
    // statement, before the file is opened.
    std::ofstream(path, std::ios::binary) << std::string(40, 'x') + bytes;
    auto opened = NewDocument();
    VwFileSpec spec;
    spec.SetPath(path);
    EXPECT_EQ(Document_OpenFile(opened.get(), spec, true, 0, true), noErr);
    EXPECT_EQ(opened->CurrentDrawing()->KindList(SVObjectKind::Atom).size(), 2u);
    std::remove(path.c_str());
}

// A drawing with what the older native document keeps: a ring with a double bond, a labelled
// atom, a wedge, a caption of two runs, an arrow, a bracket and a curve.
void DrawForTheWriter(SVDrawing& d) {
    std::vector<SVAtom*> ring;
    for (int i = 0; i < 6; ++i) {
        // The angle grows by 60 degrees, which gives a regular hexagon. Its sides equal its
        // radius, so the bonds are about 360 long, the document's bond length. Positions are
        // rounded to whole numbers so that a format that cuts fractions can return them unchanged.
        const double a = i * 3.14159265358979 / 3.0;
        ring.push_back(d.CreateAtom(DPoint{2000 + std::round(360 * std::sin(a)), 2000 + std::round(360 * std::cos(a))},
                                    ring.empty() ? nullptr : ring[0]->Parent(), -1));
    }
    // Orders alternate from 2 at i = 0, and the remainder joins atom 5 back to atom 0 to close the
    // ring.
    for (int i = 0; i < 6; ++i) d.CreateBond(ring[i], ring[(i + 1) % 6], int8_t(i % 2 ? 1 : 2), 1, -1, -1, -1);
    // This is the seventh atom, index 6; SelectionsWrittenInTheOlderNativeFormatReadBack finds the
    // OH label by that number.
    SVAtom* oxygen = d.CreateAtom(DPoint{1640, 2000}, ring[0]->Parent(), -1);
    auto* label = dynamic_cast<SVText*>(oxygen->CreateLabel(nullptr));
    // A failed ASSERT leaves this helper but not the test that called it, which goes on with an
    // unfinished drawing.
    ASSERT_TRUE(label);
    label->SetText("OH");
    oxygen->nodeType = NodeType::LabelLeft;
    d.CreateBond(ring[4], oxygen, 1, 7, -1, -1, -1);
    SVText* caption = Drawing_CreateText(&d, nullptr, -1);
    ASSERT_TRUE(caption);
    caption->SetText("Phenol 3");
    caption->SetPositionNoUndo(DPoint{3000, 2000});
    std::vector<TextStyleRun> runs = caption->StyleRuns();
    ASSERT_FALSE(runs.empty());
    TextStyleRun bold = runs.front();
    // Character 7 of "Phenol 3" is the digit, so the bold run covers that one character and the
    // text before it keeps the first run.
    bold.start = 7;
    bold.face = 1;
    runs.push_back(bold);
    caption->SetStyleRuns(runs);
    SVArrow* arrow = Drawing_CreateGraphic(&d, 2, -1);
    ASSERT_TRUE(arrow);
    arrow->SetPoints(DPoint{2000, 3000}, DPoint{2000, 4000});
    SVSpline* curve = Drawing_CreateSpline(&d, -1);
    ASSERT_TRUE(curve);
    curve->style = 2;
    curve->SetPoints({{500, 500}, {600, 700}, {700, 500}, {800, 300}});
}

// A family the system enumerated, whose name finds it again. The fixed font numbers stand for
// whatever families the system has, and a fresh Wine prefix may have none of them yet.
int16_t EnumeratedFamily() {
    // A family counts when its number gives a name and that name gives the same number back.
    // Passing -1 as the fallback keeps an unknown name from passing as a match. The result is -1
    // when no family qualifies.
    for (int16_t number : Font_FamilyNumbers()) {
        std::string name;
        Font_GetFontName(name, number);
        if (number >= kFirstEnumeratedFont && number != kFontInterface && !name.empty() &&
            Font_GetFontNumber(name, -1) == number)
            return number;
    }
    return -1;
}

TEST_F(OlderFormatRead, DocumentsWrittenInTheOlderFormatReadBack) {
    const int16_t family = EnumeratedFamily();
    ASSERT_NE(family, -1) << "the system enumerates families beyond the fixed ones";
    // The same drawing is written twice, first plain and then with query values on one atom,
    // because those values decide which version the writer uses.
    for (bool query : {false, true}) {
        SCOPED_TRACE(query ? "with query values (the later version)" : "the plain version");
        auto drawn = NewDocument();
        // Describe prints font numbers, so the font has to come back under the number it was
        // written with. A family that its own name finds again makes that possible.
        drawn->SetSetting(SVSettingId::LabelFont, SVSettingValue::FromInt(family));
        drawn->SetSetting(SVSettingId::CaptionFont, SVSettingValue::FromInt(family));
        drawn->SuspendUndo();
        DrawForTheWriter(*drawn->CurrentDrawing());
        if (query) {
            SVAtom* atom = static_cast<SVAtom*>(drawn->CurrentDrawing()->KindList(SVObjectKind::Atom)[2]);
            atom->implicitHydrogens = 0;
            atom->substituentMode = 1;
            atom->substituentCount = 3;
            atom->unsaturation = 1;
        }
        const std::string bytes = WriteOlder(*drawn->CurrentDrawing());
        ASSERT_GT(bytes.size(), 2u);
        // The first two bytes are the version, high byte first.
        EXPECT_EQ((uint8_t(bytes[0]) << 8 | uint8_t(bytes[1])), query ? kOldFormatVersion : kOldFormatPlainVersion);
        auto opened = NewDocument();
        opened->SuspendUndo();
        ASSERT_EQ(Open(*opened, bytes), noErr);
        // Comparing the two descriptions covers atoms, labels, bonds, captions, the graphic and
        // the curve at once; the checks below add what Describe does not print.
        EXPECT_EQ(Describe(*opened->CurrentDrawing()), Describe(*drawn->CurrentDrawing()));
        // A structure comes back as a structure: its fragment stands on its own, not inside a
        // group made of the fragment's number (the structure formats then found no molecule).
        for (SVObject* atom : opened->CurrentDrawing()->KindList(SVObjectKind::Atom)) {
            ASSERT_TRUE(atom->Parent() && atom->Parent()->IsFragment());
            EXPECT_EQ(atom->Parent()->Parent(), nullptr);
        }
        EXPECT_TRUE(opened->CurrentDrawing()->KindList(SVObjectKind::Group).size() ==
                    drawn->CurrentDrawing()->KindList(SVObjectKind::Group).size());
        if (query) {
            SVAtom* atom = static_cast<SVAtom*>(opened->CurrentDrawing()->KindList(SVObjectKind::Atom)[2]);
            EXPECT_EQ(atom->implicitHydrogens, 0);
            EXPECT_EQ(atom->substituentMode, 1);
            EXPECT_EQ(atom->substituentCount, 3);
            EXPECT_EQ(atom->unsaturation, 1);
        }
        EXPECT_DOUBLE_EQ(opened->Setting(SVSettingId::BondLength).doubleValue, 360);
    }
}

// A caption keeps its own justification, and so its place, through the older format (it took
// the document's and moved sideways on reopening).
TEST_F(OlderFormatRead, CaptionsKeepTheirJustification) {
    auto drawn = NewDocument();
    drawn->SuspendUndo();
    SVDrawing& d = *drawn->CurrentDrawing();
    SVAtom* a = d.CreateAtom(DPoint{2000, 2000}, nullptr, -1);
    d.CreateBond(a, d.CreateAtom(DPoint{2000, 2360}, a->Parent(), -1), 1, 1, -1, -1, -1);
    // Picks a value that differs from the document's own setting, 2 when that is 1 and otherwise
    // 1. If the caption took the document's value on reading, the check below would notice.
    const int8_t own = drawn->Setting(SVSettingId::CaptionJustification).intValue == 1 ? 2 : 1;
    SVText* caption = Drawing_CreateText(&d, nullptr, -1);
    ASSERT_TRUE(caption);
    caption->SetText("acetic acid");
    caption->SetPositionNoUndo(DPoint{3000, 2000});
    caption->SetJustificationSetting(own);
    const std::string bytes = WriteOlder(d);
    auto opened = NewDocument();
    opened->SuspendUndo();
    ASSERT_EQ(Open(*opened, bytes), noErr);
    const auto texts = Captions(*opened->CurrentDrawing());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetSetting(SVSettingId::CaptionJustification).intValue, own);
    // DPoint takes the vertical value first, so the position set as {3000, 2000} has x 2000 and y
    // 3000.
    EXPECT_EQ(texts[0]->Position().x, 2000);
    EXPECT_EQ(texts[0]->Position().y, 3000);
}

// A window port with a palette of the given entries 2 and on, for the colours of the writer.
class PaletteScope {
public:
    PaletteScope(Document& document, const std::vector<RGBColor>& entries) : document_(document) {
        port_.depth = 8;
        // Two more entries than given are made, because the colours of the document start at index
        // 2: the background at 2, the foreground at 3 and further colours from 4.
        port_.palette = Palette_New(static_cast<int32_t>(entries.size() + 2), nullptr);
        for (size_t i = 0; i < entries.size(); ++i)
            Palette_SetEntry(port_.palette, static_cast<int32_t>(i + 2), entries[i]);
        document_.SetPort(&port_);
    }
    // The document holds the address of port_, so the port is taken from it before the palette is
    // disposed of. The scope therefore has to end before the document; in the test below it does,
    // being declared after it.
    ~PaletteScope() {
        document_.SetPort(nullptr);
        Palette_Dispose(port_.palette);
        port_.palette = nullptr;
    }

private:
    Document& document_;
    VwPort port_;
};

// Selects all objects of the drawing by their range. The expected status is a parameter so that a
// refused write can be checked through the same helper.
std::string WriteSelectionOlder(SVDrawing& drawing, OSErr expected = noErr) {
    SvSetSelection all(&drawing, 0, drawing.CountObjects());
    std::string bytes;
    EXPECT_EQ(OlderFormat_WriteSelectionToString(all, bytes), expected);
    return bytes;
}

TEST_F(OlderFormatRead, SelectionsWrittenInTheOlderNativeFormatReadBack) {
    const RGBColor white{65535, 65535, 65535}, black{0, 0, 0}, red{65535, 0, 0}, blue{0, 0, 65535};
    struct Case {
        const char* what;
        bool query;
        std::vector<RGBColor> palette; // entries 2 and on; none without a window
        char version;
    };
    const Case cases[] = {
        {"no window", false, {}, 'G'},
        {"a white and black palette", false, {white, black, red}, 'G'},
        {"a blue foreground", false, {white, blue, red}, 'H'},
        {"a query atom", true, {white, black, red}, 'I'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto drawn = NewDocument();
        drawn->SuspendUndo();
        std::unique_ptr<PaletteScope> palette;
        if (!c.palette.empty()) palette = std::make_unique<PaletteScope>(*drawn, c.palette);
        SVDrawing& d = *drawn->CurrentDrawing();
        DrawForTheWriter(d);
        auto atoms = ListOf<SVAtom>(d, SVObjectKind::Atom);
        auto bonds = ListOf<SVBond>(d, SVObjectKind::Bond);
        if (c.query) atoms[2]->implicitHydrogens = 0;
        // Index 4 is the third colour of the case, red. Without a palette the bond keeps the
        // default colour.
        if (!c.palette.empty()) bonds[1]->SetColor(4);
        const std::string bytes = WriteSelectionOlder(d);
        ASSERT_GT(bytes.size(), 10u);
        // The signature has two zero bytes after VLKS, so the string is built with an explicit
        // length of 6; otherwise it would end at the first zero.
        EXPECT_EQ(bytes.substr(0, 10), std::string("VLKS\0\0", 6) + c.version + "RTS");
        // Without a palette the colour table counts -3.
        if (c.palette.empty()) {
            // 0xFFFD is -3 as a signed 16-bit number. The colour table comes last in the stream,
            // so its count is found in the final two bytes.
            EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string("\xFF\xFD", 2));
        }

        auto opened = NewDocument();
        opened->SuspendUndo();
        std::unique_ptr<PaletteScope> openedPalette;
        // The document that reads gets the same palette as the one that wrote, so the red of the
        // bond is found again at index 4.
        if (!c.palette.empty()) openedPalette = std::make_unique<PaletteScope>(*opened, c.palette);
        ASSERT_EQ(OlderFormat_ReadBlock(opened.get(), bytes.data(), static_cast<uint32_t>(bytes.size()),
                                        kOlderPlaceAsStored, "written", kReconcileNone),
                  noErr);
        SVDrawing& o = *opened->CurrentDrawing();
        const auto read = ListOf<SVAtom>(o, SVObjectKind::Atom);
        ASSERT_EQ(read.size(), atoms.size());
        EXPECT_EQ(o.KindList(SVObjectKind::Bond).size(), bonds.size());
        ASSERT_NE(TextOf(read[6]), nullptr);
        EXPECT_EQ(TextOf(read[6])->Characters(), "OH");
        const auto texts = Captions(o);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](SVText* t) { return t->Characters() == "Phenol 3"; }));
        EXPECT_EQ(o.KindList(SVObjectKind::Graphic).size(), 1u);
        EXPECT_EQ(o.KindList(SVObjectKind::Curve).size(), 1u);
        for (size_t i = 0; i < atoms.size(); ++i) {
            // The format stores whole numbers, so a position may differ by up to one unit.
            EXPECT_NEAR(read[i]->position.x, atoms[i]->position.x, 1.0) << i;
            EXPECT_NEAR(read[i]->position.y, atoms[i]->position.y, 1.0) << i;
        }
        const auto readBonds = ListOf<SVBond>(o, SVObjectKind::Bond);
        for (size_t i = 0; i < bonds.size(); ++i) {
            EXPECT_EQ(readBonds[i]->order, bonds[i]->order) << i;
            EXPECT_EQ(readBonds[i]->displayType, bonds[i]->displayType) << i;
        }
        // Colour 4 was set in the cases with a palette; the one without expects the default, 3.
        EXPECT_EQ(readBonds[1]->GetColor(), c.palette.empty() ? 3 : 4);
        EXPECT_EQ(read[2]->implicitHydrogens, c.query ? 0 : atoms[2]->implicitHydrogens);
        // The drawing order comes back: the arrow drawn after the ring is still after it.
        EXPECT_LT(read[0]->DrawOrder(), o.KindList(SVObjectKind::Graphic)[0]->DrawOrder());
        if (c.version == 'I') {
            // The comparison of the full descriptions is made for version I, while the other
            // versions are held to the fields checked above.
            EXPECT_EQ(Describe(o), Describe(d));
        }
    }
}

// Three limits are tried in turn on one structure of two atoms: a coordinate that looks like an
// end mark and a label that is too long, then a coordinate too large to store, and last a
// selection that leaves out the atoms of its bond.
TEST_F(OlderFormatRead, WhatTheOlderNativeFormatCannotHoldIsCutOrRefused) {
    SVDrawing& d = Drawing();
    document_->SuspendUndo();
    // Cut to a whole number, -1.5 becomes -1. The read below still has to find both atoms and the
    // bond between them.
    SVAtom* a = d.CreateAtom(DPoint{400, -1.5}, nullptr, -1);
    SVAtom* b = d.CreateAtom(DPoint{760, 300}, a->Parent(), -1);
    d.CreateBond(a, b, 1, 1, -1, -1, -1);
    auto* label = dynamic_cast<SVText*>(b->CreateLabel(nullptr));
    ASSERT_NE(label, nullptr);
    label->SetText(std::string(300, 'C'));
    b->nodeType = 7;

    // An atom whose vertical coordinate truncates to the end mark stays in the list, and a label
    // longer than its length byte is cut to 255 characters with a warning.
    ui_.events.clear();
    std::string bytes = WriteSelectionOlder(d);
    ASSERT_FALSE(ui_.events.empty());
    // The message is expected to name the limit. The ASSERT above it matters, because back() needs
    // at least one event.
    EXPECT_NE(ui_.events.back().text.find("255"), std::string::npos) << ui_.events.back().text;
    auto opened = NewDocument();
    opened->SuspendUndo();
    ASSERT_EQ(OlderFormat_ReadBlock(opened.get(), bytes.data(), static_cast<uint32_t>(bytes.size()),
                                    kOlderPlaceAsStored, "written", kReconcileNone),
              noErr);
    const auto read = ListOf<SVAtom>(*opened->CurrentDrawing(), SVObjectKind::Atom);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(opened->CurrentDrawing()->KindList(SVObjectKind::Bond).size(), 1u);
    ASSERT_NE(TextOf(read[1]), nullptr);
    EXPECT_EQ(TextOf(read[1])->Characters(), std::string(255, 'C'));

    // A coordinate beyond 16 bits is refused rather than wrapped to the other side.
    b->position = DPoint{40000, 300};
    WriteSelectionOlder(d, paramErr);

    // A bond whose atoms are not selected still writes them.
    b->position = DPoint{760, 300};
    SvSetSelection bondOnly(&d, true, SVObjectSet{d.KindList(SVObjectKind::Bond)[0]});
    bytes.clear();
    ASSERT_EQ(OlderFormat_WriteSelectionToString(bondOnly, bytes), noErr);
    // The bytes are parsed into the plain lists of the stream and not into a drawing, so the
    // counts below are those of the records actually written.
    OlderFormatStream in;
    VwInStreamPtr stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    SvStorage storage(true);
    storage.SetStream(&stream);
    ASSERT_EQ(OlderFormat_ReadStream(storage, in), noErr);
    EXPECT_EQ(in.atoms.size(), 2u);
    EXPECT_EQ(in.bonds.size(), 1u);
}

// Three small documents show how values of early versions are converted: units of length, display
// codes and graphic codes in the first, a missing bond in the second and text sizes in the third.
TEST_F(OlderFormatRead, VersionCodedFixturesOfTheEarlyVersions) {
    const double twips = App_TwipsPerPixel();
    // 22070: coordinates in pixels of 1/25, a charge mark, a bond display of that time, an atom
    // with neither bond nor label, and a labelled atom of node type 0.
    VersionCoded d;
    d.version = 22070;
    // The first number is vertical and the second horizontal. The third atom is the one with
    // neither bond nor label, so three are stored and two are expected.
    d.atoms = {{1000, 1000, 0, 0, "N"}, {1000, 1500, 1, 0, ""}, {3000, 3000, 1, 0, ""}};
    d.bonds = {{0, 1, 1, 9}};
    d.chargeMarks = {{1, 100}};
    d.graphics = {{7, 500, 500, 500, 500, 0}};
    ASSERT_EQ(Open(*document_, d.Build()), noErr);
    const auto atoms = ListOf<SVAtom>(Drawing(), SVObjectKind::Atom);
    ASSERT_EQ(atoms.size(), 2u);
    // One stored unit is a twenty-fifth of a pixel: 1500 units are 60 pixels, or 900 twips at 15
    // twips to a pixel.
    EXPECT_DOUBLE_EQ(atoms[1]->position.x, 1500 * 0.04 * twips);
    EXPECT_EQ(atoms[0]->nodeType, NodeType::LabelLeft);
    const auto bonds = ListOf<SVBond>(Drawing(), SVObjectKind::Bond);
    ASSERT_EQ(bonds.size(), 1u);
    // The display stored as 9 in this version is 12 in the drawing.
    EXPECT_EQ(bonds[0]->displayType, 12);
    const auto graphics = ListOf<SVArrow>(Drawing(), SVObjectKind::Graphic);
    // The charge mark becomes a graphic too and comes before the stored one.
    ASSERT_EQ(graphics.size(), 2u);
    EXPECT_EQ(graphics[0]->code, 46); // the charge mark beside atom 1
    // A mark of 100 units is 4 pixels wide.
    EXPECT_DOUBLE_EQ(graphics[0]->second.x - graphics[0]->first.x, 100 * 0.04 * twips);
    EXPECT_EQ(graphics[1]->code, 6); // codes above 5 were one higher
    // A graphic whose two points coincide would have no extent, so the read gives it a height of
    // 240.
    EXPECT_DOUBLE_EQ(graphics[1]->second.y - graphics[1]->first.y, 240); // both points were equal

    // A bond whose display is 255 is no bond.
    VersionCoded none;
    none.atoms = {{100, 100, 1, 0, ""}, {100, 460, 1, 0, ""}};
    none.bonds = {{0, 1, 1, 255}};
    auto blank = NewDocument();
    blank->SuspendUndo();
    ASSERT_EQ(Open(*blank, none.Build()), noErr);
    EXPECT_TRUE(blank->CurrentDrawing()->KindList(SVObjectKind::Bond).empty());

    // 22090 with a caption of text style records: sizes in pixels.
    VersionCoded j;
    j.version = 22090;
    j.atoms = {{100, 100, 1, 0, ""}, {100, 460, 1, 0, ""}};
    j.bonds = {{0, 1, 1, 1}};
    VersionCoded::VText caption;
    caption.code = 4;
    caption.characters = "Note";
    caption.runs = {{0, 3, 1, 12, 3}};
    caption.v = 500, caption.h = 600;
    j.texts = {caption};
    auto opened = NewDocument();
    opened->SuspendUndo();
    ASSERT_EQ(Open(*opened, j.Build()), noErr);
    const auto captions = Captions(*opened->CurrentDrawing());
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0]->Characters(), "Note");
    // The run stores its size as 12 pixels, which is 180 twips at 15 twips to a pixel.
    EXPECT_DOUBLE_EQ(captions[0]->StyleRuns()[0].size, 12 * twips);
    EXPECT_EQ(captions[0]->Position().x, 600);
}

TEST_F(OlderFormatRead, DamagedVersionCodedDocumentsOpenNothing) {
    VersionCoded d;
    d.atoms = {{100, 100, 1, 0, ""}, {100, 460, 1, 0, ""}};
    d.bonds = {{0, 1, 1, 1}};
    // Each damaged document is a copy of the sound one with a single change, so the status can be
    // traced to that change.
    VersionCoded display = d;
    display.bonds[0].display = 30;
    VersionCoded crossing = d;
    // The document has one bond, so the second number, 4, refers to none.
    crossing.crossings = {{0, 4}};
    VersionCoded group = d;
    group.atoms[1].group = 2000; // beyond the largest group number the document gives
    struct Case {
        const char* what;
        std::string bytes;
        OSErr status;
    };
    // The rows about the version code replace the first two bytes of this sound document, and the
    // last row cuts it after nine bytes.
    const std::string good = d.Build();
    const Case cases[] = {
        {"single bond display 30", display.Build(), kVersionCodedDamaged},
        {"crossing of a bond beyond the list", crossing.Build(), kVersionCodedBadCrossing},
        {"no version code", "Vb" + good.substr(2), kVersionCodedUnknownVersion},
        {"version code VR", "VR" + good.substr(2), kVersionCodedUnknownVersion},
        {"version code VS", "VS" + good.substr(2), kVersionCodedUnknownVersion},
        {"a group number beyond the largest", group.Build(), kVersionCodedDamaged},
        {"cut in the atoms", good.substr(0, 9), eofErr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts with an empty document, so a count of 0 shows that the failed read
        // left nothing behind, not even the atoms that were sound.
        auto opened = NewDocument();
        EXPECT_EQ(Open(*opened, c.bytes), c.status);
        EXPECT_EQ(opened->CurrentDrawing()->CountObjects(), 0);
    }
}


// A recorded metafile of a framed disc, as a picture of 60 by 40 pixels.
VwPict* RecordedPicture() {
    // A null name records the metafile in memory. CloseMetaFile ends the recording and returns the
    // handle, after which dc must not be used.
    HDC dc = CreateMetaFileW(nullptr);
    Rectangle(dc, 0, 0, 60, 40);
    Ellipse(dc, 10, 5, 50, 35);
    auto* picture = new VwPict;
    picture->metafile = CloseMetaFile(dc);
    // The rectangle runs top, left, bottom, right, so this is 40 high and 60 wide.
    picture->frame = Rect{0, 0, 40, 60};
    return picture;
}

// Pictures written into the older document come back with their metafile and frame; a PICT of
// another program gives a picture without metafile in its frame; a record without data an
// object without picture; a comment that runs past its PICT ends the read and makes nothing.
TEST_F(OlderFormatRead, PicturesComeBackFromTheirPict) {
    SVPictDesc* drawn = Drawing_CreatePictDesc(&Drawing(), -1);
    ASSERT_NE(drawn, nullptr);
    // This frame is the place in the drawing, in its own units, and is independent of the
    // picture's frame of 60 by 40 pixels. Both have to come back.
    drawn->SetFrame(DRect{300, 600, 900, 1500});
    drawn->SetPicture(RecordedPicture());
    const std::string bits = Picture_GetBits(drawn->Picture());
    // Without this check the later comparison of the metafile bits could pass with two empty
    // strings.
    ASSERT_FALSE(bits.empty());
    auto opened = NewDocument();
    opened->SuspendUndo();
    ASSERT_EQ(Open(*opened, WriteOlder(Drawing())), noErr);
    const auto written = ListOf<SVPictDesc>(*opened->CurrentDrawing(), SVObjectKind::PictureLike);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0]->Frame(), drawn->Frame());
    ASSERT_NE(written[0]->Picture(), nullptr);
    EXPECT_TRUE(Picture_GetBits(written[0]->Picture()) == bits) << "the same metafile";
    EXPECT_EQ(written[0]->Picture()->frame.right, 60);

    std::string own, foreign;
    SvOutStorageString ownStorage(own, true), foreignStorage(foreign, true);
    // Two PICTs are made: one that carries the metafile bits, and one without any, which is then
    // changed to resemble a picture drawn by another program.
    ASSERT_EQ(PictForm_Write(ownStorage, bits, Rect{0, 0, 40, 60}), noErr);
    ASSERT_EQ(PictForm_Write(foreignStorage, "", Rect{5, 6, 70, 80}), noErr);
    // The replacement begins with a zero byte, so its length has to be given; as a plain character
    // string it would be empty.
    foreign.replace(68, 2, std::string("\x00\x98", 2)); // a pixel map in place of the end
    VersionCoded d;
    d.version = 22105;
    d.atoms = {{100, 100, 1, 0, ""}, {100, 460, 1, 0, ""}};
    d.bonds = {{0, 1, 1, 1}};
    // Each entry ends with its frame and its PICT data. The empty data of the third gives a
    // picture object whose Picture() is null.
    d.pictures = {{0, 0, 0, 600, 900, own}, {0, 0, 0, 300, 300, foreign}, {0, 10, 10, 20, 20, ""}};
    auto read = NewDocument();
    read->SuspendUndo();
    ASSERT_EQ(Open(*read, d.Build()), noErr);
    const auto pictures = ListOf<SVPictDesc>(*read->CurrentDrawing(), SVObjectKind::PictureLike);
    ASSERT_EQ(pictures.size(), 3u);
    ASSERT_NE(pictures[0]->Picture(), nullptr);
    EXPECT_TRUE(Picture_GetBits(pictures[0]->Picture()) == bits);
    ASSERT_NE(pictures[1]->Picture(), nullptr) << "the other program's picture is kept, empty";
    EXPECT_EQ(pictures[1]->Picture()->metafile, nullptr);
    // The frame is the one inside the PICT, {5, 6, 70, 80}, and not the 300 by 300 of the record.
    EXPECT_EQ(pictures[1]->Picture()->frame.bottom, 70);
    EXPECT_EQ(pictures[1]->Picture()->frame.right, 80);
    EXPECT_EQ(pictures[2]->Picture(), nullptr);

    std::string cut = own;
    // The two bytes are a length, high byte first, so 7F FF claims 32767 bytes and the read meets
    // the end of the data.
    cut.replace(72, 2, "\x7F\xFF"); // a comment longer than the picture
    d.pictures = {{0, 0, 0, 600, 900, cut}};
    auto damaged = NewDocument();
    EXPECT_EQ(Open(*damaged, d.Build()), eofErr);
    // The atoms and the bond of this document are sound, but the failure in the picture gives up
    // the whole read.
    EXPECT_EQ(damaged->CurrentDrawing()->CountObjects(), 0);
}

} // namespace
