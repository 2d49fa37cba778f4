#include "naming/NamingCall.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "naming/ComponentAssembly.h"
#include "naming/ComponentPair.h"
#include "naming/ComponentSeparation.h"
#include "naming/DrawnStereo.h"
#include "naming/FusedRings.h"
#include "naming/EngineState.h"
#include "naming/GroupPerception.h"
#include "naming/GroupPrefixes.h"
#include "naming/LineNotationReader.h"
#include "naming/LocantServices.h"
#include "naming/MolfileReader.h"
#include "naming/NameAssembly.h"
#include "naming/NameMarkup.h"
#include "naming/NameTree.h"
#include "naming/NameSuffixes.h"
#include "naming/NameTables.h"
#include "naming/NamingDictionary.h"
#include "naming/NodeTexts.h"
#include "naming/ParentSelection.h"
#include "naming/PathServices.h"
#include "naming/RetainedAcidNames.h"
#include "naming/RetainedSubstituentNames.h"
#include "naming/RingClassification.h"
#include "naming/RingNaming.h"
#include "naming/RingPerception.h"
#include "naming/SimpleAssembly.h"
#include "naming/StatusTexts.h"
#include "naming/StereoDescriptors.h"
#include "naming/StructureChecks.h"
#include "naming/SubstituentLocants.h"

