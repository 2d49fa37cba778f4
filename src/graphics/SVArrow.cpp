// Graphic objects: position, movement, geometry, hit testing, handles, tools and style changes.
#include "graphics/SVArrow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include "graphics/BracketAnalysis.h"
#include "document/AtomGeometry.h"
#include "document/Document.h"
#include "document/ObjectServices.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/UndoRecords.h"
#include "graphics/GraphicDrawing.h"
#include "document/ObjectHighlighter.h"
#include "drawing/ViewTransform.h"
#include "framework/FontManager.h"
#include "framework/Region.h"
#include "graphics/ArrowFactory.h"
#include "graphics/BracketRecords.h"
#include "graphics/GraphicUndo.h"
#include "graphics/GraphicClasses.h"
#include "graphics/portable/GraphicParts.h"

namespace {

// Keeps a graphic as a type code and two defining points, and derives its bounds, shaft end,
// outlines and pick region from them on demand. SetPoints and SetCode change the source values and
// invalidate what was derived; BuildGeometry fills it again when Recompute, GetBounds or HitTest
// finds it stale. Neither setter posts undo, so moves, flips and style changes post a record of
// the old state first. Brackets also consult the drawing's bracket records to find their partners,
// the bonds crossing them and the atoms they enclose.
constexpr int32_t kArrowChange = 208;
constexpr int32_t kBracketChange = 254;
constexpr int32_t kGraphicsTool = 1;
constexpr int32_t kEraserTool = 5;
constexpr int32_t kArrowSelectionTool = 6;

// Gives 1.0 without a view or for a zero scale. BuildGeometry adds this value to a box of no
// width, so a zero here would leave the box reading as stale.
double ScaleOf(const SVObject& object) {
    const double s = object.View() ? object.View()->scale : 1.0;
    return s != 0 ? s : 1.0;
}

bool IsBracket(int32_t code) { return (GraphicType_Flags(code) & GraphicFlag::AnyBracket) != 0; }

// Even-odd crossing test in document units.
bool Inside(const GraphicOutline& polygon, const DPoint& p) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const DPoint& a = polygon[i];
        const DPoint& b = polygon[j];
        // Comparing y with > on both ends counts a vertex shared by two edges once and skips
        // horizontal edges, so the division never sees b.y equal to a.y. In a square from 0 to 10,
        // the point (5, 5) lies left of the edge at x = 10 but not of the one at x = 0: one
        // toggle, so inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Posts the present points before putting the old ones back, so the restore can itself be
// reversed. Any object that is not an SVArrow is left alone.
void RestorePoints(SVObject* graphic, const DPoint& first, const DPoint& second) {
    auto* arrow = dynamic_cast<SVArrow*>(graphic);
    if (!arrow) return;
    arrow->PostUndo(std::make_unique<UndoMoveArrow>(arrow, arrow->first, arrow->second));
    arrow->SetPoints(first, second);
}

// The graphics layer's restore step of the move record of transforms, installed at start.
const bool kRestoreInstalled = (UndoMoveArrow::RestoreStep() = &RestorePoints, true);

} // namespace

// The width and cap height of a stereo flag's text in document units, measured at the flag's
// size in pixels in the caption font.
void SVArrow::MeasureStereoFlag(ArrowGeometryInput& in) const {
    // The distance between the points sets the text size. The lower limit of one scale unit keeps
    // coincident points from asking for a font of size 0.
    const double size = std::max(Geom_Distance(first, second), in.scale);
    VwFontRecord* font = Font_Get(static_cast<int16_t>(GetSetting(SVSettingId::CaptionFont).intValue),
                                  std::max(1, View_RoundToPixels(size, in.scale)), 0);
    // Without a font the text width and cap height keep the values the input came with.
    if (!font) return;
    const char* text = Graphic_StereoFlagText(code);
    const int32_t width = Font_MeasureText(font, text, 0, static_cast<int32_t>(std::strlen(text)));
    // The font measures in pixels, so the scale converts back to document units: 40 pixels at
    // scale 0.5 are 20 units.
    in.textWidth = std::max(0, width) * in.scale;
    in.capHeight = Font_GetCapHeight(font) * in.scale;
}

