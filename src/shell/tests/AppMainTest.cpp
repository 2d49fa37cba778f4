// Start-up logic of the shell in-process: the frame placement table, the saved restored
// rectangle, the command line, the launch documents by type code and the generic nicknames of
// labels read from the items folder.
#include <gtest/gtest.h>

#include "docio/SVXReadContext.h"
#include "document/Document.h"
#include "document/Undo.h"
#include "framework/TestSeams.h"
#include "framework/FontManager.h"
#include "framework/portable/SvStorage.h"
#include "framework/portable/FileDialogFilters.h"
#include "interchange/SVXCodePage.h"
#include "settings/Preferences.h"
#include "shell/AppMain.h"
#include "app/CommandRegistry.h"
#include "shell/AppState.h"
#include "shell/DocWindow.h"
#include "shell/FileCommands.h"
#include "app/Messages.h"
#include "text/LabelParser.h"
#include "text/portable/NicknameGroups.h"

#include <windows.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

// Show prints left, top, right, bottom, the order of the saved text, while a Rect is initialised
// as top, left, bottom, right. Rect{50, 100, 950, 1300} therefore prints as "100,50,1300,950".
std::string Show(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

struct PlacementCase {
    const char* name;
    const char* saved;
    Rect workArea; // top, left, bottom, right
    const char* expected;
};

// A work area 1200 wide and 900 high with its corner at 0,0.
const Rect kWork{0, 0, 900, 1200};

// The saved text is left, top, right, bottom, relative to the work area's corner: with the corner
// at left 100, top 50, "100,100,700,500" lands at 200,150,800,550. Text that is not exactly four
// numbers gives 800 by 600, placed 10 in from the corner. A height of 20 brings back that size at
// the saved left and top. A rectangle that reaches 10 or less into the area is moved to 10 with
// its size kept: left 1190, right 1500 becomes 10 to 320, but a right edge at 20 stays. Larger
// sizes are cut to the area.
const PlacementCase kPlacementCases[] = {
    {"no saved value", "", kWork, "10,10,810,610"},
    {"three numbers", "1,2,3", kWork, "10,10,810,610"},
    {"five numbers", "1,2,3,4,5", kWork, "10,10,810,610"},
    {"not numbers", "a,b,c,d", kWork, "10,10,810,610"},
    {"inside the work area", "100,100,700,500", kWork, "100,100,700,500"},
    {"height below the frame's minimum", "100,100,700,120", kWork, "100,100,900,700"},
    {"left beyond the right edge", "1190,100,1500,500", kWork, "10,100,320,500"},
    {"right before the left edge", "-500,100,10,500", kWork, "10,100,520,500"},
    {"just inside on the left", "-500,100,20,500", kWork, "-500,100,20,500"},
    {"top beyond the bottom edge", "100,890,700,1200", kWork, "100,10,700,320"},
    {"bottom above the top edge", "100,-400,700,10", kWork, "100,10,700,420"},
    {"wider than the work area", "0,0,2000,500", kWork, "0,0,1200,500"},
    {"taller than the work area", "0,0,500,2000", kWork, "0,0,500,900"},
    {"work area away from the corner", "100,100,700,500", Rect{50, 100, 950, 1300}, "200,150,800,550"},
    {"default in a work area away from the corner", "", Rect{50, 100, 950, 1300}, "110,60,910,660"},
};

// The case name is printed with each failure, as every row runs through the same line.
TEST(FramePlacement, FollowsTheSavedRectangleTable) {
    for (const PlacementCase& c : kPlacementCases) {
        FramePlacementInput input{c.saved, c.workArea, 50};
        EXPECT_EQ(Show(App_ComputeFramePlacement(input)), c.expected) << c.name;
    }
}

// A minimized frame keeps its restored left and top, 50 and 100, and takes two thirds of the work
// area as its size: 1200 gives 800 and 900 gives 600, so right is 850 and bottom is 700. A frame
// that is not minimized is saved unchanged.
TEST(FramePlacement, MinimizedFrameSavesTwoThirdsOfTheWorkArea) {
    const Rect restored{100, 50, 700, 950};
    EXPECT_EQ(Show(App_RestoredRectToSave(restored, true, kWork)), "50,100,850,700");
    EXPECT_EQ(Show(App_RestoredRectToSave(restored, false, kWork)), "50,100,950,700");
}

// A file system of a few files; every name is its own full path, "bad" has none.
std::set<std::string>& Files() {
    // The set is shared by the fake host's free functions and outlives each test, so a test that
    // depends on certain files assigns the whole set first.
    static std::set<std::string> files;
    return files;
}
// Answers 0 for a file that exists and -43, the Mac OS "file not found" status, for any other
// name.
int16_t FakeProbe(const std::string& path) {
    return Files().count(path) ? 0 : -43;
}
std::string FakeFullPath(const std::string& name) {
    return name == "bad" ? std::string() : name;
}
const CommandLineHost kFakeHost{FakeProbe, FakeFullPath};

// One command line and the state it must leave: the launch mode, the flag against an empty window
// and the paths kept.
struct CommandLineCase {
    const char* name;
    const char* text;
    int32_t mode;
    bool noEmptyWindow;
    const char* entries; // paths joined with "|"
};

// The mode is 0 when nothing is to be opened, 1 for documents and 2 as soon as a print option
// appears, before or after the path or with no path at all. Options take a slash or a dash in
// either case but must match as a whole word: "/Print" does not print and "/DDEX" does not set the
// flag. An unknown option is passed over and the path after it still counts. Paths that the fake
// host cannot find or complete are dropped without an error.
const CommandLineCase kCommandLineCases[] = {
    {"empty", "", 0, false, ""},
    {"one document", "C:\\a.svx", 1, false, "C:\\a.svx"},
    {"print option before", "/P C:\\a.svx", 2, false, "C:\\a.svx"},
    {"print option after, dash, lower case", "C:\\a.svx -p", 2, false, "C:\\a.svx"},
    {"print option alone", "/P", 2, false, ""},
    {"print option run on", "/Print C:\\a.svx", 1, false, "C:\\a.svx"},
    {"no empty window", "/NOEMPTYWINDOW", 0, true, ""},
    {"no empty window, lower case dash", "-noemptywindow", 0, true, ""},
    {"dde", "-dde", 0, true, ""},
    {"dde run on", "/DDEX", 0, false, ""},
    {"unknown option", "/Embedding C:\\a.svx", 1, false, "C:\\a.svx"},
    {"blanks in an unquoted path", "C:\\My Docs\\b c.svx", 1, false, "C:\\My Docs\\b c.svx"},
    {"quoted path", "\"C:\\My Docs\\b c.svx\" C:\\a.svx", 1, false, "C:\\My Docs\\b c.svx|C:\\a.svx"},
    {"missing file", "C:\\missing.svx", 0, false, ""},
    {"missing file after a document", "C:\\a.svx C:\\missing.svx", 1, false, "C:\\a.svx"},
    {"no full path", "bad", 0, false, ""},
    {"unclosed quote", "\"C:\\a.svx", 1, false, "C:\\a.svx"},
    {"two documents and blanks around", "  C:\\a.svx\tC:\\d.png  ", 1, false, "C:\\a.svx|C:\\d.png"},
};

// A "|" cannot occur in a Windows file name, so two joined paths cannot be mistaken for one.
std::string Joined(const LaunchList& list) {
    std::string out;
    for (const LaunchEntry& e : list.entries)
        out += (out.empty() ? "" : "|") + e.path;
    return out;
}

TEST(CommandLine, FillsTheLaunchListAndFlags) {
    Files() = {"C:\\a.svx", "C:\\My Docs\\b c.svx", "C:\\d.png"};
    UiRecorder recorder;
    ScopedUiRecorder scope(recorder);
    for (const CommandLineCase& c : kCommandLineCases) {
        // The launch list and flags are global, so without this reset a case would start with the
        // entries and mode of the one before.
        App_ResetLaunchState();
        EXPECT_EQ(App_ParseCommandLine(c.text, &kFakeHost), 0) << c.name;
        EXPECT_EQ(App_LaunchList().mode, c.mode) << c.name;
        EXPECT_EQ(App_NoEmptyWindow(), c.noEmptyWindow) << c.name;
        EXPECT_EQ(Joined(App_LaunchList()), c.entries) << c.name;
    }
    // Missing files, unknown options and an unclosed quote are among the cases, and none of them
    // may raise an alert.
    EXPECT_TRUE(recorder.events.empty()) << "the command line shows nothing";
    App_ResetLaunchState();
}

// A null text is accepted and gives the same result as an empty one: status 0, mode 0 and no
// entries.
TEST(CommandLine, NoTextLeavesEverythingEmpty) {
    App_ResetLaunchState();
    EXPECT_EQ(App_ParseCommandLine(nullptr, &kFakeHost), 0);
    EXPECT_EQ(App_LaunchList().mode, 0);
    EXPECT_TRUE(App_LaunchList().entries.empty());
}

// The parser stores a type code for the picture as well and does not refuse it. The refusal comes
// later, when start-up looks up the action for PNGf.
TEST(CommandLine, EntriesCarryTheTypeCodeOfTheirExtension) {
    Files() = {"C:\\a.svx", "C:\\d.png"};
    App_ResetLaunchState();
    App_ParseCommandLine("C:\\a.svx C:\\d.png", &kFakeHost);
    ASSERT_EQ(App_LaunchList().entries.size(), 2u);
    EXPECT_EQ(App_LaunchList().entries[0].typeCode, TypeCode_Make("SKLS"));
    EXPECT_EQ(App_LaunchList().entries[1].typeCode, TypeCode_Make("PNGf"));
    App_ResetLaunchState();
}

struct LaunchTypeCase {
    const char* code; // "" for none
    LaunchAction action;
};

// Codes are compared with their case: "SKLS" and "sKLS" open, "skls" does not. A file without a
// type code is tried as a native document, and the two settings types are passed over.
const LaunchTypeCase kLaunchTypeCases[] = {
    {"PREF", LaunchAction::kSkip},
    {"SKLP", LaunchAction::kSkip},
    {"", LaunchAction::kOpenNative},
    {"SK35", LaunchAction::kOpen},
    {"mSKC", LaunchAction::kOpen},
    {"mTGF", LaunchAction::kOpen},
    {"WMFL", LaunchAction::kOpen},
    {"mMOL", LaunchAction::kOpen},
    {"sKLT", LaunchAction::kOpen},
    {"SKLS", LaunchAction::kOpen},
    {"sKLS", LaunchAction::kOpen},
    {"SKLT", LaunchAction::kOpen},
    {"TEXT", LaunchAction::kOpen},
    {"STRU", LaunchAction::kOpen},
    {"PNGf", LaunchAction::kNotAStructureFile},
    {"FLDR", LaunchAction::kNotAStructureFile},
    {"skls", LaunchAction::kNotAStructureFile},
};

TEST(LaunchDocuments, ActionFollowsTheTypeCodeTable) {
    for (const LaunchTypeCase& c : kLaunchTypeCases) {
        // The empty text stands for the type code 0 and is not passed to TypeCode_FromText.
        const TypeCode code = *c.code ? TypeCode_FromText(c.code) : 0;
        EXPECT_EQ(App_LaunchActionForType(code), c.action) << "type \"" << c.code << "\"";
    }
}

// Every file the Open dialog lists (by each extension of its filters) opens from the command line.
TEST(LaunchDocuments, EveryTypeTheOpenDialogReadsOpens) {
    const FileFilterList list = FileDialog_BuildFilter(false, false, 0, 0);
    size_t extensions = 0;
    for (const FileFilterEntry& entry : list.entries) {
        if (entry.type == 0) continue; // All Files
        std::string pattern = entry.pattern;
        // Walks the patterns between semicolons. For "*.a;*.bc", of length 8, the first round
        // takes "*.a" and sets start to 4; the second finds no semicolon, uses 8 as the end and
        // sets start to 9, which ends the loop.
        for (size_t start = 0; start < pattern.size();) {
            size_t end = pattern.find(';', start);
            if (end == std::string::npos) end = pattern.size();
            const std::string one = pattern.substr(start, end - start); // "*.mol"
            start = end + 1;
            // The star is replaced by a plain name, so "*.mol" is looked up as "file.mol".
            const TypeCode code = FileType_FromFileName("file" + one.substr(one.find('.'))).canonicalCode;
            EXPECT_EQ(App_LaunchActionForType(code), LaunchAction::kOpen) << entry.name << " " << one;
            ++extensions;
        }
    }
    // Without this lower bound the test would pass with an empty filter list, as the loop would
    // check nothing.
    EXPECT_GE(extensions, 15u);
}

// The program's services write the older native format's texts in the Mac OS Roman set, as its
// reader reads them: a radical's dot (a bullet) is 0xA5 there; written as it stands it came back
// as another letter, and the atom's label with it.
TEST(StartupServices, OlderFormatTextsAreWrittenInTheMacSet) {
    Font_Init();
    App_InstallCommands();
    std::string bytes;
    SvOutStorageString storage(bytes, true);
    SvStyledText text;
    // 0x95 is the bullet in Windows code page 1252. The plain letter before it has the same code
    // in both sets and must come through unchanged.
    text.bytes = "O\x95";
    text.runs.push_back(SvTextRun{0, kFontArial, 240, 0});
    ASSERT_EQ(storage.WriteStyledText(text), noErr);
    EXPECT_EQ(bytes, "O\xA5");
}

// Builds the path from the test program's own location, so the current directory does not matter.
// The + 1 keeps the trailing backslash: "C:\out\bin\t.exe" gives
// "C:\out\bin\..\stage\Skelvane\Skelvane Items". The tests that start up with this folder need it
// to be staged there beforehand.
std::string StagedItemsFolder() {
    char path[MAX_PATH + 1] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    folder = folder.substr(0, folder.find_last_of('\\') + 1);
    return folder + "..\\stage\\Skelvane\\Skelvane Items";
}

TEST(LaunchDocuments, UnknownTypeAlertsAndPreferencesFilesAreSkippedSilently) {
    Prefs_ReadAll();
    // Set after Prefs_ReadAll, so that nothing the read stores can replace the path chosen here.
    Prefs_App().itemsPath = StagedItemsFolder();
    App_ResetLaunchState();
    LaunchList& list = App_LaunchList();
    list.mode = 1;
    // The entries are put in directly, without the parser, so none of these files has to exist.
    // Each one is judged by its type code alone.
    list.entries = {{"C:\\x\\Settings.pref", TypeCode_Make("PREF")},
                    {"C:\\x\\Palette.sklp", TypeCode_Make("SKLP")},
                    {"C:\\x\\picture.png", TypeCode_Make("PNGf")}};
    UiRecorder recorder;
    ScopedUiRecorder scope(recorder);
    // A refused document does not stop the start: the work still answers true after the alert.
    EXPECT_TRUE(App_StartupWork());
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    // The recorder keeps other kinds of events too, so the loop picks out the alert. Its text
    // carries the file name without the folder.
    for (const UiEvent& e : recorder.events) {
        if (e.kind != UiEvent::kAlert) continue;
        EXPECT_EQ(e.text, "\"picture.png\" is not a Skelvane Quellon structure file.");
    }
    EXPECT_TRUE(App_StartupComplete());
    App_ResetLaunchState();
}

// Start-up hands the system's ANSI code page to the interchange library, so that SVXML writes
// the characters of texts typed on this system (1252 stood for every system before).
TEST(LaunchDocuments, StartupGivesTheInterchangeTextsTheSystemCodePage) {
    const int system = static_cast<int>(GetACP());
    ASSERT_TRUE(SVXHasCodePage(system)) << system;
    // Chooses a page that differs from the system's: 1251 on a 1250 system, otherwise 1250. If the
    // page were left at the system's own value, the test would pass even when start-up set
    // nothing.
    const int other = system == 1250 ? 1251 : 1250;
    ASSERT_TRUE(SVXSetAnsiCodePage(other));
    Prefs_ReadAll();
    Prefs_App().itemsPath = StagedItemsFolder();
    App_ResetLaunchState();
    App_LaunchList().mode = 1;
    {
        UiRecorder recorder;
        ScopedUiRecorder scope(recorder);
        EXPECT_TRUE(App_StartupWork());
    }
    EXPECT_EQ(SVXAnsiCodePage(), system);
    App_ResetLaunchState();
    // The code page is global to the process; the tests that follow find 1252 whatever this system
    // uses.
    SVXSetAnsiCodePage(1252);
}

// Start-up reads the generic-nickname list from the items folder; an items folder without the
// file leaves the list empty and start-up still completes. It also gives the document reader
// the text layer's contracted-label parsers.
TEST(LaunchDocuments, StartupReadsTheGenericNicknamesWhenTheFileIsThere) {
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, temp);
    // The folder gets the isotopes table but no nickname file, so the missing list is the only
    // difference that start-up meets.
    const std::string bare = std::string(temp) + "sv-items-without-nicknames";
    // The result is not checked, because the folder may remain from a run that was cut short. The
    // copy below overwrites an old table, and an old nickname file is deleted.
    CreateDirectoryA(bare.c_str(), nullptr);
    const std::string table = bare + "\\Isotopes Table.txt";
    ASSERT_TRUE(CopyFileA((StagedItemsFolder() + "\\Isotopes Table.txt").c_str(), table.c_str(), FALSE));
    DeleteFileA((bare + "\\Generic Nicknames.txt").c_str());

    Prefs_ReadAll();
    // The list is global and an earlier test's start-up may have filled it; the check for an empty
    // list below needs it empty at the start.
    Labels_GenericNicknames().Clear();
    Prefs_App().itemsPath = bare;
    App_ResetLaunchState();
    App_LaunchList().mode = 1;
    {
        UiRecorder recorder;
        ScopedUiRecorder scope(recorder);
        EXPECT_TRUE(App_StartupWork());
        // A missing nickname file is not reported to the user.
        EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u);
    }
    EXPECT_TRUE(App_StartupComplete());
    EXPECT_TRUE(Labels_GenericNicknames().Entries().empty());
    // The reader reaches the text layer through these two function pointers, so comparing
    // addresses proves that start-up connected them.
    EXPECT_EQ(Docio_ReadServices().makeContractedParser, &Text_MakeContractedParser);
    EXPECT_EQ(Docio_ReadServices().isContractedParser, &Text_IsContractedParser);

    // The second start uses the complete folder and shows that the list is filled when the file is
    // there.
    Prefs_App().itemsPath = StagedItemsFolder();
    App_ResetLaunchState();
    App_LaunchList().mode = 1;
    {
        UiRecorder recorder;
        ScopedUiRecorder scope(recorder);
        EXPECT_TRUE(App_StartupWork());
    }
    // This is a reference to the live list, not a copy, so every check on it has to come before
    // the Clear below.
    const std::vector<std::string>& names = Labels_GenericNicknames().Entries();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "R") << "comment lines skipped, the description after the tab dropped";
    for (const char* name : {"Ar", "X", "R'"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    Labels_GenericNicknames().Clear();
    App_ResetLaunchState();
    DeleteFileA(table.c_str());
    // RemoveDirectoryA removes only an empty folder, so the copied table is deleted first.
    RemoveDirectoryA(bare.c_str());
}

} // namespace

