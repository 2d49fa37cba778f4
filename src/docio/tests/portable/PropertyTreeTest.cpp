// The property tree of a stream: byte order, property classes, children, and damaged or hostile
// streams (truncated, counts beyond their payloads, lengths beyond the stream, deep nesting).
#include <gtest/gtest.h>

#include "docio/tests/portable/TreeBytes.h"
#include "interchange/SVXObjectFactory.h"
#include "interchange/SVXTags.h"

using docio_test::Bytes;
using docio_test::ReadTree;
using docio_test::StatusOf;

namespace {

// A document with one page holding a node (position, a 4-byte value, a 3-byte raw value, a
// 2-byte Name) in the given byte order.
std::string SmallDocument(bool big) {
    Bytes b(big);
    b.header().object(SVXObj::Document, 0).object(SVXObj::Page, 7).object(SVXObj::Node, 12);
    // The point's payload is encoded on its own and handed over as finished bytes, so it needs the
    // same byte order as the stream. With the default order, the big-endian document would hold
    // coordinates swapped the wrong way.
    Bytes payload(big);
    payload.u32(0x00100000).u32(0x00200000);
    b.prop(SVXProp::p, payload.str());
    // Read in the wrong byte order this value would come out as 1, so it shows whether the swap
    // was made.
    b.prop32(0x0421, 0x01000000);
    b.prop(0x0DDD, "abc");
    b.prop(SVXProp::Name, "ok");
    return b.end().end().end().str();
}

// Goes down by tag and ID and gives null when the page or the node is absent. The pointer refers
// into the tree, so the root has to outlive it.
const CSVXObject* NodeOf(const CSVXObject& root) {
    const CSVXObject* page = root.FindChild(SVXObj::Page, 7);
    return page ? page->FindChild(SVXObj::Node, 12) : nullptr;
}

} // namespace

TEST(PropertyTree, BigEndianMarkReadsTheSameTreeAsTheLittleEndianTwin) {
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        auto root = ReadTree(SmallDocument(big));
        ASSERT_TRUE(root);
        const CSVXObject* node = NodeOf(*root);
        ASSERT_TRUE(node);
        const auto* p = node->FindPropertyAs<CSVXPoint>(SVXProp::p);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Values(), (std::vector<int32_t>{0x00100000, 0x00200000}));
        EXPECT_EQ(node->GetPropertyValue(0x0421), 0x01000000u);
    }
}

TEST(PropertyTree, AnyOtherMarkIsReadLittleEndian) {
    Bytes b;
    // The records after the unknown mark are little-endian. If the reader swapped them, the tags
    // themselves would be misread, so finding Z with 5 shows that no swap took place.
    b.headerWithMark("ABCD").object(SVXObj::Document, 0).prop32(SVXProp::Z, 5).end();
    auto root = ReadTree(b.str());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetPropertyValue(SVXProp::Z), 5u);
}

TEST(PropertyTree, PropertyClassesByTagAndLength) {
    auto root = ReadTree(SmallDocument(true));
    ASSERT_TRUE(root);
    const CSVXObject* node = NodeOf(*root);
    ASSERT_TRUE(node);
    // An untyped tag of length 3 stays three raw bytes; length 4 is one (swapped) value.
    const CSVXProperty* three = node->FindProperty(0x0DDD);
    ASSERT_TRUE(three);
    EXPECT_EQ(std::string(three->Bytes().begin(), three->Bytes().end()), "abc");
    // Raw bytes are not turned into a number: the word stays 0 although the payload is not empty.
    EXPECT_EQ(three->PayloadWord(), 0u);
    EXPECT_TRUE(node->FindPropertyAs<CSVXSmallProperty>(0x0421));
    // A 2-byte Name stays a string.
    const CSVXProperty* name = node->FindProperty(SVXProp::Name);
    ASSERT_TRUE(name);
    // Two bytes could equally be a 16-bit value, so here the tag has to decide the class, not the
    // length.
    EXPECT_FALSE(dynamic_cast<const CSVXSmallProperty*>(name));
    EXPECT_EQ(std::string(name->Bytes().begin(), name->Bytes().end()), "ok");
}