// The restore step is installed as a side effect of initialising kRestoreInstalled; the mention in
// the body only keeps that constant referenced.
SVArrow::SVArrow(SVDrawing* drawing, int32_t typeCode) : SVObject(drawing), code(typeCode) {
    (void)kRestoreInstalled;
}

SVArrow::~SVArrow() = default;

int32_t SVArrow::GetArcSweep() const { return GraphicType_ArcSweep(code); }

void SVArrow::BuildGeometry() {
    ArrowGeometryInput in;
    in.code = code;
    in.sweep = GetArcSweep();
    in.p1 = first;
    in.p2 = second;
    in.lineWidth = GetLineWidth();
    in.boldWidth = GetBoldWidth();
    in.labelSize = GetSetting(SVSettingId::LabelSize).doubleValue;
    in.scale = ScaleOf(*this);
    if (code >= 98 && code <= 100) MeasureStereoFlag(in);
    ArrowGeometry g = Arrow_BuildGeometry(in);
    bounds = g.bounds;
    if (bounds.left == bounds.right) bounds.right = bounds.left + in.scale; // never reads as stale
    shaftEnd = g.shaftEnd;
    outlines = std::move(g.outlines);
    secondOutlines = std::move(g.secondOutlines);
}

DPoint SVArrow::GetHandlePoint(int32_t part) const { return Graphic_HandlePoint(first, second, part); }

// Invalidates once under the old code and once under the new. The old code is lost here, so a
// caller that wants undo must post it beforehand, as Restyle does.
void SVArrow::SetCode(int32_t newCode) {
    Invalidate();
    code = newCode;
    Invalidate();
}

void SVArrow::SetPoints(const DPoint& newFirst, const DPoint& newSecond) {
    const DPoint f = newFirst, s = newSecond; // either may be one of the graphic's own points
    first = f;
    second = s;
    Invalidate();
    // The bonds a ring circle stands for follow where it is.
    if ((Flags() & GraphicFlag::Circle) && GetDrawing()) GetDrawing()->NoteGeometryChanged();
}

void SVArrow::Restyle(GraphicStyle style, bool on) {
    const int32_t restyled = GraphicType_Restyled(code, style, on);
    if (restyled == code) return;
    // The record is given the old code, so it has to be built before SetCode overwrites it.
    PostUndo(std::make_unique<UndoChangeArrowType>(this, code));
    SetCode(restyled);
}

bool SVArrow::SplitBracketPair(SVArrow** left, SVArrow** right) {
    // Both halves of a pair share one single-bracket code; any other code gives -1 and leaves
    // before anything is created.
    const int32_t single = code == 39 ? 74 : code == 40 ? 61 : code == 41 ? 125 : -1;
    SVDrawing* drawing = GetDrawing();
    if (single < 0 || !drawing) return false;
    SVArrow* a = Drawing_CreateGraphic(drawing, single);
    SVArrow* b = Drawing_CreateGraphic(drawing, single);
    if (!a || !b) return false;
    // The two points may be any opposite corners of the pair, so the sides are sorted out first.
    const double top = std::min(first.y, second.y), bottom = std::max(first.y, second.y);
    double l = std::min(first.x, second.x), r = std::max(first.x, second.x);
    if (code == 41) {
        // The factor equals 1 - √3/2, the height of a 60 degree arc above its chord when chord and
        // radius are equal. A pair 100 units tall moves each side inward by about 13.4.
        const double inset = 0.13397459621556135 * (bottom - top); // a parenthesis bulges this far out
        l += inset;
        r -= inset;
    }
    // Points are written y first. The left bracket runs from bottom to top and the right one from
    // top to bottom; as both have the same code, this direction is what tells them apart.
    a->SetPoints(DPoint{bottom, l}, DPoint{top, l});
    b->SetPoints(DPoint{top, r}, DPoint{bottom, r});
    const bool selected = !SelectedParts().IsEmpty();
    for (SVArrow* bracket : {a, b}) {
        bracket->SetParentNoUndo(Parent());
        bracket->SetAllSettings(OwnSettings());
        bracket->colorIndex = colorIndex;
        if (selected) bracket->SetSelected(true);
    }
    // The pair is deleted last because its parent, settings, colour and selection are read above
    // for the new brackets.
    Delete();
    if (left) *left = a;
    if (right) *right = b;
    return true;
}

