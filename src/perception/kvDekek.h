// Dekek: turns delocalised bonds back into a Kekule pattern of single and
// double bonds (placing charges and radicals where the system needs them),
// one delocalised system at a time; and the reverse step that marks aromatic
// bonds as delocalised.
#pragma once

#include "core/kvCodeNamesMap.h"

#include <cstdint>
#include <string>
#include <vector>

class kvCallbackTimer;
class kvMolecule;
class kvSet;

// Mode bits of kvDekek_Solve.
namespace kvDekekMode {
enum : uint32_t {
    kDoesNotIncludeImplicitH = 0x1,
    kIfFailWithOneSystem_FailWithAll = 0x2,
    kDoNotCreateCharges = 0x4,
    kDoNotCreateRadicals = 0x8,
    kConfineChargesToHeteroatoms = 0x10,
    kConfineRadicalsToHeteroatoms = 0x20,
    kFavorMultiplyBondedHetero = 0x40,
    kDisfavorAntiaromaticSystems = 0x80,
    kSolutionMustBeFullyAlternating = 0x100,
    // Any Kekule form will do where every form scores the same: a system of
    // neutral carbons takes the connection table's pairing without a search.
    kAnyKekuleForm = 0x200,
    kDefault = 0xc,
    kMayContainImplicitHydrogen = 0,
    kOkToCreateCharges = 0,
    kOkToCreateRadicals = 0,
    kDontDisfavorAntiaromaticSystems = 0,
};
} // namespace kvDekekMode

// State bits: the features of an electronic state and the needs of an atom.
namespace kvDekekBits {
enum : uint32_t {
    kHasInternalSingleBond = 0x1,
    kHasTwoInternalSingleBonds = 0x2,
    kHasInternalDoubleBond = 0x4,
    kHasTwoInternalDoubleBonds = 0x8,
    kHasExternalBond = 0x10,
    kDoesNotHaveExternalBond = 0x20,
    kCharge_Neutral = 0x100,
    kCharge_Plus = 0x200,
    kCharge_Minus = 0x400,
    kCharge_NotMinus = 0x800,
    kCharge_NotPlus = 0x1000,
    kHasRadical = 0x2000,
    kDoesNotHaveRadical = 0x4000,
};
} // namespace kvDekekBits

// The budget the solver gives itself when the caller passes no timer, so
// that no search runs unbounded (milliseconds of wall-clock time).
constexpr int kvDekek_DefaultBudget = 1000;

// One electronic state of an element in a delocalised system.
struct kvDekekESVD {
    int32_t element = 0;
    int32_t charge = 0;  // -1, 0, +1
    int32_t radical = 0; // 0 or 1
    int32_t bond1 = 1;   // orders of the two internal bonds, bond1 <= bond2
    int32_t bond2 = 1;
    int32_t extOrder = 0; // order sum of the bonds outside the system
    int32_t ringElectrons = 0;
    uint32_t mask = 0; // state bits

    int32_t TotalOrder() const { return bond1 + bond2 + extOrder; }
    // "[=-1(+)/1]" with the long form, "[=-1+]" with the short one; the long
    // form starts with the element symbol.
    std::string Text(bool longForm) const;
};

// The process-wide state table (built on first use): one record per
// (element, template) pair, sorted by element then template number.
struct kvDekekStateTable {
    std::vector<kvDekekESVD> records;
    std::vector<int32_t> templateOf;                // template number of each record
    std::vector<std::pair<int32_t, int32_t>> range; // per element: first, end (first -1: none)
};
const kvDekekStateTable& kvDekek_States();

// The code-name maps "Dekek mode bits" and "Dekek bitmask bits".
const kvCodeNamesMapFlags& kvDekek_ModeMap();
const kvCodeNamesMapFlags& kvDekek_MaskMap();

// Told of every complete assignment, with a copy of the molecule that holds it.
using kvDekekCallback = void (*)(kvMolecule* molecule);

// Kekulises the delocalised systems among bonds (null: all bonds). True when
// every system was solved (or there was none); false when the molecule
// cannot be perceived or a system had no solution. *solved (optional)
// becomes true once some system's solution was written. A null timer gives
// the search its own timer of kvDekek_DefaultBudget milliseconds.
bool kvDekek_Solve(kvMolecule& molecule, const kvSet* bonds, uint32_t mode, bool* solved,
                   kvCallbackTimer* timer, kvDekekCallback callback, bool verbose);

// Sets the set's aromatic bonds (null: all bonds) that are not yet
// delocalised to order 6; *changed (optional) tells whether any changed.
// False when the molecule cannot be perceived.
bool kvDekek_Delocalise(kvMolecule& molecule, const kvSet* bonds, bool* changed);

// The mode named by a comma-separated text of mode names (at most 100
// characters are read); -1 when a name is unknown.
int64_t kvDekek_ParseMode(const std::string& text);
std::string kvDekek_FormatMode(uint32_t mode);

// "<undefined>" for -1 (or a number outside the table), else the record's text.
std::string kvDekek_ESVDText(int32_t esvd, bool longForm);
