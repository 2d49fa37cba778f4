// Substituent chains: the chain through the carbon at which a branch hangs
// on its parent, chosen by length, multiple bonds, double bonds, their
// locants and the substituted positions; numbered from the attachment (or,
// for substituents of "#" groups, in the direction that gives it the lower
// position); and the chain-end group folded into prefixes or left to the group.
#include <algorithm>
#include <memory>
#include <vector>

#include "naming/GroupPrefixes.h"
#include "naming/LocantServices.h"
#include "naming/NameTree.h"

namespace tavlex {

using namespace prefix;

namespace {

using Candidates = std::vector<std::unique_ptr<ChainCandidate>>;
using Live = std::vector<ChainCandidate*>;

constexpr uint8_t kHashChainMark = 13;

// The branch: the chain carbons connected to the start atom, with every
// atom bonded to each of them.
struct Branch {
    AtomSet part;
    std::vector<std::vector<int>> neighbours; // by atom number, filled for the part's atoms
};

Branch BranchOf(const AtomSet& chainCarbons, int a) {
    const int n = Engine().AtomCount;
    Branch g;
    g.neighbours.resize(size_t(n) + 1);
    g.part.Add(a);
    std::vector<int> queue = {a};
    for (size_t q = 0; q < queue.size(); ++q) {
        const int x = queue[q];
        for (int j = 1; j <= n; ++j) {
            if (!Bond(x, j)) continue;
            g.neighbours[size_t(x)].push_back(j);
            if (chainCarbons.Has(j) && !g.part.Has(j)) {
                g.part.Add(j);
                queue.push_back(j);
            }
        }
    }
    return g;
}

// The way back to root from every atom of the branch (0: not reached).
std::vector<int> PathsFrom(const Branch& g, int root) {
    std::vector<int> from(g.neighbours.size(), 0);
    std::vector<int> queue = {root};
    from[size_t(root)] = root;
    for (size_t q = 0; q < queue.size(); ++q)
        for (int j : g.neighbours[size_t(queue[q])])
            if (g.part.Has(j) && !from[size_t(j)]) {
                from[size_t(j)] = queue[q];
                queue.push_back(j);
            }
    return from;
}

// The path from root to b inside the branch (a tree of chain carbons).
AtomText PathTo(const std::vector<int>& from, int root, int b) {
    AtomText path;
    if (!from[size_t(b)]) return path;
    std::vector<int> back;
    for (int x = b; x != root; x = from[size_t(x)])
        back.push_back(x);
    back.push_back(root);
    if (back.size() > size_t(kMaxChain)) return path;
    for (auto it = back.rbegin(); it != back.rend(); ++it)
        path.Push(uint8_t(*it));
    return path;
}

void FillBonds(ChainCandidate& c) {
    c.bondCodes.Clear();
    for (size_t k = 0; k + 1 < c.atoms.Size(); ++k)
        c.bondCodes.Push(Bond(c.atoms[k], c.atoms[k + 1]));
}

void FillSubstituted(const Branch& g, ChainCandidate& c, int parentAtom) {
    c.substituted.Clear();
    AtomSet members;
    for (size_t k = 0; k < c.atoms.Size(); ++k)
        members.Add(c.atoms[k]);
    for (size_t k = 0; k < c.atoms.Size(); ++k) {
        uint8_t flag = 0;
        for (int j : g.neighbours[c.atoms[k]])
            flag = flag || (!members.Has(j) && j != parentAtom);
        c.substituted.Push(flag);
    }
}

struct Counts {
    int length = 0, multiple = 0, doubles = 0;
    bool operator==(const Counts&) const = default;
};

Counts CountsOf(const ChainCandidate& c) {
    Counts k;
    k.length = int(c.atoms.Size());
    if (k.length > 1)
        for (size_t i = 0; i < c.bondCodes.Size(); ++i) {
            k.multiple += c.bondCodes[i] > 1;
            k.doubles += c.bondCodes[i] == 2;
        }
    return k;
}

// Every path that improves or ties the best so far is collected; the live
// list keeps those equal to the final best on all three counts.
Live CollectChainCandidates(Candidates& all, const Branch& g, int a, bool hashMode, int parentAtom) {
    AtomText ends;
    ChainEndAtoms(g.part, ends);
    auto add = [&](AtomText atoms) {
        auto c = std::make_unique<ChainCandidate>();
        c->atoms = atoms;
        FillBonds(*c);
        if (hashMode) c->score = kHashChainMark;
        all.push_back(std::move(c));
    };
    if (ends.Size() <= 1) {
        AtomText single;
        single.Push(uint8_t(a));
        add(single);
    } else if (!hashMode) {
        const std::vector<int> from = PathsFrom(g, a);
        for (size_t e = 0; e < ends.Size(); ++e)
            if (ends[e] != a) add(PathTo(from, a, ends[e]));
    } else {
        for (size_t i = 0; i < ends.Size(); ++i) {
            const std::vector<int> from = PathsFrom(g, ends[i]);
            for (size_t j = i + 1; j < ends.Size(); ++j) {
                const AtomText path = PathTo(from, ends[i], ends[j]);
                for (size_t k = 0; k < path.Size(); ++k)
                    if (path[k] == a) {
                        add(path);
                        break;
                    }
            }
        }
    }
    Counts best;
    for (const auto& c : all) {
        const Counts k = CountsOf(*c);
        if (std::tie(k.length, k.multiple, k.doubles) > std::tie(best.length, best.multiple, best.doubles))
            best = k;
    }
    Live live;
    for (const auto& c : all)
        if (!c->atoms.Empty() && CountsOf(*c) == best) {
            FillSubstituted(g, *c, parentAtom);
            live.push_back(c.get());
        }
    return live;
}

// The locant list of each candidate for one criterion: bond positions whose
// value is in the set (bonds), or substituted positions; false when some
// candidate has none (the criterion then decides nothing).
bool ChainLocantLists(const Live& live, bool bonds, std::initializer_list<int> values,
                      std::vector<AtomText>& lists) {
    EngineState& s = Engine();
    lists.assign(live.size(), AtomText{});
    const size_t n = live.empty() ? 0 : live[0]->atoms.Size();
    for (size_t c = 0; c < live.size(); ++c) {
        const ChainCandidate& chain = *live[c];
        if (bonds) {
            for (size_t k = 1; k < n; ++k)
                if (OneOf(chain.bondCodes[k - 1], values)) lists[c].Push(uint8_t(k));
        } else {
            s.MultipleSubstitutionLocants = 0;
            for (size_t k = 1; k <= chain.atoms.Size(); ++k)
                if (chain.substituted[k - 1]) lists[c].Push(uint8_t(k));
            s.MultipleSubstitutionLocants = lists[c].Size() > 1;
        }
        if (lists[c].Empty()) return false;
    }
    return true;
}

// Keeps, in order, the candidates of the lowest list; true while several remain.
bool KeepLowest(Live& live, bool bonds, std::initializer_list<int> values) {
    std::vector<AtomText> lists;
    if (!ChainLocantLists(live, bonds, values, lists)) return live.size() > 1;
    const AtomText lowest = *std::min_element(lists.begin(), lists.end(), [](const AtomText& x, const AtomText& y) {
        return CompareTexts(x, y) < 0;
    });
    Live kept;
    for (size_t c = 0; c < live.size(); ++c)
        if (CompareTexts(lists[c], lowest) == 0) kept.push_back(live[c]);
    live.swap(kept);
    return live.size() > 1;
}

// The candidates whose substituted positions carry the most bonds.
bool KeepMostSubstituted(const Branch& g, Live& live) {
    auto score = [&](const ChainCandidate& c) {
        int bonds = 0;
        for (size_t k = 0; k < c.atoms.Size(); ++k)
            if (c.substituted[k]) bonds += int(g.neighbours[c.atoms[k]].size());
        return bonds;
    };
    int best = -1;
    for (ChainCandidate* c : live)
        best = std::max(best, score(*c));
    Live kept;
    for (ChainCandidate* c : live)
        if (score(*c) == best) kept.push_back(c);
    live.swap(kept);
    return live.size() > 1;
}

void BreakTies(const Branch& g, Live& live) {
    if (live.size() > 1 && KeepLowest(live, true, {2, 3}) && KeepLowest(live, true, {2}) &&
        KeepMostSubstituted(g, live))
        KeepLowest(live, false, {});
    live.resize(std::min<size_t>(live.size(), 1));
}

size_t PositionOf(const ChainCandidate& c, int atom) {
    for (size_t k = 0; k < c.atoms.Size(); ++k)
        if (c.atoms[k] == atom) return k;
    return c.atoms.Size();
}

const char* ChalcogenOxo(int atom) {
    switch (Elem(atom)) {
    case 8: return "%oxo";
    case 16: return "%thioxo";
    case 34: return "%selenoxo";
    case 52: return "%telluroxo";
    default: return nullptr;
    }
}

// The piece split off an imidic acid or carbonimidoyl group folded into the chain.
bool ImidoylPiece(const GroupRecord& r, int end, int nitrogen, GroupRecord& t) {
    if (InRange(r.groupClass, 8, 11)) {
        const int y = LastAtom(r, [&](int a) { return IsChalcogen(a) && Bond(a, end) == 1; });
        if (!y) return false;
        SetAtoms(t, {y});
        const bool linked = Neighbours(y) > 1;
        switch (Elem(y)) {
        case 8: SetName(t, linked ? "%oxy" : "%hydroxy"); break;
        case 16: SetName(t, linked ? std::string("%\xFC") + "sulfanyl" : "%mercapto"); break;
        case 34: SetName(t, std::string("%\xFC") + "selanyl"); break;
        default: SetName(t, std::string("%\xFC") + "tellanyl"); break;
        }
        return true;
    }
    std::vector<int> rest;
    for (int a : AtomsOf(r))
        if (a != nitrogen && a != end) rest.push_back(a);
    if (rest.empty()) return false;
    SetAtoms(t, rest);
    SetName(t, rest.size() == 1 ? HalogenPrefix(rest[0]) : CarbonimidoylLigandName(r));
    return true;
}

// True when the group holding the chain's last atom was folded into the chain.
bool FoldInto(TreeBuilder& b, GroupRecord& r, int end) {
    if (AtomCount(r) != 2 && !OneOf(r.groupClass, {8, 9, 10, 11, 127, 173, 175})) return false;
    for (int x : AtomsOf(r)) {
        if (IsChalcogen(x) && Bond(x, end) == 2) {
            SetName(r, ChalcogenOxo(x));
            SetAtoms(r, {x});
            r.groupClass = 0;
            b.groupAtoms.Remove(end);
            return true;
        }
        if (Elem(x) != 7 || Bond(x, end) != 2) continue;
        b.groupAtoms.Remove(end);
        const int code = r.groupClass;
        if (code == 175) {
            SetName(r, AttachmentCount(r) ? "%oxyimino" : "%hydroxyimino");
            SetAtoms(r, {x, LastAtom(r, [](int a) { return Elem(a) == 8; })});
            ClearCodes(r);
        } else if (InRange(code, 8, 11) || code == 127) {
            GroupRecord t;
            const bool piece = ImidoylPiece(r, end, x, t);
            SetName(r, "imine!imino");
            SetAtoms(r, {x});
            ClearCodes(r);
            if (piece) Append(t);
        }
        return true;
    }
    return false;
}

void FoldChainEndGroup(TreeBuilder& b, ChainCandidate& c) {
    const int end = c.atoms.Back();
    GroupRecord* r = GroupRecordOfAtom(end, Engine().GroupList);
    if (!r || FoldInto(b, *r, end)) return;
    c.atoms.PopBack();
    c.substituted.PopBack();
    c.bondCodes.PopBack();
    if (!c.substituted.Empty()) c.substituted.At(c.substituted.Size() - 1) = 1;
}

} // namespace

ChainCandidate ReverseChain(const ChainCandidate& c) {
    ChainCandidate r = c;
    r.next = nullptr;
    r.atoms.Clear();
    r.bondCodes.Clear();
    r.substituted.Clear();
    for (size_t k = c.atoms.Size(); k-- > 0;) {
        r.atoms.Push(c.atoms[k]);
        r.substituted.Push(c.substituted[k]);
    }
    for (size_t k = c.bondCodes.Size(); k-- > 0;)
        r.bondCodes.Push(c.bondCodes[k]);
    return r;
}

ChainCandidate* SelectSubstituentChain(TreeBuilder& b, int a, bool hashMode, int parentAtom) {
    const Branch g = BranchOf(b.chainCarbons, a);
    Candidates all;
    Live live = CollectChainCandidates(all, g, a, hashMode, parentAtom);
    BreakTies(g, live);
    if (live.empty()) return nullptr;
    auto chosen = std::make_unique<ChainCandidate>(*live[0]);
    chosen->next = nullptr;
    if (chosen->atoms.Size() > 1 && hashMode) {
        ChainCandidate reversed = ReverseChain(*chosen);
        const size_t p = PositionOf(*chosen, a), q = PositionOf(reversed, a);
        if (q == p) {
            Live pair = {chosen.get(), &reversed};
            BreakTies(g, pair);
            if (pair[0] == &reversed) *chosen = reversed;
        } else if (q < p) {
            *chosen = reversed;
        }
    }
    if (b.groupAtoms.Has(chosen->atoms.Back())) FoldChainEndGroup(b, *chosen);
    return chosen.release();
}

} // namespace tavlex
