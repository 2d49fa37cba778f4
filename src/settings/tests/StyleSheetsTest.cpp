// Style sheets read into settings records, both file forms; the default settings of new documents
// following "New Document.svs" of the items folder; applying a record to a document's selection.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "framework/portable/SvStorage.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/tests/DocumentFixture.h"
#include "framework/FileSpec.h"
#include "editing/tests/EditingFixture.h"
#include "framework/AppFrame.h"
#include "framework/ColorTable.h"
#include "framework/TestSeams.h"
#include "framework/tests/FileDialogScript.h"
#include "framework/tests/PortTestSupport.h"
#include "framework/portable/Stream.h"
#include "settings/ApplySettings.h"
#include "settings/Locale.h"
#include "settings/Preferences.h"
#include "docio/StyleSheets.h"
#include "text/SVText.h"
#include "text/portable/TextStyleMaps.h"

namespace {

// A file that cannot be opened gives an empty vector and no error, so each caller has to notice
// that itself. Binary mode keeps line ends and control bytes exactly as they are on disk.
std::vector<uint8_t> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> Fixture(const std::string& name) {
    return ReadWhole(std::string(SKELVANE_SETTINGS_TEST_DATA) + "/" + name);
}

// Reads the bytes through a stream that lives only for this call. The record is handed on as the
// caller left it; nothing is reset here, so a test that wants known values beforehand calls
// SetDefaults itself.
OSErr ReadInto(const std::vector<uint8_t>& bytes, SettingsRecord& record) {
    VwInStreamPtr stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return StyleSheet_ReadStream(&stream, &record);
}

// Each test gets an items folder of its own under the temporary directory, so that the "New
// Document.svs" it writes or deletes is not the user's. The pixel scale and the items path are
// process-wide; they are saved before they are changed and put back in TearDown.
class StyleSheetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedScale_ = App_TwipsPerPixel();
        // 15 twips per pixel corresponds to 96 dots per inch (1440 / 15). With the scale fixed,
        // the expected values do not depend on the display of the machine.
        App_SetTwipsPerPixel(15.0);
        savedItems_ = Prefs_App().itemsPath;
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        folder_ = std::string(temp) + "skelvane-stylesheets-test\\";
        CreateDirectoryA(folder_.c_str(), nullptr);
        // The folder name is the same in each run, so a file left by an interrupted run has to go
        // before a test starts. CreateDirectoryA simply fails when the folder is already there,
        // which does no harm.
        DeleteFileA(File().c_str());
        Prefs_App().itemsPath = folder_;
    }
    void TearDown() override {
        // The file goes first because RemoveDirectoryA removes only an empty folder.
        DeleteFileA(File().c_str());
        RemoveDirectoryA(folder_.c_str());
        Prefs_App().itemsPath = savedItems_;
        App_SetTwipsPerPixel(savedScale_);
    }
    // folder_ already ends with a backslash, so the name is appended directly.
    std::string File() const { return folder_ + "New Document.svs"; }
    // Replaces any earlier file. The stream closes on return, so the whole content is written
    // before the test goes on to read it.
    void WriteFile(const std::vector<uint8_t>& bytes) {
        std::ofstream out(File(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    double savedScale_ = 0.0;
    std::string savedItems_;
    std::string folder_;
};

TEST_F(StyleSheetsTest, BothFormsFillTheRecord) {
    SettingsRecord record;
    record.SetDefaults();
    ASSERT_EQ(ReadInto(Fixture("v22113-rich.svs"), record), 0);
    // The factory bond length is 450, so 1080 can only have come from the file, not from
    // SetDefaults above.
    EXPECT_DOUBLE_EQ(record.settings[SVSettingId::BondLength].doubleValue, 1080);
    EXPECT_EQ(record.settings[SVSettingId::ChainAngle].intValue, 110);
    EXPECT_TRUE(record.settings[SVXProp::FractionalWidths].intValue);
    EXPECT_EQ(record.margins[1], 540);
    EXPECT_EQ(record.foreground, (RGBColor{100, 200, 300}));
    EXPECT_TRUE(record.hasPrintRecord);

    // A stream that starts with "VjSV" goes to the interchange reader: the factory defaults,
    // then the document's own settings.
    SettingsRecord svx;
    const std::vector<uint8_t> example = ReadWhole(std::string(SKELVANE_EXAMPLES_DIR) + "/Example.svx");
    // This must stop the test on failure: a missing example comes back as an empty vector, and the
    // iterators on the next line would then run past its end.
    ASSERT_GE(example.size(), 8u);
    ASSERT_EQ(std::string(example.begin(), example.begin() + 4), "VjSV");
    EXPECT_EQ(ReadInto(example, svx), 0);
    // The exact length belongs to the example document, so only its sign is checked.
    EXPECT_GT(svx.settings[SVSettingId::BondLength].doubleValue, 0);

    // Each kind of unreadable input has its own status. An empty stream is one of them: it gives
    // -39 and does not count as a sheet without settings.
    struct Case {
        std::vector<uint8_t> bytes;
        OSErr status;
        const char* name;
    } cases[] = {
        {{}, -39, "empty"},
        {Fixture("v22120.svs"), 522, "later version"},
        {Fixture("v22098.svs"), 526, "not ours"},
        {Fixture("v22100-one-color.svs"), -153, "one colour"},
    };
    for (const Case& c : cases) {
        // A fresh record for each case keeps a partly filled one from reaching the next read.
        SettingsRecord r;
        EXPECT_EQ(ReadInto(c.bytes, r), c.status) << c.name;
    }
    // A null stream is answered with a status before anything is read from it.
    EXPECT_EQ(StyleSheet_ReadStream(nullptr, &record), -50);
}

// Damaged files of both forms, from a fixed seed: every read ends with a status (the sanitized
// native reader has its own fuzz target; this one also goes through the interchange settings of a
// whole document) and leaves the shared reader storage on the stream it had.
TEST_F(StyleSheetsTest, DamagedFilesEndWithAStatus) {
    const std::vector<std::vector<uint8_t>> seeds = {
        ReadWhole(std::string(SKELVANE_EXAMPLES_DIR) + "/Example.svx"), Fixture("v22113-rich.svs"),
        Fixture("v22100-rich.svs"), Fixture("v22084-rich.svs"), Fixture("v22065.svs")};
    // The standard fixes the output of mt19937 for a given seed. The draws are reduced with %
    // rather than through a distribution, whose results may differ between libraries, so the same
    // fixtures are damaged in the same way everywhere.
    std::mt19937 random(20261217);
    // ReadInto uses a local stream. If a read that breaks off left that stream in the shared
    // storage, the pointer would dangle as soon as ReadInto returned, hence the comparison after
    // each read.
    VwStream* const before = ReadStorage().Stream();
    size_t failed = 0, reads = 0;
    for (const std::vector<uint8_t>& seed : seeds) {
        SettingsRecord intact;
        // If an undamaged seed did not read, the failures counted below would say nothing about
        // the damage.
        ASSERT_EQ(ReadInto(seed, intact), noErr) << "each seed reads whole";
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> bytes = seed;
            const int edits = 1 + static_cast<int>(random() % 4);
            // Cutting at position 0 leaves no bytes at all. The loop then ends early, since the
            // next draw would take a remainder by a size of zero.
            for (int e = 0; e < edits && !bytes.empty(); ++e) {
                const size_t at = random() % bytes.size();
                switch (random() % 4) {
                // The four edits overwrite a byte, flip one bit, insert a byte or cut the tail. An
                // overwrite may draw the value already there and two flips may cancel out, so a
                // round can end with the seed unchanged.
                case 0: bytes[at] = static_cast<uint8_t>(random()); break;
                case 1: bytes[at] ^= static_cast<uint8_t>(1u << (random() % 8)); break;
                case 2: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(random())); break;
                default: bytes.resize(at); break;
                }
            }
            SettingsRecord record;
            // The comparison adds 1 for a failed read and 0 for a good one.
            failed += ReadInto(bytes, record) != noErr;
            ++reads;
            ASSERT_EQ(ReadStorage().Stream(), before);
        }
    }
    // Five seeds of 300 rounds make 1500 reads. The number of failures must lie strictly between 0
    // and 1500, which rules out a reader that accepts everything as well as one that rejects
    // everything.
    EXPECT_GT(failed, 0u) << "damage is noticed";
    EXPECT_LT(failed, reads) << "and not every change is damage";
}

