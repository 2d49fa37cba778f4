// Ring skeletons generated from the numbers of a name: von Baeyer systems
// (bicyclo[2.2.1]heptane), rings closed by "cyclo" on a chain, and monospiro
// and polyspiro systems (spiro[4.5]decane). The numbers are bridge lengths or
// ring sizes; the parent chain after them supplies the atoms, numbered as the
// ring system is.
#include <algorithm>
#include <vector>

#include "core/kvCTab.h"
#include "core/kvText.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

bool IsNumberWord(const LigandNode* n) { return IsNumberLocant(n, 6); }

int NumberOf(const LigandNode* n) { return static_cast<int>(kvParseLong(n->name.c_str())); }

// The parent or infix after n whose chain end lies beyond its second atom.
LigandNode* ChainAfter(LigandNode* n) {
    LigandNode* q = NextParent(n, false);
    if (!q) return nullptr;
    const auto omega = q->locants.find("omega");
    return omega != q->locants.end() && omega->second > 1 ? q : nullptr;
}

// The k number words after n, or none when one is missing.
std::vector<LigandNode*> NumbersAfter(LigandNode* n, int k) {
    std::vector<LigandNode*> words;
    for (LigandNode* p = n->next; static_cast<int>(words.size()) < k; p = p->next) {
        if (!IsNumberWord(p)) return {};
        words.push_back(p);
    }
    return words;
}

// The bracket text of a von Baeyer descriptor and the atoms it counts:
// positions 1 to 3 are the main bridges, then (length, bridgehead,
// bridgehead) for each secondary bridge, written "0(2,6)".
std::string VonBaeyerText(const std::string& word, const std::vector<LigandNode*>& numbers, int& atoms) {
    std::string text = word + "[";
    atoms = 2;
    for (size_t k = 0; k < numbers.size(); ++k) {
        const size_t i = k + 1;
        const bool bridge = i <= 3 || (i - 1) % 3 == 0;
        if (bridge) {
            atoms += NumberOf(numbers[k]);
            if (i > 1) text += ".";
        }
        if (i > 3 && (i - 2) % 3 == 0) text += "(";
        text += numbers[k]->name;
        if (i > 3 && (i - 2) % 3 == 0) text += ",";
        if (i > 3 && i % 3 == 0) text += ")";
    }
    return text + "]";
}

// Gives the chain atoms from `from` on the elements of atoms 1 and 0 in turn
// (a chain of alternating heteroatoms bridged as its parent).
void AlternateFrom(LigandNode& q, int from, int length, bool startWithFirst) {
    const int first = q.AtomElement(startWithFirst ? 1 : 0), second = q.AtomElement(startWithFirst ? 0 : 1);
    for (int k = 0; k < length && from + k < q.AtomCount(); ++k)
        q.SetAtomElement(static_cast<int16_t>(from + k), k % 2 == 0 ? first : second);
}

bool Bonded(LigandNode& n, int16_t a, int16_t b) {
    const kvCTab* table = n.fragment.GetCTab();
    return table && table->BondBetween(a, b) >= 0;
}

void RemoveChainBond(LigandNode& q, int m, int t) {
    if (t < q.AtomCount()) q.RemoveBond(static_cast<int16_t>(m), static_cast<int16_t>(t));
}

} // namespace

