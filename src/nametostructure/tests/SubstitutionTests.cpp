// Substituent prefixes on parents of the shipped lexicon and the completion
// of the last node: locants that name no atom, default positions, radicals
// of lone free valences and diatomic elements.
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/tests/LabelledGraph.h"

namespace {

nomConverter& Lexicon() {
    static nomConverter converter;
    if (!converter.IsLoaded()) {
        EXPECT_TRUE(converter.LoadLexicon(SKELVANE_NTS_LEXICON));
    }
    return converter;
}

int CountElement(const kvMolecule& m, int element) {
    int n = 0;
    for (int16_t i = 0; i < m.GetNA(); ++i)
        n += m.GetAtom(i)->GetType() == element;
    return n;
}

// Whether two names convert to one structure (as labelled graphs).
::testing::AssertionResult SameAs(const char* written, const char* meant) {
    std::string message;
    auto one = Lexicon().ConvertName(written, message, true, true, true);
    if (!one) return ::testing::AssertionFailure() << written << ": " << message;
    auto other = Lexicon().ConvertName(meant, message, true, true, true);
    if (!other) return ::testing::AssertionFailure() << meant << ": " << message;
    if (!SameStructure(GraphOfMolecule(*one), GraphOfMolecule(*other)))
        return ::testing::AssertionFailure() << written << " is not " << meant;
    return ::testing::AssertionSuccess();
}

struct Written {
    const char* written;
    const char* meant;
};

void ExpectSameAs(std::initializer_list<Written> cases) {
    for (const auto& c : cases)
        EXPECT_TRUE(SameAs(c.written, c.meant));
}

} // namespace

TEST(Substitution, LocantsChooseTheAtom) {
    std::string message;
    // The chlorine of 2-chloropyridine sits on a carbon bonded to the nitrogen.
    auto molecule = Lexicon().ConvertName("2-chloropyridine", message, true, true, true);
    ASSERT_TRUE(molecule) << message;
    const kvCTab* table = molecule->GetCTab();
    int16_t chlorine = -1, nitrogen = -1;
    for (int16_t i = 0; i < molecule->GetNA(); ++i) {
        if (molecule->GetAtom(i)->GetType() == 17) chlorine = i;
        if (molecule->GetAtom(i)->GetType() == 7) nitrogen = i;
    }
    ASSERT_GE(chlorine, 0);
    ASSERT_EQ(table->NumNeighbours(chlorine), 1);
    const int16_t carbon = table->NeighbourAtom(chlorine, 0);
    EXPECT_GE(table->BondBetween(carbon, nitrogen), 0);
    // A locant the parent lacks is not used up: the name stays two words.
    EXPECT_FALSE(Lexicon().ConvertName("7-chloropyridine", message, true, true, true));
    EXPECT_EQ(message, "failure");
    // Two prefixes, and upper case.
    molecule = Lexicon().ConvertName("1-Bromo-4-Chlorobenzene", message, true, true, true);
    ASSERT_TRUE(molecule) << message;
    EXPECT_EQ(CountElement(*molecule, 35), 1);
    EXPECT_EQ(CountElement(*molecule, 17), 1);
}

TEST(Substitution, LoneFreeValencesAndElements) {
    const struct {
        const char* name;
        int atoms;
        int bondOrder; // of the first bond, 0 when none
        int radical;   // of atom 0
    } cases[] = {
        {"methyl radical", 1, 0, 1}, {"nitrogen", 2, 3, 0}, {"oxygen", 2, 2, 0},
        {"chlorine", 2, 1, 0}, {"hydrogen", 2, 1, 0}, {"sodium", 1, 0, 0},
    };
    for (const auto& c : cases) {
        std::string message;
        auto molecule = Lexicon().ConvertName(c.name, message, true, true, true);
        ASSERT_TRUE(molecule) << c.name << ": " << message;
        EXPECT_EQ(message, "") << c.name;
        EXPECT_EQ(molecule->GetNA(), c.atoms) << c.name;
        EXPECT_EQ(molecule->GetNB() ? molecule->GetBond(0)->GetOrder() : 0, c.bondOrder) << c.name;
        EXPECT_EQ(molecule->GetAtom(0)->GetRadical(), c.radical) << c.name;
    }
    // A lone substituent name would leave its free valence open: it is refused, saying so.
    std::string message;
    EXPECT_FALSE(Lexicon().ConvertName("methyl", message, true, true, true));
    EXPECT_EQ(message, "'methyl' names a substituent, not a compound: its structure would have an open valence");
    // The lone metal keeps no hydrogens.
    auto sodium = Lexicon().ConvertName("sodium", message, true, true, true);
    ASSERT_TRUE(sodium);
    EXPECT_EQ(sodium->GetCTab()->TotalHydrogens(0), 0);
}

TEST(Substitution, MultipliersCountTheirWord) {
    std::string message;
    auto molecule = Lexicon().ConvertName("2,4,6-trichlorophenol", message, true, true, true);
    ASSERT_TRUE(molecule) << message;
    EXPECT_EQ(CountElement(*molecule, 17), 3);
    // A multiplier on a word that already has a count.
    EXPECT_FALSE(Lexicon().ConvertName("dibis(chloro)benzene", message, true, true, true));
    EXPECT_EQ(message, "Parse error: Could not interpret doubled repeatcount");
    EXPECT_FALSE(Lexicon().ConvertName("dibis(chloro)benzene", message, true, false, true));
    EXPECT_EQ(message, "failure");
}

TEST(Substitution, SuffixesOnTheirParent) {
    std::string message;
    // The double bond of but-2-ene lies between the two middle carbons.
    auto butene = Lexicon().ConvertName("but-2-ene", message, true, true, true);
    ASSERT_TRUE(butene) << message;
    const kvCTab* table = butene->GetCTab();
    for (int16_t b = 0; b < butene->GetNB(); ++b) {
        const kvBond* bond = butene->GetBond(b);
        if (bond->GetOrder() != 2) continue;
        EXPECT_EQ(table->NumNeighbours(bond->GetAtom1()), 2);
        EXPECT_EQ(table->NumNeighbours(bond->GetAtom2()), 2);
    }
    // A multiplied suffix takes each of its locants.
    auto diol = Lexicon().ConvertName("propane-1,2-diol", message, true, true, true);
    ASSERT_TRUE(diol) << message;
    EXPECT_EQ(CountElement(*diol, 8), 2);
    // A locant the parent lacks: the suffix is not placed by default in its
    // stead, and the locant stays a word of its own.
    EXPECT_FALSE(Lexicon().ConvertName("butan-5-ol", message, true, true, true));
    EXPECT_EQ(message, "failure");
    // An ene with a locant whose next locant does not exist.
    EXPECT_FALSE(Lexicon().ConvertName("but-4-ene", message, true, true, true));
    EXPECT_EQ(message, "No such locant: Could not identify locant '4'");
}

// The oic acid ending puts both oxygens onto a chain end: the acid carbon
// has one carbon neighbour and two oxygens, one of them doubly bonded.
TEST(Substitution, OicAcidsOnTheChainEnds) {
    const struct {
        const char* name;
        int acidCarbons;
    } cases[] = {{"butanoic acid", 1}, {"hexanedioic acid", 2}, {"2-methylpropanoic acid", 1}};
    for (const auto& c : cases) {
        std::string message;
        auto acid = Lexicon().ConvertName(c.name, message, true, true, true);
        ASSERT_TRUE(acid) << c.name << ": " << message;
        const kvCTab* table = acid->GetCTab();
        int acidCarbons = 0;
        for (int16_t a = 0; a < acid->GetNA(); ++a) {
            if (acid->GetAtom(a)->GetType() != 6) continue;
            int oxygens = 0, carbons = 0;
            for (int j = 0; j < table->NumNeighbours(a); ++j)
                (acid->GetAtom(table->NeighbourAtom(a, j))->GetType() == 8 ? oxygens : carbons) += 1;
            if (oxygens == 2) {
                EXPECT_EQ(carbons, 1) << c.name;
                ++acidCarbons;
            }
        }
        EXPECT_EQ(acidCarbons, c.acidCarbons) << c.name;
        EXPECT_EQ(CountElement(*acid, 8), 2 * c.acidCarbons) << c.name;
    }
    // A locant whose atom has too few hydrogens for the group is refused.
    std::string message;
    EXPECT_FALSE(Lexicon().ConvertName("butan-2-oic acid", message, true, true, true));
    EXPECT_EQ(message, "No such locant: Could not identify locant '2'");
}