namespace tavlex {

namespace {

constexpr int32_t kNoDictionary = 310;
constexpr int32_t kUnknownFormat = 311;
constexpr int32_t kNoStructure = 315;
constexpr int32_t kNoFormat = 316;
constexpr int32_t kChargesTooComplex = 214;
constexpr int32_t kTwoComponentsTooComplex = 267;
constexpr int32_t kChargesNotBalanced = 292;
constexpr int32_t kNameTooLong = 229;
constexpr const char* kDictionaryName = "TVLRD21.QXW";
// Amines of the group perception ("amine!amino").
constexpr uint8_t kAmineClass = 193;

bool Failed() {
    return Engine().ErrorFlag != 0;
}

// The dictionary path of a folder with or without its closing separator; an
// overlong folder opens nothing.
bool OpenDictionary(const char* folder, const std::string& fallbackFolder) {
    std::string path = folder && *folder ? std::string(folder) : fallbackFolder;
    if (path.size() > kMaxFolderLength) return false;
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
#ifndef _WIN32
    std::replace(path.begin(), path.end(), '\\', '/');
#endif
    return OpenDictionaryFile(path + kDictionaryName);
}

// Per call: name tables, notes and the flags of a first component.
void ResetForCall() {
    EngineState& s = Engine();
    LoadNameTables();
    s.NoteFlags.fill(0);
    s.ComponentPass = 0;
    s.FirstComponentName.Clear();
    s.FirstSecondComponentName.Clear();
    s.AssemblyMode = 2;
    ResetCallState();
}

bool ReadStructure(const char* structure, const char* format) {
    if (!format) {
        Fail(kNoFormat);
        return false;
    }
    std::string keyword(format);
    for (char& c : keyword)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (keyword != "MOLFILE" && keyword != "MIRTEX") {
        Fail(kUnknownFormat);
        return false;
    }
    if (!structure) {
        Fail(kNoStructure);
        return false;
    }
    if (keyword == "MIRTEX") return ReadLineNotation(structure);
    if (!ReadMolfile(structure)) return false;
    SetDrawnStereoCodes(structure);
    // A drawn r or s centre (trans-4-methyl-cyclohexanol) has no descriptor
    // the names cite; without it the name would state the unconfigured
    // structure: refused as not fully assignable.
    if (Engine().DrawnPseudoCentres) {
        Fail(kNotAssignable);
        return false;
    }
    return true;
}

// A charged structure whose groups left the charge unplaced: one positive
// heteroatom at most, and no negative atom. The charge may sit on any atom of
// the component in hand; each component is loaded as the whole working
// structure, so a charge of the other component is never walked here.
bool CheckUnplacedCharges() {
    EngineState& s = Engine();
    if (s.ChargedAtom != 255) return true;
    bool violation = false;
    int positives = 0;
    for (int a = 1; a <= s.AtomCount; ++a) {
        const uint8_t code = s.AtomChargeValence[size_t(a)];
        if (code == kMinusOne) violation = true;
        if (code != kPlusOne) continue;
        ++positives;
        if (s.AtomElement[size_t(a)] == 6) violation = true;
        s.ChargedAtom = uint8_t(a);
    }
    if (!violation && positives <= 1) return true;
    Fail(kChargesTooComplex);
    return false;
}

// A pending bridged or spiro record is named as soon as it is classified.
void NamePendingRingParent() {
    EngineState& s = Engine();
    RingParent* r = s.FusedParentList;
    if (!r) return;
    uint8_t firstPart = 1, bond = 1, attachment = 0, partner = 0, start = 0;
    const PrefixList prefixes{};
    if (r->ringClass >= kBridgedBicycle && r->ringClass <= kBridgedHeteroTricycle)
        NameVonBaeyerSystem(*r, firstPart, bond, attachment, partner, prefixes, 0, start, 1);
    else if (r->ringClass >= kSpiro && r->ringClass <= kHeteroDispiro)
        NameSpiroSystem(*r, firstPart, bond, attachment, partner, prefixes, 1);
    if (!Failed()) CommitPendingRingParent();
}

// A system of two or more rings that has a name in the dictionary takes it,
// a hetero system whose carbon skeleton has one takes that name with
// replacement prefixes; other systems are classified for naming by rule.
bool NamedFromDictionary(const RingSystemDescriptor& d) {
    int32_t entryEnd = 0;
    if (d.key.bytes[0] < 2) return false;
    if (LookupDictionaryEntry(d.key, entryEnd) && NameRingSystemFromDictionary(d, entryEnd)) return true;
    return !Failed() && NameRingSystemByReplacement(d, true);
}

bool ClassifyRingSystems() {
    EngineState& s = Engine();
    for (const RingSystemDescriptor* d = s.RingSystemList; d; d = d->next) {
        if (NamedFromDictionary(*d)) continue;
        if (Failed()) return false;
        if (ClassifyRingSystem(*d, *s.RingSystems[d->system], d->system, s.Rings) != 1) {
            FailOverriding(s.ErrorCode ? s.ErrorCode : kNotAssignable);
            return false;
        }
        NamePendingRingParent();
        if (Failed()) return false;
    }
    return true;
}

// The component's name text, or 229 when it would exceed 255 characters.
void StoreName(const std::string& name) {
    if (name.size() > NameString::kMax)
        Fail(kNameTooLong);
    else
        Engine().NameText.Assign(name);
}

bool InGroup(const GroupRecord& g, int atom) {
    return std::find(g.atoms.begin(), g.atoms.begin() + g.atomCount, uint8_t(atom)) !=
           g.atoms.begin() + g.atomCount;
}

// A group whose record holds the carbon it hangs on stands for that carbon
// (acids: "hexanedioic acid" cites no locants). An amine's record may list
// that carbon among the carbons of its nitrogen, depending on the drawing
// order; the carbon is still the parent's ("ethane-1,2-diamine").
bool HoldsItsParentCarbon(const GroupRecord& g) {
    return g.groupClass != kAmineClass && InGroup(g, g.parentAtom);
}

AtomSet SetOf(const AtomText& atoms) {
    AtomSet set;
    for (size_t i = 0; i < atoms.Size(); ++i)
        set.Add(atoms[i]);
    return set;
}

// The suffix of a lone principal group, or false for a group whose suffix is
// cited after the parent's substituent form or carries acyl codes, which are
// not formed.
bool DirectSuffix(const GroupRecord& g, bool onChain, std::string& suffix) {
    const std::string_view entry = GroupName(g);
    const size_t cut = entry.find_first_of(kGroupSeparators);
    if (cut == std::string_view::npos || entry[cut] == '!' || entry[cut] == ':' || entry[cut] == '@' ||
        g.attachmentCount != 0)
        return false; // cited after the substituent form; hydrazide and oxime classes; substituted groups
    suffix = entry.substr(0, cut);
    if (suffix.empty()) return false;
    for (char c : suffix)
        if (static_cast<unsigned char>(c) < 32) return false;
    if (onChain) ChainSuffixForm(suffix);
    return true;
}

// The suffix of a group cited after the substituent form of what it carries
// ("!" entries: "ethyl-amine"); false for other groups.
bool SuffixAfterSubstituentForm(const GroupRecord& g, std::string& suffix) {
    const std::string_view entry = GroupName(g);
    const size_t cut = entry.find_first_of(kGroupSeparators);
    if (cut == std::string_view::npos || entry[cut] != '!' || g.atomCount < 1) return false;
    suffix = entry.substr(0, cut);
    if (suffix.empty()) return false;
    for (char c : suffix)
        if (static_cast<unsigned char>(c) < 32 || c == ' ') return false;
    return true;
}

// Esters of carboxylic acids: a carboxylic acid group whose oxygen carries
// the alcohol part as its attachment.
constexpr int kCarboxylicAcidClass = 1;

bool IsCarboxylicEster(const GroupRecord& g) {
    return g.groupClass == kCarboxylicAcidClass && g.attachmentCount > 0;
}

// Esters of carboxylic, sulfonic and sulfinic acids, named through the name
// tree ("methanesulfonic acid methyl ester", "methanesulfinic acid methyl
// ester").
constexpr int kSulfonicEsterClass = 12;
constexpr int kSulfinicEsterClass = 16;

bool IsAcidEster(const GroupRecord& g) {
    return IsCarboxylicEster(g) ||
           ((g.groupClass == kSulfonicEsterClass || g.groupClass == kSulfinicEsterClass) && g.attachmentCount > 0);
}

// An ester named in the ester class after its acid ("acetic acid ethyl
// ester"): acid is the group with the whole alkyl substituent among its
// atoms, so that the parent and its prefixes are those of the acid; false
// when the ester's alcohol part is not one alkyl substituent.
bool RingSubstituent(const AtomSet& start, const AtomSet& attach, SubstituentPrefix& ringPrefix,
                     AtomSet& ringSide, RingParent* ring = nullptr);
bool RingMethyl(int n, int carbon, std::string& text, AtomSet& covered);
std::string Bracketed(const std::string& text);

bool EsterAcid(const GroupRecord& g, GroupRecord& acid, std::string& alkyl, bool& ringAlcohol) {
    const EngineState& s = Engine();
    if (g.atomCount != 4) return false; // C, =O, O and the alkyl's first carbon
    const int oxygen = g.atoms[2], first = g.atoms[3];
    if (s.AtomElement[size_t(oxygen)] != 8 || !Bond(oxygen, first)) return false;
    AtomSet taken, atoms;
    taken.Add(oxygen);
    ringAlcohol = false;
    if (!AlkylSubstituent(first, taken, alkyl, atoms)) {
        // The structure's monocycle as the alcohol part ("phenyl", "benzyl").
        AtomSet start, attach;
        start.Add(oxygen);
        attach.Add(oxygen);
        SubstituentPrefix ring;
        if (s.RingAtoms.Has(first) && RingSubstituent(start, attach, ring, atoms))
            alkyl = Bracketed(ring.text);
        else if (!RingMethyl(oxygen, first, alkyl, atoms))
            return false;
        ringAlcohol = true;
    }
    acid = g;
    acid.atomCount = 3;
    acid.attachmentCount = 0; // the alcohol part is named by the ester word
    for (int a = 1; a <= s.AtomCount; ++a)
        if (atoms.Has(a)) {
            if (acid.atomCount >= acid.atoms.size()) return false;
            acid.atoms[acid.atomCount++] = uint8_t(a);
        }
    return true;
}

// Atoms bonded to the atom (hydrogens were removed when the structure was read).
int HeavyNeighbourCount(int atom) {
    int neighbours = 0;
    for (int b = 1; b <= Engine().AtomCount; ++b)
        neighbours += Bond(atom, b) != 0;
    return neighbours;
}

// The principal group when there is one, once; other groups of the list are
// substituents.
const GroupRecord* LonePrincipalGroup() {
    const EngineState& s = Engine();
    const GroupRecord* g = s.NameParts[1];
    if (!g || g->multiplicity > 1 || s.NameParts[2]) return nullptr;
    return g;
}

// A chain with its lone principal group: the locant is the group's position,
// left out on chains of one or two carbons and for a group that holds the
// chain's end carbon (acids). An oxo group on a chain end whose carbon has
// no third neighbour would be an aldehyde missed by perception: refused.
// Parent and suffix, or the retained name that replaces them.
// A group of the amide class ("carboxylic acid?carbamoyl") is named as its
// acid followed by the class word ("hexanoic acid amide") unless a retained
// name covers both ("acetamide", "benzamide").
std::string NameWithSuffix(std::string parent, const std::string& locant, const std::string& suffix,
                           const GroupRecord& g) {
    const std::string_view entry = GroupName(g);
    const size_t cut = entry.find_first_of(kGroupSeparators);
    const bool amide = cut != std::string_view::npos && entry[cut] == '?';
    std::string suffixText = locant.empty() ? suffix : "-" + locant + "-" + suffix;
    if (ApplyRetainedAcidName(parent, suffixText, amide ? kAmideForm : kNoFunctionalClass)) return parent;
    return JoinSuffix(parent, locant, suffix) + (amide ? " amide" : "");
}

bool NameChainWithGroup(const ChainCandidate& chain, const GroupRecord& g,
                        const std::string& prefixBlock = "") {
    EngineState& s = Engine();
    size_t position = chain.atoms.Size();
    for (size_t i = 0; i < chain.atoms.Size(); ++i)
        if (chain.atoms[i] == g.parentAtom) position = i;
    std::string suffix;
    if (position == chain.atoms.Size() || !DirectSuffix(g, true, suffix)) return false;
    const bool atEnd = position == 0 || position + 1 == chain.atoms.Size();
    if (g.groupClass == 179 && atEnd && HeavyNeighbourCount(g.parentAtom) < 3) return false;
    size_t locant = 0;
    for (size_t k = 0; k < s.PrincipalAtoms.Size(); ++k)
        if (s.PrincipalAtoms[k] == position + 1) locant = k + 1;
    if (locant == 0) return false;
    ChainCandidate root = chain;
    root.score = 13; // keeps "prop-1-ene" before a suffix
    uint8_t flags = 0;
    NameString parent;
    ChainNodeText(root, "A", 0, parent, 0, flags);
    if (Failed()) return true;
    const bool omitLocant = chain.atoms.Size() <= 2 || HoldsItsParentCarbon(g);
    const std::string name =
        NameWithSuffix(prefixBlock + parent.Str(), omitLocant ? "" : std::to_string(locant), suffix, g);
    StoreName(name);
    return true;
}

// The locant of each prefix from a numbering table of a ring (entry k holds
// the atom at position k + 1); empty when a prefix's atom is not in it.
std::vector<int> RingLocants(const NumberingTable& table, const std::vector<SubstituentPrefix>& prefixes) {
    std::vector<int> locants;
    for (const SubstituentPrefix& p : prefixes) {
        int locant = 0;
        for (size_t k = 0; k < table.size(); ++k)
            if (table[k].number == p.parentAtom) locant = int(k + 1);
        if (!locant) return {};
        locants.push_back(locant);
    }
    return locants;
}

// A ring parent without principal group and with simple substituents: the
// ring is numbered with its prefixes; a lone prefix on a ring whose positions
// are all alike takes no locant.
bool NameRingWithPrefixes(RingParent& r, const std::vector<SubstituentPrefix>& prefixes) {
    const bool carbocycle = r.ringClass == kCarbocycle;
    if (!carbocycle && r.ringClass != kSmallHeteroMonocycle && r.ringClass != kLargeHeteroMonocycle)
        return false;
    const size_t n = r.atomList.Size();
    const bool alike =
        carbocycle && r.tripleBonds == 0 && (r.doubleBonds == 0 || (n == 6 && r.doubleBonds == 3));
    if (carbocycle && !alike) return false; // the ring's own locants would follow the prefixes
    std::vector<GroupRecord> records(prefixes.size());
    PrefixList list{};
    for (size_t i = 0; i < prefixes.size() && i < size_t(kMaxChain); ++i) {
        records[i].parentAtom = prefixes[i].parentAtom;
        list[i + 1] = &records[i];
    }
    uint8_t firstPart = 1, bond = 1, attachment = 0, partner = 0, start = 0;
    AtomSet usedB, usedA, saturated, excluded, added;
    if (carbocycle)
        NameCarbocycle(r, firstPart, bond, attachment, partner, list, 0, start, 1);
    else
        NameHeteroMonocycle(r, firstPart, bond, attachment, partner, list, 0, start, 1, usedB, usedA, 0,
                            saturated, excluded, added);
    if (Failed()) return true;
    std::vector<std::vector<int>> numberings;
    for (size_t block = 0; block < size_t(kNumberings); ++block) {
        if (block && r.numberings[block][0].number == 0) break;
        numberings.push_back(RingLocants(r.numberings[block], prefixes));
        if (numberings.back().empty()) return false;
        // A ring name with locants of its own was written for the first table.
        if (r.name.View().find_first_of("0123456789") != std::string_view::npos) break;
    }
    const std::vector<int>& locants = numberings[ChooseLowestNumbering(prefixes, numberings)];
    const bool omit = alike && prefixes.size() == 1;
    const std::string name = PrefixBlock(prefixes, omit ? std::vector<int>{} : locants) + r.name.Str();
    StoreName(name);
    return true;
}

// The locants of the prefixes in a numbering that lists the ring's atoms from
// position 1.
std::vector<int> PathLocants(const AtomText& path, const std::vector<SubstituentPrefix>& prefixes) {
    NumberingTable table{};
    for (size_t k = 0; k < path.Size() && k < table.size(); ++k)
        table[k].number = path[k];
    return RingLocants(table, prefixes);
}

// A ring with its lone principal group and simple substituents. A carbocycle
// whose positions are all alike is numbered from the group's atom, in the
// direction that gives the prefixes the lowest locants; a heteromonocycle is
// numbered by ring naming with the group as the one substituent. The group's
// locant is left out where every position is alike.
bool NameRingWithGroup(RingParent& r, const GroupRecord& g, const std::vector<SubstituentPrefix>& prefixes,
                       std::string* substituentText = nullptr) {
    const bool carbocycle = r.ringClass == kCarbocycle;
    const size_t n = r.atomList.Size();
    const bool alike = carbocycle && !r.assemblyFlag && r.tripleBonds == 0 &&
                       (r.doubleBonds == 0 || (n == 6 && r.doubleBonds == 3));
    const bool hetero = r.ringClass == kSmallHeteroMonocycle || r.ringClass == kLargeHeteroMonocycle;
    std::string suffix;
    if (!(alike || hetero) || (!substituentText && !DirectSuffix(g, false, suffix))) return false;
    std::vector<SubstituentPrefix> all = prefixes;
    all.push_back({"", g.parentAtom});
    std::vector<std::vector<int>> numberings;
    if (alike) {
        NameParentRing(r);
        if (Failed()) return true;
        AtomText p1, p2;
        RingPathsAroundAtom(g.parentAtom, r.atomList, p1, p2);
        for (const AtomText* p : {&p1, &p2})
            if (!p->Empty()) numberings.push_back(PathLocants(*p, prefixes));
    } else {
        GroupRecord record;
        record.parentAtom = g.parentAtom;
        PrefixList list{};
        list[1] = &record;
        uint8_t firstPart = 1, bond = 1, attachment = 0, partner = 0, start = 0;
        AtomSet usedB, usedA, saturated, excluded, added;
        NameHeteroMonocycle(r, firstPart, bond, attachment, partner, list, 0, start, 1, usedB, usedA, 0,
                            saturated, excluded, added);
        if (Failed()) return true;
        if (r.name.View().find_first_of("0123456789") != std::string_view::npos) return false;
        for (size_t block = 0; block < size_t(kNumberings); ++block) {
            if (block && r.numberings[block][0].number == 0) break;
            const std::vector<int> locants = RingLocants(r.numberings[block], all);
            if (locants.empty()) return false;
            if (!numberings.empty() && locants.back() != RingLocants(r.numberings[0], all).back()) continue;
            numberings.push_back(locants);
        }
    }
    if (numberings.empty()) return false;
    for (const std::vector<int>& l : numberings)
        if (l.size() < prefixes.size()) return false;
    const std::vector<int> chosen = numberings[ChooseLowestNumbering(prefixes, numberings)];
    std::string groupLocant;
    if (hetero) groupLocant = std::to_string(chosen.back());
    const std::vector<int> prefixLocants(chosen.begin(), chosen.begin() + long(prefixes.size()));
    std::string parent = PrefixBlock(prefixes, prefixLocants) + r.name.Str();
    std::string name;
    if (substituentText) {
        // The ring as a substituent bonded through the group's parent atom:
        // "4-chloro-phenyl", "cyclohexyl", "pyridin-2-yl".
        const auto endsWith = [&parent](std::string_view end) {
            return parent.size() >= end.size() && parent.compare(parent.size() - end.size(), end.size(), end) == 0;
        };
        // A cited locant keeps the stem whole: "oxetan-3-yl", not the
        // "oxet-3-yl" of oxete.
        if (r.name.View() == "benzene")
            parent.replace(parent.size() - 7, 7, "phen");
        else if (endsWith("ane") && groupLocant.empty())
            parent.resize(parent.size() - 3);
        else if (endsWith("e"))
            parent.pop_back();
        *substituentText = parent + (groupLocant.empty() ? "" : "-" + groupLocant + "-") + "yl";
        return true;
    } else {
        name = NameWithSuffix(parent, groupLocant, suffix, g);
    }
    StoreName(name);
    return true;
}

// The one monocycle of the structure bonded once to what the atoms of start
// reach without entering it, through an atom of attach: the ring's
// substituent text ("phenyl", "4-chloro-phenyl", "pyridin-3-yl"), the atom it
// is bonded to, and the ring's side of the structure; false otherwise. With
// ring, that ring system of several is the one named.
bool RingSubstituent(const AtomSet& start, const AtomSet& attach, SubstituentPrefix& ringPrefix,
                     AtomSet& ringSide, RingParent* ring) {
    EngineState& s = Engine();
    RingParent* r = ring ? ring : s.RingParentList;
    if (!r || (!ring && r->next) || r->assemblyFlag) return false;
    const AtomSet ringAtoms = SetOf(r->atomList);
    AtomSet chainSide;
    std::vector<int> todo;
    for (int a = 1; a <= s.AtomCount; ++a)
        if (start.Has(a)) {
            if (ringAtoms.Has(a)) return false;
            chainSide.Add(a);
            todo.push_back(a);
        }
    int ringAtom = 0, chainAtom = 0;
    while (!todo.empty()) {
        const int a = todo.back();
        todo.pop_back();
        for (int b = 1; b <= s.AtomCount; ++b) {
            if (!Bond(a, b) || chainSide.Has(b)) continue;
            if (ringAtoms.Has(b)) {
                if (ringAtom) return false; // a second bond into the ring
                ringAtom = b;
                chainAtom = a;
                continue;
            }
            chainSide.Add(b);
            todo.push_back(b);
        }
    }
    if (!ringAtom || Bond(ringAtom, chainAtom) != 1 || !attach.Has(chainAtom)) return false;
    // The chain's side, bonded to the ring: the ring's group, whose atoms
    // (more than a group record holds when the side reaches other rings)
    // are named by the caller.
    GroupRecord through;
    through.parentAtom = uint8_t(ringAtom);
    for (int a = 1; a <= s.AtomCount; ++a)
        if (!chainSide.Has(a)) ringSide.Add(a);
    std::vector<SubstituentPrefix> ringPrefixes;
    if (!CollectSimpleSubstituents(ringAtoms, &through, ringPrefixes, {}, &chainSide)) return false;
    if (IsFusedClass(r->ringClass)) {
        // A fused ring's prefix form, its own simple substituents before it
        // with the locants of its fixed numbering ("7-chloro-quinolin-4-yl").
        AtomSet saturated;
        NameFusedRingSystem(*r, 0, 1, uint8_t(ringAtom), uint8_t(chainAtom), PrefixList{}, saturated, 1);
        if (Failed() || r->name.Empty()) return false;
        std::vector<int> locants;
        for (const SubstituentPrefix& p : ringPrefixes) {
            // The locant's digits; a fusion or primed locant is no position of a prefix here,
            // nor an interior one: its letter is the code after the digits ("4a"), and only the
            // code for no letter may be dropped.
            std::string l(AtomLocant(p.parentAtom, kRingLocant, r).View());
            while (!l.empty() && uint8_t(l.back()) == kNoLocantLetter)
                l.pop_back();
            if (l.empty() || l.size() > 2 || l.find_first_not_of("0123456789") != std::string::npos) return false;
            locants.push_back(std::stoi(l));
        }
        ringPrefix.text = PrefixBlock(ringPrefixes, locants) + r->name.Str();
        ringPrefix.parentAtom = uint8_t(chainAtom);
        return true;
    }
    const bool named = NameRingWithGroup(*r, through, ringPrefixes, &ringPrefix.text);
    if (Failed() || !named) return false;
    ApplyRetainedSubstituentName(ringPrefix.text);
    ringPrefix.parentAtom = uint8_t(chainAtom);
    return true;
}

// A ring-bearing prefix in brackets when it carries locants of its own.
std::string Bracketed(const std::string& text) {
    return text.find_first_of("0123456789") != std::string::npos ? "(" + text + ")" : text;
}

// A chain parent with one monocycle bonded to one of its atoms.
bool RingOnChain(const ChainCandidate& chain, SubstituentPrefix& ringPrefix, AtomSet& ringSide) {
    const AtomSet atoms = SetOf(chain.atoms);
    if (!RingSubstituent(atoms, atoms, ringPrefix, ringSide)) return false;
    ringPrefix.text = Bracketed(ringPrefix.text);
    return true;
}

// A carbon between the group atom n and the structure's monocycle, named as
// the ring's methyl ("benzyl", "pyridin-2-ylmethyl").
bool RingMethyl(int n, int carbon, std::string& text, AtomSet& covered) {
    const EngineState& s = Engine();
    if (s.AtomElement[size_t(carbon)] != 6 || s.RingAtoms.Has(carbon)) return false;
    int bonds = 0;
    for (int b = 1; b <= s.AtomCount; ++b)
        bonds += Bond(carbon, b) != 0;
    AtomSet start, attach, ringSide;
    start.Add(n);
    attach.Add(carbon);
    // The ring system bonded to the carbon, one of several in the structure
    // ("N,N'-dibenzyl-ethane-1,2-diamine").
    RingParent* system = nullptr;
    for (RingParent* r = s.RingParentList; r && !system; r = r->next)
        for (size_t k = 0; k < r->atomList.Size() && !system; ++k)
            if (Bond(carbon, r->atomList[k])) system = r;
    SubstituentPrefix ring;
    if (bonds != 2 || Bond(n, carbon) != 1 || !system || !RingSubstituent(start, attach, ring, ringSide, system))
        return false;

    text = ring.text + "methyl";
    // A substituted phenyl keeps its prefixes on the retained "benzyl"
    // ("4-chloro-benzyl"), numbered from the same ring atom.
    const std::string_view phenyl = "-phenylmethyl";
    if (text.size() > phenyl.size() && text.compare(text.size() - phenyl.size(), phenyl.size(), phenyl) == 0)
        text.replace(text.size() - phenyl.size() + 1, phenyl.size() - 1, "benzyl");
    else
        ApplyRetainedSubstituentName(text);
    text = Bracketed(text);
    covered.Add(carbon);
    for (int a = 1; a <= s.AtomCount; ++a)
        if (ringSide.Has(a)) covered.Add(a);
    return true;
}

// A group that is the parent itself, cited after the substituent forms of
// what it carries ("diethyl-amine", "phenyl-amine", "ethyl-methyl-amine"):
// alkyl substituents and at most one monocycle with simple substituents of
// its own, numbered from the atom bonded to the group.
// True when the drawing configures a centre or double bond that is not cited yet.
bool UncitedDrawnConfiguration() {
    const EngineState& s = Engine();
    for (int a = 1; a <= s.AtomCount; ++a)
        if (prefix::OneOf(s.CentreDescriptor[size_t(a)], {1, 2}) ||
            prefix::OneOf(s.DoubleBondDescriptor[size_t(a)], {10, 18}))
            return true;
    return false;
}

bool NameGroupParent() {
    EngineState& s = Engine();
    const GroupRecord* g = s.NameParts[1];
    std::string suffix;
    if (!g || g->multiplicity > 1 || s.NameParts[2] || !SuffixAfterSubstituentForm(*g, suffix)) return false;
    // The prefixes formed here cite no descriptors: a configured structure
    // ("trans-2-methyl-cyclohexylamine") is left to the name tree.
    if (UncitedDrawnConfiguration()) return false;
    const int n = g->atoms[0]; // the group's own atom; its attachments follow
    if (s.AtomElement[size_t(n)] != 7) return false;
    AtomSet taken, covered;
    taken.Add(n);
    covered.Add(n);
    std::vector<SubstituentPrefix> parts;
    int ringAtom = 0;
    bool systematic = false;
    for (int b = 1; b <= s.AtomCount; ++b) {
        if (!Bond(n, b)) continue;
        if (Bond(n, b) != 1) return false;
        if (s.RingAtoms.Has(b)) {
            if (ringAtom) return false;
            ringAtom = b;
            continue;
        }
        SubstituentPrefix p;
        if (!AlkylSubstituent(b, taken, p.text, covered) && !RingMethyl(n, b, p.text, covered)) {
            // A lone branched alkyl without a retained name: "(2,2-dimethyl-propyl)-amine"; beside
            // other prefixes its parentheses would not be alphabetized.
            if (!SystematicAlkylSubstituent(b, taken, p.text, covered)) return false;
            systematic = true;
        }
        parts.push_back(p);
    }
    if (ringAtom) {
        RingParent* r = s.RingParentList;
        if (!r || r->next || r->assemblyFlag || !SetOf(r->atomList).Has(ringAtom)) return false;
        GroupRecord through; // the group and its alkyl substituents, bonded to the ring
        through.parentAtom = uint8_t(ringAtom);
        for (int a = 1; a <= s.AtomCount; ++a)
            if (covered.Has(a)) {
                if (through.atomCount >= through.atoms.size()) return false;
                through.atoms[through.atomCount++] = uint8_t(a);
            }
        std::vector<SubstituentPrefix> ringPrefixes;
        if (!CollectSimpleSubstituents(SetOf(r->atomList), &through, ringPrefixes, {g})) return false;
        SubstituentPrefix p;
        const bool ringNamed = NameRingWithGroup(*r, through, ringPrefixes, &p.text);
        if (Failed()) return true;
        if (!ringNamed) return false;
        ApplyRetainedSubstituentName(p.text); // "2-methyl-phenyl" is "o-tolyl"
        if (p.text.find_first_of("0123456789") != std::string::npos && !parts.empty())
            p.text = "(" + p.text + ")";
        parts.push_back(p);
        for (int a = 1; a <= s.AtomCount; ++a)
            covered.Add(a); // every atom is the ring's, a prefix's or the group's
    }
    for (int a = 1; a <= s.AtomCount; ++a)
        if (!covered.Has(a)) return false;
    if (parts.empty() || (systematic && parts.size() > 1)) return false;
    const std::string name = PrefixBlock(parts, {}) + suffix;
    StoreName(name);
    return true;
}

// The locant of the chain position of each prefix.
std::vector<int> ChainLocants(const ChainCandidate& chain, const std::vector<SubstituentPrefix>& prefixes,
                              bool reversed) {
    const EngineState& s = Engine();
    const int n = int(chain.atoms.Size());
    std::vector<int> locants;
    for (const SubstituentPrefix& p : prefixes) {
        int locant = 0;
        for (int i = 0; i < n; ++i)
            if (chain.atoms[size_t(i)] == p.parentAtom)
                for (size_t k = 0; k < s.PrincipalAtoms.Size(); ++k)
                    if (s.PrincipalAtoms[k] == i + 1) locant = int(k + 1);
        if (!locant) return {};
        locants.push_back(reversed ? n + 1 - locant : locant);
    }
    return locants;
}

// A chain parent with simple substituents and at most one principal group.
bool NameChainWithPrefixes(const ChainCandidate& chain, const GroupRecord* g,
                           const std::vector<SubstituentPrefix>& prefixes) {
    std::vector<std::vector<int>> numberings{ChainLocants(chain, prefixes, false)};
    if (numberings[0].empty()) return false;
    if (chain.numberingTie && !g) numberings.push_back(ChainLocants(chain, prefixes, true));
    const std::vector<int>& locants = numberings[ChooseLowestNumbering(prefixes, numberings)];
    const size_t n = chain.atoms.Size();
    const bool omit = n == 1 || (!g && n == 2 && prefixes.size() == 1);
    std::string block = PrefixBlock(prefixes, omit ? std::vector<int>{} : locants);
    if (g) return NameChainWithGroup(chain, *g, block);
    if (omit) block.pop_back(); // "chloromethane"
    NameString text;
    uint8_t flags = 0;
    ChainNodeText(chain, "A", 0, text, 0, flags);
    if (Failed()) return true;
    const std::string name = block + text.Str();
    StoreName(name);
    return true;
}

// The structure's monocycle bonded through its atom ringAtom to the amine
// nitrogen n, as the nitrogen's prefix ("phenyl", "4-chloro-phenyl").
bool RingOnNitrogen(int n, int ringAtom, std::string& text, AtomSet& covered) {
    const EngineState& s = Engine();
    if (!s.RingAtoms.Has(ringAtom) || Bond(n, ringAtom) != 1) return false;
    AtomSet start, ringSide;
    start.Add(n);
    // The ring system that holds the ring atom; the others, the parent's
    // among them, lie on the nitrogen's side.
    RingParent* system = nullptr;
    for (RingParent* r = s.RingParentList; r && !system; r = r->next)
        if (SetOf(r->atomList).Has(ringAtom)) system = r;
    SubstituentPrefix ring;
    if (!system || !RingSubstituent(start, start, ring, ringSide, system)) return false;
    text = Bracketed(ring.text);
    for (int a = 1; a <= s.AtomCount; ++a)
        if (ringSide.Has(a)) covered.Add(a);
    return true;
}

// The alkyl substituents on the nitrogen of a principal amine (the atoms of
// its record besides the nitrogen and the parent atom; the attachment of
// the parent moved their bonds onto the parent atom, marked) as prefixes on
// that nitrogen, their atoms added to covered; false when one is not a
// simple alkyl.
constexpr uint8_t kMovedSingleBond = 5;

// The primary amine record of nitrogen n: an amino group on a substituent
// of the parent.
constexpr uint8_t kAmineGroupClass = 193;

bool PrimaryAmineRecord(int n) {
    for (const GroupRecord* g = Engine().GroupList; g; g = g->next)
        if (g->groupClass == kAmineGroupClass && g->atomCount == 1 && g->atoms[0] == n && g->attachmentCount == 0)
            return true;
    return false;
}

// An unbranched alkyl that starts at first, runs away from taken and ends in
// a primary amine, as "(2-amino-ethyl)" on the nitrogen of a principal
// amine ("N-(2-amino-ethyl)-ethane-1,2-diamine"; IUPAC 2013, P-62.2:
// the amines not expressed by the suffix are cited as amino prefixes); its
// atoms added to covered.
bool AminoAlkylSubstituent(int first, const AtomSet& taken, std::string& text, AtomSet& covered) {
    const EngineState& s = Engine();
    AtomSet path = taken;
    int current = first, length = 0, end = 0;
    while (!end) {
        if (s.AtomElement[size_t(current)] != 6 || s.RingAtoms.Has(current) || path.Has(current) || length >= 6 ||
            prefix::OneOf(s.CentreDescriptor[size_t(current)], {1, 2}))
            return false;
        path.Add(current);
        ++length;
        int next = 0, count = 0;
        for (int b = 1; b <= s.AtomCount; ++b)
            if (Bond(current, b) && !path.Has(b)) {
                if (Bond(current, b) != 1) return false;
                next = b;
                ++count;
            }
        if (count != 1) return false;
        if (s.AtomElement[size_t(next)] == 7) {
            end = next;
            break;
        }
        current = next;
    }
    if (s.RingAtoms.Has(end) || s.AtomChargeValence[size_t(end)] || !PrimaryAmineRecord(end)) return false;
    for (int b = 1; b <= s.AtomCount; ++b)
        if (Bond(end, b) && b != current) return false;
    std::string alkyl = length <= 4 ? s.AlkaneStem[size_t(length)].Str() : s.NumeralPrefix[size_t(length)].Str();
    if (alkyl.ends_with('a')) alkyl.pop_back(); // "penta" to "pent"
    alkyl += "yl";
    text = length == 1 ? "(amino" + alkyl + ")" : "(" + std::to_string(length) + "-amino-" + alkyl + ")";
    path.Add(end);
    for (int t = 1; t <= s.AtomCount; ++t)
        if (path.Has(t) && !taken.Has(t)) covered.Add(t);
    return true;
}

// An unbranched alkyl of two to six carbons that starts at first, runs away
// from taken and carries halogens, as "(2-chloro-ethyl)" or "(2,2,2-
// trifluoro-ethyl)" on the nitrogen of a principal amine (the nitrogen
// mustards: "N,N-bis-(2-chloro-ethyl)-propane-1,3-diamine"); its atoms
// added to covered.
bool HaloAlkylSubstituent(int first, const AtomSet& taken, std::string& text, AtomSet& covered) {
    const EngineState& s = Engine();
    static constexpr std::pair<uint8_t, const char*> kHalogens[] = {{35, "bromo"}, {17, "chloro"}, {9, "fluoro"},
                                                                   {53, "iodo"}};
    AtomSet path = taken, mine;
    std::vector<std::pair<int, uint8_t>> halogens; // locant, element
    int current = first, length = 0;
    while (current) {
        if (s.AtomElement[size_t(current)] != 6 || s.RingAtoms.Has(current) || path.Has(current) || length >= 6 ||
            s.AtomChargeValence[size_t(current)] == kPlusOne || s.AtomChargeValence[size_t(current)] == kMinusOne ||
            prefix::OneOf(s.CentreDescriptor[size_t(current)], {1, 2}))
            return false;
        path.Add(current);
        mine.Add(current);
        ++length;
        int next = 0;
        for (int b = 1; b <= s.AtomCount; ++b) {
            if (!Bond(current, b) || path.Has(b)) continue;
            if (Bond(current, b) != 1) return false;
            const uint8_t e = s.AtomElement[size_t(b)];
            if (e == 9 || e == 17 || e == 35 || e == 53) {
                for (int c = 1; c <= s.AtomCount; ++c)
                    if (c != current && Bond(b, c)) return false;
                halogens.push_back({length, e});
                mine.Add(b);
                path.Add(b);
            } else if (e == 6 && !next) {
                next = b;
            } else {
                return false;
            }
        }
        current = next;
    }
    if (length < 2 || halogens.empty()) return false;
    std::string prefixes;
    for (const auto& [element, name] : kHalogens) {
        std::vector<int> at;
        for (const auto& [locant, e] : halogens)
            if (e == element) at.push_back(locant);
        if (at.empty()) continue;
        std::sort(at.begin(), at.end());
        std::string locants;
        for (int l : at)
            locants += (locants.empty() ? "" : ",") + std::to_string(l);
        prefixes += locants + "-" + (at.size() > 1 ? s.NumeralPrefix[at.size()].Str() : "") + name + "-";
    }
    std::string alkyl = length <= 4 ? s.AlkaneStem[size_t(length)].Str() : s.NumeralPrefix[size_t(length)].Str();
    if (alkyl.ends_with('a')) alkyl.pop_back(); // "penta" to "pent"
    text = "(" + prefixes + alkyl + "yl)";
    for (int t = 1; t <= s.AtomCount; ++t)
        if (mine.Has(t)) covered.Add(t);
    return true;
}

// The amines of the parent's kind beyond its principal ones that such
// prefixes may name.
size_t AminesOnNitrogenPrefixes(const std::vector<const GroupRecord*>& groups, const AtomSet& parentAtoms) {
    size_t n = 0;
    for (const GroupRecord* g = Engine().GroupList; g; g = g->next)
        if (std::find(groups.begin(), groups.end(), g) == groups.end() && g->groupClass == kAmineGroupClass &&
            g->atomCount == 1 && g->attachmentCount == 0 && !parentAtoms.Has(g->parentAtom))
            ++n;
    return n;
}

bool AmineNitrogenPrefixes(const GroupRecord& g, std::vector<SubstituentPrefix>& out, AtomSet& covered) {
    const EngineState& s = Engine();
    const int n = g.atoms[0];
    if (g.atomCount < 1 || s.AtomElement[size_t(n)] != 7) return false;
    AtomSet taken;
    taken.Add(n);
    taken.Add(g.parentAtom);
    for (int k = 1; k < g.atomCount; ++k) {
        const int first = g.atoms[size_t(k)];
        if (first == g.parentAtom) continue;
        SubstituentPrefix p;
        p.parentAtom = uint8_t(n);
        const bool moved = Bond(g.parentAtom, first) == kMovedSingleBond;
        if (Bond(n, first) != 1 && !moved) return false;
        if (AlkylSubstituent(first, taken, p.text, covered) || SystematicAlkylSubstituent(first, taken, p.text, covered) ||
            AlkylSubstituentWithCentre(first, taken, p.text, covered)) {
            out.push_back(p);
            continue;
        }
        // A ring, a ring's methyl or an aminoalkyl is named from the
        // nitrogen: its bond goes back there while the prefix is formed.
        if (moved) {
            SetBond(g.parentAtom, first, 0);
            SetBond(n, first, 1);
        }
        const bool ring = RingMethyl(n, first, p.text, covered) || RingOnNitrogen(n, first, p.text, covered) ||
                          AminoAlkylSubstituent(first, taken, p.text, covered) ||
                          HaloAlkylSubstituent(first, taken, p.text, covered);
        if (moved) {
            SetBond(n, first, 0);
            SetBond(g.parentAtom, first, kMovedSingleBond);
        }
        if (!ring) return false;
        out.push_back(p);
    }
    return true;
}

// A sulfamide, R2N-SO2-NR2, or a phosphoric or phosphorothioic triamide,
// (R2N)3P=O and (R2N)3P=S, as the whole component: the amide of the acid,
// what its nitrogens carry cited with their nitrogen locants ("N,N'-
// dimethyl-sulfuric diamide", "N,N-diethyl-N'-phenyl-sulfuric diamide",
// "N,N',N''-tripropyl-phosphorothioic triamide"; IUPAC 2013, P-67.1). The
// numbering of the nitrogens that gives the prefixes the lowest locants
// wins, the alphabetically first prefix deciding a tie. False, with nothing
// named, for a group of any other kind; refused when a nitrogen carries
// what no nitrogen prefix names, or with a drawn configuration.
struct CentralAmide {
    std::string_view record, name;
    uint8_t element;
    size_t nitrogens;
};

constexpr CentralAmide kCentralAmides[] = {
    {"sulfuric diamide%", "sulfuric diamide", 16, 2},
    {"phosphoric triamide%", "phosphoric triamide", 15, 3},
    {"phosphorothioic triamide%", "phosphorothioic triamide", 15, 3},
};

const CentralAmide* CentralAmideOf(const GroupRecord* g) {
    if (!g) return nullptr;
    for (const CentralAmide& c : kCentralAmides)
        if (GroupName(*g) == c.record) return &c;
    return nullptr;
}

bool IsSulfamide(const GroupRecord* g) {
    return CentralAmideOf(g) != nullptr;
}

bool NameSulfamide() {
    EngineState& s = Engine();
    const GroupRecord& g = *s.NameParts[1];
    const CentralAmide* kind = CentralAmideOf(&g);
    if (!kind || s.NameParts[2] || UncitedDrawnConfiguration()) return false;
    int centre = 0;
    std::vector<int> nitrogens;
    AtomSet covered;
    for (int k = 0; k < std::min<int>(g.atomCount, int(g.atoms.size())); ++k) {
        const int a = g.atoms[size_t(k)];
        if (s.AtomElement[size_t(a)] == kind->element) centre = a;
    }
    if (!centre) return false;
    for (int a = 1; a <= s.AtomCount; ++a) {
        if (!Bond(centre, a)) continue;
        covered.Add(a);
        if (s.AtomElement[size_t(a)] == 7) nitrogens.push_back(a);
    }
    covered.Add(centre);
    if (nitrogens.size() != kind->nitrogens) return false;
    std::vector<SubstituentPrefix> prefixes;
    std::vector<size_t> onNitrogen;
    for (size_t k = 0; k < nitrogens.size(); ++k) {
        // What the nitrogen carries, read as an amine's N-substituents.
        GroupRecord amine;
        amine.parentAtom = uint8_t(centre);
        amine.atoms[amine.atomCount++] = uint8_t(nitrogens[k]);
        for (int b = 1; b <= s.AtomCount; ++b)
            if (b != centre && Bond(nitrogens[k], b)) {
                if (amine.atomCount >= amine.atoms.size()) return false;
                amine.atoms[amine.atomCount++] = uint8_t(b);
            }
        if (s.AtomChargeValence[size_t(nitrogens[k])] || !AmineNitrogenPrefixes(amine, prefixes, covered))
            return false;
        onNitrogen.resize(prefixes.size(), k);
    }
    for (int a = 1; a <= s.AtomCount; ++a)
        if (!covered.Has(a)) return false;
    if (prefixes.empty()) return false;
    // Every order of the nitrogens: the k-th nitrogen of an order is N, N', N''.
    std::vector<int> rank(nitrogens.size());
    for (size_t k = 0; k < rank.size(); ++k)
        rank[k] = int(k);
    std::vector<std::vector<int>> numberings;
    do {
        std::vector<int> locants;
        for (size_t j : onNitrogen)
            locants.push_back(NitrogenLocant(rank[j]));
        numberings.push_back(locants);
    } while (std::next_permutation(rank.begin(), rank.end()));
    const std::vector<int>& locants = numberings[ChooseLowestNumbering(prefixes, numberings)];
    StoreName(PrefixBlock(prefixes, locants) + std::string(kind->name));
    return true;
}

// The nitrogen locants of the prefixes on the amines' nitrogens, appended
// to locants: "N" on the group with the lowest locant (siteLocants, in
// group order), "N'" on the next; onGroup gives each prefix's group.
void AppendNitrogenLocants(const std::vector<int>& siteLocants, const std::vector<size_t>& onGroup,
                           std::vector<int>& locants) {
    for (size_t j : onGroup)
        locants.push_back(NitrogenLocant(
            int(std::count_if(siteLocants.begin(), siteLocants.end(), [&](int l) { return l < siteLocants[j]; }))));
}

// Several imines, each =NH on its own carbon, cited after the parent's
// ylidene form: "pentan-2,4-diylidenediamine" ("imine" reads "amine" after
// the substituent form).
constexpr int kSeveralIminesClass = 194;

std::string YlideneAmineName(std::string parent, const std::string& locants, size_t count) {
    const std::string multiplier(Engine().NumeralPrefix[count].View());
    if (!parent.empty() && parent.back() == 'e') parent.pop_back();
    return parent + "-" + locants + "-" + multiplier + "ylidene" + multiplier + "amine";
}

// Several principal groups of one kind, each once, cited as a multiplied
// suffix ("ethane-1,2-diol", "hexanedioic acid", "benzene-1,4-dicarboxylic
// acid" or its retained name) on a chain or on a carbocycle whose positions
// are all alike, with simple substituents. The numbering gives the groups the
// lowest locants, then the prefixes.
bool NameWithSeveralGroups(RingParent* r, const ChainCandidate* chain, const AtomSet& parentAtoms) {
    EngineState& s = Engine();
    // This assembly cites the drawn centres of the parent in one block before
    // the name ("(S)-3-methyl-butane-1,2-diamine", "(1R,2R)-cyclohexane-1,2-
    // diamine"); a structure with a drawn configuration elsewhere would lose
    // it and is not named here.
    std::vector<SubstituentPrefix> centres;
    // Centres off the parent may be the attachment carbons of alkyls on the
    // amines' nitrogens, which cite them ("N-((S)-sec-butyl)"); any other is
    // not named here, and a name given up leaves them uncited.
    std::vector<int> offParent;
    struct Uncite {
        const std::vector<int>& atoms;
        bool keep = false;
        ~Uncite() {
            if (!keep) UncitePrefixCentres(atoms);
        }
    } uncite{offParent};
    for (int a = 1; a <= s.AtomCount; ++a) {
        if (prefix::OneOf(s.DoubleBondDescriptor[size_t(a)], {10, 18})) return false;
        if (!prefix::OneOf(s.CentreDescriptor[size_t(a)], {1, 2})) continue;
        if (!parentAtoms.Has(a)) {
            offParent.push_back(a);
            continue;
        }
        centres.push_back({"", uint8_t(a)});
    }
    std::vector<const GroupRecord*> groups;
    for (size_t k = 1; k < s.NameParts.size() && s.NameParts[k]; ++k)
        groups.push_back(s.NameParts[k]);
    if (groups.size() < 2 || groups.size() > 4) return false;
    GroupRecord all = *groups[0];
    all.atomCount = 0;
    all.attachmentCount = 0;
    std::string suffix, esterAlkyl;
    // Alkyls on the nitrogens of amines, cited with nitrogen locants
    // ("N,N,N',N'-tetramethyl-ethane-1,2-diamine").
    std::vector<SubstituentPrefix> nitrogenPrefixes;
    std::vector<size_t> onGroup;
    AtomSet onNitrogen;
    bool imines = false;
    const size_t aminesOnPrefixes =
        GroupName(*groups[0]) == "amine!amino" ? AminesOnNitrogenPrefixes(groups, parentAtoms) : 0;
    for (const GroupRecord* g : groups) {
        std::string own;
        if ((g->multiplicity > 1 && g->multiplicity != groups.size() &&
             g->multiplicity != groups.size() + aminesOnPrefixes) ||
            GroupName(*g) != GroupName(*groups[0]))
            return false;
        // Esters of one alcohol part: "malonic acid diethyl ester".
        GroupRecord acid;
        const GroupRecord* record = g;
        if (IsCarboxylicEster(*g)) {
            std::string alkyl;
            bool ringAlcohol = false;
            if (!EsterAcid(*g, acid, alkyl, ringAlcohol) || ringAlcohol ||
                (!esterAlkyl.empty() && alkyl != esterAlkyl))
                return false;
            esterAlkyl = alkyl;
            record = &acid;
        }
        const std::string_view entry = GroupName(*g);
        const size_t cut = entry.find_first_of(kGroupSeparators);
        // Amines: "ethane-1,2-diamine"; the record of a substituted one
        // holds its nitrogen and what the nitrogen carries.
        const int ownAtoms = int(std::count_if(g->atoms.begin(), g->atoms.begin() + std::min<int>(g->atomCount, 11),
                                               [&](uint8_t a) { return a != g->parentAtom; }));
        if (cut != std::string_view::npos && entry[cut] == '!' && g->attachmentCount == 0 && ownAtoms <= 3 &&
            entry.substr(0, cut) == "amine" && AmineNitrogenPrefixes(*g, nitrogenPrefixes, onNitrogen)) {
            own = "amine";
            onGroup.resize(nitrogenPrefixes.size(), size_t(std::find(groups.begin(), groups.end(), g) - groups.begin()));
        } else if (cut != std::string_view::npos && entry[cut] == '!' && g->groupClass == kSeveralIminesClass &&
                   g->attachmentCount == 0 && ownAtoms == 1 && entry.substr(0, cut) == "imine") {
            own = "imine";
            imines = true;
        } else if (!DirectSuffix(*record, chain != nullptr, own))
            return false;
        if (entry[entry.find_first_of(kGroupSeparators)] == '?') return false; // amides
        suffix = own;
        if (MultipliedFormNotFormed(suffix)) return false;
        for (int k = 0; k < record->atomCount; ++k) {
            if (all.atomCount >= all.atoms.size()) return false;
            all.atoms[all.atomCount++] = record->atoms[size_t(k)];
        }
    }
    for (int a : offParent)
        if (prefix::OneOf(s.CentreDescriptor[size_t(a)], {1, 2})) return false;
    std::vector<SubstituentPrefix> prefixes, sites;
    // A chain whose atoms are not bonded in turn (one carbon between two
    // amines took a placeholder atom) would be named as a longer chain.
    if (chain)
        for (size_t i = 0; i + 1 < chain->atoms.Size(); ++i)
            if (!Bond(chain->atoms[i], chain->atoms[i + 1])) return false;
    if (!CollectSimpleSubstituents(parentAtoms, &all, prefixes, groups, &onNitrogen)) return false;
    const size_t carbonPrefixes = prefixes.size();
    prefixes.insert(prefixes.end(), nitrogenPrefixes.begin(), nitrogenPrefixes.end());
    const std::vector<SubstituentPrefix> onParent(prefixes.begin(), prefixes.begin() + long(carbonPrefixes));
    for (const GroupRecord* g : groups)
        sites.push_back({"", g->parentAtom});
    // Numberings as locants of the sites and of the prefixes, and of the
    // drawn centres in each.
    std::vector<std::pair<std::vector<int>, std::vector<int>>> numberings;
    std::vector<std::vector<int>> centreLocants;
    std::string parent;
    bool omitLocants = false;
    if (chain) {
        if (!r && s.ParentKind == 3)
            for (bool reversed : {false, true}) {
                std::vector<int> a = ChainLocants(*chain, sites, reversed), b = ChainLocants(*chain, onParent, reversed);
                std::vector<int> c = ChainLocants(*chain, centres, reversed);
                if (a.size() != sites.size() || b.size() != onParent.size() || c.size() != centres.size())
                    return false;
                AppendNitrogenLocants(a, onGroup, b);
                numberings.push_back({a, b});
                centreLocants.push_back(c);
            }
        omitLocants = true;
        for (const GroupRecord* g : groups) {
            omitLocants = omitLocants && HoldsItsParentCarbon(*g);
            if (g->groupClass == 179 && !InGroup(*g, g->parentAtom)) {
                const size_t n = chain->atoms.Size();
                if (chain->atoms[0] == g->parentAtom || chain->atoms[n - 1] == g->parentAtom) return false;
            }
        }
        ChainCandidate root = *chain;
        root.score = 13;
        uint8_t flags = 0;
        NameString text;
        ChainNodeText(root, "A", 0, text, 0, flags);
        if (Failed()) return true;
        parent = text.Str();
    } else {
        const size_t n = r->atomList.Size();
        const bool alike = r->ringClass == kCarbocycle && !r->assemblyFlag && r->tripleBonds == 0 &&
                           (r->doubleBonds == 0 || (n == 6 && r->doubleBonds == 3));
        if (!alike || s.ParentKind != 1) return false;
        NameParentRing(*r);
        if (Failed()) return true;
        for (const SubstituentPrefix& site : sites) {
            AtomText p1, p2;
            RingPathsAroundAtom(site.parentAtom, r->atomList, p1, p2);
            for (const AtomText* p : {&p1, &p2}) {
                if (p->Empty()) continue;
                std::vector<int> a = PathLocants(*p, sites), b = PathLocants(*p, onParent);
                std::vector<int> c = PathLocants(*p, centres);
                if (a.size() != sites.size() || b.size() != onParent.size() || c.size() != centres.size())
                    return false;
                AppendNitrogenLocants(a, onGroup, b);
                numberings.push_back({a, b});
                centreLocants.push_back(c);
            }
        }
        parent = r->name.Str();
    }
    if (numberings.empty()) return false;
    // Lowest group locants first, then the prefixes' choice among those.
    std::vector<int> best;
    for (auto& [a, b] : numberings) {
        std::vector<int> sorted = a;
        std::sort(sorted.begin(), sorted.end());
        if (best.empty() || sorted < best) best = sorted;
    }
    std::vector<std::vector<int>> tied;
    std::vector<size_t> tiedIndex;
    for (size_t k = 0; k < numberings.size(); ++k) {
        std::vector<int> sorted = numberings[k].first;
        std::sort(sorted.begin(), sorted.end());
        if (sorted != best) continue;
        tied.push_back(numberings[k].second);
        tiedIndex.push_back(k);
    }
    const size_t chosen = ChooseLowestNumbering(prefixes, tied);
    const std::vector<int> prefixLocants = tied[chosen];
    std::vector<LocatedCentre> located;
    for (size_t k = 0; k < centres.size(); ++k)
        located.push_back({centreLocants[tiedIndex[chosen]][k], centres[k].parentAtom});
    std::string locants;
    for (int l : best)
        locants += (locants.empty() ? "" : ",") + std::to_string(l);
    const std::string multiplied = std::string(s.NumeralPrefix[groups.size()].View()) + suffix;
    std::string name = imines ? PrefixBlock(prefixes, prefixLocants) + YlideneAmineName(parent, locants, groups.size())
                              : NameWithSuffix(PrefixBlock(prefixes, prefixLocants) + parent,
                                               omitLocants ? "" : locants, multiplied, *groups[0]);
    if (!esterAlkyl.empty())
        name += " " + std::string(s.NumeralPrefix[groups.size()].View()) + esterAlkyl + " ester";
    StoreName(LocatedCentresBlock(located) + name);
    uncite.keep = true;
    return true;
}

// True when every ring system but r is a single system of its own (no
// assembly): one that a nitrogen's prefix can name.
bool OtherRingsSimple(const RingParent* r) {
    for (const RingParent* o = Engine().RingParentList; o; o = o->next)
        if (o != r && o->assemblyFlag) return false;
    return true;
}

// Orders ring-assembly locants by their number, then their primes ("4"
// before "4'" before "3''").
bool AssemblyLocantBefore(const std::string& a, const std::string& b) {
    const auto key = [](const std::string& t) {
        return std::make_pair(std::count(t.begin(), t.end(), '\''), std::atoi(t.c_str()));
    };
    return key(a) < key(b);
}

// Several amines on a ring assembly whose nitrogens carry groups, cited with
// nitrogen locants before the assembly's multiplied suffix
// ("N,N'-diphenyl-biphenyl-4,4'-diamine", "N,N,N',N'-tetramethyl-biphenyl-
// 4,4'-diamine"; IUPAC 2013, P-62.2): the groups take the lowest locants of
// the assembly, and "N" goes to the amine of the lowest locant, "N'" to the
// next. Every atom beside the assembly and the amines'
// nitrogens must be named by a nitrogen's prefix: a structure with other
// substituents, or with a drawn configuration, is not named here.
bool NameAssemblyAmines(RingParent& r) {
    EngineState& s = Engine();
    if (!r.assemblyFlag || s.ParentKind != 1 || !OtherRingsSimple(&r)) return false;
    // The alkyls on the nitrogens may cite their own attachment centres
    // ("N,N'-di-((S)-sec-butyl)"); a name given up leaves them uncited.
    std::vector<int> drawn;
    for (int a = 1; a <= s.AtomCount; ++a)
        if (prefix::OneOf(s.CentreDescriptor[size_t(a)], {1, 2})) drawn.push_back(a);
    struct Uncite {
        const std::vector<int>& atoms;
        bool keep = false;
        ~Uncite() {
            if (!keep) UncitePrefixCentres(atoms);
        }
    } uncite{drawn};
    std::vector<const GroupRecord*> groups;
    for (size_t k = 1; k < s.NameParts.size() && s.NameParts[k]; ++k)
        groups.push_back(s.NameParts[k]);
    if (groups.size() < 2 || groups.size() > 4) return false;
    const AtomSet parentAtoms = SetOf(r.atomList);
    std::vector<SubstituentPrefix> nitrogenPrefixes;
    std::vector<size_t> onGroup;
    AtomSet onNitrogen, principal;
    GroupRecord all = *groups[0];
    all.atomCount = 0;
    all.attachmentCount = 0;
    for (size_t k = 0; k < groups.size(); ++k) {
        const GroupRecord& g = *groups[k];
        if (GroupName(g) != "amine!amino" || g.attachmentCount != 0 ||
            (g.multiplicity > 1 && g.multiplicity != groups.size()) || !parentAtoms.Has(g.parentAtom) ||
            principal.Has(g.parentAtom) || !AmineNitrogenPrefixes(g, nitrogenPrefixes, onNitrogen))
            return false;
        onGroup.resize(nitrogenPrefixes.size(), k);
        principal.Add(g.parentAtom);
        for (int a = 0; a < g.atomCount; ++a) {
            if (all.atomCount >= all.atoms.size()) return false;
            all.atoms[all.atomCount++] = g.atoms[size_t(a)];
        }
    }
    // A substituent on the assembly's carbons would need its own locants.
    std::vector<SubstituentPrefix> onParent;
    if (nitrogenPrefixes.empty() || !CollectSimpleSubstituents(parentAtoms, &all, onParent, groups, &onNitrogen) ||
        !onParent.empty() || UncitedDrawnConfiguration())
        return false;
    if (!NameRingAssembly(r, &principal) || Failed()) return false;
    std::vector<std::string> siteLocants;
    for (const GroupRecord* g : groups) {
        LocantText locant = AtomLocant(g->parentAtom, kRingLocant, s.RingParentList);
        StripMarkers(locant);
        if (locant.Empty()) return false;
        siteLocants.push_back(locant.Str());
    }
    // Rank of each group among the others by its locant: its nitrogen's primes.
    const auto nitrogenLocants = [&](const std::vector<std::string>& sites) {
        std::vector<int> out;
        for (size_t j : onGroup)
            out.push_back(NitrogenLocant(int(std::count_if(sites.begin(), sites.end(), [&](const std::string& l) {
                return AssemblyLocantBefore(l, sites[j]);
            }))));
        return out;
    };
    std::vector<std::vector<int>> numberings{nitrogenLocants(siteLocants)};
    // Two like members bonded at their 1-positions ("biphenyl") may be
    // numbered either way round when the groups' locants allow: the
    // alphabetically first prefix then takes "N" (P-31.1.4).
    std::vector<std::string> swapped;
    const std::string assemblyName = r.name.Str();
    if (std::none_of(assemblyName.begin(), assemblyName.end(), [](char c) { return c >= '0' && c <= '9'; }))
        for (const std::string& l : siteLocants) {
            const auto primes = std::count(l.begin(), l.end(), '\'');
            if (primes > 1) break;
            swapped.push_back(primes ? l.substr(0, l.size() - 1) : l + "'");
        }
    std::vector<std::string> sorted = siteLocants, swappedSorted = swapped;
    std::sort(sorted.begin(), sorted.end(), AssemblyLocantBefore);
    std::sort(swappedSorted.begin(), swappedSorted.end(), AssemblyLocantBefore);
    if (swappedSorted == sorted) numberings.push_back(nitrogenLocants(swapped));
    const std::vector<int> prefixLocants = numberings[ChooseLowestNumbering(nitrogenPrefixes, numberings)];
    std::sort(sorted.begin(), sorted.end(), AssemblyLocantBefore);
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
    std::string locants;
    for (const std::string& l : sorted)
        locants += (locants.empty() ? "" : ",") + l;
    StoreName(PrefixBlock(nitrogenPrefixes, prefixLocants) + r.name.Str() + "-" + locants + "-" +
              std::string(s.NumeralPrefix[groups.size()].View()) + "amine");
    uncite.keep = true;
    return true;
}

// The name of a component whose parent is all of it, or all of it but one
// principal group and simple substituents: a ring or a chain with or without
// a directly cited suffix, with or without halogen-type and unbranched alkyl
// prefixes. Every other structure needs substituent prefixes or suffixes that
// are not formed: 274.
void AssembleSimpleName() {
    EngineState& s = Engine();
    RingParent* r = s.ParentRing;
    const ChainCandidate* chain = r ? nullptr : s.ChainCandidateList;
    SubstituentPrefix ringPrefix;
    AtomSet ringSide;
    const bool ringOnChain = chain && !chain->next && s.RingParentList && s.ParentKind != 3 &&
                             RingOnChain(*chain, ringPrefix, ringSide);
    if (Failed()) return;
    const bool withGroup = s.ParentKind == 0 || s.ParentKind == 2;
    const GroupRecord* g = withGroup ? LonePrincipalGroup() : nullptr;
    const GroupRecord* perceived = g;
    GroupRecord acid;
    std::string esterAlkyl;
    bool ringAlcohol = false;
    if (g && IsCarboxylicEster(*g)) {
        if (ringOnChain || !EsterAcid(*g, acid, esterAlkyl, ringAlcohol)) {
            if (!Failed()) Fail(kNotAssignable);
            return;
        }
        g = &acid;
    }
    // Several amines on a chain may carry rings on their nitrogens
    // ("N-phenyl-ethane-1,2-diamine", "N,N'-diphenyl-ethane-1,2-diamine"):
    // their nitrogen prefixes name them.
    const bool ringOnAmine = chain && s.ParentKind == 3 && s.RingParentList && OtherRingsSimple(nullptr);
    // So may several amines on a ring ("N-phenyl-benzene-1,4-diamine").
    const bool ringsOnAmines = r && s.ParentKind == 1 && !r->assemblyFlag && !ringAlcohol && OtherRingsSimple(r);
    const bool loneParent = (r && ((!r->next && s.RingParentList == r) || ringsOnAmines) && !r->assemblyFlag &&
                             !ringAlcohol) ||
                            (chain && !chain->next && (!s.RingParentList || ringOnChain || ringAlcohol || ringOnAmine));
    const AtomSet parentAtoms = r ? SetOf(r->atomList) : chain ? SetOf(chain->atoms) : AtomSet();
    // Amines with groups on their nitrogens on a ring assembly.
    if (r && r->assemblyFlag && s.ParentKind == 1 && !ringAlcohol && NameAssemblyAmines(*r)) return;
    if (Failed()) return;
    if ((s.ParentKind == 1 || s.ParentKind == 3) && loneParent) {
        if (!NameWithSeveralGroups(r, chain, parentAtoms) && !Failed()) Fail(kNotAssignable);
        return;
    }
    std::vector<SubstituentPrefix> prefixes;
    if (ringOnChain) prefixes.push_back(ringPrefix);
    bool named = false;
    // The names formed below cite no descriptors: a drawn configuration
    // would be lost, and the structure is refused instead.
    if (UncitedDrawnConfiguration()) {
        if (!Failed()) Fail(kNotAssignable);
        return;
    }
    if (s.ParentKind == 18) {
        named = NameGroupParent();
    } else if (!loneParent || (withGroup && !g) ||
               !CollectSimpleSubstituents(parentAtoms, g, prefixes, {perceived},
                                          ringOnChain ? &ringSide : nullptr)) {
        named = false;
    } else if (prefixes.empty() && !g) {
        if (r && s.ParentKind == 5) {
            NameParentRing(*r);
            if (!Failed()) s.NameText.Assign(r->name.View());
            named = true;
        } else if (chain && s.ParentKind == 4) {
            uint8_t flags = 0;
            ChainNodeText(*chain, "A", 0, s.NameText, 0, flags);
            named = true;
        }
    } else if (r && s.ParentKind == 0) {
        named = NameRingWithGroup(*r, *g, prefixes);
    } else if (prefixes.empty()) {
        if (chain && s.ParentKind == 2) named = NameChainWithGroup(*chain, *g);
    } else {
        if (r && s.ParentKind == 5) named = NameRingWithPrefixes(*r, prefixes);
        if (chain && (s.ParentKind == 4 || s.ParentKind == 2))
            named = NameChainWithPrefixes(*chain, g, prefixes);
    }
    if (!named && !Failed()) Fail(kNotAssignable);
    if (named && !Failed() && !esterAlkyl.empty()) {
        const std::string name = s.NameText.Str() + " " + esterAlkyl + " ester";
        StoreName(name);
    }
}

} // namespace

bool PerceiveComponentParent() {
    EngineState& s = Engine();
    if (!PerceiveRingSystems() || !PerceiveCharacteristicGroups()) return false;
    if (!CheckUnplacedCharges()) return false;
    (s.ComponentPass ? s.ChargeSign2 : s.ChargeSign) = ComputeChargeSign();
    if (s.SkipNaming) return true;
    if (!ClassifyRingSystems()) return false;
    if (s.RingParentList) {
        if (!FindRingAssemblies()) {
            if (!Failed()) Fail(kNotAssignable);
            return false;
        }
        if (s.AssemblySetCount) BuildAssemblyParents();
        if (Failed()) return false;
    }
    SelectParent();
    if (Failed()) return false;
    if (s.ParentKind != 18) CompleteParent();
    return !Failed();
}

namespace {

// Names a ring system by its class: as a parent with the prefix sites of
// list (attachment 0), or as a substituent bonded by attachment to partner;
// false for the classes not named here.
bool NameRingSystem(RingParent& r, uint8_t bond, uint8_t attachment, uint8_t partner, const PrefixList& list) {
    uint8_t firstPart = attachment ? 0 : 1, start = 0;
    switch (r.ringClass) {
    case kCarbocycle:
        NameCarbocycle(r, firstPart, bond, attachment, partner, list, 0, start, 1);
        return true;
    case kSmallHeteroMonocycle:
    case kLargeHeteroMonocycle: {
        AtomSet usedB, usedA, saturated, excluded, added;
        NameHeteroMonocycle(r, firstPart, bond, attachment, partner, list, 0, start, 1, usedB, usedA, 0, saturated,
                            excluded, added);
        return true;
    }
    // Von Baeyer and spiro systems, also unsaturated ("bicyclo[2.2.1]hept-
    // 5-en-2-yl").
    case kBridgedBicycle:
    case kBridgedHeteroBicycle:
    case kBridgedTricycle:
    case kBridgedHeteroTricycle:
        NameVonBaeyerSystem(r, firstPart, bond, attachment, partner, list, 0, start, 1);
        return true;
    case kSpiro:
    case kHeteroSpiro:
    case kDispiro:
    case kHeteroDispiro:
        NameSpiroSystem(r, firstPart, bond, attachment, partner, list, 1);
        return true;
    case kDictionaryFused:
    case kFusedBicycle:
    case kFusedHeteroBicycle: {
        AtomSet saturated;
        NameFusedRingSystem(r, firstPart, bond, attachment, partner, list, saturated, 1);
        return true;
    }
    default:
        return false;
    }
}

// Names every ring system below the root as the substituent it is, numbered
// from its attachment ("phenyl", "cyclohexyl", "pyridin-3-yl",
// "naphthalen-2-yl", "biphenyl-4-yl"); false for a system whose class is
// not named here.
bool NameRingNodes() {
    const NodeStack& stack = Engine().NameNodeStack;
    for (int k = 1; k <= stack.count; ++k) {
        NameTreeNode* node = stack.slots[size_t(k)];
        if (!node || node->kind != kRingSystemNode || node->label.Size() < 2) continue;
        RingParent& r = *static_cast<RingParent*>(node->record);
        if (r.assemblyFlag) {
            const AssemblyPrefix prefix{node->childAtom, node->parentAtom, node->bondOrder};
            if (!NameRingAssembly(r, nullptr, &prefix) || Failed()) return false;
            continue;
        }
        const PrefixList none{};
        if (!NameRingSystem(r, node->bondOrder, node->childAtom, node->parentAtom, none) || Failed() ||
            r.name.Empty())
            return false;
    }
    return true;
}

// Two or more primary amino groups, each its nitrogen alone, on a ring
// parent: cited as the suffix "diamine" ("naphthalene-1,5-diamine",
// "biphenyl-4,4'-diamine") rather than after the parent's substituent form.
bool SeveralPrimaryAmines(const std::vector<const GroupRecord*>& groups) {
    const EngineState& s = Engine();
    if (groups.size() < 2 || !s.ParentRing || (s.ParentKind != 0 && s.ParentKind != 1)) return false;
    return std::all_of(groups.begin(), groups.end(), [&](const GroupRecord* g) {
        const GroupEntry form = ReadGroupEntry(GroupName(*g));
        const auto own = std::count_if(g->atoms.begin(), g->atoms.begin() + std::min<int>(g->atomCount, 11),
                                       [&](uint8_t a) { return a != g->parentAtom; });
        // The first group of the list counts the principal groups of the
        // whole structure, those on other rings too ("6-[2-(4,6-diamino-
        // [1,3,5]triazin-2-yl)-phenyl]-[1,3,5]triazine-2,4-diamine"), and
        // which amine comes first depends only on the drawing order.
        return form.suffix == "amine" && g->attachmentCount == 0 && own == 1 &&
               (g->multiplicity <= 1 || g->multiplicity == groups.size() || g == s.GroupList);
    });
}

// Two or more imines, each =NH alone, on a heterocyclic ring parent: cited
// as the suffix "diimine" ("1,3,5-triazinane-2,4-diimine"); on a carbocycle
// the simpler assembly cites them after the ring's ylidene form.
bool SeveralRingImines(const std::vector<const GroupRecord*>& groups) {
    const EngineState& s = Engine();
    if (groups.size() < 2 || !s.ParentRing || s.ParentKind != 1 || s.ParentRing->ringClass == kCarbocycle)
        return false;
    return std::all_of(groups.begin(), groups.end(), [&](const GroupRecord* g) {
        const GroupEntry form = ReadGroupEntry(GroupName(*g));
        const auto own = std::count_if(g->atoms.begin(), g->atoms.begin() + std::min<int>(g->atomCount, 11),
                                       [&](uint8_t a) { return a != g->parentAtom; });
        return form.suffix == "imine" && g->groupClass == kSeveralIminesClass && g->attachmentCount == 0 &&
               own == 1 && (g->multiplicity <= 1 || g->multiplicity == groups.size());
    });
}

constexpr int kAmidineClass = 148;

// The class word of the groups whose attachments are named in a part of
// their own after it ("acetic acid methylamide", "propan-2-one
// O-methyl-oxime"), or nullptr.
const char* ClassWord(uint8_t functionalClass) {
    switch (functionalClass) {
    case kAmideClass: return "amide";
    case kHydrazideClass: return "hydrazide";
    case kOximeClass: return "oxime";
    default: return nullptr;
    }
}

// The principal groups of a chain parent, or of a ring parent, cited together
// as a direct suffix: groups of one kind, whose attachments (the alcohol
// parts of esters) are named as functional-class parts; empty for any other
// parent.
std::vector<const GroupRecord*> SuffixGroups() {
    const EngineState& s = Engine();
    std::vector<const GroupRecord*> groups;
    for (size_t k = 1; k < s.NameParts.size() && s.NameParts[k]; ++k)
        groups.push_back(s.NameParts[k]);
    if (groups.empty()) return {};
    const std::string_view entry = GroupName(*groups[0]);
    const GroupEntry form = ReadGroupEntry(entry);
    if (form.suffix.empty() ||
        (form.separator != '%' && form.separator != '#' && form.separator != '?' && form.separator != '@' &&
         form.separator != ':' && !(form.separator == '!' && (SeveralPrimaryAmines(groups) || SeveralRingImines(groups)))))
        return {};
    for (char c : form.suffix)
        if (static_cast<unsigned char>(c) < 32) return {};
    for (const GroupRecord* g : groups) {
        const GroupEntry other = ReadGroupEntry(GroupName(*g));
        if (g->groupClass != groups[0]->groupClass || other.suffix != form.suffix ||
            other.separator != form.separator ||
            (g->attachmentCount != 0 && !IsAcidEster(*g) && !ClassWord(form.functionalClass)))
            return {};
    }
    const ChainCandidate* chain = s.ChainCandidateList;
    const RingParent* r = s.ParentRing;
    const bool chainParent = (s.ParentKind == 2 || s.ParentKind == 3) && chain && !chain->next;
    const bool ringParent = (s.ParentKind == 0 || s.ParentKind == 1) && r &&
                            (r->ringClass <= kLargeHeteroMonocycle || IsFusedClass(r->ringClass));
    return chainParent || ringParent ? groups : std::vector<const GroupRecord*>{};
}

// Names the parent ring with its principal groups at the lowest locants;
// false for a ring not named here.
bool NameRingAroundGroups(RingParent& r, const std::vector<const GroupRecord*>& groups) {
    std::vector<GroupRecord> records(groups.size());
    PrefixList list{};
    for (size_t k = 0; k < groups.size() && k + 1 < list.size(); ++k) {
        records[k].parentAtom = groups[k]->parentAtom;
        list[k + 1] = &records[k];
    }
    if (r.assemblyFlag) {
        // The groups' atoms take the lowest locants the assembly's numberings
        // allow, the other outer bonds the next.
        AtomSet principal;
        for (const GroupRecord* g : groups)
            principal.Add(g->parentAtom);
        if (!NameRingAssembly(r, &principal)) Fail(kNotAssignable);
        return true;
    }
    return NameRingSystem(r, 1, 0, 0, list);
}

// The locant of a principal group on the ring parent; false when it has
// none. A heteromonocycle's hydro prefixes and indicated hydrogen were
// written for the numbering that gives the groups their locants
// ("1,2-dihydro-pyridin-2-one", "2,5-dihydro-furan-2,5-dione").
bool RingGroupLocant(const GroupRecord& g, std::string& locant) {
    const EngineState& s = Engine();
    locant = AtomLocant(g.parentAtom, kRingLocant, s.RingParentList).Str();
    return !locant.empty();
}

// The locant of a principal group on the chain parent; false when its atom
// is not on the chain, or for an oxo group on a chain end whose carbon has
// no third neighbour (an aldehyde missed by perception).
bool ChainGroupLocant(const GroupRecord& g, std::string& locant) {
    const EngineState& s = Engine();
    const ChainCandidate& chain = *s.ChainCandidateList;
    size_t position = chain.atoms.Size();
    for (size_t i = 0; i < chain.atoms.Size(); ++i)
        if (chain.atoms[i] == g.parentAtom) position = i;
    if (position == chain.atoms.Size()) return false;
    if (g.groupClass == 179 && (position == 0 || position + 1 == chain.atoms.Size()) &&
        HeavyNeighbourCount(g.parentAtom) < 3)
        return false;
    for (size_t k = 0; k < s.PrincipalAtoms.Size(); ++k)
        if (s.PrincipalAtoms[k] == position + 1) locant = std::to_string(k + 1);
    return !locant.empty();
}

// Locants are left out where they say nothing: one group on a chain of one
// or two carbons or on a carbocycle whose positions are all alike, and groups
// that all hold their chain's end carbons (acids).
bool SuffixLocantsOmitted(const std::vector<const GroupRecord*>& groups) {
    const EngineState& s = Engine();
    if (const RingParent* r = s.ParentRing) {
        const bool alike = r->ringClass == kCarbocycle && !r->assemblyFlag && r->tripleBonds == 0 &&
                           (r->doubleBonds == 0 || r->atomList.Size() == size_t(2 * r->doubleBonds));
        return groups.size() == 1 && alike;
    }
    const ChainCandidate& chain = *s.ChainCandidateList;
    const size_t carbons = chain.atoms.Size();
    if (carbons == 1 || (carbons == 2 && groups.size() == 1)) return true;
    // A suffix with a chain form ("oic acid", "al", "nitrile") stands for
    // the chain's end carbon, whether the group record holds it or not.
    std::string suffix = ReadGroupEntry(GroupName(*groups[0])).suffix;
    const bool endForm = ChainSuffixForm(suffix);
    return std::all_of(groups.begin(), groups.end(), [&](const GroupRecord* g) {
        const bool atEnd = chain.atoms[0] == g->parentAtom || chain.atoms[carbons - 1] == g->parentAtom;
        return HoldsItsParentCarbon(*g) || (endForm && atEnd);
    });
}

// An acid beside an amide on a benzene or a chain of up to three carbons
// was taken together as the amic acid of a diacid ("phthalamic acid"), the
// amide's nitrogen moved into the parent: the carbamoyl form of the retained
// name (2 to 4 on a ring by the atoms between the two groups, 2 on a chain),
// or 0.
int AmicAcidForm() {
    const EngineState& s = Engine();
    if (s.AssemblyState < 2 || s.AssemblyState > 5) return 0;
    if (!s.ParentRing) return kCarbamoylForm2;
    return s.AssemblyState <= kCarbamoylForm4 ? s.AssemblyState : 0;
}

// The parent's name with its prefixes joined to the suffix of the principal
// groups, or the retained name that replaces both; an amide-class group gets
// its class word ("hexanoic acid amide"). Locants of the groups in locants.
bool JoinGroupSuffix(const std::vector<const GroupRecord*>& groups, const std::string& parent,
                     std::vector<std::string>& locants, std::string& name, bool classParts) {
    const EngineState& s = Engine();
    GroupEntry form = ReadGroupEntry(GroupName(*groups[0]));
    if (!s.ParentRing) ChainSuffixForm(form.suffix);
    locants.clear();
    for (const GroupRecord* g : groups) {
        std::string locant;
        if (!(s.ParentRing ? RingGroupLocant(*g, locant) : ChainGroupLocant(*g, locant))) return false;
        locants.push_back(locant);
    }
    std::vector<std::string> cited = locants;
    if (SuffixLocantsOmitted(groups)) cited.assign(groups.size(), "");
    std::string locantList, suffix;
    if (!BuildSuffix(form.suffix, cited, locantList, suffix)) return false;
    // Amides whose nitrogen carries substituents are named after their acid,
    // the substituents in the class part that follows ("acetic acid
    // dimethylamide").
    // Amidines with substituents on their nitrogens keep them as prefixes
    // ("N,N'-dimethyl-acetamidine"): their suffix names the nitrogens itself.
    const bool amide =
        form.functionalClass == kAmideClass && !classParts && groups[0]->groupClass != kAmidineClass;
    std::string parentText = parent, suffixText = locantList.empty() ? suffix : "-" + locantList + "-" + suffix;
    if (const int amic = AmicAcidForm()) {
        // Perception took the amide into the parent: only the amic acid's
        // retained name tells it.
        if (groups.size() != 1 || classParts || !ApplyRetainedAcidName(parentText, suffixText, amic)) return false;
        name = parentText;
        return true;
    }
    if (ApplyRetainedAcidName(parentText, suffixText, amide && groups.size() == 1 ? kAmideForm : kNoFunctionalClass) &&
        (!amide || groups.size() == 1)) {
        name = parentText;
        return true;
    }
    name = JoinSuffix(parent, locantList, suffix);
    if (amide) name += " " + std::string(groups.size() > 1 ? s.NumeralPrefix[groups.size()].View() : "") + "amide";
    return true;
}

// True when some principal group carries a part of its own (an ester's
// alcohol part, an amide's substituents on nitrogen).
bool HasClassParts() {
    for (const NameTreeNode* n = Engine().NameTreeRoot->nextSibling; n; n = n->nextSibling)
        if (n->firstChild) return true;
    return false;
}

// The ester parts of the principal groups that carry one, or with classWord
// their amide, hydrazide or oxime parts, each assembled from its own tree
// ("B", "C", …); false when a part is none of them.
bool CollectClassParts(ComponentAssembly& assembly, const std::vector<std::string>& locants,
                       std::vector<ClassPart>& parts, const char* classWord) {
    const EngineState& s = Engine();
    size_t k = 0;
    for (const NameTreeNode* n = s.NameTreeRoot->nextSibling; n; n = n->nextSibling, ++k) {
        if (k >= locants.size() || n->kind != kGroupNode) return false;
        if (!n->firstChild) continue;
        const char letter = char(n->label[0]);
        AssembleComponentName(assembly, letter);
        if (Failed()) return false;
        const auto item = std::find_if(assembly.items.begin(), assembly.items.end(),
                                       [&](const AssemblyItem& it) { return it.label == std::string(1, letter); });
        if (item == assembly.items.end() || item->name.size() <= 6 || item->name[0] == ' ' ||
            item->name[0] == '-' || item->name.starts_with("(-"))
            return false;
        const std::string word = classWord ? classWord : " ester";
        std::string text = item->name, locant = locants[k];
        // The ester word of an acid with several chalcogens follows the
        // italic element of the ester bond ("ethyl =ester"): the element
        // is the part's locant.
        const size_t mark = text.size() - 6;
        if (!classWord && text.ends_with("ester") && text.size() > 7 && text[mark - 1] == ' ' &&
            IsElementLocant(text[mark])) {
            locant = text.substr(mark, 1);
            text.erase(mark, 1);
        }
        if (!text.ends_with(word) && !(classWord && text.ends_with(word + ")"))) return false;
        bool substituted = false;
        for (const NameTreeNode* c = n->firstChild ? n->firstChild->firstChild : nullptr; c; c = c->nextSibling)
            substituted = substituted || c->kind == kGroupNode;
        parts.push_back({locant, text, substituted});
    }
    return true;
}

// The text of tree "A" in the assembly.
const AssemblyItem* RootItem(const ComponentAssembly& assembly) {
    for (const AssemblyItem& item : assembly.items)
        if (item.label == "A" && item.name.size() <= NameString::kMax) return &item;
    return nullptr;
}

// The carbon and nitrogen of an oxime's C=N, and whether the carbon is the
// parent's (a ketone's) rather than the group's own (a carbaldehyde's);
// carbon 0 when there is none.
struct OximeBondAtoms {
    int carbon = 0, nitrogen = 0;
    bool onParent = false;
};

OximeBondAtoms OximeBond(const GroupRecord& g) {
    const EngineState& s = Engine();
    const int count = std::min<int>(g.atomCount, int(g.atoms.size()));
    for (int k = 0; k < count; ++k) {
        const int n = g.atoms[size_t(k)];
        if (s.AtomElement[size_t(n)] != 7) continue;
        for (int j = -1; j < count; ++j) {
            const int c = j < 0 ? g.parentAtom : g.atoms[size_t(j)];
            if (c && s.AtomElement[size_t(c)] == 6 && BondOrderOf(Bond(c, n)) == 2) return {c, n, j < 0};
        }
    }
    return {};
}

// Bonds from atom to each atom (0 for itself, -1 where it is not reached).
std::vector<int> BondDistances(int atom) {
    const EngineState& s = Engine();
    std::vector<int> distance(size_t(s.AtomCount) + 1, -1);
    std::vector<int> todo{atom};
    distance[size_t(atom)] = 0;
    for (size_t k = 0; k < todo.size(); ++k)
        for (int b = 1; b <= s.AtomCount; ++b)
            if (Bond(todo[k], b) && distance[size_t(b)] < 0) {
                distance[size_t(b)] = distance[size_t(todo[k])] + 1;
                todo.push_back(b);
            }
    return distance;
}

// True when the ring carbon's two ring neighbours are alike and lie as far
// from another of the carbons: the configuration at the carbon then depends
// on that of the other ("cyclohexane-1,4-dione dioxime"), which the
// descriptors of the name do not state. Unlike neighbours rank by themselves
// ("(1E,4Z)-2-methyl-cyclohexa-2,5-diene-1,4-dione dioxime").
bool ConfigurationsDependOnEachOther(int carbon, const std::vector<int>& carbons) {
    const EngineState& s = Engine();
    std::vector<int> ring;
    for (int b = 1; b <= s.AtomCount; ++b)
        if (Bond(carbon, b) && s.RingAtoms.Has(b)) ring.push_back(b);
    if (!s.RingAtoms.Has(carbon) || ring.size() != 2) return false;
    const std::vector<uint64_t> classes = ConstitutionalClasses();
    if (classes[size_t(ring[0])] != classes[size_t(ring[1])]) return false;
    const std::vector<int> first = BondDistances(ring[0]), second = BondDistances(ring[1]);
    for (int other : carbons)
        if (other != carbon && first[size_t(other)] == second[size_t(other)]) return true;
    return false;
}

// The drawn configurations of the oximes' C=N bonds before the name: "(E)-
// acetaldehyde oxime" for one; for several each with the locant of its
// carbon ("(2E,3E)-butane-2,3-dione dioxime"), or without locants when the
// carbons are the groups' own and all drawn alike ("(E,E)-benzene-1,4-
// dicarbaldehyde dioxime"); empty otherwise.
bool IsNumberLocant(const std::string& l) {
    return !l.empty() && l.size() <= 3 && l.find_first_not_of("0123456789") == std::string::npos;
}

// With located, one oxime on a numbered carbon of the parent is cited with
// that locant ("(2Z)-"), to join the parent's own block.
std::string OximeBondBlock(const std::vector<const GroupRecord*>& groups, const std::vector<std::string>& locants,
                           bool located = false) {
    if (groups.size() == 1) {
        const OximeBondAtoms bond = OximeBond(*groups[0]);
        if (bond.carbon && located && bond.onParent && !locants.empty() && IsNumberLocant(locants[0]))
            return LocatedDoubleBondsBlock({{std::stoi(locants[0]), bond.carbon, bond.nitrogen}});
        return bond.carbon ? DoubleBondBlock(bond.carbon, bond.nitrogen) : std::string();
    }
    const EngineState& s = Engine();
    std::vector<LocatedDoubleBond> bonds;
    std::vector<uint8_t> drawn;
    bool numbered = true;
    for (size_t k = 0; k < groups.size() && k < locants.size(); ++k) {
        const OximeBondAtoms bond = OximeBond(*groups[k]);
        if (!bond.carbon) return {};
        const bool number = IsNumberLocant(locants[k]);
        numbered = numbered && bond.onParent && number;
        bonds.push_back({number ? std::stoi(locants[k]) : 0, bond.carbon, bond.nitrogen});
        drawn.push_back(s.DoubleBondDescriptor[size_t(bond.nitrogen)]);
    }
    std::vector<int> carbons;
    for (const LocatedDoubleBond& b : bonds)
        carbons.push_back(b.a);
    for (int c : carbons)
        if (ConfigurationsDependOnEachOther(c, carbons)) return {};
    if (!numbered) {
        if (std::adjacent_find(drawn.begin(), drawn.end(), std::not_equal_to<>()) != drawn.end()) return {};
        for (LocatedDoubleBond& b : bonds)
            b.locant = 0;
    }
    return LocatedDoubleBondsBlock(bonds);
}

// The entries of the descriptor block that opens text ("1R", "4R"), and
// where the block ends; empty when text opens with no block or with an
// entry that has no locant.
// The end of the descriptor block that opens text, with either pair of
// markers; npos when text opens with none.
size_t LeadingBlockClose(const std::string& text) {
    if (text.starts_with(kBlockOpen)) return text.find(kBlockClose);
    if (text.starts_with(kBracketedBlockOpen)) return text.find(kBracketedBlockClose);
    return std::string::npos;
}

std::vector<std::string> LeadingBlockEntries(const std::string& text, size_t& end) {
    std::vector<std::string> entries;
    const size_t close = LeadingBlockClose(text);
    if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != '-') return entries;
    const std::string inner = text.substr(1, close - 1);
    for (size_t from = 0; from <= inner.size();) {
        const size_t comma = std::min(inner.find(',', from), inner.size());
        const std::string entry = inner.substr(from, comma - from);
        if (entry.empty() || entry[0] < '0' || entry[0] > '9') return {};
        entries.push_back(entry);
        from = comma + 1;
    }
    end = close + 2;
    return entries;
}

// True when the descriptor block that opens text cites a double bond.
bool LeadingBlockCitesDoubleBonds(const std::string& text) {
    const size_t close = LeadingBlockClose(text);
    if (close == std::string::npos) return false;
    const std::string_view inner = std::string_view(text).substr(1, close - 1);
    return inner.find(char(kDoubleBondMarkA)) != std::string_view::npos ||
           inner.find(char(kDoubleBondMarkB)) != std::string_view::npos;
}

// The oximes' C=N descriptors before the name. When the parent's block
// opens the name they join it in locant order, one block for the name
// (IUPAC 2013, P-93.5.1.1: "(1R,2Z,4R)-"). A block of the parent's centres
// alone may follow their own ("(Z)-(R)-"), but two E/Z blocks would read as
// belonging to either bond: a chain's one double bond cited without locant
// takes its locant and joins the oximes' block ("(1Z,2E)-"), and where the
// bond or the oximes have no locant the oximes are left uncited.
std::string WithOximeBonds(const std::string& name, const std::vector<const GroupRecord*>& groups,
                           const std::vector<std::string>& locants) {
    size_t nameEnd = 0;
    std::vector<std::string> entries = LeadingBlockEntries(name, nameEnd);
    bool chainMarkerOnly = false;
    if (entries.empty() && LeadingBlockCitesDoubleBonds(name)) {
        // The chain's one double bond was cited by its marker alone ("(E)-"): with its locant it
        // can share the block with the oximes' ("(1Z,2E)-4-oxo-pent-2-enal oxime").
        const int locant = CitedParentChainDoubleBondLocant();
        const size_t close = LeadingBlockClose(name);
        if (locant <= 0 || close != 2 || close + 1 >= name.size() || name[close + 1] != '-') return name;
        entries.push_back(std::to_string(locant) + name[1]);
        nameEnd = close + 2;
        chainMarkerOnly = true;
    }
    if (entries.empty()) return OximeBondBlock(groups, locants) + name;
    const std::string oximes = OximeBondBlock(groups, locants, true);
    size_t oximeEnd = 0;
    const std::vector<std::string> own = LeadingBlockEntries(oximes, oximeEnd);
    if (own.empty() || oximeEnd != oximes.size()) return chainMarkerOnly ? name : oximes + name;
    entries.insert(entries.end(), own.begin(), own.end());
    const auto number = [](const std::string& e) { return std::stoi(e.substr(0, e.find_first_not_of("0123456789"))); };
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const std::string& a, const std::string& b) { return number(a) < number(b); });
    const bool bracketed = name.starts_with(kBracketedBlockOpen);
    std::string out(1, bracketed ? kBracketedBlockOpen : kBlockOpen);
    for (size_t k = 0; k < entries.size(); ++k)
        out += (k ? "," : "") + entries[k];
    return out + (bracketed ? kBracketedBlockClose : kBlockClose) + '-' + name.substr(nameEnd);
}

