// The older native document: a drawing of atoms, bonds, graphics, a curve, captions and a long
// label written by type code and read back section by section with the layout's own reader here;
// query records, refusals and failing writes.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "docio/AtomQueryCodes.h"
#include "clipboard/DocumentWriter.h"
#include "clipboard/ExportByType.h"
#include "clipboard/OldFormatWriter.h"
#include "clipboard/portable/ExportCodes.h"
#include "docio/DocumentReading.h"
#include "framework/portable/SvStorage.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"
#include "framework/FileSpec.h"
#include "framework/portable/Stream.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "graphics/SVSpline.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/SelectionServices.h"
#include "settings/SettingsRecord.h"
#include "app/DocumentBinding.h"
#include "text/SVText.h"

namespace {

// Reads the big-endian values of a written file in order; past the end everything is 0 and
// `over` is set.
struct Reader {
    const std::string& bytes;
    size_t at = 0;
    bool over = false;
    uint8_t Byte() {
        if (at >= bytes.size()) {
            over = true;
            return 0;
        }
        return static_cast<uint8_t>(bytes[at++]);
    }
    int16_t Short() {
        const uint8_t high = Byte();
        return static_cast<int16_t>(high << 8 | Byte());
    }
    int32_t Long() {
        const uint16_t high = static_cast<uint16_t>(Short());
        return int32_t(uint32_t(high) << 16 | static_cast<uint16_t>(Short()));
    }
    std::string Chars(size_t n) {
        std::string text;
        for (size_t i = 0; i < n; ++i) text += static_cast<char>(Byte());
        return text;
    }
    std::vector<int16_t> Shorts(size_t n) {
        std::vector<int16_t> values;
        for (size_t i = 0; i < n; ++i) values.push_back(Short());
        return values;
    }
};

// A string stream whose writes fail once the given number of bytes is reached.
class FailingStream : public VwOutStreamString {
public:
    FailingStream(std::string& text, size_t limit) : VwOutStreamString(text), text_(text), limit_(limit) {}
    OSErr Write(const void* source, uint32_t count) override {
        if (text_.size() + count > limit_) return dskFulErr;
        return VwOutStreamString::Write(source, count);
    }

private:
    std::string& text_;
    size_t limit_;
};

class OldFormatWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Selections_Install();
        Text_InstallServices();
        Graphics_RegisterTypes();
        // The document starts from the factory settings, whose label and caption fonts go into
        // the font table, whatever fill the suites run before installed (or none when run alone).
        previousFill_ = Document_DefaultSettingsFill();
        Settings_InstallDocumentDefaults();
        document = new Document;
        Document_Link(document);
        document->SuspendUndo();
        page = document->CurrentDrawing();
    }
    void TearDown() override {
        while (Document* d = Document_First()) {
            if (d->FileSpec() && d->FileSpec()->IsOpen()) d->FileSpec()->Close();
            Document_ForgetBinding(d);
            Document_Unlink(d);
            delete d;
        }
        Document_DefaultSettingsFill() = previousFill_;
    }
    OSErr Export(std::string& out) {
        VwOutStreamString stream(out);
        return Document_ExportByType(TypeCode_Make("SK35"), Drawing_AllObjects(page, false), stream, 0, 0);
    }
    SVAtom* Atom(double y, double x, int16_t colour) {
        SVAtom* atom = page->CreateAtom(DPoint{y, x}, nullptr, -1);
        atom->colorIndex = colour;
        return atom;
    }
    // Three atoms (two of colour 3, one of 5, the last with a label of 300 characters), a single,
    // a quadruple and a zero-order bond, a graphic the older format has not before a line, an arrow of a
    // styled code, a curve, an empty caption and one of two characters.
    void Draw() {
        SVAtom* a = Atom(30.7, 40.2, 3);
        SVAtom* b = Atom(-12.9, 500, 3);
        SVAtom* c = Atom(700, 300, 5);
        auto* label = dynamic_cast<SVText*>(c->CreateLabel(nullptr));
        ASSERT_NE(label, nullptr);
        label->SetText(std::string(300, 'x'));
        c->nodeType = 15;
        page->CreateBond(a, b, 1, 1, -1, -1, -1);
        SVBond* quadruple = page->CreateBond(b, c, 2, 5, -1, -1, -1);
        quadruple->order = 4;
        quadruple->displayType = 5;
        SVBond* zero = page->CreateBond(a, c, 1, 1, -1, -1, -1);
        zero->order = 0;
        for (int32_t code : {99, 1, 103}) {
            SVArrow* graphic = Drawing_CreateGraphic(page, code);
            ASSERT_NE(graphic, nullptr) << code;
            graphic->first = DPoint{100, 200};
            graphic->second = DPoint{150, 260};
        }
        SVSpline* curve = Drawing_CreateSpline(page);
        ASSERT_NE(curve, nullptr);
        curve->SetPoints({DPoint{1, 2}, DPoint{3, 4}, DPoint{5, 6}, DPoint{7, 8}});
        Drawing_CreateText(page, nullptr, -1)->SetText("");
        SVText* caption = Drawing_CreateText(page, nullptr, -1);
        caption->SetText("Hi");
        caption->SetPositionNoUndo(DPoint{900, 100});
    }

    Document* document = nullptr;
    SVDrawing* page = nullptr;
    DefaultSettingsFill previousFill_ = nullptr;
};