UndoStarLabel::UndoStarLabel(SVAtom* atom)
    : UndoCommand(atom->GetDocument(), kBracketChange), atom_(atom), star_(SVAtom::HasLabelText(atom)) {}

// Going through Atom_SetStarLabel posts a fresh record of the present state, so the step can be
// reversed again; if the atom is already in the saved state, nothing happens.
void UndoStarLabel::Undo() { Atom_SetStarLabel(atom_, star_); }

void Atom_SetStarLabel(SVAtom* atom, bool on) {
    // Returning when the state already matches keeps empty steps out of the undo history.
    if (!atom || SVAtom::HasLabelText(atom) == on) return;
    atom->PostUndo(std::make_unique<UndoStarLabel>(atom));
    {
        // The record posted above covers the whole change, so undo is suspended while the label is
        // created, filled or removed.
        SVUndoSuspender quiet(atom->GetDocument());
        if (on) {
            if (!atom->Label()) atom->CreateLabel(nullptr);
            if (SVAtomLabel* label = atom->Label()) label->SetText("*");
        } else {
            atom->DetachLabel().reset();
        }
    }
    atom->MarkChanged();
    atom->Invalidate();
    atom->InvalidateNeighbours();
}

void SVArrow::UpdateStarAtoms(bool on) {
    BracketAnalysis* records = Drawing_BracketRecords(GetDrawing());
    if (!records) return;
    std::vector<SVAtom*> candidates;
    for (const auto& side : records->Sides()) {
        if (side->graphic != this) continue;
        for (SVBond* bond : side->crossingBonds) {
            // The outer atom is the end of the bond that the side does not enclose: atom2 if atom1
            // is enclosed, otherwise atom1.
            SVAtom* outer = side->enclosedAtoms.count(bond->atom1) ? bond->atom2 : bond->atom1;
            // Only an atom whose label state differs from the wanted one and that has no other
            // bond qualifies. The search keeps out an atom already collected from another
            // crossing.
            if (outer && SVAtom::HasLabelText(outer) != on && outer->bonds.size() == 1 &&
                std::find(candidates.begin(), candidates.end(), outer) == candidates.end())
                candidates.push_back(outer);
        }
    }
    // The records go with the first label changed: only the atoms are kept.
    for (SVAtom* atom : candidates)
        if (on || (atom->Label() && atom->Label()->Text() == "*")) Atom_SetStarLabel(atom, on);
}

void SVArrow::SetBracketUsage(int32_t usage) {
    const auto mixture = [](int32_t u) { return u >= 13 && u <= 16; };
    if ((Flags() & GraphicFlag::AnyBracket) && mixture(usage) != mixture(bracketUsage)) {
        // The old usage decides the direction: going from 13 to 5 leaves the mixtures and adds
        // stars, going from 5 to 13 takes them away.
        const bool on = mixture(bracketUsage);
        std::vector<SVArrow*> partners;
        if (BracketAnalysis* records = Drawing_BracketRecords(GetDrawing()))
            partners = BracketRecords_Partners(*records, this);
        // The partners are held in a separate list because changing a label discards the records;
        // each UpdateStarAtoms call fetches them anew.
        for (SVArrow* bracket : partners) bracket->UpdateStarAtoms(on);
    }
    // Stored last, since the comparison and the direction above both need the old usage.
    bracketUsage = usage;
}

