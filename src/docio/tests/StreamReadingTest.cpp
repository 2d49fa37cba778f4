// Whole streams read into a document: magnification, the template grid and its pages, page
// IDs, byte order, truncated streams, the placement of inserted objects and the alert after an
// open; documents recognised by their first bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "docio/DocumentReading.h"
#include "docio/tests/ReadStandIns.h"
#include "framework/AppFrame.h"
#include "framework/TestSeams.h"
#include "core/kvPeriodicTable.h"
#include "layout/SDG_Run.h"
#include "app/Messages.h"

using docio_test::Bytes;
using standin::PointAt;

namespace {

// The cast is unchecked, so the caller must pass an object taken from the list of atoms.
DPoint PositionOf(SVObject* atom) {
    return static_cast<SVAtom*>(atom)->position;
}

// A node record with a position (y, x in points).
Bytes& Node(Bytes& b, uint32_t id, int32_t y, int32_t x) {
    // The end here closes the node only. The stream is returned so that a caller can go on, and a
    // further end() after Node(...) closes the page around it.
    return b.object(SVXObj::Node, id).prop(SVXProp::p, PointAt(y, x)).end();
}

// Fixes the twips per pixel, the extent and the two settings, so that expected positions can be
// worked out by hand. File coordinates are points in 16.16 fixed point and drawing units are
// twentieths of a point: 100 << 16 in the file becomes 2000 in the drawing.
class StreamReading : public standin::ReadFixture {
protected:
    void SetUp() override {
        ReadFixture::SetUp();
        savedHost_ = Docio_ReaderHost();
        savedTwips_ = App_TwipsPerPixel();
        App_SetTwipsPerPixel(15.0);
        Drawing().SetExtent(DRect{0, 0, 14400, 10800});
        // 300 units are 15 points. The layout tests measure their bonds against the drawing's
        // value of this setting.
        document_->SetSetting(SVXProp::BondLength, SVSettingValue::FromDouble(300.0));
        document_->SetSetting(SVXProp::LabelSize, SVSettingValue::FromDouble(200.0));
    }
    void TearDown() override {
        Docio_ReaderHost() = savedHost_;
        App_SetTwipsPerPixel(savedTwips_);
        ReadFixture::TearDown();
    }
    // Reads into the current drawing and leaves what is already there, so two reads of a one-node
    // stream give two atoms. By default it reads as an open does; tests of pasting pass
    // kReadInsert.
    OSErr Read(const std::string& bytes, int mode = kReadWholeDocument, int flags = kReadAdoptBondLength) {
        VwInStreamPtr stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return Document_ReadSVXStream(&Drawing(), &stream, mode, flags);
    }
    // Goes through the entry that recognises the form of the data from its first bytes, where Read
    // takes the bytes as an interchange stream at once.
    OSErr ReadByContent(const std::string& bytes) {
        VwInStreamPtr stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return ReadDocumentFromStream(&Drawing(), &stream, 0);
    }
    // A document of one page holding one node.
    static std::string OneNode(bool big = false, int32_t y = 100, int32_t x = 200) {
        Bytes b(big);
        b.header().object(SVXObj::Document, 0).object(SVXObj::Page, 1).object(SVXObj::Node, 2);
        // The point is built as a payload of its own, so it needs the same byte order as the
        // stream around it; otherwise a big-endian record would carry a little-endian point.
        b.prop(SVXProp::p, Bytes(big).u32(static_cast<uint32_t>(y) << 16).u32(static_cast<uint32_t>(x) << 16).str());
        return b.end().end().end().str();
    }

private:
    SVXReaderHost savedHost_;
    double savedTwips_ = 0;
};

TEST_F(StreamReading, MagnificationOutsideItsRangeGivesOneHundredPercent) {
    struct Case {
        int value;
        double expectedFactor;
    } cases[] = {{50, 1.0}, {20000, 1.0}, {1000, 1.0}, {2000, 2.0}, {100, 0.1}, {-1, 1.0}};
    // The value is in tenths of a percent: 2000 is 200 percent, factor 2, and a scale of 2 × 15 =
    // 30. The values 50 and 20000 lie outside the range and fall back to 1000. The row with -1
    // writes no property at all, which gives 1000 too.
    for (const Case& c : cases) {
        Bytes b;
        b.header().object(SVXObj::Document, 0);
        if (c.value >= 0) b.prop16(SVXProp::Magnification, static_cast<unsigned>(c.value));
        ASSERT_EQ(Read(b.end().str()), 0) << c.value;
        EXPECT_DOUBLE_EQ(Drawing().View()->scale, c.expectedFactor * App_TwipsPerPixel()) << c.value;
        EXPECT_EQ(Docio_LastReadResult().magnification, c.value == 2000 || c.value == 100 ? c.value : 1000);
    }
}

TEST_F(StreamReading, TemplateGridMakesADrawingForEveryCellFilledInPageOrder) {
    Bytes b;
    b.header().object(SVXObj::Document, 0);
    // The pane height of 100 points is 2000 units, and 2 rows of 3 columns make six cells.
    b.object(SVXObj::TemplateGrid, 1).prop32(SVXProp::PaneHeight, 100u << 16).prop16(SVXProp::NumRows, 2)
        .prop16(SVXProp::NumColumns, 3).end();
    // No extent: cells of 7200 × 7200.
    // Pages out of order, one with a negative ID and one beyond the grid.
    const int32_t pageIds[] = {5, -4, 2, 9, 7, 3, 4, 6};
    for (int32_t id : pageIds) {
        b.object(SVXObj::Page, static_cast<uint32_t>(id));
        // The node lies as many points down as its page's ID, so its position names the page it
        // came from: page 2 gives y = 40. The negative page puts its node at y = 1 point, a height
        // no other page uses.
        Node(b, static_cast<uint32_t>(100 + (id < 0 ? 0 : id)), id < 0 ? 1 : id, 10).end();
    }
    ASSERT_EQ(Read(b.end().str()), 0);
    ASSERT_EQ(document_->Drawings().size(), 6u);
    const Document::TemplateGrid& grid = document_->Template();
    EXPECT_EQ((std::vector<int>{grid.paneHeight, grid.rows, grid.columns, grid.cellWidth, grid.cellHeight}),
              (std::vector<int>{2000, 2, 3, 7200, 7200}));
    const int32_t expectedIds[] = {2, 3, 4, 5, 6, 7}; // page 9 is surplus, page -4 never read
    // The pages fill the cells in ascending ID, not in file order: cell 0 gets page 2 though page
    // 5 comes first in the file.
    for (size_t i = 0; i < 6; ++i) {
        const auto atoms = document_->Drawings()[i]->KindList(SVObjectKind::Atom);
        ASSERT_EQ(atoms.size(), 1u) << "cell " << i;
        EXPECT_DOUBLE_EQ(PositionOf(atoms[0]).y, expectedIds[i] * 20.0) << "cell " << i;
        EXPECT_EQ(document_->Drawings()[i]->ID(), expectedIds[i]) << "cell " << i << " takes its page's ID";
    }
}

TEST_F(StreamReading, APageIdAnotherDrawingHasGivesTheHighestPlusOne) {
    Bytes b;
    b.header().object(SVXObj::Document, 0);
    b.object(SVXObj::TemplateGrid, 1).prop32(SVXProp::PaneHeight, 100u << 16).prop16(SVXProp::NumRows, 1)
        .prop16(SVXProp::NumColumns, 3).end();
    // In ID order the pages are 3, 8 and 8. The second 8 finds its ID taken and gets the highest
    // so far plus one, which is 9.
    for (int32_t id : {8, 3, 8}) b.object(SVXObj::Page, static_cast<uint32_t>(id)).end();
    ASSERT_EQ(Read(b.end().str()), 0);
    ASSERT_EQ(document_->Drawings().size(), 3u);
    std::vector<int32_t> ids;
    for (const auto& drawing : document_->Drawings()) ids.push_back(drawing->ID());
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 8, 9}));
    // A request of -1 asks for a new ID, here 9 + 1. A free ID such as 4 is given as asked, even
    // though it is below the highest.
    EXPECT_EQ(document_->NewDrawingID(-1), 10);
    EXPECT_EQ(document_->NewDrawingID(4), 4);
    EXPECT_EQ(document_->NewDrawingID(8, document_->Drawings()[1].get()), 8) << "a drawing keeps its own ID";
}

