// Writing one stream of the older native format from plain records, in the order and with the
// fields the reader of version 'G' to 'I' takes them.
#include "docio/portable/OlderFormatWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Closes most of the lists below. It is read where an entry's first word would be, so no entry of
// such a list may begin with -1.
constexpr int16_t kEndMark = -1;

// Drops the fraction before testing the range, so 32767.9 passes as 32767. The test is written as
// a negation because comparisons with NaN are false, which makes NaN fail too. On failure out is
// not touched.
bool FitsShort(double value, int16_t& out) {
    const double t = std::trunc(value);
    if (!(t >= std::numeric_limits<int16_t>::min() && t <= std::numeric_limits<int16_t>::max())) return false;
    out = static_cast<int16_t>(t);
    return true;
}

bool InShort(int32_t value) {
    return value >= INT16_MIN && value <= INT16_MAX;
}
bool InShort(const Point& p) {
    return InShort(p.v) && InShort(p.h);
}
bool InShort(const Rect& r) {
    return InShort(r.top) && InShort(r.left) && InShort(r.bottom) && InShort(r.right);
}

// A list longer than a 16-bit number can count (or name, for atoms and bonds).
template <typename List> bool Countable(const List& list) {
    // The limit is 32767, so a valid index or count is never negative and can't be taken for the
    // end mark.
    return list.size() <= size_t(std::numeric_limits<int16_t>::max());
}

// Writes one stream, section by section. It holds only references, so the storage, the records and
// the notes must outlive it. Each section method writes its own list with its closing mark or
// count, and hands back the first status that isn't zero.
class OlderWriter {
public:
    OlderWriter(SvStorage& storage, const OlderFormatOut& out, OlderFormatWriteNotes& notes)
        : s_(storage), out_(out), notes_(notes) {}

    OSErr Write();

private:
    // Versions compare as letters, 'G' before 'H' before 'I', so From('H') holds for 'H' and 'I'.
    bool From(char version) const { return out_.version >= version; }
    OSErr Short(int16_t value) { return s_.WriteShort(value); }
    OSErr Byte(uint8_t value) { return s_.WriteBytes(&value, 1); }
    OSErr At(const Point& p) { return s_.WritePoint16(p); }
    // A zero byte when the stream position is odd, as the reader skips one.
    OSErr Even();
    OSErr Check() const;
    OSErr Runs(const std::vector<int16_t>& colors);
    // Replacing negative colours matters because OlderFormat_ColorRuns makes no run for them.
    // Colours -1, -1, 4 become 3, 3, 4 and are written as the runs (3, 2) and (4, -1).
    template <typename List> OSErr ColorRunsOf(const List& list) {
        std::vector<int16_t> colors;
        colors.reserve(list.size());
        // The reader takes runs after every list that is not empty: an object of no colour
        // has the default one.
        for (const auto& item : list)
            colors.push_back(item.color < 0 ? int16_t(3) : item.color);
        return Runs(colors);
    }

    OSErr Header();
    OSErr Pictures();
    OSErr Graphics();
    OSErr Curves();
    OSErr Atoms();
    OSErr Bonds();
    OSErr Labels();
    OSErr Texts();
    OSErr Fonts();
    OSErr Colors();

    SvStorage& s_;
    const OlderFormatOut& out_;
    OlderFormatWriteNotes& notes_;
};

// Goes by the position in the whole stream, not by the length of the item just written, so it must
// be called right after that item.
OSErr OlderWriter::Even() {
    uint32_t position = 0;
    if (s_.Stream()) s_.Stream()->GetPosition(position);
    return position % 2 ? Byte(0) : noErr;
}

