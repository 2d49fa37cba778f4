// Object tags read from a stream attach to the objects made from their owners: known kinds
// replace the owner's earlier tag of that kind, other kinds are added beside.
#include <gtest/gtest.h>

#include "docio/portable/ObjectTagFields.h"
#include "docio/tests/ReadStandIns.h"

using docio_test::Bytes;
using standin::PointAt;

namespace {

// An object tag that keeps the fields it was made from.
class Tag : public standin::Label, public SVAttachedTag {
public:
    Tag(SVDrawing* drawing, const SVXTagFields& fields) : Label(drawing), fields(fields) {}
    SVAttachedTag* AsTag() override { return this; }
    const std::string& TagKind() const override { return fields.kind; }
    SVObject* TagOwner() const override { return owner_; }
    void SetTagOwner(SVObject* owner) override { owner_ = owner; }
    bool IsPlacedRelative() const override { return true; }
    int32_t SwapPlacementMode() override { return 0; }
    SVXTagFields fields;

private:
    SVObject* owner_ = nullptr;
};

// The fields are kept unchanged in the tag, which lets the test see what was read from the stream.
SVObject* MakeTag(SVDrawing& drawing, const SVXTagFields& fields) {
    return new Tag(&drawing, fields);
}

// The reader's own converter runs here, with MakeTag in place as the maker of the tag objects.
class ObjectTagConversion : public standin::ReadFixture {
protected:
    void SetUp() override {
        ReadFixture::SetUp();
        Docio_ReadServices().tags = nullptr; // the converter of the reader itself
        Docio_ReadServices().makeObjectTag = MakeTag;
    }
    std::vector<Tag*> TagsOf(SVObject* owner) {
        std::vector<Tag*> tags;
        // The cast is unchecked and holds as long as everything attached to the owner was made by
        // MakeTag.
        for (SVObject* object : owner->Attached()) tags.push_back(static_cast<Tag*>(object));
        return tags;
    }
};

// Four tags go in and three remain. Tags 10 and 11 share the kind stereo, so the later replaces
// the earlier, tag 12 has no name and gets the kind unknown, and mine is added beside them.
TEST_F(ObjectTagConversion, KnownKindsReplaceAndOthersAreAddedBeside) {
    Bytes b = standin::Begin();
    b.object(SVXObj::Fragment, 2).object(SVXObj::Node, 3).prop(SVXProp::p, PointAt(10, 10));
    b.object(SVXObj::ObjectTag, 10).prop(SVXProp::Name, "stereo").prop16(SVXProp::TagType, 3).end();
    // The value is stored low byte first, so 05 00 00 00 is 5. The explicit length keeps the zero
    // bytes in the string.
    b.object(SVXObj::ObjectTag, 11).prop(SVXProp::Name, "stereo").prop16(SVXProp::TagType, 2)
        .prop(SVXProp::Value, std::string("\x05\x00\x00\x00", 4)).end();
    b.object(SVXObj::ObjectTag, 12).end();
    b.object(SVXObj::ObjectTag, 13).prop(SVXProp::Name, "mine").end();
    b.end().end();
    ASSERT_EQ(ConvertPage(standin::End(b)), 0);
    ASSERT_TRUE(Atom(3));
    const std::vector<Tag*> tags = TagsOf(Atom(3));
    ASSERT_EQ(tags.size(), 3u);
    std::map<std::string, Tag*> byKind;
    // Two tags of one kind would fall together in this map, which is why their number is checked
    // before.
    for (Tag* tag : tags) byKind[tag->fields.kind] = tag;
    ASSERT_TRUE(byKind.count("stereo") && byKind.count("unknown") && byKind.count("mine"));
    EXPECT_EQ(byKind["stereo"]->fields.longValue, 5) << "the later stereo tag won";
    EXPECT_EQ(byKind["stereo"]->TagOwner(), Atom(3));
}

} // namespace
