// The settings dialog of documents and objects, the preferences dialog and the change-settings
// question as a user meets them in the program's frame: tabs clicked, fields typed into, buttons
// pressed; the document, its undo stack and its window checked afterwards. Screenshots of the
// dialog and of the window are saved under the build folder (settings-shots).
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/AnalysisGraphics.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/DocumentPrinting.h"
#include "drawing/PrintRecord.h"
#include "drawing/tests/StandInPrinter.h"
#include "editing/commands/IndicatorDisplay.h"
#include "drawing/WindowFields.h"
#include "editing/tests/DocWindowTestSupport.h"
#include "framework/AppFrame.h"
#include "framework/ColorTable.h"
#include "framework/ResourceStrings.h"
#include "framework/TestSeams.h"
#include "framework/tests/WindowShot.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "graphics/SVObjectTag.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "settings/ChangeSettingsDialog.h"
#include "settings/Locale.h"
#include "settings/Preferences.h"
#include "settings/PreferencesDialog.h"
#include "settings/PropertyDialogs.h"
#include "settings/SettingsDialog.h"
#include "settings/tests/RegistryScope.h"
#include "palettes/toolbars/ObjSettingsColorBar.h"
#include "app/CommandRegistry.h"
#include "shell/SettingsDialogCommands.h"
#include "text/SVText.h"
#include "text/TextEditing.h"
#include "text/portable/NumberText.h"

namespace {

// --- What the user does in a dialog --------------------------------------------------------------

std::string Text(HWND dialog, int item) {
    char text[512] = {};
    GetDlgItemTextA(dialog, item, text, sizeof text);
    return text;
}

// The page window of the tab control that holds the item.
HWND PageOf(HWND dialog, int item) {
    std::vector<HWND> windows;
    Window_CollectDescendants(dialog, windows);
    for (HWND w : windows)
        if (GetDlgCtrlID(w) == item && GetParent(w) != dialog) return GetParent(w);
    return dialog;
}

HWND Item(HWND dialog, int item) { return GetDlgItem(PageOf(dialog, item), item); }
std::string Field(HWND dialog, int item) { return Text(PageOf(dialog, item), item); }

// A click of the mouse on the window's client point.
void ClickAt(HWND window, POINT p) {
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}

void ClickItem(HWND dialog, int item) { SendMessageA(Item(dialog, item), BM_CLICK, 0, 0); }

// A click on the tab's label in the strip.
void ClickTab(HWND dialog, int tabItem, int index) {
    HWND tab = GetDlgItem(dialog, tabItem);
    RECT r{};
    SendMessageA(tab, TCM_GETITEMRECT, WPARAM(index), LPARAM(&r));
    ClickAt(tab, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// The field's text is selected and the keys typed over it.
void Type(HWND dialog, int item, const std::string& keys) {
    HWND field = Item(dialog, item);
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, -1);
    SendMessageA(field, WM_CHAR, VK_BACK, 0);
    for (char c : keys) SendMessageA(field, WM_CHAR, static_cast<uint8_t>(c), 0);
}

std::vector<std::string> TabNames(HWND dialog, int tabItem) {
    HWND tab = GetDlgItem(dialog, tabItem);
    std::vector<std::string> names;
    const int count = int(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[64] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(tab, TCM_GETITEMA, WPARAM(i), LPARAM(&item));
        names.push_back(text);
    }
    return names;
}

int CurrentTab(HWND dialog, int tabItem) { return int(SendMessageA(GetDlgItem(dialog, tabItem), TCM_GETCURSEL, 0, 0)); }

// OK or Cancel pressed with the mouse once the script's other steps were handled.
void Press(HWND dialog, int item) { PostMessageA(GetDlgItem(dialog, item), BM_CLICK, 0, 0); }

double Parsed(const std::string& text, int32_t units) {
    double value = -1;
    EXPECT_TRUE(NumberText_Parse(text, units, value)) << text;
    return value;
}

void SaveDialogShot(HWND dialog, const std::string& name) {
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(Window_SavePng(Window_CapturePixels(dialog), SKELVANE_SETTINGS_SHOTS, name));
}

// --- The fixture ------------------------------------------------------------------------------

class SettingsDialogWindowTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { docwin::DestroyFrame(); }
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Vornhalt\\Skelvane");
        docwin::EnsureFrame();
        SettingsDialogCommands_Install();
        Text_InstallServices(); // the tags of bonds and brackets are texts
        Ui_SetRecorder(&recorder);
        savedUnits_ = Prefs_App().units;
        Prefs_App().units = 1; // inches
        savedTwips_ = App_TwipsPerPixel();
        App_SetTwipsPerPixel(15.0); // a 96-dpi screen
        Settings_LastDocumentTab() = Settings_LastObjectTab() = 0;
        Settings_LastLayoutPagePresent() = -1;
        Settings_DrawingPageUnitsChoice() = -1;
        document = docwin::NewWindow();
        ASSERT_NE(document, nullptr);
    }
    void TearDown() override {
        recorder.modalScripts.clear();
        docwin::CloseDocuments();
        docwin::Pump();
        App_SetTwipsPerPixel(savedTwips_);
        Prefs_App().units = savedUnits_;
        Ui_SetRecorder(nullptr);
    }
    // The script is the user's input; its last step presses OK or Cancel. Should the dialog stay
    // open after it (a failed check), Cancel follows, so that a failure never waits for ever.
    static std::function<void(HWND)> ThenCancel(std::function<void(HWND)> script) {
        return [script](HWND dialog) {
            script(dialog);
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        };
    }
    void Run(SettingsDialog& dialog, int32_t tab, std::function<void(HWND)> script) {
        recorder.modalScripts.push_back(ThenCancel(std::move(script)));
        dialog.RunModal(false, tab);
        docwin::Pump();
    }
    void Command(WPARAM id, std::function<void(HWND)> script) {
        recorder.modalScripts.push_back(ThenCancel(std::move(script)));
        SendMessageA(App_FramePort()->window, WM_COMMAND, id, 0);
        docwin::Pump();
        document->CommitPendingUndo(); // as the main loop does
    }
    void Select(const std::vector<SVObject*>& objects) {
        for (SVObject* object : document->CurrentDrawing()->Objects()) object->SetSelected(false);
        for (SVObject* object : objects) object->SetSelected(true);
        document->CurrentDrawing()->NoteSelectionChanged();
    }
    SVBond* Bond(DPoint from, DPoint to) {
        SVDrawing* drawing = document->CurrentDrawing();
        SVAtom* a = drawing->CreateAtom(from, nullptr, -1);
        SVAtom* b = drawing->CreateAtom(to, nullptr, -1);
        SVBond* bond = drawing->CreateBond(a, b, 1, 1, -1, -1, -1);
        document->CommitPendingUndo();
        return bond;
    }
    SVText* Caption(uint8_t face) {
        auto* text = new SVText(document->CurrentDrawing());
        document->CurrentDrawing()->AddObject(text);
        text->SetText("caption");
        text->SetStyleRuns({TextStyleRun{0, 3, 150.0, face, 3}});
        return text;
    }
    size_t Alerts() const { return recorder.Count(UiEvent::kAlert); }
    std::string LastAlert() const {
        for (auto e = recorder.events.rbegin(); e != recorder.events.rend(); ++e)
            if (e->kind == UiEvent::kAlert) return e->text;
        return {};
    }

    UiRecorder recorder;
    Document* document = nullptr;
    int8_t savedUnits_ = 1;
    double savedTwips_ = 15.0;
};

// A Letter sheet at 300 dots per inch with a quarter inch unprintable all round.
std::shared_ptr<PrintRecord> LetterAt300() {
    auto record = std::make_shared<PrintRecord>();
    PrintSetupValues& v = record->Values();
    v.horizontalResolution = v.verticalResolution = 300;
    v.paperRectSet = v.pageRectSet = true;
    v.paperRect = Rect{-75, -75, 3225, 2475};
    v.pageRect = Rect{0, 0, 3150, 2400};
    return record;
}

// --- 1. The dialog, its tabs and its undo ---------------------------------------------------------