TEST(PropertyTree, NestedDocumentRecordMergesIntoTheRoot) {
    Bytes b;
    b.header().object(SVXObj::Document, 0).prop32(SVXProp::Z, 1);
    // The two ends close the page and the inner document. What the inner record holds lands on the
    // root: its bond length of 30 << 16 = 1966080 and its page 2 are looked up there, and no
    // Document child remains.
    b.object(SVXObj::Document, 99).prop32(SVXProp::BondLength, 30 << 16).object(SVXObj::Page, 2).end().end();
    b.end();
    auto root = ReadTree(b.str());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Tag(), SVXObj::Document);
    EXPECT_EQ(root->GetPropertyValue(SVXProp::BondLength), uint32_t{30 << 16});
    EXPECT_TRUE(root->FindChild(SVXObj::Page, 2));
    EXPECT_EQ(root->CountChildren(SVXObj::Document), 0);
}

TEST(PropertyTree, ChildrenRunByTagThenIdAndSiblingsWithOneKeyAllStay) {
    Bytes b;
    b.header().object(SVXObj::Document, 0).object(SVXObj::Page, 1);
    // Written as bond 3, node 9, node -2, but expected as node -2, node 9, bond 3. IDs compare as
    // signed numbers; taken as unsigned, -2 would be 0xFFFFFFFE and sort after 9.
    b.object(SVXObj::Bond, 3).end().object(SVXObj::Node, 9).end().object(SVXObj::Node, -2).end();
    b.object(SVXObj::Text, 0).prop32(SVXProp::Z, 1).end().object(SVXObj::Text, 0).prop32(SVXProp::Z, 2).end();
    b.end().end();
    auto root = ReadTree(b.str());
    ASSERT_TRUE(root);
    const CSVXObject* page = root->FindChild(SVXObj::Page, 1);
    ASSERT_TRUE(page);
    std::vector<std::pair<uint16_t, int32_t>> order;
    for (const auto& entry : page->GetChildren()) order.push_back(entry.first);
    const std::vector<std::pair<uint16_t, int32_t>> expected = {
        {SVXObj::Node, -2}, {SVXObj::Node, 9}, {SVXObj::Bond, 3}, {SVXObj::Text, 0}, {SVXObj::Text, 0}};
    EXPECT_EQ(order, expected);
    // Two ID-less texts are both kept, in stream order; a lookup finds the later one.
    EXPECT_EQ(page->CountChildren(SVXObj::Text), 2);
    EXPECT_EQ(page->FindChild(SVXObj::Text, 0)->GetPropertyValue(SVXProp::Z), 2u);
}

TEST(PropertyTree, LaterPropertyOfATagReplacesTheEarlierAndPropertiesRunByTag) {
    Bytes b;
    b.header().object(SVXObj::Document, 0).prop32(SVXProp::Z, 5).object(SVXObj::Page, 1);
    // Z and Element are each written twice on the node. The later values, 2 and 8, must win, and
    // each tag may appear just once in the property list.
    b.object(SVXObj::Node, 2).prop32(SVXProp::Z, 1).prop16(SVXProp::Element, 7).prop32(SVXProp::Z, 2);
    // NodeType comes after the first Element in the stream but before it in the expected list,
    // which shows that the order follows the tags and not the arrival.
    b.prop16(SVXProp::NodeType, 4).prop16(SVXProp::Element, 8).end().end();
    // The inner document follows the page, so its Z of 6 reaches a root that already holds 5. The
    // replacement rule therefore applies across merged records too.
    b.object(SVXObj::Document, 0).prop32(SVXProp::Z, 6).end().end();
    auto root = ReadTree(b.str());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetPropertyValue(SVXProp::Z), 6u) << "from the nested document record";
    const CSVXObject* node = root->FindChild(SVXObj::Page, 1)->FindChild(SVXObj::Node, 2);
    ASSERT_TRUE(node);
    std::vector<uint16_t> tags;
    for (const auto& [tag, property] : node->GetProperties()) tags.push_back(tag);
    EXPECT_EQ(tags, (std::vector<uint16_t>{SVXProp::Z, SVXProp::NodeType, SVXProp::Element}));
    EXPECT_EQ(node->GetPropertyValue(SVXProp::Z), 2u);
    EXPECT_EQ(node->GetPropertyValue(SVXProp::Element), 8u);
    EXPECT_FALSE(node->HasProperty(SVXProp::Charge));
}

