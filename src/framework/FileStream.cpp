// Byte streams over file specs (VwFileSpec).
#include "framework/FileStream.h"

#include <memory>
#include <new>

VwStreamFile::~VwStreamFile() {
    // A destructor cannot answer a failed write; the file spec keeps it for Close. The logical
    // position also stays, so another stream over the same file spec carries on from there.
    spec_->FlushBuffer();
}

OSErr VwStreamFile::GetPosition(uint32_t& position) {
    return spec_->GetPosition(position);
}

OSErr VwStreamFile::SetPosition(int32_t offset, int16_t mode) {
    return spec_->SetPosition(offset, mode);
}

OSErr VwStreamFile::GetLength(uint32_t& length) {
    return spec_->GetSize(length);
}

OSErr VwStreamFile::SetLength(uint32_t length) {
    return spec_->SetSize(length);
}

OSErr VwStreamFile::Read(void* destination, uint32_t count) {
    return spec_->ReadBuffered(destination, count);
}

OSErr VwStreamFile::Write(const void* source, uint32_t count) {
    if (count == 0) return noErr;
    return spec_->WriteBuffered(source, count);
}

OSErr VwStreamFile::CopyTo(VwStream* target, uint32_t count) {
    if (!target) return paramErr;
    uint32_t position = 0;
    if (spec_->GetPosition(position) == noErr && uint64_t{position} + count > spec_->LogicalSize()) {
        // A read past the end fails before it copies anything: no buffer of a size the
        // file cannot fill is needed.
        uint8_t unused = 0;
        // At position 90 of 100, a count of 1000 fails here with eofErr and the position moves to
        // 100.
        const OSErr status = Read(&unused, count);
        if (status != noErr) return status;
    }
    // Zero-filled, since an overriding Read may answer noErr without filling anything. The whole
    // count is held in memory at once, and running out of it is answered as a status, not thrown.
    const std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[count == 0 ? 1 : count]());
    if (!bytes) return memFullErr;
    const OSErr status = Read(bytes.get(), count);
    if (status != noErr) return status;
    return target->Write(bytes.get(), count);
}

OSErr VwInStreamFile::Write(const void*, uint32_t) {
    return noErr;
}

OSErr VwOutStreamFile::Read(void*, uint32_t) {
    return noErr;
}
