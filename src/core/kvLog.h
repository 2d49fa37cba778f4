// The core's log streams. kvLogStream is a text log with an indentation
// prefix (with '|' marker columns), pending printf-style conversions applied
// to the values that follow, a disable depth and redirection; kvLog is the
// process-wide one (on std::clog). kvLoggerClass writes one-line "$" messages
// to any number of target streams; kvLogger is the process-wide one.
#pragma once

#include <cstdint>
#include <ios>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/kvFormat.h"

class kvErr;

// --- kvLogStream --------------------------------------------------------

class kvLogStream {
public:
    // Marks the constructor that attaches to the standard log buffer on
    // first use (the process-wide kvLog).
    enum StandardLogTag { StandardLog };

    // No target, disabled.
    constexpr kvLogStream() {}
    // Attached to std::clog's buffer when first written (not owned).
    constexpr explicit kvLogStream(StandardLogTag) : m_enabled(true), m_onStandardLog(true) {}
    // Attached to buf (not owned).
    explicit kvLogStream(std::streambuf* buf);
    // Opens the file (appending or truncating) and owns its buffer; throws
    // kvErr2 "Failed to open file <path>" when it cannot.
    kvLogStream(const char* path, bool append);
    // Same state, attached to the same buffer without owning it.
    kvLogStream(const kvLogStream& other);
    kvLogStream& operator=(const kvLogStream&) = delete;
    ~kvLogStream();

    void Attach(std::streambuf* buf);
    void Detach();
    // Flushes, hands the current buffer (and its owned flag) back through old
    // when given, then attaches buf (null: the standard log buffer) and owns
    // it when take is true.
    void Redirect(std::streambuf* buf, bool take, std::streambuf** old = nullptr, bool* oldOwned = nullptr);
    // Opens the file and redirects to it (owned); false and no change on failure.
    bool OpenFile(const char* path, bool append, std::streambuf** old = nullptr, bool* oldOwned = nullptr);

    int Disable();
    bool Enable();
    void Reset();
    bool IsEnabled() const { return m_enabled; }
    int DisableDepth() const { return m_disableDepth; }

    // Adds delta to the indent and returns the old indent; a negative delta
    // drops the marker columns beyond the new indent.
    int AddIndent(int delta);
    int Indent() const { return m_indent; }
    void AddMarker(int column = 0);
    void RemoveMarker(int column = 0);

    // 0 flush at each end of line, 1 after every write, other: never.
    void SetFlushMode(int mode) { m_flushMode = mode; }
    int FlushMode() const { return m_flushMode; }

    // Output. Each returns this log, or kvNullLog when it cannot write.
    kvLogStream& operator<<(const char* text);
    kvLogStream& operator<<(const std::string& text);
    kvLogStream& operator<<(short value);
    kvLogStream& operator<<(int value);
    kvLogStream& operator<<(char value);
    kvLogStream& operator<<(bool value); // 'T' or 'F'
    // Wider integers, so that counts and sizes need no cast.
    kvLogStream& operator<<(long value);
    kvLogStream& operator<<(long long value);
    kvLogStream& operator<<(unsigned value);
    kvLogStream& operator<<(unsigned long value);
    kvLogStream& operator<<(unsigned long long value);
    kvLogStream& operator<<(std::ostream& (*manip)(std::ostream&));
    kvLogStream& operator<<(std::ios_base& (*manip)(std::ios_base&));

    // Sets a printf-style format whose conversions apply to the values
    // written next; its plain text is written at once.
    void SetFormat(const std::string& format);

    // Writes a literal format applied to the values.
    template <class... A> void Printf(kvFormatLiteral format, const A&... args) {
        const kvFormatArg list[] = {kvFormatArg(args)..., kvFormatArg(0)};
        PrintfArgs(format.Get(), list, sizeof...(A));
    }
    void PrintfArgs(const char* format, const kvFormatArg* args, size_t count);

    void EndLine();
    void Flush();
    // Writes length characters (negative: up to the terminating zero).
    void Write(const char* text, int length = -1);

