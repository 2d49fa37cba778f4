// The layout error: its messages by code and detail, and the ring
// orientation record taken from the starting drawing.
#include "layout/sdgException.h"

#include "layout/tests/LayoutFixtures.h"

#include <gtest/gtest.h>

TEST(sdgException, MessagesByCodeAndDetail) {
    struct Case {
        int32_t code;
        std::optional<std::string> detail;
        const char* message;
    } cases[] = {
        {0, std::string("ignored"), "No error"},
        {1, std::string("RD_AttachSimpleRing"),
         "Preemptive bailout to avoid memory corruption: RD_AttachSimpleRing"},
        {2, std::string(), "Took too long: "},
        {2, std::nullopt, "Took too long"},
        {3, std::nullopt, "SDG error"},
        {3, std::string("Faulty ring analysis"), "Faulty ring analysis"},
        {3, std::string(), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sdgException::MessageFor(c.code, c.detail), c.message) << c.code;
        const sdgException e(c.code, c.detail);
        const sdgException copy(e);
        EXPECT_STREQ(copy.what(), c.message);
        EXPECT_EQ(copy.Code(), c.code);
    }
}

TEST(RingOrientation, RecordedFromTheStartingDrawing) {
    // Atom 0 turns from neighbour 1 to neighbour 5: counter-clockwise from 1
    // to 5 is 120 degrees in the hexagon, 240 in its mirror image.
    for (double sense : {1.0, -1.0}) {
        std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("C1CCCCC1");
        std::vector<kvPoint2> hex = sdgtest::Hexagon();
        for (kvPoint2& p : hex)
            p.y *= sense;
        sdgtest::SetPositions(*m, hex);
        sdgtest::Layout layout(*m, kCleanup);
        layout->SelectFragments();
        EXPECT_EQ(layout->m_rsOrient_W.Contains(0), sense < 0) << sense;
    }
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("C1CCCCC1");
    sdgtest::SetPositions(*m, sdgtest::Hexagon());
    sdgtest::Layout fresh(*m, kDeNovo);
    fresh->SelectFragments();
    EXPECT_TRUE(fresh->m_rsOrient_W.IsEmpty()) << "not taken when the coordinates are ignored";
}
