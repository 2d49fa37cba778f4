// Trivial names of substituted benzenes whose second group
// comes from a part-two entry of the lexicon: toluidines, xylidines,
// anisidines, phenetidines, cymenes, picolines (o-toluidine, 2,6-xylidine,
// p-cymene, 4-picoline).
// The locants before the name place the group.
#include <string>

#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

// Toluene and picoline share one key, so both attach the same lexicon entry; a subtype without a
// case gets an empty key.
const char* PartTwoKey(int subtype) {
    switch (subtype) {
    case kSubToluene:
    case kSubPicoline:
        return "-part2-toluene";
    case kSubCumene:
        return "-part2-cumene";
    case kSubCymene:
        return "-part2-cymene";
    case kSubAnisidine:
        return "-part2-anisidine";
    case kSubThioanisidine:
        return "-part2-thioanisidine";
    case kSubPhenetidine:
        return "-part2-phenetidine";
    case kSubXylidine:
        return "-part2-xylidine";
    case kSubTolarsanil:
        return "-part2-arsanil";
    case kSubCoumar:
        return "-part2-coumar";
    default:
        return "";
    }
}

// A locant the parent does not have counts as having no hydrogen, so callers can test a position
// without looking it up first.
bool HasHydrogenAt(LigandNode& q, const char* locant) {
    const int16_t atom = q.FindLocant(locant, true, true);
    return atom >= 0 && q.FreeHydrogens(atom, false) > 0;
}

// The null test guards the reads of type and subtype, because the caller passes q->next, which is
// null for the last word.
bool TakesFreeValenceAtOne(const LigandNode* next) {
    return IsYlSuffix(next) || (next && (next->type == kTypeAcid || next->subtype == kSubAte));
}

} // namespace

// Changing the node's type at the end keeps a later pass from matching it again and attaching its
// groups twice.
void nomTree::BuildSubstitutedBenzenes() {
    for (LigandNode* q = root; q; q = q->next) {
        if (q->type != kTypeToluene && !(q->type == kTypeToluidide && q->prev)) continue;
        const bool xylidine = q->subtype == kSubXylidine;
        // The nearest locant is l1 and the one written before it l2, so 2,6-xylidine gives l1 = 6
        // and l2 = 2.
        LigandNode* l1 = LocantBefore(q, q, -1, false);
        LigandNode* l2 = xylidine && l1 ? LocantBefore(l1, q, -1, false) : nullptr;
        const nomToken* entry = lexicon ? lexicon->FindExact(PartTwoKey(q->subtype)) : nullptr;
        if (!entry) continue;
        LigandNode x(*entry);
        const auto attach = [&](const std::string& locant) {
            // Each call attaches its own copy, since a xylidine takes the entry twice.
            LigandNode copy(x);
            q->AttachSubstituent(copy, locant, false);
        };
        bool fromOne = false;
        if (l1 && !xylidine) {
            attach(l1->name);
            q->name = l1->name + "-" + q->name;
            Remove(l1);
        } else if (l1 && !l2) {
            // xylidine with one locant: the first group at 1 (or o), the
            // second beside the written one.
            attach(!HasHydrogenAt(*q, "1") || IsYlSuffix(q->next) ? "o" : "1");
            q->name = l1->name + "-" + q->name;
            // The written locant stays in the list, because its name still decides where the
            // second group goes.
            l2 = l1;
            fromOne = true;
        } else if (l1) {
            attach(l2->name);
            attach(l1->name);
            q->name = l2->name + "," + l1->name + "-" + q->name;
            Remove(l1);
            Remove(l2);
            l2 = nullptr;
        } else if (q->subtype == kSubPicoline) {
            attach("2"); // picoline alone: 2-methylpyridine
        } else {
            // If locant 1 is missing, the defaults 0 and 3 both fail the test for attaching there.
            const int16_t one = q->FindLocant("1", true, true);
            const int f = one >= 0 ? q->FreeHydrogens(one, false) : 0;
            const int s = one >= 0 ? q->NeighboursLessSites(one, false) : 3;
            if (f >= 1 && s <= 2 && !TakesFreeValenceAtOne(q->next)) {
                attach("1");
            } else if (TakesFreeValenceAtOne(q->next)) {
                attach(HasHydrogenAt(*q, "p") ? "p" : "");
            } else {
                attach(f >= 1 && s < 3 ? "1" : HasHydrogenAt(*q, "p") ? "p" : "");
            }
            // The hydrogens are tested after the first group is on, so a position it filled is
            // passed over.
            if (xylidine) attach(HasHydrogenAt(*q, "2") ? "2" : HasHydrogenAt(*q, "p") ? "p" : "");
        }
        if (fromOne) {
            const std::string& t = l2->name;
            // For m-xylidine the first group went to 1, or to o before a yl, and this one goes to
            // p.
            attach(t == "o" ? "m" : t == "m" ? "p" : t == "p" ? (q->locants.count("5") ? "5" : "5'") : "");
            Remove(l2);
        }
        if (q->type == kTypeToluene) {
            q->type = q->subtype == kSubTolarsanil ? kTypeLoverAcid : kTypeRoot;
        } else {
            // The used locants are gone by now, so prev is the word before them; it can be null
            // even though the loop required a prev.
            q->type = q->prev && (q->prev->subtype == kSubAcid || q->prev->subtype == kSubIc) ? kTypePart2Acid
                                                                                               : kTypeAcid;
            if (q->type == kTypePart2Acid) q->RemoveAtom(0);
        }
        // This overwrites the subtype that chose the lexicon key and the xylidine branches, so it
        // has to come last.
        q->subtype = q->type == kTypeRoot ? kSubRoot : q->type == kTypeLoverAcid ? q->subtype : kSubAcid;
        changed = true;
    }
}
