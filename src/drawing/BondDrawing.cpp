// The bond's share of the drawing protocol.
#include "drawing/BondDrawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "document/AtomGeometry.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/AtomDrawing.h"
#include "drawing/BondGeometry.h"
#include "drawing/DrawPreferences.h"
#include "drawing/DrawServices.h"
#include "drawing/FontMetrics.h"
#include "drawing/GraphicServices.h"
#include "drawing/ObjectDrawing.h"
#include "drawing/ViewTransform.h"
#include "framework/PortDraw.h"

namespace {

constexpr int32_t kBondBitClear = 3;

double Scale(const SVBond& bond) { return bond.View() ? bond.View()->scale : 1.0; }

// A width in document units as a pen width in pixels: to the nearest pixel, at least 1.
int32_t PenPixels(const SVBond& bond, VwPort* port, double width) {
    if (Port_IsPrinting(port)) width -= 0.0001;
    return std::max(1, View_RoundToPixels(width, Scale(bond)));
}

bool HasLabel(const SVAtom* atom) { return SVAtom::HasLabelText(atom); }

// Lines drawn by the port leave out their last pixel: the first bond at an unlabelled second
// atom reaches one pixel further, so that the atom's pixel is drawn.
DPoint ExtendedEnd(const SVBond& bond, const DPoint& start, DPoint end) {
    const SVAtom* atom = bond.atom2;
    if (!atom || HasLabel(atom)) return end;
    for (const SVBond* other : atom->bonds)
        if (other->atom1 == atom || SVObject::GetSerial(other) < SVObject::GetSerial(&bond)) return end;
    const double s = Scale(bond);
    const double dx = end.x - start.x, dy = end.y - start.y;
    const double small = std::min(std::fabs(dx), std::fabs(dy));
    const double k = small >= 2 * s ? small : std::max(std::fabs(dx), std::fabs(dy));
    const double f = k != 0 ? s / k : 0;
    end.x += std::clamp(dx * f, -s, s);
    end.y += std::clamp(dy * f, -s, s);
    return end;
}

// The shift, in pixels along one axis, that puts the edges of a line of `pixels` whole pixels
// centred at c (pixels, not rounded) on pixel boundaries: an odd width centred on a pixel's
// middle, an even one on the boundary between two.
double SnapShift(double c, int32_t pixels) {
    const double edge = c - pixels / 2.0;
    return std::floor(edge + 0.5) - edge;
}

// The outline of a filled piece in window pixels. Rounding each corner on its own would make a
// line of 1.5 pixels one pixel wide at one place and two at the next; so the corners near each
// end of the piece first move with that end by less than half a pixel, to where the line's
// rounded width in pixels has its edges on pixel boundaries, and are rounded after. Corners
// shared with the next bond at an atom lie near the same end point of both, so they move alike.
VwPolygon PixelPolygon(const SVViewTransform& view, const BondPiece& piece) {
    const ViewValues v = View_ValuesOf(view);
    const double s = v.scale != 0 ? v.scale : 1.0;
    const auto toPixels = [&](const DPoint& p) {
        return DPoint{v.offset.v + (p.y - v.originY) / s, v.offset.h + (p.x - v.originX) / s};
    };
    const int32_t pixels = std::max(1, View_RoundToPixels(piece.width, v.scale));
    const DPoint start = toPixels(piece.start), end = toPixels(piece.end);
    const DPoint shiftAtStart{SnapShift(start.y, pixels), SnapShift(start.x, pixels)};
    const DPoint shiftAtEnd{SnapShift(end.y, pixels), SnapShift(end.x, pixels)};
    const auto round = [](double d) { return std::floor(d + 0.5); };
    VwPolygon polygon;
    for (const DPoint& corner : piece.outline) {
        const DPoint p = toPixels(corner);
        const bool nearStart = Geom_Distance(p, start) <= Geom_Distance(p, end);
        const DPoint& shift = nearStart ? shiftAtStart : shiftAtEnd;
        polygon.points.push_back(DPoint{round(p.y + shift.y), round(p.x + shift.x)});
    }
    if (!piece.outline.empty()) polygon.points.push_back(polygon.points.front());
    return polygon;
}

void StrokePiece(SVBond& bond, VwPort* port, const BondPiece& piece) {
    const SVDrawing& drawing = *bond.GetDrawing();
    VwSavedPortState saved(port);
    port->PenSize(PenPixels(bond, port, piece.width));
    Drawing_MoveToDoc(drawing, port, piece.start.x, piece.start.y);
    const DPoint end = ExtendedEnd(bond, piece.start, piece.end);
    Drawing_LineToDoc(drawing, port, end.x, end.y);
    saved.Restore();
}

void FillPiece(SVBond& bond, VwPort* port, const BondPiece& piece) {
    const SVViewTransform& view = *bond.View();
    const VwPolygon polygon = PixelPolygon(view, piece);
    const double lineWidth = bond.GetLineWidth();
    port->PenSize(PenPixels(bond, port, lineWidth));
    if (bond.order == 1 && (bond.displayType == 10 || bond.displayType == 11)) {
        Port_FramePoly(port, &polygon);
        return;
    }
    if (Port_IsPrinting(port) && !(piece.start == piece.end)) {
        port->PenSize(1);
        const double inset = 1.5 * Scale(bond);
        DPoint a = piece.start, b = piece.end;
        const double ex = std::fabs(b.x - a.x), ey = std::fabs(b.y - a.y);
        if (ex > ey / 2) {
            const double sx = a.x < b.x ? inset : -inset;
            a.x += sx;
            b.x -= sx;
        }
        if (ey > ex / 2) {
            const double sy = a.y < b.y ? inset : -inset;
            a.y += sy;
            b.y -= sy;
        }
        Drawing_MoveToDoc(*bond.GetDrawing(), port, a.x, a.y);
        Drawing_LineToDoc(*bond.GetDrawing(), port, b.x, b.y);
    }
    Port_PaintPoly(port, &polygon);
    if (bond.order == 1 && (bond.displayType == 7 || bond.displayType == 8)) Port_FramePoly(port, &polygon);
}

// Recomputes a stale bond whose old pixel bounds meet the document's drawing area.
void RecomputeIfInView(SVBond& bond) {
    if (bond.IsValid()) return;
    Document* document = bond.GetDocument();
    if (!document) return;
    // The bounds of a vertical or horizontal bond have no width or no height: they meet the area
    // when they lie on it, edges included.
    const Rect area = document->GetDrawingAreaInWindow(), b = bond.GetPixelBounds();
    if (b.left <= area.right && area.left <= b.right && b.top <= area.bottom && area.top <= b.bottom) bond.Update();
}

} // namespace

