// From the atom and bond records to the heavy-atom graph: atom typing,
// neighbour lists, hydrogen counts, estimate records and the normalisation
// of charge-separated nitro groups.
#include "nmr/NmrAtomCodes.h"
#include "nmr/NmrMolecule.h"
#include "nmr/NmrStatus.h"

#include <cstring>
#include <string>

namespace {

// The code of a charged C, N or O; 111 for any other charged atom.
int16_t ChargedCode(int16_t code, int16_t charge) {
    if (charge == 1) {
        if (code == kNmrCodeC) return kNmrCodeCPlus;
        if (code == kNmrCodeN) return kNmrCodeNPlus;
        if (code == kNmrCodeO) return kNmrCodeOPlus;
    } else if (charge == -1) {
        if (code == kNmrCodeC) return kNmrCodeCMinus;
        if (code == kNmrCodeN) return kNmrCodeNMinus;
        if (code == kNmrCodeO) return kNmrCodeOMinus;
    }
    return kNmrCodeUnknown;
}

// Makes one node per atom that is not a hydrogen and maps record index to node index in
// graphIndex: labels C, H, O in that order give 0, -1, 1. Charge and element are also written back
// into the molecule's own records.
int16_t TypeAtoms(NmrMolecule& molecule, NmrGraph& graph) {
    graph.atoms.clear();
    graph.graphIndex.assign(molecule.atoms.size(), -1);
    for (size_t i = 0; i < molecule.atoms.size(); ++i) {
        NmrAtom& atom = molecule.atoms[i];
        if (std::strcmp(atom.label, "L") == 0) return kNmrAtomList;
        int16_t hydrogens = 0;
        int16_t code = NMR_AtomCodeFromLabel(atom.label, &hydrogens);
        // A charge carried by the label replaces the one in the record; an uncharged label takes
        // its charged code from the record. A hydrogen with a charge, or an uncharged label with a
        // charge of 2, therefore ends as the unknown code and stops the build.
        if (code == kNmrCodeCPlus || code == kNmrCodeNPlus || code == kNmrCodeOPlus)
            atom.charge = 1;
        else if (code == kNmrCodeCMinus || code == kNmrCodeNMinus || code == kNmrCodeOMinus)
            atom.charge = -1;
        else if (atom.charge != 0 && code != kNmrCodeUnknown)
            code = ChargedCode(code, atom.charge);
        if (code == kNmrCodeUnknown) {
            NMR_SetMessage(std::string("Unknown atom label '") + atom.label + "' encountered in molecule");
            return kNmrMessageSet;
        }
        atom.element = NMR_AtomicNumber(code);
        // Skipped only after its element is set. Its graphIndex stays -1, which BuildNeighbours
        // reads as an explicit hydrogen.
        if (code == kNmrCodeH) continue;
        NmrGraphAtom node;
        node.code = code;
        node.x = atom.x;
        node.y = atom.y;
        node.hydrogens = hydrogens;
        node.molfileIndex = int16_t(i);
        graph.graphIndex[i] = int16_t(graph.atoms.size());
        graph.atoms.push_back(node);
    }
    return kNmrOk;
}

// neighbours and orders run in parallel, so both are written at the same index. A full node is
// refused before anything is stored.
int16_t AddNeighbour(NmrGraphAtom& node, int16_t other, int16_t order) {
    if (node.neighbourCount >= kNmrMaxNeighbours) return kNmrMolfileError;
    node.neighbours[node.neighbourCount] = other;
    node.orders[node.neighbourCount] = order;
    ++node.neighbourCount;
    return kNmrOk;
}

// Needs the complete graphIndex from TypeAtoms, because a bond can lead to a node of higher or
// lower index.
int16_t BuildNeighbours(const NmrMolecule& molecule, NmrGraph& graph, int16_t nucleus) {
    int neighbourEntries = 0;
    for (NmrGraphAtom& node : graph.atoms) {
        const int16_t self = node.molfileIndex;
        double bondSum = 0;
        for (const NmrBond& bond : molecule.bonds) {
            if (bond.atom1 != self && bond.atom2 != self) continue;
            const int16_t other = bond.atom1 == self ? bond.atom2 : bond.atom1;
            const int16_t otherNode = graph.graphIndex[size_t(other)];
            if (otherNode < 0) {
                ++node.hydrogens;
                continue;
            }
            if (AddNeighbour(node, otherNode, bond.order) != kNmrOk) return kNmrMolfileError;
            // An order above 3 counts as one and a half bonds. Three of them reach 4.5, which is
            // taken as 4, so that a valence of 4 leaves no hydrogen.
            bondSum += bond.order > 3 ? 1.5 : double(bond.order);
            if (bondSum == 4.5) bondSum = 4;
        }
        neighbourEntries += node.neighbourCount;
        // A neutral carbon gets its count from the valence alone, whatever its label or explicit
        // hydrogens gave: valence 4 with one single bond to another node yields 3. Other atoms
        // keep a count that is not zero.
        if (node.code == kNmrCodeC) node.hydrogens = 0;
        if (node.hydrogens == 0) {
            const int16_t valence = NMR_DefaultValence(node.code);
            if (valence > 0) {
                node.hydrogens = int16_t(double(valence) - bondSum);
                // Nitrogen and sulfur may exceed the default valence: with valence 3 and a bond
                // sum of 5, the -2 becomes 0. For other atoms a negative count ends in the message
                // below.
                if (node.hydrogens < 0 && (node.code == kNmrCodeN || node.code == kNmrCodeS))
                    node.hydrogens = 0;
            }
        }
        if (node.hydrogens < 0) {
            NMR_SetMessage(std::string("Found valence of ") + NMR_AtomCodeName(node.code) +
                           " is not supported");
            return kNmrMessageSet;
        }
        const bool observed =
            nucleus == kNmrNucleusH1
                ? node.hydrogens > 0
                : (node.code == kNmrCodeC || node.code == kNmrCodeCPlus || node.code == kNmrCodeCMinus);
        // Estimates are appended in node order, one per observed atom, and the node and its
        // estimate hold each other's index.
        if (observed) {
            NmrEstimate estimate;
            estimate.atom = int16_t(&node - graph.atoms.data());
            node.estimate = int16_t(graph.estimates.size());
            graph.estimates.push_back(estimate);
        }
    }
    // A bond between two nodes was entered at both of its ends, hence the halving.
    graph.bondCount = int16_t(neighbourEntries / 2);
    graph.rings.clear();
    return kNmrOk;
}

// Changes the order at one end only; the caller has to set the other end as well.
void SetOrder(NmrGraphAtom& node, int16_t other, int16_t order) {
    for (int j = 0; j < node.neighbourCount; ++j)
        if (node.neighbours[j] == other) node.orders[j] = order;
}

void NormaliseNitro(NmrGraph& graph) {
    for (NmrGraphAtom& node : graph.atoms) {
        if (node.code != kNmrCodeNPlus) continue;
        int oxygens = 0;
        int16_t lastMinus = -1;
        for (int j = 0; j < node.neighbourCount; ++j) {
            const int16_t other = node.neighbours[j];
            const int16_t code = graph.atoms[size_t(other)].code;
            if (code == kNmrCodeO && node.orders[j] == 2) {
                ++oxygens;
            } else if (code == kNmrCodeOMinus && node.orders[j] == 1) {
                ++oxygens;
                lastMinus = other;
            } else if (code != kNmrCodeC) {
                break;
            }
        }
        // Two double-bonded oxygens also count 2, so an O- must have been seen too.
        if (oxygens != 2 || lastMinus < 0) continue;
        const int16_t self = int16_t(&node - graph.atoms.data());
        // Both codes become neutral and the single bond becomes double at both ends: orders 2, 1,
        // 1 at the nitrogen turn into 2, 2, 1.
        node.code = kNmrCodeN;
        graph.atoms[size_t(lastMinus)].code = kNmrCodeO;
        SetOrder(node, lastMinus, 2);
        SetOrder(graph.atoms[size_t(lastMinus)], self, 2);
    }
}

} // namespace

int16_t NMR_BuildGraph(NmrMolecule& molecule, NmrGraph& graph, int16_t nucleus) {
    graph = NmrGraph{};
    int16_t status = TypeAtoms(molecule, graph);
    if (status != kNmrOk) return status;
    status = BuildNeighbours(molecule, graph, nucleus);
    if (status != kNmrOk) return status;
    // Runs last because it needs the neighbour lists. Hydrogen counts were derived from the
    // charged codes and are not worked out again.
    NormaliseNitro(graph);
    return kNmrOk;
}
