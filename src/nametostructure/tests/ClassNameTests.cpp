// Names of several words joined into one structure: salts and their ion
// counts, functional-class halides, ethers and ketones, carbonyl
// derivatives (oximes, azines) and neutral addends (hydrochlorides),
// converted end to end against a reference converter's structures.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>
#include <utility>

#include "core/kvAtom.h"
#include "core/kvCTab.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/tests/MoleculeDescription.h"

namespace {

nomConverter& Lexicon() {
    static nomConverter converter;
    if (!converter.IsLoaded()) {
        EXPECT_TRUE(converter.LoadLexicon(SKELVANE_NTS_LEXICON));
    }
    return converter;
}

std::string Convert(const std::string& name, std::string& message) {
    message.clear();
    auto molecule = Lexicon().ConvertName(name, message, true, true, true);
    return molecule ? DescribeMolecule(*molecule, true) : "-";
}

struct Described {
    const char* name;
    const char* described; // "-" for a name that is refused
};

void ExpectDescribed(std::initializer_list<Described> cases) {
    for (const auto& c : cases) {
        std::string message;
        EXPECT_EQ(Convert(c.name, message), c.described) << c.name << ": " << message;
    }
}

struct Alike {
    const char* name;
    const char* other; // another name of the same structure
};

void ExpectAlike(std::initializer_list<Alike> cases) {
    for (const auto& c : cases) {
        std::string message, other;
        const std::string described = Convert(c.name, message);
        EXPECT_NE(described, "-") << c.name << ": " << message;
        EXPECT_EQ(described, Convert(c.other, other)) << c.name << " / " << c.other << ": " << other;
    }
}

// Bonds between the atoms on the shortest path from a to b.
int Distance(const kvCTab& table, int16_t a, int16_t b) {
    std::vector<int> depth(static_cast<size_t>(table.NumAtoms()), -1);
    std::vector<int16_t> queue = {a};
    depth[static_cast<size_t>(a)] = 0;
    for (size_t k = 0; k < queue.size(); ++k)
        for (int j = 0; j < table.NumNeighbours(queue[k]); ++j) {
            const int16_t n = table.NeighbourAtom(queue[k], j);
            if (depth[static_cast<size_t>(n)] < 0) {
                depth[static_cast<size_t>(n)] = depth[static_cast<size_t>(queue[k])] + 1;
                queue.push_back(n);
            }
        }
    return depth[static_cast<size_t>(b)];
}

} // namespace

TEST(ClassNames, MatchTheReferenceConverter) {
    std::ifstream in(SKELVANE_NTS_TEST_DATA "/class_names_opsin.txt");
    ASSERT_TRUE(in);
    // Drawn by design in another valid form than the reference's: metal
    // halides as ions (the metal takes its charge from the anions), the
    // chlorine oxoanions with neutral hypervalent chlorine.
    const std::set<std::string> ionic = {"aluminum chloride",   "silver chloride",     "iron(III) chloride",
                                         "iron(II) chloride",   "copper(II) chloride", "tin(IV) chloride",
                                         "sodium perchlorate", "potassium chlorate"};
    int compared = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream cut(line);
        for (std::string field; std::getline(cut, field, '\t');)
            fields.push_back(field);
        std::string message;
        const std::string described = Convert(fields[0], message);
        EXPECT_NE(described, "-") << fields[0] << ": " << message;
        EXPECT_EQ(message, "") << fields[0];
        if (fields.size() < 4 || ionic.count(fields[0])) continue;
        EXPECT_EQ(described, fields[2] + "\t" + fields[3]) << fields[0] << " (" << fields[1] << ")";
        ++compared;
    }
    EXPECT_GT(compared, 50);
}

// The ion counts follow the charges unless the name gives them; given
// counts that cannot balance leave the salt charged.
TEST(ClassNames, SaltsTakeTheirCountsFromTheCharges) {
    ExpectDescribed({
        {"calcium chloride", "atoms=Ca:0:0+2,Cl:0:0-1,Cl:0:0-1\tbonds=0/0"},
        {"aluminum oxide", "atoms=Al:0:0+3,Al:0:0+3,O:0:0-2,O:0:0-2,O:0:0-2\tbonds=0/0"},
        {"trisodium chloride",
         "atoms=Cl:0:0-1,Cl:0:0-1,Cl:0:0-1,Na:0:0+1,Na:0:0+1,Na:0:0+1\tbonds=0/0"},
        {"sodium dichloride", "atoms=Cl:0:0-1,Cl:0:0-1,Na:0:0+1\tbonds=0/0"},
        {"aluminum chloride", "atoms=Al:0:0+3,Cl:0:0-1,Cl:0:0-1,Cl:0:0-1\tbonds=0/0"},
        // An inner salt: the base's nitrogen takes the acid's proton.
        {"glycine inner salt", "atoms=C:0:3,C:2:2,N:3:1+1,O:0:1,O:0:1-1\tbonds=1/0"},
        {"benzene inner salt", "-"},
    });
}

// An acetal or ketal word puts two singly bonded oxygens (a dithioacetal two
// sulfurs) in the carbonyl oxygen's place; the groups before it go on them,
// an ylene group on both, closing the cyclic acetal.
TEST(ClassNames, AcetalsTakeThePlaceOfTheCarbonylOxygen) {
    ExpectAlike({
        {"acetaldehyde diethyl acetal", "1,1-diethoxyethane"},
        {"acetone dimethyl ketal", "2,2-dimethoxypropane"},
        {"cyclohexanone dimethyl ketal", "1,1-dimethoxycyclohexane"},
        {"benzaldehyde ethylene acetal", "2-phenyl-1,3-dioxolane"},
        {"cyclohexanone ethylene ketal", "1,4-dioxaspiro[4.5]decane"},
        {"bromoacetaldehyde diethyl acetal", "2-bromo-1,1-diethoxyethane"},
        {"formaldehyde diethyl acetal", "diethoxymethane"},
        {"propanal diethyl dithioacetal", "1,1-bis(ethylsulfanyl)propane"},
        {"cyclohexane-1,4-dione mono(ethylene ketal)", "1,4-dioxaspiro[4.5]decan-8-one"},
    });
}

