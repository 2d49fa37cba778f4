/*
 * Keeps the part common to all tree objects: identity, children, extras and the properties a class
 * did not interpret. Children, extras and kept properties live in one contents block, made at the
 * first change, so an object without them stays small and reads get shared empty values. Children
 * are owned here and sorted by tag only when someone asks for them, and a lookup by ID builds an
 * index that AddChild then keeps current. Kept properties are written back as raw bytes, or as
 * marked hex in XML.
 */
#include "interchange/SVXObject.h"

#include <algorithm>
#include <stdexcept>

#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXTags.h"

namespace {

// Orders child entries against a tag, for the range of one tag.
struct ByTag {
    // Both argument orders are needed, because std::equal_range compares entry with tag and tag
    // with entry.
    bool operator()(const SVXChildEntry& entry, uint16_t tag) const { return entry.second->GetTag() < tag; }
    bool operator()(uint16_t tag, const SVXChildEntry& entry) const { return tag < entry.second->GetTag(); }
};

}  // namespace

void SVXAttributes::Insert(SVXAttribute attribute)
{
    // Read out before the attribute is moved into the map.
    uint16_t tag = attribute.tag;
    map_.insert_or_assign(tag, std::move(attribute));
}

bool SVXAttributes::Remove(uint16_t tag)
{
    return map_.erase(tag) > 0;
}

const SVXAttribute* SVXAttributes::Find(uint16_t tag) const
{
    auto it = map_.find(tag);
    return it == map_.end() ? nullptr : &it->second;
}

SVXObject::SVXObject(uint16_t tag, uint32_t id) : id_(id), tag_(tag) {}

SVXObject::SVXObject(const SVXObject& other) : id_(other.id_), tag_(other.tag_)
{
    if (!other.KeptAttributes().empty())
        MutableContents().attributes = std::make_unique<SVXAttributes>(other.KeptAttributes());
    // Cloned straight into the slots: EditExtras would call the virtual NewExtras, which during
    // this constructor does not reach the derived class.
    for (ExtrasSlot slot : {kDrawnExtras, kClassExtras})
        if (const SVXObjectExtras* extras = other.FindExtras(slot))
            MutableContents().extras[slot] = extras->Clone();
    // Going through AddChild makes the copy the parent of the cloned children.
    for (const auto& [tag, child] : other.ChildRange())
        AddChild(child->Clone());
}

SVXObject::~SVXObject() = default;

