// The port record: defaults, device-context cycle, colours and transfer modes, clip, origin.
#include "PortTestSupport.h"

#include "framework/AppFrame.h"
#include "framework/ColorTable.h"
#include "framework/PortDraw.h"
#include "framework/portable/TransferModes.h"

namespace {

// Checks the port record by calling the Port_ functions and then comparing its fields with what
// GDI reports for its device context. Colours, pen modes and depths are tried on offscreen images,
// while fetching, releasing and converting coordinates use a real window. The frame port, the
// explicit front port and the pen freeze live outside any one port, so a test that sets one must
// leave it cleared for the next. Palettes are detached from their port before they are disposed
// of.
TEST(PortDefaults, NewPortState) {
    VwPort port;
    EXPECT_EQ(port.tag, kPortTagAlive);
    EXPECT_EQ(port.foreColor, 0u);
    EXPECT_EQ(port.backColor, 0xFFFFFFu);
    EXPECT_EQ(port.rasterOp, 0xF00021u);
    EXPECT_EQ(port.penRecord.elpWidth, 1u);
    EXPECT_EQ(port.depth, -1);
    EXPECT_EQ(port.clipRegion, nullptr);
    EXPECT_EQ(Port_GetOrigin(&port), Point{});
    EXPECT_TRUE(Port_IsLive(&port));
}

TEST(PortDefaults, DestroyedPortLeavesTheSet) {
    // Counts are compared with this starting value, not with zero, so other live ports do not
    // matter.
    const size_t before = Port_LiveCount();
    auto* port = new VwPort;
    EXPECT_EQ(Port_LiveCount(), before + 1);
    App_SetExplicitFrontPort(port);
    delete port;
    EXPECT_EQ(Port_LiveCount(), before);
    // The pointer now refers to freed memory, so the answer has to come from the set of live ports
    // and not from the record itself.
    EXPECT_FALSE(Port_IsLive(port));
    EXPECT_EQ(App_ExplicitFrontPort(), nullptr) << "the explicit front port is cleared with its port";
    Port_ReleaseDC(port); // ignored: no longer in the set
}

TEST(PortIndexedColor, OneBitPortAndPalettePort) {
    auto mono = MakeOffscreen({0, 0, 4, 4}, 1);
    ASSERT_TRUE(mono);
    struct Case {
        int32_t index;
        uint16_t channel;
    } cases[] = {{0, 0}, {1, 0xFFFF}, {2, 0xFFFF}, {5, 0}};
    for (const auto& c : cases) {
        // Starts at 1, a value no case expects, so a call that left the colour untouched would
        // fail.
        RGBColor out{1, 1, 1};
        Port_GetIndexedColor(mono.get(), out, c.index);
        EXPECT_EQ(out, (RGBColor{c.channel, c.channel, c.channel})) << "1-bit port, index " << c.index;
    }
    auto colour = MakeOffscreen({0, 0, 4, 4});
    VwPalette* palette = Palette_New(8, nullptr);
    Palette_SetEntry(palette, 5, RGBColor{0x1200, 0x3400, 0x5600});
    colour->palette = palette;
    RGBColor out;
    Port_GetIndexedColor(colour.get(), out, 5);
    EXPECT_EQ(out, (RGBColor{0x1200, 0x3400, 0x5600})) << "palette entry on a colour port";
    Port_GetIndexedColor(colour.get(), out, 1);
    EXPECT_EQ(out, (RGBColor{0xFFFF, 0xFFFF, 0xFFFF})) << "index 1 is white even with a palette";
    // The port outlives the palette by a few lines and must not keep a pointer to it.
    colour->palette = nullptr;
    Palette_Dispose(palette);
}

TEST(PortPenMode, BicDefersTheForeColourUntilTheNextMode) {
    auto port = MakeOffscreen({0, 0, 10, 10});
    Port_PenMode(port.get(), kPenBic);
    // The order matters: the colour has to be set while mode 3 is already in force, or it would be
    // taken at once.
    Port_SetForeColor(port.get(), kPureRed);
    EXPECT_EQ(port->foreColor, 0u) << "deferred while the mode is 3";
    EXPECT_EQ(port->deferredFlag, 1);
    Port_PenMode(port.get(), kPenCopy);
    EXPECT_EQ(port->foreColor, kPureRed) << "applied by the next mode change";
    EXPECT_EQ(port->deferredFlag, 0);
    EXPECT_EQ(GetTextColor(port->dc), kPureRed);
}

TEST(PortPenMode, TableOfModes) {
    auto port = MakeOffscreen({0, 0, 10, 10});
    // Mode 2 must invert the image with either fore colour. Black leaves a pixel unchanged under
    // XOR, so it needs R2_NOTXORPEN; white inverts under plain R2_XORPEN. The raster operation is
    // the same for both.
    struct Case {
        int32_t mode;
        ColorRef fore;
        uint32_t rop;
        int lineMode;
    } cases[] = {
        {0, 0, 0xF00021, R2_COPYPEN},       {1, 0, 0xA000C9, R2_MASKPEN},     {2, 0, 0xA50065, R2_NOTXORPEN},
        {2, 0xFFFFFF, 0xA50065, R2_XORPEN}, {3, 0, 0xAF0229, R2_MERGENOTPEN}, {6, 0, 0x5A0049, R2_XORPEN},
        {7, 0, 0xFA0089, R2_MERGEPEN},      {50, 0, 0xA50065, R2_NOTXORPEN},
    };
    for (const auto& c : cases) {
        // Back to copy before the colour is set: after the mode 3 case the new fore colour would
        // otherwise be deferred.
        Port_PenMode(port.get(), kPenCopy);
        Port_SetForeColor(port.get(), c.fore);
        Port_PenMode(port.get(), c.mode);
        EXPECT_EQ(port->rasterOp, c.rop) << "mode " << c.mode << " fore " << c.fore;
        EXPECT_EQ(GetROP2(port->dc), c.lineMode) << "mode " << c.mode << " fore " << c.fore;
    }
    // Starts from a mode other than copy so that the two halves of mode 4 can be told apart: the
    // line mode goes to copy, while the raster operation stays 0x5A0049 and does not become copy's
    // 0xF00021.
    Port_PenMode(port.get(), kPenNotXor);
    Port_PenMode(port.get(), 4);
    EXPECT_EQ(GetROP2(port->dc), R2_COPYPEN) << "mode 4 draws lines in copy mode";
    EXPECT_EQ(port->rasterOp, 0x5A0049u) << "mode 4 keeps the raster operation";
}

TEST(PortPenMode, OnBackgroundOfAGrayColourPortUsesPaletteEntryThree) {
    auto port = MakeOffscreen({0, 0, 10, 10});
    VwPalette* palette = Palette_New(8, nullptr);
    Palette_SetEntry(palette, 3, RGBColor{0x8000, 0x2000, 0x1000});
    port->palette = palette;
    Port_SetBackColor(port.get(), 0x808080);
    Port_PenMode(port.get(), kPenNotBic);
    Port_PenModeOnBackground(port.get(), kPenXor);
    EXPECT_EQ(port->penMode, kPenNotBic) << "mode left as it was";
    // The high byte of each channel, 0x80, 0x20 and 0x10, is packed as blue, green, red, giving
    // 0x102080; the leading 0x02 is the PALETTERGB flag.
    EXPECT_EQ(port->foreColor, 0x02102080u) << "fore colour from palette entry 3";
    Port_SetBackColor(port.get(), 0xFFFFFF);
    Port_PenModeOnBackground(port.get(), kPenXor);
    EXPECT_EQ(port->penMode, kPenXor) << "on white the xor mode is taken";
    port->palette = nullptr;
    Palette_Dispose(palette);
}

TEST(PortPenState, SaveAndRestore) {
    auto port = MakeOffscreen({0, 0, 10, 10});
    port->MoveTo(3, 4);
    Port_SetForeColor(port.get(), kPureRed);
    Port_PenMode(port.get(), kPenOr);
    port->PenSize(3);
    VwPenState saved;
    Port_GetPenState(port.get(), saved);
    // These three calls move the pen, colour and position away from the saved state, so the
    // restore has something to undo.
    Port_PenNormal(port.get());
    Port_SetForeColor(port.get(), 0x00FF00);
    port->MoveTo(0, 0);
    Port_SetPenState(port.get(), saved);
    EXPECT_EQ(port->foreColor, kPureRed);
    EXPECT_EQ(port->penMode, kPenOr);
    EXPECT_EQ(port->penRecord.elpWidth, 3u);
    // Point is {v, h}, while MoveTo(3, 4) took h first.
    EXPECT_EQ(port->penLocation, (Point{4, 3}));
    EXPECT_EQ(saved.foreColor, (RGBColor{0xFFFF, 0, 0})) << "colours saved 16 bits a channel";
}

TEST(PortPenState, FreezeSkipsRestoreAndRepeatedValues) {
    auto port = MakeOffscreen({0, 0, 10, 10});
    VwPenState saved;
    Port_GetPenState(port.get(), saved);
    // A reference to state shared by all ports, which is why it is reset at the end; the EXPECT
    // checks between do not leave the test early.
    PenFreezeState& freeze = Port_PenFreeze();
    freeze = PenFreezeState{true, 1, 0};
    Port_SetForeColor(port.get(), kPureRed);
    Port_SetPenState(port.get(), saved);
    EXPECT_EQ(port->foreColor, kPureRed) << "no restore under the freeze";
    port->PenSize(4);
    EXPECT_EQ(port->penRecord.elpWidth, 4u);
    EXPECT_EQ(freeze.width, 4);
    freeze = PenFreezeState{};
}

// Gives each test a hidden popup window and a port tied to it both ways: the port holds the
// window, and the window's user data holds the port, which is how it can be found from the window.
// A popup without borders has a client area of the full 120 by 80.
class WindowPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "SkelvanePortTestWindow";
        // Fails for every test after the first in the same process because the class already
        // exists; the result is ignored since CreateWindowA then uses the existing class.
        RegisterClassA(&wc);
        window = CreateWindowA(wc.lpszClassName, "", WS_POPUP, 0, 0, 120, 80, nullptr, nullptr, wc.hInstance,
                               nullptr);
        ASSERT_NE(window, nullptr);
        port = new VwPort;
        port->window = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(port));
    }
    void TearDown() override {
        // DefWindowProcA does not read the user data, so messages sent while the window is
        // destroyed do not reach the deleted port.
        delete port;
        DestroyWindow(window);
    }
    HWND window = nullptr;
    // Stays null if the window could not be made; TearDown still runs then, and deleting null does
    // nothing.
    VwPort* port = nullptr;
};

