/*
 * Keeps a small text or a typed value attached to a target object and in step with it. Most
 * methods first ask whether the tag has characters: with them it behaves as text, without them it
 * takes its target's position and cannot be drawn or picked. Moves, turns and flips rewrite the
 * placement relative to the target, and each such change posts an undo record before touching a
 * field. Tags that show a property of an atom or bond also write back to it when they are deleted
 * or numbered.
 */
#include "graphics/SVObjectTag.h"

#include <cmath>
#include <memory>

#include "document/PropertyChanges.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "graphics/AtomNumbers.h"
#include "graphics/TagUndo.h"

SVObjectTag::SVObjectTag(SVDrawing* drawing, const std::string& kind) : SVText(drawing), kind_(kind) {}

// The value goes into the typed field and not into the characters, so the setter gives the tag
// nothing to show. The caller receives a plain pointer and must attach or delete the tag.
SVObjectTag* SVObjectTag::MakeStringTag(SVDrawing* drawing, const std::string& kind, const std::string& value) {
    auto* tag = new SVObjectTag(drawing, kind);
    tag->SetString(value);
    tag->ApplyVisibility(false);
    return tag;
}

// The setters leave the fields of the other types as they were; only the type tells which one
// counts.
void SVObjectTag::SetDouble(double value) {
    tagType_ = kTypeDouble;
    doubleValue_ = value;
}

void SVObjectTag::SetInteger(int32_t value) {
    tagType_ = kTypeInteger;
    integerValue_ = value;
}

void SVObjectTag::SetString(const std::string& value) {
    tagType_ = kTypeString;
    stringValue_ = value;
}

// Null, and attached objects that are not of this class, give null.
SVObjectTag* SVObjectTag::Of(SVObject* object) {
    return object && object->AsTag() ? dynamic_cast<SVObjectTag*>(object) : nullptr;
}

std::string SVObjectTag::ValueText(const SVObject* tag) {
    const auto* t = dynamic_cast<const SVObjectTag*>(tag);
    return t && t->tagType_ == kTypeString ? t->stringValue_ : std::string();
}

bool SVObjectTag::ValuesEqual(const SVObjectTag& other) const {
    if (tagType_ != other.tagType_) return false;
    switch (tagType_) {
    case kTypeDouble: return doubleValue_ == other.doubleValue_;
    case kTypeInteger: return integerValue_ == other.integerValue_;
    case kTypeString: return stringValue_ == other.stringValue_;
    default: return false;
    }
}

// ValuesEqual refuses tags without a type, so two such tags are compared by their characters. A
// typed tag never equals an untyped one.
bool SVObjectTag::EqualsTag(const SVAttachedTag& other) const {
    if (kind_ != other.TagKind()) return false;
    const auto* tag = dynamic_cast<const SVObjectTag*>(&other);
    if (!tag) return false;
    if (tagType_ != kTypeNone || tag->tagType_ != kTypeNone) return ValuesEqual(*tag);
    return Characters() == tag->Characters();
}

void SVObjectTag::SetPositioning(int32_t type, double angle, const DPoint& offset) {
    positioningType_ = type;
    positioningAngle_ = angle;
    positioningOffset_ = offset;
}

// Call it after the move: it reads the tag's present position. A tag at x 30, y 12 on a target at
// x 20, y 10 gets the offset x 10, y 2.
void SVObjectTag::NoteMoved() {
    if (!owner_) return;
    owner_->InvalidateView();
    // The record is made from the tag as it stands, so it must come before the placement fields
    // change.
    PostUndo(std::make_unique<UndoChangeTag>(*this));
    DPoint at;
    GetPosition(at);
    if (positioningType_ == kPlaceAbsolute) {
        positioningOffset_ = at;
    } else {
        DPoint target;
        owner_->GetPosition(target);
        positioningType_ = kPlaceOffset;
        positioningOffset_ = DPoint{at.y - target.y, at.x - target.x};
    }
    owner_->Invalidate();
    owner_->InvalidateView();
}

namespace {
constexpr double kTagPi = 3.14159265358979323846;
} // namespace

