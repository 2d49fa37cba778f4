// The style palette: text style commands by button and combo box, and the echo of the selection's
// style.
#include "palettes/toolbars/StyleToolBar.h"

#include <cmath>
#include <iterator>

#include "document/Document.h"
#include "framework/AppFrame.h"
#include "framework/FontManager.h"
#include "framework/Port.h"
#include "framework/ToolboxShims.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "palettes/toolbars/ColorBar.h"
#include "palettes/toolbars/PaletteDispatch.h"
#include "drawing/portable/ViewMath.h"
#include "app/MenuAccess.h"
#include "app/MenuStateServices.h"
#include "text/TextStyleSummary.h"

namespace {

const std::vector<CommandToolBar::ItemCommand> kStyleItemCommands = {
    {12152, 256}, {12153, 258}, {12154, 261}, {12155, 259}, {12156, 260}, {12157, 262},
    {12158, 129}, {12159, 130}, {12160, 131}, {12161, 136}, {12162, 134}, {12163, 135},
};
// Unlike the command table, this also holds 12164, the colour item, which has a pop-up palette
// instead of a command.
const std::vector<int32_t> kStyleRowOrder = {12152, 12153, 12155, 12156, 12154, 12157, 12158,
                                        12159, 12160, 12161, 12162, 12163, 12164};
constexpr const char* kSizes[] = {"9", "10", "12", "14", "16", "18", "24"};

// The face items with the Style menu's bits they show.
struct FaceItem {
    int32_t item;
    uint16_t bit;
};
// The position in this table is the index into faces_, which ShowSummary fills and Face and
// ShowFaces read. The array has six places, so a new entry here needs a larger array as well.
constexpr FaceItem kFaceItems[] = {{12158, kFaceBold},      {12159, kFaceItalic},      {12160, kFaceUnderline},
                                   {12162, kFaceSubscript}, {12163, kFaceSuperscript}, {12161, kFaceFormula}};
constexpr int32_t kFirstJustification = 12154, kLastJustification = 12157;

// A size typed for the free-size item: a finite number above 0 no larger than a text takes
// (19999 in text units), so "inf" or "1e9" beeps instead of becoming the Size menu's item.
bool IsFreeSize(double points) {
    constexpr double kLargestTextSize = 19999;
    return std::isfinite(points) && points > 0.0 && points * App_TwipsPerPixel() <= kLargestTextSize;
}
// Stands in fontName_ for a selection with more than one font. It differs from the empty name,
// which means that no style is shown.
const std::string kSeveralFonts(1, '\xFF');

// Menu texts mark their access key with "&", which the combo texts lack: "&Symbol" becomes
// "Symbol" and can then be compared.
std::string WithoutFirstAmpersand(std::string text) {
    if (const size_t at = text.find('&'); at != std::string::npos) text.erase(at, 1);
    return text;
}

// The command of the first item from first to last (1-based positions) whose text, without its
// first "&", is the text; 0 when none is.
uint16_t MatchingItem(Menu* menu, int32_t first, int32_t last, const std::string& text) {
    // A null menu or a last position below the first ends the loop at once and gives 0, so callers
    // need not check for either.
    for (int32_t position = first; menu && position <= last; ++position) {
        const uint16_t command = MenuAccess_ItemCommandAt(menu, position);
        if (command && WithoutFirstAmpersand(MenuAccess_ItemText(menu, command)) == text) return command;
    }
    return 0;
}

// True while a text is being edited or the selection contains texts; it decides whether the font,
// size, justification and face items are enabled.
bool HasTexts(Document* document) {
    SvLassoedOnly* selection = document ? Document_Selection(document) : nullptr;
    return document && (document->ActiveText() || (selection && !selection->AllTexts().empty()));
}

// Wider than HasTexts: any selected member counts, as the colour item applies to objects without
// text too.
bool HasSelectionOrEdit(Document* document) {
    SvLassoedOnly* selection = document ? Document_Selection(document) : nullptr;
    return document && (document->ActiveText() || (selection && !selection->AllMembers().empty()));
}

} // namespace

StyleToolBar::StyleToolBar(ToolBarCollection* collection)
    : CommandToolBar(collection, kStyleToolBarDialog, kStyleItemCommands, kStyleRowOrder) {}

void StyleToolBar::SetUp() {
    SetUpCommands(kStyleFontName, "Style", kStyleToolBarCommand);
}

