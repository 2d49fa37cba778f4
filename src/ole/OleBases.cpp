/*
 * Carries the COM plumbing of the program's OLE objects: a stream that turns HRESULTs into status
 * codes, reference counting, and factories that create and register. The stream's position queries
 * and moves all pass through Seek, so its limit also bounds GetPosition and GetLength.
 * CreateInstance takes an object from CreateObject, asks it for the interface and drops the
 * creation reference. RegisterClassObject stores the cookie that RevokeClassObject later uses up.
 * Both kinds of factory write their common program id entries first, then their own.
 */
#include "ole/OleBases.h"

#include "ole/GuidText.h"
#include "ole/OleRegistration.h"
#include "ole/OleServer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kStreamLimit = 0x80000000ull; // positions of 2^31 or more are past the data

// Any mode other than the two tested counts from the start.
DWORD SeekOrigin(int16_t mode) {
    return mode == kStreamFromCurrent ? STREAM_SEEK_CUR : mode == kStreamFromEnd ? STREAM_SEEK_END : STREAM_SEEK_SET;
}

} // namespace

// ---- VwOleStream

VwOleStream::VwOleStream(IStream* stream) : stream_(stream) {
    if (stream_) stream_->AddRef();
}

VwOleStream::VwOleStream(HGLOBAL block, bool deleteOnRelease) {
    // The new stream arrives with its reference already taken, so no AddRef follows; the
    // destructor's Release matches it.
    if (FAILED(CreateStreamOnHGlobal(block, deleteOnRelease ? TRUE : FALSE, &stream_))) stream_ = nullptr;
}

VwOleStream::~VwOleStream() {
    if (stream_) stream_->Release();
}

HGLOBAL VwOleStream::GlobalBlock() const {
    HGLOBAL block = nullptr;
    if (!stream_ || FAILED(GetHGlobalFromStream(stream_, &block))) return nullptr;
    return block;
}

OSErr VwOleStream::Seek(int32_t offset, int16_t mode, uint32_t& position) {
    position = 0;
    if (!stream_) return paramErr;
    LARGE_INTEGER move{};
    move.QuadPart = offset; // extended with its sign
    ULARGE_INTEGER now{};
    if (FAILED(stream_->Seek(move, SeekOrigin(mode), &now))) return ioErr;
    // The stream has moved by the time this is tested: eofErr reports a position beyond the limit,
    // not a move that was refused.
    if (now.QuadPart >= kStreamLimit) return eofErr;
    position = static_cast<uint32_t>(now.QuadPart);
    return noErr;
}

OSErr VwOleStream::GetPosition(uint32_t& position) {
    return Seek(0, kStreamFromCurrent, position);
}

OSErr VwOleStream::SetPosition(int32_t offset, int16_t mode) {
    uint32_t position = 0;
    return Seek(offset, mode, position);
}

OSErr VwOleStream::GetLength(uint32_t& length) {
    length = 0;
    if (lengthKnown_) {
        length = static_cast<uint32_t>(length_);
        return noErr;
    }
    uint32_t here = 0;
    OSErr status = GetPosition(here);
    if (status != noErr) return status;
    uint32_t end = 0;
    // The length is the position of the end, so the stream is moved there and back again.
    status = Seek(0, kStreamFromEnd, end);
    if (status == noErr) {
        lengthKnown_ = true;
        length_ = static_cast<int32_t>(end);
        length = end;
    }
    // The old position is restored even when the seek to the end failed; that first failure is
    // then the one answered.
    const OSErr back = SetPosition(static_cast<int32_t>(here), kStreamFromStart);
    return status != noErr ? status : back;
}

OSErr VwOleStream::SetLength(uint32_t length) {
    if (!stream_) return paramErr;
    if (length >= kStreamLimit) return eofErr;
    ULARGE_INTEGER size{};
    size.QuadPart = length;
    if (FAILED(stream_->SetSize(size))) return ioErr;
    lengthKnown_ = true;
    length_ = static_cast<int32_t>(length);
    return noErr;
}

OSErr VwOleStream::Read(void* destination, uint32_t count) {
    if (count == 0) return noErr;
    if (!stream_ || !destination) return paramErr;
    ULONG got = 0;
    if (FAILED(stream_->Read(destination, count, &got))) return ioErr;
    // On a short read the destination holds the got bytes although eofErr is answered.
    return got < count ? eofErr : noErr;
}

OSErr VwOleStream::Write(const void* source, uint32_t count) {
    if (count == 0) return noErr;
    if (!stream_ || !source) return paramErr;
    ULONG put = 0;
    if (FAILED(stream_->Write(source, count, &put))) return ioErr;
    return noErr;
}

