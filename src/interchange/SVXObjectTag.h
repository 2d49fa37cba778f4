// SVXObjectTag: a named, typed value attached to its parent object (a number,
// a stereo or query indicator and the like), with the way its label is placed.
#pragma once

#include <cstdint>
#include <string>

#include "interchange/SVXEnumTable.h"
#include "interchange/SVXGraphicObject.h"
#include "interchange/SVXTags.h"

class SVXObjectTag : public SVXGraphicObject {
public:
    enum : int32_t { kUnknown = 0, kDouble = 1, kLong = 2, kString = 3 };

    explicit SVXObjectTag(uint32_t id) : SVXGraphicObject(SVXObj::ObjectTag, id) {}

    // Each sets the value and the tag type that goes with it.
    void SetValue(double value);
    void SetValue(int32_t value);
    void SetValue(const std::string& value);

    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    // TagType first, before the properties of the base classes.
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    const char* XMLElementName() const override { return "objecttag"; }
    void WriteXMLAttributes(std::ostream& out) const override;
    std::unique_ptr<SVXObject> Clone() const override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;

    int32_t TagType = kUnknown;      // tag type table
    std::string Name = "unknown";
    bool Tracking = false;
    bool Persistent = true;
    double DoubleValue = 0;          // the value of a Double tag
    int32_t LongValue = 0;           // of a Long tag
    std::string StringValue;         // of a String tag
    int32_t PositioningType = 0;     // positioning table
    int32_t PositioningAngle = 0;    // 16.16 degrees
    SVXPoint PositioningOffset;

protected:
    SVXObjectTag(const SVXObjectTag&) = default;
};

const SVXEnumTable& SVXTagTypeTable();
const SVXEnumTable& SVXPositioningTable();
