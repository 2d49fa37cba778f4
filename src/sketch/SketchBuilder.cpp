// The sketch builder's state, the records at the top of the sketch, the
// container walk that orders and numbers the objects of one record list, the
// passes that run when everything is built, and the export entry.
#include "sketch/SketchBuilder.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <stdexcept>

#include "formats/FormatShared.h"
#include "interchange/SVXAltGroup.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXBracketedGroup.h"
#include "interchange/SVXCurve.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXGraphic.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXReactionStep.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"
#include "sketch/SketchBuilderShared.h"

using namespace sketch_build;

// ---- Shared helpers -----------------------------------------------------------

namespace sketch_build {

// The passes after building recognise graphic objects by this code 3, whatever their kind.
std::unique_ptr<MDLSketchObjObj> Object(int32_t objectType)
{
    return std::make_unique<MDLSketchObjObj>(3, objectType);
}

void AddByte(MDLSketchObj& parent, int32_t code, int32_t value)
{
    parent.AddChild(std::make_unique<MDLSketchByte>(code, value));
}

void AddWord(MDLSketchObj& parent, int32_t code, int32_t value)
{
    parent.AddChild(std::make_unique<MDLSketchWord>(code, value));
}

void AddFlag(MDLSketchObj& parent, int32_t code) { parent.AddChild(std::make_unique<MDLSketchObj>(code)); }

void AddString(MDLSketchObj& parent, int32_t code, const std::string& text)
{
    parent.AddChild(std::make_unique<MDLSketchString>(code, text));
}

// Code 20 closes a sketch, so it has to be added after the last child, both at the top and in
// nested sketches.
void AddEnd(MDLSketchObj& parent) { AddFlag(parent, 20); }

// Used for the link records of code 48, which go ahead of what the object already holds. It shifts
// the parent's children, so it must not be called while looping over that same list.
void InsertFirst(MDLSketchObj& parent, std::unique_ptr<MDLSketchObj> child)
{
    parent.children.insert(parent.children.begin(), std::move(child));
}

// The pointers are borrowed from the parent, which must outlive the list.
std::vector<const SVXObject*> ChildrenWithTag(const SVXObject& parent, uint16_t tag)
{
    std::vector<const SVXObject*> out;
    for (const auto& [childTag, child] : parent.FindChildrenByTag(tag)) out.push_back(child.get());
    return out;
}

// The tag is tested before the cast, and null is accepted, so callers can pass a parent pointer
// straight in.
const SVXNode* AsNode(const SVXObject* object)
{
    return object && object->GetTag() == SVXObj::Node ? static_cast<const SVXNode*>(object) : nullptr;
}

bool IsGroupOrFragment(const SVXObject& object)
{
    return object.GetTag() == SVXObj::Group || object.GetTag() == SVXObj::Fragment;
}

std::string NodeLabelText(const SVXNode& node)
{
    SVXChildRange texts = node.FindChildrenByTag(SVXObj::Text);
    // With no text or several there is no single label to take, and the result is empty.
    if (texts.size() != 1) return std::string();
    return static_cast<const SVXText*>(texts.begin()->second.get())->Text.str;
}

} // namespace sketch_build

