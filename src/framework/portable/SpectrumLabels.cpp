// The label table of spectrum files.
#include "framework/portable/SpectrumLabels.h"

#include <cctype>

// Keeps labels and values in two parallel vectors, where index i of one belongs to index i of the
// other, so each change must touch both. Add and Find both pass names through Normalize, so "DATA
// TYPE" is stored as "datatype" and found as "Data Type" too.
std::string JcampLabelTable::Normalize(std::string_view name) {
    std::string normalized;
    normalized.reserve(name.size());
    for (char c : name)
        if (c != ' ') normalized.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return normalized;
}

const std::string& JcampLabelTable::EmptyValue() {
    static const std::string empty;
    return empty;
}

void JcampLabelTable::Add(std::string_view label, std::string_view value) {
    labels_.push_back(Normalize(label));
    values_.emplace_back(value);
}

// The reference points into values_, so a later Add, AppendAll or Clear can invalidate it.
const std::string& JcampLabelTable::Find(std::string_view name) const {
    const std::string key = Normalize(name);
    for (size_t i = 0; i < labels_.size(); ++i)
        if (labels_[i] == key) return values_[i];
    return EmptyValue();
}

void JcampLabelTable::Clear() {
    labels_.clear();
    values_.clear();
}

void JcampLabelTable::AppendAll(const JcampLabelTable& other) {
    if (&other == this) {
        // A vector may not insert a range of its own elements, so the table is copied first.
        const JcampLabelTable copy = other;
        AppendAll(copy);
        return;
    }
    labels_.insert(labels_.end(), other.labels_.begin(), other.labels_.end());
    values_.insert(values_.end(), other.values_.begin(), other.values_.end());
}
