// Ring construction.
#include "editing/tools/RingBuild.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/HitTesting.h"
#include "drawing/ObjectDrawing.h"
#include "editing/tools/DragFeedback.h"
#include "drawing/RingGeometry.h"
#include "graphics/RingCircle.h"
#include "app/ToolState.h"

namespace {

// Walks the ring's corners once to find or create an atom at each, then walks its edges to find or
// create the bonds. Between the two walks it picks a start atom and a phase, which decide where
// the double bonds of an unsaturated ring fall. Dependent updates are suspended until atoms and
// bonds are in place; then everything is recomputed and drawn. The changed flag gathered on the
// way decides the returned status.
SVAtom* RingBuildAtomAt(SVDrawing* drawing, const DPoint& point) {
    return static_cast<SVAtom*>(Drawing_FindObjectAt(*drawing, point, nullptr));
}

SVBond* BondBetween(const SVAtom* a, const SVAtom* b) {
    return a && b ? a->FindBondTo(b, -1, -1) : nullptr;
}

// A double bond of order exactly 2 to an atom other than the two given.
bool HasDoubleBondBesides(const SVAtom* atom, const SVAtom* one, const SVAtom* two) {
    return std::any_of(atom->bonds.begin(), atom->bonds.end(), [&](const SVBond* bond) {
        const SVAtom* other = bond->OtherAtom(atom);
        return bond->order == 2 && other != one && other != two;
    });
}

bool HasMultipleBond(const SVAtom* atom) {
    return std::any_of(atom->bonds.begin(), atom->bonds.end(), [](const SVBond* b) { return b->order > 1; });
}

// The same display code seen from the bond's other end.
int8_t ReverseDisplayCode(int8_t code) {
    // The codes listed swap in pairs; codes outside them, such as 0 and 1, read the same from both
    // ends.
    switch (code) {
    case 4: return 5;
    case 5: return 4;
    case 7: return 8;
    case 8: return 7;
    case 10: return 11;
    case 11: return 10;
    case 12: return 13;
    case 13: return 12;
    default: return code;
    }
}

} // namespace