TEST_F(StyleSheetsTest, DefaultsFollowTheSettingsFile) {
    WriteFile(Fixture("v22113-rich.svs"));
    SettingsRecord record;
    record.SetDefaults();
    // The time goes in and comes out: 0 means that no file has been read yet, and a successful
    // read stores a value other than 0.
    uint64_t time = 0;
    ASSERT_EQ(StyleSheet_ReloadIfChanged(kNewDocumentSettingsStringId, record, time), 0);
    EXPECT_NE(time, 0u);
    EXPECT_DOUBLE_EQ(record.settings[SVSettingId::BondLength].doubleValue, 1080);
    // The same fixture does set hasPrintRecord when it is read directly with
    // StyleSheet_ReadStream, so it is the reload that leaves the page setup out.
    EXPECT_FALSE(record.hasPrintRecord) << "default settings carry no page setup";

    // Unchanged: not read again.
    record.settings[SVSettingId::BondLength] = SVSettingValue::FromDouble(1);
    const uint64_t before = time;
    EXPECT_EQ(StyleSheet_ReloadIfChanged(kNewDocumentSettingsStringId, record, time), 0);
    EXPECT_EQ(time, before);
    // The 1 put into the record by hand serves as a marker: a second read of the file would have
    // brought back 1080.
    EXPECT_DOUBLE_EQ(record.settings[SVSettingId::BondLength].doubleValue, 1);

    // Deleted: the factory defaults, and the next new document takes them.
    DeleteFileA(File().c_str());
    // A failed reload still changes both arguments. The time returns to 0 and the bond length to
    // 450, so neither the marker 1 nor the file's 1080 stays behind.
    EXPECT_NE(StyleSheet_ReloadIfChanged(kNewDocumentSettingsStringId, record, time), 0);
    EXPECT_EQ(time, 0u);
    EXPECT_DOUBLE_EQ(record.settings[SVSettingId::BondLength].doubleValue, 450);

    WriteFile(Fixture("v22100-rich.svs"));
    // Document_DefaultSettingsFill gives access to the installed fill itself, so a copy is kept
    // here and assigned back once both documents exist.
    const DefaultSettingsFill previous = Document_DefaultSettingsFill();
    StyleSheet_InstallDocumentDefaults();
    // The file is present while this document is constructed and gone before the next one is. The
    // two therefore differ only if the defaults are looked up at each construction and not just
    // once at installation.
    auto fromFile = std::make_unique<Document>();
    DeleteFileA(File().c_str());
    auto fromFactory = std::make_unique<Document>();
    Document_DefaultSettingsFill() = previous;
    EXPECT_DOUBLE_EQ(fromFile->Setting(SVSettingId::BondLength).doubleValue, 1080);
    EXPECT_DOUBLE_EQ(fromFile->Page().margins[0], 360);
    EXPECT_DOUBLE_EQ(fromFactory->Setting(SVSettingId::BondLength).doubleValue, 450);
}

