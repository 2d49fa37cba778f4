// Derived values of a selection (counts, median bond length, records of other layers, export
// texts), the single-object queries, label binding, recomputation and bulk invalidation.
#include <algorithm>
#include <cmath>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "framework/portable/TickCount.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"

namespace {

// Type codes as the file-type table holds them: the bytes in memory spell the code.
constexpr uint32_t kMolfileType = 0x4C4F4D6D; // "mMOL"
constexpr uint32_t kSmilesType = 0x7E494D53;  // "SMI~"

// Accepts null, which counts as no group.
bool IsGroupLike(const SVObject* object) { return object && object->Kind() == SVObjectKind::Group; }

// Node types whose single atom the frame may neither resize nor rotate.
bool IsFixedNode(const SVAtom* atom) {
    const int32_t t = atom->nodeType;
    return t == 10 || t == 11 || t == 16 || t == 17;
}

// Gives -1 when no service is installed. That value lies outside the type ranges and lists tested
// in this file, so such a graphic is treated as an ordinary one there.
int32_t GraphicTypeOf(const SVObject* graphic) {
    auto type = Selection_Services().graphicType;
    return type ? type(graphic) : -1;
}

} // namespace

// --- Counts and values -----------------------------------------------------------------------

double SvSelection::MedianBondLength() {
    // A negative value means not yet computed. Zero is a valid cached answer, the one for a
    // selection without a complete bond.
    if (median_ >= 0) return median_;
    std::vector<double> squares;
    for (SVObject* object : SelectedBonds()) {
        const SVBond* bond = static_cast<const SVBond*>(object);
        if (!bond->atom1 || !bond->atom2) continue;
        const double dx = bond->atom2->position.x - bond->atom1->position.x;
        const double dy = bond->atom2->position.y - bond->atom1->position.y;
        squares.push_back(dx * dx + dy * dy);
    }
    if (squares.empty()) {
        median_ = 0.0;
    } else {
        std::sort(squares.begin(), squares.end());
        // Squares sort in the same order as the lengths, so one root at the end is enough. With an
        // even count the upper of the two middle values is taken, not their mean: lengths 3, 4, 5
        // and 6 give squares 9, 16, 25 and 36, index 2 holds 25, and the result is 5.
        median_ = std::sqrt(squares[squares.size() / 2]);
    }
    return median_;
}

// The cache has three states: negative for unknown, 0 for no and 1 for yes. Only the direct parent
// is looked at, and the group itself need not be selected.
bool SvSelection::AnyInGroup() {
    if (inGroup_ < 0) {
        inGroup_ = 0;
        for (SVObject* member : Members())
            if (member->Parent() && member->Parent()->IsGroup()) {
                inGroup_ = 1;
                break;
            }
    }
    return inGroup_ > 0;
}

// Counts members that no selected parent stands for. A selected group with three selected atoms
// directly in it counts as 1; the same atoms without the group selected count as 3.
int32_t SvSelection::TopLevelCount() {
    if (topLevel_ < 0) {
        topLevel_ = 0;
        for (SVObject* member : Members())
            if (!member->Parent() || !Contains(member->Parent())) ++topLevel_;
    }
    return topLevel_;
}

// Counts distinct outermost containers of the selected atoms. From an atom's parent it climbs as
// long as the next parent is selected too. For two molecules in one group, with atoms selected in
// both, the answer is 1 if the group is selected and 2 if it is not. The first container need not
// be selected, and an atom without a parent is not counted.
int32_t SvSelection::StructureCount() {
    if (structures_ < 0) {
        SVObjectSet containers;
        for (SVObject* atom : SelectedAtoms()) {
            SVObject* container = atom->Parent();
            if (!container) continue;
            while (container->Parent() && Contains(container->Parent())) container = container->Parent();
            containers.insert(container);
        }
        structures_ = static_cast<int32_t>(containers.size());
    }
    return structures_;
}

int32_t SvSelection::CountOrderFourBonds() {
    if (orderFour_ < 0) {
        orderFour_ = 0;
        for (SVObject* bond : SelectedBonds())
            if (static_cast<SVBond*>(bond)->order == 4) ++orderFour_;
    }
    return orderFour_;
}

