// The property tree of a binary interchange stream and its reader.
#include "docio/portable/CSVXObject.h"

#include <algorithm>
#include <new>

#include "core/ReadLimit.h"
#include "docio/portable/TreeSlab.h"
#include "interchange/SVXTags.h"

namespace {

// Turns a failed storage call into a thrown OSErr, which ReadInterchangeTreeFromBytes catches and
// hands back as a status.
void Check(OSErr status) {
    if (status != noErr) throw status;
}

// Values of the mark once ReadInterchangeTree has put its bytes together lowest first: 04 03 02 01
// gives 0x01020304, and 01 02 03 04 gives 0x04030201.
constexpr uint32_t kMarkLittleEndian = 0x01020304;
constexpr uint32_t kMarkBigEndian = 0x04030201;

} // namespace

CSVXObjectLimitError::CSVXObjectLimitError(size_t limit)
    : std::runtime_error(ReadLimit_MoreMessage("The SVX data", "objects", limit)) {}

CSVXObject::~CSVXObject() {
    for (CSVXProperty* property = properties_; property;) {
        CSVXProperty* next = property->next_;
        delete property;
        property = next;
    }
}

void* CSVXObject::operator new(size_t size) {
    return TreeSlab_Allocate(size);
}

void CSVXObject::operator delete(void* block) {
    TreeSlab_Free(block);
}

CSVXObject::Properties::Entry CSVXObject::Properties::iterator::operator*() const {
    return Entry{at_->tag_, at_};
}

CSVXObject::Properties::iterator& CSVXObject::Properties::iterator::operator++() {
    at_ = at_->next_;
    return *this;
}

size_t CSVXObject::Properties::size() const {
    size_t n = 0;
    for (const CSVXProperty* at = first_; at; at = at->next_) ++n;
    return n;
}

void CSVXObject::Read(SvStorage& storage, int depth) {
    ReadBudget budget{kMaxReadObjects, kMaxReadObjects};
    ReadRecords(storage, depth, budget);
}

void CSVXObject::ReadRecords(SvStorage& storage, int depth, ReadBudget& budget) {
    // Each nesting level is one more recursion, so this bounds the stack. Nested document records
    // count too, though they use no budget.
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
            ReadObject(storage, tag, depth, budget);
        else
            ReadProperty(storage, tag);
    }
    // Properties replaced by a later one of their tag go now, not with the tree.
    SortProperties();
}

void CSVXObject::ReadObject(SvStorage& storage, uint16_t tag, int depth, ReadBudget& budget) {
    int32_t id = 0;
    Check(storage.ReadLong(id));
    // The nested record's id is read and dropped, and its properties and children land in this
    // object up to its own zero tag.
    if (tag == SVXObj::Document && tag_ == SVXObj::Document) {
        ReadRecords(storage, depth + 1, budget); // a document record inside the document adds to it
        return;
    }
    // Checked before the child is made, so at most budget.limit children are read over the whole
    // tree; the root is not counted.
    if (budget.left == 0) throw CSVXObjectLimitError(budget.limit);
    --budget.left;
    auto child = std::make_unique<CSVXObject>(tag, id, this);
    // The tree owns the child before its records are read, so a throw further down does not leak
    // it. The raw pointer holds while the list grows, since the entries own their objects through
    // pointers.
    CSVXObject* raw = AddChild(std::move(child));
    raw->ReadRecords(storage, depth + 1, budget);
}

void CSVXObject::ReadProperty(SvStorage& storage, uint16_t tag) {
    int16_t shortLength = 0;
    Check(storage.ReadShort(shortLength));
    // The cast to uint16_t makes a length of 0x8000 count as 32768 and not as negative; 0xFFFF
    // announces a 32-bit length.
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
    CSVXProperty* property = CSVXProperty_ForTag(tag, static_cast<int32_t>(length)).release();
    property->tag_ = tag;
    // Put first (the object owns it from here), and in tag order when the object's records end or
    // a lookup comes: an earlier property of the tag is replaced then.
    property->next_ = properties_;
    properties_ = property;
    propertiesUnsorted_ = true;
    property->SetLength(storage, static_cast<int32_t>(length));
}