TEST_F(WindowPortTest, NestedScopesReleaseOnlyWhatTheyFetched) {
    EXPECT_TRUE(Port_IsValid(port));
    EXPECT_EQ(Port_FromWindow(window), port);
    {
        // A scope gives back a context only if it fetched it, so the inner one, finding dc already
        // set, leaves it alone.
        VwPortDC outer(port);
        ASSERT_NE(port->dc, nullptr);
        { VwPortDC inner(port); }
        EXPECT_NE(port->dc, nullptr) << "inner scope leaves the outer scope's context";
    }
    EXPECT_EQ(port->dc, nullptr) << "outer scope gives it back";

    Port_GetDC(port);
    { VwPortDC scope(port); }
    EXPECT_NE(port->dc, nullptr) << "fetched before the scope: kept";
    Port_ReleaseDC(port);
    EXPECT_EQ(port->dc, nullptr);
}

TEST_F(WindowPortTest, BorrowedContextIsNeverReleased) {
    HDC lent = GetDC(window);
    port->dc = lent;
    port->borrowed = 1;
    // Marked as fetched too, so that it is the borrowed mark alone that stops the release.
    port->fetched = 1;
    Port_ReleaseDC(port);
    EXPECT_EQ(port->dc, lent);
    // Cleared before TearDown deletes the port; the test called GetDC itself and returns the
    // context itself.
    port->dc = nullptr;
    port->borrowed = 0;
    port->fetched = 0;
    ReleaseDC(window, lent);
}

