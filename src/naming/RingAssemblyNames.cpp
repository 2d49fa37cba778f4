// Ring assemblies of identical monocycles joined by single bonds, named as a
// parent: biphenyl, terphenyl, bicyclohexyl, 2,2'-bipyridinyl, terpyridine.
// Each member is numbered from its link atoms (by its heteroatoms first for
// a heteromonocycle); the direction of the chain and the members'
// numberings that give the link atoms the lowest locants are kept as the
// assembly's numberings, member after member, the later members primed.
#include <algorithm>
#include <string>
#include <vector>

#include "naming/AssemblyHydroPrefixes.h"
#include "naming/FusedRings.h"
#include "naming/LocantServices.h"
#include "naming/NameMarks.h"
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

// The locant of a fused member's atom in a numbering slot, as a sortable key
// (number, then letter: 4 before 4a before 5).
int FusedLocantKey(const RingParent& r, size_t slot, size_t index) {
    const LocantPair& pair = r.numberings[slot][index];
    return pair.number * 256 + pair.letter;
}

// A fused member's atoms in the order of their locants in a numbering slot:
// the position of an atom then ranks its locant, as for the monocycles.
std::vector<int> AtomsByLocant(const RingParent& r, size_t slot) {
    std::vector<size_t> order(r.atomList.Size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t x, size_t y) { return FusedLocantKey(r, slot, x) < FusedLocantKey(r, slot, y); });
    std::vector<int> atoms;
    for (size_t i : order)
        atoms.push_back(r.atomList[i]);
    return atoms;
}

int DoubleBondCount(const AtomSet& atoms) {
    int count = 0;
    for (int x = 1; x <= kMaxAtoms; ++x)
        for (int y = x + 1; y <= kMaxAtoms && atoms.Has(x); ++y)
            count += atoms.Has(y) && Bond(x, y) == 2;
    return count;
}