// Functional replacement in acids: =NH, =N-NH2 and =N-OH for the acid's =O
// (imidic, hydrazonic, hydroximic acids and the imidate esters), the
// N-hydroxy amide (hydroxamic acid), sulfonohydrazides and sulfonothioic
// acids, selenols and tellurols, and the retained names built on them.
TEST(ClassNames, FunctionalReplacementEndingsAndWords) {
    ExpectDescribed({
        {"ethanimidic acid", "atoms=C:0:3,C:3:1,N:1:1,O:1:1\tbonds=1/0"},
        {"ethyl ethanimidate", "atoms=C:0:3,C:2:2,C:3:1,C:3:1,N:1:1,O:0:2\tbonds=1/0"},
        {"propanehydrazonic acid", "atoms=C:0:3,C:2:2,C:3:1,N:0:2,N:2:1,O:1:1\tbonds=1/0"},
        {"acetohydroximic acid", "atoms=C:0:3,C:3:1,N:0:2,O:1:1,O:1:1\tbonds=1/0"},
        {"ethanehydroxamic acid", "atoms=C:0:3,C:3:1,N:1:2,O:0:1,O:1:1\tbonds=1/0"},
        {"benzenesulfonothioic acid",
         "atoms=C:0:3,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,O:0:1,O:1:1,S:0:1,S:0:4\tbonds=5/0"},
        {"methaneselenol", "atoms=C:3:1,Se:1:1\tbonds=0/0"},
        {"benzenetellurol", "atoms=C:0:3,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,Te:1:1\tbonds=3/0"},
        {"potassium ethyl xanthate", "atoms=C:0:3,C:2:2,C:3:1,K:0:0+1,O:0:2,S:0:1,S:0:1-1\tbonds=1/0"},
        {"triethyl phosphorothioate",
         "atoms=C:2:2,C:2:2,C:2:2,C:3:1,C:3:1,C:3:1,O:0:2,O:0:2,O:0:2,P:0:4,S:0:1\tbonds=1/0"},
        {"sulfamide", "atoms=N:2:1,N:2:1,O:0:1,O:0:1,S:0:4\tbonds=2/0"},
        {"Dimethyl-arsinic acid", "atoms=As:0:4,C:3:1,C:3:1,O:0:1,O:1:1\tbonds=1/0"},
        {"N'-phenylacetohydrazide",
         "atoms=C:0:3,C:0:3,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:3:1,N:1:2,N:1:2,O:0:1\tbonds=4/0"},
    });
    ExpectAlike({
        {"ethyl acetimidate", "ethyl ethanimidate"},
        {"acetohydroxamic acid", "ethanehydroxamic acid"},
        {"benzenecarboximidic acid", "benzimidic acid"},
        {"N-methylisobutyramide", "N,2-dimethylpropanamide"},
        {"4-methylbenzenesulfonohydrazide", "4-methyl-benzenesulfonic acid hydrazide"},
        {"carbonothioic dihydrazide", "thiocarbonohydrazide"},
        // a counted imine word takes the place of as many carbonyl oxygens (a quinone diimine), the
        // amines after a parent's ylidene forms bond doubly (the namer's form of several imines)
        {"1,4-benzoquinone diimine", "cyclohexa-2,5-diene-1,4-diimine"},
        {"N-phenyl-1,4-benzoquinone diimine", "4-(phenylimino)cyclohexa-2,5-dien-1-imine"},
        {"1,4-benzoquinone monoimine", "4-iminocyclohexa-2,5-dien-1-one"},
        {"pentan-2,4-diylidenediamine", "pentane-2,4-diimine"},
        {"cyclohexane-1,4-diylidenediamine", "cyclohexane-1,4-diimine"},
    });
}

// A name of neutral components ("A; compound with B", as the namer writes a molecule of
// uncharged parts) gives each part as its own name does, uncharged, the second drawn to the right
// of the first; a word not read in the second part is placed in the whole name.
TEST(ClassNames, CompoundWithGivesUnchargedComponentsSideBySide) {
    ExpectDescribed({
        {"2-Methyl-benzene-1,4-diamine; compound with sulfuric acid",
         "atoms=C:0:3,C:0:3,C:0:3,C:1:2,C:1:2,C:1:2,C:3:1,N:2:1,N:2:1,O:0:1,O:0:1,O:1:1,O:1:1,S:0:4\tbonds=5/0"},
        {"ethanol compound with water", "atoms=C:2:2,C:3:1,O:1:1,O:2:0\tbonds=0/0"},
        {"ethanol; compound with water; compound with methanol",
         "atoms=C:2:2,C:3:1,C:3:1,O:1:1,O:1:1,O:2:0\tbonds=0/0"},
        // nothing after the joint: the words are not read
        {"ethanol; compound with", "-"},
    });
    std::string message;
    auto molecule = Lexicon().ConvertName("benzene; compound with pyridine", message, true, true, true);
    ASSERT_TRUE(molecule) << message;
    ASSERT_EQ(molecule->GetNA(), 12);
    double benzeneRight = -1e9, pyridineLeft = 1e9;
    for (int16_t i = 0; i < molecule->GetNA(); ++i) {
        const kvAtom* atom = molecule->GetAtom(i);
        if (i < 6) benzeneRight = std::max(benzeneRight, atom->GetX());
        else pyridineLeft = std::min(pyridineLeft, atom->GetX());
    }
    EXPECT_LT(benzeneRight, pyridineLeft);
    EXPECT_EQ(Convert("ethanol; compound with fooo", message), "-");
    EXPECT_EQ(message, "Could not read 'fooo' at character 24");
    std::string many = "water";
    for (int k = 0; k < 20; ++k)
        many += "; compound with water";
    EXPECT_EQ(Convert(many, message), "-");
    EXPECT_EQ(message, "Too many components: at most 16 are read");
}

// One hydrogen label after an alcohol's name without a locant is the hydroxy hydrogen's;
// more labels fill the carbon's hydrogens first.
TEST(ClassNames, OneLabelAfterAnAlcoholIsTheHydroxyHydrogens) {
    ExpectDescribed({
        {"methanol-d", "atoms=C:3:1,H:0:1,O:0:2\tbonds=0/0"},
        {"phenol-d", "atoms=C:0:3,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,H:0:1,O:0:2\tbonds=3/0"},
        {"methanol-d3", "atoms=C:0:4,H:0:1,H:0:1,H:0:1,O:1:1\tbonds=0/0"},
        {"methanol-d4", "atoms=C:0:4,H:0:1,H:0:1,H:0:1,H:0:1,O:0:2\tbonds=0/0"},
    });
}