void SVArrow::SetSetting(int32_t id, const SVSettingValue& value) {
    const SVSettingValue& current = GetSetting(SVSettingId::LabelSize);
    // A size of 0 or less (or none, from a file) scales nothing: it would collapse the symbol or
    // stretch it without bound.
    if (id == SVSettingId::LabelSize && !value.Equals(current) && (Flags() & GraphicFlag::ChargeOrElectron) &&
        current.doubleValue > 0 && value.doubleValue > 0) {
        DRect b;
        GetBounds(b);
        const double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
        // Moves the centre to the origin, scales, and moves it back, so the symbol grows in place.
        // From size 10 to 15 the factor is 1.5, and points at x = 4 and 8 around centre 6 go to 3
        // and 9. This must precede the base call, while the old size is still in force.
        VwTransform t;
        Transform_SetIdentity(t);
        Transform_Translate(t, -cx, -cy);
        Transform_Scale(t, value.doubleValue / current.doubleValue);
        Transform_Translate(t, cx, cy);
        Transform(t);
    }
    SVObject::SetSetting(id, value);
}

bool SVArrow::AcceptsSetting(int32_t id) const { return Settings_KindAccepts(SVSettingsKind::Graphic, id); }

// --- Geometry --------------------------------------------------------------------------------

void SVArrow::Invalidate() {
    // The base class runs first, while the bounds still hold the old extent.
    SVObject::Invalidate();
    bounds.left = bounds.right = 0;
    // The pick region is derived from the same geometry, so it has to be dropped together with the
    // bounds and outlines.
    hitRegion_.reset();
    outlines.clear();
    secondOutlines.clear();
}

bool SVArrow::Recompute() {
    // The geometry must be current before the indicators are updated, because they are placed
    // along the bracket's edge.
    if (IsGeometryStale()) BuildGeometry();
    UpdateBracketIndicators();
    // A tag made or removed invalidates its owner's outline.
    if (IsGeometryStale()) BuildGeometry();
    return SVObject::Recompute();
}

// Gives the graphic's own box widened to take in its visible attached objects. The geometry is a
// cache refilled on demand, which is why a const method casts const away; the second check covers
// the case where Update leaves it stale.
DRect& SVArrow::GetBounds(DRect& out) const {
    const_cast<SVArrow*>(this)->Update();
    if (IsGeometryStale()) const_cast<SVArrow*>(this)->BuildGeometry();
    out = bounds;
    for (SVObject* object : Attached()) {
        if (!object->IsVisible()) continue;
        DRect b;
        object->GetBounds(b);
        out = DRect{std::min(out.top, b.top), std::min(out.left, b.left), std::max(out.bottom, b.bottom),
                    std::max(out.right, b.right)};
    }
    return out;
}

// Moves the second point by the same shift as the first, so length and angle stay. With first at x
// = 20, second at x = 60 and a target x of 25, the shift is 5 and second lands at 65.
void SVArrow::MoveTo(const DPoint& where) {
    PostUndo(std::make_unique<UndoMoveObject>(this));
    const DPoint shift{where.y - first.y, where.x - first.x};
    SetPoints(where, DPoint{second.y + shift.y, second.x + shift.x});
}

void SVArrow::Transform(const VwTransform& t) {
    SVObject::Transform(t);
    // The record holds the old points, so it must be posted before SetPoints. Only the two
    // defining points are mapped here; the shape is rebuilt from them later.
    PostUndo(std::make_unique<UndoMoveArrow>(this, first, second));
    DPoint a, b;
    Transform_MapPoint(t, a, first);
    Transform_MapPoint(t, b, second);
    SetPoints(a, b);
}

void SVArrow::OnFlip(bool horizontal) {
    // Mirrors about the graphic's own midpoint, which amounts to swapping one coordinate: x values
    // 10 and 30 have their centre at 20 and become 30 and 10.
    const double cy = (first.y + second.y) / 2, cx = (first.x + second.x) / 2;
    PostUndo(std::make_unique<UndoMoveArrow>(this, first, second));
    if (horizontal)
        SetPoints(DPoint{first.y, 2 * cx - first.x}, DPoint{second.y, 2 * cx - second.x});
    else
        SetPoints(DPoint{2 * cy - first.y, first.x}, DPoint{2 * cy - second.y, second.x});
}

// --- Drawing and deletion --------------------------------------------------------------------

