// The atom object: construction, its label, its values, invalidation, moving, hit testing,
// tool acceptance, settings and the walks over connected atoms.
#include "document/SVAtom.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "document/AtomGeometry.h"
#include "document/Document.h"
#include "document/ObjectServices.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/PropertyChanges.h"
#include "document/ObjectHighlighter.h"

// Gives a structure's node its drawing behaviour: it holds the label and values, posts undo
// records before it changes them, and marks the affected screen area for redrawing. Bonds link the
// atoms, so invalidation, deletion and the connected walks all start from the atom's bond list.
// When a label exists, bounds, hit testing and settings go to its drawing object first or instead.
// Services from other layers arrive through function-local statics that return references; the
// function pointers among them start null and are tested before use. Setters compare or record the
// old value first, so an undo record must be built before the field is overwritten.
SVLabelServices& Objects_LabelServices() {
    static SVLabelServices services;
    return services;
}

SVToolState& Objects_ToolState() {
    static SVToolState state;
    return state;
}

// Null until a lookup is installed by assigning through the returned reference.
GraphicTypeFlags& Objects_GraphicTypeFlags() {
    static GraphicTypeFlags flags = nullptr;
    return flags;
}

// Without an installed lookup, or with a type outside 0 to 128, the answer is 0, so a caller
// testing a flag bit simply finds it unset.
uint32_t Objects_FlagsOfGraphicType(int32_t graphicType) {
    GraphicTypeFlags flags = Objects_GraphicTypeFlags();
    return (flags && graphicType >= 0 && graphicType <= 128) ? flags(graphicType) : 0;
}

bool& Objects_SuppressWideEndOnlyStereo() {
    static bool suppress = false;
    return suppress;
}

