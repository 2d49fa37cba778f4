// The charges of a salt's parts: a metal takes its charge from its written
// oxidation state or from the anions after it; the ions are then counted so
// that the salt is neutral and gathered into one node of components
// (calcium chloride: one Ca2+ and two Cl-); neutral addends such as a
// hydrochloride become components of the parent.
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

int CandidateAnions(LigandNode* n) { return n->AcidHydroxyls().Count(); }

bool IsMetalParent(LigandNode* c) {
    if (IsMetal(c)) return true;
    return IsRootLike(c) && c->AtomCount() > 0 && c->AtomElement(0) == 50 && c->sites.empty() &&
           c->NeighbourCount(0) < 4;
}

bool AnionFollows(LigandNode* c) {
    for (LigandNode* n = c->next; n; n = n->next)
        if (!IsSubstituent(n) && (n->NetCharge() < 0 || CandidateAnions(n) > 0)) return true;
    return false;
}

// The metal's charge from the anions after it: their charge less their
// candidate anion atoms, times their counts; false when a count is not
// certain (a cation after it, a lone anion whose count was not written).
bool AnionCharge(nomTree& tree, LigandNode* c, int& sum) {
    bool reliable = true;
    sum = 0;
    for (LigandNode* n = c->next; n; n = n->next) {
        if (IsSubstituent(n) || !IsRootLike(n)) continue;
        const int q = n->NetCharge();
        const int anions = CandidateAnions(n);
        sum += (q - anions) * n->count;
        // An acid's count is as uncertain as an anion's (calcium acetate).
        if (q > 0 || ((q < 0 || anions > 0) && n->count == 1 && !n->countGiven)) reliable = false;
    }
    for (LigandNode* n = c->prev; n; n = n->prev)
        if (n->NetCharge() > 0) reliable = false;
    int ligands = 0, valences = 0;
    CountLigandValences(tree, c, ligands, valences);
    sum -= valences;
    return reliable;
}

// The node's count beyond one as further copies of its fragment.
void ExpandCount(LigandNode* r) {
    if (r->count <= 1) return;
    const LigandNode unit(*r);
    for (int k = 1; k < unit.count; ++k) {
        LigandNode copy(unit);
        r->AddComponent(copy);
        r->name += " " + unit.name;
    }
    r->count = 1;
    r->countGiven = 1;
}

void GatherComponents(nomTree& tree, LigandNode* r, LigandNode* t) {
    tree.MergeAmbigs(r);
    ExpandCount(r);
    tree.ApplyIsotopeTerms(r, nullptr, 0);
    tree.MergeAmbigs(t);
    for (int k = 0; k < t->count; ++k) {
        LigandNode copy(*t);
        r->AddComponent(copy);
        r->name += " " + t->name;
    }
    if (t->countGiven) r->countGiven = 1;
    tree.Remove(t);
}

// Three halide ions written after a cation of charge 1 (potassium triiodide,
// tetrabutylammonium tribromide) are the trihalide ion, X-X(-)-X: three halide
// anions could not balance it. (The count is the name's: the balance comes after.)
void JoinTrihalide(LigandNode* r, LigandNode* t) {
    if (t->count != 3 || t->AtomCount() != 1 || t->AtomCharge(0) != -1 ||
        r->NetCharge() * r->count != 1)
        return;
    const int element = t->AtomElement(0);
    if (element != 17 && element != 35 && element != 53) return;
    LigandNode unit(*t);
    unit.count = 1;
    unit.SetAtomCharge(0, 0);
    for (int k = 0; k < 2; ++k) {
        LigandNode end(unit);
        const auto atom = static_cast<int16_t>(t->AtomCount());
        t->AddComponent(end);
        t->AddBond(0, atom, 1);
    }
    t->count = 1;
}

