#include "naming/NameAssembly.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>

#include "naming/EngineState.h"
#include "naming/NodeTexts.h"

namespace tavlex {

namespace {

// Suffixes multiplied by "bis", "tris", then the numeral and "kis".
bool TakesBisForm(std::string_view suffix) {
    return suffix == "hydroperoxide" || suffix == "disulfane" || suffix == "dithioperoxol";
}

bool IsNitrileOxide(std::string_view suffix) {
    return suffix == "carbonitrile oxide" || suffix == "nitrile oxide";
}

// "carbonitrile /-oxide"; for several groups each oxide gets its italic N,
// one more prime a group: "dicarbonitrile /,/'-dioxide".
std::string NitrileOxideSuffix(std::string_view suffix, size_t count, const std::string& multiplier) {
    std::string out = multiplier + std::string(suffix.substr(0, suffix.size() - 5));
    for (size_t k = 0; k < count; ++k)
        out += "/" + std::string(k, '\'') + (k + 1 < count ? "," : "-");
    return out + multiplier + "oxide";
}

// Locants in numbering order: by their number, then as text ("4" before "4a").
bool LocantBefore(const std::string& a, const std::string& b) {
    const int na = std::atoi(a.c_str()), nb = std::atoi(b.c_str());
    return na != nb ? na < nb : a < b;
}

std::string JoinLocants(std::vector<std::string> locants) {
    std::sort(locants.begin(), locants.end(), LocantBefore);
    std::string out;
    for (const std::string& l : locants)
        out += (out.empty() ? "" : ",") + l;
    return out;
}

// A part's alphabetical key: its letters without brackets and italic marks.
std::string SortKey(std::string_view text) {
    std::string key;
    for (char c : text)
        if (c >= 'a' && c <= 'z') key += c;
    return key;
}

// The number of carbons of an unbranched alkyl name ("butyl" 4), 0 for any
// other text.
size_t UnbranchedAlkylCarbons(std::string_view name) {
    static constexpr std::string_view kStems[] = {"meth", "eth", "prop", "but", "pent", "hex", "hept",
                                                  "oct", "non", "dec", "undec", "dodec"};
    for (size_t k = 0; k < std::size(kStems); ++k)
        if (name.size() == kStems[k].size() + 2 && name.starts_with(kStems[k]) && name.ends_with("yl")) return k + 1;
    return 0;
}

// An unbranched alkyl part cited with a locant that could be its own
// ("4-butyl ester" reads as a butan-4-yl ester of the acid's first group)
// is enclosed in parentheses, which keep the locant the group's (IUPAC 2013,
// P-16.5.1: enclosing marks against ambiguity): "4-(butyl) ester".
std::string EnclosedAgainstLocant(const std::string& locant, const std::string& text) {
    const size_t word = text.rfind(' ');
    if (word == std::string::npos || locant.empty() ||
        locant.find_first_not_of("0123456789") != std::string::npos)
        return text;
    const size_t carbons = UnbranchedAlkylCarbons(std::string_view(text).substr(0, word));
    const size_t number = size_t(std::atoi(locant.c_str()));
    if (number < 2 || number > carbons) return text;
    return "(" + text.substr(0, word) + ")" + text.substr(word);
}

} // namespace

std::string Multiplier(size_t count, bool bisForm) {
    const EngineState& s = Engine();
    if (count < 2 || count >= s.NumeralPrefix.size()) return "";
    if (!bisForm) return std::string(s.NumeralPrefix[count].View());
    if (count == 2) return "bis";
    if (count == 3) return "tris";
    return std::string(s.NumeralPrefix[count].View()) + "kis";
}


GroupEntry ReadGroupEntry(std::string_view entry, uint8_t functionalClass) {
    GroupEntry out;
    out.functionalClass = functionalClass;
    const size_t cut = entry.find_first_of(kGroupSeparators);
    out.suffix = std::string(entry.substr(0, cut));
    if (cut == std::string_view::npos) return out;
    out.separator = entry[cut];
    if (out.separator == '?' && out.functionalClass == 0) out.functionalClass = kAmideClass;
    if (out.separator == ':') out.functionalClass = kHydrazideClass;
    if (out.separator == '@') out.functionalClass = kOximeClass;
    return out;
}

// The chain forms of the thio, seleno and telluro carboxylic acids, with
// or without the italic element that bears the hydrogen ("thioic S-acid"):
// several of them are multiplied by "bis", "tris", then the numeral and
// "kis", set off by hyphens ("butane-bis-thioic S-acid", "hexane-bis-
// dithioic acid"; IUPAC 2013, P-65.1.5.1 writes butanebis(thioic S-acid)).
bool IsChainChalcogenAcid(std::string_view suffix) {
    for (std::string_view s : {"thioic acid", "dithioic acid", "selenoic acid", "telluroic acid"})
        if (suffix == s) return true;
    // Group perception asks this of every dictionary record: no text is built.
    if (!suffix.ends_with("acid") || suffix.size() < 5) return false;
    const char locant = suffix[suffix.size() - 5];
    if (locant != '^' && locant != '=' && locant != '\xB2' && locant != '\xB3') return false;
    const std::string_view stem = suffix.substr(0, suffix.size() - 5);
    return stem == "thioic" || stem == "selenoic" || stem == "telluroic";
}

bool MultipliedFormNotFormed(std::string_view suffix) {
    if (IsChainChalcogenAcid(suffix)) return true;
    for (size_t at = suffix.find("acid"); at != std::string_view::npos; at = suffix.find("acid", at + 1)) {
        const char locant = at ? suffix[at - 1] : 0;
        if (locant == '^' || locant == '=' || locant == '\xB2' || locant == '\xB3') return true;
    }
    return false;
}

bool BuildSuffix(std::string_view suffix, std::vector<std::string> locants, std::string& locantList,
                 std::string& multiplied) {
    if (locants.empty()) return false;
    const bool cite = std::none_of(locants.begin(), locants.end(), [](const std::string& l) { return l.empty(); });
    locantList = cite ? JoinLocants(locants) : "";
    if (locants.size() == 1) {
        multiplied = IsNitrileOxide(suffix) ? NitrileOxideSuffix(suffix, 1, "") : std::string(suffix);
        return true;
    }
    if (IsChainChalcogenAcid(suffix)) {
        const std::string bis = Multiplier(locants.size(), true);
        if (bis.empty()) return false;
        multiplied = (locantList.empty() ? "-" : "") + bis + "-" + std::string(suffix);
        return true;
    }
    const std::string prefix = Multiplier(locants.size(), TakesBisForm(suffix));
    if (prefix.empty()) return false;
    if (IsNitrileOxide(suffix)) {
        multiplied = NitrileOxideSuffix(suffix, locants.size(), prefix);
        return true;
    }
    // Acid halides and pseudohalides multiply the halide with the acyl group:
    // "dicarbonyl dichloride", "disulfonyl dichloride", "dioyl diazide".
    const size_t blank = suffix.rfind(' ');
    if (blank != std::string_view::npos) {
        const std::string_view halide = suffix.substr(blank + 1);
        if (halide == "fluoride" || halide == "chloride" || halide == "bromide" || halide == "iodide" ||
            halide == "azide" || halide == "isocyanate" || halide == "isothiocyanate" ||
            halide == "isoselenocyanate" || halide == "cyanide" || halide == "isocyanide") {
            multiplied = prefix + std::string(suffix.substr(0, blank)) + " " + prefix + std::string(halide);
            return true;
        }
    }
    multiplied = prefix + (TakesBisForm(suffix) ? "-" : "") + std::string(suffix);
    return true;
}

std::string JoinClassParts(std::vector<ClassPart> parts, bool citeLocants) {
    std::map<std::string, std::vector<std::string>> byText;
    std::set<std::string> substituted;
    for (const ClassPart& p : parts) {
        byText[p.text].push_back(p.locant);
        if (p.substituted) substituted.insert(p.text);
    }
    std::vector<std::pair<std::string, std::vector<std::string>>> ordered(byText.begin(), byText.end());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return SortKey(a.first) < SortKey(b.first); });
    std::string out;
    for (auto [text, locants] : ordered) {
        out += ' ';
        if (citeLocants) out += JoinLocants(locants) + "-";
        if (citeLocants && locants.size() == 1) text = EnclosedAgainstLocant(locants[0], text);
        if (locants.size() > 1) {
            const size_t word = text.rfind(' ');
            if (substituted.count(text) && !text.starts_with("(") && !text.starts_with("[") &&
                word != std::string::npos)
                text = "(" + text.substr(0, word) + ")" + text.substr(word);
            const bool compound = !text.empty() && (text[0] == '(' || text[0] == '[');
            // An italic prefix keeps its hyphen after the multiplier ("tri-p-tolyl ester",
            // "di-sec-butyl ester"), as it does in a prefix.
            const bool italic = text.starts_with("#");
            out += Multiplier(locants.size(), compound) + (compound || italic ? "-" : "");
        }
        out += text;
    }
    return out;
}

bool IsElementLocant(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u == '=' || u == '^' || (u >= 177 && u <= 179);
}

void PrimeRepeatedElementLocants(std::vector<ClassPart>& parts) {
    std::vector<size_t> order(parts.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (parts[a].locant != parts[b].locant) return parts[a].locant < parts[b].locant;
        return SortKey(parts[a].text) < SortKey(parts[b].text);
    });
    std::map<std::string, size_t> seen;
    for (size_t k : order) {
        const size_t earlier = seen[parts[k].locant]++;
        parts[k].locant += std::string(earlier, '\'');
    }
}

std::string MonoClassPart(std::string_view part) {
    const std::string_view alkyl = part.substr(0, part.rfind(' '));
    const bool compound = part.starts_with("(") || alkyl.find('-') != std::string_view::npos ||
                          alkyl.ends_with("<") || part.starts_with("#SEC") || part.starts_with("#TERT") ||
                          part.starts_with("#sec") || part.starts_with("#tert");
    return (compound ? "mono-" : "mono") + std::string(part);
}

} // namespace tavlex
