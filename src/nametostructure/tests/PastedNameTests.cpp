// Names as they are pasted from papers and catalogues (pasted_names.txt), each compared, as a
// labelled graph, with the structure the reference converter gave (pasted_names_opsin.txt,
// written by tools/refs/pasted_names_opsin.py). Many of these names are not read yet: the test
// records the share converted and the share agreeing for each half of the list (the held-out
// half is measured only), and fails when a name listed in pasted_names_agree.txt, one that
// agreed when the list was last recorded, no longer gives the reference structure.
//
// With SKELVANE_PASTED_AGREE set to a path, the names that agree now are written there (in the
// form of pasted_names_agree.txt) to record the list anew.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>
#include <string>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvCTab.h"
#include "core/kvErr.h"
#include "nametostructure/tests/LabelledGraph.h"
#include "nametostructure/tests/MoleculeDescription.h"
#include "nametostructure/tests/ShippedLexicon.h"
#include "nametostructure/tests/TabRows.h"

namespace {

struct Share {
    int names = 0, converted = 0, agree = 0;
};

void PrintShare(const char* what, const Share& s) {
    std::printf("%-9s %5d names, %5d converted (%5.1f %%), %5d agree (%5.1f %%)\n", what, s.names,
                s.converted, s.names ? 100.0 * s.converted / s.names : 0.0, s.agree,
                s.names ? 100.0 * s.agree / s.names : 0.0);
}

// Each name of the first column gives the structure of the name beside it.
template <size_t N>
void ExpectEachGivesTheStructureOfTheOther(const std::pair<const char*, const char*> (&pairs)[N]) {
    for (const auto& [name, other] : pairs) {
        std::string message, otherMessage;
        auto ours = ShippedLexicon().ConvertName(name, message, true, true, true);
        auto reference = ShippedLexicon().ConvertName(other, otherMessage, true, true, true);
        ASSERT_TRUE(reference) << other << ": " << otherMessage;
        ASSERT_TRUE(ours) << name << ": " << message;
        EXPECT_TRUE(SameStructure(GraphOfMolecule(*ours), GraphOfMolecule(*reference))) << name;
    }
}

} // namespace

TEST(PastedNames, NamesThatAgreedKeepGivingTheReferenceStructure) {
    std::map<std::string, std::string> family;
    for (const auto& row : TestDataRows("pasted_names.txt"))
        if (row.size() >= 2) family.emplace(row[1], row[0]);
    std::set<std::string> agreed;
    for (const auto& row : TestDataRows("pasted_names_agree.txt"))
        agreed.insert(row[0]);

    std::map<std::string, Share> halves;
    std::map<std::string, Share> families; // the working half only
    std::vector<std::string> agreeing;
    const auto answers = TestDataRows("pasted_names_opsin.txt");
    // With SKELVANE_PASTED_LIST set to a path, every name of the working half that does not agree
    // is written there with what came back; the held-out half is never listed.
    std::ofstream listing;
    if (const char* path = std::getenv("SKELVANE_PASTED_LIST")) listing.open(path);
    ASSERT_GE(answers.size(), 600u);
    for (const auto& answer : answers) {
        ASSERT_EQ(answer.size(), 7u) << answer[0];
        const std::string& name = answer[0];
        const std::string& half = answer[1];
        std::string message;
        auto molecule = ShippedLexicon().ConvertName(name, message, true, true, true);
        bool agrees = false;
        if (molecule)
            agrees =
                SameStructure(GraphOfMolecule(*molecule), GraphFromAnswer(answer[4], answer[5], answer[6]));
        for (Share* s : {&halves[half], &halves["all"]}) {
            ++s->names;
            s->converted += molecule != nullptr;
            s->agree += agrees;
        }
        if (half == "working") {
            Share& f = families[family[name]];
            ++f.names;
            f.converted += molecule != nullptr;
            f.agree += agrees;
        }
        if (agrees) agreeing.push_back(name);
        if (listing && half == "working" && !agrees)
            listing << family[name] << '\t' << name << '\t' << answer[3] << '\t'
                    << (molecule ? DescribeMolecule(*molecule, true) : "no structure: " + message) << '\n';
        if (agreed.count(name) && !agrees)
            ADD_FAILURE() << name << ": agreed with " << answer[3] << " when recorded; now "
                          << (molecule ? "another structure" : "no structure: " + message);
    }
    PrintShare("held-out", halves["held-out"]);
    PrintShare("working", halves["working"]);
    PrintShare("all", halves["all"]);
    for (const auto& [name, share] : families)
        PrintShare(("  " + name).c_str(), share);
    int unrecorded = 0;
    for (const std::string& name : agreeing)
        unrecorded += !agreed.count(name);
    if (unrecorded) std::printf("%d names agree that pasted_names_agree.txt does not list yet\n", unrecorded);
    if (const char* path = std::getenv("SKELVANE_PASTED_AGREE")) {
        std::ofstream out(path);
        out << "# Names of pasted_names_opsin.txt that gave the reference structure when recorded\n"
               "# (PastedNameTests.cpp writes the list anew with SKELVANE_PASTED_AGREE set).\n";
        for (const std::string& name : agreeing)
            out << name << '\n';
    }
}

