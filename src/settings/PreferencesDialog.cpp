/*
 * Runs the preferences dialog as three tab pages whose fields are bound to their controls. Load
 * copies the process-wide record into those fields and WriteBoundItems shows them; nothing the
 * user enters reaches the record until Validate, which checks the items folder first, then takes
 * over each page's fields, redraws the windows affected and writes the registry. The Defaults
 * button uses the same Load path by lending the pages a record filled with defaults and then
 * restoring it. Loading must precede WriteBoundItems, and the enabled states of the Open/Save page
 * must be worked out after it.
 */
#include "settings/PreferencesDialog.h"

#include <windows.h>

#include <algorithm>

#include "document/Document.h"
#include "drawing/WindowFields.h"
#include "framework/Alert.h"
#include "framework/FileDialog.h"
#include "framework/Port.h"
#include "framework/ResourceStrings.h"
#include "framework/Window.h"
#include "framework/portable/FileDialogFilters.h"
#include "settings/Preferences.h"

namespace {

constexpr int16_t kUnitsList = 21;
constexpr int16_t kNotItemsFolderString = 9850;
constexpr int32_t kToleranceLow = 1, kToleranceHigh = 20;
constexpr int32_t kAutoSaveLow = 1, kAutoSaveHigh = 999999;

struct FlagRow {
    uint8_t AppPreferences::*flag;
    int16_t label;
};
// The row number ties everything together: row n is check box 104 + n, and flags[n] of the page
// holds its state. Loading, labelling and storing all index this table, so a reordered row moves
// as a whole.
constexpr FlagRow kGeneralFlags[8] = {
    {&AppPreferences::labelOptionReturn, 1104},    {&AppPreferences::captionOptionReturn, 1105},
    {&AppPreferences::automaticAtomLabels, 1108},  {&AppPreferences::printBackgroundColor, 1109},
    {&AppPreferences::showFooter, 1115},           {&AppPreferences::checkStructure, 1110},
    {&AppPreferences::automaticReactionMapping, 1113}, {&AppPreferences::automaticLasso, 1114},
};

// The third state, BST_INDETERMINATE, counts as not checked.
int32_t Checked(int32_t state) { return state == BST_CHECKED ? 1 : 0; }

void InvalidateWindow(Document* document) {
    // A document may have no port, or a port no window. The window is only marked here; painting
    // follows with its next WM_PAINT.
    if (VwPort* port = document->Port(); port && port->window) InvalidateRect(port->window, nullptr, FALSE);
}

// Typed numbers are kept within the ranges the arrows keep to.
void SpinWithin(VwDialog& page, int32_t edit, int32_t delta, int32_t low, int32_t high) {
    // The clamp comes after the step: with a top of 20, 20 plus 1 stays 20, and a typed 500 less 1
    // becomes 20.
    page.SetItemInt(edit, std::clamp(page.GetItemInt(edit) + delta, low, high));
}

} // namespace

int32_t& Preferences_LastPage() {
    static int32_t page = 0;
    return page;
}

// --- General --------------------------------------------------------------------------------

PreferencesGeneralDialog::PreferencesGeneralDialog() : VwDialog(263) {
    VwStringList names;
    // The list order defines the units: row 0 stands for the stored value 1, row 1 for 2.
    for (const std::string& name : Rsrc_GetStringList(names, kUnitsList))
        AddListItem(101, name);
    BindInt(101, &units);
    BindInt(102, &tolerance);
    for (int32_t row = 0; row < 8; ++row)
        BindCheck(104 + row, &flags[row]);
    Load();
}

void PreferencesGeneralDialog::Load() {
    const AppPreferences& p = Prefs_App();
    units = p.units - 1;
    tolerance = p.tolerance;
    for (int32_t row = 0; row < 8; ++row)
        flags[row] = p.*kGeneralFlags[row].flag ? 1 : 0;
}