TEST_F(StreamReading, DamagedTemplateGridIsRefused) {
    Bytes b;
    b.header().object(SVXObj::Document, 0);
    b.object(SVXObj::TemplateGrid, 1).prop32(SVXProp::PaneHeight, 100u << 16).prop16(SVXProp::NumRows, 30000)
        .prop16(SVXProp::NumColumns, 30000).end();
    // The product would be 900 million cells. The read has to refuse the grid before it makes any
    // drawing, so the document keeps its single one.
    EXPECT_EQ(Read(b.end().str()), paramErr);
    EXPECT_EQ(document_->Drawings().size(), 1u);
}

TEST_F(StreamReading, NegativePageIdIsNotRead) {
    Bytes b;
    b.header().object(SVXObj::Document, 0).object(SVXObj::Page, static_cast<uint32_t>(-1));
    Node(b, 2, 10, 10).end();
    // Skipping the page is not an error: the read succeeds and its node, though well formed, is
    // not made.
    ASSERT_EQ(Read(b.end().str()), 0);
    EXPECT_EQ(Drawing().CountObjects(), 0);
}

TEST_F(StreamReading, BigEndianStreamOpensLikeItsLittleEndianTwin) {
    ASSERT_EQ(Read(OneNode(true)), 0);
    ASSERT_EQ(Read(OneNode(false)), 0);
    const auto atoms = Drawing().KindList(SVObjectKind::Atom);
    ASSERT_EQ(atoms.size(), 2u);
    EXPECT_EQ(PositionOf(atoms[0]), PositionOf(atoms[1]));
    // DPoint takes y first: 100 points down and 200 across, times 20.
    EXPECT_EQ(PositionOf(atoms[0]), (DPoint{2000.0, 4000.0}));
}

