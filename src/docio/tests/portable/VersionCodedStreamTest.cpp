// Reading version-coded documents into plain records: the accepted codes, the fields of the
// versions, the rules for older bond and graphic codes, and damaged or short documents.
#include <gtest/gtest.h>

#include "framework/portable/OlderFormatStream.h"
#include "docio/portable/VersionCodedStream.h"
#include "docio/tests/portable/OlderBytes.h"
#include "framework/portable/PictForm.h"

using namespace older_test;

namespace {

// Reads a document from memory. The storage swaps, since these documents are big-endian. The
// stream is declared before the storage, so it outlives the storage that was handed its address.
OSErr Read(const std::string& bytes, VersionCodedDocument& out) {
    VwInStreamPtr stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    SvStorage storage(true);
    storage.SetStream(&stream);
    return VersionCoded_ReadStream(storage, out);
}

// The common drawing: three atoms, two bonds, one graphic and one caption. The tests change single
// fields of it, and many of their expected values rest on these counts, such as the lengths of the
// colour lists and the first index that is out of range.
VersionCoded Drawn(int version) {
    VersionCoded d;
    d.version = version;
    d.atoms = {{100, 100, 7, 0, "OH"}, {100, 460, 1, 0, ""}, {400, 460, 1, 0, ""}};
    // Atoms are named by their zero-based place in the list above. The second bond adds its order,
    // 2, and its display, 0.
    d.bonds = {{0, 1}, {1, 2, 2, 0}};
    d.graphics = {{1, 30, 50, 30, 400}};
    VersionCoded::VText caption;
    caption.code = 7;
    caption.characters = "Ethanol";
    caption.runs = {{0, 3, 1, 12, 3}};
    caption.v = 180, caption.h = 150;
    d.texts = {caption};
    return d;
}

} // namespace

TEST(VersionCodedStream, AcceptedCodes) {
    struct Case {
        char second;
        bool accepted;
    };
    for (const Case& c : {Case{'1', true}, Case{'0', false}, Case{'Q', true}, Case{'R', false},
                          Case{'S', false}, Case{'T', true}, Case{'a', true}, Case{'b', false}})
        EXPECT_EQ(VersionCoded_IsAccepted(VersionCode(c.second)), c.accepted) << c.second;
    // A code is the two leading characters read as a big-endian number: 'V' is 86, so "V1" is 86 *
    // 256 + 49 = 22065 and "Va" ends in 97, giving 22113.
    EXPECT_EQ(VersionCode('1'), 22065);
    EXPECT_EQ(VersionCode('a'), 22113);
    VersionCodedDocument out;
    EXPECT_EQ(Read("VR", out), kVersionCodedUnknownVersion);
    EXPECT_EQ(Read("Vb\0\0", out), kVersionCodedUnknownVersion);
    // A single byte cannot hold a code; it gets the unknown-version status, not an end-of-file
    // one.
    EXPECT_EQ(Read("V", out), kVersionCodedUnknownVersion);
}

