// The core log streams: kvLogStream (indentation, markers, pending
// conversions, disable depth, redirection), its scope guards, and the "$"
// message logger on top of kvOstreamFork.
#include "core/kvLog.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "core/host/host.h"
#include "core/kvErr.h"

// Values written with operator<< pass through Ready, then WriteValue, which applies a pending
// conversion if there is one, then Write, which cuts the text at newlines so that WriteRaw can
// start a line with the indent prefix. Attach, Detach and Redirect change the target and the
// ownership of its buffer, and the scope guards rest on AddIndent and Redirect. The message logger
// works apart from this: its text gathers in a string stream until Broadcast copies it to the
// registered targets and empties it.
constinit kvLogStream kvLog(kvLogStream::StandardLog);
constinit kvLogStream kvNullLog;
// Unlike the two logs above, this one has a string stream as its base and is set up at run time,
// so static constructors in other source files can't rely on it.
kvLoggerClass kvLogger;

namespace {

using Manipulator = std::ostream& (*)(std::ostream&);

// std::endl is a template, so the cast picks the one instance whose address can be compared. The
// log must recognise it because EndLine, not the plain manipulator, marks the line start and
// follows the flush mode.
bool IsEndl(Manipulator manip) {
    return manip == static_cast<Manipulator>(std::endl<char, std::char_traits<char>>);
}

} // namespace

// --- construction and targets -------------------------------------------

kvLogStream::kvLogStream(std::streambuf* buf) {
    Attach(buf);
}

kvLogStream::kvLogStream(const char* path, bool append) {
    auto file = std::make_unique<std::filebuf>();
    const std::ios_base::openmode mode =
        std::ios_base::out | (append ? std::ios_base::app : std::ios_base::trunc);
    if (!path || !file->open(path, mode))
        throw kvErr2(new kvErr(std::string("Failed to open file ") + (path ? path : "")));
    // Attach resets both ownership fields, so they are set after it. Set earlier, they would make
    // Attach call Detach, which deletes the very buffer being attached.
    Attach(file.get());
    m_ownedBuffer = file.release();
    m_ownsBuffer = true;
}

kvLogStream::kvLogStream(const kvLogStream& other)
    : m_enabled(other.m_enabled), m_atLineStart(other.m_atLineStart), m_indent(other.m_indent),
      m_restOfFormat(other.m_restOfFormat), m_pendingConversion(other.m_pendingConversion),
      m_flushMode(other.m_flushMode), m_disableDepth(other.m_disableDepth) {
    // The copy gets an ostream of its own, so error state and number formatting are separate; only
    // the buffer is shared, and it must outlive the copy.
    if (other.m_target)
        m_target = std::make_unique<std::ostream>(other.m_target->rdbuf());
    else
        m_onStandardLog = other.m_onStandardLog;
}

kvLogStream::~kvLogStream() {
    // The standard log's buffer is left alone at exit; an owned file is
    // flushed and closed.
    if (m_ownsBuffer && m_target) m_target->flush();
    m_target.reset();
    delete m_ownedBuffer;
}

std::streambuf* kvLogStream::Buffer() const {
    if (m_target) return m_target->rdbuf();
    return m_onStandardLog ? std::clog.rdbuf() : nullptr;
}

// Creating the ostream needs an allocation, which a constant-initialised log can't do, so it waits
// for the first write. From then on the log stays on the buffer std::clog had at that moment.
void kvLogStream::AttachStandardIfPending() {
    if (m_onStandardLog && !m_target) {
        m_target = std::make_unique<std::ostream>(std::clog.rdbuf());
        m_onStandardLog = false;
    }
}

void kvLogStream::Attach(std::streambuf* buf) {
    // An owned buffer is deleted here, before buf is used, so buf must not be the buffer this log
    // already owns.
    if (m_ownsBuffer) Detach();
    m_target.reset();
    m_onStandardLog = false;
    m_flushMode = 0;
    m_indent = 0;
    m_disableDepth = 0;
    m_atLineStart = true;
    ClearFormats();
    m_ownsBuffer = false;
    m_ownedBuffer = nullptr;
    if (buf) m_target = std::make_unique<std::ostream>(buf);
    m_enabled = buf != nullptr;
}

