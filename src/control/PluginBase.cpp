#include "control/PluginBase.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "control/PluginInstance.h"
#include "control/portable/ControlData.h"

namespace {

PlBrowserFuncs g_browser;

CNetscapePlugin* PluginOf(PlInstance instance) {
    return instance ? static_cast<CNetscapePlugin*>(instance->pluginData) : nullptr;
}
CNetscapeStream* StreamOf(PlStream* stream) {
    return stream ? static_cast<CNetscapeStream*>(stream->pluginData) : nullptr;
}

PlError EntryNew(const char* type, PlInstance instance, uint16_t mode, int16_t count, char* names[], char* values[],
                 PlSavedData*) {
    (void)type;
    if (!instance) return kPlInvalidInstance;
    std::unique_ptr<CPluginArguments> arguments(new (std::nothrow) CPluginArguments(count, names, values));
    if (!arguments) return kPlOutOfMemory;
    CNetscapePlugin* plugin = Plugin_Create(instance, mode, std::move(arguments));
    return plugin ? kPlNoError : kPlOutOfMemory;
}

PlError EntryDestroy(PlInstance instance, PlSavedData** saved) {
    if (!instance) return kPlInvalidInstance;
    CNetscapePlugin* plugin = PluginOf(instance);
    if (!plugin) return kPlInvalidPlugin;
    const PlError result = plugin->Destroy(saved);
    delete plugin;
    instance->pluginData = nullptr;
    return result;
}

PlError EntrySetWindow(PlInstance instance, PlWindow* window) {
    if (!instance) return kPlInvalidInstance;
    CNetscapePlugin* plugin = PluginOf(instance);
    if (!plugin) return kPlInvalidPlugin;
    return plugin->SetWindow(window);
}

PlError EntryNewStream(PlInstance instance, const char* type, PlStream* stream, uint8_t seekable,
                       uint16_t* streamType) {
    if (!instance) return kPlInvalidInstance;
    CNetscapePlugin* plugin = PluginOf(instance);
    if (!plugin) return kPlInvalidPlugin;
    CNetscapeStream* made = plugin->NewStream(type, stream, seekable != 0, streamType ? *streamType : uint16_t(kPlNormal));
    if (!made) return kPlOutOfMemory;
    if (streamType) *streamType = made->StreamType();
    return kPlNoError;
}

PlError EntryDestroyStream(PlInstance instance, PlStream* stream, PlError reason) {
    if (!instance) return kPlInvalidInstance;
    CNetscapeStream* object = StreamOf(stream);
    if (!object) return kPlGenericError;
    const PlError result = object->DestroyStream(reason);
    delete object;
    return result;
}

void EntryStreamAsFile(PlInstance instance, PlStream* stream, const char* fileName) {
    CNetscapeStream* object = StreamOf(stream);
    if (!instance || !object) return;
    const std::string name = Plugin_StreamFileName(fileName, stream->url);
    object->StreamAsFile(name.c_str());
}

int32_t EntryWriteReady(PlInstance instance, PlStream* stream) {
    CNetscapeStream* object = StreamOf(stream);
    if (!instance || !object) return -1;
    return object->WriteReady();
}

int32_t EntryWrite(PlInstance instance, PlStream* stream, int32_t offset, int32_t length, void* buffer) {
    CNetscapeStream* object = StreamOf(stream);
    if (!instance || !object) return -1;
    return object->Write(offset, length, buffer);
}

void EntryPrint(PlInstance instance, PlPrint* print) {
    CNetscapePlugin* plugin = PluginOf(instance);
    if (plugin && print) plugin->Print(print);
}

int16_t EntryEvent(PlInstance instance, void* event) {
    CNetscapePlugin* plugin = PluginOf(instance);
    if (!plugin) return 0;
    return plugin->HandleEvent(event) ? 1 : 0;
}

void EntryUrlNotify(PlInstance, const char*, PlError, void*) {}

PlError EntryGetValue(PlInstance instance, int32_t variable, void* value) {
    if (!instance) return kPlInvalidInstance;
    CNetscapePlugin* plugin = PluginOf(instance);
    if (!plugin) return kPlGenericError;
    if (variable == kPlScriptablePeer) {
        void* peer = plugin->GetScriptablePeer();
        if (!peer) return kPlOutOfMemory;
        *static_cast<void**>(value) = peer;
    } else if (variable == kPlScriptableIID) {
        const void* iid = plugin->GetScriptableIID();
        void* copy = iid ? std::malloc(16) : nullptr;
        if (!copy) return kPlOutOfMemory;
        std::memcpy(copy, iid, 16);
        *static_cast<void**>(value) = copy;
    }
    return kPlNoError;
}

PlError EntrySetValue(PlInstance instance, int32_t, void*) {
    return instance ? kPlNoError : kPlInvalidInstance;
}

} // namespace

std::string Plugin_LowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

