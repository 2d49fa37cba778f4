// SVXObjectFactory: object tag -> creator, used by both readers to make the
// object for a tag (an SVXUnknownObject when no creator is registered).
#pragma once

#include <cstdint>
#include <map>
#include <memory>

class SVXObject;
class SVXDataSource;

using SVXCreator = std::unique_ptr<SVXObject> (*)(uint16_t tag, uint32_t id);

class SVXObjectFactory {
public:
    // A tag already registered keeps its first creator.
    void AddType(uint16_t tag, SVXCreator creator);
    std::unique_ptr<SVXObject> CreateObject(uint16_t tag, uint32_t id) const;
    // Reads the root object record (or an implicit document) that follows the header.
    std::unique_ptr<SVXObject> ReadObject(SVXDataSource& source);

private:
    std::map<uint16_t, SVXCreator> creators_;
};