TEST_F(OldFormatWriterTest, DrawingIsWrittenInTheOlderLayout) {
    Draw();
    std::string file;
    ASSERT_EQ(Export(file), noErr);
    Reader r{file};
    EXPECT_EQ(r.Short(), 22105) << "no query properties: the plain version";
    EXPECT_EQ(r.Short(), 0) << "no template grid";

    ASSERT_EQ(r.Short(), 3);
    EXPECT_EQ(r.Shorts(6), (std::vector<int16_t>{30, 40, -12, 500, 700, 300})) << "truncated toward zero";
    EXPECT_EQ(r.Chars(3), std::string("\x01\x01\x0f", 3)) << "node types";
    const SVObject* fragment = page->KindList(SVObjectKind::Atom)[0]->Parent();
    ASSERT_NE(fragment, nullptr);
    ASSERT_EQ(fragment->Parent(), nullptr);
    // A structure's fragment is not a group of the format: a reader makes a group of the number
    // it finds there, and the structure came back inside a group, without its chemistry.
    EXPECT_EQ(r.Shorts(3), (std::vector<int16_t>{0, 0, 0})) << "no group: the fragment is not written";
    EXPECT_EQ(r.Byte(), 0);
    EXPECT_EQ(r.Byte(), 0);
    // The length is one byte: a label of 300 characters keeps its first 255, and the bonds follow
    // at once.
    EXPECT_EQ(r.Byte(), 255) << "300 characters, cut to what the length byte holds";
    EXPECT_EQ(r.Chars(255), std::string(255, 'x'));

    ASSERT_EQ(r.Short(), 3);
    struct BondRecord {
        int16_t first, second;
        uint8_t display, type;
    };
    for (const BondRecord& expected : {BondRecord{0, 1, 1, 1}, BondRecord{1, 2, 3, 5}, BondRecord{0, 2, 0, 255}}) {
        EXPECT_EQ(r.Short(), expected.first);
        EXPECT_EQ(r.Short(), expected.second);
        EXPECT_EQ(r.Byte(), expected.display);
        EXPECT_EQ(r.Byte(), expected.type);
    }
    EXPECT_EQ(static_cast<SVBond*>(page->KindList(SVObjectKind::Bond)[2])->displayType, 1)
        << "the zero-order bond's type is changed in the file only";
    EXPECT_EQ(dynamic_cast<SVText*>(static_cast<SVAtom*>(page->KindList(SVObjectKind::Atom)[2])->LabelObject())->Characters().size(),
              300u) << "the label is cut in the file only";
    EXPECT_EQ(r.Short(), 0) << "no crossings";

    ASSERT_EQ(r.Short(), 2) << "type 99 is not written";
    EXPECT_EQ(r.Byte(), 1);
    EXPECT_EQ(r.Shorts(5), (std::vector<int16_t>{100, 200, 150, 260, 0}));
    EXPECT_EQ(r.Byte(), 44) << "a styled code in its older form";
    r.Shorts(5);

    ASSERT_EQ(r.Short(), 1);
    const int16_t points = r.Short();
    EXPECT_EQ(points, int16_t(page->KindList(SVObjectKind::Curve).size() == 1
                                  ? static_cast<SVSpline*>(page->KindList(SVObjectKind::Curve)[0])->UsedPoints().size()
                                  : 0));
    EXPECT_EQ(r.Short(), 0);
    r.Byte();
    EXPECT_EQ(r.Shorts(2), (std::vector<int16_t>{1, 2}));
    r.Shorts(2 * size_t(points) - 2);

    // The caption of two characters (the empty one has no record), then the label.
    EXPECT_EQ(r.Short(), 2);
    r.Shorts(4);
    EXPECT_EQ(r.Shorts(2), (std::vector<int16_t>{900, 100}));
    r.Byte();
    r.Shorts(4);
    r.Shorts(size_t(r.Short()));
    const int16_t runs = r.Short();
    ASSERT_GE(runs, 1);
    r.Chars(10 * size_t(runs));
    EXPECT_EQ(r.Chars(2), "Hi");
    EXPECT_EQ(r.Short(), ~2) << "the label names its atom";
    r.Shorts(6);
    r.Byte();
    r.Shorts(4);
    r.Shorts(size_t(r.Short()));
    r.Chars(10 * size_t(r.Short()));
    EXPECT_EQ(r.Short(), 0) << "end of the texts";

    EXPECT_EQ(r.Shorts(4), (std::vector<int16_t>{3, 2, 5, -1})) << "atom colours";
    EXPECT_EQ(r.Shorts(2), (std::vector<int16_t>{3, -1})) << "bond colours";
    EXPECT_EQ(r.Shorts(2), (std::vector<int16_t>{3, -1})) << "graphic colours";
    EXPECT_EQ(r.Shorts(2), (std::vector<int16_t>{3, -1})) << "curve colours";

    const int16_t ordered = r.Short();
    bool graphicOne = false, graphicZero = false, graphicTwo = false;
    for (int16_t i = 0; i < ordered; ++i) {
        const uint8_t kind = r.Byte();
        EXPECT_EQ(r.Byte(), 0);
        const int16_t index = r.Short();
        graphicOne |= kind == 3 && index == 1;
        graphicZero |= kind == 3 && index == 0;
        graphicTwo |= kind == 3 && index == 2;
    }
    EXPECT_GE(ordered, 3 + 3 + 2 + 1 + 1);
    EXPECT_TRUE(graphicZero && graphicOne) << "the line and the arrow, numbered among the graphics written";
    EXPECT_FALSE(graphicTwo) << "the stereo flag is not written and takes no number";

    const int16_t fonts = r.Short();
    ASSERT_GE(fonts, 1);
    for (int16_t i = 0; i < fonts; ++i) {
        r.Short();
        r.Chars(r.Byte());
    }
    r.Chars(120);
    r.Shorts(4);
    EXPECT_EQ(r.Long(), -1) << "no pictures";
    EXPECT_EQ(r.Short(), 0) << "no palette: an empty colour table";
    r.Shorts(3);
    r.Byte();
    r.Shorts(3);
    r.Byte();
    r.Shorts(4);
    r.Chars(2);
    r.Shorts(7);
    EXPECT_FALSE(r.over);
    EXPECT_EQ(r.at, file.size()) << "the settings end the file";
}

