// What every object's PostScript shares: the bracket of saved state around it (with the object's
// own line settings when they differ from the sink's, and its colour) and its points in pixels.
#pragma once

#include "drawing/portable/PostScriptSink.h"
#include <vector>

#include "framework/portable/Geometry.h"

class Document;
class SVDrawing;
class SVObject;
class VwPort;

class PostScriptObjectBracket {
public:
    // Saves the sink's state; writes the object's settings when its own differ, then its colour.
    PostScriptObjectBracket(const SVObject& object, PostScriptSink& sink, int16_t colorIndex);
    ~PostScriptObjectBracket() { sink_.GRestore(state_); }
    PostScriptObjectBracket(const PostScriptObjectBracket&) = delete;
    PostScriptObjectBracket& operator=(const PostScriptObjectBracket&) = delete;

private:
    PostScriptSink& sink_;
    PostScriptGraphicsState state_;
};

// A document point of the object in the pixels of its view.
Point PostScript_Pixel(const SVObject& object, const DPoint& p);
// Writes the point (x then y).
void PostScript_EmitPoint(PostScriptSink& sink, const SVObject& object, const DPoint& p);
// A length of the object's view in whole pixels, halves away from zero.
int32_t PostScript_Pixels(const SVObject& object, double length);
// A curve through the control points (three an anchor) for the procedure set's curve operator,
// in the object's bracket, with the curve flags (1 closed, 256 shaded: the closing segment first;
// arrowheads 8, 16, 32, 64 get end handles off their anchors); in the colour given, else the
// colour index. Fewer than six points (after a single anchor is doubled) write only the bracket.
void PostScript_WriteCurve(const SVObject& object, PostScriptSink& sink, std::vector<DPoint> points, uint16_t flags,
                           int16_t colorIndex, const RGBColor* color = nullptr);
// A decimal number centred on a document point in the drawing's label font (the rank and map
// numbers): its glyph outlines filled in the colour index. Nothing when the sink does not draw
// attached objects.
void Drawing_DrawNumberLabelPostScript(const SVDrawing& drawing, PostScriptSink& sink, const DPoint& centre,
                                       int16_t colorIndex, int32_t number);
// The picture brackets of the pipeline for a sink: the setup from the document's current drawing
// (its line settings, the clip rectangle in pixels, the port's back colour or else colour-table
// entry 2), and the trailer.
void PostScript_BeginPicture(PostScriptSink* sink, VwPort* port, Document* document, const Rect* clip);
void PostScript_EndPicture(PostScriptSink* sink);
// Installs both as the drawing services' picture brackets.
void PostScript_InstallPictureBrackets();
