// The cached subsets of a selection: per-kind sets over its list of drawings, the members in set
// and drawing order, attached objects, labels, bond atoms, alternative groups, nodes and fonts.
#include <algorithm>
#include <functional>

#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"

namespace {

// Arrows stands for the whole Graphic kind, not for arrows alone. The default hands Table to
// whatever has no case of its own, so a subset that is not a plain kind, such as Members or
// AllTexts, must not be passed here.
SVObjectKind KindOf(SelectionSubset which) {
    switch (which) {
    case SelectionSubset::Atoms: return SVObjectKind::Atom;
    case SelectionSubset::Bonds: return SVObjectKind::Bond;
    case SelectionSubset::Arrows: return SVObjectKind::Graphic;
    case SelectionSubset::Curves: return SVObjectKind::Curve;
    case SelectionSubset::Texts: return SVObjectKind::Text;
    case SelectionSubset::Pictures: return SVObjectKind::PictureLike;
    case SelectionSubset::Groups: return SVObjectKind::Group;
    default: return SVObjectKind::Table;
    }
}

} // namespace

// Filters the kind lists of the selection's drawings through Contains and keeps the result until
// its slot is emptied. The pointer, not the size, tells whether the work is done, so an empty
// result is cached too and is not searched for again.
const SVObjectSet& SvSelection::KindSubset(SelectionSubset which) {
    auto& cached = Cached(which);
    if (cached) return *cached;
    const std::vector<SVDrawing*>& drawings = Drawings();
    auto set = std::make_unique<SVObjectSet>();
    for (SVDrawing* drawing : drawings)
        for (SVObject* object : drawing->KindList(KindOf(which)))
            if (Contains(object)) set->insert(object);
    cached = std::move(set);
    return *cached;
}

// Starts from the selection's own drawing and finds nested drawings through the cells of the
// tables it meets, instead of asking Drawings(). A shallow selection stops at the tables of its
// own drawing, and a null drawing gives an empty set.
const SVObjectSet& SvSelection::SelectedTables() {
    auto& cached = Cached(SelectionSubset::Tables);
    if (cached) return *cached;
    MarkUsed();
    auto set = std::make_unique<SVObjectSet>();
    std::vector<SVObject*> work;
    if (drawing_)
        for (SVObject* table : drawing_->KindList(SVObjectKind::Table))
            if (Contains(table) && set->insert(table).second) work.push_back(table);
    // Tables in the cells of the tables found, at any depth.
    while (deep_ && !work.empty()) {
        // With table A in the drawing, B in a cell of A and C in a cell of B, the work list holds
        // A, then B, then C, then nothing. A table is queued only when its insertion is new, so
        // none is opened twice. A table that Contains rejects is not opened, so tables inside it
        // are not reached through it.
        SVObject* table = work.back();
        work.pop_back();
        for (SVDrawing* cell : table->CellDrawings())
            for (SVObject* inner : cell->KindList(SVObjectKind::Table))
                if (Contains(inner) && set->insert(inner).second) work.push_back(inner);
    }
    cached = std::move(set);
    return *cached;
}

// Looks only at the object lists of the drawings. A selected object that is reachable only through
// Attached() of another object comes in with AllMembers instead.
const SVObjectSet& SvSelection::Members() {
    auto& cached = Cached(SelectionSubset::Members);
    if (cached) return *cached;
    const std::vector<SVDrawing*>& drawings = Drawings();
    auto set = std::make_unique<SVObjectSet>();
    for (SVDrawing* drawing : drawings)
        for (SVObject* object : drawing->Objects())
            if (Contains(object)) set->insert(object);
    cached = std::move(set);
    return *cached;
}

// Sorts a copy of Members by serial, since the set's own order need not be the drawing order. The
// sort is stable: objects with equal serials keep the order they had in the set.
const std::vector<SVObject*>& SvSelection::OrderedObjects() {
    if (ordered_) return *ordered_;
    const SVObjectSet& members = Members();
    auto list = std::make_unique<std::vector<SVObject*>>(members.begin(), members.end());
    std::stable_sort(list->begin(), list->end(), [](const SVObject* a, const SVObject* b) {
        return SVObject::GetSerial(a) < SVObject::GetSerial(b);
    });
    ordered_ = std::move(list);
    return *ordered_;
}