// The descriptor block of one centre cited without a locant ("(R)-").
std::string CentreDescriptorBlock(int atom) {
    GroupRecord centre;
    centre.atoms[0] = uint8_t(atom);
    centre.atomCount = 1;
    NameTreeNode node;
    node.kind = kGroupNode;
    node.record = &centre;
    std::string block;
    RSDescriptorPrefix(node, block);
    return block;
}

// The name of a component with principal groups: parent and prefixes from
// tree "A", the suffix of the groups, then the ester parts of their trees.
bool AssembleName(ComponentAssembly& assembly, const std::vector<const GroupRecord*>& groups,
                  const std::string& parent, std::string* multipliedAmideName) {
    std::vector<std::string> locants;
    std::string name;
    const bool classParts = HasClassParts();
    const uint8_t functionalClass = ReadGroupEntry(GroupName(*groups[0])).functionalClass;
    const bool amide = functionalClass == kAmideClass;
    const bool oxime = functionalClass == kOximeClass, hydrazide = functionalClass == kHydrazideClass;
    const char* word = ClassWord(functionalClass);
    if (!JoinGroupSuffix(groups, parent, locants, name, classParts)) return false;
    // The sulfur of a sulfinic ester is the acid's centre: its configuration
    // leads the acid's name ("(R)-benzenesulfinic acid methyl ester"), not
    // the alcohol part's. Beside other configured centres it would need a
    // locant the sulfur has not: not formed.
    if (const GroupRecord& g = *groups[0]; g.groupClass == kSulfinicEsterClass && g.atomCount > 0) {
        const EngineState& s = Engine();
        const int sulfurAtom = g.atoms[0];
        bool others = groups.size() != 1;
        for (int a = 1; a <= s.AtomCount; ++a)
            others = others || (a != sulfurAtom && prefix::OneOf(s.CentreDescriptor[size_t(a)], {1, 2, 11, 22}));
        if (!others) {
            name = CentreDescriptorBlock(sulfurAtom) + name;
        } else if (prefix::OneOf(s.CentreDescriptor[size_t(sulfurAtom)], {1, 2})) {
            return false;
        }
    }
    std::vector<ClassPart> parts;
    if (!CollectClassParts(assembly, locants, parts, word)) return false;
    // An oxime's hydroxy group and a hydrazide's nitrogens that carry
    // nothing: the class word after the name ("propan-2-one oxime",
    // "butane-2,3-dione dioxime", "acetic acid hydrazide").
    if ((oxime || hydrazide) && parts.empty()) name += " " + Multiplier(groups.size(), false) + word;
    if (word && !parts.empty()) {
        // One group with its part, which loses its brackets ("propan-2-one
        // O-methyl-oxime"). Several oximes or hydrazides alike are
        // multiplied in brackets ("butane-2,3-dione bis(O-methyl-oxime)"),
        // and so are several amides ("hexanedioic acid bis(methylamide)":
        // "dimethylamide" would read as one nitrogen), kept in
        // multipliedAmideName for when the simpler assembly gives no name;
        // others are not formed.
        for (ClassPart& part : parts)
            if (part.text.starts_with("(") && part.text.ends_with(")"))
                part.text = part.text.substr(1, part.text.size() - 2);
        const bool alike = parts.size() == groups.size() &&
                           std::all_of(parts.begin(), parts.end(),
                                       [&](const ClassPart& p) { return p.text == parts[0].text; });
        if (parts.size() == 1 && groups.size() == 1) {
            name += " " + parts[0].text;
        } else if (!amide && alike) {
            name += " " + Multiplier(parts.size(), true) + "(" + parts[0].text + ")";
        } else {
            if (!amide) return false;
            // Two unlike parts on a parent numbered alike from either end
            // need no locants ("hexanedioic acid dimethylamide
            // methylamide").
            if (!alike && parts.size() == 2 && groups.size() == 2 && NodeNumberingOpen(Engine().NameTreeRoot)) {
                name += JoinClassParts(parts, false);
                if (multipliedAmideName && name.size() <= NameString::kMax) *multipliedAmideName = name;
                return false;
            }
            name += " " + Multiplier(parts.size(), true) + "(" + parts[0].text + ")";
            if (multipliedAmideName && alike && name.size() <= NameString::kMax) *multipliedAmideName = name;
            return false;
        }
    } else if (!parts.empty()) {
        // Locants tell which acid group of several carries which alcohol
        // part, unless the parent's numbering could run either way: a lone
        // ester of a symmetric diacid is its "mono" ester.
        const bool someFree = parts.size() < groups.size();
        // Unlike parts on a parent numbered one way only are told apart by
        // their locants ("2-amino-succinic acid 4-ethyl ester 1-methyl
        // ester").
        const bool unlike = std::any_of(parts.begin(), parts.end(),
                                        [&](const ClassPart& p) { return p.text != parts[0].text; });
        const bool open = NodeNumberingOpen(Engine().NameTreeRoot);
        if (someFree && parts.size() == 1 && groups.size() == 2 && open)
            name += " " + MonoClassPart(parts[0].text);
        else
            name += JoinClassParts(parts, someFree || (unlike && !open));
    }
    if (name.size() > NameString::kMax) {
        Fail(kNameTooLong);
        return true;
    }
    // An amidine's C=N is cited as an oxime's is ("(E)-N'-phenyl-acetamidine").
    if (oxime || groups[0]->groupClass == kAmidineClass) name = WithOximeBonds(name, groups, locants);
    if (name.size() > NameString::kMax) {
        Fail(kNameTooLong);
        return true;
    }
    Engine().NameText.Assign(name);
    return true;
}

