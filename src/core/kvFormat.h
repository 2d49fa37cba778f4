// Typed printf-style formatting. Each value keeps its own type, and every
// conversion of the format is written with the matching length modifier, so
// a "%ld" fed an int, or a "%s" fed a number, cannot misread the arguments.
// kvFormatLiteral only accepts a format known at compile time: outside text
// (labels, names, paths) can never become a format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

// One argument of a typed format.
class kvFormatArg {
public:
    enum Kind { Signed, Unsigned, Real, Text, Pointer };

    kvFormatArg(char v) : m_kind(Signed), m_bytes(1), m_isChar(true) { m_int = v; }
    kvFormatArg(signed char v) : m_kind(Signed), m_bytes(1) { m_int = v; }
    kvFormatArg(unsigned char v) : m_kind(Unsigned), m_bytes(1) { m_uint = v; }
    kvFormatArg(short v) : m_kind(Signed), m_bytes(2) { m_int = v; }
    kvFormatArg(unsigned short v) : m_kind(Unsigned), m_bytes(2) { m_uint = v; }
    kvFormatArg(int v) : m_kind(Signed), m_bytes(4) { m_int = v; }
    kvFormatArg(unsigned v) : m_kind(Unsigned), m_bytes(4) { m_uint = v; }
    kvFormatArg(long v) : m_kind(Signed), m_bytes(sizeof(long)) { m_int = v; }
    kvFormatArg(unsigned long v) : m_kind(Unsigned), m_bytes(sizeof(long)) { m_uint = v; }
    kvFormatArg(long long v) : m_kind(Signed), m_bytes(8) { m_int = v; }
    kvFormatArg(unsigned long long v) : m_kind(Unsigned), m_bytes(8) { m_uint = v; }
    kvFormatArg(bool v) : m_kind(Signed), m_bytes(1) { m_int = v ? 1 : 0; }
    kvFormatArg(float v) : m_kind(Real) { m_real = v; }
    kvFormatArg(double v) : m_kind(Real) { m_real = v; }
    kvFormatArg(const char* v) : m_kind(Text) { m_text = v; }
    kvFormatArg(const std::string& v) : m_kind(Text) { m_text = v.c_str(); }
    kvFormatArg(const void* v) : m_kind(Pointer) { m_ptr = v; }

    Kind GetKind() const { return m_kind; }
    bool IsChar() const { return m_isChar; }
    int Bytes() const { return m_bytes; }
    int64_t AsSigned() const;    // the value as a signed integer
    uint64_t AsUnsigned() const; // the value as unsigned, cut to its own width
    double AsReal() const;
    const char* AsText() const { return m_kind == Text ? m_text : nullptr; }
    const void* AsPointer() const { return m_kind == Pointer ? m_ptr : nullptr; }

private:
    Kind m_kind;
    int m_bytes = 8;
    bool m_isChar = false;
    union {
        int64_t m_int;
        uint64_t m_uint;
        double m_real;
        const char* m_text;
        const void* m_ptr;
    };
};

// A format string fixed at compile time (a literal or a constexpr pointer).
class kvFormatLiteral {
public:
    consteval kvFormatLiteral(const char* format) : m_format(format) {}
    const char* Get() const { return m_format; }

private:
    const char* m_format;
};

// Widths and precisions above this are cut to it, so that no format can ask
// for an unbounded amount of text.
constexpr int kvFormatMaxWidth = 4096;

// Applies the printf rules of format to the typed arguments. Missing
// arguments write nothing; surplus ones are ignored; "%n" writes nothing.
// A null format gives the empty text.
std::string kvFormatArgs(const char* format, const kvFormatArg* args, size_t count);

inline std::string kvFormatArgs(const char* format, std::initializer_list<kvFormatArg> args) {
    return kvFormatArgs(format, args.begin(), args.size());
}

// The formatted text of a literal format and any values.
template <class... A> std::string kvSprintf(kvFormatLiteral format, const A&... args) {
    const kvFormatArg list[] = {kvFormatArg(args)..., kvFormatArg(0)};
    return kvFormatArgs(format.Get(), list, sizeof...(A));
}

// Formats one conversion spec (from '%' to its conversion letter, as found in
// a format) with one typed value. Used by the log's pending conversions.
std::string kvFormatOne(const std::string& conversion, const kvFormatArg& value);

// Index of the first '%' of text at or after start that begins a conversion
// (is not part of a "%%" pair), or npos.
size_t kvFindConversion(const std::string& text, size_t start = 0);