// Casting a double outside the int32_t range is undefined, so the ends are tested first: 1e12
// gives INT32_MAX and -3.9 gives -3. The first test is written negated so that NaN, which fails
// every comparison, also lands there and becomes 0.
int32_t SketchBuilder::Truncated(double value)
{
    if (!(value > -2147483648.0)) return std::isnan(value) ? 0 : INT32_MIN;
    if (value > 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(value);
}

// Halves go away from zero, 2.5 to 3 and -2.5 to -3, before the range is limited.
int32_t SketchBuilder::Rounded(double value) { return Truncated(std::round(value)); }

// The counter is the sketch's own code 2 record, so raising it here also updates the count that
// gets written. The number handed out is the value before the increment, and it finds the record
// again through objects.
int32_t SketchBuilder::Walk::Number(MDLSketchObj* object)
{
    int32_t number = counter->value++;
    objects[number] = object;
    return number;
}

// The counter handed back points into the returned sketch, which owns it, so it is good only while
// that sketch lives. Moving the unique_ptr into a parent does not disturb it.
std::unique_ptr<MDLSketchObj> SketchBuilder::NestedSketch(MDLSketchWord*& counter, int32_t start)
{
    auto sketch = std::make_unique<MDLSketchObj>(19);
    auto word = std::make_unique<MDLSketchWord>(2, start);
    counter = word.get();
    sketch->AddChild(std::move(word));
    return sketch;
}

// ---- Document values ------------------------------------------------------------

namespace {

// Drawing settings a document may leave unset.
constexpr int32_t kDefaultLineWidth = 39322;    // 0.6 point
constexpr int32_t kDefaultBoldWidth = 131072;   // 2 points
constexpr int32_t kDefaultHashSpacing = 176948; // 2.7 points
constexpr int32_t kDefaultMarginWidth = 104858; // 1.6 points
constexpr uint16_t kDefaultBondSpacing = 180;   // 18 percent
constexpr uint16_t kDefaultLabelSize = 200;     // 10 points
const char kDefaultFontName[] = "Arial";

} // namespace

// The default replaces only an unset value; an explicit 0 in the document is kept. Widths are in
// 65536ths of a point, so 39322 is 0.6.
int32_t SketchBuilder::LineWidth() const { return document_->settings.lineWidth.value_or(kDefaultLineWidth); }
int32_t SketchBuilder::BoldWidth() const { return document_->settings.boldWidth.value_or(kDefaultBoldWidth); }
int32_t SketchBuilder::HashSpacing() const { return document_->settings.hashSpacing.value_or(kDefaultHashSpacing); }
int32_t SketchBuilder::MarginWidth() const { return document_->settings.marginWidth.value_or(kDefaultMarginWidth); }
int32_t SketchBuilder::BondLength() const
{
    return document_->settings.bondLength.value_or(kStandardBondLengthSVX);
}
int32_t SketchBuilder::BondSpacing() const { return document_->settings.bondSpacing.value_or(kDefaultBondSpacing); }

std::unique_ptr<MDLSketchColor> SketchBuilder::ColorRecord(int32_t code, int32_t index) const
{
    auto colour = std::make_unique<MDLSketchColor>(code);
    const std::vector<SVXColor>& colours = document_->colorTable.colors;
    // An index outside the table (or unset) gives black.
    if (index >= 0 && static_cast<size_t>(index) < colours.size()) {
        const SVXColor& entry = colours[static_cast<size_t>(index)];
        // Brings a 16-bit component down to a byte: 65535 gives 255, and anything below 256 gives
        // 0.
        colour->red = entry.red / 256;
        colour->green = entry.green / 256;
        colour->blue = entry.blue / 256;
    }
    return colour;
}

std::string SketchBuilder::FontName(uint16_t fontID) const
{
    // An unset font (0xFFFF) is not a missing one: it takes the default.
    if (fontID == 0xFFFF) return kDefaultFontName;
    return document_->fontTable.FindFont(fontID).name;
}

std::unique_ptr<MDLSketchFont> SketchBuilder::LabelFontRecord() const
{
    const SVXTextStyle& style = document_->settings.labelStyle;
    auto font = std::make_unique<MDLSketchFont>(11);
    font->name = FontName(style.font);
    // A size of 0 counts as unset and takes the default. The division is on integers, so 205 gives
    // 102.
    font->size = (style.size ? style.size : kDefaultLabelSize) / 2;
    // Keeps the low three style bits and drops the script bits 0x20 and 0x40.
    font->style = style.face & 7;
    return font;
}

// ---- Building -------------------------------------------------------------------

MDLSketchFile::MDLSketchFile(const SVXObject& root) : MDLSketchObj(0) { SketchBuilder builder(*this, root); }

// Does the whole conversion. Reaction components and atom map numbers are gathered before the
// walk, since the walk links the components it wrote. The later passes need the finished tree, and
// the end record comes last. A root that is not a document, or has no page, leaves the target
// without children; of several pages only the first is written.
SketchBuilder::SketchBuilder(MDLSketchFile& target, const SVXObject& root) : target_(target)
{
    if (root.GetTag() != SVXObj::Document) return;
    document_ = static_cast<const SVXDocument*>(&root);
    SVXChildRange pages = root.FindChildrenByTag(SVXObj::Page);
    if (pages.empty()) return;
    page_ = pages.begin()->second.get();

    AddByte(target_, 1, 4);
    auto counter = std::make_unique<MDLSketchWord>(2, 0);
    // Kept as a raw pointer because the record moves into the target on the next line, while the
    // walk must go on raising its value.
    topCounter_ = counter.get();
    target_.AddChild(std::move(counter));
    target_.AddChild(ColorRecord(88, 0));
    target_.AddChild(ColorRecord(89, 0));
    target_.AddChild(LabelFontRecord());

    for (const SVXObject* object : ChildrenWithTag(*page_, SVXObj::ReactionStep)) {
        const auto& step = *static_cast<const SVXReactionStep*>(object);
        // Reactants, arrows, then products: this order later decides which components are
        // neighbours in the code 48 links.
        for (const std::vector<int32_t>* list :
             {&step.ReactionStepReactants, &step.ReactionStepArrows, &step.ReactionStepProducts})
            for (int32_t id : *list) reactionComponents_.push_back(static_cast<uint32_t>(id));
        // Numbering starts again at 1 for each step, and both atoms of a pair share a number: the
        // first pair (10, 20) gives 1 to both. An atom mapped again in a later step takes the
        // later number.
        int32_t number = 0;
        for (const auto& [first, second] : step.ReactionStepAtomMap) {
            ++number;
            atomMapNumbers_[static_cast<uint32_t>(first)] = number;
            atomMapNumbers_[static_cast<uint32_t>(second)] = number;
        }
    }
    for (const SVXObject* group : ChildrenWithTag(*page_, SVXObj::BracketedGroup))
        ConvertPageBracketedGroup(target_, *static_cast<const SVXBracketedGroup*>(group), topCounter_, 0, 0);
    WalkContainer(*page_, target_, *topCounter_, 0);
    AddRGroupMemberChains();
    AddDefaultReactionAttachments();
    LayOutRGroups();
    AddEnd(target_);
}

int32_t SketchBuilder::RegisterRGroup(uint32_t key, MDLSketchObj* record)
{
    // Numbered once, in the order of first registration, so that a definition
    // and every atom referring to it carry the same number.
    for (size_t i = 0; i < rGroups_.size(); ++i) {
        if (rGroups_[i].first != key) continue;
        // A group can be registered with a null record before its definition is known. The first
        // record that is not null fills the gap, and later ones do not replace it. Keys 40, 17 and
        // 40 again give the numbers 1, 2 and 1.
        if (!rGroups_[i].second) rGroups_[i].second = record;
        return static_cast<int32_t>(i + 1);
    }
    rGroups_.emplace_back(key, record);
    return static_cast<int32_t>(rGroups_.size());
}

// ---- The container walk ---------------------------------------------------------

void SketchBuilder::WalkContainer(const SVXObject& container, MDLSketchObj& target, MDLSketchWord& counter,
                                  int32_t depth)
{
    // Each nested container raises depth by one, so this bounds the recursion through
    // AddNestedContainers.
    if (depth > kSketchMaxNesting)
        throw ffBinaryError("The drawing nests groups too deeply to be written as a sketch.");
    // Numbers hold for one record list only: each container has its own walk and counter, and an
    // id written at another level is not found in this one.
    Walk walk;
    walk.counter = &counter;

    const SVXNode* asNode = AsNode(&container);
    // Text in an alternative group or a type 8 node is its group label, so it becomes a label
    // object instead of ordinary text.
    if (container.GetTag() == SVXObj::NamedAlternativeGroup || (asNode && asNode->NodeType == 8)) {
        AddRGroupLabel(container, target, walk);
    } else {
        for (const SVXObject* text : ChildrenWithTag(container, SVXObj::Text))
            ConvertText(*static_cast<const SVXText*>(text), target);
    }

    for (const SVXObject* object : ChildrenWithTag(container, SVXObj::Node)) {
        const auto& node = *static_cast<const SVXNode*>(object);
        std::unique_ptr<MDLSketchObj> atom = Object(33);
        if (node.NodeType == SVXNode::kLinkNode && node.Neighbors().size() == 2)
            walk.linkNodes.push_back(&node);
        // A refused node is dropped before it is numbered, so it leaves no gap in the numbers.
        if (!ConvertNode(node, *atom, container, walk, depth)) continue;
        // Numbered while the unique_ptr still holds the record. The pointer stored in the walk
        // stays good afterwards, because the target owns the record.
        walk.numbers[node.GetObjectID()] = walk.Number(atom.get());
        target.AddChild(std::move(atom));
    }
    // Bonds come after the atoms, so the numbers of the written atoms are in the walk by the time
    // a bond is converted.
    for (const SVXObject* object : ChildrenWithTag(container, SVXObj::Bond)) {
        const auto& bond = *static_cast<const SVXBond*>(object);
        std::unique_ptr<MDLSketchObj> record = Object(32);
        if (!ConvertBond(bond, *record, walk)) continue;
        walk.numbers[bond.GetObjectID()] = walk.Number(record.get());
        target.AddChild(std::move(record));
    }

    // Abbreviation attachments: the numbers of the written bonds of the node
    // the fragment was expanded under (an unwritten bond has no number).
    for (const auto& [fragment, atom] : walk.fragments) {
        auto list = std::make_unique<MDLSketchCountedWords>(60);
        if (const SVXNode* owner = AsNode(fragment->Parent()))
            for (const SVXBond* bond : owner->bonds) {
                auto found = walk.numbers.find(bond->GetObjectID());
                if (found != walk.numbers.end()) list->values.push_back(found->second);
            }
        atom->AddChild(std::move(list));
    }

    // These steps look up atom and bond numbers, so they must follow both loops above.
    AddAbbreviationGroup(container, target, walk);
    AddLinkGroups(target, walk);
    AddNestedContainers(container, target, walk, depth);
    for (const SVXObject* group : ChildrenWithTag(*page_, SVXObj::BracketedGroup))
        ConvertBracketedGroup(target, *static_cast<const SVXBracketedGroup*>(group), walk, 0, depth);
    for (uint16_t tag : {SVXObj::Graphic, SVXObj::Curve})
        for (const SVXObject* object : ChildrenWithTag(container, tag)) {
            // Earlier steps can mark a graphic as consumed, so these loops run after them;
            // otherwise it would be written twice.
            if (consumedGraphics_.count(object->GetObjectID())) continue;
            if (tag == SVXObj::Graphic)
                ConvertGraphic(*static_cast<const SVXGraphic*>(object), target);
            else
                ConvertCurve(*static_cast<const SVXCurve*>(object), target);
        }
    // Runs last, when the walk knows the numbered objects of this level.
    AddReactionLinks(walk);
}

void SketchBuilder::AddRGroupLabel(const SVXObject& container, MDLSketchObj& target, Walk& walk)
{
    std::vector<const SVXObject*> texts = ChildrenWithTag(container, SVXObj::Text);
    if (texts.empty()) return;
    const auto& text = *static_cast<const SVXText*>(texts.front());
    std::unique_ptr<MDLSketchObj> label = Object(17);
    if (text.Bounds()) label->AddChild(MDLSketchRect::FromSVXRect(13, *text.Bounds()));
    // Registers the target as the group's definition, which is what AddRGroupMemberChains later
    // needs to link its members.
    AddByte(*label, 49, RegisterRGroup(container.GetObjectID(), &target));
    target.AddChild(std::move(label));
    // The label uses up a number, but it is not entered in the walk and so cannot be looked up.
    walk.counter->value++;
}

void SketchBuilder::AddAbbreviationGroup(const SVXObject& container, MDLSketchObj& target, Walk& walk)
{
    if (!IsGroupOrFragment(container)) return;
    const SVXNode* owner = AsNode(container.Parent());
    // Only a group or fragment directly under a node is an abbreviation. Type 8 nodes are left out
    // because their text was already written as a group label, and type 2 nodes get no group
    // either.
    if (!owner || owner->NodeType == 8 || owner->NodeType == 2) return;
    std::unique_ptr<MDLSketchObj> group = Object(34);
    AddString(*group, 52, NodeLabelText(*owner));
    AddByte(*group, 54, 2);
    AddFlag(*group, 61);
    auto attachments = std::make_unique<MDLSketchSGroupNewAtch>(164);
    for (const SVXNode* point : walk.connectionPoints) {
        MDLSketchSGroupAtchData entry;
        // A connection point is described by its first bond and first neighbour. Without one, the
        // word stays 0.
        if (!point->bonds.empty()) entry.words[0] = walk.numbers[point->bonds.front()->GetObjectID()];
        if (!point->Neighbors().empty())
            entry.words[1] = walk.numbers[point->Neighbors().front()->GetObjectID()];
        attachments->entries.push_back(entry);
    }
    attachments->bytes = {static_cast<int32_t>(attachments->entries.size()),
                          static_cast<int32_t>(attachments->entries.size())};
    group->AddChild(std::move(attachments));
    walk.Number(group.get());
    target.AddChild(std::move(group));
}

void SketchBuilder::AddLinkGroups(MDLSketchObj& target, Walk& walk)
{
    for (const SVXNode* node : walk.linkNodes) {
        std::unique_ptr<MDLSketchObj> group = Object(34);
        AddByte(*group, 54, 1);
        auto attachments = std::make_unique<MDLSketchSGroupNewAtch>(164);
        // Each entry pairs one of the node's bonds with the link node itself, where an
        // abbreviation entry names the neighbour instead. Nodes reach this list only with exactly
        // two neighbours, which the fixed {2, 2} below relies on.
        for (size_t i = 0; i < 2 && i < node->bonds.size(); ++i) {
            MDLSketchSGroupAtchData entry;
            entry.words[0] = walk.numbers[node->bonds[i]->GetObjectID()];
            entry.words[1] = walk.numbers[node->GetObjectID()];
            attachments->entries.push_back(entry);
        }
        attachments->bytes = {2, 2};
        group->AddChild(std::move(attachments));
        AddWord(*group, 244, node->Details().LinkCountHigh);
        walk.Number(group.get());
        target.AddChild(std::move(group));
    }
}

void SketchBuilder::AddNestedContainers(const SVXObject& container, MDLSketchObj& target, Walk& walk, int32_t depth)
{
    for (const auto& [tag, child] : container.ChildRange()) {
        // Skips fragments that another step has already dealt with, so they are not written a
        // second time as objects of their own.
        if (consumedFragments_.count(child->GetObjectID())) continue;
        std::unique_ptr<MDLSketchObj> object;
        if (tag == SVXObj::Group) {
            object = Object(10);
        } else if (tag == SVXObj::Fragment) {
            object = Object(12);
        } else if (tag == SVXObj::NamedAlternativeGroup) {
            object = Object(12);
            // An alternative group uses the same object kind as a fragment; this byte is what
            // tells them apart.
            AddByte(*object, 59, 2);
        } else {
            continue;
        }
        MDLSketchWord* counter = nullptr;
        std::unique_ptr<MDLSketchObj> sketch = NestedSketch(counter);
        // The child is written into its own sketch with its own counter, and the end record
        // follows once the walk is complete. The outer counter then rises by one for the
        // containing object, which the walk does not list.
        WalkContainer(*child, *sketch, *counter, depth + 1);
        AddEnd(*sketch);
        object->AddChild(std::move(sketch));
        walk.counter->value++;
        target.AddChild(std::move(object));
    }
}

void SketchBuilder::AddReactionLinks(Walk& walk)
{
    // Components are collected first, in reaction order, and only if this walk wrote them. The
    // neighbours are then taken from that shorter list: if A, B and C react and B is not in this
    // walk, A and C become neighbours.
    std::vector<std::pair<uint32_t, MDLSketchObj*>> linked;
    for (uint32_t id : reactionComponents_) {
        auto number = walk.numbers.find(id);
        if (number == walk.numbers.end()) continue;
        auto object = walk.objects.find(number->second);
        if (object != walk.objects.end()) linked.emplace_back(id, object->second);
    }
    for (size_t i = 0; i < linked.size(); ++i) {
        // -1 stands for no neighbour, so a lone component gets -1 on both sides.
        int32_t before = i > 0 ? static_cast<int32_t>(linked[i - 1].first) : -1;
        int32_t after = i + 1 < linked.size() ? static_cast<int32_t>(linked[i + 1].first) : -1;
        InsertFirst(*linked[i].second, std::make_unique<MDLSketchWordPair>(48, before, after));
    }
}

// ---- Passes after building ------------------------------------------------------

void SketchBuilder::AddRGroupMemberChains()
{
    // Sorts a copy: a group's number is its position in rGroups_, so sorting the list itself would
    // change the numbers already written.
    std::vector<std::pair<uint32_t, MDLSketchObj*>> entries = rGroups_;
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, record] : entries) {
        // The group was referred to, but no definition was registered for it.
        if (!record) continue;
        std::vector<MDLSketchObj*> members;
        for (const auto& child : record->children)
            if (child->type == 3) members.push_back(child.get());
        for (size_t i = 0; i < members.size(); ++i) {
            // Links are positions within the definition, with -1 at the ends: three members get
            // (-1, 1), (0, 2) and (1, -1).
            int32_t next = i + 1 < members.size() ? static_cast<int32_t>(i + 1) : -1;
            InsertFirst(*members[i], std::make_unique<MDLSketchWordPair>(48, static_cast<int32_t>(i) - 1, next));
        }
    }
}

