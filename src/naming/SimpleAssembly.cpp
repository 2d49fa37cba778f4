#include "naming/SimpleAssembly.h"

#include <algorithm>
#include <map>

#include "naming/GroupPerception.h"
#include "naming/NameAssembly.h"
#include "naming/NodeTexts.h"
#include "naming/RetainedSubstituentNames.h"
#include "naming/StereoDescriptors.h"

namespace tavlex {

namespace {

bool IsPlainPrefix(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < 'a' || c > 'z') return false;
    return true;
}

// Alphabetical order of prefixes: on their letters alone, so that an
// enclosed prefix, "(pyridin-4-yl)", "(2-chloro-ethyl)", stands where its
// first letter puts it (alphanumerical order, IUPAC 2013 P-14.5.2); an italic
// lead ("#TERT<") counts only after the rest, so butyl, sec-butyl and
// tert-butyl follow each other.
std::pair<std::string, std::string> SortKey(const std::string& text) {
    size_t from = 0;
    std::string lead;
    if (!text.empty() && text[0] == '#') {
        const size_t end = text.find('<');
        if (end != std::string::npos) {
            lead = text.substr(0, end);
            from = end + 1;
        }
    }
    std::string letters;
    for (size_t k = from; k < text.size(); ++k)
        if (text[k] >= 'a' && text[k] <= 'z') letters += text[k];
    return {letters, lead + '\x01' + text};
}

bool AlphabeticallyBefore(const std::string& a, const std::string& b) {
    return SortKey(a) < SortKey(b);
}

// The prefix text of a group: its prefix form ("%chloro" → "chloro",
// "ol%hydroxy" → "hydroxy", "amine!amino" → "amino") when that is one plain
// word, the group has no attachments and its atoms are bonded to nothing but
// each other and the parent atom.
bool GroupPrefix(const GroupRecord& g, std::string& text) {
    const EngineState& s = Engine();
    const std::string_view entry = GroupName(g);
    const size_t cut = entry.find_first_of(kGroupSeparators);
    if (cut == std::string_view::npos || g.attachmentCount != 0) return false; // "dimethylamino" is not formed
    text = entry.substr(cut + 1);
    // A group without a prefix form ("phosphonamidous chloride%") is cited
    // only as the principal group.
    if (text.empty() || !IsPlainPrefix(text)) return false;
    // The oxide of a ring nitrogen is cited "oxy", as the name tree cites it
    // ("1-oxy-pyridin-2-yl-amine"): "oxo" would put a double bond on the
    // nitrogen beside the ring's own.
    const int n = g.parentAtom;
    if ((entry == "one%oxo" || entry == "oxide%oxo") && s.AtomElement[size_t(n)] == 7 && s.RingAtoms.Has(n) &&
        !(n == s.ChargedAtom && g.atomCount == 1 && Bond(g.atoms[0], n) == 2))
        text = "oxy";
    AtomSet own;
    for (int k = 0; k < g.atomCount; ++k)
        own.Add(g.atoms[size_t(k)]);
    for (int k = 0; k < g.atomCount; ++k)
        for (int b = 1; b <= s.AtomCount; ++b)
            if (Bond(g.atoms[size_t(k)], b) && !own.Has(b) && b != g.parentAtom) return false;
    return true;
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

// The saturated acyclic carbons reached from first without entering taken.
bool AlkylTree(int first, const AtomSet& taken, AtomSet& tree) {
    const EngineState& s = Engine();
    std::vector<int> todo{first};
    tree.Add(first);
    while (!todo.empty()) {
        const int a = todo.back();
        todo.pop_back();
        if (s.AtomElement[size_t(a)] != 6 || s.RingAtoms.Has(a)) return false;
        for (int b = 1; b <= s.AtomCount; ++b) {
            if (!Bond(a, b) || tree.Has(b) || (a == first && taken.Has(b))) continue;
            if (taken.Has(b) || Bond(a, b) != 1) return false;
            tree.Add(b);
            todo.push_back(b);
        }
    }
    return true;
}

// The longest path from atom through the tree, away from previous.
void LongestPath(int atom, int previous, const AtomSet& tree, std::vector<int>& path) {
    const EngineState& s = Engine();
    std::vector<int> best;
    for (int b = 1; b <= s.AtomCount; ++b) {
        if (b == previous || !tree.Has(b) || !Bond(atom, b)) continue;
        std::vector<int> branch;
        LongestPath(b, atom, tree, branch);
        if (branch.size() > best.size()) best = branch;
    }
    path = {atom};
    path.insert(path.end(), best.begin(), best.end());
}

// The systematic name of a branched alkyl with unbranched branches
// ("1-methyl-ethyl", "2,2-dimethyl-propyl", "1-ethyl-propyl"): its longest
// chain from the attachment carbon.
bool BranchedAlkylText(int first, const AtomSet& taken, std::string& text) {
    AtomSet tree;
    if (!AlkylTree(first, taken, tree)) return false;
    std::vector<int> path;
    LongestPath(first, 0, tree, path);
    ChainCandidate chain;
    AtomSet onChain;
    for (size_t i = 0; i < path.size(); ++i) {
        chain.atoms.Push(uint8_t(path[i]));
        if (i) chain.bondCodes.Push(1);
        onChain.Add(path[i]);
    }
    std::vector<SubstituentPrefix> branches;
    std::vector<int> locants;
    AtomSet onBranch;
    const EngineState& s = Engine();
    for (int a = 1; a <= s.AtomCount; ++a) {
        if (!tree.Has(a) || onChain.Has(a)) continue;
        int at = 0;
        for (size_t i = 0; i < path.size(); ++i)
            if (Bond(a, path[i])) at = int(i + 1);
        if (!at) continue; // further along a branch
        // Unbranched branches only: methyl, ethyl, propyl, butyl.
        ChainCandidate branch;
        if (!AlkylChain(a, onChain, branch) || branch.atoms.Size() > 4) return false;
        for (size_t i = 0; i < branch.atoms.Size(); ++i)
            onBranch.Add(branch.atoms[i]);
        branches.push_back({s.AlkaneStem[branch.atoms.Size()].Str() + "yl", uint8_t(path[size_t(at - 1)])});
        locants.push_back(at);
    }
    for (int a = 1; a <= s.AtomCount; ++a)
        if (tree.Has(a) && !onChain.Has(a) && !onBranch.Has(a)) return false;
    NameString out;
    uint8_t flags = 0;
    ChainNodeText(chain, "AB", 1, out, uint8_t(first), flags);
    text = PrefixBlock(branches, locants) + out.Str();
    return !branches.empty();
}

// A branched alkyl whose systematic name ("1-methyl-ethyl") has a retained
// name ("isopropyl").
bool BranchedAlkylPrefix(int first, const AtomSet& taken, std::string& text) {
    return BranchedAlkylText(first, taken, text) && ApplyRetainedSubstituentName(text);
}

bool AlkylPrefix(int first, const AtomSet& taken, std::string& text) {
    ChainCandidate chain;
    if (!AlkylChain(first, taken, chain)) return BranchedAlkylPrefix(first, taken, text);
    NameString out;
    uint8_t flags = 0;
    ChainNodeText(chain, "AB", 1, out, uint8_t(first), flags);
    text = out.Str();
    if (!text.empty() && static_cast<unsigned char>(text[0]) == 0xFC) text.erase(0, 1);
    return IsPlainPrefix(text);
}

// An acyclic ether oxygen bonded to the parent and to an alkyl substituent
// whose name carries no locants: "methoxy", "isopropoxy", "pentyloxy".
bool AlkoxySubstituent(int oxygen, const AtomSet& taken, std::string& text, AtomSet& covered) {
    const EngineState& s = Engine();
    if (s.AtomElement[size_t(oxygen)] != 8 || s.RingAtoms.Has(oxygen)) return false;
    int carbon = 0, bonds = 0;
    for (int b = 1; b <= s.AtomCount; ++b) {
        if (!Bond(oxygen, b)) continue;
        if (Bond(oxygen, b) != 1) return false;
        ++bonds;
        if (!taken.Has(b)) carbon = b;
    }
    if (bonds != 2 || !carbon) return false;
    AtomSet through = taken, atoms = covered;
    through.Add(oxygen);
    std::string alkyl;
    if (!AlkylSubstituent(carbon, through, alkyl, atoms)) return false;
    if (alkyl.find_first_of("0123456789") != std::string::npos) return false;
    const auto endsWith = [&alkyl](std::string_view end) {
        return alkyl.size() >= end.size() && alkyl.compare(alkyl.size() - end.size(), end.size(), end) == 0;
    };
    if (endsWith("methyl") || endsWith("ethyl") || endsWith("propyl") || endsWith("butyl"))
        text = alkyl.substr(0, alkyl.size() - 2) + "oxy"; // "methoxy", "tert-butoxy"
    else
        text = alkyl + "oxy";
    covered = atoms;
    covered.Add(oxygen);
    return true;
}

// A sulfide sulfur bonded to the parent and to an alkyl substituent whose
// name carries no locants: "methylsulfanyl", "tert-butylsulfanyl".
bool SulfanylPrefix(const GroupRecord& g, const AtomSet& parentAtoms, std::string& text, AtomSet& covered) {
    const EngineState& s = Engine();
    if (GroupName(g) != "%$-\xFCsulfanyl" || !parentAtoms.Has(g.parentAtom) || g.atomCount < 1) return false;
    const int sulfur = g.atoms[0];
    if (s.AtomElement[size_t(sulfur)] != 16 || covered.Has(sulfur)) return false;
    int carbon = 0, bonds = 0;
    for (int b = 1; b <= s.AtomCount; ++b) {
        if (!Bond(sulfur, b)) continue;
        if (Bond(sulfur, b) != 1) return false;
        ++bonds;
        if (b != g.parentAtom) carbon = b;
    }
    if (bonds != 2 || !carbon || parentAtoms.Has(carbon)) return false;
    AtomSet through = parentAtoms, atoms = covered;
    through.Add(sulfur);
    std::string alkyl;
    if (!AlkylSubstituent(carbon, through, alkyl, atoms) || alkyl.find_first_of("0123456789") != std::string::npos)
        return false;
    text = alkyl + "sulfanyl";
    covered = atoms;
    covered.Add(sulfur);
    return true;
}

// A carbon bonded to the parent and otherwise to one kind of halogen only:
// "chloromethyl", "difluoromethyl", "trifluoromethyl".
bool HalogenatedMethyl(int carbon, int parentAtom, std::string& text, AtomSet& covered) {
    const EngineState& s = Engine();
    if (s.AtomElement[size_t(carbon)] != 6 || s.RingAtoms.Has(carbon)) return false;
    std::string halogen;
    int count = 0;
    AtomSet atoms;
    for (const GroupRecord* g = s.GroupList; g; g = g->next) {
        if (g->parentAtom != carbon) continue;
        std::string prefix;
        const std::string_view entry = GroupName(*g);
        if (g->atomCount != 1 || !GroupPrefix(*g, prefix) ||
            (entry != "%fluoro" && entry != "%chloro" && entry != "%bromo" && entry != "%iodo") ||
            (!halogen.empty() && prefix != halogen))
            return false;
        halogen = prefix;
        ++count;
        atoms.Add(g->atoms[0]);
    }
    int bonds = 0;
    for (int b = 1; b <= s.AtomCount; ++b)
        if (Bond(carbon, b)) {
            if (Bond(carbon, b) != 1 || (b != parentAtom && !atoms.Has(b))) return false;
            ++bonds;
        }
    if (count == 0 || count > 3 || bonds != count + 1) return false;
    text = (count > 1 ? std::string(s.NumeralPrefix[size_t(count)].View()) : "") + halogen + "methyl";
    covered.Add(carbon);
    for (int a = 1; a <= s.AtomCount; ++a)
        if (atoms.Has(a)) covered.Add(a);
    return true;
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
    std::stable_sort(groups.begin(), groups.end(),
                     [](const PrefixGroup& a, const PrefixGroup& b) { return AlphabeticallyBefore(a.text, b.text); });
    return groups;
}

} // namespace

bool CollectSimpleSubstituents(const AtomSet& parentAtoms, const GroupRecord* principal,
                               std::vector<SubstituentPrefix>& out, const std::vector<const GroupRecord*>& skip,
                               const AtomSet* elsewhere) {
    const EngineState& s = Engine();
    AtomSet covered = parentAtoms;
    if (elsewhere)
        for (int a = 1; a <= s.AtomCount; ++a)
            if (elsewhere->Has(a)) covered.Add(a);
    if (principal)
        for (int k = 0; k < principal->atomCount; ++k)
            covered.Add(principal->atoms[size_t(k)]);
    for (const GroupRecord* g = s.GroupList; g; g = g->next) {
        // A group on no parent atom (the whole structure's, as a sulfamide
        // is) lies elsewhere when its first atom does.
        if (g == principal || std::find(skip.begin(), skip.end(), g) != skip.end() ||
            (elsewhere && elsewhere->Has(g->parentAtom ? g->parentAtom : g->atoms[0])))
            continue;
        SubstituentPrefix p;
        if (SulfanylPrefix(*g, parentAtoms, p.text, covered)) {
            p.parentAtom = g->parentAtom;
            out.push_back(p);
            continue;
        }
        // An ether oxygen on the parent with its alkyl: "methoxy", "ethoxy",
        // as the oxygen is cited when no group record holds it.
        if (GroupName(*g) == "%$-oxy" && g->atomCount >= 1 && parentAtoms.Has(g->parentAtom) &&
            !covered.Has(g->atoms[0]) && AlkoxySubstituent(g->atoms[0], parentAtoms, p.text, covered)) {
            p.parentAtom = g->parentAtom;
            out.push_back(p);
            continue;
        }
        if (!GroupPrefix(*g, p.text)) return false;
        if (!parentAtoms.Has(g->parentAtom)) continue; // on a halogenated methyl, or refused below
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
        if (!AlkylSubstituent(a, parentAtoms, p.text, covered) && !AlkoxySubstituent(a, parentAtoms, p.text, covered) &&
            !HalogenatedMethyl(a, parentAtom, p.text, covered))
            return false;
        out.push_back(p);
    }
    for (int a = 1; a <= s.AtomCount; ++a)
        if (!covered.Has(a)) return false;
    return true;
}

// True when an atom of the tree is a drawn centre: the prefixes formed here
// cite no descriptors, so such an alkyl (the (R) form of sec-butyl) is left
// to the name tree, which cites it ("4-((R)-sec-butyl)-benzoic acid").
bool HasDrawnCentre(const AtomSet& tree) {
    const EngineState& s = Engine();
    for (int t = 1; t <= s.AtomCount; ++t)
        if (tree.Has(t) && (s.CentreDescriptor[size_t(t)] == 1 || s.CentreDescriptor[size_t(t)] == 2)) return true;
    return false;
}

bool AlkylSubstituent(int first, const AtomSet& taken, std::string& text, AtomSet& covered) {
    if (!AlkylPrefix(first, taken, text)) return false;
    AtomSet tree;
    AlkylTree(first, taken, tree);
    if (HasDrawnCentre(tree)) return false;
    ChainCandidate chain;
    if (AlkylChain(first, taken, chain))
        for (size_t i = 0; i < chain.atoms.Size(); ++i)
            tree.Add(chain.atoms[i]);
    for (int t = 1; t <= Engine().AtomCount; ++t)
        if (tree.Has(t)) covered.Add(t);
    return true;
}

bool AlkylSubstituentWithCentre(int first, const AtomSet& taken, std::string& text, AtomSet& covered) {
    const EngineState& s = Engine();
    AtomSet tree;
    if (!AlkylTree(first, taken, tree)) return false;
    for (int t = 1; t <= s.AtomCount; ++t)
        if (tree.Has(t) && t != first && (s.CentreDescriptor[size_t(t)] == 1 || s.CentreDescriptor[size_t(t)] == 2))
            return false;
    if (s.CentreDescriptor[size_t(first)] != 1 && s.CentreDescriptor[size_t(first)] != 2) return false;
    std::string alkyl;
    if (!AlkylPrefix(first, taken, alkyl) && !BranchedAlkylText(first, taken, alkyl)) return false;
    text = "(" + LocatedCentresBlock({{0, first}}) + alkyl + ")";
    for (int t = 1; t <= s.AtomCount; ++t)
        if (tree.Has(t)) covered.Add(t);
    return true;
}

void UncitePrefixCentres(const std::vector<int>& atoms) {
    EngineState& s = Engine();
    for (int a : atoms) {
        uint8_t& d = s.CentreDescriptor[size_t(a)];
        if (d == 11) d = 1;
        if (d == 22) d = 2;
    }
}

bool SystematicAlkylSubstituent(int first, const AtomSet& taken, std::string& text, AtomSet& covered) {
    AtomSet tree;
    if (!AlkylTree(first, taken, tree) || HasDrawnCentre(tree) || !BranchedAlkylText(first, taken, text)) return false;
    text.erase(std::remove(text.begin(), text.end(), char(0xFC)), text.end());
    text = "(" + text + ")";
    for (int t = 1; t <= Engine().AtomCount; ++t)
        if (tree.Has(t)) covered.Add(t);
    return true;
}

namespace {

// A numeral, or the italic N of a nitrogen locant with its primes.
std::string PrefixLocantText(int locant) {
    if (locant >= 0) return std::to_string(locant);
    return "/" + std::string(size_t(locant - kNitrogenLocant), '\'');
}

} // namespace

std::string PrefixBlock(const std::vector<SubstituentPrefix>& prefixes, const std::vector<int>& locants) {
    const EngineState& s = Engine();
    std::string block;
    for (const PrefixGroup& g : GroupPrefixes(prefixes, locants)) {
        if (!locants.empty()) {
            for (size_t i = 0; i < g.locants.size(); ++i)
                block += (i ? "," : "") + PrefixLocantText(g.locants[i]);
            block += '-';
        }
        if (g.locants.size() >= 2 && g.locants.size() <= size_t(kMaxChain)) {
            // An enclosed prefix is multiplied by "bis", "tris" ("bis-(furan-2-ylmethyl)").
            if (g.text[0] == '(') {
                block += Multiplier(g.locants.size(), true) + "-";
            } else {
                block += s.NumeralPrefix[g.locants.size()].View();
                if (g.text[0] == '#') block += '-'; // "di-tert-butyl"
            }
        }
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
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return AlphabeticallyBefore(prefixes[a].text, prefixes[b].text);
    });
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