void SVObjectTag::TransformPositioning(const VwTransform& t) {
    if (positioningType_ == kPlaceAngle) {
        const double rotation = std::atan2(t.b, t.a);
        // Without a rotation nothing changes, and no empty undo step is posted.
        if (rotation == 0.0) return;
        PostUndo(std::make_unique<UndoChangeTag>(*this));
        positioningAngle_ += rotation;
    } else if (positioningType_ == kPlaceOffset) {
        double sx = 1.0, sy = 1.0;
        Transform_GetScaleFactors(t, sx, sy);
        // Rounding leaves a pure move or turn with factors a hair off 1; the margin keeps those
        // from posting an undo step.
        if (std::fabs(sx - 1.0) <= 1e-6 && std::fabs(sy - 1.0) <= 1e-6) return;
        PostUndo(std::make_unique<UndoChangeTag>(*this));
        positioningOffset_ = DPoint{positioningOffset_.y * sy, positioningOffset_.x * sx};
    }
}

void SVObjectTag::FlipPositioning(bool vertical) {
    if (positioningType_ != kPlaceAngle && positioningType_ != kPlaceOffset) return;
    PostUndo(std::make_unique<UndoChangeTag>(*this));
    if (positioningType_ == kPlaceAngle)
        positioningAngle_ = vertical ? -positioningAngle_ : kTagPi - positioningAngle_;
    else if (vertical)
        positioningOffset_.y = -positioningOffset_.y;
    else
        positioningOffset_.x = -positioningOffset_.x;
}

void SVObjectTag::FlipTagsOf(SVObject& target, bool vertical) {
    // The loop walks a copy of the set, so a change to the target's set cannot upset it.
    for (SVObject* attached : SVObjectSet(target.Attached()))
        if (SVObjectTag* tag = Of(attached); tag && tag->TagOwner() == &target) tag->FlipPositioning(vertical);
}

namespace {

// No substituent rule, implicit hydrogens allowed, the ring bond count unspecified and no
// unsaturation, reaction or translation marks; the abnormal valence stays.
void ResetAtomQuery(SVAtom& atom) {
    // Recorded before the first assignment, or undo would bring back the reset values.
    atom.PostUndo(std::make_unique<UndoAtomProperties>(&atom));
    atom.substituentMode = 0;
    atom.substituentCount = 0;
    atom.implicitHydrogens = 1;
    atom.ringBondCount = -1;
    atom.unsaturation = 0;
    atom.reactionChange = 0;
    atom.reactionStereo = 0;
    atom.translation = 0;
    atom.MarkChanged();
}

void ResetBondQuery(SVBond& bond) {
    bond.PostUndo(std::make_unique<UndoBondProperties>(&bond));
    bond.topology = 0;
    bond.reactionParticipation = 0;
    bond.MarkChanged();
}

} // namespace

// Only the tag its target lists under this kind may go on; a stray tag of the same kind must not
// clear the target's values.
void SVObjectTag::DeleteWithUndo() {
    SVObject* target = owner_;
    if (!target || target->FindTag(kind_) != this) return;
    // Copied because the tag may be destroyed when it is detached below, and its own field with
    // it.
    const std::string kind = kind_;
    const bool isAtom = target->Kind() == SVObjectKind::Atom, isBond = target->Kind() == SVObjectKind::Bond;
    if (!isAtom && !isBond) return;
    if (!IsDocumentUndoing()) target->InvalidateView();
    Invalidate();
    if (isAtom) {
        auto* atom = static_cast<SVAtom*>(target);
        if (kind == "query") ResetAtomQuery(*atom);
        else if (kind == "stereo") atom->SetSetting(SVSettingId::ShowAtomStereo, SVSettingValue::FromInt(0));
        else if (kind == "number") atom->SetNumberText("");
    } else {
        auto* bond = static_cast<SVBond*>(target);
        if (kind == "query") ResetBondQuery(*bond);
        else if (kind == "stereo") bond->SetSetting(SVSettingId::ShowBondStereo, SVSettingValue::FromInt(0));
    }
    target->InvalidateView();
    // The undo record holds the tag from here on; with recording suspended the tag is destroyed.
    target->AttachTag(kind, nullptr, false);
    // From the detachment on, only the local target may be used, not the tag's members.
    target->Invalidate();
}

