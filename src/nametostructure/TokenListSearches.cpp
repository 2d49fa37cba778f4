// Searches over the word list of a parsed name.
#include "nametostructure/TokenListSearches.h"

#include <cctype>

#include "core/kvBond.h"
#include "core/kvText.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

// A locant word names an atom of the parent.
bool Names(LigandNode* parent, const LigandNode* locant, bool siteFlag = false, bool force = false) {
    return parent && locant && parent->FindLocant(locant->name, siteFlag, force) >= 0;
}

bool IsYl(const LigandNode* n) {
    return n && ((n->type == kTypeSuffix && n->subtype == kSubYl) ||
                 (n->type == kTypeYlene && n->subtype == kSubYlene));
}

} // namespace

// A separator belongs to the word after it, so the node before the match is the last one ahead of
// the separator. The test starts at n itself. Null comes back both when nothing matches and when
// the match is the list head.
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

// This and the three type searches below test n itself first, so a caller that wants a different
// node must start from its neighbour.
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

// Child lists use the same next links, so this also works on a parent's suffixes, as in
// ParentOfPrefixes.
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

// The nearest parent, infix, multiplier or ester decides. A multiplier or ester found first gives
// null even if a parent stands further back.
LigandNode* PreviousParent(LigandNode* n) {
    for (LigandNode* p = n ? n->prev : nullptr; p; p = p->prev)
        if (IsParentOrInfix(p) || IsMultiplier(p) || IsEster(p)) return IsParentOrInfix(p) ? p : nullptr;
    return nullptr;
}

// Unlike PreviousParent, this passes over esters and accepts a permult word as an answer; another
// multiplier still ends the search with null.
LigandNode* PreviousParentOrPermult(LigandNode* n) {
    for (LigandNode* p = n ? n->prev : nullptr; p; p = p->prev) {
        const bool permult = p->type == kTypePermult;
        if (IsParentOrInfix(p) || IsMultiplier(p) || permult)
            return IsParentOrInfix(p) || permult ? p : nullptr;
    }
    return nullptr;
}

// With sameWord, a node whose separator is a space already belongs to the next word, so it is
// rejected before its kind is tested.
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

// A counterion or part-two acid met before any root is the answer. The first root is returned just
// when an anhydride word follows somewhere after it; otherwise the search ends there with null.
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

// The first parent or infix after n settles the search, and it counts just when its type is
// suffix. A yl met earlier gives null.
LigandNode* NextAminoAcidSuffix(LigandNode* n) {
    for (LigandNode* p = n ? n->next : nullptr; p; p = p->next) {
        if (IsYl(p)) return nullptr;
        if (IsParentOrInfix(p)) return p->type == kTypeSuffix ? p : nullptr;
    }
    return nullptr;
}

// Steps over the locants and hydro locants directly before n. With sameWord the walk halts at the
// one that begins the word, and a plain locant reached that way gives null rather than being taken
// for a neighbour.
LigandNode* NodeBeforeLocants(LigandNode* n, bool sameWord) {
    if (!n || (sameWord && n->separator == ' ')) return nullptr;
    LigandNode* p = n->prev;
    while (p && (IsLocant(p) || IsHydroLocant(p))) {
        if (sameWord && p->separator == ' ') break;
        p = p->prev;
    }
    return p && !IsLocant(p) ? p : nullptr;
}

// Here the word boundary shows on the following node, since a separator is stored with the word
// after it; hence the looks at next->separator.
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

// Counts the unbroken run of locants touching n, so any other word ends it. A null n gives 0.
int LocantCountBefore(const LigandNode* n) {
    int count = 0;
    for (const LigandNode* p = n ? n->prev : nullptr; IsLocant(p); p = p->prev)
        ++count;
    return count;
}

int LocantCountAfter(const LigandNode* n) {
    int count = 0;
    for (const LigandNode* p = n ? n->next : nullptr; IsLocant(p); p = p->next)
        ++count;
    return count;
}

bool IsIteAcidWord(const LigandNode* n) {
    return n && n->type == kTypeAcid && n->subtype == kSubIte;
}

