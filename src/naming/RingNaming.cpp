// Carbocyclic monocycles, bridged (von Baeyer) bicycles and tricycles and
// spiro systems: candidate numberings, the lowest-locant cascade that narrows
// them, and the name text with its marker bytes.
#include "naming/RingNaming.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "naming/FusedRings.h"
#include "naming/LocantServices.h"
#include "naming/PathServices.h"
#include "naming/RingClassification.h"
#include "naming/StereoDescriptors.h"
#include "naming/StructureChecks.h"

namespace tavlex {

namespace {

// Numbers and names single carbocycles, bridged and spiro systems and heteromonocycles, and sends
// a parent ring to the right namer by its class code. Each namer lists candidate numberings,
// narrows them criterion by criterion while more than one is left, stores the survivors with
// FillNumberingTables and writes the name from candidate 0. Marker bytes in the text let endings
// be joined and are stripped near the end, or left in when the ring is a component of a larger
// name. Path searches cut bonds in the shared engine tables for a moment and must put them back
// before going on.
bool IsAtomNumber(int a) {
    return a >= 1 && a <= kMaxAtoms;
}

AtomSet SetOf(const AtomText& list) {
    AtomSet out;
    for (size_t i = 0; i < list.Size(); ++i)
        out.Add(list[i]);
    return out;
}

AtomSet Single(int a) {
    AtomSet out;
    if (IsAtomNumber(a)) out.Add(a);
    return out;
}

AtomSet Codes(std::initializer_list<int> codes) {
    AtomSet out;
    for (int c : codes)
        out.Add(c);
    return out;
}

AtomText Reversed(const AtomText& t) {
    AtomText out;
    for (size_t i = t.Size(); i-- > 0;)
        out.Push(t[i]);
    return out;
}

// The loop test is written as i + 1 < Size, so a path of two atoms, one atom or none gives an
// empty text instead of wrapping the unsigned size.
AtomText Interior(const AtomText& path) {
    AtomText out;
    for (size_t i = 1; i + 1 < path.Size(); ++i)
        out.Push(path[i]);
    return out;
}

// The table has no separate length: the first empty entry ends it. Candidates must therefore stay
// packed from index 0, since one behind a gap would go unseen.
int LiveCount(const NumberingSlots& cands) {
    int n = 0;
    while (n < int(cands.size()) && !cands[size_t(n)].Empty())
        ++n;
    return n;
}

// Appends a candidate unless it is there already or the table is full (the
// candidate note is raised then).
void AddCandidate(NumberingSlots& cands, const AtomText& numbering) {
    const int n = LiveCount(cands);
    // Duplicates are tested before the table limit, so a repeated numbering in a full table is
    // dropped without raising the note.
    for (int i = 0; i < n; ++i)
        if (cands[size_t(i)] == numbering) return;
    if (n >= int(cands.size())) {
        Engine().NoteFlags[9] = 1;
        return;
    }
    cands[size_t(n)] = numbering;
}

// Keeps the candidates of the lowest locant set of one criterion; true while
// more than one is left. heteroCount > 2 compares the prefix list entry by entry.
bool KeepLowest(NumberingSlots& cands, int kind, const AtomSet& criterion, const AtomSet& setA = {},
                const AtomSet& setB = {}, const AtomSet& excluded = {}, int heteroCount = 0) {
    EngineState& s = Engine();
    if (LiveCount(cands) < 2) return false;
    // The prefix count reaches BuildLocantSets through the engine state and not as an argument. It
    // is set back to 0 right after, or the next criterion would also be compared as an ordered
    // prefix list.
    s.HeteroLocantCount = uint8_t(heteroCount);
    NumberingSlots sets;
    bool ok = true;
    BuildLocantSets(setA, setB, criterion, sets, ok, kind, cands, excluded);
    s.HeteroLocantCount = 0;
    return KeepLowestTexts(sets, ok, cands);
}

// Positions k (1..n-1) whose bond to k+1, or else to any later position, has
// a code of the set.
AtomText BridgedBondLocants(const AtomText& numbering, const AtomSet& codes) {
    AtomText out;
    const size_t n = numbering.Size();
    // k is a 1-based position, so its atom is numbering[k - 1] and the next one numbering[k]. The
    // last position is not visited because its bonds have been seen from their lower end.
    for (size_t k = 1; k < n; ++k) {
        const int atom = numbering[k - 1];
        const uint8_t next = Bond(atom, numbering[k]);
        bool counts = next && codes.Has(next);
        // Later positions are searched when the bond to the next one does not match, as for ring
        // closures and bridges. The position is listed once, even if the atom has two matching
        // bonds.
        for (size_t j = k + 1; !counts && j < n; ++j) {
            const uint8_t c = Bond(atom, numbering[j]);
            counts = c && codes.Has(c);
        }
        if (counts) out.Push(uint8_t(k));
    }
    return out;
}

// The bond criterion of bridged and spiro numberings; preferred candidates get
// byte 1 in front of their locants.
bool KeepLowestBonds(NumberingSlots& cands, const AtomSet& codes,
                     const AtomSet* preferFirstBondedTo = nullptr) {
    const int n = LiveCount(cands);
    if (n < 2) return false;
    NumberingSlots sets;
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        AtomText t = BridgedBondLocants(cands[size_t(i)], codes);
        // A candidate whose first atom has a multiple bond to the preferred atom gets a leading 1,
        // so locants 6 become 1, 6 and sort ahead of a plain 6.
        if (preferFirstBondedTo) {
            const int spiro = preferFirstBondedTo->Lowest();
            if (Bond(cands[size_t(i)][0], spiro) >= 2) t.Insert(0, 1);
        }
        // One candidate without any matching locant clears ok for the whole table, and
        // KeepLowestTexts receives that along with the locants.
        if (t.Empty()) ok = false;
        sets[size_t(i)] = t;
    }
    return KeepLowestTexts(sets, ok, cands);
}

// The ring atoms of every heteroatom kind, and all of them.
struct HeteroKinds {
    AtomSet all;
    // Index 0 is unused; 1 to 19 run parallel to ReplacementElement and ReplacementPrefix. That
    // order is also the seniority order, since KeepLowestHetero and the choice of the senior atom
    // walk it upwards.
    std::array<AtomSet, 20> kind{};
};

HeteroKinds HeteroKindsOf(const AtomText& atoms) {
    const EngineState& s = Engine();
    HeteroKinds h;
    for (size_t i = 0; i < atoms.Size(); ++i)
        for (int e = 1; e <= 19; ++e)
            if (IsAtomNumber(atoms[i]) && s.AtomElement[atoms[i]] == s.ReplacementElement[size_t(e)]) {
                h.kind[size_t(e)].Add(atoms[i]);
                h.all.Add(atoms[i]);
            }
    return h;
}

} // namespace

// Gathers the prefix groups of a parent: the ring atoms they sit on, their own atoms and their
// number. A ring that is a substituent gets an empty result, yet HeteroLocantCount is still
// cleared. The list starts at index 1 and ends at the first null entry, so a group behind a gap is
// not read.
PrefixSets CollectPrefixes(bool parent, const PrefixList& prefixes, bool adjustValences) {
    EngineState& s = Engine();
    PrefixSets p;
    s.HeteroLocantCount = 0;
    if (!parent) return p;
    for (size_t i = 1; i < prefixes.size() && prefixes[i]; ++i) {
        const GroupRecord& g = *prefixes[i];
        p.substituted.Add(g.parentAtom);
        // HeteroLocants is filled in prefix order and may repeat an atom, whereas substituted
        // holds it once. A criterion run with a prefix count above 2 compares this ordered list.
        s.HeteroLocants[size_t(++p.count)] = g.parentAtom;
        for (size_t k = 0; k < g.atomCount && k < g.atoms.size(); ++k)
            p.atoms.Add(g.atoms[k]);
    }
    // This rewrites the valence codes in the engine state, not in a copy. An atom of code 6
    // becomes 4 when the first name part has multiplicity below 2 and 0 otherwise. A second call
    // would lower that 4 to 0, so one naming run should come here once.
    if (adjustValences && s.GroupFlag) {
        const int multiplicity = s.NameParts[1] ? s.NameParts[1]->multiplicity : 0;
        for (int a = 1; a <= kMaxAtoms; ++a) {
            if (!p.substituted.Has(a)) continue;
            uint8_t& code = s.AtomChargeValence[size_t(a)];
            if (code == 4 || code == 5)
                code = 0;
            else if (code == 6)
                code = multiplicity < 2 ? 4 : 0;
        }
    }
    return p;
}

namespace {

void SetLetterAndSeparator(const RingParent& ring, bool forced, uint8_t& letter, uint8_t separator) {
    EngineState& s = Engine();
    // Both results are reset first, so a separator left by the previous ring cannot enter these
    // locants. The other letter code and the separator apply to a forced component that has
    // alternatives.
    letter = kFusedBlankLetter;
    s.LocantSeparator.Clear();
    if (forced && ring.alternatives) {
        letter = 34;
        s.LocantSeparator.Push(separator);
    }
}

// "hepta" -> "hept#a": the numeral with "#" before its last letter; four atoms
// take the alkane stem ("but#a").
void AppendSizeStem(NamePart& name, int n) {
    const EngineState& s = Engine();
    if (n == 4 || n == 3) {
        name.Append(s.AlkaneStem[size_t(n)]);
        name.Append("#a");
        return;
    }
    const auto& numeral = s.NumeralPrefix[size_t(std::clamp(n, 1, 44))];
    for (size_t i = 0; i + 1 < numeral.Size(); ++i)
        name.Push(numeral[i]);
    // The "#" keeps the place before the last letter for later joins. "hept#a" plus "ne" becomes
    // "heptane" once markers are stripped, and dropping the last letter leaves "hept" for a "yl"
    // ending.
    name.Push('#');
    name.Push(numeral.Back());
}

// Keeps the lowest locants of the heteroatoms, then of each kind in order.
bool KeepLowestHetero(NumberingSlots& cands, const HeteroKinds& h) {
    // The heteroatoms are first compared together, without regard to element, and then kind by
    // kind. The loop ends as soon as a single candidate is left.
    bool more = KeepLowest(cands, kAtomLocants, h.all);
    for (int e = 1; e <= 19 && more; ++e)
        more = KeepLowest(cands, kAtomLocants, h.kind[size_t(e)]);
    return more;
}

// "-%" locants "%-" + "ene" of the double bonds along a numbering (a bond to a
// position further than the next is written k(j)), then the "yne" part.
void AppendBridgedUnsaturation(NamePart& name, const AtomText& numbering, const AtomText& codes,
                               const BondCounts& counts) {
    const EngineState& s = Engine();
    const int d = counts[2];
    const size_t n = numbering.Size();
    if (d > 0) {
        // One double bond drops the linking "a": "hept#a" turns into "hept-2-ene". Two or more
        // keep it before the numeral, as in "hepta-2,5-diene".
        if (d == 1) name.PopBack();
        name.Push('-');
        name.Push('%');
        auto compound = [&](size_t k, size_t j) {
            name.Append(NumberText(int(k)));
            name.Append(s.LocantSeparator);
            name.Push(0xC8);
            name.Append(NumberText(int(j)));
            name.Append(s.LocantSeparator);
            name.Push(0xC9);
            name.Push(',');
        };
        // A double bond is written from its lower position only, so it appears once and the last
        // position needs no visit. farDouble returns 0 when nothing is found, which works as
        // "none" because positions start at 1.
        for (size_t k = 1; k < n; ++k) {
            const int atom = numbering[k - 1];
            auto farDouble = [&](size_t from) -> size_t {
                for (size_t j = from; j <= n; ++j)
                    if (Bond(atom, numbering[j - 1]) == 2) return j;
                return 0;
            };
            if (BondOrderOf(codes[k - 1]) == 2) {
                name.Append(NumberText(int(k)));
                name.Append(s.LocantSeparator);
                name.Push(',');
                // An atom may have one double bond to the next position and another to a distant
                // one, so both are tested and both are written.
                if (const size_t j = farDouble(k + 2)) compound(k, j);
            } else if (const size_t j = farDouble(k + 2)) {
                compound(k, j);
            }
        }
        // Each locant is followed by a comma, and the last one is removed before the closing "%".
        if (name.Back() == ',') name.PopBack();
        name.Push('%');
        name.Push('-');
        if (d > 1) name.Append(s.NumeralPrefix[size_t(std::min(d, 44))]);
        name.Append("ene");
    }
    if (counts[3] > 0) AppendBondSuffix(counts, name, codes, 3, s.LocantSeparator.View());
}

} // namespace

