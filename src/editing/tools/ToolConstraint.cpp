// Constraint of dragged points, atom marks and the bond tool's type and order.
#include "editing/tools/ToolConstraint.h"

#include <cmath>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "document/StereoOrdering.h"
#include "drawing/ViewTransform.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"

namespace {

// Applies the Fixed Lengths and Fixed Angles preferences to dragged points, marks atoms under the
// pointer and decodes the bond tool's subtype. The preferences are reached through a replaceable
// table of functions, so a change made through the setters takes effect at the next
// Geom_ConstrainPoint. ToolConstraintScope uses those same setters to alter them during a drag,
// and so must put them back.
constexpr double kConstraintPi = 3.14159265358979323846;

ToolConstraintPreferences SettingsPreferences() {
    ToolConstraintPreferences p;
    p.fixedLengths = [] { return Prefs_App().fixedLengths != 0; };
    p.fixedAngles = [] { return Prefs_App().fixedAngles != 0; };
    p.setFixedLengths = [](bool on) { Prefs_App().fixedLengths = on ? 1 : 0; };
    p.setFixedAngles = [](bool on) { Prefs_App().fixedAngles = on ? 1 : 0; };
    return p;
}

bool IsHydrogenOrConnection(int32_t nodeType) {
    return nodeType == NodeType::HydrogenDot || nodeType == NodeType::HydrogenDash ||
           nodeType == NodeType::ConnectionPoint;
}

} // namespace

ToolConstraintPreferences& Tool_ConstraintPreferences() {
    static ToolConstraintPreferences preferences = SettingsPreferences();
    return preferences;
}

bool Tool_FixedLengths() {
    // A table entry may be left null; the preference then reads as off, and its setter does
    // nothing.
    auto get = Tool_ConstraintPreferences().fixedLengths;
    return get && get();
}
bool Tool_FixedAngles() {
    auto get = Tool_ConstraintPreferences().fixedAngles;
    return get && get();
}
void Tool_SetFixedLengths(bool on) {
    if (auto set = Tool_ConstraintPreferences().setFixedLengths) set(on);
}
void Tool_SetFixedAngles(bool on) {
    if (auto set = Tool_ConstraintPreferences().setFixedAngles) set(on);
}

ToolConstraintScope::ToolConstraintScope() : lengths_(Tool_FixedLengths()), angles_(Tool_FixedAngles()) {}

ToolConstraintScope::~ToolConstraintScope() { Restore(); }

void ToolConstraintScope::FollowAltKey(bool altDown) {
    if (!altDown) {
        Restore();
        return;
    }
    // Worked out from the saved values, not the current ones, so calling it on every pass of a
    // drag gives the same answer while Alt is held. With lengths on and angles off, both stay off.
    const bool on = !(lengths_ || angles_);
    Tool_SetFixedLengths(on);
    Tool_SetFixedAngles(on);
}

void ToolConstraintScope::Restore() {
    Tool_SetFixedLengths(lengths_);
    Tool_SetFixedAngles(angles_);
}

void Geom_ConstrainPoint(DPoint& point, const DPoint& origin, double length) {
    // A point on the origin has no direction to round.
    if (point.y == origin.y && point.x == origin.x) return;
    double a = std::atan2(point.y - origin.y, point.x - origin.x);
    if (Tool_FixedAngles()) {
        const double step = kConstraintPi / 12;
        // Half a step is added away from zero before truncating, so both signs round alike: 50
        // degrees gives 57.5 / 15 = 3.83, hence 3 steps or 45 degrees, and -50 gives -45.
        const double n = a >= 0 ? std::trunc((a + kConstraintPi / 24) / step) : std::trunc((a - kConstraintPi / 24) / step);
        a = n * step;
    }
    const double r = Tool_FixedLengths() ? length : std::hypot(point.y - origin.y, point.x - origin.x);
    point.x = origin.x + r * std::cos(a);
    point.y = origin.y + r * std::sin(a);
}

Rect Atom_HighlightRect(const SVAtom* atom, int32_t charIndex) {
    const bool labelled = SVAtom::HasLabelText(atom);
    if (!labelled && !IsHydrogenOrConnection(atom->nodeType) && atom->View()) {
        const int32_t t = SVObject::PickTolerance();
        const int32_t v = View_DocToPixelY(*atom->View(), atom->position.y);
        const int32_t h = View_DocToPixelX(*atom->View(), atom->position.x);
        // The extra 1 makes the square symmetric about the atom's pixel: a tolerance of 3 marks 7
        // by 7 pixels.
        return Rect{v - t, h - t, v + t + 1, h + t + 1};
    }
    if (charIndex >= 0 && labelled && atom->View()) {
        Rect r = View_DocRectToPixels(*atom->View(), atom->Label()->CharBox(charIndex));
        return Rect{r.top - 2, r.left - 2, r.bottom + 2, r.right + 2};
    }
    return atom->GetPixelBounds();
}

void Atom_Highlight(const SVAtom* atom, VwPort* port, int32_t charIndex) {
    if (!atom || !port) return;
    const Rect r = Atom_HighlightRect(atom, charIndex);
    // The destructor puts the port's clip back after the inversion.
    struct ClipScope {
        VwSavedClip saved;
        ~ClipScope() { saved.Restore(); }
    } scope{VwSavedClip(port)};
    if (Document* document = atom->GetDocument()) {
        const Rect area = document->GetDrawingAreaInWindow();
        // An empty drawing area is not used as a clip, as it would hide the mark altogether.
        if (area.bottom > area.top && area.right > area.left) Port_ClipRect(port, area);
    }
    Port_HiliteRect(port, r);
}

int32_t Tool_BondDisplayType(bool reversed) {
    const int32_t type = ToolState().subtype & 0xFF;
    return reversed ? BondType_Reverse(type, 1) : type;
}

int32_t Tool_BondOrder() {
    // The cast keeps the subtype's low 16 bits without a sign. 0x1200 gives order 2; 0x0200 has
    // none of the top four bits set and gives 1.
    const int32_t subtype = static_cast<uint16_t>(ToolState().subtype);
    return (subtype & 0xF000) != 0 ? (subtype >> 8) & 0xF : 1;
}