// Runs before the first byte is written, so a refusal here leaves the stream as it was. The
// section methods narrow counts, indices and coordinates to 16 bits without testing again and rely
// on these checks.
OSErr OlderWriter::Check() const {
    if (out_.version < 'G' || out_.version > 'I') return paramErr;
    if (!Countable(out_.atoms) || !Countable(out_.bonds) || !Countable(out_.graphics) ||
        !Countable(out_.curves) || !Countable(out_.texts) || !Countable(out_.fonts) ||
        out_.colors.size() > size_t(INT16_MAX - 3))
        return paramErr;
    // Coordinates beyond 16 bits would wrap to the other side of the drawing.
    if (!InShort(out_.header.frame)) return paramErr;
    for (const OlderFormatGraphic& graphic : out_.graphics)
        if (!InShort(graphic.first) || !InShort(graphic.second)) return paramErr;
    for (const OlderFormatCurve& curve : out_.curves)
        for (const Point& p : curve.points)
            if (!InShort(p)) return paramErr;
    for (const OlderFormatAtom& atom : out_.atoms)
        if (!InShort(atom.position)) return paramErr;
    for (const OlderFormatTextOut& text : out_.texts)
        if (!InShort(text.record.anchor) || !InShort(text.record.bounds)) return paramErr;
    // Bonds name their atoms by position in the atom list, counted from 0. The test also keeps a
    // bond's first word from being -1, the mark that ends the bond list.
    const auto atoms = static_cast<int32_t>(out_.atoms.size());
    for (const OlderFormatBond& bond : out_.bonds)
        if (bond.atom1 < 0 || bond.atom1 >= atoms || bond.atom2 < 0 || bond.atom2 >= atoms) return paramErr;
    for (const OlderFormatPicture& picture : out_.pictures)
        if (picture.data.size() > 0x7FFFFFFFu) return paramErr; // the high bit is the list's end mark
    for (const OlderFormatCurve& curve : out_.curves)
        if (!Countable(curve.points)) return paramErr;
    // The run limit keeps the block length that Texts writes within 16 bits: 3000 runs take 2 + 10
    // * 3000 = 30002 bytes. The text's size is limited because a caption's length is written as a
    // signed 16-bit number.
    for (const OlderFormatTextOut& text : out_.texts)
        if (text.record.runs.size() > 3000 || !Countable(text.record.lineStarts) ||
            text.text.bytes.size() > size_t(INT16_MAX))
            return paramErr;
    return noErr;
}

// Writes each run as its colour and then its end. An empty list writes nothing at all, not even a
// mark.
OSErr OlderWriter::Runs(const std::vector<int16_t>& colors) {
    for (const auto& [color, end] : OlderFormat_ColorRuns(colors)) {
        if (OSErr status = Short(color)) return status;
        if (OSErr status = Short(end)) return status;
    }
    return noErr;
}

OSErr OlderWriter::Header() {
    static const char kHead[] = {'V', 'L', 'K', 'S', 0, 0};
    const char code[4] = {out_.version, 'R', 'T', 'S'};
    const OlderFormatHeader& h = out_.header;
    OSErr status = noErr;
    // The conditions stop at the first failed write, so the order of the operands is the order of
    // the fields in the stream. The same pattern is used throughout this class, and moving an
    // operand changes the format.
    if ((status = s_.WriteBytes(kHead, 6)) || (status = s_.WriteBytes(code, 4)) ||
        (status = s_.WriteRect16(h.frame)))
        return status;
    // A bond spacing outside 0 to 100 per cent tells the reader the stream has the other byte
    // order.
    const auto spacing = static_cast<int16_t>(std::clamp<int16_t>(h.bondSpacing, 0, 100));
    for (int16_t value : {h.labelFont, h.labelSize, h.captionFont, h.captionSize, h.chainAngle, spacing,
                          h.marginWidth, h.bondLength, h.boldWidth, h.lineWidth, out_.hitTolerance})
        if ((status = Short(value))) return status;
    for (uint8_t value : {h.captionJustification, h.fractionalWidths, h.labelFace, h.captionFace})
        if ((status = Byte(value))) return status;
    if ((status = Short(h.hashSpacing))) return status;
    // A 'G' stream has no such colours and goes straight from the hash spacing to the pictures.
    if (From('H') && ((status = s_.WriteRGBColor(h.background)) || (status = s_.WriteRGBColor(h.foreground))))
        return status;
    return noErr;
}

OSErr OlderWriter::Pictures() {
    for (const OlderFormatPicture& picture : out_.pictures) {
        Rect frame;
        // Picture frames are held to 16 bits here and not in Check, so this refusal comes after
        // the header has been written.
        if (!OlderFormat_ShortRect(picture.frame.top, picture.frame.left, picture.frame.bottom,
                                   picture.frame.right, frame))
            return paramErr;
        const auto n = static_cast<uint32_t>(picture.data.size());
        OSErr status = noErr;
        // The length goes out as two words, high word first: 70000 is written as 1 and 4464. Check
        // keeps the high word at 0x7FFF or below, so it can't look like the end mark. The padding
        // byte after the data is not counted in the length.
        if ((status = Short(static_cast<int16_t>(n >> 16))) ||
            (status = Short(static_cast<int16_t>(n & 0xFFFF))) || (status = s_.WriteRect16(frame)) ||
            (status = Short(picture.group)) || (status = Short(picture.z)) ||
            (status = s_.WriteBytes(picture.data.data(), n)) || (status = Even()))
            return status;
    }
    return Short(kEndMark);
}

