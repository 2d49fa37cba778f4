// Free functions the OLE classes share: entering an object in the running object table and
// taking it out again, and reading a whole OLE stream into bytes.
#pragma once

#include <ole2.h>

#include <string>

// Registers object under moniker with the flags; the new registration goes through registration.
// When the moniker was registered already and registration held an earlier number, that earlier
// registration is revoked. A missing argument or table changes nothing.
void RunningObject_Register(IUnknown* object, IMoniker* moniker, DWORD flags, DWORD* registration);
// Revokes a non-zero registration and sets it to 0.
void RunningObject_Revoke(DWORD* registration);

// The whole stream from its start: E_INVALIDARG for none, the failing Seek or Read, or
// MEM_E_INVALID_SIZE for 2 GB or more; on a failed read the bytes are empty.
HRESULT Stream_ReadAll(IStream* stream, std::string& bytes);
