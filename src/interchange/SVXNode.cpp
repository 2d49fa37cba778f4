/*
 * Reads and writes the values of a structure node in two forms, binary properties and XML
 * attributes. Common values sit in the node itself, while rarer ones go to a details block that is
 * made when first needed; reading Details before that yields the defaults. Both writers leave out
 * values that equal their defaults, so a reader starting from a fresh node ends with the same
 * state. The enum tables link the stored numbers to their XML names, and what the node does not
 * handle itself goes to SVXGraphicObject.
 */
#include "interchange/SVXNode.h"

#include <stdexcept>

#include "interchange/SVXDataSink.h"
#include "interchange/SVXIDList.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXPropertyReader.h"
#include "interchange/SVXText.h"

namespace P = SVXProp;

namespace {

// Each row pairs the number stored in the node and in the binary form with its name in XML.
// Changing a number changes the meaning of binary data, and changing a name does the same for XML.
const SVXEnumRow kNodeType[] = {
    {0, "Unspecified"}, {1, "Element"}, {2, "ElementList"}, {3, "ElementListNickname"}, {4, "Nickname"},
    {5, "Fragment"}, {6, "Formula"}, {7, "GenericNickname"}, {8, "AnonymousAlternativeGroup"},
    {9, "NamedAlternativeGroup"}, {10, "MultiAttachment"}, {11, "VariableAttachment"},
    {12, "ExternalConnectionPoint"}, {13, "LinkNode"},
};
const SVXEnumRow kRadical[] = {{0, "None"}, {1, "Singlet"}, {2, "Doublet"}, {3, "Triplet"}};
// Here 0 is a real answer, no ring bonds, so -1 has to stand for unspecified. The writers
// therefore test this value against -1 and not against 0.
const SVXEnumRow kRingBondCount[] = {
    {-1, "Unspecified"}, {0, "NoRingBonds"}, {1, "AsDrawn"},
    {2, "SimpleRing"},   {3, "Fusion"},      {4, "SpiroOrHigher"},
};
const SVXEnumRow kUnsaturation[] = {{0, "Unspecified"}, {1, "MustBeAbsent"}, {2, "MustBePresent"}};
const SVXEnumRow kRxnStereo[] = {{0, "Unspecified"}, {1, "Inversion"}, {2, "Retention"}};
const SVXEnumRow kTranslation[] = {{0, "Equal"}, {1, "Broad"}, {2, "Narrow"}, {3, "Any"}};
// Names made of digits are not the stored numbers: the name "5" belongs to 10, and "6" to 12.
const SVXEnumRow kGeometry[] = {
    {0, "Unknown"}, {1, "1"}, {2, "Linear"}, {3, "Bent"}, {4, "TrigonalPlanar"}, {5, "TrigonalPyramidal"},
    {6, "SquarePlanar"}, {7, "Tetrahedral"}, {8, "TrigonalBipyramidal"}, {9, "SquarePyramidal"}, {10, "5"},
    {11, "Octahedral"}, {12, "6"}, {13, "7"}, {14, "8"}, {15, "9"}, {16, "10"},
};
// Some names differ only in case, such as "R" for 2 and "r" for 4, so the case of the text must be
// kept.
const SVXEnumRow kAtomStereo[] = {{0, "U"}, {1, "N"}, {2, "R"}, {3, "S"}, {4, "r"}, {5, "s"}, {6, "u"}};

// Each table is built on the first call and then shared. The second argument equals the member's
// default in SVXNodeDetails: -1 here, 0 for the tables that follow.
const SVXEnumTable& RingBondCountTable() { static const SVXEnumTable t(kRingBondCount, -1); return t; }
const SVXEnumTable& UnsaturationTable() { static const SVXEnumTable t(kUnsaturation, 0); return t; }
const SVXEnumTable& RxnStereoTable() { static const SVXEnumTable t(kRxnStereo, 0); return t; }
const SVXEnumTable& TranslationTable() { static const SVXEnumTable t(kTranslation, 0); return t; }
const SVXEnumTable& GeometryTable() { static const SVXEnumTable t(kGeometry, 0); return t; }
const SVXEnumTable& AtomStereoTable() { static const SVXEnumTable t(kAtomStereo, 0); return t; }

// These three tags share one kind and one count in the details, so a node holds at most one of
// them and the last one read wins.
bool IsSubstituentTag(uint16_t tag)
{
    return tag == P::FreeSites || tag == P::SubstituentsUpTo || tag == P::SubstituentsExactly;
}

// A nickname text, without the style-run prefix an older writer may have put
// before the characters.
std::string NicknameText(std::string bytes)
{
    // A zero second byte marks the prefix, a 16-bit run count with its low byte first. Plain text
    // such as "Ph" has a nonzero second byte and is returned whole, as is anything shorter than
    // two bytes.
    if (bytes.size() < 2 || bytes[1] != 0)
        return bytes;
    int runs = static_cast<int8_t>(bytes[0]);
    if (runs < 0)
        return std::string();
    // The prefix is the 2-byte count plus 10 bytes for each run: with one run, 12 bytes go and the
    // text starts at offset 12. The cap at the size matters because substr throws when its start
    // lies past the end; a prefix that claims more than there is gives an empty text.
    size_t prefix = std::min(bytes.size(), static_cast<size_t>(10 * runs + 2));
    return bytes.substr(prefix);
}

// Writes the text behind a run count of zero, the form from which NicknameText strips exactly two
// bytes. "Ph" gets length 4: two zero bytes, then the two characters. The length must include the
// count, or a reader would lose its place in the data.
void PutNickname(SVXDataSink& sink, uint16_t tag, std::string_view text)
{
    sink.PutTag(tag);
    sink.PutLength(text.size() + 2);
    sink.PutUINT16(0);
    if (!text.empty())
        sink.PutBytes(text.data(), text.size());
}

}  // namespace

