/*
 * Keeps ring markers and charge symbols in step with a structure whose atoms are laid out again.
 * CleanUpGraphics_Note records which bonds each ring marker stands for and which atoms each symbol
 * belongs to, and CleanUpGraphics_Apply takes that note to refit circles, replace ring curves by
 * circles and move symbols. The note is keyed by object pointer, so Apply acts only on graphics
 * and curves that are still in the selection under the same address. A separate entry point
 * rebuilds the drawing's check list from a fresh analysis.
 */
#include "analysis/CleanUpGraphics.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "graphics/ChargeSymbolMap.h"
#include "analysis/ChemicalAnalysis.h"
#include "analysis/DelocalisedBonds.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "document/UndoRecords.h"
#include "drawing/RingGeometry.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "graphics/SVSpline.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"

namespace {

constexpr int32_t kCircleGraphic = 46;
constexpr int32_t kWalkLimit = 10000; // half steps out of an atom's bounds, at most

// The object's bond spacing as a fraction of its bond length.
double SpacingOf(const SVObject& object) {
    const double s = object.GetSetting(SVSettingId::BondSpacing).doubleValue;
    if (s >= 0) return s;
    const double length = object.GetSetting(SVSettingId::BondLength).doubleValue;
    return length != 0 ? -s / length : 0.0;
}

// The circle fitted to the atoms of the bonds, each atom once in the order met.
bool FitCircle(const SVObject& marker, const std::vector<SVBond*>& bonds, DPoint& centre, double& radius) {
    // Neighbouring ring bonds share atoms: a closed ring of six bonds has twelve ends but yields
    // six positions. With no atoms the result is false and centre and radius stay as they were.
    std::vector<const SVAtom*> seen;
    std::vector<DPoint> positions;
    for (const SVBond* bond : bonds)
        for (const SVAtom* atom : {bond->atom1, bond->atom2})
            if (atom && std::find(seen.begin(), seen.end(), atom) == seen.end()) {
                seen.push_back(atom);
                positions.push_back(atom->position);
            }
    if (positions.empty()) return false;
    Ring_CircleGeometry(SpacingOf(marker), positions, centre, radius);
    return true;
}

void FitRingMarker(SVArrow& marker, const std::vector<SVBond*>& bonds, const std::set<SVBond*>& laidOut) {
    std::vector<SVBond*> kept;
    // Noted pointers are only compared here, so a bond missing from laidOut is dropped without
    // being dereferenced.
    for (SVBond* bond : bonds)
        if (laidOut.count(bond)) kept.push_back(bond);
    DPoint centre;
    double radius = 0;
    if (!kept.empty() && FitCircle(marker, kept, centre, radius)) {
        marker.InvalidateView();
        // The undo record takes the marker's current points, so it has to be made before SetPoints
        // replaces them.
        marker.PostUndo(std::make_unique<UndoMoveArrow>(&marker, marker.first, marker.second));
        // The second point is the centre and the first lies on the circle, level with it: centre x
        // 40 and radius 12 put it at x 52.
        marker.SetPoints(DPoint{centre.y, centre.x + radius}, centre);
        marker.Recompute();
    }
    marker.associated.clear();
}

// The symbol beside each of its atoms again: from the attach point of its label character out
// towards the atom's free side, in half steps until it is clear of the atom's bounds. A zero step
// leaves it at the attach point.
void PlaceSymbol(SVArrow& symbol, const std::vector<std::pair<SVAtom*, int8_t>>& atoms) {
    const double s = symbol.GetSetting(SVSettingId::BondSpacing).doubleValue;
    // Both forms of the setting become a distance: 0.2 with bond length 30, or -6, gives 8.
    const double d = 4.0 / 3.0 * (s > 0 ? s * symbol.GetSetting(SVSettingId::BondLength).doubleValue : -s);
    symbol.InvalidateView();
    for (const auto& [atom, index] : atoms) {
        atom->Recompute();
        const DPoint attach = atom->GetAttachPoint(index);
        int8_t bondIndex = index;
        // Starting at the attach point makes the half step zero if no other point is filled in.
        DPoint free = attach;
        atom->NextBondPoint(attach, static_cast<int16_t>(std::clamp(std::trunc(d), 0.0, 32767.0)), bondIndex, free, 1);
        const DPoint half{(free.y - attach.y) / 2, (free.x - attach.x) / 2};
        DPoint p = attach;
        if (half.x != 0 || half.y != 0) {
            DRect b{};
            atom->GetBounds(b);
            auto inside = [&](const DPoint& q) { return b.left <= q.x && q.x < b.right && b.top <= q.y && q.y < b.bottom; };
            for (int32_t i = 0; i < kWalkLimit && inside(p); ++i) p = DPoint{p.y + half.y, p.x + half.x};
            // One more half step leaves a gap beyond the bounds, and is taken even when the attach
            // point was already outside.
            p = DPoint{p.y + half.y, p.x + half.x};
        }
        symbol.MoveTo(p);
        symbol.Recompute();
    }
}

// A ring-marker curve becomes a circle graphic with its settings, parent and selection.
void ReplaceRingCurve(SVSpline& curve, const std::vector<SVBond*>& bonds) {
    DPoint centre;
    double radius = 0;
    // Without a usable circle the curve is left as it is.
    if (!FitCircle(curve, bonds, centre, radius) || !(radius > 0)) return;
    SVArrow* circle = Drawing_CreateGraphic(curve.GetDrawing(), kCircleGraphic, -1);
    if (!circle) return;
    circle->SetPoints(DPoint{centre.y, centre.x + radius}, centre);
    circle->SetParentNoUndo(curve.Parent());
    circle->SetAllSettings(curve.OwnSettings());
    if (!curve.SelectedParts().IsEmpty()) circle->SetSelected(true);
    circle->Recompute();
    // Deleted last, since the parent, settings and selection are read from it above.
    curve.Delete();
}

} // namespace

