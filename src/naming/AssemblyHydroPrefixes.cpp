// Hydro prefixes and indicated hydrogen of ring assemblies whose members are
// heteromonocycles or fused systems named in their mancude form: each
// member's saturated positions, found with its links to the other members
// as outer bonds, are split into indicated hydrogen and hydro locants
// against the member's mancude count and cited with the member's primes in
// front of the assembly name ("1H,1'H-[2,2']bipyrrolyl",
// "5,6,7,8,5',6',7',8'-octahydro-[1,1']binaphthalenyl"); an assembly without
// double bonds takes one hydro prefix without locants ("octahydro-").
#include <algorithm>
#include <vector>

#include "naming/AssemblyHydroPrefixes.h"
#include "naming/FusedRings.h"
#include "naming/LocantServices.h"
#include "naming/RingClassification.h"

namespace tavlex {

namespace {

// The rank of an assembly atom in the assembly's chosen numbering: its
// position for monocycle members, its locant (number, then letter) for
// fused members; 0 for an atom outside.
int AssemblyRank(const RingParent& a, int atom) {
    for (size_t i = 0; i < a.atomList.Size() && i < size_t(kMaxChain); ++i) {
        if (IsFusedClass(a.ringClass)) {
            if (a.atomList[i] == atom) return a.numberings[0][i].number * 256 + a.numberings[0][i].letter;
        } else if (a.numberings[0][i].number == atom) {
            return int(i) + 1;
        }
    }
    return 0;
}

void AppendLocant(NamePart& text, int atom) {
    text.Append(AtomLocant(atom, kRingLocant, Engine().RingParentList));
}

// The member's positions that take no double bond: its excluded set and,
// for a fused member, the atoms its dictionary pattern accounts for.
AtomSet OutsideSet(const RingParent& m, const MemberHydrogen& h) {
    AtomSet outside = h.excluded;
    if (IsFusedClass(m.ringClass))
        for (int a = 1; a <= kMaxAtoms; ++a)
            if (m.atoms.Has(a)) outside.Add(a);
    return outside;
}

// The largest number of double bonds the member's other atoms hold.
int MancudeCountOf(const RingParent& m, const MemberHydrogen& h) {
    int M = 0;
    MancudeCountOutside(m, OutsideSet(m, h), AtomSetOf(m.atomList), M);
    return M;
}

// Splits a member's saturated positions (in numbering order) into indicated
// hydrogen and hydro positions by its mancude count; false when they cannot
// be placed.
bool SplitMember(const RingParent& m, const MemberHydrogen& h, std::vector<int>& listed, std::vector<int>& indicated) {
    const int M = MancudeCountOf(m, h);
    const int D = m.doubleBonds;
    if (D >= M) {
        for (int atom : listed)
            if (!h.added.Has(atom)) indicated.push_back(atom);
        listed.clear();
        return true;
    }
    const int k = int(listed.size()) - 2 * (M - D);
    if (k < 0) return false;
    return ChooseIndicatedHydrogen(m, OutsideSet(m, h), M, k, h.added, listed, indicated);
}

// The member's saturated positions in the assembly's numbering order.
std::vector<int> SaturatedInOrder(const RingParent& a, const RingParent& m, const MemberHydrogen& h) {
    std::vector<int> listed;
    for (size_t i = 0; i < m.atomList.Size(); ++i)
        if (h.saturated.Has(m.atomList[i])) listed.push_back(m.atomList[i]);
    std::sort(listed.begin(), listed.end(), [&](int x, int y) { return AssemblyRank(a, x) < AssemblyRank(a, y); });
    return listed;
}

} // namespace

bool MemberHydrogenSets(const RingParent& m, const AtomSet& links, const AtomSet& otherLinks, MemberHydrogen& h) {
    EngineState& s = Engine();
    const AtomSet ringAtoms = AtomSetOf(m.atomList);
    AtomSet own = links;
    for (int a = 1; a <= kMaxAtoms; ++a)
        if (!ringAtoms.Has(a)) own.Remove(a);
    if (m.ringClass == kSmallHeteroMonocycle) {
        // The member's name without hydro prefixes, and its sets, from the
        // naming of a heteromonocycle inside a larger name.
        RingParent copy = m;
        copy.assemblyFlag = 0;
        copy.chargedAtom = 0;
        copy.attachmentAtom = 0;
        copy.next = nullptr;
        const uint8_t secondWanted = s.SecondNameWanted;
        const uint8_t heteroCount = s.HeteroLocantCount;
        uint8_t firstPart = 1, bond = 1, attachment = 0, partner = 0, start = 0;
        NameHeteroMonocycle(copy, firstPart, bond, attachment, partner, PrefixList{}, 0, start, 0, otherLinks, own, 0,
                            h.saturated, h.excluded, h.added);
        s.SecondNameWanted = secondWanted;
        s.HeteroLocantCount = heteroCount;
        if (s.ErrorFlag) return false;
        h.stem = copy.name.Str();
        h.mancudeName = copy.alternatives != 0 || m.doubleBonds != 0;
        return true;
    }
    if (!IsFusedClass(m.ringClass) || m.mancude != 1) return false;
    AtomSet used = links;
    for (int a = 1; a <= kMaxAtoms; ++a)
        if (otherLinks.Has(a)) used.Add(a);
    if (!SaturatedPositions(m, ringAtoms, AtomSet{}, h.saturated, AtomSet{}, 0, used, own)) return false;
    AddedHydrogenPositions(m, 1, 0, h.added, h.excluded, otherLinks, own, AtomSet{}, AtomSet{}, ringAtoms, true, true,
                           0);
    h.mancudeName = true;
    return true;
}

bool JoinAssemblyHydroPrefix(const std::string& hydro, std::string& first, std::string& second) {
    if (hydro.empty()) return true;
    if (hydro.size() + first.size() >= NamePart::kMax) {
        Fail(kAssemblyDescriptorTooLong);
        return false;
    }
    first = hydro + first;
    // The second text is cut like any other name text.
    second = (hydro + second).substr(0, NamePart::kMax);
    return true;
}

bool AssemblyHydroPrefix(const RingParent& a, const std::vector<const RingParent*>& members,
                         const std::vector<MemberHydrogen>& sets, NamePart& out) {
    EngineState& s = Engine();
    out.Clear();
    NamePart hydro, indicated;
    const auto cite = [&](const std::vector<int>& marked) {
        for (int atom : marked) {
            if (!indicated.Empty()) indicated.Push(',');
            AppendLocant(indicated, atom);
            indicated.Push('*');
        }
    };
    if (a.doubleBonds == 0) {
        // Fully saturated members: one prefix for all their positions, and
        // the indicated hydrogen of a mancude member that needs it
        // ("octahydro-2H,2'H-[4,4']bipyranyl").
        int total = 0;
        for (size_t k = 0; k < members.size(); ++k) {
            if (!sets[k].mancudeName) continue;
            const int M = MancudeCountOf(*members[k], sets[k]);
            total += 2 * M;
            std::vector<int> listed = SaturatedInOrder(a, *members[k], sets[k]);
            const int spare = int(listed.size()) - 2 * M;
            std::vector<int> marked;
            if (spare > 0 &&
                !ChooseIndicatedHydrogen(*members[k], OutsideSet(*members[k], sets[k]), M, spare, sets[k].added,
                                         listed, marked)) {
                Fail(kHydroPositionsError);
                return false;
            }
            cite(marked);
        }
        if (total >= int(s.NumeralPrefix.size())) return false;
        if (total > 0) {
            out.Append(s.NumeralPrefix[size_t(total)]);
            out.Append("hydro-");
        }
        if (!indicated.Empty()) indicated.Push('-');
        out.Append(indicated);
        return out.Size() < NamePart::kMax / 2;
    }
    int count = 0;
    for (size_t k = 0; k < members.size(); ++k) {
        std::vector<int> listed = SaturatedInOrder(a, *members[k], sets[k]);
        if (listed.empty()) continue;
        // A member named by its saturated form (pyrrolidine) beside
        // unsaturated members has no common stem.
        if (!sets[k].mancudeName) return false;
        std::vector<int> marked;
        if (!SplitMember(*members[k], sets[k], listed, marked)) {
            Fail(kHydroPositionsError);
            return false;
        }
        cite(marked);
        for (int atom : listed) {
            if (!hydro.Empty()) hydro.Push(',');
            AppendLocant(hydro, atom);
            ++count;
        }
    }
    if (count) {
        if (count >= int(s.NumeralPrefix.size())) return false;
        hydro.Push('-');
        hydro.Append(s.NumeralPrefix[size_t(count)]);
        hydro.Append("hydro-");
    }
    if (!indicated.Empty()) indicated.Push('-');
    out = hydro;
    out.Append(indicated);
    return out.Size() < NamePart::kMax / 2;
}

} // namespace tavlex