const SVXEnumTable& SVXNodeTypeTable() { static const SVXEnumTable t(kNodeType, 0); return t; }
const SVXEnumTable& SVXRadicalTable() { static const SVXEnumTable t(kRadical, 0); return t; }

SVXNode::SVXNode(uint32_t id) : SVXGraphicObject(SVXObj::Node, id) {}

std::unique_ptr<SVXObject> SVXNode::Clone() const
{
    // The copy constructor is protected, so std::make_unique could not call it.
    return std::unique_ptr<SVXObject>(new SVXNode(*this));
}

std::unique_ptr<SVXObjectExtras> SVXNode::NewExtras(ExtrasSlot slot) const
{
    // The class slot of a node holds SVXNodeDetails; any other slot is left to the base class.
    // EditExtras calls this once, when the slot is first edited.
    if (slot == kClassExtras)
        return std::make_unique<DetailsBlock<SVXNodeDetails>>();
    return SVXGraphicObject::NewExtras(slot);
}


namespace {

void ReadAttachments(SVXPropertyReader& in, SVXCompactVector<int32_t>& list)
{
    // Two layouts are accepted: bare 4-byte IDs, or a 2-byte count followed by them. The length
    // tells them apart, as only the counted form leaves a remainder of 2. A length of 8 is two
    // bare IDs, while 10 is a count of 2 and two IDs.
    size_t n = in.Length() / 4;
    if (in.Length() % 4 == 2) {
        int32_t count = in.INT16();
        // The count must agree with the length before it drives the loop. A length of 10 with a
        // count of 3 would need 14 bytes, so it throws.
        if (count < 0 || in.Length() != 4 * static_cast<size_t>(count) + 2)
            throw std::runtime_error("kSVXProp_Node_Attachments: size does not match count");
        n = static_cast<size_t>(count);
    }
    for (size_t i = 0; i < n; ++i)
        list.push_back(in.INT32());
    in.Finish();
}

void ReadElementList(SVXPropertyReader& in, SVXCompactVector<int16_t>& list, bool& excludes)
{
    // The sign of the count carries the exclusion: -2 followed by 7 and 8 means any element except
    // those two. Holding the count in 32 bits lets even -32768 be negated without overflow.
    int32_t count = in.INT16();
    if (count < 0) {
        excludes = true;
        count = -count;
    }
    for (int32_t i = 0; i < count; ++i)
        list.push_back(static_cast<int16_t>(in.UINT16()));
    in.Finish();
}

}  // namespace