// A hydrate's water is a component of its own, counted by its multiplier; a
// hemihydrate and a sesquihydrate count their water per two formula units.
TEST(ClassNames, HydratesAndAcidAddendsAreComponents) {
    ExpectDescribed({
        {"copper(II) sulfate pentahydrate",
         "atoms=Cu:0:0+2,O:0:1,O:0:1,O:0:1-1,O:0:1-1,O:2:0,O:2:0,O:2:0,O:2:0,O:2:0,S:0:4\tbonds=2/0"},
        {"calcium chloride dihydrate", "atoms=Ca:0:0+2,Cl:0:0-1,Cl:0:0-1,O:2:0,O:2:0\tbonds=0/0"},
        {"lithium hydroxide monohydrate", "atoms=Li:0:0+1,O:1:0-1,O:2:0\tbonds=0/0"},
        {"calcium sulfate hemihydrate",
         "atoms=Ca:0:0+2,Ca:0:0+2,O:0:1,O:0:1,O:0:1,O:0:1,O:0:1-1,O:0:1-1,O:0:1-1,O:0:1-1,O:2:0,S:0:4,S:0:4"
         "\tbonds=4/0"},
        {"sodium carbonate sesquihydrate",
         "atoms=C:0:3,C:0:3,Na:0:0+1,Na:0:0+1,Na:0:0+1,Na:0:0+1,O:0:1,O:0:1,O:0:1-1,O:0:1-1,O:0:1-1,O:0:1-1,"
         "O:2:0,O:2:0,O:2:0\tbonds=2/0"},
        // The anion word of an acid after a base with no charge written is the neutral acid
        // beside it, as a hydrochloride is.
        {"aniline sulfate", "atoms=C:0:3,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,N:2:1,O:0:1,O:0:1,O:1:1,O:1:1,S:0:4\tbonds=5/0"},
        {"pyridine sulfate", "atoms=C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,N:0:2,O:0:1,O:0:1,O:1:1,O:1:1,S:0:4\tbonds=5/0"},
        {"diethyl sulfate", "atoms=C:2:2,C:2:2,C:3:1,C:3:1,O:0:1,O:0:1,O:0:2,O:0:2,S:0:4\tbonds=2/0"},
        {"sodium sulfate", "atoms=Na:0:0+1,Na:0:0+1,O:0:1,O:0:1,O:0:1-1,O:0:1-1,S:0:4\tbonds=2/0"},
        // Chloral hydrate is the gem-diol.
        {"chloral hydrate", "atoms=C:0:4,C:1:3,Cl:0:1,Cl:0:1,Cl:0:1,O:1:1,O:1:1\tbonds=0/0"},
    });
}

// Cations and anions by their parent hydride names (phosphonium, sulfonium,
// iodonium, hydrazinium, azanide, sulfanide), the retained aromatic cations
// (pyrylium, flavylium, tropylium) and the ylium ending, whose group's free
// valence becomes the charge.
TEST(ClassNames, IonsByTheirParentHydrideAndRetainedNames) {
    ExpectDescribed({
        {"methyltriphenylphosphonium bromide",
         "atoms=Br:0:0-1,C:0:3,C:0:3,C:0:3,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,"
         "C:1:2,C:1:2,C:1:2,C:1:2,C:3:1,P:0:4+1\tbonds=9/0"},
        {"trimethylsulfoxonium iodide", "atoms=C:3:1,C:3:1,C:3:1,I:0:0-1,O:0:1,S:0:4+1\tbonds=1/0"},
        {"diphenyliodonium chloride",
         "atoms=C:0:3,C:0:3,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,Cl:0:0-1,I:0:2+1"
         "\tbonds=6/0"},
        {"hydrazinium chloride", "atoms=Cl:0:0-1,N:2:1,N:3:1+1\tbonds=0/0"},
        {"pyrylium", "atoms=C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,O:0:2+1\tbonds=3/0"},
        {"flavylium chloride",
         "atoms=C:0:3,C:0:3,C:0:3,C:0:3,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,"
         "Cl:0:0-1,O:0:2+1\tbonds=8/0"},
        {"tropylium tetrafluoroborate",
         "atoms=B:0:4-1,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2+1,F:0:1,F:0:1,F:0:1,F:0:1\tbonds=3/0"},
        {"methylium", "atoms=C:3:0+1\tbonds=0/0"},
        {"acetylium", "atoms=C:0:2+1,C:3:1,O:0:1\tbonds=1/0"},
        {"2-methylpropan-2-ylium", "atoms=C:0:3+1,C:3:1,C:3:1,C:3:1\tbonds=0/0"},
        {"4H-chromen-4-ylium", "atoms=C:0:3,C:0:3,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2+1,O:0:2\tbonds=4/0"},
        {"azanide", "atoms=N:2:0-1\tbonds=0/0"},
        {"sodium hydrosulfide", "atoms=Na:0:0+1,S:1:0-1\tbonds=0/0"},
        {"phenylmethanide", "atoms=C:0:3,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:2:1-1\tbonds=3/0"},
        // Three halides after a cation of charge 1 are the trihalide ion; after a metal of
        // charge 3 or a nonmetal, three halides.
        {"potassium triiodide", "atoms=I:0:1,I:0:1,I:0:2-1,K:0:0+1\tbonds=0/0"},
        {"aluminium triiodide", "atoms=Al:0:0+3,I:0:0-1,I:0:0-1,I:0:0-1\tbonds=0/0"},
        {"phosphorus triiodide", "atoms=I:0:1,I:0:1,I:0:1,P:0:3\tbonds=0/0"},
        {"2,6-dimethylpyranylium", "atoms=C:0:3,C:0:3,C:1:2,C:1:2,C:1:2,C:3:1,C:3:1,O:0:2+1\tbonds=3/0"},
        // The aminium and diazonium endings.
        {"methanaminium", "atoms=C:3:1,N:3:1+1\tbonds=0/0"},
        {"N,N,N-trimethylmethanaminium chloride", "atoms=C:3:1,C:3:1,C:3:1,C:3:1,Cl:0:0-1,N:0:4+1\tbonds=0/0"},
        {"ethane-1,2-diaminium dichloride",
         "atoms=C:2:2,C:2:2,Cl:0:0-1,Cl:0:0-1,N:3:1+1,N:3:1+1\tbonds=0/0"},
        {"benzenediazonium chloride",
         "atoms=C:0:3,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,Cl:0:0-1,N:0:1,N:0:2+1\tbonds=3/1"},
    });
    ExpectAlike({
        {"triphenylmethylium", "tritylium"},
        {"2-phenylchromenylium", "flavylium"},
        {"1-benzopyrylium", "chromenylium"},
        {"benzenaminium", "anilinium"},
    });
}