TEST_F(SettingsDialogWindowTest, TabsFollowThePrinterAndTheVariantAndOkIsOneSettingsChange) {
    EXPECT_TRUE(CommandHandler_IsRegistered(kCmdDocumentSettings));
    EXPECT_TRUE(CommandHandler_IsRegistered(kCmdObjectSettings));
    EXPECT_TRUE(CommandHandler_IsRegistered(kCmdPreferences));
    printtest::StandInPrinter printer;
    document->SetSetting(SVSettingId::BondSpacing, SVSettingValue::FromDouble(0.12));
    const size_t depth = document->UndoDepth();

    std::vector<std::string> tabs;
    int openedOn = -1;
    Command(kCmdDocumentSettings, [&](HWND dialog) {
        tabs = TabNames(dialog, kSettingsTabItem);
        openedOn = CurrentTab(dialog, kSettingsTabItem);
        ClickTab(dialog, kSettingsTabItem, 2);
        EXPECT_TRUE(IsWindowVisible(Item(dialog, 312))) << "the Drawing page is in front";
        Type(dialog, 306, "20");
        SaveDialogShot(dialog, "settings-drawing");
        Press(dialog, kItemOK);
    });
    EXPECT_EQ(tabs, (std::vector<std::string>{"Layout", "Footer", "Drawing", "Captions", "Atom Labels", "Colors"}));
    EXPECT_EQ(openedOn, 0);
    EXPECT_DOUBLE_EQ(document->Setting(SVSettingId::BondSpacing).doubleValue, 0.20);
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "one undo group";
    EXPECT_EQ(document->UndoCode(), 225) << "Settings Change";

    // Without a printer the Layout tab goes and Drawing is still in front, one place earlier.
    printer.installed = false;
    Command(kCmdDocumentSettings, [&](HWND dialog) {
        tabs = TabNames(dialog, kSettingsTabItem);
        openedOn = CurrentTab(dialog, kSettingsTabItem);
        Press(dialog, kItemCancel);
    });
    EXPECT_EQ(tabs, (std::vector<std::string>{"Footer", "Drawing", "Captions", "Atom Labels", "Colors"}));
    EXPECT_EQ(openedOn, 1);
    printer.installed = true;
    Command(kCmdDocumentSettings, [&](HWND dialog) {
        openedOn = CurrentTab(dialog, kSettingsTabItem);
        Press(dialog, kItemCancel);
    });
    EXPECT_EQ(openedOn, 2) << "a printer again: Drawing at index 2";
    EXPECT_DOUBLE_EQ(document->Setting(SVSettingId::BondSpacing).doubleValue, 0.20) << "Cancel applies nothing";

    // The object variant: three tabs and the defaults box, checked and disabled with nothing selected.
    bool boxEnabled = true;
    int boxChecked = 0;
    std::string boxText;
    Command(kCmdObjectSettings, [&](HWND dialog) {
        tabs = TabNames(dialog, kSettingsTabItem);
        boxEnabled = IsWindowEnabled(GetDlgItem(dialog, kSettingsDefaultsItem));
        boxChecked = int(IsDlgButtonChecked(dialog, kSettingsDefaultsItem));
        boxText = Text(dialog, kSettingsDefaultsItem);
        Press(dialog, kItemCancel);
    });
    EXPECT_EQ(tabs, (std::vector<std::string>{"Drawing", "Captions", "Atom Labels"}));
    EXPECT_FALSE(boxEnabled);
    EXPECT_EQ(boxChecked, BST_CHECKED);
    EXPECT_EQ(boxText, "Set defaults for \"" + document->GetTitle().substr(0, 20) +
                           (document->GetTitle().size() > 20 ? "..." : "") + "\"");

    // Undo gives the spacing back and the window shows the document again.
    SendMessageA(App_FramePort()->window, WM_COMMAND, 48, 0);
    docwin::Pump();
    EXPECT_DOUBLE_EQ(document->Setting(SVSettingId::BondSpacing).doubleValue, 0.12);
}

TEST_F(SettingsDialogWindowTest, CancelAfterPageSetupPutsTheEarlierPageSetupBack) {
    printtest::StandInPrinter printer;
    // A document without a page setup has none again after Cancel.
    Document_SetPrintRecord(*document, nullptr);
    printer.answers.push_back(printtest::DialogAnswer{true, true});
    bool hadOneWhileOpen = false;
    Command(kCmdDocumentSettings, [&](HWND dialog) {
        hadOneWhileOpen = Document_GetPrintRecord(*document) != nullptr;
        ClickItem(dialog, 125);
        Press(dialog, kItemCancel);
    });
    EXPECT_TRUE(hadOneWhileOpen);
    EXPECT_EQ(printer.dialogsShown, 1);
    EXPECT_EQ(Document_GetPrintRecord(*document), nullptr);

    // One that had a portrait page setup keeps it, whatever Page Setup showed meanwhile.
    Document_SetPrintRecord(*document, LetterAt300());
    printer.answers.push_back(printtest::DialogAnswer{true, true});
    Command(kCmdDocumentSettings, [&](HWND dialog) {
        ClickItem(dialog, 125);
        Press(dialog, kItemCancel);
    });
    const std::shared_ptr<PrintRecord> after = Document_GetPrintRecord(*document);
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(after->IsLandscape());
    EXPECT_EQ(after->Values().horizontalResolution, 300);
    EXPECT_EQ(after->PaperRect().bottom, 3225);
}

// --- 2. The Layout page ---------------------------------------------------------------------------

TEST_F(SettingsDialogWindowTest, LayoutPageComputesTheSizeAndCorrectsWhatItWritesBack) {
    Document_SetPrintRecord(*document, LetterAt300());
    Document::PageLayout& page = document->Page();
    page.separatePages = 1;
    page.heightPages = page.widthPages = 1;
    for (double& margin : page.margins) margin = 720;
    {
        SettingsDialog dialog(false, document, true);
        std::string width, height;
        Run(dialog, 0, [&](HWND d) {
            width = Field(d, 108), height = Field(d, 106);
            EXPECT_FALSE(IsWindowEnabled(Item(d, 106))) << "Pages: the size follows from the paper";
            Type(d, 114, "2 cm"); // the unit typed wins over inches
            Type(d, 116, "-1");
            Type(d, 109, "0");
            Press(d, kItemOK);
        });
        EXPECT_NEAR(Parsed(width, 1), 10800, 0.5);
        EXPECT_NEAR(Parsed(height, 1), 14400, 0.5);
    }
    EXPECT_EQ(Alerts(), 0u) << LastAlert();
    EXPECT_NEAR(page.margins[1], 2 / 2.54 * 1440, 0.01) << "2 cm";
    EXPECT_EQ(page.margins[0], 720.0) << "a negative margin is written back as half an inch";
    EXPECT_EQ(page.heightPages, 1) << "no fewer than one page down";

    // Poster: an overlap of half the sheet or more is written back as none; while it is typed the
    // page counts never divide by zero.
    {
        SettingsDialog dialog(false, document, true);
        int32_t pagesDown = 0;
        double marginTop = 0;
        Run(dialog, 0, [&](HWND d) {
            ClickItem(d, 102);
            EXPECT_TRUE(IsWindowEnabled(Item(d, 123))) << "Poster: overlap, size and marks";
            EXPECT_FALSE(IsWindowEnabled(Item(d, 114)));
            Type(d, 123, "12 in");
            ClickItem(d, 124); // any hit computes the pages again
            pagesDown = dialog.Layout()->pagesDown;
            marginTop = dialog.Layout()->marginTop;
            Press(d, kItemOK);
        });
        EXPECT_GE(pagesDown, 1);
        EXPECT_TRUE(std::isfinite(marginTop));
    }
    EXPECT_EQ(page.separatePages, 0);
    EXPECT_EQ(page.pageOverlap, 0.0);
    EXPECT_EQ(page.printTrimMarks, 0) << "the box was clicked off";
}

// --- 3. The Drawing page --------------------------------------------------------------------------

TEST_F(SettingsDialogWindowTest, DrawingPageShowsAndTakesBondSpacingAndRefusesBadLengths) {
    document->SetSetting(SVSettingId::BondSpacing, SVSettingValue::FromDouble(0.12));
    document->SetSetting(SVSettingId::BondLength, SVSettingValue::FromDouble(450));
    document->SetSetting(SVSettingId::BoldWidth, SVSettingValue::FromDouble(60));
    {
        SettingsDialog dialog(false, document, false);
        std::string percent, absolute, afterPercent, afterAbsolute;
        int radio = 0;
        Run(dialog, 1, [&](HWND d) {
            percent = Field(d, 306), absolute = Field(d, 308);
            Type(d, 306, "20");
            afterPercent = Field(d, 308);
            Type(d, 308, "63 iu");
            afterAbsolute = Field(d, 306);
            radio = IsDlgButtonChecked(PageOf(d, 310), 310);
            Press(d, kItemOK);
        });
        EXPECT_EQ(percent, "12");
        EXPECT_NEAR(Parsed(absolute, 1), 54, 0.01);
        EXPECT_NEAR(Parsed(afterPercent, 1), 90, 0.01);
        EXPECT_EQ(afterAbsolute, "14");
        EXPECT_EQ(radio, BST_CHECKED);
    }
    EXPECT_DOUBLE_EQ(document->Setting(SVSettingId::BondSpacing).doubleValue, -63.0);

    // Lengths out of bounds are refused only when the initial value was within them.
    struct Case {
        int item;
        std::string typed;
        double initialLength, initialBold;
        int message;
    } cases[] = {
        {312, "3 pt", 600, 60, 643},   // 3 pt, initially 30 pt
        {312, "3 pt", 60, 60, 0},      // initially 3 pt already
        {314, "1 in", 450, 60, 639},   // 1 in, initially 60 twips
        {314, "1 in", 450, 1440, 0},   // initially 1 in already
        {314, "wide", 450, 60, 633},
    };
    for (const Case& c : cases) {
        document->SetSetting(SVSettingId::BondLength, SVSettingValue::FromDouble(c.initialLength));
        document->SetSetting(SVSettingId::BoldWidth, SVSettingValue::FromDouble(c.initialBold));
        const size_t before = Alerts();
        SettingsDialog dialog(false, document, false);
        bool stayedOpen = false;
        int front = -1;
        Run(dialog, 3, [&](HWND d) {
            ClickTab(d, kSettingsTabItem, 1);
            Type(d, c.item, c.typed);
            ClickTab(d, kSettingsTabItem, 3); // the Atom Labels page in front when OK is pressed
            SendMessageA(GetDlgItem(d, kItemOK), BM_CLICK, 0, 0);
            stayedOpen = IsWindow(d) && IsWindowVisible(d);
            front = CurrentTab(d, kSettingsTabItem);
            Press(d, kItemCancel);
        });
        if (c.message) {
            ASSERT_EQ(Alerts(), before + 1) << c.typed;
            std::string expected;
            EXPECT_EQ(LastAlert(), Rsrc_GetString(expected, int16_t(c.message), c.typed));
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(front, 1) << "the Drawing page comes to the front";
        } else {
            EXPECT_EQ(Alerts(), before) << c.typed << ": " << LastAlert();
        }
    }
}

