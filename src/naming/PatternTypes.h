// Working records of the naming dictionary: the bytes of the open dictionary,
// one fragment pattern as read from it, and the structure as the pattern
// matchers see it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "naming/NamingTypes.h"

namespace tavlex {

constexpr int kMaxPatternAtoms = 127;
constexpr int kPatternTerminator = 20;

// The dictionary file, read whole when the driver opens it; every reader
// seeks in it by offset.
struct DictionaryBytes {
    bool open = false;
    std::vector<uint8_t> bytes;
};

struct PatternAtom {
    uint8_t kind = kPatternTerminator;
    uint8_t parent = 0;
    uint8_t backtrack = 0;
    uint8_t element = 0;
    uint8_t closureCount = 0;
    std::array<uint8_t, 7> closures{};
    uint8_t minNeighbours = 0;
    uint8_t maxNeighbours = 0;
    uint8_t unsaturation = 0;
    uint8_t neighbourSum = 0;
    std::array<uint8_t, 2> locant{};
    uint8_t charge = 0;
};

// One pattern, 1-based: atoms[1..atomCount], then the terminator. image[p] is
// the target atom matched at position p (0 none).
struct PatternWork {
    uint8_t atomCount = 0;
    uint8_t flag = 0;
    std::array<PatternAtom, kMaxPatternAtoms + 2> atoms{};
    std::array<uint8_t, kMaxPatternAtoms + 2> image{};
    std::array<uint8_t, kMaxPatternAtoms + 2> counter{};
    // Optional atoms left unmatched: (position, parent) pairs.
    std::array<std::array<uint8_t, 2>, kMaxPatternAtoms + 2> skips{};
    uint8_t skipCount = 0;
};

// The structure seen through an atom set, its atoms renumbered 1..count in
// increasing atom order; index 0 unused.
struct TargetGraph {
    uint8_t count = 0;
    AtomSet source;
    std::array<uint8_t, 126> atom{}; // engine atom number of each target atom
    std::array<uint8_t, 126> element{};
    std::array<uint8_t, 126> charge{};
    std::array<uint8_t, 126> neighbourCount{};
    std::array<std::array<uint8_t, 7>, 126> neighbours{};
    std::array<uint8_t, 126> unsaturation{};
    std::array<uint8_t, 126> inUse{};
    std::array<uint16_t, 126> neighbourSum{};
    AtomSet ringAtoms; // in target numbers
};

} // namespace tavlex
