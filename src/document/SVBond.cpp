// The bond object: type and order changes, end transfer with undo, line extents, hit testing,
// removal from the drawing and the object-protocol answers of bonds.
#include "document/SVBond.h"

#include <algorithm>
#include <cmath>

#include "document/AtomGeometry.h"
#include "document/Document.h"
#include "document/ObjectServices.h"
#include "document/PropertyChanges.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "document/ObjectHighlighter.h"

// --- End transfer ----------------------------------------------------------------------------

UndoUnTransferConnection::UndoUnTransferConnection(SVBond* bond)
    : UndoCommand(bond->GetDocument(), UndoCode::Remove), bond_(bond), atom1_(bond->atom1),
      atom2_(bond->atom2), index1_(bond->labelIndex1), index2_(bond->labelIndex2) {}

void UndoUnTransferConnection::Undo() {
    if (atom1_ != bond_->atom1) bond_->TransferEnd(bond_->atom1, atom1_);
    if (atom2_ != bond_->atom2) bond_->TransferEnd(bond_->atom2, atom2_);
    bond_->labelIndex1 = index1_;
    bond_->labelIndex2 = index2_;
}

void SVBond::TransferEnd(SVAtom* from, SVAtom* to) {
    if (!from || !to || (from != atom1 && from != atom2)) return;
    PostUndo(std::make_unique<UndoUnTransferConnection>(this));
    if (atom1 == from) {
        labelIndex1 = -1;
        atom1 = to;
    } else {
        labelIndex2 = -1;
        atom2 = to;
    }
    auto& list = from->bonds;
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) list.erase(it);
    to->bonds.push_back(this);
}

// --- Construction ----------------------------------------------------------------------------

SVBond::SVBond(SVDrawing* drawing) : SVObject(drawing) {}

SVBond::~SVBond() {
    while (!crossings.empty()) {
        SVBond* partner = *crossings.begin();
        crossings.erase(crossings.begin());
        partner->crossings.erase(this);
    }
}

SVBond::GeometryStep& SVBond::Geometry() {
    static GeometryStep step = nullptr;
    return step;
}

SVBond::BoundsStep& SVBond::ExtraBounds() {
    static BoundsStep step = nullptr;
    return step;
}

SVBond::BoundsStep& SVBond::DrawnBounds() {
    static BoundsStep step = nullptr;
    return step;
}

// --- Type, order and stereo ------------------------------------------------------------------

namespace {

bool IsQueryKind(int8_t display) {
    return display >= 14 && display <= 17;
}
bool IsDative(int8_t display) {
    return display == 12 || display == 13;
}

bool MayChangeValence(int8_t oldDisplay, int8_t oldOrder, int8_t display, int8_t order) {
    if (order != oldOrder) return order != 1 || !IsQueryKind(display);
    if (order != 1 || !(IsDative(oldDisplay) || IsDative(display))) return false;
    return !IsQueryKind(display);
}

} // namespace

void SVBond::SetTypeAndOrder(int8_t display, int8_t newOrder) {
    if (display == displayType && newOrder == order) return;
    const bool replaying = IsDocumentUndoing();
    if (!replaying) InvalidateView();
    PostUndo(std::make_unique<UndoBondProperties>(this));
    const bool valence = MayChangeValence(displayType, order, display, newOrder);
    displayType = display;
    order = newOrder;
    MarkChanged();
    if (valence) {
        SVAtom::ReparseLabel(atom1, nullptr);
        SVAtom::ReparseLabel(atom2, nullptr);
    }
    Invalidate();
    if (atom1) atom1->Invalidate();
    if (atom2) atom2->Invalidate();
    if (replaying) return;
    RefreshWithAtoms();
}

void SVBond::RefreshWithAtoms() {
    // Where the bond is drawn now is drawn again (it may be going, or change its lines).
    if (IsValid()) InvalidateView();
    Invalidate();
    if (atom1) atom1->InvalidateNeighbourhood(this);
    if (atom2) atom2->InvalidateNeighbourhood(this);
    if (IsValid()) InvalidateView();
}

void SVBond::SetStereoDescriptor(int32_t code) {
    if (code == stereoDescriptor) return;
    const bool shown = [](int32_t c) { return c != 0 && c != 1; }(stereoDescriptor) ||
                       (code != 0 && code != 1);
    const bool visible = GetSetting(SVSettingId::ShowBondStereo).intValue != 0 && shown;
    if (visible) RefreshWithAtoms();
    stereoDescriptor = code;
    SVDrawing* drawing = GetDrawing();
    if (code != 0 && drawing) drawing->RemoveCheckEntriesOf(this);
    if (!visible) return;
    Invalidate();
    if (!SelectedParts().IsEmpty() && drawing) drawing->MarkLayoutStale();
}

// --- Extents and spacing ---------------------------------------------------------------------

