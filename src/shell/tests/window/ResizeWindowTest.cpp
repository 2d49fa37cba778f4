// A document window resized by its frame, as a user drags its border or tiles the windows:
// the window shows the document as a fresh redraw of it does, at each new size.
#include "shell/tests/window/ContextWindowFixture.h"

#include "analysis/tests/window/RedrawCheck.h"

namespace {

using ctxwin::ContextWindowTest;

TEST_F(ContextWindowTest, AResizedDocumentWindowShowsItsDocumentAtOnce) {
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    Show(document);
    HWND window = document->Port()->window;
    ASSERT_EQ(analysiswin::UnlikeRedraw(document, window).pixels, 0u);
    const struct {
        const char* name;
        int left, top, width, height;
    } sizes[] = {
        {"narrow and tall", 0, 0, 430, 560},
        {"moved and wide", 40, 20, 700, 420},
        {"small", 10, 10, 260, 220},
    };
    for (const auto& size : sizes) {
        MoveWindow(window, size.left, size.top, size.width, size.height, TRUE);
        docwin::Pump();
        RECT now;
        GetWindowRect(window, &now);
        ASSERT_EQ(now.right - now.left, size.width) << size.name;
        const analysiswin::RedrawDifference d = analysiswin::UnlikeRedraw(document, window);
        EXPECT_EQ(d.pixels, 0u) << size.name << ": " << d;
    }
    // Two windows side by side in the frame, each resized and neither shown again afterwards.
    Document* other = NewWindow();
    ASSERT_NE(other, nullptr);
    MoveWindow(window, 0, 0, 430, 560, TRUE);
    MoveWindow(other->Port()->window, 440, 0, 430, 560, TRUE);
    DocWindow_Select(document->Port());
    docwin::Pump();
    EXPECT_EQ(analysiswin::UnlikeRedraw(document, window).pixels, 0u) << analysiswin::UnlikeRedraw(document, window);
    EXPECT_EQ(analysiswin::UnlikeRedraw(other, other->Port()->window).pixels, 0u);
}

} // namespace

namespace {

// The caption buttons of the frame, of the document windows and of the palettes are drawn by
// the system with its symbol font: the close button shows a cross, the same seen from the left
// and from the right, not the letter "r" that a missing symbol font leaves.
TEST(CaptionButtonTest, TheCloseButtonShowsACrossNotALetter) {
    constexpr int kWidth = 18, kHeight = 16;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    HGDIOBJ kept = SelectObject(dc, bitmap);
    RECT box{0, 0, kWidth, kHeight};
    ASSERT_TRUE(DrawFrameControl(dc, &box, DFC_CAPTION, DFCS_CAPTIONCLOSE));
    // The glyph's pixels (the button text colour) inside the button's 3-D edges.
    const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    bool glyph[kHeight][kWidth] = {};
    int left = kWidth, right = -1, count = 0;
    for (int y = 3; y < kHeight - 3; ++y)
        for (int x = 3; x < kWidth - 3; ++x)
            if (GetPixel(dc, x, y) == ink) {
                glyph[y][x] = true;
                left = std::min(left, x), right = std::max(right, x);
                ++count;
            }
    SelectObject(dc, kept);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    ASSERT_GT(count, 6) << "the button shows a glyph";
    int unlike = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = left; x <= right; ++x) unlike += glyph[y][x] != glyph[y][left + right - x];
    EXPECT_LE(unlike, 2) << "the close glyph is its own mirror image (" << count << " pixels)";
}

} // namespace
