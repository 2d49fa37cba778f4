// JcampLabelTable: the labelled data records of one block of a JCAMP-DX spectrum file,
// looked up by label with blanks dropped and letters lowered.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class JcampLabelTable {
public:
    // Appends the normalised label with its value; a repeated label is kept as well.
    void Add(std::string_view label, std::string_view value);

    // The value of the first label equal to the normalised name, or the shared empty
    // string (the same object for every miss).
    const std::string& Find(std::string_view name) const;

    void Clear();

    // Appends every label and value of the other table, in order.
    void AppendAll(const JcampLabelTable& other);

    // The shared "no value" string.
    static const std::string& EmptyValue();

    // Blanks (code 32) dropped, everything else lowered in the current C locale.
    static std::string Normalize(std::string_view name);

private:
    std::vector<std::string> labels_;
    std::vector<std::string> values_;
};
