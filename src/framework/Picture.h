// VwPict: the program's picture, recorded through an ordinary port into a Windows metafile and
// drawn into ports at any size; or a bitmap with its palette. Data can travel hidden inside a
// recorded picture as picture comments (pass-through escapes) and be found again.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class VwPort;

struct VwPict {
    HDC recordingContext = nullptr;
    HMETAFILE metafile = nullptr;
    HBITMAP bitmap = nullptr;
    HPALETTE palette = nullptr;
    uint8_t fromResource = 0;
    VwPort* recordingPort = nullptr;
    Rect frame;
    uint8_t ownsExtent = 0;
    double* extent = nullptr; // top, left, bottom, right in twips, when the owner knows the size
    int32_t resourceId = 0;
    double scaleH = 1.0;
    double scaleV = 1.0;

    VwPict() = default;
    // Frame, port, scales and flag are copied and the metafile duplicated; bitmap, palette,
    // extent and recording context are not.
    explicit VwPict(const VwPict& other);
    VwPict& operator=(const VwPict&) = delete;
    void Init();
};

// Starts recording into the picture through the port: the port draws into a metafile context
// mapped from the frame until Picture_Close. Returns the picture; when no metafile context can
// be made the picture has no recording context and the port is left as it was (not recording).
VwPict* Picture_Open(VwPict* picture, VwPort* port, const Rect& frame, double scaleH, double scaleV);
// The call that makes a recording's metafile context (CreateMetaFileW while empty). Tests of a
// system out of graphics resources replace it; the program never does.
using MetafileContextCall = HDC (*)(const wchar_t* file);
MetafileContextCall& Picture_MetafileContextCall();
// Ends the recording of the port's picture; the metafile, or none.
HMETAFILE Picture_Close(VwPort* port);
// Records the picture's frame as a rectangle that draws nothing (no pen, no brush). A picture
// handed to other programs starts with it: readers that fit a metafile to the extent of its
// drawing records, counting no text, would otherwise stretch the picture to its lines and cut
// off the labels at its edges.
void Picture_RecordFrame(VwPict* picture);
// Deletes what the picture holds and the record itself (a picture being recorded is closed first).
void Picture_Dispose(VwPict* picture);
// Draws the picture so that its frame lands on the destination.
OSErr Picture_Draw(VwPict* picture, VwPort* port, const Rect& destination);
// Plays the picture record by record into a recording context so that its frame lands on the
// destination in the coordinates of the outer frame; its own mapping records do not leak.
OSErr Picture_PlayInto(HDC context, const VwPict* picture, const Rect& outer, const Rect& frame,
                       const Rect& destination);
OSErr Picture_SetFrameMapping(const VwPict* picture, HDC context);

size_t Picture_GetDataSize(const VwPict* picture);
// The metafile's bits; empty without metafile.
std::string Picture_GetBits(const VwPict* picture);
OSErr Picture_SetBits(VwPict* picture, const std::string& bits, const Rect& frame);

// While the port records a picture, writes the bytes as a picture comment; 0 when it does not.
OSErr Picture_AddComment(VwPort* port, int32_t count, const void* bytes);
// Calls back (100, count, bytes) for every picture comment of the picture's metafile, in order.
OSErr Picture_EnumComments(
    const VwPict* picture,
    const std::function<void(int16_t kind, int32_t count, const uint8_t* bytes)>& callback);

// The screen's pixels per inch and twips per pixel, from the screen's context.
int32_t Screen_PixelsPerInch();
double Screen_TwipsPerPixel();
