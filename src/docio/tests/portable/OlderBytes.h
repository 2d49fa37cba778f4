// Helpers of the tests of the older formats: big-endian bytes, and streams of the older native
// format composed field by field for any version from a description of their objects.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace older_test {

// Appending returns the object itself, so calls chain into one expression. str() hands out a
// reference to the member, so copy the result if it must outlive a temporary Bytes.
class Bytes {
public:
    // Values above 255 lose their upper bits: 0x1FF is stored as 0xFF.
    Bytes& u8(unsigned v) {
        s_.push_back(static_cast<char>(v & 0xFF));
        return *this;
    }
    // The parameter is an int so that -1 and 0xFFFF both give the bytes FF FF; list ends and
    // negative atom codes rely on this. 300 gives 01 2C.
    Bytes& u16(int v) { return u8(static_cast<unsigned>(v) >> 8).u8(static_cast<unsigned>(v)); }
    // The upper half goes first, which keeps the whole number big-endian.
    Bytes& u32(uint32_t v) { return u16(static_cast<int>(v >> 16)).u16(static_cast<int>(v & 0xFFFF)); }
    Bytes& raw(const std::string& bytes) {
        s_ += bytes;
        return *this;
    }
    // Points are stored with the vertical coordinate first, the reverse of the usual x, y.
    Bytes& at(int v, int h) { return u16(v).u16(h); }
    Bytes& rgb(int r, int g, int b) { return u16(r).u16(g).u16(b); }
    // One zero byte when the length so far is odd.
    Bytes& even() { return s_.size() % 2 ? u8(0) : *this; }
    const std::string& str() const { return s_; }
    size_t size() const { return s_.size(); }

private:
    std::string s_;
};

// Tests fill these records with brace lists, so the order of the members is part of their use:
// {300, 300, 1, 7} is v, h, group, z. Inserting a member in the middle would silently shift the
// values.
struct Atom {
    int v = 0, h = 0, group = 0, z = 0;
};
// Atom numbers count from 0, so the default bond joins the first two atoms.
struct Bond {
    int a1 = 0, a2 = 1, order = 1, type = 1, z = 0;
};
struct Graphic {
    int kind = 1, v1 = 0, h1 = 0, v2 = 0, h2 = 100, group = 0, z = 0;
};
// Both formats share this record, but the version-coded writer leaves out z.
struct Curve {
    std::vector<std::pair<int, int>> points;
    int group = 0, z = 0, kind = 0;
};
// The length is written as a single byte, so at most 255 characters can be described correctly.
struct Label {
    int atom = 0, kind = 7;
    std::string characters;
};
// The colour reaches the stream just in the ten-byte form of a run; the twenty-byte form writes
// black whatever is set here.
struct Run {
    int start = 0, font = 3, face = 0, size = 12, color = 3;
};
// A style run of twenty bytes: start (32 bits), ascent, height, font, face byte, pad, size and
// a black colour.
inline void WideRun(Bytes& b, const Run& r) {
    // The sizes add up to 4+2+2+2+1+1 here and 2+6 on the next line, 20 bytes. The writers of the
    // older run lists count on that length.
    b.u32(static_cast<uint32_t>(r.start)).u16(10).u16(14).u16(r.font).u8(static_cast<unsigned>(r.face)).u8(0);
    b.u16(r.size).rgb(0, 0, 0);
}
// A caption (atom -1) or the label record of an atom.
struct Text {
    int atom = -1;
    std::string characters; // captions
    std::vector<Run> runs;
    int v = 0, h = 0, justification = 0, group = 0, z = 0, rotation = 0, wrap = 0, lineHeight = 0;
    int top = 0, left = 0, bottom = 0, right = 0;
    std::vector<int> lineStarts;
    int storedRunCount = kCounted; // a damaged count in place of the number of runs
    // The marker lies outside the range of a 16-bit word, so a test can still ask for any count a
    // stream is able to hold, negative ones such as -16 included.
    static constexpr int kCounted = -100000;
};
// Pairs (colour, end) after a list.
using ColorRuns = std::vector<std::pair<int, int>>;

