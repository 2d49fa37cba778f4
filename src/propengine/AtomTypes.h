// Atom types of the property engine (codes 0 to 192), the element table with
// its atomic masses and the element lookup by symbol.
#pragma once

#include "propengine/Real6.h"
#include "propengine/ShortText.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace propengine {

constexpr int kAtomTypeCount = 193;
constexpr int kElementCount = 105;

// Atom-type codes that the engine's own logic names.
enum AtomTypeCode : uint8_t {
    kTypeC3 = 1, kTypeO3 = 2, kTypeN3 = 3, kTypeH = 4, kTypeCAR = 5, kTypeC2 = 6, kTypeC1 = 7,
    kTypeO2 = 8, kTypeN2 = 9, kTypeN1 = 10, kTypeNAR = 11, kTypeNAM = 12, kTypeNPL3 = 13,
    kTypeN3Plus = 14, kTypeUntyped = 15, kTypeP3 = 16, kTypeP3DMinus = 17, kTypeP4 = 18, kTypeS3 = 19,
    kTypeS2 = 20, kTypeSO = 21, kTypeSO2 = 22, kTypeLonePair = 34, kTypeFreeValence = 35,
    kTypeN2Plus = 37, kTypeB3 = 38, kTypeO3Plus = 39, kTypeC22 = 40, kTypeN22Plus = 41,
    kTypeO3Minus = 42, kTypeP3D2 = 43, kTypeN1Plus = 44, kTypeP3Plus = 45, kTypeC3Plus = 46,
    kTypeGeneric = 100, // 100 + Z: the generic type of element Z
};

struct AtomTypeEntry {
    ShortText<5> TypeSymbol;
    uint8_t TypeAtomicNumber = 0;
    uint8_t TypeColour = 0;
};

struct ElementEntry {
    Real6 Mass;
    ShortText<5> Symbol;
};

// The atom-type table, constant from load to unload.
extern const std::array<AtomTypeEntry, kAtomTypeCount> AtomTypeTable;
// Neighbours an atom of each type has when it carries all its hydrogens.
extern const std::array<uint8_t, kAtomTypeCount> CoordinationTable;
// Entries 0 to 104 by atomic number; entry 0 is the lone pair with the mass of hydrogen.
const std::array<ElementEntry, kElementCount>& ElementTable();

// Load-time set-up of the tables the engine allocates (the results record of
// the estimation methods, the contribution tables) and its counterpart at unload.
void LoadTypeTables();
void ReleaseTypeTables();

// Atomic number of the element whose symbol equals the given one, case
// ignored; 0 for none, and for "CAR" and "NAR".
uint8_t FindElementNumber(std::string_view symbol);

} // namespace propengine
