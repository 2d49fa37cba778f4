// Seniority of ring systems (IUPAC rule C-14.11, criteria a to k): the
// criteria are applied in turn until one candidate is left.
#include <algorithm>
#include <string>
#include <vector>

#include "naming/ParentSelection.h"
#include "naming/RingClassification.h"

namespace tavlex {

namespace {

using List = std::vector<RingParent*>;

// Gives 0 for a number outside the atom range, so empty table entries can be passed in.
uint8_t ElementOf(int atom) {
    return atom >= 1 && atom <= kMaxAtoms ? Engine().AtomElement[size_t(atom)] : uint8_t(0);
}

// The position in the replacement table, from 1 to 19, doubles as a seniority rank, with the
// lowest the most senior. Zero means the element is not listed, as callers must check before
// taking a minimum.
int ReplacementIndex(uint8_t element) {
    const EngineState& s = Engine();
    for (int e = 1; e <= 19; ++e)
        if (s.ReplacementElement[size_t(e)] == element) return e;
    return 0;
}

// For an assembly the system field is an index into the assembly sets, not a ring system number.
// The lowest member system then stands for all of them, which relies on the members being alike.
// Zero means no system was found.
int RepresentativeSystem(const RingParent& r) {
    const EngineState& s = Engine();
    if (!r.assemblyFlag) return r.system;
    const SetPair* set = r.system >= 1 && r.system <= kMaxRings ? s.AssemblySets[r.system] : nullptr;
    if (!set) return 0;
    for (int l = 1; l <= kMaxRings; ++l)
        if (set->second.Has(l)) return l;
    return 0;
}

// Searches from the saved list head when there is one, otherwise from the current list.
const RingSystemDescriptor* DescriptorOf(const RingParent& r) {
    const EngineState& s = Engine();
    const int system = RepresentativeSystem(r);
    for (const RingSystemDescriptor* d = s.RingSystemListHead ? s.RingSystemListHead : s.RingSystemList; d;
         d = d->next)
        if (d->system == system) return d;
    return nullptr;
}

// A candidate without a descriptor reads as 0 in every byte, so it counts as neither heterocyclic
// nor nitrogenous and has no rings.
int KeyByte(const RingParent& r, int index) {
    const RingSystemDescriptor* d = DescriptorOf(r);
    return d ? d->key.bytes[size_t(index)] : 0;
}

// Compares the atom count with the carbon count: 6 against 5 for a six-membered ring with one
// nitrogen.
bool SystemIsHeterocyclic(const RingParent& r) {
    return KeyByte(r, 1) != KeyByte(r, 2);
}

bool SystemHasNitrogen(const RingParent& r) {
    return KeyByte(r, 3 + 4) != 0; // O, S, Se, Te, then N
}

// Never less than 1, so products with the member count do not vanish for an assembly whose
// position is still 0.
int MemberCount(const RingParent& r) {
    return r.assemblyFlag ? std::max<int>(1, r.assemblyPosition) : 1;
}

// Keeps the candidates of the best value (largest when wantLargest); true when
// one is left.
template <typename F> bool KeepBy(List& list, F value, bool wantLargest) {
    if (list.size() < 2) return list.size() == 1;
    std::vector<long> values;
    for (RingParent* r : list)
        values.push_back(value(*r));
    const long best = wantLargest ? *std::max_element(values.begin(), values.end())
                                  : *std::min_element(values.begin(), values.end());
    List kept;
    for (size_t i = 0; i < list.size(); ++i)
        if (values[i] == best) kept.push_back(list[i]);
    list.swap(kept);
    return list.size() == 1;
}

// Keeps the candidates whose sequence is best position by position.
bool KeepBySequence(List& list, const std::vector<std::vector<int>>& sequences, bool wantLargest) {
    std::vector<std::vector<int>> seqs = sequences;
    size_t longest = 0;
    for (const auto& q : seqs)
        longest = std::max(longest, q.size());
    for (size_t p = 0; p < longest && list.size() > 1; ++p) {
        auto at = [&](size_t c) { return p < seqs[c].size() ? seqs[c][p] : 0; };
        int best = at(0);
        for (size_t c = 1; c < list.size(); ++c)
            best = wantLargest ? std::max(best, at(c)) : std::min(best, at(c));
        List kept;
        std::vector<std::vector<int>> keptSeqs;
        for (size_t c = 0; c < list.size(); ++c)
            if (at(c) == best) {
                kept.push_back(list[c]);
                keptSeqs.push_back(seqs[c]);
            }
        list.swap(kept);
        seqs.swap(keptSeqs);
    }
    return list.size() == 1;
}

// The value 99 lies above all 19 table positions, so a candidate with no listed heteroatom ranks
// last when the smallest is kept.
int SmallestElementIndex(const RingParent& r) {
    int best = 99;
    for (size_t i = 0; i < r.atomList.Size(); ++i)
        if (const int e = ReplacementIndex(ElementOf(r.atomList[i]))) best = std::min(best, e);
    return best;
}

// The ring sizes in descending order, with those of the representative system repeated for each
// member. An assembly of two systems with a six- and a five-membered ring gives 6, 6, 5, 5. The
// order is needed because the sizes are compared position by position.
std::vector<int> RingSizes(const RingParent& r) {
    const EngineState& s = Engine();
    std::vector<int> sizes;
    const int system = RepresentativeSystem(r);
    const SetPair* set = system >= 1 && system <= kMaxRings ? s.RingSystems[size_t(system)] : nullptr;
    if (!set) return sizes;
    for (int m = 0; m < MemberCount(r); ++m)
        for (int k = 1; k <= s.RingCount; ++k)
            if (set->second.Has(k) && s.Rings[size_t(k)]) sizes.push_back(s.Rings[size_t(k)]->first.Count());
    std::sort(sizes.rbegin(), sizes.rend());
    return sizes;
}

// Heteroatom locants: (number, letter) folded into one value.
std::vector<int> HeteroLocants(const RingParent& r) {
    const EngineState& s = Engine();
    std::vector<int> out;
    // The number outweighs the letter as long as the letter fits in a byte: locant 4 starts at
    // 1024 and locant 5 at 1280, so every lettered 4 sorts before 5.
    auto pair = [](int number, int letter) { return number * 256 + letter; };
    const int c = r.ringClass;
    if (c >= kBridgedBicycle && c <= kHeteroDispiro) {
        // In these classes the numbering table is indexed by locant and each cell holds an atom,
        // so the locant is the index plus one. In the fused branch below, the table runs parallel
        // to the atom list and each cell holds the locant.
        for (int e = 1; e <= 19; ++e)
            for (size_t i = 0; i < size_t(kMaxChain); ++i)
                if (const int atom = r.numberings[0][i].number;
                    atom && ElementOf(atom) == s.ReplacementElement[size_t(e)])
                    out.push_back(pair(int(i + 1), kBlankLetter));
    } else if (c == kSmallHeteroMonocycle || c == kLargeHeteroMonocycle) {
        // Here the locants are taken from the name bytes from position 19 on, one number per byte,
        // and not from the numbering table.
        for (size_t i = 19; i < r.name.Size(); ++i)
            out.push_back(pair(r.name[i], kBlankLetter));
    } else if (c >= kDictionaryFused) {
        for (int e = 1; e <= 19; ++e)
            for (size_t i = 0; i < r.atomList.Size(); ++i)
                if (ElementOf(r.atomList[i]) == s.ReplacementElement[size_t(e)])
                    out.push_back(pair(r.numberings[0][i].number, r.numberings[0][i].letter));
    }
    return out;
}

// The shape profile of the representative system: per ring the most atoms
// it shares with one neighbouring ring and the rings fused to both.
std::vector<int> ShapeProfile(const RingParent& r) {
    const EngineState& s = Engine();
    std::vector<int> values;
    const int system = RepresentativeSystem(r);
    const SetPair* set = system >= 1 && system <= kMaxRings ? s.RingSystems[size_t(system)] : nullptr;
    if (!set) return values;
    std::vector<const AtomSet*> rings;
    for (int k = 1; k <= s.RingCount; ++k)
        if (set->second.Has(k) && s.Rings[size_t(k)]) rings.push_back(&s.Rings[size_t(k)]->first);
    auto shares = [](const AtomSet& a, const AtomSet& b) {
        for (int x = 1; x <= kMaxAtoms; ++x)
            if (a.Has(x) && b.Has(x)) return true;
        return false;
    };
    for (size_t v = 0; v < rings.size(); ++v) {
        int best = 0;
        for (size_t k = 0; k < rings.size(); ++k) {
            if (k == v || !shares(*rings[v], *rings[k])) continue;
            AtomSet u = *rings[k];
            for (size_t t = 0; t < rings.size(); ++t)
                if (t != v && t != k && shares(*rings[t], *rings[v]) && shares(*rings[t], *rings[k]))
                    for (int x = 1; x <= kMaxAtoms; ++x)
                        if (rings[t]->Has(x)) u.Add(x);
            int n = 0;
            for (int x = 1; x <= kMaxAtoms; ++x)
                n += rings[v]->Has(x) && u.Has(x);
            best = std::max(best, n);
        }
        values.push_back(best);
    }
    std::sort(values.rbegin(), values.rend());
    return values;
}

// The enclosed segments of a descriptor name: letters (numbers false) or
// numbers read from digit runs of at most three digits.
bool SegmentCriterion(List& list, bool numbers, uint8_t open, uint8_t close, bool& anySegment) {
    const NamePart& lead = list[0]->name;
    size_t from = 0;
    while (list.size() > 1) {
        size_t start = lead.Size(), end = lead.Size();
        for (size_t i = from; i < lead.Size(); ++i)
            if (lead[i] == open) {
                start = i;
                break;
            }
        for (size_t i = start + 1; i < lead.Size(); ++i)
            if (lead[i] == close) {
                end = i;
                break;
            }
        if (start >= lead.Size() || end >= lead.Size()) break;
        // Set as soon as a closed segment is found, even if it holds no letters. The caller uses
        // it to decide whether a second pass over the numbers is worthwhile.
        anySegment = true;
        // Advanced before the check for letters below, so a skipped segment is not found again.
        from = end + 1;
        auto extract = [&](const NamePart& name) {
            std::string out;
            // At most twelve letters or numbers of a segment take part. From a segment such as
            // [2,3-b] the letter pass takes b and the number pass takes 2 and then 3.
            for (size_t i = start + 1; i < end && i < name.Size() && out.size() < 12; ++i) {
                const uint8_t c = name[i];
                if (!numbers) {
                    if (c >= 'a' && c <= 'z') out.push_back(char(c));
                } else if (c >= '0' && c <= '9') {
                    int value = 0, digits = 0;
                    while (i < end && i < name.Size() && name[i] >= '0' && name[i] <= '9' && digits < 3) {
                        value = value * 10 + (name[i] - '0');
                        ++i;
                        ++digits;
                    }
                    // The digit loop stops one byte past the run, and the outer loop advances
                    // again, so without this step the byte after each number would be skipped.
                    --i;
                    out.push_back(char(value));
                }
            }
            // Letters are compared in alphabetical order wherever they stand, while numbers keep
            // the order in which the name cites them.
            if (!numbers) std::sort(out.begin(), out.end());
            return out;
        };
        if (!numbers && extract(lead).empty()) continue;
        std::vector<std::string> keys;
        for (RingParent* r : list)
            keys.push_back(extract(r->name));
        const std::string lowest = *std::min_element(keys.begin(), keys.end());
        List kept;
        for (size_t c = 0; c < list.size(); ++c)
            if (keys[c] == lowest) kept.push_back(list[c]);
        list.swap(kept);
    }
    return list.size() == 1;
}

// Counts the bonds that leave the ring atoms. Each bond counts once whatever its order, and bonds
// between two atoms of the candidate do not count.
int Attachments(const RingParent& r) {
    const EngineState& s = Engine();
    AtomSet own;
    for (size_t i = 0; i < r.atomList.Size(); ++i)
        own.Add(r.atomList[i]);
    int n = 0;
    for (size_t i = 0; i < r.atomList.Size(); ++i)
        for (int b = 1; b <= s.AtomCount; ++b)
            n += !own.Has(b) && Bond(r.atomList[i], b) != 0;
    return n;
}

// Narrows the list criterion by criterion and returns true as soon as one candidate is left. Each
// step sees only the survivors of those before it, so the order of the steps is the ranking
// itself. False leaves the remaining tied candidates in the list.
bool Criteria(List& list) {
    bool heterocyclic = false, nitrogenous = false;
    // 1. Heterocycles.
    List hetero;
    // Carbocycles drop out only when a heterocycle is present. After this step the list is
    // entirely one or the other, so a single flag can steer the later heteroatom steps.
    for (RingParent* r : list)
        if (SystemIsHeterocyclic(*r)) hetero.push_back(r);
    if (!hetero.empty()) {
        heterocyclic = true;
        list.swap(hetero);
        if (list.size() == 1) return true;
    }
    // 2. Nitrogen.
    if (heterocyclic) {
        List withN;
        for (RingParent* r : list)
            if (SystemHasNitrogen(*r)) withN.push_back(r);
        if (!withN.empty()) {
            nitrogenous = true;
            list.swap(withN);
            if (list.size() == 1) return true;
        }
    }
    // 3. Senior heteroatom (F, Cl, Br, I, O, S, Se, Te, N, ...).
    if (heterocyclic && !nitrogenous && KeepBy(list, SmallestElementIndex, false)) return true;
    // 4. Number of rings.
    const auto ringCount = [](const RingParent& r) { return long(KeyByte(r, 0)) * MemberCount(r); };
    long most = 0;
    for (RingParent* r : list)
        most = std::max(most, ringCount(*r));
    // Taken before the list is narrowed, but it still holds for the survivors, since the next step
    // keeps exactly those with the largest ring count.
    const bool multiRing = most > 1;
    if (KeepBy(list, ringCount, true)) return true;
    // 5. Ring sizes.
    if (multiRing) {
        std::vector<std::vector<int>> sizes;
        for (RingParent* r : list)
            sizes.push_back(RingSizes(*r));
        if (KeepBySequence(list, sizes, true)) return true;
    } else if (KeepBy(
                   list, [](const RingParent& r) { return long(r.atomList.Size()); }, true)) {
        return true;
    }
    if (heterocyclic) {
        // 6. Number of heteroatoms.
        const auto heteroCount = [](const RingParent& r) {
            long n = 0;
            for (size_t i = 0; i < r.atomList.Size(); ++i)
                n += ElementOf(r.atomList[i]) != 6;
            return n;
        };
        if (KeepBy(list, heteroCount, true)) return true;
        // 7. Variety of heteroatoms.
        const auto variety = [](const RingParent& r) {
            long n = 0;
            // Counts the different listed elements, each once. A ring with one oxygen and one
            // nitrogen scores 2 and beats a ring of equal size with two nitrogens, which scores 1.
            for (int e = 1; e <= 19; ++e)
                for (size_t i = 0; i < r.atomList.Size(); ++i)
                    if (ElementOf(r.atomList[i]) == Engine().ReplacementElement[size_t(e)]) {
                        ++n;
                        break;
                    }
            return n;
        };
        if (KeepBy(list, variety, true)) return true;
        // 8. Kind of heteroatoms: the senior element, then the element that
        // singles out one candidate by the most atoms.
        if (KeepBy(list, SmallestElementIndex, false)) return true;
        // An element decides only when a single candidate has the most atoms of it. Counts of 2,
        // 1, 1 pick the first candidate, while 2, 2, 1 removes nobody and the next element is
        // tried with the full list.
        for (int e = 1; e <= 19; ++e) {
            const uint8_t element = Engine().ReplacementElement[size_t(e)];
            std::vector<int> counts;
            for (RingParent* r : list) {
                int n = 0;
                for (size_t i = 0; i < r->atomList.Size(); ++i)
                    n += ElementOf(r->atomList[i]) == element;
                counts.push_back(n);
            }
            const int best = *std::max_element(counts.begin(), counts.end());
            if (best < 1) continue;
            if (std::count(counts.begin(), counts.end(), best) == 1) {
                RingParent* only =
                    list[size_t(std::find(counts.begin(), counts.end(), best) - counts.begin())];
                list.assign(1, only);
                return true;
            }
        }
        // 9. Heteroatom locants: sorted, then element by element.
        std::vector<std::vector<int>> locants, sorted;
        for (RingParent* r : list) {
            locants.push_back(HeteroLocants(*r));
            sorted.push_back(locants.back());
            std::sort(sorted.back().begin(), sorted.back().end());
        }
        {
            List before = list;
            if (KeepBySequence(list, sorted, false)) return true;
            std::vector<std::vector<int>> survivors;
            // The sorted comparison may have removed candidates, so the unsorted sequences are
            // matched to the survivors again. One pass is enough because the filter keeps the
            // relative order of the list.
            for (size_t c = 0, k = 0; c < before.size() && k < list.size(); ++c)
                if (before[c] == list[k]) {
                    survivors.push_back(locants[c]);
                    ++k;
                }
            if (KeepBySequence(list, survivors, false)) return true;
        }
    }
    bool anySegment = false;
    if (multiRing) {
        // 10. Shape: single systems before assemblies, fewer members, then
        // the fusion profile.
        bool assemblies = false, singles = false;
        for (RingParent* r : list)
            (r->assemblyFlag ? assemblies : singles) = true;
        // In a mixed list the assemblies drop out, and the member count needs no comparison
        // because only single systems are left. It is compared only when all candidates are
        // assemblies.
        if (assemblies && singles) {
            if (KeepBy(
                    list, [](const RingParent& r) { return long(r.assemblyFlag != 0); }, false))
                return true;
        } else if (assemblies && KeepBy(
                                     list, [](const RingParent& r) { return long(MemberCount(r)); }, false)) {
            return true;
        }
        std::vector<std::vector<int>> profiles;
        for (RingParent* r : list)
            profiles.push_back(ShapeProfile(*r));
        if (KeepBySequence(list, profiles, true)) return true;
        // 11 and 12. Descriptor segments: letters, then numbers.
        const int lead = list[0]->ringClass;
        if (lead == kDictionaryFused) {
            if (SegmentCriterion(list, false, '[', ']', anySegment)) return true;
            if (anySegment && SegmentCriterion(list, true, '[', ']', anySegment)) return true;
        } else if (lead == kBridgedTricycle || lead == kBridgedHeteroTricycle) {
            if (SegmentCriterion(list, true, 31, 34, anySegment)) return true;
        }
    }
    // 13. Hydrogenation: most non-cumulative double and triple bonds.
    if (KeepBy(
            list, [](const RingParent& r) { return long(r.doubleBonds) + r.tripleBonds; }, true))
        return true;
    // 14. Attachments.
    if (KeepBy(list, Attachments, true)) return true;
    // 15. Fusion letters.
    bool fused = true;
    // Applies only if every remaining candidate is of a fused class. The key is then all
    // lower-case letters of the name in sorted order, and the alphabetically lowest key is kept.
    for (RingParent* r : list)
        fused = fused && (r->ringClass == kDictionaryFused || r->ringClass == kFusedBicycle);
    if (fused) {
        std::vector<std::string> keys;
        for (RingParent* r : list) {
            std::string letters;
            for (size_t i = 0; i < r->name.Size(); ++i)
                if (r->name[i] >= 'a' && r->name[i] <= 'z') letters.push_back(char(r->name[i]));
            std::sort(letters.begin(), letters.end());
            keys.push_back(letters);
        }
        const std::string lowest = *std::min_element(keys.begin(), keys.end());
        List kept;
        for (size_t c = 0; c < list.size(); ++c)
            if (keys[c] == lowest) kept.push_back(list[c]);
        list.swap(kept);
        if (list.size() == 1) return true;
    }
    // Fully identical systems with the same attachments name alike.
    for (size_t c = 1; c < list.size(); ++c)
        if (!SameRingSystem(*list[0], *list[c]) || Attachments(*list[0]) != Attachments(*list[c]))
            return false;
    list.resize(1);
    return true;
}

} // namespace

// The candidates end at the first null entry. Afterwards both arrays hold the survivors from the
// front, with nulls behind them, so an undecided ranking still hands back the narrowed list. With
// no candidates it returns false and leaves both arrays as they were.
bool RankRingCandidates(RingCandidates& candidates, RingCandidates& scratch) {
    List list;
    for (RingParent* r : candidates) {
        if (!r) break;
        list.push_back(r);
    }
    if (list.empty()) return false;
    const bool resolved = list.size() == 1 || Criteria(list);
    // Cleared first, so entries from an earlier ranking cannot remain behind a shorter list of
    // survivors.
    scratch.fill(nullptr);
    for (size_t i = 0; i < list.size() && i < scratch.size(); ++i)
        scratch[i] = list[i];
    candidates = scratch;
    return resolved;
}

} // namespace tavlex
