// Dispatch of a press in a document window to the current tool.
#include "editing/tools/MouseDown.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "document/Document.h"
#include "document/UndoRecords.h"
#include "document/PropertyChanges.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"
#include "text/SVText.h"
#include "document/UndoRollback.h"
#include "drawing/HitTesting.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowFields.h"
#include "editing/commands/ObjectDeletion.h"
#include "editing/tools/BondClicks.h"
#include "editing/tools/BondDrag.h"
#include "drawing/DragBuffer.h"
#include "editing/tools/ToolPresses.h"
#include "framework/Alert.h"
#include "framework/Port.h"
#include "framework/ToolboxShims.h"
#include "graphics/InnermostDrawing.h"
#include "graphics/SVTable.h"
#include "document/selection/SelectionKinds.h"
#include "app/ToolState.h"
#include "app/DocumentBinding.h"

namespace {

constexpr int32_t kMouseDownBeepTicks = 5;

int16_t& MissCount() {
    static int16_t count = 0;
    return count;
}

// Tells the document's change listeners when the press handling ends, whatever the path.
class DocumentChangeGuard {
public:
    explicit DocumentChangeGuard(Document& document) : document_(document) {}
    ~DocumentChangeGuard() { document_.NotifyChangeListeners(); }
    DocumentChangeGuard(const DocumentChangeGuard&) = delete;
    DocumentChangeGuard& operator=(const DocumentChangeGuard&) = delete;

private:
    Document& document_;
};

// The current tool's name as the main palette gives it, for the message of a failed press.
std::string PressActionName() {
    const MainToolRow* row = Tools_FindMainItem(ToolState().type, ToolState().subtype);
    return row ? row->name : "Tool " + std::to_string(ToolState().type);
}

// Inside the handler of the exception that ended a press: takes back what the press changed and
// recorded (the step open at the press goes with it), has the window repainted over whatever
// feedback the press had drawn, and has the failure reported.
void PressFailed(Document* document, size_t depth) {
    try {
        Undo_RollBack(document, depth);
    } catch (...) {
        // Taking back failed too (memory is short): what is left stays, and is still reported.
    }
    if (VwPort* port = document->Port(); port && port->window) InvalidateRect(port->window, nullptr, FALSE);
    try {
        if (auto report = Tool_PressServices().pressFailed) report(PressActionName());
    } catch (...) {
    }
}

bool IsAttachmentNode(const SVAtom* atom) {
    return atom && (atom->nodeType == NodeType::ConnectionPoint || atom->nodeType == NodeType::AttachmentPoint);
}

// The document window's cross-hair, unless the press services say otherwise.
bool CrossHairShown(const Document& document, Point& centre) {
    if (auto shown = Tool_PressServices().crossHair) return shown(document, centre);
    if (!document.Port() || !document.Port()->window) return false;
    const DocWindowFields* f = Document_WindowFields(&document);
    if (!f || !f->crossHair) return false;
    centre = f->crossHairCentre;
    return true;
}

void EndTextEditing(Document& document) {
    if (auto end = Tool_Services().endTextEditing) end(&document);
}

bool InsideDrawingArea(const Document& document, const DPoint& p) {
    const DRect& a = document.DrawingArea();
    return a.left <= p.x && p.x < a.right && a.top <= p.y && p.y < a.bottom;
}

// What lies under the press, the atom winning over what else is there.
struct Hit {
    SVObject* object = nullptr;
    bool throughGroup = false;
    SVAtom* atom = nullptr;
    SVBond* bond = nullptr;
    SVObject* altGroup = nullptr;
    SVObject* curve = nullptr;
};

Hit HitTest(SVDrawing& drawing, const DPoint& p) {
    Hit hit;
    hit.object = Drawing_FindNextObjectAt(drawing, p, nullptr);
    if (hit.object && hit.object->Kind() == SVObjectKind::Atom) {
        hit.atom = static_cast<SVAtom*>(hit.object);
    } else if (SVObject* atom = Drawing_FindObjectAt(drawing, p, nullptr)) {
        hit.atom = static_cast<SVAtom*>(atom);
        hit.object = atom;
    }
    if (hit.object && hit.object->Kind() == SVObjectKind::Bond) hit.bond = static_cast<SVBond*>(hit.object);
    if (hit.object && hit.object->Kind() == SVObjectKind::Curve) hit.curve = hit.object;
    if (auto* text = dynamic_cast<SVText*>(hit.object); text && text->IsAltGroup()) hit.altGroup = hit.object;
    return hit;
}

bool LabelAtAtom(SVAtom& atom, const DPoint& p, bool lastTyped) {
    auto edit = Tool_PressServices().editAtomLabel;
    return edit && edit(atom, p, lastTyped);
}

void AtomMarkingTool(Document& document, SVAtom* atom) {
    if (!atom || IsAttachmentNode(atom)) {
        Tool_Miss(kAlertClickAtom);
        return;
    }
    MissCount() = 0;
    document.ClearNewSelection();
    atom->SetNodeType(ToolState().subtype);
    atom->BringToFront();
    atom->InvalidateNeighbours();
    document.AddToNewSelection(atom);
    atom->MarkChanged();
}

void BondTool(SVDrawing& drawing, const DPoint& p, const Hit& hit, int32_t clickCount, bool stillDown, bool shift,
              bool option, bool control) {
    if (clickCount != 0 && hit.bond && !hit.atom) {
        bool covered = false;
        for (SVBond* other : hit.bond->crossings)
            covered = covered || SVObject::GetSerial(other) > SVObject::GetSerial(hit.bond);
        if (covered) {
            Tool_RaiseBond(hit.bond);
            Tool_ResetBondClickCount();
        } else {
            Tool_ClickBond(hit.bond, p);
        }
        return;
    }
    if (shift && hit.atom) {
        Tool_DragAtom(&drawing, hit.atom, p);
        drawing.InvalidateLabelCaches();
        Tool_ResetBondClickCount();
        return;
    }
    if (shift) {
        Tool_BondDrag(&drawing, p, hit.atom, hit.bond, shift, option, control, stillDown);
        return;
    }
    if (hit.atom && hit.atom->nodeType == NodeType::ConnectionPoint) {
        Tool_Miss(kAlertClickAtom);
        return;
    }
    Tool_BondDrag(&drawing, p, hit.atom, hit.bond, shift, option, control, stillDown);
    drawing.InvalidateLabelCaches();
}

void Eraser(SVDrawing& drawing, const Hit& hit, int32_t clickCount) {
    SVObject* object = hit.object;
    if (!object) {
        Tool_Miss(kAlertClickObject);
        return;
    }
    SVObject* container = clickCount != 0 ? object->GetGroup(true) : nullptr;
    if (!container) container = object->GetFlaggedGroup();
    if (container) {
        SVObjectSet members;
        SVGroupLikeThing::CollectMembers(container, members);
        SvSetSelection selection(object->GetDrawing(), false, members);
        Selection_DeleteMembers(selection, 1);
        return;
    }
    if (hit.throughGroup) {
        // A tag that an object carries leaves its owner into the undo record, which gives it
        // back; other objects reached this way are deleted as they delete themselves.
        SVAttachedTag* tag = object->AsTag();
        if (SVObject* owner = tag ? tag->TagOwner() : nullptr) {
            const std::string kind = tag->TagKind();
            if (owner->FindTag(kind) == object) {
                owner->PostUndo(std::make_unique<UndoAssignTag>(owner, kind));
                return;
            }
        }
        object->Delete();
        return;
    }
    Object_DeleteOrReduce(object, false, true);
    drawing.InvalidateLabelCaches();
}

void FreeSiteTool(SVAtom* atom, bool option) {
    if (!atom) {
        Tool_Miss(kAlertClickAtom);
        return;
    }
    MissCount() = 0;
    Tool_ChangeFreeSites(*atom, option);
}

void TextTool(SVDrawing& drawing, const DPoint& p, const Hit& hit, const Point& where, int32_t clickCount,
              bool stillDown, bool shift) {
    if (hit.atom && hit.atom->nodeType == NodeType::AttachmentPoint) return;
    if (hit.throughGroup) return;
    if (clickCount != 0 && hit.atom && LabelAtAtom(*hit.atom, p, true)) return;
    if (hit.altGroup) {
        Tool_AltGroupPress(&drawing, p, hit.altGroup, shift, stillDown);
        return;
    }
    auto press = Tool_PressServices().textPress;
    if (!press) return;
    const bool newText = press(drawing, p, clickCount, shift);
    // The same press places the caret in the new text. It goes to the text once, not through
    // the whole dispatch again, so that a press outside the new text's frame cannot start
    // caption after caption.
    if (newText && stillDown)
        if (auto inText = Tool_PressServices().pressInEditedText) inText(drawing, where, clickCount, shift);
}

} // namespace

