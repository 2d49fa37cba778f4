// The naming dictionary: the compiler's layout, the index lookup, the record
// reader's refusals of damaged records, and the group and ring matchers.
#include <gtest/gtest.h>

#include "naming/DictionaryCompiler.h"
#include "naming/NamingDictionary.h"
#include "naming/RingPerception.h"
#include "naming/tests/NamingTestSupport.h"

using namespace tavlex;
using naming_test::SetStructure;

namespace {

class NamingDictionaryTest : public naming_test::EngineTest {
protected:
    void TearDown() override {
        CloseDictionaryFile();
        EngineTest::TearDown();
    }
};

const char* const kSmallDictionary = R"(# test dictionary
section groups
- 183 0 "ol%hydroxy" | O n1 u0 ; R k8
section ring 1 6 C6
0 0 "benzene" | C n2-3 l1 ; C p1 n2-3 l2 ; C p2 n2-3 l3 ; C p3 n2-3 l4 ; C p4 n2-3 l5 ; C p5 c1 n2-3 l6
section ions
- 0 0 "water" | O n0
q 28 0 "sodium" | Na n0 q1
)";

std::vector<uint8_t> Compile(const std::string& text) {
    const DictionaryCompileResult r = CompileDictionary({{"test", text}});
    EXPECT_TRUE(r.ok) << r.error;
    return r.bytes;
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

RingSystemKey Key(std::initializer_list<int> bytes) {
    RingSystemKey key;
    size_t k = 0;
    for (int b : bytes)
        key.bytes[k++] = uint8_t(b);
    return key;
}

RingSystemKey IonKey() {
    RingSystemKey key;
    key.bytes.fill(9);
    return key;
}

TEST_F(NamingDictionaryTest, CompiledLayoutAndLookup) {
    const std::vector<uint8_t> bytes = Compile(kSmallDictionary);
    ASSERT_GE(bytes.size(), 4u + 2 * 22);
    EXPECT_EQ(U32(bytes, 0), 4u + 2 * 22);
    UseDictionaryBytes(bytes);

    int32_t start = 0, end = 0;
    ASSERT_TRUE(ReadGroupSectionBounds(start, end));
    EXPECT_EQ(start, 48);
    EXPECT_EQ(uint32_t(end), U32(bytes, 4));

    int32_t entryEnd = 0;
    ASSERT_TRUE(LookupDictionaryEntry(Key({1, 6, 6}), entryEnd));
    EXPECT_EQ(Engine().DictionaryPosition, int32_t(U32(bytes, 4)));
    EXPECT_EQ(entryEnd, int32_t(U32(bytes, 26)));
    // The last entry ends at the file size.
    ASSERT_TRUE(LookupDictionaryEntry(IonKey(), entryEnd));
    EXPECT_EQ(entryEnd, int32_t(bytes.size()));
    EXPECT_EQ(Engine().DictionaryEntryStart, int32_t(U32(bytes, 26)));
    // A key differing in its last byte is missing.
    RingSystemKey near = Key({1, 6, 6});
    near.bytes[17] = 1;
    EXPECT_FALSE(LookupDictionaryEntry(near, entryEnd));

    // The ion entry's two records read in turn up to its end.
    NamePart name;
    int32_t& pos = Engine().DictionaryPosition;
    ASSERT_TRUE(ReadPatternRecord(name, pos, entryEnd));
    EXPECT_EQ(name.View().substr(3), "water");
    EXPECT_EQ(name[0], 0xFD);
    ASSERT_TRUE(ReadPatternRecord(name, pos, entryEnd));
    EXPECT_EQ(name.View().substr(3), "sodium");
    EXPECT_EQ(name[1], 28);
    EXPECT_EQ(Engine().Pattern.atoms[1].element, 11);
    EXPECT_EQ(Engine().Pattern.atoms[1].charge, 1);
    EXPECT_EQ(pos, entryEnd);
}

TEST_F(NamingDictionaryTest, StagedDictionaryOpens) {
    ASSERT_TRUE(OpenDictionaryFile(SKELVANE_NAMING_DICTIONARY));
    int32_t entryEnd = 0;
    EXPECT_TRUE(LookupDictionaryEntry(Key({2, 10, 10}), entryEnd));
    EXPECT_TRUE(LookupDictionaryEntry(IonKey(), entryEnd));
    EXPECT_FALSE(OpenDictionaryFile(std::string(SKELVANE_NAMING_DICTIONARY) + ".missing"));
    EXPECT_FALSE(Engine().DictionaryFile.open);
}

TEST_F(NamingDictionaryTest, CompilerErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"- 1 0 \"x\" | O", "test:1: a record before its section"},
        {"section groups\n- 1 0 \"x\" | Xx", "test:2: unknown element \"Xx\""},
        {"section groups\n- 1 0 \"x\" | O ; C p2", "test:2: parent out of range: 2"},
        {"section groups\n- 1 0 \"x\" | O k18", "test:2: undefined atom kind"},
        {"section groups\n- 1 0 \"x | O", "test:2: text without its closing quote"},
        {"section ring 1 6 C6\nsection ring 1 6 C6", "test:2: a second section with the same key"},
        {"section ring 1 6 Cl6", "test:1: element \"Cl\" is not counted in a ring key"},
        // Ring records: composition and ring count of the key, a locant on every ring atom.
        {"section ring 1 3 C3\n0 1 \"x\" | C l1 ; C p1 l2 ; N p2 c1 l3",
         "test:2: the pattern's composition differs from its key"},
        {"section ring 1 3 C3\n0 1 \"x\" | C l1 ; C p1 l2 ; C p2 l3",
         "test:2: the pattern's composition differs from its key"},
        {"section ring 1 3 C3\n0 1 \"x\" | C l1 ; C p1 ; C p2 c1 l3", "test:2: a ring atom without its locant"},
        {"section ring 1 3 C3\n0 1 0 \"x\" | C l1", "test:2: a ring record starts with its flag and class"},
        {"section ring 1 3 C3\n0 1 \"x\" | C l1x", "test:2: a locant is a number and at most one letter"},
        // The class registry: records carry registered pattern classes, each
        // of which has a record.
        {"section classes\n5 pattern a\nsection groups\n- 5 0 \"x\" | O\n- 6 0 \"y\" | O",
         "test:5: class 6 is not in the class registry"},
        {"section classes\n5 engine a\nsection groups\n- 5 0 \"x\" | O",
         "test:4: class 5 is registered as the engine's, not as a pattern class"},
        {"section classes\n5 open a\nsection groups\n- 5 0 \"x\" | O",
         "test:4: class 5 is registered open, not as a pattern class"},
        {"section classes\n5 pattern a\n6 pattern b\nsection groups\n- 5 0 \"x\" | O",
         "test:3: class 6 has no group record"},
        {"section classes\n5 pattern a\n5 open b", "test:3: class 5 is registered twice"},
        {"section classes\n5 maybe a", "test:2: a class status is \"pattern\", \"engine\" or \"open\""},
        {"section classes\n256 open a", "test:2: class out of range: 256"},
    };
    for (const Case& c : cases) {
        const DictionaryCompileResult r = CompileDictionary({{"test", c.text}});
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
    }
}