namespace {

// Stands in for the document maker: it leaves a null document and answers the out-of-memory
// status, which the alert must then explain.
OSErr CannotMakeDocument(Document** out, int32_t, int32_t) {
    *out = nullptr;
    return memFullErr;
}

// Reports that there is no last used stationery, so the start falls back on newDocument, the
// service that fails here.
bool NoStationery(VwFileSpec&) {
    return false;
}

// Acts as a user who cancels the folder dialog; the path argument is left untouched.
int16_t CancelBrowse(const std::string&, const std::string&, std::string&) {
    return userCanceledErr;
}

// A start that cannot go on answers false, so that the program leaves through Exit and the whole
// shutdown runs: when the untitled document cannot be made, and when the user gives no items
// folder (whose exit code is kept for the end).
TEST(StartupFailure, NoUntitledDocumentEndsTheStartWithItsAlert) {
    while (Document* left = Document_First()) { // the untitled document is made only into an empty list
        // The modified mark is cleared first so that closing has no unsaved changes to deal with.
        left->ClearModified();
        DocWindow_Close(left);
    }
    Prefs_ReadAll();
    Prefs_App().itemsPath = StagedItemsFolder();
    App_ResetLaunchState();
    FileCommandServices& services = FileCommands_Services();
    // services refers to the live table while saved is a copy of it, so assigning the copy back
    // later undoes both replacements.
    const FileCommandServices saved = services;
    services.newDocument = CannotMakeDocument;
    services.lastUsedStationery = NoStationery;
    const bool wasVisible = AppState().visibleStart;
    AppState().visibleStart = true;
    // Earlier tests complete a start-up, and a value left from them would hide that this one
    // stopped halfway.
    AppState().startupComplete = false;
    UiRecorder recorder;
    {
        ScopedUiRecorder scope(recorder);
        EXPECT_FALSE(App_StartupWork());
    }
    // The globals are put back before the ASSERT below, which leaves the function when it fails
    // and would skip any later clean-up.
    AppState().visibleStart = wasVisible;
    services = saved;
    EXPECT_FALSE(App_StartupComplete());
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    for (const UiEvent& e : recorder.events) {
        if (e.kind != UiEvent::kAlert) continue;
        // Only the system's text for the error is looked for, not the whole wording of the alert.
        EXPECT_NE(e.text.find(Err_GetMessageText(memFullErr)), std::string::npos) << e.text;
    }
    App_ResetLaunchState();
}

// Two parts of the program registering one command is an error at start-up, not a silent swap:
// the alert names the commands and the start ends (the program leaves through Exit).
TEST(StartupFailure, ACommandRegisteredTwiceEndsTheStartNamingIt) {
    // Ends any noting still in progress and drops its result, so that only the ids registered
    // below can be reported.
    CommandHandler_EndStartUpConflicts(); // what the tests before registered
    CommandHandler_NoteConflicts();
    // Constructing a handler registers it. SetOwned(true) lets the registry delete it, so the
    // second registration frees the first handler and is noted as a conflict.
    constexpr CommandId kId = 4321;
    (new VoidCommandHandlerVoid(kId, [] {}))->SetOwned(true);
    (new VoidCommandHandlerVoid(kId, [] {}))->SetOwned(true);
    UiRecorder recorder;
    {
        ScopedUiRecorder scope(recorder);
        EXPECT_FALSE(App_CommandsHaveOneOwner());
    }
    // Frees the second handler, which the registry owns, and leaves the id unregistered for other
    // tests.
    CommandHandler_Unregister(kId);
    EXPECT_TRUE(CommandHandler_EndStartUpConflicts().empty()) << "asked once: the noting ended";
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    for (const UiEvent& e : recorder.events) {
        if (e.kind != UiEvent::kAlert) continue;
        EXPECT_EQ(e.text, "Skelvane Quellon cannot start: more than one part of the program handles the commands 4321.");
    }
}

// A handler registered at start-up for an id that the table of commands does not define ends the
// start with an alert naming it; the ids the menus hand out at run time are defined.
TEST(StartupFailure, AHandlerOfAnUndefinedCommandEndsTheStartNamingIt) {
    CommandHandler_NoteConflicts();
    // The first id has no definition; the second lies in the range handed out at run time and must
    // not be named in the alert. Each has a single handler, so the conflict check finds nothing
    // and only the missing definition can end the start.
    constexpr CommandId kUndefined = 4000, kHandedOut = kFirstDynamicCommand + 7;
    ASSERT_EQ(Command_Definition(kUndefined), nullptr);
    (new VoidCommandHandlerVoid(kUndefined, [] {}))->SetOwned(true);
    (new VoidCommandHandlerVoid(kHandedOut, [] {}))->SetOwned(true);
    UiRecorder recorder;
    {
        ScopedUiRecorder scope(recorder);
        EXPECT_FALSE(App_CommandsHaveOneOwner());
    }
    for (CommandId id : {kUndefined, kHandedOut}) CommandHandler_Unregister(id);
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 1u);
    for (const UiEvent& e : recorder.events) {
        if (e.kind != UiEvent::kAlert) continue;
        EXPECT_EQ(e.text, "Skelvane Quellon cannot start: the commands 4000 have a handler but no definition in the "
                          "table of commands.");
    }
    // A defined command carries its own name and its place in the menus.
    EXPECT_STREQ(Command_Definition(kCmdSaveAs)->name, "kCmdSaveAs");
    EXPECT_STREQ(Command_Definition(kCmdSaveAs)->place, "File/Save As");
}

