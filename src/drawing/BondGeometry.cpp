// A bond's appearance: end widths, label clipping, joins and pieces.
#include "drawing/BondGeometry.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "document/AtomGeometry.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "drawing/AtomDrawing.h"
#include "drawing/BondDrawing.h"
#include "drawing/GraphicServices.h"
#include "drawing/portable/BezierPoints.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

DPoint Neg(const DPoint& a) { return DPoint{-a.y, -a.x}; }
double Len2(const DPoint& a) { return a.x * a.x + a.y * a.y; }

double Setting(const SVBond& bond, int32_t id) { return bond.GetSetting(id).doubleValue; }

bool IsHashed(const SVBond& bond) { return bond.order == 1 && bond.displayType >= 3 && bond.displayType <= 5; }

// A piece as the bond keeps it: start, end, (width, curve flag), then the outline.
SVBondPiece Encode(const BondPiece& piece) {
    SVBondPiece kept;
    kept.points.reserve(piece.outline.size() + 3);
    kept.points.push_back(piece.start);
    kept.points.push_back(piece.end);
    kept.points.push_back(DPoint{piece.width, double(piece.curve)});
    kept.points.insert(kept.points.end(), piece.outline.begin(), piece.outline.end());
    return kept;
}

BondPiece Decode(const SVBondPiece& kept) {
    BondPiece piece;
    if (kept.points.size() < 3) return piece;
    piece.start = kept.points[0];
    piece.end = kept.points[1];
    piece.width = kept.points[2].y;
    piece.curve = kept.points[2].x != 0 ? 1 : 0;
    piece.outline.assign(kept.points.begin() + 3, kept.points.end());
    return piece;
}

// Steps 1.2 and 1.3 of the recompute: widths and the two clipped ends.
void ComputeEnds(SVBond& bond) {
    Bond_ComputeEndWidths(bond);
    bond.end1 = Bond_ClipEndAtLabel(bond.atom1, bond.atom2, bond.labelIndex1, bond.labelIndex2, bond.endExtent1);
    bond.end2 = Bond_ClipEndAtLabel(bond.atom2, bond.atom1, bond.labelIndex2, bond.labelIndex1, bond.endExtent2);
}

// One corner of the outline at p, joined to the facing edge of the neighbour when they meet.
bool JoinCorner(SVAtom* a, SVBond* neighbour, const DPoint& p, const DPoint& q, const DPoint& ha, const DPoint& hb,
                DPoint& corner) {
    corner = DPoint_Add(p, ha);
    if (!neighbour) return false;
    DPoint nA, nF, v1, v2;
    Bond_SingleLineGeometry(*neighbour, nA, nF, v1, v2);
    if (neighbour->atom2 == a) {
        std::swap(nA, nF);
        std::swap(v1, v2);
    }
    const DPoint u = DPoint_Subtract(q, p), v = DPoint_Subtract(nF, nA);
    if (!(nA == p) || Len2(u) == 0 || Len2(v) == 0) return false;
    int32_t k = static_cast<int32_t>(u.x * ha.y - u.y * ha.x);
    if (v.x * v1.y - v.y * v1.x < 0) k = -k;
    if (k > 0) {
        v1 = Neg(v1);
        v2 = Neg(v2);
    }
    const DPoint e1 = DPoint_Add(p, ha), e2 = DPoint_Add(q, hb), f1 = DPoint_Add(nA, v1),
                 f2 = DPoint_Add(nF, v2);
    DPoint meet = corner;
    const bool onBoth = Geom_LineIntersection(e1.y, e1.x, e2.y, e2.x, f1.y, f1.x, f2.y, f2.x, meet);
    corner = meet;
    if (onBoth) return false;
    double m = Len2(DPoint_Subtract(corner, p));
    for (const DPoint& o : {q, nA, nF})
        m = std::min(m, Len2(DPoint_Subtract(corner, o)));
    if (m < Len2(u) && m < Len2(v)) return true;
    corner = DPoint_Add(p, ha);
    return false;
}

