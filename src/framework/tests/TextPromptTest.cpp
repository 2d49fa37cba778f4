// The one-line text prompt under Wine, in the program's own dialog: typed text, OK and Cancel by
// key and by button, the empty and the long answer, and the selected text answered without it.
#include "framework/TextPrompt.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "framework/AppFrame.h"
#include "framework/Dialog.h"
#include "framework/TestSeams.h"
#include "framework/portable/Status.h"

namespace {

int32_t NoAutomation() {
    return 0;
}

// What the dialog showed when it opened.
struct Shown {
    bool shown = false;
    std::string title, prompt, field;
};

std::string ItemText(HWND dialog, int item) {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(GetDlgItem(dialog, item))) + 1, '\0');
    text.resize(static_cast<size_t>(GetDlgItemTextA(dialog, item, text.data(), static_cast<int>(text.size()))));
    return text;
}

class TextPromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        App_SetTwipsPerPixel(15.0);
        App_SetAutomationDepthQuery(NoAutomation);
    }
    void TearDown() override {
        App_SetAutomationDepthQuery(nullptr);
        Dialog_SelectionSoleTextQuery() = nullptr;
    }
    // The next prompt notes what it shows, gets the characters typed into its focused field (a
    // backspace as '\b') and is ended by the key or the command posted after them.
    void Answer(std::string typed, UINT endMessage, WPARAM endCode) {
        recorder_.modalScripts.push_back([this, typed, endMessage, endCode](HWND dialog) {
            shown_.shown = true;
            char title[256] = {};
            GetWindowTextA(dialog, title, sizeof title);
            shown_.title = title;
            shown_.prompt = ItemText(dialog, 4);
            shown_.field = ItemText(dialog, kTextPromptField);
            HWND focus = GetFocus();
            for (char c : typed)
                PostMessageA(focus, WM_CHAR, static_cast<unsigned char>(c), 0);
            PostMessageA(endMessage == WM_CHAR ? focus : dialog, endMessage, endCode, 0);
        });
    }
    // The status of the MacError the prompt threw, 0 when it answered.
    OSErr Ask(std::string& answer, SvSelection* selection = nullptr, const std::string& initial = "benzene") {
        try {
            answer = Dialog_AskText(selection, initial, "Insert Structure", "Insert Structure whose name is:");
        } catch (const MacError& error) {
            return error.Status();
        }
        return noErr;
    }

    UiRecorder recorder_;
    ScopedUiRecorder scope_{recorder_};
    Shown shown_;
};

TEST_F(TextPromptTest, TypedTextReplacesTheInitialTextAndOkAnswersIt) {
    struct Case {
        const char* name;
        std::string typed;
        UINT endMessage;
        WPARAM endCode;
        std::string answer;
    } cases[] = {
        {"typed over the selected initial text, Enter", "ethanol", WM_CHAR, VK_RETURN, "ethanol"},
        {"typed, OK button", "pyridine", WM_COMMAND, kItemOK, "pyridine"},
        {"nothing typed, OK keeps the initial text", "", WM_COMMAND, kItemOK, "benzene"},
        {"field emptied, OK answers the empty text", "\b", WM_CHAR, VK_RETURN, ""},
        {"a long name comes back whole", std::string(600, 'x'), WM_COMMAND, kItemOK, std::string(600, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown_ = Shown{};
        Answer(c.typed, c.endMessage, c.endCode);
        std::string answer = "unchanged";
        EXPECT_EQ(Ask(answer), noErr);
        EXPECT_EQ(answer, c.answer);
        ASSERT_TRUE(shown_.shown);
        EXPECT_EQ(shown_.title, "Insert Structure");
        EXPECT_EQ(shown_.prompt, "Insert Structure whose name is:") << "the prompt stands for ^0";
        EXPECT_EQ(shown_.field, "benzene") << "the field starts from the initial text";
    }
}

TEST_F(TextPromptTest, CancelThrowsUserCancelledWhateverWasTyped) {
    struct Case {
        const char* name;
        UINT endMessage;
        WPARAM endCode;
    } cases[] = {
        {"Escape", WM_CHAR, VK_ESCAPE},
        {"Cancel button", WM_COMMAND, kItemCancel},
        {"window closed", WM_CLOSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer("toluene", c.endMessage, c.endCode);
        std::string answer = "unchanged";
        EXPECT_EQ(Ask(answer), userCanceledErr);
        EXPECT_EQ(answer, "unchanged");
    }
    EXPECT_TRUE(recorder_.modalScripts.empty());
}

TEST_F(TextPromptTest, ASelectedTextIsTheAnswerWithoutTheDialog) {
    static int asked = 0;
    Dialog_SelectionSoleTextQuery() = [](SvSelection*) -> std::optional<std::string> {
        ++asked;
        return std::string("caption text");
    };
    auto* selection = reinterpret_cast<SvSelection*>(&asked); // never looked into but by the query
    std::string answer;
    EXPECT_EQ(Ask(answer, selection), noErr);
    EXPECT_EQ(answer, "caption text");
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(shown_.shown) << "no dialog";

    // No text in the selection, or no selection at all: the dialog asks.
    Dialog_SelectionSoleTextQuery() = [](SvSelection*) -> std::optional<std::string> { return std::nullopt; };
    Answer("phenol", WM_COMMAND, kItemOK);
    EXPECT_EQ(Ask(answer, selection), noErr);
    EXPECT_EQ(answer, "phenol");
    EXPECT_TRUE(shown_.shown);
    asked = 0;
    shown_ = Shown{};
    Dialog_SelectionSoleTextQuery() = [](SvSelection*) -> std::optional<std::string> {
        ++asked;
        return std::string("never");
    };
    Answer("anisole", WM_COMMAND, kItemOK);
    EXPECT_EQ(Ask(answer, nullptr), noErr);
    EXPECT_EQ(answer, "anisole");
    EXPECT_EQ(asked, 0);
}

} // namespace
