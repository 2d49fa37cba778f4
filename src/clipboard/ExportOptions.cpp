/*
 * Runs the modal option dialogs, filling combo boxes from string lists and carrying the answers
 * back to the application preferences. The two dialog classes hold references to preference fields
 * and write through them in TryClose when item 1 ends the dialog. Check boxes and radio buttons
 * are bound to local variables instead, which the calling function copies to the preferences after
 * RunModal. Combo entries count from 0 while the stored colours and compressions count from 1, so
 * one is subtracted on the way in and added on the way out.
 */
#include "clipboard/ExportOptions.h"

#include "clipboard/portable/ExportOptionsValues.h"
#include "framework/Dialog.h"
#include "framework/ResourceStrings.h"
#include "settings/Preferences.h"

#include <algorithm>

namespace {

// Item numbers belong to one dialog template each, so they repeat: 3 is a resolution combo box in
// some dialogs and the anti-aliasing check box in the GIF dialog.
constexpr int32_t kItemResolution = 3;
constexpr int32_t kItemColors = 4;
constexpr int32_t kItemCompression = 5;
constexpr int32_t kItemAntialiased = 3;
constexpr int32_t kItemTransparent = 4;
constexpr int32_t kItemGifResolution = 5;
constexpr int32_t kItemFirstLineEnd = 4;
constexpr int32_t kItemLastLineEnd = 6;

VwStringList List(int16_t id) {
    VwStringList list;
    return Rsrc_GetStringList(list, id);
}

// A combo box of a string list, starting at the entry given (kept within the list).
void FillCombo(VwDialog& dialog, int32_t item, int16_t listId, int32_t index) {
    const VwStringList entries = List(listId);
    dialog.ClearList(item);
    for (const std::string& entry : entries) dialog.AppendListEntry(item, entry);
    // An empty list must leave here: the upper bound of the clamp below would be -1, under its
    // lower bound, which std::clamp does not allow.
    if (entries.empty()) return;
    // A stored value outside the list selects the nearest end: with four entries, -1 gives entry 0
    // and 9 gives entry 3.
    dialog.SetItemSelection(item, std::clamp<int32_t>(index, 0, static_cast<int32_t>(entries.size()) - 1));
}

// The resolution and colour choices of the TIFF and EPS dialogs, and the TIFF compression.
class PictureOptionsDialog : public VwDialog {
public:
    // The references and the pointer must outlive the dialog, since OK writes through them. A null
    // compression means that the dialog has no compression combo box, and item 5 is then left
    // alone.
    PictureOptionsDialog(int32_t templateId, int16_t colorsList, int16_t& resolution, int8_t& colors,
                         int8_t* compression)
        : VwDialog(templateId), colorsList_(colorsList), resolution_(resolution), colors_(colors),
          compression_(compression) {}

    void InitItems() override {
        const VwStringList resolutions = List(kListResolutions);
        // Kept so that TryClose can turn the chosen index back into its text; the order must stay
        // that of the entries appended below.
        resolutions_ = resolutions;
        for (const std::string& entry : resolutions) AppendListEntry(kItemResolution, entry);
        const int32_t index = ExportOptions_ResolutionIndex(resolutions, resolution_);
        // A negative index means no entry was found for the stored resolution, and nothing is
        // selected here.
        if (index >= 0) SetItemSelection(kItemResolution, index);
        FillCombo(*this, kItemColors, colorsList_, colors_ - 1);
        if (compression_) FillCombo(*this, kItemCompression, kListTiffCompressions, *compression_ - 1);
    }

    bool TryClose(int32_t item) override {
        // The base class may refuse to close; nothing is stored then.
        if (!VwDialog::TryClose(item)) return false;
        // Any item other than OK closes the dialog with the preferences untouched.
        if (item != 1) return true;
        // Without a valid choice the old resolution stays. This keeps a stored value that matches
        // no entry from being replaced just because the user pressed OK.
        const int32_t chosen = GetItemSelection(kItemResolution);
        if (chosen >= 0 && chosen < static_cast<int32_t>(resolutions_.size()))
            resolution_ = static_cast<int16_t>(ExportOptions_ResolutionFromText(resolutions_[chosen]));
        const int32_t color = GetItemSelection(kItemColors);
        // Entry 0 is stored as 1, undoing the subtraction made in InitItems.
        if (color >= 0) colors_ = static_cast<int8_t>(color + 1);
        if (compression_) {
            const int32_t compression = GetItemSelection(kItemCompression);
            if (compression >= 0) *compression_ = static_cast<int8_t>(compression + 1);
        }
        return true;
    }

private:
    int16_t colorsList_;
    int16_t& resolution_;
    int8_t& colors_;
    int8_t* compression_;
    VwStringList resolutions_;
};

// A dialog with a resolution combo box of string list 268 bound to a preference; the GIF
// dialog's two check boxes besides.
class ResolutionDialog : public VwDialog {
public:
    ResolutionDialog(int32_t templateId, int32_t item, int16_t& resolution)
        : VwDialog(templateId), item_(item), resolution_(resolution) {}