// The version decides which fields Build writes. Members that the chosen version does not have are
// left out without complaint, so a test may fill in more than the version carries. Nothing is
// checked either, which lets tests compose damaged streams.
struct Stream {
    char version = 'I';
    bool signature = true;
    int frame[4] = {0, 0, 200, 300};
    int labelFont = 3, labelSize = 10, captionFont = 3, captionSize = 12, chainAngle = 120, bondSpacing = 18;
    int margin = 40, bondLength = 360, bold = 40, line = 20;
    int captionJustification = 0, fractional = 0, labelFace = 0, captionFace = 0, hash = 50;
    std::vector<std::pair<int, std::string>> pictures; // group, bits
    std::vector<Graphic> graphics;
    std::vector<Curve> curves;
    std::vector<Atom> atoms;
    std::vector<std::pair<int, std::vector<int>>> atomQueries; // atom, six words
    std::vector<Bond> bonds;
    std::vector<std::pair<int, int>> bondQueries; // bond, word
    std::vector<std::pair<int, int>> crossings;
    std::vector<Label> labels;
    std::vector<Text> texts;
    std::vector<std::pair<int, std::string>> fonts;
    std::vector<std::vector<int>> colors; // r, g, b
    ColorRuns graphicColors, curveColors, atomColors, bondColors;

    // Plain character comparison is enough because in ASCII the digits sort before the capital
    // letters: '9' is less than 'A'.
    bool From(char v) const { return version >= v; }

    void Runs(Bytes& b, const ColorRuns& runs, bool listed) const {
        // A list without entries gets no colour runs at all, not even the default pair.
        if (!From('9') || !listed) return;
        // The end -1 stands for the end of the list, so one pair covers it whole.
        if (runs.empty()) b.u16(3).u16(-1); // everything in the default colour
        // The end is the index after the last entry covered. With two graphics, the pairs (4, 1)
        // and (5, -1) give the first one colour 4 and the second colour 5.
        for (const auto& [color, end] : runs)
            b.u16(color).u16(end);
    }