// Members plus the attached objects that are themselves selected. RecomputeMembers runs before the
// slot is filled, so nothing called from there may ask for AllMembers, or the two would call each
// other without end.
const SVObjectSet& SvSelection::AllMembers() {
    if (auto& cached = Cached(SelectionSubset::AllMembers)) return *cached;
    auto set = std::make_unique<SVObjectSet>(Members());
    RecomputeMembers();
    // The owners walked here are all objects of the drawings, not just members, so a selected
    // attached object is found even when its owner is not selected.
    for (SVDrawing* drawing : Drawings())
        for (SVObject* object : drawing->Objects())
            for (SVObject* attached : object->Attached())
                if (attached && Contains(attached)) set->insert(attached);
    // The slot is looked up again after the calls above, so no reference to it is held while they
    // fill or drop other caches.
    auto& cached = Cached(SelectionSubset::AllMembers);
    cached = std::move(set);
    return *cached;
}

// Unlike AllMembers, this applies no Contains test: whatever is attached to a member belongs here,
// selected or not.
const SVObjectSet& SvSelection::AttachedObjects() {
    if (auto& cached = Cached(SelectionSubset::Attached)) return *cached;
    auto set = std::make_unique<SVObjectSet>();
    for (SVObject* object : GetMemberSet())
        for (SVObject* attached : object->Attached()) set->insert(attached);
    auto& cached = Cached(SelectionSubset::Attached);
    cached = std::move(set);
    return *cached;
}

// Labels follow their atoms: the label of a selected atom is taken without asking whether the
// label is selected, and an atom without one adds nothing.
const SVObjectSet& SvSelection::AtomLabels() {
    if (auto& cached = Cached(SelectionSubset::AtomLabels)) return *cached;
    auto set = std::make_unique<SVObjectSet>();
    for (SVObject* object : SelectedAtoms())
        if (SVObject* label = static_cast<SVAtom*>(object)->LabelObject()) set->insert(label);
    auto& cached = Cached(SelectionSubset::AtomLabels);
    cached = std::move(set);
    return *cached;
}

// A union of three subsets. Attached objects go in whatever their kind, so a caller must not
// assume that each entry is of kind Text.
const SVObjectSet& SvSelection::AllTexts() {
    if (auto& cached = Cached(SelectionSubset::AllTexts)) return *cached;
    auto set = std::make_unique<SVObjectSet>(SelectedTexts());
    set->insert(AtomLabels().begin(), AtomLabels().end());
    set->insert(AttachedObjects().begin(), AttachedObjects().end());
    auto& cached = Cached(SelectionSubset::AllTexts);
    cached = std::move(set);
    return *cached;
}

// The end atoms count whether or not they are selected, and a shared atom counts once: a chain of
// three selected bonds gives four atoms. An end that is null is passed over.
const SVObjectSet& SvSelection::BondAtoms() {
    if (auto& cached = Cached(SelectionSubset::BondAtoms)) return *cached;
    auto set = std::make_unique<SVObjectSet>();
    for (SVObject* object : SelectedBonds()) {
        const SVBond* bond = static_cast<const SVBond*>(object);
        if (bond->atom1) set->insert(bond->atom1);
        if (bond->atom2) set->insert(bond->atom2);
    }
    auto& cached = Cached(SelectionSubset::BondAtoms);
    cached = std::move(set);
    return *cached;
}