void kvLogStream::Detach() {
    if (m_enabled) Flush();
    m_enabled = false;
    m_target.reset();
    m_onStandardLog = false;
    if (m_ownsBuffer) delete m_ownedBuffer;
    m_ownedBuffer = nullptr;
    m_ownsBuffer = false;
}

void kvLogStream::Redirect(std::streambuf* buf, bool take, std::streambuf** old, bool* oldOwned) {
    Flush();
    // Worked out before a null buf is replaced, so that the log never takes ownership of
    // std::clog's buffer.
    const bool own = take && buf != nullptr;
    if (!buf) buf = std::clog.rdbuf();
    // Handing the old buffer back must come before Detach. If the log owns file buffer F, the
    // caller gets F and true, the ownership fields are cleared, and Detach then deletes nothing.
    // Without old, Detach deletes F.
    if (old) {
        *old = Buffer();
        if (oldOwned) *oldOwned = m_ownsBuffer;
        m_ownsBuffer = false; // the caller has it now
        m_ownedBuffer = nullptr;
    }
    Detach();
    Attach(buf);
    if (own) {
        m_ownsBuffer = true;
        m_ownedBuffer = buf;
    }
}

bool kvLogStream::OpenFile(const char* path, bool append, std::streambuf** old, bool* oldOwned) {
    auto file = std::make_unique<std::filebuf>();
    const std::ios_base::openmode mode =
        std::ios_base::out | (append ? std::ios_base::app : std::ios_base::trunc);
    if (!path || !file->open(path, mode)) return false;
    Redirect(file.release(), true, old, oldOwned);
    return true;
}

// --- enabling -----------------------------------------------------------

int kvLogStream::Disable() {
    m_enabled = false;
    return ++m_disableDepth;
}

bool kvLogStream::Enable() {
    if (m_disableDepth == 0) return true;
    // Only the call that brings the depth back to 0 turns output on: after two Disable calls the
    // first Enable leaves depth 1 and returns false. Conversions still pending at that point are
    // dropped, so they can't be applied to unrelated values.
    if (--m_disableDepth == 0) {
        m_enabled = Buffer() != nullptr;
        if (m_target) m_target->clear();
        ClearFormats();
    }
    return m_enabled;
}

void kvLogStream::Reset() {
    m_disableDepth = 0;
    // kvNullLog is ruled out by address because the operators return it as the sink for the rest
    // of a chained output.
    m_enabled = this != &kvNullLog && Buffer() != nullptr;
    if (m_enabled) {
        if (m_target) m_target->clear();
        ClearFormats();
    }
}

// --- indentation --------------------------------------------------------

int kvLogStream::AddIndent(int delta) {
    const int old = m_indent;
    m_indent += delta;
    // A marker exactly at the new indent stays. Going from indent 8 to 4 with markers 4 and 6
    // drops 6 and keeps 4, which WritePrefix draws again once the indent exceeds 4.
    if (delta < 0)
        m_markers.erase(
            std::remove_if(m_markers.begin(), m_markers.end(), [this](int32_t c) { return c > m_indent; }),
            m_markers.end());
    return old;
}

void kvLogStream::AddMarker(int column) {
    if (column == 0) column = m_indent;
    if (std::find(m_markers.begin(), m_markers.end(), column) == m_markers.end()) m_markers.push_back(column);
}

void kvLogStream::RemoveMarker(int column) {
    if (column == 0) column = m_indent;
    m_markers.erase(std::remove(m_markers.begin(), m_markers.end(), column), m_markers.end());
}

// With indent 6 and markers 2 and 4, this writes two spaces, a bar, a space, a bar and a space,
// six characters in all. The column variable is the next free position; a marker before it is
// skipped, which keeps the unsigned space count from wrapping.
void kvLogStream::WritePrefix() {
    if (!m_atLineStart || !m_target) return;
    m_atLineStart = false;
    if (m_indent <= 0) return;
    std::string prefix;
    int column = 0;
    for (int32_t c : m_markers) {
        if (c >= m_indent || c < column) continue;
        prefix.append(static_cast<size_t>(c - column), ' ');
        prefix += '|';
        column = c + 1;
    }
    prefix.append(static_cast<size_t>(m_indent - column), ' ');
    m_target->write(prefix.data(), static_cast<std::streamsize>(prefix.size()));
}

