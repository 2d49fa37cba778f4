// The name-to-structure converter linked from the static libraries as an outside program links
// them, with a main of its own: until the program installs the perception engine, a name with
// stereo terms gives no structure and a message that names the missing engine (never a structure
// without its configuration), and once it has, the terms are applied.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/kvAtom.h"
#include "core/kvCore.h"
#include "core/kvErr.h"
#include "core/kvMolecule.h"
#include "core/kvPerceptionEngine.h"
#include "nametostructure/NameConverter.h"
#include "perception/kvCIPLabeler.h"
#include "perception/kvPerceptionInstall.h"

namespace {

// The CIP labels of the molecule's atoms, in atom order ("(R)" for one R centre).
std::string CentreLabels(kvMolecule& molecule) {
    kvCIPLabeler* labeler = molecule.GetCIPLabeler();
    std::string found;
    for (int16_t a = 0; a < molecule.GetNA(); ++a)
        found += labeler->AtomText(a);
    return found;
}

TEST(LibraryLink, WithoutTheEngineAStereoNameGivesNoStructure) {
    ASSERT_EQ(kvPerceptionEngine_Get(), nullptr) << "nothing installs the engine before main";
    nomConverter converter;
    ASSERT_TRUE(converter.LoadLexicon(SKELVANE_NTS_LEXICON));
    std::string message;
    EXPECT_EQ(converter.ConvertName("(R)-butan-2-ol", message, true, true, true), nullptr);
    EXPECT_NE(message.find("No perception engine is installed"), std::string::npos) << message;
}

TEST(LibraryLink, WithTheEngineInstalledStereoTermsAreApplied) {
    kvPerception_Install();
    nomConverter converter;
    ASSERT_TRUE(converter.LoadLexicon(SKELVANE_NTS_LEXICON));
    for (const char* descriptor : {"R", "S"}) {
        std::string message;
        auto molecule = converter.ConvertName(std::string("(") + descriptor + ")-butan-2-ol", message, true, false, true);
        ASSERT_NE(molecule, nullptr) << descriptor << ": " << message;
        EXPECT_EQ(message, "") << descriptor;
        EXPECT_EQ(CentreLabels(*molecule), std::string("(") + descriptor + ")");
    }
}

} // namespace

int main(int argc, char** argv) {
    kvCore_Init();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
