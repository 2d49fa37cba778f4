// Seeded mutations of the fixture streams: the readers may refuse an input
// only with the errors they are documented to raise, and whatever they accept
// must write out again in a form that reads back.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>

#include "interchange/SVXError.h"
#include "interchange/tests/SVXFixtures.h"
#include "interchange/tests/SVXTestSupport.h"

using namespace svxtest;

namespace {

const std::set<std::string> kReadErrors = {
    "Not a SVX file", "SVX data format error", "Unexpected end of input or other read error",
    "Invalid integer size", "SVXString::Read - too short", "MacPrintInfo wrong size", "Bad color table",
    "Bad font table", "hex strings must have an even number of characters", "Invalid UTF-8 text",
    "Invalid UTF-16 text", "print record must be exactly 120 bytes", "font not found in font table",
    "colortable not contained in a document", "fonttable not contained in a document",
    "SVXML objects nested too deeply",
};

// Mutates bytes the way a damaged or hostile file would: flipped bits,
// boundary values, inserted, removed or repeated ranges, a cut end.
std::string Mutate(const std::string& input, std::mt19937& random)
{
    std::string bytes = input;
    auto pick = [&](size_t n) { return n == 0 ? size_t(0) : static_cast<size_t>(random() % n); };
    int steps = 1 + static_cast<int>(random() % 4);
    for (int s = 0; s < steps; ++s) {
        size_t at = pick(bytes.size() + 1);
        switch (random() % 7) {
        case 0:
            if (at < bytes.size())
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
            break;
        case 1: {
            static const unsigned char kValues[] = {0x00, 0xFF, 0x7F, 0x80, 0x01, 0xFE, '<', '"', '&'};
            if (at < bytes.size())
                bytes[at] = static_cast<char>(kValues[random() % sizeof kValues]);
            break;
        }
        case 2:
            bytes.insert(at, 1, static_cast<char>(random()));
            break;
        case 3:
            bytes.erase(at, pick(16) + 1);
            break;
        case 4: {
            size_t from = pick(bytes.size());
            size_t length = std::min(pick(32) + 1, bytes.size() - from);
            bytes.insert(at, bytes.substr(from, length));
            break;
        }
        case 5:
            bytes.resize(at);
            break;
        default:
            // A 4-byte little-endian value, often a long length.
            if (at + 4 <= bytes.size()) {
                uint32_t v = (random() % 2) ? 0xFFFFFFFFu : random();
                for (int i = 0; i < 4; ++i)
                    bytes[at + i] = static_cast<char>(v >> (8 * i));
            }
            break;
        }
    }
    return bytes;
}

bool IsReadError(const std::exception& e)
{
    if (dynamic_cast<const invalid_svx_error*>(&e))
        return true;
    return kReadErrors.count(e.what()) > 0;
}

void CheckBinary(const std::string& input)
{
    std::unique_ptr<SVXDocument> document;
    try {
        document = ReadBinary(input, true);
    } catch (const std::exception& e) {
        ASSERT_TRUE(IsReadError(e)) << "unexpected error: " << e.what() << " for " << SVXBytesToHex(input);
        return;
    }
    if (!document)
        return;
    // What is written reads back; after one pass (which may round values the
    // binary form holds in coarser units, such as line heights) it is stable.
    auto first = ReadBinary(Bytes().header().raw(WriteBinary(*document)), true);
    ASSERT_NE(first, nullptr);
    std::string written = WriteBinary(*first);
    auto again = ReadBinary(Bytes().header().raw(written), true);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(WriteBinary(*again), written) << SVXBytesToHex(input);
    // The binary form does not check style runs against the font table; the
    // XML reader does, so that is the one error its XML may meet.
    std::string message = ErrorOf([&] { ASSERT_NE(ParseXML(ToXML(*document))->Document(), nullptr); });
    if (!message.empty()) {
        ASSERT_EQ(message, "font not found in font table") << SVXBytesToHex(input);
    }
}

void CheckXML(const std::string& input)
{
    SVXMLParser parser;
    try {
        if (!parser.Parse(input.data(), input.size(), true))
            return;
    } catch (const std::exception& e) {
        ASSERT_TRUE(IsReadError(e)) << "unexpected error: " << e.what() << " for " << input;
        return;
    }
    if (!parser.Document())
        return;
    std::string written = WriteBinary(*parser.Document());
    auto fromBinary = ReadBinary(Bytes().header().raw(written), true);
    ASSERT_NE(fromBinary, nullptr);
    auto again = ParseXML(ToXML(*parser.Document()));
    ASSERT_NE(again->Document(), nullptr);
}

constexpr int kMutations = 50000;  // per form

}  // namespace

TEST(SVXMutation, BinaryReaderRefusesOnlyWithItsErrors)
{
    std::vector<std::string> seeds;
    for (const Fixture& fixture : MakeFixtures())
        seeds.push_back(Bytes().header().raw(WriteBinary(*fixture.document)));
    std::mt19937 random(20261216);
    for (int i = 0; i < kMutations; ++i) {
        CheckBinary(Mutate(seeds[i % seeds.size()], random));
        if (HasFatalFailure())
            return;
    }
}

TEST(SVXMutation, XMLReaderRefusesOnlyWithItsErrors)
{
    std::vector<std::string> seeds;
    for (const Fixture& fixture : MakeFixtures())
        seeds.push_back(ToXML(*fixture.document));
    std::mt19937 random(1216);
    for (int i = 0; i < kMutations; ++i) {
        CheckXML(Mutate(seeds[i % seeds.size()], random));
        if (HasFatalFailure())
            return;
    }
}
