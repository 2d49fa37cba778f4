// Lowest-locant numbering of ring and chain parents: the numbering among the
// candidates that gives the prefixes, group by group in prefix order, the
// lowest locants.
#include <algorithm>
#include <vector>

#include "naming/LocantServices.h"
#include "naming/NameTree.h"
#include "naming/SubstituentLocants.h"

namespace tavlex {
namespace {

constexpr char kIndirect = char(239);
constexpr size_t kMaxFusedCandidates = 8;

using Candidate = std::vector<uint8_t>; // entry k-1: what stands at locant k

bool Indirect(const std::string& entry) { return !entry.empty() && entry[0] == kIndirect; }

// The work list of one pass: the entries taking part, the others empty.
std::vector<std::string> PassEntries(const LocantAssignment& a, bool indirectPass) {
    std::vector<std::string> q(size_t(a.count));
    for (int i = 0; i < a.count; ++i)
        if (Indirect(a.prefixes[size_t(i)]) == indirectPass) q[size_t(i)] = a.prefixes[size_t(i)];
    return q;
}

// The attachment groups of a pass: each entry with the later identical ones.
std::vector<std::vector<uint8_t>> AttachmentGroups(const LocantAssignment& a, std::vector<std::string> q) {
    std::vector<std::vector<uint8_t>> groups;
    for (size_t b = 0; b < q.size(); ++b) {
        if (q[b].empty()) continue;
        std::vector<uint8_t> group{a.attachments[b]};
        for (size_t k = b + 1; k < q.size(); ++k)
            if (q[k] == q[b]) {
                group.push_back(a.attachments[k]);
                q[k].clear();
            }
        q[b].clear();
        groups.push_back(group);
    }
    return groups;
}

// Positions (1..n) of the group's members in the candidate, increasing.
std::vector<uint8_t> Positions(const Candidate& c, const std::vector<uint8_t>& group) {
    std::vector<uint8_t> out;
    for (size_t k = 0; k < c.size(); ++k)
        if (std::find(group.begin(), group.end(), c[k]) != group.end()) out.push_back(uint8_t(k + 1));
    return out;
}

void Eliminate(const LocantAssignment& a, bool indirectPass, std::vector<Candidate>& candidates) {
    for (const std::vector<uint8_t>& group : AttachmentGroups(a, PassEntries(a, indirectPass))) {
        if (candidates.size() <= 1) return;
        std::vector<std::vector<uint8_t>> positions;
        for (const Candidate& c : candidates)
            positions.push_back(Positions(c, group));
        const std::vector<uint8_t> lowest = *std::min_element(positions.begin(), positions.end());
        std::vector<Candidate> kept;
        for (size_t k = 0; k < candidates.size(); ++k)
            if (positions[k] == lowest) kept.push_back(candidates[k]);
        candidates = kept;
    }
}

// Both passes; true when the indirect pass ran.
bool ChooseLowest(const LocantAssignment& a, std::vector<Candidate>& candidates) {
    Eliminate(a, false, candidates);
    bool indirectRan = false;
    const bool anyIndirect = std::any_of(a.prefixes.begin(), a.prefixes.begin() + a.count, Indirect);
    if (candidates.size() > 1 && anyIndirect) {
        Eliminate(a, true, candidates);
        indirectRan = true;
    }
    for (int i = 0; i < a.count; ++i)
        if (Indirect(a.prefixes[size_t(i)])) a.prefixes[size_t(i)].erase(0, 1);
    return indirectRan;
}

// unit: the member size of a ring assembly, whose later members' locants
// are primed (0 for any other parent).
void WriteLocants(const LocantAssignment& a, const Candidate& chosen, int unit = 0) {
    for (int j = 0; j < a.count; ++j) {
        const auto at = std::find(chosen.begin(), chosen.end(), a.attachments[size_t(j)]);
        const int position = int(at - chosen.begin());
        a.locants[size_t(j)] = at == chosen.end() ? ""
                               : unit > 0 ? NumberText(position % unit + 1).Str() + std::string(size_t(position / unit), '\'')
                                          : NumberText(position + 1).Str();
    }
}

// The stored numberings, each the ring's atoms in locant order; a slot
// that holds something else (the ring counts a spiro record keeps in its
// last slot) is none.
std::vector<Candidate> RingCandidates(const RingParent& r) {
    const size_t n = r.atomList.Size();
    std::vector<Candidate> out;
    for (size_t t = 0; t < r.numberings.size(); ++t) {
        if (t > 0 && r.numberings[t][0].number == 0) continue;
        Candidate c;
        for (size_t k = 0; k < n; ++k)
            c.push_back(r.numberings[t][k].number);
        bool whole = true;
        for (size_t k = 0; k < n && whole; ++k)
            whole = std::find(c.begin(), c.end(), r.atomList[k]) != c.end();
        if (whole || t == 0) out.push_back(c);
    }
    return out;
}

void NumberRing(LocantAssignment& a, RingParent& r) {
    std::vector<Candidate> candidates = RingCandidates(r);
    const bool indirectRan = ChooseLowest(a, candidates);
    if (candidates.empty()) return;
    if (a.parentIndex) {
        for (size_t t = 0; t < candidates.size() && t < r.numberings.size(); ++t)
            for (size_t k = 0; k < candidates[t].size(); ++k)
                r.numberings[t][k].number = candidates[t][k];
        for (size_t t = candidates.size(); t < r.numberings.size(); ++t)
            r.numberings[t][0].number = 0;
        if (candidates.size() == 1) {
            if (!indirectRan) a.openFlag = 0;
            r.ambiguous = 0;
        }
    }
    if (!a.parentIndex && candidates.size() == 1) r.alternatives = 0;
    const int members = r.assemblyFlag ? r.assemblyPosition : 0;
    WriteLocants(a, candidates[0], members >= 2 ? int(r.atomList.Size()) / members : 0);
}

// Fused systems: the locant codes of the ring-list positions, compared as
// number, letter, then primes (2 before 2' before 3).
struct FusedCode {
    LocantPair pair;
    int primes = 0;
    bool operator==(const FusedCode&) const = default;
    bool operator<(const FusedCode& o) const {
        if (!(pair == o.pair)) return pair < o.pair;
        return primes < o.primes;
    }
};
using Codes = std::vector<FusedCode>;

// The primes of a ring-list position: an assembly of fused members lists
// its members one after the other, the later ones primed.
int FusedPrimes(const RingParent& r, size_t k) {
    if (!r.assemblyFlag || r.assemblyPosition < 2) return 0;
    const size_t unit = r.atomList.Size() / r.assemblyPosition;
    return unit ? int(k / unit) : 0;
}

Codes CodesOf(const RingParent& r, size_t record, const std::vector<uint8_t>& group) {
    Codes out;
    for (size_t k = 0; k < r.atomList.Size(); ++k)
        if (std::find(group.begin(), group.end(), r.atomList[k]) != group.end())
            out.push_back({r.numberings[record][k], FusedPrimes(r, k)});
    std::sort(out.begin(), out.end());
    return out;
}

void EliminateRecords(const LocantAssignment& a, const RingParent& r, bool indirectPass,
                      std::vector<size_t>& records) {
    for (const std::vector<uint8_t>& group : AttachmentGroups(a, PassEntries(a, indirectPass))) {
        if (records.size() <= 1) return;
        std::vector<Codes> codes;
        for (size_t rec : records)
            codes.push_back(CodesOf(r, rec, group));
        const Codes lowest = *std::min_element(codes.begin(), codes.end());
        std::vector<size_t> kept;
        for (size_t k = 0; k < records.size(); ++k)
            if (codes[k] == lowest) kept.push_back(records[k]);
        records = kept;
    }
}

void NumberFusedRing(LocantAssignment& a, RingParent& r) {
    std::vector<size_t> records{0};
    for (size_t t = 1; t < r.numberings.size() && records.size() < kMaxFusedCandidates; ++t)
        if (r.numberings[t][0].number) records.push_back(t);
    EliminateRecords(a, r, false, records);
    bool indirectRan = false;
    if (records.size() > 1 && std::any_of(a.prefixes.begin(), a.prefixes.begin() + a.count, Indirect)) {
        EliminateRecords(a, r, true, records);
        indirectRan = true;
    }
    for (int i = 0; i < a.count; ++i)
        if (Indirect(a.prefixes[size_t(i)])) a.prefixes[size_t(i)].erase(0, 1);
    const NumberingTable first = r.numberings[records[0]];
    if (a.parentIndex) {
        std::vector<NumberingTable> tied;
        for (size_t k = 1; k < records.size(); ++k)
            tied.push_back(r.numberings[records[k]]);
        r.numberings[0] = first;
        for (size_t t = 1; t <= kMaxFusedCandidates && t < r.numberings.size(); ++t)
            r.numberings[t][0].number = 0;
        for (size_t k = 0; k < tied.size(); ++k)
            r.numberings[k + 1] = tied[k];
        if (records.size() == 1) {
            if (!indirectRan) a.openFlag = 0;
            r.ambiguous = 0;
        }
    }
    if (!a.parentIndex && records.size() == 1) r.alternatives = 0;
    for (int j = 0; j < a.count; ++j) {
        size_t k = 0;
        while (k < r.atomList.Size() && r.atomList[k] != a.attachments[size_t(j)]) ++k;
        if (k == r.atomList.Size()) continue;
        LocantPair pair = first[k];
        LocantText locant = NumberText(pair.number);
        if (const uint8_t mark = LocantLetterCode(pair.letter)) locant.Push(mark);
        for (int p = FusedPrimes(r, k); p > 0; --p)
            locant.Push('\'');
        a.locants[size_t(j)] = locant.Str();
    }
}

void NumberChain(LocantAssignment& a, ChainCandidate& chain) {
    EngineState& s = Engine();
    Candidate forward(s.PrincipalAtoms.bytes.begin(), s.PrincipalAtoms.bytes.begin() + s.PrincipalAtoms.Size());
    Candidate reverse(forward.rbegin(), forward.rend());
    std::vector<Candidate> candidates{forward, reverse};
    const bool indirectRan = ChooseLowest(a, candidates);
    if (a.parentIndex && candidates.size() == 1) {
        if (!indirectRan && !s.AssemblyFlags[2]) a.openFlag = 0;
        chain.numberingTie = 0;
        chain.score = 0;
    }
    s.PrincipalAtoms.Clear();
    for (uint8_t c : candidates[0])
        s.PrincipalAtoms.Push(c);
    WriteLocants(a, candidates[0]);
}

} // namespace

void AssignLowestLocants(LocantAssignment a) {
    if (!a.parent.record || a.count <= 0) return;
    if (a.parent.kind == kChainNode) {
        NumberChain(a, *static_cast<ChainCandidate*>(a.parent.record));
        return;
    }
    RingParent& r = *static_cast<RingParent*>(a.parent.record);
    if (r.ringClass >= 11 && r.ringClass <= 13)
        NumberFusedRing(a, r);
    else if (r.ringClass <= 10)
        NumberRing(a, r);
}

namespace {

// Ranks of drawn configurations in locant order: Z before E, R before S.
uint8_t DoubleBondRank(int atom) {
    const uint8_t d = Engine().DoubleBondDescriptor[size_t(atom)];
    return d == 10 || d == 100 ? 1 : d == 18 || d == 180 ? 2 : 0;
}

uint8_t CentreRank(int atom) {
    const uint8_t d = Engine().CentreDescriptor[size_t(atom)];
    return d == 2 || d == 22 ? 1 : d == 1 || d == 11 ? 2 : 0;
}

// The ranks of the chain's configurations read in the numbering (entry j-1:
// the position at locant j): double bonds at their lower locant (in the
// chain, or from a chain atom to outside it, as an oxime's C=N), then the
// centres.
std::vector<uint8_t> ConfigurationRanks(const ChainCandidate& chain, const Candidate& numbering) {
    const size_t n = chain.atoms.Size();
    std::vector<size_t> locantOf(n + 1, 0);
    for (size_t j = 0; j < numbering.size(); ++j)
        if (numbering[j] >= 1 && numbering[j] <= n) locantOf[numbering[j]] = j + 1;
    std::vector<uint8_t> doubles, centres;
    for (size_t j = 0; j < numbering.size(); ++j) {
        const int atom = chain.atoms[size_t(numbering[j] - 1)];
        for (int b = 1; b <= Engine().AtomCount; ++b) {
            if (BondOrderOf(Bond(atom, b)) != 2 || !DoubleBondRank(atom)) continue;
            const size_t k =
                size_t(std::find(chain.atoms.bytes.begin(), chain.atoms.bytes.begin() + long(n), b) -
                       chain.atoms.bytes.begin());
            if (k < n && locantOf[k + 1] < j + 1) continue; // cited at the other end
            doubles.push_back(DoubleBondRank(atom));
        }
        if (const uint8_t r = CentreRank(atom)) centres.push_back(r);
    }
    doubles.insert(doubles.end(), centres.begin(), centres.end());
    return doubles;
}

} // namespace

void NumberForZDoubleBonds() {
    EngineState& s = Engine();
    ChainCandidate* chain = s.ChainCandidateList;
    if (s.ParentRing || !chain || !chain->numberingTie || chain->atoms.Size() < 2 ||
        s.PrincipalAtoms.Size() != chain->atoms.Size())
        return;
    for (size_t k = 0; k < s.PrincipalAtoms.Size(); ++k)
        if (s.PrincipalAtoms[k] != k + 1) return; // numbered other than along the chain
    const Candidate forward(s.PrincipalAtoms.bytes.begin(),
                            s.PrincipalAtoms.bytes.begin() + s.PrincipalAtoms.Size());
    const Candidate reverse(forward.rbegin(), forward.rend());
    if (ConfigurationRanks(*chain, reverse) >= ConfigurationRanks(*chain, forward)) return;
    // The chain itself is turned round, as chain naming turns it, so that
    // its positions stay its locants.
    ChainCandidate* next = chain->next;
    *chain = ReverseChain(*chain);
    chain->next = next;
}

bool AttachmentPairIsSymmetric(RingParent& r, int first, int second) {
    if (r.numberings[1][0].number == 0 || r.assemblyFlag || Engine().FusedResultKind != 11)
        return r.alternatives != 0;
    if (r.ringClass >= 11 && r.ringClass <= 13) {
        r.alternatives = 1;
    } else if (r.ringClass <= 10) {
        std::vector<Candidate> us, vs;
        for (const Candidate& c : RingCandidates(r)) {
            const auto pos = [&](int atom) {
                const auto at = std::find(c.begin(), c.end(), uint8_t(atom));
                return uint8_t(at == c.end() ? 0 : at - c.begin() + 1);
            };
            us.push_back({pos(first), pos(second)});
            vs.push_back({pos(second), pos(first)});
        }
        if (!us.empty() && *std::min_element(us.begin(), us.end()) == *std::min_element(vs.begin(), vs.end()))
            r.alternatives = 1;
    }
    return r.alternatives != 0;
}

} // namespace tavlex
