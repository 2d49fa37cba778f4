// SVXObjectDefinition: an object definition; all its properties are kept raw
// and its children are read and written normally.
#pragma once

#include "interchange/SVXObject.h"
#include "interchange/SVXTags.h"

class SVXObjectDefinition : public SVXObject {
public:
    explicit SVXObjectDefinition(uint32_t id) : SVXObject(SVXObj::ObjectDefinition, id) {}
    const char* XMLElementName() const override { return "objectdefinition"; }
    std::unique_ptr<SVXObject> Clone() const override
    {
        return std::unique_ptr<SVXObject>(new SVXObjectDefinition(*this));
    }

protected:
    SVXObjectDefinition(const SVXObjectDefinition&) = default;
};