TEST(VersionCodedStream, LatestVersionWithEverySection) {
    VersionCoded d = Drawn(22113);
    // This version stores the largest group number, and no object may exceed it, so the maximum
    // has to be raised along with the group of the atom below.
    d.maxGroup = 4;
    d.atoms[2].group = 4;
    d.crossings = {{1, 0}};
    d.curves = {{{{0, 0}, {50, 50}, {0, 100}}, 2, 0, 3}};
    d.texts[0].lineStarts = {0, 0};
    d.texts[0].top = 170, d.texts[0].left = 140, d.texts[0].bottom = 200, d.texts[0].right = 260;
    d.texts[0].wrap = 90, d.texts[0].lineHeight = 2;
    VersionCoded::VText label;
    // A negative code ties the text to an atom instead of making it a free caption. The damaged
    // cases use -9 for an atom that does not exist.
    label.code = -1;
    label.runs = {{0, 3, 0, 200, 5}};
    d.texts.push_back(label);
    // Each pair is a colour and the index where its run ends, not a length. Colour 4 ends at 1 and
    // covers atom 0; the end of -1 means the rest of the list, giving 4, 5, 5.
    d.colors[0] = {{4, 1}, {5, -1}};
    // As a signed 16-bit value 0x8000 is negative, so this end too fills the list to its last
    // entry.
    d.colors[3] = {{6, 0x8000}};
    // All four entries are expected back, the {9, 0} among them: the reader keeps the list without
    // dropping entries.
    d.order = {{1, 0}, {0, 2}, {2, 0}, {9, 0}};
    d.fonts = {{3, "Arial"}};
    d.margins[1] = 360;
    d.table = {{65535, 0, 0}};
    VersionCodedDocument out;
    const std::string bytes = d.Build();
    ASSERT_EQ(Read(bytes, out), noErr);
    ASSERT_EQ(out.drawings.size(), 1u);
    const VersionCodedDrawing& s = out.drawings[0];
    EXPECT_EQ(s.maxGroup, 4);
    ASSERT_EQ(s.atoms.size(), 3u);
    EXPECT_EQ(s.atoms[0].label, "OH");
    EXPECT_EQ(s.atoms[0].nodeType, 7);
    EXPECT_EQ(s.atoms[2].group, 4);
    ASSERT_EQ(s.bonds.size(), 2u);
    EXPECT_EQ(s.bonds[1].order, 2);
    EXPECT_EQ(s.crossings, (std::vector<std::pair<int16_t, int16_t>>{{1, 0}}));
    ASSERT_EQ(s.curves.size(), 1u);
    EXPECT_EQ(s.curves[0].type, 3);
    EXPECT_EQ(s.curves[0].group, 2);
    ASSERT_EQ(s.texts.size(), 2u);
    EXPECT_EQ(s.texts[0].characters, "Ethanol");
    EXPECT_TRUE(s.texts[0].hasFrame);
    EXPECT_EQ(s.texts[0].frame.right, 260);
    EXPECT_EQ(s.texts[0].lineStarts, (std::vector<int16_t>{0, 0}));
    EXPECT_EQ(s.texts[0].wrapWidth, 90);
    EXPECT_FALSE(s.texts[0].textStyleRuns);
    EXPECT_EQ(s.texts[1].runs[0].color, 5);
    EXPECT_EQ(s.colors[0], (std::vector<int16_t>{4, 5, 5}));
    // No runs were given for the bonds, so both have the default colour 3.
    EXPECT_EQ(s.colors[1], (std::vector<int16_t>{3, 3}));
    EXPECT_EQ(s.colors[3], (std::vector<int16_t>{6}));
    EXPECT_EQ(s.order.size(), 4u);
    ASSERT_TRUE(out.fonts.has_value());
    EXPECT_EQ(out.printRecord.size(), 120u);
    EXPECT_TRUE(out.hasMargins);
    EXPECT_EQ(out.margins[1], 360);
    // What follows is the colour table: one entry, then the settings.
    ASSERT_LT(out.tailOffset, bytes.size());
    // The tail offset must point at the count of the colour table, a big-endian 1, and not past
    // it, because whoever reads the tail starts from there.
    EXPECT_EQ(bytes.substr(out.tailOffset, 2), std::string("\0\x01", 2));
}

