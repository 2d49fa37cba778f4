/*
 * Builds the whole message at construction, so that the noexcept what() only hands out a stored
 * string.
 */
#include "interchange/SVXError.h"

invalid_svx_error::invalid_svx_error(uint32_t objectID, uint16_t objectTag, uint16_t propertyTag)
    : objectID_(objectID), objectTag_(objectTag), propertyTag_(propertyTag)
{
    // The signed cast prints ID 4294967295 as -1.
    message_ = "Invalid SVX format in object ID " + std::to_string(static_cast<int32_t>(objectID)) +
               " type " + std::to_string(objectTag);
    // Tag 0 stands for "no property", so the message then ends with the object's type.
    if (propertyTag != 0)
        message_ += " attribute " + std::to_string(propertyTag);
}