// A prefix at a nitrogen locant waits for the amine suffix that brings the
// nitrogen; without a nitrogen the locant is still refused.
TEST(Substitution, NitrogenLocantsWaitForTheAmine) {
    std::string message;
    auto amine = Lexicon().ConvertName("N,N-dimethylethanamine", message, true, true, true);
    ASSERT_TRUE(amine) << message;
    const kvCTab* table = amine->GetCTab();
    int nitrogens = 0;
    for (int16_t a = 0; a < amine->GetNA(); ++a) {
        if (amine->GetAtom(a)->GetType() != 7) continue;
        EXPECT_EQ(table->NumNeighbours(a), 3);
        ++nitrogens;
    }
    EXPECT_EQ(nitrogens, 1);
    for (const char* name : {"N-methylethanol", "N-methylethane"}) {
        EXPECT_FALSE(Lexicon().ConvertName(name, message, true, true, true)) << name;
        EXPECT_EQ(message, "failure") << name;
    }
}

// N of hydrazino is the nitrogen that bonds: two groups there besides the bond are too many,
// and are refused rather than moved to the other nitrogen.
TEST(Substitution, FullNamedNitrogenIsRefused) {
    std::string message;
    for (const char* name : {"N,N-dimethylhydrazino-benzene", "(N,N-Dimethyl-hydrazino)-benzene",
                             "N,N,N-trimethylhydrazine"}) {
        EXPECT_FALSE(Lexicon().ConvertName(name, message, true, true, true)) << name;
        EXPECT_EQ(message, "Parse error: Too many groups on nitrogen 'N'") << name;
    }
}

TEST(Qualifiers, GradeAndPurityWordsAreDropped) {
    const struct {
        const char* name;
        int atoms; // heavy atoms of the result, 0 for none
        const char* message;
    } cases[] = {
        // The words dropped are named in a caution.
        {"ethanol 95%", 3, "Caution: Words not used for the structure: 95%"},
        {"ethanol 95 percent", 3, "Caution: Words not used for the structure: 95 percent"},
        {"acetone, tech grade", 4, "Caution: Words not used for the structure: tech grade"},
        {"acetone technical grade", 4, "Caution: Words not used for the structure: technical grade"},
        {"styrene polymer", 0, "Structure cannot currently be generated for polymers: polymer"},
        {"protein", 0, "Structure cannot be generated for biological macromolecules: protein"},
        {"toluene mixture", 0, "Structure cannot be generated for mixtures: mixture"},
    };
    for (const auto& c : cases) {
        std::string message;
        auto molecule = Lexicon().ConvertName(c.name, message, true, false, true);
        EXPECT_EQ(molecule ? molecule->GetNA() : 0, c.atoms) << c.name;
        EXPECT_EQ(message, c.message) << c.name;
    }
    // A grade word joined to the words around it (a mistyped name) goes with
    // them; the walk does not read a word it has removed.
    std::string mistyped;
    const auto garbled = Lexicon().ConvertName("pyridinium atech8rochrom", mistyped, true, false, true);
    EXPECT_TRUE(garbled || !mistyped.empty());
    // Without the qualifier step the words stay and the name is not built.
    std::string message;
    EXPECT_FALSE(Lexicon().ConvertName("ethanol 95%", message, true, false, false));
    EXPECT_EQ(message, "failure");
}

TEST(Substitution, UnprimedRingLocantsOfAnArylKetoneNameTheRing) {
    ExpectSameAs({
        {"2,4-dichloroacetophenone", "1-(2,4-dichlorophenyl)ethanone"},
        {"4-methoxyacetophenone", "1-(4-methoxyphenyl)ethanone"},
        {"3,4-dichloropropiophenone", "1-(3,4-dichlorophenyl)propan-1-one"},
        // Numbers the chain has stay on the chain.
        {"2-bromoacetophenone", "2-bromo-1-phenylethanone"},
        {"4-chlorobutyrophenone", "4-chloro-1-phenylbutan-1-one"},
        {"2-bromo-4'-chloroacetophenone", "2-bromo-1-(4-chlorophenyl)ethanone"},
    });
    // One group on the chain or the ring, the other on the ring: refused.
    std::string message;
    EXPECT_FALSE(Lexicon().ConvertName("2-bromo-4-chloroacetophenone", message, true, true, true));
    EXPECT_EQ(message, "Parse error: Locants without primes name chain and ring positions of acetophenone; "
                       "write the ring's with primes (4')");
}

TEST(Substitution, UnlocantedGroupBeforeAnAlkylGroupOfARingIsItsSubstituent) {
    ExpectSameAs({
        {"chloromethylbenzene", "(chloromethyl)benzene"},
        {"dichloromethylbenzene", "(dichloromethyl)benzene"},
        {"hydroxyethylpiperazine", "2-(piperazin-1-yl)ethanol"},
        {"trimethylsilylmethylbenzene", "benzyltrimethylsilane"},
        {"diethoxyphosphorylmethylbenzene", "diethyl benzylphosphonate"},
        // Two alkyl groups, or a ring group in the middle, stay two groups.
        {"methylethylbenzene", "1-ethyl-2-methylbenzene"},
        {"chlorocyclohexylbenzene", "1-chloro-2-cyclohexylbenzene"},
        // On a chain both stay on the chain (isobutyl chloride).
        {"chloromethylpropane", "1-chloro-2-methylpropane"},
        // A group without a locant on phenol goes on the ring.
        {"methylphenol", "2-methylphenol"},
    });
}

TEST(NProtection, ZBeforeAnAminoAcidIsTheBenzyloxycarbonylGroup) {
    ExpectSameAs({
        {"Z-glycine", "N-Cbz-glycine"},
        {"Z-L-alanine", "N-Cbz-L-alanine"},
        {"Z-glycylglycine", "N-Cbz-glycylglycine"},
        {"Boc-L-phenylalanine", "N-(tert-butoxycarbonyl)-L-phenylalanine"},
    });
    // A Z that configures a double bond stays a configuration.
    EXPECT_TRUE(SameAs("(Z)-but-2-ene", "cis-but-2-ene"));
}

TEST(Substitution, PrimedLocantsAddressTheSecondParent) {
    // The benzoate's locants are primed for the prefix written with primes;
    // the first parent keeps its own.
    ExpectSameAs({{"phenyl 4'-nitrobenzoate", "phenyl 4-nitrobenzoate"},
                  {"4-nitrophenyl 4'-methylbenzoate", "4-nitrophenyl 4-methylbenzoate"},
                  {"2-chloroethyl 2',4'-dichlorobenzoate", "2-chloroethyl 2,4-dichlorobenzoate"}});
    // A parent that has primed locants of its own is addressed by them.
    ExpectSameAs({{"4'-chloroacetanilide", "N-(4-chlorophenyl)acetamide"},
                  {"2-chloroacetanilide", "2-chloro-N-phenylacetamide"}});
    // Primes that name no position of the parent after them are refused.
    std::string message;
    EXPECT_FALSE(Lexicon().ConvertName("phenyl 9'-nitrobenzoate", message, true, true, true));
}

// The suffixes of a ring assembly named on its primed locants wait for the
// assembly; a suffix written with the unit after bi goes on every ring. The
// reference converter does not read the unit forms, so each is compared with
// the assembly named with its suffixes.
TEST(Substitution, SuffixesOfARingAssembly) {
    ExpectSameAs({{"1,1'-bi-2-naphthol", "1,1'-binaphthalene-2,2'-diol"},
                  {"1,1'-bi(naphthalen-2-ol)", "1,1'-binaphthalene-2,2'-diol"},
                  {"2,2'-binaphthol", "1,1'-binaphthalene-2,2'-diol"},
                  {"3,3'-dibromo-1,1'-bi-2-naphthol", "3,3'-dibromo-1,1'-binaphthalene-2,2'-diol"},
                  {"2,2'-bi-1-naphthol", "[2,2'-binaphthalene]-1,1'-diol"},
                  {"1,1'-binaphthyl", "1,1'-binaphthalene"}});
    // A suffix on the assembly's unprimed locant is on one ring only.
    std::string message;
    auto molecule = Lexicon().ConvertName("1,1'-binaphthalen-2-ol", message, true, true, true);
    ASSERT_TRUE(molecule) << message;
    EXPECT_EQ(CountElement(*molecule, 8), 1);
}