// The slot alone is the key: option matters only when the record is built, and a later call gets
// the stored record whatever option it passes. A null result is not remembered, so the service is
// asked again next time. The selection keeps ownership of the record.
SelectionRecord* SvSelection::Record(RecordSlot slot, int32_t option) {
    auto& record = records_[slot];
    if (record) return record.get();
    clean_ = false;
    const SelectionServices& services = Selection_Services();
    switch (slot) {
    case kAnalysis:
    case kAnalysisWithOption:
        if (services.analysis) record = services.analysis(*this, option);
        break;
    case kBrackets:
        if (services.bracketRecords) record = services.bracketRecords(*this);
        break;
    default:
        if (services.chargeSymbols) record = services.chargeSymbols(*this);
        break;
    }
    return record.get();
}

// One scan fills two slots, and only the Fragments slot is tested, so the two must be stored
// together. Without the service both receive empty sets, which lets Fragments and FragmentObjects
// dereference their slots without a check.
void SvSelection::ScanBonds() {
    if (Cached(SelectionSubset::Fragments)) return;
    clean_ = false;
    auto bonds = std::make_unique<SVObjectSet>();
    auto objects = std::make_unique<SVObjectSet>();
    if (auto scan = Selection_Services().scanBonds) scan(*this, *bonds, *objects);
    Cached(SelectionSubset::Fragments) = std::move(bonds);
    Cached(SelectionSubset::FragmentObjects) = std::move(objects);
}

const SVObjectSet& SvSelection::Fragments() {
    ScanBonds();
    return *Cached(SelectionSubset::Fragments);
}

const SVObjectSet& SvSelection::FragmentObjects() {
    ScanBonds();
    return *Cached(SelectionSubset::FragmentObjects);
}

// The associated object is computed and cached; the object is not moved into the found
// object's group here (a query must not change the document behind Undo's back): the command
// that needs the object there moves it with undo.
SVObject* SvSelection::AttachToNearestFragment(SVObject* object) {
    if (!associations_) associations_ = std::make_unique<std::map<SVObject*, SVObject*>>();
    clean_ = false;
    auto it = associations_->find(object);
    // A null answer is remembered as well, so an object with nothing near it is not searched for
    // again while the map lives.
    if (it != associations_->end()) return it->second;
    SVObject* found = nullptr;
    auto find = Selection_Services().findByPosition;
    if (object && object->GetDrawing() && find) {
        const int32_t type = object->Kind() == SVObjectKind::Graphic ? GraphicTypeOf(object) : -1;
        // Graphic types 98, 99 and 100 search with mode 16. Everything else uses mode 1, including
        // objects that are not graphics, whose type is set to -1 above.
        const int32_t mode = type >= 98 && type <= 100 ? 16 : 1;
        DPoint at;
        found = find(*object->GetDrawing(), object->GetPosition(at), object, mode);
    }
    (*associations_)[object] = found;
    return found;
}

// --- Export texts ----------------------------------------------------------------------------

const std::string& SvSelection::InterchangeData() {
    if (interchange_) return *interchange_;
    clean_ = false;
    auto bytes = std::make_unique<std::string>();
    // Any result other than 0 discards what was written. The empty string is then cached like a
    // good one, so a failed write is not repeated until the cache is dropped.
    if (auto write = Selection_Services().writeInterchange)
        if (write(*this, *bytes) != 0) bytes->clear();
    interchange_ = std::move(bytes);
    return *interchange_;
}

// A failed export leaves an empty text and its status: a partial molfile or SMILES text is never
// handed on as if it were whole.
const std::string& SvSelection::ExportText(std::unique_ptr<std::string>& cache, int16_t& status,
                                           uint32_t typeCode) {
    if (cache) return *cache;
    clean_ = false;
    auto text = std::make_unique<std::string>();
    // The status stays at -1 if there is no export service, which then counts as a failure below.
    status = -1;
    if (auto exportText = Selection_Services().exportByType) status = exportText(*this, typeCode, *text);
    // The terminator is part of the stored string, so its size is one more than the text: a SMILES
    // text CCO is kept with size 4. It also means that a successful export is never of size 0,
    // while a failed one is.
    if (status == 0)
        text->push_back('\0');
    else
        text->clear();
    cache = std::move(text);
    return *cache;
}

const std::string& SvSelection::MolfileText() { return ExportText(molfile_, molfileStatus_, kMolfileType); }
const std::string& SvSelection::SmilesText() { return ExportText(smiles_, smilesStatus_, kSmilesType); }

// --- Single objects --------------------------------------------------------------------------