// A metal written last after an acid stands for its salt, as if "salt"
// followed; after a parent without acid hydrogens it is not a salt.
TEST(ClassNames, ALastMetalWordImpliesTheSalt) {
    ExpectDescribed({
        {"acetic acid sodium", "atoms=C:0:3,C:3:1,Na:0:0+1,O:0:1,O:0:1-1\tbonds=1/0"},
        {"acetic acid sodium salt", "atoms=C:0:3,C:3:1,Na:0:0+1,O:0:1,O:0:1-1\tbonds=1/0"},
        {"benzene sodium", "-"},
    });
}

// A hydrogen label takes the hydrogens it names, and no more than the part
// has; a label it cannot place is left over and the name is refused.
TEST(ClassNames, HydrogenLabelsReplaceHydrogens) {
    ExpectDescribed({
        {"ethane-d6", "atoms=C:0:4,C:0:4,H:0:1,H:0:1,H:0:1,H:0:1,H:0:1,H:0:1\tbonds=0/0"},
        {"ethane-d3", "atoms=C:0:4,C:3:1,H:0:1,H:0:1,H:0:1\tbonds=0/0"},
        {"ethane-d7", "-"},
        {"methane-d", "atoms=C:3:1,H:0:1\tbonds=0/0"},
    });
}

// The hydroperoxide ending peroxol (descriptions of the reference
// converter's structures).
TEST(ClassNames, PeroxolIsTheHydroperoxide) {
    ExpectDescribed({
        {"Cyclohexaneperoxol", "atoms=C:1:3,C:2:2,C:2:2,C:2:2,C:2:2,C:2:2,O:0:2,O:1:1\tbonds=0/0"},
        {"2-Methylpropane-2-peroxol", "atoms=C:0:4,C:3:1,C:3:1,C:3:1,O:0:2,O:1:1\tbonds=0/0"},
    });
}

// Isothiourea and isourea: 1 the amino nitrogen, 2 the chalcogen, 3 the
// imino nitrogen (descriptions of the reference converter's structures).
TEST(ClassNames, IsoureaLocantsNameItsAtoms) {
    ExpectDescribed({
        {"2-Decyl-1-phenyl-isothiourea",
         "atoms=C:0:3,C:0:3,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:2:2,C:2:2,C:2:2,C:2:2,C:2:2,C:2:2,C:2:2,C:2:2,C:2:2,"
         "C:3:1,N:1:1,N:1:2,S:0:2\tbonds=4/0"},
        {"2-Methyl-isourea", "atoms=C:0:3,C:3:1,N:1:1,N:2:1,O:0:2\tbonds=1/0"},
    });
}

// Class words that find nothing to join: the word alone, or after a word
// it cannot take.
TEST(ClassNames, LoneClassWordsAreNotJoined) {
    ExpectDescribed({
        {"chloride", "atoms=Cl:0:0-1\tbonds=0/0"},
        {"oxime", "-"},
        {"diethyl", "-"},
        {"sodium potassium", "-"},
        {"acetone oxime oxime", "-"},
    });
}

// A counted alkyl group before a last amine word stands on the nitrogen:
// no more groups than the nitrogen has hydrogens, none after a locant.
TEST(ClassNames, CountedAlkylGroupsStandOnTheAmine) {
    ExpectDescribed({
        {"tetramethylamine", "-"},
        {"dimethylamine", "atoms=C:3:1,C:3:1,N:1:2\tbonds=0/0"},
        {"2,2-dimethylpropan-1-amine", "atoms=C:0:4,C:2:2,C:3:1,C:3:1,C:3:1,N:2:1\tbonds=0/0"},
    });
}

// An ylene's two free valences stand where its locants say, else at its
// first two atoms (a lone ylene is then its alkene) or at both chain ends
// (trimethylene); free valences nothing takes are radical centres.
TEST(ClassNames, YlenesAreFreeWhereTheirLocantsSay) {
    ExpectDescribed({
        {"propylene", "atoms=C:1:2,C:2:1,C:3:1\tbonds=1/0"},
        // Alone, the ylene's two free valences are open: the name is refused.
        {"1,3-propylene", "-"},
        {"trimethylene", "-"},
        {"1,3-propylene dichloride", "atoms=C:2:2,C:2:2,C:2:2,Cl:0:1,Cl:0:1\tbonds=0/0"},
        {"1,5-propylene", "-"},
    });
}

// Carbonyl ligands of the one metal of a name are carbon monoxide
// components beside it; with two metals none is placed.
TEST(ClassNames, CarbonylLigandsStandBesideTheMetal) {
    ExpectDescribed({
        {"nickel tetracarbonyl", "atoms=C:0:1,C:0:1,C:0:1,C:0:1,Ni:0:0,O:0:1,O:0:1,O:0:1,O:0:1\tbonds=4/0"},
        {"iron pentacarbonyl",
         "atoms=C:0:1,C:0:1,C:0:1,C:0:1,C:0:1,Fe:0:0,O:0:1,O:0:1,O:0:1,O:0:1,O:0:1\tbonds=5/0"},
        {"nickel iron tetracarbonyl", "-"},
    });
}

// A locant written between two parents names an atom of the first one;
// one it lacks is reported, not dropped.
TEST(ClassNames, LocantsBetweenParentsNameTheFirst) {
    for (const char* name : {"benzene 7-phenol", "methane 2-ethanol", "glycerol 4-phosphate"}) {
        std::string message;
        EXPECT_EQ(Convert(name, message), "-") << name;
        EXPECT_EQ(message, "No such locant: Could not identify locant") << name;
    }
}

// Without locants an ester of a polyol needs one acid unit for each
// hydroxy group; fewer leave the name refused, not a guessed isomer. An
// alcohol with one hydroxy group takes an anion written once (ethanol
// acetate is ethyl acetate).
TEST(ClassNames, CountedEstersTakeEveryHydroxyGroup) {
    ExpectDescribed({
        {"glycerol diacetate", "-"},
        {"glycerol acetate", "-"},
        {"ethanol acetate", "atoms=C:0:3,C:2:2,C:3:1,C:3:1,O:0:1,O:0:2\tbonds=1/0"},
        {"phenol benzoate",
         "atoms=C:0:3,C:0:3,C:0:3,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,O:0:1,O:0:2\tbonds=7/0"},
    });
}