// Counts of a cation R and an anion T that make them neutral together.
void BalanceCounts(LigandNode* r, LigandNode* t) {
    const int qr = std::abs(r->NetCharge()), qt = std::abs(t->NetCharge());
    const int m = LeastCommonMultiple(qr * r->count, qt * t->count);
    if (m == 0) return;
    if (r->count == 1 && t->count == 1) {
        if (m % qr == 0 && (m / qr == 1 || !r->countGiven)) r->count = m / qr;
        if (m % qt == 0 && (m / qt == 1 || !t->countGiven)) t->count = m / qt;
    } else if (t->count == 1 && !t->countGiven && m % qt == 0) {
        t->count = m / qt;
    }
}

// The charges the cations before an acid call for, and whether that sum is
// certain (a cation whose count was not written leaves it open).
int CationChargeBefore(LigandNode* c, bool& certain) {
    int sum = 0;
    certain = true;
    for (LigandNode* n = c; n; n = n->prev) {
        const int q = n->NetCharge();
        sum += q * n->count;
        if (q > 0 && n->count == 1 && !n->countGiven) certain = false;
        if (q == 0 && sum > 0 && IsSubstituent(n) && IsParentOrInfix(n)) certain = true;
    }
    return sum;
}

int AnionChargeAfter(LigandNode* c, bool& reliable) {
    int sum = 0;
    reliable = !(c->NetCharge() < 0 && c->count == 1 && !c->countGiven);
    for (LigandNode* n = c->next; n; n = n->next) {
        const int q = n->NetCharge();
        sum += (q - CandidateAnions(n)) * n->count;
        if (q < 0 && n->count == 1 && !n->countGiven) reliable = false;
    }
    return sum;
}

// An acid after cations gives up as many protons as they call for.
void ChargeAcidAfterCations(nomTree& tree, LigandNode* c) {
    kvSet anions = c->AcidHydroxyls();
    // A hydrogen the name kept on an acid oxygen (sodium hydrogen carbonate)
    // is bonded as an atom: that oxygen is no anion.
    for (int16_t atom = anions.FirstMember(); atom >= 0; atom = anions.NextMember(atom))
        if (c->NeighbourByBond(atom, 1, 1, 99) >= 0) anions.Remove(atom);
    if (anions.IsEmpty()) return;
    LigandNode* cation = c->prev;
    while (cation && cation->NetCharge() <= 0)
        cation = cation->prev;
    if (!cation) return;
    int v = 0;
    for (LigandNode* n = c->prev; IsSubstituent(n); n = n->prev)
        v += n->FreeValenceCount() * n->count;
    bool certain = true, reliable = true;
    const int x = CationChargeBefore(c, certain);
    const int y = AnionChargeAfter(c, reliable);
    if (x < 1) return;
    const nomToken::AtomCounts former = c->sites;
    c->sites.clear();
    if (v > 0 && v < anions.Count()) {
        int kept = 0;
        for (const auto& [atom, n] : former)
            if (kept++ < v) {
                c->sites.emplace(atom, n);
                anions.Remove(atom);
            }
    }
    int wanted = anions.Count();
    if (certain && anions.Count() >= x)
        wanted = x;
    else if (reliable && (certain || anions.Count() < x))
        wanted = x + y;
    for (int16_t atom = anions.FirstMember(); atom >= 0 && wanted > 0; atom = anions.NextMember(atom), --wanted)
        c->SetAtomCharge(atom, c->AtomCharge(atom) - 1);
    tree.changed = true;
}

} // namespace

void nomTree::BalanceMetalCharges() {
    for (LigandNode* c = root; c; c = c->next) {
        if (c->NetCharge() > 0 || !IsMetalParent(c) || IsSubstituent(c) || c->NetCharge() != 0) continue;
        if (c->prev && c->prev->NetCharge() > 0) {
            c->ApplyValenceOverride(0);
            c->subtype = kSubRoot;
        } else if (c->value >= 0 && c->AtomCharge(0) == 0 && c->value - c->BondOrderSum(0) > 0) {
            c->SetAtomCharge(0, c->value - c->BondOrderSum(0));
            c->subtype = kSubRoot;
        } else if (AnionFollows(c)) {
            int sum = 0;
            if (AnionCharge(*this, c, sum)) {
                c->SetAtomCharge(0, std::min(c->HighestOxidationState(0), -sum / std::max(1, c->count)));
            } else {
                const bool unset = c->value < 0;
                c->ApplyValenceOverride(0);
                if (unset) c->value = c->AtomCharge(0);
            }
            ApplyIsotopeTerms(c, nullptr, 0);
            c->subtype = kSubRoot;
        } else if (IsSubstituent(c->prev)) {
            c->subtype = kSubRoot;
        }
        changed = true;
    }
    for (LigandNode* c = root; c; c = c->next)
        if (IsRootLike(c) && c->NetCharge() <= 0) ChargeAcidAfterCations(*this, c);
}