// Document Settings with a structure selected: the new Fixed Length is the document's (the ring
// drawn next has it) and the selected bond takes it too; one Undo puts both back.
TEST_F(SettingsDialogWindowTest, DocumentSettingsWithASelectionChangeTheDocumentsBondLength) {
    printtest::StandInPrinter printer;
    document->SetSetting(SVSettingId::BondLength, SVSettingValue::FromDouble(450));
    SVBond* bond = Bond(DPoint{2000, 2000}, DPoint{2000, 2450});
    Select({bond, bond->atom1, bond->atom2});
    const size_t depth = document->UndoDepth();
    Command(kCmdDocumentSettings, [&](HWND dialog) {
        ClickTab(dialog, kSettingsTabItem, 2); // Layout, Footer, Drawing, ...
        Type(dialog, 312, "1.2 cm");
        Press(dialog, kItemOK);
    });
    const double length = 1.2 / 2.54 * 1440;
    const auto distance = [](const SVAtom* a, const SVAtom* b) {
        return std::hypot(a->position.x - b->position.x, a->position.y - b->position.y);
    };
    EXPECT_NEAR(document->Setting(SVSettingId::BondLength).doubleValue, length, 0.01);
    EXPECT_NEAR(distance(bond->atom1, bond->atom2), length, 0.5) << "the selected bond takes the length";
    EXPECT_EQ(document->UndoDepth(), depth + 1);

    // A hexagon clicked onto empty paper with the ring tool.
    document->UnselectAllQuietly();
    Document_SetTool(document, TypeToolRing, 6);
    const POINT at = docwin::ClientPoint(document, DPoint{4000, 4000});
    docwin::Drag(document->Port()->window, at, at);
    docwin::Pump();
    document->CommitPendingUndo();
    const auto& bonds = document->CurrentDrawing()->KindList(SVObjectKind::Bond);
    ASSERT_EQ(bonds.size(), 7u);
    for (SVObject* object : bonds) {
        const auto* ring = static_cast<const SVBond*>(object);
        if (ring == bond) continue;
        EXPECT_NEAR(distance(ring->atom1, ring->atom2), length, 0.5) << "the new ring's bond";
    }
    UpdateWindow(document->Port()->window);
    docwin::Pump();
    const WindowPixels shown = Window_CapturePixels(document->Port()->window);
    EXPECT_TRUE(Window_SavePng(shown, SKELVANE_SETTINGS_SHOTS, "document-settings-ring"));
    docwin::Show(document);
    EXPECT_EQ(shown.pixels, Window_CapturePixels(document->Port()->window).pixels)
        << "the window shows what a fresh redraw shows";

    SendMessageA(App_FramePort()->window, WM_COMMAND, 48, 0); // Undo: the ring
    docwin::Pump();
    document->CommitPendingUndo();
    SendMessageA(App_FramePort()->window, WM_COMMAND, 48, 0); // Undo: the settings
    docwin::Pump();
    document->CommitPendingUndo();
    EXPECT_DOUBLE_EQ(document->Setting(SVSettingId::BondLength).doubleValue, 450.0);
    EXPECT_NEAR(distance(bond->atom1, bond->atom2), 450.0, 0.5);
}

TEST_F(SettingsDialogWindowTest, AMixedIndicatorBoxSetOffIsWrittenAsOffForTheSelection) {
    SVBond* bond = Bond(DPoint{2000, 2000}, DPoint{2000, 2600});
    SVAtom* a = bond->atom1;
    SVAtom* b = bond->atom2;
    a->SetSetting(SVSettingId::ShowAtomQuery, SVSettingValue::FromInt(1));
    b->SetSetting(SVSettingId::ShowAtomQuery, SVSettingValue::FromInt(0));
    Select({a, b});
    ASSERT_GT(Document_Selection(document)->CountMembers(), 0);
    SettingsDialog dialog(true, document, false);
    int shown = -1;
    Run(dialog, 0, [&](HWND d) {
        shown = IsDlgButtonChecked(PageOf(d, 325), 325);
        ClickItem(d, 325); // mixed -> off
        Press(d, kItemOK);
    });
    EXPECT_EQ(shown, BST_INDETERMINATE);
    EXPECT_EQ(a->GetSetting(SVSettingId::ShowAtomQuery).intValue, 0);
    EXPECT_EQ(b->GetSetting(SVSettingId::ShowAtomQuery).intValue, 0);
}

// The object variant's Drawing page holds the "Colors" palette: it shows the selected bond's
// colour, a click on red there and OK colour the bond and its atom's label red in one undo step,
// and Undo gives the black back, on the screen as in the document.
TEST_F(SettingsDialogWindowTest, TheObjectDrawingPagesColourBarShowsAndGivesTheSelectionsColour) {
    ObjSettingsColorBar_Register();
    struct Unregister {
        ~Unregister() { Settings_ColourBarMaker() = nullptr; }
    } unregister;
    SVBond* bond = Bond(DPoint{2000, 2000}, DPoint{2000, 3200});
    ASSERT_NE(bond->atom2->CreateLabel(nullptr), nullptr);
    auto* label = dynamic_cast<SVText*>(bond->atom2->Label());
    ASSERT_NE(label, nullptr);
    label->SetText("OH");
    document->CommitPendingUndo();
    Select({bond, bond->atom1, bond->atom2});
    const auto labelColours = [&] {
        std::vector<int16_t> colours;
        for (const TextStyleRun& run : label->StyleRuns()) colours.push_back(run.color);
        return colours;
    };
    const std::vector<int16_t> labelBefore = labelColours();
    const size_t depth = document->UndoDepth();
    const auto drawnRed = [&] {
        HWND window = document->Port()->window;
        document->DropOffscreenPort();
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        docwin::Pump();
        const WindowPixels shot = Window_CapturePixels(window);
        const POINT middle = docwin::ClientPoint(document, DPoint{2000, 2600});
        for (int dy = -2; dy <= 2; ++dy) {
            const uint32_t c = shot.pixels[static_cast<size_t>(middle.y + dy) * shot.width + middle.x];
            if (((c >> 16) & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) < 0x40 && (c & 0xFF) < 0x40) return true;
        }
        return false;
    };
    SettingsDialog dialog(true, document, false);
    bool onThePage = false;
    int32_t shownItem = -1;
    Run(dialog, 0, [&](HWND d) {
        ObjSettingsColorBar* bar = nullptr;
        for (VwToolBar* palette : Palette_All())
            if (auto* found = dynamic_cast<ObjSettingsColorBar*>(palette)) bar = found;
        if (!bar) return;
        onThePage = GetParent(bar->Window()) == PageOf(d, 312) && IsWindowVisible(bar->Window());
        shownItem = bar->ChosenItem();
        if (IsDlgButtonChecked(d, kSettingsDefaultsItem) == BST_CHECKED) ClickItem(d, kSettingsDefaultsItem);
        HWND red = bar->ItemWindow(11501);
        RECT r{};
        GetClientRect(red, &r);
        SendMessageA(red, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right / 2, r.bottom / 2));
        SendMessageA(red, WM_LBUTTONUP, 0, MAKELPARAM(r.right / 2, r.bottom / 2));
        docwin::Pump();
        SaveDialogShot(d, "object-settings-colour-bar");
        Press(d, kItemOK);
    });
    document->CommitPendingUndo();
    EXPECT_TRUE(onThePage) << "the bar sits in the Drawing page";
    RGBColor black{0, 0, 0};
    EXPECT_EQ(shownItem, ColorBar_FixedItemOf(black)) << "the bond's colour is shown";
    RGBColor red, drawn;
    ASSERT_TRUE(ColorBar_FixedColorOf(11501, red));
    EXPECT_EQ(Palette_GetEntry(document->Port()->palette, bond->GetColor(), drawn), red);
    for (int16_t colour : labelColours()) EXPECT_EQ(colour, bond->GetColor()) << "the label takes the colour too";
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "one undo step";
    EXPECT_TRUE(drawnRed());
    document->Undo();
    EXPECT_EQ(bond->GetColor(), 3) << "the foreground colour again";
    EXPECT_EQ(labelColours(), labelBefore);
    EXPECT_FALSE(drawnRed());
}

