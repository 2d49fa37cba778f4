// Registry values and keys below the program's preference key (the tests' own subkey, removed
// before and after each test).
#include "framework/Registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Exercises registry access by writing values below one test key and reading them back, in places
// through plain Windows calls so that the wrapper is not its own witness. CRegistry works on paths
// relative to a root key, and PrivateHeap carries a value's bytes together with their type. The
// PrivateHeap tests need no registry. Collector turns the enumeration callbacks into lines of
// text, so that order and depth can be compared in one go.
constexpr const char* kTestKey = "Software\\Vornhalt\\Skelvane\\RegistryTest";

class RegistryTest : public ::testing::Test {
protected:
    // A null value name deletes the key with all below it. The result is ignored, since the key is
    // normally not there yet.
    void SetUp() override { registry.Delete(kTestKey, nullptr); }
    void TearDown() override { registry.Delete(kTestKey, nullptr); }

    static std::string Sub(const char* path) { return std::string(kTestKey) + "\\" + path; }

    CRegistry registry{HKEY_CURRENT_USER};
};

TEST_F(RegistryTest, DwordRoundTripsAndTextIsNotADword) {
    ASSERT_TRUE(registry.SetDword(kTestKey, "Number", 0xCAFE0042u));
    uint32_t value = 0;
    ASSERT_TRUE(registry.QueryDword(kTestKey, "Number", value));
    EXPECT_EQ(value, 0xCAFE0042u);

    ASSERT_TRUE(registry.SetString(kTestKey, "Text", "12"));
    // The text "12" looks like a number, but the stored type decides and nothing is converted.
    EXPECT_FALSE(registry.QueryDword(kTestKey, "Text", value));
    EXPECT_FALSE(registry.QueryDword(kTestKey, "Missing", value));
    EXPECT_FALSE(registry.QueryDword("Software\\Vornhalt\\Skelvane\\NoSuchKey", "Number", value));

    PrivateHeap text;
    ASSERT_TRUE(registry.QueryValue(kTestKey, "Text", text));
    EXPECT_EQ(text.GetType(), static_cast<uint32_t>(REG_SZ));
    // The size counts the terminator: two characters and a zero make 3.
    EXPECT_EQ(text.GetSize(), 3u);
    const char* read = nullptr;
    ASSERT_TRUE(text.GetText(read));
    EXPECT_STREQ(read, "12");
}

TEST_F(RegistryTest, TextWithoutTerminatorIsReadTerminated) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size 4 leaves out the literal's terminating zero. The value is written directly through
    // Windows to choose that size, and GetText must still give a terminated string.
    ASSERT_EQ(RegSetValueExA(key, "Raw", 0, REG_SZ, reinterpret_cast<const BYTE*>("abcd"), 4), ERROR_SUCCESS);
    RegCloseKey(key);
    PrivateHeap value;
    ASSERT_TRUE(registry.QueryValue(kTestKey, "Raw", value));
    const char* text = nullptr;
    ASSERT_TRUE(value.GetText(text));
    EXPECT_EQ(std::strlen(text), std::strlen("abcd"));
    EXPECT_STREQ(text, "abcd");
}

TEST_F(RegistryTest, BinaryNeedsTheExactSize) {
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(registry.SetBinary(kTestKey, "Bytes", bytes, 5));
    uint8_t out[5] = {};
    ASSERT_TRUE(registry.QueryBinary(kTestKey, "Bytes", out, 5));
    EXPECT_EQ(std::memcmp(out, bytes, 5), 0);
    uint8_t shorter[4] = {};
    // Asking for 4 of the 5 stored bytes fails instead of returning a truncated value.
    EXPECT_FALSE(registry.QueryBinary(kTestKey, "Bytes", shorter, 4));
    registry.SetDword(kTestKey, "Number", 7);
    uint32_t word = 0;
    // The size of 4 matches here, so the type alone makes the read fail.
    EXPECT_FALSE(registry.QueryBinary(kTestKey, "Number", &word, 4)) << "a DWORD is not binary";
}

