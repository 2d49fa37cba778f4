// The protocol of a prediction and the result document in the binary
// interchange form: the structure with a coloured shift label beside every
// estimate, a caption, a colour legend, the protocol text and a shift
// histogram whose points are tagged with the estimated ranges.
#include "nmr/NmrPrediction.h"
#include "nmr/NmrStatus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Turns a molecule with estimated shifts into a plain protocol text and into a tagged binary
// document that is appended to the caller's string. The document builder first scans the atoms for
// their bounds, then writes header, tables and page strictly in sequence, since nothing already
// written is revisited. The protocol is built before anything else because its line count goes
// into the page height. Objects nest: each one is opened with a tag and an ID, filled with
// properties and inner objects, and closed by a zero tag, so every opening needs its matching
// close. The builder's methods share one writer, one ID counter and the bounds, from which
// structure, labels, legend, spectrum and protocol text are placed.
constexpr double kPi = 3.14159265358979323846;
constexpr double kCentimetre = 1857710;
constexpr size_t kProtocolLimit = 32768;
// Lower than the limit so that the 31-character cut notice still fits: 32700 + 31 = 32731, below
// 32768.
constexpr size_t kProtocolCut = 32700;

// Tags with the top bit set (0x8001 and up) open objects and go through Begin and End; the others
// are properties and go through Property, which writes a length.
enum : uint16_t {
    kTagColorTable = 0x0300,
    kTagFontTable = 0x0100,
    kTagPageOverlap = 0x0814,
    kTagPage = 0x8001,
    kTagDrawingSpace = 0x0811,
    kTagHeightPages = 0x0810,
    kTagWidthPages = 0x080F,
    kTagFragment = 0x8003,
    kTagNode = 0x8004,
    kTagBond = 0x8005,
    kTagText = 0x8006,
    kTagSpectrum = 0x8010,
    kTagObjectTag = 0x8011,
    kTagPosition = 0x0200,
    kTagBoundingBox = 0x0204,
    kTagElement = 0x0402,
    kTagNumHydrogens = 0x042B,
    kTagIsotope = 0x0420,
    kTagCharge = 0x0421,
    kTagTagType = 0x0D00,
    kTagName = 0x0008,
    kTagValue = 0x0D05,
    kTagOrder = 0x0600,
    kTagDisplay = 0x0601,
    kTagBegin = 0x0604,
    kTagEnd = 0x0605,
    kTagTextContent = 0x0700,
    kTagJustification = 0x0701,
    kTagLineHeight = 0x0702,
    kTagClass = 0x0A87,
    kTagXSpacing = 0x0A80,
    kTagXLow = 0x0A81,
    kTagXType = 0x0A82,
    kTagYType = 0x0A83,
    kTagXAxisLabel = 0x0A84,
    kTagYAxisLabel = 0x0A85,
    kTagSpectrumData = 0x0A86,
};

// Indices into the colour table, offset by 2 from the position in ColorTable's array: black is
// entry 1 and so 3, red entry 2 and so 4, blue entry 6 and so 8, magenta entry 7 and so 9.
// Reordering that array changes what these mean.
enum : uint16_t { kBlack = 3, kRed = 4, kBlue = 8, kMagenta = 9 };

// Appends little-endian values to a string it only refers to, so the string must outlive the
// writer. It does not check that Begin and End are paired.
class Writer {
public:
    explicit Writer(std::string& out) : m_out(out) {}

    void U8(uint8_t v) { m_out.push_back(char(v)); }
    void U16(uint16_t v) {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v) {
        U16(uint16_t(v));
        U16(uint16_t(v >> 16));
    }
    // Copies the bit pattern and emits the low half first; the shifts make the byte order
    // independent of the host's.
    void F64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        U32(uint32_t(bits));
        U32(uint32_t(bits >> 32));
    }
    void Bytes(const std::string& bytes) { m_out += bytes; }

    void Property(uint16_t tag, const std::string& value) {
        U16(tag);
        // 0xFFFF in the short length field announces a 32-bit length, so a value of exactly 65535
        // bytes already needs the long form; 65534 is the longest short one.
        if (value.size() < 0xFFFF) {
            U16(uint16_t(value.size()));
        } else {
            U16(0xFFFF);
            U32(uint32_t(value.size()));
        }
        Bytes(value);
    }
    void Begin(uint16_t tag, uint32_t id) {
        U16(tag);
        U32(id);
    }
    void End() { U16(0); }

