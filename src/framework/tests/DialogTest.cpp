// Dialogs under Wine, driven through their real window procedures: item kinds, bound items,
// the modal loop (with scripted input), automation mode, tab pages and the keyboard.
#include "framework/Dialog.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FrameworkTests.h"
#include "framework/AppFrame.h"
#include "framework/TestSeams.h"

namespace {

constexpr UINT kProbe = WM_USER + 1;
// lParam: a list of typings, each an item to focus and the characters typed into it, ended by
// item 0. Each character goes through the keyboard filter as the modal loop sends it, and the
// probe runs right after, all in this one message, so a late activation of the dialog cannot
// move the focus in between.
constexpr UINT kTypeInto = WM_USER + 3;
// The text of the closing entry is not read, so it may be null. A posted message carries only the
// list's address, so the lists must outlive the script that posts them; the tests make them
// static.
struct Typing {
    int32_t item;
    const char* text;
};

// A dialog that counts its hooks and answers a probe message by running the test's check and
// closing with Cancel.
class TestDialog : public VwDialog {
public:
    using VwDialog::VwDialog;
    void InitItems() override { ++initCount; }
    void ItemChanged(int32_t item) override { changed.push_back(item); }
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kProbe) {
            // The probe runs before the close, while the items and the focus are still there to
            // inspect. Closing with Cancel then ends the modal loop and reads no bound items back.
            if (probe) probe(*this);
            TryClose(kItemCancel);
            return TRUE;
        }
        if (message == kTypeInto) {
            for (const Typing* t = reinterpret_cast<const Typing*>(lParam); t->item != 0; ++t) {
                SetFocus(ItemWindow(t->item));
                // A character the filter consumes goes no further. The others go to whatever
                // window has the focus at that moment, since the filter may have moved it. The
                // cast keeps characters above 0x7F from turning into negative values.
                for (const char* c = t->text; *c; ++c)
                    if (!FilterChar(*c, 0))
                        SendMessageA(GetFocus(), WM_CHAR, static_cast<unsigned char>(*c), 0);
            }
            if (probe) probe(*this);
            TryClose(kItemCancel);
            return TRUE;
        }
        // The handle is returned at full pointer width, so a test can see whether the caller
        // passes it on whole.
        if (message == WM_CTLCOLORSTATIC && brush) return reinterpret_cast<INT_PTR>(brush);
        return VwDialog::DialogProc(message, wParam, lParam);
    }
    int initCount = 0;
    std::vector<int32_t> changed;
    std::function<void(TestDialog&)> probe;
    HBRUSH brush = nullptr;
};

// The two depth queries: zero lets a modal dialog run its loop, nonzero makes it answer by itself.
int32_t NoAutomation() {
    return 0;
}
int32_t InAutomation() {
    return 1;
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixes the scale so that sizes in twips give known pixels: 315 twips are 21 pixels.
        App_SetTwipsPerPixel(15.0);
        App_SetAutomationDepthQuery(NoAutomation);
    }
    void TearDown() override { App_SetAutomationDepthQuery(nullptr); }

    // Queues a script for the next modal dialog.
    void Script(std::function<void(HWND)> script) { recorder_.modalScripts.push_back(std::move(script)); }

    // Must be declared before scope_, which refers to it. Members are destroyed in reverse order,
    // so the scope ends while the recorder still exists.
    UiRecorder recorder_;
    ScopedUiRecorder scope_{recorder_};
};

// Reads through the system call, so scripts see what the window really holds and not what the
// dialog class reports. Texts are cut at 255 characters.
std::string ItemText(HWND dialog, int item) {
    char text[256] = {};
    GetDlgItemTextA(dialog, item, text, sizeof text);
    return text;
}