    // The order of the blocks is the format itself: there are no offsets or block names, so a
    // reader finds a list only by having consumed exactly what comes before it.
    std::string Build() const {
        Bytes b;
        if (signature) b.raw("SKLV").u16(0);
        b.raw("STR").u8(static_cast<unsigned>(version));
        // Version '2' has a header of four words, of which the last is the top of the frame. The
        // fonts, sizes and bond length set above do not reach the stream.
        if (version == '2') {
            b.u16(0).u16(0).u16(0).u16(frame[0]);
        } else {
            for (int side : frame)
                b.u16(side);
            b.u16(labelFont)
                .u16(labelSize)
                .u16(captionFont)
                .u16(captionSize)
                .u16(chainAngle)
                .u16(bondSpacing);
            b.u16(margin).u16(bondLength).u16(bold).u16(line).u16(3);
            b.u8(static_cast<unsigned>(captionJustification)).u8(static_cast<unsigned>(fractional));
            b.u8(static_cast<unsigned>(labelFace)).u8(static_cast<unsigned>(captionFace));
            // Two fields joined the header later: the hash spacing with 'C' and two colours, white
            // and then black, with 'H'.
            if (From('C')) b.u16(hash);
            if (From('H')) b.rgb(65535, 65535, 65535).rgb(0, 0, 0);
        }
        for (const auto& [group, bits] : pictures) {
            // The picture size grew from 16 to 32 bits with '8'. It counts the bits without the
            // padding byte.
            if (From('8'))
                b.u32(static_cast<uint32_t>(bits.size()));
            else
                b.u16(static_cast<int>(bits.size()));
            // Fixed bounds: top 10, left 20, bottom 110, right 220.
            b.at(10, 20).at(110, 220);
            if (From('4')) b.u16(group);
            if (From('C')) b.u16(0);
            // "abc" is followed by one zero byte. The padding looks at the length of the whole
            // stream so far, which works because everything written before a picture has an even
            // length.
            b.raw(bits).even();
        }
        // The lists from here to the labels have no count; a word of 0xFFFF where the next record
        // would start ends them. The first word of a record must therefore not be -1.
        b.u16(0xFFFF);
        for (const Graphic& g : graphics) {
            b.u16(g.kind).u16(100).at(g.v1, g.h1).at(g.v2, g.h2);
            if (From('4')) b.u16(g.group);
            if (From('C')) b.u16(g.z);
        }
        b.u16(0xFFFF);
        // The colours come after the end mark of their list, not inside its records.
        Runs(b, graphicColors, !graphics.empty());
        // Before '5' the curve list is missing entirely, end mark included.
        if (From('5')) {
            for (const Curve& c : curves) {
                b.u16(static_cast<int>(c.points.size())).u16(c.group);
                if (From('C')) b.u16(c.z);
                if (From('7')) b.u16(c.kind);
                for (const auto& [v, h] : c.points)
                    b.at(v, h);
            }
            b.u16(0xFFFF);
            Runs(b, curveColors, !curves.empty());
        }
        // An atom takes 4 bytes before '4', 6 from '4' with the group and 8 from 'C' with z.
        for (const Atom& a : atoms) {
            b.at(a.v, a.h);
            if (From('4')) b.u16(a.group);
            if (From('C')) b.u16(a.z);
        }
        b.u16(0xFFFF);
        // From 'I' the end mark of the query list is written even if no atom has a query. The list
        // stands between the atoms and their colours.
        if (From('I')) {
            for (const auto& [atom, words] : atomQueries) {
                b.u16(atom);
                for (int w : words)
                    b.u16(w);
            }
            b.u16(0xFFFF);
        }
        Runs(b, atomColors, !atoms.empty());
        for (const Bond& bond : bonds) {
            b.u16(bond.a1)
                .u16(bond.a2)
                .u8(static_cast<unsigned>(bond.order))
                .u8(static_cast<unsigned>(bond.type));
            // These two bytes come between the bond type and z, so a reader that missed them would
            // take 0xFFFF for z.
            if (From('J')) b.u8(0xFF).u8(0xFF);
            if (From('C')) b.u16(bond.z);
        }
        b.u16(0xFFFF);
        if (From('I')) {
            for (const auto& [bond, word] : bondQueries)
                b.u16(bond).u16(word);
            b.u16(0xFFFF);
        }
        Runs(b, bondColors, !bonds.empty());
        for (const auto& [upper, lower] : crossings)
            b.u16(upper).u16(lower);
        b.u16(0xFFFF);
        // The two earliest versions have one more list between the crossings and the labels; it is
        // left empty here.
        if (version == '2' || version == '3') b.u16(0xFFFF);
        // The length byte does not include the padding: "OH" takes 2+1+1+2 = 6 bytes, and a label
        // of three characters takes 8.
        for (const Label& l : labels)
            b.u16(l.atom)
                .u8(static_cast<unsigned>(l.kind))
                .u8(static_cast<unsigned>(l.characters.size()))
                .raw(l.characters)
                .even();
        b.u16(0xFFFF);
        for (const Text& t : texts) {
            if (t.atom >= 0 && !From('D')) continue; // the label records came with 'D'
            // The first word tells the two sorts of record apart: a caption stores its number of
            // characters, atom 0 stores -1 and atom 1 stores -2. The shift by one keeps 0 free for
            // the end of the list, so a caption without characters would end the list early.
            b.u16(t.atom >= 0 ? -(t.atom + 1) : static_cast<int>(t.characters.size()));
            const int count =
                t.storedRunCount != Text::kCounted ? t.storedRunCount : static_cast<int>(t.runs.size());
            if (From('B')) {
                // The first word is the length in bytes of the count and the runs: 12 for one run,
                // or 22 in the wide form below. It follows the real number of runs even when a
                // test stores a damaged count after it.
                b.u16(2 + 10 * static_cast<int>(t.runs.size())).u16(count);
                for (const Run& r : t.runs)
                    b.u16(r.start)
                        .u16(r.font)
                        .u8(static_cast<unsigned>(r.face))
                        .u8(static_cast<unsigned>(r.face))
                        .u16(r.size)
                        .u16(r.color);
            } else {
                b.u16(2 + 20 * static_cast<int>(t.runs.size())).u16(count);
                for (const Run& r : t.runs) WideRun(b, r);
            }
            b.at(t.v, t.h).u16(t.justification);
            if (From('4')) b.u16(t.group);
            if (From('C')) b.u16(t.z);
            if (From('6')) b.u16(t.rotation);
            if (From('9')) b.u16(t.wrap);
            if (From('A')) b.u16(t.lineHeight);
            if (From('G')) {
                // The number of line starts is written even when it is 0, so the bounds and the
                // count always take ten bytes from 'G' on.
                b.u16(t.top).u16(t.left).u16(t.bottom).u16(t.right).u16(
                    static_cast<int>(t.lineStarts.size()));
                for (int s : t.lineStarts)
                    b.u16(s);
            }
            // A label record ends without text, because the characters of an atom's label are
            // already in the label list.
            if (t.atom < 0) b.raw(t.characters).even();
        }
        // Zero ends the texts, unlike the 0xFFFF of the lists before them.
        b.u16(0);
        if (From('F')) {
            // Fonts and colours start with their count and have no end mark.
            b.u16(static_cast<int>(fonts.size()));
            for (const auto& [number, name] : fonts)
                b.u16(number).u8(static_cast<unsigned>(name.size())).raw(name).even();
        }
        if (From('E')) {
            b.u16(static_cast<int>(colors.size()));
            for (const auto& c : colors)
                b.rgb(c[0], c[1], c[2]);
        }
        return b.str();
    }
};

