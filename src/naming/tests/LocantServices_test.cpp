// Name tables, and the locant and name-text services.
#include <gtest/gtest.h>

#include "naming/LocantServices.h"
#include "naming/tests/NamingTestSupport.h"

using namespace tavlex;
using naming_test::SetStructure;

namespace {

// Checks the tables and text services against literal strings, most of them read back from the one
// engine state that Engine() returns. Tests that need a molecule enter it with SetStructure; those
// that need rings or groups append records to RingParentList or GroupList before they ask for a
// locant. A test that moves on to a second molecule first clears that state, with Restart or with
// ReleaseCallState followed by ResetCallState.
class LocantServicesTest : public naming_test::EngineTest {};

// A ring parent whose main numbering gives locant k to atoms[k - 1].
RingParent MonocycleParent(std::initializer_list<int> atoms, uint8_t ringClass = 0) {
    RingParent p;
    p.ringClass = ringClass;
    size_t k = 0;
    for (int a : atoms) {
        p.atomList.Push(uint8_t(a));
        // For this ring class the slot index is the locant and the pair carries the atom number.
        // With atoms {4, 5, 6, 7, 8, 9}, atom 5 sits in slot 1 and is read back as locant 2.
        p.numberings[0][k++] = LocantPair{uint8_t(a), ' '};
    }
    return p;
}

std::string Bytes(const LocantText& t) {
    return t.Str();
}

} // namespace

TEST_F(LocantServicesTest, NameTables) {
    const EngineState& s = Engine();
    struct Numeral {
        int count;
        const char* text;
    } numerals[] = {{1, "o"},           {2, "di"},
                    {11, "undeca"},     {20, "icosa"},
                    {21, "henicosa"},   {31, "hentriaconta"},
                    {40, "tetraconta"}, {44, "tetratetraconta"}};
    for (const Numeral& n : numerals)
        EXPECT_EQ(s.NumeralPrefix[size_t(n.count)].Str(), n.text) << n.count;
    // Slot 1 holds a single blank, not an empty text.
    EXPECT_EQ(s.AssemblyMultiplier[1].Str(), " ");
    EXPECT_EQ(s.AssemblyMultiplier[8].Str(), "octi");
    // ReplacementPrefix and ReplacementElement are parallel tables whose index is not the atomic
    // number: slot 9 pairs "aza" with 7, slot 19 "mercura" with 80.
    EXPECT_EQ(s.ReplacementPrefix[9].Str(), "aza");
    EXPECT_EQ(s.ReplacementElement[9], 7);
    EXPECT_EQ(s.ReplacementPrefix[1].Str(), "fluora");
    EXPECT_EQ(s.ReplacementElement[19], 80);
    EXPECT_EQ(s.ReplacementPrefix[19].Str(), "mercura");
    EXPECT_EQ(s.AlkaneStem[4].Str(), "but");
}

TEST_F(LocantServicesTest, NumbersAndLocantLetters) {
    EXPECT_EQ(NumberText(7).Str(), "7");
    EXPECT_EQ(NumberText(125).Str(), "125");
    EXPECT_EQ(NumberText(0).Str(), "0");
    // Small and capital letters map to separate runs: 'a' gives 15 and 'j', nine letters on, 24,
    // while 'A' gives 27 and 'D' 30. A blank gives 14, just below 'a', so a plain locant sorts
    // ahead of a lettered one. 'k' and 'E' come back unchanged.
    struct Case {
        uint8_t stored, marker;
    } cases[] = {{' ', 14}, {'a', 15}, {'j', 24}, {'"', 26}, {'A', 27}, {'D', 30}, {'k', 'k'}, {'E', 'E'}};
    for (const Case& c : cases) {
        uint8_t letter = c.stored;
        EXPECT_EQ(LocantLetterCode(letter), c.marker) << int(c.stored);
        // The second call gets the same variable, so the result must hold even if the first call
        // has replaced the letter by its code.
        EXPECT_EQ(LocantLetterCode(letter), c.marker) << "second call " << int(c.stored);
    }
}

