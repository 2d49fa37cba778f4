// Embedded items through a saved stream: the record keeps the item's picture, storage and frame;
// opened, the item shows its picture and holds its storage without running any program, and
// saving again writes the same bytes (binary) or text (SVXML). Blocks that hold no storage open
// as their pictures with a warning and are written back as they came; mutated streams open or
// fail with a status.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/ChemicalAnalysis.h"
#include "clipboard/portable/ExportText.h"
#include "docio/DocumentReading.h"
#include "docio/DocumentWriting.h"
#include "docio/SVXReadContext.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "drawing/BondGeometry.h"
#include "framework/Picture.h"
#include "framework/TestSeams.h"
#include "framework/portable/Stream.h"
#include "graphics/SVOleClientItem.h"
#include "graphics/tests/OleTestObjects.h"
#include "interchange/SVXBinaryStream.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXTags.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/SelectionServices.h"
#include "shell/DocWindow.h"
#include "text/SVText.h"

namespace {

// The sides come to 960 (2460.4 - 1500.4) and 1440 (2140.6 - 700.6). The round-trip test expects a
// scale of exactly 1.0 once the object is loaded, so a change here has to keep the size in step
// with the picture data. The fractions matter too: a frame rounded to whole units would be off by
// 0.4 and miss the 0.01 tolerance.
const DRect kFrame{1500.4, 700.6, 2460.4, 2140.6};

// A failed write is recorded as a test failure but still returns whatever reached the string, so a
// test that expects the write to fail calls the writer itself.
std::string Save(Document& document) {
    std::string bytes;
    VwOutStreamString stream(bytes);
    EXPECT_EQ(Document_WriteSVXStream(Drawing_AllObjects(document.CurrentDrawing(), false), &stream, nullptr),
              0);
    return bytes;
}

// Hands the status back unchecked so that damaged input can be tried. The same entry takes binary
// and SVXML streams. The stream reads from the caller's bytes, which must outlive the call.
OSErr OpenInto(Document& document, const std::string& bytes) {
    VwInStreamPtr in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return ReadDocumentFromStream(document.CurrentDrawing(), &in, 0);
}

// For input that must open. The document is returned even when the read fails, so callers never
// get null.
std::unique_ptr<Document> Open(const std::string& bytes) {
    auto document = std::make_unique<Document>();
    document->SuspendUndo();
    EXPECT_EQ(OpenInto(*document, bytes), 0);
    return document;
}

// Returns an empty string when the bytes can't be read into a tree; a search or comparison on the
// result then fails in the caller.
std::string AsSVXML(const std::string& bytes) {
    SVXMemorySource source(bytes.data(), bytes.size());
    std::unique_ptr<SVXDocument> tree = SVXReadDocument(source, true);
    std::string xml;
    if (tree) {
        EXPECT_EQ(Export_TreeText(TypeCode_Make("SvxM"), *tree, xml), 0);
    }
    return xml;
}

// The picture-like list can hold other kinds of object, hence the cast. The pointers are borrowed:
// keep the document alive while using them.
std::vector<SVOleClientItem*> Items(Document& document) {
    std::vector<SVOleClientItem*> items;
    for (SVObject* object : document.CurrentDrawing()->KindList(SVObjectKind::PictureLike))
        if (auto* item = dynamic_cast<SVOleClientItem*>(object)) items.push_back(item);
    return items;
}

// Where a property of the stream's one embedded-object record starts (its tag).
size_t PropertyAt(const std::string& saved, uint16_t tag) {
    // Tags are stored low byte first, so 09 80 is the record tag 0x8009.
    const size_t record = saved.find(std::string("\x09\x80", 2));
    if (record == std::string::npos) return record;
    // Skips the record's 2-byte tag and 4-byte ID, then takes the first match. This is a plain
    // byte search that doesn't step from property to property, so it relies on the tag's two bytes
    // not turning up earlier by chance.
    return saved.find(std::string{static_cast<char>(tag & 0xFF), static_cast<char>(tag >> 8)}, record + 6);
}

// The read services and writer host are shared by the whole process. They are copied before the
// installers run and put back afterwards, so other tests see them as they were.
class OleItemRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        Ole_EnsureInitialized();
        savedRead_ = Docio_ReadServices();
        savedWriter_ = Docio_WriterHost();
        Selections_Install();
        Analysis_Install();
        BondGeometry_Install();
        Text_InstallServices();
        drawn_ = std::make_unique<Document>();
        Document_ComputeExtent(drawn_.get()); // as its window gives it the page
        drawn_->SuspendUndo();
    }
    void TearDown() override {
        // The document goes first, while the services it was built with are still in place.
        drawn_.reset();
        Docio_ReadServices() = savedRead_;
        Docio_WriterHost() = savedWriter_;
    }
    // A bond and, beside it, a static item made from picture data, on the grid SVXML keeps.
    SVOleClientItem* DrawItemBesideABond() {
        SVDrawing& drawing = *drawn_->CurrentDrawing();
        SVAtom* a = drawing.CreateAtom(DPoint{1000, 1000}, nullptr, -1);
        // Passing the first atom's parent puts both atoms in the same parent, 300 units apart.
        SVAtom* b = drawing.CreateAtom(DPoint{1000, 1300}, a->Parent(), -1);
        drawing.CreateBond(a, b, 1, 1, -1, -1, 0);
        SVOleClientItem* item = Drawing_CreateOleClientItem(&drawing, -1);
        oletest::PictureData data;
        // Asks OLE to cache the picture as a metafile, which is the form the record is later
        // checked for.
        EXPECT_EQ(item->CreateFromData(&data, OLERENDER_FORMAT, CF_METAFILEPICT, nullptr), 1);
        item->SetFrame(kFrame);
        return item;
    }

    std::unique_ptr<Document> drawn_;

