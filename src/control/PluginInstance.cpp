#include "control/PluginInstance.h"

#include <algorithm>
#include <fstream>
#include <list>
#include <map>
#include <new>
#include <sstream>

#include "app/FrontWindow.h"
#include "app/MenuStateServices.h"
#include "control/ControlLock.h"
#include "control/PluginView.h"
#include "core/kvCore.h"
#include "core/kvIsotopes.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "framework/AppFrame.h"
#include "framework/FileSpec.h"
#include "framework/PortDraw.h"
#include "palettes/toolbars/AppDialog.h"
#include "palettes/toolbars/ToolBarCollection.h"
#include "perception/kvPerceptionInstall.h"
#include "settings/Preferences.h"
#include "settings/SettingsRecord.h"
#include "shell/AppMain.h"
#include "shell/DocWindow.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"

namespace {

// The instance list: null before the engine's set-up and after its tear-down.
std::list<CSVPlugin*>* g_list = nullptr;
HINSTANCE g_module = nullptr;
bool g_appInitialised = false;
double g_screenScale = 15.0;
UINT_PTR g_idleTimer = 0;
// The placement set of the control's palettes.
constexpr const char* kToolPlacementSet = "OCX";

// The instance activated last: its document is the front document of the shared code.
const CSVPlugin* g_current = nullptr;
// The instance whose palettes are being built or shown, while that lasts.
const CSVPlugin* g_showingTools = nullptr;

// The palettes float over the container's frame, as over a frame of the program's own: the frame
// of the instance whose palettes are being shown, else of the one activated last.
HWND PaletteFrame() {
    for (const CSVPlugin* p : {g_showingTools, g_current})
        if (p && p->toolsFrame && IsWindow(p->toolsFrame)) return p->toolsFrame;
    return nullptr;
}
uintptr_t g_nextHandle = 0x5356; // handles start at an odd-looking value and count up

// The control's palette collections by frame window, each with the number of instances using it.
struct SharedTools {
    std::unique_ptr<ToolBarCollection> collection;
    bool built = false;
};
std::map<HWND, SharedTools>& ToolMap() {
    static std::map<HWND, SharedTools> map;
    return map;
}

HWND TopLevelOf(HWND window) {
    HWND top = window;
    while (top && GetParent(top)) top = GetParent(top);
    return top;
}

HWND HostWindowOf(const CSVPlugin* p) {
    auto* view = static_cast<CSVPluginView*>(p->View());
    return view ? view->HostWindow() : nullptr;
}

int16_t ReadItemsIsotopeTable(bool* force, std::string* text) {
    std::ifstream in(Prefs_ItemsFolder() + "Isotopes Table.txt", std::ios::binary);
    if (!in) return -43;
    std::ostringstream out;
    out << in.rdbuf();
    *text = out.str();
    *force = true;
    return 0;
}

// The application's start-up work inside the library: the toolbox, the window classes of the
// module, the commands and services of the shared code, the preferences and the element table
// of the items folder. Nothing here asks the user anything.
bool StartApplication() {
    if (g_appInitialised) return true;
    HINSTANCE module = g_module ? g_module : GetModuleHandleA(nullptr);
    App_SetInstance(module);
    Toolbox_Init();
    Settings_InstallDocumentDefaults();
    WNDCLASSA existing{};
    if (!GetClassInfoA(module, "VHWInvisible", &existing) && !App_RegisterWindowClasses(module)) return false;
    kvCore_Init();
    App_UseSystemCodePage();
    kvPerception_Install();
    App_InstallCommands();
    // There is no frame: the document of the instance activated last is the front one, and the
    // menus are usable while some instance's window is.
    Doc_FrontWindowQuery() = Plugin_CurrentPort;
    App_SetInPlaceFrameQuery(PaletteFrame);
    MenuState_Services().frameUnusable = Plugin_AllMinimized;
    Prefs_ReadAll();
    // The engine's menus: a menu bar that belongs to no frame.
    if (!MenuBar_Handle()) {
        MenuBar_Create(nullptr);
        Menus_CreateAll();
    }
    // Without the element table the formula and masses stay empty; the drawing still works.
    Elements_SetHost(kvIsotopeTableHost{ReadItemsIsotopeTable, nullptr});
    Elements_Load();
    g_appInitialised = true;
    return true;
}

void CALLBACK IdleTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (!g_appInitialised || !g_list) return;
    if (GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0) return;
    HWND front = Plugin_ForegroundWindow();
    Plugin_ForEach([front](CSVPlugin* p) {
        HWND host = HostWindowOf(p);
        if (host && TopLevelOf(host) == front) PostMessageA(host, kPluginIdleMessage, 0, 0);
    });
}

} // namespace

