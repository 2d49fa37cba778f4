#include "interchange/SVXObjectFactory.h"

#include "core/ReadLimit.h"
#include "interchange/SVXObject.h"

#include <stdexcept>
#include <string>

void SVXObjectFactory::AddType(uint16_t tag, SVXCreator creator)
{
    if (shared_ && shared_->count(tag))
        return;
    creators_.try_emplace(tag, creator);
}

void SVXObjectFactory::AddSharedTypes(const std::map<uint16_t, SVXCreator>& table)
{
    if (shared_ == &table)
        return;
    if (shared_) {
        // A second shared table is copied in.
        for (const auto& [tag, creator] : table)
            AddType(tag, creator);
        return;
    }
    shared_ = &table;
}

std::unique_ptr<SVXObject> SVXObjectFactory::CreateObject(uint16_t tag, uint32_t id) const
{
    // What was added before the shared table comes first; after it, AddType
    // keeps out the tags the shared table has.
    if (auto it = creators_.find(tag); it != creators_.end())
        return it->second(tag, id);
    if (shared_) {
        if (auto it = shared_->find(tag); it != shared_->end())
            return it->second(tag, id);
    }
    return std::make_unique<SVXUnknownObject>(tag, id);
}

std::unique_ptr<SVXObject> SVXObjectFactory::CreateReadObject(uint16_t tag, uint32_t id)
{
    if (readCount_ >= readLimit_)
        throw std::runtime_error(ReadLimit_MoreMessage("The SVX data", "objects", readLimit_));
    ++readCount_;
    return CreateObject(tag, id);
}
