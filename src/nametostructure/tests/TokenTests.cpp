// Token predicates, node and tree operations.
#include <gtest/gtest.h>

#include "core/kvAtom.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"
#include "nametostructure/fuzz/FixtureLexicon.h"

namespace {

// Builds a node on the heap that nothing in this file deletes. Callers hand it on at once, either
// to a tree or into the linked suffix list of another node.
LigandNode* Node(const std::string& name, int type, int subtype, std::vector<int> elements = {}) {
    return new LigandNode(fixture::Word(name, type, subtype, -1, std::move(elements)));
}

using Test1 = bool (*)(const nomToken*);

// One row of the table below. The name is streamed with each failure, since the function pointer
// alone would not tell which row broke.
struct Predicate {
    const char* name;
    Test1 test;
    int type;    // a node of this type and subtype passes
    int subtype;
};

// A predicate that accepts a token in more than one way has a row for each way tested:
// IsParentOrInfix passes once by its root type and once by the amino acid subtype with the type
// unknown. A predicate can only join the table if it takes a pointer and rejects both null and the
// plain token of the test.
const Predicate kPredicates[] = {
    {"IsInfix", IsInfix, kTypeInfix, 1},
    {"IsParentOrInfix root", IsParentOrInfix, kTypeRoot, 1},
    {"IsParentOrInfix amino acid subtype", IsParentOrInfix, kTypeUnknown, kSubAminoAcid},
    {"IsRootLike", IsRootLike, kTypeLoverAcid, 1},
    {"IsAminoAcidLike", IsAminoAcidLike, kTypeAminoDiacid, 1},
    {"IsHeterocycleLike", IsHeterocycleLike, kTypeOpFuser, kSubIne},
    {"IsSugarEnder", IsSugarEnder, kTypeStructSugarEnder, 1},
    {"IsMakeFreeAcid", IsMakeFreeAcid, kTypeAcid, kSubMakeFree},
    {"IsNitrileAcid", IsNitrileAcid, kTypeAcid, kSubNitrile},
    {"IsMultiplier", IsMultiplier, kTypePrefix, 1},
    {"IsChainableMultiplier", IsChainableMultiplier, kTypePrefix, kSubChainable},
    {"IsLocant unknown", IsLocant, kTypeUnknown, 1},
    {"IsLocant ordinal", IsLocant, kTypeOrdinal, 1},
    {"IsRadicalWord", IsRadicalWord, kTypeRadical, 1},
    {"IsCounterion subtype", IsCounterion, kTypeRoot, kSubCounterion},
    {"IsAcyclicChainRoot", IsAcyclicChainRoot, kTypeRoot, kSubBranchedAlk},
    {"IsCyclo", IsCyclo, kTypeCyclo, 1},
    {"IsSpiro", IsSpiro, kTypeSpiro, 1},
    {"IsIcAcidWord", IsIcAcidWord, kTypeAcid, kSubIc},
    {"IsOusAcidWord", IsOusAcidWord, kTypeAcid, kSubOus},
    {"IsLoverAcid", IsLoverAcid, kTypeLoverAcid, 1},
    {"IsDeriverAcid", IsDeriverAcid, kTypeDeriverAcid, 1},
    {"IsDiacidParent", IsDiacidParent, kTypeRoot, kSubDiacid},
    {"IsTrivialParent", IsTrivialParent, kTypeInfix, kSubTrivial},
    {"IsOline", IsOline, kTypeSuffix, kSubOline},
    {"IsCarbeth", IsCarbeth, kTypeCarbeth, 1},
    {"IsAnhydride", IsAnhydride, kTypeAcid, kSubAnhydride},
    {"IsImide", IsImide, kTypeImide, 1},
    {"IsRingMultiplier", IsRingMultiplier, kTypePrefix, kSubRingMult},
    {"IsYlSuffix suffix", IsYlSuffix, kTypeSuffix, kSubYl},
    {"IsYlSuffix ylene", IsYlSuffix, kTypeYlene, kSubYlene},
    {"IsImine", IsImine, kTypeImine, 1},
    {"IsAzo", IsAzo, kTypeAzo, 1},
    {"IsChargeGiver", IsChargeGiver, kTypeChargeGiver, 1},
    {"IsEnderAminoAcid", IsEnderAminoAcid, kTypeEnderAminoAcid, 1},
    {"IsHydroH", IsHydroH, kTypeHydroH, 1},
    {"IsHydroLocant", IsHydroLocant, kTypeHydroLocant, 1},
    {"IsHydroRoot", IsHydroRoot, kTypeRoot, kSubHydroRoot},
    {"IsLambda", IsLambda, kTypeLambda, 1},
    {"IsOpFuser", IsOpFuser, kTypeOpFuser, 1},
    {"IsAcene", IsAcene, kTypeAcene, 1},
    {"IsMethanoMaker", IsMethanoMaker, kTypeMethanoMaker, 1},
    {"IsMethanoBridge", IsMethanoBridge, kTypeRoot, kSubMetheno},
    {"IsCyanic", IsCyanic, kTypeCyanic, 1},
    {"IsEnderCyanic", IsEnderCyanic, kTypeEnderCyanic, 1},
    {"IsDoubleBondableOrCarbonyl", IsDoubleBondableOrCarbonyl, kTypeRoot, kSubCarbonyl},
    {"IsDeoxy", IsDeoxy, kTypeDeoxy, 1},
    {"IsNucleotide", IsNucleotide, kTypeNucleotide, 1},
    {"IsNatDeriver", IsNatDeriver, kTypeNatDeriver, 1},
    {"IsOximeOrAzineRoot", IsOximeOrAzineRoot, kTypeRoot, kSubAzine},
    {"IsGlycol", IsGlycol, kTypeGlycol, 1},
    {"IsEster", IsEster, kTypeEster, 1},
    {"IsNProtectRoot", IsNProtectRoot, kTypeRoot, kSubNProtect},
    {"IsBridgeRoot", IsBridgeRoot, kTypeRoot, kSubBridge},
    {"IsNonmetalRoot", IsNonmetalRoot, kTypeRoot, kSubNonmetal},
    {"IsMetalOrNonmetalRoot", IsMetalOrNonmetalRoot, kTypeRoot, kSubNonmetal},
    {"IsMetal", IsMetal, kTypeRoot, kSubMetal},
    {"IsMetalAtom", IsMetalAtom, kTypeRoot, kSubMetal},
    {"IsReplacement", IsReplacement, kTypeReplacement, 1},
    {"IsSuffix", IsSuffix, kTypeSuffix, 1},
    {"IsAcid", IsAcid, kTypeAcid, 1},
    {"IsTert", IsTert, kTypeTert, 1},
    {"IsPart2Acid", IsPart2Acid, kTypePart2Acid, 1},
    {"IsDeriverDiacid", IsDeriverDiacid, kTypeDeriverDiacid, 1},
    {"IsStopword", IsStopword, kTypeStopword, 1},
    {"IsRoman", IsRoman, kTypeRoman, 1},
    {"IsOrganometallicAnion", IsOrganometallicAnion, kTypeOrganometallicAnion, 1},
    {"IsBenzo", IsBenzo, kTypeBenzo, 1},
};

} // namespace