// A name pasted with its typography gives the structure of its ASCII spelling.
TEST(PastedNames, TypographyGivesTheStructureOfTheAsciiSpelling) {
    const std::pair<const char*, const char*> cases[] = {
        {"\xCE\xB2-D-glucopyranose", "beta-D-glucopyranose"},
        {"methyl \xCE\xB1-D-glucopyranoside", "methyl alpha-D-glucopyranoside"},
        {"2\xE2\x80\xB2-hydroxyacetophenone", "2'-hydroxyacetophenone"},
        {"4,4\xE2\x80\x99-methylenedianiline", "4,4'-methylenedianiline"},
        {"N,N\xE2\x80\xB2-dimethylurea", "N,N'-dimethylurea"},
        {"2,2\xE2\x80\xB2,2\xE2\x80\xB3-nitrilotriethanol", "2,2',2''-nitrilotriethanol"},
        {"\xCE\xB3-butyrolactone", "gamma-butyrolactone"},
        {"\xCE\xB5-caprolactam", "epsilon-caprolactam"},
        {"\xCE\xB2-naphthol", "beta-naphthol"},
        // Greek-letter positions: toluene's methyl carbon, naphthalene's 1 and 2, a side chain's.
        {"\xCE\xB1,\xCE\xB1,\xCE\xB1-trifluorotoluene", "(trifluoromethyl)benzene"},
        {"\xCE\xB1-bromotoluene", "(bromomethyl)benzene"},
        {"toluene-\xCE\xB1,\xCE\xB1,\xCE\xB1-d3", "(methyl-d3)benzene"},
        {"\xCE\xB1-naphthylamine", "naphthalen-1-amine"},
        {"\xCE\xB2-naphthylamine", "naphthalen-2-amine"},
        {"\xCE\xB2-phenylethylamine", "2-phenylethan-1-amine"},
        {"\xCE\xB1-methylbenzylamine", "1-phenylethan-1-amine"},
        {"propan\xE2\x80\x93"
         "2\xE2\x80\x93ol",
         "propan-2-ol"},
        {"2\xE2\x80\x90methylpropan\xE2\x80\x90"
         "1\xE2\x80\x90ol",
         "2-methylpropan-1-ol"},
        {"ethyl\xC2\xA0"
         "acetate",
         "ethyl acetate"},
        {"bicyclo\xEF\xBC\xBB"
         "2.2.1\xEF\xBC\xBDheptane",
         "bicyclo[2.2.1]heptane"},
        {"tricyclo[3.3.1.1\xC2\xB3,\xE2\x81\xB7]decane", "tricyclo[3.3.1.1^3,7]decane"},
    };
    for (const auto& [pasted, plain] : cases) {
        std::string message, plainMessage;
        auto ours = ShippedLexicon().ConvertName(pasted, message, true, true, true);
        auto reference = ShippedLexicon().ConvertName(plain, plainMessage, true, true, true);
        ASSERT_TRUE(reference) << plain << ": " << plainMessage;
        ASSERT_TRUE(ours) << plain << " as pasted: " << message;
        EXPECT_TRUE(SameStructure(GraphOfMolecule(*ours), GraphOfMolecule(*reference))) << plain;
    }
    // The ANSI form of a prime (Windows-1252 right single quotation mark).
    std::string message;
    EXPECT_TRUE(ShippedLexicon().ConvertName("2\x92-hydroxyacetophenone", message, true, true, true))
        << message;
}

