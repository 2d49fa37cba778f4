/*
 * Calls the plug-in layer's entry points directly, with no browser between. The tests cover how
 * the function table is filled, which browser versions are accepted, how attributes are parsed,
 * what the entries return without a live instance, and how a stream's address becomes a file name.
 * Those that use the module's shared state start the engine before they read or call through it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "control/PluginBase.h"
#include "control/tests/ControlTestSupport.h"

namespace {

TEST(PluginLayerTest, EntryPointsOfAZeroSizedTable) {
    // Zeroed, so size is 0: the nine basic entries are filled all the same, while event and
    // getValue stay null.
    PlPluginFuncs table{};
    ASSERT_EQ(Plugin_GetEntryPoints(&table), kPlNoError);
    EXPECT_EQ(table.version, 12);
    const void* basic[] = {reinterpret_cast<void*>(table.newInstance), reinterpret_cast<void*>(table.destroy),
                           reinterpret_cast<void*>(table.setWindow), reinterpret_cast<void*>(table.newStream),
                           reinterpret_cast<void*>(table.destroyStream), reinterpret_cast<void*>(table.streamAsFile),
                           reinterpret_cast<void*>(table.writeReady), reinterpret_cast<void*>(table.write),
                           reinterpret_cast<void*>(table.print)};
    for (const void* entry : basic)
        EXPECT_NE(entry, nullptr);
    EXPECT_EQ(table.event, nullptr);
    EXPECT_EQ(table.getValue, nullptr);

    // With the full size given, the two entries left null above are filled as well.
    PlPluginFuncs full{};
    full.size = sizeof(PlPluginFuncs);
    ASSERT_EQ(Plugin_GetEntryPoints(&full), kPlNoError);
    EXPECT_NE(full.event, nullptr);
    EXPECT_NE(full.getValue, nullptr);
    EXPECT_EQ(Plugin_GetEntryPoints(nullptr), kPlInvalidFuncTable);
}

TEST(PluginLayerTest, InitialisationChecksTheBrowsersVersion) {
    controltest::StartEngine();
    // A copy, so that the versions tried below do not alter the module's own table.
    PlBrowserFuncs browser = Control_Module().browser;
    // The major version is the high byte: any minor version of major 0 is taken, major 1 is not.
    for (uint16_t version : {uint16_t(0x0009), uint16_t(0x000C), uint16_t(0x00FF)}) {
        browser.version = version;
        EXPECT_EQ(Plugin_Initialize(&browser), kPlNoError) << version;
    }
    // 0x0100 is one above the highest accepted value, 0x00FF, so the two loops pin the boundary
    // from both sides.
    for (uint16_t version : {uint16_t(0x0100), uint16_t(0x0109)}) {
        browser.version = version;
        EXPECT_EQ(Plugin_Initialize(&browser), kPlIncompatibleVersion) << version;
    }
    EXPECT_EQ(Plugin_Initialize(nullptr), kPlInvalidFuncTable);
    // Ends on an accepted call with the module's own table, not on a refused one.
    EXPECT_EQ(Plugin_Initialize(&Control_Module().browser), kPlNoError);
}

TEST(PluginLayerTest, AttributesReadAsTheEmbeddingGaveThem) {
    const char* names[] = {"Src", "SRC", "Flag1", "Flag2", "Flag3", "Flag4", "Width", "Name"};
    const char* values[] = {"a.skm", "b.skm", "True", "TRUE", "1", "yes", "-12px", "abc"};
    CPluginArguments a(8, names, values);
    // Names match without regard to case, and of duplicates the first wins: "Src" comes before
    // "SRC", so the answer is a.skm.
    EXPECT_EQ(a.GetString("src"), "a.skm");
    EXPECT_TRUE(a.GetBool("flag1", false));
    EXPECT_TRUE(a.GetBool("FLAG2", false));
    // The default serves absent names only. "1" and "yes" are present but are not "true", so they
    // read false although the default is true.
    EXPECT_FALSE(a.GetBool("flag3", true));
    EXPECT_FALSE(a.GetBool("flag4", true));
    EXPECT_TRUE(a.GetBool("absent", true));
    // The leading number is read and the rest ignored: "-12px" gives -12. "abc" has no number and
    // gives 0, not the default -1.
    EXPECT_EQ(a.GetInt("width", 0), -12);
    EXPECT_EQ(a.GetInt("name", -1), 0);
    EXPECT_EQ(a.GetInt("absent", -1), -1);
    EXPECT_EQ(a.GetString("absent"), "");
}

TEST(PluginLayerTest, EntriesAnswerMissingInstancesAndObjects) {
    // Bound before the engine starts but read only afterwards; being a reference, it shows what
    // the table holds by then.
    const PlPluginFuncs& t = Control_Module().plugin;
    controltest::StartEngine();
    PlInstanceRecord empty;
    PlStream stream;
    EXPECT_EQ(t.destroy(nullptr, nullptr), kPlInvalidInstance);
    // A record without an object behind it gets a different error from a null record.
    EXPECT_EQ(t.destroy(&empty, nullptr), kPlInvalidPlugin);
    EXPECT_EQ(t.setWindow(&empty, nullptr), kPlInvalidPlugin);
    EXPECT_EQ(t.destroyStream(&empty, &stream, 0), kPlGenericError);
    // These two return byte counts, so -1 reports the failure instead of an error code.
    EXPECT_EQ(t.writeReady(&empty, &stream), -1);
    EXPECT_EQ(t.write(&empty, &stream, 0, 0, nullptr), -1);
    EXPECT_EQ(t.newInstance("", nullptr, 1, 0, nullptr, nullptr, nullptr), kPlInvalidInstance);
}

TEST(PluginLayerTest, AStreamAsFileWithoutANameUsesTheAddress) {
    EXPECT_EQ(Plugin_StreamFileName("", "file:///C|/dir/a%20b.skm"), "C:/dir/a b.skm");
    EXPECT_EQ(Plugin_StreamFileName(nullptr, nullptr), "");
}

} // namespace
