// The mode word: its repair, its name map, and the repair as the layout
// object applies it to a molecule.
#include "layout/SDGModes.h"
#include "layout/tests/LayoutFixtures.h"

#include <gtest/gtest.h>

// Each row gives a caller's mode and whether the molecule is drawn. The last two rows show that
// both a missing drawing and kCollapseToPoint end in a kDeNovo mode, whatever clean-up bits were
// given.
TEST(SDGModes, RepairTable) {
    struct Case {
        const char* name;
        uint32_t given;
        bool hasCoordinates;
        uint32_t expected;
    } const cases[] = {
        {"kAeF alone", kAeF, true, 0},
        {"kIgnoreCoordinates", kIgnoreCoordinates | kPreserveZigZags | kPreserveChainStyle, true,
         kIgnoreCoordinates | kSimpleRings | kComplexRings | kVertCarbonyl | kReposition},
        {"kComplexRings", kComplexRings, true, kComplexRings | kSimpleRings},
        {"kIgnoreChains", kIgnoreChains | kPreserveChainStyle | kPreserveZigZags, true,
         kIgnoreChains | kPreserveZigZags},
        {"kCleanup", kCleanup, true, kCleanup},
        {"no coordinates", kCleanup, false, kDeNovo | kMakeADifference | kIndividBondAlign | kReposition},
        {"collapse", kCollapseToPoint | kTidy, true,
         kDeNovo | kCollapseToPoint | kIndividBondAlign | kReposition},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SDG_RepairMode(c.given, c.hasCoordinates), c.expected) << c.name;
    // The rows compare named flags with named flags. This literal also pins the numeric bits, so
    // renumbering one of these flags fails here even though the rows still pass.
    EXPECT_EQ(SDG_RepairMode(kIgnoreCoordinates, true), 0x401019u);
}

TEST(SDGModes, MapHoldsTwentySevenNamesThatRoundTrip) {
    const kvCodeNamesMapFlags& names = SDG_ModeNames();
    EXPECT_EQ(names.Title(), "SDG mode values");
    int count = 0;
    // Both directions are looked up for each entry, so two entries sharing a code or a name cannot
    // both pass. Values are compared as int64_t because an unknown name yields -1.
    for (const auto& [code, name] : names) {
        ++count;
        EXPECT_EQ(names.Name(code), name);
        EXPECT_EQ(SDG_ModeValue(name), int64_t(code)) << name;
    }
    EXPECT_EQ(count, 27);
    EXPECT_EQ(SDG_ModeValue("kTidy"), int64_t(kTidy));
    EXPECT_EQ(SDG_ModeValue("kSimpleRings,kTraceDump"), int64_t(kSimpleRings | kTraceDump));
    EXPECT_EQ(SDG_ModeValue("kNoSuchMode"), -1);
    EXPECT_EQ(SDG_ModeText(kSimpleRings | kComplexRings), "kSimpleRings,kComplexRings");
    EXPECT_EQ(SDG_ModeText(0), "");
}

// The repair is already done when the layout object has been built: m_mode is read here without
// any run.
TEST(SDGModes, LayoutObjectRepairsTheCallersMode) {
    std::unique_ptr<kvMolecule> drawn = sdgtest::Placed("CCO", {{0, 0}, {1, 0}, {1.5, 0.87}});
    EXPECT_EQ(sdgtest::Layout(*drawn, kAeF)->m_mode, 0u) << "kAeF on a drawn molecule";
    EXPECT_EQ(sdgtest::Layout(*drawn, kIgnoreCoordinates | kPreserveZigZags)->m_mode, 0x401019u);
    std::unique_ptr<kvMolecule> bare = kvtest::FromSmiles("CCO");
    sdgtest::Layout fresh(*bare, kTidy);
    EXPECT_EQ(fresh->m_mode & kDeNovo, kDeNovo) << "a molecule without coordinates";
    EXPECT_TRUE(fresh->m_lacksCoords_W);
}