int16_t Ring_Build(SVDrawing* drawing, VwPort* port, const DPoint& a, const DPoint& b, bool flip, bool circle,
                   bool requireNew) {
    if (!drawing) return kAlertNothingCreated;
    // Holds the suspension count up on every way out. The raised flag keeps the destructor from
    // lowering it a second time after the explicit Lower near the end.
    struct Suspension {
        Suspension() { ++Objects_DependentUpdateSuspension(); }
        void Lower() {
            if (raised) --Objects_DependentUpdateSuspension();
            raised = false;
        }
        ~Suspension() { Lower(); }
        bool raised = true;
    } suspension;

    const int32_t kind = ToolState().ringSize;
    const int32_t n = Ring_AtomCount(kind);
    const bool unsaturated = ToolState().ringUnsaturated != 0;
    std::vector<DPoint> points{a, b};
    std::vector<SVAtom*> atoms(static_cast<size_t>(n), nullptr);
    std::vector<int8_t> chars(static_cast<size_t>(n), -1);
    std::vector<bool> isNew(static_cast<size_t>(n), false);
    int32_t made = 0;
    bool changed = false;

    for (int32_t i = 0; i < n; ++i) {
        // Only a and b exist for the first two corners; the rest are computed here, before corner
        // 2 is needed.
        if (i == 2) Ring_Points(kind, points, flip);
        SVAtom* atom = RingBuildAtomAt(drawing, points[i]);
        // An atom already taken by an earlier corner is not used twice; this corner gets a new
        // atom instead.
        if (atom && std::find(atoms.begin(), atoms.begin() + i, atom) != atoms.begin() + i) atom = nullptr;
        if (!atom) {
            atom = drawing->CreateAtom(points[i], nullptr, -1);
            if (!atom) break;
            isNew[i] = true;
            ++made;
            changed = true;
        } else if (i == 0) {
            if (atom->bonds.empty()) changed = true;
        } else {
            // Nearly equal x of neighbouring ring atoms is made exact; the move is undoable.
            SVAtom* previous = atoms[i - 1];
            // The earlier atom moves to the later one's x, say from 100.4 to 100. Only at the
            // closing corner does the last atom move, to the x of the first.
            if (std::fabs(previous->position.x - atom->position.x) <= 1.0) {
                if (previous->position.x != atom->position.x)
                    previous->MoveTo(DPoint{previous->position.y, atom->position.x});
            } else if (i == n - 1 && std::fabs(atoms[0]->position.x - atom->position.x) <= 1.0) {
                if (atoms[0]->position.x != atom->position.x)
                    atom->MoveTo(DPoint{atom->position.y, atoms[0]->position.x});
            }
        }
        atoms[i] = atom;
        if (SVAtom::HasLabelText(atom)) atom->LabelCharAtPoint(points[i], chars[i], nullptr);
    }
    if (std::find(atoms.begin(), atoms.end(), nullptr) != atoms.end()) {
        // An atom could not be made: what was made stays, as the objects' own records say.
        return changed ? 0 : kAlertNothingCreated;
    }
    if (requireNew && made == 0) return kAlertNothingCreated;

    // The walk's start and the phase of the double bonds.
    int32_t s = 0;
    int32_t phase = flip ? 1 : 0;
    if (unsaturated && !circle && made <= n - 2) {
        int32_t p = 0;
        // p is an edge where new and existing atoms meet, or 0 if there is none. With atoms 0 and
        // 1 present and 2 to 5 new, p is 1.
        for (int32_t i = 0; i < n; ++i)
            if (isNew[i] != isNew[(i + 1) % n]) {
                p = i;
                break;
            }
        const auto search = [&](int32_t& found) {
            for (int32_t k = 0; k < n; ++k) {
                const int32_t i = (p + k) % n, j = (i + 1) % n;
                if (!isNew[i] && !isNew[j] && HasMultipleBond(atoms[i]) && HasMultipleBond(atoms[j])) {
                    found = i;
                    return true;
                }
            }
            return false;
        };
        int32_t found = -1;
        // When a and b are not yet bonded, the existing pair with multiple bonds sets the pattern,
        // and flip no longer affects the phase.
        if (!BondBetween(atoms[0], atoms[1]) && search(found)) {
            s = found;
            phase = 0;
        } else if (search(found)) {
            s = found;
            // An odd start shifts the count by one, so the phase is swapped to keep the same edges
            // double: from s 3 with phase 1 in a six-ring, these are again edges 4, 0 and 2.
            if (s % 2 == 1) phase = phase ? 0 : 1;
        }
    }

    std::vector<SVBond*> drawn;
    for (int32_t k = 0; k < n; ++k) {
        SVAtom* cur = atoms[(s + k) % n];
        SVAtom* next = atoms[(s + k + 1) % n];
        SVAtom* prev = atoms[(s + k + n - 1) % n];
        SVAtom* after = atoms[(s + k + 2) % n];
        int8_t order = 1, code = 1;
        if (!circle && unsaturated) {
            const bool c = HasDoubleBondBesides(cur, prev, next);
            const bool nn = HasDoubleBondBesides(next, cur, after);
            // In a six-ring, phase 0 makes edges 0, 2 and 4 candidates and phase 1 makes 1, 3 and
            // 5. In a five-ring they are 0 and 2, or 1 and 4; the tests against n keep two double
            // bonds from meeting at one atom.
            const bool d = (phase == 1 && k == n - 1) || (k + 1 + phase != n && k % 2 == phase);
            // Both ends already have a double bond outside the ring, so the edge stays single. At
            // the first edge phase 1 falls back to 0, which puts a six-ring's double bonds on
            // edges 2 and 4, clear of both atoms. The two empty branches below also leave the edge
            // single.
            if (c && nn) {
                if (phase == 1 && k == 0) phase = 0;
            } else if (c && next->bonds.empty()) {
            } else if (!c && nn && (cur->bonds.empty() || next->bonds.size() == 2)) {
            } else if ((!c || cur->bonds.empty() || cur->bonds.size() != 2) && d) {
                order = 2;
                code = 0;
            }
        }
        SVBond* bond = BondBetween(cur, next);
        bool listed = false;
        if (!bond) {
            const int8_t here = chars[(s + k) % n], there = chars[(s + k + 1) % n];
            bond = drawing->CreateBond(cur, next, order, code, here, there, -1);
            if (!bond) break;
            changed = true;
            listed = true;
            drawn.push_back(bond);
        } else if (circle && order == 1 && (bond->order != 1 || bond->displayType != 1)) {
            bond->SetTypeAndOrder(code, order);
            changed = true;
        }
        if (unsaturated && (bond->order != order || (order == 2 && !(bond->displayType & 8)))) {
            // A bond made in this pass is already in drawn and needs no erasing.
            if (!listed) {
                if (port) bond->Erase(port);
                drawn.push_back(bond);
            }
            const int8_t wanted = bond->atom1 == cur ? code : ReverseDisplayCode(code);
            if (!(bond->order == order && bond->displayType == wanted)) {
                changed = true;
                bond->SetTypeAndOrder(wanted, order);
            }
        }
    }

    for (SVAtom* atom : atoms) {
        SVAtom::ReparseLabel(atom, nullptr);
        atom->Invalidate();
    }
    // Lowered only now, so that the recomputing below runs without this function's own suspension.
    suspension.Lower();
    for (SVAtom* atom : atoms) atom->Recompute();
    for (SVBond* bond : drawn) {
        bond->Recompute();
        Drag_RenderObject(bond, port);
    }
    if (circle) {
        if (SVObject* ring = Ring_AddCircle(atoms)) {
            changed = true;
            Drag_RenderObject(ring, port);
        }
    }
    // Atoms are drawn after bonds and circle, so their labels end up on top.
    for (SVAtom* atom : atoms) Drag_RenderObject(atom, port);
    if (!changed) return kAlertNothingCreated;
    for (SVAtom* atom : atoms) atom->InvalidateView();
    for (SVBond* bond : drawn) bond->InvalidateView();
    return 0;
}

