// The lambda convention: "1lambda4" before a parent gives the atom named 1 a
// valence of 4 (IUPAC Recommendations 2013, P-14.1). Without a locant the
// term goes to the atom named 1, else to the first atom.
#include "core/kvText.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenTests.h"

namespace {

struct BondingNumbers {
    int element;
    std::initializer_list<int> numbers;
};

// The bonding numbers an element takes in the lambda convention.
const BondingNumbers kBondingNumbers[] = {
    {5, {1, 3}},        {6, {2, 4}},        {7, {1, 3, 5}},     {14, {2, 4}},      {15, {1, 3, 5}},
    {16, {2, 4, 6}}, {17, {1, 3, 5, 7}}, {32, {2, 4}},       {33, {1, 3, 5}},   {34, {2, 4, 6}},
    {35, {1, 3, 5, 7}}, {50, {2, 4}},       {51, {1, 3, 5}},    {52, {2, 4, 6}}, {53, {1, 3, 5, 7}},
    {82, {2, 4}},       {83, {1, 3, 5}},
    // Mercury in a ring with a group on it (2-ethyl-3-oxa-1-thia-2lambda3-mercura-naphthalene).
    {80, {2, 3}},
};

// The bonding number of a lambda term written as one word without a locant
// ("l5" of lambda5-phosphane), 0 for any other text.
int JoinedLambdaNumber(const LigandNode* n) {
    if (!IsLocant(n) || n->name.size() < 2 || n->name.size() > 3 || n->name[0] != 'l') return 0;
    const std::string digits = n->name.substr(1);
    return kvIsIntegerText(digits.c_str()) ? static_cast<int>(kvParseLong(digits.c_str())) : 0;
}

} // namespace

void CheckBondingNumber(int element, int lambda, const std::string& term) {
    for (const auto& e : kBondingNumbers)
        if (e.element == element) {
            for (const int n : e.numbers)
                if (n == lambda) return;
            break;
        }
    throw ChemNameExceptionVerbose(2, "Impossible bonding number: '" + term + "'");
}

void nomTree::ApplyLambdaLocants(LigandNode* q) {
    while (q && IsNumberLocant(q->prev, 4) && IsLambda(q->prev->prev)) {
        LigandNode* number = q->prev;
        LigandNode* l = number->prev;
        const int n = static_cast<int>(kvParseLong(number->name.c_str()));
        LigandNode* a = IsLocant(l->prev) ? l->prev : nullptr;
        int16_t atom = a ? q->FindLocant(a->name, true, true) : -1;
        if (atom < 0) atom = q->FindLocant("1", true, true);
        if (atom < 0) atom = 0;
        CheckBondingNumber(q->AtomElement(atom), n, l->name + number->name);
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
    if (const int n = q ? JoinedLambdaNumber(q->prev) : 0) {
        LigandNode* l = q->prev;
        int16_t atom = q->FindLocant("1", true, true);
        if (atom < 0) atom = 0;
        CheckBondingNumber(q->AtomElement(atom), n, l->name);
        q->SetAtomValence(atom, n + 1);
        q->name = l->name + "-" + q->name;
        Remove(l);
    }
}