// A group parent whose own name is its suffix form ("formamide"), which the
// substituents on its atoms precede as prefixes ("N,N-dimethyl-formamide");
// with withCitedAfter also a group cited after what it carries ("!"
// entries: "diphenyl-amine").
bool GroupParentNamedAlone(bool withCitedAfter) {
    const GroupRecord* g = Engine().ParentKind == 18 ? Engine().NameParts[1] : nullptr;
    // Of several groups of its class the one chosen alone ("Y") names the
    // parent, the others are prefixes ("4-(2-amino-ethyl)-phenylamine").
    if (!g || (g->multiplicity > 1 && g->marker != 'Y') || Engine().NameParts[2]) return false;
    const std::string_view entry = GroupName(*g);
    const size_t cut = entry.find_first_of(kGroupSeparators);
    // Variant 3 is the formamide kind, renamed to its suffix form by the tree.
    if (cut == std::string_view::npos || cut == 0) return g->order == 3;
    return g->order == 3 || entry[cut] == '%' || (withCitedAfter && entry[cut] == '!');
}

// The acid whose esters are the whole component, their alcohol parts its
// trees "B", "C", "D": formic acid (a carboxylic acid group of one carbon),
// the acids named by their entry's suffix form (carbamic, chloroformic,
// sulfamic, chlorosulfuric acid; carbonic acid and its chalcogen and peroxy
// analogues; sulfuric, thiosulfuric, sulfurous, thiosulfurous, selenic and
// phosphoric acid), and phosphonic acids, whose own tree "A" names the acid
// with what the phosphorus carries; no parts for any other component.
constexpr int kThiocarbonicMonoesterClass = 30;
constexpr int kThiocarbamicEsterClass = 40;
constexpr int kThiosulfuricMonoesterClass = 68;
constexpr int kPhosphonicAcidClass = 19;
constexpr int kPhosphinicAcidClass = 23;
constexpr int kPhosphoricAcidClass = 22;
constexpr int kThiophosphoricAcidClass = 85;
constexpr int kDithiophosphoricAcidClass = 89;
// The monoesters of carbonic, sulfuric, sulfurous and phosphoric acid, cited
// as carboxyoxy, sulfooxy, sulfinooxy and phosphonooxy prefixes beside a
// principal group; alone they are the acid's mono ester ("sulfuric acid
// monoethyl ester").
constexpr int kMonoesterClasses[] = {29, 67, 76, 84};
// The esters of one alcohol part of acids that have no other hydroxy group:
// carbamic and chloroformic (39), hydrazinecarboxylic (41), sulfamic (69),
// fluoro- and chlorosulfuric (70), amidosulfurous (78) and chlorosulfurous
// acid (79).
constexpr int kLoneEsterClasses[] = {39, 41, 69, 70, 78, 79};