TEST_F(StreamReading, TruncatedStreamFailsAndRestoresTheReadState) {
    // Stands for a read already under way. A nested read that fails must put this stream back, or
    // the outer read would go on from the wrong one.
    VwInStreamPtr outer;
    ReadStorage().SetStream(&outer);
    const std::string whole = OneNode();
    // The cuts fall near the start of the stream and within its last bytes, so that a loss at the
    // very end of the file is noticed as well.
    for (size_t cut : {size_t{10}, size_t{30}, whole.size() - 8, whole.size() - 3}) {
        const OSErr status = Read(whole.substr(0, cut));
        EXPECT_TRUE(status == eofErr || status == paramErr) << cut << ": " << status;
        EXPECT_EQ(ReadStorage().Stream(), &outer) << cut;
        EXPECT_TRUE(document_->IsUndoSuspended()) << "the fixture's own suspension stays";
    }
    // The read state would otherwise keep a pointer to a local stream that ends with this test.
    ReadStorage().SetStream(nullptr);
}

// A stream of more objects than one read takes is refused with the limit's own message, and an
// insert of it leaves the drawing as it was.
TEST_F(StreamReading, StreamPastTheObjectLimitSaysWhichLimit) {
    Bytes b;
    b.header().object(SVXObj::Document, 0).object(SVXObj::Page, 1);
    for (uint32_t id = 2; id < 8; ++id) Node(b, id, 10, int32_t(10 * id));
    const std::string six = b.end().end().str();
    // Exactly at the limit: one page and six nodes make seven, and the document record is not
    // counted. One less refuses the same bytes.
    Docio_ReaderHost().maxObjects = 7;
    ASSERT_EQ(Read(six), noErr) << "the page and six nodes";
    const int32_t objects = Drawing().CountObjects();
    Docio_ReaderHost().maxObjects = 6;
    // Clears the message, so that text left by an earlier test can't pass for this one's.
    Err_SetMessageText("");
    for (int mode : {kReadInsert, kReadWholeDocument}) {
        EXPECT_EQ(Read(six, mode), kMsgStored) << mode;
        EXPECT_EQ(Err_GetStoredMessage(), "The SVX data has more than 6 objects; at most 6 can be read.") << mode;
        // This holds for the open as well as the insert. An open otherwise keeps what a damaged
        // file gave, but past the limit it adds nothing.
        EXPECT_EQ(Drawing().CountObjects(), objects) << mode;
    }
}

TEST_F(StreamReading, ReadSuspendsUndoOnlyWhileReading) {
    ASSERT_EQ(Read(OneNode(false, 10, 10)), 0);
    Bytes b;
    b.header().object(SVXObj::Document, 0).object(SVXObj::Page, 1);
    Node(b, 5, 20, 20);
    Node(b, 6, 30, 30).end();
    // A text without Text on the next page fails the read after the nodes were made.
    b.object(SVXObj::Page, 2).object(SVXObj::Text, 7).end();
    const std::string failing = b.end().end().str();
    // With the fixture's suspension in force, undo would count as suspended after the read
    // whatever the read did. It is taken up again at the end of the test.
    document_->ResumeUndo(); // the fixture's own suspension
    EXPECT_EQ(Read(failing), paramErr);
    EXPECT_FALSE(document_->IsUndoSuspended()) << "the read's suspension ends with it";
    document_->SuspendUndo();
}

// A failed insert takes back what it had made (a half-read structure that undo could not take
// away); a failed open keeps what the damaged file gave.
TEST_F(StreamReading, FailedInsertTakesBackWhatItMade) {
    ASSERT_EQ(Read(OneNode(false, 10, 10)), 0); // the drawing now holds an object: a paste inserts
    // A copy of the object pointers in drawing order, so the comparison below catches an object
    // replaced or restacked as well as one added.
    const std::vector<SVObject*> before(Drawing().Objects().begin(), Drawing().Objects().end());
    Bytes b;
    b.header().object(SVXObj::Document, 0).object(SVXObj::Page, 1).object(SVXObj::Fragment, 4);
    Node(b, 5, 20, 20);
    Node(b, 6, 30, 30);
    // The ends close the bond, the fragment and the page. The first page is complete, and the
    // failure comes only on the second, so the insert has to take back objects of a page already
    // finished.
    b.object(SVXObj::Bond, 8).prop32(SVXProp::B, 5).prop32(SVXProp::E, 6).end().end().end();
    b.object(SVXObj::Page, 2).object(SVXObj::Text, 7).end();
    const std::string failing = b.end().end().str();
    EXPECT_EQ(Read(failing, kReadInsert, kReadAdoptBondLength), paramErr);
    EXPECT_EQ(std::vector<SVObject*>(Drawing().Objects().begin(), Drawing().Objects().end()), before);
    EXPECT_EQ(Drawing().KindList(SVObjectKind::Atom).size(), 1u);
    EXPECT_EQ(Drawing().KindList(SVObjectKind::Bond).size(), 0u);

    // The same bytes as an open: nodes 5 and 6 stay beside the atom that was there, which makes
    // three.
    EXPECT_EQ(Read(failing), paramErr);
    EXPECT_EQ(Drawing().KindList(SVObjectKind::Atom).size(), 3u) << "an open keeps what it read";
}