TEST_F(LocantServicesTest, RingLocantsOfAssembliesAndFusedSystems) {
    EngineState& s = Engine();
    RingParent biCyclohexane = MonocycleParent({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    // The twelve atoms count as two units of six. Atom 8 is therefore the second atom of the
    // second unit and reads "2'", while atom 6 still belongs to the first unit and stays unprimed.
    biCyclohexane.assemblyFlag = 1;
    biCyclohexane.assemblyPosition = 2;
    // Naphthalene-like fused numbering by atom-list position: 1..4, 4a, 5..8, 8a.
    RingParent fused;
    fused.ringClass = 11;
    const LocantPair locants[] = {{1, ' '}, {2, ' '}, {3, ' '}, {4, ' '}, {4, 'a'},
                                  {5, ' '}, {6, ' '}, {7, ' '}, {8, ' '}, {8, 'a'}};
    for (int i = 0; i < 10; ++i) {
        fused.atomList.Push(uint8_t(21 + i));
        // In a fused record the slot is the position in the atom list and the pair is the locant
        // itself, the reverse of MonocycleParent. Atom 25, fifth in the list, so gets 4a.
        fused.numberings[0][size_t(i)] = locants[i];
    }
    AppendRingParent(s.RingParentList, biCyclohexane);
    AppendRingParent(s.RingParentList, fused);
    struct Case {
        int atom;
        std::string text;
    } cases[] = {
        {3, "3"}, {8, "2'"}, {12, "6'"}, {6, "6"}, {21, "1\x0E"}, {25, "4\x0F"}, {30, "8\x0F"}, {40, ""},
    };
    // Fused locants always carry a letter code: byte 14 follows the 1 of atom 21, which has no
    // letter, and byte 15 stands for the "a" of 4a and 8a. Atom 40 is in neither record and gives
    // an empty text.
    for (const Case& c : cases)
        EXPECT_EQ(Bytes(AtomLocant(c.atom, kRingLocant, s.RingParentList)), c.text) << c.atom;
    // A plain number needs no ring list, so null is accepted here and an atom outside all rings
    // still gets its own number.
    EXPECT_EQ(Bytes(AtomLocant(40, kPlainNumber, nullptr)), "40");

    // A fused assembly of two five-atom units: positions beyond the first unit are primed,
    // once more when the record has junction atoms.
    RingParent fusedPair = fused;
    fusedPair.assemblyFlag = 1;
    fusedPair.assemblyPosition = 2;
    // The copy brings its next pointer along; clearing it makes the record a list of one.
    fusedPair.next = nullptr;
    EXPECT_EQ(Bytes(AtomLocant(27, kRingLocant, &fusedPair)), "6\x0E'");
    EXPECT_EQ(Bytes(AtomLocant(30, kRingLocant, &fusedPair)), "8\x0F'");
    fusedPair.junctionAtoms.Add(25);
    EXPECT_EQ(Bytes(AtomLocant(27, kRingLocant, &fusedPair)), "6\x0E''");
}

TEST_F(LocantServicesTest, GroupLocantsByKind) {
    EngineState& s = Engine();
    // 1 N and 2 N of a group bonded to 3 C and 4 C outside it.
    SetStructure({7, 7, 6, 6, 6}, {{1, 2, 1}, {1, 3, 1}, {2, 4, 1}});
    // No group has been appended yet, and an atom without a group gives "+".
    EXPECT_EQ(Bytes(AtomLocant(1, kGroupLocant, nullptr)), "+");
    GroupRecord hydrazine;
    hydrazine.groupClass = 8;
    hydrazine.atomCount = 2;
    hydrazine.atoms = {1, 2};
    hydrazine.endAtom1 = 1;
    hydrazine.endAtom2 = 2;
    // Atoms of this group class are numbered by their place in the atom array: atom 3 comes first
    // and reads "1", atom 5 comes third and reads "3".
    GroupRecord chain;
    chain.groupClass = 157;
    chain.atomCount = 3;
    chain.atoms = {3, 4, 5};
    GroupRecord silyl;
    silyl.groupClass = 26;
    silyl.atomCount = 3;
    silyl.atoms = {3, 4, 5};
    silyl.endAtom1 = 3;
    silyl.endAtom2 = 4;
    silyl.name.Assign("trisilane%");
    AppendGroup(s.GroupList, hydrazine);
    AppendGroup(s.GroupList, chain);
    struct Case {
        int atom;
        std::string text;
    } cases[] = {{1, "/"}, {2, "/'"}, {3, "1"}, {5, "3"}};
    for (const Case& c : cases)
        EXPECT_EQ(Bytes(AtomLocant(c.atom, kGroupLocant, nullptr)), c.text) << c.atom;

    // The list keeps the order of appending, so next is the chain record. These edits add up: the
    // marker is still 's' when the class changes to 175 below.
    s.GroupList->next->marker = 's';
    EXPECT_EQ(Bytes(AtomLocant(5, kGroupLocant, nullptr)), "/'");
    s.GroupList->next->groupClass = 175;
    s.GroupList->next->endAtom2 = 5;
    EXPECT_EQ(Bytes(AtomLocant(5, kGroupLocant, nullptr)), "=");

    // Drops the first molecule with its groups, so that the silyl record appended below is the
    // head of the list and can be renamed through GroupList.
    ReleaseCallState();
    ResetCallState();
    SetStructure({14, 14, 14}, {{1, 2, 1}, {2, 3, 1}});
    silyl.atoms = {1, 2, 3};
    silyl.endAtom1 = 1;
    silyl.endAtom2 = 3;
    AppendGroup(Engine().GroupList, silyl);
    EXPECT_EQ(Bytes(AtomLocant(1, kGroupLocant, nullptr)), "1");
    EXPECT_EQ(Bytes(AtomLocant(2, kGroupLocant, nullptr)), "2");
    EXPECT_EQ(Bytes(AtomLocant(3, kGroupLocant, nullptr)), "3");
    // The locants depend on the group's name as well as on its class and atoms: with only the name
    // changed, atom 2 goes from "2" to "`" and atom 3 from "3" to "/'".
    Engine().GroupList->name.Assign("silanediamine%diaminosilanyl");
    EXPECT_EQ(Bytes(AtomLocant(2, kGroupLocant, nullptr)), "`");
    EXPECT_EQ(Bytes(AtomLocant(3, kGroupLocant, nullptr)), "/'");
}

TEST_F(LocantServicesTest, EndingsOfMultipleBondsAndSubstituents) {
    EngineState& s = Engine();
    // The counts are indexed by bond order, and each byte of bonds is the order of the bond
    // starting at that position. For "buta" the bytes 2, 1, 2 put double bonds at 1 and 3. One
    // multiple bond drops the stem's final "a" (prop-ene), two keep it (buta-diene). Double bond
    // locants are framed by "%", triple ones by "!".
    struct Case {
        const char* stem;
        std::array<int, 4> counts;
        std::string bonds;
        int order;
        const char* separator;
        const char* result;
    } cases[] = {
        {"buta", {0, 1, 2, 0}, "\x02\x01\x02", 2, "", "buta-%1,3%-diene"},
        {"propa", {0, 1, 1, 0}, "\x02\x01", 2, "", "prop-%1%-ene"},
        {"hexa", {0, 4, 0, 1}, "\x01\x03\x01\x01\x01", 3, "", "hex-!2!-yne"},
        {"cycloocta",
         {0, 4, 4, 0},
         "\x02\x01\x02\x01\x02\x01\x02\x01",
         2,
         "",
         "cycloocta-%1,3,5,7%-tetraene"},
        {"penta", {0, 3, 1, 0}, "\x01\x08\x01", 2, "\xC0", "pent-%2\xC0%-ene"},
    };
    // In the "penta" row the byte 8 at position 2 also counts as a double bond, and the separator
    // lands directly behind its locant.
    for (const Case& c : cases) {
        NamePart text(c.stem);
        AtomText bonds(c.bonds);
        AppendBondSuffix(c.counts, text, bonds, c.order, c.separator);
        EXPECT_EQ(text.Str(), c.result) << c.stem;
    }

    NamePart yl("ethyl");
    // The ending is added to the text as it stands: "ethyl" is not cut back to its stem first.
    AppendYl(2, yl);
    EXPECT_EQ(yl.Str(), "ethylylidene");
    AppendRingParent(s.RingParentList, MonocycleParent({4, 5, 6, 7, 8, 9}));
    NamePart ring("cyclohexane");
    AppendLocantYl(ring, 1, 5);
    EXPECT_EQ(ring.Str(), "cyclohexan-2-yl");
    // A descriptor set for the atom puts its locant in parentheses with the byte C0 behind it, and
    // the call changes the stored value from 10 to 100.
    s.DoubleBondDescriptor[4] = 10;
    NamePart ylidene("cyclohexane");
    AppendLocantYl(ylidene, 2, 4);
    EXPECT_EQ(ylidene.Str(), "cyclohexan-(1\xC0)-ylidene");
    EXPECT_EQ(s.DoubleBondDescriptor[4], 100);
    // A capital final "E" is turned into a small one instead of being dropped.
    NamePart upper("OXANE");
    AppendLocantYl(upper, 1, 6);
    EXPECT_EQ(upper.Str(), "OXANe-3-yl");
}

TEST_F(LocantServicesTest, ReplacementPrefixesInFrontOfTheParentName) {
    EngineState& s = Engine();
    // 1 O, 2 C, 3 O, 4 C, 5 N+, 6 S of valence 4.
    SetStructure({8, 6, 8, 6, 7, 16}, {});
    s.AtomChargeValence[6] = 4;
    s.ChargedAtom = 5;
    RingParent p;
    p.name.Assign("cyclohexane");
    // Locants are positions in the atom text, and carbon atoms use up a position without getting a
    // prefix. The order is O, S, N although N has the lower locant. The charged N gives "azonia",
    // and the S with valence 4 has its lambda mark behind the 6.
    ReplacementPrefixText(p, AtomText("\x01\x02\x03\x04\x05\x06"), false);
    EXPECT_EQ(p.name.Str(), "\xFB#1,3-dioxa-6\xE0\x1F"
                            "4\"-thia-5-azonia-cyclohexane");

    RingParent q;
    q.name.Assign("cyclopentane");
    s.LocantSeparator.Assign("^");
    s.ChargedAtom = 0;
    // Atom 1 is the oxygen but stands second in the text, hence locant 2. With the last argument
    // true the text opens with "&" instead of byte FB, and LocantSeparator follows the locant.
    ReplacementPrefixText(q, AtomText("\x02\x01\x04"), true);
    EXPECT_EQ(q.name.Str(), "&#2^-oxa-cyclopentane");
}

TEST_F(LocantServicesTest, OniumEndings) {
    EngineState& s = Engine();
    // Pyridinium: 1 N+ bonded to 2 (double) and 6 (single).
    SetStructure({7, 6, 6, 6, 6, 6}, {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}});
    s.ChargedAtom = 1;
    AtomSet ring;
    for (int k = 1; k <= 6; ++k)
        ring.Add(k);
    NamePart name("pyridine");
    OniumSuffix(ring, name);
    EXPECT_EQ(name.Str(), "pyridinium");

    // An oxygen of "210" in a ring with a second heteroatom gets "ylium" and its locant.
    Restart();
    SetStructure({6, 8, 6, 7, 6}, {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}, {4, 5, 2}, {5, 1, 1}});
    s.ChargedAtom = 2;
    // The ring starts at atom 2, which makes the charged oxygen locant 1 of the expected ending.
    AppendRingParent(s.RingParentList, MonocycleParent({2, 3, 4, 5, 1}));
    // Restart does not touch this local set, which still holds atom 6 of the six-membered ring.
    ring.Clear();
    for (int k = 1; k <= 5; ++k)
        ring.Add(k);
    NamePart oxazole("1,3-oxazole");
    OniumSuffix(ring, oxazole);
    EXPECT_EQ(oxazole.Str(), "1,3-oxazol-1-ylium");
}

