// The marks shared by the context popups, and the popups that mirror the menu bar: Alignment,
// Curve, Caption, Caption Editing, Object, Document and Tool Bars.
#include "shell/ContextPopups.h"

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "framework/ResourceStrings.h"
#include "graphics/TagCommands.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "shell/AppMain.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"
#include "framework/CommandIds.h"

namespace {

// The preparers set the state of shared popups before each showing, mostly by copying marks and
// enabled states from menu bar items with the same command ids. Those menus must therefore be up
// to date first, which ContextMenu_Show sees to when there is a document. The selection then
// narrows what stays enabled. Preparers that start with EnableAll stop there in help mode.
constexpr int16_t kPasteSpecial = 19;

constexpr int16_t kStringPosition = 623, kStringHideIndicator = 624;

// Enables every item; false in context-help mode, where nothing more is decided.
bool EnableAll(Menu* popup) {
    // Enabling comes before the help test, so that in help mode an item that would otherwise be
    // grey can still be picked for its help.
    Menu_EnableAll(popup);
    return !App_HelpMode;
}

void CopyEnables(const Menu* from, Menu* to, std::initializer_list<uint16_t> ids) {
    for (uint16_t id : ids)
        Menu_CopyItemEnable(from, id, to, id);
}

} // namespace

// Counts {3, 0, 0} check the first item; {3, 0, 2} give the first and third the mixed mark and the
// second none. Commands are looked up by position, so the counts must follow the popup's item
// order from its first item.
void Popup_MarkByCounts(Menu* menu, const int32_t* counts, int32_t count) {
    int32_t present = 0;
    for (int32_t k = 0; k < count; ++k)
        present += counts[k] != 0;
    const uint8_t mark = present == 1 ? kMarkCheck : kMarkMixed;
    for (int32_t k = 0; k < count; ++k)
        Menu_SetItemMark(menu, Menu_GetItemCommand(menu, k + 1), counts[k] ? mark : kMarkNone);
}

// Neither flag means that nothing in the selection has the property, so the item is greyed. The
// other cases set only the mark and rely on the item being enabled already.
void Popup_MarkFlag(Menu* menu, uint16_t id, bool anyTrue, bool anyFalse) {
    if (!anyTrue && !anyFalse) {
        Menu_SetItemMark(menu, id, kMarkNone);
        Menu_DisableItem(menu, id);
        return;
    }
    Menu_SetItemMark(menu, id, anyTrue && anyFalse ? kMarkMixed : anyTrue ? kMarkCheck : kMarkNone);
}

void Menu_CopyItemEnable(const Menu* from, uint16_t fromId, Menu* to, uint16_t toId) {
    Menu_SetItemEnabled(to, toId, Menu_IsItemEnabled(from, fromId));
}

void Menu_CopyItemMark(const Menu* from, uint16_t fromId, Menu* to, uint16_t toId) {
    Menu_SetItemMark(to, toId, Menu_GetItemMark(from, fromId));
}

void AlignmentPopup_Prepare(SvSelection& selection) {
    Menu* popup = Menus_Get(ContextPopup::Alignment);
    if (!EnableAll(popup)) return;
    for (uint16_t id = 259; id <= 264; ++id)
        Menu_CopyItemMark(Menus_Get(kMenuText), id, popup, id);
    const bool texts = !selection.SelectedTexts().empty();
    // Texts without atom labels lose 263 and 264, labels without texts lose 262, and with both
    // everything stays on. With neither, the early return also leaves everything on.
    if (selection.AtomLabels().empty()) {
        if (!texts) return;
        Menu_DisableItem(popup, 263);
        Menu_DisableItem(popup, 264);
    }
    if (!texts) Menu_DisableItem(popup, 262);
}

void CurvePopup_Prepare(SVDrawing* drawing, SvSelection& selection) {
    Menu* popup = Menus_Get(ContextPopup::Curve);
    if (!EnableAll(popup)) return;
    for (uint16_t id = 192; id <= 202; ++id) {
        Menu_CopyItemEnable(Menus_Get(kMenuCurves), id, popup, id);
        Menu_CopyItemMark(Menus_Get(kMenuCurves), id, popup, id);
    }
    SvAllObjects* all = drawing ? Drawing_AllObjects(drawing, true) : nullptr;
    // This comes after the copying so that it overrides it: without a curve in editing or in the
    // selection, the whole popup is grey. A null drawing leaves the selection alone to decide.
    if (!(all && all->ActiveCurve()) && selection.SelectedCurves().empty()) Menu_DisableAll(popup);
}

// With indicator tags in the selection the popup gains Position... and Hide Indicator.
void CaptionPopup_Prepare(SvSelection& selection) {
    Menu* popup = Menus_Get(ContextPopup::Caption);
    if (!EnableAll(popup)) return;
    if (!selection.SelectedTexts().empty() || !selection.AtomLabels().empty()) return;
    Menu_DisableAll(popup);
    // Position and Hide Indicator are inserted and deleted as a pair, so finding one tells that
    // both are there.
    const bool present = Menu_FindItemByCommand(popup, kCmdHideIndicator) != 0;
    if (!ObjectTag_SelectedTags(selection).empty()) {
        // Items kept from an earlier showing were greyed just above and need enabling again.
        if (present) {
            Menu_EnableItem(popup, kCmdPositionIndicators);
            Menu_EnableItem(popup, kCmdHideIndicator);
            return;
        }
        std::string text;
        Menu_InsertItem(popup, Rsrc_GetString(text, kStringPosition), kCmdPositionIndicators, 0);
        Menu_InsertItem(popup, Rsrc_GetString(text, kStringHideIndicator), kCmdHideIndicator, 0);
    } else if (present) {
        // No tags are selected now, so the pair left by an earlier showing is taken out.
        Menu_DeleteItem(popup, kCmdPositionIndicators);
        Menu_DeleteItem(popup, kCmdHideIndicator);
    }
}

// The Edit menu knows what the edited text can cut, copy and select.
void CaptionEditingPopup_Prepare(Document*) {
    Menu* popup = Menus_Get(ContextPopup::CaptionEditing);
    if (!EnableAll(popup)) return;
    CopyEnables(Menus_Get(kMenuEdit), popup, {50, 51, 52, 53, 54});
}

void ObjectPopup_Prepare() {
    Menu_EnableAll(Menus_Get(ContextPopup::Object));
}

void DocumentPopup_Prepare(Document* document) {
    Menu* popup = Menus_Get(ContextPopup::Document);
    if (!EnableAll(popup)) return;
    CopyEnables(Menus_Get(kMenuEdit), popup, {48, 49});
    SvLassoedOnly* selection = document ? Document_Selection(document) : nullptr;
    // A null document counts as an empty selection.
    if (!selection || selection->Members().empty()) {
        Menu_DisableItem(popup, 50);
        Menu_DisableItem(popup, 51);
    }
    if (selection && selection->IsEverything()) Menu_DisableItem(popup, 54);
    CopyEnables(Menus_Get(kPasteSpecial), popup, {336, 337});
    CopyEnables(Menus_Get(kMenuStructure), popup, {365});
}

void ToolBarPopup_Prepare() {
    Menu* popup = Menus_Get(kMenuToolBars);
    if (!EnableAll(popup)) return;
    // An id missing from the popup is skipped.
    for (uint16_t id : {82, 84, 85, 86, 87, 88, 89})
        if (Menu_FindItemByCommand(popup, id)) Menu_CopyItemMark(Menus_Get(kMenuView), id, popup, id);
}

void UnofferedPopup_Prepare(Menu* popup) {
    Menu_DisableAll(popup);
}
