// Atom and bond orbits of a finished symmetry computation, and its dump.
#include "core/kvCTab.h"
#include "core/kvFormat.h"
#include "core/kvLog.h"
#include "core/kvMolecule.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"
#include "perception/kvStereo.h"
#include "perception/kvSymmetry.h"

#include <algorithm>
#include <tuple>

namespace {

// Groups atoms of equal class into orbits, extends these to the hydrogens left out of the
// computation, and then groups bonds by the orbits of their ends, their codes and their rings.
// FindOrbits does the atoms and hands the hydrogen orbits to FindBondOrbits, which relies on the
// atom numbers being complete. Both number the real orbits first and the single members after
// them, so one index vector serves both kinds. The query methods and the dump only read what these
// two leave behind.
kvSetMembers OrbitMembers(const kvSet& set) { return kvSetMembers(set); }

} // namespace

// Sums 8 to the power of the ring size over the given rings. A bond shared by a five-ring and a
// six-ring gets 32768 + 262144 = 294912. Sizes above 9 count as 9.
int kvSymmetry::RingValue(const kvSet& ringSet) const {
    int64_t sum = 0;
    for (int16_t r = ringSet.FirstMember(); r >= 0; r = ringSet.NextMember(r)) {
        // A ring that is only partly inside the considered bonds must not tell bonds apart.
        if (!bonds.ContainsAll(ringInfo->RingBonds(r))) continue;
        int64_t v = 1;
        for (int k = 0; k < std::min(ringInfo->RingSize(r), 9); ++k)
            v *= 8;
        sum += v;
    }
    // The sum is kept in 64 bits because sixteen rings of size 9 or more already exceed the int
    // range.
    return int(std::min<int64_t>(sum, INT32_MAX));
}

// Expects final classes and negative entries in atomOrbit; only the orbit array is reset here.
void kvSymmetry::FindOrbits() {
    mvas_Orbits.Resize(0, atomCount);
    for (size_t i = 0; i < atomList.size(); ++i) {
        const int16_t a = atomList[i];
        if (AllEquivalentAtoms.Contains(a)) continue;
        kvSet orbit(atomCount);
        for (size_t j = i + 1; j < atomList.size(); ++j)
            if (classOfAtom[size_t(atomList[j])] == classOfAtom[size_t(a)]) orbit.Add(atomList[j]);
        // No later atom shares the class, so a is single and gets its number further down.
        if (orbit.IsEmpty()) continue;
        orbit.Add(a);
        const int index = mvas_Orbits.Count();
        mvas_Orbits.Resize(index + 1);
        mvas_Orbits.At(index) = orbit;
        AllEquivalentAtoms.Union(orbit);
        for (int16_t m : OrbitMembers(orbit))
            atomOrbit[size_t(m)] = index;
    }
    const kvSet removed = perception->hydrogenAtoms - atoms;
    // The count is fixed before the loop because the loop appends hydrogen orbits to the same
    // array, and these must not be searched for parents.
    const int heavyOrbits = mvas_Orbits.Count();
    std::vector<kvSet> hydrogenOrbits;
    for (int o = 0; o < heavyOrbits; ++o) {
        kvSet S(atomCount);
        for (int16_t h : OrbitMembers(removed))
            if (ctab->NumNeighbours(h) == 1 && mvas_Orbits.At(o).Contains(ctab->NeighbourAtom(h, 0)))
                S.Add(h);
        if (S.IsEmpty()) continue;
        // A lone hydrogen cannot form an orbit. It is masked, which also keeps it out of the
        // numbering below.
        if (S.Count() == 1) {
            maskedHydrogens.Union(S);
            continue;
        }
        const int index = mvas_Orbits.Count();
        mvas_Orbits.Resize(index + 1);
        mvas_Orbits.At(index) = S;
        AllEquivalentAtoms.Union(S);
        for (int16_t m : OrbitMembers(S))
            atomOrbit[size_t(m)] = index;
        hydrogenOrbits.push_back(S);
    }
    maskedHydrogenBonds = ctab->BondsOfAtoms(maskedHydrogens);
    // Single atoms continue after the last orbit: with orbits 0 to 4 the first one gets 5.
    int32_t next = mvas_Orbits.Count();
    for (int16_t a : atomList)
        if (atomOrbit[size_t(a)] < 0) atomOrbit[size_t(a)] = next++;
    // This leaves the hydrogens whose parent is in no orbit; each gets a number of its own.
    for (int16_t h : OrbitMembers(removed))
        if (atomOrbit[size_t(h)] < 0 && !maskedHydrogens.Contains(h)) atomOrbit[size_t(h)] = next++;
    FindBondOrbits(hydrogenOrbits);
}

