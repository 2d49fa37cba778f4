// The main conversion: text steps, parse, transforms, checks, cautions.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvErr.h"
#include "core/kvMolecule.h"
#include "core/kvValidate.h"
#include "core/ReadLimit.h"
#include "nametostructure/GlycosidicLinks.h"
#include "nametostructure/IsotopeLabels.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/PastedText.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

// Step 7: the tree holds one whole parent and nothing else.
bool IsAcceptable(const LigandNode* root) {
    return root && !root->next && root->count == 1 && root->locants.find("~") == root->locants.end() &&
           IsParentOrInfix(root) && root->subtype != kSubOxime;
}

// The words of a parsed tree that the lexicon does not know: nodes of the
// unknown type, in the order of the text, from the top-level list and the
// lists of its bracket groups.
void CollectUnread(const LigandNode* first, std::vector<std::string>& words, int depth = 0) {
    for (const LigandNode* q = first; q && depth < 64; q = q->next) {
        if (q->type == kTypeUnknown && !q->name.empty()) words.push_back(q->name);
        CollectUnread(q->prefixes, words, depth + 1);
        CollectUnread(q->suffixes, words, depth + 1);
    }
}

// A word is reported as not read when it holds a letter and is longer than
// one character: single letters are element locants and descriptors that a
// later step may still take (N, O, D, L).
bool IsUnreadWord(const std::string& word) {
    if (word.size() < 2) return false;
    // Words that the stereo and sugar steps read after the parse.
    static const char* const kReadLater[] = {
        "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa", "lambda", "mu",
        "nu", "xi", "omicron", "pi", "rho", "sigma", "tau", "upsilon", "phi", "chi", "psi", "omega", "cis",
        "trans", "endo", "exo", "syn", "anti", "erythro", "threo", "meso", "rac", "rel", "ortho", "meta", "para"};
    for (const char* later : kReadLater)
        if (word == later) return false;
    // A heteroatom locant (N6, N', O2', N-epsilon): a letter with digits,
    // primes or a Greek letter's name after it.
    if (std::isalpha(static_cast<unsigned char>(word[0]))) {
        bool locant = true;
        for (size_t i = 1; i < word.size() && locant; ++i)
            locant = std::isdigit(static_cast<unsigned char>(word[i])) || word[i] == '\'';
        if (locant) return false;
        for (const char* later : kReadLater)
            if (word.compare(1, std::string::npos, later) == 0) return false;
    }
    for (const char c : word)
        if (std::isalpha(static_cast<unsigned char>(c))) return true;
    return false;
}

// "Could not read 'x' at character n": the first word that no lexicon reading
// took, placed in the name as given (plain: its ASCII spelling, origins: the
// position in the name of each of its bytes); "" when there is none.
std::string UnreadMessage(const std::vector<std::string>& words, const std::string& plain,
                          const std::vector<int>& origins, const PastedCharacter& unreadable) {
    if (!unreadable.text.empty())
        return "Could not read '" + unreadable.text + "' at character " + std::to_string(unreadable.position);
    for (const std::string& word : words) {
        if (!IsUnreadWord(word)) continue;
        std::string lower = plain;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const size_t at = lower.find(word);
        if (at == std::string::npos || at >= origins.size()) return "Could not read '" + word + "'";
        return "Could not read '" + plain.substr(at, word.size()) + "' at character " + std::to_string(origins[at]);
    }
    return "";
}

std::string UnappliedTermsCaution(const std::vector<StereoObj>& terms) {
    std::string text = "Caution: Stereochemical terms discarded: ";
    for (size_t i = 0; i < terms.size(); ++i) {
        if (i) text += ", ";
        text += terms[i].locant + terms[i].word;
    }
    return text;
}

// The word "acid" after a word ending in "ic" belongs to that word's
// ending ("cyclohexanecarboxylic acid", "benzenesulfonic acid"): the two
// are read as one word, in which the lexicon holds the whole ending.
//
// A multiplied ending in brackets takes the word after the bracket with it
// ("ethanebis(thioic) acid", "butanebis(selenoic) acid" are the diacids of
// ethanebis(thioic acid)).
void JoinAcidWords(std::string& text) {
    static const std::string kBracketed = "ic) acid";
    for (size_t at = text.find(kBracketed); at != std::string::npos; at = text.find(kBracketed, at + 1)) {
        const size_t end = at + kBracketed.size();
        if (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) continue;
        const size_t open = text.rfind('(', at);
        if (open == std::string::npos || text.find_first_of("()[] ", open + 1) != at + 2) continue;
        const bool multiplied = (open >= 3 && text.compare(open - 3, 3, "bis") == 0) ||
                                (open >= 3 && text.compare(open - 3, 3, "kis") == 0) ||
                                (open >= 4 && text.compare(open - 4, 4, "tris") == 0);
        if (!multiplied) continue;
        text.erase(at + 2, 1);
        text.insert(end - 1, ")");
    }
    static const std::string kAcid = "ic acid";
    for (size_t at = text.find(kAcid); at != std::string::npos; at = text.find(kAcid, at + 1)) {
        const size_t end = at + kAcid.size();
        if (at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]))) continue;
        if (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) continue;
        text.erase(at + 2, 1);
    }
}

