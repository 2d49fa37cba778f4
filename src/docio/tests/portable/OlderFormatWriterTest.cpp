// Writing the older native format: the bytes of its head, the colour runs, the colour table
// without a palette, and streams that read back as written; what the format cannot hold (the
// end mark as a coordinate, coordinates beyond 16 bits, long labels, characters without a
// Macintosh equivalent) is refused or cut, never written to desynchronise the stream.
#include <gtest/gtest.h>

#include "docio/portable/OlderFormatWriter.h"

namespace {

// Clearing the string first lets a caller reuse it between writes and take an empty string after a
// refusal as proof that nothing was written. Without a notes argument the notes go to a local and
// are lost.
OSErr Write(const OlderFormatOut& out, std::string& bytes, OlderFormatWriteNotes* notes = nullptr) {
    bytes.clear();
    SvOutStorageString storage(bytes, false);
    OlderFormatWriteNotes local;
    return OlderFormat_WriteStream(storage, out, notes ? *notes : local);
}

// The size goes to the stream as 32 bits, and the storage holds a pointer to a stream on this
// function's stack. Both end on return, so only what the reader has put into the caller's
// structure remains.
OSErr ReadWritten(const std::string& bytes, OlderFormatStream& in) {
    VwInStreamPtr stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    SvStorage storage(true);
    storage.SetStream(&stream);
    return OlderFormat_ReadStream(storage, in);
}

// One run starting at character 0 covers the whole text, whatever its length, so callers can pass
// 2 or 300 characters and still have a style for each of them.
SvStyledText Plain(const std::string& characters) {
    SvStyledText text;
    text.bytes = characters;
    text.runs.push_back(SvTextRun{0, 3, 150, 0});
    return text;
}

// Two atoms of an OH bond, a label on the oxygen, an arrow, a curve and a caption of two runs.
OlderFormatOut Drawing(char version) {
    OlderFormatOut out;
    out.version = version;
    // Rect takes top, left, bottom, right, and Point takes v before h. The arrow's end at
    // Point{100, 400} therefore reads back with h 400.
    out.header.frame = Rect{10, 20, 400, 600};
    out.header.labelFont = 3, out.header.labelSize = 10, out.header.captionFont = 3,
    out.header.captionSize = 12;
    out.header.chainAngle = 120, out.header.bondSpacing = 18, out.header.bondLength = 360;
    out.header.lineWidth = 20, out.header.hashSpacing = 40;
    out.header.foreground = RGBColor{0, 0, 65535};
    out.hitTolerance = 3;
    OlderFormatGraphic arrow;
    arrow.kind = 2, arrow.first = Point{100, 100}, arrow.second = Point{100, 400}, arrow.z = 4,
    arrow.color = 3;
    out.graphics.push_back(arrow);
    OlderFormatCurve curve;
    curve.kind = 1, curve.points = {{0, 0}, {30, 40}, {60, 0}}, curve.z = 5, curve.color = 4;
    out.curves.push_back(curve);
    OlderFormatAtom carbon, oxygen;
    carbon.position = Point{200, 200}, carbon.z = 1, carbon.color = 3;
    oxygen.position = Point{200, 560}, oxygen.z = 2, oxygen.color = 5;
    // Only version 'I' gets the query fields here. The round trip expects the atom and the bond to
    // come back without a query in 'G' and 'H'.
    if (version == 'I') {
        oxygen.hasQuery = true;
        // The values nearly all differ, so a query read back shifted by one place or with two
        // entries swapped would not compare equal.
        oxygen.query = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 3};
    }
    out.atoms = {carbon, oxygen};
    OlderFormatBond bond;
    // Bonds name their atoms by index from 0. With two atoms in the list, 0 and 1 are the valid
    // ends and 2 is the first one refused.
    bond.atom1 = 0, bond.atom2 = 1, bond.order = 2, bond.type = 1, bond.z = 3, bond.color = 3;
    bond.hasQuery = version == 'I', bond.query1 = 4, bond.query2 = 2;
    out.bonds.push_back(bond);
    out.labels.push_back(OlderFormatLabelOut{1, 7, Plain("OH")});
    OlderFormatTextOut label;
    // This record has no characters of its own: "OH" travels in the label list, tied to the same
    // atom index 1. The caption below carries its text itself.
    label.record.atom = 1, label.record.anchor = Point{205, 555}, label.record.z = 6;
    label.record.runs.push_back(OlderFormatRun{0, 3, 10, 3, 0});
    out.texts.push_back(label);
    OlderFormatTextOut caption;
    caption.record.anchor = Point{300, 100}, caption.record.z = 7, caption.record.justification = 1;
    // The second run starts at 7, the index of the "3" in "Phenol 3", and differs from the first
    // in colour and face, so the reader must return two separate runs.
    caption.record.runs = {OlderFormatRun{0, 3, 12, 3, 0}, OlderFormatRun{7, 3, 12, 4, 1}};
    caption.record.bounds = Rect{290, 100, 310, 180};
    caption.text = Plain("Phenol 3");
    out.texts.push_back(caption);
    out.fonts.push_back(OlderFormatFont{3, "Arial"});
    out.hasPalette = true;
    out.colors = {RGBColor{0, 0, 0}, RGBColor{65535, 0, 0}, RGBColor{0, 32768, 0}};
    return out;
}

} // namespace