template <size_t N>
bool InClasses(const int (&classes)[N], int groupClass) {
    return std::find(std::begin(classes), std::end(classes), groupClass) != std::end(classes);
}

// Triesters of seleno-, telluro-, trithio- and tetrathiophosphoric acid,
// named as the thiophosphoric esters are.
bool IsChalcogenPhosphoricEsterClass(int groupClass) {
    return groupClass == 86 || groupClass == 87 || groupClass == 91 || groupClass == 92;
}

// Phosphonic acid, H-P(=O)(OH)2, the halides, pseudohalides, hydrazides and
// amides of phosphoric acid and the chlorides and amides of phosphorous acid:
// their mono- and diesters are named after the acid ("phosphorochloridic
// acid diethyl ester").
bool IsPhosphorusAcidEsterClass(int groupClass) {
    return groupClass == 20 || (groupClass >= 93 && groupClass <= 103) || groupClass == 121 ||
           groupClass == 122;
}

bool IsMonoesterClass(int groupClass) {
    return InClasses(kMonoesterClasses, groupClass);
}

struct AcidOfEsters {
    std::string acid; // empty: the acid is named from tree "A"
    size_t parts = 0;
    std::string locant; // the italic element of a lone ester bond that must be cited
};

// The element code of the chalcogen through which the group's one
// attachment is bound ("=" oxygen, "^" sulfur); empty when there is none.
std::string EsterBondElement(const GroupRecord& g) {
    const EngineState& s = Engine();
    if (g.attachmentCount != 1) return {};
    const int r = g.attachments[0];
    for (int k = 0; k < g.atomCount && k < int(g.atoms.size()); ++k) {
        const int a = g.atoms[size_t(k)];
        if (a == r || !Bond(a, r)) continue;
        if (s.AtomElement[size_t(a)] == 8) return "=";
        if (s.AtomElement[size_t(a)] == 16) return "^";
    }
    return {};
}

