// Extension libraries as a user installs them: copied into the program's folder, found by the
// scan, shown in the menu bar in front of Window and chosen there; and the call by name that a
// DDE client makes of a known library.
#include "shell/tests/window/ContextWindowFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "shell/Extensions.h"
#include "shell/MenuSet.h"
#include "shell/MenuState.h"
#include "shell/Menus.h"

namespace {

namespace fs = std::filesystem;
using ctxwin::ContextWindowTest;

const fs::path kFixtures = SKELVANE_SHELL_EXTENSIONS;

std::string Environment(const char* name) {
    char value[512] = "";
    const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
    return n > 0 && n < sizeof value ? std::string(value, n) : std::string();
}

// The titles of the menu bar, left to right.
std::vector<std::string> BarTitles() {
    std::vector<std::string> titles;
    HMENU bar = MenuBar_Handle();
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        char text[128] = "";
        GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        titles.emplace_back(text);
    }
    return titles;
}

std::string TitleBeforeWindow() {
    HMENU bar = MenuBar_Handle();
    HMENU window = Menus_Get(kMenuWindow)->handle;
    for (int i = 1; i < GetMenuItemCount(bar); ++i)
        if (GetSubMenu(bar, i) == window) return BarTitles()[static_cast<size_t>(i - 1)];
    return {};
}

class ExtensionWindowTest : public ContextWindowTest {
protected:
    void SetUp() override {
        ContextWindowTest::SetUp();
        Menu_ResetIdPools();
        ASSERT_TRUE(Menus_Install());
        folder_ = fs::path(SKELVANE_SHELL_SHOTS) / ("extensions-" + std::to_string(GetCurrentProcessId()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        SetEnvironmentVariableA("SKELVANE_EXTENSION_CHOICE", nullptr);
        SetEnvironmentVariableA("SKELVANE_EXTENSION_CALL", nullptr);
    }
    void TearDown() override {
        Extensions_UnloadAll();
        ContextWindowTest::TearDown();
        Menus_Uninstall();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    // A fixture library put into a folder of the test under a name of its own.
    fs::path Install(const char* fixture, const std::string& name, const std::string& sub = "program") {
        const fs::path into = folder_ / sub;
        fs::create_directories(into);
        fs::copy_file(kFixtures / fixture, into / name, fs::copy_options::overwrite_existing);
        return into;
    }
    static std::string Folder(const fs::path& path) { return path.string() + "\\"; }

    fs::path folder_;
};

TEST_F(ExtensionWindowTest, OneMenuExtensionStandsBeforeWindowAndASecondMovesBothUnderExtensions) {
    Document* document = NewWindow();
    ASSERT_NE(document, nullptr);
    const fs::path program = Install("MenuExtension.dll", "AlphaTools.dll");
    Install("ExportExtension.dll", "Shouter.dll");
    ASSERT_EQ(Extensions_LoadAllFrom(program.string()), noErr);
    ASSERT_NE(ExtensionTable_Find("alphatools.DLL"), nullptr) << "file names are compared without case";
    EXPECT_EQ(ExtensionTable_Find("AlphaTools.dll")->kind, kExtensionMenu);
    EXPECT_EQ(TitleBeforeWindow(), "AlphaTools") << "its own title, in front of Window";

    ::Menu* alpha = Extensions_TopMenu();
    ASSERT_NE(alpha, nullptr);
    ASSERT_EQ(Menu_CountItems(alpha), 3);
    const uint16_t hello = Menu_GetItemCommand(alpha, 1), greyed = Menu_GetItemCommand(alpha, 2);
    EXPECT_GE(hello, 4096) << "items take run-time command ids";
    Menus_Invalidate();
    Menus_Update(document);
    EXPECT_TRUE(Menu_IsItemEnabled(alpha, hello));
    EXPECT_FALSE(Menu_IsItemEnabled(alpha, greyed)) << "state bit 1 alone: grey";
    EXPECT_EQ(GetMenuState(alpha->handle, greyed, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED))
        << "and checked";

    // The user chooses the first item from the menu bar: the library runs it for the document.
    Menu(hello);
    char expected[128];
    snprintf(expected, sizeof expected, "AlphaTools 0 %p", static_cast<void*>(document));
    EXPECT_EQ(Environment("SKELVANE_EXTENSION_CHOICE"), expected);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);

    // A second menu extension: both move under "Extensions", each a submenu with its own id.
    const fs::path more = Install("MenuExtension.dll", "BetaTools.dll", "more");
    Extensions_Load(Folder(more), "BetaTools.dll");
    EXPECT_EQ(TitleBeforeWindow(), "Extensions");
    const std::vector<std::string> titles = BarTitles();
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "AlphaTools"), 0) << "the first one's menu left the bar";
    ::Menu* extensions = Extensions_TopMenu();
    ASSERT_NE(extensions, nullptr);
    EXPECT_EQ(extensions->menuId, 300);
    ASSERT_EQ(Menu_CountItems(extensions), 2);
    ::Menu* first = Menu_FindByHandle(GetSubMenu(extensions->handle, 0));
    ::Menu* second = Menu_FindByHandle(GetSubMenu(extensions->handle, 1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->menuId, 301);
    EXPECT_EQ(first->title, "AlphaTools");
    EXPECT_EQ(second->menuId, 302);
    EXPECT_EQ(second->title, "BetaTools");
    EXPECT_EQ(Menu_CountItems(first), 3) << "the first one's items are made again";

    // Each item runs in the library that made it.
    Menu(Menu_GetItemCommand(second, 3));
    snprintf(expected, sizeof expected, "BetaTools 2 %p", static_cast<void*>(document));
    EXPECT_EQ(Environment("SKELVANE_EXTENSION_CHOICE"), expected);
    Menu(Menu_GetItemCommand(first, 1));
    snprintf(expected, sizeof expected, "AlphaTools 0 %p", static_cast<void*>(document));
    EXPECT_EQ(Environment("SKELVANE_EXTENSION_CHOICE"), expected);

    // The menu bar and the Extensions menu as Windows shows them.
    Menus_Invalidate();
    Menus_Update(document);
    HWND frame = App_FramePort()->window;
    MenuBar_Draw();
    docwin::Pump();
    RECT outer{};
    GetWindowRect(frame, &outer);
    HDC dc = GetWindowDC(frame);
    const WindowPixels bar = Window_CaptureArea(dc, 0, 0, outer.right - outer.left, 60);
    ReleaseDC(frame, dc);
    EXPECT_TRUE(Window_SavePng(bar, SKELVANE_SHELL_SHOTS, "extensions-menu-bar"));
    static bool shot = false;
    shot = false;
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
        HWND popup = FindWindowA("#32768", nullptr);
        if (!popup || !IsWindowVisible(popup)) return;
        KillTimer(nullptr, id);
        shot = Window_SavePng(Window_CapturePixels(popup), SKELVANE_SHELL_SHOTS, "extensions-menu");
        EndMenu();
    });
    TrackPopupMenu(second->handle, TPM_LEFTBUTTON, 200, 200, 0, App_FramePort()->window, nullptr);
    EXPECT_TRUE(shot);
}

