// The record primitives of the stream writer and the bond kinds it writes, checked against the
// property-tree reader and the reader's bond rule.
#include <gtest/gtest.h>

#include "docio/portable/BondTypeFromInterchange.h"
#include "docio/portable/BondTypeToInterchange.h"
#include "docio/portable/SVXRecordWriter.h"
#include "docio/tests/portable/TreeBytes.h"
#include "interchange/SVXTags.h"

namespace {

// A stream over a byte string that fails every write after the first `budget` bytes.
class FailingStream : public VwOutStreamString {
public:
    FailingStream(std::string& text, uint32_t budget) : VwOutStreamString(text), budget_(budget) {}
    OSErr Write(const void* source, uint32_t count) override {
        // A write that does not fit is refused whole and leaves the budget as it was, so a smaller
        // write after it could still succeed. The writer therefore has to stop at the first error.
        if (count > budget_) return dskFulErr;
        budget_ -= count;
        return VwOutStreamString::Write(source, count);
    }

private:
    uint32_t budget_;
};

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. The header is
// not written here; a test that wants to read the bytes back as a tree has to write it first.
std::string Written(void (*fill)(SVXRecordWriter&)) {
    std::string bytes;
    SvOutStorageString storage(bytes, false);
    SVXRecordWriter writer(storage);
    fill(writer);
    return bytes;
}

} // namespace

TEST(RecordWriter, CoordinatesTruncateTowardZeroAndClamp) {
    // The scale is 65536 / 20 = 3276.8 per unit. 0.0003 gives about 0.98 and becomes 0, where
    // rounding would give 1; the negative twin also becomes 0, where rounding down would give -1.
    // Values beyond 32 bits have to be clamped before the conversion, since C++ leaves an
    // out-of-range cast undefined.
    EXPECT_EQ(ToSVXCoordinate(20.0), 65536);
    EXPECT_EQ(ToSVXCoordinate(-30.0), -98304);
    EXPECT_EQ(ToSVXCoordinate(0.0003), 0);
    EXPECT_EQ(ToSVXCoordinate(-0.0003), 0);
    EXPECT_EQ(ToSVXCoordinate(1e12), INT32_MAX);
    EXPECT_EQ(ToSVXCoordinate(-1e12), INT32_MIN);
}

TEST(RecordWriter, PropertiesOfEveryFormReadBackThroughTheTree) {
    const std::string bytes = Written([](SVXRecordWriter& w) {
        w.WriteHeader();
        w.WriteString(SVXProp::CreationProgram, "Skelvane 7.0");
        w.WriteString(SVXProp::Comment, ""); // empty texts write nothing
        w.BeginObject(SVXObj::Page, 7);
        // Both this value and the next are wider than their field. Only the low bits are kept:
        // 0x1FF becomes 0xFF and 0x12345 becomes 0x2345.
        w.WriteInt8(SVXProp::Visible, 0x1FF);
        w.WriteInt16(SVXProp::bgcolor, 0x12345);
        w.WriteInt32(SVXProp::Z, -2);
        w.WritePosition(SVXProp::p, DPoint{20.0, 40.0});
        w.WriteRect(SVXProp::BoundingBox, DRect{0.0, 20.0, 40.0, 60.0});
        w.WriteFlag(SVXProp::HDot);
        w.WriteIDs(SVXProp::ConnectionOrder, {3, 4});
        w.EndObject();
        // The first end closes the page, this one the root.
        w.EndObject();
    });
    EXPECT_EQ(bytes.substr(0, 12), std::string("VjSV0100\x04\x03\x02\x01", 12));
    OSErr status = 0;
    auto tree = docio_test::ReadTree(bytes, &status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(tree->HasProperty(SVXProp::CreationProgram));
    EXPECT_FALSE(tree->HasProperty(SVXProp::Comment));
    ASSERT_EQ(tree->CountChildren(SVXObj::Page), 1);
    auto pages = tree->ChildrenOfTag(SVXObj::Page);
    const CSVXObject& page = *pages.begin()->second;
    EXPECT_EQ(page.ID(), 7);
    EXPECT_EQ(page.GetPropertyValue(SVXProp::Visible), 0xFFu);
    EXPECT_EQ(page.GetPropertyValue(SVXProp::bgcolor), 0x2345u);
    // Property values come back unsigned, so -2 arrives as 0xFFFFFFFE and needs the cast.
    EXPECT_EQ(static_cast<int32_t>(page.GetPropertyValue(SVXProp::Z)), -2);
    const auto* p = page.FindPropertyAs<CSVXPoint>(SVXProp::p);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Values(), (std::vector<int32_t>{65536, 131072})) << "y first";
    EXPECT_EQ(page.FindProperty(SVXProp::BoundingBox)->Length(), 16u);
    EXPECT_TRUE(page.HasProperty(SVXProp::HDot));
    const auto* ids = page.FindPropertyAs<CSVXINT32Array>(SVXProp::ConnectionOrder);
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->Values(), (std::vector<int32_t>{3, 4}));
}

