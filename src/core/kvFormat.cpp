// Typed printf-style formatting: each conversion of a format is rebuilt from
// its parsed parts with the length modifier of the value actually given, then
// written with snprintf.
#include "core/kvFormat.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

int64_t kvFormatArg::AsSigned() const {
    switch (m_kind) {
    case Signed:
        return m_int;
    case Unsigned:
        return static_cast<int64_t>(m_uint);
    case Real:
        // NaN is taken out first because it fails both comparisons below and its conversion to an
        // integer is undefined.
        if (std::isnan(m_real)) return 0;
        // The limits lie just inside the int64_t range, which ends near 9.223e18, so the cast
        // below never sees a value it cannot hold.
        if (m_real >= 9.2e18) return std::numeric_limits<int64_t>::max();
        if (m_real <= -9.2e18) return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(m_real);
    case Pointer:
        return static_cast<int64_t>(reinterpret_cast<uintptr_t>(m_ptr));
    case Text:
        break;
    }
    return 0;
}

uint64_t kvFormatArg::AsUnsigned() const {
    if (m_kind == Signed) {
        const uint64_t value = static_cast<uint64_t>(m_int);
        // A sign-extended value is cut back to its own width: an int of -1 gives FFFFFFFF, not
        // sixteen F digits. Eight-byte values skip the mask because a shift by 64 is undefined.
        return m_bytes >= 8 ? value : value & ((uint64_t(1) << (8 * m_bytes)) - 1);
    }
    if (m_kind == Unsigned) return m_uint;
    // Negative reals pass through the signed conversion, as casting them straight to unsigned is
    // undefined: -1.5 becomes -1, then the largest uint64_t.
    if (m_kind == Real && m_real < 0) return static_cast<uint64_t>(AsSigned());
    if (m_kind == Real)
        return m_real >= 1.8e19 ? std::numeric_limits<uint64_t>::max() : static_cast<uint64_t>(m_real);
    return static_cast<uint64_t>(AsSigned());
}

double kvFormatArg::AsReal() const {
    switch (m_kind) {
    case Real:
        return m_real;
    case Signed:
        return static_cast<double>(m_int);
    case Unsigned:
        return static_cast<double>(m_uint);
    // Text and pointers have no real value and count as 0.
    default:
        return 0;
    }
}

