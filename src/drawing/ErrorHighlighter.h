// The structure-warning marks: a highlighter that frames hit boxes in the warning red, and the
// step that decides, entry by entry, which structure-check entries of a drawing are marked.
#pragma once

#include <cstdint>

#include "document/ObjectHighlighter.h"

class Document;
class VwPort;
struct SVCheckEntry;

class ErrorHighlighter : public ObjectHighlighter {
public:
    void HighlightPolygonArea(SVDrawing* drawing, const VwPolygon& polygon) override;
    void HighlightRectArea(SVDrawing* drawing, const Rect& rect) override;
    void HighlightPolygonOutline(SVDrawing* drawing, const VwPolygon& polygon) override;
    void HighlightRectOutline(SVDrawing* drawing, const Rect& rect) override; // 3 pixels outside
};

// The bit of "Warnings To Show" that lets warnings of the kind be marked; 0 for kinds never marked.
uint32_t Warning_ShowBit(int32_t kind);

// Marks the entry's object through its hit boxes unless its kind is not shown, it ignores
// warnings, it is a caption, a bond being drawn, or part of a label being edited. True when marked.
bool Document_HighlightCheckEntry(Document& document, VwPort* port, const SVCheckEntry& entry);