void SVXNode::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    // The default case makes no read call on this reader and hands source, tag and length on to
    // the base class. A read placed before the switch would take bytes that the base class
    // expects.
    SVXPropertyReader in(source, *this, tag, length);
    switch (tag) {
    case P::NodeType: NodeType = static_cast<int32_t>(in.Unsigned()); return;
    case P::Element: Element = static_cast<int16_t>(in.Unsigned()); return;
    case P::Radical: SetDetail(&SVXNodeDetails::Radical, static_cast<int32_t>(in.Unsigned())); return;
    case P::NumHydrogens: NumHydrogens = static_cast<int16_t>(in.Unsigned()); return;
    case P::LinkCountLow: SetDetail(&SVXNodeDetails::LinkCountLow, static_cast<int16_t>(in.Unsigned())); return;
    case P::LinkCountHigh: SetDetail(&SVXNodeDetails::LinkCountHigh, static_cast<int16_t>(in.Unsigned())); return;
    case P::LabelDisplay: SetDetail(&SVXNodeDetails::LabelDisplay, in.Signed()); return;
    case P::Isotope: SetDetail(&SVXNodeDetails::Isotope, static_cast<int16_t>(in.Signed())); return;
    case P::RingBondCount: SetDetail(&SVXNodeDetails::RingBondCount, in.Signed()); return;
    case P::UnsaturatedBonds: SetDetail(&SVXNodeDetails::UnsaturatedBonds, in.Signed()); return;
    case P::RxnStereo: SetDetail(&SVXNodeDetails::RxnStereo, in.Signed()); return;
    case P::Geometry: SetDetail(&SVXNodeDetails::Geometry, in.Signed()); return;
    case P::AltGroupID: SetDetail(&SVXNodeDetails::AltGroupID, in.Signed()); return;
    case P::AS: SetDetail(&SVXNodeDetails::AS, in.Signed()); return;
    case P::Translation: SetDetail(&SVXNodeDetails::Translation, in.Signed()); return;
    case P::Charge: {
        // The length decides the scale, so it is checked along with the read. A single byte
        // holding -1 becomes -16777216, and the lowest, -128, becomes -2147483648, which int32_t
        // can just hold. Other lengths are taken as already scaled, which is how
        // WriteBinaryProperties stores a charge.
        bool whole = length == 1;
        int32_t value = in.Signed();
        // A 1-byte charge is a whole charge; it fits 24 fraction bits exactly.
        Charge = whole ? static_cast<int32_t>(static_cast<int64_t>(value) * 16777216) : value;
        return;
    }
    case P::FreeSites:
    case P::SubstituentsUpTo:
    case P::SubstituentsExactly:
        // A count of 0 makes no details block by itself, but the nonzero tag set next does, and
        // the count in a new block is 0 already. An explicit "zero substituents" is therefore
        // kept.
        SetDetail(&SVXNodeDetails::SubstituentCount, static_cast<int8_t>(in.Signed()));
        SetDetail(&SVXNodeDetails::SubstituentKind, tag);
        return;
    case P::ImplicitHydrogens: SetDetail(&SVXNodeDetails::ImplicitHydrogens, in.Present()); return;
    case P::RxnChange: SetDetail(&SVXNodeDetails::RxnChange, in.Present()); return;
    case P::AbnormalValence: SetDetail(&SVXNodeDetails::AbnormalValence, in.Present()); return;
    case P::HDot:
    case P::HDash:
        // An empty property means yes, and so does a nonzero value. An explicit zero changes
        // nothing, so it does not clear a mark set earlier; the dot and the dash share one member,
        // and the later one replaces the other.
        if (length == 0 || in.Signed() != 0)
            SetDetail(&SVXNodeDetails::HydrogenDotOrDash, tag);
        return;
    case P::BondOrdering: {
        std::vector<int32_t> ids = in.INT32List();
        // Binary values are added to those already present, whereas ReadXMLAttribute replaces the
        // list.
        MutableDetails().BondOrdering.insert(MutableDetails().BondOrdering.end(), ids.begin(), ids.end());
        return;
    }
    case P::Attachments: ReadAttachments(in, MutableDetails().Attachments); return;
    case P::ElementList: ReadElementList(in, MutableDetails().ElementList, MutableDetails().ElementListExcludes); return;
    case P::GenericNickname: MutableDetails().GenericNickname = NicknameText(in.Rest()); return;
    case P::AtomNumber: MutableDetails().AtomNumber = NicknameText(in.Rest()); return;
    default: SVXGraphicObject::ReadBinaryProperty(source, tag, length); return;
    }
}

