// Carbonyl ligands of a metal (nickel tetracarbonyl): each carbonyl word is
// a carbon monoxide component beside the one metal of the name.
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

// Gathers carbonyl words into the name's single metal node as extra components, making no bond
// here, and drops their own nodes from the list. With no metal, or with a second one, it returns
// before changing anything.
void nomTree::AttachCarbonylLigands() {
    LigandNode* metal = nullptr;
    for (LigandNode* n = root; n; n = n->next) {
        if (!IsMetal(n)) continue;
        if (metal) return;
        metal = n;
    }
    if (!metal) return;
    for (LigandNode* r = root; r;) {
        // Saved first because r may be removed from the list below.
        LigandNode* after = r->next;
        LigandNode* parent = PreviousParent(r);
        // A carbonyl whose preceding parent is a substituent stays in the list as it is.
        if (!IsInfix(r) || r->subtype != kSubCarbonyl || (parent && IsSubstituent(parent))) {
            r = after;
            continue;
        }
        MergeAmbigs(r);
        r->freeValences.clear();
        r->sites.clear();
        int count = r->count;
        // The multiplier's value replaces the word's own count: a value of 4 adds four ligands in
        // the loop below.
        if (LigandNode* m = r->prev; IsMultiplier(m) && m->subtype == kSubPrefix) {
            r->name = m->name + r->name;
            count = m->value;
            Remove(m);
        }
        r->SetAtomValence(0, 3);
        for (int k = 0; k < count; ++k) {
            LigandNode ligand(static_cast<const nomToken&>(*r));
            metal->AddComponent(ligand);
        }
        metal->name = r->name + " " + metal->name;
        Remove(r);
        changed = true;
        r = after;
    }
}
