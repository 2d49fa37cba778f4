// Status messages and alerts.
#include "app/Messages.h"

#include <cctype>
#include <exception>
#include <new>
#include <stdexcept>
#include <string_view>

#include "framework/Alert.h"
#include "framework/Cursor.h"
#include "framework/FileSpec.h"
#include "framework/Handle.h"
#include "framework/Port.h"
#include "framework/ResourceStrings.h"

namespace {

// Turns status codes into message texts and shows them as alerts. Negative codes go through a
// table to a string id, while codes in the message range are string ids themselves. Composed
// messages share one stored text: a function fills it and returns kMsgStored, which callers pass
// up like any other status until an alert reads the text back. A later message overwrites the
// earlier one, so a kMsgStored status has to be shown before another is composed.
struct MessageRow {
    OSErr status;
    int16_t stringId;
};

// System-style codes and the string of their message; any other code gives 744.
constexpr MessageRow kMessageTable[] = {
    {-37, 553},   {-33, 572},  {-34, 573},   {-39, 574},  {-45, 575},  {-43, 580},  {-36, 579},
    {-4100, 595}, {-108, 747}, {-4101, 594}, {-49, 581},  {-47, 581},  {-54, 576},  {-42, 743},
    {-46, 577},   {-44, 577},  {-61, 582},   {-102, 557}, {-125, 583}, {-120, 584}, {-232, 525},
};
// Adding or removing a row must change this number too, or the file no longer compiles.
static_assert(sizeof(kMessageTable) / sizeof(kMessageTable[0]) == 21);

std::string gStoredMessage;
// Set by the first kMsgNoPrinter alert and cleared only by Err_ResetForTesting.
bool gPrinterMessageShown = false;

bool IsMessageId(OSErr status) {
    return status >= kFirstMessageId && status <= kLastMessageId;
}

// A code without a row, such as -50, falls through to kMsgUnexpectedError.
int16_t TableStringId(OSErr status) {
    for (const MessageRow& row : kMessageTable)
        if (row.status == status) return row.stringId;
    return kMsgUnexpectedError;
}

std::string LoadMessageString(int16_t id) {
    std::string text;
    return Rsrc_GetString(text, id);
}

// The diagnostics of the recorded error context, on a line of their own below the message.
std::string ContextDiagnostics() {
    const OSErrRecord& record = OSErr_LastErrorRecord();
    // No recorded error adds nothing. Otherwise site 12 with system error -43 and count 1 reads
    // "(12, -43, 1)".
    if (record.count < 1) return "";
    return "\r\n\r\n(" + std::to_string(record.siteCode) + ", " + std::to_string(record.systemError) + ", " +
           std::to_string(record.count) + ")";
}

// Lower case, byte by byte, without a final full stop.
std::string ReasonText(std::string text) {
    // tolower is defined only for unsigned char values and EOF, so a byte above 127 must not reach
    // it as a negative char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!text.empty() && text.back() == '.') text.pop_back();
    // A message that apologises reads as the reason without it ("because this file appears to be
    // damaged", not "because sorry, this file ...").
    constexpr std::string_view kSorry = "sorry, ";
    // This has to follow the lowering of the case, as the compared word is in lower case.
    if (text.compare(0, kSorry.size(), kSorry) == 0) text.erase(0, kSorry.size());
    return text;
}

// The reasons a save names for the statuses of its file operations.
constexpr MessageRow kNotSavedReasons[] = {
    {-54, 9731}, {-61, 9731}, {-125, 9732}, {-45, 9733}, {-34, 9734}, {-33, 9734}, {-49, 9735},
    {-47, 9735}, {-37, 9736}, {-120, 9737}, {-44, 9738}, {-46, 9738}, {-36, 9740},
};

// A text for an alert: a control byte of the text would pick buttons or break the lines.
std::string Printable(std::string text) {
    // Each control byte becomes one blank, so the length stays the same and words parted by a tab
    // or line break stay apart.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return text;
}

} // namespace

