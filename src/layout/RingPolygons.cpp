// Ring polygons: the first ring of a ring system as a regular polygon, rings
// fused onto what is already designed, and the arc that closes a ring
// between two placed atoms. Only design positions (VTmpl) and free sectors
// (CFS_V) are written, never coordinates.
#include "layout/RingDesign.h"

#include "core/kvCTab.h"
#include "core/kvLog.h"
#include "layout/SDG.h"
#include "layout/SDGTrace.h"
#include "perception/kvRingInfo.h"
#include "perception/kvRingWalk.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

kvPoint2 Polar(const kvPoint2& origin, double radius, double angle) {
    return {origin.x + radius * std::cos(angle), origin.y + radius * std::sin(angle)};
}

double DirectionOf(const kvPoint2& v) {
    return kvDirection(v.y, v.x);
}

// sin((n - 1) x) / sin x for n of 3 or more and x in [0, 1.6], without a sine: the Chebyshev
// polynomial U(n - 2) of cos x, and cos x from its series up to x^18 (short of it by less than
// 1e-14 there). The estimate lies within ArcChordError(n) of the quotient of the two sines.
constexpr std::array<double, 10> kCosineSeries = [] {
    std::array<double, 10> coefficients{};
    double factorial = 1.0;
    for (int k = 0; k < 10; ++k) {
        coefficients[size_t(k)] = (k % 2 ? -1.0 : 1.0) / factorial;
        factorial *= double(2 * k + 1) * double(2 * k + 2);
    }
    return coefficients;
}();

double ArcChordEstimate(int n, double x) {
    const double x2 = x * x;
    double c = 0.0;
    for (int k = 9; k >= 0; --k)
        c = c * x2 + kCosineSeries[size_t(k)];
    double previous = 1.0, current = 2.0 * c;
    for (int k = 2; k <= n - 2; ++k) {
        const double next = 2.0 * c * current - previous;
        previous = current;
        current = next;
    }
    return current;
}

// A bound on the error of ArcChordEstimate: U(k) changes by at most k (k + 1) (k + 2) / 3 times
// the change of its argument, and its recurrence adds a few roundings of at most k + 1 a step.
double ArcChordError(int n) {
    const double k = double(n);
    return 1e-12 * (k + 1.0) * (k + 1.0) * (k + 1.0);
}

} // namespace

void RD_RegularPolygonPoints(int n, const kvPoint2& P, const kvPoint2& Q, std::vector<kvPoint2>& points,
                             std::vector<kvAngleArc>* sectors) {
    points.clear();
    if (sectors) sectors->clear();
    if (n < 3) return;
    points.reserve(size_t(n));
    if (sectors) sectors->reserve(size_t(n));
    const double beta = kvTwoPi / n;
    const kvPoint2 v = Q - P;
    const double alpha = DirectionOf(v);
    const double R = (v.Length() / 2.0) / std::sin(beta / 2.0);
    const double phi0 = alpha + kvPi + (kvPi - beta) / 2.0;
    const kvPoint2 M = Polar(P, -R, phi0);
    for (int i = 0; i < n; ++i) {
        const double phi = phi0 + i * beta;
        points.push_back(i == 0 ? P : Polar(M, R, phi));
        if (sectors) sectors->push_back(kvAngleArc(phi - (kvPi + beta) / 2.0, phi + (kvPi + beta) / 2.0));
    }
}

namespace {

// Whether n - 1 edges of length e fall short of the chord whose square is Csq even in a line, by
// more than the tolerance of ArcStepSolve and any rounding.
bool ArcNeverLongEnough(int n, double e, double Csq) {
    const double tol = 0.02 * e;
    const double longest = double(n - 1) * double(n - 1) * e * e;
    return longest * (1.0 + 1e-9) < Csq - tol - 1e-9 * Csq;
}

} // namespace

