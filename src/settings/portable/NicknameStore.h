// The nickname table: nicknames by name, the longest-prefix lookup of the label parser and the
// write time of the file as last read.
#pragma once

#include "settings/portable/NicknameFile.h"

class NicknameStore : public NicknameTable {
public:
    // The nickname with the longest name that begins the text (the first in name order on equal
    // length); case matters. out receives an independent copy.
    bool FindLongestPrefix(const char* text, size_t length, NicknameDefinition* out) const override;

    const Nickname* Find(const std::string& name) const;
    // An existing name keeps its entry; answers whether the nickname went in.
    bool Insert(Nickname nickname);
    bool Erase(const std::string& name);
    void Clear() { entries_.clear(); }
    uint32_t Count() const { return static_cast<uint32_t>(entries_.size()); }
    const NicknameMap& Entries() const { return entries_; }
    NicknameMap& MutableEntries() { return entries_; }

    uint64_t lastReadTime = 0; // file time of the last read, 0 before the first

private:
    NicknameMap entries_;
};