TEST_F(StreamReading, DroppedInsertIsCentredOnTheDropPoint) {
    ASSERT_EQ(Read(OneNode(false, 10, 10)), 0); // the drawing now holds an object: a paste inserts
    Docio_ReaderHost().dropPoint = [](Point& pixel) {
        pixel = Point{300, 200};
        return true;
    };
    Bytes b;
    b.header().object(SVXObj::Document, 0).object(SVXObj::Page, 1);
    // The box runs from 100 to 140 points both ways, so its centre is at 120, 120, just where the
    // node lies. The node must then land on the drop point itself, row 300 and column 200.
    b.prop(SVXProp::BoundingBox, Bytes().u32(100u << 16).u32(100u << 16).u32(140u << 16).u32(140u << 16).str());
    Node(b, 5, 120, 120).end().end();
    ASSERT_EQ(Read(b.str(), kReadInsert, kReadAdoptBondLength), 0);
    const auto atoms = Drawing().KindList(SVObjectKind::Atom);
    // The inserted atom follows the one already present, so it is at index 1.
    ASSERT_EQ(atoms.size(), 2u);
    const SVViewTransform& view = *Drawing().View();
    EXPECT_EQ(view.DocToPixelX(PositionOf(atoms[1]).x), 200);
    EXPECT_EQ(view.DocToPixelY(PositionOf(atoms[1]).y), 300);
}

TEST_F(StreamReading, InsertOfLargerBondLengthIsScaledAndKeptInsideTheDrawing) {
    ASSERT_EQ(Read(OneNode(false, 10, 10)), 0);
    // Taken from the drawing after the first read, since that read may have set it. The file's
    // bond length is then made exactly twice this value.
    const double own = Drawing().Setting(SVXProp::BondLength).doubleValue;
    ASSERT_GT(own, 0);
    Docio_ReaderHost().dropPoint = [](Point& pixel) {
        pixel = Point{0, 0};
        return true;
    };
    Bytes b;
    // Units to points to 16.16 fixed point: if the drawing has 300, the file gets 300 × 2 / 20 =
    // 30 points, stored as 30 × 65536.
    b.header().object(SVXObj::Document, 0).prop32(SVXProp::BondLength, static_cast<uint32_t>(own * 2 / 20 * 65536));
    b.object(SVXObj::Page, 1)
        .prop(SVXProp::BoundingBox, Bytes().u32(0).u32(0).u32(100u << 16).u32(100u << 16).str());
    Node(b, 5, 0, 0);
    Node(b, 6, 100, 100).end().end();
    ASSERT_EQ(Read(b.str(), kReadInsert, kReadAdoptBondLength), 0);
    const auto atoms = Drawing().KindList(SVObjectKind::Atom);
    ASSERT_EQ(atoms.size(), 3u);
    // The nodes are 100 points apart, which is 2000 units, and half of that is 1000. Centred on
    // the drop point in the corner, the first node would lie about 500 units outside, so the
    // checks below need the push back inside.
    EXPECT_NEAR(PositionOf(atoms[2]).x - PositionOf(atoms[1]).x, 1000.0, 1e-6) << "halved";
    EXPECT_GE(PositionOf(atoms[1]).x, 0.0);
    EXPECT_GE(PositionOf(atoms[1]).y, 0.0) << "pushed back inside from the top left";
}

TEST_F(StreamReading, ByContentOpensInterchangeSVXMLAppleSingleAndHeaderedFiles) {
    const std::string svx = OneNode();
    // Signature and version take 8 bytes and the filler 16, which makes 24. The entry count brings
    // it to 26, and two entries of 12 bytes follow. The data therefore starts at 26 + 24 = 50, the
    // offset given in the second entry; the first entry is an empty one that has to be passed
    // over.
    std::string appleSingle = std::string("\x00\x05\x16\x00\x00\x02\x00\x00", 8) + std::string(16, '\0');
    appleSingle += std::string("\x00\x02", 2);
    appleSingle += Bytes(true).u32(9).u32(0).u32(0).u32(1).u32(26 + 24).u32(static_cast<uint32_t>(svx.size())).str();
    appleSingle += svx;
    const std::string xml = docio_test::ReadFile(docio_test::PathOf(SKELVANE_DOCIO_TEST_DATA, "structure.svxml"));
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {{"interchange", svx}, {"AppleSingle", appleSingle}, {"128-byte header", std::string(128, 'x') + svx}};
    // Each wrapping holds the same one-node document, so each must add exactly one atom.
    for (const Case& c : cases) {
        const size_t before = Drawing().KindList(SVObjectKind::Atom).size();
        EXPECT_EQ(ReadByContent(c.bytes), 0) << c.name;
        EXPECT_EQ(Drawing().KindList(SVObjectKind::Atom).size(), before + 1) << c.name;
    }
    ASSERT_EQ(docio_test::LoadShippedElements(), 0);
    const int32_t before = Drawing().CountObjects();
    EXPECT_EQ(ReadByContent(xml), 0);
    EXPECT_GT(Drawing().CountObjects(), before) << "SVXML";
}