double SVBond::GetBondSpacing() const {
    const double s = GetSetting(SVSettingId::BondSpacing).doubleValue;
    if (s <= 0) return -s;
    if (!atom1 || !atom2) return 0.0;
    return s * Geom_Distance(atom1->GetAttachPoint(labelIndex1), atom2->GetAttachPoint(labelIndex2));
}

void SVBond::GetLineExtents(double& first, double& second) const {
    const double w = GetLineWidth(), b = GetBoldWidth(), g = GetBondSpacing();
    switch (order) {
    case 2:
        first = second = (displayType & 0x10) ? g + b : g;
        return;
    case 3:
        first = second = 2 * g;
        return;
    case 4:
        first = second = 3 * g;
        return;
    default:
        break;
    }
    switch (displayType) {
    case 1:
    case 2:
    case 14:
    case 15:
    case 16:
    case 17:
        first = second = w;
        return;
    case 3:
    case 6:
    case 9:
        first = second = b;
        return;
    case 4:
    case 7:
    case 10:
        first = w;
        second = 1.5 * b;
        return;
    default:
        first = 1.5 * b;
        second = w;
        return;
    }
}

// --- Geometry --------------------------------------------------------------------------------

bool SVBond::Recompute() {
    if (GeometryStep step = Geometry()) {
        step(*this);
    } else if (atom1 && atom2) {
        end1 = atom1->GetAttachPoint(labelIndex1);
        end2 = atom2->GetAttachPoint(labelIndex2);
    }
    const bool visible = SVObject::Recompute();
    if (IndicatorUpdater update = Objects_IndicatorUpdater()) update(*this);
    return visible;
}

DRect& SVBond::GetBounds(DRect& out) const {
    const_cast<SVBond*>(this)->Update();
    out = DRect{std::min(end1.y, end2.y), std::min(end1.x, end2.x), std::max(end1.y, end2.y),
                std::max(end1.x, end2.x)};
    if (BoundsStep extra = ExtraBounds()) extra(*const_cast<SVBond*>(this), out);
    return out;
}

DRect& SVBond::GetDrawnBounds(DRect& out) const {
    GetBounds(out);
    if (BoundsStep drawn = DrawnBounds()) drawn(*const_cast<SVBond*>(this), out);
    // A horizontal or vertical bond still covers a unit across.
    if (out.bottom == out.top) out.bottom += 1;
    if (out.right == out.left) out.right += 1;
    for (const char* kind : {"query", "stereo"}) {
        const SVObject* tag = FindTag(kind);
        DRect box;
        if (tag && tag->IsVisible()) out = DRect_Union(out, tag->GetDrawnBounds(box));
    }
    // Lines have width: the box reaches a line width and a unit beyond what they cover.
    const double reach = GetLineWidth() + 1;
    out = DRect{out.top - reach, out.left - reach, out.bottom + reach, out.right + reach};
    return out;
}

DPoint& SVBond::GetPosition(DPoint& out) const {
    if (atom1) return atom1->GetPosition(out);
    return out = DPoint{};
}

// --- Object protocol -------------------------------------------------------------------------

void SVBond::SetSetting(int32_t id, const SVSettingValue& value) {
    if (id == SVSettingId::ShowBondQuery) Objects_ShowTagForSetting(this, "query", value);
    if (id == SVSettingId::ShowBondStereo) Objects_ShowTagForSetting(this, "stereo", value);
    SVObject::SetSetting(id, value);
}

bool SVBond::AcceptsSetting(int32_t id) const {
    return Settings_KindAccepts(SVSettingsKind::Bond, id);
}

void SVBond::Invalidate() {
    if (IsValid()) {
        SVObject::Invalidate();
        if (SVDrawing* drawing = GetDrawing()) drawing->PendingBonds().insert(this);
    }
    for (SVBond* partner : SVBondSet(crossings))
        if (partner->IsValid()) partner->Invalidate();
}

void SVBond::Delete() {
    if (IsDeleted()) return;
    MarkDeleted();
    for (SVAtom* atom : {atom1, atom2}) {
        if (!atom) continue;
        auto it = std::find(atom->bonds.begin(), atom->bonds.end(), this);
        if (it != atom->bonds.end()) atom->bonds.erase(it);
    }
    SVDrawing* drawing = GetDrawing();
    // A record owns the deleted object while recording; it is made before the object leaves its
    // drawing, so that it notes where it was. Without recording (suspended, or no document) the
    // drawing keeps the object and frees it at its end.
    std::unique_ptr<UndoCommand> record;
    const auto factory = Objects_DeletionRecord();
    if (factory && GetDocument() && !IsUndoSuspended()) record = factory(this);
    const bool owned = record != nullptr;
    PostUndo(std::move(record));
    if (drawing) drawing->RemoveObject(this);
    if (drawing && !owned) drawing->KeepDeleted(this);
}

