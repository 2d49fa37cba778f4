// The parent of the name and the principal chain (IUPAC rules C-13.11 and
// C-13.12: most principal groups, then the chain criteria of rule C-13.11 b-g:
// the senior ring or chain, the longest chain, most multiple bonds, lowest
// locants of the principal groups, of the multiple bonds, of the substituents).
#include <algorithm>
#include <vector>

#include "naming/GroupPerception.h"
#include "naming/LocantServices.h"
#include "naming/ParentSelection.h"
#include "naming/PathServices.h"
#include "naming/StructureChecks.h"

namespace tavlex {

namespace {

// Atom number 0 and numbers above kMaxAtoms give element 0, which equals none of the elements
// tested here, so callers can pass an unset group slot without a check of their own.
uint8_t ElementOf(int atom) {
    return atom >= 1 && atom <= kMaxAtoms ? Engine().AtomElement[size_t(atom)] : uint8_t(0);
}

// The count is capped at 7 here and wherever attachments are walked, as atomCount is capped at 11,
// so that a larger stored count does not run the loop past those slots.
bool IsAttachment(const GroupRecord& g, int atom) {
    for (int i = 0; i < std::min<int>(g.attachmentCount, 7); ++i)
        if (g.attachments[size_t(i)] == atom) return true;
    return false;
}

bool InList(const AtomText& list, int atom) {
    for (size_t i = 0; i < list.Size(); ++i)
        if (list[i] == atom) return true;
    return false;
}

// The principal groups: the first m records of GroupList.
std::vector<GroupRecord*> PrincipalGroups() {
    const EngineState& s = Engine();
    std::vector<GroupRecord*> out;
    if (!s.GroupList) return out;
    // A multiplicity of 0 still yields one principal group, and a list shorter than the
    // multiplicity yields fewer. The result relies on GroupList having the principal records at
    // its head.
    const int m = std::max<int>(1, s.GroupList->multiplicity);
    for (GroupRecord* g = s.GroupList; g && int(out.size()) < m; g = g->next)
        out.push_back(g);
    return out;
}

// Working state of one SelectParent call. The ring and chain tables only borrow their pointers:
// chains point into ChainCandidateList and rings into RingParentList. The component list is the
// one thing the destructor frees. Both tables are packed from the front and end at the first null,
// so whoever drops an entry must close the gap.
struct Selection {
    RingCandidates rings{};
    int ringCount = 0;
    CandidateSlots chains{};
    int chainCount = 0;
    AtomSet chainAtoms;          // skeleton carbons outside rings
    AtomSet principalGroupAtoms; // atoms of the principal groups
    AtomSetNode* components = nullptr;
    // Numbering direction settled for a chain: 0 is still open, 1 counts from the first atom, 2
    // from the last. It outlives a single criterion, so a later one cannot turn the chain round
    // again.
    std::vector<std::pair<ChainCandidate*, uint8_t>> directions;
    bool amineTest = true;

    ~Selection() { FreeAtomSetList(components); }

    // Rings beyond kRingCandidateSlots are dropped without an error.
    void AddRing(RingParent* r) {
        if (ringCount < kRingCandidateSlots) rings[size_t(ringCount++)] = r;
    }
    void ClearRings() {
        rings.fill(nullptr);
        ringCount = 0;
    }
    void ClearChains() {
        chains.fill(nullptr);
        chainCount = 0;
        directions.clear();
    }
    // Counts up to the first null. The tie steps shrink the table without touching chainCount, so
    // the count has to be taken afresh after them.
    int LiveChains() const {
        int n = 0;
        while (n < kCandidateSlots && chains[size_t(n)])
            ++n;
        return n;
    }
    int LiveRings() const {
        int n = 0;
        while (n < kRingCandidateSlots && rings[size_t(n)])
            ++n;
        return n;
    }
    // An unknown chain is entered with direction 0. The reference points into a vector and holds
    // only until the next call that adds a chain.
    uint8_t& Direction(ChainCandidate* c) {
        for (auto& d : directions)
            if (d.first == c) return d.second;
        directions.emplace_back(c, 0);
        return directions.back().second;
    }
};

bool PrincipalAmineAt(int atom) {
    for (const GroupRecord* g : PrincipalGroups())
        if (GroupNitrogenSinglyBonded(atom, *g)) return true;
    return false;
}

// Counts entries, not distinct atoms: with PrincipalAtoms 3, 3, 5 the result for atom 3 is 2, so a
// carbon that carries two groups weighs twice. For class 193 with the amine test on, an atom
// counts only if a principal group's own nitrogen is singly bonded to it.
int HitsOn(int atom, bool amineTest) {
    const EngineState& s = Engine();
    if (amineTest && s.GroupList && s.GroupList->groupClass == 193 && !PrincipalAmineAt(atom)) return 0;
    int n = 0;
    for (size_t i = 0; i < s.PrincipalAtoms.Size(); ++i)
        n += s.PrincipalAtoms[i] == atom;
    return n;
}

// The table and the directions hold pointers into the candidate list, so they must be emptied
// together with it. Any new selection then has to start with SplitComponents, because the
// components go too.
void FreeChainLists(Selection& sel) {
    EngineState& s = Engine();
    FreeChainCandidatesExcept(s.ChainCandidateList, nullptr);
    FreeAtomSetList(sel.components);
    sel.ClearChains();
}

// Paths inside one chain component: the neighbours of each member, and from
// one end a breadth-first tree that gives the path to every other end.
struct ComponentPaths {
    std::vector<std::vector<int>> neighbours = std::vector<std::vector<int>>(kMaxAtoms + 1);
    std::vector<int> pred = std::vector<int>(kMaxAtoms + 1, 0);
    int from = 0;

