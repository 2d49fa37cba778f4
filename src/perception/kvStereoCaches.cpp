// The two stereo caches of a molecule: perceived candidates, and the result
// once symmetry has removed the false ones.
#include "core/kvCTab.h"
#include "core/kvLog.h"
#include "core/kvMolecule.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"
#include "perception/kvStereo.h"
#include "perception/kvSymmetry.h"

#include <algorithm>

namespace {

// A hydrogen with a mass, charge or radical set is not plain, so deuterium counts as a substituent
// of its own when the result compares neighbours.
bool IsCachedPlainHydrogen(const kvAtom* a) {
    return a->GetType() == 1 && a->GetMass() == 0 && a->GetCharge() == 0 && a->GetRadical() == 0;
}

} // namespace

// --- kvStereoCandidates ------------------------------------------------------------------

kvStereoCandidates::kvStereoCandidates(kvMolecule* mol)
    : wedgeOriginAtoms(mol->GetNA()), definedCentres(mol->GetNA()), definedDoubleBonds(mol->GetNB()),
      problemCentres(mol->GetNA()), problemDoubleBonds(mol->GetNB()), unspecifiedDoubleBonds(mol->GetNB()),
      confirmedAtoms(mol->GetNA()), confirmedBonds(mol->GetNB()), atomCodes(size_t(mol->GetNA()), 4),
      bondCodes(size_t(mol->GetNB()), 4), molecule(mol), atomCount(mol->GetNA()), bondCount(mol->GetNB()) {
    // Without a perception the constructor stops here: the codes keep the 4 they were filled with,
    // the sets stay empty and ringInfo stays null.
    ctab = mol->GetCTab(kvErr_Discard);
    perception = ctab ? ctab->GetPerception(false) : nullptr;
    if (!perception) return;
    ringInfo = &perception->GetRingInfo();
    PerceiveCentres();
    PerceiveDoubleBonds();
    // Comes last because it compares the external codes with the perceived ones and overrides
    // them.
    ApplyExternalCodes();
}

void kvStereoCandidates::PerceiveCentres() {
    for (int16_t i = 0; i < atomCount; ++i) {
        kvStereo_sp3 centre(molecule, i, ringInfo);
        atomCodes[size_t(i)] = centre.Parity();
        if (centre.HasProblem()) problemCentres.Add(i);
        if (centre.Warning()) kvLogger.PrintText('w', centre.Warning()->Text());
    }
    // A separate pass over the bonds, since the test below needs the final first reading of both
    // ends of a bond.
    std::vector<int16_t> reversed;
    for (int16_t j = 0; j < bondCount; ++j) {
        const kvBond* b = molecule->GetBond(j);
        const int g = b->GetGStereo();
        if (g == 0) continue;
        if (kvBond::IsWedgeCode(g)) wedgeOriginAtoms.Add(b->GetAtom1());
        // A hash qualifies when its first atom has no defined code and no problem while its second
        // atom reads 1 or 2. A narrow end with a problem is left as it was read.
        if (g == 2 && !kvStereo_IsTetrahedralType(atomCodes[size_t(b->GetAtom1())]) &&
            kvStereo_IsTetrahedralType(atomCodes[size_t(b->GetAtom2())]) &&
            !problemCentres.Contains(b->GetAtom1()))
            reversed.push_back(j);
    }
    if (!reversed.empty()) RereadReversedHashes(reversed);
    // Filled after the second reading, which can change a code in either direction.
    for (int16_t i = 0; i < atomCount; ++i)
        if (kvStereo_IsTetrahedralType(atomCodes[size_t(i)])) definedCentres.Add(i);
}

// A hashed wedge whose narrow end shows no configuration while its wide end
// does was drawn the wrong way round: the wide end is read again with the
// bond turned.
void kvStereoCandidates::RereadReversedHashes(const std::vector<int16_t>& reversed) {
    // The bonds are turned in a copy, so the molecule keeps its drawing. They are turned together
    // before the one perception, so a centre with two such hashes sees both of them turned.
    kvMolecule copy(*molecule);
    for (int16_t j : reversed) {
        kvBond* b = copy.GetBond(j);
        const int16_t a1 = b->GetAtom1();
        b->SetAtom1(b->GetAtom2());
        b->SetAtom2(a1);
    }
    kvPerception* p = copy.Perceive(kvErr_Discard);
    // If the copy cannot be perceived, the codes and problems of the first reading stand.
    if (!p) return;
    for (int16_t j : reversed) {
        // The centre comes from the original molecule, where the wide end is still the second
        // atom; in the copy the ends are already exchanged.
        const int16_t centre = molecule->GetBond(j)->GetAtom2();
        // The second reading replaces the first one's verdict, so an old problem must not outlive
        // it.
        problemCentres.Remove(centre);
        kvStereo_sp3 again(&copy, centre, &p->GetRingInfo());
        atomCodes[size_t(centre)] = again.Parity();
        if (again.HasProblem()) problemCentres.Add(centre);
    }
}