OSErr OlderWriter::Graphics() {
    for (const OlderFormatGraphic& graphic : out_.graphics) {
        // Worked out in double because the difference of two 16-bit coordinates can reach 65535
        // and its square would overflow an int. The truncated distance between the two points is
        // stored, so offsets of 30 and 40 give 50. A diagonal can exceed 16 bits and is capped at
        // 32767.
        const double dv = double(graphic.first.v) - graphic.second.v,
                     dh = double(graphic.first.h) - graphic.second.h;
        OSErr status = noErr;
        if ((status = Short(graphic.kind)) ||
            (status =
                 Short(static_cast<int16_t>(std::min(std::trunc(std::sqrt(dv * dv + dh * dh)), 32767.0)))) ||
            (status = At(graphic.first)) || (status = At(graphic.second)) ||
            (status = Short(graphic.group)) || (status = Short(graphic.z)))
            return status;
    }
    if (OSErr status = Short(kEndMark)) return status;
    // The runs come after the end mark and refer to the graphics by their order in the list just
    // written.
    return ColorRunsOf(out_.graphics);
}

OSErr OlderWriter::Curves() {
    for (const OlderFormatCurve& curve : out_.curves) {
        OSErr status = noErr;
        // The point count leads the entry and tells how many points follow. Check has limited it
        // to 32767, so it is never -1; a curve without points is just these four words.
        if ((status = Short(static_cast<int16_t>(curve.points.size()))) || (status = Short(curve.group)) ||
            (status = Short(curve.z)) || (status = Short(curve.kind)))
            return status;
        for (const Point& p : curve.points)
            if ((status = At(p))) return status;
    }
    if (OSErr status = Short(kEndMark)) return status;
    return ColorRunsOf(out_.curves);
}

OSErr OlderWriter::Atoms() {
    OSErr status = noErr;
    for (const OlderFormatAtom& atom : out_.atoms) {
        // A vertical coordinate of -1 would read as the end of the list.
        const int16_t v = atom.position.v == kEndMark ? int16_t(-2) : static_cast<int16_t>(atom.position.v);
        if ((status = Short(v)) || (status = Short(static_cast<int16_t>(atom.position.h))) ||
            (status = Short(atom.group)) || (status = Short(atom.z)))
            return status;
    }
    if ((status = Short(kEndMark))) return status;
    // Only version 'I' has this list of queries. Its end mark is written even when no atom has a
    // query, so the colour runs after it keep their place.
    if (From('I')) {
        for (size_t i = 0; i < out_.atoms.size(); ++i) {
            const OlderFormatAtom& atom = out_.atoms[i];
            if (!atom.hasQuery) continue;
            const std::array<uint8_t, 12>& c = atom.query;
            const auto word = [](unsigned high, unsigned low) {
                return static_cast<int16_t>((high & 0xFF) << 8 | (low & 0xFF));
            };
            // Packs twelve bytes into six words. The first word holds c[0] alone, and the next
            // four hold a pair each, the earlier byte high. The last word's low byte is shared:
            // c[10] moves up two bits and the low two bits of c[11] fill the gap, so 5 and 2 give
            // 22. Only the low six bits of c[10] fit.
            const int16_t words[6] = {word(0, c[0]),    word(c[1], c[2]),
                                      word(c[3], c[4]), word(c[5], c[6]),
                                      word(c[7], c[8]), word(c[9], unsigned(c[10] << 2) | (c[11] & 0x03))};
            // The entry names its atom by index, since atoms without a query are left out of this
            // list.
            if ((status = Short(static_cast<int16_t>(i)))) return status;
            for (int16_t w : words)
                if ((status = Short(w))) return status;
        }
        if ((status = Short(kEndMark))) return status;
    }
    return ColorRunsOf(out_.atoms);
}