private:
    std::string& m_out;
};

// Little-endian values collected into one property value.
struct Value {
    std::string bytes;
    Value& U8(uint8_t v) {
        bytes.push_back(char(v));
        return *this;
    }
    Value& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
    Value& U32(uint32_t v) { return U16(uint16_t(v)).U16(uint16_t(v >> 16)); }
    Value& Text(const std::string& text) {
        bytes += text;
        return *this;
    }
};

// A number into an integer type, saturated at its limits (0 for no number):
// coordinates of any size or none stay representable.
template <class T> T Saturated(double value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    if (value <= double(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    // Testing with >= before the cast keeps out-of-range values away from it: 70000 as uint16_t
    // gives 65535. Values in between are truncated toward zero.
    if (value >= double(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return T(value);
}

// Points to 16.16 fixed point: 50 points become 3276800. Beyond about 32768 points either way the
// result stays at the limit.
int32_t Fixed(double points) {
    return Saturated<int32_t>(points * 65536.0);
}

int32_t Centimetres(double cm) {
    return Saturated<int32_t>(std::fabs(cm * kCentimetre));
}

// The result is cut at 63 characters, which only matters for enormous values.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Right-aligns the text. A text already wider than the column is kept whole and pushes the rest of
// its line to the right.
std::string Padded(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The text of the shift label and its colour.
std::string LabelText(const NmrAtom& atom, int16_t nucleus, uint16_t* colour) {
    const bool h1 = nucleus == kNmrNucleusH1;
    *colour = kRed;
    if (atom.quality >= 4) return "?";
    // The best quality gets one more decimal than the others: a proton shift of 7.264 reads "7.26"
    // here, but "7.3" at quality 1.
    if (atom.quality == 0) {
        *colour = kBlue;
        return Format(h1 ? "%0.2f" : "%0.1f", atom.shift);
    }
    // Qualities 2 and 3 keep the red set at the start.
    if (atom.quality == 1) *colour = kMagenta;
    return Format(h1 ? "%0.1f" : "%0.0f", atom.shift);
}

// The width of one character of the 9-point shift labels (digits of the label font are 0.556 em
// wide) in molfile units, 30 points each.
constexpr double kLabelCharacterWidth = 9 * 0.556 / 30;

// Chooses the atoms that get an assignment tag and count in the spectrum. Labels and protocol
// lines test only protonCount, so atoms without a usable estimate still appear there, as "?".
bool Shown(const NmrAtom& atom) {
    return atom.protonCount > 0 && atom.quality <= 3;
}

// Holds references to the molecule and the output string, so both must outlive it. Meant for one
// Build per object: a second call would append another whole document with the IDs running on.
class DocumentBuilder {
public:
    DocumentBuilder(const NmrMolecule& molecule, std::string& sink, int16_t nucleus)
        : m_molecule(molecule), m_w(sink), m_nucleus(nucleus), m_step(nucleus == kNmrNucleusH1 ? 0.01 : 0.1) {
        // A NaN coordinate leaves the bounds unchanged, because min and max keep their first
        // argument when the comparison is false.
        for (const NmrAtom& atom : molecule.atoms) {
            m_minX = std::min(m_minX, double(atom.x));
            m_maxX = std::max(m_maxX, double(atom.x));
            m_minY = std::min(m_minY, double(atom.y));
            m_maxY = std::max(m_maxY, double(atom.y));
        }
    }

    void Build() {
        int lines = 0;
        const std::string protocol = NMR_BuildProtocol(m_molecule, m_nucleus, lines);
        std::string header = "VjSV0100";
        // The explicit length 4 states how many bytes are taken; with the 8 signature characters
        // that makes 12, and the resize adds 16 zero bytes to reach 28.
        header += std::string("\x04\x03\x02\x01", 4);
        header.resize(28, '\0');
        m_w.Bytes(header);
        ColorTable();
        FontTable();
        m_w.Property(kTagPageOverlap, Value().U32(uint32_t(Centimetres(1))).bytes);
        m_w.Begin(kTagPage, 1000);
        m_w.Property(kTagDrawingSpace, Value().U8(0).bytes);
        // Structure height in centimetres: 30 points per molfile unit, and 2.54 / 72 cm per point.
        const double heightCm = 30 * (m_maxY - m_minY) * 0.0352778420743819;
        // One page per 25.4 cm, allowing 0.36 cm for each protocol line and 16 cm for the other
        // items. With a span of 5 units and 20 lines: 5.29 + 7.2 + 16 = 28.49 cm, times 0.03937 is
        // 1.12, so 2 pages.
        m_w.Property(
            kTagHeightPages,
            Value().U16(Saturated<uint16_t>(std::ceil((heightCm + 0.36 * lines + 16) * 0.03937008))).bytes);
        // One page per 15.5 molfile units of width, with a margin of 1.5 units: a structure 20
        // units wide gives 21.5 / 15.5 = 1.39, truncated to 1, plus 1 is 2 pages.
        m_w.Property(kTagWidthPages,
                     Value()
                         .U16(Saturated<uint16_t>(
                             std::fabs(std::trunc((m_maxX + 1.5 - m_minX) * 0.06451612903225806)) + 1))
                         .bytes);
        Fragment();
        // The lowest atom lies at 30 * span + 80 points. The legend starts 2 units below it, the
        // spectrum box runs from 3 to 10 units below, and the protocol starts at 11, so these
        // offsets must be changed together with those in Spectrum.
        const double span = m_maxY - m_minY;
        TextObject(m_nextId++,
                   std::string("Ravlen ") + (m_nucleus == kNmrNucleusH1 ? "H-1" : "C-13") + " Estimation",
                   Centimetres(1.3), Centimetres(1), kBlack, 1, 1, 14, 0);
        TextObject(m_nextId++, "Estimation Quality: blue = good, magenta = medium, red = rough",
                   Fixed(30 * (span + 2) + 80), Centimetres(1), kBlack, 1, 0, 9, 0);
        TextObject(m_nextId++, protocol, Fixed(30 * (span + 11) + 80), Centimetres(1), kBlack, 4, 0, 10, 0);
        Spectrum();
        m_w.End(); // page
        m_w.End(); // document
    }

private:
    int32_t X(double x) const { return Fixed(30 * (x - m_minX) + 50); }
    // Molfile y grows upward and page y downward, hence the subtraction from the maximum; the
    // topmost atom lands at 80 points.
    int32_t Y(double y) const { return Fixed(30 * (m_maxY - y) + 80); }

    void ColorTable() {
        static const uint16_t kColours[8][3] = {
            {0xFFFF, 0xFFFF, 0xFFFF}, {0, 0, 0},           {0xFFFF, 0, 0}, {0xFFFF, 0xFFFF, 0},
            {0, 0xFFFF, 0},           {0, 0xFFFF, 0xFFFF}, {0, 0, 0xFFFF}, {0xFFFF, 0, 0xFFFF}};
        Value v;
        v.U16(8);
        for (const auto& colour : kColours)
            v.U16(colour[0]).U16(colour[1]).U16(colour[2]);
        m_w.Property(kTagColorTable, v.bytes);
    }

    void FontTable() {
        static const char* kFonts[] = {"Arial", "Times New Roman", "Courier", "Courier New"};
        Value v;
        // The fonts are numbered from 1 in array order, and these numbers are what TextObject
        // takes: 1 is Arial, 4 is Courier New, whose fixed width keeps the protocol's padded
        // columns aligned.
        v.U16(0).U16(4);
        for (uint16_t i = 0; i < 4; ++i)
            v.U16(uint16_t(i + 1)).U16(1252).U16(uint16_t(std::strlen(kFonts[i]))).Text(kFonts[i]);
        m_w.Property(kTagFontTable, v.bytes);
    }

    // Writes a nested object, so the node or spectrum it belongs to must still be open. Both get
    // the same range text for an atom, two steps to either side: a proton shift of 7.26 gives
    // "7.24-7.28,".
    void Tag(const NmrAtom& atom) {
        m_w.Begin(kTagObjectTag, m_nextId++);
        m_w.Property(kTagTagType, Value().U16(3).bytes);
        m_w.Property(kTagName, "/VH/SV/assign");
        char range[96];
        std::snprintf(range, sizeof range, "%0.2f-%0.2f,", atom.shift - 2 * m_step, atom.shift + 2 * m_step);
        m_w.Property(kTagValue, Value().U16(0).Text(range).bytes);
        m_w.End();
    }

    // The directions from an atom to its bonded atoms, each with the angle
    // to the next direction counter-clockwise; the label goes into the
    // largest gap.
    double LabelAngle(size_t index) const {
        std::vector<double> directions;
        const NmrAtom& self = m_molecule.atoms[index];
        for (const NmrBond& bond : m_molecule.bonds) {
            if (directions.size() == 8) break;
            // Stays -1 for a bond that does not touch this atom, so the range test below skips it
            // along with invalid indices.
            int16_t other = -1;
            if (bond.atom1 == int16_t(index)) other = bond.atom2;
            if (bond.atom2 == int16_t(index)) other = bond.atom1;
            if (other < 0 || size_t(other) >= m_molecule.atoms.size()) continue;
            const NmrAtom& o = m_molecule.atoms[size_t(other)];
            double angle = std::atan2(double(o.y) - self.y, double(o.x) - self.x);
            // Moves atan2's negative angles into 0 to 2 pi, so that the differences below need at
            // most one turn of correction.
            if (angle < 0) angle += 2 * kPi;
            directions.push_back(angle);
        }
        // An atom without neighbours gets its label to the right.
        if (directions.empty()) return 0;
        double best = -1, at = 0;
        for (double d : directions) {
            double gap = 2 * kPi;
            for (double other : directions) {
                double g = other - d;
                // The direction itself and any equal one give 0, which becomes a full turn and is
                // then ignored. A single neighbour therefore keeps the whole turn as its gap, and
                // the label lands opposite to it.
                if (g <= 0) g += 2 * kPi;
                if (g < gap && !(g == 2 * kPi)) gap = g;
            }
            if (gap > best) {
                best = gap;
                at = d;
            }
        }
        // The middle of the widest gap. Neighbours at 0 and 120 degrees leave gaps of 120 and 240;
        // the wider one starts at 120, so the label goes to 240 degrees.
        return at + best / 2;
    }

    void Fragment() {
        m_w.Begin(kTagFragment, 1001);
        // Filled while the nodes are written, because the bonds afterwards refer to their ends by
        // these IDs.
        std::vector<uint32_t> nodeIds(m_molecule.atoms.size());
        for (size_t i = 0; i < m_molecule.atoms.size(); ++i) {
            const NmrAtom& atom = m_molecule.atoms[i];
            nodeIds[i] = m_nextId++;
            m_w.Begin(kTagNode, nodeIds[i]);
            m_w.Property(kTagPosition, Value().U32(uint32_t(Y(atom.y))).U32(uint32_t(X(atom.x))).bytes);
            if (atom.element != 6) {
                // Element code 104 stands for deuterium here and is written as hydrogen with
                // isotope 2.
                const bool deuterium = atom.element == 104;
                m_w.Property(kTagElement, Value().U16(uint16_t(deuterium ? 1 : atom.element)).bytes);
                m_w.Property(kTagNumHydrogens, Value().U16(uint16_t(atom.hydrogenCount)).bytes);
                if (deuterium) m_w.Property(kTagIsotope, Value().U8(2).bytes);
            }
            // Stored as one byte in two's complement: a charge of -1 becomes 0xFF.
            if (atom.charge != 0) m_w.Property(kTagCharge, Value().U8(uint8_t(atom.charge)).bytes);
            if (atom.isotope != 0) m_w.Property(kTagIsotope, Value().U8(uint8_t(atom.isotope)).bytes);
            if (Shown(atom)) Tag(atom);
            m_w.End();
        }
        for (const NmrBond& bond : m_molecule.bonds) {
            m_w.Begin(kTagBond, m_nextId++);
            // The written order is a bit value, not a count: a triple bond is 4, and bond type 4
            // is 128. Types outside 1 to 4 keep 65535.
            uint16_t order = 65535;
            switch (bond.order) {
            case 1:
                order = 1;
                break;
            case 2:
                order = 2;
                break;
            case 3:
                order = 4;
                break;
            case 4:
                order = 128;
                break;
            default:
                break;
            }
            m_w.Property(kTagOrder, Value().U16(order).bytes);
            if (bond.order == 4) m_w.Property(kTagDisplay, Value().U16(1).bytes);
            const auto id = [&](int16_t a) {
                // An end outside the atom list is written as 0, which no object has as its ID,
                // since the counter starts at 1002.
                return a >= 0 && size_t(a) < nodeIds.size() ? nodeIds[size_t(a)] : 0u;
            };
            m_w.Property(kTagBegin, Value().U32(id(bond.atom1)).bytes);
            m_w.Property(kTagEnd, Value().U32(id(bond.atom2)).bytes);
            m_w.End();
        }
        for (size_t i = 0; i < m_molecule.atoms.size(); ++i) {
            const NmrAtom& atom = m_molecule.atoms[i];
            if (atom.protonCount <= 0) continue;
            uint16_t colour = kRed;
            const std::string text = LabelText(atom, m_nucleus, &colour);
            const double angle = LabelAngle(i);
            // A circle of 0.4 units (12 points) round the atom, widened sideways by half of what
            // the characters after the first add to the centred label's width.
            const double x = atom.x + (0.4 + 0.5 * kLabelCharacterWidth * double(text.size() - 1)) * std::cos(angle);
            // The 0.2 units lift the text by 6 points and the 10 points added in the call below
            // lower it again, so at angle 0 the anchor ends 4 points below the atom's centre.
            const double y = atom.y + 0.4 * std::sin(angle) + 0.2;
            TextObject(m_nextId++, text, Fixed(30 * (m_maxY - y) + 80 + 10), X(x), colour, 1, 0, 9, 1);
        }
        m_w.End();
    }

    // Takes y before x, in the order the positions are written. The text gets a single style run
    // starting at character 0, with its size in twentieths of a point (9 becomes 180), and the
    // bounding box is collapsed to the anchor point.
    void TextObject(uint32_t id, const std::string& text, int32_t y, int32_t x, uint16_t colour,
                    uint16_t font, uint16_t face, uint16_t size, uint8_t justification) {
        m_w.Begin(kTagText, id);
        m_w.Property(
            kTagTextContent,
            Value().U16(1).U16(0).U16(font).U16(face).U16(uint16_t(size * 20)).U16(colour).Text(text).bytes);
        m_w.Property(kTagBoundingBox,
                     Value().U32(uint32_t(y)).U32(uint32_t(x)).U32(uint32_t(y)).U32(uint32_t(x)).bytes);
        m_w.Property(kTagPosition, Value().U32(uint32_t(y)).U32(uint32_t(x)).bytes);
        m_w.Property(kTagJustification, Value().U8(justification).bytes);
        m_w.Property(kTagLineHeight, Value().U32(1).bytes);
        m_w.End();
    }

    void Spectrum() {
        // Starting at 1.0 keeps the axis origin at 0 or below, even when no atom is shown or all
        // shifts are large.
        double highest = 0, lowest = 1.0;
        for (const NmrAtom& atom : m_molecule.atoms) {
            if (!Shown(atom)) continue;
            highest = std::max(highest, double(atom.shift));
            lowest = std::min(lowest, double(atom.shift));
        }
        const double low = std::ceil(lowest) - 1;
        const double high = highest > 3 ? std::ceil(highest) : 3;
        // The axis runs 10 percent past the upper end. Proton shifts of 1.2 and 7.26 give low 0
        // and high 8, so about 880 points of 0.01 ppm.
        const long count = std::max(0L, long((high * 1.1 - low) / m_step));
        m_w.Begin(kTagSpectrum, m_nextId++);
        m_w.Property(kTagClass, Value().U16(6).bytes);
        std::string bytes;
        // A second writer over a local buffer, reused for each floating-point property; the buffer
        // must be cleared between them or the earlier values would be written again.
        Writer values(bytes);
        values.F64(m_step);
        m_w.Property(kTagXSpacing, bytes);
        bytes.clear();
        values.F64(low);
        m_w.Property(kTagXLow, bytes);
        m_w.Property(kTagXType, Value().U16(5).bytes);
        m_w.Property(kTagYType, Value().U16(0).bytes);
        const double span = m_maxY - m_minY;
        // Top, left, bottom, right: 7 units high and from 1 to 16 cm across.
        m_w.Property(kTagBoundingBox, Value()
                                          .U32(uint32_t(Fixed(30 * (span + 3) + 80)))
                                          .U32(uint32_t(Centimetres(1)))
                                          .U32(uint32_t(Fixed(30 * (span + 10) + 80)))
                                          .U32(uint32_t(Centimetres(16)))
                                          .bytes);
        // Axis labels are strings of the interchange form: no style runs, then the text.
        m_w.Property(kTagXAxisLabel, Value().U16(0).Text("PPM").bytes);
        m_w.Property(kTagYAxisLabel, Value().U16(0).Text("Unknown").bytes);
        bytes.clear();
        bytes.reserve(size_t(count) * 8);
        double point = low;
        for (long k = 0; k < count; ++k) {
            // The height of a point is the sum of protonCount over the shown atoms whose shift
            // lies within a tenth of a step of it: atoms with 3 and 2 protons at the same matching
            // shift give 5.
            double sum = 0;
            for (const NmrAtom& atom : m_molecule.atoms)
                if (Shown(atom) && std::fabs(double(atom.shift) - point) < 0.1 * m_step)
                    sum += atom.protonCount;
            values.F64(sum);
            point += m_step;
        }
        m_w.Property(kTagSpectrumData, bytes);
        for (const NmrAtom& atom : m_molecule.atoms)
            if (Shown(atom)) Tag(atom);
        m_w.End();
    }

    const NmrMolecule& m_molecule;
    Writer m_w;
    int16_t m_nucleus;
    double m_step;
    // Starting from 0 means the origin always counts as part of the drawing, and a molecule
    // without atoms has a span of 0.
    double m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0;
    // One counter for every object below the page (1000) and the fragment
    // (1001), so that no two objects share an ID whatever the molecule's size.
    uint32_t m_nextId = 1002;
};

} // namespace

// Builds a heading and one entry per atom with a positive protonCount. The returned text has
// carriage returns as line breaks, and lines is overwritten with their number.
std::string NMR_BuildProtocol(const NmrMolecule& molecule, int16_t nucleus, int& lines) {
    const bool h1 = nucleus == kNmrNucleusH1;
    const std::string title =
        h1 ? "Protocol of the H-1 NMR Prediction" : "Protocol of the C-13 NMR Prediction";
    bool any = false;
    for (const NmrAtom& atom : molecule.atoms)
        if (atom.protonCount > 0) any = true;
    std::string text = title + (any ? ":\n\nNode   Shift    Base + Inc.   Comment (ppm rel. to TMS)\n"
                                    : ":\n\nNo such nuclei found in structure.\n");
    for (const NmrAtom& atom : molecule.atoms) {
        if (atom.protonCount <= 0) continue;
        std::string node = atom.label;
        // Only atoms labelled exactly "C" get their hydrogens added, as CH, CH2 or CH3; other
        // labels stay as they are.
        if (node == "C" && atom.hydrogenCount == 1) node = "CH";
        if (node == "C" && atom.hydrogenCount > 1) node = "CH" + std::to_string(atom.hydrogenCount);
        std::string shift;
        // The trailing spaces of the coarser formats stand in for the missing decimals, so that
        // the digits line up after padding: "7.26" above "7.3 ", or "128.5" above "129  ".
        if (atom.quality == 0)
            shift = Format(h1 ? "%0.2f" : "%0.1f", atom.shift);
        else if (atom.quality >= 1 && atom.quality <= 3)
            shift = Format(h1 ? "%0.1f " : "%0.0f  ", atom.shift);
        else
            shift = "?  ";
        text += "\n" + Padded(node, 4) + Padded(shift, 8) + atom.protocol;
    }
    if (!molecule.replacedData.empty()) text += "\n\nData read from " + molecule.replacedData + ".\n";
    lines = 0;
    // Runs over the finished text, so breaks inside the atoms' own protocol strings count too. It
    // comes before the cut, so lines includes those that are then dropped.
    for (char& c : text)
        if (c == '\n') {
            c = '\r';
            ++lines;
        }
    if (text.size() >= kProtocolLimit) {
        text.resize(kProtocolCut);
        text += " - protocol has to be cut here!";
    }
    return text;
}

// Appends to sink without clearing it, so a caller wanting only this document passes an empty
// string.
void NMR_BuildResultDocument(const NmrMolecule& molecule, std::string& sink, int16_t nucleus) {
    DocumentBuilder(molecule, sink, nucleus).Build();
}
