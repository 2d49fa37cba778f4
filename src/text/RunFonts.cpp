/*
 * Resolves run fonts through the font manager, with Courier standing in for bitmap families; if
 * Courier cannot be found, the bitmap record is returned.
 */
#include "text/RunFonts.h"

#include <windows.h>

#include "framework/FontManager.h"

bool Text_IsBitmapFont(const VwFontRecord* record) {
    // Despite its name, TMPF_FIXED_PITCH set means variable pitch. Testing for equality also
    // requires the other three bits clear: 0x01 passes, 0x07 does not.
    return record && (record->metrics.tmPitchAndFamily & 0x0F) == TMPF_FIXED_PITCH;
}

VwFontRecord* Text_LookupRunFont(int16_t number, double points, uint8_t style, int16_t escapement) {
    VwFontRecord* record = Font_Lookup(number, points, style, escapement);
    if (Text_IsBitmapFont(record) && number != kFontCourier) {
        if (VwFontRecord* courier = Font_Lookup(kFontCourier, points, style, escapement)) return courier;
    }
    return record;
}

int16_t Text_RunFontNumber(int16_t number, uint8_t style) {
    constexpr double kProbePoints = 12.0;
    VwFontRecord* record = Text_LookupRunFont(number, kProbePoints, style, 0);
    return record ? record->number : number;
}
