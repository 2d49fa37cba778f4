// Alerts of texts in the alert format, and the argument replacement and string-list parsing of
// the resource strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Alert.h"
#include "framework/AppFrame.h"
#include "framework/ResourceStrings.h"
#include "framework/TestSeams.h"

namespace {

struct LayoutCase {
    const char* name;
    int16_t kind;
    const char* text;
    UINT style;
    const char* message;
};

TEST(AlertTest, ButtonsIconsAndDefaultFromTheText) {
    const LayoutCase cases[] = {
        {"no separators", 0, "Plain.", MB_OK | MB_ICONHAND, "Plain."},
        {"-1 gives OK and Cancel", 1, "Go?\x01OK\x01-1", MB_OKCANCEL | MB_ICONASTERISK, "Go?"},
        {"DEFAULT-1 makes Cancel the default", 2,
         "Go?\x01OK\x01"
         "DEFAULT-1",
         MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, "Go?"},
        {"Don't gives Yes and No", 0,
         "Save?\x01Save\x01"
         "Don't Save",
         MB_YESNO | MB_ICONHAND, "Save?"},
        {"a bare Don't is short", 0,
         "Save?\x01Save\x01"
         "Don't",
         MB_OKCANCEL | MB_ICONHAND, "Save?"},
        {"a third button adds Cancel", 0,
         "Save?\x01Save\x01"
         "Discard\x01"
         "Cancel",
         MB_YESNOCANCEL | MB_ICONHAND, "Save?"},
        {"Don't wins over a third button", 0,
         "Save?\x01Save\x01"
         "Don't Save\x01"
         "Cancel",
         MB_YESNO | MB_ICONHAND, "Save?"},
        {"exactly DEFAULT leaves only OK", 0,
         "Hm\x01OK\x01"
         "DEFAULT",
         MB_OK | MB_ICONHAND | MB_DEFBUTTON2, "Hm"},
        {"kind 5 has no icon", 5, "Quiet.", MB_OK, "Quiet."},
    };
    for (const LayoutCase& c : cases) {
        const AlertLayout layout = Alert_Layout(c.kind, c.text);
        EXPECT_EQ(layout.style, c.style) << c.name;
        EXPECT_EQ(layout.message, c.message) << c.name;
    }
}

TEST(AlertTest, ThirdButtonKeepsFurtherSeparators) {
    const AlertLayout layout = Alert_Layout(0, "m\x01"
                                               "a\x01"
                                               "b\x01"
                                               "c\x01"
                                               "d");
    EXPECT_EQ(layout.button3, "c\x01"
                              "d");
}

TEST(AlertTest, RecorderTakesTheAlertAndAnswers) {
    UiRecorder recorder;
    ScopedUiRecorder scope(recorder);
    recorder.answers = {2};
    EXPECT_EQ(Alert_Show(2, "Really?\x01OK\x01-1"), 2);
    EXPECT_EQ(Alert_Show(2, "Again?\x01OK\x01-1"), 1) << "an empty queue confirms";
    ASSERT_EQ(recorder.Count(UiEvent::kAlert), 2u);
    EXPECT_EQ(recorder.events[0].text, "Really?\x01OK\x01-1");
    EXPECT_EQ(recorder.events[0].value, 2);
}

// Alerts shown through the message-box seam, which records the flags each would have.
class AlertBoxTest : public ::testing::Test {
protected:
    void SetUp() override { recorder_.alertsAsMessageBoxes = true; }
    void TearDown() override { App_SetAutomationDepthQuery(nullptr); }
    UiRecorder recorder_;
    ScopedUiRecorder scope_{recorder_};
};

TEST_F(AlertBoxTest, MessageBoxFlagsAndAnswers) {
    const struct {
        const char* name;
        int16_t kind;
        const char* text;
        int32_t pressed;
        UINT flags;
        int16_t answer;
    } cases[] = {
        {"no separators", 1, "Done.", IDOK, MB_OK | MB_ICONASTERISK, 1},
        {"-1", 0, "Go?\x01OK\x01-1", IDCANCEL, MB_OKCANCEL | MB_ICONHAND, 2},
        {"DEFAULT-1", 2, "Go?\x01OK\x01" "DEFAULT-1", IDOK, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, 1},
        {"Don't", 2, "Save?\x01Save\x01" "Don't Save", IDNO, MB_YESNO | MB_ICONEXCLAMATION, 2},
        {"a third button, No", 2, "Save?\x01Save\x01" "Discard\x01" "Cancel", IDNO,
         MB_YESNOCANCEL | MB_ICONEXCLAMATION, 2},
        {"a third button, Cancel", 2, "Save?\x01Save\x01" "Discard\x01" "Cancel", IDCANCEL,
         MB_YESNOCANCEL | MB_ICONEXCLAMATION, 3},
        {"exactly DEFAULT", 0, "Hm\x01OK\x01" "DEFAULT", IDOK, MB_OK | MB_ICONHAND | MB_DEFBUTTON2, 1},
        {"kind 5", 5, "Quiet.", IDOK, MB_OK, 1},
    };
    for (const auto& c : cases) {
        recorder_.events.clear();
        recorder_.answers = {c.pressed};
        EXPECT_EQ(Alert_Show(c.kind, c.text), c.answer) << c.name;
        ASSERT_EQ(recorder_.Count(UiEvent::kMessageBox), 1u) << c.name;
        EXPECT_EQ(static_cast<UINT>(recorder_.events[0].value), c.flags) << c.name;
        EXPECT_EQ(recorder_.events[0].caption, "Skelvane Quellon") << c.name;
    }
}

TEST_F(AlertBoxTest, AutomationAnswersWithoutShowing) {
    App_SetAutomationDepthQuery([]() -> int32_t { return 1; });
    EXPECT_EQ(Alert_Show(0, "Go?\x01OK\x01" "DEFAULT-1"), 2);
    EXPECT_EQ(Alert_Show(0, "Go?\x01OK\x01-1"), 1);
    EXPECT_EQ(Alert_ShowString(1, 746), 1);
    EXPECT_TRUE(recorder_.events.empty());
}

bool gWarnings = true;
bool GetWarnings() {
    return gWarnings;
}
void SetWarnings(bool on) {
    gWarnings = on;
}

TEST_F(AlertBoxTest, OptionalWarningFollowsItsCheckBox) {
    Alert_SetOptionalWarningPreference({GetWarnings, SetWarnings});
    std::string shown;
    auto answer = [&](bool uncheck, int32_t button) {
        recorder_.modalScripts.push_back([&shown, uncheck, button](HWND dialog) {
            char text[256] = {};
            GetDlgItemTextA(dialog, 4, text, sizeof text);
            shown = text;
            if (uncheck) CheckDlgButton(dialog, 3, BST_UNCHECKED);
            PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(button), 0);
        });
    };
    gWarnings = true;
    answer(false, IDCANCEL);
    EXPECT_EQ(Alert_ShowOptional(kAlertTemplateDataLoss, "Saving loses the colours."), -128);
    EXPECT_EQ(shown, "Saving loses the colours.");
    EXPECT_TRUE(gWarnings) << "Cancel leaves the preference";

