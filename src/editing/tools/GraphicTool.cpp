// The graphic tool's press and the drag of one graphic point.
#include "editing/tools/GraphicTool.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/BracketAnalysis.h"
#include "document/AtomGeometry.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/UndoRecords.h"
#include "drawing/HitTesting.h"
#include "drawing/portable/ViewMath.h"
#include "drawing/ViewTransform.h"
#include "drawing/DragBuffer.h"
#include "editing/undo/ObjectUndoRecords.h"
#include "editing/commands/CurveCommands.h"
#include "editing/tools/DragFeedback.h"
#include "editing/tools/PenTool.h"
#include "graphics/RingCircle.h"
#include "drawing/RingGeometry.h"
#include "editing/tools/ToolConstraint.h"
#include "framework/Alert.h"
#include "framework/Event.h"
#include "framework/ToolboxShims.h"
#include "graphics/ArrowFactory.h"
#include "graphics/BracketRecords.h"
#include "graphics/SVArrow.h"
#include "graphics/SVSpline.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "app/ToolInfo.h"
#include "app/ToolState.h"

namespace {

namespace F = GraphicFlag;

// Turns a press into a new or changed graphic by moving one of its two points while the button is
// down. Tool_ArrowPress makes a graphic of zero length or picks up an existing one and hands it to
// Tool_DragGraphicPoint, which sets a fixed end, loops over pointer positions through snapping and
// constraints, and draws each step through a buffer. A drag that ends on its fixed point goes to
// FinishDegenerate; otherwise the press updates labels and bounds. During a drag the shared angle
// and length aids and the pick tolerance are changed and then put back. The rest gives other tools
// access to curves and ring circles through callback tables.
constexpr int32_t kGraphicToolBeepTicks = 5;
constexpr double kGraphicToolPi = 3.14159265358979323846;
constexpr double kEighthPi = 0.39269908169872414;
constexpr double kOrbitalLift = 0.30000000000000004; // the double one step above 0.3

// Counts Shift-presses in a row that hit no graphic. It lives across presses and goes back to 0
// when one hits.
int32_t& ShiftMisses() {
    static int32_t misses = 0;
    return misses;
}

double Setting(const SVObject& object, int32_t id) { return object.GetSetting(id).doubleValue; }

// Exact comparison on purpose: the drag copies the fixed point into the moving one when it snaps,
// and a NaN coordinate equals nothing.
bool SameGraphicPoint(const DPoint& a, const DPoint& b) { return a.x == b.x && a.y == b.y; }

// The arc's far end: the second point (its centre) plus the turn of the sweep class applied to
// the vector from the first point to the centre.
DPoint ArcFarEnd(const SVArrow& g) {
    const uint32_t cls = g.Flags() & 0x3C;
    const double x = g.second.x - g.first.x, y = g.second.y - g.first.y;
    const double r3 = std::sqrt(3.0);
    double rx = x, ry = y;
    // Turning the vector by 0 puts the far end opposite the first point; 60 and 90 degree turns
    // give the other classes. With the first point at x 0, y 0 and the centre at x 10, y 0, no
    // turn gives x 20, y 0, while class 0x8 gives x 10, y 10. The distance to the centre stays 10
    // in each case.
    switch (cls) {
    case 0x8:
    case 0x24: rx = -y; ry = x; break;
    case 0xC:
    case 0x20: rx = y; ry = -x; break;
    case 0x10: rx = (x - r3 * y) / 2; ry = (y + r3 * x) / 2; break;
    case 0x14: rx = (x + r3 * y) / 2; ry = (y - r3 * x) / 2; break;
    default: break;
    }
    return DPoint{g.second.y + ry, g.second.x + rx};
}

// The graphic of the snapping family that is the topmost object under the point other than skip;
// none when that object is no such graphic.
SVArrow* SnapTarget(const SVDrawing& drawing, const DPoint& p, const SVObject* skip) {
    // A graphic being dragged must be passed as skip, or it would be found under its own end and
    // hide the one to snap to.
    SVObject* top = Drawing_FindNextObjectAt(drawing, p, skip);
    auto* g = top && top->Kind() == SVObjectKind::Graphic ? static_cast<SVArrow*>(top) : nullptr;
    return g && (g->Flags() & F::LineOrStraightArrow) ? g : nullptr;
}

// Moves the point onto the snap point of the target's part under it, if any.
void SnapToPart(const SVArrow* target, DPoint& p) {
    // A null target and a press on no part both come out as -1, which leaves the point as it was.
    const int32_t part = target ? target->PartAt(p) : -1;
    if (part >= 0) p = target->GetHandlePoint(part);
}

// Where a charge or radical symbol goes beside its atom: the centre it orbits, the radius, and the
// first placement of its two points.
struct Orbit {
    bool on = false;
    DPoint centre;
    double radius = 0;
};

// Finds a box to orbit (the pressed label character, or the atom's bounds) and a free direction,
// then sets the symbol's points there. It measures the symbol's present bounds and length, so its
// two points must already lie apart. The direction d runs from the symbol to the centre, and
// DPoint takes y first, so the initial {1, 0} means above.
Orbit PlaceSymbolAtAtom(SVArrow& g, SVAtom& atom, const DPoint& pressed) {
    Orbit orbit;
    DRect gb;
    g.GetBounds(gb);
    const double h = gb.bottom - gb.top;
    DRect b;
    atom.GetBounds(b);
    DPoint d{1, 0};
    const int16_t reach = static_cast<int16_t>(std::trunc(atom.GetHitTolerance() + h));
    SVAtomLabel* label = SVAtom::HasLabelText(&atom) ? atom.Label() : nullptr;
    const int32_t index = label && label->Object() ? label->Object()->PartAt(pressed) : -1;
    if (label && index >= 0 && index < static_cast<int32_t>(label->Text().size())) {
        // The box of the character pressed, with its partner of a two-letter element symbol.
        const std::string& text = label->Text();
        const auto upper = [&](int32_t i) { return i >= 0 && i < int32_t(text.size()) && std::isupper(uint8_t(text[i])); };
        const auto lower = [&](int32_t i) { return i >= 0 && i < int32_t(text.size()) && std::islower(uint8_t(text[i])); };
        b = label->CharBox(index);
        if (upper(index) && lower(index + 1))
            b = DRect_Union(b, label->CharBox(index + 1));
        else if (lower(index) && upper(index - 1))
            b = DRect_Union(b, label->CharBox(index - 1));
        // One pixel in document units, taken off the top and left of the box only; without a view
        // nothing is taken off.
        const double pixel = atom.View() ? atom.View()->scale : 0.0;
        b.top += pixel;
        b.left += pixel;
        // A bond straight up puts the symbol below the label; a new bond's direction below it too.
        bool up = false;
        for (SVBond* bond : atom.bonds) {
            const SVAtom* other = bond->atom1 == &atom ? bond->atom2 : bond->atom1;
            if (!other || other->position.y >= atom.position.y) continue;
            double a = std::atan2(other->position.y - atom.position.y, other->position.x - atom.position.x);
            if (a < 0) a += 2 * kGraphicToolPi;
            // With y growing downwards, 3/2 pi is straight up. The test allows pi/8, so a bond up
            // to 22.5 degrees off the vertical still counts as occupying the place above.
            if (std::fabs(a - 3 * kGraphicToolPi / 2) <= kEighthPi) {
                up = true;
                break;
            }
        }
        if (!up) {
            int8_t none = -1;
            DPoint end;
            const DPoint c = DRect_Centre(b);
            atom.NextBondPoint(c, reach, none, end, 1);
            double a = std::atan2(end.y - c.y, end.x - c.x);
            if (a < 0) a += 2 * kGraphicToolPi;
            up = std::fabs(a - kGraphicToolPi / 2) <= kEighthPi;
        }
        if (up) d = DPoint{-1, 0};
    } else {
        int8_t none = -1;
        DPoint end;
        atom.NextBondPoint(atom.position, reach, none, end, 1);
        // Subtracting d from the centre below reverses it, so the symbol lands on the side where
        // the atom's next bond would go.
        d = DPoint_Subtract(atom.position, end);
    }
    const DPoint c = DRect_Centre(b);
    // Half the symbol's height plus half the longer side of the box, so that the two do not
    // overlap along that side. A symbol 6 high beside a box 10 by 12 orbits at (6 + 12) / 2 = 9.
    const double r = (h + std::max(b.right - b.left, b.bottom - b.top)) / 2;
    DPoint q = DPoint_Subtract(c, d);
    Geom_PlaceAtDistance(q, c, r);
    const double l = Geom_Distance(g.first, g.second) / 2;
    const int32_t code = g.code;
    // These codes lie across the radius: v is d turned by a right angle and the points sit l to
    // either side of q. The other codes start at q and run 2 * l to the left.
    if (code == 62 || code == 64 || code == 65) {
        DPoint v{-d.x, d.y};
        Geom_PlaceAtDistance(v, DPoint{0, 0}, l);
        g.SetPoints(DPoint{q.y + v.y, q.x + v.x}, DPoint{q.y - v.y, q.x - v.x});
    } else {
        g.SetPoints(q, DPoint{q.y, q.x - 2 * l});
    }
    // A symbol without height gets no orbit; the drag then moves its point by the ordinary
    // constraints.
    orbit.on = h > 0;
    orbit.centre = c;
    orbit.radius = r;
    return orbit;
}

// A click with a bracket tool on a bond: one single bracket across the bond's middle.
void PutBracketAcrossBond(SVArrow& g, const SVBond& bond) {
    const int32_t single = g.code == 39 ? 74 : g.code == 41 ? 125 : g.code == 40 ? 61 : g.code;
    g.SetCode(single);
    const DPoint a = bond.atom1->position, b = bond.atom2->position;
    const DPoint mid{(a.y + b.y) / 2, (a.x + b.x) / 2};
    const double half = Setting(g, SVSettingId::BondLength) / 2;
    // The bracket runs along the axis the bond covers less. A bond from x 0 to x 30 at y 0, with a
    // bond length setting of 30, gets the points x 15, y -15 and x 15, y 15. An exact diagonal
    // takes the vertical bracket.
    if (std::fabs(b.y - a.y) > std::fabs(b.x - a.x))
        g.SetPoints(DPoint{mid.y, mid.x - half}, DPoint{mid.y, mid.x + half});
    else
        g.SetPoints(DPoint{mid.y - half, mid.x}, DPoint{mid.y + half, mid.x});
}

bool NearPoint(const DPoint& p, const DPoint& centre) { return Geom_PointNear(p.x, p.y, centre.x, centre.y, 1.0) != 0; }

// The sides of the drawing's other brackets, as they lie before the new one is placed.
std::vector<BracketRecordSide> OtherBracketSides(SVDrawing& drawing, const SVArrow& g) {
    std::vector<BracketRecordSide> sides;
    if (const BracketAnalysis* records = Drawing_BracketRecords(&drawing))
        for (const auto& side : records->Sides())
            if (side->graphic != &g) sides.push_back(BracketRecord_Side(*side));
    return sides;
}

// A new bracket across a bond whose first point lies on an end of another bracket's side moves
// across that side, to its left on the screen, by half the distance from the bond's atom on the
// right of the side to its line; the walk then starts again. A move of nothing would find the
// same side again, so then the walk goes on with the next side; it ends after a bounded number of
// moves in any case.
void MoveOffBracketSides(SVArrow& g, const SVBond& bond) {
    const std::vector<BracketRecordSide> sides = OtherBracketSides(*g.GetDrawing(), g);
    // The bound grows with the number of sides: 3 sides allow 16 moves. Once it is reached, each
    // further move steps on to the next side instead of restarting, so the loop must end.
    const size_t maxMoves = 4 * sides.size() + 4;
    size_t moves = 0;
    for (size_t i = 0; i < sides.size();) {
        const BracketRecordSide& o = sides[i];
        const double dx = o.to.x - o.from.x, dy = o.to.y - o.from.y, length = std::hypot(dx, dy);
        if (length == 0 || !(NearPoint(g.first, o.from) || NearPoint(g.first, o.to))) {
            ++i;
            continue;
        }
        // Picks the atom that is not on the side's left; if neither is listed there, atom1 is
        // taken.
        const SVAtom* atom = o.leftAtoms.count(bond.atom1) ? bond.atom2 : bond.atom1;
        const DPoint at = atom->position;
        // Dividing by a very short length would make the line distance unreliable, so below 0.1
        // the plain distance to the side's start is used.
        const double across = length < 0.1 ? Geom_Distance(at, o.from)
                                            : std::fabs(dy * (at.x - o.from.x) - dx * (at.y - o.from.y)) / length;
        const double s = across / 2;
        // The side's direction turned by a right angle and scaled to s. For a side running down
        // from y 0 to y 20 with the atom 8 away, s is 4 and the step is 4 in x and 0 in y.
        const DPoint step{-dx * s / length, dy * s / length};
        g.SetPoints(DPoint{g.first.y + step.y, g.first.x + step.x}, DPoint{g.second.y + step.y, g.second.x + step.x});
        const bool onwards = NearPoint(g.first, o.from) && !NearPoint(g.second, o.to);
        i = s == 0 || onwards || ++moves >= maxMoves ? i + 1 : 0;
    }
}

// A bracket that pairs with no other side faces the other way; then its open bonds end in star
// atoms.
void SettleNewBracket(SVArrow& g) {
    const BracketAnalysis* records = Drawing_BracketRecords(g.GetDrawing());
    bool paired = false;
    // Without records the bracket counts as unpaired and is turned round too. The turn has to come
    // before UpdateStarAtoms, which then works on the final direction.
    if (records)
        for (const auto& side : records->Sides())
            paired = paired || (side->graphic == &g && side->groupMembers.size() > 1);
    if (!paired) {
        g.SetPoints(g.second, g.first);
        g.MarkChanged();
    }
    g.UpdateStarAtoms(true);
}

// The atom a charge or electron symbol belongs to by position, asked afresh.
SVAtom* SymbolOwner(SVArrow& symbol) {
    SvAllObjects* all = Drawing_AllObjects(symbol.GetDrawing(), true);
    if (!all) return nullptr;
    all->ForgetAssociations(); // the symbol may have moved since it was last asked
    SVObject* owner = all->AttachToNearestFragment(&symbol);
    return owner && owner->Kind() == SVObjectKind::Atom ? static_cast<SVAtom*>(owner) : nullptr;
}

// A charge or radical symbol that left one atom for another: both labels are parsed again, the
// one it left first, so that each counts the symbols beside it now.
void ReassociateSymbol(SVArrow& symbol, SVAtom* startAtom) {
    SVAtom* newAtom = SymbolOwner(symbol);
    // When the symbol stayed with its atom, this part is skipped and the label is parsed once,
    // below.
    if (startAtom && startAtom != newAtom) {
        if (newAtom) newAtom->MarkChanged();
        startAtom->MarkChanged();
        SVAtom::ReparseLabel(startAtom, nullptr);
    }
    // Forgets the associations again, since SymbolOwner and the first parse may have filled them,
    // before the second label is parsed.
    if (SvAllObjects* all = Drawing_AllObjects(symbol.GetDrawing(), true)) all->ForgetAssociations();
    if (newAtom) {
        newAtom->MarkChanged();
        SVAtom::ReparseLabel(newAtom, nullptr);
    } else {
        symbol.MarkChanged();
    }
}

void RemoveQuietly(SVArrow& g, Document& document) {
    // The pending record goes first and the deletion is then made with recording suspended, so a
    // new graphic that came to nothing leaves no undo step.
    document.DiscardPendingUndo();
    SVUndoSuspender quiet(&document);
    g.Delete();
}

// The end of a drag that left the moving point on the fixed one; always false.
bool FinishDegenerate(SVArrow& g, bool existed, const DPoint& fixed, const Rect& oldArea) {
    Document& document = *g.GetDocument();
    SVDrawing& drawing = *g.GetDrawing();
    const uint32_t flags = g.Flags();
    if (existed) {
        document.InvalidateRect(oldArea);
        g.Delete(); // its deletion record, unless recording is suspended
        return false;
    }
    if (flags & F::StraightArrow) {
        // The second point stays at the click and the first goes to its right: with a bond length
        // of 30 the arrow is 60 long.
        const double length = 2 * Setting(g, SVSettingId::BondLength);
        g.SetPoints(DPoint{g.first.y, g.first.x + length}, g.second);
        document.InvalidateRect(g.GetPixelBounds());
        return false;
    }
    if (flags & F::AnyBracket) {
        SVObject* top = Drawing_FindNextObjectAt(drawing, fixed, &g);
        if (top && top->Kind() == SVObjectKind::Graphic) {
            auto* other = static_cast<SVArrow*>(top);
            other->PostUndo(std::make_unique<UndoMoveArrow>(other, other->first, other->second));
            other->SetPoints(other->second, other->first);
            other->MarkChanged();
            document.InvalidateRect(other->GetPixelBounds());
        } else if (top && top->Kind() == SVObjectKind::Bond) {
            auto* bond = static_cast<SVBond*>(top);
            PutBracketAcrossBond(g, *bond);
            MoveOffBracketSides(g, *bond);
            SettleNewBracket(g);
            document.InvalidateRect(g.GetPixelBounds());
            return false;
        }
    }
    RemoveQuietly(g, document);
    return false;
}

} // namespace

