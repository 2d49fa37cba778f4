// The cyanic acids from their stem words: a stem such as selenocyan with
// "ic acid" after it is the acid (isoselenocyanic acid), and with the -ate
// of an anion it is the acid's anion or ester group (potassium
// selenocyanate, methyl isoselenocyanate). The whole-word readings of the
// lexicon (cyanic acid, thiocyanate) never reach this step.
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

// An -ate after a single group that is already complete (no hydrogen left
// for it) is not the anion of this stem.
bool TakesAnionEnding(LigandNode* p, const LigandNode* q) {
    if (q->subtype != kSubAte) return true;
    LigandNode* before = p->prev;
    return !before || before->FreeValenceCount() != 1 || before->TotalFreeHydrogens() != 0;
}

// Removes a node without passing its word break on to the node after it.
void RemoveInPlace(nomTree& tree, LigandNode* node) {
    node->separator = 'a';
    tree.Remove(node);
}

} // namespace

void nomTree::BuildCyanicAcids() {
    for (LigandNode* p = root; p; p = p->next) {
        LigandNode* q = p->next;
        if (IsCyanic(p) && IsIcAcidWord(q) && IsEnderCyanic(q->next)) {
            LigandNode* e = q->next;
            p->name += q->name + " " + e->name;
            RemoveInPlace(*this, e);
            RemoveInPlace(*this, q);
            p->type = kTypeRoot;
            changed = true;
        } else if (IsCyanic(p) && IsOrganometallicAnion(q)) {
            if (!TakesAnionEnding(p, q)) {
                p = ReplaceByAlternative(p);
                continue;
            }
            p->name += q->name;
            RemoveInPlace(*this, q);
            p->type = kTypeRoot;
            changed = true;
        } else if ((IsCyanic(p) && q) || IsEnderCyanic(p)) {
            p = ReplaceByAlternative(p);
        }
    }
}