OSErr OlderWriter::Bonds() {
    OSErr status = noErr;
    for (const OlderFormatBond& bond : out_.bonds) {
        if ((status = Short(bond.atom1)) || (status = Short(bond.atom2)) || (status = Byte(bond.order)) ||
            (status = Byte(bond.type)) || (status = Short(bond.z)))
            return status;
    }
    if ((status = Short(kEndMark))) return status;
    // Built like the atoms' query list: the bond's index, then one word with query1 in the high
    // byte and query2 in the low one. Values 1 and 2 give 258.
    if (From('I')) {
        for (size_t i = 0; i < out_.bonds.size(); ++i) {
            const OlderFormatBond& bond = out_.bonds[i];
            if (!bond.hasQuery) continue;
            if ((status = Short(static_cast<int16_t>(i))) ||
                (status = Short(static_cast<int16_t>(bond.query1 << 8 | bond.query2))))
                return status;
        }
        if ((status = Short(kEndMark))) return status;
    }
    if ((status = ColorRunsOf(out_.bonds))) return status;
    const auto bonds = static_cast<int32_t>(out_.bonds.size());
    // Each crossing is a pair of indices into the bond list, the upper bond first. A pair that
    // names a bond outside the list is left out and the writing goes on, which also keeps a -1
    // from ending the list early.
    for (const auto& [upper, lower] : out_.crossings) {
        if (upper < 0 || upper >= bonds || lower < 0 || lower >= bonds) continue;
        if ((status = Short(upper)) || (status = Short(lower))) return status;
    }
    return Short(kEndMark);
}

// The first 255 characters of a text, with the runs that start within them.
SvStyledText Cut(const SvStyledText& text) {
    SvStyledText cut;
    cut.bytes = text.bytes.substr(0, kOlderFormatMaxLabel);
    // Starts count from 0, so a run that starts at 254 is kept and one at 255 is dropped, because
    // its first character has been cut off.
    for (const SvTextRun& run : text.runs)
        if (run.start < int32_t(kOlderFormatMaxLabel)) cut.runs.push_back(run);
    return cut;
}

OSErr OlderWriter::Labels() {
    OSErr status = noErr;
    for (const OlderFormatLabelOut& label : out_.labels) {
        // A label for an atom that isn't in the list is skipped. A negative index would otherwise
        // stand where the end mark is looked for.
        if (label.atom < 0 || size_t(label.atom) >= out_.atoms.size()) continue;
        // The length is stored in a single byte, so longer text is shortened first and counted in
        // the notes, where the caller can see that something was lost.
        const bool cut = label.text.bytes.size() > kOlderFormatMaxLabel;
        if (cut) ++notes_.labelsCut;
        const SvStyledText text = cut ? Cut(label.text) : label.text;
        if ((status = Short(label.atom)) || (status = Byte(label.kind)) ||
            (status = Byte(static_cast<uint8_t>(text.bytes.size()))))
            return status;
        // An empty label is only its head: two bytes of atom index, one of kind and one of length.
        // That is an even number, so no padding is needed.
        if (!text.bytes.empty() && ((status = s_.WriteStyledText(text)) || (status = Even()))) return status;
    }
    return Short(kEndMark);
}

OSErr OlderWriter::Texts() {
    OSErr status = noErr;
    for (const OlderFormatTextOut& text : out_.texts) {
        const OlderFormatText& r = text.record;
        const bool caption = r.atom < 0;
        // An empty caption would write a head of 0, which is the mark that ends this list.
        if (caption && text.text.bytes.empty()) continue;
        if (!caption && size_t(r.atom) >= out_.atoms.size()) continue;
        // The sign of the head tells the two sorts of entry apart. A caption has its text length,
        // which is positive; an atom's entry has -atom - 1, so atom 0 gives -1 and atom 4 gives
        // -5. With -1 in use for atom 0, this list ends with 0 instead.
        const auto head =
            caption ? static_cast<int16_t>(text.text.bytes.size()) : static_cast<int16_t>(-r.atom - 1);
        const auto runs = static_cast<int16_t>(r.runs.size());
        // The block length covers the count word and ten bytes a run: start 2, font 2, face 1 + 1,
        // size 2, colour 2. Three runs give 32.
        if ((status = Short(head)) || (status = Short(static_cast<int16_t>(2 + 10 * runs))) ||
            (status = Short(runs)))
            return status;
        for (const OlderFormatRun& run : r.runs)
            if ((status = Short(run.start)) || (status = Short(run.font)) || (status = Byte(run.face)) ||
                (status = Byte(run.face)) || (status = Short(run.size)) || (status = Short(run.color)))
                return status;
        if ((status = At(r.anchor)) || (status = Short(r.justification)) || (status = Short(r.group)) ||
            (status = Short(r.z)) || (status = Short(r.rotation)) || (status = Short(r.wrapWidth)) ||
            (status = Short(r.lineHeight)) || (status = s_.WriteRect16(r.bounds)) ||
            (status = Short(static_cast<int16_t>(r.lineStarts.size()))) ||
            (status = s_.WriteShortList(r.lineStarts, r.lineStarts.size())))
            return status;
        // Only a caption carries its characters here; an atom's entry ends with its line starts.
        if (caption && ((status = s_.WriteStyledText(text.text)) || (status = Even()))) return status;
    }
    return Short(0);
}

