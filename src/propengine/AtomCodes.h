// Atom environment codes of the contribution methods: the working bond codes
// they read and their preparation, the atom-class code of every atom (log P
// and molar refractivity by atom classes) and the fragment code of every heavy
// atom (log P by fragments).
#pragma once

#include "propengine/LibraryState.h"
#include "propengine/Molecule.h"

#include <cstdint>
#include <string>

namespace propengine {

constexpr int kAtomClassCodeLength = 10;
constexpr int kFragmentCodeLength = 30;
constexpr int kFragmentTokenLength = 10;

// Working bond codes of molecule m from the perceived bond orders: 1, 2 and 3
// as perceived, perceived 4 as 1 and perceived 5 as 4. A single bond that
// already carries the aromatic code 4 (read as aromatic, or marked by an
// earlier ring analysis) keeps it, so that a second run sees the same rings.
void PrepareWorkingBondCodes(CBaseFunc& molecule, uint8_t m);

// Switches aromatic bond marking on for one ring analysis, and off on every path.
struct AromaticMarking {
    AromaticMarking() { PerceiveAromaticity = 1; }
    ~AromaticMarking() { PerceiveAromaticity = 0; }
    AromaticMarking(const AromaticMarking&) = delete;
    AromaticMarking& operator=(const AromaticMarking&) = delete;
};

// The most atoms a molecule may have for the contribution methods.
constexpr int kMaxMethodAtoms = 100;

// Readies molecule m for a contribution method: working bond codes, nitro bonds and a ring
// analysis with aromatic bond marking. 0 when done; 1 when the molecule has more atoms than the
// methods take (nothing is prepared); 2 when the ring analysis overflowed.
uint8_t PrepareForContributionMethod(CBaseFunc& molecule, uint8_t m);

// The atomic number of an atom's type (0 for lone pairs and dummies).
uint8_t AtomElement(const CBaseFunc& molecule, int32_t a);

// Oxidation number of a carbon towards N, O, F, P, S, Cl, Br and I; 0 for any
// other element.
int CarbonOxidationNumber(const CBaseFunc& molecule, int32_t a);

// The atom-class code of atom a ("C 1H1H1H1H", "H 40", "O 1%1H"); "XXXX" for
// elements the classes do not cover. At most 10 characters.
std::string AtomClassCode(const CBaseFunc& molecule, int32_t a);

// The fragment code of heavy atom a ("C 55", "O 1(C1)", "N 1(C21)1(C11)1(C1)"),
// at most 30 characters. Aromatic bonds read as code 5 whether they carry 4 or 5.
std::string FragmentCode(const CBaseFunc& molecule, int32_t a);

// The working code of slot k of atom a as the fragment codes read it.
uint8_t FragmentBondCode(const AtomRecord& atom, int k);

} // namespace propengine
