// The object descriptor block that OLE data objects offer beside their data ("Object
// Descriptor"): the size of the object and the point where it was grabbed, HIMETRIC, at their
// fixed places after the block's length, class and aspect.
#pragma once

#include <cstdint>
#include <string>

struct ObjectDescriptorPlace {
    int32_t cx = 0, cy = 0; // size
    int32_t x = 0, y = 0;   // the grabbed point within the object
};

// False when the block is too short for its size and point, or says it is.
bool ObjectDescriptor_Read(const std::string& bytes, ObjectDescriptorPlace& out);