// With the document's own colours in the bar as well (two rows of them, and the four rows it
// can hold), the whole "Colors" bar, its "Other..." button and its lower edge lie inside the
// Drawing page: its lower part was cut off at the page's bottom.
TEST_F(SettingsDialogWindowTest, TheObjectDrawingPageHasRoomForTheWholeColourBar) {
    ObjSettingsColorBar_Register();
    struct Unregister {
        ~Unregister() { Settings_ColourBarMaker() = nullptr; }
    } unregister;
    SVBond* bond = Bond(DPoint{2000, 2000}, DPoint{2000, 3200});
    document->CommitPendingUndo();
    Select({bond, bond->atom1, bond->atom2});
    VwPalette* table = document->Port()->palette;
    ASSERT_NE(table, nullptr);
    const int32_t first = Palette_GetCount(table);
    for (int32_t own : {6, 16}) {
        Palette_Resize(table, first + own);
        for (int32_t i = 0; i < own; ++i)
            Palette_SetEntry(table, first + i, RGBColor{static_cast<uint16_t>(0x1000 + i * 0x0900), 0x2345, static_cast<uint16_t>(0x8000 - i * 0x0400)});
        RECT page{}, bar{}, other{};
        bool found = false;
        Command(224, [&](HWND d) {
            ObjSettingsColorBar* colours = nullptr;
            for (VwToolBar* palette : Palette_All())
                if (auto* c = dynamic_cast<ObjSettingsColorBar*>(palette)) colours = c;
            if (!colours || !IsWindowVisible(colours->Window())) return;
            found = true;
            HWND drawingPage = GetParent(colours->Window());
            GetClientRect(drawingPage, &page);
            MapWindowPoints(drawingPage, nullptr, reinterpret_cast<POINT*>(&page), 2);
            GetWindowRect(colours->Window(), &bar);
            GetWindowRect(colours->ItemWindow(11526), &other);
            SaveDialogShot(d, "object-settings-colour-bar-" + std::to_string(own));
            PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
        });
        ASSERT_TRUE(found) << own << " colours of its own: no bar on the page";
        EXPECT_LE(bar.bottom, page.bottom) << own << " colours of its own: the bar's lower edge is cut off";
        EXPECT_LE(other.bottom, page.bottom) << own;
        EXPECT_GT(other.bottom, other.top) << own;
    }
    Palette_Resize(table, first);
}

// --- 4. The font pages ----------------------------------------------------------------------------

TEST_F(SettingsDialogWindowTest, FontPagesShowSizesInPointsAndKeepMixedStyles) {
    document->SetSetting(SVSettingId::LabelSize, SVSettingValue::FromDouble(150));
    document->SetSetting(SVSettingId::LabelFace, SVSettingValue::FromInt(96));
    {
        SettingsDialog dialog(false, document, false);
        std::string size;
        int formula = 0, sizeEntry = -1, bold = -1;
        SettingsRecord collected;
        uint8_t keep = 0;
        Run(dialog, 3, [&](HWND d) {
            HWND labels = dialog.Labels()->Window();
            size = Text(labels, 405);
            formula = IsDlgButtonChecked(labels, 417);
            bold = IsDlgButtonChecked(labels, 408);
            SetFocus(GetDlgItem(labels, 405));
            SendMessageA(GetDlgItem(labels, 405), EM_SETSEL, 0, -1);
            for (char c : std::string("11")) SendMessageA(GetDlgItem(labels, 405), WM_CHAR, c, 0);
            sizeEntry = int(SendMessageA(GetDlgItem(labels, 406), LB_GETCURSEL, 0, 0));
            dialog.Labels()->Collect(collected, false, keep);
            SendMessageA(GetDlgItem(labels, 405), EM_SETSEL, 0, -1);
            for (char c : std::string("12")) SendMessageA(GetDlgItem(labels, 405), WM_CHAR, c, 0);
            Press(d, kItemOK);
        });
        EXPECT_EQ(size, "10") << "150 twips at 15 twips a pixel";
        EXPECT_EQ(formula, BST_CHECKED);
        EXPECT_EQ(bold, BST_UNCHECKED);
        EXPECT_EQ(sizeEntry, 0) << "11 is not in the list: the entry 9, the first not less as text";
        EXPECT_EQ(collected.settings[SVSettingId::LabelFace].intValue, 0);
        EXPECT_EQ(keep, 96) << "the baseline style stays each label's";
    }
    EXPECT_DOUBLE_EQ(document->Setting(SVSettingId::LabelSize).doubleValue, 180.0);
    EXPECT_EQ(document->Setting(SVSettingId::LabelFace).intValue, 96);

    // Two captions, one bold: Bold shows mixed, stays mixed, and each keeps its own; the new size
    // goes to both.
    SVText* bold = Caption(1);
    SVText* plain = Caption(0);
    Select({bold, plain});
    SettingsDialog dialog(true, document, false);
    int shown = -1;
    Run(dialog, 1, [&](HWND d) {
        HWND captions = dialog.Captions()->Window();
        shown = IsDlgButtonChecked(captions, 408);
        Type(d, 405, "14");
        Press(d, kItemOK);
    });
    EXPECT_EQ(shown, BST_INDETERMINATE);
    ASSERT_FALSE(bold->StyleRuns().empty());
    ASSERT_FALSE(plain->StyleRuns().empty());
    EXPECT_EQ(bold->StyleRuns()[0].face & 1, 1);
    EXPECT_EQ(plain->StyleRuns()[0].face & 1, 0);
    EXPECT_DOUBLE_EQ(bold->StyleRuns()[0].size, 210.0);
    EXPECT_DOUBLE_EQ(plain->StyleRuns()[0].size, 210.0);
}

// A caption being edited, "bold" bold and "plain" plain, its characters selected with the arrow
// keys (Shift held) in the document window: the Captions page shows the style of the selected
// characters only.
TEST_F(SettingsDialogWindowTest, TheCaptionsPageShowsTheStyleOfTheCharactersSelectedInTheEditedText) {
    auto* caption = new SVText(document->CurrentDrawing());
    document->CurrentDrawing()->AddObject(caption);
    caption->SetText("boldplain");
    caption->SetStyleRuns({TextStyleRun{0, 3, 150.0, 1, 3}, TextStyleRun{4, 3, 150.0, 0, 3}});
    document->CommitPendingUndo();
    docwin::Show(document);
    Text_BeginEdit(caption);
    ASSERT_EQ(document->ActiveText(), caption);
    HWND window = document->Port()->window;
    const auto key = [&](WPARAM virtualKey, bool shift) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        SendMessageA(window, WM_KEYDOWN, virtualKey, 1);
        SendMessageA(window, WM_KEYUP, virtualKey, 0xC0000001);
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    };
    struct Case {
        const char* selected;
        int from, count; // characters from the start, then selected with Shift+Right
        UINT bold;
    } const cases[] = {
        {"bold", 0, 4, BST_CHECKED},
        {"plain", 4, 5, BST_UNCHECKED},
        {"dpl", 3, 3, BST_INDETERMINATE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        key(VK_HOME, false);
        for (int i = 0; i < c.from; ++i)
            key(VK_RIGHT, false);
        for (int i = 0; i < c.count; ++i)
            key(VK_RIGHT, true);
        Ter* engine = Document_TextEngine(document);
        ASSERT_NE(engine, nullptr);
        ASSERT_EQ(engine->SelectionEnd() - engine->SelectionStart(), c.count);
        SettingsDialog dialog(true, document, false);
        UINT shown = 99;
        Run(dialog, 1, [&](HWND) { shown = IsDlgButtonChecked(dialog.Captions()->Window(), 408); });
        EXPECT_EQ(shown, c.bold);
    }
    Document_EndTextEditing(document);
}

// --- 5. The Colors page ---------------------------------------------------------------------------

