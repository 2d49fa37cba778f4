// Bracketed groups of a built sketch: "sgroup" objects with their brackets,
// written at the top of the sketch inside a "mol" object of their own when
// no bond crosses them, or among the atoms and bonds their crossing bonds
// belong to.
#include "formats/FormatShared.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXBracketedGroup.h"
#include "interchange/SVXGraphic.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXTags.h"
#include "sketch/SketchBuilder.h"
#include "sketch/SketchBuilderShared.h"

using namespace sketch_build;

// Usages 1 and 2 give -1, which both converters test before they build anything, so they write
// neither such a group nor the groups nested in it. Usage 0 becomes 17; other values pass through
// unchanged.
int32_t SketchBuilder::WrittenGroupType(const SVXBracketedGroup& group)
{
    if (group.BracketUsage == 1 || group.BracketUsage == 2) return -1;
    return group.BracketUsage == 0 ? 17 : group.BracketUsage;
}

// Adds the leading records at once but keeps attachments and brackets apart in the body: they are
// filled while the bracket attachments are walked, and FinishGroupBody places them between later
// records.
SketchBuilder::GroupBody SketchBuilder::StartGroupBody(const SVXBracketedGroup& group)
{
    GroupBody body;
    body.type = WrittenGroupType(group);
    body.group = Object(34);
    AddByte(*body.group, 5, Rounded(ToSketchLength(LineWidth())));
    body.group->AddChild(LabelFontRecord());
    AddByte(*body.group, 54, body.type);
    body.attachments = std::make_unique<MDLSketchSGroupNewAtch>(164);
    body.brackets = std::make_unique<MDLSketchCountedPointPairs>(242);
    return body;
}

// Returns false, leaving the body untouched, when the id names no child of the page or something
// other than a graphic. With several brackets the last one sets the width, while a style of 1
// stays once a bracket has set it.
bool SketchBuilder::AddBracketGraphic(GroupBody& body, uint32_t graphicID)
{
    const SVXObject* object = page_->FindChild(graphicID);
    if (!object || object->GetTag() != SVXObj::Graphic) return false;
    const auto& graphic = *static_cast<const SVXGraphic*>(object);
    body.found = true;
    body.graphics.push_back(graphicID);
    body.width = graphic.LipSize / 10;
    if (graphic.BracketType == 5) body.style = 1;
    const SVXRect box = graphic.Bounds().value_or(SVXRect{});
    // The order right, bottom, left, top fixes the indexes ConvertBracketedGroup reads later: with
    // two brackets, values 0 and 1 are the first one's right and bottom, and 6 and 7 the second
    // one's left and top.
    for (int32_t value : {box.right, box.bottom, box.left, box.top})
        body.brackets->values.push_back(Rounded(ToSketchLength(value)));
    return true;
}

// Moves attachments and brackets out of the body, so it may run once per body, after the last
// AddBracketGraphic. Both converters call it after their last early return, which is why an
// abandoned group consumes no graphics.
void SketchBuilder::FinishGroupBody(GroupBody& body, const SVXBracketedGroup& group, int32_t nestLevel)
{
    MDLSketchObj& g = *body.group;
    const auto entries = static_cast<int32_t>(body.attachments->entries.size());
    body.attachments->bytes = {entries, entries};
    g.AddChild(std::move(body.attachments));
    AddByte(g, 54, body.type);
    AddByte(g, 241, group.PolymerRepeatPattern);
    if (body.type == 13) AddWord(g, 245, group.ComponentOrder);
    if (body.type == 16) AddWord(g, 244, Truncated(group.RepeatCount));
    if (body.type == 3) AddString(g, 248, group.SRULabel);
    if (nestLevel > 0) AddWord(g, 256, nestLevel);
    AddWord(g, 249, body.width);
    g.AddChild(std::move(body.brackets));
    AddByte(g, 247, body.style);
    // Only a written group takes its brackets: the brackets of a group that
    // is written nowhere stay ordinary shapes.
    consumedGraphics_.insert(body.graphics.begin(), body.graphics.end());
}

// Nested groups go into the new sketch first, then the fragments the group encloses, then the
// group record itself, and the finished mol joins the target last. The early returns come before
// anything is written or marked as consumed.
void SketchBuilder::ConvertPageBracketedGroup(MDLSketchObj& target, const SVXBracketedGroup& group,
                                              MDLSketchWord* counter, int32_t nestLevel, int32_t depth)
{
    // depth is the nesting of the target list; the group's own sketch lies
    // one deeper and its fragments' sketches two.
    if (depth + 1 > kSketchMaxNesting)
        throw ffBinaryError("The drawing nests groups too deeply to be written as a sketch.");
    if (WrittenGroupType(group) < 0) return;
    std::vector<const SVXObject*> attachments = ChildrenWithTag(group, SVXObj::BracketAttachment);
    // One crossing bond on one attachment is enough to leave the whole group, nested groups
    // included, unwritten here.
    for (const SVXObject* attachment : attachments)
        if (!attachment->FindChildrenByTag(SVXObj::CrossingBond).empty()) return;
    GroupBody body = StartGroupBody(group);
    for (const SVXObject* attachment : attachments)
        AddBracketGraphic(body, static_cast<uint32_t>(static_cast<const SVXBracketAttachment*>(attachment)->GraphicID));
    if (!body.found) return;

    auto mol = Object(12);
    MDLSketchWord* inner = nullptr;
    std::unique_ptr<MDLSketchObj> sketch = NestedSketch(inner);
    // The level rises after a child is passed its value, and the group is finished later with the
    // raised one. Starting from 0 with two children, they get 0 and 1 and the group itself gets 2.
    for (const SVXObject* child : ChildrenWithTag(group, SVXObj::BracketedGroup))
        ConvertPageBracketedGroup(*sketch, *static_cast<const SVXBracketedGroup*>(child), inner, nestLevel++,
                                  depth + 1);
    for (int32_t id : group.BracketedObjectIDs) {
        const SVXObject* object = page_->FindChild(static_cast<uint32_t>(id));
        const SVXObject* parent = object ? object->Parent() : nullptr;
        // Only a fragment or group is written here; the page stays the page.
        if (!parent || !IsGroupOrFragment(*parent) || consumedFragments_.count(parent->GetObjectID())) continue;
        // Marked before the walk so that several ids inside one fragment write it once: three
        // atoms of the same fragment give one mol, and the second and third id are skipped above.
        consumedFragments_.insert(parent->GetObjectID());
        auto fragment = Object(12);
        MDLSketchWord* fragmentCounter = nullptr;
        std::unique_ptr<MDLSketchObj> fragmentSketch = NestedSketch(fragmentCounter);
        WalkContainer(*parent, *fragmentSketch, *fragmentCounter, depth + 2);
        AddEnd(*fragmentSketch);
        fragment->AddChild(std::move(fragmentSketch));
        sketch->AddChild(std::move(fragment));
        inner->value++;
    }
    FinishGroupBody(body, group, nestLevel);
    sketch->AddChild(std::move(body.group));
    inner->value++;
    if (counter) counter->value++;
    AddEnd(*sketch);
    mol->AddChild(std::move(sketch));
    target.AddChild(std::move(mol));
}

