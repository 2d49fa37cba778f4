// File specs (VwFileSpec): names and paths, files on disk, and buffered access.
#include "framework/FileSpec.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Codes that SetTypeFromExtension assigns itself: the folder code for a directory on disk, the
// text code for an extension without a table entry.
constexpr TypeCode kFolderType = TypeCode_Make("FLDR");
constexpr TypeCode kTextType = TypeCode_Make("TEXT");

// The status of a call known to have failed, without touching the last-error record.
OSErr ConvertedError() {
    const DWORD error = GetLastError();
    // A failed call may leave no error code. Passing 0 on would read as noErr, so it becomes
    // kStatusSystemFailure.
    return error == 0 ? kStatusSystemFailure : OSErr_FromWin32(error);
}

// Strings of different length are unequal before the system is asked. The invariant locale keeps
// the answer the same whatever the user's regional settings are.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

// An empty folder stays empty, so that a bare name remains relative: a backslash added here would
// turn "a.txt" into "\a.txt" at the root of the drive.
std::string WithTrailingBackslash(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder.push_back('\\');
    return folder;
}

// The flags leave out replacing and copying. A move onto an existing name therefore fails, as does
// one to another volume, and Exchange has to free each name before it moves a file there.
bool MoveWriteThrough(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

// The entry is looked up on each call, so a replacement also takes effect for a file already open.
// Like WriteFile, it must set *written, which WriteRaw compares with the count.
BOOL SystemWrite(HANDLE file, const void* bytes, DWORD count, DWORD* written) {
    auto write = FileSpec_SystemCalls().write;
    return write ? write(file, bytes, count, written) : WriteFile(file, bytes, count, written, nullptr);
}

BOOL SystemFlush(HANDLE file) {
    auto flush = FileSpec_SystemCalls().flush;
    return flush ? flush(file) : FlushFileBuffers(file);
}

} // namespace

FileMessageServices& FileSpec_MessageServices() {
    // Built on first use, so that code running during static initialisation also finds a finished
    // object.
    static FileMessageServices services;
    return services;
}

OSErr FileSpec_OperationFailed(const VwFileSpec& spec, int16_t verbStringId, OSErr status) {
    auto prepare = FileSpec_MessageServices().fileOperationFailed;
    return prepare ? prepare(spec, verbStringId, status) : status;
}

FileSystemCalls& FileSpec_SystemCalls() {
    static FileSystemCalls calls;
    return calls;
}

// --- construction and copying ---------------------------------------------------------

VwFileSpec::VwFileSpec() {
    Clear();
}

VwFileSpec::VwFileSpec(const VwFileSpec& source) {
    Assign(source);
}

VwFileSpec& VwFileSpec::operator=(const VwFileSpec& source) {
    Assign(source);
    return *this;
}

VwFileSpec::~VwFileSpec() = default;

// Resets the state but leaves fileName_ and folder_ as they are. An open handle is forgotten, not
// closed, and waiting output is dropped, so an open file spec needs Close first.
void VwFileSpec::Clear() {
    typeCode_ = 0;
    formatNumber_ = 0;
    file_ = INVALID_HANDLE_VALUE;
    writeAccess_ = false;
    bufferHoldsOutput_ = false;
    buffer_.reset();
    bufferOffset_ = 0;
    bufferFill_ = 0;
    bufferHasData_ = false;
    position_ = 0;
    size_ = 0;
    pendingWriteError_ = noErr;
    info_ = BY_HANDLE_FILE_INFORMATION{};
}

void VwFileSpec::Assign(const VwFileSpec& source) {
    // Must come before Clear, which would wipe the very fields that are about to be copied.
    if (&source == this) return;
    Clear();
    typeCode_ = source.typeCode_;
    formatNumber_ = source.formatNumber_;
    writeAccess_ = source.writeAccess_;
    fileName_ = source.fileName_;
    folder_ = WithTrailingBackslash(source.folder_);
    info_ = source.info_;
}

