// Reading one stream of the older native format into plain records: the version code and byte
// order, the header, every list with its colour runs, the crossing pairs, the atom labels, the
// texts, and the font and colour tables. Every count and length is held against what the stream
// still holds before anything is allocated for it.
#include "framework/portable/OlderFormatStream.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr uint32_t kSignature = 0x534B4C56;         // "SKLV"
constexpr uint32_t kSignatureReversed = 0x564C4B53; // "VLKS"
constexpr uint32_t kSTR = 0x535452;                 // "STR" in the three high bytes
constexpr uint32_t kRTS = 0x525453;                 // the code of version v is v, R, T, S

uint32_t Reversed(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

// Works on the unsigned form so that the right shift brings in zeros and not copies of the sign
// bit.
int16_t Reversed16(int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    return static_cast<int16_t>(static_cast<uint16_t>((u >> 8) | (u << 8)));
}

// The list readers of one stream; every member answers the first failing status.
class OlderReader {
public:
    OlderReader(SvStorage& storage, OlderFormatStream& out, OlderFormatProgress progress, void* context)
        : s_(storage), out_(out), progress_(progress), context_(context) {}

    OSErr Read();

private:
    // Versions are compared as characters, and in ASCII the digits come before the letters, so '9'
    // is older than 'A'. Version must have run before any reader that asks this.
    bool From(char version) const { return out_.version >= version; }
    OSErr Short(int16_t& out) { return s_.ReadShort(out); }
    OSErr Byte(uint8_t& out) { return s_.ReadBytes(&out, 1); }
    OSErr At(Point& out) { return s_.ReadPoint16(out); }
    uint32_t Position() const;
    // Count bytes, then one more when the stream position is odd.
    OSErr Padded(std::string& out, uint32_t count);
    OSErr SkipPadded(uint32_t count);
    // A stored count of records of the given size that the stream must still hold.
    OSErr Fits(int32_t count, uint32_t size) const;
    OSErr Report();

    OSErr Version();
    OSErr Header();
    OSErr VersionTwoHeader();
    OSErr Pictures();
    OSErr Graphics();
    OSErr Curves();
    OSErr Atoms();
    OSErr AtomQueries();
    OSErr Bonds();
    OSErr BondQueries();
    OSErr Crossings();
    OSErr ExtraList();
    OSErr Labels();
    OSErr Texts();
    OSErr TextRuns(OlderFormatText& text);
    OSErr SkipTextRecord();
    OSErr Fonts();
    OSErr Colors();
    template <typename Record> OSErr ColorRuns(std::vector<Record>& list);

    SvStorage& s_;
    OlderFormatStream& out_;
    OlderFormatProgress progress_;
    void* context_;
    // Stream position at the last progress report; Report hands on the difference.
    uint32_t reported_ = 0;
    // Atoms that have a non-empty label: filled by Labels and consulted by Texts, which must
    // therefore run later.
    std::set<int16_t> labelled_;
};

uint32_t OlderReader::Position() const {
    uint32_t position = 0;
    if (s_.Stream()) s_.Stream()->GetPosition(position);
    return position;
}

// The filler byte depends on the stream position after the data, not on count: three bytes read
// from position 11 end at 14 and have none, while three read from 10 end at 13 and are followed by
// one. The count is checked against the rest of the stream before the string is sized.
OSErr OlderReader::Padded(std::string& out, uint32_t count) {
    if (count > s_.Remaining()) return eofErr;
    out.assign(count, '\0');
    if (OSErr status = s_.ReadBytes(out.data(), count)) return status;
    return Position() % 2 ? s_.Skip(1) : noErr;
}

OSErr OlderReader::SkipPadded(uint32_t count) {
    if (OSErr status = s_.Skip(count)) return status;
    return Position() % 2 ? s_.Skip(1) : noErr;
}

// A negative count is a parameter error, one too large for the stream an end-of-file error. The
// product is taken in 64 bits so that it cannot wrap: 3 records of 10 bytes with 29 bytes left
// fail.
OSErr OlderReader::Fits(int32_t count, uint32_t size) const {
    if (count < 0) return paramErr;
    return uint64_t(count) * size > s_.Remaining() ? eofErr : noErr;
}

// Passes on the bytes consumed since the previous report. Any non-zero answer of the callback
// comes back as a status and ends the whole reading. Should the position have moved backwards,
// std::min makes the amount 0 instead of a huge wrapped number.
OSErr OlderReader::Report() {
    const uint32_t now = Position();
    const auto bytes = static_cast<int32_t>(now - std::min(now, reported_));
    reported_ = now;
    return progress_ ? progress_(bytes, context_) : noErr;
}

OSErr OlderReader::Version() {
    int32_t code = 0;
    if (OSErr status = s_.ReadLong(code)) return status;
    auto u = static_cast<uint32_t>(code);
    // The signature is optional. When it is there, two bytes follow it and then the version code;
    // otherwise the first long is already the code.
    if (u == kSignature || u == kSignatureReversed) {
        if (OSErr status = s_.Skip(2)) return status;
        if (OSErr status = s_.ReadLong(code)) return status;
        u = static_cast<uint32_t>(code);
    }
    // A code of 0x53545232 has 0x535452 above its low byte and reverses to 0x32525453: version '2'
    // on top, the fixed three letters below, as the test after this block requires.
    if ((u >> 8) == kSTR) {
        u = Reversed(u);
        // Only version '2' was ever written the other way round: the rest of it is little-endian.
        if ((u >> 24) == '2') s_.SetSwap(!s_.Swap());
    }
    const auto version = static_cast<char>(u >> 24);
    if ((u & 0xFFFFFF) != kRTS || version < '2' || version > 'Z') return kOlderFormatUnknownVersion;
    out_.version = version;
    return noErr;
}

OSErr OlderReader::VersionTwoHeader() {
    int16_t words[4] = {};
    if (OSErr status = s_.ReadShorts(words, 4)) return status;
    // Only the fourth word is kept. The rest of the header stays at its defaults, and since no
    // report is made here these bytes are counted in the next one.
    out_.header.frame.top = words[3];
    return noErr;
}

OSErr OlderReader::Header() {
    OlderFormatHeader& h = out_.header;
    int16_t f[10] = {};
    if (OSErr status = s_.ReadShorts(f, 10)) return status;
    // The bond spacing is a percentage: read as one outside 0 to 100 it was written the other
    // way round, and so is the rest of the stream.
    if (f[9] < 0 || f[9] > 100) {
        // The swap setting affects reads still to come, so the ten values already read are turned
        // by hand. A spacing of 18 (0x0012) read the wrong way round is 0x1200 = 4608, which is
        // how the test above notices.
        for (int16_t& value : f)
            value = Reversed16(value);
        s_.SetSwap(!s_.Swap());
    }
    h.frame = Rect{f[0], f[1], f[2], f[3]};
    h.labelFont = f[4], h.labelSize = f[5], h.captionFont = f[6], h.captionSize = f[7];
    h.chainAngle = f[8], h.bondSpacing = f[9];
    // Read to keep the stream in step, then dropped.
    int16_t tolerance = 0;
    OSErr status = noErr;
    if ((status = Short(h.marginWidth)) || (status = Short(h.bondLength)) || (status = Short(h.boldWidth)) ||
        (status = Short(h.lineWidth)) || (status = Short(tolerance)) ||
        (status = Byte(h.captionJustification)) || (status = Byte(h.fractionalWidths)) ||
        (status = Byte(h.labelFace)) || (status = Byte(h.captionFace)))
        return status;
    // Each version test must stand at the place of its field in the stream: a field read for a
    // version that lacks it would shift everything after it. The flag tells users of the header
    // that the value was stored and is not a default.
    if (From('C')) {
        h.hasHashSpacing = true;
        if ((status = Short(h.hashSpacing))) return status;
    }
    if (From('H')) {
        h.hasColors = true;
        if ((status = s_.ReadRGBColor(h.background)) || (status = s_.ReadRGBColor(h.foreground)))
            return status;
    }
    return Report();
}

OSErr OlderReader::Pictures() {
    for (;;) {
        int16_t word = 0;
        if (OSErr status = Short(word)) return status;
        // The high bit marks the end of the list, so the first word of a length is at most 0x7FFF.
        if (static_cast<uint16_t>(word) & 0x8000) return noErr;
        uint32_t length = static_cast<uint16_t>(word);
        if (From('8')) {
            int16_t low = 0;
            if (OSErr status = Short(low)) return status;
            // From version '8' the first word is the high half: words 1 and 2 give 65538.
            length = length << 16 | static_cast<uint16_t>(low);
        }
        OlderFormatPicture picture;
        Point a, b;
        OSErr status = noErr;
        if ((status = At(a)) || (status = At(b))) return status;
        // The two corners may be stored in either order; the frame is always built with top above
        // bottom and left before right.
        picture.frame = DRect{double(std::min(a.v, b.v)), double(std::min(a.h, b.h)),
                              double(std::max(a.v, b.v)), double(std::max(a.h, b.h))};
        if (From('4') && (status = Short(picture.group))) return status;
        if (From('C') && (status = Short(picture.z))) return status;
        if ((status = Padded(picture.data, length))) return status;
        out_.pictures.push_back(std::move(picture));
        if ((status = Report())) return status;
    }
}

// Pairs (stream colour, end) after a list: the objects from the end of the pair before up to end
// take the colour; a negative end, or one at the list's length, is the last pair.
template <typename Record> OSErr OlderReader::ColorRuns(std::vector<Record>& list) {
    // No pairs are read for an empty list or before version '9'.
    if (!From('9') || list.empty()) return noErr;
    size_t at = 0;
    for (;;) {
        int16_t color = 0, end = 0;
        if (OSErr status = Short(color)) return status;
        if (OSErr status = Short(end)) return status;
        // For five objects, the pairs (4, 2) and (7, -1) give colour 4 to objects 0 and 1 and
        // colour 7 to objects 2 to 4. An end at or before the current object colours nothing, and
        // the next pair is read.
        const size_t stop = end < 0 ? list.size() : std::min<size_t>(size_t(end), list.size());
        for (; at < stop; ++at)
            list[at].color = color;
        if (end < 0 || size_t(end) >= list.size()) return Report();
    }
}

OSErr OlderReader::Graphics() {
    for (;;) {
        OlderFormatGraphic graphic;
        int16_t length = 0;
        OSErr status = noErr;
        if ((status = Short(graphic.kind))) return status;
        // The end mark is a lone -1 in place of a kind, with no further fields. The length read
        // next is not kept.
        if (graphic.kind == -1) break;
        if ((status = Short(length)) || (status = At(graphic.first)) || (status = At(graphic.second)))
            return status;
        // Before version 'D' these two kinds have their points exchanged, so first receives the
        // point stored second.
        if (!From('D') && (graphic.kind == 61 || graphic.kind == 74))
            std::swap(graphic.first, graphic.second);
        if (From('4') && (status = Short(graphic.group))) return status;
        if (From('C') && (status = Short(graphic.z))) return status;
        out_.graphics.push_back(graphic);
        if ((status = Report())) return status;
    }
    return ColorRuns(out_.graphics);
}

OSErr OlderReader::Curves() {
    if (!From('5')) return noErr;
    for (;;) {
        int16_t count = 0;
        if (OSErr status = Short(count)) return status;
        // Only a negative count ends the list; a curve of zero points is stored like any other.
        if (count < 0) break;
        OlderFormatCurve curve;
        OSErr status = noErr;
        if ((status = Short(curve.group))) return status;
        if (From('C') && (status = Short(curve.z))) return status;
        if (From('7') && (status = Short(curve.kind))) return status;
        // A point takes two 16-bit values, hence 4 bytes; the check comes before the vector is
        // allocated.
        if ((status = Fits(count, 4))) return status;
        std::vector<Point> stored(static_cast<size_t>(count));
        for (Point& p : stored)
            if ((status = At(p))) return status;
        if (!From('7') && stored.size() >= 2) {
            // The older curves keep only their inner points: each end lies as far beyond the
            // first and last stored point as the next one lies inside.
            const Point& p1 = stored[0];
            const Point& p2 = stored[1];
            const Point& pn = stored[stored.size() - 1];
            const Point& pm = stored[stored.size() - 2];
            // Stored v values 10 and 14 give 2 * 10 - 14 = 6 in front and 2 * 14 - 10 = 18 behind.
            // The four references point into stored, which is why it is copied here and not moved.
            curve.points.push_back(Point{2 * p1.v - p2.v, 2 * p1.h - p2.h});
            curve.points.insert(curve.points.end(), stored.begin(), stored.end());
            curve.points.push_back(Point{2 * pn.v - pm.v, 2 * pn.h - pm.h});
        } else {
            curve.points = std::move(stored);
        }
        out_.curves.push_back(std::move(curve));
        if ((status = Report())) return status;
    }
    return ColorRuns(out_.curves);
}

OSErr OlderReader::Atoms() {
    for (;;) {
        OlderFormatAtom atom;
        int16_t v = 0, h = 0;
        OSErr status = noErr;
        if ((status = Short(v))) return status;
        // Tested before h is read, because the end mark has no second value.
        if (v == -1) break;
        if ((status = Short(h))) return status;
        atom.position = Point{v, h};
        if (From('4') && (status = Short(atom.group))) return status;
        if (From('C') && (status = Short(atom.z))) return status;
        out_.atoms.push_back(atom);
        if ((status = Report())) return status;
    }
    // Queries and colour runs both refer to atoms by index, so they can be applied only now that
    // the list is complete.
    if (OSErr status = AtomQueries()) return status;
    return ColorRuns(out_.atoms);
}

OSErr OlderReader::AtomQueries() {
    if (!From('I')) return noErr;
    for (;;) {
        int16_t index = 0;
        if (OSErr status = Short(index)) return status;
        if (index < 0) return Report();
        // Taken from the stream before the index is tested, so that a record passed over still
        // leaves the stream at the next one.
        int16_t raw[6] = {};
        if (OSErr status = s_.ReadShorts(raw, 6)) return status;
        uint16_t words[6];
        for (int i = 0; i < 6; ++i)
            words[i] = static_cast<uint16_t>(raw[i]);
        // A record for an atom the list does not hold names nothing.
        if (size_t(index) >= out_.atoms.size()) continue;
        out_.atoms[size_t(index)].hasQuery = true;
        out_.atoms[size_t(index)].query = OlderFormat_UnpackQueryCodes(words);
    }
}

OSErr OlderReader::Bonds() {
    // Bonds rely on the finished atom list: a bond that names an atom outside it fails the whole
    // stream, unlike a query record, which is just passed over. OlderFormat_EstimateBondLength
    // indexes the atoms on the strength of this.
    const auto atoms = static_cast<int32_t>(out_.atoms.size());
    for (;;) {
        OlderFormatBond bond;
        OSErr status = noErr;
        if ((status = Short(bond.atom1))) return status;
        if (bond.atom1 == -1) break;
        if ((status = Short(bond.atom2)) || (status = Byte(bond.order)) || (status = Byte(bond.type)))
            return status;
        if (From('J') && ((status = Byte(bond.end1)) || (status = Byte(bond.end2)))) return status;
        if (From('C') && (status = Short(bond.z))) return status;
        // A bond from an atom to itself is no more a bond than one to an atom that is not there.
        if (bond.atom1 < 0 || bond.atom1 >= atoms || bond.atom2 < 0 || bond.atom2 >= atoms ||
            bond.atom1 == bond.atom2)
            return kOlderFormatBadAtomNumber;
        out_.bonds.push_back(bond);
        if ((status = Report())) return status;
    }
    // Queries, colours and crossings follow the bonds in the stream in this order, each list with
    // its own end.
    if (OSErr status = BondQueries()) return status;
    if (OSErr status = ColorRuns(out_.bonds)) return status;
    return Crossings();
}

OSErr OlderReader::BondQueries() {
    if (!From('I')) return noErr;
    for (;;) {
        int16_t index = 0, value = 0;
        if (OSErr status = Short(index)) return status;
        if (index < 0) return Report();
        if (OSErr status = Short(value)) return status;
        if (size_t(index) >= out_.bonds.size()) continue;
        OlderFormatBond& bond = out_.bonds[size_t(index)];
        bond.hasQuery = true;
        // One word carries both codes: 0x0102 gives query1 = 1 and query2 = 2.
        bond.query1 = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
        bond.query2 = static_cast<uint8_t>(value);
    }
}

OSErr OlderReader::Crossings() {
    for (;;) {
        int16_t first = 0, second = 0;
        if (OSErr status = Short(first)) return status;
        if (first == -1) return Report();
        if (OSErr status = Short(second)) return status;
        // The numbers are kept as read, with no range test here.
        out_.crossings.emplace_back(first, second);
    }
}

// Versions '2' and '3' have one more list at this place. Its four-byte entries are read past
// without being stored, so that Labels starts at the right position.
OSErr OlderReader::ExtraList() {
    if (out_.version != '2' && out_.version != '3') return noErr;
    for (;;) {
        int16_t word = 0;
        if (OSErr status = Short(word)) return status;
        if (word == -1) return Report();
        if (OSErr status = s_.Skip(2)) return status;
    }
}

OSErr OlderReader::Labels() {
    for (;;) {
        int16_t atom = 0;
        if (OSErr status = Short(atom)) return status;
        if (atom < 0) return noErr;
        OlderFormatLabel label;
        uint8_t length = 0;
        OSErr status = noErr;
        if ((status = Byte(label.kind)) || (status = Byte(length)) ||
            (status = Padded(label.characters, length)))
            return status;
        label.atom = atom;
        // The characters have been consumed by now, so a label for an atom outside the list can be
        // dropped without losing the place. An empty label is stored but not noted in labelled_,
        // and Texts then skips the text record that belongs to it.
        if (size_t(atom) < out_.atoms.size()) {
            if (length != 0) labelled_.insert(atom);
            out_.labels.push_back(std::move(label));
        }
        if ((status = Report())) return status;
    }
}

OSErr OlderReader::TextRuns(OlderFormatText& text) {
    int16_t block = 0, count = 0;
    OSErr status = noErr;
    if ((status = Short(block)) || (status = Short(count))) return status;
    const bool fontStyles = From('B');
    // From version 'B' a run takes 10 bytes: start, font, two face bytes, size and colour. Before
    // that it is a style record of 20 bytes.
    if ((status = Fits(count, fontStyles ? 10 : 20))) return status;
    for (int16_t i = 0; i < count; ++i) {
        OlderFormatRun run;
        if (fontStyles) {
            uint8_t face = 0, repeated = 0;
            if ((status = Short(run.start)) || (status = Short(run.font)) || (status = Byte(face)) ||
                (status = Byte(repeated)) || (status = Short(run.size)) || (status = Short(run.color)))
                return status;
            // The first face byte wins unless it is zero.
            run.face = face != 0 ? face : repeated;
        } else {
            SvTextStyle style;
            if ((status = s_.ReadTextStyle(style))) return status;
            run.start = static_cast<int16_t>(style.start);
            run.font = style.font;
            run.face = style.face;
            run.size = static_cast<int16_t>(style.size);
        }
        // One size outside 1 to 255 in a version before 'I' sets the flag for the whole stream;
        // the run itself is stored as read.
        if (!From('I') && (run.size < 1 || run.size > 255)) out_.sizeAndFaceExchanged = true;
        text.runs.push_back(run);
    }
    return noErr;
}

// The record of a label whose atom has none: its style block, the fixed fields and, from 'G', the
// rectangle and the line starts.
OSErr OlderReader::SkipTextRecord() {
    int16_t block = 0;
    OSErr status = noErr;
    if ((status = Short(block))) return status;
    if (block < 0) return paramErr;
    // The 16 bytes are the fields Texts reads after the runs: anchor 4, then justification, group,
    // z, rotation, wrap width and line height at 2 each. All are present because such records
    // occur only from version 'D'.
    if ((status = SkipPadded(static_cast<uint16_t>(block))) || (status = s_.Skip(16))) return status;
    if (!From('G')) return noErr;
    int16_t count = 0;
    if ((status = s_.Skip(8)) || (status = Short(count))) return status;
    if ((status = Fits(count, 2))) return status;
    return s_.Skip(2 * static_cast<uint32_t>(count));
}

OSErr OlderReader::Texts() {
    for (;;) {
        int16_t head = 0;
        OSErr status = noErr;
        if ((status = Short(head))) return status;
        // The head selects the case: 0 ends the list, a positive value is the number of characters
        // that close the record, and from version 'D' a negative one names the atom whose label is
        // styled. Before 'D' any negative head ends the list too.
        if (head == 0 || (!From('D') && head < 0)) return noErr;
        OlderFormatText text;
        if (head < 0) {
            // Shifted by one because 0 is the end mark: head -1 means atom 0, head -5 atom 4.
            text.atom = static_cast<int16_t>(-head - 1);
            if (!labelled_.count(text.atom)) {
                if ((status = SkipTextRecord()) || (status = Report())) return status;
                continue;
            }
        }
        if ((status = TextRuns(text)) || (status = At(text.anchor)) || (status = Short(text.justification)))
            return status;
        if (From('4') && (status = Short(text.group))) return status;
        if (From('C') && (status = Short(text.z))) return status;
        if (From('6') && (status = Short(text.rotation))) return status;
        if (From('9') && (status = Short(text.wrapWidth))) return status;
        if (From('A') && (status = Short(text.lineHeight))) return status;
        if (From('G')) {
            int16_t count = 0;
            if ((status = s_.ReadRect16(text.bounds)) || (status = Short(count))) return status;
            text.hasBounds = true;
            if ((status = Fits(count, 2))) return status;
            text.lineStarts.assign(static_cast<size_t>(count), 0);
            if ((status = s_.ReadShorts(text.lineStarts.data(), static_cast<uint32_t>(count)))) return status;
        }
        // A text tied to an atom has no characters of its own here; they were read by Labels.
        if (head > 0 && (status = Padded(text.characters, static_cast<uint32_t>(head)))) return status;
        out_.texts.push_back(std::move(text));
        if ((status = Report())) return status;
    }
}

OSErr OlderReader::Fonts() {
    if (!From('F')) return noErr;
    int16_t count = 0;
    if (OSErr status = Short(count)) return status;
    // A negative count is taken as zero, and the loop then reads nothing. Three bytes is the least
    // a font can take: a two-byte number and a length byte with an empty name.
    if (OSErr status = Fits(std::max<int16_t>(count, 0), 3)) return status;
    for (int16_t i = 0; i < count; ++i) {
        OlderFormatFont font;
        uint8_t length = 0;
        OSErr status = noErr;
        if ((status = Short(font.number)) || (status = Byte(length)) || (status = Padded(font.name, length)))
            return status;
        out_.fonts.push_back(std::move(font));
    }
    return Report();
}

OSErr OlderReader::Colors() {
    if (!From('E')) return noErr;
    int16_t count = 0;
    if (OSErr status = Short(count)) return status;
    // No entries is a valid table, so this reports progress and succeeds. Otherwise each colour
    // takes 6 bytes.
    if (count <= 0) return Report();
    if (OSErr status = Fits(count, 6)) return status;
    out_.colors.resize(static_cast<size_t>(count));
    for (RGBColor& color : out_.colors)
        if (OSErr status = s_.ReadRGBColor(color)) return status;
    return Report();
}

OSErr OlderReader::Read() {
    // Starts the progress count at the stream's current position, so bytes before it are not
    // reported.
    reported_ = Position();
    OSErr status = Version();
    if (status) return status;
    if ((status = out_.version == '2' ? VersionTwoHeader() : Header())) return status;
    // The calls follow the order of the parts in the stream, and none can be moved: bonds are
    // checked against the atoms, and texts look up the labels. The chain stops at the first
    // non-zero status; what was read until then stays in out_.
    if ((status = Pictures()) || (status = Graphics()) || (status = Curves()) || (status = Atoms()) ||
        (status = Bonds()) || (status = ExtraList()) || (status = Labels()) || (status = Texts()))
        return status;
    if ((status = Fonts())) return status;
    return Colors();
}

} // namespace

