// Ring design: each ring system of a fragment is cut into an ordered list of
// steps (a ring design unit, RDU), each with a strategy, and designed step
// by step into template positions (VTmpl) and free sectors (CFS_V) before the
// assembly. This header holds the strategy codes, the unit record and the
// free geometric helpers of the design.
#pragma once

#include "core/kvPoint.h"
#include "core/kvSet.h"
#include "core/kvAngle.h"

#include <cstdint>
#include <string>
#include <vector>

class kvMolecule;

// Strategy codes (code 4 does not exist).
constexpr uint32_t kCoreTough = 1;
constexpr uint32_t kTemplate = 2;
constexpr uint32_t kCorePolygon = 3;
constexpr uint32_t kPeeledPolygon = 5;
constexpr uint32_t kPeeledBridged = 6;
constexpr uint32_t kCoreDynamic = 7;
constexpr uint32_t kPeeledDynamic = 8;

// Mode bit without a name: peeling stops at a ring with more than three
// fusion bonds.
constexpr uint32_t kStopPeelAtFusedRing = 0x20000;

// One ring system: step i is designed with strategies[i] over rings[i].
// Steps are appended in the order of assignment; the design walks them
// backwards, so the core (assigned last) is designed first.
struct RDU {
    std::vector<uint32_t> strategies;
    std::vector<kvSet> rings;

    int Count() const { return int(strategies.size()); }
};

// The name of a strategy code in the map "Ring Strategy".
std::string RingStrategyName(uint32_t code);

// The ring changes its turning sense somewhere in the molecule's coordinates.
bool RingDrawnNonConvex(kvMolecule& molecule, int32_t ring);

// Vertices (and, when sectors is given, the outside angle of each vertex as
// {lo, hi}) of the regular n-gon on the edge P to Q, Q counter-clockwise.
void RD_RegularPolygonPoints(int n, const kvPoint2& P, const kvPoint2& Q, std::vector<kvPoint2>& points,
                             std::vector<kvAngleArc>* sectors);

// The step angle theta and start angle s with which n - 1 edges of length e,
// each turned by theta from the last, span the chord whose square is Csq.
bool ArcStepSolve(int n, double e, double Csq, double cap, double& theta, double& start);

// The arc of n points from P to Q with edges of length e, widened by a fifth
// at a time while the chord cannot be spanned: the edge taken, the step angle
// theta (the solver's last step on failure) and the start angle.
struct RD_ArcFit {
    double edge = 0.0, theta = 0.0, start = 0.0;
};
bool RD_ArcStep(const kvPoint2& P, const kvPoint2& Q, int n, double e, RD_ArcFit& fit);
// The n points of an arc that RD_ArcStep found; chordDirection, when the caller has it, is that of
// Q - P (kvDirection of its y and x).
void RD_ArcPoints(const kvPoint2& P, const kvPoint2& Q, int n, const RD_ArcFit& fit, std::vector<kvPoint2>& points);
void RD_ArcPoints(const kvPoint2& P, const kvPoint2& Q, double chordDirection, int n, const RD_ArcFit& fit,
                  std::vector<kvPoint2>& points);

// n points on a circular arc from P (points[0]) through Q (points[1]) with
// edges of length e, counter-clockwise; theta receives the step angle (also
// the solver's last step on failure).
bool RD_ArcPolygon(const kvPoint2& P, const kvPoint2& Q, int n, double e, std::vector<kvPoint2>& points,
                   double& theta);

// 4 points for every degree by which the inner angle of an arc of step theta
// (radians) exceeds the given angle in degrees.
int BridgeAnglePenalty(double theta, int angle);
