// The control library's module: its two function tables (the plug-in table the plug-in layer
// fills, and the browser table through which the engine reaches the control), the engine's
// start when the first object is asked for and its stop when the last one is gone.
#pragma once

#include <windows.h>

#include <oaidl.h>

#include <string>

#include "control/PluginApi.h"

struct ControlModule {
    bool pluginReady = false;
    PlBrowserFuncs browser;
    PlPluginFuncs plugin;
};
ControlModule& Control_Module();

// Connects the tables and starts the engine once (on the calling thread, which owns the idle
// timer and the windows); true when the engine runs. Never called from the library's entry
// point.
bool Control_StartEngine(HINSTANCE module);
// Shuts the engine down when it runs.
void Control_StopEngine();
HINSTANCE Control_ModuleHandle();
// The library's module, or the program's when the engine is linked into a program.
HINSTANCE Control_ModuleHandleOrProgram();
void Control_SetModuleHandle(HINSTANCE module);

// The type information of one type of the control's type library (an interface, the event
// interface or a coclass, by its identifier), with a reference for the caller. The library is
// the TYPELIB resource of the control library, loaded on first use; without it (the engine
// linked into a program) TYPE_E_CANTLOADLIBRARY.
HRESULT Control_TypeInfo(REFGUID type, ITypeInfo** info);
// Lets go of the loaded type library (the library is about to be unloaded).
void Control_ReleaseTypeLib();

// What the browser table hands to the control behind an instance record's owner data: its URL
// loading (true when it took the address) and its status event.
struct ControlBrowserHost {
    bool (*loadURL)(void* control, const std::string& address) = nullptr;
    void (*status)(void* control, const std::wstring& text) = nullptr;
};
ControlBrowserHost& Control_BrowserHost();

// The browser table's URL and status entries.
PlError Ctl_BrowserGetURL(PlInstance instance, const char* address, const char* target);
void Ctl_BrowserStatus(PlInstance instance, const char* text);

// Objects of the library alive (controls, class objects held by callers, automation objects).
void Control_ObjectMade();
void Control_ObjectGone();
long Control_ObjectCount();
