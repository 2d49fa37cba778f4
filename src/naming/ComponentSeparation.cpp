#include "naming/ComponentSeparation.h"

#include <string>

#include "naming/NamingDictionary.h"
#include "naming/StructureChecks.h"

namespace tavlex {

namespace {

constexpr int32_t kOutOfOrganicRange = 210;
constexpr int32_t kChargesTooComplex = 214;
constexpr int32_t kTwoComponentsTooComplex = 267;

constexpr const char* kGenericAnion = "; GENERIC INORGANIC ANION";
constexpr const char* kGenericCation = "GENERIC INORGANIC CATION; ";
constexpr const char* kGenericNeutral = "; compound with GENERIC INORGANIC NEUTRAL COMPONENT";

bool IsPositive(uint8_t code) {
    return code == 1 || (code >= 8 && code <= 10);
}

bool IsNegative(uint8_t code) {
    return code == 2 || (code >= 11 && code <= 15);
}

AtomSet HeavyAtoms(const AtomSet& set) {
    const EngineState& s = Engine();
    AtomSet heavy;
    for (int k = 1; k <= s.AtomCount; ++k)
        if (set.Has(k) && s.AtomElement[size_t(k)] != 1) heavy.Add(k);
    return heavy;
}

bool HasCarbon(const AtomSet& set) {
    const EngineState& s = Engine();
    for (int k = 1; k <= s.AtomCount; ++k)
        if (set.Has(k) && s.AtomElement[size_t(k)] == 6) return true;
    return false;
}

// The record just read matches when it covers every heavy atom of the
// component: a record never names only a part of it.
bool RecordCovers(const AtomSet& heavy) {
    EngineState& s = Engine();
    int fragmentAtoms = 0;
    s.PatternElements.Clear();
    for (int p = 1; p <= s.Pattern.atomCount; ++p) {
        const PatternAtom& pa = s.Pattern.atoms[size_t(p)];
        if (pa.kind > 1) continue;
        ++fragmentAtoms;
        s.PatternElements.Add(pa.element);
    }
    if (fragmentAtoms > heavy.Count()) return false;
    if (!s.PatternElements.IsSubsetOf(s.PresentElements)) return false;
    BuildTargetGraph(heavy);
    s.ConsumedAtoms.Clear();
    s.GroupPass = 1;
    return MatchGroupPattern(s.Target.count) && s.ConsumedAtoms.Count() == heavy.Count();
}

// Reads the counter-ion records from the entry's start until one covers the
// component. False with ErrorFlag for a damaged record; `found` tells a match.
bool FindRecord(const AtomSet& component, int32_t entryEnd, NamePart& text, bool& found) {
    EngineState& s = Engine();
    found = false;
    const AtomSet heavy = HeavyAtoms(component);
    if (heavy.Empty()) return true;
    s.PresentElements.Clear();
    for (int k = 1; k <= s.AtomCount; ++k)
        if (heavy.Has(k)) s.PresentElements.Add(s.AtomElement[size_t(k)]);
    const bool anionsOnly = s.NotationChargeHint < 0;
    s.IgnoreCharges = anionsOnly ? 1 : 0;
    s.DictionaryPosition = s.DictionaryEntryStart;
    bool ok = true;
    while (s.DictionaryPosition < entryEnd) {
        if (!ReadPatternRecord(text, s.DictionaryPosition, entryEnd)) {
            ok = false;
            break;
        }
        const uint8_t recordClass = text[1];
        if (anionsOnly && (recordClass < 60 || recordClass > 177)) continue;
        if (RecordCovers(heavy)) {
            found = true;
            break;
        }
    }
    s.IgnoreCharges = 0;
    s.ConsumedAtoms.Clear();
    s.PresentElements.Clear();
    if (!ok) s.ErrorFlag = 1;
    return ok;
}

void SetCounterText(const std::string& text) {
    EngineState& s = Engine();
    s.NameSuffix.Assign(text);
    s.SecondNameSuffix.Assign(text);
}

// The text of a matched record by its class, with the pair flags and the
// charge sign of the counter-part. The record's flag, class and central
// element bytes never reach the text.
void ApplyRecord(const NamePart& record, const AtomSet& component) {
    EngineState& s = Engine();
    const uint8_t recordClass = record[1];
    const std::string name = record.Size() > 3 ? record.Str().substr(3) : std::string();
    if (recordClass <= 4) {
        s.ChargeSign2 = 0;
        SetCounterText("; " + name);
    } else if (recordClass <= 27) {
        s.ChargeSign2 = 0;
        SetCounterText("; compound with " + name);
    } else if (recordClass <= 52) {
        // An uncharged nitrogen taken for ammonium is ammonia, an adduct.
        if (name == "ammonium" && ComponentHasCharge(component, 0) && s.NotationChargeHint != -1) {
            s.ChargeSign2 = 0;
            SetCounterText("; compound with ammonia");
            return;
        }
        s.PairFlags[0] = 1;
        s.ChargeSign2 = 1;
        SetCounterText(name + (recordClass == 52 ? "(IV)" : "") + "; ");
    } else if (recordClass >= 60 && recordClass <= 177) {
        s.PairFlags[1] = 1;
        s.ChargeSign2 = 2;
        SetCounterText("; " + name);
    } else {
        SetCounterText(name);
    }
}

// A carbon-free component that no record names gets a generic text by its
// charge.
void ApplyGeneric(const AtomSet& part) {
    EngineState& s = Engine();
    if (ComponentHasCharge(part, 2) || s.NotationChargeHint < 0) {
        s.PairFlags[1] = 1;
        s.ChargeSign2 = 2;
        SetCounterText(kGenericAnion);
    } else if (ComponentHasCharge(part, 1)) {
        s.PairFlags[0] = 1;
        s.ChargeSign2 = 1;
        SetCounterText(kGenericCation);
    } else {
        s.ChargeSign2 = 0;
        SetCounterText(kGenericNeutral);
    }
}

// The second of two organic components must be one the naming steps take.
bool CheckSecondComponent(const AtomSet& set) {
    const EngineState& s = Engine();
    for (int k = 1; k <= s.AtomCount; ++k)
        if (set.Has(k) && !InOrganicRange(s.AtomElement[size_t(k)])) {
            Fail(kOutOfOrganicRange);
            return false;
        }
    for (int k = 1; k <= s.AtomCount; ++k)
        if (set.Has(k) && s.AtomChargeRead[size_t(k)] > 2) {
            Fail(kChargesTooComplex);
            return false;
        }
    return true;
}

// Of two organic components, the one named second: an anion first, then a
// cation, then a neutral one, the smaller before the larger at each step.
int SecondOfOrganicPair(const ComponentPair& pair, int small) {
    const int order[] = {small, 1 - small};
    for (int mode : {2, 1, 0})
        for (int c : order)
            if (ComponentHasCharge(pair.Atoms(c), mode)) return c;
    return 1 - small;
}

} // namespace

bool ComponentHasCharge(const AtomSet& set, int mode) {
    const EngineState& s = Engine();
    bool positive = false, negative = false;
    for (int k = 1; k <= s.AtomCount; ++k) {
        if (!set.Has(k)) continue;
        positive = positive || IsPositive(s.AtomChargeValence[size_t(k)]);
        negative = negative || IsNegative(s.AtomChargeValence[size_t(k)]);
    }
    if (mode == 1) return positive;
    if (mode == 2) return negative;
    return !positive && !negative;
}

bool SeparateComponents(ComponentPair& pair, int32_t entryEnd, bool& organicPair) {
    organicPair = false;
    for (int c : {0, 1})
        if (HeavyAtoms(pair.Atoms(c)).Empty()) {
            Fail(kTwoComponentsTooComplex);
            return false;
        }
    // On a tie the component without atom 1 is the smaller.
    const int small = pair.Atoms(0).Count() < pair.Atoms(1).Count() ? 0 : 1;
    for (int c : {small, 1 - small}) {
        NamePart record;
        bool found = false;
        if (!FindRecord(pair.Atoms(c), entryEnd, record, found)) return false;
        if (!found) continue;
        ApplyRecord(record, pair.Atoms(c));
        return pair.Load(1 - c);
    }
    for (int c : {small, 1 - small}) {
        if (HasCarbon(pair.Atoms(c))) continue;
        ApplyGeneric(pair.Atoms(c));
        return pair.Load(1 - c);
    }
    const int second = SecondOfOrganicPair(pair, small);
    if (!CheckSecondComponent(pair.Atoms(second))) return false;
    pair.NameSecond(second);
    organicPair = true;
    return true;
}

} // namespace tavlex
