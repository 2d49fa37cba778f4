/*
 * Finds the compiled help file and opens it through HTML Help, for the Help menu, the dialogs and
 * the window frame parts. Requests meet in Help_Show, which picks the folder and passes the path
 * to Help_Call; that calls through the replaceable pointer of Help_HtmlHelp, by default
 * LoadAndCall. Context-help mode is the shared flag App_HelpMode: a menu command sets it, and a
 * frame hit with a topic or the dialog host clears it.
 */
#include "shell/Help.h"

#include "framework/Alert.h"
#include "framework/AppFrame.h"
#include "framework/Dialog.h"
#include "framework/Port.h"
#include "framework/ResourceStrings.h"
#include "settings/Preferences.h"
#include "shell/AboutBox.h"
#include "shell/AppMain.h"
#include "shell/FrameWindow.h"
#include "app/CommandRegistry.h"
#include "app/Messages.h"

namespace {

constexpr UINT kDisplayTopic = 0x0000;
constexpr UINT kDisplayToc = 0x0001;
constexpr UINT kHelpContextCommand = 0x000F;
constexpr int16_t kSiteHelpDisplay = 6135;

// An inclusive range of hit-test codes that share a topic. HTLEFT to HTBOTTOMRIGHT covers the
// sizing borders and corners, so HTTOP (12) gives 0x3004.
struct HitTopic {
    int32_t first, last;
    uint32_t topic;
};
const HitTopic kHitTopics[] = {
    {HTCAPTION, HTCAPTION, 0x3000}, {HTMINBUTTON, HTMINBUTTON, 0x3001}, {HTMAXBUTTON, HTMAXBUTTON, 0x3002},
    {HTSYSMENU, HTSYSMENU, 0x3003}, {HTLEFT, HTBOTTOMRIGHT, 0x3004},    {HTCLOSE, HTCLOSE, 0x3005},
};

// Only a successful lookup is cached, so a failed load is tried again on the next call. The module
// stays loaded because the kept pointer leads into it. The last error is set for Help_Call, which
// turns it into a status.
HWND WINAPI LoadAndCall(HWND owner, const char* file, UINT command, DWORD_PTR data) {
    static HtmlHelpFunction loaded = nullptr;
    if (!loaded) {
        HMODULE module = LoadLibraryA("hhctrl.ocx");
        if (module) loaded = reinterpret_cast<HtmlHelpFunction>(reinterpret_cast<void*>(GetProcAddress(module, "HtmlHelpA")));
    }
    if (!loaded) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return loaded(owner, file, command, data);
}

std::string HelpProgramFolder() {
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    const size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

HWND FrameWindow() {
    VwPort* frame = App_FramePort();
    return frame ? frame->window : nullptr;
}

// Help needs no document: the Help menu's commands run also with none open.
void ShowContents() {
    Help_Show(kMsgHelpFileName, kHelpContents, 0);
}
void ShowGettingStarted() {
    Help_Show(kMsgHelpFileName, kHelpContext, 3);
}
void ShowWhatsNew() {
    Help_Show(kMsgHelpFileName, kHelpContext, 4);
}
void ShowHelpOnHelp() {
    Help_Show(kMsgHelpFileName, kHelpContext, 9);
}
void EnterHelpMode() {
    App_HelpMode = true;
    if (App_HelpCursor) SetCursor(App_HelpCursor);
}

} // namespace

HtmlHelpFunction& Help_HtmlHelp() {
    static HtmlHelpFunction function = LoadAndCall;
    return function;
}

HelpFolders& Help_Folders() {
    static HelpFolders folders;
    return folders;
}

OSErr Help_Call(const std::string& path, int32_t command, uint32_t data) {
    (void)command; // contents, context and help on help are shown alike
    HtmlHelpFunction call = Help_HtmlHelp();
    OSErr status = noErr;
    // The default topic is tried only when the context call returns null. The error is read before
    // the contents call below, which could overwrite it.
    if (!call(FrameWindow(), path.c_str(), kHelpContextCommand, data) &&
        !call(FrameWindow(), path.c_str(), kDisplayTopic, 0))
        status = OSErr_FromLastError(kSiteHelpDisplay);
    call(FrameWindow(), path.c_str(), kDisplayToc, 0);
    return status;
}

bool Help_Show(int16_t fileNameId, int32_t command, uint32_t data) {
    std::string name;
    Rsrc_GetString(name, fileNameId);
    const HelpFolders& set = Help_Folders();
    const std::string program = set.program.empty() ? HelpProgramFolder() : set.program;
    const std::string items = set.items.empty() ? Prefs_ItemsFolder() : set.items;
    // The program's folder wins when both hold the file. An empty name must be skipped and ends in
    // the alert.
    for (const std::string& folder : {program, items}) {
        if (name.empty() || !FileExists(folder + name)) continue;
        Help_Call(folder + name, command, data);
        return true;
    }
    Alert_ShowString(kAlertStop, kMsgHelpFileMissing, name);
    return false;
}

uint32_t Help_TopicOfHitTest(int32_t code) {
    for (const HitTopic& row : kHitTopics)
        if (code >= row.first && code <= row.last) return row.topic;
    return 0;
}

bool Help_TopicForHitTest(int32_t code) {
    const uint32_t topic = Help_TopicOfHitTest(code);
    if (!App_HelpMode || topic == 0) return false;
    // The mode ends before the help opens, so the alert for a missing file already runs outside
    // help mode.
    App_HelpMode = false;
    Help_Show(kMsgHelpFileName, kHelpContext, topic);
    return true;
}

void Help_InstallDialogHost() {
    // Starts from the present host, so the members not set here keep their values.
    DialogHost host = Dialog_Host();
    host.showHelp = Help_Show;
    host.helpMode = [] { return App_HelpMode; };
    host.leaveHelpMode = [] { App_HelpMode = false; };
    // An item's text puts the bar in its single-text form; no text gives the bar its parts back.
    host.showStatusHelp = [](const std::string& text) { StatusBar_SetText(StatusBarRequest{text, !text.empty()}); };
    Dialog_SetHost(host);
}

void Help_RegisterCommands() {
    // The handlers are static because they must outlive this call; a second call creates no
    // further ones.
    static VoidCommandHandlerVoid contents(1, ShowContents);
    static VoidCommandHandlerVoid gettingStarted(3, ShowGettingStarted);
    static VoidCommandHandlerVoid whatsNew(4, ShowWhatsNew);
    static VoidCommandHandlerVoid helpMode(8, EnterHelpMode);
    static VoidCommandHandlerVoid helpOnHelp(9, ShowHelpOnHelp);
}

void AboutBox_RegisterCommand() {
    // Runs also with no document open.
    static VoidCommandHandlerVoid about(5, AboutBox_Show);
}