TEST(PrivateHeapTest, MultiStringsEndInAnExtraZero) {
    PrivateHeap none;
    ASSERT_TRUE(none.SetMultiString(nullptr, 0));
    EXPECT_EQ(none.GetType(), static_cast<uint32_t>(REG_MULTI_SZ));
    ASSERT_EQ(none.GetSize(), 2u);
    // Compared as memory because a string comparison would stop at the first zero.
    EXPECT_EQ(std::memcmp(none.Data(), "\0\0", 2), 0);

    const char* texts[] = {"a", "bc"};
    PrivateHeap two;
    ASSERT_TRUE(two.SetMultiString(texts, 2));
    // Each text brings its own zero and the list one more: 2 for "a", 3 for "bc" and 1 at the end
    // make 6.
    ASSERT_EQ(two.GetSize(), 6u);
    EXPECT_EQ(std::memcmp(two.Data(), "a\0bc\0\0", 6), 0);
}

TEST(PrivateHeapTest, TypedReadsCheckTheType) {
    PrivateHeap word(42u);
    uint32_t out = 0;
    EXPECT_TRUE(word.GetDword(out));
    EXPECT_EQ(out, 42u);
    const char* text = nullptr;
    EXPECT_FALSE(word.GetText(text));

    // The cast selects the constructor that takes text, which must accept null.
    PrivateHeap none(static_cast<const char*>(nullptr));
    EXPECT_EQ(none.GetSize(), 1u) << "none counts as the empty text";
    EXPECT_TRUE(none.GetText(text));
    EXPECT_STREQ(text, "");

    const uint8_t bigEndian[4] = {0x01, 0x02, 0x03, 0x04};
    PrivateHeap big(bigEndian, 4);
    // The bytes stay as they are and only the type changes. GetDword then has to take the first
    // byte as the highest, giving 0x01020304.
    big.SetType(REG_DWORD_BIG_ENDIAN);
    EXPECT_TRUE(big.GetDword(out));
    EXPECT_EQ(out, 0x01020304u);

    // The type fits but there are only 2 bytes, so the size must be checked as well.
    PrivateHeap tiny(bigEndian, 2);
    tiny.SetType(REG_DWORD);
    EXPECT_FALSE(tiny.GetDword(out)) << "a short DWORD is not read past its end";
    tiny.Free();
    EXPECT_EQ(tiny.GetSize(), 0u);
}

TEST_F(RegistryTest, DeleteRemovesAValueOrAWholeTree) {
    // Writing a value creates the missing keys on its path, here A and B on the way to C.
    ASSERT_TRUE(registry.SetDword(Sub("A\\B\\C").c_str(), "Deep", 1));
    ASSERT_TRUE(registry.SetDword(Sub("A\\D").c_str(), "Side", 2));
    ASSERT_TRUE(registry.SetDword(Sub("A").c_str(), "Top", 3));
    ASSERT_TRUE(registry.SetDword(Sub("A").c_str(), "Other", 4));

    ASSERT_TRUE(registry.Delete(Sub("A").c_str(), "Top"));
    uint32_t subkeys = 0, values = 0;
    EXPECT_TRUE(registry.GetInfo(Sub("A").c_str(), subkeys, values));
    // Only direct children count: B and D, but not C, which is below B. Of the values, "Other" is
    // left after "Top" is deleted.
    EXPECT_EQ(subkeys, 2u);
    EXPECT_EQ(values, 1u);

    ASSERT_TRUE(registry.Delete(Sub("A").c_str(), nullptr));
    EXPECT_FALSE(registry.GetInfo(Sub("A").c_str(), subkeys, values));
    // The counts held 2 and 1 from the call before, so a failed query must reset them to 0.
    EXPECT_EQ(subkeys, 0u);
    EXPECT_EQ(values, 0u);
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, Sub("A").c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, TheRootItselfIsNeverDeleted) {
    CRegistry atTest(HKEY_CURRENT_USER);
    ASSERT_TRUE(atTest.SetDword(kTestKey, "Keep", 1));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kTestKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    // The root of this object is the test key itself, so an empty or null path names the root, and
    // deleting it must be refused.
    CRegistry below(key);
    EXPECT_FALSE(below.Delete("", nullptr));
    EXPECT_FALSE(below.Delete(nullptr, nullptr));
    RegCloseKey(key);
    uint32_t value = 0;
    EXPECT_TRUE(atTest.QueryDword(kTestKey, "Keep", value));
}

