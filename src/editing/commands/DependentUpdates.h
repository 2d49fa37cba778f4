// Quiets the dependent updates of the document model (label layouts, structure checks) for the
// lifetime of the object, so that bulk edits refresh once afterwards.
#pragma once

#include "document/SVDrawing.h"

class DependentUpdatesQuiet {
public:
    DependentUpdatesQuiet() { ++Objects_DependentUpdateSuspension(); }
    ~DependentUpdatesQuiet() { --Objects_DependentUpdateSuspension(); }
    DependentUpdatesQuiet(const DependentUpdatesQuiet&) = delete;
    DependentUpdatesQuiet& operator=(const DependentUpdatesQuiet&) = delete;
};