// Bonds belong together when their first four record fields agree. Records are sorted so that
// equal ones are neighbours, and each run of two or more becomes an orbit.
void kvSymmetry::FindBondOrbits(const std::vector<kvSet>& hydrogenOrbits) {
    using Record = std::tuple<int32_t, int32_t, int32_t, int64_t, int16_t>;
    // Code of the plain entry from one atom to the other, or 0 when the graph has none.
    auto entryCode = [&](int16_t from, int16_t to) {
        for (const auto& e : graph.entries[size_t(from)])
            if (e.atom == to && e.ctBond < 0) return int32_t(e.code);
        return int32_t(0);
    };
    std::vector<Record> records;
    for (int16_t b : bondList) {
        const int16_t x = ctab->BondAtom1(b), y = ctab->BondAtom2(b);
        // When neither end has an equivalent atom, the bond has no possible partner and is left
        // for the single numbers.
        if (!AllEquivalentAtoms.Contains(x) && !AllEquivalentAtoms.Contains(y)) continue;
        const int32_t ox = atomOrbit[size_t(x)], oy = atomOrbit[size_t(y)];
        int64_t ring = RingValue(ringInfo->RingsOfBond(b, true));
        if (!(options & NoCentreTests) && stereo) {
            for (int16_t end : {x, y}) {
                const int16_t other = end == x ? y : x;
                if (candidateCentres.Contains(end) && !FalseTetrahedralStereoAtoms.Contains(end))
                    ring += 8 * entryCode(other, end);
            }
        }
        // Larger orbit first and codes added over both directions, so the order of the bond's two
        // atoms has no influence.
        records.emplace_back(std::max(ox, oy), std::min(ox, oy), entryCode(x, y) + entryCode(y, x), ring, b);
    }
    std::stable_sort(records.begin(), records.end(), [](const Record& p, const Record& q) {
        return std::tie(std::get<0>(p), std::get<1>(p), std::get<2>(p), std::get<3>(p)) <
               std::tie(std::get<0>(q), std::get<1>(q), std::get<2>(q), std::get<3>(q));
    });
    mvbs_Orbits.Resize(0, bondCount);
    auto addOrbit = [&](const kvSet& orbit) {
        const int index = mvbs_Orbits.Count();
        mvbs_Orbits.Resize(index + 1);
        mvbs_Orbits.At(index) = orbit;
        AllEquivalentBonds.Union(orbit);
        for (int16_t m : OrbitMembers(orbit))
            bondOrbit[size_t(m)] = index;
    };
    auto sameGroup = [](const Record& p, const Record& q) {
        return std::get<0>(p) == std::get<0>(q) && std::get<1>(p) == std::get<1>(q) &&
               std::get<2>(p) == std::get<2>(q) && std::get<3>(p) == std::get<3>(q);
    };
    // With sorted keys A, A, B the first round ends at j = 2 and makes an orbit of two; the second
    // finds a run of one and makes none.
    for (size_t i = 0; i < records.size();) {
        size_t j = i + 1;
        while (j < records.size() && sameGroup(records[i], records[j]))
            ++j;
        if (j - i > 1) {
            kvSet orbit(bondCount);
            for (size_t k = i; k < j; ++k)
                orbit.Add(std::get<4>(records[k]));
            addOrbit(orbit);
        }
        i = j;
    }
    // Every hydrogen in these sets has exactly one neighbour, so its bond follows the hydrogen's
    // orbit without a key of its own.
    for (const kvSet& h : hydrogenOrbits)
        addOrbit(ctab->BondsOfAtoms(h));
    int32_t next = mvbs_Orbits.Count();
    for (int16_t b : bondList)
        if (bondOrbit[size_t(b)] < 0) bondOrbit[size_t(b)] = next++;
    const kvSet removed = perception->hydrogenAtoms - atoms - maskedHydrogens;
    for (int16_t b : OrbitMembers(ctab->BondsOfAtoms(removed) - maskedHydrogenBonds))
        if (bondOrbit[size_t(b)] < 0) bondOrbit[size_t(b)] = next++;
}