private:
    SVXReadServices savedRead_;
    SVXWriterHost savedWriter_;
};

TEST_F(OleItemRoundTrip, ItemComesBackWithItsStorageAndPictureThroughBothForms) {
    SVOleClientItem* drawn = DrawItemBesideABond();
    ASSERT_TRUE(drawn);
    std::vector<uint8_t> storage;
    // Taken before the first save, as the reference for each later comparison of storage.
    drawn->SaveToBytes(storage);
    const std::string picture = Picture_GetBits(drawn->Presentation());
    ASSERT_FALSE(picture.empty());

    const std::string first = Save(*drawn_);
    ASSERT_NE(PropertyAt(first, SVXProp::OLEObject), std::string::npos) << "the record carries the storage";
    ASSERT_NE(PropertyAt(first, SVXProp::WindowsMetafile), std::string::npos) << "and the picture";
    std::unique_ptr<Document> reopened = Open(first);
    const std::vector<SVOleClientItem*> items = Items(*reopened);
    ASSERT_EQ(items.size(), 1u);
    SVOleClientItem* item = items[0];
    EXPECT_EQ(item->ID(), drawn->ID());
    EXPECT_NEAR(item->Frame().top, kFrame.top, 0.01);
    EXPECT_NEAR(item->Frame().left, kFrame.left, 0.01);
    EXPECT_NEAR(item->Frame().bottom, kFrame.bottom, 0.01);
    EXPECT_NEAR(item->Frame().right, kFrame.right, 0.01);
    EXPECT_EQ(item->Object(), nullptr) << "opening runs no program: the object is loaded on activation";
    EXPECT_EQ(Picture_GetBits(item->Presentation()), picture);
    std::vector<uint8_t> kept;
    item->SaveToBytes(kept);
    EXPECT_EQ(kept, storage);
    EXPECT_EQ(Save(*reopened), first) << "the second save writes the same bytes";

    // Activated, the object loads from the storage; unchanged, it saves the same storage.
    ASSERT_EQ(item->LoadObject(), 1);
    EXPECT_EQ(item->Type(), SVOleClientItem::Static);
    EXPECT_DOUBLE_EQ(item->HorizontalScale(), 1.0) << "the frame is the object's natural size";
    item->SaveToBytes(kept);
    EXPECT_EQ(kept, storage);

    const std::string xml = AsSVXML(first);
    // These hex digits are the eight-byte signature at the start of an OLE compound file.
    ASSERT_NE(xml.find(" OLEObject=\"D0CF11E0A1B11AE1"), std::string::npos) << xml.substr(0, 400);
    std::unique_ptr<Document> fromXml = Open(xml);
    ASSERT_EQ(Items(*fromXml).size(), 1u);
    Items(*fromXml)[0]->SaveToBytes(kept);
    EXPECT_EQ(kept, storage);
    EXPECT_EQ(AsSVXML(Save(*fromXml)), xml);
}

// An object whose own save fails fails the document's write, which reports it: nothing is
// written as if the object had been saved.
TEST_F(OleItemRoundTrip, AnObjectThatCannotSaveFailsTheWrite) {
    oletest::TinyClassScope tiny;
    ASSERT_TRUE(tiny.Registered());
    SVOleClientItem* item = Drawing_CreateOleClientItem(drawn_->CurrentDrawing(), -1);
    ASSERT_EQ(item->CreateNew(oletest::kTinyClass, OLERENDER_NONE, 0, nullptr), 1); // a new object is unsaved
    item->SetFrame(kFrame);
    oletest::Tiny().saveResult = STG_E_MEDIUMFULL;
    std::string bytes;
    VwOutStreamString stream(bytes);
    const OSErr status = Document_WriteSVXStream(Drawing_AllObjects(drawn_->CurrentDrawing(), false), &stream, nullptr);
    // Cleared before the second save below, which uses the same item and shows that a failed write
    // doesn't stop a later one.
    oletest::Tiny().saveResult = S_OK;
    EXPECT_EQ(status, ioErr);
    EXPECT_NE(Save(*drawn_).find(std::string("\x09\x80", 2)), std::string::npos) << "a save that works writes the item";
    // Removed while the test class is still registered, before its scope ends.
    item->Delete();
}

