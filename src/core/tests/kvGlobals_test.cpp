// kvGlobals: the element-number sets, the display block and start-up.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/kvCore.h"
#include "core/kvErr.h"
#include "core/kvGlobals.h"

TEST(Globals, ElementSetsHoldTheirMembers) {
    const kvGlobals& g = kvGlobals::Instance();
    struct Case {
        const char* name;
        // A reference to the set inside the global instance, so the cases test the real sets and
        // copy nothing.
        const kvSet& set;
        int member;
        bool expected;
    };
    // Many pairs sit on either side of a border, such as 32 and 33 for Metals, where a range that
    // is off by one would show. Numbers above 109 are also tested, since the sets hold more than
    // chemical elements.
    const Case cases[] = {
        {"CommonElements", g.CommonElements, 85, true},
        {"CommonElements", g.CommonElements, 2, false},
        {"Halogens", g.Halogens, 222, true},
        {"Halogens", g.Halogens, 8, false},
        {"Metals", g.Metals, 32, true},
        {"Metals", g.Metals, 33, false},
        {"Metals", g.Metals, 224, true},
        {"AlkaliAndAlkalineEarth", g.AlkaliAndAlkalineEarth, 88, true},
        {"AlkaliAndAlkalineEarth", g.AlkaliAndAlkalineEarth, 13, false},
        {"QueryTypes", g.QueryTypes, 223, true},
        {"QueryTypes", g.QueryTypes, 222, false},
        {"GenericTypes", g.GenericTypes, 229, true},
        {"TransitionLikeMetals", g.TransitionLikeMetals, 26, true},
        {"TransitionLikeMetals", g.TransitionLikeMetals, 82, false},
        {"TransitionLikeMetals", g.TransitionLikeMetals, 3, true},
        {"UncommonElements", g.UncommonElements, 0, true},
        {"UncommonElements", g.UncommonElements, 6, false},
        {"UncommonElements", g.UncommonElements, 103, true},
        {"Heteroatoms", g.Heteroatoms, 15, true},
        {"Heteroatoms", g.Heteroatoms, 6, false},
        {"PseudoElements", g.PseudoElements, 224, true},
        {"PseudoElements", g.PseudoElements, 225, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.set.Contains(c.member), c.expected) << c.name << " " << c.member;
    // GetSize tells how many numbers the set spans, counting from 0, not how many it holds. Count
    // gives the members, here 104 - 15 = 89.
    EXPECT_EQ(g.AlkaliAndAlkalineEarth.GetSize(), 103);
    EXPECT_EQ(g.CommonElements.GetSize(), 104);
    EXPECT_EQ(g.UncommonElements.Count(), 104 - 15);
}

TEST(Globals, SwitchesStartOffAndTheDisplayBlockIs52Bytes) {
    const kvGlobals& g = kvGlobals::Instance();
    // The instance is shared by the whole process, so this holds only as long as other tests put
    // the quiet level back.
    EXPECT_EQ(g.QuietLevel, 0);
    EXPECT_FALSE(g.SkipValidation());
    uint8_t raw[kvDisplayDefaults::RawSize];
    g.Display.WriteRaw(raw);
    EXPECT_EQ(raw[3], 1);
    EXPECT_EQ(raw[36], 12);
    EXPECT_EQ(raw[44], 100);
    kvDisplayDefaults copy;
    // Makes the copy differ first. Otherwise the comparison after ReadRaw could pass without
    // ReadRaw having stored anything.
    copy.value2 = 5;
    EXPECT_FALSE(copy == g.Display);
    copy.ReadRaw(raw);
    EXPECT_TRUE(copy == g.Display);
}

TEST(Globals, QuietScopeRestoresTheLevel) {
    {
        kvQuietScope outer(2);
        {
            kvQuietScope inner(5);
            EXPECT_EQ(kvGlobals::Instance().QuietLevel, 5);
        }
        // Each scope restores the level it found, here 2, rather than setting it to 0.
        EXPECT_EQ(kvGlobals::Instance().QuietLevel, 2);
    }
    EXPECT_EQ(kvGlobals::Instance().QuietLevel, 0);
}

TEST(CoreInit, RunsItsStepsOnceAndInstallsTheHostCallbacks) {
    static int runs = 0;
    // kvCore_Init replaces these callbacks with working ones, so the current values are kept to be
    // put back at the end.
    const kvHost_MessageBoxFn savedBox = kvHost_MessageBox;
    const kvHost_SleepFn savedSleep = kvHost_Sleep;
    // Start-up happens once in a process. If it has already taken place, the step added below
    // comes too late and is not run, so the expected count depends on this flag.
    const bool already = kvCore_IsInitialised();
    kvCore_AddInitStep([] { ++runs; });
    kvCore_Init();
    // A second call must not run the steps again, or the count would be 2.
    kvCore_Init();
    EXPECT_TRUE(kvCore_IsInitialised());
    EXPECT_EQ(runs, already ? 0 : 1);
    EXPECT_NE(kvHost_MessageBox, nullptr);
    EXPECT_NE(kvHost_Sleep, nullptr);
    // No real message box may come up in the rest of the tests.
    kvHost_MessageBox = savedBox;
    kvHost_Sleep = savedSleep;
}