TEST_F(LocantServicesTest, LocantTextOrdering) {
    LocantText texts[] = {LocantText("10"), LocantText("9"), LocantText("2"), LocantText("1")};
    // Locants compare as numbers: byte order would place "10" ahead of "2" and "9".
    SortLocantTexts(texts, 4);
    EXPECT_EQ(texts[0].Str(), "1");
    EXPECT_EQ(texts[1].Str(), "2");
    EXPECT_EQ(texts[2].Str(), "9");
    EXPECT_EQ(texts[3].Str(), "10");

    // With a lambda mark present, texts without the closing quote are padded behind first.
    LocantText lambda[] = {LocantText("2"), LocantText("1\xE0\x1F"
                                                       "4\"")};
    SortLocantTexts(lambda, 2);
    EXPECT_EQ(lambda[0].Str(), "1\xE0\x1F"
                               "4\"");

    // Pairs sort by number first and letter code second, so {4, 14} comes before {4, 15}.
    LocantPair pairs[] = {{4, 15}, {2, 14}, {4, 14}, {1, 15}};
    SortLocantPairs(pairs, 4);
    EXPECT_EQ(pairs[0], (LocantPair{1, 15}));
    EXPECT_EQ(pairs[2], (LocantPair{4, 14}));
    EXPECT_EQ(pairs[3], (LocantPair{4, 15}));

    LocantText marked("%1,2!#&");
    StripMarkers(marked);
    EXPECT_EQ(marked.Str(), "1,2");

    AtomText sets[] = {AtomText("13"), AtomText("12"), AtomText("123")};
    // These texts sort byte by byte, not by value: "123" comes before "13", and a text comes
    // before its own extensions.
    SortTexts(sets, 3);
    EXPECT_EQ(sets[0].Str(), "12");
    EXPECT_EQ(sets[1].Str(), "123");
}

