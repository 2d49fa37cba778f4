#include "palettes/selection/FrontDocumentIdle.h"

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "framework/Alert.h"
#include "framework/Event.h"
#include "framework/Window.h"
#include "framework/portable/TickCount.h"
#include "app/FrontWindow.h"
#include "app/DocumentBinding.h"

namespace {

constexpr uint32_t kOutlineTicks = 10;
constexpr int16_t kAlertMagnificationReduced = 750;
constexpr int32_t kGridBondsPerPass = 5;

// The bonds whose grid cells are out of date go into the grid a few at a time, in one drawing a
// pass, so that the next search for crossings finds the grid current. A template document's
// cells keep no grid.
void RefreshOneCrossingGrid() {
    Document* document = Document_FindByWindow(Doc_GetFrontWindow());
    if (!document || document->Template().paneHeight != 0) return;
    SvAllObjects* all = Document_AllObjects(document);
    if (!all) return;
    for (SVDrawing* drawing : all->Drawings())
        if (drawing && (drawing->GridStale() || !drawing->PendingBonds().empty())) {
            drawing->RefreshCrossingGrid(drawing->PendingBonds(), kGridBondsPerPass);
            return;
        }
}

} // namespace

uint32_t& App_LastOutlineTick() {
    static uint32_t tick = 0;
    return tick;
}

void App_AnimateSelectionOutline() {
    VwPort* window = Doc_GetFrontWindow();
    Document* document = Document_FindByWindow(window);
    if (!document || !document->Port() || !Wind_IsVisible(document->Port()) || Wind_IsIconic(document->Port()))
        return;
    if (Event_Button()) return;
    const uint32_t now = Time_TickCount();
    if (now <= App_LastOutlineTick() + kOutlineTicks) return;
    document->AnimateSelection(document->Port());
    App_LastOutlineTick() = now;
}

bool& App_MagnificationAlertPending() {
    static bool pending = false;
    return pending;
}

bool& App_MagnificationAlertShown() {
    static bool shown = false;
    return shown;
}

void App_IdleDuties() {
    RefreshOneCrossingGrid();
    if (App_MagnificationAlertPending() && !App_MagnificationAlertShown()) {
        App_MagnificationAlertShown() = true;
        Alert_ShowString(kAlertNote, kAlertMagnificationReduced);
    }
}
