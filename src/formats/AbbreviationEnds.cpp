/*
 * Follows a bond's end from an abbreviation node inwards, level by level, until it reaches a node
 * that has an atom in the table. BeginAtom and EndAtom pick the starting node ID, and the three
 * maps must be filled before either is called.
 */
#include "formats/AbbreviationEnds.h"

#include "interchange/SVXBond.h"
#include "interchange/SVXNode.h"

#include <algorithm>

int32_t AbbreviationEnds::ResolveEnd(const SVXBond& bond, int32_t nodeID) const {
    // Abbreviations nest; the depth bound keeps a malformed tree from looping.
    for (int depth = 0; depth <= 64; ++depth) {
        const auto atom = atomOfNode.find(nodeID);
        if (atom != atomOfNode.end()) return atom->second;
        const auto node = abbreviationNode.find(nodeID);
        const auto inner = abbreviationInner.find(nodeID);
        if (node == abbreviationNode.end() || inner == abbreviationInner.end()) return -1;
        const std::vector<SVXBond*>& bonds = node->second->bonds;
        // The bond's position among the node's bonds selects the connection point: a bond at place
        // 1 continues at the second inner node. A place beyond the list has no inner atom, hence
        // -1.
        const size_t place = size_t(std::find(bonds.begin(), bonds.end(), &bond) - bonds.begin());
        if (place >= inner->second.size()) return -1;
        nodeID = inner->second[place];
    }
    return -1;
}

int32_t AbbreviationEnds::BeginAtom(const SVXBond& bond) const {
    return ResolveEnd(bond, bond.BeginNode() ? int32_t(bond.BeginNode()->GetObjectID()) : bond.B);
}

int32_t AbbreviationEnds::EndAtom(const SVXBond& bond) const {
    return ResolveEnd(bond, bond.EndNode() ? int32_t(bond.EndNode()->GetObjectID()) : bond.E);
}