// Linking groups written one after another bond in the order written and
// link the parents by the two ends of the chain, one single bond each; the
// reference converter does not read these chains, so each is compared with
// the same structure named plainly (those names agree with it in the corpus).
TEST(Substitution, LinkingGroupsWrittenTogetherMakeOneBridge) {
    ExpectSameAs({
        // peroxy links the groups around it through two oxygens
        {"Benzoylperoxy-phenyl-methanone", "dibenzoyl peroxide"},
        {"2-tert-Butylperoxy-propane", "tert-butyl isopropyl peroxide"},
        // An infix after a bivalent group (methyleneoxy): -CH2-O-.
        {"1,1'-(methyleneoxy)dibenzene", "benzyl phenyl ether"},
        {"1,1'-(oxyethylene)dibenzene", "2-phenylethyl phenyl ether"},
        // The groups after it join the chain too (oxymethyleneoxy: -O-CH2-O-).
        {"1,1'-(oxymethyleneoxy)dibenzene", "methylenedioxydibenzene"},
        {"4,4'-(oxymethyleneoxy)dibenzoic acid", "4,4'-(methylenedioxy)dibenzoic acid"},
        {"4,4'-(oxyethyleneoxy)dibenzoic acid", "4,4'-(ethylenedioxy)dibenzoic acid"},
        {"2,2'-(methyleneoxymethylene)dipyridine", "bis(pyridin-2-ylmethyl) ether"},
        {"1,1'-(ethyleneoxyethylene)dibenzene", "bis(2-phenylethyl) ether"},
        // Carbonyl links by its carbon, in either order of the chain.
        {"4,4'-(carbonyloxy)dibenzoic acid", "4-(4-carboxybenzoyloxy)benzoic acid"},
        {"4,4'-(oxycarbonyl)dibenzoic acid", "4-(4-carboxybenzoyloxy)benzoic acid"},
        {"4,4'-(iminocarbonyl)dibenzoic acid", "4-[(4-carboxybenzoyl)amino]benzoic acid"},
        {"1,1'-(iminocarbonylimino)dibenzene", "1,3-diphenylurea"},
        // A ring between them links by its two positions.
        {"1,1'-(1,4-phenyleneoxy)dibenzene", "4-phenoxybiphenyl"},
        {"4,4'-(4,1-phenyleneoxy)dianiline", "4'-(4-aminophenoxy)biphenyl-4-amine"},
    });
}

// Repeated units of a linking group make a chain with one bond at each end,
// also in brackets and after a group (a one-ended chain gave its first atom
// both bonds).
TEST(Substitution, RepeatedLinkingUnitsMakeAChainWithTwoEnds) {
    ExpectSameAs({
        {"1,1'-(dicarbonyl)dibenzene", "benzil"},
        {"1,1'-(tricarbonyl)dibenzene", "1,3-diphenylpropane-1,2,3-trione"},
        {"1,1'-tricarbonyldibenzene", "1,3-diphenylpropane-1,2,3-trione"},
        {"methyldicarbonylbenzene", "1-phenylpropane-1,2-dione"},
        {"methyldithiomethane", "dimethyl disulfide"},
        {"methyltrithiomethane", "dimethyl trisulfide"},
    });
}

// Thio after a group, or after a parent and a locant of its own, links them as
// oxy does; read as the thio operator it made a thioacid of the parent after it.
TEST(Substitution, ThioAfterAGroupOrAParentLocantLinks) {
    ExpectSameAs({
        {"(naphthalen-2-ylthio)acetic acid", "(naphthalen-2-ylsulfanyl)acetic acid"},
        {"2-(pyridin-2-ylthio)ethanol", "2-(pyridin-2-ylsulfanyl)ethanol"},
        {"(naphthalene-2-thio)acetic acid", "(naphthalen-2-ylsulfanyl)acetic acid"},
        {"4-(pyridine-2-thio)aniline", "4-(pyridin-2-ylsulfanyl)aniline"},
        {"(phenylthio)acetic acid", "(phenylsulfanyl)acetic acid"},
    });
}