// A drawing of two bonded atoms, the first labelled, a caption and a line.
inline Stream SmallStream(char version) {
    Stream s;
    s.version = version;
    // The atoms lie 360 apart horizontally, which equals the default bond length of the header.
    s.atoms = {{100, 100}, {100, 460}};
    s.bonds = {{0, 1}};
    s.labels = {{0, 7, "OH"}};
    Text label;
    // Atom 0 has both a label with the characters and this text record with their style. Versions
    // before 'D' write just the label, so a reader then finds one text, not two.
    label.atom = 0;
    label.runs = {{0, 3, 0, 10, 3}};
    label.v = 100, label.h = 100;
    Text caption;
    caption.characters = "Ethanol";
    caption.runs = {{0, 3, 1, 12, 3}};
    caption.v = 180, caption.h = 150;
    s.texts = {label, caption};
    s.graphics = {{1, 30, 50, 30, 400}};
    return s;
}

// A version-coded document composed field by field for its version code.
struct VersionCoded {
    // Here the version is a number written as the first word of the document, and fields are
    // switched on by comparing with it.
    int version = 22113;
    struct VAtom {
        int v = 0, h = 0, nodeType = 1, group = 0;
        std::string label;
    };
    struct VBond {
        int a1 = 0, a2 = 1, order = 1, display = 1;
    };
    struct VGraphic {
        int code = 1, v1 = 0, h1 = 0, v2 = 0, h2 = 100, group = 0;
    };
    struct VText {
        int code = 0; // > 0 a caption of that many characters, < 0 the label of atom -code - 1
        std::string characters;
        int group = 0, wrap = 0, lineHeight = 0, v = 0, h = 0, justification = 0;
        int top = 0, left = 0, bottom = 0, right = 0;
        std::vector<int> lineStarts;
        std::vector<Run> runs;
    };
    // A pane height of 0 leaves out the four grid words that would follow it.
    int paneHeight = 0, rows = 0, columns = 0, cellFirst = 0, cellSecond = 0;
    int maxGroup = 1000;
    std::vector<VAtom> atoms;
    std::vector<VBond> bonds;
    std::vector<std::pair<int, int>> chargeMarks, crossings;
    std::vector<VGraphic> graphics;
    std::vector<Curve> curves;
    std::vector<VText> texts;
    // The position in this array is the kind, and Section uses the same order for its list sizes.
    ColorRuns colors[4];                    // atoms, bonds, graphics, curves: pairs (colour, end)
    std::vector<std::pair<int, int>> order; // kind, index
    std::vector<std::pair<int, std::string>> fonts;
    int margins[4] = {720, 720, 720, 720};
    std::vector<std::vector<int>> table; // colour table entries from 22098
    // Pictures of the first drawing section: group, bounds, the PICT bytes.
    struct VPicture {
        int group = 0;
        int top = 0, left = 0, bottom = 0, right = 0;
        std::string pict;
    };
    std::vector<VPicture> pictures;
    int bondLength = 360, labelSize = 10, captionSize = 12, magnification = 20;
    bool longWindowState = false;
    // Drawing sections beyond the first, for a template grid: copies of this one.
    int extraSections = 0;