void SVBond::RemoveFromList() {
    if (!crossings.empty()) PostUndo(std::make_unique<UndoChangeCrossings>(this));
    Invalidate();
    while (!crossings.empty()) {
        SVBond* partner = *crossings.begin();
        crossings.erase(crossings.begin());
        partner->crossings.erase(this);
    }
    if (SVDrawing* drawing = GetDrawing()) {
        drawing->PlaceBondInGrid(this, false);
        drawing->PendingBonds().erase(this);
    }
    SVObject::RemoveFromList();
}

bool SVBond::HitTest(const DPoint& p) const {
    const double t = GetHitTolerance();
    if (p.x > std::max(end1.x, end2.x) + t || p.y > std::max(end1.y, end2.y) + t ||
        p.x < std::min(end1.x, end2.x) - t || p.y < std::min(end1.y, end2.y) - t)
        return false;
    if ((atom1 && atom1->HitTest(p)) || (atom2 && atom2->HitTest(p))) return false;
    return Geom_PointSegmentDistance(p, end1, end2) < t;
}

std::vector<DPoint> SVBond::HitPolygon() const {
    const double scale = View() ? View()->scale : 1.0;
    DPoint a = end1, b = end2;
    double qx = (b.x - a.x) / 4, qy = (b.y - a.y) / 4;
    if (std::fabs(qx) < scale) {
        qx = 0;
        a.x = b.x = (end1.x + end2.x) / 2;
    }
    if (std::fabs(qy) < scale) {
        qy = 0;
        a.y = b.y = (end1.y + end2.y) / 2;
    }
    DPoint n{end2.x - end1.x, -(end2.y - end1.y)}; // a quarter turn of end2 - end1
    Geom_PlaceAtDistance(n, DPoint{}, GetHitTolerance());
    const DPoint p1{a.y + qy + n.y, a.x + qx + n.x}, p2{b.y - qy + n.y, b.x - qx + n.x};
    const DPoint p3{b.y - qy - n.y, b.x - qx - n.x}, p4{a.y + qy - n.y, a.x + qx - n.x};
    return {p1, p2, p3, p4, p1};
}

// Without a hot part the middle half of the line, filled; with one the box around that end.
bool SVBond::VisitHitBoxes(ObjectHighlighter& highlighter) {
    if (SVObject* companion = Companion()) companion->VisitHitBoxes(highlighter);
    if (!View()) return false;
    const int32_t part = FirstHotPart();
    if (part != -1) {
        highlighter.HighlightPoint(GetDrawing(), part == 0 ? end1 : end2);
        return true;
    }
    VwPolygon polygon;
    for (const DPoint& p : HitPolygon())
        polygon.points.push_back(DPoint{static_cast<double>(View()->DocToPixelY(p.y)),
                                        static_cast<double>(View()->DocToPixelX(p.x))});
    highlighter.HighlightPolygonArea(GetDrawing(), polygon);
    return true;
}

bool SVBond::AcceptsTool(int32_t toolType) const {
    const auto isConnection = [](const SVAtom* a) { return a && a->nodeType == NodeType::ConnectionPoint; };
    switch (toolType) {
    case 3:
    case 5:
    case 6:
    case 12:
        return true;
    case 7:
    case 9:
        return !isConnection(atom1) && !isConnection(atom2);
    case 1:
        return (Objects_FlagsOfGraphicType(Objects_ToolState().variant) & 0x60000000u) != 0;
    default:
        return false;
    }
}

void SVBond::GetToolVariant(int32_t& out, int32_t toolType) {
    if (toolType == 3) out = Objects_ToolState().bondTool;
}

int32_t SVBond::PartAt(const DPoint& p) const {
    const double t = GetHitTolerance();
    const auto around = [t, &p](const DPoint& e) {
        return e.x - t < p.x && p.x <= e.x + t && e.y - t < p.y && p.y <= e.y + t;
    };
    if (SVAtom::HasLabelText(atom1) && around(end1)) return 0;
    if (SVAtom::HasLabelText(atom2) && around(end2)) return 1;
    return -1;
}

void SVBond::SetColor(int16_t index) {
    colorIndex = index;
    SVObject::SetColor(index);
}

void SVBond::NoteToolKind() {
    Objects_ToolState().type = 3;
    Objects_ToolState().variant = order == 1 ? displayType : 1;
}

void SVBond::MarkChanged() {
    if (atom1) atom1->MarkChanged();
    if (atom2) atom2->MarkChanged();
    SVObject::MarkChanged();
}

void Drawing_AtomsOfBonds(const SVObjectSet& bonds, SVObjectSet& atoms) {
    for (SVObject* object : bonds) {
        const auto* bond = static_cast<const SVBond*>(object);
        if (bond->atom1) atoms.insert(bond->atom1);
        if (bond->atom2) atoms.insert(bond->atom2);
    }
}

void Drawing_BondsOfAtoms(const SVObjectSet& atoms, SVObjectSet& bonds) {
    for (SVObject* object : atoms)
        for (SVBond* bond : static_cast<const SVAtom*>(object)->bonds) bonds.insert(bond);
}
