// Ordering and multiplying the prefixes of one parent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "naming/NameMarkup.h"
#include "naming/PrefixOrder.h"
#include "naming/tests/NamingTestSupport.h"

using namespace tavlex;

namespace {

// Runs lists of prefix texts through OrderPrefixList and checks the texts, their order, the tag
// and the atoms that come back. Order() does the packing: it fills the fixed arrays, makes the
// call and returns as many texts as the count says afterwards, while tag_ and atoms_ keep two
// other results of the latest call. Each call overwrites both, so a test must check them before it
// calls Order() again.
class PrefixOrderTest : public naming_test::EngineTest {
protected:
    std::vector<std::string> Order(const std::vector<std::string>& entries, int mode, std::string tag = "hexane",
                                   PrefixParent parent = {}) {
        PrefixTexts p{};
        PrefixAtoms a{}, b{};
        for (size_t k = 0; k < entries.size(); ++k) {
            p[k] = entries[k];
            // Entries are tagged 1, 2, 3 in input order, so a tag read back from atoms_ tells
            // which entry ended up in that slot.
            a[k] = uint8_t(k + 1);
        }
        int count = int(entries.size());
        OrderPrefixList(p, a, b, count, tag, parent, mode);
        tag_ = tag;
        atoms_ = a;
        // Merging lowers count, so the slots past it do not belong to the result.
        return std::vector<std::string>(p.begin(), p.begin() + count);
    }
    std::string tag_;
    PrefixAtoms atoms_{};
};

using Entries = std::vector<std::string>;

TEST_F(PrefixOrderTest, IdenticalPrefixesAreMergedAndMultiplied) {
    EXPECT_EQ(Order({"2-methyl", "3-methyl", "4-chloro"}, kMergePrefixes), (Entries{"4-chloro", "2,3-dimethyl"}));
    EXPECT_EQ(atoms_[0], 3); // the attachments move with the sort
    // The literal is broken after \xFB because a hex escape takes in each hex digit that follows,
    // here the 2.
    EXPECT_EQ(Order({"1-\xFB" "2-chloroethyl", "2-\xFB" "2-chloroethyl", "4-\xFB" "2-chloroethyl"}, kMergePrefixes),
              (Entries{"1,2,4-tris-(2-chloroethyl)"}));
    const Entries tert = Order({"5-#TERT<butyl", "2-#TERT<butyl"}, kMergePrefixes);
    EXPECT_EQ(tert, (Entries{"2,5-di<#TERT<butyl"}));
    NameString rendered(tert[0] + "-benzene");
    ConvertNameText(rendered);
    EXPECT_EQ(rendered.Str(), "2,5-di-#tert!-butyl-benzene"); // italic "tert"
    // Locants merge by value: compared as text, 10 would come before 2 and 9.
    EXPECT_EQ(Order({"10-methyl", "9-methyl", "2-methyl"}, kMergePrefixes), (Entries{"2,9,10-trimethyl"}));
    EXPECT_EQ(Order({}, kMergePrefixes), (Entries{}));
}

TEST_F(PrefixOrderTest, EntriesThatOutgrowTheirCapacityFail) {
    // Two like prefixes of 238 characters merge into one of more than 240.
    const std::string alkyl = std::string(234, 'x') + "yl";
    // "2,3-di" takes the place of "2-", so the merged text would need 6 + 236 = 242 characters.
    const Entries merged = Order({"2-" + alkyl, "3-" + alkyl}, kMergePrefixes);
    EXPECT_EQ(Engine().ErrorCode, 229);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_LE(merged[0].size(), 240u);
    // The next case expects error code 0, so it must not start from the 229 just recorded.
    Restart();
    const std::string fits = std::string(200, 'x') + "yl";
    EXPECT_EQ(Order({"2-" + fits, "3-" + fits}, kMergePrefixes), (Entries{"2,3-di" + fits}));
    EXPECT_EQ(Engine().ErrorCode, 0);
}

TEST_F(PrefixOrderTest, ItalicWordsDoNotTakePartInTheOrder) {
    EXPECT_EQ(Order({"3-#TERT<butyl", "2-#SEC<butyl", "4-butyl"}, kSortOnly),
              (Entries{"4-butyl", "2-#SEC<butyl", "3-#TERT<butyl"}));
    // The three texts are equal without their italic words, and those words then break the tie: M,
    // O, P.
    EXPECT_EQ(Order({"1-#P<tolyl", "2-#O<tolyl", "3-#M<tolyl"}, kSortOnly),
              (Entries{"3-#M<tolyl", "2-#O<tolyl", "1-#P<tolyl"}));
    // Sorted as "butyl", the tert entry falls between bromo and ethyl; sorted by its italic word
    // it would come last.
    EXPECT_EQ(Order({"2-ethyl", "1-bromo", "3-#TERT<butyl"}, kSortOnly),
              (Entries{"1-bromo", "3-#TERT<butyl", "2-ethyl"}));
}

TEST_F(PrefixOrderTest, StrippingAndFullSubstitution) {
    EXPECT_EQ(Order({"2,3-dimethyl", "chloro"}, kStripLocants), (Entries{"chloro", "-dimethyl"}));
    // The returned list is ignored here, as the result is the tag: four like entries on a parent
    // given as {4, 0} replace it, and one bromo among them leaves it alone.
    Order({"1-chloro", "2-chloro", "3-chloro", "4-chloro"}, kSortOnly, "ethane", {4, 0});
    EXPECT_EQ(tag_, "ExPERT");
    Order({"1-chloro", "2-chloro", "3-bromo", "4-chloro"}, kSortOnly, "ethane", {4, 0});
    EXPECT_EQ(tag_, "ethane");
}

TEST_F(PrefixOrderTest, SmallParentsLoseTheirLocants) {
    EXPECT_EQ(Order({"1-chloro", "1-fluoro"}, kMergePrefixes, "methyl"), (Entries{"chloro", "fluoro"}));
    // With this tag the locant 1 turns into "@" instead of going away, and an entry without a
    // number stays as it is.
    EXPECT_EQ(Order({"1-chloro", ">-methyl"}, kMergePrefixes, "GROUP"), (Entries{"@-chloro", ">-methyl"}));
    EXPECT_EQ(Order({"1,1-dimethyl"}, kMergePrefixes, "Amethyl"), (Entries{"@,@-dimethyl"}));
}

} // namespace