void SVXNode::WriteBinaryProperties(SVXDataSink& sink) const
{
    const SVXNodeDetails& d = Details();
    // The base class writes first, then the node adds its own values. Each test below must match
    // the default that a new node starts with, because a value left out here comes back as that
    // default.
    SVXGraphicObject::WriteBinaryProperties(sink);
    if (NodeType != kElementNode)
        sink.PutINT16(P::NodeType, static_cast<int16_t>(NodeType));
    // Only element and link nodes write an element, and 6 is left out because a new node already
    // has it.
    if ((NodeType == kElementNode || NodeType == kLinkNode) && Element != 6)
        sink.PutINT16(P::Element, Element);
    // Zero is written, since it says that there are no hydrogens; -1 says that no number was
    // given.
    if (NumHydrogens != -1)
        sink.PutINT16(P::NumHydrogens, NumHydrogens);
    if (Charge != 0)
        sink.PutINT32(P::Charge, Charge);
    if (d.Radical != 0)
        sink.PutINT8(P::Radical, static_cast<int8_t>(d.Radical));
    if (d.Isotope != 0)
        sink.PutINT16(P::Isotope, d.Isotope);
    // The kind is itself the property tag, so the count goes out under whichever of the three tags
    // was read.
    if (d.SubstituentKind != 0)
        sink.PutINT8(d.SubstituentKind, d.SubstituentCount);
    if (d.RingBondCount != -1)
        sink.PutINT8(P::RingBondCount, static_cast<int8_t>(d.RingBondCount));
    if (d.UnsaturatedBonds != 0)
        sink.PutINT8(P::UnsaturatedBonds, static_cast<int8_t>(d.UnsaturatedBonds));
    if (d.RxnStereo != 0)
        sink.PutINT8(P::RxnStereo, static_cast<int8_t>(d.RxnStereo));
    if (d.Translation != 0)
        sink.PutINT8(P::Translation, static_cast<int8_t>(d.Translation));
    if (d.ImplicitHydrogens)
        sink.PutFlag(P::ImplicitHydrogens);
    if (d.AbnormalValence)
        sink.PutFlag(P::AbnormalValence);
    if (d.RxnChange)
        sink.PutFlag(P::RxnChange);
    if (d.Geometry != 0)
        sink.PutINT8(P::Geometry, static_cast<int8_t>(d.Geometry));
    if (d.AS != 0)
        sink.PutINT8(P::AS, static_cast<int8_t>(d.AS));
    if (d.AltGroupID != 0)
        sink.PutINT32(P::AltGroupID, d.AltGroupID);
    SVXPutINT32List(sink, P::BondOrdering, d.BondOrdering);
    if (d.LabelDisplay != 0)
        sink.PutINT8(P::LabelDisplay, static_cast<int8_t>(d.LabelDisplay));
    if (!d.GenericNickname.empty())
        PutNickname(sink, P::GenericNickname, d.GenericNickname.view());
    if (!d.AtomNumber.empty())
        PutNickname(sink, P::AtomNumber, d.AtomNumber.view());
    if (!d.Attachments.empty()) {
        sink.PutTag(P::Attachments);
        // The counted layout is used: two IDs give a length of 10. The remainder of 2 on division
        // by 4 is what makes ReadAttachments look for the count, so the length and the count must
        // change together.
        sink.PutLength(4 * d.Attachments.size() + 2);
        sink.PutUINT16(static_cast<uint16_t>(d.Attachments.size()));
        for (int32_t id : d.Attachments)
            sink.PutUINT32(static_cast<uint32_t>(id));
    }
    if (!d.ElementList.empty()) {
        int32_t n = static_cast<int32_t>(d.ElementList.size());
        sink.PutTag(P::ElementList);
        sink.PutLength(2 * d.ElementList.size() + 2);
        // An excluding list stores its count negated, which ReadElementList turns back into the
        // flag. Two excluded elements give -2, written as 0xFFFE, and a length of 6.
        sink.PutUINT16(static_cast<uint16_t>(d.ElementListExcludes ? -n : n));
        for (int16_t element : d.ElementList)
            sink.PutUINT16(static_cast<uint16_t>(element));
    }
    if (d.HydrogenDotOrDash != 0)
        sink.PutFlag(d.HydrogenDotOrDash);
    // Link counts are written for link nodes alone; on any other node type they stay in memory
    // only.
    if (NodeType == kLinkNode && d.LinkCountLow != 1)
        sink.PutINT16(P::LinkCountLow, d.LinkCountLow);
    if (NodeType == kLinkNode && d.LinkCountHigh != 1)
        sink.PutINT16(P::LinkCountHigh, d.LinkCountHigh);
}