// The two outline corners at p (this end, atom A) toward q (atom B's end).
bool EndCorners(SVBond& bond, SVAtom* a, SVAtom* b, const DPoint& p, const DPoint& q, DPoint ha, DPoint hb,
                DPoint& cornerA, DPoint& cornerB) {
    SVBond* left = nullptr;
    SVBond* right = nullptr;
    if (a && b && p == a->position && !(a->position == b->position) && a->bonds.size() >= 2 &&
        !SVAtom::HasLabelText(a)) {
        const double theta = std::atan2(b->position.y - a->position.y, b->position.x - a->position.x);
        double hi = theta + kTwoPi, lo = theta - kTwoPi;
        for (SVBond* n : a->bonds) {
            if (n == &bond) continue;
            SVAtom* c = n->OtherAtom(a);
            if (!c || c == b || !Bond_JoinsNeighbours(*n) || c->position == a->position) continue;
            double alpha = std::atan2(c->position.y - a->position.y, c->position.x - a->position.x);
            if (alpha < theta) alpha += kTwoPi;
            if (alpha < hi) {
                hi = alpha;
                left = n;
            }
            if (alpha - kTwoPi > lo) {
                lo = alpha - kTwoPi;
                right = n;
            }
        }
    }
    if ((q.x - p.x) * ha.y - (q.y - p.y) * ha.x < 0) {
        ha = Neg(ha);
        hb = Neg(hb);
    }
    const bool joinedA = JoinCorner(a, left, p, q, ha, hb, cornerA);
    const bool joinedB = JoinCorner(a, right, p, q, Neg(ha), Neg(hb), cornerB);
    return !(left == right && !joinedA && !joinedB);
}

void BuildLine(SVBond& bond, const DPoint& p1, const DPoint& p2, const DPoint& w1, const DPoint& w2, bool dashed,
               bool hashed, std::vector<BondPiece>& out) {
    const double lineWidth = Setting(bond, SVSettingId::LineWidth);
    const bool boldDouble = bond.order == 2 && (bond.displayType & 0x10);
    const bool dative = bond.order == 1 && (bond.displayType == 12 || bond.displayType == 13);
    LineCorners c;
    c.joined1 = EndCorners(bond, bond.atom1, bond.atom2, p1, p2, w1, w2, c.c1, c.c2) && bond.atom1->position == p1;
    c.joined2 = EndCorners(bond, bond.atom2, bond.atom1, p2, p1, w2, w1, c.c3, c.c4) && bond.atom2->position == p2;
    LineStyle style;
    style.dashed = dashed;
    style.hashed = hashed;
    style.lineWidth = lineWidth;
    style.hashSpacing = Setting(bond, SVSettingId::HashSpacing);
    style.widthA = boldDouble || dative ? lineWidth : bond.endExtent1;
    style.widthB = boldDouble || dative ? lineWidth : bond.endExtent2;
    if (boldDouble) style.minWidth = 2 * std::sqrt(Len2(w1));
    Bond_BuildLinePieces(p1, p2, c, style, out);
}

// A dative bond: the head of a temporary medium arrow pointing at the head's atom, filled at any
// scale, and the shaft of a plain line from the other end to the base of the head.
void BuildDative(SVBond& bond, std::vector<BondPiece>& out) {
    const bool headAtFirst = bond.displayType == 13;
    const DPoint head = headAtFirst ? bond.end1 : bond.end2;
    const DPoint tail = headAtFirst ? bond.end2 : bond.end1;
    std::vector<std::vector<DPoint>> outlines;
    DPoint shaftEnd;
    if (!Bond_DativeArrowHead(bond, head, tail, outlines, shaftEnd)) return;
    const double lineWidth = Setting(bond, SVSettingId::LineWidth);
    for (std::vector<DPoint>& outline : outlines) {
        BondPiece piece;
        piece.start = shaftEnd;
        piece.end = head;
        piece.width = 8 * lineWidth;
        piece.outline = std::move(outline);
        out.push_back(std::move(piece));
    }
    // The shaft runs in the bond's own direction, so that each end meets its own atom.
    const DPoint from = headAtFirst ? shaftEnd : bond.end1;
    const DPoint to = headAtFirst ? bond.end2 : shaftEnd;
    BuildLine(bond, from, to, Bond_Perp(from, to, lineWidth), Bond_Perp(to, from, lineWidth), false, false, out);
}

// A wavy bond: one curve piece of half-waves as long as the bond's drawn width.
void BuildWavy(const SVBond& bond, const DPoint& p1, const DPoint& p2, const DPoint& w1, std::vector<BondPiece>& out) {
    BondPiece piece;
    piece.start = p1;
    piece.end = p2;
    piece.width = Setting(bond, SVSettingId::BoldWidth);
    piece.curve = 1;
    Geom_WavyLinePoints(p1, p2, DPoint{-2 * w1.x, 2 * w1.y}, piece.outline);
    if (!piece.outline.empty()) out.push_back(std::move(piece));
}