// These variables carry the answers of the two functions below, which the test installs in place
// of the file dialog and the front window query.
std::string g_chosenFile;
bool g_frontAfterDialog = true;
bool g_front = true;

// An empty path plays the user's cancel. The front window answer changes here, while the dialog is
// supposedly up, so a check made before the dialog sees true and one made afterwards sees
// g_frontAfterDialog.
OSErr ChooseTheFixture(VwFileSpec& chosen) {
    chosen.SetPath(g_chosenFile);
    g_front = g_frontAfterDialog; // the user may have brought another window to the front meanwhile
    return g_chosenFile.empty() ? userCanceledErr : noErr;
}

bool FrontAnswer(const Document*) {
    return g_front;
}

// "Apply Document Settings from > Other...": the chosen file's settings go to the document; a
// switch of the front window while the dialog was up applies nothing.
TEST_F(StyleSheetsTest, SettingsFromAChosenFile) {
    // The rows below that apply nothing expect 450, so new documents have to start from the
    // factory settings and not from the sheet which WriteFile puts into the items folder.
    docfix::FactorySettingsScope factory;
    const SettingsFileDialog savedDialog = StyleSheet_FileDialog();
    const FrontDocumentQuery savedFront = StyleSheet_IsFrontDocument();
    StyleSheet_FileDialog() = ChooseTheFixture;
    StyleSheet_IsFrontDocument() = FrontAnswer;
    WriteFile(Fixture("v22113-rich.svs"));

    // Only the first row may change the document. A switched front window is reported like a
    // cancel although the file is good, and a missing file gives -43 although the dialog itself
    // succeeded; in both cases the bond length stays at 450.
    struct Case {
        const char* name;
        std::string file;
        bool frontAfter;
        OSErr status;
        double bondLength;
    } cases[] = {
        {"applied", File(), true, 0, 1080},
        {"front window switched", File(), false, userCanceledErr, 450},
        {"cancelled", "", true, userCanceledErr, 450},
        {"missing file", folder_ + "none.svs", true, -43, 450},
    };
    for (const Case& c : cases) {
        Document document;
        g_chosenFile = c.file;
        // ChooseTheFixture overwrites this, and after the second row it is false. Without the
        // reset the later rows would start with the document already behind another window.
        g_front = true;
        g_frontAfterDialog = c.frontAfter;
        EXPECT_EQ(Document_ApplySettingsFromFile(&document, true), c.status) << c.name;
        EXPECT_DOUBLE_EQ(document.Setting(SVSettingId::BondLength).doubleValue, c.bondLength) << c.name;
    }
    // The loop uses EXPECT and not ASSERT, which would return from the test on failure and leave
    // the replaced functions installed for later tests.
    StyleSheet_FileDialog() = savedDialog;
    StyleSheet_IsFrontDocument() = savedFront;
}