void nomTree::BalanceIonCounts() {
    bool charged = false, neutralSubstituent = false, cation = false;
    int hydrochlorides = 0;
    for (LigandNode* n = root; n; n = n->next) {
        if (!IsRootLike(n)) continue;
        charged = charged || n->NetCharge() != 0;
        cation = cation || n->NetCharge() > 0;
        neutralSubstituent = neutralSubstituent || (IsSubstituent(n) && n->NetCharge() == 0);
        hydrochlorides += n->subtype == kSubHydrochloride;
    }
    // A base written before the anion word of an acid, with no charge in the name (aniline
    // sulfate, morphine sulfate): the acid is a neutral component, as with a hydrochloride.
    if (!charged && !neutralSubstituent)
        for (LigandNode* n = root; n && n->next; n = n->next) {
            LigandNode* t = n->next;
            if (!IsRootLike(n) || IsSubstituent(n) || IsMetal(n) || n->FindElement(7) < 0 || !IsRootLike(t) ||
                IsSubstituent(t) || IsMetal(t) || t->next || t->subtype != kSubTrivial || t->AcidHydroxyls().IsEmpty())
                continue;
            t->subtype = kSubHydrochloride;
            ++hydrochlorides;
        }
    if (charged && !neutralSubstituent) {
        for (LigandNode* n = root; n; n = n->next)
            if (IsNonmetalRoot(n) && !cation && n->TotalFreeHydrogens() > 0)
                n->SetAtomCharge(0, n->FreeHydrogens(0, false));
    }
    // Ions of the same sign side by side, then of opposite signs.
    for (int pass = 0; pass < 2; ++pass) {
        for (LigandNode* r = root; r && r->next;) {
            LigandNode* t = r->next;
            const int sr = Sign(r->NetCharge()), st = Sign(t->NetCharge());
            const bool pair = IsRootLike(r) && IsRootLike(t) && sr != 0 && st != 0 &&
                              (pass == 0 ? sr == st : sr != st);
            if (!pair) {
                r = t;
                continue;
            }
            if (pass == 1 && sr > 0) JoinTrihalide(r, t);
            if (pass == 1) BalanceCounts(r, t);
            GatherComponents(*this, r, t);
        }
    }
    if (hydrochlorides == 0) return;
    for (LigandNode* n = root; n; n = n->next) {
        if (!IsRootLike(n) || IsSubstituent(n) || n->subtype == kSubHydrochloride) continue;
        ApplyIsotopeTerms(n, nullptr, 1);
        while (n->next && IsRootLike(n->next) && n->next->subtype == kSubHydrochloride) {
            // An addend counted per two formula units (a hemihydrate, a sesquihydrate) takes
            // the compound twice.
            if (n->next->value > 1 && n->count == 1) n->count = n->next->value;
            GatherComponents(*this, n, n->next);
        }
    }
}

