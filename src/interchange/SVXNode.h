// SVXNode: a node of a structure: an atom, or a place standing for several
// atoms (element list, nickname, fragment, alternative group, attachment,
// link node). Its label is a child text; bonds tie to it through SVXBond::Connect.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interchange/SVXBondList.h"
#include "interchange/SVXCompactString.h"
#include "interchange/SVXCompactVector.h"
#include "interchange/SVXEnumTable.h"
#include "interchange/SVXGraphicObject.h"
#include "interchange/SVXTags.h"

class SVXBond;

// The values of a node that most nodes of a structure leave at their
// defaults: query properties, stereo, isotope, texts and lists.
struct SVXNodeDetails {
    int16_t Isotope = 0;                 // 0 natural
    uint16_t SubstituentKind = 0;        // FreeSites, SubstituentsUpTo, SubstituentsExactly or 0
    uint16_t HydrogenDotOrDash = 0;      // HDot, HDash or 0
    int16_t LinkCountLow = 1;
    int16_t LinkCountHigh = 1;
    int8_t SubstituentCount = 0;
    bool ImplicitHydrogens = false;
    bool AbnormalValence = false;
    bool RxnChange = false;
    bool ElementListExcludes = false;    // any element except those listed
    int32_t Radical = 0;                 // radical table
    int32_t RingBondCount = -1;          // ring bond count table
    int32_t UnsaturatedBonds = 0;        // unsaturation table
    int32_t RxnStereo = 0;               // reaction stereo table
    int32_t Translation = 0;             // translation table
    int32_t Geometry = 0;                // geometry table
    int32_t AS = 0;                      // atom stereo table
    int32_t AltGroupID = 0;
    int32_t LabelDisplay = 0;            // label alignment table
    SVXCompactString GenericNickname;
    SVXCompactString AtomNumber;
    SVXCompactVector<int32_t> BondOrdering;
    SVXCompactVector<int32_t> Attachments;
    SVXCompactVector<int16_t> ElementList;
};

class SVXNode : public SVXGraphicObject {
public:
    static constexpr int32_t kElementNode = SVXNodeType::Element;
    static constexpr int32_t kLinkNode = SVXNodeType::LinkNode;

    explicit SVXNode(uint32_t id);

    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    const char* XMLElementName() const override { return "n"; }
    void WriteXMLAttributes(std::ostream& out) const override;
    // The written members; the bond list of the copy is empty.
    std::unique_ptr<SVXObject> Clone() const override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;

    // The rarer values: the defaults until MutableDetails first makes them.
    const SVXNodeDetails& Details() const { return ClassDetails<SVXNodeDetails>(); }
    SVXNodeDetails& MutableDetails() { return EditClassDetails<SVXNodeDetails>(); }
    // Sets one of them; the default value, while there are no details yet, makes none.
    template <class T, class V>
    void SetDetail(T SVXNodeDetails::*member, V value)
    {
        SetClassDetail(member, value);
    }

    // The nodes at the other ends of the bonds, in the same order.
    SVXNeighborList Neighbors() const { return SVXNeighborList(*this, bonds); }

    int16_t Element = 6;
    int16_t NumHydrogens = -1;           // -1 not given
    int32_t Charge = 0;                  // charge x 2^24
    int32_t NodeType = kElementNode;     // node type table

    // Filled by SVXBond::Connect; borrowed, never written.
    SVXBondList bonds;

protected:
    SVXNode(const SVXNode&) = default;
    std::unique_ptr<SVXObjectExtras> NewExtras(ExtrasSlot slot) const override;

};

const SVXEnumTable& SVXNodeTypeTable();
const SVXEnumTable& SVXRadicalTable();
