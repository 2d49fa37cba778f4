// Aromaticity: a Hueckel count over the classification sets, ring block by
// ring block, from the bond orders as drawn. Atoms on multiple bonds and
// one-electron radicals give one electron, heteroatoms and anions two,
// cations off a double bond and boron none.
#include "perception/kvPerception.h"

#include "core/kvAtom.h"
#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "core/kvQueryAtom.h"

#include <vector>

namespace {

// Element-list members that let a query atom stand in an aromatic ring.
constexpr int kAromaticListTypes[] = {7, 8, 16, 15, kvType_QueryOther, kvType_QueryAny};

} // namespace

void kvPerception::PerceiveAromaticity() {
    for (int b = 0; b < ringInfo.NumBlocks(); ++b)
        PerceiveAromaticBlock(b);
    aromaticAtoms = ctab->AtomsOfBonds(aromaticBonds);
}

void kvPerception::PerceiveAromaticBlock(int block) {
    const kvSet& ringsOfBlock = ringInfo.BlockRings(block);
    std::vector<int16_t> members;
    for (int16_t r = ringsOfBlock.FirstMember(); r >= 0; r = ringsOfBlock.NextMember(r))
        members.push_back(r);

    // Candidates: rings without an interrupting atom (a saturated carbon or
    // hydrogen) and without a two- or three-code radical.
    const kvSet uninterrupted = heteroAtoms | anionAtoms | radical1Atoms | cationAtoms | multipleBondAtoms;
    kvSet candidateBonds(bondCount);
    for (int16_t r : members) {
        const kvSet& atoms = ringInfo.RingAtomsOf(r);
        if (atoms.Intersects(radical23Atoms)) continue;
        if (uninterrupted.ContainsAll(atoms)) {
            candidateBonds |= ringInfo.RingBonds(r);
            aromaticCandidateRings.Add(r);
        }
    }

    kvSet fourConnectedBorons(atomCount);
    for (int16_t a = boronAtoms.FirstMember(); a >= 0; a = boronAtoms.NextMember(a))
        if (ctab->Degree(a) >= 4) fourConnectedBorons.Add(a);
    const kvSet counted =
        (multipleBondAtoms | heteroAtoms | anionAtoms | cationAtoms | radical1Atoms) - fourConnectedBorons;
    const kvSet heteroOrMultiple = heteroAtoms | multipleBondAtoms;
    const kvSet oneElectron = (multipleBondAtoms | radical1Atoms) - (cationAtoms - doubleBondAtoms);
    const kvSet twoElectron = heteroAtoms | anionAtoms;

    for (int16_t r : members) {
        const kvSet& atoms = ringInfo.RingAtomsOf(r);
        const kvSet& bonds = ringInfo.RingBonds(r);
        kvSet exocyclic = ctab->BondNeighboursOf(bonds) - bonds - candidateBonds;
        exocyclic.Intersect(doubleBonds);

        bool aromatic = false;
        if (delocalisedBonds.ContainsAll(bonds)) {
            aromatic = true;
        } else if (!exocyclic.IsEmpty() || !atoms.Intersects(heteroOrMultiple)) {
            aromatic = false;
        } else if (counted.ContainsAll(atoms)) {
            const kvSet one = atoms & oneElectron;
            const kvSet two = (atoms & twoElectron) - one - cationAtoms - boronAtoms;
            const int pi = one.Count() + 2 * two.Count();
            if (pi % 4 == 2)
                aromatic = true;
            else if (pi % 4 == 0)
                antiaromaticBonds |= bonds;
        } else {
            kvSet queryTypes(0);
            queryTypes.Add(kvType_QueryAny);
            queryTypes.Add(kvType_QueryOther);
            queryTypes.Add(kvType_Metal);
            kvSet query = AtomsOfTypes(queryTypes, false);
            for (int16_t a = atoms.FirstMember(); a >= 0; a = atoms.NextMember(a)) {
                const kvAtom* atom = molecule->GetAtom(a);
                if (atom->GetType() != kvType_ElementList || !atom->IsQuery()) continue;
                const kvSet& list = static_cast<const kvQueryAtom*>(atom)->GetTypes();
                for (int type : kAromaticListTypes)
                    if (list.Contains(type)) query.Add(a);
            }
            if ((counted | query).ContainsAll(atoms)) queryAromaticBonds |= bonds;
        }
        if (aromatic) {
            aromaticBonds |= bonds;
            ringInfo.Ring(r).aromatic = true;
        }
    }
}
