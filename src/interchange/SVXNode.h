// SVXNode: a node of a structure: an atom, or a place standing for several
// atoms (element list, nickname, fragment, alternative group, attachment,
// link node). Its label is a child text; bonds tie to it through SVXBond::Connect.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interchange/SVXEnumTable.h"
#include "interchange/SVXGraphicObject.h"
#include "interchange/SVXTags.h"

class SVXBond;

class SVXNode : public SVXGraphicObject {
public:
    static constexpr int32_t kElementNode = 1;
    static constexpr int32_t kLinkNode = 13;

    explicit SVXNode(uint32_t id);

    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    const char* XMLElementName() const override { return "n"; }
    void WriteXMLAttributes(std::ostream& out) const override;
    // The written members; the bond and neighbour lists of the copy are empty.
    std::unique_ptr<SVXObject> Clone() const override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;

    int32_t NodeType = kElementNode;     // node type table
    int16_t Element = 6;
    int16_t NumHydrogens = -1;           // -1 not given
    int32_t Charge = 0;                  // charge x 2^24
    int32_t Radical = 0;                 // radical table
    int16_t Isotope = 0;                 // 0 natural
    uint16_t SubstituentKind = 0;        // FreeSites, SubstituentsUpTo, SubstituentsExactly or 0
    int8_t SubstituentCount = 0;
    int32_t RingBondCount = -1;          // ring bond count table
    int32_t UnsaturatedBonds = 0;        // unsaturation table
    int32_t RxnStereo = 0;               // reaction stereo table
    int32_t Translation = 0;             // translation table
    bool ImplicitHydrogens = false;
    bool AbnormalValence = false;
    bool RxnChange = false;
    int32_t Geometry = 0;                // geometry table
    int32_t AS = 0;                      // atom stereo table
    int32_t AltGroupID = 0;
    int32_t LabelDisplay = 0;            // label alignment table
    uint16_t HydrogenDotOrDash = 0;      // HDot, HDash or 0
    std::string GenericNickname;
    std::string AtomNumber;
    std::vector<int32_t> BondOrdering;
    std::vector<int32_t> Attachments;
    std::vector<int16_t> ElementList;
    bool ElementListExcludes = false;    // any element except those listed
    int16_t LinkCountLow = 1;
    int16_t LinkCountHigh = 1;

    // Filled by SVXBond::Connect; borrowed, never written.
    std::vector<SVXBond*> bonds;
    std::vector<SVXNode*> neighbors;

protected:
    SVXNode(const SVXNode&) = default;
};

const SVXEnumTable& SVXNodeTypeTable();
const SVXEnumTable& SVXRadicalTable();