void SVXNode::WriteXMLAttributes(std::ostream& out) const
{
    const SVXNodeDetails& d = Details();
    // The tests and their order follow WriteBinaryProperties. A condition changed in only one of
    // the two would make a value survive in one form and vanish from the other.
    SVXGraphicObject::WriteXMLAttributes(out);
    if (NodeType != kElementNode)
        SVXNodeTypeTable().WriteAttribute(out, P::NodeType, NodeType);
    if ((NodeType == kElementNode || NodeType == kLinkNode) && Element != 6)
        SVXWriteIntAttribute(out, P::Element, Element);
    if (NumHydrogens != -1)
        SVXWriteIntAttribute(out, P::NumHydrogens, NumHydrogens);
    // XML shows the charge in plain units: a stored 25165824 is written as 1.5. Dividing by a
    // power of two loses nothing in a double.
    if (Charge != 0)
        SVXWriteNumberAttribute(out, P::Charge, Charge / 16777216.0);
    if (d.Radical != 0)
        SVXRadicalTable().WriteAttribute(out, P::Radical, d.Radical);
    if (d.Isotope != 0)
        SVXWriteIntAttribute(out, P::Isotope, d.Isotope);
    if (d.SubstituentKind != 0)
        SVXWriteIntAttribute(out, d.SubstituentKind, d.SubstituentCount);
    if (d.RingBondCount != -1)
        RingBondCountTable().WriteAttribute(out, P::RingBondCount, d.RingBondCount);
    if (d.UnsaturatedBonds != 0)
        UnsaturationTable().WriteAttribute(out, P::UnsaturatedBonds, d.UnsaturatedBonds);
    if (d.RxnStereo != 0)
        RxnStereoTable().WriteAttribute(out, P::RxnStereo, d.RxnStereo);
    if (d.Translation != 0)
        TranslationTable().WriteAttribute(out, P::Translation, d.Translation);
    if (d.ImplicitHydrogens)
        SVXWriteFlagAttribute(out, P::ImplicitHydrogens);
    if (d.AbnormalValence)
        SVXWriteFlagAttribute(out, P::AbnormalValence);
    if (d.RxnChange)
        SVXWriteFlagAttribute(out, P::RxnChange);
    if (d.Geometry != 0)
        GeometryTable().WriteAttribute(out, P::Geometry, d.Geometry);
    if (d.AS != 0)
        AtomStereoTable().WriteAttribute(out, P::AS, d.AS);
    if (d.AltGroupID != 0)
        SVXWriteIntAttribute(out, P::AltGroupID, d.AltGroupID);
    if (!d.BondOrdering.empty())
        SVXWriteAttribute(out, "BondOrdering", SVXFormatINT32List(d.BondOrdering));
    if (d.LabelDisplay != 0)
        SVXLabelAlignmentTable().WriteAttribute(out, P::LabelDisplay, d.LabelDisplay);
    if (!d.GenericNickname.empty())
        SVXWriteTextAttribute(out, P::GenericNickname, d.GenericNickname);
    if (!d.AtomNumber.empty())
        SVXWriteTextAttribute(out, P::AtomNumber, d.AtomNumber);
    if (!d.Attachments.empty())
        SVXWriteAttribute(out, "Attachments", SVXFormatINT32List(d.Attachments));
    if (!d.ElementList.empty()) {
        // Widened from 16 to 32 bits so that the list formatter shared with the ID lists can be
        // used.
        std::vector<int32_t> elements(d.ElementList.begin(), d.ElementList.end());
        // "NOT " stands in for the negative count of the binary form; ReadXMLAttribute looks for
        // its first three letters.
        SVXWriteAttribute(out, "ElementList", (d.ElementListExcludes ? "NOT " : "") + SVXFormatINT32List(elements));
    }
    if (d.HydrogenDotOrDash != 0)
        SVXWriteFlagAttribute(out, d.HydrogenDotOrDash);
    if (NodeType == kLinkNode && d.LinkCountLow != 1)
        SVXWriteIntAttribute(out, P::LinkCountLow, d.LinkCountLow);
    if (NodeType == kLinkNode && d.LinkCountHigh != 1)
        SVXWriteIntAttribute(out, P::LinkCountHigh, d.LinkCountHigh);
}