void PreferencesGeneralDialog::InitItems() {
    for (int32_t row = 0; row < 8; ++row) {
        std::string label;
        SetItemText(104 + row, Rsrc_GetString(label, kGeneralFlags[row].label));
        ShowItem(104 + row, true);
    }
    // The eight flags fill 104 to 111; the next four items have no row in the table and are
    // hidden.
    for (int32_t item = 112; item <= 115; ++item)
        ShowItem(item, false);
}

void PreferencesGeneralDialog::Spin(int32_t item, int32_t delta) {
    if (item == 103) SpinWithin(*this, 102, delta, kToleranceLow, kToleranceHigh);
}

// --- Display --------------------------------------------------------------------------------

PreferencesDisplayDialog::PreferencesDisplayDialog() : VwDialog(264) {
    BindCheck(201, &slideGuides);
    BindCheck(202, &rankIndicators);
    BindCheck(203, &reactionMapping);
    for (int32_t bit = 0; bit < 9; ++bit)
        BindCheck(205 + bit, &warnings[bit]);
    Load();
}

void PreferencesDisplayDialog::Load() {
    const AppPreferences& p = Prefs_App();
    slideGuides = p.slideGuides ? 1 : 0;
    rankIndicators = p.showAttachmentRankIndicators ? 1 : 0;
    reactionMapping = p.displayReactionMapping ? 1 : 0;
    // Bit n belongs to check box 205 + n: a value of 5 (binary 101) checks 205 and 207.
    for (int32_t bit = 0; bit < 9; ++bit)
        warnings[bit] = (p.warningsToShow >> bit) & 1;
}

// --- Open/Save -------------------------------------------------------------------------------

PreferencesOpenSaveDialog::PreferencesOpenSaveDialog() : VwDialog(265) {
    // The stored format numbers are rows of these two lists, so the order of the filter entries
    // gives them their meaning.
    for (const FileFilterEntry& entry : FileDialog_BuildFilter(false, false, 0, 0).entries)
        AddListItem(309, entry.name);
    for (const FileFilterEntry& entry : FileDialog_BuildFilter(true, false, 0, 0).entries)
        AddListItem(317, entry.name);
    BindCheck(301, &useDocuments);
    BindString(302, &documentsFolder);
    BindString(305, &itemsFolder);
    BindCheck(308, &useOpenFormat);
    BindInt(309, &openFormat);
    BindRadioGroup(311, 314, &openTool);
    BindCheck(316, &useSaveFormat);
    BindInt(317, &saveFormat);
    BindCheck(318, &autoSave);
    BindInt(319, &autoSaveMinutes);
    BindCheck(322, &warnDataLoss);
    BindCheck(323, &promptComment);
    Load();
}

void PreferencesOpenSaveDialog::Load() {
    const AppPreferences& p = Prefs_App();
    useDocuments = p.useDocumentsDirectory ? 1 : 0;
    documentsFolder = p.documentsDirectory;
    itemsFolder = p.itemsPath;
    useOpenFormat = p.useOpenFormat ? 1 : 0;
    openFormat = p.openFormat;
    // The radio group works with item numbers, the record with 0 to 3: 2 becomes 313, and a stored
    // 7 is held to 314.
    openTool = std::clamp(p.openTool, 0, 3) + 311;
    useSaveFormat = p.useSaveFormat ? 1 : 0;
    saveFormat = p.saveFormat;
    autoSave = p.autoSave ? 1 : 0;
    autoSaveMinutes = p.autoSaveMinutes;
    warnDataLoss = p.warnAboutDataLoss ? 1 : 0;
    promptComment = p.promptForComment ? 1 : 0;
}

void PreferencesOpenSaveDialog::InitItems() {
    for (int32_t item = 324; item <= 327; ++item)
        ShowItem(item, false);
    UpdateStates();
}

// Reads the check boxes as they stand on screen, so it must follow whatever sets them.
void PreferencesOpenSaveDialog::UpdateStates() {
    const bool documents = GetItemCheck(301) == BST_CHECKED;
    EnableItem(302, documents);
    EnableItem(303, documents);
    EnableItem(309, GetItemCheck(308) == BST_CHECKED);
    EnableItem(317, GetItemCheck(316) == BST_CHECKED);
    const bool autoSaving = GetItemCheck(318) == BST_CHECKED;
    for (int32_t item : {319, 320, 321})
        EnableItem(item, autoSaving);
}