TEST(VersionCodedStream, RulesOfTheOlderVersions) {
    // 22070: an order-1 bond with display 9 has the later display 12; a double bond with a low
    // display bit gains 7; a display byte of 255 makes no bond; node types are words; a text
    // has the oldest layout.
    VersionCoded d = Drawn(22070);
    // The three bonds meet one rule each: display 9 becomes 12, display 1 on the double bond
    // becomes 1 + 7 = 8, and display 255 leaves an entry of order 0. That entry stays in the list,
    // so the places of other bonds do not shift.
    d.bonds = {{0, 1, 1, 9}, {1, 2, 2, 1}, {0, 2, 1, 255}};
    d.chargeMarks = {{1, 25}};
    VersionCodedDocument out;
    ASSERT_EQ(Read(d.Build(), out), noErr);
    // This refers into out, which is read again further down for the grid; it must not be used
    // after that second read.
    const VersionCodedDrawing& s = out.drawings[0];
    ASSERT_EQ(s.bonds.size(), 3u);
    EXPECT_EQ(s.bonds[0].display, 12);
    EXPECT_EQ(s.bonds[1].display, 8);
    EXPECT_EQ(s.bonds[2].order, 0);
    ASSERT_EQ(s.chargeMarks.size(), 1u);
    EXPECT_EQ(s.chargeMarks[0].offset, 25);
    EXPECT_EQ(s.atoms[0].nodeType, 7);
    ASSERT_EQ(s.texts.size(), 1u);
    EXPECT_TRUE(s.texts[0].textStyleRuns);
    EXPECT_FALSE(s.texts[0].hasPosition);
    EXPECT_EQ(s.texts[0].runs[0].size, 12);
    EXPECT_EQ(out.printRecord.size(), 120u);
    EXPECT_FALSE(out.hasMargins);
    // Before the colour lists every object has the default colour.
    EXPECT_EQ(s.colors[0], (std::vector<int16_t>(3, 3)));

    // A template grid of two cells is two drawing sections.
    VersionCoded grid = Drawn(22105);
    // One row by two columns makes two cells, so the document needs two drawing sections: the
    // usual one and the extra one asked for below.
    grid.paneHeight = 80, grid.rows = 1, grid.columns = 2, grid.cellFirst = 200, grid.cellSecond = 150;
    grid.extraSections = 1;
    ASSERT_EQ(Read(grid.Build(), out), noErr);
    // The same out already held one drawing from the first read. Finding 2 and not 3 shows that a
    // read replaces the earlier contents.
    EXPECT_EQ(out.drawings.size(), 2u);
    EXPECT_EQ(out.columns, 2);
}

