// Acid names end to end: -ic words written without the word acid, the
// element locant of a thio acid ester, nitrile oxides, ortho acids and the
// ester groups of polybasic acids placed by their locants. The reference
// converter's structures for these names are in the name corpus
// (CorpusTests); here each behaviour is shown on the names that tell it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvCTab.h"
#include "core/kvMolecule.h"
#include "nametostructure/tests/MoleculeDescription.h"
#include "nametostructure/tests/ShippedLexicon.h"

namespace {

struct Converted {
    std::unique_ptr<kvMolecule> molecule;
    std::string message;
};

Converted Convert(const std::string& name) {
    Converted c;
    c.molecule = ShippedLexicon().ConvertName(name, c.message, false, true, true);
    return c;
}

std::string Described(const std::string& name) {
    Converted c = Convert(name);
    return c.molecule ? DescribeMolecule(*c.molecule, true) : "- " + c.message;
}

struct Case {
    const char* name;
    const char* expected; // a description, or "- " and the message of a refusal
};

void ExpectDescriptions(std::initializer_list<Case> cases) {
    for (const Case& c : cases)
        EXPECT_EQ(Described(c.name), c.expected) << c.name;
}

// Bonds from the carbon of the first methoxy group to the one carbon with
// four heavy neighbours; -1 when either is missing.
int MethoxyToBranchCarbon(kvMolecule& m) {
    const kvCTab* table = m.GetCTab();
    int16_t methyl = -1, branch = -1;
    for (int16_t a = 0; a < m.GetNA(); ++a) {
        if (m.GetAtom(a)->GetType() != 6) continue;
        if (table->NumNeighbours(a) == 4) branch = a;
        if (methyl < 0 && table->NumImplicitHydrogens(a) == 3 &&
            m.GetAtom(table->NeighbourAtom(a, 0))->GetType() == 8)
            methyl = a;
    }
    if (methyl < 0 || branch < 0) return -1;
    std::vector<int> depth(static_cast<size_t>(m.GetNA()), -1);
    std::vector<int16_t> queue = {methyl};
    depth[static_cast<size_t>(methyl)] = 0;
    for (size_t k = 0; k < queue.size(); ++k)
        for (int j = 0; j < table->NumNeighbours(queue[k]); ++j) {
            const int16_t n = table->NeighbourAtom(queue[k], j);
            if (depth[static_cast<size_t>(n)] >= 0) continue;
            depth[static_cast<size_t>(n)] = depth[static_cast<size_t>(queue[k])] + 1;
            queue.push_back(n);
        }
    return depth[static_cast<size_t>(branch)];
}

} // namespace

// Before an ester word an -ic or -ous word names its acid; elsewhere it is
// read as whatever else it is, or not at all.
TEST(AcidNames, IcWordsWithoutTheAcidWord) {
    const struct {
        const char* name;
        const char* other; // the same compound by another name
    } alike[] = {
        {"acetic ethyl ester", "ethyl acetate"},
        {"4-chlorobenzoic methyl ester", "methyl 4-chlorobenzoate"},
        {"malonic diethyl ester", "diethyl malonate"},
        {"phosphorous triethyl ester", "triethyl phosphite"},
        {"ferric chloride", "iron(III) chloride"},
    };
    for (const auto& c : alike) {
        const std::string described = Described(c.name);
        EXPECT_EQ(described.rfind("- ", 0), std::string::npos) << c.name << ": " << described;
        EXPECT_EQ(described, Described(c.other)) << c.name;
    }
    ExpectDescriptions({
        {"nitric oxide", "- Could not read 'nitric' at character 1"},
        {"acetic", "- Could not read 'acetic' at character 1"},
        {"benzoic ethyl", "- Could not read 'benzoic' at character 1"},
    });
}