void PreferencesOpenSaveDialog::ItemChanged(int32_t item) {
    if (item == 303 || item == 306) {
        // Button 303 serves field 302, and 306 serves 305. A cancelled or empty choice leaves the
        // field alone.
        const int32_t field = item == 303 ? 302 : 305;
        std::string chosen;
        if (Folder_Browse("", GetItemText(field), chosen) == 0 && !chosen.empty()) SetItemText(field, chosen);
    }
    UpdateStates();
}

void PreferencesOpenSaveDialog::Spin(int32_t item, int32_t delta) {
    if (item == 320) SpinWithin(*this, 319, delta, kAutoSaveLow, kAutoSaveHigh);
}

// --- The dialog -------------------------------------------------------------------------------

PreferencesDialog::PreferencesDialog()
    : VwDialog(kPreferencesTemplate), general_(new PreferencesGeneralDialog), display_(new PreferencesDisplayDialog),
      openSave_(new PreferencesOpenSaveDialog) {
    // Names and pages are added in the same order, so that each name heads its own page; the row
    // number is what Preferences_LastPage remembers.
    for (const char* name : {"General", "Display", "Open/Save"})
        AddListItem(kPreferencesTabItem, name);
    AddTabPageDialog(kPreferencesTabItem, general_);
    AddTabPageDialog(kPreferencesTabItem, display_);
    AddTabPageDialog(kPreferencesTabItem, openSave_);
}

// The pages are the tab control's: the dialog layer destroys them with the dialog.
PreferencesDialog::~PreferencesDialog() = default;

void PreferencesDialog::LoadPages() {
    general_->Load();
    display_->Load();
    openSave_->Load();
}

void PreferencesDialog::InitItems() {
    LoadPages();
    WriteBoundItems();
}

void PreferencesDialog::ItemChanged(int32_t item) {
    if (item != kPreferencesDefaultsItem) return;
    // The defaults are shown, not applied: the live record is put back at once.
    const AppPreferences kept = Prefs_App();
    // The pages load only from the live record, so it has to hold the defaults for a moment.
    // Passing false leaves the fields that only start-up resets as they are.
    Prefs_SetDefaults(Prefs_App(), false);
    LoadPages();
    WriteBoundItems();
    // The check boxes now show other values, so the fields that depend on them are enabled anew.
    openSave_->UpdateStates();
    Prefs_App() = kept;
}

