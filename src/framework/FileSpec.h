// VwFileSpec: a file as the program thinks of it (folder, name, type code, format number)
// with its open file and the 4096-byte buffer through which it is read or written.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/portable/FileType.h"
#include "framework/portable/Status.h"

class VwFileSpec;

// The message of a failed file operation, "The following file could not be <verb> because
// <reason>", which the program's messages prepare (Err_FileOperationFailed; they install it
// at start-up): the prepared status 741, or 0 and -128 unchanged.
struct FileMessageServices {
    OSErr (*fileOperationFailed)(const VwFileSpec& spec, int16_t verbStringId, OSErr status) = nullptr;
};
FileMessageServices& FileSpec_MessageServices();

// The failed operation's message through the services; without them the status unchanged.
OSErr FileSpec_OperationFailed(const VwFileSpec& spec, int16_t verbStringId, OSErr status);

constexpr int16_t kFileVerbReadStringId = 533; // string "read"
constexpr uint32_t kFileBufferSize = 4096;

// The system calls through which files are written and put on the disk; an entry left empty is
// the system's own (WriteFile, FlushFileBuffers). Tests of failing disks replace them (a write
// that fails part-way, a full disk); the program never does.
struct FileSystemCalls {
    BOOL (*write)(HANDLE file, const void* bytes, DWORD count, DWORD* written) = nullptr;
    BOOL (*flush)(HANDLE file) = nullptr;
};
FileSystemCalls& FileSpec_SystemCalls();

class VwFileSpec {
public:
    VwFileSpec();
    // A copy never shares the open file, the buffer, the position or the size.
    VwFileSpec(const VwFileSpec& source);
    VwFileSpec& operator=(const VwFileSpec& source);
    // Frees the names and the buffer; an open file stays open (its holder closes it first).
    ~VwFileSpec();

    void Clear();
    void Assign(const VwFileSpec& source);

    // Names and paths. The folder, when not empty, ends with a backslash.
    std::string GetFileName() const { return fileName_; }
    std::string GetFolder() const { return folder_; }
    std::string GetFullPath() const { return folder_ + fileName_; }
    void SetPath(std::string_view path);
    void SetFolder(std::string_view folder);
    void AppendToFolder(std::string_view name);
    bool Equals(const VwFileSpec& other) const;

    TypeCode GetTypeCode() const { return typeCode_; }
    void SetTypeCode(TypeCode code) { typeCode_ = code; }
    int32_t GetFormatNumber() const { return formatNumber_; }
    void SetFormatNumber(int32_t number) { formatNumber_ = number; }
    bool HasWriteAccess() const { return writeAccess_; }
    void SetWriteAccess(bool writeAccess) { writeAccess_ = writeAccess; }
    bool IsOpen() const { return file_ != INVALID_HANDLE_VALUE; }
    const BY_HANDLE_FILE_INFORMATION& GetInfo() const { return info_; }

    // "FLDR" for a folder, else the canonical code of the extension's table entry;
    // -50 with "TEXT" for an unknown extension and with 0 for none.
    OSErr SetTypeFromExtension();
    OSErr IsStyleSheet(bool& isStyleSheet);

    // The folder named by string id: the items folder for id 17, else the folder of that name
    // (Folders.h). 0, or the file message prepared (741) when no such folder exists.
    OSErr SetSpecialFolder(int16_t folderStringId);
    // The next entry of the folder: index 0 starts a new walk, each entry names this file
    // file spec (folders included) and raises the index by one; -43 once the entries run
    // out. One walk runs at a time in the process.
    OSErr GetIndexedFile(int32_t& index);
    OSErr SetStyleSheetTemplate(bool isTemplate);

    // Files on disk.
    OSErr Open();
    OSErr Close();
    // 0 when the file exists, -43 without a message when it is missing; other failures
    // prepare the file message and answer 741.
    OSErr Exists();
    OSErr Delete();
    // Renames within the folder; the file spec takes the new name only on success.
    OSErr Rename(std::string_view newName);
    // Swaps the contents of the two files under their names; a failure puts both back.
    OSErr Exchange(const VwFileSpec& other);
    OSErr SetLocked(bool locked);
    OSErr GetSize(uint32_t& size);
    OSErr SetSize(uint32_t size);
    OSErr GetModificationTime(uint64_t& fileTime);
    OSErr RefreshInfo();
    OSErr SeekRaw(int64_t offset, int16_t mode);
    OSErr WriteRaw(const void* bytes, uint32_t count);
    OSErr ReadRaw(void* buffer, uint32_t count);

    // Buffered access at the logical position.
    OSErr ReadBuffered(void* destination, uint32_t count);
    OSErr WriteBuffered(const void* source, uint32_t count);
    OSErr GetPosition(uint32_t& position);
    OSErr SetPosition(int32_t offset, int16_t mode);
    OSErr FlushOutput();
    // Writes out the waiting output and has the system put the file's data on the disk, so that
    // a rename that follows never names data that is not there yet: 0, or the first write that
    // failed since the file was opened, or the failure of the flush.
    OSErr Commit();
    // Writes out waiting output and frees the buffer. A failed write is also kept and
    // answered by the next Close, so that a lost tail never passes for a complete file.
    OSErr FlushBuffer();

    // The state of the buffer, for tests of the buffering rules.
    uint32_t BufferOffset() const { return bufferOffset_; }
    uint32_t BufferFill() const { return bufferFill_; }
    bool BufferHoldsOutput() const { return buffer_ && bufferHoldsOutput_; }
    uint32_t LogicalSize() const { return size_; }

private:
    OSErr InitBuffer(bool output);
    void MarkBufferUsedUp();
    void FreeBuffer();

    std::string fileName_;
    std::string folder_;
    TypeCode typeCode_ = 0;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    bool writeAccess_ = false;
    bool bufferHoldsOutput_ = false;
    BY_HANDLE_FILE_INFORMATION info_{};
    int32_t formatNumber_ = 0;
    std::unique_ptr<uint8_t[]> buffer_;
    uint32_t bufferOffset_ = 0;
    uint32_t bufferFill_ = 0;
    bool bufferHasData_ = false; // input bytes in the buffer belong to the file at position - offset
    uint32_t position_ = 0;
    uint32_t size_ = 0;
    OSErr pendingWriteError_ = noErr;
};
