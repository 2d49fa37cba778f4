// The menus that list the items folder and the recent files, as a user meets them in the frame:
// Open Special lists the folder's style sheets, a separator and its documents, the two Apply
// menus list its style sheets after their fixed items, a file open in a window is listed nowhere
// and an empty folder leaves Open Special empty; an Apply item applies its style sheet (without
// the settings of how marks are shown, to the selection alone unless the defaults are asked for,
// and with the selection kept for the document settings); a recent file that was deleted is told
// and leaves the list. Listing the folder never loads a library planted in it.
#include "shell/tests/window/ContextWindowFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "document/SVSettings.h"
#include "framework/FileSpec.h"
#include "framework/portable/FileType.h"
#include "palettes/toolbars/PaletteCommands.h"
#include "settings/SettingsByKey.h"
#include "docio/StyleSheets.h"
#include "shell/AppMain.h"
#include "shell/ApplySettingsCommands.h"
#include "app/CommandRegistry.h"
#include "app/DocumentBinding.h"
#include "app/FrontWindow.h"
#include "settings/Preferences.h"
#include "shell/DocWindow.h"
#include "shell/FolderMenus.h"
#include "shell/MenuSet.h"
#include "shell/MenuState.h"
#include "shell/Menus.h"
#include "shell/RecentFiles.h"
#include "shell/SaveAs.h"
#include "shell/tests/MenuShot.h"
#include "framework/CommandIds.h"

namespace {


constexpr int32_t kAnswerSetDefaults = 1, kAnswerDontSetDefaults = 2;

using ctxwin::TextAt;

// The texts of a menu's items, "-" for a separator.
std::vector<std::string> Items(int16_t menuId) {
    std::vector<std::string> texts;
    HMENU menu = Menus_Get(menuId)->handle;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        texts.push_back(GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR ? "-" : TextAt(menu, i));
    return texts;
}

double Length(const SVBond& bond) {
    return std::hypot(bond.atom2->position.x - bond.atom1->position.x, bond.atom2->position.y - bond.atom1->position.y);
}

class FolderMenusWindowTest : public ctxwin::MenusWindowTest {
protected:
    void SetUp() override {
        MenusWindowTest::SetUp();
        ApplySettingsCommands_Install();
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        folder_ = std::string(temp) + "skelvane-folder-menus\\";
        CreateDirectoryA(folder_.c_str(), nullptr);
        keptItems_ = Prefs_App().itemsPath;
        Prefs_App().itemsPath = folder_;
    }
    void TearDown() override {
        docwin::CloseDocuments();
        for (const std::string& name : written_) DeleteFileA((folder_ + name).c_str());
        RemoveDirectoryA(folder_.c_str());
        Prefs_App().itemsPath = keptItems_;
        Menus_Invalidate();
        Menus_Update(nullptr);
        MenusWindowTest::TearDown();
    }
    void Keep(const std::string& name) { written_.push_back(name); }
    // A style sheet of the folder with a bond length of 720 and atom numbers shown, written from
    // a document that is closed again.
    void WriteStyleSheet(const std::string& name) {
        Document* source = NewWindow();
        ASSERT_NE(source, nullptr);
        ASSERT_EQ(DocSetting_SetByKey(source, "Vornhalt:FixedLength", Bytes_FromInt32(720)), noErr);
        source->SetSetting(SVSettingId::ShowAtomNumber, SVSettingValue::FromBool(true));
        VwFileSpec spec;
        spec.SetPath(folder_ + name);
        ASSERT_EQ(SaveAs_WriteToFile(source, TypeCode_FromText("sKLS"), spec, false), noErr);
        Keep(name);
        source->ClearModified();
        DocWindow_Close(source);
        docwin::Pump();
    }
    void WriteFolder() {
        // A library planted in the folder, which may be the user's writable application data.
        char system[MAX_PATH];
        GetSystemDirectoryA(system, MAX_PATH);
        CopyFileA((std::string(system) + "\\version.dll").c_str(), (folder_ + "Planted.dll").c_str(), FALSE);
        Keep("Planted.dll");
        WriteStyleSheet("Alpha Sheet.svs");
        std::ofstream(folder_ + "Beta Template.sks") << "x";
        Keep("Beta Template.sks");
        CopyFileA(SKELVANE_EXAMPLE_DOCUMENT, (folder_ + "Gamma Doc.svx").c_str(), FALSE);
        Keep("Gamma Doc.svx");
        std::ofstream(folder_ + "notes.txt") << "x";
        Keep("notes.txt");
    }
    // The folder changed: a file comes and goes, so that its last-write time moves on.
    void TouchFolder() {
        const std::string probe = folder_ + "touch.tmp";
        std::ofstream(probe) << "x";
        DeleteFileA(probe.c_str());
    }
    static void Update(Document* front) {
        Menus_Invalidate();
        Menus_Update(front);
    }
    static uint16_t LastItem(int16_t menuId) {
        ::Menu* menu = Menus_Get(menuId);
        return Menu_GetItemCommand(menu, Menu_CountItems(menu));
    }