TEST_F(DialogTest, ClassifyItemsByClassAndButtonStyle) {
    HWND parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    // Button kinds lie in the low bits of the style, so near values must be told apart exactly.
    // The group box, push box and owner-drawn styles are buttons by class but must come out as no
    // item.
    const struct {
        const char* className;
        DWORD style;
        int32_t kind;
    } cases[] = {
        {"Button", BS_PUSHBUTTON, kItemPushButton}, {"Button", BS_DEFPUSHBUTTON, kItemPushButton},
        {"Button", BS_CHECKBOX, kItemCheckBox},     {"Button", BS_AUTOCHECKBOX, kItemCheckBox},
        {"Button", BS_3STATE, kItemCheckBox},       {"Button", BS_AUTO3STATE, kItemCheckBox},
        {"Button", BS_RADIOBUTTON, kItemRadio},     {"Button", BS_AUTORADIOBUTTON, kItemRadio},
        {"Button", BS_GROUPBOX, kItemNone},         {"Button", BS_PUSHBOX, kItemNone},
        {"Button", BS_OWNERDRAW, kItemNone},        {"Button", BS_OWNERDRAW + 1, kItemNone},
        {"Static", 0, kItemStatic},                 {"Edit", 0, kItemEdit},
        {"ListBox", 0, kItemList},                  {"ComboBox", CBS_DROPDOWN, kItemCombo},
        {WC_TABCONTROLA, 0, kItemTab},              {UPDOWN_CLASSA, 0, kItemUpDown},
        {PROGRESS_CLASSA, 0, kItemProgress},        {"ScrollBar", 0, kItemNone},
    };
    // The tab, up-down and progress classes must be registered before the loop can create windows
    // of them.
    INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&init);
    for (const auto& c : cases) {
        HWND w = CreateWindowA(c.className, "", WS_CHILD | c.style, 0, 0, 20, 20, parent, nullptr, nullptr, nullptr);
        ASSERT_NE(w, nullptr) << c.className;
        EXPECT_EQ(Window_ClassifyItem(w), c.kind) << c.className << " style " << c.style;
    }
    WNDCLASSA upper{};
    upper.lpfnWndProc = DefWindowProcA;
    upper.hInstance = GetModuleHandleA(nullptr);
    // Window class lookup ignores case, so this local class hides the system's Button for this
    // module. The window reports its name as registered, "BUTTON", which must not match "Button".
    upper.lpszClassName = "BUTTON";
    if (RegisterClassA(&upper)) {
        HWND w = CreateWindowA("BUTTON", "", WS_CHILD, 0, 0, 20, 20, parent, nullptr, upper.hInstance, nullptr);
        EXPECT_EQ(Window_ClassifyItem(w), kItemNone) << "class names compare with case";
        // A class cannot be unregistered while a window of it exists, so the window goes first. If
        // the class stayed, later tests could get buttons without button behaviour.
        DestroyWindow(w);
        EXPECT_TRUE(UnregisterClassA("BUTTON", upper.hInstance)) << "the system's buttons must come back";
    }
    EXPECT_EQ(Window_ClassifyItem(nullptr), kItemNone);
    // Takes the child windows made in the loop with it.
    DestroyWindow(parent);
}

TEST_F(DialogTest, ItemKindsAreClassifiedAgainUntilTheWindowExists) {
    VwDialog dialog(kTestDialogPlain);
    ASSERT_NE(dialog.Create(0, 0), nullptr);
    // Item 99 is not there yet. This first answer must not be remembered, or the edit created next
    // with that number would still come back as none.
    EXPECT_EQ(dialog.ItemKind(99), kItemNone);
    // For a child window the menu argument carries the item number.
    CreateWindowA("Edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, dialog.Window(),
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(99)), nullptr, nullptr);
    EXPECT_EQ(dialog.ItemKind(99), kItemEdit);
}

