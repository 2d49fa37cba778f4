// The property tree of a binary interchange stream and its reader.
#include "docio/portable/CSVXObject.h"

#include <algorithm>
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
    size_t objectsLeft = kMaxReadObjects;
    ReadRecords(storage, depth, objectsLeft);
}

void CSVXObject::ReadRecords(SvStorage& storage, int depth, size_t& objectsLeft) {
    if (depth > kMaxDepth) throw paramErr;
    for (;;) {
        const uint32_t left = storage.Remaining();
        if (left == 0) {
            // A missing terminator is tolerated at the very end of the root only; anywhere else
            // the stream was cut short.
            if (!parent_) break;
            throw eofErr;
        }
        int16_t rawTag = 0;
        Check(storage.ReadShort(rawTag));
        const uint16_t tag = static_cast<uint16_t>(rawTag);
        if (tag == 0) break;
        if (tag & 0x8000)
            ReadObject(storage, tag, depth, objectsLeft);
        else
            ReadProperty(storage, tag);
    }
    // Properties replaced by a later one of their tag go now, not with the tree.
    SortProperties();
}

void CSVXObject::ReadObject(SvStorage& storage, uint16_t tag, int depth, size_t& objectsLeft) {
    int32_t id = 0;
    Check(storage.ReadLong(id));
    if (tag == SVXObj::Document && tag_ == SVXObj::Document) {
        ReadRecords(storage, depth + 1, objectsLeft); // a document record inside the document adds to it
        return;
    }
    if (objectsLeft == 0) throw memFullErr;
    --objectsLeft;
    auto child = std::make_unique<CSVXObject>(tag, id, this);
    CSVXObject* raw = AddChild(std::move(child));
    raw->ReadRecords(storage, depth + 1, objectsLeft);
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
    // Appended, and put in tag order when the object's records end or a lookup comes: an
    // earlier property of the tag is replaced then.
    if (!properties_.empty() && properties_.back().first >= tag) propertiesUnsorted_ = true;
    properties_.emplace_back(tag, std::move(property));
    raw->SetLength(storage, static_cast<int32_t>(length));
}

void CSVXObject::SortProperties() const {
    if (!propertiesUnsorted_) return;
    std::stable_sort(properties_.begin(), properties_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Of several properties of one tag the one read last stays.
    Properties kept;
    kept.reserve(properties_.size());
    for (auto& entry : properties_) {
        if (!kept.empty() && kept.back().first == entry.first)
            kept.back() = std::move(entry);
        else
            kept.push_back(std::move(entry));
    }
    properties_ = std::move(kept);
    propertiesUnsorted_ = false;
}

void CSVXObject::SortChildren() const {
    if (!childrenUnsorted_) return;
    std::stable_sort(children_->begin(), children_->end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    childrenUnsorted_ = false;
}

const CSVXObject::Properties& CSVXObject::GetProperties() const {
    SortProperties();
    return properties_;
}

const CSVXObject::Children& CSVXObject::GetChildren() const {
    static const Children kNone;
    if (!children_) return kNone;
    SortChildren();
    return *children_;
}

const CSVXProperty* CSVXObject::FindProperty(uint16_t tag) const {
    const Properties& properties = GetProperties();
    const auto it = std::lower_bound(properties.begin(), properties.end(), tag,
                                     [](const auto& entry, uint16_t wanted) { return entry.first < wanted; });
    return it == properties.end() || it->first != tag ? nullptr : it->second.get();
}

uint32_t CSVXObject::GetPropertyValue(uint16_t tag) const {
    const CSVXProperty* property = FindProperty(tag);
    return property ? property->PayloadWord() : 0;
}

namespace {

// Orders child entries by their key against a key or a tag alone.
struct ByKey {
    bool operator()(const CSVXObject::Children::value_type& entry, const CSVXObject::Key& key) const {
        return entry.first < key;
    }
    bool operator()(const CSVXObject::Key& key, const CSVXObject::Children::value_type& entry) const {
        return key < entry.first;
    }
};

struct ByTag {
    bool operator()(const CSVXObject::Children::value_type& entry, uint16_t tag) const { return entry.first.first < tag; }
    bool operator()(uint16_t tag, const CSVXObject::Children::value_type& entry) const { return tag < entry.first.first; }
};

} // namespace

CSVXObject::ChildRange CSVXObject::ChildrenOfTag(uint16_t tag) const {
    const Children& children = GetChildren();
    const auto [first, last] = std::equal_range(children.begin(), children.end(), tag, ByTag{});
    return {first, last};
}

const CSVXObject* CSVXObject::FindChild(uint16_t tag, int32_t id) const {
    const Children& children = GetChildren();
    const auto range = std::equal_range(children.begin(), children.end(), Key{tag, id}, ByKey{});
    if (range.first == range.second) return nullptr;
    return std::prev(range.second)->second.get();
}

int CSVXObject::CountChildren(uint16_t tag) const {
    const ChildRange range = ChildrenOfTag(tag);
    return static_cast<int>(range.last - range.first);
}

void CSVXObject::EraseChildren(ChildIterator first, ChildIterator last) {
    if (first != last) children_->erase(first, last);
}

void CSVXObject::EraseChildrenOfTag(uint16_t tag) {
    const ChildRange range = ChildrenOfTag(tag);
    EraseChildren(range.first, range.last);
}

CSVXObject* CSVXObject::AddChild(std::unique_ptr<CSVXObject> child) {
    CSVXObject* raw = child.get();
    const Key key{child->Tag(), child->ID()};
    if (!children_) children_ = std::make_unique<Children>();
    if (!children_->empty() && key < children_->back().first) childrenUnsorted_ = true;
    children_->emplace_back(key, std::move(child));
    return raw;
}

void CSVXObject::SetProperty(uint16_t tag, std::unique_ptr<CSVXProperty> property) {
    if (!properties_.empty() && properties_.back().first >= tag) propertiesUnsorted_ = true;
    properties_.emplace_back(tag, std::move(property));
    SortProperties();
}

std::unique_ptr<CSVXObject> ReadInterchangeTree(SvStorage& storage, size_t maxObjects) {
    Check(storage.Skip(8));
    uint8_t mark[4] = {};
    Check(storage.ReadBytes(mark, 4));
    const uint32_t value = mark[0] | (mark[1] << 8) | (mark[2] << 16) | (uint32_t{mark[3]} << 24);
    storage.SetSwap(value == kMarkBigEndian);
    Check(storage.Skip(16));
    auto root = std::make_unique<CSVXObject>(SVXObj::Document, 0, nullptr);
    size_t objectsLeft = maxObjects;
    root->ReadRecords(storage, 0, objectsLeft);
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
