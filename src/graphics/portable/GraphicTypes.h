// The graphic types: one flag word and one object class per graphic type code (0 to 128), the
// masks that tell the shapes apart, and the line-style changes that move a code to its bold,
// dashed, filled or shaded form.
#pragma once

#include <cstdint>

// The classes a graphic type code is made as.
enum class GraphicClass : uint8_t { Straight, Rectangle, Arc, Oval, Circle, Orbital, Charge };

constexpr int32_t kGraphicTypeCount = 129;

// Flag bits of a graphic type.
namespace GraphicFlag {
constexpr uint32_t Directed = 0x1;
constexpr uint32_t HalfHead = 0x2;
constexpr uint32_t PositiveSweep = 0x4;
constexpr uint32_t SweepClass = 0x38;
constexpr uint32_t HeadClass = 0xC0;
constexpr uint32_t PlainLine = 0x100;
constexpr uint32_t Circle = 0x200;
constexpr uint32_t Sign = 0x400;
constexpr uint32_t Orbital = 0x800;
constexpr uint32_t Rectangle = 0x1000;
constexpr uint32_t Shadowed = 0x2000;
constexpr uint32_t Electron = 0x4000;
constexpr uint32_t SolidArrow = 0x8000;
constexpr uint32_t Bold = 0x10000;
constexpr uint32_t Dashed = 0x20000;
constexpr uint32_t Resonance = 0x40000;
constexpr uint32_t Equilibrium = 0x80000;
constexpr uint32_t StraightArrow = 0x100000;
constexpr uint32_t Filled = 0x200000;
constexpr uint32_t Oval = 0x400000;
constexpr uint32_t PlusSign = 0x800000;
constexpr uint32_t MinusSign = 0x1000000;
constexpr uint32_t Shaded = 0x10000000;
constexpr uint32_t BracketPair = 0x20000000;
constexpr uint32_t SingleBracket = 0x40000000;
constexpr uint32_t Wavy = 0x80000000u;
// Charge or electron symbols: they follow the label size.
constexpr uint32_t ChargeOrElectron = 0x1804000;
constexpr uint32_t AnyBracket = 0x60000000;
constexpr uint32_t LineOrStraightArrow = 0x100100;
} // namespace GraphicFlag

// The flag word of every code, 0 to 128.
extern const uint32_t GraphicTypeFlagTable[kGraphicTypeCount];

bool GraphicType_IsValid(int32_t code);
// The flag word of the code; 0 for a code outside 0 to 128.
uint32_t GraphicType_Flags(int32_t code);
// The class the code is made as (Straight for a code outside 0 to 128).
GraphicClass GraphicType_Class(int32_t code);
// The head size class: 0 none, 1 small, 2 medium, 3 large.
int32_t GraphicType_HeadClass(int32_t code);
// Degrees swept by an arc type from its first point (90, 120, 180 or 270; negative when the arc
// runs counter-clockwise on the page), 0 for a type without a sweep class.
int32_t GraphicType_ArcSweep(int32_t code);
// Brackets and symbols, which fill and shading leave out.
bool GraphicType_IsBracketOrSymbol(int32_t code);

// The four line-style changes of the graphic style command.
enum class GraphicStyle : uint8_t { Bold, Dashed, Filled, Shaded };
// The code a graphic of this code gets when the style is turned on or off; the code itself when
// the change does not apply (arrows, lines, brackets, arcs with heads, orbitals, symbols).
int32_t GraphicType_Restyled(int32_t code, GraphicStyle style, bool on);