// A group word of an ester that begins with its stereo descriptors
// ("(r)-2-hydroxypropanoic acid (s)-1-methylheptyl ester") is read as that
// group bracketed, so that the descriptors stay with the group's own centres
// rather than join the acid's.
void BracketEsterGroupDescriptors(std::string& text) {
    static const std::string kEster = " ester", kAcid = " acid ";
    if (text.size() <= kEster.size() || text.compare(text.size() - kEster.size(), kEster.size(), kEster) != 0) return;
    const size_t acid = text.find(kAcid);
    if (acid == std::string::npos) return;
    for (size_t start = acid + kAcid.size(); start < text.size();) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const size_t close = text.find(')', start);
        const bool descriptors = text[start] == '(' && close != std::string::npos && close + 2 < end &&
                                 text[close + 1] == '-' && text.find_first_of("([", start + 1) > close;
        if (descriptors) {
            text.insert(end, ")");
            text.insert(start, "(");
            end += 2;
        }
        start = end + 1;
    }
}

// An ester written as one word or with a hyphen between the alcohol's group
// and the acid's anion ("diethylterephthalate", "methylacetate",
// "ethyl-ethanoate"): a name of a plain alkyl or aryl group, with its
// multiplier, run into an -ate word without locants is the ester, as the
// names are meant; the space is put back. An anion substituted on carbon by
// such groups is written with locants (2-methylpropanoate).
void SeparateRunTogetherEsters(std::string& text) {
    if (text.find(' ') != std::string::npos) return;
    // Saturated groups only: phenylacetate and vinylacetate are the anions of
    // phenylacetic and vinylacetic acid.
    static const char* const kGroups[] = {
        "methyl", "ethyl", "propyl", "isopropyl", "butyl", "isobutyl", "sec-butyl", "tert-butyl", "pentyl",
        "isopentyl", "isoamyl", "hexyl", "heptyl", "octyl", "nonyl", "decyl", "dodecyl", "cetyl", "2-ethylhexyl"};
    // The anions of monoacids take a group without multiplier, those of di-
    // and triacids one on each acid group (methylmalonate is the anion of
    // methylmalonic acid; dimethylmalonate the ester).
    static const char* const kMono[] = {
        "formate", "acetate", "propanoate", "propionate", "butanoate", "butyrate", "pentanoate", "valerate",
        "hexanoate", "octanoate", "decanoate", "laurate", "myristate", "palmitate", "stearate", "oleate",
        "ethanoate", "methanoate", "acrylate", "methacrylate", "crotonate", "benzoate", "salicylate", "cinnamate",
        "lactate", "pyruvate", "nitrate", "nitrite", "acetoacetate", "cyanoacetate", "chloroacetate",
        "bromoacetate", "glycolate", "trifluoroacetate", "methanesulfonate"};
    static const char* const kDi[] = {"oxalate", "malonate", "succinate", "glutarate", "adipate", "sebacate",
                                      "maleate", "fumarate", "tartrate", "phthalate", "isophthalate",
                                      "terephthalate", "carbonate", "sulfate", "sulfite"};
    static const char* const kTri[] = {"citrate", "phosphate", "phosphite", "borate"};
    const auto matches = [](const std::string& anion, const char* const* list, size_t n) {
        for (size_t i = 0; i < n; ++i)
            if (anion == list[i]) return true;
        return false;
    };
    for (const char* multiplier : {"", "di", "tri"})
        for (const char* group : kGroups) {
            const std::string head = std::string(multiplier) + group;
            if (text.compare(0, head.size(), head) != 0) continue;
            size_t rest = head.size();
            if (rest < text.size() && text[rest] == '-') ++rest;
            const std::string anion = text.substr(rest);
            const std::string m = multiplier;
            const bool ester = (m.empty() && matches(anion, kMono, std::size(kMono))) ||
                               (m == "di" && matches(anion, kDi, std::size(kDi))) ||
                               (m == "tri" && matches(anion, kTri, std::size(kTri)));
            if (ester) {
                text = head + " " + anion;
                return;
            }
        }
}

// A heteroatom locant with its number in brackets ("N(6)-acetyl-L-lysine",
// "N(2),N(6)-diacetyl") is the locant N6.
void JoinBracketedElementLocants(std::string& text) {
    for (size_t i = 0; i + 3 < text.size(); ++i) {
        const char c = text[i];
        if ((c != 'n' && c != 'o' && c != 's') || text[i + 1] != '(') continue;
        if (i > 0 && std::string(" ,-([").find(text[i - 1]) == std::string::npos) continue;
        size_t end = i + 2;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        if (end == i + 2 || end + 1 >= text.size() || text[end] != ')' || (text[end + 1] != '-' && text[end + 1] != ','))
            continue;
        text.erase(end, 1);
        text.erase(i + 1, 1);
    }
}