TEST(OlderFormatWriter, HeadIsTheReversedSignatureAndVersionCode) {
    for (char version : {'G', 'H', 'I'}) {
        std::string bytes;
        ASSERT_EQ(Write(Drawing(version), bytes), noErr);
        // The explicit length 6 keeps the two zero bytes, at which a plain C string would end. Six
        // bytes, the version letter and "RTS" make up the ten compared.
        EXPECT_EQ(bytes.substr(0, 10), std::string("VLKS\0\0", 6) + version + "RTS");
        // The frame follows, big-endian: top 10, left 20.
        EXPECT_EQ(bytes.substr(10, 4), std::string("\0\x0A\0\x14", 4));
    }
    std::string bytes;
    // 'F' and 'J' are the letters just outside the accepted range 'G' to 'I', so both limits of
    // the version check are tested.
    EXPECT_EQ(Write(Drawing('F'), bytes), paramErr);
    EXPECT_EQ(Write(Drawing('J'), bytes), paramErr);
}

TEST(OlderFormatWriter, ColorRunsMarkWhereTheColourChanges) {
    using Runs = std::vector<std::pair<int16_t, int16_t>>;
    // A pair holds a colour and the index at which the next colour begins; -1 marks the run that
    // lasts to the end. Here 3 holds up to index 2, 5 up to index 4, and 3 for the rest.
    EXPECT_EQ(OlderFormat_ColorRuns({3, 3, 5, 5, 3}), (Runs{{3, 2}, {5, 4}, {3, -1}}));
    EXPECT_EQ(OlderFormat_ColorRuns({7}), (Runs{{7, -1}}));
    // An empty list gives no pair at all, not even one with the closing -1.
    EXPECT_EQ(OlderFormat_ColorRuns({}), Runs{});
}