    bool From(int v) const { return version >= v; }

    // Unlike the older streams, the lists here start with their count and strings get no padding,
    // so fields may begin at odd positions.
    void Section(Bytes& b) const {
        if (From(22113)) b.u16(maxGroup);
        b.u16(static_cast<int>(atoms.size()));
        // Atoms are stored by column: the positions of all atoms, then their node types, groups
        // and labels. The count is written once and applies to each column.
        for (const VAtom& a : atoms)
            b.at(a.v, a.h);
        // The node type takes one byte from 22084 and a word before that.
        for (const VAtom& a : atoms)
            From(22084) ? b.u8(static_cast<unsigned>(a.nodeType)) : b.u16(a.nodeType);
        if (From(22091))
            for (const VAtom& a : atoms)
                b.u16(a.group);
        if (From(22106)) b.u16(0);
        // An atom without a label still writes a length byte of 0, since the column has no atom
        // numbers to skip by.
        for (const VAtom& a : atoms)
            b.u8(static_cast<unsigned>(a.label.size())).raw(a.label);
        b.u16(static_cast<int>(bonds.size()));
        for (const VBond& bond : bonds)
            b.u16(bond.a1)
                .u16(bond.a2)
                .u8(static_cast<unsigned>(bond.order))
                .u8(static_cast<unsigned>(bond.display));
        if (From(22106)) b.u16(0);
        // The charge marks end at 22091, the version in which atoms gain groups.
        if (!From(22091)) {
            b.u16(static_cast<int>(chargeMarks.size()));
            for (const auto& [atom, offset] : chargeMarks)
                b.u16(atom).u16(offset);
        }
        b.u16(static_cast<int>(crossings.size()));
        for (const auto& [upper, lower] : crossings)
            b.u16(upper).u16(lower);
        if (From(22069)) {
            b.u16(static_cast<int>(graphics.size()));
            for (const VGraphic& g : graphics) {
                // Graphics before 22084 have an extra byte in front of the code.
                if (!From(22084)) b.u8(0);
                b.u8(static_cast<unsigned>(g.code)).at(g.v1, g.h1).at(g.v2, g.h2);
                if (From(22091)) b.u16(g.group);
            }
        }
        if (From(22092)) {
            b.u16(static_cast<int>(curves.size()));
            for (const Curve& c : curves) {
                b.u16(static_cast<int>(c.points.size())).u16(c.group);
                if (From(22094)) b.u8(static_cast<unsigned>(c.kind));
                for (const auto& [v, h] : c.points)
                    b.at(v, h);
            }
        }
        for (const VText& t : texts) {
            // The code must be set by the test, to match the number of characters for a caption.
            // The default 0 would read as the end of the texts, which is written after the loop.
            b.u16(t.code);
            if (From(22092)) b.u16(t.group);
            if (From(22093)) b.u16(0);
            if (From(22098)) b.u16(t.wrap).u16(t.lineHeight);
            // Before 22085 a text has a single style and no position or line starts. The first run
            // supplies the style, or a default Run if there is none; further runs are not written.
            if (!From(22085)) {
                const Run r = t.runs.empty() ? Run{} : t.runs[0];
                b.u16(0)
                    .u16(r.font)
                    .u16(r.size)
                    .u16(0)
                    .u16(0)
                    .u8(static_cast<unsigned>(r.face))
                    .u8(static_cast<unsigned>(t.justification))
                    .u8(0);
            } else {
                b.at(t.v, t.h).u8(static_cast<unsigned>(t.justification));
                if (From(22105)) b.u16(t.top).u16(t.left).u16(t.bottom).u16(t.right);
                b.u16(static_cast<int>(t.lineStarts.size()));
                for (int s : t.lineStarts)
                    b.u16(s);
                b.u16(static_cast<int>(t.runs.size()));
                for (const Run& r : t.runs) {
                    if (From(22102))
                        b.u16(r.start)
                            .u16(r.font)
                            .u8(static_cast<unsigned>(r.face))
                            .u8(0)
                            .u16(r.size)
                            .u16(r.color);
                    else
                        WideRun(b, r);
                }
            }
            if (t.code > 0) b.raw(t.characters);
        }
        b.u16(0);
        // As in the older streams, an empty list has no colour runs. The default pair differs: its
        // end is 0x8000 rather than -1.
        const size_t sizes[4] = {atoms.size(), bonds.size(), graphics.size(), curves.size()};
        if (From(22100))
            for (int kind = 0; kind < 4; ++kind) {
                if (sizes[kind] == 0) continue;
                if (colors[kind].empty()) b.u16(3).u16(0x8000);
                for (const auto& [color, end] : colors[kind])
                    b.u16(color).u16(end);
            }
        if (From(22103)) {
            b.u16(static_cast<int>(order.size()));
            for (const auto& [kind, index] : order)
                b.u8(static_cast<unsigned>(kind)).u8(0).u16(index);
        }
    }