TEST(TokenTests, Predicates) {
    // This type and subtype must stay outside what the predicates of the table accept. A predicate
    // widened to take either code fails on this token even though its own row still passes.
    const nomToken plain("x", kTypeNotThisVersion, kSubGrade, "x,x");
    for (const Predicate& p : kPredicates) {
        // Null is a legal argument and counts as no match, so callers can pass a neighbour that
        // may not exist.
        EXPECT_FALSE(p.test(nullptr)) << p.name;
        EXPECT_FALSE(p.test(&plain)) << p.name;
        // Only the type and subtype differ from the plain token, so a pass here is owed to those
        // two codes and not to the name.
        const nomToken matching("x", p.type, p.subtype, "x,x");
        EXPECT_TRUE(p.test(&matching)) << p.name;
    }
    EXPECT_FALSE(IsOneLetter(nullptr, "a"));
    EXPECT_FALSE(IsGreekLocant(nullptr));
    EXPECT_FALSE(IsSubstituent(nullptr));
    // The negated form is true for null, so it stays the exact opposite of IsSubstituent there
    // too.
    EXPECT_TRUE(IsNotSubstituent(nullptr));

    // IsNaturalSkeleton takes a reference, not a pointer, so it does not fit the table and has no
    // null case.
    const nomToken steroid("x", kTypeRoot, kSubSteroid, "x,x");
    EXPECT_TRUE(IsNaturalSkeleton(steroid));
    EXPECT_FALSE(IsNaturalSkeleton(plain));

    // Both names contain a letter of the set they are tested with. "ab" still fails against "a"
    // because the whole name has to be a single character.
    const nomToken a("a", kTypeUnknown, 1, "x,x"), ab("ab", kTypeUnknown, 1, "x,x");
    EXPECT_TRUE(IsOneLetter(&a, "abc"));
    EXPECT_FALSE(IsOneLetter(&ab, "a"));
    // The same spelling under two types: "beta" is a locant as an ordinal and not as a root, so
    // the name alone does not decide.
    const nomToken beta("beta", kTypeOrdinal, 1, "x,x"), betaRoot("beta", kTypeRoot, 1, "x,x");
    EXPECT_TRUE(IsGreekLocant(&beta));
    EXPECT_FALSE(IsGreekLocant(&betaRoot));

    // The subtype is not kSubBridge here. The root passes through its two free valences, on keys 0
    // and 1, which is a second way to be a bridge besides the subtype row of the table.
    nomToken bridge("x", kTypeRoot, 1, "x,x");
    bridge.freeValences = {{0, 1}, {1, 1}};
    EXPECT_TRUE(IsBridgeRoot(&bridge));
}

