// The mirror operation of each object kind.
#include "editing/commands/FlipObjects.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "document/Document.h"
#include "text/SVAltGroup.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/StereoOrdering.h"
#include "document/UndoRecords.h"
#include "graphics/SVArrow.h"
#include "graphics/SVObjectTag.h"
#include "graphics/SVSpline.h"
#include "graphics/SVTable.h"
#include "text/LabelParser.h"
#include "text/SVText.h"

namespace {

constexpr double kFlipPi = 3.14159265358979323846;
constexpr int32_t kAlignLeft = 7, kAlignRight = 9;
constexpr int32_t kJustifyLeft = 0, kJustifyRight = -1;
constexpr int32_t kUndoResizeAltGroup = 205;

// Graphic codes a mirror exchanges: arcs with heads turning the other way, straight arrows.
constexpr int32_t kGraphicPairs[][2] = {{6, 12},  {7, 13},  {8, 14},  {9, 15},  {27, 31}, {28, 32},
                                        {29, 33}, {30, 34}, {21, 24}, {22, 25}, {23, 26}};
// Straight brackets exchange their two points instead.
constexpr int32_t kStraightBrackets[] = {61, 74, 125};

int32_t PartnerCode(int32_t code) {
    for (const auto& pair : kGraphicPairs) {
        if (pair[0] == code) return pair[1];
        if (pair[1] == code) return pair[0];
    }
    return -1;
}

bool IsStraightBracket(int32_t code) {
    for (int32_t c : kStraightBrackets)
        if (c == code) return true;
    return false;
}

Document* DocumentOf(const SVObject* object) { return object->GetDocument(); }

DPoint Mirrored(const DPoint& p, bool vertical, double sum) {
    return vertical ? DPoint{sum - p.y, p.x} : DPoint{p.y, sum - p.x};
}

void InvalidateLabelCaches(SVObject* object) {
    if (SVDrawing* drawing = object->GetDrawing()) drawing->InvalidateLabelCaches();
}

// A left or right aligned atom label changes sides with a horizontal flip.
void SwapLabelSides(SVText* text, bool vertical) {
    if (vertical || !text->IsLabel()) return;
    const int32_t a = text->Alignment();
    if (a != kAlignLeft && a != kAlignRight) return;
    text->PostUndo(std::make_unique<UndoFlipText>(text));
    text->SetAlignment(a == kAlignLeft ? kAlignRight : kAlignLeft);
    text->Invalidate();
}

void FlipAtom(SVAtom* atom, bool vertical, double sum) {
    if (auto* label = dynamic_cast<SVText*>(atom->LabelObject())) SwapLabelSides(label, vertical);
    atom->RefreshLabel();
    atom->MoveTo(Mirrored(atom->position, vertical, sum));
    SVObjectTag::FlipTagsOf(*atom, vertical);
}

void FlipBond(SVBond* bond, bool vertical, bool swapStereoBonds) {
    bond->RefreshWithAtoms();
    SVObjectTag::FlipTagsOf(*bond, vertical);
    const int8_t type = bond->displayType;
    if (bond->order == 2 && (type & 0x08) && !(type & 0x02))
        bond->SetTypeAndOrder(static_cast<int8_t>(type ^ 1), 2);
    else if (bond->order == 1 && swapStereoBonds)
        bond->SetTypeAndOrder(Bond_FlipStereoType(type), 1);
    else if (bond->order == 1)
        bond->MarkChanged();
    bond->Invalidate();
}

void FlipCurve(SVSpline* curve, bool vertical, double sum) {
    curve->PostChangeUndo();
    for (DPoint& p : curve->controlPoints) p = Mirrored(p, vertical, sum);
    curve->Invalidate();
    SVObjectTag::FlipTagsOf(*curve, vertical);
}

// A plain arc keeps its sweep on the mirrored side: its start turns back about the centre.
void TurnArcStart(SVArrow* arc) {
    const double r = std::hypot(arc->first.y - arc->second.y, arc->first.x - arc->second.x);
    const double a = std::atan2(arc->first.y - arc->second.y, arc->first.x - arc->second.x) -
                     arc->GetArcSweep() * kFlipPi / 180.0;
    arc->SetPoints(DPoint{arc->second.y + r * std::sin(a), arc->second.x + r * std::cos(a)}, arc->second);
}

void FlipGraphic(SVArrow* graphic, bool vertical, double sum) {
    graphic->Invalidate();
    graphic->PostUndo(std::make_unique<UndoMoveArrow>(graphic, graphic->first, graphic->second));
    graphic->PostUndo(std::make_unique<UndoChangeArrowType>(graphic, graphic->code));
    graphic->SetPoints(Mirrored(graphic->first, vertical, sum), Mirrored(graphic->second, vertical, sum));
    graphic->Invalidate();
    const uint32_t flags = graphic->Flags();
    if (const int32_t partner = PartnerCode(graphic->code); partner >= 0) {
        graphic->SetCode(partner);
    } else if (IsStraightBracket(graphic->code)) {
        graphic->SetPoints(DPoint(graphic->second), DPoint(graphic->first));
        graphic->MarkChanged();
    } else if ((flags & GraphicFlag::SweepClass) && !(flags & GraphicFlag::HeadClass)) {
        TurnArcStart(graphic);
    }
    InvalidateLabelCaches(graphic);
    SVObjectTag::FlipTagsOf(*graphic, vertical);
}

// Pictures and spectra move to their mirrored place; their content stays as it is.
void FlipPictureLike(SVObject* object, bool vertical, double sum) {
    DRect b;
    object->GetBounds(b);
    const double dx = vertical ? 0.0 : sum - b.right - b.left;
    const double dy = vertical ? sum - b.bottom - b.top : 0.0;
    DPoint at;
    object->GetPosition(at);
    object->MoveTo(DPoint{at.y + dy, at.x + dx});
    SVObjectTag::FlipTagsOf(*object, vertical);
}

// A caption justified left becomes justified right and back.
void MirrorJustification(SVText* text) {
    const int32_t low = text->GetSetting(SVSettingId::CaptionJustification).intValue & 0xFF;
    if (low == 0) text->SetJustificationSetting(kJustifyRight);
    else if (low == 0xFF) text->SetJustificationSetting(kJustifyLeft);
}

void FlipText(SVText* text, bool vertical, double sum, bool swapStereoBonds) {
    SwapLabelSides(text, vertical);
    text->PostUndo(std::make_unique<UndoMoveObject>(text));
    double dx = 0.0, dy = 0.0;
    if (vertical) {
        DRect b;
        text->GetBounds(b);
        dy = sum - (b.top + b.bottom);
    } else {
        dx = sum - 2 * text->Position().x;
    }
    text->OffsetBy(dx, dy);
    if (LabelParser* parser = text->GetLabelParser()) parser->Flip(vertical, sum, swapStereoBonds);
    if (!text->IsLabel() && !vertical) MirrorJustification(text);
    text->Invalidate();
    InvalidateLabelCaches(text);
    SVObjectTag::FlipTagsOf(*text, vertical);
}

// An alternative group moves to its mirrored place, its frame and caption unmirrored: across
// the middle of frame and caption horizontally, of the frame's height from the group's top
// vertically.
void FlipAltGroup(SVAltGroup* group, bool vertical, double sum) {
    SwapLabelSides(group, vertical);
    group->PostResizeUndo(kUndoResizeAltGroup);
    const DRect& frame = group->ContentBox();
    if (vertical) {
        DRect b;
        group->GetBounds(b);
        group->OffsetBy(0.0, sum - 2 * (b.top + (frame.bottom - frame.top) / 2));
    } else {
        const double right = std::max(frame.right, group->TitleBox().right);
        group->OffsetBy(sum - 2 * (frame.left + (right - frame.left) / 2), 0.0);
    }
    group->Invalidate();
    SVObjectTag::FlipTagsOf(*group, vertical);
}

} // namespace