// Removes the joining marks !, #, % and &. Leading bytes such as 0xB0, 0xFB and 0xFC are kept, so
// they survive into the stored name.
void StripNameMarkers(NamePart& text) {
    NamePart out;
    for (size_t i = 0; i < text.Size(); ++i)
        if (text[i] != '!' && text[i] != '#' && text[i] != '%' && text[i] != '&') out.Push(text[i]);
    text = out;
}

// ---------------------------------------------------------------------------
// Carbocyclic monocycles

namespace {

// The criteria by which a carbocycle is numbered. kS and kSm both look at the substituted atoms,
// but kSm also passes the number of prefixes. TieOn applies a criterion to the two directions from
// one start atom, FilterOn to the whole table; a change to a criterion has to be made in both.
enum CarboCriterion { kJ, kA, kS, kSm, kM, kD, kT, kO };

// Holds the inputs of the criteria so that they are built once per ring. Beware that multiple,
// doubles and triples hold bond codes, while the other sets hold atom numbers, although they share
// one set type.
struct CarboContext {
    AtomSet ring, substituted, prefixAtoms, linkAtoms, attachment, partner;
    AtomSet multiple, doubles, triples;
    int prefixCount = 0;
};

// True when the two directions tie on the criterion; otherwise chosen holds the lower.
bool TieOn(const CarboContext& c, CarboCriterion k, const AtomText& a, const AtomText& b, AtomText& chosen) {
    EngineState& s = Engine();
    const AtomSet none;
    bool tie = true;
    switch (k) {
    case kJ:
        tie = CompareNumberings(a, b, kAtomLocants, chosen, none, c.linkAtoms, none, none);
        break;
    case kA:
        tie = CompareNumberings(a, b, kAtomLocants, chosen, none, c.attachment, none, none);
        break;
    case kS:
        tie = CompareNumberings(a, b, kAtomLocants, chosen, none, c.substituted, none, none);
        break;
    case kSm:
        // As in KeepLowest, the count is a hidden argument and must be 0 again before any other
        // criterion runs.
        s.HeteroLocantCount = uint8_t(c.prefixCount);
        tie = CompareNumberings(a, b, kAtomLocants, chosen, none, c.substituted, none, none);
        s.HeteroLocantCount = 0;
        break;
    case kM:
        tie = CompareNumberings(a, b, kBondLocants, chosen, none, c.multiple, none, none);
        break;
    case kD:
        tie = CompareNumberings(a, b, kBondLocants, chosen, none, c.doubles, none, none);
        break;
    case kT:
        tie = CompareNumberings(a, b, kBondLocants, chosen, none, c.triples, none, none);
        break;
    case kO:
        tie = CompareNumberings(a, b, kSubstituentLocants, chosen, c.partner, none, c.ring, c.prefixAtoms);
        break;
    }
    return tie;
}

// The table counterpart of TieOn: it returns true while more than one candidate remains, so the
// caller knows whether the next criterion is worth applying.
bool FilterOn(const CarboContext& c, CarboCriterion k, NumberingSlots& cands) {
    switch (k) {
    case kJ:
        return KeepLowest(cands, kAtomLocants, c.linkAtoms);
    case kA:
        return KeepLowest(cands, kAtomLocants, c.attachment);
    case kS:
        return KeepLowest(cands, kAtomLocants, c.substituted);
    case kSm:
        return KeepLowest(cands, kAtomLocants, c.substituted, {}, {}, {}, c.prefixCount);
    case kM:
        return KeepLowest(cands, kBondLocants, c.multiple);
    case kD:
        return KeepLowest(cands, kBondLocants, c.doubles);
    case kT:
        return KeepLowest(cands, kBondLocants, c.triples);
    case kO:
        return KeepLowest(cands, kSubstituentLocants, {}, c.ring, c.prefixAtoms, c.partner);
    }
    return false;
}

// Compares the two directions by the criteria in order: 1 or 2 for the
// winner, 0 when they tie on all.
int Decide(const CarboContext& c, std::initializer_list<CarboCriterion> order, const AtomText& a,
           const AtomText& b) {
    // The first criterion that separates the directions decides and later ones are not looked at.
    // The order of the list is thus the order of the naming rules.
    for (CarboCriterion k : order) {
        AtomText chosen;
        if (!TieOn(c, k, a, b, chosen)) return chosen == a ? 1 : 2;
    }
    return 0;
}

constexpr int kCandidateLimit = 37;

// Both directions from every start atom: the winner, or both on a tie, join
// the table; the table is then narrowed by the same criteria.
void CandidatesFromStarts(const CarboContext& c, const AtomText& list, const AtomSet& starts,
                          std::initializer_list<CarboCriterion> order, bool secondFirst,
                          NumberingSlots& cands, uint8_t& ambiguous) {
    EngineState& s = Engine();
    int found = 0;
    // Start atoms are visited by atom number. When numberings tie on all criteria, the input
    // numbering of the atoms decides which of them becomes candidate 0.
    for (int a = 1; a <= kMaxAtoms; ++a) {
        if (!starts.Has(a)) continue;
        if (found >= kCandidateLimit) {
            s.NoteFlags[9] = 1;
            break;
        }
        AtomText p1, p2;
        RingPathsAroundAtom(a, list, p1, p2);
        if (p1.Empty() || p2.Empty()) continue;
        const int w = Decide(c, order, p1, p2);
        if (w == 1) AddCandidate(cands, p1);
        if (w == 2) AddCandidate(cands, p2);
        if (w == 0) {
            // On a full tie both directions are kept. Their order matters because the name is
            // built from candidate 0, so the caller chooses which direction goes first.
            AddCandidate(cands, secondFirst ? p2 : p1);
            AddCandidate(cands, secondFirst ? p1 : p2);
        }
        found = LiveCount(cands);
    }
    if (found > 36) s.NoteFlags[9] = 1;
    // The loop above compared just the two directions of one start atom; here the winners of
    // different starts meet under the same criteria. What is left after the last one is a genuine
    // tie and marks the ring ambiguous.
    bool more = true;
    for (CarboCriterion k : order)
        if (more) more = FilterOn(c, k, cands);
    ambiguous = LiveCount(cands) > 1 ? 1 : 0;
}

} // namespace

// Numbers a carbocycle and writes its name. firstPart 1 means that the ring is the parent,
// otherwise it becomes a substituent and gets a "yl" ending. With forcedStart 1 it is numbered
// from startAtom and keeps a plain stem without that ending. When not standalone, the numbering
// starts at the link atoms and the text is left with its markers. A ring of fewer than three atoms
// returns without a name.
void NameCarbocycle(RingParent& ring, uint8_t& firstPart, uint8_t& bondToParent, uint8_t& attachmentAtom,
                    uint8_t& partnerAtom, const PrefixList& prefixes, uint8_t forcedStart, uint8_t& startAtom,
                    uint8_t standalone) {
    EngineState& s = Engine();
    NumberingSlots cands{};
    uint8_t letter = kFusedBlankLetter;
    SetLetterAndSeparator(ring, forcedStart == 1, letter, 0x19);
    const AtomText& list = ring.atomList;
    const int n = int(list.Size());
    if (n < 3) return;

    CarboContext c;
    c.ring = SetOf(list);
    const PrefixSets p = CollectPrefixes(firstPart == 1, prefixes, false);
    c.substituted = p.substituted;
    c.prefixAtoms = p.atoms;
    c.prefixCount = p.count;
    c.attachment = Single(attachmentAtom);
    c.partner = Single(partnerAtom);
    // The link atoms are the attachment atom and, if valid, the charged atom of the ring record.
    // Single gives an empty set for 0, so a ring without a link adds no atom here.
    c.linkAtoms = Single(ring.attachmentAtom);
    if (IsAtomNumber(ring.chargedAtom)) c.linkAtoms.Add(ring.chargedAtom);

    BondCounts counts{};
    CountBondOrders(c.ring, counts);
    // True for strictly alternating double bonds: a six-membered ring needs 3 of them (3 * 2 = 6)
    // and no atom whose ring bond codes add up to more than 1 + 2 = 3. The bond criteria then look
    // for code 7, so the places where the double bonds happen to be drawn do not steer the
    // numbering.
    const bool alternating =
        counts[2] >= 1 && counts[3] == 0 && counts[2] * 2 == n && MaxInternalBondSum(ring) <= 3;
    c.multiple = alternating ? Codes({7}) : Codes({2, 3});
    c.doubles = alternating ? Codes({7}) : Codes({2});
    c.triples = alternating ? Codes({7}) : Codes({3});
    ring.ambiguous = 0;

    const std::initializer_list<CarboCriterion> caseA = {kA, kS, kM, kD, kT, kO};
    if (!standalone) {
        AtomSet starts = c.linkAtoms;
        CandidatesFromStarts(c, list, starts, {kJ, kA, kSm, kM, kD, kT, kO}, false, cands, ring.ambiguous);
    } else if (firstPart != 1 || p.count == 1 || forcedStart == 1) {
        // One start atom suffices when something fixes position 1: the attachment atom of a
        // substituent, the atom of a single prefix, or startAtom if forced. Only the direction is
        // still open.
        int start = firstPart != 1 ? attachmentAtom : p.count == 1 ? prefixes[1]->parentAtom : 0;
        if (forcedStart == 1) start = startAtom;
        AtomText p1, p2;
        RingPathsAroundAtom(start, list, p1, p2);
        // No paths come back when the start atom cannot begin a walk round the ring; the stored
        // atom order then serves as numbering.
        if (p1.Empty() || p2.Empty()) {
            cands[0] = list;
        } else if ((s.AssemblyState == 2 || s.AssemblyState == 3) && ring.name.Size() == 1) {
            // In these assembly states a name of one byte is not text but an atom number that
            // settles the direction. It has to be read here, before the name is cleared and
            // rewritten below. On a tie the first direction stands.
            const AtomSet only = Single(ring.name[0]);
            AtomText chosen;
            cands[0] = CompareNumberings(p1, p2, kAtomLocants, chosen, {}, only, {}, {}) ? p1 : chosen;
        } else if (const int w = Decide(c, caseA, p1, p2)) {
            cands[0] = w == 1 ? p1 : p2;
        } else {
            cands[0] = p1;
            cands[1] = p2;
            ring.ambiguous = 1;
        }
    } else if (p.count >= 2) {
        // With several prefixes any substituted atom may become position 1, so all of them are
        // tried as starts. The link and attachment criteria are left out.
        CandidatesFromStarts(c, list, p.substituted, {kSm, kM, kD, kT, kO}, true, cands, ring.ambiguous);
    } else {
        AtomSet doubles, triples, attached;
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < n; ++k) {
                const uint8_t code = Bond(list[size_t(i)], list[size_t(k)]);
                if (code == 2) doubles.Add(list[size_t(i)]);
                if (code == 3) triples.Add(list[size_t(i)]);
            }
        for (int i = 0; i < n; ++i) {
            // An atom counts as attached when it has a neighbour that is neither in the ring, nor
            // in a prefix, nor the partner. These atoms serve as starts when the ring has no
            // double or triple bond.
            const int a = list[size_t(i)];
            for (int j = 1; j <= s.AtomCount; ++j)
                if (Bond(a, j) && !c.ring.Has(j) && !c.prefixAtoms.Has(j) && j != partnerAtom) {
                    attached.Add(a);
                    break;
                }
        }
        // In a ring with no multiple bond and nothing attached, as in plain cyclohexane, one
        // numbering is as good as another, so the stored order is taken without a search.
        if (doubles.EmptyOfAtoms() && triples.EmptyOfAtoms() && attached.EmptyOfAtoms()) {
            cands[0] = list;
        } else {
            AtomSet starts = attached;
            if (!doubles.EmptyOfAtoms() || !triples.EmptyOfAtoms()) {
                starts = doubles;
                for (int a = 1; a <= kMaxAtoms; ++a)
                    if (triples.Has(a)) starts.Add(a);
            }
            CandidatesFromStarts(c, list, starts, {kM, kD, kT, kO}, false, cands, ring.ambiguous);
        }
    }
    if (cands[0].Empty()) cands[0] = list;
    FillNumberingTables(ring, cands, letter);
    s.HeteroLocantCount = 0;

    AtomText codes;
    // The codes follow the bonds along candidate 0, so the locants of "ene" and "yne" written
    // below match the numbering just stored.
    PathBondCodes(false, cands[0], codes);
    NamePart& name = ring.name;
    name.Clear();
    // A linked component that is not forced gets no "cyclo" stem. Its name then holds just the
    // endings for its multiple bonds, if any.
    const bool stem = standalone || forcedStart;
    if (stem) {
        name.Append("cyclo");
        // From five atoms on the numeral gives the stem, as in "cyclohexa". Smaller rings use the
        // alkane stem plus "a", as in "cyclobuta". Both end in "a", which the endings below rely
        // on.
        if (n > 4) {
            const auto& numeral = s.NumeralPrefix[size_t(std::min(n, 44))];
            for (size_t i = 0; i < numeral.Size() && i < 20; ++i)
                name.Push(numeral[i]);
        } else {
            name.Append(s.AlkaneStem[size_t(n)]);
            name.Push('a');
        }
    }
    const bool multiple = counts[2] > 0 || counts[3] > 0;
    if (alternating) {
        if (stem) {
            name.Append(s.NumeralPrefix[size_t(std::min(counts[2], 44))]);
            name.Append("ene");
        }
    } else if (multiple) {
        if (counts[2] > 0) AppendBondSuffix(counts, name, codes, 2, s.LocantSeparator.View());
        if (counts[3] > 0) AppendBondSuffix(counts, name, codes, 3, s.LocantSeparator.View());
    } else if (stem) {
        // "cyclohexa" plus "ne" gives the parent "cyclohexane"; a substituent drops the "a" and
        // later becomes "cyclohexyl".
        if (firstPart == 1)
            name.Append("ne");
        else
            name.PopBack();
    }
    if (forcedStart == 1) {
        StripNameMarkers(name);
        return;
    }
    // A component returns here with its marker bytes still in the text, because the code that
    // joins it to other parts still has to place its endings.
    if (!standalone) return;
    // The systematic text built above is replaced as a whole. The return comes before the "yl"
    // step because "phenyl" already has its ending.
    if (alternating && n == 6) {
        name.Assign(firstPart == 1 ? "benzene" : "phenyl");
        return;
    }
    StripNameMarkers(name);
    if (firstPart == 1) return;
    // The final "e" has to go before "yl" is added, so that an "ene" name ends in "enyl".
    if (name.Back() == 'e') name.PopBack();
    if (bondToParent == 2 && IsAtomNumber(attachmentAtom)) {
        uint8_t& d = s.DoubleBondDescriptor[size_t(attachmentAtom)];
        // The descriptor of the double bond to the parent is written into the name and its value
        // changed from 10 to 100 or from 18 to 180. This test then no longer matches, so the
        // descriptor is not written twice.
        if (d == 10 || d == 18) {
            name.Append(OtherConfiguredBond(list, attachmentAtom) ? "-(1" : "-(");
            name.Push(d == 10 ? 0xC0 : 0xBF);
            name.Append(")-");
            d = d == 10 ? 100 : 180;
        }
    }
    AppendYl(bondToParent, name);
    if (multiple) name.Insert(0, 0xB0);
}

