/*
 * Joins the control library to the plug-in engine through two function tables, and keeps the state
 * they share: the module handle, the host callbacks, the type library and the count of live
 * objects. Starting the engine lets the plug-in layer fill its own table first and then hands it
 * the browser table, where most entries are stubs that do nothing. URL loading and status text are
 * passed on: the control is taken from the instance's ownerData and reached through the callbacks
 * of the browser host. Those callbacks start out null, so the call is dropped while one is not
 * set.
 */
#include "control/ControlModule.h"

#include <atomic>
#include <cstdlib>

#include "control/ControlIds.h"
#include "control/ControlLock.h"
#include "control/DataExports.h"
#include "control/PluginBase.h"
#include "control/PluginInstance.h"

namespace {

HINSTANCE g_module = nullptr;
// Set by the first successful Control_TypeInfo and holding one reference. Control_ReleaseTypeLib
// gives that reference back and clears the pointer, so a later request loads the library again.
ITypeLib* g_typeLib = nullptr;
// Atomic, so that objects made and released on different threads keep the count exact.
std::atomic<long> g_objects{0};

PlError Answer0() { return kPlNoError; }

PlError PostURL(PlInstance, const char*, const char*, uint32_t, const char*, uint8_t) { return Answer0(); }
PlError RequestRead(PlStream*, void*) { return Answer0(); }
PlError NewStream(PlInstance, const char*, const char*, PlStream**) { return Answer0(); }
int32_t Write(PlInstance, PlStream*, int32_t, void*) { return 0; }
PlError DestroyStream(PlInstance, PlStream*, PlError) { return Answer0(); }
const char* UserAgent(PlInstance) { return nullptr; }
// A request for 0 bytes still gets one byte, because malloc(0) may return null and the caller
// could take that for a lack of memory.
void* MemAlloc(uint32_t size) { return std::malloc(size ? size : 1); }
void MemFree(void* pointer) { SVP_FreeData(static_cast<char*>(pointer)); }
uint32_t MemFlush(uint32_t) { return 0; }
PlError GetURLNotify(PlInstance, const char*, const char*, void*) { return Answer0(); }
PlError PostURLNotify(PlInstance, const char*, const char*, uint32_t, const char*, uint8_t, void*) {
    return Answer0();
}
PlError GetValue(PlInstance, int32_t, void*) { return Answer0(); }
PlError SetValue(PlInstance, int32_t, void*) { return Answer0(); }
void InvalidateRect(PlInstance, PlRect*) {}
void InvalidateRegion(PlInstance, void*) {}
void ForceRedraw(PlInstance) {}

ControlModule MakeModule() {
    ControlModule m;
    PlBrowserFuncs& b = m.browser;
    b.size = 88;
    b.version = 9;
    b.getURL = Ctl_BrowserGetURL;
    b.postURL = PostURL;
    b.requestRead = RequestRead;
    b.newStream = NewStream;
    b.write = Write;
    b.destroyStream = DestroyStream;
    b.status = Ctl_BrowserStatus;
    b.userAgent = UserAgent;
    b.memAlloc = MemAlloc;
    b.memFree = MemFree;
    b.memFlush = MemFlush;
    b.getURLNotify = GetURLNotify;
    b.postURLNotify = PostURLNotify;
    b.getValue = GetValue;
    b.setValue = SetValue;
    b.invalidateRect = InvalidateRect;
    b.invalidateRegion = InvalidateRegion;
    b.forceRedraw = ForceRedraw;
    return m;
}

} // namespace

ControlModule& Control_Module() {
    // Built on the first call, so the browser table is complete before a caller can see it,
    // whatever the order in which other static objects are initialised.
    static ControlModule module = MakeModule();
    return module;
}

ControlBrowserHost& Control_BrowserHost() {
    static ControlBrowserHost host;
    return host;
}

bool Control_StartEngine(HINSTANCE module) {
    ControlModule& m = Control_Module();
    // A call while the engine runs changes nothing, not even the stored module handle.
    if (m.pluginReady) return true;
    g_module = module;
    Plugin_SetModule(module);
    // pluginReady is set only after both steps succeed, so after a failed start the next call goes
    // through both again.
    if (Plugin_GetEntryPoints(&m.plugin) != kPlNoError) return false;
    if (Plugin_Initialize(&m.browser) != kPlNoError) return false;
    m.pluginReady = true;
    return true;
}

void Control_StopEngine() {
    ControlModule& m = Control_Module();
    if (!m.pluginReady) return;
    Plugin_Shutdown();
    m.pluginReady = false;
}

HINSTANCE Control_ModuleHandle() { return g_module; }
HINSTANCE Control_ModuleHandleOrProgram() { return g_module ? g_module : GetModuleHandleA(nullptr); }
void Control_SetModuleHandle(HINSTANCE module) { g_module = module; }

HRESULT Control_TypeInfo(REFGUID type, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (!g_typeLib) {
        wchar_t path[MAX_PATH] = {};
        // GetModuleFileNameW returns 0 on failure and the buffer size when the path was cut short,
        // so both ends of the range are refused rather than loading from a partial path.
        const DWORD n = g_module ? GetModuleFileNameW(g_module, path, MAX_PATH) : 0;
        if (n == 0 || n >= MAX_PATH) return TYPE_E_CANTLOADLIBRARY;
        ITypeLib* library = nullptr;
        // REGKIND_NONE loads the library without writing anything to the registry.
        if (FAILED(LoadTypeLibEx(path, REGKIND_NONE, &library)) || !library) return TYPE_E_CANTLOADLIBRARY;
        // A program that links the engine carries its own library, which is not the control's.
        TLIBATTR* attributes = nullptr;
        bool ours = false;
        if (SUCCEEDED(library->GetLibAttr(&attributes)) && attributes) {
            ours = IsEqualGUID(attributes->guid, LIBID_SkelvaneControl7);
            library->ReleaseTLibAttr(attributes);
        }
        if (!ours) {
            library->Release();
            return TYPE_E_CANTLOADLIBRARY;
        }
        g_typeLib = library;
    }
    return g_typeLib->GetTypeInfoOfGuid(type, info);
}

void Control_ReleaseTypeLib() {
    if (g_typeLib) g_typeLib->Release();
    g_typeLib = nullptr;
}

PlError Ctl_BrowserGetURL(PlInstance instance, const char* address, const char* target) {
    (void)target;
    void* control = instance ? instance->ownerData : nullptr;
    if (!control || !address || !Control_BrowserHost().loadURL) return kPlGenericError;
    // Copied while the lock is still held, since the caller's text may not stay as it is once
    // other code can run.
    const std::string copy = address;
    // The download may take network time and send messages: the engine's lock is let go for it.
    LockReleaseScope released;
    return Control_BrowserHost().loadURL(control, copy) ? kPlNoError : kPlGenericError;
}

void Ctl_BrowserStatus(PlInstance instance, const char* text) {
    void* control = instance ? instance->ownerData : nullptr;
    if (!text || !control || !Control_BrowserHost().status) return;
    // With a length of -1 the count includes the terminating null: "Ready" gives n = 6 and a
    // string of 5 characters, and the second call's null lands on the string's own terminator.
    // Empty text gives n = 1 and a failed conversion n = 0; both pass on an empty string.
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(n > 0 ? static_cast<size_t>(n - 1) : 0, L'\0');
    if (n > 1) MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
    Control_BrowserHost().status(control, wide);
}

void Control_ObjectMade() { ++g_objects; }
void Control_ObjectGone() { --g_objects; }
long Control_ObjectCount() { return g_objects.load(); }
