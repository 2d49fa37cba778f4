// The two components of a structure: the structure as read is kept whole,
// and each component in turn becomes the working structure of the engine.
#pragma once

#include <vector>

#include "naming/EngineState.h"

namespace tavlex {

class ComponentPair {
public:
    // Keeps the structure as read and splits it: the component of the lowest
    // numbered atom is the first.
    void Separate();
    // Makes component 0 or 1 the working structure, renumbered from 1 and
    // without its hydrogen atoms. Fails with 267 when nothing is left of it.
    bool Load(int component) const;
    // The atoms of component 0 or 1 under the numbering as read.
    AtomSet Atoms(int component) const;
    // Component 0 or 1 becomes the one named second.
    void NameSecond(int component);

private:
    uint8_t atomCount_ = 0;
    AtomBytes element_{}, chargeValence_{}, chargeRead_{}, centre_{}, doubleBond_{};
    std::vector<uint8_t> bonds_;
    AtomSet first_;
};

} // namespace tavlex
