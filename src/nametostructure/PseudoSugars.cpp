// Pseudo-sugars (the inositols): ring parents whose oxygens are named like
// a sugar's, so that "2-O-methyl" puts its group on the oxygen of carbon 2.
// The word is read as its parent, and the O and N letters before it are
// joined with the numbers they qualify.
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"

void nomTree::RereadPseudoSugars() {
    bool reread = false;
    for (LigandNode* p = root; p; p = p->next) {
        if (p->type != kTypePseudoSugar) continue;
        p = ReplaceByAlternative(p);
        reread = true;
    }
    if (reread) PrefixElementLocants();
}
