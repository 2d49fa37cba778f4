// The services of neighbouring layers that drawing calls through one table: the progress window,
// the waiting-message test of time slices, the PostScript picture brackets of the sink, the
// font manager's fractional-widths flag, the recording port's picture and the document window
// that a deferred picture holds. Each entry may be empty; an empty one does nothing (answers 0).
#pragma once

#include <cstdint>
#include <string>

#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class Document;
class PostScriptSink;
class SVAtom;
class VwPort;

struct DrawServices {
    OSErr (*progressBegin)(const std::string& text, int32_t total) = nullptr;
    OSErr (*progressStep)(int32_t count) = nullptr;
    OSErr (*progressEnd)(OSErr status) = nullptr;
    bool (*messageWaiting)() = nullptr; // a message waits for the main window
    void (*beginPicture)(PostScriptSink* sink, VwPort* port, Document* document, const Rect* clip) = nullptr;
    void (*endPicture)(PostScriptSink* sink) = nullptr;
    void (*beforePort)(PostScriptSink* sink) = nullptr;   // the sink's hook before port drawing
    void (*beforeAttached)(PostScriptSink* sink) = nullptr;
    bool (*takesAttached)(PostScriptSink* sink) = nullptr; // empty: the sink takes them
    uint8_t (*fractionalWidths)() = nullptr;
    void (*setFractionalWidths)(uint8_t flag) = nullptr;
    void (*closePicture)(VwPort* port) = nullptr;         // ends the recording on the port
    void (*closeWindow)(Document* document) = nullptr;    // the hidden window of a deferred picture
    void (*reportError)(OSErr status) = nullptr;
    // The reaction map number beside an atom: whether it is shown, and its drawing.
    bool (*showsMapNumber)(const SVAtom& atom) = nullptr;
    void (*drawMapNumber)(const SVAtom& atom, VwPort* port) = nullptr;
    void (*writeMapNumber)(const SVAtom& atom, PostScriptSink* sink) = nullptr;
    // The highlight of a mapped atom in PostScript, written after its own marks.
    void (*writeMapHighlight)(const SVAtom& atom, PostScriptSink* sink) = nullptr;
    // Told of every colour an object selects to draw in (Port_SelectColor).
    void (*colorSelected)(int16_t colorIndex, bool highlighted) = nullptr;
};
DrawServices& Drawing_Services();

// The black-and-white output counter: while it is above 0 every object draws in colour index 0.
int16_t& BlackAndWhiteOutput();
// The process-wide picture-recording flag (full-quality output while set).
uint8_t& Drawing_PictureRecording();
