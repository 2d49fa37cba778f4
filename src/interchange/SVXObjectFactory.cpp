#include "interchange/SVXObjectFactory.h"

#include "interchange/SVXObject.h"

#include <stdexcept>
#include <string>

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

std::unique_ptr<SVXObject> SVXObjectFactory::CreateReadObject(uint16_t tag, uint32_t id)
{
    if (readCount_ >= readLimit_)
        throw std::runtime_error("SVX data holds more objects than can be read (at most " +
                                 std::to_string(readLimit_) + ")");
    ++readCount_;
    return CreateObject(tag, id);
}
