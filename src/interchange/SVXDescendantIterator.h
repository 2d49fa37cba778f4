// SVXDescendantIterator: walks the objects below a start object that have a
// given tag, looking inside groups (and fragments, unless fragments are sought).
#pragma once

#include <cstdint>
#include <vector>

#include "interchange/SVXObject.h"

class SVXDescendantIterator {
public:
    // tag 0 matches any object.
    SVXDescendantIterator(const SVXObject& start, uint16_t tag);
    // The current match (none when the walk is over); moves to the next one.
    SVXObject* Next();

private:
    void Advance();

    uint16_t tag_;
    SVXObjectsByTag::const_iterator pos_, end_;
    std::vector<const SVXObject*> stack_;
    SVXObject* current_ = nullptr;
};
