// Payload readers of the property classes and the class chosen for each tag.
#include "docio/portable/CSVXProperty.h"

#include <cstring>

#include "docio/portable/TreeSlab.h"
#include "interchange/SVXTags.h"

namespace {

// Turns a storage status into an exception. The thrown value is the bare OSErr, so a caller
// catches it by that type.
void CheckProperty(OSErr status) {
    if (status != noErr) throw status;
}

// A negative length counts as an empty payload; cast directly, -1 would become 4,294,967,295
// bytes.
uint32_t PayloadLength(int32_t length) {
    return length < 0 ? 0 : static_cast<uint32_t>(length);
}

} // namespace

CSVXProperty::~CSVXProperty() = default;

// The extra argument is the payload room behind the object. Only that room is cleared, as the
// constructor fills the rest. The zeros matter before a read: a counted list takes its first
// payload word as its number of values, so an unread list shows none.
void* CSVXProperty::operator new(size_t size, size_t payload) {
    void* block = TreeSlab_Allocate(size + payload);
    std::memset(static_cast<char*>(block) + size, 0, payload);
    return block;
}

void CSVXProperty::operator delete(void* block) {
    TreeSlab_Free(block);
}

// Pairs with the two-argument new: it frees the block when a constructor throws. An ordinary
// delete takes the one-argument form.
void CSVXProperty::operator delete(void* block, size_t) {
    TreeSlab_Free(block);
}

size_t CSVXProperty::PayloadRoom(int32_t length) {
    return PayloadLength(length);
}

void CSVXProperty::SetLength(SvStorage& storage, int32_t length) {
    // The payload's room was made for the length the property was made with.
    if (length != length_) throw paramErr;
    // The stream length is known: a length beyond what is left is refused before any allocation.
    if (PayloadLength(length) > storage.Remaining()) throw eofErr;
    // The virtual call picks the reader of the payload's form. Each reader takes exactly the
    // stream length when it succeeds, skipping what it has no use for, so the stream then stands
    // at the next record.
    ReadPayload(storage);
}

void CSVXProperty::ReadPayload(SvStorage& storage) {
    ReadRaw(storage, StreamLength());
}

CSVXValues<uint8_t> CSVXProperty::Bytes() const {
    return {Payload(), StreamLength()};
}

void CSVXProperty::ReadRaw(SvStorage& storage, uint32_t count) {
    if (count == 0) return;
    CheckProperty(storage.ReadBytes(Payload(), count));
}

// The inline lengths get a whole word even for 0 or 1 stream bytes, because ReadPayload stores a
// uint32_t there. Length 1 gives 4 bytes of room, length 3 gives 3. The list of lengths must match
// IsInline and the cases of ReadPayload.
size_t CSVXSmallProperty::PayloadRoom(int32_t length) {
    return length == 0 || length == 1 || length == 2 || length == 4 ? sizeof(uint32_t) : PayloadLength(length);
}

// An inline value is held as a native word, no longer as the stream's bytes, so it is shown
// through PayloadWord only.
CSVXValues<uint8_t> CSVXSmallProperty::Bytes() const {
    return IsInline() ? CSVXValues<uint8_t>{} : CSVXProperty::Bytes();
}

void CSVXSmallProperty::ReadPayload(SvStorage& storage) {
    uint32_t& value = *PayloadAs<uint32_t>();
    switch (Length()) {
    case 0:
        value = 0;
        break;
    case 1: {
        uint8_t byte = 0;
        CheckProperty(storage.ReadBytes(&byte, 1));
        value = byte;
        break;
    }
    case 2: {
        int16_t v = 0;
        CheckProperty(storage.ReadShort(v));
        // Going through uint16_t stops the sign from spreading: stream value 0xFFFE arrives as -2
        // and is kept as 65534.
        value = static_cast<uint16_t>(v);
        break;
    }
    case 4: {
        int32_t v = 0;
        CheckProperty(storage.ReadLong(v));
        value = static_cast<uint32_t>(v);
        break;
    }
    default:
        CSVXProperty::ReadPayload(storage);
        break;
    }
}

// With 10 bytes, two values are read and 2 bytes skipped. Values() and PayloadRoom divide the
// length the same way, so all three must change together.
void CSVXINT32Array::ReadPayload(SvStorage& storage) {
    const uint32_t n = StreamLength();
    CheckProperty(storage.ReadLongs(PayloadAs<int32_t>(), n / 4));
    CheckProperty(storage.Skip(n % 4));
}

void CSVXPoint::ReadPayload(SvStorage& storage) {
    // Tested before reading, since the room follows the length: a length of 4 has room for one
    // value, not two.
    if (Length() != 8) throw paramErr;
    CheckProperty(storage.ReadLongs(PayloadAs<int32_t>(), 2));
}

void CSVXRect::ReadPayload(SvStorage& storage) {
    if (Length() != 16) throw paramErr;
    CheckProperty(storage.ReadLongs(PayloadAs<int32_t>(), 4));
}