// --- Automatic placement of a double bond's second line ---------------------------------------

// Cosine of the angle a-v-b; 0 when either arm is shorter than one unit.
double VertexCosine(const DPoint& v, const DPoint& a, const DPoint& b) {
    const double la = (a.x - v.x) * (a.x - v.x) + (a.y - v.y) * (a.y - v.y);
    const double lb = (b.x - v.x) * (b.x - v.x) + (b.y - v.y) * (b.y - v.y);
    if (la < 1 || lb < 1) return 0;
    const double ab = (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
    return (la + lb - ab) / (2 * std::sqrt(la * lb));
}

// Which side of the line from a to b the point lies on: positive, negative or 0 on it.
double SideOf(const DPoint& a, const DPoint& b, const DPoint& x) {
    return (x.x - a.x) * (b.y - a.y) - (x.y - a.y) * (b.x - a.x);
}

// The neighbours of the bond at one of its atoms on the positive and the negative side of the
// bond's line: on each side the one nearest in direction to the bond, none almost straight on
// or straight behind.
struct SideNeighbours {
    SVAtom* positive = nullptr;
    SVAtom* negative = nullptr;
    SVBond* positiveBond = nullptr; // the neighbours' bonds to the atom
    SVBond* negativeBond = nullptr;
};

SideNeighbours FindSideNeighbours(const SVBond& bond, SVAtom* atom) {
    SideNeighbours found;
    SVAtom* across = bond.OtherAtom(atom);
    const bool labelled = SVAtom::HasLabelText(atom);
    if (!across || (labelled && atom->BondIndexHere(&bond) >= 0)) return found;
    double best[2] = {-0.9767, -0.9767};
    for (SVBond* other : atom->bonds) {
        SVAtom* n = other == &bond ? nullptr : other->OtherAtom(atom);
        if (!n || n == across) continue;
        const double c = VertexCosine(atom->position, n->position, across->position);
        if (c > 0.966) continue;
        const int side = SideOf(bond.atom1->position, bond.atom2->position, n->position) > 0 ? 0 : 1;
        if (c <= best[side]) continue;
        best[side] = c;
        (side == 0 ? found.positive : found.negative) = n;
        (side == 0 ? found.positiveBond : found.negativeBond) = other;
    }
    // Beside a label the neighbours count only when one of them turns toward the bond.
    if (labelled && best[0] <= 0 && best[1] <= 0) found = SideNeighbours{};
    return found;
}

int32_t CountDoubleBonds(const SVAtom* atom) {
    if (!atom) return 0;
    return int32_t(std::count_if(atom->bonds.begin(), atom->bonds.end(), [](const SVBond* b) { return b->order == 2; }));
}

int32_t CountBonds(const SVAtom* atom) { return atom ? int32_t(atom->bonds.size()) : 0; }

// Two double bonds at the atom in an almost straight line: an allene-like centre.
bool IsLinearCumulene(const SVAtom* atom) {
    if (atom->bonds.size() < 2) return false;
    std::vector<const SVAtom*> ends;
    for (const SVBond* b : atom->bonds)
        if (b->order == 2) ends.push_back(b->OtherAtom(atom));
    return ends.size() == 2 && ends[0] && ends[1] && VertexCosine(atom->position, ends[0]->position, ends[1]->position) < -0.9848;
}

// The end of a line parallel to the bond from a to c at the offset o from it: where the line
// through a and the neighbour point meets it, or simply a + o without a neighbour or when the
// two lines are parallel.
DPoint OffsetLineEnd(const DPoint& a, const DPoint& c, const std::optional<DPoint>& neighbour, const DPoint& o) {
    const DPoint plain{a.y + o.y, a.x + o.x};
    if (!neighbour) return plain;
    const DPoint& n = *neighbour;
    const double den = (a.x - c.x) * (a.y - n.y) - (a.y - c.y) * (a.x - n.x);
    if (den == 0) return plain;
    const double k = ((a.x - c.x) * o.y - (a.y - c.y) * o.x) / den;
    return DPoint{a.y + k * (a.y - n.y), a.x + k * (a.x - n.x)};
}

enum class DoubleSide { Positive, Negative, Centred };

// The side of the second line the bond's neighbours ask for: where they lie (inside a ring),
// toward the more unsaturated side when both sides have neighbours at both ends, centred with
// neighbours at neither or on both sides of one end only (a carbonyl at the end of a chain).
DoubleSide ChooseDoubleSide(const SVBond& bond, DoubleSide previous) {
    if (IsLinearCumulene(bond.atom1) || IsLinearCumulene(bond.atom2)) return DoubleSide::Centred;
    const SideNeighbours at1 = FindSideNeighbours(bond, bond.atom1);
    const SideNeighbours at2 = FindSideNeighbours(bond, bond.atom2);
    SVAtom* pos1 = at1.positive;
    SVAtom* neg1 = at1.negative;
    SVAtom* pos2 = at2.positive;
    SVAtom* neg2 = at2.negative;
    if (!pos1 || !neg1 || !pos2 || !neg2) {
        const bool sided = (!pos1 != !neg1) || (!pos2 != !neg2) || (pos1 && pos2);
        const bool neverCentred = bond.displayType & (0x04 | 0x10);
        if (!sided && !neverCentred) return DoubleSide::Centred;
        return ((neg1 && neg2) || (!pos1 && !pos2)) ? DoubleSide::Negative : DoubleSide::Positive;
    }
    const int32_t positive = CountDoubleBonds(pos1) + CountDoubleBonds(pos2);
    const int32_t negative = CountDoubleBonds(neg1) + CountDoubleBonds(neg2);
    if (positive != negative) return positive > negative ? DoubleSide::Positive : DoubleSide::Negative;
    if (previous != DoubleSide::Centred) return previous;
    return CountBonds(pos1) + CountBonds(pos2) < CountBonds(neg1) + CountBonds(neg2) ? DoubleSide::Negative
                                                                                     : DoubleSide::Positive;
}

// The placement bits that put the second line on a side of the line from atom1 to atom2 (see
// DoubleLines: bit 0 clear shifts toward the negative side).
int8_t PlacementBits(DoubleSide side) {
    switch (side) {
    case DoubleSide::Centred: return 2;
    case DoubleSide::Negative: return 0;
    default: return 1;
    }
}

DoubleSide SideOfBits(int32_t bits) {
    switch (bits & 0x03) {
    case 2: return DoubleSide::Centred;
    case 1: return DoubleSide::Positive;
    default: return DoubleSide::Negative;
    }
}

// The two segments of a double bond: the axis and a parallel line at the line spacing on the
// side its placement bits give, or both lines half the spacing off a centred axis.
void ParallelLines(const SVBond& bond, DPoint& a0, DPoint& a1, DPoint& b0, DPoint& b1) {
    const DPoint p = bond.end1, q = bond.end2;
    const double d = Geom_Distance(p, q);
    a0 = p;
    a1 = q;
    b0 = p;
    b1 = q;
    if (d == 0) return;
    // A bond no longer than the program's minimum length is not split into two lines.
    const double len = Geom_Distance(bond.atom1->GetAttachPoint(bond.labelIndex1),
                                     bond.atom2->GetAttachPoint(bond.labelIndex2));
    if (len <= Document_MinimumLength()) {
        a1 = b0 = b1 = p;
        return;
    }
    const double s = Bond_DoubleSpacing(bond);
    const DPoint n{(q.x - p.x) / d, -(q.y - p.y) / d};
    const int32_t placement = Bond_DrawnPlacement(bond);
    // The first line of a bold pair is wider: the second keeps its gap from the bold line's edge.
    const double boldGrowth =
        (bond.displayType & 0x10) ? (Setting(bond, SVSettingId::BoldWidth) - Setting(bond, SVSettingId::LineWidth)) / 2 : 0;
    if (bond.displayType & 0x20) {
        // Crossed ("either"): each line runs from half the spacing off the axis at one end to half
        // the spacing off on the other side at the other end, so that the two cross at the bond's
        // middle, mirror images of each other in the axis.
        const DPoint toPositive{-n.y * s / 2, -n.x * s / 2};
        const double k = (s / 2 + boldGrowth) / (s / 2);
        const DPoint toNegative{n.y * s / 2 * k, n.x * s / 2 * k};
        a0 = DPoint_Add(p, toPositive);
        a1 = DPoint_Add(q, toPositive);
        b0 = DPoint_Add(p, toNegative);
        b1 = DPoint_Add(q, toNegative);
        return;
    }
    if (placement == 2) {
        // Each line half the spacing off the axis, an end beside a neighbour bond on its side
        // stopping where it meets that bond's line (a carbonyl's lines reach the bonds at its
        // carbon).
        const SideNeighbours at1 = FindSideNeighbours(bond, bond.atom1), at2 = FindSideNeighbours(bond, bond.atom2);
        const auto attach = [](const SVAtom* n, const SVBond* b) -> std::optional<DPoint> {
            if (!n) return std::nullopt;
            return n->GetAttachPoint(n->BondIndexHere(b));
        };
        // A bold first line pushes the second out by its extra width.
        const double k = (s + 2 * boldGrowth) / s;
        const DPoint toPositive{-n.y * s / 2, -n.x * s / 2}, toNegative{n.y * s / 2 * k, n.x * s / 2 * k};
        a0 = OffsetLineEnd(p, q, attach(at1.positive, at1.positiveBond), toPositive);
        a1 = OffsetLineEnd(q, p, attach(at2.positive, at2.positiveBond), toPositive);
        b0 = OffsetLineEnd(p, q, attach(at1.negative, at1.negativeBond), toNegative);
        b1 = OffsetLineEnd(q, p, attach(at2.negative, at2.negativeBond), toNegative);
        return;
    }
    // One side: the second line at the spacing on the side the placement gives (placement 0 on
    // the negative side of the line from atom1 to atom2). An end with a neighbour bond on that
    // side lies on the bisector of the angle between the bond and the neighbour bond, so that the
    // inner line of a ring stops where the ring's corner asks; an end without one lies straight
    // across from the main line's end.
    const double spacing = s + boldGrowth;
    const double side = placement == 1 ? -spacing : spacing;
    const DPoint across{n.y * side, n.x * side};
    const SideNeighbours at1 = FindSideNeighbours(bond, bond.atom1), at2 = FindSideNeighbours(bond, bond.atom2);
    const SVAtom* u1 = placement == 1 ? at1.positive : at1.negative;
    const SVAtom* u2 = placement == 1 ? at2.positive : at2.negative;
    const DPoint A1 = bond.atom1->GetAttachPoint(bond.labelIndex1), A2 = bond.atom2->GetAttachPoint(bond.labelIndex2);
    // The end of the second line at E (attachment point A, the other end's A') toward the
    // neighbour U: w = E + len along E->U + (A' - A) bisects the angle; the end is the point of
    // E->w at the spacing from the main line.
    const auto onBisector = [&](const DPoint& E, const SVAtom* u, const DPoint& A, const DPoint& other) {
        const double toU = Geom_Distance(u->position, E);
        if (toU == 0) return DPoint_Add(E, across);
        const DPoint w{E.y + len * (u->position.y - E.y) / toU + (other.y - A.y),
                       E.x + len * (u->position.x - E.x) / toU + (other.x - A.x)};
        const double off = std::sqrt(Geom_LineDistanceSquared(w, p, q));
        if (off == 0) return DPoint_Add(E, across);
        return DPoint{E.y + (w.y - E.y) * spacing / off, E.x + (w.x - E.x) * spacing / off};
    };
    b0 = u1 ? onBisector(p, u1, A1, A2) : DPoint_Add(p, across);
    b1 = u2 ? onBisector(q, u2, A2, A1) : DPoint_Add(q, across);
}

// The two segments as drawn: a bond marked "either" (its configuration left open) has the
// second ends of its centred pair exchanged, so that the two lines cross.
void DoubleLines(const SVBond& bond, DPoint& a0, DPoint& a1, DPoint& b0, DPoint& b1) {
    ParallelLines(bond, a0, a1, b0, b1);
    if (bond.displayType & 0x20) std::swap(a1, b1);
}

// Replaces the pieces by their parts outside the gap band of every crossing bond drawn above.
void CutCrossingGaps(SVBond& bond, std::vector<BondPiece>& pieces) {
    const double margin = bond.GetMarginWidth();
    for (SVBond* x : SVBondSet(bond.crossings)) {
        if (SVObject::GetSerial(x) < SVObject::GetSerial(&bond) || !x->atom1 || !x->atom2) continue;
        if (!x->IsValid()) ComputeEnds(*x);
        double w1 = 0, w2 = 0;
        x->GetLineExtents(w1, w2);
        w1 += 2 * margin;
        w2 += 2 * margin;
        const DPoint P = x->end1, Q = x->end2;
        const double d = Geom_Distance(P, Q);
        if (d == 0) continue;
        const DPoint e{(Q.y - P.y) * margin / d, (Q.x - P.x) * margin / d};
        const DPoint from = DPoint_Subtract(P, e), to = DPoint_Add(Q, e);
        const LineCorners c = Bond_PlainCorners(from, to, Bond_Perp(from, to, w1), Bond_Perp(to, from, w2));
        const DPoint band[4] = {c.c1, c.c4, c.c3, c.c2};
        std::vector<BondPiece> kept;
        for (const BondPiece& piece : pieces) Bond_SubtractBand(piece, band, kept);
        pieces = std::move(kept);
    }
}

} // namespace

