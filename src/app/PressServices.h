// What a press in a document window needs of the layers around the editing tools: the window,
// text, analysis and table layers install their entries, the editing layer's press reads them.
#pragma once

#include <cstdint>
#include <string>

#include "framework/portable/Geometry.h"

class Document;
class SVAtom;
class SVDrawing;

// What the press needs of the window, text, analysis and table layers. Empty entries: not view
// only, the document window's cross-hair, the shell's editing guard, no text in editing, nothing
// for the others.
struct PressServices {
    bool (*viewOnly)(const Document& document) = nullptr;
    // True when the cross-hair is shown; centre in window pixels.
    bool (*crossHair)(const Document& document, Point& centre) = nullptr;
    // Asks whether the document may be changed (a locked file offers a copy).
    bool (*confirmEditable)(Document& document) = nullptr;
    // A press while a text is edited in the drawing: true when the text layer took it (the width
    // handle or the edit frame widened by 4 pixels).
    bool (*pressInEditedText)(SVDrawing& drawing, Point where, int32_t clickCount, bool shift) = nullptr;
    // Begins editing the atom's label at the point; with lastTyped the label typed last is given
    // to the atom instead (false when there is none).
    bool (*editAtomLabel)(SVAtom& atom, const DPoint& point, bool lastTyped) = nullptr;
    // The text tool's press on empty space or an object: true when another text became the one
    // being edited.
    bool (*textPress)(SVDrawing& drawing, const DPoint& point, int32_t clickCount, bool shift) = nullptr;
    // The reaction-mapping press on an atom.
    void (*mappingPress)(Document& document, Point where, SVAtom& atom) = nullptr;
    // The table tool's press.
    void (*tablePress)(SVDrawing& drawing, const DPoint& point, bool shift) = nullptr;
    // Called inside the handler of the exception that ended a press, after its changes were taken
    // back: tells the user that the action of the named tool failed and why.
    void (*pressFailed)(const std::string& action) = nullptr;
    // Asked before a press acts (not while the lasso is current): true when the press is to be
    // ignored, as an embedded control's container may ask.
    bool (*cancelPress)(Document& document, int32_t clickCount) = nullptr;
};
PressServices& Tool_PressServices();
