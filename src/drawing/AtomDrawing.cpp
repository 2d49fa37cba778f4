// The atom's share of the drawing protocol.
#include "drawing/AtomDrawing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "document/AtomGeometry.h"
#include "document/ObjectServices.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "drawing/BondGeometry.h"
#include "document/SVBond.h"
#include "drawing/DrawPreferences.h"
#include "drawing/DrawServices.h"
#include "drawing/GraphicServices.h"
#include "drawing/ObjectDrawing.h"
#include "drawing/ViewTransform.h"
#include "framework/FontManager.h"
#include "framework/PortDraw.h"
#include "drawing/portable/TextSizes.h"

namespace {

constexpr int32_t kBitClear = 3;

double Setting(const SVAtom& atom, int32_t id) { return atom.GetSetting(id).doubleValue; }

// Lists the same node types as the switch in DrawMark. A new kind of mark needs both places:
// Atom_ShowsSelf would not report it otherwise, and Atom_EraseFromPort would erase the label in
// its stead.
bool HasMark(const SVAtom& atom) {
    switch (atom.nodeType) {
    case 10:
    case 11:
    case 16:
    case 17:
        return true;
    default:
        return false;
    }
}

// The marks of DrawToPort without the colour choice.
void DrawMark(SVAtom& atom, VwPort* port) {
    const SVViewTransform* view = atom.View();
    if (!view) return;
    switch (atom.nodeType) {
    case 10: {
        const int32_t v = View_DocToPixelY(*view, atom.position.y), h = View_DocToPixelX(*view, atom.position.x);
        // The centre and the radius are rounded separately, so the oval is symmetric about one
        // pixel. It is 2r + 1 pixels across: 7 for r = 3, and still 1 when a small scale rounds r
        // to 0.
        const int32_t r = View_RoundToPixels(Atom_MarkerRadius(atom), view->scale);
        Port_PaintOval(port, Rect{v - r, h - r, v + r + 1, h + r + 1});
        break;
    }
    case 11:
        Atom_DrawVariableMark(atom, port);
        break;
    case 16:
        Atom_DrawConnectionBox(atom, port, Atom_MarkerRadius(atom), atom.position);
        break;
    case 17:
        Atom_DrawAttachmentNode(atom, port);
        break;
    default:
        break;
    }
}

} // namespace

// One instance for the whole program, created on first use. Callers get a reference, so a change
// made through it applies to all later drawing.
DrawPreferences& Drawing_Preferences() {
    static DrawPreferences preferences;
    return preferences;
}

// Gives 2.5 line widths, except for two node types. For type 11 the sign carries a direction as
// well: positive puts the mark below the atom, negative above it, away from the steepest bond.
// Callers that need a length must take the absolute value.
double Atom_MarkerRadius(const SVAtom& atom) {
    const double lineWidth = Setting(atom, SVSettingId::LineWidth);
    const double b = 2.5 * lineWidth;
    // For this type the result is the full side of the box, not a radius; Atom_DrawConnectionBox
    // halves it.
    if (atom.nodeType == 16) return 2 * lineWidth + Setting(atom, SVSettingId::LabelSize);
    if (atom.nodeType != 11 || atom.bonds.empty()) return b;
    const double infinite = std::numeric_limits<double>::infinity();
    double up = 0, down = 0;
    for (const SVBond* bond : atom.bonds) {
        const SVAtom* other = bond->OtherAtom(&atom);
        if (!other) continue;
        const double dx = other->position.x - atom.position.x, dy = other->position.y - atom.position.y;
        // A vertical bond has no finite slope and would divide by zero. Nothing can be steeper, so
        // the first one found settles the side and ends the search.
        if (dx == 0) {
            (dy < 0 ? up : down) = infinite;
            break;
        }
        // y grows downwards, so a negative dy is a bond going up. With one bond at dx = 1, dy = -3
        // and another at dx = 2, dy = 2, up is 3 and down is 1, and the mark goes below.
        double& steepest = dy < 0 ? up : down;
        steepest = std::max(steepest, std::fabs(dy / dx));
    }
    // A tie goes below the atom, which covers an atom with horizontal bonds only, where both
    // values stay 0.
    return up >= down ? b : -b;
}