// A multiplied chalcogen ending in brackets before the word acid is that acid on each end of the
// chain, as when the word acid stands inside the bracket; the ending with "di" replaces both
// oxygens of one acid group (the reference converter's structures of those are in the corpus).
TEST(AcidNames, BracketedMultipliedEndingsTakeTheAcidWord) {
    const struct {
        const char* name;
        const char* other;
    } alike[] = {
        {"butanebis(selenoic) acid", "butanebis(selenoic acid)"},
        {"ethanebis(thioic) acid", "ethanebis(thioic acid)"},
        {"hexanebis(telluroic) acid", "hexanebis(telluroic acid)"},
    };
    for (const auto& c : alike) {
        const std::string described = Described(c.name);
        EXPECT_EQ(described.rfind("- ", 0), std::string::npos) << c.name << ": " << described;
        EXPECT_EQ(described, Described(c.other)) << c.name;
    }
    ExpectDescriptions({
        {"butanebis(selenoic) acid", "atoms=C:0:3,C:0:3,C:2:2,C:2:2,O:1:1,O:1:1,Se:0:1,Se:0:1\tbonds=2/0"},
        {"ethanediselenoic acid", "atoms=C:0:3,C:3:1,Se:0:1,Se:1:1\tbonds=1/0"},
    });
}

// S- or O- before the group (or, after the acid, before the group of the
// ester word) says which chalcogen the group is bonded to: the S-ester's
// sulfur has two neighbours, the O-ester's one. No term is left over.
TEST(AcidNames, ChalcogenLocantsPickTheEsterAtom) {
    constexpr const char* kMethylS = "atoms=C:0:3,C:3:1,C:3:1,O:0:1,S:0:2\tbonds=1/0";
    constexpr const char* kMethylO = "atoms=C:0:3,C:3:1,C:3:1,O:0:2,S:0:1\tbonds=1/0";
    constexpr const char* kEthylS = "atoms=C:0:3,C:2:2,C:3:1,C:3:1,O:0:1,S:0:2\tbonds=1/0";
    constexpr const char* kEthylO = "atoms=C:0:3,C:2:2,C:3:1,C:3:1,O:0:2,S:0:1\tbonds=1/0";
    const Case cases[] = {
        {"S-methyl ethanethioate", kMethylS},          {"O-methyl ethanethioate", kMethylO},
        {"S-ethyl thioacetate", kEthylS},              {"O-ethyl thioacetate", kEthylO},
        {"ethanethioic acid S-methyl ester", kMethylS}, {"ethanethioic acid O-methyl ester", kMethylO},
        {"thioacetic acid S-ethyl ester", kEthylS},
    };
    for (const Case& c : cases) {
        Converted converted = Convert(c.name);
        ASSERT_TRUE(converted.molecule) << c.name << ": " << converted.message;
        EXPECT_EQ(DescribeMolecule(*converted.molecule, true), c.expected) << c.name;
        EXPECT_EQ(converted.message, "") << c.name;
    }
}

// The oxide word after a nitrile bonds to its nitrogen: N+ and O-.
TEST(AcidNames, NitrileOxidesChargeNitrogenAndOxygen) {
    ExpectDescriptions({
        {"acetonitrile oxide", "atoms=C:0:2,C:3:1,N:0:2+1,O:0:1-1\tbonds=0/1"},
        {"benzonitrile N-oxide",
         "atoms=C:0:2,C:0:3,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,N:0:2+1,O:0:1-1\tbonds=3/1"},
    });
}

// "ortho" makes the acid carbon's double bond to oxygen single and gives it
// one more oxygen.
TEST(AcidNames, OrthoAcidsGainOneOxygen) {
    ExpectDescriptions({
        {"acetic acid", "atoms=C:0:3,C:3:1,O:0:1,O:1:1\tbonds=1/0"},
        {"orthoacetic acid", "atoms=C:0:4,C:3:1,O:1:1,O:1:1,O:1:1\tbonds=0/0"},
        {"trimethyl orthoformate", "atoms=C:1:3,C:3:1,C:3:1,C:3:1,O:0:2,O:0:2,O:0:2\tbonds=0/0"},
    });
}