class SettingsColorsWindowTest : public SettingsDialogWindowTest {
protected:
    void SetUp() override {
        SettingsDialogWindowTest::SetUp();
        if (HasFatalFailure()) return;
        palette = document->Port()->palette;
        ASSERT_NE(palette, nullptr);
        SetTable(6);
    }
    // Entries 0 and 1 black and white, 2 white, 3 black, then distinct colours.
    void SetTable(int count) {
        VwColorTable table = ColorTable_New(count);
        const RGBColor fixed[] = {{0, 0, 0}, {65535, 65535, 65535}, {65535, 65535, 65535}, {0, 0, 0}};
        for (int i = 0; i < count; ++i)
            ColorTable_SetEntry(table, i, i < 4 ? fixed[i] : RGBColor{uint16_t(i * 2500), uint16_t(30000), uint16_t(65535 - i * 2500)});
        Palette_SetColorTable(table, palette);
        ColorTable_Dispose(table);
    }
    RGBColor Entry(int index) {
        RGBColor c;
        return Palette_GetEntry(palette, index, c);
    }
    // A click of the mouse in the middle of the swatch.
    static void ClickSwatch(HWND dialog, int item) {
        HWND swatch = Item(dialog, item);
        RECT r{};
        GetWindowRect(swatch, &r);
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ScreenToClient(swatch, &p);
        ClickAt(swatch, p);
    }
    VwPalette* palette = nullptr;
};

TEST_F(SettingsColorsWindowTest, RemovingAColourMovesTheObjectsAndUndoGivesBothBack) {
    SVBond* fourth = Bond(DPoint{2000, 2000}, DPoint{2000, 2600});
    SVBond* fifth = Bond(DPoint{3000, 2000}, DPoint{3000, 2600});
    fourth->SetColor(4);
    fifth->SetColor(5);
    document->CommitPendingUndo();
    const RGBColor five = Entry(5);
    const int tab = 4; // no printer page: Footer, Drawing, Captions, Atom Labels, Colors
    {
        SettingsDialog dialog(false, document, false);
        std::vector<bool> shown;
        std::string setText;
        bool removeEnabledOnBackground = true;
        int selectedAfterLast = -1;
        Run(dialog, tab, [&](HWND d) {
            removeEnabledOnBackground = IsWindowEnabled(Item(d, 602));
            SaveDialogShot(d, "settings-colors");
            const WindowPixels shot = Window_CapturePixels(dialog.Colors()->Window());
            for (int item = 604; item <= 609; ++item) {
                RECT r{};
                dialog.Colors()->GetItemRect(r, item);
                const uint32_t centre = shot.pixels[size_t((r.top + r.bottom) / 2) * shot.width + (r.left + r.right) / 2];
                shown.push_back(centre != shot.pixels[size_t(r.top) * shot.width + r.left]);
            }
            ClickSwatch(d, 607); // the last entry
            ClickItem(d, 602);
            selectedAfterLast = dialog.Colors()->Selected();
            Press(d, kItemCancel);
        });
        EXPECT_FALSE(removeEnabledOnBackground) << "the background cannot be removed";
        EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true, false, false}))
            << "swatches 604 to 607 show entries 2 to 5, framed";
        EXPECT_EQ(selectedAfterLast, 4);
    }
    EXPECT_EQ(Palette_GetCount(palette), 6) << "Cancel leaves the table";

    {
        SettingsDialog dialog(false, document, false);
        Run(dialog, tab, [&](HWND d) {
            ClickSwatch(d, 606); // entry 4
            ClickItem(d, 602);
            Press(d, kItemOK);
        });
    }
    document->CommitPendingUndo();
    EXPECT_EQ(Palette_GetCount(palette), 5);
    EXPECT_EQ(fourth->GetColor(), 3) << "the removed colour's objects take the foreground";
    EXPECT_EQ(fifth->GetColor(), 4);
    EXPECT_EQ(Entry(4), five);
    // The window repaints itself in the new colours: what it shows is a fresh redraw's image.
    HWND window = document->Port()->window;
    UpdateWindow(window);
    docwin::Pump();
    const WindowPixels painted = Window_CapturePixels(window);
    docwin::Show(document);
    const WindowPixels redrawn = Window_CapturePixels(window);
    EXPECT_TRUE(painted.pixels == redrawn.pixels) << "the window matches a fresh redraw";
    EXPECT_TRUE(Window_SavePng(redrawn, SKELVANE_SETTINGS_SHOTS, "settings-colors-removed"));

    document->Undo();
    EXPECT_EQ(Palette_GetCount(palette), 6) << "the old table";
    EXPECT_EQ(fourth->GetColor(), 4) << "and the objects' former colours";
    EXPECT_EQ(fifth->GetColor(), 5);
}

TEST_F(SettingsColorsWindowTest, NewAndSetColourKeepTheTableWhenCancelledOrDuplicated) {
    const RGBColor four = Entry(4);
    {
        SettingsDialog dialog(false, document, false);
        int countAfterCancel = 0, selectedAfterCancel = 0;
        std::string setText;
        Run(dialog, 4, [&](HWND d) {
            ClickSwatch(d, 606);
            setText = Text(dialog.Colors()->Window(), 603);
            ClickItem(d, 601); // the chooser is cancelled: no colour queued
            countAfterCancel = dialog.Colors()->Count();
            selectedAfterCancel = dialog.Colors()->Selected();
            recorder.chosenColors.push_back(Entry(3)); // the foreground's colour
            ClickItem(d, 603);
            Press(d, kItemOK);
        });
        EXPECT_EQ(setText, "&Set Other Color #1...");
        EXPECT_EQ(countAfterCancel, 6);
        EXPECT_EQ(selectedAfterCancel, 4);
    }
    EXPECT_EQ(recorder.Count(UiEvent::kBeep), 1u) << "a colour of another entry";
    EXPECT_EQ(Entry(4), four);

    SetTable(24);
    SettingsDialog dialog(false, document, false);
    bool newEnabled = true;
    Run(dialog, 4, [&](HWND d) {
        newEnabled = IsWindowEnabled(Item(d, 601));
        Press(d, kItemCancel);
    });
    EXPECT_FALSE(newEnabled) << "24 entries";
}

// --- 6. Preferences -------------------------------------------------------------------------------

class PreferencesDialogWindowTest : public SettingsDialogWindowTest {
protected:
    void SetUp() override {
        SettingsDialogWindowTest::SetUp();
        saved = Prefs_App();
        Preferences_LastPage() = 0;
        // An items folder that holds the isotopes table.
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        items = std::string(temp) + "settings_tests items";
        CreateDirectoryA(items.c_str(), nullptr);
        ASSERT_TRUE(CopyFileA(SKELVANE_ISOTOPES_TABLE, (items + "\\Isotopes Table.txt").c_str(), FALSE));
        Prefs_App().itemsPath = items;
    }
    void TearDown() override {
        Prefs_App() = saved;
        DeleteFileA((items + "\\Isotopes Table.txt").c_str());
        RemoveDirectoryA(items.c_str());
        Locale_SetUserLocaleForTesting(0);
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Vornhalt\\Skelvane");
        SettingsDialogWindowTest::TearDown();
    }
    AppPreferences saved;
    std::string items;
};

TEST_F(PreferencesDialogWindowTest, UseDefaultsShowsTheLocalesDefaultsAndCancelKeepsEverything) {
    Locale_SetUserLocaleForTesting(0x0407); // German: metric
    Prefs_App().units = 3;
    Prefs_App().tolerance = 9;
    Prefs_App().tiffResolution = 144;
    Prefs_App().warningsToShow = 3;
    std::string units, tolerance;
    Command(kCmdPreferences, [&](HWND d) {
        ClickItem(d, kPreferencesDefaultsItem);
        units = Text(PageOf(d, 101), 101);
        tolerance = Text(PageOf(d, 102), 102);
        SaveDialogShot(d, "preferences-defaults");
        Press(d, kItemCancel);
    });
    EXPECT_EQ(units, "cm");
    EXPECT_EQ(tolerance, "5");
    EXPECT_EQ(Prefs_App().units, 3) << "Cancel applies nothing";
    EXPECT_EQ(Prefs_App().tolerance, 9);
    EXPECT_EQ(Prefs_App().tiffResolution, 144);
    EXPECT_EQ(Prefs_App().warningsToShow, 3u);

    // Use Defaults then OK stores them, except what Use Defaults leaves alone.
    Command(kCmdPreferences, [&](HWND d) {
        ClickItem(d, kPreferencesDefaultsItem);
        Type(d, kPreferencesItemsFolderItem, items);
        Press(d, kItemOK);
    });
    EXPECT_EQ(Prefs_App().units, 2);
    EXPECT_EQ(Prefs_App().tolerance, 5);
    EXPECT_EQ(Prefs_App().tiffResolution, 144);
    DWORD stored = 0;
    EXPECT_TRUE(prefstest::QueryUser("General", "Tolerance", nullptr, &stored)) << "written to the registry";
    EXPECT_EQ(stored, 5u);
}

