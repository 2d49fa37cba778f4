// kvCodeNamesMap: a titled table from numeric codes to names, with a fallback
// text for unnamed codes and an abbreviation-tolerant reverse lookup;
// kvCodeNamesMapFlags: its form for flag words (bit names joined by commas).
// Names point into the caller's static text and are not copied.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

// Case-sensitive or case-blind comparison of the first n characters of two
// texts (a shorter text compares its end as a difference).
bool kvCodeNames_PrefixEqual(const char* a, const char* b, size_t n, bool caseSensitive);

template <class Code>
class kvCodeNamesMap {
public:
    // One row of a static table; a table ends with a row whose name is null.
    struct Entry {
        Code code;
        const char* name;
    };
    using Names = std::multimap<Code, const char*>;

    // Copies the title and fills the map from the table. Any non-empty name
    // is taken; an empty name throws std::invalid_argument, since no text
    // could ever look it up.
    kvCodeNamesMap(const std::string& title, const Entry* table, int allowDuplicates = 0)
        : m_title(title), m_allowDuplicates(allowDuplicates)
    {
        for (const Entry* row = table; row && row->name; ++row) {
            if (!*row->name)
                throw std::invalid_argument("Code-name map \"" + m_title + "\": empty name for code " +
                                            std::to_string(Decimal(row->code)));
            m_names.emplace(row->code, row->name);
        }
    }
    virtual ~kvCodeNamesMap() = default;

    bool Contains(Code code) const { return m_names.find(code) != m_names.end(); }

    // The first name of the code; for a code without one "<title code>" (no
    // blank after an empty title or one ending in a blank or '_').
    std::string Name(Code code) const
    {
        const auto found = m_names.find(code);
        if (found != m_names.end())
            return found->second;
        std::string text = "<" + m_title;
        if (!m_title.empty() && m_title.back() != ' ' && m_title.back() != '_')
            text += ' ';
        return text + std::to_string(Decimal(code)) + ">";
    }

    // The first entry in code order (equal codes in insertion order) whose
    // name matches: text and name agree in their first
    // max(min(length of text, length of name), minLength) characters. So a
    // text matches a name it begins with at least minLength characters of.
    // An empty text names nothing.
    std::optional<Code> CodeOf(const std::string& text, bool caseSensitive, int minLength) const
    {
        if (text.empty())
            return std::nullopt;
        for (const auto& [code, name] : m_names) {
            const size_t nameLength = std::char_traits<char>::length(name);
            const size_t n = std::max(std::min(text.size(), nameLength), size_t(std::max(minLength, 0)));
            if (kvCodeNames_PrefixEqual(text.c_str(), name, n, caseSensitive))
                return code;
        }
        return std::nullopt;
    }

    const std::string& Title() const { return m_title; }
    // The entries in code order, equal codes in insertion order.
    typename Names::const_iterator begin() const { return m_names.begin(); }
    typename Names::const_iterator end() const { return m_names.end(); }

private:
    static long long Decimal(Code code)
    {
        if constexpr (std::is_enum_v<Code>)
            return static_cast<long long>(static_cast<std::underlying_type_t<Code>>(code));
        else
            return static_cast<long long>(code);
    }

    Names m_names;
    std::string m_title;
    int32_t m_allowDuplicates;
};

// A code-name map whose codes are bit masks of a 32-bit flag word.
class kvCodeNamesMapFlags : public kvCodeNamesMap<uint32_t> {
public:
    using kvCodeNamesMap<uint32_t>::kvCodeNamesMap;

    // The names of the flags set in word, joined by commas, in code order; an
    // entry is used when all its bits remain. Bits no entry names end the
    // text as Name of those bits. 0 gives the empty text.
    std::string Format(uint32_t word) const;

    // The flag word named by a comma-separated text (a leading '~' clears the
    // token's bits instead of setting them); -1 when a token names no flag.
    int64_t Parse(const std::string& text, bool caseSensitive, int minLength) const;
};
