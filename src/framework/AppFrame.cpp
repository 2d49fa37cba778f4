/*
 * Holds one process-wide record of values that the setters store and the getters hand back, so the
 * framework can read them without knowing the shell. Handles and ports are kept as plain pointers
 * and are not freed here. Three answers come from installed query functions, asked anew at each
 * call, with a fixed answer while none is installed. The instance and the twips per pixel fall
 * back to asking Windows.
 */
#include "framework/AppFrame.h"

namespace {

struct AppFrameState {
    VwPort* framePort = nullptr;
    HWND mdiClient = nullptr;
    VwPort* explicitFront = nullptr;
    HWND hostWindow = nullptr;
    uint16_t windowsVersion = 0;
    HINSTANCE instance = nullptr;
    bool documentMaximized = false;
    App_BoolQuery busyQuery = nullptr;
    App_WindowQuery inPlaceQuery = nullptr;
    double twipsPerPixel = 0.0;
    App_DepthQuery automationDepth = nullptr;
};

// The record is created at the first call from anywhere, so its users do not depend on the order
// in which static objects are set up.
AppFrameState& State() {
    static AppFrameState state;
    return state;
}

} // namespace

VwPort* App_FramePort() {
    return State().framePort;
}
void App_SetFramePort(VwPort* port) {
    State().framePort = port;
}
HWND App_MdiClient() {
    return State().mdiClient;
}
void App_SetMdiClient(HWND client) {
    State().mdiClient = client;
}
VwPort* App_ExplicitFrontPort() {
    return State().explicitFront;
}
void App_SetExplicitFrontPort(VwPort* port) {
    State().explicitFront = port;
}
HWND App_HostWindow() {
    return State().hostWindow;
}
void App_SetHostWindow(HWND host) {
    State().hostWindow = host;
}
uint16_t App_WindowsVersion() {
    return State().windowsVersion;
}
void App_SetWindowsVersion(uint16_t version) {
    State().windowsVersion = version;
}

HINSTANCE App_Instance() {
    // The fallback is stored, so later calls give the same handle until App_SetInstance replaces
    // it.
    if (!State().instance) State().instance = GetModuleHandleA(nullptr);
    return State().instance;
}
void App_SetInstance(HINSTANCE instance) {
    State().instance = instance;
}

bool App_DocumentMaximized() {
    return State().documentMaximized;
}
void App_SetDocumentMaximized(bool maximized) {
    State().documentMaximized = maximized;
}

void App_SetBusyCursorQuery(App_BoolQuery query) {
    State().busyQuery = query;
}
bool App_IsBusyCursorShowing() {
    return State().busyQuery && State().busyQuery();
}

void App_SetInPlaceFrameQuery(App_WindowQuery query) {
    State().inPlaceQuery = query;
}
HWND App_InPlaceFrameWindow() {
    return State().inPlaceQuery ? State().inPlaceQuery() : nullptr;
}

double App_TwipsPerPixel() {
    // A measured value is not stored: the screen is asked at each call until a positive value is
    // set, and setting 0 goes back to measuring.
    if (State().twipsPerPixel > 0.0) return State().twipsPerPixel;
    HDC screen = GetDC(nullptr);
    const int perInch = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    // At 120 dots per inch this gives 12.0. Without a usable answer from the screen, 15.0 stands
    // for 96 dots per inch.
    return perInch > 0 ? 1440.0 / perInch : 15.0;
}
void App_SetTwipsPerPixel(double twips) {
    State().twipsPerPixel = twips;
}

void App_SetAutomationDepthQuery(App_DepthQuery query) {
    State().automationDepth = query;
}
int32_t Automation_CallDepth() {
    return State().automationDepth ? State().automationDepth() : 0;
}