// The group of an O-substituted oxime word written without brackets
// ("pentan-3-one O-phenylcarbamoyl-oxime") is one group on the oxime's
// oxygen, as when bracketed ("O-(phenylcarbamoyl)oxime").
void BracketOximeOxygenGroups(std::string& text) {
    static const std::string kOxime = "oxime";
    if (text.size() < kOxime.size() + 6 || text.compare(text.size() - kOxime.size(), kOxime.size(), kOxime) != 0)
        return;
    const size_t end = text.size() - kOxime.size() - 1; // the hyphen or space before "oxime"
    if (text[end] != '-' && text[end] != ' ') return;
    const size_t word = text.rfind(' ', end - 1);
    if (word == std::string::npos || text.compare(word + 1, 2, "o-") != 0) return;
    const size_t from = word + 3;
    if (end <= from) return;
    const std::string group = text.substr(from, end - from);
    if (group.find_first_of("()[]{},' ") != std::string::npos) return;
    text = text.substr(0, from) + "(" + group + ")oxime";
}

// "Acid chloride" after a polyacid means every acid group made the halide
// ("terephthalic acid chloride", "benzene-1,4-dicarboxylic acid chloride" are
// the dichlorides): the halide word gets the multiplier of the acid groups.
void CountPolyacidHalides(std::string& text) {
    static const char* const kHalides[] = {" acid chloride", " acid bromide", " acid fluoride", " acid iodide"};
    const char* halide = nullptr;
    for (const char* h : kHalides)
        if (text.size() > std::strlen(h) && text.compare(text.size() - std::strlen(h), std::string::npos, h) == 0)
            halide = h;
    if (!halide) return;
    const std::string acid = text.substr(0, text.size() - std::strlen(halide));
    const auto endsWith = [&](const char* tail) {
        const size_t n = std::strlen(tail);
        return acid.size() >= n && acid.compare(acid.size() - n, n, tail) == 0;
    };
    static const char* const kDiacids[] = {"oxalic", "malonic", "succinic", "glutaric", "adipic", "pimelic",
                                           "suberic", "azelaic", "sebacic", "fumaric", "maleic", "phthalic",
                                           "isophthalic", "terephthalic"};
    int groups = 0;
    for (const char* d : kDiacids)
        if (acid == d || (endsWith(d) && !std::isalpha(static_cast<unsigned char>(acid[acid.size() - std::strlen(d) - 1]))))
            groups = 2;
    static const std::pair<const char*, int> kCounted[] = {
        {"dicarboxylic", 2}, {"tricarboxylic", 3}, {"tetracarboxylic", 4}, {"disulfonic", 2}, {"trisulfonic", 3}};
    for (const auto& [word, count] : kCounted)
        if (endsWith(word)) groups = count;
    static const char* const kMultipliers[] = {"", "", "di", "tri", "tetra"};
    if (groups < 2) return;
    text = acid + " acid " + kMultipliers[groups] + (halide + 6);
}

// An ester of several different groups names each with its own ester word
// ("carbonic acid ethyl ester methyl ester", "phosphoric acid
// (2,2-dichloro-vinyl) ester dimethyl ester"): the groups are read as one
// list before the last ester word ("carbonic acid ethyl methyl ester").
void JoinEsterWords(std::string& text) {
    static const std::string kEster = " ester", kAcid = " acid ";
    if (text.size() <= kEster.size() || text.compare(text.size() - kEster.size(), kEster.size(), kEster) != 0) return;
    const size_t acid = text.find(kAcid);
    if (acid == std::string::npos) return;
    const size_t last = text.size() - kEster.size();
    for (size_t at = text.find(" ester ", acid); at != std::string::npos && at < last; at = text.find(" ester ", at))
        text.erase(at, kEster.size());
}

// In an anhydride name the acids are named by their "ic" words alone
// ("propanoic anhydride", "acetic formic anhydride"): each is read as its
// acid, whose groups the anhydride word then joins.
void ReadAnhydrideAcids(std::string& text) {
    const size_t last = text.rfind(' ');
    if (last == std::string::npos) return;
    const std::string word = text.substr(last + 1);
    if (word != "anhydride" && word != "dianhydride") return;
    std::string read;
    size_t start = 0;
    for (size_t end = text.find(' '); start <= last; end = text.find(' ', start)) {
        const std::string part = text.substr(start, end - start);
        read += part;
        const bool named = text.compare(end + 1, 5, "acid ") == 0;
        if (part.size() > 2 && part.compare(part.size() - 2, 2, "ic") == 0 && !named) read += " acid";
        read += ' ';
        start = end + 1;
    }
    text = read + word;
}

