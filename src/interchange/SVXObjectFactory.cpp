#include "interchange/SVXObjectFactory.h"

#include "interchange/SVXObject.h"

void SVXObjectFactory::AddType(uint16_t tag, SVXCreator creator)
{
    creators_.try_emplace(tag, creator);
}

std::unique_ptr<SVXObject> SVXObjectFactory::CreateObject(uint16_t tag, uint32_t id) const
{
    auto it = creators_.find(tag);
    if (it == creators_.end())
        return std::make_unique<SVXUnknownObject>(tag, id);
    return it->second(tag, id);
}
