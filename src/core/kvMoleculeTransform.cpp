// kvMolecule's transforms of atom positions: translation, rotation and flips.
#include "core/kvMolecule.h"

#include <cmath>

// Moves atoms in place: all of them, or just the members of the set when one is given, skipping
// null atoms. Translation shifts each coordinate by itself, while rotation and both flips pass
// through one shared loop that changes an atom's offset from the centre and writes back centre
// plus offset.
void kvMolecule::TranslateAtoms(double dx, double dy, double dz, const kvSet* atoms) {
    for (int16_t i = 0; i < GetNA(); ++i) {
        kvAtom* atom = GetAtom(i);
        if (!atom || (atoms && !atoms->Contains(i))) continue;
        if (dx != 0.0) atom->SetX(atom->GetX() + dx);
        if (dy != 0.0) atom->SetY(atom->GetY() + dy);
        if (dz != 0.0) atom->SetZ(atom->GetZ() + dz);
    }
}

void kvMolecule::RotateAtoms(const kvPoint2& centre, double angle, const kvSet* atoms) {
    // Zero has to stop here: TransformAtoms reads an angle of 0.0 as a flip, so it would mirror
    // the atoms instead of leaving them.
    if (angle == 0.0) return;
    TransformAtoms(centre, angle, false, atoms);
}

void kvMolecule::FlipAtomsVertically(const kvPoint2& centre, const kvSet* atoms) {
    TransformAtoms(centre, 0.0, true, atoms);
}

void kvMolecule::FlipAtomsHorizontally(const kvPoint2& centre, const kvSet* atoms) {
    TransformAtoms(centre, 0.0, false, atoms);
}

void kvMolecule::TransformAtoms(const kvPoint2& centre, double angle, bool vertical, const kvSet* atoms) {
    const double c = std::cos(angle), s = std::sin(angle);
    for (int16_t i = 0; i < GetNA(); ++i) {
        kvAtom* atom = GetAtom(i);
        if (!atom || (atoms && !atoms->Contains(i))) continue;
        kvPoint2 offset = atom->Pos() - centre;
        // A quarter turn (c = 0, s = 1) takes offset (1, 0) to (0, 1).
        if (angle != 0.0)
            offset = {offset.x * c - offset.y * s, offset.x * s + offset.y * c};
        else if (vertical)
            offset.y = -offset.y;
        else
            offset.x = -offset.x;
        atom->SetPos(centre + offset);
    }
}