// --- writing ------------------------------------------------------------

void kvLogStream::WriteRaw(const char* text, size_t length) {
    // Returning before WritePrefix keeps empty lines inside a text free of the indent. After a
    // final newline it also leaves m_atLineStart set, so the next text gets its prefix from the
    // indent in force by then.
    if (length == 0) return;
    WritePrefix();
    m_target->write(text, static_cast<std::streamsize>(length));
    if (m_flushMode == 1) m_target->flush();
}

void kvLogStream::Write(const char* text, int length) {
    if (!m_enabled || !text) return;
    AttachStandardIfPending();
    if (!m_target) return;
    const size_t size = length < 0 ? std::char_traits<char>::length(text) : static_cast<size_t>(length);
    size_t start = 0;
    // For "ab\ncd" the loop writes "ab" and ends the line; the call after the loop writes "cd"
    // with its own prefix and leaves that line open.
    for (size_t i = 0; i < size; ++i) {
        if (text[i] != '\n') continue;
        WriteRaw(text + start, i - start);
        EndLine();
        start = i + 1;
    }
    WriteRaw(text + start, size - start);
}

void kvLogStream::EndLine() {
    if (!m_enabled) return;
    AttachStandardIfPending();
    if (!m_target) return;
    m_target->put('\n');
    m_atLineStart = true;
    if (m_flushMode == 0 || m_flushMode == 1) m_target->flush();
}

void kvLogStream::Flush() {
    if (m_target) m_target->flush();
}

bool kvLogStream::Ready() {
    if (!m_enabled) return false;
    AttachStandardIfPending();
    if (!m_target) return false;
    // A past write error is cleared so that one failure doesn't silence the log for good. clear()
    // sets the bad bit again on a stream without a buffer, which is what the second test catches.
    if (m_target->fail()) {
        m_target->clear();
        if (m_target->fail()) return false;
    }
    // Written here because manipulators act on m_target directly and bypass WriteRaw.
    WritePrefix();
    return true;
}

void kvLogStream::ClearFormats() {
    m_restOfFormat.clear();
    m_pendingConversion.clear();
}

void kvLogStream::NextConversion() {
    if (m_restOfFormat.empty()) {
        m_pendingConversion.clear();
        return;
    }
    // The rest begins with a conversion, so the search starts at 1 to find the one after it. Plain
    // text between the two stays attached to the first.
    const size_t next = kvFindConversion(m_restOfFormat, 1);
    if (next == std::string::npos) {
        m_pendingConversion = m_restOfFormat;
        m_restOfFormat.clear();
    } else {
        m_pendingConversion = m_restOfFormat.substr(0, next);
        m_restOfFormat.erase(0, next);
    }
}

// Writes a value through the pending conversion, or as plainText.
void kvLogStream::WriteValue(const kvFormatArg& value, const std::string& plainText) {
    if (m_pendingConversion.empty()) {
        Write(plainText.data(), static_cast<int>(plainText.size()));
        if (m_flushMode == 1) Flush();
        return;
    }
    // Formatted before NextConversion, which overwrites m_pendingConversion. Once the conversions
    // run out, further values are written as plain text.
    const std::string text = kvFormatOne(m_pendingConversion, value);
    NextConversion();
    Write(text.data(), static_cast<int>(text.size()));
}

// For "n=%d of %d", "n=" is written at once, "%d of " becomes pending and "%d" is the rest. The
// first value then prints with " of " behind it and makes "%d" pending; the second uses that up.
void kvLogStream::SetFormat(const std::string& format) {
    if (!m_enabled) return;
    if (format.empty()) {
        ClearFormats();
        return;
    }
    const size_t first = kvFindConversion(format);
    if (first == std::string::npos) {
        ClearFormats();
        Write(format.data(), static_cast<int>(format.size()));
        return;
    }
    Write(format.data(), static_cast<int>(first));
    const size_t next = kvFindConversion(format, first + 1);
    if (next == std::string::npos) {
        m_pendingConversion = format.substr(first);
        m_restOfFormat.clear();
    } else {
        m_pendingConversion = format.substr(first, next - first);
        m_restOfFormat = format.substr(next);
    }
}

