// SVXBracketedGroup: the chemical meaning of a pair of brackets (which objects
// lie inside, the bracket usage, how the unit repeats); its children are
// SVXBracketAttachment objects, one per bracket graphic, each holding the
// crossing bonds of that bracket.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interchange/SVXEnumTable.h"
#include "interchange/SVXObject.h"
#include "interchange/SVXTags.h"

class SVXBracketedGroup : public SVXObject {
public:
    explicit SVXBracketedGroup(uint32_t id) : SVXObject(SVXObj::BracketedGroup, id) {}

    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    const char* XMLElementName() const override { return "bracketedgroup"; }
    void WriteXMLAttributes(std::ostream& out) const override;
    std::unique_ptr<SVXObject> Clone() const override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;

    std::vector<int32_t> BracketedObjectIDs;
    int32_t BracketUsage = 0;          // bracket usage table
    int32_t PolymerRepeatPattern = 0;  // repeat pattern table
    int32_t PolymerFlipType = 0;       // flip type table
    double RepeatCount = 2.0;
    int32_t ComponentOrder = 0;
    std::string SRULabel;

protected:
    SVXBracketedGroup(const SVXBracketedGroup&) = default;
};

class SVXBracketAttachment : public SVXObject {
public:
    explicit SVXBracketAttachment(uint32_t id) : SVXObject(SVXObj::BracketAttachment, id) {}

    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    const char* XMLElementName() const override { return "bracketattachment"; }
    void WriteXMLAttributes(std::ostream& out) const override;
    std::unique_ptr<SVXObject> Clone() const override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;

    int32_t GraphicID = 0;  // the bracket graphic

protected:
    SVXBracketAttachment(const SVXBracketAttachment&) = default;
};

// The bracket tables, shared with the bracket properties of graphics.
const SVXEnumTable& SVXBracketUsageTable();
const SVXEnumTable& SVXPolymerRepeatPatternTable();
const SVXEnumTable& SVXPolymerFlipTypeTable();
