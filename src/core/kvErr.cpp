// kvErr: construction from codes, formats and texts; chains; delivery by
// disposition; reporting through the host or the core log; suppression.
#include "core/kvErr.h"

#include <algorithm>

#include "core/host/host.h"
#include "core/kvCodeNamesMap.h"
#include "core/kvGlobals.h"
#include "core/kvLog.h"

// Each hook is a plain global that may stay null. The calls in this file test the pointer first
// and otherwise use built-in behaviour or do nothing, so a new call needs the same test.
kvHost_MessageBoxFn kvHost_MessageBox = nullptr;
kvHost_SleepFn kvHost_Sleep = nullptr;
kvHost_ErrorReportFn kvHost_ErrorReport = nullptr;
kvHost_CodeTextFn kvHost_CodeText = nullptr;
kvHost_ErrorCreatedFn kvHost_ErrorCreated = nullptr;
kvHost_TranslateFn kvHost_Translate = nullptr;

namespace {

// The order and type of the conversions in a template must match the arguments given where the
// code is raised. A leading ".e.", ".w." or ".i." is removed by ParseSeverity before formatting.
// Rows are not sorted by code, and the null template ends the table.
const kvErrCodeEntry kCodeTable[] = {
    {2009, "Unidentified error"},
    {2010, "Source file: %s"},
    {2011, ".e.Bond %d attached to nonsensical atom number (%d)."},
    {2012, ".e.Number of atoms in molecule is nonsensical (%d)."},
    {2013, ".e.Number of bonds in molecule is nonsensical (%d)."},
    {2014, ".e.Atom %d has unrecognized type %d"},
    {2015, ".e.Atom %d has unrecognized type %d.  Change it to carbon?"},
    {2016, ".e.Could not make sense of molecule."},
    {2017, ".w.Bonds %d and %d both conect atoms %d and %d"},
    {2020, "Recursing in %s"},
    {2030, "Too low on memory!"},
    {2040, "Error reading Periodic Table at line %d.  Source line:\r\n%s"},
    {2041, "Periodic Table %s is truncated or bad.  You may not be able to proceed."},
    {2042, "Line appears to be truncated -- insufficient data"},
    {2043, ".e.Failed to open Periodic Table %s.\r\nFile should be located in the Ostravin system "
           "directory.\r\nCheck preferences (.INI) file."},
    {2044, "Unable to save changes to Periodic Table"},
    {2045, "Expected an integer, found %s"},
    {2046, "Expected a real number, found %s"},
    {2050, ".i.Converting Either stereochemistry on a query bond to no stereochemistry"},
    {2051, ".i.Removing wedge or hash from bond %d, since atom %d is not a true stereocenter"},
    {2052, ".w.sp3 stereoatom %d has a planar environment -- no stereo possible"},
    {2053, ".w.Two atoms about stereoatom %i are coincident -- no stereo possible"},
    {2054, ".w.Two bonds about stereoatom %i are colinear -- no stereo possible"},
    {2055, ".w.Repaired wedge/hash environment of bond %d to stereoatom %d"},
    {2056, ".w.Z coordinate contradicts wedges/hashes.  Used Z and changing w/h."},
    {2057, ".w.Stereocenter atom %d has conflicting stereobonds"},
    {2058, ".w.Atom %d has ambiguous stereochemistry as drawn"},
    {2060, ".w.(Program Error) Atom %d had query type (%d)"},
    {2061, ".e.Connection table corrupted."},
    {2069, ".e.Molecule corrupted."},
    {2062, ".e.Molecule is faulty or too complex"},
    {2063, ".e.Molecule contains query features; may not be stored in a database"},
    {2064, ".w.Atom %d is bonded to itself (bond %d)"},
    {2065, ".w.Two bonds each connect atoms %d and %d"},
    {2066, ".e.Molecule integrity error"},
    {2068, ".w.Bond %d had illegal order %d"},
    {2072, ".w.(Program Error) Query atom %d had no query properties"},
    {2073, ".w.(Program Error) Query bond %d had no query properties"},
    {2067, ".w.(Program Error) Molecule query flag was %c; should be %c"},
    {2070, ".w.Reaction contains empty starting material or product"},
    {2071, ".e.WinErr #%ld: %s"},
    {2075, ".e.Failed to delete file %s"},
    {2076, ".e.Failed to rename file %s to %s"},
    {2074, ".e.Ring system too complex"},
    {0, nullptr},
};

std::vector<kvCodeNamesMap<long>::Entry> MapRows() {
    std::vector<kvCodeNamesMap<long>::Entry> rows;
    // The end is found by the null template, not by code 0, so a row without text would cut off
    // the rows behind it.
    for (const kvErrCodeEntry* e = kCodeTable; e->templateText; ++e)
        rows.push_back({e->code, e->templateText});
    rows.push_back({0, nullptr});
    return rows;
}

struct SuppressionRegistry {
    std::vector<std::string> texts;
    std::vector<int32_t> keys;
};

// A function-local static is built on first use, so suppression also works while other globals are
// still being initialised.
SuppressionRegistry& Registry() {
    static SuppressionRegistry registry;
    return registry;
}

// The suppression key of a chain: a code key when neither end has the
// format code, else a text key.
struct SuppressionKey {
    bool byText = false;
    int32_t code = 0;
    std::string text;
};

// Only the head and the deepest error count; errors between them do not change the key.
SuppressionKey KeyOf(const kvErr& head) {
    const kvErr* inner = head.Deepest();
    SuppressionKey key;
    if (head.Code() != kvErr::FormatCode && inner->Code() != kvErr::FormatCode) {
        // A lone error uses its own code. Head 2040 over deepest 2045 gives 2045 + 2040 * 10000 =
        // 20402045, which differs from the key of either code alone.
        key.code = inner == &head ? head.Code() : inner->Code() + head.Code() * 10000;
    } else {
        key.byText = true;
        key.text = head.Text();
        if (inner != &head) key.text += inner->Text();
    }
    return key;
}

// Prefers going on to stopping: a mask of 17 (Ok and Abort) gives Ok. A mask with none of the
// tested bits, such as Throw alone, falls through to Abort.
int DefaultAction(int allowed) {
    if (allowed & kvReport_Ok) return kvReport_Ok;
    if (allowed & kvReport_Ignore) return kvReport_Ignore;
    if (allowed & kvReport_AbortAll) return kvReport_AbortAll;
    return kvReport_Abort;
}

// Maps the host's answer onto the actions the caller allows.
int HostAction(int answer, int allowed, int dflt) {
    // A wish to stop everything is weakened step by step to what the caller permits: with Abort
    // and Ok allowed, 32 becomes 1.
    if (answer == kvReport_AbortAll) {
        if (allowed & kvReport_AbortAll) return kvReport_AbortAll;
        if (allowed & kvReport_Abort) return kvReport_Abort;
        if (allowed & kvReport_Throw) return kvReport_Throw;
        return dflt;
    }
    if (answer == kvReport_Ok && !(allowed & kvReport_Ok))
        return (allowed & kvReport_Ignore) ? kvReport_Ignore : dflt;
    // Other answers pass through without being compared with the mask.
    return answer;
}

void LogLine(const std::string& text) {
    kvLog.Write(text.c_str(), static_cast<int>(text.size()));
    kvLog.EndLine();
}

// Walks the causes without a loop check of its own, so Report calls RepairChain first. A single
// error takes one line; a chain gets a heading and one indented line per error, head first.
void LogChain(kvErr* head) {
    if (!head->GetCause()) {
        LogLine("Kavrel error: " + head->Text());
        return;
    }
    LogLine("Kavrel error:");
    for (const kvErr* e = head; e; e = e->GetCause())
        LogLine("\t" + e->Text());
}

} // namespace