TEST_F(WindowPortTest, InvisibleWindowPortReleasesTheFramePortsContext) {
    VwPort invisible;
    invisible.windowKind = kWindowInvisible;
    App_SetFramePort(port);
    Port_GetDC(port);
    ASSERT_NE(port->dc, nullptr);
    Port_ReleaseDC(&invisible);
    EXPECT_EQ(port->dc, nullptr);
    // TearDown is about to delete this port, so the frame port must not go on pointing at it.
    App_SetFramePort(nullptr);
}

TEST_F(WindowPortTest, ClipIsKeptInThePortAndAppliedAtTheNextFetch) {
    Port_ClipRect(port, Rect{0, 0, 10, 10});
    EXPECT_EQ(port->clipRegion, nullptr) << "no context: nothing stored";
    VwPortDC scope(port);
    Port_SetOrigin(port, 4, 3);
    Port_ClipRect(port, Rect{5, 6, 25, 36});
    ASSERT_NE(port->clipRegion, nullptr);
    // Released and fetched again inside the scope, so the clip found below must come from the
    // region kept in the port.
    Port_ReleaseDC(port);
    Port_GetDC(port);
    HRGN applied = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(GetClipRgn(port->dc, applied), 1) << "re-applied at the fetch";
    RECT box{};
    GetRgnBox(applied, &box);
    DeleteObject(applied);
    // The origin, 3 down and 4 across, is subtracted from the local rectangle: top 5 - 3 = 2, left
    // 6 - 4 = 2, bottom 25 - 3 = 22, right 36 - 4 = 32.
    EXPECT_EQ((Rect{box.top, box.left, box.bottom, box.right}), (Rect{2, 2, 22, 32}))
        << "in window coordinates";
    // The region returned belongs to the caller, who deletes it.
    HRGN copy = Port_GetClip(port);
    ASSERT_NE(copy, nullptr);
    DeleteObject(copy);
}