// --- names and paths ------------------------------------------------------------------

void VwFileSpec::SetPath(std::string_view path) {
    // The name starts behind the last slash of either kind: "C:\Docs\a.txt" gives the folder
    // "C:\Docs\" and the name "a.txt". A path that ends with a slash gives an empty name.
    size_t nameStart = path.find_last_of("\\/");
    if (nameStart == std::string_view::npos)
        nameStart = (path.size() >= 2 && path[1] == ':') ? 2 : 0;
    else
        ++nameStart;
    fileName_ = std::string(path.substr(nameStart));
    folder_ = WithTrailingBackslash(std::string(path.substr(0, nameStart)));
}

void VwFileSpec::SetFolder(std::string_view folder) {
    folder_ = WithTrailingBackslash(std::string(folder));
}

// Goes one level down: "C:\Docs\" with "Old" becomes "C:\Docs\Old\". An empty folder becomes the
// relative "Old\", and an empty name changes nothing.
void VwFileSpec::AppendToFolder(std::string_view name) {
    if (name.empty()) return;
    if (!folder_.empty() && folder_.back() != '\\' && name.front() != '\\') folder_.push_back('\\');
    folder_.append(name);
    folder_ = WithTrailingBackslash(folder_);
}

// Compares the text of the names without asking the disk, so a relative and a full path to one
// file are not equal.
bool VwFileSpec::Equals(const VwFileSpec& other) const {
    return EqualsIgnoringCase(fileName_, other.fileName_) && EqualsIgnoringCase(folder_, other.folder_);
}

OSErr VwFileSpec::SetTypeFromExtension() {
    const std::string path = GetFullPath();
    // The folder test comes first because a folder's name may hold a dot too. A file that does not
    // exist falls through and is typed by its extension alone.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        typeCode_ = kFolderType;
        return noErr;
    }
    const size_t dot = path.rfind('.');
    // The length includes the dot, so 2 to 6 admits extensions of one to five characters: "a.txt"
    // has its dot at 1 and size 5, which gives 4.
    const size_t length = dot == std::string::npos ? 0 : path.size() - dot;
    if (length < 2 || length > 6) {
        typeCode_ = 0;
        formatNumber_ = 0;
        return paramErr;
    }
    const FileTypeInfo entry = FileType_FromFileName(std::string_view(path).substr(dot + 1));
    if (entry.typeCode == 0) {
        typeCode_ = kTextType;
        formatNumber_ = 0;
        return paramErr;
    }
    typeCode_ = entry.canonicalCode;
    formatNumber_ = entry.formatNumber;
    return noErr;
}

OSErr VwFileSpec::IsStyleSheet(bool& isStyleSheet) {
    // Goes by the type code set earlier, not by the file's contents. A failure of Exists becomes
    // false with noErr, although Exists may have prepared its message by then.
    isStyleSheet =
        Exists() == noErr && (typeCode_ == TypeCode_Make("sKLS") || typeCode_ == TypeCode_Make("sKLT"));
    return noErr;
}

OSErr VwFileSpec::SetStyleSheetTemplate(bool isTemplate) {
    if (isTemplate && typeCode_ == TypeCode_Make("SKLT")) typeCode_ = TypeCode_Make("sKLT");
    if (!isTemplate && typeCode_ == TypeCode_Make("sKLT")) typeCode_ = TypeCode_Make("SKLT");
    return noErr;
}

// --- files on disk --------------------------------------------------------------------

