/*
 * Works out how much valence a drawn atom has used and how many hydrogens that leaves, with the
 * selection deciding which bonds are delocalised and which symbols count. The hydrogen count first
 * takes the charge, which picks the element's allowed valences, and then sets the used valence
 * against them. Nothing is stored here, so each call reads the atom afresh.
 */
#include "analysis/AtomValence.h"

#include <vector>

#include "graphics/ChargeSymbolMap.h"
#include "analysis/ChemicalAnalysis.h"
#include "analysis/portable/ValenceRules.h"
#include "core/kvIsotopes.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/selection/SvSelection.h"

int32_t Atom_DativeBalance(const SVAtom& atom) {
    int32_t balance = 0;
    for (const SVBond* bond : atom.bonds) {
        // Missing bonds and multiple bonds are passed over. An atom that is first in one type 12
        // bond and second in another balances to 0.
        if (!bond || bond->order != 1) continue;
        const bool first = bond->atom1 == &atom;
        if (bond->displayType == 12) balance += first ? 1 : -1;
        if (bond->displayType == 13) balance += first ? -1 : 1;
    }
    return balance;
}

int32_t Atom_BondValenceSum(const SVAtom& atom, SvSelection& selection, int32_t atomicNumber) {
    const SVObjectSet& ringBonds = selection.Fragments();
    std::vector<ValenceBond> bonds;
    for (SVBond* bond : atom.bonds) {
        if (!bond) continue;
        bonds.push_back({bond->order, Bond_IsDelocalised(*bond) || ringBonds.count(bond) != 0});
    }
    return Valence_BondSum(bonds, atomicNumber);
}

int32_t Atom_UsedValence(const SVAtom& atom, SvSelection& selection, int32_t atomicNumber) {
    const SVChargeSymbolMap* symbols = Selection_ChargeSymbolMap(selection);
    return Atom_BondValenceSum(atom, selection, atomicNumber) + (symbols ? symbols->RadicalElectrons(&atom) : 0) +
           Valence_QueryAllowance(atom.substituentMode, atom.substituentCount, static_cast<int32_t>(atom.bonds.size()));
}

int32_t Atom_SelectionCharge(const SVAtom& atom, SvSelection& selection) {
    const SVChargeSymbolMap* symbols = Selection_ChargeSymbolMap(selection);
    // Without a symbol map the dative balance alone makes up the charge.
    return (symbols ? symbols->TotalCharge(&atom) : 0) + Atom_DativeBalance(atom);
}

int32_t Atom_ImplicitHydrogenCount(const SVAtom& atom, SvSelection& selection, int32_t atomicNumber) {
    const ElementValences& allowed =
        Elements_GetByNumber(atomicNumber).Valences(Atom_SelectionCharge(atom, selection));
    return Valence_ImplicitHydrogens(allowed, Atom_UsedValence(atom, selection, atomicNumber));
}
