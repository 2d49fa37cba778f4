// The two whole-word look-ups of the conversion: phrases of up to five words
// that the lexicon holds as one buildable entry, and whole names that it holds
// as an "exact-" entry.
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"

namespace {

// Words of a phrase after its first one.
constexpr int kMaxPhraseFollowers = 4;

} // namespace

void nomTree::JoinLexiconPhrases() {
    if (!lexicon) return;
    LigandNode* node = root;
    while (node && node->next) {
        const nomToken* best = nullptr;
        int bestFollowers = 0;
        std::string text = node->name;
        LigandNode* follower = node->next;
        for (int i = 1; i <= kMaxPhraseFollowers && follower; ++i, follower = follower->next) {
            text += follower->name;
            if (!lexicon->Find(text)) continue;
            const nomToken* word = lexicon->FindPrefix(text);
            if (word && word->name.size() == text.size() && word->type == kTypeBuildable) {
                best = word;
                bestFollowers = i;
            }
        }
        if (!best) {
            node = node->next;
            continue;
        }
        auto* joined = new LigandNode(*best);
        joined->separator = node->separator;
        InsertBefore(joined, node);
        // The removals pass no word break on: the word after the phrase keeps
        // its own separator.
        LigandNode* after = node;
        for (int i = 0; i <= bestFollowers; ++i)
            after = after->next;
        const char afterSeparator = after ? after->separator : 0;
        for (int i = 0; i <= bestFollowers; ++i)
            Remove(joined->next);
        if (after) after->separator = afterSeparator;
        node = joined->next;
    }
    for (LigandNode* n = root; n;) {
        if (n->type == kTypeBuildable) n = ReplaceByAlternative(n);
        n = n->next;
    }
    ReadChainStemsBeforeBondEndings();
}

void nomTree::LookupExactName() {
    if (!lexicon || !root) return;
    std::string key = "exact-";
    for (const LigandNode* n = root; n; n = n->next)
        key += n->name;
    if (!lexicon->Find(key)) return;
    const nomToken* reading = lexicon->FindExact(key);
    if (!reading) return;
    auto* whole = new LigandNode(*reading);
    whole->separator = 'a';
    Clear();
    root = nullptr;
    Append(whole);
    changed = true;
}