// Works in the atom and bond list itself: crossing bonds and inner atoms are named by the numbers
// in walk.numbers, so those must be assigned before this runs. A crossing bond or atom without a
// number abandons the group together with its nested groups.
void SketchBuilder::ConvertBracketedGroup(MDLSketchObj& target, const SVXBracketedGroup& group, Walk& walk,
                                          int32_t nestLevel, int32_t depth)
{
    if (depth > kSketchMaxNesting)
        throw ffBinaryError("The drawing nests groups too deeply to be written as a sketch.");
    if (WrittenGroupType(group) < 0) return;
    GroupBody body = StartGroupBody(group);
    std::vector<const SVXNode*> inner;
    std::vector<int32_t> innerNumbers;
    for (const SVXObject* object : ChildrenWithTag(group, SVXObj::BracketAttachment)) {
        const auto& attachment = *static_cast<const SVXBracketAttachment*>(object);
        if (!AddBracketGraphic(body, static_cast<uint32_t>(attachment.GraphicID))) continue;
        std::vector<const SVXObject*> crossings = ChildrenWithTag(attachment, SVXObj::CrossingBond);
        if (crossings.empty()) return;
        for (const SVXObject* crossingObject : crossings) {
            const auto& crossing = *static_cast<const SVXCrossingBond*>(crossingObject);
            auto bond = walk.numbers.find(static_cast<uint32_t>(crossing.BondID));
            auto atom = walk.numbers.find(static_cast<uint32_t>(crossing.InnerAtomID));
            if (bond == walk.numbers.end() || atom == walk.numbers.end()) return;
            MDLSketchSGroupAtchData entry;
            entry.words = {bond->second, atom->second};
            body.attachments->entries.push_back(entry);
            // The node may be null, which is checked before positions are read. Both lists grow
            // together, so the same index means the same atom.
            inner.push_back(AsNode(page_->FindChild(static_cast<uint32_t>(crossing.InnerAtomID))));
            innerNumbers.push_back(atom->second);
        }
    }
    if (!body.found) return;

    if (group.PolymerFlipType == 2 && body.attachments->entries.size() == 4 && inner.size() == 4) {
        auto corres = std::make_unique<MDLSketchByteQuint>(246);
        corres->values = {0, innerNumbers[0], innerNumbers[1], innerNumbers[2], innerNumbers[3]};
        bool placed = true;
        for (const SVXNode* node : inner)
            placed = placed && node && node->PositionIfKnown();
        const std::vector<int32_t>& b = body.brackets->values;
        if (placed && b.size() >= 8) {
            // Dropping the low 16 bits and multiplying by ten brings a node position to the scale
            // of the bracket values: 72 * 65536 becomes 720. Squared distances are enough, since
            // they are just compared.
            auto distance = [](const SVXNode* node, int64_t qx, int64_t qy) {
                int64_t x = static_cast<int64_t>(node->PositionIfKnown()->x >> 16) * 10 - qx;
                int64_t y = static_cast<int64_t>(node->PositionIfKnown()->y >> 16) * 10 - qy;
                return x * x + y * y;
            };
            bool nearEnd = distance(inner[2], b[6], b[7]) < distance(inner[3], b[6], b[7]);
            bool nearStart = distance(inner[0], b[0], b[1]) < distance(inner[1], b[0], b[1]);
            // Swaps the last two atoms when the near one comes first at both brackets, or at
            // neither. Atoms 4, 7, 9 and 12, with 4 and 9 nearest their corners, give 0, 4, 7, 12,
            // 9.
            if (nearEnd == nearStart) std::swap(corres->values[3], corres->values[4]);
            body.group->AddChild(std::move(corres));
        }
    }
    FinishGroupBody(body, group, nestLevel);
    MDLSketchObj* written = body.group.get();
    // The group takes its number before its nested groups are converted into the same target list.
    walk.Number(written);
    target.AddChild(std::move(body.group));
    for (const SVXObject* child : ChildrenWithTag(group, SVXObj::BracketedGroup))
        ConvertBracketedGroup(target, *static_cast<const SVXBracketedGroup*>(child), walk, nestLevel++, depth + 1);
}