// The same sum that Atom_MarkerRadius gives for node type 16, but for an atom of any type.
double Atom_IndicatorSize(const SVAtom& atom) {
    return 2 * Setting(atom, SVSettingId::LineWidth) + Setting(atom, SVSettingId::LabelSize);
}

// The geometry class of a double bond: bit 2 for a bond drawn centred, bit 1 when its second line
// lies to the left of the direction from the first atom to the second (on the screen); the
// anchor moves the other way for that side.
namespace {
int32_t DoubleBondClass(const SVBond& bond) {
    const int32_t placement = Bond_DrawnPlacement(bond);
    return placement == 2 ? 2 : placement == 0 ? 1 : 0;
}
} // namespace

// Returns the atom's position unless the atom has exactly one bond and that is a double bond drawn
// off centre. Then the anchor moves at right angles to the bond. With line width 4 and spacing 6
// the shift is max(20, 12) / 4 = 5; for a first atom at the origin, the other end at x = 10 and
// class 0, the anchor is 5 higher on the screen.
DPoint Atom_IndicatorAnchor(SVAtom& atom) {
    const DPoint at = atom.position;
    if (atom.bonds.size() != 1 || !atom.bonds[0] || atom.bonds[0]->order != 2) return at;
    SVBond& bond = *atom.bonds[0];
    const int32_t geometryClass = DoubleBondClass(bond);
    if (geometryClass & 2) return at;
    // The other end as the bond's geometry has it; the geometry is not brought up to date here,
    // as it may be asking for this very anchor while it clips the bond at the atom's label.
    const SVAtom* other = bond.atom1 == &atom ? bond.atom2 : bond.atom1;
    DPoint p = other ? other->position : at;
    // The stored ends are preferred because they are where the bond is drawn; the atom position
    // serves only while the geometry is not valid.
    if (bond.IsValid()) p = bond.atom1 == &atom ? bond.end2 : bond.end1;
    const double d = Geom_Distance(at, p);
    // Ends that coincide give no direction, and the division by d below would fail.
    if (d == 0) return at;
    double o = std::max(5 * atom.GetLineWidth(), 2 * bond.GetBondSpacing()) / 4;
    // Seen from the second atom, the vector to the other end is reversed, which would turn the
    // shift round. The change of sign makes both ends of one bond move to the same side.
    if (bond.atom1 == &atom) o = -o;
    if (geometryClass & 1) o = -o;
    return DPoint{at.y - o * (at.x - p.x) / d, at.x + o * (at.y - p.y) / d};
}

void Atom_DrawAttachmentNode(SVAtom& atom, VwPort* port) {
    const SVViewTransform* view = atom.View();
    const SVDrawing* drawing = atom.GetDrawing();
    if (!view || !drawing || !port) return;
    const double w = Setting(atom, SVSettingId::LineWidth);
    const double x = atom.position.x, y = atom.position.y;
    // The disc has a radius of 2w and the strokes reach 4w from the centre, so the arms of the
    // star stand out beyond it.
    if (atom.attachment && atom.attachment->variable == 1) {
        const Rect disc = View_DocRectToPixels(*view, DRect{y - 2 * w, x - 2 * w, y + 2 * w, x + 2 * w});
        Port_PaintOval(port, disc);
    }
    // At a small scale the width can round to 0; at least one pixel keeps the star visible.
    port->PenSize(std::max(1, View_RoundToPixels(w, view->scale)));
    // Three strokes 8w long through the centre, 60 degrees apart: a six-armed star.
    const double cx = x - w / 2, cy = y - w / 2, s = 2 * std::sqrt(3.0) * w;
    // With s = 2 * sqrt(3) * w, a slanted arm reaches sqrt(12 + 4) * w = 4w, the same as the
    // upright one. The centre is set back by w / 2 in both directions to make up for the width of
    // the pen.
    const double strokes[3][4] = {{cx, cy - 4 * w, cx, cy + 4 * w},
                                  {cx - s, cy - 2 * w, cx + s, cy + 2 * w},
                                  {cx - s, cy + 2 * w, cx + s, cy - 2 * w}};
    for (const auto& stroke : strokes) {
        Drawing_MoveToDoc(*drawing, port, stroke[0], stroke[1]);
        Drawing_LineToDoc(*drawing, port, stroke[2], stroke[3]);
    }
    port->PenSize(1);
}