TEST(PropertyTree, MissingTerminatorIsToleratedOnlyAtTheEndOfTheRoot) {
    Bytes whole;
    // The single end closes the page, so the document is still open when the bytes run out.
    whole.header().object(SVXObj::Document, 0).prop32(SVXProp::Z, 1).object(SVXObj::Page, 1).end();
    EXPECT_EQ(StatusOf(whole.str()), 0) << "root without its closing tag";

    Bytes cut;
    // Node, page and document are all open here. The end of the stream falls inside an object that
    // is not the root, and that is an error even though the last property is complete.
    cut.header().object(SVXObj::Document, 0).object(SVXObj::Page, 1).object(SVXObj::Node, 2).prop32(SVXProp::Z, 1);
    EXPECT_EQ(StatusOf(cut.str()), eofErr) << "a page cut short inside its node";
}

TEST(PropertyTree, DamagedStreamsFailWithTheirStatus) {
    struct Case {
        const char* name;
        std::string bytes;
        OSErr status;
    };
    // The document stays open in the cases built on this. Where a node, curve or graphic is left
    // open as well, an accepted payload would end in eofErr for the missing terminator, so
    // paramErr there can only come from the check of the payload itself.
    const std::string head = Bytes().header().object(SVXObj::Document, 0).str();
    // eofErr stands for bytes that run out, paramErr for a payload that is all there but
    // contradicts itself. The list claims 1000 entries over 4 bytes. The spline claims 2 points
    // over 12 bytes: at one 4-byte word each they would fit, so the refusal also shows that a
    // point takes more than one word.
    const std::vector<Case> cases = {
        {"header cut short", std::string("VjSV0100\x04\x03", 10), eofErr},
        {"tag cut in half", head + std::string(1, '\x0A'), eofErr},
        {"object ID cut short", head + Bytes().u16(SVXObj::Page).u16(1).str(), eofErr},
        {"payload beyond the stream", head + Bytes().u16(SVXProp::Z).u16(40).u32(1).str(), eofErr},
        {"4 GiB length in a short stream", head + Bytes().u16(SVXProp::Text).u16(0xFFFF).u32(0xFFFFFFFF).str(),
         eofErr},
        {"list count beyond its payload",
         head + Bytes().object(SVXObj::Node, 1).prop(SVXProp::Attachments, Bytes().u16(1000).u32(5).str()).str(),
         paramErr},
        {"spline count beyond its payload",
         head + Bytes().object(SVXObj::Curve, 1).prop(SVXProp::CurvePoints, Bytes().u16(2).u32(1).u32(2).u32(3).str())
                    .str(),
         paramErr},
        {"point of 4 bytes", head + Bytes().object(SVXObj::Node, 1).prop(SVXProp::p, Bytes().u32(7).str()).str(),
         paramErr},
        {"rectangle of 8 bytes",
         head + Bytes().object(SVXObj::Graphic, 1).prop(SVXProp::BoundingBox, Bytes().u32(7).u32(8).str()).str(),
         paramErr},
    };
    for (const Case& c : cases) EXPECT_EQ(StatusOf(c.bytes), c.status) << c.name;
}

TEST(PropertyTree, FourGigabyteLengthIsRefusedWithoutTheAllocation) {
    // 40 bytes in all: the header, the document record and a property claiming 4 GiB.
    Bytes b;
    // A 16-bit length of 0xFFFF announces a 32-bit length after it, here 4294967280. Just 4
    // payload bytes follow, so the length has to be compared with what remains in the stream
    // before memory is requested.
    b.header().u16(SVXProp::Comment).u16(0xFFFF).u32(0xFFFFFFF0).u32(0);
    ASSERT_EQ(b.str().size(), 40u);
    EXPECT_EQ(StatusOf(b.str()), eofErr);
}

