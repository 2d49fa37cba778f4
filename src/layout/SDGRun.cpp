// The run sequence of one layout, the packing of fragments next to each
// other, and the entry point that turns every failure into a layout error.
#include "layout/SDG_Run.h"

#include "core/StructRecords.h"

#include "core/kvCTab.h"
#include "core/kvErr.h"
#include "core/kvLog.h"
#include "core/kvMolecule.h"
#include "core/kvRound.h"
#include "core/kvTimer.h"
#include "layout/LayoutOptions.h"
#include "layout/OpenCentres.h"
#include "layout/SDG.h"
#include "layout/SDGModes.h"
#include "layout/SDGTrace.h"
#include "layout/sdgException.h"
#include "perception/kvDekek.h"
#include "perception/kvPerception.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace {

// Takes one molecule from its starting coordinates to a finished drawing. SDG_Run saves the atom
// positions and calls SDG_Generate, which prepares bonds and perception, builds an SDG, records
// the stereo to keep, draws fragment after fragment, then repairs, packs and checks the result. A
// failure comes back as false with an sdgException, and the positions are restored. Packing runs
// on an integer grid of ten units to a bond: fragments become rectangles, FreeRectList tracks the
// space left, and the result is scaled back. m_frags_W, the fragments being laid out, links these
// steps.
constexpr int kDekekBudgetMs = 1000;
constexpr uint32_t kDekekMode = 12;
constexpr int kMargin = 5;

// An integer rectangle of the packing grid; the smaller coordinate first.
struct GridRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool Inside(const GridRect& o) const {
        return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom;
    }
    // Strict comparisons: rectangles that merely share an edge do not overlap. Occupy relies on
    // this, since the pieces it cuts touch the occupied rectangle.
    bool Overlaps(const GridRect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

// The free space of the packing: contained and small rectangles are not kept.
class FreeRectList {
public:
    explicit FreeRectList(const GridRect& start) { m_rects.push_back(start); }

    void Add(const GridRect& r, int skip) {
        for (size_t i = 0; i < m_rects.size(); ++i) {
            // The pieces lie inside the rectangle they are cut from, which is still in the list at
            // this moment; without the skip they would be rejected.
            if (int(i) == skip) continue;
            if (r.Inside(m_rects[i]) || m_rects[i].Inside(r)) return;
        }
        // 30 by 30 gives 900 and is kept, 20 by 40 gives 800 and is dropped.
        if (r.Width() < 20 || r.Height() < 20 || int64_t(r.Width()) * r.Height() < 900) return;
        m_rects.push_back(r);
    }

    // Cuts o out of the free space. A rectangle that is hit yields up to four strips, two of full
    // height and two of full width, which overlap at the corners. Free space 0..100 both ways with
    // 40..60 occupied gives strips 0..40 and 60..100 at full height, and the same two at full
    // width.
    void Occupy(const GridRect& o) {
        for (size_t i = 0; i < m_rects.size();) {
            // A copy, because Add may reallocate m_rects while pieces are still being cut.
            const GridRect F = m_rects[i];
            if (!F.Overlaps(o)) {
                ++i;
                continue;
            }
            if (F.left < o.left) Add({F.left, F.top, o.left, F.bottom}, int(i));
            if (o.right < F.right) Add({o.right, F.top, F.right, F.bottom}, int(i));
            if (F.top < o.top) Add({F.left, F.top, F.right, o.top}, int(i));
            if (o.bottom < F.bottom) Add({F.left, o.bottom, F.right, F.bottom}, int(i));
            // The next rectangle slides into slot i, hence no increment. Pieces appended at the
            // end are visited later in this loop and passed over.
            m_rects.erase(m_rects.begin() + std::ptrdiff_t(i));
        }
    }

    const std::vector<GridRect>& Rects() const { return m_rects; }

private:
    std::vector<GridRect> m_rects;
};

// Squared distance from (g, h) to the nearest point of r, zero inside or on the edge; squares are
// enough for comparing.
int64_t DistanceTo(const GridRect& r, int32_t g, int32_t h) {
    const int64_t dx = g < r.left ? r.left - g : (g > r.right ? g - r.right : 0);
    const int64_t dy = h < r.top ? r.top - h : (h > r.bottom ? h - r.bottom : 0);
    return dx * dx + dy * dy;
}

// Centres an interval of the given size on c, then pushes it back into lo..hi. With c = 0, size 30
// and limits 5..100 it would start at -15, so it becomes 5..35. If size exceeds the room, the
// result sticks out at one end but keeps its length.
void Span(int32_t c, int32_t size, int32_t lo, int32_t hi, int32_t& from, int32_t& to) {
    const int32_t half = size / 2;
    if (c + half > hi) {
        from = hi - size;
    } else if (c - half < lo) {
        from = lo;
    } else {
        from = c - half;
    }
    to = from + size;
}

} // namespace

