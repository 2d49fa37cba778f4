// The palette collection of the program's frame as the palettes start: which palettes it holds,
// how they are placed at first, the tool kept while it is hidden, and a palette that its menu
// command hides and shows again.
#include "palettes/tests/PaletteWindowSupport.h"

#include "analysis/PropertyInterfaceBinding.h"
#include "palettes/toolbars/AppDialog.h"
#include "palettes/toolbars/MainToolBar.h"

namespace {

class PaletteCollectionWindowTest : public palwin::PaletteWindowTest {
protected:
    ToolBarCollection* Collection() const { return Palettes_ForWindow(App_FramePort()->window); }
    static RECT FrameRect(VwToolBar& palette) {
        RECT r{};
        GetWindowRect(palette.FrameWindow() ? palette.FrameWindow() : palette.Window(), &r);
        return r;
    }
};

TEST_F(PaletteCollectionWindowTest, HoldsEveryPaletteWithItsFirstPlacement) {
    ToolBarCollection* collection = Collection();
    ASSERT_NE(collection, nullptr);
    ASSERT_NE(collection->Main(), nullptr);
    const PalettePlacement& tools = collection->Main()->DefaultPlacement();
    EXPECT_EQ(collection->Main()->Title(), "Tools");
    EXPECT_EQ(collection->Main()->ToggleCommand(), 82);
    EXPECT_EQ(tools.visible, 1) << "shown";
    EXPECT_EQ(tools.floating, 0) << "docked";
    EXPECT_EQ(tools.h, 90);
    EXPECT_EQ(tools.v, 30);

    // Each torn-off palette by its command: title, shown at first, first position.
    struct Case {
        int32_t command;
        const char* title;
        bool shown;
        int16_t h, v;
    } const cases[] = {
        {86, "Object", false, -100, -100},         {84, "General", false, 0, 100},
        {112, "Multiple Bonds", false, -100, -100}, {83, "Query", false, -100, -100},
        {118, "Arcs", false, -100, -100},           {114, "Orbitals", false, -100, -100},
        {113, "Arrows", false, -100, -100},         {117, "Symbols", false, -100, -100},
        {115, "Drawing Elements", false, -100, -100}, {116, "Brackets", false, -100, -100},
        {119, "Colors", false, -100, -100},         {85, "Style", true, 50, 100},
        {87, "Analysis", false, 300, 60},           {89, "Info", false, 300, 200},
    };
    size_t registered = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto* palette = palwin::PaletteOf<AppDialog>(c.command);
        ASSERT_NE(palette, nullptr);
        EXPECT_EQ(palette->Title(), c.title);
        EXPECT_EQ(palette->Collection(), collection);
        EXPECT_EQ(palette->DefaultPlacement().visible != 0, c.shown);
        EXPECT_EQ(palette->DefaultPlacement().h, c.h);
        EXPECT_EQ(palette->DefaultPlacement().v, c.v);
        registered += collection->Palettes().count(palette);
    }
    EXPECT_EQ(registered, std::size(cases));
    // The chemical properties palette only with the property interface; without it command 88
    // finds no palette.
    const bool bound = EnsurePropertyInterface();
    auto* properties = palwin::PaletteOf<AppDialog>(88);
    EXPECT_EQ(properties != nullptr, bound);
    EXPECT_EQ(collection->Palettes().size(), std::size(cases) + 1 + (bound ? 1 : 0)) << "and the main palette";
    if (!bound) {
        palwin::Command(88);
        EXPECT_EQ(palwin::PaletteOf<AppDialog>(88), nullptr) << "command 88 does nothing";
    }
}

TEST_F(PaletteCollectionWindowTest, HidingKeepsTheToolAndShowingRestoresIt) {
    ToolBarCollection* collection = Collection();
    ASSERT_NE(collection, nullptr);
    ASSERT_TRUE(collection->IsShown());
    Document_SetTool(document, TypeToolText, 0);
    ASSERT_EQ(ToolState().type, 10);
    collection->Show(false, true);
    EXPECT_FALSE(collection->Main()->IsActive());
    Document_SetTool(document, TypeToolRing, 12); // chosen while the collection is hidden
    ASSERT_EQ(ToolState().type, 7);
    collection->Show(true, false);
    EXPECT_EQ(ToolState().type, 10) << "the text tool comes back with the collection";
    EXPECT_TRUE(collection->Main()->IsActive());
}

TEST_F(PaletteCollectionWindowTest, APaletteHiddenByItsCommandComesBackInPlace) {
    // A floating palette: the Info palette moved by the user.
    auto* info = palwin::PaletteOf<AppDialog>(89);
    ASSERT_NE(info, nullptr);
    palwin::Command(89);
    ASSERT_TRUE(info->IsActive());
    ASSERT_TRUE(info->IsFloating());
    info->MoveTo(330, 420);
    const RECT moved = FrameRect(*info);
    palwin::Command(89);
    EXPECT_FALSE(info->IsActive());
    palwin::Command(89);
    ASSERT_TRUE(info->IsActive());
    EXPECT_TRUE(info->IsFloating());
    const RECT back = FrameRect(*info);
    EXPECT_EQ(back.left, moved.left);
    EXPECT_EQ(back.top, moved.top);
    palwin::Command(89);

    // A docked palette: the Style palette stays docked where it was.
    auto* style = palwin::PaletteOf<AppDialog>(85);
    ASSERT_NE(style, nullptr);
    ASSERT_TRUE(style->IsActive());
    if (style->IsFloating()) style->Dock(0, 100, 100); // an earlier test may have floated it
    ASSERT_FALSE(style->IsFloating());
    const RECT docked = FrameRect(*style);
    palwin::Command(85);
    EXPECT_FALSE(style->IsActive());
    palwin::Command(85);
    ASSERT_TRUE(style->IsActive());
    EXPECT_FALSE(style->IsFloating()) << "docked again";
    const RECT again = FrameRect(*style);
    EXPECT_EQ(again.left, docked.left);
    EXPECT_EQ(again.top, docked.top);
}

} // namespace