// The same through the system's open dialog: its title asks for the document, its OK button reads
// "Apply", and the file the user types there is the one applied.
TEST_F(StyleSheetsTest, SettingsFromAFileChosenInTheSystemDialog) {
    using namespace dialog_user;
    docfix::FactorySettingsScope factory;
    WriteFile(Fixture("v22113-rich.svs"));
    char startFolder[MAX_PATH] = {};
    // The system's open dialog can change the current directory of the process, so the directory
    // is remembered here and set again after the dialog has closed.
    GetCurrentDirectoryA(MAX_PATH, startFolder);
    std::string title, okText;
    const std::string file = File();
    Document document;
    OSErr status = noErr;
    {
        // The script has to exist before the call below, because that call does not return until
        // the dialog is closed. The first step only records the title and the button text; they
        // are compared after the dialog is gone, so a wrong text cannot leave it open.
        DialogScript script({[&](HWND d) {
                                 title = TextOf(d);
                                 okText = TextOf(Control(d, IDOK));
                                 return TypeName(d, file), true;
                             },
                             Wait(2), [](HWND d) { return Click(Control(d, IDOK)), true; }});
        status = Document_ApplySettingsFromFile(&document, true);
    }
    SetCurrentDirectoryA(startFolder);
    EXPECT_EQ(status, noErr);
    EXPECT_EQ(title, "Please select the document whose settings you want to apply:");
    EXPECT_EQ(okText, "Apply");
    EXPECT_DOUBLE_EQ(document.Setting(SVSettingId::BondLength).doubleValue, 1080);
}

TEST(Locale, SeparatorsAndComparison) {
    // A kind of separator that is not known gives a blank and not an error, on either side of the
    // valid range.
    EXPECT_EQ(Locale_GetSeparatorChar(3), ' ');
    EXPECT_EQ(Locale_GetSeparatorChar(-1), ' ');
    EXPECT_NE(Locale_GetSeparatorChar(kDecimalSeparator), ' ');
    // Despite its name the function returns an order and not a truth value: 0 for equal strings, a
    // negative number when the first sorts earlier.
    EXPECT_EQ(Str_EqualNoCase("Units", "UNITS"), 0);
    // Compared by character code, "alpha" would come after "Beta" (97 against 66). The negative
    // result shows that case is ignored in the ordering too.
    EXPECT_LT(Str_EqualNoCase("alpha", "Beta"), 0);
    EXPECT_EQ(Str_EqualNoCase(nullptr, ""), 0);

    // A locale whose decimal separator is a comma (German, Germany).
    Locale_SetUserLocaleForTesting(MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT));
    EXPECT_EQ(Locale_GetSeparatorChar(kDecimalSeparator), ',');
    EXPECT_EQ(Locale_GetSeparatorChar(kThousandsSeparator), '.');
    // The locale set for testing is process-wide, so it is cleared before other tests run.
    Locale_SetUserLocaleForTesting(0);
}

class ApplySettingsTest : public editfix::EditingTest {
protected:
    ApplySettingsTest() { Page()->SetExtentRect(DRect{0, 0, 14400, 10800}); }
    UiRecorder ui;
    // This member refers to ui and so must be declared after it: members are constructed in the
    // order of declaration and destroyed in reverse, so ui outlives the recording.
    ScopedUiRecorder recording{ui};
};

