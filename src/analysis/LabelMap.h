// The label map of a selection: its atoms and bonds as one plain graph, in which every labelled
// atom whose label reads as one group stands as the atoms and bonds of its expansion, with the
// maps between drawing atoms and entries and the numbers of the atoms outside the selection that
// its bonds reach. The clean-up, the structure conversions and the stereo descriptors read the
// chemistry of a selection through it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "analysis/portable/ConnTable.h"
#include "framework/portable/Geometry.h"

class SVAtom;
class SVBond;
class SvSelection;

// One atom of the graph.
struct LabelMapAtom {
    std::string text;                // element symbol, or the label text of an atom not expanded
    int16_t charge = 0;
    DPoint position;                 // document units
    int32_t element = 0;             // atomic number; 0 when the text names no element
    std::vector<int32_t> neighbours; // entry indices bonded to it (negative: outside atoms)
    int16_t hydrogens = -1;          // stated count; -1 as many as the valence leaves
    int16_t nodeType = 0;            // the drawing atom's node type (0 for expansion atoms)
    int16_t isotope = 0;             // mass number, 0 natural
    uint8_t radical = 0;             // 0 none, 1 one, 2 two unpaired electrons
};

// One bond of the graph; a negative index names an atom outside the selection.
struct LabelMapBond {
    int16_t first = -1;
    int16_t second = -1;
    uint8_t order = 1;
    uint8_t display = 1;
};

namespace LabelMapOption {
constexpr uint32_t ExpandAll = 1;         // every label whose parse succeeds, not only those that expand
constexpr uint32_t DelocalisedBonds = 2;  // delocalised bonds enter with order 2 and display 64
constexpr uint32_t HydrogenMarks = 4;     // an extra entry for a hydrogen dot or dash
constexpr uint32_t AttachmentPoints = 8;  // external connection points are included
} // namespace LabelMapOption

class SVLabelMap {
public:
    SVLabelMap(SvSelection& selection, uint32_t options);

    // The atom's entry index, -1 when it has none.
    int32_t IndexOf(const SVAtom* atom) const;
    // The entry indices of those atoms that have one.
    std::set<int32_t> IndicesOf(const std::set<const SVAtom*>& atoms) const;

    // The graph as connection-table records, record i for entry i; a bond to an outside atom
    // becomes an open record.
    ConnTable Table() const;
    // The drawn atom of each entry, in entry order; none for the atoms of an expansion.
    std::vector<SVAtom*> DrawnAtoms() const;

    std::vector<LabelMapAtom> atoms;
    std::vector<LabelMapBond> bonds;
    std::map<const SVAtom*, int32_t> atomIndex; // drawing atom -> entry
    std::map<int32_t, SVAtom*> atomOfEntry;     // entry -> drawing atom (none for expansion atoms)
    std::map<const SVAtom*, int32_t> outsideIndex; // atom outside the selection -> -1, -2, ...
    std::map<int32_t, SVAtom*> outsideAtom;
    // The drawn bond of each bond entry; none for the bonds inside an expansion.
    std::vector<SVBond*> bondOfEntry;

private:
    bool MergeExpansion(SVAtom* atom, uint32_t options);
    void AddSingle(SvSelection& selection, SVAtom* atom);
    int32_t EntryOrOutside(SVAtom* atom);
};
