// The system's save and open dialogs with the program's hook, driven under Wine as a user drives
// them: keys into the type list and the name field, clicks on the dialog's buttons and on the
// template's Options... and Go To Skelvane Items; the chosen file, type code and format checked.
#include "framework/FileDialog.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>

#include <string>
#include <vector>

#include "framework/FileSpec.h"
#include "FileDialogScript.h"
#include "TempFolder.h"
#include "WindowShot.h"

namespace {

using namespace dialog_user;

// What the program's hook asked for during a dialog: the options dialogs it wanted to run and the
// statuses it wanted to report, in order of arrival.
struct Recorded {
    std::vector<FileOptionsKind> options;
    std::vector<OSErr> alerts;
};
// The callbacks set in SetUp capture nothing, so they reach their record through this single
// static object. It outlives a test and has to be cleared before a new run is judged.
Recorded& Record() {
    static Recorded recorded;
    return recorded;
}

// Runs the real dialogs against a temporary folder. Save covers the save dialog; the tests of the
// open dialogs and the folder chooser make their own DialogScript.
class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The system's dialogs move the current folder to the chosen one; the tests' paths are
        // relative to the one they started in.
        char folder[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, folder);
        startFolder_ = folder;
        Record() = Recorded{};
        // Takes the place of the options dialog: nothing opens on screen, the kind is just noted,
        // so the script does not have to drive a second dialog.
        setup_.runOptions = [](FileOptionsKind kind) -> int16_t {
            Record().options.push_back(kind);
            return 1;
        };
        // Records the status instead of showing an alert. Steps can poll this list to learn that
        // the hook has refused a name.
        setup_.reportStatus = [](OSErr status) { Record().alerts.push_back(status); };
    }

    // Runs one save dialog from start to finish. The call is modal, so the steps run inside
    // FileDialog_SaveAs, and lambdas may hold references to the caller's locals. A script that
    // runs out of steps cancels the dialog, so a wrong script gives userCanceledErr rather than a
    // hang, and stepsDone_ tells how far it got.
    OSErr Save(std::vector<DialogScript::Step> steps, VwFileSpec& spec, const std::string& proposed = "benzene.svx") {
        // Must exist before the dialog opens, since its timer is served by the dialog's own
        // message loop.
        DialogScript script(std::move(steps));
        bool readOnly = false;
        const OSErr status = FileDialog_SaveAs("Save As", proposed, spec, &readOnly, setup_);
        stepsDone_ = script.StepsDone();
        // Restored here as well as in TearDown, because some tests call Save several times and use
        // relative paths in between.
        SetCurrentDirectoryA(startFolder_.c_str());
        return status;
    }
    void TearDown() override { SetCurrentDirectoryA(startFolder_.c_str()); }
    // A spec with a folder, type and format but no file name; the proposed name is passed to Save
    // separately. The defaults are the pair that belongs to the Skelvane (*.svx) filter.
    VwFileSpec InFolder(const char* type = "SKLS", int32_t format = 1) const {
        VwFileSpec spec;
        spec.SetFolder(folder_.Path());
        spec.SetTypeCode(TypeCode_FromText(type));
        spec.SetFormatNumber(format);
        return spec;
    }

    std::string startFolder_;
    TempFolder folder_;
    FileDialogSetup setup_;
    size_t stepsDone_ = 0;
};

} // namespace