bool PreferencesDialog::Validate(bool) {
    AppPreferences& p = Prefs_App();
    // 1. The items folder must hold the isotopes table; the earlier folder stays otherwise.
    const std::string keptFolder = p.itemsPath;
    // Prefs_ItemsTableFound looks in the record's folder, so the typed one has to be placed there
    // before the test. A refusal puts the old one back and returns before any other field is
    // stored.
    p.itemsPath = openSave_->itemsFolder;
    if (!Prefs_ItemsTableFound()) {
        std::string suffix;
        Rsrc_GetString(suffix, kNotItemsFolderString);
        // An empty field means the default folder, so the message names that one. The record must
        // still hold the typed path here for Prefs_ItemsFolder to answer it.
        const std::string shown = openSave_->itemsFolder.empty() ? Prefs_ItemsFolder() : openSave_->itemsFolder;
        Alert_Show(0, shown + suffix);
        p.itemsPath = keptFolder;
        openSave_->itemsFolder = keptFolder;
        openSave_->SetItemText(kPreferencesItemsFolderItem, keptFolder);
        openSave_->SetFocusItem(kPreferencesItemsFolderItem);
        return false;
    }
    // 2. Units: the windows that show lengths in them (their own rulers or cross-hair, not the
    // preferences that new windows take) are drawn again.
    const int32_t units = std::clamp(general_->units + 1, 1, 4);
    // Compared before p.units is overwritten, or the change would go unseen.
    if (units != p.units)
        for (Document* d = Document_First(); d; d = d->Next())
            if (const DocWindowFields* f = Document_WindowFields(d); f->rulers || f->crossHair) InvalidateWindow(d);
    p.units = static_cast<int8_t>(units);
    // 3. Tolerance: a typed value is kept within the arrows' range (a count of 0 or less would
    // make nothing hittable, and 16 bits cannot hold every typed number).
    const int32_t tolerance = std::clamp(general_->tolerance, kToleranceLow, kToleranceHigh);
    if (tolerance != p.tolerance)
        for (Document* d = Document_First(); d; d = d->Next())
            if (d->Port() && Wind_IsVisible(d->Port())) InvalidateWindow(d);
    p.tolerance = static_cast<int16_t>(tolerance);
    Prefs_ApplyTolerance();
    // 4. The General flags.
    for (int32_t row = 0; row < 8; ++row)
        p.*kGeneralFlags[row].flag = general_->flags[row] == 1 ? 1 : 0;
    // 5. Display flags.
    const bool displayChanged = p.slideGuides != Checked(display_->slideGuides) ||
                                p.showAttachmentRankIndicators != Checked(display_->rankIndicators) ||
                                p.displayReactionMapping != Checked(display_->reactionMapping);
    p.slideGuides = static_cast<uint8_t>(Checked(display_->slideGuides));
    p.showAttachmentRankIndicators = static_cast<uint8_t>(Checked(display_->rankIndicators));
    p.displayReactionMapping = static_cast<uint8_t>(Checked(display_->reactionMapping));
    // 6. Warnings.
    uint32_t warnings = p.warningsToShow & ~0x1FFu;
    // Only the nine low bits come from the page; higher ones stay: 0x3FF with all boxes cleared
    // becomes 0x200.
    for (int32_t bit = 0; bit < 9; ++bit)
        if (display_->warnings[bit] == 1) warnings |= 1u << bit;
    const bool warningsChanged = warnings != p.warningsToShow;
    p.warningsToShow = warnings;
    // A change of warnings redraws each document, shown or not; a change of display flags only the
    // visible ones.
    for (Document* d = Document_First(); d; d = d->Next())
        if (warningsChanged || (displayChanged && d->Port() && Wind_IsVisible(d->Port()))) InvalidateWindow(d);
    // 7. Open/Save.
    const PreferencesOpenSaveDialog& o = *openSave_;
    p.useOpenFormat = static_cast<uint8_t>(Checked(o.useOpenFormat));
    // A negative row is stored as 0.
    p.openFormat = std::max(o.openFormat, 0);
    p.useDocumentsDirectory = static_cast<uint8_t>(Checked(o.useDocuments));
    p.documentsDirectory = o.documentsFolder;
    p.itemsPath = o.itemsFolder;
    // The reverse of Load: item 313 gives 2.
    p.openTool = std::clamp(o.openTool - 311, 0, 3);
    p.useSaveFormat = static_cast<uint8_t>(Checked(o.useSaveFormat));
    p.saveFormat = std::max(o.saveFormat, 0);
    p.autoSave = static_cast<uint8_t>(Checked(o.autoSave));
    // Autosave every 0 minutes would save at every idle step.
    p.autoSaveMinutes = std::clamp(o.autoSaveMinutes, kAutoSaveLow, kAutoSaveHigh);
    p.warnAboutDataLoss = static_cast<uint8_t>(Checked(o.warnDataLoss));
    p.promptForComment = static_cast<uint8_t>(Checked(o.promptComment));
    // 8, 9.
    Prefs_WriteAll();
    // Stored only on acceptance, so a refused Validate leaves the remembered page alone.
    Preferences_LastPage() = std::max(GetItemSelection(kPreferencesTabItem), 0);
    return true;
}

int16_t Preferences_RunDialog() {
    PreferencesDialog dialog;
    dialog.RunModal(false, Preferences_LastPage());
    return 0;
}
