// The palette base: setting up a palette's items, titles and windows, the chosen item shared
// with the linked twin, and help by item.
#include "palettes/toolbars/AppDialog.h"

#include "framework/ResourceStrings.h"
#include "palettes/toolbars/ToolBarCollection.h"
#include "palettes/toolbars/ToolPictures.h"

AppDialog::AppDialog(ToolBarCollection* collection, int32_t templateId)
    : VwToolBar(templateId), collection_(collection) {
    SetPicturePainter(ToolPicture_Draw);
    if (collection) collection->HandContext(this);
}

void AppDialog::SetUp(int32_t first, int32_t last, const std::string& title, int32_t command, bool dragStrip) {
    firstItem_ = first;
    lastItem_ = last;
    BindRadioGroup(first, last, &chosenItem_);
    SetTitle(title);
    if (dragStrip) {
        CreateWithDragStrip();
    } else {
        CreateWithCaption();
        SetToggleCommand(command);
    }
    VwStringList names, help;
    Rsrc_GetStringList(names, static_cast<int16_t>(TemplateId()));
    Rsrc_GetStringList(help, static_cast<int16_t>(TemplateId() + 20000));
    help.resize(names.size());
    for (size_t n = 0; n < names.size(); ++n)
        SetItemHelp(first + static_cast<int32_t>(n), names[n], help[n]);
}

void AppDialog::SelectItem(int32_t item, bool notify) {
    if (item == chosenItem_) return;
    chosenItem_ = item;
    ShowChosenItem(firstItem_, lastItem_, item);
    if (!notify) return;
    for (VwToolBar* twin : {TornOffCopy(), TornOffSource()})
        if (auto* other = dynamic_cast<AppDialog*>(twin)) other->SelectItem(item, false);
}

void AppDialog::Show(bool show) {
    const bool was = IsActive();
    VwToolBar::Show(show);
    if (was == show) return;
    Palettes_UpdateMenuChecks(nullptr);
    // A docked palette that comes or goes gives the frame's main area room or takes it.
    if (!IsFloating() && collection_ && collection_->FrameWindow())
        SendMessageA(collection_->FrameWindow(), WM_SIZE, 0, 0);
}

int32_t AppDialog::HelpContextId(int32_t) {
    return 0;
}

void AppDialog::ShowItemHelp(int32_t item) {
    // The program's help file (string 800) at the item's topic.
    if (Dialog_Host().showHelp) Dialog_Host().showHelp(800, 1, static_cast<uint32_t>(HelpContextId(item)));
}
