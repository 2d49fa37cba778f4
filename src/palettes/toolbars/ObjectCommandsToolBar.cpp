// The object command palette: its items, their commands and when they are enabled.
#include "palettes/toolbars/ObjectCommandsToolBar.h"

#include "document/Document.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "palettes/toolbars/PaletteDispatch.h"
#include "app/MenuStateServices.h"
#include "app/Messages.h"

namespace {

// Each pair is a palette item and the menu command it runs; CommandOf looks items up here.
const std::vector<CommandToolBar::ItemCommand> kObjectItemCommands = {
    {5100, 176}, {5101, 178}, {5102, 179}, {5103, 181}, {5104, 177},
    {5105, 180}, {5106, 236}, {5107, 237}, {5108, 233}, {5109, 234},
};
const std::vector<int32_t> kObjectRowOrder = {5108, 5109, 5106, 5107, 5100, 5101, 5102, 5103, 5104, 5105};
// OnIdle steps through the align items from first to last, so their numbers must stay consecutive.
constexpr int32_t kFirstAlign = 5100, kLastAlign = 5105, kBringToFront = 5106, kSendToBack = 5107;
constexpr int32_t kGroup = 5108, kUngroup = 5109;

} // namespace

void CommandPalette_Run(uint16_t command) {
    Document* document = Palette_FrontDocument();
    const OSErr status = Palette_DispatchCommand(command, document);
    if (status != 0) Err_ReportIfError(kAlertStop, status);
    // Reached after a failure too, so the menus are rebuilt whether or not the command succeeded.
    Menus_Invalidate();
}

ObjectCommandsToolBar::ObjectCommandsToolBar(ToolBarCollection* collection)
    : CommandToolBar(collection, kObjectToolBarDialog, kObjectItemCommands, kObjectRowOrder) {}

void ObjectCommandsToolBar::SetUp() {
    SetUpCommands(kFirstAlign, "Object", kObjectToolBarCommand);
}

void ObjectCommandsToolBar::ItemChanged(int32_t item) {
    // An item without a command yields 0 here and is ignored.
    if (IgnoringHits() || !CommandOf(item)) return;
    CommandPalette_Run(CommandOf(item));
}

void ObjectCommandsToolBar::OnIdle() {
    CommandToolBar::OnIdle();
    Document* document = Palette_FrontDocument();
    SvLassoedOnly* selection = document ? Document_Selection(document) : nullptr;
    const bool any = selection && !selection->Members().empty();
    // The test of any comes first because selection may be null. With everything selected, no
    // other object is left to move in front of or behind, so both order items go grey.
    const bool everything = any && selection->IsEverything();
    // Counts top-level objects, so one selected group with five members counts as one and cannot
    // be aligned or grouped.
    const bool several = any && selection->TopLevelCount() > 1;
    SetItemEnabled(kBringToFront, any && !everything);
    SetItemEnabled(kSendToBack, any && !everything);
    for (int32_t item = kFirstAlign; item <= kLastAlign; ++item) SetItemEnabled(item, several);
    SetItemEnabled(kGroup, several);
    // One grouped member is enough to enable ungrouping.
    SetItemEnabled(kUngroup, any && selection->AnyInGroup());
}
