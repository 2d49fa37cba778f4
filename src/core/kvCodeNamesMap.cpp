/*
 * Compares name prefixes and converts flag words to comma-joined names and back, taking the
 * entries in code order.
 */
#include "core/kvCodeNamesMap.h"

#include "core/kvTokenizer.h"

#include <cctype>

bool kvCodeNames_PrefixEqual(const char* a, const char* b, size_t n, bool caseSensitive)
{
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        const bool same = caseSensitive ? ca == cb : std::tolower(ca) == std::tolower(cb);
        if (!same)
            return false;
        // Both texts end here. CodeOf can raise n above both lengths, so going on would read past
        // the terminators.
        if (ca == 0)
            return true;
    }
    return true;
}

std::string kvCodeNamesMapFlags::Format(uint32_t word) const
{
    std::string text;
    uint32_t rest = word;
    for (const auto& [code, name] : *this) {
        // A zero code would match every word. With codes 1, 2 and 3, word 3 gives the names of 1
        // and 2; nothing remains for 3.
        if (code == 0 || (rest & code) != code)
            continue;
        rest &= ~code;
        if (!text.empty())
            text += ',';
        text += name;
    }
    if (rest != 0)
        text += (text.empty() ? "" : ",") + Name(rest);
    return text;
}

int64_t kvCodeNamesMapFlags::Parse(const std::string& text, bool caseSensitive, int minLength) const
{
    kvTokenizer tokens(text, kvTokenizer::Trim, " \t");
    tokens.SetSeparators(",");
    uint32_t word = 0;
    std::string token;
    while (tokens.NextToken(token)) {
        const bool clear = !token.empty() && token[0] == '~';
        if (clear)
            token.erase(0, 1);
        const std::optional<uint32_t> bits = CodeOf(token, caseSensitive, minLength);
        // One unknown token rejects the whole text; -1 lies outside the 32-bit words.
        if (!bits)
            return -1;
        word = clear ? word & ~*bits : word | *bits;
    }
    return word;
}
