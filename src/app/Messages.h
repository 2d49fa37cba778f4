// Status messages and alerts: the text a status code stands for, the alert that shows it, the
// stored free-text message (code 741), the composed message of a failed file operation, the
// placement of alert windows and the alerts for unreadable lines of data files.
#pragma once

#include <cstdint>
#include <string>

#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class SVDrawing;
class VwFileSpec;

// String ids of the messages this layer composes or falls back on.
constexpr int16_t kMsgFileOperationFailed = 531; // "The following file could not be ^1 because ^2:\r\n^0"
constexpr int16_t kMsgVerbOpened = 532;          // "opened"
constexpr int16_t kMsgVerbRead = 533;            // "read"
constexpr int16_t kMsgNotSaved = 9730;            // "The document was not saved because ^1:\r\n^0"
constexpr int16_t kMsgNameTooLong = 9739;         // "Sorry, that name is too long. ..."
constexpr int16_t kMsgTypeNotWritten = 9742;      // "Skelvane Quellon cannot write files of that type"
constexpr int16_t kMsgCommandFailed = 9741;       // ""^0" could not be completed because ^1. ..."
constexpr int16_t kMsgDataFileLine = 530;        // "Problem reading "^2" at line ^3: ..."
constexpr int16_t kMsgIsotopesTableName = 69;    // "Isotopes Table.txt"
constexpr int16_t kMsgStored = 741;              // "^0": the stored message
constexpr int16_t kMsgUnexpectedError = 744;     // "An unexpected error occurred (#)."
constexpr int16_t kMsgNoPrinter = 592;           // shown once a run
constexpr int16_t kFirstMessageId = 501;         // 501..798 are string ids of their own message
constexpr int16_t kLastMessageId = 798;

// Alert kinds of the alert box: 0 stop, 1 note, 2 caution (any other: no icon).
constexpr int16_t kAlertStop = 0;
constexpr int16_t kAlertNote = 1;
constexpr int16_t kAlertCaution = 2;

// The user-facing text of a status: 741 the stored message; 501..798 that string with its "^n"
// markers left in place; any other code its row of the message table (or 744) with the code
// written after the last "#".
std::string Err_GetMessageText(OSErr status);

// Shows the alert of a status (nothing for 0, 128, -128 and for positive codes other than 741
// and 501..798; 592 only the first time in a run). The drawing is the alert's context.
void Err_Alert(int16_t kind, OSErr status, SVDrawing* drawing = nullptr);

// The call command handlers make with their result: for a status other than 0 and -128 clears
// the error context and shows the alert. Answers true for every status but 0.
bool Err_ReportIfError(int16_t kind, OSErr status, SVDrawing* drawing = nullptr);
// The form of Err_ReportIfError, for code that takes a report routine or none.
using Err_ReportFunction = bool (*)(int16_t kind, OSErr status, SVDrawing* drawing);

// The pending resource error when not 0 (reading clears it), else the memory error when not 0,
// else the given status.
OSErr Err_PendingStatus(OSErr status);

// Stores a copy of the text as the stored message; answers 741.
OSErr Err_SetMessageText(const std::string& text);
std::string Err_GetStoredMessage();

// 0 and -128 come back unchanged and store nothing; any other status stores message 531
// ("The following file could not be <verb> because <reason>:" CR LF path) and answers 741.
// The verb is a string id (532 "opened", 533 "read"). For 741 the stored message stays the
// reason and gets the path on a line of its own, unless it names the path already.
OSErr Err_FileOperationFailed(const VwFileSpec& spec, int16_t verbStringId, OSErr status);
OSErr Err_FileOperationFailedForPath(const std::string& path, int16_t verbStringId, OSErr status);
// Gives the file layer this message for its failed operations; the program's start-up calls it.
void Err_InstallFileMessages();

// The message of a save that failed with a system-style status: 0, -128 and positive statuses
// (messages of their own) come back unchanged; any other stores message 9730 ("The document was
// not saved because <reason>:" CR LF path) and answers 741. The reason names what the user can
// act on: no permission for the file or its folder, a read-only file, a full or write-protected
// disk, a file in use, an illegal name, a missing folder; any other status gives its own message
// in lower case.
OSErr Err_DocumentNotSaved(const std::string& path, OSErr status);

// Stores message 9741 for a command that ended by a failure instead of finishing (""<name>" could
// not be completed because <reason>. The document is as it was before the command.") and answers
// 741. Bytes that would pick the alert's buttons are left out of both texts.
OSErr Err_CommandFailed(const std::string& commandName, const std::string& reason);
// The message of a status as the reason in a sentence: lower case, without its final full stop.
std::string Err_ReasonText(OSErr status);
// Message 744 as such a reason, with the detail (a library's own words) in place of its "#";
// without a detail, without the parentheses.
std::string Err_UnexpectedErrorReason(const std::string& detail);
// Inside the handler of a caught exception, the status to report for the action that it ended: a
// status exception's own status; for any other failure (out of memory, a fault of a library)
// message 9741 naming the action with the failure as its reason, stored as Err_CommandFailed does.
OSErr Err_OfCaughtFailure(const std::string& actionName);

// Moves a rectangle of screen pixels to the alert position inside the alert area: centred
// across, its top at a third of the free height; never a negative left or top.
void Window_AlertPosition(ShortRect& rect);
// The same against a given area (the routine above passes the framework's alert area).
void Window_AlertPositionIn(ShortRect& rect, const ShortRect& area);

// Stop alert 530 for a data-file line that cannot be read: the file's name is a string id.
void Alert_DataFileLineError(int16_t fileNameStringId, int32_t lineNumber, const char* lineText,
                             int32_t length);
// The same for the isotope table (file name string 69).
void Alert_IsotopeTableLineError(int32_t lineNumber, const char* lineText, int32_t length);

// Test support: forgets that 592 was shown and empties the stored message.
void Err_ResetForTesting();
