// The finished name of a fused ring system: the numbering among the
// dictionary's alternatives, hydro prefixes and indicated hydrogen for the
// saturated positions, lambda locants, replacement prefixes of a hetero
// bicycle named on its carbocyclic analogue, the names that depend on
// hydrogenation (indan, chroman, acenaphthene, ...), the substituent form and
// the mark of the prefix kind.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "naming/FusedRings.h"
#include "naming/LocantServices.h"
#include "naming/RingClassification.h"

namespace tavlex {

namespace {

constexpr int32_t kTripleBondInHydroSystem = 220;
constexpr int32_t kChargesTooComplex = 214;
constexpr uint8_t kBracketedPrefixMark = 0xFB;
constexpr uint8_t kRingPrefixMark = 0xFC;
constexpr uint8_t kRetainedPrefixMark = 0xB0;
constexpr uint8_t kLambdaMark = 0xE0;
constexpr size_t kMaxHydroText = 180;
constexpr uint8_t kHydroDescriptorMark = 0xF8;
constexpr size_t kMaxLambdaText = 44;

// Retained names whose prefixes are formed from the retained name (each
// without its final "e"); "quinazolin" is spelled correctly here.
constexpr std::string_view kRetainedFusedNames[] = {
    "naphthalen", "azulen", "#as-indacen", "#s-indacen", "acenaphthylen", "phenanthren", "anthracen",
    "fluoranthen", "acephenanthrylen", "aceanthrylen", "pyren", "chrysen", "naphthacen", "pleiaden", "picen",
    "perylen", "rubicen", "coronen", "pyranthren", "ovalen", "thianthren", "isobenzofuran", "phenoxathiin",
    "indolizin", "isoquinolin", "quinolin", "phthalazin", "naphthyridin", "quinoxalin", "quinazolin",
    "cinnolin", "pteridin", "phenanthridin", "acridin", "phenanthrolin", "phenazin", "phenarsazin",
};

struct BenzoName {
    std::string_view from, to;
    bool retained;
};
constexpr BenzoName kBenzoSaturationNames[] = {
    {"chromene", "chroman", true},
    {"isothiochromene", "isothiochroman", true},
    {"isochromene", "isochroman", true},
    {"thiochromene", "thiochroman", false},
    {"selenochromene", "selenochroman", false},
    {"isoselenochromene", "isoselenochroman", true},
    {"tellurochromene", "tellurochroman", false},
    {"isotellurochromene", "isotellurochroman", true},
    {"indene", "indan", true},
};

// Names that a hydro state of the mancude system replaces; 14 is the letter
// code of a locant without letter.
struct HydrogenationName {
    std::string_view from, to;
    bool keepOldAsSecond;
};
const HydrogenationName kHydrogenationNames[] = {
    {"21\x0E,23\x0E-dihydro-porphine", "porphyrin", true},
    {"21\x0E*,23\x0E*-porphine", "porphyrin", true},
    {"5\x0E,10\x0E,15\x0E,20\x0E,21\x0E,22\x0E,23\x0E,24\x0E-octahydro-porphine", "porphyrinogene", false},
    {"1\x0E,2\x0E-dihydro-acenaphthylene", "acenaphthene", false},
    {"4\x0E,5\x0E-dihydro-acephenanthrylene", "acephenanthrene", false},
};

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

LocantText LocantOf(int atom) {
    return AtomLocant(atom, kRingLocant, Engine().RingParentList);
}

// Locant texts of the atoms, in numbering order (by their slot-0 pairs).
std::vector<int> InNumberingOrder(const RingParent& r, const AtomSet& set) {
    std::vector<std::pair<std::pair<uint8_t, uint8_t>, int>> keyed;
    for (size_t i = 0; i < r.atomList.Size(); ++i) {
        if (!set.Has(r.atomList[i])) continue;
        uint8_t letter = r.numberings[0][i].letter;
        if (letter == kBlankLetter) letter = kFusedBlankLetter;
        LocantLetterCode(letter);
        keyed.push_back({{r.numberings[0][i].number, letter}, r.atomList[i]});
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<int> out;
    for (const auto& k : keyed)
        out.push_back(k.second);
    return out;
}

void ReplaceLast(NamePart& text, uint8_t with) {
    if (text.Empty()) return;
    text.PopBack();
    text.Push(with);
}

// Everything up to the first "T" before the last character goes (the
// composition key in front of the carbocyclic analogue's name).
void StripDescriptorPrefix(NamePart& name) {
    const std::string_view v = name.View();
    const size_t t = v.find('T');
    if (t != std::string_view::npos && t + 1 < v.size()) name.Erase(0, t + 1);
}

} // namespace

// "1,3-dioxa-", "2-azonia-": the replacement prefixes of the heteroatoms, in
// the seniority order of the replacement elements.
NamePart BuildReplacementPrefixes(const RingParent& r) {
    const EngineState& s = Engine();
    NamePart out;
    for (size_t e = 1; e < s.ReplacementElement.size(); ++e) {
        const uint8_t element = s.ReplacementElement[e];
        if (!element) continue;
        AtomSet atoms;
        for (size_t i = 0; i < r.atomList.Size(); ++i)
            if (s.AtomElement[r.atomList[i]] == element && r.atomList[i] != s.ChargedAtom) atoms.Add(r.atomList[i]);
        const std::vector<int> ordered = InNumberingOrder(r, atoms);
        const auto lambdaLocant = [&](int atom) {
            LocantText t = LocantOf(atom);
            if (s.AtomChargeValence[size_t(atom)] >= 3) {
                t.Push(kLambdaMark);
                t.Push(0x1F);
                t.Append(NumberText(s.AtomChargeValence[size_t(atom)]));
                t.Push(0x22);
            }
            return t;
        };
        const std::string_view prefix = s.ReplacementPrefix[e].View();
        if (!ordered.empty()) {
            for (size_t k = 0; k < ordered.size(); ++k) {
                if (k) out.Push(',');
                out.Append(lambdaLocant(ordered[k]));
            }
            out.Push('-');
            if (ordered.size() > 1) out.Append(s.NumeralPrefix[std::min<size_t>(ordered.size(), 44)]);
            out.Append(prefix);
            out.Push('-');
        }
        if (s.ChargedAtom && s.AtomElement[s.ChargedAtom] == element && AtomSetOf(r.atomList).Has(s.ChargedAtom) &&
            !prefix.empty()) {
            out.Append(lambdaLocant(s.ChargedAtom));
            out.Push('-');
            out.Append(prefix.substr(0, prefix.size() - 1));
            out.Append("onia-");
        }
    }
    out.Truncate(kMaxHydroText);
    return out;
}

namespace {

// "3λ4-" style locants of the ring atoms of non-standard valence.
NamePart LambdaLocants(const RingParent& r) {
    const EngineState& s = Engine();
    NamePart out;
    for (size_t i = 0; i < r.atomList.Size(); ++i) {
        const int atom = r.atomList[i];
        if (s.AtomChargeValence[size_t(atom)] <= 2 || s.AtomChargeValence[size_t(atom)] > 7) continue;
        out.Append(LocantOf(atom));
        out.Push(kLambdaMark);
        out.Push(0x1F);
        out.Append(NumberText(s.AtomChargeValence[size_t(atom)]));
        out.Push(0x22);
        out.Push(',');
    }
    out.Truncate(kMaxLambdaText);
    ReplaceLast(out, '-');
    return out;
}

struct HydroState {
    AtomSet excluded; // positions that take no double bond
    AtomSet added;    // positions whose hydrogen is not cited
};

} // namespace

bool ChooseIndicatedHydrogen(const RingParent& r, const AtomSet& outside, int M, int k, const AtomSet& added,
                             std::vector<int>& listed, std::vector<int>& indicated) {
    AtomSet candidates;
    for (size_t i = 0; i < r.atomList.Size(); ++i)
        if (!outside.Has(r.atomList[i])) candidates.Add(r.atomList[i]);
    for (int round = 0; round < k; ++round) {
        bool found = false;
        for (size_t i = 0; i < listed.size() && !found; ++i) {
            const int atom = listed[i];
            if (!candidates.Has(atom)) continue;
            candidates.Remove(atom);
            int count = 0;
            MancudeCountOutside(r, AtomSet{}, candidates, count);
            if (count < M) {
                candidates.Add(atom);
                continue;
            }
            found = true;
            listed.erase(listed.begin() + long(i));
            if (!added.Has(atom)) indicated.push_back(atom);
        }
        if (!found) return false;
    }
    return true;
}

namespace {

// The saturated positions of a system split into hydro locants and
// indicated hydrogen (both in numbering order); allHydro counts the hydro
// positions of a system without double bonds, cited without locants.
struct HydroSplit {
    std::vector<int> hydro, indicated;
    int allHydro = 0;
};

// False with the failure state set when the saturated positions cannot be
// placed. A template's descriptor (descriptor set) always lists locants.
bool SplitSaturated(const RingParent& r, const AtomSet& ringAtoms, const AtomSet& saturated, const HydroState& h,
                    bool descriptor, HydroSplit& out) {
    AtomSet outside = h.excluded;
    for (int a = 1; a <= kMaxAtoms; ++a)
        if (r.atoms.Has(a)) outside.Add(a);
    int M = 0;
    MancudeCountOutside(r, outside, ringAtoms, M);
    std::vector<int> listed = InNumberingOrder(r, saturated);
    // A position the name already gives its hydrogen (the CH2 of a fused
    // 1,3-dioxole, outside the mancude count too) is neither a hydro
    // position nor indicated hydrogen.
    // The atoms the entry marks (a methano or ethano bridge) take the
    // hydrogen their own prefix gives them, likewise.
    std::erase_if(listed, [&h, &r](int atom) {
        return (h.excluded.Has(atom) && h.added.Has(atom)) || r.atoms.Has(atom);
    });
    const int n = int(listed.size());
    const int D = r.doubleBonds;
    if (D == 0 && !descriptor) {
        out.allHydro = 2 * M;
    } else if (D < M) {
        const int k = n - 2 * (M - D);
        // A negative count has no indicated-hydrogen positions to search;
        // when no position keeps the mancude count the search ends there.
        if (k < 0 || !ChooseIndicatedHydrogen(r, outside, M, k, h.added, listed, out.indicated)) {
            Fail(kHydroPositionsError);
            return false;
        }
        out.hydro = listed;
    } else {
        for (int atom : listed)
            if (!h.added.Has(atom)) out.indicated.push_back(atom);
    }
    return true;
}

// The hydro prefixes and indicated hydrogen of a partly saturated system:
// H + X in front of the name ("1,2,3,4-tetrahydro-", "1*-", "decahydro-"),
// or for a template whose component is a heteromonocycle the descriptor
// that the component's own joins (count byte, hydro locants, 0xF8,
// indicated hydrogen, 0xF8). False with the failure state set when the
// saturated positions cannot be placed.
bool HydroText(const RingParent& r, const AtomSet& ringAtoms, const AtomSet& saturated, const HydroState& h,
               bool descriptor, NamePart& out) {
    const EngineState& s = Engine();
    out.Clear();
    HydroSplit split;
    if (!saturated.EmptyOfAtoms() && !SplitSaturated(r, ringAtoms, saturated, h, descriptor, split)) return false;
    NamePart H, X;
    for (int atom : split.indicated) {
        X.Append(LocantOf(atom));
        X.Append("*,");
    }
    for (size_t i = 0; i < split.hydro.size(); ++i) {
        if (i) H.Push(',');
        H.Append(LocantOf(split.hydro[i]));
    }
    if (descriptor) {
        if (!X.Empty()) X.PopBack();
        X.Push(kHydroDescriptorMark);
        H.Insert(0, uint8_t(split.hydro.size()));
        H.Push(kHydroDescriptorMark);
    } else if (split.allHydro > 0) {
        H.Append(s.NumeralPrefix[std::min<size_t>(size_t(split.allHydro), 44)]);
        H.Append("hydro-");
    } else {
        ReplaceLast(X, '-');
        if (!split.hydro.empty()) {
            H.Push('-');
            H.Append(s.NumeralPrefix[std::min<size_t>(split.hydro.size(), 44)]);
            H.Append("hydro-");
        }
    }
    out = H;
    out.Append(X);
    out.Truncate(kMaxHydroText);
    return true;
}

// Only the benzo ring keeps double bonds: "indan", "chroman" and the like.
// The reference ring is the first ring of the system without heteroatoms
// (for a hetero system not named as an indene), else its first ring of six.
bool ApplyBenzoSaturationNames(const RingParent& r, NamePart& name, bool& retained) {
    const EngineState& s = Engine();
    const bool indeneEnd = EndsWith(name.View(), "-indene");
    bool hetero = false;
    for (size_t i = 0; i < r.atomList.Size(); ++i)
        hetero = hetero || s.AtomElement[r.atomList[i]] != 6;
    const SetPair* system = r.system >= 1 && r.system <= kMaxRings ? s.RingSystems[r.system] : nullptr;
    if (!system) return false;
    const SetPair* reference = nullptr;
    for (int k = 1; k <= kMaxRings && !reference; ++k) {
        if (!system->second.Has(k) || !s.Rings[size_t(k)]) continue;
        const AtomSet& ring = s.Rings[size_t(k)]->first;
        int size = 0;
        bool ringHetero = false;
        for (int a = 1; a <= kMaxAtoms; ++a)
            if (ring.Has(a)) {
                ++size;
                ringHetero = ringHetero || s.AtomElement[size_t(a)] != 6;
            }
        if ((!indeneEnd && hetero) ? !ringHetero : size == 6) reference = s.Rings[size_t(k)];
    }
    if (!reference) return false;
    BondCounts counts{};
    CountBondOrders(reference->first, counts);
    if (counts[2] != r.doubleBonds) return false;
    if (indeneEnd) {
        NamePart out;
        out.Append(name.View().substr(0, name.Size() - 6));
        out.Append("indan");
        name = out;
        return true;
    }
    for (const BenzoName& b : kBenzoSaturationNames)
        if (name.View() == b.from) {
            name.Assign(b.to);
            retained = retained || b.retained;
            return true;
        }
    return false;
}

// Puts the text in front of each non-empty name text (at most 200 bytes).
void PrependToNames(RingParent& r, const NamePart& front) {
    for (NamePart* text : {&r.name, &r.secondName}) {
        if (text->Empty()) continue;
        NamePart joined = front;
        joined.Append(*text);
        *text = joined;
    }
}

void DropFinalE(NamePart& text) {
    if (text.Back() == 'e') text.PopBack();
}

bool IsRetainedFusedName(std::string_view name) {
    return std::find(std::begin(kRetainedFusedNames), std::end(kRetainedFusedNames), name) !=
           std::end(kRetainedFusedNames);
}

// A prefix whose name begins with a locant ("1-benzofuran-2-yl",
// "1,5-naphthyridin-2-yl") is enclosed like a hydro prefix: cited bare after
// a locant or beside other prefixes, its first locant would be read as theirs
// ("1-benzofuran-4-yl-methyl-amine" names a benzofuranylmethylamine).
void MarkPrefixKind(NamePart& name, bool hydro, bool bracketed, bool retained) {
    uint8_t mark = kRingPrefixMark;
    const bool leadingLocant = name[0] >= '0' && name[0] <= '9';
    if (hydro || bracketed || leadingLocant || name.View().find(char(kLambdaMark)) != std::string_view::npos)
        mark = kBracketedPrefixMark;
    else if (retained)
        mark = kRetainedPrefixMark;
    name.Insert(0, mark);
}

// "-2-yl", "-1(E)-ylidene": the free valence of a substituent prefix. The
// locant is cited also when it is 1: positions of a fused system are not
// alike, and "naphthalenyl" would not say which one is meant.
void AppendPrefixEnding(NamePart& name, uint8_t valence, uint8_t attachAtom) {
    EngineState& s = Engine();
    LocantText locant = LocantOf(attachAtom);
    uint8_t* descriptor = attachAtom >= 1 && attachAtom <= kMaxAtoms ? &s.DoubleBondDescriptor[attachAtom] : nullptr;
    if (valence == 2 && descriptor && (*descriptor == 10 || *descriptor == 18)) {
        LocantText framed("(");
        framed.Append(locant);
        framed.Push(*descriptor == 10 ? 0xC0 : 0xBF);
        framed.Push(')');
        locant = framed;
    }
    name.Push('-');
    name.Append(locant);
    name.Push('-');
    AppendYl(valence, name);
}

} // namespace

void NameFusedRingSystem(RingParent& record, uint8_t isParent, uint8_t prefixValence, uint8_t attachAtom,
                         uint8_t partnerAtom, const PrefixList& prefixes, AtomSet& saturatedSet, uint8_t mainCall) {
    EngineState& s = Engine();
    const bool firstNaming = record.givenName.Empty();
    if (firstNaming) {
        record.givenName = record.name;
        record.givenSecondName = record.secondName;
        record.givenAtoms = record.atoms;
    } else {
        record.name = record.givenName;
        record.secondName = record.givenSecondName;
        record.atoms = record.givenAtoms;
    }
    bool bracketed = false, retained = false;
    if (record.name[0] == kBracketedPrefixMark) {
        record.name.Erase(0);
        if (!record.secondName.Empty()) record.secondName.Erase(0);
        bracketed = true;
    }
    const AtomSet ringAtoms = AtomSetOf(record.atomList);
    // Bridges that the entry marks settle the placeholder letters of its name.
    const bool placeholders = record.atoms.Has(255);
    const PlaceholderAtoms bridge = placeholders ? ResolveNamePlaceholders(record) : PlaceholderAtoms{};
    const PrefixSets p = CollectPrefixes(isParent == 1, prefixes, true);
    if (mainCall) s.FusedResultKind = 11;
    // A template: its component records are split off; with two components
    // the template names nothing of its own, with one its own part is
    // numbered and hydrogenated here and the component is named at the end.
    int anchor = 0;
    AtomSet numberingSet = ringAtoms;
    if (const TemplateMarker* marker = ReadTemplateMarker(record)) {
        AtomSet excluded;
        if (!SplitTemplateComponents(record, *marker, mainCall != 0, anchor, excluded)) return;
        if (s.ComponentRecords[2]) {
            NameTemplateComponents(record, prefixes, isParent == 1, prefixValence, attachAtom, anchor);
            return;
        }
        for (int a = 1; a <= kMaxAtoms; ++a)
            if (record.junctionAtoms.Has(a)) numberingSet.Remove(a);
    }
    const bool templ = s.FusedResultKind != 11;

    saturatedSet.Clear();
    HydroState h;
    if (record.mancude == 1) {
        if (record.tripleBonds) {
            Fail(kTripleBondInHydroSystem);
            return;
        }
        AtomSet used;
        if (partnerAtom) used.Add(partnerAtom);
        if (!SaturatedPositions(record, ringAtoms, p.atoms, saturatedSet, AtomSet{}, partnerAtom, used,
                                p.substituted))
            return;
        AddedHydrogenPositions(record, prefixValence, attachAtom, h.added, h.excluded, p.atoms, p.substituted,
                               AtomSet{}, AtomSet{}, ringAtoms, isParent == 1, true, anchor);
        // The double bonds of the marked bridges are the name's own.
        if (placeholders && firstNaming) {
            BondCounts inside{};
            CountBondOrders(record.atoms, inside);
            record.doubleBonds =
                uint8_t(std::max(0, int(record.doubleBonds) - int(inside[2]) - bridge.extraDoubleBonds));
        }
        // The double bonds of a template's component are its own name's.
        if (templ) {
            BondCounts inside{};
            CountBondOrders(record.junctionAtoms, inside);
            record.doubleBonds = uint8_t(std::max(0, int(record.doubleBonds) - int(inside[2])));
        }
    }
    if (record.alternatives) {
        if (mainCall) record.alternatives = 0;
        FusedNumberingInput in;
        in.numberingSet = &numberingSet;
        in.ringAtoms = &ringAtoms;
        in.prefixAttachments = &p.substituted;
        in.prefixAtoms = &p.atoms;
        in.saturatedSet = &saturatedSet;
        in.prefixCount = p.count;
        in.placeholderFirst = bridge.first;
        in.placeholderSecond = bridge.second;
        in.attachAtom = attachAtom;
        in.partnerAtom = partnerAtom;
        in.mainCall = mainCall != 0;
        in.resultKind = s.FusedResultKind;
        ChooseFusedNumbering(record, in);
        // More than one numbering left: the name tree chooses among them by
        // its prefixes.
        if (record.numberings[1][0].number) record.alternatives = 1;
    }
    bool lambda = true;
    if (record.ringClass == kFusedHeteroBicycle || bracketed) {
        StripDescriptorPrefix(record.name);
        StripDescriptorPrefix(record.secondName);
        PrependToNames(record, BuildReplacementPrefixes(record));
        lambda = false;
        bracketed = true;
    }
    if (!mainCall) {
        if (lambda) PrependToNames(record, LambdaLocants(record));
        return;
    }
    NamePart hydro;
    // A heteromonocycle component joins its hydro descriptor to the
    // template's.
    const bool descriptor = s.FusedResultKind == 0 || s.FusedResultKind == 1;
    if (record.mancude == 1 && !HydroText(record, ringAtoms, saturatedSet, h, descriptor, hydro)) return;
    const std::string_view first = record.name.View();
    if (!placeholders && record.doubleBonds == 3 &&
        (first == "indene" || EndsWith(first, "-indene") ||
         std::any_of(std::begin(kBenzoSaturationNames), std::end(kBenzoSaturationNames),
                     [&](const BenzoName& b) { return first == b.from; }))) {
        if (ApplyBenzoSaturationNames(record, record.name, retained)) hydro.Clear();
    }
    // The lambda locants go in front of the name, the hydro text in front of
    // them: "1,2,3,4-tetrahydro-1λ6-1,2,4-benzothiadiazine".
    if (lambda) hydro.Append(LambdaLocants(record));
    PrependToNames(record, hydro);
    for (const HydrogenationName& n : kHydrogenationNames)
        if (!templ && record.name.View() == n.from) {
            if (n.keepOldAsSecond) {
                record.secondName = record.name;
                s.SecondNameWanted = 1;
            }
            record.name.Assign(n.to);
            retained = true;
            hydro.Clear();
        }
    if (!isParent && !templ) {
        for (NamePart* text : {&record.name, &record.secondName}) {
            if (text->Empty()) continue;
            DropFinalE(*text);
            if (!retained && hydro.Empty() && !bracketed && IsRetainedFusedName(text->View())) retained = true;
            AppendPrefixEnding(*text, prefixValence, attachAtom);
            MarkPrefixKind(*text, !hydro.Empty(), bracketed, retained);
        }
        if (attachAtom >= 1 && attachAtom <= kMaxAtoms && prefixValence == 2) {
            uint8_t& d = s.DoubleBondDescriptor[attachAtom];
            if (d == 10) d = 100;
            if (d == 18) d = 180;
        }
    }
    if (templ && s.ChargedAtom && record.chargedAtom == s.ChargedAtom) {
        // The onium ending would follow the template's closing bracket.
        Fail(kChargesTooComplex);
    } else if (s.ChargedAtom && record.chargedAtom == s.ChargedAtom && !bracketed) {
        OniumSuffix(ringAtoms, record.name);
        if (!record.secondName.Empty()) OniumSuffix(ringAtoms, record.secondName);
    } else if (s.ChargedAtom && record.chargedAtom == s.ChargedAtom && s.FusedResultKind != 11) {
        Fail(kChargesTooComplex);
    }
    if (templ && !s.ErrorFlag) NameTemplateComponents(record, prefixes, isParent == 1, prefixValence, attachAtom, anchor);
}

} // namespace tavlex
