// The text steps before parsing: spellings from the lexicon's table, and
// inverted index names turned into direct names with their qualifier words
// set behind.
#include <cctype>
#include <cstring>
#include <vector>

#include "nametostructure/NameConverter.h"

namespace {

// Turns name text into the direct form that parsing expects. One public step replaces spellings
// from a map; the other runs a fixed chain on a working copy: commas outside brackets become '@'
// markers, markers inside locant and descriptor lists turn back into commas, and the text is cut
// at the markers still left and rejoined. An '@' already in the input counts as a marker too. The
// word tests are case sensitive, so the lower-case tables match only lower-case text. '\0' stands
// for a position outside the text and belongs to no set, which ends the scans at both ends.
bool In(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }

bool EndsWith(const std::string& text, const char* tail) {
    const size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// Testing at against the size first keeps the subtraction from wrapping and compare from throwing,
// so a position past the end just gives false.
bool StartsWithAt(const std::string& text, size_t at, const char* head) {
    const size_t n = std::strlen(head);
    return at <= text.size() && text.size() - at >= n && text.compare(at, n, head) == 0;
}

bool ContainsAny(const std::string& text, const char* const* words) {
    for (; *words; ++words)
        if (text.find(*words) != std::string::npos) return true;
    return false;
}

bool EndsWithAny(const std::string& text, const char* const* words) {
    for (; *words; ++words)
        if (EndsWith(text, *words)) return true;
    return false;
}

bool StartsWithAny(const std::string& text, size_t at, const char* const* words) {
    for (; *words; ++words)
        if (StartsWithAt(text, at, *words)) return true;
    return false;
}

// The character at i, or '\0' outside the text: every look-behind and
// look-ahead of the rules goes through it.
char At(const std::string& text, long i) {
    return i >= 0 && static_cast<size_t>(i) < text.size() ? text[static_cast<size_t>(i)] : '\0';
}

// Each word table must end in nullptr, the only stop the loops over it have.
const char* const kGreek[] = {"alpha", "beta", "gamma", "delta", "epsilon", nullptr};
const char* const kStereoAfter[] = {"cis", "trans", "alpha", "beta", "gamma", "delta", "epsilon", nullptr};
const char* const kStereoBefore[] = {"beta", "alpha", "gamma", "delta", "cis", "trans", nullptr};
const char* const kPositions[] = {"ortho", "meta", "para", nullptr};

// A piece that matches one of the next four tables goes behind the name instead of in front.
// Blanks inside an entry are part of the match: "ide " needs a following space, while the ending
// "ide" must close the piece.
const char* const kBehindEndings[] = {"ide", "one", "ing", "rod", "dry", "ed", "mm", nullptr};
const char* const kBehindStarts[] = {"in ", "low ", "ion", "12c", "13c", "14c", "15n", nullptr};
const char* const kBehindWords[] = {
    "ml", "cm", "ppm", "ide ", "ed ", "ester", "salt", "ate", "ite", "lacton", "lactam", "sulton", "sultam",
    "nitrile", "xime", "hydrin", "tone", "with", "zone", "ether", "imine", "amidine", " ion", " and ", "poly",
    "deriv", "dispers", "hcl", "hbr", "radical", "from", "tech", "pract", "assay", "porous", "hydrous", "analy",
    "aerosol", "heavy", "medium", "light", "basis", "dust", "lump", "needle", "pellet", "wire", "foil", "catal",
    "reduc", nullptr};
// These are found anywhere in a piece, even inside a longer word, so a short new entry can catch
// substituent names as well. Pieces ending in a hyphen are not tested against them.
const char* const kQualifierWords[] = {
    "granul", "plate", "protected", "absolute", "bead", "mesh", "random", "mm ", "%", "standard", "approx",
    "for ", "neutral", "basic", "powder", "typic", "/", "sublim", "grease", "ize", "stabil", "soluble", "scale",
    "titrant", "glacial", "ing", "cryst", "acid", "stick", "mossy", "morphous", "inhibit", "pure", "puratronic",
    "shot", "stab", "rods", "solution", "tablet", "ribbon", "chip", "electro", "isotop", "grade", "purity",
    "coarse", "fine", "grit", "piece", "regular", "syrup", "flake", " in ", "micron", "reagent", "pearl", "chunk",
    "natural", "synthetic", "predomina", "mainly", "remainder", "balance", "sphere", "briquette", "purum",
    "spong", "usp", "certif", "contain", "moist", "fcc", "tion", "acs", "aas", "dry ", "slug", "crucible",
    "package", "7ci", "8ci", "9ci", "10ci", nullptr};
// First pieces after which a substituent piece joins with a space.
const char* const kClassWords[] = {
    "ether", "sulfide", "disulfide", "trisulfide", "tetrasulfide", "pentasulfide", "hexasulfide", "selenide",
    "diselenide", "triselenide", "telluride", "sulfone", "disulfone", "trisulfone", "sulfoxide", "disulfoxide",
    "trisulfoxide", "peroxide", "ketone", "diketone", "triketone", "tetraketone", nullptr};

// Phase 1: top-level commas (and word-ending hyphens after a first comma)
// become '@' markers, with the spaces after them dropped.
std::string MarkTopLevelCommas(const std::string& text) {
    std::string out;
    // One counter serves all three kinds of bracket; only text at depth 0 is split, so commas
    // within a bracketed substituent stay as they are.
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = At(text, static_cast<long>(i) + 1);
        bool dropSpaces = false;
        if (In(c, "([{")) {
            ++depth;
            out += c;
        } else if (In(c, ")]}")) {
            --depth;
            out += c;
        } else if (c == ',' && depth == 0) {
            out += '@';
            dropSpaces = true;
        } else if (c == '-' && depth == 0 && i > 0 && !In(text[i - 1], "+,/") && next == ' ') {
            // A hyphen splits only once a marker has been written. "phenol, 2-chloro- 4-nitro-"
            // gives "phenol@2-chloro-@4-nitro-", whereas "chloro- phenol" merely loses its space.
            // The test on the previous character keeps the signs in "+,- " and "+/- " from
            // counting as word ends.
            const bool marked = out.find('@') != std::string::npos;
            out += '-';
            if (marked) out += '@';
            dropSpaces = true;
        } else if (c == '\'' && std::isdigit(static_cast<unsigned char>(next))) {
            // Supplies the separator missing between a primed locant and the next number: "2'4"
            // becomes "2'@4" here, and the digit pass of RestoreListCommas makes it "2',4". Within
            // brackets the comma is written at once, since no marker may arise there.
            out += depth > 0 ? "'," : "'@";
        } else {
            out += c;
        }
        if (dropSpaces)
            while (At(text, static_cast<long>(i) + 1) == ' ') ++i;
    }
    return out;
}

// Phases 4 to 7: markers that stand inside locant and descriptor lists turn
// back into commas (or, in polymer names, into spaces).
void RestoreListCommas(std::string& t) {
    // The length can be taken once because each edit in this function swaps one character for one
    // other.
    const long n = static_cast<long>(t.size());
    // Only the first "mer" is looked at, and "merc" does not count. Once the markers are blanks,
    // the passes below find nothing to change and Reassemble returns the text in one piece.
    size_t mer = t.find("mer");
    if (mer != std::string::npos && At(t, static_cast<long>(mer) + 3) != 'c' && t.find('@') != std::string::npos)
        for (char& c : t)
            if (c == '@') c = ' ';
    for (long i = 0; i < n; ++i) {
        // A marker after a locant, with closing brackets or an h allowed between, is a list comma:
        // "benzene@1@2-dichloro-" becomes "benzene@1,2-dichloro-". The marker after "benzene"
        // stays, as no digit precedes it. A digit directly behind a d, as in "d6@", keeps its
        // marker.
        if (!In(t[i], "0123456789?'")) continue;
        long j = i + 1;
        while (In(At(t, j), "])}h")) ++j;
        if (At(t, j) == '@' && At(t, i - 1) != 'd') t[j] = ',';
    }
    if (!t.empty() && t.back() == '-') {
        const size_t k = t.rfind('@');
        if (k != std::string::npos && k >= 3 && In(t[k - 2], ")]}") && In(t[k - 3], "0123456789?'")) t[k - 1] = ',';
    }
    // Runs one rule over the markers from left to right. Changes are made in place, so a rule sees
    // the commas set just before it and by earlier rules; several rules accept ',' as the
    // character before a descriptor for that reason.
    auto eachMarker = [&](auto rule) {
        for (long k = 0; k < n; ++k)
            if (t[k] == '@' && rule(k)) t[k] = ',';
    };
    eachMarker([&](long k) {
        // Catches a case the digit pass left because of the d: in "d3)@4" a number follows, so the
        // marker becomes a comma.
        if (!In(At(t, k + 1), "0123456789?")) return false;
        long j = k - 1;
        while (In(At(t, j), ")]}")) --j;
        return j < k - 1 && In(At(t, j), "0123456789'?") && At(t, j + 1) == ')';
    });
    eachMarker([&](long k) {
        // Locants with a letter: in "4a@8a" the marker follows an a that has a digit before it,
        // and a digit comes next.
        return In(At(t, k + 1), "0123456789?abAB") && In(At(t, k - 1), "abAB") && In(At(t, k - 2), "(, 0123456789'?");
    });
    eachMarker([&](long k) {
        if (k < 2) return false;
        // Double-bond descriptors: for "2e@4e-" the scan passes the 4 and stops at e, while "2e"
        // stands before the marker, so it becomes a comma. The character before the e or z must be
        // a digit, bracket or the like, or a word ending in e would qualify.
        long j = k + 1;
        while (In(At(t, j), "0123456789'?")) ++j;
        return In(At(t, j), ")]}EZRSezrs") && In(At(t, k - 1), "EZez") && In(At(t, k - 2), ",([{0123456789'?");
    });
    eachMarker([&](long k) {
        if (k < 2) return false;
        // The same idea for r and s, as in "2r@3s-", with closing brackets and '*' allowed between
        // the descriptor and the marker.
        long j = k + 1;
        while (In(At(t, j), "0123456789'?abAB")) ++j;
        if (!In(At(t, j), ".EZRSezrs")) return false;
        long b = k - 1;
        while (In(At(t, b), ")]}*")) --b;
        return In(At(t, b), "RSrs") && In(At(t, b - 1), ",([{0123456789abAB'?");
    });
    // An "ar" standing alone between separators is itself a locant, so both sides change:
    // "alpha@ar@4-" becomes "alpha,ar,4-". The step of one after each hit keeps the search moving
    // when nothing was replaced.
    for (size_t at = 0; (at = t.find("ar@", at)) != std::string::npos; ++at)
        if (at > 0 && (t[at - 1] == '@' || t[at - 1] == ',')) {
            t[at - 1] = ',';
            t[at + 2] = ',';
        }
    // Whether the text before the marker (after stepping back over ".'")
    // ends with one of the words.
    auto endsBefore = [&](long k, const char* const* words) {
        long b = k - 1;
        while (In(At(t, b), ".'")) --b;
        return b >= 0 && EndsWithAny(t.substr(0, static_cast<size_t>(b) + 1), words);
    };
    eachMarker([&](long k) {
        if (k < 2) return false;
        long a = k + 1;
        while (At(t, a) == '.') ++a;
        // One letter from the set is enough here, whatever follows it; the word required before
        // the marker is what narrows the rule.
        const bool after = In(At(t, a), "NOPSnops0123456789?") || StartsWithAny(t, static_cast<size_t>(a), kStereoAfter);
        return after && endsBefore(k, kStereoBefore);
    });
    eachMarker([&](long k) {
        if (k < 3) return false;
        const bool after = In(At(t, k + 1), "NOPSnops0123456789?") || StartsWithAny(t, static_cast<size_t>(k) + 1, kPositions);
        return after && endsBefore(k, kPositions);
    });
    eachMarker([&](long k) {
        if (k < 1) return false;
        const bool after = In(At(t, k + 1), "NOPSnops0123456789?") || StartsWithAny(t, static_cast<size_t>(k) + 1, kGreek);
        if (!after) return false;
        long b = k - 1;
        while (In(At(t, b), "0123456789'")) --b;
        // The letter must stand alone as a locant. In "aniline@n@n-dimethyl-" the second marker
        // follows an n that comes right after '@' and becomes a comma; a word that merely ends in
        // n has another letter before it and keeps its marker.
        return In(At(t, b), "NOSPnosp") && (b == 0 || In(At(t, b - 1), "{[(@, -"));
    });
}

// Appends the closing brackets of a piece's unclosed opening brackets.
void CloseOpenBrackets(const std::string& piece, std::string& result) {
    // Counts, for each kind, the closers met so far that still lack an opener. Walking backwards
    // meets the innermost open bracket first, so the closers are appended in nesting order:
    // "2-[(4-chlorophenyl)methyl-" adds a single ']'.
    int closers[3] = {0, 0, 0};
    for (size_t i = piece.size(); i-- > 0;) {
        const char* open = std::strchr("([{", piece[i]);
        const char* close = std::strchr(")]}", piece[i]);
        if (close && piece[i]) ++closers[close - ")]}"];
        if (open && piece[i]) {
            const long kind = open - "([{";
            if (closers[kind] > 0)
                --closers[kind];
            else
                result += ")]}"[kind];
        }
    }
}

// Phase 8: the pieces between markers reassembled in direct order.
std::string Reassemble(const std::string& text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at; (at = text.find('@', start)) != std::string::npos; start = at + 1)
        pieces.push_back(text.substr(start, at - start));
    pieces.push_back(text.substr(start));
    // The first piece is the parent; later ones are placed around what has been built so far.
    // Without a marker it is the whole text.
    std::string result = pieces[0];
    for (size_t i = 1; i < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        bool inFront = true;
        // Tested before the word tables, so a prefix such as "3-mercapto-" goes in front whatever
        // words it contains. Later prefixes land before earlier ones: "phenol@2-chloro-@4-nitro-"
        // gives "4-nitro-2-chloro-phenol".
        if (!piece.empty() && piece.back() == '-') {
            result = piece + result;
        } else if (EndsWithAny(piece, kBehindEndings) || StartsWithAny(piece, 0, kBehindStarts) ||
                   ContainsAny(piece, kBehindWords) || ContainsAny(piece, kQualifierWords) ||
                   (piece.find("mer") != std::string::npos && piece.find("merc") == std::string::npos)) {
            result += " " + piece;
            inFront = false;
        } else {
            bool classWord = false;
            // Only the second piece can join with a space, and the first must equal a class word
            // exactly: "ether@ethyl methyl" gives "ethyl methyl ether".
            for (const char* const* w = kClassWords; *w && i == 1; ++w) classWord |= pieces[0] == *w;
            result = piece + (classWord ? " " : "-") + result;
        }
        // The closers go at the end of the whole result, so that the bracket encloses the parent
        // now standing behind the piece.
        if (inFront) CloseOpenBrackets(piece, result);
    }
    return result;
}

} // namespace