// Dashed and hollow wedged bonds have no mirror partner and stay: a table that turned hollow
// wedges into dashes and dashes into hollow wedges would change a hollow wedge's direction after
// two flips, and make a plain dash a stereo bond.
int8_t Bond_FlipStereoType(int8_t type) {
    return type >= 3 && type <= 8 ? static_cast<int8_t>(BondType_Toggle(type)) : type;
}

void Object_Flip(SVObject* object, bool vertical, double mirrorSum, bool swapStereoBonds) {
    if (!object) return;
    switch (object->Kind()) {
    case SVObjectKind::Atom: FlipAtom(static_cast<SVAtom*>(object), vertical, mirrorSum); break;
    case SVObjectKind::Bond: FlipBond(static_cast<SVBond*>(object), vertical, swapStereoBonds); break;
    case SVObjectKind::Curve:
        if (auto* curve = dynamic_cast<SVSpline*>(object)) FlipCurve(curve, vertical, mirrorSum);
        break;
    case SVObjectKind::Graphic:
        if (auto* graphic = dynamic_cast<SVArrow*>(object)) FlipGraphic(graphic, vertical, mirrorSum);
        break;
    case SVObjectKind::PictureLike: FlipPictureLike(object, vertical, mirrorSum); break;
    case SVObjectKind::Table: static_cast<SVTable*>(object)->Flip(!vertical); break; // stays in place
    default:
        if (auto* group = dynamic_cast<SVAltGroup*>(object)) FlipAltGroup(group, vertical, mirrorSum);
        else if (auto* text = dynamic_cast<SVText*>(object)) FlipText(text, vertical, mirrorSum, swapStereoBonds);
        break;
    }
}

UndoFlipText::UndoFlipText(SVText* text)
    : UndoCommand(DocumentOf(text), UndoCode::Flip), text_(text), alignment_(text->Alignment()) {}

void UndoFlipText::Undo() {
    Post(std::make_unique<UndoFlipText>(text_));
    text_->SetAlignment(alignment_);
    text_->Invalidate();
}