// ---------------------------------------------------------------------------
// Von Baeyer systems

namespace {

// Everything the bridged criteria need besides the ring record. For a bicycle the first two sets
// stay empty. For a tricycle they hold the ends and the inner atoms of the secondary bridge under
// trial, so NameTricycle works on a copy per trial.
struct BridgedWork {
    AtomSet secondaryHeads;
    AtomSet bridgeInterior;
    AtomSet ringAtoms;
    PrefixSets prefixes;
    HeteroKinds hetero;
    bool hetero2 = false; // the heteroatom criteria apply
};

// The von Baeyer criteria after the ring rules; true while more than one is left.
bool ChooseBridgedNumbering(NumberingSlots& cands, const RingParent& ring, const BridgedWork& w,
                            int startAtom, int attachmentAtom, int partnerAtom) {
    const EngineState& s = Engine();
    bool more = LiveCount(cands) > 1;
    // The ends of the secondary bridge come before the heteroatoms, because their locants are part
    // of the ring name itself. The following steps run only while a tie remains, so moving one
    // changes which numbering wins.
    if (more) more = KeepLowest(cands, kAtomLocants, w.secondaryHeads);
    if (more) more = KeepLowest(cands, kAtomLocants, Single(startAtom));
    if (more && w.hetero2) more = KeepLowestHetero(cands, w.hetero);
    if (more) more = KeepLowest(cands, kAtomLocants, Single(ring.chargedAtom));
    if (more) more = KeepLowest(cands, kAtomLocants, Single(ring.attachmentAtom));
    if (more) more = KeepLowest(cands, kAtomLocants, Single(attachmentAtom));
    // The substituted atoms are compared at one of two places: here when GroupFlag is off, or as
    // the very last criterion when it is on. The flag thus decides whether prefixes outrank the
    // multiple bonds.
    if (more && !s.GroupFlag)
        more = KeepLowest(cands, kAtomLocants, w.prefixes.substituted, {}, {}, {}, w.prefixes.count);
    if (more) more = KeepLowest(cands, kChargeLocants, {});
    if (more) more = KeepLowestBonds(cands, Codes({2, 3}));
    if (more) more = KeepLowestBonds(cands, Codes({2}));
    if (more) more = KeepLowestBonds(cands, Codes({3}));
    if (more) {
        // Inner atoms of the secondary bridge and the partner atom are excluded from the
        // substituent comparison.
        AtomSet excluded = w.bridgeInterior;
        if (IsAtomNumber(partnerAtom)) excluded.Add(partnerAtom);
        more = KeepLowest(cands, kSubstituentLocants, {}, w.ringAtoms, w.prefixes.atoms, excluded);
    }
    if (more && s.GroupFlag)
        more = KeepLowest(cands, kAtomLocants, w.prefixes.substituted, {}, {}, {}, w.prefixes.count);
    return LiveCount(cands) > 1;
}

// Numberings of a bicycle from its three bridge paths (each from head to
// otherHead): along the longest bridge, back along the second, then the
// shortest from the end next to the first bridgehead; every start and every
// order of equally long bridges.
void MakeBicycleNumberings(const std::array<AtomText, 3>& paths, NumberingSlots& cands) {
    std::array<int, 3> order = {0, 1, 2};
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return paths[size_t(a)].Size() > paths[size_t(b)].Size(); });
    std::vector<std::array<int, 3>> roles;
    std::array<int, 3> perm = order;
    // next_permutation visits all six orders only when it starts from the ascending one. Orders
    // whose sizes do not fall or stay equal are skipped, so bridges of 2, 2 and 1 atoms leave two
    // orders and, with two starts, four numberings.
    std::sort(perm.begin(), perm.end());
    do {
        if (paths[size_t(perm[0])].Size() >= paths[size_t(perm[1])].Size() &&
            paths[size_t(perm[1])].Size() >= paths[size_t(perm[2])].Size())
            roles.push_back(perm);
    } while (std::next_permutation(perm.begin(), perm.end()));
    for (const auto& r : roles)
        for (int start = 0; start < 2; ++start) {
            AtomText longest = paths[size_t(r[0])], second = paths[size_t(r[1])],
                     shortest = paths[size_t(r[2])];
            // All three paths are turned together so that they still begin at the same bridgehead.
            // Turning just one would join its atoms at the wrong end.
            if (start == 1) {
                longest = Reversed(longest);
                second = Reversed(second);
                shortest = Reversed(shortest);
            }
            AtomText numbering = longest;
            // For bicyclo[2.2.1]heptane the longest path gives positions 1 to 4 including both
            // bridgeheads, the second bridge walked backwards gives 5 and 6, and the shortest
            // gives 7. Only interiors are appended because the bridgeheads already have their
            // numbers.
            const AtomText back = Reversed(Interior(second));
            numbering.Append(back);
            numbering.Append(Interior(shortest));
            AddCandidate(cands, numbering);
        }
}

// Main bridgeheads: the first two atoms of the list with three neighbours in it.
bool MainBridgeheads(const AtomText& list, const AtomSet& inside, int& h1, int& h2) {
    h1 = h2 = 0;
    for (size_t i = 0; i < list.Size(); ++i) {
        if (!inside.Has(list[i])) continue;
        int k = 0;
        for (size_t j = 0; j < list.Size(); ++j)
            if (j != i && inside.Has(list[j]) && Bond(list[i], list[j])) ++k;
        // Exactly three neighbours are required. In a tricycle the secondary bridge has been cut
        // by now, so its ends have lost a neighbour and are not mistaken for main bridgeheads.
        if (k == 3) {
            if (!h1)
                h1 = list[i];
            else if (!h2) {
                h2 = list[i];
                break;
            }
        }
    }
    return h1 && h2;
}

// The bicycle numberings of the atoms in core (list order kept), narrowed by
// the bridged criteria. False when the core is no bicycle.
bool NumberBicycle(const RingParent& ring, const AtomText& core, const BridgedWork& w, int startAtom,
                   int attachmentAtom, int partnerAtom, NumberingSlots& cands, std::array<int, 3>& sizes) {
    // Finds the two main bridgeheads and the three paths between them, checks that these account
    // for the whole core, and then numbers it. It reads the live bond table, so the cuts made by
    // NameTricycle are what turn a tricycle into a bicycle here. A false result may or may not
    // come with ErrorFlag, and the caller must tell the two apart.
    int h1 = 0, h2 = 0;
    if (!MainBridgeheads(core, SetOf(core), h1, h2)) return false;
    std::array<AtomText, 3> paths;
    BridgePaths(h1, h2, core, paths[2], paths[1], paths[0]);
    if (Engine().ErrorFlag) return false;
    for (const AtomText& p : paths)
        if (p.Size() < 2 || p[0] != h1 || p[p.Size() - 1] != h2) return false;
    // Two bridgeheads plus the three interiors must add up to the core: for bicyclo[2.2.1]heptane
    // 2 + 2 + 2 + 1 = 7. Any other total means atoms lie outside the bridges or were counted
    // twice.
    size_t total = 2;
    for (const AtomText& p : paths)
        total += p.Size() - 2;
    if (total != core.Size()) return false;
    // The sizes leave out both bridgeheads and are sorted in descending order, which is how they
    // appear between the brackets of the name.
    for (int i = 0; i < 3; ++i)
        sizes[size_t(i)] = int(paths[size_t(i)].Size()) - 2;
    std::sort(sizes.begin(), sizes.end(), std::greater<int>());
    cands = NumberingSlots{};
    MakeBicycleNumberings(paths, cands);
    ChooseBridgedNumbering(cands, ring, w, startAtom, attachmentAtom, partnerAtom);
    return true;
}

// One choice of secondary bridge with its core. low and high are the positions of the bridge ends
// in the first numbering and become the locants in the name; secondary is the number of atoms in
// the bridge and may be 0.
struct TricycleCandidate {
    std::array<int, 3> paths{}; // core bridge sizes, descending
    int secondary = 0;
    int low = 0, high = 0;
    NumberingSlots numberings{};
};

constexpr int kTricycleCandidates = 12;