TEST_F(DialogTest, ItemAccessorsAndFormats) {
    TestDialog dialog(kTestDialogItems);
    ASSERT_NE(dialog.Create(0, 0), nullptr);
    // At most two decimals are written and trailing zeros are dropped: 2.0 gives "2" and 12.345678
    // rounds to "12.35".
    const struct {
        double value;
        const char* text;
    } doubles[] = {{1.5, "1.5"}, {2.0, "2"}, {12.345678, "12.35"}, {-0.5, "-0.5"}};
    for (const auto& c : doubles) {
        dialog.SetItemDouble(10, c.value);
        EXPECT_EQ(dialog.GetItemText(10), c.text) << c.value;
    }
    // Spinning the up-down next to item 11 stays inside the item's range.
    dialog.SetRange(11, 0, 10);
    dialog.SetItemText(11, "10");
    // The notification is built by hand, as item 17 would send it. A negative delta raises the
    // value: from 5, a delta of -3 gives 8, while from 10 a delta of -1 would give 11, past the
    // range, and the text stays at 10.
    NMUPDOWN spin{};
    spin.hdr.hwndFrom = dialog.ItemWindow(17);
    spin.hdr.idFrom = 17;
    spin.hdr.code = UDN_DELTAPOS;
    spin.iDelta = -1;
    SendMessageA(dialog.Window(), WM_NOTIFY, 17, reinterpret_cast<LPARAM>(&spin));
    EXPECT_EQ(dialog.GetItemText(11), "10");
    dialog.SetItemText(11, "5");
    spin.iDelta = -3;
    SendMessageA(dialog.Window(), WM_NOTIFY, 17, reinterpret_cast<LPARAM>(&spin));
    EXPECT_EQ(dialog.GetItemText(11), "8");
    // Any code other than UDN_DELTAPOS will do here. The delta of -3 is still in the structure, so
    // a handler that ignored the code would act on it.
    spin.hdr.code = UDN_FIRST - 5;
    SendMessageA(dialog.Window(), WM_NOTIFY, 17, reinterpret_cast<LPARAM>(&spin));
    EXPECT_EQ(dialog.GetItemText(11), "8") << "other notifications change nothing";

    const std::string longEntry(1000, 'x');
    dialog.AppendListEntry(18, longEntry);
    EXPECT_EQ(dialog.GetListEntryText(18, 0), longEntry) << "entries longer than 300 bytes come back whole";
    EXPECT_EQ(dialog.FindListEntry(18, longEntry), 0);
    // The long entry has to go first, because the queued texts are written only while the list is
    // empty. The second WriteBoundItems must then leave two entries and not four.
    dialog.ClearList(18);
    dialog.AddListItems(18, {"a", "b"});
    dialog.WriteBoundItems();
    dialog.WriteBoundItems();
    EXPECT_EQ(dialog.GetListCount(18), 2) << "queued texts go only into an empty list";

    // The two calls report a missing choice differently: 0 for an item in no bound group, -1 for a
    // range of buttons with none selected.
    EXPECT_EQ(dialog.GetRadioGroupValue(15), 0) << "an item in no bound group";
    EXPECT_EQ(dialog.GetRadioInGroup(15, 16), -1) << "nothing selected";
    dialog.SetItemInt(23, 40);
    EXPECT_EQ(dialog.GetItemText(23), "40") << "a progress item's text is its position";

    dialog.brush = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_EQ(SendMessageA(dialog.Window(), WM_CTLCOLORSTATIC, 0, reinterpret_cast<LPARAM>(dialog.ItemWindow(12))),
              reinterpret_cast<LRESULT>(dialog.brush))
        << "the dialog's answer is not cut to a byte";
    DeleteObject(dialog.brush);
    // The dialog lives on to the end of the test, so it must not hand out the deleted brush for a
    // later colour message.
    dialog.brush = nullptr;
}

