// Texts taken from property payloads: string properties, atom-number texts and element-list labels.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "core/kvIsotopes.h"
#include "docio/portable/PropertyText.h"
#include "docio/tests/portable/TreeBytes.h"
#include "interchange/SVXTags.h"

using docio_test::Bytes;

namespace {

// Labels are built from element symbols, so the table must be loaded first. A failed ASSERT in
// SetUp keeps the test body from running against an empty table.
class ElementTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(docio_test::LoadShippedElements(), 0);
    }
};

// The count is passed separately from the numbers, so a list can claim more entries than it has. A
// negative count is stored as its 16-bit pattern, -2 as 0xFFFE.
std::string List(int16_t count, std::initializer_list<unsigned> numbers) {
    Bytes b;
    b.u16(static_cast<uint16_t>(count));
    for (unsigned n : numbers) b.u16(n);
    return b.str();
}

std::string LabelOf(const std::string& payload) {
    return ElementListLabelText(reinterpret_cast<const uint8_t*>(payload.data()),
                                static_cast<uint32_t>(payload.size()));
}

} // namespace

TEST_F(ElementTableTest, ElementListLabels) {
    // The sign of the count marks an excluding list and its size gives the number of entries: -2
    // reads two elements and puts NOT in front.
    EXPECT_EQ(LabelOf(List(-2, {7, 8})), "NOT [N, O]");
    EXPECT_EQ(LabelOf(List(1, {17})), "[Cl]");
    EXPECT_EQ(LabelOf(List(3, {6, 16})), "[C, S]") << "a payload shorter than its count";
    EXPECT_EQ(LabelOf(List(0, {})), "") << "an empty list has no label";
    // One byte is too short even for the count, and the result is an empty label.
    EXPECT_EQ(LabelOf(std::string(1, '\x01')), "");
}

// The symbols of elements 1-103 agree with RDKit's periodic table (stored answers).
TEST_F(ElementTableTest, SymbolsAgreeWithRDKit) {
    std::ifstream in(docio_test::PathOf(SKELVANE_DOCIO_TEST_DATA, "rdkit_element_symbols.txt"));
    ASSERT_TRUE(in) << "reference file missing";
    std::string line;
    int compared = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        unsigned number = 0;
        std::string symbol;
        fields >> number >> symbol;
        EXPECT_EQ(LabelOf(List(1, {number})), "[" + symbol + "]") << "element " << number;
        ++compared;
    }
    // Without this count a truncated or empty reference file would pass, since the loop would
    // simply compare fewer symbols.
    EXPECT_EQ(compared, 103);
}

TEST(PropertyText, StringPropertiesSkipTheirRuns) {
    Bytes b;
    b.header().object(SVXObj::Document, 0).object(SVXObj::Text, 1);
    // A run takes ten bytes, so a count of 1 puts the text at offset 12, after the two bytes of
    // the count.
    b.prop(SVXProp::Text, Bytes().u16(1).raw(std::string(10, 'r')).raw("CH3").str());
    b.prop(SVXProp::Name, Bytes().u16(0xE041).raw("bc").str()); // high bits: all text
    // The count of 2 asks for 20 bytes of runs where only 10 follow, which raises eofErr, as does
    // the single byte below that cannot hold a count.
    b.prop(SVXProp::Comment, Bytes().u16(2).raw(std::string(10, 'r')).str()); // runs cut short
    b.prop(SVXProp::Header, std::string(1, 'x'));
    b.end().end();
    auto root = docio_test::ReadTree(b.str());
    ASSERT_TRUE(root);
    const CSVXObject& text = *root->FindChild(SVXObj::Text, 1);
    EXPECT_EQ(ReadStringProperty(text, SVXProp::Text, false), "CH3");
    // Read as text from its first byte, the count 0xE041 appears as 41 E0. The literal is split
    // because "bc" are hex digits and would otherwise become part of the escape.
    EXPECT_EQ(ReadStringProperty(text, SVXProp::Name, false), std::string("\x41\xE0" "bc", 4));
    EXPECT_EQ(ReadStringProperty(text, SVXProp::Footer, false), "") << "absent";
    // Errors arrive as a thrown OSErr, not as a return value. A result of 0 means that nothing was
    // thrown, so the comparison with eofErr then fails.
    auto raised = [&](uint16_t tag) {
        try {
            ReadStringProperty(text, tag, false);
        } catch (OSErr status) {
            return status;
        }
        return OSErr{0};
    };
    EXPECT_EQ(raised(SVXProp::Comment), eofErr);
    EXPECT_EQ(raised(SVXProp::Header), eofErr);
}

TEST(PropertyText, RunPrefixedTexts) {
    auto text = [](const std::string& payload, bool swap = false) {
        return ReadRunPrefixedText(reinterpret_cast<const uint8_t*>(payload.data()),
                                   static_cast<uint32_t>(payload.size()), swap);
    };
    EXPECT_EQ(text("12"), "12") << "two bytes are all text";
    EXPECT_EQ(text(Bytes().u16(1).raw(std::string(10, 'r')).raw("Alk").str()), "Alk");
    // Both sides must agree on the byte order: the payload is built with swapped 16-bit values and
    // read with the swap flag set.
    EXPECT_EQ(text(Bytes(true).u16(1).raw(std::string(10, 'r')).raw("7").str(), true), "7");
    // Unlike the string properties, this reader does not fail on too high a count. Five runs are
    // claimed, but only one whole run of ten bytes fits into the 13 that follow, so the text
    // starts after that one.
    EXPECT_EQ(text(Bytes().u16(5).raw(std::string(10, 'r')).raw("abc").str()), "abc")
        << "a count beyond the runs that are there";
}