// What the writer puts out, the older format's reader takes in again: the atoms, the bonds and
// the label cut to its length byte, with nothing after it out of step.
TEST_F(OldFormatWriterTest, WrittenDrawingReadsBackThroughTheOlderFormatReader) {
    Draw();
    std::string file;
    ASSERT_EQ(Export(file), noErr);
    auto* other = new Document;
    Document_Link(other);
    other->SuspendUndo();
    SVDrawing* read = other->CurrentDrawing();
    VwInStreamPtr stream(file.data(), static_cast<uint32_t>(file.size()));
    ASSERT_EQ(ReadDocumentFromStream(read, &stream, 0), noErr);
    EXPECT_EQ(read->KindList(SVObjectKind::Atom).size(), 3u);
    EXPECT_EQ(read->KindList(SVObjectKind::Bond).size(), 2u) << "the zero-order bond, type 255, is no bond to the reader";
    size_t longest = 0;
    for (SVObject* atom : read->KindList(SVObjectKind::Atom))
        if (const auto* label = dynamic_cast<const SVText*>(static_cast<SVAtom*>(atom)->LabelObject()))
            longest = std::max(longest, label->Characters().size());
    EXPECT_EQ(longest, 255u) << "the long label, cut to 255 characters";
}

// A structure and a caption in a group (the group's ID far above the group numbers the format
// holds) read back as one group holding both, the structure with its bond.
TEST_F(OldFormatWriterTest, AGroupReadsBackAsAGroup) {
    SVAtom* a = Atom(100, 100, 3);
    SVAtom* b = Atom(100, 400, 3);
    page->CreateBond(a, b, 1, 1, -1, -1, -1);
    SVText* caption = Drawing_CreateText(page, nullptr, -1);
    caption->SetText("group");
    caption->SetPositionNoUndo(DPoint{300, 100});
    SVGroup* group = page->CreateGroup(5000);
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(a->Parent()->SetParentNoUndo(group));
    ASSERT_TRUE(caption->SetParentNoUndo(group));
    for (bool query : {false, true}) {
        SCOPED_TRACE(query ? "the later version" : "the plain version");
        a->ringBondCount = query ? 2 : -1;
        std::string file;
        ASSERT_EQ(Export(file), noErr);
        auto* other = new Document;
        Document_Link(other);
        other->SuspendUndo();
        SVDrawing* read = other->CurrentDrawing();
        VwInStreamPtr stream(file.data(), static_cast<uint32_t>(file.size()));
        ASSERT_EQ(ReadDocumentFromStream(read, &stream, 0), noErr);
        std::vector<const SVObject*> groups;
        for (const SVObject* object : read->KindList(SVObjectKind::Group))
            if (object->IsGroup()) groups.push_back(object);
        ASSERT_EQ(groups.size(), 1u);
        const SVObject* back = groups[0];
        ASSERT_EQ(read->KindList(SVObjectKind::Atom).size(), 2u);
        EXPECT_EQ(read->KindList(SVObjectKind::Bond).size(), 1u);
        const SVObject* fragment = read->KindList(SVObjectKind::Atom)[0]->Parent();
        ASSERT_NE(fragment, nullptr);
        EXPECT_EQ(fragment->Parent(), back) << "the structure in the group";
        ASSERT_EQ(read->KindList(SVObjectKind::Text).size(), 1u);
        EXPECT_EQ(read->KindList(SVObjectKind::Text)[0]->Parent(), back) << "the caption in the group";
    }
}