TEST(RecordWriter, LongPropertiesCarryAThirtyTwoBitLength) {
    const std::string bytes = Written([](SVXRecordWriter& w) {
        // 0xFFFF is itself the mark for the long form, so a payload of exactly that length can no
        // longer use the short one. It gets 2 + 2 + 4 = 8 leading bytes, while 0xFFFE still fits
        // the short form with 4.
        w.WriteProperty(SVXProp::Comment, std::string(0xFFFF, 'a'));
        w.WriteProperty(SVXProp::Name, std::string(0xFFFE, 'b'));
    });
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x09\x00\xFF\xFF\xFF\xFF\x00\x00", 8));
    EXPECT_EQ(bytes.substr(8 + 0xFFFF, 4), std::string("\x08\x00\xFE\xFF", 4));
    EXPECT_EQ(bytes.size(), 8u + 0xFFFF + 4 + 0xFFFE);
}

TEST(RecordWriter, AFailingWriteRaisesItsStatus) {
    // A budget of 0 refuses the first byte and 5 ends inside the signature; the larger ones let
    // more through before the failure. The status must come out wherever it strikes.
    for (uint32_t budget : {0u, 5u, 12u, 30u}) {
        std::string bytes;
        FailingStream stream(bytes, budget);
        SvStorage storage(false);
        storage.SetStream(&stream);
        SVXRecordWriter writer(storage);
        OSErr raised = 0;
        try {
            writer.WriteHeader();
            writer.WriteString(SVXProp::Name, "name");
        } catch (OSErr status) {
            raised = status;
        }
        EXPECT_EQ(raised, dskFulErr) << budget;
    }
}

TEST(RecordWriter, BondKindsReadBackAsTheSameBond) {
    struct Case {
        int order;
        int display;
    };
    std::vector<Case> cases;
    for (int d = 1; d <= 17; ++d) cases.push_back({1, d});
    for (int d = 0; d < 0x80; ++d) {
        // One of the line styles at a time, as the editor makes them.
        const int styles = d & 0x74;
        // Clearing the lowest set bit leaves something only if two or more styles are set: 0x14 &
        // 0x13 = 0x10 is skipped, 0x10 & 0x0F = 0 is kept. Bit 0x08 lies outside the mask and
        // combines freely.
        if (styles && (styles & (styles - 1))) continue;
        // With the low bits 0 to 2, five style choices and bit 0x08 on or off, 3 * 5 * 2 = 30
        // double bonds remain.
        if ((d & 0x03) == 0x03) continue;
        cases.push_back({2, d});
    }
    cases.push_back({3, 1});
    cases.push_back({4, 1});
    for (const Case& c : cases) {
        const SVXBondKind k = BondTypeToInterchange(c.order, c.display, false);
        const SVBondCodes back = BondTypeFromInterchange(static_cast<int16_t>(k.order), k.display, k.display2 ? 1 : 0,
                                                         k.doublePosition);
        // Display 13 is the one case that does not return unchanged. The swapped ends are not part
        // of these codes, so this test cannot see them.
        int expected = c.display;
        if (c.order == 1 && c.display == 13) expected = 12; // the writer swaps the ends instead
        EXPECT_EQ(back.order, c.order) << c.order << "/" << c.display;
        EXPECT_EQ(back.display, expected) << c.order << "/" << c.display;
    }
}

TEST(RecordWriter, DelocalisedBondsTakeHalfOrders) {
    struct Case {
        int order, display, expected;
    };
    // The last row shows that the display counts as well as the order: a double bond gets 256 with
    // display 0 but 128, like a single bond, with display 4.
    const Case cases[] = {{2, 0, 256}, {1, 1, 128}, {3, 1, 512}, {4, 1, 1024}, {1, 12, 128}, {1, 14, 128}, {2, 4, 128}};
    for (const Case& c : cases)
        EXPECT_EQ(BondTypeToInterchange(c.order, c.display, true).order, c.expected) << c.order << "/" << c.display;
}