// A refusal names the word or character that was not understood and where it stands in the
// name as given (characters counted from 1, a pasted Greek letter or prime as one); a lone
// substituent name is refused because its valence would stay open. Both report modes say so.
TEST(PastedNames, RefusalsSayWhatWasNotUnderstood) {
    const std::pair<const char*, const char*> cases[] = {
        {"foobarane", "Could not read 'foobar' at character 1"},
        {"2-methyl-3-xyzpentane", "Could not read 'xyz' at character 12"},
        {"cyclohexyl(phenyl)blorp", "Could not read 'blorp' at character 19"},
        {"2\xE2\x80\xB2,4\xE2\x80\xB2-dixyzacetophenone", "Could not read 'dixyz' at character 7"},
        {"2-Chloro-3-XYZpentane", "Could not read 'XYZ' at character 12"},
        {"2-chloro-4-\xC3\xA4-pentane", "Could not read '\xC3\xA4' at character 12"},
        {"methyl", "'methyl' names a substituent, not a compound: its structure would have an open valence"},
    };
    // Heteroatom locants and Greek letters are not reported as words not read.
    for (const char* name : {"N6-xyzzyl-L-lysine", "N'-blorpacetohydrazide"}) {
        std::string message;
        EXPECT_FALSE(ShippedLexicon().ConvertName(name, message, true, false, true)) << name;
        EXPECT_EQ(message.find("'N"), std::string::npos) << name << ": " << message;
    }
    for (const auto& [name, said] : cases)
        for (const bool verbose : {true, false}) {
            std::string message;
            EXPECT_FALSE(ShippedLexicon().ConvertName(name, message, true, verbose, true)) << name;
            EXPECT_EQ(message, said) << name << (verbose ? " (verbose)" : "");
        }
    // The radical's own name keeps its unpaired electron.
    std::string message;
    EXPECT_TRUE(ShippedLexicon().ConvertName("methyl radical", message, true, true, true)) << message;
}

// Faults seen in use: each name gives the structure of its plainer spelling.
TEST(NameFaults, NamesGiveTheStructureTheyMean) {
    const std::pair<const char*, const char*> same[] = {
        {"methoxymethoxybenzene", "(methoxymethoxy)benzene"},    // PhOCH2OCH3, not a dimethoxybenzene
        {"benzocyclobutene", "bicyclo[4.2.0]octa-1,3,5-triene"}, // C8H8
        {"benzocyclobuten-1-one", "bicyclo[4.2.0]octa-1,3,5-trien-7-one"},
        {"1-bromobenzocyclobutene", "7-bromobicyclo[4.2.0]octa-1,3,5-triene"},
        // Retained names the reference converter does not know.
        {"UDP-glucose",
         "[hydroxy-[[(2R,3S,4R,5R)-5-(2,4-dioxopyrimidin-1-yl)-3,4-dihydroxyoxolan-2-yl]methoxy]"
         "phosphoryl] [(2R,3R,4S,5S,6R)-3,4,5-trihydroxy-6-(hydroxymethyl)oxan-2-yl] hydrogen phosphate"},
        {"uridine diphosphate glucose", "UDP-glucose"},
    };
    ExpectEachGivesTheStructureOfTheOther(same);
    std::string message;
    auto dimethoxy = ShippedLexicon().ConvertName("1,2-dimethoxybenzene", message, true, true, true);
    auto acetal = ShippedLexicon().ConvertName("methoxymethoxybenzene", message, true, true, true);
    ASSERT_TRUE(dimethoxy && acetal);
    EXPECT_FALSE(SameStructure(GraphOfMolecule(*acetal), GraphOfMolecule(*dimethoxy)));
}