// The member's candidate numberings: every traversal for a carbocycle, the
// numberings of its own name for a heteromonocycle; then those that give its
// link atoms (the previous one first) the lowest locants.
bool MemberNumberings(Member& m) {
    std::vector<std::vector<int>> all;
    if (m.record->ringClass == kDictionaryFused) {
        for (size_t slot = 0; slot < m.record->numberings.size(); ++slot) {
            if (m.record->numberings[slot][0].number == 0) break;
            all.push_back(AtomsByLocant(*m.record, slot));
        }
    } else if (m.record->ringClass == kCarbocycle) {
        for (int a = 1; a <= kMaxAtoms; ++a)
            if (m.atoms.Has(a))
                for (std::vector<int>& t : Traversals(m.atoms, a))
                    all.push_back(t);
    } else {
        RingParent copy = *m.record;
        copy.assemblyFlag = 0;
        copy.chargedAtom = 0;
        // A heteromonocycle's link takes the lowest locant its heteroatoms
        // allow before its saturated positions do, a bridged member's before
        // its double bonds.
        const bool linkFirst = m.record->ringClass == kSmallHeteroMonocycle || DoubleBondCount(m.atoms) > 0;
        copy.attachmentAtom = linkFirst ? uint8_t(m.prevLink ? m.prevLink : m.nextLink) : 0;
        copy.next = nullptr;
        // A bridged member was numbered when it was filed, for its own
        // substituents: numbered again here, the link atoms deciding.
        if (m.record->ringClass != kSmallHeteroMonocycle) copy.name.Clear();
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
bool ChainMembers(const RingParent& a, std::vector<Member>& chain, int& linkOrder) {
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
            // Only two members may be joined by a double bond (bicyclohexylidene).
            if (Bond(ax, ay) != 1 && (Bond(ax, ay) != 2 || members.size() != 2)) return false;
            linkOrder = Bond(ax, ay);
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

// Keeps the candidates of the lowest score (scores[k] is candidate k's).
template <typename Score>
void KeepBest(const std::vector<Score>& scores, std::vector<std::vector<int>>& candidates) {
    const Score best = *std::min_element(scores.begin(), scores.end());
    std::vector<std::vector<int>> kept;
    for (size_t k = 0; k < candidates.size(); ++k)
        if (scores[k] == best) kept.push_back(candidates[k]);
    candidates = kept;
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
    KeepBest(sets, candidates);
}

// The outer-bond criterion: the numberings that put the atoms bonded to
// the rest of the structure (one entry per bond) into the earliest members,
// most of them in member 1, then at the lowest member-local locants.
void KeepLowestOuterBonds(const RingParent& a, size_t unit, int partner, std::vector<std::vector<int>>& candidates) {
    const EngineState& s = Engine();
    const AtomSet assembly = AtomSetOf(a.atomList);
    using Score = std::pair<std::vector<int>, std::vector<std::pair<int, int>>>;
    std::vector<Score> scores;
    for (const std::vector<int>& c : candidates) {
        Score score;
        score.first.assign(9, 0);
        for (size_t p = 0; p < c.size(); ++p)
            for (int b = 1; b <= s.AtomCount; ++b)
                if (!assembly.Has(b) && b != partner && Bond(c[p], b)) {
                    const int member = int(p / unit);
                    if (member < 9) --score.first[size_t(member)]; // more entries rank first
                    score.second.push_back({int(p % unit) + 1, member + 1});
                }
        std::sort(score.second.begin(), score.second.end());
        scores.push_back(score);
    }
    KeepBest(scores, candidates);
}

// The attachment of a prefix first: the numberings that put the ring atom
// carrying the free valence into the earliest member, then at the lowest
// member-local locant.
void KeepLowestAttachment(size_t unit, int attachment, std::vector<std::vector<int>>& candidates) {
    std::vector<std::pair<int, int>> keys;
    for (const std::vector<int>& c : candidates) {
        const int p = LocantOf(c, attachment);
        keys.push_back(p ? std::pair<int, int>{int(size_t(p - 1) / unit), int(size_t(p - 1) % unit)}
                         : std::pair<int, int>{9, 0});
    }
    KeepBest(keys, candidates);
}

// A double bond of a member in a numbering: its lower locant, the far
// locant of a bond that does not join two successive positions (0 when it
// does: "1(6)" in a ring numbered away from the bond), and the member.
struct BondLocant {
    int locant = 0, far = 0, member = 0;
    auto operator<=>(const BondLocant&) const = default;
};

// The double bonds of every member in a numbering, member after member,
// each member's along its numbering.
std::vector<BondLocant> DoubleBondLocants(const std::vector<int>& numbering, size_t unit) {
    std::vector<BondLocant> out;
    for (size_t base = 0; base + unit <= numbering.size(); base += unit)
        for (size_t k = 1; k < unit; ++k) {
            const int atom = numbering[base + k - 1];
            const int member = int(base / unit) + 1;
            if (Bond(atom, numbering[base + k]) == 2) out.push_back({int(k), 0, member});
            for (size_t j = k + 2; j <= unit; ++j)
                if (Bond(atom, numbering[base + j - 1]) == 2) out.push_back({int(k), int(j), member});
        }
    return out;
}

// The unsaturation criterion: the numberings with the most double bonds in
// member 1, then member 2, ..., then the lowest locants member by member.
void KeepLowestDoubleBonds(size_t unit, std::vector<std::vector<int>>& candidates) {
    using Score = std::pair<std::vector<int>, std::vector<BondLocant>>;
    std::vector<Score> scores;
    for (const std::vector<int>& c : candidates) {
        Score score{std::vector<int>(9, 0), DoubleBondLocants(c, unit)};
        for (const BondLocant& b : score.second)
            if (b.member <= 9) --score.first[size_t(b.member - 1)]; // more entries rank first
        scores.push_back(score);
    }
    KeepBest(scores, candidates);
}

// "-1,1'-diene", "-5,5'-diene", "-1(6)-ene": the members' double bonds in
// the chosen numbering, each member's locants with its primes.
std::string DoubleBondEnding(const std::vector<BondLocant>& bonds) {
    const EngineState& s = Engine();
    std::string out = "-";
    for (const BondLocant& b : bonds) {
        const std::string primes(size_t(b.member - 1), '\'');
        if (out.size() > 1) out += ',';
        out += std::to_string(b.locant) + primes;
        if (b.far) out += char(0xC8) + std::to_string(b.far) + primes + char(0xC9);
    }
    out += '-';
    if (bonds.size() > 1) out += s.NumeralPrefix[std::min<size_t>(bonds.size(), 44)].Str();
    return out + "ene";
}

enum class MemberKind {
    kBenzene,
    kCycloalkane,
    kHeteromonocycle,
    kBicyclo,
    kTricyclo,
    kAdamantane,
    kSpiro,
    kHeteroBridged, // von Baeyer and spiro members with heteroatoms, cited by their own names
    kFused,
    kOther
};

MemberKind KindOf(const RingParent& m) {
    if (m.tripleBonds) return MemberKind::kOther;
    switch (m.ringClass) {
    case kCarbocycle:
        if (m.atomList.Size() == 6 && m.doubleBonds == 3) return MemberKind::kBenzene;
        return MemberKind::kCycloalkane;
    case kSmallHeteroMonocycle:
        return MemberKind::kHeteromonocycle;
    case kBridgedBicycle:
        return MemberKind::kBicyclo;
    case kDictionaryFused:
        // Fused members named in their mancude form; their saturated
        // positions become the assembly's hydro prefixes.
        return m.mancude == 1 ? MemberKind::kFused : MemberKind::kOther;
    case kSpiro:
        return MemberKind::kSpiro;
    case kBridgedHeteroBicycle:
    case kBridgedHeteroTricycle:
    case kHeteroSpiro:
        return m.doubleBonds == 0 ? MemberKind::kHeteroBridged : MemberKind::kOther;
    case kBridgedTricycle:
        return m.name.View().find("adamantane") != std::string_view::npos ? MemberKind::kAdamantane
                                                                           : MemberKind::kTricyclo;
    default:
        return MemberKind::kOther;
    }
}

// The size stem of a carbocyclic member: hex, hept for five atoms and more,
// prop, but below.
std::string SizeStem(size_t size) {
    const EngineState& s = Engine();
    if (size > 4) return std::string(s.NumeralPrefix[size].View().substr(0, s.NumeralPrefix[size].Size() - 1));
    return std::string(s.AlkaneStem[size].View());
}

// The von Baeyer descriptor of a bridged member's name, "2.2.1]" from
// "bicyclo[2.2.1]heptane"; empty when the name has none.
std::string BridgeDescriptor(const RingParent& m, std::string_view head) {
    const std::string name = m.name.Str();
    const size_t at = name.find(head);
    if (at == std::string::npos) return {};
    const size_t close = name.find(']', at + head.size());
    return close == std::string::npos ? std::string{} : name.substr(at + head.size(), close - at - head.size() + 1);
}

// The name stem of the assembly: multiplier, member name and ending
// ("biphenyl", "bicyclohexylidene", "[2,2']" comes in front later); empty
// when the members' kind is not named here.
// Moves the lambda designations of a member's stem ("1λ6-thiophene") into
// lambda, each locant with the member's primes, entries ended by ",".
bool TakeLambdaLocants(std::string& stem, size_t primes, std::string& lambda) {
    for (size_t mark = stem.find(char(mark::kLambda)); mark != std::string::npos; mark = stem.find(char(mark::kLambda))) {
        size_t from = mark;
        while (from > 0 && stem[from - 1] >= '0' && stem[from - 1] <= '9')
            --from;
        const size_t close = stem.find('"', mark);
        if (from == mark || close == std::string::npos) return false;
        lambda += stem.substr(from, mark - from) + std::string(primes, '\'') + stem.substr(mark, close + 1 - mark) + ",";
        size_t end = close + 1;
        if (end < stem.size() && (stem[end] == '-' || stem[end] == ',')) ++end;
        if (from > 0 && stem[from - 1] == ',') --from;
        stem.erase(from, end - from);
    }
    return true;
}

// A member stem the assembly name can carry: a lower-case name, led by its
// own locants in brackets ("[1,3]dioxane") or not.
bool PlainHeteroStem(std::string_view stem) {
    if (stem.starts_with('[')) {
        const size_t close = stem.find(']');
        if (close == std::string_view::npos || stem.substr(1, close - 1).find_first_not_of("0123456789,") !=
                                                    std::string_view::npos)
            return false;
        stem.remove_prefix(close + 1);
    }
    return !stem.empty() && stem.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string_view::npos;
}

std::string AssemblyStem(MemberKind kind, const RingParent& m1, size_t n, int linkOrder, std::string_view hetero) {
    const EngineState& s = Engine();
    const std::string ending = n == 2 ? (linkOrder == 2 ? "ylidene" : "yl") : "ane";
    std::string name = s.AssemblyMultiplier[n].Str();
    switch (kind) {
    case MemberKind::kBenzene:
        return name + "phenyl";
    case MemberKind::kCycloalkane:
        return name + "cyclo" + SizeStem(m1.atomList.Size()) + ending;
    case MemberKind::kBicyclo:
    case MemberKind::kTricyclo: {
        const char* head = kind == MemberKind::kBicyclo ? "bicyclo[" : "tricyclo[";
        const std::string descriptor = BridgeDescriptor(m1, head);
        if (descriptor.empty()) return {};
        return name + "[" + head + descriptor + SizeStem(m1.atomList.Size()) + ending + "]";
    }
    case MemberKind::kSpiro: {
        const std::string descriptor = BridgeDescriptor(m1, "spiro[");
        if (descriptor.empty()) return {};
        return name + "[spiro[" + descriptor + SizeStem(m1.atomList.Size()) + ending + "]";
    }
    case MemberKind::kHeteroBridged: {
        // "7-oxa-bicyclo[2.2.1]heptane": the member's saturated name without
        // its ending, in brackets.
        std::string own = m1.name.Str();
        if (own.size() < 4 || !own.ends_with("ane") ||
            own.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-,.[]") != std::string::npos)
            return {};
        own.resize(own.size() - 3);
        return name + "[" + own + ending + "]";
    }
    case MemberKind::kAdamantane:
        // The members' stem is adamant-: biadamantyl, teradamantane.
        return name + (n == 2 ? "adamant" + ending : std::string("adamantane"));
    case MemberKind::kHeteromonocycle: {
        // A stem with its own locants ("[1,3]dioxane") is bracketed:
        // bi[[1,3]dioxanyl].
        const bool bracketed = hetero.front() == '[';
        std::string stem(hetero);
        if (n == 2) {
            if (stem.back() == 'e') stem.pop_back();
            stem += ending;
        }
        return name + (bracketed ? "[" + stem + "]" : stem);
    }
    case MemberKind::kFused: // named from the members' numberings
    case MemberKind::kOther:
        break;
    }
    return {};
}

// The dictionary name of a fused member, as the assembly cites it; empty
// when it holds marks that are not written here.
std::string FusedMemberName(const RingParent& m) {
    const std::string name = (m.givenName.Empty() ? m.name : m.givenName).Str();
    if (name.empty() || name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-,[]") != std::string::npos)
        return {};
    return name;
}

// The hydro prefix of the members in the order of the chosen numbering
// (whose first atoms of each member tell the member).
bool MemberHydroPrefix(const RingParent& a, const std::vector<Member>& chain, const std::vector<MemberHydrogen>& sets,
                       const std::vector<int>& numbering, size_t unit, NamePart& out) {
    std::vector<const RingParent*> members;
    std::vector<MemberHydrogen> ordered;
    for (size_t p = 0; p < numbering.size(); p += unit)
        for (size_t k = 0; k < chain.size() && k < sets.size(); ++k)
            if (chain[k].atoms.Has(numbering[p])) {
                members.push_back(chain[k].record);
                ordered.push_back(sets[k]);
            }
    if (members.size() != chain.size()) return false;
    return AssemblyHydroPrefix(a, members, ordered, out);
}

// Fused members (binaphthalenyl, biquinolinyl): the chosen direction's atoms
// become the assembly's atom list, member after member, and each numbering
// gives every atom its member's locant (number and letter), the primes
// following from the member; the name is the member's, with "yl" for two
// members and the multiplier in front.
bool FinishFusedAssembly(RingParent& a, const std::vector<Member>& chain, const std::vector<Member>& reversed,
                         std::vector<std::vector<int>> candidates, size_t unit, int linkOrder,
                         const AssemblyPrefix* prefix, const std::vector<MemberHydrogen>& sets) {
    const std::vector<Member>& way = reversed.front().atoms.Has(candidates[0][0]) ? reversed : chain;
    std::erase_if(candidates, [&](const std::vector<int>& c) { return !way.front().atoms.Has(c[0]); });
    const RingParent& m1 = *way.front().record;
    std::vector<LocantPair> byRank;
    {
        std::vector<size_t> order(m1.atomList.Size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](size_t x, size_t y) { return FusedLocantKey(m1, 0, x) < FusedLocantKey(m1, 0, y); });
        for (size_t i : order)
            byRank.push_back(m1.numberings[0][i]);
    }
    const std::string member = FusedMemberName(m1);
    if (member.empty() || byRank.size() != unit) return false;
    a.atomList.Clear();
    for (int atom : candidates[0])
        a.atomList.Push(uint8_t(atom));
    for (size_t slot = 0; slot < a.numberings.size(); ++slot)
        a.numberings[slot] = NumberingTable{};
    for (size_t slot = 0; slot < candidates.size() && slot < kMaxAssemblyNumberings; ++slot)
        for (size_t i = 0; i < a.atomList.Size() && i < size_t(kMaxChain); ++i) {
            const size_t base = i / unit * unit;
            const auto at = std::find(candidates[slot].begin() + long(base), candidates[slot].begin() + long(base + unit),
                                      int(a.atomList[i]));
            a.numberings[slot][i] = byRank[size_t(at - candidates[slot].begin()) - base];
        }
    a.alternatives = candidates.size() > 1 ? 1 : 0;
    a.ambiguous = a.alternatives;
    // The members' own fusion atoms would prime the locants twice.
    a.junctionAtoms.Clear();

    const EngineState& s = Engine();
    const size_t n = way.size();
    std::string name = member;
    if (n == 2) {
        if (name.back() == 'e') name.pop_back();
        name += linkOrder == 2 ? "ylidene" : "yl";
    }
    const bool wrap = name.find('[') != std::string::npos || (name[0] >= '0' && name[0] <= '9') ||
                      name.starts_with("di");
    name = s.AssemblyMultiplier[n].Str() + (wrap ? "[" + name + "]" : name);
    std::string locants;
    for (size_t k = 0; k + 1 < n; ++k) {
        if (k) locants += ';';
        locants += AtomLocant(way[k].nextLink, kRingLocant, s.RingParentList).Str() + "," +
                   AtomLocant(way[k + 1].prevLink, kRingLocant, s.RingParentList).Str();
    }
    NamePart hydroText;
    if (!MemberHydroPrefix(a, chain, sets, candidates[0], unit, hydroText)) return false;
    const std::string hydro = hydroText.Str();
    std::string first = "[" + locants + "]" + name;
    std::string second = locants + "-" + name;
    if (!JoinAssemblyHydroPrefix(hydro, first, second)) return false;
    if (second.size() + 8 > NamePart::kMax) return false;
    a.name.Assign(first);
    a.secondName.Assign(second);
    if (!prefix) return true;
    for (NamePart* text : {&a.name, &a.secondName}) {
        AppendLocantYl(*text, prefix->order, prefix->attachment);
        text->Insert(0, 0xFB);
    }
    return true;
}

} // namespace

bool NameRingAssembly(RingParent& a, const AtomSet* principal, const AssemblyPrefix* prefix) {
    EngineState& s = Engine();
    if (!a.assemblyFlag || a.tripleBonds) return false;
    const bool charged = s.ChargedAtom && AtomSetOf(a.atomList).Has(s.ChargedAtom);
    std::vector<Member> chain;
    int linkOrder = 1;
    if (!ChainMembers(a, chain, linkOrder)) return false;
    const RingParent& m1 = *chain.front().record;
    const size_t n = chain.size(), size = m1.atomList.Size();
    const MemberKind kind = KindOf(m1);
    if (kind == MemberKind::kOther) return false;
    // A charged atom: heteromonocycle members of a parent, "-1-ium".
    if (charged && (kind != MemberKind::kHeteromonocycle || prefix)) return false;
    // Heteromonocycles and fused members cite their saturated positions as
    // hydro prefixes; carbocycle and bridged members their double bonds
    // ("bicyclohexyl-1-ene"), which von Baeyer and spiro members cited by
    // their own names cannot carry.
    const bool hydroMembers = kind == MemberKind::kHeteromonocycle || kind == MemberKind::kFused;
    const bool bondMembers = kind == MemberKind::kCycloalkane || kind == MemberKind::kBicyclo ||
                             kind == MemberKind::kTricyclo || kind == MemberKind::kSpiro;
    for (const Member& m : chain)
        if ((!hydroMembers && !bondMembers && m.record->doubleBonds != m1.doubleBonds) || KindOf(*m.record) != kind)
            return false;
    std::vector<MemberHydrogen> sets(hydroMembers ? chain.size() : 0);
    AtomSet saturated;
    for (size_t k = 0; k < sets.size(); ++k) {
        AtomSet links, otherLinks;
        if (chain[k].prevLink) links.Add(chain[k].prevLink);
        if (chain[k].nextLink) links.Add(chain[k].nextLink);
        if (k) otherLinks.Add(chain[k - 1].nextLink);
        if (k + 1 < chain.size()) otherLinks.Add(chain[k + 1].prevLink);
        if (!MemberHydrogenSets(*chain[k].record, links, otherLinks, sets[k]) || s.ErrorFlag) return false;
        for (int x = 1; x <= kMaxAtoms; ++x)
            if (sets[k].saturated.Has(x)) saturated.Add(x);
    }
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
    std::vector<int> start;
    Combine(*chosen, 0, start, candidates);
    if (links[0] == links[1]) Combine(reversed, 0, start, candidates);
    // The stem of a heteromonocycle member: its own name without hydro
    // prefixes and without its lambda locants, which go in front of the
    // assembly's locants with the member's primes; alike in every member.
    std::string hetero, lambda;
    if (kind == MemberKind::kHeteromonocycle) {
        for (size_t k = 0; k < chosen->size(); ++k) {
            const size_t at = size_t(std::find_if(chain.begin(), chain.end(), [&](const Member& m) {
                                         return m.record == (*chosen)[k].record;
                                     }) - chain.begin());
            std::string stem = sets[at].stem;
            if (!TakeLambdaLocants(stem, k, lambda) || (k && stem != hetero)) return false;
            hetero = stem;
        }
        if (!lambda.empty()) lambda.back() = '-';
        if (!PlainHeteroStem(hetero)) return false;
    }

    if (charged && !candidates.empty()) KeepLowestAttachment(size, s.ChargedAtom, candidates);
    if (prefix && !candidates.empty()) KeepLowestAttachment(size, prefix->attachment, candidates);
    if (principal && !candidates.empty()) KeepLowestPrincipalLocants(size, *principal, candidates);
    if (a.doubleBonds && !saturated.EmptyOfAtoms() && !candidates.empty())
        KeepLowestPrincipalLocants(size, saturated, candidates);
    if (bondMembers && !candidates.empty()) KeepLowestDoubleBonds(size, candidates);
    KeepLowestOuterBonds(a, size, prefix ? prefix->partner : 0, candidates);
    if (candidates.empty()) return false;
    if (kind == MemberKind::kFused) return FinishFusedAssembly(a, chain, reversed, candidates, size, linkOrder, prefix, sets);
    for (size_t slot = 0; slot < a.numberings.size(); ++slot)
        a.numberings[slot][0].number = 0;
    for (size_t slot = 0; slot < candidates.size() && slot < kMaxAssemblyNumberings; ++slot)
        for (size_t k = 0; k < candidates[slot].size() && k < size_t(kMaxChain); ++k)
            a.numberings[slot][k] = LocantPair{uint8_t(candidates[slot][k]), kBlankLetter};
    // More than one numbering left: the prefixes decide among them.
    a.alternatives = candidates.size() > 1 ? 1 : 0;
    a.ambiguous = a.alternatives;

    std::string name = AssemblyStem(kind, m1, n, linkOrder, hetero);
    if (name.empty()) return false;
    if (bondMembers) {
        const std::vector<BondLocant> bonds = DoubleBondLocants(candidates[0], size);
        if (!bonds.empty()) {
            // "tercyclohexan-1-ene", "bi[bicyclo[2.2.1]heptyl]-5,5'-diene".
            const bool bracketed = name.back() == ']';
            if (bracketed) name.pop_back();
            if (bonds.size() == 1 && name.back() == 'e') name.pop_back();
            if (bracketed) name += ']';
            name += DoubleBondEnding(bonds);
        }
    }
    NamePart hydroText;
    if (!sets.empty() && !MemberHydroPrefix(a, chain, sets, candidates[0], size, hydroText)) return false;
    const std::string hydro = hydroText.Str();
    std::string locants = LocantSet(*chosen);
    if ((kind == MemberKind::kBenzene || kind == MemberKind::kCycloalkane) && locants == "1,1'") locants.clear();
    std::string first = lambda + (locants.empty() ? name : "[" + locants + "]" + name);
    std::string second = lambda + (locants.empty() ? name : locants + "-" + name);
    if (!JoinAssemblyHydroPrefix(hydro, first, second)) return false;
    if (second.size() > NamePart::kMax) return false;
    a.name.Assign(first);
    a.secondName.Assign(second);
    if (charged) {
        // The ending counts the charged atom's bonds in its own ring, not
        // its link to the next member ([1,4']bipyridinyl-1-ium).
        AtomSet over = AtomSetOf(a.atomList);
        for (const Member& m : chain)
            if (!m.atoms.Has(s.ChargedAtom))
                for (int x = 1; x <= kMaxAtoms; ++x)
                    if (m.atoms.Has(x) && Bond(x, s.ChargedAtom)) over.Remove(x);
        OniumSuffix(over, a.name);
        OniumSuffix(over, a.secondName);
    }
    if (!prefix) return true;
    // A prefix: "-4-yl" after the name, cited in parentheses when the name
    // begins with its locant set.
    for (NamePart* text : {&a.name, &a.secondName}) {
        if (text->Size() + 8 > NamePart::kMax) return false;
        AppendLocantYl(*text, prefix->order, prefix->attachment);
        const uint8_t lead = (*text)[0];
        text->Insert(0, lead == '[' || (lead >= '0' && lead <= '9') || !hydro.empty() ? 0xFB : 0xFC);
    }
    return true;
}

} // namespace tavlex
