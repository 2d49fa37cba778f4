/*
 * Finds, adds and removes nicknames in a map keyed by the definition's name. The prefix search
 * walks the whole map and keeps the longest match so far.
 */
#include "settings/portable/NicknameStore.h"

#include <cstring>

bool NicknameStore::FindLongestPrefix(const char* text, size_t length, NicknameDefinition* out) const {
    const Nickname* best = nullptr;
    size_t bestLength = 0;
    for (const auto& [name, nickname] : entries_) {
        const size_t k = name.size();
        // An empty name would match any text. The length test must come before memcmp, which reads
        // k bytes of the text.
        if (k == 0 || k > length || k <= bestLength) continue;
        if (std::memcmp(name.data(), text, k) != 0) continue;
        best = &nickname;
        bestLength = k;
    }
    // Without a match, out is left as it was.
    if (best && out) *out = best->definition;
    return best != nullptr;
}

const Nickname* NicknameStore::Find(const std::string& name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

bool NicknameStore::Insert(Nickname nickname) {
    std::string name = nickname.definition.name;
    return entries_.emplace(std::move(name), std::move(nickname)).second;
}

bool NicknameStore::Erase(const std::string& name) {
    return entries_.erase(name) != 0;
}