// Replacement words look for as many locants as the run's counts add up to and return the earliest
// one taken; other words use the nearest locant. A negative need asks for no hydrogens, just for
// an atom with that name. The search can change the parent through RingPhosphorusForGroup.
LigandNode* LocantBefore(LigandNode* n, LigandNode* parent, int need, bool lambdaAware) {
    if (!n || !parent) return nullptr;
    auto freeEnough = [&](const LigandNode* locant, int h) {
        int16_t atom = parent->FindLocant(locant->name, h < 0, h < 0);
        // A ring phosphorus gets its hydrogen once the ring's double bonds are placed.
        if (atom >= 0 && h == 1 && parent->FreeHydrogens(atom, false) < 1 && parent->AtomElement(atom) != 6)
            parent->RingPhosphorusForGroup(locant->name);
        // Hydrogens are counted again because the call above may have changed the atom. A locant s
        // on a sulfide sulfur is accepted for a need of 1 without a free hydrogen.
        return atom >= 0 && (h < 0 || parent->FreeHydrogens(atom, false) >= h ||
                             (h == 1 && locant->name == "s" && parent->IsSulfideSulfur(atom)));
    };
    if (IsReplacement(n)) {
        // Counts of adjacent replacement words are summed: a word of count 2 after the locants 1,3
        // gives r = 2, and the walk back takes 3, then 1, and answers 1.
        int r = 0;
        for (const LigandNode* p = n; IsReplacement(p); p = p->next)
            r += p->count;
        LigandNode* p = n->prev;
        while (IsHydroLocant(p) || IsHydroRoot(p))
            p = p->prev;
        if (r < 2 && IsOline(parent)) ++r;
        int total = 0;
        LigandNode* last = nullptr;
        while (IsLocant(p) && total < r) {
            // In a sequence such as 1, lambda, 4 the 4 is no position. The locant before the
            // lambda is the one counted, and the walk goes on ahead of it.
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
        // The locants must match the count, except that a parent of six atoms may give one locant
        // where two are expected.
        const bool countFits = total == r || (total == 1 && r == 2 && parent->AtomCount() == 6);
        if (!countFits || !IsLocant(last)) return nullptr;
        return freeEnough(last, need) ? last : nullptr;
    }
    LigandNode* p = n->prev;
    while (p) {
        // Hydro locants that name an atom of the parent are passed over, and from then on no free
        // hydrogens are asked for.
        if (IsHydroLocant(p) && parent->FindLocant(p->name, true, true) >= 0) {
            need = -1;
            p = p->prev;
        } else if (lambdaAware && IsLambda(p) && IsLocant(p->prev) &&
                   kvIsIntegerText(p->prev->name.c_str())) {
            p = p->prev->prev;
        } else {
            break;
        }
    }
    if (!IsLocant(p)) return nullptr;
    // With a further locant or hydro locant ahead of this one, the hydrogen test is dropped and
    // naming an atom is enough.
    if (IsLocant(p->prev) || IsHydroLocant(p->prev)) need = -1;
    return freeEnough(p, need) ? p : nullptr;
}

// Each step starts from the locant the last one found, so k distinct steps back must succeed. A k
// of 0 is true without a search.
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
    // A count of 1 or less has no run to find. For k = 2 and the locants 2,4 before n, the walk
    // visits 4, then 2, and returns 2; locants further ahead are not looked at.
    if (k <= 1 || !IsLocant(n->prev)) return nullptr;
    LigandNode* p = n;
    for (int step = 0; step < k; ++step) {
        p = p->prev;
        if (!IsLocant(p) || parent->FindLocant(p->BaseName(), false, false) < 0) return nullptr;
    }
    return p;
}

namespace {

// Longest walk a search makes (a name has far fewer words).
constexpr int kWalkBudget = 100000;
// Bounds the recursion at infixes in SkipPrefixGroupAt. Beyond it the nested call gives null,
// which its caller takes as a reason to stop at that infix.
constexpr int kMaxSkipDepth = 64;

bool StartsWithDigit(const LigandNode* n) {
    return n && !n->name.empty() && std::isdigit(static_cast<unsigned char>(n->name[0]));
}

// Passes the group's multiplier, locants, parent and suffixes until the next root, replacement or
// multiplier, then backs up over that word's locants. From the multiplier in 2,4-dimethyl-3-ethyl
// the answer is the locant 3, not the ethyl root. Null means that the list ended before another
// group began.
LigandNode* SkipPrefixGroupAt(LigandNode* n, int depth) {
    if (!n || depth > kMaxSkipDepth) return nullptr;
    if (IsMultiplier(n) && IsMultiplier(n->next)) return n->next;
    // The group's own multiplier (or permult word) is stepped over; the
    // answer therefore always lies after n.
    LigandNode* p = n;
    if (p->type == kTypePermult || IsMultiplier(p)) p = p->next;
    LigandNode* runStart = nullptr;
    for (; p; p = p->next) {
        if (IsLocant(p)) {
            if (!runStart) runStart = p;
            continue;
        }
        if (runStart && IsMultiplier(p)) return p;
        break;
    }
    if (!p) return nullptr;
    if (IsParentOrInfix(p)) p = p->next;
    int suffixCount = 0;
    while (p && !IsRootLike(p) && !IsReplacement(p) && !IsMultiplier(p)) {
        // An infix before any counted suffix ends the group. After a suffix it is passed over if a
        // skip from it finds a later part, and ends the group otherwise.
        if (IsInfix(p) && (suffixCount == 0 || !SkipPrefixGroupAt(p, depth + 1))) break;
        if (IsSuffix(p)) suffixCount += p->count;
        p = p->next;
    }
    if (!p) return nullptr;
    while (IsLocant(p->prev))
        p = p->prev;
    return p;
}

} // namespace

