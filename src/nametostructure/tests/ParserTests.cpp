// The bracket parser and the conversion's messages and acceptance checks.
#include <gtest/gtest.h>

#include "core/kvErr.h"
#include "core/kvMolecule.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/TokenTests.h"
#include "nametostructure/fuzz/FixtureLexicon.h"

namespace {

// Stand-in for the group passes: a group of a locant-led descriptor word
// such as "2e" becomes a stereo term; any other group is merged into its
// first parent word, renamed after the whole group.
void StandInGroupPasses(nomTree& group) {
    // Two characters are the least that leave a locant once the last letter is split off: "2e"
    // gives the word "e" and the locant "2". The node is then removed, so the group comes back
    // empty with only its stereo term.
    if (group.Size() == 1 && group.root->type == kTypeUnknown && group.root->name.size() >= 2) {
        const std::string name = group.root->name;
        const char last = name.back();
        if (last == 'e' || last == 'z') {
            group.stereoTerms.emplace_back(std::string(1, last), 7, name.substr(0, name.size() - 1));
            group.Remove(group.root);
            return;
        }
    }
    // Words ahead of the first parent or infix, such as locants, are passed over. A group that has
    // no such word, or only a single word, goes back unchanged.
    LigandNode* parent = group.root;
    while (parent && !IsParentOrInfix(parent)) parent = parent->next;
    if (!parent || group.Size() == 1) return;
    std::string joined;
    for (const LigandNode* n = group.root; n; n = n->next) joined += n->name;
    // The copy and the joined name have to be made before Clear, because both read nodes that are
    // still in the group. The merged node keeps the parent's type and other fields, and only its
    // name changes: the words of "2-chloroethyl" become "2chloroethyl".
    auto* merged = new LigandNode(*parent);
    merged->name = joined;
    group.Clear();
    group.Append(merged);
}

// Every test runs on a new fixture object with its own lexicon, so group passes set in one test
// don't reach the next.
class Parser : public ::testing::Test {
protected:
    // A failed load is a fatal assertion here, which keeps the test body from running on an empty
    // lexicon.
    void SetUp() override {
        const auto bytes = fixture::Bytes();
        ASSERT_TRUE(lexicon.LoadLexiconData(bytes.data(), bytes.size()));
    }

    // Returns the message, since that is what most tests compare. The molecule is handed out only
    // on request, and a failed conversion overwrites the caller's pointer with null.
    std::string Convert(const std::string& name, bool verbose, std::unique_ptr<kvMolecule>* molecule = nullptr) {
        std::string message;
        auto result = lexicon.ConvertName(name, message, true, verbose, true);
        if (molecule) *molecule = std::move(result);
        return message;
    }

    static std::vector<std::string> Names(const nomTree& tree) {
        std::vector<std::string> names;
        for (const LigandNode* n = tree.root; n; n = n->next) names.push_back(n->name);
        return names;
    }

    nomConverter lexicon;
};

} // namespace

TEST_F(Parser, PlainListsAndSubNames) {
    int groupPasses = 0;
    lexicon.SetGroupPasses([&](nomTree&) { ++groupPasses; });

    nomTree vonBaeyer = lexicon.Parse("bicyclo[2.2.1]heptane");
    EXPECT_EQ(Names(vonBaeyer), (std::vector<std::string>{"bicyclo", "2", "2", "1", "hept", "ane"}));
    // The two bridgeheads add to the three bridges: 2 + 2 + 1 + 2 = 7.
    EXPECT_EQ(VonBaeyerAtomCount(vonBaeyer.root), 7);

    // After a multiplier that follows a cyclo word: a plain list, no passes.
    groupPasses = 0;
    nomTree plain = lexicon.Parse("cyclopenta[2e]benzene");
    EXPECT_EQ(Names(plain), (std::vector<std::string>{"cyclo", "penta", "2e", "benzene"}));
    EXPECT_EQ(groupPasses, 0);
    // The separator belongs to the word after it, and a square bracket is recorded as '(' too.
    EXPECT_EQ(plain.root->next->next->separator, '(');

    // Indicated hydrogen is a sub-name whatever word precedes it.
    groupPasses = 0;
    // Differs from the name above only in h for e, yet this bracket does go through the group
    // passes once.
    nomTree hydrogen = lexicon.Parse("cyclopenta[2h]benzene");
    EXPECT_EQ(groupPasses, 1);
}