TEST_F(DialogTest, OkReadsTheBoundItemsBackAndCancelDoesNot) {
    int32_t count = 42, check = 1, radio = 16;
    double real = 1.5;
    std::string name = "hello";
    std::string written;
    // The script runs once the bound values are in the items, so it can record them before typing
    // over them. OK is posted, not sent, so it reaches the dialog through the modal loop as a real
    // click would.
    Script([&](HWND dialog) {
        written = ItemText(dialog, 10) + "|" + ItemText(dialog, 11) + "|" + ItemText(dialog, 13) + "|" +
                  std::to_string(IsDlgButtonChecked(dialog, 14)) + std::to_string(IsDlgButtonChecked(dialog, 16));
        SetDlgItemTextA(dialog, 10, "7");
        SetDlgItemTextA(dialog, 13, "changed");
        PostMessageA(dialog, WM_COMMAND, kItemOK, 0);
    });
    TestDialog ok(kTestDialogItems);
    ok.BindInt(10, &count);
    ok.BindDouble(11, &real);
    ok.BindString(13, &name);
    ok.BindCheck(14, &check);
    // The bound value is the number of the selected button, not its place in the group: 16 checks
    // item 16. Together with the check box at 14 this gives the "11" that ends the recorded text.
    ok.BindRadioGroup(15, 16, &radio);
    EXPECT_EQ(ok.RunModal(false, 0), kItemOK);
    EXPECT_EQ(written, "42|1.5|hello|11");
    EXPECT_EQ(count, 7);
    EXPECT_EQ(name, "changed");
    EXPECT_EQ(ok.initCount, 1);

    Script([](HWND dialog) {
        SetDlgItemTextA(dialog, 10, "99");
        PostMessageA(dialog, WM_COMMAND, kItemCancel, 0);
    });
    TestDialog cancel(kTestDialogItems);
    // count is 7 from the first dialog; the 99 typed by the script must not replace it.
    cancel.BindInt(10, &count);
    EXPECT_EQ(cancel.RunModal(false, 0), kItemCancel);
    EXPECT_EQ(count, 7) << "Cancel reads nothing back";
}

TEST_F(DialogTest, AStaticItemEnabledOrDisabledIsNotHitButItsClickIs) {
    Script([](HWND dialog) {
        HWND item = GetDlgItem(dialog, 22);
        // With SS_NOTIFY the static item reports clicks, but it also reports being disabled and
        // enabled. The two EnableWindow calls below produce those notifications, which must not
        // count as hits.
        SetWindowLongPtrA(item, GWL_STYLE, GetWindowLongPtrA(item, GWL_STYLE) | SS_NOTIFY);
        EnableWindow(item, FALSE);
        EnableWindow(item, TRUE);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(22, STN_CLICKED), reinterpret_cast<LPARAM>(item));
        PostMessageA(dialog, WM_COMMAND, kItemCancel, 0);
    });
    TestDialog dialog(kTestDialogItems);
    EXPECT_EQ(dialog.RunModal(false, 0), kItemCancel);
    EXPECT_EQ(std::count(dialog.changed.begin(), dialog.changed.end(), 22), 1) << "the click alone";
}

// A handler that fails (out of memory, a fault of a library) is reported with its status and the
// dialog goes on; the failure never reaches the system's dialog code.
TEST_F(DialogTest, AFailingHandlerIsReportedAndTheDialogGoesOn) {
    class FailingDialog : public TestDialog {
    public:
        using TestDialog::TestDialog;
        void ItemChanged(int32_t item) override {
            // The item is recorded before the throw, as in the plain test dialog. The two
            // exception types check two statuses: running out of memory gives memFullErr, any
            // other standard exception here gives kStatusSystemFailure.
            TestDialog::ItemChanged(item);
            if (item == 22) throw std::bad_alloc();
            if (item == 14) throw std::runtime_error("a library fault");
        }
    };
    // Static, so the reporting lambda can reach it without capturing anything. It therefore keeps
    // its contents if the test is repeated, hence the clear.
    static std::vector<OSErr> reported;
    reported.clear();
    // The host is global. It is copied, changed in one member and put back before the last check,
    // so later tests report as before.
    const DialogHost saved = Dialog_Host();
    DialogHost host = saved;
    host.reportFailure = [](OSErr status) { reported.push_back(status); };
    Dialog_SetHost(host);
    Script([](HWND dialog) {
        HWND text = GetDlgItem(dialog, 22);
        SetWindowLongPtrA(text, GWL_STYLE, GetWindowLongPtrA(text, GWL_STYLE) | SS_NOTIFY);
        // Sent, not posted: the first failure is handled before the second click is made, which
        // fixes the order of the reported statuses.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(22, STN_CLICKED), reinterpret_cast<LPARAM>(text));
        HWND check = GetDlgItem(dialog, 14);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(14, BN_CLICKED), reinterpret_cast<LPARAM>(check));
        PostMessageA(dialog, WM_COMMAND, kItemCancel, 0);
    });
    FailingDialog dialog(kTestDialogItems);
    EXPECT_EQ(dialog.RunModal(false, 0), kItemCancel) << "the dialog went on to its Cancel";
    Dialog_SetHost(saved);
    EXPECT_EQ(reported, (std::vector<OSErr>{memFullErr, kStatusSystemFailure}));
}