TEST_F(StreamReading, MalformedContentEndsWithAStatus) {
    std::string selfPointing = std::string("\x00\x05\x16\x00\x00\x02\x00\x00", 8) + std::string(16, '\0');
    // A single data entry at offset 0 leads back to the header it stands in. A reader that
    // followed it without a limit would not come to an end.
    selfPointing += std::string("\x00\x01", 2) + Bytes(true).u32(1).u32(0).u32(40).str();
    EXPECT_NE(ReadByContent(selfPointing), 0) << "a data fork at the header";
    EXPECT_NE(ReadByContent(std::string(4, 'x')), 0);
    EXPECT_EQ(ReadDocumentFromStream(&Drawing(), nullptr, 0), paramErr);

    std::string xml = "<?xml version=\"1.0\"?>\n<SVXML>\n";
    for (int line = 3; line < 12; ++line) xml += "<page>\n";
    xml += "<<\n";
    ASSERT_EQ(ReadByContent(xml), 741);
    EXPECT_EQ(Err_GetStoredMessage().rfind("Error reading SVXML document at line 12: ", 0), 0u) << Err_GetStoredMessage();
}

TEST_F(StreamReading, LostCharactersAlertFollowsAnOpenOnly) {
    Docio_ReaderHost().fontMapLostCharacters = [] { return true; };
    // Declared before the scope that refers to it, so it is destroyed after that scope has ended.
    UiRecorder recorder;
    ScopedUiRecorder scope(recorder);
    ASSERT_EQ(Read(OneNode(), kReadWholeDocument), 0);
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    EXPECT_EQ(recorder.events.back().text,
              "Warning: Some Macintosh characters were present that have no local equivalent.");
    // The lost characters are still reported here, so it is the insert mode alone that keeps the
    // alert away and the count at one.
    ASSERT_EQ(Read(OneNode(), kReadInsert), 0);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 1u) << "none after a paste";
}

TEST_F(StreamReading, DrawingOrderFollowsTheOrderKeysOfTheFile) {
    // Nodes 3, 4 and 5 are read in that order; 3 has no key. With keys 2, 1 the two keyed nodes
    // are restacked in key order above node 3; with keys 1, 2 nothing moves.
    struct Case {
        uint32_t key4, key5;
        std::vector<uint32_t> bottomToTop;
    } cases[] = {{2, 1, {3, 5, 4}}, {1, 2, {3, 4, 5}}};
    for (const Case& c : cases) {
        Drawing().DeleteAllObjects();
        Bytes b;
        b.header().object(SVXObj::Document, 0).object(SVXObj::Page, 1);
        Node(b, 3, 10, 10);
        b.object(SVXObj::Node, 4).prop(SVXProp::p, PointAt(10, 40)).prop32(SVXProp::Z, c.key4).end();
        b.object(SVXObj::Node, 5).prop(SVXProp::p, PointAt(10, 70)).prop32(SVXProp::Z, c.key5).end();
        ASSERT_EQ(Read(b.end().end().str()), 0);
        std::vector<uint32_t> stacked;
        // Turns each atom's x back into its node's ID: 1400 units are 70 points, (70 - 10) / 30 +
        // 3 = 5. Reading the stacking through positions does not depend on the IDs the objects
        // were given.
        for (const SVObject* object : Drawing().Objects())
            if (object->Kind() == SVObjectKind::Atom)
                stacked.push_back(static_cast<uint32_t>(PositionOf(const_cast<SVObject*>(object)).x / 20 - 10) / 30 + 3);
        EXPECT_EQ(stacked, c.bottomToTop) << "keys " << c.key4 << ", " << c.key5;
    }
}

