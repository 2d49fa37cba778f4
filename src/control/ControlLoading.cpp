// The control's loading of addresses: "data:" addresses the engine's loader reads itself, "file:"
// addresses name a local file that is handed to the engine as a downloaded stream, as a browser
// hands it the file it fetched. The control fetches nothing over a network: any other address
// is refused.
#include <shlwapi.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "control/ControlClass.h"
#include "control/ControlLock.h"
#include "control/ControlModule.h"
#include "control/PluginInstance.h"
#include "control/PluginView.h"
#include "document/Document.h"
#include "framework/portable/FileType.h"

namespace {

bool HasScheme(const std::string& address, const char* scheme) {
    const size_t n = strlen(scheme);
    if (address.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
    return true;
}

} // namespace

HRESULT CSkelvaneCtl::Download(const std::string& address, bool source) {
    // In design mode nothing is fetched.
    bool user = true;
    if (AmbientUserMode(user) && !user) return S_OK;
    if (HasScheme(address, "data:")) return S_OK; // read by the engine's loader from the text itself
    if (!HasScheme(address, "file:")) return INET_E_UNKNOWN_PROTOCOL;
    char path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (FAILED(PathCreateFromUrlA(address.c_str(), path, &size, 0))) return INET_E_RESOURCE_NOT_FOUND;
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return INET_E_RESOURCE_NOT_FOUND;
    if (!source) {
        DeliverDownload(address, std::string(), path);
        return S_OK;
    }
    // The source replaces the page, once its data read; the loader then goes on.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    Document* document = GetDocument();
    const TypeCode type = FileType_FromFileName(path).typeCode;
    {
        CSVSync sync;
        if (document && type) Plugin_ReplaceData(document, type, bytes.str(), 0);
        engine_->loader.SourceReady();
    }
    if (document) document->ClearModified();
    return S_OK;
}

bool CSkelvaneCtl::DeliverDownload(const std::string& url, const std::string& mimeType, const std::string& file) {
    const PlPluginFuncs& table = Control_Module().plugin;
    if (!table.newStream || !table.streamAsFile || !table.destroyStream) return false;
    PlStream stream;
    stream.url = url.c_str();
    uint16_t type = kPlAsFile;
    if (table.newStream(&record_, mimeType.c_str(), &stream, 0, &type) != kPlNoError) return false;
    table.streamAsFile(&record_, &stream, file.c_str());
    table.destroyStream(&record_, &stream, kPlNoError);
    return true;
}

HRESULT CSkelvaneCtl::PutSourceURL(const std::string& address) {
    if (!engine_) return S_OK;
    // The control's own load of the page reports no data change.
    const bool wasQuiet = quietData_;
    quietData_ = true;
    {
        CSVSync sync;
        engine_->SetSourceURL(address.c_str());
    }
    const HRESULT hr = address.empty() ? S_OK : Download(address, true);
    if (FAILED(hr)) {
        // The loader goes on with its next address; the page stays as it was.
        CSVSync sync;
        engine_->loader.SourceReady();
    }
    if (Document* document = GetDocument()) document->NotifyChangeListeners();
    quietData_ = wasQuiet;
    ViewChanged();
    // An address that cannot be reached leaves the page and succeeds; one of a kind the control
    // never fetches is refused.
    return hr == INET_E_UNKNOWN_PROTOCOL ? hr : S_OK;
}

void CSkelvaneCtl::InstallBrowserHost() {
    // Once: a host installed before (a test's stand-in) stays.
    ControlBrowserHost& host = Control_BrowserHost();
    if (host.loadURL || host.status) return;
    host.loadURL = [](void* control, const std::string& address) {
        auto* self = static_cast<CSkelvaneCtl*>(control);
        return IsLive(self) && self->Download(address, false) == S_OK;
    };
    host.status = [](void* control, const std::wstring& text) {
        auto* self = static_cast<CSkelvaneCtl*>(control);
        if (IsLive(self)) self->FireStatus(text);
    };
}