// Forms the program's own namer writes, read as the bracketed names they mean.
TEST(Substitution, NamesWithoutBracketsReadAsTheNamerMeansThem) {
    ExpectSameAs({
        // a compound prefix on a hetero atom or on the omega atom of a group
        {"(3-Methoxymethoxy-phenyl)-methanol", "[3-(methoxymethoxy)phenyl]methanol"},
        {"4-Trifluoromethoxy-benzenesulfonamide", "4-(trifluoromethoxy)benzenesulfonamide"},
        {"Ethylsulfanyl-ethene", "(ethylsulfanyl)ethene"},
        // a group on the far atom of a sulfenic ester's prefix, from either side
        {"Ethylsulfanyloxy-ethane", "[(ethylsulfanyl)oxy]ethane"},
        {"Ethylsulfanyloxy-methane", "[(ethylsulfanyl)oxy]methane"},
        {"1-Chloro-4-phenylsulfanyloxy-benzene", "1-chloro-4-[(phenylsulfanyl)oxy]benzene"},
        {"2-Phenoxysulfanyl-ethanol", "2-[(phenoxy)sulfanyl]ethanol"},
        {"(2-Chloro-vinyl)-phosphonic acid diethyl ester", "diethyl (2-chloroethenyl)phosphonate"},
        {"4-methylcarbamoylbenzoic acid", "4-(methylcarbamoyl)benzoic acid"},
        {"2-Propylcarbamoyl-ethanol", "3-hydroxy-N-propylpropanamide"},
        {"3-Propylcarbamoyl-benzoic acid", "3-(propylcarbamoyl)benzoic acid"},
        {"Butylcarbamoyl-benzene", "N-butylbenzamide"},
        {"4-Propylsulfamoyl-benzoic acid", "4-(propylsulfamoyl)benzoic acid"},
        {"2-Methoxycarbothioyl-malonic acid dimethyl ester", "dimethyl 2-(methoxycarbonothioyl)propanedioate"},
        {"1-(2-Amino-cyclopent-1-enecarbothioyl)-piperidine", "(2-aminocyclopent-1-en-1-yl)(piperidin-1-yl)methanethione"},
        // the acyl ending of a ring acid written after the ring's ene ending
        {"Cyclopent-1-enecarbonyl-benzene", "cyclopent-1-en-1-yl(phenyl)methanone"},
        {"Cyclopent-1-enecarbothioylsulfanyl-benzene", "phenyl cyclopent-1-ene-1-carbodithioate"},
        {"(S)-4-(2-Amino-cyclopent-1-enecarbothioylsulfanyl)-tetrahydro-furan-2-one",
         "(4S)-4-{[(2-aminocyclopent-1-en-1-yl)carbonothioyl]sulfanyl}oxolan-2-one"},
        // a group joined to oxy before a substituent, whose locant names the substituent's atom
        {"(4-Benzyloxy-phenyl)-methanol", "[4-(benzyloxy)phenyl]methanol"},
        {"2-(2-Hexyloxy-ethoxy)-ethanol", "2-[2-(hexyloxy)ethoxy]ethanol"},
        {"2-Cyanomethylsulfonyl-benzoic acid", "2-[(cyanomethyl)sulfonyl]benzoic acid"},
        {"Cyclopropylmethylsulfanyl-benzene", "[(cyclopropylmethyl)sulfanyl]benzene"},
        {"2-Trifluoromethanesulfonyloxy-cyclopentanol", "2-hydroxycyclopentyl trifluoromethanesulfonate"},
        {"(3-Benzyloxy-propenylsulfinyl)-benzene", "{[3-(benzyloxy)prop-1-en-1-yl]sulfinyl}benzene"},
        {"3-Benzyloxy-propenylsulfinyl-benzene", "{[3-(benzyloxy)prop-1-en-1-yl]sulfinyl}benzene"},
        {"Propenylsulfonyl-benzene", "(prop-1-en-1-ylsulfonyl)benzene"},
        // a group before imino is the imino nitrogen's
        {"2-Hydroxyimino-propionic acid", "2-(hydroxyimino)propanoic acid"},
        {"4-Hydroxyiminomethyl-benzoic acid", "4-[(hydroxyimino)methyl]benzoic acid"},
        {"4-Methoxyiminomethyl-benzoic acid", "4-[(methoxyimino)methyl]benzoic acid"},
        // a chain's group built from its ene and yl words before amino bonds by the yl's valence
        {"Propenylamino-benzene", "N-(prop-1-en-1-yl)aniline"},
        {"But-2-enylamino-benzene", "N-(but-2-en-1-yl)aniline"},
        {"(E)-4-((E)-1-Methyl-3-oxo-but-1-enylamino)-pent-3-en-2-one",
         "(3E)-4-{[(2E)-4-oxopent-2-en-2-yl]amino}pent-3-en-2-one"},
        {"(5-Hydroxy-5-hydroxymethyl-3-imino-2-methoxy-cyclohex-1-enylamino)-acetic acid",
         "[(3-imino-2-methoxy-5-hydroxy-5-(hydroxymethyl)cyclohex-1-en-1-yl)amino]acetic acid"},
        // hydro prefixes before a ring group that is a prefix of the parent after it
        {"4-Benzyloxy-2,3-dihydro-indol-1-ylmethyl-benzene", "1-benzyl-4-(benzyloxy)-2,3-dihydro-1H-indole"},
        {"2,3-Dihydro-indol-1-yl-benzene", "1-phenyl-2,3-dihydro-1H-indole"},
        {"1,2,3,4-Tetrahydro-naphthalen-1-yl-benzene", "1-phenyl-1,2,3,4-tetrahydronaphthalene"},
        // the 1,2-dioxane and 1,2-dioxolane rings by their locants, as the fixed 1,4-dioxane is not
        {"[1,2]Dioxan-3-yl-benzene", "3-phenyl-1,2-dioxane"},
        {"1,2-Dioxan-3-yl-benzene", "3-phenyl-1,2-dioxane"},
        {"[1,2]Dioxolan-3-yl-benzene", "3-phenyl-1,2-dioxolane"},
        // an acid's ic word alone before its amide word, with the N and N' groups of the amides
        {"N,N,N',N'-Tetraethyl-sulfuric diamide", "N,N,N',N'-tetraethyl-sulfuric acid diamide"},
        {"carbonic diamide", "urea"},
        {"N,N'-dimethyl-carbonic diamide", "1,3-dimethylurea"},
        {"N,N',N''-Tripropyl-phosphorothioic triamide", "N,N',N''-tripropylphosphorothioic acid triamide"},
        {"thiophosphoric triamide", "phosphorothioic acid triamide"},
        {"Phenyl-phosphonothioic dihydrazide", "phenylphosphonothioic acid dihydrazide"},
        {"phenylphosphonic dihydrazide", "phenylphosphonic acid dihydrazide"},
        {"phosphoric trihydrazide", "phosphoric acid trihydrazide"},
        // ureido numbered 1 (N) for the nitrogen that bonds and 3 (N') for the other
        {"3-(3-Phenyl-ureido)-benzoic acid", "3-[(phenylcarbamoyl)amino]benzoic acid"},
        {"3-(N-Methyl-ureido)-benzoic acid", "3-[carbamoyl(methyl)amino]benzoic acid"},
        {"3-(3,3-Dimethyl-ureido)-benzoic acid", "3-[(dimethylcarbamoyl)amino]benzoic acid"},
        {"Acetic acid [3,4-diacetoxy-6-acetyl-5-(3-m-tolyl-ureido)-tetrahydro-pyran-2-ylmethyl] ester",
         "[3,4-bis(acetyloxy)-6-acetyl-5-{[(3-methylphenyl)carbamoyl]amino}oxan-2-yl]methyl acetate"},
        // two groups on one nitrogen of hydrazine or hydrazino
        {"N',N'-Dimethyl-hydrazine", "1,1-dimethylhydrazine"},
        {"(N',N'-Dimethyl-hydrazino)-benzene", "1,1-dimethyl-2-phenylhydrazine"},
        {"(N'-Ethyl-N-methyl-hydrazino)-benzene", "N-(ethylamino)-N-methylaniline"},
        {"(E)-2-(1,3-Benzothiazol-2-yl)-3-(N',N'-dimethyl-hydrazino)-acrylic acid ethyl ester",
         "ethyl (2E)-2-(1,3-benzothiazol-2-yl)-3-[(dimethylamino)amino]prop-2-enoate"},
        {"(5-Amino-3-morpholin-4-yl-[1,2,4]triazol-1-yl)-{N'-[1-(4-dimethylamino-phenyl)-meth-(E)-ylidene]-N-"
         "methyl-hydrazino}-methanethione",
         "(5-amino-3-morpholin-4-yl-1,2,4-triazol-1-yl)-[N-methyl-N-[(E)-[4-(dimethylamino)phenyl]"
         "methylideneamino]amino]methanethione"},
        // sulfane with a lambda term, as a parent and as the stem of sulfanylidene
        {"(Dimethyl-lambda4-sulfanylideneamino)-benzene", "dimethyl(phenylimino)-lambda4-sulfane"},
        {"(Dimethyl-oxo-lambda6-sulfanylideneamino)-benzene", "dimethyl(oxo)(phenylimino)-lambda6-sulfane"},
        {"4-(Dimethyl-oxo-lambda6-sulfanylideneamino)-benzoic acid methyl ester",
         "methyl 4-{[dimethyl(oxo)-lambda6-sulfanylidene]amino}benzoate"},
        // phosphinoyl, whose hydrogens the groups before it take as phosphino's
        {"Diphenylphosphinoyl-benzene", "triphenyl-lambda5-phosphanone"},
        {"2-Diphenylphosphinoyl-ethanol", "2-(diphenylphosphoryl)ethan-1-ol"},
        {"Phosphinoylbenzene", "phenyl-lambda5-phosphanone"},
        // a bracket of descriptors alone before the acid's word of an ester
        {"ethyl (2E)-(oxolan-2-ylidene)acetate", "ethyl (2E)-2-(oxolan-2-ylidene)acetate"},
        {"ethyl (E)-(oxolan-2-ylidene)acetate", "ethyl (2E)-2-(oxolan-2-ylidene)acetate"},
        {"(3-Benzyloxy-isoxazol-5-ylmethyl)-benzene", "5-benzyl-3-(benzyloxy)-1,2-oxazole"},
        {"(3-Benzyloxy-4,5-dihydro-isoxazol-5-ylmethyl)-benzene", "5-benzyl-3-(benzyloxy)-4,5-dihydro-1,2-oxazole"},
        {"Butyric acid (3-benzyloxy-4,5-dihydro-isoxazol-5-ylmethyl) ester",
         "[3-(benzyloxy)-4,5-dihydroisoxazol-5-yl]methyl butanoate"},
        // ... or past a chain group between the linking group and the ring group
        {"(3-Benzyloxymethyl-cyclobutylmethyl)-benzene", "{[3-(benzyloxymethyl)cyclobutyl]methyl}benzene"},
        {"Benzoic acid (3-benzoyloxymethyl-cyclobutylmethyl) ester", "cyclobutane-1,3-diylbis(methylene) dibenzoate"},
        // a bracketed group whose locant names an atom of a chain group before another group
        {"[1-(Cyclohexanecarbonyl)-propylcarbamoyl]-benzene", "N-[1-(cyclohexanecarbonyl)propyl]benzamide"},
        {"[1-(2,5-Dioxo-pyrrolidine-3-carbonyl)-propylcarbamoyl]-benzene",
         "N-[1-(2,5-dioxopyrrolidine-3-carbonyl)propyl]benzamide"},
        {"(2E,4E,6E)-Octa-2,4,6-trienoic acid {2-[2-methyl-1-(4-methyl-2,5-dioxo-pyrrolidine-3-carbonyl)-"
         "propylcarbamoyl]-1-phenyl-ethyl}-amide",
         "(2E,4E,6E)-N-[3-({2-methyl-1-[(4-methyl-2,5-dioxopyrrolidin-3-yl)carbonyl]propyl}amino)-3-oxo-1-"
         "phenylpropyl]octa-2,4,6-trienamide"},
        // a bracketed group whose locant names a ring atom of a compound group
        {"N-[3-(4-Methyl-phenyl)-2-oxo-oxazolidin-5-ylmethyl]-acetamide",
         "N-{[3-(4-methylphenyl)-2-oxo-1,3-oxazolidin-5-yl]methyl}acetamide"},
        {"Benzoic acid [2-chloromethyl-2-(2,4-dichloro-phenyl)-[1,3]dioxolan-4-ylmethyl] ester",
         "[2-(chloromethyl)-2-(2,4-dichlorophenyl)-1,3-dioxolan-4-yl]methyl benzoate"},
        {"Acetic acid (3-benzyloxy-isoxazol-5-ylmethyl) ester", "(3-benzyloxy-isoxazol-5-yl)methyl acetate"},
        {"2-Hexyloxy-tetrahydro-pyran", "2-(hexyloxy)oxane"},
        {"2-Nona-2,8-diynyloxy-tetrahydro-pyran", "2-[(nona-2,8-diyn-1-yl)oxy]oxane"},
        {"4-Phenylsulfanylmethyl-thiophene-3-carbonitrile", "4-[(phenylsulfanyl)methyl]thiophene-3-carbonitrile"},
        {"4-p-Tolylsulfonylmethyl-thiophene-3-carbonitrile",
         "4-{[(4-methylphenyl)sulfonyl]methyl}thiophene-3-carbonitrile"},
        {"4-(4-Chlorophenyl)methylthiophene", "3-[(4-chlorophenyl)methyl]thiophene"},
        // after one locant a short chain group takes the group before it on its end
        {"4-Phenylethynyl-benzoic acid", "4-(phenylethynyl)benzoic acid"},
        {"(4-Fluoro-phenyl)-(4-phenylethynyl-phenyl)-methanone",
         "(4-fluorophenyl)[4-(phenylethynyl)phenyl]methanone"},
        {"4-Methoxycarbonylethyl-pyridine", "methyl 3-(pyridin-4-yl)propanoate"},
        {"4-Trifluoroethyl-pyridine", "4-(2,2,2-trifluoroethyl)pyridine"},
        {"5-Pentafluoroethyl-tetrahydro-furan-2-one", "5-(pentafluoroethyl)oxolan-2-one"},
        {"4-Pentafluoroethyl-pyridine", "4-(1,1,2,2,2-pentafluoroethyl)pyridine"},
        // counted groups after the parent's locants count the compound group
        {"2,2-Bis-ethylsulfanyl-propane", "2,2-bis(ethylsulfanyl)propane"},
        {"4,5-Bis-benzyloxymethyl-tetrahydro-thiophene", "2,3-bis[(benzyloxy)methyl]thiolane"},
        {"1,4-Bis-dichloromethyl-benzene", "1,4-bis(dichloromethyl)benzene"},
        {"1,4-Bis-trifluoromethoxy-benzene", "1,4-bis(trifluoromethoxy)benzene"},
        {"1,1-Difluoro-2,2-bis-trifluoromethoxy-ethene", "1,1-difluoro-2,2-bis(trifluoromethoxy)ethene"},
        {"2,4-Bis-dichloromethyl-1,3,5-trimethyl-benzene", "2,4-bis(dichloromethyl)-1,3,5-trimethylbenzene"},
        // ... also a tolyl group, which stands for a bracketed group
        {"1,4-Bis-p-tolylsulfonyl-piperazine", "1,4-bis[(4-methylphenyl)sulfonyl]piperazine"},
        {"1,4-Di-p-tolylsulfonyl-benzene", "1,4-bis[(4-methylphenyl)sulfonyl]benzene"},
        {"1,4-Bis-p-tolylsulfanyl-piperazine", "1,4-bis[(4-methylphenyl)sulfanyl]piperazine"},
        {"1,4-Bis-p-tolylmethyl-benzene", "1,4-bis[(4-methylphenyl)methyl]benzene"},
        {"2,7-Bis-p-tolylsulfonyl-2,7-diaza-bicyclo[6.3.1]dodeca-1(11),4,8(12),9-tetraene",
         "2,7-bis[(4-methylphenyl)sulfonyl]-2,7-diazabicyclo[6.3.1]dodeca-1(11),4,8(12),9-tetraene"},
        // a locant after a group's sulfonyl ending names the next prefix's atom
        {"3-Phenylsulfonyl-2-methyl-pyridine", "2-methyl-3-(phenylsulfonyl)pyridine"},
        {"5-Methoxymethyl-3-phenylsulfonyl-2-trichloromethyl-oxazolidine",
         "5-(methoxymethyl)-3-(phenylsulfonyl)-2-(trichloromethyl)-1,3-oxazolidine"},
        // groups before "-amine" that hold a ring's locant are the nitrogen's
        {"Furan-2-ylmethyl-methyl-amine", "1-(furan-2-yl)-N-methylmethanamine"},
        {"Benzotriazol-2-ylmethyl-furan-2-ylmethyl-methyl-amine",
         "1-(2H-benzotriazol-2-yl)-N-(furan-2-ylmethyl)-N-methylmethanamine"},
        {"Methyl-naphthalen-1-yl-amine", "N-methylnaphthalen-1-amine"},
        {"{4-[(4-Nitro-phenyl)-phenyl-methyl]-phenyl}-dimethyl-amine",
         "N,N-dimethyl-4-[(4-nitrophenyl)(phenyl)methyl]aniline"},
        {"{2-[2-(2-Chloro-ethoxy)-ethoxy]-ethyl}-methyl-amine", "2-[2-(2-chloroethoxy)ethoxy]-N-methylethanamine"},
        {"1-Phenyl-ethyl-amine", "1-phenylethan-1-amine"},
        // ... but not a group that a locant and an amino or hydroxy group before it make compound
        {"3-Aminomethyl-benzylamine", "[3-(aminomethyl)phenyl]methanamine"},
        {"3-Hydroxymethyl-benzylamine", "[3-(aminomethyl)phenyl]methanol"},
        {"Ethylmethylamine", "N-methylethanamine"},
        // a group before a bracketed alkyl group of an amine, or set off from it by a hyphen, is the
        // nitrogen's
        {"chloro(methyl)amine", "N-chloromethanamine"},
        {"dichloro(methyl)amine", "N,N-dichloromethanamine"},
        {"chloro(2-chloroethyl)amine", "2-chloro-N-chloroethanamine"},
        {"hydroxy(methyl)amine", "N-methylhydroxylamine"},
        {"Chloro-methyl-amine", "N-chloromethanamine"},
        {"Chloro-benzylamine", "N-chloro-1-phenylmethanamine"},
        {"Phenyl-ethylamine", "N-ethylaniline"},
        {"amino(methyl)amine", "methylhydrazine"},
        {"Dimethylamino-ethylamine", "N-ethyl-N',N'-dimethylhydrazine"},
        // an ylidene group set off by a hyphen is the nitrogen's, doubly bonded
        {"Benzylidene-methyl-amine", "N-methyl-1-phenylmethanimine"},
        {"(4-Methoxy-benzylidene)-methyl-amine", "1-(4-methoxyphenyl)-N-methylmethanimine"},
        // the groups of a branched group written with hyphens go on its bonding atom, not on a
        // chain end
        {"(Cyano-dimethyl-methyl)-benzene", "2-methyl-2-phenylpropanenitrile"},
        {"(Chloro-dimethyl-methyl)-benzene", "(2-chloropropan-2-yl)benzene"},
        {"(Hydroxy-dimethyl-methyl)-benzene", "2-phenylpropan-2-ol"},
        // N', N'' that a parent does not name are its second and third nitrogen
        {"N,N'-dimethylpiperazine", "1,4-dimethylpiperazine"},
        {"N,N,N',N'-Tetramethyl-guanidine", "N,N-dimethyl-N',N'-dimethylguanidine"},
        {"N,N'-dimethylurea", "1,3-dimethylurea"},
        // N repeated as many times as the copies it places names them all, never the normal-chain mark
        {"N,N-dipropylpropan-1-amine", "tripropylamine"},
        {"N,N-Dipentyl-propane-1,3-diamine", "N1,N1-di(pentyl)propane-1,3-diamine"},
        {"N,N-dibutyl-cyclohexylamine", "N,N-di(butyl)cyclohexanamine"},
        {"N,N-di-n-propylmethylamine", "N-methyl-N-propylpropan-1-amine"},
        {"1-n-butyl-4-methylbenzene", "1-butyl-4-methylbenzene"},
        // a group before methylamino in one word goes on its carbon, an alkyl group stays apart
        {"(carboxymethylamino)acetic acid", "2,2'-azanediyldiacetic acid"},
        {"4-chloromethylaminophenol", "4-[(chloromethyl)amino]phenol"},
        // a group set off by a hyphen from an amino word that carries its own group is the next
        // group's, not the nitrogen's
        {"(Chloro-phenylamino-methyl)-benzene", "N-[chloro(phenyl)methyl]aniline"},
        {"2-(Phenyl-phenylamino-methyl)-pyridine", "N-[phenyl(pyridin-2-yl)methyl]aniline"},
        {"2-methylaminoethanol", "2-(methylamino)ethanol"},
        // the toluamides as the toluidines, the methyl at the letter locant
        {"N,N-diethyl-m-toluamide", "N,N-diethyl-3-methylbenzamide"},
        {"p-toluamide", "4-methylbenzamide"},
        // the index form of a ring ketone or thione with indicated hydrogen, its locants before the word
        {"4(1H)-Quinolinone", "quinolin-4(1H)-one"},
        {"2(1H)-pyridinethione", "pyridine-2(1H)-thione"},
        {"4(3H)-quinazolinone", "quinazolin-4(3H)-one"},
        {"2,4(1H,3H)-pyrimidinedione", "pyrimidine-2,4(1H,3H)-dione"},
        {"1-methyl-2(1H)-pyridinone", "1-methylpyridin-2(1H)-one"},
        // a locant list that names the nitrogen of a suffix still to come, in either order
        {"4,N-Dimethyl-benzenesulfonamide", "N-methyl-4-methylbenzenesulfonamide"},
        {"N,4-dimethylbenzenesulfonamide", "N-methyl-4-methylbenzenesulfonamide"},
        {"2,4,N-Trimethyl-benzenesulfonamide", "N-methyl-2,4-dimethylbenzenesulfonamide"},
        {"3,N-Dimethyl-butyramide", "N-methyl-3-methylbutanamide"},
        {"N-(3-Acetyl-phenyl)-4,N-dimethyl-benzenesulfonamide",
         "N-(3-acetylphenyl)-N-methyl-4-methylbenzenesulfonamide"},
        // a group set off by a hyphen is the parent's, one written on the next word joins it
        {"Chloro-chloromethylsulfanyl-methane", "chloro(chloromethylsulfanyl)methane"},
        {"Chloro-methoxy-ethane", "1-chloro-1-methoxyethane"},
        {"Chloro-bromomethylsulfanyl-ethane", "1-[(bromomethyl)sulfanyl]-1-chloroethane"},
        {"chloromethoxyethane", "(chloromethoxy)ethane"},
        // counted groups that fill a short chain group's hydrogens are its own, without a locant too
        {"Triphenylvinyl-benzene", "(triphenylethenyl)benzene"},
        {"trifluorovinylbenzene", "(trifluoroethenyl)benzene"},
        {"Trimethyl-vinyl-silane", "ethenyltrimethylsilane"},
        {"pentafluoroethyloxy-benzene", "(pentafluoroethoxy)benzene"},
        {"1,2,2-Trifluoro-1-pentafluoroethyloxy-ethene", "1,1,2-trifluoro-2-(pentafluoroethoxy)ethene"},
        {"trifluoromethylsulfanyl-benzene", "[(trifluoromethyl)sulfanyl]benzene"},
        // the prefixes of a bracketed yl or ylidene group with locants are its own
        {"Butyl-(2,3-dimethyl-but-1-enylidene)-amine", "N-butyl-2,3-dimethylbut-1-en-1-imine"},
        {"Butyl-propylidene-amine", "N-butylpropan-1-imine"},
        {"Butyl-(2-methyl-propylidene)-amine", "N-butyl-2-methylpropan-1-imine"},
        {"(2-Propyl-pent-1-enyl)-benzene", "(2-propylpent-1-en-1-yl)benzene"},
        {"3-(2-Propyl-pent-1-enyl)-isoxazole", "3-(2-propylpent-1-en-1-yl)-1,2-oxazole"},
        {"[1-(1,1-Dichloro-ethyl)-but-3-enyl]-bis-(4-methoxy-but-2-ynyl)-amine",
         "1-(1,1-dichloroethyl)-N,N-bis(4-methoxybut-2-yn-1-yl)but-3-en-1-amine"},
        {"[4-(1H-Indol-3-yl)-phenyl]-dimethyl-amine", "4-(1H-indol-3-yl)-N,N-dimethylaniline"},
        // a locant after an alkenyl group that starts a list or stands before a group is theirs
        {"1-But-3-enyl-1,2-dihydro-pyridin-2-one", "1-(but-3-en-1-yl)pyridin-2(1H)-one"},
        {"1-Pent-4-enyl-1,2-dihydro-pyrazin-2-one", "1-(pent-4-en-1-yl)pyrazin-2(1H)-one"},
        {"5-Chloro-6-methyl-1-pent-4-enyl-3-phenyl-1,2-dihydro-pyrazin-2-one",
         "5-chloro-6-methyl-1-(pent-4-en-1-yl)-3-phenylpyrazin-2(1H)-one"},
        // N and N' of hydrazine are its two nitrogens
        {"N,N'-Dimethyl-hydrazine", "1,2-dimethylhydrazine"},
        {"N,N-Dimethyl-hydrazine", "1,1-dimethylhydrazine"},
        {"N-Ethylidene-N'-(4-methoxy-phenyl)-hydrazine", "1-ethylidene-2-(4-methoxyphenyl)hydrazine"},
        {"N-Isopropylidene-N'-phenyl-hydrazine", "1-phenyl-2-(propan-2-ylidene)hydrazine"},
        // ... and of hydrazino, N the one that bonds
        {"(N'-Isopropylidene-hydrazino)-benzene", "1-phenyl-2-(propan-2-ylidene)hydrazine"},
        {"(N'-Methyl-hydrazino)-benzene", "1-methyl-2-phenylhydrazine"},
        {"(N-Methyl-hydrazino)-benzene", "1-methyl-1-phenylhydrazine"},
        // ... numbered 1 and 2 too, its doubled locant its own and not a ring atom's of the parent
        {"(2,2-Dimethyl-hydrazino)-benzene", "1,1-dimethyl-2-phenylhydrazine"},
        {"2,2-dimethylhydrazino-benzene", "1,1-dimethyl-2-phenylhydrazine"},
        {"2,2-dimethylhydrazinobenzene", "1,1-dimethyl-2-phenylhydrazine"},
        {"4-(2,2-dimethylhydrazino)benzoic acid", "4-[(dimethylamino)amino]benzoic acid"},
        {"(1-Methyl-hydrazino)-benzene", "1-methyl-1-phenylhydrazine"},
        // the nitrogens of a repeated amine ending are N, N', ...
        {"N,N'-Dimethyl-ethane-1,2-diamine", "N1,N2-dimethylethane-1,2-diamine"},
        {"N,N,N',N'-Tetramethyl-ethane-1,2-diamine", "tetramethylethylenediamine"},
        // N of an amidine is its amino nitrogen, N' the imino one
        {"N-Phenyl-acetamidine", "1-anilinoethan-1-imine"},
        {"N,N-Dimethyl-formamidine", "(dimethylamino)methanimine"},
        // the groups of an amide word standing alone are the nitrogen's
        {"Benzoic acid methoxy-methyl-amide", "N-methoxy-N-methylbenzamide"},
        {"Benzoic acid ethyl-methyl-amide", "N-ethyl-N-methylbenzamide"},
        // one ester word for each group of a mixed ester
        {"Carbonic acid ethyl ester methyl ester", "ethyl methyl carbonate"},
        {"Phosphoric acid (2,2-dichloro-vinyl) ester dimethyl ester", "2,2-dichloroethenyl dimethyl phosphate"},
        // superscript bridgehead locants that lost their superscript
        {"tricyclo[5.2.1.02,6]decane", "tricyclo[5.2.1.0^2,6]decane"},
        {"4-aza-tricyclo[8.4.0.02,6]tetradeca-1(10),2(6),11,13-tetraene", "4-azatricyclo[8.4.0.0(2,6)]tetradeca-1(10),2(6),11,13-tetraene"},
        // vocabulary the namer writes
        {"2,2-Dimethyl-malonyl dichloride", "2,2-dimethylpropanedioyl dichloride"},
        {"Diethyl-phosphinous chloride", "chlorodiethylphosphine"},
        {"(E)-1,4-Dichloro-but-1-ene-2-phosphonic dichloride", "[(1E)-1,4-dichlorobut-1-en-2-yl]phosphonic dichloride"},
        {"Chlorocarbonyl-methanephosphonic dichloride", "(dichlorophosphoryl)acetyl chloride"},
        {"Benzenephosphonic dichloride", "phenylphosphonic dichloride"},
        {"Thiocyanatomethyl thiocyanate", "methylene dithiocyanate"},
        {"1,4-Diacetyl-benzene", "1,1'-(1,4-phenylene)di(ethan-1-one)"},
        {"1,2-Diacetyl-indolizine-3-carbonitrile", "1,2-di(acetyl)indolizine-3-carbonitrile"},
        {"(2-Isopropoxy-cyclopropoxy)-benzene", "[2-(propan-2-yloxy)cyclopropyl]oxybenzene"},
        {"Benzyldisulfanylmethyl-benzene", "dibenzyl disulfide"},
        {"4-(Morpholin-4-yldisulfanyl)-morpholine", "4,4'-dithiodimorpholine"},
        {"3-(2,5-Dimethyl-furan-3-yldisulfanyl)-2,5-dimethyl-furan", "bis(2,5-dimethylfuran-3-yl) disulfide"},
        {"4-Methyldisulfanyl-phenol", "4-(methyldisulfanyl)phenol"},
        {"Disulfanyl-benzene", "phenyl hydrodisulfide"},
        // a numerical prefix before a saturated ring counts its replacement atoms
        {"1-Benzyl-3,3-dimethyl-diaziridine", "1-benzyl-3,3-dimethyl-1,2-diaziridine"},
        {"1,2-Dioxolane", "1,2-dioxacyclopentane"},
        // groups before a ring's hydro prefixes are the ring's in a compound group
        {"(4-Hydroxy-tetrahydro-pyran-2-ylmethyl)-benzene", "2-benzyloxan-4-ol"},
        {"Acetic acid (4-hydroxy-3,4-dihydro-2H-pyran-2-ylmethyl) ester",
         "(4-hydroxy-3,4-dihydro-2H-pyran-2-yl)methyl acetate"},
        {"4-Methyl-benzenesulfonic acid (4-methoxy-5-oxo-2,5-dihydro-furan-2-ylmethyl) ester",
         "(4-methoxy-5-oxo-2,5-dihydrofuran-2-yl)methyl 4-methylbenzene-1-sulfonate"},
        // ring parents and hydro counts the namer writes
        {"Hexahydro-pyrrolizin-1-ol", "hexahydro-1H-pyrrolizin-1-ol"},
        {"3,4-Dihydro-1H-isochromen-1-one", "3,4-dihydro-1H-2-benzopyran-1-one"},
        {"Tetradecahydro-anthracene", "perhydroanthracene"},
        // the saturated seven- to ten-membered ring endings before a suffix or a yl ending
        {"Oxocan-2-one", "1-oxacyclooctan-2-one"},
        {"Thiepan-2-one", "1-thiacycloheptan-2-one"},
        {"Oxonan-2-one", "1-oxa-cyclononan-2-one"},
        {"Oxocan-2-yl-benzene", "2-phenyl-1-oxacyclooctane"},
        {"7-[(4E,8E)-11-Furan-3-yl-4,8-dimethyl-undeca-4,8-dien-(1Z)-ylidene]-4-hydroxy-3-methyl-oxocan-2-one",
         "7-[(1Z,4E,8E)-11-(furan-3-yl)-4,8-dimethylundeca-4,8-dien-1-ylidene]-4-hydroxy-3-methyl-1-"
         "oxacyclooctan-2-one"},
        // a ring group whose free valence is still its ylidene ending, with groups of its own
        {"2-Cyclohexylidenemethyl-thiazole", "2-(cyclohexylidenemethyl)-1,3-thiazole"},
        {"(2-Methylene-cyclohexylidenemethyl)-benzene", "[(2-methylidenecyclohexylidene)methyl]benzene"},
        {"2-(2-Oxo-cyclohexylidenemethyl)-pyridine", "2-[(2-oxocyclohexylidene)methyl]pyridine"},
        {"2-[2-(Bis-methylsulfanyl-methylene)-cyclohex-(E)-ylidenemethyl]-4-methyl-thiazole",
         "2-[(E)-[2-[bis(methylsulfanyl)methylidene]cyclohexylidene]methyl]-4-methyl-1,3-thiazole"},
        // a locant on a one-carbon ylidene group
        {"Phenyl-[1-pyridin-4-yl-methylidene]-amine", "N-(pyridin-4-ylmethylidene)aniline"},
        // a double-bond descriptor inside the word of its ylidene group
        {"2-[1-(4-Methoxy-phenyl)-meth-(E)-ylidene]-1,2,3,4-tetrahydro-naphthalen-1-one",
         "(2E)-2-[(4-methoxyphenyl)methylidene]-3,4-dihydronaphthalen-1(2H)-one"},
        {"2-[1-(4-Methoxy-phenyl)-meth-(Z)-ylidene]-1,2,3,4-tetrahydro-naphthalen-1-one",
         "(2Z)-2-[(4-methoxyphenyl)methylidene]-3,4-dihydronaphthalen-1(2H)-one"},
        {"[3-Ethyl-4-oxo-thiazolidin-(2Z)-ylidene]-acetic acid ethyl ester",
         "ethyl [(2Z)-3-ethyl-4-oxo-1,3-thiazolidin-2-ylidene]acetate"},
        {"(R)-1-Butyl-4-eth-(E)-ylidene-5-oxo-pyrrolidine-3-carboxylic acid methyl ester",
         "methyl (3R,4E)-1-butyl-4-ethylidene-5-oxopyrrolidine-3-carboxylate"},
        {"2-Hexa-2,4-diyn-(Z)-ylidene-1,6-dioxa-spiro[4.4]non-3-ene",
         "(2Z)-2-(hexa-2,4-diyn-1-ylidene)-1,6-dioxaspiro[4.4]non-3-ene"},
        // ... on a ring whose indicated hydrogen is written before its stem
        {"[5-Oxo-5H-furan-(2Z)-ylidene]-acetic acid", "[(2Z)-5-oxofuran-2(5H)-ylidene]acetic acid"},
        {"[5-Methyl-5H-furan-(2E)-ylidene]-acetic acid", "[(2E)-5-methylfuran-2(5H)-ylidene]acetic acid"},
        {"4-[5-Methyl-5H-furan-(2E)-ylidene]-tetrahydro-furan-3-one",
         "4-[(2E)-5-methylfuran-2(5H)-ylidene]oxolan-3-one"},
        {"Benzoic acid {2-oxo-3-[5-oxo-5H-furan-(2Z)-ylidene]-propyl} ester",
         "Benzoic acid {2-oxo-3-[(2Z)-5-oxo-furan-2(5H)-ylidene]-propyl} ester"},
    });
    // The descriptor is the ylidene bond's: E and Z give two structures.
    EXPECT_FALSE(SameAs("2-[1-Phenyl-meth-(E)-ylidene]-cyclohexanone", "2-[1-Phenyl-meth-(Z)-ylidene]-cyclohexanone"));
}