void nomConverter::ApplySpellings(std::string& text) const {
    if (m_spellings.empty()) return;
    size_t p = 0;
    while (p < text.size()) {
        // A key of one character wins over any longer key that starts with it.
        const auto single = m_spellings.find(text.substr(p, 1));
        if (single != m_spellings.end()) {
            // Go on after the replacement, so that a replacement holding its
            // own key cannot grow the text without end.
            text.replace(p, 1, single->second);
            p += single->second.size();
            continue;
        }
        // The last character can match only a key of one character, already tried above.
        if (p + 1 >= text.size()) break;
        const std::string two = text.substr(p, 2);
        auto chosen = m_spellings.end();
        // Needs keys in lexicographic order. All keys that match here are beginnings of the same
        // text, so a longer one sorts later and the last match is the longest: with "su" and
        // "sulph" as keys, "sulphur" takes "sulph".
        for (auto key = m_spellings.lower_bound(two); key != m_spellings.end() && key->first.compare(0, 2, two) == 0;
             ++key)
            if (text.compare(p, key->first.size(), key->first) == 0) chosen = key;
        if (chosen == m_spellings.end()) {
            ++p;
            continue;
        }
        text.replace(p, chosen->first.size(), chosen->second);
        p += chosen->second.size();
    }
}

void nomConverter::ReorderInvertedName(std::string& text) const {
    std::string work = MarkTopLevelCommas(text);
    // The tag is cut before the list rules and Reassemble look at the end of the text, where they
    // test for a closing hyphen.
    if (work.size() > 4 && EndsWith(work, "(cas)")) {
        work.resize(work.size() - 5);
        while (!work.empty() && std::isspace(static_cast<unsigned char>(work.back()))) work.pop_back();
    }
    // The comma of a "+,-" sign pair was marked like any other and must be restored before the
    // text is cut.
    for (size_t at = 0; (at = work.find("+@-", at)) != std::string::npos; at += 3) work[at + 1] = ',';
    RestoreListCommas(work);
    text = Reassemble(work);
}