TEST_F(DialogTest, OutOfRangeOkBeepsAndStaysOpen) {
    double real = 5;
    Script([](HWND dialog) {
        // 12 lies outside the range 0 to 10, so OK must be refused. The Cancel queued behind it
        // ends the dialog, and the result tells which of the two closed it.
        SetDlgItemTextA(dialog, 11, "12");
        PostMessageA(dialog, WM_COMMAND, kItemOK, 0);
        PostMessageA(dialog, WM_COMMAND, kItemCancel, 0);
    });
    TestDialog dialog(kTestDialogItems);
    dialog.BindDouble(11, &real);
    dialog.SetRange(11, 0, 10);
    EXPECT_EQ(dialog.RunModal(false, 0), kItemCancel) << "OK did not end the dialog";
    EXPECT_EQ(recorder_.Count(UiEvent::kBeep), 1u);
}

TEST_F(DialogTest, LoopEndsWithoutEatingTheNextMessageOrAQuit) {
    HWND other = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Both messages are queued before the loop sees either. The loop must stop as soon as OK has
    // closed the dialog; one more turn would take the message meant for the other window.
    Script([other](HWND dialog) {
        PostMessageA(dialog, WM_COMMAND, kItemOK, 0);
        PostMessageA(other, WM_USER + 77, 0, 0);
    });
    TestDialog first(kTestDialogItems);
    EXPECT_EQ(first.RunModal(false, 0), kItemOK);
    MSG message;
    EXPECT_TRUE(PeekMessageA(&message, other, WM_USER + 77, WM_USER + 77, PM_REMOVE))
        << "the message after the closing one is still there";

    // The loop takes the quit message out of the queue, so it has to post it again with the same
    // exit code for the loop outside.
    Script([](HWND) { PostQuitMessage(7); });
    TestDialog second(kTestDialogItems);
    second.RunModal(false, 0);
    // Removing the quit message also matters for later tests, whose modal loops would otherwise
    // end at once.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit request is posted again";
    EXPECT_EQ(message.wParam, 7u);
    DestroyWindow(other);
}

TEST_F(DialogTest, AutomationAnswersTheDefaultButtonWithoutTheLoop) {
    // No script is queued for the next two dialogs, since their loop must not run. Each answers
    // with its default push button, or 0 where it has none.
    App_SetAutomationDepthQuery(InAutomation);
    int32_t count = 42;
    TestDialog items(kTestDialogItems);
    items.BindInt(10, &count);
    EXPECT_EQ(items.RunModal(false, 0), kItemOK);
    EXPECT_EQ(items.initCount, 0) << "the items are not initialised";
    EXPECT_EQ(items.GetItemText(10), "") << "the bound items are not written";
    TestDialog plain(kTestDialogPlain);
    EXPECT_EQ(plain.RunModal(false, 0), 0) << "no default push button among items 1 to 3";
    EXPECT_TRUE(recorder_.modalScripts.empty());
    App_SetAutomationDepthQuery(NoAutomation);

    // Automation is off again, so this dialog runs its loop and takes the script.
    Script([](HWND dialog) { PostMessageA(dialog, WM_COMMAND, kItemOK, 0); });
    // The dialog deletes itself when done, so the test must neither keep nor delete the pointer.
    // The answer is 0 although OK was pressed.
    EXPECT_EQ((new TestDialog(kTestDialogItems))->RunModal(true, 0), 0) << "delete-when-done answers 0";
}

