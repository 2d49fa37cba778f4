/*
 * Reads and writes the two properties that groups and fragments share, and links the bonds of a
 * fragment to their end nodes. Bonds arrive holding only IDs, so FinishReading must run after the
 * children have been read with their properties; it turns the IDs into pointers or throws.
 */
#include "interchange/SVXFragment.h"

#include <stdexcept>
#include <unordered_map>

#include "interchange/SVXBond.h"
#include "interchange/SVXDataSink.h"
#include "interchange/SVXIDList.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPropertyReader.h"

namespace P = SVXProp;

void SVXGroupOrFragment::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    SVXPropertyReader in(source, *this, tag, length);
    switch (tag) {
    case P::ConnectionOrder: {
        std::vector<int32_t> ids = in.INT32List();
        // Binary lists are appended, so a property that comes twice adds up; the XML reader
        // replaces the list instead.
        ConnectionOrder.insert(ConnectionOrder.end(), ids.begin(), ids.end());
        return;
    }
    case P::Integral: Integral = in.AnyNonZero(); return;
    default: SVXGraphicObject::ReadBinaryProperty(source, tag, length); return;
    }
}

void SVXGroupOrFragment::WriteBinaryProperties(SVXDataSink& sink) const
{
    SVXGraphicObject::WriteBinaryProperties(sink);
    SVXPutINT32List(sink, P::ConnectionOrder, ConnectionOrder);
    // Written only when set, since false is the initial value.
    if (Integral)
        sink.PutUINT8(P::Integral, 1);
}

void SVXGroupOrFragment::WriteXMLAttributes(std::ostream& out) const
{
    SVXGraphicObject::WriteXMLAttributes(out);
    if (!ConnectionOrder.empty())
        SVXWriteAttribute(out, "ConnectionOrder", SVXFormatINT32List(ConnectionOrder));
    if (Integral)
        SVXWriteFlagAttribute(out, P::Integral);
}

void SVXGroupOrFragment::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    switch (tag) {
    case P::ConnectionOrder: ConnectionOrder = SVXParseINT32List(text); return;
    // Exactly "yes" sets the flag; any other text clears it.
    case P::Integral: Integral = text == "yes"; return;
    default: SVXGraphicObject::ReadXMLAttribute(tag, text); return;
    }
}

std::unique_ptr<SVXObject> SVXGroup::Clone() const
{
    return std::unique_ptr<SVXObject>(new SVXGroup(*this));
}

std::unique_ptr<SVXObject> SVXFragment::Clone() const
{
    return std::unique_ptr<SVXObject>(new SVXFragment(*this));
}

void SVXFragment::FinishReading()
{
    // Only the fragment's own children count: nodes nested deeper (inside a
    // node's fragment) belong to that fragment.
    std::unordered_map<uint32_t, SVXObject*> byID;
    // ID 0 is never entered, so a bond end of 0 cannot be resolved. With duplicate IDs try_emplace
    // keeps the first child.
    for (const auto& [tag, child] : ChildRange())
        if (child->GetObjectID() != 0)
            byID.try_emplace(child->GetObjectID(), child.get());
    // Gives null both for an unknown ID and for a child that is no node. The cast matches the
    // signed end IDs to the unsigned object IDs, so -1 looks for 4294967295.
    auto node = [&](int32_t id) -> SVXNode* {
        auto it = byID.find(static_cast<uint32_t>(id));
        return it == byID.end() ? nullptr : dynamic_cast<SVXNode*>(it->second);
    };
    for (const auto& [tag, child] : FindChildrenByTag(SVXObj::Bond)) {
        auto* bond = dynamic_cast<SVXBond*>(child.get());
        if (!bond)
            throw std::logic_error("Object with bond tag is not a bond");
        SVXNode* begin = node(bond->B);
        SVXNode* end = node(bond->E);
        // Both ends must be direct children of this fragment. Bonds handled before the throw stay
        // connected.
        if (!begin || !end)
            throw std::runtime_error("IDs at ends of bond do not represent atoms");
        bond->Connect(begin, end);
    }
}