// Other tools and tags that are not numbers get -128. The answer is 0 even when there was no
// number to continue from.
OSErr SVObjectTag::Open(int32_t toolType) {
    constexpr int32_t kTextTool = 10;
    if (toolType != kTextTool || !IsTextEditable()) return -128;
    FillNextNumber();
    return 0;
}

void SVObjectTag::FillNextNumber() {
    const LastAtomNumber& last = ObjectTag_LastAtomNumber();
    auto* atom = owner_ && owner_->Kind() == SVObjectKind::Atom ? static_cast<SVAtom*>(owner_) : nullptr;
    if (last.text.empty() || !atom || kind_ != "number") return;
    atom->InvalidateView();
    const std::string next = ObjectTag_NextAtomNumber();
    if (next.empty()) return;
    // A copy, so that the styles do not depend on the shared record while the text is replaced.
    const std::vector<TextStyleRun> runs = last.runs;
    // The text goes in before the runs, so that they apply to the new characters.
    SetText(next);
    if (!runs.empty()) SetStyleRuns(runs);
    if (SVDrawing* drawing = GetDrawing()) drawing->NoteTextStyleStale();
    atom->SetNumberText(Characters());
    atom->Invalidate();
    atom->InvalidateView();
    // Remembered last, so that the next tag clicked counts on from this number and its styles.
    ObjectTag_RememberAtomNumber(*this);
}

void SVObjectTag::Transform(const VwTransform& t) {
    // The placement goes first, so that its undo record catches the tag before the text moves.
    TransformPositioning(t);
    SVText::Transform(t);
}

// A tag whose geometry changes makes its target lay its tags out again.
void SVObjectTag::Invalidate() {
    // Read before the base call, which ends the validity. Passing the change on only from a valid
    // tag to a valid target stops the two from invalidating each other without end.
    const bool wasValid = IsValid();
    SVText::Invalidate();
    if (wasValid && owner_ && owner_->IsValid() && ShowsText()) owner_->Invalidate();
}

// A value tag answers an empty rectangle at its position.
DRect& SVObjectTag::GetBounds(DRect& out) const {
    if (ShowsText()) return SVText::GetBounds(out);
    DPoint p;
    GetPosition(p);
    return out = DRect{p.y, p.x, p.y, p.x};
}

// A value tag has no place of its own: it answers its target's, or the origin without a target.
DPoint& SVObjectTag::GetPosition(DPoint& out) const {
    if (ShowsText()) return SVText::GetPosition(out);
    if (owner_) return owner_->GetPosition(out);
    return out = DPoint{};
}

void SVObjectTag::MoveTo(const DPoint& where) {
    if (ShowsText()) SVText::MoveTo(where);
}

void SVObjectTag::Delete() {
    // The target must let go first, or its set would keep a pointer to a deleted tag.
    if (owner_) owner_->DetachTag(this);
    delete this;
}

bool SVObjectTag::HitTest(const DPoint& where) const {
    return ShowsText() && IsVisible() && SVText::HitTest(where);
}

bool SVObjectTag::VisitHitBoxes(ObjectHighlighter& highlighter) {
    return ShowsText() && SVText::VisitHitBoxes(highlighter);
}

bool SVObjectTag::AcceptsTool(int32_t toolType) const {
    return ShowsText() && SVText::AcceptsTool(toolType);
}

void SVObjectTag::DrawAttachedToPort(VwPort* port, int32_t flag) {
    if (ShowsText() && IsVisible()) DrawToPort(port, flag);
    // Runs even for a hidden tag, so that objects attached to the tag itself are still drawn.
    SVObject::DrawAttachedToPort(port, flag);
}

void SVObjectTag::DrawAttachedToPostScript(PostScriptSink* sink) {
    if (ShowsText() && IsVisible()) DrawToPostScript(sink);
    SVObject::DrawAttachedToPostScript(sink);
}
