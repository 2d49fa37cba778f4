// Named alternative groups from interchange: the group with its title, its alternatives as
// ordinary objects of the drawing, its content and title boxes; after the page, groups read
// without a content box are placed side by side and the atom labels are bound to the titles.
#include <algorithm>

#include "docio/SVXReadContext.h"
#include "docio/portable/PropertyText.h"
#include "document/Document.h"
#include "text/SVAltGroup.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "interchange/SVXTags.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"

namespace {

bool IsBlank(const std::string& text) {
    // An empty text is blank too. Only spaces and line ends count as blank; a tab counts as
    // content.
    return text.find_first_not_of(" \r\n") == std::string::npos;
}

DRect Union(const DRect& a, const DRect& b) {
    return DRect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                 std::max(a.right, b.right)};
}

DRect BoundsOf(const std::vector<SVObject*>& objects) {
    DRect all{}, r;
    for (size_t i = 0; i < objects.size(); ++i) {
        objects[i]->GetBounds(r);
        // The first rectangle is taken as it is. A union with the zeroed start value would stretch
        // the bounds to the origin: a box from 100 to 200 would become 0 to 200. An empty list
        // gives the zero rectangle.
        all = i == 0 ? r : Union(all, r);
    }
    return all;
}

void Translate(const std::vector<SVObject*>& objects, double dx, double dy) {
    if (dx == 0 && dy == 0) return;
    VwTransform shift;
    Transform_Translate(shift, dx, dy);
    for (SVObject* object : objects) object->Transform(shift);
}

// The objects the drawing gained from the index on, in drawing order.
std::vector<SVObject*> ObjectsFrom(const SVDrawing& drawing, int32_t first) {
    std::vector<SVObject*> gained;
    int32_t index = 0;
    for (SVObject* object : drawing.Objects())
        if (index++ >= first) gained.push_back(object);
    return gained;
}

// Blocks of objects that go together: an atom's structure with its bonds and labels' owners,
// anything else alone; in the order of their first object.
std::vector<std::vector<SVObject*>> BlocksOf(const std::vector<SVObject*>& objects) {
    std::vector<std::vector<SVObject*>> blocks;
    SVObjectSet placed;
    for (SVObject* object : objects) {
        if (placed.count(object)) continue;
        std::vector<SVObject*> block;
        SVAtom* start = object->Kind() == SVObjectKind::Atom   ? static_cast<SVAtom*>(object)
                        : object->Kind() == SVObjectKind::Bond ? static_cast<SVBond*>(object)->atom1
                                                               : nullptr;
        if (start) {
            SVAtomSet atoms;
            // The connected atoms may include some outside the given list; the loop below keeps
            // only the listed objects. Testing one end of a bond is enough, as both ends belong to
            // the same structure.
            start->CollectConnected(atoms, nullptr);
            atoms.insert(start);
            for (SVObject* candidate : objects) {
                const bool member =
                    (candidate->Kind() == SVObjectKind::Atom && atoms.count(static_cast<SVAtom*>(candidate))) ||
                    (candidate->Kind() == SVObjectKind::Bond && atoms.count(static_cast<SVBond*>(candidate)->atom1));
                if (member && placed.insert(candidate).second) block.push_back(candidate);
            }
        } else {
            placed.insert(object);
            block.push_back(object);
        }
        if (!block.empty()) blocks.push_back(std::move(block));
    }
    return blocks;
}

// Alternatives whose connection points came without a position sit on their neighbours.
void PlaceConnectionPoints(const std::vector<SVObject*>& gained) {
    for (SVObject* object : gained) {
        if (object->Kind() != SVObjectKind::Atom) continue;
        auto* atom = static_cast<SVAtom*>(object);
        // A position of exactly (0, 0) stands for none given. Shifting from there by the
        // neighbour's coordinates puts the point right on the neighbour.
        if (atom->nodeType != NodeType::ConnectionPoint || atom->position.x != 0 || atom->position.y != 0) continue;
        if (atom->bonds.empty()) continue;
        const SVAtom* other = atom->bonds.front()->OtherAtom(atom);
        if (!other) continue;
        VwTransform shift;
        Transform_Translate(shift, other->position.x, other->position.y);
        atom->Transform(shift);
    }
}

} // namespace

