// The hot-key file's lines, the kinds of hot-key value and the label rules of typed values.
#include "palettes/hotkeys/portable/HotKeyText.h"

#include "core/kvIsotopes.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr size_t kToolPrefixLength = 5; // "TOOL_"
constexpr size_t kShortestIsotopeForm = 12;
constexpr int kIgnoredKey = 255;

struct SiteName {
    const char* name;
    int32_t kind;
    bool raise;
};
const SiteName kSiteNames[] = {
    {"FREE_SITE+", 1, true}, {"FREE_SITE-", 1, false}, {"UPTO_SITE+", 2, true},
    {"UPTO_SITE-", 2, false}, {"EXACT_SITE+", 3, true}, {"EXACT_SITE-", 3, false},
};

bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
int OtherCase(int c) { return c >= 'a' ? c - 'a' + 'A' : c - 'A' + 'a'; }

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool StartsWith(const std::string& text, size_t at, const char* prefix) {
    return text.compare(at, std::strlen(prefix), prefix) == 0;
}

// One line of the file (without its line end) into the entries.
void ParseLine(std::string_view line, HotKeyEntries& out, std::array<bool, 256>& explicitKeys) {
    if (line.size() >= 2 && line[0] == '#' && line[1] == '#') return;
    const int key = static_cast<unsigned char>(line[0]);
    if (key == kIgnoredKey) return;
    size_t at = 1;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at >= line.size()) return;
    const std::string value(line.substr(at));
    out.Set(key, value);
    explicitKeys[key] = true;
    if (!IsLetter(key)) return;
    const int other = OtherCase(key);
    if (!explicitKeys[other] && out.Value(other).empty()) out.Set(other, value);
}

// The hydrogen count a repeated symbol asks for: the shown count less one, from the highest
// valence when none was shown; -1 when the label is not the same symbol. *halogen: the rule
// ends without hydrogens.
int32_t RepeatedSymbolCount(const std::string& value, const std::string& lookup, const std::string& label,
                            const ElementValences& valences, int32_t used, bool* ended) {
    *ended = false;
    int32_t shown = 0;
    std::string rest = label;
    if (rest.size() > 2 && rest[rest.size() - 2] == 'H' && std::isdigit(static_cast<unsigned char>(rest.back()))) {
        shown = rest.back() - '0';
        rest.resize(rest.size() - 2);
    } else if (rest.size() > 1 && rest.back() == 'H') {
        shown = 1;
        rest.pop_back();
    }
    if (rest.size() != lookup.size() || value.compare(0, lookup.size(), label, 0, lookup.size()) != 0) return -1;
    int32_t count = shown - 1;
    if (count < 0) count = (valences.count > 0 ? valences.values[valences.count - 1] : 0) - used;
    if (value == "Cl" || value == "Br" || value == "I" || value == "At") *ended = true;
    return count;
}

// The smallest allowed valence not below the used one, less the used one; -1 when none is.
int32_t CountByValence(const ElementValences& valences, int32_t used) {
    for (int i = 0; i < valences.count && i < ElementValences::kMaxValues; ++i)
        if (valences.values[i] >= used) return valences.values[i] - used;
    return -1;
}

// The face a tag gives, or -1 when the tag does not apply here.
struct FaceTag {
    const char* tag;
    uint8_t clear;
    uint8_t set;
    uint8_t mask;    // the face bits that must equal `when`, when mask is not 0
    uint8_t when;
};
const FaceTag kFaceTags[] = {
    {"<b>", 0, HotKeyFace::Bold, 0, 0},
    {"<i>", 0, HotKeyFace::Italic, 0, 0},
    {"<u>", 0, HotKeyFace::Underline, 0, 0},
    {"<sub>", HotKeyFace::Superscript, HotKeyFace::Subscript, 0, 0},
    {"<sup>", HotKeyFace::Subscript, HotKeyFace::Superscript, 0, 0},
    {"</b>", HotKeyFace::Bold, 0, HotKeyFace::Bold, HotKeyFace::Bold},
    {"</i>", HotKeyFace::Italic, 0, HotKeyFace::Italic, HotKeyFace::Italic},
    {"</u>", HotKeyFace::Underline, 0, HotKeyFace::Underline, HotKeyFace::Underline},
    {"</sub>", 0, HotKeyFace::Formula, HotKeyFace::Formula, HotKeyFace::Subscript},
    {"</sup>", 0, HotKeyFace::Formula, HotKeyFace::Formula, HotKeyFace::Superscript},
};