bool StyleToolBar::Face(int32_t item) const {
    for (size_t n = 0; n < std::size(kFaceItems); ++n)
        if (kFaceItems[n].item == item) return faces_[n] != 0;
    return false;
}

ColorBar* StyleToolBar::ColourPopUp() {
    // Gives null when the item has no sub-dialog or one of another type, so callers must test the
    // result.
    return dynamic_cast<ColorBar*>(GetSubDialog(kStyleColorItem));
}

// --- Combo lists ------------------------------------------------------------------------------------

void StyleToolBar::FillComboLists() {
    ClearList(kStyleFontName);
    ClearList(kStyleFontSize);
    std::vector<std::string> fonts;
    Menu* font = MenuAccess_ByRole(kMenuFont);
    const int32_t count = font ? MenuAccess_CountItems(font) : 0;
    for (int32_t position = 1; position <= count; ++position) {
        const uint16_t command = MenuAccess_ItemCommandAt(font, position);
        const std::string text = command ? MenuAccess_ItemText(font, command) : std::string();
        // Each separator, empty text or text starting with "-" throws away the names gathered so
        // far, so the list ends up with the names after the last such entry. With entries X,
        // separator, Arial, Times, the combo gets Arial and Times.
        if (MenuAccess_IsSeparator(font, position) || text.empty() || text[0] == '-')
            fonts.clear();
        else
            fonts.push_back(text);
    }
    for (const std::string& name : fonts) AppendListEntry(kStyleFontName, name);
    for (const char* size : kSizes) AppendListEntry(kStyleFontSize, size);
    // Adds to the present width, so filling the lists a second time would widen the drop-down
    // again.
    SetComboDroppedWidth(kStyleFontName, GetComboDroppedWidth(kStyleFontName) + 100);
}

void StyleToolBar::InitItems() {
    CommandToolBar::InitItems();
    FillComboLists();
}

// --- Item hits ----------------------------------------------------------------------------------------

void StyleToolBar::ApplyFontName(Document* document) {
    const std::string name = GetItemText(kStyleFontName);
    Menu* font = MenuAccess_ByRole(kMenuFont);
    // The text must equal a menu item exactly, including case. A name that is not in the Font menu
    // beeps and leaves the document alone.
    const uint16_t command = MatchingItem(font, 1, font ? MenuAccess_CountItems(font) : 0, name);
    if (command)
        Palette_DispatchCommand(command, document);
    else
        Sound_SysBeep(5);
}

void StyleToolBar::ApplyFontSize(Document* document) {
    const std::string text = GetItemText(kStyleFontSize);
    Menu* size = MenuAccess_ByRole(kMenuSize);
    const int32_t count = size ? MenuAccess_CountItems(size) : 0;
    // The search stops one short of the menu's end, so the last entry is not matched as a listed
    // size. Without a menu the count is 0, the range is empty and the beep below is reached.
    if (const uint16_t command = MatchingItem(size, 1, count - 1, text)) {
        Palette_DispatchCommand(command, document);
    } else if (size && IsFreeSize(GetItemDouble(kStyleFontSize))) {
        // The typed text becomes the menu item's text before the dispatch, so the menu already
        // shows the new size when the command runs.
        MenuAccess_SetItemText(size, kCmdFreeSize, text);
        Palette_DispatchCommand(kCmdFreeSize, document);
    } else {
        Sound_SysBeep(5);
    }
}

void StyleToolBar::ItemChanged(int32_t item) {
    if (IgnoringHits()) return;
    Document* document = Palette_FrontDocument();
    // Also covers a missing document, so the pointer can be used below.
    if (!HasSelectionOrEdit(document)) return;
    VwPortDC held(document->Port());
    MenuAccess_Update(document);
    // Names and sizes are looked up in the menus by their text, while the buttons from 12154 to
    // 12163 have fixed commands. The colour item 12164 dispatches nothing here.
    if (item == kStyleFontName)
        ApplyFontName(document);
    else if (item == kStyleFontSize)
        ApplyFontSize(document);
    else if (item >= kFirstJustification && item <= 12163)
        Palette_DispatchCommand(CommandOf(item), document);
    Menus_Invalidate();
}

// --- Idle -------------------------------------------------------------------------------------------------

void StyleToolBar::ShowFaces() {
    // The justification buttons share one range, so choosing one releases the others. Each face
    // gets a range of its own below, which lets bold and italic show together.
    ShowChosenItem(kFirstJustification, kLastJustification, justification_);
    for (size_t n = 0; n < std::size(kFaceItems); ++n)
        ShowChosenItem(kFaceItems[n].item, kFaceItems[n].item, faces_[n] ? kFaceItems[n].item : kNoItem);
}

