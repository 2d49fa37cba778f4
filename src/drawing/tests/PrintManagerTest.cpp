// The print manager's brackets and the print record's dialogs, copies and print documents, on
// the tests' stand-in printer.
#include <gtest/gtest.h>

#include "drawing/PrintManager.h"
#include "drawing/PrintRecord.h"
#include "drawing/tests/StandInPrinter.h"
#include "settings/Preferences.h"

namespace {

using namespace printtest;

class PrintManagerTest : public ::testing::Test {
protected:
    void SetUp() override { PrMgr_ClearError(); }
    void TearDown() override {
        while (PrMgr_NestingCount() > 0)
            PrMgr_Leave();
        PrMgr_ClearError();
        Prefs_App().units = 1;
    }
    StandInPrinter printer;
};

TEST_F(PrintManagerTest, BracketsNestAndNeverGoBelowZero) {
    EXPECT_EQ(PrMgr_Enter(), noErr);
    EXPECT_EQ(PrMgr_Enter(), noErr);
    EXPECT_EQ(PrMgr_NestingCount(), 2);
    EXPECT_EQ(PrMgr_Open(), noErr);
    EXPECT_EQ(PrMgr_NestingCount(), 2) << "a test keeps no bracket";
    for (int i = 0; i < 3; ++i)
        PrMgr_Leave();
    EXPECT_EQ(PrMgr_NestingCount(), 0);
    EXPECT_EQ(PrMgr_Open(), noErr);
    EXPECT_EQ(PrMgr_NestingCount(), 0);

    printer.installed = false;
    EXPECT_EQ(PrMgr_Enter(), kNoPrinterStatus);
    EXPECT_EQ(PrMgr_GetError(), -1);
    EXPECT_EQ(PrMgr_NestingCount(), 0);
    EXPECT_EQ(PrMgr_Open(), kNoPrinterStatus);
}

TEST_F(PrintManagerTest, PageSetupWorksInTheUsersUnits) {
    const struct {
        int8_t units;
        LONG handed;
    } cases[] = {{1, 500}, {2, 1270}};
    for (const auto& c : cases) {
        Prefs_App().units = c.units;
        PrintRecord record;
        ASSERT_TRUE(record.TakeDefaultPrinter());
        double margins[4] = {720, 720, 720, 720};
        printer.answers = {DialogAnswer{}};
        ASSERT_TRUE(record.PageSetupDialog(margins));
        EXPECT_EQ(printer.marginsGiven.left, c.handed) << int(c.units);
        EXPECT_FALSE(printer.namesHandedOver) << "the default printer's names start on the current default";
        EXPECT_DOUBLE_EQ(margins[0], 720.0) << int(c.units);
        EXPECT_EQ(record.PageRect(), (Rect{0, 0, 1050, 800})) << "measured on the chosen printer";
        EXPECT_EQ(record.PrinterDC(), nullptr) << "the measuring context is not kept";
    }
    EXPECT_EQ(printer.LiveContexts(), 0u);
}

TEST_F(PrintManagerTest, CancelledDialogsLeaveTheRecord) {
    PrintRecord record;
    ASSERT_TRUE(record.TakeDefaultPrinter());
    record.Values().firstPage = 1;
    record.Values().lastPage = 4;
    HGLOBAL mode = record.DeviceMode();
    printer.answers = {DialogAnswer{false}, DialogAnswer{false}};
    EXPECT_FALSE(record.RunPrintDialog());
    EXPECT_EQ(PrMgr_GetError(), userCanceledErr);
    double margins[4] = {100, 200, 300, 400};
    PrMgr_ClearError();
    EXPECT_FALSE(record.PageSetupDialog(margins));
    EXPECT_EQ(PrMgr_GetError(), userCanceledErr);
    EXPECT_EQ(record.DeviceMode(), mode);
    EXPECT_EQ(record.Values().lastPage, 4);
    EXPECT_DOUBLE_EQ(margins[3], 400.0);
    EXPECT_EQ(record.PrinterDC(), nullptr);
}

TEST_F(PrintManagerTest, CopiesHoldNoContextAndNoBlocksOfBadNames) {
    PrintRecord record;
    ASSERT_TRUE(record.TakeDefaultPrinter());
    printer.answers = {DialogAnswer{true, false, 3, true, -1}};
    ASSERT_TRUE(record.RunPrintDialog());
    EXPECT_NE(record.PrinterDC(), nullptr) << "the Print dialog's context is kept";
    EXPECT_EQ(record.Values().copies, 3);
    EXPECT_TRUE(record.Values().collate);
    PrintRecord copy;
    copy.CopyFrom(record);
    EXPECT_EQ(copy.PrinterDC(), nullptr);
    ASSERT_NE(copy.DeviceMode(), nullptr);
    EXPECT_NE(copy.DeviceMode(), record.DeviceMode());
    EXPECT_EQ(copy.PageRect(), record.PageRect());
    EXPECT_FALSE(copy.IsLandscape());

    auto* names = static_cast<DEVNAMES*>(GlobalLock(record.DeviceNames()));
    names->wOutputOffset = 1001;
    GlobalUnlock(record.DeviceNames());
    PrintRecord bad;
    bad.CopyFrom(record);
    EXPECT_EQ(bad.DeviceMode(), nullptr);
    EXPECT_EQ(bad.DeviceNames(), nullptr);
    EXPECT_EQ(bad.PageRect(), record.PageRect()) << "the measured values are copied all the same";
}

TEST_F(PrintManagerTest, PrintDocumentThatCannotStartKeepsNoContext) {
    PrintRecord record;
    EXPECT_EQ(PrMgr_OpenDoc(record, nullptr), nullptr) << "no printer context";
    EXPECT_EQ(PrMgr_GetError(), -1);
    ASSERT_TRUE(record.TakeDefaultPrinter());
    printer.answers = {DialogAnswer{}};
    ASSERT_TRUE(record.RunPrintDialog());
    printer.failStartDoc = true;
    PrMgr_ClearError();
    EXPECT_EQ(PrMgr_OpenDoc(record, nullptr), nullptr);
    EXPECT_NE(PrMgr_GetError(), noErr);
    EXPECT_EQ(record.PrinterDC(), nullptr);
    EXPECT_EQ(printer.LiveContexts(), 0u);
}

} // namespace