// Every call answers the same object, created at the first call. Its stream and swap setting are
// thus shared by all users, and a NativeStreamScope lets one borrow it and put both back.
SvStorage& NativeStorage() {
    static SvStorage storage(true);
    return storage;
}

// The old stream and swap setting are saved in the initialisers, before the body changes them, so
// scopes on one storage can be nested.
NativeStreamScope::NativeStreamScope(SvStorage& storage, VwStream* stream)
    : storage_(storage), stream_(storage.Stream()), swap_(storage.Swap()) {
    storage_.SetStream(stream);
    storage_.SetSwap(true);
}

// Also undoes a swap setting that the reader turned round in Version or Header.
NativeStreamScope::~NativeStreamScope() {
    storage_.SetStream(stream_);
    storage_.SetSwap(swap_);
}

OSErr OlderFormat_ReadStream(SvStorage& storage, OlderFormatStream& out, OlderFormatProgress progress,
                             void* context) {
    // Cleared before anything can fail, so old contents never mix with a new reading. After an
    // error the record holds the parts read up to that point.
    out = OlderFormatStream{};
    if (!storage.Stream()) return paramErr;
    return OlderReader(storage, out, progress, context).Read();
}

// Answers the median length, which a few very long or short bonds hardly move. Every bond must
// name existing atoms, as the reader ensures; without bonds the answer is 0.
double OlderFormat_EstimateBondLength(const OlderFormatStream& stream) {
    std::vector<double> squares;
    for (const OlderFormatBond& bond : stream.bonds) {
        const Point& a = stream.atoms[size_t(bond.atom1)].position;
        const Point& b = stream.atoms[size_t(bond.atom2)].position;
        const double dv = double(a.v) - b.v, dh = double(a.h) - b.h;
        squares.push_back(dv * dv + dh * dh);
    }
    if (squares.empty()) return 0.0;
    std::sort(squares.begin(), squares.end());
    // Squares sort in the same order as lengths, so one root is enough. With an even number the
    // upper of the middle two is taken: 100, 400, 900, 1600 gives 30.
    return std::sqrt(squares[squares.size() / 2]);
}