// Atoms outside the considered subset are in no orbit and therefore count as unique here.
kvSet kvSymmetry::UniqueAtoms() const {
    kvSet out = ~AllEquivalentAtoms;
    out.Resize(atomCount);
    return out - maskedHydrogens;
}

kvSet kvSymmetry::UniqueBonds() const {
    kvSet out = ~AllEquivalentBonds;
    out.Resize(bondCount);
    return out - maskedHydrogenBonds;
}

kvSet kvSymmetry::AtomOrbit(int16_t a) const {
    // Membership is tested before the lookup because a single atom's index lies beyond the end of
    // mvas_Orbits.
    if (a < 0 || a >= atomCount || !AllEquivalentAtoms.Contains(a)) return kvSet(atomCount);
    return mvas_Orbits.At(atomOrbit[size_t(a)]);
}

kvSet kvSymmetry::BondOrbit(int16_t b) const {
    if (b < 0 || b >= bondCount || !AllEquivalentBonds.Contains(b)) return kvSet(bondCount);
    return mvbs_Orbits.At(bondOrbit[size_t(b)]);
}

void kvSymmetry::Dump() const {
    AllEquivalentAtoms.Dump("AllEquivalentAtoms()", -1);
    AllEquivalentBonds.Dump("AllEquivalentBonds()", -1);
    UniqueAtoms().Dump("UniqueAtoms()", -1);
    UniqueBonds().Dump("UniqueBonds()", -1);
    FalseTetrahedralStereoAtoms.Dump("FalseTetrahedralStereoAtoms()", -1);
    FalseStereoDoubleBonds.Dump("FalseStereoDoubleBonds()", -1);
    if (!Unmasked_U_DoubleBonds.IsEmpty()) Unmasked_U_DoubleBonds.Dump("Unmasked_U_DoubleBonds()", -1);
    auto orbits = [](const kvSetArray& array, const char* head) {
        for (int i = 0; i < array.Count(); ++i) {
            // The heading appears on the first row only; an empty array prints nothing at all.
            kvLog << (i == 0 ? head : "           [") << kvSprintf("%2d]: ", i);
            array.At(i).DumpPlain();
        }
    };
    orbits(mvas_Orbits, "mvas_Orbits[");
    orbits(mvbs_Orbits, "mvbs_Orbits[");
    kvLog << "The ff. atoms are assigned to (->) the ff. orbits:\n  ";
    for (int i = 0; i < atomCount; ++i)
        kvLog << " " << i << "->" << atomOrbit[size_t(i)];
    kvLog << "\nThe ff. bonds are assigned to (->) the ff. orbits:\n  ";
    for (int i = 0; i < bondCount; ++i)
        kvLog << " " << i << "->" << bondOrbit[size_t(i)];
    kvLog << "\nAtoms' equivalence class numbers:    ";
    // Listed in the order of atomList, unlike the two lists above, which run over all atom and
    // bond numbers.
    for (size_t i = 0; i < atomList.size(); ++i)
        kvLog << (i ? ", " : "") << classOfAtom[size_t(atomList[i])];
    kvLog << "\n";
}