void SDG::RepositionFragments() {
    if (m_perc->NumFragments() < 2) return;
    if (ModeHas(kIgnoreCoordinates) || ModeHas(kReposition)) Reposition_Analytic();
}

void SDG::Reposition_Analytic() {
    // Without bonds there is no mean to take. A length near zero would make the scale s explode,
    // so the standard length steps in, and 100.0 if that is degenerate too.
    double b = m_numBonds > 0 ? m_mol->MeanBondLength() : m_stdBndLen;
    if (b < 1e-12) b = m_stdBndLen >= 1e-12 ? m_stdBndLen : 100.0;
    // Makes one bond ten grid units: b = 1.5 gives s = 6.67, and a fragment 3.0 wide becomes 20
    // units wide before margins.
    const double s = 10.0 / b;
    double X = 10.0, Y = 10.0;
    const int numFrags = m_perc->NumFragments();
    std::vector<GridRect> rects(static_cast<size_t>(numFrags));
    std::vector<std::pair<int64_t, int>> order;
    for (int f = m_frags_W.FirstMember(); f >= 0; f = m_frags_W.NextMember(f)) {
        double w = 0.0, h = 0.0;
        m_mol->Extent(w, h, &m_perc->Fragment(f));
        // Half sizes are rounded, so widths are even and boxes start centred on the origin. A
        // fragment without extent still gets 10 by 10.
        const int32_t hw = kvRound(w * s * 0.5) + kMargin, hh = kvRound(h * s * 0.5) + kMargin;
        rects[size_t(f)] = {-hw, -hh, hw, hh};
        order.push_back({-int64_t(2 * hw) * (2 * hh), f});
        X += w * s + 10.0;
        Y += h * s + 10.0;
    }
    // The negated area makes an ascending sort put the largest box first; ties keep fragment
    // order.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    FreeRectList free({-int32_t(X), -int32_t(Y), int32_t(X), int32_t(Y)});
    int32_t g = 0, h = 0;
    GridRect all;
    bool first = true;
    for (size_t k = 0; k < order.size(); ++k) {
        GridRect& r = rects[size_t(order[k].second)];
        const int32_t w = r.Width(), hgt = r.Height();
        const GridRect* chosen = nullptr;
        int64_t best = -1;
        for (const GridRect& F : free.Rects()) {
            if (F.Width() < w || F.Height() < hgt) continue;
            const int64_t d = DistanceTo(F, g, h);
            if (best < 0 || d < best) {
                best = d;
                chosen = &F;
            }
        }
        // If nothing is big enough the first free rectangle is used; if the list is empty the box
        // keeps its place around the origin.
        if (!chosen && !free.Rects().empty()) chosen = &free.Rects().front();
        if (chosen) {
            Span(g, w, chosen->left, chosen->right, r.left, r.right);
            Span(h, hgt, chosen->top, chosen->bottom, r.top, r.bottom);
        }
        // Must follow both Span calls, because Occupy changes the list that chosen points into.
        if (k + 1 < order.size()) free.Occupy(r);
        if (first) {
            all = r;
            first = false;
        } else {
            all = {std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                   std::max(all.bottom, r.bottom)};
        }
        // The next box is drawn towards the middle of what is placed so far, which keeps the
        // packing compact.
        g = (all.left + all.right) / 2;
        h = (all.top + all.bottom) / 2;
    }
    kvSet everything(m_numAtoms);
    everything.Fill(m_numAtoms);
    kvPoint2 lo, hi;
    BoundingBox(everything, lo, hi);
    // Maps the centre of the packing onto the centre of the present drawing, fixed fragments
    // included. Dividing by s turns grid units back into molecule units.
    const kvPoint2 offset{(lo.x + hi.x) / 2.0 - g / s, (lo.y + hi.y) / 2.0 - h / s};
    for (int f = m_frags_W.FirstMember(); f >= 0; f = m_frags_W.NextMember(f)) {
        kvPoint2 m, M;
        BoundingBox(m_perc->Fragment(f), m, M);
        const GridRect& r = rects[size_t(f)];
        // Takes the margin off again and brings the fragment's lower corner there. A box starting
        // at -15 with s = 6.67 puts the corner at (-15 + 5) / 6.67 = -1.5, before the offset.
        const double dx = (r.left + kMargin) / s - m.x + offset.x;
        const double dy = (r.top + kMargin) / s - m.y + offset.y;
        m_mol->TranslateAtoms(dx, dy, 0.0, &m_perc->Fragment(f));
    }
    KeepClearOfFixedFragments(b);
    if (SDG_Tracing()) {
        kvLog << "Reposition_Analytic: Ending molecule is:\n";
        m_mol->Dump(0, false, false);
    }
}