AcidOfEsters EsterOfNamedAcid() {
    const EngineState& s = Engine();
    const GroupRecord* g = s.ParentKind == 18 ? s.NameParts[1] : nullptr;
    // Of several phosphonic acids one is named with its esters and the others
    // are cited in its tree "A" as prefixes ("[(diethoxy-phosphoryl)-methyl]-
    // phosphonic acid diethyl ester"), as the free acids are
    // ("phosphonomethyl-phosphonic acid").
    if (!g || s.NameParts[2] || (g->multiplicity > 1 && g->groupClass != kPhosphonicAcidClass)) return {};
    // Thiocarbonic, thiocarbamic and thiosulfuric acid have two monoesters,
    // told apart by their bond's element ("thiocarbamic acid S-methyl ester").
    if (g->groupClass == kThiocarbonicMonoesterClass || g->groupClass == kThiocarbamicEsterClass ||
        g->groupClass == kThiosulfuricMonoesterClass) {
        std::string locant = EsterBondElement(*g);
        if (locant.empty()) return {};
        return {ReadGroupEntry(GroupName(*g)).suffix, 1, locant};
    }
    if ((InClasses(kLoneEsterClasses, g->groupClass) && g->attachmentCount == 1) ||
        ((IsCarbonicDiesterClass(g->groupClass) || IsOxoacidDiesterClass(g->groupClass)) &&
         g->attachmentCount == 2) ||
        ((g->groupClass == kThiophosphoricAcidClass || g->groupClass == kDithiophosphoricAcidClass ||
          IsChalcogenPhosphoricEsterClass(g->groupClass)) &&
         g->attachmentCount == 3) ||
        (g->groupClass == kPhosphoricAcidClass && g->attachmentCount >= 1 && g->attachmentCount <= 3) ||
        (IsPhosphorusAcidEsterClass(g->groupClass) && g->attachmentCount >= 1 && g->attachmentCount <= 2) ||
        (IsMonoesterClass(g->groupClass) && g->attachmentCount == 1))
        return {ReadGroupEntry(GroupName(*g)).suffix, g->attachmentCount, ""};
    // The ester of a phosphinic acid with two groups on its phosphorus: the
    // second group and the alcohol part are its attachments.
    if (g->groupClass == kPhosphinicAcidClass && g->attachmentCount == 2) return {"", 1, ""};
    // A phosphonic acid's attachments are its one or two alcohol parts.
    if (g->groupClass == kPhosphonicAcidClass && g->attachmentCount >= 1 && g->attachmentCount <= 2)
        return {"", g->attachmentCount, ""};
    if (!IsCarboxylicEster(*g)) return {};
    int carbons = 0;
    for (int a = 1; a <= s.AtomCount; ++a)
        carbons += IsFreeAtom(*g, a) && s.AtomElement[size_t(a)] == 6;
    return carbons == 1 ? AcidOfEsters{"formic acid", 1, ""} : AcidOfEsters{};
}

