// The lambda convention: "1lambda4" before a parent gives the atom named 1 a
// valence of 4 (IUPAC Recommendations 2013, P-14.1). Without a locant the
// term goes to the atom named 1, else to the first atom.
#include "core/kvText.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenTests.h"

void nomTree::ApplyLambdaLocants(LigandNode* q) {
    while (q && IsNumberLocant(q->prev, 4) && IsLambda(q->prev->prev)) {
        LigandNode* number = q->prev;
        LigandNode* l = number->prev;
        const int n = static_cast<int>(kvParseLong(number->name.c_str()));
        LigandNode* a = IsLocant(l->prev) ? l->prev : nullptr;
        int16_t atom = a ? q->FindLocant(a->name, true, true) : -1;
        if (atom < 0) atom = q->FindLocant("1", true, true);
        if (atom < 0) atom = 0;
        q->SetAtomValence(atom, n + 1);
        l->name += number->name;
        Remove(number);
        if (a) {
            l->name = a->name + l->name;
            Remove(a);
        }
        q->name = l->name + "-" + q->name;
        Remove(l);
    }
}
