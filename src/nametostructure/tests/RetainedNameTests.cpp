// Retained and traditional names written with substituents, Greek letters or
// an elided mono: each gives the structure of its systematic name.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "nametostructure/tests/MoleculeDescription.h"
#include "nametostructure/tests/ShippedLexicon.h"

namespace {

std::string Described(const std::string& name, std::string& message) {
    message.clear();
    auto molecule = ShippedLexicon().ConvertName(name, message, true, true, true);
    return molecule ? DescribeMolecule(*molecule, true) : "-";
}

struct SameAs {
    const char* name;
    const char* systematic;
};

void ExpectSameAs(std::initializer_list<SameAs> cases) {
    for (const auto& c : cases) {
        std::string message, other;
        const std::string ours = Described(c.name, message);
        EXPECT_NE(ours, "-") << c.name << ": " << message;
        EXPECT_EQ(ours, Described(c.systematic, other)) << c.name << " / " << c.systematic << ": " << other;
    }
}

} // namespace

// The acid-derived names number their chain from the nitrile, aldehyde or
// acid carbon, as the systematic parent does; an azo link written without
// locants bonds next to the nitrile, not at a methyl group.
TEST(RetainedNames, AcidDerivedNamesTakeTheSystematicLocants) {
    ExpectSameAs({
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
        {"azobisisobutyronitrile", "2,2'-azobis(2-methylpropanenitrile)"},
        {"2,2'-azobis(2-methylpropionitrile)", "2,2'-azobis(2-methylpropanenitrile)"},
    });
}

// The Greek letter of a lactam is read with its retained name.
TEST(RetainedNames, GreekLettersNameTheLactamRing) {
    ExpectSameAs({{"epsilon-caprolactam", "azepan-2-one"}, {"epsilon caprolactam", "caprolactam"}});
}

// Monoxide after an alkene is its epoxide, as oxide is; the binary oxides
// keep their own structures.
TEST(RetainedNames, MonoxideIsOneOxygen) {
    ExpectSameAs({
        {"styrene monoxide", "styrene oxide"},
        {"butadiene monoxide", "2-ethenyloxirane"},
        {"4-vinylcyclohexene monoxide", "4-vinylcyclohexene oxide"},
        {"dinitrogen monoxide", "nitrous oxide"},
    });
    std::string message;
    EXPECT_EQ(Described("carbon monoxide", message), "atoms=C:0:1-1,O:0:1+1\tbonds=0/1") << message;
    EXPECT_EQ(Described("nitrogen monoxide", message), "atoms=N:0:1,O:0:1\tbonds=1/0") << message;
    auto nitrogen = ShippedLexicon().ConvertName("nitrogen monoxide", message, true, true, true);
    ASSERT_TRUE(nitrogen) << message;
    EXPECT_EQ(nitrogen->GetAtom(0)->GetRadical(), 1) << "nitrogen monoxide keeps its unpaired electron";
}