    void InitItems() override {
        VwDialog::InitItems();
        resolutions_ = List(kListResolutions);
        for (const std::string& entry : resolutions_) AppendListEntry(item_, entry);
        const int32_t index = ExportOptions_ResolutionIndex(resolutions_, resolution_);
        if (index >= 0) SetItemSelection(item_, index);
    }

    bool TryClose(int32_t item) override {
        if (!VwDialog::TryClose(item)) return false;
        const int32_t chosen = GetItemSelection(item_);
        // The index is looked up in the same list that filled the combo box, and the number is
        // read from that entry's text.
        if (item == 1 && chosen >= 0 && chosen < static_cast<int32_t>(resolutions_.size()))
            resolution_ = static_cast<int16_t>(ExportOptions_ResolutionFromText(resolutions_[chosen]));
        return true;
    }

private:
    int32_t item_;
    int16_t& resolution_;
    VwStringList resolutions_;
};

} // namespace

int16_t ExportOptions_TIFF() {
    AppPreferences& p = Prefs_App();
    PictureOptionsDialog dialog(kDialogTiffOptions, kListTiffColors, p.tiffResolution, p.tiffColors,
                                &p.tiffCompression);
    return dialog.RunModal(false, 0);
}

int16_t ExportOptions_EPS() {
    AppPreferences& p = Prefs_App();
    PictureOptionsDialog dialog(kDialogEpsOptions, kListEpsColors, p.epsResolution, p.epsColors, nullptr);
    return dialog.RunModal(false, 0);
}

int16_t ExportOptions_GIF() {
    AppPreferences& p = Prefs_App();
    // The check boxes work on these copies, so Cancel leaves the preferences as they were. The
    // resolution needs no copy, because the dialog writes it only on OK.
    int32_t antialiased = p.antialiasedGifs ? 1 : 0;
    int32_t transparent = p.transparentGifs ? 1 : 0;
    ResolutionDialog dialog(kDialogGifOptions, kItemGifResolution, p.bitmapResolution);
    dialog.BindCheck(kItemAntialiased, &antialiased);
    dialog.BindCheck(kItemTransparent, &transparent);
    const int16_t item = dialog.RunModal(false, 0);
    if (item == 1) {
        p.antialiasedGifs = antialiased ? 1 : 0;
        p.transparentGifs = transparent ? 1 : 0;
    }
    return item;
}

int16_t ExportOptions_Bitmap() {
    ResolutionDialog dialog(kDialogBitmapOptions, kItemResolution, Prefs_App().bitmapResolution);
    return dialog.RunModal(false, 0);
}

int16_t ExportOptions_Text() {
    AppPreferences& p = Prefs_App();
    // Radio items 4 to 6 stand for the stored values 0 to 2: a stored 1 selects item 5, and an
    // out-of-range 7 is taken as 2 and selects item 6.
    int32_t choice = kItemFirstLineEnd + std::clamp<int32_t>(p.textFileEol, 0, 2);
    VwDialog dialog(kDialogTextOptions);
    dialog.BindRadioGroup(kItemFirstLineEnd, kItemLastLineEnd, &choice);
    const int16_t item = dialog.RunModal(false, 0);
    // The choice is checked against the group again before it is turned back into 0 to 2.
    if (item == 1 && choice >= kItemFirstLineEnd && choice <= kItemLastLineEnd) {
        p.textFileEol = choice - kItemFirstLineEnd;
        // Passes on the value just stored, so that the setting in use and the preference agree at
        // once.
        ExportOptions_SetEOL(p.textFileEol);
    }
    return item;
}
