// The graphic type table and the line-style changes.
#include "graphics/portable/GraphicTypes.h"

#include <algorithm>
#include <iterator>

// The position in the list is the code, so an entry inserted or dropped in the middle shifts the
// flags of every later code away from the class runs and style families below. Code 1 shows how a
// word is read: 0x108081 is StraightArrow 0x100000, SolidArrow 0x8000, head class 0x80 (medium)
// and Directed 0x1.
const uint32_t GraphicTypeFlagTable[kGraphicTypeCount] = {
    0x1080C1, 0x108081, 0x108041,                     // 0-2 solid arrows
    0x1100C1, 0x110081, 0x110041,                     // 3-5 bold arrows
    0x61, 0x59, 0x51, 0x49,                           // 6-9 curved arrows, clockwise
    0xA100001, 0xA100001,                             // 10 retrosynthetic, 11 hollow (small)
    0x65, 0x5D, 0x55, 0x4D,                           // 12-15 curved arrows, counter-clockwise
    0xE100001, 0xE100001,                             // 16 retrosynthetic, 17 hollow (large)
    0x1200C1, 0x120081, 0x120041,                     // 18-20 dashed arrows
    0x1080C3, 0x108083, 0x108043,                     // 21-23 one-sided left
    0x1080C3, 0x108083, 0x108043,                     // 24-26 one-sided right
    0x63, 0x5B, 0x53, 0x4B,                           // 27-30 one-sided curved, clockwise
    0x67, 0x5F, 0x57, 0x4F,                           // 31-34 one-sided curved, counter-clockwise
    0x21, 0x19, 0x11, 0x9,                            // 35-38 plain arcs
    0x20001000, 0x20001000, 0x20001000,               // 39-41 bracket pairs
    0x1000, 0x3000, 0x1000, 0x3000,                   // 42-45 rectangles, rounded, shadowed
    0x200, 0x10000200,                                // 46-47 circles
    0x400001, 0x10400001,                             // 48-49 ovals
    0x801, 0x10000801, 0x801, 0x801, 0x801, 0x801, 0x801, 0x801, // 50-57 orbitals
    0x101, 0x10101, 0x20101,                          // 58-60 lines
    0x40000001,                                       // 61 brace
    0x4101, 0x4400, 0x804000, 0x1004000,              // 62-65 electron symbols
    0x800400, 0x1000400,                              // 66-67 circled signs
    0x1400C1, 0x140081, 0x140041,                     // 68-70 resonance
    0x1800C1, 0x180081, 0x180041,                     // 71-73 equilibrium
    0x40000001,                                       // 74 square bracket
    0x400, 0x400,                                     // 75-76 daggers
    0x800400, 0x1000400,                              // 77-78 plus, minus
    0x10001000, 0x10001000,                           // 79-80 shaded rectangles
    0x201000, 0x201000,                               // 81-82 filled rectangles
    0x200200,                                         // 83 filled circle
    0x600001,                                         // 84 filled oval
    0x200801, 0x200801, 0x200801, 0x200801, 0x200801, 0x200801, 0x200801, // 85-91 filled orbitals
    0xA00, 0x10000A00, 0x200A00,                      // 92-94 s orbitals
    0x400801, 0x10400801, 0x600801,                   // 95-97 sigma orbitals
    0x400, 0x400, 0x400,                              // 98-100 stereo flags
    0x20200, 0x420001,                                // 101-102 dashed circle, oval
    0x21000, 0x21000,                                 // 103-104 dashed rectangles
    0x20021, 0x20019, 0x20011, 0x20009,               // 105-108 dashed arcs
    0x10200, 0x410001,                                // 109-110 bold circle, oval
    0x11000, 0x11000,                                 // 111-112 bold rectangles
    0x10021, 0x10019, 0x10011, 0x10009,               // 113-116 bold arcs
    0x30200, 0x430001,                                // 117-118 bold dashed circle, oval
    0x31000, 0x31000,                                 // 119-120 bold dashed rectangles
    0x30021, 0x30019, 0x30011, 0x30009,               // 121-124 bold dashed arcs
    0x40000001,                                       // 125 parenthesis
    0x2200, 0x402001,                                 // 126-127 shadowed circle, oval
    0x80000101,                                       // 128 wavy line
};