TEST_F(WindowPortTest, ConversionsFollowTheOrigin) {
    Port_SetOrigin(port, 100, 50);
    ShortPoint global;
    Port_LocalToGlobal(port, global, Point{60, 110});
    // Row 60 less origin 50 and column 110 less origin 100 give 10, 10 in the client area.
    POINT expected{10, 10};
    ClientToScreen(window, &expected);
    EXPECT_EQ(global.h, expected.x);
    EXPECT_EQ(global.v, expected.y);
    Point back;
    Port_GlobalToLocal(port, back, global);
    EXPECT_EQ(back, (Point{60, 110}));
    Rect r;
    Port_GetPortRect(port, r);
    EXPECT_EQ(r, (Rect{50, 100, 130, 220})) << "client size at the origin";
}

TEST(PortClip, EmptyRegionRemovesClippingAndEmptyRectClipsEverything) {
    auto port = MakeOffscreen({0, 0, 20, 20});
    HRGN empty = CreateRectRgn(0, 0, 0, 0);
    Port_ClipRect(port.get(), Rect{0, 0, 5, 5});
    // An empty region and an empty rectangle mean opposite things: the region lifts the clip just
    // set, the rectangle further down lets nothing through.
    Port_SetClip(port.get(), empty);
    EXPECT_EQ(port->clipRegion, nullptr);
    RECT box{};
    GetClipBox(port->dc, &box);
    EXPECT_EQ(box.right - box.left, 20) << "no clipping left";
    Port_ClipRect(port.get(), Rect{3, 3, 3, 3});
    Port_SetForeColor(port.get(), 0);
    Port_PaintRect(port.get(), Rect{0, 0, 20, 20});
    EXPECT_EQ(CountPixels(port.get(), {0, 0, 20, 20}, 0), 0) << "an empty rectangle clips everything away";
    DeleteObject(empty);
}

TEST(PortDepth, OffscreenDepths) {
    auto mono = MakeOffscreen({0, 0, 4, 4}, 1);
    auto colour = MakeOffscreen({0, 0, 4, 4});
    EXPECT_EQ(mono->GetDepth(), 1);
    EXPECT_GT(colour->GetDepth(), 1);
}

} // namespace