void SVXReadContext::ConvertAltGroup(const CSVXObject& record, SVDrawing& drawing) {
    // The group takes its title's ID when it is free, so that a reopened document saves the same.
    const auto texts = record.ChildrenOfTag(SVXObj::Text);
    const CSVXObject* title = texts.empty() ? nullptr : texts.begin()->second.get();
    SVAltGroup* group = Drawing_CreateAltGroup(&drawing, nullptr, title ? title->ID() : -1);
    if (!group) throw memFullErr;
    if (title) {
        // The title is linked before its text is converted, so the characters end up in the group,
        // where the check below reads them.
        Link(title, group);
        ConvertText(*title, drawing, false);
    }
    JoinTopContainer(group);
    // A group without a readable title is removed before it enters the index, so no label can
    // refer to it. Its alternatives are not converted either.
    if (!title || IsBlank(group->Characters())) {
        group->Delete();
        return;
    }
    const bool textUnplaced = !title->HasProperty(SVXProp::p);
    altGroupIndex[record.ID()] = group;

    // Counted after the group was created, so the group is not among the gained objects.
    const int32_t before = drawing.CountObjects();
    for (const auto& child : record.GetChildren())
        if (child.first.first != SVXObj::Text) ConvertChild(*child.second, drawing);
    std::vector<SVObject*> gained = ObjectsFrom(drawing, before);
    // Must come before the bounds are measured, or a point left at the origin would stretch its
    // block.
    PlaceConnectionPoints(gained);

    const double bondLength = drawing.Setting(SVXProp::BondLength).doubleValue;
    if (const auto* frame = record.FindPropertyAs<CSVXRect>(SVXProp::GroupFrame)) {
        group->ContentBox() = MapRect(*frame);
    } else if (!gained.empty()) {
        // Without a frame in the file, the blocks are stacked at the left edge of the first, half
        // a bond length apart. With a bond length of 30, a bottom of 100 and a next block whose
        // top is at 40, that block moves down by 100 + 15 - 40 = 75.
        const auto blocks = BlocksOf(gained);
        const double left = BoundsOf(blocks.front()).left;
        double bottom = BoundsOf(blocks.front()).bottom;
        for (size_t i = 1; i < blocks.size(); ++i) {
            const DRect r = BoundsOf(blocks[i]);
            Translate(blocks[i], left - r.left, bottom + bondLength / 2 - r.top);
            // Measured again after the move, since the next block is placed below the new
            // position.
            bottom = BoundsOf(blocks[i]).bottom;
        }
        const double margin = std::max(bondLength / 2, 2 * drawing.Setting(SVXProp::LabelSize).doubleValue);
        DRect box = BoundsOf(gained);
        box.top -= margin, box.left -= margin, box.bottom += margin, box.right += margin;
        group->ContentBox() = box;
        // A title without a position starts as an empty rectangle at the top left corner of the
        // content box. A text frame in the file replaces it below.
        if (textUnplaced) group->TitleBox() = DRect{box.top, box.left, box.top, box.left};
        SVObjectSet set(gained.begin(), gained.end());
        // The group goes into the set too, so that it moves along with its alternatives when the
        // sets are placed.
        set.insert(group);
        altGroupSets.push_back(std::move(set));
    }
    if (const auto* frame = record.FindPropertyAs<CSVXRect>(SVXProp::TextFrame))
        group->TitleBox() = MapRect(*frame);
    else
        group->FitFrame();
}

void SVXReadContext::PlaceAltGroupSets(SVDrawing& drawing) {
    if (altGroupSets.empty()) return;
    SVObjectSet inSets;
    for (const SVObjectSet& set : altGroupSets) inSets.insert(set.begin(), set.end());
    std::vector<SVObject*> rest;
    if (SvSelection* selection = Drawing_UserSelection(&drawing, false))
        for (SVObject* object : selection->Members()) {
            SVObject* counted = object;
            // An atom's label counts as its atom, which is what the sets hold. Otherwise the label
            // of an alternative would pass for other content and shift the starting point.
            if (object->Kind() == SVObjectKind::Text)
                if (auto* text = dynamic_cast<SVText*>(object); text && text->OwnerAtom()) counted = text->OwnerAtom();
            if (!inSets.count(counted)) rest.push_back(object);
        }
    const DRect start = BoundsOf(rest);
    double right = start.right;
    const double bondLength = drawing.Setting(SVXProp::BondLength).doubleValue;
    // Each set is aligned with the top of the other content. With a right edge of 200 and a bond
    // length of 30, a set 60 wide starts at 215 and ends at 275, and the next starts at 290.
    // Without other content the row starts from the origin.
    for (const SVObjectSet& set : altGroupSets) {
        const std::vector<SVObject*> objects(set.begin(), set.end());
        const DRect r = BoundsOf(objects);
        Translate(objects, right + bondLength / 2 - r.left, start.top - r.top);
        right += bondLength / 2 + (r.right - r.left);
    }
    // The sets are dropped once placed, so a second call does not move them again.
    altGroupSets.clear();
}

void SVXReadContext::BindAltGroupLabels(SVDrawing& drawing) {
    if (altGroupIndex.empty() && !Selection_Services().alternativeGroup) return;
    // A node that names its group by ID alone takes the group's title as its label.
    for (const auto& [atom, id] : altGroupReferences) {
        const auto found = altGroupIndex.find(id);
        // An ID without a converted group is skipped, and an atom that already has label text
        // keeps it.
        if (found == altGroupIndex.end() || SVAtom::HasLabelText(atom)) continue;
        if (SVAtomLabel* label = atom->Label() ? atom->Label() : atom->CreateLabel(nullptr)) {
            label->SetText(found->second->Characters());
            if (atom->nodeType == NodeType::Vertex) atom->nodeType = NodeType::LabelAuto;
        }
    }
    // The labels may have just been created or changed, so both object lists drop their caches
    // before the binding goes through the drawing.
    for (bool deep : {false, true})
        if (SvSelection* all = Drawing_AllObjects(&drawing, deep)) all->ForgetCaches();
    AltGroup_BindAllLabels(&drawing);
}