// One group record, patched: the byte at `at` of the record becomes `value`.
struct Damage {
    const char* what;
    size_t at;
    uint8_t value;
};

TEST_F(NamingDictionaryTest, DamagedRecordsAreRefused) {
    const std::vector<uint8_t> good = Compile("section groups\n- 183 0 \"ol%hydroxy\" | O n1 u0 ; R k8 c1\n");
    // Record at 4: length (2), body: reserved, N, then blocks of
    // reserved, kind, parent, backtrack, element, k, closures, min, max, unsat, sum.
    const size_t body = 4 + 2;
    const size_t atom2 = body + 2 + 10;
    const Damage cases[] = {
        {"length past the section", 4, 0x7F},       {"no atoms", body + 1, 0},
        {"more than 127 atoms", body + 1, 128},     {"kind 18", body + 2 + 1, 18},
        {"parent not earlier", atom2 + 2, 2},       {"backtrack not earlier", atom2 + 3, 2},
        {"more than seven closures", atom2 + 5, 8}, {"closure not earlier", atom2 + 6, 5},
        {"text past the record", atom2 + 11, 200},
    };
    for (const Damage& d : cases) {
        Restart();
        std::vector<uint8_t> bytes = good;
        ASSERT_LT(d.at, bytes.size()) << d.what;
        bytes[d.at] = d.value;
        UseDictionaryBytes(bytes);
        NamePart name;
        int32_t pos = 4;
        EXPECT_FALSE(ReadPatternRecord(name, pos, int32_t(bytes.size()))) << d.what;
        EXPECT_EQ(Engine().ErrorCode, 309) << d.what;
        EXPECT_EQ(pos, 4) << d.what;
    }
    // Index damage: an end beyond the file, an entry offset beyond the file.
    std::vector<uint8_t> bytes = Compile(kSmallDictionary);
    bytes[0] = 0xFF;
    UseDictionaryBytes(bytes);
    int32_t entryEnd = 0, start = 0;
    EXPECT_FALSE(LookupDictionaryEntry(Key({1, 6, 6}), entryEnd));
    EXPECT_FALSE(ReadGroupSectionBounds(start, entryEnd));
    bytes = Compile(kSmallDictionary);
    bytes[4 + 22 + 3] = 0x7F;
    UseDictionaryBytes(bytes);
    EXPECT_FALSE(LookupDictionaryEntry(IonKey(), entryEnd));
}

