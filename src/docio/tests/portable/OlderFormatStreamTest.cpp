// Reading streams of the older native format into plain records: version codes and byte orders,
// the fields each version carries, and damaged or short streams.
#include <gtest/gtest.h>

#include "framework/portable/OlderFormatStream.h"
#include "docio/tests/portable/OlderBytes.h"

using namespace older_test;

namespace {

// The storage starts with swapping on, which the tests here take to mean big-endian. The reader
// may change it, so the flag afterwards shows which byte order it settled on.
OSErr Read(const std::string& bytes, OlderFormatStream& out, bool* swapAfter = nullptr) {
    VwInStreamPtr stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    SvStorage storage(true);
    storage.SetStream(&stream);
    const OSErr status = OlderFormat_ReadStream(storage, out);
    if (swapAfter) *swapAfter = storage.Swap();
    return status;
}

// The bytes of a stream of one little-endian version '2' drawing of one atom.
std::string LittleEndianVersionTwo() {
    // The literals contain zero bytes, so each one is given with its length; without it the string
    // would stop at the first zero.
    std::string s("STR2", 4);
    // The header is four words: three zeros and then 2C 01, which is 0x012C = 300 with the low
    // byte first.
    for (int i = 0; i < 4; ++i)
        s += std::string(i == 3 ? "\x2C\x01" : "\0\0", 2);                // frame top 300
    s += std::string("\xFF\xFF", 2);                                      // pictures
    s += std::string("\xFF\xFF", 2);                                      // graphics
    s += std::string("\x0A\x00\x14\x00", 4) + std::string("\xFF\xFF", 2); // one atom (10, 20)
    s += std::string("\xFF\xFF", 2) + std::string("\xFF\xFF", 2);         // bonds, crossings
    s += std::string("\xFF\xFF", 2) + std::string("\xFF\xFF", 2);         // extra list, labels
    s += std::string("\0\0", 2);                                          // texts
    return s;
}

} // namespace