// A colour change among the graphics after one the format does not hold (a stereo flag): the colour
// runs count the graphics written. Counted by the drawing's graphic list, the runs named a graphic
// past the file's last and the reader refused the file as damaged.
TEST_F(OldFormatWriterTest, GraphicsAfterAStereoFlagReadBack) {
    Draw(); // a stereo flag (99), a line (1), an arrow (103)
    page->KindList(SVObjectKind::Graphic)[2]->SetColor(5);
    std::string file;
    ASSERT_EQ(Export(file), noErr);
    auto* other = new Document;
    Document_Link(other);
    other->SuspendUndo();
    SVDrawing* read = other->CurrentDrawing();
    VwInStreamPtr stream(file.data(), static_cast<uint32_t>(file.size()));
    ASSERT_EQ(ReadDocumentFromStream(read, &stream, 0), noErr);
    const auto& graphics = read->KindList(SVObjectKind::Graphic);
    ASSERT_EQ(graphics.size(), 2u);
    EXPECT_EQ(static_cast<const SVArrow*>(graphics[0])->code, 1);
    EXPECT_EQ(static_cast<const SVArrow*>(graphics[1])->code, 44) << "the arrow in its older code";
    // The graphic colour runs: the line's colour up to the arrow (graphic 1 of the two), the rest 5.
    EXPECT_NE(file.find(std::string("\x00\x03\x00\x01\x00\x05\xff\xff", 8)), std::string::npos);
}

