/*
 * Turns the byte-coded name text into output text and puts the names of two components together.
 * ConvertNameText runs its steps on a working copy in a fixed order, because later steps rewrite
 * bytes that earlier ones test. The functions for pairs share PairFlags in the engine state:
 * PrepareSecondComponent flips them for the second component, JoinComponentNames places the
 * separator by them and flips them back, and OrderAndCapitalizeName then reads them to put the
 * cation first.
 */
#include "naming/NameMarkup.h"

#include <string>
#include <vector>

#include "naming/ComponentPair.h"
#include "naming/EngineState.h"

namespace tavlex {

namespace {

using Bytes = std::string;

// Stays a single byte through the whole conversion until SpellSilicon writes it as "Si".
constexpr unsigned char kSiliconCode = 96;
constexpr int32_t kNameTooLong = 229;
constexpr int32_t kComplexProblem = 290;

bool IsLower(unsigned char c) {
    return c >= 'a' && c <= 'z';
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool EndsWith(const Bytes& t, std::string_view end) {
    return t.size() >= end.size() && std::string_view(t).substr(t.size() - end.size()) == end;
}

// Step 2: drops the codes that have no output, lowers the letters and turns the
// italic N into the silicon code when silicon names are wanted.
Bytes DropAndLower(const Bytes& in) {
    Bytes out;
    for (unsigned char c : in) {
        if (c == 14 || c == 176 || c >= 250) continue;
        // Lowering comes before the steps that write capitals ("N", "Se", "E"), which it would
        // otherwise destroy.
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
        if (c == '>' && Engine().SiliconNames) c = kSiliconCode;
        out += char(c);
    }
    return out;
}

// Step 3: closes each italic run that "#" opens.
Bytes CloseItalicRuns(const Bytes& in) {
    Bytes out;
    for (size_t i = 0; i < in.size();) {
        out += in[i];
        if (in[i++] != '#') continue;
        // The run ends at the first byte that is not a lower-case letter: "#tert-butyl" becomes
        // "#tert!-butyl". This has to precede FrameCodes, whose "#=!" would turn into "#!=!" here.
        while (i < in.size() && IsLower(static_cast<unsigned char>(in[i])))
            out += in[i++];
        out += '!';
    }
    return out;
}

bool IsItalicSymbolCode(unsigned char c) {
    return c == 42 || c == 47 || (c >= 61 && c <= 64) || c == 94 || c == 126 || (c >= 177 && c <= 180);
}

// Step 4: frames the italic element codes and spells out the prime codes.
Bytes FrameCodes(const Bytes& in) {
    static constexpr const char* kPrimes[] = {"'", "'a", "'b", "'c", "'d"};
    Bytes out;
    for (unsigned char c : in) {
        // The frame is set while the code is still recognisable; once ReplaceSymbolCodes has made
        // "=" an "O", nothing would tell it from another letter.
        if (IsItalicSymbolCode(c)) {
            out += '#';
            out += char(c);
            out += '!';
        } else if (c >= 26 && c <= 30) {
            out += kPrimes[c - 26];
        } else if (c == 226) {
            out += "#NNO!";
        } else if (c == 227) {
            out += "#ONN!";
        } else {
            out += char(c);
        }
    }
    return out;
}

// Step 5: a locant letter followed by primes is written after the primes.
void MovePrimes(Bytes& t) {
    for (size_t i = 0; i < t.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (c < 15 || c > 24) continue;
        size_t j = i + 1;
        while (j < t.size() && t[j] == '\'')
            ++j;
        if (j == i + 1) continue;
        // Erasing the letter shifts the primes one place left, so j - 1 is the place just after
        // them: code 15 with two primes ends as two primes and then "a". Locant letters are still
        // codes here, which keeps ordinary letters of the name out of this.
        t.erase(i, 1);
        t.insert(j - 1, 1, char(c));
        i = j - 1;
    }
}

// Step 6: the one-byte replacements.
void ReplaceSymbolCodes(Bytes& t) {
    for (char& ch : t) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 15 && c <= 25)
            ch = char('a' + (c - 15));
        else if (c == 31)
            ch = '%';
        else if (c == 34)
            ch = '&';
        else if (c == 42 || c == 126)
            ch = 'H';
        else if (c == 47 || c == 62 || c == 63)
            ch = 'N';
        else if (c == 61)
            ch = 'O';
        else if (c == 64)
            ch = 'C';
        else if (c == 94)
            ch = 'S';
        else if (c == 180)
            ch = 'P';
        else if (c == 60 || c == 188)
            ch = '-';
    }
}

// Steps 7 and 10: codes that stand for two or three characters.
Bytes ExpandCodes(const Bytes& in, const std::vector<std::pair<unsigned char, const char*>>& table) {
    Bytes out;
    for (char ch : in) {
        const char* with = nullptr;
        for (const auto& [code, text] : table)
            if (static_cast<unsigned char>(ch) == code) with = text;
        if (with)
            out += with;
        else
            out += ch;
    }
    return out;
}

// Step 8: the shape of each bracket pair follows its depth, round, square,
// curly. False when the brackets cannot be paired.
bool ShapeBrackets(Bytes& t) {
    size_t opens = 0;
    for (char c : t)
        opens += c == '(';
    if (opens < 2) return true;
    // A pair of depth 0 or 3 keeps its round characters, so the text alone cannot show which
    // brackets are done; these two lists do.
    std::vector<bool> marked(t.size(), false), paired(t.size(), false);
    static constexpr char kOpen[] = {'(', '[', '{'}, kClose[] = {')', ']', '}'};
    for (size_t done = 0; done < opens; ++done) {
        size_t open = t.size();
        for (size_t i = t.size(); i-- > 0;)
            if (t[i] == '(' && !marked[i]) {
                open = i;
                break;
            }
        marked[open] = true;
        size_t close = open + 1;
        while (close < t.size() && !(t[close] == ')' && !paired[close]))
            ++close;
        if (close == t.size()) return false;
        // Openings are taken from the right, so inner pairs are done first. The depth counts the
        // paired closers between this closer and the nearest marked opening before it: "(a(b)c)"
        // gives 0 for the inner pair and 1 for the outer, hence "[a(b)c]".
        size_t depth = 0, k = close;
        while (k-- > 0 && !marked[k])
            depth += paired[k];
        paired[close] = true;
        t[open] = kOpen[depth % 3];
        t[close] = kClose[depth % 3];
    }
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i] == ')' && !paired[i]) return false;
    return true;
}