// Tricycles: every shortest path between two bridgeheads is tried as the
// secondary bridge; the remaining core must be a bicycle.
bool NameTricycle(RingParent& ring, BridgedWork& w, int startAtom, int attachmentAtom, int partnerAtom,
                  NumberingSlots& chosen) {
    // For each pair of bridgeheads the shortest bridge between them is cut out, the rest is
    // numbered as a bicycle and the bridge atoms are numbered after it. The trials are then ranked
    // by the von Baeyer ring rules, and the best one gives the name. All cuts are made in the
    // shared bond table and undone within the same trial.
    EngineState& s = Engine();
    const AtomText& list = ring.atomList;
    std::vector<int> heads;
    for (int a = 1; a <= kMaxAtoms; ++a)
        if (ring.junctionAtoms.Has(a)) heads.push_back(a);
    std::vector<TricycleCandidate> found;
    for (size_t i = 0; i < heads.size(); ++i)
        for (size_t j = i + 1; j < heads.size(); ++j) {
            const int r = heads[i], p = heads[j];
            std::vector<AtomText> valid;
            size_t best = 0;
            // One search would return a single path although several may be equally short. Leaving
            // r just one neighbour at a time forces the path through that neighbour, so parallel
            // bridges of equal length are all found.
            for (size_t k = 0; k < list.Size(); ++k) {
                const int nb = list[k];
                if (!Bond(r, nb)) continue;
                // Only the bond to nb is left to r.
                std::vector<std::pair<int, uint8_t>> saved;
                for (size_t m = 0; m < list.Size(); ++m)
                    if (list[m] != nb && Bond(r, list[m])) {
                        saved.push_back({list[m], Bond(r, list[m])});
                        SetBond(r, list[m], 0);
                    }
                AtomText path;
                const bool ok = ShortestPath(p, r, path);
                // The bonds are restored before the result is looked at, so both the error return
                // and the skip leave the molecule intact.
                for (auto [a, code] : saved)
                    SetBond(r, a, code);
                if (!ok) {
                    if (s.ErrorFlag) return false;
                    continue;
                }
                if (path.Empty()) continue;
                // A path that passes through a third bridgehead is not a single bridge, so it is
                // dropped before it can set the shortest length.
                bool clean = true;
                for (size_t m = 1; m + 1 < path.Size(); ++m)
                    clean = clean && !ring.junctionAtoms.Has(path[m]);
                if (!clean) continue;
                if (!best || path.Size() < best) {
                    best = path.Size();
                    valid.clear();
                }
                if (path.Size() == best) valid.push_back(path);
            }
            for (const AtomText& path : valid) {
                // The limit covers all bridgehead pairs together. Once it is reached, later pairs
                // add nothing and the note tells that not all choices were tried.
                if (found.size() >= size_t(kTricycleCandidates)) {
                    s.NoteFlags[9] = 1;
                    break;
                }
                const size_t L = path.Size();
                std::vector<std::array<int, 3>> removed;
                // Each cut remembers its atoms and the old bond code, which the loop after the
                // bicycle trial uses to undo it.
                auto cut = [&](int a, int b) {
                    removed.push_back({a, b, Bond(a, b)});
                    SetBond(a, b, 0);
                };
                AtomText core;
                AtomSet interior;
                // A direct bond between the bridgeheads is a bridge of no atoms: cutting the bond
                // is enough and the core keeps all atoms. A longer bridge is cut at both ends and
                // its inner atoms leave the core.
                if (L == 2) {
                    cut(r, p);
                    core = list;
                } else {
                    cut(path[0], path[1]);
                    cut(path[L - 2], path[L - 1]);
                    for (size_t m = 1; m + 1 < L; ++m)
                        interior.Add(path[m]);
                    for (size_t m = 0; m < list.Size(); ++m)
                        if (!interior.Has(list[m])) core.Push(list[m]);
                }
                // The copy keeps the settings of this trial from leaking into the next one. The
                // heteroatom criteria are switched on if the core has a heteroatom; one that sits
                // in the removed bridge cannot affect the core's numbering.
                BridgedWork cw = w;
                cw.secondaryHeads = Single(r);
                cw.secondaryHeads.Add(p);
                cw.bridgeInterior = interior;
                cw.hetero2 = false;
                for (size_t m = 0; m < core.Size(); ++m)
                    cw.hetero2 = cw.hetero2 || w.hetero.all.Has(core[m]);
                if (ring.ringClass == kBridgedHeteroTricycle && L == 2) cw.hetero2 = true;
                TricycleCandidate t;
                NumberingSlots coreCands;
                const bool bicycle =
                    NumberBicycle(ring, core, cw, startAtom, attachmentAtom, partnerAtom, coreCands, t.paths);
                // Undone before success is checked, since every way on from here needs the full
                // molecule. The extension below also walks the restored bonds from a bridgehead
                // into the bridge.
                for (auto it = removed.rbegin(); it != removed.rend(); ++it)
                    SetBond((*it)[0], (*it)[1], uint8_t((*it)[2]));
                if (!bicycle) {
                    if (s.ErrorFlag) return false;
                    continue;
                }
                t.secondary = int(L) - 2;
                NumberingSlots extended{};
                for (int c = 0; c < LiveCount(coreCands); ++c) {
                    AtomText numbering = coreCands[size_t(c)];
                    if (L > 2) {
                        auto pos = [&](int atom) {
                            for (size_t m = 0; m < numbering.Size(); ++m)
                                if (numbering[m] == atom) return int(m);
                            return -1;
                        };
                        // The bridge atoms continue after the highest core number, starting next
                        // to the bridge end that has the higher position. In adamantane the core
                        // takes 1 to 9 and the single bridge atom becomes 10.
                        int current = pos(r) > pos(p) ? r : p;
                        AtomSet left = interior;
                        while (!left.EmptyOfAtoms()) {
                            int next = 0;
                            for (int a = 1; a <= kMaxAtoms && !next; ++a)
                                if (left.Has(a) && Bond(current, a)) next = a;
                            if (!next) break;
                            numbering.Push(uint8_t(next));
                            left.Remove(next);
                            current = next;
                        }
                    }
                    AddCandidate(extended, numbering);
                }
                // Extending the core can bring new differences, such as heteroatoms or multiple
                // bonds in the bridge, so the criteria run once more on the complete numberings.
                ChooseBridgedNumbering(extended, ring, cw, startAtom, attachmentAtom, partnerAtom);
                t.numberings = extended;
                int lo = 0, hi = 0;
                for (size_t m = 0; m < extended[0].Size(); ++m) {
                    // The first bridge end met goes into lo and the second into hi, so low < high
                    // holds without sorting.
                    if (extended[0][m] == r || extended[0][m] == p) (lo ? hi : lo) = int(m) + 1;
                }
                t.low = lo;
                t.high = hi;
                // Different bridge choices can lead to the same first numbering; only the first of
                // them is kept.
                bool duplicate = false;
                for (const TricycleCandidate& e : found)
                    duplicate = duplicate || e.numberings[0] == t.numberings[0];
                if (!duplicate) found.push_back(t);
            }
        }
    if (found.empty()) return false;
    // Keeps the trials with the smallest score, so a quantity that should be large is passed with
    // a minus sign. At least one trial survives, which makes found[0] valid further down.
    auto keep = [&](auto score) {
        if (found.size() < 2) return;
        int best = score(found[0]);
        for (const TricycleCandidate& t : found)
            best = std::min(best, score(t));
        std::vector<TricycleCandidate> kept;
        for (const TricycleCandidate& t : found)
            if (score(t) == best) kept.push_back(t);
        found = kept;
    };
    // The order of the rules: largest main ring (the two longest bridges), largest main bridge,
    // most even split of the main ring, then the lowest low and high locants. For adamantane this
    // gives 3, 3 and 1 with a secondary bridge of 1 between positions 3 and 7.
    keep([](const TricycleCandidate& t) { return -(t.paths[0] + t.paths[1]); });
    keep([](const TricycleCandidate& t) { return -t.paths[2]; });
    keep([](const TricycleCandidate& t) { return t.paths[0] - t.paths[1]; });
    keep([](const TricycleCandidate& t) { return t.low; });
    keep([](const TricycleCandidate& t) { return t.high; });
    // Trials that tie on the ring rules are compared by their first numberings under the general
    // criteria. The winner moves to the front, because found[0] supplies the name, and losers not
    // left in the table are dropped.
    if (found.size() > 1) {
        NumberingSlots all{};
        for (const TricycleCandidate& t : found)
            AddCandidate(all, t.numberings[0]);
        BridgedWork plain = w;
        plain.secondaryHeads.Clear();
        plain.hetero2 = ring.ringClass == kBridgedHeteroTricycle;
        ChooseBridgedNumbering(all, ring, plain, startAtom, attachmentAtom, partnerAtom);
        std::vector<TricycleCandidate> kept;
        for (const TricycleCandidate& t : found)
            if (t.numberings[0] == all[0]) kept.insert(kept.begin(), t);
        for (const TricycleCandidate& t : found)
            if (!(t.numberings[0] == all[0]))
                for (int c = 1; c < LiveCount(all); ++c)
                    if (t.numberings[0] == all[size_t(c)]) kept.push_back(t);
        found = kept;
    }
    chosen = NumberingSlots{};
    for (const TricycleCandidate& t : found)
        for (int c = 0; c < LiveCount(t.numberings); ++c)
            AddCandidate(chosen, t.numberings[size_t(c)]);
    const TricycleCandidate& t = found[0];
    NamePart& name = ring.name;
    // For adamantane this writes the sizes 3.3.1, the secondary size 1 and its locants 3,7. Bytes
    // 0x1F and 0x22 enclose the locants. The adamantane test in NameVonBaeyerSystem compares this
    // exact text, markers included.
    name.Assign("tricyclo[");
    for (int k = 0; k < 3; ++k) {
        name.Append(NumberText(t.paths[size_t(k)]));
        name.Push('.');
    }
    name.Append(NumberText(t.secondary));
    name.Push(0x1F);
    name.Append(NumberText(t.low));
    name.Push(',');
    name.Append(NumberText(t.high));
    name.Push(0x22);
    name.Push(']');
    AppendSizeStem(name, int(list.Size()));
    return true;
}

} // namespace

// Names a bridged bicycle or tricycle. The ring name up to the stem comes from the numbering step;
// unsaturation, heteroatom prefixes and the ending are added afterwards. If no numbering is found
// or an error is raised, the function returns before the numbering tables are filled.
void NameVonBaeyerSystem(RingParent& ring, uint8_t& firstPart, uint8_t& bondToParent, uint8_t& attachmentAtom,
                         uint8_t& partnerAtom, const PrefixList& prefixes, uint8_t forced, uint8_t& startAtom,
                         uint8_t standalone) {
    EngineState& s = Engine();
    BridgedWork w;
    w.prefixes = CollectPrefixes(firstPart == 1, prefixes, true);
    w.ringAtoms = SetOf(ring.atomList);
    w.hetero = HeteroKindsOf(ring.atomList);
    uint8_t letter = kFusedBlankLetter;
    SetLetterAndSeparator(ring, forced == 1, letter, 0x19);
    const int n = int(ring.atomList.Size());
    NumberingSlots cands{};
    bool named = false;
    if (ring.ringClass == kBridgedBicycle || ring.ringClass == kBridgedHeteroBicycle) {
        w.hetero2 = ring.ringClass == kBridgedHeteroBicycle;
        std::array<int, 3> sizes{};
        if (NumberBicycle(ring, ring.atomList, w, startAtom, attachmentAtom, partnerAtom, cands, sizes)) {
            NamePart& name = ring.name;
            name.Assign("bicyclo[");
            for (int k = 0; k < 3; ++k) {
                name.Append(NumberText(sizes[size_t(k)]));
                name.Push(k < 2 ? '.' : ']');
            }
            AppendSizeStem(name, n);
            named = true;
        }
    } else if (ring.ringClass == kBridgedTricycle || ring.ringClass == kBridgedHeteroTricycle) {
        named = NameTricycle(ring, w, startAtom, attachmentAtom, partnerAtom, cands);
    }
    if (s.ErrorFlag || !named) return;
    ring.ambiguous = LiveCount(cands) > 1 ? 1 : 0;
    FillNumberingTables(ring, cands, letter);
    s.HeteroLocantCount = 0;

    AtomText codes;
    PathBondCodes(true, cands[0], codes);
    BondCounts counts{};
    CountBondOrders(w.ringAtoms, counts);
    NamePart& name = ring.name;
    // The comparison must come before any ending is added, while the stem still reads "dec#a".
    // Unsaturated rings and rings with heteroatoms are ruled out by the other conditions. The
    // systematic name is kept as second name.
    const bool adamantane = ring.ringClass == kBridgedTricycle && counts[2] == 0 && counts[3] == 0 &&
                            name == std::string_view("tricyclo[3.3.1.1\x1F"
                                                     "3,7\x22]dec#a");
    if (adamantane) {
        ring.secondName.Assign("tricyclo[3.3.1.1\x1F"
                               "3,7\x22]decane");
        s.SecondNameWanted = 1;
        name.Clear();
        name.Push(0xB0);
        name.Append("adamantane");
    } else if (counts[2] > 0 || counts[3] > 0) {
        AppendBridgedUnsaturation(name, cands[0], codes, counts);
    } else if (firstPart == 1) {
        name.Append("ne");
    } else {
        // A saturated substituent loses the last "a" of its stem, so that "yl" can follow
        // directly.
        name.PopBack();
    }
    if ((ring.ringClass == kBridgedHeteroBicycle || ring.ringClass == kBridgedHeteroTricycle) && forced != 1)
        ReplacementPrefixText(ring, cands[0], firstPart == 1);
    // A component that is not forced keeps its markers. A forced one has them stripped but, like a
    // parent, gets no "yl" ending.
    if (!standalone && forced != 1) return;
    StripNameMarkers(name);
    if (forced == 1 || firstPart == 1) return;
    AppendLocantYl(name, bondToParent, attachmentAtom);
    if (!ring.secondName.Empty()) AppendLocantYl(ring.secondName, bondToParent, attachmentAtom);
    // The byte 0xFC is added only if the name does not already start with 0xB0, as adamantane
    // does, or with 0xFB.
    if (name[0] != 0xB0 && name[0] != 0xFB) name.Insert(0, 0xFC);
}

// ---------------------------------------------------------------------------
// Spiro systems

