#include "interchange/SVXBond.h"

#include <stdexcept>

#include "interchange/SVXDataSink.h"
#include "interchange/SVXIDList.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPropertyReader.h"

namespace P = SVXProp;

namespace {

const SVXEnumRow kBondOrder[] = {
    {1, "1"}, {2, "2"}, {4, "3"}, {8, "4"}, {16, "5"}, {32, "6"}, {64, "0.5"}, {128, "1.5"},
    {256, "2.5"}, {512, "3.5"}, {1024, "4.5"}, {2048, "5.5"}, {4096, "dative"}, {8192, "ionic"},
    {16384, "hydrogen"}, {32768, "threecenter"},
};
const SVXEnumRow kBondDisplay[] = {
    {0, "Solid"}, {1, "Dash"}, {2, "Hash"}, {3, "WedgedHashBegin"}, {4, "WedgedHashEnd"}, {5, "Bold"},
    {6, "WedgeBegin"}, {7, "WedgeEnd"}, {8, "Wavy"}, {9, "HollowWedgeBegin"}, {10, "HollowWedgeEnd"},
    {11, "WavyWedgeBegin"}, {12, "WavyWedgeEnd"}, {13, "Dot"}, {14, "DashDot"},
};
// Reading by name takes the first row, so the words give the user's choices. The sides chosen
// automatically have words of their own: a double bond whose neighbours leave its side open
// (as many on either side) keeps the side it was drawn with; a reader that does not know the
// words takes the default, centred and automatic, as for a bond without the attribute.
const SVXEnumRow kDoublePosition[] = {
    {256, "Center"}, {257, "Right"}, {258, "Left"}, {0, "Center"}, {1, "Right"}, {2, "Left"},
    {1, "AutoRight"}, {2, "AutoLeft"},
};
const SVXEnumRow kAutomaticDoublePosition[] = {{0, "Center"}, {1, "AutoRight"}, {2, "AutoLeft"}};
const SVXEnumRow kTopology[] = {{0, "Unspecified"}, {1, "Ring"}, {2, "Chain"}, {3, "RingOrChain"}};
const SVXEnumRow kRxnParticipation[] = {
    {0, "Unspecified"}, {1, "ReactionCenter"}, {2, "MakeOrBreak"}, {3, "ChangeType"},
    {4, "MakeAndChange"}, {5, "NotReactionCenter"}, {6, "NoChange"}, {7, "Unmapped"},
};
const SVXEnumRow kBondStereo[] = {{0, "U"}, {1, "N"}, {2, "E"}, {3, "Z"}};

const SVXEnumTable& BondOrderTable() { static const SVXEnumTable t(kBondOrder, 1); return t; }
const SVXEnumTable& DoublePositionTable() { static const SVXEnumTable t(kDoublePosition, 0); return t; }
const SVXEnumTable& AutomaticDoublePositionTable()
{
    static const SVXEnumTable t(kAutomaticDoublePosition, 0);
    return t;
}
const SVXEnumTable& TopologyTable() { static const SVXEnumTable t(kTopology, 0); return t; }
const SVXEnumTable& RxnParticipationTable() { static const SVXEnumTable t(kRxnParticipation, 0); return t; }
const SVXEnumTable& BondStereoTable() { static const SVXEnumTable t(kBondStereo, 0); return t; }

bool IsUserDoublePosition(int32_t value)
{
    return value >= 256 && value <= 258;
}

}  // namespace

const SVXEnumTable& SVXBondDisplayTable() { static const SVXEnumTable t(kBondDisplay, 0); return t; }

std::string SVXFormatBondOrder(int32_t order)
{
    uint32_t bits = static_cast<uint32_t>(order) & 0xFFFF;
    if (bits == 0xFFFF)
        return "any";
    std::string text;
    for (int bit = 0; bit < 16; ++bit) {
        if ((bits & (1u << bit)) == 0)
            continue;
        if (!text.empty())
            text += ' ';
        text += BondOrderTable().NameOf(static_cast<int32_t>(1u << bit));
    }
    return text;
}