double Bond_DoubleSpacing(const SVBond& bond) {
    const double g = bond.GetBondSpacing();
    // A spacing given as a fraction of the bond's length never brings the lines closer than two
    // and a half line widths; an absolute one is kept as it is.
    if (Setting(bond, SVSettingId::BondSpacing) < 0) return g;
    return std::max(g, 2.5 * Setting(bond, SVSettingId::LineWidth));
}

int32_t Bond_DrawnPlacement(const SVBond& bond) {
    if (bond.order != 2 || (bond.displayType & 0x08) || !bond.atom1 || !bond.atom2) return bond.displayType & 0x03;
    return PlacementBits(ChooseDoubleSide(bond, SideOfBits(bond.displayType)));
}

LabelMaskSource& Bond_LabelMaskSource() {
    static LabelMaskSource source = nullptr;
    return source;
}

void BondGeometry_Install() {
    SVBond::Geometry() = Bond_ComputeGeometry;
    SVBond::ExtraBounds() = Bond_AddRankIndicatorBounds;
    SVBond::DrawnBounds() = Bond_AddDrawnBounds;
    SVAtom::DashReach() = Atom_MarkerRadius;
}

void Bond_AddDrawnBounds(SVBond& bond, DRect& bounds) {
    const auto add = [&bounds](const DPoint& p, double reach) {
        bounds = DRect{std::min(bounds.top, p.y - reach), std::min(bounds.left, p.x - reach),
                       std::max(bounds.bottom, p.y + reach), std::max(bounds.right, p.x + reach)};
    };
    // What the pieces draw: the second line of a double bond, the wide end of a wedge, the
    // strokes of a line as wide as they are.
    for (const BondPiece& piece : Bond_Pieces(bond)) {
        add(piece.start, piece.width / 2);
        add(piece.end, piece.width / 2);
        for (const DPoint& p : piece.outline) add(p, 0);
    }
}

