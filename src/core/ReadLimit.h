// ReadLimit: the one message every reader of outside text or structures gives
// when the data holds more than it reads ("The SMILES has 10,000,000 atoms; at
// most 1,000,000 can be read"), so that each limit reads the same way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A count with a comma between groups of three digits: 10,000,000.
inline std::string ReadLimit_Count(uint64_t n)
{
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// "<what> has <count> <units>; at most <limit> can be read" (no full stop: the
// messages that carry it end with their own).
inline std::string ReadLimit_Message(std::string_view what, uint64_t count, std::string_view units, uint64_t limit)
{
    std::string text(what);
    text += " has ";
    text += ReadLimit_Count(count);
    text += ' ';
    text += units;
    text += "; at most ";
    text += ReadLimit_Count(limit);
    text += " can be read";
    return text;
}

// The same for a reader that stops counting at its limit and so cannot tell the
// whole count: "<what> has more than <limit> <units>; at most <limit> can be read".
inline std::string ReadLimit_MoreMessage(std::string_view what, std::string_view units, uint64_t limit)
{
    std::string text(what);
    text += " has more than ";
    text += ReadLimit_Count(limit);
    text += ' ';
    text += units;
    text += "; at most ";
    text += ReadLimit_Count(limit);
    text += " can be read";
    return text;
}