bool Tool_WorksInCells(int32_t toolType) {
    return toolType != TypeToolLasso && toolType != TypeToolTable && toolType != TypeToolPopup;
}

SVDrawing* Tool_PressDrawing(SVDrawing& drawing, Point where, int32_t toolType, DPoint& point) {
    const SVViewTransform& view = *drawing.View();
    point = DPoint{View_PixelToDocY(view, where.v), View_PixelToDocX(view, where.h)};
    if (!Tool_WorksInCells(toolType)) return &drawing;
    const auto* table = static_cast<const SVTable*>(Drawing_FindTableAt(drawing, point));
    if (table && table->IsSelectedCellAt(where)) return &drawing;
    return Drawing_FindInnermostAt(drawing, where, point);
}

int16_t Tool_MissCount() { return MissCount(); }
void Tool_SetMissCount(int16_t count) { MissCount() = count; }

void Tool_Miss(int16_t message) {
    if (MissCount() < INT16_MAX) ++MissCount();
    if (MissCount() <= 2)
        Sound_SysBeep(kMouseDownBeepTicks);
    else
        Alert_ShowString(1, message, "", "", "", "");
}

int32_t Tool_PenWidthPixels(double lineWidth, double scale) {
    return std::max(Drag_LineWidthPixels(lineWidth, scale), 1);
}