// Loads one group record and builds the target over the whole structure.
void LoadGroupPattern(const std::string& record) {
    UseDictionaryBytes(Compile("section groups\n" + record + "\n"));
    NamePart name;
    int32_t pos = 4;
    ASSERT_TRUE(ReadPatternRecord(name, pos, int32_t(Engine().DictionaryFile.bytes.size())));
    AtomSet all;
    for (int a = 1; a <= Engine().AtomCount; ++a)
        all.Add(a);
    BuildTargetGraph(all);
}

TEST_F(NamingDictionaryTest, GroupMatcherConsumesWhatItMatches) {
    // Propane-1,3-diol: O1-C2-C3-C4-O5.
    SetStructure({8, 6, 6, 6, 8}, {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}});
    Engine().GroupPass = 1;
    LoadGroupPattern("- 183 0 \"ol%hydroxy\" | O n1 u0 ; R k8");
    const TargetGraph& g = Engine().Target;
    ASSERT_TRUE(MatchGroupPattern(g.count));
    // The scan runs from the last atom down: O5 first, on C4.
    EXPECT_EQ(g.atom[Engine().Pattern.image[1]], 5);
    EXPECT_EQ(g.atom[Engine().Pattern.image[2]], 4);
    EXPECT_EQ(g.element[5], 170);
    EXPECT_EQ(g.element[4], 6) << "attachments are not consumed";
    EXPECT_TRUE(Engine().ConsumedAtoms.Has(5));
    ASSERT_TRUE(MatchGroupPattern(g.count));
    EXPECT_EQ(g.atom[Engine().Pattern.image[1]], 1);
    EXPECT_FALSE(MatchGroupPattern(g.count)) << "consumed atoms never match again";
}

TEST_F(NamingDictionaryTest, FirstAtomElementIsComparedExactly) {
    SetStructure({8, 6}, {{1, 2, 1}});
    Engine().GroupPass = 1;
    LoadGroupPattern("- 183 0 \"any\" | * n1 u0 ; R k8");
    EXPECT_FALSE(MatchGroupPattern(Engine().Target.count));
}

TEST_F(NamingDictionaryTest, OptionalAtomLowersAndRestoresTheParentMaximum) {
    // Pattern: N with up to three neighbours, an optional attachment, then a
    // required oxygen neighbour that exists only in the second structure.
    const char* const pattern = "- 1 0 \"t\" | N n1-3 u0 ; * k9 ; O k0 n1 u0";
    SetStructure({7, 6}, {{1, 2, 1}}); // N-C: the optional atom takes C, O is missing
    Engine().GroupPass = 1;
    LoadGroupPattern(pattern);
    EXPECT_FALSE(MatchGroupPattern(Engine().Target.count));
    EXPECT_EQ(Engine().Pattern.atoms[1].maxNeighbours, 3) << "restored on backtrack";

    // N bonded to O only: the optional atom first takes O; position 3 then
    // fails, the match backtracks and skips the optional atom instead.
    Restart();
    SetStructure({7, 8}, {{1, 2, 1}});
    Engine().GroupPass = 1;
    LoadGroupPattern(pattern);
    ASSERT_TRUE(MatchGroupPattern(Engine().Target.count));
    EXPECT_EQ(Engine().Pattern.image[2], 0) << "optional atom skipped";
    EXPECT_EQ(Engine().Target.atom[Engine().Pattern.image[3]], 2);
    EXPECT_EQ(Engine().Pattern.atoms[1].maxNeighbours, 3) << "restored after the match";
}