// A cage the layout cannot draw is still drawn, every atom at a place of its own, with a
// caution that says how.
TEST(NameFaults, CagesTheLayoutCannotDrawAreDrawnWithACaution) {
    for (const char* name :
         {"pentacyclo[5.4.0.0^2,6.0^3,10.0^5,9]undecane", "tetracyclo[4.4.0.0^2,9.0^5,8]decane"}) {
        std::string message;
        auto molecule = ShippedLexicon().ConvertName(name, message, true, false, true);
        ASSERT_TRUE(molecule) << name << ": " << message;
        EXPECT_EQ(message, "Caution: The ring system could not be laid out; its atoms are drawn on a circle")
            << name;
        for (int16_t i = 0; i < molecule->GetNA(); ++i)
            for (int16_t j = static_cast<int16_t>(i + 1); j < molecule->GetNA(); ++j) {
                const kvPoint2 a = molecule->GetAtom(i)->Pos(), b = molecule->GetAtom(j)->Pos();
                EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), 0.1) << name << ": atoms " << i << " and " << j;
            }
    }
    // A cage the layout draws gets no caution.
    std::string message;
    EXPECT_TRUE(ShippedLexicon().ConvertName("cubane", message, true, false, true));
    EXPECT_EQ(message, "");
}

// Isotope labels as names write them give the structure of the ending form after the parent.
TEST(IsotopeLabels, PrefixesInnerEndingsAndBracketedNuclidesReadAsTheEnding) {
    const std::pair<const char*, const char*> same[] = {
        {"deuteriomethane", "methane-d"},
        {"tritiomethane", "methane-t"},
        {"hexadeuteriobenzene", "benzene-d6"},
        {"2,2,2-trideuterioethanol", "ethanol-2,2,2-d3"},
        {"1,1-dideuterioethanol", "ethanol-1,1-d2"},
        {"2-deuteriopyridine", "pyridine-2-d"},
        {"deuterio-benzene", "benzene-d"},
        {"ethan-1,1-d2-ol", "ethanol-1,1-d2"},
        {"propan-2-d-ol", "propan-1-ol-2-d"},
        {"propan-1-d-2-ol", "propan-2-ol-1-d"},
        {"(2H3)methanol", "methanol-d3"},
        {"[2H6]benzene", "benzene-d6"},
        {"(2H)chloroform", "chloroform-d"},
        {"(2H2)water", "water-d2"},
        {"iodo(2H3)methane", "iodomethane-d3"},
        {"(1,1-2H2)ethanol", "ethanol-1,1-d2"},
        {"4-(2H)pyridine", "pyridine-4-d"},
        // On a substituent group: the group's own ending.
        {"(2H3)methylbenzene", "(methyl-d3)benzene"},
        {"N-(2H3)methylaniline", "N-(methyl-d3)aniline"},
        {"(2H3)methyl iodide", "methyl-d3 iodide"},
    };
    for (const auto& [name, ending] : same) {
        std::string message, endingMessage;
        auto ours = ShippedLexicon().ConvertName(name, message, true, true, true);
        auto reference = ShippedLexicon().ConvertName(ending, endingMessage, true, true, true);
        ASSERT_TRUE(reference) << ending << ": " << endingMessage;
        ASSERT_TRUE(ours) << name << ": " << message;
        EXPECT_EQ(message, "") << name; // the d of a label is no configuration
        EXPECT_TRUE(SameStructure(GraphOfMolecule(*ours), GraphOfMolecule(*reference))) << name;
    }
}

