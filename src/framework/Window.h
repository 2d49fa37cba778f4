// The window layer: Mac-style window services over Win32 windows that draw through a VwPort.
// Document windows (kind 11) are MDI children of the frame's MDI client, invisible windows (12)
// hidden popups that carry a port, message windows (14) small popups owned by another window.
// The shell registers the three classes and keeps the frame, its MDI client and the frame port.
#pragma once

#include "framework/Port.h"

#include <string>

constexpr const char* kDocumentWindowClass = "VHWDocument";
constexpr const char* kInvisibleWindowClass = "VHWInvisible";
constexpr const char* kMessageWindowClass = "VHWMessage";
constexpr DWORD kDocumentWindowStyle = 0x46CF0000; // child, clip siblings and children, overlapped

// A new window of the kind with its port, or none (invalid kind, or the window was not made).
// Bounds are screen pixels for kinds 12 and 14 and MDI-client coordinates for kind 11.
VwPort* Wind_New(const ShortRect& bounds, const char* title, bool visible, VwPort* owner, int16_t kind,
                 uint32_t refCon);
void Wind_Dispose(VwPort*& port);
std::string Wind_GetTitle(const VwPort* port);
void Wind_SetTitle(VwPort* port, const char* title);
void Wind_Update(VwPort* port);
void Wind_SetContentSize(VwPort* port, int32_t width, int32_t height);
void Wind_MoveTo(VwPort* port, int32_t h, int32_t v, bool keepOrder);
void Wind_Maximize(VwPort* port);
void Wind_Hide(VwPort* port);
int32_t Wind_Show(VwPort* port);
void Wind_ShowHide(VwPort* port, bool show);
// The port of the window under a screen point (none over the MDI client); the part code, 3.
int16_t Wind_FindWindow(ShortPoint where, VwPort*& port);
void Wind_Select(VwPort* port);
VwPort* Wind_Front();
VwPort* Wind_Next(VwPort* port);
void Wind_SendBehind(VwPort* port, VwPort* behind);
void Wind_BringToFront(VwPort* port);
void Wind_DrawGrowBox(VwPort* port);
bool Wind_IsIconic(const VwPort* port);
bool Wind_IsZoomed(const VwPort* port);
bool Wind_IsVisible(const VwPort* port);
HWND Wind_GetTopLevel(const VwPort* port);
bool App_IsMainWindowHidden();

constexpr int32_t kPaletteBackground = 0xE000;
// Selects the palette (the default palette for none) on palette devices; the port remembers it.
void Port_SetPalette(VwPort* port, VwPalette* palette, int32_t mode);
int32_t Port_RealizePalette(VwPort* port);
