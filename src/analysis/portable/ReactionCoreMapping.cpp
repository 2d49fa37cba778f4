/*
 * Maps reactant atoms onto product atoms by building one core reaction from both tables and
 * running the core's mapper on it. Core indices run over the reactant side first, so product atoms
 * and bonds are reached by adding the reactant count. Fixed pairs must be set before the mapper
 * runs, and statuses read after it.
 */
#include "analysis/portable/ReactionCoreMapping.h"

#include "core/kvMolecule.h"
#include "core/kvReaction.h"
#include "core/kvTimer.h"

namespace {

// The status of every bond record through its core bond (offset by the bonds before its side).
std::vector<int32_t> StatusesOf(const ConnTable& table, const kvReaction& reaction, int32_t offset) {
    const std::vector<int32_t> core = ConnTable_CoreBondIndices(table);
    std::vector<int32_t> statuses(table.bonds.size(), 0);
    for (size_t j = 0; j < core.size(); ++j) {
        // A missing core bond must stay negative and not be shifted: with an offset of 5, -1 would
        // become 4 and a product record would take the status of a reactant bond.
        const int32_t index = core[j] < 0 ? -1 : core[j] + offset;
        if (index >= 0 && index < reaction.GetNB()) statuses[j] = reaction.GetBond(int16_t(index))->GetRxnCtrStatus();
    }
    return statuses;
}

} // namespace

ReactionCoreMapping ReactionCore_Map(const ConnTable& reactants, const ConnTable& products,
                                     const std::vector<ReactionRecordPair>& fixed, int budgetMs) {
    ReactionCoreMapping out;
    out.productOf.assign(reactants.atoms.size(), -1);
    out.reactantBondStatus.assign(reactants.bonds.size(), 0);
    out.productBondStatus.assign(products.bonds.size(), 0);
    if (reactants.atoms.empty() || products.atoms.empty()) return out;
    kvMolecule reactant, product;
    ConnTable_ToMolecule(reactants, reactant, nullptr);
    ConnTable_ToMolecule(products, product, nullptr);
    kvReaction reaction;
    if (!reaction.AddComponent(reactant, true, false, false) || !reaction.AddComponent(product, false, true, false))
        return out;
    const auto reactantCount = int32_t(reactants.atoms.size());
    const auto productCount = int32_t(products.atoms.size());
    for (const ReactionRecordPair& pair : fixed) {
        if (pair.reactant < 0 || pair.reactant >= reactantCount || pair.product < 0 || pair.product >= productCount)
            continue;
        // Partners are stored plus one, 0 meaning none, and in both directions. With 3 reactant
        // atoms the pair (1, 0) gives w = 3: atom 1 stores 4 and atom 3 stores 2.
        const int32_t w = pair.product + reactantCount;
        reaction.SetMappedAtomOf(int16_t(pair.reactant), int16_t(w + 1));
        reaction.SetMappedAtomOf(int16_t(w), int16_t(pair.reactant + 1));
    }
    kvCallbackTimer budget(budgetMs, nullptr, 0, 0);
    reaction.MapAtoms(kvReaction::MapAgain, 0, &budget);
    for (int32_t i = 0; i < reactantCount; ++i) {
        const int32_t m = reaction.MappedAtomOf(int16_t(i)) - 1;
        if (m < 0) continue;
        if (m < i) break; // partners below the reactant atoms: the mapping is not in partner form
        const int32_t record = m - reactantCount;
        if (record >= 0 && record < productCount) out.productOf[size_t(i)] = record;
    }
    out.reactantBondStatus = StatusesOf(reactants, reaction, 0);
    // The offset is the core's bond count, not the table's, because a bond record may have no core
    // bond.
    out.productBondStatus = StatusesOf(products, reaction, reactant.GetNB());
    return out;
}