TEST_F(PreferencesDialogWindowTest, AFolderWithoutTheItemsIsRefusedAndTheDialogRemembersItsPage) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "settings_tests empty items";
    CreateDirectoryA(folder.c_str(), nullptr);
    std::string restored;
    bool open = false;
    Command(kCmdPreferences, [&](HWND d) {
        ClickTab(d, kPreferencesTabItem, 2);
        Type(d, kPreferencesItemsFolderItem, folder);
        SendMessageA(GetDlgItem(d, kItemOK), BM_CLICK, 0, 0);
        open = IsWindowVisible(d) != 0;
        restored = Text(PageOf(d, kPreferencesItemsFolderItem), kPreferencesItemsFolderItem);
        Press(d, kItemCancel);
    });
    RemoveDirectoryA(folder.c_str());
    EXPECT_EQ(LastAlert(), folder + " is not a valid sv items directory.");
    EXPECT_TRUE(open);
    EXPECT_EQ(restored, items);
    EXPECT_EQ(Prefs_App().itemsPath, items);
    EXPECT_EQ(Preferences_LastPage(), 0) << "Cancel remembers no page";

    // OK on the Display page: the next opening shows Display.
    Prefs_App().tolerance = 0; // typed values out of the arrows' range are kept within it
    int reopened = -1;
    Command(kCmdPreferences, [&](HWND d) {
        ClickTab(d, kPreferencesTabItem, 1);
        Press(d, kItemOK);
    });
    Command(kCmdPreferences, [&](HWND d) {
        reopened = CurrentTab(d, kPreferencesTabItem);
        Press(d, kItemCancel);
    });
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(Prefs_App().tolerance, 1);
    EXPECT_FALSE(prefstest::QueryUser("General", "Preferences Page")) << "the page is not kept past the run";
}

// A new unit redraws the windows that show lengths in it: each window whose own rulers or
// cross-hair are shown, and no other.
TEST_F(PreferencesDialogWindowTest, NewUnitsRedrawTheWindowsThatShowRulersOrTheCrossHair) {
    struct Case {
        const char* what;
        bool rulers, crossHair, redrawn;
    };
    const Case cases[] = {
        {"rulers", true, false, true},
        {"cross-hair", false, true, true},
        {"neither", false, false, false},
    };
    // The window checked is behind another, whose rulers and cross-hair are hidden (the menus copy
    // the front window's flags into the preferences).
    Document* front = docwin::NewWindow();
    ASSERT_NE(front, nullptr);
    Document_WindowFields(front)->rulers = Document_WindowFields(front)->crossHair = false;
    HWND window = document->Port()->window;
    int32_t entry = 1; // centimetres, then inches again, ...
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document_WindowFields(document)->rulers = c.rulers;
        Document_WindowFields(document)->crossHair = c.crossHair;
        docwin::Pump();
        bool invalid = false;
        Command(kCmdPreferences, [&](HWND d) {
            HWND page = PageOf(d, 101);
            HWND list = GetDlgItem(page, 101);
            SendMessageA(list, CB_SETCURSEL, WPARAM(entry), 0);
            SendMessageA(page, WM_COMMAND, MAKEWPARAM(101, CBN_SELENDOK), LPARAM(list));
            // What OK marks for drawing again, before the dialog's own window leaves the screen.
            ValidateRect(window, nullptr);
            SendMessageA(GetDlgItem(d, kItemOK), BM_CLICK, 0, 0);
            RECT pending{}, client{};
            GetClientRect(window, &client);
            invalid = GetUpdateRect(window, &pending, FALSE) && EqualRect(&pending, &client);
        });
        EXPECT_EQ(Prefs_App().units, entry + 1) << "the new unit is taken";
        EXPECT_EQ(invalid, c.redrawn);
        entry = entry == 1 ? 0 : 1;
    }
}

// --- 7. The change-settings question ---------------------------------------------------------------

TEST_F(SettingsDialogWindowTest, ReturnChangesTheSettingsAndAnEmptyTitleLeavesEmptyQuotes) {
    std::string first, third;
    recorder.modalScripts.push_back([&](HWND d) {
        first = Text(d, 5);
        third = Text(d, 3);
        SaveDialogShot(d, "change-settings");
        PostMessageA(d, WM_CHAR, '\r', 0);
    });
    EXPECT_TRUE(ChangeSettingsDialog_AskForPaste("", ""));
    EXPECT_EQ(first, "The settings for the Skelvane Quellon drawing being pasted are different from the settings of "
                     "the document \"\".");
    EXPECT_EQ(third, "");
    recorder.modalScripts.push_back([](HWND d) { PostMessageA(d, WM_CHAR, 27, 0); });
    EXPECT_FALSE(ChangeSettingsDialog_AskForPaste("Doc", "")) << "Escape changes nothing";
    recorder.modalScripts.push_back([](HWND d) { Press(d, kKeepSettingsItem); });
    EXPECT_FALSE(ChangeSettingsDialog_AskForPaste("Doc", ""));
}

} // namespace

// --- Atom and bond properties ----------------------------------------------------------------------

namespace {

// The user picks the entry of a drop-down list (-1: no entry).
void Choose(HWND dialog, int item, int entry) {
    HWND list = GetDlgItem(dialog, item);
    SendMessageA(list, CB_SETCURSEL, WPARAM(entry), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(item, CBN_SELENDOK), LPARAM(list));
}

int Shown(HWND dialog, int item) { return int(SendMessageA(GetDlgItem(dialog, item), CB_GETCURSEL, 0, 0)); }

} // namespace

TEST_F(SettingsDialogWindowTest, AtomPropertiesShowWhatTheAtomsShareAndChangeOnlyWhatDiffers) {
    EXPECT_TRUE(CommandHandler_IsRegistered(kCmdAtomProperties));
    SVBond* bond = Bond(DPoint{2000, 2000}, DPoint{2000, 2600});
    SVAtom* a = bond->atom1;
    SVAtom* b = bond->atom2;
    a->substituentMode = b->substituentMode = 3; // "Exactly"
    a->substituentCount = 2;
    b->substituentCount = 3;
    Select({a, b});

    // Exactly 2 and Exactly 3: no entry, the count disabled; OK without a change posts nothing.
    int substituents = 0;
    bool countEnabled = true;
    const size_t depth = document->UndoDepth();
    Command(kCmdAtomProperties, [&](HWND d) {
        substituents = Shown(d, 4);
        countEnabled = IsWindowEnabled(GetDlgItem(d, 5));
        Press(d, kItemOK);
    });
    EXPECT_EQ(substituents, -1);
    EXPECT_FALSE(countEnabled);
    EXPECT_EQ(a->substituentCount, 2);
    EXPECT_EQ(b->substituentCount, 3);
    EXPECT_EQ(document->UndoDepth(), depth) << "no change, no undo record";

    // "As drawn" is stored as 1 and shown again.
    int ringShown = -1;
    Command(kCmdAtomProperties, [&](HWND d) {
        Choose(d, 8, 2);
        Press(d, kItemOK);
    });
    EXPECT_EQ(a->ringBondCount, 1);
    EXPECT_EQ(b->ringBondCount, 1);
    EXPECT_EQ(document->UndoCode(), 213) << "Atom Properties";
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "one group for both atoms";
    Command(kCmdAtomProperties, [&](HWND d) {
        ringShown = Shown(d, 8);
        Press(d, kItemCancel);
    });
    EXPECT_EQ(ringShown, 2);

    // "Up to" with a typed count of 300: kept within the arrows' 0 to 15.
    Command(kCmdAtomProperties, [&](HWND d) {
        Choose(d, 4, 2);
        countEnabled = IsWindowEnabled(GetDlgItem(d, 5));
        Type(d, 5, "300");
        Press(d, kItemOK);
    });
    EXPECT_TRUE(countEnabled);
    EXPECT_EQ(a->substituentMode, 2);
    EXPECT_EQ(a->substituentCount, 15);

    // Use Defaults: Unspecified, Allowed, Any (-1) and the first entry of the others.
    a->unsaturation = 2;
    b->reactionStereo = 1;
    Command(kCmdAtomProperties, [&](HWND d) {
        ClickItem(d, kPropertiesDefaultsItem);
        countEnabled = IsWindowEnabled(GetDlgItem(d, 5));
        Press(d, kItemOK);
    });
    EXPECT_FALSE(countEnabled);
    for (SVAtom* atom : {a, b}) {
        EXPECT_EQ(atom->substituentMode, 0);
        EXPECT_EQ(atom->implicitHydrogens, 1);
        EXPECT_EQ(atom->ringBondCount, -1);
        EXPECT_EQ(atom->unsaturation, 0);
        EXPECT_EQ(atom->reactionStereo, 0);
    }
    SendMessageA(App_FramePort()->window, WM_COMMAND, 48, 0); // Undo
    docwin::Pump();
    EXPECT_EQ(a->unsaturation, 2);
    EXPECT_EQ(b->reactionStereo, 1);
    EXPECT_EQ(b->substituentCount, 15) << "as the step before left it";

    // An attachment point is neither read nor changed.
    b->SetNodeType(16);
    b->unsaturation = 1;
    Command(kCmdAtomProperties, [&](HWND d) {
        Choose(d, 9, 2);
        Press(d, kItemOK);
    });
    EXPECT_EQ(a->unsaturation, 2);
    EXPECT_EQ(b->unsaturation, 1) << "node type 16 is left alone";
}