    answer(true, IDOK);
    EXPECT_EQ(Alert_ShowOptional(kAlertTemplateDataLossOther, "x"), 0);
    EXPECT_FALSE(gWarnings) << "the unchecked box switches the warnings off";

    EXPECT_EQ(Alert_ShowOptional(kAlertTemplateDataLoss, "x"), 0) << "switched off: nothing is shown";
    EXPECT_EQ(recorder_.modalScripts.size(), 0u);
    gWarnings = true;
    answer(false, IDOK);
    EXPECT_EQ(Alert_ShowOptional(kAlertTemplateDataLoss, "x"), 0);
    EXPECT_TRUE(gWarnings);
    Alert_SetOptionalWarningPreference({});
}

TEST(ResourceStringsTest, ArgumentReplacement) {
    const struct {
        const char* name;
        const char* text;
        const char* out;
    } cases[] = {
        {"all four", "^0 ^1 ^2 ^3", "zero one two three"},
        {"repeated", "^1^1", "oneone"},
        {"empty argument keeps its marker", "[^0] [^4]", "[zero] [^4]"},
        {"caret at the end", "end^", "end^"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rsrc_ReplaceArguments(c.text, "zero", "one", "two", "three"), c.out) << c.name;
    EXPECT_EQ(Rsrc_ReplaceArguments("a^0b^1", "", "x", "", ""), "a^0bx") << "empty ^0 stays";
    EXPECT_EQ(Rsrc_ReplaceArguments("^0|^1", "^1", "one", "", ""), "^1|one")
        << "inserted text is not searched";
}

TEST(ResourceStringsTest, StringListLayouts) {
    const std::vector<uint8_t> counted = {2, 0, 3, 'N', 'e', 'w', 2, 'a', 'b'};
    const std::vector<uint8_t> zeroTerminated = {0, 0, 'x', 0, 'y', 'z', 0};
    const std::vector<uint8_t> truncated = {2, 0, 5, 'a', 'b'};
    std::string out;
    EXPECT_TRUE(Rsrc_StringListEntry(counted.data(), counted.size(), 1, out));
    EXPECT_EQ(out, "New");
    EXPECT_TRUE(Rsrc_StringListEntry(counted.data(), counted.size(), 2, out));
    EXPECT_EQ(out, "ab");
    EXPECT_FALSE(Rsrc_StringListEntry(counted.data(), counted.size(), 3, out)) << "past the count";
    EXPECT_FALSE(Rsrc_StringListEntry(counted.data(), counted.size(), 0, out));
    EXPECT_TRUE(Rsrc_StringListEntry(zeroTerminated.data(), zeroTerminated.size(), 2, out));
    EXPECT_EQ(out, "yz");
    EXPECT_FALSE(Rsrc_StringListEntry(zeroTerminated.data(), zeroTerminated.size(), 3, out));
    EXPECT_FALSE(Rsrc_StringListEntry(truncated.data(), truncated.size(), 1, out)) << "a length past the end";
    EXPECT_FALSE(Rsrc_StringListEntry(nullptr, 0, 1, out));
}

TEST(ResourceStringsTest, MissingEntriesAreEmpty) {
    std::string out = "x";
    EXPECT_EQ(Rsrc_GetString(out, 31999), "");
    out = "x";
    EXPECT_EQ(Rsrc_GetIndString(out, 31999, 1), "");
    EXPECT_NE(Rsrc_Error(), 0) << "a missing list is a resource error";
    EXPECT_EQ(Rsrc_Error(), 0) << "reading clears it";
    std::vector<std::string> list = {"x"};
    EXPECT_TRUE(Rsrc_GetStringList(list, 31999).empty());
}

} // namespace
