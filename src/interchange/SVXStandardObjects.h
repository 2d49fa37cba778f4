// The standard creator of interchange objects and its registration with a
// factory; every reader registers these before it reads.
#pragma once

#include <cstdint>
#include <memory>

class SVXObject;
class SVXObjectFactory;

// The class for an object tag; std::logic_error
// "Unrecognized tag in SVXCreateStandardObject" for a tag without a class.
std::unique_ptr<SVXObject> SVXCreateStandardObject(uint16_t tag, uint32_t id);
void SVXRegisterStandardObjects(SVXObjectFactory& factory);
