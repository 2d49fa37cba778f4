// Values the shell sets at start-up and the framework reads: the frame window's port, the MDI
// client, the explicit front port, the host window of an embedding container, the Windows
// version word, the program instance, the "DocumentMaximized" preference and the shell's answers
// about the busy cursor and in-place activation. Until the shell sets them they are empty.
#pragma once

#include <windows.h>

#include <cstdint>

class VwPort;

VwPort* App_FramePort();
void App_SetFramePort(VwPort* port);

HWND App_MdiClient();
void App_SetMdiClient(HWND client);

// The port Wind_Front answers before looking at the MDI children; cleared when it is destroyed.
VwPort* App_ExplicitFrontPort();
void App_SetExplicitFrontPort(VwPort* port);

HWND App_HostWindow();
void App_SetHostWindow(HWND host);

// major * 256 + minor on an NT-family system, else 0.
uint16_t App_WindowsVersion();
void App_SetWindowsVersion(uint16_t version);

// The instance whose window classes and resources the framework uses (this module by default).
HINSTANCE App_Instance();
void App_SetInstance(HINSTANCE instance);

// Twips per screen pixel: 1440 / the horizontal logical pixels per inch of the screen (15 at 96
// dots per inch), as the shell sets it at start-up; measured from the screen until then.
double App_TwipsPerPixel();
void App_SetTwipsPerPixel(double twips);

// The number of automation calls in progress, as the automation layer answers it (0 until it
// installs its query). While it is not 0, dialogs and alerts run without user interface.
using App_DepthQuery = int32_t (*)();
void App_SetAutomationDepthQuery(App_DepthQuery query);
int32_t Automation_CallDepth();

bool App_DocumentMaximized();
void App_SetDocumentMaximized(bool maximized);

// While the shell's busy cursor shows, every cursor request becomes the wait cursor.
using App_BoolQuery = bool (*)();
void App_SetBusyCursorQuery(App_BoolQuery query);
bool App_IsBusyCursorShowing();

// The container's frame window when the front document is active in place, else none.
using App_WindowQuery = HWND (*)();
void App_SetInPlaceFrameQuery(App_WindowQuery query);
HWND App_InPlaceFrameWindow();