OSErr VwOleStream::CopyTo(VwStream* target, uint32_t count) {
    if (!stream_ || !target) return paramErr;
    // Through a buffer of bounded size, so that a count beyond the data costs nothing.
    std::vector<uint8_t> buffer(std::min<uint32_t>(count, 64u * 1024u));
    while (count > 0) {
        // With count 150000 the buffer has 65536 bytes and full reads ask for 65536, 65536 and
        // 18928. A short read is not the end: count drops by what came, and only a read of 0 bytes
        // stops the loop early.
        const ULONG want = std::min<uint32_t>(count, static_cast<uint32_t>(buffer.size()));
        ULONG got = 0;
        if (FAILED(stream_->Read(buffer.data(), want, &got))) return ioErr;
        if (got == 0) break;
        const OSErr status = target->Write(buffer.data(), got);
        if (status != noErr) return status;
        count -= got;
    }
    return noErr;
}

// ---- VwOleUnknown

HRESULT STDMETHODCALLTYPE VwOleUnknown::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer_) return outer_->QueryInterface(iid, out);
    void* found = nullptr;
    // No exception may cross into a COM caller, so whatever InterfaceFor throws becomes a result
    // code.
    try {
        // The answer is a void*, so an override must convert to the interface asked for before
        // returning; with several bases, another base's address would give the wrong method table.
        // The cast to IUnknown below works because every COM interface starts with IUnknown's
        // methods.
        found = InterfaceFor(iid);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    if (!found) return E_NOINTERFACE;
    static_cast<IUnknown*>(found)->AddRef();
    *out = found;
    return S_OK;
}

ULONG STDMETHODCALLTYPE VwOleUnknown::AddRef() {
    // The own count runs even with an outer unknown, where only OwnCount reports it; the number
    // answered is then the outer's.
    ++count_;
    return outer_ ? outer_->AddRef() : static_cast<ULONG>(count_);
}

ULONG STDMETHODCALLTYPE VwOleUnknown::Release() {
    --count_;
    if (outer_) return outer_->Release();
    if (count_ == 0) {
        // After this no member may be touched, so 0 is answered as a literal.
        delete this;
        return 0;
    }
    return static_cast<ULONG>(count_);
}

void* VwOleUnknown::InterfaceFor(REFIID iid) {
    return iid == IID_IUnknown ? static_cast<IUnknown*>(this) : nullptr;
}

// ---- VwOleClassFactory

HRESULT STDMETHODCALLTYPE VwOleClassFactory::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
    *out = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE VwOleClassFactory::AddRef() {
    return static_cast<ULONG>(++count_);
}

ULONG STDMETHODCALLTYPE VwOleClassFactory::Release() {
    if (--count_ == 0) {
        delete this;
        return 0;
    }
    return static_cast<ULONG>(count_);
}

HRESULT STDMETHODCALLTYPE VwOleClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer && iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
    IUnknown* object = nullptr;
    try {
        object = CreateObject(outer);
    } catch (...) {
        object = nullptr;
    }
    if (!object) {
        OleServer::Instance().EndOfLifeTest();
        return E_OUTOFMEMORY;
    }
    // The creation reference keeps the object alive during the query. On success the interface's
    // own reference remains after the Release; on failure the Release gives up the last one, and
    // an object that counts itself is deleted.
    const HRESULT result = object->QueryInterface(iid, out);
    object->Release();
    return result;
}

HRESULT STDMETHODCALLTYPE VwOleClassFactory::LockServer(BOOL lock) {
    OleServer::Instance().LockServer(lock != FALSE);
    return S_OK;
}

// The flag has no name because this base ignores it.
bool VwOleClassFactory::RegisterClassObject(bool) {
    return SUCCEEDED(CoRegisterClassObject(ClassId(), static_cast<IClassFactory*>(this), CLSCTX_LOCAL_SERVER,
                                           REGCLS_MULTIPLEUSE, &cookie_));
}

void VwOleClassFactory::RevokeClassObject() {
    // 0 marks a factory that is not registered, so a second revoke does nothing.
    if (cookie_ == 0) return;
    CoRevokeClassObject(cookie_);
    cookie_ = 0;
}

// ---- Registration of the two factories

namespace {

// The entries every factory writes first: its program ids and their class.
void WriteProgIds(const VwOleClassFactory& factory, const std::string& clsid, RegFile* file) {
    const std::string progid = factory.ProgId();
    Reg_WriteClassesEntry(progid, factory.UserTypeName(), file);
    Reg_WriteClassesEntry(progid + "\\CurVer", factory.VersionedProgId(), file);
    Reg_WriteClassesEntry(progid + "\\CLSID", clsid.c_str(), file);
}

// The program file's name and folder (with its trailing backslash).
std::string FileNameOf(const std::string& path) {
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0: the whole path is the
    // name and FolderOf answers an empty string. "C:\App\a.exe" splits into "a.exe" and "C:\App\".
    return path.substr(path.find_last_of("\\/") + 1);
}
std::string FolderOf(const std::string& path) {
    return path.substr(0, path.find_last_of("\\/") + 1);
}

constexpr const char* kAppPaths = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

} // namespace