void CSVXTextLineStarts::ReadPayload(SvStorage& storage) {
    const uint32_t n = StreamLength();
    CheckProperty(storage.ReadShorts(PayloadAs<int16_t>(), n / 2));
    CheckProperty(storage.Skip(n % 2));
}

// Room for the count widened to 32 bits, then for the whole values that fit behind the 2-byte
// stream count. Length 10 gives 4 + 8 = 12 bytes; length 0 still gives 4, so that Values() has a
// count to read.
size_t CSVXListWithCounts::PayloadRoom(int32_t length) {
    const uint32_t n = PayloadLength(length);
    return sizeof(uint32_t) + (n < 2 ? 0 : (n - 2) / 4 * 4);
}

void CSVXListWithCounts::ReadCounted(SvStorage& storage, uint32_t valuesPerItem) {
    const uint32_t n = StreamLength();
    if (n < 2) throw paramErr;
    int16_t rawCount = 0;
    CheckProperty(storage.ReadShort(rawCount));
    // The count is unsigned: 0xFFFF means 65,535 items, not -1.
    const uint64_t count = static_cast<uint16_t>(rawCount);
    // Three point pairs need 2 + 4 * 2 * 3 = 26 bytes. The 64-bit sum cannot wrap for a 16-bit
    // count, so the comparison with n holds.
    const uint64_t needed = 2 + 4 * valuesPerItem * count;
    // The count comes from the file: it must fit the payload it sits in (and so the room made
    // for it).
    if (needed > n) throw paramErr;
    const uint32_t values = static_cast<uint32_t>(count * valuesPerItem);
    // The values go behind the count word, which is written only after they are read. If the read
    // fails, the word keeps the zero it was made with.
    CheckProperty(storage.ReadLongs(PayloadAs<int32_t>() + 1, values));
    *PayloadAs<uint32_t>() = values;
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
    // Without a current map the table simply stays in the property as raw bytes.
    SvReadFontMap* map = CurrentReadFontMap();
    if (!map) return;
    // The inner storage takes over the swap flag, as the table's numbers have the byte order of
    // the stream around it.
    SvInStoragePtr payload(Bytes().data(), static_cast<uint32_t>(Bytes().size()), storage.Swap());
    CheckProperty(map->Read(payload));
}

// One pointer for the whole process, assigned through the returned reference. It does not own the
// map, so whoever sets it must keep the map alive until it is reset.
SvReadFontMap*& CurrentReadFontMap() {
    static SvReadFontMap* map = nullptr;
    return map;
}

SvReadFontMapFactory& ReadFontMap_Factory() {
    static SvReadFontMapFactory factory = nullptr;
    return factory;
}

namespace {

// A property of class P with room for the payload of length.
template <class P>
std::unique_ptr<CSVXProperty> Make(int32_t length) {
    // Payload() starts at sizeof(CSVXProperty), so a data member added to a derived class would
    // overlap the payload.
    static_assert(sizeof(P) == sizeof(CSVXProperty), "the payload follows the property");
    return std::unique_ptr<CSVXProperty>(new (P::PayloadRoom(length)) P(length));
}

} // namespace

std::unique_ptr<CSVXProperty> CSVXProperty_ForTag(uint16_t tag, int32_t length) {
    switch (tag) {
    case SVXProp::FontTable:
        return Make<CSVXFontTable>(length);
    case SVXProp::p:
    case SVXProp::extent:
    case SVXProp::WindowPosition:
    case SVXProp::WindowSize:
        return Make<CSVXPoint>(length);
    case SVXProp::BoundingBox:
    case SVXProp::BoundsInParent:
    case SVXProp::PrintMargins:
    case SVXProp::TextFrame:
    case SVXProp::GroupFrame:
        return Make<CSVXRect>(length);
    case SVXProp::BondOrdering:
    case SVXProp::ConnectionOrder:
    case SVXProp::BondCircularOrdering:
    case SVXProp::ReactionStepAtomMap:
    case SVXProp::ReactionStepReactants:
    case SVXProp::ReactionStepProducts:
    case SVXProp::ReactionStepPlusses:
    case SVXProp::ReactionStepArrows:
    case SVXProp::SplitterPositions:
        return Make<CSVXINT32Array>(length);
    case SVXProp::Attachments:
        return Make<CSVXListWithCounts>(length);
    case SVXProp::LineStarts:
        return Make<CSVXTextLineStarts>(length);
    case SVXProp::LabelStyle:
    case SVXProp::CaptionStyle:
        return Make<CSVXFontStyle>(length);
    case SVXProp::CurvePoints:
        return Make<CSVXSplinePoints>(length);
    // These tags are listed so that a short payload stays raw. A four-character Name left to the
    // default would become a 32-bit number and Bytes() would be empty.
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
        return Make<CSVXProperty>(length);
    default:
        // Other tags go by length: 0, 1, 2 and 4 are held inline, 3 and anything above 4 raw. A
        // negative length also lands in the small class, where it is not inline and has no bytes.
        if (length <= 4 && length != 3) return Make<CSVXSmallProperty>(length);
        return Make<CSVXProperty>(length);
    }
}
