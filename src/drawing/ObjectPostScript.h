// What every object's PostScript shares: the bracket of saved state around it (with the object's
// own line settings when they differ from the sink's, and its colour) and its points in pixels.
#pragma once

#include "drawing/portable/PostScriptSink.h"
#include "framework/portable/Geometry.h"

class SVObject;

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