TEST_F(NamingDictionaryTest, FirstPassAttachmentOfElementTenNeedsARingAtom) {
    // Cyclopropanol with an acyclic ethanol arm: O4 on ring C1, O7 on C6.
    SetStructure({6, 6, 6, 8, 6, 6, 8},
                 {{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {1, 4, 1}, {2, 5, 1}, {5, 6, 1}, {6, 7, 1}});
    ASSERT_TRUE(PerceiveRingSystems());
    LoadGroupPattern("- 183 0 \"ol%hydroxy\" | O n1 u0 ; R k8");
    Engine().GroupPass = 0;
    ASSERT_TRUE(MatchGroupPattern(Engine().Target.count));
    EXPECT_EQ(Engine().Target.atom[Engine().Pattern.image[1]], 4);
    EXPECT_FALSE(MatchGroupPattern(Engine().Target.count));
    Engine().GroupPass = 1;
    ASSERT_TRUE(MatchGroupPattern(Engine().Target.count));
    EXPECT_EQ(Engine().Target.atom[Engine().Pattern.image[1]], 7);
}

TEST_F(NamingDictionaryTest, RingMatcherEnumeratesMappings) {
    SetStructure({6, 6, 6, 6, 6, 6}, {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}});
    ASSERT_TRUE(PerceiveRingSystems());
    UseDictionaryBytes(Compile(kSmallDictionary));
    int32_t entryEnd = 0;
    ASSERT_TRUE(LookupDictionaryEntry(Key({1, 6, 6}), entryEnd));
    NamePart name;
    ASSERT_TRUE(ReadPatternRecord(name, Engine().DictionaryPosition, entryEnd));
    EXPECT_EQ(Engine().Pattern.atoms[6].locant[0], 6);
    EXPECT_EQ(Engine().Pattern.atoms[6].locant[1], ' ');
    BuildTargetGraph(Engine().RingAtoms);
    int scan = Engine().Target.count;
    int mappings = 0;
    const AtomSet none;
    while (MatchRingPattern(scan, 2, none)) {
        ++mappings;
        ASSERT_LT(mappings, 100);
    }
    // One mapping with each atom as locant 1.
    EXPECT_EQ(mappings, 6);
    // Filter mode 0 allows only the given atoms as images of the first atom.
    AtomSet allowed;
    allowed.Add(3);
    scan = Engine().Target.count;
    ASSERT_TRUE(MatchRingPattern(scan, 0, allowed));
    EXPECT_EQ(Engine().Target.atom[Engine().Pattern.image[1]], 3);
    EXPECT_FALSE(MatchRingPattern(scan, 0, allowed));
}

} // namespace

// The dictionary's own sources, in the order the build compiles them.
DictionaryCompileResult CompileSources() {
    std::vector<DictionarySource> sources;
    for (const char* file : {"classes.txt", "groups.txt", "ions.txt", "rings.txt"}) {
        const std::string path = std::string(SKELVANE_NAMING_SOURCES) + "/" + file;
        sources.push_back({path, naming_test::ReadFile(path)});
    }
    return CompileDictionary(sources);
}

// Every class the perception and name-assembly rules can meet (0 to 203) is
// in the registry, and every class the registry gives to records has one.
TEST(NamingClassRegistry, EveryClassOfTheRulesIsRegisteredAndEveryPatternClassHasARecord) {
    const DictionaryCompileResult r = CompileSources();
    ASSERT_TRUE(r.ok) << r.error;
    std::vector<const GroupClassEntry*> byCode(204, nullptr);
    for (const GroupClassEntry& c : r.classes)
        if (c.code < 204) byCode[size_t(c.code)] = &c;
    for (int code = 0; code < 204; ++code) {
        const GroupClassEntry* c = byCode[size_t(code)];
        ASSERT_TRUE(c) << "class " << code << " is not registered";
        if (c->status == GroupClassStatus::kPattern) {
            EXPECT_GT(c->records, 0) << "class " << code;
        } else {
            EXPECT_EQ(c->records, 0) << "class " << code;
        }
    }
    // The classes the engine tests by value among the authored ones.
    for (int code : {1, 12, 19, 22, 39, 42, 65, 75, 123, 144, 147, 154, 155, 161, 165, 166, 172, 175, 179, 180, 183,
                     185, 193, 194, 195, 196})
        EXPECT_EQ(byCode[size_t(code)]->status, GroupClassStatus::kPattern) << "class " << code;
    for (int code : {13, 26, 157, 197, 198, 199, 200, 201, 202, 203})
        EXPECT_EQ(byCode[size_t(code)]->status, GroupClassStatus::kEngine) << "class " << code;
}