// Gives each top-level object without a link record an empty one. It has to run after the walk, or
// objects of a reaction would get this one as well as their real link. Objects inside nested
// sketches are not visited.
void SketchBuilder::AddDefaultReactionAttachments()
{
    for (const auto& child : target_.children) {
        if (!dynamic_cast<MDLSketchObjObj*>(child.get())) continue;
        if (child->FindChildOfType(48)) continue;
        InsertFirst(*child, std::make_unique<MDLSketchWordPair>(48, -1, -1));
    }
}

// Places the listed definitions one at a time, first arranging the members in a row and then
// moving the whole row under the drawing. Each round takes one entry off the list, so the loop
// ends when the list is empty.
void SketchBuilder::LayOutRGroups()
{
    const double bondLength = ToSketchLength(BondLength());
    while (!layoutList_.empty()) {
        MDLSketchObj* sketch = layoutList_.front();
        // Members side by side, each one bond length right of those placed.
        std::set<const MDLSketchObj*> unplaced;
        for (const auto& child : sketch->children)
            if (child->type == 3) unplaced.insert(child.get());
        for (const auto& child : sketch->children) {
            if (child->type != 3) continue;
            // Measured while this member still counts as unplaced, so the box covers only those
            // before it. The member leaves the set on the next line and counts for the one after.
            std::unique_ptr<MDLSketchRect> placed = sketch->BoundingRect(&unplaced);
            unplaced.erase(child.get());
            std::unique_ptr<MDLSketchRect> own = child->BoundingRect(nullptr);
            if (placed && own)
                child->Offset(placed->right - own->left + bondLength, placed->top - own->top);
        }
        // The whole definition one bond length below everything placed.
        std::set<const MDLSketchObj*> pending(layoutList_.begin(), layoutList_.end());
        // Definitions still waiting, this one included, are kept out of the box, since their
        // positions are not final. Taking this one off the list afterwards makes the next round
        // count it and go below it.
        std::unique_ptr<MDLSketchRect> drawing = target_.BoundingRect(&pending);
        layoutList_.erase(layoutList_.begin());
        std::unique_ptr<MDLSketchRect> own = sketch->BoundingRect(nullptr);
        // Aligns the left edges and sets the gap: a drawing bottom of 300, an own top of 50 and a
        // bond length of 20 shift the definition by 270, to a top of 320.
        if (drawing && own) sketch->Offset(drawing->left - own->left, drawing->bottom - own->top + bondLength);
    }
}

// ---- Export entry ---------------------------------------------------------------

int16_t Sketch_WriteFromSVX(const SVXDocument& document, int form, std::string& out, std::string* message)
{
    // Cleared before the form is checked, so a bad form also leaves the output empty.
    out.clear();
    SketchEncoding encoding;
    if (form == 1)
        encoding = SketchEncoding::BinaryLittleEndian;
    else if (form == 2)
        encoding = SketchEncoding::Text;
    else
        return kSketchWriteBadForm;
    // Building the file runs the whole conversion, so its errors surface here as well as those of
    // writing. They become a return code with an empty output, and the text is passed on only if
    // the caller gave a place for it.
    try {
        MDLSketchFile file(document);
        out = WriteSketchStream(file, encoding);
    } catch (const std::exception& error) {
        out.clear();
        if (message) *message = error.what();
        return kSketchWriteFailed;
    }
    return 0;
}
