/*
 * Converts a connection table to a core molecule and back, and runs the installed layout function
 * on it. Core bonds stand for closed records alone, so two numberings meet here: record positions,
 * used by callers and atom bond lists, and core indices, used by the molecule and the layout
 * request. ConnTable_CoreBondIndices maps one to the other, and the conversions translate side
 * values and bond lists through it. A layout runs from table to molecule to run function and back,
 * writing the table in its last step.
 */
#include "analysis/portable/ConnTable.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvGlobals.h"
#include "core/kvMolecule.h"

#include <utility>

namespace {

// Prefills side lists, so an entry that no core bond supplies still reads as "no side".
constexpr int32_t kNoSide = 2;

int32_t g_layoutRunning = 0;

bool HasOpenBonds(const ConnTable& table) {
    for (size_t i = 0; i < table.bonds.size(); ++i)
        if (!ConnTable_IsClosedBond(table, i)) return true;
    return false;
}

// The closed bond records alone, in record order, with the atoms' bond lists renumbered.
ConnTable ClosedPart(const ConnTable& table, const std::vector<int32_t>& core) {
    ConnTable closed;
    closed.atoms = table.atoms;
    // Entries that are negative, past the records or open are dropped, since the closed table has
    // no record for them. With core {0, -1, 1} a list {0, 1, 2} becomes {0, 1}.
    for (AtomRecord& atom : closed.atoms) {
        std::vector<int32_t> kept;
        for (int32_t bond : atom.bonds)
            if (bond >= 0 && size_t(bond) < core.size() && core[size_t(bond)] >= 0)
                kept.push_back(core[size_t(bond)]);
        atom.bonds = std::move(kept);
    }
    for (size_t i = 0; i < table.bonds.size(); ++i)
        if (core[i] >= 0) closed.bonds.push_back(table.bonds[i]);
    return closed;
}

int32_t ClosedCount(const std::vector<int32_t>& core) {
    int32_t n = 0;
    for (int32_t index : core)
        if (index >= 0) ++n;
    return n;
}

// Restores the counter a layout raised.
class LayoutRunningScope {
public:
    // Saves the flag before raising it, so a nested layout ends with the flag still at 1 and only
    // the outermost one returns it to 0. Being a destructor, the reset also happens on an early
    // return or an exception.
    LayoutRunningScope() : previous_(g_layoutRunning) { g_layoutRunning = 1; }
    ~LayoutRunningScope() { g_layoutRunning = previous_ > 0 ? 1 : 0; }
    LayoutRunningScope(const LayoutRunningScope&) = delete;
    LayoutRunningScope& operator=(const LayoutRunningScope&) = delete;

private:
    int32_t previous_;
};

} // namespace

// Valid ends run from 0 to atoms - 1: with 3 atoms, an end of 3 makes the record open. A record
// past the end of the table is not closed either.
bool ConnTable_IsClosedBond(const ConnTable& table, size_t bondRecord) {
    if (bondRecord >= table.bonds.size()) return false;
    const BondRecord& bond = table.bonds[bondRecord];
    const auto atoms = int32_t(table.atoms.size());
    return bond.begin >= 0 && bond.end >= 0 && bond.begin < atoms && bond.end < atoms;
}

// Closed records are numbered without gaps: four records with the second one open give {0, -1, 1,
// 2}. ClosedPart copies records in the same order, so its position j is core index j.
std::vector<int32_t> ConnTable_CoreBondIndices(const ConnTable& table) {
    std::vector<int32_t> core(table.bonds.size(), -1);
    int32_t next = 0;
    for (size_t i = 0; i < table.bonds.size(); ++i)
        if (ConnTable_IsClosedBond(table, i)) core[i] = next++;
    return core;
}

void ConnTable_ToMolecule(const ConnTable& table, kvMolecule& molecule, BondSides* sides) {
    LayoutRequest request;
    // Without open records both numberings coincide, so the table is converted directly and the
    // sides need no translation.
    if (!HasOpenBonds(table)) {
        StructRecords_ToMolecule(table, molecule, sides ? &request : nullptr);
        if (sides) *sides = std::move(request.bondSides);
        return;
    }
    const std::vector<int32_t> core = ConnTable_CoreBondIndices(table);
    StructRecords_ToMolecule(ClosedPart(table, core), molecule, sides ? &request : nullptr);
    if (!sides) return;
    sides->assign(table.bonds.size(), kNoSide);
    for (size_t i = 0; i < core.size(); ++i)
        if (core[i] >= 0 && size_t(core[i]) < request.bondSides.size())
            (*sides)[i] = request.bondSides[size_t(core[i])];
}

