// Bonds from interchange bonds: ends among the siblings, kinds, values, and label parsers.
#include <gtest/gtest.h>

#include "docio/tests/ReadStandIns.h"

using docio_test::Bytes;
using standin::Begin;
using standin::End;
using standin::PointAt;

namespace {

// Feeds small hand-built interchange streams to the converter and checks which bonds come out and
// with what values. Each test lays out records with Bytes, converts them and looks the results up
// by their stream IDs with Bond and Atom. ConvertBondWith supplies the fixed pair of nodes, so a
// test varies just the bond's ends and properties. Tests that convert repeatedly reuse the same
// IDs and therefore renew the fixture with TearDown and SetUp between conversions. The parser test
// calls the context's ConvertBond itself, because its atoms must already carry labels when the
// bond is read.
class BondConversion : public standin::ReadFixture {
protected:
    // Two nodes 3 and 4 in fragment 2 and a bond 5 between B and E with the given properties.
    OSErr ConvertBondWith(uint32_t begin, uint32_t end, const std::string& properties) {
        Bytes b = Begin();
        b.object(SVXObj::Fragment, 2);
        b.object(SVXObj::Node, 3).prop(SVXProp::p, PointAt(0, 0)).end();
        b.object(SVXObj::Node, 4).prop(SVXProp::p, PointAt(0, 30)).end();
        // The ends are written as given, so a test can pass equal or unknown IDs; properties holds
        // already encoded property bytes that land inside the bond record.
        b.object(SVXObj::Bond, 5).prop32(SVXProp::B, begin).prop32(SVXProp::E, end).raw(properties).end();
        b.end();
        return ConvertPage(End(b));
    }
};

} // namespace

TEST_F(BondConversion, KindsThroughTheConverter) {
    struct Case {
        const char* name;
        std::string properties;
        int8_t order, display;
    };
    // The expected order is not the file's Order value. Order 128 gives 2 with Display 1 but 1
    // with Display 2, where the hash is carried by display type 3 alone; Order 256 gives 3.
    const Case cases[] = {
        {"default single", "", 1, 1},
        {"1.5 dash", Bytes().prop16(SVXProp::Order, 128).prop16(SVXProp::Display, 1).str(), 2, 0x42},
        {"1.5 hash", Bytes().prop16(SVXProp::Order, 128).prop16(SVXProp::Display, 2).str(), 1, 3},
        {"double, user left", Bytes().prop16(SVXProp::Order, 2).prop16(SVXProp::DoublePosition, 258).str(), 2, 0x09},
        {"2.5 with dashed second line",
         Bytes().prop16(SVXProp::Order, 256).prop16(SVXProp::Display2, 1).str(), 3, 1},
    };
    for (const Case& c : cases) {
        // The test framework has already run SetUp once before the body and runs TearDown once
        // more after it, so the fixture has to bear two calls in a row.
        SetUp();
        ASSERT_EQ(ConvertBondWith(3, 4, c.properties), 0) << c.name;
        ASSERT_TRUE(Bond(5)) << c.name;
        EXPECT_EQ(Bond(5)->order, c.order) << c.name;
        EXPECT_EQ(Bond(5)->displayType, c.display) << c.name;
        TearDown();
    }
}

TEST_F(BondConversion, BondsWithoutTwoSiblingAtomsAreDropped) {
    ASSERT_EQ(ConvertBondWith(3, 3, ""), 0);
    EXPECT_FALSE(Bond(5)) << "B equal to E";
    TearDown();
    SetUp();
    ASSERT_EQ(ConvertBondWith(3, 99, ""), 0);
    EXPECT_FALSE(Bond(5)) << "E names no node";

    TearDown();
    SetUp();
    Bytes b = Begin();
    // Both nodes exist and have positions here, so the different parent fragments are the one
    // reason left for dropping the bond.
    b.object(SVXObj::Fragment, 2).object(SVXObj::Node, 3).prop(SVXProp::p, PointAt(0, 0)).end().end();
    b.object(SVXObj::Fragment, 6).object(SVXObj::Node, 4).prop(SVXProp::p, PointAt(0, 30)).end();
    b.object(SVXObj::Bond, 5).prop32(SVXProp::B, 3).prop32(SVXProp::E, 4).end().end();
    ASSERT_EQ(ConvertPage(End(b)), 0);
    EXPECT_FALSE(Bond(5)) << "B names a node of another fragment";
    // A dropped bond must leave no entry in its atoms' bond lists, and both suspension counts must
    // be back at zero on this path too.
    EXPECT_TRUE(Atom(3)->bonds.empty());
    EXPECT_EQ(Objects_CrossingRefreshSuspension(), 0);
    EXPECT_EQ(Objects_DependentUpdateSuspension(), 0);
}

