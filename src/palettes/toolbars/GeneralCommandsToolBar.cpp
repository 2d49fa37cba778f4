// The general command palette: its items, their commands, printing, the magnification box and
// when the items are enabled.
#include "palettes/toolbars/GeneralCommandsToolBar.h"

#include <cmath>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "editing/commands/Magnification.h"
#include "framework/Alert.h"
#include "framework/Port.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "palettes/toolbars/ObjectCommandsToolBar.h"
#include "palettes/toolbars/OtherMagDialog.h"
#include "palettes/toolbars/PaletteDispatch.h"
#include "drawing/portable/ViewMath.h"
#include "app/DocumentWindows.h"
#include "app/MenuStateServices.h"
#include "app/Messages.h"
#include "text/SVText.h"
#include "text/TextEditing.h"

namespace {

// Item 5212, the magnification box, has no pair here because it runs no command; it appears only
// in kRowOrder, between 5209 and 5210. Item 5203 has one, but ItemChanged prints directly and
// never reaches its command.
const std::vector<CommandToolBar::ItemCommand> kItemCommands = {
    {5200, 16}, {5201, 17}, {5202, 21}, {5203, 25}, {5204, 1},   {5205, 48},  {5206, 49},  {5207, 50},
    {5208, 51}, {5209, 52}, {5210, 94}, {5211, 95}, {5213, 356}, {5214, 355},
};
const std::vector<int32_t> kRowOrder = {5200, 5201, 5202, 5203, 5204, 5205, 5206, 5207,
                                        5208, 5209, 5212, 5210, 5211, 5213, 5214};
constexpr int32_t kSave = 5202, kPrint = 5203, kUndo = 5205, kRedo = 5206, kCut = 5207, kCopy = 5208;
constexpr int32_t kGeneralPaste = 5209, kCleanUp = 5213, kCheck = 5214;
constexpr const char* kOther = "Other...";
constexpr const char* kShowPage = "Show Page";
constexpr const char* kPercentages[] = {"12%", "25%", "50%", "75%", "100%", "150%", "200%", "400%", "600%", "800%"};

// Null for no document, no current drawing, no view, or a view scale of zero or less.
// Magnification_PercentOf divides by that scale, so it relies on this test.
SVDrawing* ViewedDrawing(Document* document) {
    SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
    return drawing && drawing->View() && drawing->View()->scale > 0 ? drawing : nullptr;
}

// The text being edited when it takes editing and its engine has a selected range.
bool EditedTextHasRange(Document* document) {
    // The document is dereferenced at once, so callers must test it for null first.
    SVText* text = document->ActiveText();
    Ter* engine = text && text->IsTextEditable() ? Document_TextEngine(document) : nullptr;
    return engine && engine->HasSelection();
}

// A clipboardHasText service, when set, answers instead of the system clipboard.
bool ClipboardHasText() {
    const MenuStateServices& services = MenuState_Services();
    return services.clipboardHasText ? services.clipboardHasText() : IsClipboardFormatAvailable(CF_TEXT) != 0;
}

bool CanPaste(Document* document) {
    // An active text decides alone: it takes clipboard text if it is editable, and otherwise
    // nothing can be pasted. The canPaste service is asked about other contents only when no text
    // is active. The document must not be null.
    SVText* text = document->ActiveText();
    if (ClipboardHasText() && (!text || text->IsTextEditable())) return true;
    return !text && MenuState_Services().canPaste && MenuState_Services().canPaste();
}

} // namespace

int32_t Magnification_PercentOf(Document* document, bool round) {
    SVDrawing* drawing = ViewedDrawing(document);
    if (!drawing) return 0;
    // The view scale is a divisor, so a larger scale means a smaller picture: with a screen scale
    // of 6, a view scale of 9 is 66.67 percent, which gives 67 rounded and 66 cut.
    const double percent = Drawing_ScreenScale() * 100.0 / drawing->View()->scale;
    return static_cast<int32_t>(round ? std::floor(percent + 0.5) : percent);
}

GeneralCommandsToolBar::GeneralCommandsToolBar(ToolBarCollection* collection)
    : CommandToolBar(collection, kGeneralToolBarDialog, kItemCommands, kRowOrder) {}

void GeneralCommandsToolBar::SetUp() {
    SetUpCommands(5200, "General", kGeneralToolBarCommand);
}