namespace {

// The ring of the system through the spiro atom, from its second neighbour
// in that ring round to its first, then the spiro atom.
bool TraceRing(int spiro, int first, int second, AtomText& sequence) {
    std::vector<std::pair<int, uint8_t>> saved;
    // With the spiro atom's bonds left in place, the shortest path between two of its neighbours
    // would run through it. Cutting all of them forces the path round the ring. The codes are
    // stored first and restored before the result is judged.
    for (int a = 1; a <= kMaxAtoms; ++a)
        if (a != first && a != second && Bond(spiro, a)) {
            saved.push_back({a, Bond(spiro, a)});
            SetBond(spiro, a, 0);
        }
    const uint8_t c1 = Bond(spiro, first), c2 = Bond(spiro, second);
    SetBond(spiro, first, 0);
    SetBond(spiro, second, 0);
    const bool ok = ShortestPath(second, first, sequence);
    SetBond(spiro, first, c1);
    SetBond(spiro, second, c2);
    for (auto [a, code] : saved)
        SetBond(spiro, a, code);
    if (!ok || sequence.Empty()) return false;
    // The spiro atom goes to the end, so the sequence is as long as the ring: a five-membered ring
    // gives four atoms and then the spiro atom. Side relies on this and drops the last entry.
    sequence.Push(uint8_t(spiro));
    return true;
}

// The ring sequences through the spiro atom, one per ring of the system that holds it.
std::vector<AtomText> RingsThrough(const RingParent& ring, int spiro) {
    const EngineState& s = Engine();
    std::vector<AtomText> out;
    const SetPair* system =
        ring.system >= 1 && ring.system <= kMaxRings ? s.RingSystems[ring.system] : nullptr;
    if (!system) return out;
    for (int r = 1; r <= kMaxRings; ++r) {
        // The second set of the ring system holds ring numbers and the first set of a ring holds
        // its atoms. Rings that do not contain the spiro atom are passed over, so an ordinary
        // spiro centre yields two sequences.
        if (!system->second.Has(r) || !s.Rings[size_t(r)] || !s.Rings[size_t(r)]->first.Has(spiro)) continue;
        const AtomSet& atoms = s.Rings[size_t(r)]->first;
        int first = 0, second = 0;
        for (size_t i = 0; i < ring.atomList.Size(); ++i) {
            const int a = ring.atomList[i];
            // The two neighbours of the spiro atom within this ring are needed; neighbours
            // belonging to the other ring fail the test on atoms.
            if (a == spiro || !atoms.Has(a) || !Bond(spiro, a)) continue;
            if (!first)
                first = a;
            else if (!second)
                second = a;
        }
        AtomText seq;
        if (first && second && TraceRing(spiro, first, second, seq)) out.push_back(seq);
    }
    return out;
}

// The ring atoms of a sequence other than its spiro atom, in either direction.
AtomText Side(const AtomText& sequence, bool reverse) {
    AtomText out;
    for (size_t i = 0; i + 1 < sequence.Size(); ++i)
        out.Push(sequence[i]);
    return reverse ? Reversed(out) : out;
}

} // namespace

// Names spiro and dispiro systems. All allowed numberings are generated outright from the traced
// rings, then narrowed by the criteria, and endings are added as for bridged systems. If the spiro
// atoms or the expected rings cannot be found, it returns without a new name.
void NameSpiroSystem(RingParent& ring, uint8_t& firstPart, uint8_t& bondToParent, uint8_t& attachmentAtom,
                     uint8_t& partnerAtom, const PrefixList& prefixes, uint8_t standalone) {
    EngineState& s = Engine();
    const PrefixSets p = CollectPrefixes(firstPart == 1, prefixes, true);
    s.LocantSeparator.Clear();
    const uint8_t letter = kFusedBlankLetter;
    const AtomText& list = ring.atomList;
    const int n = int(list.Size());
    const bool dispiro = ring.ringClass == kDispiro || ring.ringClass == kHeteroDispiro;
    const bool hetero = ring.ringClass == kHeteroSpiro || ring.ringClass == kHeteroDispiro;
    NumberingSlots cands{};
    NamePart& name = ring.name;
    const int s1 = ring.junctionAtoms.Lowest();
    if (!IsAtomNumber(s1)) return;
    if (!dispiro) {
        std::vector<AtomText> seqs = RingsThrough(ring, s1);
        if (seqs.size() != 2) return;
        // Numbering begins in the smaller ring. If both are equally large either may come first,
        // which doubles the numberings from four to eight.
        if (seqs[1].Size() < seqs[0].Size()) std::swap(seqs[0], seqs[1]);
        const bool equal = seqs[0].Size() == seqs[1].Size();
        for (int swap = 0; swap < (equal ? 2 : 1); ++swap) {
            const AtomText& a = seqs[size_t(swap)];
            const AtomText& b = seqs[size_t(1 - swap)];
            for (int da = 0; da < 2; ++da)
                for (int db = 0; db < 2; ++db) {
                    // The small ring is numbered from an atom next to the spiro atom, then comes
                    // the spiro atom, then the second ring. Both walking directions of each ring
                    // are tried.
                    AtomText numbering = Side(a, da);
                    numbering.Push(uint8_t(s1));
                    numbering.Append(Side(b, db));
                    cands[size_t(LiveCount(cands))] = numbering;
                }
        }
        name.Assign("spiro[");
        // The spiro atom belongs to neither count. Rings of five and six atoms give spiro[4.5] and
        // a ten-atom stem, 4 + 5 + 1.
        name.Append(NumberText(int(seqs[0].Size()) - 1));
        name.Push('.');
        name.Append(NumberText(int(seqs[1].Size()) - 1));
        name.Push(']');
    } else {
        AtomSet others = ring.junctionAtoms;
        others.Remove(s1);
        const int s2 = others.Lowest();
        if (!IsAtomNumber(s2)) return;
        AtomText t1, t2;
        // Of the two rings through a spiro atom, the terminal one is the ring that does not hold
        // the other spiro atom.
        for (const AtomText& q : RingsThrough(ring, s1))
            if (!SetOf(q).Has(s2)) t1 = q;
        for (const AtomText& q : RingsThrough(ring, s2))
            if (!SetOf(q).Has(s1)) t2 = q;
        AtomText m1, m2;
        if (t1.Empty() || t2.Empty() || !ShortestPath(s1, s2, m1) || m1.Size() < 2) return;
        // The second way round the middle ring is found by cutting the first bond of the shorter
        // way. The bond is put back before the result is tested, so an early return leaves it in
        // place.
        const uint8_t code = Bond(m1[0], m1[1]);
        SetBond(m1[0], m1[1], 0);
        const bool ok = ShortestPath(s1, s2, m2);
        SetBond(m1[0], m1[1], code);
        if (!ok || m2.Empty()) return;
        if (m2.Size() < m1.Size()) std::swap(m1, m2);
        const bool equalTerminals = t1.Size() == t2.Size();
        const bool equalMiddles = m1.Size() == m2.Size();
        struct Terminal {
            AtomText seq;
            int spiro;
        };
        const Terminal terminals[2] = {{t1, s1}, {t2, s2}};
        const int firstShort = t2.Size() < t1.Size() ? 1 : 0;
        // Equal terminal rings may swap places and so may equal middle paths; with two directions
        // for each terminal ring this makes at most 16 numberings.
        for (int tswap = 0; tswap < (equalTerminals ? 2 : 1); ++tswap)
            for (int mswap = 0; mswap < (equalMiddles ? 2 : 1); ++mswap)
                for (int da = 0; da < 2; ++da)
                    for (int db = 0; db < 2; ++db) {
                        const Terminal& ta = terminals[(firstShort + tswap) % 2];
                        const Terminal& tb = terminals[(firstShort + tswap + 1) % 2];
                        AtomText shortPath = mswap ? m2 : m1, longPath = mswap ? m1 : m2;
                        // The middle paths were found from s1 to s2. When the numbering starts at
                        // the other spiro atom, both have to be reversed to stay in walking order.
                        if (ta.spiro != s1) {
                            shortPath = Reversed(shortPath);
                            longPath = Reversed(longPath);
                        }
                        // The walk goes round the first terminal ring, through its spiro atom,
                        // along the shorter middle path, through the second spiro atom and its
                        // ring, and back along the longer middle path.
                        AtomText numbering = Side(ta.seq, da);
                        numbering.Push(uint8_t(ta.spiro));
                        numbering.Append(Interior(shortPath));
                        numbering.Push(uint8_t(tb.spiro));
                        numbering.Append(Side(tb.seq, db));
                        numbering.Append(Reversed(Interior(longPath)));
                        cands[size_t(LiveCount(cands))] = numbering;
                    }
        const int a = int(std::min(t1.Size(), t2.Size())) - 1, b = int(std::max(t1.Size(), t2.Size())) - 1;
        name.Assign("dispiro[");
        // The sizes appear in walking order. Two five-membered rings on opposite atoms of a
        // six-membered ring give 4, 2, 4 and 2, and with the two spiro atoms 14 ring atoms.
        for (int v : {a, int(m1.Size()) - 2, b, int(m2.Size()) - 2}) {
            name.Append(NumberText(v));
            name.Push('.');
        }
        name.PopBack();
        name.Push(']');
    }
    AppendSizeStem(name, n);

    const HeteroKinds h = HeteroKindsOf(list);
    bool more = LiveCount(cands) > 1;
    if (more && hetero) more = KeepLowestHetero(cands, h);
    if (more) more = KeepLowest(cands, kAtomLocants, Single(ring.chargedAtom));
    if (more) more = KeepLowest(cands, kAtomLocants, Single(ring.attachmentAtom));
    if (more) more = KeepLowest(cands, kAtomLocants, Single(attachmentAtom));
    if (more && !s.GroupFlag) more = KeepLowest(cands, kAtomLocants, p.substituted, {}, {}, {}, p.count);
    if (more && hetero) {
        more = KeepLowest(cands, kAtomLocants, h.all);
        if (more) more = KeepLowest(cands, kChargeLocants, {});
    }
    if (more) {
        // In a simple spiro system whose spiro atom has a code above 4, that atom can carry
        // multiple bonds. Numberings whose first atom has one to it are then preferred through the
        // leading byte 1.
        const bool prefer = !dispiro && s.AtomChargeValence[size_t(s1)] > 4;
        const AtomSet spiroSet = Single(s1);
        more = KeepLowestBonds(cands, Codes({2, 3}), prefer ? &spiroSet : nullptr);
    }
    if (more) more = KeepLowestBonds(cands, Codes({2}));
    if (more) more = KeepLowestBonds(cands, Codes({3}));
    if (more) {
        AtomSet excluded = Single(partnerAtom);
        more = KeepLowest(cands, kSubstituentLocants, {}, SetOf(list), p.atoms, excluded);
    }
    if (more && s.GroupFlag) more = KeepLowest(cands, kAtomLocants, p.substituted, {}, {}, {}, p.count);
    ring.ambiguous = LiveCount(cands) > 1 ? 1 : 0;
    if (ring.ambiguous && s.SecondPassFlag) s.NoteFlags[4] = 1;

    AtomText codes;
    PathBondCodes(true, cands[0], codes);
    BondCounts counts{};
    CountBondOrders(SetOf(list), counts);
    if (counts[2] > 0 || counts[3] > 0)
        AppendBridgedUnsaturation(name, cands[0], codes, counts);
    else if (firstPart == 1)
        name.Append("ne");
    else
        name.PopBack();
    if (hetero) ReplacementPrefixText(ring, cands[0], firstPart == 1);
    FillNumberingTables(ring, cands, letter);
    s.HeteroLocantCount = 0;
    if (!standalone) return;
    StripNameMarkers(name);
    if (firstPart == 1) return;
    AppendLocantYl(name, bondToParent, attachmentAtom);
    if (name[0] != 0xFB) name.Insert(0, 0xFC);
}

// ---------------------------------------------------------------------------
// Heteromonocycles

