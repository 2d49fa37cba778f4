// The older native format (the "STRU" clipboard data and older files): one stream of version '2'
// to 'Z', big-endian unless it shows otherwise, read whole into plain records - the header of
// drawing settings, then the lists of pictures, graphics, curves, atoms, bonds, atom labels and
// texts, the font table and the colour table - before anything is made of it, so that a damaged
// or truncated stream is refused as a whole.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/portable/SvStorage.h"
#include "framework/portable/Color.h"
#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

// The storage the older native format and the version-coded documents are read and written
// through: program-wide, big-endian (swap set); each user gives it its stream and puts the
// earlier one back.
SvStorage& NativeStorage();

// The storage's stream and byte order for one scope, then the earlier ones again.
class NativeStreamScope {
public:
    NativeStreamScope(SvStorage& storage, VwStream* stream);
    ~NativeStreamScope();
    NativeStreamScope(const NativeStreamScope&) = delete;
    NativeStreamScope& operator=(const NativeStreamScope&) = delete;

private:
    SvStorage& storage_;
    VwStream* stream_;
    bool swap_;
};

constexpr OSErr kOlderFormatUnknownVersion = 521;
constexpr OSErr kOlderFormatBadAtomNumber = -1;

// The header's drawing settings as stored: sizes in pixels before version 'I', the bond spacing
// in percent of the bond length.
struct OlderFormatHeader {
    Rect frame; // pixels
    int16_t labelFont = 0, labelSize = 0, captionFont = 0, captionSize = 0, chainAngle = 0;
    int16_t bondSpacing = 0, marginWidth = 0, bondLength = 0, boldWidth = 0, lineWidth = 0;
    uint8_t captionJustification = 0, fractionalWidths = 0, labelFace = 0, captionFace = 0;
    bool hasHashSpacing = false; // from 'C'
    int16_t hashSpacing = 0;
    bool hasColors = false; // from 'H'
    RGBColor background{65535, 65535, 65535};
    RGBColor foreground{0, 0, 0};
};

// A stream colour index as a run gave it; kNoColor where no run reached the object.
constexpr int16_t kOlderNoColor = -1;

struct OlderFormatPicture {
    DRect frame; // the rectangle of the two stored corners, top not below bottom, left not right of right
    int16_t group = 0, z = 0;
    std::string data; // metafile bits
};

struct OlderFormatGraphic {
    int16_t kind = 0;
    Point first, second; // as the current versions keep them (the older pair of kinds 61 and 74 exchanged)
    int16_t group = 0, z = 0, color = kOlderNoColor;
};

struct OlderFormatCurve {
    int16_t group = 0, z = 0, kind = 0, color = kOlderNoColor;
    std::vector<Point> points; // with the extrapolated end points of the versions before '7'
};

struct OlderFormatAtom {
    Point position;
    int16_t group = 0, z = 0, color = kOlderNoColor;
    bool hasQuery = false;
    std::array<uint8_t, 12> query{}; // c1 ... c12
};

struct OlderFormatBond {
    int16_t atom1 = 0, atom2 = 0;
    uint8_t order = 1, type = 1, end1 = 0xFF, end2 = 0xFF;
    int16_t z = 0, color = kOlderNoColor;
    bool hasQuery = false;
    uint8_t query1 = 0, query2 = 0;
};

struct OlderFormatLabel {
    int16_t atom = 0;
    uint8_t kind = 0;
    std::string characters; // Macintosh character set
};

// One style run of a text as stored: sizes in pixels before version 'I'; the colour a stream
// index.
struct OlderFormatRun {
    int16_t start = 0, font = 0, size = 0, color = 3;
    uint8_t face = 0;
};

struct OlderFormatText {
    int16_t atom = -1; // the labelled atom; -1 for a caption
    std::vector<OlderFormatRun> runs;
    Point anchor;
    int16_t justification = 0, group = 0, z = 0, rotation = 0, wrapWidth = 0, lineHeight = 0;
    bool hasBounds = false;
    Rect bounds;
    std::vector<int16_t> lineStarts;
    std::string characters; // captions only
};

struct OlderFormatFont {
    int16_t number = 0;
    std::string name;
};

struct OlderFormatStream {
    char version = 0; // '2' ... 'Z'
    OlderFormatHeader header;
    std::vector<OlderFormatPicture> pictures;
    std::vector<OlderFormatGraphic> graphics;
    std::vector<OlderFormatCurve> curves;
    std::vector<OlderFormatAtom> atoms;
    std::vector<OlderFormatBond> bonds;
    std::vector<std::pair<int16_t, int16_t>> crossings; // bond numbers, the upper one first
    std::vector<OlderFormatLabel> labels;
    std::vector<OlderFormatText> texts;
    // Below 'I': a run size outside 1 to 255 shows that the stream has the size and the face of
    // every run exchanged.
    bool sizeAndFaceExchanged = false;
    std::vector<OlderFormatFont> fonts;
    std::vector<RGBColor> colors; // entry j is stream colour index j + 3
};

// Told the bytes each record took; a status other than 0 ends the read with it.
using OlderFormatProgress = OSErr (*)(int32_t bytes, void* context);

// Reads one stream from the storage's position (its stream and byte order as given; the byte
// order may change for the rest of the stream). 521 for a version code outside '2' to 'Z'; -1
// for a bond naming an atom outside the atom list, or the same atom at both ends; -39 for a stream that ends
// early; -50 for a count or length the stream cannot hold. Nothing in out is meant to be used after a
// failure.
OSErr OlderFormat_ReadStream(SvStorage& storage, OlderFormatStream& out,
                             OlderFormatProgress progress = nullptr, void* context = nullptr);

// A version '2' stream has no bond length: the median of its bonds' stored lengths (the root of
// the middle element of the sorted squares), 0 without bonds.
double OlderFormat_EstimateBondLength(const OlderFormatStream& stream);

// The twelve query codes from the six stored words.
std::array<uint8_t, 12> OlderFormat_UnpackQueryCodes(const uint16_t words[6]);

// The stream's colour table has room for this many entries; an index beyond them names none.
constexpr size_t kOlderFormatMaxColors = 24;

// The document colour of each entry of the stream's colour table, merged into a palette of the
// given entries: entry 0 (stream index 3) is the default colour 3; any other takes an equal
// colour among the palette's entries from 4 on, else, when used, a new entry appended to added;
// an entry neither found nor used gets 3.
std::vector<int16_t> OlderFormat_MergeColors(const std::vector<RGBColor>& palette,
                                             const std::vector<RGBColor>& stream,
                                             const std::vector<bool>& used, std::vector<RGBColor>& added);
// The table entry a stream colour index names, -1 for none (indices below 3, beyond the table).
int32_t OlderFormat_ColorEntry(int16_t streamIndex, size_t tableSize);
