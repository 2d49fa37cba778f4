// Protecting groups on the nitrogen of an amino acid (Boc-glycine,
// Z-alanine): the group written before the amino acid bonds to its amino
// nitrogen.
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

// The one-letter word z before an amino acid is the benzyloxycarbonyl group
// (Z-glycine), not a configuration.
bool IsZWord(const LigandNode* q) { return IsOneLetter(q, "z"); }

bool ProtectsNitrogen(const LigandNode* q) {
    return (IsNProtectRoot(q) && IsSubstituent(q)) || IsZWord(q);
}

} // namespace

void nomTree::ApplyNProtection() {
    for (LigandNode* p = root; p; p = p->next) {
        LigandNode* q = p->prev;
        if (!IsAminoAcidLike(p) || !ProtectsNitrogen(q) || IsLocant(q->prev)) continue;
        if (IsZWord(q)) {
            const nomToken* entry = lexicon ? lexicon->FindExact("z-nprot") : nullptr;
            if (!entry) continue;
            auto* group = new LigandNode(*entry);
            group->name = "z";
            group->separator = q->separator;
            InsertBefore(group, p);
            Remove(q);
            q = group;
        }
        MergeAmbigs(q);
        const int16_t n = p->FindLocant("n", false, true);
        if (n >= 0 && !p->IsSite(n) && p->FreeHydrogens(n, false) > 0) p->AddSite(n);
        const int16_t second = p->type == kTypeAminoDiacid ? p->FindLocant("n'", false, true) : int16_t(-1);
        if (second >= 0 && q->count > 1 && !p->IsSite(second) && p->FreeHydrogens(second, false) > 0)
            p->AddSite(second);
        q->ClearLocantNames();
        for (int i = 0; i < q->count; ++i) {
            LigandNode copy(static_cast<const nomToken&>(*q));
            copy.count = 1;
            p->AttachSubstituent(copy, std::string(), false);
        }
        p->name = q->name + "-" + p->name;
        if (q->separator == ' ' || q == root) p->separator = q->separator;
        Remove(q);
        changed = true;
    }
}
