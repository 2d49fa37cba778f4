// The control's loading of addresses. It has no browser behind its engine, so it fetches them
// itself and hands each file to the engine as a browser hands it the file it fetched:
// - "data:" addresses the engine's loader reads itself from the text;
// - "file:" addresses name a local file;
// - "http:" and "https:" addresses are downloaded into the system's URL cache through a URL
//   moniker; the status callback takes the MIME type and the cached file's name as the transfer
//   reports them and delivers the file once its data have all arrived, before the download call
//   returns. The bytes are never copied: the engine reads the cached file.
// Any other kind of address is refused.
#include <shlwapi.h>
#include <urlmon.h>

#include <cctype>
#include <fstream>
#include <new>
#include <sstream>

#include "control/ControlClass.h"
#include "control/ControlLock.h"
#include "control/ControlModule.h"
#include "control/PluginBase.h"
#include "control/PluginInstance.h"
#include "control/PluginView.h"
#include "control/portable/ControlData.h"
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

std::string AnsiOf(LPCWSTR text) {
    if (!text || !*text) return std::string();
    const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return std::string();
    std::string ansi(static_cast<size_t>(n - 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, ansi.data(), n, nullptr, nullptr);
    return ansi;
}

} // namespace

// The status callback of one download through a URL moniker. It lives as long as the download
// call holds it; the transfer reports the MIME type, the cached file and the end of the data
// through OnProgress, and the server's answer through IHttpNegotiate, which the transfer finds
// through IServiceProvider.
class CSimpleBSCB final : public IBindStatusCallback, public IServiceProvider, public IHttpNegotiate {
public:
    CSimpleBSCB(CSkelvaneCtl* owner, bool source) : owner_(owner), source_(source) {}

    // Fetches the address into the URL cache and delivers it: the status of the transfer, or
    // INET_E_RESOURCE_NOT_FOUND when the server answered with an error (whose page is not data).
    // The binding is synchronous: it returns once the transfer has ended.
    HRESULT Download(const std::string& address) {
        const int n = MultiByteToWideChar(CP_ACP, 0, address.c_str(), -1, nullptr, 0);
        if (n <= 1) return INET_E_INVALID_URL;
        std::wstring wide(static_cast<size_t>(n), L'\0');
        MultiByteToWideChar(CP_ACP, 0, address.c_str(), -1, wide.data(), n);
        IMoniker* moniker = nullptr;
        HRESULT hr = CreateURLMonikerEx(nullptr, wide.c_str(), &moniker, URL_MK_UNIFORM);
        if (FAILED(hr)) return hr;
        IBindCtx* context = nullptr;
        hr = CreateBindCtx(0, &context);
        if (SUCCEEDED(hr)) {
            IBindStatusCallback* previous = nullptr;
            hr = RegisterBindStatusCallback(context, this, &previous, 0);
            if (previous) previous->Release();
            if (SUCCEEDED(hr)) {
                IStream* stream = nullptr;
                hr = moniker->BindToStorage(context, nullptr, IID_IStream, reinterpret_cast<void**>(&stream));
                if (stream) stream->Release();
                RevokeBindStatusCallback(context, this);
            }
            context->Release();
        }
        moniker->Release();
        if (SUCCEEDED(hr) && ServerFailed()) hr = INET_E_RESOURCE_NOT_FOUND;
        return hr;
    }

