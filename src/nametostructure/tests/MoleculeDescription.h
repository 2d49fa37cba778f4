// A molecule described in the terms of the stored reference answers
// (tools/refs/lexicon_opsin.py): heavy atoms as "element:hydrogens:
// neighbours" with a nonzero charge, sorted, and the double and triple bonds.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"

// impliedOnly counts an atom's implied hydrogens only, so that a bonded
// hydrogen atom (a deuterium label) is an atom of its own, as the reference
// describes it.
inline std::string DescribeMolecule(kvMolecule& m, bool impliedOnly) {
    const kvCTab* table = m.GetCTab();
    std::vector<std::string> atoms;
    int doubles = 0, triples = 0;
    for (int16_t i = 0; i < m.GetNA(); ++i) {
        const int hydrogens = impliedOnly ? table->NumImplicitHydrogens(i) : table->TotalHydrogens(i);
        std::string atom = kvPeriodicTable::Instance().SymbolOf(m.GetAtom(i)->GetType()) + ":" +
                           std::to_string(hydrogens) + ":" + std::to_string(table->NumNeighbours(i));
        if (const int q = m.GetAtom(i)->GetCharge()) atom += (q > 0 ? "+" : "") + std::to_string(q);
        atoms.push_back(atom);
    }
    for (int16_t b = 0; b < m.GetNB(); ++b) {
        doubles += m.GetBond(b)->GetOrder() == 2;
        triples += m.GetBond(b)->GetOrder() == 3;
    }
    std::sort(atoms.begin(), atoms.end());
    std::string text = "atoms=";
    for (size_t i = 0; i < atoms.size(); ++i)
        text += (i ? "," : "") + atoms[i];
    return text + "\tbonds=" + std::to_string(doubles) + "/" + std::to_string(triples);
}
