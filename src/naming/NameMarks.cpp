// Name-text marks.
#include "naming/NameMarks.h"

namespace tavlex {

bool IsFormSeparator(uint8_t c) {
    return c == '!' || c == '#' || c == '%' || c == ':' || c == '?' || c == '@';
}

GroupNameForms SplitGroupName(std::string_view name) {
    GroupNameForms forms;
    for (size_t i = 0; i < name.size(); ++i) {
        if (!IsFormSeparator(uint8_t(name[i]))) continue;
        // "a!b#c" gives suffix "a", separator "!" and prefix "b#c": later separators stay in the
        // prefix.
        forms.suffix = std::string(name.substr(0, i));
        forms.separator = uint8_t(name[i]);
        forms.prefix = std::string(name.substr(i + 1));
        return forms;
    }
    forms.suffix = std::string(name);
    return forms;
}

std::string LambdaPrefix(int valence, bool hyphen) {
    std::string out;
    out.push_back(char(mark::kLambda));
    out.push_back(char(mark::kSuperscript));
    out += std::to_string(valence);
    // The quote ends the digits that the superscript mark opens; ConvertNameText writes valence 5
    // with a hyphen as "$l%5&-".
    out.push_back('"');
    if (hyphen) out.push_back('-');
    return out;
}

bool IsCompoundPrefix(std::string_view prefix) {
    // One such byte is enough: "chloro" is not compound, "chloro-methyl" is, and neither is an
    // empty prefix.
    for (char c : prefix)
        if (uint8_t(c) == mark::kCompoundPart || c == '-' || c == '(') return true;
    return false;
}

} // namespace tavlex