TEST(PropertyTree, CountsThatFitAreRead) {
    Bytes b;
    b.header().object(SVXObj::Document, 0).object(SVXObj::Node, 1);
    // The count of 2 uses 8 of the 9 bytes after it. The reader must still step over the whole
    // declared length, or the next tag would start at the spare byte.
    b.prop(SVXProp::Attachments, Bytes().u16(2).u32(5).u32(6).u8(0).str()); // a spare byte
    // This array has no count, so its length sets the number of values: 10 bytes give 10 / 4 = 2,
    // and the remainder is dropped.
    b.prop(SVXProp::BondOrdering, Bytes().u32(4).u32(8).u8(1).u8(2).str()); // 2 values, 2 spare bytes
    b.prop32(SVXProp::Z, 3).end().end();
    auto root = ReadTree(b.str());
    ASSERT_TRUE(root);
    const CSVXObject* node = root->FindChild(SVXObj::Node, 1);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->FindPropertyAs<CSVXListWithCounts>(SVXProp::Attachments)->Values(), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(node->FindPropertyAs<CSVXINT32Array>(SVXProp::BondOrdering)->Values(), (std::vector<int32_t>{4, 8}));
    EXPECT_EQ(node->GetPropertyValue(SVXProp::Z), 3u) << "the stream stays on its records";
}

TEST(PropertyTree, NestingBeyondTheLimitIsRefused) {
    Bytes deep;
    deep.header().object(SVXObj::Document, 0);
    // None of the groups is closed. Without the depth check the reader would reach the end of the
    // bytes and report eofErr, so paramErr proves that the limit acted first.
    for (int i = 0; i < CSVXObject::kMaxDepth + 5; ++i) deep.object(SVXObj::Group, i);
    EXPECT_EQ(StatusOf(deep.str()), paramErr);

    Bytes documents;
    documents.header();
    // Nested documents merge into the root and leave no child behind, but each one still has to
    // count towards the depth.
    for (int i = 0; i < CSVXObject::kMaxDepth + 5; ++i) documents.object(SVXObj::Document, i);
    EXPECT_EQ(StatusOf(documents.str()), paramErr) << "documents nested in documents";
}

TEST(PropertyTree, StreamOfMoreObjectsThanTheBudgetIsRefusedBeforeTheRest) {
    // The page and its nodes are counted; the document is the root.
    const auto pageOf = [](int nodes) {
        Bytes b;
        b.header().object(SVXObj::Document, 0).object(SVXObj::Page, 1);
        // Each node takes 16 bytes: 6 for tag and ID, 8 for the property with its tag and length,
        // 2 for the end. The size check below relies on this.
        for (int i = 0; i < nodes; ++i) b.object(SVXObj::Node, uint32_t(10 + i)).prop32(SVXProp::Z, 1).end();
        // A nested document record adds to the root and is not an object of its own.
        b.end().object(SVXObj::Document, 0).prop32(SVXProp::Z, 1).end();
        return b.end().str();
    };
    // With the page, 9 nodes make exactly the 10 objects allowed and 10 nodes make 11, one too
    // many. The 500 show that reading stops at the same place however much follows.
    for (int nodes : {9, 10, 500}) {
        const std::string bytes = pageOf(nodes);
        VwInStreamPtr stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
        SvStorage storage;
        storage.SetStream(&stream);
        OSErr status = noErr;
        std::string message;
        std::unique_ptr<CSVXObject> tree;
        // The limit has an exception type of its own, beside the plain OSErr of damaged streams.
        // Catching them apart lets the test require that status stays noErr when the limit is hit.
        try {
            tree = ReadInterchangeTree(storage, 10);
        } catch (OSErr raised) {
            status = raised;
        } catch (const CSVXObjectLimitError& limit) {
            message = limit.what();
        }
        if (nodes == 9) {
            EXPECT_EQ(status, noErr) << "ten objects";
            EXPECT_EQ(message, "");
            ASSERT_TRUE(tree);
            EXPECT_EQ(tree->FindChild(SVXObj::Page, 1)->CountChildren(SVXObj::Node), 9);
        } else {
            EXPECT_EQ(status, noErr) << nodes << " nodes";
            // The limit says what it is, as every reader's limit does, not that memory ran out.
            EXPECT_EQ(message, "The SVX data has more than 10 objects; at most 10 can be read") << nodes << " nodes";
            // The sum is 190 bytes: header, document, page, nine whole nodes, and the tag and ID
            // of the tenth node, which is the eleventh object. It is refused before its property
            // is read. For 10 nodes the stream has 220 bytes, so 30 remain.
            EXPECT_EQ(storage.Remaining(), bytes.size() - (28 + 6 + 6 + 9 * 16 + 6)) << "read no further";
        }
    }
    EXPECT_EQ(CSVXObject::kMaxReadObjects, kSVXMaxReadObjects) << "the same count as the interchange library";
}