// Draws two horizontal lines of length m, one beyond the other on the side given by the sign of
// the radius. With d = 1 and m = 5 a positive radius puts them 6 and 11 pixels below the atom, a
// negative one 6 and 11 above.
void Atom_DrawVariableMark(SVAtom& atom, VwPort* port) {
    const SVViewTransform* view = atom.View();
    if (!view || !port) return;
    const double radius = Atom_MarkerRadius(atom);
    const int32_t d = std::max(1, View_RoundToPixels(Setting(atom, SVSettingId::LineWidth), view->scale));
    const int32_t m = View_RoundToPixels(std::fabs(radius), view->scale);
    const int32_t l = radius >= 0 ? 1 : -1;
    const int32_t v = View_DocToPixelY(*view, atom.position.y), h = View_DocToPixelX(*view, atom.position.x);
    port->PenSize(d);
    port->MoveTo(h - (d + m) / 2, v - d / 2 + l * (d + m));
    port->Line(m, 0);
    // Goes back to the start of the first line and one line length further from the atom.
    port->Move(-m, l * m);
    port->Line(m, 0);
}

// The size is the side of the square, and the centre need not be the atom's position. The first
// corner is repeated at the end to close the outline. The colour is chosen here, so a caller does
// not have to select it.
void Atom_DrawConnectionBox(SVAtom& atom, VwPort* port, double size, const DPoint& centre) {
    const SVViewTransform* view = atom.View();
    if (!view || !port) return;
    const double x = centre.x, y = centre.y, s = size / 2;
    VwPolygon square;
    for (const DPoint& corner : {DPoint{y - s, x - s}, DPoint{y - s, x + s}, DPoint{y + s, x + s},
                                 DPoint{y + s, x - s}, DPoint{y - s, x - s}})
        square.points.push_back(DPoint{double(View_DocToPixelY(*view, corner.y)), double(View_DocToPixelX(*view, corner.x))});
    Port_SelectColor(port, atom.colorIndex, atom.IsHighlighted());
    Port_PaintPoly(port, &square);
}

// Mode 0 draws on every kind of output; other modes are skipped in black and white. In colour,
// mode 1 uses a fixed colour index and the rest use the atom's own colour.
void Atom_DrawAttachmentNumber(SVAtom& atom, VwPort* port, const DPoint& centre, int32_t number, int32_t mode) {
    if (!Drawing_Preferences().showAttachmentRankIndicators || !port || !atom.GetDrawing()) return;
    const bool blackAndWhite = BlackAndWhiteOutput() > 0;
    if (blackAndWhite && mode != 0) return;
    const std::string text = std::to_string(number);
    // The label font of the atom, two size steps below its label size (the size of script
    // characters), in pixels.
    const SVViewTransform* view = atom.View();
    const double size = std::trunc(static_cast<double>(
        Text_ScriptSize(static_cast<int32_t>(Setting(atom, SVSettingId::LabelSize)), Drawing_ScreenScale())));
    const int32_t pixels = std::max(1, view ? View_RoundToPixels(size, view->scale) : static_cast<int32_t>(size));
    // The port's font is shared with other drawing code, so it is noted here and put back after
    // the text is drawn.
    const int16_t savedFont = Port_GetFontNumber(port);
    const double savedSize = Port_GetTextSize(port);
    const uint8_t savedFace = Port_GetTextFace(port);
    Port_SetFont(port, static_cast<int16_t>(atom.GetSetting(SVSettingId::LabelFont).intValue), pixels,
                 static_cast<uint8_t>(atom.GetSetting(SVSettingId::LabelFace).intValue));
    // Measured after the font is set, since both sizes depend on it.
    const int32_t width = Port_StringWidth(port, text);
    const int32_t capHeight = static_cast<int32_t>(Port_GetFontCapHeight(port));
    Drawing_MoveToDoc(*atom.GetDrawing(), port, centre.x, centre.y);
    // Moves from the centre to the start of the baseline. A text 7 wide with capitals 9 high
    // starts 3 pixels to the left and 4 down, so it is centred by its capital height.
    port->Move(-(width / 2), capHeight / 2);
    if (!blackAndWhite) {
        if (mode == 1)
            port->SetForeIndex(2);
        else
            Port_SelectColor(port, atom.colorIndex, atom.IsHighlighted());
    }
    port->DrawString(text.c_str(), static_cast<int32_t>(text.size()));
    Port_SetFont(port, savedFont, savedSize, savedFace);
}

