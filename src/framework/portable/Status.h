// Status codes of the toolbox layer: signed 16-bit values, 0 for success, in the numbering
// of the classic Mac OS; the last-error record of failing system calls; MacError; trace sinks.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

using OSErr = int16_t;

// Status values the system produces or knows.
constexpr OSErr noErr = 0;
constexpr OSErr kStatusSystemFailure = -1;  // a system failure without a code of its own
constexpr OSErr dirFulErr = -33;            // directory full
constexpr OSErr dskFulErr = -34;            // disk full
constexpr OSErr ioErr = -36;                // hard input/output error
constexpr OSErr bdNamErr = -37;             // bad file name
constexpr OSErr fnOpnErr = -38;             // file not open
constexpr OSErr eofErr = -39;               // end of file reached
constexpr OSErr tmfoErr = -42;              // too many files open
constexpr OSErr fnfErr = -43;               // file not found
constexpr OSErr wPrErr = -44;               // disk write-protected
constexpr OSErr fLckdErr = -45;             // file locked
constexpr OSErr vLckdErr = -46;             // volume locked
constexpr OSErr fBsyErr = -47;              // file busy
constexpr OSErr opWrErr = -49;              // file already open for writing
constexpr OSErr paramErr = -50;             // parameter error
constexpr OSErr permErr = -54;              // permission denied
constexpr OSErr wrPermErr = -61;            // read/write permission does not allow writing
constexpr OSErr noTypeErr = -102;           // clipboard holds no data of a usable kind
constexpr OSErr memFullErr = -108;          // out of memory
constexpr OSErr dirNFErr = -120;            // folder does not exist
constexpr OSErr kFolderWritePermErr = -125; // no permission to write to the folder
constexpr OSErr userCanceledErr = -128;     // cancelled by the user
constexpr OSErr kUnrepresentableErr = -232; // characters not representable in the standard font encoding
constexpr OSErr kPrintTimeoutErr = -4100;   // printout aborted after a timeout
constexpr OSErr kPrinterNotConnectedErr = -4101;
constexpr OSErr kInvalidDataErr = -11005;     // invalid data
constexpr OSErr kPreparedMessageStatus = 741; // a message prepared at run time (501..798 carry their own)

// The last failing system call, one record per process (user-interface thread only).
struct OSErrRecord {
    uint32_t systemError = 0; // the value the system reported
    int16_t count = 0;        // failures recorded since the last clear
    int16_t siteCode = 0;     // the site code of the last recorded failure
};

// Status of a Windows error number; only its low 16 bits count.
OSErr OSErr_FromWin32(uint32_t systemError);

// Records a system error reported at a call site (count + 1, error and site kept) and answers
// its status; an error of 0 answers 0 and leaves the record alone.
OSErr OSErr_RecordSystemError(uint32_t systemError, int16_t siteCode);

// The process-wide last-error record.
const OSErrRecord& OSErr_LastErrorRecord();

// Reads the system's last error and records it as OSErr_RecordSystemError does. A call that
// failed without setting an error answers 0 here; where the caller knows that the call failed,
// OSErr_FromFailedCall answers -1 for that case instead, so the failure is never taken for
// success. These three read and write the system's own last error (on POSIX hosts: errno).
OSErr OSErr_FromLastError(int16_t siteCode);
OSErr OSErr_FromFailedCall(int16_t siteCode);
// The same for a routine that answers nothing: it records the failed call and returns.
void OSErr_NoteFailedCall(int16_t siteCode);
// Zeroes the record and the system's last error; answers 0.
OSErr OSErr_ClearLastError();
// Zeroes the record only.
void OSErr_ResetLastErrorRecord();

// Throws the low 16 bits of the argument as a bare OSErr when they are not 0; else answers the
// argument unchanged.
int32_t OSErr_Check(int32_t status);

// Exception that carries a status to code that reports to the user.
class MacError : public std::runtime_error {
public:
    explicit MacError(OSErr status);
    ~MacError() override;
    OSErr Status() const { return status_; }

private:
    OSErr status_;
};

// Throws MacError when the low 16 bits of the argument are not 0.
void MacError_ThrowIfError(int32_t status);

// Inside a catch block: the status the exception being handled stands for, a status exception's
// own, -108 for memory, -1 for any other.
OSErr Status_OfCaughtException();

// Trace sinks of framework diagnostics; both discard what they get.
void Trace_Text(const char* message);
void Trace_Log(char level, const std::string& message); // level 'e' error, 'w' warning