// IsMetal and IsMetalAtom answer differently on purpose of the rows: a lone nitrogen cation is a
// metal for the first and not for the second, while a neutral lead compound is the reverse. The
// electron count is the atomic number less the charge, so lead 82 with charge 2 gives 80, and zinc
// 30 with charge -1 gives 31. At 32, for the zinc dianion, IsMetal turns false and IsMetalAtom
// stays true.
TEST(TokenTests, MetalsByElementAndCharge) {
    struct Case {
        const char* what;
        std::vector<int> elements;
        int charge;
        bool sites;
        bool metal;
        bool metalAtom;
    } cases[] = {
        {"single cation of any element", {7}, 1, false, true, false},
        {"neutral single iron", {26}, 0, false, true, true},
        {"neutral single carbon", {6}, 0, false, false, false},
        {"lead ion, electron count 80", {82, 8}, 2, false, true, true},
        {"bismuth ion, electron count 82", {84, 8}, 2, false, false, false},
        {"thallium ion, electron count 83", {85, 8}, 2, false, false, false},
        {"neutral lead compound", {82, 8}, 0, false, false, true},
        {"neutral bismuth compound", {83, 8}, 0, false, false, true},
        {"copper compound with sites", {29, 8}, 0, true, false, false},
        {"zinc anion, electron count 31", {30, 8}, -1, false, true, true},
        {"zinc dianion, electron count 32", {30, 8}, -2, false, false, true},
    };
    for (const Case& c : cases) {
        // The subtype is left unknown so that it cannot settle the answer, as kSubMetal does in
        // the predicate table. Elements, charge and sites are what remain.
        nomToken root = fixture::Word("m", kTypeRoot, kSubUnknown, -1, c.elements);
        // The charge goes on the first atom, the element under test; the oxygen of the two-atom
        // rows is left as built.
        root.fragment.GetAtom(0)->SetCharge(c.charge);
        if (c.sites) root.sites.emplace(1, 1);
        EXPECT_EQ(IsMetal(&root), c.metal) << c.what;
        EXPECT_EQ(IsMetalAtom(&root), c.metalAtom) << c.what;
    }
    // Iron and the metal subtype would both qualify on a root. The suffix type alone makes the
    // answer false.
    const nomToken suffix = fixture::Word("m", kTypeSuffix, kSubMetal, -1, {26});
    EXPECT_FALSE(IsMetal(&suffix));
}