// An oxime written without a locant replaces the carbonyl oxygen of the parent's own
// characteristic group, not that of an oxo or formyl prefix.
TEST(Substitution, OximeTakesTheParentsOwnCarbonyl) {
    ExpectSameAs({
        {"(1Z,2E)-4-Oxo-pent-2-enal oxime", "(3E,5Z)-5-(hydroxyimino)pent-3-en-2-one"},
        {"4-Oxo-pent-2-enal oxime", "5-(hydroxyimino)pent-3-en-2-one"},
        {"4-Oxo-cyclohexanecarbaldehyde oxime", "4-[(hydroxyimino)methyl]cyclohexan-1-one"},
        {"2-Oxo-cyclohexanecarbaldehyde oxime", "2-[(hydroxyimino)methyl]cyclohexan-1-one"},
        {"1-(4-Formyl-phenyl)-ethanone oxime", "4-[1-(hydroxyimino)ethyl]benzaldehyde"},
    });
}

// A bracketed group is finished: the words before it are not its, and
// locants inside it that name none of its atoms are refused rather than left
// to place a later group.
TEST(Substitution, BracketedGroupsKeepToTheirOwnWords) {
    ExpectSameAs({
        {"[(Diethoxy-phosphoryl)-(4-methyl-benzylamino)-methyl]-phosphonic acid diethyl ester",
         "N-[bis(diethoxyphosphoryl)methyl]-1-(4-methylphenyl)methanamine"},
        {"[Chloro-(benzylamino)-methyl]-benzene", "N-benzyl-1-chloro-1-phenylmethanamine"},
        {"[(Diethoxyphosphoryl)(benzylamino)methyl]benzene",
         "diethyl [(benzylamino)(phenyl)methyl]phosphonate"},
        // two different groups on phosphoryl are both the phosphorus's
        {"1-(Ethyl-heptyl-phosphoryl)-heptan-1-ol", "ethylheptyl(1-hydroxyheptyl)phosphine oxide"},
        {"(Methyl-phenyl-phosphoryl)-benzene", "methyldiphenylphosphine oxide"},
        // a bracketed group that stays a list of words is not the hydroxy's after it
        {"(3-Dimethylaminomethyl-2-phenyl-thiiranyl)-hydroxy-acetic acid ethyl ester",
         "ethyl {3-[(dimethylamino)methyl]-2-phenylthiiran-2-yl}(hydroxy)acetate"},
        {"(3-Methyl-2-phenyl-oxiranyl)-hydroxy-acetic acid", "hydroxy(3-methyl-2-phenyloxiran-2-yl)acetic acid"},
        {"4-(3-Methyl-2-phenyl-oxiranyl)methyl-phenol", "4-[(3-methyl-2-phenyloxiran-2-yl)methyl]phenol"},
    });
    std::string message;
    EXPECT_FALSE(Lexicon().ConvertName("(2-chloroisopropyl)phosphonic acid diethyl ester", message, true, true, true));
    EXPECT_EQ(message, "No such locant: Could not identify locant '2'");
}

