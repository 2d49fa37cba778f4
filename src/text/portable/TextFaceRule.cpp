// The face rule of the Style menu's commands.
#include "text/portable/TextFaceRule.h"

#include <cmath>

namespace {
constexpr uint8_t kSub = 0x20, kSuper = 0x40, kScripts = 0x60;
}

// With x 0x41, f 0x20 and s 0x20 the result is 0x21: the other script goes and the remaining bits
// stay. Without f in s, a script command clears both scripts.
uint8_t Text_ApplyFaceRule(uint8_t f, uint8_t x, uint8_t s) {
    if (f == 0) return 0;
    if (f == kSub || f == kSuper)
        return (s & f) ? static_cast<uint8_t>((x & ~kScripts) | f) : static_cast<uint8_t>(x & ~kScripts & ~f);
    return (s & f) == f ? static_cast<uint8_t>(x | f) : static_cast<uint8_t>(x & ~f);
}

uint8_t Text_ToggleFaceState(uint8_t f, uint8_t s) {
    if (f == 0) return 0;
    // Dropping superscript first makes the toggle below switch scripts: 0x40 becomes 0, then 0x20.
    if (f == kSub && (s & kSuper)) s &= static_cast<uint8_t>(~kScripts);
    if (f == kSuper && (s & kSub)) s &= static_cast<uint8_t>(~kScripts);
    if (f == kScripts && ((s & kScripts) == kSub || (s & kScripts) == kSuper)) s &= static_cast<uint8_t>(~kScripts);
    return static_cast<uint8_t>(s ^ f);
}

bool Text_SizeInRange(double size, double twipsPerPixel) {
    if (twipsPerPixel <= 0) return false;
    const double points = size / twipsPerPixel;
    // Halves round away from zero, so 0.5 points passes and 999.5 does not.
    const double rounded = points < 0 ? -std::floor(-points + 0.5) : std::floor(points + 0.5);
    return rounded >= 1 && rounded <= 999;
}
