/*
 * Checks the lists of object IDs that a reaction step holds: how they are read from binary, which
 * malformed lists are refused, and how both forms write them. The helpers wrap raw properties in a
 * page, read them and fetch the step again. Plain lists are runs of 32-bit IDs, while the atom map
 * is a run of pairs. Every list is optional, and an empty one leaves no trace in the output.
 */
#include <gtest/gtest.h>

#include "interchange/SVXReactionStep.h"
#include "interchange/tests/SVXStructureTestSupport.h"

using namespace svxtest;
namespace P = SVXProp;

namespace {

// The ID 7 is arbitrary; the record holds just the properties passed in, so a case controls every
// byte of the step's contents.
std::unique_ptr<SVXDocument> ReadStep(const std::string& properties)
{
    return ReadInPage(SVXObj::ReactionStep, 7, properties);
}

// The reference points into the document, which therefore has to outlive it.
const SVXReactionStep& StepOf(const SVXDocument& document)
{
    return OnPage<SVXReactionStep>(document, SVXObj::ReactionStep);
}

}  // namespace

TEST(SVXReactionStep, MalformedListsAreRefused)
{
    struct Case {
        const char* name;
        std::string record;
        std::string error;
    };
    // Two rules are tested. The length must be a multiple of 4, or of 8 for the atom map, so 6, 3,
    // 5 and 12 bytes fail. No ID may be negative when taken as signed: 0xFFFFFFFF is -1 and
    // 0x80000000 is the lowest 32-bit value. The bad arrow and the bad mapped atom come second,
    // after a good ID, so a check of the first number alone would miss them.
    const Case cases[] = {
        {"6-byte arrows", Prop(P::ReactionStepArrows, std::string(6, '\1')), "Bad arrows attribute"},
        {"negative arrow", Prop(P::ReactionStepArrows, Le32(4) + Le32(static_cast<uint32_t>(-3))),
         "Illegal obj# in arrows map"},
        {"3-byte reactants", Prop(P::ReactionStepReactants, "abc"), "Bad reactants attribute"},
        {"negative product", Prop(P::ReactionStepProducts, Le32(0xFFFFFFFF)), "Illegal obj# in products map"},
        {"5-byte plusses", Prop(P::ReactionStepPlusses, "abcde"), "Bad plusses attribute"},
        {"12-byte atom map", Prop(P::ReactionStepAtomMap, std::string(12, '\1')), "Bad atom-atom map attribute"},
        {"negative mapped atom", Prop(P::ReactionStepAtomMap, Le32(3) + Le32(0x80000000)),
         "Illegal obj# in atom-atom map"},
    };
    // Comparing the message text, not just the fact of an error, shows that the right list was
    // blamed.
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf([&] { ReadStep(c.record); }), c.error) << c.name;
}

TEST(SVXReactionStep, SecondListReplacesTheFirst)
{
    // Reactants 1 and 2 are followed by a second property with 9 alone, and the result is {9}, not
    // {1, 2, 9}. The 16 bytes of the atom map make two pairs, (1, 2) and (3, 4).
    auto document = ReadStep(Prop(P::ReactionStepReactants, Le32(1) + Le32(2)) +
                             Prop(P::ReactionStepReactants, Le32(9)) +
                             Prop(P::ReactionStepAtomMap, Le32(1) + Le32(2) + Le32(3) + Le32(4)));
    const SVXReactionStep& step = StepOf(*document);
    EXPECT_EQ(step.ReactionStepReactants, std::vector<int32_t>{9});
    EXPECT_EQ(step.ReactionStepAtomMap, (std::vector<SVXReactionStep::AtomPair>{{1, 2}, {3, 4}}));
}

TEST(SVXReactionStep, BothFormsKeepTheLists)
{
    // A step with no lists writes no properties and no attributes.
    SVXReactionStep empty(7);
    EXPECT_EQ(WriteProperties(empty), "");
    EXPECT_EQ(AttributesOnOneLine(empty), "");

    SVXReactionStep step(7);
    // The plusses are left empty on purpose, to show that one missing list is skipped while the
    // others are written.
    step.ReactionStepReactants = {12, 15};
    step.ReactionStepProducts = {20};
    step.ReactionStepArrows = {30};
    step.ReactionStepAtomMap = {{1, 5}};
    EXPECT_EQ(WriteProperties(step), Prop(P::ReactionStepReactants, Le32(12) + Le32(15)) +
                                         Prop(P::ReactionStepProducts, Le32(20)) +
                                         Prop(P::ReactionStepArrows, Le32(30)) +
                                         Prop(P::ReactionStepAtomMap, Le32(1) + Le32(5)));
    // In XML each number is preceded by a space, so every list starts with one; a pair of the atom
    // map is simply two numbers in a row.
    EXPECT_EQ(AttributesOnOneLine(step),
              " ReactionStepReactants=\" 12 15\" ReactionStepProducts=\" 20\" ReactionStepArrows=\" 30\""
              " ReactionStepAtomMap=\" 1 5\"");

    // Parsing the step's own output shows that the leading space does no harm and that the flat
    // number list is split into pairs again.
    auto parser = ParseInPage(ToXML(step));
    const SVXReactionStep& back = StepOf(*parser->Document());
    EXPECT_EQ(back.ReactionStepReactants, step.ReactionStepReactants);
    EXPECT_EQ(back.ReactionStepProducts, step.ReactionStepProducts);
    EXPECT_EQ(back.ReactionStepArrows, step.ReactionStepArrows);
    EXPECT_EQ(back.ReactionStepAtomMap, step.ReactionStepAtomMap);
    EXPECT_TRUE(back.ReactionStepPlusses.empty());
}