TEST_F(SettingsDialogWindowTest, BondPropertiesMapTypesToEntriesAndBack) {
    SVBond* first = Bond(DPoint{2000, 2000}, DPoint{2000, 2600});
    SVBond* second = Bond(DPoint{3000, 2000}, DPoint{3000, 2600});
    first->SetTypeAndOrder(8, 1);
    second->SetTypeAndOrder(7, 1);
    document->CommitPendingUndo();
    Select({first, second});
    int shown = -1;
    Command(kCmdBondProperties, [&](HWND d) {
        shown = Shown(d, 4);
        Press(d, kItemOK);
    });
    EXPECT_EQ(shown, 5) << "Wedged";
    EXPECT_EQ(first->displayType, 7);
    EXPECT_EQ(second->displayType, 7);
    EXPECT_EQ(document->UndoCode(), 206) << "Bond Change";

    // The entries' codes, table-wise.
    struct Case {
        int8_t type, order;
        int entry;
        int8_t wantType, wantOrder;
    } cases[] = {
        {1, 1, 9, 0, 2},          // Double on a single bond
        {0x0B, 2, 11, 0x1B, 2},   // Double Bold keeps the side of the second line
        {0x0B, 2, 13, 0x0F, 2},   // Tautomeric too
        {0x20, 2, 4, 6, 1},       // Bold
        {1, 1, 14, 0, 3},         // Triple
        {1, 1, 18, 16, 1},        // D/A
    };
    for (const Case& c : cases) {
        SVBond& probe = *second;
        probe.displayType = c.type;
        probe.order = c.order;
        int8_t type = 0, order = 0;
        BondProperties_CodesOf(c.entry, probe, type, order);
        EXPECT_EQ(type, c.wantType) << c.entry;
        EXPECT_EQ(order, c.wantOrder) << c.entry;
        probe.displayType = type;
        probe.order = order;
        EXPECT_EQ(BondProperties_EntryOf(probe), c.entry) << "shown again as chosen";
    }

    // A bond to an attachment point whose only change would be its order stays as it is.
    Select({first});
    first->atom2->SetNodeType(16);
    first->SetTypeAndOrder(0, 2);
    first->displayType = 0;
    document->CommitPendingUndo();
    const size_t before = document->UndoDepth();
    Command(kCmdBondProperties, [&](HWND d) {
        Choose(d, 4, 14); // Triple from a plain double: only the order would change
        Press(d, kItemOK);
    });
    EXPECT_EQ(first->order, 2);
    EXPECT_EQ(document->UndoDepth(), before) << "nothing changed, nothing recorded";
}

// A single bond made a query bond (S/D) in Bond Properties shows what it stands for in a tag
// beside it, whatever ShowBondQuery says; Undo takes the bond and its tag back.
TEST_F(SettingsDialogWindowTest, AQueryBondShowsItsTagBesideItAndUndoTakesItAway) {
    IndicatorDisplay_Install();
    SVBond* bond = Bond(DPoint{2000, 2000}, DPoint{2000, 2600});
    docwin::Show(document);
    Select({bond});
    Command(kCmdBondProperties, [&](HWND d) {
        Choose(d, 4, 17); // S/D
        Press(d, kItemOK);
    });
    ASSERT_EQ(bond->displayType, 15);
    ASSERT_EQ(bond->order, 1);
    Select({});
    HWND window = document->Port()->window;
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    docwin::Pump();
    const SVObjectTag* tag = SVObjectTag::Of(bond->FindTag("query"));
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->Characters(), "S/D");
    DRect box;
    tag->GetBounds(box);
    EXPECT_TRUE(box.bottom <= 2000 || box.top >= 2000) << "clear of the bond's line";
    EXPECT_GT((box.left + box.right) / 2, 2000);
    EXPECT_LT((box.left + box.right) / 2, 2600);
    const Point origin = Port_GetOrigin(document->Port());
    const Rect pixels = tag->GetPixelBounds();
    const auto ink = [&] {
        const WindowPixels shot = Window_CapturePixels(window);
        int dark = 0;
        for (int y = std::max(pixels.top - origin.v, 0); y < std::min(pixels.bottom - origin.v, shot.height); ++y)
            for (int x = std::max(pixels.left - origin.h, 0); x < std::min(pixels.right - origin.h, shot.width); ++x) {
                const uint32_t p = shot.pixels[static_cast<size_t>(y) * shot.width + x];
                dark += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 384 ? 1 : 0;
            }
        return dark;
    };
    const int withTag = ink();
    const WindowPixels painted = Window_CapturePixels(window);
    docwin::Show(document);
    EXPECT_TRUE(painted.pixels == Window_CapturePixels(window).pixels) << "the window matches a fresh redraw";
    EXPECT_TRUE(Window_SavePng(painted, SKELVANE_SETTINGS_SHOTS, "query-bond-s-d"));

    SendMessageA(App_FramePort()->window, WM_COMMAND, 48, 0); // Undo
    docwin::Pump();
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    docwin::Pump();
    EXPECT_EQ(bond->displayType, 1);
    EXPECT_EQ(bond->FindTag("query"), nullptr);
    const WindowPixels undone = Window_CapturePixels(window);
    const int without = ink(); // what of the bond's own line reaches into the tag's box
    EXPECT_GT(withTag, without + 5) << "the tag was drawn";
    docwin::Show(document);
    EXPECT_TRUE(undone.pixels == Window_CapturePixels(window).pixels) << "the tag is gone from the window";
}

// --- Bracket properties ----------------------------------------------------------------------------

namespace {

// Two bonds across the page, one below the other, and brackets standing across them.
class BracketPropertiesWindowTest : public SettingsDialogWindowTest {
protected:
    void SetUp() override {
        SettingsDialogWindowTest::SetUp();
        AnalysisGraphics_Install(); // the bonds crossing each bracket
        upper = Bond(DPoint{2000, 2000}, DPoint{2000, 2600});
        lower = Bond(DPoint{2400, 2000}, DPoint{2400, 2600});
    }
    // A square bracket at x from top to bottom (document units).
    SVArrow* Bracket(double x, double top, double bottom) {
        SVArrow* bracket = Drawing_CreateGraphic(document->CurrentDrawing(), 74);
        bracket->SetPoints(DPoint{top, x}, DPoint{bottom, x});
        document->CommitPendingUndo();
        return bracket;
    }
    // The text the bracket's usage tag shows and the value it holds; "-" for no tag.
    static std::string Tag(const SVArrow* bracket) {
        const SVObjectTag* tag = SVObjectTag::Of(bracket->FindTag("bracketusage"));
        if (!tag) return "-";
        // A label, order or count is also the tag's value; a usage shown by its name has none.
        if (!tag->StringValue().empty()) {
            EXPECT_EQ(tag->Characters(), tag->StringValue());
        }
        return tag->Characters();
    }
    void CheckWindowMatchesRedraw(const std::string& shot) {
        // The selection outline animates: it goes before the window is compared, and the window
        // paints its whole area from the image it keeps.
        Select({});
        HWND window = document->Port()->window;
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        docwin::Pump();
        const WindowPixels painted = Window_CapturePixels(window);
        docwin::Show(document);
        const WindowPixels redrawn = Window_CapturePixels(window);
        EXPECT_TRUE(painted.pixels == redrawn.pixels) << "the window matches a fresh redraw";
        EXPECT_TRUE(Window_SavePng(redrawn, SKELVANE_SETTINGS_SHOTS, shot));
    }

    SVBond* upper = nullptr;
    SVBond* lower = nullptr;
};

} // namespace

