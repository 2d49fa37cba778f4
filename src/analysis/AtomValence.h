// The valence of a drawn atom as a selection sees it: the charge its dative bonds give it, the
// valence its bonds use (bonds drawn delocalised, or standing for a ring circle of the
// selection, count as half bonds), the radical electrons of the symbols drawn beside it, its
// query count, and the implicit hydrogens its label shows.
#pragma once

#include <cstdint>

class SVAtom;
class SvSelection;

// Over the atom's single bonds: a dative bond (display type 12) counts +1 at its first atom and
// -1 at its second, display type 13 the reverse.
int32_t Atom_DativeBalance(const SVAtom& atom);
// The valence the atom's bonds use, in whole bonds (Valence_BondSum); a bond is delocalised when
// it is a double bond drawn so (display bit 0x40 or 0x04) or one of the selection's delocalised
// bonds.
int32_t Atom_BondValenceSum(const SVAtom& atom, SvSelection& selection, int32_t atomicNumber);
// The bond valence, plus the radical electrons the selection's charge-symbol map gives the
// atom, plus its query count's allowance.
int32_t Atom_UsedValence(const SVAtom& atom, SvSelection& selection, int32_t atomicNumber);
// The charge the selection sees on the atom: its charge symbols and its dative bonds.
int32_t Atom_SelectionCharge(const SVAtom& atom, SvSelection& selection);
// The implicit hydrogens of the element on the atom: the allowed valences of the element for the
// atom's charge less the used valence; negative (-u - 1) for an over-valent atom.
int32_t Atom_ImplicitHydrogenCount(const SVAtom& atom, SvSelection& selection, int32_t atomicNumber);