void SVArrow::DrawToPort(VwPort* port, int32_t) { Graphic_DrawToPort(*this, port); }

void SVArrow::Delete() {
    if (IsDeleted()) return;
    // Marking comes before removal, so a nested Delete during RemoveObject returns at once. The
    // object is still used after the removal and must outlive it.
    MarkDeleted();
    SVDrawing* drawing = GetDrawing();
    if (drawing) drawing->RemoveObject(this);
    if (GetDocument()) Graphic_PostDeletion(this);
}

void SVArrow::SetColor(int16_t index) {
    colorIndex = index;
    SVObject::SetColor(index);
}

// --- Hit testing and handles -----------------------------------------------------------------

double SVArrow::PartTolerance() const { return (PickTolerance() + 1) * ScaleOf(*this); }

bool SVArrow::HitTest(const DPoint& p) const {
    const double t = GetHitTolerance();
    const double radius = Geom_Distance(first, second);
    // These two codes are circles around the second point, passing through the first, and are hit
    // only near the rim. With radius 20 and tolerance 3, a click 18 units from the centre hits and
    // one at 10 misses.
    if (code == 46 || code == 101) return std::fabs(Geom_Distance(p, second) - radius) < t;
    // A line or straight arrow can be tested from its two points alone, so stale geometry need not
    // be rebuilt for it.
    if (IsGeometryStale() && (Flags() & GraphicFlag::LineOrStraightArrow))
        return Geom_PointSegmentDistance(p, first, second) < t;
    const_cast<SVArrow*>(this)->Update();
    if (IsGeometryStale()) const_cast<SVArrow*>(this)->BuildGeometry();
    if (!View()) return false;
    // A cheap rejection by the box grown by the tolerance, before the pick region is requested.
    if (!(p.y >= bounds.top - t && p.y < bounds.bottom + t && p.x >= bounds.left - t && p.x < bounds.right + t))
        return false;
    // An orbital is hit anywhere inside its lobes, not just near their outline. Outlines of one or
    // two points enclose no area and are skipped.
    if (Flags() & GraphicFlag::Orbital) {
        for (const auto* list : {&outlines, &secondOutlines})
            for (const GraphicOutline& outline : *list)
                if (outline.size() > 2 && Inside(outline, p)) return true;
    }
    // The pick region is in window pixels, so the point is converted from document units before
    // the lookup.
    const Point pixel{View_DocToPixelY(*View(), p.y), View_DocToPixelX(*View(), p.x)};
    return Region_PtIn(pixel.v, pixel.h, GetHitRegion());
}

bool SVArrow::VisitHitBoxes(ObjectHighlighter& highlighter) {
    if (SVObject* group = GetGroup(false)) group->VisitHitBoxes(highlighter);
    SVDrawing* drawing = GetDrawing();
    if (!drawing || !View()) return false;
    const int32_t marked = FirstHotPart();
    const auto handle = [&](int32_t part) {
        const DPoint d = GetHandlePoint(part);
        const int32_t h = View_DocToPixelX(*View(), d.x), v = View_DocToPixelY(*View(), d.y);
        const int32_t tol = PickTolerance();
        // The added 1 makes the square symmetrical about the point where right and bottom edges
        // are exclusive: a tolerance of 3 gives 7 by 7 pixels.
        highlighter.HighlightRectOutline(drawing, Rect{v - tol, h - tol, v + tol + 1, h + tol + 1});
    };
    handle(marked);
    HighlightBracketed(highlighter);
    // Charge and electron symbols other than codes 64 and 65 show just the marked handle.
    if ((Flags() & GraphicFlag::ChargeOrElectron) && code != 64 && code != 65) return false;
    // The marked handle is drawn already, so the remaining ones leave it out; a bracket pair has
    // two more, parts 2 and 3.
    if (marked != 0 && marked != -1) handle(0);
    if (marked != 1) handle(1);
    if (Flags() & GraphicFlag::BracketPair)
        for (int32_t part : {2, 3})
            if (part != marked) handle(part);
    return false;
}