    // The current buffer (null when detached) and whether the log owns it.
    std::streambuf* Buffer() const;
    bool OwnsBuffer() const { return m_ownsBuffer; }

private:
    bool Ready();
    void AttachStandardIfPending();
    void WriteRaw(const char* text, size_t length);
    void WritePrefix();
    void WriteValue(const kvFormatArg& value, const std::string& plainText);
    template <class T> kvLogStream& WriteNumber(T value);
    void NextConversion();
    void ClearFormats();

    bool m_enabled = false;
    bool m_atLineStart = true;
    int32_t m_indent = 0;
    std::string m_restOfFormat;
    std::string m_pendingConversion;
    int32_t m_flushMode = 0;
    std::vector<int32_t> m_markers;
    int32_t m_disableDepth = 0;
    std::unique_ptr<std::ostream> m_target;
    bool m_ownsBuffer = false;
    bool m_onStandardLog = false; // still to be attached to std::clog
    std::streambuf* m_ownedBuffer = nullptr;
};

// The process-wide core log and the never-attached log that operators return
// when the core log cannot write. Both are constant-initialised, so they can
// be used from any static constructor.
extern constinit kvLogStream kvLog;
extern constinit kvLogStream kvNullLog;

// Writes "<HH:MM:SS>" of the local time.
void kvLog_TimeStamp(std::ostream& out);

// --- Scope guards -------------------------------------------------------

// Indents a log by delta until Undo or destruction.
class kvIndenter {
public:
    kvIndenter(int delta, kvLogStream& log);
    virtual ~kvIndenter();
    virtual void Undo();

private:
    int32_t m_delta;
    kvLogStream& m_log;
    bool m_done;
};

// Lets output written to a log (typically kvLog) land in another buffer for
// the length of a scope.
class kvLogRedirect {
public:
    explicit kvLogRedirect(kvLogStream& log = kvLog) : m_log(log) {}
    ~kvLogRedirect() { End(); }
    kvLogRedirect(const kvLogRedirect&) = delete;
    kvLogRedirect& operator=(const kvLogRedirect&) = delete;

    void Start(std::streambuf* buf);
    void End();

private:
    kvLogStream& m_log;
    bool m_active = false;
    std::streambuf* m_oldBuffer = nullptr;
    bool m_oldOwned = false;
};

// --- kvOstreamFork and kvLoggerClass ------------------------------------

// Collects text and, on Broadcast, copies it to every registered target.
class kvOstreamFork : public std::ostringstream {
public:
    kvOstreamFork() = default;
    ~kvOstreamFork() override;

    void AddStream(std::ostream& stream);
    // A null stream makes the fork create (and own) a stream on buf.
    void AddBuffer(std::streambuf* buf, std::ostream* stream = nullptr);
    void RemoveStream(std::ostream& stream);
    void RemoveBuffer(std::streambuf* buf);
    void Broadcast();
    size_t TargetCount() const { return m_buffers.size(); }

private:
    void RemoveAt(size_t index);

    std::vector<std::streambuf*> m_buffers;
    std::vector<std::ostream*> m_streams;
    std::vector<bool> m_owned;
};

// Writes "$Error: ...", "$Warning: ..." and "$Note: ..." lines.
class kvLoggerClass : public kvOstreamFork {
public:
    // kind 'e', 'w' or 'i'; any other kind writes no kind word.
    void PrintArgs(char kind, const char* format, const kvFormatArg* args, size_t count);

    template <class... A> void Print(char kind, kvFormatLiteral format, const A&... args) {
        const kvFormatArg list[] = {kvFormatArg(args)..., kvFormatArg(0)};
        PrintArgs(kind, format.Get(), list, sizeof...(A));
    }
    template <class... A> void Error(kvFormatLiteral format, const A&... args) {
        Print('e', format, args...);
    }
    template <class... A> void Warning(kvFormatLiteral format, const A&... args) {
        Print('w', format, args...);
    }
    template <class... A> void Note(kvFormatLiteral format, const A&... args) { Print('i', format, args...); }

    // A message line of outside text, taken literally.
    void PrintText(char kind, const std::string& message);

    // "$>" and the text of each error of the chain, one a line.
    void PrintChain(const kvErr* head);
};

extern kvLoggerClass kvLogger;