LigandNode* SkipPrefixGroup(LigandNode* n) {
    return SkipPrefixGroupAt(n, 0);
}

// Multiplied groups are jumped over with SkipPrefixGroup, and parents that hold a yl among their
// suffixes are passed. A parent with no free valences, or an oxime or azine root, is final; one
// with free valences is just remembered, and a later match replaces it. If a skip fails, the
// remembered parent is dropped and null returned.
LigandNode* ParentOfPrefixes(LigandNode* n) {
    LigandNode* candidate = nullptr;
    LigandNode* p = n;
    for (int budget = kWalkBudget; p && budget > 0; --budget) {
        if (IsMultiplier(p)) {
            LigandNode* after = SkipPrefixGroup(p);
            if (!after) return nullptr;
            p = after;
            continue;
        }
        if (IsParentOrInfix(p) && !FindByTypeAndSubtype(p->suffixes, kTypeSuffix, kSubYl)) {
            candidate = p;
            if (p->freeValences.empty() || IsOximeOrAzineRoot(p)) return p;
        }
        p = p->next;
    }
    return candidate;
}

// Walks back from the substituent to the nearest locant run, then checks the run's first locant
// against the parent. One root on the way is allowed for, so that a substituent of several words
// can reach its locants; a second one normally ends the search.
LigandNode* LocantsForSubstituent(LigandNode* substituent, LigandNode* parent, int need) {
    if (!substituent || !parent) return nullptr;
    if (IsHydroLocant(parent->prev)) need = -1;
    int parentCount = 0;
    bool permultHydro = false;
    LigandNode* q = substituent->prev;
    for (int budget = kWalkBudget; q && budget > 0; --budget) {
        if (IsLocant(q)) {
            LigandNode* first = q;
            const bool digit = StartsWithDigit(q);
            // The run grows backwards while its words name atoms of the parent. A run that ends in
            // a digit locant takes no letter locants: for N,2 reached from the 2, the answer is 2.
            for (LigandNode* r = q->prev; r && (IsLocant(r) || IsHydroRoot(r) || IsHydroLocant(r));
                 r = r->prev) {
                if (parent->FindLocant(r->name, false, false) < 0 || (digit && !StartsWithDigit(r))) break;
                first = r;
            }
            while (first != q && (IsHydroRoot(first) || IsHydroLocant(first)))
                first = first->next;
            // Finds what stands before the parent, past its locants and its suffixes other than
            // yl. The result matters below for a parent with an omega locant, where another full
            // parent in that place rejects the run.
            LigandNode* s = NodeBeforeLocants(parent, true);
            for (int guard = kWalkBudget; s && IsSuffix(s) && s->subtype != kSubYl && guard > 0; --guard)
                s = NodeBeforeLocants(s, true);
            const int16_t atom = parent->FindLocant(first->name, false, false);
            if (atom < 0) return nullptr;
            const int free = parent->FreeHydrogens(atom, true);
            // Besides enough free hydrogens, a hydro root under a permult word, an imine
            // substituent, or a suffix reached without crossing a root lets the locant pass.
            const bool fits = permultHydro || free >= need || (IsSuffix(substituent) && parentCount == 0) ||
                              substituent->type == kTypeImine ||
                              (need == 2 && free == 1 && parent->CountBondsOfOrder(atom, 6) == 2);
            if (!fits) return nullptr;
            // A bridge prefix before the parent (2,3-epoxypropan-1-ol) is
            // no second parent.
            if (IsRootLike(s) && parent->locants.count("omega") && IsNotSubstituent(s) && !IsMethanoBridge(s))
                return nullptr;
            return first;
        }
        const int t = q->type;
        if (t == kTypeRoot || t == kTypeAzo || t == kTypeAminoAcid || t == kTypeReqineAminoAcid ||
            t == kTypeSugar) {
            LigandNode* m = q->prev;
            if (IsHydroRoot(q) && IsMultiplier(m) && m->subtype == kSubPermult) {
                permultHydro = true;
                q = m->prev;
                continue;
            }
            if (parentCount < 1) {
                parentCount += q->count;
                q = q->prev;
                continue;
            }
            // A hydro root after the first root is passed over with its multiplier when fewer
            // locants stand before that multiplier than its value, such as one locant before a
            // multiplier of 2.
            if (IsHydroRoot(q) && IsMultiplier(m) &&
                (m->subtype == kSubPermult || LocantCountBefore(m) < m->value)) {
                q = m->prev;
                continue;
            }
            return nullptr;
        }
        if (t == kTypeSuffix || t == kTypeInfix || t == kTypePrefix || t == kTypeCounterion ||
            t == kTypeImine)
            return nullptr;
        if (IsHydroLocant(q)) need = -1;
        q = q->prev;
    }
    return nullptr;
}