TEST_F(ExtensionWindowTest, TheScanTakesNamesByExactCaseAndKeepsExportExtensionsForCalls) {
    const fs::path skipped = Install("MenuExtension.dll", "SkelvaneCtl7.dll", "skipped");
    Install("ExportExtension.dll", "SkelvaneLib.dll", "skipped");
    ASSERT_EQ(Extensions_LoadAllFrom(skipped.string()), noErr);
    EXPECT_TRUE(ExtensionTable_Records().empty()) << "the program's own library names are not loaded";
    EXPECT_EQ(Extensions_TopMenu(), nullptr);

    const fs::path program = Install("MenuExtension.dll", "skelvanectl7.dll");
    Install("ExportExtension.dll", "Shouter.dll");
    Install("OtherLibrary.dll", "Helper.dll");
    { std::ofstream(program / "Broken.dll") << "not a library"; }
    SetEnvironmentVariableA("SKELVANE_EXTENSION_ATTACHED", nullptr);
    ASSERT_EQ(Extensions_LoadAllFrom(program.string()), noErr);
    EXPECT_EQ(Environment("SKELVANE_EXTENSION_ATTACHED"), "") << "the scan runs no code of a library it does not call";
    const ExtensionLibrary* helper = ExtensionTable_Find("Helper.dll");
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->kind, kExtensionOther);
    EXPECT_EQ(helper->module, nullptr) << "a library that is no extension is never kept loaded";
    const size_t known = ExtensionTable_Records().size();
    Extensions_Load(Folder(program), "HELPER.DLL");
    Extensions_Load(Folder(program), "Shouter.dll");
    EXPECT_EQ(ExtensionTable_Records().size(), known) << "a library already known is recorded once";
    ASSERT_NE(ExtensionTable_Find("skelvanectl7.dll"), nullptr) << "the same name in other letter case loads";
    EXPECT_EQ(ExtensionTable_Find("skelvanectl7.dll")->kind, kExtensionMenu);
    const ExtensionLibrary* shouter = ExtensionTable_Find("Shouter.dll");
    ASSERT_NE(shouter, nullptr);
    EXPECT_EQ(shouter->kind, kExtensionExport);
    EXPECT_EQ(shouter->module, nullptr) << "an export extension is loaded again for each call";
    EXPECT_EQ(ExtensionTable_Find("Broken.dll"), nullptr) << "a file that does not load is left out";

    struct Case {
        std::string request;
        bool result;
        const char* call; // what the library was handed, none when nothing was called
    };
    const std::string outside = (program / "Shouter.dll").string();
    const Case cases[] = {
        {"Shouter.dll", false, nullptr},
        {"", false, nullptr},
        {"Shouter.dll Shout", true, "0:"},
        {"Shouter.dll Shout hello there", true, "11:hello there"},
        {"shouter.DLL Shout x", true, "1:x"},
        {"Shouter.dll NoSuchExport x", true, nullptr},
        {"Unknown.dll Shout x", true, nullptr},
        {outside + " Shout x", true, nullptr},
        {"..\\program\\Shouter.dll Shout x", true, nullptr},
        {"skelvanectl7.dll Echo menu", true, "menu"},
        {"Shouter.txt Shout x", true, nullptr},
    };
    for (const Case& c : cases) {
        SetEnvironmentVariableA("SKELVANE_EXTENSION_CALL", nullptr);
        EXPECT_EQ(Extensions_CallByName(c.request), c.result) << c.request;
        EXPECT_EQ(Environment("SKELVANE_EXTENSION_CALL"), c.call ? c.call : "") << c.request;
    }
    // An argument longer than the function's buffer is cut to it.
    SetEnvironmentVariableA("SKELVANE_EXTENSION_CALL", nullptr);
    EXPECT_TRUE(Extensions_CallByName("Shouter.dll Shout " + std::string(600, 'z')));
    EXPECT_EQ(Environment("SKELVANE_EXTENSION_CALL"), "255:" + std::string(255, 'z'));
}

} // namespace
