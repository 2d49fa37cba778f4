/*
 * Copies atoms and bonds between a connection table and a core molecule, one function for each
 * direction. Both walk atoms before bonds and turn 1-based file numbers into 0-based indices or
 * back, so the order of the lists carries the identity of the records. The small helpers translate
 * bond order and wedge codes in pairs. Hydrogen counts have no direct field here: they travel
 * through the valence field, worked out against OrderSum, and so need the molecule's bonds to be
 * in place.
 */
#include "formats/MolfileMolecule.h"

#include <stdexcept>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"

namespace {

// Types outside 2 to 4 fall back to a single bond, query types among them, so such a type is not
// restored when the molecule is written out again.
int OrderOfType(int32_t type) {
    switch (type) {
    case 2: return kvBond_Double;
    case 3: return kvBond_Triple;
    case 4: return kvBond_Delocalised;
    default: return kvBond_Single;
    }
}

int32_t TypeOfOrder(int order) {
    switch (order) {
    case kvBond_Double: return 2;
    case kvBond_Triple: return 3;
    case kvBond_Delocalised: return 4;
    default: return 1;
    }
}

// A single bond's stereo field: 1 up, 6 down, 4 either; a double bond's: 3 cis or trans, either
// (4 on a double bond, which this writer once wrote, is read as either too).
int GStereoOfWedge(int32_t stereo, int32_t type) {
    if (type == 2) return stereo == 3 || stereo == 4 ? kvGStereo_Either : kvGStereo_None;
    switch (stereo) {
    case 1: return kvGStereo_Up;
    case 6: return kvGStereo_Down;
    case 4: return kvGStereo_Either;
    default: return kvGStereo_None;
    }
}

int32_t WedgeOfGStereo(int code, int32_t type) {
    if (type == 2) return code == kvGStereo_Either ? 3 : 0;
    switch (code) {
    case kvGStereo_Up: return 1;
    case kvGStereo_Down: return 6;
    case kvGStereo_Either: return 4;
    default: return 0;
    }
}

// The sum of the orders of an atom's bonds; -1 when one of them is delocalised.
int OrderSum(const kvMolecule& molecule, int16_t atom) {
    int sum = 0;
    for (int16_t i = 0; i < molecule.GetNB(); ++i) {
        const kvBond* b = molecule.GetBond(i);
        if (b->GetAtom1() != atom && b->GetAtom2() != atom) continue;
        if (b->GetOrder() == kvBond_Delocalised) return -1;
        // An order outside single to triple counts as 1, so an unusual bond still takes up one
        // valence instead of distorting the sum.
        sum += b->GetOrder() >= kvBond_Single && b->GetOrder() <= kvBond_Triple ? b->GetOrder() : 1;
    }
    return sum;
}

// The molfile's radical codes and the core's: both 1 singlet, 2 doublet, 3 triplet.
} // namespace

std::unique_ptr<kvMolecule> Molfile_ToMolecule(const MDLConnTab& table) {
    kvPeriodicTable& elements = kvPeriodicTable::Instance();
    if (elements.Count() <= 0) elements.LoadBuiltIn();
    auto molecule = std::make_unique<kvMolecule>();
    for (const MDLAtom& a : table.atoms) {
        const int element = elements.NumberOf(a.symbol);
        // One unknown symbol ends the whole conversion; skipping the atom would shift the indices
        // that the bonds rely on.
        if (element <= 0) throw std::runtime_error("unknown element symbol \"" + a.symbol + "\"");
        std::unique_ptr<kvAtom> atom = kvAtom::Create(element, a.x, a.y);
        atom->SetZ(a.z);
        atom->SetCharge(a.charge);
        atom->SetMass(a.massNumber);
        atom->SetRadical(a.radical);
        if (molecule->AddAtom(std::move(atom)) < 0) throw std::runtime_error("too many atoms");
    }
    for (const MDLBond& b : table.bonds) {
        // A bond from an atom to itself is refused with the same message. The check must come
        // before the subtraction below, which turns file numbers into indices.
        if (!table.ValidAtom(b.atom1) || !table.ValidAtom(b.atom2) || b.atom1 == b.atom2)
            throw std::runtime_error("bond " + std::to_string(b.number) + " joins missing atoms");
        std::unique_ptr<kvBond> bond =
            kvBond_New(static_cast<int16_t>(b.atom1 - 1), static_cast<int16_t>(b.atom2 - 1), OrderOfType(b.type));
        if (const int code = GStereoOfWedge(b.stereo, b.type); code != kvGStereo_None) bond->SetGStereo(code);
        if (molecule->AddBond(std::move(bond)) < 0) throw std::runtime_error("too many bonds");
    }
    // This needs a second pass: OrderSum is right only once the last bond has been added.
    for (int16_t i = 0; i < molecule->GetNA(); ++i) {
        const int valence = table.atoms[size_t(i)].valence;
        const int sum = OrderSum(*molecule, i);
        // Valence 0 means nothing was stated and leaves the atom's hydrogens alone, while 15
        // stands for a valence of zero. With valence 4 and bond orders summing to 2, the atom gets
        // 2 hydrogens; a valence below the sum gives 0. A delocalised bond makes the sum -1, and
        // the field is then ignored.
        if (valence >= 1 && valence <= 15 && sum >= 0) {
            const int total = valence == 15 ? 0 : valence;
            molecule->GetAtom(i)->SetNumImportedHs(total > sum ? total - sum : 0);
        }
    }
    return molecule;
}

MDLMolFile Molfile_FromMolecule(const kvMolecule& molecule, const std::string& name) {
    const kvPeriodicTable& elements = kvPeriodicTable::Instance();
    MDLMolFile file;
    file.nameLine = name;
    file.programLine = "  Skelvane";
    file.version = 1;
    for (int16_t i = 0; i < molecule.GetNA(); ++i) {
        const kvAtom* a = molecule.GetAtom(i);
        MDLAtom atom;
        atom.number = i + 1;
        atom.x = a->GetX();
        atom.y = a->GetY();
        atom.z = a->GetZ();
        atom.symbol = elements.SymbolOf(a->GetType());
        atom.charge = a->GetCharge();
        atom.massNumber = a->GetMass();
        atom.radical = a->GetRadical();
        // A stated hydrogen count travels as the valence field (15 for none at all).
        if (const int sum = OrderSum(molecule, i); a->GetNumImportedHs() >= 0 && sum >= 0) {
            // An atom with one single bond and 1 stated hydrogen is written as 2, which reads back
            // as 2 - 1 = 1. A total of 0 has to become 15, because 0 in the file means no valence
            // was given.
            const int total = sum + a->GetNumImportedHs();
            atom.valence = total == 0 ? 15 : total;
        }
        file.atoms.push_back(atom);
    }
    for (int16_t i = 0; i < molecule.GetNB(); ++i) {
        const kvBond* b = molecule.GetBond(i);
        MDLBond bond;
        bond.number = i + 1;
        bond.atom1 = b->GetAtom1() + 1;
        bond.atom2 = b->GetAtom2() + 1;
        bond.type = TypeOfOrder(b->GetOrder());
        // The bond's type must be set first, since the same stereo code is written as 4 on a
        // single bond and 3 on a double one.
        bond.stereo = WedgeOfGStereo(b->GetGStereo(), bond.type);
        file.bonds.push_back(bond);
    }
    file.atomCount = static_cast<int32_t>(file.atoms.size());
    file.bondCount = static_cast<int32_t>(file.bonds.size());
    return file;
}