LigandNode* FirstPrefixParent(LigandNode* head) {
    LigandNode* parent = ParentOfPrefixes(head);
    while (parent && IsMetal(parent) && parent->count != 1)
        parent = ParentOfPrefixes(parent->next);
    // A parent counted more than once is given up for the nearest earlier word of type root with a
    // count of exactly 1, or null if the list start is reached.
    if (parent && parent->count != 1) {
        LigandNode* back = parent->prev;
        while (back && !(back->type == kTypeRoot && back->count == 1))
            back = back->prev;
        parent = back;
    }
    if (parent == head && !ParentOfPrefixes(parent ? parent->next : nullptr)) return nullptr;
    return parent;
}

// Reads ligand groups backwards from the metal, one per pass, and adds to the caller's totals
// without resetting them. A metal that begins its own word is skipped. The first group it can't
// read ends the count, and the sums of the groups already finished stay.
void CountLigandValences(nomTree& tree, LigandNode* metal, int& ligands, int& valences) {
    if (!metal || !metal->prev || metal->separator == ' ') return;
    LigandNode* start = metal->prev;
    for (int budget = kWalkBudget; start && budget > 0; --budget) {
        int count = 0;
        int valence = 0;
        LigandNode* p = start;
        LigandNode* used = nullptr;
        // Gathers the endings before their root is known. A yl suffix adds one ligand and its
        // value times its count; an infix not directly after a yl suffix adds one of both.
        while (p && (IsSuffix(p) || IsInfix(p) || IsLocant(p))) {
            if (IsYlSuffix(p)) {
                ++count;
                valence += p->value * p->count;
            } else if (IsInfix(p) && !IsYlSuffix(p->prev)) {
                ++count;
                ++valence;
            }
            used = p;
            p = p->prev;
        }
        if (!p) return;
        if (IsRootLike(p)) {
            if (IsNotSubstituent(p)) {
                if (count == 0) return;
            } else if (p->FreeValenceCount() == 1) {
                ++count;
                valence += p->FirstFreeValenceOrder();
            } else {
                count += p->FreeValenceCount();
                valence += p->FreeValenceCount();
            }
            // The group's own count and the multiplier before it both scale the sums: one free
            // valence of order 1 behind a multiplier of 3 adds 3 ligands and 3 valences.
            if (p->count > 1) {
                count *= p->count;
                valence *= p->count;
            }
            used = p;
            LigandNode* m = p->prev;
            if (IsMultiplier(m)) {
                // A ring multiplier on a root followed by a yl suffix does not multiply; the value
                // of that yl is taken off the valences instead.
                if (IsRingMultiplier(m) && IsYlSuffix(p->next)) {
                    valence -= p->next->value;
                } else {
                    count *= m->value;
                    valence *= m->value;
                }
                used = m;
            }
            valences += valence;
            ligands += count;
        } else if (p->type == kTypeDeriverAcid) {
            // An acid word may also read as a ligand, so the lexicon's alternatives are tried
            // until one is root-like. Unknown and ordinal readings end the search, and a root
            // without free valences ends the whole count.
            const nomToken* reading = p;
            for (int guard = kWalkBudget; reading && tree.lexicon && guard > 0; --guard) {
                reading = tree.lexicon->FindAlternative(reading);
                if (!reading || IsRootLike(reading) || reading->type == kTypeUnknown ||
                    reading->type == kTypeOrdinal)
                    break;
            }
            if (!reading || !IsRootLike(reading) || reading->freeValences.empty()) return;
            const int order = reading->freeValences.begin()->second;
            count += p->count;
            valence += p->count * order;
            if (metal->type != kTypeLoverAcid && order >= 2 && count <= metal->AtomCount() - 1) {
                valences += valence;
                ligands += valence + count;
            }
            used = p;
        } else {
            return;
        }
        // The next group starts before the last node used, including a multiplier, so that none is
        // counted twice.
        start = used->prev;
    }
}

