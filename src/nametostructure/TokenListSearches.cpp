// Searches over the word list of a parsed name.
#include "nametostructure/TokenListSearches.h"

#include "core/kvText.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

// A locant word names an atom of the parent.
bool Names(LigandNode* parent, const LigandNode* locant, bool siteFlag = false, bool force = false) {
    return parent && locant && parent->FindLocant(locant->name, siteFlag, force) >= 0;
}

bool IsYl(const LigandNode* n) {
    return n && ((n->type == kTypeSuffix && n->subtype == kSubYl) || (n->type == kTypeYlene && n->subtype == kSubYlene));
}

} // namespace

LigandNode* PrevBeforeSeparator(LigandNode* n, char ch) {
    for (; n; n = n->prev)
        if (n->separator == ch) return n->prev;
    return nullptr;
}

LigandNode* NextWithSeparator(LigandNode* n, char ch) {
    for (; n; n = n->next)
        if (n->separator == ch) return n;
    return nullptr;
}

LigandNode* FindBackByType(LigandNode* n, int type) {
    for (; n; n = n->prev)
        if (n->type == type) return n;
    return nullptr;
}

LigandNode* FindBackByTypeAndSubtype(LigandNode* n, int type, int subtype) {
    for (; n; n = n->prev)
        if (n->type == type && n->subtype == subtype) return n;
    return nullptr;
}

LigandNode* FindByType(LigandNode* n, int type) {
    for (; n; n = n->next)
        if (n->type == type) return n;
    return nullptr;
}

LigandNode* FindByTypeAndSubtype(LigandNode* n, int type, int subtype) {
    for (; n; n = n->next)
        if (n->type == type && n->subtype == subtype) return n;
    return nullptr;
}

LigandNode* PreviousCation(LigandNode* n) {
    for (; n; n = n->prev)
        if (n->NetCharge() > 0) return n;
    return nullptr;
}

LigandNode* NextAnion(LigandNode* n) {
    for (; n; n = n->next)
        if (n->NetCharge() < 0) return n;
    return nullptr;
}

LigandNode* PreviousParent(LigandNode* n) {
    for (LigandNode* p = n ? n->prev : nullptr; p; p = p->prev)
        if (IsParentOrInfix(p) || IsMultiplier(p) || IsEster(p)) return IsParentOrInfix(p) ? p : nullptr;
    return nullptr;
}

LigandNode* PreviousParentOrPermult(LigandNode* n) {
    for (LigandNode* p = n ? n->prev : nullptr; p; p = p->prev) {
        const bool permult = p->type == kTypePermult;
        if (IsParentOrInfix(p) || IsMultiplier(p) || permult) return IsParentOrInfix(p) || permult ? p : nullptr;
    }
    return nullptr;
}

LigandNode* NextParent(LigandNode* n, bool sameWord) {
    for (LigandNode* p = n ? n->next : nullptr; p; p = p->next) {
        if (sameWord && p->separator == ' ') return nullptr;
        if (IsRootLike(p) || IsInfix(p)) return p;
    }
    return nullptr;
}

LigandNode* NextAcidWord(LigandNode* n) {
    for (LigandNode* p = n ? n->next : nullptr; p; p = p->next) {
        if (IsRootLike(p)) return nullptr;
        if (p->type == kTypeAcid) return p;
    }
    return nullptr;
}

LigandNode* NextPart2AcidOrParent(LigandNode* n) {
    for (LigandNode* p = n ? n->next : nullptr; p; p = p->next) {
        if (IsRootLike(p)) {
            for (LigandNode* q = p->next; q; q = q->next)
                if (q->type == kTypePart2Acid && q->subtype == kSubAnhydride) return p;
            return nullptr;
        }
        if (IsCounterion(p) || p->type == kTypePart2Acid) return p;
    }
    return nullptr;
}

LigandNode* NextAminoAcidSuffix(LigandNode* n) {
    for (LigandNode* p = n ? n->next : nullptr; p; p = p->next) {
        if (IsYl(p)) return nullptr;
        if (IsParentOrInfix(p)) return p->type == kTypeSuffix ? p : nullptr;
    }
    return nullptr;
}

LigandNode* NodeBeforeLocants(LigandNode* n, bool sameWord) {
    if (!n || (sameWord && n->separator == ' ')) return nullptr;
    LigandNode* p = n->prev;
    while (p && (IsLocant(p) || IsHydroLocant(p))) {
        if (sameWord && p->separator == ' ') break;
        p = p->prev;
    }
    return p && !IsLocant(p) ? p : nullptr;
}