void Tool_ChangeFreeSites(SVAtom& atom, bool lower, int32_t siteKind) {
    const int32_t kind = atom.substituentMode;
    const int8_t count = atom.substituentCount;
    if (lower)
        atom.DecrementCount(siteKind);
    else
        atom.IncrementCount(siteKind);
    if (kind == atom.substituentMode && count == atom.substituentCount) return;
    // Only a change is recorded: an unchanged atom leaves no empty undo step. The record takes
    // the values before the change.
    const int32_t newKind = atom.substituentMode;
    const int8_t newCount = atom.substituentCount;
    atom.substituentMode = kind;
    atom.substituentCount = count;
    atom.PostUndo(std::make_unique<UndoAtomProperties>(&atom));
    atom.RefreshLabel();
    atom.substituentMode = newKind;
    atom.substituentCount = newCount;
    atom.MarkChanged();
    atom.RefreshLabel();
}

void Tool_MouseDown(Document* document, Point where, int32_t clickCount, bool stillDown, bool shift, bool option,
                    bool control) {
    if (!document) return;
    const PressServices& services = Tool_PressServices();
    if (services.viewOnly && services.viewOnly(*document)) return;
    if (services.cancelPress && ToolState().type != TypeToolLasso && services.cancelPress(*document, clickCount)) return;
    DocumentChangeGuard guard(*document);
    const size_t depth = document->UndoDepth();
    try {
        SVDrawing* page = document->CurrentDrawing();
        if (!page) return;
        const int32_t type = ToolState().type;
        DPoint p;
        SVDrawing* drawing = Tool_PressDrawing(*page, where, type, p);
        const SVViewTransform& view = *drawing->View();
        if (VwPort* port = document->Port()) {
            document->ClipToDrawingArea();
            Port_PenNormal(port);
            port->PenSize(Tool_PenWidthPixels(drawing->Setting(SVSettingId::LineWidth).doubleValue, view.scale));
        }
        Point centre;
        const int16_t tolerance = SVObject::PickTolerance();
        if (CrossHairShown(*document, centre) && std::abs(where.h - centre.h) < tolerance &&
            std::abs(where.v - centre.v) < tolerance) {
            Tool_DragCrossHair(drawing, where);
            return;
        }
        if (document->ActiveText() && services.pressInEditedText &&
            services.pressInEditedText(*drawing, where, clickCount, shift)) {
            drawing->InvalidateLabelCaches();
            return;
        }
        if (type == TypeToolLasso) {
            EndTextEditing(*document);
            Tool_SelectionPress(drawing, where, clickCount, stillDown, shift, option, control);
            drawing->InvalidateLabelCaches();
            return;
        }
        if (!(services.confirmEditable ? services.confirmEditable(*document) : Document_CanChange(document))) return;
        EndTextEditing(*document);
        // The drawing area is the page's: a press in a cell is judged by where it is on the page.
        if (!InsideDrawingArea(*document, DPoint{View_PixelToDocY(*page->View(), where.v),
                                                 View_PixelToDocX(*page->View(), where.h)})) {
            Sound_SysBeep(kMouseDownBeepTicks);
            return;
        }
        // A click of the text tool on a tag is the tag's: a number tag takes the next number.
        if (type == TypeToolText)
            if (SVObject* tag = Drawing_FindAttachedAt(*drawing, p); tag && tag->Open(type) == 0) return;
        Hit hit = HitTest(*drawing, p);
        // The eraser also reaches what an object carries (a tag, a shown descriptor) when no
        // object of the drawing itself lies under the press. (The text tool has asked the tag
        // already, above.)
        if (!hit.object && type == TypeToolDelete)
            if (SVObject* carried = Drawing_FindAttachedAt(*drawing, p)) {
                hit.object = carried;
                hit.throughGroup = true;
            }
        if (hit.object && clickCount != 0 && hit.object->Open(type) == 0) {
            Tool_ResetBondClickCount();
            return;
        }
        const bool structureTool =
            type == TypeToolBond || type == TypeToolChain || type == TypeToolRing || type == TypeToolTemplate;
        if (structureTool && clickCount != 0 && hit.atom && !IsAttachmentNode(hit.atom)) {
            if (!LabelAtAtom(*hit.atom, p, clickCount == 2) && clickCount == 2) Sound_SysBeep(kMouseDownBeepTicks);
            Tool_ResetBondClickCount();
            return;
        }
        if (type != TypeToolBond) Tool_ResetBondClickCount();
        switch (type) {
        case TypeToolArrow:
            Tool_ArrowPress(drawing, p, hit.object && hit.object->Kind() == SVObjectKind::Graphic ? hit.object : nullptr,
                            shift);
            drawing->InvalidateLabelCaches();
            break;
        case TypeToolAtom:
            AtomMarkingTool(*document, hit.atom);
            break;
        case TypeToolBond:
            BondTool(*drawing, p, hit, clickCount, stillDown, shift, option, control);
            break;
        case TypeToolChain:
        case TypeToolRing:
        case TypeToolTemplate:
            Tool_BondDrag(drawing, p, hit.atom, hit.bond, shift, option, control, stillDown);
            drawing->InvalidateLabelCaches();
            break;
        case TypeToolDelete:
            Eraser(*drawing, hit, clickCount);
            break;
        case TypeToolSpline:
            Tool_PenPress(drawing, p, hit.curve, shift, option, stillDown);
            if (clickCount != 0)
                if (auto end = Tool_Services().endCurveEditing) end(document);
            break;
        case TypeToolText:
            TextTool(*drawing, p, hit, where, clickCount, stillDown, shift);
            break;
        case TypeToolAltGroup:
            Tool_AltGroupPress(drawing, p, hit.altGroup, shift, stillDown);
            break;
        case TypeToolRxnMap:
            if (hit.atom && hit.atom->nodeType != NodeType::ConnectionPoint) {
                if (services.mappingPress) services.mappingPress(*document, where, *hit.atom);
            } else {
                Tool_Miss(kAlertClickAtom);
            }
            break;
        case TypeToolFreeSite:
            FreeSiteTool(hit.atom, option);
            break;
        case TypeToolTable:
            if (services.tablePress) services.tablePress(*drawing, p, shift);
            break;
        default:
            Sound_SysBeep(kMouseDownBeepTicks);
            break;
        }
    } catch (...) {
        // Nothing crosses the window procedure; the guard still tells the listeners.
        PressFailed(document, depth);
    }
}
