// The fields of interchange object tags: kind names, positioning, value types and values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "docio/portable/ObjectTagFields.h"
#include "docio/tests/portable/TreeBytes.h"
#include "interchange/SVXTags.h"

using docio_test::Bytes;

namespace {

// The fields of the first object tag of a node, written with the given properties.
SVXTagFields FieldsOf(const std::string& properties) {
    Bytes b;
    // The properties go in directly after the opening of the tag, so they belong to it; the two
    // ends close first the tag and then the document.
    b.header().object(SVXObj::Document, 0).object(SVXObj::ObjectTag, 1).raw(properties).end().end();
    OSErr status = 0;
    auto tree = docio_test::ReadTree(b.str(), &status);
    // An ASSERT macro returns without a value and does not compile in a function with a result,
    // hence EXPECT.
    EXPECT_EQ(status, 0);
    return ObjectTag_ReadFields(*tree->ChildrenOfTag(SVXObj::ObjectTag).begin()->second, false);
}

// The low half goes first. 2.5 has the bits 0x4004000000000000, so the words are 0 and then
// 0x40040000. Copying with memcpy gets at the bits without breaking the aliasing rules.
std::string DoubleBytes(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return Bytes().u32(static_cast<uint32_t>(bits)).u32(static_cast<uint32_t>(bits >> 32)).str();
}

TEST(ObjectTagFields, KindAndPositioning) {
    const SVXTagFields none = FieldsOf("");
    EXPECT_EQ(none.kind, "unknown");
    EXPECT_TRUE(none.persistent);
    EXPECT_FALSE(none.hasValue);

    // Angle and offsets are fixed-point numbers with 16 fraction bits. 90 degrees comes back as
    // pi/2 radians. The offsets 2 and 3 come back multiplied by 20, as 40 and 60, with the
    // vertical one stored first.
    const SVXTagFields placed = FieldsOf(Bytes().prop(SVXProp::Name, "stereo").prop16(SVXProp::PositioningType, 1)
                                             .prop32(SVXProp::PositioningAngle, 90u << 16)
                                             .prop(SVXProp::PositioningOffset, Bytes().u32(2u << 16).u32(3u << 16).str())
                                             .prop16(SVXProp::Tracking, 1).prop16(SVXProp::Persistent, 0).str());
    EXPECT_EQ(placed.kind, "stereo");
    EXPECT_EQ(placed.positioningType, 1);
    EXPECT_NEAR(placed.positioningAngle, std::acos(-1.0) / 2, 1e-12);
    ASSERT_TRUE(placed.hasOffset);
    EXPECT_DOUBLE_EQ(placed.offsetY, 40.0);
    EXPECT_DOUBLE_EQ(placed.offsetX, 60.0);
    EXPECT_TRUE(placed.tracking);
    EXPECT_FALSE(placed.persistent);
}

TEST(ObjectTagFields, ValuesByTheirType) {
    // The raw bytes can be interpreted only once the type is known, so the reader may not decide
    // on the value when it meets it.
    const SVXTagFields whole = FieldsOf(Bytes().prop(SVXProp::Value, std::string("\x05\x00\x00\x00", 4))
                                            .prop16(SVXProp::TagType, 2).str());
    ASSERT_TRUE(whole.hasValue) << "the value may come before its type";
    EXPECT_EQ(whole.longValue, 5);

    const SVXTagFields real = FieldsOf(Bytes().prop16(SVXProp::TagType, 1).prop(SVXProp::Value, DoubleBytes(2.5)).str());
    ASSERT_TRUE(real.hasValue);
    EXPECT_DOUBLE_EQ(real.doubleValue, 2.5);

    // One style run (10 bytes) before the characters: the characters stay, the run goes.
    const std::string run = Bytes().u16(1).u16(0).u16(3).u8(0).u8(0).u16(10).u16(3).str().substr(0, 12);
    // The prefix is a count of 1 and one run of 2+2+1+1+2+2 = 10 bytes, 12 in all, so of the 13
    // bytes of the value just the last is text.
    const SVXTagFields text = FieldsOf(Bytes().prop16(SVXProp::TagType, 3).prop(SVXProp::Value, run + "R").str());
    ASSERT_TRUE(text.hasValue);
    EXPECT_EQ(text.stringValue, "R");

    EXPECT_FALSE(FieldsOf(Bytes().prop(SVXProp::Value, std::string("\x05\x00\x00\x00", 4)).str()).hasValue)
        << "an Unknown type ignores the value";
    EXPECT_FALSE(FieldsOf(Bytes().prop16(SVXProp::TagType, 1).prop(SVXProp::Value, std::string(4, '\1')).str()).hasValue)
        << "a Double needs eight bytes";
}

// The comparison respects case, and "unknown", the kind given to a tag without a name, does not
// count as known.
TEST(ObjectTagFields, KnownKinds) {
    for (const char* kind : {"query", "stereo", "number", "heading", "idterm", "bracketusage", "polymerrepeat",
                             "polymerflip"})
        EXPECT_TRUE(ObjectTag_IsKnownKind(kind)) << kind;
    EXPECT_FALSE(ObjectTag_IsKnownKind("unknown"));
    EXPECT_FALSE(ObjectTag_IsKnownKind("Stereo"));
}

} // namespace