TEST(TokenTests, NodeCountsAndNames) {
    LigandNode node(fixture::Word("ethyl", kTypeRoot, kSubAlkane, 2, {6, 6}, false, true));
    node.fragment.GetAtom(1)->SetCharge(1);
    auto* yl = Node("yl", kTypeSuffix, kSubYl);
    // Value and count multiply: a suffix of value 1 taken twice stands for two free valences.
    yl->value = 1;
    yl->count = 2;
    auto* charge = Node("ium", kTypeChargeGiver, 1);
    charge->value = 1;
    // The suffix list is linked by hand, so both directions have to be set.
    yl->next = charge;
    charge->prev = yl;
    node.suffixes = yl;
    // The qualified call runs the base class version, which sees the token's own valence and not
    // the suffixes.
    EXPECT_EQ(node.nomToken::FreeValenceCount(), 1);
    // One valence of the node itself plus 1 x 2 from "yl" makes 3. The value of "ium" is a charge
    // and is not added.
    EXPECT_EQ(node.FreeValenceCount(), 3);
    // The charge of 1 on the second atom plus 1 from "ium" makes 2; "yl" adds nothing.
    EXPECT_EQ(node.NetCharge(), 2);
    EXPECT_TRUE(IsSubstituent(&node));

    // Copying a node clones its suffix list. With a shared list, a change to the suffixes of one
    // node would show up in the other.
    const LigandNode copy(node);
    ASSERT_NE(copy.suffixes, nullptr);
    EXPECT_NE(copy.suffixes, node.suffixes);
    EXPECT_EQ(copy.FreeValenceCount(), 3);
    EXPECT_EQ(copy.fragment.GetNA(), 2);

    // The name is cut at its first prime, not merely stripped of a trailing one: "1'-x'" gives
    // "1", and a name without a prime comes back whole.
    nomToken primed("1'-x'", 1, 1, "x,x");
    EXPECT_EQ(primed.BaseName(), "1");
    EXPECT_EQ(nomToken("abc", 1, 1, "x,x").BaseName(), "abc");

    const LigandNode unknown;
    EXPECT_EQ(unknown.name, "unknown");
    EXPECT_EQ(unknown.type, kTypeUnknown);
    EXPECT_EQ(unknown.separator, ' ');
    EXPECT_EQ(unknown.value, -1);
    // The lookups accept names spelled like the constants as well as short words such as "lambda"
    // or "ro".
    EXPECT_EQ(TokenTypeCode("kTypeNotHandled"), 1);
    EXPECT_EQ(TokenSubtypeCode("kSubtypeUnknown"), 1);
    EXPECT_EQ(TokenTypeCode("lambda"), kTypeLambda);
    EXPECT_EQ(TokenTypeCode("buildable"), kTypeBuildable);
    EXPECT_EQ(TokenSubtypeCode("tritio"), kSubTritio);
    EXPECT_EQ(TokenTypeCode("ro"), kTypeRoot);

    // A zero operand gives 0, and the order of the operands does not matter: 4 and 6 give 12
    // either way round.
    struct Lcm {
        int a, b, lcm;
    } lcms[] = {{0, 4, 0}, {4, 6, 12}, {3, 3, 3}, {1, 7, 7}, {6, 4, 12}};
    for (const Lcm& l : lcms) EXPECT_EQ(LeastCommonMultiple(l.a, l.b), l.lcm) << l.a << " " << l.b;
}

