// Reading a version-coded document into plain records: each field only for the versions that
// carry it, every count held against what the stream still holds, and every index, group number
// and colour run checked against the lists it names.
#include "docio/portable/VersionCodedStream.h"

#include <algorithm>

namespace {

constexpr int16_t kLastVersion = VersionCode('a'); // 22113
// Both limits apply: 50 by 20 cells pass, while 40 by 30 stay within the side limit but exceed the
// cell limit.
constexpr int32_t kMaxGridSide = 100, kMaxGridCells = 1000;
// The highest group number for versions before 'a', which do not store a limit of their own.
constexpr int16_t kGroupLimit = 1000;
constexpr uint32_t kPrintRecordSize = 120;

// The readers of one document; every member answers the first failing status.
class VersionCodedReader {
public:
    VersionCodedReader(SvStorage& storage, VersionCodedDocument& out) : s_(storage), out_(out) {}

    OSErr Read();

private:
    // Meaningful only once Read has stored the version in v_. The layout choices below rest on
    // this test, so a wrong bound shifts every later field of the stream.
    bool From(int16_t version) const { return v_ >= version; }
    OSErr Short(int16_t& out) { return s_.ReadShort(out); }
    OSErr Byte(uint8_t& out) { return s_.ReadBytes(&out, 1); }
    OSErr At(Point& out) { return s_.ReadPoint16(out); }
    OSErr Bytes(std::string& out, uint32_t count);
    // A count of records of the given size: not negative, and within what the stream holds.
    OSErr Count(int16_t& out, uint32_t size);
    OSErr Group(int16_t& out, int16_t limit);

    OSErr Grid();
    OSErr Drawing(VersionCodedDrawing& d);
    OSErr Atoms(VersionCodedDrawing& d);
    OSErr AtomProperties(VersionCodedDrawing& d);
    OSErr Bonds(VersionCodedDrawing& d);
    OSErr ChargeMarks(VersionCodedDrawing& d);
    OSErr Crossings(VersionCodedDrawing& d);
    OSErr Graphics(VersionCodedDrawing& d);
    OSErr Curves(VersionCodedDrawing& d);
    OSErr Texts(VersionCodedDrawing& d);
    // Expects text.code to be read already, as Texts does; its sign decides how the record ends.
    OSErr TextRecord(VersionCodedDrawing& d, VersionCodedText& text);
    OSErr Runs(VersionCodedText& text);
    OSErr Colors(VersionCodedDrawing& d);
    OSErr ColorList(std::vector<int16_t>& colors, size_t objects);
    OSErr Order(VersionCodedDrawing& d);
    OSErr Pictures(VersionCodedDrawing& d);
    OSErr PrintRecord();