// Twelve codes come from six words: the high byte of the first word is ignored, and the low byte
// of the last is split into its upper six and lower two bits, so 0x0D gives 3 and 1.
std::array<uint8_t, 12> OlderFormat_UnpackQueryCodes(const uint16_t words[6]) {
    auto high = [](uint16_t w) { return static_cast<uint8_t>(w >> 8); };
    auto low = [](uint16_t w) { return static_cast<uint8_t>(w & 0xFF); };
    return {low(words[0]),
            high(words[1]),
            low(words[1]),
            high(words[2]),
            low(words[2]),
            high(words[3]),
            low(words[3]),
            high(words[4]),
            low(words[4]),
            high(words[5]),
            static_cast<uint8_t>((words[5] & 0xFF) >> 2),
            static_cast<uint8_t>(words[5] & 0x03)};
}

// Answers, for each stream colour, its index in the palette as it will be once the caller has
// appended added, in order, to its end. Entry 0 and colours neither found nor used keep the index
// 3.
std::vector<int16_t> OlderFormat_MergeColors(const std::vector<RGBColor>& palette,
                                             const std::vector<RGBColor>& stream,
                                             const std::vector<bool>& used, std::vector<RGBColor>& added) {
    added.clear();
    const size_t n = std::min(stream.size(), kOlderFormatMaxColors);
    std::vector<int16_t> remap(n, 3);
    for (size_t j = 1; j < n; ++j) {
        // Matches are sought from palette entry 4 on; the size test keeps the start of the search
        // from passing the end.
        const auto found =
            palette.size() > 4 ? std::find(palette.begin() + 4, palette.end(), stream[j]) : palette.end();
        if (found != palette.end())
            remap[j] = static_cast<int16_t>(found - palette.begin());
        else if (j < used.size() && used[j]) {
            // With a palette of 6 entries the first added colour gets index 6, the next 7.
            remap[j] = static_cast<int16_t>(palette.size() + added.size());
            added.push_back(stream[j]);
        }
    }
    return remap;
}

// Stream colours count from 3: index 3 is entry 0, and anything lower has no entry and gives -1.
// An index past the table also gives -1. The cap is the one OlderFormat_MergeColors puts on its
// result, so with the size of the same stream table the entry is a valid index into that result.
int32_t OlderFormat_ColorEntry(int16_t streamIndex, size_t tableSize) {
    if (streamIndex < 3) return -1;
    const auto entry = static_cast<size_t>(streamIndex - 3);
    return entry < std::min(tableSize, kOlderFormatMaxColors) ? static_cast<int32_t>(entry) : -1;
}
