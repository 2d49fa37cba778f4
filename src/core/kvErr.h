// Errors of the chemistry core: the error object kvErr (a chain from the most
// general report down to the first failure), the exception kvErr2 that
// carries one, the caller-chosen error disposition every fallible core
// operation takes as its last parameter, reporting, suppression and the host
// callback table.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/kvFormat.h"
#include "core/kvObject.h"

class kvErr;

// --- Dispositions -------------------------------------------------------

// The three reserved dispositions.
enum kvErrDispositionCode {
    kvErr_ReportNow = 0, // report the error at once and delete it
    kvErr_Discard = 1,   // delete the error silently
    kvErr_Throw = 2,     // throw a kvErr2 that owns the error
};

// What a fallible operation does with an error: one of the reserved codes, or
// the caller's slot (kvErr*), into which the newest error is stored as the
// head of the chain. Pass kvErr_ReportNow, kvErr_Discard, kvErr_Throw or &slot;
// a null slot means kvErr_ReportNow.
class kvErrDisposition {
public:
    constexpr kvErrDisposition(kvErrDispositionCode code = kvErr_ReportNow) : m_code(code) {}
    constexpr kvErrDisposition(kvErr** slot) : m_code(slot ? Slot : kvErr_ReportNow), m_slot(slot) {}

    constexpr bool IsOutSlot() const { return m_code == Slot; }
    // The reserved code, or -1 for a slot.
    constexpr int Code() const { return m_code == Slot ? -1 : m_code; }
    constexpr kvErr** SlotAddress() const { return m_slot; }

private:
    static constexpr int Slot = -1;
    int m_code;
    kvErr** m_slot = nullptr;
};

// --- Report actions -----------------------------------------------------

// Bit values combined into the "allowed" mask of kvErr::Report.
enum kvReportAction {
    kvReport_Abort = 1,     // stop the operation
    kvReport_Throw = 2,     // stop by throwing kvErr2
    kvReport_Ignore = 8,    // skip the faulty item and go on
    kvReport_Ok = 16,       // acknowledged; go on
    kvReport_AbortAll = 32, // stop this and all further work
};

// --- Host callbacks -----------------------------------------------------
// Process-wide, all null at load. The program installs the first two through
// kvCore_SetHostCallbacks; tests install their own.

using kvHost_MessageBoxFn = void (*)(const char* text, const char* caption);
using kvHost_SleepFn = void (*)(int milliseconds);
using kvHost_ErrorReportFn = int (*)(kvErr* err, int allowed, int dflt);
using kvHost_CodeTextFn = std::string (*)(int code);
using kvHost_ErrorCreatedFn = void (*)(kvErr* err);
using kvHost_TranslateFn = std::string (*)(kvErr* err, const std::string& templateText);

extern kvHost_MessageBoxFn kvHost_MessageBox;
extern kvHost_SleepFn kvHost_Sleep;
extern kvHost_ErrorReportFn kvHost_ErrorReport;
extern kvHost_CodeTextFn kvHost_CodeText;
extern kvHost_ErrorCreatedFn kvHost_ErrorCreated;
extern kvHost_TranslateFn kvHost_Translate;

// --- kvErr --------------------------------------------------------------

// One error of the core, owning the rest of its chain (its cause).
class kvErr : public kvObject {
public:
    // Severities.
    static constexpr int32_t Information = 0x2000000;
    static constexpr int32_t Warning = 0x4000000;
    static constexpr int32_t Error = 0x8000000;

    // Code of errors made from a format or a text alone.
    static constexpr int32_t FormatCode = 2001;

    // An error of a numbered kind; the values fill the conversions of the
    // code's template (see CodeText). Bits above 24 of code preset the
    // severity (code >> 25).
    template <class... A> explicit kvErr(int code, const A&... args) {
        const kvFormatArg list[] = {kvFormatArg(args)..., kvFormatArg(0)};
        InitFromCode(code, list, sizeof...(A));
    }

    // An error whose text is message itself, taken literally ('%' is an
    // ordinary character); a severity prefix (".w." etc.) is still parsed.
    // This is the way to make an error from outside text.
    explicit kvErr(const std::string& message);

    // Copies severity, text, format and code, and deep-copies the chain.
    kvErr(const kvErr& other);
    kvErr& operator=(const kvErr&) = delete;
    ~kvErr() override;

    // An error (code 2001) whose template is a literal format.
    template <class... A> static kvErr* Format(kvFormatLiteral format, const A&... args) {
        const kvFormatArg list[] = {kvFormatArg(args)..., kvFormatArg(0)};
        return FormatArgs(format.Get(), list, sizeof...(A));
    }
    // The same with the arguments already listed (format still literal text
    // of the program's own).
    static kvErr* FormatArgs(const char* format, const kvFormatArg* args, size_t count);

    // Also breaks a cause that points to the error itself.
    bool IsValid() const override;

