// The drawing-aid commands: cross-hair, rulers, chemical warnings, Fixed Lengths and Fixed Angles.
#include "shell/DrawingAidCommands.h"

#include <cmath>
#include <vector>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "drawing/Rulers.h"
#include "drawing/WindowFields.h"
#include "framework/Event.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "document/selection/SvSelection.h"
#include "graphics/TransformSelection.h"
#include "settings/Preferences.h"
#include "app/CommandRegistry.h"
#include "shell/DocWindow.h"
#include "shell/Menus.h"
#include "framework/CommandIds.h"

namespace {


void CheckCommand(CommandId command, bool checked) {
    if (Menu* menu = Menu_FindByCommand(command)) Menu_CheckItem(menu, command, checked);
}

// The cross-hair and the warning marks are drawn with the objects into the offscreen image, which
// is made again for the next paint (the document itself is unchanged).
void InvalidateDrawingArea(Document& document) {
    // Invalidating alone would paint the old offscreen image again, without the changed marks.
    document.DropOffscreenPort();
    if (VwPort* port = document.Port()) Port_InvalRect(port, Document_DrawingAreaRect(document));
}

// The atoms and bonds that go with the bond's second atom while its first atom stays.
SVObjectSet SecondSide(SVBond& bond) {
    // Walks the bonds outwards from the second atom, leaving out the given bond and stopping at
    // its first atom. In a triangle A-B-C with the bond A-B, the set holds B, C and the bond B-C;
    // A and both its bonds stay out, so the length of C-A changes when the set moves.
    SVObjectSet side;
    std::vector<SVAtom*> pending{bond.atom2};
    side.insert(bond.atom2);
    while (!pending.empty()) {
        SVAtom* atom = pending.back();
        pending.pop_back();
        for (SVBond* next : atom->bonds) {
            if (next == &bond) continue;
            SVAtom* other = next->OtherAtom(atom);
            if (other == bond.atom1) continue;
            side.insert(next);
            // An atom is queued only the first time it enters the set, which is what ends the walk
            // in a ring. A bond without a far atom still joins the set.
            if (other && side.insert(other).second) pending.push_back(other);
        }
    }
    return side;
}

void NormalizeBond(SVBond& bond) {
    if (!bond.atom1 || !bond.atom2) return;
    // The ends are brought up to date first, because the length is measured between them and not
    // between the atoms.
    bond.Recompute();
    const double drawn = std::hypot(bond.end2.x - bond.end1.x, bond.end2.y - bond.end1.y);
    const double wanted = bond.GetSetting(SVSettingId::BondLength).doubleValue;
    if (drawn == wanted) return;
    const DPoint a = bond.atom1->position, b = bond.atom2->position;
    const double distance = std::hypot(b.x - a.x, b.y - a.y);
    // Atoms on one spot give no direction to move along.
    if (distance == 0.0) return;
    // The drawn line may be shorter than the distance between its atoms, so the difference is
    // added instead of scaling the distance. With atoms at (0,0) and (20,0), 14 drawn and 18
    // wanted, k is 4/20 = 0.2 and the second side moves by (4,0). A line that is too long gives a
    // negative k and moves it closer.
    const double k = (wanted - drawn) / distance;
    VwTransform shift{};
    Transform_Translate(shift, (b.x - a.x) * k, (b.y - a.y) * k);
    Objects_TransformSet(shift, SecondSide(bond));
}

void CrosshairCallback(Document* document) {
    Cmd_ToggleCrosshair(document);
}
void RulersCallback(Document* document) {
    Cmd_ToggleRulers(document);
}

} // namespace

void Cmd_ToggleCrosshair(Document* document) {
    if (!document) return;
    DocWindowFields* fields = Document_WindowFields(document);
    const Rect area = Document_DrawingAreaRect(*document);
    fields->crossHair = !fields->crossHair;
    // Switching on always starts from the middle of the drawing area, vertical coordinate first:
    // top 0, bottom 400, left 20 and right 620 give (200, 320).
    if (fields->crossHair) fields->crossHairCentre = Point{(area.top + area.bottom) / 2, (area.left + area.right) / 2};
    InvalidateDrawingArea(*document);
}