uint8_t& Drawing_NoQuickLines() {
    static uint8_t flag = 0;
    return flag;
}

int32_t Bond_AttachmentRank(const SVAtom& atom, const SVBond& bond) {
    if (!HasLabel(&atom)) return -1;
    int32_t rank = 1;
    for (const SVBond* other : atom.bonds)
        if (SVObject::GetSerial(other) < SVObject::GetSerial(&bond)) ++rank;
    return rank;
}

DPoint Bond_RankIndicatorPoint(SVAtom& atom, SVBond& bond) {
    DPoint here, there;
    Bond_Endpoints(bond, here, there, &atom);
    DPoint point = there;
    Geom_PlaceAtDistance(point, here, Atom_IndicatorSize(atom) / 2);
    return point;
}

DRect& Bond_RankIndicatorBounds(DRect& out, SVAtom& atom, SVBond& bond) {
    const DPoint c = Bond_RankIndicatorPoint(atom, bond);
    const FontSpec font{static_cast<int16_t>(atom.GetSetting(SVSettingId::LabelFont).intValue),
                        atom.GetSetting(SVSettingId::LabelSize).doubleValue,
                        static_cast<uint8_t>(atom.GetSetting(SVSettingId::LabelFace).intValue)};
    const double w = FontMetrics_StringWidth(font, std::to_string(Bond_AttachmentRank(atom, bond)));
    const double h = FontMetrics_Lookup(font.number, font.size, font.face).LineHeight();
    out.top = c.y + h / 2 - h;
    out.bottom = c.y + h / 2;
    out.left = c.x - std::trunc(w / 2);
    out.right = out.left + w;
    return out;
}