// Fragments outside the ones being laid out keep their places; when a packed fragment came to
// lie on one of them, the packed ones move together to the right of all of them.
void SDG::KeepClearOfFixedFragments(double bondLength) {
    const int numFrags = m_perc->NumFragments();
    bool anyFixed = false, overlap = false;
    kvPoint2 fixedLo, fixedHi, movedLo, movedHi;
    bool anyMoved = false;
    for (int f = 0; f < numFrags; ++f) {
        kvPoint2 m, M;
        BoundingBox(m_perc->Fragment(f), m, M);
        // Picks which of the two boxes this fragment extends. The first fragment sets its box
        // outright, since the initial points are no real corners.
        kvPoint2& lo = m_frags_W.Contains(f) ? movedLo : fixedLo;
        kvPoint2& hi = m_frags_W.Contains(f) ? movedHi : fixedHi;
        bool& any = m_frags_W.Contains(f) ? anyMoved : anyFixed;
        lo = any ? kvPoint2{std::min(lo.x, m.x), std::min(lo.y, m.y)} : m;
        hi = any ? kvPoint2{std::max(hi.x, M.x), std::max(hi.y, M.y)} : M;
        any = true;
    }
    if (!anyFixed || !anyMoved) return;
    const double gap = bondLength * 0.5;
    for (int f = m_frags_W.FirstMember(); f >= 0 && !overlap; f = m_frags_W.NextMember(f)) {
        kvPoint2 m, M;
        BoundingBox(m_perc->Fragment(f), m, M);
        for (int g = 0; g < numFrags && !overlap; ++g) {
            if (m_frags_W.Contains(g)) continue;
            kvPoint2 n, N;
            BoundingBox(m_perc->Fragment(g), n, N);
            // Half a bond length of air is demanded, so boxes 0.4 bonds apart already count as
            // colliding.
            overlap = m.x < N.x + gap && n.x < M.x + gap && m.y < N.y + gap && n.y < M.y + gap;
        }
    }
    if (!overlap) return;
    // One common shift keeps the packed arrangement intact. With the fixed box ending at 10, a
    // bond of 1.5 and the packed box starting at 4, dx is 9 and the packed box then starts at 13.
    const double dx = fixedHi.x + 2 * bondLength - movedLo.x;
    const double dy = (fixedLo.y + fixedHi.y) / 2 - (movedLo.y + movedHi.y) / 2;
    for (int f = m_frags_W.FirstMember(); f >= 0; f = m_frags_W.NextMember(f))
        m_mol->TranslateAtoms(dx, dy, 0.0, &m_perc->Fragment(f));
}

// Shifts each fragment by itself, so their lower corners all land at (0, 0) and the spacing made
// by RepositionFragments does not survive.
void SDG::TranslateFragmentsToOrigin() {
    for (int f = m_frags_W.FirstMember(); f >= 0; f = m_frags_W.NextMember(f)) {
        kvPoint2 m, M;
        BoundingBox(m_perc->Fragment(f), m, M);
        m_mol->TranslateAtoms(-m.x, -m.y, 0.0, &m_perc->Fragment(f));
    }
}