namespace {

// The largest ring the Hantzsch-Widman stems (and class 9) cover.
constexpr int kMaxHantzschWidmanAtoms = 10;

// One row links up to two Hantzsch-Widman names with a retained name. hydro marks rows where the
// saturated ring uses the same retained name and so needs a hydro prefix: thiolane becomes
// tetrahydrothiophene. strict sets the retained mark, which later selects the leading byte 0xB0
// for a substituent.
struct RetainedRow {
    const char* names[2];
    const char* retained;
    bool hydro, strict;
};

// Hantzsch-Widman names and their retained names (IUPAC B-2, B-1.2).
constexpr RetainedRow kRetained[] = {
    {{"thiole", "thiolane"}, "thiophene", true, true},
    {{"oxole", "oxolane"}, "furan", true, true},
    {{"oxine", "oxane"}, "pyran", true, true},
    {{"azole", nullptr}, "pyrrole", false, true},
    {{"azolidine", nullptr}, "pyrrolidine", false, true},
    {{"[1,3]diazole", nullptr}, "imidazole", false, true},
    {{"[1,3]diazolidine", nullptr}, "imidazolidine", false, true},
    {{"[1,2]diazole", nullptr}, "pyrazole", false, true},
    {{"[1,2]diazolidine", nullptr}, "pyrazolidine", false, true},
    {{"[1,2]thiazole", nullptr}, "isothiazole", false, true},
    {{"[1,3]thiazole", nullptr}, "thiazole", false, false},
    {{"[1,2]thiazolidine", nullptr}, "isothiazolidine", false, true},
    {{"[1,3]thiazolidine", nullptr}, "thiazolidine", false, false},
    {{"[1,2]oxazole", nullptr}, "isoxazole", false, true},
    {{"[1,2]oxazolidine", nullptr}, "isoxazolidine", false, true},
    {{"[1,3]oxazole", nullptr}, "oxazole", false, false},
    {{"[1,3]oxazolidine", nullptr}, "oxazolidine", false, false},
    {{"[1,3]selenazole", nullptr}, "selenazole", false, false},
    {{"[1,3]selenazolidine", nullptr}, "selenazolidine", false, false},
    {{"[1,2]selenazole", nullptr}, "isoselenazole", false, true},
    {{"[1,2]selenazolidine", nullptr}, "isoselenazolidine", false, false},
    {{"[1,3]tellurazole", nullptr}, "tellurazole", false, false},
    {{"[1,3]tellurazolidine", nullptr}, "tellurazolidine", false, false},
    {{"[1,2]tellurazole", nullptr}, "isotellurazole", false, true},
    {{"[1,2]tellurazolidine", nullptr}, "isotellurazolidine", false, true},
    {{"azine", nullptr}, "pyridine", false, true},
    {{"azinane", nullptr}, "piperidine", false, true},
    {{"[1,4]oxazinane", nullptr}, "morpholine", false, true},
    {{"[1,4]thiazinane", nullptr}, "thiomorpholine", false, false},
    {{"[1,4]selenazinane", nullptr}, "selenomorpholine", false, false},
    {{"[1,4]tellurazinane", nullptr}, "telluromorpholine", false, false},
    {{"[1,4]diazine", nullptr}, "pyrazine", false, true},
    {{"[1,4]diazinane", nullptr}, "piperazine", false, true},
    {{"[1,3]diazine", "[1,3]diazinane"}, "pyrimidine", true, true},
    {{"[1,2]diazine", "[1,2]diazinane"}, "pyridazine", true, true},
    {{"[1,2,3,4]tetrazole", nullptr}, "tetrazole", false, false},
    {{"[1,2,3,4]tetrazolidine", nullptr}, "tetrazolidine", false, false},
    {{"selenole", "selenolane"}, "selenophene", true, true},
    {{"tellurole", "tellurolane"}, "tellurophene", true, true},
    {{"thiine", "thiane"}, "thiopyran", true, false},
    {{"selenine", "selenane"}, "selenopyran", true, false},
    {{"tellurine", "tellurane"}, "telluropyran", true, false},
    {{"[1,3,5,2,4,6]trioxatriborinane", nullptr}, "cyclotriboroxane", false, false},
    {{"[1,3,5,2,4,6]trithiatriborinane", nullptr}, "cyclotriborathiane", false, false},
    // The unsaturated ring is borazine; only the saturated one is the borazane.
    {{"[1,3,5,2,4,6]triazatriborinine", nullptr}, "borazine", false, false},
    {{"[1,3,5,2,4,6]triazatriborinane", nullptr}, "cyclotriborazane", false, false},
};

// A replacement for the second name only, chosen when the finished first name equals the left text
// exactly, locants in brackets included.
struct ExactRename {
    const char* first;
    const char* second;
};

constexpr ExactRename kSecondNames[] = {
    {"[1,3,5,2,4,6]trioxatrisilinane", "cyclotrisiloxane"},
    {"[1,3,5,2,4,6]triazatriphosphinine", "1,3,5,2,4,6-triazatriphosphorine"},
    {"[1,3,5,7,2,4,6,8]tetroxatetrasilocane", "cyclotetrasiloxane"},
    {"[1,3,5,7,2,4,6,8]tetrathiatetrazocane", "1,3,5,7,2,4,6,8-tetrathiatetrazocine"},
    {"[1,3,5,7,9,2,4,6,8,10]pentoxapentasilecane", "cyclopentasiloxane"},
    {"[1,3,2,4]diazaphosphetidine", "1,3,2,4-diazadiphosphetidine"},
};

bool IsVowel(uint8_t c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o';
}

// Appends a replacement prefix c times, eliding vowels as Hantzsch-Widman
// names do (oxaza, tetroxa, triaza).
void AppendHeteroPrefix(NamePart& text, int kind, int c, std::string_view prefix) {
    const EngineState& s = Engine();
    if (prefix.empty()) return;
    if (c == 1) {
        // Two heteroatom prefixes in a row lose one vowel: "oxa" followed by "aza" gives "oxaza".
        if (!text.Empty() && IsVowel(text.Back()) && IsVowel(uint8_t(prefix[0]))) text.PopBack();
    } else {
        NamePart numeral;
        numeral.Append(s.NumeralPrefix[size_t(std::min(c, 44))]);
        // A numeral loses its last letter before the same letter, or a final "a" before any vowel:
        // "tetra" and "oxa" give "tetroxa", while "tri" and "aza" stay "triaza". For kind 4 a
        // doubled letter other than "a" is kept.
        if (kind != 4 && numeral.Back() == uint8_t(prefix[0]))
            numeral.PopBack();
        else if (numeral.Back() == 'a' && IsVowel(uint8_t(prefix[0])))
            numeral.PopBack();
        text.Append(numeral);
    }
    text.Append(prefix);
}

// The replacement name: heteroatom prefixes with locants on the "cyclo" stem.
void NameByReplacement(RingParent& ring, const AtomText& numbering, bool fused, bool parent, NamePart& out) {
    // Builds the "cyclo" name of the ring with its unsaturation and puts the heteroatom prefixes
    // in front. It serves large rings as their only name and silicon rings of class 9 as second
    // name. It clears and resets the shared LocantSeparator, so later locants use the separator
    // chosen here.
    EngineState& s = Engine();
    const size_t n = numbering.Size();
    s.LocantSeparator.Clear();
    if (fused && ring.alternatives) s.LocantSeparator.Push(0x19);
    AtomText codes;
    PathBondCodes(false, numbering, codes);
    NamePart stem("cyclo");
    {
        NamePart numeral;
        const auto& np = s.NumeralPrefix[size_t(std::min<size_t>(n, 44))];
        for (size_t i = 0; i < np.Size() && i < 20; ++i)
            numeral.Push(np[i]);
        if (!numeral.Empty()) numeral.Insert(numeral.Size() - 1, '#');
        stem.Append(numeral);
    }
    BondCounts counts{};
    for (size_t k = 0; k < codes.Size(); ++k)
        ++counts[size_t(std::clamp(BondOrderOf(codes[k]), 1, 3))];
    if (counts[2] || counts[3]) {
        if (counts[2]) AppendBondSuffix(counts, stem, codes, 2, s.LocantSeparator.View());
        if (counts[3]) AppendBondSuffix(counts, stem, codes, 3, s.LocantSeparator.View());
    } else if (parent) {
        stem.Append("ne");
    } else {
        stem.PopBack();
    }
    NamePart prefix("#");
    int groups = 0;
    for (int e = 1; e <= 19; ++e) {
        const uint8_t element = s.ReplacementElement[size_t(e)];
        const std::string_view p = s.ReplacementPrefix[size_t(e)].View();
        // The charged atom is listed apart from neutral atoms of the same element, since its
        // prefix changes: "aza" loses its last letter and gains "onia", giving "azonia".
        for (int charged = 0; charged < 2; ++charged) {
            int count = 0;
            for (size_t k = 1; k <= n; ++k) {
                const int atom = numbering[k - 1];
                if (!IsAtomNumber(atom) || s.AtomElement[size_t(atom)] != element) continue;
                if ((atom == s.ChargedAtom) != (charged == 1)) continue;
                prefix.Append(NumberText(int(k)));
                prefix.Append(s.LocantSeparator);
                const uint8_t v = s.AtomChargeValence[size_t(atom)];
                // A valence code from 3 to 7 is written directly after the locant, between the
                // bytes 0xE0 0x1F and 0x22. Codes 0 to 2 add nothing.
                if (v > 2 && v <= 7) {
                    prefix.Push(0xE0);
                    prefix.Push(0x1F);
                    prefix.Append(NumberText(v));
                    prefix.Push(0x22);
                }
                prefix.Push(',');
                ++count;
            }
            if (!count) continue;
            ++groups;
            prefix.PopBack();
            prefix.Push('-');
            if (count > 1) prefix.Append(s.NumeralPrefix[size_t(std::min(count, 44))]);
            if (charged) {
                prefix.Append(p.substr(0, p.size() - 1));
                prefix.Append("onia-");
            } else {
                prefix.Append(p);
                prefix.Push('-');
            }
        }
    }
    // With one group at position 1 alone the locant says nothing and is removed, with or without a
    // separator. Several locants such as 1,4 stay, but the hyphen before the stem still goes.
    if (groups == 1) {
        const std::string_view v = prefix.View();
        if (v.substr(0, 3) == "#1-")
            prefix.Erase(1, 2);
        else if (v.size() > 3 && v.substr(0, 2) == "#1" && prefix[2] == 0x19 && prefix[3] == '-')
            prefix.Erase(1, 3);
        // One group runs straight into the stem (oxacyclododecane).
        if (prefix[1] != 0xE0 && prefix.Back() == '-') prefix.PopBack();
        if (!parent && !fused) prefix.Insert(0, 0xFB);
    } else if (groups > 1 && !fused) {
        prefix.Insert(0, parent ? '&' : 0xFB);
    }
    out = prefix;
    out.Append(stem);
    if (prefix == std::string_view("#1,3,5,7,9,11-hexaoxa-2,4,6,8,10,12-hexasila-") && n == 12) {
        ring.secondName.Assign("cyclohexasiloxane");
        s.SecondNameWanted = 1;
    }
}

} // namespace

// Swaps a Hantzsch-Widman name for its retained name and reports whether it did. hydroForm is
// reset on entry, but retained is only ever raised, so the caller has to start it at 0. The text
// must match a row exactly, without hydro prefixes, valence labels or leading bytes.
bool ApplyRetainedHeteroName(NamePart& name, uint8_t& hydroForm, uint8_t& retained) {
    hydroForm = 0;
    bool changed = false;
    for (const RetainedRow& row : kRetained)
        for (const char* hw : row.names)
            if (hw && name == std::string_view(hw)) {
                name.Assign(row.retained);
                changed = true;
                if (row.hydro) hydroForm = 1;
                if (row.strict) retained = 1;
                break;
            }
    return changed;
}

