// SVXGroupOrFragment and its two kinds: SVXFragment, one connected structure
// whose children are its nodes and bonds, and SVXGroup, drawn objects that
// move together.
#pragma once

#include <cstdint>
#include <vector>

#include "interchange/SVXGraphicObject.h"
#include "interchange/SVXTags.h"

class SVXGroupOrFragment : public SVXGraphicObject {
public:
    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    void WriteXMLAttributes(std::ostream& out) const override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;

    std::vector<int32_t> ConnectionOrder;  // node IDs where outer bonds attach
    bool Integral = false;

protected:
    SVXGroupOrFragment(uint16_t tag, uint32_t id) : SVXGraphicObject(tag, id) {}
    SVXGroupOrFragment(const SVXGroupOrFragment&) = default;
};

class SVXGroup : public SVXGroupOrFragment {
public:
    explicit SVXGroup(uint32_t id) : SVXGroupOrFragment(SVXObj::Group, id) {}
    const char* XMLElementName() const override { return "group"; }
    std::unique_ptr<SVXObject> Clone() const override;

protected:
    SVXGroup(const SVXGroup&) = default;
};

class SVXFragment : public SVXGroupOrFragment {
public:
    explicit SVXFragment(uint32_t id) : SVXGroupOrFragment(SVXObj::Fragment, id) {}
    const char* XMLElementName() const override { return "fragment"; }
    std::unique_ptr<SVXObject> Clone() const override;
    // Connects every child bond to the child nodes its IDs name.
    void FinishReading() override;

protected:
    SVXFragment(const SVXFragment&) = default;
};
