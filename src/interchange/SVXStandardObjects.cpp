#include "interchange/SVXStandardObjects.h"

#include <stdexcept>

#include "interchange/SVXDocument.h"
#include "interchange/SVXObjectDefinition.h"
#include "interchange/SVXObjectFactory.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"

namespace {

// The object tags that have a class so far, in registration order. The other
// standard kinds (nodes, bonds, graphics and the rest) are read as unknown
// objects, keeping all their properties and children, until their classes join.
const uint16_t kStandardTags[] = {
    SVXObj::Document, SVXObj::Page, SVXObj::Text, SVXObj::ObjectDefinition,
};

}  // namespace

std::unique_ptr<SVXObject> SVXCreateStandardObject(uint16_t tag, uint32_t id)
{
    switch (tag) {
    case SVXObj::Document: return std::make_unique<SVXDocument>(id);
    case SVXObj::Page: return std::make_unique<SVXPage>(id);
    case SVXObj::Text: return std::make_unique<SVXText>(id);
    case SVXObj::ObjectDefinition: return std::make_unique<SVXObjectDefinition>(id);
    default: throw std::logic_error("Unrecognized tag in SVXCreateStandardObject");
    }
}

void SVXRegisterStandardObjects(SVXObjectFactory& factory)
{
    for (uint16_t tag : kStandardTags)
        factory.AddType(tag, SVXCreateStandardObject);
}