void kvLogStream::PrintfArgs(const char* format, const kvFormatArg* args, size_t count) {
    const std::string text = kvFormatArgs(format, args, count);
    Write(text.data(), static_cast<int>(text.size()));
}

template <class T> static std::string PlainText(const std::ostream* target, T value) {
    std::ostringstream out;
    // Copying the target's format state lets earlier manipulators take effect: after std::hex, 255
    // becomes "ff".
    if (target) out.copyfmt(*target);
    out << value;
    return out.str();
}

kvLogStream& kvLogStream::operator<<(const char* text) {
    if (!Ready()) return kvNullLog;
    // A null text writes nothing and leaves the pending conversion for the next value.
    if (text) WriteValue(kvFormatArg(text), text);
    return *this;
}

kvLogStream& kvLogStream::operator<<(const std::string& text) {
    if (!Ready()) return kvNullLog;
    WriteValue(kvFormatArg(text), text);
    return *this;
}

template <class T> kvLogStream& kvLogStream::WriteNumber(T value) {
    if (!Ready()) return kvNullLog;
    WriteValue(kvFormatArg(value), PlainText(m_target.get(), value));
    return *this;
}

kvLogStream& kvLogStream::operator<<(short value) {
    return WriteNumber(value);
}
kvLogStream& kvLogStream::operator<<(int value) {
    return WriteNumber(value);
}
kvLogStream& kvLogStream::operator<<(long value) {
    return WriteNumber(value);
}
kvLogStream& kvLogStream::operator<<(long long value) {
    return WriteNumber(value);
}
kvLogStream& kvLogStream::operator<<(unsigned value) {
    return WriteNumber(value);
}
kvLogStream& kvLogStream::operator<<(unsigned long value) {
    return WriteNumber(value);
}
kvLogStream& kvLogStream::operator<<(unsigned long long value) {
    return WriteNumber(value);
}

kvLogStream& kvLogStream::operator<<(char value) {
    if (!Ready()) return kvNullLog;
    WriteValue(kvFormatArg(value), std::string(1, value));
    return *this;
}

kvLogStream& kvLogStream::operator<<(bool value) {
    if (!Ready()) return kvNullLog;
    // A pending conversion receives the letter as a character, not a number.
    const char letter = value ? 'T' : 'F';
    WriteValue(kvFormatArg(letter), std::string(1, letter));
    return *this;
}

kvLogStream& kvLogStream::operator<<(std::ostream& (*manip)(std::ostream&)) {
    if (!Ready()) return kvNullLog;
    if (IsEndl(manip))
        EndLine();
    else
        manip(*m_target);
    return *this;
}

kvLogStream& kvLogStream::operator<<(std::ios_base& (*manip)(std::ios_base&)) {
    if (!Ready()) return kvNullLog;
    manip(*m_target);
    return *this;
}

void kvLog_TimeStamp(std::ostream& out) {
    host::LocalTime now;
    if (!host::LocalTimeFromFileTime(host::FileTimeNow(), &now)) now = host::LocalTime();
    char text[32];
    std::snprintf(text, sizeof text, "<%02d:%02d:%02d>", now.hour, now.minute, now.second);
    out << text;
}

// --- scope guards -------------------------------------------------------

kvIndenter::kvIndenter(int delta, kvLogStream& log) : m_delta(delta), m_log(log), m_done(delta == 0) {
    if (delta != 0) m_log.AddIndent(delta);
}

kvIndenter::~kvIndenter() {
    // The qualified name makes plain that no override in a derived class runs during destruction.
    kvIndenter::Undo();
}

void kvIndenter::Undo() {
    if (m_done) return;
    // Subtracting the delta, rather than restoring a saved indent, keeps changes others made in
    // between. Undoing a negative delta doesn't bring back markers it dropped.
    m_log.AddIndent(-m_delta);
    m_done = true;
}