void GeneralCommandsToolBar::InitItems() {
    CommandToolBar::InitItems();
    // Clearing first keeps the entries from doubling when the items are initialized again.
    ClearList(kGeneralMagnification);
    for (const char* percent : kPercentages) AppendListEntry(kGeneralMagnification, percent);
    AppendListEntry(kGeneralMagnification, kShowPage);
}

// --- Item hits ----------------------------------------------------------------------------------------

void GeneralCommandsToolBar::Print(Document* document) {
    VwPortDC held(document->Port());
    const OSErr status = DocWindows_PrintAllPages(document);
    // Cancelling is the user's choice, not an error, so it raises no alert.
    if (status != noErr && status != userCanceledErr) Err_ReportIfError(kAlertStop, status);
}

void GeneralCommandsToolBar::ApplyMagnification(Document* document) {
    VwPortDC held(document->Port());
    SVDrawing* drawing = ViewedDrawing(document);
    const std::string text = GetItemText(kGeneralMagnification);
    // Stays 0 in the branches that set no percentage themselves, and 0 skips Document_Magnify
    // below.
    int32_t percent = 0;
    if (text == kOther) {
        percent = Magnification_PercentOf(document, false);
        // The dialog starts from the present percentage, cut to an integer; a false result leaves
        // the magnification as it is.
        if (!OtherMagDialog_Run(percent)) percent = 0;
    } else if (text == kShowPage) {
        // Fitting to the window is done wholly by this command, so percent stays 0.
        Palette_DispatchCommand(kCmdFitToWindow, document);
    } else {
        percent = GetItemInt(kGeneralMagnification);
        if (!Magnification_PercentAccepted(percent)) {
            Alert_ShowString(0, kAlertMagnificationRange, "", "", "", "");
            percent = 0;
        }
    }
    // The document and drawing were fetched before a dialog or command could run, so the document
    // must still be open before either is used. The new scale inverts Magnification_PercentOf:
    // with a screen scale of 6, 200 percent gives 3.
    if (percent > 0 && drawing && Document_IsOpen(document))
        Document_Magnify(document, drawing->MagnifyCenter(), Drawing_ScreenScale() * 100.0 / percent);
    // No percentage is ever -1, so the comparison in ShowMagnification fails and the text is
    // written again, replacing a refused entry too.
    shownPercent_ = -1; // the box shows the magnification as it now is
    OnIdle();
}

void GeneralCommandsToolBar::ItemChanged(int32_t item) {
    if (IgnoringHits()) return;
    Document* document = Palette_FrontDocument();
    // These two need the front document and do nothing without one; the other items go through
    // their command numbers.
    if (item == kPrint || item == kGeneralMagnification) {
        if (!document) return;
        if (item == kPrint)
            Print(document);
        else
            ApplyMagnification(document);
        Menus_Invalidate();
        return;
    }
    // An item without a command yields 0 and runs nothing.
    if (CommandOf(item)) CommandPalette_Run(CommandOf(item));
}

// --- Idle -------------------------------------------------------------------------------------------------

void GeneralCommandsToolBar::ShowMagnification(Document* document) {
    // Writing now would overwrite what the user is typing.
    if (ComboHasFocus(kGeneralMagnification)) return;
    const int32_t percent = Magnification_PercentOf(document, true);
    // The window is compared as well as the number, since a newly made window needs the text even
    // if the percentage is the same. A percentage of 0, for no viewed drawing, empties the box.
    if (percent == shownPercent_ && Window() == shownIn_) return;
    SetItemText(kGeneralMagnification, percent > 0 ? std::to_string(percent) + "%" : std::string());
    shownPercent_ = percent;
    shownIn_ = Window();
}

void GeneralCommandsToolBar::OnIdle() {
    CommandToolBar::OnIdle();
    Document* document = Palette_FrontDocument();
    SvLassoedOnly* selection = document ? Document_Selection(document) : nullptr;
    // The document test comes first because EditedTextHasRange dereferences it. Either selected
    // objects or a range in the edited text is enough.
    const bool selected = document && ((selection && !selection->Members().empty()) || EditedTextHasRange(document));
    SetItemEnabled(kSave, document && document->IsModified());
    SetItemEnabled(kUndo, document && document->CanUndo());
    SetItemEnabled(kRedo, document && document->CanRedo());
    for (int32_t item : {kCut, kCopy, kCleanUp, kCheck}) SetItemEnabled(item, selected);
    SetItemEnabled(kGeneralPaste, document && CanPaste(document));
    // Runs with a null document too, which empties the box.
    ShowMagnification(document);
}
