// Shared pieces of the group prefix rules: the attachment in hand, atom and
// bond tests, and the routines that make one-atom prefix records. The family
// rules live in OxoacidPrefixes.cpp and NitrogenPrefixes.cpp.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "naming/EngineState.h"

namespace tavlex {

// The group record reached, the atom P through which it is reached, the
// parent atom, and the builder sets a rule may move atoms between.
struct TreeBuilder;
struct PrefixContext {
    GroupRecord& r;
    int p;
    int parent;
    TreeBuilder& b;
    bool keptImine = false;
};

namespace prefix {

constexpr char kCompound = '\xFC';

inline int Elem(int atom) {
    return atom >= 1 && atom <= kMaxAtoms ? Engine().AtomElement[size_t(atom)] : 0;
}
inline bool IsChalcogen(int atom) {
    const int e = Elem(atom);
    return e == 8 || e == 16 || e == 34 || e == 52;
}
inline bool InRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}
inline bool OneOf(int v, std::initializer_list<int> values) {
    for (int x : values)
        if (v == x) return true;
    return false;
}
int AtomCount(const GroupRecord& g);
int AttachmentCount(const GroupRecord& g);
std::vector<int> AtomsOf(const GroupRecord& g);
bool Holds(const GroupRecord& g, int atom);
void SetAtoms(GroupRecord& g, const std::vector<int>& atoms);
int Neighbours(int atom);
// The order of a bond for a node: 1, 2 and 3 as they are, the marked and
// restored single bonds (5, 7) 1, the marked and restored double bonds (6, 8) 2.
int LinkOrder(int a, int b);
// The last atom of the group in list order that passes the test (0 none).
template <typename F> int LastAtom(const GroupRecord& g, F test) {
    int found = 0;
    for (int a : AtomsOf(g))
        if (test(a)) found = a;
    return found;
}
// Stores a name entry; 229 when it passes the 68 characters of an entry.
void SetName(GroupRecord& g, const std::string& name);
// Appends a copy of the record to GroupList.
void Append(const GroupRecord& g);
// A fresh work record with code and variant 0, outer atom 255, no end atoms.
GroupRecord ResetPrefixRecord();
void ClearCodes(GroupRecord& g); // code, variant, end atoms 0
// Moves an atom from the group atoms to the chain carbons.
void MoveToChains(PrefixContext& c, int atom);

// "amine!amino" / "imine!imino" by the bond of P to the parent atom.
std::string AmineOrImine(const PrefixContext& c);
// ":hydrazino" / ":hydrazono" by the bond of P to the parent atom.
std::string HydrazinoOrHydrazono(const PrefixContext& c);

} // namespace prefix

void SingleAtomPrefix(GroupRecord& record, int parentAtom);
void NitrogenPartPrefix(PrefixContext& c);
std::string PhosphorylPrefix(int chalcogen, int attachment);
void PhosphorusLigandPrefix(const GroupRecord& record, GroupRecord& r);
void ImidicChalcogenPrefix(const GroupRecord& record, GroupRecord& r);
void CarbonimidoylLigandPrefix(PrefixContext& c, GroupRecord& r);
// "%fluoro" .. "%iodo" by the element of the atom; "" for others.
std::string HalogenPrefix(int atom);
// The ligand prefix named by a carbonimidoyl group's own name entry; "" when
// the entry names none of the table's ligands.
std::string CarbonimidoylLigandName(const GroupRecord& record);
bool CanShiftImineBond(int attachmentCount, int carbon, int nitrogen);
bool NextNeighbourChalcogen(int& excluded, int atom);
void NameHeteroAttachedPrefix(PrefixContext& c);

// The family rules; each returns false when the code is not of its families.
bool OxoacidPrefix(PrefixContext& c);
bool NitrogenGroupPrefix(PrefixContext& c);

} // namespace tavlex