TEST(OlderFormatStream, VersionCodesInBothByteOrders) {
    struct Case {
        std::string head;
        OSErr status;
        char version;
        bool bigEndianAfter;
    };
    // '1' comes directly before the earliest version '2', and '[' directly after 'Z' in ASCII.
    // "ST" is too short to hold a version code, so it reports the end of the stream and not an
    // unknown version.
    const Case cases[] = {
        {"STRI", noErr, 'I', true},
        {"IRTS", noErr, 'I', true}, // the order this program's writer uses
        {std::string("SKLV\0\0STRG", 10), noErr, 'G', true},
        {std::string("VLKS\0\0GRTS", 10), noErr, 'G', true},
        {"2RTS", noErr, '2', true},
        {"STR2", noErr, '2', false}, // the one version written the other way round
        {"STR1", kOlderFormatUnknownVersion, 0, true},
        {"STR[", kOlderFormatUnknownVersion, 0, true},
        {"ABCD", kOlderFormatUnknownVersion, 0, true},
        {"ST", eofErr, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        Stream s;
        std::string bytes = c.head;
        if (c.status == noErr && c.version != '2') {
            s.version = c.version;
            s.signature = false;
            // Dropping four bytes removes "STR" and the version, so the head of the case takes
            // their place. This needs the signature switched off, as it would otherwise be what
            // gets cut.
            bytes += s.Build().substr(4);
        } else if (c.status == noErr) {
            // The empty version '2' body consists of the words 0 and 0xFFFF, which read the same
            // in either byte order. The same bytes therefore serve both "2RTS" and "STR2".
            s.version = '2';
            s.signature = false;
            bytes += s.Build().substr(4);
        }
        OlderFormatStream out;
        bool big = true;
        const OSErr status = Read(bytes, out, &big);
        EXPECT_EQ(status, c.status);
        // After a refused head there is no version or byte order to compare.
        if (c.status != noErr) continue;
        EXPECT_EQ(out.version, c.version);
        EXPECT_EQ(big, c.bigEndianAfter);
    }
}

TEST(OlderFormatStream, LittleEndianVersionTwoReadsItsAtoms) {
    OlderFormatStream out;
    ASSERT_EQ(Read(LittleEndianVersionTwo(), out), noErr);
    EXPECT_EQ(out.version, '2');
    EXPECT_EQ(out.header.frame.top, 300);
    ASSERT_EQ(out.atoms.size(), 1u);
    EXPECT_EQ(out.atoms[0].position, (Point{10, 20}));
}

TEST(OlderFormatStream, HeaderWrittenTheOtherWayRoundSwitchesTheByteOrder) {
    // A version 'C' stream written little-endian after its version code: a bond spacing of 20
    // reads as 5120 and shows the order; the single bytes stay as they are.
    std::string s("STRC", 4);
    const auto le = [&s](int v) {
        s.push_back(static_cast<char>(v & 0xFF)), s.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    for (int v : {0, 0, 200, 300, 3, 10, 4, 12, 120, 20, 40, 360, 40, 20, 3})
        le(v);
    s += std::string("\x01\x00\x02\x00", 4); // caption justification, fractional widths, faces
    le(50);                                  // hash spacing
    // Seven end marks are enough: version 'C' has no query lists, and empty lists carry no colour
    // runs.
    for (int list = 0; list < 7; ++list)
        le(0xFFFF); // pictures, graphics, curves, atoms, bonds, crossings, labels
    le(0);          // texts
    OlderFormatStream out;
    bool swapAfter = true;
    ASSERT_EQ(Read(s, out, &swapAfter), noErr);
    EXPECT_FALSE(swapAfter);
    EXPECT_EQ(out.header.bondSpacing, 20);
    // The caption font stands before the bond spacing in the stream. Getting 4 and not 1024 shows
    // that words in front of the telling field come out in the right order too.
    EXPECT_EQ(out.header.captionFont, 4);
    EXPECT_EQ(out.header.bondLength, 360);
    EXPECT_EQ(out.header.hashSpacing, 50);
    EXPECT_EQ(out.header.captionJustification, 1);
    EXPECT_EQ(out.header.labelFace, 2);
}

TEST(OlderFormatStream, EveryListOfTheLaterVersions) {
    Stream s = SmallStream('I');
    s.pictures = {{2, "abc"}};
    s.graphics = {{61, 10, 20, 30, 40, 1, 5}, {2, 0, 0, 0, 50}};
    s.graphicColors = {{4, 1}, {5, -1}};
    s.curves = {{{{0, 0}, {10, 10}, {20, 0}}, 0, 2, 3}};
    s.atoms.push_back({300, 300, 1, 7});
    s.atomQueries = {{2, {3, 0x0102, 0x0200, 0x0003, 0x0500, 0x0004 * 256 + 5 * 4 + 1}}};
    // The first pair covers atoms 0 and 1 with colour 3, the second covers atom 2 with colour 4.
    s.atomColors = {{3, 2}, {4, 3}};
    s.bonds.push_back({1, 2, 2, 0, 4});
    // One word holds both parts of a bond query: 0x0203 is read as 2 and 3.
    s.bondQueries = {{1, 0x0203}};
    s.crossings = {{1, 0}};
    s.fonts = {{3, "Arial"}, {21, "Symbol"}};
    s.colors = {{0, 0, 0}, {65535, 0, 0}, {0, 0, 65535}};
    s.texts[1].lineStarts = {0, 3};
    s.texts[1].top = 170, s.texts[1].left = 140, s.texts[1].bottom = 200, s.texts[1].right = 260;
    s.texts[1].wrap = 90, s.texts[1].lineHeight = 2, s.texts[1].rotation = 45;

    OlderFormatStream out;
    ASSERT_EQ(Read(s.Build(), out), noErr);
    ASSERT_EQ(out.pictures.size(), 1u);
    EXPECT_EQ(out.pictures[0].data, "abc");
    EXPECT_EQ(out.pictures[0].group, 2);
    EXPECT_EQ(out.pictures[0].frame.bottom, 110);
    ASSERT_EQ(out.graphics.size(), 2u);
    EXPECT_EQ(out.graphics[0].first, (Point{10, 20})); // from 'D' on kind 61 keeps its order
    EXPECT_EQ(out.graphics[0].group, 1);
    EXPECT_EQ(out.graphics[0].z, 5);
    EXPECT_EQ(out.graphics[0].color, 4);
    EXPECT_EQ(out.graphics[1].color, 5);
    ASSERT_EQ(out.curves.size(), 1u);
    EXPECT_EQ(out.curves[0].points.size(), 3u);
    EXPECT_EQ(out.curves[0].kind, 3);
    ASSERT_EQ(out.atoms.size(), 3u);
    EXPECT_EQ(out.atoms[2].group, 1);
    EXPECT_EQ(out.atoms[2].z, 7);
    EXPECT_EQ(out.atoms[0].color, 3);
    EXPECT_EQ(out.atoms[2].color, 4);
    ASSERT_TRUE(out.atoms[2].hasQuery);
    // Six words become twelve bytes. The first gives its low byte, 3, and the next four are split
    // into high and low bytes. The last is 0x0415: its high byte gives 4, and the low byte 21 is
    // split into 21 / 4 = 5 and the remainder 1.
    EXPECT_EQ(out.atoms[2].query, (std::array<uint8_t, 12>{3, 1, 2, 2, 0, 0, 3, 5, 0, 4, 5, 1}));
    EXPECT_FALSE(out.atoms[0].hasQuery);
    ASSERT_EQ(out.bonds.size(), 2u);
    EXPECT_EQ(out.bonds[1].order, 2);
    EXPECT_EQ(out.bonds[1].z, 4);
    EXPECT_TRUE(out.bonds[1].hasQuery);
    EXPECT_EQ(out.bonds[1].query1, 2);
    EXPECT_EQ(out.bonds[1].query2, 3);
    EXPECT_EQ(out.crossings, (std::vector<std::pair<int16_t, int16_t>>{{1, 0}}));
    ASSERT_EQ(out.labels.size(), 1u);
    EXPECT_EQ(out.labels[0].characters, "OH");
    ASSERT_EQ(out.texts.size(), 2u);
    EXPECT_EQ(out.texts[0].atom, 0);
    EXPECT_EQ(out.texts[1].atom, -1);
    EXPECT_EQ(out.texts[1].characters, "Ethanol");
    EXPECT_EQ(out.texts[1].runs[0].face, 1);
    EXPECT_EQ(out.texts[1].wrapWidth, 90);
    EXPECT_EQ(out.texts[1].rotation, 45);
    EXPECT_EQ(out.texts[1].lineStarts, (std::vector<int16_t>{0, 3}));
    EXPECT_EQ(out.texts[1].bounds.right, 260);
    ASSERT_EQ(out.fonts.size(), 2u);
    EXPECT_EQ(out.fonts[1].name, "Symbol");
    ASSERT_EQ(out.colors.size(), 3u);
    EXPECT_EQ(out.colors[1], (RGBColor{65535, 0, 0}));
}

TEST(OlderFormatStream, FieldsOfTheEarlyVersions) {
    // Version 'B': graphics without z-order, kind 61 stored the other way round, no font table,
    // and no label records among the texts.
    Stream s = SmallStream('B');
    s.graphics = {{61, 10, 20, 30, 40, 1}};
    OlderFormatStream out;
    ASSERT_EQ(Read(s.Build(), out), noErr);
    ASSERT_EQ(out.graphics.size(), 1u);
    EXPECT_EQ(out.graphics[0].first, (Point{30, 40}));
    EXPECT_EQ(out.graphics[0].second, (Point{10, 20}));
    EXPECT_EQ(out.graphics[0].group, 1);
    ASSERT_EQ(out.texts.size(), 1u);
    EXPECT_EQ(out.texts[0].characters, "Ethanol");
    EXPECT_FALSE(out.header.hasHashSpacing);
    EXPECT_FALSE(out.header.hasColors);

    // A version '6' curve of three stored points gets an end point beyond each side.
    Stream six = SmallStream('6');
    six.curves = {{{{0, 0}, {10, 10}, {20, 0}}}};
    ASSERT_EQ(Read(six.Build(), out), noErr);
    ASSERT_EQ(out.curves.size(), 1u);
    // Each added point mirrors the inner neighbour across the end point: 2 * (0, 0) - (10, 10) =
    // (-10, -10) and 2 * (20, 0) - (10, 10) = (30, -10).
    EXPECT_EQ(out.curves[0].points, (std::vector<Point>{{-10, -10}, {0, 0}, {10, 10}, {20, 0}, {30, -10}}));

    // Version '3': no curves, the extra list, no group numbers before '4'.
    Stream three = SmallStream('3');
    // The writer leaves the group out before '4', so the 9 never reaches the stream and the reader
    // has to supply 0.
    three.atoms[0].group = 9;
    ASSERT_EQ(Read(three.Build(), out), noErr);
    EXPECT_EQ(out.atoms.size(), 2u);
    EXPECT_EQ(out.atoms[0].group, 0);
    // The same record held a curve from the previous read, so this also shows that a new read does
    // not keep old lists.
    EXPECT_TRUE(out.curves.empty());
    EXPECT_EQ(out.texts.size(), 1u);
}

TEST(OlderFormatStream, RunSizesOutsideTheByteRangeMarkTheExchangedOrder) {
    Stream s = SmallStream('H');
    // 0x0100 is 256, more than a byte can hold, and that is what the reader goes by. The ordinary
    // size 12 in the second stream clears the flag again.
    s.texts[1].runs = {{0, 3, 12, 0x0100, 3}}; // the size word holds the face 1 and the face byte the size 12
    OlderFormatStream out;
    ASSERT_EQ(Read(s.Build(), out), noErr);
    EXPECT_TRUE(out.sizeAndFaceExchanged);
    Stream plain = SmallStream('H');
    ASSERT_EQ(Read(plain.Build(), out), noErr);
    EXPECT_FALSE(out.sizeAndFaceExchanged);
}

TEST(OlderFormatStream, LabelRecordOfAnAtomWithoutLabelIsPassedOver) {
    Stream s = SmallStream('I');
    Text stray;
    stray.atom = 1; // atom 1 has no label
    stray.runs = {{0, 3, 0, 10, 3}, {1, 3, 1, 10, 3}};
    // Two runs and three line starts give the record a variable length. It has to be consumed
    // completely, or the label record and the caption behind it would be read from the wrong
    // place.
    stray.lineStarts = {0, 1, 2};
    s.texts.insert(s.texts.begin(), stray);
    OlderFormatStream out;
    ASSERT_EQ(Read(s.Build(), out), noErr);
    ASSERT_EQ(out.texts.size(), 2u);
    EXPECT_EQ(out.texts[1].characters, "Ethanol");
}

TEST(OlderFormatStream, DamagedStreamsAreRefused) {
    struct Case {
        const char* what;
        Stream stream;
        OSErr status;
    };
    Stream farAtom = SmallStream('I');
    farAtom.bonds = {{0, 5}};
    Stream selfBond = SmallStream('I');
    selfBond.bonds = {{1, 1}};
    Stream negativeAtom = SmallStream('I');
    // The number is -2 because -1 as the first word would be taken for the end of the bond list.
    negativeAtom.bonds = {{-2, 1}};
    Stream runCount = SmallStream('I');
    // 32767 runs of ten bytes would need 327670 bytes, far more than the stream has, so the read
    // must end with a status and not with missing runs.
    runCount.texts[1].storedRunCount = 0x7FFF;
    Stream negativeRuns = SmallStream('I');
    negativeRuns.texts[1].storedRunCount = -16;
    Stream oldRuns = SmallStream('A');
    // Version 'A' still uses the runs of twenty bytes, so 3000 of them would need 60000 bytes.
    oldRuns.texts[1].storedRunCount = 3000;
    const Case cases[] = {
        {"bond to an atom beyond the list", farAtom, kOlderFormatBadAtomNumber},
        {"bond from an atom to itself", selfBond, kOlderFormatBadAtomNumber},
        {"bond to a negative atom number", negativeAtom, kOlderFormatBadAtomNumber},
        {"more runs than the stream holds", runCount, eofErr},
        {"a negative run count", negativeRuns, paramErr},
        {"more text style records than the stream holds", oldRuns, eofErr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OlderFormatStream out;
        EXPECT_EQ(Read(c.stream.Build(), out), c.status);
    }
}

// The stream ends with the colour table, so even the loss of its last byte cuts a field. Reading
// the whole stream at the end shows that the failures come from the missing bytes.
TEST(OlderFormatStream, EveryTruncationEndsWithAStatus) {
    Stream s = SmallStream('I');
    s.pictures = {{0, "abcd"}};
    s.curves = {{{{0, 0}, {10, 10}}}};
    s.fonts = {{3, "Arial"}};
    s.colors = {{1, 2, 3}};
    const std::string whole = s.Build();
    for (size_t length = 0; length < whole.size(); ++length) {
        OlderFormatStream out;
        EXPECT_NE(Read(whole.substr(0, length), out), noErr) << length;
    }
    OlderFormatStream out;
    EXPECT_EQ(Read(whole, out), noErr);
}

TEST(OlderFormatStream, VersionTwoBondLengthIsTheMedianStoredLength) {
    OlderFormatStream s;
    s.atoms = {{{0, 0}}, {{0, 300}}, {{400, 0}}, {{0, 1000}}};
    // Without bonds there is nothing to measure, and the result is 0.
    EXPECT_EQ(OlderFormat_EstimateBondLength(s), 0.0);
    s.bonds = {{0, 1}, {0, 2}, {0, 3}};
    // The stored lengths are 300, 400 and 1000. The median 400 ignores the one long bond, which
    // would pull the mean up to about 567.
    EXPECT_DOUBLE_EQ(OlderFormat_EstimateBondLength(s), 400.0);
}

TEST(OlderFormatStream, ColorTableMergesIntoThePalette) {
    const RGBColor black{0, 0, 0}, white{65535, 65535, 65535}, red{65535, 0, 0}, green{0, 65535, 0},
        blue{0, 0, 65535};
    const std::vector<RGBColor> palette{white, black, white, black, red};
    std::vector<RGBColor> added;
    // Entry 0 is the default colour; red is found at 4; green is used and added; blue unused.
    const std::vector<int16_t> remap =
        OlderFormat_MergeColors(palette, {black, red, green, blue}, {false, true, true, false}, added);
    // Green gets 5, the first index after the five palette entries. Blue is not used, so it is not
    // added and maps to the default colour 3. Black also maps to 3, although the palette holds it
    // at 1 as well.
    EXPECT_EQ(remap, (std::vector<int16_t>{3, 4, 5, 3}));
    EXPECT_EQ(added, (std::vector<RGBColor>{green}));

    struct Entry {
        int16_t index;
        size_t table;
        int32_t entry;
    };
    // Stored colours start at 3, so index 4 is entry 1. Index 5 would be entry 2 of a table of two
    // and gives -1, as do indices below 3. Index 30 would be entry 27 of 40 and still gives -1, so
    // the table size is not the sole limit.
    for (const Entry& e : {Entry{3, 2, 0}, Entry{4, 2, 1}, Entry{5, 2, -1}, Entry{2, 5, -1}, Entry{-1, 5, -1},
                           Entry{30, 40, -1}})
        EXPECT_EQ(OlderFormat_ColorEntry(e.index, e.table), e.entry) << e.index;
}