void Bond_AddRankIndicatorBounds(SVBond& bond, DRect& bounds) {
    if (!Drawing_Preferences().showAttachmentRankIndicators) return;
    const auto add = [&bounds](const DRect& r) {
        bounds = DRect{std::min(bounds.top, r.top), std::min(bounds.left, r.left),
                       std::max(bounds.bottom, r.bottom), std::max(bounds.right, r.right)};
    };
    for (SVAtom* atom : {bond.atom1, bond.atom2}) {
        if (!HasLabel(atom)) continue;
        DRect number;
        add(Bond_RankIndicatorBounds(number, *atom, bond));
        const DPoint c = Bond_RankIndicatorPoint(*atom, bond);
        const double half = Atom_IndicatorSize(*atom) / 2;
        add(DRect{c.y - half, c.x - half, c.y + half, c.x + half});
    }
}

bool Bond_ShowsSelf(const SVBond& bond) { return bond.IsVisible(); }

bool Bond_ShowsAttached(const SVBond& bond) {
    if (!bond.IsVisible()) return false;
    if (Drawing_Preferences().showAttachmentRankIndicators && (HasLabel(bond.atom1) || HasLabel(bond.atom2)))
        return true;
    return Object_BaseShowsAttached(&bond);
}

void Bond_DrawToPort(SVBond& bond, VwPort* port, int32_t) {
    if (!bond.IsVisible() || !port || !bond.atom1 || !bond.atom2 || !bond.GetDrawing()) return;
    RecomputeIfInView(bond);
    // The rank markers at labelled ends, which the rank numbers are drawn over.
    if (Drawing_Preferences().showAttachmentRankIndicators) {
        for (SVAtom* atom : {bond.atom1, bond.atom2})
            if (HasLabel(atom))
                Atom_DrawConnectionBox(*atom, port, Atom_IndicatorSize(*atom),
                                       Bond_RankIndicatorPoint(*atom, bond));
    }
    if (!Drawing_PictureRecording() && !bond.IsValid() && !Drawing_NoQuickLines()) {
        Port_PenNormal(port);
        const int32_t width = View_RoundToPixels(bond.GetLineWidth(), Scale(bond));
        port->PenSize(width < 2 ? 1 : width);
        Port_SelectColor(port, bond.colorIndex, bond.IsHighlighted());
        Drawing_MoveToDoc(*bond.GetDrawing(), port, bond.atom1->position.x, bond.atom1->position.y);
        Drawing_LineToDoc(*bond.GetDrawing(), port, bond.atom2->position.x, bond.atom2->position.y);
        return;
    }
    if (bond.atom1->position == bond.atom2->position) return;
    bond.Update();
    Port_SelectColor(port, bond.colorIndex, bond.IsHighlighted());
    Bond_DrawPieces(bond, port);
}

void Bond_DrawPieces(SVBond& bond, VwPort* port) {
    const std::vector<BondPiece> pieces = Bond_Pieces(bond);
    if (pieces.empty() || !bond.View()) return;
    const double scale = Scale(bond);
    double threshold = 1.5 * scale;
    if (Port_IsPrinting(port)) threshold = scale != 0 ? (20 / scale) * threshold : 30;
    for (const BondPiece& piece : pieces) {
        if (piece.width < threshold)
            StrokePiece(bond, port, piece);
        else if (!piece.curve)
            FillPiece(bond, port, piece);
        else
            Drawing_DrawTemporaryCurve(bond, port, piece.outline, 0, false);
    }
}

void Bond_DrawAttachedToPort(SVBond& bond, VwPort* port, int32_t mask) {
    if (!bond.IsVisible()) return;
    RecomputeIfInView(bond);
    if (Drawing_Preferences().showAttachmentRankIndicators) {
        for (SVAtom* atom : {bond.atom1, bond.atom2}) {
            if (!atom || !HasLabel(atom)) continue;
            // In the background colour over the marker, as the number of a connection point.
            const DPoint at = Bond_RankIndicatorPoint(*atom, bond);
            Atom_DrawAttachmentNumber(*atom, port, at, Bond_AttachmentRank(*atom, bond), 1);
        }
    }
    Object_BaseDrawAttachedToPort(&bond, port, mask);
}

void Bond_EraseFromPort(SVBond& bond, VwPort* port) {
    if (Objects_DependentUpdateSuspension() > 0 || !port) return;
    VwSavedPortState saved(port);
    Port_PenMode(port, kBondBitClear);
    bond.Update();
    Bond_DrawToPort(bond, port, 0);
    Bond_DrawAttachedToPort(bond, port, 0);
    for (SVObject* attached : SVObjectSet(bond.Attached())) Object_EraseFromPort(attached, port);
    saved.Restore();
}
