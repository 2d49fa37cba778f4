#include "interchange/SVXObject.h"

#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXTags.h"

void SVXAttributes::Insert(SVXAttribute attribute)
{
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

SVXObject::SVXObject(uint16_t tag, uint32_t id) : tag_(tag), id_(id) {}

SVXObject::SVXObject(const SVXObject& other) : tag_(other.tag_), id_(other.id_)
{
    if (!other.Contents().attributes.empty()) MutableContents().attributes = other.Contents().attributes;
    for (const auto& [tag, child] : other.Contents().children)
        AddChild(child->Clone());
}

const SVXObject::ContentLists& SVXObject::Contents() const
{
    static const ContentLists kNone;
    return contents_ ? *contents_ : kNone;
}

SVXObject::ContentLists& SVXObject::MutableContents()
{
    if (!contents_) contents_ = std::make_unique<ContentLists>();
    return *contents_;
}

SVXObject::~SVXObject() = default;

SVXObject* SVXObject::AddChild(std::unique_ptr<SVXObject> child)
{
    SVXObject* raw = child.get();
    ContentLists& contents = MutableContents();
    if (raw->id_ != 0)
        contents.index.try_emplace(raw->id_, raw);
    raw->parent_ = this;
    contents.children.emplace(raw->tag_, std::move(child));
    return raw;
}

SVXChildRange SVXObject::FindChildrenByTag(uint16_t tag) const
{
    auto [first, last] = Contents().children.equal_range(tag);
    return {first, last};
}

SVXObject* SVXObject::FindChild(uint32_t id) const
{
    const std::map<uint32_t, SVXObject*>& index = Contents().index;
    auto it = index.find(id);
    if (it != index.end())
        return it->second;
    for (const auto& [childID, child] : index) {
        if (SVXObject* found = child->FindChild(id))
            return found;
    }
    return nullptr;
}

void SVXObject::KeepAttribute(SVXAttribute attribute)
{
    SVXAttributes& attributes = MutableContents().attributes;
    attributes.Remove(attribute.tag);
    attributes.Insert(std::move(attribute));
}

void SVXObject::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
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