TEST_F(BondConversion, ValuesOutOfRangeBecomeZero) {
    const std::string properties = Bytes()
                                       .prop16(SVXProp::Topology, 5)
                                       .prop16(SVXProp::RxnParticipation, 2)
                                       .prop16(SVXProp::BeginAttach, 1)
                                       .prop16(SVXProp::BS, 3)
                                       .prop(SVXProp::BondCircularOrdering, Bytes().u32(7).u32(0).str())
                                       .str();
    ASSERT_EQ(ConvertBondWith(3, 4, properties), 0);
    SVBond* bond = Bond(5);
    ASSERT_TRUE(bond);
    EXPECT_EQ(bond->topology, 0);
    EXPECT_EQ(bond->reactionParticipation, 2);
    EXPECT_EQ(bond->labelIndex1, 1);
    EXPECT_EQ(bond->labelIndex2, -1);
    EXPECT_EQ(bond->stereoDescriptor, 3);
    // The ordering is kept in the context under its bond, with the zero entry in place.
    EXPECT_EQ(context_->bondOrderings.at(bond), (std::vector<int32_t>{7, 0}));
    EXPECT_EQ(bond->ID(), 5);
    TearDown();
    SetUp();
    ASSERT_EQ(ConvertBondWith(3, 4, Bytes().prop16(SVXProp::RxnParticipation, 9).str()), 0);
    EXPECT_EQ(Bond(5)->reactionParticipation, 0);
}

TEST_F(BondConversion, ContractedParsersStayAndOthersAreDropped) {
    // Atoms 3 and 4 get labels with parsers before their bond is read.
    Bytes b = Begin();
    b.object(SVXObj::Fragment, 2);
    b.object(SVXObj::Node, 3).prop(SVXProp::p, PointAt(0, 0)).end();
    b.object(SVXObj::Node, 4).prop(SVXProp::p, PointAt(0, 30)).end();
    b.end();
    ASSERT_EQ(ConvertPage(End(b)), 0);
    SVAtomLabel* first = Atom(3)->CreateLabel(nullptr);
    SVAtomLabel* second = Atom(4)->CreateLabel(nullptr);
    ASSERT_TRUE(first && second);
    first->SetParser(std::make_unique<standin::ContractedParser>(std::vector<SVObject*>{}, 1));
    second->SetParser(std::make_unique<standin::PlainParser>());
    // The raw pointer is noted before the conversion so that identity, not just equal content, can
    // be compared afterwards.
    SVLabelParser* contracted = first->Parser();

    Bytes bond;
    bond.header().object(SVXObj::Document, 0).object(SVXObj::Fragment, 2);
    bond.object(SVXObj::Node, 3).end().object(SVXObj::Node, 4).end();
    bond.object(SVXObj::Bond, 5).prop32(SVXProp::B, 3).prop32(SVXProp::E, 4).end().end().end();
    auto tree = docio_test::ReadTree(bond.str());
    ASSERT_TRUE(tree);
    const CSVXObject* fragment = tree->FindChild(SVXObj::Fragment, 2);
    // The second tree has fresh node records, so they are linked to the live, labelled atoms
    // before ConvertBond looks up the bond's ends.
    context_->Link(fragment->FindChild(SVXObj::Node, 3), Atom(3));
    context_->Link(fragment->FindChild(SVXObj::Node, 4), Atom(4));
    context_->ConvertBond(*fragment->FindChild(SVXObj::Bond, 5), Drawing());
    ASSERT_TRUE(Bond(5));
    EXPECT_EQ(first->Parser(), contracted) << "the same parser object";
    EXPECT_EQ(second->Parser(), nullptr) << "parsed afresh later";
}