// --- construction -------------------------------------------------------

kvErr::kvErr() = default;

// The message is not run through the formatter, which is why '%' survives. With a translator
// installed ParseSeverity is not called here, so the severity stays 0 unless the translator sets
// it. The code remains FormatCode, so suppression goes by text.
kvErr::kvErr(const std::string& message) {
    std::string format = kvHost_Translate ? kvHost_Translate(this, message) : ParseSeverity(message);
    m_format = format;
    m_text = format.empty() ? "<Unknown>" : format;
    Created();
}

// Created is not called for the copy or its causes, so the host hears only of errors made from a
// code, format or text.
kvErr::kvErr(const kvErr& other)
    : kvObject(other), m_severity(other.m_severity), m_text(other.m_text), m_format(other.m_format),
      m_code(other.m_code) {
    kvErr* tail = this;
    // Deep copy, one error at a time so that long chains do not recurse.
    const kvErr* from = other.m_cause;
    while (kvObject::IsLive(from)) {
        kvErr* copy = new kvErr();
        copy->m_severity = from->m_severity;
        copy->m_text = from->m_text;
        copy->m_format = from->m_format;
        copy->m_code = from->m_code;
        tail->m_cause = copy;
        tail = copy;
        from = from->m_cause == from ? nullptr : from->m_cause;
    }
}