// Returns false for a null or empty molecule and leaves bailout alone. A layout that gives up is
// reported through bailout with false, or thrown when bailout is null; other failures arrive as
// exceptions either way.
bool SDG_Generate(kvMolecule* molecule, uint32_t mode, const kvSet* atoms, const kvSet* bonds,
                  double stdBndLen, LayoutOptions* options, kvCallbackTimer* timer, sdgException* bailout) {
    if (!molecule || molecule->IsEmpty()) return false;
    SDG_SetTracing((mode & kTraceDump) != 0);
    if (SDG_Tracing()) {
        const uint32_t plain = mode & ~kTraceDump;
        auto is = [plain](uint32_t composite) { return plain == composite ? 'T' : 'F'; };
        kvLog.Printf(
            "Given mode = 0x%lX; deNovo=%c; cleanup=%c; tidy=%c; redraw=%c; autoTest=%c; stdBndLen = "
            "%7.3lf\n",
            (unsigned long)mode, is(kDeNovo), is(kCleanup), is(kTidy), is(kRedraw), is(kAutoTesting),
            stdBndLen);
        kvLog << "mode = " << SDG_ModeText(mode).c_str() << "\n";
        if (atoms)
            atoms->Dump("cfragA = ", 40);
        else
            kvLog << "cfragA = <null>\n";
        if (bonds)
            bonds->Dump("cfragB = ", 40);
        else
            kvLog << "cfragB = <null>\n";
    }
    // Runs before Validate and Perceive, so that the perception the SDG works from describes the
    // resulting bonds.
    if (options) {
        if (options->bondOrderStep == 1) {
            kvDekek_Delocalise(*molecule, nullptr, nullptr);
        } else if (options->bondOrderStep == 2) {
            kvCallbackTimer dekekTimer(kDekekBudgetMs);
            kvDekek_Solve(*molecule, nullptr, kDekekMode, nullptr, &dekekTimer, nullptr, false);
        }
    }
    molecule->Validate(8, kvErr_Throw, kvErr_Discard);
    molecule->Perceive(kvErr_Throw);
    if (SDG_Tracing()) {
        kvLog << "Starting molecule is:\n";
        molecule->Dump(0, false, false);
    }
    SDG sdg(molecule, mode, atoms, bonds, stdBndLen, timer);
    if (SDG_Tracing() && sdg.m_mode != mode) {
        kvLog << ((sdg.m_mode & kDeNovo)
                      ? "Incoming mode was modified to"
                      : "Warning: Incoming mode contained conflicting parameters. New mode is");
        kvLog << ":\n\t   " << SDG_ModeText(sdg.m_mode).c_str() << "\n\n";
    }
    if (options && options->chainAngle >= 1 && options->chainAngle <= 355)
        sdg.m_bondAngle = options->chainAngle * kvDegToRad;
    // Senses and stereo are read from the starting drawing, so they have to be recorded before
    // LayoutFragment moves atoms.
    sdg.RecordBondSenses(options);
    sdg.RecordWantedStereo();
    sdg.SelectFragments();
    for (int f = sdg.m_frags_W.FirstMember(); f >= 0 && !sdg.m_bailout; f = sdg.m_frags_W.NextMember(f))
        sdg.LayoutFragment(f);
    if (sdg.m_bailout) {
        sdgException error(sdgException::kBailout, std::string(sdg.m_bailout));
        if (!bailout) throw error;
        *bailout = error;
        return false;
    }
    // A caller's timer does not throw: fragments it left unplaced (collapsed to a point, or never
    // drawn) make the run a failure, which puts the starting coordinates back.
    if (sdg.m_fragmentsLeftByBudget > 0) throw sdgException(sdgException::kTimeLimit, std::string());
    // The order matters. Mirroring moves atoms, so it comes before the wedges and before the
    // senses are read again. Packing merely translates whole fragments and cannot alter stereo.
    // CheckStereo goes last, as it judges the finished drawing and may put the starting molecule
    // back.
    sdg.RepairDrawnDoubleBonds();
    sdg.RestoreSp3Stereo();
    sdg.UpdateBondSenses(options);
    sdg.RepositionFragments();
    if (sdg.ModeHas(kTranslateToOrigin)) sdg.TranslateFragmentsToOrigin();
    const bool kept = sdg.CheckStereo();
    if (SDG_Tracing()) {
        molecule->Perceive(kvErr_ReportNow);
        kvLog << "Ending molecule is:\n";
        molecule->Dump(0, false, false);
        if (sdg.m_timer && sdg.m_timer->IsExpired()) kvLog << "Timer expired\n";
    }
    // The starting molecule was put back because the layout lost stereo:
    // the caller is told, not shown a success that changed nothing.
    if (!kept) throw sdgException(sdgException::kOther, std::string(kStereoRestoredText));
    return true;
}