bool Atom_ShowsSelf(const SVAtom& atom) { return atom.IsVisible() && HasMark(atom); }

// The tests only add reasons to answer true: a node of type 16 with the rank indicators switched
// off can still have label text, a map number or something the base reports.
bool Atom_ShowsAttached(const SVAtom& atom) {
    if (!atom.IsVisible()) return false;
    if (atom.nodeType == 16 && Drawing_Preferences().showAttachmentRankIndicators) return true;
    if (SVAtom::HasLabelText(&atom)) return true;
    // The service may not be installed, so it is tested before it is called.
    if (auto shows = Drawing_Services().showsMapNumber; shows && shows(atom)) return true;
    return Object_BaseShowsAttached(&atom);
}

// Visibility is tested here because DrawMark does not do it, which lets Atom_EraseFromPort use
// DrawMark for an atom that is hidden already. A coloured atom resets the foreground to index 0,
// so that its colour does not carry over to the next object.
void Atom_DrawToPort(SVAtom& atom, VwPort* port, int32_t) {
    if (!atom.IsVisible() || !port) return;
    Port_SelectColor(port, atom.colorIndex, atom.IsHighlighted());
    DrawMark(atom, port);
    if (atom.colorIndex != 0) port->SetForeIndex(0);
}

// A node of type 16 shows its number in place of its label, and the numbering is built anew from
// the drawing on each call. Attached objects and the map number follow for every node type.
void Atom_DrawAttachedToPort(SVAtom& atom, VwPort* port, int32_t mask) {
    if (atom.nodeType == 16) {
        Atom_DrawAttachmentNumber(atom, port, atom.position, AttachmentNumbering(atom.GetDrawing()).NumberOf(&atom), 1);
    } else if (SVObject* label = atom.LabelObject()) {
        label->DrawAttachedToPort(port, mask);
    }
    Object_BaseDrawAttachedToPort(&atom, port, mask);
    if (auto draw = Drawing_Services().drawMapNumber) draw(atom, port);
}

// Erases by drawing the same mark again in the clearing pen mode, so it has to run while position,
// scale and settings are still those of the last drawing. An atom without a mark erases its label
// instead.
void Atom_EraseFromPort(SVAtom& atom, VwPort* port) {
    if (!port) return;
    VwSavedPortState saved(port);
    Port_PenMode(port, kBitClear);
    if (HasMark(atom))
        DrawMark(atom, port);
    else if (SVObject* label = atom.LabelObject())
        label->Erase(port);
    // Restored before the attached objects are erased, so they start from the caller's port state
    // and not from the clearing mode.
    saved.Restore();
    // Loops over a copy of the set, so the loop stays valid even if erasing an object changes what
    // is attached to the atom.
    for (SVObject* attached : SVObjectSet(atom.Attached())) Object_EraseFromPort(attached, port);
}