// An oxo group on a ring atom that hydro prefixes saturated beside the atom
// of indicated hydrogen leaves that atom its hydrogen (the ring nitrogens
// came out as radicals).
TEST(Substitution, OxoBesideIndicatedHydrogenKeepsTheHydrogen) {
    ExpectSameAs({
        {"2-Oxo-2,3-dihydro-1H-indole", "indolin-2-one"},
        {"3-Oxo-2,3-dihydro-1H-indole", "1,2-dihydro-3H-indol-3-one"},
        {"2-Oxo-2,3-dihydro-1H-benzimidazole", "1,3-dihydro-2H-benzimidazol-2-one"},
        {"2-Oxo-2,5-dihydro-1H-pyrrole", "1,5-dihydro-2H-pyrrol-2-one"},
        {"5-Oxo-4,5-dihydro-1H-pyrazole", "2,4-dihydro-3H-pyrazol-3-one"},
        {"2-Thioxo-2,3-dihydro-1H-imidazole", "1,3-dihydro-2H-imidazole-2-thione"},
    });
}

// The retained amide and dinitrile names number their chains and name
// their nitrogens, so that groups with locants can be placed on them.
TEST(Substitution, RetainedAmidesTakeLocantedGroups) {
    ExpectSameAs({
        {"N,N-Diethyl-3-phenyl-acrylamide", "N,N-diethyl-3-phenylprop-2-enamide"},
        {"(Z)-N,N-Diethyl-3-hydroxy-3-pyridin-2-yl-acrylamide",
         "(2Z)-N,N-diethyl-3-hydroxy-3-(pyridin-2-yl)prop-2-enamide"},
        {"N,N-Dimethyl-methacrylamide", "N,N-dimethyl-2-methylprop-2-enamide"},
        {"N,N'-Dimethyl-malonamide", "N,N'-dimethylpropanediamide"},
        {"2-Chloro-thioacetamide", "2-chloroethanethioamide"},
        // ... and so do the dinitriles
        {"2-Methyl-succinonitrile", "2-methylbutanedinitrile"},
        {"3-Methyl-adiponitrile", "3-methylhexanedinitrile"},
    });
}