// Clearing the settings first leaves the bond length as the only entry, so other settings cannot
// contribute to what a test observes.
SettingsRecord BondLengthRecord(double length) {
    SettingsRecord record;
    record.settings.clear();
    record.settings[SVSettingId::BondLength] = SVSettingValue::FromDouble(length);
    return record;
}

TEST_F(ApplySettingsTest, DoublingTheBondLengthScalesTheSelectionAsOneUndo) {
    // DPoint lists y before x, as the checks on position.y below show. This bond runs along y and
    // is 450 long.
    SVBond* bond = Bond(DPoint{3000, 2000}, DPoint{3450, 2000});
    SVAtom* a = bond->atom1;
    SVAtom* b = bond->atom2;
    // Closes the undo step of creating the bond. The single Undo at the end then takes back the
    // settings change and leaves the bond in place.
    doc.CommitPendingUndo();
    a->SetSelected(true);
    b->SetSelected(true);
    bond->SetSelected(true);

    SettingsRecord same = BondLengthRecord(450);
    doc.BeginUndoGroup();
    Document_ApplySettings(&doc, same, false, false, 0, 0);
    EXPECT_DOUBLE_EQ(a->position.y, 3000) << "an equal bond length moves nothing";
    EXPECT_DOUBLE_EQ(b->position.y, 3450);
    doc.CommitPendingUndo();

    SettingsRecord twice = BondLengthRecord(900);
    doc.BeginUndoGroup();
    Document_ApplySettings(&doc, twice, false, false, 0, 0);
    doc.CommitPendingUndo();
    // The distance between the atoms is checked, not their places: 450 scaled by 900 / 450 gives
    // 900, wherever the scaled selection is put.
    EXPECT_NEAR(b->position.y - a->position.y, 900, 1e-6);
    EXPECT_EQ(doc.UndoCode(), 225) << "\"Settings Change\"";
    doc.Undo();
    EXPECT_DOUBLE_EQ(a->position.y, 3000);
    EXPECT_DOUBLE_EQ(b->position.y, 3450);
}

// Label justification 6 stands for the justification that suits each atom: labels of atoms whose
// bonds leave on opposite sides come out differently.
TEST_F(ApplySettingsTest, JustificationSixSuitsEachAtom) {
    Text_InstallServices();
    SVBond* right = Bond(DPoint{1000, 1000}, DPoint{1000, 1450}); // bond leaves to the right
    SVBond* left = Bond(DPoint{3000, 1450}, DPoint{3000, 1000});  // bond leaves to the left
    std::vector<SVText*> labels;
    // atom1 is the left end of the first bond and the right end of the second, so the two labels
    // face opposite ways.
    for (SVAtom* atom : {right->atom1, left->atom1}) {
        SVAtomLabel* label = atom->CreateLabel(nullptr);
        ASSERT_NE(label, nullptr);
        label->SetText("OH");
        // The cast gives null when the label's object is not an SVText; the check on the next line
        // stops the test before such a pointer is used.
        labels.push_back(dynamic_cast<SVText*>(label->Object()));
        ASSERT_NE(labels.back(), nullptr);
        atom->SetSelected(true);
    }
    SettingsRecord best;
    best.settings.clear();
    best.settings[SVSettingId::LabelJustification] = SVSettingValue::FromInt(6);
    doc.BeginUndoGroup();
    Document_ApplySettings(&doc, best, false, false, 0, 0);
    // The expected value is worked out from the atom itself, so the test follows the alignment
    // rule instead of repeating its results.
    EXPECT_EQ(labels[0]->JustificationSetting(), Text_JustificationOf(right->atom1->ChooseLabelAlignment()));
    EXPECT_EQ(labels[1]->JustificationSetting(), Text_JustificationOf(left->atom1->ChooseLabelAlignment()));
    // Without this check, a rule that gave both atoms the same justification would pass as well.
    // The next line makes sure that 6 is resolved and not stored in the label.
    EXPECT_NE(labels[0]->JustificationSetting(), labels[1]->JustificationSetting());
    EXPECT_NE(labels[0]->JustificationSetting(), 6);
}