TEST_F(DialogTest, TabPagesAndSubstitutedTexts) {
    TestDialog dialog(kTestDialogTabs);
    // The returned page belongs to the dialog; the test only looks at its window.
    VwDialog* page = dialog.AddTabPage(30, kTestDialogPage);
    dialog.AddTabPage(30, kTestDialogPage);
    dialog.ParamText("x");
    POINT offset{-1, -1};
    std::string pageText;
    // Both flags start as the opposite of what is expected, so the checks also fail if the probe
    // never runs.
    bool firstShown = true, secondShown = false;
    Script([&](HWND dialog) {
        RECT tab{}, pane{};
        GetWindowRect(GetDlgItem(dialog, 30), &tab);
        GetWindowRect(page->Window(), &pane);
        offset = {pane.left - tab.left, pane.top - tab.top};
        pageText = ItemText(page->Window(), 41);
        // The probe is posted, so visibility is read inside the running loop, after the script has
        // returned.
        PostMessageA(dialog, kProbe, 0, 0);
    });
    dialog.probe = [&](TestDialog& d) {
        firstShown = IsWindowVisible(page->Window()) != 0;
        secondShown = IsWindowVisible(d.TabPages().at(30)[1].page->Window()) != 0;
    };
    // The second argument is the index of the tab page to show first, counted from 0, so 1 is the
    // second page added.
    dialog.RunModal(false, 1);
    EXPECT_EQ(offset.x, 1);
    EXPECT_EQ(offset.y, 21) << "below a strip of 315 twips";
    EXPECT_EQ(pageText, "^0") << "pages are not substituted";
    EXPECT_FALSE(firstShown);
    EXPECT_TRUE(secondShown) << "the first tab page argument is shown";
    EXPECT_EQ(dialog.GetCurrentTabPage(30), 1);
    // The two pages have indexes 0 and 1, so 2 is the first one past the end.
    dialog.ShowTabPage(30, 2, true);
    EXPECT_EQ(dialog.GetCurrentTabPage(30), 1) << "an index past the pages does nothing";
    dialog.ShowTabPage(30, 1, false);
    EXPECT_EQ(dialog.GetCurrentTabPage(30), 1) << "hiding keeps the current flag";

    std::string owned;
    Script([&](HWND dialog) {
        owned = ItemText(dialog, 22);
        PostMessageA(dialog, WM_COMMAND, kItemCancel, 0);
    });
    TestDialog items(kTestDialogItems);
    // The first call fills ^0 and ^1. Each call names a group of four, so the "p" of the next call
    // becomes ^4 and leaves the earlier texts in place.
    items.ParamText("x", "y");
    items.ParamText("p");
    items.RunModal(false, 0);
    EXPECT_EQ(owned, "x and y and p") << "a second ParamText call names ^4 to ^7";
}