namespace {

// Both ends are inclusive, so a run of one code has first equal to last.
struct ClassRun {
    int32_t first, last;
    GraphicClass cls;
};

// Runs of codes by class; every code not listed is straight.
constexpr ClassRun kClassRuns[] = {
    {6, 9, GraphicClass::Arc},         {12, 15, GraphicClass::Arc},
    {27, 38, GraphicClass::Arc},       {39, 45, GraphicClass::Rectangle},
    {46, 47, GraphicClass::Circle},    {48, 49, GraphicClass::Oval},
    {50, 57, GraphicClass::Orbital},   {62, 67, GraphicClass::Charge},
    {75, 78, GraphicClass::Charge},    {79, 82, GraphicClass::Rectangle},
    {83, 83, GraphicClass::Circle},    {84, 84, GraphicClass::Oval},
    {85, 91, GraphicClass::Orbital},   {92, 94, GraphicClass::Circle},
    {95, 97, GraphicClass::Oval},      {98, 100, GraphicClass::Charge},
    {101, 101, GraphicClass::Circle},  {102, 102, GraphicClass::Oval},
    {103, 104, GraphicClass::Rectangle}, {105, 108, GraphicClass::Arc},
    {109, 109, GraphicClass::Circle},  {110, 110, GraphicClass::Oval},
    {111, 112, GraphicClass::Rectangle}, {113, 116, GraphicClass::Arc},
    {117, 117, GraphicClass::Circle},  {118, 118, GraphicClass::Oval},
    {119, 120, GraphicClass::Rectangle}, {121, 124, GraphicClass::Arc},
    {126, 126, GraphicClass::Circle},  {127, 127, GraphicClass::Oval},
};

// The codes of one shape family by style.
struct StyleFamily {
    // These are type codes, not flags. Filled and shaded have one code each, with no bold or
    // dashed variant, so moving to them drops the line style.
    int32_t plain, bold, dashed, boldDashed, filled, shaded;
};
constexpr StyleFamily kCircles{46, 109, 101, 117, 83, 47};
constexpr StyleFamily kOvals{48, 110, 102, 118, 84, 49};
constexpr StyleFamily kRoundedBoxes{44, 111, 103, 119, 82, 80};
constexpr StyleFamily kBoxes{42, 112, 104, 120, 81, 79};
// Rounded and square boxes carry the same flag words (42 and 44 are both 0x1000), so only the code
// tells them apart. A new rounded code has to be listed here too, or it is restyled as a square
// box.
constexpr int32_t kRoundedBoxCodes[] = {44, 45, 80, 82, 103, 111, 119};

// Finds the family by flags, so a code that is already bold, dashed, filled, shaded or shadowed
// leads back to the same row as its plain form. Returns null when no family fits, which includes
// codes out of range because their flags are 0.
const StyleFamily* FamilyOf(int32_t code) {
    const uint32_t f = GraphicType_Flags(code);
    if (f & GraphicFlag::Circle) return &kCircles;
    if (f & GraphicFlag::Oval) return &kOvals;
    // Bracket pairs 39 to 41 also carry the Rectangle bit; without the second test they would be
    // restyled into boxes.
    if (!(f & GraphicFlag::Rectangle) || (f & GraphicFlag::BracketPair)) return nullptr;
    const bool rounded = std::find(std::begin(kRoundedBoxCodes), std::end(kRoundedBoxCodes), code) !=
                         std::end(kRoundedBoxCodes);
    return rounded ? &kRoundedBoxes : &kBoxes;
}

int32_t LineStyleCode(const StyleFamily& family, bool bold, bool dashed) {
    if (bold) return dashed ? family.boldDashed : family.bold;
    return dashed ? family.dashed : family.plain;
}

// Plain arcs of 270, 180, 120, 90 degrees: first codes of the plain, bold, dashed and bold
// dashed runs; the sweep stays with the position in the run.
int32_t RestyledArc(int32_t code, GraphicStyle style, bool on) {
    // The four runs must list their sweeps in the same order. Turning Bold on for 106, a dashed
    // 180 degree arc, gives index 106 - 105 = 1 and the code 121 + 1 = 122, again 180 degrees.
    const int32_t runs[2][2] = {{35, 105}, {113, 121}}; // [bold][dashed]
    const uint32_t f = GraphicType_Flags(code);
    bool bold = f & GraphicFlag::Bold, dashed = f & GraphicFlag::Dashed;
    if (style == GraphicStyle::Bold) bold = on;
    else if (style == GraphicStyle::Dashed) dashed = on;
    else return code;
    // The index comes from the flags of the old code, not from the changed bold and dashed,
    // because the run being left is the one to subtract. It stays within 0 to 3 only for codes
    // that pass IsPlainArc.
    const int32_t index = code - runs[(f & GraphicFlag::Bold) ? 1 : 0][(f & GraphicFlag::Dashed) ? 1 : 0];
    return runs[bold][dashed] + index;
}

// Curved arrows have sweep bits as well, so the head bits must be clear; what remains is exactly
// the four runs used by RestyledArc.
bool IsPlainArc(int32_t code) {
    const uint32_t f = GraphicType_Flags(code);
    return (f & GraphicFlag::SweepClass) && !(f & GraphicFlag::HeadClass);
}

} // namespace

