// The property tree of a binary interchange stream and its reader.
#include "docio/portable/CSVXObject.h"

#include <new>

#include "interchange/SVXTags.h"

namespace {

void Check(OSErr status) {
    if (status != noErr) throw status;
}

constexpr uint32_t kMarkLittleEndian = 0x01020304;
constexpr uint32_t kMarkBigEndian = 0x04030201;

} // namespace

CSVXObject::~CSVXObject() = default;

void CSVXObject::Read(SvStorage& storage, int depth) {
    if (depth > kMaxDepth) throw paramErr;
    for (;;) {
        const uint32_t left = storage.Remaining();
        if (left == 0) {
            // A missing terminator is tolerated at the very end of the root only; anywhere else
            // the stream was cut short.
            if (!parent_) return;
            throw eofErr;
        }
        int16_t rawTag = 0;
        Check(storage.ReadShort(rawTag));
        const uint16_t tag = static_cast<uint16_t>(rawTag);
        if (tag == 0) return;
        if (tag & 0x8000)
            ReadObject(storage, tag, depth);
        else
            ReadProperty(storage, tag);
    }
}

void CSVXObject::ReadObject(SvStorage& storage, uint16_t tag, int depth) {
    int32_t id = 0;
    Check(storage.ReadLong(id));
    if (tag == SVXObj::Document && tag_ == SVXObj::Document) {
        Read(storage, depth + 1); // a document record inside the document adds to it
        return;
    }
    auto child = std::make_unique<CSVXObject>(tag, id, this);
    CSVXObject* raw = AddChild(std::move(child));
    raw->Read(storage, depth + 1);
}

void CSVXObject::ReadProperty(SvStorage& storage, uint16_t tag) {
    int16_t shortLength = 0;
    Check(storage.ReadShort(shortLength));
    uint32_t length = static_cast<uint16_t>(shortLength);
    if (length == 0xFFFF) {
        int32_t longLength = 0;
        Check(storage.ReadLong(longLength));
        length = static_cast<uint32_t>(longLength);
    }
    if (length > storage.Remaining()) throw eofErr;
    if (tag == kObjectLinkTag) {
        // The converters' link between records and document objects lives in memory only.
        Check(storage.Skip(length));
        return;
    }
    std::unique_ptr<CSVXProperty> property = CSVXProperty_ForTag(tag, static_cast<int32_t>(length));
    CSVXProperty* raw = property.get();
    properties_[tag] = std::move(property);
    raw->SetLength(storage, static_cast<int32_t>(length));
}

const CSVXProperty* CSVXObject::FindProperty(uint16_t tag) const {
    const auto it = properties_.find(tag);
    return it == properties_.end() ? nullptr : it->second.get();
}

uint32_t CSVXObject::GetPropertyValue(uint16_t tag) const {
    const CSVXProperty* property = FindProperty(tag);
    return property ? property->PayloadWord() : 0;
}

CSVXObject::ChildRange CSVXObject::ChildrenOfTag(uint16_t tag) const {
    const auto first = children_.lower_bound(Key{tag, INT32_MIN});
    auto last = first;
    while (last != children_.end() && last->first.first == tag) ++last;
    return {first, last};
}

const CSVXObject* CSVXObject::FindChild(uint16_t tag, int32_t id) const {
    const auto range = children_.equal_range(Key{tag, id});
    if (range.first == range.second) return nullptr;
    return std::prev(range.second)->second.get();
}

int CSVXObject::CountChildren(uint16_t tag) const {
    int count = 0;
    for (const auto& entry : ChildrenOfTag(tag)) {
        (void)entry;
        ++count;
    }
    return count;
}

void CSVXObject::EraseChildren(ChildIterator first, ChildIterator last) {
    children_.erase(first, last);
}

void CSVXObject::EraseChildrenOfTag(uint16_t tag) {
    const ChildRange range = ChildrenOfTag(tag);
    children_.erase(range.first, range.last);
}

CSVXObject* CSVXObject::AddChild(std::unique_ptr<CSVXObject> child) {
    CSVXObject* raw = child.get();
    const Key key{child->Tag(), child->ID()};
    children_.emplace(key, std::move(child));
    return raw;
}

void CSVXObject::SetProperty(uint16_t tag, std::unique_ptr<CSVXProperty> property) {
    properties_[tag] = std::move(property);
}

std::unique_ptr<CSVXObject> ReadInterchangeTree(SvStorage& storage) {
    Check(storage.Skip(8));
    uint8_t mark[4] = {};
    Check(storage.ReadBytes(mark, 4));
    const uint32_t value = mark[0] | (mark[1] << 8) | (mark[2] << 16) | (uint32_t{mark[3]} << 24);
    storage.SetSwap(value == kMarkBigEndian);
    Check(storage.Skip(16));
    auto root = std::make_unique<CSVXObject>(SVXObj::Document, 0, nullptr);
    root->Read(storage);
    return root;
}

OSErr ReadInterchangeTreeFromBytes(const void* data, uint32_t length, std::unique_ptr<CSVXObject>& tree) {
    SvStorage& storage = ReadStorage();
    VwStream* saved = storage.Stream();
    const bool savedSwap = storage.Swap();
    VwInStreamPtr stream(data, length);
    storage.SetStream(&stream);
    OSErr status = noErr;
    try {
        tree = ReadInterchangeTree(storage);
    } catch (OSErr raised) {
        status = raised;
    } catch (const std::bad_alloc&) {
        status = memFullErr;
    }
    storage.SetStream(saved);
    storage.SetSwap(savedSwap);
    if (status != noErr) tree.reset();
    return status;
}
