// The font of a port: selecting font records into ports and reading the port's font.
#include "framework/FontManager.h"

#include "framework/Port.h"

namespace {

// The order of the tests matters: the tag is read only once Port_IsLive has accepted the pointer,
// and only the alive and owned tags pass.
bool IsFontPort(const VwPort* port) {
    return port && Port_IsLive(port) && (port->tag == kPortTagAlive || port->tag == kPortTagOwned);
}

// The port's record when the port may be asked and has one with a font, else none (with the
// font error set).
VwFontRecord* RecordOf(VwPort* port) {
    if (!IsFontPort(port)) {
        Font_SetError(kFontErrBadPortOrRecord);
        return nullptr;
    }
    // Font_HandleOf is called for its effect as well: it makes a released font again, so a record
    // that gets through here has a Windows font for the measuring that follows.
    if (!port->fontRecord || !Font_HandleOf(port->fontRecord)) {
        Font_SetError(kFontErrNoFontRecord);
        return nullptr;
    }
    return port->fontRecord;
}

// Selects the font where it is not the context's font already: selecting a font costs the
// system a lookup of the font, whether or not it changes anything.
void SelectInto(VwPort* port, HDC dc, HFONT font) {
    const auto select = [font](HDC into) {
        if (GetCurrentObject(into, OBJ_FONT) != font) SelectObject(into, font);
    };
    select(dc);
    // While the port is recording, the saved context gets the font too, so that both contexts
    // carry the same one.
    if (port->recording && port->savedDC) select(port->savedDC);
}

// Answers -1 when the port has no usable record; the font error set by RecordOf then tells why.
double MetricOf(VwPort* port, double (*metric)(const VwFontRecord*)) {
    VwFontRecord* record = RecordOf(port);
    return record ? metric(record) : -1;
}

} // namespace

// Answers the record the port had before, so that a caller can put it back later. None comes back
// on a refused record or port, but also when the port simply had no record yet.
VwFontRecord* Port_SetFontRecord(VwPort* port, VwFontRecord* record) {
    // The record is resolved before the port is looked at, so with both unusable the error is
    // kFontErrNoFontRecord.
    HFONT font = Font_HandleOf(record);
    if (!font) {
        Font_SetError(kFontErrNoFontRecord);
        return nullptr;
    }
    if (!IsFontPort(port)) {
        Font_SetError(kFontErrBadPortOrRecord);
        return nullptr;
    }
    VwFontRecord* previous = port->fontRecord;
    VwPortDC scope(port);
    HDC dc = scope.Get();
    // Without a context nothing changes: the port keeps its old record.
    if (!dc) return previous;
    // A document window takes the full path even for the record it already has, which sets its
    // text alignment again.
    if (port->windowKind == kWindowDocument || record != previous) {
        port->fontRecord = record;
        SelectInto(port, dc, font);
        const UINT align = Port_TextAlignment(port);
        if (GetTextAlign(dc) != align) SetTextAlign(dc, align);
        Font_SetError(kFontErrNone);
    } else {
        // The same record can have a new Windows font if the cache had released the old one, so
        // the selection is still checked.
        SelectInto(port, dc, font);
    }
    return previous;
}

VwFontRecord* Port_SetFont(VwPort* port, int16_t number, double size, uint8_t style) {
    return Port_SetFontRecord(port, Font_Get(number, size, style));
}

VwFontRecord* Port_SetFontFromStyle(VwPort* port, const VwTextStyle& style) {
    return Port_SetFont(port, style.fontNumber, style.size, style.style);
}

void Port_SetTextSize(VwPort* port, double size) {
    VwFontRecord* current = RecordOf(port);
    if (!current || current->size == size) return;
    // Goes through Font_Lookup because Font_Get takes no escapement and rotated text must keep its
    // angle.
    Port_SetFontRecord(port, Font_Lookup(current->number, size, current->style, current->escapement));
}

void Port_SetTextFace(VwPort* port, uint8_t style) {
    VwFontRecord* current = RecordOf(port);
    // The style replaces all the bits rather than adding to them: a bold port (1) given 2 becomes
    // italic only, and 3 gives both.
    if (!current || current->style == style) return;
    Port_SetFontRecord(port, Font_Lookup(current->number, current->size, style, current->escapement));
}

int16_t Port_GetFontNumber(VwPort* port) {
    VwFontRecord* record = RecordOf(port);
    // 0xFFFF as a signed 16-bit number is -1, the same failure answer as the other getters.
    return record ? record->number : static_cast<int16_t>(0xFFFF);
}

double Port_GetTextSize(VwPort* port) {
    VwFontRecord* record = RecordOf(port);
    return record ? record->size : -1;
}

uint8_t Port_GetTextFace(VwPort* port) {
    VwFontRecord* record = RecordOf(port);
    // 255 can't be mistaken for a combination of the three style bits, which reach 7 at most.
    return record ? record->style : 255;
}

double Port_GetFontAscent(VwPort* port) {
    return MetricOf(port, Font_GetAscent);
}
double Port_GetFontDescent(VwPort* port) {
    return MetricOf(port, Font_GetDescent);
}
double Port_GetFontLeading(VwPort* port) {
    return MetricOf(port, Font_GetLeading);
}
double Port_GetFontCapHeight(VwPort* port) {
    return MetricOf(port, Font_GetCapHeight);
}
double Port_GetFontHeight(VwPort* port) {
    VwFontRecord* record = RecordOf(port);
    // tmHeight is ascent plus descent; external leading is not part of it.
    return record ? record->metrics.tmHeight : -1;
}

int32_t Port_CharWidth(VwPort* port, char character) {
    VwFontRecord* record = RecordOf(port);
    return record ? Font_CharWidth(record, character) : -1;
}

int32_t Port_StringWidth(VwPort* port, const std::string& text) {
    VwFontRecord* record = RecordOf(port);
    return record ? Font_MeasureText(record, text.data(), 0, static_cast<int32_t>(text.size())) : -1;
}

bool Port_IsScalableFont(VwPort* port) {
    VwFontRecord* record = RecordOf(port);
    return record && (record->metrics.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR)) != 0;
}