// Ring assemblies join their rings where the name says: o-, m- and
// p-terphenyl at neighbouring, 1,3 and 1,4 atoms of the middle ring, the
// bipyridines next to (2,2') or opposite (4,4') each ring nitrogen.
TEST(ClassNames, RingAssembliesJoinAtTheirPositions) {
    const struct {
        const char* name;
        int element; // the atom whose distance to each joined atom is checked
        int distance;
    } cases[] = {
        {"o-terphenyl", 0, 1}, {"m-terphenyl", 0, 2}, {"p-terphenyl", 0, 3},
        {"2,2'-bipyridine", 7, 1}, {"4,4'-bipyridine", 7, 3},
    };
    for (const auto& c : cases) {
        std::string message;
        auto molecule = Lexicon().ConvertName(c.name, message, true, true, true);
        ASSERT_TRUE(molecule) << c.name << ": " << message;
        const kvCTab& table = *molecule->GetCTab();
        // The joined atoms: ring carbons with three ring neighbours.
        std::vector<int16_t> joined;
        for (int16_t i = 0; i < molecule->GetNA(); ++i)
            if (table.NumNeighbours(i) == 3) joined.push_back(i);
        if (c.element == 0) {
            // Pairs of joined atoms that far apart: the middle ring's pair
            // and, at distance 1, also the two bonds to the outer rings.
            int found = 0;
            for (size_t i = 0; i < joined.size(); ++i)
                for (size_t j = i + 1; j < joined.size(); ++j)
                    found += Distance(table, joined[i], joined[j]) == c.distance;
            EXPECT_EQ(joined.size(), 4u) << c.name;
            EXPECT_EQ(found, c.distance == 1 ? 3 : 1) << c.name;
            continue;
        }
        ASSERT_EQ(joined.size(), 2u) << c.name;
        for (int16_t atom : joined) {
            int nearest = 99;
            for (int16_t i = 0; i < molecule->GetNA(); ++i)
                if (molecule->GetAtom(i)->GetType() == c.element) nearest = std::min(nearest, Distance(table, atom, i));
            EXPECT_EQ(nearest, c.distance) << c.name;
        }
    }
}

// An anhydride word joins the acid groups named before it through one
// oxygen: two molecules of a monoacid, two acids, or an acid's own groups
// in a ring (twice for a dianhydride); the acids of inorganic anhydrides
// (oxides) are not joined.
TEST(ClassNames, AnhydridesJoinAcidGroupsThroughOneOxygen) {
    ExpectDescribed({
        {"propanoic anhydride", "atoms=C:0:3,C:0:3,C:2:2,C:2:2,C:3:1,C:3:1,O:0:1,O:0:1,O:0:2\tbonds=2/0"},
        {"acetic formic anhydride", "atoms=C:0:3,C:1:2,C:3:1,O:0:1,O:0:1,O:0:2\tbonds=2/0"},
        {"pyromellitic dianhydride",
         "atoms=C:0:3,C:0:3,C:0:3,C:0:3,C:0:3,C:0:3,C:0:3,C:0:3,C:1:2,C:1:2,O:0:1,O:0:1,O:0:1,O:0:1,O:0:2,O:0:2"
         "\tbonds=7/0"},
        {"sulfuric anhydride", "-"},
        {"acetic formic propanoic anhydride", "-"},
        {"anhydride", "-"},
    });
    // The ring of a cyclic anhydride closes between the two acid carbons.
    std::string message;
    auto molecule = Lexicon().ConvertName("glutaric anhydride", message, false, true, true);
    ASSERT_TRUE(molecule) << message;
    EXPECT_EQ(molecule->GetNB() - molecule->GetNA() + 1, 1);
}

// A lactone closes its ring on the atom its locant names (of two, the
// second; none: the chain end), never on the acid carbon itself.
TEST(ClassNames, LactonesCloseOnTheirLocant) {
    const char* butanolide = "atoms=C:0:3,C:2:2,C:2:2,C:2:2,O:0:1,O:0:2\tbonds=1/0";
    ExpectDescribed({
        {"butan-4-olide", butanolide},
        {"butane-1,4-olide", butanolide},
        {"butanolide", butanolide},
        {"pentan-4-olide", "atoms=C:0:3,C:1:3,C:2:2,C:2:2,C:3:1,O:0:1,O:0:2\tbonds=1/0"},
        {"butan-1-olide", "-"},
        {"butan-7-olide", "-"},
    });
}

// The -ic and -ous names of a metal give its higher and lower state, as the
// Roman numerals do.
TEST(ClassNames, IcAndOusMetalsTakeTheirStates) {
    ExpectAlike({{"ferric chloride", "iron(III) chloride"},
                 {"ferrous sulfate", "iron(II) sulfate"},
                 {"cuprous oxide", "copper(I) oxide"},
                 {"stannic chloride", "tin(IV) chloride"}});
}

// A one-atom bridge prefix on a chain bonds its atom to the two atoms its
// locants name (an epoxide ring); one atom twice, or a missing locant, is
// refused.
TEST(ClassNames, OneAtomBridgePrefixesCloseChainRings) {
    ExpectDescribed({
        {"1,2-epoxybutane", "atoms=C:1:3,C:2:2,C:2:2,C:3:1,O:0:2\tbonds=0/0"},
        {"1,1-epoxybutane", "-"},
        {"1,5-epoxybutane", "-"},
    });
}

// Numbers before an oxide word after a parent name the atoms that take the
// oxygens: a nitrogen as N+ O-, a sulfide sulfur as S=O and then O=S=O. A
// number naming an atom that cannot take one, or fewer numbers than oxygens,
// is refused.
TEST(ClassNames, NumberedOxidesOxidiseTheirAtoms) {
    ExpectAlike({{"pyridine 1-oxide", "pyridine N-oxide"},
                 {"4-methylmorpholine 4-oxide", "N-methylmorpholine N-oxide"},
                 {"thiane 1-oxide", "1lambda4-thiane-1-one"},
                 {"thiane 1,1-dioxide", "1lambda6-thiane-1,1-dione"}});
    ExpectDescribed({
        {"pyridine 2-oxide", "-"},
        {"pyridine 1,1-dioxide", "-"},
        {"pyridine 1,2-dioxide", "-"},
        {"thiane 1,1,1-trioxide", "-"},
        {"pyrazine 1-dioxide", "-"},
        {"pyridine 7-oxide", "-"},
    });
}

