// Writing one stream of the older native format (the "STRU" clipboard data and the older-format
// export) from plain records: always version 'G', 'H' or 'I', big-endian, with the signature and
// the version code as their 32-bit values reversed ("VLKS", 0, 0, then the version letter and
// "RTS"). What a record cannot hold is refused or cut before anything is written.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/portable/OlderFormatStream.h"

// An atom label as written: its atom's number, its node type and its characters with the style
// runs that decide their conversion to the Macintosh character set.
struct OlderFormatLabelOut {
    int16_t atom = 0;
    uint8_t kind = 0;
    SvStyledText text;
};

// A text as written: its record (runs, anchor and layout fields; atom -1 for a caption) and,
// for captions, its characters with their style runs.
struct OlderFormatTextOut {
    OlderFormatText record;
    SvStyledText text;
};

struct OlderFormatOut {
    char version = 'G';       // 'G', 'H' or 'I'
    OlderFormatHeader header; // colours written from 'H'; hash spacing always
    int16_t hitTolerance = 0;
    std::vector<OlderFormatPicture> pictures;
    std::vector<OlderFormatGraphic> graphics;
    std::vector<OlderFormatCurve> curves;
    std::vector<OlderFormatAtom> atoms;
    std::vector<OlderFormatBond> bonds;
    std::vector<std::pair<int16_t, int16_t>> crossings;
    std::vector<OlderFormatLabelOut> labels;
    std::vector<OlderFormatTextOut> texts;
    std::vector<OlderFormatFont> fonts;
    bool hasPalette = false;      // without one the colour table's count is -3
    std::vector<RGBColor> colors; // palette entries 3, 4, ...
};

// What the writer changed to fit the format.
struct OlderFormatWriteNotes {
    int labelsCut = 0; // labels longer than 255 characters, written as their first 255
};

// The longest label (and font name) one length byte holds.
constexpr size_t kOlderFormatMaxLabel = 255;

// Document coordinates as the stream's 16-bit values, each truncated toward zero; false when one
// lies outside what 16 bits hold (nothing is wrapped).
bool OlderFormat_ShortPoint(double x, double y, Point& out);
bool OlderFormat_ShortRect(double top, double left, double bottom, double right, Rect& out);

// The (colour, end) pairs after a list of objects of these colours: a pair where the colour
// changes, ending at the changing object's position, and the last with end -1. Negative colours
// start no run; an empty list has none.
std::vector<std::pair<int16_t, int16_t>> OlderFormat_ColorRuns(const std::vector<int16_t>& colors);

// Writes the stream at the storage's position, big-endian. -50 for a version other than 'G' to
// 'I', a coordinate outside 16 bits, a list longer than its 16-bit numbers can count, a bond naming an atom
// outside the list or a picture too long for its length; -232 when a character has no Macintosh equivalent;
// the stream's status when a write fails. An atom whose vertical coordinate is -1 (the list's end mark) is
// written one unit higher; a label over 255 characters is cut (counted in notes). The storage's byte order is
// left big-endian.
OSErr OlderFormat_WriteStream(SvStorage& storage, const OlderFormatOut& out, OlderFormatWriteNotes& notes);