// --- The instance ---------------------------------------------------------------------------

CSVPlugin::CSVPlugin(PlInstance instance, uint16_t, std::unique_ptr<CPluginArguments> arguments)
    : CNetscapePlugin(instance, std::move(arguments)), handle_(reinterpret_cast<void*>(g_nextHandle += 4)) {
    CSVSync sync;
    const CPluginArguments& a = *arguments_;
    id = a.GetInt("ID", -1);
    if (id == -1) id = a.GetInt("NAME", -1);
    viewOnly = a.GetBool("VIEWONLY", false);
    shrinkToFit = a.GetBool("SHRINKTOFIT", true);
    dontCache = a.GetBool("DONTCACHE", false);
    showToolsWhenVisible = a.GetBool("SHOWTOOLSWHENVISIBLE", true);
    const std::string src = a.GetString("SRC"), data = a.GetString("DATAURL");
    SetSourceURL(src.c_str());
    SetDataURL(data.c_str());
    if (g_list) g_list->push_back(this);
    windowRect = RECT{0, 0, a.GetInt("WIDTH", 0), a.GetInt("HEIGHT", 0)};
}

CSVPlugin::~CSVPlugin() {
    {
        CSVSync sync;
        if (g_list) g_list->remove(this);
        if (g_current == this) g_current = nullptr;
        if (g_showingTools == this) g_showingTools = nullptr;
        ReleaseTools();
    }
    loader.Clear();
    // The view closes its document while the instance is still whole.
    DestroyView();
}

CNetscapeStream* CSVPlugin::NewStream(const char* type, PlStream* stream, bool seekable, uint16_t) {
    return new (std::nothrow) CSVPluginStream(this, type, stream, seekable);
}

CPluginView* CSVPlugin::CreateView() { return new (std::nothrow) CSVPluginView(this); }

Document* CSVPlugin::GetDocument() const {
    auto* view = static_cast<CSVPluginView*>(view_.get());
    return view ? view->GetDocument() : nullptr;
}

void CSVPlugin::Activate() {
    g_current = this;
    ShowTools(true);
}

void CSVPlugin::CreateTools(HWND frame) {
    if (tools) return;
    toolsWanted = true;
    if (!frame) {
        HWND host = HostWindowOf(this);
        if (!host) return;
        frame = TopLevelOf(host);
    }
    if (!IsWindowVisible(frame)) return;
    RECT r{};
    GetWindowRect(frame, &r);
    if (r.bottom - r.top <= 0 && r.right - r.left <= 0) return;
    SharedTools& entry = ToolMap()[frame];
    if (!entry.collection) entry.collection.reset(new (std::nothrow) ToolBarCollection);
    if (!entry.collection) {
        ToolMap().erase(frame);
        return;
    }
    tools = entry.collection.get();
    toolsFrame = frame;
}

void CSVPlugin::SaveToolPlacements() {
    if (tools && tools->IsShown()) tools->SavePlacements(kToolPlacementSet);
}

void CSVPlugin::HideTools() {
    if (!tools) return;
    // Their placement is kept for their next showing; floating palettes have no dock to be parked
    // in, so they are hidden one by one.
    SaveToolPlacements();
    tools->Show(false, false);
    for (const auto& entry : tools->Palettes())
        if (entry.first->IsActive()) entry.first->Show(false);
}

void CSVPlugin::ReleaseTools() {
    if (!tools) return;
    HideTools();
    HWND frame = toolsFrame;
    tools = nullptr;
    toolsFrame = nullptr;
    toolsWanted = false;
    if (g_list && std::any_of(g_list->begin(), g_list->end(),
                              [frame](const CSVPlugin* p) { return p->tools && p->toolsFrame == frame; }))
        return;
    auto found = ToolMap().find(frame);
    if (found == ToolMap().end()) return;
    if (found->second.collection && found->second.built) found->second.collection->Destroy();
    ToolMap().erase(found);
}