namespace {

// One acid site charged -1: a candidate anion atom, else a terminal
// chalcogen, else (for a part without candidates, when a nitrogen may go)
// a nitrogen. False when none is left.
bool Deprotonate(LigandNode* n, bool nitrogenAllowed = true) {
    const kvSet anions = n->AcidHydroxyls();
    for (int16_t atom = anions.FirstMember(); atom >= 0; atom = anions.NextMember(atom))
        if (n->AtomCharge(atom) == 0) {
            n->SetAtomCharge(atom, -1);
            return true;
        }
    for (int element : {8, 16, 34, 52}) {
        const int16_t atom = n->NextTerminalAtom(element, -1);
        if (atom >= 0) {
            n->SetAtomCharge(atom, -1);
            return true;
        }
    }
    if (!anions.IsEmpty() || !nitrogenAllowed) return false;
    const int16_t nitrogen = n->FindElementWithCharge(7, 0, -1);
    if (nitrogen < 0 || !n->CanTakeBonds(1, nitrogen)) return false;
    n->SetAtomCharge(nitrogen, -1);
    return true;
}

// The cation run before a salt word: the metals and cations written before
// it, from the salt word back to the first of them (none when the word
// before is neither). Uncharged metals take their usual charge on the way.
LigandNode* CationRun(LigandNode* u) {
    LigandNode* s = nullptr;
    for (LigandNode* n = u->prev; IsRootLike(n) && (n->NetCharge() > 0 || IsMetal(n)); n = n->prev) {
        if (IsMetal(n) && n->NetCharge() == 0) {
            if (IsSubstituent(n)) n->FreeValenceToCation();
            if (n->NetCharge() == 0) n->ApplyValenceOverride(0);
            n->subtype = kSubRoot;
        }
        s = n;
    }
    return s;
}

// A base written before the salt word (acetic acid pyridine salt) takes the
// acid's proton on its first nitrogen: false when that nitrogen is charged
// or the part has none.
bool ProtonateBase(nomTree& tree, LigandNode* b) {
    tree.MergeAmbigs(b);
    const int16_t nitrogen = b->NextAtomOfElement(7, -1);
    if (nitrogen < 0 || b->AtomCharge(nitrogen) != 0) return false;
    b->SetAtomCharge(nitrogen, 1);
    return true;
}

// The acid A gives up protons, its acid groups first, while the cation's
// charge is not yet matched.
void Neutralise(nomTree& tree, LigandNode* a, LigandNode* s) {
    if (!a || !IsRootLike(a) || !a->sites.empty()) return;
    tree.MergeAmbigs(a);
    const int cation = s->NetCharge() * s->count;
    const kvSet anions = a->AcidHydroxyls();
    const bool candidates = !anions.IsEmpty();
    for (int16_t atom = anions.FirstMember(); atom >= 0 && cation + a->NetCharge() > 0;
         atom = anions.NextMember(atom))
        a->SetAtomCharge(atom, a->AtomCharge(atom) - 1);
    const bool nitrogenAllowed = !candidates && a->NetCharge() >= 0;
    while (cation + a->NetCharge() > 0 && Deprotonate(a, nitrogenAllowed)) {
    }
    tree.changed = true;
}

// The first node of a part's anion: back from its last node to the nearest
// whole parent of count 1, else the part's first node.
LigandNode* AnionStart(LigandNode* last) {
    LigandNode* n = last;
    while (n && !(IsRootLike(n) && n->count == 1))
        n = n->prev;
    if (n) return n;
    for (n = last; n->prev; n = n->prev) {
    }
    return n;
}

// The sequence on a part of more than one node; its last node after.
LigandNode* EvaluatePart(nomTree& part) {
    if (part.root && part.root->next) part.Transform();
    return part.Last();
}

} // namespace

// A metal written as the last word after a parent (benzoic acid sodium)
// stands for "<acid> <metal> salt": the word salt is inserted after it. An
// acid the lexicon gives whole has no sites; its acid hydroxyls stand for
// them.
void nomTree::InsertImpliedSaltWord() {
    LigandNode* l = Last();
    while (l && IsRootLike(l) && l->subtype == kSubHydrochloride)
        l = l->prev;
    if (!l || !IsMetal(l) || !l->prev || IsBridgeRoot(l->prev)) return;
    if (l->prev->sites.empty() && l->prev->AcidHydroxyls().IsEmpty()) return;
    const nomToken* salt = lexicon ? lexicon->FindExact("salt") : nullptr;
    if (!salt) return;
    auto* word = new LigandNode(*salt);
    word->separator = ' ';
    InsertAfter(word, l);
    changed = true;
}

