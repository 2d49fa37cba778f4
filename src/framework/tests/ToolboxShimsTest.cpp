// The system beep, debug string and highlight colours.
#include "framework/ToolboxShims.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the beep, debug and highlight-colour calls without a sound: RecordBeep stands in as the
// beep sink and appends each duration here. The vector is shared, so the test clears it first and
// puts the former sink back before comparing.
std::vector<uint32_t> gBeeps;

void RecordBeep(uint32_t frequency, uint32_t milliseconds) {
    EXPECT_EQ(frequency, 1000u);
    gBeeps.push_back(milliseconds);
}

TEST(ToolboxShimsTest, BeepLastsTicksTimes1000Over60) {
    gBeeps.clear();
    const BeepSink previous = Sound_SetBeepSink(RecordBeep);
    Sound_SysBeep(60);
    // 1000 / 60 is 16.67, cut to 16.
    Sound_SysBeep(1);
    Sound_SysBeep(0x10000 + 6); // taken as a 16-bit value
    Sound_SysBeep(-1);          // no beep of 49 days
    Sound_SetBeepSink(previous);
    EXPECT_EQ(gBeeps, (std::vector<uint32_t>{1000, 16, 100}));
}

TEST(ToolboxShimsTest, DebugStrAnswersItsText) {
    const char* text = "trace me";
    // Compares pointers: the same string must come back, not a copy.
    EXPECT_EQ(Debug_Str(text), text);
}

TEST(ToolboxShimsTest, HighlightColoursWidenTheSystemColours) {
    const COLORREF hilite = GetSysColor(COLOR_HIGHLIGHT);
    const RGBColor color = Color_GetHiliteColor();
    // Times 257 repeats the byte: 0x80 becomes 0x8080.
    EXPECT_EQ(color.red, GetRValue(hilite) * 257);
    EXPECT_EQ(color.green, GetGValue(hilite) * 257);
    EXPECT_EQ(color.blue, GetBValue(hilite) * 257);
    const COLORREF text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    EXPECT_EQ(Color_GetHiliteTextColor().blue, GetBValue(text) * 257);
}

} // namespace
