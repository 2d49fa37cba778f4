#include "text/portable/FormulaClasses.h"

#include "text/portable/TextStyleMaps.h"

namespace {

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool IsLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsSign(uint8_t c) { return c == '+' || IsDash(c); }
bool IsCloser(uint8_t c) { return c == ')' || c == ']' || c == '}'; }

// Characters after which a count or charge starts a new word: no class.
bool StartsWord(uint8_t c) {
    return IsBlank(c) || c == '.' || c == ',' || c == ';' || c == ':' || c == '(' || c == '[' || c == '{';
}

bool IsFormula(const TextStyleRun& run) { return (run.face & TextFace::Formula) == TextFace::Formula; }

// The whole state the formula rules look at for one character.
struct FormulaContext {
    const std::string& text;
    const std::vector<TextStyleRun>& runs;
    const std::vector<uint8_t>& classes;
    char decimal;
    size_t i;    // position
    size_t run;  // index of the run holding it

    uint8_t At(size_t k) const { return static_cast<uint8_t>(text[k]); }
    bool HasNext() const { return i + 1 < text.size(); }
};

// A sign that is followed by something other than a count or a closer counts only when a sign
// of the other kind follows later (a charge such as "+-" pairs).
bool OtherSignFollows(const FormulaContext& f, uint8_t sign) {
    for (size_t k = f.i + 1; k < f.text.size(); ++k) {
        const uint8_t c = f.At(k);
        if (sign == '+' ? IsDash(c) : c == '+') return true;
    }
    return false;
}

uint8_t ClassifySign(const FormulaContext& f, uint8_t c, uint8_t p) {
    if (f.HasNext()) {
        const uint8_t n = f.At(f.i + 1);
        if (!IsDigit(n) && !IsBlank(n) && !IsCloser(n) && !OtherSignFollows(f, c)) return CharClass::Normal;
        if (IsDigit(n) && f.run + 1 < f.runs.size() && f.runs[f.run + 1].start == static_cast<int32_t>(f.i + 1) &&
            !IsFormula(f.runs[f.run + 1]))
            return CharClass::Normal;
        if (IsDash(c) && f.i > 0 && IsDigit(p) && f.classes[f.i - 1] == CharClass::Subscript && IsDigit(n)) {
            // A range of counts such as C1-4: the second count is greater than the first.
            if (f.i + 2 < f.text.size() && IsDigit(f.At(f.i + 2))) return CharClass::Subscript;
            return n > p ? CharClass::Subscript : CharClass::Superscript;
        }
    }
    return CharClass::Superscript;
}

uint8_t ClassifyFormula(const FormulaContext& f) {
    const uint8_t c = f.At(f.i);
    const bool hasPrevious = f.i > 0;
    const uint8_t p = hasPrevious ? f.At(f.i - 1) : 0;
    const uint8_t previousClass = hasPrevious ? f.classes[f.i - 1] : CharClass::Normal;
    if (static_cast<int32_t>(f.i) == f.runs[f.run].start) {
        if (f.run == 0) return CharClass::Normal;
        const bool plainBefore = (f.runs[f.run - 1].face & TextFace::ScriptBits) == 0;
        if (plainBefore && !IsLetter(p) && !IsCloser(p)) return CharClass::Normal;
    }
    if (IsDigit(c) && hasPrevious && p == static_cast<uint8_t>(f.decimal)) return previousClass;
    if ((IsDigit(c) || IsSign(c) || IsDot(c)) && hasPrevious && StartsWord(p)) return CharClass::Normal;
    if (IsSign(c)) return ClassifySign(f, c, p);
    if (IsDigit(c)) {
        if (!hasPrevious || !(IsDigit(p) || IsSign(p) || IsDot(p))) return CharClass::Subscript;
        return previousClass;
    }
    if (c == static_cast<uint8_t>(f.decimal) && hasPrevious && IsDigit(p)) return previousClass;
    return CharClass::Normal;
}

} // namespace

bool IsDash(uint8_t c) { return c == 0x2D || c == 0x96 || c == 0x97; }
bool IsDot(uint8_t c) { return c == 0x95 || c == 0xB7; }

std::vector<uint8_t> Text_ClassifyCharacters(const std::string& text, const std::vector<TextStyleRun>& runs,
                                             char decimal, LeadBytePredicate isLead) {
    std::vector<uint8_t> classes(text.size(), CharClass::Normal);
    if (runs.empty()) return classes;
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        while (run + 1 < runs.size() && runs[run + 1].start <= static_cast<int32_t>(i)) ++run;
        const uint8_t script = runs[run].face & TextFace::ScriptBits;
        if (script == CharClass::Subscript || script == CharClass::Superscript) {
            classes[i] = script;
            continue;
        }
        if (isLead && i + 1 < text.size() && isLead(static_cast<uint8_t>(text[i]))) {
            ++i; // both bytes of a double-byte character stay normal
            continue;
        }
        if (script != TextFace::Formula) continue;
        const FormulaContext context{text, runs, classes, decimal, i, run};
        classes[i] = ClassifyFormula(context);
    }
    return classes;
}