// Locants before the ester groups of a polybasic acid anion name its acid
// groups; those of counted groups that name none are reported, and nothing
// is placed elsewhere.
TEST(AcidNames, LocantsPlaceTheEsterGroupsOfPolybasicAcids) {
    for (const auto& [name, bonds] : {std::pair{"1-methyl citrate", 4}, std::pair{"3-methyl citrate", 3}}) {
        Converted c = Convert(name);
        ASSERT_TRUE(c.molecule) << name << ": " << c.message;
        EXPECT_EQ(MethoxyToBranchCarbon(*c.molecule), bonds) << name;
    }
    EXPECT_EQ(Described("1-ethyl 4-methyl succinate"), Described("ethyl methyl succinate"));
    EXPECT_EQ(Described("1,5-diethyl glutarate"), Described("diethyl glutarate"));
    // An anion named by its ending is built before its groups are placed.
    EXPECT_EQ(Described("1,4-diethyl butanedioate"), Described("diethyl succinate"));
    EXPECT_EQ(Described("1,2-dimethyl benzene-1,2-dicarboxylate"), Described("dimethyl phthalate"));
    // The acid named first, its groups before the ester word.
    EXPECT_EQ(Described("butanedioic acid 1-ethyl 4-methyl ester"), Described("ethyl methyl succinate"));
    EXPECT_EQ(Described("succinic acid 1-methyl ester"), Described("methyl hydrogen succinate"));
    // ... also when the acid carries prefixes of its own.
    EXPECT_EQ(Described("2-amino-succinic acid 4-methyl ester"), Described("2-amino-4-methoxy-4-oxobutanoic acid"));
    EXPECT_EQ(Described("2-amino-succinic acid 1-methyl ester"), Described("3-amino-4-methoxy-4-oxobutanoic acid"));
    EXPECT_EQ(Described("2-amino-pentanedioic acid 5-methyl ester"),
              Described("2-amino-5-methoxy-5-oxopentanoic acid"));
    for (const char* name :
         {"1,7-dimethyl citrate", "1,2-dimethyl succinate", "2,3-diethyl succinate", "1,7-dimethyl hexanedioate",
          "butanedioic acid 1,7-dimethyl ester"})
        EXPECT_EQ(Described(name), "- No such locant: Could not identify locant") << name;
    // Element locants name the acid's oxygens and sulfurs themselves.
    // (descriptions of the reference converter's structures)
    EXPECT_EQ(Described("Thiocarbonic acid O,O'-diethyl ester"),
              "atoms=C:0:3,C:2:2,C:2:2,C:3:1,C:3:1,O:0:2,O:0:2,S:0:1\tbonds=1/0");
    EXPECT_EQ(Described("Dithiophosphoric acid O,O'-diethyl ester S-(2-ethylsulfanyl-ethyl) ester"),
              "atoms=C:2:2,C:2:2,C:2:2,C:2:2,C:2:2,C:3:1,C:3:1,C:3:1,O:0:2,O:0:2,P:0:4,S:0:1,S:0:2,S:0:2\tbonds=1/0");
    EXPECT_EQ(Described("Phosphorochloridic acid diphenyl ester"), Described("diphenyl chlorophosphate"));
    // A lone locant that names no acid group is read as a position: the
    // methyl of 2-methyl citrate stands on carbon 2.
    EXPECT_EQ(Described("2-methyl citrate"), Described("2-hydroxybutane-1,2,3-tricarboxylic acid"));
}

// A locant directly before an alkyl group of an ester that names no acid
// group is the group's own position: the propan-2-yl ester, not a propyl
// chain on the acid's carbon.
TEST(AcidNames, ALocantBeforeTheAlkylGroupNamesItsPosition) {
    const struct {
        const char* name;
        const char* other;
    } cases[] = {
        {"2-propyl acetate", "isopropyl acetate"},
        {"2-butyl benzoate", "sec-butyl benzoate"},
        {"acetic acid 2-butyl ester", "sec-butyl acetate"},
        {"1-propyl succinate", "propyl succinate"},
        // ... unless a bracket sets the group off and the locant names an
        // acid group ("4-butyl" alone could be the butyl's own atom 4)
        {"2-amino-succinic acid 4-(butyl) ester", "2-amino-4-butoxy-4-oxobutanoic acid"},
        {"acetic acid 2-(butyl) ester", "sec-butyl acetate"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Described(c.name), Described(c.other)) << c.name;
}