int32_t SVXParseBondOrder(const std::string& text)
{
    if (text == "any")
        return SVXBond::kAnyOrder;
    int32_t order = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(' ', pos);
        if (end == std::string::npos)
            end = text.size();
        if (end > pos)
            order |= BondOrderTable().ValueOf(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return order;
}

SVXBond::SVXBond(uint32_t id) : SVXGraphicObject(SVXObj::Bond, id) {}

std::unique_ptr<SVXObjectExtras> SVXBond::NewExtras(ExtrasSlot slot) const
{
    if (slot == kClassExtras)
        return std::make_unique<DetailsBlock<SVXBondDetails>>();
    return SVXGraphicObject::NewExtras(slot);
}


std::unique_ptr<SVXObject> SVXBond::Clone() const
{
    auto copy = std::unique_ptr<SVXBond>(new SVXBond(*this));
    copy->beginNode_ = nullptr;
    copy->endNode_ = nullptr;
    return copy;
}

void SVXBond::Connect(SVXNode* begin, SVXNode* end)
{
    beginNode_ = begin;
    endNode_ = end;
    B = static_cast<int32_t>(begin->GetObjectID());
    E = static_cast<int32_t>(end->GetObjectID());
    begin->bonds.push_back(this);
    end->bonds.push_back(this);
}

void SVXBond::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    SVXPropertyReader in(source, *this, tag, length);
    switch (tag) {
    case P::Order: {
        uint32_t value = in.Unsigned();
        bool any = (length == 1 && value == 0xFF) || (length == 2 && value == 0xFFFF);
        Order = any ? kAnyOrder : static_cast<int32_t>(value);
        return;
    }
    case P::Display: SetDetail(&SVXBondDetails::Display, static_cast<int32_t>(in.Unsigned())); return;
    case P::Display2: SetDetail(&SVXBondDetails::Display2, static_cast<int32_t>(in.Unsigned())); return;
    case P::DoublePosition: DoublePosition = static_cast<uint16_t>(in.Unsigned()); return;
    case P::B: B = static_cast<int32_t>(in.Unsigned()); return;
    case P::E: E = static_cast<int32_t>(in.Unsigned()); return;
    case P::Topology: SetDetail(&SVXBondDetails::Topology, static_cast<int32_t>(in.Unsigned())); return;
    case P::RxnParticipation: SetDetail(&SVXBondDetails::RxnParticipation, static_cast<int32_t>(in.Unsigned())); return;
    case P::BeginAttach: SetDetail(&SVXBondDetails::BeginAttach, static_cast<int16_t>(in.Unsigned())); return;
    case P::EndAttach: SetDetail(&SVXBondDetails::EndAttach, static_cast<int16_t>(in.Unsigned())); return;
    case P::BS: SetDetail(&SVXBondDetails::BS, in.Signed()); return;
    case P::BondCircularOrdering: {
        std::vector<int32_t> ids = in.INT32List();
        MutableDetails().BondCircularOrdering.insert(MutableDetails().BondCircularOrdering.end(), ids.begin(), ids.end());
        return;
    }
    default: SVXGraphicObject::ReadBinaryProperty(source, tag, length); return;
    }
}

void SVXBond::WriteBinaryProperties(SVXDataSink& sink) const
{
    const SVXBondDetails& d = Details();
    SVXGraphicObject::WriteBinaryProperties(sink);
    sink.PutINT32(P::B, B);
    sink.PutINT32(P::E, E);
    if (Order != 1)
        sink.PutUINT16(P::Order, static_cast<uint16_t>(Order));
    if (d.Display != 0)
        sink.PutUINT16(P::Display, static_cast<uint16_t>(d.Display));
    if (d.Display2 != 0)
        sink.PutUINT16(P::Display2, static_cast<uint16_t>(d.Display2));
    if (DoublePosition != 0)
        sink.PutUINT16(P::DoublePosition, DoublePosition);
    if (d.Topology != 0)
        sink.PutUINT8(P::Topology, static_cast<uint8_t>(d.Topology));
    if (d.RxnParticipation != 0)
        sink.PutUINT8(P::RxnParticipation, static_cast<uint8_t>(d.RxnParticipation));
    if (d.BS != 0)
        sink.PutUINT8(P::BS, static_cast<uint8_t>(d.BS));
    if (d.BeginAttach >= 0)
        sink.PutUINT8(P::BeginAttach, static_cast<uint8_t>(d.BeginAttach));
    if (d.EndAttach >= 0)
        sink.PutUINT8(P::EndAttach, static_cast<uint8_t>(d.EndAttach));
    SVXPutINT32List(sink, P::BondCircularOrdering, d.BondCircularOrdering);
}

void SVXBond::FinishReading()
{
    if (B == 0 || E == 0)
        throw std::runtime_error("Bonds must have a Begin and an End");
    if (B == E)
        throw std::runtime_error("Bonds must have a distinct Begin and End");
}