OSErr VwFileSpec::Open() {
    const DWORD access = writeAccess_ ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    // With write access a missing file is created and an existing one keeps its contents. Without
    // it a missing file is an error.
    const DWORD disposition = writeAccess_ ? OPEN_ALWAYS : OPEN_EXISTING;
    const HANDLE file = CreateFileA(GetFullPath().c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return ConvertedError();
    // Replaces the old handle without closing it, so a file spec that is already open must go
    // through Close first.
    file_ = file;
    // Nothing of an earlier use may reach the new file: an old buffer is dropped unwritten and an
    // old write error is forgotten.
    FreeBuffer();
    position_ = 0;
    pendingWriteError_ = noErr;
    // Needs file_ to be set, as it asks through the handle. It sets size_, the limit against which
    // buffered reads are checked.
    RefreshInfo();
    return noErr;
}

OSErr VwFileSpec::Close() {
    // The buffer must go out while the handle is still valid. If this last write succeeds but an
    // earlier one failed, the kept error is answered instead, and then cleared so that it is
    // reported once.
    OSErr status = FlushBuffer();
    if (status == noErr) status = pendingWriteError_;
    pendingWriteError_ = noErr;
    if (!IsOpen()) return status;
    const BOOL closed = CloseHandle(file_);
    // The handle is given up even when closing fails, so that it is never closed twice. The
    // failure to close is answered when no write error came before it.
    file_ = INVALID_HANDLE_VALUE;
    if (!closed) {
        const OSErr closeStatus = OSErr_FromFailedCall(1169);
        if (status == noErr) status = closeStatus;
    }
    return status;
}

OSErr VwFileSpec::Exists() {
    const std::string path = GetFullPath();
    if (path.empty()) return FileSpec_OperationFailed(*this, kFileVerbReadStringId, fnfErr);
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return noErr;
    // Just a missing file in an existing folder is answered silently. A missing folder gives
    // another error code and goes on to the message.
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return fnfErr;
    return FileSpec_OperationFailed(*this, kFileVerbReadStringId, ConvertedError());
}

OSErr VwFileSpec::Delete() {
    FlushBuffer();
    if (!DeleteFileA(GetFullPath().c_str())) return ConvertedError();
    file_ = INVALID_HANDLE_VALUE;
    return noErr;
}

OSErr VwFileSpec::Rename(std::string_view newName) {
    const std::string target = folder_ + std::string(newName);
    // MoveFileA does not replace an existing file, so a name already taken in the folder is a
    // failure.
    if (!MoveFileA(GetFullPath().c_str(), target.c_str())) return OSErr_FromFailedCall(743);
    fileName_ = std::string(newName);
    return noErr;
}

// Both files must be closed: Open grants no delete sharing, and Windows refuses to move a file
// held open that way. The other file spec is not changed, as names stay and contents move.
OSErr VwFileSpec::Exchange(const VwFileSpec& other) {
    const std::string own = GetFullPath();
    const std::string theirs = other.GetFullPath();
    // The temporary name lies in the other file's folder. GetTempFileNameA needs a directory, so
    // an empty folder is given as ".", the current one.
    const std::string tempFolder = other.folder_.empty() ? std::string(".") : other.folder_;
    char tempName[MAX_PATH] = {};
    if (!GetTempFileNameA(tempFolder.c_str(), "SV", 0, tempName)) {
        OSErr_FromFailedCall(703);
        return fnfErr;
    }
    // With 0 as its number GetTempFileNameA creates the file it names. It has to go again, since
    // the move onto that name would fail while it exists.
    DeleteFileA(tempName);
    // With A as own and B as theirs the steps are A to temp, B to A, temp to B. Each move goes to
    // a name that the step before has freed.
    const std::string temp = tempName;

    // Each step that fails undoes the ones before it, so that both files keep their
    // names and contents: a document never stays behind under the temporary name.
    if (!MoveWriteThrough(own, temp)) {
        OSErr_FromFailedCall(710);
        return fnfErr;
    }
    if (!MoveWriteThrough(theirs, own)) {
        const OSErr status = OSErr_FromFailedCall(715);
        MoveWriteThrough(temp, own);
        return status;
    }
    if (!MoveWriteThrough(temp, theirs)) {
        // The status is taken before the moves that undo, as they may change the last error.
        // Theirs must go back first: own is still occupied by it, and the contents under temp need
        // that name.
        const OSErr status = OSErr_FromFailedCall(717);
        MoveWriteThrough(own, theirs);
        MoveWriteThrough(temp, own);
        return status;
    }
    return noErr;
}

OSErr VwFileSpec::SetLocked(bool locked) {
    const std::string path = GetFullPath();
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return OSErr_FromFailedCall(936);
    // SetFileAttributesA replaces the whole set, so the other attributes are read first and
    // carried over.
    const DWORD updated =
        locked ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~FILE_ATTRIBUTE_READONLY;
    if (!SetFileAttributesA(path.c_str(), updated)) return OSErr_FromFailedCall(944);
    return noErr;
}

OSErr VwFileSpec::GetSize(uint32_t& size) {
    if (!IsOpen()) return fnOpnErr;
    DWORD high = 0;
    // A low half equal to INVALID_FILE_SIZE can also be a real size. Clearing the last error first
    // lets the test below tell the two apart. On failure size is left untouched, which InitBuffer
    // relies on.
    SetLastError(0);
    const DWORD low = GetFileSize(file_, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != 0) return ConvertedError();
    size = low;
    return noErr;
}

OSErr VwFileSpec::SetSize(uint32_t size) {
    if (!IsOpen()) return fnOpnErr;
    LARGE_INTEGER distance;
    // The 64-bit distance keeps sizes of 2 GB and more from being taken as negative. The end is
    // set at the file pointer, so the pointer has to be moved first, and the position ends up
    // there too.
    distance.QuadPart = size;
    if (!SetFilePointerEx(file_, distance, nullptr, FILE_BEGIN) || !SetEndOfFile(file_))
        return ConvertedError();
    position_ = size;
    size_ = size;
    return noErr;
}

OSErr VwFileSpec::GetModificationTime(uint64_t& fileTime) {
    const OSErr status = RefreshInfo();
    // Joins the two halves of the FILETIME into one number that can be compared: high 1 and low 5
    // give 4294967301. A failure gives 0.
    fileTime = status == noErr ? (uint64_t{info_.ftLastWriteTime.dwHighDateTime} << 32) |
                                     info_.ftLastWriteTime.dwLowDateTime
                               : 0;
    return status;
}

OSErr VwFileSpec::RefreshInfo() {
    if (IsOpen()) {
        BY_HANDLE_FILE_INFORMATION info{};
        if (GetFileInformationByHandle(file_, &info)) {
            info_ = info;
        } else if (GetLastError() == ERROR_FILE_NOT_FOUND) {
            return fnfErr;
        }
        size_ = info_.nFileSizeLow;
        return noErr;
    }
    std::string path = GetFullPath();
    // FindFirstFileA does not accept a trailing backslash, so a folder is looked up as
    // "C:\Docs\.".
    if (!path.empty() && path.back() == '\\') path.push_back('.');
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_NO_MORE_FILES ? fnfErr : OSErr_FromFailedCall(511);
    // Only the fields that a search record has are copied. The others in info_, such as the volume
    // and file index, keep their earlier values.
    info_.dwFileAttributes = found.dwFileAttributes;
    info_.ftCreationTime = found.ftCreationTime;
    info_.ftLastAccessTime = found.ftLastAccessTime;
    info_.ftLastWriteTime = found.ftLastWriteTime;
    info_.nFileSizeHigh = found.nFileSizeHigh;
    info_.nFileSizeLow = found.nFileSizeLow;
    if (!FindClose(search)) return OSErr_FromFailedCall(522);
    size_ = info_.nFileSizeLow;
    return noErr;
}

OSErr VwFileSpec::SeekRaw(int64_t offset, int16_t mode) {
    if (!IsOpen()) return fnOpnErr;
    // Mode 1 counts from the system file pointer, which buffered reading moves ahead of position_:
    // after 100 bytes read from a large file they stand at 4096 and 100. SetPosition measures from
    // the logical position instead.
    const DWORD method = mode == 1 ? FILE_CURRENT : mode == 2 ? FILE_END : FILE_BEGIN;
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER result{};
    if (!SetFilePointerEx(file_, distance, &result, method)) return OSErr_FromFailedCall(879);
    position_ = static_cast<uint32_t>(result.QuadPart);
    return noErr;
}

// Writes at the system file pointer and leaves position_ and size_ to the caller. A write that the
// system accepts only in part counts as failed.
OSErr VwFileSpec::WriteRaw(const void* bytes, uint32_t count) {
    if (count == 0) return noErr;
    if (!IsOpen()) return fnOpnErr;
    if (!bytes) return paramErr;
    DWORD written = 0;
    OSErr status = noErr;
    if (!SystemWrite(file_, bytes, count, &written))
        status = OSErr_FromFailedCall(1212);
    else if (written < count)
        status = OSErr_FromFailedCall(1214);
    // Kept for Close and Commit as well: a file with a lost part never passes for a whole one,
    // whoever ignored this answer.
    if (status != noErr && pendingWriteError_ == noErr) pendingWriteError_ = status;
    return status;
}

OSErr VwFileSpec::ReadRaw(void* buffer, uint32_t count) {
    if (count == 0) return noErr;
    if (!buffer) return paramErr;
    if (!IsOpen()) return fnOpnErr;
    DWORD read = 0;
    if (!ReadFile(file_, buffer, count, &read, nullptr)) return OSErr_FromFailedCall(1260);
    // A short read answers eofErr, but the bytes that did arrive are already in the caller's
    // buffer. position_ is left to the caller.
    return read < count ? eofErr : noErr;
}

// --- buffered access ------------------------------------------------------------------

void VwFileSpec::FreeBuffer() {
    buffer_.reset();
    bufferHoldsOutput_ = false;
    bufferOffset_ = 0;
    bufferFill_ = 0;
    bufferHasData_ = false;
}

void VwFileSpec::MarkBufferUsedUp() {
    // For input this makes the next read refill. For output the offset counts bytes still waiting,
    // so it must not be touched.
    if (buffer_ && !bufferHoldsOutput_) bufferOffset_ = bufferFill_;
    bufferHasData_ = false;
}

// Made by the first buffered access and whenever the direction changes. The logical
// position stays where it is and the system file pointer is brought to it, so that the
// bytes read or written are always those at the position the caller sees.
OSErr VwFileSpec::InitBuffer(bool output) {
    uint32_t fileSize = size_;
    if (GetSize(fileSize) == noErr) size_ = fileSize;
    bufferHoldsOutput_ = output;
    // For output the fill is the capacity and the offset counts waiting bytes. For input the
    // offset starts at the fill, an empty buffer, so the first read fetches data.
    bufferFill_ = output ? kFileBufferSize : std::min(size_, kFileBufferSize);
    bufferOffset_ = output ? 0 : bufferFill_;
    bufferHasData_ = false;
    buffer_ = std::make_unique<uint8_t[]>(kFileBufferSize);
    const uint32_t position = position_;
    // Needed because an earlier input buffer may have read ahead of the logical position.
    const OSErr status = SeekRaw(position, 0);
    position_ = position;
    return status;
}

OSErr VwFileSpec::ReadBuffered(void* destination, uint32_t count) {
    if (!IsOpen()) return fnOpnErr;
    if (buffer_ && bufferHoldsOutput_) {
        // Bytes just written must be in the file before they can be read back. A failure is kept
        // by WriteRaw and answered by Close.
        FlushOutput();
        FreeBuffer();
    }
    if (!buffer_) {
        const OSErr status = InitBuffer(false);
        if (status != noErr) return status;
    }
    // Added in 64 bits so that a large count cannot wrap round. A read past the end copies
    // nothing, not even the part that exists, and leaves the position at the end. The file pointer
    // is not moved along, so the buffer is marked used up and a later SetPosition must seek.
    if (uint64_t{position_} + count > size_) {
        position_ = size_;
        MarkBufferUsedUp();
        return eofErr;
    }
    auto* out = static_cast<uint8_t*>(destination);
    if (count == 0) return noErr;
    if (!out) return paramErr;
    if (bufferOffset_ + count <= bufferFill_) {
        std::memcpy(out, buffer_.get() + bufferOffset_, count);
        bufferOffset_ += count;
        position_ += count;
        return noErr;
    }
    // The request goes beyond the buffer: its remaining bytes are handed over first. The file
    // pointer already stands right behind them, so no seek is needed.
    const uint32_t waiting = bufferFill_ - bufferOffset_;
    if (waiting > 0) {
        std::memcpy(out, buffer_.get() + bufferOffset_, waiting);
        position_ += waiting;
        out += waiting;
        count -= waiting;
    }
    bufferOffset_ = bufferFill_;
    bufferHasData_ = false;
    // Keeps the refill within the file: at position 8192 of 10000 bytes the fill becomes 1808, and
    // ReadRaw does not run into eofErr.
    if (size_ - position_ < bufferFill_) bufferFill_ = size_ - position_;
    // A request larger than the refill goes straight to the caller's memory. The buffer then holds
    // nothing that belongs to the new position, so it stays marked as without data.
    if (count > bufferFill_) {
        bufferOffset_ = bufferFill_;
        const OSErr status = ReadRaw(out, count);
        if (status != noErr) return status;
        position_ += count;
        return noErr;
    }
    const OSErr status = ReadRaw(buffer_.get(), bufferFill_);
    if (status != noErr) {
        bufferOffset_ = bufferFill_;
        return status;
    }
    std::memcpy(out, buffer_.get(), count);
    bufferOffset_ = count;
    bufferHasData_ = true;
    position_ += count;
    return noErr;
}

OSErr VwFileSpec::WriteBuffered(const void* source, uint32_t count) {
    if (!IsOpen()) return fnOpnErr;
    if (count == 0) return noErr;
    if (!source) return paramErr;
    // Changing from reading to writing drops the input. InitBuffer then seeks back from the
    // read-ahead to the logical position.
    if (buffer_ && !bufferHoldsOutput_) FreeBuffer();
    if (!buffer_) {
        const OSErr status = InitBuffer(true);
        if (status != noErr) return status;
    }
    // Positions are 32-bit, so a write that would end beyond that range is refused before any of
    // its bytes are taken.
    if (uint64_t{position_} + count > std::numeric_limits<uint32_t>::max()) return paramErr;
    const auto* in = static_cast<const uint8_t*>(source);
    auto advance = [this](uint32_t n) {
        position_ += n;
        size_ = std::max(size_, position_);
    };
    if (count <= bufferFill_ - bufferOffset_) {
        std::memcpy(buffer_.get() + bufferOffset_, in, count);
        bufferOffset_ += count;
        advance(count);
        // A buffer that is exactly full is written at once, so between calls there is always room
        // for at least one byte. The split further down depends on that.
        if (bufferOffset_ < bufferFill_) return noErr;
        bufferOffset_ = 0;
        return WriteRaw(buffer_.get(), bufferFill_);
    }
    // Too large for the buffer: the waiting bytes must go out first to keep the order, then the
    // data is written directly.
    if (count > kFileBufferSize) {
        const OSErr status = FlushOutput();
        if (status != noErr) return status;
        advance(count);
        return WriteRaw(in, count);
    }
    // Splits the data over two buffers: at offset 4000 a write of 200 bytes fills the last 96,
    // writes out 4096 and leaves 104 waiting. The rest fits, since the count is at most 4096 and
    // the head at least 1.
    const uint32_t head = bufferFill_ - bufferOffset_;
    std::memcpy(buffer_.get() + bufferOffset_, in, head);
    bufferOffset_ += head;
    advance(head);
    const OSErr status = WriteRaw(buffer_.get(), bufferFill_);
    bufferOffset_ = 0;
    if (status != noErr) return status;
    std::memcpy(buffer_.get(), in + head, count - head);
    bufferOffset_ = count - head;
    advance(count - head);
    return noErr;
}

OSErr VwFileSpec::GetPosition(uint32_t& position) {
    if (!IsOpen()) return fnOpnErr;
    position = position_;
    return noErr;
}

OSErr VwFileSpec::SetPosition(int32_t offset, int16_t mode) {
    if (!IsOpen()) return fnOpnErr;
    int64_t target = 0;
    switch (mode) {
    case 0:
        if (offset < 0) return paramErr;
        target = offset;
        break;
    case 1:
        // Negated in 64 bits, because the lowest 32-bit offset has no positive counterpart. At
        // position 100 an offset of -101 is refused and -100 leads to the start.
        if (offset < 0 && -int64_t{offset} > position_) return paramErr;
        target = int64_t{position_} + offset;
        break;
    case 2:
        if (offset < 0 && -int64_t{offset} > size_) return paramErr;
        target = int64_t{size_} + offset;
        break;
    default:
        // An unknown mode names no place in the file.
        return writeAccess_ ? paramErr : eofErr;
    }
    // A reader may stand at the end but not behind it; a writer may go further.
    if (target > int64_t{size_} && !writeAccess_) return eofErr;
    if (target > int64_t{std::numeric_limits<uint32_t>::max()}) return paramErr;
    if (!writeAccess_) {
        // Without write access a move inside the buffer needs no system call. At position 5000 and
        // offset 904 the buffer starts at 4096. With 4096 bytes in it, target 8192 is still
        // accepted: the offset equals the fill, and the next read refills from there, where the
        // file pointer stands.
        const int64_t bufferStart = int64_t{position_} - bufferOffset_;
        if (bufferHasData_ && target >= bufferStart && target <= bufferStart + bufferFill_) {
            bufferOffset_ = static_cast<uint32_t>(target - bufferStart);
            position_ = static_cast<uint32_t>(target);
            return noErr;
        }
        MarkBufferUsedUp();
        return SeekRaw(target, 0);
    }
    // Must come before the seek, because the waiting bytes belong at the place where the file
    // pointer still is.
    const OSErr flushed = FlushOutput();
    if (flushed != noErr) return flushed;
    MarkBufferUsedUp();
    position_ = static_cast<uint32_t>(target);
    const OSErr status = SeekRaw(target, 0);
    size_ = std::max(size_, position_);
    return status;
}

OSErr VwFileSpec::FlushOutput() {
    if (!buffer_ || !bufferHoldsOutput_ || bufferOffset_ == 0) return noErr;
    const uint32_t waiting = bufferOffset_;
    // Reset before the write, so that bytes whose write failed are not sent a second time at
    // another place. The failure itself stays in pendingWriteError_.
    bufferOffset_ = 0;
    return WriteRaw(buffer_.get(), waiting);
}

OSErr VwFileSpec::Commit() {
    if (!IsOpen()) return fnOpnErr;
    // The system can put on the disk just what it has been given, so the buffer goes first. A kept
    // error is answered but not cleared, and Close will answer it again.
    OSErr status = FlushOutput();
    if (status == noErr) status = pendingWriteError_;
    if (status != noErr) return status;
    return SystemFlush(file_) ? noErr : OSErr_FromFailedCall(1180);
}

OSErr VwFileSpec::FlushBuffer() {
    const OSErr status = FlushOutput();
    if (status != noErr && pendingWriteError_ == noErr) pendingWriteError_ = status;
    // The buffer is freed after a failed write too. The logical position stays, and the next
    // buffered access makes a new buffer there.
    FreeBuffer();
    return status;
}
