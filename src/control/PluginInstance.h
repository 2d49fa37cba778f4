// Engine instances: one embedded drawing each (one document shown in one window of the host,
// with its palettes, its source and data addresses and its display options), the list of all
// live instances, and the engine's one-time set-up and tear-down inside the control library.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "control/PluginBase.h"
#include "framework/FileSpec.h"
#include "framework/portable/FileType.h"
#include "framework/portable/Status.h"

class CSVPlugin;
class Document;
class ToolBarCollection;
class VwPort;

// Queues the addresses an instance loads and turns what arrives into its document's contents.
class CSVPluginLoader {
public:
    explicit CSVPluginLoader(CSVPlugin* plugin) : plugin_(plugin) {}
    void QueueSource(const std::string& address);
    void QueueData(const std::string& address);
    // Arrived data in a file: loaded at once, or once the view exists.
    void TakePending(std::unique_ptr<VwFileSpec> spec, bool local);
    void SourceReady();
    void ProcessNext();
    void Clear();
    int32_t State() const { return state_; }
    bool Busy() const { return busy_; }
    size_t Queued() const { return queue_.size(); }

private:
    struct Entry {
        bool isSource = false;
        std::string address;
    };
    void LoadPending();
    void Continue();
    void LoadDataAddress(const std::string& type, const std::string& contents, bool base64);

    CSVPlugin* plugin_;
    int32_t state_ = 0;
    std::deque<Entry> queue_;
    std::unique_ptr<VwFileSpec> pending_;
    bool pendingLocal_ = false;
    bool currentIsSource_ = false;
    bool busy_ = false;
    bool deferred_ = false;
};

class CSVPlugin : public CNetscapePlugin {
public:
    CSVPlugin(PlInstance instance, uint16_t mode, std::unique_ptr<CPluginArguments> arguments);
    ~CSVPlugin() override;

    CNetscapeStream* NewStream(const char* type, PlStream* stream, bool seekable, uint16_t streamType) override;
    CPluginView* CreateView() override;
    bool FullPrint(PlFullPrint*) override { return true; }
    void EmbedPrint(PlEmbedPrint* print) override;

    void Activate();
    void CreateTools(HWND frame);
    void ReleaseTools();
    void ShowTools(bool show);
    bool ToolsVisible() const;
    // Records where the shown palettes are, for their next showing.
    void SaveToolPlacements();
    void HideTools();
    void SetViewOnly(bool v);
    void SetShrinkToFit(bool v);
    void SetShowToolsWhenVisible(bool v);
    void SetDontCache(bool v) { dontCache = v; }
    void SetSourceURL(const char* address);
    void SetDataURL(const char* address);

    // The document of the view; null without view or document.
    Document* GetDocument() const;
    // The opaque handle the exported functions hand out for this instance (never its address).
    void* Handle() const { return handle_; }

    int32_t id = -1;
    RECT windowRect{0, 0, 0, 0}; // top and left 0, bottom the HEIGHT and right the WIDTH attribute
    bool viewOnly = false;
    bool shrinkToFit = true;
    bool dontCache = false;
    bool showToolsWhenVisible = true;
    bool toolsWanted = false;
    std::string sourceURL, dataURL;
    ToolBarCollection* tools = nullptr; // owned by the map of collections by frame window
    HWND toolsFrame = nullptr;
    CSVPluginLoader loader{this};
    void* control = nullptr; // the control that owns the instance

private:
    void* handle_;
};

// Life of an instance: runs the engine's start-up first when it has not run.
CSVPlugin* Plugin_Create(PlInstance instance, uint16_t mode, std::unique_ptr<CPluginArguments> arguments);

// Services on the instance list; each takes the global lock for its look at the list and gives
// null, 0 or false when the list does not exist.
int32_t Plugin_Count();
CSVPlugin* Plugin_FromPort(void* port);
CSVPlugin* Plugin_OfDocument(Document* document);
// The document of a listed instance (null for one not in the list).
Document* Plugin_DocumentOf(const CSVPlugin* instance);
// The listed instance of a handle, or null: the exported functions' only way to an instance.
CSVPlugin* Plugin_FromHandle(const void* handle);
bool Plugin_IsListed(const CSVPlugin* instance);
CSVPlugin* Plugin_FindFirst(const std::function<bool(CSVPlugin*)>& test);
void Plugin_ForEach(const std::function<void(CSVPlugin*)>& action);
HWND Plugin_BrowserWindow();
HWND Plugin_ForegroundWindow();
bool Plugin_AllMinimized();
void Plugin_ShowStatus(Document* document, const char* text);
void Plugin_ActivateDocument(Document* document);
// The port of the document of the instance activated last, while it lives: the shared code's
// front document window.
VwPort* Plugin_CurrentPort();
void Plugin_ShowTools(Document* document, bool show);
// The palette collections of the control by frame window (for tests: how many exist).
size_t Plugin_ToolCollectionCount();

// Set-up and tear-down of the engine inside the library.
PlError Plugin_GlobalInit();
void Plugin_GlobalShutdown();
bool Plugin_ApplicationInitialised();
// 1440 divided by the desktop's horizontal pixels per inch.
double Plugin_ScreenScale();
// The module whose window classes and resources the engine uses (the library, or the test
// program that links the engine).
void Plugin_SetModule(HINSTANCE module);
// The idle message the timer posts to the windows of instances in the foreground window.
constexpr UINT kPluginIdleMessage = 0x1400;