void ConnTable_FromMolecule(kvMolecule& molecule, ConnTable& table, const BondSides* sides, bool keep,
                            double scale, const ConnTableOrigin* origin) {
    const double originXY[2] = {origin ? origin->x : 0.0, origin ? origin->y : 0.0};
    const double* originArg = origin ? originXY : nullptr;
    const std::vector<int32_t> core = ConnTable_CoreBondIndices(table);
    const int32_t closed = ClosedCount(core);
    // Pairing by position is only meaningful if the bond count still matches. For three records
    // with one open, the molecule must have exactly 2 bonds; otherwise the whole table is handed
    // to the record conversion.
    const bool paired = keep && closed != int32_t(table.bonds.size()) && closed == molecule.GetNB();
    if (!paired) {
        LayoutRequest request;
        if (sides) request.bondSides = *sides;
        StructRecords_FromMolecule(molecule, table, sides ? &request : nullptr, keep, &scale, originArg);
        return;
    }
    // Core bond j belongs to the j-th closed record; the open records keep their place.
    ConnTable part = ClosedPart(table, core);
    LayoutRequest request;
    if (sides) {
        request.bondSides.assign(size_t(closed), kNoSide);
        for (size_t i = 0; i < core.size() && i < sides->size(); ++i)
            if (core[i] >= 0) request.bondSides[size_t(core[i])] = (*sides)[i];
    }
    StructRecords_FromMolecule(molecule, part, sides ? &request : nullptr, true, &scale, originArg);
    // Inverse of core: {0, -1, 1} gives recordOf {0, 2}, which turns the core numbers in the
    // converted atoms' bond lists back into record positions.
    std::vector<int32_t> recordOf(size_t(closed), -1);
    for (size_t i = 0; i < core.size(); ++i)
        if (core[i] >= 0) recordOf[size_t(core[i])] = int32_t(i);
    for (AtomRecord& atom : part.atoms)
        for (int32_t& bond : atom.bonds)
            bond = bond >= 0 && bond < closed ? recordOf[size_t(bond)] : -1;
    // The caller's table is touched only from here on, after the conversion has returned, so an
    // exception thrown there leaves it as it was.
    table.atoms = std::move(part.atoms);
    for (size_t i = 0; i < core.size(); ++i)
        if (core[i] >= 0) table.bonds[i] = part.bonds[size_t(core[i])];
}

kvSet kvSet_FromIndexSet(const std::set<int16_t>& indices) {
    return IndexSet_ToKvSet(indices);
}

bool ConnTable_Layout(ConnTable& table, uint32_t mode, const std::set<int16_t>* atoms,
                      const std::set<int16_t>* bonds, double bondLength, int16_t optionValue,
                      const std::map<int32_t, int32_t>* atomHints,
                      const std::map<int32_t, int32_t>* bondHints) {
    // The layout library installs the run function; without it nothing can be laid out.
    const SDG_RunFunction run = StructRecords_SetLayout(nullptr);
    // Reading the function meant emptying its slot, so it goes back at once, before any return;
    // otherwise the next layout would find none.
    StructRecords_SetLayout(run);
    if (!run) return false;

    const std::vector<int32_t> core = ConnTable_CoreBondIndices(table);
    std::set<int16_t> atomIndices, bondIndices;
    if (atoms)
        for (int16_t index : *atoms)
            if (index >= 0 && size_t(index) < table.atoms.size()) atomIndices.insert(index);
    if (bonds)
        for (int16_t index : *bonds)
            if (index >= 0 && size_t(index) < core.size() && core[size_t(index)] >= 0)
                bondIndices.insert(int16_t(core[size_t(index)]));
    // The bond set now holds core indices, not the caller's record positions. A set left empty
    // after filtering is passed to the run function as null.
    const kvSet atomSet = kvSet_FromIndexSet(atomIndices);
    const kvSet bondSet = kvSet_FromIndexSet(bondIndices);

    LayoutRequest request;
    request.chainAngle = optionValue;
    kvMolecule molecule;
    BondSides sides;
    ConnTable_ToMolecule(table, molecule, &sides);
    // The request wants one side per core bond while sides has one per record, so this list can be
    // sized only once the molecule is filled.
    request.bondSides.assign(size_t(molecule.GetNB()), kNoSide);
    for (size_t i = 0; i < core.size(); ++i)
        if (core[i] >= 0 && size_t(core[i]) < request.bondSides.size())
            request.bondSides[size_t(core[i])] = sides[i];

    bool hinted = false;
    if (atomHints)
        for (const auto& [index, value] : *atomHints)
            if (index >= 0 && index < molecule.GetNA()) {
                molecule.GetAtom(int16_t(index))->SetExtSter(value & int32_t(kvAtomFlag::ExtSterMask));
                hinted = true;
            }
    if (bondHints)
        for (const auto& [index, value] : *bondHints)
            if (index >= 0 && size_t(index) < core.size() && core[size_t(index)] >= 0) {
                molecule.GetBond(int16_t(core[size_t(index)]))
                    ->SetExtSter(value & int32_t(kvBondFlag::ExtSterMask));
                hinted = true;
            }
    // Needed only if a hint really changed a flag word; indices out of range or naming open
    // records leave hinted false.
    if (hinted) molecule.DiscardPerception(false);

    const LayoutRunningScope running;
    const kvQuietScope quiet(kvGlobals::Instance().QuietLevel + 1);
    if (!run(molecule, mode, atomSet.Count() > 0 ? &atomSet : nullptr,
             bondSet.Count() > 0 ? &bondSet : nullptr, bondLength, &request, nullptr, nullptr))
        return false;
    // The side values in the request are read back after the run, so the table is rewritten with
    // what the layout left there rather than with the values from before it.
    for (size_t i = 0; i < core.size(); ++i)
        if (core[i] >= 0 && size_t(core[i]) < request.bondSides.size())
            sides[i] = request.bondSides[size_t(core[i])];
    ConnTable_FromMolecule(molecule, table, &sides, true, 1.0, nullptr);
    return true;
}

int32_t ConnTable_LayoutRunning() {
    return g_layoutRunning;
}