void kvStereoCandidates::PerceiveDoubleBonds() {
    for (int16_t j = 0; j < bondCount; ++j) {
        // Delocalised and aromatic bonds may be stored with order 2 but have no fixed double bond,
        // so they get code 0 like bonds of other orders.
        if (molecule->GetBond(j)->GetOrder() != 2 || perception->IsDelocalisedBond(j) ||
            perception->aromaticBonds.Contains(j) || perception->queryAromaticBonds.Contains(j)) {
            bondCodes[size_t(j)] = 0;
            continue;
        }
        kvStereo_sp2 bond(molecule, j, ringInfo);
        bondCodes[size_t(j)] = bond.Parity();
        // A problem counts only with a non-zero code. Of the codes, 3 goes to the unspecified set,
        // 1 and 2 go to the defined set, and other values enter neither.
        if (bond.HasProblem() && bond.Parity() != 0) problemDoubleBonds.Add(j);
        if (bond.Parity() == 3) unspecifiedDoubleBonds.Add(j);
        if (kvStereo_IsTetrahedralType(bond.Parity())) definedDoubleBonds.Add(j);
    }
}

void kvStereoCandidates::ApplyExternalCodes() {
    for (int16_t i = 0; i < atomCount; ++i) {
        const int x = molecule->GetAtom(i)->GetExtSter();
        if (x == 0) continue;
        // An external code replaces a perceived one that is non-zero and different, for example 1
        // over a perceived 2. Otherwise the perceived code stays and the atom is listed as
        // confirmed, which includes atoms perceived as 0.
        if (atomCodes[size_t(i)] != 0 && atomCodes[size_t(i)] != x) {
            atomCodes[size_t(i)] = x;
            if (kvStereo_IsTetrahedralType(x)) definedCentres.Add(i);
        } else {
            confirmedAtoms.Add(i);
        }
    }
    for (int16_t j = 0; j < bondCount; ++j) {
        const int x = molecule->GetBond(j)->GetExtSter();
        if (x == 0) continue;
        if (bondCodes[size_t(j)] != 0 && bondCodes[size_t(j)] != x) {
            bondCodes[size_t(j)] = x;
            if (kvStereo_IsTetrahedralType(x)) definedDoubleBonds.Add(j);
        } else {
            confirmedBonds.Add(j);
        }
    }
}

// Rebuilds the element from the stored code instead of reading the drawing again, so the answer
// agrees with bondCodes after external codes were applied. Returns 0 when there is no defined
// configuration, else 13 or 14.
int kvStereoCandidates::DoubleBondRelation(int16_t bond, int16_t a, int16_t b) const {
    if (unspecifiedDoubleBonds.Contains(bond) || !kvStereo_IsTetrahedralType(bondCodes[size_t(bond)]))
        return 0;
    return kvStereo_sp2(molecule, bond, bondCodes[size_t(bond)]).Relation(a, b);
}

// The table, perception and ring info are compared by address, the codes by value. A field that
// the result or the symmetry starts to read must be added here too.
bool kvStereoCandidates::GiveSameResultAs(const kvStereoCandidates& other) const {
    // What kvStereoResult and the symmetry behind it read of the candidates.
    return ctab == other.ctab && perception == other.perception && ringInfo == other.ringInfo &&
           atomCount == other.atomCount && bondCount == other.bondCount && atomCodes == other.atomCodes &&
           bondCodes == other.bondCodes && definedCentres == other.definedCentres &&
           definedDoubleBonds == other.definedDoubleBonds && unspecifiedDoubleBonds == other.unspecifiedDoubleBonds;
}

// --- kvStereoResult ---------------------------------------------------------------------