void Tool_ArrowPress(SVDrawing* drawing, const DPoint& press, SVObject* hit, bool shift) {
    if (!drawing || !drawing->GetDocument()) return;
    Document& document = *drawing->GetDocument();
    SVObject* top = Drawing_FindNextObjectAt(*drawing, press, nullptr);
    SVAtom* startAtom = top && top->Kind() == SVObjectKind::Atom ? static_cast<SVAtom*>(top) : nullptr;
    bool moveSecond = false;
    SVArrow* g = nullptr;
    if (!shift) {
        document.ClearNewSelection();
        g = Drawing_CreateGraphic(drawing, ToolState().subtype, -1);
        if (!g) return;
        DPoint p = press;
        SnapToPart(SnapTarget(*drawing, press, g), p);
        // Both points equal is the sign by which Tool_DragGraphicPoint recognises a new graphic,
        // so no length may be given here.
        g->SetPoints(p, p);
        if (!Tool_DragGraphicPoint(g, startAtom, false)) return;
    } else {
        if (!hit) {
            // The first two misses in a row beep, and from the third on the message is shown.
            if (++ShiftMisses() <= 2)
                Sound_SysBeep(kGraphicToolBeepTicks);
            else
                Alert_ShowString(0, kAlertShiftNeedsGraphic, "", "", "", "");
            return;
        }
        ShiftMisses() = 0;
        // The cast is unchecked: the caller must pass a graphic or null, as Tool_MouseDown does.
        g = static_cast<SVArrow*>(hit);
        int32_t part = g->PartAt(press);
        if (part < 0) {
            // The topmost graphic may be hit away from its parts while another one has a part
            // there. The list is searched from its end, and part is set along with the graphic
            // found.
            const std::vector<SVObject*>& graphics = drawing->KindList(SVObjectKind::Graphic);
            g = nullptr;
            for (auto it = graphics.rbegin(); it != graphics.rend() && !g; ++it) {
                auto* candidate = static_cast<SVArrow*>(*it);
                if ((part = candidate->PartAt(press)) >= 0) g = candidate;
            }
            if (!g) return;
        }
        if (g->Flags() & F::ChargeOrElectron) {
            // The drag moves the first point of a symbol, so one taken by its second point has its
            // ends exchanged first.
            if (part == 1) {
                g->SetPoints(g->second, g->first);
                g->MarkChanged();
            }
            if (part == 0 || part == 1) startAtom = SymbolOwner(*g);
        } else {
            moveSecond = part == 1 && (g->Flags() & F::LineOrStraightArrow);
        }
        if (!Tool_DragGraphicPoint(g, startAtom, moveSecond)) return;
    }
    if (g->IsDeleted()) return;
    // Both dimensions must be empty: a level line with width but no height is kept.
    if (g->GetPixelBounds().bottom <= g->GetPixelBounds().top && g->GetPixelBounds().right <= g->GetPixelBounds().left) {
        g->Delete();
        return;
    }
    const uint32_t flags = g->Flags();
    // Code 62 only has its owner marked as changed, whereas other charge and electron symbols may
    // move between atoms and need the labels parsed again.
    if ((flags & F::ChargeOrElectron) && g->code != 62) {
        ReassociateSymbol(*g, startAtom);
    } else if (g->code == 62) {
        if (SVAtom* owner = SymbolOwner(*g)) owner->MarkChanged();
    } else if (flags & F::AnyBracket) {
        g->MarkChanged();
    }
    g->Invalidate();
}

