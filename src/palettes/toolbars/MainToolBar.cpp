// The main tool palette: its layout, item hit and help ids.
#include "palettes/toolbars/MainToolBar.h"

#include "app/ToolState.h"
#include "palettes/templates/TemplatesList.h"

void MainToolBar::InitItems() {
    // Read before the loop, whose first step places this same item. Row k holds items 1066 + 2k
    // and 1067 + 2k, so k = 16 ends at 1099, the last item.
    const Rect origin = GetItemBounds(kMainToolBarFirst);
    for (int32_t k = 0; k <= 16; ++k) {
        MoveItemTo(kMainToolBarFirst + 2 * k, origin.left, origin.top + 24 * k);
        MoveItemTo(kMainToolBarFirst + 1 + 2 * k, origin.left + 24, origin.top + 24 * k);
    }
    SetSize(49, origin.top + 17 * 24 + 3);
}

void MainToolBar::ItemChanged(int32_t item) {
    SelectItem(item, true);
    ChooseToolOfItem(item);
}

void MainToolBar::ChooseToolOfItem(int32_t item) {
    // The loop does not stop at the match, because the remaining rows' sub-palettes must still
    // lose their selection.
    for (int32_t n = 0; n < MainToolBarToolCount; ++n) {
        const MainToolRow& row = MainToolBarTools[n];
        if (row.item == item) {
            ChooseTool(row.type, row.subtype);
        } else if (auto* sub = dynamic_cast<AppDialog*>(GetSubDialog(row.item))) {
            sub->SelectItem(-1, true);
        }
    }
}

void MainToolBar::ChooseTool(int32_t type, int32_t subtype) {
    Tools_ChooseFromPalette(type, subtype);
}

int32_t MainToolBar::HelpContextId(int32_t item) {
    for (int32_t n = 0; n < MainToolBarToolCount; ++n)
        if (MainToolBarTools[n].item == item) return MainToolBarTools[n].help;
    return 0;
}

void MainToolBar::MouseDown(const Point& local) {
    // A press taken by the templates list must not reach the base class as well.
    if (!TemplatesList_MainMouseDown(*this, local)) AppDialog::MouseDown(local);
}

void MainToolBar::MouseUp(const Point& local) {
    // Unlike the press, the release goes to both.
    TemplatesList_MainMouseUp(*this, local);
    AppDialog::MouseUp(local);
}
