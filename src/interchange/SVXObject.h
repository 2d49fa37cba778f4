// SVXObject: the typed node every interchange tree is made of (object tag, ID,
// owned children by tag, an index of children by ID, and the properties no
// class recognised, kept raw); plus SVXUnknownObject for unregistered tags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "interchange/SVXTypes.h"

class SVXDataSource;
class SVXDataSink;
class SVXObjectFactory;
class SVXObject;
class SVXString;

// A property kept as raw bytes under its tag.
struct SVXAttribute {
    uint16_t tag = 0;
    std::string bytes;
};

// Kept properties by tag, at most one per tag.
class SVXAttributes {
public:
    using Map = std::map<uint16_t, SVXAttribute>;
    void Insert(SVXAttribute attribute);
    bool Remove(uint16_t tag);
    const SVXAttribute* Find(uint16_t tag) const;
    size_t size() const { return map_.size(); }
    bool empty() const { return map_.empty(); }
    Map::const_iterator begin() const { return map_.begin(); }
    Map::const_iterator end() const { return map_.end(); }

private:
    Map map_;
};

// One of an object's children: its tag (first), the owned object (second) and
// the place in which it was added among its siblings. It binds as a (tag,
// object) pair: for (const auto& [tag, child] : object.ChildRange()).
struct SVXChildEntry {
    uint16_t first = 0;
    uint32_t order = 0;
    std::unique_ptr<SVXObject> second;

    template <size_t I>
    const auto& get() const
    {
        if constexpr (I == 0)
            return first;
        else
            return second;
    }
};

template <>
struct std::tuple_size<SVXChildEntry> : std::integral_constant<size_t, 2> {};
template <>
struct std::tuple_element<0, SVXChildEntry> {
    using type = const uint16_t;
};
template <>
struct std::tuple_element<1, SVXChildEntry> {
    using type = const std::unique_ptr<SVXObject>;
};

// Owned children by ascending tag; insertion order within one tag.
using SVXObjectsByTag = std::vector<SVXChildEntry>;

// A range of children; iterating gives (tag, owning pointer) pairs.
struct SVXChildRange {
    SVXObjectsByTag::const_iterator first, last;
    SVXObjectsByTag::const_iterator begin() const { return first; }
    SVXObjectsByTag::const_iterator end() const { return last; }
    bool empty() const { return first == last; }
    size_t size() const { return static_cast<size_t>(std::distance(first, last)); }
};

class SVXObject {
public:
    // Objects nested deeper than this are refused when read from a stream.
    static constexpr int kMaxReadDepth = 256;

    SVXObject(uint16_t tag, uint32_t id);
    SVXObject& operator=(const SVXObject&) = delete;
    virtual ~SVXObject();

    uint16_t GetTag() const { return tag_; }
    uint32_t GetObjectID() const { return id_; }
    SVXObject* Parent() const { return parent_; }

    // Takes ownership; returns the child.
    SVXObject* AddChild(std::unique_ptr<SVXObject> child);
    SVXChildRange FindChildrenByTag(uint16_t tag) const;
    SVXChildRange ChildRange() const;
    SVXObject* FindChild(uint32_t id) const;

    void KeepAttribute(SVXAttribute attribute);
    const SVXAttributes& KeptAttributes() const;

    // Binary form.
    void ReadContent(SVXDataSource& source, SVXObjectFactory& factory, int depth = 1);
    void ReadPropertyRecord(SVXDataSource& source, uint16_t tag);
    void Write(SVXDataSink& sink) const;

    // XML form: the element and its subtree.
    void WriteXML(std::ostream& out) const;

    virtual void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length);
    virtual void WriteBinaryProperties(SVXDataSink& sink) const;
    virtual void FinishReading() {}
    virtual const char* XMLElementName() const = 0;
    virtual void WriteXMLAttributes(std::ostream& out) const;
    virtual bool HasXMLContent() const { return false; }
    virtual void WriteXMLContent(std::ostream&) const {}
    virtual std::unique_ptr<SVXObject> Clone() const = 0;
    virtual void AppendStyledText(const SVXString&) {}
    virtual std::optional<SVXRect> BoundingBox() const;
    virtual void ReadXMLAttribute(uint16_t tag, const std::string& text);
    virtual void ReadXMLCharacterData(const std::string&) {}

protected:
    // Deep copy: children cloned in children order, kept properties copied; no parent.
    SVXObject(const SVXObject& other);

private:
    // Children, their index by ID and the kept properties: made when the
    // first of them comes, since most objects of a structure have none.
    // Children are appended and put in tag order when next looked at; the ID
    // index is made by the first FindChild and kept up to date after it.
    struct ContentLists {
        SVXObjectsByTag children;
        std::unique_ptr<std::vector<std::pair<uint32_t, SVXObject*>>> index;
        std::unique_ptr<SVXAttributes> attributes;
        uint32_t added = 0;
        bool unsorted = false;

        const SVXObjectsByTag& SortedChildren();
        const std::vector<std::pair<uint32_t, SVXObject*>>& Index();
    };
    const SVXObjectsByTag& Children() const;
    ContentLists& MutableContents();

    uint16_t tag_;
    uint32_t id_;
    SVXObject* parent_ = nullptr;
    std::unique_ptr<ContentLists> contents_;
};

// An object whose tag no class handles: every property kept raw, children
// read and written normally.
class SVXUnknownObject : public SVXObject {
public:
    SVXUnknownObject(uint16_t tag, uint32_t id) : SVXObject(tag, id) {}
    const char* XMLElementName() const override { return "unknown"; }
    std::unique_ptr<SVXObject> Clone() const override;

protected:
    SVXUnknownObject(const SVXUnknownObject&) = default;
};

// Widens a to cover b.
void SVXUniteRect(SVXRect& a, const SVXRect& b);