void nomTree::BuildVonBaeyerSystems() {
    for (LigandNode* p = root; p;) {
        LigandNode* q = IsCyclo(p) ? ChainAfter(p) : nullptr;
        if (!q) {
            p = p->next;
            continue;
        }
        if (p->value == 1) {
            // A chain closed into a ring.
            if (q->FindLocant("omega", false, false) != 0) {
                q->BondLocants("1", "omega", 1);
                q->name = p->name + q->name;
            }
            LigandNode* s = q->next;
            LigandNode* after = s ? NextParent(s, false) : nullptr;
            if (s && (s->separator == '(' || IsCyclo(s) || s->IsMonocycle() ||
                      (!IsSuffix(s) && IsRootLike(after) && after->subtype == kSubHeterocyc))) {
                q->type = kTypeOpFuser;
                q->subtype = kSubBenzo;
                for (int16_t b = 0; b < q->fragment.GetNB(); ++b)
                    q->SetBondOrder(b, 6);
                changed = true;
            } else {
                q->subtype = kSubRoot;
            }
            q->DropChainEndNames();
            LigandNode* next = p->next;
            Remove(p);
            p = next;
            continue;
        }
        const std::vector<LigandNode*> numbers = NumbersAfter(p, 3 * p->value - 3);
        if (numbers.empty()) {
            p = p->next;
            continue;
        }
        int count = 0;
        const std::string text = VonBaeyerText(p->name, numbers, count);
        const auto contradiction = [&] {
            return ChemNameException(2, "Contradictory multicyclic definition: '" + text + q->name + "'");
        };
        if (count != q->AtomCount()) throw contradiction();
        const int a = NumberOf(numbers[0]), b = NumberOf(numbers[1]), c = NumberOf(numbers[2]);
        const bool alternating = q->subtype == kSubAltHet;
        const int l = a + b + 2;
        int m = l - 1;
        q->AddBond(0, static_cast<int16_t>(m), 1);
        RemoveChainBond(*q, m, l);
        if (c > 0) {
            if (alternating) AlternateFrom(*q, l, c, true);
            q->AddBond(0, static_cast<int16_t>(l), 1);
            m = l + c - 1;
        }
        q->AddBond(static_cast<int16_t>(c > 0 ? m : 0), static_cast<int16_t>(a + 1), 1);
        int t = m + 1;
        RemoveChainBond(*q, m, t);
        for (size_t k = 3; k + 2 < numbers.size(); k += 3) {
            const int d = NumberOf(numbers[k]), x = NumberOf(numbers[k + 1]), y = NumberOf(numbers[k + 2]);
            const int high = std::max(x, y) - 1, low = std::min(x, y) - 1;
            if (x < 1 || y < 1 || high >= q->AtomCount()) throw contradiction();
            int from = high;
            if (d > 0) {
                if (alternating) AlternateFrom(*q, t, d, q->AtomElement(static_cast<int16_t>(high)) == q->AtomElement(0));
                q->AddBond(static_cast<int16_t>(high), static_cast<int16_t>(t), 1);
                t += d;
                m = t - 1;
                from = m;
            }
            q->AddBond(static_cast<int16_t>(from), static_cast<int16_t>(low), 1);
            RemoveChainBond(*q, m, t);
        }
        q->name = text + q->name;
        q->DropChainEndNames();
        Remove(p);
        LigandNode* resume = numbers.back()->next;
        for (LigandNode* n : numbers)
            Remove(n);
        changed = true;
        p = resume;
    }
}

void nomTree::BuildSpiroSystems() {
    for (LigandNode* q = root; q && q->next;) {
        LigandNode* s = IsSpiro(q) ? ChainAfter(q) : nullptr;
        const int c = q->count;
        const std::vector<LigandNode*> numbers = s ? NumbersAfter(q, 2 * c) : std::vector<LigandNode*>();
        if (numbers.empty()) {
            q = q->next;
            continue;
        }
        int total = c;
        std::string text = q->name + "[";
        for (size_t k = 0; k < numbers.size(); ++k) {
            total += NumberOf(numbers[k]);
            text += (k ? "." : "") + numbers[k]->name;
        }
        text += "]";
        const ChemNameException contradiction(2, "Contradictory spirocyclic definition: '" + text + s->name + "'");
        if (total != s->AtomCount()) throw contradiction;
        // The spiro atoms: each first ring size passed along the chain.
        int sum = 0;
        std::vector<int> spiroAtoms;
        for (int k = 0; k < c; ++k) {
            sum += NumberOf(numbers[k]) + 1;
            spiroAtoms.push_back(sum - 1);
        }
        try {
            s->AddBond(0, static_cast<int16_t>(spiroAtoms.front()), 1);
            for (int k = c; !spiroAtoms.empty(); ++k) {
                const int16_t spiro = static_cast<int16_t>(spiroAtoms.back());
                spiroAtoms.pop_back();
                sum += NumberOf(numbers[k]);
                const int16_t end = static_cast<int16_t>(sum - 1);
                if (s->fragment.IsValidAtomIndex(end) && Bonded(*s, end, spiro)) throw contradiction;
                s->AddBond(end, spiro, 1);
                if (sum < s->AtomCount()) {
                    s->AddBond(static_cast<int16_t>(sum), spiro, 1);
                    s->RemoveBond(end, static_cast<int16_t>(sum));
                }
            }
        } catch (const ChemNameExceptionVerbose&) {
            // The converter's own errors while closing the rings; anything
            // else (out of memory) is not a contradiction and passes on.
            throw contradiction;
        }
        s->name = text + s->name;
        LigandNode* resume = numbers.back()->next;
        Remove(q);
        for (LigandNode* n : numbers)
            Remove(n);
        changed = true;
        q = resume;
    }
}