LigandNode* NodeAfterLocants(LigandNode* n, bool sameWord) {
    if (!n || (sameWord && n->next && n->next->separator == ' ')) return nullptr;
    LigandNode* p = n->next;
    while (p && (IsLocant(p) || IsHydroLocant(p))) {
        if (sameWord && p->next && p->next->separator == ' ') break;
        p = p->next;
    }
    return p && !IsLocant(p) ? p : nullptr;
}

LigandNode* LocantAfter(LigandNode* n, LigandNode* parent) {
    LigandNode* after = n ? n->next : nullptr;
    return IsLocant(after) && Names(parent, after) ? after : nullptr;
}

int LocantCountBefore(const LigandNode* n) {
    int count = 0;
    for (const LigandNode* p = n ? n->prev : nullptr; IsLocant(p); p = p->prev) ++count;
    return count;
}

int LocantCountAfter(const LigandNode* n) {
    int count = 0;
    for (const LigandNode* p = n ? n->next : nullptr; IsLocant(p); p = p->next) ++count;
    return count;
}

bool IsIteAcidWord(const LigandNode* n) { return n && n->type == kTypeAcid && n->subtype == kSubIte; }

LigandNode* LocantBefore(LigandNode* n, LigandNode* parent, int need, bool lambdaAware) {
    if (!n || !parent) return nullptr;
    auto freeEnough = [&](const LigandNode* locant, int h) {
        const int16_t atom = parent->FindLocant(locant->name, h < 0, h < 0);
        return atom >= 0 && (h < 0 || parent->FreeHydrogens(atom, false) >= h);
    };
    if (IsReplacement(n)) {
        int r = 0;
        for (const LigandNode* p = n; IsReplacement(p); p = p->next) r += p->count;
        LigandNode* p = n->prev;
        while (IsHydroLocant(p) || IsHydroRoot(p)) p = p->prev;
        if (r < 2 && IsOline(parent)) ++r;
        int total = 0;
        LigandNode* last = nullptr;
        while (IsLocant(p) && total < r) {
            if (lambdaAware && IsLambda(p->prev) && IsLocant(p->prev ? p->prev->prev : nullptr) &&
                kvIsIntegerText(p->name.c_str()) && Names(parent, p->prev->prev)) {
                last = p->prev->prev;
                p = last->prev;
                ++total;
                continue;
            }
            if (!Names(parent, p)) break;
            last = p;
            ++total;
            p = p->prev;
        }
        if (!last) return nullptr;
        if (IsOline(parent) && total == 1 && r == 1 && last->next && last->next != n) last = last->next;
        const bool countFits = total == r || (total == 1 && r == 2 && parent->AtomCount() == 6);
        if (!countFits || !IsLocant(last)) return nullptr;
        return freeEnough(last, need) ? last : nullptr;
    }
    LigandNode* p = n->prev;
    while (p) {
        if (IsHydroLocant(p) && parent->FindLocant(p->name, true, true) >= 0) {
            need = -1;
            p = p->prev;
        } else if (lambdaAware && IsLambda(p) && IsLocant(p->prev) && kvIsIntegerText(p->prev->name.c_str())) {
            p = p->prev->prev;
        } else {
            break;
        }
    }
    if (!IsLocant(p)) return nullptr;
    if (IsLocant(p->prev) || IsHydroLocant(p->prev)) need = -1;
    return freeEnough(p, need) ? p : nullptr;
}

bool HasLocantChain(int k, LigandNode* n, LigandNode* parent) {
    LigandNode* from = n;
    for (int step = 0; step < k; ++step) {
        from = LocantBefore(from, parent, 0, false);
        if (!from) return false;
    }
    return true;
}

LigandNode* FirstOfCountLocants(LigandNode* n, LigandNode* parent) {
    if (!n || !parent) return nullptr;
    int k = parent->count;
    // A multiplier before the parent gives the count; its locants stand
    // before it, so a walk from the multiplier reaches them directly.
    if (k == 1 && IsMultiplier(parent->prev)) k = parent->prev->value;
    if (k <= 1 || !IsLocant(n->prev)) return nullptr;
    LigandNode* p = n;
    for (int step = 0; step < k; ++step) {
        p = p->prev;
        if (!IsLocant(p) || parent->FindLocant(p->BaseName(), false, false) < 0) return nullptr;
    }
    return p;
}