// Besides the set, this works out the shortest and longest name, which BindLabel uses to turn away
// labels by length. Without the service the set is empty and both lengths are 0.
const SVObjectSet& SvSelection::AlternativeGroups() {
    if (auto& cached = Cached(SelectionSubset::AltGroups)) return *cached;
    auto set = std::make_unique<SVObjectSet>();
    int32_t shortest = 0, longest = 0;
    if (auto groupOf = Selection_Services().alternativeGroup) {
        for (SVObject* text : SelectedTexts()) {
            std::string name;
            if (!groupOf(text, name)) continue;
            set->insert(text);
            const int32_t length = static_cast<int32_t>(name.size());
            longest = std::max(longest, length);
            // Zero means that no length has been taken yet, so the first name sets the minimum.
            // Names of 3, 2 and 5 characters give a shortest of 3, then 2, then 2, and a longest
            // of 5.
            shortest = shortest <= 0 ? length : std::min(shortest, length);
        }
    }
    shortestName_ = shortest;
    longestName_ = longest;
    auto& cached = Cached(SelectionSubset::AltGroups);
    cached = std::move(set);
    return *cached;
}

// The records stay owned by their atoms, and the list holds bare pointers to them. It must not
// outlive a change that removes an atom or replaces its record.
const std::vector<SVAttachmentRecord*>& SvSelection::AttachmentNodeRecords() {
    if (nodeRecords_) return *nodeRecords_;
    auto list = std::make_unique<std::vector<SVAttachmentRecord*>>();
    for (SVDrawing* drawing : Drawings())
        for (SVObject* object : drawing->KindList(SVObjectKind::Atom)) {
            SVAtom* atom = static_cast<SVAtom*>(object);
            if (atom->attachment && Contains(atom)) list->push_back(atom->attachment.get());
        }
    nodeRecords_ = std::move(list);
    return *nodeRecords_;
}

// Gathers the fonts from settings and from text runs, for the drawings, the members, what is
// attached to them and the contents of table cells. The set folds repeats together, so an object
// reached both as a member and through a table does no harm.
const std::set<int16_t>& SvSelection::FontIds() {
    if (fonts_) return *fonts_;
    auto fonts = std::make_unique<std::set<int16_t>>();
    const auto styleFonts = Selection_Services().styleFonts;
    const auto addSettings = [&fonts](const SVSettingValue& caption, const SVSettingValue& label) {
        fonts->insert(static_cast<int16_t>(caption.intValue));
        fonts->insert(static_cast<int16_t>(label.intValue));
    };
    const auto addObject = [&](SVObject* object) {
        addSettings(object->GetSetting(SVSettingId::CaptionFont), object->GetSetting(SVSettingId::LabelFont));
        // Every text-like object (captions, sequences, cross-references) names its runs' fonts;
        // the service passes over objects without text. An atom's are its label's.
        SVObject* text = object->Kind() == SVObjectKind::Atom ? nullptr : object;
        // An atom without label text hands no text to the service, though its caption and label
        // font settings have already been added.
        if (object->Kind() == SVObjectKind::Atom && SVAtom::HasLabelText(static_cast<SVAtom*>(object)))
            text = static_cast<SVAtom*>(object)->LabelObject();
        if (text && styleFonts) styleFonts(text, *fonts);
    };
    // An object, what is attached to it, and the contents of a table's cells, which are written
    // with the table.
    std::function<void(SVObject*)> addWithContents = [&](SVObject* object) {
        addObject(object);
        for (SVObject* attached : object->Attached()) {
            addSettings(attached->GetSetting(SVSettingId::CaptionFont),
                        attached->GetSetting(SVSettingId::LabelFont));
            if (styleFonts) styleFonts(attached, *fonts);
        }
        // Cell contents are added without a Contains test, as they go along with the table even in
        // a shallow selection. A table inside a cell comes back through the same function, so
        // nesting of any depth is covered.
        for (SVDrawing* cell : object->CellDrawings()) {
            if (!cell) continue;
            addSettings(cell->Setting(SVSettingId::CaptionFont), cell->Setting(SVSettingId::LabelFont));
            for (SVObject* inner : cell->Objects()) addWithContents(inner);
        }
    };
    // The drawings' own font settings count even when the selection has no members.
    for (SVDrawing* drawing : Drawings())
        addSettings(drawing->Setting(SVSettingId::CaptionFont), drawing->Setting(SVSettingId::LabelFont));
    for (SVObject* object : GetMemberSet()) addWithContents(object);
    fonts_ = std::move(fonts);
    return *fonts_;
}
