/*
 * Checks the behaviour shared by all objects in the tree: the order of children, lookup by ID,
 * kept properties, cloning, bounding boxes, the descendant iterator, error messages and the XML of
 * an empty element. Most tests build a small tree under a page from unknown objects, whose tag and
 * ID can be chosen freely, and then query it. AddChild takes ownership and returns a plain
 * pointer, which the tests compare with what the lookups give back.
 */
#include <gtest/gtest.h>

#include "interchange/SVXDescendantIterator.h"
#include "interchange/SVXError.h"
#include "interchange/SVXObject.h"
#include "interchange/SVXObjectDefinition.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"
#include "interchange/tests/SVXTestSupport.h"

using namespace svxtest;

namespace {

// An unknown object can carry any tag, so tests of tree order need no real class for each tag.
std::unique_ptr<SVXObject> Unknown(uint16_t tag, uint32_t id)
{
    return std::make_unique<SVXUnknownObject>(tag, id);
}

}  // namespace

TEST(SVXObject, ChildrenByAscendingTagThenInsertionOrder)
{
    // The IDs record the order of adding. Tag 0x8004 sorts before 0x8005, so ID 2 comes first, and
    // the two children of tag 0x8005 keep their order, 1 then 3.
    SVXPage page(0);
    page.AddChild(Unknown(0x8005, 1));
    page.AddChild(Unknown(0x8004, 2));
    page.AddChild(Unknown(0x8005, 3));
    std::vector<uint32_t> ids;
    for (const auto& [tag, child] : page.ChildRange())
        ids.push_back(child->GetObjectID());
    EXPECT_EQ(ids, (std::vector<uint32_t>{2, 1, 3}));
    EXPECT_EQ(page.FindChildrenByTag(0x8005).size(), 2u);
    EXPECT_EQ(page.FindChildrenByTag(0x8005).begin()->second->GetObjectID(), 1u);
    EXPECT_EQ(page.FindChildrenByTag(0x8004).begin()->second->Parent(), &page);
}

// Lookup goes down only through children that have a nonzero ID. ID 11 is found by way of child 9,
// whereas ID 7 lies under a child of ID 0 and can be found only by asking that child itself.
TEST(SVXObject, FindChildSearchesOnlyThroughIndexedChildren)
{
    SVXPage root(0);
    SVXObject* first = root.AddChild(Unknown(0x8004, 5));
    root.AddChild(Unknown(0x8004, 5));
    SVXObject* unnamed = root.AddChild(Unknown(0x8002, 0));
    unnamed->AddChild(Unknown(0x8004, 7));
    SVXObject* named = root.AddChild(Unknown(0x8002, 9));
    SVXObject* deep = named->AddChild(Unknown(0x8004, 11));

    EXPECT_EQ(root.FindChild(5), first) << "shared ID finds the first added";
    EXPECT_EQ(root.FindChild(7), nullptr) << "below a child of ID 0";
    EXPECT_EQ(unnamed->FindChild(7)->GetObjectID(), 7u);
    EXPECT_EQ(root.FindChild(11), deep);
    EXPECT_EQ(root.FindChild(12), nullptr);
}

TEST(SVXObject, ChildrenAddedBetweenLookupsKeepOrderAndFirstAddedID)
{
    SVXPage page(0);
    SVXObject* text = page.AddChild(Unknown(0x8006, 7));
    // This lookup has to come before the next additions: it makes the ID index exist, so that the
    // rest shows the index being kept up to date rather than built afresh.
    EXPECT_EQ(page.FindChild(7), text);
    // Added after a lookup: a lower tag, a shared ID under a lower tag, a new ID.
    page.AddChild(Unknown(0x8004, 8));
    page.AddChild(Unknown(0x8004, 7));
    SVXObject* late = page.AddChild(Unknown(0x8005, 6));
    page.AddChild(Unknown(0x8004, 9));
    std::vector<uint32_t> ids;
    for (const auto& [tag, child] : page.ChildRange())
        ids.push_back(child->GetObjectID());
    // Tag 0x8004 holds 8, 7, 9 in the order added, then 0x8005 holds 6 and 0x8006 holds the first
    // 7.
    EXPECT_EQ(ids, (std::vector<uint32_t>{8, 7, 9, 6, 7}));
    EXPECT_EQ(page.FindChildrenByTag(0x8004).size(), 3u);
    EXPECT_TRUE(page.FindChildrenByTag(0x8003).empty());
    EXPECT_EQ(page.FindChild(7), text) << "the first added, though it comes last in tag order";
    EXPECT_EQ(page.FindChild(6), late) << "added after the index was made";

    // Here no lookup comes between the additions, so the index is first needed when both children
    // of ID 7 are present. The answer must still go by the order of adding, not by tag.
    SVXPage fresh(0);
    fresh.AddChild(Unknown(0x8006, 7));
    fresh.AddChild(Unknown(0x8004, 7));
    EXPECT_EQ(fresh.FindChild(7)->GetTag(), 0x8006) << "index made after the children were put in tag order";
}