// Frees the chain in a loop instead of letting each destructor delete the next, so a long chain
// does not use up the stack.
kvErr::~kvErr() {
    kvErr* e = m_cause;
    m_cause = nullptr;
    while (kvObject::IsLive(e)) {
        kvErr* next = e->m_cause == e ? nullptr : e->m_cause;
        // Detached before the delete, so the nested destructor finds no cause and the loop stays
        // the only owner of next.
        e->m_cause = nullptr;
        delete e;
        e = next;
    }
}

// Splits the packed value: plain 2011 gives severity 0 and code 2011, and the template's prefix
// then decides the severity. The severity must be set before InitFromTemplate, because
// ParseSeverity keeps a nonzero one.
void kvErr::InitFromCode(int code, const kvFormatArg* args, size_t count) {
    m_severity = code >> 25;
    m_code = code & 0x7FFFF;
    InitFromTemplate(CodeText(m_code), args, count);
}

void kvErr::InitFromTemplate(const std::string& templateText, const kvFormatArg* args, size_t count) {
    m_format = kvHost_Translate ? kvHost_Translate(this, templateText) : ParseSeverity(templateText);
    m_text = kvFormatArgs(m_format.c_str(), args, count);
    // Only the text gets the placeholder; FormatText still returns the empty format.
    if (m_text.empty()) m_text = "<Unknown>";
    Created();
}

// Runs last in each construction path, so the host callback sees text, format, code and severity
// already filled in.
void kvErr::Created() {
    if (kvHost_ErrorCreated) kvHost_ErrorCreated(this);
}

kvErr* kvErr::FormatArgs(const char* format, const kvFormatArg* args, size_t count) {
    kvErr* err = new kvErr();
    // A null format is treated as empty and ends up as the text "<Unknown>".
    err->InitFromTemplate(format ? format : "", args, count);
    return err;
}

std::string kvErr::CodeText(int code) {
    // Codes 2000 to 2100 come from the built-in table without asking the host, even where the
    // table has no row. Code 3000 goes to the host or becomes "Error #3000".
    if (code < 2000 || code > 2100) {
        if (kvHost_CodeText) return kvHost_CodeText(code);
        return "Error #" + std::to_string(code);
    }
    return kvErr_CodeNames().Name(code);
}