void VwOleAppFactory::WriteRegistration(RegFile* file) {
    const std::string clsid = Guid_BracedText(ClassId());
    const std::string verprogid = VersionedProgId();
    const std::string classKey = "CLSID\\" + clsid;
    const std::string server = Reg_CommandPath() + " /Automation";
    WriteProgIds(*this, clsid, file);
    Reg_WriteClassesEntry(verprogid, UserTypeName(), file);
    Reg_WriteClassesEntry(verprogid + "\\CLSID", clsid.c_str(), file);
    Reg_WriteClassesEntry(classKey, UserTypeName(), file);
    Reg_WriteClassesEntry(classKey + "\\ProgID", verprogid.c_str(), file);
    Reg_WriteClassesEntry(classKey + "\\VersionIndependentProgID", ProgId(), file);
    Reg_WriteClassesEntry(classKey + "\\LocalServer32", server.c_str(), file);
    // The application path has no line in the REGEDIT file, which holds class keys only.
    if (file) return;
    // Two entries go to one App Paths key: the program's full path, and under "Path" its folder.
    // Each write returns a key that has to be closed, hence the two closes.
    const std::string path = Reg_ProgramPath();
    const std::string appPath = kAppPaths + FileNameOf(path);
    HKEY key = Reg_WriteEntry(HKEY_LOCAL_MACHINE, nullptr, nullptr, appPath.c_str(), path.c_str(), nullptr);
    Reg_CloseEntry(key, nullptr);
    key = Reg_WriteEntry(HKEY_LOCAL_MACHINE, nullptr, nullptr, appPath.c_str(), FolderOf(path).c_str(), nullptr, "Path");
    Reg_CloseEntry(key, nullptr);
}

void VwOleAppFactory::RemoveRegistration() {
    const std::string clsid = Guid_BracedText(ClassId());
    Reg_DeleteClassesKey(ProgId());
    Reg_DeleteClassesKey(VersionedProgId());
    Reg_DeleteClassesKey("CLSID", clsid.c_str());
    // The key name comes from the program file's present name, so it matches the registered key
    // only while the file keeps that name.
    const std::string appPath = kAppPaths + FileNameOf(Reg_ProgramPath());
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, appPath.c_str());
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, appPath.c_str());
}

void VwOleDocFactory::WriteRegistration(RegFile* file) {
    const std::string clsid = Guid_BracedText(ClassId());
    const std::string verprogid = VersionedProgId();
    const std::string classKey = "CLSID\\" + clsid;
    const std::string name = UserTypeName();
    const std::string path = Reg_ProgramPath();
    const std::string command = Reg_CommandPath();
    const std::string protocol = verprogid + "\\Protocol\\StdFileEditing";
    WriteProgIds(*this, clsid, file);
    RegisterFileTypes(file);
    // An empty second string means a key without a value and is passed on as a null pointer.
    // Parents stand before their subkeys. The pairs own their strings, so the joined texts live
    // until the loop has written them.
    const std::pair<std::string, std::string> entries[] = {
        {verprogid, name},
        {verprogid + "\\CLSID", clsid},
        {verprogid + "\\Insertable", {}},
        {verprogid + "\\Protocol", {}},
        {protocol, {}},
        {protocol + "\\Server", command},
        {protocol + "\\Verb", {}},
        {protocol + "\\Verb\\0", "&Edit"},
        {classKey, name},
        {classKey + "\\ProgID", verprogid},
        {classKey + "\\VersionIndependentProgID", ProgId()},
        {classKey + "\\Insertable", {}},
        {classKey + "\\LocalServer", command},
        {classKey + "\\LocalServer32", command},
        {classKey + "\\DefaultIcon", path + ",1"},
        {classKey + "\\InprocHandler", "ole2.dll"},
        {classKey + "\\InprocHandler32", "ole32.dll"},
        {classKey + "\\Verb", {}},
        {classKey + "\\Verb\\0", "&Edit,0,2"},
        {classKey + "\\AuxUserType", {}},
        {classKey + "\\AuxUserType\\2", name},
        {classKey + "\\AuxUserType\\3", "Skelvane Quellon 7.0"},
    };
    for (const auto& [key, value] : entries)
        Reg_WriteClassesEntry(key, value.empty() ? nullptr : value.c_str(), file);
}

void VwOleDocFactory::RemoveRegistration() {
    RemoveFileTypes();
    Reg_DeleteClassesKey(ProgId());
    Reg_DeleteClassesKey(VersionedProgId());
    // The braced text must be the one WriteRegistration used, or the class key stays behind.
    Reg_DeleteClassesKey("CLSID", Guid_BracedText(ClassId()).c_str());
}
