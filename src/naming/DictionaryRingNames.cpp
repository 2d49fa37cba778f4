// Ring systems named from the ring entries of the naming dictionary: the
// first pattern of the entry that maps onto the system gives its name and its
// locants; further mappings of the same pattern give the alternative
// numberings.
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
        if (!atom) continue;
        const PatternAtom& pa = w.atoms[size_t(p)];
        if (system.Has(atom)) {
            m.atoms.Push(uint8_t(atom));
            LocantPair pair{pa.locant[0], pa.locant[1]};
            if (pair.letter == ' ') pair.letter = kFusedBlankLetter;
            m.locants.push_back(pair);
            continue;
        }
        if (IsAttachmentKind(pa.kind)) {
            const int marked = ImageAtom(pa.parent);
            if (pa.element == kFirstSetMark || pa.element == kSpecialMark) m.first.Add(marked);
            if (pa.element == kSecondSetMark) m.second.Add(marked);
            if (pa.element == kSpecialMark) m.special.Add(marked);
            if (!m.first.EmptyOfAtoms()) m.first.Add(255);
            continue;
        }
        const int t = w.image[size_t(p)];
        if ((s.Target.unsaturation[size_t(t)] & 0x7F) != pa.unsaturation) return false;
    }
    return int(m.atoms.Size()) == systemSize;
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
void FillNumberings(RingParent& work, const Mapping& first, int scan, const AtomSet& system, int systemSize) {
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
        if (AlternativeTable(first, other, work.numberings[slot])) ++slot;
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
        FillNumberings(work, first, scan, system, systemSize);
        SplitName(work, text);
        MarkTemplateComponentAtoms(work);
        AppendRingParent(s.RingParentList, work);
        return true;
    }
    return false;
}

} // namespace tavlex