TEST_F(Parser, SubNameGroups) {
    lexicon.SetGroupPasses(StandInGroupPasses);

    nomTree stereo = lexicon.Parse("(2e)-but-2-ene");
    // The emptied group leaves no word behind; its term has moved to the outer tree.
    EXPECT_EQ(Names(stereo), (std::vector<std::string>{"but", "2", "ene"}));
    ASSERT_EQ(stereo.stereoTerms.size(), 1u);
    EXPECT_EQ(stereo.stereoTerms[0].word, "e");
    EXPECT_EQ(stereo.stereoTerms[0].locant, "2");

    nomTree ether = lexicon.Parse("bis(2-chloroethyl) ether");
    ASSERT_EQ(Names(ether), (std::vector<std::string>{"2chloroethyl", "ether"}));
    // The multiplier becomes the count of the merged group and is no longer a word in the list.
    EXPECT_EQ(ether.root->count, 2);
    EXPECT_EQ(ether.root->subtype, kSubClosed);
    EXPECT_EQ(ether.root->separator, '(');
    EXPECT_EQ(ether.root->next->separator, ' ');

    nomTree locant = lexicon.Parse("2-(2-chloroethyl)pyridine");
    ASSERT_EQ(Names(locant), (std::vector<std::string>{"2", "2chloroethyl", "pyridine"}));
    EXPECT_EQ(locant.root->next->separator, '(');
    EXPECT_EQ(locant.root->next->subtype, kSubClosed);
    // The 2 before the bracket is a locant, so it stays a word of its own and doesn't multiply the
    // group.
    EXPECT_EQ(locant.root->next->count, 1);

    // A sign in brackets after a locant takes the locant.
    nomTree sign = lexicon.Parse("2(-)benzene");
    ASSERT_EQ(sign.stereoTerms.size(), 1u);
    EXPECT_EQ(sign.stereoTerms[0].locant, "2");
}

TEST_F(Parser, ElementLocants) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    } cases[] = {
        {"2,3-di-o-methyl", {"o2", "o3", "di", "meth", "yl"}},
        {"di-o-methyl", {"o", "o", "di", "meth", "yl"}},
        {"2-o-methyl", {"o2", "meth", "yl"}},
        {"2-n-hexane", {"2", "n", "hex", "ane"}},
    };
    // With "di" the letter is repeated, once for each locant (o2, o3) or twice bare when there are
    // none. Before hexane, unlike before methyl, the locant and the letter stay apart.
    for (const Case& c : cases) {
        nomTree tree = lexicon.Parse(c.text);
        tree.PrefixElementLocants();
        EXPECT_EQ(Names(tree), c.names) << c.text;
    }
}