std::vector<BondPiece> Bond_Pieces(const SVBond& bond) {
    std::vector<BondPiece> pieces;
    pieces.reserve(bond.drawnPieces.size());
    for (const SVBondPiece& kept : bond.drawnPieces) pieces.push_back(Decode(kept));
    return pieces;
}

void Bond_ComputeEndWidths(SVBond& bond) {
    const BondEndWidths w = Bond_EndWidths(bond.order, static_cast<uint8_t>(bond.displayType),
                                           Setting(bond, SVSettingId::LineWidth), Setting(bond, SVSettingId::BoldWidth));
    bond.endExtent1 = w.first;
    bond.endExtent2 = w.second;
}

DPoint Bond_ClipEndAtLabel(SVAtom* a, SVAtom* b, int32_t indexAtA, int32_t indexAtB, double endWidth) {
    if (!a) return DPoint{};
    DPoint end = a->position;
    SVAtomLabel* label = a->Label();
    if (!label || label->Text().empty() || label->IsBeingEdited()) return end;
    LabelMask mask;
    LabelMaskSource source = Bond_LabelMaskSource();
    if (!source || !source(label, mask) || !mask.bytes || mask.byteCount == 0) return end;
    DPoint P = a->position;
    if (indexAtA >= 0) end = P = DRect_Centre(label->CharBox(indexAtA));
    DPoint Q = b ? b->position : P;
    if (b && indexAtB >= 0 && b->Label() && !b->Label()->Text().empty()) Q = DRect_Centre(b->Label()->CharBox(indexAtB));
    if (P == Q) return end;
    const SVDrawing* drawing = a->GetDrawing();
    const double ps = drawing ? drawing->View()->scale : 1.0;
    return Bond_ClipAtMask(P, Q, mask, ps, a->GetMarginWidth(), endWidth);
}

