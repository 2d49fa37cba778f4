// Names as they are pasted, brought to the lexicon's ASCII spelling.
#include "nametostructure/PastedText.h"

#include <vector>

namespace {

// Windows-1252 0x80..0x9F (0 where the code page leaves the byte undefined).
constexpr char32_t kWestern80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Decodes strictly: one malformed sequence fails the whole text, which lets Decode fall back to
// the code page. After a failure out may hold the characters read so far, so its content counts
// only when the result is true. Empty text succeeds with no characters.
bool DecodeUtf8(const std::string& text, std::vector<char32_t>& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t code = 0;
        if (c < 0x80) {
            // Lead bytes C0 and C1 could start only overlong forms and those above F4 only code
            // points past Unicode, so both are refused along with stray continuation bytes.
            code = c;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, code = c & 0x07;
        } else {
            return false;
        }
        // Each continuation byte adds six bits: C2 B5 starts with code 2 and becomes (2 << 6) |
        // 0x35 = 0xB5, the micro sign.
        for (int k = 1; k <= extra; ++k) {
            // A sequence cut off by the end of the text is malformed.
            if (i + k >= text.size()) return false;
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past Unicode are not UTF-8.
        if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        out.push_back(code);
        i += 1 + extra;
    }
    return true;
}

// Cannot fail: one byte gives one code point, so positions in the result equal byte positions in
// the text.
std::vector<char32_t> DecodeAnsi(const std::string& text, uint32_t codePage) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(c);
        } else if (c < 0xA0) {
            // An undefined byte becomes U+FFFD, which has no ASCII spelling, so PlainNameText
            // reports it as unreadable.
            out.push_back(kWestern80[c - 0x80] ? kWestern80[c - 0x80] : 0xFFFD);
        } else if (codePage == kAnsiGreek && c >= 0xC0 && c != 0xD2 && c != 0xFF) {
            out.push_back(0x0390 + (c - 0xC0)); // the Greek letters, in Unicode's order
        } else {
            out.push_back(c); // Latin-1
        }
    }
    return out;
}

std::vector<char32_t> Decode(const std::string& text, uint32_t codePage) {
    std::vector<char32_t> codes;
    // UTF-8 goes first because its strict byte patterns seldom occur by chance in code-page text,
    // whereas DecodeAnsi would accept anything.
    if (DecodeUtf8(text, codes)) return codes;
    return DecodeAnsi(text, codePage);
}

// The inverse of DecodeUtf8 for one code point, with the length chosen by its size: U+00B5 becomes
// C2 B5. The value is not checked, so it must be a valid code point.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The Greek alphabet from alpha (U+03B1; upper case U+0391) to omega; final
// sigma (U+03C2) is a sigma, and U+03A2 is not a letter.
constexpr const char* kGreek[25] = {"alpha",   "beta", "gamma", "delta",  "epsilon", "zeta", "eta",
                                    "theta",   "iota", "kappa", "lambda", "mu",      "nu",   "xi",
                                    "omicron", "pi",   "rho",   "sigma",  "sigma",   "tau",  "upsilon",
                                    "phi",     "chi",  "psi",   "omega"};

// Superscript 1, 2 and 3 sit in Latin-1, apart from the others. Anything else gives -1, so callers
// must test for >= 0, as 0 is a digit.
int SuperscriptDigit(char32_t c) {
    switch (c) {
    case 0x2070:
        return 0;
    case 0x00B9:
        return 1;
    case 0x00B2:
        return 2;
    case 0x00B3:
        return 3;
    default:
        return c >= 0x2074 && c <= 0x2079 ? static_cast<int>(c - 0x2070) : -1;
    }
}

int SubscriptDigit(char32_t c) {
    return c >= 0x2080 && c <= 0x2089 ? static_cast<int>(c - 0x2080) : -1;
}