// A template of one row of two 80 × 60 cells: after the version its pane height, rows, columns,
// cell width and cell height, then a section for every cell in order.
TEST_F(OldFormatWriterTest, TemplateGridIsWrittenBeforeASectionForEveryCell) {
    document->Template() = {65, 1, 2, 80, 60};
    auto second = std::make_unique<SVDrawing>(document, nullptr);
    second->SetExtent(page->Extent());
    SVDrawing* cell = second.get();
    document->Drawings().push_back(std::move(second));
    Atom(10, 20, 0);
    cell->CreateAtom(DPoint{30, 40}, nullptr, -1);
    cell->CreateAtom(DPoint{50, 60}, nullptr, -1);
    std::string file;
    ASSERT_EQ(Export(file), noErr);
    Reader r{file};
    EXPECT_EQ(r.Shorts(7), (std::vector<int16_t>{22105, 65, 1, 2, 80, 60, 1})) << "grid, then the first cell's atom";
    EXPECT_EQ(r.Shorts(2), (std::vector<int16_t>{10, 20}));
    EXPECT_NE(file.find(std::string("\0\x02\0\x1e\0\x28\0\x32\0\x3c", 10)), std::string::npos)
        << "the second cell's two atoms";
}

TEST_F(OldFormatWriterTest, FailingWritesGiveTheirStatusAndLeaveNothingBehind) {
    Draw();
    // A failing write at every length gives its status, and the next write is whole again (no
    // byte order or stream is left over from the failed one). The first write lays the new
    // caption out, so its bounds are written settled only from the second.
    std::string first, whole;
    ASSERT_EQ(Export(first), noErr);
    ASSERT_EQ(Export(whole), noErr);
    for (size_t limit : {size_t(0), size_t(3), whole.size() / 2, whole.size() - 1}) {
        std::string out;
        FailingStream stream(out, limit);
        EXPECT_EQ(Document_ExportByType(TypeCode_Make("SK35"), Drawing_AllObjects(page, false), stream, 0, 0), dskFulErr)
            << limit;
        std::string again;
        ASSERT_EQ(Export(again), noErr);
        EXPECT_EQ(again, whole) << limit;
    }
    EXPECT_EQ(OldFormat_WriteDocument(page, nullptr, kOldFormatVersion), paramErr);

}

// Query values on atoms and bonds: the later version, with the largest group number, the atom and
// bond query records, and sizes and line heights as the document keeps them.
TEST_F(OldFormatWriterTest, QueryValuesAreWrittenInTheLaterVersionWithTheirRecords) {
    Draw();
    const auto& atoms = page->KindList(SVObjectKind::Atom);
    const auto& bonds = page->KindList(SVObjectKind::Bond);
    auto* first = static_cast<SVAtom*>(atoms[0]);
    auto* last = static_cast<SVAtom*>(atoms[2]); // two bonds
    first->ringBondCount = 2;
    first->isotope = 13;
    last->substituentMode = 2;
    last->substituentCount = 3;
    auto* bond = static_cast<SVBond*>(bonds[1]);
    bond->topology = 1;
    bond->reactionParticipation = 2;

    std::string file;
    ASSERT_EQ(Export(file), noErr);
    Reader r{file};
    EXPECT_EQ(r.Short(), 22113);
    EXPECT_EQ(r.Short(), 0);
    EXPECT_EQ(r.Short(), static_cast<int16_t>(page->KindList(SVObjectKind::Group).size()))
        << "the largest group number: groups are numbered from 1 in the drawing's list";
    ASSERT_EQ(r.Short(), 3);
    r.Shorts(6);
    r.Chars(3);
    r.Shorts(3);
    ASSERT_EQ(r.Short(), 2) << "two atoms with query values";
    EXPECT_EQ(r.Short(), 0);
    EXPECT_EQ(r.Short(), 3) << "an isotope";
    EXPECT_EQ(r.Chars(11), std::string("\x00\x01\x00\x01\x00\x01\x00\x03\x01\x00\x00", 11)) << "ring bonds 2";
    EXPECT_EQ(r.Short(), 2);
    EXPECT_EQ(r.Short(), 0);
    EXPECT_EQ(r.Chars(11), std::string("\x00\x01\x00\x01\x00\x01\x00\x00\x01\x03\x00", 11))
        << "up to 3 substituents on an atom of two bonds";
    EXPECT_EQ(r.Chars(3), std::string("\x00\x00\xff", 3)) << "the long label cut to 255 characters";
    r.Chars(255);
    ASSERT_EQ(r.Short(), 3);
    r.Chars(3 * 6);
    ASSERT_EQ(r.Short(), 1) << "one bond with query values";
    EXPECT_EQ(r.Short(), 1);
    EXPECT_EQ(r.Byte(), 1) << "topology";
    EXPECT_EQ(r.Byte(), 2) << "reaction participation";
    EXPECT_EQ(r.Short(), 0) << "no crossings";
    ASSERT_EQ(r.Short(), 2);
    r.Chars(2 * 11);
    ASSERT_EQ(r.Short(), 1);
    const int16_t points = r.Short();
    r.Short();
    r.Byte();
    r.Shorts(2 * size_t(points));

    // The caption: its line height and run size as the document keeps them.
    ASSERT_EQ(r.Short(), 2);
    r.Shorts(3);
    EXPECT_EQ(r.Short(), static_cast<int16_t>(page->Setting(SVSettingId::CaptionLineHeight).doubleValue));
    r.Shorts(2);
    r.Byte();
    r.Shorts(4);
    r.Shorts(size_t(r.Short()));
    ASSERT_GE(r.Short(), 1);
    r.Shorts(2);
    r.Chars(2);
    const SVText* caption = nullptr;
    for (SVObject* object : page->KindList(SVObjectKind::Text))
        if (auto* text = dynamic_cast<SVText*>(object); text && text->Characters() == "Hi") caption = text;
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(r.Short(), static_cast<int16_t>(caption->StyleRuns()[0].size)) << "the run's size, truncated";
    EXPECT_FALSE(r.over);

    // Asked for the plain version, a drawing with query values is refused whole.
    std::string refused;
    VwOutStreamString stream(refused);
    EXPECT_EQ(OldFormat_WriteDocument(page, &stream, kOldFormatPlainVersion), 536);
    EXPECT_TRUE(refused.empty());
}