// Step 9: brackets outside the nesting and the stereo letters.
void ReplaceFixedBrackets(Bytes& t) {
    for (char& ch : t) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == 5 || c == 8 || c == 200)
            ch = '(';
        else if (c == 6 || c == 9 || c == 201)
            ch = ')';
        else if (c == 191)
            ch = 'E';
        else if (c == 192)
            ch = 'Z';
        else if (c == 198)
            ch = 'S';
        else if (c == 199)
            ch = 'R';
    }
}

// A row applies only when the whole text equals prefix plus parent, so a longer name containing
// them is left alone. The names carry their own "#" and "!" because the framing steps have already
// run.
struct RetainedWholeName {
    const char* prefix;
    const char* parent;
    const char* name;
};
constexpr RetainedWholeName kRetainedNames[] = {
    {"1-isopropyl-", "benzene", "cumene"},
    {"1-isopropyl-4-methyl-", "benzene", "#p!-cymene"},
    {"1-isopropyl-3-methyl-", "benzene", "#m!-cymene"},
    {"1-isopropyl-2-methyl-", "benzene", "#o!-cymene"},
    {"1,3,5-trimethyl-", "benzene", "mesitylene"},
    {"1-vinyl-", "benzene", "styrene"},
    {"methyl-", "benzene", "toluene"},
    {"1,2-dimethyl-", "benzene", "#o!-xylene"},
    {"1,3-dimethyl-", "benzene", "#m!-xylene"},
    {"1,4-dimethyl-", "benzene", "#p!-xylene"},
    {"2-methyl-", "propane", "isobutane"},
    {"2-methyl-", "propene", "isobutene"},
    {"2,4,6-trinitro-", "phenol", "picric acid"},
    {"2,4,6-trinitro-", "phenolate", "picrate"},
};

