#include "interchange/SVXBracketedGroup.h"

#include "interchange/SVXDataSink.h"
#include "interchange/SVXIDList.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXPropertyReader.h"
#include "interchange/SVXString.h"

namespace P = SVXProp;

namespace {

const SVXEnumRow kBracketUsage[] = {
    {0, "Unspecified"}, {18, "Anypolymer"}, {13, "Component"}, {6, "Copolymer"},
    {7, "CopolymerAlternating"}, {9, "CopolymerBlock"}, {8, "CopolymerRandom"}, {10, "Crosslink"},
    {17, "Generic"}, {11, "Graft"}, {5, "Mer"}, {15, "MixtureOrdered"}, {14, "MixtureUnordered"},
    {12, "Modification"}, {4, "Monomer"}, {16, "MultipleGroup"}, {3, "SRU"},
};
const SVXEnumRow kRepeatPattern[] = {{0, "HeadToTail"}, {1, "HeadToHead"}, {2, "EitherUnknown"}};
const SVXEnumRow kFlipType[] = {{0, "Unspecified"}, {1, "NoFlip"}, {2, "Flip"}};

}  // namespace

const SVXEnumTable& SVXBracketUsageTable() { static const SVXEnumTable t(kBracketUsage, 0); return t; }
const SVXEnumTable& SVXPolymerRepeatPatternTable() { static const SVXEnumTable t(kRepeatPattern, 0); return t; }
const SVXEnumTable& SVXPolymerFlipTypeTable() { static const SVXEnumTable t(kFlipType, 0); return t; }

std::unique_ptr<SVXObject> SVXBracketedGroup::Clone() const
{
    return std::unique_ptr<SVXObject>(new SVXBracketedGroup(*this));
}

void SVXBracketedGroup::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    SVXPropertyReader in(source, *this, tag, length);
    switch (tag) {
    case P::BracketUsage: BracketUsage = static_cast<int32_t>(in.Unsigned()); return;
    case P::PolymerRepeatPattern: PolymerRepeatPattern = static_cast<int32_t>(in.Unsigned()); return;
    case P::PolymerFlipType: PolymerFlipType = static_cast<int32_t>(in.Unsigned()); return;
    case P::ComponentOrder: ComponentOrder = static_cast<int32_t>(in.Unsigned()); return;
    case P::BracketedObjectIDs: {
        std::vector<int32_t> ids = in.INT32List();
        BracketedObjectIDs.insert(BracketedObjectIDs.end(), ids.begin(), ids.end());
        return;
    }
    case P::RepeatCount: RepeatCount = in.Double(); return;
    case P::SRULabel: SRULabel = in.Styled().str; return;
    default: SVXObject::ReadBinaryProperty(source, tag, length); return;
    }
}

void SVXBracketedGroup::WriteBinaryProperties(SVXDataSink& sink) const
{
    SVXObject::WriteBinaryProperties(sink);
    SVXPutINT32List(sink, P::BracketedObjectIDs, BracketedObjectIDs);
    if (BracketUsage != 0)
        sink.PutUINT16(P::BracketUsage, static_cast<uint16_t>(BracketUsage));
    if (PolymerRepeatPattern != 0)
        sink.PutUINT16(P::PolymerRepeatPattern, static_cast<uint16_t>(PolymerRepeatPattern));
    if (PolymerFlipType != 0)
        sink.PutUINT16(P::PolymerFlipType, static_cast<uint16_t>(PolymerFlipType));
    if (RepeatCount != 0.0) {
        sink.PutTag(P::RepeatCount);
        sink.PutUINT16(8);
        sink.PutFLOAT64(RepeatCount);
    }
    if (ComponentOrder != 0)
        sink.PutUINT16(P::ComponentOrder, static_cast<uint16_t>(ComponentOrder));
    if (!SRULabel.empty())
        sink.Put(P::SRULabel, SVXString(SRULabel));
}

void SVXBracketedGroup::WriteXMLAttributes(std::ostream& out) const
{
    SVXObject::WriteXMLAttributes(out);
    if (!BracketedObjectIDs.empty())
        SVXWriteAttribute(out, "BracketedObjectIDs", SVXFormatINT32List(BracketedObjectIDs));
    if (BracketUsage != 0)
        SVXBracketUsageTable().WriteAttribute(out, P::BracketUsage, BracketUsage);
    if (PolymerRepeatPattern != 0)
        SVXPolymerRepeatPatternTable().WriteAttribute(out, P::PolymerRepeatPattern, PolymerRepeatPattern);
    if (PolymerFlipType != 0)
        SVXPolymerFlipTypeTable().WriteAttribute(out, P::PolymerFlipType, PolymerFlipType);
    if (RepeatCount != 0.0)
        SVXWriteNumberAttribute(out, P::RepeatCount, RepeatCount);
    if (ComponentOrder != 0)
        SVXWriteIntAttribute(out, P::ComponentOrder, ComponentOrder);
    if (!SRULabel.empty())
        SVXWriteTextAttribute(out, P::SRULabel, SRULabel);
}

void SVXBracketedGroup::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    switch (tag) {
    case P::BracketedObjectIDs: BracketedObjectIDs = SVXParseINT32List(text); return;
    case P::BracketUsage: BracketUsage = SVXBracketUsageTable().ValueOf(text); return;
    case P::PolymerRepeatPattern: PolymerRepeatPattern = SVXPolymerRepeatPatternTable().ValueOf(text); return;
    case P::PolymerFlipType: PolymerFlipType = SVXPolymerFlipTypeTable().ValueOf(text); return;
    case P::RepeatCount: RepeatCount = SVXAtof(text); return;
    case P::ComponentOrder: ComponentOrder = SVXAtoi(text); return;
    case P::SRULabel: SRULabel = SVXReadTextValue(text); return;
    default: SVXObject::ReadXMLAttribute(tag, text); return;
    }
}

std::unique_ptr<SVXObject> SVXBracketAttachment::Clone() const
{
    return std::unique_ptr<SVXObject>(new SVXBracketAttachment(*this));
}

void SVXBracketAttachment::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    if (tag != P::GraphicID) {
        SVXObject::ReadBinaryProperty(source, tag, length);
        return;
    }
    SVXPropertyReader in(source, *this, tag, length);
    GraphicID = static_cast<int32_t>(in.Unsigned());
}

void SVXBracketAttachment::WriteBinaryProperties(SVXDataSink& sink) const
{
    SVXObject::WriteBinaryProperties(sink);
    sink.PutINT32(P::GraphicID, GraphicID);
}

void SVXBracketAttachment::WriteXMLAttributes(std::ostream& out) const
{
    SVXObject::WriteXMLAttributes(out);
    SVXWriteIntAttribute(out, P::GraphicID, GraphicID);
}

void SVXBracketAttachment::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    if (tag == P::GraphicID)
        GraphicID = SVXAtoi(text);
    else
        SVXObject::ReadXMLAttribute(tag, text);
}