TEST(OlderFormatWriter, WrittenStreamsReadBackAsWritten) {
    for (char version : {'G', 'H', 'I'}) {
        SCOPED_TRACE(std::string(1, version));
        const OlderFormatOut out = Drawing(version);
        std::string bytes;
        ASSERT_EQ(Write(out, bytes), noErr);
        OlderFormatStream in;
        ASSERT_EQ(ReadWritten(bytes, in), noErr);
        EXPECT_EQ(in.version, version);
        EXPECT_EQ(in.header.frame.bottom, 400);
        EXPECT_EQ(in.header.bondLength, 360);
        EXPECT_EQ(in.header.bondSpacing, 18);
        EXPECT_EQ(in.header.hashSpacing, 40);
        // The header has its colours only from 'H' on, so the foreground is compared only for 'H'
        // and 'I'.
        EXPECT_EQ(in.header.hasColors, version >= 'H');
        if (version >= 'H') {
            EXPECT_EQ(in.header.foreground.blue, 65535);
        }
        ASSERT_EQ(in.graphics.size(), 1u);
        EXPECT_EQ(in.graphics[0].second.h, 400);
        EXPECT_EQ(in.graphics[0].z, 4);
        ASSERT_EQ(in.curves.size(), 1u);
        EXPECT_EQ(in.curves[0].points.size(), 3u);
        EXPECT_EQ(in.curves[0].color, 4);
        ASSERT_EQ(in.atoms.size(), 2u);
        EXPECT_EQ(in.atoms[1].position.h, 560);
        // The two atoms have different colours, so their list needs two colour runs. A run ending
        // one place off would give one atom the other's colour.
        EXPECT_EQ(in.atoms[0].color, 3);
        EXPECT_EQ(in.atoms[1].color, 5);
        EXPECT_EQ(in.atoms[1].hasQuery, version == 'I');
        if (version == 'I') {
            EXPECT_EQ(in.atoms[1].query, out.atoms[1].query);
        }
        ASSERT_EQ(in.bonds.size(), 1u);
        EXPECT_EQ(in.bonds[0].order, 2);
        EXPECT_EQ(in.bonds[0].z, 3);
        EXPECT_EQ(in.bonds[0].hasQuery, version == 'I');
        ASSERT_EQ(in.labels.size(), 1u);
        EXPECT_EQ(in.labels[0].characters, "OH");
        EXPECT_EQ(in.labels[0].kind, 7);
        ASSERT_EQ(in.texts.size(), 2u);
        EXPECT_EQ(in.texts[0].atom, 1);
        EXPECT_EQ(in.texts[1].characters, "Phenol 3");
        // The ASSERT on the size must come before the indexing: it leaves the test when a run is
        // missing, where an EXPECT would go on to read beyond the vector.
        ASSERT_EQ(in.texts[1].runs.size(), 2u);
        EXPECT_EQ(in.texts[1].runs[1].start, 7);
        EXPECT_EQ(in.texts[1].runs[1].face, 1);
        EXPECT_EQ(in.texts[1].runs[1].color, 4);
        EXPECT_EQ(in.texts[1].z, 7);
        ASSERT_EQ(in.fonts.size(), 1u);
        EXPECT_EQ(in.fonts[0].name, "Arial");
        EXPECT_EQ(in.colors.size(), 3u);
    }
}

TEST(OlderFormatWriter, ObjectsOfNoColourAreWrittenInTheDefaultOne) {
    OlderFormatOut out = Drawing('I');
    for (OlderFormatAtom& atom : out.atoms)
        atom.color = kOlderNoColor;
    out.graphics[0].color = kOlderNoColor;
    std::string bytes;
    ASSERT_EQ(Write(out, bytes), noErr);
    OlderFormatStream in;
    ASSERT_EQ(ReadWritten(bytes, in), noErr);
    // The atoms were changed from 3 and 5 to no colour, and both come back as 3, the default.
    EXPECT_EQ(in.atoms[0].color, 3);
    EXPECT_EQ(in.atoms[1].color, 3);
    EXPECT_EQ(in.graphics[0].color, 3);
    EXPECT_EQ(in.texts.size(), 2u);
}

TEST(OlderFormatWriter, WithoutAPaletteTheColourTableCountsMinusThree) {
    OlderFormatOut out = Drawing('G');
    out.hasPalette = false;
    std::string bytes;
    ASSERT_EQ(Write(out, bytes), noErr);
    // The count -3 as a big-endian 16-bit value is FF FD. Finding it in the last two bytes also
    // shows that no colour entries follow it.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string("\xFF\xFD", 2));
    OlderFormatStream in;
    ASSERT_EQ(ReadWritten(bytes, in), noErr);
    EXPECT_TRUE(in.colors.empty());
}

TEST(OlderFormatWriter, AnAtomAtTheEndMarkStaysInTheList) {
    OlderFormatOut out = Drawing('G');
    // A vertical coordinate of -1 is what ends the atom list. The writer moves such an atom to -2,
    // one unit away, since otherwise the reader would stop before the first atom and the bond
    // would refer to atoms it never read.
    out.atoms[0].position = Point{-1, 50};
    std::string bytes;
    ASSERT_EQ(Write(out, bytes), noErr);
    OlderFormatStream in;
    ASSERT_EQ(ReadWritten(bytes, in), noErr);
    ASSERT_EQ(in.atoms.size(), 2u);
    EXPECT_EQ(in.atoms[0].position.v, -2);
    EXPECT_EQ(in.bonds.size(), 1u);
}

