// Straight chains built from a numerical term and the ending after it
// (hentriacontane, tetracosane), and chains of one element or of two in turn
// from replacement prefixes (trisilane, disilazane), numbered 1 to d with
// Greek names from the first atom.
#include <string>

#include "core/kvText.h"
#include "nametostructure/GeneratedSkeletons.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

std::string ChainDefinition(int atoms) {
    std::string text;
    for (int i = 1; i <= atoms; ++i)
        text += (i > 1 ? ",C," : "C,") + std::to_string(i);
    return text + "|w|omega";
}

bool IsSuffixOf(const LigandNode* n, int subtype) { return IsSuffix(n) && n->subtype == subtype; }

// The atoms a von Baeyer descriptor after `cyclo` counts: 2, the three main
// bridges and every secondary bridge length; 0 when a number is missing.
int DescriptorAtoms(const LigandNode* cyclo) {
    int atoms = 2;
    const LigandNode* n = cyclo->next;
    for (int i = 1; i <= 3 * cyclo->value - 3; ++i, n = n->next) {
        if (!IsNumberLocant(n, 6)) return 0;
        if (i <= 3 || (i - 1) % 3 == 0) atoms += static_cast<int>(kvParseLong(n->name.c_str()));
    }
    return atoms;
}

// Whether the word after the numerical term makes it a chain stem.
bool EndsAChain(const LigandNode* s, const LigandNode* p, const LigandNode* x1) {
    if (IsMultiplier(s) && IsTert(s->prev)) return true;
    if (!p || p->type == kTypeYlene) return true;
    if (IsSuffixOf(p, kSubIgnore) || IsSuffixOf(p, kSubNamedCharge) || IsSuffixOf(p, kSubBondChange)) return true;
    if (IsSuffixOf(p, kSubYl)) return !(IsMultiplier(s) && x1 && s->value != 1);
    return p->subtype == kSubLactone || IsMethanoMaker(p);
}

} // namespace

void nomTree::BuildChains() {
    for (LigandNode* s = root; s; s = s->next) {
        LigandNode* p = IsMultiplier(s) ? s->next : s;
        LigandNode *x1 = nullptr, *x2 = nullptr;
        if (p && IsReplacement(p)) {
            x1 = p;
            p = p->next;
            if (p && IsReplacement(p)) {
                x2 = p;
                p = p->next;
            }
        }
        const bool afterCyclo = IsCyclo(s->prev);
        if (afterCyclo && IsRootLike(s->next) && s->next->next && s->next->next->type == kTypeYlene &&
            s->next->AtomCount() == 1) {
            LigandNode* cyclo = s->prev;
            s->name = cyclo->name + s->name;
            Remove(cyclo);
            continue;
        }
        if (!IsMultiplier(s) && !x1) continue; // only a term or a replacement run starts a chain
        if (s->subtype == kSubKis || (!x1 && s->value < 5)) continue;
        if (!afterCyclo) {
            while (p && IsLocant(p))
                p = p->next;
            if (x1 && IsMultiplier(p) && IsSuffixOf(p->next, kSubBondChange)) p = p->next;
            const bool endsInA = !s->name.empty() && s->name.back() == 'a';
            if (!p) continue;
            if (!IsMultiplier(p) && !x1 && endsInA &&
                ((!IsSuffix(p) && p->subtype != kSubLactone) ||
                 (IsSuffix(p) && !IsLocant(p->prev) && p->subtype != kSubLactone)))
                continue;
        }
        if (IsMultiplier(p) && !x1) {
            if (!(IsSuffix(p->next) && p->next->subtype != kSubIgnore)) continue;
        } else if (!afterCyclo && !EndsAChain(s, p, x1)) {
            continue;
        }
        int d = IsMultiplier(s) ? s->value : (x2 ? 2 : 1);
        if (IsMultiplier(s) && x1 && !x2 && x1->AtomCount() > 0 && x1->AtomElement(0) == 5)
            throw ChemNameException(14, s->name + x1->name + "ane");
        if (x2) {
            LigandNode* r = s->prev;
            while (r && (IsLocant(r) || IsHydroLocant(r)))
                r = r->prev;
            if (!IsCyclo(r)) {
                d = 2 * d - 1;
            } else if (r->value == 1) {
                d = 2 * d;
            } else {
                d = DescriptorAtoms(r);
                if (d < 4) d = 2 * d - 1;
            }
        }
        CheckGeneratedSize(d, s->name + (x1 ? x1->name : "") + (x2 ? x2->name : ""), false);
        if (d < 1) continue;
        auto* n = new LigandNode(s->name, kTypeRoot, kSubAlkane, ChainDefinition(d));
        n->NameGreekLocants(0, 9999, "");
        if (x1) {
            n->subtype = kSubRoot;
            const int first = x1->AtomElement(0), second = x2 ? x2->AtomElement(0) : first;
            n->AlternateElements(0, first, second, x1->AtomValence(0), x2 ? x2->AtomValence(0) : x1->AtomValence(0));
        }
        n->separator = s->separator;
        InsertAfter(n, s);
        const bool term = IsMultiplier(s);
        if (x1) {
            if (term) n->name += x1->name;
            Remove(x1); // s itself when the run starts the chain
        }
        if (x2) {
            n->subtype = kSubAltHet;
            n->name += x2->name;
            Remove(x2);
        }
        if (term) Remove(s);
        changed = true;
        ApplyLambdaLocants(n);
        s = n;
    }
}