// Names a ring with heteroatoms in one pass: saturated positions, numbering, two alternative
// names, hydrogen prefixes and the substituent ending. Class 9 gets a Hantzsch-Widman or retained
// name plus a second name, other classes the replacement name. A component in a larger system
// returns early with the bare names. After an error the ring's name fields are left as they were.
void NameHeteroMonocycle(RingParent& ring, uint8_t& firstPart, uint8_t& bondToParent, uint8_t& attachmentAtom,
                         uint8_t& partnerAtom, const PrefixList& prefixes, uint8_t fusedMode,
                         uint8_t& startAtom, uint8_t standalone, const AtomSet& usedSetB,
                         const AtomSet& usedSetA, uint8_t componentDoubleBonds, AtomSet& saturatedSet,
                         AtomSet& excludedSet, AtomSet& addedHydrogenSet) {
    EngineState& s = Engine();
    const bool fused = fusedMode == 1;
    const AtomText& list = ring.atomList;
    const int n = int(list.Size());
    if (n < 3) return;
    // The Hantzsch-Widman stems below go up to ten members; a record of class 9
    // with more atoms (two rings of an assembly, say) is no such ring.
    if (ring.ringClass == kSmallHeteroMonocycle && n > kMaxHantzschWidmanAtoms) {
        Fail(290);
        return;
    }
    uint8_t letter = kFusedBlankLetter;
    s.LocantSeparator.Clear();
    if (fused && ring.alternatives) {
        letter = 34;
        s.LocantSeparator.Push('\'');
    }
    BondCounts bonds{};
    const AtomSet ringAtoms = SetOf(list);
    CountBondOrders(ringAtoms, bonds);
    const int d = bonds[2];
    // A standalone ring counts its own double bonds; otherwise the caller's figure stands. It
    // decides below whether saturated positions influence the numbering.
    if (standalone && !fused) componentDoubleBonds = uint8_t(d);
    const PrefixSets p = CollectPrefixes(firstPart == 1, prefixes, true);
    const bool class9 = ring.ringClass == kSmallHeteroMonocycle;
    if (class9) {
        // The stems of class 9 express saturation through hydrogen and have no form for a triple
        // bond, so such a ring is refused.
        if (bonds[3] > 0) {
            Fail(220);
            return;
        }
        // The two caller sets are merged because SaturatedPositions takes one set of this kind. It
        // has to run before the numbering, which uses saturatedSet as a criterion.
        AtomSet used = usedSetA;
        for (int a = 1; a <= kMaxAtoms; ++a)
            if (usedSetB.Has(a)) used.Add(a);
        if (!SaturatedPositions(ring, ringAtoms, p.atoms, saturatedSet, Single(startAtom), partnerAtom, used,
                                p.substituted))
            return;
    }

    // Numbering.
    const HeteroKinds h = HeteroKindsOf(list);
    // The first kind that occurs in the ring is the senior one, and position 1 must go to one of
    // its atoms. Only these are tried as starting points.
    AtomSet senior;
    for (int e = 1; e <= 19 && senior.EmptyOfAtoms(); ++e)
        senior = h.kind[size_t(e)];
    NumberingSlots cands{};
    for (int a = 1; a <= kMaxAtoms; ++a) {
        if (!senior.Has(a)) continue;
        if (LiveCount(cands) > 36) {
            s.NoteFlags[9] = 1;
            break;
        }
        AtomText p1, p2, chosen;
        RingPathsAroundAtom(a, list, p1, p2);
        if (p1.Empty() || p2.Empty()) continue;
        // The start atom is left out since it is position 1 in both directions. In thiazole the
        // walk from sulfur that meets nitrogen at 3 beats the one that meets it at 5 - 1 = 4.
        AtomSet others = h.all;
        others.Remove(a);
        if (CompareNumberings(p1, p2, kAtomLocants, chosen, {}, others, {}, {})) {
            AddCandidate(cands, p1);
            AddCandidate(cands, p2);
        } else {
            AddCandidate(cands, chosen);
        }
    }
    if (cands[0].Empty()) cands[0] = list;
    bool more = KeepLowestHetero(cands, h);
    if (more) more = KeepLowest(cands, kAtomLocants, Single(startAtom));
    if (more) more = KeepLowest(cands, kAtomLocants, Single(ring.chargedAtom));
    if (more) more = KeepLowest(cands, kAtomLocants, Single(ring.attachmentAtom));
    if (more) more = KeepLowest(cands, kAtomLocants, Single(attachmentAtom));
    if (more && !s.GroupFlag) more = KeepLowest(cands, kAtomLocants, p.substituted, {}, {}, {}, p.count);
    if (more) more = KeepLowest(cands, kChargeLocants, {});
    // Saturated positions should get low locants, but only if the ring also has double bonds; in a
    // fully saturated ring they do not tell the numberings apart.
    if (more && componentDoubleBonds) more = KeepLowest(cands, kAtomLocants, saturatedSet);
    // Double bond locants count for large rings only. In class 9 the name states the saturated
    // positions, which the previous criterion has already compared.
    if (more && !class9) {
        more = KeepLowest(cands, kBondLocants, Codes({2, 3}));
        if (more) more = KeepLowest(cands, kBondLocants, Codes({2}));
        if (more) more = KeepLowest(cands, kBondLocants, Codes({3}));
    }
    if (more) more = KeepLowest(cands, kSubstituentLocants, {}, ringAtoms, p.atoms, Single(partnerAtom));
    if (more && s.GroupFlag) more = KeepLowest(cands, kAtomLocants, p.substituted, {}, {}, {}, p.count);
    ring.ambiguous = LiveCount(cands) > 1 ? 1 : 0;
    if (ring.ambiguous && s.SecondPassFlag) s.NoteFlags[4] = 1;
    FillNumberingTables(ring, cands, letter);
    s.HeteroLocantCount = 0;
    const AtomText& numbering = cands[0];
    // Returns the 1-based position, or 0 for an atom that is not in the numbering.
    auto positionOf = [&](int atom) {
        for (size_t k = 0; k < numbering.Size(); ++k)
            if (numbering[k] == atom) return int(k) + 1;
        return 0;
    };
    auto locantOf = [&](int atom) {
        NamePart t;
        t.Append(NumberText(positionOf(atom)));
        t.Append(s.LocantSeparator);
        return t;
    };

    NamePart first, second;
    uint8_t hydroForm = 0, retained = 0;
    bool replacementSecond = false;
    if (!class9) {
        NameByReplacement(ring, numbering, fused, firstPart == 1, first);
        second.Clear();
    } else {
        std::array<int, 20> c{};
        for (int e = 1; e <= 19; ++e)
            c[size_t(e)] = h.kind[size_t(e)].Count();
        const bool nitrogen = c[9] > 0;
        // Both tables are indexed by ring size, so the first three entries are fillers. The
        // assertion ties their length to the size limit checked at the top of the function.
        static const char* kUnsat[] = {"",    "",      "",      "irene", "ete",  "ole",
                                       "ine", "epine", "ocine", "onine", "ecine"};
        static_assert(std::size(kUnsat) == kMaxHantzschWidmanAtoms + 1);
        static const char* kSat[] = {"",    "",      "",      "irane", "etane", "olane",
                                     "ane", "epane", "ocane", "onane", "ecane"};
        static const char* kSatN[] = {"", "", "", "iridine", "etidine", "olidine"};
        // s1 is the stem ending of the main name and s2 that of the second name. perhydro notes
        // that s2 is an unsaturated ending standing for a saturated ring, which needs "perhydro-"
        // in front.
        std::string s1, s2;
        bool perhydro = false;
        if (n <= 5) {
            if (d == 0) {
                s1 = nitrogen ? kSatN[n] : kSat[n];
                s2 = s1;
            } else {
                s1 = s2 = kUnsat[n];
                // An unsaturated three-membered ring with nitrogen takes "irine" in the second
                // name. The main name does so only if all ring atoms are carbon or nitrogen.
                if (n == 3 && nitrogen) {
                    s2 = "irine";
                    bool onlyCN = true;
                    for (size_t i = 0; i < list.Size(); ++i)
                        onlyCN = onlyCN && (s.AtomElement[list[i]] == 6 || s.AtomElement[list[i]] == 7);
                    if (onlyCN) s1 = "irine";
                }
            }
        } else if (n == 6) {
            if (d == 0) {
                s1 = "ane";
                s2 = nitrogen ? "ine" : "ane";
                perhydro = nitrogen;
            } else {
                s1 = s2 = "ine";
            }
            // For six-membered rings the ending depends on the least senior heteroatom, so kinds
            // are searched from the end. In 1,4-oxazinane that is nitrogen, hence "inane", whereas
            // oxane keeps "ane".
            int least = 0;
            for (int e = 19; e >= 1 && !least; --e)
                if (c[size_t(e)]) least = e;
            const uint8_t el = s.ReplacementElement[size_t(least)];
            const bool groupB = el == 7 || el == 14 || el == 32 || el == 50 || el == 82;
            const bool groupC =
                el == 5 || el == 9 || el == 15 || el == 17 || el == 33 || el == 35 || el == 51 || el == 53;
            if (groupB && d == 0) s1 = "inane";
            if (groupC) s1 = d == 0 ? "inane" : "inine";
        } else {
            if (d == 0) {
                s1 = kSat[n];
                s2 = nitrogen ? kUnsat[n] : s1;
                perhydro = nitrogen;
            } else {
                s1 = s2 = kUnsat[n];
            }
        }
        // Locants are left out for three-membered rings, where all positions are adjacent, and
        // when a single kind fills the whole ring.
        uint8_t omitted = n == 3 ? 1 : 0;
        NamePart t1, t2;
        for (int e = 1; e <= 19; ++e) {
            const int count = c[size_t(e)];
            if (!count) continue;
            const std::string_view prefix = s.ReplacementPrefix[size_t(e)].View();
            AppendHeteroPrefix(t1, e, count, prefix);
            std::string_view p2 = prefix;
            if (n == 6) {
                // The second name of a six-membered ring uses the older stems for these elements,
                // which is one way in which the two names come to differ.
                if (e == 10) p2 = "phosphor";
                if (e == 11) p2 = "arsen";
                if (e == 12) {
                    if (d > 0) {
                        if (!t2.Empty() && IsVowel(t2.Back())) t2.PopBack();
                        p2 = "antimon";
                    } else {
                        p2 = "stiba";
                    }
                }
                if (d == 0 && !nitrogen && (e == 5 || e == 10 || (e == 18 && count == 1))) s2 = "inane";
            }
            AppendHeteroPrefix(t2, e, count, p2);
            if (count == n) omitted = 1;
        }
        // The last "a" gives way to the ending, as "oxa" plus "ole" gives "oxole".
        if (t1.Back() == 'a') t1.PopBack();
        if (t2.Back() == 'a') t2.PopBack();
        first = t1;
        first.Append(s1);
        second = t2;
        second.Append(s2);
        // The second name drops the final "e" for unsaturated rings above five members without
        // nitrogen, so "oxine" becomes "oxin".
        if (n > 5 && d > 0 && !nitrogen && second.Back() == 'e') second.PopBack();
        if (!omitted) {
            NamePart locants;
            // Locants are listed by kind and not by size, in the same order as the prefixes. A
            // lone "1" is not written. The first name puts them in brackets, "[1,3]thiazole", the
            // second uses "1,3-thiazole".
            for (int e = 1; e <= 19; ++e) {
                std::vector<int> positions;
                for (size_t k = 0; k < numbering.Size(); ++k)
                    if (h.kind[size_t(e)].Has(numbering[k])) positions.push_back(int(k) + 1);
                for (int q : positions) {
                    locants.Append(NumberText(q));
                    locants.Push(',');
                }
            }
            if (locants.Back() == ',') locants.PopBack();
            if (!(locants == std::string_view("1"))) {
                NamePart f("["), g;
                f.Append(locants);
                f.Push(']');
                f.Append(first);
                first = f;
                g = locants;
                g.Push('-');
                g.Append(second);
                second = g;
            }
        }
        const NamePart hw = first;
        hydroForm = omitted; // shares its byte with the locants-omitted mark
        if (ApplyRetainedHeteroName(first, hydroForm, retained)) {
            const std::string_view was = hw.View();
            const bool keepSecond =
                was == "selenine" || was == "selenane" || was == "tellurine" || was == "tellurane";
            // The second name takes a retained name only where the table has
            // its own form: "1,3-oxazole" and "1,4-oxazine" (perhydro- below)
            // stay, "azine" and "oxolane" become pyridine and furan.
            if (!keepSecond) {
                uint8_t secondHydro = 0, secondRetained = 0;
                if (!ApplyRetainedHeteroName(second, secondHydro, secondRetained) && !second.Empty()) {
                    // "oxin" lost its final "e" above; the table has "oxine".
                    NamePart full = second;
                    full.Push('e');
                    if (ApplyRetainedHeteroName(full, secondHydro, secondRetained)) second = full;
                }
            }
            replacementSecond = keepSecond; // the second name keeps its own form
        }
        if (standalone && first == std::string_view("[1,2,5]oxadiazole") && bonds[1] == 3 && d == 2) {
            first.Assign("furazan");
            second.Assign("furazan");
            retained = 1;
        }
        // If both names agree after the retained forms are applied, as with piperidine, the second
        // has no unsaturated ending left and takes no "perhydro-".
        if (!(first == second) && perhydro) {
            NamePart ph("perhydro-");
            ph.Append(second);
            second = ph;
        }
        bool siloxane = false;
        for (const ExactRename& r : kSecondNames)
            if (first == std::string_view(r.first)) {
                second.Assign(r.second);
                siloxane = std::string_view(r.second).substr(0, 5) == "cyclo";
            }
        // A silicon ring gets its replacement name as second name, unless a "cyclo..." name from
        // the table above has already been given.
        const bool siliconSecond = c[14] > 0 && !siloxane;
        if (siliconSecond) {
            NameByReplacement(ring, numbering, fused, firstPart == 1, second);
            s.SecondNameWanted = 1;
        }
        // The sets filled here drive the hydrogen text below: excludedSet takes atoms out of the
        // double bond count and of the indicated hydrogen candidates. The numbering is already
        // fixed and is not changed by it.
        AddedHydrogenPositions(ring, bondToParent, attachmentAtom, addedHydrogenSet, excludedSet, p.atoms,
                               p.substituted, usedSetB, usedSetA, ringAtoms, firstPart == 1, standalone == 1,
                               startAtom);
        // Valence codes above 2 are written in front of the whole name, each behind the locant of
        // its atom.
        NamePart valence;
        for (int e = 1; e <= 19; ++e)
            for (size_t k = 0; k < numbering.Size(); ++k) {
                const int atom = numbering[k];
                if (!h.kind[size_t(e)].Has(atom) || s.AtomChargeValence[size_t(atom)] <= 2) continue;
                valence.Append(NumberText(int(k) + 1));
                valence.Push(0xE0);
                valence.Push(0x1F);
                valence.Append(NumberText(s.AtomChargeValence[size_t(atom)]));
                valence.Push(0x22);
                valence.Push(',');
            }
        if (!valence.Empty()) {
            valence.PopBack();
            valence.Push('-');
            NamePart f = valence, g = valence;
            f.Append(first);
            g.Append(second);
            first = f;
            // The replacement name carries its lambda valences after its own locants.
            if (!siliconSecond) second = g;
        }
        if (!standalone) {
            // For a component this field now carries hydroForm back to the caller. Its old value,
            // which chose letter and separator, has been used by this point.
            ring.alternatives = hydroForm;
            if (!(first == second)) s.SecondNameWanted = 1;
            ring.name = first;
            ring.secondName = second;
            return;
        }

        // Hydro prefixes and indicated hydrogen.
        int K = 0;
        // K is the largest number of double bonds the ring could hold once the excluded atoms are
        // left out. The number present, d, is compared with it to find how much hydrogen the name
        // has to state.
        MancudeCountOutside(ring, excludedSet, ringAtoms, K);
        NamePart H, X;
        auto endWith = [&](NamePart& t, uint8_t last) {
            // Turns the trailing comma of a list into its closing character; an empty list stays
            // empty.
            if (!t.Empty()) {
                t.PopBack();
                t.Push(last);
            }
        };
        if (d > 0 || hydroForm) {
            // A ring with fewer double bonds than K needs hydro prefixes. In 3,4-dihydropyran K is
            // 2 and d is 1, with C2, C3 and C4 saturated, so e = 3 + 2 - 4 = 1: one position
            // becomes indicated hydrogen and the other two give "dihydro". In 2,3-dihydrofuran e =
            // 2 + 2 - 4 = 0 and none is needed.
            if (d < K) {
                std::vector<int> listed;
                for (size_t k = 0; k < numbering.Size(); ++k)
                    if (saturatedSet.Has(numbering[k])) listed.push_back(numbering[k]);
                // Fewer saturated positions than the mancude ring lacks, or
                // fewer acceptable indicated-hydrogen positions than it needs,
                // leave no correct hydro name: refused rather than guessed.
                const int e = int(listed.size()) + 2 * d - 2 * K;
                if (e < 0) {
                    Fail(kHydroPositionsError);
                    return;
                }
                AtomSet candidates;
                for (size_t i = 0; i < list.Size(); ++i)
                    if (!excludedSet.Has(list[i])) candidates.Add(list[i]);
                int placed = 0;
                // One position is placed per round, the lowest in the numbering that passes the
                // MancudeCount test. A round that places nothing ends the loop, and the shortage
                // is reported as an error after it.
                for (int round = 0; round < e && placed == round; ++round) {
                    for (size_t i = 0; i < listed.size(); ++i) {
                        const int atom = listed[i];
                        if (!candidates.Has(atom)) continue;
                        candidates.Remove(atom);
                        AtomSet rest = candidates;
                        int count = 0, best = K;
                        MancudeCount(list, rest, 0, count, best);
                        if (count >= K) {
                            ++placed;
                            listed.erase(listed.begin() + long(i));
                            if (!addedHydrogenSet.Has(atom)) {
                                X.Append(locantOf(atom));
                                X.Append("*,");
                            }
                            break;
                        }
                        // A rejected atom goes back into the candidates, otherwise the next atom
                        // would be tested on too small a ring.
                        candidates.Add(atom);
                    }
                }
                if (placed < e) {
                    Fail(kHydroPositionsError);
                    return;
                }
                endWith(X, fused ? 0xF8 : '-');
                if (fused && X.Empty()) X.Push(0xF8);
                for (int atom : listed) {
                    H.Append(locantOf(atom));
                    H.Push(',');
                }
                // A component does not get readable text but a record: the number of hydro
                // positions, their locants and the end byte 0xF8. An empty list is written as 0
                // and 0xF8, so that the reader still finds the field.
                if (fused) {
                    if (listed.empty()) {
                        H.Push(0);
                        H.Push(0xF8);
                    } else {
                        endWith(H, 0xF8);
                        H.Insert(0, uint8_t(listed.size()));
                    }
                } else if (!listed.empty()) {
                    endWith(H, '-');
                    H.Append(s.NumeralPrefix[size_t(std::min<size_t>(listed.size(), 44))]);
                    H.Append("hydro-");
                }
            } else {
                // With all possible double bonds present, a saturated position is indicated
                // hydrogen. In pyrrole d and K are both 2 and nitrogen is saturated, which gives
                // "1*-" before the name; furan has no such position and gets nothing.
                bool any = false;
                for (size_t k = 0; k < numbering.Size() && d > 0; ++k)
                    if (saturatedSet.Has(numbering[k]) && !addedHydrogenSet.Has(numbering[k])) {
                        X.Append(locantOf(numbering[k]));
                        X.Append("*,");
                        any = true;
                    }
                if (any) endWith(X, fused ? 0xF8 : '-');
                if (fused) {
                    H.Push(0);
                    H.Push(0xF8);
                    if (!any) X.Push(0xF8);
                }
            }
        } else if (fused) {
            H.Push(0);
            H.Push(0xF8);
            X.Push(0xF8);
        }
        // A fully saturated ring under a retained name needs no locants, because all positions are
        // hydrogenated. The text built above is replaced: thiolane with K = 2 becomes
        // "tetrahydro-" plus "thiophene".
        if (hydroForm && !fused && d == 0 && K > 0) {
            H.Assign("");
            H.Append(s.NumeralPrefix[size_t(std::min(2 * K, 44))]);
            H.Append("hydro-");
            X.Clear();
        }
        NamePart f = H;
        f.Append(X);
        f.Append(first);
        first = f;
        // A second name that kept its own form already says by its ending that the ring is
        // saturated, so with d = 0 the hydro text is left off.
        if (!replacementSecond || d > 0) {
            NamePart g = H;
            g.Append(X);
            g.Append(second);
            second = g;
        }
        if (!(first == second)) s.SecondNameWanted = 1;
        if (firstPart != 1 && !fused) {
            // The leading byte tells what the substituent name starts with: 0xFB for hydrogen text
            // or a valence label, 0xB0 for a retained name and 0xFC for the rest.
            uint8_t lead;
            if (!H.Empty() || !X.Empty())
                lead = 0xFB;
            else if (retained)
                lead = first[1] == 0xE0 ? 0xFB : 0xB0;
            else
                lead = first[1] == 0xE0 ? 0xFB : 0xFC;
            first.Insert(0, lead);
            second.Insert(0, lead);
        }
    }

    // Finishing.
    StripNameMarkers(first);
    StripNameMarkers(second);
    // The second name is compared both with and without its leading byte, since a parent has none.
    if (second == std::string_view("silacyclohexa-2,4,6-triene")) second.Assign("silabenzene");
    if (second == std::string_view("\xFB"
                                   "silacyclohexa-2,4,6-triene"))
        second.Assign("\xFB"
                      "silabenzene");
    if (!fused && firstPart != 1) {
        // The attachment locant comes from the filled numbering tables, so this must stay after
        // FillNumberingTables.
        LocantText L = AtomLocant(attachmentAtom, kRingLocant, s.RingParentList);
        if (first.Back() == 'e') first.PopBack();
        if (bondToParent == 2 && IsAtomNumber(attachmentAtom)) {
            uint8_t& dd = s.DoubleBondDescriptor[size_t(attachmentAtom)];
            if (dd == 10 || dd == 18) {
                LocantText framed("(");
                framed.Append(L);
                framed.Push(dd == 10 ? 0xC0 : 0xBF);
                framed.Push(')');
                L = framed;
                dd = dd == 10 ? 100 : 180;
            }
        }
        if (second.Back() == 'e') second.PopBack();
        NamePart cut1, cut2;
        auto cutValence = [](NamePart& t, NamePart& cut) {
            if (t.Size() > 5 && t[1] == 0xE0) {
                for (size_t i = 1; i < 6; ++i)
                    cut.Push(t[i]);
                t.Erase(1, 5);
            }
        };
        if (class9) {
            cutValence(first, cut1);
            if (!(!h.kind[14].EmptyOfAtoms())) cutValence(second, cut2);
        }
        // In these three-membered rings with one heteroatom the two carbon atoms are equivalent,
        // so the attachment locant is left out: "oxiranyl". The names are listed without the final
        // "e", which was removed above.
        static const char* kSmall[] = {"oxiran",    "oxiren",    "thiiran",    "thiiren",
                                       "seleniran", "seleniren", "telluriran", "telluriren"};
        bool small = false;
        for (const char* name : kSmall)
            small = small || (first[0] == 0xFC && first.View().substr(1) == name);
        if (!small) {
            first.Push('-');
            first.Append(L);
            first.Push('-');
            second.Push('-');
            second.Append(L);
            second.Push('-');
        } else {
            ResetDescriptorMarks(s.CentreDescriptor, s.DoubleBondDescriptor);
            if (IsAtomNumber(attachmentAtom)) {
                uint8_t& dd = s.DoubleBondDescriptor[size_t(attachmentAtom)];
                if (dd == 10 || dd == 18) {
                    for (NamePart* t : {&first, &second}) {
                        t->Append("-(");
                        t->Push(dd == 10 ? 0xC0 : 0xBF);
                        t->Append(")-");
                    }
                    dd = dd == 10 ? 100 : 180;
                }
            }
        }
        for (size_t i = cut1.Size(); i-- > 0;)
            first.Insert(1, cut1[i]);
        for (size_t i = cut2.Size(); i-- > 0;)
            second.Insert(1, cut2[i]);
        AppendYl(bondToParent, first);
        AppendYl(bondToParent, second);
    }
    // The onium ending is added only if the molecule's charged atom is the one recorded for this
    // ring.
    if (!fused && class9 && IsAtomNumber(s.ChargedAtom) && ring.chargedAtom == s.ChargedAtom) {
        OniumSuffix(ringAtoms, first);
        // The replacement name of a silicon ring already marks the charge with an "onia" prefix,
        // so a suffix would state it twice.
        if (!(!h.kind[14].EmptyOfAtoms())) OniumSuffix(ringAtoms, second);
    }
    ring.name = first;
    ring.secondName = second;
    if (!(first == second) && !second.Empty()) s.SecondNameWanted = 1;
}