TEST(PropertyTree, ObjectLinkTagIsNeverTakenFromTheStream) {
    Bytes b;
    b.header().object(SVXObj::Document, 0).object(SVXObj::Text, 1);
    // The reader drops this property but must pass over its payload, since Z right behind it is
    // still expected to read as 2.
    b.prop32(CSVXObject::kObjectLinkTag, 0x41414141).prop32(SVXProp::Z, 2).end().end();
    auto root = ReadTree(b.str());
    ASSERT_TRUE(root);
    const CSVXObject* text = root->FindChild(SVXObj::Text, 1);
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->HasProperty(CSVXObject::kObjectLinkTag));
    EXPECT_EQ(text->GetPropertyValue(SVXProp::Z), 2u);
}

TEST(PropertyTree, ReadsTheExampleDocument) {
    const std::string bytes = docio_test::ReadFile(docio_test::PathOf(SKELVANE_EXAMPLES_DIR, "Example.svx"));
    ASSERT_GT(bytes.size(), 28u);
    // Starts as a failure, so the check for 0 passes only if ReadTree really stores a status.
    OSErr status = -1;
    auto root = ReadTree(bytes, &status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(root);
    ASSERT_GE(root->CountChildren(SVXObj::Page), 1);
    // Needs the check above that at least one page exists, because begin() is dereferenced. The
    // page still belongs to the tree.
    const CSVXObject* page = root->ChildrenOfTag(SVXObj::Page).begin()->second.get();
    // Only nodes directly inside the first page's fragments are counted; a node lying on the page
    // itself adds nothing.
    int nodes = 0;
    for (const auto& fragment : page->ChildrenOfTag(SVXObj::Fragment))
        nodes += fragment.second->CountChildren(SVXObj::Node);
    EXPECT_GT(nodes, 0);
}

TEST(PropertyTree, ReadsWhatTheInterchangeWriterWritesFromXML) {
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8" ?>
<SVXML BondLength="30" ChainAngle="120"><page id="1"><fragment id="2">
<n id="3" p="100 200"/><n id="4" p="130 200" Element="8"/>
<b id="5" B="3" E="4" Order="2"/>
</fragment></page></SVXML>)";
    auto root = ReadTree(docio_test::StreamFromXML(xml));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetPropertyValue(SVXProp::BondLength), uint32_t{30 << 16});
    const CSVXObject* fragment = root->FindChild(SVXObj::Page, 1)->FindChild(SVXObj::Fragment, 2);
    ASSERT_TRUE(fragment);
    EXPECT_EQ(fragment->CountChildren(SVXObj::Node), 2);
    const CSVXObject* bond = fragment->FindChild(SVXObj::Bond, 5);
    ASSERT_TRUE(bond);
    EXPECT_EQ(bond->GetPropertyValue(SVXProp::B), 3u);
    EXPECT_EQ(bond->GetPropertyValue(SVXProp::Order), 2u);
    const auto* p = fragment->FindChild(SVXObj::Node, 4)->FindPropertyAs<CSVXPoint>(SVXProp::p);
    ASSERT_TRUE(p);
    // The XML gives x before y, the stream y before x: "130 200" becomes 200 << 16 = 13107200,
    // then 130 << 16 = 8519680.
    EXPECT_EQ(p->Values(), (std::vector<int32_t>{200 << 16, 130 << 16}));
}
