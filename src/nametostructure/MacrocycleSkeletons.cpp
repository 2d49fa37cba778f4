// Rings given by their size in the name: crown ethers (18-crown-6, a ring of
// 18 atoms with 6 oxygens spaced evenly from atom 0) and annulenes
// ([10]annulene, a ring of alternating double bonds written aromatic).
#include <string>

#include "core/kvText.h"
#include "nametostructure/GeneratedSkeletons.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

bool IsNumberWord(const LigandNode* n) { return IsNumberLocant(n, 10); }

long long NumberOf(const LigandNode* n) { return kvParseLong(n->name.c_str()); }

// The first atom is in first, so other is added atoms - 1 times: 10 atoms with "c1", "c" and "1,x"
// give c1ccccccccc1,x.
std::string RingDefinition(long long atoms, const char* first, const char* other, const char* last) {
    std::string text = first;
    for (long long i = 1; i < atoms; ++i)
        text += other;
    return text + last;
}

} // namespace

void nomTree::BuildCrownsAndAnnulenes() {
    for (LigandNode* c = root; c; c = c->next) {
        LigandNode* l = c->prev;
        if (c->type == kTypeCrown && IsNumberWord(l) && IsNumberWord(c->next)) {
            LigandNode* m = c->next;
            const long long n = NumberOf(l), k = NumberOf(m);
            const std::string text = l->name + "-" + c->name + "-" + m->name;
            // The size is checked before a string of n atoms is built and before n is narrowed to
            // int16_t.
            CheckGeneratedSize(n, text, true);
            // k below 1 would reach the division n / k as zero or negative, and k above n would
            // give a spacing of 0.
            if (n < 3 || k < 1 || k > n)
                throw ChemNameException(2, "Contradictory crown definition: '" + text + "'");
            auto* r = new LigandNode("", kTypeRoot, kSubRoot, RingDefinition(n, "C", "C", ",x"));
            r->NumberAtoms(0, 9999, 0);
            const int16_t last = static_cast<int16_t>(n - 1);
            // The crown's definition is an open chain of C, so this bond closes the ring; the
            // annulene text closes itself with its digit 1.
            r->AddBond(0, last, 1);
            r->SetAtomElement(0, 8);
            // For 18 and 6 the spacing is 3, giving oxygens at 0, 15, 12, 9, 6 and 3. An uneven
            // division rounds down: 14 and 4 give 0, 11, 8 and 5, with the wider gap between 0 and
            // 5.
            const long long spacing = n / k;
            for (long long i = 1; i < k; ++i)
                r->SetAtomElement(static_cast<int16_t>(n - i * spacing), 8);
            r->name = text;
            Remove(m);
            // The new node stands where the size word began, so it takes that word's separator
            // before the word is removed.
            r->separator = l->separator;
            Remove(l);
            InsertAfter(r, c);
            Remove(c);
            if (r->next && r->next->type == kTypePart2Acid) ReplaceByAlternative(r->next);
            if (r->next && r->next->subtype == kSubEther) {
                r->name += " " + r->next->name;
                Remove(r->next);
            }
            // The walk goes on from the new node, since c has left the list.
            c = r;
        } else if (c->type == kTypeAnnulene && IsNumberWord(l)) {
            const long long n = NumberOf(l);
            const std::string text = "[" + l->name + "]" + c->name;
            CheckGeneratedSize(n, text, true);
            if (n < 3) throw ChemNameException(2, "Contradictory annulene definition: '" + text + "'");
            auto* r = new LigandNode(text, kTypeRoot, kSubRoot, RingDefinition(n, "c1", "c", "1,x"));
            r->NumberAtoms(0, 9999, 0);
            r->separator = l->separator;
            Remove(l);
            InsertAfter(r, c);
            Remove(c);
            c = r;
        }
    }
}
