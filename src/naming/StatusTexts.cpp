/*
 * Turns the engine's error code and note flags into zero-terminated text in a caller's buffer.
 * Both writers work on the shared EngineState: WriteErrorText also stores its message as the
 * engine's name text, and WriteNotes inspects that name text to decide on the generic note.
 * Calling WriteErrorText first therefore changes what WriteNotes sees.
 */
#include "naming/StatusTexts.h"

#include <string>
#include <vector>

#include "naming/EngineState.h"

namespace tavlex {

namespace {

// The index equals the flag number, so entry 0 is only a filler. Each real entry must end in CR
// LF, because WriteNotes cuts two characters off the last one.
constexpr const char* kNotes[] = {
    "",
    "1: Please note: Ambigious stereochemical information at chiral center(s)\r\n",
    "2: Please note: Parent chain selected from the first 36 candidates only\r\n",
    "3: Please note: Alphabetic order of prefixes ignored while selecting parent chain\r\n",
    "4: Please note: Alphabetic order of prefixes ignored while selecting substituent chain\r\n",
    "5: Please note: Alphabetic order of prefixes ignored while numbering a ring\r\n",
    "6: Please note: Alphabetic order of prefixes ignored while priming ring assembly\r\n",
    "7: Please note: Von Baeyer name suggested for a ring which is not yet in dictionary\r\n",
    "8: Please note: Replacement nomenclature used: fusion ring name maybe better;\r\n"
    "Note for CAS rings: this class is not yet supported, Quarnet ring name(s) generated\r\n",
    "9:  Generic second component substitute: replace with real name\r\n",
};
constexpr int kGenericNote = 9;
constexpr size_t kMaxEntries = 3;

// The text must be strictly longer than start; an equal text does not count.
bool StartsWith(const NameString& text, std::string_view start) {
    return text.Size() > start.size() && text.View().substr(0, start.size()) == start;
}

// Copies text with a terminating zero byte, cut to the capacity.
void CopyOut(const std::string& text, char* destination, size_t capacity) {
    if (!destination || capacity == 0) return;
    const size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    text.copy(destination, n);
    destination[n] = '\0';
}

// Right-aligned in three places: 7 gives two blanks and "7", and 1234 is cut to "123".
std::string CodeDigits(int32_t code) {
    std::string digits = std::to_string(code);
    if (digits.size() > 3) digits.resize(3);
    return std::string(3 - digits.size(), ' ') + digits;
}

} // namespace

void WriteErrorText(char* destination, size_t capacity) {
    EngineState& s = Engine();
    std::string text = "ERR-" + CodeDigits(s.ErrorCode) + " = ";
    if (const char* message = ErrorMessageText(s.ErrorCode))
        text += message;
    else
        text += std::string("No information available. Please inform ") + kHelpDeskAddress;
    if (text.size() > NameString::kMax) text.resize(NameString::kMax);
    s.NameText.Assign(text);
    CopyOut(text, destination, capacity);
}

void WriteNotes(char* destination, size_t capacity) {
    EngineState& s = Engine();
    // Returns a reference, so the assignments below set the flag in the engine itself.
    auto flag = [&](int k) -> uint8_t& { return s.MessageFlags[size_t(k - 1)]; };
    if (StartsWith(s.NameSuffix, "; GENERIC INORGANIC") || StartsWith(s.NameSuffix, "; compound with GEN"))
        flag(kGenericNote) = 1;
    else if (StartsWith(s.NameText, "GENERIC INORGANIC C"))
        flag(kGenericNote) = 1;

    std::vector<std::string> entries;
    if (flag(kGenericNote)) entries.push_back(kNotes[kGenericNote]);
    // The generic note takes the first place, leaving two for the lowest-numbered others.
    for (int k = 1; k <= 8 && entries.size() < kMaxEntries; ++k)
        if (flag(k)) entries.push_back(kNotes[k]);

    // Whole entries while they fit; the last one loses its closing CR LF.
    const size_t room = capacity ? capacity - 1 : 0;
    std::string text;
    for (const std::string& entry : entries) {
        std::string next = text + "#" + entry;
        // Two characters are discounted for the CR LF removed at the end. The first entry that
        // does not fit ends the list.
        if (next.size() - 2 > room) break;
        text = std::move(next);
    }
    if (!text.empty()) text.resize(text.size() - 2);
    CopyOut(text, destination, capacity);
}

} // namespace tavlex