// Isoxazolidine and isothiazolidine, the saturated 1,2-rings, and the
// saturated ring endings of built names before yl.
TEST(Substitution, SaturatedOneTwoAzoleRings) {
    ExpectSameAs({
        {"4-tert-Butoxycarbonylamino-5-oxo-isoxazolidine-2-carboxylic acid benzyl ester",
         "benzyl 4-[(tert-butoxycarbonyl)amino]-5-oxo-1,2-oxazolidine-2-carboxylate"},
        {"2-Benzyl-5,5-bis-trifluoromethyl-isoxazolidine-3,4-dicarboxylic acid diethyl ester",
         "diethyl 2-benzyl-5,5-bis(trifluoromethyl)-1,2-oxazolidine-3,4-dicarboxylate"},
        {"2-Methyl-isothiazolidine", "2-methyl-1,2-thiazolidine"},
        // the saturated endings elided before yl
        {"4-(3,5-Dioxo-[1,2,4]oxadiazolidin-2-yl)-pyrrolidine-2-carboxylic acid",
         "4-(3,5-dioxo-1,2,4-oxadiazolidin-2-yl)pyrrolidine-2-carboxylic acid"},
        {"[1,2,4]Triazolidin-1-yl-benzene", "1-phenyl-1,2,4-triazolidine"},
    });
}

