// Ring assemblies of identical monocycles joined by single bonds, named as a
// parent: biphenyl, terphenyl, bicyclohexyl, 2,2'-bipyridinyl, terpyridine.
// Each member is numbered from its link atoms (by its heteroatoms first for
// a heteromonocycle); the direction of the chain and the members'
// numberings that give the link atoms the lowest locants are kept as the
// assembly's numberings, member after member, the later members primed.
#include <algorithm>
#include <string>
#include <vector>

#include "naming/FusedRings.h"
#include "naming/LocantServices.h"
#include "naming/RingClassification.h"

namespace tavlex {

namespace {

constexpr size_t kMaxAssemblyNumberings = 16;

struct Member {
    RingParent* record = nullptr;
    AtomSet atoms;
    int prevLink = 0, nextLink = 0;          // atoms toward the neighbours in the chain
    std::vector<std::vector<int>> numberings; // atom at each locant, 1-based by index + 1
};

// The ring's atoms in cyclic order from start, one way and the other.
std::vector<std::vector<int>> Traversals(const AtomSet& ring, int start) {
    const EngineState& s = Engine();
    std::vector<std::vector<int>> out;
    for (int first = 1; first <= s.AtomCount; ++first) {
        if (!ring.Has(first) || !Bond(start, first)) continue;
        std::vector<int> path{start, first};
        while (true) {
            int next = 0;
            for (int b = 1; b <= s.AtomCount && !next; ++b)
                if (ring.Has(b) && Bond(path.back(), b) && b != path[path.size() - 2] &&
                    std::find(path.begin(), path.end(), b) == path.end())
                    next = b;
            if (!next) break;
            path.push_back(next);
        }
        int size = 0;
        for (int a = 1; a <= s.AtomCount; ++a)
            size += ring.Has(a);
        if (int(path.size()) == size) out.push_back(path);
    }
    return out;
}

int LocantOf(const std::vector<int>& numbering, int atom) {
    const auto at = std::find(numbering.begin(), numbering.end(), atom);
    return at == numbering.end() ? 0 : int(at - numbering.begin()) + 1;
}

// The member's candidate numberings: every traversal for a carbocycle, the
// numberings of its own name for a heteromonocycle; then those that give its
// link atoms (the previous one first) the lowest locants.
bool MemberNumberings(Member& m) {
    std::vector<std::vector<int>> all;
    if (m.record->ringClass == kCarbocycle) {
        for (int a = 1; a <= kMaxAtoms; ++a)
            if (m.atoms.Has(a))
                for (std::vector<int>& t : Traversals(m.atoms, a))
                    all.push_back(t);
    } else {
        RingParent copy = *m.record;
        copy.assemblyFlag = 0;
        copy.chargedAtom = 0;
        copy.attachmentAtom = 0;
        copy.next = nullptr;
        NameParentRing(copy);
        if (Engine().ErrorFlag) return false;
        const size_t n = copy.atomList.Size();
        for (size_t slot = 0; slot < copy.numberings.size(); ++slot) {
            if (slot && copy.numberings[slot][0].number == 0) break;
            std::vector<int> t;
            for (size_t k = 0; k < n; ++k)
                t.push_back(copy.numberings[slot][k].number);
            all.push_back(t);
        }
        m.record->name = copy.name;
    }
    std::vector<int> best;
    for (const std::vector<int>& t : all) {
        std::vector<int> key{m.prevLink ? LocantOf(t, m.prevLink) : 0, m.nextLink ? LocantOf(t, m.nextLink) : 0};
        if (best.empty() || key < best) {
            best = key;
            m.numberings.clear();
        }
        if (key == best) m.numberings.push_back(t);
    }
    return !m.numberings.empty();
}

// The member ring systems of the assembly in chain order from a terminal
// member, with their link atoms.
bool ChainMembers(const RingParent& a, std::vector<Member>& chain) {
    EngineState& s = Engine();
    const SetPair* set = a.system >= 1 && a.system <= kMaxRings ? s.AssemblySets[a.system] : nullptr;
    if (!set) return false;
    std::vector<Member> members;
    for (RingParent* m = s.AuxParentList; m; m = m->next)
        if (set->second.Has(m->system)) members.push_back({m, AtomSetOf(m->atomList), 0, 0, {}});
    const auto linkBetween = [](const Member& x, const Member& y, int& ax, int& ay) {
        int count = 0;
        for (int i = 1; i <= kMaxAtoms; ++i)
            for (int j = 1; j <= kMaxAtoms && x.atoms.Has(i); ++j)
                if (y.atoms.Has(j) && Bond(i, j)) {
                    ++count;
                    ax = i;
                    ay = j;
                }
        return count;
    };
    // A terminal member has one neighbour member; follow the chain from it.
    std::vector<bool> used(members.size(), false);
    for (size_t start = 0; start < members.size() && chain.empty(); ++start) {
        int neighbours = 0, ax = 0, ay = 0;
        for (size_t o = 0; o < members.size(); ++o)
            if (o != start) neighbours += linkBetween(members[start], members[o], ax, ay) > 0;
        if (neighbours != 1) continue;
        chain.push_back(members[start]);
        used[start] = true;
    }
    while (!chain.empty() && chain.size() < members.size()) {
        bool grown = false;
        for (size_t o = 0; o < members.size() && !grown; ++o) {
            int ax = 0, ay = 0;
            if (used[o] || linkBetween(chain.back(), members[o], ax, ay) != 1) continue;
            if (Bond(ax, ay) != 1) return false; // members joined by a double bond: not named here
            chain.back().nextLink = ax;
            members[o].prevLink = ay;
            chain.push_back(members[o]);
            used[o] = true;
            grown = true;
        }
        if (!grown) return false;
    }
    return chain.size() == members.size() && chain.size() >= 2;
}

// Every combination of the members' numberings in one chain direction.
void Combine(const std::vector<Member>& chain, size_t k, std::vector<int>& prefix,
             std::vector<std::vector<int>>& out) {
    if (out.size() >= kMaxAssemblyNumberings) return;
    if (k == chain.size()) {
        out.push_back(prefix);
        return;
    }
    for (const std::vector<int>& t : chain[k].numberings) {
        const size_t size = prefix.size();
        prefix.insert(prefix.end(), t.begin(), t.end());
        Combine(chain, k + 1, prefix, out);
        prefix.resize(size);
    }
}

// The locant list of the links in one direction: member 1's next link,
// member 2's previous link, member 2's next link, ...
std::vector<int> LinkLocants(const std::vector<Member>& chain) {
    std::vector<int> out;
    for (size_t k = 0; k < chain.size(); ++k) {
        const std::vector<int>& t = chain[k].numberings.front();
        if (k) out.push_back(LocantOf(t, chain[k].prevLink));
        if (k + 1 < chain.size()) out.push_back(LocantOf(t, chain[k].nextLink));
    }
    return out;
}

std::string Primes(size_t n) {
    return std::string(n, '\'');
}

// "[1,1':4',1'']": the link locants, junction by junction.
std::string LocantSet(const std::vector<Member>& chain) {
    std::string out;
    for (size_t k = 0; k + 1 < chain.size(); ++k) {
        if (k) out += ';';
        out += std::to_string(LocantOf(chain[k].numberings.front(), chain[k].nextLink)) + Primes(k) + ",";
        out += std::to_string(LocantOf(chain[k + 1].numberings.front(), chain[k + 1].prevLink)) + Primes(k + 1);
    }
    return out;
}

// The locants of the principal atoms in a numbering, each as its member-local
// locant and member, in ascending order: 2 before 2' before 3.
std::vector<std::pair<int, int>> PrincipalLocants(const std::vector<int>& numbering, size_t unit,
                                                  const AtomSet& principal) {
    std::vector<std::pair<int, int>> out;
    for (size_t p = 0; p < numbering.size(); ++p)
        if (principal.Has(numbering[p])) out.push_back({int(p % unit) + 1, int(p / unit) + 1});
    std::sort(out.begin(), out.end());
    return out;
}

// The principal groups first: the numberings that give their atoms the
// lowest locants.
void KeepLowestPrincipalLocants(size_t unit, const AtomSet& principal, std::vector<std::vector<int>>& candidates) {
    std::vector<std::vector<std::pair<int, int>>> sets;
    for (const std::vector<int>& c : candidates)
        sets.push_back(PrincipalLocants(c, unit, principal));
    const auto best = *std::min_element(sets.begin(), sets.end());
    std::vector<std::vector<int>> kept;
    for (size_t k = 0; k < candidates.size(); ++k)
        if (sets[k] == best) kept.push_back(candidates[k]);
    candidates = kept;
}

// The outer-bond criterion: the numberings that put the atoms bonded to
// the rest of the structure (one entry per bond) into the earliest members,
// most of them in member 1, then at the lowest member-local locants.
void KeepLowestOuterBonds(const RingParent& a, size_t unit, std::vector<std::vector<int>>& candidates) {
    const EngineState& s = Engine();
    const AtomSet assembly = AtomSetOf(a.atomList);
    using Score = std::pair<std::vector<int>, std::vector<std::pair<int, int>>>;
    std::vector<Score> scores;
    for (const std::vector<int>& c : candidates) {
        Score score;
        score.first.assign(9, 0);
        for (size_t p = 0; p < c.size(); ++p)
            for (int b = 1; b <= s.AtomCount; ++b)
                if (!assembly.Has(b) && Bond(c[p], b)) {
                    const int member = int(p / unit);
                    if (member < 9) --score.first[size_t(member)]; // more entries rank first
                    score.second.push_back({int(p % unit) + 1, member + 1});
                }
        std::sort(score.second.begin(), score.second.end());
        scores.push_back(score);
    }
    const Score best = *std::min_element(scores.begin(), scores.end());
    std::vector<std::vector<int>> kept;
    for (size_t k = 0; k < candidates.size(); ++k)
        if (scores[k] == best) kept.push_back(candidates[k]);
    candidates = kept;
}

} // namespace

bool NameRingAssembly(RingParent& a, const AtomSet* principal) {
    EngineState& s = Engine();
    if (!a.assemblyFlag || a.tripleBonds || (s.ChargedAtom && AtomSetOf(a.atomList).Has(s.ChargedAtom))) return false;
    std::vector<Member> chain;
    if (!ChainMembers(a, chain)) return false;
    const RingParent& m1 = *chain.front().record;
    const size_t n = chain.size(), size = m1.atomList.Size();
    const bool benzene = m1.ringClass == kCarbocycle && size == 6 && m1.doubleBonds == 3;
    const bool saturated = m1.ringClass == kCarbocycle && m1.doubleBonds == 0;
    if (!benzene && !saturated && m1.ringClass != kSmallHeteroMonocycle) return false;
    if (n > 8 || a.atomList.Size() != n * size) return false;

    std::vector<Member> reversed(chain.rbegin(), chain.rend());
    for (Member& m : reversed)
        std::swap(m.prevLink, m.nextLink);
    std::vector<std::vector<int>> links;
    for (std::vector<Member>* way : {&chain, &reversed}) {
        for (Member& m : *way)
            if (!MemberNumberings(m)) return false;
        links.push_back(LinkLocants(*way));
    }
    // The direction whose links have the lower locants; both when tied.
    std::vector<Member>* chosen = links[1] < links[0] ? &reversed : &chain;
    std::vector<std::vector<int>> candidates;
    std::vector<int> prefix;
    Combine(*chosen, 0, prefix, candidates);
    if (links[0] == links[1]) Combine(reversed, 0, prefix, candidates);
    // The stem of a heteromonocycle member: its own name, without locants or
    // hydro prefixes.
    const std::string stem = chosen->front().record->name.Str();
    if (!benzene && !saturated &&
        (stem.empty() || stem.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos))
        return false;

    if (principal && !candidates.empty()) KeepLowestPrincipalLocants(size, *principal, candidates);
    KeepLowestOuterBonds(a, size, candidates);
    for (size_t slot = 0; slot < a.numberings.size(); ++slot)
        a.numberings[slot][0].number = 0;
    for (size_t slot = 0; slot < candidates.size() && slot < kMaxAssemblyNumberings; ++slot)
        for (size_t k = 0; k < candidates[slot].size() && k < size_t(kMaxChain); ++k)
            a.numberings[slot][k] = LocantPair{uint8_t(candidates[slot][k]), kBlankLetter};
    // More than one numbering left: the prefixes decide among them.
    a.alternatives = candidates.size() > 1 ? 1 : 0;
    a.ambiguous = a.alternatives;

    std::string name = s.AssemblyMultiplier[n].Str();
    if (benzene) {
        name += "phenyl";
    } else if (saturated) {
        name += "cyclo" + std::string(size > 4 ? s.NumeralPrefix[size].View().substr(0, s.NumeralPrefix[size].Size() - 1)
                                              : s.AlkaneStem[size].View());
        name += n == 2 ? "yl" : "ane";
    } else {
        name += stem;
        if (n == 2) {
            if (name.back() == 'e') name.pop_back();
            name += "yl";
        }
    }
    std::string locants = LocantSet(*chosen);
    if ((benzene || saturated) && locants == "1,1'") locants.clear();
    const std::string first = locants.empty() ? name : "[" + locants + "]" + name;
    const std::string second = locants.empty() ? name : locants + "-" + name;
    if (second.size() > NamePart::kMax) return false;
    a.name.Assign(first);
    a.secondName.Assign(second);
    return true;
}

} // namespace tavlex