    const std::string& Url() const { return url_; }
    const std::string& MimeType() const { return mimeType_; }
    const std::string& CacheFile() const { return cacheFile_; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IBindStatusCallback))
            *out = static_cast<IBindStatusCallback*>(this);
        else if (IsEqualIID(riid, IID_IServiceProvider))
            *out = static_cast<IServiceProvider*>(this);
        else if (IsEqualIID(riid, IID_IHttpNegotiate))
            *out = static_cast<IHttpNegotiate*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // IBindStatusCallback: only the progress reports matter; the bind information stays as the
    // transfer set it.
    HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD, IBinding*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetPriority(LONG*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnLowResource(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnProgress(ULONG, ULONG, ULONG status, LPCWSTR text) override {
        switch (status) {
        case BINDSTATUS_MIMETYPEAVAILABLE: mimeType_ = AnsiOf(text); break;
        case BINDSTATUS_USINGCACHEDCOPY:
        case BINDSTATUS_CACHEFILENAMEAVAILABLE: cacheFile_ = AnsiOf(text); break;
        case BINDSTATUS_ENDDOWNLOADDATA:
            url_ = AnsiOf(text);
            if (!ServerFailed() && owner_) owner_->Delivered(*this, source_);
            break;
        default: break;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT, LPCWSTR) override { return S_OK; }
    // The data in a cache file whose name is reported, the newest version, read as it comes.
    HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD* flags, BINDINFO*) override {
        if (flags) *flags = BINDF_GETNEWESTVERSION | BINDF_NEEDFILE | BINDF_PULLDATA;
        return S_OK;
    }
    // The bytes go into the cache file as they are read; the stream's own copy is let go.
    HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM* medium) override {
        if (!medium || medium->tymed != TYMED_ISTREAM || !medium->pstm) return S_OK;
        char buffer[16384];
        ULONG read = 0;
        while (medium->pstm->Read(buffer, sizeof buffer, &read) == S_OK && read > 0) read = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown*) override { return S_OK; }

    // IServiceProvider: the transfer asks for the negotiation of the request here.
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!IsEqualGUID(service, IID_IHttpNegotiate)) return E_NOINTERFACE;
        return QueryInterface(riid, out);
    }

    // IHttpNegotiate: no headers of ours; the server's status is kept.
    HRESULT STDMETHODCALLTYPE BeginningTransaction(LPCWSTR, LPCWSTR, DWORD, LPWSTR* additional) override {
        if (additional) *additional = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnResponse(DWORD code, LPCWSTR, LPCWSTR, LPWSTR* additional) override {
        if (additional) *additional = nullptr;
        httpStatus_ = code;
        return S_OK;
    }

private:
    ~CSimpleBSCB() = default;
    bool ServerFailed() const { return httpStatus_ >= 400; }

    LONG refs_ = 0;
    CSkelvaneCtl* owner_;
    bool source_;
    DWORD httpStatus_ = 0;
    std::string url_;
    std::string mimeType_;
    std::string cacheFile_;
};

HRESULT CSkelvaneCtl::Download(const std::string& address, bool source) {
    // In design mode nothing is fetched.
    bool user = true;
    if (AmbientUserMode(user) && !user) return S_OK;
    if (HasScheme(address, "data:")) return S_OK; // read by the engine's loader from the text itself
    if (HasScheme(address, "http:") || HasScheme(address, "https:")) {
        auto* callback = new (std::nothrow) CSimpleBSCB(this, source);
        if (!callback) return E_OUTOFMEMORY;
        callback->AddRef();
        // The control stays whole while the transfer lets the thread's messages through.
        AddRef();
        const HRESULT hr = callback->Download(address);
        callback->Release();
        Release();
        return hr;
    }
    if (!HasScheme(address, "file:")) return INET_E_UNKNOWN_PROTOCOL;
    char path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (FAILED(PathCreateFromUrlA(address.c_str(), path, &size, 0))) return INET_E_RESOURCE_NOT_FOUND;
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return INET_E_RESOURCE_NOT_FOUND;
    if (source)
        LoadSource(path, FileType_FromFileName(path).typeCode);
    else
        DeliverDownload(address, std::string(), path);
    return S_OK;
}

void CSkelvaneCtl::Delivered(const CSimpleBSCB& download, bool source) {
    if (!engine_) return;
    if (!source) {
        DeliverDownload(download.Url(), download.MimeType(), download.CacheFile());
        return;
    }
    // The server's type decides; without one the address names it, and the cached file last.
    TypeCode type = FileType_FromMimeType(Plugin_LowerCase(download.MimeType()));
    if (!type) type = FileType_FromFileName(Stream_FileNameFor("", download.Url())).typeCode;
    if (!type) type = FileType_FromFileName(download.CacheFile()).typeCode;
    LoadSource(download.CacheFile(), type);
}

void CSkelvaneCtl::LoadSource(const std::string& path, TypeCode type) {
    // The source replaces the page, once its data read; the loader then goes on.
    std::string bytes;
    if (type && !path.empty()) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream read;
        read << in.rdbuf();
        bytes = read.str();
    }
    Document* document = GetDocument();
    {
        CSVSync sync;
        if (document && type && !bytes.empty()) Plugin_ReplaceData(document, type, bytes, 0);
        if (engine_) engine_->loader.SourceReady();
    }
    if (document) document->ClearModified();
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