TEST(IsotopeLabels, HeavierNuclidesMarkTheAtomsTheirLocantsName) {
    // name, element, the masses of that element's atoms in atom order
    const struct {
        const char* name;
        int element;
        std::vector<int> masses;
    } cases[] = {
        {"(13C)methane", 6, {13}},
        {"[13C]methanol", 6, {13}},
        {"(15N)aniline", 7, {15}},
        {"(18O)water", 8, {18}},
        {"(13C6)benzene", 6, {13, 13, 13, 13, 13, 13}},
        {"(14C)urea", 6, {14}},
        {"2-(18F)fluoro-2-deoxy-D-glucose", 9, {18}}, // the locant is the fluoro group's
    };
    for (const auto& c : cases) {
        std::string message;
        auto molecule = ShippedLexicon().ConvertName(c.name, message, true, true, true);
        ASSERT_TRUE(molecule) << c.name << ": " << message;
        std::vector<int> masses;
        for (int16_t i = 0; i < molecule->GetNA(); ++i)
            if (molecule->GetAtom(i)->GetType() == c.element)
                masses.push_back(molecule->GetAtom(i)->GetMass());
        EXPECT_EQ(masses, c.masses) << c.name;
    }
    // The locant chooses the carbon: 1 is the carboxyl carbon of acetic acid, 2 the methyl.
    for (const auto& [name, carboxyl, methyl] :
         {std::tuple{"(1-13C)acetic acid", 13, 0}, std::tuple{"(2-13C)acetic acid", 0, 13},
          std::tuple{"(1,2-13C2)acetic acid", 13, 13}}) {
        std::string message;
        auto molecule = ShippedLexicon().ConvertName(name, message, true, true, true);
        ASSERT_TRUE(molecule) << name << ": " << message;
        int seenCarboxyl = -1, seenMethyl = -1;
        const kvCTab* table = molecule->GetCTab(kvErr_Throw, kvErr_Discard, false, nullptr);
        for (int16_t i = 0; i < molecule->GetNA(); ++i) {
            if (molecule->GetAtom(i)->GetType() != 6) continue;
            bool onOxygen = false;
            for (int j = 0; j < table->NumNeighbours(i); ++j)
                onOxygen = onOxygen || molecule->GetAtom(table->NeighbourAtom(i, j))->GetType() == 8;
            (onOxygen ? seenCarboxyl : seenMethyl) = molecule->GetAtom(i)->GetMass();
        }
        EXPECT_EQ(seenCarboxyl, carboxyl) << name;
        EXPECT_EQ(seenMethyl, methyl) << name;
    }
    // A label whose atom the parent lacks is refused, saying which.
    std::string message;
    EXPECT_FALSE(ShippedLexicon().ConvertName("(3-13C)acetic acid", message, true, true, true));
    EXPECT_EQ(message, "Could not place the label (3-13c): no atom 3");
}

// Esters written as one word or with a hyphen are the esters, as with the space.
TEST(EsterNames, RunTogetherOrHyphenatedGroupAndAnionAreTheEster) {
    const std::pair<const char*, const char*> same[] = {
        {"ethylethanoate", "ethyl ethanoate"},
        {"ethyl-ethanoate", "ethyl ethanoate"},
        {"methylacetate", "methyl acetate"},
        {"butylacetate", "butyl acetate"},
        {"tert-butylacetate", "tert-butyl acetate"},
        {"methylbenzoate", "methyl benzoate"},
        {"diethylterephthalate", "diethyl terephthalate"},
        {"dibutylphthalate", "dibutyl phthalate"},
        {"dimethylmalonate", "dimethyl malonate"},
        {"triethylphosphate", "triethyl phosphate"},
    };
    ExpectEachGivesTheStructureOfTheOther(same);
    // The anion of an alkylated diacid keeps its reading: methylmalonate is not an ester.
    std::string message;
    auto anion = ShippedLexicon().ConvertName("methylmalonate", message, true, true, true);
    auto ester = ShippedLexicon().ConvertName("methyl malonate", message, true, true, true);
    if (anion && ester) {
        EXPECT_FALSE(SameStructure(GraphOfMolecule(*anion), GraphOfMolecule(*ester)));
    }
}