TEST_F(Parser, ErrorMessages) {
    struct Case {
        const char* name;
        const char* quiet;
        const char* verbose;
    } cases[] = {
        {"but(ane", "Parse error: Missing closing parenthesis", "Parse error: Missing closing parenthesis"},
        {"but)ane", "Parse error: Missing opening parenthesis", "Parse error: Missing opening parenthesis"},
        {"eth ether", "failure", "failure"},
        {"bis", "failure", "failure"},
        {"nothing", "<failure>", "<failure>"},
        {"anchored", "failure", "failure"},
        {"oxime", "failure", "failure"},
        {"infix", "", ""},
        {"(-)-benzene", "Caution: Stereochemical terms discarded: -", "Caution: Stereochemical terms discarded: -"},
        {"", "failure", "failure"},
    };
    // No group passes are set here, and both verbosity levels must give the same text for these
    // names.
    for (const Case& c : cases) {
        EXPECT_EQ(Convert(c.name, false), c.quiet) << c.name;
        EXPECT_EQ(Convert(c.name, true), c.verbose) << c.name;
    }
    // Errors by their kind, raised from inside a group.
    struct Raised {
        std::function<void()> raise;
        const char* verbose;
    } raised[] = {
        {[] { throw ChemNameExceptionVerbose(1, "Failed to merge ambigs"); }, "Parse error: Failed to merge ambigs"},
        {[] { throw ChemNameExceptionVerbose(9, "x"); }, "Program error"},
        {[] { throw kvErr2(new kvErr(std::string("bad atom"))); }, "An unexpected error occurred in kv: bad atom>"},
        {[] { throw std::out_of_range("index"); }, "An unexpected error occurred: index"},
        {[] { throw 7; }, "Crash"},
    };
    for (const Raised& r : raised) {
        // The bracketed "eth" makes the parser call the passes, so the exception starts inside a
        // group and has to travel out through ConvertName. Quiet mode reduces each of these to
        // "failure"; verbose mode tells the kinds apart, even for a thrown int.
        lexicon.SetGroupPasses([&](nomTree&) { r.raise(); });
        EXPECT_EQ(Convert("(eth)benzene", false), "failure") << r.verbose;
        EXPECT_EQ(Convert("(eth)benzene", true), r.verbose);
    }
    // Kind 12 is reported with its detail even in quiet mode, while kind 15 below stays a bare
    // "failure" even in verbose mode.
    lexicon.SetGroupPasses([](nomTree&) { throw ChemNameException(12, "1/2"); });
    EXPECT_EQ(Convert("(eth)benzene", false), "Fractional multipliers cannot be depicted: 1/2");
    lexicon.SetGroupPasses([](nomTree&) { throw ChemNameException(15, "x"); });
    EXPECT_EQ(Convert("(eth)benzene", true), "failure");
}

TEST_F(Parser, AcceptedNames) {
    // Substituent only: a closed group counted twice.
    lexicon.SetGroupPasses(StandInGroupPasses);
    EXPECT_EQ(Convert("bis(ethyl)", true), "failure");

    std::unique_ptr<kvMolecule> molecule;
    for (const char* name : {"benzene", "BENZENE", "  benzene  "}) {
        EXPECT_EQ(Convert(name, true, &molecule), "") << name;
        ASSERT_NE(molecule, nullptr) << name;
        // Six atoms for benzene means its hydrogens are not atoms of the molecule.
        EXPECT_EQ(molecule->GetNA(), 6);
        EXPECT_GE(molecule->GetAtom(0)->GetNumImportedHs(), 0);
    }
    // Longer than the old 1023-byte limit: converted, not cut.
    EXPECT_EQ(Convert(std::string(1500, ' ') + "benzene", true, &molecule), "");
    // The pointer still held the loop's benzene before this call, but Convert replaces it even on
    // failure, so an old result can't pass here.
    ASSERT_NE(molecule, nullptr);
    EXPECT_EQ(molecule->GetNA(), 6);
}

TEST_F(Parser, DeepNestingIsAParseError) {
    // 4,995 pairs of brackets make the deepest nesting a name within the length
    // limit can hold (10,000 characters); one more pair passes the limit.
    for (int depth : {nomConverter::kMaxBracketDepth, 200, 4995}) {
        const std::string name = std::string(depth, '(') + "eth" + std::string(depth, ')') + "benzene";
        const std::string message = Convert(name, false);
        // At the limit itself only the nesting message is ruled out; the name may still fail for
        // another reason.
        if (depth <= nomConverter::kMaxBracketDepth)
            EXPECT_EQ(message.find("nested"), std::string::npos) << depth;
        else
            EXPECT_EQ(message, "Parse error: Brackets nested too deeply") << depth;
    }
    // 2 x 4,996 brackets plus "eth" and "benzene" make 10,002 characters. The name is also nested
    // too deeply, but the length message is the one that must appear.
    EXPECT_EQ(Convert(std::string(4996, '(') + "eth" + std::string(4996, ')') + "benzene", false),
              "The name has 10,002 characters; at most 10,000 can be read");
}