bool EndsWithWord(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// An inorganic acid named by its "ic" word alone before its amide word ("sulfuric diamide",
// "N,N'-dimethyl-carbonic diamide", "phosphorothioic triamide", "phenylphosphonic dihydrazide")
// is read as the acid, whose amide or hydrazide the word then names; a
// word with more before it (hexamethylphosphoric triamide) is left to the lexicon.
void ReadAmideAcids(std::string& text) {
    for (const char* word : {"ic amide", "ic diamide", "ic triamide", "ic dihydrazide", "ic trihydrazide"}) {
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            const size_t space = at + 2, end = space + std::strlen(word) - 2;
            if (end != text.size() && text[end] != ' ') continue;
            size_t start = at;
            while (start > 0 && std::isalpha(static_cast<unsigned char>(text[start - 1]))) --start;
            const std::string acid = text.substr(start, space - start);
            // The phosphonic acids name their group on phosphorus in the word
            // (phenylphosphonothioic dihydrazide).
            const bool phosphonic = EndsWithWord(acid, "phosphonic") || EndsWithWord(acid, "phosphonothioic");
            if (acid != "sulfuric" && acid != "carbonic" && acid != "phosphoric" && acid != "phosphorothioic" &&
                acid != "thiophosphoric" && !phosphonic)
                continue;
            text.insert(space, " acid");
        }
    }
}

bool EndsWithYl(const std::string& text) { return text.size() > 2 && text.compare(text.size() - 2, 2, "yl") == 0; }

// A group word of a hyphenated amine name: ending in "yl", bracketed or not
// ("methyl", "(3-nitro-phenyl)", "{4-[...]-phenyl}").
bool IsHyphenatedGroup(const std::string& part) {
    if (part.size() > 2 && ((part.front() == '(' && part.back() == ')') || (part.front() == '[' && part.back() == ']') ||
                            (part.front() == '{' && part.back() == '}')))
        return EndsWithYl(part.substr(1, part.size() - 2));
    return EndsWithYl(part);
}

// A part of a hyphenated name that is a locant (2, 4a, 3').
bool IsLocantPart(const std::string& part) {
    if (part.empty() || !std::isdigit(static_cast<unsigned char>(part.front()))) return false;
    for (char c : part)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '\'' && c != ',') return false;
    return true;
}

// A multiplier of compound groups written with a hyphen after it counts the whole word that
// follows, up to the next hyphen ("bis-ethylsulfanyl-methyl" is bis(ethylsulfanyl)methyl,
// "bis-carboxymethyl-amino" bis(carboxymethyl)amino): that word is bracketed, as it would be
// written. A word followed by a locant (bis-pyridin-2-yl) or ending the name is left, and so
// is a single lexicon word, which the multiplier counts whole already (bis-disulfanyl-ethane).
void BracketKisCountedGroups(std::string& text, const std::function<bool(const std::string&)>& isWord) {
    static const char* const kKis[] = {"bis-", "tris-", "tetrakis-", "pentakis-", "hexakis-"};
    for (size_t at = 0; at < text.size(); ++at) {
        if (at > 0 && std::isalpha(static_cast<unsigned char>(text[at - 1]))) continue;
        size_t from = std::string::npos;
        for (const char* kis : kKis)
            if (text.compare(at, std::strlen(kis), kis) == 0) from = at + std::strlen(kis);
        if (from == std::string::npos || from >= text.size() || !std::isalpha(static_cast<unsigned char>(text[from])))
            continue;
        size_t end = from;
        while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end])))
            ++end;
        if (end + 1 >= text.size() || text[end] != '-') continue;
        const char next = text[end + 1];
        if (!std::isalpha(static_cast<unsigned char>(next)) && next != '[' && next != '(') continue;
        if (isWord(text.substr(from, end - from))) continue;
        text = text.substr(0, from - 1) + "(" + text.substr(from, end - from) + ")" + text.substr(end);
        at = end + 1;
    }
}

// Groups joined by hyphens before "-amine" are all on the nitrogen
// (cyclohexyl-methyl-amine, (3-chloro-phenyl)-(pyrimidin-4-yl)-amine,
// benzotriazol-2-ylmethyl-furan-2-ylmethyl-methyl-amine): every group after
// the first is bracketed, as the amine's own groups are written
// ((3-nitro-phenyl)(methyl)amine). A group is a word ending in "yl", or a
// ring's stem, its locant and a word beginning with "yl" (furan-2-ylmethyl).
// A locant before the first group makes the groups one compound group
// (1-phenyl-ethyl-amine) and the name is kept.
void BracketHyphenatedAmineGroups(std::string& text) {
    std::vector<std::string> parts;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') --depth;
        if (c == ' ') return;
        if (c == '-' && depth == 0) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    if (parts.size() < 3 || parts.back() != "amine") return;
    // The groups from the last one back, as [first part, last part].
    std::vector<std::pair<size_t, size_t>> groups;
    size_t k = parts.size() - 1;
    while (k > 0 && IsHyphenatedGroup(parts[k - 1])) {
        const size_t last = k - 1;
        size_t from = last;
        if (parts[last].compare(0, 2, "yl") == 0 && last >= 2 && IsLocantPart(parts[last - 1]) &&
            !IsLocantPart(parts[last - 2]) && !IsHyphenatedGroup(parts[last - 2]))
            from = last - 2;
        groups.emplace_back(from, last);
        k = from;
    }
    if (groups.size() < 2) return;
    if (k > 0) {
        const std::string& before = parts[k - 1];
        if (before.empty() || std::isdigit(static_cast<unsigned char>(before.back())) || before.back() == '\'' ||
            before == "n")
            return;
    }
    // A first group of several parts is bracketed too when nothing stands
    // before it ((furan-2-ylmethyl)(methyl)amine).
    std::string read;
    const bool whole = k == 0 && groups.back().first != groups.back().second;
    for (size_t i = 0; i <= groups.back().second; ++i)
        read += (i ? "-" : "") + parts[i];
    if (whole) read = "(" + read + ")";
    for (size_t g = groups.size() - 1; g-- > 0;) {
        std::string group;
        for (size_t i = groups[g].first; i <= groups[g].second; ++i)
            group += (i > groups[g].first ? "-" : "") + parts[i];
        const bool bracketed = group.front() == '(' || group.front() == '[';
        read += bracketed && groups[g].first == groups[g].second ? group : "(" + group + ")";
    }
    text = read + "amine";
}

