// Prefix list ordering and multiplication.
#include "naming/PrefixOrder.h"

#include <algorithm>
#include <vector>

#include "naming/EngineState.h"
#include "naming/LocantServices.h"

namespace tavlex {
namespace {

// Puts the prefixes of one parent into cited order and, in merging mode, joins equal ones under a
// multiplier and settles their locants. An entry is a leading run of locant characters, usually a
// hyphen, then the prefix text, and most steps split it with TakeLocantPart and rebuild it.
// Merging writes the multiplier as a count byte and a mark byte, which are spelled out as words
// only after any second sort. The parent tag steers the last steps, so it is settled before they
// run. Those steps also read and reset flags in the shared EngineState.
constexpr char kOpenLater = char(251);
constexpr char kCompoundMark = char(252);
constexpr char kBisMark = char(254);
constexpr char kSimpleMark = char(255);
constexpr size_t kMaxEntry = 240;
constexpr int32_t kNameTooLong = 229;

// An entry that outgrows its 240 characters fails the call instead of being
// cut short (a shortened prefix would name another structure).
void StoreEntry(std::string& entry, std::string text) {
    if (text.size() > kMaxEntry) {
        // Fail only records the error here; the cut text is still stored, so the caller runs on
        // with an entry of bounded length.
        Fail(kNameTooLong);
        text.resize(kMaxEntry);
    }
    entry = std::move(text);
}

// The comma belongs to the set and the hyphen does not, so "2,3-methyl" splits into "2,3" and
// "-methyl".
bool IsLocantChar(uint8_t c) {
    if (c >= 14 && c <= 30) return true;
    if (c >= '0' && c <= '9') return true;
    if (c >= 177 && c <= 180) return true;
    return std::string_view("%&'+,/=>?^`").find(char(c)) != std::string_view::npos;
}

// Only lower-case letters count, so locants, punctuation, mark bytes and upper-case italic words
// have no weight: "2-#TERT<butyl" is ordered as "butyl".
std::string Key(std::string_view entry) {
    std::string key;
    for (char c : entry)
        if (c >= 'a' && c <= 'z') key += c;
    return key;
}

// The configurations an entry cites, in its order: Z before E, R before
// S, so that of two prefixes alike but for them the Z or R one comes first
// and takes the lower locant ("1-((Z)-propenyl)-4-((E)-propenyl)").
std::string ConfigurationKey(std::string_view entry) {
    std::string key;
    for (char c : entry) {
        const uint8_t m = uint8_t(c);
        if (m == 0xC0 || m == 0xC7) key += '1';
        if (m == 0xBF || m == 0xC6) key += '2';
    }
    return key;
}

bool SortsAfter(const std::string& keyX, const std::string& keyY, std::string_view x, std::string_view y) {
    if (keyX != keyY) return keyX > keyY;
    // With equal letters the italic word decides, and having none gives 0, which comes first:
    // butyl, then "#SEC<butyl" (S), then "#TERT<butyl" (T).
    const uint8_t ix = uint8_t(ItalicInitial(x)), iy = uint8_t(ItalicInitial(y));
    if (ix != iy) return ix > iy;
    return ConfigurationKey(x) > ConfigurationKey(y);
}

// A bubble sort that swaps only when the left entry sorts strictly after the right one, so equal
// entries keep their order. The keys and both byte arrays are swapped with the texts, which keeps
// index k on the same prefix in all four.
void Sort(PrefixTexts& p, PrefixAtoms& a, PrefixAtoms& b, int count) {
    std::vector<std::string> keys;
    for (int k = 0; k < count; ++k)
        keys.push_back(Key(p[size_t(k)]));
    bool swapped = true;
    for (int pass = 1; pass <= count - 1 && swapped; ++pass) {
        swapped = false;
        for (int j = 0; j + 1 <= count - pass; ++j) {
            const size_t x = size_t(j), y = size_t(j + 1);
            if (!SortsAfter(keys[x], keys[y], p[x], p[y])) continue;
            std::swap(keys[x], keys[y]);
            std::swap(p[x], p[y]);
            std::swap(a[x], a[y]);
            std::swap(b[x], b[y]);
            swapped = true;
        }
    }
}

std::string RestOf(const std::string& entry, const std::string& locant) { return entry.substr(locant.size()); }

// A parenthesis still to be closed is written out.
std::string OpenedRest(std::string rest) {
    if (rest.size() > 1 && rest[1] == kOpenLater) {
        rest[1] = '(';
        rest += ')';
    }
    return rest;
}

// Expects the sorted list: the first entry with a lone "?" or "?'" gets "?", and later lone "?"
// entries get "?'". Thus "?'-ethyl", "?-methyl" become "?-ethyl", "?'-methyl". Joined locants such
// as "?,?'" match neither test and stay, which is why this runs before merging.
void RenumberNitrogenLocants(PrefixTexts& p, int count) {
    bool first = true;
    for (int k = 0; k < count; ++k) {
        std::string& e = p[size_t(k)];
        const std::string locant = TakeLocantPart(e);
        if (first && (locant == "?" || locant == "?'")) {
            e = "?" + RestOf(e, locant);
            first = false;
        } else if (!first && locant == "?") {
            e = "?'" + RestOf(e, locant);
        }
    }
}

// Merges identical prefixes; sets resort when a compound prefix was
// multiplied and multiplied when anything was.
void MergeIdenticalPrefixes(PrefixTexts& p, int& count, bool& resort, bool& multiplied) {
    bool merged = false;
    for (int i = 0; i < count; ++i) {
        std::string& entry = p[size_t(i)];
        if (entry.empty()) continue;
        const std::string locant = TakeLocantPart(entry);
        // Both sides are compared with their parenthesis written out, so an entry with a pending
        // one still equals an entry that already has it. The comparison is exact, so prefixes that
        // differ in a configuration byte stay apart.
        std::string rest = OpenedRest(RestOf(entry, locant));
        std::vector<std::string> collected;
        for (int k = i + 1; k < count; ++k) {
            std::string& other = p[size_t(k)];
            if (other.empty()) continue;
            const std::string otherLocant = TakeLocantPart(other);
            if (OpenedRest(RestOf(other, otherLocant)) != rest) continue;
            collected.push_back(otherLocant);
            // An empty text marks the entry as taken; both loops skip it and the compaction at the
            // end removes it.
            other.clear();
        }
        const int m = int(collected.size()) + 1;
        if (m == 1) {
            // Stored even without a partner, because OpenedRest may have written out its
            // parenthesis.
            StoreEntry(entry, locant + rest);
            continue;
        }
        merged = multiplied = true;
        std::string locants;
        size_t at = 0;
        if (!locant.empty()) {
            std::vector<LocantText> all{LocantText(locant)};
            for (const std::string& c : collected)
                all.push_back(LocantText(c));
            SortLocantTexts(all.data(), int(all.size()));
            for (size_t k = 0; k < all.size(); ++k)
                locants += (k ? "," : "") + all[k].Str();
            // With locants the multiplier goes behind the hyphen, "-methyl" giving "2,3-" +
            // multiplier + "methyl"; without them it goes to the very front.
            at = 1;
        }
        // Inserting past the end would throw, so an empty rest takes the multiplier at 0.
        at = std::min(at, rest.size());
        bool italic = false;
        if (!ClassifyForMultiplying(rest, italic)) {
            resort = true;
            const std::string_view after = rest.size() > 1 ? std::string_view(rest).substr(1) : "";
            // Parentheses around a text with no inner hyphen are dropped, since the multiplier
            // brings its own hyphen: "-(chloromethyl)" ends as "-bis-chloromethyl". With an inner
            // locant they stay: "-(2-chloroethyl)" ends as "-tris-(2-chloroethyl)".
            if (after.find('-') == std::string_view::npos && after.find(kCompoundMark) == std::string_view::npos &&
                rest.size() > 1 && rest[1] == '(' && rest.back() == ')') {
                rest.erase(rest.size() - 1);
                rest.erase(1, 1);
            }
            rest.insert(at, std::string{char(m), kBisMark, '-'});
        } else {
            const uint8_t second = rest.size() > 1 ? uint8_t(rest[1]) : 0;
            // For a rest that starts with a hyphen, both branches leave one between the multiplier
            // and the character tested: "-=" becomes "-", count, mark, "-=".
            if (second == '=' || second == '^' || (second >= 176 && second <= 180))
                rest.insert(1, "-");
            else if (second == 'O' || second == 'P' || second == 'M')
                rest.insert(0, "-");
            rest.insert(at, std::string{char(m), kSimpleMark} + (italic ? "<" : ""));
        }
        StoreEntry(entry, locants + rest);
    }
    if (!merged) return;
    int kept = 0;
    for (int k = 0; k < count; ++k)
        if (!p[size_t(k)].empty()) p[size_t(kept++)] = p[size_t(k)];
    for (int k = kept; k < count; ++k)
        p[size_t(k)].clear();
    count = kept;
}

void WriteMultipliers(PrefixTexts& p, int count) {
    const EngineState& s = Engine();
    for (int k = 0; k < count; ++k) {
        std::string& e = p[size_t(k)];
        std::string out;
        for (size_t i = 0; i < e.size(); ++i) {
            const uint8_t c = uint8_t(e[i]);
            const char next = i + 1 < e.size() ? e[i + 1] : 0;
            // The count byte is recognised only by the mark behind it, because bytes 14 to 30 also
            // serve as locant characters and must be copied unchanged. The upper bound also limits
            // the index into NumeralPrefix.
            if (c >= 2 && c <= kMaxPrefixes && (next == kSimpleMark || next == kBisMark)) {
                const std::string numeral(s.NumeralPrefix[c].View().substr(0, 15));
                // A count of 4 gives the plain numeral for a simple prefix and the numeral with
                // "kis" for a compound one; 2 and 3 have the irregular "bis" and "tris".
                out += next == kSimpleMark ? numeral : c == 2 ? "bis" : c == 3 ? "tris" : numeral + "kis";
                ++i;
            } else {
                out += char(c);
            }
        }
        StoreEntry(e, out);
    }
}

void OneCarbonDiamine(PrefixTexts& p, int count, std::string& tag) {
    EngineState& s = Engine();
    if (!s.AssemblyFlags[2] || (tag != "methane" && tag != "\xE4methane")) return;
    // The new tag is not one SmallParent knows, so SmallParentLocants leaves the locants written
    // below alone. Run the other way round, the digits would already be gone.
    tag = "METHADIAMINE";
    const bool twoBonds = s.ChainFlagC != 0;
    for (int k = 0; k < count; ++k) {
        std::string& e = p[size_t(k)];
        std::string locant = TakeLocantPart(e);
        const std::string rest = RestOf(e, locant);
        for (char& c : locant)
            if (c == '1') {
                // Each "1" is replaced, so "1,1" becomes "@,@". With ChainFlagC set, the digits
                // change only in a list of exactly two entries.
                if (!twoBonds)
                    c = '@';
                else if (count == 2) {
                    c = '?';
                    s.AssemblyFlags[3] = 0;
                }
            }
        if (twoBonds && count == 2 && locant.find('>') != std::string::npos) locant = ">'";
        e = locant + rest;
    }
}

bool SmallParent(std::string_view tag) {
    for (std::string_view t : {"methyl", "methylene", "Amethyl", "Amethylene", "methane", "vinylidene", "GROUP",
                               "EXPERT", "ExPERT"})
        if (tag == t) return true;
    return Engine().EthaneLocantsOmittable && (tag == "ethane" || tag == "ethene" || tag == "ethyne");
}

// Works in two passes, because whether the digits can simply vanish is known only after the whole
// list has been seen. The first strips digit locants and counts each 1 or 2; the second, run when
// some entry has a ">" or "?" locant or the tag is an amine methyl, writes one "@" per counted
// digit: "1,1-dimethyl" becomes "dimethyl", then "@,@-dimethyl".
void SmallParentLocants(PrefixTexts& p, int count, std::string_view tag) {
    if (!SmallParent(tag)) return;
    std::vector<int> counters(size_t(std::max(count, 0)), 0);
    bool nitrogen = false;
    for (int k = 0; k < count; ++k) {
        std::string& e = p[size_t(k)];
        const std::string locant = TakeLocantPart(e);
        if (!locant.empty() && (locant[0] == '>' || locant[0] == '?')) {
            nitrogen = true;
        } else if (!locant.empty()) {
            counters[size_t(k)] = int(std::count_if(locant.begin(), locant.end(),
                                                    [](char c) { return c == '1' || c == '2'; }));
            e = RestOf(e, locant);
            if (!e.empty() && e[0] == '-') e.erase(0, 1);
        }
    }
    const bool amineMethyl = tag == "Amethyl" || tag == "Amethylene";
    if (!nitrogen && !amineMethyl) return;
    for (int k = 0; k < count; ++k) {
        std::string& e = p[size_t(k)];
        const int c = counters[size_t(k)];
        // Entries that had no digit locant, or already start with an element locant, get nothing
        // added.
        if (c < 1 || (!e.empty() && (e[0] == '>' || e[0] == '?' || e[0] == '@'))) continue;
        std::string lead;
        for (int j = 0; j < c; ++j)
            lead += j ? ",@" : "@";
        StoreEntry(e, lead + "-" + e);
    }
    if (amineMethyl) Engine().AssemblyFlags[1] = 0;
}

} // namespace

std::string TakeLocantPart(std::string_view text) {
    size_t n = 0;
    while (n < text.size() && n < kMaxEntry && IsLocantChar(uint8_t(text[n]))) ++n;
    return std::string(text.substr(0, n));
}

char ItalicInitial(std::string_view entry) {
    // Starts at the second character and stops one short of the end, so there is a character to
    // return behind the "#".
    for (size_t k = 1; k + 1 < entry.size(); ++k)
        if (entry[k] == '#') return entry[k + 1];
    return 0;
}

bool ClassifyForMultiplying(std::string_view rest, bool& italic) {
    italic = false;
    if (rest.find('(') != std::string_view::npos || rest.find(kCompoundMark) != std::string_view::npos)
        return false;
    for (std::string_view lead : {"-#SEC<", "-#TERT<", "-#O<", "-#M<", "-#P<"})
        if (rest.starts_with(lead)) italic = true;
    return true;
}

void OrderPrefixList(PrefixTexts& prefixes, PrefixAtoms& attachments, PrefixAtoms& second, int& count,
                     std::string& parentTag, const PrefixParent& parent, int mode) {
    count = std::clamp(count, 0, kMaxPrefixes);
    // Tests the unmerged count, so it has to come before merging shortens the list. Three "fluoro"
    // entries on three positions give "ExPERT", a tag whose digit locants SmallParentLocants later
    // drops. Only the letters are compared, so differing locants do not matter.
    if (count >= 2 && parent.substitutablePositions + parent.bondOrder > 0 &&
        count == parent.substitutablePositions) {
        const std::string first = Key(prefixes[0]);
        bool same = true;
        for (int k = 1; k < count; ++k)
            same = same && Key(prefixes[size_t(k)]) == first;
        if (same) parentTag = "ExPERT";
    }
    Sort(prefixes, attachments, second, count);
    if (mode == kStripLocants) {
        // The hyphen stays with the rest: "2-methyl" becomes "-methyl".
        for (int k = 0; k < count; ++k)
            prefixes[size_t(k)] = RestOf(prefixes[size_t(k)], TakeLocantPart(prefixes[size_t(k)]));
        return;
    }
    if (mode != kMergePrefixes) return;
    if (Engine().SymmetricGroupFlags[1]) RenumberNitrogenLocants(prefixes, count);
    bool resort = false, multiplied = false;
    MergeIdenticalPrefixes(prefixes, count, resort, multiplied);
    // Has to precede WriteMultipliers: while the multipliers are mark bytes they do not count in
    // the key, but the letters of a written "tris" would.
    if (resort) Sort(prefixes, attachments, second, count);
    if (multiplied) WriteMultipliers(prefixes, count);
    OneCarbonDiamine(prefixes, count, parentTag);
    SmallParentLocants(prefixes, count, parentTag);
}

} // namespace tavlex
