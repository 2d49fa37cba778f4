// The completion of every node after the transform sequence: diatomic
// elements, valences of one-atom parents, counter-ion charges, and leftover
// free valences and sites; with the free-valence bookkeeping it uses.
#include "core/kvAtom.h"
#include "core/kvCTab.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

// Finishes the nodes in one walk from root to tail: bare nonmetals gain a twin atom, metals and
// hetero parents get a fixed valence, and what is still open ends as a charge or a radical.
// CompleteNodes drives the walk, and its steps share the node's freeValences, a map from atom to
// open bonds. Pairing and anion making take entries out first; MarkRadical turns the rest into
// radicals, so a step that needs a free valence must run before that loop.
int UnpairedElectrons(int radical) {
    return radical == 1 ? 1 : (radical == 2 || radical == 3) ? 2 : 0;
}

bool IsUnchargedNonmetalRoot(const LigandNode* q) {
    return IsNonmetalRoot(q) && q->NetCharge() == 0;
}

} // namespace

void LigandNode::MarkRadical(int16_t atom) {
    if (freeValences.empty()) return;
    // An atom without an entry gives way to the first one that has one.
    if (!IsFreeValenceAtom(atom)) atom = FirstFreeValenceAtom();
    const auto entry = freeValences.find(atom);
    if (!fragment.IsValidAtomIndex(atom) || entry == freeValences.end()) return;
    kvAtom* a = fragment.GetAtom(atom);
    // Open bonds add to the unpaired electrons already there: radical code 1 with one free valence
    // gives e = 2, stored as code 3.
    const int e = UnpairedElectrons(a->GetRadical()) + entry->second;
    a->SetRadical(e == 0 ? 0 : e == 1 ? 1 : 3);
    fragment.DiscardPerception();
    freeValences.erase(entry);
}

void LigandNode::PairFreeValences() {
    // The loops run over a copy, because erasing entries would invalidate iterators into
    // freeValences itself.
    std::vector<std::pair<int16_t, int16_t>> entries(freeValences.begin(), freeValences.end());
    std::vector<bool> used(entries.size(), false);
    for (size_t i = 0; i < entries.size(); ++i) {
        // Entries of exactly one can pair. Three atoms in a row with one each give a double bond
        // between the first two and leave the third its entry.
        if (used[i] || entries[i].second != 1) continue;
        for (size_t j = i + 1; j < entries.size(); ++j) {
            if (used[j] || entries[j].second != 1) continue;
            const kvCTab* table = fragment.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
            const int16_t bond = table ? table->BondBetween(entries[i].first, entries[j].first) : -1;
            if (bond < 0) continue;
            SetBondOrder(bond, BondOrder(bond) + 1);
            fragment.DiscardPerception();
            for (const int16_t atom : {entries[i].first, entries[j].first}) {
                const auto found = freeValences.find(atom);
                if (found != freeValences.end()) freeValences.erase(found);
            }
            used[i] = used[j] = true;
            break;
        }
    }
}

// Diatomic elements and the valences of one-atom and hetero parents.
void nomTree::CompleteValences(LigandNode* q) {
    const bool candidate = IsMetalAtom(q) || IsUnchargedNonmetalRoot(q) ||
                           (IsRootLike(q) && q->AtomCount() > 0 && q->AtomElement(0) != 6 && q->value != -1);
    if (!candidate || IsSubstituent(q) || !q->sites.empty() || q->AtomCount() == 0) return;
    const int b = q->FreeHydrogens(0, false);
    if (IsNonmetalRoot(q) && q->AtomCount() == 1 &&
        (b == 1 || b == 2 || (b == 3 && q->AtomElement(0) == 7))) {
        // The free hydrogens of the lone atom become the bond order to its twin: 1 for chlorine, 2
        // for oxygen, 3 for nitrogen. Clearing the twin's own entries leaves b as its one point of
        // attachment.
        LigandNode twin(static_cast<const nomToken&>(*q));
        twin.freeValences.clear();
        twin.AddFreeValence(0, b);
        q->AttachSubstituent(twin, std::string(), false);
        return;
    }
    if (IsNonmetalRoot(q) && b > 0) {
        q->SetAtomValence(0, q->BondOrderSum(0) + 1);
    } else if (IsMetal(q) && !(q->subtype == kSubTrivial && b > 0)) {
        // No hydrogens on the metal, unless its hydride is the parent
        // (bismuthane is BiH3): its valence is the bonds it has (none
        // for a bare metal, two for the magnesium of methylmagnesium bromide).
        q->SetAtomValence(0, q->BondOrderSum(0) + 1);
    } else if (q->value != -1 && b > 0) {
        const int l = q->value - q->BondOrderSum(0);
        if (l >= 0) q->SetAtomValence(0, q->AtomCharge(0) > 0 ? q->BondOrderSum(0) + 1 : l + 1);
    }
}

void nomTree::CompleteNodes() {
    for (LigandNode* q = root; q; q = q->next) {
        MergeAmbigs(q);
        q->RemoveExplicitHydrogens();
        if (q->subtype == kSubYlene && q->FreeValenceCount() > 1) q->PairFreeValences();
        CompleteValences(q);
        if (IsCounterion(q) && q->subtype == kSubIonable) {
            // Done ahead of the radical loop, so that the free valence becomes the anion's charge.
            // A named charge after it adds just its text to the name.
            q->FreeValenceToAnion();
            q->type = kTypeRoot;
            q->subtype = kSubRoot;
            LigandNode* charge = q->next;
            if (charge && charge->type == kTypeSuffix && charge->subtype == kSubNamedCharge &&
                charge->value < 1) {
                q->name += " " + charge->name;
                Remove(charge);
            }
        }
        // Recorded now, because the next loop empties freeValences.
        q->openValence = q->openValence || !q->freeValences.empty();
        while (!q->freeValences.empty())
            q->MarkRadical(q->FirstFreeValenceAtom());
        while (!q->sites.empty()) {
            const int16_t atom = q->FirstSite();
            const auto site = q->sites.find(atom);
            // A leftover site of 2 on an atom with a single neighbour lowers its charge by 1;
            // other sites are dropped without effect.
            if (site->second == 2 && q->NeighbourCount(atom) == 1) {
                q->SetAtomCharge(atom, q->AtomCharge(atom) - 1);
            }
            q->sites.erase(site);
        }
    }
}