TEST(OldFormatTables, AtomQueryCodes) {
    // Each case: an atom's query values and its twelve codes.
    struct Case {
        const char* what;
        std::function<void(SVAtom&)> set;
        int bonds;
        std::vector<int> codes;
    };
    const std::vector<Case> cases = {
        {"reset", [](SVAtom&) {}, 0, {0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 0}},
        {"every other value",
         [](SVAtom& a) {
             a.isotope = 13, a.charge = -1, a.radical = 2, a.implicitHydrogens = 0, a.unsaturation = 2;
             a.reactionChange = 1, a.ringBondCount = 1, a.reactionStereo = 2, a.abnormalValence = 1;
         },
         0, {3, 255, 3, 2, 3, 0, 2, 0, 6, 3, 0, 1}},
        {"exactly 4", [](SVAtom& a) { a.substituentMode = 3, a.substituentCount = 4; }, 0, {0, 0, 1, 0, 1, 0, 1, 6, 0, 1, 0, 0}},
        {"exactly 9", [](SVAtom& a) { a.substituentMode = 3, a.substituentCount = 9; }, 0, {0, 0, 1, 0, 1, 0, 1, 8, 0, 1, 0, 0}},
        {"free sites 15", [](SVAtom& a) { a.substituentMode = 1, a.substituentCount = 15; }, 0, {0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 17, 0}},
        {"free sites 3", [](SVAtom& a) { a.substituentMode = 1, a.substituentCount = 3; }, 0, {0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 5, 0}},
        {"up to 1 with 2 bonds", [](SVAtom& a) { a.substituentMode = 2, a.substituentCount = 1; }, 2, {0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 2, 0}},
        {"up to 20 with 1 bond", [](SVAtom& a) { a.substituentMode = 2, a.substituentCount = 20; }, 1, {0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 17, 0}},
        {"ring bonds 0", [](SVAtom& a) { a.ringBondCount = 0; }, 0, {0, 0, 1, 0, 1, 0, 1, 0, 2, 1, 0, 0}},
        {"ring bonds 4", [](SVAtom& a) { a.ringBondCount = 4; }, 0, {0, 0, 1, 0, 1, 0, 1, 0, 5, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SVAtom atom(nullptr);
        c.set(atom);
        atom.bonds.assign(size_t(c.bonds), nullptr);
        const OldQueryBytes query = GetOldQueryBytes(atom);
        std::vector<int> codes{query.isotopeMark};
        codes.insert(codes.end(), query.codes.begin(), query.codes.end());
        EXPECT_EQ(codes, c.codes);
    }
}

// Every ring-bond type and count kind read back from the codes it is written as (ring-bond type 1
// is code 6 and code 6 reads as type 1); out-of-range codes read as the reset values.
TEST(OldFormatTables, AtomQueryCodesReadBackAsWritten) {
    for (int8_t ring = -1; ring <= 4; ++ring) {
        SVAtom atom(nullptr);
        atom.ringBondCount = ring;
        SVAtom back(nullptr);
        SetOldQueryBytes(back, GetOldQueryBytes(atom));
        EXPECT_EQ(back.ringBondCount, ring);
    }
    for (int32_t kind = 1; kind <= 3; ++kind) {
        SVAtom atom(nullptr);
        atom.substituentMode = kind;
        atom.substituentCount = 3;
        SVAtom back(nullptr);
        SetOldQueryBytes(back, GetOldQueryBytes(atom));
        EXPECT_EQ(back.substituentCount, 3) << kind;
        EXPECT_EQ(back.substituentMode, kind == 2 ? 1 : kind) << "up to 3 with no bonds is written as 3 free sites";
    }
    OldQueryBytes wild;
    wild.codes.fill(200);
    SVAtom atom(nullptr);
    SetOldQueryBytes(atom, wild);
    EXPECT_EQ(atom.ringBondCount, -1);
    EXPECT_EQ(atom.unsaturation, 0);
    EXPECT_EQ(atom.abnormalValence, 0);
}

TEST(OldFormatTables, GraphicTypesAndColourRuns) {
    struct Case {
        int32_t code, version, written;
    };
    for (const Case& c : {Case{82, 22105, 44}, Case{126, 22113, 46}, Case{127, 22105, 48}, Case{104, 22105, 42},
                          Case{121, 22105, 35}, Case{106, 22105, 36}, Case{115, 22105, 37}, Case{124, 22105, 38},
                          Case{125, 22105, 74}, Case{128, 22105, 58}, Case{98, 22105, -1}, Case{100, 22113, -1},
                          Case{1, 22105, 1}, Case{103, 22115, 103}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(OldFormat_MapGraphicType(c.code, c.version), c.written);
    }
    EXPECT_EQ(OldFormat_ColorRuns({3, 3, 5}, {0, 1, 2}), (std::vector<int16_t>{3, 2, 5, -1}));
    EXPECT_EQ(OldFormat_ColorRuns({4, 6, 4}, {0, 3, 7}), (std::vector<int16_t>{4, 3, 6, 7, 4, -1}));
    EXPECT_TRUE(OldFormat_ColorRuns({}, {}).empty());
}

// Saving as the older format writes the file, binds the document to it and keeps it modified
// (the format may lose data); query values give the later version.
TEST_F(OldFormatWriterTest, SaveBindsAndKeepsTheFlagOrLeavesTheEarlierFile) {
    Draw();
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string path = std::string(temp) + "sv-old-format.skm";
    DeleteFileA(path.c_str());
    document->SetModified();
    VwFileSpec spec;
    spec.SetPath(path);
    ASSERT_EQ(Doc_WriteFile(document, Drawing_AllObjects(page, false), TypeCode_Make("SK35"), spec, false, 0, 0),
              noErr);
    ASSERT_TRUE(Document_HasFileSpec(document));
    EXPECT_EQ(document->FileType(), TypeCode_Make("SK35"));
    EXPECT_TRUE(document->IsModified());
    auto read = [&] {
        std::string bytes;
        if (FILE* f = fopen(path.c_str(), "rb")) {
            char chunk[4096];
            for (size_t n; (n = fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
            fclose(f);
        }
        return bytes;
    };
    const std::string written = read();
    EXPECT_EQ(written.rfind("VY", 0), 0u);
    std::string expected;
    ASSERT_EQ(Export(expected), noErr);
    EXPECT_EQ(written.size(), expected.size());

    // A query value: the later version written over the earlier file.
    static_cast<SVAtom*>(page->KindList(SVObjectKind::Atom)[0])->ringBondCount = 2;
    VwFileSpec again;
    again.SetPath(path);
    EXPECT_EQ(Doc_WriteFile(document, Drawing_AllObjects(page, false), TypeCode_Make("SK35"), again, false, 0, 0),
              noErr);
    EXPECT_EQ(read().rfind("Va", 0), 0u);
    Document_SetFileSpec(document, nullptr);
    DeleteFileA(path.c_str());
}

} // namespace
