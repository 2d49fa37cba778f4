// SVXCompactString: a byte string for text members that are empty in most
// objects of a tree (a node's nickname and atom number): a single null pointer
// while empty. It reads as a std::string wherever one is taken.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "interchange/SVXCompactVector.h"

class SVXCompactString {
public:
    SVXCompactString() = default;
    SVXCompactString(std::string_view text) : bytes_(text.begin(), text.end()) {}
    SVXCompactString& operator=(std::string_view text)
    {
        bytes_.assign(text.begin(), text.end());
        return *this;
    }

    operator std::string() const { return str(); }
    std::string str() const { return std::string(view()); }
    std::string_view view() const { return std::string_view(bytes_.data(), bytes_.size()); }
    bool empty() const { return bytes_.empty(); }
    size_t size() const { return bytes_.size(); }
    void clear() { bytes_.clear(); }

    friend bool operator==(const SVXCompactString& a, const SVXCompactString& b) { return a.view() == b.view(); }
    friend bool operator==(const SVXCompactString& a, std::string_view b) { return a.view() == b; }
    friend std::ostream& operator<<(std::ostream& out, const SVXCompactString& text) { return out << text.view(); }

private:
    SVXCompactVector<char> bytes_;
};
