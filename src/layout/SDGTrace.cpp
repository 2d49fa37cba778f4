/*
 * Holds the process-wide trace flag and folds the raw bit patterns of doubles into short hashes
 * for trace lines.
 */
#include "layout/SDGTrace.h"

#include <cstring>

namespace {

uint32_t g_traceFlags = 0;

// Rotates the running hash left by five bits before mixing in each word, so word order matters.
uint32_t HashWords(uint32_t hash, double value) {
    uint32_t words[2];
    std::memcpy(words, &value, sizeof words);
    for (uint32_t word : words)
        hash = (hash >> 27) ^ (hash << 5) ^ word;
    return hash;
}

} // namespace

bool SDG_Tracing() {
    return (g_traceFlags & 1) != 0;
}

void SDG_SetTracing(bool on) {
    g_traceFlags = on ? 1 : 0;
}

uint16_t SDG_TraceHash(double value) {
    return uint16_t(HashWords(0, value) % 65536);
}

uint16_t SDG_TraceHash(const kvPoint2& point) {
    return uint16_t(HashWords(HashWords(0, point.x), point.y) % 65536);
}
