// The preferences that drawing reads, kept here for the settings layer to fill when it reads
// the preferences: "Show Attachment Rank Indicators" and "Warnings To Show".
#pragma once

#include <cstdint>

struct DrawPreferences {
    uint8_t showAttachmentRankIndicators = 0;
    uint32_t warningsToShow = 0x1FF;
};
DrawPreferences& Drawing_Preferences();
