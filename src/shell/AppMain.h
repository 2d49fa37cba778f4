// The program's start-up, its one message loop with the idle work, and its shutdown, with the
// process-wide values the rest of the shell reads (help mode, menu loop, start-up complete,
// quit requested, screen scale).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/FrameState.h"
#include "framework/portable/FileType.h"
#include "framework/portable/Geometry.h"
#include "framework/CommandIds.h"

class VwPort;

constexpr const char* kFrameWindowClass = "VHWFrame";
constexpr const char* kFrameWindowTitle = "Skelvane Quellon";
constexpr const char* kWindowSection = "Window";
// The embedded object's verbs are the commands 65 and 66; the Window menu's items are of kind 15.
constexpr uint16_t kFirstVerbCommand = 65, kLastVerbCommand = 66;
constexpr int32_t kWindowMenuKind = 15;
constexpr int32_t kStatusBarId = 74;
constexpr int32_t kIdleEventPeriod = 20; // milliseconds

// --- Entry ---------------------------------------------------------------------------------
// Brings the program up, runs the loop and takes it down; the exit code is the wParam of
// WM_QUIT, or 0 when start-up stopped before the loop.
int App_Main(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand);

// --- Process-wide values -------------------------------------------------------------------
extern HCURSOR App_HelpCursor;
bool App_StartupComplete();
bool App_QuitRequested();
void App_SetQuitRequested(bool requested);
// Document units per screen pixel at 100 %: 1440 / the screen's logical pixels per inch.
double App_ScreenScale();
// The frame's status bar (child id 74) and the MDI client port.
HWND App_StatusBar();
VwPort* App_MdiClientPort();
// The nesting of messages this loop has taken (read by the out-of-memory report).
int16_t App_MessageDepth();
// False when the program was started for embedding or automation.
bool App_VisibleStart();
// True while another program is the active one (the frame's last activation message).
bool App_InBackground();

// --- Window classes and the frame ------------------------------------------------------------
// Registers the frame's and the document windows' classes and gives the lower layers the document
// windows (DocWindow_InstallServices).
bool App_RegisterWindowClasses(HINSTANCE instance);
ATOM App_RegisterClassWithSmallIcon(const WNDCLASSEXA& description, int32_t iconId);
bool App_CreateFrameWindow(HINSTANCE instance, int showCommand);
LRESULT CALLBACK MessageWindow_Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The saved frame rectangle ("WindowPosition") turned into a screen rectangle of the frame.
struct FramePlacementInput {
    std::string savedPosition; // "left,top,right,bottom" relative to the work area, or anything else
    Rect workArea;             // screen pixels
    int32_t minimumHeight;     // twice the frame border height + menu height + caption height
};
// Left, top, right and bottom in screen pixels (right and bottom exclusive).
Rect App_ComputeFramePlacement(const FramePlacementInput& input);
// The restored rectangle saved at shutdown: the placement's one, or two thirds of the work area
// from its corner when the MDI client has an empty client area (the frame was minimized).
Rect App_RestoredRectToSave(const Rect& restored, bool clientAreaEmpty, const Rect& workArea);

// --- Command line and the launch list --------------------------------------------------------
struct LaunchEntry {
    std::string path; // full path; empty once the entry was opened
    TypeCode typeCode = 0;
};
struct LaunchList {
    std::vector<LaunchEntry> entries;
    int32_t mode = 0; // 0 none, 1 open, 2 print
};
LaunchList& App_LaunchList();
bool App_NoEmptyWindow();

// What the parser asks of the file system: 0 when the path exists, -43 when it is not found,
// another status for other failures; the full path of a name (empty when it has none).
struct CommandLineHost {
    int16_t (*probe)(const std::string& fullPath);
    std::string (*fullPath)(const std::string& name);
};
// Fills the launch list and the no-empty-window flag (always answers 0). A host of none uses
// the system's file attributes and full path names.
int16_t App_ParseCommandLine(const char* commandLine, const CommandLineHost* host = nullptr);
// Resets the launch list, the launch mode and the no-empty-window flag.
void App_ResetLaunchState();

// --- Start-up work -------------------------------------------------------------------------
// What start-up does with a launch document of a type code.
enum class LaunchAction { kSkip, kOpenNative, kOpen, kNotAStructureFile };
LaunchAction App_LaunchActionForType(TypeCode code);
// The text of alert 539 for a file name.
constexpr int16_t kStrNotAStructureFile = 539;
std::string App_NotAStructureFileText(const std::string& fileName);
// The last part of a path, after its last slash or backslash.
std::string App_FileNameOf(const std::string& path);
// Every command has one handler and a definition: false, after an alert naming the ids, when a
// start-up registration replaced another or was made for an id the table of commands does not
// define (the program then leaves through Exit). Ends the noting of conflicts by the command
// registry.
constexpr int16_t kStrCommandOwnerConflict = 799;
constexpr int16_t kStrCommandNotDefined = 2499;
bool App_CommandsHaveOneOwner();

// The services and command handlers of every part of the program, installed by the start-up
// work (each part registers its commands once).
void App_InstallCommands();
// The start-up work; false when the program cannot go on (App_Main then leaves through Exit, so
// the whole shutdown runs).
bool App_StartupContinue();
bool App_StartupWork();
// Texts of documents and the interchange files are in the system's ANSI code page: the
// interchange library converts through it to and from the UTF-8 of SVXML (unchanged, 1252,
// when the library has no table of that page).
void App_UseSystemCodePage();
bool App_PrintLaunch();
// The items-folder search's way of ending a start (the user gave no folder): the code becomes the
// program's exit code once the shutdown has run, instead of ending the process at once.
void App_NoteFailedStart(int exitCode);

// --- Idle ------------------------------------------------------------------------------------
// One pass of the loop's idle work: the front document's pending step is committed, its changed
// objects are brought up to date and the places where they are drawn now are drawn again, then
// every open document's own idle step. True when more is wanted at once.
bool App_IdleStep();
// Brings the frame's shown floating palettes back over it on the screen (after a message box or
// a modal dialog, installed at start as the framework's after-modal step, and in the first idle
// step).
void App_RaisePalettesOverFrame();
void App_IdleTick();
void App_SelectionAnimationTick();

// --- Loop and shutdown (for App_Main and the tests) ------------------------------------------
int App_RunMessageLoop();
void App_SaveFramePlacement();
int App_Shutdown(int exitCode);

// The quit routine of the Exit command (31), of the OLE server and of automation: closes every
// document (the save option 'ask' asks about changed ones) and then sets quit requested.
constexpr uint32_t kQuitAsk = 0x0061736B;
int16_t App_Quit(uint32_t saveOption);