// The acid chloride of a polyacid is its every acid group's chloride.
TEST(EsterNames, AcidHalidesOfPolyacidsTakeEveryAcidGroup) {
    const std::pair<const char*, const char*> same[] = {
        {"terephthalic acid chloride", "terephthaloyl dichloride"},
        {"benzene-1,4-dicarboxylic acid chloride", "benzene-1,4-dicarbonyl dichloride"},
        {"benzene-1,3,5-tricarboxylic acid chloride", "benzene-1,3,5-tricarbonyl trichloride"},
        {"adipic acid bromide", "hexanedioyl dibromide"},
        {"benzoic acid chloride", "benzoyl chloride"},
    };
    ExpectEachGivesTheStructureOfTheOther(same);
}

// Nitrogen locants of amino acid side chains (N6 of lysine, N5 of ornithine and glutamine, N4 of
// asparagine, by number, Greek letter or with the number in brackets) put the group on that
// nitrogen; N2 and a bare N stay on the alpha nitrogen.
TEST(AminoAcidNames, SideChainNitrogenLocantsNameTheirNitrogen) {
    const std::pair<const char*, const char*> same[] = {
        {"N6-acetyl-L-lysine", "(2S)-6-acetamido-2-aminohexanoic acid"},
        {"N(6)-acetyl-L-lysine", "(2S)-6-acetamido-2-aminohexanoic acid"},
        {"Nepsilon-acetyl-L-lysine", "(2S)-6-acetamido-2-aminohexanoic acid"},
        {"N2-acetyl-L-lysine", "(2S)-2-acetamido-6-aminohexanoic acid"},
        {"N-acetyl-L-lysine", "(2S)-2-acetamido-6-aminohexanoic acid"},
        {"N(2),N(6)-diacetyl-L-lysine", "(2S)-2,6-diacetamidohexanoic acid"},
        {"N5-acetyl-L-ornithine", "(2S)-5-acetamido-2-aminopentanoic acid"},
        {"N4-methyl-L-asparagine", "(2S)-2-amino-4-(methylamino)-4-oxobutanoic acid"},
        {"N5-methyl-L-glutamine", "(2S)-2-amino-5-(methylamino)-5-oxopentanoic acid"},
        {"5-hydroxy-L-lysine", "(2S)-2,6-diamino-5-hydroxyhexanoic acid"},
    };
    ExpectEachGivesTheStructureOfTheOther(same);
}

// S before a substituent prefix of an amino acid with sulfur is the group's locant, never a
// configuration: on a sulfide's sulfur the group makes the sulfonium ion, and the alpha carbon
// keeps the L form a name without D or L has.
TEST(AminoAcidNames, SulfurLocantPutsTheGroupOnSulfur) {
    const std::pair<const char*, const char*> same[] = {
        {"S-methyl-L-methionine", "[(3S)-3-amino-3-carboxypropyl](dimethyl)sulfanium"},
        {"S-methylmethionine", "[(3S)-3-amino-3-carboxypropyl](dimethyl)sulfanium"},
        {"S-benzyl-L-cysteine", "(2R)-2-amino-3-(benzylsulfanyl)propanoic acid"},
        {"S-ethyl-L-homocysteine", "(2S)-2-amino-4-(ethylsulfanyl)butanoic acid"},
    };
    ExpectEachGivesTheStructureOfTheOther(same);
}

// The letter O repeated before the groups of an ester of a polybasic acid puts them on as many of
// its acid oxygens (O,O-diethyl: two ethyl groups, each on an oxygen of its own).
TEST(EsterNames, RepeatedOxygenLocantsNameOneAcidOxygenEach) {
    const std::pair<const char*, const char*> same[] = {
        {"O,O-diethyl hydrogen phosphate", "diethyl hydrogen phosphate"},
        {"O,O-diethyl hydrogen phosphorothioate", "diethyl hydrogen phosphorothioate"},
        {"O,O,O-triethyl phosphorothioate", "triethyl phosphorothioate"},
        {"O,O-diethyl O-phenyl phosphorothioate", "diethyl phenyl phosphorothioate"},
        {"O,O-dimethyl O-(4-nitrophenyl) phosphorothioate", "dimethyl 4-nitrophenyl phosphorothioate"},
        {"Phosphoric acid O,O'-diethyl ester", "diethyl hydrogen phosphate"},
        {"O,O'-bis(2-ethylhexyl) hydrogen phosphate", "bis(2-ethylhexyl) hydrogen phosphate"},
        {"Phosphoric acid O,O'-bis-(2-ethyl-hexyl) ester", "bis(2-ethylhexyl) hydrogen phosphate"},
        // The acid named alone before its ester words, not a group of a parent before it.
        {"Phosphonic acid diethyl ester", "diethyl phosphonate"},
        {"Phosphonic acid O,O'-bis-(2-ethyl-hexyl) ester", "bis(2-ethylhexyl) phosphonate"},
    };
    ExpectEachGivesTheStructureOfTheOther(same);
}