TEST_F(StreamReading, AtomsReadFromElementDataAloneGetTheirLabels) {
    // No layer's resolver installed: the reader's own labels the atoms.
    Docio_ReadServices().resolvePendingLabels = nullptr;
    // The table is one shared instance, so it is loaded only when no earlier test has filled it.
    if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();
    // Nodes are given by properties alone, with no text record. A node without an element counts
    // as carbon, as in the repeated and carbon-13 rows. The charge is one signed byte, so FE is
    // minus 2 and gives "S2-". A lone carbon with four hydrogens needs no label, but with three it
    // has to say CH3.
    struct Case {
        const char* name;
        std::string properties;
        std::string label; // empty: no label
        int32_t raisedPrefix = 0;   // characters of the raised mass number
        int32_t raisedSuffix = -1;  // where the raised charge or radical starts; -1 none
    } cases[] = {
        {"amine", Bytes().prop16(SVXProp::Element, 7).prop16(SVXProp::NumHydrogens, 2).str(), "NH2"},
        {"hydroxyl", Bytes().prop16(SVXProp::Element, 8).prop16(SVXProp::NumHydrogens, 1).str(), "OH"},
        {"oxygen without a hydrogen count", Bytes().prop16(SVXProp::Element, 8).str(), "O"},
        {"deuterium", Bytes().prop16(SVXProp::Element, 1).prop16(SVXProp::Isotope, 2).str(), "D"},
        {"carbon with its hydrogens", Bytes().prop16(SVXProp::Element, 6).prop16(SVXProp::NumHydrogens, 4).str(), ""},
        {"carbon short of a hydrogen", Bytes().prop16(SVXProp::Element, 6).prop16(SVXProp::NumHydrogens, 3).str(), "CH3"},
        {"repeated", Bytes().prop16(SVXProp::NumHydrogens, 2).prop16(SVXProp::LinkCountLow, 2)
                         .prop16(SVXProp::LinkCountHigh, 4).str(), "[CH2]2-4"},
        // The atom's charge, radical and mass number go into the label (a counted charge and
        // the mass number raised).
        {"ammonium", Bytes().prop16(SVXProp::Element, 7).prop16(SVXProp::NumHydrogens, 4).prop(SVXProp::Charge, "\x01").str(),
         "NH4+"},
        {"sulfide", Bytes().prop16(SVXProp::Element, 16).prop(SVXProp::Charge, "\xFE").str(), "S2-", 0, 1},
        {"hydroxyl radical", Bytes().prop16(SVXProp::Element, 8).prop16(SVXProp::NumHydrogens, 1)
                                 .prop(SVXProp::Radical, "\x02").str(), "OH\x95"},
        {"carbon-13", Bytes().prop16(SVXProp::Isotope, 13).prop16(SVXProp::NumHydrogens, 4).str(), "13CH4", 2},
    };
    for (const Case& c : cases) {
        Drawing().DeleteAllObjects();
        Bytes b;
        b.header().object(SVXObj::Document, 0).object(SVXObj::Page, 1).object(SVXObj::Fragment, 2);
        b.object(SVXObj::Node, 3).prop(SVXProp::p, PointAt(10, 10)).raw(c.properties).end();
        ASSERT_EQ(Read(b.end().end().end().str()), 0) << c.name;
        const auto& atoms = Drawing().KindList(SVObjectKind::Atom);
        ASSERT_EQ(atoms.size(), 1u) << c.name;
        const SVAtomLabel* label = static_cast<SVAtom*>(atoms[0])->Label();
        EXPECT_EQ(label ? label->Text() : std::string(), c.label) << c.name;
        const auto* atom = static_cast<SVAtom*>(atoms[0]);
        // What went into the label is taken off the atom, since a value kept in both places would
        // stand for the same charge, radical or mass twice.
        if (!c.label.empty()) {
            EXPECT_EQ(atom->isotope, 0) << c.name;
            EXPECT_EQ(atom->charge, 0) << c.name;
            EXPECT_EQ(atom->radical, 0) << c.name;
        }
        // Checks where the runs start and which are raised. For "13CH4" the runs start at 0,
        // raised, and 2, plain; for "S2-" at 0, plain, and 1, raised. Rows without either number
        // are compared by text only.
        if (label && (c.raisedPrefix > 0 || c.raisedSuffix >= 0)) {
            std::vector<int32_t> starts, faces, expectedStarts, expectedFaces;
            for (const SVLabelRun& run : label->Runs()) {
                starts.push_back(run.start);
                // Only these two bits of the face are compared; the others may hold whatever the
                // label's style gives.
                faces.push_back(run.face & 0x60);
            }
            if (c.raisedPrefix > 0) expectedStarts.push_back(0), expectedFaces.push_back(0x40);
            // The plain run starts right after the prefix, or at 0 when there is none, so it is
            // expected in each row checked here.
            expectedStarts.push_back(c.raisedPrefix), expectedFaces.push_back(0);
            if (c.raisedSuffix >= 0) expectedStarts.push_back(c.raisedSuffix), expectedFaces.push_back(0x40);
            EXPECT_EQ(starts, expectedStarts) << c.name;
            EXPECT_EQ(faces, expectedFaces) << c.name;
        }
    }
}

// A carbon recorded with the hydrogens its bonds leave it is drawn bare; with other hydrogens it
// is labelled with them. Ring carbons between two aromatic bonds leave one hydrogen.
TEST_F(StreamReading, CarbonsWithOtherHydrogensThanTheirBondsLeaveAreLabelled) {
    Docio_ReadServices().resolvePendingLabels = nullptr;
    if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();
    // The bonds leave a carbon four minus the sum of their orders. Two single bonds leave 2, so a
    // count of 2 is drawn bare while 0 gives "C" and 3 gives "CH3". Two aromatic bonds count as 3
    // together and leave 1, and two double bonds leave none.
    struct Case {
        const char* name;
        int32_t order;  // of both bonds at the middle carbon
        int32_t hydrogens;
        const char* label; // of the middle carbon
    } cases[] = {
        {"methylene", 1, 2, ""}, {"carbene", 1, 0, "C"}, {"too many", 1, 3, "CH3"},
        {"aromatic", 128, 1, ""}, {"aromatic without", 128, 0, "C"}, {"allene centre", 2, 0, ""},
    };
    for (const Case& c : cases) {
        Drawing().DeleteAllObjects();
        Bytes b;
        b.header().object(SVXObj::Document, 0).object(SVXObj::Page, 1).object(SVXObj::Fragment, 2);
        for (int32_t i = 0; i < 3; ++i) {
            b.object(SVXObj::Node, 10 + i).prop(SVXProp::p, PointAt(100 + 10 * (i % 2), 100 + 20 * i));
            // Only the middle carbon records a count. The end carbons have none, so there is
            // nothing to compare with their bonds and they stay bare.
            if (i == 1) b.prop16(SVXProp::NumHydrogens, c.hydrogens);
            b.end();
        }
        b.object(SVXObj::Bond, 20).prop32(SVXProp::B, 10).prop32(SVXProp::E, 11).prop16(SVXProp::Order, c.order).end();
        b.object(SVXObj::Bond, 21).prop32(SVXProp::B, 11).prop32(SVXProp::E, 12).prop16(SVXProp::Order, c.order).end();
        ASSERT_EQ(Read(b.end().end().end().str()), 0) << c.name;
        // Finds the atom by the ID of its record, so this relies on the read keeping the file's
        // IDs.
        auto* middle = dynamic_cast<SVAtom*>(Drawing().FindObjectByID(11));
        ASSERT_TRUE(middle) << c.name;
        EXPECT_EQ(middle->Label() ? middle->Label()->Text() : std::string(), c.label) << c.name;
        for (int32_t end : {10, 12}) {
            auto* atom = dynamic_cast<SVAtom*>(Drawing().FindObjectByID(end));
            ASSERT_TRUE(atom) << c.name;
            EXPECT_EQ(atom->Label(), nullptr) << c.name << " end without a hydrogen count";
        }
    }
}

