// Help: the program's compiled HTML Help file (named by string 800), found in the program's
// folder or else in the items folder and opened at a topic through the system's HTML Help; the
// Help menu's commands; and the help topics of the window frame parts in context-help mode.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "framework/portable/Status.h"

constexpr int16_t kMsgHelpFileName = 800;
constexpr int16_t kMsgHelpFileMissing = 501; // "Sorry, the help file "^0" could not be found."

// Help requests in the numbering of the older Windows help interface.
constexpr int32_t kHelpContext = 1;
constexpr int32_t kHelpOnHelp = 4;
constexpr int32_t kHelpContents = 11;

// Shows help from the file named by the string id: true when the file was found, false after
// alert 501 when it was in neither folder.
bool Help_Show(int16_t fileNameId, int32_t command, uint32_t data);
// Shows the topic of context number data, else the file's default topic, then the contents pane;
// 0 or the status of the system error of the failed display call.
OSErr Help_Call(const std::string& path, int32_t command, uint32_t data);

// In help mode, for a window hit-test code with a topic: shows it, leaves help mode, true.
bool Help_TopicForHitTest(int32_t hitTestCode);
// The topic of a hit-test code (caption 12288 ... close button 12293), 0 for none.
uint32_t Help_TopicOfHitTest(int32_t hitTestCode);

// Registers the Help menu's commands (1 contents, 3, 4, 8 help mode, 9).
void Help_RegisterCommands();
// Gives the dialogs and palettes the program's help: their items' help topics, help mode (read
// and left after one item's help) and the status bar's help text of the item under the pointer.
void Help_InstallDialogHost();

// The system's HTML Help call, loaded on first use; tests put a recorder in its place.
using HtmlHelpFunction = HWND(WINAPI*)(HWND owner, const char* file, UINT command, DWORD_PTR data);
HtmlHelpFunction& Help_HtmlHelp();
// Where the help file is looked for: the program's folder and the items folder (each with a
// trailing backslash); tests point them elsewhere. Empty: the real folders.
struct HelpFolders {
    std::string program;
    std::string items;
};
HelpFolders& Help_Folders();