SVObject* SvSelection::SingleTarget() {
    const int32_t groups = static_cast<int32_t>(SelectedGroups().size());
    if (CountMembers() - groups == 1 && SelectedAtoms().size() == 1) {
        SVAtom* atom = static_cast<SVAtom*>(*SelectedAtoms().begin());
        if (SVAtom::HasLabelText(atom)) return atom->LabelObject();
    }
    if (static_cast<int32_t>(GetMemberSet().size()) - groups != 1) return nullptr;
    for (SVObject* object : GetMemberSet()) {
        if (IsGroupLike(object)) continue;
        if (object->Kind() == SVObjectKind::Atom) {
            SVAtom* atom = static_cast<SVAtom*>(object);
            // An atom arrives here even when its label has no text, since only labels with text
            // are settled above. Such a label object is still preferred to the atom.
            return atom->LabelObject() ? atom->LabelObject() : atom;
        }
        return object;
    }
    return nullptr;
}

// Applies the same count without groups as SingleTarget, but returns the atom rather than its
// label, and null when the label has no text.
SVAtom* SvSelection::SingleLabeledAtom() {
    if (CountMembers() - static_cast<int32_t>(SelectedGroups().size()) != 1) return nullptr;
    if (SelectedAtoms().size() != 1) return nullptr;
    SVAtom* atom = static_cast<SVAtom*>(*SelectedAtoms().begin());
    return SVAtom::HasLabelText(atom) ? atom : nullptr;
}

SVObject* SvSelection::SingleText() {
    // AllMembers is counted here, so a selected attached object beside the text makes the
    // selection more than single.
    if (static_cast<int32_t>(AllMembers().size()) - static_cast<int32_t>(SelectedGroups().size()) != 1)
        return nullptr;
    return SelectedTexts().size() == 1 ? *SelectedTexts().begin() : nullptr;
}

// Only the number of selected graphics matters; members of other kinds do not prevent an answer.
SVObject* SvSelection::SingleOrbital() {
    if (SelectedArrows().size() != 1) return nullptr;
    SVObject* graphic = *SelectedArrows().begin();
    return Objects_FlagsOfGraphicType(GraphicTypeOf(graphic)) & 0x800 ? graphic : nullptr;
}

// Two or more objects can be resized whatever they are. A lone bond cannot, and a lone atom only
// if its node type is not a fixed one. With nothing selected no test rules it out, and the answer
// is true.
bool SvSelection::CanResize() {
    if (AllMembers().size() > 1) return true;
    if (SelectedAtoms().size() == 1) return !IsFixedNode(static_cast<SVAtom*>(*SelectedAtoms().begin()));
    return SelectedBonds().size() != 1;
}

bool SvSelection::CanRotate() {
    const SVObjectSet& all = AllMembers();
    if (all.size() > 1) return true;
    if (SelectedAtoms().size() == 1) return !IsFixedNode(static_cast<SVAtom*>(*SelectedAtoms().begin()));
    // The empty case must be settled before the next line, which dereferences the first element.
    // Here an empty selection answers false, unlike in CanResize.
    if (SelectedBonds().size() == 1 || all.empty()) return false;
    return (*all.begin())->CanRotate();
}

// One tag among the members is enough for false. An empty selection gives true.
bool SvSelection::AllMembersAccept() {
    for (SVObject* object : AllMembers())
        if (object->AsTag()) return false;
    return true;
}

// Colour 3 is the one that does not count as use of colour. The tests go from members to graphic
// types, then to labels and attached objects, and last to single text runs, and the first hit ends
// the search.
bool SvSelection::UsesColor() {
    static const int32_t kColouredTypes[] = {47, 49, 51, 52, 53, 54, 55, 56, 57, 79, 80, 93, 96};
    for (SVObject* object : AllMembers())
        if (object->GetColor() != 3) return true;
    for (SVObject* graphic : SelectedArrows()) {
        const int32_t type = GraphicTypeOf(graphic);
        if (std::find(std::begin(kColouredTypes), std::end(kColouredTypes), type) != std::end(kColouredTypes))
            return true;
    }
    // An atom's label is no member of its own: its colour (its first run's) counts here.
    for (SVObject* text : AllTexts())
        if (text->GetColor() != 3) return true;
    if (auto colorsOf = Selection_Services().runColors) {
        for (SVObject* text : AllTexts()) {
            std::vector<int16_t> colors;
            colorsOf(text, colors);
            // The first run is skipped because its colour was tested through GetColor above. Run
            // colours 3, 3, 5 give true through the third. The size test comes first so that
            // begin() + 1 is not formed on an empty list.
            if (colors.size() > 1 && std::any_of(colors.begin() + 1, colors.end(), [](int16_t c) { return c != 3; }))
                return true;
        }
    }
    return false;
}

// Compares sizes only, against the shallow selection of every object in the drawing.
bool SvSelection::IsEverything() {
    SvAllObjects* all = Drawing_AllObjects(drawing_, false);
    return all && GetMemberSet().size() == static_cast<size_t>(all->CountMembers());
}