// A but-2-ene chain 10-11=12-13 in a fragment, its nodes with or without positions; the double
// bond's circular ordering names the bonds to 10 and 13 at the places given (0 elsewhere).
std::string Butene(bool positions, uint32_t endBondPlace) {
    Bytes b;
    b.header().object(SVXObj::Document, 0).object(SVXObj::Page, 1).object(SVXObj::Fragment, 2);
    const int32_t xs[] = {0, 20, 40, 60};
    for (uint32_t i = 0; i < 4; ++i) {
        b.object(SVXObj::Node, 10 + i);
        if (positions) b.prop(SVXProp::p, PointAt(i % 2 == 0 ? 100 : 110, 100 + xs[i]));
        b.end();
    }
    // Four places hold bond IDs, the first two at atom 11 and the last two at atom 12, with 0 for
    // an empty place. Place 2 gives 20, 0, 22, 0 and place 3 gives 20, 0, 0, 22.
    std::string ordering = Bytes().u32(20).u32(0).str();
    ordering += endBondPlace == 2 ? Bytes().u32(22).u32(0).str() : Bytes().u32(0).u32(22).str();
    b.object(SVXObj::Bond, 20).prop32(SVXProp::B, 10).prop32(SVXProp::E, 11).end();
    b.object(SVXObj::Bond, 21).prop32(SVXProp::B, 11).prop32(SVXProp::E, 12).prop16(SVXProp::Order, 2)
        .prop(SVXProp::BondCircularOrdering, ordering).end();
    b.object(SVXObj::Bond, 22).prop32(SVXProp::B, 12).prop32(SVXProp::E, 13).end();
    return b.end().end().end().str();
}