// Step 11. True when the name became oxalic acid, which counts as a
// mono-anion.
bool ApplyRetainedNames(Bytes& t) {
    EngineState& s = Engine();
    for (const RetainedWholeName& r : kRetainedNames) {
        // A lone prefix on a ring whose positions are all alike may come
        // without its locant ("isopropyl-benzene" for "1-isopropyl-benzene").
        const std::string_view prefix = r.prefix;
        const bool lone = prefix.starts_with("1-") && prefix.find_first_of("0123456789", 1) == prefix.npos;
        if (t != std::string(r.prefix) + r.parent && !(lone && t == std::string(prefix.substr(2)) + r.parent))
            continue;
        if (std::string_view(r.parent).starts_with("prop")) s.NoteFlags[2] = 0;
        t = r.name;
        return false;
    }
    // The result tells ConvertNameText which ending to add: "oxalic acid" made here takes "
    // anion", while a text that arrived as "oxalic acid" takes " dianion". "hydrogen oxalate" is
    // already a salt form and passes ApplySaltForm unchanged.
    if (t != "carboxy-methanoic acid") return false;
    if (s.TwoComponents) {
        t = "hydrogen oxalate";
        return false;
    }
    t = "oxalic acid";
    return true;
}

void ReplaceFirst(Bytes& t, std::string_view from, std::string_view to) {
    const size_t at = t.find(from);
    if (at != Bytes::npos) t.replace(at, from.size(), to);
}

// Step 13: the anion of a salt.
void ApplySaltForm(Bytes& t) {
    if (t.size() <= 7) return;
    // The "ic" of the stem goes with the acid word: "ethanoic acid" becomes "ethanoate", and
    // "ethanethioic#S!acid" loses nine characters to become "ethanethioate".
    if (EndsWith(t, "ic acid"))
        t.replace(t.size() - 7, 7, "ate");
    else if (EndsWith(t, "#S!acid") && t.size() >= 9)
        t.replace(t.size() - 9, 9, "ate");
    else if ((EndsWith(t, "Se!acid") || EndsWith(t, "Te!acid")) && t.size() >= 10)
        t.replace(t.size() - 10, 10, "ate");
    ReplaceFirst(t, "benzenecarbothioate", "thiobenzoate");
    ReplaceFirst(t, "benzenecarboselenoate", "selenobenzoate");
    ReplaceFirst(t, "benzenecarbotelluroate", "tellurobenzoate");
}

// An italic element locant between the stem of an acid and its word "acid"
// is also the word break: "ethanethioic#S!acid" is written "ethanethioic
// #S!-acid", "benzenesulfonothioic#O!acid" "benzenesulfonothioic #O!-acid".
void BreakBeforeAcidLocants(Bytes& t) {
    for (std::string_view locant : {"#S!", "#O!", "#Se!", "#Te!"}) {
        const Bytes mark = Bytes(locant) + "acid";
        for (size_t at = t.find(mark); at != Bytes::npos; at = t.find(mark, at + mark.size() + 2)) {
            if (at == 0 || !IsLower(static_cast<unsigned char>(t[at - 1]))) continue;
            // The hyphen goes in first because it lies further right, so "at" still points to the
            // locant for the blank. The search then resumes two characters further on to allow for
            // both.
            t.insert(at + locant.size(), 1, '-');
            t.insert(at, 1, ' ');
        }
    }
}

bool Fits(const Bytes& t) {
    if (t.size() <= NameString::kMax) return true;
    Fail(kNameTooLong);
    return false;
}

bool IsGeneric(std::string_view t) {
    return t == kGenericCation || t == kGenericAnion || t == kGenericNeutral;
}

// Stores t back, or fails with 229 and keeps what was there.
bool StoreChecked(NameString& text, const Bytes& t) {
    if (!Fits(t)) return false;
    text.Assign(t);
    return true;
}

// PairFlags[0] marks the component in hand as the anion, PairFlags[1] the other one. With neither
// set nothing changes; with both set only PairFlags[0] stays.
void FlipAnionFlags() {
    EngineState& s = Engine();
    if (s.PairFlags[1]) {
        s.PairFlags[0] = 1;
        s.PairFlags[1] = 0;
    } else if (s.PairFlags[0]) {
        s.PairFlags[1] = 1;
        s.PairFlags[0] = 0;
    }
}

} // namespace

bool PrepareSecondComponent(const ComponentPair& pair) {
    EngineState& s = Engine();
    // The names are copied before the release and reset, so they do not depend on what those leave
    // behind. If the load fails, the flags stay unflipped.
    s.FirstComponentName = s.NameText;
    if (!s.SecondName.Empty()) s.FirstSecondComponentName = s.SecondName;
    ReleaseCallState();
    s.ComponentPass = 1;
    ResetCallState();
    if (!pair.Load(1)) return false;
    FlipAnionFlags();
    return true;
}

