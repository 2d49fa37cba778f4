// libFuzzer target of the naming engine's molfile input: any text either reads
// or is refused with a code; what reads goes through the element check, the
// path and component services, ring perception, ring-system classes, the
// names of monocycles, von Baeyer and spiro systems, assemblies and the choice and completion of a parent
// without characteristic groups, and every call releases all it made.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "naming/EngineState.h"
#include "naming/MolfileReader.h"
#include "naming/NameTables.h"
#include "naming/ParentSelection.h"
#include "naming/PathServices.h"
#include "naming/RingClassification.h"
#include "naming/RingNaming.h"
#include "naming/RingPerception.h"
#include "naming/StructureChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tavlex;
    EngineState& s = Engine();
    s.ComponentPass = 0;
    LoadNameTables();
    ResetCallState();
    const bool read = ReadMolfile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (read != (s.ErrorFlag == 0)) std::abort();
    if (!read && ErrorMessageText(s.ErrorCode) == nullptr && s.ErrorCode != 211) std::abort();
    if (read) {
        if (s.AtomCount < 1 || s.AtomCount > kMaxAtoms) std::abort();
        CheckElementsAndCharges();
        ComputeChargeSign();
        AtomText path;
        ShortestPath(1, s.AtomCount, path);
        AtomSet all;
        for (int k = 1; k <= s.AtomCount; ++k)
            all.Add(k);
        AtomSetNode* parts = nullptr;
        SplitConnectedSets(all, parts, 0, 0);
        FreeAtomSetList(parts);
        const bool rings = PerceiveRingSystems();
        if (rings != (s.ErrorFlag == 0) || s.RingCount > kMaxRings || s.RingSystemCount > s.RingCount)
            std::abort();
        bool classified = rings;
        for (const RingSystemDescriptor* d = s.RingSystemList; d && classified; d = d->next) {
            classified = ClassifyRingSystem(*d, *s.RingSystems[d->system], d->system, s.Rings) == 1;
            if (!classified && ErrorMessageText(s.ErrorCode) == nullptr) std::abort();
            if (s.FusedParentList) CommitPendingRingParent();
        }
        if (classified && FindRingAssemblies()) {
            if (s.AssemblySetCount) BuildAssemblyParents();
            SelectParent();
            if (s.ChainCandidateList && s.ChainCandidateList->next) std::abort();
            if (!s.ErrorFlag) CompleteParent();
            if (s.ErrorFlag && ErrorMessageText(s.ErrorCode) == nullptr) std::abort();
        }
        // Then, as the driver does once the parent is chosen, each ring parent
        // of a class named without the dictionary gets its standalone name; a
        // refusal carries a message and stops the names.
        for (RingParent* r = s.RingParentList; r && classified && !s.ErrorFlag; r = r->next) {
            uint8_t firstPart = 1, bond = 1, attachment = 0, partner = 0, start = 0;
            const PrefixList prefixes{};
            AtomSet usedB, usedA, saturated, excluded, added;
            if (r->ringClass == kCarbocycle)
                NameCarbocycle(*r, firstPart, bond, attachment, partner, prefixes, 0, start, 1);
            else if (r->ringClass >= kBridgedBicycle && r->ringClass <= kBridgedHeteroTricycle)
                NameVonBaeyerSystem(*r, firstPart, bond, attachment, partner, prefixes, 0, start, 1);
            else if (r->ringClass >= kSpiro && r->ringClass <= kHeteroDispiro)
                NameSpiroSystem(*r, firstPart, bond, attachment, partner, prefixes, 1);
            else if (r->ringClass == kSmallHeteroMonocycle || r->ringClass == kLargeHeteroMonocycle)
                NameHeteroMonocycle(*r, firstPart, bond, attachment, partner, prefixes, 0, start, 1, usedB,
                                    usedA, 0, saturated, excluded, added);
            if (s.ErrorFlag && ErrorMessageText(s.ErrorCode) == nullptr) std::abort();
        }
    }
    ReleaseCallState();
    return 0;
}