    std::string folder_, keptItems_;
    std::vector<std::string> written_;
};

TEST_F(FolderMenusWindowTest, TheFolderMenusListStyleSheetsAndDocumentsButNoOpenFileAndNothingForAnEmptyFolder) {
    WriteFolder();
    Document* front = OneBond();
    ASSERT_NE(front, nullptr);
    Menu(54); // the object settings go to a selection
    Update(front);
    EXPECT_EQ(Items(kMenuOpenSpecial), (std::vector<std::string>{"Alpha Sheet", "Beta Template", "-", "Gamma Doc"}));
    ASSERT_NE(GetFileAttributesA((folder_ + "Planted.dll").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetModuleHandleA((folder_ + "Planted.dll").c_str()), nullptr) << "listing the folder loads no library";
    EXPECT_EQ(Items(kMenuApplyObjectSettings),
              (std::vector<std::string>{"&Other...", "&Current Document", "-", "Alpha Sheet"}));
    EXPECT_EQ(Items(kMenuApplyDocumentSettings), (std::vector<std::string>{"&Other...", "-", "Alpha Sheet"}));
    const uint16_t apply = LastItem(kMenuApplyObjectSettings);
    EXPECT_TRUE(CommandHandler_IsRegistered(apply)) << "the Apply item has its command";
    EXPECT_TRUE(Menu_IsItemEnabled(Menus_Get(kMenuApplyObjectSettings), apply));
    // The Apply menu opens with its items (menu-shots/apply-object-settings.png).
    menufix::LastShot() = menufix::PopupShot{};
    menufix::LastShot().name = "apply-object-settings";
    SetTimer(nullptr, 0, 50, menufix::ShootPopupTimer);
    TrackPopupMenu(Menus_Get(kMenuApplyObjectSettings)->handle, TPM_LEFTBUTTON, 120, 120, 0, Frame(), nullptr);
    EXPECT_TRUE(menufix::LastShot().taken);

    // A document of the folder open in a window is listed nowhere; without it in the list the
    // separator goes too.
    Document* opened = nullptr;
    VwFileSpec doc;
    doc.SetPath(folder_ + "Gamma Doc.svx");
    doc.SetTypeFromExtension();
    ASSERT_EQ(DocWindow_OpenFile(opened, doc, 0, doc.GetTypeCode()), noErr);
    ASSERT_NE(Document_FindByFileSpec(doc), nullptr);
    DocWindow_Select(front->Port());
    docwin::Pump();
    TouchFolder();
    Update(front);
    EXPECT_EQ(Items(kMenuOpenSpecial), (std::vector<std::string>{"Alpha Sheet", "Beta Template"}));
    EXPECT_EQ(Items(kMenuApplyObjectSettings).size(), 4u) << "the style sheet stays in the Apply menus";

    // Without its style sheet the Apply menus hold their fixed items alone.
    const std::string sheet = folder_ + "Alpha Sheet.svs";
    DeleteFileA(sheet.c_str());
    Update(front);
    EXPECT_EQ(Items(kMenuApplyObjectSettings), (std::vector<std::string>{"&Other...", "&Current Document", "-"}));
    EXPECT_EQ(Items(kMenuApplyDocumentSettings), (std::vector<std::string>{"&Other...", "-"}));
    EXPECT_FALSE(CommandHandler_IsRegistered(apply)) << "the removed item's command went with it";

    docwin::CloseDocuments();
    for (const std::string& name : written_) DeleteFileA((folder_ + name).c_str());
    Update(nullptr);
    EXPECT_TRUE(Items(kMenuOpenSpecial).empty()) << "an empty folder leaves Open Special empty, \"Empty\" included";
    EXPECT_EQ(Menu_FindItemByCommand(Menus_Get(kMenuOpenSpecial), kCmdOpenSpecialEmpty), 0);
    EXPECT_EQ(Items(kMenuApplyObjectSettings), (std::vector<std::string>{"&Other...", "&Current Document", "-"}));
}

// The Apply Object Settings item of a style sheet that shows atom numbers: the selected bond takes
// its length, the other bond keeps its own, the defaults change only when the user asks for it,
// and the document's own atom-number setting never changes.
TEST_F(FolderMenusWindowTest, AnApplyObjectSettingsItemChangesTheSelectionAndTheDefaultsOnlyWhenAsked) {
    WriteStyleSheet("Alpha Sheet.svs");
    struct Case {
        const char* name;
        int32_t answer;
        double defaultLength;
    } cases[] = {{"Don't set defaults", kAnswerDontSetDefaults, 450}, {"Set defaults", kAnswerSetDefaults, 720}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolState_Reset();
        Document_SetTool(nullptr, TypeToolBond, 1); // the bond tool draws the two bonds
        Document* document = OneBond();
        ASSERT_NE(document, nullptr);
        SVBond* selected = FirstBond(document);
        ASSERT_NE(selected, nullptr);
        ASSERT_EQ(document->Setting(SVSettingId::BondLength).doubleValue, 450);
        const bool numbers = document->Setting(SVSettingId::ShowAtomNumber).intValue != 0;
        {
            // A second bond drawn below the first.
            const Rect page = Document_DrawingAreaRect(*document);
            const Point origin = Port_GetOrigin(document->Port());
            const POINT from{page.left - origin.h + 80, page.top - origin.v + 300};
            Drag(document->Port()->window, from, POINT{from.x + 60, from.y + 100});
            document->CommitPendingUndo();
        }
        SVBond* other = nullptr;
        for (SVObject* bond : document->CurrentDrawing()->KindList(SVObjectKind::Bond))
            if (bond != selected) other = static_cast<SVBond*>(bond);
        ASSERT_NE(other, nullptr);
        const double selectedLength = Length(*selected), otherLength = Length(*other);
        document->UnselectAllQuietly();
        for (SVObject* object : {static_cast<SVObject*>(selected), static_cast<SVObject*>(selected->atom1),
                                 static_cast<SVObject*>(selected->atom2)})
            object->SetSelected(true);
        document->CurrentDrawing()->NoteSelectionChanged();
        Update(document);
        const uint16_t item = LastItem(kMenuApplyObjectSettings);
        ASSERT_EQ(TextAt(Menus_Get(kMenuApplyObjectSettings)->handle, Menu_CountItems(Menus_Get(kMenuApplyObjectSettings)) - 1), "Alpha Sheet");
        recorder.answers.push_back(c.answer);
        const size_t depth = document->UndoDepth();
        Menu(item);
        document->CommitPendingUndo();
        EXPECT_NEAR(Length(*selected), 720, 1e-6) << "the selected bond takes the style sheet's length (was "
                                                   << selectedLength << ")";
        EXPECT_NEAR(Length(*other), otherLength, 1e-9) << "the unselected bond keeps its own";
        EXPECT_DOUBLE_EQ(document->Setting(SVSettingId::BondLength).doubleValue, c.defaultLength);
        EXPECT_EQ(document->Setting(SVSettingId::ShowAtomNumber).intValue != 0, numbers)
            << "how atom numbers show stays the document's own";
        EXPECT_EQ(document->UndoDepth(), depth + 1) << "one undo step";
        EXPECT_EQ(CommandHandler_LastCommandId(), 0) << "Repeat cannot repeat it";
        ExpectShowsTheDocument(document, "object-settings-applied");
        docwin::CloseDocuments();
    }
}

TEST_F(FolderMenusWindowTest, AnApplyDocumentSettingsItemChangesTheDefaultsAndKeepsTheSelection) {
    WriteStyleSheet("Alpha Sheet.svs");
    Document* document = OneBond();
    ASSERT_NE(document, nullptr);
    SVBond* bond = FirstBond(document);
    const double length = Length(*bond);
    Menu(54);
    const SVObjectSet before = Document_Selection(document)->Members();
    ASSERT_FALSE(before.empty());
    Update(document);
    const uint16_t item = LastItem(kMenuApplyDocumentSettings);
    ASSERT_EQ(TextAt(Menus_Get(kMenuApplyDocumentSettings)->handle, Menu_CountItems(Menus_Get(kMenuApplyDocumentSettings)) - 1), "Alpha Sheet");
    Menu(item);
    document->CommitPendingUndo();
    EXPECT_DOUBLE_EQ(document->Setting(SVSettingId::BondLength).doubleValue, 720);
    EXPECT_NEAR(Length(*bond), length, 1e-9) << "the drawing stays as it was";
    EXPECT_EQ(Document_Selection(document)->Members(), before) << "the same objects are selected";
    ExpectShowsTheDocument(document, "document-settings-applied");
}

TEST_F(FolderMenusWindowTest, ARecentFileThatWasDeletedIsToldAndLeavesExactlyOneItem) {
    RecentFiles_ResetForTests();
    const std::string kept = folder_ + "Kept.svx", gone = folder_ + "Gone.svx";
    CopyFileA(SKELVANE_EXAMPLE_DOCUMENT, kept.c_str(), FALSE);
    Keep("Kept.svx");
    for (const std::string& path : {kept, gone}) {
        VwFileSpec spec;
        spec.SetPath(path);
        RecentFiles_Add(spec);
    }
    ASSERT_EQ(RecentFiles_Count(), 2u);
    ASSERT_EQ(RecentFiles_PathAt(0), gone);
    HMENU file = Menus_Get(kMenuFile)->handle;
    const int items = GetMenuItemCount(file);
    const size_t alerts = recorder.Count(UiEvent::kAlert);
    Menu(RecentFiles_ItemId(0));
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), alerts + 1);
    std::string told;
    for (const UiEvent& e : recorder.events)
        if (e.kind == UiEvent::kAlert) told = e.text;
    EXPECT_NE(told.find("could not be opened because"), std::string::npos) << told;
    EXPECT_NE(told.find(gone), std::string::npos) << told;
    EXPECT_EQ(GetMenuItemCount(file), items - 1) << "exactly one item goes";
    ASSERT_EQ(RecentFiles_Count(), 1u);
    EXPECT_EQ(RecentFiles_PathAt(0), kept);
    char text[128] = {};
    GetMenuStringA(file, RecentFiles_ItemId(0), text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&1 Kept.svx");
    RecentFiles_ResetForTests();
}

// The template list holds the folder's template files and the open template documents; the
// template palettes are rebuilt when the folder changed, when asked, or when the open template
// documents change, and not otherwise.
std::vector<std::string>& Rebuilds() {
    static std::vector<std::string> rebuilds;
    return rebuilds;
}
void RecordRebuild(const std::vector<FolderMenuItem>& list, Document*) {
    std::string names;
    for (const FolderMenuItem& item : list)
        names += (names.empty() ? "" : ",") + (item.file ? item.file->GetFileName() : std::string("-")) +
                 (item.document ? "*" : "");
    Rebuilds().push_back(names);
}

TEST_F(FolderMenusWindowTest, TheTemplateListFollowsTheFolderAndTheOpenTemplateDocuments) {
    std::ofstream(folder_ + "Rings.skp") << "x";
    Keep("Rings.skp");
    WriteStyleSheet("Alpha Sheet.svs");
    const TemplatePalettesRebuild kept = Menus_TemplatePalettes();
    Menus_TemplatePalettes() = RecordRebuild;
    Rebuilds().clear();
    Document* front = OneBond();
    ASSERT_NE(front, nullptr);
    TouchFolder();
    Update(front);
    EXPECT_EQ(Rebuilds(), (std::vector<std::string>{"Rings.skp"})) << "the folder's template, not its style sheet";

    Document* grid = NewWindow();
    ASSERT_NE(grid, nullptr);
    grid->Template().paneHeight = 40;
    grid->Template().columns = 2;
    grid->Template().rows = 1;
    ASSERT_TRUE(Document_IsTemplate(grid));
    Rebuilds().clear();
    Menus_RefreshTemplateList(grid, false);
    ASSERT_EQ(Rebuilds().size(), 1u) << "a template document came";
    EXPECT_EQ(Rebuilds()[0], grid->GetTitle() + "*,Rings.skp") << "shown documents first, named by their titles";
    Menus_RefreshTemplateList(grid, false);
    EXPECT_EQ(Rebuilds().size(), 1u) << "the same documents: the palettes stay";
    Menus_RefreshTemplateList(grid, true);
    EXPECT_EQ(Rebuilds().size(), 2u) << "unless asked";
    EXPECT_EQ(Menus_TemplateList().size(), 2u) << "the document's entry was replaced, not added again";
    Menus_TemplatePalettes() = kept;
}

// A template's picture cache drawn before the template last changed is deleted when the folder
// is listed, so that the palette draws the new cells (a new Amino Acids template kept showing the
// old pictures); a cache newer than its template stays, and so does one whose template is dated
// in the future.
TEST_F(FolderMenusWindowTest, ATemplateCacheOlderThanItsTemplateIsDroppedWhenTheFolderIsListed) {
    const auto setTime = [&](const std::string& name, uint64_t value) {
        HANDLE file = CreateFileA((folder_ + name).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << name;
        const FILETIME time{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
        SetFileTime(file, nullptr, nullptr, &time);
        CloseHandle(file);
    };
    const uint64_t day = 24ull * 3600 * 10000000;
    FILETIME nowTime;
    GetSystemTimeAsFileTime(&nowTime);
    const uint64_t now = (static_cast<uint64_t>(nowTime.dwHighDateTime) << 32) | nowTime.dwLowDateTime;
    const struct {
        const char* name;
        uint64_t templateTime, cacheTime;
        bool kept;
    } cases[] = {
        {"Older", now - day, now - 2 * day, false},
        {"Newer", now - 2 * day, now - day, true},
        {"Future", now + 30 * day, now - day, true},
    };
    for (const auto& c : cases) {
        const std::string skp = std::string(c.name) + ".skp", skr = std::string(c.name) + ".skr";
        std::ofstream(folder_ + skp) << "x";
        std::ofstream(folder_ + skr) << "x";
        Keep(skp);
        Keep(skr);
        setTime(skp, c.templateTime);
        setTime(skr, c.cacheTime);
    }
    const TemplatePalettesRebuild kept = Menus_TemplatePalettes();
    Menus_TemplatePalettes() = RecordRebuild;
    Document* front = OneBond();
    ASSERT_NE(front, nullptr);
    TouchFolder();
    Update(front);
    for (const auto& c : cases)
        EXPECT_EQ(GetFileAttributesA((folder_ + c.name + ".skr").c_str()) != INVALID_FILE_ATTRIBUTES, c.kept) << c.name;
    Menus_TemplatePalettes() = kept;
}

// A template file of the folder opened in a window is one template palette, the document's,
// not also the file's.
TEST_F(FolderMenusWindowTest, AnOpenedTemplateFileIsListedOnce) {
    ASSERT_TRUE(CopyFileA("stage\\Skelvane\\Skelvane Items\\Rings.skp", (folder_ + "Rings.skp").c_str(), FALSE));
    Keep("Rings.skp");
    Keep("Rings.skc"); // the picture cache the program may write beside it
    Palettes_StartUp();
    Document* front = OneBond();
    ASSERT_NE(front, nullptr);
    TouchFolder();
    Update(front);
    const auto templates = [] {
        std::vector<std::string> names;
        const std::vector<std::string> all = Items(kMenuOtherToolBars);
        const auto separator = std::find(all.begin(), all.end(), "-");
        if (separator != all.end()) names.assign(separator + 1, all.end());
        return names;
    };
    const std::vector<std::string> fileOnly = templates();
    EXPECT_EQ(fileOnly.size(), 1u) << "the folder's file";

    VwFileSpec spec;
    spec.SetPath(folder_ + "Rings.skp");
    spec.SetTypeFromExtension();
    Document* opened = nullptr;
    ASSERT_EQ(DocWindow_OpenFile(opened, spec, 0, 0), noErr);
    ASSERT_NE(opened, nullptr);
    ASSERT_TRUE(Document_IsTemplate(opened));
    docwin::Pump();
    Update(opened);
    Menus_RefreshTemplateList(opened, false); // as the menu bar's opening does
    const std::vector<std::string> shown = templates();
    std::string names;
    for (const std::string& n : shown) names += "[" + n + "]";
    ASSERT_EQ(shown.size(), 1u) << "listed once, not as both the document and the file: " << names;
    docwin::CloseDocuments();
    Update(nullptr);
    Menus_RefreshTemplateList(nullptr, false);
    EXPECT_EQ(templates(), fileOnly) << "closed, the file's palette is listed again";
    Palettes_ShutDown();
}

} // namespace

namespace {

// A drawing saved from Save As as a style sheet becomes the stationery of New Document: the
// new document opens untitled from it, named after it ("Untitled para-N"), knows the file it
// came from, and leaves the empty untitled window that was there before in place.
TEST_F(FolderMenusWindowTest, NewDocumentAfterSavingAStyleSheetIsNamedAfterItsStationery) {
    const VwFileSpec keptLast = Prefs_LastUsedLocation() ? *Prefs_LastUsedLocation() : VwFileSpec();
    const bool hadLast = Prefs_LastUsedLocation() != nullptr;
    Document* blank = NewWindow();
    ASSERT_NE(blank, nullptr);
    Document* drawn = OneBond();
    ASSERT_NE(drawn, nullptr);
    static std::string target;
    target = folder_ + "para.svs";
    Keep("para.svs");
    auto keptDialog = SaveAs_Services().saveDialog;
    SaveAs_Services().saveDialog = [](const std::string&, const std::string&, VwFileSpec& spec, bool&) {
        spec.SetPath(target);
        spec.SetTypeCode(TypeCode_FromText("sKLS"));
        return noErr;
    };
    Menu(kCmdSaveAs);
    SaveAs_Services().saveDialog = keptDialog;
    ASSERT_NE(GetFileAttributesA(target.c_str()), INVALID_FILE_ATTRIBUTES) << "the style sheet was written";
    drawn->ClearModified();
    DocWindow_Close(drawn);
    docwin::Pump();
    Update(blank);
    char item[128] = {};
    GetMenuStringA(Menus_Get(kMenuFile)->handle, kCmdNew, item, sizeof item, MF_BYCOMMAND);
    EXPECT_EQ(std::string(item).substr(0, std::string(item).find_first_of("\t\b")), "New para") << "File names the stationery";

    Menu(kCmdNew);
    Document* made = Doc_GetFrontWindow() ? Document_FindByWindow(Doc_GetFrontWindow()) : nullptr;
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made, blank);
    EXPECT_TRUE(Document_IsOpen(blank)) << "a style sheet does not take the place of an empty window";
    EXPECT_EQ(made->GetTitle().rfind("Untitled para-", 0), 0u) << made->GetTitle();
    EXPECT_FALSE(Document_HasFileSpec(made));
    EXPECT_EQ(Document_GetStorageState(made), kStorageStationery);
    ASSERT_NE(Document_StationerySpec(made), nullptr);
    EXPECT_EQ(Document_StationerySpec(made)->GetFileName(), "para.svs");
    EXPECT_EQ(SaveAs_Proposal(made, true).name, "para.svs") << "saving as style sheet again proposes its file";

    // The next one takes the next number.
    const int number = std::atoi(made->GetTitle().substr(std::string("Untitled para-").size()).c_str());
    Menu(kCmdNew);
    Document* next = Document_FindByWindow(Doc_GetFrontWindow());
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, made);
    EXPECT_EQ(next->GetTitle(), "Untitled para-" + std::to_string(number + 1));

    next->ClearModified();
    made->ClearModified();
    if (hadLast)
        Prefs_SetLastUsedLocation(keptLast);
    else
        Prefs_ForgetLastUsedLocation();
}

} // namespace