TEST(OlderFormatWriter, WhatTheFormatCannotHoldIsRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        // A plain function pointer can hold only lambdas without captures, so a case changes the
        // drawing through its argument alone.
        void (*spoil)(OlderFormatOut&);
    };
    // A case spoils a single value of a drawing that is otherwise writable, so the refusal can
    // come only from that value. -32769 and 32768 are the first integers outside the 16-bit range.
    const Case cases[] = {
        {"an atom beyond 16 bits", [](OlderFormatOut& o) { o.atoms[1].position.h = 40000; }},
        {"a curve point below them", [](OlderFormatOut& o) { o.curves[0].points[1].v = -32769; }},
        {"a graphic's end", [](OlderFormatOut& o) { o.graphics[0].second.v = 70000; }},
        {"a text's anchor", [](OlderFormatOut& o) { o.texts[1].record.anchor.h = 32768; }},
        {"the frame", [](OlderFormatOut& o) { o.header.frame.right = 99999; }},
        {"a bond to an atom not written", [](OlderFormatOut& o) { o.bonds[0].atom2 = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The drawing is built anew for each case, so that one spoilt value does not carry over
        // into the next.
        OlderFormatOut out = Drawing('H');
        c.spoil(out);
        std::string bytes;
        EXPECT_EQ(Write(out, bytes), paramErr);
        EXPECT_TRUE(bytes.empty());
    }
    Point p;
    // The arguments are h, then v, and the fraction is cut towards zero before the value is
    // stored: -32768.9 becomes -32768 and 32767.9 becomes 32767. A whole 32768 no longer fits.
    EXPECT_TRUE(OlderFormat_ShortPoint(-32768.9, 32767.9, p));
    EXPECT_EQ(p.v, 32767);
    EXPECT_EQ(p.h, -32768);
    EXPECT_FALSE(OlderFormat_ShortPoint(0, 32768, p));
    Rect r;
    EXPECT_FALSE(OlderFormat_ShortRect(0, -40000, 10, 10, r));
}

TEST(OlderFormatWriter, LabelsLongerThanTheLengthByteAreCutWithANote) {
    OlderFormatOut out = Drawing('I');
    out.labels[0].text = Plain(std::string(300, 'C'));
    // This run starts at 280, behind the cut at 255 characters, so the writer also has to cope
    // with a style for text that is no longer there.
    out.labels[0].text.runs.push_back(SvTextRun{280, 3, 150, 1});
    std::string bytes;
    OlderFormatWriteNotes notes;
    ASSERT_EQ(Write(out, bytes, &notes), noErr);
    EXPECT_EQ(notes.labelsCut, 1);
    OlderFormatStream in;
    ASSERT_EQ(ReadWritten(bytes, in), noErr);
    ASSERT_EQ(in.labels.size(), 1u);
    EXPECT_EQ(in.labels[0].characters, std::string(255, 'C'));
    // The texts come back intact after the cut label, which shows that its length byte and the
    // characters written agree and the reader has not lost its place.
    EXPECT_EQ(in.texts.size(), 2u);
    EXPECT_EQ(in.texts[1].characters, "Phenol 3");
}

TEST(OlderFormatWriter, ACharacterWithoutAMacintoshEquivalentFailsTheWrite) {
    // The services are shared through a reference, so the changed functions would stay in force
    // for later tests. The checks before the restoring line are EXPECTs, which do not return early
    // and skip it.
    SvTextServices& services = SvStorage_TextServices();
    const SvTextServices saved = services;
    services.fontIsAnsi = [](int16_t, int16_t, uint8_t) { return true; };
    // The result 127 means that there is no Macintosh equivalent. Only byte 0x81 gives it here, so
    // the first write, with unchanged text, still succeeds under the replaced functions.
    services.windowsToMac = [](uint8_t byte) -> uint8_t { return byte == 0x81 ? 127 : byte; };
    OlderFormatOut out = Drawing('G');
    std::string bytes;
    EXPECT_EQ(Write(out, bytes), noErr);
    out.texts[1].text.bytes = "Phenol \x81";
    EXPECT_EQ(Write(out, bytes), kUnrepresentableErr);
    EXPECT_EQ(kUnrepresentableErr, -232);
    services = saved;
}
