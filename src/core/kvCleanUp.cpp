// The structure clean-up driver: records -> molecule, external stereo codes,
// the structure layout under a raised quiet level, coordinates back.
#include "core/StructRecords.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvGlobals.h"
#include "core/kvMolecule.h"
#include "core/kvSet.h"

namespace {

// One slot for the whole process, handed out by reference so that setting and reading the runner
// meet in the same variable. It is null until a caller installs a function.
SDG_RunFunction& LayoutRunner()
{
    static SDG_RunFunction run = nullptr;
    return run;
}

// A null selection becomes a set without members, which the clean-up then treats like an empty
// one.
kvSet SelectionSet(const std::set<int16_t>* selection)
{
    return selection ? IndexSet_ToKvSet(*selection) : kvSet();
}

// Keys name existing records (the callers' promise); others are skipped.
template <typename SetCode>
void ApplyStereo(const std::map<int32_t, int32_t>* codes, int count, kvMolecule& molecule, SetCode setCode)
{
    if (!codes || codes->empty())
        return;
    for (const auto& [index, code] : *codes)
        if (index >= 0 && index < count)
            setCode(int16_t(index), code);
    // Runs once after the whole map, so results perceived before the codes were set do not outlive
    // them. A null or empty map never gets here.
    molecule.DiscardPerception(false);
}

}  // namespace

SDG_RunFunction StructRecords_SetLayout(SDG_RunFunction run)
{
    // The old runner is read before it is overwritten, so a caller can put it back later.
    SDG_RunFunction previous = LayoutRunner();
    LayoutRunner() = run;
    return previous;
}

bool StructRecords_CleanUp(StructRecords& records, uint32_t mode, const std::set<int16_t>* atomSelection,
                           const std::set<int16_t>* bondSelection, int16_t bondLength, int16_t chainAngle,
                           const std::map<int32_t, int32_t>* atomStereo,
                           const std::map<int32_t, int32_t>* bondStereo, sdgException* error)
{
    const kvSet atoms = SelectionSet(atomSelection);
    const kvSet bonds = SelectionSet(bondSelection);
    LayoutRequest request;
    request.chainAngle = chainAngle;
    kvMolecule molecule;
    StructRecords_ToMolecule(records, molecule, &request);
    ApplyStereo(atomStereo, molecule.GetNA(), molecule,
                [&](int16_t i, int32_t code) { molecule.GetAtom(i)->SetExtSter(code); });
    ApplyStereo(bondStereo, molecule.GetNB(), molecule,
                [&](int16_t i, int32_t code) { molecule.GetBond(i)->SetExtSter(code); });

    const kvQuietScope quiet(kvGlobals::Instance().QuietLevel + 1);
    const SDG_RunFunction run = LayoutRunner();
    // Without an installed runner the call ends before any coordinates are written back, and error
    // stays untouched.
    if (!run)
        return false;
    // An empty selection goes to the runner as null, so it cannot be told from one that was not
    // given.
    const kvSet* atomArg = atoms.Count() > 0 ? &atoms : nullptr;
    const kvSet* bondArg = bonds.Count() > 0 ? &bonds : nullptr;
    if (!run(molecule, mode, atomArg, bondArg, double(bondLength), &request, nullptr, error))
        return false;
    const double scale = 1.0;
    StructRecords_FromMolecule(molecule, records, &request, true, &scale, nullptr);
    return true;
}