void ConvertNameText(NameString& text) {
    EngineState& s = Engine();
    // The generic texts are compared exactly when the names are joined, so they must not be
    // lowered.
    if (IsGeneric(text.View())) return;
    Bytes t = CloseItalicRuns(DropAndLower(text.Str()));
    t = FrameCodes(t);
    // t is a copy, so a failed length check leaves text as it came in; only the bracket failure
    // below stores a partial result.
    if (!Fits(t)) return;
    MovePrimes(t);
    ReplaceSymbolCodes(t);
    t = ExpandCodes(t, {{177, "O-O"}, {178, "Se"}, {179, "Te"}});
    if (!Fits(t)) return;
    if (!ShapeBrackets(t)) {
        text.Assign(t.substr(0, NameString::kMax));
        Fail(kComplexProblem);
        return;
    }
    // Must follow ShapeBrackets: these brackets stay round at any depth and must not count in the
    // nesting.
    ReplaceFixedBrackets(t);
    t = ExpandCodes(t, {{224, "$l"}, {225, "$b"}});
    if (!Fits(t)) return;
    const bool monoAnion = ApplyRetainedNames(t);
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    const bool isAnion = s.PairFlags[0] != 0;
    // Has to come before BreakBeforeAcidLocants, whose blank and hyphen would hide the "#S!acid"
    // ending.
    if (isAnion && s.TwoComponents) ApplySaltForm(t);
    BreakBeforeAcidLocants(t);
    if (isAnion && !s.TwoComponents)
        t += (t == "carbonic acid" || (t == "oxalic acid" && !monoAnion)) ? " dianion" : " anion";
    StoreChecked(text, t);
}

void JoinComponentNames(NameString& second, NameString& tail, NameString& first) {
    EngineState& s = Engine();
    tail = second;
    if (!s.PairFlags[0] && !s.PairFlags[1]) {
        // The words put in front take 16 characters, and 239 + 16 = 255.
        if (tail.Size() > 239) {
            Fail(kNameTooLong);
            return;
        }
        // The generic text goes last, after "; compound with ", and the real name leads.
        if (first == kGenericNeutral) std::swap(tail, first);
        if (!StoreChecked(tail, "; compound with " + tail.Str())) return;
    }
    second = first;
    if (second.Size() > 253) {
        Fail(kNameTooLong);
        return;
    }
    // The separator goes to the cation, which will stand first. PairFlags[0] means the second
    // component is the anion, so the first one's name, now in second, gets "; "; PairFlags[1]
    // means the reverse, and tail gets it. The generic ion texts bring their own.
    if (!(second == kGenericCation) && !(second == kGenericAnion)) {
        if (s.PairFlags[0] && !StoreChecked(second, second.Str() + "; ")) return;
        if (s.PairFlags[1] && !StoreChecked(tail, tail.Str() + "; ")) return;
    }
    FlipAnionFlags();
}

namespace {

void CapitalizeFirstFreeLetter(Bytes& t) {
    bool marked = false;
    for (size_t i = 0; i < t.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter) {
            marked = c == '#' || c == '$' || c == '\'' || IsDigit(c);
            continue;
        }
        // Letters after a digit, prime, "#" or "$" are locants or codes and are passed over, as
        // are capitals: "#p!-xylene" becomes "#p!-Xylene", and "(E)-but-2-ene" becomes
        // "(E)-But-2-ene".
        if (marked) continue;
        if (IsLower(c)) {
            t[i] = char(c - 'a' + 'A');
            return;
        }
    }
}

Bytes SpellSilicon(const NameString& text) {
    Bytes out;
    for (size_t i = 0; i < text.Size(); ++i) {
        if (text[i] == kSiliconCode)
            out += "Si";
        else
            out += char(text[i]);
    }
    return out;
}

} // namespace

void OrderAndCapitalizeName(NameString& text, NameString& tail) {
    if (Engine().PairFlags[0]) std::swap(text, tail);
    if (!(text == kGenericCation)) {
        Bytes t = text.Str();
        CapitalizeFirstFreeLetter(t);
        text.Assign(t);
    }
    // Silicon is spelled out after the capital is set; earlier, the search would pass the "S" and
    // raise the "i", giving "SI". Each code grows by one character, so the length is checked
    // again.
    if (!StoreChecked(text, SpellSilicon(text))) return;
    if (!tail.Empty()) StoreChecked(tail, SpellSilicon(tail));
}

} // namespace tavlex