// No atom from boron to fluorine takes more than four bonds: a name that
// would give one more is refused, the element named; four groups on the
// three hydrogens of acetyl are one too many.
TEST(ClassNames, AtomsBeyondFourBondsAreRefused) {
    for (const auto& [name, message] : std::initializer_list<std::pair<const char*, const char*>>{
             {"tetrachloroacetyl chloride", "Parse error: Too many bonds to a C atom"},
             {"trichloroacetyl chloride", ""},
         }) {
        std::string said;
        auto molecule = Lexicon().ConvertName(name, said, true, true, true);
        EXPECT_EQ(said, message) << name;
        EXPECT_EQ(molecule == nullptr, *message != 0) << name;
    }
}

// A class word after an acid takes the place of one acid hydroxy group a
// count: more words than the acid has hydroxy groups refuse the name, and
// a word after a name that is no acid keeps its usual reading.
TEST(ClassNames, ClassWordsAfterAnAcidTakeItsHydroxyGroups) {
    const struct {
        const char* name;
        const char* message;
    } refused[] = {
        {"acetic acid triamide", "Parse error: 3 amide groups named for an acid with 1 hydroxy group"},
        {"phthalic acid trichloride", "Parse error: 3 chloride groups named for an acid with 2 hydroxy groups"},
        {"acetic acid dihydrazide", "Parse error: 2 hydrazide groups named for an acid with 1 hydroxy group"},
    };
    for (const auto& c : refused) {
        std::string message;
        EXPECT_EQ(Convert(c.name, message), "-") << c.name;
        EXPECT_EQ(message, c.message) << c.name;
    }
    ExpectDescribed({
        {"glycolic acid chloride", "atoms=C:0:3,C:2:2,Cl:0:1,O:0:1,O:1:1\tbonds=1/0"},
        {"ethyl chloride", "atoms=C:2:2,C:3:1,Cl:0:1\tbonds=0/0"},
    });
    // The hydrazide and the anilide take the hydroxy group's place as the
    // amide does.
    ExpectAlike({
        {"acetic acid hydrazide", "acethydrazide"},
        {"benzoic acid hydrazide", "benzohydrazide"},
        {"acetic acid anilide", "acetanilide"},
        {"benzoic acid anilide", "benzanilide"},
        {"hexanoic acid hydrazide", "hexanehydrazide"},
    });
    // Groups before the hydrazide are the hydrazine's, and the acid takes the
    // first of its nitrogens that keeps a hydrogen, as the reference
    // converter reads them.
    ExpectDescribed({
        {"acetic acid isopropylidene-hydrazide", "atoms=C:0:3,C:0:3,C:3:1,C:3:1,C:3:1,N:0:2,N:1:2,O:0:1\tbonds=2/0"},
        {"acetic acid methylhydrazide", "atoms=C:0:3,C:3:1,C:3:1,N:0:3,N:2:1,O:0:1\tbonds=1/0"},
    });
    // Groups with N locants before the acid's name are on the amide's
    // nitrogens, N the first amide's and N' the second's.
    ExpectAlike({
        {"N-methyl-4-nitro-benzoic acid amide", "N-methyl-4-nitrobenzamide"},
        {"N,N-dimethyl-4-nitro-benzoic acid amide", "N,N-dimethyl-4-nitrobenzamide"},
        {"N,N'-dimethyl-succinic acid diamide", "N,N'-dimethylbutanediamide"},
        {"N-ethyl-N'-methyl-succinic acid diamide", "N-ethyl-N'-methylbutanediamide"},
        {"N,N,N',N'-tetramethyl-succinic acid diamide", "N,N,N',N'-tetramethylbutanediamide"},
        {"N-methyl-phthalic acid diamide", "N-methylbenzene-1,2-dicarboxamide"},
        {"N,N'-Dihexyl-5-(2-sulfanyl-acetylamino)-benzene-1,3-dicarboxylic acid diamide",
         "N,N'-dihexyl-5-[(sulfanylacetyl)amino]benzene-1,3-dicarboxamide"},
    });
    // The amide's nitrogen is the amine word's, not one of its groups' that has hydrogens too.
    ExpectAlike({
        {"Acetic acid [2-(methylamino)-ethyl]-amide", "N-[2-(methylamino)ethyl]acetamide"},
        {"Acetic acid [2-(propylcarbamoyl)-ethyl]-amide", "N-[3-(propylamino)-3-oxopropyl]acetamide"},
        {"Acetic acid (2-acetylamino-ethyl)-amide", "N,N'-ethane-1,2-diyldiacetamide"},
    });
}

// The class word radical after a group, a whole word or one made with the
// yl ending: the atom of the free valence keeps one unpaired electron and no
// hydrogen in its place.
TEST(ClassNames, RadicalWordsLeaveTheGroupsElectronUnpaired) {
    const struct {
        const char* name;
        const char* described;
        int carbon; // the radical centre: its index in the molecule
    } cases[] = {
        {"methyl radical", "atoms=C:3:0\tbonds=0/0", 0},
        {"tert-butyl radical", "atoms=C:0:3,C:3:1,C:3:1,C:3:1\tbonds=0/0", 0},
        {"propan-2-yl radical", "atoms=C:1:2,C:3:1,C:3:1\tbonds=0/0", 1},
        {"benzyl radical", "atoms=C:0:3,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:2:1\tbonds=3/0", 0},
        {"hydroxyl radical", "atoms=O:1:0\tbonds=0/0", 0},
    };
    for (const auto& c : cases) {
        std::string message;
        auto molecule = Lexicon().ConvertName(c.name, message, true, true, true);
        ASSERT_TRUE(molecule) << c.name << ": " << message;
        EXPECT_EQ(DescribeMolecule(*molecule, true), c.described) << c.name;
        EXPECT_EQ(molecule->GetAtom(static_cast<int16_t>(c.carbon))->GetRadical(), 1) << c.name;
        EXPECT_EQ(message, "") << c.name;
    }
    std::string message;
    EXPECT_FALSE(Lexicon().ConvertName("radical", message, true, true, true));
}