// Prepares the fixed point, the constraint length k and the aids according to the graphic's flags,
// then runs the loop until the button is released. False means that the caller has nothing left to
// do: the graphic was removed, finished as a click, or could not be dragged.
bool Tool_DragGraphicPoint(SVArrow* g, SVAtom* startAtom, bool moveSecond) {
    SVDrawing* drawing = g ? g->GetDrawing() : nullptr;
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (!document) return false;
    const uint32_t flags = g->Flags();
    // Taken before any point is moved, since the set-up below gives new graphics a length as well.
    const bool existed = Geom_Distance(g->first, g->second) != 0;
    auto moving = [&]() -> DPoint& { return moveSecond ? g->second : g->first; };
    DPoint fixed = moveSecond ? g->first : g->second;
    const DPoint pressed = moving();
    SVDragBuffer buffer(document);
    // Tested before anything is recorded or moved, so an existing graphic stays as it was; a new
    // one would be left without a shape and is deleted without a record.
    if (!buffer.IsValid()) {
        if (!existed) {
            SVUndoSuspender quiet(document);
            g->Delete();
        }
        return false;
    }
    const Rect oldArea = g->GetPixelBounds();
    // The undo record takes the points before the drag changes them, and the redraw set fills in
    // the neighbours where the graphic was.
    if (existed) {
        g->PostUndo(std::make_unique<UndoMoveArrow>(g, g->first, g->second));
        buffer.SetRedrawSet(Drag_ObjectsMeeting(*drawing, *g));
        if (flags & F::SweepClass) fixed = ArcFarEnd(*g);
    }
    const double labelSize = Setting(*g, SVSettingId::LabelSize);
    const double bondLength = Setting(*g, SVSettingId::BondLength);
    if (!existed && (flags & F::Sign)) {
        g->SetPoints(DPoint{g->first.y - labelSize, g->first.x}, g->second);
        fixed = g->second;
    } else if (!existed && (flags & F::Orbital) && startAtom) {
        int8_t index = -1;
        startAtom->LabelCharAtPoint(pressed, index, nullptr);
        const DPoint at = startAtom->GetAttachPoint(index);
        // With a bond length of 30 the first point starts 2 * 0.3 * 30 = 18 above the attachment
        // point.
        g->SetPoints(DPoint{at.y - 2 * kOrbitalLift * bondLength, at.x}, at);
        fixed = DPoint{at.y, at.x + 0.1};
    }

    // The drag's own aids; the scope and the saved tolerance put the user's back at the end.
    ToolConstraintScope constraints;
    const int16_t savedTolerance = SVObject::PickTolerance();
    bool fixedAngles = Tool_FixedAngles() && (flags & F::Directed);
    bool fixedLengths = Tool_FixedLengths();
    double k = bondLength;
    if (!existed && (flags & F::Sign)) {
        g->SetPoints(g->first, DPoint{g->first.y + labelSize, g->first.x});
        k = labelSize;
    } else if (flags & F::Electron) {
        // Electrons keep a set length whatever the user's aids say: half the label size, so 5 for
        // a size of 10.
        fixedLengths = true;
        k = labelSize / 2;
        if (!existed) g->SetPoints(DPoint{g->first.y, fixed.x - k}, g->second);
        // Makes closeBy 0 below, since with a length this short the usual tolerance could pull the
        // point onto the fixed end.
        SVObject::PickTolerance() = 0;
    } else if (fixedLengths) {
        k = 0.6 * bondLength;
        // The user's fixed length stays in force for orbitals only, with 0.6 of the bond length:
        // 18 for 30.
        fixedLengths = (flags & F::Orbital) != 0;
    }
    Orbit orbit;
    if ((flags & F::ChargeOrElectron) && startAtom) {
        // The first placement belongs to the drag, whose undo record for an existing symbol is
        // already posted.
        SVUndoSuspender quiet(document);
        orbit = PlaceSymbolAtAtom(*g, *startAtom, pressed);
        fixedLengths = true;
        fixed = orbit.centre;
    }
    Tool_SetFixedAngles(fixedAngles);
    Tool_SetFixedLengths(fixedLengths);

    SVObjectSet members(drawing->Objects().begin(), drawing->Objects().end());
    members.erase(g);
    SvSetSelection selection(drawing, false, members);
    const SVViewTransform& view = *drawing->View();
    const double scale = view.scale != 0 ? view.scale : 1.0;
    // The tolerance counts pixels and the points are in document units: 4 pixels at a scale of 0.5
    // make 2.
    const double closeBy = SVObject::PickTolerance() * scale;
    const double e = Ring_PixelLength();
    const Rect limit = Drag_DrawingRect(*document);
    buffer.SetRect(oldArea);
    const DPoint startMoving = moving();
    Rect lastArea = oldArea;
    // NaN differs from any pointer position, so the first round is carried out even if the pointer
    // has not moved.
    DPoint last{NAN, NAN};
    DPoint p = moving();
    DragCursor cursor;
    while (Event_StillDown()) {
        Point pixel;
        const bool scrolled = Drag_MousePoint(pixel, limit, selection);
        p = DPoint{View_PixelToDocY(view, pixel.v), View_PixelToDocX(view, pixel.h)};
        if (!scrolled && SameGraphicPoint(p, last)) continue;
        last = p;
        const bool alt = Event_IsKeyDown(kMacOptionKey);
        // Option reverses the aids as a pair. With both off, freed is true and the key switches on
        // the ones that apply to the graphic; with either on, it is false and they go off.
        const bool freed = !(fixedLengths || fixedAngles);
        if (flags & F::Directed) Tool_SetFixedAngles(alt ? freed : fixedAngles);
        if (flags & F::Orbital) Tool_SetFixedLengths(alt ? freed : fixedLengths);
        if (!alt) Tool_SetFixedLengths(fixedLengths);

        // Snapping.
        SVArrow* target = nullptr;
        // The first match wins: another line's part, the fixed end, then the axes. A target found
        // here also switches off the angle and length constraints below, even if no part of it was
        // under the point.
        if (!(flags & F::Sign)) {
            if (flags & F::Rectangle) {
                if (Geom_IsNear(p, fixed, closeBy)) p = fixed;
            } else if ((flags & F::LineOrStraightArrow) && (target = SnapTarget(*drawing, p, g))) {
                SnapToPart(target, p);
            } else if (Geom_IsNear(p, fixed, closeBy)) {
                p = fixed;
            } else if (std::fabs(p.y - fixed.y) > 4 * e) {
                // Within 4 * e of the vertical or horizontal through the fixed end, the point
                // moves onto it. With e at 1, a point 3 across and 50 down becomes 0 across and 50
                // down.
                if (std::fabs(p.x - fixed.x) <= 4 * e) p.x = fixed.x;
            } else {
                p.y = fixed.y;
            }
        }
        // Constraints.
        bool constrained = false;
        if (orbit.on) {
            Geom_PlaceAtDistance(p, orbit.centre, orbit.radius);
            constrained = true;
        } else if (flags & F::Sign) {
        } else if (!target && ((flags & F::Electron) || Tool_FixedAngles() || Tool_FixedLengths())) {
            Geom_ConstrainPoint(p, fixed, k);
            constrained = true;
        } else if ((flags & F::Rectangle) && Event_IsKeyDown(kMacShiftKey)) {
            const double dy = p.y - fixed.y, dx = p.x - fixed.x;
            // An existing box keeps its proportions: one 30 by 40 has a diagonal of 50, so a
            // pointer 100 from the fixed corner makes it 60 by 80. The signs of dx and dy choose
            // the quadrant.
            if (existed) {
                const double d0 = Geom_Distance(startMoving, fixed);
                const double f = d0 == 0 ? 1 : Geom_Distance(p, fixed) / d0;
                p = DPoint{fixed.y + std::copysign(f * std::fabs(startMoving.y - fixed.y), dy),
                           fixed.x + std::copysign(f * std::fabs(startMoving.x - fixed.x), dx)};
            } else {
                // A new box becomes a square on the longer side: dx 30 and dy -20 give 30 and -30.
                const double side = std::max(std::fabs(dy), std::fabs(dx));
                p = DPoint{fixed.y + std::copysign(side, dy), fixed.x + std::copysign(side, dx)};
            }
            constrained = true;
        }
        // Keeps an electron from collapsing onto its fixed end, which would count as a graphic
        // without shape.
        if ((flags & (F::Electron | F::Sign)) == F::Electron && SameGraphicPoint(p, fixed)) p.x = fixed.x + k;
        // A constrained point can lie away from the pointer, so the cursor is shown again to let
        // the user see where the pointer is.
        cursor.Hide(!constrained);
        if (!scrolled && SameGraphicPoint(p, moving())) continue;
        ToolInfo_ShowGeometry(fixed, p);

        // Store the point and show the graphic.
        if (orbit.on) {
            // The radius angle plus a right angle lays the symbol along the circle. Straight above
            // the centre the angle is -pi/2, theta is 0, and the points go l to the right and left
            // of p, which keeps the length at 2 * l.
            const double theta = std::atan2(p.y - orbit.centre.y, p.x - orbit.centre.x) + kGraphicToolPi / 2;
            const double l = Geom_Distance(g->first, g->second) / 2;
            const DPoint v{l * std::sin(theta), l * std::cos(theta)};
            g->SetPoints(DPoint{p.y + v.y, p.x + v.x}, DPoint{p.y - v.y, p.x - v.x});
        } else if (flags & F::Sign) {
            g->SetPoints(p, DPoint{p.y + k, p.x});
        } else {
            moving() = p;
            g->Invalidate();
        }
        // The background has to be drawn first, as it wipes the previous position of the graphic
        // from the buffer.
        buffer.Draw(false);
        Drag_RenderObject(g, buffer.Port());
        document->SetHoverObject(target);
        Rect area = g->GetPixelBounds();
        // The copied area covers the new and the previous bounds, or the old image would stay on
        // the screen; after scrolling, the whole drawing rectangle is copied.
        Rect shown = scrolled ? limit : area;
        Drag_WidenRect(shown, lastArea);
        const int32_t v = View_DocToPixelY(view, p.y), h = View_DocToPixelX(view, p.x);
        const int32_t t = 2 * SVObject::PickTolerance();
        Drag_WidenRect(shown, Rect{v - t, h - t, v + t, h + t});
        buffer.Show(shown);
        lastArea = area;
    }
    document->SetHoverObject(nullptr);
    constraints.Restore();
    SVObject::PickTolerance() = savedTolerance;

    // Signs are exempt because their points are set k apart, so they have a shape even where they
    // started.
    if (SameGraphicPoint(moving(), fixed) && !(flags & F::Sign)) return FinishDegenerate(*g, existed, fixed, oldArea);
    Rect done = g->GetPixelBounds();
    if (existed) Drag_WidenRect(done, oldArea);
    document->InvalidateRect(done);
    SVArrow *left = nullptr, *right = nullptr;
    if ((flags & F::BracketPair) && g->SplitBracketPair(&left, &right)) {
        // The open bonds of what the brackets enclose end in star atoms, at both brackets.
        left->UpdateStarAtoms(true);
        right->UpdateStarAtoms(true);
    }
    return true;
}