// First means first in the set's order, which need not be the lowest in drawing order;
// OrderedObjects gives that one.
SVDrawing* SvSelection::FirstObjectDrawing() {
    const SVObjectSet& all = AllMembers();
    return all.empty() ? nullptr : (*all.begin())->GetDrawing();
}

SVText* SvSelection::ActiveText() {
    auto textOf = Selection_Services().textInEditing;
    for (SVDrawing* drawing : Drawings()) {
        SVText* text = textOf ? textOf(*drawing) : nullptr;
        // The document is asked only when no service is installed, and only for the drawing that
        // is its current one. If a service is there but finds no text, the search moves on to the
        // next drawing.
        if (!textOf && drawing->GetDocument() && drawing->GetDocument()->CurrentDrawing() == drawing)
            text = drawing->GetDocument()->ActiveText();
        if (text) return text;
    }
    return nullptr;
}

SVObject* SvSelection::ActiveCurve() {
    auto curveOf = Selection_Services().curveInEditing;
    if (!curveOf) return nullptr;
    for (SVDrawing* drawing : Drawings())
        if (SVObject* curve = curveOf(*drawing)) return curve;
    return nullptr;
}

Rect SvSelection::DeviceBounds() {
    return drawing_ ? drawing_->View()->DocRectToPixels(Bounds()) : Rect{};
}

DRect SvSelection::BoundsWithAttached() {
    // Brings the objects up to date before their frames are measured. AllMembers does this itself
    // only when its set is not cached yet, so the call is needed for a set that already exists.
    RecomputeMembers();
    DRect all{};
    for (SVObject* object : AllMembers()) {
        DRect r;
        UniteBounds(all, object->GetFrameBounds(r));
    }
    return all;
}

Rect SvSelection::DeviceBoundsWithAttached() {
    return drawing_ ? drawing_->View()->DocRectToPixels(BoundsWithAttached()) : Rect{};
}

// --- Alternative groups and labels -----------------------------------------------------------

SVObject* SvSelection::AlternativeGroupPrefix(const std::string& text) {
    auto groupOf = Selection_Services().alternativeGroup;
    SVObject* best = nullptr;
    size_t bestLength = 0;
    for (SVObject* group : AlternativeGroups()) {
        std::string name;
        if (!groupOf || !groupOf(group, name)) continue;
        if (name.size() > text.size() || name.size() <= bestLength) continue;
        if (text.compare(0, name.size(), name) != 0) continue;
        best = group;
        bestLength = name.size();
    }
    return best;
}

// Ties the atom that owns the label to the group whose name equals the whole label text, or unties
// it when no name does. Unlike AlternativeGroupPrefix, a partial match does not count. A label
// that belongs to no selected atom is ignored.
void SvSelection::BindLabel(SVObject* label) {
    SVAtomLabel* face = nullptr;
    SVAtom* atom = nullptr;
    for (SVObject* candidate : SelectedAtoms()) {
        SVAtom* owner = static_cast<SVAtom*>(candidate);
        if (owner->LabelObject() == label) atom = owner, face = owner->Label();
    }
    if (!atom || !face) return;
    auto groupOf = Selection_Services().alternativeGroup;
    const std::string& text = face->Text();
    const int32_t n = static_cast<int32_t>(text.size());
    SVAltGroup* match = nullptr;
    bool found = false;
    // The length test spares the walk over the groups for labels that cannot match: with names of
    // 2 to 5 characters, a label of 6 goes straight to the unbound case.
    if (n >= ShortestGroupName() && n <= LongestGroupName() && groupOf) {
        for (SVObject* group : AlternativeGroups()) {
            std::string name;
            SVAltGroup* named = groupOf(group, name);
            if (named && name == text) {
                match = named;
                found = true;
                break;
            }
        }
    }
    // These two returns keep a label whose binding stays the same from being refreshed and its
    // atom from being marked changed.
    if (found && atom->altGroup == match) return;
    if (!found && !atom->altGroup) return;
    atom->altGroup = found ? match : nullptr;
    atom->RefreshLabel();
    atom->MarkChanged();
}

void SvSelection::BindAtomLabels() {
    const SVObjectSet labels = AtomLabels(); // binding marks atoms changed
    for (SVObject* label : labels) BindLabel(label);
}

// --- Recomputation and invalidation ----------------------------------------------------------