// The empty folder makes start-up ask for another one. The hook cancels, App_NoteFailedStart keeps
// the exit code and App_StartupWork answers false, so the program can still shut down in order and
// return that code at the end.
TEST(StartupFailure, CancelledItemsFolderSearchKeepsItsExitCodeForTheEnd) {
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string empty = std::string(temp) + "sv-items-empty";
    CreateDirectoryA(empty.c_str(), nullptr);
    Prefs_ReadAll();
    Prefs_App().itemsPath = empty;
    App_ResetLaunchState();
    // Both values are global. They are cleared so that the checks below can only see what this
    // start leaves.
    AppState().failedStartExitCode = 0;
    AppState().startupComplete = false;
    const ItemsFolderHooks saved = Prefs_SetItemsFolderHooks(ItemsFolderHooks{CancelBrowse, App_NoteFailedStart});
    UiRecorder recorder;
    {
        ScopedUiRecorder scope(recorder);
        EXPECT_FALSE(App_StartupWork());
    }
    // The hooks go back before the checks, so a failed check cannot leave the cancelling dialog in
    // place for other tests.
    Prefs_SetItemsFolderHooks(saved);
    EXPECT_EQ(AppState().failedStartExitCode, kExitNoItemsFolder);
    EXPECT_EQ(recorder.Count(UiEvent::kAlert), 0u) << "the element table is not tried without its folder";
    EXPECT_FALSE(App_StartupComplete());
    AppState().failedStartExitCode = 0;
    Prefs_App().itemsPath = StagedItemsFolder();
    App_ResetLaunchState();
    RemoveDirectoryA(empty.c_str());
}

} // namespace
