// The fuzz entries linked into the replay test: one row per fuzz/<name>.cpp of
// a folder, with the folder's fuzz directory (corpus/<name>/, regressions/<name>/).
#pragma once

#include <cstddef>
#include <cstdint>

struct FuzzTarget {
    const char* name;
    int (*testOneInput)(const uint8_t* data, size_t size);
    int (*initialize)(int* argc, char*** argv); // null when the entry needs no set-up
    const char* folder;
};

extern const FuzzTarget kFuzzTargets[];
extern const size_t kFuzzTargetCount;
