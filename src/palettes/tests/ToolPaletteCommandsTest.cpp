// The menu commands that show and hide single palettes, dispatched as the menus dispatch them.
#include <gtest/gtest.h>

#include "editing/tests/DocWindowTestSupport.h"
#include "palettes/toolbars/PaletteCommands.h"
#include "app/CommandRegistry.h"
#include "shell/MenuSet.h"

#include <windows.h>

#include <string>

namespace {

// The palette frames of a title that are on screen (a sub-palette's pop-up copy has the title too).
int ShownFrames(const char* title) {
    // A lambda with captures can't be turned into a Windows callback, so the title and the count
    // travel through the LPARAM.
    struct Search {
        const char* title;
        int shown;
    } search{title, 0};
    // EnumWindows visits top-level windows, so a palette docked inside the program's frame would
    // not be counted.
    EnumWindows(
        [](HWND w, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            char cls[64] = {}, text[64] = {};
            GetClassNameA(w, cls, sizeof cls);
            GetWindowTextA(w, text, sizeof text);
            if (std::string(cls) == "DialogParentClass" && std::string(text) == s->title && IsWindowVisible(w)) ++s->shown;
            // Returning FALSE would end the enumeration at the first window.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.shown;
}

TEST(PaletteCommands, EachCommandShowsAndHidesItsPalette) {
    docwin::EnsureFrame();
    ASSERT_TRUE(Menus_Install());
    Palettes_StartUp();
    HMENU bar = GetMenu(App_FramePort()->window);
    auto checked = [bar](UINT command) { return (GetMenuState(bar, command, MF_BYCOMMAND) & MF_CHECKED) != 0; };
    EXPECT_TRUE(checked(82)) << "Show Main Tools is checked while the main palette shows";
    Document* document = nullptr; // the commands work on the front document
    ASSERT_EQ(DocWindow_NewDocument(document, nullptr, kWindowDocument, 0), noErr);
    struct Case {
        CommandId command;
        const char* title;
    } const cases[] = {{112, "Multiple Bonds"}, {113, "Arrows"}, {83, "Query"}, {115, "Drawing Elements"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(CommandHandler_IsRegistered(c.command));
        // The frame has to exist before the count of 0 below means hidden; a palette that was
        // never made would give 0 too.
        ASSERT_NE(FindWindowA("DialogParentClass", c.title), nullptr) << "the palette exists";
        EXPECT_EQ(ShownFrames(c.title), 0) << "hidden at first";
        CommandHandler_Dispatch(c.command, document);
        EXPECT_EQ(ShownFrames(c.title), 1) << "the command shows the torn-off palette";
        EXPECT_TRUE(checked(c.command)) << "and checks its menu item";
        // The same command toggles: the count goes 0, 1, 0 and the check mark follows it both
        // ways.
        CommandHandler_Dispatch(c.command, document);
        EXPECT_EQ(ShownFrames(c.title), 0) << "and hides it again";
        EXPECT_FALSE(checked(c.command));
    }
    // Documents go first and the menus last, so the palettes and the menu bar are still there
    // while the document windows close.
    docwin::CloseDocuments();
    Palettes_ShutDown();
    Menus_Uninstall();
    // This searches by class and title without regard to visibility, so a hidden leftover frame
    // fails as well.
    EXPECT_EQ(FindWindowA("DialogParentClass", "Tools"), nullptr) << "the palettes go at exit";
}

} // namespace
