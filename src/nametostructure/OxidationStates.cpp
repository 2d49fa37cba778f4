// Element words followed by an -ate, -ic or -ous word: the oxidation state
// gives the charge of the central atom (potassium hexacyanoferrate(III),
// sodium tetrachloroaurate, ferric and ferrous words of the lexicon).
#include <cstdlib>

#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

// Joins a central-atom word and the -ate, -ic or -ous word after it into one root node, whose
// charge is normally the oxidation state minus the ligand valences. ApplyOxidationStates walks the
// tree: Qualifies picks the pairs, CountLigandValences counts the groups before the atom, and
// TakeHydrogenCation corrects both counts before the charge is worked out. Pairs that cannot be
// read this way are left alone or moved to another lexicon reading.
bool Qualifies(const LigandNode* p) {
    const LigandNode* x = p->next;
    return (p->type == kTypeReplacement || IsMetalOrNonmetalRoot(p) || IsLoverAcid(p)) && x &&
           (x->type == kTypeOrganometallicAnion || IsIcAcidWord(x) || IsOusAcidWord(x));
}

// A charge that is not negative is lowered by 2 until it is: an anion word
// always names an anion (3 ends at -1, 2 at -2).
int AnionCharge(int charge) {
    while (charge >= 0)
        charge -= 2;
    return charge;
}

bool IsChargeNumber(const LigandNode* r) {
    return r && r->subtype == kSubClosed && !r->name.empty() && r->name.size() < 3 &&
           r->name.find_first_not_of("0123456789") == std::string::npos;
}

// With more than four ligands counted, a lone hydrogen among the groups
// before the central atom is the anion's cation (hydrogen
// hexachloroplatinate): its free valence becomes a positive charge.
void TakeHydrogenCation(LigandNode* p, int& ligands, int& valences) {
    // In hydrogen hexachloroplatinate seven ligands are counted. The walk back meets chloro (6),
    // then hydrogen (7), and taking the hydrogen out leaves 6 ligands.
    int counted = 0;
    for (LigandNode* q = PreviousParent(p); q && counted < ligands; q = PreviousParent(q)) {
        const int multiplier = IsMultiplier(q->prev) ? q->prev->value : 1;
        counted += q->count * multiplier;
        if (q->AtomCount() != 1 || q->AtomElement(0) != 1 || q->AtomCharge(0) != 0 || q->FreeValenceCount() != 1)
            continue;
        q->FreeValenceToCation();
        ligands -= q->count * multiplier;
        valences -= q->count * multiplier;
        return;
    }
}

bool ParentFollows(const LigandNode* p) {
    for (const LigandNode* n = p->next; n; n = n->next)
        if (IsRootLike(n) || IsInfix(n)) return true;
    return false;
}

} // namespace

void nomTree::ApplyOxidationStates() {
    for (LigandNode* p = root; p; p = p->next) {
        if (!Qualifies(p)) {
            const bool anionWord = (IsMetalOrNonmetalRoot(p) || p->type == kTypeOrganometallicAnion) && !IsRootLike(p);
            const bool stateWord = p->type == kTypeRoman && ParentFollows(p);
            if (anionWord || stateWord) p = ReplaceByAlternative(p);
            continue;
        }
        LigandNode* x = p->next;
        const bool ate = x->type == kTypeOrganometallicAnion;
        if (!ate) {
            // An -ic or -ous word needs an -ic state of at least 1 and a further word after it;
            // acid and anhydride names are left as they are.
            if (p->IcState(0) < 1 || !x->next || x->next->type == kTypePart2Acid || x->next->subtype == kSubAnhydride)
                continue;
        }
        if (IsLoverAcid(p)) {
            // The acid reading is given up when the lexicon's next reading, past any deriver
            // acids, is a replacement prefix. Otherwise the ending moves to its alternative and p
            // stays.
            const LigandNode* reading = p;
            const nomToken* next = lexicon ? lexicon->FindAlternative(reading) : nullptr;
            while (next && next->type == kTypeDeriverAcid)
                next = lexicon->FindAlternative(next);
            if (!next || next->type != kTypeReplacement) {
                ReplaceByAlternative(x);
                continue;
            }
        }
        int ligands = 0, valences = 0;
        CountLigandValences(*this, p, ligands, valences);
        if (ligands > 4) TakeHydrogenCation(p, ligands, valences);
        if (!ate) {
            if (IsLoverAcid(p)) p = ReplaceByAlternative(p);
            const int state = IsIcAcidWord(x) ? p->IcState(0) : p->OusState(0);
            p->value = state;
            // State 3 without ligands gives +3; three ligand valences would bring the charge to 0.
            p->SetAtomCharge(0, state - valences);
            p->name += x->name;
            Remove(x);
            p->type = kTypeRoot;
        } else if (ligands > 0 && (!IsLoverAcid(p) || p->LowerAcidState(0) < valences)) {
            while (IsLoverAcid(p) || IsDeriverAcid(p))
                p = ReplaceByAlternative(p);
            // A replacement stem (stann of stannane) reads as its metal.
            while (p->type == kTypeReplacement && lexicon && lexicon->FindAlternative(p))
                p = ReplaceByAlternative(p);
            if (p->type == kTypeReplacement) continue;
            p->name += x->name;
            Remove(x);
            LigandNode* r = p->next;
            // The ending is already removed, so p->next is now the number word. A Roman numeral is
            // a state, and hexacyanoferrate(III) gives 3 - 6 = -3; a plain number is the charge
            // itself, 4 giving -4. With neither, the atom's highest state is used.
            if (r && r->type == kTypeRoman) {
                p->name += "(" + r->name + ")";
                p->SetAtomCharge(0, AnionCharge(r->value - valences));
                Remove(r);
            } else if (IsChargeNumber(r)) {
                p->name += "(" + r->name + "-)";
                p->SetAtomCharge(0, -std::atoi(r->name.c_str()));
                Remove(r);
            } else {
                p->SetAtomCharge(0, AnionCharge(p->HighestOxidationState(0) - valences));
            }
            // One site per ligand on the central atom, six for hexacyanoferrate.
            for (int i = 0; i < ligands; ++i)
                p->AddSite(0);
            // A tin atom at charge -1 has 50 + 1 = 51 electrons and takes five bonds.
            // SetAtomValence is given the valence plus one, hence 6.
            const int electrons = p->AtomElement(0) - p->AtomCharge(0);
            if (valences == 5 && (electrons == 15 || electrons == 33 || electrons == 51 || electrons == 83))
                p->SetAtomValence(0, 6);
            p->type = kTypeRoot;
        } else if (ate && ligands > 0 && !IsRootLike(p)) {
            // Ligands are present but the central-atom reading was refused, so both words move to
            // their alternatives.
            p = ReplaceByAlternative(p);
            if (p->next) ReplaceByAlternative(p->next);
            continue;
        } else {
            continue;
        }
        changed = true;
        ApplyIsotopeTerms(p, nullptr, 0);
    }
}