std::string WithoutSilentLocants(std::string name);

// The configuration of a named acid's central phosphorus or sulfur leads
// the name ("(S)-thiophosphoric acid O-ethyl ester ..."), cited before the
// ester parts would cite it as theirs, and so does that of a double bond
// between two of the acid's atoms ("(E)-diazene-1,2-dicarboxylic acid
// diisopropyl ester"); false beside other configured centres, where it would
// need a locant the acid has not.
bool CentralAtomDescriptor(const GroupRecord& acid, std::string& block) {
    const EngineState& s = Engine();
    const int n = std::min<int>(acid.atomCount, int(acid.atoms.size()));
    int central = 0, first = 0, second = 0;
    for (int k = 0; k < n; ++k) {
        const int a = acid.atoms[size_t(k)];
        if ((s.AtomElement[size_t(a)] == 15 || s.AtomElement[size_t(a)] == 16) &&
            prefix::OneOf(s.CentreDescriptor[size_t(a)], {1, 2}))
            central = a;
        for (int l = 0; l < n; ++l) {
            const int b = acid.atoms[size_t(l)];
            if (a < b && BondOrderOf(Bond(a, b)) == 2 && prefix::OneOf(s.DoubleBondDescriptor[size_t(a)], {10, 18}))
                first = a, second = b;
        }
    }
    if (!central && !first) return true;
    if (central && first) return false;
    for (int a = 1; a <= s.AtomCount; ++a)
        if (a != central && a != first && a != second &&
            (prefix::OneOf(s.CentreDescriptor[size_t(a)], {1, 2, 11, 22}) ||
             prefix::OneOf(s.DoubleBondDescriptor[size_t(a)], {10, 18})))
            return false;
    block = central ? CentreDescriptorBlock(central) : DoubleBondBlock(first, second);
    return true;
}

// "formic acid methyl ester", "carbamic acid ethyl ester", "carbonic acid
// ethyl ester methyl ester", "methyl-phosphonic acid dimethyl ester": the
// ester parts are assembled from trees "B", "C" (the nitrogen locant a
// carbamic acid's part gets says nothing: its nitrogen carries nothing);
// an acid named by its suffix form has a tree "A" that carries nothing.
bool NameEsterOfNamedAcid(const AcidOfEsters& esters) {
    EngineState& s = Engine();
    BuildNameTree();
    if (Failed() || s.LastComponentLetter != char('A' + esters.parts) || !s.NameTreeRoot ||
        (!esters.acid.empty() && s.NameTreeRoot->firstChild) || !NameRingNodes())
        return false;
    auto assembly = std::make_unique<ComponentAssembly>();
    assembly->stack = s.NameNodeStack;
    std::string acid = esters.acid;
    std::string centre;
    if (!acid.empty() && !CentralAtomDescriptor(*s.NameParts[1], centre)) return false;
    if (acid.empty()) {
        AssembleComponentName(*assembly, 'A');
        const AssemblyItem* item = Failed() ? nullptr : RootItem(*assembly);
        if (!item) return false;
        acid = WithoutSilentLocants(item->name);
        if (acid.find('+') != std::string::npos) return false;
    }
    std::vector<ClassPart> parts;
    if (!CollectClassParts(*assembly, std::vector<std::string>(esters.parts), parts, nullptr) ||
        parts.size() != esters.parts)
        return false;
    for (ClassPart& part : parts)
        if (part.text.starts_with("/-")) part.text.erase(0, 2);
    if (!esters.locant.empty()) parts[0].locant = esters.locant;
    const bool elements = std::any_of(parts.begin(), parts.end(), [](const ClassPart& p) {
        return !p.locant.empty() && IsElementLocant(p.locant[0]);
    });
    if (elements) PrimeRepeatedElementLocants(parts);
    // The one ester of an acid of several hydroxy groups is its "mono"
    // ester ("phosphoric acid monobutyl ester").
    const bool mono = parts.size() == 1 && (s.NameParts[1]->groupClass == kPhosphoricAcidClass ||
                                            s.NameParts[1]->groupClass == kPhosphonicAcidClass ||
                                            IsMonoesterClass(s.NameParts[1]->groupClass));
    const std::string name =
        centre + acid + (mono ? " " + MonoClassPart(parts[0].text) : JoinClassParts(parts, elements));
    StoreName(name);
    return !Failed();
}

// The locants "+" of a diazene parent, whose two nitrogens carry one
// substituent each, and of an acid whose one nitrogen carries two groups
// (carbamic, sulfamic, sulfinamic acids and their chalcogen analogues): they
// say nothing ("+,+-diphenyl-diazene" is "diphenyl-diazene",
// "+,+-dimethyl-carbamic acid" is "dimethyl-carbamic acid"), and of a
// phosphinic acid, its chalcogen analogues and its halides, whose one
// phosphorus carries both groups ("methyl-phenyl-phosphinic acid",
// "diphenyl-phosphinic chloride": the hydrogens replaced are both on the
// phosphorus, so no locant is needed; IUPAC 2013, P-67.1), and of an
// onium ion, whose one charged atom carries every group ("(2-hydroxy-ethyl)-
// trimethyl-ammonium", "trimethyl-sulfonium", "ethyl-dimethyl-oxonium";
// IUPAC 2013, P-73.1.1.2). Names of other roots keep them.
constexpr int kSilentLocantClasses[] = {23, 24, 25, 56, 58, 60, 62, 64, 72, 74, 81, 83, 110, 111, 112, 113, 197};
constexpr int kOniumClass = 200;

// A silanol's groups all sit on its one silicon too ("trimethyl-silanol").
bool SilanolRoot(const GroupRecord& g) {
    const std::string_view n = GroupName(g);
    return g.groupClass == 183 && (n == "silanol%hydroxysilanyl" || n == "silanediol%dihydroxysilanyl" ||
                                   n == "silanethiol%mercaptosilanyl" || n == "silanedithiol%dimercaptosilanyl");
}

bool SilentLocantRoot(const GroupRecord& g) {
    return InClasses(kSilentLocantClasses, g.groupClass) || g.groupClass == kOniumClass || SilanolRoot(g);
}

// The groups on the central atom of an ammonio, a carbamoyl, a sulfamoyl or
// a phosphorus acid prefix need no locants: the placeholders before them go
// ("(trimethyl-ammonio)", "(dimethyl-carbamoylsulfanyl)", "(diethyl-
// sulfamoyl)", "(dimethoxy-phosphinoyloxy)",
// "(dimethoxy-thiophosphorylsulfanyl)"). Only
// a run of placeholders that opens the bracket of such a prefix is changed.
std::string WithoutCentralAtomLocants(std::string name) {
    const auto opens = [](char c) { return c == '(' || c == '[' || c == '{'; };
    const auto closes = [](char c) { return c == ')' || c == ']' || c == '}'; };
    for (size_t open = 0; open + 2 < name.size(); ++open) {
        if (!opens(name[open]) || name[open + 1] != '+') continue;
        size_t run = open + 1;
        while (run + 1 < name.size() && name[run] == '+' && name[run + 1] == ',')
            run += 2;
        if (run + 1 >= name.size() || name[run] != '+' || name[run + 1] != '-') continue;
        int depth = 0;
        size_t close = open, lastHyphen = std::string::npos;
        for (size_t k = open; k < name.size(); ++k) {
            if (opens(name[k])) ++depth;
            if (closes(name[k]) && --depth == 0) {
                close = k;
                break;
            }
            if (depth == 1 && name[k] == '-') lastHyphen = k;
        }
        if (close == open || lastHyphen == std::string::npos) continue;
        const std::string_view word = std::string_view(name).substr(lastHyphen + 1, close - lastHyphen - 1);
        if (word.find("ammonio") == std::string_view::npos && word.find("phosph") == std::string_view::npos &&
            word.find("carbamoyl") == std::string_view::npos && word.find("sulfamoyl") == std::string_view::npos &&
            word.find("sulfinamoyl") == std::string_view::npos)
            continue;
        name.erase(open + 1, run + 2 - (open + 1));
    }
    return name;
}

bool HoldsPlaceholderLocant(std::string_view name) {
    for (size_t k = 0; k + 1 < name.size(); ++k) {
        const bool starts = k == 0 || std::string_view("([{,-").find(name[k - 1]) != std::string_view::npos;
        if (starts && name[k] == '+' && (name[k + 1] == ',' || name[k + 1] == '-')) return true;
    }
    return false;
}

std::string WithoutSilentLocants(std::string name) {
    name = WithoutCentralAtomLocants(std::move(name));
    const NameTreeNode* root = Engine().NameTreeRoot;
    if (!root || root->kind != kGroupNode || !SilentLocantRoot(*static_cast<const GroupRecord*>(root->record)))
        return name;
    for (size_t k = 0; k < name.size();) {
        const bool starts = k == 0 || name[k - 1] == '-' || name[k - 1] == ',' || name[k - 1] == '(' ||
                            name[k - 1] == '[';
        if (starts && name[k] == '+' && k + 1 < name.size() && (name[k + 1] == ',' || name[k + 1] == '-'))
            name.erase(k, 2);
        else
            ++k;
    }
    return name;
}

// Assembles the tree into NameText, with the ring names of the variant (1
// the names, 0 the alternative ones); false when the tree's name cannot be
// formed.
bool AssembleTree(const std::vector<const GroupRecord*>& groups, uint8_t ringNameVariant,
                  std::string* multipliedAmideName = nullptr) {
    EngineState& s = Engine();
    auto assembly = std::make_unique<ComponentAssembly>();
    assembly->stack = s.NameNodeStack;
    assembly->ringNameVariant = ringNameVariant;
    // A chain parent before a suffix keeps all its locants ("prop-1-ene").
    ChainCandidate* root = s.NameTreeRoot && s.NameTreeRoot->kind == kChainNode
                               ? static_cast<ChainCandidate*>(s.NameTreeRoot->record)
                               : nullptr;
    const uint8_t mark = root ? root->score : 0;
    if (root && !groups.empty()) root->score = 13;
    if (!Failed()) AssembleComponentName(*assembly, 'A');
    if (root) root->score = mark;
    const AssemblyItem* item = Failed() ? nullptr : RootItem(*assembly);
    if (!item) return false;
    // A "+" marks a pair the joins should have consumed; a name that
    // still holds one would not read back: left to the simpler assembly.
    const std::string name = WithoutSilentLocants(item->name);
    if (name.find('+') != std::string::npos) return false;
    if (!groups.empty()) return AssembleName(*assembly, groups, name, multipliedAmideName);
    s.NameText.Assign(name);
    return true;
}

// True when two chain nodes, or two group nodes, of the tree stand for one
// atom: the tree would cite it twice (methyl N-methylcarbamate read as
// "tris-(dimethyl-carbamoyloxy)-methane"). A group's record may hold the
// carbon of its chain.
bool AtomPlacedTwice() {
    const EngineState& s = Engine();
    AtomSet onChains, inGroups;
    for (int k = 1; k <= s.NameNodeStack.count; ++k) {
        const NameTreeNode* n = s.NameNodeStack.slots[size_t(k)];
        std::vector<int> atoms;
        if (n->kind == kChainNode) {
            const auto& c = *static_cast<const ChainCandidate*>(n->record);
            for (size_t i = 0; i < c.atoms.Size(); ++i)
                atoms.push_back(c.atoms[i]);
        } else if (n->kind == kGroupNode) {
            const auto& g = *static_cast<const GroupRecord*>(n->record);
            for (int i = 0; i < g.atomCount && i < int(g.atoms.size()); ++i)
                atoms.push_back(g.atoms[size_t(i)]);
        }
        AtomSet& placed = n->kind == kChainNode ? onChains : inGroups;
        for (int a : atoms) {
            if (placed.Has(a)) return true;
            placed.Add(a);
        }
    }
    return false;
}