TEST_F(OleItemRoundTrip, BlocksWithoutAStorageOpenAsTheirPicturesAndAreKeptWithAWarning) {
    ASSERT_TRUE(DrawItemBesideABond());
    const std::string saved = Save(*drawn_);
    const size_t block = PropertyAt(saved, SVXProp::OLEObject);
    ASSERT_NE(block, std::string::npos);
    const bool longLength = saved.compare(block + 2, 2, "\xFF\xFF", 2) == 0;
    // A property is a 2-byte tag and a 2-byte length, then its data. A length of FFFF means the
    // real one follows in 4 more bytes, so the data starts at 2 + 2 + 4 = 8 instead of 4.
    const size_t data = block + (longLength ? 8 : 4);
    std::string badSignature = saved;
    badSignature[data] = 'X';
    std::string badSectors = saved;
    // Offset 0x1E of a compound file header holds the sector size as a power of two: 9 gives 512
    // bytes, while 30 claims a gigabyte.
    badSectors[data + 0x1E] = 30;
    std::string noStreams = saved;
    // Fills the 1,024 bytes after the 512-byte header and leaves the header intact. Like the other
    // two cases it keeps the length, so the enclosing record still parses.
    for (size_t i = data + 512; i < data + 1536; ++i)
        noStreams[i] = '\xFF';
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"not a compound file", badSignature},
        {"sector size", badSectors},
        {"sectors overwritten", noStreams},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, so the single alert counted below covers both opening and
        // the failed load.
        UiRecorder recorder;
        ScopedUiRecorder scope(recorder);
        auto document = std::make_unique<Document>();
        document->SuspendUndo();
        ASSERT_EQ(OpenInto(*document, c.bytes), 0) << "the rest of the document opens";
        EXPECT_EQ(document->CurrentDrawing()->KindList(SVObjectKind::Bond).size(), 1u);
        ASSERT_EQ(Items(*document).size(), 1u);
        EXPECT_TRUE(Items(*document)[0]->Presentation()) << "shown as its picture";
        EXPECT_EQ(Items(*document)[0]->LoadObject(), 0);
        ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
        EXPECT_EQ(recorder.events.back().text,
                  "Warning: An embedded object is damaged and cannot be opened; it is kept as its picture.");
        EXPECT_EQ(Save(*document), c.bytes) << "written back as it came";
    }
}

TEST_F(OleItemRoundTrip, MutatedItemStreamsOpenOrFail) {
    ASSERT_TRUE(DrawItemBesideABond());
    const std::string saved = Save(*drawn_);
    const size_t from = saved.find(std::string("\x09\x80", 2));
    ASSERT_NE(from, std::string::npos);
    UiRecorder recorder;
    ScopedUiRecorder scope(recorder);
    uint32_t seed = 2417;
    // A fixed seed makes each run try the same mutations. The low 8 bits are dropped because they
    // repeat quickly in this kind of generator.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFF; };
    int opened = 0, failed = 0;
    for (int round = 0; round < 300; ++round) {
        std::string bytes = saved;
        // Changes in the record's head (its tag, ID and first property's tag and length), in the
        // storage's header and first sectors, or anywhere after the record's start.
        const size_t block = PropertyAt(saved, SVXProp::OLEObject);
        // The round picks the region: round 4 gives 4 % 3 = 1, so its one to three changes fall in
        // the 1,600 bytes from the storage property's tag.
        const size_t start[] = {from, block, from}, span[] = {16, 1600, saved.size() - from};
        for (int k = 0, n = 1 + static_cast<int>(next() % 3); k < n; ++k)
            bytes[start[round % 3] + next() % span[round % 3]] = static_cast<char>(next() & 0xFF);
        auto document = std::make_unique<Document>();
        document->SuspendUndo();
        if (OpenInto(*document, bytes) != 0) {
            ++failed;
            continue;
        }
        ++opened;
        for (SVOleClientItem* item : Items(*document)) {
            EXPECT_LE(item->Frame().top, item->Frame().bottom) << round;
            // The result is ignored, since a damaged storage may or may not load; the calls only
            // have to return.
            item->LoadObject();
            std::vector<uint8_t> kept;
            item->SaveToBytes(kept);
        }
        // Save expects status 0, so whatever opened must also be writable.
        Save(*document);
    }
    // Both outcomes must occur, or the rounds would have exercised only one path.
    EXPECT_GT(opened, 0);
    EXPECT_GT(failed, 0);
    EXPECT_GT(recorder.Count(UiEvent::kAlert), 0u) << "some storages were damaged";
}

} // namespace