// A text framed by brackets only when its first "(" closes at its end.
TEST_F(LocantServicesTest, BracketsThatEncloseTheWholeText) {
    EXPECT_TRUE(EnclosedWhole("(methyl)"));
    EXPECT_TRUE(EnclosedWhole("((4-methoxy-benzylidene)-amino)"));
    // The text starts with "(" and ends with ")", but the first bracket already closes after
    // "benzylidene", so the outer two are not a pair.
    EXPECT_FALSE(EnclosedWhole("(4-methoxy-benzylidene)-amino(oxy)"));
    EXPECT_FALSE(EnclosedWhole("(4-methoxy-benzylidene)-aminocarbothioyl)"));
    EXPECT_FALSE(EnclosedWhole("methyl"));
    EXPECT_FALSE(EnclosedWhole("("));
}

TEST_F(LocantServicesTest, PrefixOrderPutsPrimedGroupsLast) {
    LocantText texts[] = {LocantText("2'"), LocantText("10"), LocantText("/"), LocantText("3"),
                          LocantText("1''")};
    OrderPrefixes(texts, 5);
    // The number of primes outranks the number itself, so "2'" precedes "1''". The "/" follows the
    // unprimed numbers and is itself changed, gaining byte 14.
    const std::string expected[] = {"3", "10", "/\x0E", "2'", "1''"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(texts[i].Str(), expected[i]) << i;
}

TEST_F(LocantServicesTest, KeepingTheLowestAndBestCandidates) {
    NumberingSlots texts{}, parallel{};
    texts[0].Assign("1,3");
    texts[1].Assign("1,2");
    texts[2].Assign("1,2");
    for (int i = 0; i < 3; ++i)
        parallel[size_t(i)].Assign(std::string(1, char('A' + i)));
    // True reports that a tie remains. The texts are used up by the call, and the surviving
    // parallel entries B and C close up to the front.
    EXPECT_TRUE(KeepLowestTexts(texts, true, parallel));
    EXPECT_TRUE(texts[0].Empty());
    EXPECT_EQ(parallel[0].Str(), "B");
    EXPECT_EQ(parallel[1].Str(), "C");
    EXPECT_TRUE(parallel[2].Empty());

    texts[0].Assign("2");
    texts[1].Assign("1");
    texts[2].Clear();
    EXPECT_FALSE(KeepLowestTexts(texts, true, parallel));
    EXPECT_EQ(parallel[0].Str(), "C");
    NumberingSlots before = parallel;
    // With false as second argument the parallel entry stays as it was.
    EXPECT_TRUE(KeepLowestTexts(texts, false, parallel));
    EXPECT_EQ(parallel[0], before[0]);

    ChainCandidate a, b, c;
    a.score = 2;
    b.score = 3;
    c.score = 3;
    CandidateSlots candidates{&a, &b, &c};
    // Mode 0 keeps the highest score. The tied candidates move to the front in their old order and
    // the freed slot becomes null.
    EXPECT_TRUE(KeepBestCandidates(candidates, 0));
    EXPECT_EQ(candidates[0], &b);
    EXPECT_EQ(candidates[1], &c);
    EXPECT_EQ(candidates[2], nullptr);

    CandidateTexts chainTexts{};
    chainTexts[0].Assign("24");
    chainTexts[1].Assign("23");
    EXPECT_FALSE(SelectByLowestText(true, chainTexts, candidates));
    EXPECT_EQ(candidates[0], &c);
    EXPECT_EQ(candidates[1], nullptr);

    // Mode 1: bonds from the substituted positions.
    SetStructure({6, 6, 6, 6, 6}, {{1, 2, 1}, {2, 3, 1}, {2, 4, 1}, {3, 5, 1}});
    a.atoms.Assign("\x01\x02");
    // The length is given because a zero byte would end a plain C string.
    a.substituted.Assign(std::string("\x00\x01", 2));
    b.atoms.Assign("\x03\x01");
    b.substituted.Assign(std::string("\x01\x00", 2));
    CandidateSlots byBonds{&b, &a};
    // Atom 2, marked in a, has three bonds; atom 3, marked in b, has two, so a wins although its
    // score is lower.
    EXPECT_FALSE(KeepBestCandidates(byBonds, 1));
    EXPECT_EQ(byBonds[0], &a);
}

TEST_F(LocantServicesTest, BondCountsAndChainEnds) {
    SetStructure({6, 6, 6, 6, 8}, {{1, 2, 2}, {2, 3, 1}, {3, 4, 3}, {4, 5, 1}});
    AtomSet chain;
    for (int k = 1; k <= 4; ++k)
        chain.Add(k);
    BondCounts counts;
    // The bond from atom 4 to the oxygen leaves the set and is not counted, so one single bond is
    // found, not two. It does not keep atom 4 from being a chain end either.
    CountBondOrders(chain, counts);
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[2], 1);
    EXPECT_EQ(counts[3], 1);
    AtomText ends;
    EXPECT_EQ(ChainEndAtoms(chain, ends), 2);
    EXPECT_EQ(ends.Str(), "\x01\x04");
}
