// The free magnification asked for by the General palette's magnification box: a percentage from
// 1 to 999.
#pragma once

#include <cstdint>

constexpr int16_t kAlertMagnificationRange = 644;

// Runs the dialog starting at the percentage; true with the accepted percentage when the user
// confirmed it, false when cancelled.
bool OtherMagDialog_Run(int32_t& percent);
// A percentage typed for a magnification is accepted from 1 to 999.
inline bool Magnification_PercentAccepted(int32_t percent) {
    return percent >= 1 && percent <= 999;
}