namespace {

// One parsed conversion.
struct Conversion {
    std::string flags;
    bool hasWidth = false;
    // The width was given as '*', so kvFormatArgs takes it from the arguments before it takes the
    // value.
    bool widthFromArg = false;
    int width = 0;
    bool hasPrecision = false;
    bool precisionFromArg = false;
    int precision = 0;
    char letter = 0;
    size_t end = 0; // index after the conversion letter
};

int ReadNumber(const char* text, size_t* pos) {
    long long value = 0;
    while (text[*pos] >= '0' && text[*pos] <= '9') {
        // Growth stops once the value passes the limit, so a long run of digits cannot overflow,
        // yet each digit is still consumed. For "99999" the value stops at 9999 and 4096 is
        // returned.
        if (value <= kvFormatMaxWidth) value = value * 10 + (text[*pos] - '0');
        ++*pos;
    }
    return static_cast<int>(value > kvFormatMaxWidth ? kvFormatMaxWidth : value);
}

// Parses the conversion whose '%' is at start. False when the text ends
// before a conversion letter.
bool Parse(const char* text, size_t start, Conversion* c) {
    size_t pos = start + 1;
    // The test for the end of the text must come first, because strchr also finds the terminating
    // zero of its set.
    while (text[pos] && std::strchr("-+ #0'", text[pos])) {
        // Repeated flags are kept once, and the apostrophe is consumed but dropped.
        if (text[pos] != '\'' && c->flags.find(text[pos]) == std::string::npos) c->flags += text[pos];
        ++pos;
    }
    if (text[pos] == '*') {
        c->hasWidth = c->widthFromArg = true;
        ++pos;
    } else if (text[pos] >= '0' && text[pos] <= '9') {
        c->hasWidth = true;
        c->width = ReadNumber(text, &pos);
    }
    if (text[pos] == '.') {
        c->hasPrecision = true;
        ++pos;
        if (text[pos] == '*') {
            c->precisionFromArg = true;
            ++pos;
        } else {
            // A dot without digits gives precision 0, as in printf, because ReadNumber returns 0
            // when it finds no digit.
            c->precision = ReadNumber(text, &pos);
        }
    }
    while (text[pos] && std::strchr("hlLqjztI0123456789", text[pos]))
        ++pos; // length modifiers (and the digits of I64/I32) are replaced
    if (!text[pos]) return false;
    c->letter = text[pos];
    c->end = pos + 1;
    return true;
}

// The conversion "%<flags><width>.<precision><length><letter>" with the flags the
// letter allows.
std::string Spec(const Conversion& c, const char* allowedFlags, const char* length, char letter) {
    // Flags the letter does not take are dropped, as printf leaves such pairs undefined: "%-08.3s"
    // with "-" allowed becomes "%-8.3s".
    std::string spec = "%";
    for (char f : c.flags)
        if (std::strchr(allowedFlags, f)) spec += f;
    if (c.hasWidth) spec += std::to_string(c.width);
    if (c.hasPrecision) spec += "." + std::to_string(c.precision);
    spec += length;
    spec += letter;
    return spec;
}

// The conversion passed here is rebuilt from a parsed conversion with the length
// modifier matching the value, never outside text.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
template <class T> void Append(std::string& out, const std::string& spec, T value) {
    char small[128];
    // snprintf returns the full length even when the text did not fit, which decides between the
    // stack buffer and a second, exactly sized pass.
    const int n = std::snprintf(small, sizeof small, spec.c_str(), value);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof small) {
        out.append(small, static_cast<size_t>(n));
        return;
    }
    // The extra byte holds the terminating zero, which is not appended to out.
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), spec.c_str(), value);
    out.append(big.data(), static_cast<size_t>(n));
}
#pragma GCC diagnostic pop

void AppendText(std::string& out, const Conversion& c, const char* text) {
    Append(out, Spec(c, "-", "", 's'), text ? text : "(null)");
}