std::string kvErr::ParseSeverity(const std::string& templateText) {
    std::string copy = templateText;
    // Removes a single '\n'; a text ending in "\r\n" keeps its '\r'.
    if (!copy.empty() && copy.back() == '\n') copy.pop_back();
    int32_t severity = Error;
    std::string format = copy;
    // Any character between the two dots is accepted and cut off: ".w.Bond" becomes "Bond" with
    // Warning, while letters other than i and w leave Error, as does a text without prefix.
    if (copy.size() > 2 && copy[0] == '.' && copy[2] == '.') {
        format = copy.substr(3);
        const char kind = copy[1];
        if (kind == 'I' || kind == 'i')
            severity = Information;
        else if (kind == 'W' || kind == 'w')
            severity = Warning;
    }
    if (m_severity == 0) m_severity = severity;
    return format;
}

// --- chains -------------------------------------------------------------

bool kvErr::IsValid() const {
    // The base check comes first, so m_cause is read only on an object that passes it. The
    // self-loop is then cut even through a const reference, which RepairChain relies on.
    if (!kvObject::IsValid()) return false;
    if (m_cause == this) m_cause = nullptr;
    return true;
}

// Stops at a null cause or at an error that points to itself, so a self-loop does not hang the
// walk.
kvErr* kvErr::Deepest() {
    kvErr* e = this;
    while (e->m_cause && e->m_cause != e)
        e = e->m_cause;
    return e;
}

const kvErr* kvErr::Deepest() const {
    return const_cast<kvErr*>(this)->Deepest();
}

// Passes ownership of this error to head's chain: placing C under A, whose cause is B, gives A, B,
// C. With a null head this error becomes the head.
kvErr* kvErr::PlaceUnder(kvErr* head) {
    if (!head) return this;
    kvErr* deepest = head->Deepest();
    // Without this test, an error that already ends the chain would become its own cause.
    if (deepest != this) deepest->m_cause = this;
    return head;
}

void kvErr::RepairChain(kvErr* head) {
    // IsValid is called for its side effect too: it cuts a self-loop before m_cause is followed.
    for (kvErr* e = head; e && e->IsValid(); e = e->m_cause) {
        if (e->m_cause && !kvObject::IsLive(e->m_cause)) {
            e->m_cause = nullptr; // never follow (or later delete) a dead error
            break;
        }
    }
}

// --- reporting ----------------------------------------------------------

int kvErr::Report(int allowed, int dflt) {
    // 0 means that the caller has no preference; it is not an action value.
    if (dflt == 0) dflt = DefaultAction(allowed);
    RepairChain(this);
    // A host reporter replaces everything below, including the suppression test, the log and the
    // message box.
    if (kvHost_ErrorReport) return HostAction(kvHost_ErrorReport(this, allowed, dflt), allowed, dflt);
    // Suppression silences only the output; the caller still gets dflt.
    if (!kvErrSuppressor::IsSuppressed(*this)) {
        LogChain(this);
        // The box shows the deepest text, the first failure, while the log holds the whole chain.
        // Any nonzero QuietLevel keeps the box away.
        if (kvHost_MessageBox && kvGlobals::Instance().QuietLevel == 0)
            kvHost_MessageBox(Deepest()->Text().c_str(), "Warning");
    }
    return dflt;
}

int kvErr::ReportAndDelete(int allowed, int dflt) {
    const int action = Report(allowed, dflt);
    // Throwing hands this object to the exception, so it must not be deleted here. On both paths
    // the caller has lost the error and may not use its pointer again.
    if (action == kvReport_Abort && (allowed & kvReport_Throw)) throw kvErr2(this);
    delete this;
    return action;
}

// --- kvErr2 -------------------------------------------------------------

kvErr2::kvErr2(kvErr* err) : std::runtime_error(err ? err->Text() : std::string()), m_err(err) {}

// The pointer refers to the carried error's text and stays valid only while some copy of the
// exception keeps that error alive.
const char* kvErr2::what() const noexcept {
    return m_err ? m_err->Text().c_str() : "";
}

kvErr* kvErr2::CloneErr() const {
    return m_err ? new kvErr(*m_err) : nullptr;
}