// The ASCII spelling of one character: nullptr when it has none, "" when it
// is dropped (soft hyphens, zero-width marks).
const char* Spelling(char32_t c) {
    // Both cases share one table and give the lower-case name. Slot 17 is final sigma in lower
    // case and the unassigned U+03A2 in upper case, which is why only the second test leaves it
    // out.
    if (c >= 0x03B1 && c <= 0x03C9) return kGreek[c - 0x03B1];
    if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) return kGreek[c - 0x0391];
    switch (c) {
    // Greek letters in their other forms: micro sign, symbol variants.
    case 0x00B5:
        return "mu";
    case 0x03D0:
        return "beta";
    case 0x03D1:
        return "theta";
    case 0x03D5:
        return "phi";
    case 0x03F5:
        return "epsilon";
    case 0x03D6:
        return "pi";
    // Primes, apostrophes and accents used for them.
    case 0x2032:
    case 0x2019:
    case 0x2018:
    case 0x201B:
    case 0x2035:
    case 0x02B9:
    case 0x02BC:
    case 0x00B4:
    case 0x02C8:
    case 0xFF07:
        return "'";
    // Double primes become two apostrophes, not a quotation mark, so that a doubly primed locant
    // keeps the form of a singly primed one.
    case 0x2033:
    case 0x2036:
    case 0x02BA:
    case 0x201D:
    case 0x201C:
        return "''";
    case 0x2034:
    case 0x2037:
        return "'''";
    case 0x2057:
        return "''''";
    // Dashes, hyphens and the minus sign.
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212:
    case 0xFE58:
    case 0xFE63:
    case 0x2043:
    case 0x207B:
    case 0x208B:
        return "-";
    case 0x207A:
    case 0x208A:
        return "+";
    // Spaces of every width; marks of no width.
    case 0x00A0:
    case 0x2000:
    case 0x2001:
    case 0x2002:
    case 0x2003:
    case 0x2004:
    case 0x2005:
    case 0x2006:
    case 0x2007:
    case 0x2008:
    case 0x2009:
    case 0x200A:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return " ";
    // The empty string differs from nullptr: the caller appends nothing and does not report the
    // character.
    case 0x00AD:
    case 0x200B:
    case 0x200C:
    case 0x200D:
    case 0x2060:
    case 0xFEFF:
        return "";
    // Brackets written in other forms.
    case 0x207D:
    case 0x208D:
    case 0x2768:
    case 0x276A:
    case 0xFE59:
        return "(";
    case 0x207E:
    case 0x208E:
    case 0x2769:
    case 0x276B:
    case 0xFE5A:
        return ")";
    case 0x3014:
    case 0x3010:
    case 0x27E6:
        return "[";
    case 0x3015:
    case 0x3011:
    case 0x27E7:
        return "]";
    case 0x2774:
    case 0xFE5B:
        return "{";
    case 0x2775:
    case 0xFE5C:
        return "}";
    // Arrows of glycosidic links, the multiplication sign and the dots of hydrates.
    case 0x2192:
    case 0x27F6:
        return "->";
    case 0x2190:
    case 0x27F5:
        return "<-";
    case 0x2194:
        return "<->";
    case 0x00D7:
        return "x";
    case 0x00B1:
        return "+/-";
    case 0x00B7:
    case 0x2022:
    case 0x22C5:
    case 0x2219:
        return ".";
    default:
        break;
    }
    return nullptr;
}

} // namespace

// Returns the name in ASCII as far as its characters have a spelling. When given, origins receives
// for each byte of the result the position, counted from 1, of the character it came from, and
// unreadable receives the first character without a spelling.
std::string PlainNameText(const std::string& name, uint32_t ansiCodePage, PastedCharacter* unreadable,
                          std::vector<int>* origins) {
    bool ascii = true;
    for (const char c : name)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (origins) origins->clear();
    // Pure ASCII needs no decoding, and byte and character positions coincide.
    if (ascii) {
        for (size_t i = 0; origins && i < name.size(); ++i)
            origins->push_back(static_cast<int>(i) + 1);
        return name;
    }
    const std::vector<char32_t> codes = Decode(name, ansiCodePage);
    std::string out;
    out.reserve(name.size() + 8);
    for (size_t i = 0; i < codes.size(); ++i) {
        // Bytes added since the last resize belong to the character before, whose position counted
        // from 1 is i. A leading Greek alpha writes five bytes, and the next round gives all five
        // the position 1. A run of superscripts is mapped as a whole to its last character.
        if (origins) origins->resize(out.size(), static_cast<int>(i)); // the bytes of the character before

        const char32_t c = codes[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        // A run of superscript digits after a digit is a raised locant, the
        // bridgeheads of a secondary bridge (tricyclo[3.3.1.1³,⁷]decane): it
        // is marked as such, with the comma between them.
        if (SuperscriptDigit(c) >= 0) {
            // The caret needs a digit before it: 1³,⁷ becomes 1^3,7, while a superscript that
            // opens the name, as in ²H, becomes a plain 2.
            if (!out.empty() && out.back() >= '0' && out.back() <= '9') out += '^';
            for (; i < codes.size(); ++i) {
                // A comma belongs to the run only if another superscript digit follows; otherwise
                // it ends the run and is read as ordinary text.
                if (SuperscriptDigit(codes[i]) >= 0)
                    out += static_cast<char>('0' + SuperscriptDigit(codes[i]));
                else if (codes[i] == ',' && i + 1 < codes.size() && SuperscriptDigit(codes[i + 1]) >= 0)
                    out += ',';
                else
                    break;
            }
            // The inner loop stopped on the first character after the run; stepping back keeps the
            // outer increment from skipping it.
            --i;
            continue;
        }
        if (SubscriptDigit(c) >= 0) {
            out += static_cast<char>('0' + SubscriptDigit(c));
            continue;
        }
        // These forms lie 0xFEE0 above their ASCII counterparts: U+FF08 gives 0x28, an opening
        // parenthesis.
        if (c >= 0xFF01 && c <= 0xFF5E) { // full-width forms of ASCII
            out += static_cast<char>(c - 0xFEE0);
            continue;
        }
        if (const char* spelling = Spelling(c)) {
            out += spelling;
            continue;
        }
        // Later unreadable characters find the text filled and leave the first report in place, so
        // the caller must pass it in with empty text.
        if (unreadable && unreadable->text.empty()) {
            unreadable->text.clear();
            AppendUtf8(unreadable->text, c);
            unreadable->position = static_cast<int>(i) + 1;
        }
        // The character is still copied, so the result can hold UTF-8 beyond ASCII.
        AppendUtf8(out, c);
    }
    // The loop assigns positions one character late, so the bytes of the last one are filled in
    // here.
    if (origins) origins->resize(out.size(), static_cast<int>(codes.size()));
    return out;
}

// Changes the encoding alone: Greek letters, primes and dashes keep their form, unlike in
// PlainNameText.
std::string NameTextAsUtf8(const std::string& name, uint32_t ansiCodePage) {
    std::string out;
    for (const char32_t c : Decode(name, ansiCodePage))
        AppendUtf8(out, c);
    return out;
}
