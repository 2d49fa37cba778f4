// Bond ends inside expanded abbreviations: when a connection table is built from an
// interchange tree, a bond drawn to an abbreviation node ends at the inner atom joined
// to the node's connection point at the bond's place.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

class SVXBond;
class SVXNode;

struct AbbreviationEnds {
    std::map<int32_t, int32_t> atomOfNode; // node ID to its atom in the table
    // Abbreviation node ID to the IDs of the inner nodes joined to its connection
    // points, in the order met.
    std::map<int32_t, std::vector<int32_t>> abbreviationInner;
    std::map<int32_t, const SVXNode*> abbreviationNode;

    // The atom standing for the end of bond at node nodeID; -1 when none.
    int32_t ResolveEnd(const SVXBond& bond, int32_t nodeID) const;
    // The atoms at the bond's begin and end nodes (the resolved node, else the node ID it names).
    int32_t BeginAtom(const SVXBond& bond) const;
    int32_t EndAtom(const SVXBond& bond) const;
};
