// Bond tool clicks: new click bonds and the change rules of a clicked bond.
#include "editing/tools/BondClicks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/kvPeriodicTable.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/StereoOrdering.h"
#include "drawing/HitTesting.h"
#include "drawing/ObjectDrawing.h"
#include "editing/tools/PendingUndo.h"
#include "editing/tools/ToolConstraint.h"
#include "framework/Alert.h"
#include "framework/ToolboxShims.h"
#include "app/ToolState.h"

namespace {

// Handles clicks of the bond tool: a click either places a new bond or changes the type and order
// of the bond that was hit. For a new bond, Tool_PlaceClickBond finds or makes the two end atoms
// and Tool_ClickNewBond joins them, placing again if the label was rewritten under the bond. For
// an existing bond, Tool_ClickBond works out a new type and order from the tool's state and the
// bond's present values, and refuses if nothing would change. A shared count of refused clicks
// chooses between a beep and an alert.
constexpr double kBondClickPi = 3.14159265358979323846;
constexpr int16_t kAlertBondTypeNotAppropriate = 607;

// Counts refusals since the last successful change. It lives for the whole program and is shared
// by all documents.
int32_t& NoChangeClicks() {
    static int32_t count = 0;
    return count;
}

SVAtom* AtomAt(SVDrawing* drawing, const DPoint& point) {
    return static_cast<SVAtom*>(Drawing_FindObjectAt(*drawing, point, nullptr));
}

void DrawObject(SVObject* object, VwPort* port) {
    if (!object || !port) return;
    object->Update();
    Object_Render(object, port, nullptr, 0);
}

double Distance2(const DPoint& a, const DPoint& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

bool AreBonded(const SVAtom* a, const SVAtom* b) {
    return std::any_of(a->bonds.begin(), a->bonds.end(), [&](const SVBond* bond) { return bond->OtherAtom(a) == b; });
}

// The element of a labelled atom when its parser reports one group, else 0.
int32_t LabelElement(const SVAtom* atom) {
    SVAtomLabel* label = atom->Label();
    SVLabelParser* parser = label ? label->Parser() : nullptr;
    if (!parser || parser->SingleGroup() != 1) return 0;
    int32_t element = 0, charge = 0, shown = 0;
    parser->GroupValues(element, charge, shown);
    return element;
}

// The atomic numbers of oxygen, sulfur, selenium and tellurium.
bool IsChalcogen(int32_t e) { return e == 8 || e == 16 || e == 34 || e == 52; }

// The dative type (12 or 13) that points from the ligand to the acceptor; 0 to keep the type.
int32_t DativeDirection(const SVAtom* a1, const SVAtom* a2) {
    const bool l1 = SVAtom::HasLabelText(a1), l2 = SVAtom::HasLabelText(a2);
    if (l1 && !l2) return 13;
    if (l2 && !l1) return 12;
    const int32_t e1 = LabelElement(a1), e2 = LabelElement(a2);
    // Gives 0 when both ends or neither pass, which hands the decision to the next test.
    const auto decide = [](bool first, bool second) { return first && !second ? 13 : second && !first ? 12 : 0; };
    if (int32_t t = decide(e1 != 0, e2 != 0)) return t;
    if (int32_t t = decide(Element_IsMetal(e1), Element_IsMetal(e2))) return t;
    if (int32_t t = decide(IsChalcogen(e1), IsChalcogen(e2))) return t;
    if (e1 < e2) return 13;
    if (e2 < e1) return 12;
    return 0;
}

bool NearerToFirst(const SVBond* bond, const DPoint& point) {
    return Distance2(point, bond->atom1->position) < Distance2(point, bond->atom2->position);
}

} // namespace

void Tool_ResetBondClickCount() { NoChangeClicks() = 0; }
int32_t Tool_BondClickCount() { return NoChangeClicks(); }

// Sorts squared lengths, which have the same order as the lengths, and takes one root at the end.
// With an even count the upper middle value is used: 10, 14, 30 and 40 give 30. An atom without
// bonds gives 0.
double Atom_MedianBondLength(const SVAtom* atom) {
    std::vector<double> squares;
    for (const SVBond* bond : atom->bonds)
        if (const SVAtom* other = bond->OtherAtom(atom)) squares.push_back(Distance2(atom->position, other->position));
    if (squares.empty()) return 0.0;
    std::sort(squares.begin(), squares.end());
    return std::sqrt(squares[squares.size() / 2]);
}

// Returns both ends, or an empty place on failure, so callers need to test just the first atom.
// Existing atoms are reused where possible, and the bond itself is not made here.
ClickBondPlace Tool_PlaceClickBond(SVDrawing* drawing, const DPoint& point) {
    ClickBondPlace place;
    if (!drawing || !drawing->GetDocument()) return place;
    Document* document = drawing->GetDocument();
    // Marked before any atom is made, so a failure at either end can roll back all that was added.
    const PendingUndoMark mark = Undo_MarkPending(*document);
    const double bondLength = drawing->Setting(SVSettingId::BondLength).doubleValue;
    SVAtom* first = AtomAt(drawing, point);
    const bool existed = first != nullptr;
    DPoint end;
    if (first) {
        double length = bondLength;
        // Unless lengths are fixed, the new bond matches the typical length of those already at
        // the atom.
        if (!Tool_FixedLengths() && !first->bonds.empty()) length = Atom_MedianBondLength(first);
        // A whole number of units; a length from a document's settings that is not a number or
        // out of range gives 0 or the largest.
        const double whole = length > 0 ? std::min(std::trunc(length), 32767.0) : 0.0;
        first->NextBondPoint(point, static_cast<int16_t>(whole), place.firstChar, end, Tool_BondOrder());
    } else {
        first = drawing->CreateAtom(point, nullptr, -1);
        if (!first) {
            Undo_RollBackPending(*document, mark);
            return place;
        }
        // Half the chain angle is taken from the vertical: 120 degrees gives a slope of 30. With a
        // length of 30 the end lies about 26 to the right and 15 up, y growing downwards.
        const double angle = (90.0 - drawing->Setting(SVSettingId::ChainAngle).doubleValue / 2) * kBondClickPi / 180;
        end = DPoint{point.y - bondLength * std::sin(angle), point.x + bondLength * std::cos(angle)};
    }
    SVAtom* second = AtomAt(drawing, end);
    // An atom already at the end is reused, except when it is the first atom itself or already
    // bonded to it; then a new atom is made there. A first atom made by this click has no bonds,
    // so that check is skipped.
    if (!second || second == first || (existed && AreBonded(first, second))) {
        second = drawing->CreateAtom(end, nullptr, -1);
        place.secondIsNew = second != nullptr;
        if (second && document) document->SetLastToolObject(second);
    } else {
        second->LabelCharAtPoint(end, place.secondChar, nullptr);
        second->RefreshLabel();
    }
    if (!second) {
        // An atom made by this click must not stay behind alone; one that was there before is left
        // in place.
        if (!existed) first->Delete();
        Undo_RollBackPending(*document, mark);
        return ClickBondPlace{};
    }
    first->RefreshLabel();
    place.first = first;
    place.second = second;
    return place;
}

SVBond* Tool_ClickNewBond(SVDrawing* drawing, const DPoint& point) {
    ClickBondPlace place = Tool_PlaceClickBond(drawing, point);
    if (!place.first || place.first->FindBondTo(place.second, place.firstChar, place.secondChar)) return nullptr;
    // Captures place by reference, so the second call below uses the ends found by the second
    // placing.
    const auto create = [&]() {
        return drawing->CreateBond(place.first, place.second, static_cast<int8_t>(Tool_BondOrder()),
                                   static_cast<int8_t>(Tool_BondDisplayType(false)), place.firstChar,
                                   place.secondChar, -1);
    };
    SVBond* bond = create();
    if (!bond) return nullptr;
    SVAtom::ReparseLabel(place.first, nullptr);
    SVAtom::ReparseLabel(place.second, nullptr);
    if (bond->labelIndex1 != place.firstChar && place.first->Label() && bond->labelIndex1 >= 0) {
        // The label was rewritten: place again from the character the bond now meets.
        const DRect box = place.first->Label()->CharBox(bond->labelIndex1);
        const DPoint centre{(box.top + box.bottom) / 2, (box.left + box.right) / 2};
        // The bond goes first: the check on the second atom needs its bond list empty, and the
        // second placing would otherwise count this bond among those at the first atom.
        bond->Delete();
        // The end made for the first try would stay behind as a lone carbon, drawn as nothing.
        if (place.secondIsNew && place.second->bonds.empty()) place.second->Delete();
        place = Tool_PlaceClickBond(drawing, centre);
        if (!place.first) return nullptr;
        bond = create();
        if (!bond) return nullptr;
        SVAtom::ReparseLabel(place.first, nullptr);
        SVAtom::ReparseLabel(place.second, nullptr);
    }
    DrawObject(bond, drawing->Port());
    bond->RefreshWithAtoms();
    return bond;
}

int32_t Bond_CyclePosition(int32_t type, const SVAtom* a1, const SVAtom* a2) {
    // True when x + y of the first atom is less than that of the second, so the cycle's direction
    // depends on how the bond lies on the page.
    const bool f = (a1->position.x - a2->position.x) < (a2->position.y - a1->position.y);
    static constexpr int32_t kNext[4][2] = {{9, 10}, {10, 8}, {8, 9}, {8, 8}};
    // The low two bits step through three positions and bit 8 is always set; the bits in 0x74 are
    // kept. With f true, 8 goes to 10, then 9, then 8; with f false, it goes to 9, then 10, then
    // 8. From 0 the result is 10 or 9.
    return (type & 0x74) | kNext[type & 3][f ? 1 : 0];
}

void Tool_ClickBond(SVBond* bond, const DPoint& point) {
    if (!bond || !bond->atom1 || !bond->atom2) return;
    SVAtom* a1 = bond->atom1;
    SVAtom* a2 = bond->atom2;
    // Read as unsigned, so a type with the top bit set does not turn negative before the masks are
    // applied.
    const int32_t T = static_cast<uint8_t>(bond->displayType);
    const int32_t N = bond->order;
    const int32_t subtype = ToolState().subtype;
    const int32_t toolType = Tool_BondDisplayType(false);
    const int32_t toolReversed = Tool_BondDisplayType(true);
    const int32_t toolOrder = Tool_BondOrder();
    int32_t type = T, order = N;
    bool dative = false;
    if (toolOrder < 2 && subtype >= 14 && subtype <= 17) {
        type = toolType;
        order = toolOrder;
    } else if (toolOrder < 2) {
        dative = true;
        // A second click with the same tool reverses the bond. For any other type the direction
        // comes from the end with fewer bonds, or from the end nearer the click when the counts
        // are equal. If the tool's type is its own reverse, nothing changes here and the unchanged
        // case below raises the order.
        if (N == 1) {
            if (T == toolType) {
                type = toolReversed;
            } else if (T == toolReversed) {
                type = toolType;
            } else if (a1->bonds.size() == a2->bonds.size()) {
                type = NearerToFirst(bond, point) ? toolReversed : toolType;
            } else {
                type = a1->bonds.size() < a2->bonds.size() ? toolReversed : toolType;
            }
        } else if (N == 2) {
            switch (subtype) {
            case 1:
                // A type with bit 4, 16 or 64 first loses those bits; without them the click
                // cycles the position.
                type = (T & (4 | 16 | 64)) ? (T & 0xAB) : Bond_CyclePosition(T, a1, a2);
                break;
            case 2:
                // Bits 4 and 64 take turns, the clicked one clearing its rivals. Type 8 becomes
                // 12, then 72; after that bit 64 stays and further clicks cycle the position.
                if (T & 4)
                    type = (T & 0xCB) | 64;
                else if (T & 64)
                    type = Bond_CyclePosition(T, a1, a2);
                else
                    type = (T & 0xCF) | 4;
                break;
            case 6:
                // Sets bit 16 and clears 4, 32 and 64; once it is set, clicks cycle the position.
                // The next case does the same with bit 32, clearing 4, 16 and 64.
                type = (T & 16) ? Bond_CyclePosition(T, a1, a2) : ((T & 0x9B) | 16);
                break;
            case 9:
                type = (T & 32) ? Bond_CyclePosition(T, a1, a2) : ((T & 0xAB) | 32);
                break;
            case 12:
                order = 1;
                type = NearerToFirst(bond, point) ? BondType_Reverse(12, 1) : 12;
                break;
            default:
                break;
            }
        } else if (N == 3 || N == 4) {
            type = toolType;
            order = toolOrder;
        }
    } else {
        type = toolType;
        order = toolOrder;
        // The mask leaves out bits 1, 2 and 8, so types that differ only in those count as the
        // same. A bond of type 9 under a tool of type 0 therefore cycles its position instead of
        // being reset to 0.
        if (toolOrder == 2 && N == 2 && ((T ^ toolType) & 0xF4) == 0) type = Bond_CyclePosition(T, a1, a2);
    }
    // Applies only when the bond becomes 12 or 13 from some other type. A bond that already has
    // one of them can thus be turned by a click without being forced back.
    if (dative && order == 1 && (type == 12 || type == 13) && T != 12 && T != 13 &&
        (SVAtom::HasLabelText(a1) || SVAtom::HasLabelText(a2))) {
        if (const int32_t direction = DativeDirection(a1, a2)) type = direction;
    }
    // An unchanged single bond becomes double, with 2 mapped to 4, 6 to 16 and other types to 0.
    // Any other unchanged bond is refused.
    if (type == T && order == N) {
        if (N == 1) {
            order = 2;
            type = T == 2 ? 4 : T == 6 ? 16 : 0;
        } else {
            // The count is raised after it is tested, so the first refusal beeps and later ones
            // show the alert until a change or a reset clears it.
            if (NoChangeClicks()++ == 0)
                Sound_SysBeep(2);
            else
                Alert_ShowString(0, kAlertBondTypeNotAppropriate);
            return;
        }
    }
    bond->SetTypeAndOrder(static_cast<int8_t>(type), static_cast<int8_t>(order));
    if (Document* document = bond->GetDocument()) {
        document->ClearNewSelection();
        document->AddToNewSelection(bond);
    }
    NoChangeClicks() = 0;
}

void Tool_RaiseBond(SVBond* bond) {
    if (!bond) return;
    // The bond is raised before its atoms, so they end up in front of it.
    bond->BringToFront();
    if (bond->atom1) bond->atom1->BringToFront();
    if (bond->atom2) bond->atom2->BringToFront();
    bond->MarkChanged();
    VwPort* port = bond->GetDrawing() ? bond->GetDrawing()->Port() : nullptr;
    // Walks a copy of the set, so a change to the crossings during the refresh cannot disturb the
    // loop. Partners whose serial is not above the bond's are skipped; the others are drawn now,
    // and the bond is drawn after them.
    for (SVBond* other : SVBondSet(bond->crossings)) {
        if (SVObject::GetSerial(other) <= SVObject::GetSerial(bond)) continue;
        other->Invalidate();
        DrawObject(other, port);
        other->RefreshWithAtoms();
    }
    bond->Invalidate();
    DrawObject(bond, port);
    bond->RefreshWithAtoms();
}