CleanUpGraphicsNote CleanUpGraphics_Note(SvSelection& target) {
    CleanUpGraphicsNote note;
    note.delocalisedBonds = target.Fragments().size();
    auto noteRing = [&](SVObject* object) {
        const SVObjectSet* bonds = Object_IsRingCircle(object) ? RingCircle_Bonds(object) : nullptr;
        if (!bonds || bonds->empty()) return;
        // The entry is created only after the empty check, so each noted ring has at least one
        // bond.
        std::vector<SVBond*>& list = note.ringBonds[object];
        for (SVObject* bond : *bonds) list.push_back(static_cast<SVBond*>(bond));
    };
    for (SVObject* graphic : target.SelectedArrows()) noteRing(graphic);
    for (SVObject* curve : target.SelectedCurves()) noteRing(curve);
    SVChargeSymbolMap* map = Selection_ChargeSymbolMap(target);
    // Ring bonds noted so far are still returned when there is no symbol map.
    if (!map) return note;
    note.symbolEntries = map->Size();
    for (SVObject* object : target.SelectedArrows()) {
        auto* graphic = dynamic_cast<SVArrow*>(object);
        if (!graphic || !(graphic->Flags() & GraphicFlag::ChargeOrElectron)) continue;
        for (const SVChargeSymbolEntry* entry : map->EntriesOfSymbol(graphic))
            if (auto* atom = dynamic_cast<SVAtom*>(entry->target))
                note.symbolAtoms[graphic].emplace_back(atom, static_cast<int8_t>(entry->labelIndex));
    }
    return note;
}

void CleanUpGraphics_Apply(SvSelection& target, const CleanUpGraphicsNote& note, const std::set<SVBond*>& laidOut) {
    // Noted ring bonds alone don't get past this test; one of the two counts must be nonzero.
    if (note.delocalisedBonds == 0 && note.symbolEntries == 0) return;
    const std::vector<SVObject*> graphics(target.SelectedArrows().begin(), target.SelectedArrows().end());
    for (SVObject* object : graphics) {
        auto* graphic = dynamic_cast<SVArrow*>(object);
        if (!graphic) continue;
        if (const auto ring = note.ringBonds.find(graphic); ring != note.ringBonds.end())
            FitRingMarker(*graphic, ring->second, laidOut);
        else if (const auto symbol = note.symbolAtoms.find(graphic); symbol != note.symbolAtoms.end())
            PlaceSymbol(*graphic, symbol->second);
    }
    // Iterates over a copy because ReplaceRingCurve deletes curves during the loop.
    const std::vector<SVObject*> curves(target.SelectedCurves().begin(), target.SelectedCurves().end());
    for (SVObject* object : curves) {
        auto* curve = dynamic_cast<SVSpline*>(object);
        const auto ring = curve ? note.ringBonds.find(curve) : note.ringBonds.end();
        // Three bonds are the fewest that close a ring; a curve noted with one or two stays a
        // curve.
        if (ring != note.ringBonds.end() && ring->second.size() > 2) ReplaceRingCurve(*curve, ring->second);
    }
}

void CleanUpGraphics_RefreshCheckList(SVDrawing& drawing) {
    // The stale flag is cleared only once the new entries are in place.
    drawing.SetCheckList(Analysis_CheckEntries(drawing));
    drawing.CheckListStale() = false;
}