// Indicated hydrogen at an atom with a lambda locant keeps the lambda's
// valence, so that the oxo prefixes written for it fit.
TEST(Substitution, IndicatedHydrogenKeepsALambdaValence) {
    ExpectSameAs({
        {"1,1-Dioxo-1H-1lambda6-benzothiophene", "1H-1lambda6-benzothiophene-1,1-dione"},
        {"1,1-Dioxo-2,3-dihydro-1H-1lambda6-thiophen-3-one", "2,3-dihydro-1H-1lambda6-thiophene-1,1,3-trione"},
        {"4-Butylsulfanyl-1,1-dioxo-2,3-dihydro-1H-1lambda6-thiophen-3-one",
         "4-(butylsulfanyl)-1lambda6-thiophene-1,1,3(2H)-trione"},
    });
}

// Hydro prefixes without locants on a ring with an ylidene group saturate
// the ring's other atoms: the ylidene's carbon leaves the double bonds itself.
TEST(Substitution, UnlocantedHydroBesideAnYlideneSaturatesTheRest) {
    ExpectSameAs({
        {"[Dihydro-furan-(2E)-ylidene]-acetic acid ethyl ester", "ethyl (2E)-2-(oxolan-2-ylidene)acetate"},
        {"[Dihydro-thiophen-(2Z)-ylidene]-acetic acid", "(2Z)-(thiolan-2-ylidene)acetic acid"},
        {"(Dihydro-furan-3-ylidene)-acetonitrile", "(oxolan-3-ylidene)acetonitrile"},
        {"(Dihydro-pyran-2-ylidene)-acetonitrile", "(3,4-dihydro-2H-pyran-2-ylidene)acetonitrile"},
        {"Cyano-(2,2-dimethyl-4-propyl-tetrahydro-pyran-4-yl)-acetic acid ethyl ester",
         "ethyl cyano(2,2-dimethyl-4-propyloxan-4-yl)acetate"},
    });
}

// E and Z written one after another without locants before a group name
// its bonds from the outside in: the first the bond its ending makes, the
// last the bond of its own words.
TEST(Substitution, UnlocantedDoubleBondTermsGoFromTheOutsideIn) {
    ExpectSameAs({
        {"((E)-(Z)-2-Chloro-vinylimino)-phenyl-methane", "(E)-N-[(Z)-2-chloroethenyl]-1-phenylmethanimine"},
        {"((Z)-(E)-2-Chloro-vinylimino)-phenyl-methane", "(Z)-N-[(E)-2-chloroethenyl]-1-phenylmethanimine"},
    });
    EXPECT_FALSE(SameAs("((E)-(Z)-2-Chloro-vinylimino)-phenyl-methane",
                        "(Z)-N-[(E)-2-chloroethenyl]-1-phenylmethanimine"));
}

// The locant before a bracketed ring group places the group; it names no
// ring nitrogen of the group that would then take an implied hydrogen.
TEST(Substitution, LocantBeforeABracketedRingGroupPlacesIt) {
    ExpectSameAs({
        {"3-(1H-Imidazol-4-ylmethyl)-piperazine-2,5-dione", "3-[(1H-imidazol-4-yl)methyl]piperazine-2,5-dione"},
        {"2-(5-Pyridin-2-yl-4H-[1,2,4]triazol-3-yl)-pyridine", "3,5-di(pyridin-2-yl)-4H-1,2,4-triazole"},
        {"2-Benzotriazol-2-ylmethyl-2H-benzotriazole", "bis(2H-benzotriazol-2-yl)methane"},
    });
}