TEST_F(DialogTest, EnterEscapeAndTabKeys) {
    Script([](HWND dialog) {
        // With OK enabled, Enter would close the dialog before Escape was handled. Disabled, it
        // only beeps, and the Escape queued behind it closes the dialog.
        EnableWindow(GetDlgItem(dialog, kItemOK), FALSE);
        PostMessageA(GetFocus(), WM_CHAR, VK_RETURN, 0);
        PostMessageA(GetFocus(), WM_CHAR, VK_ESCAPE, 0);
    });
    TestDialog dialog(kTestDialogItems);
    EXPECT_EQ(dialog.RunModal(false, 0), kItemCancel) << "Escape sends item 2";
    EXPECT_EQ(recorder_.Count(UiEvent::kBeep), 1u) << "Enter with OK disabled beeps";

    ScriptedEventSource keys;
    ScopedEventSource source(keys);
    // The typed tab character says nothing about Shift, so its state comes from the scripted event
    // source.
    keys.SetKeyDown(VK_SHIFT, true);
    int32_t focused = 0;
    static const Typing kShiftTabFromOK[] = {{kItemOK, "\t"}, {0, nullptr}};
    Script([](HWND dialog) { PostMessageA(dialog, kTypeInto, 0, reinterpret_cast<LPARAM>(kShiftTabFromOK)); });
    TestDialog plain(kTestDialogPlain);
    // The probe runs in the same message as the typing and before the dialog closes, so it sees
    // where the tab left the focus.
    plain.probe = [&](TestDialog&) { focused = Dialog_GetFocusedItem(); };
    plain.RunModal(false, 0);
    EXPECT_EQ(focused, kItemCancel) << "Shift+Tab from the first tab stop wraps to the last";
    // Shift must be released first, or the next tab would go backwards as well.
    keys.SetKeyDown(VK_SHIFT, false);
    static const Typing kTabFromCancel[] = {{kItemCancel, "\t"}, {0, nullptr}};
    Script([](HWND dialog) { PostMessageA(dialog, kTypeInto, 0, reinterpret_cast<LPARAM>(kTabFromCancel)); });
    TestDialog forward(kTestDialogPlain);
    forward.probe = [&](TestDialog&) { focused = Dialog_GetFocusedItem(); };
    forward.RunModal(false, 0);
    EXPECT_EQ(focused, kItemOK) << "Tab from the last tab stop wraps to the first";
}

// A window behind the dialog that counts the keys it is given.
struct KeysBehind {
    static inline int keys = 0;
    static inline HWND dialog = nullptr;
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // The range covers key down, key up and the characters made from them, so any trace of a
        // key is counted.
        if (message >= WM_KEYFIRST && message <= WM_KEYLAST) ++keys;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    // Ends a dialog that the keys never reached with OK, so that the test fails instead of waiting.
    static void CALLBACK GiveUp(HWND, UINT, UINT_PTR, DWORD) {
        // The handle is null outside the dialog's run, so a late timer posts nothing.
        if (dialog) PostMessageA(dialog, WM_COMMAND, kItemOK, 0);
    }
};

// Sends a press and a release as real input. Unlike a posted message it names no window: the
// system delivers it to the one with the focus, which is what the modal loop has to deal with.
void TypeKey(WORD key) {
    for (bool up : {false, true}) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = key;
        in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        SendInput(1, &in, sizeof in);
    }
}

// Keys typed while a modal dialog runs with the focus left in a window behind it (as the end of a
// context menu can leave it) go to the dialog: a letter does not reach that window, and Escape
// closes the dialog. Before, the loop handed them to the window behind: a document took the
// letter as a hot key.
TEST_F(DialogTest, KeysTypedWhileTheDialogRunsGoToTheDialogNotTheWindowBehind) {
    WNDCLASSA type{};
    type.lpfnWndProc = KeysBehind::Proc;
    type.hInstance = GetModuleHandleA(nullptr);
    type.lpszClassName = "SkelvaneKeysBehind";
    RegisterClassA(&type);
    HWND behind = CreateWindowExA(0, type.lpszClassName, "behind", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200,
                                  nullptr, nullptr, type.hInstance, nullptr);
    ASSERT_NE(behind, nullptr);
    KeysBehind::keys = 0;
    Script([behind](HWND dialog) {
        KeysBehind::dialog = dialog;
        // Moves the focus away before any key is typed, so the keys are first addressed to the
        // window behind.
        SetFocus(behind);
        TypeKey('H');
        TypeKey(VK_ESCAPE);
    });
    // Belongs to no window; the callback runs when the dialog's own loop dispatches the timer
    // message. After ten seconds it posts OK, so RunModal returns something other than the
    // expected Cancel.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10000, KeysBehind::GiveUp);
    TestDialog dialog(kTestDialogPlain);
    EXPECT_EQ(dialog.RunModal(false, 0), kItemCancel) << "Escape closes the dialog";
    KillTimer(nullptr, timer);
    // Cleared once the dialog is over, so that GiveUp cannot post to a handle no longer in use.
    KeysBehind::dialog = nullptr;
    EXPECT_EQ(KeysBehind::keys, 0) << "no key reached the window behind";
    DestroyWindow(behind);
}

