// The beep, exit, debug string and highlight colours of the toolbox layer.
#include "framework/ToolboxShims.h"

#include "framework/portable/Status.h"

#include <windows.h>

namespace {
BeepSink gBeepSink = nullptr;
}

void Sound_SysBeep(int32_t ticks) {
    // The count is cut to its low 16 bits before the sign test, so 65535 becomes -1 and stays
    // silent, while 65537 beeps as 1 tick.
    const auto count = static_cast<int16_t>(ticks);
    if (count < 0) return;
    // Multiplying before dividing keeps the precision: 30 ticks give 500 ms and 1 tick 16 ms.
    const auto milliseconds = static_cast<uint32_t>(count) * 1000u / 60u;
    if (gBeepSink)
        gBeepSink(1000, milliseconds);
    else
        Beep(1000, milliseconds);
}

BeepSink Sound_SetBeepSink(BeepSink sink) {
    const BeepSink previous = gBeepSink;
    gBeepSink = sink;
    return previous;
}

void ExitToShell() {
    Trace_Text("ExitToShell");
    ExitProcess(0);
}

const char* Debug_Str(const char* text) {
    // Null is logged as an empty string, but the caller still gets the null back.
    Trace_Log('e', text ? text : "");
    return text;
}

namespace {
RGBColor Color_FromSystem(int index) {
    RGBColor color;
    Color_FromColorRef(color, GetSysColor(index));
    return color;
}
} // namespace

RGBColor Color_GetHiliteColor() {
    return Color_FromSystem(COLOR_HIGHLIGHT);
}

RGBColor Color_GetHiliteTextColor() {
    return Color_FromSystem(COLOR_HIGHLIGHTTEXT);
}