namespace {

SVSpline* AsCurve(SVObject& curve) { return static_cast<SVSpline*>(&curve); }

// Ends curve editing in every drawing of the document: the curve that was active becomes the new
// selection.
void EndCurveEditing(Document* document) {
    if (!document) return;
    for (const auto& drawing : document->Drawings()) {
        SVSpline* curve = Curves_ActiveCurve(drawing.get());
        if (!curve) continue;
        document->ClearNewSelection();
        document->AddToNewSelection(curve);
        curve->MarkChanged();
        document->InvalidateRect(curve->GetHandleBounds());
        curve->active = false;
        Curves_ExtendMode() = 0;
    }
}

// The pen tool handles curves as plain objects through these callbacks. They cast without
// checking, so it may pass back only splines, such as those create and editing return.
void InstallPenCurves() {
    PenCurveServices& s = Pen_CurveServices();
    s.create = [](SVDrawing& drawing) -> SVObject* {
        SVSpline* curve = Drawing_CreateSpline(&drawing, -1);
        if (curve) curve->SetPoints(std::vector<DPoint>(3));
        return curve;
    };
    // Gives out the curve's own vector for changes in place; changed must be called afterwards to
    // bring pointCount into step and redraw.
    s.points = [](SVObject& curve) { return &AsCurve(curve)->controlPoints; };
    s.closed = [](const SVObject& curve) { return (static_cast<const SVSpline&>(curve).style & CurveStyle::Closed) != 0; };
    s.editing = [](SVDrawing& drawing) -> SVObject* { return Curves_ActiveCurve(&drawing); };
    s.beginEditing = [](SVObject& curve) { curve.Activate(); };
    s.postChangeUndo = [](SVObject& curve) { AsCurve(curve)->PostChangeUndo(); };
    s.changed = [](SVObject& curve) {
        SVSpline* c = AsCurve(curve);
        // The count is 16 bits wide, so it is capped at 32767 instead of wrapping to a negative
        // number.
        c->pointCount = static_cast<int16_t>(std::min<size_t>(c->controlPoints.size(), INT16_MAX));
        c->Invalidate();
    };
    s.draw = [](SVObject& curve, VwPort* port) {
        Drag_RenderObject(&curve, port);
        AsCurve(curve)->DrawControlHandles(port);
    };
    s.type = [](const SVObject& curve) { return static_cast<int16_t>(static_cast<const SVSpline&>(curve).style); };
    Tool_Services().endCurveEditing = &EndCurveEditing;
    Selection_Services().curveInEditing = [](SVDrawing& drawing) -> SVObject* { return Curves_ActiveCurve(&drawing); };
}

// Ring circles (the ring tool's circle mode, rings of delocalised bonds read from files): a plain
// circle graphic around the centre, its rim point to the right of it.
SVObject* CreateRingCircle(SVDrawing& drawing, const DPoint& centre, double radius, SVObject* parent) {
    SVArrow* circle = Drawing_CreateGraphic(&drawing, 46);
    if (!circle) return nullptr;
    circle->SetPoints(DPoint{centre.y, centre.x + radius}, centre);
    // The parent is set without a record of its own and before the creation record is made, so the
    // circle is one undo entry.
    if (parent) circle->SetParentNoUndo(parent);
    circle->BuildGeometry();
    circle->PostUndo(std::make_unique<UndoCreateObject>(circle));
    circle->InvalidateView();
    return circle;
}

// Compares centres, held in the second point, and ignores the radius; a distance equal to the
// tolerance is not near.
bool RingCircleNear(SVDrawing& drawing, const DPoint& centre) {
    for (SVObject* object : drawing.KindList(SVObjectKind::Graphic)) {
        const auto* graphic = static_cast<const SVArrow*>(object);
        if (graphic->code == 46 && Geom_Distance(graphic->second, centre) < graphic->GetHitTolerance()) return true;
    }
    return false;
}

} // namespace

void GraphicTools_Install() {
    Selection_Services().graphicType = [](const SVObject* graphic) -> int32_t {
        return graphic && graphic->Kind() == SVObjectKind::Graphic ? static_cast<const SVArrow*>(graphic)->code : -1;
    };
    InstallPenCurves();
    CurveCommands_Register();
    Ring_CircleServices().create = CreateRingCircle;
    Ring_CircleServices().existsNear = RingCircleNear;
}
