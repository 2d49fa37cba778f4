// SvStorage: typed reads and writes of 16- and 32-bit values, colours, points, rectangles, style
// records and styled text over any VwStream, with one byte-order switch; its two subclasses own a
// memory-block or byte-string stream. Every operation answers a status and stops at the first
// failure; reading past the end is -39.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/portable/Color.h"
#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"
#include "framework/portable/Stream.h"

// A font style record of a text property: 10 bytes on the wire.
struct SvFontStyle {
    int16_t start = 0;
    int16_t font = 0;
    uint8_t face = 0;
    double size = 0.0; // whole points on the wire
    int16_t color = 0;
};

// A text style record (the layout of a style-scrap element): 20 bytes on the wire.
struct SvTextStyle {
    int32_t start = 0;
    int16_t lineHeight = 0;
    int16_t ascent = 0;
    int16_t font = 0;
    uint8_t face = 0;
    double size = 0.0;
    RGBColor color;
};

// One style run of a styled text to be written: where it starts and its font.
struct SvTextRun {
    int32_t start = 0;
    int16_t font = 0;
    double size = 0.0; // document units
    uint8_t face = 0;
};

struct SvStyledText {
    std::string bytes;
    std::vector<SvTextRun> runs;
};

// What the styled-text writer needs of the font layer: whether the font record for (font, whole
// point size, face) uses the ANSI character set, the Windows-to-Macintosh character table (127:
// no equivalent) and the document units of one point size step. Installed by the program; without
// a font test no text is converted.
struct SvTextServices {
    bool (*fontIsAnsi)(int16_t font, int16_t size, uint8_t face) = nullptr;
    uint8_t (*windowsToMac)(uint8_t byte) = nullptr;
    int16_t sizeUnit = 15;
};
SvTextServices& SvStorage_TextServices();

class SvStorage {
public:
    explicit SvStorage(bool swap = false) : swap_(swap) {}
    virtual ~SvStorage();
    SvStorage(const SvStorage&) = delete;
    SvStorage& operator=(const SvStorage&) = delete;

    // Stores the stream and answers true; the subclasses keep their own stream and answer false.
    virtual bool SetStream(VwStream* stream);
    VwStream* Stream() const { return stream_; }
    bool Swap() const { return swap_; }
    void SetSwap(bool swap) { swap_ = swap; }

    // Bytes left between the position and the end of the stream (0 without a stream).
    uint32_t Remaining() const;
    OSErr ReadBytes(void* out, uint32_t count); // never swapped
    OSErr Skip(uint32_t count);                 // -39 when fewer bytes remain

    OSErr ReadShort(int16_t& out);
    OSErr ReadLong(int32_t& out);
    OSErr ReadShorts(int16_t* out, uint32_t count);
    OSErr ReadLongs(int32_t* out, uint32_t count);
    OSErr ReadRGBColor(RGBColor& out);
    OSErr ReadPoint16(Point& out);
    OSErr ReadRect16(Rect& out);
    OSErr ReadPoint16AsDouble(DPoint& out);
    OSErr ReadFontStyle(SvFontStyle& out);
    OSErr ReadTextStyle(SvTextStyle& out);

    OSErr WriteBytes(const void* data, uint32_t count);
    OSErr WriteShort(int16_t value);
    OSErr WriteLong(int32_t value);
    OSErr WriteShortList(const std::vector<int16_t>& values, size_t limit);
    OSErr WriteLongs(const int32_t* values, uint32_t count);
    OSErr WriteRGBColor(const RGBColor& color);
    OSErr WritePoint16(const Point& point);
    OSErr WriteRect16(const Rect& rect);
    OSErr WritePointList16(const std::vector<DPoint>& points);
    OSErr WriteFontStyle(const SvFontStyle& style);
    OSErr WriteFontStyles(const SvFontStyle* styles, uint32_t count);
    OSErr WriteTextStyle(const SvTextStyle& style);
    // The text's bytes, each run in an ANSI font converted to the Macintosh character set; -232
    // and nothing written when a byte has no Macintosh equivalent.
    OSErr WriteStyledText(const SvStyledText& text);

protected:
    VwStream* stream_ = nullptr;

private:
    bool swap_ = false;
};

// An SvStorage over a caller's memory block (set through InStream().Init).
class SvInStoragePtr : public SvStorage {
public:
    explicit SvInStoragePtr(bool swap = false);
    SvInStoragePtr(const void* address, uint32_t length, bool swap);
    bool SetStream(VwStream* stream) override;
    VwInStreamPtr& InStream() { return in_; }

private:
    VwInStreamPtr in_;
};

// An SvStorage that appends to a caller-owned byte string.
class SvOutStorageString : public SvStorage {
public:
    SvOutStorageString(std::string& text, bool swap);
    bool SetStream(VwStream* stream) override;

private:
    VwOutStreamString out_;
};

// The program-wide storages, each made on first use with swap set.
SvStorage& ReadStorage();
SvStorage& WriteStorage();
SvInStoragePtr& PayloadStorage();
SvOutStorageString& StringStorage();
std::string& StringStorageBytes();