// Superscript locants of a secondary bridge that lost their superscript in
// copying run into the bridge's length: "tricyclo[5.2.1.02,6]" is
// tricyclo[5.2.1.0^2,6]. Past the three main bridges every number must carry
// two bridgeheads, so a one-digit length followed by digits, a comma and
// digits is read so.
void SeparateBridgeheadLocants(std::string& text) {
    for (size_t at = text.find("cyclo["); at != std::string::npos; at = text.find("cyclo[", at + 1)) {
        const size_t open = at + 5, close = text.find(']', open);
        if (close == std::string::npos) return;
        std::string inside = text.substr(open + 1, close - open - 1), rebuilt;
        size_t piece = 0, start = 0;
        bool changed = false;
        for (size_t i = 0; i <= inside.size(); ++i) {
            if (i < inside.size() && inside[i] != '.') continue;
            std::string number = inside.substr(start, i - start);
            const size_t comma = number.find(',');
            bool digitsOnly = comma != std::string::npos && comma >= 2 && comma + 1 < number.size();
            for (size_t k = 0; digitsOnly && k < number.size(); ++k)
                digitsOnly = k == comma || std::isdigit(static_cast<unsigned char>(number[k]));
            if (piece >= 3 && digitsOnly) {
                number.insert(1, "~"); // the spelling of a superscript mark
                changed = true;
            }
            rebuilt += (piece ? "." : "") + number;
            ++piece;
            start = i + 1;
        }
        if (changed) text.replace(open + 1, close - open - 1, rebuilt);
    }
}

// Whether text[from, to) is a list of locants (2,4 or 4a,8a).
bool IsLocantList(const std::string& text, size_t from, size_t to) {
    if (from >= to || !std::isdigit(static_cast<unsigned char>(text[from]))) return false;
    for (size_t i = from; i < to; ++i)
        if (!std::isalnum(static_cast<unsigned char>(text[i])) && text[i] != ',' && text[i] != '\'') return false;
    return true;
}

// A double-bond descriptor written inside the word of the ylidene group whose
// bond it describes, "[1-phenyl-meth-(E)-ylidene]", "thiazolidin-(2Z)-ylidene",
// "4-eth-(E)-ylidene", is set before that group as a descriptor of its own:
// "[(E)-1-phenylmethylidene]", "[(2Z)-...thiazolidin-2-ylidene]",
// "4-[(E)-ethylidene]". The group is the bracket that ends with the word, or
// else the word from the locant before it.
void MoveYlideneDescriptors(std::string& text) {
    for (size_t at = text.find(")-yliden"); at != std::string::npos; at = text.find(")-yliden", at + 1)) {
        size_t open = text.rfind("-(", at);
        if (open == std::string::npos) return;
        const std::string descriptor = text.substr(open + 2, at - open - 2);
        size_t digits = 0;
        while (digits < descriptor.size() && std::isdigit(static_cast<unsigned char>(descriptor[digits]))) ++digits;
        if (descriptor.size() != digits + 1 || (descriptor.back() != 'e' && descriptor.back() != 'z')) continue;
        const std::string locant = descriptor.substr(0, digits);
        // Indicated hydrogen written before the ring's stem ("5h-furan-(2z)-ylidene") is
        // written as the hydrogen the ylidene ending adds ("furan-2(5h)-ylidene"), which the
        // descriptor's bond keeps.
        std::string added;
        {
            size_t stem = open;
            while (stem > 0 && std::isalpha(static_cast<unsigned char>(text[stem - 1]))) --stem;
            size_t number = stem >= 2 && text[stem - 1] == '-' && text[stem - 2] == 'h' ? stem - 2 : 0;
            const size_t h = number;
            while (number > 0 && std::isdigit(static_cast<unsigned char>(text[number - 1]))) --number;
            const bool starts = number == 0 || text[number - 1] == '-' || text[number - 1] == '(' ||
                                text[number - 1] == '[' || text[number - 1] == '{';
            if (!locant.empty() && h > number && open > stem && starts) {
                added = "(" + text.substr(number, h + 1 - number) + ")";
                text.erase(number, stem - number);
                open -= stem - number;
                at -= stem - number;
            }
        }
        size_t end = at + 2;
        while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
        // The opening bracket that holds the word, when it closes right after it.
        size_t holder = std::string::npos;
        int depth = 0;
        for (size_t i = open; i-- > 0;) {
            const char c = text[i];
            if (c == ')' || c == ']') ++depth;
            if (c == '(' || c == '[') {
                if (depth == 0) {
                    holder = i;
                    break;
                }
                --depth;
            }
        }
        const bool closes = holder != std::string::npos && end < text.size() &&
                            (text[end] == (text[holder] == '(' ? ')' : ']'));
        const std::string word = locant.empty() ? "" : "-" + locant + added + "-";
        const std::string mark = "(" + descriptor + ")-";
        if (closes) {
            text.replace(open, at + 2 - open, word);
            text.insert(holder + 1, mark);
            at = holder;
            continue;
        }
        // The word starts after the hyphen before it, taking in a chain's
        // locants ("hexa-2,4-diyn"), and is bracketed.
        const auto afterHyphenBefore = [&](size_t i) {
            const size_t hyphen = i == 0 ? std::string::npos : text.rfind('-', i - 1);
            return hyphen == std::string::npos ? size_t(0) : hyphen + 1;
        };
        size_t start = afterHyphenBefore(open);
        if (IsLocantList(text, start, open)) continue;
        if (start >= 2) {
            const size_t locants = afterHyphenBefore(start - 1);
            if (locants >= 2 && IsLocantList(text, locants, start - 1) && text[locants - 2] == 'a')
                start = afterHyphenBefore(locants - 1);
        }
        const std::string group = text.substr(start, open - start) + word + text.substr(at + 2, end - at - 2);
        text.replace(start, end - start, "[" + mark + group + "]");
        at = start;
    }
}

