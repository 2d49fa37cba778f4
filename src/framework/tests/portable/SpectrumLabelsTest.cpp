// Lookups in the label table of spectrum files.
#include "framework/portable/SpectrumLabels.h"

#include <gtest/gtest.h>

namespace {

// Checks a table that keeps labels in the order added and answers a lookup with the first match.
// Spaces and case are ignored on both sides, other characters count. A miss returns a reference to
// one shared empty string.
TEST(JcampLabelTable, LabelsMatchWithoutBlanksAndCase) {
    JcampLabelTable table;
    table.Add("DATA TYPE", "INFRARED SPECTRUM");
    table.Add("TITLE", "first");
    table.Add("TITLE", "second");
    table.Add("Data\tClass", "XYDATA");
    EXPECT_EQ(table.Find("DATATYPE"), "INFRARED SPECTRUM");
    EXPECT_EQ(table.Find("data type"), "INFRARED SPECTRUM");
    EXPECT_EQ(table.Find("title"), "first") << "the first of two equal labels wins";
    EXPECT_EQ(table.Find("data\tclass"), "XYDATA") << "tabs are kept";
    // Comparing addresses tells a miss from a label stored with an empty value.
    EXPECT_EQ(&table.Find("DATA_TYPE"), &JcampLabelTable::EmptyValue());
    EXPECT_EQ(&table.Find("dataclass"), &JcampLabelTable::EmptyValue());
}

TEST(JcampLabelTable, MissesShareOneEmptyString) {
    const JcampLabelTable empty;
    const std::string& first = empty.Find("TITLE");
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(&first, &empty.Find("NTUPLES"));
}

TEST(JcampLabelTable, AppendAllCopiesInOrderAndClearEmpties) {
    JcampLabelTable block;
    block.Add("TITLE", "a");
    block.Add("NPOINTS", "3");
    JcampLabelTable list;
    list.Add("TITLE", "earlier");
    list.AppendAll(block);
    // The list grows while it is its own source, so the copy must stop at the original entries.
    // The copies go behind them, and "earlier" is still found first.
    list.AppendAll(list);
    EXPECT_EQ(list.Find("TITLE"), "earlier");
    EXPECT_EQ(list.Find("NPOINTS"), "3");
    block.Clear();
    EXPECT_TRUE(block.Find("TITLE").empty());
    EXPECT_EQ(list.Find("npoints"), "3") << "the copy does not share the source's lists";
}

} // namespace