    // The members share this one read position, so they must be called in the stream's order, and
    // a field that is not kept still has to be read or skipped.
    SvStorage& s_;
    VersionCodedDocument& out_;
    int16_t v_ = 0;
};

OSErr VersionCodedReader::Bytes(std::string& out, uint32_t count) {
    // Tested before the string grows, so a false length cannot cause a huge allocation. A count of
    // 0 gives an empty string.
    if (count > s_.Remaining()) return eofErr;
    out.assign(count, '\0');
    return s_.ReadBytes(out.data(), count);
}

OSErr VersionCodedReader::Count(int16_t& out, uint32_t size) {
    if (OSErr status = Short(out)) return status;
    if (out < 0) return kVersionCodedDamaged;
    // The product is formed in 64 bits. For records of varying length, size is only their smallest
    // part, so passing this test does not promise that all of them are complete; the reads that
    // follow still check.
    return uint64_t(out) * size > s_.Remaining() ? eofErr : noErr;
}

OSErr VersionCodedReader::Group(int16_t& out, int16_t limit) {
    if (OSErr status = Short(out)) return status;
    // The limit itself is a valid group number.
    return out < 0 || out > limit ? kVersionCodedDamaged : noErr;
}

OSErr VersionCodedReader::Grid() {
    if (!From(VersionCode('R'))) return noErr;
    if (OSErr status = Short(out_.paneHeight)) return status;
    // A pane height of 0 means no grid: the four words after it are not in the stream, and Read
    // then makes a single drawing.
    if (out_.paneHeight == 0) return noErr;
    OSErr status = noErr;
    if ((status = Short(out_.rows)) || (status = Short(out_.columns)) || (status = Short(out_.cellFirst)) ||
        (status = Short(out_.cellSecond)))
        return status;
    if (out_.rows < 0 || out_.columns < 0 || out_.rows > kMaxGridSide || out_.columns > kMaxGridSide ||
        int32_t(out_.rows) * out_.columns > kMaxGridCells)
        return kVersionCodedDamaged;
    return noErr;
}

// The stream holds the atoms by field, not by atom: all positions, then all node types, groups,
// query properties and finally labels. The separate loops follow that layout and cannot be merged.
OSErr VersionCodedReader::Atoms(VersionCodedDrawing& d) {
    int16_t n = 0;
    OSErr status = Count(n, 4);
    if (status) return status;
    d.atoms.resize(static_cast<size_t>(n));
    for (VersionCodedAtom& atom : d.atoms)
        if ((status = At(atom.position))) return status;
    for (VersionCodedAtom& atom : d.atoms) {
        // The node type is one byte from 'D' on and a 16-bit word before.
        if (From(VersionCode('D'))) {
            uint8_t type = 0;
            if ((status = Byte(type))) return status;
            atom.nodeType = type;
        } else if ((status = Short(atom.nodeType))) {
            return status;
        }
    }
    if (From(VersionCode('K')))
        for (VersionCodedAtom& atom : d.atoms)
            if ((status = Group(atom.group, d.maxGroup))) return status;
    if (From(VersionCode('Z')) && (status = AtomProperties(d))) return status;
    for (VersionCodedAtom& atom : d.atoms) {
        uint8_t length = 0;
        if ((status = Byte(length)) || (status = Bytes(atom.label, length))) return status;
    }
    return noErr;
}

// A sparse list: only the atoms named by index get query data, and the later of two entries for
// one atom wins. An entry takes 13 bytes, or 15 in version 'a'; in the shorter form the last two
// codes stay 0 because the array is cleared for each entry.
OSErr VersionCodedReader::AtomProperties(VersionCodedDrawing& d) {
    const uint32_t codes = From(kLastVersion) ? 11 : 9;
    int16_t count = 0;
    OSErr status = Count(count, 4 + codes);
    if (status) return status;
    for (int16_t i = 0; i < count; ++i) {
        int16_t index = 0, isotope = 0;
        std::array<uint8_t, 11> bytes{};
        if ((status = Short(index)) || (status = Short(isotope)) ||
            (status = s_.ReadBytes(bytes.data(), codes)))
            return status;
        // The list may only name atoms already read, so Atoms must have sized d.atoms before this
        // runs.
        if (index < 0 || size_t(index) >= d.atoms.size()) return kVersionCodedDamaged;
        VersionCodedAtom& atom = d.atoms[size_t(index)];
        atom.hasQuery = true;
        atom.isotopeCode = isotope;
        atom.codes = bytes;
    }
    return noErr;
}

OSErr VersionCodedReader::Bonds(VersionCodedDrawing& d) {
    int16_t n = 0;
    OSErr status = Count(n, 6);
    if (status) return status;
    // Fits, because the number of atoms came from a 16-bit count.
    const auto atoms = static_cast<int16_t>(d.atoms.size());
    d.bonds.resize(static_cast<size_t>(n));
    for (VersionCodedBond& bond : d.bonds) {
        if ((status = Short(bond.atom1)) || (status = Short(bond.atom2)) || (status = Byte(bond.order)) ||
            (status = Byte(bond.display)))
            return status;
        // The empty slot stays in the list, since query entries, crossings and colour runs address
        // bonds by position. Its atoms are not checked, so users of the list must test the order
        // before following them.
        if (bond.display == 255 || bond.order == 0) {
            bond.order = 0; // no bond
            continue;
        }
        // Older codes are brought to the current ones before the range checks. Before '7' a single
        // bond with display 9 becomes display 12; otherwise an order with its top bit set or above
        // 3 becomes 1, so 0x81 and 4 both end as single bonds.
        if (!From(VersionCode('7')) && bond.order == 1 && bond.display == 9)
            bond.display = 12;
        else if ((bond.order & 0x80) || bond.order > 3)
            bond.order = 1;
        // Comes after the order is settled, so a bond just turned into a single one must have a
        // valid display too.
        if (bond.order == 1 && (bond.display < 1 || bond.display > 17)) return kVersionCodedDamaged;
        // Before '9' the displays of double bonds with either low bit set are 7 lower: 1 becomes 8
        // and 3 becomes 10, while 4 stays 4.
        if (!From(VersionCode('9')) && bond.order == 2 && (bond.display & 0x03)) bond.display += 7;
        // Both ends must be existing atoms, and different ones.
        if (bond.atom1 < 0 || bond.atom1 >= atoms || bond.atom2 < 0 || bond.atom2 >= atoms ||
            bond.atom1 == bond.atom2)
            return kVersionCodedDamaged;
    }
    if (!From(VersionCode('Z'))) return noErr;
    int16_t count = 0;
    if ((status = Count(count, 4))) return status;
    for (int16_t i = 0; i < count; ++i) {
        int16_t index = 0;
        uint8_t topology = 0, participation = 0;
        if ((status = Short(index)) || (status = Byte(topology)) || (status = Byte(participation)))
            return status;
        // n counts the empty slots too, so an entry may name one of them.
        if (index < 0 || index >= n) return kVersionCodedDamaged;
        VersionCodedBond& bond = d.bonds[size_t(index)];
        bond.hasQuery = true;
        bond.topology = topology;
        bond.participation = participation;
    }
    return noErr;
}

OSErr VersionCodedReader::ChargeMarks(VersionCodedDrawing& d) {
    // From 'K' on the stream has no such list, not even a count, so nothing may be read.
    if (From(VersionCode('K'))) return noErr;
    int16_t count = 0;
    OSErr status = Count(count, 4);
    if (status) return status;
    d.chargeMarks.resize(static_cast<size_t>(count));
    for (VersionCodedChargeMark& mark : d.chargeMarks) {
        if ((status = Short(mark.atom)) || (status = Short(mark.offset))) return status;
        if (mark.atom < 0 || size_t(mark.atom) >= d.atoms.size()) return kVersionCodedDamaged;
    }
    return noErr;
}

// Pairs of crossing bonds, the one drawn over the other first.
OSErr VersionCodedReader::Crossings(VersionCodedDrawing& d) {
    int16_t count = 0;
    OSErr status = Count(count, 4);
    if (status) return status;
    d.crossings.resize(static_cast<size_t>(count));
    for (auto& [upper, lower] : d.crossings) {
        if ((status = Short(upper)) || (status = Short(lower))) return status;
        // Checked against the bonds of this drawing, which is why Bonds has to run first. A bad
        // index has a status of its own here, apart from the general one for damage.
        const auto n = static_cast<int16_t>(d.bonds.size());
        if (upper < 0 || upper >= n || lower < 0 || lower >= n) return kVersionCodedBadCrossing;
    }
    return noErr;
}

OSErr VersionCodedReader::Graphics(VersionCodedDrawing& d) {
    if (!From(VersionCode('5'))) return noErr;
    // One code byte and two points of four bytes make 9. Versions before 'D' have one more byte in
    // front, and those from 'K' on a two-byte group behind: 10 bytes at '5', 9 at 'D', 11 at 'K'.
    const uint32_t size = (From(VersionCode('D')) ? 9 : 10) + (From(VersionCode('K')) ? 2 : 0);
    int16_t count = 0;
    OSErr status = Count(count, size);
    if (status) return status;
    d.graphics.resize(static_cast<size_t>(count));
    for (VersionCodedGraphic& graphic : d.graphics) {
        uint8_t skipped = 0;
        // Read only to move past it; the value is not kept.
        if (!From(VersionCode('D')) && (status = Byte(skipped))) return status;
        if ((status = Byte(graphic.code)) || (status = At(graphic.first)) || (status = At(graphic.second)))
            return status;
        if (From(VersionCode('K')) && (status = Group(graphic.group, d.maxGroup))) return status;
    }
    return noErr;
}

OSErr VersionCodedReader::Curves(VersionCodedDrawing& d) {
    if (!From(VersionCode('L'))) return noErr;
    int16_t count = 0;
    OSErr status = noErr;
    // A negative word is not the count: it and the nine bytes after it are passed over, until a
    // word of zero or more gives the number of curves.
    for (;;) {
        if ((status = Short(count))) return status;
        if (count >= 0) break;
        if ((status = s_.Skip(9))) return status;
    }
    // Four bytes are the least a curve takes: its point count and its group.
    if (uint64_t(count) * 4 > s_.Remaining()) return eofErr;
    d.curves.resize(static_cast<size_t>(count));
    for (VersionCodedCurve& curve : d.curves) {
        int16_t points = 0;
        // The point count is stored ahead of the group and, from 'N' on, the type; the points
        // themselves come last.
        if ((status = Count(points, 4)) || (status = Group(curve.group, d.maxGroup))) return status;
        if (From(VersionCode('N')) && (status = Byte(curve.type))) return status;
        curve.points.resize(static_cast<size_t>(points));
        for (Point& p : curve.points)
            if ((status = At(p))) return status;
    }
    return noErr;
}

OSErr VersionCodedReader::Runs(VersionCodedText& text) {
    int16_t count = 0;
    // From 'V' on a run is a 10-byte font style with a colour, before that a 20-byte text style
    // whose colour is not taken over: those runs get colour 3.
    const bool fontStyles = From(VersionCode('V'));
    OSErr status = Count(count, fontStyles ? 10 : 20);
    if (status) return status;
    text.textStyleRuns = !fontStyles;
    for (int16_t i = 0; i < count; ++i) {
        VersionCodedRun run;
        if (fontStyles) {
            SvFontStyle style;
            if ((status = s_.ReadFontStyle(style))) return status;
            // Colours below 3 are raised to 3, as in ColorList.
            run = VersionCodedRun{style.start, style.font, style.face, static_cast<int16_t>(style.size),
                                  std::max<int16_t>(style.color, 3)};
        } else {
            SvTextStyle style;
            if ((status = s_.ReadTextStyle(style))) return status;
            run = VersionCodedRun{style.start, style.font, style.face, static_cast<int16_t>(style.size), 3};
        }
        text.runs.push_back(run);
    }
    return noErr;
}

OSErr VersionCodedReader::TextRecord(VersionCodedDrawing& d, VersionCodedText& text) {
    OSErr status = noErr;
    int16_t kept = 0;
    if (From(VersionCode('L')) && (status = Group(text.group, d.maxGroup))) return status;
    // The word is read to keep the position right and is then dropped.
    if (From(VersionCode('M')) && (status = Short(kept))) return status;
    if (From(VersionCode('R'))) {
        text.hasWrap = true;
        if ((status = Short(text.wrapWidth)) || (status = Short(text.lineHeight))) return status;
    }
    if (!From(VersionCode('E'))) {
        // The oldest layout: five words and three bytes holding one run and the justification.
        int16_t words[5] = {};
        uint8_t bytes[3] = {};
        if ((status = s_.ReadShorts(words, 5)) || (status = s_.ReadBytes(bytes, 3))) return status;
        // Of the 13 bytes only the second word (font), the low byte of the third (size), the first
        // byte (face) and the second byte (justification) are used. The run starts at 0, and
        // hasPosition stays false because this layout has no position.
        text.runs.push_back(VersionCodedRun{0, words[1], bytes[0], static_cast<int16_t>(words[2] & 0xFF), 3});
        text.textStyleRuns = true;
        text.justification = static_cast<int8_t>(bytes[1]);
    } else {
        uint8_t justification = 0;
        if ((status = At(text.position)) || (status = Byte(justification))) return status;
        text.hasPosition = true;
        // The byte is signed: 0xFF means -1.
        text.justification = static_cast<int8_t>(justification);
        if (From(VersionCode('Y'))) {
            if ((status = s_.ReadRect16(text.frame))) return status;
            text.hasFrame = true;
        }
        int16_t lines = 0;
        if ((status = Short(lines))) return status;
        // A number of lines below 1 is accepted and means that no line starts follow. Three lines
        // take six bytes, tested before the list is sized.
        if (lines >= 1) {
            if (uint64_t(lines) * 2 > s_.Remaining()) return eofErr;
            text.lineStarts.assign(static_cast<size_t>(lines), 0);
            if ((status = s_.ReadShorts(text.lineStarts.data(), static_cast<uint32_t>(lines)))) return status;
        }
        if ((status = Runs(text))) return status;
    }
    // A positive code is the number of characters, which end the record. A negative one has no
    // characters and names an atom instead: -1 is atom 0, -5 is atom 4. The arithmetic is done in
    // 32 bits, so -32768 gives 32767 without overflow.
    if (text.code > 0) return Bytes(text.characters, static_cast<uint32_t>(text.code));
    const int32_t atom = -int32_t(text.code) - 1;
    return atom < int32_t(d.atoms.size()) ? noErr : kVersionCodedDamaged;
}

// The list has no count; a code of 0 ends it. A text joins d.texts only after its whole record has
// been read.
OSErr VersionCodedReader::Texts(VersionCodedDrawing& d) {
    for (;;) {
        VersionCodedText text;
        if (OSErr status = Short(text.code)) return status;
        if (text.code == 0) return noErr;
        if (OSErr status = TextRecord(d, text)) return status;
        d.texts.push_back(std::move(text));
    }
}

// Pairs (colour, end) until every object of the kind has its colour: the objects from the end of
// the pair before up to end, or all that remain when end has its top bit set.
OSErr VersionCodedReader::ColorList(std::vector<int16_t>& colors, size_t objects) {
    // Objects have colour 3 in versions without colour lists. Otherwise the pairs must cover the
    // whole list: for five objects, (4, 2) and (7, -1) give the first two colour 4 and the other
    // three colour 7. With no objects not even one pair is read.
    colors.assign(objects, 3);
    if (!From(VersionCode('T'))) return noErr;
    size_t at = 0;
    while (at < objects) {
        int16_t color = 0, end = 0;
        if (OSErr status = Short(color)) return status;
        if (OSErr status = Short(end)) return status;
        const size_t stop = end < 0 ? objects : size_t(end);
        // Every pair must move forward and stay inside the list; this also guarantees that the
        // loop ends.
        if (stop > objects || stop <= at) return kVersionCodedDamaged;
        std::fill(colors.begin() + static_cast<std::ptrdiff_t>(at),
                  colors.begin() + static_cast<std::ptrdiff_t>(stop), std::max<int16_t>(color, 3));
        at = stop;
    }
    return noErr;
}

OSErr VersionCodedReader::Colors(VersionCodedDrawing& d) {
    // The lists follow each other in the stream in this order, and the position here is also the
    // index in d.colors.
    const size_t sizes[4] = {d.atoms.size(), d.bonds.size(), d.graphics.size(), d.curves.size()};
    for (size_t kind = 0; kind < 4; ++kind)
        if (OSErr status = ColorList(d.colors[kind], sizes[kind])) return status;
    return noErr;
}

OSErr VersionCodedReader::Order(VersionCodedDrawing& d) {
    if (!From(VersionCode('W'))) return noErr;
    int16_t count = 0;
    // Negative words before the count are passed over; unlike in Curves, no further bytes belong
    // to them.
    do {
        if (OSErr status = Short(count)) return status;
    } while (count < 0);
    if (uint64_t(count) * 4 > s_.Remaining()) return eofErr;
    d.order.resize(static_cast<size_t>(count));
    for (VersionCodedOrder& record : d.order) {
        OSErr status = noErr;
        if ((status = Byte(record.kind)) || (status = Byte(record.flag)) || (status = Short(record.index)))
            return status;
    }
    return noErr;
}

OSErr VersionCodedReader::Drawing(VersionCodedDrawing& d) {
    // Set before anything else is read, because the group checks of atoms, graphics, curves, texts
    // and later pictures use it. Version 'a' stores its own limit at the head of the drawing.
    d.maxGroup = kGroupLimit;
    if (From(kLastVersion)) {
        if (OSErr status = Short(d.maxGroup)) return status;
        if (d.maxGroup < 0) return kVersionCodedDamaged;
    }
    OSErr status = noErr;
    // This is the order of the stream, and also one of need: bonds and texts refer to atoms,
    // crossings to bonds, and the colour lists to the sizes of four earlier lists. The chain stops
    // at the first failing status.
    if ((status = Atoms(d)) || (status = Bonds(d)) || (status = ChargeMarks(d)) || (status = Crossings(d)) ||
        (status = Graphics(d)) || (status = Curves(d)) || (status = Texts(d)) || (status = Colors(d)))
        return status;
    return Order(d);
}

// Records until a negative length: the picture's group, its bounds and its bytes.
OSErr VersionCodedReader::Pictures(VersionCodedDrawing& d) {
    for (;;) {
        int32_t length = 0;
        OSErr status = noErr;
        if (From(VersionCode('P'))) {
            status = s_.ReadLong(length);
        } else {
            int16_t word = 0;
            status = Short(word);
            // Widening keeps the sign, so a 16-bit -1 ends the list just as a 32-bit one does.
            length = word;
        }
        if (status) return status;
        // Only a negative length ends the list; a length of 0 is a picture without data, whose
        // group and bounds still follow.
        if (length < 0) return noErr;
        VersionCodedPicture picture;
        if (From(VersionCode('K')) && (status = Group(picture.group, d.maxGroup))) return status;
        if ((status = s_.ReadRect16(picture.bounds))) return status;
        if (From(VersionCode('U')) && (status = s_.Skip(4))) return status;
        if ((status = Bytes(picture.data, static_cast<uint32_t>(length)))) return status;
        d.pictures.push_back(std::move(picture));
    }
}

OSErr VersionCodedReader::PrintRecord() {
    // Before '4' four bytes stand in place of the print record, and printRecord stays empty.
    if (!From(VersionCode('4'))) return s_.Skip(4);
    out_.printRecord.assign(kPrintRecordSize, 0);
    if (OSErr status = s_.ReadBytes(out_.printRecord.data(), kPrintRecordSize)) return status;
    // Versions from '6' up to but not including 'A' have four more bytes behind the record.
    return From(VersionCode('6')) && !From(VersionCode('A')) ? s_.Skip(4) : noErr;
}

OSErr VersionCodedReader::Read() {
    // A stream too short to hold a version is reported as an unknown version, not as a premature
    // end; other failures keep their status.
    if (OSErr status = Short(v_)) return status == eofErr ? kVersionCodedUnknownVersion : status;
    if (!VersionCoded_IsAccepted(v_)) return kVersionCodedUnknownVersion;
    out_.version = v_;
    OSErr status = Grid();
    if (status) return status;
    const int32_t cells = int32_t(out_.rows) * out_.columns;
    // One drawing per cell, so 3 rows of 4 columns give twelve. Without a grid, or with one cell
    // or none, there is still one drawing, because the stream always goes on with one.
    out_.drawings.resize(out_.paneHeight != 0 && cells > 1 ? size_t(cells) : 1);
    for (VersionCodedDrawing& drawing : out_.drawings)
        if ((status = Drawing(drawing))) return status;
    if (From(VersionCode('J'))) {
        out_.fonts.emplace(false);
        if ((status = out_.fonts->Read(*s_.Stream(), s_.Swap()))) return status;
    }
    if ((status = PrintRecord())) return status;
    if (From(VersionCode('O'))) {
        if ((status = s_.ReadShorts(out_.margins, 4))) return status;
        out_.hasMargins = true;
    }
    // Pictures do not lie with their drawings but in a second pass after fonts, print record and
    // margins, one list per drawing in the same order.
    if (From(VersionCode('B')))
        for (VersionCodedDrawing& drawing : out_.drawings)
            if ((status = Pictures(drawing))) return status;
    // Marks where the parts read here end, for whatever follows in the stream.
    return s_.Stream()->GetPosition(out_.tailOffset);
}

} // namespace

// Accepts the range from '1' to 'a' without 'R' and 'S'. The layout tests for 'R' therefore first
// hold at 'T'.
bool VersionCoded_IsAccepted(int16_t code) {
    return code >= VersionCode('1') && code <= kLastVersion && code != VersionCode('R') &&
           code != VersionCode('S');
}

OSErr VersionCoded_ReadStream(SvStorage& storage, VersionCodedDocument& out) {
    // Cleared first, so nothing of an earlier document remains. After a failure out holds what was
    // read up to that point, and the caller must go by the status.
    out = VersionCodedDocument{};
    if (!storage.Stream()) return paramErr;
    return VersionCodedReader(storage, out).Read();
}
