// Glycol names: the diol of the divalent group before the glycol word
// (trimethylene glycol), its unit repeated through ether oxygens when a
// multiplier stands before the group (diethylene glycol, triethylene glycol).
#include "core/kvCTab.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

// One free valence of order 2 (methylene) becomes two single ones.
void SplitDoubleValence(LigandNode* r) {
    if (r->freeValences.size() != 1 || r->FirstFreeValenceOrder() != 2) return;
    const int16_t atom = r->FirstFreeValenceAtom();
    r->freeValences.clear();
    r->AddFreeValence(atom, 1);
    r->AddFreeValence(atom, 1);
}

// Repeats the diol's unit: a copy less one terminal oxygen bonds to a
// terminal oxygen of the growing chain, count - 1 times.
void RepeatUnit(LigandNode* r, int count) {
    LigandNode unit(*r);
    unit.sites.clear();
    unit.ClearLocantNames();
    const int16_t oxygen = unit.NextTerminalAtom(8, -1);
    if (oxygen < 0) return;
    unit.CutAtomToFreeValences(oxygen, false);
    for (int k = 1; k < count; ++k) {
        const int16_t end = r->NextTerminalAtom(8, -1);
        if (end < 0) return;
        r->sites.clear();
        r->AddSite(end);
        LigandNode copy(static_cast<const nomToken&>(unit));
        r->AttachSubstituent(copy, std::string(), false);
    }
}

// Acid anion words after the glycol (ethylene glycol diacetate): each takes
// the place of a hydroxyl hydrogen, the ester of the glycol.
void EsterifyGlycol(nomTree& tree, LigandNode* r) {
    LigandNode* m = r->next;
    const bool counted = IsMultiplier(m) && m->subtype == kSubPrefix;
    LigandNode* a = counted ? m->next : m;
    if (!IsRootLike(a) || IsSubstituent(a) || a->separator == 'a' || (counted && a->count != 1)) return;
    const int count = counted ? m->value : a->count;
    tree.MergeAmbigs(a);
    if (a->SiteCount() != 1 || r->CountTerminalAtoms(8) < count) return;
    for (int k = 0; k < count; ++k) {
        const int16_t hydroxyl = r->NextTerminalAtom(8, -1);
        const auto at = static_cast<int16_t>(r->AtomCount());
        LigandNode acid(static_cast<const nomToken&>(*a));
        acid.SiteToFreeValence();
        r->AddComponent(acid);
        const int16_t oxygen = static_cast<int16_t>(at + acid.FirstFreeValenceAtom());
        r->freeValences.erase(oxygen);
        // The acid's oxygen takes the place of the hydroxyl oxygen.
        const kvCTab* table = r->fragment.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
        const int16_t carbon = table && table->NumNeighbours(hydroxyl) == 1 ? table->NeighbourAtom(hydroxyl, 0) : -1;
        if (carbon < 0) return;
        r->AddBond(carbon, oxygen, 1);
        r->RemoveAtom(hydroxyl);
    }
    r->name += " " + (counted ? m->name : std::string()) + a->name;
    if (counted) tree.Remove(m);
    tree.Remove(a);
}

} // namespace

void nomTree::BuildGlycols() {
    for (LigandNode* g = root; g; g = g->next) {
        if (g->type != kTypeGlycol) continue;
        LigandNode* r = g->prev;
        // A glycol word on its own waits for the words before it.
        if (!r && !g->next) continue;
        if (!IsRootLike(r) && !IsInfix(r)) {
            g = ReplaceByAlternative(g);
            continue;
        }
        MergeAmbigs(r);
        SplitDoubleValence(r);
        if (r->freeValences.size() != 2 || r->FirstFreeValenceOrder() != 1) {
            g = ReplaceByAlternative(g);
            continue;
        }
        MergeAmbigs(g);
        for (int k = 0; k < 2; ++k) {
            LigandNode hydroxy(static_cast<const nomToken&>(*g));
            r->AttachPrefix(hydroxy, std::string(), false);
        }
        r->name += " " + g->name;
        r->type = kTypeRoot;
        r->subtype = kSubRoot;
        r->freeValences.clear();
        // The units: a multiplier before the group, or the count it gave
        // the group when the group's word was evaluated on its own.
        LigandNode* m = r->prev;
        if (IsMultiplier(m) && m->subtype == kSubPrefix && m->value > 1 && !IsLocant(m->prev)) {
            RepeatUnit(r, m->value);
            r->name = m->name + r->name;
            if (r->separator == 'a') r->separator = m->separator;
            Remove(m);
        } else if (r->count > 1) {
            RepeatUnit(r, r->count);
        }
        r->count = 1;
        r->sites.clear();
        Remove(g);
        EsterifyGlycol(*this, r);
        g = r;
        changed = true;
    }
}