    kvErr* GetCause() const { return m_cause; }
    int32_t Severity() const { return m_severity; }
    void SetSeverity(int32_t severity) { m_severity = severity; }
    int32_t Code() const { return m_code; }
    const std::string& Text() const { return m_text; }
    // The template after its severity prefix and trailing newline were removed.
    const std::string& FormatText() const { return m_format; }
    // The last error of the chain (this one when it has no cause).
    kvErr* Deepest();
    const kvErr* Deepest() const;

    // Makes this error the deepest cause of head's chain; returns head.
    kvErr* PlaceUnder(kvErr* head);

    // Walks the chain from head while each error is valid and cuts it before
    // the first invalid one (which is not followed or deleted).
    static void RepairChain(kvErr* head);

    // The template of a code: the "KV Error" table for 2000..2100, else the
    // host's text or "Error #<code>".
    static std::string CodeText(int code);

    // Strips a severity prefix (".e.", ".w.", ".i.") and one trailing newline
    // from a template, stores the severity when none is set yet, and returns
    // the format.
    std::string ParseSeverity(const std::string& templateText);

    // Reports the chain headed by this error; returns the chosen action.
    int Report(int allowed, int dflt);

    // Reports, then throws kvErr2 (action 1 with 2 allowed) or deletes this
    // error and its chain. Only for errors made with new.
    int ReportAndDelete(int allowed, int dflt);

private:
    void InitFromCode(int code, const kvFormatArg* args, size_t count);
    void InitFromTemplate(const std::string& templateText, const kvFormatArg* args, size_t count);
    void Created();

    kvErr();

    int32_t m_severity = 0;
    std::string m_text;
    std::string m_format;
    int32_t m_code = FormatCode;
    mutable kvErr* m_cause = nullptr; // owned; mutable so IsValid can break a self-loop
};

// --- kvErr2 -------------------------------------------------------------

// The exception of the throw disposition. Owns its error; copies share it.
class kvErr2 : public std::runtime_error {
public:
    explicit kvErr2(kvErr* err);
    const char* what() const noexcept override;

    // The carried error (may be null); still owned by the exception.
    const kvErr* Err() const { return m_err.get(); }
    // A deep copy of the carried error for the catcher to keep or deliver.
    kvErr* CloneErr() const;

private:
    std::shared_ptr<kvErr> m_err;
};

// --- Delivering ---------------------------------------------------------

// Hands err over according to the disposition (ownership passes in every
// case). Always returns false, so a failing operation can end with
// "return kvErr_Deliver(disp, err);". kvErr_Throw throws kvErr2.
bool kvErr_Deliver(kvErrDisposition disposition, kvErr* err);

// kvErr_Deliver of an error whose text is message, taken literally.
bool kvErr_DeliverText(kvErrDisposition disposition, const std::string& message);

// Delivers a new error of a code.
template <class... A> bool kvErr_DeliverCode(kvErrDisposition disposition, int code, const A&... args) {
    return kvErr_Deliver(disposition, new kvErr(code, args...));
}

bool kvErr_IsOutSlot(kvErrDisposition disposition);

// Empties the slot of an out-slot disposition; returns kvErr_IsOutSlot.
bool kvErr_ResetSlot(kvErrDisposition disposition);

// --- Chaining and system errors -----------------------------------------

// A new error of code whose cause is cause.
template <class... A> kvErr* kvErr_Wrap(kvErr* cause, int code, const A&... args) {
    return cause ? cause->PlaceUnder(new kvErr(code, args...)) : new kvErr(code, args...);
}

// A new error made by kvErr::Format whose cause is cause.
template <class... A> kvErr* kvErr_WrapFormat(kvErr* cause, kvFormatLiteral format, const A&... args) {
    kvErr* head = kvErr::Format(format, args...);
    return cause ? cause->PlaceUnder(head) : head;
}

// Error 2071 with the system's text for a system error code (0: the calling
// thread's last error).
kvErr* kvErr_FromWin32(int code = 0);

// Error 2071 with the C runtime's text for an errno value (0: current errno).
kvErr* kvErr_FromErrno(int err = 0);

// --- Suppression --------------------------------------------------------

// The process-wide registry of errors that are no longer reported.
class kvErrSuppressor {
public:
    static void Suppress(const kvErr& err);
    static bool IsSuppressed(const kvErr& err);
    static void Clear();
};

// --- The "KV Error" table -----------------------------------------------

// One row of the core's error table; the table ends with a null template.
struct kvErrCodeEntry {
    int32_t code;
    const char* templateText;
};

// The "KV Error" table (codes 2009..2076), in table order, null-terminated.
const kvErrCodeEntry* kvErr_CodeTable();

// Title of the code-name map of error templates.
constexpr const char* kvErr_TableTitle = "KV Error";

// The "KV Error" code-name map, made from the table on first use; its name of
// a code it lacks is "<KV Error code>".
template <class Code> class kvCodeNamesMap;
const kvCodeNamesMap<long>& kvErr_CodeNames();
