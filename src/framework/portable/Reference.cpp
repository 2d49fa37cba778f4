// Reference counting of framework objects.
#include "framework/portable/Reference.h"

// Counts references in the object itself and leaves destruction to the virtual Dispose, whose
// default needs an object made with new.
VwReference::~VwReference() = default;

void VwReference::Dispose() {
    delete this;
}

int32_t VwReference::Retain(VwReference* object) {
    if (!object) return 0;
    return ++object->count_;
}

int32_t VwReference::Release(VwReference* object) {
    if (!object) return 0;
    if (--object->count_ > 0) return object->count_;
    object->Dispose();
    return 0;
}