void StyleToolBar::ShowStyleOff() {
    // This runs on every idle without texts, so the combos are cleared just when they still show
    // something; the emptied values then keep later calls from touching them.
    if (!fontName_.empty()) SetItemSelection(kStyleFontName, -1);
    if (fontSize_ != 0.0) SetItemSelection(kStyleFontSize, -1);
    fontName_.clear();
    fontSize_ = 0.0;
    justification_ = kNoItem;
    for (uint8_t& face : faces_) face = 0;
}

void StyleToolBar::ShowSummary(Document* document) {
    TextStyleSummary* summary = TextStyleSummary_Of(document->CurrentDrawing(), true);
    if (!summary) return;
    // The summary is reset before it is computed, so nothing from the previous idle is carried
    // over.
    summary->Clear();
    summary->Compute();
    if (summary->fonts->size() == 1) {
        std::string name;
        Font_GetFontName(name, *summary->fonts->begin());
        // The combo is set just when the font differs from the one last shown. Without this test
        // each idle would overwrite a name the user is typing.
        if (name != fontName_) {
            const int32_t entry = FindListEntry(kStyleFontName, name);
            SetItemSelection(kStyleFontName, entry);
            // A font that is missing from the list has no entry to select, so its name is put into
            // the edit field directly.
            if (entry < 0) SetItemText(kStyleFontName, name);
            fontName_ = name;
        }
    } else {
        if (!fontName_.empty() && fontName_ != kSeveralFonts) SetItemSelection(kStyleFontName, -1);
        fontName_ = kSeveralFonts;
    }
    if (summary->sizes->size() == 1) {
        const double size = *summary->sizes->begin();
        // As with the font, an unchanged size leaves the field alone, so typing is not disturbed.
        if (size != fontSize_) SetItemText(kStyleFontSize, TextStyle_SizeText(size, Drawing_ScreenScale()));
        fontSize_ = size;
    } else {
        if (fontSize_ != 0.0) SetItemSelection(kStyleFontSize, -1);
        fontSize_ = 0.0;
    }
    // Justification values from -1 to 2 map to items 12154 to 12157: -1 gives 12154 and 2 gives
    // 12157. Mixed justifications, or a value outside that range such as 3, choose no button.
    justification_ = summary->justifications->size() == 1 ? 12155 + *summary->justifications->begin() : kNoItem;
    if (justification_ < kFirstJustification || justification_ > kLastJustification) justification_ = kNoItem;
    // A face is shown as set when every run has it. With no runs there is nothing to judge by, so
    // no face is shown.
    const uint16_t faces = summary->runs && !summary->runs->empty() ? summary->facesInAll : 0;
    for (size_t n = 0; n < std::size(kFaceItems); ++n) faces_[n] = (faces & kFaceItems[n].bit) ? 1 : 0;
}

void StyleToolBar::TrackColour(Document* document, bool enabled) {
    ColorBar* popUp = ColourPopUp();
    // Must be worked out before colourEnabled_ takes the new state, or the change from disabled to
    // enabled would be lost.
    const bool becameEnabled = enabled && !colourEnabled_;
    colourEnabled_ = enabled;
    SetItemEnabled(kStyleColorItem, enabled);
    if (!popUp || !enabled) return;
    if (becameEnabled) {
        // On becoming enabled, the colour already chosen is read and selected again, which brings
        // the pop-up's display back in step with it.
        RGBColor colour;
        popUp->ColorOfChosen(colour);
        popUp->SelectColor(colour);
    }
    // The pop-up idles from here while it is not the active window.
    if (!popUp->IsActive() && document) popUp->OnIdle();
}

void StyleToolBar::OnIdle() {
    CommandToolBar::OnIdle();
    Document* document = Palette_FrontDocument();
    const bool enabled = HasTexts(document);
    // Ends at 12163 because the colour item has the wider condition and is enabled by TrackColour.
    for (int32_t item = kStyleFontName; item <= 12163; ++item) SetItemEnabled(item, enabled);
    if (enabled)
        ShowSummary(document);
    else
        ShowStyleOff();
    // Follows the summary because it draws the buttons from the values just stored there.
    ShowFaces();
    TrackColour(document, HasSelectionOrEdit(document));
}