TEST_F(BracketPropertiesWindowTest, UsageTextReplacesTheIndicatorTagAndUndoesAsOneChange) {
    EXPECT_TRUE(CommandHandler_IsRegistered(kCmdBracketProperties));
    SVArrow* bracket = Bracket(2300, 1700, 2700);
    bracket->SetBracketUsage(3);
    // As a document brings it: a value tag of the known kind.
    bracket->AttachTag("bracketusage", SVObjectTag::MakeStringTag(document->CurrentDrawing(), "bracketusage", "n"), false);
    document->CommitPendingUndo();
    docwin::Show(document);
    Select({bracket});

    // SRU (n) with its label: edit 12 shows it, the other indicator edits are hidden.
    int usageShown = -1;
    std::string label;
    bool sruShown = false, orderShown = true, countShown = true;
    const size_t depth = document->UndoDepth();
    Command(kCmdBracketProperties, [&](HWND d) {
        usageShown = Shown(d, 4);
        label = Text(d, 12);
        sruShown = IsWindowVisible(GetDlgItem(d, 12)) && IsWindowVisible(GetDlgItem(d, 11));
        orderShown = IsWindowVisible(GetDlgItem(d, 8));
        countShown = IsWindowVisible(GetDlgItem(d, 10));
        Type(d, 12, "m");
        SaveDialogShot(d, "bracket-properties-sru");
        Press(d, kItemOK);
    });
    EXPECT_EQ(usageShown, 16) << "SRU (n)";
    EXPECT_EQ(label, "n");
    EXPECT_TRUE(sruShown);
    EXPECT_FALSE(orderShown);
    EXPECT_FALSE(countShown);
    EXPECT_EQ(Tag(bracket), "m") << "a new tag with the typed label";
    EXPECT_EQ(bracket->bracketUsage, 3);
    EXPECT_EQ(document->UndoCode(), 254) << "Bracket Change";
    EXPECT_EQ(document->UndoDepth(), depth + 1) << "the tag's change is in the same group";
    CheckWindowMatchesRedraw("bracket-properties-sru-m");

    // Component: order 0 gives "c", order 3 "c3", shown again without the "c".
    struct Case {
        int entry;
        const char* typed; // nullptr: the edit is left as shown
        std::string shownBefore, tag;
        int32_t usage;
    } cases[] = {
        {2, "0", "1", "c", 13},    // Component (c): the order starts at 1
        {2, "3", "", "c3", 13},    // "c" shows no order
        {2, nullptr, "3", "c3", 13},
        {15, "4", "", "4", 16},    // Multiple Group (#)
        {3, nullptr, "", "co", 6}, // Copolymer: its tag goes, and the bracket shows "co" in a new one
    };
    for (const Case& c : cases) {
        Select({bracket});
        std::string shownBefore = "?";
        bool editShown = false;
        Command(kCmdBracketProperties, [&](HWND d) {
            Choose(d, 4, c.entry);
            const int edit = c.usage == 13 ? 8 : 10;
            shownBefore = Text(d, edit);
            editShown = IsWindowVisible(GetDlgItem(d, edit));
            if (c.typed) Type(d, edit, c.typed);
            Press(d, kItemOK);
        });
        if (c.usage == 13 || c.usage == 16) {
            EXPECT_TRUE(editShown) << c.tag;
            if (c.usage == 13) {
                EXPECT_EQ(shownBefore, c.shownBefore) << c.tag;
            }
        } else {
            EXPECT_FALSE(editShown) << c.tag;
        }
        EXPECT_EQ(bracket->bracketUsage, c.usage) << c.tag;
        EXPECT_EQ(Tag(bracket), c.tag);
    }

    // Undo takes the steps back one by one: Copolymer, then the group with its tag.
    for (const char* want : {"4", "c3"}) {
        SendMessageA(App_FramePort()->window, WM_COMMAND, 48, 0); // Undo
        docwin::Pump();
        EXPECT_EQ(Tag(bracket), want);
    }
    EXPECT_EQ(bracket->bracketUsage, 13);
}

// Dark pixels of the window within the pixel rectangle of the port.
int InkOver(HWND window, const Rect& r, Point origin) {
    const WindowPixels shot = Window_CapturePixels(window);
    int ink = 0;
    for (int y = std::max(r.top - origin.v, 0); y < std::min(r.bottom - origin.v, shot.height); ++y)
        for (int x = std::max(r.left - origin.h, 0); x < std::min(r.right - origin.h, shot.width); ++x) {
            const uint32_t p = shot.pixels[static_cast<size_t>(y) * shot.width + x];
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 384) ++ink;
        }
    return ink;
}

TEST_F(BracketPropertiesWindowTest, TheBracketsIndicatorTagsAreDrawnOutsideItsEdgeAndUndoTakesThemAway) {
    SVArrow* bracket = Bracket(2300, 1700, 2700);
    docwin::Show(document);
    Select({bracket});
    Command(kCmdBracketProperties, [&](HWND d) {
        Choose(d, 4, 16); // SRU (n)
        Type(d, 12, "n");
        Choose(d, 5, 1);  // Head-to-Head
        Press(d, kItemOK);
    });
    ASSERT_EQ(bracket->bracketUsage, 3);
    ASSERT_EQ(bracket->repeatPattern, 1);
    Select({});
    docwin::Pump();
    SVObjectTag* usage = SVObjectTag::Of(bracket->FindTag("bracketusage"));
    SVObjectTag* repeat = SVObjectTag::Of(bracket->FindTag("polymerrepeat"));
    ASSERT_NE(usage, nullptr);
    ASSERT_NE(repeat, nullptr) << "the repeat pattern is shown by a tag the bracket makes";
    EXPECT_EQ(usage->Characters(), "n");
    EXPECT_EQ(repeat->Characters(), "hh");

    // The square bracket's edge runs down x = 2300: both tags stand beside it on one side, the
    // label at its lower end, the repeat pattern at its upper end.
    DRect u, r;
    usage->GetBounds(u);
    repeat->GetBounds(r);
    EXPECT_TRUE((u.left >= 2300 && r.left >= 2300) || (u.right <= 2300 && r.right <= 2300));
    const double gap = u.left >= 2300 ? u.left - 2300 : 2300 - u.right;
    EXPECT_LT(gap, 8 * 15.0) << "close beside the edge: half the tag's size off it";
    EXPECT_NEAR((u.top + u.bottom) / 2, 2700, 1.0);
    EXPECT_NEAR((r.top + r.bottom) / 2, 1700, 1.0);
    HWND window = document->Port()->window;
    const Point origin = Port_GetOrigin(document->Port());
    const Rect label = usage->GetPixelBounds(), pattern = repeat->GetPixelBounds();
    EXPECT_GT(InkOver(window, label, origin), 5) << "the label is drawn";
    EXPECT_GT(InkOver(window, pattern, origin), 5) << "the pattern is drawn";
    CheckWindowMatchesRedraw("bracket-tags-sru-hh");

    // Undo takes the change back, tags and all, and the window shows it.
    SendMessageA(App_FramePort()->window, WM_COMMAND, 48, 0); // Undo
    docwin::Pump();
    EXPECT_EQ(bracket->bracketUsage, 0);
    EXPECT_EQ(bracket->repeatPattern, 0);
    EXPECT_EQ(bracket->FindTag("bracketusage"), nullptr);
    EXPECT_EQ(bracket->FindTag("polymerrepeat"), nullptr);
    CheckWindowMatchesRedraw("bracket-tags-undone");
    EXPECT_EQ(InkOver(window, label, origin), 0);
    EXPECT_EQ(InkOver(window, pattern, origin), 0);
}

TEST_F(BracketPropertiesWindowTest, FlipTypeOnlyForBracketsTwoBondsCrossAndDifferingValuesStay) {
    SVArrow* both = Bracket(2300, 1700, 2700);  // crosses both bonds
    SVArrow* one = Bracket(2450, 1700, 2200);   // crosses the upper bond only
    both->repeatPattern = 1;
    one->repeatPattern = 2;

    // Alone, the bracket one bond crosses offers no flip type.
    Select({one});
    bool flipEnabled = true, flipLabelEnabled = true;
    Command(kCmdBracketProperties, [&](HWND d) {
        flipEnabled = IsWindowEnabled(GetDlgItem(d, 6));
        flipLabelEnabled = IsWindowEnabled(GetDlgItem(d, 15));
        Press(d, kItemCancel);
    });
    EXPECT_FALSE(flipEnabled);
    EXPECT_FALSE(flipLabelEnabled);

    // Both: the repeat patterns differ and show no entry; OK without a choice changes nothing.
    Select({both, one});
    int repeatShown = 0;
    const size_t depth = document->UndoDepth();
    Command(kCmdBracketProperties, [&](HWND d) {
        repeatShown = Shown(d, 5);
        flipEnabled = IsWindowEnabled(GetDlgItem(d, 6));
        Press(d, kItemOK);
    });
    EXPECT_EQ(repeatShown, -1);
    EXPECT_TRUE(flipEnabled) << "one of them crosses two bonds";
    EXPECT_EQ(both->repeatPattern, 1);
    EXPECT_EQ(one->repeatPattern, 2);
    EXPECT_EQ(document->UndoDepth(), depth) << "no change, no undo record";

    // Flip reaches only the bracket two bonds cross; Cancel changes nothing.
    Command(kCmdBracketProperties, [&](HWND d) {
        Choose(d, 6, 2);
        Press(d, kItemCancel);
    });
    EXPECT_EQ(both->flipType, 0);
    Command(kCmdBracketProperties, [&](HWND d) {
        Choose(d, 6, 2);
        Press(d, kItemOK);
    });
    EXPECT_EQ(both->flipType, 2);
    EXPECT_EQ(one->flipType, 0) << "one bond crosses it";

    // Use Defaults: Unspecified, Head-to-Tail, Unspecified for both.
    Command(kCmdBracketProperties, [&](HWND d) {
        ClickItem(d, kPropertiesDefaultsItem);
        Press(d, kItemOK);
    });
    for (SVArrow* bracket : {both, one}) {
        EXPECT_EQ(bracket->bracketUsage, 0);
        EXPECT_EQ(bracket->repeatPattern, 0);
        EXPECT_EQ(bracket->flipType, 0);
    }
    SendMessageA(App_FramePort()->window, WM_COMMAND, 48, 0); // Undo
    docwin::Pump();
    EXPECT_EQ(both->repeatPattern, 1);
    EXPECT_EQ(one->repeatPattern, 2);
    EXPECT_EQ(both->flipType, 2);
}