// Lookups call this, so a const call may relink the list and delete replaced properties. A list
// sorted earlier with new properties put in front also comes out right: its tags are distinct, and
// the reversal places the new ones behind them.
void CSVXObject::SortProperties() const {
    if (!propertiesUnsorted_) return;
    propertiesUnsorted_ = false;
    // Newest first back into reading order.
    CSVXProperty* ordered = nullptr;
    for (CSVXProperty* property = properties_; property;) {
        CSVXProperty* next = property->next_;
        property->next_ = ordered;
        ordered = property;
        property = next;
    }
    properties_ = ordered;
    bool ascending = true;
    // The test is for strictly ascending tags, so two equal ones also lead to the sort, where
    // duplicates are dropped.
    for (const CSVXProperty* at = ordered; at && at->next_ && ascending; at = at->next_)
        ascending = at->tag_ < at->next_->tag_;
    if (ascending) return;
    std::vector<CSVXProperty*> all;
    for (CSVXProperty* at = ordered; at; at = at->next_) all.push_back(at);
    std::stable_sort(all.begin(), all.end(), [](const CSVXProperty* a, const CSVXProperty* b) { return a->tag_ < b->tag_; });
    // Of several properties of one tag the one read last stays.
    CSVXProperty** link = &properties_;
    // link is the pointer to fill next. Tags read as 5, 3, 5 are sorted to 3, 5, 5; the first 5 is
    // deleted because its successor has the same tag, and 3 is linked to the last.
    for (size_t i = 0; i < all.size(); ++i) {
        if (i + 1 < all.size() && all[i + 1]->tag_ == all[i]->tag_) {
            delete all[i];
            continue;
        }
        *link = all[i];
        link = &all[i]->next_;
    }
    *link = nullptr;
}

void CSVXObject::SortChildren() const {
    if (!childrenUnsorted_) return;
    // AddChild creates children_ before it sets the flag, so the pointer is not null here.
    // Stability keeps children of equal tag and id in the order they were added, which FindChild
    // relies on.
    std::stable_sort(children_->begin(), children_->end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    childrenUnsorted_ = false;
}

CSVXObject::Properties CSVXObject::GetProperties() const {
    SortProperties();
    return Properties(properties_);
}

const CSVXObject::Children& CSVXObject::GetChildren() const {
    static const Children kNone;
    if (!children_) return kNone;
    SortChildren();
    return *children_;
}

const CSVXProperty* CSVXObject::FindProperty(uint16_t tag) const {
    SortProperties();
    for (const CSVXProperty* at = properties_; at && at->tag_ <= tag; at = at->next_)
        if (at->tag_ == tag) return at;
    return nullptr;
}

uint32_t CSVXObject::GetPropertyValue(uint16_t tag) const {
    const CSVXProperty* property = FindProperty(tag);
    // An absent property gives 0 as well; where the difference matters, FindProperty tells.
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

// Works on the list sorted by key because the tag is the first part of the key. equal_range
// compares in both directions, hence both overloads.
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
    // Of several children with this tag and id the one added last is returned.
    return std::prev(range.second)->second.get();
}

int CSVXObject::CountChildren(uint16_t tag) const {
    const ChildRange range = ChildrenOfTag(tag);
    return static_cast<int>(range.last - range.first);
}

void CSVXObject::EraseChildren(ChildIterator first, ChildIterator last) {
    // For an object without a child list the range comes from the shared empty list and is empty,
    // so this test also guards the null children_.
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
    // A key equal to or above the last one keeps the order, so a stream whose children come in
    // ascending order is not sorted again.
    if (!children_->empty() && key < children_->back().first) childrenUnsorted_ = true;
    children_->emplace_back(key, std::move(child));
    return raw;
}

void CSVXObject::SetProperty(uint16_t tag, std::unique_ptr<CSVXProperty> property) {
    CSVXProperty* raw = property.release();
    raw->tag_ = tag;
    // Newest first, as a read leaves them; the sort keeps it over an earlier one of its tag.
    SortProperties();
    // With tags 2 and 5 held and 7 set, the list becomes 7, 5, 2, and the last call only has to
    // reverse it to 2, 5, 7.
    CSVXProperty* reversed = nullptr;
    for (CSVXProperty* at = properties_; at;) {
        CSVXProperty* next = at->next_;
        at->next_ = reversed;
        reversed = at;
        at = next;
    }
    raw->next_ = reversed;
    properties_ = raw;
    propertiesUnsorted_ = true;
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
    CSVXObject::ReadBudget budget{maxObjects, maxObjects};
    root->ReadRecords(storage, 0, budget);
    return root;
}

OSErr ReadInterchangeTreeFromBytes(const void* data, uint32_t length, std::unique_ptr<CSVXObject>& tree) {
    SvStorage& storage = ReadStorage();
    // The storage outlives this call, so its stream and swap flag are put back at the end;
    // otherwise it would still point at the local stream after the return.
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
    } catch (const CSVXObjectLimitError&) {
        // Running into the object limit is reported with the same status as running out of memory.
        status = memFullErr;
    }
    storage.SetStream(saved);
    storage.SetSwap(savedSwap);
    // tree is assigned only when the read succeeds, so after a failure it could still hold what
    // the caller passed in; the reset leaves it empty.
    if (status != noErr) tree.reset();
    return status;
}