void CSVPlugin::ShowTools(bool show) {
    const bool shown = show && !viewOnly;
    if (shown && !tools && toolsWanted) CreateTools(nullptr);
    if (!tools) return;
    const CSVPlugin* outer = g_showingTools;
    g_showingTools = this;
    // The collection's palettes are built on their first showing, placed as the control's
    // palettes were placed last. The container's frame is not the engine's to lay out: nothing
    // docks in it (the collection has no frame to dock in), the palettes float over it.
    auto found = ToolMap().find(toolsFrame);
    if (shown) {
        if (found != ToolMap().end() && !found->second.built) {
            found->second.built = true;
            tools->Build(nullptr, nullptr, HostWindowOf(this), nullptr);
            for (const auto& entry : tools->Palettes())
                entry.first->DefaultPlacement().floating = 1;
        }
        if (!tools->IsShown()) {
            tools->LoadPlacements(kToolPlacementSet);
            tools->SetPlacementLoaded();
        }
    } else {
        HideTools();
    }
    g_showingTools = outer;
}

bool CSVPlugin::ToolsVisible() const { return tools && tools->IsShown(); }

void CSVPlugin::SetViewOnly(bool v) {
    if (v == viewOnly) return;
    viewOnly = v;
    if (!GetDocument()) return;
    if (!v && !tools) CreateTools(nullptr);
    ShowTools(showToolsWhenVisible);
}

void CSVPlugin::SetShrinkToFit(bool v) {
    if (v == shrinkToFit) return;
    shrinkToFit = v;
    Document* document = GetDocument();
    if (!document) return;
    if (v) {
        Plugin_LayoutView(document, true);
    } else if (SVDrawing* drawing = document->CurrentDrawing(); drawing && drawing->View()->scale > g_screenScale) {
        drawing->SetScale(g_screenScale);
        Plugin_LayoutView(document, false);
    }
}

void CSVPlugin::SetShowToolsWhenVisible(bool v) {
    if (v == showToolsWhenVisible) return;
    showToolsWhenVisible = v;
    if (GetDocument()) ShowTools(v);
}

void CSVPlugin::SetSourceURL(const char* address) {
    sourceURL = address ? address : "";
    if (address) loader.QueueSource(sourceURL);
}

void CSVPlugin::SetDataURL(const char* address) {
    dataURL = address ? address : "";
    if (address) loader.QueueData(dataURL);
}

void CSVPlugin::EmbedPrint(PlEmbedPrint* print) {
    // Printing renders the page without touching the live document's selection or editing.
    auto* view = static_cast<CSVPluginView*>(view_.get());
    if (!view || !print || !print->platformPrint) return;
    HDC dc = static_cast<HDC>(print->platformPrint);
    const int saved = SaveDC(dc);
    SetViewportOrgEx(dc, print->window.x, print->window.y, nullptr);
    const RECT area{0, 0, static_cast<LONG>(print->window.width), static_cast<LONG>(print->window.height)};
    view->Paint(dc, area);
    RestoreDC(dc, saved);
}

// --- The list -------------------------------------------------------------------------------

CSVPlugin* Plugin_Create(PlInstance instance, uint16_t mode, std::unique_ptr<CPluginArguments> arguments) {
    if (!g_appInitialised && !StartApplication()) return nullptr;
    return new (std::nothrow) CSVPlugin(instance, mode, std::move(arguments));
}

int32_t Plugin_Count() {
    CSVSync sync;
    return g_list ? static_cast<int32_t>(g_list->size()) : 0;
}

bool Plugin_IsListed(const CSVPlugin* instance) {
    CSVSync sync;
    return instance && g_list && std::find(g_list->begin(), g_list->end(), instance) != g_list->end();
}

CSVPlugin* Plugin_FromHandle(const void* handle) {
    if (!handle) return nullptr;
    return Plugin_FindFirst([handle](CSVPlugin* p) { return p->Handle() == handle; });
}