std::string Err_ReasonText(OSErr status) {
    // Positive codes are loaded directly as string ids, which also reaches ids above
    // kLastMessageId such as 9739; Err_GetMessageText would treat those as unknown codes.
    return ReasonText(status < 1 ? Err_GetMessageText(status) : LoadMessageString(status));
}

std::string Err_UnexpectedErrorReason(const std::string& detail) {
    std::string text = ReasonText(LoadMessageString(kMsgUnexpectedError));
    const size_t hash = text.rfind('#');
    if (hash == std::string::npos) return text;
    // The detail goes in after the lowering of the case and so keeps its own capitals: "bad Cast"
    // gives "an unexpected error occurred (bad Cast)".
    if (!detail.empty()) return text.replace(hash, 1, detail);
    // Searching outwards from the marker finds the parentheses around it, not others elsewhere in
    // the text. If either is missing, only the marker itself is removed.
    const size_t open = text.rfind('(', hash), close = text.find(')', hash);
    if (open == std::string::npos || close == std::string::npos) return text.erase(hash, 1);
    // Removing "(#)" leaves a blank after "occurred", which the loop below takes off.
    text.erase(open, close - open + 1);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

OSErr Err_DocumentNotSaved(const std::string& path, OSErr status) {
    // Positive statuses pass through, so a message already stored as kMsgStored is not wrapped a
    // second time.
    if (status >= noErr || status == userCanceledErr) return status;
    std::string reason;
    for (const MessageRow& row : kNotSavedReasons)
        if (row.status == status) reason = LoadMessageString(row.stringId);
    // An empty reason means that no row matched or that the row's string came back empty. Status
    // -43 has no row here and takes its general message, string 580.
    if (reason.empty()) reason = Err_ReasonText(status);
    std::string text;
    Rsrc_GetString(text, kMsgNotSaved, path, reason, "", "");
    return Err_SetMessageText(text);
}

OSErr Err_CommandFailed(const std::string& commandName, const std::string& reason) {
    std::string text;
    Rsrc_GetString(text, kMsgCommandFailed, Printable(commandName), Printable(reason), "", "");
    return Err_SetMessageText(text);
}

OSErr Err_OfCaughtFailure(const std::string& actionName) {
    try {
        // Rethrows the exception being handled so that the clauses below can sort it by type. With
        // no exception in flight this ends the program through std::terminate, so call it only
        // from inside a handler.
        throw;
    } catch (const MacError& error) {
        // Here the status alone carries the failure: the action name is not used and the stored
        // message stays as it was.
        return error.Status();
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its clause must stand before the general one
        // to be reached.
        return Err_CommandFailed(actionName, Err_ReasonText(memFullErr));
    } catch (const std::exception& error) {
        return Err_CommandFailed(actionName, Err_UnexpectedErrorReason(error.what()));
    } catch (...) {
        return Err_CommandFailed(actionName, Err_UnexpectedErrorReason(""));
    }
}

std::string Err_GetMessageText(OSErr status) {
    // Must come before the range test: kMsgStored (741) lies within 501..798 and would otherwise
    // load its string resource instead of the stored text.
    if (status == kMsgStored) return gStoredMessage;
    if (IsMessageId(status)) return LoadMessageString(status);
    std::string text = LoadMessageString(TableStringId(status));
    const size_t hash = text.rfind('#');
    // The code goes in after the marker, which stays: -50 gives "An unexpected error occurred
    // (#-50)." A message without a marker is left unchanged.
    if (hash != std::string::npos) text.insert(hash + 1, std::to_string(status));
    return text;
}

void Err_Alert(int16_t kind, OSErr status, SVDrawing*) {
    if (status == noErr || status == 128 || status == userCanceledErr) return;
    if (status == kMsgNoPrinter) {
        if (gPrinterMessageShown) return;
        gPrinterMessageShown = true;
    }
    if (status > 0 && status != kMsgStored && !IsMessageId(status)) return;
    Cursor_Init();
    if (status < 0) {
        // Only negative codes get the diagnostics line; stored and numbered messages are shown
        // without it.
        Alert_Show(kind, Err_GetMessageText(status) + ContextDiagnostics());
    } else if (status == kMsgStored) {
        Alert_Show(kind, gStoredMessage);
    } else {
        Alert_ShowString(kind, status);
    }
}

bool Err_ReportIfError(int16_t kind, OSErr status, SVDrawing* drawing) {
    if (status != noErr && status != userCanceledErr) {
        OSErr_ClearLastError();
        Err_Alert(kind, status, drawing);
    }
    // A cancel shows nothing yet still answers true, so a caller that stops on true also stops
    // there.
    return status != noErr;
}

OSErr Err_PendingStatus(OSErr status) {
    // A pending resource error wins, and Mem_Error is then not called at all.
    if (OSErr resource = Rsrc_Error()) return resource;
    if (OSErr memory = Mem_Error()) return memory;
    return status;
}

OSErr Err_SetMessageText(const std::string& text) {
    gStoredMessage = text;
    return kMsgStored;
}

std::string Err_GetStoredMessage() {
    return gStoredMessage;
}

OSErr Err_FileOperationFailedForPath(const std::string& path, int16_t verbStringId, OSErr status) {
    if (status == noErr || status == userCanceledErr) return status;
    // The stored message is the reason as its reader put it: the path goes on a line below it,
    // unless the message names the file already.
    if (status == kMsgStored) {
        // The search for the path keeps it from being added twice when several callers up the
        // chain report the same failure.
        if (!path.empty() && gStoredMessage.find(path) == std::string::npos) gStoredMessage += "\r\n" + path;
        return kMsgStored;
    }
    const std::string verb = LoadMessageString(verbStringId);
    const std::string reason = Err_ReasonText(status);
    std::string text;
    // The arguments fill ^0 to ^3 in order: path, verb, reason and an unused last one.
    Rsrc_GetString(text, kMsgFileOperationFailed, path, verb, reason, "");
    return Err_SetMessageText(text);
}

OSErr Err_FileOperationFailed(const VwFileSpec& spec, int16_t verbStringId, OSErr status) {
    return Err_FileOperationFailedForPath(spec.GetFullPath(), verbStringId, status);
}

void Err_InstallFileMessages() {
    FileSpec_MessageServices().fileOperationFailed = Err_FileOperationFailed;
}

void Window_AlertPositionIn(ShortRect& rect, const ShortRect& area) {
    Rect_PlaceAtAlertPosition(rect, area);
}

void Window_AlertPosition(ShortRect& rect) {
    ShortRect area;
    Screen_GetPaletteArea(area, false);
    Window_AlertPositionIn(rect, area);
}

void Alert_DataFileLineError(int16_t fileNameStringId, int32_t lineNumber, const char* lineText,
                             int32_t length) {
    // The length bounds the copy, so the line needs no terminating zero; a null pointer or a
    // length below 1 gives an empty line.
    std::string line =
        lineText && length > 0 ? std::string(lineText, static_cast<size_t>(length)) : std::string();
    // A separator byte in the file's text would pick the alert's buttons.
    for (char& c : line)
        if (c == kAlertSeparator) c = ' ';
    // ^0 stays empty: its marker goes rather than showing in the alert.
    std::string text = LoadMessageString(kMsgDataFileLine);
    // The search resumes at the same offset because erasing moves the rest of the text there. It
    // runs before the arguments go in, so it cannot remove a "^0" that belongs to the file's own
    // line.
    for (size_t at = text.find("^0"); at != std::string::npos; at = text.find("^0", at))
        text.erase(at, 2);
    Alert_Show(kAlertStop, Rsrc_ReplaceArguments(text, "", line, LoadMessageString(fileNameStringId),
                                                 std::to_string(lineNumber)));
}

void Alert_IsotopeTableLineError(int32_t lineNumber, const char* lineText, int32_t length) {
    Alert_DataFileLineError(kMsgIsotopesTableName, lineNumber, lineText, length);
}

void Err_ResetForTesting() {
    gStoredMessage.clear();
    gPrinterMessageShown = false;
}