TEST_F(DialogTest, MnemonicsAndTheCharacterFilter) {
    int32_t count = 0;
    std::string name = "label";
    int32_t focused = 0;
    DWORD selection = 0;
    std::string typed;
    // The focus starts on the OK button, where a letter is not text and can act as a mnemonic.
    static const Typing kMnemonicOnOK[] = {{kItemOK, "A"}, {0, nullptr}};
    Script([](HWND dialog) { PostMessageA(dialog, kTypeInto, 0, reinterpret_cast<LPARAM>(kMnemonicOnOK)); });
    TestDialog dialog(kTestDialogItems);
    dialog.BindInt(10, &count);
    dialog.BindString(13, &name);
    dialog.probe = [&](TestDialog& d) {
        focused = Dialog_GetFocusedItem();
        // EM_GETSEL returns the start in the low word and the end in the high word. All of "label"
        // selected gives an end of 5.
        selection = static_cast<DWORD>(SendMessageA(d.ItemWindow(13), EM_GETSEL, 0, 0));
    };
    dialog.RunModal(false, 0);
    EXPECT_EQ(focused, 13) << "the label's mnemonic focuses the edit beside it";
    EXPECT_EQ(HIWORD(selection), 5) << "and selects its text";

    // Three of these five characters are refused with a beep: the full stop in item 10, and "e"
    // and "a" in item 11. The "5" and the second full stop pass.
    static const Typing kIntegerThenReal[] = {{10, ".5"}, {11, "e.a"}, {0, nullptr}};
    Script([](HWND dialog) {
        // The bound 0 is cleared first, so that the text ends up as "5" alone.
        SetWindowTextA(GetDlgItem(dialog, 10), "");
        PostMessageA(dialog, kTypeInto, 0, reinterpret_cast<LPARAM>(kIntegerThenReal));
    });
    double real = 0;
    TestDialog filtered(kTestDialogItems);
    filtered.BindInt(10, &count);
    filtered.BindDouble(11, &real);
    std::string typedReal;
    filtered.probe = [&](TestDialog& d) {
        typed = d.GetItemText(10);
        typedReal = d.GetItemText(11);
    };
    // Drops what the first dialog recorded, so that the three beeps counted below belong to this
    // one.
    recorder_.events.clear();
    filtered.RunModal(false, 0);
    EXPECT_EQ(typed, "5") << "a full stop is refused under an integer binding";
    EXPECT_EQ(typedReal.find_first_of("ea"), std::string::npos) << "letters are refused under a real binding";
    EXPECT_NE(typedReal.find('.'), std::string::npos) << "a full stop passes under a real binding";
    EXPECT_EQ(recorder_.Count(UiEvent::kBeep), 3u);
}

TEST_F(DialogTest, EditCommandsReachTheFocusedEditOnly) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // Seven bytes hold the six letters and the closing zero. The clipboard needs a movable block
    // and owns it after SetClipboardData, so the test does not free it.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 7);
    memcpy(GlobalLock(block), "pasted", 7);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    std::string text;
    Script([](HWND dialog) {
        HWND edit = GetDlgItem(dialog, 13);
        SetFocus(edit);
        SetWindowTextA(edit, "");
        // A high word of 1 marks the command as coming from an accelerator. Paste must reach the
        // focused edit, while 300 stands for another accelerator that must not arrive at
        // ItemChanged.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kCmdPaste, 1), 0);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(300, 1), 0);
        // Posted last, so the probe reads the text after both commands have been handled and then
        // closes the dialog.
        PostMessageA(dialog, kProbe, 0, 0);
    });
    TestDialog dialog(kTestDialogItems);
    dialog.probe = [&](TestDialog& d) { text = d.GetItemText(13); };
    dialog.RunModal(false, 0);
    EXPECT_EQ(text, "pasted");
    EXPECT_TRUE(dialog.changed.empty()) << "another accelerator does nothing while an edit has the focus";
}

} // namespace