void kvLogRedirect::Start(std::streambuf* buf) {
    m_log.Flush();
    if (!buf) return;
    // Ending an active redirection first means a second Start saves the log's original buffer, not
    // the earlier replacement. The caller keeps ownership of buf and must keep it alive until End.
    End();
    m_log.Redirect(buf, false, &m_oldBuffer, &m_oldOwned);
    m_active = true;
}

void kvLogRedirect::End() {
    if (!m_active) return;
    m_active = false;
    // No old buffer means the log had no target. Redirect would take null as std::clog, so Detach
    // is used instead.
    if (m_oldBuffer)
        m_log.Redirect(m_oldBuffer, m_oldOwned);
    else
        m_log.Detach();
}

// --- kvOstreamFork ------------------------------------------------------

kvOstreamFork::~kvOstreamFork() {
    // Pending text is still sent out, so registered targets must outlive the fork or be removed
    // first.
    Broadcast();
    while (!m_buffers.empty())
        RemoveAt(0);
}

void kvOstreamFork::AddStream(std::ostream& stream) {
    AddBuffer(stream.rdbuf(), &stream);
}

void kvOstreamFork::AddBuffer(std::streambuf* buf, std::ostream* stream) {
    if (!buf) return;
    // Text collected so far goes to the existing targets only. Targets are told apart by buffer,
    // so two streams on one buffer don't receive the text twice.
    Broadcast();
    if (std::find(m_buffers.begin(), m_buffers.end(), buf) != m_buffers.end()) return;
    m_buffers.push_back(buf);
    m_streams.push_back(stream ? stream : new std::ostream(buf));
    m_owned.push_back(stream == nullptr);
}

void kvOstreamFork::RemoveStream(std::ostream& stream) {
    RemoveBuffer(stream.rdbuf());
}

void kvOstreamFork::RemoveBuffer(std::streambuf* buf) {
    // The target being removed still gets the text collected before its removal.
    Broadcast();
    const auto it = std::find(m_buffers.begin(), m_buffers.end(), buf);
    if (it != m_buffers.end()) RemoveAt(static_cast<size_t>(it - m_buffers.begin()));
}

void kvOstreamFork::RemoveAt(size_t index) {
    // The three vectors run in parallel and must be erased at the same index. Only streams the
    // fork created are deleted, never their buffers.
    if (m_owned[index]) delete m_streams[index];
    m_buffers.erase(m_buffers.begin() + static_cast<std::ptrdiff_t>(index));
    m_streams.erase(m_streams.begin() + static_cast<std::ptrdiff_t>(index));
    m_owned.erase(m_owned.begin() + static_cast<std::ptrdiff_t>(index));
}

void kvOstreamFork::Broadcast() {
    const std::string text = str();
    if (!text.empty()) {
        for (size_t i = 0; i < m_streams.size(); ++i) {
            std::ostream& target = *m_streams[i];
            target << text;
            target.flush();
            if (!target.fail()) continue;
            // One more try; a target that fails again is dropped.
            target.clear();
            target << text;
            target.flush();
            if (target.fail()) {
                RemoveAt(i); // a dead target: later targets miss this text
                break;
            }
        }
    }
    // The collected text is dropped even when there are no targets, so messages logged before the
    // first one is added don't appear later.
    if (!good()) clear();
    str(std::string());
}

// --- kvLoggerClass ------------------------------------------------------

void kvLoggerClass::PrintText(char kind, const std::string& message) {
    *this << '$';
    // Kind 'e' with "disk full" gives "$Error: disk full"; an unlisted kind gives "$: disk full".
    if (kind == 'e')
        *this << "Error";
    else if (kind == 'w')
        *this << "Warning";
    else if (kind == 'i')
        *this << "Note";
    *this << ": " << (message.empty() ? std::string("<Unknown>") : message) << '\n';
    Broadcast();
}

void kvLoggerClass::PrintArgs(char kind, const char* format, const kvFormatArg* args, size_t count) {
    PrintText(kind, kvFormatArgs(format, args, count));
}

void kvLoggerClass::PrintChain(const kvErr* head) {
    // An error that names itself as its cause ends the chain, which would otherwise loop forever.
    for (const kvErr* e = head; e; e = e->GetCause() == e ? nullptr : e->GetCause())
        *this << "$>" << e->Text() << '\n';
    Broadcast();
}