TEST(TokenTests, TreeOperations) {
    // Declared before the trees that are given its address, so it is destroyed after them.
    nomConverter lexicon;
    const auto bytes = fixture::Bytes();
    ASSERT_TRUE(lexicon.LoadLexiconData(bytes.data(), bytes.size()));

    nomTree tree(&lexicon);
    LigandNode* first = Node("eth", kTypeRoot, kSubAlkane);
    LigandNode* second = Node("yl", kTypeSuffix, kSubYl);
    LigandNode* third = Node("benzene", kTypeRoot, kSubTrivial);
    first->separator = ' ';
    second->separator = 'a';
    tree.Append(first);
    tree.Append(third);
    // Inserting between two linked nodes has to mend the links on both sides; Last() must still
    // find the third node afterwards.
    tree.InsertBefore(second, third);
    EXPECT_EQ(tree.Size(), 3);
    EXPECT_EQ(tree.Last(), third);

    nomTree copy = tree.DeepCopy();
    // A copy starts out marked as changed, and its nodes are new ones, so editing it leaves the
    // source tree alone.
    EXPECT_TRUE(copy.changed);
    EXPECT_EQ(copy.Size(), 3);
    EXPECT_NE(copy.root, tree.root);

    // Removing the first node passes its word break on.
    tree.Remove(first);
    EXPECT_EQ(tree.root, second);
    // "yl" carried 'a', joined to the word before it, until "eth" went; it now holds the space
    // that "eth" had.
    EXPECT_EQ(second->separator, ' ');
    EXPECT_TRUE(tree.changed);

    // The split moves nodes and does not copy them: the tail starts with the very node that
    // followed "yl".
    nomTree tail = tree.SplitAfter(second);
    EXPECT_EQ(tree.Size(), 1);
    EXPECT_EQ(tail.root, third);
    // Gives the tail a stereo term, so that the append below has more than nodes to carry over.
    tail.stereoTerms.emplace_back("z", 7, "2");
    tree.AppendTree(tail);
    EXPECT_EQ(tree.Size(), 2);
    // AppendTree empties its source. Were the nodes left in both trees, each would go on linking
    // and changing the same ones.
    EXPECT_TRUE(tail.IsEmpty());
    EXPECT_TRUE(tail.stereoTerms.empty());
    EXPECT_EQ(tree.stereoTerms.size(), 1u);

    // A word with one reading becomes unknown in place.
    tree.changed = false;
    // The node is altered in place here, so the old pointer stays good; the next test shows a word
    // with a second reading.
    EXPECT_EQ(tree.ReplaceByAlternative(third), third);
    EXPECT_EQ(third->type, kTypeUnknown);
    EXPECT_TRUE(tree.changed);

    nomTree cyclo(&lexicon);
    cyclo.Append(Node("bicyclo", kTypeCyclo, kSubCyclo));
    // The value says how many bridge numbers are needed, one more than itself: 2 asks for three.
    cyclo.root->value = 2;
    for (const char* n : {"2", "2", "1"}) cyclo.Append(Node(n, kTypeUnknown, 1));
    // The numbers 2, 2 and 1 plus the two main bridgeheads make 7 atoms.
    EXPECT_EQ(VonBaeyerAtomCount(cyclo.root), 7);
    cyclo.Remove(cyclo.Last());
    // With only two of the three numbers left the descriptor is incomplete, and the count is 0,
    // not a partial sum.
    EXPECT_EQ(VonBaeyerAtomCount(cyclo.root), 0);
    // A value of 3 asks for four numbers, although the node is still named "bicyclo": the value
    // counts, not the name.
    cyclo.root->value = 3;
    // [2.2.1.3^{2,2}]: the secondary bridge's superscript locants are skipped.
    for (const char* n : {"1", "3", "2", "2", "7"}) cyclo.Append(Node(n, kTypeUnknown, 1));
    // Two bridgeheads and the numbers 2, 2, 1 and 3 make 10. The two locants are passed over, and
    // the final 7 is not added because the four numbers are already found.
    EXPECT_EQ(VonBaeyerAtomCount(cyclo.root), 2 + 2 + 2 + 1 + 3);
}

TEST(TokenTests, ReplaceByAlternativeReading) {
    nomLexiconWriter writer;
    // Two entries share one name, which gives the word a second reading to fall back on. Only this
    // one is given an atom, so the atom count checked below tells which entry was used.
    writer.AddEntry(fixture::Word("oxo", kTypeRoot, kSubUnknown, 1, {8}));
    writer.AddEntry(fixture::Word("oxo", kTypePrefix, kSubUnknown, 2));
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(writer.Write(bytes, error));
    nomConverter lexicon;
    ASSERT_TRUE(lexicon.LoadLexiconData(bytes.data(), bytes.size()));
    nomTree tree(&lexicon);
    auto* oxo = new LigandNode(*lexicon.FindExact("oxo"));
    // Count and separator come from the name being read, not from the lexicon, so a new reading
    // must take them over from the old node.
    oxo->count = 3;
    oxo->separator = ' ';
    tree.Append(oxo);
    tree.Append(Node("x", kTypeUnknown, 1));
    // Go on with the returned node, not the old pointer, since the tree now holds the returned one
    // in that place.
    LigandNode* replaced = tree.ReplaceByAlternative(oxo);
    EXPECT_EQ(tree.root, replaced);
    EXPECT_EQ(replaced->type, kTypeRoot);
    EXPECT_EQ(replaced->count, 3);
    EXPECT_EQ(replaced->separator, ' ');
    EXPECT_EQ(replaced->fragment.GetNA(), 1);
    // Reaching the next word through the new node shows that the links were kept, and that word is
    // still joined to it.
    EXPECT_EQ(replaced->next->separator, 'a');
    EXPECT_EQ(tree.Size(), 2);
}
