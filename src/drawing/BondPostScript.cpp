// The bond's PostScript: each piece of its geometry as a closed path, filled (a hollow wedge
// framed), a curve piece for the curve operator; then the attachment-rank numbers at labelled
// end atoms and the attached objects.
#include <vector>

#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "drawing/BondDrawing.h"
#include "drawing/BondGeometry.h"
#include "drawing/DrawPreferences.h"
#include "drawing/ObjectPostScript.h"

namespace {

// The order is tested as well as the display type, so a bond of another order with 10 or 11 there
// is filled.
bool IsHollowWedge(const SVBond& bond) { return bond.order == 1 && (bond.displayType == 10 || bond.displayType == 11); }

void WriteOutlinePiece(const SVBond& bond, PostScriptSink& sink, const BondPiece& piece) {
    // An outline of fewer than two points is dropped before GSave, so each save is matched by the
    // GRestore below.
    if (piece.outline.size() < 2) return;
    std::vector<Point> pixels;
    for (const DPoint& p : piece.outline) pixels.push_back(PostScript_Pixel(bond, p));
    const PostScriptGraphicsState saved = sink.GSave();
    sink.SetColorIndex(bond.colorIndex);
    sink.EmitPath(pixels);
    if (IsHollowWedge(bond))
        sink.EmitStroke();
    else
        sink.EmitFill();
    sink.GRestore(saved);
}

} // namespace

void Bond_DrawToPostScript(SVBond& bond, PostScriptSink* sink) {
    if (!sink || !bond.IsVisible() || !bond.atom1 || !bond.atom2 || !bond.View()) return;
    // Bond_Pieces gives the pieces of the last computation, so a stale bond is updated first; if
    // it stays invalid, nothing is drawn rather than outdated outlines.
    if (!bond.IsValid()) bond.Update();
    if (!bond.IsValid()) return;
    for (const BondPiece& piece : Bond_Pieces(bond)) {
        if (piece.curve)
            PostScript_WriteCurve(bond, *sink, piece.outline, 0, bond.colorIndex);
        else
            WriteOutlinePiece(bond, *sink, piece);
    }
}

void Bond_DrawAttachedToPostScript(SVBond& bond, PostScriptSink* sink) {
    if (!sink || !bond.IsVisible()) return;
    if (Drawing_Preferences().showAttachmentRankIndicators && sink->DrawsAttachedObjects() && bond.GetDrawing()) {
        for (SVAtom* atom : {bond.atom1, bond.atom2}) {
            // A missing atom or one without label text gets no number, while the other end is
            // still handled.
            if (!atom || !SVAtom::HasLabelText(atom)) continue;
            Drawing_DrawNumberLabelPostScript(*bond.GetDrawing(), *sink, Bond_RankIndicatorPoint(*atom, bond),
                                              bond.colorIndex, Bond_AttachmentRank(*atom, bond));
        }
    }
    // The qualified call runs the SVObject version itself, and it runs for a visible bond even
    // when the rank indicators are turned off.
    bond.SVObject::DrawAttachedToPostScript(sink);
}