    std::string Build() const {
        Bytes b;
        b.u16(version);
        if (From(22098)) {
            b.u16(paneHeight);
            if (paneHeight != 0) b.u16(rows).u16(columns).u16(cellFirst).u16(cellSecond);
        }
        // With no extra sections the loop still runs once, for the drawing itself.
        for (int i = 0; i <= extraSections; ++i)
            Section(b);
        if (From(22090)) {
            b.u16(static_cast<int>(fonts.size()));
            for (const auto& [number, name] : fonts)
                b.u16(number).u8(static_cast<unsigned>(name.size())).raw(name);
        }
        // From 22068 a block of 120 bytes stands here, followed by 4 more in versions 22070 to
        // 22080. Earlier versions have just 4 bytes.
        if (From(22068)) {
            b.raw(std::string(120, '\0'));
            if (From(22070) && !From(22081)) b.u32(0);
        } else {
            b.u32(0);
        }
        if (From(22095))
            for (int m : margins)
                b.u16(m);
        // Each section has its own picture list with its own end mark. With two extra sections
        // that makes three end marks, and the pictures appear before the first of them.
        if (From(22082))
            for (int i = 0; i <= extraSections; ++i) {
                // Mixing the member with an empty vector makes the conditional yield a temporary
                // copy; the range-for keeps it alive until the loop ends.
                for (const VPicture& p : i == 0 ? pictures : std::vector<VPicture>{}) {
                    From(22096) ? b.u32(static_cast<uint32_t>(p.pict.size())) : b.u16(static_cast<int>(p.pict.size()));
                    if (From(22091)) b.u16(p.group);
                    b.u16(p.top).u16(p.left).u16(p.bottom).u16(p.right);
                    if (From(22101)) b.u32(0);
                    b.raw(p.pict);
                }
                // The end mark has the width of the size field it replaces, so both must change at
                // the same version.
                From(22096) ? b.u32(0xFFFFFFFF) : b.u16(0xFFFF);
            }
        if (From(22098)) {
            b.u16(static_cast<int>(table.size()));
            for (const auto& c : table)
                b.rgb(c[0], c[1], c[2]);
        }
        // The settings: bond length, bold width, label font, face, size, chain angle, caption
        // font, face, size, line width, spacing, margin, fractional widths, hash spacing, the
        // window state and the magnification.
        if (From(22083)) b.u16(bondLength);
        b.u16(40).u16(3).u8(0).u16(labelSize).u16(120).u16(3).u8(0).u16(captionSize);
        if (From(22066)) b.u16(20);
        if (From(22087)) b.u16(18).u16(40);
        if (From(22088)) b.u8(0);
        if (From(22104)) b.u8(0);
        if (From(22097)) b.u16(50);
        // The window state takes 8 bytes, or 16 in its long form. Nothing in the stream says
        // which, and the magnification comes right after it.
        if (From(22089)) b.raw(std::string(longWindowState ? 16 : 8, '\0'));
        if (From(22104)) b.u16(magnification).u16(magnification);
        return b.str();
    }
};

} // namespace older_test
