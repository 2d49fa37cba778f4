// Payload readers of the property classes and the class chosen for each tag.
#include "docio/portable/CSVXProperty.h"

#include "interchange/SVXTags.h"

namespace {

void CheckProperty(OSErr status) {
    if (status != noErr) throw status;
}

uint32_t PayloadLength(int32_t length) {
    return length < 0 ? 0 : static_cast<uint32_t>(length);
}

} // namespace

CSVXProperty::~CSVXProperty() = default;

void CSVXProperty::SetLength(SvStorage& storage, int32_t length) {
    length_ = length;
    // The stream length is known: a length beyond what is left is refused before any allocation.
    if (PayloadLength(length) > storage.Remaining()) throw eofErr;
    ReadPayload(storage);
}

void CSVXProperty::ReadPayload(SvStorage& storage) {
    ReadRaw(storage, PayloadLength(length_));
}

const std::vector<uint8_t>& CSVXProperty::Bytes() const {
    static const std::vector<uint8_t> kNone;
    return bytes_ ? *bytes_ : kNone;
}

void CSVXProperty::ReadRaw(SvStorage& storage, uint32_t count) {
    bytes_.reset();
    if (count == 0) return;
    bytes_ = std::make_unique<std::vector<uint8_t>>(count, 0);
    CheckProperty(storage.ReadBytes(bytes_->data(), count));
}

void CSVXSmallProperty::ReadPayload(SvStorage& storage) {
    switch (length_) {
    case 0:
        value_ = 0;
        break;
    case 1: {
        uint8_t byte = 0;
        CheckProperty(storage.ReadBytes(&byte, 1));
        value_ = byte;
        break;
    }
    case 2: {
        int16_t v = 0;
        CheckProperty(storage.ReadShort(v));
        value_ = static_cast<uint16_t>(v);
        break;
    }
    case 4: {
        int32_t v = 0;
        CheckProperty(storage.ReadLong(v));
        value_ = static_cast<uint32_t>(v);
        break;
    }
    default:
        CSVXProperty::ReadPayload(storage);
        break;
    }
}

void CSVXINT32Array::ReadValues(SvStorage& storage, uint32_t count) {
    values_.assign(count, 0);
    CheckProperty(storage.ReadLongs(values_.data(), count));
}

void CSVXINT32Array::ReadPayload(SvStorage& storage) {
    const uint32_t n = PayloadLength(length_);
    ReadValues(storage, n / 4);
    CheckProperty(storage.Skip(n % 4));
}

void CSVXPoint::ReadPayload(SvStorage& storage) {
    if (length_ != 8) throw paramErr;
    ReadValues(storage, 2);
}

void CSVXRect::ReadPayload(SvStorage& storage) {
    if (length_ != 16) throw paramErr;
    ReadValues(storage, 4);
}

void CSVXTextLineStarts::ReadPayload(SvStorage& storage) {
    const uint32_t n = PayloadLength(length_);
    values_.assign(n / 2, 0);
    CheckProperty(storage.ReadShorts(values_.data(), n / 2));
    CheckProperty(storage.Skip(n % 2));
}

void CSVXListWithCounts::ReadCounted(SvStorage& storage, uint32_t valuesPerItem) {
    const uint32_t n = PayloadLength(length_);
    if (n < 2) throw paramErr;
    int16_t rawCount = 0;
    CheckProperty(storage.ReadShort(rawCount));
    const uint64_t count = static_cast<uint16_t>(rawCount);
    const uint64_t needed = 2 + 4 * valuesPerItem * count;
    // The count comes from the file: it must fit the payload it sits in.
    if (needed > n) throw paramErr;
    values_.assign(static_cast<size_t>(count * valuesPerItem), 0);
    CheckProperty(storage.ReadLongs(values_.data(), static_cast<uint32_t>(values_.size())));
    CheckProperty(storage.Skip(static_cast<uint32_t>(n - needed)));
}

void CSVXListWithCounts::ReadPayload(SvStorage& storage) {
    ReadCounted(storage, 1);
}

void CSVXSplinePoints::ReadPayload(SvStorage& storage) {
    ReadCounted(storage, 2);
}

void CSVXFontTable::ReadPayload(SvStorage& storage) {
    // The table is read from its own bytes, so that a table that says more or less than its
    // length cannot move the stream off the next record.
    CSVXProperty::ReadPayload(storage);
    SvReadFontMap* map = CurrentReadFontMap();
    if (!map) return;
    SvInStoragePtr payload(Bytes().data(), static_cast<uint32_t>(Bytes().size()), storage.Swap());
    CheckProperty(map->Read(payload));
}

SvReadFontMap*& CurrentReadFontMap() {
    static SvReadFontMap* map = nullptr;
    return map;
}

SvReadFontMapFactory& ReadFontMap_Factory() {
    static SvReadFontMapFactory factory = nullptr;
    return factory;
}

std::unique_ptr<CSVXProperty> CSVXProperty_ForTag(uint16_t tag, int32_t length) {
    switch (tag) {
    case SVXProp::FontTable:
        return std::make_unique<CSVXFontTable>();
    case SVXProp::p:
    case SVXProp::extent:
    case SVXProp::WindowPosition:
    case SVXProp::WindowSize:
        return std::make_unique<CSVXPoint>();
    case SVXProp::BoundingBox:
    case SVXProp::BoundsInParent:
    case SVXProp::PrintMargins:
    case SVXProp::TextFrame:
    case SVXProp::GroupFrame:
        return std::make_unique<CSVXRect>();
    case SVXProp::BondOrdering:
    case SVXProp::ConnectionOrder:
    case SVXProp::BondCircularOrdering:
    case SVXProp::ReactionStepAtomMap:
    case SVXProp::ReactionStepReactants:
    case SVXProp::ReactionStepProducts:
    case SVXProp::ReactionStepPlusses:
    case SVXProp::ReactionStepArrows:
    case SVXProp::SplitterPositions:
        return std::make_unique<CSVXINT32Array>();
    case SVXProp::Attachments:
        return std::make_unique<CSVXListWithCounts>();
    case SVXProp::LineStarts:
        return std::make_unique<CSVXTextLineStarts>();
    case SVXProp::LabelStyle:
    case SVXProp::CaptionStyle:
        return std::make_unique<CSVXFontStyle>();
    case SVXProp::CurvePoints:
        return std::make_unique<CSVXSplinePoints>();
    case SVXProp::CreationUserName:
    case SVXProp::CreationProgram:
    case SVXProp::ModificationUserName:
    case SVXProp::ModificationProgram:
    case SVXProp::Name:
    case SVXProp::Comment:
    case SVXProp::ElementList:
    case SVXProp::GenericNickname:
    case SVXProp::AtomNumber:
    case SVXProp::Text:
    case SVXProp::Header:
    case SVXProp::Footer:
    case SVXProp::Edition:
    case SVXProp::MacPICT:
    case SVXProp::WindowsMetafile:
    case SVXProp::OLEObject:
    case SVXProp::Value:
    case SVXProp::SequenceIdentifier:
    case SVXProp::CrossReferenceContainer:
    case SVXProp::CrossReferenceDocument:
    case SVXProp::CrossReferenceIdentifier:
    case SVXProp::CrossReferenceSequence:
    case SVXProp::XAxisLabel:
    case SVXProp::YAxisLabel:
    case SVXProp::SpectrumData:
        return std::make_unique<CSVXProperty>();
    default:
        if (length <= 4 && length != 3) return std::make_unique<CSVXSmallProperty>();
        return std::make_unique<CSVXProperty>();
    }
}
