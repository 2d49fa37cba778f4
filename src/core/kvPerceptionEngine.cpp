// The installed perception engine and the deleters that go through it.
#include "core/kvPerceptionEngine.h"

#include <atomic>

namespace {

// Constant-initialised, so that it is null (not garbage) before the program
// installs an engine.
std::atomic<const kvPerceptionEngine*> s_engine{nullptr};

} // namespace

void kvPerceptionEngine_Install(const kvPerceptionEngine* engine) {
    s_engine.store(engine, std::memory_order_release);
}

const kvPerceptionEngine* kvPerceptionEngine_Get() {
    return s_engine.load(std::memory_order_acquire);
}

const kvPerceptionEngine& kvPerceptionEngine_Required() {
    if (const kvPerceptionEngine* engine = kvPerceptionEngine_Get()) return *engine;
    throw kvErr2(kvErr::Format("No perception engine is installed: the program must call kvPerception_Install "
                               "as it starts"));
}

// A result exists only when an engine made it, so the engine is there to free it.
void kvPerceptionDeleter::operator()(kvPerception* perception) const {
    if (perception) kvPerceptionEngine_Get()->deletePerception(perception);
}

void kvStereoCandidatesDeleter::operator()(kvStereoCandidates* candidates) const {
    if (candidates) kvPerceptionEngine_Get()->deleteStereoCandidates(candidates);
}

void kvStereoResultDeleter::operator()(kvStereoResult* result) const {
    if (result) kvPerceptionEngine_Get()->deleteStereoResult(result);
}

void kvCIPLabelerDeleter::operator()(kvCIPLabeler* labeler) const {
    if (labeler) kvPerceptionEngine_Get()->deleteCIPLabeler(labeler);
}
