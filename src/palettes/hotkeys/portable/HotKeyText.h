// The text side of hot keys, without Win32: the hot-key file's lines read into a table of
// values per key byte, the kinds of value (tool names, site changes, label texts), and the label
// rules a typed value follows (the isotope prefix, implicit hydrogens, the face markup).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ElementInfo;
struct ElementValences;

// The value of every key byte 0..254 (empty: no entry). Byte 255 never has one.
class HotKeyEntries {
public:
    static constexpr int kKeys = 255;
    const std::string& Value(int key) const;
    void Set(int key, std::string value);
    void Clear();

private:
    std::array<std::string, kKeys> values_;
};

// Reads the hot-key file's text: lines end at CR or LF, "##" lines are comments, a line's first
// byte is its key and the rest after spaces and tabs its value; a letter's entry also fills the
// other case's while that has none. The entries are emptied first.
void HotKeyEntries_Parse(std::string_view text, HotKeyEntries& out);

// A value naming a tool: "TOOL_" and at least one more character.
bool HotKey_IsToolValue(const std::string& value);

// A site value: "FREE_SITE", "UPTO_SITE" or "EXACT_SITE" followed by "+" or "-".
struct HotKeySiteChange {
    int32_t kind = 0; // 1 free sites, 2 up to, 3 exactly; 0 not a site value
    bool raise = false;
};
HotKeySiteChange HotKey_SiteValue(const std::string& value);

// The part of a label value that names the element: the value itself, except that a value longer
// than 12 characters of the form "<sup>" digits "</sup>" rest gives the rest.
std::string HotKey_LookupText(const std::string& value);

// What the hydrogen rule needs to know of the atom.
struct HotKeyAtomState {
    const std::string* labelText = nullptr; // none when the atom has no label text
    int32_t usedValence = 0;
    bool quiet = false; // the document's conversation switched hydrogen rewriting off
};

// The label value with the implicit hydrogens appended ("H", or "H" and a digit) that the element
// needs. The element is the one whose symbol is the longest prefix of the lookup text (or none);
// valences are its list for the atom's charge. A repeated symbol counts the shown hydrogens down.
std::string HotKey_WithHydrogens(const std::string& value, const std::string& lookup, const ElementInfo* element,
                                 const ElementValences& valences, const HotKeyAtomState& atom);

// A label's style run: the character it starts at and its face bits.
struct HotKeyRun {
    int32_t start = 0;
    uint8_t face = 0;
};

// Face bits of label markup.
namespace HotKeyFace {
constexpr uint8_t Bold = 0x01;
constexpr uint8_t Italic = 0x02;
constexpr uint8_t Underline = 0x04;
constexpr uint8_t Subscript = 0x20;
constexpr uint8_t Superscript = 0x40;
constexpr uint8_t Formula = 0x60;
} // namespace HotKeyFace

// Takes the markup tags out of the value and records each change of face as a run, starting
// from the label's runs (whose last run is the current one). Unknown tags stay as text.
void HotKey_ApplyMarkup(std::string& value, std::vector<HotKeyRun>& runs);

