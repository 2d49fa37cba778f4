// The query values of atoms and bonds as the older native document keeps them: per atom a short
// and eleven code bytes, per bond its two query bytes.
#pragma once

#include <array>
#include <cstdint>

class SVAtom;
class SVBond;

// The atom's codes in the order the older document lists them: the isotope mark (3 when the atom
// has an isotope, else 0), then the charge byte as stored, the radical + 1, the hydrogen code (0
// when implicit hydrogens are allowed, else 2), the unsaturation + 1, a 0, the reaction change
// + 1, the "exactly" substituent code, the ring-bond code, the reaction stereo + 1, the free-site
// or "up to" substituent code and the abnormal-valence byte. A code 0 means "not given".
struct OldQueryBytes {
    int16_t isotopeMark = 0;
    std::array<uint8_t, 11> codes{};
};
OldQueryBytes GetOldQueryBytes(const SVAtom& atom);

// The reverse: the atom's query values from the codes (the isotope mark and the always-zero
// sixth code are not used), each value outside its range brought back to its default, and the
// atom invalidated. An "exactly" count code of 2 or 9 reads as "up to" 0, as the older documents
// meant it.
void SetOldQueryBytes(SVAtom& atom, const OldQueryBytes& query);

// The atom carries query values: a substituent count kind, hydrogens not allowed, a ring-bond
// type, unsaturation, reaction change or stereo, a translation or an abnormal valence.
bool Atom_HasQueryValues(const SVAtom& atom);

// The bond carries a query tag or one of the query bytes (topology, reaction participation).
bool Bond_HasQueryValues(const SVBond& bond);