// Groups a hydrazide word puts on N' stand on the nitrogen away from the acid, those on N on the
// acid's own nitrogen, as in the substitutive names.
TEST(ClassNames, HydrazideWordsPutNPrimeGroupsAwayFromTheAcid) {
    const std::pair<const char*, const char*> same[] = {
        {"benzoic acid N'-phenylhydrazide", "N'-phenylbenzohydrazide"},
        {"Benzoic acid N'-phenyl-hydrazide", "N'-phenylbenzohydrazide"},
        {"acetic acid N'-methyl-hydrazide", "N'-methylacetohydrazide"},
        {"acetic acid N',N'-dimethylhydrazide", "N',N'-dimethylacetohydrazide"},
        {"acetic acid N'-isopropylidene-hydrazide", "N'-(propan-2-ylidene)acetohydrazide"},
        {"benzoic acid N-phenylhydrazide", "N-phenylbenzohydrazide"},
    };
    ExpectEachGivesTheStructureOfTheOther(same);
}

// The 2013 names of the amidino and guanidino groups and the thio analogue of ureido, as the
// program's namer writes them.
TEST(SubstituentNames, CarbamimidoylCarbamimidamidoAndThioureido) {
    const std::pair<const char*, const char*> same[] = {
        {"4-carbamimidoylbenzoic acid", "4-amidinobenzoic acid"},
        {"4-carbamimidamidobenzoic acid", "4-guanidinobenzoic acid"},
        {"N-thioureido-benzamide", "2-benzoylhydrazine-1-carbothioamide"},
        {"thioureidobenzene", "phenylthiourea"},
    };
    ExpectEachGivesTheStructureOfTheOther(same);
}

// The group of an O-substituted oxime written without brackets is one group on the oxime's oxygen.
TEST(ClassNames, OximeOxygenGroupsWithoutBrackets) {
    const std::pair<const char*, const char*> same[] = {
        {"Pentan-3-one O-phenylcarbamoyl-oxime", "pentan-3-one O-(phenylcarbamoyl)oxime"},
        {"propan-2-one O-methylcarbamoyl oxime", "acetone O-(methylcarbamoyl)oxime"},
        {"acetone O-methyl-oxime", "acetone O-methyloxime"},
    };
    ExpectEachGivesTheStructureOfTheOther(same);
}

// A group written before a compound prefix that an infix has joined ("chloro" before "methyl" in
// chloromethyl-(propyl)-amino, as the namer writes it) is that prefix's own once the infix's atom
// is full, not a group on the infix's other groups.
TEST(SubstituentNames, GroupBeforeAJoinedPrefixIsThatPrefixs) {
    const std::pair<const char*, const char*> same[] = {
        {"[chloromethyl-(propyl)-amino]-acetic acid", "N-(chloromethyl)-N-propylglycine"},
        {"[Carboxymethyl-(3-diethylamino-propyl)-amino]-acetic acid",
         "2-[(carboxymethyl)(3-(diethylamino)propyl)amino]acetic acid"},
        {"[carboxymethyl-(propyl)-amino]-acetic acid", "2-[(carboxymethyl)(propyl)amino]acetic acid"},
        {"tert-butyl-dimethyl-silyl chloride", "chloro(tert-butyl)dimethylsilane"},
    };
    ExpectEachGivesTheStructureOfTheOther(same);
}