// Adds the element table and the layout to the stream fixture. Both are set up before any read,
// because nodes without a position are given their coordinates during the read itself.
class PositionlessReading : public StreamReading {
protected:
    void SetUp() override {
        StreamReading::SetUp();
        if (kvPeriodicTable::Instance().Count() <= 0) kvPeriodicTable::Instance().LoadBuiltIn();
        SDG_InstallForStructRecords();
    }
    // Positions in the order of the atom list. The tests take this as the order of the nodes in
    // the file, so entry i belongs to node 10 + i of the chain.
    std::vector<DPoint> Atoms() {
        std::vector<DPoint> points;
        for (SVObject* atom : Drawing().KindList(SVObjectKind::Atom)) points.push_back(PositionOf(atom));
        return points;
    }
    static double Distance(const DPoint& a, const DPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
    // Which side of the line through the double bond's atoms a point lies on.
    static bool LeftOf(const DPoint& from, const DPoint& to, const DPoint& p) {
        // Sign of the cross product. The tests only compare the results for two points, so it
        // makes no difference which sign means left on the page.
        return (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x) > 0;
    }
};

TEST_F(PositionlessReading, StructureWithoutPositionsIsLaidOutAtTheBondLength) {
    ASSERT_EQ(Read(Butene(false, 2)), 0);
    const std::vector<DPoint> atoms = Atoms();
    ASSERT_EQ(atoms.size(), 4u);
    // Checks all six pairs and not just bonded ones: a chain folded back onto itself could have
    // correct bond lengths and still put two atoms in one place.
    for (size_t i = 0; i < atoms.size(); ++i)
        for (size_t j = i + 1; j < atoms.size(); ++j)
            EXPECT_GT(Distance(atoms[i], atoms[j]), 100.0) << "atoms " << i << " and " << j << " apart";
    const double bondLength = Drawing().Setting(SVXProp::BondLength).doubleValue;
    // Five percent of a bond length of 300 allows 285 to 315.
    for (size_t i = 0; i + 1 < atoms.size(); ++i)
        EXPECT_NEAR(Distance(atoms[i], atoms[i + 1]), bondLength, bondLength * 0.05) << "bond " << i;
}

TEST_F(PositionlessReading, DoubleBondOrderingDecidesTheSideOfTheEnds) {
    // The two orderings name the far bond at opposite places around the double bond: one layout
    // puts the chain's ends on one side of it, the other on opposite sides.
    bool sameSide[2] = {};
    for (uint32_t place : {2u, 3u}) {
        Drawing().DeleteAllObjects();
        ASSERT_EQ(Read(Butene(false, place)), 0);
        const std::vector<DPoint> a = Atoms();
        ASSERT_EQ(a.size(), 4u);
        // Entry 0 belongs to place 2 and entry 1 to place 3. Each is true when atoms 10 and 13 lie
        // on the same side of the double bond.
        sameSide[place - 2] = LeftOf(a[1], a[2], a[0]) == LeftOf(a[1], a[2], a[3]);
    }
    // Requires only that the two layouts differ; it does not fix which ordering gives which side.
    EXPECT_NE(sameSide[0], sameSide[1]);
}

TEST_F(PositionlessReading, StructureWithPositionsKeepsThem) {
    ASSERT_EQ(Read(Butene(true, 2)), 0);
    const std::vector<DPoint> atoms = Atoms();
    ASSERT_EQ(atoms.size(), 4u);
    const int32_t xs[] = {0, 20, 40, 60};
    for (size_t i = 0; i < atoms.size(); ++i) {
        // The layout is installed here too, so unchanged coordinates show that it leaves placed
        // nodes alone. Atom 1, for example, stays at x = 120 × 20 = 2400 and y = 110 × 20 = 2200.
        EXPECT_DOUBLE_EQ(atoms[i].x, (100 + xs[i]) * 20.0) << i;
        EXPECT_DOUBLE_EQ(atoms[i].y, (i % 2 == 0 ? 100 : 110) * 20.0) << i;
    }
}

// A carbon (node 10) with four different neighbours, its bonds 20 to 23 listed in the given
// order as its tetrahedral neighbour ordering; no node has a position.
std::string Stereocentre(const std::vector<uint32_t>& ordering) {
    Bytes b;
    b.header().object(SVXObj::Document, 0).object(SVXObj::Page, 1).object(SVXObj::Fragment, 2);
    Bytes ids;
    for (uint32_t id : ordering) ids.u32(id);
    b.object(SVXObj::Node, 10).prop16(SVXProp::Geometry, 7).prop(SVXProp::BondOrdering, ids.str()).end();
    // Carbon, nitrogen, oxygen and fluorine: four different neighbours, without which the centre
    // would have no handedness to keep.
    const unsigned elements[] = {6, 7, 8, 9};
    for (uint32_t i = 0; i < 4; ++i) b.object(SVXObj::Node, 11 + i).prop16(SVXProp::Element, elements[i]).end();
    // Bond 20 + i joins the centre to node 11 + i. The test relies on this numbering when it turns
    // bond IDs into indices by subtracting 20.
    for (uint32_t i = 0; i < 4; ++i)
        b.object(SVXObj::Bond, 20 + i).prop32(SVXProp::B, 10).prop32(SVXProp::E, 11 + i).end();
    return b.end().end().end().str();
}

// Parity of the permutation that takes one list of the same values to the other.
bool EvenPermutation(std::vector<int32_t> from, const std::vector<int32_t>& to) {
    int32_t exchanges = 0;
    for (size_t i = 0; i < from.size(); ++i) {
        // The search starts at i because the places before it are already settled.
        const size_t j = static_cast<size_t>(std::find(from.begin() + long(i), from.end(), to[i]) - from.begin());
        if (j != i) std::swap(from[i], from[j]), ++exchanges;
    }
    return exchanges % 2 == 0;
}

TEST_F(PositionlessReading, TetrahedralOrderingIsKeptThroughTheLayout) {
    // Both hands of the centre: the neighbour order the drawn result gives has the parity of
    // the file's order, so writing the laid-out structure keeps its configuration.
    const std::vector<uint32_t> orderings[] = {{20, 21, 22, 23}, {21, 20, 22, 23}};
    for (const std::vector<uint32_t>& ordering : orderings) {
        Drawing().DeleteAllObjects();
        ASSERT_EQ(Read(Stereocentre(ordering)), 0);
        const auto& atoms = Drawing().KindList(SVObjectKind::Atom);
        const auto& bonds = Drawing().KindList(SVObjectKind::Bond);
        ASSERT_EQ(atoms.size(), 5u);
        ASSERT_EQ(bonds.size(), 4u);
        std::vector<SVBond*> drawn;
        // The centre is the first node in the file and so the first atom in the list. A result of
        // 0 would mean that the drawing shows no configuration there, and the comparison below
        // would have nothing to work on.
        ASSERT_NE(SVAtom::ComputeStereoOrdering(static_cast<SVAtom*>(atoms[0]), drawn), 0) << ordering[0];
        ASSERT_EQ(drawn.size(), 4u);
        std::vector<int32_t> fileOrder, drawnOrder;
        for (uint32_t id : ordering) fileOrder.push_back(static_cast<int32_t>(id - 20));
        // Expresses the drawn bonds as indices into the bond list, which is in file order, so they
        // can be compared with the file's IDs less 20.
        for (SVBond* bond : drawn)
            drawnOrder.push_back(static_cast<int32_t>(std::find(bonds.begin(), bonds.end(), bond) - bonds.begin()));
        // Parity is compared and not the lists themselves, because the same configuration can be
        // listed in several orders: 1 0 2 3 in the file and 0 1 3 2 in the drawing are two
        // exchanges apart and agree.
        EXPECT_TRUE(EvenPermutation(fileOrder, drawnOrder)) << "ordering starting " << ordering[0];
    }
}

} // namespace
