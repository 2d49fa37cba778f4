// invalid_svx_error: a class of the interchange library rejected the length or
// value of a property (or an object) it read.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

class invalid_svx_error : public std::exception {
public:
    invalid_svx_error(uint32_t objectID, uint16_t objectTag, uint16_t propertyTag = 0);

    const char* what() const noexcept override { return message_.c_str(); }
    uint32_t ObjectID() const { return objectID_; }
    uint16_t ObjectTag() const { return objectTag_; }
    uint16_t PropertyTag() const { return propertyTag_; }

private:
    uint32_t objectID_;
    uint16_t objectTag_;
    uint16_t propertyTag_;
    std::string message_;
};