TEST(VersionCodedStream, DamagedDocumentsAreRefused) {
    struct Case {
        const char* what;
        VersionCoded document;
        OSErr status;
    };
    VersionCoded group = Drawn(22105);
    // Version 22105 is held to a fixed limit of 1000, so 1001 is the first number refused. The
    // next case uses 22113, where a group of 3 breaks the stored maximum of 2.
    group.atoms[0].group = 1001;
    VersionCoded maxGroup = Drawn(22113);
    maxGroup.maxGroup = 2;
    maxGroup.graphics[0].group = 3;
    VersionCoded display = Drawn(22105);
    display.bonds[0].display = 18;
    VersionCoded atom = Drawn(22105);
    // The atoms are 0 to 2, so 3 is the first index beyond the list; this catches a check that is
    // off by one.
    atom.bonds[0].a2 = 3;
    VersionCoded self = Drawn(22105);
    self.bonds[0].a2 = 0;
    VersionCoded crossing = Drawn(22105);
    // With two bonds, 2 is the first bad index. Crossings have a status of their own, apart from
    // the general one for damage.
    crossing.crossings = {{0, 2}};
    VersionCoded stalled = Drawn(22105);
    // Both runs end at 1, so the second covers nothing. Each run must end after the one before it.
    stalled.colors[0] = {{4, 1}, {5, 1}};
    VersionCoded beyond = Drawn(22105);
    // There are only two bonds, and a run ending at 5 would fill entries that do not exist.
    beyond.colors[1] = {{4, 5}};
    VersionCoded label = Drawn(22105);
    VersionCoded::VText stray;
    stray.code = -9;
    label.texts.push_back(stray);
    VersionCoded grid = Drawn(22105);
    // Each factor is harmless alone, but 200 * 200 is 40000, more than a signed 16-bit value
    // holds, so the product has to be formed and checked in a wider type.
    grid.paneHeight = 80, grid.rows = 200, grid.columns = 200;
    const Case cases[] = {
        {"group number above 1000", group, kVersionCodedDamaged},
        {"group number above the stored maximum", maxGroup, kVersionCodedDamaged},
        {"single bond display beyond 17", display, kVersionCodedDamaged},
        {"bond to an atom beyond the list", atom, kVersionCodedDamaged},
        {"bond from an atom to itself", self, kVersionCodedDamaged},
        {"crossing of a bond beyond the list", crossing, kVersionCodedBadCrossing},
        {"colour run that does not advance", stalled, kVersionCodedDamaged},
        {"colour run beyond the list", beyond, kVersionCodedDamaged},
        {"label text of an atom beyond the list", label, kVersionCodedDamaged},
        {"template grid of forty thousand cells", grid, kVersionCodedDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VersionCodedDocument out;
        EXPECT_EQ(Read(c.document.Build(), out), c.status);
    }
}

TEST(VersionCodedStream, EveryTruncationEndsWithAStatus) {
    // The three versions differ in their layouts, so cutting each of them at every length reaches
    // the end-of-data checks of different fields.
    for (int version : {22070, 22090, 22113}) {
        SCOPED_TRACE(version);
        VersionCoded d = Drawn(version);
        d.curves = {{{{0, 0}, {50, 50}}}};
        const std::string whole = d.Build();
        VersionCodedDocument out;
        ASSERT_EQ(Read(whole, out), noErr);
        // Copied before the loop because every read in it writes to the same out and may change
        // tailOffset. A document of exactly this length holds all the reader needs, so the loop
        // stops one byte short of it.
        const size_t end = out.tailOffset; // the colour table and the settings are read later
        for (size_t length = 0; length < end; ++length)
            EXPECT_NE(Read(whole.substr(0, length), out), noErr) << length;
    }
}

// The pictures of the document are PICTs whose length leads their record; their metafile bits
// come back through the PICT reader, for the versions with 16-bit and with 32-bit lengths.
TEST(VersionCodedStream, PictureRecordsCarryTheirPict) {
    std::string pict;
    SvOutStorageString writer(pict, true);
    // The length is given because the bits contain zero bytes, at which a plain literal would end:
    // 6 header bytes and 8 letters make 14.
    const std::string bits("\x01\x00\x09\x00\x00\x03metafile", 14);
    ASSERT_EQ(PictForm_Write(writer, bits, Rect{0, 0, 40, 60}), noErr);
    for (int version : {22090, 22105, 22113}) {
        SCOPED_TRACE(version);
        VersionCoded d = Drawn(version);
        // The second picture has no data. It must still give a record with empty data, and being
        // found at all shows that the first record was consumed to its exact end.
        d.pictures = {{0, 100, 200, 700, 1100, pict}, {0, 0, 0, 10, 10, ""}};
        VersionCodedDocument out;
        ASSERT_EQ(Read(d.Build(), out), noErr);
        const std::vector<VersionCodedPicture>& pictures = out.drawings[0].pictures;
        ASSERT_EQ(pictures.size(), 2u);
        EXPECT_EQ(pictures[0].bounds.bottom, 700);
        EXPECT_EQ(pictures[0].bounds.right, 1100);
        EXPECT_TRUE(pictures[1].data.empty());
        // The reader works on the bytes held by the document, so out must outlive it. It swaps as
        // the writer above did.
        SvInStoragePtr reader(pictures[0].data.data(), static_cast<uint32_t>(pictures[0].data.size()), true);
        PictFormContents read;
        ASSERT_EQ(PictForm_Read(reader, static_cast<uint32_t>(pictures[0].data.size()), read), noErr);
        EXPECT_FALSE(read.foreign);
        EXPECT_TRUE(read.bits == bits);
        // This is the frame stored inside the PICT, 60 wide as written, and it is independent of
        // the 1100 in the bounds of the record around it.
        EXPECT_EQ(read.frame.right, 60);
    }
}
