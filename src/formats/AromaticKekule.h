// The Kekule form of aromatic bonds: single and double bonds that give every
// aromatic atom the bonds its element and charge need, a nitrogen of two ring
// bonds taking a hydrogen (pyrrole, indole) where the ring system needs it to
// have no double bond. For a molfile's aromatic bonds (type 4) on reading and
// for a document's aromatic bonds where a format has no aromatic bond a
// reader understands.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class MDLConnTab;
class SVXBond;
class SVXFragment;
class SVXNode;
class SVXObject;

struct KekuleAtom {
    int32_t element = 0;     // 0 when not an element (the system is left aromatic)
    int32_t charge = 0;
    int32_t hydrogens = -1;  // stated count, -1 not stated
    bool radical = false;
    int32_t degree = 0;      // all bonds
    bool otherDouble = false; // a double bond that is not aromatic
};

struct KekuleBond {
    int32_t atom1 = 0, atom2 = 0; // indices into the atoms
    bool aromatic = false;
};

struct KekuleForm {
    bool solved = false;
    std::vector<int32_t> orders;    // per bond: 1 or 2 for an aromatic bond, 0 for the others
    std::vector<bool> hydrogenAtom; // per atom: a nitrogen that carries a hydrogen instead of a double bond
    int64_t work = 0;               // steps of the search, for tests of its growth
};

// The Kekule form of the aromatic bonds; not solved when there are none, when
// an aromatic bond lies outside a ring or an atom is no element, or when no
// form exists (a query, part of a ring).
KekuleForm Kekule_Solve(const std::vector<KekuleAtom>& atoms, const std::vector<KekuleBond>& bonds);

// The form of a molfile table's type-4 bonds, by bond number - 1 and atom number - 1.
KekuleForm MDL_KekuleForm(const MDLConnTab& table);

// The form of the aromatic bonds (Order 0x80) among a fragment's (or
// group's) own nodes and bonds. hydrogenNodes are the nitrogens the form
// gives a hydrogen; hydrogenInRing tells that some aromatic nitrogen carries
// one (chosen or stated), which aromatic bonds alone do not say.
struct SVXKekuleForm {
    std::map<const SVXBond*, int32_t> orders;
    std::set<const SVXNode*> hydrogenNodes;
    bool hydrogenInRing = false;
};
SVXKekuleForm SVXFragment_KekuleForm(const SVXObject& fragment);