// The alternative name, with the alternative ring names, cites the
// descriptors afresh. It is never returned: when it cannot be formed the
// name stands for it and the call goes on.
void AssembleAlternativeName(const std::vector<const GroupRecord*>& groups) {
    EngineState& s = Engine();
    const NameString name = s.NameText;
    if (s.SecondNameWanted) {
        ResetDescriptorMarks(s.CentreDescriptor, s.DoubleBondDescriptor);
        if (AssembleTree(groups, 0) && !Failed()) s.SecondName = s.NameText;
        s.ErrorFlag = 0;
        s.ErrorCode = 0;
    }
    s.NameText = name;
}

// A ring or chain parent with substituent prefixes and no suffix, a group
// parent named alone, or a chain or ring parent with principal groups of one
// kind cited as a suffix, is named through its name tree; false, with the
// failure state cleared, when the tree or its assembly refuses the
// structure (the simpler assembly then names it or gives its own refusal).
bool NameThroughTree(bool amineParents = false, std::string* multipliedAmideName = nullptr) {
    EngineState& s = Engine();
    if (const AcidOfEsters esters = EsterOfNamedAcid(); esters.parts) {
        if (NameEsterOfNamedAcid(esters)) return true;
        s.ErrorFlag = 0;
        s.ErrorCode = 0;
        return false;
    }
    const std::vector<const GroupRecord*> groups = SuffixGroups();
    if (s.ParentKind != 4 && s.ParentKind != 5 && !GroupParentNamedAlone(amineParents) && groups.empty())
        return false;
    BuildNameTree();
    const char lastTree = char('A' + groups.size());
    if (!Failed() && s.LastComponentLetter == lastTree && !AtomPlacedTwice() && NameRingNodes()) {
        const bool ringRoot = s.NameTreeRoot && s.NameTreeRoot->kind == kRingSystemNode;
        bool ringNamed = true;
        if (ringRoot && !groups.empty())
            ringNamed = NameRingAroundGroups(*s.ParentRing, groups);
        else if (ringRoot)
            NameParentRing(*s.ParentRing);
        if (!Failed() && ringNamed && AssembleTree(groups, 1, multipliedAmideName)) {
            if (!Failed()) AssembleAlternativeName(groups);
            return true;
        }
    }
    s.ErrorFlag = 0;
    s.ErrorCode = 0;
    return false;
}

// Several amines on a ring system whose numbering the multiplied suffix
// cannot cite with nitrogen locants (a fused or heterocyclic ring, one amine
// with groups on its nitrogen), or on a chain whose nitrogens carry what the
// nitrogen prefixes do not name: the most substituted amine names the
// component and the others are its parent's amino prefixes ("(7-amino-
// naphthalen-2-yl)-dimethyl-amine", "(8-amino-quinolin-3-yl)-dimethyl-
// amine", "[2-(biphenyl-4-ylamino)-ethyl]-diethyl-amine"). False, with
// nothing changed, for any other component.
bool AmineOfSeveralAsParent() {
    EngineState& s = Engine();
    const bool onRing = s.ParentKind == kRingByGroups && s.ParentRing;
    // On a chain of two or more carbons whose nitrogens carry what the
    // simpler assembly cannot name (a ring on a ring: "(2-amino-ethyl)-(4-
    // benzyl-phenyl)-amine"; an alkyl with an amine further on: "(2-amino-
    // ethyl)-(2-methylamino-ethyl)-amine"); a one-carbon chain's amines took
    // placeholder atoms.
    const bool onChain = s.ParentKind == kChainByGroups && !s.ParentRing && s.ChainCandidateList &&
                         !s.ChainCandidateList->next && s.ChainCandidateList->atoms.Size() >= 2;
    if ((!onRing && !onChain) || s.NameTreeRoot) return false;
    std::vector<GroupRecord*> amines;
    for (size_t k = 1; k < s.NameParts.size() && s.NameParts[k]; ++k)
        amines.push_back(s.NameParts[k]);
    if (amines.size() < 2) return false;
    GroupRecord* chosen = nullptr;
    int most = 0;
    for (GroupRecord* g : amines) {
        if (GroupName(*g) != "amine!amino" || g->attachmentCount != 0 || g->groupClass != amines[0]->groupClass)
            return false;
        const int own = int(std::count_if(g->atoms.begin(), g->atoms.begin() + std::min<int>(g->atomCount, 11),
                                          [&](uint8_t a) { return a != g->parentAtom; }));
        if (own > most) {
            most = own;
            chosen = g;
        }
    }
    if (most < 2 || s.NameText.Size() % 3) return false;
    // Each amine keeps its nitrogen alone: the tree names what the nitrogens
    // carry.
    for (GroupRecord* g : amines) {
        g->multiplicity = 1;
        g->marker = g == chosen ? 'Y' : 0;
        int n = 0;
        for (int k = 0; k < std::min<int>(g->atomCount, 11); ++k)
            if (s.AtomElement[g->atoms[size_t(k)]] == 7) {
                g->atoms[0] = g->atoms[size_t(k)];
                n = 1;
                break;
            }
        g->atomCount = uint8_t(n);
    }
    s.AssemblyFlags[2] = 1;
    // The chain naming's moved bonds go back: the tree of an amine parent
    // keeps no log of them.
    for (int a = 1; a <= s.AtomCount; ++a)
        for (int c = a + 1; c <= s.AtomCount; ++c)
            if (Bond(a, c) == 5 || Bond(a, c) == 6) SetBond(a, c, 0);
    for (size_t k = 0; k + 2 < s.NameText.Size(); k += 3)
        SetBond(s.NameText[k], s.NameText[k + 1], s.NameText[k + 2]);
    s.NameText.Clear();
    s.NameParts.fill(nullptr);
    s.NameParts[1] = chosen;
    s.ParentKind = kGroupAsParent;
    return true;
}

// Parent completion takes the methyl off the middle carbon of a three-carbon
// chain with one amide-type group (the iso methyl); bonded to nothing, it is
// reached by no node of the name tree nor by the simpler assembly, and the
// structure was refused. Its bond goes back before the name is formed: the
// chain's 2-methyl is what the retained names read as the iso form
// ("isobutyramide", "thioisobutyramide"), and beside groups on the
// nitrogen the chain keeps it as a prefix ("N-ethyl-2-methyl-N-phenyl-
// propionamide"). The amidines keep it off: "isobutyramidine" and
// "2,N,N'-trimethyl-propionamidine" are names the program's own converter
// does not read.
constexpr int kCarboxamidineClass = 147;

void ReattachIsoMethyl() {
    EngineState& s = Engine();
    const ChainCandidate* chain = s.ChainCandidateList;
    if (!s.AssemblyFlags[1] || s.ParentRing || !chain || chain->next || chain->atoms.Size() != 3 ||
        !s.NameParts[1] || s.NameParts[1]->groupClass == kCarboxamidineClass ||
        s.NameParts[1]->groupClass == kAmidineClass)
        return;
    const int middle = chain->atoms[1];
    const AtomSet onChain = SetOf(chain->atoms);
    for (int a = 1; a <= s.AtomCount; ++a) {
        if (s.AtomElement[size_t(a)] != 6 || s.RingAtoms.Has(a) || onChain.Has(a)) continue;
        bool bonded = false;
        for (int b = 1; b <= s.AtomCount && !bonded; ++b)
            bonded = Bond(a, b) != 0;
        if (bonded) continue;
        SetBond(middle, a, 1);
        s.AssemblyFlags[1] = 0;
        return;
    }
}

constexpr int kGuanidineGroupClass = 165;

bool GuanidineConfigurationUncited() {
    const EngineState& s = Engine();
    for (const GroupRecord* g = s.GroupList; g; g = g->next) {
        if (g->groupClass != kGuanidineGroupClass) continue;
        for (int k = 0; k < std::min<int>(g->atomCount, int(g->atoms.size())); ++k)
            if (prefix::OneOf(s.DoubleBondDescriptor[size_t(g->atoms[size_t(k)])], {10, 18})) return true;
    }
    return false;
}

void NameComponent() {
    EngineState& s = Engine();
    if (!PerceiveComponentParent()) return;
    ReattachIsoMethyl();
    // A group that names the whole structure cites the configuration of a
    // double bond between its atoms ("(E)-diazene-1,2-dicarboxamide"); one
    // it cannot cite would be lost, and the structure is refused instead.
    if (s.SkipNaming && s.GroupList) {
        std::string block;
        if (!CentralAtomDescriptor(*s.GroupList, block) || (block.empty() && UncitedDrawnConfiguration())) {
            Fail(kNotAssignable);
            return;
        }
        if (!block.empty()) s.NameText.Assign(block + s.NameText.Str());
    }
    NumberForZDoubleBonds();
    // Neither assembly forms an amic acid but through its retained name.
    if (!s.SkipNaming && AmicAcidForm() && !NameThroughTree()) {
        Fail(kNotAssignable);
        return;
    }
    std::string multipliedAmides;
    if (!s.SkipNaming && IsSulfamide(s.NameParts[1])) {
        if (!NameSulfamide() && !Failed()) Fail(kNotAssignable);
    } else if (!s.SkipNaming && !AmicAcidForm() && !NameThroughTree(false, &multipliedAmides)) {
        AssembleSimpleName();
        // Amines the simpler assembly cannot name (two rings on the
        // nitrogen) are named through the tree, in its style ("diphenyl-amine"),
        // when no tree was built for the component yet.
        if (Failed() && s.ErrorCode == kNotAssignable && s.ParentKind == 18 && s.ChargeSign != 2 &&
            !s.NameTreeRoot) {
            s.ErrorFlag = 0;
            s.ErrorCode = 0;
            if (!NameThroughTree(true)) Fail(kNotAssignable);
        } else if (Failed() && s.ErrorCode == kNotAssignable && AmineOfSeveralAsParent()) {
            s.ErrorFlag = 0;
            s.ErrorCode = 0;
            if (!NameThroughTree(true)) Fail(kNotAssignable);
        } else if (Failed() && s.ErrorCode == kNotAssignable && !multipliedAmides.empty()) {
            s.ErrorFlag = 0;
            s.ErrorCode = 0;
            s.NameText.Assign(multipliedAmides);
            s.SecondName.Clear();
        }
    }
    if (Failed()) return;
    // A guanidine's name cites no configuration of its imino double bond
    // ("N''-cyano-N-phenyl-guanidine"): one drawn would be lost, and the
    // structure is refused instead.
    if (GuanidineConfigurationUncited()) {
        Fail(kNotAssignable);
        return;
    }
    // A placeholder locant the joins left would not read back: the name is
    // given up rather than written with it.
    s.NameText.Assign(WithoutCentralAtomLocants(s.NameText.Str()));
    s.SecondName.Assign(WithoutCentralAtomLocants(s.SecondName.Str()));
    if (HoldsPlaceholderLocant(s.NameText.Str())) {
        Fail(kNotAssignable);
        return;
    }
    ConvertNameText(s.NameText);
    if (!Failed() && s.SecondNameWanted && !s.SecondName.Empty())
        ConvertNameText(s.SecondName);
    else
        s.SecondName = s.NameText;
    if (Failed()) return;
    // Component notes become the call's notes.
    for (size_t k = 1; k < 10; ++k)
        if (s.NoteFlags[k]) s.MessageFlags[k] = 1;
}

// Two components: a counter-part (water, a counter-ion, an inorganic
// component) gets its text and only the other is named; two organic
// components are named one after the other, each as the working structure.
// The dictionary must hold the entry of two-component structures.
void NameTwoComponents() {
    RingSystemKey key;
    key.bytes.fill(9);
    int32_t entryEnd = 0;
    if (!LookupDictionaryEntry(key, entryEnd)) {
        if (!Failed()) Fail(kTwoComponentsTooComplex);
        return;
    }
    ComponentPair pair;
    pair.Separate();
    bool organicPair = false;
    if (!SeparateComponents(pair, entryEnd, organicPair)) return;
    if (!organicPair) {
        if (CheckElementsAndCharges()) NameComponent();
        return;
    }
    if (!pair.Load(0) || !CheckElementsAndCharges()) return;
    NameComponent();
    if (Failed() || !PrepareSecondComponent(pair) || !CheckElementsAndCharges()) return;
    NameComponent();
}

// Steps after the components: charge balance, joining, order and capitals.
void FinishName() {
    EngineState& s = Engine();
    if (!s.TwoComponents && s.ChargeSign2 == 255) s.PairFlags.fill(0);
    if (s.ChargeSign2 != 255) {
        const uint8_t a = s.ChargeSign, b = s.ChargeSign2;
        const bool balanced = (a == 0 && b == 0) || (a == 1 && b == 2) || (a == 2 && b == 1);
        if (!balanced) {
            Fail(kChargesNotBalanced);
            return;
        }
    }
    // Each join flips the anion flags: the alternative texts are joined and
    // ordered under the flags the name itself had, so that the name's order
    // is not turned back.
    const auto flags = s.PairFlags;
    if (!s.FirstComponentName.Empty()) JoinComponentNames(s.NameText, s.NameSuffix, s.FirstComponentName);
    const auto joinedFlags = s.PairFlags;
    if (!Failed() && !s.FirstSecondComponentName.Empty()) {
        s.PairFlags = flags;
        JoinComponentNames(s.SecondName, s.SecondNameSuffix, s.FirstSecondComponentName);
        s.PairFlags = joinedFlags;
    }
    if (Failed()) return;
    OrderAndCapitalizeName(s.NameText, s.NameSuffix);
    if (!Failed() && !s.SecondName.Empty()) OrderAndCapitalizeName(s.SecondName, s.SecondNameSuffix);
}

void WriteOutput(char* name, char* message) {
    EngineState& s = Engine();
    if (!s.ErrorFlag && s.NameText.Size() + s.NameSuffix.Size() > NameString::kMax) Fail(kNameTooLong);
    if (s.ErrorFlag) {
        WriteErrorText(name, kNameBufferSize);
        if (message) message[0] = '\0';
        return;
    }
    if (name) {
        const std::string whole = s.NameText.Str() + s.NameSuffix.Str();
        std::memcpy(name, whole.data(), whole.size());
        name[whole.size()] = '\0';
    }
    WriteNotes(message, kMessageBufferSize);
}

} // namespace

namespace {

int32_t NameOnce(const char* structure, const char* format, const char* folder, char* name, char* message,
                 const std::string& fallbackFolder) {
    EngineState& s = Engine();
    ResetForCall();
    if (!OpenDictionary(folder, fallbackFolder)) {
        Fail(kNoDictionary);
    } else if (ReadStructure(structure, format)) {
        if (s.TwoComponents) {
            NameTwoComponents();
        } else if (CheckElementsAndCharges()) {
            NameComponent();
        }
        if (!Failed()) FinishName();
    }
    WriteOutput(name, message);
    const int32_t result = s.ErrorFlag ? s.ErrorCode : 0;
    ReleaseCallState();
    CloseDictionaryFile();
    return result;
}

} // namespace

int32_t NameStructure(const char* structure, const char* format, const char* folder, char* name,
                      char* /*secondName*/, char* /*text*/, char* message,
                      const std::string& fallbackFolder) {
    // An assembly of heteromonocycles hydrogenated unlike that its naming
    // refuses is named again with its members apart ("2-piperidin-1-yl-
    // pyridine").
    UnlikeAssemblyMembers& unlike = UnlikeMembers();
    unlike = {};
    // A substituted amic acid ("N-methyl-succinamic acid") is named as its
    // acid with a carbamoyl prefix ("3-methylcarbamoyl-propionic acid").
    AmicAcidGrouping& amic = AmicAcidGroups();
    amic = {};
    // The thio, seleno and telluro acids have no multiplied suffix on a
    // chain: several of them are named as sulfanyl ketones instead.
    UnmultipliedAcidRecords& acids = UnmultipliedAcids();
    acids = {};
    int32_t result = NameOnce(structure, format, folder, name, message, fallbackFolder);
    if (result == kNotAssignable && acids.matched) {
        acids.setAside = true;
        result = NameOnce(structure, format, folder, name, message, fallbackFolder);
    }
    if (result == kNotAssignable && unlike.joined) {
        unlike.keptApart = true;
        result = NameOnce(structure, format, folder, name, message, fallbackFolder);
    }
    if (result == kNotAssignable && amic.formed) {
        amic.keptApart = true;
        result = NameOnce(structure, format, folder, name, message, fallbackFolder);
    }
    unlike = {};
    amic = {};
    acids = {};
    return result;
}

} // namespace tavlex
