/*
 * Handles what goes into and comes out of the naming library as plain values, with no state kept
 * between calls. Markup is taken out of a name in three passes (italic pairs, superscript pairs,
 * symbol marks) over one text and a parallel list of character styles, whose equal neighbours are
 * then merged into runs. The other functions stand alone: they split atom numbers, shorten a
 * version, tell a name from an error, and look for the library through the caller's existence
 * check.
 */
#include "analysis/portable/StructureToNameText.h"

#include <cstddef>

namespace {

constexpr uint8_t kItalic = 2;
constexpr uint8_t kSuperscript = 64;
constexpr uint8_t kNoScripts = 0x9F;
constexpr int16_t kSymbolFont = 7;
constexpr const char* kLibraryFile = "tavlex.dll";

// The name while markup is taken out: every character with its own style.
struct StyledChars {
    // Both members have the same length and styles[i] belongs to text[i]; Erase keeps them in
    // step.
    std::string text;
    std::vector<TextStyleRun> styles;

    void Erase(size_t at) {
        text.erase(at, 1);
        styles.erase(styles.begin() + static_cast<std::ptrdiff_t>(at));
    }
};

// Repeatedly finds open, then the next close after it; removes both and sets the face bit on
// the characters between them.
void ApplyPairs(StyledChars& chars, char open, char close, uint8_t bit) {
    for (;;) {
        const size_t from = chars.text.find(open);
        if (from == std::string::npos) return;
        const size_t to = chars.text.find(close, from + 1);
        // An open without a close stays in the text as a plain character.
        if (to == std::string::npos) return;
        // The close goes first so that from still points at the open. In "a#bc!d" from is 1 and to
        // is 4; after both erasures the text is "abcd" and the loop marks 1 and 2.
        chars.Erase(to);
        chars.Erase(from);
        for (size_t i = from; i + 1 < to; ++i)
            chars.styles[i].face = static_cast<uint8_t>(chars.styles[i].face | bit);
    }
}

void ApplySymbols(StyledChars& chars) {
    // The search resumes after the styled character, so "$$" leaves one "$" in the symbol font; a
    // "$" at the very end is just dropped.
    for (size_t at = chars.text.find('$'); at != std::string::npos; at = chars.text.find('$', at + 1)) {
        chars.Erase(at);
        if (at < chars.text.size()) chars.styles[at].font = kSymbolFont;
    }
}

// The start is not compared: the last run carries its position, while the character styles still
// hold 0.
bool SameStyle(const TextStyleRun& a, const TextStyleRun& b) {
    return a.font == b.font && a.size == b.size && a.face == b.face && a.color == b.color;
}

std::string Folder(const std::string& path) {
    return path.empty() || path.back() == '\\' ? path : path + "\\";
}

// The folder that contains the given one: its closing backslash dropped, then everything after
// the last remaining backslash.
std::string ParentFolder(const std::string& folder) {
    // "C:\App\Items\" gives "C:\App\", and "C:\" gives an empty path.
    if (folder.empty()) return folder;
    const std::string trimmed = folder.substr(0, folder.size() - 1);
    const size_t slash = trimmed.rfind('\\');
    return slash == std::string::npos ? std::string() : trimmed.substr(0, slash + 1);
}

} // namespace

StyledName Name_ApplyMarkup(const std::string& text, const TextStyleRun& captionStyle) {
    TextStyleRun base = captionStyle;
    base.start = 0;
    base.face = static_cast<uint8_t>(base.face & kNoScripts);
    base.color = 3;
    StyledChars chars{text, std::vector<TextStyleRun>(text.size(), base)};
    ApplyPairs(chars, '#', '!', kItalic);
    ApplyPairs(chars, '%', '&', kSuperscript);
    ApplySymbols(chars);
    StyledName out;
    out.text = chars.text;
    // Empty text still gives one run, in the base style.
    out.runs.push_back(chars.styles.empty() ? base : chars.styles.front());
    for (size_t i = 1; i < chars.styles.size(); ++i) {
        if (SameStyle(chars.styles[i], out.runs.back())) continue;
        out.runs.push_back(chars.styles[i]);
        out.runs.back().start = static_cast<int16_t>(i);
    }
    out.runs.front().start = 0;
    return out;
}

std::vector<std::string> Name_SplitAtomNumbers(const std::string& text) {
    std::vector<std::string> entries;
    // Empty text gives no entry at all, whereas "1_" gives "1" and a last empty entry.
    if (text.empty()) return entries;
    size_t from = 0;
    for (;;) {
        const size_t bar = text.find('_', from);
        std::string entry = text.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
        entries.push_back(entry == "-" ? std::string() : entry);
        if (bar == std::string::npos) return entries;
        from = bar + 1;
    }
}

std::string Naming_ShortVersion(const std::string& version) {
    if (version.size() <= 3) return version;
    // At least 4 characters are left here, so index 2 exists; "2.10.3" is shown as "2.10".
    std::string shown = version.substr(0, 4);
    if (shown[2] == '0') shown.erase(2, 1);
    return shown;
}

NamingReply Naming_ReadReply(const std::string& name, const std::string& secondName, const std::string& message,
                             bool drawingHasDelocalisedMarkers) {
    NamingReply reply;
    reply.text = name.empty() ? secondName : name;
    if (!message.empty()) reply.text += (reply.text.empty() ? "" : "\r\n") + message;
    // The joined text is tested, so an error in the message buffer counts when both names are
    // empty. The length test makes sure that there is text from position 10 on: "ERR-100 - Bad"
    // gives the code "100" and the message "Bad".
    if (reply.text.size() <= 10 || reply.text.compare(0, 4, "ERR-") != 0) return reply;
    reply.failed = true;
    const std::string code = reply.text.substr(4, 3);
    if (code == "250")
        reply.message = "Ring system(s) too complex";
    else if (code == "219" && drawingHasDelocalisedMarkers)
        reply.message = "Delocalized aromatic systems not supported. Please redraw your structure with alternating "
                        "single and double bonds";
    else
        reply.message = reply.text.substr(10);
    return reply;
}

NamingLocation Naming_Locate(const std::string& programFolder, const std::string& itemsFolder,
                             const std::string* registeredFolder,
                             const std::function<bool(const std::string&)>& exists) {
    const std::string items = Folder(itemsFolder);
    const std::string candidates[] = {Folder(programFolder) + kLibraryFile, items + kLibraryFile,
                                      ParentFolder(items) + kLibraryFile};
    for (const std::string& candidate : candidates)
        if (exists(candidate)) return {0, candidate};
    if (!registeredFolder) return {0, candidates[2]};
    const std::string registered = *registeredFolder + "\\" + kLibraryFile;
    if (exists(registered)) return {0, registered};
    return {-43, std::string()};
}
