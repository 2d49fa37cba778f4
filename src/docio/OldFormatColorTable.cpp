/*
 * Writes the colours that follow the first two entries of the document window's palette, preceded
 * by their count, and ends at the first failed write with its status.
 */
#include "docio/OldFormatColorTable.h"

#include "docio/DocumentProperties.h"
#include "framework/portable/SvStorage.h"
#include "document/Document.h"
#include "framework/ColorTable.h"
#include "framework/Port.h"

OSErr OldFormat_WriteColorTable(const Document& document, int32_t version, SvStorage& storage) {
    if (version < kColorTableVersion) return noErr;
    VwPort* port = document.Port();
    const VwPalette* palette = port && port->GetDepth() > 1 ? port->palette : nullptr;
    const int32_t n = palette ? Palette_GetCount(palette) : 0;
    // A palette of 2 leaves nothing to store; one of 5 gives 3 colours.
    if (n <= 2) return storage.WriteShort(0);
    if (OSErr status = storage.WriteShort(static_cast<int16_t>(n - 2))) return status;
    for (int32_t i = 2; i < n; ++i) {
        RGBColor color;
        if (OSErr status = storage.WriteRGBColor(Palette_GetEntry(palette, i, color))) return status;
    }
    return noErr;
}
