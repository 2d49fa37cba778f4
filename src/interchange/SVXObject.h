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

// One of an object's children: the owned object (second). It binds as a
// (tag, object) pair: for (const auto& [tag, child] : object.ChildRange()); the
// tag is the child's own.
struct SVXChildEntry {
    std::unique_ptr<SVXObject> second;

    template <size_t I>
    decltype(auto) get() const;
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

// What a class keeps out of line for the few objects that need it (see
// SVXObject::EditExtras); each class that has some derives its own.
struct SVXObjectExtras {
    virtual ~SVXObjectExtras() = default;
    virtual std::unique_ptr<SVXObjectExtras> Clone() const = 0;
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
    // Deep copy: children cloned in children order, kept properties and extras copied; no parent.
    SVXObject(const SVXObject& other);

    // Out-of-line values, in two slots: those of every drawn object, and those
    // of the object's own class. None until EditExtras first makes them with
    // NewExtras; a class that overrides NewExtras for a slot reads its own type back.
    enum ExtrasSlot { kDrawnExtras, kClassExtras, kExtrasSlots };
    const SVXObjectExtras* FindExtras(ExtrasSlot slot) const;
    SVXObjectExtras& EditExtras(ExtrasSlot slot);
    virtual std::unique_ptr<SVXObjectExtras> NewExtras(ExtrasSlot) const { return nullptr; }

    // A class's own values kept in kClassExtras: the class's NewExtras makes a
    // DetailsBlock<D> for that slot; until then they read as a default D.
    template <class D>
    struct DetailsBlock : SVXObjectExtras {
        D details;
        std::unique_ptr<SVXObjectExtras> Clone() const override { return std::make_unique<DetailsBlock>(*this); }
    };
    template <class D>
    const D& ClassDetails() const
    {
        static const D kDefaults;
        const SVXObjectExtras* extras = FindExtras(kClassExtras);
        return extras ? static_cast<const DetailsBlock<D>*>(extras)->details : kDefaults;
    }
    template <class D>
    D& EditClassDetails()
    {
        return static_cast<DetailsBlock<D>&>(EditExtras(kClassExtras)).details;
    }
    // Sets one value; the default, while there are no details yet, makes none.
    template <class D, class T, class V>
    void SetClassDetail(T D::*member, V value)
    {
        const T converted = static_cast<T>(value);
        if (!(ClassDetails<D>().*member == converted))
            EditClassDetails<D>().*member = converted;
    }

private:
    // Children, their index by ID, the kept properties and the extras: made
    // when the first of them comes, since most objects of a structure have none.
    // Children are appended and put in tag order when next looked at (stably,
    // so one tag's children stay in the order they were added); the ID index is
    // made by the first FindChild and kept up to date after it.
    struct ContentLists {
        SVXObjectsByTag children;
        std::unique_ptr<std::vector<std::pair<uint32_t, SVXObject*>>> index;
        std::unique_ptr<SVXAttributes> attributes;
        std::unique_ptr<SVXObjectExtras> extras[kExtrasSlots];

        const std::vector<std::pair<uint32_t, SVXObject*>>& Index();
    };
    const SVXObjectsByTag& Children() const;
    ContentLists& MutableContents();

    // Laid out so that the 16-bit tag and the flag leave the last byte for a
    // subclass's first member.
    SVXObject* parent_ = nullptr;
    std::unique_ptr<ContentLists> contents_;
    uint32_t id_;
    uint16_t tag_;
    mutable bool unsorted_ = false;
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

template <size_t I>
decltype(auto) SVXChildEntry::get() const
{
    if constexpr (I == 0)
        return second->GetTag();
    else
        return (second);
}

// Widens a to cover b.
void SVXUniteRect(SVXRect& a, const SVXRect& b);
