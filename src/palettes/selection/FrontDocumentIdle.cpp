#include "palettes/selection/FrontDocumentIdle.h"

#include "document/Document.h"
#include "framework/Alert.h"
#include "framework/Event.h"
#include "framework/Window.h"
#include "framework/portable/TickCount.h"
#include "app/FrontWindow.h"
#include "app/DocumentBinding.h"

namespace {

constexpr uint32_t kOutlineTicks = 10;
constexpr int16_t kAlertMagnificationReduced = 750;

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
    if (App_MagnificationAlertPending() && !App_MagnificationAlertShown()) {
        App_MagnificationAlertShown() = true;
        Alert_ShowString(kAlertNote, kAlertMagnificationReduced);
    }
}