const FaceTag* TagAt(const std::string& lowered, size_t at, uint8_t face) {
    for (const FaceTag& tag : kFaceTags) {
        if (!StartsWith(lowered, at, tag.tag)) continue;
        if (tag.mask && (face & tag.mask) != tag.when) continue;
        return &tag;
    }
    return nullptr;
}

} // namespace

const std::string& HotKeyEntries::Value(int key) const {
    static const std::string none;
    return key >= 0 && key < kKeys ? values_[static_cast<size_t>(key)] : none;
}

void HotKeyEntries::Set(int key, std::string value) {
    if (key >= 0 && key < kKeys) values_[static_cast<size_t>(key)] = std::move(value);
}

void HotKeyEntries::Clear() {
    for (std::string& value : values_) value.clear();
}

void HotKeyEntries_Parse(std::string_view text, HotKeyEntries& out) {
    out.Clear();
    std::array<bool, 256> explicitKeys{};
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) ParseLine(text.substr(start, end - start), out, explicitKeys);
        start = end + 1;
    }
}

bool HotKey_IsToolValue(const std::string& value) {
    return value.size() > kToolPrefixLength && value.compare(0, kToolPrefixLength, "TOOL_") == 0;
}

HotKeySiteChange HotKey_SiteValue(const std::string& value) {
    for (const SiteName& site : kSiteNames)
        if (value == site.name) return {site.kind, site.raise};
    return {};
}

std::string HotKey_LookupText(const std::string& value) {
    if (value.size() <= kShortestIsotopeForm || value[0] != '<') return value;
    const std::string lowered = Lower(value);
    if (!StartsWith(lowered, 0, "<sup>")) return value;
    size_t at = 5;
    while (at < lowered.size() && std::isdigit(static_cast<unsigned char>(lowered[at]))) ++at;
    if (!StartsWith(lowered, at, "</sup>")) return value;
    return value.substr(at + 6);
}

// The valences that hydrogens may fill. An atom of the second row (Li to Ne) cannot go past its
// octet: a valence above four in its list (nitrogen's five, kept for drawn forms such as N(=O)=O)
// is reached by bonds only, never by adding hydrogens, so four bonds on N leave it without any.
static ElementValences HydrogenValences(const ElementInfo& element, const ElementValences& valences) {
    if (element.atomicNumber < 3 || element.atomicNumber > 10) return valences;
    ElementValences kept;
    for (int i = 0; i < valences.count && i < ElementValences::kMaxValues; ++i)
        if (valences.values[i] <= 4) kept.values[kept.count++] = valences.values[i];
    return kept;
}

std::string HotKey_WithHydrogens(const std::string& value, const std::string& lookup, const ElementInfo* element,
                                 const ElementValences& allValences, const HotKeyAtomState& atom) {
    if (lookup.empty() || !element || lookup != element->Symbol()) return value;
    const ElementValences valences = HydrogenValences(*element, allValences);
    int32_t count = -1;
    if (atom.labelText) {
        bool ended = false;
        count = RepeatedSymbolCount(value, lookup, *atom.labelText, valences, atom.usedValence, &ended);
        if (ended) return value;
    }
    if (count < 0) {
        if (atom.quiet) return value;
        count = CountByValence(valences, atom.usedValence);
    }
    if (count < 1) return value;
    return count == 1 ? value + "H" : value + "H" + std::to_string(count);
}

void HotKey_ApplyMarkup(std::string& value, std::vector<HotKeyRun>& runs) {
    if (value.find('<') == std::string::npos) return;
    if (runs.empty()) runs.push_back(HotKeyRun{});
    HotKeyRun current = runs.front();
    std::string lowered = Lower(value);
    size_t at = 0;
    while ((at = lowered.find('<', at)) != std::string::npos) {
        const FaceTag* tag = TagAt(lowered, at, current.face);
        if (!tag) {
            ++at;
            continue;
        }
        const size_t length = std::strlen(tag->tag);
        value.erase(at, length);
        lowered.erase(at, length);
        current.face = static_cast<uint8_t>((current.face & ~tag->clear) | tag->set);
        current.start = static_cast<int32_t>(at);
        if (runs.back().start == current.start)
            runs.back() = current;
        else
            runs.push_back(current);
    }
}