const std::vector<std::pair<uint32_t, SVXObject*>>& SVXObject::ContentLists::Index()
{
    if (!index) {
        // By ID, and for an ID shared by several children the first one in
        // children order.
        index = std::make_unique<std::vector<std::pair<uint32_t, SVXObject*>>>();
        // Children with ID 0 have no identity to look up and are left out.
        for (const SVXChildEntry& entry : children)
            if (uint32_t id = entry.second->GetObjectID())
                index->emplace_back(id, entry.second.get());
        std::stable_sort(index->begin(), index->end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // The stable sort above put equal IDs in children order, and std::unique keeps the first
        // of each group. IDs 7, 3, 7 end as 3 and the first 7.
        index->erase(std::unique(index->begin(), index->end(),
                                 [](const auto& a, const auto& b) { return a.first == b.first; }),
                     index->end());
    }
    return *index;
}

const SVXObjectsByTag& SVXObject::Children() const
{
    static const SVXObjectsByTag kNone;
    if (!contents_)
        return kNone;
    // Sorting waits until the order matters, so adding many children costs one sort. Even this
    // const call can therefore move entries.
    if (unsorted_) {
        // Stable: within one tag the children stay in the order they were added.
        SVXObjectsByTag& children = contents_->children;
        std::stable_sort(children.begin(), children.end(), [](const SVXChildEntry& a, const SVXChildEntry& b) {
            return a.second->GetTag() < b.second->GetTag();
        });
        unsorted_ = false;
    }
    return contents_->children;
}

SVXObject::ContentLists& SVXObject::MutableContents()
{
    if (!contents_) contents_ = std::make_unique<ContentLists>();
    return *contents_;
}

SVXObject* SVXObject::AddChild(std::unique_ptr<SVXObject> child)
{
    SVXObject* raw = child.get();
    ContentLists& contents = MutableContents();
    // An index not built yet needs no care, as Index will find the child later. In an existing one
    // the entry goes in at its sorted place, unless the ID is already taken.
    if (raw->id_ != 0 && contents.index) {
        auto& index = *contents.index;
        auto at = std::lower_bound(index.begin(), index.end(), raw->id_,
                                   [](const auto& entry, uint32_t id) { return entry.first < id; });
        if (at == index.end() || at->first != raw->id_)
            index.emplace(at, raw->id_, raw);
    }
    raw->parent_ = this;
    // Comparing with the last child is enough: a tag no smaller than it keeps a sorted list
    // sorted. After tags 3 and 5, adding 4 sets the flag.
    if (!contents.children.empty() && contents.children.back().second->tag_ > raw->tag_)
        unsorted_ = true;
    contents.children.push_back({std::move(child)});
    return raw;
}

SVXChildRange SVXObject::ChildRange() const
{
    const SVXObjectsByTag& children = Children();
    return {children.begin(), children.end()};
}

SVXChildRange SVXObject::FindChildrenByTag(uint16_t tag) const
{
    const SVXObjectsByTag& children = Children();
    // The binary search relies on Children having sorted by tag; an absent tag gives an empty
    // range.
    auto [first, last] = std::equal_range(children.begin(), children.end(), tag, ByTag{});
    return {first, last};
}

SVXObject* SVXObject::FindChild(uint32_t id) const
{
    if (!contents_)
        return nullptr;
    const auto& index = contents_->Index();
    auto it = std::lower_bound(index.begin(), index.end(), id,
                               [](const auto& entry, uint32_t wanted) { return entry.first < wanted; });
    // A direct child wins over a deeper one with the same ID. An ID of 0 is never found, since the
    // index holds none.
    if (it != index.end() && it->first == id)
        return it->second;
    for (const auto& [childID, child] : index) {
        if (SVXObject* found = child->FindChild(id))
            return found;
    }
    return nullptr;
}

const SVXObjectExtras* SVXObject::FindExtras(ExtrasSlot slot) const
{
    return contents_ ? contents_->extras[slot].get() : nullptr;
}

SVXObjectExtras& SVXObject::EditExtras(ExtrasSlot slot)
{
    std::unique_ptr<SVXObjectExtras>& extras = MutableContents().extras[slot];
    if (!extras) {
        // The class decides which extras belong in the slot; null means that it has none, and the
        // edit fails.
        extras = NewExtras(slot);
        if (!extras)
            throw std::logic_error("object class keeps no extras");
    }
    return *extras;
}

const SVXAttributes& SVXObject::KeptAttributes() const
{
    static const SVXAttributes kNone;
    return contents_ && contents_->attributes ? *contents_->attributes : kNone;
}

void SVXObject::KeepAttribute(SVXAttribute attribute)
{
    std::unique_ptr<SVXAttributes>& attributes = MutableContents().attributes;
    if (!attributes) attributes = std::make_unique<SVXAttributes>();
    attributes->Remove(attribute.tag);
    attributes->Insert(std::move(attribute));
}

void SVXObject::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    // Read even if the property is then dropped, so that the source moves on to the next one.
    std::string bytes = source.GetString(length);
    // Tag 0 would end the object when written again; such a property is dropped.
    if (tag != 0)
        KeepAttribute({tag, std::move(bytes)});
}

void SVXObject::WriteBinaryProperties(SVXDataSink& sink) const
{
    for (const auto& [tag, attribute] : KeptAttributes())
        sink.PutRaw(tag, attribute.bytes);
}

void SVXObject::WriteXMLAttributes(std::ostream& out) const
{
    // The "|x|" mark tells hex from plain text on reading: bytes 01 02 become "|x|0102", which
    // ReadXMLAttribute decodes again.
    for (const auto& [tag, attribute] : KeptAttributes())
        SVXWriteAttribute(out, SVXTagToAttributeName(tag), "|x|" + SVXBytesToHex(attribute.bytes));
}

void SVXObject::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    if (tag == 0)
        return;
    if (text.compare(0, 3, "|x|") == 0)
        KeepAttribute({tag, SVXHexToBytes(text.substr(3))});
    else
        KeepAttribute({tag, text});
}

void SVXUniteRect(SVXRect& a, const SVXRect& b)
{
    if (b.top < a.top) a.top = b.top;
    if (b.left < a.left) a.left = b.left;
    if (b.bottom > a.bottom) a.bottom = b.bottom;
    if (b.right > a.right) a.right = b.right;
}

std::optional<SVXRect> SVXObject::BoundingBox() const
{
    std::optional<SVXRect> result;
    for (const auto& [tag, child] : ChildRange()) {
        std::optional<SVXRect> box = child->BoundingBox();
        if (!box)
            continue;
        // Starting from the first box found, not from a zero rectangle, keeps the origin from
        // being drawn into the result. If no child has a box, the result stays empty.
        if (!result)
            result = box;
        else
            SVXUniteRect(*result, *box);
    }
    return result;
}

std::unique_ptr<SVXObject> SVXUnknownObject::Clone() const
{
    return std::unique_ptr<SVXObject>(new SVXUnknownObject(*this));
}