bool SDG_Run(kvMolecule* molecule, uint32_t mode, const kvSet* atoms, const kvSet* bonds, double stdBndLen,
             LayoutOptions* options, kvCallbackTimer* timer, sdgException* error) {
    if (!molecule || molecule->IsEmpty()) return false;
    std::vector<kvPoint3> start;
    start.reserve(size_t(molecule->GetNA()));
    for (int16_t a = 0; a < molecule->GetNA(); ++a)
        start.push_back(molecule->AtomPosition3D(a));
    // Positions are matched by atom index, so they are put back only if the atom count is
    // unchanged. Nothing but positions is restored here.
    auto fail = [&](const sdgException& e) {
        if (error) *error = e;
        // A failed run leaves the coordinates as they were.
        if (molecule->GetNA() == int16_t(start.size()))
            for (int16_t a = 0; a < molecule->GetNA(); ++a)
                molecule->GetAtom(a)->SetPosition3D(start[size_t(a)]);
        return false;
    };
    try {
        // A bailout comes back without an exception: unwinding through the design cost a cage
        // that gives up on its rings about a third of its layout.
        sdgException bailout;
        const bool ok = SDG_Generate(molecule, mode, atoms, bonds, stdBndLen, options, timer, &bailout);
        // The code tells a layout that gave up from a plain false, which passes through without an
        // error.
        if (!ok && bailout.Code() != sdgException::kNone) return fail(bailout);
        return ok;
    } catch (const sdgException& e) {
        return fail(e);
    } catch (const kvTimer::Timeout&) {
        return fail(sdgException(sdgException::kTimeLimit, std::string()));
    } catch (const std::exception& e) {
        return fail(sdgException(sdgException::kOther, std::string(e.what())));
    } catch (...) {
        return fail(sdgException(sdgException::kOther, std::string()));
    }
}

namespace {

// The records' layout request as layout options, and the run.
bool RunForStructRecords(kvMolecule& molecule, uint32_t mode, const kvSet* atoms, const kvSet* bonds,
                         double bondLength, LayoutRequest* request, kvCallbackTimer* timer,
                         sdgException* error) {
    LayoutOptions options;
    if (request) {
        options.bondOrderStep = request->bondOrderStep;
        options.chainAngle = request->chainAngle;
        options.bondSides = request->bondSides;
    }
    // A centre the drawing leaves open stays open: the layout may not put it on an upright
    // cross, which would read as a Fischer projection. Crosses drawn before stay.
    const std::vector<bool> drawnCrosses = Layout_CrossedCentres(molecule);
    // Without a request no options are passed, which skips the bond order and side steps. After a
    // failure there is no new drawing to uncross.
    if (!SDG_Run(&molecule, mode, atoms, bonds, bondLength, request ? &options : nullptr, timer, error))
        return false;
    // The predicate names the crosses to leave alone; an index past the recorded list counts as
    // not crossed before.
    Layout_UncrossOpenCentres(molecule, [&drawnCrosses](int16_t a) {
        return size_t(a) < drawnCrosses.size() && drawnCrosses[size_t(a)];
    });
    return true;
}

} // namespace

void SDG_InstallForStructRecords() {
    StructRecords_SetLayout(RunForStructRecords);
}
