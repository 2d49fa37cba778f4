// The ester link between an acid part and an alcohol part: which hydroxy
// atoms of the acid are cut out (at the locants, else its acid groups) and
// which site of the alcohol becomes its bond; a refusal leaves the acid whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "nametostructure/NameTokens.h"
#include "nametostructure/TokenCodes.h"

namespace {

// Acids: atoms in reading order, the acid carbon of each piece first.
const char* const kAceticAcid = "C,2,C(=O),1,O,x";      // C0 C1 =O2 O3
const char* const kThioaceticAcid = "C,2,C(=O),1,S,x";  // C0 C1 =O2 S3
const char* const kOxalicAcid = "C(=O)(O),1,C(=O)O,2"; // C0 =O1 O2 C3 =O4 O5
// Alcohols: the chalcogen carries the site the ester bonds through.
const char* const kEthanol = "C,2,C,1,O,1@x";           // C0 C1 O2
const char* const kEthanethiol = "C,2,C,1,S,1@x";       // C0 C1 S2

} // namespace

TEST(EsterLink, CutsTheAcidHydroxyAndOpensTheAlcoholSite) {
    const struct {
        const char* what;
        const char* acid;
        const char* alcohol;
        const char* link;
        const char* locant; // a locant token after the acid, or none
        int alcoholCount;
        int acidCharge; // on the acid's atom 0
        bool prepared;
        int acidAtoms;   // atoms left in the acid
        int16_t acidSite; // the atom the cut leaves a site on, -1 none
        int16_t linkAtom; // the alcohol's new free-valence atom, -1 none
    } cases[] = {
        {"oxygen link", kAceticAcid, kEthanol, "O", nullptr, 1, 0, true, 3, 1, 2},
        {"link text in lower case", kAceticAcid, kEthanol, "o", nullptr, 1, 0, true, 3, 1, 2},
        {"sulfur link", kThioaceticAcid, kEthanethiol, "S", nullptr, 1, 0, true, 3, 1, 2},
        {"empty link takes the alcohol's only site", kThioaceticAcid, kEthanethiol, "", nullptr, 1, 0, true, 3, 1, 2},
        {"empty link, oxygen site", kAceticAcid, kEthanol, "", nullptr, 1, 0, true, 3, 1, 2},
        {"sulfur link, alcohol site is oxygen", kAceticAcid, kEthanol, "S", nullptr, 1, 0, false, 4, -1, -1},
        {"sulfur link, acid has no thiol", kAceticAcid, kEthanethiol, "S", nullptr, 1, 0, false, 4, -1, -1},
        {"without a locant, the first acid group", kOxalicAcid, kEthanol, "O", nullptr, 1, 0, true, 5, 0, 2},
        {"the locant's carbon gives its hydroxy", kOxalicAcid, kEthanol, "O", "2", 1, 0, true, 5, 3, 2},
        {"a locant naming no atom falls back", kOxalicAcid, kEthanol, "O", "9", 1, 0, true, 5, 0, 2},
        {"two alcohols, two hydroxy groups", kOxalicAcid, kEthanol, "O", nullptr, 2, 0, true, 4, 0, 2},
        {"too few hydroxy atoms", kAceticAcid, kEthanol, "O", nullptr, 2, 0, false, 4, -1, -1},
        {"positive acid part", kAceticAcid, kEthanol, "O", nullptr, 1, 1, false, 4, -1, -1},
    };
    for (const auto& c : cases) {
        LigandNode acid("acid", kTypeRoot, kSubTrivial, c.acid);
        LigandNode alcohol("alcohol", kTypeRoot, kSubTrivial, c.alcohol);
        alcohol.count = c.alcoholCount;
        if (c.acidCharge) acid.SetAtomCharge(0, c.acidCharge);
        std::unique_ptr<LigandNode> locant;
        if (c.locant) locant = std::make_unique<LigandNode>(c.locant, kTypeUnknown, kSubUnknown, "x,x");
        const int alcoholSites = static_cast<int>(alcohol.sites.size());
        EXPECT_EQ(acid.PrepareEsterLink(alcohol, c.link, locant.get()), c.prepared) << c.what;
        EXPECT_EQ(acid.AtomCount(), c.acidAtoms) << c.what;
        if (c.acidSite >= 0) {
            EXPECT_TRUE(acid.IsSite(c.acidSite)) << c.what;
        }
        if (!c.prepared) {
            EXPECT_TRUE(acid.sites.empty()) << c.what;
            EXPECT_TRUE(alcohol.freeValences.empty()) << c.what;
            EXPECT_EQ(static_cast<int>(alcohol.sites.size()), alcoholSites) << c.what;
            continue;
        }
        EXPECT_TRUE(alcohol.IsFreeValenceAtom(c.linkAtom)) << c.what;
        EXPECT_FALSE(alcohol.IsSite(c.linkAtom)) << c.what;
    }
}

// A short link text that names an atom of the acid rather than a chalcogen
// makes that atom the acid's bond and cuts nothing.
TEST(EsterLink, ALinkNamingAnAcidAtomOpensItInstead) {
    LigandNode acid("acid", kTypeRoot, kSubTrivial, kOxalicAcid);
    LigandNode alcohol("alcohol", kTypeRoot, kSubTrivial, kEthanol);
    ASSERT_TRUE(acid.PrepareEsterLink(alcohol, "2", nullptr));
    EXPECT_EQ(acid.AtomCount(), 6);
    EXPECT_TRUE(acid.IsFreeValenceAtom(3));
    EXPECT_TRUE(alcohol.IsFreeValenceAtom(2));
}

// A site of count 2 on the alcohol (both hydrogens of a group open) keeps
// one after the link.
TEST(EsterLink, DoubleSitesOfTheAlcoholBecomeSingle) {
    LigandNode acid("acid", kTypeRoot, kSubTrivial, kAceticAcid);
    LigandNode alcohol("alcohol", kTypeRoot, kSubTrivial, "C,2,C,1,O,1@x");
    alcohol.sites.emplace(0, static_cast<int16_t>(2));
    ASSERT_TRUE(acid.PrepareEsterLink(alcohol, "O", nullptr));
    ASSERT_EQ(alcohol.sites.size(), 1u);
    EXPECT_EQ(alcohol.sites.begin()->second, 1);
}
