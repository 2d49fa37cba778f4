// Fused ring systems: their names and numberings from the ring entries of the
// naming dictionary, the choice among the numberings, and the finished
// parent or substituent name with hydro prefixes, indicated hydrogen and
// replacement prefixes.
#pragma once

#include <cstdint>

#include "naming/EngineState.h"
#include "naming/RingNaming.h"

namespace tavlex {

// The atoms of a list as a set.
inline AtomSet AtomSetOf(const AtomText& list) {
    AtomSet out;
    for (size_t i = 0; i < list.Size(); ++i)
        out.Add(list[i]);
    return out;
}

// Classes 11 to 13: fused systems.
inline bool IsFusedClass(uint8_t ringClass) {
    return ringClass >= 11 && ringClass <= 13;
}

// Names the ring system of the descriptor from the entry that
// LookupDictionaryEntry found (DictionaryPosition up to entryEnd): true, with
// a ring parent of class 11 appended to RingParentList, when a pattern of
// the entry maps onto the system; false when none does (or, with the failure
// state set, when the entry is damaged).
bool NameRingSystemFromDictionary(const RingSystemDescriptor& descriptor, int32_t entryEnd);

// The values of one fused-system naming that the numbering choice reads.
struct FusedNumberingInput {
    const AtomSet* numberingSet = nullptr; // ring atoms being numbered
    const AtomSet* ringAtoms = nullptr;
    const AtomSet* prefixAttachments = nullptr;
    const AtomSet* prefixAtoms = nullptr;
    const AtomSet* saturatedSet = nullptr;
    int prefixCount = 0;
    int placeholderFirst = 0;
    int placeholderSecond = 0;
    int anchorAtom = 0;
    int attachAtom = 0;
    int partnerAtom = 0;
    int componentDoubleBonds = 0;
    int resultKind = 11;
    bool mainCall = true;
};

// Keeps in numbering slot 0 the candidate numbering that gives the cited
// atoms the lowest locants; the other candidates that stay tied follow it.
void ChooseFusedNumbering(RingParent& record, const FusedNumberingInput& in);

// The finished name of a fused ring system (class 11, 12 or 13): the parent
// name (isParent 1) or the substituent prefix with its free valence of
// order prefixValence at attachAtom, bonded to partnerAtom outside. prefixes
// are the substituents of a parent. Failures set the failure state (220
// triple bond in a partly hydrogenated system, 264 cumulated double bonds,
// 262 and 214 as for templates).
void NameFusedRingSystem(RingParent& record, uint8_t isParent, uint8_t prefixValence, uint8_t attachAtom,
                         uint8_t partnerAtom, const PrefixList& prefixes, AtomSet& saturatedSet,
                         uint8_t mainCall);

} // namespace tavlex
