// CSVXObject: one object record of a binary interchange stream held as a plain tree - its tag and
// ID, its properties by tag and its children by (tag, ID) - and the reader of a whole stream into
// such a tree. The document-side readers work on this tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "docio/portable/CSVXProperty.h"

// Raised by the tree reader when a stream holds more objects than one read takes; what() is the
// message every reader's limit gives ("The SVX data has more than 3,355,443 objects; at most
// 3,355,443 can be read").
class CSVXObjectLimitError : public std::runtime_error {
public:
    explicit CSVXObjectLimitError(size_t limit);
};

class CSVXObject final {
public:
    // Objects nested deeper than this are refused (-50).
    static constexpr int kMaxDepth = 256;
    // Tag of the object-link property of the converters; never taken from a stream.
    static constexpr uint16_t kObjectLinkTag = 0x4000;
    // The memory one read may spend on the tree, and what each object read is counted at (the
    // count the interchange library reads too): an atom or bond record with its place among its
    // parent's children and its few properties takes about 122 bytes here, and the document
    // objects it becomes more. A stream of more objects is refused (CSVXObjectLimitError) as soon
    // as the count passes, before the rest of it is read.
    static constexpr size_t kReadMemoryBudget = size_t(1) << 30;
    static constexpr size_t kBytesPerReadObject = 320;
    static constexpr size_t kMaxReadObjects = kReadMemoryBudget / kBytesPerReadObject;

    using Key = std::pair<uint16_t, int32_t>;
    // Children by tag (unsigned), then ID (signed); children with one key keep stream order.
    using Children = std::vector<std::pair<Key, std::unique_ptr<CSVXObject>>>;
    // One property per tag, by ascending tag: a range of (tag, property) entries.
    class Properties {
    public:
        struct Entry {
            uint16_t first;
            const CSVXProperty* second;
        };
        class iterator {
        public:
            explicit iterator(const CSVXProperty* at) : at_(at) {}
            Entry operator*() const;
            iterator& operator++();
            bool operator==(const iterator& other) const { return at_ == other.at_; }
            bool operator!=(const iterator& other) const { return at_ != other.at_; }

        private:
            const CSVXProperty* at_;
        };
        explicit Properties(const CSVXProperty* first) : first_(first) {}
        iterator begin() const { return iterator(first_); }
        iterator end() const { return iterator(nullptr); }
        bool empty() const { return first_ == nullptr; }
        size_t size() const;

    private:
        const CSVXProperty* first_;
    };
    using ChildIterator = Children::const_iterator;

    struct ChildRange {
        ChildIterator first, last;
        ChildIterator begin() const { return first; }
        ChildIterator end() const { return last; }
        bool empty() const { return first == last; }
    };

    CSVXObject(uint16_t tag, int32_t id, CSVXObject* parent) : tag_(tag), id_(id), parent_(parent) {}
    ~CSVXObject();
    // Objects live in the tree's slabs (TreeSlab.h).
    static void* operator new(size_t size);
    static void operator delete(void* block);
    CSVXObject(const CSVXObject&) = delete;
    CSVXObject& operator=(const CSVXObject&) = delete;

    uint16_t Tag() const { return tag_; }
    int32_t ID() const { return id_; }
    CSVXObject* Parent() const { return parent_; }

    // Reads the records below this object up to its closing 0 tag; raises the failing status. The
    // end of the stream closes only the root; inside any other object it raises -39. More than
    // kMaxReadObjects objects raise CSVXObjectLimitError.
    void Read(SvStorage& storage, int depth = 0);
    void ReadProperty(SvStorage& storage, uint16_t tag);

    bool HasProperty(uint16_t tag) const { return FindProperty(tag) != nullptr; }
    const CSVXProperty* FindProperty(uint16_t tag) const;
    template <class T> const T* FindPropertyAs(uint16_t tag) const {
        return dynamic_cast<const T*>(FindProperty(tag));
    }
    // The inline value of a small property; 0 when absent or not small.
    uint32_t GetPropertyValue(uint16_t tag) const;
    Properties GetProperties() const;

    const Children& GetChildren() const;
    ChildRange ChildrenOfTag(uint16_t tag) const;
    // The child of that key read last, or none.
    const CSVXObject* FindChild(uint16_t tag, int32_t id) const;
    int CountChildren(uint16_t tag) const;
    void EraseChildren(ChildIterator first, ChildIterator last);
    void EraseChildrenOfTag(uint16_t tag);

    // Tests and the builders of trees in memory.
    CSVXObject* AddChild(std::unique_ptr<CSVXObject> child);
    void SetProperty(uint16_t tag, std::unique_ptr<CSVXProperty> property);

private:
    friend std::unique_ptr<CSVXObject> ReadInterchangeTree(SvStorage& storage, size_t maxObjects);
    // The objects one read may still make, of its limit.
    struct ReadBudget {
        size_t left;
        size_t limit;
    };
    void ReadRecords(SvStorage& storage, int depth, ReadBudget& budget);
    void ReadObject(SvStorage& storage, uint16_t tag, int depth, ReadBudget& budget);
    // Puts properties and children read since the last call in their order: properties by tag,
    // the last read of a tag kept; children stably by key. Properties are kept in a list through
    // them, newest first while they are read.
    void SortProperties() const;
    void SortChildren() const;

    uint16_t tag_;
    mutable bool propertiesUnsorted_ = false;
    mutable bool childrenUnsorted_ = false;
    int32_t id_;
    CSVXObject* parent_;
    mutable CSVXProperty* properties_ = nullptr;
    // Made with the first child: most records (atoms, bonds) have none.
    std::unique_ptr<Children> children_;
};

// Reads one interchange stream (28-byte header, then the records) from the storage's stream into
// a new tree whose root is the document (tag 0x8000, ID 0). The header's byte-order mark sets the
// storage's swap flag. Raises the failing status; CSVXObjectLimitError for a stream of more than
// maxObjects objects.
std::unique_ptr<CSVXObject> ReadInterchangeTree(SvStorage& storage, size_t maxObjects = CSVXObject::kMaxReadObjects);

// Reads a block of bytes with ReadStorage, restoring its stream afterwards; answers the status
// (-108 when memory runs out or the stream passes the object limit) and the tree on success.
OSErr ReadInterchangeTreeFromBytes(const void* data, uint32_t length, std::unique_ptr<CSVXObject>& tree);