CPluginArguments::CPluginArguments(int16_t count, const char* const names[], const char* const values[]) {
    for (int16_t i = 0; i < count && names && values; ++i) {
        if (!names[i]) continue;
        values_.emplace(Plugin_LowerCase(names[i]), values[i] ? values[i] : "");
    }
}

const std::string* CPluginArguments::Find(std::string_view name) const {
    auto it = values_.find(Plugin_LowerCase(name));
    return it == values_.end() ? nullptr : &it->second;
}

bool CPluginArguments::Has(std::string_view name) const { return Find(name) != nullptr; }

std::string CPluginArguments::GetString(std::string_view name) const {
    const std::string* v = Find(name);
    return v ? *v : std::string();
}

int32_t CPluginArguments::GetInt(std::string_view name, int32_t defaultValue) const {
    const std::string* v = Find(name);
    if (!v) return defaultValue;
    return static_cast<int32_t>(std::strtol(v->c_str(), nullptr, 10));
}

bool CPluginArguments::GetBool(std::string_view name, bool defaultValue) const {
    const std::string* v = Find(name);
    if (!v) return defaultValue;
    return Plugin_LowerCase(*v) == "true";
}

CNavigator::CNavigator(PlInstance instance)
    : instance_(instance), browserMinor_(static_cast<uint16_t>(g_browser.version & 0xFF)) {}

PlError CNavigator::GetURL(const char* address, const char* target, void* notifyData) {
    if (notifyData && browserMinor_ > 6) {
        if (browserMinor_ < 9 || !g_browser.getURLNotify) return kPlIncompatibleVersion;
        return g_browser.getURLNotify(instance_, address, target, notifyData);
    }
    if (!g_browser.getURL) return kPlGenericError;
    return g_browser.getURL(instance_, address, target);
}

void CNavigator::Status(const char* text) {
    if (g_browser.status) g_browser.status(instance_, text);
}

CNetscapeStream::CNetscapeStream(const char* type, PlStream* stream, bool seekable, uint16_t streamType)
    : stream_(stream), type_(type ? type : ""), seekable_(seekable), streamType_(streamType) {
    if (stream_) stream_->pluginData = this;
}

CNetscapeStream::~CNetscapeStream() {
    if (stream_) stream_->pluginData = nullptr;
}

CNetscapePlugin::CNetscapePlugin(PlInstance instance, std::unique_ptr<CPluginArguments> arguments)
    : instance_(instance), arguments_(std::move(arguments)), navigator_(new CNavigator(instance)) {
    if (instance_) instance_->pluginData = this;
}

CNetscapePlugin::~CNetscapePlugin() {
    arguments_.reset();
    view_.reset();
    navigator_.reset();
}

PlError CNetscapePlugin::SetWindow(PlWindow* window) {
    if (!view_) view_.reset(CreateView());
    if (!view_) return kPlOutOfMemory;
    return view_->SetWindow(window);
}

void CNetscapePlugin::Print(PlPrint* print) {
    if (!print) return;
    if (print->mode == kPlFull)
        print->fullPrint.pluginPrinted = FullPrint(&print->fullPrint) ? 1 : 0;
    else
        EmbedPrint(&print->embedPrint);
}

CNetscapeStream* CNetscapePlugin::NewStream(const char* type, PlStream* stream, bool seekable, uint16_t streamType) {
    return new (std::nothrow) CNetscapeStream(type, stream, seekable, streamType);
}

CPluginView* CNetscapePlugin::CreateView() { return new (std::nothrow) CPluginView(this); }

PlError Plugin_GetEntryPoints(PlPluginFuncs* table) {
    if (!table) return kPlInvalidFuncTable;
    table->version = kPlPluginVersion;
    table->newInstance = EntryNew;
    table->destroy = EntryDestroy;
    table->setWindow = EntrySetWindow;
    table->newStream = EntryNewStream;
    table->destroyStream = EntryDestroyStream;
    table->streamAsFile = EntryStreamAsFile;
    table->writeReady = EntryWriteReady;
    table->write = EntryWrite;
    table->print = EntryPrint;
    if (table->size >= sizeof(PlPluginFuncs)) {
        table->event = EntryEvent;
        table->urlNotify = EntryUrlNotify;
        table->appletClass = nullptr;
        table->getValue = EntryGetValue;
        table->setValue = EntrySetValue;
    } else {
        table->event = nullptr;
    }
    return kPlNoError;
}

PlError Plugin_Initialize(const PlBrowserFuncs* browser) {
    if (!browser) return kPlInvalidFuncTable;
    if ((browser->version >> 8) > kPlMajorVersion) return kPlIncompatibleVersion;
    g_browser = *browser;
    return Plugin_GlobalInit();
}

PlError Plugin_Shutdown() {
    Plugin_GlobalShutdown();
    return kPlNoError;
}

const PlBrowserFuncs& Plugin_Browser() { return g_browser; }

std::string Plugin_StreamFileName(const char* givenName, const char* address) {
    return Stream_FileNameFor(givenName ? givenName : "", address ? address : "");
}