void nomTree::BuildSalts() {
    if (!root || !root->next) return;
    InsertImpliedSaltWord();
    for (LigandNode* u = root; u; u = u->next) {
        if (u->type != kTypeSalt || !u->prev || (u->subtype == kSubSaltOf && !u->next)) continue;
        const bool saltOf = u->subtype == kSubSaltOf;
        LigandNode* before = u->prev;
        LigandNode* s = IsRootLike(before) ? CationRun(u) : nullptr;
        // Ions written as a pair already (tetramethylammonium acetate salt):
        // the salt word adds nothing.
        if (!s && IsRootLike(before) && before->NetCharge() <= 0 && !IsMetal(before) &&
            (before->NetCharge() < 0 || !before->sites.empty()) && IsRootLike(before->prev) &&
            before->prev->NetCharge() > 0) {
            Remove(u);
            changed = true;
            u = before;
            continue;
        }
        if (!s && IsRootLike(before) && ProtonateBase(*this, before)) s = before;
        if (!s || (s == root && !saltOf)) continue;
        // Groups written before the cation that it has room for are its own
        // (acetic acid tetramethyl ammonium salt); so is a bridge root before it.
        LigandNode* first = s;
        int room = s->TotalFreeHydrogens();
        while (IsSubstituent(first->prev) && first->prev->FreeValenceCount() * first->prev->count <= room) {
            room -= first->prev->FreeValenceCount() * first->prev->count;
            first = first->prev;
        }
        if (IsBridgeRoot(first->prev)) first = first->prev;
        nomTree tail = SplitAfter(u->prev);
        nomTree cations = SplitAfter(first->prev);
        // This tree now holds the acid part; the acid of a "salt of" word
        // follows it.
        nomTree rest = saltOf ? tail.SplitAfter(tail.root) : nomTree(lexicon);
        s = EvaluatePart(cations);
        EvaluatePart(*this);
        if (saltOf) EvaluatePart(rest);
        LigandNode* a = saltOf ? rest.root : Last();
        if (s) Neutralise(*this, a, s);
        nomTree anion(lexicon);
        if (!saltOf && a) anion = SplitAfter(AnionStart(a)->prev);
        tail.AppendTree(rest);
        if (cations.root) cations.root->separator = ' ';
        if (anion.root) anion.root->separator = ' ';
        AppendTree(cations);
        AppendTree(anion);
        LigandNode* after = Last();
        AppendTree(tail);
        Remove(u);
        changed = true;
        u = after;
    }
}

namespace {

void ChargeSums(LigandNode* n, int& positive, int& negative) {
    positive = negative = 0;
    for (int16_t i = 0; i < n->AtomCount(); ++i) {
        const int q = n->AtomCharge(i);
        (q > 0 ? positive : negative) += std::abs(q);
    }
}

} // namespace

void nomTree::BuildInnerSalts() {
    for (LigandNode* i = root; i; i = i->next) {
        if (i->type != kTypeInnerSalt || !i->prev) continue;
        nomTree tail = SplitAfter(i->prev);
        Transform();
        LigandNode* s = ParentOfPrefixes(root);
        AppendTree(tail);
        if (!s) continue;
        MergeAmbigs(s);
        int positive = 0, negative = 0;
        ChargeSums(s, positive, negative);
        // An uncharged base takes its proton onto its nitrogen first (the
        // zwitterion of glycine inner salt).
        if (positive == 0) {
            const int16_t nitrogen = s->FindElementWithCharge(7, 0, -1);
            if (nitrogen >= 0 && s->FreeHydrogens(nitrogen, false) > 0) s->SetAtomCharge(nitrogen, 1);
            ChargeSums(s, positive, negative);
        }
        if (positive < i->count) continue;
        bool done = true;
        while (negative < positive && done) {
            done = Deprotonate(s);
            ChargeSums(s, positive, negative);
        }
        if (negative < positive) continue;
        s->name += " " + i->name;
        LigandNode* before = i->prev;
        Remove(i);
        changed = true;
        i = before;
    }
}
