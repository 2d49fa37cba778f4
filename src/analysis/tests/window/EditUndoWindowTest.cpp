// Edit > Undo and Redo by their shortcuts through the program's accelerator table: a ring drawn
// with the ring tool goes with Ctrl+Z and comes back with Ctrl+Shift+Z, and the Edit menu's
// items follow.
#include <gtest/gtest.h>

#include "analysis/tests/window/AnalysisWindowFixture.h"

#include <windows.h>

namespace {

class EditUndoWindowTest : public analysiswin::AnalysisWindowTest {
protected:
    bool MenuItemEnabled(uint16_t id) {
        Menus_Update(document);
        const UINT state = GetMenuState(GetMenu(App_FramePort()->window), id, MF_BYCOMMAND);
        return state != UINT(-1) && !(state & (MF_GRAYED | MF_DISABLED));
    }
};

TEST_F(EditUndoWindowTest, CtrlZTakesARingAwayAndCtrlShiftZBringsItBack) {
    EXPECT_FALSE(MenuItemEnabled(48)) << "nothing to undo yet";
    Document_SetTool(document, TypeToolRing, 12);
    Mouse(At(200, 200), At(200, 200));
    ASSERT_EQ(Atoms().size(), 6u);
    const std::vector<DPoint> drawn = Positions();
    EXPECT_TRUE(MenuItemEnabled(48));
    EXPECT_FALSE(MenuItemEnabled(49));

    ASSERT_TRUE(Shortcut('Z', {VK_CONTROL}));
    EXPECT_TRUE(Atoms().empty()) << "Ctrl+Z undoes the ring";
    EXPECT_TRUE(Bonds().empty());
    EXPECT_TRUE(MenuItemEnabled(49));

    ASSERT_TRUE(Shortcut('Z', {VK_CONTROL, VK_SHIFT}));
    ASSERT_EQ(Atoms().size(), 6u) << "Ctrl+Shift+Z redoes it";
    EXPECT_EQ(Bonds().size(), 6u);
    const std::vector<DPoint> redone = Positions();
    for (size_t i = 0; i < drawn.size(); ++i) {
        bool found = false;
        for (const DPoint& p : redone) found = found || (std::abs(p.x - drawn[i].x) < 0.01 && std::abs(p.y - drawn[i].y) < 0.01);
        EXPECT_TRUE(found) << "atom " << i << " back in its place";
    }
    EXPECT_TRUE(MenuItemEnabled(48));
    EXPECT_FALSE(MenuItemEnabled(49));

    // With nothing left to undo, the shortcut does nothing.
    ASSERT_TRUE(Shortcut('Z', {VK_CONTROL}));
    ASSERT_TRUE(Shortcut('Z', {VK_CONTROL}));
    EXPECT_TRUE(Atoms().empty());
    EXPECT_FALSE(MenuItemEnabled(48));
}

} // namespace