TEST(SVXObject, KeptPropertyReplacedByLaterOneOfSameTag)
{
    SVXUnknownObject object(0x8012, 1);
    // A kept property is identified by its tag alone, so the second value replaces the first and
    // the count stays 1, even though the lengths differ.
    object.KeepAttribute({0x0123, "ab"});
    object.KeepAttribute({0x0123, "xyz"});
    ASSERT_EQ(object.KeptAttributes().size(), 1u);
    EXPECT_EQ(object.KeptAttributes().Find(0x0123)->bytes, "xyz");
}

TEST(SVXObject, CloneIsDeepAndHasNoParent)
{
    SVXPage page(3);
    // The kept property is there so that the byte comparison below also proves that kept
    // properties are copied.
    page.KeepAttribute({0x0777, "k"});
    auto* text = static_cast<SVXText*>(page.AddChild(std::make_unique<SVXText>(4, "OH")));
    text->SetPosition(65536, 131072);
    std::unique_ptr<SVXObject> copy = page.Clone();
    EXPECT_EQ(copy->Parent(), nullptr);
    EXPECT_EQ(WriteBinary(*copy), WriteBinary(page));
    auto* copiedText = dynamic_cast<SVXText*>(copy->FindChild(4));
    ASSERT_NE(copiedText, nullptr);
    EXPECT_NE(copiedText, text);
    // The parent pointer must lead to the copy; if it still led to the original page, it would
    // dangle once that page was gone.
    EXPECT_EQ(copiedText->Parent(), copy.get());
}

TEST(SVXObject, BoundingBoxIsUnionOfChildren)
{
    SVXPage page(0);
    // With no children there is no box at all, which is not the same as a box of zeros.
    EXPECT_FALSE(page.BoundingBox().has_value());
    auto* a = static_cast<SVXText*>(page.AddChild(std::make_unique<SVXText>(1)));
    a->SetPosition(10, 20);
    auto* b = static_cast<SVXText*>(page.AddChild(std::make_unique<SVXText>(2)));
    b->SetBounds(SVXRect{5, 30, 40, 50});
    page.AddChild(std::make_unique<SVXText>(3));  // no box
    std::optional<SVXRect> box = page.BoundingBox();
    ASSERT_TRUE(box.has_value());
    // The position's 10 is matched with the second and fourth numbers of a rectangle and its 20
    // with the first and third: min(5, 20) = 5, min(30, 10) = 10, max(40, 20) = 40, max(50, 10) =
    // 50. The third text has neither position nor bounds and adds nothing.
    EXPECT_EQ(*box, (SVXRect{5, 10, 40, 50}));
}

TEST(SVXDescendantIterator, EntersGroupsAndFragmentsAfterTheCurrentLevel)
{
    SVXPage page(0);
    page.AddChild(Unknown(SVXObj::Node, 1));
    SVXObject* group = page.AddChild(Unknown(SVXObj::Group, 10));
    group->AddChild(Unknown(SVXObj::Node, 2));
    group->AddChild(Unknown(SVXObj::Node, 3));
    SVXObject* fragment = page.AddChild(Unknown(SVXObj::Fragment, 20));
    fragment->AddChild(Unknown(SVXObj::Node, 4));

    std::vector<uint32_t> nodes;
    SVXDescendantIterator it(page, SVXObj::Node);
    while (SVXObject* node = it.Next())
        nodes.push_back(node->GetObjectID());
    // The page's own node comes before those inside containers. The fragment's node 4 then
    // precedes the group's 2 and 3, although the group was added first.
    EXPECT_EQ(nodes, (std::vector<uint32_t>{1, 4, 2, 3}));

    // When fragments themselves are sought, the one found is returned but not opened, and the next
    // call gives null to mark the end.
    SVXDescendantIterator fragments(page, SVXObj::Fragment);
    EXPECT_EQ(fragments.Next(), fragment);
    EXPECT_EQ(fragments.Next(), nullptr) << "a sought fragment is not entered";
}

TEST(SVXError, InvalidSVXErrorMessage)
{
    // Tags are printed in decimal, so 0x8004 becomes 32772 and 0x0200 becomes 512. The ID is
    // printed as signed, which turns 0xFFFFFFFF into -1, and a property tag of 0 drops the
    // attribute part.
    struct Case {
        uint32_t id;
        uint16_t objectTag, propertyTag;
        const char* message;
    } cases[] = {
        {12, 0x8004, 0x0200, "Invalid SVX format in object ID 12 type 32772 attribute 512"},
        {0xFFFFFFFF, 0x8000, 0, "Invalid SVX format in object ID -1 type 32768"},
    };
    for (const Case& c : cases) {
        invalid_svx_error error(c.id, c.objectTag, c.propertyTag);
        // The message is read from a copy because exceptions may be copied when thrown or caught
        // by value.
        invalid_svx_error copy = error;
        EXPECT_STREQ(copy.what(), c.message) << c.message;
    }
}

TEST(SVXObject, EmptyObjectElement)
{
    // An ID of 0 gives no id attribute, while -2 is written with its sign. The line break inside
    // the element is the current newline setting, which the scope below changes from CR LF to CR.
    EXPECT_EQ(ToXML(SVXObjectDefinition(0)), "<objectdefinition\r\n/>");
    NewlineScope scope("\r");
    EXPECT_EQ(ToXML(SVXObjectDefinition(-2)), "<objectdefinition\r id=\"-2\"\r/>");
}
