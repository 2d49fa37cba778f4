// Ring systems named from the ring entries of the naming dictionary: the
// first pattern of the entry that maps onto the system gives its name and its
// locants; further mappings of the same pattern give the alternative
// numberings.
#include <algorithm>
#include <vector>

#include "naming/FusedRings.h"
#include "naming/LocantServices.h"
#include "naming/NamingDictionary.h"
#include "naming/PathServices.h"
#include "naming/RingClassification.h"

namespace tavlex {

namespace {

bool IsAttachmentKind(uint8_t kind) {
    return kind >= 6 && kind <= 15;
}

// Pattern marks of attachment atoms: the code in the element field.
constexpr uint8_t kFirstSetMark = 2;
constexpr uint8_t kSecondSetMark = 3;
constexpr uint8_t kSpecialMark = 5;

struct Mapping {
    AtomText atoms;                   // ring-system atoms in pattern order
    std::vector<LocantPair> locants;  // one per listed atom
    AtomSet first, second, special;   // marked atoms
};

// The engine atom matched at pattern position p, 0 when none.
int ImageAtom(int p) {
    const EngineState& s = Engine();
    const int t = s.Pattern.image[size_t(p)];
    return t ? s.Target.atom[size_t(t)] : 0;
}

// The mark of an attachment position on the image of its parent: 2 the
// first set, 3 the second, 5 the first and the special set.
void MarkParent(const PatternAtom& pa, Mapping& m) {
    const int marked = ImageAtom(pa.parent);
    if (!marked) return;
    if (pa.element == kFirstSetMark || pa.element == kSpecialMark) m.first.Add(marked);
    if (pa.element == kSecondSetMark) m.second.Add(marked);
    if (pa.element == kSpecialMark) m.special.Add(marked);
    if (!m.first.EmptyOfAtoms()) m.first.Add(255);
}

// The ring-system atoms of the current mapping with their locants, and the
// atoms that the pattern's attachments mark. False when an atom outside the
// system is not as the pattern describes it, or when the mapping does not
// cover the whole system (a pattern that strays from the ring system names
// nothing).
bool MapRingPatternLocants(const AtomSet& system, int systemSize, Mapping& m) {
    const EngineState& s = Engine();
    const PatternWork& w = s.Pattern;
    m.atoms.Clear();
    m.locants.clear();
    for (int p = 1; p <= w.atomCount; ++p) {
        const int atom = ImageAtom(p);
        const PatternAtom& pa = w.atoms[size_t(p)];
        // An optional attachment that found nothing outside marks its parent
        // all the same: a bridge atom that bears no substituent is marked as
        // one that bears one.
        if (!atom && IsAttachmentKind(pa.kind) && pa.parent) MarkParent(pa, m);
        if (!atom) continue;
        if (system.Has(atom)) {
            m.atoms.Push(uint8_t(atom));
            LocantPair pair{pa.locant[0], pa.locant[1]};
            if (pair.letter == ' ') pair.letter = kFusedBlankLetter;
            m.locants.push_back(pair);
            continue;
        }
        if (IsAttachmentKind(pa.kind)) {
            MarkParent(pa, m);
            continue;
        }
        const int t = w.image[size_t(p)];
        if ((s.Target.unsaturation[size_t(t)] & 0x7F) != pa.unsaturation) return false;
    }
    return int(m.atoms.Size()) == systemSize;
}

// Bridge choice of an entry that marks a bridge (the special set) which the
// pattern cannot tell from an equal path of the system: among the paths
// between the first two bridgeheads the one the name cites as its bridge
// is chosen by its double bonds; when the pattern put the bridge on another
// path, the marks and the locants move to the chosen one.
struct BridgePath {
    AtomText atoms;
    bool doubleAtEnd = false;
    int doubleBonds = 0;
};

int IndexInMapping(const Mapping& m, int atom) {
    for (size_t i = 0; i < m.atoms.Size(); ++i)
        if (m.atoms[i] == atom) return int(i);
    return -1;
}

bool HoldsAll(const AtomText& path, const AtomSet& set) {
    const AtomSet on = AtomSetOf(path);
    for (int a = 1; a <= kMaxAtoms; ++a)
        if (set.Has(a) && !on.Has(a)) return false;
    return true;
}

bool SameAtoms(const AtomText& path, const AtomSet& set) {
    const AtomSet on = AtomSetOf(path);
    for (int a = 1; a <= kMaxAtoms; ++a)
        if (set.Has(a) != on.Has(a)) return false;
    return true;
}

bool MeetsSet(const AtomText& path, const AtomSet& set) {
    for (size_t i = 0; i < path.Size(); ++i)
        if (set.Has(path[i])) return true;
    return false;
}

// The path from head through its neighbour to other: the bonds from head to
// its other neighbours are cut while the shortest path is found.
BridgePath PathThrough(int head, int through, int other, const std::vector<int>& neighbours) {
    std::vector<std::pair<int, uint8_t>> cut;
    for (int n : neighbours)
        if (n != through) {
            cut.emplace_back(n, Bond(head, n));
            SetBond(head, n, 0);
        }
    BridgePath p;
    ShortestPath(head, other, p.atoms);
    for (const auto& [n, code] : cut)
        SetBond(head, n, code);
    const size_t size = p.atoms.Size();
    for (size_t i = 1; i < size; ++i)
        if (Bond(p.atoms[i - 1], p.atoms[i]) == 2) {
            ++p.doubleBonds;
            if (i == 1 || i == size - 1) p.doubleAtEnd = true;
        }
    return p;
}

// The index of the path the name cites as the bridge, -1 when none.
int ChooseBridgePath(const std::vector<BridgePath>& paths, const AtomSet& special) {
    int chosen = -1;
    for (size_t i = 0; i < paths.size() && chosen < 0; ++i)
        if (paths[i].atoms.Size() > 1 && special.Has(paths[i].atoms[1])) chosen = int(i);
    if (paths.size() == 2) {
        const BridgePath &a = paths[0], &b = paths[1];
        if (a.doubleAtEnd == b.doubleAtEnd) {
            if (a.doubleBonds != b.doubleBonds) chosen = a.doubleBonds < b.doubleBonds ? 0 : 1;
        } else {
            chosen = a.doubleAtEnd ? 1 : 0;
        }
    } else if (paths.size() == 3) {
        int fewest = paths[0].doubleBonds;
        bool same = true;
        for (const BridgePath& p : paths) {
            same = same && p.doubleBonds == paths[0].doubleBonds;
            fewest = std::min(fewest, p.doubleBonds);
        }
        if (!same)
            for (size_t i = 0; i < paths.size(); ++i)
                if (paths[i].doubleBonds == fewest) chosen = int(i);
    }
    return chosen;
}

// Settles the bridge of a mapping whose special set is not empty; the atoms
// of the chosen path are kept for the comparison of the alternatives.
void ChooseBridge(const AtomSet& system, Mapping& m, AtomText& chosenPath) {
    chosenPath.Clear();
    AtomSet branch;
    BranchAtoms(branch, system);
    std::vector<int> heads;
    for (size_t i = 0; i < m.atoms.Size() && heads.size() < 2; ++i) {
        const int a = m.atoms[i];
        if (!branch.Has(a)) continue;
        bool bonded = false;
        for (int b = 1; b <= kMaxAtoms && !bonded; ++b)
            bonded = m.special.Has(b) && Bond(a, b);
        if (bonded) heads.push_back(a);
    }
    if (heads.size() < 2) return;
    std::vector<int> neighbours;
    for (size_t i = 0; i < m.atoms.Size(); ++i)
        if (Bond(heads[0], m.atoms[i])) neighbours.push_back(m.atoms[i]);
    std::vector<BridgePath> paths;
    for (int n : neighbours) {
        BridgePath p = PathThrough(heads[0], n, heads[1], neighbours);
        if (p.atoms.Size() >= 2) paths.push_back(p);
    }
    // A path made of the branch atoms that remain without the bridge runs
    // through the rest of the system, not beside the bridge.
    AtomSet rest = system;
    for (int a = 1; a <= kMaxAtoms; ++a)
        if (m.special.Has(a)) rest.Remove(a);
    AtomSet restBranch;
    BranchAtoms(restBranch, rest);
    if (!restBranch.EmptyOfAtoms()) {
        const auto equal = [&](const BridgePath& p) { return SameAtoms(p.atoms, restBranch); };
        const bool anyEqual = std::any_of(paths.begin(), paths.end(), equal);
        paths.erase(std::remove_if(paths.begin(), paths.end(),
                                   [&](const BridgePath& p) {
                                       return anyEqual ? equal(p) : HoldsAll(p.atoms, restBranch);
                                   }),
                    paths.end());
    }
    if (paths.size() == 3) {
        const auto marked = std::find_if(paths.begin(), paths.end(),
                                         [&](const BridgePath& p) { return MeetsSet(p.atoms, m.special); });
        if (marked != paths.end()) {
            const BridgePath model = *marked;
            const auto unlike = [&](const BridgePath& p) {
                if (p.atoms.Size() != model.atoms.Size()) return true;
                for (size_t i = 0; i < p.atoms.Size(); ++i)
                    if (Engine().AtomElement[p.atoms[i]] != Engine().AtomElement[model.atoms[i]]) return true;
                return false;
            };
            paths.erase(std::remove_if(paths.begin(), paths.end(), unlike), paths.end());
        }
    }
    const int chosen = ChooseBridgePath(paths, m.special);
    if (chosen < 0) return;
    const BridgePath& bridge = paths[size_t(chosen)];
    chosenPath = bridge.atoms;
    if (MeetsSet(bridge.atoms, m.special)) return;
    // The pattern put the bridge on another path: the marks and the locants
    // of the inner atoms move to the chosen one.
    for (int a = 1; a <= kMaxAtoms; ++a)
        if (m.special.Has(a)) m.first.Remove(a);
    for (size_t i = 1; i + 1 < bridge.atoms.Size(); ++i)
        m.first.Add(bridge.atoms[i]);
    const BridgePath* other = nullptr;
    for (size_t i = 0; i < paths.size() && !other; ++i)
        if (int(i) != chosen && paths[i].atoms.Size() > 2) other = &paths[i];
    if (!other) return;
    for (size_t i = 1; i + 1 < bridge.atoms.Size() && i + 1 < other->atoms.Size(); ++i) {
        const int x = IndexInMapping(m, bridge.atoms[i]), y = IndexInMapping(m, other->atoms[i]);
        if (x >= 0 && y >= 0) std::swap(m.locants[size_t(x)], m.locants[size_t(y)]);
    }
}

// The locant numbers a numbering gives the atoms of the path, as a set.
std::vector<int> PathLocantNumbers(const Mapping& m, const std::vector<LocantPair>& locants,
                                   const AtomText& path) {
    std::vector<int> out;
    for (size_t i = 0; i < path.Size(); ++i) {
        const int k = IndexInMapping(m, path[i]);
        if (k >= 0) out.push_back(locants[size_t(k)].number);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The locant table of a further mapping, by the positions of the first
// mapping's atom list.
bool AlternativeTable(const Mapping& first, const Mapping& other, NumberingTable& table) {
    table = NumberingTable{};
    for (size_t i = 0; i < first.atoms.Size(); ++i) {
        size_t k = 0;
        while (k < other.atoms.Size() && other.atoms[k] != first.atoms[i])
            ++k;
        if (k == other.atoms.Size()) return false;
        table[i] = other.locants[k];
    }
    return true;
}

// The record's numbering from its first mapping and, when the record asks
// for them, the alternatives of the remaining mappings.
void FillNumberings(RingParent& work, const Mapping& first, int scan, const AtomSet& system, int systemSize,
                    const AtomText& bridge) {
    for (size_t i = 0; i < first.atoms.Size(); ++i) {
        work.atomList.Push(first.atoms[i]);
        work.numberings[0][i] = first.locants[i];
    }
    if (!work.alternatives) return;
    AtomSet allowed;
    for (size_t i = 0; i < first.atoms.Size(); ++i)
        allowed.Add(first.atoms[i]);
    size_t slot = 1;
    while (slot < size_t(kNumberings) - 1 && MatchRingPattern(scan, 0, allowed)) {
        Mapping other;
        if (!MapRingPatternLocants(system, systemSize, other)) continue;
        // Each mapping settles its own bridge: the matcher gives one mapping
        // for each first atom, which may have put the bridge on the other path.
        if (!bridge.Empty() && !other.special.EmptyOfAtoms()) {
            AtomText otherBridge;
            ChooseBridge(system, other, otherBridge);
        }
        NumberingTable table;
        if (!AlternativeTable(first, other, table)) continue;
        // With a chosen bridge, a numbering that moves the bridge's locants
        // onto another path names another structure.
        if (!bridge.Empty()) {
            const std::vector<LocantPair> locants(table.begin(), table.begin() + first.atoms.Size());
            if (PathLocantNumbers(first, locants, bridge) != PathLocantNumbers(first, first.locants, bridge))
                continue;
        }
        work.numberings[slot++] = table;
    }
}

// Atoms of other ring systems: those bonded to the system (near) and the
// rest (far); the first pattern atom maps onto neither.
void SplitOtherRingAtoms(const AtomSet& system) {
    EngineState& s = Engine();
    s.FarRingAtoms.Clear();
    s.NearRingAtoms.Clear();
    for (int a = 1; a <= s.AtomCount; ++a) {
        if (!s.RingAtoms.Has(a) || system.Has(a)) continue;
        bool near = false;
        for (int b = 1; b <= s.AtomCount && !near; ++b)
            near = system.Has(b) && Bond(a, b);
        (near ? s.NearRingAtoms : s.FarRingAtoms).Add(a);
    }
}

// A template whose component is a hetero-bridged bicycle marks its place
// with "_" and ends in "_" or "^": such a text has no second name.
bool MarksHeteroBridgedComponent(const NamePart& text) {
    return text.Size() > 2 && (text.Back() == '_' || text.Back() == '^');
}

void SplitName(RingParent& work, const NamePart& text) {
    EngineState& s = Engine();
    work.name.Clear();
    work.secondName.Clear();
    bool second = false;
    const bool whole = MarksHeteroBridgedComponent(text);
    for (size_t k = 2; k < text.Size(); ++k) {
        if (!second && !whole && text[k] == '_') {
            second = true;
            continue;
        }
        (second ? work.secondName : work.name).Push(text[k]);
    }
    if (second) s.SecondNameWanted = 1;
}

bool PrimedLetter(uint8_t letter) {
    return letter == '"' || (letter >= 'A' && letter <= 'D');
}

// The component atoms of a template entry: the atoms whose locants are
// primed otherwise than the first pattern atom's (the atom the component
// is joined at), unless the pattern marks them itself.
void MarkTemplateComponentAtoms(RingParent& work) {
    if (!ReadTemplateMarker(work) || !work.junctionAtoms.EmptyOfAtoms() || work.atomList.Empty()) return;
    const bool primed = PrimedLetter(work.numberings[0][0].letter);
    for (size_t i = 0; i < work.atomList.Size(); ++i)
        if (PrimedLetter(work.numberings[0][i].letter) != primed) work.junctionAtoms.Add(work.atomList[i]);
}

constexpr uint8_t kReplacementFrameMark = 0xFB;
constexpr uint8_t kReplacementFrameEnd = 'T';
constexpr uint8_t kLambdaMark = 0xE0;
constexpr size_t kMaxNameText = 200;

// The last record of the list and the one before it (nullptr when none).
RingParent* LastRingParent(RingParent* list, RingParent** before) {
    *before = nullptr;
    if (!list) return nullptr;
    while (list->next) {
        *before = list;
        list = list->next;
    }
    return list;
}

void DropLastRingParent(RingParent*& list) {
    RingParent* before = nullptr;
    RingParent* last = LastRingParent(list, &before);
    if (!last) return;
    (before ? before->next : list) = nullptr;
    delete last;
}

// A skeleton name that names part of a larger whole (a template, a name with
// a hydro descriptor) or that the entry marks atoms for takes no prefixes.
bool AdmitsReplacementPrefixes(const RingParent& r) {
    if (!r.atoms.EmptyOfAtoms() || r.atoms.Has(255) || r.name.Empty()) return false;
    const uint8_t last = r.name.Back();
    for (uint8_t c : {uint8_t('"'), uint8_t('$'), uint8_t('+'), uint8_t('\\'), uint8_t('^'), uint8_t('_'),
                      uint8_t('|'), uint8_t(0xF8)})
        if (last == c) return false;
    return true;
}

// The prefix text without its first lambda designation (the mark and the
// three characters after it).
NamePart PrefixFrameText(const RingParent& r) {
    NamePart prefixes = BuildReplacementPrefixes(r);
    const std::string_view v = prefixes.View();
    const size_t lambda = v.find(char(kLambdaMark));
    if (lambda != std::string_view::npos) prefixes.Erase(lambda, std::min<size_t>(4, v.size() - lambda));
    return prefixes;
}

void FrameName(NamePart& name, const NamePart& prefixes) {
    if (name.Empty()) return;
    NamePart framed;
    framed.Push(kReplacementFrameMark);
    framed.Append(prefixes.View());
    framed.Push(kReplacementFrameEnd);
    framed.Append(name.View());
    framed.Truncate(kMaxNameText);
    name = framed;
}

// The numbering chosen by the heteroatoms, the class of a dictionary fused
// system and the replacement frame in front of the names of the list's last
// record, which replaces the one before it when merge is set.
void FrameLastRecordWithPrefixes(bool merge) {
    EngineState& s = Engine();
    RingParent* before = nullptr;
    RingParent* last = LastRingParent(s.RingParentList, &before);
    if (!last) return;
    if (last->alternatives) {
        AtomSet senior, hetero, scratch;
        HeteroAtomSets(last->atomList, senior, hetero);
        ChooseNumbering(*last, scratch, hetero);
    }
    last->ringClass = kDictionaryFused;
    const NamePart prefixes = PrefixFrameText(*last);
    FrameName(last->name, prefixes);
    FrameName(last->secondName, prefixes);
    if (merge && before) {
        RingParent* keep = before->next;
        *before = *last;
        before->next = nullptr;
        delete keep;
    }
}

} // namespace

bool NameRingSystemByReplacement(const RingSystemDescriptor& descriptor, bool separate) {
    EngineState& s = Engine();
    if (descriptor.system < 1 || descriptor.system > kMaxRings || !s.RingSystems[descriptor.system]) return false;
    RingSystemKey skeleton = descriptor.key;
    skeleton.bytes[2] = skeleton.bytes[1];
    for (size_t k = 3; k < skeleton.bytes.size(); ++k)
        skeleton.bytes[k] = 0;
    const AtomSet system = s.RingSystems[descriptor.system]->first;
    const auto elements = s.AtomElement;
    for (int a = 1; a <= s.AtomCount; ++a)
        if (system.Has(a)) s.AtomElement[size_t(a)] = 6;
    const uint8_t secondWanted = s.SecondNameWanted;
    int32_t entryEnd = 0;
    const bool named = LookupDictionaryEntry(skeleton, entryEnd) && NameRingSystemFromDictionary(descriptor, entryEnd);
    s.AtomElement = elements;
    if (!named) return false;
    RingParent* before = nullptr;
    if (!AdmitsReplacementPrefixes(*LastRingParent(s.RingParentList, &before))) {
        DropLastRingParent(s.RingParentList);
        s.SecondNameWanted = secondWanted;
        return false;
    }
    s.ReplacementNamed = 1;
    s.ErrorCode = 0;
    FrameLastRecordWithPrefixes(!separate && !s.FusedParentList);
    return true;
}

bool NameRingSystemFromDictionary(const RingSystemDescriptor& descriptor, int32_t entryEnd) {
    EngineState& s = Engine();
    if (descriptor.system < 1 || descriptor.system > kMaxRings || !s.RingSystems[descriptor.system]) return false;
    const AtomSet system = s.RingSystems[descriptor.system]->first;
    int systemSize = 0;
    for (int a = 1; a <= s.AtomCount; ++a)
        systemSize += system.Has(a);
    AtomSet all;
    for (int a = 1; a <= s.AtomCount; ++a)
        all.Add(a);
    BuildTargetGraph(all);
    SplitOtherRingAtoms(system);
    const AtomSet none;
    NamePart text;
    while (s.DictionaryPosition < entryEnd) {
        if (!ReadPatternRecord(text, s.DictionaryPosition, entryEnd)) return false;
        int scan = s.Target.count;
        Mapping first;
        bool mapped = false;
        while (!mapped && MatchRingPattern(scan, 1, none))
            mapped = MapRingPatternLocants(system, systemSize, first);
        if (!mapped) continue;
        AtomText bridge;
        if (!first.special.EmptyOfAtoms()) ChooseBridge(system, first, bridge);
        RingParent work;
        work.system = descriptor.system;
        work.alternatives = text[0] != 0 ? 1 : 0;
        work.mancude = text[1];
        work.atoms = first.first;
        work.junctionAtoms = first.second;
        work.ringClass = kDictionaryFused;
        if (system.Has(s.ChargedAtom)) work.chargedAtom = s.ChargedAtom;
        BondCounts counts{};
        CountBondOrders(system, counts);
        work.singleBonds = uint8_t(counts[1]);
        work.doubleBonds = uint8_t(counts[2]);
        work.tripleBonds = uint8_t(counts[3]);
        FillNumberings(work, first, scan, system, systemSize, bridge);
        SplitName(work, text);
        MarkTemplateComponentAtoms(work);
        AppendRingParent(s.RingParentList, work);
        return true;
    }
    return false;
}

} // namespace tavlex
