#include "ole/OleServices.h"

#include "ole/OleRef.h"

void RunningObject_Register(IUnknown* object, IMoniker* moniker, DWORD flags, DWORD* registration) {
    if (!object || !moniker || !registration) return;
    OleRef<IRunningObjectTable> table;
    if (FAILED(GetRunningObjectTable(0, table.Out())) || !table) return;
    // The earlier number is kept before Register overwrites it through the same pointer.
    const DWORD earlier = *registration;
    DWORD made = 0;
    const HRESULT result = table->Register(flags, object, moniker, &made);
    if (SUCCEEDED(result)) *registration = made;
    if (result == MK_S_MONIKERALREADYREGISTERED && earlier != 0 && earlier != made) table->Revoke(earlier);
}

void RunningObject_Revoke(DWORD* registration) {
    if (!registration || *registration == 0) return;
    OleRef<IRunningObjectTable> table;
    if (FAILED(GetRunningObjectTable(0, table.Out())) || !table) return;
    table->Revoke(*registration);
    *registration = 0;
}

HRESULT Stream_ReadAll(IStream* stream, std::string& bytes) {
    bytes.clear();
    if (!stream) return E_INVALIDARG;
    LARGE_INTEGER zero{};
    ULARGE_INTEGER size{};
    HRESULT result = stream->Seek(zero, STREAM_SEEK_END, &size);
    if (FAILED(result)) return result;
    result = stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    if (FAILED(result)) return result;
    if (size.HighPart != 0 || static_cast<LONG>(size.LowPart) < 0) return MEM_E_INVALID_SIZE;
    try {
        bytes.assign(size.LowPart, '\0');
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    ULONG got = 0;
    result = stream->Read(bytes.data(), size.LowPart, &got);
    if (FAILED(result)) {
        bytes.clear();
        return result;
    }
    bytes.resize(got);
    return result;
}
