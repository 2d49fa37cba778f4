// The choice among the peripheral numberings of a fused ring system: a
// cascade of lowest-locant criteria over the atoms that the name cites.
#include <algorithm>
#include <utility>
#include <vector>

#include "naming/FusedRings.h"
#include "naming/LocantServices.h"
#include "naming/RingClassification.h"

namespace tavlex {

namespace {

constexpr size_t kCandidateNumberings = 16;
// The note "Alphabetic order of prefixes ignored while numbering a ring".
constexpr size_t kPrefixOrderNote = 5;

using Key = std::pair<uint8_t, uint8_t>;

// A stored locant as a comparable pair: the letter as its code, so that a
// blank letter sorts before "a" whether or not it was formatted already.
Key KeyOf(LocantPair pair) {
    uint8_t letter = pair.letter;
    if (letter == kBlankLetter) letter = kFusedBlankLetter;
    LocantLetterCode(letter);
    return {pair.number, letter};
}

struct Choice {
    RingParent& record;
    const FusedNumberingInput& in;
    std::vector<size_t> slots; // remaining candidates

    // The sorted locants of the criterion's atoms in candidate slot; list
    // form repeats an atom once per entry of HeteroLocants.
    std::vector<Key> Locants(size_t slot, const AtomSet& set, bool listForm) const {
        const EngineState& s = Engine();
        std::vector<Key> out;
        for (size_t i = 0; i < record.atomList.Size(); ++i) {
            const int atom = record.atomList[i];
            if (!in.numberingSet->Has(atom) || !set.Has(atom)) continue;
            int times = 1;
            if (listForm) {
                times = 0;
                for (int k = 1; k <= s.HeteroLocantCount; ++k)
                    times += s.HeteroLocants[size_t(k)] == atom;
            }
            for (int k = 0; k < times; ++k)
                out.push_back(KeyOf(record.numberings[slot][i]));
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // Drops the candidates whose locants are not lowest; a set without
    // atoms of the numbering set decides nothing.
    void Apply(const AtomSet& set, bool listForm = false) {
        if (slots.size() <= 1) return;
        bool any = false;
        for (int a = 1; a <= kMaxAtoms && !any; ++a)
            any = set.Has(a) && in.numberingSet->Has(a);
        if (!any) return;
        std::vector<std::vector<Key>> lists;
        for (size_t slot : slots)
            lists.push_back(Locants(slot, set, listForm));
        const std::vector<Key> lowest = *std::min_element(lists.begin(), lists.end());
        std::vector<size_t> kept;
        for (size_t k = 0; k < slots.size(); ++k)
            if (lists[k] == lowest) kept.push_back(slots[k]);
        slots = kept;
    }

    void ApplyAtom(int atom) {
        if (atom < 1 || atom > kMaxAtoms) return;
        AtomSet set;
        set.Add(atom);
        Apply(set);
    }

    // The substituent prefixes: set form, or list form with three or more.
    void ApplyPrefixes() {
        EngineState& s = Engine();
        s.HeteroLocantCount = uint8_t(std::min(in.prefixCount, kMaxChain));
        Apply(*in.prefixAttachments, in.prefixCount >= 3);
    }

    // The atoms of the numbering set bonded to the rest of the structure
    // (not the partner atom, not a prefix atom), one entry per such bond.
    void ApplyOuterJunctions() {
        EngineState& s = Engine();
        AtomSet set;
        s.HeteroLocantCount = 0;
        for (size_t i = 0; i < record.atomList.Size(); ++i) {
            const int atom = record.atomList[i];
            if (!in.numberingSet->Has(atom)) continue;
            for (int b = 1; b <= s.AtomCount; ++b) {
                if (b == in.partnerAtom || !Bond(atom, b) || in.ringAtoms->Has(b) || in.prefixAtoms->Has(b)) continue;
                if (s.HeteroLocantCount < kMaxChain) s.HeteroLocants[++s.HeteroLocantCount] = uint8_t(atom);
                set.Add(atom);
            }
        }
        if (!s.HeteroLocantCount) return;
        Apply(set, true);
        MarkTie();
    }

    void MarkTie() {
        if (slots.size() <= 1) return;
        record.ambiguous = 1;
        if (in.mainCall && in.resultKind != 11) Engine().NoteFlags[kPrefixOrderNote] = 1;
    }

    void HeteroAtoms() {
        const EngineState& s = Engine();
        for (size_t e = 1; e < s.ReplacementElement.size(); ++e) {
            const uint8_t element = s.ReplacementElement[e];
            if (!element) continue;
            AtomSet senior;
            for (size_t i = 0; i < record.atomList.Size(); ++i)
                if (s.AtomElement[record.atomList[i]] == element) senior.Add(record.atomList[i]);
            if (senior.EmptyOfAtoms()) continue;
            Apply(senior);
            break;
        }
        AtomSet hetero;
        for (size_t i = 0; i < record.atomList.Size(); ++i)
            if (s.AtomElement[record.atomList[i]] != 6) hetero.Add(record.atomList[i]);
        Apply(hetero);
    }

    void HighestValence() {
        const EngineState& s = Engine();
        uint8_t top = 0;
        for (size_t i = 0; i < record.atomList.Size(); ++i)
            if (in.numberingSet->Has(record.atomList[i]))
                top = std::max(top, s.AtomChargeValence[record.atomList[i]]);
        if (!top) return;
        AtomSet set;
        for (size_t i = 0; i < record.atomList.Size(); ++i)
            if (s.AtomChargeValence[record.atomList[i]] == top) set.Add(record.atomList[i]);
        Apply(set);
    }

    void Store() {
        const std::vector<NumberingTable> tables = [&] {
            std::vector<NumberingTable> t;
            for (size_t slot : slots)
                t.push_back(record.numberings[slot]);
            return t;
        }();
        for (size_t k = 1; k < kCandidateNumberings; ++k)
            record.numberings[k][0].number = 0;
        for (size_t k = 0; k < tables.size() && k < kCandidateNumberings; ++k)
            record.numberings[k] = tables[k];
    }
};

} // namespace

void ChooseFusedNumbering(RingParent& record, const FusedNumberingInput& in) {
    EngineState& s = Engine();
    Choice c{record, in, {}};
    for (size_t k = 0; k < kCandidateNumberings; ++k) {
        if (k > 0 && record.numberings[k][0].number == 0) break;
        c.slots.push_back(k);
    }
    c.ApplyAtom(in.placeholderSecond);
    c.ApplyAtom(in.placeholderFirst);
    if (record.ringClass == kFusedHeteroBicycle) c.HeteroAtoms();
    c.ApplyAtom(in.anchorAtom);
    c.ApplyAtom(record.chargedAtom);
    c.ApplyAtom(record.attachmentAtom);
    c.ApplyAtom(in.attachAtom);
    if (!s.GroupFlag) c.ApplyPrefixes();
    c.HighestValence();
    s.HeteroLocantCount = 0;
    const int doubleBonds = in.mainCall ? record.doubleBonds : in.componentDoubleBonds;
    if (doubleBonds) c.Apply(*in.saturatedSet);
    c.ApplyOuterJunctions();
    if (s.GroupFlag) {
        c.ApplyPrefixes();
        c.MarkTie();
    }
    c.Store();
}

} // namespace tavlex
