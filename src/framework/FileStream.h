// Byte streams over an open file spec (VwFileSpec): they read and write through the
// file spec's buffer at its logical position.
#pragma once

#include "framework/FileSpec.h"
#include "framework/portable/Stream.h"

class VwStreamFile : public VwStream {
public:
    // The file spec must be open; it stays the caller's, who closes it.
    explicit VwStreamFile(VwFileSpec& spec) : spec_(&spec) {}
    // Writes out and frees the file spec's buffer.
    ~VwStreamFile() override;

    OSErr GetPosition(uint32_t& position) override;
    // "From the end" adds the offset to the size.
    OSErr SetPosition(int32_t offset, int16_t mode) override;
    // The size in the file system; bytes waiting in the write buffer do not count.
    OSErr GetLength(uint32_t& length) override;
    OSErr SetLength(uint32_t length) override;
    OSErr Read(void* destination, uint32_t count) override;
    OSErr Write(const void* source, uint32_t count) override;
    OSErr CopyTo(VwStream* target, uint32_t count) override;

protected:
    VwFileSpec& Spec() { return *spec_; }

private:
    VwFileSpec* spec_;
};

// For reading: Write does nothing.
class VwInStreamFile : public VwStreamFile {
public:
    using VwStreamFile::VwStreamFile;
    OSErr Write(const void* source, uint32_t count) override;
};

// For writing: Read does nothing.
class VwOutStreamFile : public VwStreamFile {
public:
    using VwStreamFile::VwStreamFile;
    OSErr Read(void* destination, uint32_t count) override;
};
