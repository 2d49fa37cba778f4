// SVXBond: a bond between two nodes, naming them by object ID in the stream
// and tied to the node objects by Connect; SVXCrossingBond: a bond that
// crosses a bracket, with the atom on the bracket's inner side.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interchange/SVXCompactVector.h"
#include "interchange/SVXEnumTable.h"
#include "interchange/SVXGraphicObject.h"
#include "interchange/SVXTags.h"

class SVXNode;

// The values of a bond that most bonds of a structure leave at their
// defaults: display, stereo, query and attachment.
struct SVXBondDetails {
    int16_t BeginAttach = -1;      // -1 not given
    int16_t EndAttach = -1;
    int32_t Display = 0;           // bond display table
    int32_t Display2 = 0;
    int32_t Topology = 0;
    int32_t RxnParticipation = 0;
    int32_t BS = 0;                // bond stereo table
    SVXCompactVector<int32_t> BondCircularOrdering;
};

class SVXBond : public SVXGraphicObject {
public:
    static constexpr int32_t kAnyOrder = -1;

    explicit SVXBond(uint32_t id);

    // Ties the bond to both nodes: IDs, node references, and the nodes' bond
    // and neighbour lists. Nothing is checked.
    void Connect(SVXNode* begin, SVXNode* end);
    SVXNode* BeginNode() const { return beginNode_; }
    SVXNode* EndNode() const { return endNode_; }

    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    void FinishReading() override;
    const char* XMLElementName() const override { return "b"; }
    void WriteXMLAttributes(std::ostream& out) const override;
    // The written members; the copy is connected to no node.
    std::unique_ptr<SVXObject> Clone() const override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;

    // The rarer values: the defaults until MutableDetails first makes them.
    const SVXBondDetails& Details() const { return ClassDetails<SVXBondDetails>(); }
    SVXBondDetails& MutableDetails() { return EditClassDetails<SVXBondDetails>(); }
    // Sets one of them; the default value, while there are no details yet, makes none.
    template <class T, class V>
    void SetDetail(T SVXBondDetails::*member, V value)
    {
        SetClassDetail(member, value);
    }

    // Double bonds, a good part of a structure, carry their position: it takes
    // the room the base leaves before the order.
    uint16_t DoublePosition = 0;   // double position table
    int32_t Order = 1;             // bond order bits, kAnyOrder any
    int32_t B = 0;                 // begin node ID, 0 none
    int32_t E = 0;                 // end node ID, 0 none

protected:
    SVXBond(const SVXBond&) = default;
    std::unique_ptr<SVXObjectExtras> NewExtras(ExtrasSlot slot) const override;

private:

    SVXNode* beginNode_ = nullptr;
    SVXNode* endNode_ = nullptr;
};

// The XML form of a bond order: "any", or the names of its bits.
std::string SVXFormatBondOrder(int32_t order);
int32_t SVXParseBondOrder(const std::string& text);

const SVXEnumTable& SVXBondDisplayTable();

class SVXCrossingBond : public SVXObject {
public:
    explicit SVXCrossingBond(uint32_t id) : SVXObject(SVXObj::CrossingBond, id) {}

    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    const char* XMLElementName() const override { return "crossingbond"; }
    void WriteXMLAttributes(std::ostream& out) const override;
    std::unique_ptr<SVXObject> Clone() const override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;

    int32_t BondID = 0;
    int32_t InnerAtomID = 0;

protected:
    SVXCrossingBond(const SVXCrossingBond&) = default;
};
