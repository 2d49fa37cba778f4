/*
 * Checks the lookups between numeric tags and XML names for attributes and elements. A property
 * tag without a name is written as attrib plus four hex digits, and a separate function turns that
 * form back into a tag.
 */
#include <gtest/gtest.h>

#include "interchange/SVXTags.h"

TEST(SVXTags, AttributeNameLookups)
{
    struct Case {
        const char* name;
        uint16_t tag;
    } toTag[] = {
        {"p", 0x0200}, {"P", 0}, {"CaptionJustification", 0x080C}, {"LabelJustification", 0x0823},
        {"PageDefinition", 0x1FF1}, {"CreationUserName", 0x0001}, {"attrib0a86", 0}, {"", 0},
    };
    // Zero means not found. Lookup is case-sensitive and does not resolve the fallback form.
    for (const Case& c : toTag)
        EXPECT_EQ(SVXAttributeNameToTag(c.name), c.tag) << c.name;

    struct Back {
        uint16_t tag;
        const char* name;
    } toName[] = {
        {0x080C, "CaptionJustification"}, {0x0823, "LabelJustification"}, {0x0200, "p"},
        {0x0007, "attrib0007"}, {0x0A86, "attrib0a86"}, {0x080A, "attrib080a"}, {0x0A2D, "InnerAtomID"},
    };
    for (const Back& c : toName)
        EXPECT_EQ(SVXTagToAttributeName(c.tag), c.name) << c.tag;
}

TEST(SVXTags, EveryNamedTagMapsBackToItself)
{
    int named = 0;
    // Starts at 1 because 0 is the not-found result, and stops before 0x8000, where the object
    // tags begin.
    for (unsigned tag = 1; tag < 0x8000; ++tag) {
        std::string name = SVXTagToAttributeName(static_cast<uint16_t>(tag));
        // Skips fallback names, which are six letters plus four digits, hence the length of 10.
        if (name.rfind("attrib", 0) == 0 && name.size() == 10)
            continue;
        ++named;
        EXPECT_EQ(SVXAttributeNameToTag(name), tag) << name;
    }
    EXPECT_EQ(named, 189) << "the table lists 189 named tags";
}

TEST(SVXTags, ElementNames)
{
    struct Case {
        const char* name;
        uint16_t tag;
    } cases[] = {
        {"SVXML", 0x8000}, {"regnum", 0x800C}, {"objecttag", 0x8011}, {"sequence", 0x8013},
        {"border", 0x801A}, {"N", 0x8FFF}, {"unknown", 0x8FFF}, {"svxml", 0x8FFF},
    };
    // Unknown names and names in the wrong case yield 0x8FFF.
    for (const Case& c : cases)
        EXPECT_EQ(SVXElementNameToTag(c.name), c.tag) << c.name;
}

TEST(SVXTags, FallbackNamesMapBackToPropertyTags)
{
    struct Case {
        const char* name;
        uint16_t tag;
    } cases[] = {
        {"attrib0a86", 0x0A86}, {"attrib0A86", 0x0A86}, {"attrib0000", 0}, {"attrib8001", 0},
        {"attrib0a8", 0}, {"attribxyzw", 0}, {"p", 0},
    };
    // Exactly four hex digits of either case are accepted. A tag with the high bit set yields 0,
    // the same result as a malformed name.
    for (const Case& c : cases)
        EXPECT_EQ(SVXFallbackNameToTag(c.name), c.tag) << c.name;
}