void SVArrow::HighlightBracketed(ObjectHighlighter& highlighter) {
    static int32_t running = 0; // the brackets handed on below come back here
    const SVToolState& tool = Objects_ToolState();
    if (running > 0 || !IsBracket(code) || tool.type != kGraphicsTool || !IsBracket(tool.variant)) return;
    // The counter is shared by all graphics, so each path from here must reach the decrement; an
    // early return in between would switch this highlighting off for good.
    ++running;
    std::vector<SVObject*> objects;
    if (const BracketAnalysis* records = Drawing_BracketRecords(GetDrawing())) {
        const BracketSide* nearest = nullptr;
        double best = std::numeric_limits<double>::max();
        for (const auto& side : records->Sides()) {
            // The side is chosen by its distance from this bracket's first point, not by whether
            // it belongs to this graphic.
            const double d = Geom_PointSegmentDistance(first, side->start, side->end);
            if (d < best) {
                best = d;
                nearest = side.get();
            }
        }
        if (nearest) {
            for (const BracketSide* member : nearest->groupMembers) objects.push_back(member->graphic);
            // A grouped side encloses what its whole group does: not what lies beyond its partner.
            const std::set<SVAtom*>& atoms = nearest->groupMembers.empty() ? nearest->enclosedAtoms : nearest->groupAtoms;
            objects.insert(objects.end(), atoms.begin(), atoms.end());
        }
    }
    for (SVObject* object : objects) {
        if (!object || object == this) continue;
        // The hot parts are saved and put back around the visit, so the object is highlighted
        // whole without its own state changing.
        const SVPartSet saved = object->HotParts();
        object->HotParts() = SVPartSet::AllParts();
        object->VisitHitBoxes(highlighter);
        object->HotParts() = saved;
    }
    --running;
}

bool SVArrow::AcceptsTool(int32_t toolType) const {
    if (toolType == kEraserTool || toolType == kArrowSelectionTool) return true;
    // The graphics tool acts on a bracket only while the tool itself is set to a bracket type.
    if (toolType == kGraphicsTool) return IsBracket(code) && IsBracket(Objects_ToolState().variant);
    return false;
}

void SVArrow::GetToolVariant(int32_t& out, int32_t toolType) {
    // For any other tool the caller's value stays untouched.
    if (toolType == kGraphicsTool) out = code;
}

void SVArrow::NoteToolKind() {
    // Makes this graphic's type the current tool by writing the shared tool state that AcceptsTool
    // and HighlightBracketed read.
    Objects_ToolState().type = kGraphicsTool;
    Objects_ToolState().variant = code;
}

// --- Undo record -----------------------------------------------------------------------------

UndoBracketProperties::UndoBracketProperties(SVArrow* graphic)
    : UndoCommand(graphic->GetDocument(), IsBracket(graphic->code) ? kBracketChange : kArrowChange),
      graphic_(graphic), usage_(graphic->bracketUsage), repeat_(graphic->repeatPattern), flip_(graphic->flipType) {}

void UndoBracketProperties::Undo() {
    // The new record captures the present values in its constructor, so it must be posted before
    // they are overwritten.
    Post(std::make_unique<UndoBracketProperties>(graphic_));
    // Uses the setter rather than the field, so that star atoms follow when the usage crosses the
    // mixture range.
    graphic_->SetBracketUsage(usage_);
    graphic_->repeatPattern = repeat_;
    graphic_->flipType = flip_;
    graphic_->MarkChanged();
    graphic_->Invalidate();
}

// The record's change code follows the saved type code, not the one the graphic has now.
UndoChangeArrowType::UndoChangeArrowType(SVArrow* graphic, int32_t savedCode)
    : UndoCommand(graphic->GetDocument(), IsBracket(savedCode) ? kBracketChange : kArrowChange),
      graphic_(graphic), saved_(savedCode) {}

void UndoChangeArrowType::Undo() {
    if (!graphic_) return;
    // Posts the present code before restoring the saved one, so the change can be made again.
    Post(std::make_unique<UndoChangeArrowType>(graphic_, graphic_->code));
    graphic_->SetCode(saved_);
}
