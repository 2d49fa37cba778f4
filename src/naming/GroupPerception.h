// Characteristic groups: every group of the dictionary's group section found
// in the acyclic part of the structure, charge-separated groups normalised,
// anions of acids and onium centres named, the groups ordered by seniority;
// then the principal group and the names that depend on context.
#pragma once

#include <cstdint>
#include <string_view>

#include "naming/EngineState.h"

namespace tavlex {

// The whole step; false with ErrorCode 214, 263, 270 or 309 on failure, every
// group record then freed.
bool PerceiveCharacteristicGroups();

// A GroupRecord from the last match of the group matcher, of the class and
// name given (the name starts with its central-element code).
GroupRecord BuildGroupRecord(uint8_t groupClass, std::string_view name);
// The group's free nitrogen atoms become its end atoms, the one with more
// attachments first.
void OrderEndAtoms(GroupRecord& record);
// Appends copies of the groups of classes firstClass..lastClass, class by
// class and within a class by order 0..5.
void CollectGroupsByClass(const GroupRecord* from, GroupRecord*& to, int firstClass, int lastClass);
// Appends copies of the groups of class 0 and 198, in list order.
void CollectUnrankedGroups(const GroupRecord* from, GroupRecord*& to);
// The first group of each class gets the number of groups of its class from it on.
void CountEqualClasses(GroupRecord* list);
void NormaliseZwitterions(GroupRecord* list);

// The principal group and the context names; the result of the step.
bool ChoosePrincipalGroup(GroupRecord* orderedList);
// True when the group hangs on an atom that cannot carry it.
bool CheckGroupAttachment(const GroupRecord& record);
void MarkPrincipalGroups(GroupRecord* principal, uint8_t mark);
// For each atom of the group of the element with an explicit valence (code
// 3..7), inserts the lambda designation of that valence before the name's
// 1-based position.
void InsertLambdaPrefix(GroupRecord& record, uint8_t element, size_t position);
// Reduces the group to its last non-carbon atom; its last carbon atom
// becomes the parent atom.
void MakeSingleAtomGroup(GroupRecord& record);

// The thio, seleno and telluro acids, whose suffix on a chain has no
// multiplied form ("ethanethioic S-acid", "selenobutyric acid"): whether a
// record of one matched in this call, and whether those records are set
// aside (the call's second try when several such acids could not be named
// together: "1,4-disulfanyl-butane-1,4-dione").
struct UnmultipliedAcidRecords {
    bool matched = false;
    bool setAside = false;
};
UnmultipliedAcidRecords& UnmultipliedAcids();
// True for a group name (without its central-element code) whose suffix, in
// its chain form, is not multiplied.
bool IsUnmultipliedAcidName(std::string_view name);

// The group's name without its central-element code.
std::string_view GroupName(const GroupRecord& record);
inline uint8_t NameCode(const GroupRecord& record) {
    return record.name[0];
}
// The name entry as the naming rules compare it: without the code byte below
// 32 that perception puts in front of coded names (plain prefix records have
// none).
std::string_view EntryText(const GroupRecord& record);
inline bool EntryIs(const GroupRecord& record, std::string_view text) {
    return EntryText(record) == text;
}
// True for the atoms of the group that are not attachments.
bool IsFreeAtom(const GroupRecord& record, int atom);
void FreeGroupList(GroupRecord*& list);

} // namespace tavlex
