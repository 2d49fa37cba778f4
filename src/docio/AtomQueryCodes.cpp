/*
 * Translates an atom's query values to and from the older document's code bytes, and tells which
 * atoms and bonds carry any. GetOldQueryBytes and SetOldQueryBytes are near inverses: most values
 * are stored one higher so that 0 can mean not given, while ring-bond types go through a pair of
 * matching tables. Substituent modes 1 and 2 share one code, so mode 2 comes back as mode 1.
 */
#include "docio/AtomQueryCodes.h"

#include <algorithm>

#include "document/SVAtom.h"
#include "document/SVBond.h"

namespace {

// A count code with its cap: count + 2, and the cap itself for counts from cap - 1 to 125.
uint8_t CountCode(int32_t count, int32_t cap) {
    // With cap 8, a count of 5 gives 7, while 6 and 7 both give 8; an uncapped 7 would give 9,
    // which SetOldQueryBytes reads as mode 1.
    if (count >= cap - 1 && count <= 125) return static_cast<uint8_t>(cap);
    return static_cast<uint8_t>(count + 2);
}

// The ring-bond types -1 (none) to 4 in the older document's order.
uint8_t RingBondCode(int8_t type) {
    // Indexed by type + 1, so type 1 gives code 6; ringBonds in SetOldQueryBytes must stay its
    // inverse.
    static constexpr uint8_t codes[] = {0, 2, 6, 3, 4, 5};
    return type >= -1 && type <= 4 ? codes[type + 1] : 0;
}

// A code stored as value + 1: 0 (not given) keeps the value 0.
int8_t Lowered(uint8_t code) {
    return static_cast<int8_t>(code > 0 ? code - 1 : 0);
}

} // namespace

void SetOldQueryBytes(SVAtom& atom, const OldQueryBytes& query) {
    const auto& c = query.codes; // c[0] is the second code of the record
    atom.charge = static_cast<int8_t>(c[0]);
    atom.radical = Lowered(c[1]);
    atom.implicitHydrogens = c[2] == 2 ? 0 : 1;
    atom.unsaturation = Lowered(c[3]);
    atom.reactionChange = Lowered(c[5]);
    atom.substituentMode = 0;
    atom.substituentCount = 0;
    if (c[6] == 2 || c[6] == 9) {
        atom.substituentMode = 1;
    } else if (c[6] > 2) {
        atom.substituentMode = 3;
        atom.substituentCount = static_cast<int8_t>(c[6] - 2);
    }
    // Tested after c[6], so when both codes are given this one decides the mode and the count.
    if (c[9] > 1) {
        atom.substituentMode = 1;
        atom.substituentCount = static_cast<int8_t>(c[9] - 2);
    }
    static constexpr int8_t ringBonds[] = {-1, -1, 0, 2, 3, 4, 1};
    atom.ringBondCount = c[7] <= 6 ? ringBonds[c[7]] : int8_t(-1);
    atom.reactionStereo = Lowered(c[8]);
    atom.abnormalValence = static_cast<int8_t>(c[10]);
    // Must follow the assignments above, since bytes from a file can hold values outside the
    // attributes' ranges.
    atom.NormalizeQueryAttributes();
    atom.Invalidate();
}

OldQueryBytes GetOldQueryBytes(const SVAtom& atom) {
    OldQueryBytes out;
    out.isotopeMark = atom.isotope != 0 ? 3 : 0;
    auto& c = out.codes; // c[0] is the second code of the record, c[10] the twelfth
    c[0] = static_cast<uint8_t>(atom.charge);
    c[1] = static_cast<uint8_t>(atom.radical + 1);
    c[2] = atom.implicitHydrogens == 1 ? 0 : 2;
    c[3] = static_cast<uint8_t>(atom.unsaturation + 1);
    c[4] = 0;
    c[5] = static_cast<uint8_t>(atom.reactionChange + 1);
    const int32_t count = atom.substituentCount;
    switch (atom.substituentMode) {
    case 1: c[9] = CountCode(count, 17); break;
    case 2: {
        // Sites already bonded are taken off: a count of 4 with one bond leaves 3 free, code 5.
        // More bonds than the count gives 0 free, code 2.
        const int32_t free = std::max(count - static_cast<int32_t>(atom.bonds.size()), 0);
        c[9] = static_cast<uint8_t>(std::min(free + 2, 17));
        break;
    }
    case 3: c[6] = CountCode(count, 8); break;
    default: break;
    }
    c[7] = RingBondCode(atom.ringBondCount);
    c[8] = static_cast<uint8_t>(atom.reactionStereo + 1);
    c[10] = static_cast<uint8_t>(atom.abnormalValence);
    return out;
}

bool Atom_HasQueryValues(const SVAtom& atom) {
    return (atom.substituentMode >= 1 && atom.substituentMode <= 3) || atom.implicitHydrogens != 1 ||
           atom.ringBondCount != -1 || atom.unsaturation != 0 || atom.reactionChange != 0 ||
           atom.reactionStereo != 0 || atom.translation != 0 || atom.abnormalValence != 0;
}

bool Bond_HasQueryValues(const SVBond& bond) {
    return bond.FindTag("query") || bond.topology != 0 || bond.reactionParticipation != 0;
}