// --- delivering ---------------------------------------------------------

bool kvErr_Deliver(kvErrDisposition disposition, kvErr* err) {
    // With no error nothing happens, not even under kvErr_Throw.
    if (!err) return false;
    switch (disposition.Code()) {
    case kvErr_Discard:
        delete err;
        return false;
    case kvErr_ReportNow:
        // Only Ok is allowed, so the default is Ok and ReportAndDelete cannot take its throwing
        // path.
        err->ReportAndDelete(kvReport_Ok, 0);
        return false;
    case kvErr_Throw:
        throw kvErr2(err);
    default:
        break;
    }
    // The slot constructor turns a null slot into kvErr_ReportNow, so a slot disposition has an
    // address here.
    kvErr*& slot = *disposition.SlotAddress();
    // The older error becomes the deepest cause of the new one: a slot holding A that receives B
    // with cause C ends as B, C, A. Delivering the error already in the slot changes nothing. The
    // slot must hold null or an error, because its value is examined.
    if (kvObject::IsLive(slot) && slot->IsValid() && slot != err) slot->PlaceUnder(err);
    slot = err;
    return false;
}

bool kvErr_DeliverText(kvErrDisposition disposition, const std::string& message) {
    return kvErr_Deliver(disposition, new kvErr(message));
}

bool kvErr_IsOutSlot(kvErrDisposition disposition) {
    return disposition.IsOutSlot();
}

bool kvErr_ResetSlot(kvErrDisposition disposition) {
    // Other dispositions have no slot address, so the test must come before the write below, which
    // overwrites the pointer without reading it.
    if (!disposition.IsOutSlot()) return false;
    *disposition.SlotAddress() = nullptr;
    return true;
}

kvErr* kvErr_FromWin32(int code) {
    // The last error is fetched before the new error is allocated, since later calls could change
    // it.
    if (code == 0) code = host::LastSystemError();
    // The system text is passed as a value for %s, not as a template. The cast to long matches %ld
    // in template 2071.
    return new kvErr(2071, static_cast<long>(code), host::SystemErrorText(code));
}

kvErr* kvErr_FromErrno(int err) {
    if (err == 0) err = host::LastErrno();
    return new kvErr(2071, static_cast<long>(err), host::ErrnoText(err));
}

const kvErrCodeEntry* kvErr_CodeTable() {
    return kCodeTable;
}

const kvCodeNamesMap<long>& kvErr_CodeNames() {
    // Must be initialised before map, which is built from its data; both are made once, on the
    // first call.
    static const std::vector<kvCodeNamesMap<long>::Entry> rows = MapRows();
    static const kvCodeNamesMap<long> map(kvErr_TableTitle, rows.data(), 0);
    return map;
}

// --- suppression --------------------------------------------------------

void kvErrSuppressor::Suppress(const kvErr& err) {
    // Suppress and IsSuppressed both go through KeyOf; a change to the key on one side only would
    // stop entries from matching.
    const SuppressionKey key = KeyOf(err);
    if (key.byText) {
        Registry().texts.push_back(key.text);
        kvLogger << "Suppressing error \"" << key.text << "\"\n";
    } else {
        // Repeated calls add duplicate entries, which do no harm because the lookup needs just one
        // match and Clear drops them all.
        Registry().keys.push_back(key.code);
        kvLogger << "Suppressing error " << key.code << "\n";
    }
    kvLogger.Broadcast();
}

bool kvErrSuppressor::IsSuppressed(const kvErr& err) {
    const SuppressionKey key = KeyOf(err);
    const SuppressionRegistry& r = Registry();
    if (key.byText) return std::find(r.texts.begin(), r.texts.end(), key.text) != r.texts.end();
    return std::find(r.keys.begin(), r.keys.end(), key.code) != r.keys.end();
}

void kvErrSuppressor::Clear() {
    Registry().texts.clear();
    Registry().keys.clear();
}