bool GraphicType_IsValid(int32_t code) { return code >= 0 && code < kGraphicTypeCount; }

// The range check guards the table access, and the 0 it yields makes the flag tests elsewhere fail
// quietly for a bad code.
uint32_t GraphicType_Flags(int32_t code) { return GraphicType_IsValid(code) ? GraphicTypeFlagTable[code] : 0; }

// The runs do not overlap, so their order does not affect the result. The class can't be read off
// the flags alone: codes 92 to 94 have both the Circle and the Orbital bit, yet are made as
// circles.
GraphicClass GraphicType_Class(int32_t code) {
    for (const ClassRun& run : kClassRuns)
        if (code >= run.first && code <= run.last) return run.cls;
    return GraphicClass::Straight;
}

int32_t GraphicType_HeadClass(int32_t code) { return static_cast<int32_t>((GraphicType_Flags(code) & 0xC0) >> 6); }

int32_t GraphicType_ArcSweep(int32_t code) {
    // Indexed by the three sweep bits shifted down; the values 5 to 7 occur in no table entry and
    // give 0. Code 37 has flags 0x11, so index 2 and, with PositiveSweep clear, -120; code 13 has
    // 0x5D, so index 3 and +180.
    static constexpr int32_t kSweeps[8] = {0, 90, 120, 180, 270, 0, 0, 0};
    const uint32_t f = GraphicType_Flags(code);
    const int32_t sweep = kSweeps[(f & GraphicFlag::SweepClass) >> 3];
    return (f & GraphicFlag::PositiveSweep) ? sweep : -sweep;
}

bool GraphicType_IsBracketOrSymbol(int32_t code) {
    // Listed by code because the mask below misses them: the daggers and stereo flags carry just
    // the Sign bit, and the brackets have no charge or electron bit.
    static constexpr int32_t kCodes[] = {39, 40, 41, 61, 74, 75, 76, 98, 99, 100, 125};
    if (std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes)) return true;
    return (GraphicType_Flags(code) & GraphicFlag::ChargeOrElectron) != 0;
}

int32_t GraphicType_Restyled(int32_t code, GraphicStyle style, bool on) {
    // Arcs go first since FamilyOf knows no family for them and would leave them unchanged.
    if (IsPlainArc(code)) return RestyledArc(code, style, on);
    const StyleFamily* family = FamilyOf(code);
    if (!family) return code;
    const uint32_t f = GraphicType_Flags(code);
    const bool bold = f & GraphicFlag::Bold, dashed = f & GraphicFlag::Dashed;
    switch (style) {
    case GraphicStyle::Bold:
        // Turning a style on replaces the code even if it was filled, shaded or shadowed: 83
        // becomes 109, the bold circle without fill.
        if (on) return LineStyleCode(*family, true, dashed);
        // Turning off a style the code lacks must return the code itself. Going through the family
        // would turn the shadowed box 43 into the plain box 42. With the style present the other
        // one survives: 117 with Bold off becomes 101, still dashed.
        return bold ? LineStyleCode(*family, false, dashed) : code;
    case GraphicStyle::Dashed:
        if (on) return LineStyleCode(*family, bold, true);
        return dashed ? LineStyleCode(*family, bold, false) : code;
    case GraphicStyle::Filled:
        if (on) return family->filled;
        return (f & GraphicFlag::Filled) ? family->plain : code;
    case GraphicStyle::Shaded:
        if (on) return family->shaded;
        return (f & GraphicFlag::Shaded) ? family->plain : code;
    }
    // Reached only for a style value outside the four enumerators.
    return code;
}