void SVXNode::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    // Handled ahead of the switch because the tag itself has to be stored as the kind, next to the
    // count.
    if (IsSubstituentTag(tag)) {
        MutableDetails().SubstituentKind = tag;
        MutableDetails().SubstituentCount = static_cast<int8_t>(SVXAtoi(text));
        return;
    }
    switch (tag) {
    case P::NodeType: NodeType = SVXNodeTypeTable().ValueOf(text); return;
    case P::Element: Element = static_cast<int16_t>(SVXAtoi(text)); return;
    case P::NumHydrogens: NumHydrogens = static_cast<int16_t>(SVXAtoi(text)); return;
    // Scales back to the stored form, so 1.5 becomes 25165824.
    case P::Charge: Charge = SVXTruncate(SVXAtof(text) * 16777216.0); return;
    case P::Radical: SetDetail(&SVXNodeDetails::Radical, SVXRadicalTable().ValueOf(text)); return;
    case P::Isotope: SetDetail(&SVXNodeDetails::Isotope, static_cast<int16_t>(SVXAtoi(text))); return;
    case P::RingBondCount: SetDetail(&SVXNodeDetails::RingBondCount, RingBondCountTable().ValueOf(text)); return;
    case P::UnsaturatedBonds: SetDetail(&SVXNodeDetails::UnsaturatedBonds, UnsaturationTable().ValueOf(text)); return;
    case P::RxnStereo: SetDetail(&SVXNodeDetails::RxnStereo, RxnStereoTable().ValueOf(text)); return;
    case P::Translation: SetDetail(&SVXNodeDetails::Translation, TranslationTable().ValueOf(text)); return;
    case P::ImplicitHydrogens: SetDetail(&SVXNodeDetails::ImplicitHydrogens, SVXParseYes(text)); return;
    case P::AbnormalValence: SetDetail(&SVXNodeDetails::AbnormalValence, SVXParseYes(text)); return;
    case P::RxnChange: SetDetail(&SVXNodeDetails::RxnChange, SVXParseYes(text)); return;
    case P::Geometry: SetDetail(&SVXNodeDetails::Geometry, GeometryTable().ValueOf(text)); return;
    case P::AS: SetDetail(&SVXNodeDetails::AS, AtomStereoTable().ValueOf(text)); return;
    case P::AltGroupID: SetDetail(&SVXNodeDetails::AltGroupID, SVXAtoi(text)); return;
    case P::LabelDisplay: SetDetail(&SVXNodeDetails::LabelDisplay, SVXLabelAlignmentTable().ValueOf(text)); return;
    case P::HDot:
    case P::HDash:
        // Any other answer leaves the member as it was, so a refused dash does not wipe out a dot
        // read before it.
        if (SVXParseYes(text))
            SetDetail(&SVXNodeDetails::HydrogenDotOrDash, tag);
        return;
    case P::BondOrdering: MutableDetails().BondOrdering = SVXParseINT32List(text); return;
    case P::Attachments: MutableDetails().Attachments = SVXParseINT32List(text); return;
    case P::ElementList: {
        // Comparing from position 0 works on texts shorter than three characters too, which simply
        // do not match. For "NOT 7" the parser gets " 7", with the space still in front.
        bool excludes = text.compare(0, 3, "NOT") == 0;
        MutableDetails().ElementList.clear();
        for (int32_t element : SVXParseINT32List(excludes ? text.substr(3) : text))
            MutableDetails().ElementList.push_back(static_cast<int16_t>(element));
        // The flag is only ever switched on here, as in ReadElementList; a later list without
        // "NOT" does not switch it off.
        MutableDetails().ElementListExcludes = MutableDetails().ElementListExcludes || excludes;
        return;
    }
    case P::LinkCountLow: SetDetail(&SVXNodeDetails::LinkCountLow, static_cast<int16_t>(SVXAtoi(text))); return;
    case P::LinkCountHigh: SetDetail(&SVXNodeDetails::LinkCountHigh, static_cast<int16_t>(SVXAtoi(text))); return;
    case P::GenericNickname: MutableDetails().GenericNickname = SVXReadTextValue(text); return;
    case P::AtomNumber: MutableDetails().AtomNumber = SVXReadTextValue(text); return;
    default: SVXGraphicObject::ReadXMLAttribute(tag, text); return;
    }
}
