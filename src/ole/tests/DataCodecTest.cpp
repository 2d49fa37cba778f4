// The data text codec against Python's base64 (the stored vectors), and its own additions: line
// breaks when encoding, blanks and line breaks skipped when decoding, and the keyed form that the
// program refuses unless it is switched on.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ole/portable/DataCodec.h"

namespace {

std::string Encode(const std::string& bytes, bool keyed = false, int32_t line = 0) {
    char* text = nullptr;
    const size_t size =
        DataCodec_Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &text, keyed, line);
    std::string out = text ? std::string(text) : std::string("<none>");
    // The returned size counts the terminating zero and may be larger than needed, hence a lower
    // bound instead of an exact match.
    EXPECT_GE(size, out.size() + 1) << "the buffer holds the text and its zero";
    DataCodec_Free(text);
    return out;
}

// The decoded bytes, or "<refused>" when the codec gives none.
std::string Decode(const std::string& text, bool requireKeyed = false) {
    char* bytes = nullptr;
    const size_t n = DataCodec_Decode(text.data(), text.size(), &bytes, requireKeyed);
    // A length of zero is the one sign of refusal, so a text that decodes to no bytes at all looks
    // the same as a rejected one.
    if (n == 0) {
        EXPECT_EQ(bytes, nullptr);
        return "<refused>";
    }
    EXPECT_EQ(bytes[n], 0) << "a zero byte follows the data";
    // Copied by length, so zero bytes inside the data survive.
    std::string out(bytes, n);
    DataCodec_Free(bytes);
    return out;
}

// Two hex digits make one byte: "666f6f" gives 0x66, 0x6f, 0x6f, which is "foo". A lone "-" stands
// for no bytes.
std::string FromHex(const std::string& hex) {
    std::string bytes;
    if (hex == "-") return bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

struct Vector {
    std::string bytes, text;
};

// Each data line holds the hex bytes and the expected text, parted by blanks. Reading with >>
// cannot yield an empty field, so "-" marks one. A file that does not open gives an empty list,
// which the caller's count check catches.
std::vector<Vector> StoredVectors() {
    std::ifstream in(SKELVANE_OLE_TEST_DATA "/codec_vectors.txt");
    std::vector<Vector> vectors;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string hex, text;
        fields >> hex >> text;
        vectors.push_back({FromHex(hex), text == "-" ? std::string() : text});
    }
    return vectors;
}

} // namespace

TEST(DataCodec, AgreesWithPythonBase64BothWays) {
    const std::vector<Vector> vectors = StoredVectors();
    ASSERT_GE(vectors.size(), 40u) << "the stored vectors are read";
    for (const Vector& v : vectors) {
        EXPECT_EQ(Encode(v.bytes), v.text) << v.text;
        EXPECT_EQ(Decode(v.text), v.bytes.empty() ? "<refused>" : v.bytes) << v.text;
    }
    EXPECT_EQ(Encode("f"), "Zg==");
    EXPECT_EQ(Encode("foo"), "Zm9v");
    EXPECT_EQ(Encode("foobar"), "Zm9vYmFy");
}

TEST(DataCodec, SkipsBlanksLineBreaksAndPaddingWhenDecoding) {
    // Without padding, two leftover characters carry 12 bits and give one byte ("Yg" is "b"),
    // three carry 18 bits and give two ("YmE" is "ba"). A single one has only 6 bits, too few for
    // a byte. One foreign character such as "!" refuses the whole text, even after a valid group.
    struct Case {
        const char* text;
        const char* bytes;
    } cases[] = {
        {"Zm9vYmFy\r\n", "foobar"}, {"Zm9v\r\nYmFy\r\n", "foobar"}, {"Zm 9v Ym\tFy", "foobar"},
        {"Zm9vYg", "foob"},         {"Zm9vYmE", "fooba"},           {"Zg", "f"},
        {"Z", "<refused>"},         {"   \r\n", "<refused>"},       {"Zm9v!", "<refused>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.text), c.bytes) << c.text;
}

TEST(DataCodec, BreaksLinesAfterWholeGroups) {
    EXPECT_EQ(Encode("foo", false, 4), "Zm9v\r\n");
    EXPECT_EQ(Encode("foobar", false, 4), "Zm9v\r\nYmFy\r\n");
    EXPECT_EQ(Encode("foobar", false, 7), "Zm9v\r\nYmFy\r\n") << "rounded down to a multiple of 4";
    // Seven bytes make 12 characters: a full line of 8, then a short one that also ends with a
    // break.
    EXPECT_EQ(Encode("foobarf", false, 8), "Zm9vYmFy\r\nZg==\r\n");
    EXPECT_EQ(Encode("", false, 4), "") << "nothing to break";
    EXPECT_EQ(Encode("foobar", false, 3), "Zm9vYmFy") << "below one group: no breaks";
    // A negative length made the buffer too small for the last line break before.
    EXPECT_EQ(Encode("foobarfoobar", false, -8), "Zm9vYmFyZm9vYmFy");
}

TEST(DataCodec, KeyedTextsAreRefusedUnlessSwitchedOn) {
    // The marker is "#" and three digits; too short a text or a letter among the digits does not
    // count.
    EXPECT_TRUE(DataCodec_HasKeyMarker("#123Zm9v", 8));
    EXPECT_FALSE(DataCodec_HasKeyMarker("#12", 3));
    EXPECT_FALSE(DataCodec_HasKeyMarker("#12aZm9v", 8));
    EXPECT_EQ(Decode("#123Zm9v"), "<refused>") << "the program decodes no keyed text";
    EXPECT_EQ(Decode("Zm9v", true), "<refused>") << "a plain text where the keyed form is required";

    DataCodec_SetKeySeed(42);
    const std::string bytes = "keyed interchange data \x01\x02\xff";
    // Keyed encoding works while the switch is still off; only decoding depends on it.
    const std::string keyed = Encode(bytes, true, 0);
    ASSERT_GE(keyed.size(), 4u);
    EXPECT_TRUE(DataCodec_HasKeyMarker(keyed.data(), keyed.size()));
    EXPECT_GT(std::stoi(keyed.substr(1, 3)), 0);
    EXPECT_EQ(Decode(keyed), "<refused>");
    DataCodec_SetKeyedEnabled(true);
    EXPECT_EQ(Decode(keyed), bytes);
    EXPECT_EQ(Decode(keyed, true), bytes);
    EXPECT_EQ(Decode(Encode(bytes, true, 8)), bytes) << "with line breaks";
    // The switch outlives this test, so it is turned off again for whatever runs next in the
    // process.
    DataCodec_SetKeyedEnabled(false);
    // The scramble is a permutation of the standard alphabet.
    std::string alphabet = DataCodec_MakeAlphabet("#907", 4);
    std::string standard = DataCodec_MakeAlphabet("Zm9v", 4);
    // Must be compared before the sorting below, which removes the difference in order.
    EXPECT_NE(alphabet, standard);
    std::sort(alphabet.begin(), alphabet.end());
    std::sort(standard.begin(), standard.end());
    EXPECT_EQ(alphabet, standard);
}