kvStereoResult::kvStereoResult(kvMolecule* mol, const kvStereoCandidates& cand)
    : stereoAtoms(cand.definedCentres), stereoBonds(cand.definedDoubleBonds), unspecifiedAtoms(mol->GetNA()),
      unspecifiedBonds(mol->GetNB()), atomCodes(cand.atomCodes), bondCodes(cand.bondCodes), molecule(mol),
      ctab(cand.ctab), perception(cand.perception), ringInfo(cand.ringInfo), atomCount(cand.atomCount),
      bondCount(cand.bondCount) {
    // The symmetry can only take codes away: with no candidate centre or double bond there is
    // nothing for it to change, and a molecule of a thousand atoms spares its refinement.
    const bool anyCandidate = !stereoAtoms.IsEmpty() || !stereoBonds.IsEmpty() ||
                              std::any_of(atomCodes.begin(), atomCodes.end(), [](int32_t c) { return c != 0; }) ||
                              std::any_of(bondCodes.begin(), bondCodes.end(), [](int32_t c) { return c != 0 && c != 3; });
    // Bonds of code 3 alone do not start the symmetry, because the loop over false bonds below
    // would leave them at 3. An atom of code 3 does start it, as its code can be cleared.
    if (perception && anyCandidate) {
        kvSymmetry symmetry(mol, mol->IsInUseAsQuery() ? kvSymmetry::QueryMolecule : 0);
        symmetry.Run(false);
        for (int16_t a : symmetry.ConsideredAtoms()) {
            // What remains are atoms with a non-zero code that are not defined centres, such as
            // code 3. The symmetry's false centres come from the defined ones, so these are judged
            // here by the orbits of their neighbours.
            if (stereoAtoms.Contains(a) || atomCodes[size_t(a)] == 0) continue;
            int plainH = 0;
            std::vector<int32_t> orbits;
            for (int j = 0; j < ctab->NumNeighbours(a); ++j) {
                const int16_t w = ctab->NeighbourAtom(a, j);
                if (IsCachedPlainHydrogen(mol->GetAtom(w))) {
                    ++plainH;
                    continue;
                }
                // An atom outside AllEquivalentAtoms has no equivalent partner and cannot make a
                // pair, so it is left out of the comparison.
                if (symmetry.AllEquivalentAtoms.Contains(w)) orbits.push_back(symmetry.OrbitIndexOf(w));
            }
            bool sameOrbit = false;
            for (size_t p = 0; p < orbits.size(); ++p)
                for (size_t q = p + 1; q < orbits.size(); ++q)
                    sameOrbit |= orbits[p] == orbits[q];
            // Two neighbours in one orbit clear the code: orbits 2, 5, 2 give a match, 2, 5, 7 do
            // not. In a fragment, equal neighbours do not clear it.
            if (!mol->IsFragment() && sameOrbit) atomCodes[size_t(a)] = 0;
            // Drawn and implicit hydrogens count together, so one of each gives 2 and clears the
            // code. This holds for fragments too.
            if (plainH + ctab->NumImplicitHydrogens(a) > 1) atomCodes[size_t(a)] = 0;
        }
        for (int16_t a = symmetry.FalseTetrahedralStereoAtoms.FirstMember(); a >= 0;
             a = symmetry.FalseTetrahedralStereoAtoms.NextMember(a)) {
            stereoAtoms.Remove(a);
            atomCodes[size_t(a)] = 0;
        }
        for (int16_t b = symmetry.FalseStereoDoubleBonds.FirstMember(); b >= 0;
             b = symmetry.FalseStereoDoubleBonds.NextMember(b)) {
            stereoBonds.Remove(b);
            // An unspecified bond leaves the stereo set but keeps its 3, so the last loop still
            // reports it in unspecifiedBonds.
            if (bondCodes[size_t(b)] != 3) bondCodes[size_t(b)] = 0;
        }
    }
    // Read from the final codes, so atoms cleared above do not appear as unspecified.
    for (int16_t i = 0; i < atomCount; ++i)
        if (atomCodes[size_t(i)] == 3) unspecifiedAtoms.Add(i);
    for (int16_t j = 0; j < bondCount; ++j)
        if (bondCodes[size_t(j)] == 3) unspecifiedBonds.Add(j);
}

kvSet kvStereoResult::TransRingDoubleBonds() const {
    kvSet trans(bondCount);
    if (!perception) return trans;
    for (int16_t b = stereoBonds.FirstMember(); b >= 0; b = stereoBonds.NextMember(b)) {
        if (!perception->doubleBonds.Contains(b) || !ringInfo->AllRingBonds().Contains(b)) continue;
        const int ring = kvRingInfo::FirstRing(ringInfo->RingsOfBond(b, false));
        // In a ring of three, both ends share the one remaining ring atom, so there is no pair
        // across the bond to compare.
        if (ring < 0 || ringInfo->RingSize(ring) <= 3) continue;
        const int16_t x = ctab->BondAtom1(b), y = ctab->BondAtom2(b);
        // The ring neighbours of both ends, minus the ends themselves, which are in the set
        // because each is the other's neighbour. What is left is one ring atom on each side of the
        // bond, and the bond is trans when these two lie on opposite sides.
        kvSet near = (ctab->NeighbourAtomSet(x) | ctab->NeighbourAtomSet(y)) & ringInfo->RingAtomsOf(ring);
        near.Remove(x);
        near.Remove(y);
        int16_t a = -1, c = -1;
        near.FirstTwoMembers(a, c);
        if (a < 0 || c < 0) continue;
        if (kvStereo_sp2(molecule, b, bondCodes[size_t(b)]).Relation(a, c) == kvStereo_OppositeSides)
            trans.Add(b);
    }
    return trans;
}
