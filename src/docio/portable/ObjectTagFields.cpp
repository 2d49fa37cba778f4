// The fields of an interchange object tag.
#include "docio/portable/ObjectTagFields.h"

#include <cstring>

#include "docio/portable/PropertyText.h"
#include "interchange/SVXTags.h"

namespace {

// 1/65536 degree in radians.
constexpr double kAngleUnit = 2.663161090079238e-7;
// Offsets are 16.16 fixed-point points, and a point has 20 twips: a raw 98304 is 1.5 points and
// gives 30.
constexpr double kFixedToTwips = 20.0 / 65536.0;

// Goes from the last byte down, so the first byte ends up lowest whatever the host's byte order:
// 2C 01 gives 300. The caller must make sure that count bytes are there.
uint64_t LittleEndian(CSVXValues<uint8_t> bytes, size_t count) {
    uint64_t value = 0;
    for (size_t i = count; i-- > 0;) value = (value << 8) | bytes[i];
    return value;
}

// Needs fields.valueType set beforehand, as the type decides how the bytes are read. Each early
// return leaves hasValue false and the value fields at their defaults.
void ReadValue(const CSVXObject& record, bool swap, SVXTagFields& fields) {
    const CSVXProperty* value = record.FindProperty(SVXProp::Value);
    if (!value) return;
    const CSVXValues<uint8_t> bytes = value->Bytes();
    switch (fields.valueType) {
    case SVXTagValueType::Double:
        if (bytes.size() < 8) return;
        {
            const uint64_t bits = LittleEndian(bytes, 8);
            // Copying the bit pattern reads it as a double without breaking the aliasing rules.
            std::memcpy(&fields.doubleValue, &bits, sizeof bits);
        }
        break;
    case SVXTagValueType::Long:
        if (bytes.size() < 4) return;
        fields.longValue = static_cast<int32_t>(static_cast<uint32_t>(LittleEndian(bytes, 4)));
        break;
    case SVXTagValueType::String:
        fields.stringValue = ReadStringProperty(record, SVXProp::Value, swap);
        break;
    default:
        return;
    }
    fields.hasValue = true;
}

} // namespace

// Tries the typed point first and falls back to the raw bytes. When it returns false, y and x keep
// what the caller had in them.
bool PointProperty(const CSVXObject& record, uint16_t tag, bool swap, int32_t& y, int32_t& x) {
    const CSVXProperty* property = record.FindProperty(tag);
    if (!property) return false;
    if (const auto* point = dynamic_cast<const CSVXPoint*>(property)) {
        y = point->Values()[0], x = point->Values()[1];
        return true;
    }
    const CSVXValues<uint8_t> b = property->Bytes();
    if (b.size() < 8) return false;
    auto word = [&](size_t at) {
        // With swap the high byte comes first, so 00 01 00 00 is 65536, one point; without it the
        // same number is stored as 00 00 01 00. Widening to unsigned before the shift keeps a high
        // byte of 0x80 or more from overflowing a signed int.
        return swap ? (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3]
                    : (uint32_t{b[at + 3]} << 24) | (uint32_t{b[at + 2]} << 16) | (uint32_t{b[at + 1]} << 8) | b[at];
    };
    y = static_cast<int32_t>(word(0));
    x = static_cast<int32_t>(word(4));
    return true;
}

// A property that is absent leaves the struct's default in place, such as the kind "unknown" or
// persistent being true. A name that is present but empty does replace the default.
SVXTagFields ObjectTag_ReadFields(const CSVXObject& record, bool swap) {
    SVXTagFields fields;
    if (const CSVXProperty* name = record.FindProperty(SVXProp::Name))
        fields.kind.assign(name->Bytes().begin(), name->Bytes().end());
    if (record.HasProperty(SVXProp::PositioningType))
        fields.positioningType = static_cast<int16_t>(record.GetPropertyValue(SVXProp::PositioningType));
    // The cast to a signed number lets angles be negative. 90 degrees is stored as 5898240 and
    // becomes about 1.5708.
    if (record.HasProperty(SVXProp::PositioningAngle))
        fields.positioningAngle = static_cast<int32_t>(record.GetPropertyValue(SVXProp::PositioningAngle)) * kAngleUnit;
    int32_t y = 0, x = 0;
    if (PointProperty(record, SVXProp::PositioningOffset, swap, y, x)) {
        fields.hasOffset = true;
        fields.offsetY = y * kFixedToTwips;
        fields.offsetX = x * kFixedToTwips;
    }
    // Must stay ahead of ReadValue, which chooses its branch by this type.
    if (record.HasProperty(SVXProp::TagType))
        fields.valueType = static_cast<SVXTagValueType>(static_cast<int16_t>(record.GetPropertyValue(SVXProp::TagType)));
    if (record.HasProperty(SVXProp::Tracking)) fields.tracking = record.GetPropertyValue(SVXProp::Tracking) != 0;
    if (record.HasProperty(SVXProp::Persistent)) fields.persistent = record.GetPropertyValue(SVXProp::Persistent) != 0;
    ReadValue(record, swap, fields);
    return fields;
}

// The comparison is exact and case-sensitive. The default kind "unknown" is not in the list, so
// unnamed tags count as kinds that may repeat.
bool ObjectTag_IsKnownKind(const std::string& kind) {
    static const char* const known[] = {"query", "stereo", "number", "heading",
                                        "idterm", "bracketusage", "polymerrepeat", "polymerflip"};
    for (const char* k : known)
        if (kind == k) return true;
    return false;
}
