// The menu commands that show and hide single palettes, dispatched as the menus dispatch them.
#include <gtest/gtest.h>

#include "editing/tests/DocWindowTestSupport.h"
#include "palettes/toolbars/PaletteCommands.h"
#include "shell/CommandRegistry.h"

#include <windows.h>

#include <string>

namespace {

// The palette frames of a title that are on screen (a sub-palette's pop-up copy has the title too).
int ShownFrames(const char* title) {
    struct Search {
        const char* title;
        int shown;
    } search{title, 0};
    EnumWindows(
        [](HWND w, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            char cls[64] = {}, text[64] = {};
            GetClassNameA(w, cls, sizeof cls);
            GetWindowTextA(w, text, sizeof text);
            if (std::string(cls) == "DialogParentClass" && std::string(text) == s->title && IsWindowVisible(w)) ++s->shown;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.shown;
}

TEST(PaletteCommands, EachCommandShowsAndHidesItsPalette) {
    docwin::EnsureFrame();
    Palettes_StartUp();
    Document* document = nullptr; // the commands work on the front document
    ASSERT_EQ(DocWindow_NewDocument(document, nullptr, kWindowDocument, 0), noErr);
    struct Case {
        CommandId command;
        const char* title;
    } const cases[] = {{112, "Multiple Bonds"}, {113, "Arrows"}, {83, "Query"}, {115, "Drawing Elements"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(CommandHandler_IsRegistered(c.command));
        ASSERT_NE(FindWindowA("DialogParentClass", c.title), nullptr) << "the palette exists";
        EXPECT_EQ(ShownFrames(c.title), 0) << "hidden at first";
        CommandHandler_Dispatch(c.command, document);
        EXPECT_EQ(ShownFrames(c.title), 1) << "the command shows the torn-off palette";
        CommandHandler_Dispatch(c.command, document);
        EXPECT_EQ(ShownFrames(c.title), 0) << "and hides it again";
    }
    docwin::CloseDocuments();
    Palettes_ShutDown();
    EXPECT_EQ(FindWindowA("DialogParentClass", "Tools"), nullptr) << "the palettes go at exit";
}

} // namespace