// Types a name without extension, so that the extension, type and format can come only from the
// chosen filter. For "PNG Image (*.png)" the name "benzene" must come back as benzene.png with
// PNGf and 24. The two PostScript rows share extension and options kind and differ in type and
// format, which shows that the filter itself decides and not the extension.
TEST_F(FileDialogTest, TheChosenFilterGivesABareNameItsExtensionTypeAndFormat) {
    struct Case {
        const char* filter;
        const char* file;
        const char* type;
        int32_t format;
        bool options;
        FileOptionsKind kind;
    } cases[] = {
        {"PNG Image (*.png)", "benzene.png", "PNGf", 24, true, FileOptionsKind::Bitmap},
        {"BMP Image (*.bmp)", "benzene.bmp", "BMP ", 22, true, FileOptionsKind::Bitmap},
        {"PostScript (*.eps)", "benzene.eps", "EPST", 7, true, FileOptionsKind::PostScript},
        {"PostScript with preview (*.eps)", "benzene.eps", "EPSP", 14, true, FileOptionsKind::PostScript},
        {"TIFF Image (*.tif)", "benzene.tif", "TIFF", 25, true, FileOptionsKind::Tiff},
        {"GIF Image (*.gif)", "benzene.gif", "GIFf", 21, true, FileOptionsKind::Gif},
        {"MDL Molfile (*.mol)", "benzene.mol", "mMOL", 10, true, FileOptionsKind::Text},
        {"Skelvane (*.svx)", "benzene.svx", "SKLS", 1, false, FileOptionsKind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // Cleared for each row, or the options clicks of earlier rows would still be in the list
        // compared below.
        Record() = Recorded{};
        VwFileSpec spec = InFolder();
        bool enabled = false;
        const std::string filter = c.filter;
        // The helpers return nothing, so "helper, true" makes a step that is done after one tick.
        // They post their input rather than handle it at once, hence the Wait steps before
        // anything is read back.
        const OSErr status = Save({[&](HWND d) { return PickFilter(d, filter), true; }, Wait(3),
                                   [&](HWND d) {
                                       enabled = IsWindowEnabled(TemplateButton(d, kFileDialogOptionsButton));
                                       Click(TemplateButton(d, kFileDialogOptionsButton));
                                       return true;
                                   },
                                   Wait(3), [](HWND d) { return TypeName(d, "benzene"), true; }, Wait(3),
                                   [](HWND d) { return Click(Control(d, IDOK)), true; }},
                                  spec);
        ASSERT_EQ(status, noErr) << "steps done: " << stepsDone_;
        EXPECT_EQ(spec.GetFullPath(), folder_.Path() + c.file);
        EXPECT_EQ(spec.GetTypeCode(), TypeCode_FromText(c.type));
        EXPECT_EQ(spec.GetFormatNumber(), c.format);
        EXPECT_EQ(enabled, c.options) << "the Options button follows the filter";
        // The Skelvane filter has no options: its button is disabled, and the click on it must
        // leave the record empty.
        const std::vector<FileOptionsKind> shown =
            c.kind == FileOptionsKind::None ? std::vector<FileOptionsKind>{} : std::vector<FileOptionsKind>{c.kind};
        EXPECT_EQ(Record().options, shown) << "the click runs the format's options dialog";
    }
}

TEST_F(FileDialogTest, ChangingTheFilterRenamesTheProposedFile) {
    VwFileSpec spec = InFolder();
    std::string shown;
    // Starts as 1 and 0, values that cannot pass for the expected selection 0 to 7 if the query
    // fails to fill them in.
    DWORD start = 1, end = 0;
    const OSErr status = Save({[](HWND d) { return PickFilter(d, "MDL Molfile (*.mol)"), true; }, Wait(3),
                               [&](HWND d) {
                                   shown = NameText(d);
                                   // The selection belongs to the inner edit, not to the combo
                                   // around it, so the question goes to NameEdit while the text is
                                   // read through NameField.
                                   SendMessageA(NameEdit(d), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                                reinterpret_cast<LPARAM>(&end));
                                   return Click(Control(d, IDOK)), true;
                               }},
                              spec, "benzene.svx");
    ASSERT_EQ(status, noErr);
    EXPECT_EQ(shown, "benzene.mol");
    EXPECT_EQ(start, 0u);
    // "benzene" has 7 letters, so the selection stops before the dot, and typing a new name keeps
    // ".mol".
    EXPECT_EQ(end, 7u) << "the base name is selected for typing over";
    EXPECT_EQ(spec.GetFullPath(), folder_.Path() + "benzene.mol");
    EXPECT_EQ(spec.GetTypeCode(), TypeCode_FromText("mMOL"));
    EXPECT_EQ(spec.GetFormatNumber(), 10);
}

TEST_F(FileDialogTest, ATypedPatternSelectsItsFilterInsteadOfClosing) {
    VwFileSpec spec = InFolder();
    std::string filter;
    bool enabled = false;
    const OSErr status = Save({[](HWND d) { return TypeName(d, "*.MOL"), true; }, Wait(2),
                               [](HWND d) { return Click(Control(d, IDOK)), true; }, Wait(4),
                               [&](HWND d) {
                                   // Read after the pattern's OK has been handled. If the dialog
                                   // had closed on the pattern, this step would not run and the
                                   // filter would stay empty.
                                   filter = SelectedFilterName(d);
                                   enabled = IsWindowEnabled(TemplateButton(d, kFileDialogOptionsButton));
                                   return TypeName(d, "toluene"), true;
                               },
                               Wait(2), [](HWND d) { return Click(Control(d, IDOK)), true; }},
                              spec);
    ASSERT_EQ(status, noErr) << "steps done: " << stepsDone_;
    EXPECT_EQ(filter, "MDL Molfile (*.mol)");
    EXPECT_TRUE(enabled);
    EXPECT_EQ(spec.GetFileName(), "toluene.mol");
    EXPECT_EQ(spec.GetTypeCode(), TypeCode_FromText("mMOL"));
    EXPECT_EQ(spec.GetFormatNumber(), 10);
}

// Two questions follow one click on OK: first the system's about replacing the file, then the
// program's refusal, which arrives as a recorded status. The dialog has to survive both, and it is
// the script's Cancel that ends it with userCanceledErr.
TEST_F(FileDialogTest, AReadOnlyFileIsRefusedWithItsAlertAndTheDialogStays) {
    folder_.Write("locked.mol", {'x'});
    SetFileAttributesA((folder_.Path() + "locked.mol").c_str(), FILE_ATTRIBUTE_READONLY);
    VwFileSpec spec = InFolder();
    bool stillOpen = false;
    const OSErr status = Save({[](HWND d) { return TypeName(d, "locked.mol"), true; }, Wait(2),
                               [](HWND d) { return Click(Control(d, IDOK)), true; },
                               [](HWND d) {
                                   // The system asks first whether to replace the file: yes.
                                   HWND box = DialogScript::MessageBoxOver(d);
                                   // Answers false until the box is up, so the step is tried again
                                   // on the next tick; no Wait is needed before it.
                                   return box && (Click(GetDlgItem(box, IDYES)), true);
                               },
                               [&](HWND d) {
                                   // Waits for both: the refusal has been recorded and the replace
                                   // question has gone. Clicking Cancel while the box is still up
                                   // would reach a dialog that is disabled beneath it.
                                   if (Record().alerts.empty() || DialogScript::MessageBoxOver(d)) return false;
                                   stillOpen = IsWindowVisible(d);
                                   return Click(Control(d, IDCANCEL)), true;
                               }},
                              spec);
    EXPECT_EQ(status, userCanceledErr) << "steps done: " << stepsDone_;
    EXPECT_EQ(Record().alerts, std::vector<OSErr>{-54});
    EXPECT_TRUE(stillOpen);
}

// A name too long for a file is refused by the program before the system's dialog takes it (some
// versions of that dialog fail on one): the message, the dialog stays, and the user can go on.
TEST_F(FileDialogTest, ANameTooLongForAFileIsRefusedWithAMessageAndTheDialogStays) {
    VwFileSpec spec = InFolder();
    // 300 letters and the 4 of ".svx" make 304 characters, more than MAX_PATH (260). The string is
    // static so that the step can use it without a capture.
    static const std::string longName = std::string(300, 'a') + ".svx";
    bool stillOpen = false;
    const OSErr status = Save({[](HWND d) { return TypeName(d, longName.c_str()), true; }, Wait(2),
                               [](HWND d) { return Click(Control(d, IDOK)), true; },
                               [&](HWND d) {
                                   // The recorded status is the signal that the long name was
                                   // refused; until it arrives the step keeps waiting instead of
                                   // typing over a name still being judged.
                                   if (Record().alerts.empty()) return false;
                                   stillOpen = IsWindowVisible(d);
                                   return TypeName(d, "short.svx"), true;
                               },
                               Wait(2), [](HWND d) { return Click(Control(d, IDOK)), true; }},
                              spec);
    EXPECT_EQ(status, noErr) << "steps done: " << stepsDone_;
    // Exactly one entry, so the short name typed afterwards was accepted without a further report.
    EXPECT_EQ(Record().alerts, std::vector<OSErr>{9739});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(spec.GetFileName(), "short.svx");
}

TEST_F(FileDialogTest, GoToSkelvaneItemsMovesIntoTheItemsFolderKeepingTheName) {
    folder_.MakeFolder("Items");
    // The trailing backslash matters: ShownFolder adds one to the dialog's answer, and the two
    // strings are compared as they are.
    setup_.itemsFolder = folder_.Path() + "Items\\";
    VwFileSpec spec = InFolder();
    std::string shownFolder, name;
    // The name is typed before the button is clicked, to show that changing folder does not lose
    // it. The longer wait of 6 ticks gives the dialog time to move and fill its list.
    const OSErr status = Save({[](HWND d) { return TypeName(d, "aspirin"), true; }, Wait(2),
                               [](HWND d) { return Click(TemplateButton(d, kFileDialogItemsButton)), true; }, Wait(6),
                               [&](HWND d) {
                                   shownFolder = ShownFolder(d);
                                   name = NameText(d);
                                   return Click(Control(d, IDOK)), true;
                               }},
                              spec);
    ASSERT_EQ(status, noErr) << "steps done: " << stepsDone_;
    EXPECT_EQ(shownFolder, setup_.itemsFolder);
    // Still without extension at this point; ".svx" is added when OK is handled.
    EXPECT_EQ(name, "aspirin");
    EXPECT_EQ(spec.GetFullPath(), setup_.itemsFolder + "aspirin.svx");

    // Second run with a folder that was not made. The click must have no effect, and OK then saves
    // the proposed benzene.svx in the starting folder.
    setup_.itemsFolder = folder_.Path() + "Missing\\";
    // Built anew because the first run left its chosen path in the spec.
    spec = InFolder();
    ASSERT_EQ(Save({[](HWND d) { return Click(TemplateButton(d, kFileDialogItemsButton)), true; }, Wait(4),
                    [&](HWND d) {
                        shownFolder = ShownFolder(d);
                        return Click(Control(d, IDOK)), true;
                    }},
                   spec),
              noErr);
    EXPECT_EQ(shownFolder, folder_.Path()) << "a missing items folder leaves the dialog where it is";
    EXPECT_EQ(spec.GetFullPath(), folder_.Path() + "benzene.svx");
}

// Opens the dialog, reads its starting state and cancels. The three rows check where that state
// comes from: the document's own type and format, the saved format when useFormat is set, and the
// documents folder. In the first row an mMOL document with format 10 starts at the Molfile filter,
// and the proposed benzene.svx is shown as benzene.mol.
TEST_F(FileDialogTest, TheDialogStartsAtTheDocumentsFormatOrTheSavedOne) {
    folder_.MakeFolder("Documents");
    struct Case {
        const char* name;
        const char* type;
        int32_t format;
        bool useFormat;
        const char* preferred; // the filter the preference names
        bool documents;
        const char* filter, *proposed, *folder;
    } cases[] = {
        {"the document's format; the proposal follows the filter", "mMOL", 10, false, nullptr, false,
         "MDL Molfile (*.mol)", "benzene.mol", ""},
        {"the saved format renames the proposal", "SKLS", 1, true, "PNG Image (*.png)", false, "PNG Image (*.png)",
         "benzene.png", ""},
        {"the documents folder", "SKLS", 1, false, nullptr, true, "Skelvane (*.svx)", "benzene.svx", "Documents\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The setup belongs to the fixture and lives through all rows, so useFormat,
        // documentsFolder and format are set again for each.
        setup_.useFormat = c.useFormat;
        setup_.documentsFolder = c.documents ? folder_.Path() + "Documents\\" : "";
        VwFileSpec spec = InFolder(c.type, c.format);
        setup_.format = 0;
        // Looks up the saved format's position by filter name, so the row does not depend on the
        // order of the list. An entry with index 3, for instance, is stored as 2. Rows without a
        // preferred filter keep 0, and useFormat is false for them.
        for (const FileFilterEntry& entry : FileDialog_BuildFilter(true, false, 0, 0).entries)
            if (c.preferred && entry.name == c.preferred) setup_.format = entry.index - 1; // 0-based
        std::string filter, name, shownFolder;
        ASSERT_EQ(Save({[&](HWND d) {
                            filter = SelectedFilterName(d);
                            name = NameText(d);
                            shownFolder = ShownFolder(d);
                            return Click(Control(d, IDCANCEL)), true;
                        }},
                       spec),
                  userCanceledErr);
        EXPECT_EQ(filter, c.filter);
        EXPECT_EQ(name, c.proposed);
        // The row's folder is relative to the temporary one: an empty text means the spec's own
        // folder, and "Documents\" shows that the documents folder goes before it.
        EXPECT_EQ(shownFolder, folder_.Path() + c.folder);
    }
}

TEST_F(FileDialogTest, TheSaveDialogShowsTheTemplatesTwoButtonsBelowItsOwn) {
    VwFileSpec spec = InFolder("TIFF", 25);
    WindowPixels shot;
    RECT options{}, items{}, cancel{};
    std::string optionsText, itemsText;
    bool enabled = false;
    // The windows are gone once Save returns, so the step collects texts, states, rectangles and
    // pixels while the dialog is open, and the checks come afterwards. Cancel is the expected end.
    ASSERT_EQ(Save({Wait(4),
                    [&](HWND d) {
                        HWND o = TemplateButton(d, kFileDialogOptionsButton), i = TemplateButton(d, kFileDialogItemsButton);
                        optionsText = TextOf(o);
                        itemsText = TextOf(i);
                        enabled = IsWindowEnabled(o) && IsWindowVisible(o) && IsWindowVisible(i);
                        // The two buttons sit in the template's child dialog and Cancel in the
                        // dialog around it. GetWindowRect answers in screen coordinates, which
                        // makes the three rectangles comparable.
                        GetWindowRect(o, &options);
                        GetWindowRect(i, &items);
                        GetWindowRect(Control(d, IDCANCEL), &cancel);
                        // Paints the dialog and its children before returning, so the picture does
                        // not catch controls that are still waiting for their paint message.
                        RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                        shot = Window_CapturePixels(d);
                        return Click(Control(d, IDCANCEL)), true;
                    }},
                   spec),
              userCanceledErr);
    EXPECT_EQ(optionsText, "Options...");
    EXPECT_EQ(itemsText, "Go To Skelvane Items");
    EXPECT_TRUE(enabled) << "TIFF has options";
    // Top edge against bottom edge: the template's row may touch the dialog's own buttons but not
    // overlap them in height.
    EXPECT_GE(options.top, cancel.bottom) << "below the dialog's own buttons";
    EXPECT_EQ(options.top, items.top);
    EXPECT_LT(options.right, items.left);
    ASSERT_TRUE(Window_SavePng(shot, SKELVANE_FRAMEWORK_SHOTS, "save-dialog"));
}

TEST_F(FileDialogTest, OpenDialogsAnswerTheFileTheirFilterAndTheReadOnlyChoice) {
    folder_.Write("benzene.mol", {'x'});
    folder_.Write("house.svs", {'x'});
    // The format starts at 0 and readOnly at false, so 10 and true at the end must come from the
    // dialog.
    VwFileSpec spec = InFolder("", 0);
    bool readOnly = false;
    {
        // The block limits the script's life. DialogScript keeps one current script, and its
        // destructor clears that slot, so the first must be gone before the second is made.
        DialogScript script({[](HWND d) { return PickFilter(d, "MDL Molfile (*.mol)"), true; }, Wait(2),
                             [](HWND d) { return TypeName(d, "benzene"), true; },
                             [](HWND d) { return Click(Control(d, 1040)), true; }, Wait(2),
                             [](HWND d) { return Click(Control(d, IDOK)), true; }});
        // Called directly, so the current folder is not restored between the two dialogs as Save
        // would do; TearDown does it at the end.
        ASSERT_EQ(FileDialog_Open("", false, &readOnly, spec, setup_), noErr);
    }
    EXPECT_EQ(spec.GetFullPath(), folder_.Path() + "benzene.mol") << "a bare name gets the filter's extension";
    EXPECT_EQ(spec.GetTypeCode(), TypeCode_FromText("mMOL"));
    EXPECT_EQ(spec.GetFormatNumber(), 10);
    EXPECT_TRUE(readOnly);

    spec = InFolder("", 0);
    std::string okText, filters;
    {
        DialogScript script({Wait(2), [&](HWND d) {
                                 okText = TextOf(Control(d, IDOK));
                                 HWND types = Control(d, kFileDialogTypeList);
                                 // Joins the filter names in list order with a bar after each, so
                                 // a single comparison checks their number, order and wording.
                                 for (int i = 0; i < SendMessageA(types, CB_GETCOUNT, 0, 0); ++i) {
                                     char text[128] = {};
                                     SendMessageA(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
                                     filters += std::string(text) + "|";
                                 }
                                 return TypeName(d, "house.svs"), true;
                             },
                             Wait(2), [](HWND d) { return Click(Control(d, IDOK)), true; }});
        // Asking for one type gives its own filter and "All Files". The caption "Apply" must be in
        // place by the time the step reads the OK button, after a wait of 2 ticks.
        ASSERT_EQ(FileDialog_OpenTyped({TypeCode_FromText("sKLS")}, spec, nullptr, "Apply Settings", "Apply"),
                  noErr);
    }
    EXPECT_EQ(okText, "Apply") << "the caption hook names the OK button";
    EXPECT_EQ(filters, "Skelvane Files|All Files|");
    EXPECT_EQ(spec.GetFullPath(), folder_.Path() + "house.svs");
    // The type for .svs files is spelled with a small s, unlike the SKLS of .svx documents.
    EXPECT_EQ(spec.GetTypeCode(), TypeCode_FromText("sKLS"));
}

// The chooser's tree has its initial folder selected (on a loaded machine it can take longer
// than a few ticks to expand the tree down to it).
bool TreeSelects(HWND dialog, const char* name) {
    HWND tree = FindWindowExA(dialog, nullptr, WC_TREEVIEWA, nullptr);
    if (!tree) return false;
    // The caret item is the tree's selected one.
    const auto item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (!item) return false;
    char text[MAX_PATH] = {};
    TVITEMA request{};
    // The mask says which fields the tree is to fill in; the text goes into the buffer given here,
    // so the buffer and its size have to be set before the message is sent.
    request.mask = TVIF_TEXT;
    request.hItem = item;
    request.pszText = text;
    request.cchTextMax = sizeof text;
    return SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&request)) && std::string(text) == name;
}

TEST_F(FileDialogTest, TheFolderChooserStartsAtTheInitialFolder) {
    folder_.MakeFolder("Spectra");
    const std::string initial = folder_.Path() + "Spectra\\";
    std::string chosen;
    // Now and then, on a loaded machine, Wine's folder tree does not expand to a selection sent as
    // it starts (its drive enumeration reports "Read access denied for device Z:\" and the tree
    // stays at the top until the script gives up). What the chooser does, send the initial folder
    // once its window exists, is the same on every try, so a second try tells that apart from a
    // fault of ours, which fails both.
    OSErr browsed = userCanceledErr;
    // A second attempt is made only if the first did not end with noErr. A try whose tree never
    // selects the folder lasts until the script's limit of 400 ticks, at 60 ms each about 24
    // seconds, and is then cancelled, which gives userCanceledErr.
    for (int attempt = 0; attempt < 2 && browsed != noErr; ++attempt) {
        // Made inside the loop, so each attempt has a fresh script with its steps and tick count
        // at the start.
        DialogScript script({[](HWND d) { return TreeSelects(d, "Spectra"); }, Wait(2),
                             [](HWND d) { return Click(Control(d, IDOK)), true; }});
        browsed = Folder_Browse("", initial, chosen);
    }
    ASSERT_EQ(browsed, noErr);
    EXPECT_EQ(chosen, initial) << "preselected, answered with a trailing backslash";
    // Emptied so that the initial folder found after Cancel must have been written by the second
    // call and is not left over from the first.
    chosen.clear();
    {
        DialogScript script({Wait(2), [](HWND d) { return Click(Control(d, IDCANCEL)), true; }});
        EXPECT_EQ(Folder_Browse("Spectra folder", initial, chosen), userCanceledErr);
    }
    EXPECT_EQ(chosen, initial) << "cancelled: the initial folder";
}