void SvSelection::RecomputeMembers() {
    SVObjectSet work = Members();
    // Attached objects are taken out of the first pass so that their owners are recomputed before
    // them. Working on a copy keeps the loop valid if a cached set changes meanwhile.
    for (SVObject* object : AttachedObjects()) work.erase(object);
    for (SVObject* object : work) object->Recompute();
    // Recomputing an owner brings its indicator tags up to date: a tag whose text has gone (a
    // bond's query tag once its reaction mark is cleared) is dropped, and a new one may come.
    // The attached objects are therefore those of now, not those from before.
    const SVObjectSet attached = AttachedObjects();
    auto textOf = Selection_Services().textInEditing;
    auto asObject = Selection_Services().textObject;
    for (SVObject* object : attached) {
        SVDrawing* drawing = object->GetDrawing();
        SVText* editing = drawing && textOf ? textOf(*drawing) : nullptr;
        // The text being edited is left alone. If the service that maps a text to its object is
        // missing, that object cannot be recognised and is recomputed like the others.
        if (!editing || !asObject || asObject(editing) != object) object->Recompute();
    }
}

// Updates invalid members in the visible area, or on the whole page, in slices of time. It returns
// 1 when it stopped early, -1 when it reached the end after updating something, and 0 when there
// was nothing to update or no document. Updated objects are skipped as valid next time, so
// repeated calls carry on from there.
int32_t SvSelection::RecomputeInArea(uint32_t budget, bool wholePage) {
    const uint32_t start = Time_TickCount();
    Drawings();
    Document* document = GetDocument();
    if (!document) return 0;
    DRect area;
    if (wholePage)
        area = DRect{0, 0, document->Page().pageHeight, document->Page().pageWidth};
    else
        area = drawing_->View()->PixelRectToDoc(document->GetDrawingAreaInWindow());
    auto asObject = Selection_Services().textObject;
    SVText* active = ActiveText();
    SVObject* editing = active && asObject ? asObject(active) : nullptr;
    const SelectionServices& services = Selection_Services();
    bool any = false;
    // A copy is walked because Update may lead to the cached member set being dropped.
    for (SVObject* object : SVObjectSet(GetMemberSet())) {
        if (services.progressStep) services.progressStep(1);
        if (object->IsValid() || object == editing) continue;
        DRect bounds;
        object->GetBounds(bounds);
        // Bounds that are all zero say nothing about where the object lies, so it is updated
        // rather than passed over as outside.
        const bool zero = bounds.top == 0 && bounds.left == 0 && bounds.bottom == 0 && bounds.right == 0;
        // The comparisons are strict, so touching counts as inside: with the area's bottom at 100,
        // an object whose top is 100 is updated and one at 101 is skipped and stays invalid.
        const bool outside = bounds.bottom < area.top || bounds.top > area.bottom ||
                             bounds.right < area.left || bounds.left > area.right;
        if (!zero && outside) continue;
        object->Update(); // valid from now on, its new place in the document's dirty extent
        any = true;
        const bool waiting = services.eventAvailable && services.eventAvailable();
        // The clock and the event queue are checked only after an update, so even a budget of 0
        // gets one object done per call.
        if (Time_TickCount() >= start + budget || waiting) return 1;
    }
    return any ? -1 : 0;
}

// This and the functions below walk copies, so a loop stays valid even if invalidating an object
// empties the cached set it came from.
void SvSelection::InvalidateMembers() {
    for (SVObject* object : SVObjectSet(GetMemberSet())) object->Invalidate();
}

// Covers the labels of selected atoms and the objects attached to members, neither of which need
// be members themselves, so InvalidateMembers may not reach them.
void SvSelection::InvalidateLabels() {
    for (SVObject* label : SVObjectSet(AtomLabels())) label->Invalidate();
    for (SVObject* object : SVObjectSet(GetMemberSet()))
        for (SVObject* attached : SVObjectSet(object->Attached())) attached->Invalidate();
}

// SelectedArrows holds all selected objects of the Graphic kind, so this reaches more than arrows.
void SvSelection::InvalidateGraphics() {
    for (SVObject* graphic : SVObjectSet(SelectedArrows())) graphic->Invalidate();
}

void SvSelection::InvalidateBonds() {
    for (SVObject* bond : SVObjectSet(SelectedBonds())) bond->Invalidate();
}

// Reaches text objects only. Atom labels are left to InvalidateLabels.
void SvSelection::InvalidateTexts() {
    for (SVObject* text : SVObjectSet(SelectedTexts())) text->Invalidate();
}

void SvSelection::InvalidateCurves() {
    for (SVObject* curve : SVObjectSet(SelectedCurves())) curve->Invalidate();
}