void Bond_SingleLineGeometry(SVBond& bond, DPoint& p1, DPoint& p2, DPoint& w1, DPoint& w2) {
    if (!bond.IsValid() && bond.atom1 && bond.atom2) ComputeEnds(bond);
    p1 = bond.end1;
    p2 = bond.end2;
    w1 = Bond_Perp(p1, p2, bond.endExtent1);
    w2 = Bond_Perp(p2, p1, bond.endExtent2);
    if (w1.x * w2.x + w1.y * w2.y < 0) w2 = Neg(w2);
    if (!IsHashed(bond)) return;
    const auto asks = [](const SVAtom* atom) { return atom && !SVAtom::HasLabelText(atom) && atom->bonds.size() >= 2; };
    Bond_InsetHashEnds(p1, p2, Setting(bond, SVSettingId::HashSpacing), asks(bond.atom1), asks(bond.atom2));
}

bool Bond_JoinsNeighbours(const SVBond& bond) {
    switch (bond.order) {
    case 3:
    case 4:
        return true;
    case 2:
        // A centred pair, crossed or not, has no line on the axis for a neighbour to meet.
        return !(bond.displayType & 0x20) && Bond_DrawnPlacement(bond) != 2;
    case 1:
        switch (bond.displayType) {
        case 1: case 2: case 6: case 7: case 8: case 14: case 15: case 16: case 17:
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

void Bond_ComputeGeometry(SVBond& bond) {
    if (!bond.atom1 || !bond.atom2) return;
    ComputeEnds(bond);
    std::vector<BondPiece> pieces;
    DPoint p1, p2, w1, w2;
    Bond_SingleLineGeometry(bond, p1, p2, w1, w2);
    const double lineWidth = Setting(bond, SVSettingId::LineWidth);
    switch (bond.order) {
    case 1:
        if (IsHashed(bond))
            BuildLine(bond, p1, p2, w1, w2, false, true, pieces);
        else if (bond.displayType == 9)
            BuildWavy(bond, p1, p2, w1, pieces);
        else if (bond.displayType == 12 || bond.displayType == 13)
            BuildDative(bond, pieces);
        else
            BuildLine(bond, p1, p2, w1, w2, bond.displayType == 2, false, pieces);
        break;
    case 2: {
        DPoint a0, a1, b0, b1;
        DoubleLines(bond, a0, a1, b0, b1);
        const bool bold = bond.displayType & 0x10, aromatic = bond.displayType & 0x40;
        DPoint w = Bond_Perp(a0, a1, bold ? Setting(bond, SVSettingId::BoldWidth) : lineWidth);
        BuildLine(bond, a0, a1, w, w, aromatic, false, pieces);
        if (bold) w = Bond_Perp(a0, a1, lineWidth);
        BuildLine(bond, b0, b1, w, w, aromatic || (bond.displayType & 0x04), false, pieces);
        break;
    }
    case 3:
    case 4: {
        const DPoint A1 = bond.atom1->GetAttachPoint(bond.labelIndex1), A2 = bond.atom2->GetAttachPoint(bond.labelIndex2);
        const double d = Geom_Distance(A1, A2);
        if (d == 0) break;
        const double s = bond.GetBondSpacing();
        const DPoint V{(A2.x - A1.x) * s / d, -(A2.y - A1.y) * s / d};
        const DPoint W = Bond_Perp(bond.end1, bond.end2, lineWidth);
        const double back = (bond.order - 1) / 2.0;
        for (int32_t i = 0; i < bond.order; ++i) {
            const double k = i - back;
            const DPoint from{bond.end1.y + k * V.y, bond.end1.x + k * V.x}, to{bond.end2.y + k * V.y, bond.end2.x + k * V.x};
            BuildLine(bond, from, to, W, W, false, false, pieces);
        }
        break;
    }
    default:
        break;
    }
    CutCrossingGaps(bond, pieces);
    bond.drawnPieces.clear();
    for (const BondPiece& piece : pieces) bond.drawnPieces.push_back(Encode(piece));
    // Labels of the end atoms that name an alternative group are bound to it (also those that
    // came in without their text being set, as from a file).
    AltGroup_BindBondAtoms(&bond);
}

void Bond_Endpoints(SVBond& bond, DPoint& atAtom, DPoint& other, const SVAtom* atom) {
    bond.Update();
    if (atom == bond.atom1) {
        atAtom = bond.end1;
        other = bond.end2;
    } else {
        atAtom = bond.end2;
        other = bond.end1;
    }
}
