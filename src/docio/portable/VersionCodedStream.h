// The version-coded document format of the earliest native documents (version codes "V1" to
// "Va", big-endian): the template grid, one drawing section per drawing, the font table, the
// print record, the margins and the pictures with each drawing's order, read whole into plain
// records; what follows them (the colour table and the settings) is left at a noted offset for
// the readers of the settings.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/portable/SvStorage.h"
#include "framework/portable/DocFontTable.h"
#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

constexpr OSErr kVersionCodedUnknownVersion = 526; // "That does not appear to be a Skelvane Quellon document."
constexpr OSErr kVersionCodedDamaged = 535;        // "Sorry, this file appears to be damaged."
constexpr OSErr kVersionCodedBadCrossing = 1;      // a crossing pair naming no bond

// The two characters of a version code as a number, "V1" = 22065.
constexpr int16_t VersionCode(char second) {
    return static_cast<int16_t>('V' << 8 | static_cast<uint8_t>(second));
}
bool VersionCoded_IsAccepted(int16_t code);

struct VersionCodedAtom {
    Point position;
    int16_t nodeType = 0;
    int16_t group = 0;
    bool hasQuery = false;
    int16_t isotopeCode = 0;         // c1
    std::array<uint8_t, 11> codes{}; // c2 ... c12 (c11 and c12 from 22113)
    std::string label;               // Macintosh character set; empty without a label
};

struct VersionCodedBond {
    int16_t atom1 = 0, atom2 = 0;
    uint8_t order = 0, display = 0;
    bool hasQuery = false;
    uint8_t topology = 0, participation = 0;
};

// A charge mark of the versions before 22091: a graphic beside its atom.
struct VersionCodedChargeMark {
    int16_t atom = 0, offset = 0;
};

struct VersionCodedGraphic {
    uint8_t code = 0;
    Point first, second;
    int16_t group = 0;
};

struct VersionCodedCurve {
    int16_t group = 0;
    uint8_t type = 0;
    std::vector<Point> points;
};

// A style run as stored: the size is in pixels where the version says so.
struct VersionCodedRun {
    int32_t start = 0;
    int16_t font = 0;
    uint8_t face = 0;
    int16_t size = 0;
    int16_t color = 3;
};

struct VersionCodedText {
    int16_t code = 0; // > 0 a caption of that many characters; < 0 the label of atom -code - 1
    int16_t group = 0;
    bool hasWrap = false; // from 22098: wrap width and line height, pixels
    int16_t wrapWidth = 0, lineHeight = 0;
    bool hasPosition = false; // from 22085, and the justification with it
    Point position;
    int8_t justification = 0;
    bool hasFrame = false; // from 22105
    Rect frame;
    std::vector<int16_t> lineStarts;
    bool textStyleRuns = false; // runs from 20-byte text style records (sizes in pixels)
    std::vector<VersionCodedRun> runs;
    std::string characters; // captions
};

struct VersionCodedOrder {
    uint8_t kind = 0, flag = 0;
    int16_t index = 0;
};

struct VersionCodedPicture {
    int16_t group = 0;
    Rect bounds;
    std::string data; // a Macintosh picture, kept as its bytes
};

// The colour runs of one kind: the stream colour (3 at least) of each object of the list.
struct VersionCodedDrawing {
    int16_t maxGroup = 1000;
    std::vector<VersionCodedAtom> atoms;
    std::vector<VersionCodedBond> bonds; // records with display 255 or order 0 make no bond
    std::vector<VersionCodedChargeMark> chargeMarks;
    std::vector<std::pair<int16_t, int16_t>> crossings; // bond numbers, the upper one first
    std::vector<VersionCodedGraphic> graphics;
    std::vector<VersionCodedCurve> curves;
    std::vector<VersionCodedText> texts;
    std::array<std::vector<int16_t>, 4> colors; // atoms, bonds, graphics, curves
    std::vector<VersionCodedOrder> order;
    std::vector<VersionCodedPicture> pictures;
};

struct VersionCodedDocument {
    int16_t version = 0;
    int16_t paneHeight = 0, rows = 0, columns = 0, cellFirst = 0, cellSecond = 0;
    std::vector<VersionCodedDrawing> drawings;
    std::optional<DocFontTable> fonts; // from 22090
    std::vector<uint8_t> printRecord;  // 120 bytes from 22068
    bool hasMargins = false;           // from 22095
    int16_t margins[4] = {0, 0, 0, 0};
    uint32_t tailOffset = 0; // where the colour table (from 22098) or the settings start
};

// Reads from the storage's position (swap set for the big-endian data). 526 for a code that is
// not accepted (two bytes read); 535 for damaged counts, codes, indices, group numbers and colour
// runs; 1 for a crossing pair naming no bond; the storage's status for a stream that ends early.
OSErr VersionCoded_ReadStream(SvStorage& storage, VersionCodedDocument& out);
