// Deriver and lover acid words: an acid word that derives an acid from the
// parent hydride before it (benzeneboronic acid, pyridine-3-boronic acid,
// benzenephosphonic acid) keeps that reading only where an acid word or the
// end of the name follows; elsewhere it is read otherwise. A lover acid
// counter-ion with a yl ending becomes the bivalent group it names. What is
// left of the deriver readings is joined with the parent before it as that
// parent's ending, or read as the whole acid when no parent precedes it.
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

bool IsDeriverWord(const LigandNode* n) {
    return n && (n->type == kTypeDeriverAcid || n->type == kTypeDeriverDiacid);
}

bool IsDeriverOrLover(const LigandNode* n) { return IsDeriverWord(n) || IsLoverAcid(n); }

// The words the acid words after a deriver may be: deriver and lover acids,
// imides and imines.
bool IsAcidWordKind(const LigandNode* n) { return IsDeriverOrLover(n) || IsImide(n) || IsImine(n); }

bool IsMultiplierBefore(const LigandNode* n, bool (*kind)(const LigandNode*)) {
    return IsMultiplier(n) && kind(n->next);
}

// Q past the words a deriver acid P carries after it (steps 1 and 2); notes
// whether a deriver acid follows a counter-ion deriver.
LigandNode* WordAfterDerivers(nomTree& tree, LigandNode* p, bool& deriverCounterion) {
    LigandNode* q = p->next;
    if (IsDeriverWord(p)) {
        while (q && (IsDeriverWord(q) || IsMultiplierBefore(q, IsDeriverWord)))
            q = q->next;
        if (q && (IsParentOrInfix(q) || IsBenzo(q) ||
                  (IsMultiplier(q) && IsSuffix(q->next) && q->next->subtype == kSubIgnore))) {
            q = q->next;
            while (q && (IsLocant(q) || IsSuffix(q)))
                q = q->next;
        }
    }
    while (IsMultiplier(q))
        q = q->next;
    for (; q; q = q->next) {
        if (!IsAcidWordKind(q) && !IsMultiplierBefore(q, IsAcidWordKind)) break;
        if (IsMultiplier(q)) continue;
        if (IsLoverAcid(q) || (IsImide(q) && !IsDiacidParent(q->prev))) {
            const nomToken* reading = tree.lexicon ? tree.lexicon->FindAlternative(q) : nullptr;
            if (!reading || reading->type != kTypeDeriverAcid) break;
            q = tree.ReplaceByAlternative(q);
        }
        if (p->subtype == kSubCounterion && q->type == kTypeDeriverAcid) deriverCounterion = true;
    }
    return q;
}

// A lover acid counter-ion followed by its yl ending (step 3.1): gives the
// node the walk goes on with.
LigandNode* ReadLoverAcidYl(nomTree& tree, LigandNode* p) {
    LigandNode* s = p->next;
    LigandNode* p3 = s->next;
    while (IsMultiplier(p3))
        p3 = p3->next;
    if (p3 && IsMultiplier(p->prev) && IsMultiplier(p3->prev) && p3->prev != s &&
        p->prev->value == p3->prev->value) {
        p3->name = p3->prev->name + p3->name;
        tree.Remove(p3->prev);
    }
    if (p->sites.empty() || IsPart2Acid(p3) || IsCounterion(p3)) return s;
    p->RemoveAtom(p->FirstSite());
    p->type = kTypeInfix;
    p->subtype = kSubDoubleBondable;
    if (p->separator == ' ') p->separator = 'a';
    if (p->freeValences.empty()) p->AddFreeValence(0, s->value);
    else p->freeValences.begin()->second = static_cast<int16_t>(s->value);
    p->name += s->name;
    tree.Remove(s);
    tree.changed = true;
    return p;
}

// The parent hydride a deriver acid word names its acid from: the word
// before it, past its locants and multiplier, when that is a parent that is
// not a substituent group.
LigandNode* DeriverParent(LigandNode* p) {
    LigandNode* n = p->prev;
    if (IsMultiplier(n)) n = n->prev;
    while (IsLocant(n))
        n = n->prev;
    return IsParentOrInfix(n) && !IsInfix(n) && !IsSubstituent(n) ? n : nullptr;
}

} // namespace

void nomTree::ResolveAcidDerivers() {
    for (LigandNode* p = root; p && p->next; p = p->next) {
        if (!IsDeriverOrLover(p)) continue;
        bool deriverCounterion = false;
        LigandNode* q = WordAfterDerivers(*this, p, deriverCounterion);
        if (deriverCounterion || !q || IsAcid(q) || (IsPart2Acid(q) && !IsImine(q)) || IsOrganometallicAnion(q))
            continue;
        while (p && IsDeriverOrLover(p)) {
            if (IsLoverAcid(p) && p->subtype == kSubCounterion && IsYlSuffix(p->next)) {
                p = ReadLoverAcidYl(*this, p);
            } else if (p->next && p->next->name == "ortho") {
                p = p->next;
            } else if (p->AtomCount() > 0 && p->AtomElement(0) == 6 && IsCounterion(q) && q->subtype == kSubBridge) {
                p->type = kTypeRoot;
                changed = true;
            } else if (!p->prev || p->separator == ' ') {
                // Nothing before it in its word to derive from: the acid
                // itself, whose ester words follow (phosphonic acid ethyl ester).
                for (int guard = 0; guard < 8 && p && IsDeriverOrLover(p); ++guard)
                    p = ReplaceByAlternative(p);
                for (int guard = 0; guard < 8 && p && !IsRootLike(p) && p->type != kTypeUnknown; ++guard)
                    p = ReplaceByAlternative(p);
                changed = true;
                if (p && IsDeriverOrLover(p)) break;
            } else {
                p = ReplaceByAlternative(p);
                changed = true;
            }
        }
        if (!p) return;
    }
}

void nomTree::JoinDeriverAcids() {
    for (LigandNode* p = root; p; p = p->next) {
        if (!IsDeriverWord(p)) continue;
        const bool onParent = DeriverParent(p) != nullptr;
        // Re-read to the ending on the parent, or past it to the whole acid.
        for (int guard = 0; guard < 8 && p->type != kTypeUnknown; ++guard) {
            if (!IsDeriverWord(p) && (onParent ? IsSuffix(p) : !IsSuffix(p))) break;
            p = ReplaceByAlternative(p);
        }
        if (onParent && IsSuffix(p) && IsMultiplier(p->prev)) {
            p->count = p->prev->value;
            if (p->prev->value == 1) p->countGiven = 1;
            p->name = p->prev->name + p->name;
            Remove(p->prev);
        }
        changed = true;
    }
}