bool ArcStepSolve(int n, double e, double Csq, double cap, double& theta, double& start) {
    const double tol = 0.02 * e;
    const double g = e * e - Csq;
    double lo, hi;
    if (g >= 0.0) {
        lo = kvTwoPi / n;
        hi = kvPi - 0.0001;
        theta = g < 2.0 * tol ? 1.1 * lo : (0.6 / n + 1.0) * lo;
    } else {
        lo = 0.0001;
        hi = kvTwoPi / n;
        theta = -g < 2.0 * tol ? 0.9 * hi : 0.8 * hi;
    }
    theta = std::min(theta, cap);
    hi = std::min(hi, cap);
    // The chord of n - 1 edges of unit length, each turned by theta from the one before: its
    // squared length is (sin((n - 1) theta / 2) / sin(theta / 2))^2, whatever the start, and never
    // more than (n - 1)^2 (the edges in a line). When even that falls short of the chord by more than
    // the tolerance and any rounding, every round finds the arc too short: the rounds below halve
    // theta towards lo, as they would, without measuring the arc.
    const bool neverLongEnough = ArcNeverLongEnough(n, e, Csq);
    const double e2 = e * e, error = ArcChordError(n);
    double measured = theta; // the step of the round last measured, whose start a failure answers
    bool found = false;
    for (int round = 0; round < 30; ++round) {
        measured = theta;
        double diff = -HUGE_VAL;
        if (!neverLongEnough) {
            // The estimate decides the round unless it lies too near the tolerance's either edge to
            // tell which side the sines would give (the margin also covers their own rounding).
            const double x = theta / 2.0;
            bool decided = false;
            if (x >= 0.0 && x <= 1.6) {
                const double estimate = ArcChordEstimate(n, x);
                const double span = e2 * estimate * estimate;
                diff = span - Csq;
                const double margin = e2 * error * (2.0 * std::fabs(estimate) + error) + 1e-13 * (span + Csq);
                decided = std::fabs(std::fabs(diff) - tol) > margin;
            }
            if (!decided) {
                const double chord = std::sin((n - 1) * theta / 2.0) / std::sin(theta / 2.0);
                diff = e * e * chord * chord - Csq;
            }
        }
        found = std::fabs(diff) <= tol;
        if (found) break;
        if (diff < 0.0) {
            hi = theta;
            theta = (lo + theta) / 2.0;
        } else {
            lo = theta;
            theta = (hi + theta) / 2.0;
        }
    }
    start = kvPi - (n - 2) * measured / 2.0;
    return found;
}

bool RD_ArcStep(const kvPoint2& P, const kvPoint2& Q, int n, double e, RD_ArcFit& fit) {
    fit = RD_ArcFit();
    if (n < 3) return false;
    const double C = (Q - P).Length();
    const double cap = kvTwoPi / (n - 2) - kvDegToRad;
    // Edges that cannot span the chord even in a line fail the solve with the step bisected down
    // to about 0.0001, which below 170 points leaves both tests here false: the edges widen
    // without that solve.
    while (true) {
        if (n < 170 && ArcNeverLongEnough(n, e, C * C)) {
            e *= 1.2;
            continue;
        }
        if (ArcStepSolve(n, e, C * C, cap, fit.theta, fit.start)) break;
        if (n * fit.theta >= kvDegToRad || C <= e) return false;
        e *= 1.2;
    }
    fit.edge = e;
    return true;
}

void RD_ArcPoints(const kvPoint2& P, const kvPoint2& Q, int n, const RD_ArcFit& fit, std::vector<kvPoint2>& points) {
    RD_ArcPoints(P, Q, DirectionOf(Q - P), n, fit, points);
}

void RD_ArcPoints(const kvPoint2& P, const kvPoint2& Q, double chordDirection, int n, const RD_ArcFit& fit,
                  std::vector<kvPoint2>& points) {
    const double e = fit.edge, theta = fit.theta;
    const double R = e * std::sqrt(0.5 / (1.0 - std::cos(theta)));
    const double psi = kvAngle(chordDirection + fit.start).Value();
    const kvPoint2 T = Polar(Q, e, psi);
    const double chi = kvAngle(psi + kvPi - (kvPi - theta) / 2.0).Value();
    const kvPoint2 M = Polar(T, R, chi);
    double a = kvAngle(chi + kvPi).Value();
    points.reserve(size_t(std::max(n, 3)));
    points.assign({P, Q, T});
    for (int i = 3; i < n; ++i) {
        a += theta;
        points.push_back(Polar(M, R, a));
    }
}

bool RD_ArcPolygon(const kvPoint2& P, const kvPoint2& Q, int n, double e, std::vector<kvPoint2>& points,
                   double& theta) {
    points.clear();
    RD_ArcFit fit;
    const bool found = RD_ArcStep(P, Q, n, e, fit);
    theta = fit.theta;
    if (found) RD_ArcPoints(P, Q, n, fit, points);
    return found;
}

void SDG::RD_RegularPolygon(int16_t ring, const kvPoint2& P, const kvPoint2& Q, std::vector<kvPoint2>& points,
                            std::vector<kvAngleArc>* sectors) const {
    RD_RegularPolygonPoints(m_rings->RingSize(ring), P, Q, points, sectors);
}

void SDG::RD_DesignPolygon(int16_t ring) {
    const int n = m_rings->RingSize(ring);
    const kvPoint2 P(0.0, 0.0);
    const kvPoint2 Q = n % 2 == 0 ? kvPoint2(0.0, m_bndLen_F) : kvPoint2(m_bndLen_F, 0.0);
    std::vector<kvPoint2> points;
    std::vector<kvAngleArc> sectors;
    RD_RegularPolygon(ring, P, Q, points, &sectors);
    kvRingTransit walk(m_mol, ring, 0, 2);
    walk.StartAt(m_rings->RingAtomsOf(ring).FirstMember());
    for (int i = 0; i < n; ++i, walk.Advance()) {
        const size_t a = size_t(walk.CurAtom());
        VTmpl[a] = points[size_t(i)];
        CFS_V[a] = sectors[size_t(i)];
        CFS_V_defined[a] = 1;
    }
}