// The joint of a name of neutral components, "A; compound with B" (or without the
// semicolon): where the separator before "compound with" starts and where B starts, at
// bracket depth 0; false when the name has none.
// The index form of a ketone or thione of a ring with indicated hydrogen, its locants
// before the whole word ("4(1h)-quinolinone", "2(1h)-pyridinethione",
// "2,4(1h,3h)-pyrimidinedione"), is written as the substitutive name puts them
// ("quinolin-4(1h)-one"), which the suffix step reads.
void MoveIndexKetoneLocants(std::string& text) {
    static const char* const kEndings[] = {"trithione", "dithione", "thione", "tetrone", "trione",
                                           "dione",     "diimine",  "imine",  "one"};
    const auto letter = [](char c) { return c >= 'a' && c <= 'z'; };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (size_t i = 0; i < text.size(); ++i) {
        if (!digit(text[i]) || (i > 0 && std::string(" -([{").find(text[i - 1]) == std::string::npos)) continue;
        size_t j = i;
        // the locants: numbers, each with an optional letter, separated by commas
        while (j < text.size() && (digit(text[j]) || text[j] == ',' || (letter(text[j]) && j > i && digit(text[j - 1]))))
            ++j;
        if (j >= text.size() || text[j] != '(' || text[j - 1] == ',') continue;
        size_t k = j + 1;
        while (k < text.size() && (digit(text[k]) || letter(text[k]) || text[k] == ','))
            ++k;
        if (k + 1 >= text.size() || text[k] != ')' || text[k + 1] != '-' || k == j + 1 || text[k - 1] != 'h') continue;
        const size_t start = k + 2;
        size_t end = start;
        while (end < text.size() && letter(text[end]))
            ++end;
        const std::string word = text.substr(start, end - start);
        // The longest ending the word ends with; a word that is only that ending (and a
        // multiplier) is the substitutive form already ("pyridine-2(1h)-thione").
        for (const char* ending : kEndings) {
            const size_t n = std::strlen(ending);
            if (word.size() < n || word.compare(word.size() - n, n, ending) != 0) continue;
            if (word.size() < n + 4) break;
            const std::string rewritten =
                word.substr(0, word.size() - n) + "-" + text.substr(i, k + 1 - i) + "-" + ending;
            text.replace(i, end - i, rewritten);
            i += rewritten.size() - 1;
            break;
        }
    }
}

// The most components a name of neutral components may have (each is converted on its own).
constexpr int kMaxComponents = 16;

bool FindCompoundJoint(const std::string& text, size_t& start, size_t& rest) {
    static const std::string kWords = "compound with ";
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') depth = std::max(0, depth - 1);
        if (depth != 0 || i == 0 || text[i - 1] != ' ') continue;
        bool match = text.size() - i > kWords.size();
        for (size_t k = 0; match && k < kWords.size(); ++k)
            match = std::tolower(static_cast<unsigned char>(text[i + k])) == kWords[k];
        if (!match) continue;
        start = i - 1;
        while (start > 0 && (text[start - 1] == ' ' || text[start - 1] == ';'))
            --start;
        rest = i + kWords.size();
        while (rest < text.size() && text[rest] == ' ')
            ++rest;
        if (start > 0 && rest < text.size()) return true;
    }
    return false;
}