TEST_F(RegistryTest, TheRootStaysOpenAcrossCalls) {
    // Creates the test key, which the open call below needs because SetUp has removed it.
    ASSERT_TRUE(registry.SetDword(kTestKey, "Seed", 0));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kTestKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    {
        // The inner scope destroys the object before the key is used again, which shows that
        // neither its calls nor its destructor close the caller's handle.
        CRegistry below(key);
        uint32_t value = 0;
        ASSERT_TRUE(below.SetDword("", "First", 1));
        EXPECT_TRUE(below.QueryDword("", "First", value));
        EXPECT_TRUE(below.SetDword("Inner", "Second", 2)) << "the root is still usable after a call";
        EXPECT_TRUE(below.QueryDword("Inner", "Second", value));
        EXPECT_EQ(value, 2u);
    }
    DWORD values = 0;
    EXPECT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS)
        << "a root the caller opened is left open";
    // "Seed" and "First" are counted. "Second" is in the subkey "Inner" and is not.
    EXPECT_EQ(values, 2u);
    RegCloseKey(key);

    CRegistry connected(HKEY_CURRENT_USER);
    if (!connected.Connect(nullptr, HKEY_CURRENT_USER)) GTEST_SKIP() << "no registry connection here";
    uint32_t value = 0;
    // Reads the value written through the other root above, now by its full path from the current
    // user's key.
    EXPECT_TRUE(connected.QueryDword(kTestKey, "First", value));
    EXPECT_TRUE(connected.QueryDword(kTestKey, "First", value)) << "the connected root is still usable";
}

// Collects what an enumeration visits.
class Collector : public CRegistry {
public:
    using CRegistry::CRegistry;
    std::vector<std::string> seen;
    // Null lets the enumeration run to its end.
    const char* stopAtKey = nullptr;

protected:
    // Records path, name, number and depth. The number starts at 0 because the result of GetDword
    // is not checked. Returning true lets the enumeration go on.
    bool OnValue(const std::string& path, const char* name, const PrivateHeap& value,
                 int32_t depth) override {
        uint32_t number = 0;
        value.GetDword(number);
        seen.push_back("v " + path + " " + name + "=" + std::to_string(number) + " @" +
                       std::to_string(depth));
        return true;
    }
    bool OnKey(const char* name, int32_t depth) override {
        seen.push_back(std::string("k ") + name + " @" + std::to_string(depth));
        // The key is recorded before this decision, so the one that stops the enumeration still
        // appears in the list.
        return !stopAtKey || std::strcmp(name, stopAtKey) != 0;
    }
};

TEST_F(RegistryTest, EnumerateVisitsValuesAndSubkeysDepthFirst) {
    registry.SetDword(kTestKey, "Top", 1);
    registry.SetDword(Sub("Inner").c_str(), "Low", 2);
    Collector collector(HKEY_CURRENT_USER);
    // A key's values come before its subkeys, and a subkey is reported before its contents. Depth
    // 0 belongs to what lies directly in the starting key.
    ASSERT_TRUE(collector.Enumerate(kTestKey, CRegistry::kEnumValues | CRegistry::kEnumKeys));
    const std::vector<std::string> expected = {
        std::string("v ") + kTestKey + " Top=1 @0",
        "k Inner @0",
        "v " + Sub("Inner") + " Low=2 @1",
    };
    EXPECT_EQ(collector.seen, expected);

    Collector stopping(HKEY_CURRENT_USER);
    stopping.stopAtKey = "Inner";
    // Only keys are requested, so "Top" is not reported. The false from OnKey becomes the result
    // of the whole enumeration.
    EXPECT_FALSE(stopping.Enumerate(kTestKey, CRegistry::kEnumKeys));
    EXPECT_EQ(stopping.seen, (std::vector<std::string>{"k Inner @0"}));
}

} // namespace
