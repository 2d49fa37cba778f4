// SVXObjectFactory: object tag -> creator, used by both readers to make the
// object for a tag (an SVXUnknownObject when no creator is registered).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

class SVXObject;
class SVXDataSource;

using SVXCreator = std::unique_ptr<SVXObject> (*)(uint16_t tag, uint32_t id);

// The memory one read may spend on objects (1 GiB), and what each object read
// is counted at: the same count as the program's own reader of these streams,
// so that a file one of them refuses the other refuses too. The largest of the
// objects a drawn structure is made of (a text or an object tag) takes 176
// bytes of heap with its place among its parent's children; a node or a bond
// takes 88, with up to two bonds of a node kept in the node. A read of drawn
// atoms and bonds holds about 91 bytes an object, 3.5 times their binary form.
// Data of more objects (3,355,443) is refused as soon as the count passes,
// before the rest is read. What properties hold beyond that (texts, lists, the
// values most objects leave at their defaults, settings a drawn object
// overrides) grows with their bytes in the data.
constexpr size_t kSVXReadMemoryBudget = size_t(1) << 30;
constexpr size_t kSVXBytesPerReadObject = 320;
constexpr size_t kSVXMaxReadObjects = kSVXReadMemoryBudget / kSVXBytesPerReadObject;

class SVXObjectFactory {
public:
    // A tag already registered keeps its first creator.
    void AddType(uint16_t tag, SVXCreator creator);
    // Registers a whole table of creators that many factories share, without
    // copying it: table must outlive the factory. As with AddType, the tags
    // registered before keep their creators.
    void AddSharedTypes(const std::map<uint16_t, SVXCreator>& table);
    std::unique_ptr<SVXObject> CreateObject(uint16_t tag, uint32_t id) const;
    // The same for a reader: counts the object, and throws std::runtime_error
    // once more objects than the limit (kSVXMaxReadObjects unless set) are read.
    std::unique_ptr<SVXObject> CreateReadObject(uint16_t tag, uint32_t id);
    void SetReadObjectLimit(size_t limit) { readLimit_ = limit; }
    size_t ReadObjectCount() const { return readCount_; }
    // Reads the root object record (or an implicit document) that follows the header.
    std::unique_ptr<SVXObject> ReadObject(SVXDataSource& source);

private:
    std::map<uint16_t, SVXCreator> creators_;
    const std::map<uint16_t, SVXCreator>* shared_ = nullptr; // registered after the creators_ it shadows
    size_t readLimit_ = kSVXMaxReadObjects;
    size_t readCount_ = 0;
};