// An imine after an ylene closes the ring through its nitrogen, the older
// names of the saturated nitrogen rings; after any other parent it is the
// imine ending, a doubly bonded nitrogen.
TEST(ClassNames, IminesAfterYlenesCloseTheRing) {
    ExpectAlike({
        {"ethylenimine", "aziridine"},
        {"ethylene imine", "aziridine"},
        {"propyleneimine", "2-methylaziridine"},
        {"trimethyleneimine", "azetidine"},
        {"tetramethyleneimine", "pyrrolidine"},
        {"pentamethylenimine", "piperidine"},
        {"hexamethyleneimine", "azepane"},
        {"N-methylpentamethyleneimine", "1-methylpiperidine"},
        {"cyclohexanimine", "cyclohexanone imine"},
    });
    ExpectDescribed({
        {"propan-2-imine", "atoms=C:0:3,C:3:1,C:3:1,N:1:1\tbonds=1/0"},
        {"butane-2,3-diimine", "atoms=C:0:3,C:0:3,C:3:1,C:3:1,N:1:1,N:1:1\tbonds=2/0"},
    });
}

// A doubly bonded group ending after a divalent group takes its free
// valences, and a hydrogen where the valence is single.
TEST(ClassNames, DoublyBondedEndingsTakeTheFreeValences) {
    ExpectAlike({
        {"methyleneimine", "methanimine"},
        {"ethylene diimine", "ethane-1,2-diimine"},
        {"ethylene dione", "glyoxal"},
    });
}

// The grade word of a salt of a polybasic acid counts the metal equivalents;
// the other acid positions keep their hydrogen.
TEST(ClassNames, GradeWordsCountTheMetalEquivalents) {
    ExpectAlike({
        {"sodium phosphate monobasic", "sodium dihydrogen phosphate"},
        {"sodium phosphate dibasic", "disodium hydrogen phosphate"},
        {"sodium phosphate tribasic", "trisodium phosphate"},
        {"potassium phosphate dibasic", "dipotassium hydrogen phosphate"},
        {"ammonium phosphate dibasic", "diammonium hydrogen phosphate"},
        {"sodium carbonate monobasic", "sodium hydrogen carbonate"},
    });
    ExpectDescribed({
        {"calcium phosphate dibasic", "atoms=Ca:0:0+2,O:0:1,O:0:1-1,O:0:1-1,O:1:1,P:0:4\tbonds=1/0"},
        {"sodium phosphate tetrabasic", "-"},
        {"basic", "-"},
    });
}

// One group without a multiplier before an ortho ester names all of its
// ester groups; a written count is kept.
TEST(ClassNames, OrthoEstersTakeTheGroupOnEveryOxygen) {
    ExpectAlike({
        {"ethyl orthoformate", "triethyl orthoformate"},
        {"methyl orthoacetate", "trimethyl orthoacetate"},
    });
    ExpectDescribed({
        {"diethyl orthoformate", "atoms=C:1:3,C:2:2,C:2:2,C:3:1,C:3:1,O:0:2,O:0:2,O:1:1\tbonds=0/0"},
    });
}

// The salt word after an acid and its cation: a base before it takes the
// acid's proton on its nitrogen, groups before a cation that it has room for
// stay on it, ions already paired need no more, and the acid gives up its
// acid protons first, then a terminal oxygen's, then (having neither) an NH.
// "salt of" names the acid after the cation.
TEST(ClassNames, SaltWordsNeutraliseTheAcidBeforeOrAfterThem) {
    ExpectAlike({
        {"acetic acid pyridine salt", "pyridinium acetate"},
        {"benzoic acid triethylamine salt", "triethylammonium benzoate"},
        {"acetic acid tetramethyl ammonium salt", "tetramethylammonium acetate"},
        {"tetramethylammonium acetate salt", "tetramethylammonium acetate"},
        {"phenol sodium salt", "sodium phenoxide"},
        {"oxalic acid sodium salt", "sodium hydrogen oxalate"},
        {"oxalic acid disodium salt", "disodium oxalate"},
        {"sodium salt of acetic acid", "sodium acetate"},
        {"disodium salt of oxalic acid", "disodium oxalate"},
    });
    ExpectDescribed({
        {"saccharin sodium salt",
         "atoms=C:0:3,C:0:3,C:0:3,C:1:2,C:1:2,C:1:2,C:1:2,N:0:2-1,Na:0:0+1,O:0:1,O:0:1,O:0:1,S:0:4\tbonds=6/0"},
        {"sodium salt", "-"},
        {"acetic acid sodium salt of", "-"},
    });
}

// Whole-structure prefixes keep their mark in the parent's text, and an
// assembly's text its join locants.
TEST(ClassNames, AssemblyAndChainPrefixesStayInTheParentsText) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"n-hexane", "n-hexane"},
        {"perfluorohexane", "perfluoro-hexane"},
        {"o-terphenyl", "o-terphenyl"},
        {"2,2'-bipyridine", "2,2'-bipyridine"},
    };
    for (const auto& c : cases) {
        nomTree tree = Lexicon().Parse(c.name);
        tree.JoinLexiconPhrases();
        tree.Transform();
        ASSERT_TRUE(tree.root) << c.name;
        EXPECT_FALSE(tree.root->next) << c.name;
        EXPECT_EQ(tree.root->name, c.text) << c.name;
    }
}

// Bridge words written together make one bridge between the two locants
// (an -O-CH2- bridge for epoxymethano), not two bridges or a refused name.
TEST(ClassNames, BridgeWordsWrittenTogetherMakeOneBridge) {
    ExpectDescribed({
        {"1,4-dihydro-1,4-epoxymethanonaphthalene",
         "atoms=C:0:3,C:0:3,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:3,C:1:3,C:2:2,O:0:2\tbonds=4/0"},
    });
}

// A counted linking atom before counted parents is a chain of its units with
// one bond at each end (a trisulfide, not a branched sulfur); a ylene locant
// its ring lacks is refused.
TEST(ClassNames, CountedLinkingAtomsMakeAChain) {
    ExpectDescribed({
        {"2,2'-trithiodiethanol", "atoms=C:2:2,C:2:2,C:2:2,C:2:2,O:1:1,O:1:1,S:0:2,S:0:2,S:0:2\tbonds=0/0"},
        {"1,7-phenylenediamine", "-"},
    });
}

