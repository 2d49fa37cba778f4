// The two items a context popup takes about the chemical warnings of the clicked object:
// "Display Warnings" turns its warning marks off and on, "Explain This Warning" shows what is
// wrong. Both live for one showing of the popup, with ids and handlers of their own.
#include "shell/ContextPopups.h"

#include <vector>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "framework/ResourceStrings.h"
#include "document/selection/SvSelection.h"
#include "settings/Preferences.h"
#include "app/CommandRegistry.h"
#include "shell/Menus.h"

namespace {

constexpr int16_t kStrDisplayWarnings = 80, kStrExplainWarning = 81;
constexpr int16_t kWarningPopups[] = {70, 71, 72, 73, 74, 75, 77};

void DisplayWarnings(SvSelection* selection, CommandId) {
    if (!selection) return;
    for (SVObject* object : selection->OrderedObjects()) {
        const bool ignore = !object->IgnoresWarnings();
        object->SetIgnoreWarnings(ignore);
        if (SVObject* label = ContextWarnings_LabelOf(object)) label->SetIgnoreWarnings(ignore);
    }
    SVDrawing* drawing = selection->GetDrawing();
    if (Document* document = drawing ? drawing->GetDocument() : nullptr)
        document->InvalidateRect(drawing->SelectionFrame());
}

void ExplainWarnings(SvSelection* selection, CommandId) {
    ContextWarnings_Explain(selection);
}

bool TakesWarningItems(const Menu* popup) {
    for (int16_t id : kWarningPopups)
        if (popup->menuId == id) return true;
    return false;
}

uint16_t Register(VoidCommandHandlerWhichobjCmd::Callback callback) {
    const uint16_t id = Menu_AllocCommandId();
    if (id) (new VoidCommandHandlerWhichobjCmd(id, callback))->SetOwned(true);
    return id;
}

} // namespace

ContextWarningItems::ContextWarningItems(Menu* popup, SVObject* hit) : popup_(popup) {
    if (!popup || !hit || !Prefs_App().showChemicalWarnings || !TakesWarningItems(popup)) return;
    const bool shown = !ContextWarnings_EntriesOf(hit).empty();
    std::string text;
    // With the id pool used up the items are left out: an item of id 0 would be no command, and
    // 0 is never an id to give back.
    display_ = Register(DisplayWarnings);
    if (!display_) return;
    if (shown) {
        explain_ = Register(ExplainWarnings);
        separator_ = explain_ ? Menu_AllocCommandId() : 0;
        if (separator_) Menu_InsertItem(popup, "-", separator_, 1);
        if (explain_) Menu_InsertItem(popup, Rsrc_GetString(text, kStrExplainWarning), explain_, 1);
    }
    Menu_InsertItem(popup, Rsrc_GetString(text, kStrDisplayWarnings), display_, 1);
    SVObject* label = ContextWarnings_LabelOf(hit);
    if (label && label->IgnoresWarnings() != hit->IgnoresWarnings())
        Menu_SetItemMark(popup, display_, kMarkMixed);
    else
        Menu_CheckItem(popup, display_, !hit->IgnoresWarnings());
    inserted_ = true;
}

ContextWarningItems::~ContextWarningItems() {
    if (!inserted_) return;
    for (uint16_t id : {display_, explain_}) {
        if (!id) continue;
        Menu_DeleteItem(popup_, id);
        CommandHandler_Unregister(id);
        Menu_FreeCommandId(id);
    }
    // The separator went in at the top, under the two items.
    if (separator_) {
        if (Menu_IsSeparator(popup_, 1)) Menu_DeleteItemAt(popup_, 1);
        Menu_FreeCommandId(separator_);
    }
}
