// -ic and -ous words without the word acid. The lexicon knows an acid by its
// whole phrase ("acetic acid") or by an ending that includes the word
// ("hexanoic acid"); an -ic word alone is no word to it. Before an ester word
// (benzoic acid methyl ester written "benzoic methyl ester") such a word
// still names the acid, and is read as "X-ic acid" would be. Elsewhere it is
// left unread (nitric oxide names no acid), and any other reading of the
// word, or a phrase that took it in, comes first.
#include "nametostructure/AcidReadings.h"

#include <string>

#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() > end.size() + 2 && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool IsUnreadIcWord(const LigandNode* n) {
    return n && n->type == kTypeUnknown && n->AtomCount() == 0 && (EndsWith(n->name, "ic") || EndsWith(n->name, "ous"));
}

bool EsterWordAfter(const LigandNode* n) {
    for (; n; n = n->next)
        if (IsEster(n)) return true;
    return false;
}

LigandNode* WordStart(LigandNode* n) {
    while (n->prev && n->separator != ' ')
        n = n->prev;
    return n;
}

// The word that ends in t, converted on its own with t read as its acid;
// the one acid it gives, or an empty tree.
nomTree AcidOfWord(nomTree& tree, LigandNode* first, LigandNode* t) {
    nomTree word(tree.lexicon);
    for (LigandNode* n = first; n != t; n = n->next)
        word.Append(new LigandNode(*n));
    nomTree acid = tree.lexicon->Parse(t->name + "acid");
    acid.JoinLexiconPhrases();
    if (!acid.root) return nomTree(tree.lexicon);
    acid.root->separator = t->separator;
    word.AppendTree(acid);
    word.root->separator = first->separator;
    word.Transform();
    LigandNode* built = word.root;
    if (!built || built->next || !IsRootLike(built) || IsSubstituent(built) || built->AcidHydroxyls().IsEmpty())
        word.Clear();
    return word;
}

} // namespace

bool ReadIcWordsAsAcids(nomTree& tree) {
    if (!tree.lexicon) return false;
    bool read = false;
    for (LigandNode* t = tree.root; t; t = t->next) {
        LigandNode* next = t->next;
        if (!IsUnreadIcWord(t) || !next || next->separator != ' ') continue;
        // An oxide, a counter-ion or a second acid word after the word is
        // read with it by the other steps (nitric oxide, acetic anhydride).
        if (IsCounterion(next) || IsPart2Acid(next) || !EsterWordAfter(next)) continue;
        LigandNode* first = WordStart(t);
        nomTree acid = AcidOfWord(tree, first, t);
        if (acid.IsEmpty()) continue;
        nomTree rest = tree.SplitAfter(t);
        while (tree.Last() != first)
            tree.Remove(tree.Last());
        tree.Remove(first);
        t = acid.root;
        tree.AppendTree(acid);
        tree.AppendTree(rest);
        tree.changed = true;
        read = true;
    }
    return read;
}