// A message about a component's own text placed in the whole name: "at character n" of the
// component, whose text begins at byte `from` of the plain name, becomes the position in the
// name as given (origins: the position of each byte of the plain name).
std::string PlacedInName(std::string message, size_t from, const std::vector<int>& origins) {
    static const std::string kAt = " at character ";
    const size_t at = message.rfind(kAt);
    if (at == std::string::npos) return message;
    const size_t digits = at + kAt.size();
    size_t end = digits;
    while (end < message.size() && std::isdigit(static_cast<unsigned char>(message[end])))
        ++end;
    if (end == digits || end - digits > 6) return message;
    const size_t index = from + static_cast<size_t>(std::stoi(message.substr(digits, end - digits))) - 1;
    if (index >= origins.size()) return message;
    return message.substr(0, digits) + std::to_string(origins[index]) + message.substr(end);
}

// The average bond length of a laid-out molecule, 1 when it has no bonds.
double AverageBondLength(const kvMolecule& m) {
    double sum = 0;
    int bonds = 0;
    for (int16_t b = 0; b < m.GetNB(); ++b) {
        const kvBond* bond = m.GetBond(b);
        const kvAtom* a = m.GetAtom(bond->GetAtom1());
        const kvAtom* c = m.GetAtom(bond->GetAtom2());
        if (!a || !c) continue;
        sum += std::hypot(a->GetX() - c->GetX(), a->GetY() - c->GetY());
        ++bonds;
    }
    return bonds && sum > 0 ? sum / bonds : 1.0;
}

} // namespace

// A name of neutral components ("2-methylbenzene-1,4-diamine; compound with sulfuric acid")
// gives each component as its own name does, side by side and uncharged: no proton moves
// between them, as the name does not say that one does.
std::unique_ptr<kvMolecule> nomConverter::ConvertComponents(const std::string& plain, size_t start, size_t rest,
                                                           const std::vector<int>& origins, std::string& message,
                                                           bool layout, bool verbose, bool qualifiers) {
    std::string first, second;
    auto molecule = ConvertName(plain.substr(0, start), first, layout, verbose, qualifiers);
    first = PlacedInName(first, 0, origins);
    if (!molecule) {
        message = first;
        return nullptr;
    }
    auto other = ConvertName(plain.substr(rest), second, layout, verbose, qualifiers);
    second = PlacedInName(second, rest, origins);
    if (!other) {
        message = second;
        return nullptr;
    }
    if (layout && molecule->GetNA() > 0 && other->GetNA() > 0) {
        double right = molecule->GetAtom(0)->GetX(), left = other->GetAtom(0)->GetX();
        double top = molecule->GetAtom(0)->GetY(), otherTop = other->GetAtom(0)->GetY();
        for (int16_t i = 0; i < molecule->GetNA(); ++i) {
            right = std::max(right, molecule->GetAtom(i)->GetX());
            top = std::min(top, molecule->GetAtom(i)->GetY());
        }
        for (int16_t i = 0; i < other->GetNA(); ++i) {
            left = std::min(left, other->GetAtom(i)->GetX());
            otherTop = std::min(otherTop, other->GetAtom(i)->GetY());
        }
        other->TranslateAtoms(right - left + 2 * AverageBondLength(*molecule), top - otherTop, 0);
    }
    molecule->MergeMolecule(*other);
    message = first;
    if (!second.empty()) message += (message.empty() ? "" : "\n") + second;
    return molecule;
}