void AppendPointer(std::string& out, const Conversion& c, const void* p) {
    Conversion plain = c;
    // The digits are padded through a text conversion, where a precision would cut them off. With
    // "%10p" the address 1F becomes "0x1f" after six spaces.
    plain.hasPrecision = false;
    const std::string digits = "0x" + [&] {
        std::string hex;
        Append(hex, "%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)));
        return hex;
    }();
    AppendText(out, plain, digits.c_str());
}

void AppendSigned(std::string& out, const Conversion& c, const kvFormatArg& v) {
    // An unsigned value under "%d" is written with 'u', so 4000000000 keeps its magnitude instead
    // of turning negative.
    if (v.GetKind() == kvFormatArg::Unsigned)
        Append(out, Spec(c, "-+ 0", "ll", 'u'), static_cast<unsigned long long>(v.AsUnsigned()));
    else
        Append(out, Spec(c, "-+ 0", "ll", 'd'), static_cast<long long>(v.AsSigned()));
}

// Serves "%s" given a number. A char stands for itself and other values become decimal text; the
// precision is dropped so that "%.2s" with 12345 still shows 12345.
void AppendNumberAsText(std::string& out, const Conversion& c, const kvFormatArg& v) {
    std::string text;
    if (v.IsChar())
        text.assign(1, static_cast<char>(v.AsSigned()));
    else if (v.GetKind() == kvFormatArg::Real)
        Append(text, "%g", v.AsReal());
    else if (v.GetKind() == kvFormatArg::Unsigned)
        text = std::to_string(v.AsUnsigned());
    else
        text = std::to_string(v.AsSigned());
    Conversion plain = c;
    plain.hasPrecision = false;
    AppendText(out, plain, text.c_str());
}

void AppendValue(std::string& out, const Conversion& c, const kvFormatArg& v) {
    const kvFormatArg::Kind kind = v.GetKind();
    const char letter = c.letter;
    // The caller has already used up the argument, so "%n" writes nothing and still keeps later
    // values in step.
    if (letter == 'n') return;
    // A text argument is written as text under the other letters too, so "%d" given a string
    // prints that string. Under 'p' it falls through and prints as 0x0, its integer value being 0.
    if (kind == kvFormatArg::Text && letter != 'p') {
        AppendText(out, c, v.AsText());
        return;
    }
    if (kind == kvFormatArg::Pointer || letter == 'p') {
        AppendPointer(out, c,
                      kind == kvFormatArg::Pointer ? v.AsPointer()
                                                   : reinterpret_cast<const void*>(v.AsUnsigned()));
        return;
    }
    switch (letter) {
    case 'd':
    case 'i':
        AppendSigned(out, c, v);
        return;
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        Append(out, Spec(c, "-+ 0#", "ll", letter), static_cast<unsigned long long>(v.AsUnsigned()));
        return;
    case 'c':
        // The value is cut to one byte first: 300 becomes 44, a comma. A zero byte is kept,
        // because Append copies by length.
        Append(out, Spec(c, "-", "", 'c'), static_cast<int>(static_cast<unsigned char>(v.AsSigned())));
        return;
    case 's':
        AppendNumberAsText(out, c, v);
        return;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        Append(out, Spec(c, "-+ 0#", "", letter), v.AsReal());
        return;
    default:
        return;
    }
}

// Takes the next argument as a '*' width or precision, or 0 when none is left. Both ends are
// clamped, so the caller can negate the result without overflow.
int TakeInt(const kvFormatArg* args, size_t count, size_t* next) {
    if (*next >= count) return 0;
    const int64_t v = args[(*next)++].AsSigned();
    if (v > kvFormatMaxWidth) return kvFormatMaxWidth;
    if (v < -kvFormatMaxWidth) return -kvFormatMaxWidth;
    return static_cast<int>(v);
}

} // namespace

size_t kvFindConversion(const std::string& text, size_t start) {
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        // Both characters of a pair are skipped together, so "%%%d" gives index 2 and "%%d" gives
        // npos. A start on the second half of a pair would misread it.
        if (i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
            continue;
        }
        return i;
    }
    return std::string::npos;
}

std::string kvFormatArgs(const char* format, const kvFormatArg* args, size_t count) {
    std::string out;
    if (!format) return out;
    size_t next = 0;
    size_t pos = 0;
    while (format[pos]) {
        const char ch = format[pos];
        if (ch != '%') {
            out += ch;
            ++pos;
            continue;
        }
        if (format[pos + 1] == '%') {
            out += '%';
            pos += 2;
            continue;
        }
        Conversion c;
        if (!Parse(format, pos, &c)) {
            out.append(format + pos); // an unfinished conversion stays as text
            break;
        }
        if (c.widthFromArg) {
            // Arguments are taken in printf order: width, precision, value. Changing the order
            // would shift each later value.
            c.width = TakeInt(args, count, &next);
            if (c.width < 0) {
                // A negative width means left-justified, so -8 becomes width 8 with the '-' flag.
                c.width = -c.width;
                if (c.flags.find('-') == std::string::npos) c.flags += '-';
            }
        }
        if (c.precisionFromArg) {
            c.precision = TakeInt(args, count, &next);
            // A negative precision counts as if none had been given.
            c.hasPrecision = c.precision >= 0;
        }
        if (std::strchr("diuoxXcsfFeEgGaApn", c.letter)) {
            if (next < count) AppendValue(out, c, args[next++]);
        } else {
            // An unknown letter is copied with its whole conversion and takes no value, though a
            // '*' in it has already used an argument.
            out.append(format + pos, c.end - pos); // not a conversion we know
        }
        pos = c.end;
    }
    return out;
}

std::string kvFormatOne(const std::string& conversion, const kvFormatArg& value) {
    // There is one argument, so the conversion must not contain '*': that would take the value as
    // its width and leave nothing to write.
    return kvFormatArgs(conversion.c_str(), &value, 1);
}