// Names a ring as a parent standing alone, without prefixes or attachment. An assembly is handled
// first because its name comes from NameRingAssembly and not from the class code. An unknown class
// ends in kNotAssignable.
void NameParentRing(RingParent& r) {
    if (r.assemblyFlag) {
        if (!NameRingAssembly(r)) Fail(kNotAssignable);
        return;
    }
    // The namers take these values by reference, so neutral ones are set up as local variables:
    // firstPart 1 selects the parent form and 0 stands for "no atom".
    uint8_t firstPart = 1, bond = 1, attachment = 0, partner = 0, start = 0;
    const PrefixList prefixes{};
    AtomSet usedB, usedA, saturated, excluded, added;
    switch (r.ringClass) {
    case kCarbocycle:
        NameCarbocycle(r, firstPart, bond, attachment, partner, prefixes, 0, start, 1);
        break;
    case kBridgedBicycle:
    case kBridgedHeteroBicycle:
    case kBridgedTricycle:
    case kBridgedHeteroTricycle:
        // A system classified beside others was named when it was filed.
        if (r.name.Empty())
            NameVonBaeyerSystem(r, firstPart, bond, attachment, partner, prefixes, 0, start, 1);
        break;
    case kSpiro:
    case kHeteroSpiro:
    case kDispiro:
    case kHeteroDispiro:
        if (r.name.Empty()) NameSpiroSystem(r, firstPart, bond, attachment, partner, prefixes, 1);
        break;
    case kSmallHeteroMonocycle:
    case kLargeHeteroMonocycle:
        NameHeteroMonocycle(r, firstPart, bond, attachment, partner, prefixes, 0, start, 1, usedB, usedA, 0,
                            saturated, excluded, added);
        break;
    case kDictionaryFused:
    case kFusedBicycle:
    case kFusedHeteroBicycle:
        NameFusedRingSystem(r, firstPart, bond, attachment, partner, prefixes, saturated, 1);
        break;
    default:
        Fail(kNotAssignable);
    }
}

} // namespace tavlex
