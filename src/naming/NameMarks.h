// The one-byte marks that name texts carry from perception to the final name,
// and the split of a group name into its suffix and prefix forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavlex {

namespace mark {
constexpr uint8_t kItalic = '#'; // italic letters follow
constexpr uint8_t kHyphen = '<'; // also 0xBC
constexpr uint8_t kHyphenAlt = 0xBC;
constexpr uint8_t kLocantOO = 0xB1;
constexpr uint8_t kLocantSe = 0xB2;
constexpr uint8_t kLocantTe = 0xB3;
constexpr uint8_t kLocantP = 0xB4;
constexpr uint8_t kLambda = 0xE0;
constexpr uint8_t kSuperscript = 0x1F; // digits, then a double quote
constexpr uint8_t kCompoundPart = 0xFC;
constexpr uint8_t kReplacementFrame = 0xFB; // ... "T"
constexpr uint8_t kNameSplit = '_';
constexpr uint8_t kBlankLetter = 14;
constexpr uint8_t kDoublePrime = 26;
constexpr uint8_t kPrefixPartStart = 251; // replacement prefixes without a preceding part
} // namespace mark

// The form a group name takes: its suffix form, the separator that ends it
// (0 when the text has none) and its prefix form.
struct GroupNameForms {
    std::string suffix;
    uint8_t separator = 0;
    std::string prefix;
};

// True for the bytes that end a suffix form: "!", "#", "%", ":", "?", "@".
bool IsFormSeparator(uint8_t c);

// Splits a group name (without its central-element code) at its first separator.
GroupNameForms SplitGroupName(std::string_view name);

// The lambda designation of a valence: 0xE0, 0x1F, the digits, a double quote
// and, when hyphen is set, "-".
std::string LambdaPrefix(int valence, bool hyphen);

// True when a prefix form counts as compound (it holds 0xFC, a hyphen or an
// opening parenthesis), so that its enclosing parentheses stay.
bool IsCompoundPrefix(std::string_view prefix);

} // namespace tavlex
