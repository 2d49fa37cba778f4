// Fused ring systems: their names and numberings from the ring entries of the
// naming dictionary, the choice among the numberings, and the finished
// parent or substituent name with hydro prefixes, indicated hydrogen and
// replacement prefixes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// A hetero ring system that the dictionary does not list, named by
// replacement prefixes on the dictionary name of its all-carbon skeleton
// ("1-azapyrene", "9-silafluorene"): true, with the last record of
// RingParentList carrying the name framed as 0xFB, prefixes, "T", skeleton
// name, when the skeleton is listed and its name admits prefixes; false, the
// list and the elements as they were, otherwise. separate 0 merges the
// result into the record before the last when FusedParentList is empty.
bool NameRingSystemByReplacement(const RingSystemDescriptor& descriptor, bool separate);
// The replacement prefixes of the record's heteroatoms ("1,3-dioxa-",
// "2-azonia-" for the charged atom), by its slot-0 numbering.
NamePart BuildReplacementPrefixes(const RingParent& record);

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

// The atoms that settle the placeholder letters of a dictionary name, and
// the double bonds of the bridges they name.
struct PlaceholderAtoms {
    int first = 0;  // end of a three-atom bridge path with a double bond
    int second = 0; // the single-bonded end of a one-atom bridge with a double bond
    int extraDoubleBonds = 0;
};

// Settles the placeholder letters "M", "E", "P" and "A" of the record's
// first name text by the bonds of the atoms the entry marks (the first
// atom set, which loses its mark 255 and the bridge atom of "M"/"E").
PlaceholderAtoms ResolveNamePlaceholders(RingParent& record);

// The k indicated-hydrogen positions among the saturated positions listed
// (in numbering order): each, lowest first, is taken when the ring atoms of r
// outside outside that remain still hold M double bonds; taken positions
// leave listed, and those not in added go to indicated. False when fewer
// than k are found.
bool ChooseIndicatedHydrogen(const RingParent& r, const AtomSet& outside, int M, int k, const AtomSet& added,
                             std::vector<int>& listed, std::vector<int>& indicated);

// A template marker, the last character of a dictionary name: the template
// kind it gives FusedResultKind and the classes of the one or two component
// records the driver names (0xFF for no second component).
struct TemplateMarker {
    uint8_t mark, kind, first, second;
};

// The marker of the record's name texts (the second name's overrides the
// first's); null for a name that is no template.
const TemplateMarker* ReadTemplateMarker(const RingParent& record);

// Splits the component records off a template record: the marker leaves
// the name texts, the component atoms (the record's second atom set, with
// the oxygens bonded to it for von Baeyer components) and the anchor (the
// lowest template atom bonded to them) become the first component, the
// rest of the system with the anchor the second; both go into
// FusedParentList and ComponentRecords (1, 2). excludedSet receives the
// first component's atoms. False with the failure state set (262 in an
// assembly member, 274 without component atoms).
bool SplitTemplateComponents(RingParent& record, const TemplateMarker& marker, bool mainCall, int& anchorAtom,
                             AtomSet& excludedSet);

// Merges a named component into its template: the component's numbering
// into the template's, the hydro descriptors of a heteromonocycle, the
// component's name into the marked place and, on the final merge, the
// substituent ending of a prefix (isParent false) and the prefix mark.
void MergeTemplateComponent(RingParent& component, RingParent& templ, uint8_t prefixValence, uint8_t attachAtom,
                            bool final, bool isParent);

// The joined hydro and indicated-hydrogen prefix of a template text and a
// heteromonocycle component's text (both led by a hydro descriptor: count
// byte, hydro locants, 0xF8, indicated hydrogen, 0xF8), followed by the
// rest of the template text; the component's locants come last when
// componentLast. Without double bonds in the template one hydro prefix
// without locants. A text without its descriptor is returned unchanged.
std::string MergeHydroDescriptors(const std::string& templ, const std::string& component, bool componentLast,
                                  bool templateDoubleBonds, bool isParent);

// Names the component records of a split template (ComponentRecords 1 and,
// when there is one, 2) by the nomenclature of their classes, joined at
// anchor, and merges each into the template; the last merge gives a prefix
// its ending. False with the failure state set (274) when a component's
// class is not named here or its naming gives no name.
bool NameTemplateComponents(RingParent& templ, const PrefixList& prefixes, bool isParent, uint8_t prefixValence,
                            uint8_t attachAtom, int anchor);

// "-", the attachment locant (always cited), "-" and "yl", "ylidene" or
// "ylidyne" after a template used as a prefix, its final "e" dropped.
void AppendTemplateSuffix(NamePart& text, uint8_t prefixValence, uint8_t attachAtom);

} // namespace tavlex