void SDG::RD_AttachSimpleRing(int16_t ring) {
    const kvSet& atoms = m_rings->RingAtomsOf(ring);
    const int n = m_rings->RingSize(ring);
    if (m_asSystemPlaced.ContainsAll(atoms)) return;
    int16_t A = -1, B = -1;
    kvSet last;
    bool found = false;
    for (int16_t b = m_rsDesigned.FirstMember(); b >= 0 && !found; b = m_rsDesigned.NextMember(b)) {
        const kvSet I = atoms & m_rings->RingAtomsOf(b);
        if (I.IsEmpty()) continue;
        last = I;
        I.FirstTwoMembers(A, B);
        found = I.Count() == 2 && m_ctab->BondBetween(A, B) >= 0;
    }
    if (!found) {
        if (last.Count() != 2) {
            m_bailout = "RD_AttachSimpleRing";
            return;
        }
        last.FirstTwoMembers(A, B);
    }
    if (SDG_Tracing()) {
        kvLog.Printf("RD_AttachSimpleRing: Ring = %d, atoms %d -> %d.  Atoms =", int(ring), int(A), int(B));
        kvLog << atoms.ToText() << "\n";
    }
    const kvAngle theta = TemplateDirection(A, B);
    const double dHi = kvSmallerAngle(theta, CFS_V[size_t(A)].end);
    const double dLo = kvSmallerAngle(theta, CFS_V[size_t(A)].start);
    const int16_t X = dHi > dLo ? A : B;
    const int16_t Y = dHi > dLo ? B : A;

    kvRingTransit walk(m_mol, ring, 0, 0);
    walk.MoveTo(Y);
    if (walk.PrevAtom() != X) walk.Reverse();
    walk.MoveTo(X);
    int count = n;
    for (int i = 0; i < n && m_asSystemPlaced.Contains(walk.PrevAtom()); ++i) {
        walk.Retreat();
        --count;
    }
    const int16_t outerX = walk.CurAtom();
    walk.MoveTo(Y);
    for (int i = 0; i < n && m_asSystemPlaced.Contains(walk.NextAtom()); ++i) {
        walk.Advance();
        --count;
    }
    const int16_t outerY = walk.CurAtom();
    RD_IrregularPolygon(ring, X, Y, walk, outerX, outerY, count, m_bndLen_F);
}

void SDG::RD_IrregularPolygon(int16_t ring, int16_t X, int16_t Y, kvRingTransit& walk, int16_t outerX,
                              int16_t outerY, int count, double edge, bool asArc,
                              const std::vector<kvPoint2>* arc) {
    const int d = m_rings->RingSize(ring);
    std::vector<kvPoint2> points;
    int16_t start = outerY;
    if (count == d && !asArc) {
        RD_RegularPolygon(ring, VTmpl[size_t(X)], VTmpl[size_t(Y)], points, nullptr);
    } else {
        if (SDG_Tracing())
            kvLog.Printf("Irregular polygon. (numAtsToDraw=%d; RNGSIZ=%d; aOuter_CW=%d; _CCW=%d)\n", count, d,
                         int(outerX), int(outerY));
        double theta = 0.0;
        if (arc) {
            points = *arc;
        } else if (!RD_ArcPolygon(VTmpl[size_t(outerX)], VTmpl[size_t(outerY)], count, edge, points, theta)) {
            count = d;
            start = Y;
            RD_RegularPolygon(ring, VTmpl[size_t(X)], VTmpl[size_t(Y)], points, nullptr);
        }
    }
    walk.MoveTo(start);
    for (int k = 1; k < count && size_t(k) < points.size(); ++k) {
        if (!m_asSystemPlaced.Contains(walk.CurAtom())) VTmpl[size_t(walk.CurAtom())] = points[size_t(k)];
        walk.Advance();
    }
    walk.MoveTo(start);
    for (int k = 0; k < count; ++k, walk.Advance()) {
        const size_t a = size_t(walk.CurAtom());
        const kvAngle g = TemplateDirection(walk.CurAtom(), walk.PrevAtom());
        const kvAngle h = TemplateDirection(walk.CurAtom(), walk.NextAtom());
        kvAngleArc& cfs = CFS_V[a];
        if (!CFS_V_defined[a] || cfs.IsFullTurn()) {
            cfs = kvAngleArc(g, h);
            CFS_V_defined[a] = 1;
        } else if (kvSmallerAngle(g, cfs.end) >= kvSmallerAngle(h, cfs.start)) {
            cfs.start = g;
        } else {
            cfs.end = h;
        }
    }
}
