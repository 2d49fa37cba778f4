// Records the handle boxes a graphic hands to a highlighter, for the graphics' tests.
#pragma once

#include <vector>

#include "document/ObjectHighlighter.h"

namespace graphicstest {

class HandleLog : public ObjectHighlighter {
public:
    void HighlightPolygonArea(SVDrawing*, const VwPolygon&) override {}
    void HighlightRectArea(SVDrawing*, const Rect&) override {}
    void HighlightPolygonOutline(SVDrawing*, const VwPolygon&) override {}
    void HighlightRectOutline(SVDrawing*, const Rect& r) override { boxes.push_back(r); }
    std::vector<Rect> boxes;
};

} // namespace graphicstest
