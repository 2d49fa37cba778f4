// Base of reference-counted framework objects: the count starts at 1 and the object deletes
// itself when Release brings it to 0.
#pragma once

#include <cstdint>

class VwReference {
public:
    VwReference() = default;
    VwReference(const VwReference&) = delete;
    VwReference& operator=(const VwReference&) = delete;
    virtual ~VwReference();

    // The new count; 0 for none.
    static int32_t Retain(VwReference* object);
    // The new count; at 0 the object is destroyed and 0 answered; 0 for none.
    static int32_t Release(VwReference* object);

    int32_t RefCount() const { return count_; }

protected:
    // Called by Release at a count of 0; destroys the object.
    virtual void Dispose();

private:
    int32_t count_ = 1;
};