// With a colour table of fewer than 20 entries, objects outside the selection that use the old
// foreground colour keep it through a copy further down the table; with 20 or more, nothing moves.
TEST_F(ApplySettingsTest, UnselectedObjectsKeepTheOldForeground) {
    // 16 lies below the limit and 20 is the first size at which the table is left as it is.
    for (const int32_t entries : {16, 20}) {
        SCOPED_TRACE(entries);
        auto port = MakeOffscreen({0, 0, 8, 8});
        port->palette = Palette_New(entries, nullptr);
        for (int32_t i = 4; i < entries; ++i) // no entry repeats the black foreground
            ColorTable_SetEntry(port->palette->table, i, RGBColor{uint16_t(i * 1000), 0, 0});
        doc.SetPort(port.get());
        SVAtom* kept = Page()->CreateAtom(DPoint{1000, 1000}, nullptr, -1);
        SVAtom* chosen = Page()->CreateAtom(DPoint{1000, 2000}, nullptr, -1);
        kept->SetColor(3);
        chosen->SetColor(3);
        chosen->SetSelected(true);
        SettingsRecord red;
        red.settings.clear();
        red.foreground = RGBColor{65535, 0, 0};
        doc.BeginUndoGroup();
        Document_ApplySettings(&doc, red, true, true, 0, 0);
        // Taken from the palette after the call, so the checks see the table as the call left it.
        VwColorTable table = port->palette->table;
        RGBColor third;
        ColorTable_GetEntry(table, 3, third);
        EXPECT_EQ(third, (RGBColor{65535, 0, 0})) << "the document's foreground";
        if (entries < 20) {
            // With 16 entries the copy becomes entry 16, so the count rises to 17 and the
            // unselected atom changes from colour 3 to colour 16.
            EXPECT_EQ(ColorTable_GetCount(table), entries + 1);
            EXPECT_EQ(kept->GetColor(), entries) << "a copy of the old foreground";
        } else {
            EXPECT_EQ(ColorTable_GetCount(table), entries);
            // No copy is made here. The atom keeps index 3, and since that entry is now red, it
            // takes on the new foreground with the rest.
            EXPECT_EQ(kept->GetColor(), 3);
        }
        doc.CommitPendingUndo();
        chosen->SetSelected(false);
        // The document lets go of the port before the palette is disposed of, and the port's own
        // pointer is cleared afterwards, so neither is left with a palette that no longer exists.
        doc.SetPort(nullptr);
        Palette_Dispose(port->palette);
        port->palette = nullptr;
    }
}

// A selection as tall as the page, and one of no width: the placement divides by neither.
TEST_F(ApplySettingsTest, SelectionAsLargeAsThePageGetsFiniteCoordinates) {
    const DRect page = Page()->Extent();
    // Both ends have the same x, so the width is zero, and the length equals the page height, so
    // no room is left over in that direction.
    SVBond* tall = Bond(DPoint{page.top, page.left + 1000}, DPoint{page.bottom, page.left + 1000});
    for (SVObject* object : {static_cast<SVObject*>(tall), static_cast<SVObject*>(tall->atom1),
                             static_cast<SVObject*>(tall->atom2)})
        object->SetSelected(true);
    // The bond is as long as the page and has to come out at half of it, a factor of 0.5.
    SettingsRecord half = BondLengthRecord((page.bottom - page.top) / 2);
    doc.BeginUndoGroup();
    Document_ApplySettings(&doc, half, false, false, 0, 0);
    for (SVAtom* atom : {tall->atom1, tall->atom2}) {
        EXPECT_TRUE(std::isfinite(atom->position.x));
        EXPECT_TRUE(std::isfinite(atom->position.y));
    }
    EXPECT_NEAR(tall->atom2->position.y - tall->atom1->position.y, (page.bottom - page.top) / 2, 1e-6);
    EXPECT_TRUE(ui.events.empty()) << "half the page fits";

    // Twice the page does not: the alert, and the objects are scaled anyway.
    doc.CommitPendingUndo();
    // The bond is now half a page long, so reaching two page heights takes a factor of 4.
    SettingsRecord twice = BondLengthRecord(2 * (page.bottom - page.top));
    doc.BeginUndoGroup();
    Document_ApplySettings(&doc, twice, false, false, 0, 0);
    // This has to stop the test on failure, since the next line reads the first event.
    ASSERT_EQ(ui.events.size(), 1u);
    EXPECT_NE(ui.events[0].text.find("larger than the new Page Setup"), std::string::npos) << ui.events[0].text;
    EXPECT_NEAR(tall->atom2->position.y - tall->atom1->position.y, 2 * (page.bottom - page.top), 1e-6);
    EXPECT_TRUE(std::isfinite(tall->atom1->position.y));
}

} // namespace