    explicit ComponentPaths(const AtomSet& part) {
        for (int a = 1; a <= kMaxAtoms; ++a) {
            if (!part.Has(a)) continue;
            for (int b = 1; b <= kMaxAtoms; ++b)
                if (b != a && part.Has(b) && Bond(a, b)) neighbours[size_t(a)].push_back(b);
        }
    }
    void From(int start) {
        from = start;
        // In pred, 0 means not reached. The start is entered as its own predecessor, which marks
        // it as visited and keeps the search from entering it again.
        std::fill(pred.begin(), pred.end(), 0);
        std::vector<int> queue{start};
        pred[size_t(start)] = start;
        for (size_t q = 0; q < queue.size(); ++q)
            for (int b : neighbours[size_t(queue[q])])
                if (!pred[size_t(b)]) {
                    pred[size_t(b)] = queue[q];
                    queue.push_back(b);
                }
    }
    // Empty when the ends are not joined or the path would exceed 44 atoms
    // (ErrorCode 226).
    AtomText To(int to) const {
        // Valid only after From, whose start it uses. The predecessors lead from the far end back
        // to the start, so the atoms are collected backwards and then turned round: with start 4,
        // pred[9] = 7 and pred[7] = 4, back holds 9, 7, 4 and the path is 4, 7, 9.
        AtomText path;
        if (!pred[size_t(to)]) return path;
        int back[kMaxAtoms + 1];
        int n = 0;
        for (int a = to; a != from && n < kMaxAtoms; a = pred[size_t(a)])
            back[n++] = a;
        back[n++] = from;
        if (n > kMaxChain) {
            Fail(226);
            return path;
        }
        for (int i = n; i > 0; --i)
            path.Push(uint8_t(back[i - 1]));
        return path;
    }
};

// Code i belongs to the bond between atoms i and i + 1, so there is one code fewer than atoms and
// none for a single carbon. The bond locants depend on this offset.
void FillBondCodes(ChainCandidate& c) {
    c.bondCodes.Clear();
    for (size_t i = 0; i + 1 < c.atoms.Size(); ++i)
        c.bondCodes.Push(Bond(c.atoms[i], c.atoms[i + 1]));
}

// One flag per chain atom, in chain order: 1 when some neighbour is neither in the chain nor an
// atom of a principal group. The principal groups are left out because they are cited by the
// parent and would otherwise count as substituents.
void FillSubstituentFlags(ChainCandidate& c, const AtomSet& principalGroupAtoms) {
    const EngineState& s = Engine();
    c.substituted.Clear();
    for (size_t i = 0; i < c.atoms.Size(); ++i) {
        uint8_t flag = 0;
        for (int b = 1; b <= s.AtomCount && !flag; ++b)
            if (Bond(c.atoms[i], b) && !InList(c.atoms, b) && !principalGroupAtoms.Has(b)) flag = 1;
        c.substituted.Push(flag);
    }
}

int MultipleBonds(const ChainCandidate& c, int fromCode) {
    int n = 0;
    for (size_t i = 0; i < c.bondCodes.Size(); ++i)
        n += c.bondCodes[i] > fromCode && (fromCode == 1 || c.bondCodes[i] == 2);
    return n;
}

// Keeps, in order, the table entries of the largest value.
template <typename F> void KeepLargest(CandidateSlots& table, F value) {
    // Values 5, 7, 7, 4 leave the second and third entries in slots 0 and 1 and null in the rest.
    // The value function runs twice on each entry and must give the same answer both times.
    // Packing in place works because kept never passes i. The tail has to be nulled, since the
    // live count stops at the first null.
    int live = 0;
    while (live < kCandidateSlots && table[size_t(live)])
        ++live;
    if (live < 2) return;
    int best = -1;
    for (int i = 0; i < live; ++i)
        best = std::max(best, value(*table[size_t(i)]));
    int kept = 0;
    for (int i = 0; i < live; ++i)
        if (value(*table[size_t(i)]) == best) table[size_t(kept++)] = table[size_t(i)];
    for (int i = kept; i < live; ++i)
        table[size_t(i)] = nullptr;
}

void PreferLongestThenMostDoubleBonds(CandidateSlots& table) {
    KeepLargest(table, [](const ChainCandidate& c) { return int(c.atoms.Size()); });
    KeepLargest(table, [](const ChainCandidate& c) { return MultipleBonds(c, 2); });
}

// Builds the candidate chains as paths between pairs of component ends, scores each by its
// principal hits and narrows the table in steps. With PrincipalChainFlag set, a chain needs at
// least minHits hits and never fewer than one; without it each path is offered. The caller must
// have split the components first and emptied the candidate list, because the list is read as a
// whole when the table is filled.
void SelectPrincipalChains(Selection& sel, int minHits) {
    EngineState& s = Engine();
    int best = 0;
    int generated = 0;
    bool cut = false;
    // Paths are counted only when they get this far, so those rejected for too few hits do not use
    // up the limit. The first path past kMaxChainPaths sets cut, which ends all the loops. As best
    // rises, weaker candidates accepted earlier stay in the list and are sorted out when the table
    // is filled.
    auto offer = [&](ChainCandidate& c) {
        if (generated >= kMaxChainPaths) {
            cut = true;
            return;
        }
        ++generated;
        if (c.score >= best) {
            best = std::max<int>(best, c.score);
            AppendChainCandidate(s.ChainCandidateList, c);
        }
    };
    for (AtomSetNode* part = sel.components; part && !cut; part = part->next) {
        const AtomSet& m = part->set;
        if (s.PrincipalChainFlag) {
            int h = 0;
            for (int a = 1; a <= kMaxAtoms; ++a)
                if (m.Has(a)) h += HitsOn(a, sel.amineTest);
            // A path cannot have more hits than its whole component, so a component below the
            // minimum is skipped before any of its paths are built.
            if (h < minHits || h == 0) continue;
        }
        AtomText ends;
        ChainEndAtoms(m, ends);
        // A component with one end has no pair of ends to join, so its chain is that single
        // carbon, without bond codes.
        if (ends.Size() == 1) {
            ChainCandidate c;
            c.atoms.Push(ends[0]);
            c.score = uint8_t(HitsOn(ends[0], sel.amineTest));
            offer(c);
            continue;
        }
        ComponentPaths paths(m);
        for (size_t e1 = 0; e1 < ends.Size() && !cut; ++e1) {
            paths.From(ends[e1]);
            // Starting at e1 + 1 takes each pair of ends once. The opposite direction is not a
            // separate candidate; ChainLocantStrings weighs both ways of numbering.
            for (size_t e2 = e1 + 1; e2 < ends.Size() && !cut; ++e2) {
                ChainCandidate c;
                c.atoms = paths.To(ends[e2]);
                if (c.atoms.Empty()) continue;
                int h = 0;
                for (size_t i = 0; i < c.atoms.Size(); ++i)
                    h += HitsOn(c.atoms[i], sel.amineTest);
                if (s.PrincipalChainFlag && (h < minHits || h == 0)) continue;
                c.score = uint8_t(std::min(h, 255));
                FillBondCodes(c);
                offer(c);
            }
        }
    }
    // Into the table: the candidates of the best score, the first 35 only.
    sel.ClearChains();
    int taken = 0;
    bool more = cut;
    for (ChainCandidate* c = s.ChainCandidateList; c; c = c->next) {
        // With best at 0 no candidate has a hit and all of them qualify, which is the case for
        // structures without a principal group.
        if (best > 0 && c->score != best) {
            if (taken == kChainTableTaken) more = true;
            continue;
        }
        if (taken == kChainTableTaken) {
            more = true;
            continue;
        }
        sel.chains[size_t(taken++)] = c;
    }
    // The note needs both a full table and something left over. A search that was cut short but
    // filled fewer slots leaves it at 0.
    s.NoteFlags[1] = taken == kChainTableTaken && more ? 1 : 0;
    KeepLargest(sel.chains, [](const ChainCandidate& c) { return int(c.atoms.Size()); });
    KeepLargest(sel.chains, [](const ChainCandidate& c) { return MultipleBonds(c, 1); });
    PreferLongestThenMostDoubleBonds(sel.chains);
    // One-carbon chains alike: a plain methyl before the carbon of a group,
    // which the group's own prefix cites (a tree rooted at a carbamate's
    // carbon placed that carbon twice and the structure was refused), and a
    // methyl on a chalcogen before one on a nitrogen, whatever the drawing
    // order (methyl N-methylcarbamate is "methylcarbamoyloxymethane").
    KeepLargest(sel.chains, [](const ChainCandidate& c) {
        // Lengths are already equal at this point, so for longer chains each entry gets 0 and
        // nothing is dropped. Among single carbons, one on oxygen ranks 6 and one on nitrogen 2,
        // so the first stays; a carbon inside a group gets 0 and loses even to a methyl with no
        // such neighbour, which has 1.
        if (c.atoms.Size() != 1) return 0;
        const int a = c.atoms[0];
        for (const GroupRecord* g = Engine().GroupList; g; g = g->next)
            for (int i = 0; i < std::min<int>(g->atomCount, 11); ++i)
                if (g->atoms[size_t(i)] == a && !IsAttachment(*g, a)) return 0;
        int rank = 1;
        for (int b = 1; b <= Engine().AtomCount; ++b) {
            if (b == a || !Bond(a, b)) continue;
            switch (ElementOf(b)) {
            case 8: rank = std::max(rank, 6); break;
            case 16: rank = std::max(rank, 5); break;
            case 34: rank = std::max(rank, 4); break;
            case 52: rank = std::max(rank, 3); break;
            case 7: rank = std::max(rank, 2); break;
            default: break;
            }
        }
        return rank;
    });
    // The flags are filled only now, for the chains that survived, and the tie steps on
    // substituents read them. A chain put into the table by another way would need them as well.
    sel.chainCount = sel.LiveChains();
    for (int i = 0; i < sel.chainCount; ++i)
        FillSubstituentFlags(*sel.chains[size_t(i)], sel.principalGroupAtoms);
}

// Locant text of each chain for the criterion; ok false when a candidate has
// no locant at all (the criterion is then skipped).
bool ChainLocantStrings(Selection& sel, int mode, const AtomSet& set, CandidateTexts& texts) {
    // Mode 0 takes the atoms in the set, mode 1 the bonds whose code is in the set, and any other
    // mode the substituted atoms. Each chain is read from both ends unless its direction is
    // already settled, and the text that compares lower is kept.
    texts.fill(AtomText{});
    const int live = sel.LiveChains();
    for (int i = 0; i < live; ++i) {
        ChainCandidate& c = *sel.chains[size_t(i)];
        const size_t n = c.atoms.Size();
        AtomText forward, reverse;
        auto hit = [&](size_t p) { // p: 0-based position from the first atom
            switch (mode) {
            case 0:
                return set.Has(c.atoms[p]);
            case 1:
                return p + 1 < n && set.Has(c.bondCodes[p]);
            default:
                return c.substituted[p] != 0;
            }
        };
        for (size_t p = 0; p < n; ++p)
            if (hit(p)) forward.Push(uint8_t(p + 1));
        for (size_t r = 0; r < n; ++r) {
            // position r + 1 counted from the last atom
            const size_t p = mode == 1 ? n - 2 - r : n - 1 - r;
            // A chain of n atoms has n - 1 bonds. At r = n - 1 the unsigned subtraction above has
            // wrapped round, so the loop must end before p is used.
            if (mode == 1 && r + 1 >= n) break;
            if (hit(p)) reverse.Push(uint8_t(r + 1));
        }
        if (forward.Empty()) return false;
        uint8_t& direction = sel.Direction(&c);
        if (direction == 1)
            texts[size_t(i)] = forward;
        else if (direction == 2)
            texts[size_t(i)] = reverse;
        else {
            const int order = CompareTexts(forward, reverse);
            texts[size_t(i)] = order <= 0 ? forward : reverse;
            // Different texts settle the direction for the later criteria: principal locants 2
            // against 4 fix the forward count, and substituents are then read that way even if the
            // reverse would give them lower numbers. Equal texts leave the choice open for the
            // next criterion.
            if (order != 0) direction = order < 0 ? 1 : 2;
        }
    }
    return true;
}

// Chain ties: lowest locants of the principal groups, of multiple bonds, of
// double bonds, most substituted bonds, lowest substituent locants, then the
// most principal groups on the chain itself. Returns the kind after the tie.
int ResolveChainTie(Selection& sel, int kind) {
    // Each criterion runs only while the one before left a tie, so their order is their priority.
    // Directions settled on the way carry over to the next.
    EngineState& s = Engine();
    // As a set this drops repeats: a carbon with two principal groups gives its locant once,
    // although it counted twice in the score.
    AtomSet principal;
    for (size_t i = 0; i < s.PrincipalAtoms.Size(); ++i)
        principal.Add(s.PrincipalAtoms[i]);
    AtomSet multiple, doubles;
    multiple.Add(2);
    multiple.Add(3);
    doubles.Add(2);
    CandidateTexts texts;
    bool tied = true;
    bool ok = ChainLocantStrings(sel, 0, principal, texts);
    tied = SelectByLowestText(ok, texts, sel.chains);
    if (tied) tied = SelectByLowestText(ChainLocantStrings(sel, 1, multiple, texts), texts, sel.chains);
    if (tied) tied = SelectByLowestText(ChainLocantStrings(sel, 1, doubles, texts), texts, sel.chains);
    if (tied) tied = KeepBestCandidates(sel.chains, 1);
    if (tied) {
        ok = ChainLocantStrings(sel, 2, AtomSet{}, texts);
        tied = SelectByLowestText(ok, texts, sel.chains);
        if (tied) {
            s.NoteFlags[2] = ok ? 1 : 0;
            // Kinds 7, 8 and 10 are set only where PrincipalChainFlag is off, so there are no
            // principal groups to count on the chains.
            if (kind != 7 && kind != 8 && kind != 10) {
                const std::vector<GroupRecord*> groups = PrincipalGroups();
                for (int i = 0; i < sel.LiveChains(); ++i) {
                    ChainCandidate& c = *sel.chains[size_t(i)];
                    int n = 0;
                    for (const GroupRecord* g : groups)
                        n += g->order == 0 && InList(c.atoms, g->parentAtom);
                    // The hit score from the selection is overwritten here; from now on score
                    // means the number of principal groups with order 0 whose parentAtom lies in
                    // the chain.
                    c.score = uint8_t(n);
                }
                if (KeepBestCandidates(sel.chains, 0)) {
                    const ChainCandidate& first = *sel.chains[0];
                    int flagged = 0;
                    for (size_t p = 0; p < first.substituted.Size(); ++p)
                        flagged += first.substituted[p] != 0;
                    s.NoteFlags[2] = flagged > 1 ? 1 : 0;
                } else {
                    s.NoteFlags[2] = 0;
                }
            }
        }
    }
    sel.chainCount = sel.LiveChains();
    // Leaves the chain part of the kind behind and keeps a ring tie if there was one: 11 becomes
    // 15 and 10 becomes 14, which SelectParent still sends through the ring ranking, while 9 and 8
    // become 16 and 17, where the ring is settled.
    switch (kind) {
    case 6:
        return 3;
    case 7:
        return 4;
    case 11:
        return 15;
    case 9:
        return 16;
    case 8:
        return 17;
    case 10:
        return 14;
    default:
        return kind;
    }
}

// The non-principal groups' carbons that belong to the group rather than to a
// chain leave the chain-atom set; true when any did.
bool ExcludeGroupCarbons(Selection& sel, int chainLength) {
    const EngineState& s = Engine();
    const std::vector<GroupRecord*> principal = PrincipalGroups();
    if (principal.empty()) return false;
    const int firstClass = s.GroupList->groupClass;
    AtomSet x;
    // The walk begins behind the last principal record, so the carbons of the principal groups
    // themselves are not taken out by this step.
    GroupRecord* g = principal.back()->next;
    for (; g; g = g->next) {
        const int c = g->groupClass;
        const bool listed = (c >= 1 && c <= 11) || (c >= 123 && c <= 127) || (c >= 144 && c <= 148) ||
                            (c >= 166 && c <= 169) || (c >= 175 && c <= 178);
        if (!listed) continue;
        int last = 0;
        for (int i = 0; i < std::min<int>(g->atomCount, 11); ++i) {
            const int a = g->atoms[size_t(i)];
            if (ElementOf(a) == 6 && !IsAttachment(*g, a)) {
                x.Add(a);
                last = a;
            }
        }
        bool release = false;
        if (c == 127) release = g->attachmentCount > 0;
        if (c == 144) release = firstClass == 1 && chainLength <= 4;
        if (c == 175) release = true;
        if (c >= 8 && c <= 11 && g->attachmentCount > 0)
            for (int i = 0; i < std::min<int>(g->atomCount, 11) && !release; ++i) {
                const int n = g->atoms[size_t(i)];
                if (ElementOf(n) != 7 || IsAttachment(*g, n)) continue;
                for (int k = 0; k < std::min<int>(g->attachmentCount, 7); ++k)
                    if (Bond(n, g->attachments[size_t(k)])) release = true;
            }
        // Only the last carbon found can go back to the chain, and only if it is doubly bonded to
        // a nitrogen or chalcogen of the same group. In a two-atom group of carbon and doubly
        // bonded oxygen, for example, the carbon stays a chain atom.
        if (last && (release || g->atomCount == 2))
            for (int i = 0; i < std::min<int>(g->atomCount, 11); ++i) {
                const int a = g->atoms[size_t(i)];
                const uint8_t e = ElementOf(a);
                if (BondOrderOf(Bond(last, a)) == 2 && (e == 7 || e == 8 || e == 16 || e == 34 || e == 52)) {
                    x.Remove(last);
                    break;
                }
            }
    }
    // Only a real change of chainAtoms is reported, because the caller then throws the chains away
    // and builds them again.
    bool removed = false;
    for (int a = 1; a <= kMaxAtoms; ++a)
        if (x.Has(a) && sel.chainAtoms.Has(a)) {
            sel.chainAtoms.Remove(a);
            removed = true;
        }
    return removed;
}

void SplitComponents(Selection& sel) {
    FreeAtomSetList(sel.components);
    // The split gets a copy because chainAtoms must stay whole: ExcludeGroupCarbons edits it later
    // and the components are then split from it a second time.
    AtomSet copy = sel.chainAtoms;
    SplitConnectedSets(copy, sel.components, 0, 0);
}

// best and total run on across the rings, so the caller sets them to 0 before the first. Rings
// with 1, 2 and 2 hits leave the second and third in the table, with best 2 and total 5. A ring
// without hits is never entered, so the table can stay empty.
void CountPrincipalGroupsOnRing(Selection& sel, RingParent* r, int& best, int& total) {
    int hits = 0;
    for (size_t i = 0; i < r->atomList.Size(); ++i)
        hits += HitsOn(r->atomList[i], sel.amineTest);
    total += hits;
    if (hits > best) {
        best = hits;
        sel.ClearRings();
        sel.AddRing(r);
    } else if (hits == best && hits > 0) {
        sel.AddRing(r);
    }
}

int ChainHits(const ChainCandidate& c, bool amineTest) {
    int h = 0;
    for (size_t i = 0; i < c.atoms.Size(); ++i)
        h += HitsOn(c.atoms[i], amineTest);
    return h;
}

} // namespace

// A nitrogen that is itself an attachment belongs to the rest of the structure and is passed over.
// Only bond order 1 counts, so a nitrogen doubly bonded to the atom gives false.
bool GroupNitrogenSinglyBonded(int atom, const GroupRecord& group) {
    for (int i = 0; i < std::min<int>(group.atomCount, 11); ++i) {
        const int n = group.atoms[size_t(i)];
        if (ElementOf(n) == 7 && !IsAttachment(group, n) && BondOrderOf(Bond(n, atom)) == 1) return true;
    }
    return false;
}

// Decides between ring, chain and group as parent and leaves the result in the engine state:
// ParentKind with ParentRing or a single remaining chain candidate, or NameParts[1] for a group.
// Kinds from 6 up are interim values that record which tables are tied; the tie steps turn them
// into final ones. GroupList, RingParentList, ChargedAtom and PrincipalChainFlag must be set
// beforehand. Failures are reported through Fail with code 270 or 265.
void SelectParent() {
    EngineState& s = Engine();
    Selection sel;
    s.NameParts.fill(nullptr);
    s.SecondPassFlag = 0;
    s.ParentRing = nullptr;
    FreeChainCandidatesExcept(s.ChainCandidateList, nullptr);
    int kind = kRingWithoutGroup;

    auto finish = [&] {
        // The surviving chain must be read from the table before the list is freed. After this
        // call the other chain pointers in the table are dead.
        ChainCandidate* keep = sel.LiveChains() ? sel.chains[0] : nullptr;
        FreeChainCandidatesExcept(s.ChainCandidateList, keep);
        s.ParentRing = sel.LiveRings() ? sel.rings[0] : nullptr;
        s.ParentKind = uint8_t(kind);
    };
    auto fail = [&](int code) {
        Fail(code);
        FreeChainLists(sel);
    };

    // A charged ring atom makes its ring the parent.
    if (s.ChargedAtom)
        for (RingParent* r = s.RingParentList; r; r = r->next)
            if (InList(r->atomList, s.ChargedAtom)) {
                // The first ring that holds the charged atom wins without any ranking, and
                // clearing the flag takes the principal groups out of the choice. A charged atom
                // outside the rings falls through to the normal selection.
                s.PrincipalChainFlag = 0;
                sel.AddRing(r);
                finish();
                return;
            }

    // The principal group names the whole structure.
    if (s.GroupList && (s.GroupList->marker == 'Y' || s.GroupList->marker == 'Z')) {
        // When the check returns true, the function ends with ParentKind unset by this call.
        // Otherwise the group alone is the parent; the chain list and ParentRing were already
        // emptied at the top.
        if (CheckOniumGroup(*s.GroupList)) return;
        s.ParentKind = kGroupAsParent;
        s.NameParts[1] = s.GroupList;
        if ((s.GroupList->attachmentCount == 0 && GroupName(*s.GroupList) == "amine!amino") ||
            s.GroupList->marker == 'Z')
            s.AssemblyFlags[2] = 1;
        return;
    }

    // Chain atoms: acyclic carbons outside the cyanate-type groups.
    for (int a = 1; a <= s.AtomCount; ++a)
        if (ElementOf(a) == 6) sel.chainAtoms.Add(a);
    for (const RingParent* r = s.RingParentList; r; r = r->next)
        for (size_t i = 0; i < r->atomList.Size(); ++i)
            sel.chainAtoms.Remove(r->atomList[i]);
    for (const GroupRecord* g = s.GroupList; g; g = g->next) {
        const std::string_view name = GroupName(*g);
        if (name == "%cyanato" || name == "%isocyano" || name == "%isocyanato" ||
            name == "%\xFCthiocyanato" || name == "%isothiocyanato" || name == "%\xFCselenocyanato" ||
            name == "%isoselenocyanato" || (g->groupClass >= 134 && g->groupClass <= 143))
            for (int i = 0; i < std::min<int>(g->atomCount, 11); ++i)
                if (ElementOf(g->atoms[size_t(i)]) == 6 && !IsAttachment(*g, g->atoms[size_t(i)]))
                    sel.chainAtoms.Remove(g->atoms[size_t(i)]);
        // The cyano carbon of an acyl cyanide is part of its class word
        // ("acetyl cyanide"), not of the acyl chain.
        if (g->groupClass == 128)
            for (int i = 0; i < std::min<int>(g->atomCount, 11); ++i) {
                const int a = g->atoms[size_t(i)];
                for (int j = 0; j < std::min<int>(g->atomCount, 11); ++j)
                    if (ElementOf(a) == 6 && ElementOf(g->atoms[size_t(j)]) == 7 &&
                        BondOrderOf(Bond(a, g->atoms[size_t(j)])) == 3)
                        sel.chainAtoms.Remove(a);
            }
    }
    // The split has to wait until all removals are done, since each carbon taken out can break one
    // chain component into several.
    SplitComponents(sel);
    const bool rings = s.RingParentList != nullptr;

    if (!s.PrincipalChainFlag) {
        // With no principal atoms each hit count is 0, so the chains are chosen by length and
        // bonds alone.
        s.PrincipalAtoms.Clear();
        if (!rings && !sel.components) {
            fail(270);
            return;
        }
        if (!rings) {
            SelectPrincipalChains(sel, 0);
            kind = sel.chainCount >= 2 ? 7 : kChainWithoutGroup;
        } else {
            for (RingParent* r = s.RingParentList; r; r = r->next)
                sel.AddRing(r);
            if (!sel.components) {
                kind = sel.ringCount >= 2 ? 13 : kRingWithoutGroup;
            } else {
                SelectPrincipalChains(sel, 0);
                const bool chains = sel.chainCount >= 2, ringsTied = sel.ringCount >= 2;
                // Any ring wins over the chains here: 8, 10, 14 and 17 all end as
                // kRingWithoutGroup. The double tie 10, for instance, goes to 14 after the chains,
                // to 17 after the rings and then to the final kind.
                kind = !chains ? (ringsTied ? 14 : 17) : (ringsTied ? 10 : 8);
            }
        }
    } else {
        const std::vector<GroupRecord*> principal = PrincipalGroups();
        const int m = int(principal.size());
        AtomSet hetero, ringAtoms;
        for (const GroupRecord* g = s.GroupList; g; g = g->next)
            for (int i = 0; i < std::min<int>(g->atomCount, 11); ++i) {
                const int a = g->atoms[size_t(i)];
                if (ElementOf(a) != 6) hetero.Add(a);
            }
        // This needs its own pass after all hetero atoms are collected: an atom can be a member of
        // one group and the attachment of another, and being an attachment must win whatever the
        // order of the records.
        for (const GroupRecord* g = s.GroupList; g; g = g->next)
            for (int i = 0; i < std::min<int>(g->attachmentCount, 7); ++i)
                hetero.Remove(g->attachments[size_t(i)]);
        for (const RingParent* r = s.RingParentList; r; r = r->next)
            for (size_t i = 0; i < r->atomList.Size(); ++i)
                ringAtoms.Add(r->atomList[i]);
        s.PrincipalAtoms.Clear();
        // Keeps the perceived atom, because parentAtom may be moved to a neighbouring carbon
        // below.
        for (GroupRecord* g : principal)
            g->parentAtomCopy = g->parentAtom;
        for (GroupRecord* g : principal) {
            for (int i = 0; i < std::min<int>(g->atomCount, 11); ++i)
                sel.principalGroupAtoms.Add(g->atoms[size_t(i)]);
            // Such a group has no single parent atom to stand on, so each of its attachments
            // becomes a principal atom. One group can therefore add several entries, and the hits
            // may exceed the number of groups.
            if (g->marker == 'M' || g->parentAtom == 0) {
                if (g->parentAtom) s.PrincipalAtoms.Push(g->parentAtom);
                for (int i = 0; i < std::min<int>(g->attachmentCount, 7); ++i)
                    s.PrincipalAtoms.Push(g->attachments[size_t(i)]);
                continue;
            }
            const int x = g->parentAtom;
            if (ringAtoms.Has(x)) {
                s.PrincipalAtoms.Push(uint8_t(x));
            } else if (!hetero.Has(x)) {
                g->parentAtomCopy = uint8_t(x);
                if (ElementOf(x) == 6) {
                    // If the parent atom is a carbon with another carbon of the group bonded to
                    // it, that neighbour takes its place. The chosen carbon leaves
                    // principalGroupAtoms because it now counts as a skeleton atom, and parentAtom
                    // follows it so that the later test for groups on the chain finds it.
                    int c = x;
                    for (int i = 0; i < std::min<int>(g->atomCount, 11); ++i) {
                        const int a = g->atoms[size_t(i)];
                        if (ElementOf(a) == 6 && Bond(a, x)) {
                            c = a;
                            break;
                        }
                    }
                    sel.principalGroupAtoms.Remove(c);
                    s.PrincipalAtoms.Push(uint8_t(c));
                    g->parentAtom = uint8_t(c);
                }
            }
        }
        if (s.PrincipalAtoms.Empty()) {
            fail(270);
            return;
        }
        // The order is fixed: the old candidates go first, then the components are split from the
        // reduced atom set, then chains are selected with the same minimum as before.
        auto rebuildChains = [&](int minHits) {
            FreeChainLists(sel);
            SplitComponents(sel);
            SelectPrincipalChains(sel, minHits);
        };
        if (m == 1) {
            // With a single principal group the first ring that carries it is enough. The search
            // stops there, and no chains are built.
            for (RingParent* r = s.RingParentList; r && !sel.ringCount; r = r->next)
                for (size_t i = 0; i < s.PrincipalAtoms.Size(); ++i)
                    if (InList(r->atomList, s.PrincipalAtoms[i])) {
                        sel.AddRing(r);
                        break;
                    }
            if (sel.ringCount) {
                kind = kRingWithGroup;
            } else {
                SelectPrincipalChains(sel, 1);
                // Chains of one or two carbons are kept as they are. The kind is worked out after
                // a possible rebuild, because that can change how many chains are tied or leave
                // none.
                if (sel.chainCount && sel.chains[0]->atoms.Size() > 2 &&
                    ExcludeGroupCarbons(sel, int(sel.chains[0]->atoms.Size())))
                    rebuildChains(1);
                kind = sel.chainCount >= 2 ? 6 : kChainWithGroup;
            }
        } else {
            int best = 0, total = 0;
            for (RingParent* r = s.RingParentList; r; r = r->next)
                CountPrincipalGroupsOnRing(sel, r, best, total);
            // If no ring passes the amine test, the rings are counted again by plain membership in
            // PrincipalAtoms. The test is switched back on before the chains are counted, so they
            // are still held to it.
            if (s.GroupList->groupClass == 193 && best == 0 && rings) {
                sel.amineTest = false;
                total = 0;
                for (RingParent* r = s.RingParentList; r; r = r->next)
                    CountPrincipalGroupsOnRing(sel, r, best, total);
                sel.amineTest = true;
            }
            auto decide = [&] {
                if (!rings) return sel.chainCount >= 2 ? 6 : int(kChainByGroups);
                if (!sel.chainCount) return sel.ringCount >= 2 ? 12 : int(kRingByGroups);
                const int hits = ChainHits(*sel.chains[0], sel.amineTest);
                // A chain must have strictly more hits than the best ring; on equal hits the ring
                // is the parent. Kinds 9, 11, 15 and 16 all end as kRingByGroups.
                if (hits > best) return sel.chainCount >= 2 ? 6 : int(kChainByGroups);
                const bool chains = sel.chainCount >= 2, ringsTied = sel.ringCount >= 2;
                return !chains ? (ringsTied ? 15 : 16) : (ringsTied ? 11 : 9);
            };
            // Skips the chain search when the groups off the rings are too few to matter. With m =
            // 3 and two hits on one ring, 1 < 2 holds and the ring wins at once; with m = 4 the
            // test is 2 < 2, so chains with at least 2 hits are looked for.
            if (total <= m && m - total < best && s.GroupList->groupClass != 193) {
                kind = sel.ringCount >= 2 ? 12 : kRingByGroups;
            } else {
                SelectPrincipalChains(sel, best);
                kind = decide();
                if (sel.chainCount && sel.chains[0]->atoms.Size() > 2 &&
                    ExcludeGroupCarbons(sel, int(sel.chains[0]->atoms.Size()))) {
                    rebuildChains(best);
                    kind = decide();
                }
            }
        }
    }

    // Ties between chains, then between rings.
    if (kind >= 6 && kind <= 11) kind = ResolveChainTie(sel, kind);
    // Only kinds that still carry a ring tie come here, including 14 and 15 handed over by the
    // chain step. The ranking is called only with two or more live rings, and its failure ends the
    // selection with code 265.
    if (kind >= 12 && kind <= 15) {
        RingCandidates scratch{};
        if (sel.LiveRings() > 1 && !RankRingCandidates(sel.rings, scratch)) {
            fail(265);
            return;
        }
        switch (kind) {
        case 14:
            kind = 17;
            break;
        case 13:
            kind = kRingWithoutGroup;
            break;
        case 15:
            kind = 16;
            break;
        case 12:
            kind = kRingByGroups;
            break;
        default:
            break;
        }
    }
    if (kind == 16) kind = kRingByGroups;
    if (kind == 17) kind = kRingWithoutGroup;
    // The parent is the one or the other: a ring parent leaves no chain, a
    // chain parent no ring, for the steps that follow.
    if (kind == kRingWithGroup || kind == kRingByGroups || kind == kRingWithoutGroup)
        sel.ClearChains();
    else
        sel.ClearRings();
    // Must follow the clearing above, since it takes the parent from whichever table still has an
    // entry. A ring kind can arrive with an empty ring table: if no ring carries a principal group
    // and no chain was found, decide gives kRingByGroups, and the check below turns that into code
    // 270.
    finish();
    // Principal groups on no ring parent and no chain: nothing to name them on.
    if ((kind <= kRingByGroups && !s.ParentRing) ||
        ((kind == kChainWithGroup || kind == kChainByGroups || kind == kChainWithoutGroup) &&
         !s.ChainCandidateList))
        fail(270);
}

} // namespace tavlex