CSVPlugin* Plugin_FindFirst(const std::function<bool(CSVPlugin*)>& test) {
    CSVSync sync;
    if (!g_list) return nullptr;
    for (CSVPlugin* p : *g_list)
        if (test(p)) return p;
    return nullptr;
}

void Plugin_ForEach(const std::function<void(CSVPlugin*)>& action) {
    CSVSync sync;
    if (!g_list) return;
    const std::list<CSVPlugin*> members = *g_list;
    for (CSVPlugin* p : members)
        action(p);
}

CSVPlugin* Plugin_FromPort(void* port) {
    if (!port) return nullptr;
    return Plugin_FindFirst([port](CSVPlugin* p) {
        Document* d = p->GetDocument();
        return d && static_cast<void*>(d->Port()) == port;
    });
}

VwPort* Plugin_CurrentPort() {
    CSVSync sync;
    if (!g_current || !Plugin_IsListed(g_current)) return nullptr;
    Document* document = g_current->GetDocument();
    return document ? document->Port() : nullptr;
}

CSVPlugin* Plugin_OfDocument(Document* document) {
    if (!document) return nullptr;
    return Plugin_FindFirst([document](CSVPlugin* p) { return p->GetDocument() == document; });
}

Document* Plugin_DocumentOf(const CSVPlugin* instance) {
    CSVSync sync;
    return Plugin_IsListed(instance) ? instance->GetDocument() : nullptr;
}

HWND Plugin_BrowserWindow() {
    CSVPlugin* first = Plugin_FindFirst([](CSVPlugin* p) { return HostWindowOf(p) != nullptr; });
    return first ? TopLevelOf(HostWindowOf(first)) : nullptr;
}

HWND Plugin_ForegroundWindow() {
    struct Search {
        HWND found = nullptr;
    } search;
    EnumWindows(
        [](HWND w, LPARAM data) -> BOOL {
            const LONG_PTR ex = GetWindowLongPtrA(w, GWL_EXSTYLE);
            if ((ex & WS_EX_TOOLWINDOW) || GetParent(w) || !IsWindowVisible(w) || IsIconic(w)) return TRUE;
            reinterpret_cast<Search*>(data)->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool Plugin_AllMinimized() {
    CSVSync sync;
    if (!g_list) return false;
    for (CSVPlugin* p : *g_list) {
        HWND host = HostWindowOf(p);
        if (host && !IsIconic(TopLevelOf(host))) return false;
    }
    return true;
}

void Plugin_ShowStatus(Document* document, const char* text) {
    if (CSVPlugin* p = Plugin_OfDocument(document)) p->Navigator().Status(text);
}

void Plugin_ActivateDocument(Document* document) {
    if (CSVPlugin* p = Plugin_OfDocument(document)) p->Activate();
}

void Plugin_ShowTools(Document* document, bool show) {
    if (CSVPlugin* p = Plugin_OfDocument(document)) p->ShowTools(show);
}

size_t Plugin_ToolCollectionCount() { return ToolMap().size(); }

// --- Set-up and tear-down -------------------------------------------------------------------

PlError Plugin_GlobalInit() {
    Lock_Create();
    CSVSync sync;
    if (!g_list) g_list = new std::list<CSVPlugin*>;
    if (!g_idleTimer) g_idleTimer = SetTimer(nullptr, 0, 200, IdleTimer);
    HDC screen = GetDC(nullptr);
    const int ppi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    g_screenScale = 1440.0 / (ppi > 0 ? ppi : 96);
    return kPlNoError;
}

void Plugin_GlobalShutdown() {
    {
        CSVSync sync;
        // Documents of instances the host never destroyed are closed without asking.
        while (Document* d = Document_First()) {
            d->ClearModified();
            DocWindow_Close(d);
        }
        if (g_idleTimer) KillTimer(nullptr, g_idleTimer);
        g_idleTimer = 0;
        delete g_list;
        g_list = nullptr;
        ToolMap().clear();
    }
    Lock_Destroy();
}

bool Plugin_ApplicationInitialised() { return g_appInitialised; }
double Plugin_ScreenScale() { return g_screenScale; }
void Plugin_SetModule(HINSTANCE module) { g_module = module; }
