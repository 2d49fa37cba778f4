// A carbeth word before a group and a linking infix: the joined infix is the
// word's group when it still bonds, and otherwise the word is read another
// way. No word of the shipped lexicon has this reading, so the token lists
// are built by hand.
#include <gtest/gtest.h>

#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"

namespace {

LigandNode* Word(const char* name, int type, int subtype, const char* definition) {
    return new LigandNode(name, type, subtype, definition);
}

} // namespace

TEST(CarbethInfix, TheJoinedInfixIsTheWordsGroupOrTheWordIsReadAgain) {
    const struct {
        const char* what;
        const char* infix; // one silicon, with or without a free valence
        bool attached;
    } cases[] = {
        {"infix that still bonds", "[SiH3],4@x", true},
        {"infix without a bond left", "[SiH4],x", false},
    };
    for (const auto& c : cases) {
        nomTree tree(nullptr, Word("carb", kTypeCarbeth, kSubUnknown, "C(=O)O,1@x"));
        tree.Append(Word("methyl", kTypeRoot, kSubRoot, "C,4@1"));
        tree.Append(Word("silyl", kTypeInfix, kSubInfix, c.infix));
        const int atoms = tree.root->AtomCount();
        tree.LinkInfixes();
        LigandNode* w = tree.root;
        ASSERT_NE(w, nullptr) << c.what;
        if (c.attached) {
            EXPECT_EQ(tree.Size(), 1) << c.what;
            EXPECT_EQ(w->type, kTypeRoot) << c.what;
            EXPECT_EQ(w->name, "carbmethylsilyl") << c.what;
            EXPECT_EQ(w->AtomCount(), atoms + 2) << c.what;
        } else {
            // Without a lexicon there is no other reading: the word is unknown.
            EXPECT_EQ(w->type, kTypeUnknown) << c.what;
            EXPECT_EQ(w->name, "carb") << c.what;
            ASSERT_NE(w->next, nullptr) << c.what;
            EXPECT_EQ(w->next->name, "methylsilyl") << c.what;
        }
    }
}