// Opens with a count instead of closing with an end mark. Names are cut because their length has
// to fit in one byte.
OSErr OlderWriter::Fonts() {
    OSErr status = noErr;
    if ((status = Short(static_cast<int16_t>(out_.fonts.size())))) return status;
    for (const OlderFormatFont& font : out_.fonts) {
        const std::string name = font.name.substr(0, kOlderFormatMaxLabel);
        if ((status = Short(font.number)) || (status = Byte(static_cast<uint8_t>(name.size()))) ||
            (status = s_.WriteBytes(name.data(), static_cast<uint32_t>(name.size()))) || (status = Even()))
            return status;
    }
    return noErr;
}

OSErr OlderWriter::Colors() {
    // With no palette, -3 stands where the count would be. That differs from a palette without
    // entries, which writes a count of 0.
    if (!out_.hasPalette) return Short(-3);
    if (OSErr status = Short(static_cast<int16_t>(out_.colors.size()))) return status;
    for (const RGBColor& color : out_.colors)
        if (OSErr status = s_.WriteRGBColor(color)) return status;
    return noErr;
}

// The sections have no tags of their own and are told apart only by their order, so these calls
// can't be rearranged. Colours come last.
OSErr OlderWriter::Write() {
    OSErr status = Check();
    if (status) return status;
    if ((status = Header()) || (status = Pictures()) || (status = Graphics()) || (status = Curves()) ||
        (status = Atoms()) || (status = Bonds()) || (status = Labels()) || (status = Texts()) ||
        (status = Fonts()))
        return status;
    return Colors();
}

} // namespace

// Takes x before y, while Point holds the vertical value first. Both must fit before out is
// changed.
bool OlderFormat_ShortPoint(double x, double y, Point& out) {
    int16_t v = 0, h = 0;
    if (!FitsShort(y, v) || !FitsShort(x, h)) return false;
    out = Point{v, h};
    return true;
}

// All four sides must fit, or out keeps its old value; no side is clamped.
bool OlderFormat_ShortRect(double top, double left, double bottom, double right, Rect& out) {
    int16_t t = 0, l = 0, b = 0, r = 0;
    if (!FitsShort(top, t) || !FitsShort(left, l) || !FitsShort(bottom, b) || !FitsShort(right, r))
        return false;
    out = Rect{t, l, b, r};
    return true;
}

// A run is a colour and the index just past its last item: 3, 3, 5 gives (3, 2) and (5, -1). A
// negative colour ends the run before it and starts none, and an empty list gives no runs.
std::vector<std::pair<int16_t, int16_t>> OlderFormat_ColorRuns(const std::vector<int16_t>& colors) {
    std::vector<std::pair<int16_t, int16_t>> runs;
    int16_t previous = -1;
    for (size_t i = 0; i < colors.size(); ++i) {
        if (colors[i] != previous && previous >= 0) runs.emplace_back(previous, static_cast<int16_t>(i));
        previous = colors[i];
    }
    // The last run ends with -1, meaning the end of the list, in place of its length.
    if (previous >= 0) runs.emplace_back(previous, int16_t(-1));
    return runs;
}

// The notes are cleared first, so they describe this call alone even when it fails. A status other
// than zero can come after part of the stream has been written.
OSErr OlderFormat_WriteStream(SvStorage& storage, const OlderFormatOut& out, OlderFormatWriteNotes& notes) {
    notes = OlderFormatWriteNotes{};
    if (!storage.Stream()) return paramErr;
    // Must come before the writer's first number, and it stays set on the storage after the call.
    storage.SetSwap(true);
    return OlderWriter(storage, out, notes).Write();
}
