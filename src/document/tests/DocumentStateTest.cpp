// Document state: the selection frame across scale changes, modification tracking, and arc
// sweeps by graphic type.
#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/ObjectServices.h"
#include "document/SVDrawing.h"
#include "document/tests/StructureStandIns.h"
#include "framework/AppFrame.h"

using standin::StructureTest;

namespace {

class DocumentStateTest : public StructureTest {};

TEST_F(DocumentStateTest, HalvingTheScaleDoublesTheFrameLessItsMargins) {
    SVObject::PickTolerance() = 4; // margin m = 4 + 2 = 6 pixels
    // Set directly so that the first SetScale meets an equal scale and the second has a ratio of
    // exactly 2.
    page()->View()->scale = 10.0;
    page()->SelectionFrame() = Rect{100, 200, 150, 300};
    page()->SetScale(10.0);
    EXPECT_EQ(page()->SelectionFrame(), (Rect{100, 200, 150, 300})) << "the same scale";
    page()->SetScale(5.0);
    const Rect& f = page()->SelectionFrame();
    // The margins are pixels and do not scale. The height 50 less 12 is 38, doubled 76, so the new
    // frame is 88 high; the top is (100 + 6) * 2 - 6 = 206.
    EXPECT_EQ(f.bottom - f.top - 12, 2 * (50 - 12));
    EXPECT_EQ(f.right - f.left - 12, 2 * (100 - 12));
    EXPECT_EQ(f.top, 2 * 106 - 6);
}

TEST_F(DocumentStateTest, TrackingOffNeverModifies) {
    doc.SetModificationTrackingOff(true);
    const uint64_t time = doc.ModificationTime();
    doc.SetModified();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.ModificationTime(), time);
    doc.SetModificationTrackingOff(false);
    doc.SetModified();
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentStateTest, NarrowPageIsCentredInTheWindow) {
    docfix::ShownWindow window; // 100 by 100 pixels
    ASSERT_TRUE(window.Ok());
    App_SetHostWindow(GetDesktopWindow());
    doc.SetPort(window.Port());
    page()->View()->scale = 15.0;
    doc.SetDrawingArea(DRect{0, 0, 900, 600}); // 40 by 60 pixels
    // Rectangles read top, left, bottom, right. The page is 900 / 15 = 60 pixels high and 600 / 15
    // = 40 wide, so the space left is (100 - 60) / 2 = 20 above and (100 - 40) / 2 = 30 beside it.
    EXPECT_EQ(doc.GetDrawingAreaInWindow(), (Rect{20, 30, 80, 70}));
    doc.SetDrawingArea(DRect{0, 0, 3000, 3000}); // wider than the window, starting at its edge
    EXPECT_EQ(doc.GetDrawingAreaInWindow(), (Rect{0, 0, 100, 100}));
    // The document belongs to the fixture and outlives the local window, which deletes the port.
    doc.SetPort(nullptr);
    App_SetHostWindow(nullptr);
}

TEST(ArcSweepTest, ByFlagBits) {
    // Lets a type stand for its own flags, so the table can pass flag bits straight in. The hook
    // is global and is cleared at the end.
    Objects_GraphicTypeFlags() = [](int32_t type) -> uint32_t { return static_cast<uint32_t>(type); };
    struct Case {
        int32_t flags;
        int32_t sweep;
    } cases[] = {{8 | 4, 90}, {16, -120}, {24 | 4, 180}, {32, -270}, {0, 0}, {40, 0}, {48 | 4, 0}, {56, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Objects_ArcSweep(c.flags), c.sweep) << "flags " << c.flags;
    Objects_GraphicTypeFlags() = nullptr;
}

} // namespace