void SVXBond::WriteXMLAttributes(std::ostream& out) const
{
    const SVXBondDetails& d = Details();
    SVXGraphicObject::WriteXMLAttributes(out);
    SVXWriteIntAttribute(out, P::B, B);
    SVXWriteIntAttribute(out, P::E, E);
    if (Order != 1)
        SVXWriteAttribute(out, "Order", SVXFormatBondOrder(Order));
    if (d.Display != 0)
        SVXBondDisplayTable().WriteAttribute(out, P::Display, d.Display);
    if (d.Display2 != 0)
        SVXBondDisplayTable().WriteAttribute(out, P::Display2, d.Display2);
    if (IsUserDoublePosition(DoublePosition))
        DoublePositionTable().WriteAttribute(out, P::DoublePosition, DoublePosition);
    else if (DoublePosition == 1 || DoublePosition == 2)
        AutomaticDoublePositionTable().WriteAttribute(out, P::DoublePosition, DoublePosition);
    if (d.Topology != 0)
        TopologyTable().WriteAttribute(out, P::Topology, d.Topology);
    if (d.RxnParticipation != 0)
        RxnParticipationTable().WriteAttribute(out, P::RxnParticipation, d.RxnParticipation);
    if (d.BS != 0)
        BondStereoTable().WriteAttribute(out, P::BS, d.BS);
    if (!d.BondCircularOrdering.empty())
        SVXWriteAttribute(out, "BondCircularOrdering", SVXFormatINT32List(d.BondCircularOrdering));
    if (d.BeginAttach >= 0)
        SVXWriteIntAttribute(out, P::BeginAttach, d.BeginAttach);
    if (d.EndAttach >= 0)
        SVXWriteIntAttribute(out, P::EndAttach, d.EndAttach);
}

void SVXBond::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    switch (tag) {
    case P::B: B = SVXAtoi(text); return;
    case P::E: E = SVXAtoi(text); return;
    case P::Order: Order = SVXParseBondOrder(text); return;
    case P::Display: SetDetail(&SVXBondDetails::Display, SVXBondDisplayTable().ValueOf(text)); return;
    case P::Display2: SetDetail(&SVXBondDetails::Display2, SVXBondDisplayTable().ValueOf(text)); return;
    case P::DoublePosition: DoublePosition = static_cast<uint16_t>(DoublePositionTable().ValueOf(text)); return;
    case P::Topology: SetDetail(&SVXBondDetails::Topology, TopologyTable().ValueOf(text)); return;
    case P::RxnParticipation: SetDetail(&SVXBondDetails::RxnParticipation, RxnParticipationTable().ValueOf(text)); return;
    case P::BS: SetDetail(&SVXBondDetails::BS, BondStereoTable().ValueOf(text)); return;
    case P::BondCircularOrdering: MutableDetails().BondCircularOrdering = SVXParseINT32List(text); return;
    case P::BeginAttach: SetDetail(&SVXBondDetails::BeginAttach, static_cast<int16_t>(SVXAtoi(text))); return;
    case P::EndAttach: SetDetail(&SVXBondDetails::EndAttach, static_cast<int16_t>(SVXAtoi(text))); return;
    default: SVXGraphicObject::ReadXMLAttribute(tag, text); return;
    }
}

std::unique_ptr<SVXObject> SVXCrossingBond::Clone() const
{
    return std::unique_ptr<SVXObject>(new SVXCrossingBond(*this));
}

void SVXCrossingBond::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    SVXPropertyReader in(source, *this, tag, length);
    switch (tag) {
    case P::BondID: BondID = static_cast<int32_t>(in.Unsigned()); return;
    case P::InnerAtomID: InnerAtomID = static_cast<int32_t>(in.Unsigned()); return;
    default: SVXObject::ReadBinaryProperty(source, tag, length); return;
    }
}

void SVXCrossingBond::WriteBinaryProperties(SVXDataSink& sink) const
{
    SVXObject::WriteBinaryProperties(sink);
    sink.PutINT32(P::BondID, BondID);
    sink.PutINT32(P::InnerAtomID, InnerAtomID);
}

void SVXCrossingBond::WriteXMLAttributes(std::ostream& out) const
{
    SVXObject::WriteXMLAttributes(out);
    SVXWriteIntAttribute(out, P::BondID, BondID);
    SVXWriteIntAttribute(out, P::InnerAtomID, InnerAtomID);
}

void SVXCrossingBond::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    switch (tag) {
    case P::BondID: BondID = SVXAtoi(text); return;
    case P::InnerAtomID: InnerAtomID = SVXAtoi(text); return;
    default: SVXObject::ReadXMLAttribute(tag, text); return;
    }
}