bool SVAttachmentRecord::Holds(const SVAtom* atom) const {
    return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

// While this is null, SVAtom::Delete makes no record and hands the atom to its drawing to keep.
DeletionRecordFactory& Objects_DeletionRecord() {
    static DeletionRecordFactory factory = nullptr;
    return factory;
}

// --- Records ---------------------------------------------------------------------------------

UndoSetAtomNum::UndoSetAtomNum(SVAtom* atom)
    : UndoCommand(atom->GetDocument(), UndoCode::Typing), atom_(atom), saved_(atom->numberText) {}

// Going through the setter rather than the field also redraws the atom, and an empty saved text
// turns the number display off again.
void UndoSetAtomNum::Undo() {
    atom_->SetNumberText(saved_);
}

UndoMoveObject::UndoMoveObject(SVObject* object)
    : UndoCommand(object->GetDocument(), UndoCode::Move), object_(object) {
    // The position is read at construction, so the record must be made before the object moves.
    object->GetPosition(saved_);
}

void UndoMoveObject::Undo() {
    object_->MoveTo(saved_);
}

// --- Construction ----------------------------------------------------------------------------

SVAtom::SVAtom(SVDrawing* drawing) : SVObject(drawing) {
    ResetValues();
}

SVAtom::~SVAtom() {
    // The back link is cut before the label is destroyed, so the label's teardown does not find an
    // owner that is itself being destroyed.
    if (label_) label_->SetOwnerAtom(nullptr);
    label_.reset();
}

// Writes the chemical and query fields directly, with no undo record and no redraw. Node type,
// colour, position, stereo descriptor and number text keep their values.
void SVAtom::ResetValues() {
    isotope = 0;
    hydrogenMode = 0;
    charge = 0;
    radical = 0;
    substituentMode = 0;
    substituentCount = 0;
    implicitHydrogens = 1;
    // Here and in connectionNumber the reset value is -1, so 0 remains distinct from the reset
    // state.
    ringBondCount = -1;
    unsaturation = 0;
    reactionChange = 0;
    reactionStereo = 0;
    translation = 0;
    abnormalValence = 0;
    connectionNumber = -1;
    altGroup = nullptr;
}

// The bond must meet this atom: any bond whose atom1 is another atom gives labelIndex2, even if
// this atom is at neither end.
int8_t SVAtom::BondIndexHere(const SVBond* bond) const {
    return bond->atom1 == this ? bond->labelIndex1 : bond->labelIndex2;
}

// --- Label -----------------------------------------------------------------------------------

bool SVAtom::HasLabelText(const SVAtom* atom) {
    return atom && atom->label_ && !atom->label_->Text().empty();
}

// Returns the label now owned by this atom, or null with the atom unchanged when no maker is
// installed, the maker returns none or memory runs out. The returned pointer is for use only, not
// for deletion.
SVAtomLabel* SVAtom::CreateLabel(SVAtomLabel* templ) {
    auto make = Objects_LabelServices().makeLabel;
    std::unique_ptr<SVAtomLabel> text;
    try {
        if (make) text = make(GetDrawing(), templ);
    } catch (const std::bad_alloc&) {
        text.reset();
    }
    if (!text) return nullptr;
    // With undo suspended, neither the creation record nor the addition to the new selection is
    // made.
    if (!IsUndoSuspended()) {
        if (auto factory = SVDrawing::CreationRecord()) PostUndo(factory(text->Object()));
        if (Document* document = GetDocument()) document->AddToNewSelection(this);
    }
    // The plain pointer is taken now because text is empty once ownership moves to label_.
    SVAtomLabel* made = text.get();
    // A template that belongs to an atom also passes on that atom's node type. A template without
    // an owner, or no template, goes through AttachLabel, which leaves the node type as it is.
    SVAtom* templateAtom = templ ? templ->OwnerAtom() : nullptr;
    if (templateAtom) {
        label_ = std::move(text);
        label_->SetOwnerAtom(this);
        SetNodeType(templateAtom->nodeType);
    } else {
        AttachLabel(std::move(text));
    }
    if (SVDrawing* drawing = GetDrawing()) {
        drawing->NoteMembershipChanged();
        drawing->CheckListStale() = true;
    }
    return made;
}

// Takes ownership and replaces any label already held. A null argument does nothing, so a label is
// removed with DetachLabel instead.
void SVAtom::AttachLabel(std::unique_ptr<SVAtomLabel> label) {
    if (!label) return;
    // The record takes the node type in force before the label changes hands.
    PostUndo(std::make_unique<UndoChangeAtomType>(this, nodeType));
    label_ = std::move(label);
    label_->SetOwnerAtom(this);
}

// Ownership passes to the caller and label_ becomes null. Without a label the result is null.
std::unique_ptr<SVAtomLabel> SVAtom::DetachLabel() {
    if (label_) label_->SetOwnerAtom(nullptr);
    return std::move(label_);
}

// Does nothing while the document is undoing. An atom without a label also loses its altGroup
// here.
void SVAtom::RefreshLabel() {
    if (IsDocumentUndoing()) return;
    if (!label_) altGroup = nullptr;
    if (nodeType != NodeType::ConnectionPoint) InvalidateNeighbourhood(nullptr);
    Invalidate();
}

// --- Values ----------------------------------------------------------------------------------

void SVAtom::SetNumberText(const std::string& text) {
    // An equal text ends here, so no undo record is posted for a change that changes nothing.
    if (text == numberText) return;
    PostUndo(std::make_unique<UndoSetAtomNum>(this));
    numberText = text;
    // Clearing the text also switches the number display off, which hides the number tag through
    // SetSetting.
    if (text.empty()) SetSetting(SVSettingId::ShowAtomNumber, SVSettingValue::FromInt(0));
    Invalidate();
}

static bool NeverShownStereo(int32_t code) {
    return code == 0 || code == 1 || code == 6;
}

// Stores the code in every case but redraws only if stereo display is on and the old or new code
// is one that can be shown. A change from 0 to 6 redraws nothing, while 0 to 2 does.
void SVAtom::SetStereoDescriptor(int32_t code) {
    if (code == stereoDescriptor) return;
    const bool visible = GetSetting(SVSettingId::ShowAtomStereo).intValue != 0 &&
                         !(NeverShownStereo(stereoDescriptor) && NeverShownStereo(code));
    // Runs before the new code is stored, so the area is marked while the old descriptor is still
    // in force. The later Invalidate follows the change.
    if (visible) RefreshLabel();
    stereoDescriptor = code;
    SVDrawing* drawing = GetDrawing();
    // Any nonzero code drops the atom's check entries, even when the descriptor is not displayed.
    if (code != 0 && drawing) drawing->RemoveCheckEntriesOf(this);
    if (!visible) return;
    Invalidate();
    if (!SelectedParts().IsEmpty() && drawing) drawing->MarkLayoutStale();
}

// Pulls back bond ends that point past a label of the given length. With length 3, an index of 5
// becomes 2, while 0 to 2 stay as they are.
void SVAtom::ClampBondEnds(int32_t length) {
    for (SVBond* bond : bonds) {
        // A reference to the field for this atom's end, so the assignment below writes into the
        // bond itself. It must stay a reference.
        int8_t& index = bond->atom1 == this ? bond->labelIndex1 : bond->labelIndex2;
        if (index < length) continue;
        PostUndo(std::make_unique<UndoBondProperties>(bond));
        index = static_cast<int8_t>(length - 1);
        SVAtom* other = bond->OtherAtom(this);
        if (!other) continue;
        // The far atom's bonds and surroundings are redrawn as well, since the shared bond now
        // ends at a different character.
        other->InvalidateBonds();
        other->RefreshLabel();
        other->Invalidate();
    }
}

// --- Invalidation ----------------------------------------------------------------------------

// Where the object is drawn: marks, line widths and shown tags included.
static DRect AtomBoundsOf(const SVObject* object) {
    DRect r;
    if (object) object->GetDrawnBounds(r);
    return r;
}

// Marks one rectangle covering this atom, its bonds, the atoms across them and the non-plain bonds
// beyond those, with their far atoms. The given bond is left out together with what would be
// reached through it; null leaves nothing out.
void SVAtom::InvalidateNeighbourhood(const SVBond* except) {
    DRect area = AtomBoundsOf(this);
    for (SVBond* bond : bonds) {
        if (bond == except) continue;
        area = DRect_Union(area, AtomBoundsOf(bond));
        SVAtom* other = bond->OtherAtom(this);
        if (!other) continue;
        area = DRect_Union(area, AtomBoundsOf(other));
        // The loop variable is a bond of the neighbour, not an atom. Plain single bonds are passed
        // over, so the area reaches the second ring only through other bonds.
        for (SVBond* farAtom : other->bonds) {
            if (farAtom == bond || farAtom->IsPlainSingle()) continue;
            area = DRect_Union(area, AtomBoundsOf(farAtom));
            area = DRect_Union(area, AtomBoundsOf(farAtom->OtherAtom(other)));
        }
    }
    const double m = GetMarginWidth();
    // DRect is ordered top, left, bottom, right, so the margin is subtracted from the first two
    // and added to the last two.
    area = DRect{area.top - m, area.left - m, area.bottom + m, area.right + m};
    Document* document = GetDocument();
    if (document && View()) document->InvalidateRect(View()->DocRectToPixels(area));
}

void SVAtom::InvalidateMovedArea() {
    SVObjectSet moving{this};
    // The installed rule's result replaces the starting set rather than adding to it, so the atom
    // itself is covered only if that result contains it.
    if (auto dependents = SVDrawing::Dependents()) moving = dependents(this);
    DRect area;
    for (SVObject* object : moving)
        area = DRect_Union(area, AtomBoundsOf(object));
    Document* document = GetDocument();
    if (document && View()) document->InvalidateRect(View()->DocRectToPixels(area));
}

void SVAtom::InvalidateBonds() {
    // Loops over a copy, so a call that changes the atom's bond list does not upset the iteration.
    // Bonds already invalid are skipped.
    for (SVBond* bond : std::vector<SVBond*>(bonds))
        if (bond->IsValid()) bond->Invalidate();
}

void SVAtom::UpdateBonds() {
    for (SVBond* bond : std::vector<SVBond*>(bonds))
        bond->Update();
}

void SVAtom::InvalidateNeighbours() {
    Invalidate();
    for (SVBond* bond : std::vector<SVBond*>(bonds))
        if (SVAtom* other = bond->OtherAtom(this)) other->Invalidate();
}

void SVAtom::UpdateNeighbourBonds() {
    for (SVBond* bond : std::vector<SVBond*>(bonds))
        if (SVAtom* other = bond->OtherAtom(this)) other->UpdateBonds();
}

// A label that is still valid takes the invalidation and the bonds are not touched from here. With
// no label, or one already invalid, the bonds are invalidated directly.
void SVAtom::Invalidate() {
    if (IsValid()) SVObject::Invalidate();
    SVObject* text = LabelObject();
    if (text && text->IsValid()) {
        text->Invalidate();
        return;
    }
    InvalidateBonds();
}

void SVAtom::Update() {
    // Work is done only after an invalidation. The label is brought up to date before the tags and
    // the atom itself.
    if (IsValid()) return;
    if (SVObject* text = LabelObject()) text->Update();
    RefreshTags(false);
    SVObject::Update();
}

bool SVAtom::Recompute() {
    const bool visible = SVObject::Recompute();
    if (IndicatorUpdater update = Objects_IndicatorUpdater()) update(*this);
    return visible;
}

// --- Walks -----------------------------------------------------------------------------------

static bool Skip(const SVAtomSet& set, const SVAtomSet* excluded, SVAtom* atom) {
    // Rejects a missing atom, one already collected and one in the excluded set, which may be
    // null.
    return !atom || set.count(atom) || (excluded && excluded->count(atom));
}

// Adds every atom reachable from this one, using an explicit stack so that long chains do not
// deepen the call stack. Atoms already in the set on entry are not walked through, and the
// starting atom is added without checking the excluded set.
SVAtomSet& SVAtom::CollectConnected(SVAtomSet& set, const SVAtomSet* excluded) {
    std::vector<SVAtom*> stack{this};
    set.insert(this);
    while (!stack.empty()) {
        SVAtom* atom = stack.back();
        stack.pop_back();
        for (SVBond* bond : atom->bonds) {
            SVAtom* other = bond->OtherAtom(atom);
            if (Skip(set, excluded, other)) continue;
            // Atoms enter the set when pushed, not when popped, so a ring cannot push the same
            // atom twice.
            set.insert(other);
            stack.push_back(other);
        }
        // An attachment point also leads to the atoms it is attached to. The opposite step, from
        // those atoms to the point, is made in CollectFragment.
        if (atom->nodeType != NodeType::AttachmentPoint || !atom->attachment) continue;
        for (SVAtom* other : atom->attachment->atoms) {
            if (Skip(set, excluded, other)) continue;
            set.insert(other);
            stack.push_back(other);
        }
    }
    return set;
}

// Extends the connected set with attachment points in use that touch it, and with whatever their
// bonds lead to. A chain a-b with a point attached to b gains that point and the substituent
// bonded to it.
SVAtomSet& SVAtom::CollectFragment(SVAtomSet& set, const SVAtomSet* excluded) {
    CollectConnected(set, excluded);
    SVDrawing* drawing = GetDrawing();
    if (!drawing) return set;
    for (SVObject* object : std::vector<SVObject*>(drawing->KindList(SVObjectKind::Atom))) {
        auto* point = static_cast<SVAtom*>(object);
        if (point->nodeType != NodeType::AttachmentPoint || !point->attachment || !point->attachment->inUse ||
            set.count(point))
            continue;
        bool touches = false;
        for (SVAtom* atom : point->attachment->atoms)
            touches = touches || set.count(atom) != 0;
        if (!touches) continue;
        set.insert(point);
        // For the nested walk the point poses as an ordinary vertex, so the walk follows its bonds
        // but not its attachment list, and the nested scan passes it over. The type is written
        // directly, without undo, and must be restored afterwards.
        point->nodeType = NodeType::Vertex;
        point->CollectFragment(set, excluded);
        point->nodeType = NodeType::AttachmentPoint;
    }
    return set;
}

// --- Object protocol -------------------------------------------------------------------------

void SVAtom::SetParent(SVObject* group) {
    SVObject::SetParent(group);
    if (nodeType == NodeType::ConnectionPoint) RefreshLabel();
}

namespace {
struct TagSetting {
    int32_t id;
    const char* kind;
};
// Pairs each display setting with the kind of tag it shows or hides. SetSetting scans this table.
constexpr TagSetting kAtomTagSettings[] = {
    {SVSettingId::ShowAtomQuery, "query"},
    {SVSettingId::ShowAtomStereo, "stereo"},
    {SVSettingId::ShowAtomNumber, "number"},
};
} // namespace

void Objects_ShowTagForSetting(SVObject* owner, const char* kind, const SVSettingValue& value) {
    SVObject* tag = owner->FindTag(kind);
    const bool show = value.intValue != 0;
    // A missing tag or one already in the wanted state ends here, without a redraw.
    if (!tag || tag->IsVisible() == show) return;
    tag->SetVisible(show);
    if (SVDrawing* drawing = owner->GetDrawing()) drawing->NoteAttachedChanged();
    owner->Invalidate();
}

void SVAtom::SetSetting(int32_t id, const SVSettingValue& value) {
    for (const TagSetting& entry : kAtomTagSettings)
        if (entry.id == id) Objects_ShowTagForSetting(this, entry.kind, value);
    if (SVObject* text = LabelObject()) text->SetSetting(id, value);
    // Font, size and face go to the label alone. They are not stored on the atom, so without a
    // label they have no effect here.
    if (id == SVSettingId::LabelFont || id == SVSettingId::LabelSize || id == SVSettingId::LabelFace) return;
    SVObject::SetSetting(id, value);
}

bool SVAtom::AcceptsSetting(int32_t id) const {
    return Settings_KindAccepts(SVSettingsKind::Atom, id, nodeType);
}

void SVAtom::AddHotParts(const SVPartSet& parts) {
    SVObject::AddHotParts(parts);
    if (SVObject* text = LabelObject()) text->AddHotParts(parts);
}

DRect& SVAtom::GetBounds(DRect& out) const {
    if (SVObject* text = LabelObject()) return text->GetBounds(out);
    // A bare atom has an extent of zero width and height at its position; MarkerBounds gives it a
    // drawable size instead.
    out = DRect{position.y, position.x, position.y, position.x};
    return out;
}

SVAtom::DashReachRule& SVAtom::DashReach() {
    static DashReachRule rule = nullptr;
    return rule;
}

SVAtom::MapNumberBoxRule& SVAtom::MapNumberBox() {
    static MapNumberBoxRule rule = nullptr;
    return rule;
}

// A label's bounds override every node mark. Otherwise the box is built from the line width, and
// several marks add one unit at the bottom and right.
DRect SVAtom::MarkerBounds() const {
    DRect box;
    if (SVObject* text = LabelObject()) return text->GetBounds(box);
    const double y = position.y, x = position.x;
    const double lw = GetSetting(SVSettingId::LineWidth).doubleValue;
    switch (nodeType) {
    case 10: { // H-dot
        // With a line width of 1 the radius is 2.5, so the box runs from y - 2.5 to y + 3.5.
        const double r = 2.5 * lw;
        return DRect{y - r, x - r, y + r + 1, x + r + 1};
    }
    case 11: { // H-dash: the box lies on the side the dash points to
        const DashReachRule rule = DashReach();
        const double r = rule ? rule(*this) : 2.5 * lw;
        // With a line width of 1 and no rule, r is 2.5, e is 4.5 and f is 1 + 9 + 2 = 12. The box
        // then runs from y to y + 12; a negative r puts it from y - 12 to y.
        const double e = std::fabs(r) + 2, f = lw + 2 * e + 2;
        const double top = r >= 0 ? y : y - f;
        return DRect{top, x - e / 2, top + f, x + e / 2 + 1};
    }
    case 16: { // external connection point
        // A line width of 1 and a label size of 10 give c = 12, so the box starts 6 above the
        // position and ends 7 below it.
        const double c = 2 * lw + GetSetting(SVSettingId::LabelSize).doubleValue;
        return DRect{y - c / 2, x - c / 2, y + c / 2 + 1, x + c / 2 + 1};
    }
    case 17: { // multi-centre or variable attachment point
        const double v = (0.5 + 2 * std::sqrt(3.0)) * lw, h = 4.5 * lw;
        return DRect{y - v, x - h, y + v, x + h};
    }
    default: return DRect{y, x, y + 1, x + 1};
    }
}

DRect& SVAtom::GetDrawnBounds(DRect& out) const {
    out = MarkerBounds();
    if (!LabelObject() && (nodeType == 10 || nodeType == 11 || nodeType == 16 || nodeType == 17)) {
        // The mark is drawn with lines as wide as the line width, its sizes and places rounded
        // to whole pixels: a line width and two pixels more on every side hold it.
        const double reach = GetLineWidth() + 1 + (View() ? 2 * View()->scale : 0);
        out = DRect{out.top - reach, out.left - reach, out.bottom + reach, out.right + reach};
    }
    for (SVObject* attached : Attached()) {
        // Hidden attachments do not enlarge the area.
        if (!attached->IsVisible()) continue;
        DRect box;
        out = DRect_Union(out, attached->GetDrawnBounds(box));
    }
    DRect number;
    if (MapNumberBoxRule rule = MapNumberBox(); rule && rule(*this, number)) {
        // The number's frame is drawn with a pen of three quarters of the line width.
        const double reach = GetLineWidth() + 1;
        out = DRect_Union(out, DRect{number.top - reach, number.left - reach, number.bottom + reach,
                                     number.right + reach});
    }
    return out;
}

void SVAtom::MoveTo(const DPoint& where) {
    // The record reads the current position, so it must come before the assignment below.
    PostUndo(std::make_unique<UndoMoveObject>(this));
    SVDrawing* drawing = GetDrawing();
    // Each bond is handed to the grid while the atom still has its old position.
    if (drawing)
        for (SVBond* bond : bonds)
            drawing->PlaceBondInGrid(bond, false);
    SVObject* text = LabelObject();
    if (text && !IsDocumentUndoing()) {
        DPoint at;
        text->GetPosition(at);
        // The label moves by the same offset as the atom, which needs the old position. An atom
        // going from y 10 to y 15 takes a label at y 8 to y 13. While the document is undoing, the
        // label is left alone here.
        text->MoveTo(DPoint{at.y + where.y - position.y, at.x + where.x - position.x});
    }
    position = where;
    InvalidateNeighbours();
    if (drawing) {
        drawing->InvalidateLabelCaches();
        drawing->NoteGeometryChanged(); // Undo moves atoms back this way too
    }
}

// The order matters: the area is marked while the bonds still exist, then the bonds go, then the
// reaction mapping, and last the atom leaves its drawing. A second call returns at once.
void SVAtom::Delete() {
    if (IsDeleted()) return;
    if (!IsDocumentUndoing()) InvalidateNeighbourhood(nullptr);
    // Deleting a bond may shorten this list by more than one entry, so the index is tested again.
    // If five bonds shrink to three after index 4, index 3 is skipped and index 2 follows.
    for (size_t i = bonds.size(); i-- > 0;)
        if (i < bonds.size()) bonds[i]->Delete();
    ForgetReactionMapping();
    MarkDeleted();
    SVDrawing* drawing = GetDrawing();
    // A record owns the deleted object while recording; it is made before the object leaves its
    // drawing, so that it notes where it was. Without recording (suspended, or no document) the
    // drawing keeps the object and frees it at its end.
    std::unique_ptr<UndoCommand> record;
    const auto factory = Objects_DeletionRecord();
    if (factory && GetDocument() && !IsUndoSuspended()) record = factory(this);
    // Noted before the record is moved away, because the pointer is null afterwards.
    const bool owned = record != nullptr;
    PostUndo(std::move(record));
    if (drawing) drawing->RemoveObject(this);
    if (drawing && !owned) drawing->KeepDeleted(this);
}

void SVAtom::ForgetReactionMapping() {
    SVDrawing* drawing = GetDrawing();
    if (drawing && drawing->ReactionMap()) drawing->ReactionMap()->ForgetAtom(*this);
}

void SVAtom::RemoveFromList() {
    SVObject::RemoveFromList();
    Document* document = GetDocument();
    // Clears the document's pointer so it does not go on naming an atom that has left the list.
    if (document && document->LastToolObject() == this) document->SetLastToolObject(nullptr);
}

// A labelled atom is hit through its label or through the square around its position. The edges
// count: with a tolerance of 3 and x at 10, a point at x 13 hits.
bool SVAtom::HitTest(const DPoint& where) const {
    SVObject* text = LabelObject();
    if (text && text->HitTest(where)) return true;
    const double t = GetHitTolerance();
    return std::fabs(position.y - where.y) <= t && std::fabs(position.x - where.x) <= t;
}

bool SVAtom::VisitHitBoxes(ObjectHighlighter& highlighter) {
    // The companion's boxes are visited as well, but its result does not affect the returned
    // value.
    if (SVObject* companion = Companion()) companion->VisitHitBoxes(highlighter);
    if (SVObject* text = LabelObject()) return text->VisitHitBoxes(highlighter);
    if (!View()) return false;
    // A bare vertex: the square of the pick tolerance around its pixel position.
    highlighter.HighlightPoint(GetDrawing(), position);
    return true;
}

bool SVAtom::EditingOwnLabel() const {
    return label_ && label_->IsBeingEdited();
}

// While its label is edited the atom takes no tool, and a connection point takes just types 5 and
// 6. For other atoms, types 1 and 2 depend on the current tool's variant as well.
bool SVAtom::AcceptsTool(int32_t toolType) const {
    if (EditingOwnLabel()) return false;
    if (nodeType == NodeType::ConnectionPoint) return toolType == 5 || toolType == 6;
    const SVToolState& tool = Objects_ToolState();
    switch (toolType) {
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 9:
    case 10:
    case 12:
    case 13:
        return true;
    case 1: {
        const int32_t graphic = tool.variant;
        // These graphic types are accepted outright; any other needs bit 0x800 in its flags, which
        // is never set without an installed lookup.
        if ((graphic >= 62 && graphic <= 67) || graphic == 77 || graphic == 78) return true;
        return (Objects_FlagsOfGraphicType(graphic) & 0x800) != 0;
    }
    case 2:
        // Variant 16 needs an atom with exactly one bond. Attachment points refuse tool type 2
        // whatever the variant.
        if (tool.variant == 16) return bonds.size() == 1 && nodeType != NodeType::AttachmentPoint;
        return nodeType != NodeType::AttachmentPoint;
    default:
        return false;
    }
}

// Leaves out unchanged unless a variant is set, so the caller must give it a value beforehand.
void SVAtom::GetToolVariant(int32_t& out, int32_t toolType) {
    if (EditingOwnLabel()) return;
    if (nodeType != NodeType::ConnectionPoint && toolType == 10) out = 307;
}

int32_t SVAtom::PartAt(const DPoint& where) const {
    SVObject* text = LabelObject();
    return text ? text->PartAt(where) : -1;
}

void SVAtom::SetColor(int16_t index) {
    colorIndex = index;
    SVObject::SetColor(index);
}

void SVAtom::NoteToolKind() {
    Objects_ToolState().type = 2;
    Objects_ToolState().variant = 0;
}

void SVAtom::MarkChanged() {
    // Parse results may depend on the atom's surroundings, so a change drops the parser. One that
    // holds drawing objects is kept.
    if (label_ && !(label_->Parser() && label_->Parser()->HoldsObjects())) label_->SetParser(nullptr);
    SVObject::MarkChanged();
}