// --- Tree operations ------------------------------------------------------

bool nomTree::AllMultipliers() const {
    // An empty list gives true.
    for (const LigandNode* node = root; node; node = node->next)
        if (!IsMultiplier(node)) return false;
    return true;
}

int nomTree::Length() const {
    return Size();
}

namespace {

// Unlinks n from the top-level list for a move under a parent.
void UnlinkForMove(nomTree& tree, LigandNode* n, LigandNode* parent) {
    // The links are cleared at the end, so a caller must save n->next beforehand. A space before n
    // is handed to the following node to keep the word boundary, unless that node is the parent
    // itself.
    if (n == tree.root) tree.root = n->next;
    if (n->separator == ' ' && n->next && n->next != parent) n->next->separator = ' ';
    if (n->prev) n->prev->next = n->next;
    if (n->next) n->next->prev = n->prev;
    n->prev = nullptr;
    n->next = nullptr;
}

bool CanTakeChildren(const LigandNode* parent) {
    return parent && parent->pending && parent->subtype != kSubBranchedAlk && !IsAminoAcidLike(parent);
}

} // namespace

// Puts the node at the front, so prefixes end up in the reverse of the order they were moved in.
// On success *node becomes the old successor, which lets a caller go on along the list; on failure
// it is unchanged.
bool nomTree::MoveToPrefixes(LigandNode* parent, LigandNode** node, int count) {
    LigandNode* n = node ? *node : nullptr;
    if (!n || n == parent || !CanTakeChildren(parent)) return false;
    n->atomOffset = static_cast<int16_t>(parent->AtomCount());
    MergeAmbigs(n);
    LigandNode* following = n->next;
    UnlinkForMove(*this, n, parent);
    n->next = parent->prefixes;
    if (parent->prefixes) parent->prefixes->prev = n;
    parent->prefixes = n;
    n->count -= count;
    *node = following;
    changed = true;
    return true;
}

// Appends at the end, so suffixes keep the order they were moved in; otherwise it works as
// MoveToPrefixes does.
bool nomTree::MoveToSuffixes(LigandNode* parent, LigandNode** node, int count) {
    LigandNode* n = node ? *node : nullptr;
    if (!n || n == parent || !CanTakeChildren(parent)) return false;
    n->atomOffset = static_cast<int16_t>(parent->AtomCount());
    MergeAmbigs(n);
    LigandNode* following = n->next;
    UnlinkForMove(*this, n, parent);
    LigandNode* last = parent->suffixes;
    while (last && last->next)
        last = last->next;
    if (last) {
        last->next = n;
        n->prev = last;
    } else {
        parent->suffixes = n;
    }
    n->count -= count;
    *node = following;
    changed = true;
    return true;
}

// The bonding atom must lie outside rings, so phenyl fails while benzyl passes. Multiple bonds are
// accepted just between two ring atoms, so vinyl fails on its double bond.
bool IsSaturatedHydrocarbonGroup(LigandNode* q) {
    if (!q || q->freeValences.size() != 1 || q->FirstFreeValenceOrder() != 1) return false;
    const int16_t atom = q->FirstFreeValenceAtom();
    if (q->AtomElement(atom) != 6 || q->IsRingAtom(atom)) return false;
    for (int16_t a = 0; a < q->AtomCount(); ++a)
        if (q->AtomElement(a) != 6) return false;
    for (int16_t b = 0; b < q->fragment.GetNB(); ++b) {
        const kvBond* bond = q->fragment.GetBond(b);
        if (q->BondOrder(b) != 1 && !(q->IsRingAtom(bond->GetAtom1()) && q->IsRingAtom(bond->GetAtom2())))
            return false;
    }
    return true;
}

// For ethyl, atoms is 2 and the answer is index 1; a count of 1 gives -1. The bonds are not
// examined, so the first atoms must be numbered along the chain.
int16_t StraightChainEnd(LigandNode* s, int16_t atoms) {
    const auto last = static_cast<int16_t>(atoms - 1);
    if (last < 1 || last >= s->AtomCount() || s->RingCount() > 0) return -1;
    for (int16_t atom = 0; atom <= last; ++atom)
        if (s->AtomElement(atom) != 6) return -1;
    return s->FreeHydrogens(last, false) >= 1 ? last : int16_t(-1);
}