// A group with two free valences before a parent counted twice bonds each
// copy at the copy's own site (the acid oxygen of an anion), not at one of
// its hydrogens; so does a methylene group, whose one double free valence
// carries both copies. Written once without a count, the anion stands for
// both ends (ethylene nitrate is the dinitrate).
TEST(ClassNames, GroupsBeforeCountedAnionsBondAtTheirSites) {
    ExpectDescribed({
        {"methylene diacetate", "atoms=C:0:3,C:0:3,C:2:2,C:3:1,C:3:1,O:0:1,O:0:1,O:0:2,O:0:2\tbonds=2/0"},
        {"methylene dinitrate", "atoms=C:2:2,N:0:3+1,N:0:3+1,O:0:1,O:0:1,O:0:1-1,O:0:1-1,O:0:2,O:0:2\tbonds=2/0"},
        {"ethylene nitrate", "atoms=C:2:2,C:2:2,N:0:3+1,N:0:3+1,O:0:1,O:0:1,O:0:1-1,O:0:1-1,O:0:2,O:0:2\tbonds=2/0"},
        {"ethylene diacetate", "atoms=C:0:3,C:0:3,C:2:2,C:2:2,C:3:1,C:3:1,O:0:1,O:0:1,O:0:2,O:0:2\tbonds=2/0"},
        {"1,4-phenylene diacetate",
         "atoms=C:0:3,C:0:3,C:0:3,C:0:3,C:1:2,C:1:2,C:1:2,C:1:2,C:3:1,C:3:1,O:0:1,O:0:1,O:0:2,O:0:2\tbonds=5/0"},
        {"ethylene dinitrate", "atoms=C:2:2,C:2:2,N:0:3+1,N:0:3+1,O:0:1,O:0:1,O:0:1-1,O:0:1-1,O:0:2,O:0:2\tbonds=2/0"},
        {"propane-1,2-diyl diacetate",
         "atoms=C:0:3,C:0:3,C:1:3,C:2:2,C:3:1,C:3:1,C:3:1,O:0:1,O:0:1,O:0:2,O:0:2\tbonds=2/0"},
    });
}

// Neutral ligands before a metal stand beside it, one component a count, with
// no bond drawn; the metal keeps its charge for the anion after it.
TEST(ClassNames, LigandsBeforeAMetalAreItsComponents) {
    ExpectDescribed({
        {"pyridine palladium", "atoms=C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,N:0:2,Pd:0:0\tbonds=3/0"},
        {"tetrakis(acetonitrile)copper(I) hexafluorophosphate",
         "atoms=C:0:2,C:0:2,C:0:2,C:0:2,C:3:1,C:3:1,C:3:1,C:3:1,Cu:0:0+1,F:0:1,F:0:1,F:0:1,F:0:1,F:0:1,F:0:1,N:0:1,N:0:1,"
         "N:0:1,N:0:1,P:0:6-1\tbonds=0/4"},
        {"tetrakis(pyridine)copper(II) sulfate",
         "atoms=C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,C:1:2,"
         "C:1:2,C:1:2,Cu:0:0+2,N:0:2,N:0:2,N:0:2,N:0:2,O:0:1,O:0:1,O:0:1-1,O:0:1-1,S:0:4\tbonds=14/0"},
    });
}

// The acid-derived names number their chain from the nitrile, aldehyde or
// acid carbon, as the systematic parent does; an azo link written without
// locants bonds next to the nitrile, not at a methyl group.
TEST(ClassNames, AcidDerivedNamesTakeTheSystematicLocants) {
    ExpectAlike({
        {"2-methylpropionitrile", "2-methylpropanenitrile"},
        {"3-chloropropionitrile", "3-chloropropanenitrile"},
        {"2-hydroxyisobutyronitrile", "2-hydroxy-2-methylpropanenitrile"},
        {"4-chlorobutyronitrile", "4-chlorobutanenitrile"},
        {"2-bromopropionaldehyde", "2-bromopropanal"},
        {"2-methylbutyraldehyde", "2-methylbutanal"},
        {"2-hydroxyisobutyraldehyde", "2-hydroxy-2-methylpropanal"},
        {"2-bromoisobutyric acid", "2-bromo-2-methylpropanoic acid"},
        {"3-hydroxyisovaleric acid", "3-hydroxy-3-methylbutanoic acid"},
        {"6-aminocaproic acid", "6-aminohexanoic acid"},
        {"2-bromoisobutyryl bromide", "2-bromo-2-methylpropanoyl bromide"},
        {"5-chlorovaleryl chloride", "5-chloropentanoyl chloride"},
        {"ethyl 2-bromoisobutyrate", "ethyl 2-bromo-2-methylpropanoate"},
        {"2-chloroacrylonitrile", "2-chloroprop-2-enenitrile"},
        {"3-methylcrotonaldehyde", "3-methylbut-2-enal"},
        {"4-bromocrotonic acid", "(E)-4-bromobut-2-enoic acid"},
        {"3-chloropivaloyl chloride", "3-chloro-2,2-dimethylpropanoyl chloride"},
        {"azobisisobutyronitrile", "2,2'-azobis(2-methylpropanenitrile)"},
        {"2,2'-azobis(2-methylpropionitrile)", "2,2'-azobis(2-methylpropanenitrile)"},
    });
}

// The Greek letter of a lactam is read with its retained name.
TEST(ClassNames, GreekLettersNameTheLactamRing) {
    ExpectAlike({{"epsilon-caprolactam", "azepan-2-one"}, {"epsilon caprolactam", "caprolactam"}});
}

// Monoxide after an alkene is its epoxide, as oxide is; the binary oxides
// keep their own structures.
TEST(ClassNames, MonoxideIsOneOxygen) {
    ExpectAlike({
        {"styrene monoxide", "styrene oxide"},
        {"butadiene monoxide", "2-ethenyloxirane"},
        {"4-vinylcyclohexene monoxide", "4-vinylcyclohexene oxide"},
        {"dinitrogen monoxide", "nitrous oxide"},
    });
    std::string message;
    EXPECT_EQ(Convert("carbon monoxide", message), "atoms=C:0:1-1,O:0:1+1\tbonds=0/1") << message;
    EXPECT_EQ(Convert("nitrogen monoxide", message), "atoms=N:0:1,O:0:1\tbonds=1/0") << message;
    auto nitrogen = Lexicon().ConvertName("nitrogen monoxide", message, true, true, true);
    ASSERT_TRUE(nitrogen) << message;
    EXPECT_EQ(nitrogen->GetAtom(0)->GetRadical(), 1) << "nitrogen monoxide keeps its unpaired electron";
}
