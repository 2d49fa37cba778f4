#include "naming/DrawnStereo.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "core/kvSet.h"
#include "formats/MolfileMolecule.h"
#include "formats/MolfileReader.h"
#include "naming/EngineState.h"
#include "naming/PathServices.h"
#include "perception/kvCIPLabeler.h"
#include "perception/kvPerception.h"
#include "perception/kvRingInfo.h"

namespace tavlex {

namespace {

// The labeler's codes.
constexpr int kLabelR = 2, kLabelS = 3, kLabelPseudoR = 4, kLabelPseudoS = 5, kLabelE = 2, kLabelZ = 3;
// The engine's codes.
constexpr uint8_t kCentreS = 1, kCentreR = 2, kBondZ = 10, kBondE = 18;
constexpr int kSmallestStereoRing = 8;

// Molfile bond stereo codes that leave a double bond's configuration open:
// "either" on the double bond itself, a wavy single bond at one of its ends.
constexpr int32_t kEitherDoubleBond = 3, kWavyBond = 4;
constexpr int32_t kWedge = 1, kHash = 6;

MDLMolFile TableOf(std::string_view molfile) {
    std::istringstream in{std::string(molfile.substr(0, molfile.find('\0')))};
    return Molfile_Read(in);
}

// File atoms (1-based) at which a double bond's configuration is drawn open.
std::vector<bool> OpenDoubleBondEnds(const MDLMolFile& table) {
    std::vector<bool> open(table.atoms.size() + 1, false);
    for (const MDLBond& b : table.bonds) {
        const bool eitherDouble = b.type == 2 && b.stereo == kEitherDoubleBond;
        if (!eitherDouble && !(b.type == 1 && b.stereo == kWavyBond)) continue;
        for (int32_t atom : {b.atom1, b.atom2})
            if (atom >= 1 && size_t(atom) < open.size() && (eitherDouble || atom == b.atom1)) open[size_t(atom)] = true;
    }
    return open;
}

// File atoms (1-based) whose configuration the drawing leaves open. In a
// flat drawing a wedge or hash configures the atom at its narrow end only:
// the core also reads it at the wide end, and may label an atom no wedge
// starts at from the flat coordinates alone, either of which would cite a
// configuration the drawing does not state (Fischer crosses are the
// caller's). In a three-dimensional drawing the coordinates state them all.
std::vector<bool> UnwedgedAtoms(const MDLMolFile& table) {
    std::vector<bool> open(table.atoms.size() + 1, false);
    for (const MDLAtom& a : table.atoms)
        if (a.z != 0) return open;
    std::vector<bool> narrow(table.atoms.size() + 1, false);
    for (const MDLBond& b : table.bonds)
        if (b.type == 1 && (b.stereo == kWedge || b.stereo == kHash) && table.ValidAtom(b.atom1) &&
            table.ValidAtom(b.atom2))
            narrow[size_t(b.atom1)] = true;
    for (size_t a = 0; a < open.size(); ++a)
        open[a] = !narrow[a];
    return open;
}

// Engine atom of each file atom (0 for a removed hydrogen).
std::vector<int> EngineAtomOfFileAtom(int fileAtoms) {
    const EngineState& s = Engine();
    std::vector<int> engineAtom(size_t(fileAtoms) + 1, 0);
    for (int k = 1; k <= s.AtomCount; ++k) {
        const int input = s.InputAtomNumber[size_t(k)];
        if (input >= 1 && input <= fileAtoms) engineAtom[size_t(input)] = k;
    }
    return engineAtom;
}

// Double bonds of rings smaller than eight atoms have one configuration only;
// those of a ring whose atoms all carry double bonds (an annulene) are left
// uncited, because the retained names of such rings state no numbering.
bool RingFixesConfiguration(const kvCIPLabeler& labeler, int16_t bond, const std::vector<int>& doubleBonds) {
    const kvPerception* perception = labeler.Perception();
    if (!perception) return true;
    const kvRingInfo& rings = perception->GetRingInfo();
    const kvSet of = rings.RingsOfBond(bond, false);
    for (int16_t r = of.FirstMember(); r >= 0; r = of.NextMember(r)) {
        if (rings.RingSize(r) < kSmallestStereoRing) return true;
        const kvSet& atoms = rings.RingAtomsOf(r);
        bool conjugated = true;
        for (int16_t a = atoms.FirstMember(); a >= 0 && conjugated; a = atoms.NextMember(a))
            conjugated = doubleBonds[size_t(a)] != 0;
        if (conjugated) return true;
    }
    return false;
}

// A sulfur centre whose fourth place is its lone pair (a sulfoxide, a sulfinic ester): its double
// bond to oxygen leaves it a centre, unlike the double bond of a carbon or nitrogen.
bool SulfurCentre(const kvMolecule& molecule, int16_t atom) {
    constexpr int kSulfur = 16;
    return molecule.GetAtom(atom)->GetType() == kSulfur;
}

// A phosphorus centre whose double bond goes to a chalcogen (a phosphine
// oxide, a phosphonic or phosphoric ester) keeps its drawn configuration as
// a sulfoxide does. One that carries a hydroxy or sulfanyl group is an acid
// whose hydrogen may sit on either chalcogen: no configuration is cited.
bool PhosphorusCentre(const kvMolecule& molecule, int16_t atom, int engineAtom) {
    constexpr int kPhosphorus = 15;
    if (molecule.GetAtom(atom)->GetType() != kPhosphorus) return false;
    const EngineState& s = Engine();
    for (int j = 1; j <= s.AtomCount; ++j) {
        if (!Bond(engineAtom, j) || (s.AtomElement[size_t(j)] != 8 && s.AtomElement[size_t(j)] != 16)) continue;
        int heavy = 0;
        for (int n = 1; n <= s.AtomCount; ++n)
            heavy += Bond(j, n) != 0;
        if (heavy == 1 && BondOrderOf(Bond(engineAtom, j)) == 1) return false;
    }
    return true;
}

// True when one of the atom's four drawn neighbours is a hydrogen.
bool DrawnHydrogenOnFourNeighbours(const kvMolecule& molecule, const kvCTab& table, int16_t atom) {
    constexpr int kHydrogen = 1;
    if (table.NumNeighbours(atom) != 4) return false;
    for (int j = 0; j < 4; ++j)
        if (molecule.GetAtom(table.NeighbourAtom(atom, j))->GetType() == kHydrogen) return true;
    return false;
}

// A centre drawn as a Fischer projection: a cross of four neighbours straight
// up, down, left and right without a wedge, one of them a drawn hydrogen (a
// sugar's or an amino acid's centre), whose configuration the core reads from
// the projection. A carbon without hydrogen drawn as a cross is a skeletal
// drawing that states nothing (a quaternary carbinol between four chains).
// The labeler fills the places, which start empty (-1).
bool FischerCentre(const kvMolecule& molecule, const kvCIPLabeler& labeler, int16_t atom) {
    const kvCTab* table = labeler.CTab();
    if (!table || !DrawnHydrogenOnFourNeighbours(molecule, *table, atom)) return false;
    int16_t places[4] = {-1, -1, -1, -1};
    return labeler.IsFischerCentre(atom, places);
}

// True when the other two neighbours of a double-bond end are alike by constitution: a
// configuration the labeler may still rank through the structure's other double bonds (the syn
// and anti dioximes of a quinone) states nothing that a name can cite for the bond itself.
bool AlikeEndNeighbours(const std::vector<uint64_t>& classes, int end, int partner) {
    const EngineState& s = Engine();
    std::vector<int> others;
    for (int b = 1; b <= s.AtomCount; ++b)
        if (b != partner && Bond(end, b)) others.push_back(b);
    return others.size() == 2 && classes[size_t(others[0])] == classes[size_t(others[1])];
}

void TakeLabels(const kvMolecule& molecule, const kvCIPLabeler& labeler, const std::vector<bool>& openEnds,
                const std::vector<bool>& unwedged) {
    EngineState& s = Engine();
    const std::vector<int> engineAtom = EngineAtomOfFileAtom(molecule.GetNA());
    std::vector<int> doubleBonds(size_t(molecule.GetNA()), 0);
    for (int16_t b = 0; b < molecule.GetNB(); ++b) {
        const kvBond* bond = molecule.GetBond(b);
        if (bond->GetOrder() != kvBond_Double) continue;
        ++doubleBonds[size_t(bond->GetAtom1())];
        ++doubleBonds[size_t(bond->GetAtom2())];
    }
    for (int16_t a = 0; a < molecule.GetNA(); ++a) {
        const int k = engineAtom[size_t(a) + 1];
        const int code = labeler.AtomCode(a);
        if (k == 0 ||
            (doubleBonds[size_t(a)] != 0 && !SulfurCentre(molecule, a) && !PhosphorusCentre(molecule, a, k)) ||
            (unwedged[size_t(a) + 1] && !FischerCentre(molecule, labeler, a)))
            continue;
        if (code == kLabelPseudoR || code == kLabelPseudoS) {
            s.DrawnPseudoCentres = uint8_t(std::min(255, s.DrawnPseudoCentres + 1));
            continue;
        }
        if (code != kLabelR && code != kLabelS) continue;
        s.CentreDescriptor[size_t(k)] = code == kLabelR ? kCentreR : kCentreS;
    }
    std::vector<uint64_t> classes;
    for (int16_t b = 0; b < molecule.GetNB(); ++b) {
        const kvBond* bond = molecule.GetBond(b);
        const int16_t a1 = bond->GetAtom1(), a2 = bond->GetAtom2();
        const int k1 = engineAtom[size_t(a1) + 1], k2 = engineAtom[size_t(a2) + 1];
        const int code = labeler.BondCode(b);
        if (bond->GetOrder() != kvBond_Double || k1 == 0 || k2 == 0 || (code != kLabelE && code != kLabelZ) ||
            doubleBonds[size_t(a1)] != 1 || doubleBonds[size_t(a2)] != 1 || openEnds[size_t(a1) + 1] ||
            openEnds[size_t(a2) + 1] || RingFixesConfiguration(labeler, b, doubleBonds))
            continue;
        if (classes.empty()) classes = ConstitutionalClasses();
        if (AlikeEndNeighbours(classes, k1, k2) || AlikeEndNeighbours(classes, k2, k1)) continue;
        s.DoubleBondDescriptor[size_t(k1)] = s.DoubleBondDescriptor[size_t(k2)] = code == kLabelE ? kBondE : kBondZ;
    }
}

// Atoms (1-based) bonded to each atom of the table.
std::vector<std::vector<int32_t>> Neighbours(const MDLMolFile& table) {
    std::vector<std::vector<int32_t>> out(table.atoms.size() + 1);
    for (const MDLBond& b : table.bonds)
        if (table.ValidAtom(b.atom1) && table.ValidAtom(b.atom2)) {
            out[size_t(b.atom1)].push_back(b.atom2);
            out[size_t(b.atom2)].push_back(b.atom1);
        }
    return out;
}

// True when a path of fewer than seven bonds other than the bond itself joins
// its ends: the bond lies in a ring of fewer than eight atoms.
bool InSmallRing(const std::vector<std::vector<int32_t>>& neighbours, int32_t from, int32_t to) {
    std::vector<int> distance(neighbours.size(), -1);
    std::vector<int32_t> queue{from};
    distance[size_t(from)] = 0;
    for (size_t at = 0; at < queue.size(); ++at) {
        const int32_t atom = queue[at];
        if (distance[size_t(atom)] >= kSmallestStereoRing - 2) continue;
        for (int32_t next : neighbours[size_t(atom)]) {
            if ((atom == from && next == to) || distance[size_t(next)] >= 0) continue;
            if (next == to) return true;
            distance[size_t(next)] = distance[size_t(atom)] + 1;
            queue.push_back(next);
        }
    }
    return false;
}

// Without a wedge, a carbon with four neighbours one of which is a drawn
// hydrogen (a Fischer projection may draw it so) and a double bond outside
// the small rings whose ends both carry another neighbour, the drawing states
// no configuration: the labeler is not run.
bool MayStateConfigurations(const MDLMolFile& table) {
    const std::vector<std::vector<int32_t>> neighbours = Neighbours(table);
    for (size_t a = 1; a < neighbours.size(); ++a)
        if (neighbours[a].size() == 4 && table.atoms[a - 1].symbol == "C")
            for (int32_t n : neighbours[a])
                if (table.atoms[size_t(n) - 1].symbol == "H") return true;
    for (const MDLBond& b : table.bonds) {
        if (b.type == 1 && (b.stereo == kWedge || b.stereo == kHash)) return true;
        if (b.type != 2 || b.stereo == kEitherDoubleBond || !table.ValidAtom(b.atom1) || !table.ValidAtom(b.atom2))
            continue;
        if (neighbours[size_t(b.atom1)].size() >= 2 && neighbours[size_t(b.atom2)].size() >= 2 &&
            !InSmallRing(neighbours, b.atom1, b.atom2))
            return true;
    }
    return false;
}

} // namespace

void SetDrawnStereoCodes(std::string_view molfile) {
    Engine().DrawnPseudoCentres = 0;
    MDLMolFile table;
    std::unique_ptr<kvMolecule> molecule;
    try {
        table = TableOf(molfile);
        if (!MayStateConfigurations(table)) return;
        molecule = Molfile_ToMolecule(table);
    } catch (const std::exception&) {
        return;
    }
    if (!molecule || molecule->GetNA() != Engine().InputAtomCount) return;
    const kvCIPLabeler labeler(molecule.get(), false, false);
    if (labeler.TimedOut()) return;
    TakeLabels(*molecule, labeler, OpenDoubleBondEnds(table), UnwedgedAtoms(table));
}

} // namespace tavlex