std::unique_ptr<kvMolecule> nomConverter::ConvertName(const std::string& name, std::string& message,
                                                      bool layout, bool verbose, bool qualifiers) {
    // Characters, not bytes: a UTF-8 character's continuation bytes do not count.
    const size_t characters = static_cast<size_t>(std::count_if(
        name.begin(), name.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    if (characters > kNameMaxCharacters) {
        message = ReadLimit_Message("The name", characters, "characters", kNameMaxCharacters);
        return nullptr;
    }
    PastedCharacter unreadable;
    std::vector<int> origins;
    const std::string plain = PlainNameText(name, m_ansiCodePage, &unreadable, &origins);
    if (size_t start = 0, rest = 0; unreadable.text.empty() && FindCompoundJoint(plain, start, rest)) {
        int components = 2;
        for (size_t from = rest, a = 0, b = 0;
             components <= kMaxComponents && FindCompoundJoint(plain.substr(from), a, b); from += b)
            ++components;
        if (components > kMaxComponents) {
            message = "Too many components: at most " + std::to_string(kMaxComponents) + " are read";
            return nullptr;
        }
        return ConvertComponents(plain, start, rest, origins, message, layout, verbose, qualifiers);
    }
    std::string text = plain;
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ApplySpellings(text);
    ReorderInvertedName(text);
    RewriteAglyconeGlycosides(text);
    RewriteGlycosidicLinks(text);
    JoinBracketedElementLocants(text);
    BracketOximeOxygenGroups(text);
    std::vector<IsotopeLabel> heavyLabels;
    RewriteIsotopeLabels(text, heavyLabels);
    SeparateBridgeheadLocants(text);
    MoveYlideneDescriptors(text);
    MoveIndexKetoneLocants(text);
    ReadAnhydrideAcids(text);
    ReadAmideAcids(text);
    BracketEsterGroupDescriptors(text);
    SeparateRunTogetherEsters(text);
    CountPolyacidHalides(text);
    JoinEsterWords(text);
    JoinAcidWords(text);
    BracketKisCountedGroups(text, [this](const std::string& word) { return Find(word); });
    BracketHyphenatedAmineGroups(text);

    std::unique_ptr<kvMolecule> result;
    std::vector<std::string> parsedUnread; // the words the lexicon does not know
    try {
        nomTree tree = Parse(text);
        CollectUnread(tree.root, parsedUnread);
        tree.JoinLexiconPhrases();
        std::string dropped; // the qualifier words taken out, for a caution
        if (qualifiers) {
            std::vector<const LigandNode*> before;
            for (const LigandNode* q = tree.root; q; q = q->next)
                before.push_back(q);
            // Names copied before the step: the nodes it takes out are deleted.
            std::vector<std::pair<const LigandNode*, std::string>> words;
            for (const LigandNode* q : before)
                words.emplace_back(q, q->name);
            tree.StripQualifiers();
            std::vector<const LigandNode*> after;
            for (const LigandNode* q = tree.root; q; q = q->next)
                after.push_back(q);
            std::string first;
            for (const auto& [node, word] : words)
                if (std::find(after.begin(), after.end(), node) == after.end()) {
                    if (first.empty()) first = word;
                    dropped += (dropped.empty() ? "" : " ") + word;
                }
            // Qualifiers stand behind the name (the inverted-name step sets them
            // there): the caution quotes the text from the first one on, with
            // its own punctuation.
            const size_t at = first.empty() ? std::string::npos : text.rfind(first);
            if (at != std::string::npos) dropped = text.substr(at);
            while (!dropped.empty() && dropped.front() == ' ')
                dropped.erase(0, 1);
        }
        tree.Transform();
        tree.CompleteNodes();
        tree.ResolveStereoTerms(0);
        tree.LookupExactName();
        tree.ApplyStereoTerms();
        tree.SettleTermsOfParentWithoutLocants();

        LigandNode* root = tree.root;
        if (IsParentOrInfix(root)) {
            root->AssignBondOrders();
            tree.ApplyIsotopeTerms(root, nullptr, 0);
            root->RefuseOverfilledAtoms();
        }
        if (!IsAcceptable(root)) {
            message = UnreadMessage(parsedUnread, plain, origins, unreadable);
            if (message.empty()) message = "failure";
            return nullptr;
        }
        if (root->openValence) {
            message = "'" + root->name + "' names a substituent, not a compound: its structure would have an open valence";
            return nullptr;
        }
        if (layout) {
            root->value = -1;
            root->FinishStructure();
        }
        if (!heavyLabels.empty()) {
            message = ApplyIsotopeLabels(*root, heavyLabels);
            if (!message.empty()) return nullptr;
        }
        if (!root->fragment.Validate(kvValidate::Repair, kvErr_Discard, kvErr_Discard, nullptr))
            throw ChemNameExceptionVerbose(0, "Bad kvMolecule generated");
        if (root->fragment.IsEmpty()) {
            message = "<failure>";
            return nullptr;
        }
        root->RefuseUnpairedValences();
        result = std::make_unique<kvMolecule>(root->fragment);
        if (!tree.stereoTerms.empty()) message = UnappliedTermsCaution(tree.stereoTerms);
        if (!dropped.empty()) {
            if (!message.empty()) message += "\n";
            message += "Caution: Words not used for the structure: " + dropped;
        }
        if (root->drawnOnCircle) {
            if (!message.empty()) message += "\n";
            message += "Caution: The ring system could not be laid out; its atoms are drawn on a circle";
        }
        if (!root->IsWithinValence()) {
            if (!message.empty()) message += "\n";
            message += "Caution: Valence appears to be exceeded";
        }
        const kvCTab* ctab = root->fragment.GetCTab(kvErr_Throw, kvErr_Discard, false, nullptr);
        for (int16_t i = 0; i < result->GetNA(); ++i)
            if (kvAtom* atom = result->GetAtom(i)) atom->SetNumImportedHs(ctab ? ctab->NumImplicitHydrogens(i) : 0);
        return result;
    } catch (const ChemNameException& error) {
        message = ChemNameException_Report(error);
    } catch (const ChemNameExceptionVerbose& error) {
        message = verbose ? ChemNameExceptionVerbose_Report(error) : "failure";
    } catch (const kvErr2& error) {
        message =
            verbose ? std::string("An unexpected error occurred in kv: ") + error.what() + ">" : "failure";
    } catch (const std::exception& error) {
        message = verbose ? std::string("An unexpected error occurred: ") + error.what() : "failure";
    } catch (...) {
        message = verbose ? "Crash" : "failure";
    }
    // A refusal without detail says which word was not understood, when one was not.
    if (message == "failure") {
        const std::string unread = UnreadMessage(parsedUnread, plain, origins, unreadable);
        if (!unread.empty()) message = unread;
    }
    // A failed conversion returns no molecule, also when the failure came
    // after the result was copied.
    return nullptr;
}
