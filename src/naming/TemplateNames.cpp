// Template names: dictionary names of fused-looking systems that name one
// part of the system themselves and leave a marked place for a component (a
// monocycle or a von Baeyer system) named by its own nomenclature. The
// template's marker splits the component records off the fused record; each
// named component is then merged back: its locants into the template's
// numbering, its hydro descriptor into the template's, its name into the
// marked place, and the substituent ending of a template used as a prefix.
#include <algorithm>
#include <string>

#include "naming/FusedRings.h"
#include "naming/LocantServices.h"
#include "naming/RingClassification.h"

namespace tavlex {

namespace {

constexpr uint8_t kHydroMark = 0xF8;
constexpr uint8_t kBracketedPrefixMark = 0xFB;
constexpr uint8_t kRingPrefixMark = 0xFC;
constexpr uint8_t kNoComponent = 0xFF;
constexpr int32_t kTemplateInAssembly = 262;
constexpr uint8_t kPrimeLetter = '"';

constexpr TemplateMarker kTemplateMarkers[] = {
    {'+', 0, kSmallHeteroMonocycle, kNoComponent},
    {'\\', 1, kLargeHeteroMonocycle, kNoComponent},
    {0x7C, 2, kCarbocycle, kNoComponent},
    {'$', 3, kBridgedBicycle, kNoComponent},
    {'_', 4, kBridgedHeteroBicycle, kNoComponent},
    {'"', 5, kBridgedBicycle, kSmallHeteroMonocycle},
    {kHydroMark, 8, kBridgedBicycle, kCarbocycle},
    {'^', 9, kBridgedHeteroBicycle, kCarbocycle},
};

// The character that marks a component's place in the template text.
struct ComponentMark {
    uint8_t ringClass, mark;
};
constexpr ComponentMark kComponentMarks[] = {
    {kCarbocycle, 0x7C}, {kBridgedBicycle, '$'}, {kBridgedHeteroBicycle, '_'},
    {kSmallHeteroMonocycle, '+'}, {kLargeHeteroMonocycle, '\\'},
};

const TemplateMarker* MarkerOf(uint8_t last) {
    for (const TemplateMarker& m : kTemplateMarkers)
        if (m.mark == last) return &m;
    return nullptr;
}

// The component record: the anchor first, then the atoms of the set in
// ascending order, with the fused record's pattern atoms among them and the
// bond counts over them.
RingParent BuildComponentRecord(const RingParent& fused, uint8_t ringClass, const AtomSet& set, int anchor,
                                bool unprimed) {
    const EngineState& s = Engine();
    RingParent c;
    c.ringClass = ringClass;
    c.system = fused.system;
    c.assemblyFlag = fused.assemblyFlag;
    c.atomList.Push(uint8_t(anchor));
    for (int a = 1; a <= kMaxAtoms; ++a)
        if (set.Has(a) && a != anchor) c.atomList.Push(uint8_t(a));
    const AtomSet atoms = AtomSetOf(c.atomList);
    for (int a = 1; a <= kMaxAtoms; ++a)
        if (fused.atoms.Has(a) && atoms.Has(a)) c.atoms.Add(a);
    BondCounts counts{};
    CountBondOrders(atoms, counts);
    c.singleBonds = uint8_t(counts[1]);
    c.doubleBonds = uint8_t(counts[2]);
    c.tripleBonds = uint8_t(counts[3]);
    c.alternatives = unprimed ? 1 : 0;
    if (ringClass == kSmallHeteroMonocycle || ringClass == kLargeHeteroMonocycle) {
        // The counts of the replacement elements, in their table's order.
        for (int e = 1; e <= 19; ++e) {
            int count = 0;
            for (size_t i = 0; i < c.atomList.Size(); ++i)
                count += s.AtomElement[c.atomList[i]] == s.ReplacementElement[size_t(e)];
            c.name.Push(uint8_t(count));
        }
    } else if (ringClass != kCarbocycle) {
        c.name.Clear();
    }
    return c;
}

void ClearFusedParentList() {
    EngineState& s = Engine();
    while (RingParent* r = s.FusedParentList) {
        s.FusedParentList = r->next;
        delete r;
    }
}

// The part of a hydro descriptor between its first and second 0xF8, or
// before the first when before is set; empty without the marks.
std::string DescriptorPart(const std::string& text, bool before) {
    const size_t first = text.find(char(kHydroMark));
    if (first == std::string::npos) return {};
    if (before) return text.substr(1, first - 1);
    const size_t second = text.find(char(kHydroMark), first + 1);
    return second == std::string::npos ? std::string{} : text.substr(first + 1, second - first - 1);
}

std::string JoinedParts(const std::string& b, const std::string& a) {
    return b.empty() ? a : a.empty() ? b : b + "," + a;
}

} // namespace

const TemplateMarker* ReadTemplateMarker(const RingParent& record) {
    const TemplateMarker* found = record.name.Empty() ? nullptr : MarkerOf(record.name.Back());
    if (!record.secondName.Empty())
        if (const TemplateMarker* second = MarkerOf(record.secondName.Back())) found = second;
    return found;
}

bool SplitTemplateComponents(RingParent& record, const TemplateMarker& marker, bool mainCall, int& anchor,
                             AtomSet& excludedSet) {
    EngineState& s = Engine();
    if (!mainCall) {
        Fail(kTemplateInAssembly);
        return false;
    }
    s.FusedResultKind = marker.kind;
    for (NamePart* text : {&record.name, &record.secondName})
        if (!text->Empty() && text->Back() != ']') text->PopBack();
    if (marker.kind == 5) {
        record.doubleBonds = 0;
        for (NamePart* text : {&record.name, &record.secondName}) {
            if (text->Empty()) continue;
            text->Insert(0, kHydroMark);
            text->Insert(0, kHydroMark);
            text->Insert(0, 0);
        }
    }
    AtomSet numbering = AtomSetOf(record.atomList), component;
    for (int a = 1; a <= kMaxAtoms; ++a)
        if (record.junctionAtoms.Has(a) && numbering.Has(a)) {
            numbering.Remove(a);
            component.Add(a);
        }
    const auto bondedToComponent = [&](int a) {
        for (int b = 1; b <= kMaxAtoms; ++b)
            if (component.Has(b) && Bond(a, b)) return true;
        return false;
    };
    if (marker.first >= 2) {
        AtomSet oxygens;
        for (int a = 1; a <= kMaxAtoms; ++a)
            if (numbering.Has(a) && s.AtomElement[size_t(a)] == 8 && bondedToComponent(a)) oxygens.Add(a);
        for (int a = 1; a <= kMaxAtoms; ++a)
            if (oxygens.Has(a)) {
                numbering.Remove(a);
                component.Add(a);
            }
    }
    anchor = 0;
    size_t anchorIndex = 0;
    for (size_t i = 0; i < record.atomList.Size(); ++i) {
        const int a = record.atomList[i];
        if (numbering.Has(a) && bondedToComponent(a) && (!anchor || a < anchor)) {
            anchor = a;
            anchorIndex = i;
        }
    }
    if (!anchor || component.EmptyOfAtoms()) {
        Fail(kNotAssignable);
        return false;
    }
    const uint8_t letter = record.numberings[0][anchorIndex].letter;
    bool unprimed = letter != '"' && !(letter >= 'A' && letter <= 'D');
    RingParent first = BuildComponentRecord(record, marker.first, component, anchor, unprimed);
    excludedSet = AtomSetOf(first.atomList);
    for (int a = 1; a <= kMaxAtoms; ++a)
        if (record.junctionAtoms.Has(a)) record.atoms.Add(a);
    ClearFusedParentList();
    s.ComponentRecords.fill(nullptr);
    s.ComponentRecords[1] = AppendRingParent(s.FusedParentList, first);
    if (marker.second == kNoComponent) return true;
    numbering.Remove(anchor);
    unprimed = !unprimed;
    RingParent second = BuildComponentRecord(record, marker.second, numbering, anchor, unprimed);
    s.ComponentRecords[2] = AppendRingParent(s.FusedParentList, second);
    return true;
}

void MergeTemplateComponent(RingParent& component, RingParent& templ, uint8_t prefixValence, uint8_t attachAtom,
                            bool final, bool isParent) {
    // The template numbering of the component atoms is the component's own.
    for (int atom = 1; atom <= kMaxAtoms; ++atom) {
        size_t k = 0, a = 0;
        bool inTemplate = false, inComponent = false;
        for (size_t i = 0; i < component.atomList.Size(); ++i)
            if (component.atomList[i] == atom) inComponent = true;
        for (size_t i = 0; i < templ.atomList.Size() && !inTemplate; ++i)
            if (templ.atomList[i] == atom) {
                k = i;
                inTemplate = true;
            }
        for (size_t i = 0; i < component.atomList.Size(); ++i)
            if (component.numberings[0][i].number == atom) a = i + 1;
        if (!inComponent || !inTemplate || !a) continue;
        templ.numberings[0][k] = LocantPair{uint8_t(a), component.numberings[0][a - 1].letter};
    }
    templ.alternatives = 0;
    templ.ambiguous = 0;
    uint8_t mark = 0;
    for (const ComponentMark& m : kComponentMarks)
        if (m.ringClass == component.ringClass) mark = m.mark;
    if (component.ringClass == kSmallHeteroMonocycle) {
        std::string own = component.name.Str();
        for (NamePart* text : {&templ.name, &templ.secondName})
            if (!text->Empty()) text->Assign(MergeHydroDescriptors(text->Str(), own, component.alternatives != 0,
                                                                 templ.doubleBonds != 0, isParent));
        // The component's name loses its own descriptor.
        const size_t first = own.find(char(kHydroMark));
        const size_t second = first == std::string::npos ? first : own.find(char(kHydroMark), first + 1);
        if (second != std::string::npos) component.name.Assign(own.substr(second + 1));
    }
    if (!mark) return;
    for (NamePart* text : {&templ.name, &templ.secondName}) {
        if (text->Empty()) continue;
        std::string t = text->Str();
        const size_t open = t.find(char(mark));
        const size_t close = open == std::string::npos ? open : t.find(char(mark), open + 1);
        if (close == std::string::npos) continue;
        t = t.substr(0, open) + component.name.Str() + t.substr(close + 1);
        if (t.size() > NamePart::kMax) t.resize(NamePart::kMax);
        text->Assign(t);
        if (!final) continue;
        if (!isParent) AppendTemplateSuffix(*text, prefixValence, attachAtom);
        if ((*text)[0] != kBracketedPrefixMark) text->Insert(0, kRingPrefixMark);
    }
}

namespace {

// The bridgeheads of a von Baeyer component: its atoms bonded to three or
// more of its atoms.
AtomSet ComponentBridgeheads(const RingParent& c) {
    AtomSet heads;
    for (size_t i = 0; i < c.atomList.Size(); ++i) {
        int n = 0;
        for (size_t k = 0; k < c.atomList.Size(); ++k)
            n += k != i && Bond(c.atomList[i], c.atomList[k]) ? 1 : 0;
        if (n >= 3) heads.Add(c.atomList[i]);
    }
    return heads;
}

// One component by its class: a carbocycle numbered from the atom it is
// joined at, a von Baeyer system with that atom as its link atom (as low a
// locant as its own rules allow). False when the class is not named here.
bool NameTemplateComponent(RingParent& c, const PrefixList& prefixes, int anchor) {
    uint8_t firstPart = 1, bond = 1, attachment = 0, partner = 0, start = uint8_t(anchor);
    c.attachmentAtom = uint8_t(anchor);
    // The component's own name cites its own locants; its primes go into
    // the numbering only, for the locants of the template's prefixes.
    const bool primed = c.alternatives != 0;
    c.alternatives = 0;
    switch (c.ringClass) {
    case kCarbocycle:
        NameCarbocycle(c, firstPart, bond, attachment, partner, prefixes, 1, start, 1);
        break;
    case kSmallHeteroMonocycle:
    case kLargeHeteroMonocycle: {
        // Named in its template's form: its hydro descriptor leads the name.
        AtomSet links, saturated, excluded, added;
        links.Add(anchor);
        c.alternatives = primed ? 1 : 0;
        NameHeteroMonocycle(c, firstPart, bond, attachment, partner, prefixes, 1, start, 1, AtomSet{}, links, 0,
                            saturated, excluded, added);
        return !Engine().ErrorFlag && !c.name.Empty();
    }
    case kBridgedBicycle:
    case kBridgedHeteroBicycle:
        c.junctionAtoms = ComponentBridgeheads(c);
        start = 0;
        NameVonBaeyerSystem(c, firstPart, bond, attachment, partner, prefixes, 0, start, 1);
        break;
    default:
        return false;
    }
    if (primed)
        for (size_t i = 0; i < c.atomList.Size(); ++i)
            c.numberings[0][i].letter = kPrimeLetter;
    return !Engine().ErrorFlag && !c.name.Empty();
}

} // namespace

bool NameTemplateComponents(RingParent& templ, const PrefixList& prefixes, bool isParent, uint8_t prefixValence,
                            uint8_t attachAtom, int anchor) {
    EngineState& s = Engine();
    const int count = s.ComponentRecords[2] ? 2 : 1;
    for (int k = 1; k <= count; ++k) {
        RingParent* c = s.ComponentRecords[size_t(k)];
        if (!c || !NameTemplateComponent(*c, prefixes, anchor)) {
            if (!s.ErrorFlag) Fail(kNotAssignable);
            return false;
        }
        MergeTemplateComponent(*c, templ, prefixValence, attachAtom, k == count, isParent);
    }
    return true;
}

std::string MergeHydroDescriptors(const std::string& templ, const std::string& component, bool componentLast,
                                  bool templateDoubleBonds, bool isParent) {
    const size_t first = templ.find(char(kHydroMark));
    const size_t second = first == std::string::npos ? first : templ.find(char(kHydroMark), first + 1);
    if (second == std::string::npos || templ.empty()) return templ;
    const std::string rest = templ.substr(second + 1);
    // The text of b comes first in both joined parts.
    const std::string& a = componentLast ? component : templ;
    const std::string& b = componentLast ? templ : component;
    std::string indicated = JoinedParts(DescriptorPart(b, false), DescriptorPart(a, false));
    int count = 0;
    std::string hydroB, hydroA;
    if (!b.empty() && b[0]) {
        hydroB = DescriptorPart(b, true);
        count += uint8_t(b[0]);
    }
    if (!a.empty() && a[0]) {
        hydroA = DescriptorPart(a, true);
        count += uint8_t(a[0]);
    }
    const std::string locants = JoinedParts(hydroB, hydroA);
    std::string hydro;
    const EngineState& s = Engine();
    if (!locants.empty() && count > 0 && size_t(count) < s.NumeralPrefix.size()) {
        if (templateDoubleBonds) {
            hydro = locants + "-" + s.NumeralPrefix[size_t(count)].Str() + "hydro-";
            if (!indicated.empty()) indicated += "-";
        } else {
            indicated.clear();
            hydro = s.NumeralPrefix[size_t(count)].Str() + "hydro-";
        }
    } else if (!indicated.empty()) {
        indicated += "-";
    }
    std::string out = hydro + indicated + rest;
    if (!isParent && (!hydro.empty() || !indicated.empty())) out.insert(out.begin(), char(kBracketedPrefixMark));
    return out;
}

void AppendTemplateSuffix(NamePart& text, uint8_t prefixValence, uint8_t attachAtom) {
    // The final "e" goes, also before a closing bracket; the locant is
    // cited even when it is 1.
    if (text.Size() >= 2 && text.Back() == ']' && text[text.Size() - 2] == 'e') text.Erase(text.Size() - 2);
    AppendLocantYl(text, prefixValence, attachAtom);
}

} // namespace tavlex
