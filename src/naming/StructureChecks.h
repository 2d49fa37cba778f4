// Checks that keep unnameable structures out of the naming steps, and the small
// structure edits that go with them: hydrogen and atom removal, the charge sign
// of a component, the onium-group check and the reset of descriptor marks.
#pragma once

#include <cstdint>

#include "naming/EngineState.h"

namespace tavlex {

// True when the atom's bond pattern (single, double, triple bond counts) is
// allowed for its element and charge-or-valence code.
bool BondPatternAllowed(uint8_t element, uint8_t code, int singles, int doubles, int triples);

// Valence code of a P, As, Sb, Bi, S, Se, Te, Cl, Br or I atom from the sum of
// its bond orders (0 for a normal valence and for every other element).
uint8_t ValenceCodeFromBondSum(uint8_t element, int sum);

// Every atom of the molfile structure against the pattern tables: false, with
// ErrorCode 263, at the first atom that fails.
bool CheckBondPatterns();
// The line-notation form: each atom's implicit hydrogen count (99 when none)
// joins its single bonds; afterwards the valence codes of P..I atoms are set
// from the notation's valence (99 when none) or from the bond sums.
bool CheckNotationPatterns(const AtomBytes& hydrogens, const AtomBytes& valences);

// True for the elements the naming steps can name (H, B, C, N, O, F, Si, P,
// S, Cl, Ge, As, Se, Br, Sn, Sb, Te, I, Hg, Pb, Bi).
bool InOrganicRange(uint8_t element);

// Elements outside the nameable set fail with 210, charges other than +1 and
// -1 with 214.
bool CheckElementsAndCharges();

// Deletes every hydrogen atom and every atom of the set, keeping the order of
// the rest; fills InputAtomNumber and HydrogenTally under the new numbers.
void RemoveHydrogens(const AtomSet& set);

// 0 none, 1 positive, 2 negative: the sign of the first charged atom.
uint8_t ComputeChargeSign();

// True (ErrorCode 270) when the group holds a chalcogen on an acyclic carbon
// that also carries a double bond to an acyclic N, O, S, Se or Te atom.
bool CheckOniumGroup(const GroupRecord& group);

// Written descriptor codes become writable again: 11 -> 1, 22 -> 2 in
// centres; 100 -> 10, 180 -> 18 in doubleBonds.
void ResetDescriptorMarks(AtomBytes& centres, AtomBytes& doubleBonds);

} // namespace tavlex