void Cmd_ToggleRulers(Document* document) {
    if (!document || !document->Port()) return;
    DocWindowFields* fields = Document_WindowFields(document);
    // The whole port is invalidated, since the ruler bands shift the drawing area itself.
    Port_InvalAll(document->Port());
    fields->rulers = !fields->rulers;
    if (fields->rulers) Document_TrackCrossHair(*document, -1, -1);
    // The drawing rectangle gains or loses the ruler bands; the scroll bars and the origin follow.
    DocWindow_Relayout(document);
}

void Cmd_ToggleChemicalWarnings() {
    AppPreferences& prefs = Prefs_App();
    prefs.showChemicalWarnings = prefs.showChemicalWarnings ? 0 : 1;
    CheckCommand(kCmdChemicalWarnings, prefs.showChemicalWarnings != 0);
    // The preference belongs to the application, so the windows of all open documents are
    // considered. Only visible document windows with something in a drawing's check list are
    // painted again; the others would look the same.
    for (Document* document = Document_First(); document; document = document->Next()) {
        VwPort* port = document->Port();
        if (!port || port->windowKind != kWindowDocument || !port->window || !IsWindowVisible(port->window)) continue;
        bool warned = false;
        for (const auto& drawing : document->Drawings())
            warned = warned || !drawing->CheckList().empty();
        if (warned) InvalidateDrawingArea(*document);
    }
}

void Cmd_ToggleFixedLengths(SvSelection* selection) {
    // With all three keys held, the command adjusts the selected bonds once and leaves the
    // preference and its check mark alone.
    if (Event_IsKeyDown(kMacShiftKey) && Event_IsKeyDown(kMacOptionKey) && Event_IsKeyDown(kMacControlKey)) {
        Cmd_NormalizeBondLengths(selection);
        return;
    }
    AppPreferences& prefs = Prefs_App();
    prefs.fixedLengths = prefs.fixedLengths ? 0 : 1;
    CheckCommand(kCmdFixedLengths, prefs.fixedLengths != 0);
}

void Cmd_ToggleFixedAngles() {
    AppPreferences& prefs = Prefs_App();
    prefs.fixedAngles = prefs.fixedAngles ? 0 : 1;
    CheckCommand(kCmdFixedAngles, prefs.fixedAngles != 0);
}

void Cmd_NormalizeBondLengths(SvSelection* selection) {
    if (!selection) return;
    // The selection's subsets are asked again for every bond: an earlier bond may have moved it.
    const SVObjectSet bonds = selection->SelectedBonds();
    // The loop runs over its own copy of the set, so asking the selection again does not disturb
    // it. Each bond is measured when its turn comes, after the moves made for earlier ones.
    for (SVObject* object : bonds) {
        if (!selection->SelectedBonds().count(object)) continue;
        NormalizeBond(*static_cast<SVBond*>(object));
    }
}

void DrawingAidCommands_Install() {
    // The flag makes later calls do nothing, so each command gets its handler once.
    static bool done = false;
    if (done) return;
    done = true;
    (new VoidCommandHandlerDoc(kCmdCrosshair, CrosshairCallback))->SetOwned(true);
    (new VoidCommandHandlerDoc(kCmdRulers, RulersCallback))->SetOwned(true);
    (new VoidCommandHandlerVoid(kCmdChemicalWarnings, Cmd_ToggleChemicalWarnings))->SetOwned(true);
    (new VoidCommandHandlerWhichobj(kCmdFixedLengths, Cmd_ToggleFixedLengths))->SetOwned(true);
    (new VoidCommandHandlerVoid(kCmdFixedAngles, Cmd_ToggleFixedAngles))->SetOwned(true);
}
