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
