#include "propengine/EngineErrors.h"
#include "propengine/ResultContainers.h"

#include <gtest/gtest.h>

using namespace propengine;

TEST(TMyList, GrowsByFourEightAndSixteen)
{
    TMyList list;
    int item = 0;
    const struct {
        int adds;
        int capacity;
    } steps[] = {{1, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 32}, {32, 32}, {33, 48}};
    int added = 0;
    for (const auto& step : steps) {
        while (added < step.adds) EXPECT_EQ(list.Add(&item), added++);
        EXPECT_EQ(list.Capacity(), step.capacity) << "after " << step.adds << " adds";
    }
    EXPECT_EQ(list.Count(), 33);
}

TEST(TMyList, DeleteCountAndBadIndexes)
{
    TMyList list;
    int items[3] = {};
    for (int& i : items) list.Add(&i);
    list.Delete(1);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0), &items[0]);
    EXPECT_EQ(list.Get(1), &items[2]);
    EXPECT_THROW(list.Get(2), EListError);
    EXPECT_THROW(list.Get(-1), EListError);
    EXPECT_THROW(list.Delete(2), EListError);
    EXPECT_THROW(list.SetCapacity(1), EListError);
    EXPECT_THROW(list.SetCount(-1), EListError);
    EXPECT_THROW(list.SetCount(TMyList::kMaxListSize + 1), EListError);

    list.SetCount(5);
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.Get(4), nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
}

TEST(CDBVector, SlotKeysAreNeverReused)
{
    CDBVector vector;
    int32_t key = 0;
    ASSERT_EQ(vector.NewSlot(key), 0);
    EXPECT_EQ(key, 1);
    EXPECT_EQ(vector.ReleaseSlot(1), 0);
    ASSERT_EQ(vector.NewSlot(key), 0);
    EXPECT_EQ(key, 2);
    EXPECT_EQ(vector.GetItemCount(1), 0);
    EXPECT_EQ(vector.ReleaseSlot(1), 5);

    // Releasing a slot between others leaves them where their keys find them.
    int32_t third = 0, fourth = 0;
    vector.NewSlot(third);
    vector.NewSlot(fourth);
    CAllProperties value;
    value.Value = 4;
    ASSERT_EQ(vector.AddItem(fourth, value), 0);
    EXPECT_EQ(vector.ReleaseSlot(third), 0);
    int32_t position = -1;
    EXPECT_TRUE(vector.FindSlot(fourth, position));
    EXPECT_EQ(position, 1);
    EXPECT_EQ(vector.GetItemValue(fourth, 0), 4);
    EXPECT_EQ(vector.GetItemCount(2), 0);
    EXPECT_TRUE(vector.FindSlot(2, position));
}

TEST(CDBVector, AddItemStoresAnIndependentCopy)
{
    CDBVector vector;
    int32_t key = 0;
    vector.NewSlot(key);
    CAllProperties value;
    value.Property = 1;
    value.Method = 10;
    value.Value = 2.5;
    value.StdError = 0.1;
    value.Note = "note";
    value.Units = "log";
    value.Reference = "ref";
    value.Caption = "caption";
    value.Condition = "25 C";
    EXPECT_EQ(vector.AddItem(key, value), 0);
    EXPECT_EQ(vector.AddItem(key, value), 0);
    value.Value = 9;
    value.Note = "changed";
    ASSERT_EQ(vector.GetItemCount(key), 2);

    CAllProperties copy;
    EXPECT_FALSE(vector.GetItem(key, 1, copy));
    EXPECT_EQ(copy.Value, 2.5);
    EXPECT_EQ(copy.Note, "note");
    EXPECT_EQ(vector.GetItemValue(key, 0), 2.5);
    EXPECT_EQ(vector.GetItemError(key, 0), 0.1);
    EXPECT_EQ(vector.GetItemProperty(key, 0), 1);
    EXPECT_EQ(vector.GetItemMethod(key, 0), 10);
    EXPECT_EQ(vector.GetItemField(key, 0), 0);
    const char* texts[] = {"note", "log", "ref", "caption", "25 C"};
    for (int t = 1; t <= 5; ++t) EXPECT_EQ(vector.GetItemText(key, 0, t), texts[t - 1]) << t;
    EXPECT_FALSE(vector.SetReportText(key, "report"));
    EXPECT_EQ(vector.GetReportText(key), "report");
}

TEST(CDBVector, MissingSlotsGiveNeutralResults)
{
    CDBVector vector;
    CAllProperties value;
    value.Value = 4;
    EXPECT_EQ(vector.AddItem(7, value), 1);
    EXPECT_TRUE(vector.GetItem(7, 0, value));
    EXPECT_EQ(value.Value, 4);
    EXPECT_EQ(vector.GetReportText(7), "");
    EXPECT_TRUE(vector.SetReportText(7, "x"));
    EXPECT_EQ(vector.GetItemField(7, 0), -1);
    EXPECT_EQ(vector.GetItemProperty(7, 0), 0);
    EXPECT_EQ(vector.GetItemMethod(7, 0), 0);
    EXPECT_EQ(vector.GetItemValue(7, 0), -1e11);
    EXPECT_EQ(vector.GetItemError(7, 0), -1e11);
    EXPECT_EQ(vector.GetItemText(7, 0, 1), "");
    int32_t position = -1;
    EXPECT_FALSE(vector.FindSlot(7, position));
}

TEST(CDBVector, BadItemIndexRaises)
{
    CDBVector vector;
    int32_t key = 0;
    vector.NewSlot(key);
    EXPECT_THROW(vector.GetItemValue(key, 0), EListError);
}
