#include "naming/SimpleAssembly.h"

#include <algorithm>
#include <map>

#include "naming/GroupPerception.h"
#include "naming/NodeTexts.h"

namespace tavlex {

namespace {

bool IsPlainPrefix(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < 'a' || c > 'z') return false;
    return true;
}

// The prefix text of a prefix-only group ("%chloro" → "chloro").
bool GroupPrefix(const GroupRecord& g, std::string& text) {
    const std::string_view entry = GroupName(g);
    if (entry.empty() || entry[0] != '%') return false;
    text = entry.substr(1);
    return IsPlainPrefix(text);
}

// The unbranched acyclic carbon chain that starts at first (bonded to the
// parent atom) and runs away from it, or false.
bool AlkylChain(int first, const AtomSet& taken, ChainCandidate& chain) {
    const EngineState& s = Engine();
    int previous = 0, atom = first;
    while (atom) {
        if (s.AtomElement[size_t(atom)] != 6 || s.RingAtoms.Has(atom) ||
            chain.atoms.Size() >= size_t(kMaxChain))
            return false;
        chain.atoms.Push(uint8_t(atom));
        int next = 0;
        for (int b = 1; b <= s.AtomCount; ++b) {
            if (b == previous || b == atom || !Bond(atom, b) || (atom == first && taken.Has(b))) continue;
            if (next || taken.Has(b)) return false; // a branch, or a second bond into the parent
            next = b;
        }
        if (next) chain.bondCodes.Push(Bond(atom, next));
        previous = atom;
        atom = next;
    }
    return true;
}

bool AlkylPrefix(int first, const AtomSet& taken, std::string& text) {
    ChainCandidate chain;
    if (!AlkylChain(first, taken, chain)) return false;
    NameString out;
    uint8_t flags = 0;
    ChainNodeText(chain, "AB", 1, out, uint8_t(first), flags);
    text = out.Str();
    if (!text.empty() && static_cast<unsigned char>(text[0]) == 0xFC) text.erase(0, 1);
    return IsPlainPrefix(text);
}

// Sorting key of a prefix: its text; equal texts are one prefix.
struct PrefixGroup {
    std::string text;
    std::vector<int> locants;
};

std::vector<PrefixGroup> GroupPrefixes(const std::vector<SubstituentPrefix>& prefixes,
                                       const std::vector<int>& locants) {
    std::map<std::string, std::vector<int>> byText;
    for (size_t i = 0; i < prefixes.size(); ++i)
        byText[prefixes[i].text].push_back(locants.empty() ? 0 : locants[i]);
    std::vector<PrefixGroup> groups;
    for (auto& [text, l] : byText) {
        std::sort(l.begin(), l.end());
        groups.push_back({text, l});
    }
    return groups; // std::map keeps them in alphabetical order
}

} // namespace

bool CollectSimpleSubstituents(const AtomSet& parentAtoms, const GroupRecord* principal,
                               std::vector<SubstituentPrefix>& out) {
    const EngineState& s = Engine();
    AtomSet covered = parentAtoms;
    if (principal)
        for (int k = 0; k < principal->atomCount; ++k)
            covered.Add(principal->atoms[size_t(k)]);
    for (const GroupRecord* g = s.GroupList; g; g = g->next) {
        if (g == principal) continue;
        SubstituentPrefix p;
        if (g->groupClass != 0 || !GroupPrefix(*g, p.text) || !parentAtoms.Has(g->parentAtom)) return false;
        p.parentAtom = g->parentAtom;
        for (int k = 0; k < g->atomCount; ++k) {
            const int a = g->atoms[size_t(k)];
            if (parentAtoms.Has(a) || covered.Has(a)) return false;
            covered.Add(a);
        }
        out.push_back(p);
    }
    for (int a = 1; a <= s.AtomCount; ++a) {
        if (covered.Has(a)) continue;
        int parentAtom = 0;
        for (int b = 1; b <= s.AtomCount; ++b)
            if (Bond(a, b) && parentAtoms.Has(b)) {
                if (parentAtom || Bond(a, b) != 1) return false;
                parentAtom = b;
            }
        if (!parentAtom) continue; // reached from its first carbon
        SubstituentPrefix p;
        p.parentAtom = uint8_t(parentAtom);
        if (!AlkylPrefix(a, parentAtoms, p.text)) return false;
        ChainCandidate chain;
        AlkylChain(a, parentAtoms, chain);
        for (size_t i = 0; i < chain.atoms.Size(); ++i)
            covered.Add(chain.atoms[i]);
        out.push_back(p);
    }
    for (int a = 1; a <= s.AtomCount; ++a)
        if (!covered.Has(a)) return false;
    return true;
}

std::string PrefixBlock(const std::vector<SubstituentPrefix>& prefixes, const std::vector<int>& locants) {
    const EngineState& s = Engine();
    std::string block;
    for (const PrefixGroup& g : GroupPrefixes(prefixes, locants)) {
        if (!locants.empty()) {
            for (size_t i = 0; i < g.locants.size(); ++i)
                block += (i ? "," : "") + std::to_string(g.locants[i]);
            block += '-';
        }
        if (g.locants.size() >= 2 && g.locants.size() <= size_t(kMaxChain))
            block += s.NumeralPrefix[g.locants.size()].View();
        block += g.text + "-";
    }
    return block;
}

size_t ChooseLowestNumbering(const std::vector<SubstituentPrefix>& prefixes,
                             const std::vector<std::vector<int>>& numberings) {
    auto sortedSet = [](std::vector<int> l) {
        std::sort(l.begin(), l.end());
        return l;
    };
    // Prefix indexes in alphabetical order of their texts.
    std::vector<size_t> order(prefixes.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return prefixes[a].text < prefixes[b].text; });
    auto alphabetical = [&](const std::vector<int>& l) {
        std::vector<int> out;
        for (size_t i : order)
            out.push_back(l[i]);
        return out;
    };
    size_t best = 0;
    for (size_t k = 1; k < numberings.size(); ++k) {
        const auto a = sortedSet(numberings[k]), b = sortedSet(numberings[best]);
        if (a < b || (a == b && alphabetical(numberings[k]) < alphabetical(numberings[best]))) best = k;
    }
    return best;
}

} // namespace tavlex
